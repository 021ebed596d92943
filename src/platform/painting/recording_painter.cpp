/*
 * Holds the clip, transform and device mapping in plain fields and logs the calls that change,
 * measure or draw. Setters update their field and add a line, and the getters answer from the same
 * fields, so code that reads a value, changes it and puts it back can be checked both by state and
 * by log. Drawing goes through Draw, which can be made to fail. PushState and PopState cover the
 * clip and the world transform only; callers restore the mapping and page settings themselves.
 */
#include "platform/painting/recording_painter.h"

#include <algorithm>
#include <stdexcept>

#include "base/utf.h"

namespace qw::painting {

namespace {

// std::to_string gives six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5", and 10
// loses its point too.
std::string Num(double v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void RecordingPainter::SetTransform(const Matrix& matrix) {
  transform_ = matrix;
  Record("SetTransform " + Num(matrix.m11) + " " + Num(matrix.m12) + " " + Num(matrix.m21) + " " +
         Num(matrix.m22) + " " + Num(matrix.dx) + " " + Num(matrix.dy));
}

void RecordingPainter::SetClip(const ClipRegion& region) {
  clip_ = region;
  Record(region.infinite ? "SetClip infinite"
                         : "SetClip " + std::to_string(region.rectangles.size()) + " rectangles");
}

void RecordingPainter::SetClipRect(const RectF& rect, CombineMode mode) {
  Record("SetClipRect " + Num(rect.x) + " " + Num(rect.y) + " " + Num(rect.width) + " " +
         Num(rect.height) + " mode " + std::to_string(static_cast<int>(mode)));
  // Replace leaves exactly this rectangle. Modes other than Replace and Exclude add it to the
  // list, so the list tells which rectangles were passed, not the exact area they leave.
  if (mode == CombineMode::Replace) {
    clip_ = {false, {rect}};
  } else if (mode == CombineMode::Exclude) {
    // Kept as the rectangles the clip had; an exact region is not needed by the tests.
    clip_.infinite = false;
  } else {
    clip_.infinite = false;
    clip_.rectangles.push_back(rect);
  }
}

RectF RecordingPainter::ClipBounds() const {
  // A finite clip with an empty list, as Exclude makes from an infinite one, gets the same wide
  // bounds as an infinite clip.
  if (clip_.infinite || clip_.rectangles.empty()) return {-4194304, -4194304, 8388608, 8388608};
  float left = clip_.rectangles[0].x;
  float top = clip_.rectangles[0].y;
  float right = left + clip_.rectangles[0].width;
  float bottom = top + clip_.rectangles[0].height;
  // Grows the box around every rectangle: 0 0 10 10 and 5 5 20 10 give 0 0 25 15.
  for (const RectF& r : clip_.rectangles) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  return {left, top, right - left, bottom - top};
}

void RecordingPainter::SetPageUnit(PageUnit unit) {
  page_unit_ = unit;
  // Logs the enum's number, Pixel as 2, so reordering the enum changes the expected logs.
  Record("SetPageUnit " + std::to_string(static_cast<int>(unit)));
}

void RecordingPainter::SetPageScale(float scale) {
  page_scale_ = scale;
  Record("SetPageScale " + Num(scale));
}

void RecordingPainter::SetMapMode(MapMode mode) {
  map_mode_ = mode;
  Record("SetMapMode " + std::to_string(static_cast<int>(mode)));
}

void RecordingPainter::SetWindowOrigin(Point origin) {
  window_origin_ = origin;
  Record("SetWindowOrigin " + std::to_string(origin.x) + " " + std::to_string(origin.y));
}

void RecordingPainter::SetWindowExtent(Size extent) {
  window_extent_ = extent;
  Record("SetWindowExtent " + std::to_string(extent.cx) + " " + std::to_string(extent.cy));
}

void RecordingPainter::SetViewportExtent(Size extent) {
  viewport_extent_ = extent;
  Record("SetViewportExtent " + std::to_string(extent.cx) + " " + std::to_string(extent.cy));
}

void RecordingPainter::SetDeviceClip(const std::optional<Rect>& rect) {
  device_clip_ = rect;
  Record(rect ? "SetDeviceClip " + std::to_string(rect->left) + " " + std::to_string(rect->top) +
                    " " + std::to_string(rect->right) + " " + std::to_string(rect->bottom)
              : "SetDeviceClip none");
}

Point RecordingPainter::LogicalToDevice(Point point) const {
  auto map = [](int32_t v, int32_t origin, int32_t window, int32_t viewport) {
    // A zero window extent would divide by zero; the offset is then passed on unscaled.
    if (window == 0) return v - origin;
    // Multiplies in 64 bits before dividing, so the product does not overflow and precision is
    // kept. With origin 50, window 500 and viewport 250, 150 gives 100 * 250 / 500 = 50; a
    // viewport origin of 10 makes it 60. Fractions are cut towards zero.
    return static_cast<int32_t>((int64_t{v} - origin) * viewport / window);
  };
  return {
      map(point.x, window_origin_.x, window_extent_.cx, viewport_extent_.cx) + viewport_origin.x,
      map(point.y, window_origin_.y, window_extent_.cy, viewport_extent_.cy) + viewport_origin.y};
}

void RecordingPainter::PushState() {
  states_.emplace_back(clip_, transform_);
  Record("PushState");
}

void RecordingPainter::PopState() {
  // An unmatched pop leaves the state alone and shows up in the log rather than as an exception.
  if (states_.empty()) {
    Record("PopState without PushState");
    return;
  }
  // Writes the fields directly, so no SetTransform or SetClip line appears for a pop.
  transform_ = states_.back().second;
  clip_ = states_.back().first;
  states_.pop_back();
  Record("PopState");
}

SizeF RecordingPainter::MeasureString(std::u16string_view text, const Font&, const StringFormat&,
                                      float) {
  Record("MeasureString " + Utf16ToUtf8(text));
  // Without a callback each UTF-16 unit counts 7 wide, so "abc" measures 21 by 12 whatever the
  // font or maximum width.
  if (measure) return measure(text);
  return {7.0f * static_cast<float>(text.size()), 12};
}

void RecordingPainter::Draw(std::string line) {
  // Logged before the throw, so a failed drawing call still shows in the log.
  Record(std::move(line));
  if (throw_on_draw) throw std::runtime_error("drawing failed");
}

void RecordingPainter::DrawString(std::u16string_view text, const Font&, uint32_t,
                                  const RectF& rect, const StringFormat&) {
  Draw("DrawString " + Utf16ToUtf8(text) + " " + Num(rect.x) + " " + Num(rect.y) + " " +
       Num(rect.width) + " " + Num(rect.height));
}

void RecordingPainter::DrawLines(const Pen&, std::span<const PointF> points) {
  Draw("DrawLines " + std::to_string(points.size()));
}

void RecordingPainter::FillPolygon(uint32_t, std::span<const PointF> points, FillMode) {
  Draw("FillPolygon " + std::to_string(points.size()));
}

}  // namespace qw::painting
