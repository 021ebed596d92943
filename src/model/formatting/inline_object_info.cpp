/*
 * Checks the scales of inline objects, builds their default records, and provides the equality and
 * hash by which equal records are recognised. Both must treat the same values as equal.
 */
#include "model/formatting/inline_object_info.h"

#include <cmath>
#include <string_view>

#include "base/exception.h"
#include "base/format.h"

namespace qw {

void InlineObjectInfo::SetScaleX(float value) {
  // Zero and negative scales pass. The check comes before the assignment, so a refused value
  // leaves the record as it was.
  if (!std::isfinite(value)) ThrowArgumentException(u"ScaleX", Format(u"%g", value));
  scale_x = value;
}

void InlineObjectInfo::SetScaleY(float value) {
  if (!std::isfinite(value)) ThrowArgumentException(u"ScaleY", Format(u"%g", value));
  scale_y = value;
}

InlinePictureInfo InlinePictureInfo::CreateDefaultItem() {
  InlinePictureInfo info;
  // The fields themselves start at 0, so a default record has to set both scales.
  info.SetScaleX(100);
  info.SetScaleY(100);
  return info;
}

size_t InlinePictureInfo::Hash() const {
  // Covers the same fields as the defaulted equality.
  return HashFields(ScalesHash(), fill_color, lock_aspect_ratio, pseudo_inline,
                    resizing_shadow_display_mode, sizing);
}

InlineCustomObjectInfo InlineCustomObjectInfo::CreateDefaultItem() {
  InlineCustomObjectInfo info;
  info.SetScaleX(100);
  info.SetScaleY(100);
  return info;
}

bool InlineCustomObjectInfo::operator==(const InlineCustomObjectInfo& other) const {
  if (!InlineObjectInfo::operator==(other)) return false;
  // Copies share their state, so this often avoids comparing bytes; it also settles two missing
  // states.
  if (state == other.state) return true;
  const bool empty = !state || state->empty();
  const bool other_empty = !other.state || other.state->empty();
  // A missing state and a zero-length one give true; a missing state and three bytes give false.
  if (empty || other_empty) return empty == other_empty;
  return *state == *other.state;
}

size_t InlineCustomObjectInfo::Hash() const {
  // Hashes the bytes, so that states equal by value hash alike; no state hashes as empty.
  if (!state) return HashCombine(ScalesHash(), HashValue(std::string_view()));
  const std::string_view bytes(reinterpret_cast<const char*>(state->data()), state->size());
  return HashCombine(ScalesHash(), HashValue(bytes));
}

}  // namespace qw
