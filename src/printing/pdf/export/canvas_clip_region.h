// The clip of the PDF render canvas. PDF content cannot be asked what its clip is, so the canvas
// keeps its own: a list of regions, each a rectangle list under the world transform that was
// current when it was made. The effective clip is the intersection of all of them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/painting/painter.h"

namespace qw::pdf {

enum class RegionOperation : uint8_t { Set, Add, Subtract, Intersect };

// Rectangles (right and bottom exclusive) that do not overlap, under `Transform()`.
class CanvasRegion {
 public:
  CanvasRegion() = default;
  CanvasRegion(const painting::Rect& r, const painting::Matrix& xform);

  const std::vector<painting::Rect>& Rects() const { return rects_; }
  const painting::Matrix& Transform() const { return xform_; }
  painting::Rect Bounds() const;
  bool IsEmpty() const { return rects_.empty(); }
  bool Intersects(const painting::Rect& r) const;
  std::unique_ptr<CanvasRegion> Clone() const { return std::make_unique<CanvasRegion>(*this); }
  void Combine(const painting::Rect& r, RegionOperation operation);
  void Combine(const CanvasRegion& other, RegionOperation operation);

 private:
  void Subtract(const painting::Rect& r);
  void Intersect(const painting::Rect& r);

  std::vector<painting::Rect> rects_;
  painting::Matrix xform_;
};

class CanvasClipRegion {
 public:
  static constexpr int32_t kDefaultCanvasSize = 30000;

  const std::vector<std::unique_ptr<CanvasRegion>>& Regions() const { return regions_; }
  painting::Size CanvasSize() const { return canvas_size_; }
  // Drops every region.
  void SetCanvasSize(painting::Size size);
  std::unique_ptr<CanvasClipRegion> Clone() const;
  // Whether any part of `r` (canvas coordinates under `xform`) may be inside the clip. Regions
  // under another transform than `xform` cannot be compared cheaply and never cull.
  bool Contains(const painting::Rect& r, const painting::Matrix& xform) const;
  void Combine(const painting::Rect& r, RegionOperation operation, const painting::Matrix& xform);
  void Combine(const CanvasRegion& region, RegionOperation operation,
               const painting::Matrix& xform);
  void Exclude(const painting::Rect& r, const painting::Matrix& xform) {
    Combine(r, RegionOperation::Subtract, xform);
  }
  void Intersect(const painting::Rect& r, const painting::Matrix& xform) {
    Combine(r, RegionOperation::Intersect, xform);
  }
  // The last region when it is under `xform`, else a new one covering the whole canvas as seen
  // under `xform`, appended.
  CanvasRegion& RegionForTransform(const painting::Matrix& xform);

 private:
  painting::Size canvas_size_{kDefaultCanvasSize, kDefaultCanvasSize};
  std::vector<std::unique_ptr<CanvasRegion>> regions_;
};

bool SameTransform(const painting::Matrix& a, const painting::Matrix& b);
bool IsIdentity(const painting::Matrix& m);
// `a` applied first, then `b`.
painting::Matrix CombineTransforms(const painting::Matrix& a, const painting::Matrix& b);
// The inverse, or nothing for a transform that flattens the plane.
bool InvertTransform(const painting::Matrix& m, painting::Matrix& inverse);

}  // namespace qw::pdf
