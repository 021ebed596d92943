/*
 * Loads block-list XML from memory streams into the replacement list and the two exception lists
 * of the auto-correct options, and checks the entries that come out. Replacements are also saved
 * first and read back. A load replaces what the list held, so a list that had entries ends empty
 * after a foreign root or a failed parse.
 */
#include "control/dialogs/spelling/block_list_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {
namespace {

TEST(SpellCheckerBlockList, ReplacementsRoundTripAndAnotherRootGivesNothing) {
  SpellCheckerAutoCorrectReplacementList list;
  list.Add(u"teh", u"the");
  // Markup characters and a non-ASCII letter come back equal only if saving escapes them and
  // loading decodes them.
  list.Add(u"<&\">", u"quoted ü");
  MemoryStream saved;
  SaveBlockList(list, saved);
  // Loading has to start at the first written byte.
  saved.SetPosition(0);
  SpellCheckerAutoCorrectReplacementList loaded;
  LoadBlockList(loaded, saved);
  ASSERT_EQ(loaded.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(loaded.GetItem(i).Text(), list.GetItem(i).Text());
    EXPECT_EQ(loaded.GetItem(i).Replacement(), list.GetItem(i).Replacement());
  }
  MemoryStream other(std::string_view(
      "<x:list xmlns:x='u'><block-list:block block-list:abbreviated-name='a'/></x:list>"));
  // The list still holds two entries here, so a count of 0 shows that they were dropped.
  LoadBlockList(loaded, other);
  EXPECT_EQ(loaded.Count(), 0);
}

TEST(SpellCheckerBlockList, ExceptionsPassTheAddRuleAndBadXmlFails) {
  SpellCheckerAutoCorrectOptions options;
  // "Mr" is stored as "mr.", in lower case with a period. The other three elements add no second
  // entry.
  MemoryStream document(
      std::string_view("<?xml version='1.0'?><block-list:block-list xmlns:block-list='n'>"
                       "<block-list:block block-list:abbreviated-name='Mr'/>"
                       "<other block-list:abbreviated-name='mr.'/>"
                       "<block-list:block block-list:abbreviated-name='e.g'/>"
                       "<block-list:block/></block-list:block-list>"));
  LoadBlockList(options.FirstLetterExceptions(), document);
  ASSERT_EQ(options.FirstLetterExceptions().Count(), 1);
  EXPECT_EQ(options.FirstLetterExceptions().GetException(0), u"mr.");

  MemoryStream entity(std::string_view(
      "<!DOCTYPE r [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><block-list:block-list "
      "xmlns:block-list='n'><block-list:block block-list:abbreviated-name='&e;'/>"
      "</block-list:block-list>"));
  // The declared entity makes the load throw, and the "mr." of the first load is gone as well.
  EXPECT_THROW(LoadBlockList(options.FirstLetterExceptions(), entity), SpellCheckerException);
  EXPECT_EQ(options.FirstLetterExceptions().Count(), 0);
}

TEST(SpellCheckerBlockList, LoadedRepeatsOfAnExceptionAreSkipped) {
  SpellCheckerAutoCorrectOptions options;
  const auto document = [](const char* first, const char* second) {
    return "<block-list:block-list xmlns:block-list='n'><block-list:block "
           "block-list:abbreviated-name='" +
           std::string(first) + "'/><block-list:block block-list:abbreviated-name='" + second +
           "'/></block-list:block-list>";
  };
  struct Row {
    bool first_letter;
    const char* first;
    const char* second;
    std::u16string stored;
  };
  // Both spellings of a row end as one stored form: "cDs" and "CDS" both become "CDs", so the
  // second is skipped.
  const Row kRows[] = {{true, "Mr", "mr.", u"mr."}, {false, "cDs", "CDS", u"CDs"}};
  for (const Row& row : kRows) {
    SpellCheckerAutoCorrectExceptions& list =
        row.first_letter ? options.FirstLetterExceptions() : options.InitialCapsExceptions();
    MemoryStream stream(document(row.first, row.second));
    LoadBlockList(list, stream);
    ASSERT_EQ(list.Count(), 1) << row.first;
    EXPECT_EQ(list.GetException(0), row.stored);
  }
}

}  // namespace
}  // namespace qw
