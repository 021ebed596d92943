/*
 * Checks a table that maps codes to enum values and back, with its two fallbacks: a value for
 * codes it does not list and a code for values it does not list. One table shared by two tests is
 * read at run time, and a third test builds its own with enum keys and checks it while compiling.
 */
#include "formats/core/code_table.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qw {
namespace {

enum class Shade : uint8_t { None, Light, Dark, Unlisted };

// Code 7 is an older spelling of Dark; no code stands for Unlisted. Unknown codes read as Light,
// and unlisted values are written as 9.
constexpr auto kShades = MakeCodeTable<Shade>(
    {{0, Shade::None}, {1, Shade::Light}, {2, Shade::Dark}, {7, Shade::Dark}}, Shade::Light, 9);

TEST(CodeTableTest, ReadsEveryListedCodeAndTheUnknownValueForOthers) {
  struct Case {
    uint8_t code;
    Shade expected;
  };
  // 3 falls in the gap between listed codes and 255 is the largest uint8_t; both take the
  // fallback.
  const Case cases[] = {
      {0, Shade::None}, {1, Shade::Light}, {2, Shade::Dark},
      {7, Shade::Dark}, {3, Shade::Light}, {255, Shade::Light},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kShades.ValueOf(c.code), c.expected) << int{c.code};
  }
}

TEST(CodeTableTest, WritesTheFirstCodeListedForAValueAndTheUnlistedCodeForOthers) {
  struct Case {
    Shade value;
    uint8_t expected;
  };
  // Dark is listed under 2 and 7 and is written as 2, so a 7 that is read and written again
  // becomes 2.
  const Case cases[] = {
      {Shade::None, 0}, {Shade::Light, 1}, {Shade::Dark, 2}, {Shade::Unlisted, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(kShades.CodeOf(c.value), c.expected) << static_cast<int>(c.value);
  }
}

TEST(CodeTableTest, KeysByAnotherEnumerationAndWorksInConstantExpressions) {
  enum class Anchor : uint8_t { Page, Margin };
  constexpr auto kAnchors = MakeCodeTable<Shade, Anchor>(
      {{Anchor::Page, Shade::Light}, {Anchor::Margin, Shade::Dark}}, Shade::None, Anchor::Margin);
  static_assert(kAnchors.ValueOf(Anchor::Margin) == Shade::Dark);
  static_assert(kAnchors.CodeOf(Shade::Light) == Anchor::Page);
  // None is here only the value for unknown keys, not a listed one, so its code is the last
  // argument, Margin.
  static_assert(kAnchors.CodeOf(Shade::None) == Anchor::Margin);
}

}  // namespace
}  // namespace qw
