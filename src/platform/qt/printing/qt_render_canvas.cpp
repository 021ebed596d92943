/*
 * Draws canvas operations with a QPainter, keeping the canvas state in its own members rather than
 * in the painter. A drawing call first drops work that cannot show, then opens a Scope, which
 * saves the painter and has Prepare apply the mapping, the clip and the transforms; the painter is
 * restored when the Scope ends. Clip and origin calls change only the members, so they take effect
 * with the next Scope. Text goes through the selected font, and symbol fonts have their characters
 * mapped to what the chosen face can show.
 */
#include "platform/qt/printing/qt_render_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "base/exception.h"
#include "platform/fonts/symbol_font_characters.h"
#include "platform/images/picture.h"
#include "platform/metafile/metafile_player.h"

namespace qw::qt {

using painting::CanvasColor;
using painting::kCanvasColorDefault;
using painting::kCanvasColorNone;
using painting::Rect;

namespace {

constexpr double kFontPixels = 100;

// The red part is in the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255. Bits above the
// lowest 24 are ignored, so the special colours must be sorted out before the call.
QColor ToQColor(CanvasColor c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// Only the "none" colour counts as not painting; the default colour passes this test.
bool Paints(CanvasColor c) { return c != kCanvasColorNone; }

// The QRect is built from width and height, so right and bottom stay exclusive: left 10 and right
// 30 cover 20 units, 10 to 29.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Qt's pattern for each CanvasBrushStyle, in that enumeration's order.
constexpr std::array kQtStyles{Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                               Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                               Qt::CrossPattern, Qt::DiagCrossPattern};

// The table is indexed by the enumeration's value, so the two orders must stay in step. A value
// past its end is drawn solid.
Qt::BrushStyle ToQtStyle(painting::CanvasBrushStyle s) {
  const auto index = static_cast<size_t>(s);
  return index < kQtStyles.size() ? kQtStyles[index] : Qt::SolidPattern;
}

// A brush, when given, decides alone: its own colour and style are used and the color argument is
// ignored, even if the brush's colour is "none".
QBrush ToQBrush(CanvasColor color, const painting::CanvasBrush* brush) {
  if (brush == nullptr) return Paints(color) ? QBrush(ToQColor(color)) : QBrush(Qt::NoBrush);
  if (!Paints(brush->color)) return QBrush(Qt::NoBrush);
  return QBrush(ToQColor(brush->color), ToQtStyle(brush->style));
}

// The pixels are converted to four bytes each first, so that they match the QImage format whatever
// the picture held. Copying by rows keeps the two images' strides independent.
QImage ToQImage(const Picture& picture) {
  const Bitmap rgba = ConvertBitmap(picture.Pixels(), PixelFormat::Rgba32);
  QImage image(rgba.width, rgba.height, QImage::Format_RGBA8888);
  for (int32_t y = 0; y < rgba.height; ++y) {
    const auto row = rgba.Row(y);
    std::copy(row.begin(), row.begin() + static_cast<long>(rgba.width) * 4, image.scanLine(y));
  }
  return image;
}

// The characters the face Qt chose for a symbol font (Symbol, Wingdings) shows for the text: a
// face with the font's own codes keeps them; a stand-in face that maps ordinary characters shows
// what the codes stand for, as the layout measured the text and the PDF export writes it.
// Anything else is drawn as it stands.
QString DisplayText(const QFont& font, std::u16string_view family, std::u16string_view text) {
  QString shown = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  const SymbolFontEncoding encoding = SymbolFontEncodingOf(family);
  if (encoding == SymbolFontEncoding::None) return shown;
  // This is the face Qt matched to the requested family, which may be another font when that
  // family is not installed.
  const QRawFont face = QRawFont::fromFont(font);
  if (!face.isValid()) return shown;
  const auto has = [&face](char32_t c) { return face.supportsCharacter(static_cast<uint>(c)); };
  // The face must have every character of the text; a single missing one sends the whole text
  // through the mapping below.
  if (std::all_of(shown.cbegin(), shown.cend(), [&](QChar c) { return has(c.unicode()); })) {
    return shown;
  }
  const bool own_layout = KeepsSymbolLayout([&](char32_t c) { return has(c) ? 1 : 0; });
  for (QChar& c : shown) c = QChar(SymbolFontDisplayCharacter(encoding, c.unicode(), own_layout));
  return shown;
}

// From the top of a text's cell to its baseline, in the font's pixels: the face's Windows ascent,
// as the layout places a box's baseline below its cell top and as the PDF export draws it. Qt's
// own ascent is the typographic one, which for a face whose cell reaches far above its letters
// (DejaVu Math TeX Gyre) is less than half of it: its text printed a line and more too high.
double CellAscent(const QFont& font) {
  const double own = QFontMetricsF(font).ascent();
  const QRawFont face = QRawFont::fromFont(font);
  if (!face.isValid()) return own;
  const QByteArray os2 = face.fontTable("OS/2");
  const QByteArray head = face.fontTable("head");
  // The last values read are the two bytes at 76 of OS/2 and the two at 18 of head, so shorter
  // tables would be read past their end.
  if (os2.size() < 78 || head.size() < 20) return own;
  // Font tables store numbers high byte first: the bytes 0x08 0x00 are 2048. The casts to unsigned
  // keep bytes above 127 from turning negative.
  const auto word = [](const QByteArray& table, int at) {
    return (static_cast<uint8_t>(table[at]) << 8) | static_cast<uint8_t>(table[at + 1]);
  };
  const int units_per_em = word(head, 18);
  const int win_ascent = word(os2, 74);
  const int win_descent = word(os2, 76);
  // A face without a Windows cell (or an absurd one) keeps Qt's ascent, as the layout keeps the
  // face's own ascender then.
  if (units_per_em <= 0 || win_ascent + win_descent <= 0 || win_ascent > 8 * units_per_em)
    return own;
  // With a pixel size of 100, a Windows ascent of 1901 and 2048 units to the em, the baseline lies
  // about 92.8 pixels below the cell top.
  return font.pixelSize() * static_cast<double>(win_ascent) / units_per_em;
}

// The same, kept per face and style: every word of a page asks it.
double CachedCellAscent(const QFont& font) {
  // One cache for each thread, so no lock is needed. The pixel size belongs to the key because the
  // ascent grows with it.
  thread_local std::map<std::tuple<QString, bool, bool, int>, double> cache;
  const auto key = std::make_tuple(font.family(), font.bold(), font.italic(), font.pixelSize());
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  // Dropping everything at 256 entries bounds the memory; the entries are simply worked out again
  // when next asked for.
  if (cache.size() >= 256) cache.clear();
  return cache[key] = CellAscent(font);
}

}  // namespace

// The clip as a region of absolute canvas units; none means no clip.
struct QtRenderCanvas::ClipState {
  bool clipped = false;
  QRegion region;
};

// The clip as handed out by GetClip. It holds the same two values as ClipState, which is private
// to the canvas, and SetClip recognises it by its type.
class QtCanvasClip final : public painting::CanvasClip {
 public:
  bool clipped = false;
  QRegion region;
};

// Sets the painter up for one operation and puts it back afterwards.
class QtRenderCanvas::Scope {
 public:
  // The save must come before Prepare, so that the restore also takes back the transform, the clip
  // and whatever pen, brush or hints the operation sets afterwards.
  explicit Scope(QtRenderCanvas& c) : c_(c) {
    c_.painter_.save();
    c_.Prepare();
  }
  ~Scope() { c_.painter_.restore(); }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  QtRenderCanvas& c_;
};

QtRenderCanvas::QtRenderCanvas(QPainter& painter)
    : clip_(std::make_unique<ClipState>()), painter_(painter) {}

// Defined here, where ClipState is complete, because destroying the unique_ptr members needs the
// full type.
QtRenderCanvas::~QtRenderCanvas() = default;

// Maps the page to the viewport and drops any clip. With a page 800 wide, a scale of 1 to 2 and a
// viewport 1600 wide, k is 2, the page becomes 400 units wide and a unit covers 2 * 1600 / 800 = 4
// device units. The width alone sets the scale, for both axes; the viewport's height is not read.
// Sizes and scale parts of zero or less throw, which also keeps the divisions valid.
void QtRenderCanvas::SetCanvasExts(painting::Size page_size, int32_t scale_numerator,
                                   int32_t scale_denominator, Rect viewport) {
  if (scale_numerator <= 0 || scale_denominator <= 0 || page_size.cx <= 0 || page_size.cy <= 0) {
    throw Exception(u"The page has no size");
  }
  const double k = double(scale_denominator) / scale_numerator;
  page_size_ = {static_cast<int32_t>(std::lround(page_size.cx / k)),
                static_cast<int32_t>(std::lround(page_size.cy / k))};
  scale_ = k * viewport.Width() / page_size.cx;
  offset_x_ = viewport.left;
  offset_y_ = viewport.top;
  *clip_ = {};
}

void QtRenderCanvas::SetWorldTransform(const painting::Matrix& transform) {
  world_transform_ = transform;
}

// Loads the canvas state into the painter. It replaces the painter's transform instead of adding
// to it, so it must run inside a Scope, whose restore brings the old one back.
void QtRenderCanvas::Prepare() {
  QTransform device(scale_, 0, 0, scale_, offset_x_, offset_y_);
  painter_.setTransform(device);
  // Qt reads the region in the coordinates in force at this moment. The region is in page units
  // with the window origin already taken off, so only the device mapping may be set here; after
  // the full transform, the origin would be subtracted twice.
  if (clip_->clipped) painter_.setClipRegion(clip_->region);
  const QTransform origin = QTransform::fromTranslate(-window_org_.x, -window_org_.y);
  const painting::Matrix& w = world_transform_;
  const QTransform world(w.m11, w.m12, w.m21, w.m22, w.dx, w.dy);
  // Qt applies the leftmost matrix first: world, then origin, then device. Without a world
  // transform, x 150 with the window origin at 100, a scale of 0.5 and an offset of 20 lands at
  // (150 - 100) * 0.5 + 20 = 45.
  painter_.setTransform(world * origin * device);
  painter_.setRenderHint(QPainter::Antialiasing, true);
}

// Takes the window origin off, giving the page units in which the clip is kept. The world
// transform plays no part here.
Rect QtRenderCanvas::Absolute(const Rect& r) const {
  return {r.left - window_org_.x, r.top - window_org_.y, r.right - window_org_.x,
          r.bottom - window_org_.y};
}

// The clip goes onto the same stack that SaveClipRgn uses, so the two kinds of save must be undone
// in reverse order; a clip save left open inside would hand RestoreState the wrong clip.
void QtRenderCanvas::SaveState() {
  SaveClipRgn();
  saved_states_.push_back({world_transform_, window_org_});
}

// An empty stack throws before anything is changed.
void QtRenderCanvas::RestoreState() {
  if (saved_states_.empty()) throw Exception(u"The canvas has no saved state to restore");
  world_transform_ = saved_states_.back().world_transform;
  window_org_ = saved_states_.back().window_org;
  saved_states_.pop_back();
  RestoreClipRgn();
}

void QtRenderCanvas::SaveClipRgn() { saved_clips_.push_back(std::make_unique<ClipState>(*clip_)); }

// The saved entry itself becomes the current clip, so each save can be restored once. Without a
// save it throws and the current clip stays.
void QtRenderCanvas::RestoreClipRgn() {
  if (saved_clips_.empty()) throw Exception(u"The canvas has no saved clip to restore");
  clip_ = std::move(saved_clips_.back());
  saved_clips_.pop_back();
}

// The rectangle is in window units and is moved to page units first; IntersectClipRects expects
// them that way. The returned number is the same for every outcome.
int32_t QtRenderCanvas::IntersectClipRgn(const Rect& r) {
  const Rect a = Absolute(r);
  IntersectClipRects(std::span<const Rect>(&a, 1));
  return 3;
}

// A part can be cut only out of something, so without a clip the whole page becomes the clip
// first. On a page of 400 by 500, excluding the top 100 units leaves y from 100 to 500, and from
// then on drawing is also held to the page.
int32_t QtRenderCanvas::ExcludeClipRect(const Rect& r) {
  if (!clip_->clipped) {
    clip_->clipped = true;
    clip_->region = QRegion(0, 0, std::max(page_size_.cx, 1), std::max(page_size_.cy, 1));
  }
  clip_->region -= QRegion(ToQRect(Absolute(r)));
  return 3;
}

// Takes rectangles already in page units. They are joined first and the current clip is then cut
// to the result; cutting by one after another would leave only the part they have in common. An
// empty list leaves an empty region with the clip switched on, which is not the same as having no
// clip.
void QtRenderCanvas::IntersectClipRects(std::span<const Rect> rects) {
  QRegion area;
  for (const Rect& r : rects) area += QRegion(ToQRect(r));
  clip_->region = clip_->clipped ? clip_->region.intersected(area) : area;
  clip_->clipped = true;
}

// The copy is independent of the canvas: later clip changes do not reach it, and it can be set
// again more than once.
std::unique_ptr<painting::CanvasClip> QtRenderCanvas::GetClip() const {
  auto c = std::make_unique<QtCanvasClip>();
  c->clipped = clip_->clipped;
  c->region = clip_->region;
  return c;
}

// A clip made by another kind of canvas is ignored and the current one stays. The stack of saved
// clips is not touched.
void QtRenderCanvas::SetClip(const painting::CanvasClip& clip) {
  if (const auto* own = dynamic_cast<const QtCanvasClip*>(&clip)) {
    clip_->clipped = own->clipped;
    clip_->region = own->region;
  }
}

// A quick test that lets drawing calls skip work. Under a world transform the rectangle's place in
// the clip is not worked out, so the answer is yes; without a clip it is yes for anything that is
// not empty, even outside the page.
bool QtRenderCanvas::IsRectVisible(const Rect& r) const {
  if (IsEmptyRect(r)) return false;
  if (!clip_->clipped || !(world_transform_ == painting::Matrix{})) return true;
  return clip_->region.intersects(ToQRect(Absolute(r)));
}

void QtRenderCanvas::FillRect(const Rect& r, CanvasColor color) { FillRectEx(r, color, nullptr); }

void QtRenderCanvas::FillRectEx(const Rect& r, CanvasColor color,
                                const painting::CanvasBrush* brush) {
  if (!IsRectVisible(r) || (!Paints(color) && brush == nullptr)) return;
  Scope s(*this);
  painter_.fillRect(ToQRect(r), ToQBrush(color, brush));
}

// The pen is switched off because Qt would otherwise outline the shape as well. A colour of "none"
// gives an empty brush, and then nothing is painted.
void QtRenderCanvas::FillEllipse(const Rect& r, CanvasColor back_color,
                                 const painting::CanvasBrush* brush) {
  if (!IsRectVisible(r)) return;
  Scope s(*this);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(ToQBrush(back_color, brush));
  painter_.drawEllipse(ToQRect(r));
}

void QtRenderCanvas::FillRoundRect(const Rect& r, int32_t ellipse_width, int32_t ellipse_height,
                                   CanvasColor back_color, const painting::CanvasBrush* brush) {
  if (!IsRectVisible(r)) return;
  Scope s(*this);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(ToQBrush(back_color, brush));
  painter_.drawRoundedRect(ToQRect(r), ellipse_width, ellipse_height);
}

// Builds one small tile from the pattern's bits and fills the region by repeating it. Bit x of row
// y is the pixel in column x; a vertical edge swaps the axes, so a pattern 4 wide and 1 high
// becomes a tile 1 wide and 4 high. Unset bits stay transparent and let the background show.
void QtRenderCanvas::FillEdgeRegion(const Rect& r, CanvasColor edge_color, bool vertical,
                                    const painting::EdgePatternBits& pattern) {
  if (IsEmptyRect(r) || pattern.columns <= 0 || pattern.rows.empty() || !Paints(edge_color)) {
    return;
  }
  // A row is tested bit by bit with a 32-bit mask, so a column past 31 could not be addressed by
  // the shift.
  const int32_t columns = std::min(pattern.columns, 32);
  const auto rows = static_cast<int32_t>(pattern.rows.size());
  QImage cell(vertical ? rows : columns, vertical ? columns : rows, QImage::Format_ARGB32);
  cell.fill(Qt::transparent);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      if ((pattern.rows[static_cast<size_t>(y)] & (1u << x)) == 0) continue;
      cell.setPixelColor(vertical ? y : x, vertical ? x : y, ToQColor(edge_color));
    }
  }
  Scope s(*this);
  painter_.fillRect(ToQRect(r), QBrush(cell));
}

// Draws the sides as filled bands that lie inside the rectangle: with a right edge of 100 and a
// width of 2, the right band covers 98 to 100. Sides that are not in borders, or whose colour is
// "none", are left out.
void QtRenderCanvas::DrawFrame(const Rect& r, CanvasColor top_left_color,
                               CanvasColor right_bottom_color, int32_t border_width,
                               int32_t borders) {
  if (!IsRectVisible(r) || (borders & painting::kCanvasFrameAll) == 0) return;
  Scope s(*this);
  const int32_t w = border_width;
  auto band = [&](int32_t side, CanvasColor color, QRect q) {
    if ((borders & side) != 0 && Paints(color)) painter_.fillRect(q, ToQColor(color));
  };
  // The order decides the corners: right and bottom come last, so they cover the ends of the top
  // and left bands where they meet.
  band(painting::kCanvasFrameLeft, top_left_color, QRect(r.left, r.top, w, r.Height()));
  band(painting::kCanvasFrameTop, top_left_color, QRect(r.left, r.top, r.Width(), w));
  band(painting::kCanvasFrameRight, right_bottom_color, QRect(r.right - w, r.top, w, r.Height()));
  band(painting::kCanvasFrameBottom, right_bottom_color, QRect(r.left, r.bottom - w, r.Width(), w));
}

// The ring is the space between two ellipses, which the odd-even rule leaves filled, so the line
// stays inside the rectangle. In a box of 100 by 60, a thickness of 3 gives an inner ellipse of 94
// by 54.
void QtRenderCanvas::DrawEllipseFrame(const Rect& r, CanvasColor color, int32_t thickness) {
  if (!IsRectVisible(r) || !Paints(color)) return;
  Scope s(*this);
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addEllipse(ToQRect(r));
  ring.addEllipse(QRectF(r.left + thickness, r.top + thickness, r.Width() - 2.0 * thickness,
                         r.Height() - 2.0 * thickness));
  painter_.fillPath(ring, ToQColor(color));
}

// The frame is a pen stroke centred on the outline, so half the thickness falls outside the
// rectangle.
void QtRenderCanvas::DrawRoundFrame(const Rect& r, int32_t ellipse_width, int32_t ellipse_height,
                                    CanvasColor color, int32_t thickness) {
  if (!IsRectVisible(r) || !Paints(color)) return;
  Scope s(*this);
  painter_.setPen(QPen(ToQColor(color), thickness));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRoundedRect(ToQRect(r), ellipse_width, ellipse_height);
}

// Fills the slice that runs counterclockwise from the direction of p1 to that of p2, as seen from
// the centre. The distance of the points from the centre does not matter.
void QtRenderCanvas::Pie(const Rect& r, painting::Point p1, painting::Point p2, CanvasColor color) {
  if (!IsRectVisible(r) || !Paints(color)) return;
  const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  // The y difference is turned round because canvas y grows downwards while Qt counts angles
  // counterclockwise. In a box from 0 to 100, p1 at (100, 50) gives 0 degrees and p2 at (50, 0)
  // gives 90.
  const double a1 = std::atan2(cy - p1.y, p1.x - cx) * 180 / M_PI;
  const double a2 = std::atan2(cy - p2.y, p2.x - cx) * 180 / M_PI;
  double span = a2 - a1;
  // From 90 to 0 degrees the difference is -90, which becomes a span of 270. Two equal directions
  // give the full ellipse.
  if (span <= 0) span += 360;
  Scope s(*this);
  painter_.setPen(ToQColor(color));
  painter_.setBrush(ToQColor(color));
  // Qt takes angles in sixteenths of a degree, so 90 degrees are passed as 1440.
  painter_.drawPie(ToQRect(r), static_cast<int>(a1 * 16), static_cast<int>(span * 16));
}

void QtRenderCanvas::Polyline(std::span<const painting::Point> points, CanvasColor color,
                              int32_t line_width) {
  if (points.size() < 2 || !Paints(color)) return;
  QPolygon polygon;
  for (const auto& p : points) polygon << QPoint(p.x, p.y);
  Scope s(*this);
  painter_.setPen(QPen(ToQColor(color), line_width));
  painter_.drawPolyline(polygon);
}

// The outline and the filling are independent, and a "none" colour leaves out just its own part.
// Fill mode 1 is the odd-even rule; any other value fills by winding.
void QtRenderCanvas::Polygon(std::span<const painting::Point> points, CanvasColor color,
                             CanvasColor back_color, int32_t line_width, int32_t fill_mode) {
  if (points.size() < 2) return;
  QPolygon polygon;
  for (const auto& p : points) polygon << QPoint(p.x, p.y);
  Scope s(*this);
  painter_.setPen(Paints(color) ? QPen(ToQColor(color), line_width) : QPen(Qt::NoPen));
  painter_.setBrush(Paints(back_color) ? QBrush(ToQColor(back_color)) : QBrush(Qt::NoBrush));
  painter_.drawPolygon(polygon, fill_mode == 1 ? Qt::OddEvenFill : Qt::WindingFill);
}

// The first point is the start, and each further three are two control points and an end. Either
// the filling or the outline is drawn: a back colour that paints selects the filling.
void QtRenderCanvas::PolyBezier(std::span<const painting::Point> points, CanvasColor color,
                                double stroke_width, CanvasColor back_color) {
  const size_t n = points.size();
  if (n < 2) return;
  // An index past the end means the first point, which lets the last curve close the shape.
  auto at = [&](size_t i) {
    return QPointF(i < n ? points[i].x : points[0].x, i < n ? points[i].y : points[0].y);
  };
  QPainterPath path(at(0));
  // Six points give the curves 1, 2, 3 and 4, 5, 0. With five points the last one has no partner,
  // and it is left out.
  for (size_t i = 1; i + 1 < n; i += 3) path.cubicTo(at(i), at(i + 1), at(i + 2));
  Scope s(*this);
  if (!Paints(back_color)) {
    if (Paints(color)) painter_.strokePath(path, QPen(ToQColor(color), stroke_width));
    return;
  }
  path.setFillRule(Qt::OddEvenFill);
  painter_.fillPath(path, ToQColor(back_color));
}

// Turns typed points into one path. The bounds serve only to skip work outside the clip; they do
// not limit the drawing.
void QtRenderCanvas::DrawPath(std::span<const painting::CanvasPathPoint> points, const Rect& bounds,
                              CanvasColor color, double stroke_width, CanvasColor back_color) {
  if (!IsRectVisible(bounds) || (!Paints(color) && !Paints(back_color))) return;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (size_t i = 0; i < points.size(); ++i) {
    const auto& p = points[i];
    const QPointF q(p.point.x, p.point.y);
    switch (p.type & painting::kPathPointTypeMask) {
      case painting::kPathPointStart:
        path.moveTo(q);
        break;
      case painting::kPathPointLine:
        path.lineTo(q);
        break;
      case painting::kPathPointBezier:
        // A curve takes this point and the next two. If they are not all there, the curve is left
        // out.
        if (i + 2 < points.size()) {
          path.cubicTo(q, QPointF(points[i + 1].point.x, points[i + 1].point.y),
                       QPointF(points[i + 2].point.x, points[i + 2].point.y));
          i += 2;
        }
        break;
      default:
        break;
    }
    // After a curve, i stands on its last point, so the closing flag is read from there and not
    // from the point that began the curve.
    if ((points[i].type & painting::kPathPointCloseSubpath) != 0) path.closeSubpath();
  }
  Scope s(*this);
  // The filling comes first, so that it does not cover the inner half of the outline.
  if (Paints(back_color)) painter_.fillPath(path, ToQColor(back_color));
  if (Paints(color)) painter_.strokePath(path, QPen(ToQColor(color), stroke_width));
}

void QtRenderCanvas::StretchDrawGraphic(const std::shared_ptr<const Picture>& picture,
                                        const Rect& r) {
  if (!IsRectVisible(r) || picture == nullptr || picture->IsEmpty()) return;
  const QImage image = ToQImage(*picture);
  Scope s(*this);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.drawImage(QRectF(ToQRect(r)), image);
}

// No Scope is opened here: the player calls this canvas's own methods, and those that draw set up
// the painter themselves. Errors thrown by the player pass on to the caller.
void QtRenderCanvas::DrawMetafile(std::span<const uint8_t> metafile, const Rect& r) {
  if (!IsRectVisible(r)) return;
  ExportMetaFile(*this, metafile, r);
}

void QtRenderCanvas::TileGraphic(const std::shared_ptr<const Picture>& picture, const Rect& r,
                                 int32_t width, int32_t height) {
  if (!IsRectVisible(r) || picture == nullptr || picture->IsEmpty() || width <= 0 || height <= 0) {
    return;
  }
  // The picture is stretched to exactly the tile's size, without keeping its proportions, and the
  // brush then repeats it.
  const QImage tile = ToQImage(*picture).scaled(width, height);
  Scope s(*this);
  painter_.fillRect(ToQRect(r), QBrush(tile));
}

// The font and colour stay selected for later DrawTextLine calls. The default colour stands for
// the font's own; if that is default or "none" too, the text is black, so the kept colour can
// always be painted.
void QtRenderCanvas::SelectTextFont(const painting::CanvasFont& font, CanvasColor text_color) {
  font_ = font;
  CanvasColor color = text_color == kCanvasColorDefault ? font.color : text_color;
  if (color == kCanvasColorDefault || color == kCanvasColorNone) color = 0;
  text_color_ = color;
}

// The glyphs and their widths are not used: Qt lays the text out again, and DrawTextLine narrows
// it when it is wider than the bounds. The font given here replaces the selected one.
void QtRenderCanvas::DrawMeasuredText(const Rect& bounds, const painting::CanvasFont& font,
                                      std::u16string_view text, std::span<const uint16_t>,
                                      std::span<const int32_t>) {
  SelectTextFont(font, kCanvasColorDefault);
  DrawTextLine(text, {float(bounds.left), float(bounds.top)}, bounds,
               static_cast<float>(bounds.Width()), kCanvasColorDefault, 0, 0, true);
}

// Draws one line with its top left corner at the offset, in the font chosen by SelectTextFont. An
// em height of zero returns early, as it is divided by below.
void QtRenderCanvas::DrawTextLine(std::u16string_view text, painting::PointF offset,
                                  const Rect& clip, float text_width, CanvasColor text_color,
                                  float angle, float break_extra_spacing, bool no_clip) {
  if (text.empty() || font_.em_height == 0) return;
  // The clip must be narrowed before the Scope opens, because that is when Prepare hands it to the
  // painter.
  if (!no_clip) {
    SaveClipRgn();
    IntersectClipRgn(clip);
  }
  {
    Scope s(*this);
    // The font is set 100 pixels high and scaled to the em, so fractional sizes keep their size.
    QFont f(QString::fromUtf16(font_.family.data(), static_cast<qsizetype>(font_.family.size())));
    f.setPixelSize(static_cast<int>(kFontPixels));
    f.setBold(font_.bold);
    f.setItalic(font_.italic);
    f.setUnderline(font_.underline);
    f.setStrikeOut(font_.strike_out);
    // The spacing is given in canvas units but set in the pixels of the 100 pixel font: 2 units at
    // an em of 20 become 10, and the scale of 0.2 below turns them back into 2.
    f.setWordSpacing(break_extra_spacing * kFontPixels / std::fabs(font_.em_height));
    const QString s_text = DisplayText(f, font_.family, text);
    const double em = std::fabs(font_.em_height) / kFontPixels;
    // An advance of 500 pixels at an em of 20 is 100 units wide; with room for 80, the text is
    // drawn at 0.8 of its width and at full height.
    const double natural = QFontMetricsF(f).horizontalAdvance(s_text) * em;
    // Text wider than its room is narrowed to fit; narrower text keeps its width.
    const double sx = natural > text_width && natural > 0 ? text_width / natural : 1.0;
    CanvasColor color = text_color == kCanvasColorDefault ? text_color_ : text_color;
    if (color == kCanvasColorNone) color = 0;
    // The move comes first, so the text turns about its own corner. Scaling after the turn applies
    // the narrowing along the text; the other way round, slanted text would be sheared.
    painter_.translate(offset.x, offset.y);
    // QPainter turns clockwise for positive angles, hence the minus sign. The font's orientation
    // is in tenths of a degree: 900 is a quarter turn counterclockwise.
    painter_.rotate(-(angle + font_.orientation / 10.0));
    painter_.scale(em * sx, em);
    painter_.setFont(f);
    painter_.setPen(ToQColor(color));
    // Qt places text by its baseline, so the ascent is added to bring the top of the cell to the
    // offset.
    painter_.drawText(QPointF(0, CachedCellAscent(f)), s_text);
  }
  if (!no_clip) RestoreClipRgn();
}

void QtRenderCanvas::DrawText(const Rect& r, std::u16string_view text,
                              const painting::CanvasFont& font, uint32_t format,
                              CanvasColor text_color, int32_t, float) {
  // The font is selected before the visibility test, so later lines use it even when this text is
  // skipped.
  SelectTextFont(font, text_color);
  if (!IsRectVisible(r)) return;
  Scope s(*this);
  QFont f(QString::fromUtf16(font.family.data(), static_cast<qsizetype>(font.family.size())));
  // Here the size is rounded to whole pixels, so 10.5 becomes 11. The lower limit of 1 is needed
  // because Qt does not accept a pixel size of zero.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(std::fabs(font.em_height)))));
  painter_.setFont(f);
  painter_.setPen(ToQColor(text_color_));
  int flags = (format & painting::kTextWordBreak) != 0 ? Qt::TextWordWrap : 0;
  switch (format & painting::kTextAlignXMask) {
    case 1:
      flags |= Qt::AlignHCenter;
      break;
    case 2:
      flags |= Qt::AlignRight;
      break;
    default:
      flags |= Qt::AlignLeft;
  }
  painter_.drawText(ToQRect(r), flags, DisplayText(f, font.family, text));
}

// Measures the text, wrapped to the rectangle's width if asked, and returns the number of rows or
// the rectangle's height, depending on the format.
int32_t QtRenderCanvas::CalculateTextRect(std::u16string_view text, Rect& r, uint32_t format,
                                          const painting::CanvasFont& font, int32_t, CanvasColor,
                                          float) {
  QFont f(QString::fromUtf16(font.family.data(), static_cast<qsizetype>(font.family.size())));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(std::fabs(font.em_height)))));
  const int flags = (format & painting::kTextWordBreak) != 0 ? Qt::TextWordWrap : 0;
  const QRectF b = QFontMetricsF(f).boundingRect(
      QRectF(ToQRect(r)), flags,
      QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  // The rectangle only grows: a text 62.3 wide leaves a width of 100 as it is, while a height of
  // 28.2 in a rectangle 10 high moves the bottom to 29 below the top.
  r.right = std::max(r.right, r.left + static_cast<int32_t>(std::ceil(b.width())));
  r.bottom = std::max(r.bottom, r.top + static_cast<int32_t>(std::ceil(b.height())));
  const double line = QFontMetricsF(f).lineSpacing();
  if ((format & painting::kTextCalcRowCount) != 0) {
    return line > 0 ? static_cast<int32_t>(std::lround(b.height() / line)) : 0;
  }
  return r.Height();
}

}  // namespace qw::qt
