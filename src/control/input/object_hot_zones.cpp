/*
 * Turns a selection handle's zone into the arithmetic of a drag: hit testing, the cursor, new
 * bounds and rotation angles. A RectangularObjectHotZone copies what it needs from the zone once
 * and is not changed by its methods, so the same pointer gives the same result throughout a drag.
 * Pointer positions are first turned back into the object's unrotated frame, where the edges are
 * plain horizontals and verticals. A resize takes CalculateOffset at the press, adds it to later
 * positions, builds the bounds from the sum and then restores the proportions if asked. The free
 * functions at the end do the same for turning: pointer offset to angle, then snapping.
 */
#include "control/input/object_hot_zones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/boxes/selection_layout_items.h"

namespace qw {

namespace {

// Maps the zone's class to an enum value through Accept, so that the rest of the code can switch
// on a kind without casts.
class KindVisitor final : public IHotZoneVisitor {
 public:
  void Visit(const RectangularObjectTopLeftHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::TopLeft;
  }
  void Visit(const RectangularObjectTopMiddleHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::TopMiddle;
  }
  void Visit(const RectangularObjectTopRightHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::TopRight;
  }
  void Visit(const RectangularObjectMiddleLeftHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::MiddleLeft;
  }
  void Visit(const RectangularObjectMiddleRightHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::MiddleRight;
  }
  void Visit(const RectangularObjectBottomLeftHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::BottomLeft;
  }
  void Visit(const RectangularObjectBottomMiddleHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::BottomMiddle;
  }
  void Visit(const RectangularObjectBottomRightHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::BottomRight;
  }
  void Visit(const RectangularObjectRotationHotZone& /*zone*/) override {
    kind = RectangularObjectHotZoneKind::Rotation;
  }

  RectangularObjectHotZoneKind kind = RectangularObjectHotZoneKind::Rotation;
};

// Corners move two edges at once, so they are the sizing handles for which proportions can be
// kept.
bool IsCorner(RectangularObjectHotZoneKind kind) {
  using enum RectangularObjectHotZoneKind;
  return kind == TopLeft || kind == TopRight || kind == BottomLeft || kind == BottomRight;
}

// A side shorter than the minimum grows about its centre.
void Widen(int32_t& near, int32_t& far, int32_t minimum) {
  const int32_t side = far - near;
  if (side >= minimum) return;
  // The division drops the half of an odd difference: with a minimum of 10, the span 10..15
  // becomes 8..18, two units more on the near side and three on the far side. Setting `far` from
  // the new `near` makes the side exactly the minimum.
  near += (side - minimum) / 2;
  far = near + minimum;
}

}  // namespace

RectangularObjectHotZoneKind HotZoneKindOf(const HotZone& zone) {
  KindVisitor visitor;
  zone.Accept(visitor);
  return visitor.kind;
}

// The enlarged bounds are used only when the zone has a gesture indicator and that indicator asks
// for them; a null indicator means the ordinary bounds.
RectangularObjectHotZone::RectangularObjectHotZone(const HotZone& zone,
                                                   const Rect& actual_size_bounds,
                                                   float rotation_in_degrees)
    : kind_(HotZoneKindOf(zone)),
      bounds_(zone.Bounds()),
      extended_bounds_(zone.ExtendedBounds()),
      use_enlarged_(zone.GestureStateIndicator() != nullptr &&
                    zone.GestureStateIndicator()->UseEnlargedHotZones()),
      actual_size_bounds_(actual_size_bounds),
      rotation_in_degrees_(rotation_in_degrees) {}

int32_t RectangularObjectHotZone::MinimumSide(float dpi, float scale_factor) {
  const float product = dpi * scale_factor;
  if (product == 0) return 0;
  // The result is cut to a whole number: 96 dpi at scale 1 gives 31 (31.25), at scale 2 it gives
  // 15 (15.625). Zooming in thus shrinks the minimum in layout units.
  return static_cast<int32_t>(10.0F * 300.0F / product);
}

Rect RectangularObjectHotZone::CalculateActualBounds(float dpi, float scale_factor) const {
  Rect bounds = use_enlarged_ ? extended_bounds_ : bounds_;
  const int32_t minimum = MinimumSide(dpi, scale_factor);
  Widen(bounds.left, bounds.right, minimum);
  Widen(bounds.top, bounds.bottom, minimum);
  return bounds;
}

// With the centre at (100, 100) and a turn of 90 degrees, the pointer at (100, 150), below the
// centre, comes back as (150, 100): the middle of the right edge, which the turn had carried to
// the bottom.
Point RectangularObjectHotZone::ToUnrotated(Point logical) const {
  if (rotation_in_degrees_ == 0) return logical;
  // Turned back about the object's centre: the object is drawn turned clockwise.
  const double radians = -rotation_in_degrees_ * std::numbers::pi / 180.0;
  const double cx = (actual_size_bounds_.left + actual_size_bounds_.right) / 2.0;
  const double cy = (actual_size_bounds_.top + actual_size_bounds_.bottom) / 2.0;
  const double dx = logical.x - cx;
  const double dy = logical.y - cy;
  return {static_cast<int32_t>(std::lround(cx + dx * std::cos(radians) - dy * std::sin(radians))),
          static_cast<int32_t>(std::lround(cy + dx * std::sin(radians) + dy * std::cos(radians)))};
}

bool RectangularObjectHotZone::HitTest(Point logical, float dpi, float scale_factor) const {
  const Rect bounds = CalculateActualBounds(dpi, scale_factor);
  const Point p = ToUnrotated(logical);
  // The right and bottom limits are excluded, so two zones that share an edge never both claim a
  // point on it.
  return p.x >= bounds.left && p.x < bounds.right && p.y >= bounds.top && p.y < bounds.bottom;
}

// Directions are counted counter-clockwise and the object turns clockwise, hence the subtraction.
// SizeNWSE on an object turned by 90 gives 135 - 90 = 45, which is SizeNESW.
RichEditCursor RotateSizingCursor(RichEditCursor cursor, float rotation_in_degrees) {
  float direction = 0;
  switch (cursor) {
    case RichEditCursor::SizeWE:
      direction = 0;
      break;
    case RichEditCursor::SizeNESW:
      direction = 45;
      break;
    case RichEditCursor::SizeNS:
      direction = 90;
      break;
    case RichEditCursor::SizeNWSE:
      direction = 135;
      break;
    default:
      return cursor;
  }
  float a = direction - rotation_in_degrees;
  // Whole turns go first, leaving a value between -360 and 360. A sizing cursor is an axis with
  // two equal ends, so the next steps add or take 180 to reach [0, 180): 0 - 270 = -270 becomes
  // -90, then 90, which is SizeNS.
  a -= std::trunc(a / 360.0F) * 360.0F;
  if (a >= 180) a -= 180;
  if (a <= -180) a += 180;
  if (a < 0) a += 180;
  // Each cursor covers 45 degrees around its own direction; west-east takes both ends of the
  // range, because 0 and 180 are the same axis.
  if (a < 22.5F || a >= 157.5F) return RichEditCursor::SizeWE;
  if (a <= 67.5F) return RichEditCursor::SizeNESW;
  if (a < 112.5F) return RichEditCursor::SizeNS;
  return RichEditCursor::SizeNWSE;
}

RichEditCursor RectangularObjectHotZone::Cursor() const {
  using enum RectangularObjectHotZoneKind;
  RichEditCursor cursor = RichEditCursor::BeginRotate;
  switch (kind_) {
    case TopLeft:
    case BottomRight:
      cursor = RichEditCursor::SizeNWSE;
      break;
    case TopRight:
    case BottomLeft:
      cursor = RichEditCursor::SizeNESW;
      break;
    case TopMiddle:
    case BottomMiddle:
      cursor = RichEditCursor::SizeNS;
      break;
    case MiddleLeft:
    case MiddleRight:
      cursor = RichEditCursor::SizeWE;
      break;
    case Rotation:
      return RichEditCursor::BeginRotate;
  }
  return rotation_in_degrees_ == 0 ? cursor : RotateSizingCursor(cursor, rotation_in_degrees_);
}

// Shift inverts the lock, which is what the inequality says: locked without Shift or unlocked with
// Shift keeps the proportions.
bool RectangularObjectHotZone::CanKeepAspectRatio(bool aspect_ratio_locked, bool shift_held) const {
  if (!IsCorner(kind_) && kind_ != RectangularObjectHotZoneKind::Rotation) return false;
  return aspect_ratio_locked != shift_held;
}

Rect RectangularObjectHotZone::CreateValidBoxBounds(Point logical) const {
  return CreateValidBoxBoundsCore(ToUnrotated(logical));
}

Rect RectangularObjectHotZone::CreateValidBoxBoundsCore(Point p) const {
  using enum RectangularObjectHotZoneKind;
  const Rect& b = actual_size_bounds_;
  // The dragged edge stops one unit short of the opposite edge, so the box never turns inside out.
  // For bounds {100, 100, 300, 200}, dragging TopLeft to (350, 150) gives {299, 150, 300, 200}.
  const int32_t left = std::min(p.x, b.right - 1);
  const int32_t top = std::min(p.y, b.bottom - 1);
  const int32_t right = std::max(p.x, b.left + 1);
  const int32_t bottom = std::max(p.y, b.top + 1);
  switch (kind_) {
    case TopLeft:
      return {left, top, b.right, b.bottom};
    case TopMiddle:
      return {b.left, top, b.right, b.bottom};
    case TopRight:
      return {b.left, top, right, b.bottom};
    case MiddleLeft:
      return {left, b.top, b.right, b.bottom};
    case MiddleRight:
      return {b.left, b.top, right, b.bottom};
    case BottomLeft:
      return {left, b.top, b.right, bottom};
    case BottomMiddle:
      return {b.left, b.top, b.right, bottom};
    case BottomRight:
      return {b.left, b.top, right, bottom};
    case Rotation:
      break;
  }
  // Turning does not resize, so the rotation handle returns the bounds as they are.
  return b;
}

// The offset is edge minus pointer, to be added to later pointer positions so that the edge does
// not jump to the pointer at the press. An axis the handle does not move gets 0.
Point RectangularObjectHotZone::CalculateOffset(Point logical) const {
  using enum RectangularObjectHotZoneKind;
  const Point p = ToUnrotated(logical);
  const Rect& b = actual_size_bounds_;
  switch (kind_) {
    case TopLeft:
      return {b.left - p.x, b.top - p.y};
    case TopMiddle:
      return {0, b.top - p.y};
    case TopRight:
      return {b.right - p.x, b.top - p.y};
    case MiddleLeft:
      return {b.left - p.x, 0};
    case MiddleRight:
      return {b.right - p.x, 0};
    case BottomLeft:
      return {b.left - p.x, b.bottom - p.y};
    case BottomMiddle:
      return {0, b.bottom - p.y};
    case BottomRight:
      return {b.right - p.x, b.bottom - p.y};
    case Rotation:
      break;
  }
  // The rotation handle drags no edge, so its offset leads to the centre of its own zone.
  const Rect& zone = bounds_;
  return {(zone.left + zone.right) / 2 - p.x, (zone.top + zone.bottom) / 2 - p.y};
}

// For BottomLeft on {100, 100, 300, 200} a size of 100 by 50 gives {200, 100, 300, 150}: the top
// right corner stays fixed.
Rect RectangularObjectHotZone::CreateBoundsWithSize(const Rect& bounds, int32_t width,
                                                    int32_t height) const {
  using enum RectangularObjectHotZoneKind;
  switch (kind_) {
    case TopLeft:
      return {bounds.right - width, bounds.bottom - height, bounds.right, bounds.bottom};
    case TopRight:
      return {bounds.left, bounds.bottom - height, bounds.left + width, bounds.bottom};
    case BottomLeft:
      return {bounds.right - width, bounds.top, bounds.right, bounds.top + height};
    case BottomRight:
      return {bounds.left, bounds.top, bounds.left + width, bounds.top + height};
    default:
      return bounds;
  }
}

Rect RectangularObjectHotZone::ForceKeepOriginalAspectRatio(const Rect& bounds, Size original_size,
                                                            bool keep_aspect_ratio) const {
  // An original side of zero or less has no proportions and would be a bad divisor, so the bounds
  // pass through.
  if (!keep_aspect_ratio || original_size.cx <= 0 || original_size.cy <= 0) return bounds;
  // Scales are percentages, not below 1. A 200 by 100 object dragged to 300 by 120 has scales 150
  // and 120; the larger wins and the height becomes 150, so the result is never smaller than the
  // dragged box.
  const float sx = std::max(
      1.0F, static_cast<float>(bounds.Width()) * 100.0F / static_cast<float>(original_size.cx));
  const float sy = std::max(
      1.0F, static_cast<float>(bounds.Height()) * 100.0F / static_cast<float>(original_size.cy));
  int32_t width = bounds.Width();
  int32_t height = bounds.Height();
  if (sx > sy) {
    height = static_cast<int32_t>(std::lround(static_cast<float>(original_size.cy) * sx / 100.0F));
  } else {
    width = static_cast<int32_t>(std::lround(static_cast<float>(original_size.cx) * sy / 100.0F));
  }
  return CreateBoundsWithSize(bounds, width, height);
}

float NormalizeAngle(float angle) {
  // fmod keeps the sign of its argument, so -30 stays -30 and needs the full turn added to become
  // 330.
  float result = std::fmod(angle, 360.0F);
  if (result < 0) result += 360.0F;
  return result;
}

float CalculateSnap(float angle, float base_angle, float delta) {
  return base_angle - delta <= angle && angle < base_angle + delta ? base_angle : angle;
}

// Without Shift, 87 snaps to 90 but 93 stays. With Shift the windows meet without gaps, so every
// angle lands on a step: 22.5 goes to 30, not 15.
float SnapRotationAngle(float angle, bool shift_held) {
  const float step = shift_held ? 15.0F : 90.0F;
  const float delta = shift_held ? 7.5F : 3.0F;
  float result = NormalizeAngle(angle);
  // The loop includes 360 so that angles just below a full turn snap too: 358 becomes 360, and the
  // last normalization makes it 0.
  for (float base = 0; base <= 360.0F; base += step) result = CalculateSnap(result, base, delta);
  return NormalizeAngle(result);
}

float CalculateRotationAngle(float initial_angle, int32_t dx, int32_t dy, bool shift_held) {
  if (dx == 0 && dy == 0) return initial_angle;
  double p = 0;
  if (dy != 0) {
    // atan of dx / dy measures from the vertical, with y growing downwards. Up and right, (10,
    // -10), gives -45, and subtracting it turns the object 45 clockwise.
    p = std::atan(static_cast<double>(dx) / dy) * 180.0 / std::numbers::pi;
  } else {
    p = dx < 0 ? -90.0 : 90.0;
  }
  // atan cannot tell a direction from its opposite, so the lower half gets half a turn: (10, 10)
  // gives 45 + 180 = 225, which from an initial angle of 0 normalizes to 135.
  if (dy > 0) p += 180.0;
  // A level pointer was given the sign of dx, opposite to the other cases. The flip makes (10, 0)
  // add 90 to the initial angle and (-10, 0) subtract 90.
  if (std::abs(p) == 90.0) p = -p;
  return SnapRotationAngle(initial_angle - static_cast<float>(p), shift_held);
}

}  // namespace qw
