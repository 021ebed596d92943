// The spelling commands over a story whose spell-check state records misspelt and repeated words,
// with the program's spell checker over the installed English Hunspell dictionary.
#include "commands/spelling/spelling_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/finally.h"
#include "base/utf.h"
#include "commands/core/view_commands.h"
#include "fake_control.h"
#include "model/core/document_model_position.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/story/selection.h"
#include "recording_spell_checker.h"
#include "spelling/core/spell_checked_editor_service.h"
#include "spelling/core/spell_checker_control.h"

namespace qw {
namespace {

using testing::FakeControl;
using testing::RecordingSpellChecker;

// Runs each spelling command against a short text whose spelling marks are set by hand, then
// checks the text, the caret, the command's state or what the checker was told. A test puts the
// caret in a word, which selects the recorded interval the command works on, and then either reads
// the state through StateOf or executes the command. The control, its model and the checker are
// shared by the helpers and are built anew for each test, so no text, mark or log line carries
// over.
class SpellingCommandsTest : public ::testing::Test {
 protected:
  // "Ths is is fine": "Ths" misspelt at 0..3, the second "is" repeated at 7..9.
  SpellingCommandsTest() {
    control_.SetSpellChecker(&checker_);
    // The manager has to be in place before Mark, which records its intervals there, and the text
    // has to be inserted before positions in it can be marked.
    Main().SetSpellCheckerManager(std::make_unique<RichEditSpellCheckerManager>(Main()));
    Main().InsertText(0, u"Ths is is fine");
    Mark(0, 3, SpellingError::Misspelling);
    Mark(7, 9, SpellingError::Repeating);
  }
  // The manager listens to the model's selection while a typed word is open, and would let go of
  // it only while the model is being torn down.
  ~SpellingCommandsTest() override { Main().SpellCheckerManager().ResetModifiedWord(); }

  PieceTable& Main() { return *control_.GetDocumentModel().MainPieceTable(); }
  std::u16string Text() { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }
  // Records an interval directly, without a spell check. The end is exclusive: Mark(0, 3, ...)
  // covers the three letters of "Ths".
  void Mark(int32_t start, int32_t end, SpellingError error) {
    Main().SpellCheckerManager().CreateMisspelledInterval(
        DocumentModelPosition::FromLogPosition(&Main(), start),
        DocumentModelPosition::FromLogPosition(&Main(), end), error);
  }
  void PutCaret(int32_t position) {
    // Both ends of the selection are set inside one update, which closes when the function
    // returns, so the half-moved selection is not left as a state of its own.
    DocumentModelUpdateScope update(control_.GetDocumentModel());
    Selection& selection = *control_.GetDocumentModel().Selections().Full();
    selection.SetStart(position);
    selection.SetEnd(position);
  }
  // The end of the selection, which is the caret only while nothing is selected.
  int32_t Caret() { return control_.GetDocumentModel().Selections().Full()->End(); }
  // Asks the command for its state without executing it, starting from a fresh state each time, so
  // earlier answers have no influence.
  static DefaultCommandUIState StateOf(Command& command) {
    DefaultCommandUIState state;
    command.UpdateUIState(state);
    return state;
  }

  FakeControl control_{DocumentModel::Create()};
  // Its constructor loads the dictionary, and the user word list is missing until a test calls
  // AddUserDictionary.
  RecordingSpellChecker checker_;
};

TEST_F(SpellingCommandsTest, EachSuggestionIsACommandCaptionedWithIt) {
  // Makes sure the one dictionary is active, since the suggestions below are real ones and not
  // fixed by the test.
  ASSERT_EQ(checker_.ActiveDictionaryCount(), 1);
  PutCaret(1);
  std::vector<std::u16string> suggestions = checker_.GetSuggestions(u"Ths");
  // Three are needed for the resize below to only shorten the list, and for suggestions[1] to
  // exist.
  ASSERT_GE(suggestions.size(), 3u);
  suggestions.resize(3);
  std::vector<std::unique_ptr<ReplaceMisspellingCommand>> commands;
  for (const std::u16string& suggestion : suggestions) {
    commands.push_back(std::make_unique<ReplaceMisspellingCommand>(control_, suggestion));
    EXPECT_EQ(commands.back()->GetObjectMenuCaption(), suggestion);
    EXPECT_TRUE(StateOf(*commands.back()).Enabled());
  }
  // The second suggestion is executed, not the first, so a command that ignored its own suggestion
  // and took the checker's best would fail here.
  commands[1]->Execute();
  EXPECT_EQ(Text(), suggestions[1] + u" is is fine");
  // The word began at 0, so the caret after it equals the length of the replacement.
  EXPECT_EQ(Caret(), static_cast<int32_t>(suggestions[1].size()));
  EXPECT_EQ(control_.GetDocumentModel().Selections().Full()->Length(), 0);
}

TEST_F(SpellingCommandsTest, WithoutASuggestionTheCheckersFirstIsUsed) {
  PutCaret(2);
  checker_.SetSuggestions(std::vector<std::u16string>{u"This", u"Thus"});
  ReplaceMisspellingCommand command(control_);
  // The caption depends on the suggestion the command was given, not on the checker: it is the
  // placeholder here although the checker offers two words.
  EXPECT_EQ(command.GetObjectMenuCaption(), u"(no spelling suggestions)");
  command.Execute();
  EXPECT_EQ(Text(), u"This is is fine");
  EXPECT_EQ(Caret(), 4);

  // A value in the state chooses the suggestion. The checker has suggestions only for a word it
  // does not know.
  Main().DeleteContent(0, Main().DocumentEndLogPosition());
  // The text now starts with "This", a known word, so the story is refilled with an unknown one,
  // and the new word gets its own mark at 0..4.
  Main().InsertText(0, u"Thsi is is fine");
  Mark(0, 4, SpellingError::Misspelling);
  PutCaret(0);
  ReplaceMisspellingCommand chosen(control_);
  std::unique_ptr<ICommandUIState> state = chosen.CreateDefaultCommandUIState();
  // "That" is not among the checker's fixed answers, so its appearance in the text can only come
  // from the state.
  AsValueBasedState<std::u16string>(*state)->SetValue(u"That");
  chosen.UpdateUIState(*state);
  ASSERT_TRUE(state->Enabled());
  chosen.ForceExecute(*state);
  EXPECT_EQ(Text(), u"That is is fine");

  // An empty list makes the checker answer with nothing; std::nullopt would restore the
  // dictionary's answers.
  checker_.SetSuggestions(std::vector<std::u16string>{});
  ReplaceMisspellingCommand none(control_);
  EXPECT_FALSE(StateOf(none).Enabled());
  // Disabled but still visible, so a menu can show the placeholder caption.
  EXPECT_TRUE(StateOf(none).Visible());
  EXPECT_EQ(none.GetObjectMenuCaption(), u"(no spelling suggestions)");
  EXPECT_EQ(none.GetMenuCaption(), u"(no spelling suggestions)");
}

TEST_F(SpellingCommandsTest, AReplacementEqualToTheWordChangesNothingButMovesTheCaret) {
  // The caret starts at 0, so finding it at 3 shows that the command ran even though the text is
  // the same.
  PutCaret(0);
  const std::u16string before = Text();
  ReplaceMisspellingCommand same(control_, u"Ths");
  same.Execute();
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(Caret(), 3);
}

TEST_F(SpellingCommandsTest, AutoCorrectReplacesTheWordAndAddsThePair) {
  PutCaret(1);
  AutoCorrectMisspellingCommand command(control_, u"This");
  EXPECT_EQ(static_cast<int>(command.Id()), 334);
  command.Execute();
  EXPECT_EQ(Text(), u"This is is fine");
  // The pair is found under the lower-case key, while its Text keeps the capital of the word in
  // the story.
  const SpellCheckerReplacement* pair =
      checker_.GetAutoCorrectOptions()->Replacements().FindReplacement(u"ths");
  // An ASSERT, because the pair is dereferenced right after.
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Text(), u"Ths");
  EXPECT_EQ(pair->Replacement(), u"This");
}

TEST_F(SpellingCommandsTest, DeletingARepeatedWordTakesTheSpaceBeforeIt) {
  // Position 8 lies inside the second "is" at 7..9. Removing 6..9, the word with the space before
  // it, leaves "Ths is fine".
  PutCaret(8);
  DeleteRepeatedWordCommand command(control_);
  EXPECT_TRUE(StateOf(command).Enabled());
  command.Execute();
  EXPECT_EQ(Text(), u"Ths is fine");
  // One undo step brings the word back.
  control_.GetDocumentModel().History().Undo();
  EXPECT_EQ(Text(), u"Ths is is fine");
}

TEST_F(SpellingCommandsTest, AtTheStoryStartARepeatedWordTakesTheSpaceAfterIt) {
  Main().DeleteContent(0, Main().DocumentEndLogPosition());
  Main().InsertText(0, u"is it");
  // The word at 0..2 has no space before it, so 0..3 goes and "it" is left.
  Mark(0, 2, SpellingError::Repeating);
  PutCaret(0);
  DeleteRepeatedWordCommand(control_).Execute();
  EXPECT_EQ(Text(), u"it");
}

TEST_F(SpellingCommandsTest, WhatEachCommandNeedsToBeAvailable) {
  // One row per caret position: the word found there, then the expected Enabled() of each command.
  struct Case {
    const char* what;
    int32_t caret;
    bool replace, delete_repeated, ignore, ignore_all, add, check;
  };
  // With a user dictionary present, the add column depends on the word alone.
  checker_.AddUserDictionary();
  const Case cases[] = {
      {"a misspelt word", 1, true, false, true, true, true, true},
      {"a repeated word", 8, false, true, true, false, false, true},
      {"no recorded word", 12, false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutCaret(c.caret);
    ReplaceMisspellingCommand replace(control_, u"This");
    DeleteRepeatedWordCommand delete_repeated(control_);
    IgnoreMisspellingCommand ignore(control_);
    IgnoreAllMisspellingsCommand ignore_all(control_);
    AddWordToDictionaryCommand add(control_);
    CheckSpellingCommand check(control_);
    // Only states are read and nothing is executed, so the rows share one unchanged text.
    EXPECT_EQ(StateOf(replace).Enabled(), c.replace);
    EXPECT_EQ(StateOf(delete_repeated).Enabled(), c.delete_repeated);
    EXPECT_EQ(StateOf(ignore).Enabled(), c.ignore);
    EXPECT_EQ(StateOf(ignore_all).Enabled(), c.ignore_all);
    EXPECT_EQ(StateOf(add).Enabled(), c.add);
    EXPECT_EQ(StateOf(check).Enabled(), c.check);
  }
}

TEST_F(SpellingCommandsTest, WithoutACheckerOrOnAReadOnlyControlAllButThePlaceholderAreDisabled) {
  PutCaret(1);
  // The caret is on a misspelt word and a user dictionary exists, so neither can be the reason a
  // command is disabled below.
  checker_.AddUserDictionary();
  for (int round = 0; round < 2; ++round) {
    // Round 0 has no checker on a writable control, round 1 has the checker on a read-only one, so
    // each condition is tried alone.
    control_.SetSpellChecker(round == 0 ? nullptr : &checker_);
    control_.SetReadOnly(round == 1);
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<ReplaceMisspellingCommand>(control_, u"This"));
    commands.push_back(std::make_unique<AutoCorrectMisspellingCommand>(control_, u"This"));
    commands.push_back(std::make_unique<IgnoreMisspellingCommand>(control_));
    commands.push_back(std::make_unique<IgnoreAllMisspellingsCommand>(control_));
    commands.push_back(std::make_unique<AddWordToDictionaryCommand>(control_));
    commands.push_back(std::make_unique<CheckSpellingCommand>(control_));
    for (const auto& command : commands) {
      EXPECT_FALSE(StateOf(*command).Enabled());
      EXPECT_TRUE(StateOf(*command).Visible());
    }
    AutoCorrectPlaceholderMenuCommand placeholder(control_);
    EXPECT_TRUE(StateOf(placeholder).Enabled());
    EXPECT_EQ(placeholder.GetMenuCaption(), u"AutoCorrect");
  }
}

TEST_F(SpellingCommandsTest, AddToDictionaryNeedsAnEnabledUserDictionary) {
  PutCaret(1);
  AddWordToDictionaryCommand add(control_);
  EXPECT_FALSE(StateOf(add).Enabled());
  EXPECT_EQ(add.GetMenuCaption(), u"Add to Dictionary");
  // The same command object turns enabled once the list is added, so its state has to be worked
  // out on each update and not kept from construction.
  UserSpellCheckerDictionary& user = checker_.AddUserDictionary();
  EXPECT_TRUE(StateOf(add).Enabled());
  add.Execute();
  EXPECT_TRUE(user.HasWord(u"Ths"));
  EXPECT_TRUE(checker_.IsValidWord(u"Ths"));
}

// The edit box the control's controller registers the control under.
class RegisteredEditor final : public Control, public ISpellCheckedEditorService {
 public:
  // The checker forgets what it keeps for the box.
  ~RegisteredEditor() override { NotifyDestroying(); }
  Control* Parent() const override { return nullptr; }
  bool HandleAllocated() const override { return true; }
  std::vector<std::string> ClassChain() const override { return {"RegisteredEditor"}; }
  // The service and the edit box are one object, so the checker receives this very control.
  Control* SpellCheckedEditor() override { return this; }
};

// Ignore once and the dialog check name the control's edit box: the checker keeps ignore-once
// lists and finds the dialog's adapter by it.
TEST_F(SpellingCommandsTest, IgnoringTellsTheCheckerInTheControlsBoxAndIgnoreAllDropsTheMark) {
  RegisteredEditor editor;
  ServiceManager& services = *control_.GetDocumentModel().Services();
  // The shared_ptr is built over an empty owner, so it points at the local editor without ever
  // deleting it.
  services.AddService<ISpellCheckedEditorService>(
      std::shared_ptr<ISpellCheckedEditorService>(std::shared_ptr<void>(), &editor));
  // Declared after the editor and so destroyed before it: the service is gone by the time the box
  // is, also when an assertion leaves the test early.
  Finally unregister([&services] { services.RemoveService<ISpellCheckedEditorService>(); });
  PutCaret(1);
  IgnoreMisspellingCommand(control_).Execute();
  IgnoreAllMisspellingsCommand(control_).Execute();
  EXPECT_EQ(Main().SpellCheckerManager().MisspelledIntervals().FindInterval(1), nullptr);
  // The interval left is the repeated word at 7..9.
  EXPECT_EQ(Main().SpellCheckerManager().MisspelledIntervals().Count(), 1);
  CheckSpellingCommand check(control_);
  EXPECT_EQ(check.GetImageName(), u"RichEdit\\SpellCheck.png");
  check.Execute();
  // Ignore all has no line here because RecordingSpellChecker logs only IgnoreOnce and Check; the
  // ignore-all list is asked below instead.
  EXPECT_EQ(checker_.Log(),
            (std::vector<std::string>{"ignore Ths 0-3 in its box", "check its box"}));
  EXPECT_TRUE(checker_.IsInIgnoreAllList(u"Ths"));
}

TEST_F(SpellingCommandsTest, AWordInAProtectedRangeIsNotReplacedOrDeleted) {
  control_.GetDocumentModel().Protection().EnforceDocumentProtection(u"pw");
  // Confirms that the protection covers the word, since the disabled states below would otherwise
  // prove nothing.
  ASSERT_FALSE(Main().CanEditRange(0, 3));
  PutCaret(1);
  // StateOf takes a non-const reference, which a temporary command cannot bind to; dereferencing
  // the unique_ptr gives an lvalue that lives until the statement ends.
  EXPECT_FALSE(StateOf(*std::make_unique<ReplaceMisspellingCommand>(control_, u"This")).Enabled());
  PutCaret(8);
  EXPECT_FALSE(StateOf(*std::make_unique<DeleteRepeatedWordCommand>(control_)).Enabled());
  // The caret is still on the repeated word, and ignoring it does not edit the text, so protection
  // leaves the command enabled.
  EXPECT_TRUE(StateOf(*std::make_unique<IgnoreMisspellingCommand>(control_)).Enabled());
}

}  // namespace
}  // namespace qw
