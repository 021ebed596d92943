// The rulers of the published control where the caret is: in a header or footer the vertical
// ruler's area is the laid-out header's or footer's on the caret's page; in the second of two
// columns the horizontal ruler measures from that column.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <filesystem>
#include <memory>
#include <typeinfo>

#include "base/utf.h"
#include "commands/structure/header_footer_commands.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_view_info.h"
#include "control/window/rich_edit_control.h"
#include "control/window/ruler_controls.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "qt_application_environment.h"
#include "view/core/background_formatter.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using testing::Pump;
using testing::PumpUntil;

class RulerCaretAreaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  void Load(const char* name) {
    control_ = std::make_unique<RichEditControl>();
    control_->resize(900, 700);
    control_->LoadDocument(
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

  DocumentModel& Model() { return *control_->GetDocumentModelOrNull(); }
  RichEditView& View() { return *control_->ActiveView(); }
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
  Selection& selection = *Model().FullSelection();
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

}  // namespace
}  // namespace qw
