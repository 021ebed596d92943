/*
 * Pins down two modes of the replacement list: one keeps a single entry per text, sorted and
 * matched without regard to case; the other, built with true, keeps repeats in insertion order and
 * finds nothing by text.
 */
#include "spelling/core/spell_checker_auto_correct_options.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(SpellCheckerReplacementList, OneEntryPerTextWithoutRegardToCaseKeptSorted) {
  SpellCheckerAutoCorrectReplacementList list;
  list.Add(u"teh", u"the");
  list.Add(u"adn", u"and");
  list.Add(u"TEH", u"THE");  // the same text: its replacement changes
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(0).Text(), u"adn");
  EXPECT_EQ(list.GetItem(1).Text(), u"teh");
  EXPECT_EQ(list.GetItem(1).Replacement(), u"THE");
  ASSERT_NE(list.FindReplacement(u"Adn"), nullptr);
  EXPECT_EQ(list.FindReplacement(u"Adn")->Replacement(), u"and");
  // The whole text must match: "ad" is only a prefix of the stored "adn".
  EXPECT_EQ(list.FindReplacement(u"ad"), nullptr);
  list.Remove(u"ADN");
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.FindReplacement(u"adn"), nullptr);
}

TEST(SpellCheckerReplacementList, WithDuplicatesEntriesStayInOrderAndAreNotSearched) {
  SpellCheckerReplacementList list(true);
  list.Add(u"b", u"1");
  list.Add(u"a", u"2");
  list.Add(u"b", u"3");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(0).Replacement(), u"1");
  EXPECT_EQ(list.GetItem(2).Replacement(), u"3");
  // "a" is in the list, yet the lookup answers null in this mode.
  EXPECT_EQ(list.FindReplacement(u"a"), nullptr);
}

}  // namespace
}  // namespace qw
