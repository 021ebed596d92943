// The feedback of drags and resizes, driven by a fake mouse state over a recording control: the
// shadow's colours and bands, pictures in content and wire-frame mode, frames for other objects,
// lines for table borders.
#include "view/feedback/mouse_feedback.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/document/document_model.h"
#include "model/images/office_image.h"
#include "platform/images/picture.h"
#include "platform/painting/recording_canvas.h"
#include "view/core/page_view_info_generator.h"
#include "view/painting/painter.h"

namespace qw {
namespace {

// Records what the strategies ask of the control; deferred drawings run on a recording canvas.
class RecordingControl final : public IFeedbackControl {
 public:
  // The log entries end in a space and run together, so a test that compares the whole log checks
  // the order and the number of calls at once.
  void DrawReversibleHorizontalLine(int32_t y, const PageViewInfo&) override {
    log += "hline " + std::to_string(y) + " ";
  }
  void DrawReversibleVerticalLine(int32_t x, const PageViewInfo&) override {
    log += "vline " + std::to_string(x) + " ";
  }
  // Runs the drawing before returning, so the canvas already holds its output when the strategy's
  // show call comes back. The painter lives only for this call, so the callback must not keep it.
  void DeferredDraw(const PageViewInfo&, std::function<void(Painter&)> draw) override {
    log += "deferred ";
    CanvasPainter painter(canvas, {}, nullptr);
    draw(painter);
  }
  // Logs only the left edge, which is enough to tell that a frame was asked for and where it
  // starts.
  void DeferredDrawReversibleFrame(const Rect& bounds, const PageViewInfo&) override {
    log += "frame " + std::to_string(bounds.left) + " ";
  }
  void Refresh() override { log += "refresh "; }
  void Invalidate() override { log += "invalidate "; }
  bool ReadOnly() const override { return false; }

  std::string log;
  painting::RecordingCanvas canvas;
};

// The state a strategy reads, with its answers in public fields. Tests change the fields before
// BeginVisualFeedback, then read back the control's log, its canvas and the line count.
class FakeState final : public IMouseHandlerFeedbackState {
 public:
  explicit FakeState(DocumentModel& model) : model_(model) {}
  IFeedbackControl& Control() const override { return control; }
  const DocumentLayoutUnitConverter& UnitConverter() const override {
    return model_.LayoutUnitConverter();
  }
  PageViewInfo* GetPageViewInfo() const override { return page.Get(); }
  // Counts here and not in the control's log, so line_draws and the "hline"/"vline" entries are
  // checked separately.
  void DrawReversibleLineCore() override { ++line_draws; }
  std::optional<FeedbackTransform> CreateVisualFeedbackTransform() const override {
    return transform;
  }
  Rect CalculateBoxBounds() const override { return box_bounds; }
  Rect InitialShapeBounds() const override { return shape; }
  Rect InitialContentBounds() const override { return content; }
  Rect ObjectActualBounds() const override { return box_bounds; }
  FeedbackBoxKind BoxKind() const override { return kind; }
  uint32_t ShapeFillColor() const override { return fill; }
  uint32_t ShapeOutlineColor() const override { return outline; }
  // The same image answers for either value of the flag; it is null until a test sets one.
  std::shared_ptr<const OfficeImage> Image(bool) const override { return image; }
  ImageSizeMode Sizing() const override { return ImageSizeMode::StretchImage; }
  ResizingShadowDisplayMode ShadowDisplayMode() const override { return shadow_mode; }

  // Mutable because Control() is const yet hands out a reference through which the strategies
  // write to the log and canvas.
  mutable RecordingControl control;
  // Built over a null page, which is enough here: the recording control ignores the page info it
  // receives.
  Ref<PageViewInfo> page = MakeRef<PageViewInfo>(nullptr);
  int line_draws = 0;
  std::optional<FeedbackTransform> transform;
  Rect box_bounds{100, 100, 700, 500};
  Rect shape{100, 100, 700, 500};
  // Inset from the shape by 30 at the left and right (130 - 100, 700 - 670) and by 20 at the top
  // and bottom (120 - 100, 500 - 480). These are the border bands the bordered-shape test expects.
  Rect content{130, 120, 670, 480};
  FeedbackBoxKind kind = FeedbackBoxKind::FloatingObject;
  uint32_t fill = 0xFF336699;
  // Partly transparent on purpose: alpha 0x64 is 100, so six tenths of it is 60, or 0x3C, with no
  // rounding.
  uint32_t outline = 0x64112233;
  std::shared_ptr<const OfficeImage> image;
  ResizingShadowDisplayMode shadow_mode = ResizingShadowDisplayMode::Content;

 private:
  DocumentModel& model_;
};

// The bitmap has no alpha channel, so transparency found in an image made from it was put there by
// the strategy.
std::shared_ptr<const OfficeImage> SomeImage() {
  return std::make_shared<OfficeImage>(
      Picture::FromBitmap(Bitmap::Create(4, 3, PixelFormat::Rgb24)));
}

class MouseFeedbackTest : public ::testing::Test {
 protected:
  std::vector<std::string> Drawn() const { return state_.control.canvas.Drawn(); }
  // Counts the canvas entries that start with the prefix: rfind from position 0 can match only at
  // the start of the line.
  int32_t Count(const std::string& prefix) const {
    int32_t n = 0;
    for (const std::string& line : Drawn()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  // Initialised from *model_, so it must stay declared after model_.
  FakeState state_{*model_};
};

TEST_F(MouseFeedbackTest, ShadowColoursTakeSixTenthsOfTheAlphaInBothStrategies) {
  struct Case {
    uint32_t color;
    uint32_t shadow;
  };
  // 0xFF is 255 and 255 * 0.6 = 153 = 0x99; 0x64 is 100 and 100 * 0.6 = 60 = 0x3C. The red, green
  // and blue bytes stay as they are.
  for (const Case& c : {Case{0xFF336699, 0x99336699}, Case{0x64112233, 0x3C112233}}) {
    state_.fill = c.color;
    state_.outline = c.color;
    WinFormsDragFloatingObjectManuallyMouseHandlerStateStrategy drag(state_);
    drag.BeginVisualFeedback();
    EXPECT_EQ(drag.Painter()->FillColor(), c.shadow);
    EXPECT_EQ(drag.Painter()->OutlineColor(), c.shadow);
    VCLRectangularObjectResizeMouseHandlerStateStrategy resize(state_);
    resize.BeginVisualFeedback();
    EXPECT_EQ(resize.Painter()->FillColor(), c.shadow);
    EXPECT_EQ(resize.Painter()->OutlineColor(), c.shadow);
  }
}

TEST_F(MouseFeedbackTest, AShapeWithoutBorderShowsItsFillAndTheHalfBlackFrame) {
  // With the content as large as the shape no border bands are left, so the fill is the one
  // FillRect expected below.
  state_.content = state_.shape;
  VCLRectangularObjectResizeMouseHandlerStateStrategy resize(state_);
  resize.BeginVisualFeedback();
  resize.ShowVisualFeedback();
  EXPECT_EQ(Count("FillRect"), 1);
  EXPECT_EQ(Count("DrawRect"), 1);
  // The frame must come last, so that it lies over the fill; alpha 0x80 is 128 of 255, about half.
  EXPECT_NE(Drawn().back().find("#80000000"), std::string::npos) << Drawn().back();
  // The whole log: beginning the feedback asks nothing of the control, and showing it queues the
  // drawing before the refresh.
  EXPECT_EQ(state_.control.log, "deferred refresh ");
}

TEST_F(MouseFeedbackTest, WideningABorderedShapeKeepsTheBandsAndWidensTheContent) {
  ShadowedFloatingObjectPainter painter(model_->LayoutUnitConverter());
  painter.SetInitialShapeBounds(state_.shape);
  painter.SetInitialContentBounds(state_.content);
  // The right edge moves from 700 to 720 while the right band stays 30 wide, so the content now
  // ends at 720 - 30 = 690.
  painter.SetBounds({100, 100, 720, 500});
  const Rect c = painter.ContentBounds();
  EXPECT_EQ(c, (Rect{130, 120, 690, 480}));
  EXPECT_EQ(c.Width(), state_.content.Width() + 20);
  // Moved too: the bands move with the shape.
  painter.SetBounds({200, 300, 820, 700});
  // Each edge keeps its band: 200 + 30 = 230, 300 + 20 = 320, 820 - 30 = 790 and 700 - 20 = 680.
  EXPECT_EQ(painter.ContentBounds(), (Rect{230, 320, 790, 680}));
  CanvasPainter canvas_painter(state_.control.canvas, {}, nullptr);
  painter.SetFillColor(0x99336699);
  painter.SetOutlineColor(0x3C112233);
  // The side bands take the full height of 400, and the top and bottom bands fit between them, 790
  // - 230 = 560 wide. The corners are thus filled once; overlapping bands would look darker there,
  // as the colour is translucent.
  painter.PaintCore(canvas_painter);
  // The content, four bands of the border's thickness, the frame.
  const std::vector<std::string> expected = {
      "FillRect 230 320 560 360 #99336699", "FillRect 200 300 30 400 #3c112233",
      "FillRect 230 300 560 20 #3c112233",  "FillRect 790 300 30 400 #3c112233",
      "FillRect 230 680 560 20 #3c112233",  "DrawRect 200 300 620 400 pen 1 #80000000"};
  EXPECT_EQ(Drawn(), expected);
}

TEST_F(MouseFeedbackTest, AnInlinePictureInWireFrameModeShowsItsFrameOnly) {
  state_.kind = FeedbackBoxKind::InlinePicture;
  state_.image = SomeImage();
  for (const auto mode :
       {ResizingShadowDisplayMode::WireFrame, ResizingShadowDisplayMode::Content}) {
    // Both modes draw on the same canvas, so without clearing it the second round would also count
    // the first round's rectangle.
    state_.control.canvas.ClearLog();
    state_.shadow_mode = mode;
    VCLRectangularObjectResizeMouseHandlerStateStrategy resize(state_);
    resize.BeginVisualFeedback();
    EXPECT_FALSE(resize.UseReversibleFrame());
    resize.ShowVisualFeedback();
    // Only the picture depends on the mode; the frame is drawn once in both, although an image is
    // set each time.
    EXPECT_EQ(Count("DrawPicture"), mode == ResizingShadowDisplayMode::Content ? 1 : 0);
    EXPECT_EQ(Count("DrawRect"), 1);
  }
}

TEST_F(MouseFeedbackTest, AnyOtherObjectShowsAFrameOverlay) {
  state_.kind = FeedbackBoxKind::Other;
  VCLRectangularObjectResizeMouseHandlerStateStrategy resize(state_);
  resize.BeginVisualFeedback();
  EXPECT_TRUE(resize.UseReversibleFrame());
  resize.ShowVisualFeedback();
  resize.HideVisualFeedback();
  resize.EndVisualFeedback();
  // Hiding asks for the same frame again, since a reversible frame drawn twice in one place
  // disappears. Ending the feedback adds only the invalidate.
  EXPECT_EQ(state_.control.log, "frame 100 refresh frame 100 refresh invalidate ");
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(MouseFeedbackTest, ADragWithoutAPictureShowsNothing) {
  WinFormsDragFloatingObjectManuallyMouseHandlerStateStrategy drag(state_);
  drag.BeginVisualFeedback();
  // The null image is what stops the drawing: the state and the page are the same as in the second
  // call below, which does draw.
  drag.ShowVisualFeedbackCore({0, 0, 10, 10}, *state_.page, nullptr);
  EXPECT_EQ(state_.control.log, "");
  EXPECT_TRUE(Drawn().empty());
  // With one, the shadow is drawn at once; the image is the picture at 60 % opacity.
  std::shared_ptr<const OfficeImage> image = drag.CreateVisualFeedbackImage(SomeImage().get());
  ASSERT_TRUE(image);
  // Byte 3 of the first pixel is its alpha: an opaque 255 * 0.6 = 153.
  EXPECT_EQ(image->NativeImage()->Pixels().Row(0)[3], 153);
  drag.ShowVisualFeedbackCore({0, 0, 10, 10}, *state_.page, image);
  EXPECT_EQ(state_.control.log, "deferred refresh ");
  drag.HideVisualFeedbackCore();
  drag.EndVisualFeedback();
  // Ending the feedback drops the shadow painter, so a pointer taken from Painter() must not be
  // used after it.
  EXPECT_EQ(drag.Painter(), nullptr);
}

TEST_F(MouseFeedbackTest, TableBorderLinesAreDrawnAgainToBeTakenAway) {
  VCLResizeTableRowMouseHandlerStateStrategy rows(state_);
  rows.BeginVisualFeedback();
  rows.ShowVisualFeedback();
  rows.HideVisualFeedback();
  rows.EndVisualFeedback();
  // The total for the four calls together; it does not tell which of them drew.
  EXPECT_EQ(state_.line_draws, 3);
  rows.DrawReversibleLine(250);
  VCLResizeTableVirtualColumnMouseHandlerStateStrategy columns(state_);
  columns.DrawReversibleLine(90);
  // The log starts with "hline", so the begin-to-end round above went through the state and asked
  // nothing of the control. DrawReversibleLine goes to the control directly, and each line is
  // followed by an invalidate.
  EXPECT_EQ(state_.control.log, "hline 250 invalidate vline 90 invalidate ");
}

}  // namespace
}  // namespace qw
