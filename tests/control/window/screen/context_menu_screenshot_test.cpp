// The editing control's context menu on a real X display (run under xvfb-run): opened in a table
// cell, with its Cell Alignment submenu open, grabbed from the screen into the output folder.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "control/window/screen/screen_support.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_selection.h"

namespace qw {
namespace {

using testing::OutputFolder;
using testing::PumpUntilShown;
using testing::Settle;

// The test drives a menu that takes over the event loop: it puts the caret in the first table
// cell, arms a timer, then opens the menu. The callback opens the submenu, counts its entries,
// takes the picture and closes both menus. The last expectation reads that count, so it relies on
// ShowAt returning only after the callback has run.
TEST(ContextMenuOnScreen, OpensInATableCellWithItsSubmenu) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  control.resize(900, 700);
  control.move(0, 0);
  control.DocumentServer().LoadDocument(Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx").string()));
  control.show();
  control.activateWindow();
  control.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  ASSERT_TRUE(PumpUntilShown([&control] {
    RichEditView* view = control.ViewHost().ActiveView();
    return view != nullptr && view->PageViewInfos().Count() > 0;
  }));
  DocumentModel& model = *control.DocumentServer().GetDocumentModelOrNull();
  PieceTable& story = AsPieceTable(*model.ActivePieceTable());
  int32_t paragraph = 0;
  // The count is tested before the index is used, so the search never asks about a paragraph past
  // the end. In a document without a table it stops with paragraph equal to Count(), which the
  // assertion below rejects before the index is used.
  while (paragraph < story.Paragraphs().Count() && !TableCellsManagerOf(story).IsInCell(paragraph))
    ++paragraph;
  ASSERT_LT(paragraph, story.Paragraphs().Count());
  model.BeginUpdate();
  // Start and end get the same position, so the selection is an empty one inside the cell, and the
  // start cell is set from that position too.
  model.Selections().Full()->SetStart(story.Paragraphs()[paragraph]->LogPosition());
  model.Selections().Full()->SetEnd(story.Paragraphs()[paragraph]->LogPosition());
  SetStartCell(*model.Selections().Full(), story.Paragraphs()[paragraph]->LogPosition());
  model.EndUpdate();
  Settle();
  int alignments = 0;
  // Armed before ShowAt, since nothing after that call runs while the menu is open. The lambda
  // captures locals by reference, which works because the test body is still inside ShowAt when it
  // fires.
  QTimer::singleShot(300, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // A failed ASSERT leaves just this lambda, not the test; alignments then stays 0 and the final
    // expectation fails too.
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->text() == "Cell Alignment") {
        for (QAction* check : action->menu()->actions()) alignments += check->isCheckable() ? 1 : 0;
        menu->setActiveAction(action);
        // The menu's geometry is in screen coordinates, as popup() needs, but actionGeometry() is
        // relative to the menu. Adding just the action's top puts the submenu at the menu's right
        // edge, level with its entry.
        action->menu()->popup(menu->geometry().topRight() +
                              QPoint(0, menu->actionGeometry(action).top()));
      }
    }
    Settle();
    // Window 0 grabs the whole screen: the menus are windows of their own, so a grab of the
    // control alone would lack them.
    const QImage image = control.screen()->grabWindow(0).toImage();
    image.save(QString::fromStdString((OutputFolder() / "ctxmenu-table.png").string()));
    // The active popup is the innermost one, so the first close takes the submenu and the second
    // the menu that remains.
    QApplication::activePopupWidget()->close();
    if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
  });
  control.Menus().ShowAt(std::nullopt);
  EXPECT_EQ(alignments, 9);
}

}  // namespace
}  // namespace qw
