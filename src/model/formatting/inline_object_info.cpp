#include "model/formatting/inline_object_info.h"

#include <cmath>

#include "base/exception.h"
#include "base/format.h"
#include "base/rounding.h"

namespace qw {

void InlineObjectInfo::SetScaleX(float value) {
  if (!std::isfinite(value)) ThrowArgumentException(u"ScaleX", Format(u"%g", value));
  scale_x_ = value;
}

void InlineObjectInfo::SetScaleY(float value) {
  if (!std::isfinite(value)) ThrowArgumentException(u"ScaleY", Format(u"%g", value));
  scale_y_ = value;
}

std::unique_ptr<InlinePictureInfo> InlinePictureInfo::CreateDefaultItem() {
  auto info = std::make_unique<InlinePictureInfo>();
  info->SetScaleX(100);
  info->SetScaleY(100);
  return info;
}

void InlinePictureInfo::CopyFrom(const InlinePictureInfo& source) {
  CopyScales(source);
  fill_color_ = source.fill_color_;
  lock_aspect_ratio_ = source.lock_aspect_ratio_;
  pseudo_inline_ = source.pseudo_inline_;
  shadow_mode_ = source.shadow_mode_;
  sizing_ = source.sizing_;
}

bool InlinePictureInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const InlinePictureInfo*>(&other);
  return o && ScalesEqual(*o) && sizing_ == o->sizing_ && shadow_mode_ == o->shadow_mode_ &&
         lock_aspect_ratio_ == o->lock_aspect_ratio_ && pseudo_inline_ == o->pseudo_inline_ &&
         fill_color_ == o->fill_color_;
}

uint32_t InlinePictureInfo::GetHashCode() const {
  return static_cast<uint32_t>(RoundHalfEven(ScaleX())) |
         (static_cast<uint32_t>(RoundHalfEven(ScaleY())) << 12) |
         (static_cast<uint32_t>(sizing_) << 24) | (static_cast<uint32_t>(shadow_mode_) << 28) |
         (static_cast<uint32_t>(lock_aspect_ratio_) << 29) |
         (static_cast<uint32_t>(pseudo_inline_) << 30) | (fill_color_ << 31);
}

std::unique_ptr<InlineCustomObjectInfo> InlineCustomObjectInfo::CreateDefaultItem() {
  auto info = std::make_unique<InlineCustomObjectInfo>();
  info->SetScaleX(100);
  info->SetScaleY(100);
  return info;
}

void InlineCustomObjectInfo::CopyFrom(const InlineCustomObjectInfo& source) {
  CopyScales(source);
  state_ = source.state_;
}

bool InlineCustomObjectInfo::Equals(const Cloneable& other) const {
  auto* o = dynamic_cast<const InlineCustomObjectInfo*>(&other);
  if (!o || !ScalesEqual(*o)) return false;
  if (state_ == o->state_) return true;
  const bool empty = !state_ || state_->empty();
  const bool other_empty = !o->state_ || o->state_->empty();
  if (empty || other_empty) return empty == other_empty;
  return *state_ == *o->state_;
}

uint32_t InlineCustomObjectInfo::GetHashCode() const {
  const uint32_t size = state_ ? static_cast<uint32_t>(state_->size()) : 0;
  return static_cast<uint32_t>(RoundHalfEven(ScaleX())) ^
         (static_cast<uint32_t>(RoundHalfEven(ScaleY())) << 12) ^ (size << 20);
}

}  // namespace qw
