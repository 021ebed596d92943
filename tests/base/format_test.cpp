/*
 * Checks the formatter for message texts: its directives, the indexed form that lets a text
 * reorder its arguments, and the FormatError for a pattern that does not match them.
 */
#include "base/format.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

TEST(Format, Directives) {
  EXPECT_EQ(Format(u"'%s' is not a valid value for '%s'", u"12", u"Width"),
            u"'12' is not a valid value for 'Width'");
  EXPECT_EQ(Format(u"%d items, %x hex, 100%%", 42, 255), u"42 items, FF hex, 100%");
  EXPECT_EQ(Format(u"%g|%g|%g", 0.1, 2.5, 1e20), u"0.1|2.5|1e+20");
  EXPECT_EQ(Format(u"%d", -2147483648LL), u"-2147483648");
}

TEST(Format, IndexFormPicksArgumentsAndContinuesAfterIt) {
  EXPECT_EQ(Format(u"%1:s %0:s", u"a", u"b"), u"b a");
  // An index moves the running position: %1:s takes "b", and the plain %s after it takes argument
  // 2, "c".
  EXPECT_EQ(Format(u"%1:s %s", u"a", u"b", u"c"), u"b c");
  EXPECT_EQ(Format(u"%0:s-%0:s", u"x"), u"x-x");
}

TEST(Format, MismatchesThrow) {
  EXPECT_THROW(Format(u"%d", u"text"), FormatError);
  EXPECT_THROW(Format(u"%s %s", u"one"), FormatError);
  EXPECT_THROW(Format(u"%q", 1), FormatError);
  EXPECT_THROW(Format(u"trailing %"), FormatError);
  EXPECT_THROW(Format(u"%5:s", u"a"), FormatError);
}

// Argument text is inserted as it is, so percent signs in user data start no directive.
TEST(Format, ArgumentTextIsNeverInterpreted) { EXPECT_EQ(Format(u"<%s>", u"%s%d%n"), u"<%s%d%n>"); }

}  // namespace
}  // namespace qw
