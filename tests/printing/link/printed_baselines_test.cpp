// Words of one line print on one baseline whatever their faces: the PDF places each where the
// layout put it, also for a face whose cell reaches far above its letters (a math face).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "printed_pages.h"

namespace qw {
namespace {

using testing::PrintedWordBoxes;

struct WordBox {
  double y_min = 0;
  double y_max = 0;
};

// Each word's box as pdftotext gives it, by the word's text.
std::map<std::string, WordBox> WordBoxes(const std::string& words) {
  std::map<std::string, WordBox> boxes;
  static const std::regex kWord(
      R"re(<word xMin="[-0-9.]+" yMin="([-0-9.]+)" xMax="[-0-9.]+" yMax="([-0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(words.begin(), words.end(), kWord);
       it != std::sregex_iterator(); ++it) {
    boxes[(*it)[3]] = {std::stod((*it)[1]), std::stod((*it)[2])};
  }
  return boxes;
}

// DejaVu Math TeX Gyre's Windows ascent is 2.4 em against a typographic one of 0.79: its letters
// printed one and a half lines above the line the layout had put them on.
TEST(PrintedBaselines, WordsInDifferentFacesShareTheirLinesBaseline) {
  pdf::testing::TempDir dir;
  const auto file = dir.File("faces.rtf");
  std::ofstream(file) << R"({\rtf1\ansi\deff0{\fonttbl{\f0 Liberation Serif;})"
                         R"({\f1 DejaVu Math TeX Gyre;}{\f2 DejaVu Sans;}}\fs40)"
                         R"(\pard Serif {\f1 Math} {\f2 Sans} end\par})";
  const std::map<std::string, WordBox> boxes = WordBoxes(PrintedWordBoxes(file, false, dir));
  ASSERT_TRUE(boxes.contains("Serif") && boxes.contains("Math") && boxes.contains("Sans"))
      << PrintedWordBoxes(file, false, dir);
  const WordBox& serif = boxes.at("Serif");
  // A word's box ends its face's descent (a fifth of the em, give or take) below the baseline:
  // on one baseline the boxes' bottoms lie within a tenth of the 20-point em of each other.
  for (const char* word : {"Math", "Sans", "end"}) {
    SCOPED_TRACE(word);
    ASSERT_TRUE(boxes.contains(word));
    EXPECT_NEAR(boxes.at(word).y_max, serif.y_max, 2.0);
  }
}

}  // namespace
}  // namespace qw
