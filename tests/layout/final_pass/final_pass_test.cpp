// The secondary pass: underlines, strikeouts and highlights of finished rows.
#include <gtest/gtest.h>

#include <string>

#include "formatter_support.h"
#include "layout/boxes/column_tables.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/final_pass/character_line_calculators.h"
#include "layout/final_pass/paragraph_final_formatter.h"
#include "model/core/control_options.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "plain_controllers.h"

namespace qw {
namespace {

// The index counts runs of the main story, so a second run exists only after SplitTextRun has been
// called. The reference belongs to the model's run list.
TextRunBase& RunAt(DocumentModel& model, int32_t index) {
  return *static_cast<TextRunBase*>(model.MainPieceTable()->Runs()[index]);
}

Row& FirstRow(PlainLayout& layout) {
  return *layout.Pages().GetItem(0)->GetLastColumn()->Rows().GetItem(0);
}

// "aaa bbb   " and the paragraph mark, laid out and finished.
struct Finished {
  // The model is declared before the layout that is built on it, so it is destroyed after it.
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::unique_ptr<PlainLayout> layout;

  // The order matters: the text must exist before its runs can be formatted, and the formatting
  // must be in place before the rows are measured. FormatFinal comes last because it works on the
  // rows that FormatToEnd has produced.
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
  // The end anchor is exclusive. With "aaa", a space and "bbb" as boxes 0 to 2, the last non-space
  // box is 2 and the end anchor 3.
  EXPECT_EQ(line.EndAnchorIndex(), last + 1);
  // The clip stops where the first trailing space begins, so the drawn line cannot run on under
  // the spaces.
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
  // The two spaces carry the same underline type but interrupt the line, which leaves one piece
  // for each of the three words.
  EXPECT_EQ(f.Row0().InnerUnderlines()->Count(), 3);
}

TEST(Underlines, StrikeoutOverTwoRunsGivesTwoBoxes) {
  Finished f(u"aaabbb", [](DocumentModel& m) {
    // Splits the only run at offset 3 into "aaa" and "bbb", so that each half can be formatted by
    // itself.
    m.MainPieceTable()->SplitTextRun(0, 0, 3);
    RunAt(m, 0).CharacterProperties().SetFontStrikeoutType(StrikeoutType::Single);
    RunAt(m, 1).CharacterProperties().SetFontStrikeoutType(StrikeoutType::Single);
  });
  ASSERT_NE(f.Row0().InnerStrikeouts(), nullptr);
  // Strikeouts are not joined across runs even when their types are equal, whereas underlines of
  // equal type and colour are.
  EXPECT_EQ(f.Row0().InnerStrikeouts()->Count(), 2);
}

TEST(Underlines, AnotherColourSplitsTheLineTheSameColourKeepsOne) {
  // The first run is underlined in 0xFF0000FF both times. The first pass gives the second run
  // another colour and expects two lines; the second pass repeats the colour and expects one line
  // across the run boundary.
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
  // The first argument is a sum of values times their weights, the second the total weight. A
  // total of zero must not be divided by: the position is then 0 and the thickness 1.
  EXPECT_EQ(UnderlineCalculator::CalculateUnderlinePosition(0, 0), 0);
  EXPECT_EQ(UnderlineCalculator::CalculateUnderlineThickness(0, 0), 1);
  // This is the case that tells the rounding rules apart: half to even turns 2.5 into 2, while
  // rounding half up would give 3. For 3.5 both rules give 4.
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
    // A row without highlights may have no collection or an empty one; both count as zero.
    const int32_t count = areas ? areas->Count() : 0;
    EXPECT_EQ(count, color == 0xFFFFFF00 ? 1 : 0) << color;
  }
}

TEST(FinalPass, FieldHighlightOtherThanAlwaysIsCleared) {
  for (const FieldsHighlightMode mode : {FieldsHighlightMode::Auto, FieldsHighlightMode::Never}) {
    Finished f(u"text",
               [&](DocumentModel& m) { m.Options().FieldOptions().SetHighlightMode(mode); });
    // The area is put into the finished row by hand, as a leftover of an earlier pass would be.
    // Formatting the page again has to remove the whole collection, so the Inner accessor returns
    // null afterwards.
    f.Row0().FieldHighlightAreas().Add(HighlightArea(1, {0, 0, 1, 1}));
    f.layout->FinalFormatter().FormatPage(*f.layout->Pages().GetItem(0));
    EXPECT_EQ(f.Row0().InnerFieldHighlightAreas(), nullptr);
  }
}

TEST(FinalPass, AlwaysHighlightedFieldsCoverTheirBoxes) {
  Finished f(u"ab cd ef", [](DocumentModel& m) {
    m.Options().FieldOptions().SetHighlightMode(FieldsHighlightMode::Always);
    // Position 3 and length 2 select "cd" in "ab cd ef". The field has to be created before the
    // layout, since its highlight is worked out from the boxes that cover it.
    m.MainPieceTable()->CreateField(3, 2);  // around "cd"
  });
  Row& row = f.Row0();
  ASSERT_NE(row.InnerFieldHighlightAreas(), nullptr);
  ASSERT_EQ(row.InnerFieldHighlightAreas()->Count(), 1);
  const HighlightArea& area = (*row.InnerFieldHighlightAreas())[0];
  EXPECT_EQ(area.Color(), FieldOptions::kDefaultHighlightColor);
  // From the field's first box to its last, not over "ab " or " ef".
  EXPECT_GT(area.GetBounds().left, row.Boxes().GetItem(0)->Bounds().left);
  // The comparison with the last box is strict because " ef" still lies between the field and the
  // end of the row.
  EXPECT_LT(area.GetBounds().right, row.Boxes().Last()->Bounds().left);
}

TEST(FinalPass, AlignmentMovesCentredRows) {
  Finished left(u"abc", [](DocumentModel&) {});
  // Same text and same page as the first layout, so a difference in the left edges can come only
  // from the alignment.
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
  // The break is the last box, so the one before it is at Count - 2. The highlight must end at
  // that box's right edge although the break belongs to the same formatted run.
  const Box& before_break = *row.Boxes().GetItem(row.Boxes().Count() - 2);
  EXPECT_EQ((*row.InnerHighlightAreas())[0].GetBounds().right, before_break.Bounds().right);
}

// Three one-row paragraphs framed in the first column.
struct Framed {
  // Each paragraph is short enough for one row, so paragraph n stands in row n of the column. The
  // tests below rely on that.
  Framed() : f(u"one\rtwo\rthree", [](DocumentModel&) {}) {}
  Column& FirstColumn() {
    return *f.layout->Pages().GetItem(0)->Areas().GetItem(0)->Columns().GetItem(0);
  }
  // The local Ref is gone when this returns; the reference stays valid because the column's
  // collection holds the box. Frames are added after the layout is finished, so they have no
  // effect until a test calls FormatColumn.
  ParagraphFrameBox& Frame(int32_t paragraph) {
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
  framed.f.layout->FinalFormatter().FormatColumn(framed.FirstColumn());
  // The bottom of one frame is exactly the top of the next, which leaves no gap or overlap where
  // the two meet.
  EXPECT_EQ(first.Bounds().bottom, second.Bounds().top);
  EXPECT_EQ(first.Bounds().left, second.Bounds().left);
  // The top comes from the first box of the paragraph's row.
  EXPECT_EQ(first.Bounds().top,
            framed.FirstColumn().Rows().GetItem(0)->Boxes().GetItem(0)->Bounds().top);
}

// The frame is drawn with the first row of its paragraph in the column.
TEST(FinalPass, AFrameTakesTheFirstRowOfItsParagraphInTheColumn) {
  Framed framed;
  ParagraphFrameBox& second = framed.Frame(1);
  // The story has paragraphs 0 to 2, so no row in the column can belong to paragraph 7.
  ParagraphFrameBox& elsewhere = framed.Frame(7);
  framed.f.layout->FinalFormatter().FormatColumn(framed.FirstColumn());
  EXPECT_EQ(second.FirstRow(), framed.FirstColumn().Rows().GetItem(1));
  EXPECT_EQ(elsewhere.FirstRow(), nullptr);
}

TEST(FinalPass, AFrameWhoseParagraphHasNoRowInTheColumnIsUnchanged) {
  Framed framed;
  ParagraphFrameBox& elsewhere = framed.Frame(7);
  // Recognisable bounds, so that a frame reset to an empty rectangle would be noticed.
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
  // An area to which no column has been added; the formatter must pass over it instead of asking
  // it for rows.
  page.Areas().Add(MakeRef<PageArea>(nullptr, nullptr).Get());
  auto empty = MakeRef<Row>();
  empty->SetBounds({0, 5000, 100, 5100});
  // The new area was added after the existing one, so index 0 is still the area with the text, and
  // the empty row follows the text row in its column.
  page.Areas().GetItem(0)->Columns().GetItem(0)->Rows().Add(empty.Get());
  f.layout->FinalFormatter().FormatPage(page);
  EXPECT_EQ(empty->InnerHighlightAreas(), nullptr);
  // The page is now formatted a second time. The count stays 1 because the highlights are built
  // anew and not added to those of the first pass.
  EXPECT_EQ(text.InnerHighlightAreas()->Count(), 1);
}

TEST(FinalPass, ASubstituteFontStaysOnTheBox) {
  Finished f(u"text", [](DocumentModel&) {});
  PieceTable& story = *f.model->MainPieceTable();
  // A copy of the name, taken before the substitution, to show that the run's own formatting is
  // left alone.
  const std::u16string font = RunAt(*f.model, 0).MergedCharacterFormatting().font_name;
  auto box = MakeRef<LayoutDependentTextBox>();
  // The box is placed by hand on the first character of run 0, from which it takes its font; it
  // does not belong to a row.
  box->SetStartPos({0, 0, 0});
  box->SetEndPos({0, 0, 0});
  // A character of a script the run's font may lack.
  box->SetCalculatedText(u"\u0E01");
  f.layout->FinalFormatter().SubstituteLayoutDependentTextFont(*box);
  EXPECT_EQ(RunAt(*f.model, 0).MergedCharacterFormatting().font_name, font);
  // Whether the font has the character depends on the machine, so the test accepts either outcome
  // but ties the two facts together: a negative index means no substitute, and then the box must
  // use exactly the run's font.
  EXPECT_EQ(box->SubstituteFontIndex() < 0,
            &box->GetFontInfo(story) == &GetRunFontInfo(RunAt(*f.model, 0)));
  box->SetCalculatedText(u"1");
  // The same box is used again on purpose: a text that the run's font can show must also clear a
  // substitute chosen by the call before.
  f.layout->FinalFormatter().SubstituteLayoutDependentTextFont(*box);
  EXPECT_LT(box->SubstituteFontIndex(), 0);
}

// The box of `row` whose text starts at `offset` of the story's only run.
const Box& BoxAt(Row& row, int32_t offset) {
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    if (row.Boxes().GetItem(i)->StartPos().offset == offset) return *row.Boxes().GetItem(i);
  // Records the failure without ending the test. The first box is returned so that the caller
  // still has a valid reference.
  ADD_FAILURE() << "no box at " << offset;
  return *row.Boxes().GetItem(0);
}

struct Bracket {
  bool start;
  int32_t x;
  bool operator==(const Bracket&) const = default;
};

// Null stands for a row without brackets and gives an empty list. The start flag recognises
// bookmark boxes by their type; the test of editable ranges compares positions alone.
std::vector<Bracket> Brackets(VisitableDocumentIntervalBoxCollection* boxes) {
  std::vector<Bracket> result;
  for (int32_t i = 0; boxes && i < static_cast<int32_t>(boxes->size()); ++i) {
    const VisitableDocumentIntervalBox& box = *(*boxes)[static_cast<size_t>(i)];
    result.push_back(
        {dynamic_cast<const BookmarkStartBox*>(&box) != nullptr, box.HorizontalPosition()});
  }
  return result;
}

void ShowBookmarks(DocumentModel& model, RichEditBookmarkVisibility visibility) {
  model.BookmarkOptions().SetVisibility(visibility);
}

// "beta" bookmarked as a whole and "eta" from inside the word: the brackets stand at the
// bookmark's ends, inside a box after the measured text before them; only while bookmarks are
// shown.
TEST(FinalPass, BookmarkBracketsStandAtTheEndsOfShownBookmarks) {
  for (const auto visibility :
       {RichEditBookmarkVisibility::Visible, RichEditBookmarkVisibility::Auto,
        RichEditBookmarkVisibility::Hidden}) {
    SCOPED_TRACE(static_cast<int>(visibility));
    Finished f(u"alpha beta gamma", [&](DocumentModel& m) {
      ShowBookmarks(m, visibility);
      // The arguments are a start and a length: 6 and 4 cover "beta", 7 and 3 cover "eta". Both
      // end at 10, which gives two brackets at the same place.
      m.MainPieceTable()->Marks().CreateBookmark(6, 4, u"whole");
      m.MainPieceTable()->Marks().CreateBookmark(7, 3, u"inside");
    });
    Row& row = f.Row0();
    // Auto behaves like Hidden here: only Visible brings brackets.
    if (visibility != RichEditBookmarkVisibility::Visible) {
      EXPECT_TRUE(Brackets(row.InnerBookmarkBoxes()).empty());
      continue;
    }
    const Rect beta = BoxAt(row, 6).Bounds();
    const std::vector<Bracket> brackets = Brackets(row.InnerBookmarkBoxes());
    ASSERT_EQ(brackets.size(), 4U);
    EXPECT_EQ(brackets[0], (Bracket{true, beta.left}));
    // The second bookmark starts after the "b", inside the box of the word, so its bracket needs
    // the width of the text before it. Only the range is checked, because the exact width depends
    // on the font.
    EXPECT_TRUE(brackets[1].start);
    EXPECT_GT(brackets[1].x, beta.left);
    EXPECT_LT(brackets[1].x, beta.right);
    // Both end after "beta": at the left of the space box that follows it.
    EXPECT_EQ(brackets[2], (Bracket{false, beta.right}));
    EXPECT_EQ(brackets[3], (Bracket{false, beta.right}));
    EXPECT_EQ((*row.InnerBookmarkBoxes())[0]->Color(), f.model->BookmarkOptions().Color());
  }
}

// The calculators only go forwards through a story's bookmark ends: a page formatted again, or
// an earlier page after a later one, still gets its brackets once; a bookmark that is gone
// leaves none behind.
TEST(FinalPass, BracketsSurviveFormattingPagesAgainAndOutOfOrder) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  // Enough paragraphs to fill more than one page, which the check on the page count below makes
  // sure of.
  for (int32_t i = 0; i < 120; ++i) text += u"paragraph text\r";
  SetStoryText(*model, text);
  ShowBookmarks(*model, RichEditBookmarkVisibility::Visible);
  const int32_t last_paragraph = model->MainPieceTable()->Paragraphs().Count() - 1;
  model->MainPieceTable()->Marks().CreateBookmark(0, 9, u"first");
  // The text ends with a paragraph mark, so the last paragraph is empty. The one before it is the
  // last with text, and the 9 characters cover its word "paragraph".
  model->MainPieceTable()->Marks().CreateBookmark(
      model->MainPieceTable()->Paragraphs()[last_paragraph - 1]->LogPosition(), 9, u"last");
  PlainLayout layout(*model);
  layout.FormatToEnd();
  ASSERT_GE(layout.Pages().Count(), 2);
  const int32_t last_page = layout.Pages().Count() - 1;
  // Counts starts and ends together, so the single bookmark on a page gives 2. A pass that added
  // to old brackets would give 4.
  auto brackets_on = [&](int32_t page_index) {
    size_t count = 0;
    Page& page = *layout.Pages().GetItem(page_index);
    for (int32_t r = 0; r < page.GetLastColumn()->Rows().Count(); ++r)
      count += Brackets(page.GetLastColumn()->Rows().GetItem(r)->InnerBookmarkBoxes()).size();
    return count;
  };
  // The order covers a jump back from the last page to the first, a repeat of each page and a jump
  // forwards.
  for (const int32_t page : {last_page, 0, 0, last_page, last_page}) {
    layout.FormatFinal(page);
    EXPECT_EQ(brackets_on(page), 2U) << page;
  }
  model->MainPieceTable()->Marks().DeleteBookmark(0);
  // Deleting a bookmark changes the list the calculators walk through, so they are reset before
  // the next pass.
  layout.FinalFormatter().ResetCalculators();
  layout.FormatFinal(0);
  EXPECT_EQ(brackets_on(0), 0U);
  layout.FormatFinal(last_page);
  // The second bookmark has moved up in the list after the deletion and must still be found.
  EXPECT_EQ(brackets_on(last_page), 2U);
}

// An editable range is shaded from its start bracket to its end bracket, in the colour of its
// user; hidden ranges get neither; under protection only the ranges the user may edit, in the
// highlight colour.
TEST(FinalPass, AnEditableRangeIsShadedBetweenItsBrackets) {
  enum class Case { Shown, Hidden, ProtectedNotGranted, ProtectedGranted };
  for (const Case c :
       {Case::Shown, Case::Hidden, Case::ProtectedNotGranted, Case::ProtectedGranted}) {
    SCOPED_TRACE(static_cast<int>(c));
    Finished f(u"alpha beta gamma", [&](DocumentModel& m) {
      RangePermissionInfo info;
      // Only the last case grants the range, through the group "Everyone"; the other cases name a
      // user.
      info.SetUserName(c == Case::ProtectedGranted ? u"" : u"someone else");
      if (c == Case::ProtectedGranted) info.SetGroup(u"Everyone");
      m.MainPieceTable()->Marks().ApplyDocumentPermission(6, 10, info);
      if (c == Case::Hidden)
        m.RangePermissionOptions().SetVisibility(RichEditRangePermissionVisibility::Hidden);
      // Both protected cases enforce the protection and differ only in whom the range is granted
      // to.
      if (c == Case::ProtectedNotGranted || c == Case::ProtectedGranted)
        m.Protection().ProtectionProperties().SetEnforceProtection(true);
    });
    Row& row = f.Row0();
    const HighlightAreaCollection* areas = row.InnerRangePermissionHighlightAreas();
    const int32_t area_count = areas ? areas->Count() : 0;
    if (c == Case::Hidden || c == Case::ProtectedNotGranted) {
      EXPECT_EQ(area_count, 0);
      // Brackets are checked for the hidden range only; for the range that is not granted the test
      // looks at the shading alone.
      if (c == Case::Hidden) {
        EXPECT_TRUE(Brackets(row.InnerRangePermissionBoxes()).empty());
      }
      continue;
    }
    const std::vector<Bracket> brackets = Brackets(row.InnerRangePermissionBoxes());
    ASSERT_EQ(brackets.size(), 2U);
    ASSERT_EQ(area_count, 1);
    const HighlightArea& area = (*areas)[0];
    // The shading takes its edges from the same positions as the brackets, so the two cannot drift
    // apart by a rounded unit.
    EXPECT_EQ(area.GetBounds().left, brackets[0].x);
    EXPECT_EQ(area.GetBounds().right, brackets[1].x);
    EXPECT_EQ(area.GetBounds().left, BoxAt(row, 6).Bounds().left);
    if (c == Case::ProtectedGranted) {
      EXPECT_EQ(area.Color(), f.model->RangePermissionOptions().HighlightColor());
    }
    // Printing keeps the brackets' places but shades nothing.
    f.layout->FinalFormatter().SetShadeEditableRanges(false);
    // The switch acts on the next pass only, so the page has to be formatted again before the row
    // is read.
    f.layout->FinalFormatter().FormatPage(*f.layout->Pages().GetItem(0));
    const HighlightAreaCollection* printed = row.InnerRangePermissionHighlightAreas();
    EXPECT_TRUE(!printed || printed->Count() == 0);
  }
}

}  // namespace
}  // namespace qw
