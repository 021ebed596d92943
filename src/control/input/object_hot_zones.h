// The handles around a selected picture, shape or text box as the mouse sees them: whether the
// pointer is on one (a small handle is caught within ten pixels at 300 units per inch), the
// cursor it shows (turned with the object), and how dragging it turns the pointer into new
// object bounds, keeping the proportions where the handle and the lock say so. The selection
// layout places the zones; everything here works in the object's unrotated frame.
#pragma once

#include <cstdint>

#include "control/input/rich_edit_mouse_controller.h"
#include "model/core/geometry.h"
#include "model/core/size.h"

namespace qw {

class HotZone;

enum class RectangularObjectHotZoneKind : uint8_t {
  TopLeft,
  TopMiddle,
  TopRight,
  MiddleLeft,
  MiddleRight,
  BottomLeft,
  BottomMiddle,
  BottomRight,
  Rotation,
};

RectangularObjectHotZoneKind HotZoneKindOf(const HotZone& zone);

// One handle of an object whose actual-size bounds (layout units, unrotated) are known. It keeps
// copies of the zone's places, so that it outlives a rebuild of the selection layout.
class RectangularObjectHotZone {
 public:
  // `rotation_in_degrees` clockwise about the centre of `actual_size_bounds`.
  RectangularObjectHotZone(const HotZone& zone, const Rect& actual_size_bounds,
                           float rotation_in_degrees);

  RectangularObjectHotZoneKind Kind() const { return kind_; }
  // Ten pixels at 300 units per inch; 0 for a zero resolution or scale.
  static int32_t MinimumSide(float dpi, float scale_factor);
  // The zone (enlarged for touch when the indicator says so) with each side at least the minimum,
  // widened about its centre.
  Rect CalculateActualBounds(float dpi, float scale_factor) const;
  bool HitTest(Point logical, float dpi, float scale_factor) const;
  // The handle's sizing cursor, turned to the nearest direction of the rotated object.
  RichEditCursor Cursor() const;
  // Corners and the rotation handle keep the proportions by the lock, Shift inverting it; edges
  // never do.
  bool CanKeepAspectRatio(bool aspect_ratio_locked, bool shift_held) const;
  // The bounds the pointer gives the object: never narrower or lower than one unit.
  Rect CreateValidBoxBounds(Point logical) const;
  // The same for a point already in the object's unrotated frame.
  Rect CreateValidBoxBoundsCore(Point unrotated) const;
  // Where the pointer is from the edge the handle drags.
  Point CalculateOffset(Point logical) const;
  // The size anchored at the side opposite the handle; other handles keep the bounds.
  Rect CreateBoundsWithSize(const Rect& bounds, int32_t width, int32_t height) const;
  // The bounds brought back to the original proportions by the larger of the two scales.
  Rect ForceKeepOriginalAspectRatio(const Rect& bounds, Size original_size,
                                    bool keep_aspect_ratio) const;
  // The point in the object's unrotated frame.
  Point ToUnrotated(Point logical) const;

 private:
  RectangularObjectHotZoneKind kind_;
  Rect bounds_;
  Rect extended_bounds_;
  bool use_enlarged_ = false;
  Rect actual_size_bounds_;
  float rotation_in_degrees_;
};

// The sizing cursor whose direction (west-east 0°, north-east 45°, north-south 90°, north-west
// 135°) is nearest to `cursor`'s turned by the rotation; other cursors are not turned.
RichEditCursor RotateSizingCursor(RichEditCursor cursor, float rotation_in_degrees);

// Turning an object by its rotation handle, in degrees clockwise from straight up.
// The angle in [0, 360).
float NormalizeAngle(float angle);
// `base` when the angle lies in [base - delta, base + delta), else the angle.
float CalculateSnap(float angle, float base_angle, float delta);
// Onto right angles within 3 degrees (below) or less than 3 (above); with Shift onto every 15.
float SnapRotationAngle(float angle, bool shift_held);
// The angle the pointer gives: (dx, dy) is its offset from the object's centre in the unrotated
// frame; no offset keeps the initial angle.
float CalculateRotationAngle(float initial_angle, int32_t dx, int32_t dy, bool shift_held);

}  // namespace qw
