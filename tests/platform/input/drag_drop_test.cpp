/*
 * Checks that sets of drag effects and the OLE bit mask convert into each other. Each table row
 * runs through both directions; effects and bits without a counterpart are tested one way.
 */
#include "platform/input/drag_drop.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(DragDropEffects, ConvertBothWaysWithTheProtocolBits) {
  struct Case {
    DragDropEffects effects;
    uint32_t ole;
  };
  const Case cases[] = {
      {{}, 0},
      {{DragDropEffect::Copy}, 1},
      {{DragDropEffect::Move}, 2},
      {{DragDropEffect::Link}, 4},
      {{DragDropEffect::Scroll}, 0x80000000},
      {{DragDropEffect::Copy, DragDropEffect::Move, DragDropEffect::Link}, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DragDropEffectsToOleDropEffect(c.effects), c.ole);
    EXPECT_EQ(OleDropEffectToDragDropEffects(c.ole), c.effects) << c.ole;
  }
  // Kept out of the table because 0 converts back to the empty set.
  EXPECT_EQ(DragDropEffectsToOleDropEffect({DragDropEffect::None}), 0u);  // None has no bit
  EXPECT_EQ(OleDropEffectToDragDropEffects(0x100), DragDropEffects{});    // unknown bits dropped
}

}  // namespace
}  // namespace qw
