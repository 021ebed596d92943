// Rotated floating objects and printing need the rectangle a transformed rectangle covers.
#pragma once

#include <span>

#include "model/core/geometry.h"

namespace qw {

// An affine transform of layout points: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
class TransformMatrix {
 public:
  TransformMatrix() = default;
  // A rotation by `degrees` about (center_x, center_y); positive turns clockwise on the page
  // (y grows downwards).
  static TransformMatrix Rotation(double degrees, double center_x, double center_y);
  // Rounded to the nearest layout unit.
  Point TransformPoint(Point point) const;

 private:
  double m11_ = 1;
  double m12_ = 0;
  double m21_ = 0;
  double m22_ = 1;
  double dx_ = 0;
  double dy_ = 0;
};

// The smallest rectangle holding every point; empty for no points.
Rect GetBoundingRectangle(std::span<const Point> points);
// The bounding rectangle of the rectangle's four transformed corners.
Rect CalculateTransformedBounds(const Rect& rect, const TransformMatrix& matrix);

}  // namespace qw
