// The drawing data of a Word 97-2003 document: the nested records that hold its pictures (blips,
// in the drawing group's blip store or after an inline picture's descriptor in "Data"), its
// drawings (one per location: main text and headers), their shapes and the shapes' property
// tables. The reader keeps only what the import uses and skips every other record by its length;
// every length is checked against its parent's end and the stream, so a damaged file gives fewer
// pictures, never a read past the data.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
class OfficeImage;
}  // namespace qw

namespace qw::doc {

// The message of every structural fault of the drawing data.
[[noreturn]] void ThrowInvalidOfficeArtContent();

struct OfficeArtRecordHeader {
  static constexpr size_t kSize = 8;
  uint8_t version = 0;
  uint16_t instance_info = 0;
  uint16_t type_code = 0;
  int32_t length = 0;

  // Fails the reader when fewer than 8 bytes are left.
  static OfficeArtRecordHeader FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;
};

namespace office_art {
inline constexpr uint16_t kDrawingGroupContainer = 0xF000;
inline constexpr uint16_t kBlipStoreContainer = 0xF001;
inline constexpr uint16_t kDrawingContainer = 0xF002;
inline constexpr uint16_t kGroupContainer = 0xF003;
inline constexpr uint16_t kShapeContainer = 0xF004;
inline constexpr uint16_t kFileDrawingGroup = 0xF006;
inline constexpr uint16_t kBlipStoreEntry = 0xF007;
inline constexpr uint16_t kFileDrawing = 0xF008;
inline constexpr uint16_t kGroupCoordinates = 0xF009;
inline constexpr uint16_t kShapeRecord = 0xF00A;
inline constexpr uint16_t kProperties = 0xF00B;
inline constexpr uint16_t kClientTextbox = 0xF00D;
inline constexpr uint16_t kChildAnchor = 0xF00F;
inline constexpr uint16_t kClientAnchor = 0xF010;
inline constexpr uint16_t kClientData = 0xF011;
inline constexpr uint16_t kSplitMenuColors = 0xF11E;
inline constexpr uint16_t kTertiaryProperties = 0xF122;
inline constexpr uint16_t kBlipEmf = 0xF01A;
inline constexpr uint16_t kBlipWmf = 0xF01B;
inline constexpr uint16_t kBlipPict = 0xF01C;
inline constexpr uint16_t kBlipJpeg = 0xF01D;
inline constexpr uint16_t kBlipPng = 0xF01E;
inline constexpr uint16_t kBlipDib = 0xF01F;
inline constexpr uint16_t kBlipTiff = 0xF029;
inline constexpr uint16_t kBlipJpegCmyk = 0xF02A;
// Shape types of the shape record's instance.
inline constexpr int32_t kPictureFrameShapeType = 75;
inline constexpr int32_t kTextBoxShapeType = 202;
// Group containers deeper than this are skipped by their length.
inline constexpr int32_t kMaxGroupDepth = 16;
// No inflated metafile grows beyond this, whatever its header says.
inline constexpr size_t kMaxInflatedSize = size_t{64} << 20;
}  // namespace office_art

// The 34-byte header before a metafile blip's data.
struct DocMetafileHeader {
  static constexpr size_t kSize = 34;
  int32_t uncompressed_size = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t width_in_emus = 0;
  int32_t height_in_emus = 0;
  int32_t compressed_size = 0;
  bool compressed = false;
  uint8_t filter = 0xFE;

  int32_t WidthInHundredthsOfMillimeter() const { return width_in_emus / 360; }
  int32_t HeightInHundredthsOfMillimeter() const { return height_in_emus / 360; }
  static DocMetafileHeader FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;
};

// The bytes of a zlib stream inflated, at most `limit` of them (and never more than the global
// cap); nothing when the data is no zlib stream or ends early.
[[nodiscard]] std::optional<std::vector<uint8_t>> InflateZlib(std::span<const uint8_t> data,
                                                              size_t limit);
// A zlib stream (2-byte header, deflate at level 1, Adler-32 trailer).
[[nodiscard]] std::vector<uint8_t> DeflateZlib(std::span<const uint8_t> data);
// The 16-byte MD4 digest.
[[nodiscard]] std::vector<uint8_t> ComputeMd4(std::span<const uint8_t> data);

// A picture as it lies in the file: a blip record or a blip store entry (FBSE) with its blip.
// `image` is null when the record held no picture this program reads (a PICT, an unknown kind)
// or an entry has no blip.
struct OfficeArtBlip {
  uint16_t type_code = 0;
  bool is_store_entry = false;
  std::shared_ptr<OfficeImage> image;
  std::optional<DocMetafileHeader> metafile_header;
  uint8_t tag_value = 255;
  int32_t reference_count = 0;
  std::u16string name;
};
using OfficeArtBlips = std::vector<std::unique_ptr<OfficeArtBlip>>;

// A small framed picture for a blip that cannot be read: the anchor keeps a visible picture.
[[nodiscard]] std::shared_ptr<OfficeImage> CreateOfficeArtPlaceholder();

// The blips and entries of the records up to `end`; records of other kinds are read past.
// `delay_reader` holds the blips of entries that keep them outside the store.
[[nodiscard]] OfficeArtBlips ReadBlipList(ByteReader& reader, ByteReader& delay_reader, size_t end);
// A blip or an entry for the header just read; null for other record kinds.
[[nodiscard]] std::unique_ptr<OfficeArtBlip> CreateBlipFromRecord(
    ByteReader& reader, ByteReader& delay_reader, const OfficeArtRecordHeader& header);

// --- writing blips ---------------------------------------------------------------------------

// The blip store entry type of a picture format: EMF 2, WMF 3, JPEG 5, TIFF 17, PNG (also BMP and
// GIF, written as PNG) 6, others 1.
[[nodiscard]] uint8_t BlipTypeOf(const OfficeImage& image);

// A picture ready to be written as a blip: its stored bytes are computed once.
class BlipWriter {
 public:
  explicit BlipWriter(std::shared_ptr<OfficeImage> image);
  // Size of the whole blip record, header included.
  size_t GetSize() const;
  // Writes the record; returns the MD4 digest written as its UID.
  std::vector<uint8_t> Write(ByteWriter& writer) const;
  uint16_t TypeCode() const { return type_code_; }
  uint16_t Instance() const { return instance_; }
  bool IsMetafile() const { return metafile_header_.has_value(); }
  const OfficeImage& Image() const { return *image_; }

 private:
  std::shared_ptr<OfficeImage> image_;
  uint16_t type_code_ = 0;
  uint16_t instance_ = 0;
  std::vector<uint8_t> stored_;
  std::vector<uint8_t> digest_;
  std::optional<DocMetafileHeader> metafile_header_;
};

// A blip store entry (FBSE) with its blip, written inline (an inline picture in "Data") or with
// the blip in a delay stream (a floating picture, whose blip goes to "WordDocument").
class BlipStoreEntryWriter {
 public:
  BlipStoreEntryWriter(std::shared_ptr<OfficeImage> image, bool delayed);
  size_t GetSize() const { return 44 + (delayed_ ? 0 : blip_.GetSize()); }
  // The entry followed by its blip.
  void Write(ByteWriter& writer) const;
  // The entry in the store, its blip at the delay writer's position.
  void Write(ByteWriter& writer, ByteWriter& delay_writer) const;
  uint8_t BlipType() const { return blip_type_; }

 private:
  // Returns where the UID goes.
  size_t WriteEntry(ByteWriter& writer, uint32_t delay_offset) const;
  BlipWriter blip_;
  bool delayed_;
  uint8_t blip_type_;
};

// --- shape properties ------------------------------------------------------------------------

// One fixed entry of a property table and its complex data.
struct OfficeDrawingProperty {
  uint16_t id = 0;
  int32_t value = 0;
  std::vector<uint8_t> complex_data;
  bool complex = false;
};

enum class MsoPosH : uint8_t { Abs, Left, Center, Right, Inside, Outside };
enum class MsoPosV : uint8_t { Abs, Top, Center, Bottom, Inside, Outside };
enum class MsoPosRelH : uint8_t { Margin, Page, Text, Char };
enum class MsoPosRelV : uint8_t { Margin, Page, Text, Line };

namespace drawing_property {
inline constexpr uint16_t kRotation = 0x0004;
inline constexpr uint16_t kProtection = 0x007F;
inline constexpr uint16_t kTextIdentifier = 0x0080;
inline constexpr uint16_t kTextLeft = 0x0081;
inline constexpr uint16_t kTextTop = 0x0082;
inline constexpr uint16_t kTextRight = 0x0083;
inline constexpr uint16_t kTextBottom = 0x0084;
inline constexpr uint16_t kTextFlags = 0x00BF;
inline constexpr uint16_t kBlipFlags = 0x013F;
inline constexpr uint16_t kFillColor = 0x0181;
inline constexpr uint16_t kFillStyle = 0x01BF;
inline constexpr uint16_t kLineColor = 0x01C0;
inline constexpr uint16_t kLineWidth = 0x01CB;
inline constexpr uint16_t kLineStyle = 0x01FF;
inline constexpr uint16_t kShadowStyle = 0x023F;
inline constexpr uint16_t kBlackWhiteMode = 0x0304;
inline constexpr uint16_t kShapeFlags = 0x033F;
inline constexpr uint16_t kWrapLeft = 0x0384;
inline constexpr uint16_t kWrapTop = 0x0385;
inline constexpr uint16_t kWrapRight = 0x0386;
inline constexpr uint16_t kWrapBottom = 0x0387;
inline constexpr uint16_t kPosH = 0x038F;
inline constexpr uint16_t kPosRelH = 0x0390;
inline constexpr uint16_t kPosV = 0x0391;
inline constexpr uint16_t kPosRelV = 0x0392;
inline constexpr uint16_t kGroupShapeFlags = 0x03BF;
inline constexpr uint16_t kDiagramFlags = 0x053F;
inline constexpr uint16_t kPctHoriz = 0x07C0;
inline constexpr uint16_t kPctVert = 0x07C1;
inline constexpr uint16_t kPctHorizPos = 0x07C2;
inline constexpr uint16_t kPctVertPos = 0x07C3;
inline constexpr uint16_t kSizeRelH = 0x07C4;
inline constexpr uint16_t kSizeRelV = 0x07C5;
inline constexpr uint16_t kBlipIdentifier = 0x4104;
inline constexpr uint16_t kShapeName = 0xC380;
// A percent position of this value gives none.
inline constexpr int32_t kNoPercentPosition = -10001;
}  // namespace drawing_property

// The primary property table (FOPT) with the fields the import uses decoded.
struct OfficeArtProperties {
  std::vector<OfficeDrawingProperty> properties;
  int32_t blip_index = 0;
  int32_t text_index = 0;
  int32_t z_order = 0;
  int32_t text_left = 0, text_top = 0, text_right = 0, text_bottom = 0;
  bool use_text_left = false, use_text_top = false, use_text_right = false, use_text_bottom = false;
  int32_t wrap_left_distance = 0, wrap_right_distance = 0, wrap_top_distance = 0,
          wrap_bottom_distance = 0;
  bool use_wrap_left_distance = false, use_wrap_right_distance = false,
       use_wrap_top_distance = false, use_wrap_bottom_distance = false;
  double rotation = 0;
  bool is_behind_doc = false, use_is_behind_doc = false;
  bool line = false, use_line = false;
  bool layout_in_cell = false, use_layout_in_cell = false;
  bool fit_shape_to_text = false, use_fit_shape_to_text = false;
  bool filled = false, use_filled = false;
  double line_width = 0;
  // ARGB with alpha 255; 0 when the table gives none.
  uint32_t line_color = 0;
  uint32_t fill_color = 0;
  std::u16string name;

  // Reads the body of a table whose header was read; ends at the header's end.
  static OfficeArtProperties FromStream(ByteReader& reader, const OfficeArtRecordHeader& header);
  void Write(ByteWriter& writer) const;
  size_t ContentLength() const;
};

// The tertiary property table: positions and relative sizes.
struct OfficeArtTertiaryProperties {
  std::vector<OfficeDrawingProperty> properties;
  bool use_relative_width = false, use_relative_height = false;
  bool use_pos_h = false, use_pos_v = false;
  int32_t pct_horiz = 0, pct_vert = 0, pct_horiz_pos = 0, pct_vert_pos = 0;
  uint8_t size_rel_h = 0, size_rel_v = 0;
  MsoPosH pos_h = MsoPosH::Abs;
  MsoPosV pos_v = MsoPosV::Abs;
  MsoPosRelH pos_rel_h = MsoPosRelH::Text;
  MsoPosRelV pos_rel_v = MsoPosRelV::Text;

  bool PctHorizPosValid() const { return pct_horiz_pos != drawing_property::kNoPercentPosition; }
  bool PctVertPosValid() const { return pct_vert_pos != drawing_property::kNoPercentPosition; }
  static OfficeArtTertiaryProperties FromStream(ByteReader& reader,
                                                const OfficeArtRecordHeader& header);
  bool ShouldWrite() const { return !properties.empty(); }
  void Write(ByteWriter& writer) const;
  size_t ContentLength() const;
};

// Reads one fixed entry; an id without the blip bit is also looked up with it.
[[nodiscard]] OfficeDrawingProperty ReadDrawingProperty(ByteReader& reader);
// 16.16 fixed point, rounded to four decimals.
[[nodiscard]] double FixedPointToDouble(uint32_t value);
[[nodiscard]] uint32_t DoubleToFixedPoint(double value);

// What the writer's property lists take from the model; a value left empty writes the default.
struct ShapePropertySource {
  std::optional<int32_t> rotation_degrees;
  // ARGB colours.
  std::optional<uint32_t> fill_color;
  std::optional<uint32_t> outline_color;
  std::optional<int32_t> outline_width_emu;
  bool has_text_box = false;
  std::optional<int32_t> text_left_emu, text_top_emu, text_right_emu, text_bottom_emu;
  std::optional<bool> fit_shape_to_text;
  bool has_floating_object = false;
  bool is_behind_doc = false;
  bool layout_in_cell = false;
  bool use_layout_in_cell = false;
};

// The writer's primary list of a picture or text box shape, from the table's blip index, text
// index and name and the source.
void CreatePrimaryProperties(OfficeArtProperties& table, const ShapePropertySource& source = {});
// The writer's tertiary list from the table's decoded fields.
void CreateTertiaryProperties(OfficeArtTertiaryProperties& table);

// --- the content of a file -------------------------------------------------------------------

struct OfficeArtShapeRecord {
  int32_t shape_type = 0;
  int32_t shape_identifier = 0;
  int32_t flags = 0xA00;
};

// A rectangle in OfficeArt coordinates: a group's own space, or a shape's place in its group's.
struct OfficeArtRectangle {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// One shape container as read: its record and tables. The first shape of a group container is
// the group's own, which gives the space its other shapes are placed in.
struct OfficeArtShape {
  OfficeArtShapeRecord record;
  OfficeArtProperties properties;
  OfficeArtTertiaryProperties tertiary_properties;
  std::optional<OfficeArtRectangle> group_coordinates;
  std::optional<OfficeArtRectangle> child_anchor;
  // The group shape of the container the shape lies in (for a group's own shape, the group
  // around it); null for the drawing's topmost shape. Not owned: the drawing holds both.
  const OfficeArtShape* group = nullptr;
};

// What the import looks up by shape identifier, for one location.
struct BlipsWithProperties {
  std::map<int32_t, const OfficeArtBlip*> blips;
  std::map<int32_t, const OfficeArtShape*> shapes;
};

struct OfficeArtDrawing {
  uint8_t location = 0;
  bool has_file_drawing = false;
  int32_t drawing_id = 0;
  int32_t number_of_shapes = 0;
  int32_t last_shape_identifier = 0;
  // Every shape of the group containers, nested ones included, in file order.
  std::vector<std::unique_ptr<OfficeArtShape>> shapes;
  std::unique_ptr<OfficeArtShape> background_shape;
};

// The drawing group container and the drawings of a file, read for the import.
class OfficeArtContent {
 public:
  // Reads `size` bytes of the table stream at `offset`; blips of the store entries lie in
  // `embedded_reader` ("WordDocument").
  static std::unique_ptr<OfficeArtContent> FromStream(ByteReader& reader,
                                                      ByteReader& embedded_reader, int64_t offset,
                                                      int64_t size);
  // Reads a drawing group container at the reader's position (the header included).
  void ReadDrawingGroup(ByteReader& reader, ByteReader& embedded_reader);

  const OfficeArtBlips& Blips() const { return blips_; }
  const std::vector<std::unique_ptr<OfficeArtDrawing>>& Drawings() const { return drawings_; }
  const BlipsWithProperties& MainDocumentBlips() const { return main_document_blips_; }
  const BlipsWithProperties& HeadersBlips() const { return headers_blips_; }
  // The fill colour of the main document's background shape, 0 for none.
  uint32_t PageBackColor() const;

 private:
  void RegisterShapes();

  OfficeArtBlips blips_;
  std::vector<std::unique_ptr<OfficeArtDrawing>> drawings_;
  BlipsWithProperties main_document_blips_;
  BlipsWithProperties headers_blips_;
};

// The body of a shape container (its header was read).
[[nodiscard]] std::unique_ptr<OfficeArtShape> ReadShapeContainer(
    ByteReader& reader, const OfficeArtRecordHeader& header);
// The body of a group container: its shapes and those of nested groups, in file order, each
// knowing its group; `enclosing` is the group shape around this one.
void ReadGroupContainer(ByteReader& reader, const OfficeArtRecordHeader& header, int32_t depth,
                        std::vector<std::unique_ptr<OfficeArtShape>>& shapes,
                        const OfficeArtShape* enclosing = nullptr);
// One location byte and the drawing container after it.
[[nodiscard]] std::unique_ptr<OfficeArtDrawing> ReadWordDrawing(ByteReader& reader);

// Writes a shape container: the shape record, the primary table, the tertiary table when it has
// properties, and for a floating shape its client anchor and client data.
void WriteShapeContainer(ByteWriter& writer, const OfficeArtShape& shape, bool floating);
[[nodiscard]] size_t ShapeContainerLength(const OfficeArtShape& shape, bool floating);

// The drawing data a writer builds: one floating shape per picture of the main text and the
// headers, their blips in the store (the blip bytes go to the embedded stream), the background
// shape with the page colour.
class OfficeArtContentWriter {
 public:
  // The shape to fill in (primary and tertiary tables); its blip index is set when there is an
  // image.
  OfficeArtShape& AddFloatingShape(bool header, int32_t shape_id,
                                   std::shared_ptr<OfficeImage> image);
  void SetPageBackColor(uint32_t argb) { page_back_color_ = argb; }
  // The counters are the numbers of shape addresses in the two plexes.
  void Write(ByteWriter& writer, ByteWriter& embedded_writer, int32_t main_count,
             int32_t header_count) const;

 private:
  struct Drawing {
    std::vector<std::unique_ptr<OfficeArtShape>> shapes;
  };
  std::vector<std::unique_ptr<BlipStoreEntryWriter>> blips_;
  Drawing main_;
  Drawing header_;
  uint32_t page_back_color_ = 0;
};

// An inline picture's OfficeArt data: one shape container, then its blips.
struct OfficeArtInlineShapeContainer {
  std::unique_ptr<OfficeArtShape> shape;
  OfficeArtBlips blips;
  static OfficeArtInlineShapeContainer FromStream(ByteReader& reader, size_t size);
};

}  // namespace qw::doc
