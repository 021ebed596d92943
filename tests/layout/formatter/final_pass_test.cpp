// The secondary pass: underlines, strikeouts and highlights of finished rows.
#include <gtest/gtest.h>

#include <string>

#include "formatter_support.h"
#include "layout/boxes/column_tables.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/formatter/character_line_calculators.h"
#include "layout/formatter/paragraph_final_formatter.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/story/text_runs.h"
#include "plain_controllers.h"

namespace qw {
namespace {

// Runs the final pass over laid-out pages and checks the underlines, strikeouts, highlights,
// alignment, frames and substitute fonts it leaves on rows and boxes. Finished does the common
// work in a fixed order: text, formatting, layout, final pass. Some tests then add a frame, an
// area or a row by hand and run the pass again over the page or column, so they also show that the
// pass can be repeated on the same rows.
TextRunBase& RunAt(DocumentModel& model, int32_t index) {
  return *static_cast<TextRunBase*>(model.MainPieceTable()->Runs()[index]);
}

// Takes the last column of the first page, which holds the story's first row as long as that page
// has a single column.
Row& FirstRow(PlainLayout& layout) {
  return *layout.Pages().GetItem(0)->GetLastColumn()->Rows().GetItem(0);
}

// "aaa bbb   " and the paragraph mark, laid out and finished.
struct Finished {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  // A pointer, because the layout can only be made once the text and formatting are in place.
  // Declared after the model, so it is destroyed before the model it refers to.
  std::unique_ptr<PlainLayout> layout;

  // The callback runs between setting the text and the layout, so its changes are part of what is
  // laid out.
  explicit Finished(std::u16string_view text, const std::function<void(DocumentModel&)>& format) {
    SetStoryText(*model, text);
    format(*model);
    layout = std::make_unique<PlainLayout>(*model);
    layout->FormatToEnd();
    layout->FormatFinal();
  }
  Row& Row0() { return FirstRow(*layout); }
};

TEST(Underlines, TrailingSpacesGetNoUnderline) {
  Finished f(u"aaa bbb   ", [](DocumentModel& m) {
    RunAt(m, 0).CharacterProperties().SetFontUnderlineType(UnderlineType::Single);
  });
  Row& row = f.Row0();
  ASSERT_NE(row.InnerUnderlines(), nullptr);
  ASSERT_EQ(row.InnerUnderlines()->Count(), 1);
  const UnderlineBox& line = *row.InnerUnderlines()->GetItem(0);
  // Up to the end of "bbb": the spaces after it and the mark are left out.
  const int32_t last = row.FindLastNonSpaceBoxIndex(0);
  // The end anchor is the first box without underline, and the line is clipped at that box's left
  // edge.
  EXPECT_EQ(line.EndAnchorIndex(), last + 1);
  EXPECT_EQ(line.ClipBounds().right, row.Boxes().GetItem(last + 1)->Bounds().left);
  EXPECT_GE(line.UnderlineThickness(), 1);
  EXPECT_LE(line.UnderlineBounds().bottom, row.Bounds().bottom);
}

TEST(Underlines, WordsOnlyGivesOneSegmentPerWord) {
  Finished f(u"aaa bbb ccc", [](DocumentModel& m) {
    RunAt(m, 0).CharacterProperties().SetFontUnderlineType(UnderlineType::Single);
    RunAt(m, 0).CharacterProperties().SetUnderlineWordsOnly(true);
  });
  ASSERT_NE(f.Row0().InnerUnderlines(), nullptr);
  // One box per word; without the words-only setting a single line also runs under the space
  // between words, as in the test above.
  EXPECT_EQ(f.Row0().InnerUnderlines()->Count(), 3);
}

TEST(Underlines, StrikeoutOverTwoRunsGivesTwoBoxes) {
  Finished f(u"aaabbb", [](DocumentModel& m) {
    // Splits the run after "aaa". The text has no space, so the run boundary alone can cause a
    // second box.
    m.MainPieceTable()->SplitTextRun(0, 0, 3);
    RunAt(m, 0).CharacterProperties().SetFontStrikeoutType(StrikeoutType::Single);
    RunAt(m, 1).CharacterProperties().SetFontStrikeoutType(StrikeoutType::Single);
  });
  ASSERT_NE(f.Row0().InnerStrikeouts(), nullptr);
  EXPECT_EQ(f.Row0().InnerStrikeouts()->Count(), 2);
}

TEST(Underlines, AnotherColourSplitsTheLineTheSameColourKeepsOne) {
  // The first run's line is always 0xFF0000FF. The first round gives the second run another colour
  // and expects two boxes, the second round repeats the colour and expects one line across both
  // runs.
  for (const AlphaColor second : {AlphaColor{0xFFFF0000}, AlphaColor{0xFF0000FF}}) {
    Finished f(u"aaabbb", [&](DocumentModel& m) {
      m.MainPieceTable()->SplitTextRun(0, 0, 3);
      for (int32_t r = 0; r < 2; ++r)
        RunAt(m, r).CharacterProperties().SetFontUnderlineType(UnderlineType::Single);
      RunAt(m, 0).CharacterProperties().SetUnderlineColor(0xFF0000FF);
      RunAt(m, 1).CharacterProperties().SetUnderlineColor(second);
    });
    ASSERT_NE(f.Row0().InnerUnderlines(), nullptr);
    EXPECT_EQ(f.Row0().InnerUnderlines()->Count(), second == 0xFF0000FF ? 1 : 2);
  }
}

TEST(Underlines, WeightedAveragesRoundHalfToEven) {
  // The arguments are a weighted sum and the total weight. A total of 0 must not be divided by:
  // the position is then 0 and the thickness its minimum of 1.
  EXPECT_EQ(UnderlineCalculator::CalculateUnderlinePosition(0, 0), 0);
  EXPECT_EQ(UnderlineCalculator::CalculateUnderlineThickness(0, 0), 1);
  // Rounding halves up would give 3 here; only 3.5 in the next line gives 4 either way.
  EXPECT_EQ(UnderlineCalculator::CalculateUnderlinePosition(25, 10), 2);  // 2.5
  EXPECT_EQ(UnderlineCalculator::CalculateUnderlinePosition(35, 10), 4);  // 3.5
  EXPECT_EQ(UnderlineCalculator::CalculateUnderlineThickness(3, 10), 1);  // 0.3, at least 1
  // 10 units at position 2 and 30 at position 4: (20 + 120) / 40 = 3.5.
  EXPECT_EQ(UnderlineCalculator::CalculateUnderlinePosition(10 * 2 + 30 * 4, 40), 4);
}

TEST(FinalPass, WhiteOrEmptyBackgroundGivesNoHighlight) {
  for (const AlphaColor color : {AlphaColor{0}, AlphaColor{0x00FFFFFF}, AlphaColor{0xFFFFFF00}}) {
    Finished f(u"text",
               [&](DocumentModel& m) { RunAt(m, 0).CharacterProperties().SetBackColor(color); });
    HighlightAreaCollection* areas = f.Row0().InnerHighlightAreas();
    // A row without highlights may have no collection at all, so null counts as 0.
    const int32_t count = areas ? areas->Count() : 0;
    EXPECT_EQ(count, color == 0xFFFFFF00 ? 1 : 0) << color;
  }
}

TEST(FinalPass, FieldHighlightOtherThanAlwaysIsCleared) {
  for (const FieldsHighlightMode mode : {FieldsHighlightMode::Auto, FieldsHighlightMode::Never}) {
    Finished f(u"text", [&](DocumentModel& m) { m.FieldOptions().SetHighlightMode(mode); });
    // The area is put in by hand, so that the second run of the pass has something to clear.
    f.Row0().FieldHighlightAreas().Add(HighlightArea(1, {0, 0, 1, 1}));
    f.layout->FinalFormatter().FormatPage(*f.layout->Pages().GetItem(0));
    // Null means that the collection itself is gone, not merely emptied.
    EXPECT_EQ(f.Row0().InnerFieldHighlightAreas(), nullptr);
  }
}

TEST(FinalPass, AlwaysHighlightedFieldsCoverTheirBoxes) {
  Finished f(u"ab cd ef", [](DocumentModel& m) {
    m.FieldOptions().SetHighlightMode(FieldsHighlightMode::Always);
    m.MainPieceTable()->CreateField(3, 2);  // around "cd"
  });
  Row& row = f.Row0();
  ASSERT_NE(row.InnerFieldHighlightAreas(), nullptr);
  ASSERT_EQ(row.InnerFieldHighlightAreas()->Count(), 1);
  const HighlightArea& area = (*row.InnerFieldHighlightAreas())[0];
  EXPECT_EQ(area.Color(), FieldOptions::kDefaultHighlightColor);
  // From the field's first box to its last, not over "ab " or " ef".
  EXPECT_GT(area.GetBounds().left, row.Boxes().GetItem(0)->Bounds().left);
  EXPECT_LT(area.GetBounds().right, row.Boxes().Last()->Bounds().left);
}

TEST(FinalPass, AlignmentMovesCentredRows) {
  Finished left(u"abc", [](DocumentModel&) {});
  Finished centred(u"abc", [](DocumentModel& m) {
    m.MainPieceTable()->Paragraphs()[0]->ParagraphProperties().SetAlignment(
        ParagraphAlignment::Center);
  });
  EXPECT_GT(centred.Row0().Boxes().GetItem(0)->Bounds().left,
            left.Row0().Boxes().GetItem(0)->Bounds().left);
}

TEST(FinalPass, APageBreakBoxGetsNoHighlight) {
  Finished f(u"aa\fbb",
             [](DocumentModel& m) { RunAt(m, 0).CharacterProperties().SetBackColor(0xFFFFFF00); });
  Row& row = f.Row0();
  ASSERT_TRUE(row.Boxes().Last()->IsPageBreakBox());
  ASSERT_NE(row.InnerHighlightAreas(), nullptr);
  ASSERT_EQ(row.InnerHighlightAreas()->Count(), 1);
  // The break is the last box, so this is the one before it, and the highlight has to end at its
  // right edge.
  const Box& before_break = *row.Boxes().GetItem(row.Boxes().Count() - 2);
  EXPECT_EQ((*row.InnerHighlightAreas())[0].GetBounds().right, before_break.Bounds().right);
}

// Three one-row paragraphs framed in the first column.
struct Framed {
  // Each paragraph takes one row, so a paragraph's index is also its row's index in the column.
  Framed() : f(u"one\rtwo\rthree", [](DocumentModel&) {}) {}
  Column& FirstColumn() {
    return *f.layout->Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
  }
  ParagraphFrameBox& Frame(int32_t paragraph) {
    // The returned reference outlives this local handle, so it relies on the column's collection
    // to keep the frame alive.
    auto frame = MakeRef<ParagraphFrameBox>(f.model->MainPieceTable(), paragraph);
    FirstColumn().ParagraphFrames().Add(frame.Get());
    return *frame;
  }
  Finished f;
};

TEST(FinalPass, FramesOfNeighbourParagraphsWithEqualIndentsFormOneRectangle) {
  Framed framed;
  ParagraphFrameBox& first = framed.Frame(0);
  ParagraphFrameBox& second = framed.Frame(1);
  // The pass in Finished ran before the frames existed, so the column needs another one.
  framed.f.layout->FinalFormatter().FormatColumn(framed.FirstColumn());
  // The frames share an edge: the first reaches down to the second with no gap between the rows.
  EXPECT_EQ(first.Bounds().bottom, second.Bounds().top);
  EXPECT_EQ(first.Bounds().left, second.Bounds().left);
  EXPECT_EQ(first.Bounds().top,
            framed.FirstColumn().Rows().GetItem(0)->Boxes().GetItem(0)->Bounds().top);
}

TEST(FinalPass, AFrameWhoseParagraphHasNoRowInTheColumnIsUnchanged) {
  Framed framed;
  // The story has paragraphs 0 to 2 only, so no row can match 7. The odd bounds set next would
  // show any write to the frame.
  ParagraphFrameBox& elsewhere = framed.Frame(7);
  elsewhere.SetBounds({1, 2, 3, 4});
  framed.f.layout->FinalFormatter().FormatColumn(framed.FirstColumn());
  EXPECT_EQ(elsewhere.Bounds(), (Rect{1, 2, 3, 4}));
}

TEST(FinalPass, AreasWithoutColumnsAndRowsWithoutBoxesAreSkipped) {
  Finished f(u"text", [](DocumentModel& m) {
    RunAt(m, 0).CharacterProperties().SetBackColor(0xFFFFFF00);
    RunAt(m, 0).CharacterProperties().SetFontUnderlineType(UnderlineType::Single);
  });
  Page& page = *f.layout->Pages().GetItem(0);
  Row& text = f.Row0();
  // An area with no columns, followed below by a row with no boxes: code that takes a first column
  // or a first box without asking would fail on them.
  page.Areas().Add(MakeRef<PageArea>(nullptr, nullptr).Get());
  auto empty = MakeRef<Row>();
  empty->SetBounds({0, 5000, 100, 5100});
  page.Areas().GetItem(0)->Columns().GetItem(0)->Rows().Add(empty.Get());
  f.layout->FinalFormatter().FormatPage(page);
  EXPECT_EQ(empty->InnerHighlightAreas(), nullptr);
  // The text row was highlighted once by Finished and again just now; a count of 1 shows that the
  // pass replaces its areas and does not add to them.
  EXPECT_EQ(text.InnerHighlightAreas()->Count(), 1);
}

TEST(FinalPass, ASubstituteFontStaysOnTheBox) {
  Finished f(u"text", [](DocumentModel&) {});
  PieceTable& story = *f.model->MainPieceTable();
  // Copied before the call, to show below that the run's own font name is untouched.
  const std::u16string font = RunAt(*f.model, 0).MergedCharacterFormatting().FontName();
  auto box = MakeRef<LayoutDependentTextBox>();
  box->SetStartPos({0, 0, 0});
  box->SetEndPos({0, 0, 0});
  // A character of a script the run's font may lack.
  box->SetCalculatedText(u"\u0E01");
  f.layout->FinalFormatter().SubstituteLayoutDependentTextFont(*box);
  EXPECT_EQ(RunAt(*f.model, 0).MergedCharacterFormatting().FontName(), font);
  // A negative index means that no substitute was chosen, and then the box must use the very font
  // object of its run. Comparing the two conditions lets the test hold whether or not the
  // installed font has the character.
  EXPECT_EQ(box->SubstituteFontIndex() < 0,
            &box->GetFontInfo(story) == &GetRunFontInfo(RunAt(*f.model, 0)));
  // The same box is used again, so a substitute chosen for the earlier text must not remain.
  box->SetCalculatedText(u"1");
  f.layout->FinalFormatter().SubstituteLayoutDependentTextFont(*box);
  EXPECT_LT(box->SubstituteFontIndex(), 0);
}

}  // namespace
}  // namespace qw
