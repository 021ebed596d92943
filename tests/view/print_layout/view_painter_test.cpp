// The view painter over a laid-out print layout view, read from a recording canvas: readable
// text height by zoom, the page colour rules, BeforePagePaint, the skinned background's cache,
// overlays that come and go, and the canvas state after a failing page.
#include "view/painters/view_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/formatting/document_settings.h"
#include "platform/images/picture.h"
#include "print_layout_fixture.h"

namespace qw {
namespace {

// Paints a laid-out view onto a recording canvas and compares the lines of text it records, either
// by searching for a fragment or by comparing whole lists. Tests lay out first, then change the
// zoom, the document settings or the event handlers and paint again. Every call of Paint replaces
// the fixture's canvas, so the lines are copied into a vector before the next paint. The skin test
// skips the layout and draws the background painter directly.
bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class ViewPainterTest : public testing::PrintLayoutFixture {
 protected:
  ViewPainterTest() : PrintLayoutFixture(30) {}
};

TEST_F(ViewPainterTest, TheMinimumReadableTextHeightDoublesAtHalfZoom) {
  ActivateAndLayOut();
  Paint();
  // Read after a paint, and painted again after the zoom, so that the painter has seen the current
  // zoom both times.
  const int32_t at_one = painter_->MinReadableTextHeight();
  view_->SetZoomFactor(0.5F);
  Render();
  Paint();
  // A height of 0 would pass the doubling check without showing anything.
  EXPECT_GT(at_one, 0);
  // At half zoom text appears half as tall, so it must be twice as high in layout units to stay
  // readable.
  EXPECT_EQ(painter_->MinReadableTextHeight(), 2 * at_one);
}

TEST_F(ViewPainterTest, SheetsTakeThePageColourOnlyWhenTheDocumentShowsOne) {
  ActivateAndLayOut();
  // Differs from the page colours below, so a match tells which of the two was used.
  view_->SetBackColor(0xFF102030);
  struct Case {
    bool display_background_shape;
    uint32_t page_color;
    uint32_t sheet;
  };
  // 0 and 0x00FFFFFF both mean no colour: the sheet takes the view's back colour.
  for (const Case& c : {Case{true, 0xFFFF0000, 0xFFFF0000}, Case{true, 0, 0xFF102030},
                        Case{true, 0x00FFFFFF, 0xFF102030}, Case{false, 0xFFFF0000, 0xFF102030}}) {
    // Settings are changed between paints with no new layout: the colour is looked up while
    // painting.
    DocumentSettings& settings = Model().DocumentSettings();
    settings.SetDisplayBackgroundShape(c.display_background_shape);
    settings.SetPageBackColor(c.page_color);
    const std::vector<std::string> drawn = Paint().Drawn();
    // The checks below index the first two lines.
    ASSERT_GE(drawn.size(), 2U);
    char color[16];
    // Eight lower-case hex digits after the sign, as the canvas writes them: 0xFF102030 becomes
    // #ff102030.
    std::snprintf(color, sizeof color, "#%08x", c.sheet);
    // The first page's sheet, then its frame: opaque black, width 1.
    EXPECT_EQ(drawn[0].substr(0, 9), "FillRect ");
    EXPECT_NE(drawn[0].find(color), std::string::npos) << drawn[0];
    EXPECT_EQ(drawn[1].substr(0, 9), "DrawRect ");
    EXPECT_NE(drawn[1].find("pen 1 #ff000000"), std::string::npos) << drawn[1];
    // The exporters' back colour follows the same rule.
    EXPECT_EQ(painter_->ActualPageBackColor(), c.sheet) << std::hex << c.page_color;
  }
}

TEST_F(ViewPainterTest, AHandlerThatTakesThePainterAwayLeavesSheetAndSelectionOnly) {
  ActivateAndLayOut();
  // The first paragraph takes 20 positions with its mark, so 3 to 40 runs from inside it to the
  // end of the second one's text.
  Select(3, 40);
  const std::vector<std::string> full = Paint().Drawn();
  EXPECT_TRUE(HasLine(full, "Glyphs"));
  // Added after the full paint, which therefore stays a baseline without the handler.
  before_page_paint_.Add([](RichEditBeforePagePaintEventArgs& args) { args.SetPainter(nullptr); });
  const std::vector<std::string> blank = Paint().Drawn();
  EXPECT_FALSE(HasLine(blank, "Glyphs"));
  EXPECT_EQ(blank[0], full[0]) << "the sheet";
  EXPECT_TRUE(HasLine(blank, "#7f5097e3")) << "the selection";
}

TEST_F(ViewPainterTest, AFailingPageLeavesTheCanvasAsItWas) {
  ActivateAndLayOut();
  before_page_paint_.Add(
      [](RichEditBeforePagePaintEventArgs&) { throw std::runtime_error("page export failed"); });
  // A local canvas instead of Paint, because the exception would leave Paint before its
  // EndDocumentRendering. Here EXPECT_THROW catches it and the call below still runs.
  painting::RecordingCanvas canvas;
  view_->BeginDocumentRendering();
  EXPECT_THROW(painter_->Draw(canvas, nullptr), std::runtime_error);
  view_->EndDocumentRendering();
  // The failure has to unwind everything set up for the page: saves balanced, no clip left, the
  // default transform and smoothing off.
  EXPECT_EQ(canvas.SaveDepth(), 0);
  EXPECT_EQ(canvas.ClipRect(), std::nullopt);
  EXPECT_EQ(canvas.Transform(), painting::Matrix{});
  EXPECT_FALSE(canvas.Smoothing());
}

TEST_F(ViewPainterTest, AnOverlayDrawnAndTakenAwayLeavesThePageAsItWas) {
  ActivateAndLayOut();
  const std::vector<std::string> before = Paint().Drawn();
  const PageViewInfo& page = *view_->PageViewInfos().GetItem(0);
  painter_->DrawReversibleHorizontalLineAtPage(500, page);
  painter_->DrawReversibleFrameAtPage({100, 100, 400, 300}, page);
  const std::vector<std::string> with = Paint().Drawn();
  // One line more for the horizontal line and one for the frame.
  EXPECT_EQ(with.size(), before.size() + 2);
  EXPECT_EQ(painter_->Overlays().size(), 2U);
  // Drawing each again takes it away, as a reversible line does.
  painter_->DrawReversibleHorizontalLineAtPage(500, page);
  painter_->DrawReversibleFrameAtPage({100, 100, 400, 300}, page);
  EXPECT_EQ(Paint().Drawn(), before);
  // A deferred frame shows in the next paint only.
  painter_->DeferredDrawReversibleFrame({10, 10, 50, 50}, page);
  EXPECT_EQ(Paint().Drawn().size(), before.size() + 1);
  EXPECT_EQ(Paint().Drawn(), before);
}

// The skin flag makes the view create the skin background painter, which the test's cast requires.
ViewTheme SkinnedTheme() {
  ViewTheme theme;
  theme.skin = true;
  theme.print_preview_background.image =
      Picture::FromBitmap(Bitmap::Create(4, 4, PixelFormat::Rgb24));
  return theme;
}

class SkinBackgroundPainterTest : public testing::PrintLayoutFixture {
 protected:
  // The fixture copies the theme into a member, so passing a temporary is fine.
  SkinBackgroundPainterTest() : PrintLayoutFixture(u"text", SkinnedTheme()) {}
};

TEST_F(SkinBackgroundPainterTest, TheBitmapIsRebuiltOnlyForANewSizeAndIsAtLeastEightPixels) {
  MakeView();
  auto& background = dynamic_cast<RichEditViewSkinBackgroundPainter&>(*background_);
  painting::RecordingCanvas canvas;
  background.Draw(canvas, {0, 0, 300, 200});
  // Moved by 10 both ways but still 300 x 200, so the bitmap is reused; the 301 wide rectangle
  // after it forces a second build.
  background.Draw(canvas, {10, 10, 310, 210});
  EXPECT_EQ(background.BackgroundBuilds(), 1);
  background.Draw(canvas, {0, 0, 301, 200});
  EXPECT_EQ(background.BackgroundBuilds(), 2);
  // 3 x 2 is below the minimum in both directions, and each is raised to 8 separately.
  const Picture* tiny = background.GetBackgroundBitmap({0, 0, 3, 2});
  EXPECT_EQ(tiny->Width(), 8);
  EXPECT_EQ(tiny->Height(), 8);
  EXPECT_EQ(canvas.Drawn()[0].substr(0, 12), "DrawPicture ");
}

}  // namespace
}  // namespace qw
