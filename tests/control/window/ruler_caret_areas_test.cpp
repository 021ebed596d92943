// The rulers of the published control where the caret is: in a header or footer the vertical
// ruler's area is the laid-out header's or footer's on the caret's page; in the second of two
// columns the horizontal ruler measures from that column; in a text box on a later page, or in one
// anchored in a later section's header, the caret finds its place and the rulers show the section
// of the box's page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "base/utf.h"
#include "commands/core/command.h"
#include "commands/navigation/select_commands.h"
#include "commands/structure/header_footer_commands.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_view_info.h"
#include "control/window/rich_edit_control.h"
#include "control/window/ruler_controls.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/section_properties.h"
#include "model/story/selection.h"
#include "printing/link/document_printer.h"
#include "qt_application_environment.h"
#include "view/core/background_formatter.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using testing::Pump;
using testing::PumpUntil;

class RulerCaretAreaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitializeDocumentEngine();
    // The program lays out the text of text boxes as it starts.
    RegisterTextBoxContentPrinter();
  }

  void Load(const char* name) {
    control_ = RichEditControl::Create();
    control_->resize(900, 700);
    control_->DocumentServer().LoadDocument(
        Utf8ToUtf16((std::filesystem::path(QW_CORPUS_DIR) / "docx" / name).string()));
    control_->show();
    ASSERT_TRUE(PumpUntil([this] { return RulersShow(true); }));
    Settle();
  }
  // Both rulers are ready and made for the main text (or for another story).
  bool RulersShow(bool main_story) {
    for (const RulerViewInfoBase* info : {Horizontal().ViewInfo(), Vertical().ViewInfo()}) {
      if (info == nullptr || !info->IsReady() || info->IsMainPieceTable() != main_story)
        return false;
    }
    return true;
  }
  void Settle() {
    Pump();
    ASSERT_TRUE(PumpUntil([this] { return View().Formatter()->PrimaryLayoutComplete(); }));
    Pump();
  }

  // Enters a text box's text as a click in it on the page at `page_index` does. The command
  // waits for the layout itself: when it returns, the caret stands in the box's laid-out text on
  // a page shown on screen, however far the background formatter had come. The rulers follow
  // with the deferred updates of the story change, which the events pumped here run.
  void EnterTextBox(TextBoxContentType& box, int32_t page_index) {
    ChangeActivePieceTableCommand(*control_, &box.PieceTable(), nullptr, page_index).Execute();
    ASSERT_EQ(Model().ActivePieceTable(), &box.PieceTable());
    CaretPosition& caret = View().CaretPosition();
    ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Row));
    ASSERT_NE(caret.GetPageViewInfo(), nullptr);
    EXPECT_EQ(caret.LayoutPosition().GetPageValue()->PageIndex(), page_index);
    ASSERT_TRUE(PumpUntil([this] { return RulersShow(false); }));
    Settle();
  }
  // Both rulers show `section`'s page and margins, and the horizontal ruler's one area is that
  // section's text area.
  void ExpectBothRulersShow(const Section& expected) {
    const SectionProperties section(const_cast<Section&>(expected));
    for (const RulerViewInfoBase* info : {Horizontal().ViewInfo(), Vertical().ViewInfo()}) {
      const SectionProperties& shown = info->GetSectionProperties();
      EXPECT_EQ(shown.PageWidth(), section.PageWidth());
      EXPECT_EQ(shown.PageHeight(), section.PageHeight());
      EXPECT_EQ(shown.LeftMargin(), section.LeftMargin());
      EXPECT_EQ(shown.TopMargin(), section.TopMargin());
    }
    const RulerViewInfoBase& info = *Horizontal().ViewInfo();
    ASSERT_EQ(info.ActiveAreaCollection().size(), 1U);
    const Rect text = Horizontal().LayoutPageClientBounds(section);
    const float zoom = Horizontal().ZoomFactor();
    EXPECT_FLOAT_EQ(info.ActiveAreaCollection().front().x,
                    std::ceil(static_cast<float>(text.left) * zoom) +
                        static_cast<float>(info.ClientBounds().left));
    EXPECT_FLOAT_EQ(info.ActiveAreaCollection().front().width,
                    std::ceil(static_cast<float>(text.Width()) * zoom));
  }

  DocumentModel& Model() { return *control_->DocumentServer().GetDocumentModelOrNull(); }
  RichEditView& View() { return *control_->ViewHost().ActiveView(); }
  HorizontalRulerControl& Horizontal() { return *control_->GetHorizontalRuler(); }
  VerticalRulerControl& Vertical() { return *control_->GetVerticalRuler(); }

  std::unique_ptr<RichEditControl> control_;
};

// The vertical ruler's one area in a header or footer is that area of the caret's page, as laid
// out, zoomed along the ruler and moved down by the band's left; the page's text area is not it.
TEST_F(RulerCaretAreaTest, InAHeaderOrFooterTheVerticalAreaIsItsLaidOutBounds) {
  for (const bool header : {true, false}) {
    SCOPED_TRACE(header ? "header" : "footer");
    Load("poi-headerFooter.docx");
    const RectF text_area = Vertical().ViewInfo()->ActiveAreaCollection().front();
    if (header) {
      EditPageHeaderCommand command(*control_);
      command.Execute();
    } else {
      EditPageFooterCommand command(*control_);
      command.Execute();
    }
    ASSERT_TRUE(PumpUntil([this] { return RulersShow(false); }));
    Settle();
    ASSERT_TRUE(Model().ActivePieceTable()->ContentType()->IsHeaderFooter());
    ASSERT_TRUE(View().CaretPosition().Update(DocumentLayoutDetailsLevel::PageArea));
    const Page& page = *View().CaretPosition().LayoutPosition().GetPageValue();
    const PageArea* area = header ? static_cast<const PageArea*>(page.Header())
                                  : static_cast<const PageArea*>(page.Footer());
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->PieceTable(), Model().ActivePieceTable());
    const Rect bounds = area->Bounds();

    const VerticalRulerViewInfo& info = static_cast<VerticalRulerViewInfo&>(*Vertical().ViewInfo());
    ASSERT_EQ(info.ActiveAreaCollection().size(), 1U);
    const RectF& shown = info.ActiveAreaCollection().front();
    const float zoom = Vertical().ZoomFactor();
    EXPECT_FLOAT_EQ(shown.y, std::ceil(static_cast<float>(bounds.top) * zoom) +
                                 static_cast<float>(info.ClientBounds().left));
    EXPECT_FLOAT_EQ(shown.height, std::ceil(static_cast<float>(bounds.Height()) * zoom));
    EXPECT_NE(shown, text_area);
    // No page margin zones outside the main text.
    EXPECT_TRUE(info.HotZones().empty());
  }
}

// With the caret in the second of two columns the horizontal ruler's current area is the second,
// and the indent markers stand where that column's text starts, not the first column's.
TEST_F(RulerCaretAreaTest, InTheSecondColumnTheHorizontalRulerMeasuresFromIt) {
  Load("pandoc-lists_restarting.docx");
  PieceTable& story = *Model().MainPieceTable();
  {
    // Empty lines in front push the document's own paragraphs into the second column.
    DocumentModelUpdateScope update(Model());
    story.InsertParagraphs(story.Paragraphs()[0]->LogPosition(), 50);
  }
  Settle();
  const int32_t last = story.Paragraphs().Count() - 1;
  const int32_t at = story.Paragraphs()[last]->LogPosition();
  Selection& selection = *Model().Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(at);
  selection.SetEnd(at);
  selection.EndUpdate();
  ASSERT_TRUE(
      PumpUntil([&] { return RulersShow(true) && Horizontal().GetParagraphIndex() == last; }));
  Settle();
  ASSERT_TRUE(View().CaretPosition().Update(DocumentLayoutDetailsLevel::Column));
  const DocumentLayoutPosition& position = View().CaretPosition().LayoutPosition();
  ASSERT_EQ(position.GetPageValue()->PageIndex(), 0);
  ASSERT_EQ(position.GetPageAreaValue()->Columns().IndexOf(position.GetColumn()), 1);

  const HorizontalRulerViewInfo& info =
      static_cast<HorizontalRulerViewInfo&>(*Horizontal().ViewInfo());
  ASSERT_EQ(info.ActiveAreaCollection().size(), 2U);
  EXPECT_EQ(info.CurrentActiveAreaIndex(), 1);
  const RectF& second = info.ActiveAreaCollection()[1];
  int32_t found = 0;
  for (const Ref<RulerHotZone>& zone : info.HotZones()) {
    const RulerHotZone& each = *zone;
    if (typeid(each) != typeid(LeftIndentHotZone)) continue;
    ++found;
    const auto left = static_cast<float>(zone->Bounds().left);
    EXPECT_GE(left, second.x);
    EXPECT_LT(left, second.x + second.width);
  }
  EXPECT_EQ(found, 1);
}

// A text box anchored on the second page: entered as a click in it enters it, the caret finds its
// place on that page in the box's laid-out text, the rulers are rebuilt for the box with the
// section's text area, and the caret is drawn inside the box's text on screen.
TEST_F(RulerCaretAreaTest, ATextBoxOnTheSecondPageTakesTheCaretAndTheRulers) {
  Load("pandoc-textbox_image.docx");
  PieceTable& story = *Model().MainPieceTable();
  {
    // Empty lines in front push the box's anchor paragraph onto the second page.
    DocumentModelUpdateScope update(Model());
    story.InsertParagraphs(story.Paragraphs()[0]->LogPosition(), 80);
  }
  Settle();
  std::vector<TextBoxContentType*>& boxes = Model().StoryTextBoxes(story);
  ASSERT_FALSE(boxes.empty());
  TextBoxContentType& box = *boxes.front();
  EnterTextBox(box, 1);

  CaretPosition& caret = View().CaretPosition();
  ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::Character));
  const DocumentLayoutPosition& position = caret.LayoutPosition();
  Page& page = *position.GetPageValue();
  ASSERT_EQ(page.PageIndex(), 1);
  // The box as laid out on that page: the caret stands in its text's own area.
  std::unique_ptr<FloatingObjectBoxList> floating = page.GetSortedNonBackgroundFloatingObjects();
  FloatingObjectBox* shown = nullptr;
  for (int32_t i = 0; floating != nullptr && i < floating->Count(); ++i) {
    FloatingObjectBox* each = floating->GetItem(i);
    if (each->GetRun(story) == box.AnchorRun()) shown = each;
  }
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->GetDocumentLayout(), nullptr);
  EXPECT_EQ(position.GetPageAreaValue(),
            shown->GetDocumentLayout()->Pages().First()->Areas().First());
  ExpectBothRulersShow(*Model().Sections().GetItem(0));

  // On screen, in window pixels.
  PageViewInfo* page_view = caret.GetPageViewInfo();
  ASSERT_NE(page_view, nullptr);
  const Rect content = control_->GetPixelPhysicalBounds(page_view, shown->ContentBounds());
  control_->Carets().SetHiddenForTest(false);
  const QImage with_caret = control_->grab().toImage();
  control_->Carets().SetHiddenForTest(true);
  const QImage without_caret = control_->grab().toImage();
  const Rect drawn = control_->Carets().Main().Bounds();
  ASSERT_GT(drawn.Height(), 0);
  EXPECT_GE(drawn.left, content.left);
  EXPECT_LT(drawn.left, content.right);
  EXPECT_GE(drawn.top, content.top);
  EXPECT_LE(drawn.bottom, content.bottom);
  int32_t differing = 0;
  for (int32_t y = drawn.top; y < drawn.bottom; ++y)
    if (with_caret.pixel(drawn.left, y) != without_caret.pixel(drawn.left, y)) ++differing;
  EXPECT_EQ(differing, drawn.Height());
}

// A text box anchored in the header of a second section, whose page is wider and whose left
// margin is wider: entered on that section's page, the caret finds its place there, and both
// rulers and the header and footer commands take the second section, not the first one.
TEST_F(RulerCaretAreaTest, ATextBoxInALaterSectionsHeaderFollowsThatSection) {
  Load("mammoth-single-paragraph.docx");
  DocumentModel& model = Model();
  PieceTable& story = *model.MainPieceTable();
  TextBoxContentType* box = nullptr;
  {
    DocumentModelUpdateScope update(model);
    story.InsertParagraphs(story.DocumentEndLogPosition(), 1);
    model.InsertSection(story.Paragraphs()[story.Paragraphs().Count() - 1]->LogPosition());
    // Only the first section has a different first page: what a command reads tells which
    // section it took.
    model.Sections().GetItem(0)->GeneralSettings().SetDifferentFirstPage(true);
    Section& second = *model.Sections().GetItem(1);
    second.Page().SetWidth(second.Page().Width() + 2880);
    second.Margins().SetLeft(second.Margins().Left() + 1440);
    second.Headers().Add(RichEditHeaderFooterType::Odd);
    PieceTable& header =
        *AsPieceTable(second.Headers().GetObject(RichEditHeaderFooterType::Odd)->PieceTable());
    header.InsertText(0, u"head");
    FloatingObjectAnchorRun* anchor = InsertFloatingObjectAnchor(header, 4);
    box = TextBoxContentType::Create(model);
    box->PieceTable().InsertText(0, u"inside");
    anchor->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*anchor, box));
    anchor->SetActualSize({3000, 1000});
  }
  Settle();
  ASSERT_EQ(model.Sections().Count(), 2);
  ASSERT_EQ(View().DocumentLayout().Pages().Count(), 2);
  EnterTextBox(*box, 1);

  CaretPosition& caret = View().CaretPosition();
  ASSERT_TRUE(caret.Update(DocumentLayoutDetailsLevel::PageArea));
  EXPECT_EQ(caret.LayoutPosition().GetPageValue()->PageIndex(), 1);
  ExpectBothRulersShow(*model.Sections().GetItem(1));
  // The header and footer commands read the same section as the rulers.
  ToggleDifferentFirstPageCommand toggle(*control_);
  const std::unique_ptr<ICommandUIState> state = toggle.CreateDefaultCommandUIState();
  toggle.UpdateUIState(*state);
  EXPECT_FALSE(state->Checked()) << "the first section's setting was shown";
}

}  // namespace
}  // namespace qw
