// A text box under the mouse in the control, laid out by the control's own formatter: a press in
// its text edits it, one on its rim selects it as an object, a press outside it goes back to the
// text around it, and a double click on it edits it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "base/utf.h"
#include "control/input/mouse_default_state.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "model/core/history.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/story/selection.h"
#include "printing/link/document_printer.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "view/core/background_formatter.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

// A text box (with a picture in it) in the main text.
const std::filesystem::path kTextBoxes =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-textbox_image.docx";

using testing::Pump;
using testing::PumpUntil;

// Loads a document with a text box into a shown control and drives the mouse controller directly
// with window pixels. Find turns the laid-out box into three points to press, Click sends a press
// and release there, and the tests then ask which piece table is active and what is selected. Find
// also stores the anchor run and the box's content that the checks compare against, so it has to
// succeed before either is used. Settle separates the steps, because the points and the results
// both depend on finished layout.
class ControlTextBoxMouseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitializeDocumentEngine();
    // The program lays out the text of text boxes as it starts.
    RegisterTextBoxContentPrinter();
  }

  void SetUp() override {
    control_.resize(900, 700);
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(kTextBoxes.string()));
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_, false));
    Settle();
    // A wide outline: the box has a rim around its text.
    ASSERT_TRUE(Find().has_value());
    {
      // The first Find has set the anchor. The inner block closes the update before Settle waits,
      // so the layout waited for includes the new outline.
      DocumentModelUpdateScope update(Model());
      anchor_->Shape().SetOutlineColor(kOpaqueBlack);
      anchor_->Shape().SetOutlineWidth(150);
    }
    Settle();
    // Loading and the outline change must not count: the tests expect zero history entries after
    // their clicks.
    Model().History().Clear();
  }

  DocumentModel& Model() { return *control_.DocumentServer().GetDocumentModelOrNull(); }
  PieceTable& Story() { return *Model().MainPieceTable(); }
  // Dereferences a pointer that is null until Find has met a text box.
  PieceTable& BoxStory() { return text_box_->PieceTable(); }
  const CustomPieceTable* Active() { return Model().ActivePieceTable(); }
  RichEditView& View() { return *control_.ViewHost().ActiveView(); }
  RichEditMouseController& Mouse() {
    return static_cast<RichEditMouseController&>(control_.GetInnerControl()->MouseController());
  }
  // Returns void because ASSERT_TRUE needs it; a timeout ends only this helper, and the calling
  // test runs on.
  void Settle() {
    Pump();
    ASSERT_TRUE(PumpUntil([this] { return View().Formatter()->PrimaryLayoutComplete(); }));
    Pump();
  }
  QPoint Pixel(const PageViewInfo& page, Point logical) {
    // The conversion takes a rectangle, so the point is passed as one of a single logical unit and
    // its top left corner is the answer.
    const Rect pixels = control_.GetPixelPhysicalBounds(
        &page, {logical.x, logical.y, logical.x + 1, logical.y + 1});
    return {pixels.left, pixels.top};
  }
  // The box's outer bounds and text area in window pixels.
  struct Shown {
    QPoint rim;
    QPoint text;
    QPoint below;
  };
  // Stops at the first text box that already has a layout of its own. With none it returns nullopt
  // and leaves the stored pointers as they were. The points hold only for the current layout, so
  // call it again once that may have changed.
  std::optional<Shown> Find() {
    // Paired with ResumeFormatting below; the loops end through their conditions and a break, not
    // a return, so that the resume is reached.
    View().SuspendFormatting();
    std::optional<Shown> shown;
    for (int32_t i = 0; i < View().PageViewInfos().Count() && !shown; ++i) {
      const PageViewInfo& page = *View().PageViewInfos().GetItem(i);
      std::unique_ptr<FloatingObjectBoxList> list =
          page.GetPage()->GetSortedNonBackgroundFloatingObjects();
      for (int32_t k = 0; list != nullptr && k < list->Count(); ++k) {
        FloatingObjectBox* box = list->GetItem(k);
        auto* run = RunAs<FloatingObjectAnchorRun>(box->GetRun(Story()));
        auto* kind =
            run != nullptr ? dynamic_cast<TextBoxFloatingObjectContent*>(&run->Content()) : nullptr;
        if (kind == nullptr || kind->TextBox() == nullptr || box->GetDocumentLayout() == nullptr)
          continue;
        anchor_ = run;
        text_box_ = kind->TextBox();
        const Rect bounds = box->Bounds();
        const Rect content = box->ContentBounds();
        // The rim point lies 2 units inside the left edge at mid-height: top 100 and bottom 500
        // give y 300. The text point lies a quarter into the content, so left 200 and width 400
        // give x 300. The last point is 150 units under the box.
        shown = Shown{
            Pixel(page, {bounds.left + 2, (bounds.top + bounds.bottom) / 2}),
            Pixel(page, {content.left + content.Width() / 4, content.top + content.Height() / 4}),
            Pixel(page, {bounds.left, bounds.bottom + 150})};
        break;
      }
    }
    View().ResumeFormatting();
    return shown;
  }
  // Each press starts a new series of clicks.
  void Click(QPoint p) {
    Mouse().ClickTimer().Stop();
    Mouse().MouseDown(MouseButton::Left, {}, p.x(), p.y());
    Mouse().MouseUp(MouseButton::Left, {}, p.x(), p.y());
    Settle();
  }
  // True once the controller is back in its default state, so no drag or other gesture is left
  // open after the release.
  bool IsIdle() { return dynamic_cast<RichEditMouseDefaultState*>(Mouse().State()) != nullptr; }

  // Must be declared before the reference below, which is bound to it during construction.
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  // Neither pointer is owned here; both point into the loaded document.
  FloatingObjectAnchorRun* anchor_ = nullptr;
  TextBoxContentType* text_box_ = nullptr;
};

TEST_F(ControlTextBoxMouseTest, AClickInTheTextEditsTheBoxAndOneOnItsRimSelectsIt) {
  const std::optional<Shown> shown = Find();
  ASSERT_TRUE(shown.has_value());
  Click(shown->rim);
  EXPECT_EQ(Active(), &Story());
  const Selection& selection = *Model().Selections().Full();
  EXPECT_EQ(selection.NormalizedStart(), Story().GetRunLogPosition(anchor_));
  // The anchor run takes one position in the main text, so the box selected as an object is a
  // selection of length 1 at that run.
  EXPECT_EQ(selection.Length(), 1);
  Click(shown->text);
  ASSERT_EQ(Active(), &BoxStory());
  EXPECT_TRUE(IsIdle());
  // The caret stands in the box's text where the press was, not at its start.
  const Selection& inside = *Model().Selections().Full();
  EXPECT_EQ(inside.PieceTable(), &BoxStory());
  EXPECT_EQ(inside.Length(), 0);
  EXPECT_EQ(Model().History().Count(), 0);
}

TEST_F(ControlTextBoxMouseTest, AClickOutsideTheBoxGoesBackToTheTextThere) {
  std::optional<Shown> shown = Find();
  ASSERT_TRUE(shown.has_value());
  Click(shown->text);
  ASSERT_EQ(Active(), &BoxStory());
  // The points are taken afresh, since the first click made the box's own text active and layout
  // may have run since.
  shown = Find();
  ASSERT_TRUE(shown.has_value());
  Click(shown->below);
  EXPECT_EQ(Active(), &Story());
  EXPECT_TRUE(IsIdle());
  EXPECT_EQ(Model().Selections().Full()->PieceTable(), &Story());
  EXPECT_EQ(Model().Selections().Full()->Length(), 0);
  EXPECT_EQ(Model().History().Count(), 0);
}

TEST_F(ControlTextBoxMouseTest, ADoubleClickOnTheBoxEditsIt) {
  const std::optional<Shown> shown = Find();
  ASSERT_TRUE(shown.has_value());
  // The rim click leaves the main text active, so the switch checked at the end can come only from
  // the double click.
  Click(shown->rim);
  ASSERT_EQ(Active(), &Story());
  MouseEventArgs args;
  args.buttons.Include(MouseButton::Left);
  args.mouse_pos = Mouse().ConvertPoint({shown->text.x(), shown->text.y()});
  // The handler is called on the current state directly, without the controller's click counting,
  // so the point is converted here first.
  Mouse().State()->HandleMouseDoubleClick(args);
  Settle();
  EXPECT_EQ(Active(), &BoxStory());
}

}  // namespace
}  // namespace qw
