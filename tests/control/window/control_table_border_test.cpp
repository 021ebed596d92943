// Table borders dragged with the mouse on a loaded corpus document under the offscreen platform:
// where the dragged border may go, when it snaps onto another border, and what the drop leaves
// in the document and its undo history. Then the selection bars of a table: presses above a
// column, left of a row and in a cell's left margin select them whole, and drags go on by them.
#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QStyleHints>
#include <QTest>
#include <filesystem>
#include <vector>

#include "base/utf.h"
#include "control/input/continue_selection_states.h"
#include "control/input/mouse_default_state.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "control/input/table_resize_states.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/story/selection.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "qt_application_environment.h"
#include "shown_control.h"
#include "view/core/background_formatter.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

// Loaded by the border tests through Document(). The table needs at least two rows, because
// MeasureFirstRow() also reads the bottom border of the row below the first.
const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";
// A table whose cells have left margins, so that each cell has a selection bar.
const std::filesystem::path kMarginTable =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "poi-table_footnotes.docx";

using testing::Pump;
using testing::PumpUntil;

// The geometry of the first table's first row, in layout units of its page.
struct FirstRow {
  // Borrowed from the view, not owned. Like the coordinates below, it describes the layout at the
  // time of measuring, so a test that changes the table and goes on using positions calls
  // MeasureFirstRow() again.
  const PageViewInfo* page = nullptr;
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t next_bottom = 0;  // the second row's bottom border
  int32_t cell_left = 0;
  int32_t cell_right = 0;  // the first cell's right border
};

// SetUp() loads the document and fills row_, and the point helpers turn those layout units into
// window pixels. Press(), MoveTo() and Release() send the mouse events, and Current() and
// UndoIndex() show what the gesture did. Row and column tests share this path and differ only in
// the border they grab.
class ControlTableBorderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }

  // Document() is virtual and is called here rather than in a constructor, so a derived fixture's
  // choice takes effect. A failed ASSERT in SetUp() keeps the test body from running, so the tests
  // may use row_ without checking it.
  void SetUp() override {
    control_.resize(900, 700);
    control_.DocumentServer().LoadDocument(Utf8ToUtf16(Document().string()));
    ASSERT_TRUE(testing::ShowUntilAPageShows(control_, false));
    Pump();
    ASSERT_TRUE(MeasureFirstRow());
  }

  virtual std::filesystem::path Document() const { return kTables; }
  DocumentModel& Model() { return *control_.DocumentServer().GetDocumentModelOrNull(); }
  // The cast is unchecked: it relies on the inner control's mouse controller being a
  // RichEditMouseController.
  RichEditMouseController& Mouse() {
    return static_cast<RichEditMouseController&>(control_.GetInnerControl()->MouseController());
  }
  // Tests read this before and after a gesture: a difference of 1 means one undo step, 0 means
  // that nothing was recorded.
  int32_t UndoIndex() { return Model().History().CurrentIndex(); }

  // Puts the caret into the first cell, scrolled into view, and reads the row's borders there.
  bool MeasureFirstRow() {
    PieceTable& story = *Model().MainPieceTable();
    const Table& table = *FindStoryTables(story)->Tables().First();
    const int32_t position =
        story.Paragraphs()[table.FirstRow()->FirstCell()->StartParagraphIndex()]->LogPosition();
    Selection& selection = *Model().Selections().Full();
    selection.BeginUpdate();
    // Start and end are the same position, so the selection is empty and amounts to a caret at the
    // beginning of the first cell.
    selection.SetStart(position);
    selection.SetEnd(position);
    selection.EndUpdate();
    Pump();
    // The hit test below starts from the caret's place in the view, so the caret is scrolled in
    // and the events are pumped before its bounds are read.
    control_.ViewHost().ActiveView()->EnsureCaretVisible(true);
    Pump();
    const Rect caret = control_.Carets().Main().Bounds();
    // One unit right of the caret's left edge and half way down it, to land inside the cell's line
    // and not on an edge: a caret with left 100, top 40 and bottom 60 gives {101, 50}.
    const Point physical = Mouse().ConvertPoint({caret.left + 1, (caret.top + caret.bottom) / 2});
    std::unique_ptr<BoxHitTestResult> hit = control_.ViewHost().ActiveView()->CalculateHitTest(
        physical, DocumentLayoutDetailsLevel::Character);
    // A hit outside a table row or cell gives false, which the callers turn into a failed ASSERT.
    if (hit == nullptr || hit->TableRow() == nullptr || hit->TableCell() == nullptr) return false;
    TableRowViewInfoBase& row = *hit->TableRow();
    TableViewInfo& info = row.GetTableViewInfo();
    // The anchor after the row's bottom one is the second row's bottom border. Without it
    // next_bottom has no value, so the measurement fails instead of leaving it at 0.
    if (row.TopAnchor() == nullptr || row.BottomAnchor() == nullptr ||
        info.Anchors().GetItem(row.GetBottomAnchorIndex() + 1) == nullptr)
      return false;
    row_.page = control_.ViewHost().ActiveView()->LookupPageViewInfoByPage(*hit->GetPageValue());
    row_.top = row.TopAnchor()->VerticalPosition();
    row_.bottom = row.BottomAnchor()->VerticalPosition();
    row_.next_bottom = info.Anchors().GetItem(row.GetBottomAnchorIndex() + 1)->VerticalPosition();
    // Aligned positions 0 and 1 serve as the left and right borders of the first cell, which fits
    // a first cell that is one column wide.
    row_.cell_left = info.GetAlignedPosition(0);
    row_.cell_right = info.GetAlignedPosition(1);
    // The fields are already overwritten by now, so row_ may be used only after a true result;
    // Pixel() needs the page.
    return row_.page != nullptr;
  }
  // The window pixel of a point of the table's page.
  QPoint Pixel(int32_t x, int32_t y) {
    // The conversion takes a rectangle, so the point goes in as a one-unit square and the top left
    // corner comes back: x 300, y 120 is passed as {300, 120, 301, 121}.
    const Rect pixels = control_.GetPixelPhysicalBounds(row_.page, {x, y, x + 1, y + 1});
    return {pixels.left, pixels.top};
  }
  // The middle of the first cell's width keeps the point away from the column borders. With left
  // 100, right 500 and bottom 80 it is the point (300, 81).
  QPoint OnRowBorder() { return Pixel((row_.cell_left + row_.cell_right) / 2, row_.bottom + 1); }
  // Just left of the first cell's right border, inside the band a press catches.
  QPoint OnColumnBorder() { return Pixel(row_.cell_right - 1, (row_.top + row_.bottom) / 2); }

  void Press(QPoint p) {
    // Waiting longer than the double-click interval keeps this press from pairing with the one of
    // an earlier gesture, which matters in the tests that press in a loop.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    // A move with no button held brings the pointer to the spot first, so the controller has seen
    // it there before the press arrives.
    QMouseEvent move(QEvent::MouseMove, p, control_.mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&control_, &move);
    QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, p);
  }
  void MoveTo(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A move has no button of its own, so the first button argument is NoButton; the held left
    // button goes in the second, and that marks the move as part of a drag.
    QMouseEvent move(QEvent::MouseMove, p, control_.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(&control_, &move);
  }
  void Release(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseRelease(&control_, Qt::LeftButton, modifiers, p);
    // Lets the work queued by the drop run before a test reads the state or the undo index.
    Pump();
  }
  // Moves past the drag size first, so that the press becomes a drag.
  void DragTo(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Press(from);
    const int32_t far = QGuiApplication::styleHints()->startDragDistance() + 5;
    // This step is vertical only. With a drag distance of 10 it is 15 pixels, up if the target is
    // higher and down otherwise, so a column border gets no sideways movement before the real
    // move.
    MoveTo(from + QPoint(0, to.y() < from.y() ? -far : far), modifiers);
    MoveTo(to, modifiers);
  }
  template <typename State>
  State* Current() {
    // Null when the controller is in another state, so the tests use it both to reach a state and
    // to check that it has ended. The pointer is borrowed; look the state up again after a release
    // or a key that may end it.
    return dynamic_cast<State*>(Mouse().State());
  }

  // Must stay declared before control_: members are initialised in declaration order, and the
  // reference is bound by dereferencing this pointer.
  std::unique_ptr<RichEditControl> owned_control_ = RichEditControl::Create();
  RichEditControl& control_ = *owned_control_;
  FirstRow row_;
};

TEST_F(ControlTableBorderTest, TheCursorOverABorderIsTheResizeCursor) {
  MoveTo(OnRowBorder(), Qt::NoModifier);
  EXPECT_EQ(Mouse().Owner().Cursor(), RichEditCursor::ResizeTableRow);
  MoveTo(OnColumnBorder(), Qt::NoModifier);
  EXPECT_EQ(Mouse().Owner().Cursor(), RichEditCursor::ResizeTableColumn);
}

TEST_F(ControlTableBorderTest, ARowBorderDraggedAboveTheRowStopsAtItsTopAndDropsInOneStep) {
  const int32_t before = UndoIndex();
  DragTo(OnRowBorder(), Pixel(row_.cell_left + 5, row_.top - 40));
  auto* state = Current<ResizeTableRowMouseHandlerState>();
  ASSERT_NE(state, nullptr);
  // Read while the button is still down, since the release ends the resize state that holds the
  // value.
  EXPECT_EQ(state->TableRowBottom(), row_.top);
  Release(Pixel(row_.cell_left + 5, row_.top - 40));
  EXPECT_EQ(Current<ResizeTableRowMouseHandlerState>(), nullptr);
  EXPECT_EQ(UndoIndex(), before + 1);
}

TEST_F(ControlTableBorderTest, ARowBorderSnapsOntoTheNextRowsBorderUnlessAltIsHeld) {
  // The press was one unit below the border, and the border keeps that distance to the pointer.
  struct Row {
    int32_t offset;  // pixels from the second row's bottom border
    Qt::KeyboardModifiers modifiers;
    bool snaps;
  };
  const Row kRows[] = {
      {1, Qt::NoModifier, true},   // exactly on it
      {-1, Qt::NoModifier, true},  // 2 above it
      {3, Qt::NoModifier, true},   // inside its band
      {3, Qt::AltModifier, false}, {-8, Qt::NoModifier, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.offset);
    const QPoint to = Pixel(row_.cell_left + 5, row_.next_bottom) + QPoint(0, row.offset);
    DragTo(OnRowBorder(), to, row.modifiers);
    auto* state = Current<ResizeTableRowMouseHandlerState>();
    ASSERT_NE(state, nullptr);
    if (row.snaps) {
      EXPECT_EQ(state->TableRowBottom(), row_.next_bottom);
    } else {
      EXPECT_NE(state->TableRowBottom(), row_.next_bottom);
    }
    // Escape ends the drag before the button goes up. The loop does not measure again, so each
    // pass relies on the borders being where SetUp() found them.
    QTest::keyClick(&control_, Qt::Key_Escape);
    Pump();
    EXPECT_EQ(Current<ResizeTableRowMouseHandlerState>(), nullptr);
    // The button is still down after Escape; it is let go here so that the next pass can press it
    // anew.
    QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, to);
    Pump();
  }
}

TEST_F(ControlTableBorderTest, AColumnBorderStaysBetweenItsLimits) {
  const int32_t middle = (row_.top + row_.bottom) / 2;
  // A short drag to the left, only to enter the resize state, whose limits can then be read.
  DragTo(OnColumnBorder(), Pixel(row_.cell_right - 20, middle));
  auto* state = Current<ResizeTableVirtualColumnMouseHandlerState>();
  ASSERT_NE(state, nullptr);
  EXPECT_GT(state->ReferenceLeft(), row_.cell_left);
  EXPECT_LT(state->ReferenceRight(), row_.cell_right + 2000);
  // Past either limit, still over the page.
  MoveTo(Pixel(state->ReferenceLeft() - 20, middle));
  EXPECT_EQ(state->TableColumnRight(), state->ReferenceLeft());
  MoveTo(Pixel(state->ReferenceRight() + 20, middle));
  EXPECT_EQ(state->TableColumnRight(), state->ReferenceRight());
  // Read while the drag is still on, so the one step expected below belongs to the drop and not to
  // the moves before it.
  const int32_t before = UndoIndex();
  Release(Pixel(state->ReferenceRight() + 20, middle));
  EXPECT_EQ(UndoIndex(), before + 1);
}

TEST_F(ControlTableBorderTest, AColumnBorderNearItsOwnPlaceSnapsBackAndDropsNothing) {
  struct Row {
    Qt::KeyboardModifiers modifiers;
    bool changes;
  };
  // Both passes drop at the same kind of place. Without Alt the border snaps to where it began and
  // no step is recorded; with Alt there is no snap, so it moves and adds one step.
  const Row kRows[] = {{Qt::NoModifier, false}, {Qt::AltModifier, true}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.changes);
    // One unit right of the border: within 2 pixels of it.
    const QPoint to = Pixel(row_.cell_right + 1, (row_.top + row_.bottom) / 2);
    const int32_t before = UndoIndex();
    DragTo(OnColumnBorder(), to, row.modifiers);
    auto* state = Current<ResizeTableVirtualColumnMouseHandlerState>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->TableColumnRight() != state->InitialTableColumnRight(), row.changes);
    Release(to, row.modifiers);
    EXPECT_EQ(UndoIndex(), before + (row.changes ? 1 : 0));
    // The pass with Alt moves the border, so the positions are read again after each drop.
    ASSERT_TRUE(MeasureFirstRow());
  }
}

TEST_F(ControlTableBorderTest, APressAndReleaseOnABorderChangesNothing) {
  for (const QPoint at : {OnRowBorder(), OnColumnBorder()}) {
    const int32_t before = UndoIndex();
    Press(at);
    // One pixel is meant to stay below the drag distance, so the press never becomes a drag and
    // the release must lead back to the default state.
    MoveTo(at + QPoint(1, 0));
    Release(at + QPoint(1, 0));
    EXPECT_EQ(UndoIndex(), before);
    EXPECT_NE(dynamic_cast<RichEditMouseDefaultState*>(Mouse().State()), nullptr);
  }
}

// ---- Selection bars

class ControlTableSelectionTest : public ControlTableBorderTest {
 protected:
  // The inherited SetUp() loads and measures this document instead of kTables.
  std::filesystem::path Document() const override { return kMarginTable; }
  const Table& FirstTable() {
    return *FindStoryTables(*Model().MainPieceTable())->Tables().First();
  }
  // Some selection item holds the cell's first position.
  bool IsSelected(const TableCell* cell) {
    // Only the cell's first position is tested, against a half-open range: an item from 10 to 20
    // holds 10 but not 20. An empty item therefore selects no cell, and normalized bounds make the
    // direction of the drag irrelevant.
    const int32_t position =
        Model().MainPieceTable()->Paragraphs()[cell->StartParagraphIndex()]->LogPosition();
    const Selection& selection = *Model().Selections().Full();
    for (int32_t i = 0; i < selection.Count(); ++i) {
      const SelectionItem& item = *selection.GetItem(i);
      if (item.NormalizedStart() <= position && position < item.NormalizedEnd()) return true;
    }
    return false;
  }
  // Which of the first two rows' first two cells are selected, row by row.
  std::vector<bool> Cells() {
    // Indexes two rows of two cells with no check of its own. The order is row 0 then row 1, so a
    // selected first column reads {true, false, true, false}.
    std::vector<bool> cells;
    for (int32_t r = 0; r < 2; ++r)
      for (int32_t c = 0; c < 2; ++c)
        cells.push_back(IsSelected(FirstTable().Rows().GetItem(r)->Cells().GetItem(c)));
    return cells;
  }
  int32_t Middle() const { return (row_.top + row_.bottom) / 2; }
  // Just inside the row's top border, over the first or the second cell.
  QPoint AboveColumn(int32_t column) {
    const int32_t x = column == 0 ? (row_.cell_left + row_.cell_right) / 2 : row_.cell_right + 20;
    return Pixel(x, row_.top + 1);
  }
  // Left of the table, clear of its left border's band.
  QPoint LeftOfRow() { return Pixel(row_.cell_left - 10, Middle()); }
  // In the second cell's left margin, clear of the border's band.
  QPoint InCellMargin() { return Pixel(row_.cell_right + 5, Middle()); }
};

TEST_F(ControlTableSelectionTest, TheSelectionBarsShowTheirCursors) {
  // The other tests here count on a table of at least two by two, through Cells() and the points
  // in the second cell and row.
  ASSERT_GE(FirstTable().Rows().Count(), 2);
  ASSERT_GE(FirstTable().FirstRow()->Cells().Count(), 2);
  struct Row {
    QPoint at;
    RichEditCursor cursor;
  };
  const Row kRows[] = {{AboveColumn(0), RichEditCursor::SelectTableColumn},
                       {LeftOfRow(), RichEditCursor::SelectRow},
                       {InCellMargin(), RichEditCursor::SelectTableCell}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(static_cast<int>(row.cursor));
    MoveTo(row.at, Qt::NoModifier);
    EXPECT_EQ(Mouse().Owner().Cursor(), row.cursor);
  }
}

TEST_F(ControlTableSelectionTest, APressOnABarSelectsItWholeAndADragGoesOnByItsUnit) {
  // Cells by rows: {row 0 cell 0, row 0 cell 1, row 1 cell 0, row 1 cell 1}.
  struct Row {
    const char* name;
    QPoint from;
    QPoint to;
    std::vector<bool> pressed;
    std::vector<bool> dragged;
  };
  // Pixel x comes from the bar left of the rows and pixel y from the middle of the second row; the
  // x of 0 passed to Pixel() is discarded.
  const QPoint second_row(LeftOfRow().x(), Pixel(0, (row_.bottom + row_.next_bottom) / 2).y());
  const QPoint next_cell(Pixel(row_.cell_right + 20, (row_.bottom + row_.next_bottom) / 2));
  // The cell case starts in row 0, cell 1 and ends in row 1, cell 1. It stays within the second
  // column, hence {false, true, false, true}, while the row case takes both cells of both rows.
  const Row kRows[] = {
      {"column",
       AboveColumn(0),
       AboveColumn(1),
       {true, false, true, false},
       {true, true, true, true}},
      {"row", LeftOfRow(), second_row, {true, true, false, false}, {true, true, true, true}},
      {"cell", InCellMargin(), next_cell, {false, true, false, false}, {false, true, false, true}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Press(row.from);
    Pump();
    EXPECT_EQ(Cells(), row.pressed);
    const int32_t far = QGuiApplication::styleHints()->startDragDistance() + 5;
    MoveTo(row.from + QPoint(0, far));
    MoveTo(row.to);
    EXPECT_EQ(Cells(), row.dragged);
    Release(row.to);
    EXPECT_NE(Current<RichEditMouseDefaultState>(), nullptr);
    // Checked again because the release must keep what the drag selected.
    EXPECT_EQ(Cells(), row.dragged);
  }
}

TEST_F(ControlTableSelectionTest, AColumnDragOffTheTablesReturnsToCharacters) {
  Press(AboveColumn(0));
  const int32_t far = QGuiApplication::styleHints()->startDragDistance() + 5;
  MoveTo(AboveColumn(0) + QPoint(0, far));
  // The state object changes during the drag, so it is looked up again after each move instead of
  // being kept.
  EXPECT_NE(Current<ContinueSelectionByTableColumnsMouseHandlerState>(), nullptr);
  EXPECT_EQ(Mouse().Owner().Cursor(), RichEditCursor::SelectTableColumn);
  // Far below the table, in the text after it.
  MoveTo(Pixel(row_.cell_left + 5, row_.next_bottom + 400));
  EXPECT_NE(Current<ContinueSelectionByCharactersMouseHandlerState>(), nullptr);
  Release(Pixel(row_.cell_left + 5, row_.next_bottom + 400));
}

TEST_F(ControlTableSelectionTest, ADoubleClickInACellsMarginSelectsItsRow) {
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  const QPoint at = InCellMargin();
  // Sent directly, since Press() would wait out the double-click interval before the second press
  // and leave two single clicks.
  QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mousePress(&control_, Qt::LeftButton, Qt::NoModifier, at);
  Pump();
  EXPECT_EQ(Cells(), (std::vector<bool>{true, true, false, false}));
  QTest::mouseRelease(&control_, Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(ControlTableSelectionTest, CtrlOnABarAddsTheCellsAsANewSelectionItem) {
  // The paragraph mark after the table is selected first.
  const auto& paragraphs = Model().MainPieceTable()->Paragraphs();
  // One past the last cell's end paragraph is the paragraph that follows the table. If its mark is
  // at position 45, the selection set below runs from 45 to 46.
  const int32_t after =
      paragraphs[FirstTable().LastRow()->LastCell()->EndParagraphIndex() + 1]->EndLogPosition();
  Selection& selection = *Model().Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(after);
  selection.SetEnd(after + 1);
  selection.EndUpdate();
  Pump();
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  // Press() sends no modifiers, so the Ctrl click is sent directly, after the same wait.
  QTest::mousePress(&control_, Qt::LeftButton, Qt::ControlModifier, InCellMargin());
  QTest::mouseRelease(&control_, Qt::LeftButton, Qt::ControlModifier, InCellMargin());
  Pump();
  ASSERT_EQ(selection.Count(), 2);
  EXPECT_EQ(selection.GetItem(0)->NormalizedStart(), after);
  EXPECT_EQ(selection.GetItem(0)->NormalizedEnd(), after + 1);
  EXPECT_EQ(Cells(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(ControlTableSelectionTest, AnObjectInFrontOfAColumnsBarTakesThePress) {
  PieceTable& story = *Model().MainPieceTable();
  const int32_t cell_start =
      story.Paragraphs()[FirstTable().FirstRow()->FirstCell()->StartParagraphIndex()]
          ->LogPosition();
  FloatingObjectAnchorRun* anchor = nullptr;
  {
    // The inner block ends the update scope before the events are pumped, so the anchor and its
    // properties are all set when the layout is awaited.
    DocumentModelUpdateScope update(Model());
    anchor = InsertFloatingObjectAnchor(story, cell_start);
    FloatingObjectProperties& properties = anchor->FloatingObjectProperties();
    properties.SetActualSize({1500, 800});
    properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Column);
    properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Paragraph);
    // Raised 300 above its paragraph and 800 high, the object reaches from -300 to 500 and so lies
    // over the row's top border, where the column's bar is.
    properties.SetOffset({0, -300});
    properties.SetTextWrapType(DrawingObjectTextWrapType::None);
  }
  Pump();
  ASSERT_TRUE(PumpUntil(
      [this] { return control_.ViewHost().ActiveView()->Formatter()->PrimaryLayoutComplete(); }));
  // The insertion starts a new layout, so the row is measured only once that is complete; the
  // earlier page and coordinates no longer count.
  ASSERT_TRUE(MeasureFirstRow());
  const QPoint at = Pixel(row_.cell_left + 20, row_.top + 1);
  Press(at);
  Release(at);
  const Selection& selection = *Model().Selections().Full();
  // The anchor takes up one position in the text, so selecting the object means a selection of
  // length 1 that starts at its run.
  EXPECT_EQ(selection.NormalizedStart(), story.GetRunLogPosition(anchor));
  EXPECT_EQ(selection.Length(), 1);
}

}  // namespace
}  // namespace qw
