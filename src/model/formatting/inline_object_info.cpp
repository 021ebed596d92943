#include "model/formatting/inline_object_info.h"

#include <cmath>
#include <string_view>

#include "base/exception.h"
#include "base/format.h"

namespace qw {

void InlineObjectInfo::SetScaleX(float value) {
  if (!std::isfinite(value)) ThrowArgumentException(u"ScaleX", Format(u"%g", value));
  scale_x_ = value;
}

void InlineObjectInfo::SetScaleY(float value) {
  if (!std::isfinite(value)) ThrowArgumentException(u"ScaleY", Format(u"%g", value));
  scale_y_ = value;
}

InlinePictureInfo InlinePictureInfo::CreateDefaultItem() {
  InlinePictureInfo info;
  info.SetScaleX(100);
  info.SetScaleY(100);
  return info;
}

size_t InlinePictureInfo::Hash() const {
  return HashFields(ScalesHash(), fill_color_, lock_aspect_ratio_, pseudo_inline_, shadow_mode_,
                    sizing_);
}

InlineCustomObjectInfo InlineCustomObjectInfo::CreateDefaultItem() {
  InlineCustomObjectInfo info;
  info.SetScaleX(100);
  info.SetScaleY(100);
  return info;
}

bool InlineCustomObjectInfo::operator==(const InlineCustomObjectInfo& other) const {
  if (!InlineObjectInfo::operator==(other)) return false;
  if (state_ == other.state_) return true;
  const bool empty = !state_ || state_->empty();
  const bool other_empty = !other.state_ || other.state_->empty();
  if (empty || other_empty) return empty == other_empty;
  return *state_ == *other.state_;
}

size_t InlineCustomObjectInfo::Hash() const {
  // Hashes the bytes, so that states equal by value hash alike; no state hashes as empty.
  if (!state_) return HashCombine(ScalesHash(), HashValue(std::string_view()));
  const std::string_view bytes(reinterpret_cast<const char*>(state_->data()), state_->size());
  return HashCombine(ScalesHash(), HashValue(bytes));
}

}  // namespace qw
