// The simple view over a real layout: one window-wide virtual page, word wrap on and off, the
// best size, the layout kept or reset by resizing, tables beside floating objects, painting and
// hit testing without page sheets.
#include "view/simple/simple_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../support/rtf_document.h"
#include "../draft/non_print_view_fixture.h"
#include "base/utf.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/layout_unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/document_settings.h"
#include "platform/painting/recording_canvas.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

// Lays out a simple view over plain words or RTF and checks the geometry of its pages, the number
// of rows, painting and hit tests. Tests set the story, call LayOut, and after a change that
// affects the layout call Settle before they read pages or rows again. The window's width and the
// zoom give the virtual page width, and with word wrap on that width decides how many rows a
// paragraph takes. The last test mixes these changes at random and checks the same rules after
// every step.
std::u16string Words(int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) text += u"word" + AsciiToUtf16(std::to_string(i)) + u" ";
  return text;
}

class SimpleViewTest : public testing::NonPrintViewFixture<SimpleView> {
 protected:
  // Looks the column up on each call, since a new layout may replace the page and all it holds. It
  // needs a finished layout with at least one page.
  Column& FirstColumn() const { return *FirstPage().Areas().First()->Columns().First(); }
  int32_t RowCount() const { return FirstColumn().Rows().Count(); }
  // Converts through the model's own converter, so expected widths hold whatever layout unit the
  // model uses.
  int32_t Documents(int32_t value) const {
    return Model().LayoutUnitConverter().DocumentsToLayoutUnits(value);
  }
  // The width the page controller works with, read apart from the page's bounds so that tests can
  // compare the two.
  int32_t VirtualPageWidth() const {
    return view_->SimpleFormattingController().SimplePageController().VirtualPageWidth();
  }
};

TEST_F(SimpleViewTest, ThePageIsAsWideAsTheWindowAndAsTallAsItsContent) {
  SetStoryText(Model(), u"one line\rtwo");
  LayOut();
  Page& page = FirstPage();
  EXPECT_EQ(view_->Type(), RichEditViewType::Simple);
  EXPECT_EQ(page.Bounds().left, 0);
  EXPECT_EQ(page.Bounds().Width(), 4000);
  // The page ends at the bottom of its last row, not at the window's height.
  EXPECT_EQ(page.Bounds().Height(), FirstColumn().Rows().Last()->Bounds().bottom);
  // Equal bounds mean that no margin is taken off the page.
  EXPECT_EQ(page.ClientBounds(), page.Bounds());
  // The section's margins and page size play no part.
  EXPECT_EQ(FirstColumn().Bounds().left, 0);
  EXPECT_EQ(view_->PageViewInfoGenerator().HorizontalPageGap(), 0);
  EXPECT_EQ(view_->Padding().Value(), (Rect{15, 4, 4, 0}));
}

TEST_F(SimpleViewTest, AWindowNarrowerThanFourDocumentsStillGetsAFourDocumentPage) {
  SetStoryText(Model(), u"abc");
  LayOut({0, 0, 5, 3000});
  // 5 / 10 is half a unit of width, well below the minimum of four documents, so the minimum
  // applies.
  view_->SetZoomFactor(10);
  Settle();
  EXPECT_EQ(VirtualPageWidth(), Documents(4));
  EXPECT_EQ(FirstPage().Bounds().Width(), Documents(4));
  // At the zoom the window asks for half of its width.
  view_->SetZoomFactor(2);
  // 4000 / 2 = 2000, which is above the minimum and is used as it is.
  view_->OnResize({0, 0, 4000, 3000}, false);
  Settle();
  EXPECT_EQ(VirtualPageWidth(), 2000);
}

TEST_F(SimpleViewTest, WithWordWrapOffALongParagraphIsOneRowAndTheScrollRangeReachesItsEnd) {
  SetStoryText(Model(), Words(300));
  LayOut();
  // The text must wrap at first, or the single row after the switch would prove nothing.
  ASSERT_GT(RowCount(), 3);
  view_->SetWordWrap(false);
  Settle();
  ASSERT_EQ(RowCount(), 1);
  EXPECT_FALSE(view_->WordWrap());
  // The last word's right edge (the paragraph mark after it counts as a line break).
  const Row& row = *FirstColumn().Rows().First();
  // Takes the maximum over the boxes and leaves out line breaks, so the paragraph mark cannot
  // stand in for the text's end.
  int32_t right = 0;
  for (int32_t i = 0; i < row.Boxes().Count(); ++i)
    if (!row.Boxes().GetItem(i)->IsLineBreak())
      right = std::max(right, row.Boxes().GetItem(i)->Bounds().right);
  // The text is more than five windows long, far too wide to fit by chance.
  EXPECT_GT(right, 4000 * 5);
  // The page keeps the window's width; the content beyond it widens the scroll range.
  EXPECT_EQ(FirstPage().Bounds().Width(), 4000);
  // The total width has to take in the text beyond the page's edge, while the visible width stays
  // within the window; the difference is what can be scrolled.
  EXPECT_GE(view_->PageViewInfoGenerator().TotalWidth(), right);
  EXPECT_LE(view_->PageViewInfoGenerator().VisibleWidth(), 4000);
  view_->SetWordWrap(true);
  Settle();
  EXPECT_GT(RowCount(), 3);
}

TEST_F(SimpleViewTest, CalcBestSizeMeasuresTheUnwrappedTextAndLeavesWrapAndScrollAsTheyWere) {
  // Three paragraphs: a long one that wraps and two short ones. Unwrapped, the long one sets the
  // width.
  SetStoryText(Model(), Words(200) + u"\rshort\r" + Words(3));
  LayOut();
  const int32_t wrapped_rows = RowCount();
  // Any offset other than 0 serves here, so that a measurement which resets the scroll position
  // would show.
  view_->PageViewInfoGenerator().SetTopInvisibleHeight(7);
  const Size best = view_->CalcBestSize(false);
  EXPECT_TRUE(view_->WordWrap());
  // The internal flag is checked as well as the public one, because measuring unwrapped text must
  // leave neither switched off.
  EXPECT_TRUE(view_->InternalWordWrap());
  EXPECT_EQ(view_->PageViewInfoGenerator().TopInvisibleHeight(), 7);
  // A depth of 0 shows that each update begun while measuring was also ended.
  EXPECT_EQ(control_->UpdateDepth(), 0);
  Settle();
  // The rows are counted again after settling, which shows that the wrapped layout itself is back
  // and not just the flag.
  EXPECT_EQ(RowCount(), wrapped_rows);
  // Unwrapped, the first paragraph is one row wider than the window.
  const DocumentLayoutUnitConverter& converter = Model().LayoutUnitConverter();
  const float dpi = converter.ScreenDpi();
  // The best size is in pixels, so the window's width of 4000 layout units is converted before the
  // comparison.
  EXPECT_GT(best.cx, converter.LayoutUnitsToPixels(4000, dpi));
  // With true the width is kept and the height is that of the wrapped page, so this size is
  // narrower and taller than the unwrapped one.
  const Size fixed = view_->CalcBestSize(true);
  EXPECT_LT(fixed.cx, best.cx);
  EXPECT_EQ(fixed.cy, converter.LayoutUnitsToPixels(FirstPage().Bounds().Height(), dpi));
  EXPECT_LT(best.cy, fixed.cy);
}

TEST_F(SimpleViewTest, OnlyAWidthChangeResetsTheLayout) {
  SetStoryText(Model(), Words(120));
  LayOut();
  const int32_t rows = RowCount();
  // Kept to compare addresses: a layout that was reset would have made a new page.
  const Page* page = &FirstPage();
  // The width stays at 4000 and just the height changes, so no row can wrap differently.
  view_->OnResize({0, 0, 4000, 1500}, false);
  Settle();
  EXPECT_FALSE(view_->IsVirtualPageWidthChanged());
  EXPECT_EQ(&FirstPage(), page) << "a height-only resize keeps the laid-out page";
  EXPECT_EQ(RowCount(), rows);
  // Half the width, so the same words need more rows and none may reach past 2000.
  view_->OnResize({0, 0, 2000, 1500}, false);
  Settle();
  EXPECT_EQ(VirtualPageWidth(), 2000);
  EXPECT_GT(RowCount(), rows) << "a narrower window wraps into more rows";
  EXPECT_LE(FirstColumn().Rows().Last()->Bounds().right, 2000);
}

TEST_F(SimpleViewTest, LineNumberingRestartingPerPageRestartsPerSection) {
  SetStoryText(Model(), u"text");
  LayOut();
  Section& section = *Model().Sections().First();
  struct Case {
    RichEditLineNumberingRestart set;
    RichEditLineNumberingRestart effective;
  };
  // Restarting per page turns into restarting per section; the other two settings come back
  // unchanged.
  for (const Case& c :
       {Case{RichEditLineNumberingRestart::NewPage, RichEditLineNumberingRestart::NewSection},
        Case{RichEditLineNumberingRestart::NewSection, RichEditLineNumberingRestart::NewSection},
        Case{RichEditLineNumberingRestart::Continuous, RichEditLineNumberingRestart::Continuous}}) {
    // The effective type is worked out from the section when asked, so no new layout is needed
    // between cases.
    section.LineNumbering().SetNumberingRestartType(c.set);
    EXPECT_EQ(
        view_->FormattingController().GetRowsController().GetEffectiveLineNumberingRestartType(
            section),
        c.effective)
        << static_cast<int>(c.set);
  }
}

// A table that would meet a floating object lower on the page in another view: here the one page
// is endless, so every row stays, once and in order.
TEST_F(SimpleViewTest, ALongTableBesideAFloatingObjectKeepsEveryRowOnceInOrder) {
  // Below the text it is anchored in, and reaching above it (the view moves it down to its row).
  for (const char* top : {"\\shptop2000\\shpbottom4000", "\\shptop-500\\shpbottom1200"}) {
    // Names the shape's position in a failure, since both passes run the same checks.
    SCOPED_TRACE(top);
    // The shape is anchored in the paragraph that starts with "before", ahead of the table. Every
    // table row then has two cells, r with its number and x.
    std::string rtf = std::string("{\\rtf1\\ansi before{\\shp{\\*\\shpinst\\shpleft0") + top +
                      "\\shpright3000\\shpwr2{\\shptxt box}}}\\par ";
    constexpr int kRows = 60;
    for (int i = 0; i < kRows; ++i)
      rtf += "\\trowd\\cellx2000\\cellx4000\\intbl r" + std::to_string(i) + "\\cell x\\cell\\row ";
    rtf += "after\\par}";
    // Each pass replaces the model, which has to happen before the view is laid out over it.
    UseModel(ReadRtfDocument(rtf));
    LayOut();
    // Row numbers in the order they are met, so that a lost, doubled or misplaced row shows up.
    std::vector<int> seen;
    int befores = 0;
    PageCollection& pages = view_->DocumentLayout().Pages();
    auto& story = static_cast<SimplePieceTable&>(*Model().MainPieceTable());
    // Goes through all pages, so a row that ended up on a further page would still be counted.
    for (int32_t p = 0; p < pages.Count(); ++p) {
      const RowCollection& rows = pages.GetItem(p)->Areas().First()->Columns().First()->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) {
        // A row's text is put together from its boxes, since the text may be split over several of
        // them.
        std::u16string text;
        const BoxCollection& boxes = rows.GetItem(r)->Boxes();
        for (int32_t b = 0; b < boxes.Count(); ++b) text += boxes.GetItem(b)->GetText(story);
        const std::string row = Utf16ToUtf8(text);
        // Counted to show that the anchoring paragraph is laid out once, even if the shape makes
        // the view place it again.
        if (row.rfind("before", 0) == 0) ++befores;
        // A text such as r12 gives 12, while the cells holding x are passed over. The digit test
        // keeps std::stoi from throwing on other text, and std::stoi stops at the first character
        // after the number.
        if (row.size() > 1 && row[0] == 'r' && std::isdigit(static_cast<unsigned char>(row[1])))
          seen.push_back(std::stoi(row.substr(1)));
      }
    }
    EXPECT_EQ(befores, 1);
    // An assertion, because the loop below indexes seen up to kRows.
    ASSERT_EQ(static_cast<int>(seen.size()), kRows);
    // With the count already equal, a match at every index rules out gaps, repeats and changes of
    // order.
    for (int i = 0; i < kRows; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
  }
}

TEST_F(SimpleViewTest, PaintsTheTextWithoutASheetAndHitTestsByColumnOnly) {
  SetStoryText(Model(), u"hello world");
  LayOut();
  view_->SetBackColor(0xFF102030);
  std::unique_ptr<RichEditViewPainter> painter = view_->CreatePainter(ViewTheme{});
  std::unique_ptr<RichEditViewBackgroundPainter> background =
      view_->CreateBackgroundPainter(ViewTheme{});
  painter->SetBackgroundPainter(background.get());
  painting::RecordingCanvas canvas;
  // Both painters draw between the begin and end calls, the background first so that the text lies
  // over it.
  view_->BeginDocumentRendering();
  background->Draw(canvas, {0, 0, 400, 300});
  painter->Draw(canvas, nullptr);
  view_->EndDocumentRendering();
  bool glyphs = false;
  for (const std::string& line : canvas.Drawn()) {
    // A sheet's frame would be recorded as a DrawRect line, so no line may start with it.
    EXPECT_EQ(line.rfind("DrawRect", 0), std::string::npos) << "no sheet frame: " << line;
    glyphs = glyphs || line.rfind("Glyphs", 0) == 0;
  }
  EXPECT_TRUE(glyphs);
  EXPECT_EQ(canvas.SaveDepth(), 0);

  const PageViewInfo& info = *view_->PageViewInfos().First();
  const Row& row = *FirstColumn().Rows().First();
  // One unit inside the first box, so that rounding on the way to physical coordinates does not
  // put the point on its edge.
  const Point on_text = view_->CreatePhysicalPoint(
      info, {row.Boxes().First()->Bounds().left + 1, row.Bounds().top + 1});
  std::unique_ptr<BoxHitTestResult> hit =
      view_->CalculateHitTest(on_text, DocumentLayoutDetailsLevel::Character);
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(hit->Character(), nullptr);
  EXPECT_EQ(hit->GetRow(), &row);
  // Below the text, within the column: still the page (only x is tested).
  EXPECT_TRUE(view_->PerformStrictPageViewInfoHitTest(
      info, {info.ClientBounds().right, info.ClientBounds().bottom + 500}));
  // The right edge itself still counts as inside, as the check above shows; one unit further is
  // out.
  EXPECT_FALSE(view_->PerformStrictPageViewInfoHitTest(
      info, {info.ClientBounds().right + 1, info.ClientBounds().top}));
}

TEST_F(SimpleViewTest, PageColourIgnoresTheBackgroundShapeSetting) {
  SetStoryText(Model(), u"x");
  LayOut();
  view_->SetBackColor(0xFF102030);
  auto background = view_->CreateBackgroundPainter(ViewTheme{});
  DocumentSettings& settings = Model().DocumentSettings();
  // Set to false because in the print layout view this makes the sheet ignore the page colour.
  // Here the colour must still be used.
  settings.SetDisplayBackgroundShape(false);
  // 0x00FFFFFF and 0 both stand for no colour and give the view's back colour; the opaque green is
  // taken as it is.
  for (const auto& [color, expected] : {std::pair<uint32_t, uint32_t>{0x00FFFFFF, 0xFF102030},
                                        {0, 0xFF102030},
                                        {0xFF00FF00, 0xFF00FF00}}) {
    settings.SetPageBackColor(color);
    EXPECT_EQ(background->ActualPageBackColor(), expected) << std::hex << color;
  }
}

TEST_F(SimpleViewTest, PaddingFollowsTheRulersBeforeTheDpiScale) {
  SetStoryText(Model(), u"x");
  LayOut();
  // A factor other than 1 shows the order of the steps: the ruler is taken into account first and
  // the result is doubled.
  control_->SetDpiScaleFactor(2);
  struct Case {
    int32_t horizontal;
    int32_t vertical;
    int32_t left;
  };
  // 15 less a ruler of 9 is 6, doubled; a ruler of 30 leaves a third of it; alone, 4/3 of it.
  for (const Case& c :
       {Case{0, 0, 30}, Case{9, 20, 12}, Case{30, 20, 20}, Case{30, 0, 80}, Case{9, 0, 30}}) {
    // The rulers are changed between calls without a new layout, as the padding is worked out on
    // each call.
    control_->horizontal = c.horizontal;
    control_->vertical = c.vertical;
    const Rect padding = view_->ActualPadding();
    // For a ruler of 9 alone, 4/3 of it is 12, less than the plain 15, so 15 is kept and doubled
    // to 30. For 30 alone it is 40, doubled to 80.
    EXPECT_EQ(padding.left, c.left) << c.horizontal << " " << c.vertical;
    // The top padding of 4 is merely doubled, whatever the rulers are.
    EXPECT_EQ(padding.top, 8);
  }
}

TEST_F(SimpleViewTest, AssignCopiesPaddingAndWordWrapOfAnotherSimpleView) {
  SetStoryText(Model(), Words(100));
  LayOut();
  // Declared before the view that uses it, so it is destroyed after that view.
  testing::RulerControl other_control(MakeLayoutModel());
  std::unique_ptr<SimpleView> other = RichEditView::Create<SimpleView>(other_control);
  other->SetPadding({1, 2, 3, 4});
  other->SetWordWrap(false);
  view_->Assign(*other);
  Settle();
  EXPECT_EQ(view_->Padding().Value(), (Rect{1, 2, 3, 4}));
  EXPECT_FALSE(view_->WordWrap());
  // A single row for 100 words shows that the copied setting reached the layout as well as the
  // flag.
  EXPECT_EQ(RowCount(), 1);
  // The other view was never activated here, but its formatting is stopped before the view and its
  // control go out of scope.
  other->StopFormatting();
}

TEST_F(SimpleViewTest, EachPageIsPlacedOnceWhileTheWorkerLaysOut) {
  // The explicit page break is what gives this view a second page.
  UseModel(ReadRtfDocument("{\\rtf1\\ansi First\\page Second\\par}"));
  AttachView(RichEditView::Create<SimpleView>(*control_));
  // The worker is started before the view is activated, so pages can arrive while the view is
  // being set up.
  formatter_->Start();
  view_->CorrectZoomFactor();
  view_->Activate({0, 0, 3750, 2812});
  Settle();
  ASSERT_EQ(view_->DocumentLayout().Pages().Count(), 2);
  // One info for each page: a page placed both during activation and on its arrival would make the
  // count 3 or more.
  EXPECT_EQ(view_->PageViewInfos().Count(), 2);
  for (int32_t i = 0; i < view_->PageViewInfos().Count(); ++i)
    EXPECT_EQ(view_->PageViewInfos().GetItem(i)->Index(), i)
        << view_->PageViewInfos().GetItem(i)->Bounds().top << " "
        << (view_->PageViewInfos().GetItem(i)->GetPage() ==
            view_->DocumentLayout().Pages().GetItem(0));
}

// Seeded random resizes, zooms, word-wrap switches and best-size measurements: after each the page
// is as wide as the window asks, each page is placed once, and rows wrap as the setting says.
TEST_F(SimpleViewTest, RandomResizesZoomsAndWrapsKeepTheLayoutConsistent) {
  // Three paragraphs, which is where the row count of 3 without word wrap comes from.
  SetStoryText(Model(), Words(40) + u"\r" + Words(25) + u"\r" + Words(60));
  LayOut();
  // QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS widen the walk.
  const testing::WalkRange range = testing::WalkFromEnvironment(46128, 1, 40);
  for (const uint32_t seed : range.Seeds()) {
    // Every seed begins at the same zoom and wrap setting, whatever the one before it left.
    view_->SetZoomFactor(1);
    view_->SetWordWrap(true);
    std::mt19937 random(seed);
    // Gives 0 to bound - 1, so bound must not be 0. The standard fixes the numbers std::mt19937
    // produces, and taking the remainder keeps a seed's walk the same with every library, which a
    // distribution would not.
    auto next = [&random](uint32_t bound) { return static_cast<int32_t>(random() % bound); };
    for (uint32_t step = 0; step < range.steps; ++step) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << step);
      switch (next(4)) {
        case 0:
          // Widths from 5 to 8004 and heights from 5 to 4004; the low end reaches windows narrower
          // than the minimum page.
          view_->OnResize({0, 0, 5 + next(8000), 5 + next(4000)}, next(2) == 0);
          break;
        case 1:
          view_->SetZoomFactor(std::array<float, 4>{0.5F, 1.0F, 2.0F, 3.0F}[next(4)]);
          break;
        case 2:
          view_->SetWordWrap(next(2) == 0);
          break;
        default: {
          const bool wrap = view_->WordWrap();
          // Taken just before measuring, because the steps before it may have moved the scroll
          // position.
          const int64_t top = view_->PageViewInfoGenerator().TopInvisibleHeight();
          view_->CalcBestSize(next(2) == 0);
          EXPECT_EQ(view_->WordWrap(), wrap);
          EXPECT_EQ(view_->InternalWordWrap(), wrap);
          EXPECT_EQ(view_->PageViewInfoGenerator().TopInvisibleHeight(), top);
        }
      }
      Settle();
      // Compared after settling, once the layout has caught up with the step. An assertion, as the
      // checks below build on this width.
      ASSERT_EQ(VirtualPageWidth(), view_->RequiredVirtualPageWidth());
      PageCollection& pages = view_->DocumentLayout().Pages();
      int32_t rows = 0;
      for (int32_t p = 0; p < pages.Count(); ++p) {
        const Page& page = *pages.GetItem(p);
        EXPECT_EQ(page.Bounds().Width(), VirtualPageWidth()) << p;
        const RowCollection& page_rows = page.Areas().First()->Columns().First()->Rows();
        // Summed over all pages, so the total does not depend on how the rows are spread.
        rows += page_rows.Count();
        // Applies with word wrap on and a page wider than 2000: no row may begin beyond the page's
        // right edge.
        for (int32_t r = 0; view_->WordWrap() && VirtualPageWidth() > 2000 && r < page_rows.Count();
             ++r)
          EXPECT_LE(page_rows.GetItem(r)->Boxes().First()->Bounds().left, VirtualPageWidth());
      }
      if (!view_->WordWrap()) {
        EXPECT_EQ(rows, 3);
      }
      const RichEditViewPageViewInfoCollection& shown = view_->PageViewInfos();
      // Strictly rising indices rule out a page placed twice as well as a wrong order. With fewer
      // than two infos there is nothing to compare.
      for (int32_t i = 1; i < shown.Count(); ++i)
        EXPECT_LT(shown.GetItem(i - 1)->Index(), shown.GetItem(i)->Index());
    }
  }
}

}  // namespace
}  // namespace qw
