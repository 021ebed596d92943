/*
 * Checks a regex wrapper over UTF-16 text: groups, start offsets, replacement templates, options
 * and errors. Indexes and lengths count UTF-16 units from the start of the whole text.
 */
#include "base/regex.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(Regex, MatchReportsGroupsByNumberAndName) {
  // Named groups are numbered too, by opening parenthesis: sign is 1, value 2 and the digits after
  // the comma 3.
  Regex regex(u"^(?<sign>\\+|-)?(?<value>\\d*,?(\\d+)?)$");
  RegexMatch m = regex.Match(u"-12,5");
  ASSERT_TRUE(m.Success());
  EXPECT_EQ(m.Index(), 0);
  EXPECT_EQ(m.Length(), 5);
  EXPECT_EQ(m.Group(u"sign").value, u"-");
  EXPECT_EQ(m.Group(u"value").value, u"12,5");
  EXPECT_EQ(m.Group(3).value, u"5");
  EXPECT_FALSE(m.Group(u"missing").success);
  EXPECT_FALSE(m.Group(9).success);

  RegexMatch unsigned_match = regex.Match(u"7");
  EXPECT_FALSE(unsigned_match.Group(u"sign").success);
  EXPECT_FALSE(regex.IsMatch(u"12x5"));
}

TEST(Regex, MatchesFromAStartIndexInUtf16Units) {
  Regex regex(u"b+");
  // Units 0 and 1 are the emoji and 2 and 3 the first bb, so starting at 4 finds the bb at 6.
  RegexMatch m = regex.Match(u"\U0001F600bb abb", 4);  // the emoji takes two units
  ASSERT_TRUE(m.Success());
  EXPECT_EQ(m.Index(), 6);
  EXPECT_EQ(m.Value(), u"bb");
  // A start beyond the end is a failed match, not an error.
  EXPECT_FALSE(regex.Match(u"abc", 4).Success());
  // An unpaired surrogate in the text does not stop matching around it.
  EXPECT_EQ(regex.Match(std::u16string(u"a\xD800 bb")).Index(), 3);
}

TEST(Regex, OptionsAndReplace) {
  Regex caseless(u"(?<w>cat)", {.ignore_case = true});
  // The template takes the group by name, then by number, and $$ yields one dollar sign.
  EXPECT_EQ(caseless.Replace(u"Cat and CAT", u"[${w}$1$$]"), u"[CatCat$] and [CATCAT$]");
  // False limits the replacement to the first match.
  EXPECT_EQ(caseless.Replace(u"Cat and CAT", u"dog", false), u"dog and CAT");
  Regex lines(u"^x", {.multiline = true});
  EXPECT_EQ(lines.Replace(u"x\nx", u"y"), u"y\ny");
}

TEST(Regex, ErrorsAreReportedNotCrashed) {
  EXPECT_THROW(Regex(u"(unclosed"), RegexError);
  EXPECT_THROW(Regex(u"a").Replace(u"a", u"$9"), RegexError);
  // Catastrophic backtracking hits the match limit instead of hanging.
  Regex runaway(u"(a+)+$", {.match_limit = 10000});
  EXPECT_THROW(runaway.Match(std::u16string(40, u'a') + u"b"), RegexError);
}

}  // namespace
}  // namespace qw
