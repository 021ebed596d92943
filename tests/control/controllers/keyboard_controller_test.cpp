#include "control/controllers/keyboard_controller.h"
#include "support/keys_down.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace qw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using testing_support::KeysDown;

// Logs "<name> <call>" for every call and handles what it was told to.
class LoggingHandler final : public IKeyboardHandlerService {
 public:
  LoggingHandler(std::string name, std::vector<std::string>& log, bool handles)
      : name_(std::move(name)), log_(log), handles_(handles) {}

  bool CanKeyDownModifyEdit(const KeyEventArgs&) override { return Log("can"); }
  bool HandleKeyDown(KeyEventArgs& args) override {
    last_alt_gr = args.alt_gr;
    return Log("down");
  }
  bool HandleKeyUp(KeyEventArgs&) override { return Log("up"); }
  bool HandleKeyPress(KeyPressEventArgs& args) override {
    return Log("press " + std::string(1, static_cast<char>(args.key)));
  }
  bool last_alt_gr = false;

 private:
  bool Log(const std::string& call) {
    log_.push_back(name_ + " " + call);
    return handles_;
  }
  std::string name_;
  std::vector<std::string>& log_;
  bool handles_;
};

class KeyboardControllerTest : public ::testing::Test {
 protected:
  ~KeyboardControllerTest() override { SetCurrentKeyboardState(nullptr); }
  std::shared_ptr<LoggingHandler> Handler(const char* name, bool handles) {
    return std::make_shared<LoggingHandler>(name, log_, handles);
  }
  std::vector<std::string> log_;
  CustomKeyboardController controller_;
};

TEST_F(KeyboardControllerTest, NewestHandlerFirstAndAHandledKeyDownSwallowsItsCharacter) {
  controller_.AddHandler(Handler("default", true));
  controller_.AddHandler(Handler("mode", true));
  controller_.KeyDown('A', {});
  controller_.KeyPress(u'a');  // belongs to the consumed key-down
  controller_.KeyUp('A', {});
  controller_.KeyPress(u'b');
  EXPECT_THAT(log_, ElementsAre("mode down", "mode up", "mode press b"));
}

TEST_F(KeyboardControllerTest, UnhandledKeysPassToOlderHandlers) {
  controller_.AddHandler(Handler("default", false));
  controller_.AddHandler(Handler("mode", false));
  controller_.KeyDown('A', {});
  controller_.KeyPress(u'a');  // nobody handled the key-down, so the character is offered
  EXPECT_FALSE(controller_.CanKeyDownModifyEdit('A', {}));
  EXPECT_THAT(log_, ElementsAre("mode down", "default down", "mode press a", "default press a",
                                "mode can", "default can"));
}

TEST_F(KeyboardControllerTest, WithoutHandlersNothingIsSwallowedOrFails) {
  EXPECT_EQ(controller_.Handler(), nullptr);
  controller_.KeyDown('A', {});
  controller_.KeyPress(u'a');
  EXPECT_FALSE(controller_.CanKeyDownModifyEdit('A', {}));
  controller_.AddHandler(Handler("late", true));
  controller_.KeyPress(u'c');
  EXPECT_THAT(log_, ElementsAre("late press c"));
}

TEST_F(KeyboardControllerTest, RemovingAnUnknownHandlerChangesNothing) {
  auto handler = Handler("default", true);
  controller_.AddHandler(handler);
  controller_.AddHandler(handler);
  controller_.RemoveHandler(Handler("stranger", true));
  controller_.RemoveHandler(nullptr);
  EXPECT_EQ(controller_.Handler(), handler);
  controller_.RemoveHandler(handler);  // the first occurrence only
  EXPECT_EQ(controller_.Handler(), handler);
  controller_.RemoveHandler(handler);
  EXPECT_EQ(controller_.Handler(), nullptr);
  controller_.KeyDown('A', {});
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(KeyboardControllerTest, AHandlerMayRemoveItselfWhileHandling) {
  class OneShot final : public IKeyboardHandlerService {
   public:
    explicit OneShot(CustomKeyboardController& controller) : controller_(controller) {}
    bool CanKeyDownModifyEdit(const KeyEventArgs&) override { return false; }
    bool HandleKeyDown(KeyEventArgs&) override {
      controller_.RemoveHandler(controller_.Handler());
      return true;
    }
    bool HandleKeyUp(KeyEventArgs&) override { return false; }
    bool HandleKeyPress(KeyPressEventArgs&) override { return false; }

   private:
    CustomKeyboardController& controller_;
  };
  controller_.AddHandler(Handler("default", true));
  controller_.AddHandler(std::make_shared<OneShot>(controller_));
  controller_.KeyDown(kVkEscape, {});
  controller_.KeyDown(kVkEscape, {});
  EXPECT_THAT(log_, ElementsAre("default down"));
}

TEST_F(KeyboardControllerTest, RecordsTakeModifiersFromTheShiftAndAltGrFromTheKeyboard) {
  const KeyEventArgs plain = KeyEventArgs::Create('Q', {ShiftStateItem::Ctrl, ShiftStateItem::Alt});
  EXPECT_TRUE(plain.control);
  EXPECT_TRUE(plain.alt);
  EXPECT_FALSE(plain.shift);
  EXPECT_FALSE(plain.alt_gr);
  EXPECT_FALSE(plain.handled);
  EXPECT_EQ(plain.ToShortCut(), kShortCutCtrl | kShortCutAlt | 'Q');

  SetCurrentKeyboardState(std::make_shared<KeysDown>(std::set<uint16_t>{kVkRMenu}));
  auto handler = Handler("default", true);
  controller_.AddHandler(handler);
  controller_.KeyDown('Q', {});
  EXPECT_TRUE(handler->last_alt_gr);
  EXPECT_TRUE(KeyPressEventArgs::Create(u'@', {}).alt_gr);
}

TEST(ShortCutHelpers, CharactersToKeys) {
  struct Case {
    char16_t c;
    std::optional<uint16_t> key;
  };
  const Case cases[] = {
      {u'\n', std::nullopt}, {u'\t', 9},  {u'\b', 8},  {u'\r', 13}, {u'\x1B', 27},
      {u'\0', std::nullopt}, {u'a', 'A'}, {u'5', '5'},
  };
  for (const Case& c : cases) EXPECT_EQ(TryCharToKey(c.c), c.key) << int(c.c);
  EXPECT_EQ(CharToShortCut(u's', {ShiftStateItem::Ctrl}), 0x4053);
  EXPECT_EQ(CharToShortCut(u'\n', {ShiftStateItem::Ctrl}), 0);
}

TEST(ShortCutHelpers, ModifierBits) {
  EXPECT_EQ(ShortCutWithoutModifiers(0xE041), 0x41);
  EXPECT_EQ(ShortCutToShiftState(0x2000), ShiftState{ShiftStateItem::Shift});
  EXPECT_EQ(ShortCutToShiftState(0x4000), ShiftState{ShiftStateItem::Ctrl});
  EXPECT_EQ(ShortCutToShiftState(0x8000), ShiftState{ShiftStateItem::Alt});
  EXPECT_EQ(ShortCutToShiftState(0x0041), ShiftState{});
  EXPECT_EQ(KeysToShortCut('C', {ShiftStateItem::Shift}), 0x2043);
}

TEST(ShortCutHelpers, CurrentModifiersComeFromTheKeyboard) {
  SetCurrentKeyboardState(std::make_shared<KeysDown>(std::set<uint16_t>{kVkShift, kVkControl}));
  EXPECT_TRUE(IsKeyDown(kVkShift));
  EXPECT_FALSE(IsKeyDown(kVkMenu));
  EXPECT_EQ(CurrentShiftState(), (ShiftState{ShiftStateItem::Shift, ShiftStateItem::Ctrl}));
  EXPECT_EQ(ModifierKeysShortCut(), kShortCutShift | kShortCutCtrl);
  SetCurrentKeyboardState(nullptr);
  EXPECT_EQ(ModifierKeysShortCut(), 0);
}

}  // namespace
}  // namespace qw
