// Paragraph properties and texts as files may hold them, laid out to every paragraph's end: no
// crash, no hang, no overflow, and every character shown exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "base/exception.h"
#include "formatter_support.h"
#include "layout/formatter/syllable_box_iterator.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  int32_t Pick(std::initializer_list<int32_t> values) {
    return *(values.begin() + Index(values.size()));
  }
  size_t Index(size_t count) {
    return std::uniform_int_distribution<size_t>(0, count - 1)(random_);
  }
  bool Chance(int percent) { return static_cast<int>(Index(100)) < percent; }

  std::u16string Text() {
    static const std::u16string kPieces[] = {
        u"word", u"a", u"longerword", u" ",      u"   ",    u"\t",        u"\v", u"\f",
        u"\x0E", u"-", u"--",         u"\u2013", u"\u2002", u"12,345.67", u"W"};
    std::u16string text;
    const size_t count = Index(40);
    for (size_t i = 0; i < count; ++i) {
      if (Chance(3)) {
        text += std::u16string(200 + Index(1000), u'x');
      } else {
        text += kPieces[Index(std::size(kPieces))];
      }
    }
    return text;
  }

  // Values the model refuses never reach the layout; what it stores, the layout must take.
  template <typename F>
  static void Try(F&& set) {
    try {
      set();
    } catch (const Exception&) {
    }
  }

  void Properties(Paragraph& paragraph) {
    qw::ParagraphProperties& p = paragraph.ParagraphProperties();
    Try([&] { p.SetLineSpacingType(static_cast<ParagraphLineSpacing>(Index(6))); });
    const float spacings[] = {0.0f,
                              -3.0f,
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              1e30f,
                              1.5f,
                              static_cast<float>(kMax),
                              240.0f};
    Try([&] { p.SetLineSpacing(spacings[Index(std::size(spacings))]); });
    Try([&] { p.SetLeftIndent(Pick({0, 360, -360, kMin, kMax})); });
    Try([&] { p.SetRightIndent(Pick({0, 360, -720, kMin, kMax})); });
    Try([&] { p.SetFirstLineIndentType(static_cast<ParagraphFirstLineIndent>(Index(3))); });
    Try([&] { p.SetFirstLineIndent(Pick({0, 720, kMin, kMax})); });
    Try([&] { p.SetSpacingBefore(Pick({0, 120, kMax})); });
    Try([&] { p.SetSpacingAfter(Pick({0, 240, kMax})); });
    Try([&] { p.SetKeepLinesTogether(Chance(20)); });
    Try([&] { p.SetPageBreakBefore(Chance(10)); });
    if (Chance(30)) {
      std::vector<TabInfo> stops;
      const size_t count = Chance(10) ? 10'000 : Index(20);
      for (size_t i = 0; i < count; ++i)
        stops.emplace_back(static_cast<int32_t>(std::clamp<int64_t>(
                               int64_t{Pick({kMin, -720, 0, 100, 1440, 100000, kMax})} +
                                   static_cast<int64_t>(i % 7),
                               kMin, kMax)),
                           static_cast<TabAlignmentType>(Index(4)),
                           static_cast<TabLeaderType>(Index(7)), TabFlags{});
      Try([&] { paragraph.SetOwnTabs(TabFormattingInfo(std::move(stops))); });
    }
  }

 private:
  std::mt19937 random_;
};

TEST(RandomRowPass, EveryParagraphReachesItsEnd) {
  const char* only = std::getenv("QW_ROW_PASS_SEED");
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    if (only && std::to_string(seed) != only) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Generator generate(seed);
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    Generator::Try([&] {
      model->DocumentSettings().SetDefaultTabWidth(generate.Pick({720, 0, -720, 1}));
    });
    model->DocumentSettings().SetHyphenateDocument(generate.Chance(50));
    std::u16string text;
    const size_t paragraphs = 1 + generate.Index(6);
    for (size_t i = 0; i < paragraphs; ++i) text += (i ? u"\r" : u"") + generate.Text();
    SetStoryText(*model, text);
    PieceTable& story = *model->MainPieceTable();
    for (int32_t i = 0; i < story.Paragraphs().Count(); ++i)
      generate.Properties(*story.Paragraphs()[i]);
    auto service = std::make_shared<HyphenationServiceDouble>(std::vector<int32_t>{2, 4, 9});
    const int32_t width = generate.Pick({1, 50, 300, 1500, 100000});
    StoryLayout layout(*model, {0, 0, width, generate.Pick({1, 300, 3000, kMax / 2})}, service);
    for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
      // A bound far above what the text can need: a hang fails instead of spinning.
      const std::vector<FormattingProcess> steps = layout.FormatParagraph(i, 200'000);
      ASSERT_FALSE(steps.empty());
      ASSERT_EQ(steps.back(), FormattingProcess::Finish) << "paragraph " << i;
    }
    // Every character is shown once, in order (hyphens added at row ends aside).
    std::u16string shown;
    for (const RowDump& row : layout.DumpRows())
      for (const RowDump::Item& item : row.boxes) {
        if (item.text == u"¶" || item.text == u"→") continue;
        shown += item.text;
      }
    std::u16string expected;
    for (const char16_t ch : text)
      if (ch != u'\r' && ch != u'\t') expected += ch;
    if (model->DocumentSettings().HyphenateDocument()) {
      EXPECT_LE(expected.size(), shown.size());
    } else {
      EXPECT_EQ(shown, expected);
    }
  }
}

TEST(RandomRowPass, AMillionCharacterWordIsWalkedOnceAndNeverHyphenated) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, std::u16string(1'000'000, u'x') + u" end");
  StoryLayout layout(*model, {0, 0, 5000, 100000});
  layout.FormatCharacters(0);
  layout.BeginParagraph(0);
  HyphenationServiceDouble service({3});
  SyllableBoxIterator syllables(layout.Formatter().Iterator(), &service);
  EXPECT_TRUE(service.words.empty());
  EXPECT_EQ(layout.Formatter().Iterator().CurrentChar(), u' ');
}

TEST(RandomRowPass, ARowOfManyTabsEnds) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  model->DocumentSettings().SetDefaultTabWidth(720);
  SetStoryText(*model, u"x" + std::u16string(100'000, u'\t') + u"y");
  StoryLayout layout(*model, {0, 0, 3000, kMax / 2});
  const std::vector<FormattingProcess> steps = layout.FormatParagraph(0, 1'000'000);
  EXPECT_EQ(steps.back(), FormattingProcess::Finish);
}

}  // namespace
}  // namespace qw
