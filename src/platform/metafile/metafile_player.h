// Replays the records of a metafile (EMF, or WMF mapped onto the EMF records) on a render canvas,
// so that lines, fills and text stay vectors and searchable text in what the canvas writes. The
// replay keeps the device-context state the records change (mapping, pens, brushes, fonts, text
// alignment, paths) and draws each drawing record through the canvas.
//
// Records come from files: every count, offset and size is checked against the record before it
// is used, object indexes are checked against the handle table, and bitmaps are bounded.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/metafile/metafile_reader.h"
#include "platform/painting/render_canvas.h"

namespace qw {

class ByteReader;

struct MetaFilePen {
  painting::CanvasColor color = painting::kCanvasColorBlack;
  int32_t width = 1;
  friend bool operator==(const MetaFilePen&, const MetaFilePen&) = default;
};

// The device-context state the records change. Origins are stored mapped to canvas units; the
// extents as recorded.
struct MetaFileCanvasState {
  painting::CanvasColor background_color = 0;
  int32_t background_mode = 0;
  painting::CanvasBrush brush{painting::CanvasBrushStyle::Solid, painting::kCanvasColorWhite};
  int32_t map_mode = 0;
  MetaFilePen pen;
  int32_t poly_fill_mode = 0;
  int32_t text_align = 0;
  painting::CanvasColor text_color = 0;
  painting::Matrix transform;
  painting::Size view_port_ext{1, 1};
  painting::Point view_port_org;
  painting::Size window_ext{1, 1};
  painting::Point window_org;
};

// An object a record created: a pen, a brush or a font.
struct MetaFileGdiObjectItem {
  enum class Kind : uint8_t { Pen, Brush, Font };
  Kind kind = Kind::Pen;
  painting::CanvasColor color = 0;
  uint32_t handle = 0;
  MetaFilePen pen;
  painting::CanvasBrush brush;
  painting::CanvasFont font;
  int32_t font_height = 0;  // logical units, as recorded
};

class MetaFileGdiObjectList {
 public:
  uint32_t CreateBrush(uint32_t style, painting::CanvasColor color, uint32_t hatch);
  uint32_t CreateFont(const painting::CanvasFont& font, int32_t height);
  uint32_t CreatePen(painting::CanvasColor color, int32_t width, bool null_style);
  const MetaFileGdiObjectItem* FindObject(uint32_t handle) const;
  void Remove(uint32_t handle);
  size_t Count() const { return items_.size(); }

 private:
  uint32_t next_handle_ = 1;
  std::vector<MetaFileGdiObjectItem> items_;
};

// A text run waiting to be drawn, so that runs the metafile split on one line become one text.
struct MetaFileTextInfo {
  painting::CanvasFont font;
  int32_t font_height = 0;  // logical units
  uint32_t options = 0;
  std::u16string text;
  MetafileRect text_bounds;
  painting::Point text_origin;
  int32_t text_width = 0;
  bool widths_known = true;

  bool NoClip() const { return (options & 4) == 0; }
  // Appends `info` when it continues this run on the same line in the same font.
  bool Concatenate(const MetaFileTextInfo& info);
};

// Maps glyph indexes of a font back to characters; the map of each face is built once.
using GlyphCharacterLookup =
    std::function<std::u16string(const painting::CanvasFont& font, std::span<const uint16_t>)>;

class MetaFileExportProvider {
 public:
  // At most this many objects and saved states; records beyond are ignored.
  static constexpr size_t kMaxObjects = 65536;
  static constexpr size_t kMaxSavedStates = 1024;
  static constexpr int64_t kMaxBitmapPixels = 16LL * 1024 * 1024;

  explicit MetaFileExportProvider(painting::RenderCanvas& canvas);
  ~MetaFileExportProvider();

  void SetGlyphLookup(GlyphCharacterLookup lookup) { glyph_lookup_ = std::move(lookup); }
  // Draws the metafile into `r` at `scale_factor` canvas units per metafile unit.
  void Render(std::span<const uint8_t> metafile, const painting::Rect& r, float scale_factor);

  const MetaFileCanvasState& State() const { return state_; }
  int32_t MapX(int32_t a) const;
  int32_t MapY(int32_t a) const;
  painting::Point MapPoint(painting::Point p) const { return {MapX(p.x), MapY(p.y)}; }
  painting::Rect MapRect(const MetafileRect& r) const;
  int32_t MappedPenWidth() const;
  painting::CanvasColor BrushFillColor() const;
  bool HasBrush() const;
  void SelectStockObject(uint32_t n);

  // One EMF record (type and the bytes after its type and size); exposed for the fuzz target.
  void PlayRecord(uint32_t type, std::span<const uint8_t> data);
  // One WMF record (function and parameter bytes), played as the EMF record of that meaning.
  void PlayWmfRecord(uint32_t function, std::span<const uint8_t> data);

 private:
  class StateScope;
  struct Path;

  void ApplyState();
  void RestoreCanvasState();
  // Sets the canvas's transform and window origin to those the drawing records use.
  void ApplyDrawingSpace();
  // A clip record's rectangle, in the space the drawing records are drawn in.
  void ClipInDrawingSpace(const painting::Rect& r, bool exclude);
  void FlushText();
  void DrawTextRun(const MetaFileTextInfo& run);
  std::vector<painting::Point> MapPoints(ByteReader& data, size_t offset, uint32_t count,
                                         bool small) const;
  [[nodiscard]] std::optional<std::vector<painting::Rect>> RegionFromData(ByteReader& data,
                                                                          size_t offset,
                                                                          uint32_t size) const;
  void PlaceBitmap(ByteReader& record, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits,
                   uint32_t cb_bits, MetafileRect source, MetafileRect dest, bool alpha);
  void PlayText(ByteReader& data, bool unicode);
  void PlayPolyRecord(uint32_t type, ByteReader& data);
  void PlayPolyPolyRecord(uint32_t type, ByteReader& data);
  void PlayBitmapRecord(uint32_t type, ByteReader& data);
  void SelectObject(uint32_t index);
  void SetClipToBase(const std::vector<painting::Rect>* region);
  bool InPath() const { return path_level_ > 0; }

  std::unique_ptr<painting::CanvasClip> base_clip_;
  painting::Point base_window_org_;
  painting::Matrix base_world_transform_;
  MetaFileGdiObjectList gdi_object_list_;
  std::vector<uint32_t> handle_table_;
  std::vector<bool> wmf_slots_;
  GlyphCharacterLookup glyph_lookup_;
  painting::Point move_to_point_;
  std::unique_ptr<Path> path_;
  int32_t path_level_ = 0;
  painting::RenderCanvas& pdf_canvas_;
  std::optional<MetaFileTextInfo> prev_text_out_;
  std::vector<MetaFileCanvasState> saved_states_;
  float scale_factor_ = 1;
  MetaFileCanvasState state_;
  int32_t font_height_ = 0;  // logical height of the selected font
  painting::Point target_corner_;
};

// Where an EMF picture lies in its reference device's pixels: its frame converted, or its bounds
// when the header gives no usable frame. Width and height are at least 1.
MetafileRect MetafilePictureFrame(const MetafileHeader& header);

// The same for any metafile: a WMF's placeable box, or its window origin and extent.
MetafileRect MetafilePictureFrame(std::span<const uint8_t> bytes, const MetafileHeader& header);

// Replays `metafile` into `r` of the canvas: EMF as it is, WMF through the same handlers. Nothing
// for an empty rectangle or data that is no metafile.
void ExportMetaFile(painting::RenderCanvas& canvas, std::span<const uint8_t> metafile,
                    const painting::Rect& r, const GlyphCharacterLookup& glyph_lookup = {});

}  // namespace qw
