/*
 * Checks GlyphName against a table of characters and their PostScript glyph names.
 */
#include "printing/pdf/fonts/glyph_names.h"

#include <gtest/gtest.h>

namespace qw::pdf {
namespace {

TEST(GlyphNames, NamesCharactersOfTheSingleByteCodePages) {
  struct Case {
    char32_t c;
    const char* name;
  };
  // A character without a listed name is named by its code: U+05D0 becomes uni05D0, and U+1D400,
  // beyond the BMP, becomes u01D400 with six digits.
  const Case cases[] = {
      {U'\u00E9', "eacute"},       {U'\u0160', "Scaron"},    {U'\u010D', "ccaron"},
      {U'\u016F', "uring"},        {U'\u0141', "Lslash"},    {U'\u0411', "afii10018"},
      {U'\u0410', "afii10017"},    {U'\u0401', "afii10023"}, {U'\u0416', "afii10024"},
      {U'\u044F', "afii10097"},    {U'\u0451', "afii10071"}, {U'\u0386', "Alphatonos"},
      {U'\u03C2', "sigma1"},       {U'\u03A9', "Omega"},     {U'\u20AC', "Euro"},
      {U'\u201E', "quotedblbase"}, {U'\u05D0', "uni05D0"},   {U'\U0001D400', "u01D400"},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphName(c.c), c.name) << static_cast<uint32_t>(c.c);
}

}  // namespace
}  // namespace qw::pdf
