// Drag-and-drop effects, and their bits in the drag protocol: Copy 1, Move 2, Link 4 and Scroll
// 0x80000000. None has no bit, and a value of 0 is the empty set.
#pragma once

#include <cstdint>

#include "base/enum_set.h"

namespace qw {

enum class DragDropEffect : uint8_t { None, Copy, Link, Move, Scroll };
using DragDropEffects = EnumSet<DragDropEffect>;

inline constexpr uint32_t kOleDropEffectCopy = 1;
inline constexpr uint32_t kOleDropEffectMove = 2;
inline constexpr uint32_t kOleDropEffectLink = 4;
inline constexpr uint32_t kOleDropEffectScroll = 0x80000000;

uint32_t DragDropEffectsToOleDropEffect(DragDropEffects effects);
// Bits the protocol does not define are dropped.
DragDropEffects OleDropEffectToDragDropEffects(uint32_t ole_effect);

}  // namespace qw
