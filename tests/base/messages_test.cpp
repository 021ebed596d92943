/*
 * Checks the table of message texts and the translations laid over it. A text is found by its id,
 * its resource name is looked up in the registered tables from the newest to the oldest, and the
 * default is used if none has it. Registration is process-wide and keyed by a table name, so each
 * test unregisters what it added.
 */
#include "base/messages.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace qw {
namespace {

TEST(Messages, DefaultsAndResourceNames) {
  EXPECT_EQ(Str(StringId::RichEditExceptionIsNotValid), u"'%s' is not a valid value for '%s'");
  EXPECT_EQ(Str(StringId::RichEditUnitsInches), u"\"");
  EXPECT_EQ(Str(StringId::RichEditUnitsCentimeters), u" cm");
  EXPECT_EQ(StrName(StringId::RichEditUnitsInches), u"sqwRichEditUnitsInches");
  EXPECT_EQ(StrName(StringId::RichEditConfirmSaveDocumentWithPasswordProtection),
            u"sqwRichEditConfirmSaveDocumentWithPasswordProtection");
}

TEST(Messages, EveryIdHasAUniqueNameAndAText) {
  std::set<std::u16string_view> names;
  // Walks the ids by number, which relies on them running from 0 to kStringIdCount - 1 without
  // gaps. A repeated name would let one translation row change two texts.
  for (size_t i = 0; i < kStringIdCount; ++i) {
    auto id = static_cast<StringId>(i);
    EXPECT_FALSE(StrDefault(id).empty()) << i;
    EXPECT_TRUE(names.insert(StrName(id)).second) << i;
  }
}

TEST(Messages, TranslationsReplaceByNameNewestFirstUntilUnregistered) {
  const auto id = StringId::RichEditMsg_Loading;
  // The last row names no known text; it must be ignored without spoiling the rows beside it.
  RegisterTranslation(u"first", {{u"sqwRichEditMsg_Loading", u"Načítání..."},
                                 {u"sqwRichEditMsg_Saving", u"Ukládání..."},
                                 {u"sqwNoSuchText", u"ignored"}});
  RegisterTranslation(u"second", {{u"sqwRichEditMsg_Loading", u"Laden..."}});
  EXPECT_EQ(Str(id), u"Laden...");
  EXPECT_EQ(Str(StringId::RichEditMsg_Saving), u"Ukládání...");  // from the older table
  EXPECT_EQ(StrDefault(id), u"Loading...");

  // Registering a name again replaces that table and makes it the newest.
  RegisterTranslation(u"first", {{u"sqwRichEditMsg_Loading", u"Nahrávání..."}});
  EXPECT_EQ(Str(id), u"Nahrávání...");
  // The new "first" table has no row for this text and the old one was replaced, not merged, so
  // the default returns.
  EXPECT_EQ(Str(StringId::RichEditMsg_Saving), u"Saving...");

  EXPECT_TRUE(UnregisterTranslation(u"first"));
  // With "first" gone the lookup reaches "second" again; the earlier contents of "first" do not
  // come back.
  EXPECT_EQ(Str(id), u"Laden...");
  EXPECT_TRUE(UnregisterTranslation(u"second"));
  // Removing a name that is no longer registered returns false and changes nothing.
  EXPECT_FALSE(UnregisterTranslation(u"second"));
  EXPECT_EQ(Str(id), u"Loading...");
}

// A layer's own table: a translation registered before the table exists applies from its first
// row on, and a table gone leaves the others as they were.
TEST(Messages, ATableOfALayerAboveIsTranslatedByNameAsTheEngineTextsAre) {
  static constexpr std::array<StringTableRow, 2> kRows = {
      {{u"sqwTestTableFirst", u"First"}, {u"sqwTestTableSecond", u"Second"}}};
  // One translation serves two tables: the first row belongs to the table created below, the
  // second to the engine's own texts.
  RegisterTranslation(u"table-cs", {{u"sqwTestTableSecond", u"Druhý"},
                                    {u"sqwRichEditMsg_Loading", u"Načítání..."}});
  {
    const StringTable table(kRows);
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Str(0), u"First");
    EXPECT_EQ(table.Str(1), u"Druhý");
    EXPECT_EQ(table.StrDefault(1), u"Second");
    EXPECT_EQ(table.StrName(1), u"sqwTestTableSecond");
    RegisterTranslation(u"table-de", {{u"sqwTestTableFirst", u"Erste"}});
    EXPECT_EQ(table.Str(0), u"Erste");
    // The newer "table-de" has no row for this text, so the lookup goes on to "table-cs".
    EXPECT_EQ(table.Str(1), u"Druhý");
    EXPECT_TRUE(UnregisterTranslation(u"table-de"));
    EXPECT_EQ(table.Str(0), u"First");
  }
  // The inner table has been destroyed by now, yet the translation still applies to the engine's
  // texts.
  EXPECT_EQ(Str(StringId::RichEditMsg_Loading), u"Načítání...");
  EXPECT_TRUE(UnregisterTranslation(u"table-cs"));
  EXPECT_EQ(Str(StringId::RichEditMsg_Loading), u"Loading...");
}

}  // namespace
}  // namespace qw
