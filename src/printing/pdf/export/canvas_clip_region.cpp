/*
 * Keeps clip areas as lists of rectangles and does the set arithmetic on them, with the affine
 * matrix helpers this needs. CanvasClipRegion picks or appends the region for a transform, and
 * that region then applies the operation in its own coordinates. Empty rectangles are dropped on
 * the way in, so an empty list means that nothing is left of a region. The canvas size has to be
 * set first, because setting it discards the regions and later ones take their starting area from
 * it.
 */
#include "printing/pdf/export/canvas_clip_region.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qw::pdf {
namespace {

using painting::Matrix;
using painting::Rect;

bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Disjoint inputs give a rectangle whose edges are reversed, so a result has to pass IsEmptyRect
// before it is stored: {0,0,10,10} and {20,0,30,10} give {20,0,10,10}.
Rect IntersectRects(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Casting a double outside the int32_t range is undefined, so the value is limited to 2^30 either
// way before the cast.
int32_t ClampToInt32(double v) {
  constexpr double kLimit = 1 << 30;
  return static_cast<int32_t>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

bool IsIdentity(const Matrix& m) { return SameTransform(m, Matrix{}); }

bool SameTransform(const Matrix& a, const Matrix& b) {
  constexpr float kTolerance = 1e-6f;
  auto near = [](float x, float y) {
    // The tolerance is absolute up to 1 and grows with larger values, so big offsets still match
    // after float rounding: 1000 and 1000.0005 differ by less than the 0.001 allowed.
    return std::fabs(x - y) <= kTolerance * std::max({1.0f, std::fabs(x), std::fabs(y)});
  };
  return near(a.m11, b.m11) && near(a.m12, b.m12) && near(a.m21, b.m21) && near(a.m22, b.m22) &&
         near(a.dx, b.dx) && near(a.dy, b.dy);
}

Matrix CombineTransforms(const Matrix& a, const Matrix& b) {
  // The offset of `a` passes through the linear part of `b`, so order matters: a move by 10 and
  // then a scale of 2 gives dx = 20, the reverse gives 10.
  return {a.m11 * b.m11 + a.m12 * b.m21,      a.m11 * b.m12 + a.m12 * b.m22,
          a.m21 * b.m11 + a.m22 * b.m21,      a.m21 * b.m12 + a.m22 * b.m22,
          a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

bool InvertTransform(const Matrix& m, Matrix& inverse) {
  const double det = double{m.m11} * m.m22 - double{m.m12} * m.m21;
  // On this path `inverse` keeps whatever the caller had in it. A uniform scale of 1e-7 has the
  // determinant 1e-14 and is refused.
  if (std::fabs(det) < 1e-12) return false;
  const double i11 = m.m22 / det;
  const double i12 = -m.m12 / det;
  const double i21 = -m.m21 / det;
  const double i22 = m.m11 / det;
  // The offset is sent through the inverted linear part and negated. For a scale of 2 with dx =
  // 10, i11 is 0.5 and the new dx is -5, so 3 maps to 16 and back to 3.
  inverse = {static_cast<float>(i11),
             static_cast<float>(i12),
             static_cast<float>(i21),
             static_cast<float>(i22),
             static_cast<float>(-(m.dx * i11 + m.dy * i21)),
             static_cast<float>(-(m.dx * i12 + m.dy * i22))};
  return true;
}

CanvasRegion::CanvasRegion(const Rect& r, const Matrix& xform) : xform_(xform) {
  if (!IsEmptyRect(r)) rects_.push_back(r);
}

Rect CanvasRegion::Bounds() const {
  if (rects_.empty()) return {};
  Rect b = rects_[0];
  for (const Rect& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool CanvasRegion::Intersects(const Rect& r) const {
  // Rectangles that merely share an edge have a zero-width intersection and do not count.
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const Rect& own) { return !IsEmptyRect(IntersectRects(own, r)); });
}

void CanvasRegion::Intersect(const Rect& r) {
  std::vector<Rect> kept;
  for (const Rect& own : rects_) {
    const Rect i = IntersectRects(own, r);
    if (!IsEmptyRect(i)) kept.push_back(i);
  }
  rects_ = std::move(kept);
}

// The bands above and below take the full width and the side bands just the height of the cut, so
// the pieces never overlap. Cutting {5,5,15,15} from {0,0,10,10} leaves {0,0,10,5} and {0,5,5,10};
// the other two bands are empty. An empty cut changes nothing.
void CanvasRegion::Subtract(const Rect& cut) {
  std::vector<Rect> kept;
  for (const Rect& own : rects_) {
    const Rect i = IntersectRects(own, cut);
    if (IsEmptyRect(i)) {
      kept.push_back(own);
      continue;
    }
    // Up to four bands around the cut: above, below, and left and right of it between them.
    const Rect parts[] = {{own.left, own.top, own.right, i.top},
                          {own.left, i.bottom, own.right, own.bottom},
                          {own.left, i.top, i.left, i.bottom},
                          {i.right, i.top, own.right, i.bottom}};
    for (const Rect& p : parts) {
      if (!IsEmptyRect(p)) kept.push_back(p);
    }
  }
  rects_ = std::move(kept);
}

void CanvasRegion::Combine(const Rect& r, RegionOperation operation) {
  switch (operation) {
    case RegionOperation::Set:
      rects_.clear();
      if (!IsEmptyRect(r)) rects_.push_back(r);
      break;
    case RegionOperation::Add:
      // Cutting `r` out first lets it be appended whole without overlapping what is already
      // listed.
      Subtract(r);
      if (!IsEmptyRect(r)) rects_.push_back(r);
      break;
    case RegionOperation::Subtract:
      Subtract(r);
      break;
    case RegionOperation::Intersect:
      Intersect(r);
      break;
  }
}

// Uses the rectangles of `other` as they are and ignores its transform, so both regions must
// already be in the same coordinates.
void CanvasRegion::Combine(const CanvasRegion& other, RegionOperation operation) {
  switch (operation) {
    case RegionOperation::Set:
      rects_ = other.rects_;
      break;
    case RegionOperation::Add:
      for (const Rect& r : other.rects_) Combine(r, RegionOperation::Add);
      break;
    case RegionOperation::Subtract:
      for (const Rect& r : other.rects_) Subtract(r);
      break;
    case RegionOperation::Intersect: {
      // Pieces of two overlap-free lists cannot overlap each other. They are gathered apart
      // because rects_ is read again for each pair.
      std::vector<Rect> result;
      for (const Rect& own : rects_) {
        for (const Rect& r : other.rects_) {
          const Rect i = IntersectRects(own, r);
          if (!IsEmptyRect(i)) result.push_back(i);
        }
      }
      rects_ = std::move(result);
      break;
    }
  }
}

void CanvasClipRegion::SetCanvasSize(painting::Size size) {
  regions_.clear();
  canvas_size_ = size;
}

std::unique_ptr<CanvasClipRegion> CanvasClipRegion::Clone() const {
  auto copy = std::make_unique<CanvasClipRegion>();
  copy->canvas_size_ = canvas_size_;
  for (const auto& r : regions_) copy->regions_.push_back(r->Clone());
  return copy;
}

bool CanvasClipRegion::Contains(const Rect& r, const Matrix& xform) const {
  if (!IsIdentity(xform)) return true;
  for (const auto& region : regions_) {
    // One region that misses `r` is enough to cull, since the clip is the intersection of all
    // regions. With no regions the answer is true.
    if (IsIdentity(region->Transform()) && !region->Intersects(r)) return false;
  }
  return true;
}

CanvasRegion& CanvasClipRegion::RegionForTransform(const Matrix& xform) {
  // Just the last region is compared; an earlier one with the same transform is left alone and a
  // new region is appended.
  if (!regions_.empty() && SameTransform(regions_.back()->Transform(), xform)) {
    return *regions_.back();
  }
  // The canvas as seen under the transform: the bounding box of its corners mapped back. A
  // transform that flattens the plane sees everything.
  Rect area{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
  Matrix inverse;
  if (InvertTransform(xform, inverse)) {
    const float w = static_cast<float>(canvas_size_.cx);
    const float h = static_cast<float>(canvas_size_.cy);
    const painting::PointF corners[] = {inverse.Apply({0, 0}), inverse.Apply({w, 0}),
                                        inverse.Apply({0, h}), inverse.Apply({w, h})};
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const auto& c : corners) {
      left = std::min<double>(left, c.x);
      top = std::min<double>(top, c.y);
      right = std::max<double>(right, c.x);
      bottom = std::max<double>(bottom, c.y);
    }
    // Rounding outwards keeps partly covered units inside the area. Under a scale of 2, a 30000 by
    // 30000 canvas becomes {0,0,15000,15000}.
    area = {ClampToInt32(std::floor(left)), ClampToInt32(std::floor(top)),
            ClampToInt32(std::ceil(right)), ClampToInt32(std::ceil(bottom))};
  }
  regions_.push_back(std::make_unique<CanvasRegion>(area, xform));
  return *regions_.back();
}

void CanvasClipRegion::Combine(const Rect& r, RegionOperation operation, const Matrix& xform) {
  RegionForTransform(xform).Combine(r, operation);
}

void CanvasClipRegion::Combine(const CanvasRegion& region, RegionOperation operation,
                               const Matrix& xform) {
  RegionForTransform(xform).Combine(region, operation);
}

}  // namespace qw::pdf
