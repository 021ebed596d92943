// The dialog check's ranges (selection first, from the cursor), the codes and ranges it reports,
// the focus-following managers and the ignore list.
#include "spelling/editors/spell_checker_check_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"
#include "checker_fixture.h"
#include "spelling/core/spell_checker_strings.h"
#include "spelling/editors/spell_checker_ignore_list.h"

namespace qw::testing {
namespace {

// An edit box with a window over a copy of its text: its selection counts.
class WindowedEditAdapter final : public SpellCheckerCustomEditAdapter {
 public:
  WindowedEditAdapter(Control* edit, std::u16string text) : SpellCheckerCustomEditAdapter(edit) {
    SetTextCopy(std::move(text));
  }
};

class SpellCheckerCheckModes : public CheckerTest {
 protected:
  // Runs a dialog check over `text` with the selection given, ignoring every misspelling the
  // dialog is shown; returns the words in the order the dialog saw them.
  std::vector<std::u16string> Visit(const std::u16string& text, int32_t sel_start,
                                    int32_t sel_length) {
    auto adapter = std::make_shared<WindowedEditAdapter>(&edit_, text);
    adapter->SetSelStart(sel_start);
    adapter->SetSelLength(sel_length);
    std::vector<std::u16string> seen;
    // The dialog opens with the first misspelling already current, so the word is recorded before
    // the first step forward, and a false return from GetNextMisspelledWord ends the visit. The
    // lambda refers to this call's `seen`, so dialog_ has to be set again before any later check
    // that opens a dialog.
    dialog_ = [&](SpellCheckerDialogCheckMode& mode) {
      do {
        seen.push_back(mode.MisspelledWord());
        mode.Ignore();
      } while (mode.GetNextMisspelledWord());
      return kModalResultOk;
    };
    checker_->CheckAdapter(adapter);
    EXPECT_EQ(adapter->SelStart(), sel_start);  // the user's selection is put back
    EXPECT_EQ(adapter->SelLength(), sel_length);
    return seen;
  }
  // Compares whole messages over everything logged since messages_ was last cleared, so a caller
  // that wants a count for one check must clear the log first.
  int Count(const std::u16string& message) const {
    return static_cast<int>(std::count(messages_.begin(), messages_.end(), message));
  }

  TestControl edit_;
};

const std::u16string kQuestion =
    u"Selection check is finished. Do you want to continue checking the remainder of the "
    u"document?";
const std::u16string kComplete = u"The spelling check is complete.";

TEST_F(SpellCheckerCheckModes, RangesOfTheDialogCheck) {
  AddHunspell("en_US");
  //                           0123456789012345678901
  const std::u16string text = u"we qzxw go hous to vvbn";
  // Offsets count from 0 in the text above: "qzxw" covers 3 to 6, "hous" 11 to 14 and "vvbn" 19 to
  // 22. A selection of 3 and 4 is therefore exactly "qzxw", and a cursor at 8 stands before "go".
  struct Case {
    const char* name;
    int32_t sel_start;
    int32_t sel_length;
    bool from_cursor;
    bool continue_after_selection;
    std::vector<std::u16string> seen;
    int questions;
  };
  // From cursor 8 the check meets "hous" and "vvbn", then wraps to the start for "qzxw" and stops
  // where it began. With "hous" selected and Yes answered, the order is the selection, the text
  // after it, then the text before it.
  const Case kCases[] = {
      {"whole text", 0, 0, false, false, {u"qzxw", u"hous", u"vvbn"}, 0},
      {"from the cursor wraps once", 8, 0, true, false, {u"hous", u"vvbn", u"qzxw"}, 0},
      {"from the start does not wrap", 0, 0, true, false, {u"qzxw", u"hous", u"vvbn"}, 0},
      {"selection, then No", 3, 4, false, false, {u"qzxw"}, 1},
      {"selection, then Yes: the rest and the start",
       11,
       4,
       false,
       true,
       {u"hous", u"vvbn", u"qzxw"},
       1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The cases share edit_ and the message log. Visit ignores each word it is shown, so without
    // emptying the ignore lists a later case would not see words ignored by an earlier one.
    messages_.clear();
    checker_->IgnoreOnceLists().UnregisterAll();
    checker_->SpellingOptions().SetCheckFromCursorPos(c.from_cursor);
    checker_->SpellingOptions().SetCheckSelectedTextFirst(true);
    confirm_answer_ = c.continue_after_selection;
    EXPECT_EQ(Visit(text, c.sel_start, c.sel_length), c.seen);
    // The question belongs to a check that began with a selection, while the completion message
    // comes once in each case, even after a No.
    EXPECT_EQ(Count(kQuestion), c.questions);
    EXPECT_EQ(Count(kComplete), 1);
  }
}

TEST_F(SpellCheckerCheckModes, TheStringAdapterKeepsItsReplacements) {
  AddHunspell("en_US");
  auto adapter = std::make_shared<SpellCheckerTextAdapter>(u"a hous and a qzxw");
  dialog_ = [&](SpellCheckerDialogCheckMode& mode) {
    // "house" is one character longer than "hous", so "qzxw" moves from offset 13 to 14. The check
    // has to follow that shift, or the second replacement would land on the wrong characters.
    mode.Change(u"house");
    EXPECT_TRUE(mode.GetNextMisspelledWord());
    mode.Change(u"longer word");
    EXPECT_FALSE(mode.GetNextMisspelledWord());
    return kModalResultOk;
  };
  checker_->CheckAdapter(adapter);
  EXPECT_EQ(adapter->Text(), u"a house and a longer word");
}

// What the dialog is shown for, with the range it selects.
TEST_F(SpellCheckerCheckModes, CodesAndTrimmedRanges) {
  AddHunspell("en_US");
  AddHunspell("de_DE");  // its word characters hold "-" and "."
  // `start` is the first character of the range and `finish` the one after its last. In "see the
  // the end" the second "the" is reported, at 8 to 11, not the first.
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string word;  // empty: no error
    int32_t start;
    int32_t finish;
    SpellCheckerSpellingCode code;
  };
  const Case kCases[] = {
      {"repeated", u"see the the end", u"the", 8, 11, SpellCheckerSpellingCode::RepeatedWords},
      {"repeated after a comma is not", u"the, the end", u"", 0, 0,
       SpellCheckerSpellingCode::NoError},
      {"meaningful full stop trimmed", u"Es ist qzxw. Ende", u"qzxw", 7, 11,
       SpellCheckerSpellingCode::Misspelled},
      {"brackets trimmed", u"see (qzxw) now", u"qzxw", 5, 9, SpellCheckerSpellingCode::Misspelled},
      {"punctuation only", u"a -- ... !! b", u"", 0, 0, SpellCheckerSpellingCode::NoError},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The counter and the captured values start afresh for each case. When no dialog opens, `code`
    // keeps NoError and `word` stays empty, which is what the rows without an error expect.
    dialogs_ = 0;
    std::u16string word;
    int32_t start = -1;
    int32_t finish = -1;
    SpellCheckerSpellingCode code = SpellCheckerSpellingCode::NoError;
    // Values are copied out while the mode is alive, and the cancel ends the check at the first
    // error, so a row describes just that one.
    dialog_ = [&](SpellCheckerDialogCheckMode& mode) {
      word = mode.MisspelledWord();
      start = mode.MisspellingStart()->ToInteger();
      finish = mode.MisspellingFinish()->ToInteger();
      code = mode.LastCode();
      return kModalResultCancel;
    };
    std::u16string text = c.text;
    checker_->Check(text);
    EXPECT_EQ(dialogs_, c.word.empty() ? 0 : 1);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(code, c.code);
    // Without a dialog the positions keep their -1, so the zeros in the rows without an error are
    // placeholders and are not compared.
    if (!c.word.empty()) {
      EXPECT_EQ(start, c.start);
      EXPECT_EQ(finish, c.finish);
    }
  }
}

class SpellCheckerManagers : public CheckerTest {
 protected:
  void SetUp() override {
    CheckerTest::SetUp();
    AddHunspell("en_US");
    // The registry outlives the fixture object and this factory holds `this`, so TearDown must
    // unregister it. Whatever control is passed, the adapter is made over edit_.
    SpellCheckerAdapters::Register("TestBox", [this](Control&) -> SpellCheckerAdapterPtr {
      return std::make_shared<TestBoxAdapter>(edit_);
    });
    checker_->CheckAsYouTypeOptions().SetActive(true);
    checker_->Ui().focused_control = [this] { return &edit_; };
  }
  void TearDown() override {
    // Finishing comes first, so that the manager ends its work on edit_ while the adapter type is
    // still registered and the checker still exists.
    checker_->CheckAsYouTypeManager().CheckFinish();
    SpellCheckerAdapters::Unregister("TestBox");
    CheckerTest::TearDown();
  }

  TestBox edit_;
};

TEST_F(SpellCheckerManagers, ARefusingStartHandlerLeavesNoAdapterAndAnAllowingOneConnectsTheBox) {
  bool allow = false;
  std::vector<Control*> started;
  // The handler decides through `result`: false refuses the control. `allow` is captured by
  // reference, so changing it later changes the answer without installing a new handler.
  checker_->GetEvents().on_check_as_you_type_start = [&](Control* control, bool& result) {
    started.push_back(control);
    result = allow;
  };
  SpellCheckerCustomCheckAsYouTypeManager& manager = checker_->CheckAsYouTypeManager();
  manager.CheckStart(&edit_);
  EXPECT_EQ(started, (std::vector<Control*>{&edit_}));
  EXPECT_EQ(manager.Adapter(), nullptr);
  EXPECT_EQ(manager.CheckMode(), nullptr);
  EXPECT_EQ(manager.Container(), nullptr);
  allow = true;
  manager.CheckStart(&edit_);
  EXPECT_NE(manager.Adapter(), nullptr);
  EXPECT_EQ(manager.Edit(), &edit_);
  EXPECT_EQ(manager.Container(), &edit_);
}

TEST_F(SpellCheckerManagers, NestedManualChecksNeedTwoEndsBeforeTheManagerRestarts) {
  SpellCheckerCustomCheckAsYouTypeManager& manager = checker_->CheckAsYouTypeManager();
  manager.BeginManualCheck();
  manager.BeginManualCheck();
  manager.CheckStart(&edit_);  // ignored while a manual check runs
  EXPECT_EQ(manager.Adapter(), nullptr);
  manager.EndManualCheck();
  // Running the queue here shows that the first end did not schedule a restart that takes effect:
  // one manual check is still counted.
  dispatcher_.RunPending();
  EXPECT_EQ(manager.ManualCheckCount(), 1);
  EXPECT_EQ(manager.Adapter(), nullptr);
  manager.EndManualCheck();
  EXPECT_EQ(manager.ManualCheckCount(), 0);
  EXPECT_EQ(manager.Adapter(), nullptr);  // the restart is queued, not run inside the dialog
  dispatcher_.RunPending();
  EXPECT_NE(manager.Adapter(), nullptr);
}

TEST(SpellCheckerIgnoreList, AWordAddedWithoutPositionsIsFoundInAnyCase) {
  SpellCheckerIgnoreList list;
  list.Add(u"Qzxw");
  list.Add(u"žluťoučký");
  // Position 40 is arbitrary. An entry stored without positions has to match wherever the word is
  // found, and also through the overload that takes no positions.
  const auto anywhere = SpellCheckerIntegerPosition::Make(40);
  for (const char16_t* word : {u"Qzxw", u"qzxw", u"QZXW", u"ŽLUŤOUČKÝ"}) {
    SCOPED_TRACE(Utf16ToUtf8(word));
    EXPECT_TRUE(list.Contains(word));
    EXPECT_TRUE(list.Contains(anywhere, anywhere, word));
  }
  // Matching is on the whole word, so a prefix of a stored word is not found. Removal ignores case
  // as lookup does: "QZXW" removes the entry added as "Qzxw".
  EXPECT_FALSE(list.Contains(u"qzx"));
  list.Remove(u"QZXW");
  EXPECT_FALSE(list.Contains(u"qzxw"));
}

}  // namespace
}  // namespace qw::testing
