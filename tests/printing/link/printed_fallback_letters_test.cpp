// Letters the run's font has no glyph for print in an installed face that has them, at the widths
// the layout measured in that face: the words after them keep their place, one space away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "printed_pages.h"

namespace qw {
namespace {

using testing::PrintedWordBoxes;

struct WordSpan {
  double x_min = 0;
  double x_max = 0;
};

// Each word's horizontal extent as pdftotext gives it, by the word's text.
std::map<std::string, WordSpan> WordSpans(const std::string& words) {
  std::map<std::string, WordSpan> spans;
  static const std::regex kWord(
      R"re(<word xMin="([-0-9.]+)" yMin="[-0-9.]+" xMax="([-0-9.]+)" yMax="[-0-9.]+">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(words.begin(), words.end(), kWord);
       it != std::sregex_iterator(); ++it) {
    spans[(*it)[3]] = {std::stod((*it)[1]), std::stod((*it)[2])};
  }
  return spans;
}

// Devanagari in Liberation Serif (as Japanese in a Latin font): the layout measured the word with
// the font's missing glyph, the PDF drew it in Lohit Devanagari, and the word after it stood apart
// from it (or over it) by the difference.
TEST(PrintedFallbackLetters, WordsAroundLettersTheFontLacksStandOneSpaceApart) {
  pdf::testing::TempDir dir;
  const auto file = dir.File("fallback.rtf");
  // 20 points: a space of Liberation Serif is a quarter em, 5 points.
  std::ofstream(file) << R"({\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;}}\fs40)"
                         R"(\pard ab \u2344?\u2350?\u2360?\u2381?\u2340?\u2375? cd\par})";
  const std::string words = PrintedWordBoxes(file, false, dir);
  const std::map<std::string, WordSpan> spans = WordSpans(words);
  const std::string namaste = "\u0928\u092E\u0938\u094D\u0924\u0947";
  ASSERT_TRUE(spans.contains("ab") && spans.contains(namaste) && spans.contains("cd")) << words;
  EXPECT_NEAR(spans.at(namaste).x_min - spans.at("ab").x_max, 5.0, 0.5) << words;
  EXPECT_NEAR(spans.at("cd").x_min - spans.at(namaste).x_max, 5.0, 0.5) << words;
}

}  // namespace
}  // namespace qw
