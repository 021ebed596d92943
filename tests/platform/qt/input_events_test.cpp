#include "platform/qt/input_events.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>

#include "model/core/keyboard_controller.h"

namespace qw::qt {
namespace {

QKeyEvent Press(int key, Qt::KeyboardModifiers modifiers) {
  return QKeyEvent(QEvent::KeyPress, key, modifiers);
}

// Qt's input devices belong to the application: events made without one leak them.
class QtInputTest : public ::testing::Test {
 protected:
  int argc_ = 1;
  char name_[18] = "platform_qt_tests";
  char* argv_[2] = {name_, nullptr};
  QGuiApplication app_{argc_, argv_};
};

TEST(VirtualKeyFromQt, MapsLettersDigitsAndNamedKeys) {
  struct Case {
    int qt_key;
    uint16_t expected;
  };
  const Case cases[] = {
      {Qt::Key_A, 'A'},          {Qt::Key_Z, 'Z'},          {Qt::Key_0, '0'},
      {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
      {Qt::Key_Enter, 13},       {Qt::Key_Escape, 27},      {Qt::Key_F1, kVkF1},
      {Qt::Key_F12, kVkF1 + 11}, {Qt::Key_AltGr, kVkRMenu}, {Qt::Key_Delete, kVkDelete},
      {Qt::Key_Eject, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromQt(c.qt_key), c.expected) << c.qt_key;
}

TEST_F(QtInputTest, ShortCutModifiersGiveTheShortcutBits) {
  EXPECT_EQ(ShortCutFromQt(Press(Qt::Key_S, Qt::ControlModifier)), 0x4053);
  EXPECT_EQ(ShortCutFromQt(Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)), 0x605A);
  EXPECT_EQ(ShortCutFromQt(Press(Qt::Key_F4, Qt::AltModifier)), 0x8000 | (kVkF1 + 3));
  EXPECT_EQ(ShortCutFromQt(Press(Qt::Key_Tab, Qt::NoModifier)), 9);
}

TEST_F(QtInputTest, AltGrComesFromTheEventsModifiers) {
  EXPECT_TRUE(IsAltGr(Press(Qt::Key_Q, Qt::GroupSwitchModifier)));
  EXPECT_FALSE(IsAltGr(Press(Qt::Key_Q, Qt::AltModifier | Qt::ControlModifier)));
}

TEST(ShiftStateFromQt, ModifiersAndButtons) {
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
  EXPECT_EQ(DropActionsFromEffects({DragDropEffect::Scroll}), Qt::DropActions{});
}

// The engine's controller, fed from Qt events, through the adapter's keyboard state.
TEST_F(QtInputTest, KeyboardStateReportsNothingDownAndFeedsTheController) {
  SetCurrentKeyboardState(std::make_shared<QtKeyboardState>());
  EXPECT_FALSE(IsKeyDown(kVkShift));
  EXPECT_EQ(CurrentShiftState(), ShiftState{});

  const QKeyEvent event = Press(Qt::Key_Tab, Qt::ControlModifier);
  const KeyEventArgs args =
      KeyEventArgs::Create(VirtualKeyFromQt(event.key()), ShiftStateFromQt(event.modifiers()));
  EXPECT_EQ(args.key_data, 9);
  EXPECT_TRUE(args.control);
  EXPECT_FALSE(args.alt_gr);
  SetCurrentKeyboardState(nullptr);
}

}  // namespace
}  // namespace qw::qt
