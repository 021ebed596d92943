#include "spelling/core/spell_checker_position.h"

#include <algorithm>
#include <limits>

namespace qw {

namespace {

// Positions are 32-bit numbers; sums and differences wrap as 32-bit values do instead of
// overflowing (which would be undefined).
int32_t WrapToInt32(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// A difference that keeps its sign even where it does not fit 32 bits.
int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t SpellCheckerPositionBase::Compare(const ISpellCheckerPosition* position1,
                                          const ISpellCheckerPosition* position2) {
  if (position1 != nullptr) return position1->Compare(position2);
  if (position2 == nullptr) return 0;
  return -position2->Compare(nullptr);
}

bool SpellCheckerPositionBase::IsGreater(const ISpellCheckerPosition* position1,
                                         const ISpellCheckerPosition* position2) {
  return Compare(position1, position2) > 0;
}

bool SpellCheckerPositionBase::IsGreaterOrEqual(const ISpellCheckerPosition* position1,
                                                const ISpellCheckerPosition* position2) {
  return Compare(position1, position2) >= 0;
}

bool SpellCheckerPositionBase::IsLess(const ISpellCheckerPosition* position1,
                                      const ISpellCheckerPosition* position2) {
  return Compare(position1, position2) < 0;
}

bool SpellCheckerPositionBase::IsLessOrEqual(const ISpellCheckerPosition* position1,
                                             const ISpellCheckerPosition* position2) {
  return Compare(position1, position2) <= 0;
}

bool SpellCheckerPositionBase::Equals(const ISpellCheckerObject* object) const {
  if (object == static_cast<const ISpellCheckerObject*>(this)) return true;
  const auto* position = dynamic_cast<const ISpellCheckerPosition*>(object);
  return position != nullptr && Compare(this, position) == 0;
}

bool SpellCheckerPositionBase::IsZero() const {
  SpellCheckerPositionPtr zero = GetZeroPosition();
  return Compare(zero.get(), this) == 0;
}

bool SpellCheckerPositionBase::IsNegative() const {
  SpellCheckerPositionPtr zero = GetZeroPosition();
  return IsLess(this, zero.get());
}

bool SpellCheckerPositionBase::IsPositive() const {
  SpellCheckerPositionPtr zero = GetZeroPosition();
  return IsGreater(this, zero.get());
}

SpellCheckerPositionPtr SpellCheckerIntegerPosition::Add(
    const ISpellCheckerPosition& position) const {
  return Make(WrapToInt32(int64_t{value_} + position.ToInteger()));
}

int32_t SpellCheckerIntegerPosition::Compare(const ISpellCheckerPosition* position) const {
  if (position == nullptr) return 1;
  return ClampToInt32(int64_t{value_} - position->ToInteger());
}

SpellCheckerPositionPtr SpellCheckerIntegerPosition::MoveBackward() const {
  return Make(WrapToInt32(int64_t{value_} - 1));
}

SpellCheckerPositionPtr SpellCheckerIntegerPosition::MoveForward() const {
  return Make(WrapToInt32(int64_t{value_} + 1));
}

SpellCheckerPositionPtr SpellCheckerIntegerPosition::Subtract(
    const ISpellCheckerPosition& position) const {
  return Make(WrapToInt32(int64_t{value_} - position.ToInteger()));
}

SpellCheckerPositionPtr SpellCheckCustomSimpleTextController::CreatePosition(int32_t index) {
  return SpellCheckerIntegerPosition::Make(index);
}

int32_t SpellCheckCustomSimpleTextController::PositionToStringIndex(
    const SpellCheckerPositionPtr& position) {
  if (!position) return 1;
  return WrapToInt32(int64_t{position->ToInteger()} + 1);
}

SpellCheckerPositionPtr SpellCheckCustomSimpleTextController::StringIndexToPosition(int32_t index) {
  return SpellCheckerIntegerPosition::Make(WrapToInt32(int64_t{index} - 1));
}

bool SpellCheckCustomSimpleTextController::GetStringRange(const SpellCheckerPositionPtr& start,
                                                          const SpellCheckerPositionPtr& finish,
                                                          int32_t& index, int32_t& length) {
  int32_t a = PositionToStringIndex(start);
  int32_t b = PositionToStringIndex(finish);
  if (a < 1 || b < a) return false;
  index = a;
  length = b - a;
  return true;
}

std::u16string SpellCheckCustomSimpleTextController::GetWord(
    const SpellCheckerPositionPtr& start, const SpellCheckerPositionPtr& finish) {
  int32_t index = 0;
  int32_t length = 0;
  if (!GetStringRange(start, finish, index, length)) return {};
  auto offset = static_cast<size_t>(index - 1);
  if (offset >= text_.size()) return {};
  return text_.substr(offset, static_cast<size_t>(length));
}

bool SpellCheckCustomSimpleTextController::IsRangeEditable(const SpellCheckerPositionPtr&,
                                                           const SpellCheckerPositionPtr&) {
  return true;
}

void SpellCheckCustomSimpleTextController::SetSpellingArea(const SpellCheckerPositionPtr& start,
                                                           const SpellCheckerPositionPtr& finish) {
  spelling_area_start_ = std::max(0, PositionToStringIndex(start));
  auto text_length = static_cast<int32_t>(std::min<size_t>(text_.size(), INT32_MAX));
  spelling_area_finish_ =
      std::min(std::max(spelling_area_start_, PositionToStringIndex(finish)), text_length);
}

}  // namespace qw
