/*
 * Finds the upright rectangle that a rotated rectangle covers: Rotation builds the matrix,
 * CalculateTransformedBounds sends the four corners through TransformPoint, and
 * GetBoundingRectangle takes their extremes. Corners are rounded before the extremes are taken, so
 * the result bounds the rounded corners.
 */
#include "layout/fonts/transformed_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qw {

TransformMatrix TransformMatrix::Rotation(double degrees, double center_x, double center_y) {
  const double radians = degrees * std::numbers::pi / 180;
  const double cos = std::cos(radians);
  const double sin = std::sin(radians);
  TransformMatrix result;
  result.m11_ = cos;
  result.m12_ = sin;
  result.m21_ = -sin;
  result.m22_ = cos;
  // The offset keeps the centre in place. For 90 degrees about (10, 0), dx is 10 and dy is -10, so
  // (10, 0) maps to itself and (20, 0) to (10, 10).
  result.dx_ = center_x - center_x * cos + center_y * sin;
  result.dy_ = center_y - center_x * sin - center_y * cos;
  return result;
}

Point TransformMatrix::TransformPoint(Point point) const {
  const double x = m11_ * point.x + m21_ * point.y + dx_;
  const double y = m12_ * point.x + m22_ * point.y + dy_;
  return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

Rect GetBoundingRectangle(std::span<const Point> points) {
  if (points.empty()) return {};
  // Starts from the first point; from a zero rectangle, points far from the origin would give
  // bounds stretched to reach it.
  Rect result{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    result.left = std::min(result.left, p.x);
    result.top = std::min(result.top, p.y);
    result.right = std::max(result.right, p.x);
    result.bottom = std::max(result.bottom, p.y);
  }
  return result;
}

Rect CalculateTransformedBounds(const Rect& rect, const TransformMatrix& matrix) {
  const std::array<Point, 4> corners = {matrix.TransformPoint({rect.right, rect.bottom}),
                                        matrix.TransformPoint({rect.right, rect.top}),
                                        matrix.TransformPoint({rect.left, rect.bottom}),
                                        matrix.TransformPoint({rect.left, rect.top})};
  return GetBoundingRectangle(corners);
}

}  // namespace qw
