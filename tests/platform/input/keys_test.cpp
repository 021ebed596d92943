/*
 * Pins down how shortcuts are packed into one number and how mouse flags, message data and held
 * keys become a set of shift states. The functions that look at the keyboard are handed a KeysDown
 * listing the held keys, so no result depends on real ones. Only the last test changes the
 * keyboard state shared by the whole process, and it puts the default back.
 */
#include "platform/input/keys.h"
#include "support/keys_down.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qw {
namespace {

using testing_support::KeysDown;

TEST(MakeShortCut, AddsTheModifierBits) {
  // The key code fills the low byte and the modifiers are bits above it: 0x2000 Shift, 0x4000
  // Ctrl, 0x8000 Alt.
  EXPECT_EQ(MakeShortCut('A', {}), 0x41);
  EXPECT_EQ(MakeShortCut('A', {ShiftStateItem::Shift}), 0x2041);
  EXPECT_EQ(MakeShortCut('A', {ShiftStateItem::Ctrl}), 0x4041);
  EXPECT_EQ(MakeShortCut('A', {ShiftStateItem::Alt}), 0x8041);
  // Left is a mouse button and adds no bit, so the result is just 0x4000 | 0x70.
  EXPECT_EQ(MakeShortCut(kVkF1, {ShiftStateItem::Ctrl, ShiftStateItem::Left}), 0x4070);
  EXPECT_EQ(MakeShortCut(0x141, {ShiftStateItem::Ctrl}), 0);  // no room for the key
}

TEST(TextToShortCut, ParsesModifiersAndKeyNames) {
  struct Case {
    const char16_t* text;
    ShortCut expected;
  };
  // One part that can't be read spoils the whole text: Hyper+A gives 0, not a plain A.
  const Case cases[] = {
      {u"a", 'A'},
      {u"Z", 'Z'},
      {u"7", '7'},
      {u" ", kVkSpace},
      {u"Ctrl+S", kShortCutCtrl | 'S'},
      {u"shift+ctrl+z", kShortCutShift | kShortCutCtrl | 'Z'},
      {u"Alt+F4", kShortCutAlt | (kVkF1 + 3)},
      {u"F24", kVkF1 + 23},
      {u"Del", kVkDelete},
      {u"Ctrl+Enter", kShortCutCtrl | kVkReturn},
      {u"", 0},
      {u"Ctrl+", 0},
      {u"F25", 0},
      {u"F0", 0},
      {u"#", 0},
      {u"Hyper+A", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextToShortCut(c.text), c.expected) << std::u16string(c.text).size();
  }
}

TEST(KeysToShiftState, MapsMouseFlagsAndTakesAltFromEitherSource) {
  const KeysDown nothing({});
  EXPECT_EQ(KeysToShiftState(kMkShift | kMkControl | kMkLButton | kMkRButton | kMkMButton, nothing),
            (ShiftState{ShiftStateItem::Shift, ShiftStateItem::Ctrl, ShiftStateItem::Left,
                        ShiftStateItem::Right, ShiftStateItem::Middle}));
  // The flag alone is enough, and so is the held key alone.
  EXPECT_EQ(KeysToShiftState(kMkAlt, nothing), ShiftState{ShiftStateItem::Alt});
  EXPECT_EQ(KeysToShiftState(0, KeysDown({kVkMenu})), ShiftState{ShiftStateItem::Alt});
}

TEST(KeyDataToShiftState, AltComesFromTheMessageAndTheRestFromTheKeyboard) {
  const KeysDown shift_and_ctrl({kVkShift, kVkControl});
  // 0x20000000 is bit 29 of the key message's data, which is set while Alt is down.
  EXPECT_EQ(KeyDataToShiftState(0x20000000, shift_and_ctrl),
            (ShiftState{ShiftStateItem::Shift, ShiftStateItem::Ctrl, ShiftStateItem::Alt}));
  // The Alt key being down does not count: only the message says whether it belongs to the key.
  EXPECT_EQ(KeyDataToShiftState(0, KeysDown({kVkMenu})), ShiftState{});
}

TEST(KeyboardStateToShiftState, ReadsModifiersAndButtons) {
  EXPECT_EQ(KeyboardStateToShiftState(KeysDown({kVkMenu, kVkLButton, kVkMButton})),
            (ShiftState{ShiftStateItem::Alt, ShiftStateItem::Left, ShiftStateItem::Middle}));
  EXPECT_EQ(KeyboardStateToShiftState(KeysDown({'A'})), ShiftState{});
}

TEST(CurrentKeyboardState, DefaultsToNothingDownAndCanBeReplaced) {
  EXPECT_FALSE(CurrentKeyboardState().IsKeyDown(kVkShift));
  SetCurrentKeyboardState(std::make_shared<KeysDown>(std::set<uint16_t>{kVkShift}));
  EXPECT_TRUE(CurrentKeyboardState().IsKeyDown(kVkShift));
  // Null brings the default back; without this Shift would stay down for later tests.
  SetCurrentKeyboardState(nullptr);
  EXPECT_FALSE(CurrentKeyboardState().IsKeyDown(kVkShift));
}

}  // namespace
}  // namespace qw
