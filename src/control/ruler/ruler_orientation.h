// The two directions a ruler runs in. One piece of ruler code serves both rulers by asking the
// orientation for the primary (along the ruler) and secondary (across it) coordinate.
#pragma once

#include <cstdint>

#include "model/core/geometry.h"

namespace qw {

class Orientation {
 public:
  virtual ~Orientation() = default;
  virtual Point CreatePoint(int32_t primary, int32_t secondary) const = 0;
  virtual int32_t GetFarPrimaryCoordinate(const Rect& r) const = 0;
  virtual float GetFarPrimaryCoordinate(const RectF& r) const = 0;
  virtual int32_t GetNearPrimaryCoordinate(const Rect& r) const = 0;
  virtual float GetNearPrimaryCoordinate(const RectF& r) const = 0;
  virtual int32_t GetPrimaryCoordinate(Point p) const = 0;
  virtual float GetPrimaryCoordinateExtent(const RectF& r) const = 0;
  virtual int32_t GetSecondaryCoordinate(Point p) const = 0;
  // The rectangle moved so that its near edge is at `value`, its extent kept.
  virtual RectF SetNearPrimaryCoordinate(const RectF& r, float value) const = 0;
};

class HorizontalOrientation final : public Orientation {
 public:
  Point CreatePoint(int32_t primary, int32_t secondary) const override {
    return {primary, secondary};
  }
  int32_t GetFarPrimaryCoordinate(const Rect& r) const override { return r.right; }
  float GetFarPrimaryCoordinate(const RectF& r) const override { return r.x + r.width; }
  int32_t GetNearPrimaryCoordinate(const Rect& r) const override { return r.left; }
  float GetNearPrimaryCoordinate(const RectF& r) const override { return r.x; }
  int32_t GetPrimaryCoordinate(Point p) const override { return p.x; }
  float GetPrimaryCoordinateExtent(const RectF& r) const override { return r.width; }
  int32_t GetSecondaryCoordinate(Point p) const override { return p.y; }
  RectF SetNearPrimaryCoordinate(const RectF& r, float value) const override {
    return {value, r.y, r.width, r.height};
  }
};

class VerticalOrientation final : public Orientation {
 public:
  Point CreatePoint(int32_t primary, int32_t secondary) const override {
    return {secondary, primary};
  }
  int32_t GetFarPrimaryCoordinate(const Rect& r) const override { return r.bottom; }
  float GetFarPrimaryCoordinate(const RectF& r) const override { return r.y + r.height; }
  int32_t GetNearPrimaryCoordinate(const Rect& r) const override { return r.top; }
  float GetNearPrimaryCoordinate(const RectF& r) const override { return r.y; }
  int32_t GetPrimaryCoordinate(Point p) const override { return p.y; }
  float GetPrimaryCoordinateExtent(const RectF& r) const override { return r.height; }
  int32_t GetSecondaryCoordinate(Point p) const override { return p.x; }
  RectF SetNearPrimaryCoordinate(const RectF& r, float value) const override {
    return {r.x, value, r.width, r.height};
  }
};

// Rectangles from an origin and a size, as the ruler code builds them.
constexpr Rect RectFromSize(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, left + width, top + height};
}
constexpr RectF ToRectF(const Rect& r) {
  return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.Width()),
          static_cast<float>(r.Height())};
}
// Each edge rounded on its own.
Rect RoundRect(const RectF& r);
// Left inclusive, right exclusive, as hit tests go.
constexpr bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace qw
