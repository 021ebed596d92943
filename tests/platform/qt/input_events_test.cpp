/*
 * Checks the translation of Qt's keys, modifiers, buttons, wheel turns and drop actions into the
 * engine's own codes and sets. Key events take two steps: a key code is found first, then modifier
 * bits are joined to it to form a shortcut value. The keypad modifier takes part in the first
 * step, as the same Qt key has another code there. The last test sends an event's parts through to
 * the engine's key arguments, using a process-wide keyboard state that it must clear again.
 */
#include "platform/qt/input_events.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMetaEnum>
#include <QWheelEvent>

#include "control/controllers/keyboard_controller.h"

namespace qw::qt {
namespace {

// The event carries no text, so the translation has only the key and the modifiers to go by.
QKeyEvent Press(int key, Qt::KeyboardModifiers modifiers) {
  return QKeyEvent(QEvent::KeyPress, key, modifiers);
}

// Qt's input devices belong to the application (the folder's one): events made without one leak
// them.
class QtInputTest : public ::testing::Test {};

TEST(VirtualKeyFromQt, MapsLettersDigitsAndNamedKeys) {
  struct Case {
    int qt_key;
    uint16_t expected;
  };
  // Several Qt keys may share a code: Backtab, which Qt reports for Shift+Tab, gives 9 like Tab,
  // and both Enter keys give 13. Function keys count up from F1, so F12 is kVkF1 + 11. A key
  // without a code gives 0.
  const Case cases[] = {
      {Qt::Key_A, 'A'},          {Qt::Key_Z, 'Z'},          {Qt::Key_0, '0'},
      {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
      {Qt::Key_Enter, 13},       {Qt::Key_Escape, 27},      {Qt::Key_F1, kVkF1},
      {Qt::Key_F12, kVkF1 + 11}, {Qt::Key_AltGr, kVkRMenu}, {Qt::Key_Delete, kVkDelete},
      {Qt::Key_Eject, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromQt(c.qt_key), c.expected) << c.qt_key;
}

// The codes the shortcut tables bind, from the keys Qt reports for them.
TEST_F(QtInputTest, KeysGiveTheCodesTheShortcutTablesUse) {
  struct Case {
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    ShortCut expected;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  // Keypad digits start at 96, so keypad 5 is 96 + 5 = 101, while the main row's 5 would be the
  // character code. Without Num Lock the keypad sends named keys such as Home, which keep their
  // usual code. Shifted characters go back to the key that bears them: Plus and Equal both give
  // 187, Greater and Period 190, and a main-block asterisk gives '8' but a keypad one 106.
  const Case cases[] = {
      {Qt::Key_5, keypad, 101},                             // keypad 5
      {Qt::Key_5, ctrl | keypad, kShortCutCtrl | 101},      // SelectAll
      {Qt::Key_Clear, ctrl | keypad, kShortCutCtrl | 12},   // keypad 5 without Num Lock
      {Qt::Key_Minus, ctrl | keypad, kShortCutCtrl | 109},  // en dash
      {Qt::Key_Minus, ctrl | keypad | Qt::AltModifier, kShortCutCtrl | kShortCutAlt | 109},
      {Qt::Key_Plus, keypad, 107},
      {Qt::Key_Asterisk, keypad, 106},
      {Qt::Key_Period, keypad, 110},
      {Qt::Key_Slash, keypad, 111},
      {Qt::Key_0, keypad, 96},
      {Qt::Key_9, keypad, 105},
      {Qt::Key_Enter, keypad, 13},
      {Qt::Key_Home, keypad, 36},  // keypad 7 without Num Lock
      {Qt::Key_Plus, ctrl | Qt::ShiftModifier, kShortCutCtrl | kShortCutShift | 187},
      {Qt::Key_Equal, ctrl, kShortCutCtrl | 187},
      {Qt::Key_Greater, ctrl | Qt::ShiftModifier, kShortCutCtrl | kShortCutShift | 190},
      {Qt::Key_Less, ctrl | Qt::ShiftModifier, kShortCutCtrl | kShortCutShift | 188},
      {Qt::Key_Period, ctrl | Qt::AltModifier, kShortCutCtrl | kShortCutAlt | 190},
      {Qt::Key_BracketLeft, ctrl, kShortCutCtrl | 219},
      {Qt::Key_BracketRight, ctrl, kShortCutCtrl | 221},
      {Qt::Key_Asterisk, ctrl | Qt::ShiftModifier, kShortCutCtrl | kShortCutShift | '8'},
      {Qt::Key_Menu, {}, 93},
      {Qt::Key_Pause, {}, 19},
      {Qt::Key_CapsLock, {}, 20},
      {Qt::Key_F24, {}, kVkF1 + 23},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortCutFromQt(Press(c.qt_key, c.modifiers)), c.expected)
        << QKeySequence(c.qt_key).toString().toStdString() << " " << c.modifiers.toInt();
}

// Every key Qt names in its main block (the ASCII characters and the named keys up to the
// direction keys) has a code, but those no code exists for; so do the browser, volume, media and
// launch keys that have one (Qt's other vendor keys have none).
TEST(VirtualKeyFromQt, EveryKeyOfTheMainBlockHasACode) {
  // Walks the enumeration by reflection, so keys that a newer Qt adds inside the range are tested
  // without editing a list.
  const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
  // The exceptions are F25 to F35 and four modifier-like keys. Since F24 is the last function key
  // with a code, the range starts right after it.
  const auto has_no_code = [](int key) {
    return (key >= Qt::Key_F25 && key <= Qt::Key_F35) || key == Qt::Key_Hyper_L ||
           key == Qt::Key_Hyper_R || key == Qt::Key_Direction_L || key == Qt::Key_Direction_R;
  };
  // Counts the keys tested, so that a range that matches too little can't let the loop pass
  // unnoticed.
  int checked = 0;
  for (int i = 0; i < keys.keyCount(); ++i) {
    const int key = keys.value(i);
    const bool main_block =
        (key >= 0x20 && key <= 0x7E) || (key >= Qt::Key_Escape && key <= Qt::Key_Direction_R);
    if (!main_block) continue;
    ++checked;
    // Compares two truth values, so it fails both ways: when a key lacks its code, and when a
    // listed exception has gained one.
    EXPECT_EQ(VirtualKeyFromQt(key) == 0, has_no_code(key)) << keys.key(i);
  }
  EXPECT_GT(checked, 130);
  for (int key : {Qt::Key_Back, Qt::Key_Forward, Qt::Key_Refresh, Qt::Key_Stop, Qt::Key_Search,
                  Qt::Key_Favorites, Qt::Key_HomePage, Qt::Key_VolumeMute, Qt::Key_VolumeDown,
                  Qt::Key_VolumeUp, Qt::Key_MediaNext, Qt::Key_MediaPrevious, Qt::Key_MediaStop,
                  Qt::Key_MediaPlay, Qt::Key_LaunchMail, Qt::Key_LaunchMedia, Qt::Key_Launch0,
                  Qt::Key_Launch1})
    EXPECT_NE(VirtualKeyFromQt(key), 0) << key;
}

TEST_F(QtInputTest, WheelTurnsAndSideButtons) {
  const auto wheel = [](QPoint angle) {
    // The pixel delta is left empty, so the turn has to come from the angle. One notch of a common
    // wheel is 120.
    return QWheelEvent(QPointF(1, 1), QPointF(1, 1), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
  };
  const WheelTurn away = WheelTurnFromQt(wheel(QPoint(0, 120)));
  EXPECT_EQ(away.delta, 120);
  EXPECT_FALSE(away.horizontal);
  EXPECT_EQ(WheelTurnFromQt(wheel(QPoint(0, -240))).delta, -240);
  const WheelTurn left = WheelTurnFromQt(wheel(QPoint(120, 0)));
  // The horizontal sign is flipped while the vertical one is kept: 120 on the x axis becomes -120.
  EXPECT_EQ(left.delta, -120);
  EXPECT_TRUE(left.horizontal);
  EXPECT_EQ(MouseButtonsFromQt(Qt::XButton1 | Qt::XButton2),
            (MouseButtons{MouseButton::X1, MouseButton::X2}));
}

TEST_F(QtInputTest, ShortCutModifiersGiveTheShortcutBits) {
  // Ctrl is 0x4000 and the letter S is 0x53, which join to 0x4053. The next line adds Shift,
  // 0x2000, to Z, 0x5A: 0x4000 + 0x2000 + 0x5A = 0x605A.
  EXPECT_EQ(ShortCutFromQt(Press(Qt::Key_S, Qt::ControlModifier)), 0x4053);
  EXPECT_EQ(ShortCutFromQt(Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)), 0x605A);
  EXPECT_EQ(ShortCutFromQt(Press(Qt::Key_F4, Qt::AltModifier)), 0x8000 | (kVkF1 + 3));
  EXPECT_EQ(ShortCutFromQt(Press(Qt::Key_Tab, Qt::NoModifier)), 9);
}

TEST_F(QtInputTest, AltGrComesFromTheEventsModifiers) {
  EXPECT_TRUE(IsAltGr(Press(Qt::Key_Q, Qt::GroupSwitchModifier)));
  // Ctrl and Alt held together don't count as AltGr; only the group switch modifier does.
  EXPECT_FALSE(IsAltGr(Press(Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier)));
}

TEST(ShiftStateFromQt, ModifiersAndButtons) {
  // Modifiers and mouse buttons end up in a single set, although Qt keeps them apart.
  EXPECT_EQ(ShiftStateFromQt(Qt::ShiftModifier | Qt::AltModifier, Qt::RightButton),
            (ShiftState{ShiftStateItem::Shift, ShiftStateItem::Alt, ShiftStateItem::Right}));
  EXPECT_EQ(MouseButtonsFromQt(Qt::LeftButton | Qt::MiddleButton),
            (MouseButtons{MouseButton::Left, MouseButton::Middle}));
}

TEST(DragDropEffectsFromQt, MapsTheActionsBothWays) {
  const DragDropEffects copy_move{DragDropEffect::Copy, DragDropEffect::Move};
  EXPECT_EQ(DragDropEffectsFromQt(Qt::CopyAction | Qt::MoveAction), copy_move);
  EXPECT_EQ(DragDropEffectsFromQt(Qt::LinkAction), DragDropEffects{DragDropEffect::Link});
  EXPECT_EQ(DropActionsFromEffects(copy_move), Qt::CopyAction | Qt::MoveAction);
  // Scroll has no Qt action to match it, so it is dropped and the result is empty.
  EXPECT_EQ(DropActionsFromEffects({DragDropEffect::Scroll}), Qt::DropActions{});
}

// The engine's controller, fed from Qt events, through the adapter's keyboard state.
TEST_F(QtInputTest, KeyboardStateReportsNothingDownAndFeedsTheController) {
  // Replaces the state for the whole process. The last line puts null back so that later tests
  // don't inherit this one.
  SetCurrentKeyboardState(std::make_shared<QtKeyboardState>());
  EXPECT_FALSE(IsKeyDown(kVkShift));
  EXPECT_EQ(CurrentShiftState(), ShiftState{});

  const QKeyEvent event = Press(Qt::Key_Tab, Qt::ControlModifier);
  // The modifiers come from the event itself, because the installed keyboard state reports no key
  // as held.
  const KeyEventArgs args =
      KeyEventArgs::Create(VirtualKeyFromQt(event.key()), ShiftStateFromQt(event.modifiers()));
  // The bare key code, without the Ctrl bit a shortcut value would hold; Ctrl is reported by its
  // own flag.
  EXPECT_EQ(args.key_data, 9);
  EXPECT_TRUE(args.control);
  EXPECT_FALSE(args.alt_gr);
  SetCurrentKeyboardState(nullptr);
}

}  // namespace
}  // namespace qw::qt
