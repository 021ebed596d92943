/*
 * Checks how option objects store values, report changes and copy from each other, and how their
 * flags turn into spelling rules or auto-correct replacements. A recording owner takes the calls
 * an options object makes on its owner, so that tests can compare their order and number. The
 * exception and replacement lists behind auto-correct are also tested alone.
 */
#include "spelling/core/spell_checker_options.h"

#include <gtest/gtest.h>

#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_spelling_options.h"

namespace qw {
namespace {

// Listeners added by a test write to the same log, so one vector shows the order of owner and
// listener calls.
class RecordingOwner final : public ISpellCheckerOptionsOwner {
 public:
  std::vector<std::string> log;
  std::vector<std::u16string> suggestions;
  int suggestion_requests = 0;
  void CheckAsYouTypeActiveChanged() override { log.push_back("manager"); }
  void AutoCorrectActiveChanged() override { log.push_back("autocorrect manager"); }
  std::vector<std::u16string> GetSuggestionWords(const std::u16string&) override {
    ++suggestion_requests;
    return suggestions;
  }
};

TEST(SpellCheckerOptions, SettersNotifyOnlyOnChangeAndActiveSwitchesTheManagerFirst) {
  RecordingOwner owner;
  SpellCheckerCheckAsYouTypeOptions options(&owner);
  options.AddChangedHandler([&] { owner.log.push_back("listener"); });
  // 5 and the default colour are already in place, so neither setter may notify.
  options.SetSuggestionCount(5);
  options.SetUnderlineColor(kDefaultUnderlineColor);
  EXPECT_TRUE(owner.log.empty());
  options.SetActive(true);
  options.SetActive(true);
  EXPECT_EQ(owner.log, (std::vector<std::string>{"manager", "listener"}));
}

TEST(SpellCheckerOptions, CheckAsYouTypeAssignCopiesAllButActive) {
  SpellCheckerCheckAsYouTypeOptions source;
  // A made-up address: it is only stored and compared, and must not be dereferenced.
  auto* menu = reinterpret_cast<PopupMenu*>(0x10);
  source.SetPopupMenu(menu);
  source.SetModifyControlPopupMenu(false);
  source.SetSuggestionCount(9);
  source.SetUnderlineStyle(SpellCheckerUnderlineStyle::Line);
  source.SetPopupMenuItems(SpellCheckerPopupMenuItems{SpellCheckerPopupMenuItem::Spelling});
  source.SetActive(true);
  SpellCheckerCheckAsYouTypeOptions target;
  target.Assign(source);
  EXPECT_EQ(target.GetPopupMenu(), menu);
  EXPECT_FALSE(target.ModifyControlPopupMenu());
  EXPECT_EQ(target.SuggestionCount(), 9);
  EXPECT_EQ(target.UnderlineStyle(), SpellCheckerUnderlineStyle::Line);
  EXPECT_EQ(target.PopupMenuItems(), source.PopupMenuItems());
  // The source is active, but copying its options does not switch checking on in the target.
  EXPECT_FALSE(target.Active());
  // Once told that the menu is gone, the options drop the stored pointer, which would dangle
  // otherwise.
  target.PopupMenuRemoved(menu);
  EXPECT_EQ(target.GetPopupMenu(), nullptr);
}

TEST(SpellCheckerOptions, SpellingAssignNotifiesOnceWhenAValueDiffered) {
  SpellCheckerSpellingOptions source;
  SpellCheckerSpellingOptions target;
  int calls = 0;
  target.AddChangedHandler([&] { ++calls; });
  target.Assign(source);
  EXPECT_EQ(calls, 0);
  source.SetIgnoreRepeatedWords(true);
  source.SetIgnoreUrls(false);
  // Two values differ, but the copy gives one call, not one per value.
  target.Assign(source);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(target.IgnoreRepeatedWords());
  EXPECT_FALSE(target.IgnoreUrls());
}

TEST(SpellCheckerOptions, PopulateRulesFollowsTheFlags) {
  SpellCheckerSpellingOptions options;
  SpellCheckerRules rules;
  // Without a helper no rule is made, although the default flags give seven rules further down.
  options.PopulateRules(rules, nullptr);
  EXPECT_EQ(rules.Count(), 0);

  struct NoHelper final : ISpellCheckerCheckModeHelper {
    std::u16string GetPrevWord() override { return {}; }
    bool WordExists(std::u16string_view) override { return false; }
  } helper;
  // This flag works the other way round from the rest: on, it keeps the repeated-words rule out,
  // while the others add an ignore rule when on. With these settings only the word lookup remains.
  options.SetIgnoreRepeatedWords(true);
  options.SetIgnoreEmails(false);
  options.SetIgnoreMixedCaseWords(false);
  options.SetIgnoreUpperCaseWords(false);
  options.SetIgnoreUrls(false);
  options.SetIgnoreWordsWithNumbers(false);
  options.PopulateRules(rules, &helper);
  ASSERT_EQ(rules.Count(), 1);
  EXPECT_NE(dynamic_cast<SpellCheckerWordExistsRule*>(&rules.GetItem(0)), nullptr);

  rules.Clear();
  SpellCheckerSpellingOptions defaults;
  defaults.PopulateRules(rules, &helper);
  ASSERT_EQ(rules.Count(), 7);
  EXPECT_NE(dynamic_cast<SpellCheckerRepeatedWordsRule*>(&rules.GetItem(0)), nullptr);
  EXPECT_NE(dynamic_cast<SpellCheckerIgnoreEmailRule*>(&rules.GetItem(1)), nullptr);
  EXPECT_NE(dynamic_cast<SpellCheckerIgnoreWordsWithNumbersRule*>(&rules.GetItem(5)), nullptr);
}

TEST(SpellCheckerAutoCorrectOptions, GetReplacementPrefersTheTableAndAsksOnlyForLetters) {
  RecordingOwner owner;
  owner.suggestions = {u"cat"};
  SpellCheckerAutoCorrectOptions options(&owner);
  options.Replacements().Add(u"teh", u"the");
  options.SetAutomaticallyUseSuggestions(false);
  EXPECT_EQ(options.GetReplacement(u"teh"), u"the");
  options.SetAutomaticallyUseSuggestions(true);
  // The table is tried first and matches without regard to case, so the owner gets no request.
  EXPECT_EQ(options.GetReplacement(u"TEH"), u"the");
  // The digit rules the word out before the owner is asked.
  EXPECT_EQ(options.GetReplacement(u"x1"), std::nullopt);
  EXPECT_EQ(owner.suggestion_requests, 0);
  EXPECT_EQ(options.GetReplacement(u"cta"), u"cat");
  owner.suggestions = {u"cat", u"act"};
  // Two suggestions leave no single choice, so nothing is replaced; with one, it was used.
  EXPECT_EQ(options.GetReplacement(u"cta"), std::nullopt);
}

TEST(SpellCheckerAutoCorrectOptions, ExceptionAddRulesNormaliseOrRefuse) {
  SpellCheckerAutoCorrectOptions options;
  struct Case {
    bool first_letter;
    std::u16string text;
    std::u16string stored;  // empty: refused
  };
  // First-letter entries are put in small letters and end in a dot, so "Jan" becomes "jan.";
  // initial-caps entries get two capitals and a small rest, so "cDs" gives "CDs" and "IDS" gives
  // "IDs". The refused texts are empty, hold a digit or an inner dot, or have just two letters for
  // initial caps.
  const Case cases[] = {
      {true, u"e.g", u""},     {true, u"Jan", u"jan."}, {true, u"etc.", u"etc."},
      {true, u"", u""},        {true, u"a1", u""},      {false, u"ab", u""},
      {false, u"cDs", u"CDs"}, {false, u"ids", u"IDs"}, {false, u"IDS", u"IDs"},
      {false, u"x2y", u""},
  };
  for (const Case& c : cases) {
    SpellCheckerAutoCorrectExceptions& list =
        c.first_letter ? options.FirstLetterExceptions() : options.InitialCapsExceptions();
    // Emptied for each case, so that an accepted text lands at index 0.
    list.Clear();
    const int32_t index = list.Add(c.text);
    if (c.stored.empty()) {
      EXPECT_EQ(index, -1) << std::string(c.text.begin(), c.text.end());
    } else {
      ASSERT_EQ(index, 0);
      EXPECT_EQ(list.GetException(0), c.stored);
    }
  }
}

TEST(SpellCheckerAutoCorrectExceptions, AddReturnsThePresentIndexAndRefusedDeleteKeeps) {
  SpellCheckerAutoCorrectExceptions list(nullptr);
  EXPECT_EQ(list.Add(u"one"), 0);
  EXPECT_EQ(list.Add(u"two"), 1);
  EXPECT_EQ(list.Add(u"one"), 0);
  EXPECT_EQ(list.Count(), 2);
  list.SetOnDelete([](const std::u16string&, bool& allow) { allow = false; });
  list.Delete(0);
  // Deleting past the end does not throw, whereas GetException does.
  list.Delete(7);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_THROW(list.GetException(2), ListIndexError);
}

TEST(SpellCheckerReplacementList, AddWithoutDuplicatesKeepsOneEntryAndFindsAnyCase) {
  SpellCheckerReplacementList list(false);
  list.Add(u"Teh", u"The");
  list.Add(u"teh", u"the");
  ASSERT_EQ(list.Count(), 1);
  // The first spelling of the text stays; the later call changes only the replacement.
  EXPECT_EQ(list.GetItem(0).Text(), u"Teh");
  EXPECT_EQ(list.GetItem(0).Replacement(), u"the");
  list.Add(u"žluťouký", u"žluťoučký");
  // Case is ignored beyond ASCII too: Ž, Ť and Ý find their small forms.
  ASSERT_NE(list.FindReplacement(u"ŽLUŤOUKÝ"), nullptr);
  EXPECT_EQ(list.FindReplacement(u"ŽLUŤOUKÝ")->Replacement(), u"žluťoučký");

  SpellCheckerReplacementList duplicates(true);
  duplicates.Add(u"a", u"1");
  duplicates.Add(u"a", u"2");
  ASSERT_EQ(duplicates.Count(), 2);
  EXPECT_EQ(duplicates.GetItem(1).Replacement(), u"2");
}

}  // namespace
}  // namespace qw
