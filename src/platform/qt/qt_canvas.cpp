/*
 * Painting requests become QPainter calls: neutral colours, pens, brushes and rectangles are
 * converted by small helpers, then drawn with the painter's current transform and clip. The clip
 * is the main shared state. It is held in device pixels as a rectangle less a list of exclusions,
 * and it is saved and restored in step with the painter's own stack. Glyph runs get their fonts
 * from a cache that can outlive one canvas, while converted pictures are kept per canvas. The
 * constructor saves the painter's state and the destructor unwinds to it.
 */
#include "platform/qt/qt_canvas.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/fonts/font_face.h"
#include "platform/images/picture.h"

namespace qw::qt {

namespace {

// The integer is read as 0xAARRGGBB. fromRgba keeps the alpha, which the QColor constructor taking
// a QRgb would drop: 0x80FF0000 is half-transparent red.
QColor ToQColor(uint32_t argb) { return QColor::fromRgba(argb); }

QRectF ToQRect(const painting::RectF& r) { return {r.x, r.y, r.width, r.height}; }

QBrush ToQBrush(const painting::Brush& brush) {
  if (brush.style == painting::BrushStyle::Hatch50Percent) {
    return QBrush(ToQColor(brush.color), Qt::Dense4Pattern);
  }
  return QBrush(ToQColor(brush.color));
}

// Qt measures dash lengths in units of the pen width, so a dash of 3 on a pen 2 wide covers 6
// units. The flat cap keeps dashes from growing into their gaps.
QPen ToQPen(const painting::Pen& pen) {
  QPen result(ToQColor(pen.color));
  result.setWidthF(pen.width);
  result.setCapStyle(Qt::FlatCap);
  result.setJoinStyle(Qt::MiterJoin);
  if (!pen.dash_pattern.empty()) {
    QList<qreal> pattern;
    // A zero length is raised to 0.001 so that each entry given to Qt is positive.
    for (float d : pen.dash_pattern) pattern.append(std::max<qreal>(d, 1e-3));
    // Qt wants dash and gap pairs.
    if (pattern.size() % 2 != 0) pattern.append(pattern.back());
    // An odd pattern was completed by repeating its last entry: {4, 2, 1} is set as {4, 2, 1, 1}.
    result.setDashPattern(pattern);
  }
  return result;
}

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Straight-alpha RGBA of any decoded bitmap; palettes and CMYK go through the image layer.
QImage ToQImage(const Picture& picture) {
  const Bitmap& source = picture.Pixels();
  // A null image stands for every failure here. DrawPicture caches it too and draws nothing for
  // it.
  if (source.width <= 0 || source.height <= 0) return {};
  // The pointer avoids copying pixels that already have a layout Qt reads. It moves to the local
  // bitmap only after a conversion.
  const Bitmap* bitmap = &source;
  Bitmap converted;
  if (source.format != PixelFormat::Rgba32 && source.format != PixelFormat::Rgb24) {
    converted = ConvertBitmap(source, PixelFormat::Rgba32);
    bitmap = &converted;
  }
  const QImage::Format format =
      bitmap->format == PixelFormat::Rgba32 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
  // Computed in 64 bits, since stride times height can exceed an int. A buffer shorter than its
  // stated geometry is refused before Qt reads through it.
  const int64_t needed = static_cast<int64_t>(bitmap->stride) * bitmap->height;
  if (needed <= 0 || static_cast<int64_t>(bitmap->pixels.size()) < needed) return {};
  QImage view(bitmap->pixels.data(), bitmap->width, bitmap->height, bitmap->stride, format);
  // The view only borrows the pixels, which may belong to the local converted bitmap, so a deep
  // copy must be made before returning.
  return view.copy();
}

}  // namespace

namespace {

// Bounds of what a cache keeps: a few faces at the few sizes a zoom level shows.
constexpr size_t kMaxCachedFaces = 32;
constexpr size_t kMaxSizesPerFace = 16;

}  // namespace

// Cached fonts, keyed by the address of the face. Each entry holds one base font and the copies
// made from it at other sizes.
struct RawFontCache::Faces {
  struct Face {
    uint64_t serial = 0;  // of the face the font was made from
    QByteArray program;   // the bytes the font was made from
    QRawFont font;        // at the size it was made at
    std::map<double, QRawFont> sized;
  };
  std::map<const FontFace*, Face> items;
};

RawFontCache::RawFontCache() : faces_(std::make_unique<Faces>()) {}

RawFontCache::~RawFontCache() = default;

// Looks up the face, then the size, making whichever is absent. The returned pointer refers into
// the cache: a later call may clear or replace entries, so use it before calling again.
QRawFont* RawFontCache::Find(const FontFace& face, double pixel_size) {
  auto found = faces_->items.find(&face);
  // The same address with another serial means a different face now lives there, so the old entry
  // and all its sizes go.
  if (found != faces_->items.end() && found->second.serial != face.Serial()) {
    faces_->items.erase(found);
    found = faces_->items.end();
  }
  if (found == faces_->items.end()) {
    // A full cache is emptied rather than trimmed: the 33rd face drops the other 32. This must
    // come before the insertion, or the new entry would go as well.
    if (faces_->items.size() >= kMaxCachedFaces) faces_->items.clear();
    const std::span<const uint8_t> program = face.FontProgram();
    Faces::Face made;
    made.serial = face.Serial();
    // A deep copy of the bytes, so the entry does not depend on the face's own buffer staying
    // alive.
    made.program = QByteArray(reinterpret_cast<const char*>(program.data()),
                              static_cast<qsizetype>(program.size()));
    // The size 12 is just a starting value; callers get copies set to the size they ask for.
    made.font = QRawFont(made.program, 12);
    found = faces_->items.emplace(&face, std::move(made)).first;
  }
  Faces::Face& entry = found->second;
  // An unreadable program stays cached as an invalid font, so later calls return null without
  // parsing it again.
  if (!entry.font.isValid()) return nullptr;
  auto sized = entry.sized.find(pixel_size);
  if (sized == entry.sized.end()) {
    if (entry.sized.size() >= kMaxSizesPerFace) entry.sized.clear();
    // Resizing a copy leaves the base font and the other sizes untouched.
    QRawFont font = entry.font;
    font.setPixelSize(pixel_size);
    sized = entry.sized.emplace(pixel_size, std::move(font)).first;
  }
  return &sized->second;
}

// What one canvas keeps for itself: fonts used when the caller supplies no cache, and pictures
// already converted, keyed by address.
struct QtCanvas::Caches {
  RawFontCache raw_fonts;
  std::map<const Picture*, QImage> images;
};

// The fallback for fonts_ reads caches_, so caches_ must stay declared before fonts_ in the class.
QtCanvas::QtCanvas(QPainter& painter, RawFontCache* fonts)
    : painter_(painter),
      caches_(std::make_unique<Caches>()),
      fonts_(fonts ? fonts : &caches_->raw_fonts) {
  // Paired with the last restore in the destructor; every setting made from here on is undone by
  // it.
  painter_.save();
  painter_.setBackgroundMode(Qt::TransparentMode);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QtCanvas::~QtCanvas() {
  // Saves the caller left open are unwound first, so that the final restore matches the
  // constructor's save.
  while (!saved_.empty()) {
    painter_.restore();
    saved_.pop_back();
  }
  painter_.restore();
}

float QtCanvas::DpiX() const {
  return painter_.device() ? static_cast<float>(painter_.device()->logicalDpiX()) : 96.0F;
}

float QtCanvas::DpiY() const {
  return painter_.device() ? static_cast<float>(painter_.device()->logicalDpiY()) : 96.0F;
}

painting::Matrix QtCanvas::Transform() const {
  const QTransform t = painter_.worldTransform();
  return {static_cast<float>(t.m11()), static_cast<float>(t.m12()), static_cast<float>(t.m21()),
          static_cast<float>(t.m22()), static_cast<float>(t.dx()),  static_cast<float>(t.dy())};
}

void QtCanvas::SetTransform(const painting::Matrix& m) {
  painter_.setWorldTransform(QTransform(m.m11, m.m12, m.m21, m.m22, m.dx, m.dy));
}

// Brings the painter's clip in line with state_. The path already built is reused, so a fourth
// exclusion after three applied ones costs one subtraction instead of four.
void QtCanvas::ApplyClip() {
  state_.applied = true;
  if (!state_.clip && state_.excluded.empty()) {
    // With no rectangle and no exclusions, clipping is switched off instead of setting a huge
    // path.
    painter_.setClipping(false);
    return;
  }
  // The clip is kept in device pixels: set it with no world transform.
  const QTransform world = painter_.worldTransform();
  painter_.resetTransform();
  if (!state_.path || state_.path_holes > state_.excluded.size()) {
    QPainterPath base;
    if (state_.clip) {
      base.addRect(ToQRect(*state_.clip));
    } else {
      // Exclusions need something to be cut from, so an absent clip becomes a square reaching ten
      // million pixels each way from the origin.
      base.addRect(QRectF(-1.0e7, -1.0e7, 2.0e7, 2.0e7));
    }
    state_.path = std::make_shared<const QPainterPath>(std::move(base));
    state_.path_holes = 0;
  }
  // The same subtractions in the same order as from the bare clip: the same path.
  QPainterPath path = *state_.path;
  for (size_t i = state_.path_holes; i < state_.excluded.size(); ++i) {
    QPainterPath hole;
    hole.addRect(ToQRect(state_.excluded[i]));
    path = path.subtracted(hole);
  }
  if (state_.path_holes != state_.excluded.size()) {
    // A new path object is stored instead of changing the old one, because states on the saved
    // stack may share it.
    state_.path = std::make_shared<const QPainterPath>(path);
    state_.path_holes = state_.excluded.size();
  }
  painter_.setClipPath(path, Qt::ReplaceClip);
  // The caller's transform was cleared to set the clip in device pixels and must be back before
  // anything is drawn.
  painter_.setWorldTransform(world);
}

void QtCanvas::SetClipRect(const std::optional<painting::RectF>& rect) {
  // Painters set each box's clip, most often the one set for the box before.
  if (state_.applied && state_.excluded.empty() && state_.clip == rect) return;
  state_.clip = rect;
  state_.excluded.clear();
  // The cached path was cut from the former rectangle, so it must go whenever the rectangle
  // changes.
  state_.path.reset();
  state_.path_holes = 0;
  ApplyClip();
}

void QtCanvas::ExcludeClipRect(const painting::RectF& rect) {
  // Each exclusion costs a path operation on a path that grows with the exclusions; cells of one
  // table row come in dozens, not thousands, and a runaway list is cut rather than made slower
  // and slower.
  if (state_.excluded.size() >= 4096) return;
  state_.excluded.push_back(rect);
  ApplyClip();
}

// Both stacks are pushed together. The copied state shares its clip path, so saving does not copy
// the geometry.
void QtCanvas::Save() {
  saved_.push_back(state_);
  painter_.save();
}

void QtCanvas::Restore() {
  // An extra Restore is ignored; otherwise it would pop the state saved by the constructor.
  if (saved_.empty()) return;
  // The painter gets its matching clip back from its own stack, so the restored state needs no
  // ApplyClip.
  state_ = saved_.back();
  saved_.pop_back();
  painter_.restore();
}

void QtCanvas::SetSmoothing(bool high_quality) {
  state_.smoothing = high_quality;
  painter_.setRenderHint(QPainter::Antialiasing, high_quality);
}

void QtCanvas::FillRect(const painting::Brush& brush, const painting::RectF& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  painter_.fillRect(ToQRect(rect), ToQBrush(brush));
}

void QtCanvas::DrawRect(const painting::Pen& pen, const painting::RectF& rect) {
  painter_.setPen(ToQPen(pen));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(ToQRect(rect));
}

void QtCanvas::FillEllipse(const painting::Brush& brush, const painting::RectF& rect) {
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(ToQBrush(brush));
  painter_.drawEllipse(ToQRect(rect));
}

void QtCanvas::FillPolygon(const painting::Brush& brush, std::span<const painting::PointF> points) {
  QPolygonF polygon;
  for (const painting::PointF& p : points) polygon << QPointF(p.x, p.y);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(ToQBrush(brush));
  // Odd-even filling leaves areas enclosed twice unfilled, such as the middle of a five-pointed
  // star drawn in one stroke.
  painter_.drawPolygon(polygon, Qt::OddEvenFill);
}

void QtCanvas::DrawLines(const painting::Pen& pen, std::span<const painting::PointF> points) {
  if (points.size() < 2) return;
  QPolygonF polyline;
  for (const painting::PointF& p : points) polyline << QPointF(p.x, p.y);
  painter_.setPen(ToQPen(pen));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPolyline(polyline);
}

void QtCanvas::DrawGlyphRun(const painting::GlyphRun& run) {
  // Written as a negated comparison so that a NaN size is refused along with zero and negative
  // ones.
  if (!run.face || run.glyphs.empty() || !(run.pixel_size > 0)) return;
  QRawFont* found = fonts_->Find(*run.face, std::min<qreal>(run.pixel_size, 1.0e5));
  if (!found) return;
  const QRawFont& font = *found;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(static_cast<qsizetype>(run.glyphs.size()));
  positions.reserve(static_cast<qsizetype>(run.glyphs.size()));
  double x = 0;
  for (size_t i = 0; i < run.glyphs.size(); ++i) {
    glyphs.append(run.glyphs[i]);
    positions.append(QPointF(x, 0));
    // Positions are running sums relative to the origin: advances 5, 7, 6 place glyphs at 0, 5 and
    // 12. A glyph without an advance adds nothing, so the next one lands on the same spot.
    x += i < run.advances.size() ? run.advances[i] : 0;
  }
  QGlyphRun glyph_run;
  glyph_run.setRawFont(font);
  glyph_run.setGlyphIndexes(glyphs);
  glyph_run.setPositions(positions);
  painter_.setPen(ToQColor(run.color));
  if (run.italic_simulation) {
    // A face without an italic of its own is slanted about the base line.
    painter_.save();
    painter_.translate(run.origin.x, run.origin.y);
    // With y growing downwards, a point 10 above the base line moves 2 to the right, while the
    // base line stays put. The translation comes first so that the slant pivots on the run's
    // origin.
    painter_.shear(-0.2, 0);
    painter_.drawGlyphRun(QPointF(0, 0), glyph_run);
    // The second pass is shifted by a thirtieth of the size: one pixel at 30 pixels.
    if (run.bold_simulation) painter_.drawGlyphRun(QPointF(run.pixel_size / 30.0, 0), glyph_run);
    painter_.restore();
    return;
  }
  painter_.drawGlyphRun(QPointF(run.origin.x, run.origin.y), glyph_run);
  // A face without a bold of its own is emboldened by a second, slightly shifted pass.
  if (run.bold_simulation) {
    painter_.drawGlyphRun(QPointF(run.origin.x + run.pixel_size / 30.0, run.origin.y), glyph_run);
  }
}

void QtCanvas::DrawText(std::u16string_view text, const painting::Font& font, uint32_t color,
                        painting::PointF origin) {
  if (text.empty() || !(font.size > 0)) return;
  QFont qfont(ToQString(font.family));
  // Qt takes whole pixel sizes above zero, so 12.6 becomes 13 and 0.3 becomes 1. MeasureText must
  // build its font the same way, or measured and drawn text would differ.
  qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(font.size, 1.0e5F)))));
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  painter_.setFont(qfont);
  painter_.setPen(ToQColor(color));
  const QFontMetricsF metrics(qfont, painter_.device());
  // The origin is the top of the line, whereas Qt places text by its base line, hence the added
  // ascent.
  painter_.drawText(QPointF(origin.x, origin.y + metrics.ascent()), ToQString(text));
}

painting::SizeF QtCanvas::MeasureText(std::u16string_view text, const painting::Font& font) {
  if (!(font.size > 0)) return {};
  QFont qfont(ToQString(font.family));
  qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(font.size, 1.0e5F)))));
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  // Metrics are taken for the painter's device, as in DrawText, since they can differ between a
  // screen and a printer.
  const QFontMetricsF metrics(qfont, painter_.device());
  return {static_cast<float>(metrics.horizontalAdvance(ToQString(text))),
          static_cast<float>(metrics.height())};
}

void QtCanvas::DrawPicture(const Picture& picture, const painting::RectF& target) {
  if (picture.IsEmpty() || !(target.width > 0) || !(target.height > 0)) return;
  auto found = caches_->images.find(&picture);
  if (found == caches_->images.end()) {
    // Converted on first use; repeated drawing of the same picture on this canvas reuses the
    // image.
    found = caches_->images.emplace(&picture, ToQImage(picture)).first;
  }
  const QImage& image = found->second;
  if (image.isNull()) return;
  QRectF source(0, 0, image.width(), image.height());
  QRectF destination = ToQRect(target);
  // Without a rotation only the part that can show is drawn: the source is cut to match, so a
  // picture stretched far beyond the device costs no more than the device's own pixels.
  if (painter_.worldTransform().isIdentity() && painter_.device()) {
    QRectF visible(0, 0, painter_.device()->width(), painter_.device()->height());
    // The stored clip can be intersected directly because, under an identity transform, the target
    // is in device pixels too. Exclusions are left to the painter's clip.
    if (state_.clip) visible = visible.intersected(ToQRect(*state_.clip));
    const QRectF shown = destination.intersected(visible);
    if (shown.isEmpty()) return;
    // Source pixels per target unit. A 100-pixel-wide image drawn 1000 wide from x = -500 on an
    // 800-wide device shows 0 to 500; at 0.1 per unit that is source 50 to 100.
    const double sx = image.width() / destination.width();
    const double sy = image.height() / destination.height();
    source =
        QRectF((shown.left() - destination.left()) * sx, (shown.top() - destination.top()) * sy,
               shown.width() * sx, shown.height() * sy);
    destination = shown;
  }
  painter_.drawImage(destination, image, source);
}

}  // namespace qw::qt
