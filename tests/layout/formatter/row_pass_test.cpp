// The row pass: words wrap, spaces never overflow, breaks end rows, long words are split or
// hyphenated, on a column double of one column per page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "formatter_support.h"
#include "layout/boxes/row.h"
#include "layout/fonts/font_info.h"
#include "layout/formatter/box_formatter_states.h"
#include "layout/formatter/syllable_box_iterator.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/numbering/numbering_list_level.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/tables/piece_table_tables.h"
#include "plain_controllers.h"
#include "platform/images/picture.h"

namespace qw {
namespace {

using S = ParagraphBoxFormatterState;

class RowPassTest : public ::testing::Test {
 protected:
  PieceTable& Story() { return *model_->MainPieceTable(); }
  Paragraph& At(int32_t index) { return *Story().Paragraphs()[index]; }
  const FontInfo& Font() { return GetRunFontInfo(*Story().Runs()[0]); }
  int32_t Width(std::u16string_view text) {
    BoxMeasurer measurer(model_.get());
    return measurer.CreateTextViewInfo(text, Font())->GetSize().cx;
  }
  std::vector<std::u16string> RowTexts(StoryLayout& layout) {
    std::vector<std::u16string> texts;
    for (const RowDump& row : layout.DumpRows()) texts.push_back(row.Text());
    return texts;
  }
  std::unique_ptr<DocumentModel> model_ = MakeLayoutModel();
};

TEST_F(RowPassTest, ACorpusLikeParagraphWrapsAtWordsAndKeepsItsText) {
  const std::u16string text =
      u"The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. "
      u"Sphinx of black quartz, judge my vow. How vexingly quick daft zebras jump! The five "
      u"boxing wizards jump quickly, while a well-known author writes long-winded sentences "
      u"that run on and on across the whole width of the column.";
  SetStoryText(*model_, text);
  const int32_t width = 1500;
  StoryLayout layout(*model_, {100, 50, 100 + width, 100000});
  layout.FormatAll();
  const std::vector<RowDump> rows = layout.DumpRows();
  ASSERT_GT(rows.size(), 3u);
  std::u16string joined;
  int32_t previous_bottom = 50;
  for (const RowDump& row : rows) {
    std::cout << row.top << " (" << row.height << "): " << Describe(row) << "\n";
    ASSERT_FALSE(row.boxes.empty());
    EXPECT_EQ(row.top, previous_bottom);
    previous_bottom = row.top + row.height;
    EXPECT_EQ(row.boxes.front().x, 100);
    for (size_t i = 1; i < row.boxes.size(); ++i)
      EXPECT_EQ(row.boxes[i].x, row.boxes[i - 1].x + row.boxes[i - 1].width) << Describe(row);
    // Only trailing spaces may pass the right edge; no word is cut.
    const RowDump::Item& last = row.boxes.back();
    const bool ends_in_space = last.text == u" " || last.text == u"¶";
    EXPECT_TRUE(ends_in_space || last.text.back() == u'-') << Describe(row);
    for (const RowDump::Item& item : row.boxes)
      if (item.text != u" ") {
        EXPECT_LE(item.x + item.width, 100 + width) << Describe(row);
      }
    joined += row.Text();
  }
  EXPECT_EQ(joined, text + u"¶");
}

TEST_F(RowPassTest, AWordThatDoesNotFitStartsTheNextRow) {
  SetStoryText(*model_, u"aaa bbb");
  StoryLayout layout(*model_, {0, 0, Width(u"aaa ") + Width(u"bb"), 100000});
  layout.FormatCharacters(0);
  layout.BeginParagraph(0);
  EXPECT_EQ(layout.Formatter().FormatNextRow().formatting_process, FormattingProcess::Continue);
  // The next row begins with the word that moved.
  ASSERT_EQ(layout.Formatter().State().ContinueFormat(), StateContinueFormatResult::Success);
  EXPECT_EQ(layout.Formatter().State().Type(), S::RowWithTextOnly);
  EXPECT_EQ(layout.Formatter().FormatNextRow().formatting_process, FormattingProcess::Finish);
  layout.Formatter().EndParagraphFormatting();
  EXPECT_EQ(RowTexts(layout), (std::vector<std::u16string>{u"aaa ", u"bbb¶"}));
}

TEST_F(RowPassTest, SpacesNeverOverflowTheRow) {
  SetStoryText(*model_, u"a" + std::u16string(10, u' ') + u"b");
  StoryLayout layout(*model_, {0, 0, Width(u"a  "), 100000});
  layout.FormatAll();
  const std::vector<RowDump> rows = layout.DumpRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Text(), u"a" + std::u16string(10, u' '));
  EXPECT_EQ(rows[1].Text(), u"b¶");
}

TEST_F(RowPassTest, AnOverWideWordIsSplitBetweenCharactersRowAfterRow) {
  const std::u16string word = u"abcdefghijklmnopqrstuvwxyz";
  SetStoryText(*model_, word);
  StoryLayout layout(*model_, {0, 0, Width(u"abcdefg"), 100000});
  layout.FormatAll();
  std::u16string joined;
  for (const RowDump& row : layout.DumpRows()) {
    for (const RowDump::Item& item : row.boxes)
      if (item.text != u"¶") {
        EXPECT_LE(item.x + item.width, Width(u"abcdefg")) << Describe(row);
      }
    joined += row.Text();
  }
  EXPECT_EQ(joined, word + u"¶");
  EXPECT_GE(layout.RowCount(), 4);
}

// Long words are cut from measurements of their start only: each row still holds exactly as many
// characters as fit, whether a row takes a few characters or hundreds, and where the word's text
// is cut into boxes of the greatest length.
TEST_F(RowPassTest, EveryRowOfALongSplitWordHoldsAsManyCharactersAsFit) {
  struct Case {
    int32_t length;
    int32_t characters_per_row;  // about
  };
  const Case kCases[] = {{299, 7}, {301, 7}, {3001, 7}, {3001, 250}, {7000, 1000}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.length) + " letters, rows of " +
                 std::to_string(c.characters_per_row));
    std::u16string word;
    for (int32_t i = 0; i < c.length; ++i) word += static_cast<char16_t>(u'a' + i % 26);
    model_ = MakeLayoutModel();
    SetStoryText(*model_, word);
    const int32_t width = Width(word.substr(0, static_cast<size_t>(c.characters_per_row)));
    StoryLayout layout(*model_, {0, 0, width, 1 << 30});
    layout.FormatAll();
    size_t start = 0;
    for (const RowDump& row : layout.DumpRows()) {
      std::u16string text = row.Text();
      if (!text.empty() && text.back() == u'¶') text.pop_back();
      ASSERT_EQ(word.compare(start, text.size(), text), 0) << Describe(row);
      start += text.size();
      if (start == word.size()) break;
      EXPECT_LE(Width(text), width) << Describe(row);
      EXPECT_GT(Width(word.substr(start - text.size(), text.size() + 1)), width) << Describe(row);
    }
    EXPECT_EQ(start, word.size());
  }
}

// East Asian text breaks between its characters as the line-breaking classes allow: never before
// closing punctuation or small kana, never after opening punctuation, never inside a surrogate
// pair; Latin text beside it keeps its words whole.
TEST_F(RowPassTest, EastAsianTextBreaksBetweenCharactersButNotAtPunctuation) {
  struct Case {
    const char16_t* text;
    const char16_t* fits;  // the row is as wide as this
    std::vector<std::u16string> rows;
  };
  const Case kCases[] = {
      {u"希望希望", u"希望希", {u"希望希", u"望¶"}},
      {u"ひらがなです", u"ひらが", {u"ひらが", u"なです¶"}},
      {u"한국어", u"한국", {u"한국", u"어¶"}},
      {u"\U00020000\U00020001\U00020002",
       u"\U00020000\U00020001",
       {u"\U00020000\U00020001", u"\U00020002¶"}},
      {u"Study希望望", u"Study希", {u"Study希", u"望望¶"}},
      {u"希望Study", u"希望Stu", {u"希望", u"Study¶"}},
      {u"ab Study希望", u"ab Study", {u"ab Study", u"希望¶"}},
      {u"希望希望。", u"希望希望", {u"希望希", u"望。¶"}},
      {u"希望希望」。", u"希望希望」", {u"希望希", u"望」。¶"}},
      {u"希望「希望」", u"希望「", {u"希望", u"「希", u"望」¶"}},
      {u"ジャジャ", u"ジャジ", {u"ジャ", u"ジャ¶"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    model_ = MakeLayoutModel();
    SetStoryText(*model_, c.text);
    // A little slack: a row adds its boxes' widths, the probe measures the text in one piece.
    StoryLayout layout(*model_, {0, 0, Width(c.fits) + 2, 100000});
    layout.FormatAll();
    EXPECT_EQ(RowTexts(layout), c.rows);
  }
}

// The rows of a long word take as many characters as fit in the font of their own run, and
// its boxes end at the word's terminators: a word of one letter repeated meets the same text on
// every row, in two fonts here, and its pieces are walked over the run's text at once.
TEST_F(RowPassTest, ALongWordSplitsInTheFontOfEachRunAndEndsAtItsTerminators) {
  struct Case {
    const char* name;
    std::u16string text;
    int32_t formatted_from;  // the characters from here get `modifier`, when there is one
    int32_t formatted_length;
    std::unique_ptr<RunPropertyModifierBase> modifier;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"bold middle", std::u16string(9000, u'w'), 3000, 3000, CreateRunFontBoldModifier(true)});
  cases.push_back({"larger middle", std::u16string(9000, u'w'), 4000, 500,
                   CreateRunFontSizePropertyModifier(17)});
  cases.push_back({"terminators",
                   std::u16string(4000, u'w') + u" " + std::u16string(4000, u'v') + u"\t" +
                       std::u16string(3500, u'w') + u"\v" + std::u16string(3200, u'x'),
                   0, 0, nullptr});
  cases.push_back({"dashes", std::u16string(20000, u'-'), 0, 0, nullptr});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    model_ = MakeLayoutModel();
    SetStoryText(*model_, c.text);
    if (c.modifier)
      Story().Formatting().ApplyCharacterFormatting(c.formatted_from, c.formatted_length,
                                                    *c.modifier);
    const int32_t width = Width(std::u16string(40, u'w'));
    StoryLayout layout(*model_, {0, 0, width, 1 << 30});
    layout.FormatAll();
    BoxMeasurer measurer(model_.get());
    const auto width_of = [&](const Box& box) {
      return measurer
          .CreateTextViewInfo(box.GetText(Story()),
                              GetRunFontInfo(*Story().Runs()[box.StartPos().run_index]))
          ->GetSize()
          .cx;
    };
    std::u16string joined;
    int32_t split_rows = 0;
    for (const Ref<Column>& column : layout.Columns().Columns()) {
      for (int32_t r = 0; r < column->Rows().Count(); ++r) {
        const Row& row = *column->Rows().GetItem(r);
        int32_t used = 0;
        bool text_only = true;
        for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
          const Box& box = *row.Boxes().GetItem(b);
          if (box.IsParagraphMarkBox()) continue;
          const std::u16string text = box.GetText(Story());
          joined += text;
          if (!box.IsNotWhiteSpaceBox() || box.IsTabSpaceBox() || box.IsLineBreak()) {
            text_only = false;
            continue;
          }
          EXPECT_EQ(box.Bounds().Width(), width_of(box)) << "row " << r << " box " << b;
          used += box.Bounds().Width();
        }
        EXPECT_LE(used, width) << "row " << r;
        // A row cut inside the word is full: the next row's first letter would not fit.
        if (!text_only || r + 1 >= column->Rows().Count()) continue;
        const Box& next = *column->Rows().GetItem(r + 1)->Boxes().GetItem(0);
        if (!next.IsNotWhiteSpaceBox() || next.IsParagraphMarkBox()) continue;
        const std::u16string first = next.GetText(Story()).substr(0, 1);
        const int32_t first_width =
            measurer
                .CreateTextViewInfo(first,
                                    GetRunFontInfo(*Story().Runs()[next.StartPos().run_index]))
                ->GetSize()
                .cx;
        EXPECT_GT(used + first_width, width) << "row " << r;
        ++split_rows;
      }
    }
    EXPECT_EQ(joined, c.text);
    EXPECT_GT(split_rows, 200);
  }
}

std::u16string RandomLetters(size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> letter(0, 51);
  std::u16string text;
  while (text.size() < length) {
    const int l = letter(random);
    text += static_cast<char16_t>(l < 26 ? u'a' + l : u'A' + l - 26);
  }
  return text;
}

// Every row's boxes: their characters and bounds.
std::string Rows(const std::vector<RowDump>& rows) {
  std::string result;
  for (const RowDump& row : rows)
    result +=
        std::to_string(row.top) + " " + std::to_string(row.height) + " " + Describe(row) + "\n";
  return result;
}

// A layout over boxes kept from the one before measures a long word's pieces no more: the cuts and
// sizes it took are kept with the boxes, and they are those a layout from scratch finds, at any
// width.
TEST_F(RowPassTest, ALongWordLaidOutAgainOverItsBoxesIsCutAsBeforeWithoutMeasuringItsPieces) {
  SetStoryText(*model_, RandomLetters(20000, 1));
  Story().Formatting().ApplyCharacterFormatting(7000, 2500, *CreateRunFontBoldModifier(true));
  const int32_t widths[] = {Width(std::u16string(60, u'w')), Width(std::u16string(23, u'w'))};
  for (const int32_t width : widths) {
    SCOPED_TRACE("width " + std::to_string(width));
    StoryLayout fresh(*model_, {0, 0, width, 1 << 30});
    fresh.FormatAll();
    const std::string rows = Rows(fresh.DumpRows());
    for (const int32_t other : widths) {
      SCOPED_TRACE("after a layout at " + std::to_string(other));
      StoryLayout before(*model_, {0, 0, other, 1 << 30});
      before.FormatRowsOverKeptBoxes();
      StoryLayout again(*model_, {0, 0, width, 1 << 30});
      again.FormatRowsOverKeptBoxes();
      EXPECT_EQ(Rows(again.DumpRows()), rows);
      EXPECT_EQ(again.Measurer().GetTextViewInfoCache().Count(), 0);
    }
    EXPECT_GT(fresh.RowCount(), 200);
  }
}

// Counts the texts it measures; without `stretches`, it measures every piece of a long word alone,
// as if no stretch of the word could be read for them.
class CountingMeasurer final : public BoxMeasurer {
 public:
  CountingMeasurer(CustomDocumentModel* model, bool stretches)
      : BoxMeasurer(model), stretches_(stretches) {}
  std::unique_ptr<TextViewInfo> CreateTextViewInfo(std::u16string_view text,
                                                   const FontInfo& font_info) const override {
    ++measured_;
    return BoxMeasurer::CreateTextViewInfo(text, font_info);
  }
  std::optional<ShapedStretch> ShapeStretch(std::u16string_view text,
                                            const FontInfo& font_info) const override {
    if (!stretches_) return std::nullopt;
    return BoxMeasurer::ShapeStretch(text, font_info);
  }
  int32_t Measured() const { return measured_; }

 private:
  bool stretches_;
  mutable int32_t measured_ = 0;
};

// Every page's rows: each box's characters (by run and offset) and bounds.
std::string PageRows(PlainLayout& layout) {
  std::string result;
  for (int32_t p = 0; p < layout.Pages().Count(); ++p) {
    Page& page = *layout.Pages().GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c) {
        const Column& column = *area.Columns().GetItem(c);
        for (int32_t r = 0; r < column.Rows().Count(); ++r) {
          const Row& row = *column.Rows().GetItem(r);
          result += std::to_string(p) + " " + std::to_string(row.Bounds().left) + "," +
                    std::to_string(row.Bounds().top) + ":";
          for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
            const Box& box = *row.Boxes().GetItem(b);
            result +=
                " " + std::to_string(box.StartPos().run_index) + "." +
                std::to_string(box.StartPos().offset) + "-" +
                std::to_string(box.EndPos().run_index) + "." + std::to_string(box.EndPos().offset) +
                "@" + std::to_string(box.Bounds().left) + "+" +
                std::to_string(box.Bounds().Width()) + "x" + std::to_string(box.Bounds().Height());
          }
          result += "\n";
        }
      }
    }
  }
  return result;
}

// What the layout kept of a long word's pieces follows the text it measured: after an edit, the
// rows are those of a story that had the edited text from the start, and the pieces before the
// change are not measured again. A change of runs before the word moves its runs' indexes, not
// what their pieces measure.
TEST_F(RowPassTest,
       AfterAnEditALongWordIsCutAsAFreshLayoutCutsItMeasuringItsRowsBeforeTheEditNoMore) {
  struct Case {
    const char* name;
    int32_t changed_from;  // the first character of the word the edit changes
    std::function<void(PieceTable&)> edit;
  };
  const std::u16string word = RandomLetters(12000, 2);
  const auto length = static_cast<int32_t>(word.size());
  constexpr int32_t kWord = 4;  // "xyz" and its mark come first
  const Case kCases[] = {
      {"letters typed inside the word", 5000,
       [](PieceTable& story) { story.InsertText(kWord + 5000, u"WWWWWMMM"); }},
      {"a space typed inside the word", 7000,
       [](PieceTable& story) { story.InsertText(kWord + 7000, u" "); }},
      {"letters deleted inside the word", 4000,
       [](PieceTable& story) { story.DeleteContent(kWord + 4000, 7); }},
      {"a bold stretch inside the word", 6000,
       [](PieceTable& story) {
         story.Formatting().ApplyCharacterFormatting(kWord + 6000, 900,
                                                     *CreateRunFontBoldModifier(true));
       }},
      {"the bold run made upper case, its length and runs as before", 3000,
       [](PieceTable& story) {
         story.Formatting().ApplyCharacterFormatting(kWord + 3000, 2000,
                                                     *CreateRunMakeUpperCaseModifier());
       }},
      {"runs split in the paragraph before", length,
       [](PieceTable& story) {
         story.Formatting().ApplyCharacterFormatting(1, 1, *CreateRunFontSizePropertyModifier(17));
       }},
  };
  const auto make = [&word]() {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, u"xyz\r" + word);
    PieceTable& story = *model->MainPieceTable();
    story.Formatting().ApplyCharacterFormatting(kWord + 3000, 2000,
                                                *CreateRunFontBoldModifier(true));
    story.Formatting().ApplyCharacterFormatting(kWord + 8000, 1000,
                                                *CreateRunFontSizePropertyModifier(8));
    return model;
  };
  // The rows of the pages, and how many texts the layout measured.
  const auto pages = [](DocumentModel& model) {
    PlainLayout layout(model);
    layout.FormatToEnd();
    return std::to_string(layout.Measurer().GetTextViewInfoCache().Count()) + " measured\n" +
           PageRows(layout);
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DocumentModel> edited = make();
    pages(*edited);
    c.edit(*edited->MainPieceTable());
    std::unique_ptr<DocumentModel> expected = make();
    c.edit(*expected->MainPieceTable());
    const std::string again = pages(*edited);
    const std::string fresh = pages(*expected);
    const auto rows = [](const std::string& pages) { return pages.substr(pages.find('\n')); };
    EXPECT_EQ(rows(again), rows(fresh));
    // The rows before the change take what was measured of them: what is measured again is
    // about the share of the word from the change on, and a few boxes around it.
    EXPECT_LE(std::stoi(again), std::stoi(fresh) * (length - c.changed_from) / length + 16)
        << std::stoi(fresh) << " measured from scratch";
  }
}

// The rows of a long word read their fits and widths from the word shaped once where its pieces
// shape alone into the same glyphs, and measure the pieces alone elsewhere: the rows and boxes are
// those of a layout measuring every piece alone, whatever the text, its runs and the width, laid
// out from scratch or again over the boxes a layout at another width kept.
TEST_F(RowPassTest, ALongWordCutFromItsTextShapedOnceHasTheRowsOfOneMeasuredPieceByPiece) {
  struct Case {
    const char* name;
    std::u16string text;
    bool read_once;  // most of the word's pieces are read from its stretches, not measured
  };
  const auto repeat = [](std::u16string_view piece, size_t length) {
    std::u16string text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return text;
  };
  const auto random_of = [](std::u16string_view letters, size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> pick(0, letters.size() - 1);
    std::u16string text;
    while (text.size() < length) text += letters[pick(random)];
    return text;
  };
  std::u16string soft_hyphens;
  for (const char16_t letter : RandomLetters(6000, 5)) {
    soft_hyphens += letter;
    if (soft_hyphens.size() % 8 == 7) soft_hyphens += u'\u00AD';
  }
  std::u16string accents;
  for (const char16_t letter : RandomLetters(4000, 6)) {
    accents += letter;
    if (letter % 5 == 0) accents += u'\u0301';
  }
  const Case kCases[] = {
      {"random letters", RandomLetters(12000, 3), true},
      {"one letter repeated", std::u16string(9000, u'w'), false},
      {"kerning pairs and punctuation",
       repeat(u"AVATAWAYToTyTrLTLYVaWeYo.,;:'\"-fiflffiffl", 3000) + RandomLetters(3000, 4), true},
      {"Latin, Cyrillic and Greek in turn",
       repeat(std::u16string(u"lorem") + std::u16string(400, u'x') +
                  std::u16string(400, u'\u0436') + std::u16string(400, u'\u03B2'),
              6000),
       false},
      {"mixed with Hebrew and Arabic",
       repeat(u"abc\u0436\u03B2\u05D0\u05D1\u0627\u0644\u0645xyz", 4000), false},
      {"Hebrew", random_of(u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7", 5000, 7), false},
      {"Arabic", random_of(u"\u0627\u0644\u0645\u0639\u0631\u0628\u064A\u0629", 5000, 8), false},
      {"soft hyphens", soft_hyphens, true},
      {"combining accents", accents, false},
      {"digits and punctuation between letters",
       RandomLetters(2000, 9) + repeat(u"0123456789.,", 2000) + RandomLetters(2000, 10), true},
      {"East Asian text after a long word",
       RandomLetters(3000, 11) + random_of(u"\u5E0C\u671B\u3072\u3089\uD55C\uAD6D", 2000, 12),
       false},
      {"breaks between long stretches",
       RandomLetters(3000, 13) + u"\v" + RandomLetters(3500, 14) + u"\t" + RandomLetters(2500, 15) +
           u" " + RandomLetters(3200, 16),
       true},
  };
  const int32_t widths[] = {Width(std::u16string(60, u'w')), Width(std::u16string(23, u'w')),
                            Width(u"www"), Width(u"W")};
  constexpr size_t kWidths = std::size(widths);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    model_ = MakeLayoutModel();
    SetStoryText(*model_, c.text);
    // Runs of other fonts inside the word.
    Story().Formatting().ApplyCharacterFormatting(1500, 900, *CreateRunFontBoldModifier(true));
    Story().Formatting().ApplyCharacterFormatting(3100, 400,
                                                  *CreateRunFontSizePropertyModifier(17));
    // Each layout measuring piece by piece makes the paragraph's boxes afresh.
    std::string alone_rows[kWidths];
    int32_t measured_alone[kWidths];
    for (size_t w = 0; w < kWidths; ++w) {
      auto measurer = std::make_unique<CountingMeasurer>(model_.get(), false);
      const CountingMeasurer& counted = *measurer;
      StoryLayout alone(*model_, {0, 0, widths[w], 1 << 30}, std::move(measurer));
      alone.FormatAll();
      alone_rows[w] = Rows(alone.DumpRows());
      measured_alone[w] = counted.Measured();
      EXPECT_GT(alone.RowCount(), 40);
    }
    for (size_t w = 0; w < kWidths; ++w) {
      SCOPED_TRACE("width " + std::to_string(widths[w]));
      auto measurer = std::make_unique<CountingMeasurer>(model_.get(), true);
      const CountingMeasurer& counted = *measurer;
      StoryLayout once(*model_, {0, 0, widths[w], 1 << 30}, std::move(measurer));
      once.FormatAll();
      EXPECT_EQ(Rows(once.DumpRows()), alone_rows[w]);
      if (c.read_once) {
        EXPECT_LT(counted.Measured() * 2, measured_alone[w]);
      }
      // The next width over the boxes this layout kept.
      const size_t next = (w + 1) % kWidths;
      SCOPED_TRACE("again at " + std::to_string(widths[next]));
      StoryLayout again(*model_, {0, 0, widths[next], 1 << 30},
                        std::make_unique<CountingMeasurer>(model_.get(), true));
      again.FormatRowsOverKeptBoxes();
      EXPECT_EQ(Rows(again.DumpRows()), alone_rows[next]);
    }
  }
}

// Long words in the narrow cells of a table are cut as the word measured piece by piece is.
TEST_F(RowPassTest, LongWordsInTableCellsShapedOnceHaveTheRowsOfOnesMeasuredPieceByPiece) {
  const auto make = [] {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    std::u16string text;
    for (unsigned cell = 0; cell < 6; ++cell)
      text += RandomLetters(2500 + 700 * cell, 20 + cell) + u"\r";
    text += u"after";
    SetStoryText(*model, text);
    PieceTable& story = *model->MainPieceTable();
    ConvertParagraphsToTable(story, 0, 2, 3);
    story.Formatting().ApplyCharacterFormatting(1200, 800, *CreateRunFontBoldModifier(true));
    return model;
  };
  const auto layout = [](DocumentModel& model, bool stretches) {
    PlainLayout plain(model, std::make_unique<CountingMeasurer>(&model, stretches));
    plain.FormatToEnd();
    return PageRows(plain);
  };
  std::unique_ptr<DocumentModel> once = make();
  std::unique_ptr<DocumentModel> alone = make();
  const std::string rows = layout(*alone, false);
  EXPECT_GT(std::count(rows.begin(), rows.end(), '\n'), 400);
  EXPECT_EQ(layout(*once, true), rows);
}

TEST_F(RowPassTest, ACharacterWiderThanTheRowStandsAlone) {
  SetStoryText(*model_, u"WWW");
  StoryLayout layout(*model_, {0, 0, 3, 100000});
  layout.FormatAll();
  EXPECT_EQ(RowTexts(layout), (std::vector<std::u16string>{u"W", u"W", u"W¶"}));
}

TEST_F(RowPassTest, BreaksEndRows) {
  SetStoryText(*model_,
               u"\vab\fcd\x0E"
               u"ef");
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatAll();
  const std::vector<RowDump> rows = layout.DumpRows();
  ASSERT_EQ(rows.size(), 4u);
  // A line break on an empty row: the row has the break mark's height, like a row of text.
  EXPECT_EQ(rows[0].boxes.size(), 1u);
  EXPECT_GT(rows[0].height, 0);
  EXPECT_EQ(rows[0].height, rows[1].height);
  // A page break and a column break send the next row to the next column (page).
  ASSERT_EQ(layout.Columns().Columns().size(), 3u);
  EXPECT_EQ(layout.Columns().Columns()[1]->Rows().GetItem(0)->Boxes().Count(), 2);
  EXPECT_EQ(rows[3].Text(), u"ef¶");
}

TEST_F(RowPassTest, AParagraphStartingWithAPageBreakGetsARowOfItsOwn) {
  SetStoryText(*model_, u"first\r\fsecond");
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatParagraph(0);
  layout.FormatCharacters(1);
  layout.BeginParagraph(1);
  ASSERT_EQ(layout.Formatter().State().ContinueFormat(), StateContinueFormatResult::Success);
  EXPECT_EQ(layout.Formatter().State().Type(), S::RowPageBreakAtParagraphStart);
  ASSERT_EQ(layout.Formatter().State().ContinueFormat(), StateContinueFormatResult::Success);
  // The next page starts the paragraph again after the break.
  EXPECT_EQ(layout.Formatter().State().Type(), S::ParagraphStartAfterBreak);
  EXPECT_EQ(layout.Formatter().FormatNextRow().formatting_process, FormattingProcess::Finish);
  ASSERT_EQ(layout.Columns().Columns().size(), 2u);
  EXPECT_EQ(layout.Columns().Columns()[0]->Rows().Count(), 2);
  EXPECT_EQ(layout.Columns().Columns()[1]->Rows().Count(), 1);
}

TEST_F(RowPassTest, HyphenationMarksTheServicesBreaks) {
  SetStoryText(*model_, u"abcdefghijk rest");
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatCharacters(0);
  layout.BeginParagraph(0);
  HyphenationServiceDouble service({3, 7, 8});
  ParagraphBoxIterator& main = layout.Formatter().Iterator();
  SyllableBoxIterator syllables(main, &service);
  EXPECT_EQ(service.words, std::vector<std::u16string>{u"abcdefghijk"});
  // The main iterator stands behind the word.
  EXPECT_EQ(main.CurrentChar(), u' ');
  std::u16string walked;
  for (;;) {
    walked += syllables.CurrentChar() == SyllableBoxIterator::kHyphenChar ? u'^'
                                                                          : syllables.CurrentChar();
    if (syllables.CurrentChar() == SyllableBoxIterator::kHyphenChar) {
      const FormatterPosition at = syllables.GetCurrentPosition();
      EXPECT_EQ(syllables.Next(), ParagraphIteratorResult::Success);
      EXPECT_EQ(syllables.GetCurrentPosition(), at);  // the mark does not move
      continue;
    }
    if (syllables.Next() == ParagraphIteratorResult::Finished) break;
  }
  EXPECT_EQ(walked, u"ab^cdef^g^hijk");
}

TEST_F(RowPassTest, AWordLongerThanAHundredCharactersIsNeverHyphenated) {
  SetStoryText(*model_, std::u16string(150, u'x') + u" y");
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatCharacters(0);
  layout.BeginParagraph(0);
  HyphenationServiceDouble service({3});
  SyllableBoxIterator syllables(layout.Formatter().Iterator(), &service);
  EXPECT_TRUE(service.words.empty());
  EXPECT_TRUE(syllables.HyphenPositions().empty());
}

TEST_F(RowPassTest, HyphenatedRowsEndInAHyphenOfTheMeasuredWidth) {
  model_->DocumentSettings().SetHyphenateDocument(true);
  SetStoryText(*model_, u"aa bbccddeeff");
  auto service = std::make_shared<HyphenationServiceDouble>(std::vector<int32_t>{3, 5, 7, 9});
  const int32_t width = Width(u"aa bbcc-");
  StoryLayout layout(*model_, {0, 0, width, 100000}, service);
  layout.FormatAll();
  const std::vector<RowDump> rows = layout.DumpRows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].Text(), u"aa bbcc-") << Describe(rows[0]);
  BoxMeasurer measurer(model_.get());
  EXPECT_EQ(rows[0].boxes.back().width, measurer.MeasureHyphen(FormatterPosition(0, 6, 0)).cx);
  std::u16string joined;
  for (const RowDump& row : rows) {
    std::u16string text = row.Text();
    if (!text.empty() && text.back() == u'-') text.pop_back();
    joined += text;
  }
  EXPECT_EQ(joined, u"aa bbccddeeff¶");
}

TEST_F(RowPassTest, WithoutBreaksAHyphenatedWordIsCutBetweenCharacters) {
  model_->DocumentSettings().SetHyphenateDocument(true);
  const std::u16string word = u"abcdefghijklmnopqrstuvwxyz";
  SetStoryText(*model_, word + u" end");
  auto service = std::make_shared<HyphenationServiceDouble>(std::vector<int32_t>{});
  StoryLayout layout(*model_, {0, 0, Width(u"abcdefg"), 100000}, service);
  layout.FormatAll();
  std::u16string joined;
  for (const RowDump& row : layout.DumpRows()) joined += row.Text();
  EXPECT_EQ(joined, word + u" end¶");
  EXPECT_GE(layout.RowCount(), 4);
}

// A word that ends its row sends the text after it to an empty row, once: later words of the
// paragraph flow on as usual.
TEST_F(RowPassTest, AfterAWordThatEndsItsRowLaterWordsFlowOn) {
  model_->DocumentSettings().SetHyphenateDocument(true);
  SetStoryText(*model_, u"abcdefghijklmn ab abcdefghij ef gh");
  auto service = std::make_shared<HyphenationServiceDouble>(std::vector<int32_t>{});
  StoryLayout layout(*model_, {0, 0, Width(u"abcdefg"), 100000}, service);
  layout.FormatAll();
  const std::vector<std::u16string> rows = RowTexts(layout);
  std::u16string joined;
  for (const std::u16string& row : rows) joined += row;
  EXPECT_EQ(joined, u"abcdefghijklmn ab abcdefghij ef gh¶");
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"abcdefg", u"hijklmn ", u"ab ", u"abcdefg",
                                               u"hij ef ", u"gh¶"}));
}

// A 2 by 2 picture scaled to `percent`.
InlinePictureRun& InsertPicture(DocumentModel& model, int32_t position, float percent) {
  auto image = model.CreateImage(EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24)));
  return *InsertInlinePicture(*model.MainPieceTable(), position, *image, percent, percent);
}

TEST_F(RowPassTest, APictureAloneIgnoresTheTextDescentAndAWideOneStandsAlone) {
  SetStoryText(*model_, u"\rab\rab cd");
  InsertPicture(*model_, 0, 5000);                                       // alone with its mark
  InsertPicture(*model_, Story().Paragraphs()[1]->LogPosition(), 5000);  // followed by text
  for (int32_t i = 0; i < 3; ++i)
    At(i).ParagraphProperties().SetLineSpacingType(ParagraphLineSpacing::Single);
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatAll();
  const std::vector<RowDump> rows = layout.DumpRows();
  ASSERT_GE(rows.size(), 3u);
  const FontInfo& font = Font();
  EXPECT_GT(rows[0].height, 50);
  EXPECT_EQ(rows[1].height - rows[0].height, font.Descent());
  // A picture wider than the row gets a row of its own between the words.
  InsertPicture(*model_, Story().Paragraphs()[2]->LogPosition() + 3, 20000);
  StoryLayout again(*model_, {0, 0, 1000, 100000});
  again.FormatAll();
  const std::vector<std::u16string> texts = RowTexts(again);
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[2], u"ab ");
  EXPECT_EQ(texts[4], u"cd¶");
}

TEST_F(RowPassTest, TheFormatterRefusesWhatItCannotDo) {
  SetStoryText(*model_, u"x");
  BoxMeasurer measurer(model_.get());
  try {
    ParagraphBoxFormatter formatter(Story(), measurer, nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "'nil' is not a valid value for 'rowsController'");
  }
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatCharacters(0);
  layout.BeginParagraph(0);
  for (const S state :
       {S::RowTextSplitFloatingObject, S::ParagraphFrame, S::ContinueFromParagraph}) {
    try {
      layout.Formatter().ChangeState(state);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "An internal error occurred");
    }
  }
  // The iterator's Next on the paragraph mark stays there.
  ParagraphBoxIterator& iterator = layout.Formatter().Iterator();
  iterator.Next();
  ASSERT_TRUE(iterator.IsEnd());
  const FormatterPosition at = iterator.GetCurrentPosition();
  EXPECT_EQ(iterator.Next(), ParagraphIteratorResult::Finished);
  EXPECT_EQ(iterator.GetCurrentPosition(), at);
}

TEST_F(RowPassTest, KeepLinesTogetherMovesTheParagraphOnceThenBreaksIt) {
  SetStoryText(*model_, u"one\rxxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx xxxx");
  At(1).ParagraphProperties().SetKeepLinesTogether(true);
  StoryLayout probe(*model_, {0, 0, Width(u"xxxx "), 100000});
  probe.FormatAll();
  const int32_t line = probe.DumpRows()[1].height;
  // Three rows a page: the paragraph's nine rows fit no page.
  StoryLayout layout(*model_, {0, 0, Width(u"xxxx "), 3 * line});
  layout.FormatAll();
  const auto& columns = layout.Columns().Columns();
  ASSERT_GE(columns.size(), 4u);
  EXPECT_EQ(columns[0]->Rows().Count(), 1);  // "one": the second paragraph left the page whole
  EXPECT_EQ(columns[1]->Rows().Count(), 3);  // ... and then broke normally
}

TEST_F(RowPassTest, ASectionMarkAfterAParagraphMarkJoinsThePreviousRow) {
  SetStoryText(*model_, u"text\r");
  model_->InsertSection(5);
  ASSERT_EQ(Story().Paragraphs().Count(), 3);
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatParagraph(0);
  layout.FormatCharacters(1);
  layout.BeginParagraph(1);
  EXPECT_EQ(layout.Formatter().State().Type(), S::SectionBreakAfterParagraphMark);
  EXPECT_EQ(layout.Formatter().FormatNextRow().formatting_process, FormattingProcess::Finish);
  EXPECT_EQ(layout.RowCount(), 1);
  EXPECT_EQ(layout.DumpRows()[0].boxes.size(), 3u);  // text, paragraph mark, section mark
  // In an empty column the mark makes a row of its own.
  StoryLayout alone(*model_, {0, 0, 5000, 100000});
  alone.FormatParagraph(1);
  EXPECT_EQ(alone.RowCount(), 1);
}

TEST_F(RowPassTest, TabsPlaceAtStopsAndMoveWithTheirWord) {
  model_->DocumentSettings().SetDefaultTabWidth(720);
  // Three leading default tabs past the right edge: only the first stays on the row.
  SetStoryText(*model_, u"\t\t\tx");
  StoryLayout leading(*model_, {0, 0, 200, 100000});
  leading.FormatAll();
  const std::vector<RowDump> rows = leading.DumpRows();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0].Text(), u"→");
  // An explicit stop after text is placed even beyond the right edge.
  model_ = MakeLayoutModel();
  model_->DocumentSettings().SetDefaultTabWidth(720);
  SetStoryText(*model_, u"a\tb");
  At(0).SetOwnTabs(TabFormattingInfo(std::vector<TabInfo>{TabInfo(4800)}));
  StoryLayout explicit_tab(*model_, {0, 0, 500, 100000});
  explicit_tab.FormatAll();
  const std::vector<RowDump> placed = explicit_tab.DumpRows();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].boxes[1].x + placed[0].boxes[1].width, 1000);  // 4800 twips
}

TEST_F(RowPassTest, DecimalTabsAlignOnThePointOrWhatEndsTheNumber) {
  const struct {
    std::u16string text;
    std::u16string before_point;
  } cases[] = {{u"12,345.67", u"12,345"}, {u"12 apples", u"12"}, {u"abc", u"abc"}};
  for (const auto& c : cases) {
    model_ = MakeLayoutModel();
    model_->Flags().SetNumberDecimalSeparator(u".");
    model_->Flags().SetNumberGroupSeparator(u",");
    SetStoryText(*model_, u"\t" + c.text);
    At(0).SetOwnTabs(
        TabFormattingInfo(std::vector<TabInfo>{TabInfo(1440, TabAlignmentType::Decimal)}));
    StoryLayout layout(*model_, {0, 0, 5000, 100000});
    layout.FormatAll();
    const RowDump row = layout.DumpRows()[0];
    ASSERT_EQ(row.boxes[0].text, u"→");
    // The point stands at the stop, 1440 twips = 300 documents from the column's left.
    EXPECT_EQ(row.boxes[0].x + row.boxes[0].width + Width(c.before_point), 300)
        << Utf16ToUtf8(c.text);
  }
}

TEST_F(RowPassTest, SpacingBetweenParagraphsIsTheLargerOfAfterAndBefore) {
  for (const auto& [after, before] : {std::pair{48, 24}, {24, 48}}) {
    model_ = MakeLayoutModel();
    SetStoryText(*model_, u"one\rtwo");
    At(0).ParagraphProperties().SetSpacingBefore(72);  // the section's first: all of it
    At(0).ParagraphProperties().SetSpacingAfter(after);
    At(1).ParagraphProperties().SetSpacingBefore(before);
    StoryLayout layout(*model_, {0, 0, 5000, 100000});
    layout.FormatAll();
    Row& first = *layout.Columns().Columns()[0]->Rows().GetItem(0);
    Row& second = *layout.Columns().Columns()[0]->Rows().GetItem(1);
    EXPECT_EQ(first.SpacingBefore(), 15);
    EXPECT_EQ(first.Bounds().top, 0);  // the row starts at the top of its spacing before
    const int32_t gap = second.Bounds().top + second.SpacingBefore() -
                        (first.Bounds().top + first.LastParagraphRowOriginalHeight());
    EXPECT_EQ(gap, 10) << after << "/" << before;
  }
}

TEST_F(RowPassTest, LineNumbersCountEveryRowAndShowEveryStep) {
  SetStoryText(*model_, u"1\r2\r3\r4\r5\r6");
  Section& section = *model_->Sections().First();
  section.LineNumbering().SetStep(5);
  section.LineNumbering().SetStartingLineNumber(1);
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatAll();
  std::vector<int32_t> numbers;
  for (int32_t i = 0; i < 6; ++i)
    numbers.push_back(layout.Columns().Columns()[0]->Rows().GetItem(i)->LineNumber());
  EXPECT_EQ(numbers, (std::vector<int32_t>{-1, -2, -3, -4, 5, -6}));
}

TEST_F(RowPassTest, ANewColumnControllerWaitsForAnEmptyRow) {
  SetStoryText(*model_, u"abc");
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.FormatCharacters(0);
  layout.BeginParagraph(0);
  BoxInfo info;
  info.size = {10, 10};
  layout.Rows().AddBox(NewBox<TextBox>, info);
  ColumnControllerDouble other(layout.Measurer(), {0, 0, 10, 10});
  CustomColumnController* before = &layout.Rows().ColumnController();
  try {
    layout.Rows().SetColumnController(other);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "An internal error occurred");
  }
  EXPECT_EQ(&layout.Rows().ColumnController(), before);
  // Taking the whole word back returns to the row's start.
  const int32_t start = layout.Rows().HorizontalPositionController().CurrentHorizontalPosition();
  layout.Rows().StartNewWord();
  layout.Rows().AddBox(NewBox<TextBox>, info);
  layout.Rows().RemoveLastTextBoxes();
  EXPECT_EQ(layout.Rows().HorizontalPositionController().CurrentHorizontalPosition(), start);
}

TEST_F(RowPassTest, NumbersAreCentredOnThePosition) {
  SetStoryText(*model_, u"x");
  StoryLayout layout(*model_, {0, 0, 5000, 100000});
  layout.Rows().HorizontalPositionController().SetCurrentHorizontalPosition(100);
  EXPECT_EQ(layout.Rows().CalculateNumberingListBoxLeft(15, ListNumberAlignment::Center), 92);
  EXPECT_EQ(layout.Rows().CalculateNumberingListBoxLeft(15, ListNumberAlignment::Right), 85);
  EXPECT_EQ(layout.Rows().CalculateNumberingListBoxLeft(15, ListNumberAlignment::Left), 100);
  // The room left is at least 1, also past the right edge.
  layout.Rows().HorizontalPositionController().SetCurrentHorizontalPosition(9000);
  EXPECT_EQ(layout.Rows().GetMaxBoxWidth(), 1);
}

TEST_F(RowPassTest, SectionStartsThatNeedANewPagePutTheRowAtTheColumnsBottom) {
  SetStoryText(*model_, u"x");
  Section& section = *model_->Sections().First();
  const struct {
    RichEditSectionStartType type;
    int32_t columns;
    bool to_bottom;
  } cases[] = {{RichEditSectionStartType::NextPage, 1, true},
               {RichEditSectionStartType::OddPage, 1, true},
               {RichEditSectionStartType::EvenPage, 1, true},
               {RichEditSectionStartType::Continuous, 1, false},
               {RichEditSectionStartType::Column, 1, false},
               {RichEditSectionStartType::Column, 2, true}};
  for (const auto& c : cases) {
    StoryLayout layout(*model_, {0, 0, 5000, 777});
    section.GeneralSettings().SetStartType(c.type);
    layout.Rows().ApplySectionStart(section, c.columns);
    EXPECT_EQ(layout.Rows().CurrentRow()->Bounds().top == 777, c.to_bottom)
        << static_cast<int>(c.type) << " " << c.columns;
  }
}

TEST_F(RowPassTest, ANumberedRowMovedToTheNextColumnIsLaidOutAsInOneColumn) {
  SetStoryText(*model_, u"first\rsecond item");
  auto abstract = std::make_unique<AbstractNumberingList>(model_->Numbering());
  // A space after the number: the box is the number and the space wide, measured once.
  abstract->Levels().GetItem(0).ListLevelProperties().SetSeparator(u' ');
  model_->Numbering().AddAbstractNumberingListUsingHistory(std::move(abstract));
  model_->Numbering().AddNumberingListUsingHistory(std::make_unique<NumberingList>(
      model_->Numbering(), model_->Numbering().AbstractNumberingLists().Count() - 1));
  Story().Numbering().AddParagraphToList(1, model_->Numbering().NumberingLists().Count() - 1, 0);
  StoryLayout tall(*model_, {0, 0, 5000, 100000});
  tall.FormatAll();
  StoryLayout short_columns(*model_, {0, 0, 5000, 150});  // room for one row a column
  short_columns.FormatAll();
  const std::vector<RowDump> one = tall.DumpRows();
  const std::vector<RowDump> split = short_columns.DumpRows();
  ASSERT_EQ(one.size(), 2u);
  ASSERT_EQ(split.size(), 2u);
  ASSERT_EQ(short_columns.Columns().Columns().size(), 2u);
  EXPECT_EQ(Describe(split[1]), Describe(one[1]));
  EXPECT_EQ(split[1].top, 0);
}

TEST_F(RowPassTest, AHeaderEndsAtHalfThePageAndAFooterAtItsOffsetFromThePageBottom) {
  Section& section = *model_->Sections().First();
  section.Headers().Add(RichEditHeaderFooterType::Odd);
  section.Footers().Add(RichEditHeaderFooterType::Odd);
  const DocumentModelUnitToLayoutUnitConverter& units = model_->ToDocumentLayoutUnitConverter();
  const int32_t page_height = 15840;  // the page double's
  struct Case {
    PieceTable* story;
    int32_t limit;
  };
  const Case cases[] = {
      {&DocumentModel::PieceTableOf(*section.Headers().GetObject(RichEditHeaderFooterType::Odd)),
       units.ToLayoutUnits(section.Margins().HeaderOffset()) + page_height / 2},
      {&DocumentModel::PieceTableOf(*section.Footers().GetObject(RichEditHeaderFooterType::Odd)),
       page_height - units.ToLayoutUnits(section.Margins().FooterOffset())},
  };
  std::u16string text = u"line";
  for (int i = 0; i < 300; ++i) text += u"\rline";
  for (const Case& c : cases) {
    SetStoryText(*c.story, text);
    StoryLayout layout(*model_, *c.story, {0, 0, 5000, 1'000'000});
    // As the page formatter does: the story ends where its formatter says it is complete.
    int32_t paragraphs = 0;
    while (paragraphs < 301 && !layout.Formatter().ForceFormattingComplete())
      layout.FormatParagraph(paragraphs++);
    EXPECT_LT(paragraphs, 301);
    const std::vector<RowDump> rows = layout.DumpRows();
    ASSERT_FALSE(rows.empty());
    // The limit is tested on a row's text height, before its line spacing is added.
    const int32_t line = rows.front().height;
    EXPECT_LT(rows.back().top, c.limit);
    EXPECT_GT(rows.back().top + 2 * line, c.limit) << "the next row would have passed it";
  }
  // The first row of a column is added even when it alone passes the limit.
  PieceTable& header = *cases[0].story;
  StoryLayout low(*model_, header, {0, page_height, 5000, 1'000'000});
  low.FormatParagraph(0);
  low.FormatParagraph(1);
  EXPECT_EQ(low.DumpRows().size(), 1u);
  EXPECT_TRUE(low.Formatter().ForceFormattingComplete());
}

}  // namespace
}  // namespace qw
