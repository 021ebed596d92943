/*
 * Replays the records of an EMF or WMF picture onto a RenderCanvas. ExportMetaFile derives a scale
 * from the picture's frame and calls Render, which fixes the origin, base clip and starting state,
 * then hands the records one by one to PlayRecord or, for a WMF, PlayWmfRecord. Attribute records
 * such as colours, extents and origins change state_; drawing records map their coordinates
 * through MapX and MapY and open a StateScope, which puts that state on the canvas for one draw.
 * While a path is open, shapes collect in path_ instead. Text waits in prev_text_out_ so that
 * adjoining runs can merge, and FlushText has to draw it before state it depends on changes.
 */
#include "platform/metafile/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/byte_reader.h"
#include "base/code_page.h"
#include "base/rounding.h"
#include "platform/images/picture.h"

namespace qw {

using painting::CanvasBrushStyle;
using painting::CanvasColor;
using painting::kCanvasColorNone;
using painting::Point;
using painting::Rect;

namespace {

// A scaled coordinate from a file within the int32 range (0 for NaN), whatever the scale.
int32_t ScaledToInt32(double value) {
  // clamp lets NaN through, and casting NaN or an out-of-range double to int32_t is undefined, so
  // both are settled before the cast.
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(
      std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// EMF record types the replay acts on.
namespace record {
// The numbers are those stored in the file. The 16-bit poly records sit exactly 83 above their
// 32-bit twins (PolyBezier 2 and PolyBezier16 85, up to PolyPolygon 8 and PolyPolygon16 91), and
// PlayPolyRecord relies on that distance.
enum : uint32_t {
  PolyBezier = 2,
  Polygon = 3,
  Polyline = 4,
  PolyBezierTo = 5,
  PolylineTo = 6,
  PolyPolyline = 7,
  PolyPolygon = 8,
  SetWindowExtEx = 9,
  SetWindowOrgEx = 10,
  SetViewportExtEx = 11,
  SetViewportOrgEx = 12,
  Eof = 14,
  SetPixelV = 15,
  SetMapMode = 17,
  SetBkMode = 18,
  SetPolyFillMode = 19,
  SetTextAlign = 22,
  SetTextColor = 24,
  SetBkColor = 25,
  MoveToEx = 27,
  ExcludeClipRect = 29,
  IntersectClipRect = 30,
  SaveDc = 33,
  RestoreDc = 34,
  SetWorldTransform = 35,
  ModifyWorldTransform = 36,
  SelectObject = 37,
  CreatePen = 38,
  CreateBrushIndirect = 39,
  DeleteObject = 40,
  Ellipse = 42,
  Rectangle = 43,
  RoundRect = 44,
  Pie = 47,
  LineTo = 54,
  BeginPath = 59,
  EndPath = 60,
  CloseFigure = 61,
  FillPath = 62,
  StrokePath = 64,
  SelectClipPath = 67,
  AbortPath = 68,
  FillRgn = 71,
  PaintRgn = 74,
  ExtSelectClipRgn = 75,
  BitBlt = 76,
  StretchBlt = 77,
  MaskBlt = 78,
  StretchDiBits = 81,
  ExtCreateFontIndirectW = 82,
  ExtTextOutA = 83,
  ExtTextOutW = 84,
  PolyBezier16 = 85,
  Polygon16 = 86,
  Polyline16 = 87,
  PolyBezierTo16 = 88,
  PolylineTo16 = 89,
  PolyPolyline16 = 90,
  PolyPolygon16 = 91,
  ExtCreatePen = 95,
  AlphaBlend = 114,
};
}  // namespace record

constexpr uint32_t kRopLeavesDestination = 0x00AA0029;
// The limit for the points of one record, and for the figures of a poly-poly record, so that a
// count read from the file cannot ask for an enormous allocation.
constexpr uint32_t kMaxPoints = 1u << 20;

// A number of an XFORM; one that is not finite reads as 0, so no transform runs away.
float Finite(float f) { return std::isfinite(f) ? f : 0.0f; }

// Four consecutive 32-bit values in the order left, top, right, bottom. The edges may be in
// reverse order here; callers that need them sorted use Normalized after mapping.
MetafileRect ReadRect(ByteReader& d, size_t at) {
  return {d.I32At(at), d.I32At(at + 4), d.I32At(at + 8), d.I32At(at + 12)};
}

// Reads 24 bytes. Callers check that the record holds them all, since missing numbers would read
// as 0 and collapse the drawing.
painting::Matrix ReadXForm(ByteReader& d, size_t at) {
  return {Finite(d.F32At(at)),      Finite(d.F32At(at + 4)),  Finite(d.F32At(at + 8)),
          Finite(d.F32At(at + 12)), Finite(d.F32At(at + 16)), Finite(d.F32At(at + 20))};
}

// `a` applied first, then `b`.
painting::Matrix Then(const painting::Matrix& a, const painting::Matrix& b) {
  // Points are row vectors, so the offset of `a` also passes through `b`. Scaling by 2 and then
  // moving by 5 takes x = 3 to 11; moving by 5 first gives dx = 5 * 2 = 10 and takes 3 to 16.
  return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
          a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
          a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

// A raster operation is skipped when it has all the bits of the constant set. A plain source copy,
// 0x00CC0020, leaves 0x00880020 after the mask, which differs, so it passes.
bool RopPasses(uint32_t rop) { return (rop & kRopLeavesDestination) != kRopLeavesDestination; }

// Drops the top byte of a COLORREF, which carries flags and not colour.
CanvasColor ColorRef(uint32_t c) { return c & 0xFFFFFF; }

// A mirrored extent or a negative scale yields edges in reverse order; {10, 0, 4, 5} becomes {4,
// 0, 10, 5}.
Rect Normalized(Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// A DIB (BITMAPINFO and bits) as a BMP file the image decoder reads, with its checks.
[[nodiscard]] std::optional<Bitmap> DecodeDib(std::span<const uint8_t> bmi,
                                              std::span<const uint8_t> bits) {
  // 40 bytes is the size of a BITMAPINFOHEADER; the older, shorter header is not accepted.
  if (bmi.size() < 40) return std::nullopt;
  // The 14 bytes of a BMP file header, zeroed, so its reserved fields need no further work.
  std::vector<uint8_t> file(14);
  const size_t total = 14 + bmi.size() + bits.size();
  // The file header stores its size in 32 bits, so a larger total could not be written without
  // being cut short.
  if (total > UINT32_MAX) return std::nullopt;
  file[0] = 'B';
  file[1] = 'M';
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(2, static_cast<uint32_t>(total));
  // The pixels start after the whole of `bmi`, which includes any palette or colour masks. A bare
  // 40-byte header gives 54; one with a 16-colour palette of 64 bytes gives 118.
  put32(10, static_cast<uint32_t>(14 + bmi.size()));
  file.insert(file.end(), bmi.begin(), bmi.end());
  file.insert(file.end(), bits.begin(), bits.end());
  // A DIB the decoder rejects becomes "no picture", so one bad bitmap does not end the replay of
  // the other records.
  try {
    return DecodeBmp(file);
  } catch (const Exception&) {
    return std::nullopt;
  }
}

// The image decoder reads 32-bit DIBs as opaque; blending needs their fourth byte, which is the
// alpha of each pixel there. Rows are stored bottom-up unless the height is negative.
void CopyDibAlpha(std::span<const uint8_t> bmi, std::span<const uint8_t> bits, Bitmap& b) {
  // `b` must be the same image already converted to Rgba32 and not yet cropped, because x and y
  // address the same pixel in both buffers.
  ByteReader header(bmi);
  if (bmi.size() < 40 || header.I16At(14) != 32) return;
  const uint32_t compression = header.U32At(16);
  // Only uncompressed pixels (0) and pixels described by colour masks (3) lie in the plain row
  // layout read below.
  if (compression != 0 && compression != 3) return;
  const int32_t height = header.I32At(8);
  const size_t stride = static_cast<size_t>(b.width) * 4;
  // Dividing the size by the stride asks whether all rows are present without a multiplication
  // that could overflow. 32-bit rows need no padding, so the stride is exactly four bytes a pixel.
  if (b.height <= 0 || bits.size() / stride < static_cast<size_t>(b.height)) return;
  for (int32_t y = 0; y < b.height; ++y) {
    // In a bottom-up image of 3 rows, y = 0 takes stored row 2 and y = 2 takes stored row 0.
    const size_t source_row = height > 0 ? static_cast<size_t>(b.height - 1 - y) : size_t(y);
    auto row = b.Row(y);
    for (int32_t x = 0; x < b.width; ++x) {
      row[static_cast<size_t>(x) * 4 + 3] =
          bits[source_row * stride + static_cast<size_t>(x) * 4 + 3];
    }
  }
}

// The part of an Rgba32 bitmap inside the source rectangle (clipped to the bitmap).
Bitmap Crop(const Bitmap& b, const MetafileRect& source) {
  // Each far edge is clamped no lower than its near edge, so the sizes cannot be negative. A
  // source from -5 to 15 on a bitmap 10 wide gives 0 to 10.
  const int64_t left = std::clamp<int64_t>(source.left, 0, b.width);
  const int64_t top = std::clamp<int64_t>(source.top, 0, b.height);
  const int64_t right = std::clamp<int64_t>(source.left + source.Width(), left, b.width);
  const int64_t bottom = std::clamp<int64_t>(source.top + source.Height(), top, b.height);
  if (right - left == b.width && bottom - top == b.height) return b;
  // A source wholly outside the bitmap gives an empty bitmap, which PlaceBitmap recognises by its
  // zero size.
  if (right <= left || bottom <= top) return {};
  Bitmap out = Bitmap::Create(static_cast<int32_t>(right - left),
                              static_cast<int32_t>(bottom - top), b.format);
  const int32_t bpp = BitsPerPixel(b.format) / 8;
  for (int32_t y = 0; y < out.height; ++y) {
    const auto src = b.Row(static_cast<int32_t>(top) + y);
    // `left` counts pixels while the row is bytes, hence the factor bpp; rows are copied one at a
    // time because the two bitmaps have different widths.
    std::copy_n(src.begin() + left * bpp, static_cast<size_t>(out.width) * bpp, out.Row(y).begin());
  }
  return out;
}

}  // namespace

// The path being recorded between BEGINPATH and ENDPATH, in canvas units.
struct MetaFileExportProvider::Path {
  std::vector<painting::CanvasPathPoint> points;
  // Whether the last figure can still take segments. Once Close clears it, the next LineTo or
  // BezierTo first starts a new figure at its `from` point, which is why those methods take one.
  bool figure_open = false;

  void MoveTo(Point p) {
    // A start point is added on each call and the figure before is left unclosed; only Close joins
    // a figure's end to its start.
    points.push_back({{float(p.x), float(p.y)}, painting::kPathPointStart});
    figure_open = true;
  }
  void LineTo(Point from, Point p) {
    if (!figure_open) MoveTo(from);
    points.push_back({{float(p.x), float(p.y)}, painting::kPathPointLine});
  }
  void BezierTo(Point from, Point c1, Point c2, Point end) {
    if (!figure_open) MoveTo(from);
    // One cubic segment is three points of Bézier type: two controls and the end. The start is the
    // point recorded before them.
    for (const Point p : {c1, c2, end}) {
      points.push_back({{float(p.x), float(p.y)}, painting::kPathPointBezier});
    }
  }
  void Close() {
    // The flag is added to the last point's type, so the point stays a line or Bézier end as well.
    // Closing twice sets the same bit again and changes nothing.
    if (!points.empty()) points.back().type |= painting::kPathPointCloseSubpath;
    figure_open = false;
  }
  void AddPolyline(const std::vector<Point>& p) {
    if (p.empty()) return;
    MoveTo(p[0]);
    for (size_t i = 1; i < p.size(); ++i) LineTo(p[i - 1], p[i]);
  }
  // Needs at least one point: with an empty list nothing would be added and Close would act on the
  // figure before. Callers therefore filter out empty lists first.
  void AddPolygon(const std::vector<Point>& p) {
    AddPolyline(p);
    Close();
  }
  void AddRect(const Rect& r) {
    AddPolygon({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
  }
  // Four Béziers (kappa 0.5523) around the ellipse in r.
  void AddEllipse(const Rect& r) {
    // For r = {0, 0, 100, 50} the centre is (50, 25) and the radii are 50 and 25. The curve starts
    // at (100, 25) and passes (50, 50), (0, 25) and (50, 0) before it returns to its start.
    const float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    const float rx = r.Width() / 2.0f, ry = r.Height() / 2.0f, k = 0.5523f;
    auto pt = [](float x, float y) {
      return painting::CanvasPathPoint{{x, y}, painting::kPathPointBezier};
    };
    points.push_back({{cx + rx, cy}, painting::kPathPointStart});
    for (auto p : {pt(cx + rx, cy + k * ry), pt(cx + k * rx, cy + ry), pt(cx, cy + ry),
                   pt(cx - k * rx, cy + ry), pt(cx - rx, cy + k * ry), pt(cx - rx, cy),
                   pt(cx - rx, cy - k * ry), pt(cx - k * rx, cy - ry), pt(cx, cy - ry),
                   pt(cx + k * rx, cy - ry), pt(cx + rx, cy - k * ry), pt(cx + rx, cy)}) {
      points.push_back(p);
    }
    Close();
  }
  // Control points count too, so the box can be larger than the curve itself but never cuts it.
  painting::Rect Bounds() const {
    if (points.empty()) return {};
    float l = points[0].point.x, t = points[0].point.y, r = l, b = t;
    for (const auto& p : points) {
      l = std::min(l, p.point.x);
      t = std::min(t, p.point.y);
      r = std::max(r, p.point.x);
      b = std::max(b, p.point.y);
    }
    // Edges are rounded outwards, and the far ones then move one unit further: x values from 1.5
    // to 4.0 give left 1 and right 5. A vertical or horizontal line therefore still has a box with
    // some area.
    return {static_cast<int32_t>(std::floor(l)), static_cast<int32_t>(std::floor(t)),
            static_cast<int32_t>(std::ceil(r)) + 1, static_cast<int32_t>(std::ceil(b)) + 1};
  }
};

// ApplyState on construction, RestoreCanvasState on destruction.
class MetaFileExportProvider::StateScope {
 public:
  // The destructor pops exactly what ApplyState pushed, so an early return or an exception during
  // a draw keeps the canvas's save levels balanced. Copying is disabled because a copy would pop a
  // second time.
  explicit StateScope(MetaFileExportProvider& p) : p_(p) { p_.ApplyState(); }
  ~StateScope() { p_.RestoreCanvasState(); }
  StateScope(const StateScope&) = delete;
  StateScope& operator=(const StateScope&) = delete;

 private:
  MetaFileExportProvider& p_;
};

// Objects.

uint32_t MetaFileGdiObjectList::CreateBrush(uint32_t style, CanvasColor color, uint32_t hatch) {
  // Styles other than null (1) and hatched (2) become a solid fill in the given colour.
  MetaFileGdiObjectItem item;
  item.kind = MetaFileGdiObjectItem::Kind::Brush;
  item.color = color;
  item.brush.color = color;
  if (style == 1) {  // null brush
    item.brush.style = CanvasBrushStyle::Clear;
  } else if (style == 2) {  // hatched
    static constexpr CanvasBrushStyle kHatches[] = {
        CanvasBrushStyle::Horizontal, CanvasBrushStyle::Vertical, CanvasBrushStyle::FDiagonal,
        CanvasBrushStyle::BDiagonal,  CanvasBrushStyle::Cross,    CanvasBrushStyle::DiagCross};
    // Hatch numbers index the table directly, so 4 gives Cross; a number of 6 or more falls back
    // to a solid fill instead of reading past the table.
    item.brush.style = hatch < 6 ? kHatches[hatch] : CanvasBrushStyle::Solid;
  } else {
    item.brush.style = CanvasBrushStyle::Solid;
  }
  // The list numbers its objects itself, and the file's own index is tied to that number in
  // handle_table_. Numbers count upwards and are not given out again on removal, so a slot left
  // behind by a deleted object finds nothing instead of a newer object.
  item.handle = next_handle_++;
  items_.push_back(item);
  return item.handle;
}

uint32_t MetaFileGdiObjectList::CreateFont(const painting::CanvasFont& font, int32_t height) {
  MetaFileGdiObjectItem item;
  item.kind = MetaFileGdiObjectItem::Kind::Font;
  item.color = painting::kCanvasColorDefault;
  item.font = font;
  // Kept in the file's units beside the font: SelectObject turns it into an em height with the
  // mapping in force at that moment.
  item.font_height = height;
  item.handle = next_handle_++;
  items_.push_back(item);
  return item.handle;
}

uint32_t MetaFileGdiObjectList::CreatePen(CanvasColor color, int32_t width, bool null_style) {
  MetaFileGdiObjectItem item;
  item.kind = MetaFileGdiObjectItem::Kind::Pen;
  // A pen of the null style draws no line: it must not stroke in its colour.
  item.pen.color = null_style ? kCanvasColorNone : color;
  item.pen.width = width;
  // Taken from the pen after the null style was applied, so both fields agree that such a pen has
  // no colour.
  item.color = item.pen.color;
  item.handle = next_handle_++;
  items_.push_back(item);
  return item.handle;
}

// The pointer leads into items_ and may dangle after the next creation or removal, so callers copy
// what they need at once. Unknown handles, including those of deleted objects, give null.
const MetaFileGdiObjectItem* MetaFileGdiObjectList::FindObject(uint32_t handle) const {
  for (const auto& item : items_) {
    if (item.handle == handle) return &item;
  }
  return nullptr;
}

// Removing a handle that is not in the list does nothing. Selection copies pens and brushes into
// state_, so deleting a selected one does not change what is drawn next.
void MetaFileGdiObjectList::Remove(uint32_t handle) {
  std::erase_if(items_, [&](const MetaFileGdiObjectItem& i) { return i.handle == handle; });
}

bool MetaFileTextInfo::Concatenate(const MetaFileTextInfo& info) {
  // Only a run that starts where this one ends (within 2 units either way) continues it: runs
  // drawn right to left or over each other stay apart.
  const int64_t gap = int64_t{info.text_bounds.left} - text_bounds.right;
  // Besides lying on the same line, the runs must share font and options, since a merged run is
  // drawn in one call. If this run ends at 100, one starting at 99 to 101 is accepted and one at
  // 102 is not.
  if (info.options != options || !(info.font == font) || info.font_height != font_height ||
      info.text_bounds.top != text_bounds.top || info.text_bounds.bottom != text_bounds.bottom ||
      gap <= -2 || gap >= 2) {
    return false;
  }
  // text_origin stays that of the first run, and the joined text is drawn from there.
  text += info.text;
  text_width += info.text_width;
  // One run without advances makes the sum of the widths meaningless, so the whole merged run then
  // counts as having none.
  widths_known = widths_known && info.widths_known;
  text_bounds.right = info.text_bounds.right;
  return true;
}

// The provider.

MetaFileExportProvider::MetaFileExportProvider(painting::RenderCanvas& canvas)
    : pdf_canvas_(canvas) {}

// Defined here, below the definition of Path, because destroying path_ needs the complete type.
MetaFileExportProvider::~MetaFileExportProvider() = default;

// Logical units become canvas units by the ratio of viewport to window extent, then the scale.
// With a window of 1000, a viewport of 500 and a scale of 0.5, 300 becomes 75. Origins are left
// out on purpose: ApplyDrawingSpace hands them to the canvas, so this function serves for
// distances as well as positions.
int32_t MetaFileExportProvider::MapX(int32_t a) const {
  double v = a;
  // Modes 7 and 8 (isotropic and anisotropic) are those in which a file sets its own extents. A
  // zero window extent skips the ratio, which would otherwise divide by zero.
  if ((state_.map_mode == 7 || state_.map_mode == 8) && state_.window_ext.cx != 0) {
    v = v * state_.view_port_ext.cx / state_.window_ext.cx;
  }
  return static_cast<int32_t>(
      std::clamp<double>(RoundHalfEven(scale_factor_ * v), -(1 << 30), 1 << 30));
}

int32_t MetaFileExportProvider::MapY(int32_t a) const {
  double v = a;
  // Same rule as MapX with the vertical extents. A negative ratio flips the axis, which is one
  // reason why mapped rectangles go through Normalized.
  if ((state_.map_mode == 7 || state_.map_mode == 8) && state_.window_ext.cy != 0) {
    v = v * state_.view_port_ext.cy / state_.window_ext.cy;
  }
  return static_cast<int32_t>(
      std::clamp<double>(RoundHalfEven(scale_factor_ * v), -(1 << 30), 1 << 30));
}

Rect MetaFileExportProvider::MapRect(const MetafileRect& r) const {
  return {MapX(r.left), MapY(r.top), MapX(r.right), MapY(r.bottom)};
}

int32_t MetaFileExportProvider::MappedPenWidth() const {
  double w = 1;
  if (state_.map_mode != 1 && state_.window_ext.cx != 0) {
    w = double(state_.view_port_ext.cx) / state_.window_ext.cx;
  }
  // A width of 0 counts as one unit before scaling. The result can still round to 0: at a scale of
  // 0.25 a pen of width 0 gives 0.25 and so 0, while width 3 at an extent ratio of 0.5 and a scale
  // of 2 gives 3.
  if (state_.pen.width != 0) w *= state_.pen.width;
  return static_cast<int32_t>(std::clamp<double>(RoundHalfEven(w * scale_factor_), 0, 1 << 20));
}

// A Clear brush reports no colour whatever its colour field says, so drawing calls can take the
// result as it is.
CanvasColor MetaFileExportProvider::BrushFillColor() const {
  return state_.brush.style == CanvasBrushStyle::Clear ? kCanvasColorNone : state_.brush.color;
}

// A hatched brush counts as a brush whatever its colour; a solid one needs a colour, and a Clear
// one never counts.
bool MetaFileExportProvider::HasBrush() const {
  return !(BrushFillColor() == kCanvasColorNone && (state_.brush.style == CanvasBrushStyle::Solid ||
                                                    state_.brush.style == CanvasBrushStyle::Clear));
}

// `n` is the Windows stock object number with the marker bit already removed. Numbers without a
// case leave the selection as it is.
void MetaFileExportProvider::SelectStockObject(uint32_t n) {
  auto brush = [&](CanvasColor c) {
    state_.brush.color = c;
    state_.brush.style = CanvasBrushStyle::Solid;
  };
  switch (n) {
    case 0:
      brush(0xFFFFFF);
      break;
    case 1:
      brush(0xAAAAAA);
      break;
    case 2:
      brush(0x808080);
      break;
    case 3:
      brush(0x666666);
      break;
    case 4:
      brush(0x000000);
      break;
    case 5:
      // Only the style needs to change: BrushFillColor ignores the colour of a Clear brush.
      state_.brush.style = CanvasBrushStyle::Clear;
      break;
    case 6:
      state_.pen.color = 0xFFFFFF;
      break;
    case 7:
      state_.pen.color = 0;
      break;
    case 8:
      state_.pen.color = kCanvasColorNone;
      break;
    case 10:
    case 11:
    case 12:
    case 13: {
      // Only the family is replaced; the size and style of the font selected before are kept.
      painting::CanvasFont f = pdf_canvas_.TextFont();
      f.family = u"Arial";
      pdf_canvas_.SelectTextFont(f, painting::kCanvasColorDefault);
      break;
    }
    default:
      break;
  }
}

// Each call needs one RestoreCanvasState. Drawing code gets the pair through StateScope instead of
// calling the two by hand.
void MetaFileExportProvider::ApplyState() {
  pdf_canvas_.SaveState();
  ApplyDrawingSpace();
}

// `r` must already be mapped and normalised. A StateScope would not do here, as the surrounding
// state has to stay in place while only the clip changes.
void MetaFileExportProvider::ClipInDrawingSpace(const Rect& r, bool exclude) {
  // The clip outlives the drawing state, so only the transform and origin are put back.
  const painting::Matrix world = pdf_canvas_.WorldTransform();
  const Point org = pdf_canvas_.WindowOrg();
  ApplyDrawingSpace();
  if (exclude) {
    pdf_canvas_.ExcludeClipRect(r);
  } else {
    pdf_canvas_.IntersectClipRgn(r);
  }
  pdf_canvas_.SetWindowOrg(org);
  pdf_canvas_.SetWorldTransform(world);
}

void MetaFileExportProvider::ApplyDrawingSpace() {
  painting::Matrix t = state_.transform;
  // Points reach the canvas already multiplied by scale_factor_, so the offset of the file's
  // transform, given in unscaled units, needs the same factor: 100 becomes 50 at a scale of 0.5.
  // The other four numbers are ratios and stay.
  t.dx *= scale_factor_;
  t.dy *= scale_factor_;
  // The file's own transform acts first and the caller's second, so a picture on a rotated or
  // scaled canvas turns and scales as a whole.
  pdf_canvas_.SetWorldTransform(Then(t, base_world_transform_));
  // The canvas subtracts its window origin from each point. With a window origin of 100, a
  // viewport origin of 20 and a base of -300, the sum is -220, so a point at 100 lands on 320: the
  // target's corner at 300 plus the viewport's 20. Both file origins were mapped when their
  // records were read.
  pdf_canvas_.SetWindowOrg({state_.window_org.x - state_.view_port_org.x + base_window_org_.x,
                            state_.window_org.y - state_.view_port_org.y + base_window_org_.y});
}

void MetaFileExportProvider::RestoreCanvasState() { pdf_canvas_.RestoreState(); }

std::vector<Point> MetaFileExportProvider::MapPoints(ByteReader& data, size_t offset,
                                                     uint32_t count, bool small) const {
  const size_t size = small ? 4 : 8;
  std::vector<Point> points;
  // The check comes before the reserve, so a count that the record does not hold allocates
  // nothing. An empty result means "draw nothing" to the callers.
  if (count > kMaxPoints || !data.Contains(offset, size_t{count} * size)) return points;
  points.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = offset + i * size;
    if (small) {
      points.push_back(MapPoint({data.I16At(at), data.I16At(at + 2)}));
    } else {
      points.push_back(MapPoint({data.I32At(at), data.I32At(at + 4)}));
    }
  }
  return points;
}

std::optional<std::vector<Rect>> MetaFileExportProvider::RegionFromData(ByteReader& data,
                                                                        size_t offset,
                                                                        uint32_t size) const {
  // Region data is a 32-byte header followed by rectangles of 16 bytes. This check also keeps
  // `size - 32` below from wrapping around.
  if (size < 32 || !data.Contains(offset, size)) return std::nullopt;
  const uint32_t count = data.U32At(offset + 8);
  // A size of 64 leaves room for (64 - 32) / 16 = 2 rectangles; a larger count makes the whole
  // region invalid. That gives nullopt, which callers can tell from a valid region without
  // rectangles.
  if (count > (size - 32) / 16) return std::nullopt;
  std::vector<Rect> rects;
  for (uint32_t i = 0; i < count; ++i) {
    rects.push_back(Normalized(MapRect(ReadRect(data, offset + 32 + size_t{i} * 16))));
  }
  return rects;
}

// Replaces the clip instead of narrowing it: the clip saved by Render comes back first and the
// region is then intersected with it, so a file can widen its earlier clip but not leave the
// target. A null region leaves just the base clip.
void MetaFileExportProvider::SetClipToBase(const std::vector<Rect>* region) {
  if (base_clip_ != nullptr) pdf_canvas_.SetClip(*base_clip_);
  if (region == nullptr) return;
  std::vector<Rect> moved;
  for (const Rect& r : *region) {
    // Region coordinates count from the target's corner: with the corner at (50, 40), {0, 0, 10,
    // 10} becomes {50, 40, 60, 50}.
    moved.push_back({r.left + target_corner_.x, r.top + target_corner_.y,
                     r.right + target_corner_.x, r.bottom + target_corner_.y});
  }
  // The moved rectangles are absolute, so they are applied with the caller's transform and a zero
  // origin. The previous values of both go back afterwards.
  const painting::Matrix world = pdf_canvas_.WorldTransform();
  pdf_canvas_.SetWorldTransform(base_world_transform_);
  const Point org = pdf_canvas_.WindowOrg();
  pdf_canvas_.SetWindowOrg({});
  pdf_canvas_.IntersectClipRects(moved);
  pdf_canvas_.SetWindowOrg(org);
  pdf_canvas_.SetWorldTransform(world);
}

// Fields such as handle_table_, font_height_ and move_to_point_ are not reset here; ExportMetaFile
// makes a new provider for each picture.
void MetaFileExportProvider::Render(std::span<const uint8_t> metafile, const Rect& r,
                                    float scale_factor) {
  const std::optional<MetafileHeader> header = ReadMetafileHeader(metafile);
  if (!header || header->kind == MetafileKind::None) return;
  const bool wmf = header->kind != MetafileKind::Emf;
  // The outermost level. It is closed on both ways out, after the levels the metafile itself
  // opened.
  pdf_canvas_.SaveState();
  try {
    scale_factor_ = scale_factor;
    const Point org = pdf_canvas_.WindowOrg();
    // `r` is in the caller's window coordinates; taking the origin off gives a position that holds
    // once the replay sets its own origin. With r.left = 120 and an origin of 20, the corner is at
    // 100.
    const Rect absolute{r.left - org.x, r.top - org.y, r.right - org.x, r.bottom - org.y};
    target_corner_ = {absolute.left, absolute.top};
    // The picture's own origin (its frame in reference pixels) lands on the target's corner.
    // A WMF places its origin with its own window records.
    const MetafileRect frame = MetafilePictureFrame(metafile, *header);
    base_window_org_ = {-absolute.left, -absolute.top};
    if (!wmf) {
      // With the corner at 100, a frame starting at 30 and a scale of 2, the base origin is -100 +
      // 60 = -40. The frame's edge maps to 60 and lands on 60 + 40 = 100, the corner.
      base_window_org_.x =
          SaturateToInt32(int64_t{base_window_org_.x} +
                          ScaledToInt32(static_cast<double>(frame.left) * scale_factor));
      base_window_org_.y =
          SaturateToInt32(int64_t{base_window_org_.y} +
                          ScaledToInt32(static_cast<double>(frame.top) * scale_factor));
    }
    // Taken before any record runs; ApplyDrawingSpace and SetClipToBase build on it for the rest
    // of the replay.
    base_world_transform_ = pdf_canvas_.WorldTransform();
    // Done while the caller's origin is still in force, because `r` is given in those coordinates.
    // The clip is read back afterwards, so the base clip includes the target rectangle.
    pdf_canvas_.IntersectClipRgn(r);
    base_clip_ = pdf_canvas_.GetClip();
    state_ = {};
    state_.poly_fill_mode = 1;
    // Equal window and viewport extents make the ratio in MapX and MapY 1, so until a record
    // changes them only scale_factor_ applies.
    state_.window_ext = {SaturateToInt32(frame.Width()), SaturateToInt32(frame.Height())};
    state_.view_port_ext = state_.window_ext;
    WalkMetafileRecords(metafile, [this, wmf](uint32_t type, std::span<const uint8_t> data) {
      if (wmf) {
        PlayWmfRecord(type, data);
      } else {
        PlayRecord(type, data);
      }
      // Returning true asks the walk to go on with the next record.
      return true;
    });
    // A run at the end of the file has no later record to push it out. It has to be drawn before
    // the saved levels are closed, while state_ and the canvas still belong to it.
    FlushText();
  } catch (...) {
    // Each entry of saved_states_ stands for one SaveState on the canvas, so popping them together
    // returns to the caller's level before the exception goes on.
    while (!saved_states_.empty()) {
      saved_states_.pop_back();
      pdf_canvas_.RestoreState();
    }
    pdf_canvas_.RestoreState();
    throw;
  }
  // Levels a metafile saved and never restored are closed here, so the caller's state is whole.
  while (!saved_states_.empty()) {
    saved_states_.pop_back();
    pdf_canvas_.RestoreState();
  }
  pdf_canvas_.RestoreState();
}

void MetaFileExportProvider::SelectObject(uint32_t index) {
  // The top bit marks a stock object; the remaining bits are its number and not an index into the
  // table.
  if ((index & 0x80000000u) != 0) {
    SelectStockObject(index & 0x7FFFFFFFu);
    return;
  }
  if (index >= handle_table_.size()) return;
  const MetaFileGdiObjectItem* item = gdi_object_list_.FindObject(handle_table_[index]);
  // An empty slot or a deleted object leaves the current selection unchanged.
  if (item == nullptr) return;
  switch (item->kind) {
    case MetaFileGdiObjectItem::Kind::Brush:
      state_.brush = item->brush;
      break;
    case MetaFileGdiObjectItem::Kind::Pen:
      state_.pen = item->pen;
      break;
    case MetaFileGdiObjectItem::Kind::Font: {
      painting::CanvasFont f = item->font;
      // Heights may be negative in the file, where the sign only tells cell height from character
      // height. A height of -20 at a scale of 1.5 gives 30, and the lower limit of 1 keeps tiny
      // text from vanishing.
      f.em_height = std::max(1, std::abs(MapY(item->font_height)));
      // The unmapped height is kept for PlayText, which works out text bounds in the file's units.
      font_height_ = item->font_height;
      // Fonts go straight to the canvas and not into state_, which is why PlayText reads the
      // current font back from the canvas.
      pdf_canvas_.SelectTextFont(f, painting::kCanvasColorDefault);
      break;
    }
  }
}

void MetaFileExportProvider::FlushText() {
  if (!prev_text_out_) return;
  // The run is taken out and the slot emptied before drawing, so an exception in the draw cannot
  // leave it pending for a second attempt.
  const MetaFileTextInfo run = std::move(*prev_text_out_);
  prev_text_out_.reset();
  // Text still pending while a path is open is dropped, not added to the path. PlayRecord flushes
  // before it acts on BeginPath, so text from before the path is still drawn.
  if (!InPath()) DrawTextRun(run);
}

void MetaFileExportProvider::DrawTextRun(const MetaFileTextInfo& run) {
  StateScope scope(*this);
  const Point origin = MapPoint(run.text_origin);
  // These bounds are mapped here and not when the text was read; records that change the mapping
  // flush the text first, so the run still meets the mapping it was read under.
  const Rect clip = Normalized(MapRect(run.text_bounds));
  // A run without advances (WMF text) keeps its font's own width.
  const float width = !run.widths_known ? 1e9f
                      : run.NoClip() && run.font.orientation == 0
                          ? static_cast<float>(clip.Width() + 1)
                          : static_cast<float>(MapX(run.text_width));
  // The font selected now may not be the run's, since font selections do not flush pending text.
  // The run brings its own, and the later one is put back after the draw.
  const painting::CanvasFont previous = pdf_canvas_.TextFont();
  pdf_canvas_.SelectTextFont(run.font, painting::kCanvasColorDefault);
  pdf_canvas_.DrawTextLine(run.text, {float(origin.x), float(origin.y)}, clip, width,
                           state_.text_color, 0, 0, run.NoClip());
  pdf_canvas_.SelectTextFont(previous, painting::kCanvasColorDefault);
}

void MetaFileExportProvider::PlayText(ByteReader& data, bool unicode) {
  // EMR_EXTTEXTOUT: bounds, graphics mode, scales, then the text record at 28; offsets count from
  // the record's start, 8 bytes before `data`.
  if (!data.Contains(0, 68) || InPath()) return;
  // In `data` the reference point is at 28, the character count at 36, the string's offset at 40,
  // the options at 44 and the offset of the advances at 64.
  MetaFileTextInfo info;
  info.text_origin = {data.I32At(28), data.I32At(32)};
  const uint32_t n_chars = data.U32At(36);
  const uint32_t off_string = data.U32At(40);
  info.options = data.U32At(44);
  const uint32_t off_dx = data.U32At(64);
  // Offsets include the 8-byte record header that `data` lacks; a smaller one would wrap around in
  // the subtraction below. A string at record offset 76 is read at 68.
  if (n_chars == 0 || off_string < 8) return;
  const size_t char_size = unicode ? 2 : 1;
  if (!data.Contains(off_string - 8, size_t{n_chars} * char_size)) return;
  const size_t text_at = off_string - 8;
  const std::span<const uint8_t> bytes = data.BytesAt(text_at, size_t{n_chars} * char_size);
  const painting::CanvasFont& font = pdf_canvas_.TextFont();
  if ((info.options & 16) != 0) {
    // Glyph indices are 16 bits wide in either record; those past the record read as 0.
    std::vector<uint16_t> glyphs;
    for (uint32_t i = 0; i < n_chars; ++i) glyphs.push_back(data.U16At(text_at + size_t{i} * 2));
    // Without a lookup the text stays empty, as glyph numbers alone do not say which characters
    // they show.
    if (glyph_lookup_) info.text = glyph_lookup_(font, glyphs);
  } else if (unicode) {
    ByteReader text(bytes);
    for (uint32_t i = 0; i < n_chars; ++i) info.text += static_cast<char16_t>(text.U16());
  } else {
    // The default character set (and any the system cannot decode) reads as the ANSI code page.
    int32_t code_page = CharsetToCodePage(font.charset);
    if (code_page <= 0 || !IsCodePageSupported(code_page)) code_page = SystemAnsiCodePage();
    DecodedText decoded = DecodeCodePage(code_page, bytes);
    // A second fallback: if the chosen page cannot be decoded after all, the bytes are read as
    // code page 1252.
    if (!decoded.supported) decoded = DecodeCodePage(1252, bytes);
    info.text = std::move(decoded.text);
  }
  // Advances are optional. If they are missing or do not fit in the record, the text is still
  // drawn, with its font's own widths.
  info.widths_known = off_dx >= 8 && data.Contains(off_dx - 8, size_t{n_chars} * 4);
  if (info.widths_known) {
    // Summed in 64 bits, because many large advances could overflow an int32 before the limit is
    // applied.
    int64_t sum = 0;
    for (uint32_t i = 0; i < n_chars; ++i) sum += data.I32At(off_dx - 8 + size_t{i} * 4);
    info.text_width = static_cast<int32_t>(std::clamp<int64_t>(sum, -(1 << 30), 1 << 30));
  }
  info.text_bounds = ReadRect(data, 0);
  info.font = font;
  info.font_height = font_height_;
  const int32_t s = std::abs(font_height_);
  // Negative far edges mark bounds the file left empty. They are rebuilt from the origin, the
  // advances and the font height: origin (100, 50), width 80 and height -12 give {100, 50, 180,
  // 62}.
  if (info.text_bounds.right < 0 && info.text_bounds.bottom < 0) {
    info.text_bounds = {info.text_origin.x, info.text_origin.y,
                        info.text_origin.x + info.text_width, info.text_origin.y + s};
  } else if (font.orientation == 0) {
    // The horizontal bits of the text alignment: 2 is right and 6 is centre. With the reference
    // point at 200 and a width of 60, right-aligned text starts at 140 and centred text at 170.
    const int32_t h = state_.text_align & 6;
    Point o = info.text_origin;
    if (h == 2) o.x -= info.text_width;
    if (h == 6) o.x -= info.text_width / 2;
    if ((state_.text_align & 8) != 0 || h == 6) o.y = info.text_bounds.top;
    const int64_t w = info.text_bounds.Width();
    const int64_t hgt = info.text_bounds.Height();
    // The bounds keep their size but start at the corrected origin, so the clip and the start of
    // the text agree, and Concatenate compares left-aligned positions. The extra font height
    // leaves room below.
    info.text_bounds = {o.x, o.y, static_cast<int32_t>(o.x + w),
                        static_cast<int32_t>(o.y + hgt + s)};
    info.text_origin = o;
  }
  // The new run either joins the pending one or replaces it. In the second case the old one has to
  // be drawn first, or the assignment below would lose it.
  if (prev_text_out_ && prev_text_out_->Concatenate(info)) return;
  FlushText();
  prev_text_out_ = std::move(info);
}

void MetaFileExportProvider::PlayPolyRecord(uint32_t type, ByteReader& data) {
  const bool small = type >= record::PolyBezier16;
  // Brings both families down to one set of cases: Polyline16 is 87, and 87 - 83 = 4 is Polyline.
  // `small` remembers that the points are 16 bits wide.
  const uint32_t base = small ? type - (record::PolyBezier16 - record::PolyBezier) : type;
  // The record begins with 16 bytes of bounds, then the point count, then the points.
  const std::vector<Point> points = MapPoints(data, 20, data.U32At(16), small);
  if (points.empty()) return;
  const CanvasColor pen = state_.pen.color;
  switch (base) {
    case record::PolyBezier:
      if (InPath() && BrushFillColor() == kCanvasColorNone) {
        // Neighbouring segments share an end point, hence steps of 3 with 4 points read: 7 points
        // make two segments, from points 0 and 3. Leftover points that do not complete a segment
        // are ignored.
        for (size_t i = 0; i + 3 < points.size(); i += 3) {
          path_->MoveTo(points[i]);
          path_->BezierTo(points[i], points[i + 1], points[i + 2], points[i + 3]);
        }
      } else if (!InPath()) {
        StateScope scope(*this);
        pdf_canvas_.PolyBezier(points, pen, MappedPenWidth(), BrushFillColor());
      }
      break;
    case record::Polygon:
      if (InPath()) {
        path_->AddPolygon(points);
      } else {
        StateScope scope(*this);
        pdf_canvas_.Polygon(points, pen, BrushFillColor(), MappedPenWidth(), state_.poly_fill_mode);
      }
      break;
    case record::Polyline:
      if (InPath()) {
        path_->AddPolyline(points);
      } else {
        StateScope scope(*this);
        pdf_canvas_.Polyline(points, pen, MappedPenWidth());
      }
      break;
    case record::PolyBezierTo:
      if (InPath()) {
        for (size_t i = 0; i + 2 < points.size(); i += 3) {
          path_->BezierTo(move_to_point_, points[i], points[i + 1], points[i + 2]);
          move_to_point_ = points[i + 2];
        }
      }
      break;
    case record::PolylineTo: {
      // The line starts at the current position, which the record does not repeat among its
      // points.
      std::vector<Point> line{move_to_point_};
      line.insert(line.end(), points.begin(), points.end());
      if (InPath()) {
        for (size_t i = 1; i < line.size(); ++i) path_->LineTo(line[i - 1], line[i]);
      } else {
        StateScope scope(*this);
        pdf_canvas_.Polyline(line, pen, MappedPenWidth());
      }
      // Moves the current position in both cases, inside a path or not, so that a following LineTo
      // or PolylineTo continues from the end of this line.
      move_to_point_ = points.back();
      break;
    }
    default:
      break;
  }
}

void MetaFileExportProvider::PlayPolyPolyRecord(uint32_t type, ByteReader& data) {
  const bool small = type >= record::PolyBezier16;
  const bool polygon = type == record::PolyPolygon || type == record::PolyPolygon16;
  const uint32_t polys = data.U32At(16);
  const uint32_t total = data.U32At(20);
  if (polys == 0 || polys > kMaxPoints || !data.Contains(24, size_t{polys} * 4)) return;
  // The counts of the figures stand at 24 and the points follow them, so two figures put the first
  // point at 32.
  const size_t points_at = 24 + size_t{polys} * 4;
  const std::vector<Point> all = MapPoints(data, points_at, total, small);
  std::vector<std::vector<Point>> figures;
  size_t at = 0;
  for (uint32_t i = 0; i < polys; ++i) {
    const uint32_t count = data.U32At(24 + size_t{i} * 4);
    // `at` never exceeds all.size(), so the subtraction cannot wrap. Counts beyond the points that
    // were read drop the whole record before anything is drawn, also when MapPoints returned
    // nothing.
    if (count > all.size() - at) return;
    figures.emplace_back(all.begin() + static_cast<long>(at),
                         all.begin() + static_cast<long>(at + count));
    at += count;
  }
  if (InPath()) {
    for (const auto& f : figures) {
      // A polygon of one point has no area or edge and is left out; this also keeps empty lists
      // away from AddPolygon.
      if (polygon && f.size() > 1) path_->AddPolygon(f);
      if (!polygon) path_->AddPolyline(f);
    }
    return;
  }
  StateScope scope(*this);
  if (!polygon) {
    for (const auto& f : figures) pdf_canvas_.Polyline(f, state_.pen.color, MappedPenWidth());
    return;
  }
  // The polygons go to the canvas as one path and not one by one, so they are treated as a single
  // shape instead of being painted over each other.
  Path shape;
  for (const auto& f : figures) {
    if (f.size() > 1) shape.AddPolygon(f);
  }
  if (shape.points.empty()) return;
  pdf_canvas_.DrawPath(shape.points, shape.Bounds(), state_.pen.color, MappedPenWidth(),
                       BrushFillColor());
}

// Both offsets count from the start of the record, including the 8 bytes that `record` lacks.
// `source` is in bitmap pixels and `dest` in the file's logical units.
void MetaFileExportProvider::PlaceBitmap(ByteReader& record, uint32_t off_bmi, uint32_t cb_bmi,
                                         uint32_t off_bits, uint32_t cb_bits, MetafileRect source,
                                         MetafileRect dest, bool alpha) {
  if (off_bmi < 8 || off_bits < 8 || !record.Contains(off_bmi - 8, cb_bmi) ||
      !record.Contains(off_bits - 8, cb_bits)) {
    return;
  }
  const std::span<const uint8_t> bmi = record.BytesAt(off_bmi - 8, cb_bmi);
  const std::span<const uint8_t> bits = record.BytesAt(off_bits - 8, cb_bits);
  std::optional<Bitmap> dib = DecodeDib(bmi, bits);
  // The product is taken in 64 bits, and the limit is applied before the conversion makes another
  // full-size copy.
  if (!dib || int64_t{dib->width} * dib->height > kMaxBitmapPixels) return;
  Bitmap full = ConvertBitmap(*dib, PixelFormat::Rgba32);
  // Has to come before the crop, as the alpha bytes are found by their position in the uncropped
  // DIB.
  if (alpha) CopyDibAlpha(bmi, bits, full);
  Bitmap b = Crop(full, source);
  if (b.width <= 0 || b.height <= 0) return;
  // Only ALPHABLEND uses the alpha of its pixels; a picture whose alpha is all 0 has none at all
  // (32-bit pixels without an alpha channel), and other blits copy pixels opaque.
  bool opaque = !alpha;
  if (alpha) {
    // Assumes no alpha until one pixel has a nonzero value; the outer loop then ends as well.
    opaque = true;
    for (int32_t y = 0; y < b.height && opaque; ++y) {
      const auto row = b.Row(y);
      for (int32_t x = 0; x < b.width; ++x) {
        if (row[static_cast<size_t>(x) * 4 + 3] != 0) {
          opaque = false;
          break;
        }
      }
    }
  }
  if (opaque) {
    for (int32_t y = 0; y < b.height; ++y) {
      auto row = b.Row(y);
      // The alpha must be overwritten, or a picture whose fourth bytes are all 0 would count as
      // fully transparent wherever alpha is respected.
      for (int32_t x = 0; x < b.width; ++x) row[static_cast<size_t>(x) * 4 + 3] = 255;
    }
  }
  const Rect target =
      Normalized(MapRect({dest.left, dest.top, static_cast<int32_t>(dest.left + dest.Width()),
                          static_cast<int32_t>(dest.top + dest.Height())}));
  StateScope scope(*this);
  // Pixels held only in memory are drawn opaque; a picture with real alpha goes as a PNG, which
  // keeps it.
  pdf_canvas_.StretchDrawGraphic(
      opaque ? Picture::FromBitmap(std::move(b)) : Picture::Decode(EncodePng(b)), target);
}

void MetaFileExportProvider::PlayBitmapRecord(uint32_t type, ByteReader& record) {
  if (InPath()) return;
  // Turns a corner and an extent into edges, limited to int32: x = 2147483000 with an extent of
  // 1000 stops at 2147483647. A negative extent gives reversed edges.
  auto rect = [](int32_t x, int32_t y, int32_t cx, int32_t cy) {
    return MetafileRect{
        x, y, static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + cx, INT32_MIN, INT32_MAX)),
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + cy, INT32_MIN, INT32_MAX))};
  };
  if (type == record::StretchDiBits) {
    // This record has its own layout, with the destination's corner at 16 and its extent at 64, so
    // it is dealt with apart from the others. Without pixels it draws nothing.
    if (!record.Contains(0, 72) || record.U32At(52) == 0 || !RopPasses(record.U32At(60))) return;
    PlaceBitmap(record, record.U32At(40), record.U32At(44), record.U32At(48), record.U32At(52),
                rect(record.I32At(24), record.I32At(28), record.I32At(32), record.I32At(36)),
                rect(record.I32At(16), record.I32At(20), record.I32At(64), record.I32At(68)),
                false);
    return;
  }
  if (!record.Contains(0, 92)) return;
  const MetafileRect dest =
      rect(record.I32At(16), record.I32At(20), record.I32At(24), record.I32At(28));
  const uint32_t rop = record.U32At(32);
  const uint32_t cb_bits = record.U32At(88);
  // BITBLT and MASKBLT have no source extent, because they copy at the same size, so the
  // destination's extent is used. The records that can stretch replace it below with their own, at
  // 92 and 96.
  MetafileRect source =
      rect(record.I32At(36), record.I32At(40), record.I32At(24), record.I32At(28));
  if ((type == record::StretchBlt || type == record::AlphaBlend) && record.Contains(0, 100)) {
    source = rect(record.I32At(36), record.I32At(40), record.I32At(92), record.I32At(96));
  }
  // Comes before the raster operation test, because this record keeps its blend settings in that
  // field.
  if (type == record::AlphaBlend) {
    if (cb_bits == 0) return;
    // The picture keeps its own alpha: blending it onto the record's background colour (black in
    // most files) would paint a box the picture does not have.
    PlaceBitmap(record, record.U32At(76), record.U32At(80), record.U32At(84), cb_bits, source, dest,
                true);
    return;
  }
  if (!RopPasses(rop)) return;
  // A BITBLT without a picture is a plain fill of the destination with the brush colour, or with
  // the text colour when the brush is Clear. The other kinds draw nothing without pixels.
  if (cb_bits == 0) {
    if (type != record::BitBlt) return;
    StateScope scope(*this);
    const CanvasColor fill =
        state_.brush.style == CanvasBrushStyle::Clear ? state_.text_color : BrushFillColor();
    pdf_canvas_.FillRect(Normalized(MapRect(dest)), fill);
    return;
  }
  // The mask of MASKBLT is not applied: its source is placed like a BITBLT's.
  PlaceBitmap(record, record.U32At(76), record.U32At(80), record.U32At(84), cb_bits, source, dest,
              false);
}

void MetaFileExportProvider::PlayRecord(uint32_t type, std::span<const uint8_t> data) {
  // Each field past the record's end reads as 0; records whose size matters check it first.
  ByteReader d(data);
  // Selecting, creating or deleting objects between two runs does not keep them from merging, as a
  // run carries its own font. Other records flush first: the text must be drawn beneath later
  // shapes, and DrawTextRun takes its colour, mapping and transform from state_ at the time of the
  // draw.
  if (type != record::SelectObject && type != record::DeleteObject &&
      type != record::ExtCreateFontIndirectW && type != record::ExtTextOutA &&
      type != record::ExtTextOutW) {
    FlushText();
  }
  const CanvasColor pen = state_.pen.color;
  // The file chooses the index under which it will select an object. The limit is tested before
  // the table grows, so a huge index cannot cause a huge allocation; slots skipped over are filled
  // with 0.
  auto slot = [&](uint32_t index, uint32_t handle) {
    if (index >= MetaFileExportProvider::kMaxObjects) return;
    if (gdi_object_list_.Count() >= kMaxObjects) return;
    if (index >= handle_table_.size()) handle_table_.resize(index + 1, 0);
    handle_table_[index] = handle;
  };
  switch (type) {
    case record::PolyBezier:
    case record::Polygon:
    case record::Polyline:
    case record::PolyBezierTo:
    case record::PolylineTo:
    case record::PolyBezier16:
    case record::Polygon16:
    case record::Polyline16:
    case record::PolyBezierTo16:
    case record::PolylineTo16:
      PlayPolyRecord(type, d);
      break;
    case record::PolyPolyline:
    case record::PolyPolygon:
    case record::PolyPolyline16:
    case record::PolyPolygon16:
      PlayPolyPolyRecord(type, d);
      break;
    case record::SetWindowExtEx:
      state_.window_ext = {d.I32At(0), d.I32At(4)};
      break;
    case record::SetWindowOrgEx:
      // Mapped at once, with the extents in force now, so ApplyDrawingSpace can use it unmapped.
      // An extent record that comes later does not move it.
      state_.window_org = MapPoint({d.I32At(0), d.I32At(4)});
      break;
    case record::SetViewportExtEx:
      state_.view_port_ext = {d.I32At(0), d.I32At(4)};
      break;
    case record::SetViewportOrgEx:
      state_.view_port_org = MapPoint({d.I32At(0), d.I32At(4)});
      break;
    case record::SetPixelV: {
      // A pixel is a square one logical unit wide, so it grows with the scale: at a scale of 4,
      // (2, 3) fills {8, 12, 12, 16}.
      const Rect r = MapRect({d.I32At(0), d.I32At(4), d.I32At(0) + 1, d.I32At(4) + 1});
      if (InPath()) {
        path_->AddRect(r);
      } else {
        StateScope scope(*this);
        pdf_canvas_.FillRect(r, ColorRef(d.U32At(8)));
      }
      break;
    }
    case record::SetMapMode:
      state_.map_mode = d.I32At(0);
      break;
    case record::SetBkMode:
      state_.background_mode = d.I32At(0);
      break;
    case record::SetPolyFillMode:
      state_.poly_fill_mode = d.I32At(0);
      break;
    case record::SetTextAlign:
      state_.text_align = d.I32At(0);
      break;
    case record::SetTextColor:
      state_.text_color = ColorRef(d.U32At(0));
      break;
    case record::SetBkColor:
      state_.background_color = ColorRef(d.U32At(0));
      break;
    case record::MoveToEx:
      move_to_point_ = MapPoint({d.I32At(0), d.I32At(4)});
      if (InPath()) path_->MoveTo(move_to_point_);
      break;
    case record::ExcludeClipRect:
      if (!InPath()) ClipInDrawingSpace(Normalized(MapRect(ReadRect(d, 0))), true);
      break;
    case record::IntersectClipRect:
      if (!InPath()) ClipInDrawingSpace(Normalized(MapRect(ReadRect(d, 0))), false);
      break;
    case record::SaveDc:
      if (saved_states_.size() >= kMaxSavedStates) break;
      // The canvas's levels and saved_states_ must grow and shrink together, because RestoreDc and
      // Render pop one of each.
      pdf_canvas_.SaveState();
      saved_states_.push_back(state_);
      break;
    case record::RestoreDc:
      // Nothing saved: nothing to restore.
      if (saved_states_.empty()) break;
      pdf_canvas_.RestoreState();
      state_ = saved_states_.back();
      saved_states_.pop_back();
      break;
    case record::SetWorldTransform:
      // A truncated transform is ignored as a whole; its missing numbers would read as 0 and
      // flatten everything drawn later.
      if (d.Contains(0, 24)) state_.transform = ReadXForm(d, 0);
      break;
    case record::ModifyWorldTransform: {
      if (!d.Contains(0, 28)) break;
      const painting::Matrix x = ReadXForm(d, 0);
      switch (d.I32At(24)) {
        case 1:
          state_.transform = {};
          break;
        // Mode 2 applies the record's transform before the current one and mode 3 after it. With a
        // current scale of 2 and a record that moves by 5, x = 3 goes to 16 in mode 2 and to 11 in
        // mode 3.
        case 2:
          state_.transform = Then(x, state_.transform);
          break;
        case 3:
          state_.transform = Then(state_.transform, x);
          break;
        default:
          state_.transform = x;
          break;
      }
      break;
    }
    case record::SelectObject:
      SelectObject(d.U32At(0));
      break;
    case record::CreatePen:
      if (d.Contains(0, 20)) {
        // The low four bits hold the line style and 5 is the null pen; higher bits carry flags for
        // caps, joins and pen type, so 0x00010005 is a null pen too.
        slot(d.U32At(0), gdi_object_list_.CreatePen(ColorRef(d.U32At(16)), d.I32At(8),
                                                    (d.U32At(4) & 0xF) == 5));
      }
      break;
    case record::ExtCreatePen:
      if (d.Contains(0, 36)) {
        slot(d.U32At(0), gdi_object_list_.CreatePen(ColorRef(d.U32At(32)), d.I32At(24),
                                                    (d.U32At(20) & 0xF) == 5));
      }
      break;
    case record::CreateBrushIndirect:
      if (d.Contains(0, 16)) {
        slot(d.U32At(0),
             gdi_object_list_.CreateBrush(d.U32At(4), ColorRef(d.U32At(8)), d.U32At(12)));
      }
      break;
    case record::DeleteObject: {
      const uint32_t index = d.U32At(0);
      // The slot keeps its old number, which no longer finds an object, so a later selection of
      // that index does nothing until the slot is filled again.
      if (index < handle_table_.size()) gdi_object_list_.Remove(handle_table_[index]);
      break;
    }
    case record::ExtCreateFontIndirectW: {
      // The table index takes 4 bytes and the LOGFONTW 92, which puts the height at 4, the weight
      // at 20 and the face name at 32.
      if (!d.Contains(0, 4 + 92)) break;
      painting::CanvasFont f;
      const int32_t height = d.I32At(4);
      const int32_t escapement = d.I32At(12);
      const int32_t orientation = d.I32At(16);
      // Files often give only the escapement, so it stands in when the orientation is 0.
      f.orientation = orientation != 0 ? orientation : escapement;
      f.bold = d.I32At(20) >= 600;
      f.italic = d.U8At(24) != 0;
      f.underline = d.U8At(25) != 0;
      f.strike_out = d.U8At(26) != 0;
      f.charset = d.U8At(27);
      // The face name has room for 32 characters and need not end in a zero when it fills them
      // all.
      for (size_t i = 0; i < 32; ++i) {
        const auto c = static_cast<char16_t>(d.U16At(32 + i * 2));
        if (c == 0) break;
        f.family += c;
      }
      if (f.family.empty()) f.family = u"Arial";
      slot(d.U32At(0), gdi_object_list_.CreateFont(f, height));
      break;
    }
    case record::Ellipse: {
      const Rect r = Normalized(MapRect(ReadRect(d, 0)));
      if (InPath()) {
        path_->AddEllipse(r);
        break;
      }
      StateScope scope(*this);
      // The fill comes before the outline, so the pen stays visible on top of it. The brush goes
      // along with the colour so that its hatch style is known.
      if (HasBrush()) pdf_canvas_.FillEllipse(r, BrushFillColor(), &state_.brush);
      if (pen != kCanvasColorNone) pdf_canvas_.DrawEllipseFrame(r, pen, MappedPenWidth());
      break;
    }
    case record::Rectangle: {
      const Rect r = Normalized(MapRect(ReadRect(d, 0)));
      if (InPath()) {
        path_->AddRect(r);
        break;
      }
      StateScope scope(*this);
      if (HasBrush()) pdf_canvas_.FillRectEx(r, BrushFillColor(), &state_.brush);
      // A pen of width 0 is a cosmetic pen one device unit wide: it frames the box too.
      if (pen != kCanvasColorNone && BrushFillColor() != pen) {
        pdf_canvas_.DrawFrame(r, pen, pen, std::max(1, MappedPenWidth()),
                              painting::kCanvasFrameAll);
      }
      break;
    }
    case record::RoundRect: {
      const Rect r = Normalized(MapRect(ReadRect(d, 0)));
      // The file gives the full width and height of the corner ellipse, while the canvas calls
      // take half of each.
      const int32_t w = MapX(d.I32At(16) / 2), h = MapY(d.I32At(20) / 2);
      if (InPath()) {
        path_->AddRect(r);
        break;
      }
      StateScope scope(*this);
      if (HasBrush()) pdf_canvas_.FillRoundRect(r, w, h, BrushFillColor(), &state_.brush);
      if (pen != kCanvasColorNone) pdf_canvas_.DrawRoundFrame(r, w, h, pen, MappedPenWidth());
      break;
    }
    case record::Pie:
      if (!InPath()) {
        StateScope scope(*this);
        pdf_canvas_.Pie(Normalized(MapRect(ReadRect(d, 0))), MapPoint({d.I32At(16), d.I32At(20)}),
                        MapPoint({d.I32At(24), d.I32At(28)}), BrushFillColor());
      }
      break;
    case record::LineTo: {
      const Point p = MapPoint({d.I32At(0), d.I32At(4)});
      if (InPath()) {
        // The current position goes along so that a line after CloseFigure starts a new figure
        // there.
        path_->LineTo(move_to_point_, p);
      } else {
        StateScope scope(*this);
        const Point line[] = {move_to_point_, p};
        pdf_canvas_.Polyline(line, pen, MappedPenWidth());
      }
      move_to_point_ = p;
      break;
    }
    case record::BeginPath:
      // Only the outermost BeginPath starts a new path; a nested one just raises the level and
      // keeps the points already recorded.
      if (path_level_++ == 0) path_ = std::make_unique<Path>();
      break;
    case record::EndPath:
      // path_ stays alive after this, since the FillPath, StrokePath or SelectClipPath that uses
      // it comes after EndPath.
      if (path_level_ > 0) --path_level_;
      break;
    case record::CloseFigure:
      if (path_ != nullptr) path_->Close();
      break;
    case record::FillPath:
    case record::StrokePath:
      if (path_ != nullptr && !path_->points.empty()) {
        StateScope scope(*this);
        const Rect bounds = path_->Bounds();
        if (type == record::FillPath) {
          pdf_canvas_.DrawPath(path_->points, bounds, kCanvasColorNone, 0, BrushFillColor());
        } else {
          pdf_canvas_.DrawPath(path_->points, bounds, pen, MappedPenWidth(), kCanvasColorNone);
        }
      }
      // The path is used up even if it was empty; another fill or stroke needs a new BeginPath.
      // Resetting the level also ends a recording that was never closed.
      path_.reset();
      path_level_ = 0;
      break;
    case record::SelectClipPath:
      if (path_ != nullptr) {
        // The clip is the bounding box of the path, not its outline.
        const std::vector<Rect> area{path_->Bounds()};
        SetClipToBase(&area);
      }
      path_.reset();
      path_level_ = 0;
      break;
    case record::AbortPath:
      if (path_ != nullptr) path_->points.clear();
      if (path_level_ > 0) --path_level_;
      break;
    case record::FillRgn:
    case record::PaintRgn: {
      if (InPath()) break;
      const bool fill = type == record::FillRgn;
      const uint32_t size = d.U32At(16);
      // FillRgn has a brush index at 20, which moves its region data to 24; in PaintRgn the region
      // follows the size directly.
      const auto region = RegionFromData(d, fill ? 24 : 20, size);
      if (!region) break;
      CanvasColor color = BrushFillColor();
      const painting::CanvasBrush* brush = &state_.brush;
      if (fill) {
        const uint32_t index = d.U32At(20);
        // FillRgn names its own brush, and an index without an object draws nothing. PaintRgn uses
        // the brush that is selected.
        const MetaFileGdiObjectItem* item = index < handle_table_.size()
                                                ? gdi_object_list_.FindObject(handle_table_[index])
                                                : nullptr;
        if (item == nullptr) break;
        color = item->color;
        brush = nullptr;
      } else if (!HasBrush()) {
        break;
      }
      StateScope scope(*this);
      // The clip is saved apart from the StateScope, because it outlives the drawing state and
      // would otherwise still hold for later records.
      pdf_canvas_.SaveClipRgn();
      pdf_canvas_.IntersectClipRects(*region);
      for (const Rect& r : *region) pdf_canvas_.FillRectEx(r, color, brush);
      pdf_canvas_.RestoreClipRgn();
      break;
    }
    case record::ExtSelectClipRgn: {
      if (InPath()) break;
      const uint32_t size = d.U32At(0);
      // A record without a region removes the clip the file had set and goes back to the target's
      // clip.
      if (size == 0) {
        SetClipToBase(nullptr);
        break;
      }
      const auto region = RegionFromData(d, 8, size);
      // An invalid region leaves the present clip as it was.
      if (region) SetClipToBase(&*region);
      break;
    }
    case record::BitBlt:
    case record::StretchBlt:
    case record::MaskBlt:
    case record::StretchDiBits:
    case record::AlphaBlend:
      PlayBitmapRecord(type, d);
      break;
    case record::ExtTextOutA:
    case record::ExtTextOutW:
      PlayText(d, type == record::ExtTextOutW);
      break;
    default:
      break;
  }
}

MetafileRect MetafilePictureFrame(std::span<const uint8_t> bytes, const MetafileHeader& h) {
  if (h.kind == MetafileKind::Emf) return MetafilePictureFrame(h);
  if (h.placeable) {
    const MetafileRect& b = h.placeable->bounding_box;
    // A side of at least 1 keeps ExportMetaFile from dividing by zero when it derives the scale.
    return {b.left, b.top, b.left + static_cast<int32_t>(std::max<int64_t>(1, b.Width())),
            b.top + static_cast<int32_t>(std::max<int64_t>(1, b.Height()))};
  }
  // Without a placeable header the window records say where the picture lies.
  MetafileRect frame{0, 0, 1, 1};
  WalkMetafileRecords(bytes, [&](uint32_t function, std::span<const uint8_t> data) {
    ByteReader d(data);
    if (function == kWmfSetWindowOrg && d.Size() >= 4) {
      const int32_t w = frame.right - frame.left, hh = frame.bottom - frame.top;
      // WMF parameters are stored in reverse order, so y is at 0 and x at 2. The size found so far
      // is kept while the corner moves.
      frame = {d.I16At(2), d.I16At(0), 0, 0};
      frame.right = frame.left + w;
      frame.bottom = frame.top + hh;
    } else if (function == kWmfSetWindowExt && d.Size() >= 4) {
      // Negative extents only flip an axis, so their size is what counts. An origin of (100, 50)
      // and an extent of 2000 by 1000 give {100, 50, 2100, 1050}.
      frame.right = frame.left + std::max<int32_t>(1, std::abs(d.I16At(2)));
      frame.bottom = frame.top + std::max<int32_t>(1, std::abs(d.I16At(0)));
      // The first extent settles the frame and ends the walk; window records after it are not
      // looked at.
      return false;
    }
    return true;
  });
  return frame;
}

MetafileRect MetafilePictureFrame(const MetafileHeader& h) {
  auto clamp = [](double v) {
    return static_cast<int32_t>(std::clamp<double>(std::round(v), -(1 << 30), 1 << 30));
  };
  if (h.device_width_millimeters > 0 && h.device_height_millimeters > 0 &&
      h.device_width_pixels > 0 && h.device_height_pixels > 0 && h.frame.Width() > 0 &&
      h.frame.Height() > 0) {
    // The frame is in hundredths of a millimetre. A device 1920 pixels and 508 mm wide has 1920 /
    // 50800 pixels per unit, so a frame 5080 wide becomes 192 pixels.
    const double sx = double(h.device_width_pixels) / (h.device_width_millimeters * 100.0);
    const double sy = double(h.device_height_pixels) / (h.device_height_millimeters * 100.0);
    const int32_t left = clamp(h.frame.left * sx), top = clamp(h.frame.top * sy);
    return {left, top, SaturateToInt32(int64_t{left} + std::max(1, clamp(h.frame.Width() * sx))),
            SaturateToInt32(int64_t{top} + std::max(1, clamp(h.frame.Height() * sy)))};
  }
  // Without usable device sizes or frame, the bounds are used. Their edges are inclusive, hence
  // the extra 1: 0 to 99 is 100 pixels wide.
  const int32_t w = clamp(std::max<double>(1, double(h.bounds.Width()) + 1));
  const int32_t hh = clamp(std::max<double>(1, double(h.bounds.Height()) + 1));
  return {h.bounds.left, h.bounds.top, SaturateToInt32(int64_t{h.bounds.left} + w),
          SaturateToInt32(int64_t{h.bounds.top} + hh)};
}

void ExportMetaFile(painting::RenderCanvas& canvas, std::span<const uint8_t> metafile,
                    const Rect& r, const GlyphCharacterLookup& glyph_lookup) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  const std::optional<MetafileHeader> header = ReadMetafileHeader(metafile);
  // The header is checked here as well as in Render, because the frame is worked out from it
  // before Render runs.
  if (!header || header->kind == MetafileKind::None) return;
  MetaFileExportProvider provider(canvas);
  provider.SetGlyphLookup(glyph_lookup);
  const MetafileRect frame = MetafilePictureFrame(metafile, *header);
  // One scale, taken from the widths, serves both axes, so the picture keeps its proportions: a
  // frame 600 wide in a target 300 wide gives 0.5. Whatever is then taller than the target is cut
  // off by the clip to `r`.
  provider.Render(metafile, r, static_cast<float>(double(r.Width()) / double(frame.Width())));
}

}  // namespace qw
