/*
 * Checks the rules that accept or refuse a word and the list that combines them. An explicit rule
 * vouches for a word, while the implicit test looks for an objection such as a repeated word.
 * IsValid needs both to pass, and ErrorCode tells how the latest check ended, so the tests read it
 * straight after each call. Helper supplies the previous word and the dictionary that the rules
 * ask about.
 */
#include "spelling/text/check_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace qw {
namespace {

// Plays the spell checker's part with values the test sets directly. The lookup is exact, so with
// "the" known, "The" is not.
class Helper final : public ISpellCheckerCheckModeHelper {
 public:
  std::u16string prev_word;
  std::set<std::u16string> known;
  std::u16string GetPrevWord() override { return prev_word; }
  bool WordExists(std::u16string_view word) override { return known.count(std::u16string(word)); }
};

// With no rules nobody vouches for the word, so the explicit test fails, and nobody objects to it,
// so the implicit test passes. IsValid fails with the explicit half.
TEST(SpellCheckerRules, EmptyListAcceptsNothingAndRejectsNothing) {
  SpellCheckerRules rules;
  EXPECT_FALSE(rules.IsValidExplicit(u"word"));
  EXPECT_EQ(rules.ErrorCode(), SpellCheckerSpellingCode::Misspelled);
  EXPECT_TRUE(rules.IsValidImplicit(u"word"));
  EXPECT_EQ(rules.ErrorCode(), SpellCheckerSpellingCode::NoError);
  EXPECT_FALSE(rules.IsValid(u"word"));
}

TEST(SpellCheckerRules, EachRuleAcceptsItsKindOfWord) {
  Helper helper;
  helper.known = {u"table"};
  struct Case {
    std::unique_ptr<SpellCheckerRule> rule;
    std::vector<std::u16string> accepted;
    std::vector<std::u16string> refused;
  };
  // A plain array, because the unique_ptr makes Case move-only and an initializer list for a
  // vector would have to copy it. The refused words lie close to the accepted ones: "A" is a
  // single capital and not an upper-case word, while the digits in "1A" and "B2B" do no harm, and
  // the one leading capital of "Paris" does not make it mixed.
  Case cases[] = {
      {std::make_unique<SpellCheckerIgnoreUrlRule>(&helper),
       {u"http://x.org", u"WWW.X", u"\\\\server"},
       {u"www", u"ab"}},
      {std::make_unique<SpellCheckerIgnoreEmailRule>(&helper),
       {u"jan.novak@example.cz"},
       {u"a@b@c", u"a@b.", u"plain"}},
      {std::make_unique<SpellCheckerIgnoreUpperCaseWordsRule>(&helper),
       {u"ABC", u"1A", u"B2B"},
       {u"A", u"Abc", u"abc"}},
      {std::make_unique<SpellCheckerIgnoreMixedCaseWordsRule>(&helper),
       {u"iPhone", u"McDonald"},
       {u"Paris", u"PARIS", u"paris"}},
      {std::make_unique<SpellCheckerIgnoreWordsWithNumbersRule>(&helper),
       {u"B2B", u"x1"},
       {u"word"}},
      {std::make_unique<SpellCheckerWordExistsRule>(&helper), {u"table"}, {u"tabel"}},
  };
  for (Case& c : cases) {
    for (const auto& word : c.accepted) {
      EXPECT_TRUE(c.rule->CanApply(word)) << std::string(word.begin(), word.end());
    }
    for (const auto& word : c.refused) {
      EXPECT_FALSE(c.rule->CanApply(word)) << std::string(word.begin(), word.end());
    }
    EXPECT_TRUE(c.rule->IsExplicit());
  }
}

TEST(SpellCheckerRules, RepeatedWordFailsTheImplicitTest) {
  // Declared before the rules that are given its address, so it is destroyed after them.
  Helper helper;
  helper.known = {u"the"};
  SpellCheckerRules rules;
  rules.Add(std::make_unique<SpellCheckerWordExistsRule>(&helper));
  rules.Add(std::make_unique<SpellCheckerRepeatedWordsRule>(&helper));
  // Set after the rules were built: they ask the helper at check time, so each change of prev_word
  // below takes effect.
  helper.prev_word = u"the";
  EXPECT_FALSE(rules.IsValidImplicit(u"The"));  // "the The": compared ignoring case
  EXPECT_EQ(rules.ErrorCode(), SpellCheckerSpellingCode::RepeatedWords);
  // The dictionary rule accepts "the", so the repetition alone makes the word invalid, and the
  // error code names it.
  EXPECT_FALSE(rules.IsValid(u"the"));
  EXPECT_EQ(rules.ErrorCode(), SpellCheckerSpellingCode::RepeatedWords);
  helper.prev_word = u"a";
  EXPECT_TRUE(rules.IsValid(u"the"));
  EXPECT_EQ(rules.ErrorCode(), SpellCheckerSpellingCode::NoError);
  // "Teh" does not repeat "a", but no explicit rule accepts it either, so the error is a
  // misspelling.
  EXPECT_FALSE(rules.IsValid(u"Teh"));
  EXPECT_EQ(rules.ErrorCode(), SpellCheckerSpellingCode::Misspelled);
}

TEST(SpellCheckerRules, FindRuleAndFindByClassFollowListOrder) {
  Helper helper;
  SpellCheckerRules rules;
  rules.Add(std::make_unique<SpellCheckerIgnoreWordsWithNumbersRule>(&helper));
  rules.Add(std::make_unique<SpellCheckerIgnoreUpperCaseWordsRule>(&helper));
  rules.Add(std::make_unique<SpellCheckerRepeatedWordsRule>(&helper));
  rules.Add(std::make_unique<SpellCheckerIgnoreUpperCaseWordsRule>(&helper));
  EXPECT_EQ(rules.FindRule(u"B2B"), &rules.GetItem(0));  // both accept it; the first wins

  // The index is both the place to start and the place found. From 0 the search passes the numbers
  // rule and stops at 1; from 2 it passes the repeated-words rule and stops at 3.
  int32_t index = 0;
  EXPECT_EQ(rules.FindNextRuleByClass<SpellCheckerIgnoreUpperCaseWordsRule>(index),
            &rules.GetItem(1));
  EXPECT_EQ(index, 1);
  index = 2;
  EXPECT_EQ(rules.FindNextRuleByClass<SpellCheckerIgnoreUpperCaseWordsRule>(index),
            &rules.GetItem(3));
  EXPECT_EQ(index, 3);
  // Four rules end at index 3, so a search from 4 finds nothing and leaves the index as it was.
  index = 4;
  EXPECT_EQ(rules.FindNextRuleByClass<SpellCheckerRule>(index), nullptr);
  EXPECT_EQ(index, 4);
  index = 0;
  EXPECT_EQ(rules.FindNextRuleByClass<SpellCheckerRule>(index), &rules.GetItem(0));
}

}  // namespace
}  // namespace qw
