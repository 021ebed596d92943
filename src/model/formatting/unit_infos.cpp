/*
 * Compares, copies and hashes width, height and margin values by content; the margins value does
 * each job by passing it on to its four sides.
 */
#include "model/formatting/unit_infos.h"

namespace qw {

bool WidthUnitInfo::Equals(const Cloneable& other) const {
  // The cast gives null for an object of another type, which then compares unequal.
  auto* o = dynamic_cast<const WidthUnitInfo*>(&other);
  return o && type_ == o->type_ && value_ == o->value_;
}

bool HeightUnitInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const HeightUnitInfo*>(&other);
  return o && type_ == o->type_ && value_ == o->value_;
}

void CombinedCellMarginsInfo::CopyFrom(const CombinedCellMarginsInfo& source) {
  top_.CopyFrom(source.top_);
  left_.CopyFrom(source.left_);
  right_.CopyFrom(source.right_);
  bottom_.CopyFrom(source.bottom_);
}

bool CombinedCellMarginsInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const CombinedCellMarginsInfo*>(&other);
  return o && top_.Equals(o->top_) && left_.Equals(o->left_) && right_.Equals(o->right_) &&
         bottom_.Equals(o->bottom_);
}

uint32_t CombinedCellMarginsInfo::GetHashCode() const {
  // Each side is shifted differently, so swapping two unequal sides tends to change the code.
  return top_.GetHashCode() ^ (left_.GetHashCode() << 1) ^ (right_.GetHashCode() << 2) ^
         (bottom_.GetHashCode() << 3);
}

}  // namespace qw
