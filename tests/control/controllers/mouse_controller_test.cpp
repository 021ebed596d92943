#include "control/controllers/mouse_controller.h"
#include "support/keys_down.h"

#include <gtest/gtest.h>

#include <set>

namespace qw {
namespace {

using testing_support::KeysDown;

TEST(QueryContinueDragEventArgs, EscapeCancelsAndReleasingTheButtonsDrops) {
  const KeysDown nothing({});
  struct Case {
    int32_t escape;
    int32_t keys;
    DragAction action;
  };
  const Case cases[] = {
      {1, static_cast<int32_t>(kMkLButton), DragAction::Cancel},  // even with a button held
      {0, static_cast<int32_t>(kMkLButton), DragAction::Continue},
      {0, static_cast<int32_t>(kMkRButton), DragAction::Continue},
      {0, static_cast<int32_t>(kMkShift), DragAction::Drop},
      {0, 0, DragAction::Drop},
  };
  for (const Case& c : cases) {
    const auto args = QueryContinueDragEventArgs::CreateFromOle(c.escape, c.keys, nothing);
    EXPECT_EQ(args.action, c.action) << c.escape << " " << c.keys;
    EXPECT_EQ(args.escape_pressed, c.escape != 0);
  }
  const auto shifted = QueryContinueDragEventArgs::CreateFromOle(0, kMkShift | kMkLButton, nothing);
  EXPECT_EQ(shifted.key_states, (ShiftState{ShiftStateItem::Shift, ShiftStateItem::Left}));
}

TEST(DragEventArgs, FromOleTakesAllowedEffectsAndModifiers) {
  const KeysDown ctrl({kVkControl});
  DragEventArgs args = DragEventArgs::CreateFromOle(nullptr, 0x20000000, {30, 40},
                                                    kOleDropEffectCopy | kOleDropEffectMove, ctrl);
  EXPECT_EQ(args.allowed_effect, (DragDropEffects{DragDropEffect::Copy, DragDropEffect::Move}));
  EXPECT_EQ(args.effect, DragDropEffects{});
  EXPECT_EQ(args.key_state, (ShiftState{ShiftStateItem::Ctrl, ShiftStateItem::Alt}));
  EXPECT_EQ(args.GetLocation(), (Point{30, 40}));
  args.SetLocation({5, 6});
  EXPECT_EQ(args.x, 5);
  EXPECT_EQ(args.y, 6);
}

TEST(GiveFeedbackEventArgs, FromOleUsesDefaultCursors) {
  const GiveFeedbackEventArgs args = GiveFeedbackEventArgs::CreateFromOle(kOleDropEffectLink);
  EXPECT_EQ(args.effect, DragDropEffects{DragDropEffect::Link});
  EXPECT_TRUE(args.use_default_cursors);
}

}  // namespace
}  // namespace qw
