#include "spelling/editors/spell_checker_auto_correct.h"

#include <gtest/gtest.h>

#include "checker_fixture.h"

namespace qw::testing {
namespace {

class SpellCheckerAutoCorrect : public CheckerTest {
 protected:
  // The word before the end of `text` after typing `key`, as the engine leaves it. The word is
  // what follows the last space, or what follows `word_start` where it is given.
  std::u16string Typed(const std::u16string& text, char16_t key,
                       SpellCheckerAutoCorrectCustomRulePtr* rule = nullptr,
                       int32_t word_start = -1) {
    auto controller = std::make_shared<SpellCheckerTextController>(text);
    const int32_t end = static_cast<int32_t>(text.size());
    controller->SetSpellingArea(controller->CreatePosition(0), controller->CreatePosition(end));
    SpellCheckerAutoCorrectWordInfo info;
    info.Reset();
    info.last_key = key;
    info.spelling_area_start = controller->CreatePosition(0);
    info.spelling_area_finish = controller->CreatePosition(end);
    int32_t start = end;
    while (start > 0 && text[static_cast<size_t>(start - 1)] != u' ') --start;
    if (word_start >= 0) start = word_start;
    info.word = text.substr(static_cast<size_t>(start));
    info.word_position_start = controller->CreatePosition(start);
    info.word_position_finish = controller->CreatePosition(end);
    info.cursor_log_position = end;
    TestControl edit;
    checker_->AutoCorrect(&edit, controller, info);
    if (rule != nullptr) *rule = info.rule;
    return info.word;
  }
};

TEST_F(SpellCheckerAutoCorrect, RulesCorrectTypedWords) {
  checker_->AutoCorrectOptions().Replacements().Add(u"teh", u"the");
  struct Case {
    std::u16string text;
    char16_t key;
    std::u16string word;
  };
  const Case cases[] = {
      {u"see teh", u' ', u"the"},     {u"teh", u' ', u"The"},        {u"a TEst", u' ', u"Test"},
      {u"a TEST", u' ', u"TEST"},     {u"a TE", u' ', u"TE"},        {u"a teh", u'x', u"teh"},
      {u"Done. next", u' ', u"Next"}, {u"etc. next", u' ', u"Next"}, {u"a2b", u' ', u"a2b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Typed(c.text, c.key), c.word) << std::string(c.text.begin(), c.text.end());
  }
  // Without a replacement of its own, two initial capitals of a longer word lose the second.
  checker_->AutoCorrectOptions().Replacements().Remove(u"teh");
  EXPECT_EQ(Typed(u"a TEh", u' '), u"Teh");
}

// The editing control hands over a word without the marks that enclose it: one after opening
// marks that follow white space is a word of its own, one after a letter or an inner mark is part
// of a longer text and stays as typed.
TEST_F(SpellCheckerAutoCorrect, AWordAfterOpeningMarksIsCorrectedAndAPartOfALongerTextIsNot) {
  checker_->AutoCorrectOptions().Replacements().Add(u"teh", u"the");
  struct Case {
    std::u16string text;
    int32_t word_start;
    std::u16string word;
  };
  const Case cases[] = {
      {u"see (teh", 5, u"the"},   {u"see (\u201Cteh", 6, u"the"}, {u"(teh", 1, u"the"},
      {u"see x(teh", 6, u"teh"},  {u"readme.txt", 7, u"txt"},     {u"see a.teh", 6, u"teh"},
      {u"Done. (teh", 7, u"the"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Typed(c.text, 0, nullptr, c.word_start), c.word)
        << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(SpellCheckerAutoCorrect, ExceptionsAndUndoWithAutoInclude) {
  SpellCheckerAutoCorrectOptions& options = checker_->AutoCorrectOptions();
  SpellCheckerAutoCorrectCustomRulePtr rule;
  EXPECT_EQ(Typed(u"etc. next", u' ', &rule), u"Next");
  ASSERT_TRUE(rule);
  rule->Undo();
  EXPECT_EQ(options.FirstLetterExceptions().Find(u"etc."), 0);
  EXPECT_EQ(Typed(u"etc. next", u' '), u"next");
  options.FirstLetterExceptions().SetAutoInclude(false);
  EXPECT_EQ(Typed(u"Mr. smith", u' ', &rule), u"Smith");
  rule->Undo();
  EXPECT_EQ(options.FirstLetterExceptions().Find(u"mr."), -1);
}

TEST_F(SpellCheckerAutoCorrect, CapsLockRuleAndSwitchingItOff) {
  bool caps = true;
  int toggles = 0;
  checker_->Ui().caps_lock_on = [&] { return caps; };
  checker_->Ui().toggle_caps_lock = [&] {
    ++toggles;
    caps = !caps;
  };
  checker_->AutoCorrectOptions().SetDisableCapsLock(true);
  SpellCheckerAutoCorrectCustomRulePtr rule;
  EXPECT_EQ(Typed(u"say hELLO", u' ', &rule), u"Hello");
  ASSERT_TRUE(rule);
  rule->AfterCorrect();
  EXPECT_EQ(toggles, 1);
  EXPECT_FALSE(caps);
  EXPECT_EQ(Typed(u"say hELLO", u' '), u"hELLO");
}

}  // namespace
}  // namespace qw::testing
