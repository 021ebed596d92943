// The keyboard controller on a recording owner: every command it makes records its identifier
// (and, for typed text, the text) when it runs, and the owner's clock is set by the test.
#include "control/input/rich_edit_keyboard_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/utf.h"
#include "fake_input_timer.h"

namespace qw {
namespace {

using Id = RichEditCommandId;

// The command keeps a reference to its owner and the owner creates commands, so each needs the
// other. This declaration is enough for the reference; the command's destructor and ForceExecute
// touch the owner's members, so their bodies stand below the full definition of the owner.
class RecordingOwner;

class RecordingCommand final : public Command {
 public:
  RecordingCommand(RecordingOwner& owner, RichEditCommandId id, std::u16string text)
      : owner_(owner), id_(id), text_(std::move(text)) {}
  ~RecordingCommand() override;
  RichEditCommandId Id() const override { return id_; }
  void ForceExecute(ICommandUIState& /*state*/) override;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  void UpdateUIStateCore(ICommandUIState& /*state*/) override {}

 private:
  RecordingOwner& owner_;
  RichEditCommandId id_;
  std::u16string text_;
};

// One object plays both the owner and its window: Window() returns *this, so the clock, cursor,
// lock flag and log are all read and set in one place by the tests. It must outlive the commands
// it makes, because they write to it when they run and when they are destroyed.
class RecordingOwner final : public IKeyboardControllerOwner, public IKeyboardWindow {
 public:
  std::unique_ptr<Command> CreateCommand(Id id) override {
    // An identifier that was not registered first gives no command. Rows of the shortcut table
    // therefore run here only if the handler registered their identifiers through
    // RegisterShortCutCommand.
    if (!registered.contains(id)) return nullptr;
    return std::make_unique<RecordingCommand>(*this, id, u"");
  }
  void RegisterShortCutCommand(Id id) override { registered.insert(id); }
  std::unique_ptr<Command> CreateTypedTextCommand(std::u16string text, bool overtype) override {
    return std::make_unique<RecordingCommand>(*this, overtype ? Id::OvertypeText : Id::InsertText,
                                              std::move(text));
  }
  void DoShortCut(RichEditShortCutEventArgs& args) override {
    // The event is recorded before the hook runs, so it shows up even when the hook marks the key
    // as handled and no command follows.
    shortcut_events.push_back(args.Command());
    if (on_shortcut) on_shortcut(args);
  }
  bool Overtype() const override { return overtype; }
  ControlCursor Cursor() const override { return cursor; }
  void SetCursor(ControlCursor value) override { cursor = value; }
  bool IsHyperlinkActive() const override { return hyperlink_active; }
  bool IsAltGrDown() const override { return alt_gr; }
  uint32_t TickCount() const override { return now; }
  std::unique_ptr<IInputTimer> CreateTimer(int32_t interval,
                                           std::function<void()> on_tick) override;
  bool IsUpdateLocked() const override { return update_locked; }
  IKeyboardWindow& Window() override { return *this; }

  std::set<Id> registered;
  std::vector<std::string> log;  // what ran, in order
  std::vector<Id> shortcut_events;
  std::function<void(RichEditShortCutEventArgs&)> on_shortcut;
  // The command with this identifier throws instead of logging; None leaves the commands a test
  // runs unaffected.
  Id throwing = Id::None;
  int freed = 0;
  bool overtype = false;
  ControlCursor cursor = ControlCursor::IBeam;
  bool hyperlink_active = false;
  bool alt_gr = false;
  uint32_t now = 1000;
  bool update_locked = false;
  // The interval of the last timer made and its tick.
  int32_t timer_interval = 0;
  std::function<void()> timer_tick;
};

std::unique_ptr<IInputTimer> RecordingOwner::CreateTimer(int32_t interval,
                                                         std::function<void()> on_tick) {
  timer_interval = interval;
  // The tick is copied here before the next line moves it into the fake timer. In the other order
  // timer_tick would be taken from a moved-from function, and a test could no longer fire the tick
  // by hand.
  timer_tick = on_tick;
  return std::make_unique<testing::FakeInputTimer>(std::move(on_tick));
}

// Counting in the destructor lets a test see that a command was released even when running it
// ended in an exception.
RecordingCommand::~RecordingCommand() { ++owner_.freed; }

void RecordingCommand::ForceExecute(ICommandUIState& /*state*/) {
  // Throwing comes before anything is logged, so a failed command leaves no entry behind.
  if (id_ == owner_.throwing) throw std::runtime_error("command failed");
  // Ran() must build the same text as this line, since tests compare the two. Typed text gets a
  // readable entry instead, such as "insert:ab" or "overtype:x".
  std::string entry = std::to_string(static_cast<int>(id_));
  if (id_ == Id::InsertText || id_ == Id::OvertypeText) {
    entry = (id_ == Id::InsertText ? "insert:" : "overtype:") + Utf16ToUtf8(text_);
  }
  owner_.log.push_back(entry);
}

std::string Ran(Id id) { return std::to_string(static_cast<int>(id)); }

const ShiftState kNone;
const ShiftState kShift{ShiftStateItem::Shift};
const ShiftState kCtrl{ShiftStateItem::Ctrl};
const ShiftState kAlt{ShiftStateItem::Alt};
const ShiftState kCtrlShift{ShiftStateItem::Ctrl, ShiftStateItem::Shift};
const ShiftState kCtrlAlt{ShiftStateItem::Ctrl, ShiftStateItem::Alt};
const ShiftState kAltShift{ShiftStateItem::Alt, ShiftStateItem::Shift};

class KeyboardTest : public ::testing::Test {
 protected:
  // Initialize runs for each test before its body, so the default handler and its shortcuts are
  // already in place there.
  KeyboardTest() { controller_.Initialize(); }

  RichEditKeyboardDefaultHandler& Default() {
    // The cast is unchecked: it relies on the controller's default handler being a
    // RichEditKeyboardDefaultHandler.
    return static_cast<RichEditKeyboardDefaultHandler&>(*controller_.DefaultHandler());
  }
  // A keystroke as the control delivers it: key-down, its character, key-up.
  void Stroke(uint16_t key, ShiftState shift, char16_t character = 0) {
    controller_.KeyDown(key, shift);
    // Zero stands for a key that brings no character, such as an arrow, and then no key-press is
    // sent.
    if (character != 0) controller_.KeyPress(character);
    controller_.KeyUp(key, shift);
  }
  void Type(char16_t character) {
    const std::optional<uint16_t> key = TryCharToKey(character);
    // A character without a key of its own is sent with key 0, so its key-press still arrives
    // between a key-down and a key-up.
    Stroke(key.value_or(0), kNone, character);
  }

  // The owner is declared before the controller, which takes a reference to it: members are built
  // in this order and destroyed in reverse, so the controller never outlives its owner.
  RecordingOwner owner_;
  RichEditKeyboardController controller_{owner_};
};

struct Row {
  uint16_t key;
  ShiftState shift;
  Id id;
};

// The shortcut tables, row by row.
const std::vector<Row>& TableRows() {
  // The order of the rows matters: the first 35, from the arrow keys to the three SelectAll rows,
  // are taken by index as the ones that edit nothing. A navigation row added among them changes
  // that number in OnlyEditingShortcutsCanModifyTheDocument.
  static const std::vector<Row> kRows = {
      {kVkLeft, kNone, Id::PreviousCharacter},
      {kVkRight, kNone, Id::NextCharacter},
      {kVkLeft, kShift, Id::ExtendPreviousCharacter},
      {kVkRight, kShift, Id::ExtendNextCharacter},
      {kVkLeft, kCtrl, Id::PreviousWord},
      {kVkRight, kCtrl, Id::NextWord},
      {kVkLeft, kCtrlShift, Id::ExtendPreviousWord},
      {kVkRight, kCtrlShift, Id::ExtendNextWord},
      {kVkHome, kNone, Id::StartOfLine},
      {kVkEnd, kNone, Id::EndOfLine},
      {kVkHome, kShift, Id::ExtendStartOfLine},
      {kVkEnd, kShift, Id::ExtendEndOfLine},
      {kVkHome, kCtrl, Id::StartOfDocument},
      {kVkEnd, kCtrl, Id::EndOfDocument},
      {kVkHome, kCtrlShift, Id::ExtendStartOfDocument},
      {kVkEnd, kCtrlShift, Id::ExtendEndOfDocument},
      {kVkUp, kNone, Id::PreviousLine},
      {kVkDown, kNone, Id::NextLine},
      {kVkUp, kShift, Id::ExtendPreviousLine},
      {kVkDown, kShift, Id::ExtendNextLine},
      {kVkUp, kCtrl, Id::PreviousParagraph},
      {kVkDown, kCtrl, Id::NextParagraph},
      {kVkUp, kCtrlShift, Id::ExtendPreviousParagraph},
      {kVkDown, kCtrlShift, Id::ExtendNextParagraph},
      {kVkPrior, kNone, Id::PreviousScreen},
      {kVkNext, kNone, Id::NextScreen},
      {kVkPrior, kShift, Id::ExtendPreviousScreen},
      {kVkNext, kShift, Id::ExtendNextScreen},
      {kVkPrior, kCtrl, Id::PreviousPage},
      {kVkNext, kCtrl, Id::NextPage},
      {kVkPrior, kCtrlShift, Id::ExtendPreviousPage},
      {kVkNext, kCtrlShift, Id::ExtendNextPage},
      {'A', kCtrl, Id::SelectAll},
      {101, kCtrl, Id::SelectAll},
      {12, kCtrl, Id::SelectAll},
      {kVkReturn, kCtrl, Id::InsertPageBreak},
      {'8', kCtrlShift, Id::ToggleShowWhitespace},
      {'Z', kCtrl, Id::Undo},
      {'Y', kCtrl, Id::Redo},
      {kVkBack, kAlt, Id::Undo},
      {kVkBack, kAltShift, Id::Redo},
      {kVkReturn, kNone, Id::EnterKey},
      {kVkReturn, kShift, Id::InsertLineBreak},
      {kVkInsert, kNone, Id::ToggleOvertype},
      {kVkTab, kNone, Id::TabKey},
      {kVkTab, kShift, Id::ShiftTabKey},
      {kVkTab, kCtrl, Id::InsertTab},
      {kVkSpace, kCtrlShift, Id::InsertNonBreakingSpace},
      {kVkReturn, kCtrlShift, Id::InsertColumnBreak},
      {109, kCtrl, Id::InsertEnDash},
      {109, kCtrlAlt, Id::InsertEmDash},
      {'C', kCtrlAlt, Id::InsertCopyrightSymbol},
      {'R', kCtrlAlt, Id::InsertRegisteredTrademarkSymbol},
      {'T', kCtrlAlt, Id::InsertTrademarkSymbol},
      {190, kCtrlAlt, Id::InsertEllipsis},
      {'B', kCtrl, Id::ToggleFontBold},
      {'I', kCtrl, Id::ToggleFontItalic},
      {'U', kCtrl, Id::ToggleFontUnderline},
      {'D', kCtrlShift, Id::ToggleFontDoubleUnderline},
      {190, kCtrlShift, Id::IncreaseFontSize},
      {188, kCtrlShift, Id::DecreaseFontSize},
      {221, kCtrl, Id::IncrementFontSize},
      {219, kCtrl, Id::DecrementFontSize},
      {187, kCtrlShift, Id::ToggleFontSuperscript},
      {187, kCtrl, Id::ToggleFontSubscript},
      {'L', kCtrl, Id::ToggleParagraphAlignmentLeft},
      {'E', kCtrl, Id::ToggleParagraphAlignmentCenter},
      {'R', kCtrl, Id::ToggleParagraphAlignmentRight},
      {'J', kCtrl, Id::ToggleParagraphAlignmentJustify},
      {'1', kCtrl, Id::SetSingleParagraphSpacing},
      {'2', kCtrl, Id::SetDoubleParagraphSpacing},
      {'3', kCtrl, Id::SetSesquialteralParagraphSpacing},
      {kVkDelete, kNone, Id::Delete},
      {kVkBack, kNone, Id::BackSpaceKey},
      {kVkBack, kShift, Id::BackSpaceKey},
      {kVkDelete, kCtrl, Id::DeleteWord},
      {kVkBack, kCtrl, Id::DeleteWordBack},
      {'C', kCtrl, Id::CopySelection},
      {kVkInsert, kCtrl, Id::CopySelection},
      {'V', kCtrl, Id::PasteSelection},
      {kVkInsert, kShift, Id::PasteSelection},
      {'X', kCtrl, Id::CutSelection},
      {kVkDelete, kShift, Id::CutSelection},
      {'I', kAlt, Id::IncrementNumerationFromParagraph},
      {'I', kCtrlAlt, Id::DecrementNumerationFromParagraph},
      {0x78, kNone, Id::UpdateFields},
      {0x78, kCtrl, Id::CreateField},
      {kVkEscape, kNone, Id::SelectUpperLevelObject},
  };
  return kRows;
}

TEST_F(KeyboardTest, EveryRowOfTheTablesRunsItsCommandAndNothingElseIsBound) {
  for (const Row& row : TableRows()) {
    owner_.log.clear();
    Stroke(row.key, row.shift);
    // Comparing the whole log catches a wrong command and also a second command or stray text from
    // the same stroke.
    EXPECT_EQ(owner_.log, std::vector<std::string>{Ran(row.id)})
        << "key " << row.key << " id " << static_cast<int>(row.id);
  }
  // The loop proves that the listed chords work; the equal count proves that the handler holds no
  // further ones. A new shortcut needs its row in the table or this line fails.
  EXPECT_EQ(Default().ShortCutCount(), TableRows().size());
  // Each command of a shortcut can be made by identifier afterwards.
  for (const Row& row : TableRows()) EXPECT_TRUE(owner_.registered.contains(row.id));
}

TEST_F(KeyboardTest, OnlyEditingShortcutsCanModifyTheDocument) {
  // Moving, selecting, copying, undo and redo and the overtype switch change nothing; the
  // navigation rows come first in the table.
  std::set<Id> not_editing = {Id::Undo, Id::Redo, Id::CopySelection, Id::ToggleOvertype};
  // Indexes 0 to 34 cover 32 arrow, Home, End and page rows and the three SelectAll rows.
  for (size_t i = 0; i < 35; ++i) not_editing.insert(TableRows()[i].id);
  for (const Row& row : TableRows()) {
    // The question is asked without pressing the key. Whatever is outside the set must be reported
    // as able to modify, and that includes ToggleShowWhitespace and SelectUpperLevelObject,
    // although neither sounds like an edit.
    EXPECT_EQ(controller_.CanKeyDownModifyEdit(row.key, row.shift), !not_editing.contains(row.id))
        << static_cast<int>(row.id);
  }
  // A chord with no shortcut bound to it cannot modify anything.
  EXPECT_FALSE(controller_.CanKeyDownModifyEdit('Q', kCtrl));
}

TEST(EditingCommandIds, AreTheTwoHundredAndThreeThatChangeTheDocument) {
  int count = 0;
  // The walk goes 200 values past AutoCorrectMisspelling, so a range check that reaches too far
  // would raise the total.
  for (int i = 0; i <= static_cast<int>(Id::AutoCorrectMisspelling) + 200; ++i) {
    if (IsEditingCommandId(static_cast<Id>(i))) ++count;
  }
  EXPECT_EQ(count, 203);
  // The count alone would still match if one identifier were swapped for another, so a few members
  // and non-members are named as well.
  for (Id id : {Id::InsertText, Id::ChangeCase, Id::FileNew, Id::ToggleShowWhitespace,
                Id::ChangeTableStyle, Id::AutoCorrectMisspelling}) {
    EXPECT_TRUE(IsEditingCommandId(id)) << static_cast<int>(id);
  }
  for (Id id : {Id::None, Id::Undo, Id::Redo, Id::CopySelection, Id::FileOpen, Id::FileSave,
                Id::SelectAll, Id::NextLine}) {
    EXPECT_FALSE(IsEditingCommandId(id)) << static_cast<int>(id);
  }
}

TEST_F(KeyboardTest, CtrlBTogglesBoldOnceAndTypesNothing) {
  Stroke('B', kCtrl, 2);  // the control character that comes with Ctrl+B
  // After half a second any typed text is due, and the flush forces out whatever still waits. Had
  // character 2 been taken as text, it would now stand in the log.
  owner_.now += 500;
  Default().FlushPendingTextInput();
  EXPECT_EQ(owner_.log, std::vector<std::string>{Ran(Id::ToggleFontBold)});
  EXPECT_TRUE(Default().PendingText().empty());
}

TEST_F(KeyboardTest, ControlCharactersAreTypedOnlyAsTheirKeys) {
  // Ctrl+M: no shortcut on the key; its character 13 runs the Enter key's command.
  Stroke('M', kCtrl, 13);
  // Ctrl+B's character without its key-down: nothing at all.
  controller_.KeyPress(2);
  // Ctrl+Q has no command and character 17 no key.
  Stroke('Q', kCtrl, 17);
  owner_.now += 500;
  Default().FlushPendingTextInput();
  EXPECT_EQ(owner_.log, std::vector<std::string>{Ran(Id::EnterKey)});
}

// The 100 ms run from the last insertion, not from the last key. The clock starts at 1000: "a"
// goes in at 1500, "b" at 1550 and "c" at 1590 wait, and "d" at 1610 comes just 20 ms after "c"
// but 110 ms after the insertion, so "bcd" goes in together.
TEST_F(KeyboardTest, TypingIsBatchedByTheHundredMillisecondRule) {
  struct Step {
    uint32_t advance;
    char16_t character;
    // The log is not cleared between steps, so this is everything inserted so far.
    std::vector<std::string> log_after;
  };
  // A letter after a pause goes in at once; one within 100 ms waits; the next due key takes
  // everything pending.
  const std::vector<Step> steps = {
      {500, u'a', {"insert:a"}},
      {50, u'b', {"insert:a"}},
      {40, u'c', {"insert:a"}},
      {20, u'd', {"insert:a", "insert:bcd"}},
      {200, u'e', {"insert:a", "insert:bcd", "insert:e"}},
      {200, u'f', {"insert:a", "insert:bcd", "insert:e", "insert:f"}},
  };
  for (const Step& step : steps) {
    owner_.now += step.advance;
    Type(step.character);
    EXPECT_EQ(owner_.log, step.log_after) << static_cast<char>(step.character);
  }
}

TEST_F(KeyboardTest, TheTimerFlushInsertsWhatWaits) {
  owner_.now += 500;
  Type(u'a');
  owner_.now += 10;
  Type(u'b');
  EXPECT_EQ(Default().PendingText(), u"b");
  // With no mode added, the active default handler is the same object that Default() returns, so
  // this flush finds the waiting "b".
  controller_.ActiveDefaultHandler()->FlushPendingTextInput();
  EXPECT_EQ(owner_.log, (std::vector<std::string>{"insert:a", "insert:b"}));
}

TEST_F(KeyboardTest, TheFlushTimerTickInsertsWhatWaitsOnlyWhenTheDefaultHandlerIsOnTopAndUnlocked) {
  // There is no flush timer until CreateFlushTimer is called, and the new one starts out inactive.
  EXPECT_EQ(Default().FlushTimer(), nullptr);
  Default().CreateFlushTimer();
  ASSERT_NE(Default().FlushTimer(), nullptr);
  EXPECT_FALSE(Default().FlushTimer()->IsActive());
  EXPECT_EQ(owner_.timer_interval, RichEditKeyboardDefaultHandler::kFlushInterval);
  struct Case {
    bool locked;
    bool mode_on_top;
    bool flushes;
  };
  // In every round "a" goes in at once and "b", 10 ms later, waits. The tick may insert it only in
  // the first round; a locked update or a mode on top leaves it pending.
  for (const Case& c :
       {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    owner_.log.clear();
    owner_.now += 500;
    Type(u'a');
    owner_.now += 10;
    Type(u'b');
    ASSERT_EQ(Default().PendingText(), u"b");
    owner_.update_locked = c.locked;
    auto mode = std::make_shared<KeyboardHandlerServiceWrapper>(controller_.DefaultHandler());
    if (c.mode_on_top) controller_.AddHandler(mode);
    // The captured tick is called directly, so the result does not depend on a real timer or on
    // the fake one being started.
    owner_.timer_tick();
    EXPECT_EQ(Default().PendingText(), c.flushes ? u"" : u"b") << c.locked << c.mode_on_top;
    // The mode and the lock are taken away before the next round, whose typing has to reach the
    // default handler under normal conditions.
    if (c.mode_on_top) controller_.RemoveHandler(mode);
    owner_.update_locked = false;
    // A tick that was held back must not lose text: this flush still brings out "b". In the first
    // round nothing is left to insert, so the log reads the same in all three.
    Default().FlushPendingTextInput();
    EXPECT_EQ(owner_.log, (std::vector<std::string>{"insert:a", "insert:b"}));
  }
  Default().DestroyFlushTimer();
  EXPECT_EQ(Default().FlushTimer(), nullptr);
}

TEST_F(KeyboardTest, PendingTextLandsInWordsBeforeTheNextShortcut) {
  owner_.now += 500;
  Type(u'q');
  // The clock stands still after "q" went in, so all three characters wait. Clearing the log
  // afterwards leaves "q" out of the comparison.
  for (char16_t c : std::u16string(u"x y")) Type(c);
  owner_.log.clear();
  Stroke('Z', kCtrl, 26);
  // The waiting text must go in before the undo runs; otherwise the undo would act on a document
  // that lacks what the user has just typed. The space closes the first piece, which gives "x "
  // and "y".
  EXPECT_EQ(owner_.log, (std::vector<std::string>{"insert:x ", "insert:y", Ran(Id::Undo)}));
}

TEST_F(KeyboardTest, PendingTextIsSplitAfterSeparatorsAndPunctuation) {
  struct Case {
    std::u16string typed;
    std::vector<std::string> inserts;
  };
  // A separator or punctuation mark ends the piece it stands in: "(x)-y" is cut after "(", after
  // ")" and after "-", which gives four insertions. Surrogate pairs are no such marks, so the two
  // faces stay in one.
  const std::vector<Case> cases = {
      {u"ab cd.", {"insert:ab ", "insert:cd."}},
      {u"a\u00ADb", {"insert:a\u00AD", "insert:b"}},
      {u"(x)-y", {"insert:(", "insert:x)", "insert:-", "insert:y"}},
      {u"\U0001F600\U0001F600", {"insert:\U0001F600\U0001F600"}},
      {u"no\u2028line", {"insert:no\u2028", "insert:line"}},
  };
  for (const Case& c : cases) {
    owner_.log.clear();
    owner_.now += 500;
    // Between Begin and End the characters are collected even though the clock says they are due.
    // Without this pair the first one would go in alone at once and the splitting could not be
    // seen.
    Default().BeginProcessMultipleKeyPress();
    for (char16_t ch : c.typed) controller_.KeyPress(ch);
    Default().EndProcessMultipleKeyPress();
    EXPECT_EQ(owner_.log, c.inserts) << Utf16ToUtf8(c.typed);
  }
}

TEST_F(KeyboardTest, ASurrogatePairIsNeverSplitBetweenTwoInsertions) {
  owner_.now += 500;
  const std::u16string face = u"\U0001F600";
  controller_.KeyPress(face[0]);  // due, but the pair is not complete yet
  EXPECT_TRUE(owner_.log.empty());
  controller_.KeyPress(face[1]);
  // This covers both outcomes: whether the second half triggered the insertion or left the pair
  // waiting, the log must end with exactly one entry holding the whole character.
  Default().FlushPendingTextInput();
  EXPECT_EQ(owner_.log, std::vector<std::string>{"insert:\U0001F600"});
}

TEST_F(KeyboardTest, InsertTogglesOvertypeAndTypedTextThenOvertypes) {
  // The recording command only logs, so the hook flips the owner's flag in its place. It leaves
  // the arguments alone, and the command therefore still runs and is logged before the typed text.
  owner_.on_shortcut = [this](RichEditShortCutEventArgs& args) {
    if (args.Command() == Id::ToggleOvertype) owner_.overtype = !owner_.overtype;
  };
  Stroke(kVkInsert, kNone);
  owner_.now += 500;
  Type(u'x');
  EXPECT_EQ(owner_.log, (std::vector<std::string>{Ran(Id::ToggleOvertype), "overtype:x"}));
}

TEST_F(KeyboardTest, TheShortcutEventCanConsumeTheKeyOrLetItThrough) {
  owner_.on_shortcut = [](RichEditShortCutEventArgs& args) { args.SetHandled(true); };
  Stroke('B', kCtrl, 2);
  // A handled event stops the command, and character 2, which follows the key-down, is not typed
  // either.
  EXPECT_TRUE(owner_.log.empty());
  EXPECT_EQ(owner_.shortcut_events, std::vector<Id>{Id::ToggleFontBold});

  // Cleared Allow: AltGr+C (Ctrl+Alt+C) then types its character.
  owner_.on_shortcut = [](RichEditShortCutEventArgs& args) { args.SetAllow(false); };
  // The pause makes the next character due at once, so no flush is needed before the check.
  owner_.now += 500;
  Stroke('C', kCtrlAlt, u'©');
  // A single entry shows both halves of the rule: InsertCopyrightSymbol did not run, and the
  // character went through as ordinary text.
  EXPECT_EQ(owner_.log, std::vector<std::string>{"insert:©"});
}

TEST_F(KeyboardTest, RegisteringAShortcutTwiceFails) {
  class Twice final : public RichEditKeyboardDefaultHandler {
   public:
    using RichEditKeyboardDefaultHandler::RichEditKeyboardDefaultHandler;

   protected:
    void PopulateFileAndDialogShortcuts() override {
      // The character form and the key form name the same chord here, Ctrl+S, so the second
      // registration collides with the first.
      RegisterCharKeyCommand(u'S', kCtrl, Id::FileSave);
      RegisterKeyCommand('S', kCtrl, Id::FileSave);
    }
  };
  // This handler is built beside the one the fixture installed and is never added to the
  // controller. The duplicate shows up in Initialize, not in the constructor.
  Twice handler(controller_);
  EXPECT_THROW(handler.Initialize(), Exception);
}

TEST_F(KeyboardTest, TheHyperlinkModifierShowsTheHandUntilItsKeyUp) {
  owner_.hyperlink_active = true;
  controller_.KeyDown(kVkControl, kCtrl);
  EXPECT_EQ(owner_.cursor, ControlCursor::Hand);
  // Saving the cursor again at this point would store the hand, and the key-up would then bring
  // back the hand instead of the beam.
  controller_.KeyDown(kVkControl, kCtrl);  // auto-repeat keeps the saved cursor
  controller_.KeyUp(kVkControl, kCtrl);
  EXPECT_EQ(owner_.cursor, ControlCursor::IBeam);

  owner_.hyperlink_active = false;
  // Without an active hyperlink the key-down leaves the cursor as it is, and the key-up has
  // nothing to restore.
  controller_.KeyDown(kVkControl, kCtrl);
  EXPECT_EQ(owner_.cursor, ControlCursor::IBeam);
  controller_.KeyUp(kVkControl, kCtrl);
  EXPECT_EQ(owner_.cursor, ControlCursor::IBeam);
}

TEST_F(KeyboardTest, FlushingGoesOnWhenTheTickCountWraps) {
  owner_.now = 0xFFFFFFF0U;
  // Nothing is pending, yet the flush still notes the time. The next key relies on that: it is
  // measured from here and waits.
  Default().FlushPendingTextInput();
  owner_.now = 0xFFFFFFF8U;
  Type(u'a');  // 8 ms later: waits
  EXPECT_TRUE(owner_.log.empty());
  // The elapsed time has to be an unsigned 32-bit difference: 200 - 0xFFFFFFF0 wraps to 216, which
  // is past 100. A wider or signed difference would be negative and the text would stay pending.
  owner_.now = 200;  // past 2^32, 216 ms after the flush
  Type(u'b');
  EXPECT_EQ(owner_.log, std::vector<std::string>{"insert:ab"});
}

TEST_F(KeyboardTest, ACommandsExceptionReachesTheCallerAfterTheCommandIsFreed) {
  owner_.throwing = Id::Delete;
  // The test compares against the count before the key, so commands freed earlier do not matter.
  const int freed_before = owner_.freed;
  EXPECT_THROW(controller_.KeyDown(kVkDelete, kNone), std::runtime_error);
  // Exactly one command was made for the key and it was already destroyed when the exception
  // arrived here.
  EXPECT_EQ(owner_.freed, freed_before + 1);
}

TEST_F(KeyboardTest, AFailingInsertionLosesOnlyItsText) {
  owner_.throwing = Id::InsertText;
  owner_.now += 500;
  // The exception leaves from the key-press, so the key-up of this stroke is never sent; typing
  // must work again afterwards all the same.
  EXPECT_THROW(Type(u'a'), std::runtime_error);
  // The failed text is dropped, not kept for another try. Otherwise the next key would insert "ab"
  // instead of "b".
  EXPECT_TRUE(Default().PendingText().empty());
  owner_.throwing = Id::None;
  owner_.now += 500;
  Type(u'b');
  EXPECT_EQ(owner_.log, std::vector<std::string>{"insert:b"});
}

// A mode in front of the default handler that takes Escape and removes itself while it runs.
class EscapeMode final : public KeyboardHandlerServiceWrapper {
 public:
  EscapeMode(RichEditKeyboardController& controller)
      : KeyboardHandlerServiceWrapper(controller.DefaultHandler()), controller_(controller) {}
  bool HandleKeyDown(KeyEventArgs& args) override {
    // Keys other than Escape take the wrapper's normal path, so the mode changes nothing else.
    if (args.key_data != kVkEscape) return KeyboardHandlerServiceWrapper::HandleKeyDown(args);
    controller_.RemoveHandler(self);
    // The object holds a reference to itself, and this lets it go after the controller has dropped
    // its own. No member is used after this line, because the object may live no longer than the
    // call that is running.
    self.reset();
    return true;
  }
  std::shared_ptr<IKeyboardHandlerService> self;

 private:
  RichEditKeyboardController& controller_;
};

TEST_F(KeyboardTest, AModeSeesKeysFirstAndMayLeaveWhileItHandlesOne) {
  auto mode = std::make_shared<EscapeMode>(controller_);
  mode->self = mode;
  controller_.AddHandler(mode);
  // While a mode lies on top, the default handler is not the active one, which is also why the
  // flush timer's tick does nothing then.
  EXPECT_EQ(controller_.ActiveDefaultHandler(), nullptr);
  // From here on the mode is kept alive by the controller and by its own self reference, not by
  // the test.
  mode.reset();
  Stroke(kVkEscape, kNone);
  EXPECT_TRUE(owner_.log.empty());
  EXPECT_NE(controller_.ActiveDefaultHandler(), nullptr);
  // The first Escape was used up by the mode as it left. The second one reaches the default
  // handler and runs the command bound to the key.
  Stroke(kVkEscape, kNone);
  EXPECT_EQ(owner_.log, std::vector<std::string>{Ran(Id::SelectUpperLevelObject)});
}

}  // namespace
}  // namespace qw
