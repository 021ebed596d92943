/*
 * Turns drawing calls given in layout units into calls on a pixel canvas. The base Painter does
 * the rounding, pixel snapping, clip intersection and rotated boxes on top of a few operations
 * that a derived painter supplies. CanvasPainter supplies them: coordinates are scaled and shifted
 * by mapping_, clamped, and handed to canvas_, whose own transform carries any rotation. The
 * current clip is kept twice, in layout units here and in pixels on the canvas, so both change
 * together in SetClipBounds and in the rotation push and pop. Rotations, smoothing and pixel
 * offset modes are stacks, and each push needs its pop. Metafiles are drawn by one process-wide
 * hook, guarded by a mutex.
 */
#include "view/painting/painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "base/finally.h"
#include "layout/fonts/font_info.h"
#include "layout/fonts/text_measurer.h"
#include "model/images/office_image.h"
#include "platform/fonts/font_face.h"
#include "platform/images/picture.h"

namespace qw {

namespace {

// Device coordinates are kept far inside what float and the raster engines handle: boxes from
// documents may sit at the integer limits, and nothing that large is ever visible.
constexpr double kMaxDevice = 1.0e7;

// NaN needs its own test: every comparison with it is false, so std::clamp would hand it on to the
// canvas. Infinities need none, they end at plus or minus kMaxDevice.
float ClampDevice(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<float>(std::clamp(value, -kMaxDevice, kMaxDevice));
}

// Guards Hook(). Both are function-local statics, built on first use, so a hook may be installed
// even while other globals are still being initialized.
std::mutex& HookMutex() {
  static std::mutex mutex;
  return mutex;
}

MetafileDrawingHook& Hook() {
  static MetafileDrawingHook hook;
  return hook;
}

}  // namespace

// Stands for "no clip". The right edge cannot be computed from it, since -inf + inf is NaN, so
// code that does arithmetic on a clip asks IsInfiniteClipBounds first.
RectF InfiniteClipBounds() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  return {-kInf, -kInf, kInf, kInf};
}

// All four values must be infinite, of either sign; a rectangle with even one finite value counts
// as an ordinary clip.
bool IsInfiniteClipBounds(const RectF& bounds) {
  return std::isinf(bounds.x) && std::isinf(bounds.y) && std::isinf(bounds.width) &&
         std::isinf(bounds.height);
}

void SetMetafileDrawingHook(MetafileDrawingHook hook) {
  std::lock_guard lock(HookMutex());
  Hook() = std::move(hook);
}

// --- Painter ---

RectF Painter::ApplyClipBounds(const RectF& bounds) {
  // Replaces the clip, without intersecting it with the old one. The caller keeps the returned
  // rectangle and gives it back to SetClipBounds to undo the change.
  RectF previous = RectangularClipBounds();
  SetClipBounds(bounds);
  return previous;
}

void Painter::FillRectangle(uint32_t color, const RectF& bounds) {
  const auto left = static_cast<int32_t>(std::lround(bounds.x));
  const auto top = static_cast<int32_t>(std::lround(bounds.y));
  const auto right =
      static_cast<int32_t>(std::lround(static_cast<double>(bounds.x) + bounds.width));
  const auto bottom =
      static_cast<int32_t>(std::lround(static_cast<double>(bounds.y) + bounds.height));
  FillRectangle(color, Rect{left, top, right, bottom});
}

// Unlike FillRectangle this rounds the size by itself, so equal ellipses stay equal wherever they
// sit: x 0.4 with width 1.2 gives 0 to 1, not 0 to 2.
void Painter::FillEllipse(const Brush& brush, const RectF& bounds) {
  const auto left = static_cast<int32_t>(std::lround(bounds.x));
  const auto top = static_cast<int32_t>(std::lround(bounds.y));
  FillEllipse(brush, Rect{left, top, left + static_cast<int32_t>(std::lround(bounds.width)),
                          top + static_cast<int32_t>(std::lround(bounds.height))});
}

// Cuts fractions off toward zero instead of rounding: 2.7 becomes 2 and -2.7 becomes -2.
void Painter::FillEllipse(const Brush& brush, float x, float y, float width, float height) {
  const auto left = static_cast<int32_t>(x);
  const auto top = static_cast<int32_t>(y);
  FillEllipse(brush, Rect{left, top, left + static_cast<int32_t>(width),
                          top + static_cast<int32_t>(height)});
}

// Draws with the clip narrowed to the image's own box, so nothing spills out of it, and then puts
// the old clip back. The actual size is not used here.
void Painter::DrawImage(const OfficeImage& image, const Rect& bounds, Size /*actual_size*/,
                        ImageSizeMode sizing) {
  const RectF old_clip = RectangularClipBounds();
  const RectF box{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                  static_cast<float>(static_cast<double>(bounds.right) - bounds.left),
                  static_cast<float>(static_cast<double>(bounds.bottom) - bounds.top)};
  RectF clip = box;
  // An infinite clip must skip the intersection: its right edge would be NaN, std::min would keep
  // the NaN, right > left would be false, and the image would vanish behind an empty clip. With no
  // overlap the clip is deliberately the empty rectangle.
  if (!IsInfiniteClipBounds(old_clip)) {
    const float left = std::max(old_clip.x, box.x);
    const float top = std::max(old_clip.y, box.y);
    const float right = std::min(old_clip.x + old_clip.width, box.x + box.width);
    const float bottom = std::min(old_clip.y + old_clip.height, box.y + box.height);
    clip = right > left && bottom > top ? RectF{left, top, right - left, bottom - top} : RectF{};
  }
  SetClipBounds(clip);
  // Restoring on scope exit also covers a DrawImage that throws. old_clip is declared earlier and
  // so outlives the lambda that refers to it.
  Finally restore_clip([&] { SetClipBounds(old_clip); });
  DrawImage(image, bounds, sizing);
}

// Makes each width a whole number of device pixels, at least one, so that thin lines do not
// disappear; a width of exactly zero stays zero. Each is measured from points[0], the layout
// origin, independently of the others. At 0.5 pixels per unit, 5 units are 2.5 pixels, rounded to
// 3, and come back as 6 units; 0.4 units are 0.2 pixels, raised to 1, and come back as 2.
void Painter::SnapWidths(std::span<float> widths) {
  std::vector<PointF> points(widths.size() + 1);
  for (size_t i = 0; i < widths.size(); ++i) points[i + 1] = {widths[i], 0};
  TransformToPixels(points);
  for (size_t i = 0; i < widths.size(); ++i) {
    if (widths[i] == 0) {
      points[i + 1].x = points[0].x;
      continue;
    }
    const double pixels = std::max(std::trunc(points[i + 1].x - points[0].x + 0.5), 1.0);
    points[i + 1].x = static_cast<float>(points[0].x + pixels);
  }
  TransformToLayoutUnits(points);
  for (size_t i = 0; i < widths.size(); ++i) widths[i] = points[i + 1].x - points[0].x;
}

// The same as SnapWidths along the y axis: the points lie on x = 0 and only their y is rounded.
void Painter::SnapHeights(std::span<float> heights) {
  std::vector<PointF> points(heights.size() + 1);
  for (size_t i = 0; i < heights.size(); ++i) points[i + 1] = {0, heights[i]};
  TransformToPixels(points);
  for (size_t i = 0; i < heights.size(); ++i) {
    if (heights[i] == 0) {
      points[i + 1].y = points[0].y;
      continue;
    }
    const double pixels = std::max(std::trunc(points[i + 1].y - points[0].y + 0.5), 1.0);
    points[i + 1].y = static_cast<float>(points[0].y + pixels);
  }
  TransformToLayoutUnits(points);
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = points[i + 1].y - points[0].y;
}

// Moves the point to a whole pixel by dropping the fraction, not by rounding: pixel 3.8 goes to 3.
PointF Painter::GetSnappedPoint(PointF point) {
  PointF p[1] = {point};
  TransformToPixels(p);
  p[0] = {std::trunc(p[0].x), std::trunc(p[0].y)};
  TransformToLayoutUnits(p);
  return p[0];
}

Pen Painter::GetPen(uint32_t color, float thickness) {
  Pen pen;
  pen.color = color;
  pen.width = thickness;
  return pen;
}

// The result tells whether a rotation was really pushed and must be passed to PopRotatedBox. The
// smoothing mode is pushed in either case, on for a turned box and off for an upright one. The
// centre is computed in double because left + right may overflow 32 bits.
bool Painter::PushRotatedBox(const Rect& bounds, float angle_in_degrees) {
  const PointF centre{static_cast<float>((static_cast<double>(bounds.left) + bounds.right) / 2),
                      static_cast<float>((static_cast<double>(bounds.top) + bounds.bottom) / 2)};
  const bool pushed = TryPushRotationTransform(centre, angle_in_degrees);
  PushSmoothingMode(pushed);
  return pushed;
}

// Undoes PushRotatedBox in reverse order: smoothing was pushed last, so it goes first. The
// transform is popped only if one was pushed, or an enclosing rotation would be lost.
void Painter::PopRotatedBox(bool transform_pushed) {
  PopSmoothingMode();
  if (transform_pushed) PopTransform();
}

// Full turns such as 0, 360 or -720 push nothing and return false; the caller must then not call
// PopTransform.
bool Painter::TryPushRotationTransform(PointF center, float angle_in_degrees) {
  if (std::fmod(angle_in_degrees, 360.0F) == 0) return false;
  PushRotationTransform(center, angle_in_degrees);
  return true;
}

// --- SnapToDevicePixelsHelper ---

RectF SnapToDevicePixelsHelper::GetCorrectedBounds(Painter& painter, Size size_in_pixels,
                                                   const RectF& bounds) {
  // Gives a picture its exact pixel size when its box is already close to it, so that it is not
  // resampled by a few pixels. A 100 by 50 picture in a box of 103.6 by 48.2 pixels differs by 3
  // and 2 after truncation, so the box becomes 100 by 50 from a rounded corner. A difference above
  // 5 in either direction is taken as real scaling and the bounds are returned unchanged.
  PointF corners[2] = {{bounds.x, bounds.y}, {bounds.x + bounds.width, bounds.y + bounds.height}};
  painter.TransformToPixels(corners);
  const double width = std::trunc(static_cast<double>(corners[1].x) - corners[0].x);
  const double height = std::trunc(static_cast<double>(corners[1].y) - corners[0].y);
  if (std::fabs(width - size_in_pixels.cx) > 5 || std::fabs(height - size_in_pixels.cy) > 5) {
    return bounds;
  }
  corners[0] = {std::trunc(corners[0].x + 0.5F), std::trunc(corners[0].y + 0.5F)};
  corners[1] = {corners[0].x + static_cast<float>(size_in_pixels.cx),
                corners[0].y + static_cast<float>(size_in_pixels.cy)};
  painter.TransformToLayoutUnits(corners);
  return {corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[1].y - corners[0].y};
}

// --- CanvasPainter ---

CanvasPainter::CanvasPainter(painting::ICanvas& canvas, const LayoutToDevice& mapping,
                             CustomBoxMeasurer* measurer)
    : canvas_(canvas), mapping_(mapping), measurer_(measurer) {
  // The scales are divisors in TransformToLayoutUnits, so zero, negative, infinite or NaN values
  // become 1; writing !(x > 0) instead of x <= 0 is what catches NaN. This must come before the
  // clip is converted below.
  if (!(mapping_.scale_x > 0) || !std::isfinite(mapping_.scale_x)) mapping_.scale_x = 1;
  if (!(mapping_.scale_y > 0) || !std::isfinite(mapping_.scale_y)) mapping_.scale_y = 1;
  // Taken before any rotation is pushed by this painter; ToClipDevice relies on that.
  base_transform_ = canvas_.Transform();
  rectangular_clip_bounds_ = InfiniteClipBounds();
  // A clip already set on the canvas is taken over in layout units, so that later intersections
  // and restores respect it.
  if (const auto clip = canvas_.ClipRect()) {
    PointF corners[2] = {{clip->x, clip->y}, {clip->x + clip->width, clip->y + clip->height}};
    TransformToLayoutUnits(corners);
    rectangular_clip_bounds_ = {corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                                corners[1].y - corners[0].y};
  }
}

CanvasPainter::~CanvasPainter() = default;

painting::PointF CanvasPainter::ToDevice(PointF point) const {
  return {ClampDevice(mapping_.offset_x + static_cast<double>(point.x) * mapping_.scale_x),
          ClampDevice(mapping_.offset_y + static_cast<double>(point.y) * mapping_.scale_y)};
}

// The edges are clamped first and the size taken from them, which keeps it finite: a box far
// beyond both limits becomes -1e7 with width 2e7.
painting::RectF CanvasPainter::ToDevice(const RectF& bounds) const {
  const double left = mapping_.offset_x + static_cast<double>(bounds.x) * mapping_.scale_x;
  const double top = mapping_.offset_y + static_cast<double>(bounds.y) * mapping_.scale_y;
  const double right = left + static_cast<double>(bounds.width) * mapping_.scale_x;
  const double bottom = top + static_cast<double>(bounds.height) * mapping_.scale_y;
  const float l = ClampDevice(left);
  const float t = ClampDevice(top);
  return {l, t, ClampDevice(right) - l, ClampDevice(bottom) - t};
}

painting::RectF CanvasPainter::ToDevice(const Rect& bounds) const {
  return ToDevice(RectF{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                        static_cast<float>(static_cast<double>(bounds.right) - bounds.left),
                        static_cast<float>(static_cast<double>(bounds.bottom) - bounds.top)});
}

// A pen has one width but the axes may scale differently, so the smaller scale is used: width 2 at
// scales 0.5 and 0.4 gives 0.8.
Pen CanvasPainter::ToDevice(const Pen& pen) const {
  Pen device = pen;
  device.width = static_cast<float>(std::min(
      static_cast<double>(pen.width) * std::min(mapping_.scale_x, mapping_.scale_y), kMaxDevice));
  return device;
}

painting::RectF CanvasPainter::ToClipDevice(const RectF& bounds) const {
  // The canvas clips in its untransformed pixels, while everything is drawn through the
  // transform it had when this painter was made (a window's view origin, say): a clip must take
  // that transform too, or it lands beside what it should cut. Rotations pushed later are left
  // out, as the clip stays upright.
  const painting::RectF device = ToDevice(bounds);
  const painting::PointF corners[4] = {{device.x, device.y},
                                       {device.x + device.width, device.y},
                                       {device.x, device.y + device.height},
                                       {device.x + device.width, device.y + device.height}};
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  // Takes the upright box around all four mapped corners, since the base transform may turn or
  // mirror: with x negated, 0 to 10 becomes 0 to -10, and min and max put left and right in order
  // again. The first corner seeds the values, as the initial zeros are no real bounds.
  for (size_t i = 0; i < 4; ++i) {
    const painting::PointF p = base_transform_.Apply(corners[i]);
    left = i == 0 ? p.x : std::min(left, p.x);
    top = i == 0 ? p.y : std::min(top, p.y);
    right = i == 0 ? p.x : std::max(right, p.x);
    bottom = i == 0 ? p.y : std::max(bottom, p.y);
  }
  return {left, top, right - left, bottom - top};
}

void CanvasPainter::SetClipBounds(const RectF& bounds) {
  rectangular_clip_bounds_ = bounds;
  // Infinite bounds must not reach ToClipDevice: the left edge would be clamped to -1e7 and the
  // NaN right edge turned to 0, cutting off much of the page.
  if (IsInfiniteClipBounds(bounds)) {
    canvas_.SetClipRect(std::nullopt);
    return;
  }
  canvas_.SetClipRect(ToClipDevice(bounds));
}

int32_t CanvasPainter::DpiY() const { return static_cast<int32_t>(canvas_.DpiY()); }

void CanvasPainter::DrawGlyphs(const FontInfo& font_info, std::span<const uint32_t> glyphs,
                               std::span<const int32_t> advances, const Rect& rectangle,
                               const FontFace* fallback_face) {
  // A fallback face replaces only the glyph shapes. Size and baseline still come from font_info,
  // so pieces in different faces stand on one line.
  const FontFace* face = fallback_face ? fallback_face : font_info.Face();
  if (!face || glyphs.empty()) return;
  std::vector<float> device_advances(glyphs.size());
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // Glyphs without an advance of their own get 0 and do not move the pen.
    const int32_t advance = i < advances.size() ? advances[i] : 0;
    device_advances[i] = static_cast<float>(advance * mapping_.scale_x);
  }
  painting::GlyphRun run;
  run.face = face;
  run.pixel_size = static_cast<float>(font_info.EmHeight() * mapping_.scale_y);
  run.glyphs = glyphs;
  run.advances = device_advances;
  // The run's origin is on the baseline, so the ascent is added to the top of the rectangle.
  run.origin = ToDevice(
      PointF{static_cast<float>(rectangle.left),
             static_cast<float>(static_cast<double>(rectangle.top) + font_info.AscentAndFree())});
  run.color = TextForeColor();
  // Bold and italic are simulated only when the font asks for them and the face in use lacks them;
  // a face that is already bold is not thickened twice.
  run.bold_simulation = font_info.Bold() && !face->IsBold();
  run.italic_simulation = font_info.Italic() && !face->IsItalic();
  canvas_.DrawGlyphRun(run);
}

void CanvasPainter::DrawString(std::u16string_view text, const FontInfo& font_info,
                               const Rect& rectangle) {
  if (text.empty()) return;
  // With a measurer the text is drawn with the very glyphs and widths it was measured with.
  // Without one, at the end, the canvas lays out the text itself from the rectangle's top-left
  // corner.
  if (measurer_) {
    const TextViewInfo& info = measurer_->GetTextViewInfo(text, font_info);
    if (info.FallbackRuns().empty()) {
      DrawGlyphs(font_info, info.Glyphs(), info.CharacterWidths(), rectangle);
      return;
    }
    // Letters the font lacks were measured in another face: each piece is drawn in the face it
    // was measured in, where the pieces before it end.
    const std::span<const uint32_t> glyphs = info.Glyphs();
    const std::span<const int32_t> widths = info.CharacterWidths();
    Rect piece_bounds = rectangle;
    size_t next = 0;
    // Draws one piece and moves piece_bounds.left past it, in layout units, so the pieces must be
    // drawn in text order. Needs a width for each glyph, as subspan does not check its range.
    const auto draw = [&](size_t first, size_t count, const FontFace* face) {
      if (count == 0) return;
      DrawGlyphs(font_info, glyphs.subspan(first, count), widths.subspan(first, count),
                 piece_bounds, face);
      for (size_t i = first; i < first + count; ++i) piece_bounds.left += widths[i];
    };
    for (const FallbackGlyphRun& run : info.FallbackRuns()) {
      // Runs are expected in ascending order. One that starts before next or ends past the glyphs
      // is skipped, and whatever of it is not yet drawn falls to a later piece in the font's own
      // face. With 10 glyphs and runs of 2 at 3 and 1 at 7, the pieces are 0-2, 3-4, 5-6, 7 and
      // 8-9, the second and fourth in their fallback faces.
      if (run.first < next || run.first + run.count > glyphs.size()) continue;
      draw(next, run.first - next, nullptr);
      draw(run.first, run.count, run.face.get());
      next = run.first + run.count;
    }
    draw(next, glyphs.size() - next, nullptr);
    return;
  }
  painting::Font font{font_info.Name(), static_cast<float>(font_info.EmHeight() * mapping_.scale_y),
                      font_info.Bold(), font_info.Italic()};
  canvas_.DrawText(
      text, font, TextForeColor(),
      ToDevice(PointF{static_cast<float>(rectangle.left), static_cast<float>(rectangle.top)}));
}

void CanvasPainter::DrawString(std::u16string_view text, const Brush& brush,
                               const painting::Font& font, float x, float y) {
  painting::Font device_font = font;
  device_font.size = static_cast<float>(font.size * mapping_.scale_y);
  canvas_.DrawText(text, device_font, brush.color, ToDevice(PointF{x, y}));
}

// Measures at device size and divides back, so the result is in layout units and matches what
// DrawString draws with the same font: at scale 2 a size 10 font is measured at 20, and 80 by 24
// pixels are returned as 40 by 12.
SizeF CanvasPainter::MeasureString(std::u16string_view text, const painting::Font& font) {
  painting::Font device_font = font;
  device_font.size = static_cast<float>(font.size * mapping_.scale_y);
  const painting::SizeF size = canvas_.MeasureText(text, device_font);
  return {static_cast<float>(size.cx / mapping_.scale_x),
          static_cast<float>(size.cy / mapping_.scale_y)};
}

void CanvasPainter::DrawSpacesString(std::u16string_view text, const FontInfo& font_info,
                                     const Rect& rectangle) {
  // The same even spread with or without a rotation: the canvas's transform turns the run.
  if (text.empty()) return;
  const FontFace* face = font_info.Face();
  if (!face) return;
  const auto n = static_cast<int32_t>(text.size());
  // A rectangle too wide for 32 bits is no real one; its spaces draw nothing.
  const int64_t wide = static_cast<int64_t>(rectangle.right) - rectangle.left;
  if (wide <= 0 || wide > INT32_MAX) return;
  const auto width = static_cast<int32_t>(wide);
  std::vector<uint32_t> glyphs(text.size());
  std::vector<int32_t> advances(text.size());
  // The remainder goes one unit each to the first spaces, so the advances add up to exactly the
  // width: 10 over 3 spaces gives 4, 3, 3.
  for (int32_t i = 0; i < n; ++i) {
    glyphs[i] = face->GlyphIndex(text[i]);
    advances[i] = width / n + (i < width % n ? 1 : 0);
  }
  DrawGlyphs(font_info, glyphs, advances, rectangle);
}

void CanvasPainter::FillRectangle(const Brush& brush, const RectF& bounds) {
  canvas_.FillRect(brush, ToDevice(bounds));
}

void CanvasPainter::FillRectangle(const Brush& brush, const Rect& bounds) {
  canvas_.FillRect(brush, ToDevice(bounds));
}

void CanvasPainter::FillRectangle(uint32_t color, const Rect& bounds) {
  canvas_.FillRect(Brush{color}, ToDevice(bounds));
}

void CanvasPainter::DrawRectangle(const Pen& pen, const Rect& bounds) {
  canvas_.DrawRect(ToDevice(pen), ToDevice(bounds));
}

void CanvasPainter::FillEllipse(const Brush& brush, const Rect& bounds) {
  canvas_.FillEllipse(brush, ToDevice(bounds));
}

void CanvasPainter::DrawImage(const OfficeImage& image, const Rect& bounds,
                              ImageSizeMode /*sizing*/) {
  if (bounds.right <= bounds.left || bounds.bottom <= bounds.top) return;
  const RectF box{static_cast<float>(bounds.left), static_cast<float>(bounds.top),
                  static_cast<float>(static_cast<double>(bounds.right) - bounds.left),
                  static_cast<float>(static_cast<double>(bounds.bottom) - bounds.top)};
  if (const auto* metafile = dynamic_cast<const OfficeMetafile*>(&image)) {
    // The hook is copied under the lock and called after it is released, so a hook that draws a
    // metafile or installs another hook does not deadlock. With no hook set, the metafile draws
    // nothing.
    MetafileDrawingHook hook;
    {
      std::lock_guard lock(HookMutex());
      hook = Hook();
    }
    if (hook) hook(canvas_, *metafile, ToDevice(box));
    return;
  }
  const std::shared_ptr<const Picture> picture = image.NativeImage();
  if (!picture || picture->IsEmpty()) return;
  // Snapping compares upright pixel sizes and makes no sense under a rotation, so a turned picture
  // keeps its box.
  const RectF corrected = HasTransform()
                              ? box
                              : SnapToDevicePixelsHelper::GetCorrectedBounds(
                                    *this, Size{picture->Width(), picture->Height()}, box);
  canvas_.DrawPicture(*picture, ToDevice(corrected));
}

void CanvasPainter::DrawLine(const Pen& pen, float x1, float y1, float x2, float y2) {
  const painting::PointF points[2] = {ToDevice(PointF{x1, y1}), ToDevice(PointF{x2, y2})};
  canvas_.DrawLines(ToDevice(pen), points);
}

void CanvasPainter::DrawLines(const Pen& pen, std::span<const PointF> points) {
  if (points.empty()) return;
  std::vector<painting::PointF> device(points.size());
  for (size_t i = 0; i < points.size(); ++i) device[i] = ToDevice(points[i]);
  canvas_.DrawLines(ToDevice(pen), device);
}

void CanvasPainter::FillPolygon(const Brush& brush, std::span<const PointF> points) {
  if (points.empty()) return;
  std::vector<painting::PointF> device(points.size());
  for (size_t i = 0; i < points.size(); ++i) device[i] = ToDevice(points[i]);
  // Slanted edges look ragged without anti-aliasing; only this call gets it.
  const bool old_smoothing = canvas_.Smoothing();
  canvas_.SetSmoothing(true);
  canvas_.FillPolygon(brush, device);
  canvas_.SetSmoothing(old_smoothing);
}

void CanvasPainter::ExcludeCellBounds(const Rect& rect, const Rect& /*row_bounds*/) {
  // Empty or inverted bounds must stop here: ToClipDevice orders the edges by min and max, so an
  // inverted rectangle would cut a real hole. The hole is made on the canvas only and does not
  // show in rectangular_clip_bounds_.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  canvas_.ExcludeClipRect(
      ToClipDevice(RectF{static_cast<float>(rect.left), static_cast<float>(rect.top),
                         static_cast<float>(rect.Width()), static_cast<float>(rect.Height())}));
}

void CanvasPainter::TransformToPixels(std::span<PointF> points) {
  // Uses the transform in force now, pushed rotations included, unlike ToClipDevice.
  const painting::Matrix transform = canvas_.Transform();
  for (PointF& p : points) {
    p = transform.Apply(ToDevice(p));
  }
}

// The inverse of TransformToPixels, undoing its steps in reverse: first the canvas transform, then
// the mapping. With scale 2 and shift 10 on the canvas, pixel 30 becomes (20 * 2) / 4 = 10 before
// the mapping is undone. A transform with determinant 0 has no inverse, so only the mapping is
// undone then. Both calls must see the same canvas transform for a round trip to hold.
void CanvasPainter::TransformToLayoutUnits(std::span<PointF> points) {
  const painting::Matrix m = canvas_.Transform();
  const double det = static_cast<double>(m.m11) * m.m22 - static_cast<double>(m.m12) * m.m21;
  for (PointF& p : points) {
    double x = p.x;
    double y = p.y;
    if (det != 0) {
      const double dx = x - m.dx;
      const double dy = y - m.dy;
      x = (dx * m.m22 - dy * m.m21) / det;
      y = (dy * m.m11 - dx * m.m12) / det;
    }
    p = {static_cast<float>((x - mapping_.offset_x) / mapping_.scale_x),
         static_cast<float>((y - mapping_.offset_y) / mapping_.scale_y)};
  }
}

void CanvasPainter::PushRotationTransform(PointF center, float angle_in_degrees) {
  canvas_.Save();
  ++transforms_stack_count_;
  // The clip is saved beside the canvas state, so that a SetClipBounds made while rotated is
  // forgotten in both places by PopTransform.
  rotation_clips_.push_back(rectangular_clip_bounds_);
  const painting::PointF c = ToDevice(center);
  painting::Matrix transform = canvas_.Transform();
  // Moves to the centre, turns, and moves back, so the centre stays where it is. It is built on
  // the current transform, so rotations nest.
  transform.Translate(c.x, c.y);
  transform.Rotate(angle_in_degrees);
  transform.Translate(-c.x, -c.y);
  canvas_.SetTransform(transform);
}

void CanvasPainter::PopTransform() {
  // A pop without a push is ignored; otherwise Restore would undo a state saved on the canvas by
  // someone else. The count and rotation_clips_ grow and shrink together, so back() has an element
  // here.
  if (transforms_stack_count_ == 0) return;
  canvas_.Restore();
  --transforms_stack_count_;
  rectangular_clip_bounds_ = rotation_clips_.back();
  rotation_clips_.pop_back();
}

void CanvasPainter::PushSmoothingMode(bool high_quality) {
  // Remembers the canvas's actual mode rather than a default, so nested pushes return to what was
  // set before them.
  smoothing_modes_.push_back(canvas_.Smoothing());
  canvas_.SetSmoothing(high_quality);
}

void CanvasPainter::PopSmoothingMode() {
  if (smoothing_modes_.empty()) return;
  canvas_.SetSmoothing(smoothing_modes_.back());
  smoothing_modes_.pop_back();
}

void CanvasPainter::PushPixelOffsetMode(bool high_quality) {
  // Kept on a stack of its own, so these pushes need not nest with those of the smoothing mode.
  pixel_offset_modes_.push_back(canvas_.HighQualityPixelOffset());
  canvas_.SetHighQualityPixelOffset(high_quality);
}

void CanvasPainter::PopPixelOffsetMode() {
  if (pixel_offset_modes_.empty()) return;
  canvas_.SetHighQualityPixelOffset(pixel_offset_modes_.back());
  pixel_offset_modes_.pop_back();
}

}  // namespace qw
