/*
 * Checks the table of spell checker texts and the translations laid over it. A translation is set
 * by identifier and read by id, or through a visitor that sees the whole table. Translations are
 * global, so the test that sets one resets them before and after; the default "User" is expected
 * elsewhere.
 */
#include "spelling/core/spell_checker_strings.h"

#include <gtest/gtest.h>

#include <set>

namespace qw {
namespace {

TEST(SpellCheckerStrings, TableHoldsEveryIdentifierOnceInOrder) {
  auto table = SpellCheckerStringTable();
  ASSERT_EQ(table.size(), 72u);
  std::set<std::string_view> identifiers;
  for (size_t i = 0; i < table.size(); ++i) {
    // The ids run from 0 without gaps in table order, so an id is also its entry's index.
    EXPECT_EQ(static_cast<size_t>(table[i].id), i) << table[i].identifier;
    EXPECT_TRUE(table[i].identifier.starts_with("sqwSpellChecker")) << table[i].identifier;
    EXPECT_FALSE(table[i].default_text.empty()) << table[i].identifier;
    identifiers.insert(table[i].identifier);
  }
  // The set drops repeats, so equal sizes mean that no identifier occurs twice.
  EXPECT_EQ(identifiers.size(), table.size());
  EXPECT_EQ(table.front().identifier, "sqwSpellCheckerMoreThanOne");
  EXPECT_EQ(table.back().identifier, "sqwSpellCheckerAddButton1");
  EXPECT_EQ(SpellCheckerStr(SpellCheckerStringId::SpellCheckerUserDictionary), u"User");
}

TEST(SpellCheckerStrings, TranslationReplacesTextByIdentifier) {
  ResetSpellCheckerTranslations();
  EXPECT_TRUE(SetSpellCheckerTranslation("sqwSpellCheckerUserDictionary", u"Uživatelský"));
  EXPECT_FALSE(SetSpellCheckerTranslation("sqwSpellCheckerNoSuchText", u"x"));
  EXPECT_EQ(SpellCheckerStr(SpellCheckerStringId::SpellCheckerUserDictionary), u"Uživatelský");

  std::u16string seen;
  size_t visited = 0;
  RegisterSpellCheckerStrings([&](std::string_view identifier, std::u16string_view text) {
    ++visited;
    if (identifier == "sqwSpellCheckerUserDictionary") seen = text;
  });
  // The visitor gets untranslated entries as well, not just the changed one.
  EXPECT_EQ(visited, 72u);
  EXPECT_EQ(seen, u"Uživatelský");

  ResetSpellCheckerTranslations();
  EXPECT_EQ(SpellCheckerStr(SpellCheckerStringId::SpellCheckerUserDictionary), u"User");
}

}  // namespace
}  // namespace qw
