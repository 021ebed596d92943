/*
 * Converts between effect sets and protocol bits in both directions through one shared table, so
 * an effect added there is handled both ways.
 */
#include "platform/input/drag_drop.h"

#include <array>

namespace qw {
namespace {

struct EffectBit {
  DragDropEffect effect;
  uint32_t bit;
};

// None has no entry: a set holding only None becomes 0, which converts back to the empty set.
constexpr std::array kEffectBits = {
    EffectBit{DragDropEffect::Copy, kOleDropEffectCopy},
    EffectBit{DragDropEffect::Move, kOleDropEffectMove},
    EffectBit{DragDropEffect::Link, kOleDropEffectLink},
    EffectBit{DragDropEffect::Scroll, kOleDropEffectScroll},
};

}  // namespace

uint32_t DragDropEffectsToOleDropEffect(DragDropEffects effects) {
  uint32_t result = 0;
  for (const EffectBit& entry : kEffectBits) {
    if (effects.Contains(entry.effect)) result |= entry.bit;
  }
  return result;
}

DragDropEffects OleDropEffectToDragDropEffects(uint32_t ole_effect) {
  DragDropEffects result;
  for (const EffectBit& entry : kEffectBits) {
    // 5 gives Copy and Link.
    if (ole_effect & entry.bit) result.Include(entry.effect);
  }
  return result;
}

}  // namespace qw
