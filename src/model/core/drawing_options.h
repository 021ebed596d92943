// The use flags of a record kind, one bit per property numbered by an enum, and what a change of
// a drawing object does to the layout.
#pragma once
#include <cstdint>

#include "model/core/document_model_change_actions.h"

namespace qw {

template <typename TOption, typename TValue>
class DrawingOptions {
 public:
  static constexpr unsigned kBits = sizeof(TValue) * 8;

  constexpr DrawingOptions() = default;
  constexpr explicit DrawingOptions(TValue value) : value_(value) {}
  static constexpr DrawingOptions CreateEmpty() { return {}; }

  constexpr TValue Value() const { return value_; }
  // An option number beyond the set reads false and is never written.
  constexpr bool GetValue(TOption option) const {
    const auto bit = static_cast<unsigned>(option);
    return bit < kBits && ((value_ >> bit) & 1u) != 0;
  }
  constexpr void SetValue(TOption option, bool on) {
    const auto bit = static_cast<unsigned>(option);
    if (bit >= kBits) return;
    const auto mask = static_cast<TValue>(TValue{1} << bit);
    value_ = static_cast<TValue>(on ? (value_ | mask) : (value_ & ~mask));
  }
  static constexpr TValue Mask(TOption option) {
    return static_cast<TValue>(TValue{1} << static_cast<unsigned>(option));
  }
  // Clears the flags set in `mask`.
  constexpr void ResetUse(TValue mask) { value_ = static_cast<TValue>(value_ & ~mask); }
  constexpr void ResetUse(DrawingOptions mask) { ResetUse(mask.value_); }
  friend constexpr bool operator==(DrawingOptions, DrawingOptions) = default;

 private:
  TValue value_ = 0;
};

// Every drawing-object change moves the layout and repaints.
inline DocumentModelChangeActions DrawingObjectLayoutActions() {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
          A::ResetRuler};
}

}  // namespace qw
