/*
 * Checks where a Hyphenator breaks words when it is built from files or from bytes in memory, how
 * it treats bad input, and that the service given to documents breaks nothing. A break is the
 * one-based number of the letter that follows it: "hy3ph" has its digit behind two letters, and
 * "hyphen" answers 3.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/exception.h"
#include "control/spelling/hyphenator.h"
#include "model/core/hyphenation_service.h"

namespace qw {
namespace {

using Breaks = std::vector<int32_t>;

const std::filesystem::path kData =
    std::filesystem::path(QW_SOURCE_DIR) / "tests/control/spelling/data";

// Encodes as UTF-16 with the low byte first and no byte order mark, the form the tests feed to the
// hyphenator in memory.
std::vector<uint8_t> Utf16(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

TEST(HyphenatorTest, BreaksFromPatternsAndExceptionWords) {
  const Hyphenator hyphenator(kData / "hyphen-test-patterns.txt",
                              kData / "hyphen-test-exceptions.txt");
  struct Case {
    std::u16string word;
    Breaks breaks;
  };
  const Case cases[] = {
      {u"", {}},        {u"h", {}},
      {u"hyphen", {3}}, {u"HYPHEN", {3}},  // upper case meets the lower-case patterns
      {u"abcde", {3}},                     // two letters before a break, three after
      {u"table", {3}},                     // exactly the exception's breaks
      {u"e-mail", {5}},                    // each part looked up, shifted to the whole word
  };
  for (const Case& c : cases)
    EXPECT_EQ(hyphenator.Hyphenate(c.word), c.breaks) << std::string(c.word.begin(), c.word.end());
  // "hen5at" takes the values of its prefixes "hena4" and "he2n".
  EXPECT_EQ(hyphenator.PatternValues(u"henat"), (std::vector<uint8_t>{0, 0, 2, 5, 4, 0}));
}

TEST(HyphenatorTest, BadLinesAreSkippedAndCountedDuplicatesRaiseMissingFilesLoadNothing) {
  const std::u16string long_line(300, u'a');
  // The first line is good; the one with two digits in a row and the one of 300 letters are
  // skipped, and loading goes on past them.
  const std::vector<uint8_t> patterns = Utf16(u"hy3ph\na12b\n" + long_line + u"\n");
  const Hyphenator hyphenator(std::span<const uint8_t>(patterns), std::nullopt);
  EXPECT_EQ(hyphenator.SkippedLines(), 2);
  EXPECT_EQ(hyphenator.Hyphenate(u"hyphen"), Breaks{3});

  // Without their digits both lines are "hen", so the second is a duplicate even though its value
  // differs.
  const std::vector<uint8_t> twice = Utf16(u"he2n\nhe3n\n");
  EXPECT_THROW(Hyphenator(std::span<const uint8_t>(twice), std::nullopt), Exception);
  // Both are the word "table" once the hyphens are taken out.
  const std::vector<uint8_t> words = Utf16(u"ta-ble\ntab-le\n");
  EXPECT_THROW(Hyphenator(std::nullopt, std::span<const uint8_t>(words)), Exception);

  // A path that does not exist raises nothing and leaves a hyphenator without patterns.
  const Hyphenator missing(kData / "no-such-patterns.txt", kData / "no-such-exceptions.txt");
  EXPECT_EQ(missing.MaxPatternLength(), 0);
  EXPECT_TRUE(missing.Hyphenate(u"hyphenation").empty());
}

TEST(HyphenationServiceTest, TheDocumentsServiceKeepsTheEmptyHyphenator) {
  EXPECT_TRUE(EmptyHyphenator().Hyphenate(u"hyphenation").empty());
  // What the fields' service factories register with every document.
  EXPECT_TRUE(CreateHyphenationService()->Hyphenate(u"hyphenation").empty());
}

}  // namespace
}  // namespace qw
