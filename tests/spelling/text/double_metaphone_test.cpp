/*
 * Checks the two phonetic keys computed for a word and the packing of a key into a number. Compute
 * stores the keys in the object, where Primary and Alternate read them until the next non-empty
 * word replaces them.
 */
#include "spelling/text/double_metaphone.h"

#include <gtest/gtest.h>

namespace qw {
namespace {

// Cuts each UTF-16 unit to one char, which loses nothing for the ASCII words and keys used here.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(DoubleMetaphone, KnownKeys) {
  struct Case {
    std::u16string_view word;
    std::string_view primary, alternate;
  };
  const Case cases[] = {
      {u"SMITH", "SM0", "XMT"},      {u"SCHMIDT", "XMT", "SMT"},
      {u"THOMAS", "TMS", "TMS"},     {u"PSYCHE", "SX", "SK"},
      {u"KNIGHT", "NT", "NT"},       {u"CAESAR", "SSR", "SSR"},
      {u"MCHUGH", "MK", "MK"},       {u"SCHNEIDER", "XNTR", "SNTR"},
      {u"CABRILLO", "KPRL", "KPR "}, {u"WASSERMAN", "ASRM", "FSRM"},
      {u"XAVIER", "SF", "SFR"},      {u"JOSE", "HS", "HS"},
      {u"BOB", "PP", "PP"},          {u"ZHAO", "J", "J"},
      {u"ARNOW", "ARN", "ARNF"},
  };
  DoubleMetaphone metaphone;
  for (const Case& c : cases) {
    metaphone.Compute(c.word);
    EXPECT_EQ(Narrow(metaphone.Primary()), c.primary) << Narrow(c.word);
    EXPECT_EQ(Narrow(metaphone.Alternate()), c.alternate) << Narrow(c.word);
  }
}

TEST(DoubleMetaphone, KeysStopAtFourCharacters) {
  DoubleMetaphone metaphone;
  metaphone.Compute(u"BARTHOLOMEW");
  EXPECT_EQ(metaphone.Primary().size(), 4u);
  metaphone.Compute(u"");  // an empty word keeps the previous keys
  EXPECT_EQ(metaphone.Primary().size(), 4u);
}

// Each character takes four bits, the first one lowest: "SM0" is 1 + 13 * 16 + 15 * 256 = 4049.
// One character without a code, such as Q, turns the whole number into 0, even after a valid S.
TEST(DoubleMetaphone, KeyNumbers) {
  EXPECT_EQ(DoubleMetaphone::KeyNumber(u""), 0);
  EXPECT_EQ(DoubleMetaphone::KeyNumber(u"SQ"), 0);
  EXPECT_EQ(DoubleMetaphone::KeyNumber(u"S"), 1);
  EXPECT_EQ(DoubleMetaphone::KeyNumber(u"SM0"), 1 | (13 << 4) | (15 << 8));
  EXPECT_EQ(DoubleMetaphone::KeyNumber(u"0000"), 0xFFFF);
}

}  // namespace
}  // namespace qw
