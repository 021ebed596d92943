// Drags that extend the selection by lines, table rows, table columns and cells, and the click in
// the left margin that selects a row: each command is given the point under the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "commands/navigation/place_caret_commands.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"
#include "view/core/caret_position.h"
#include "view_fixture.h"

namespace qw {
namespace {

using testing::ViewFixture;

// Fixture for drags simulated without mouse events: a test builds a document, turns a log position
// into a window point through the layout, and gives that point to a command. The document is
// created by Make and not by the constructor, so Make must come first in each test.
class DragTest : public ::testing::Test {
 protected:
  // The view type is set after the build callback has edited the story, so that the layout used
  // for hit points contains the tables. A test that edits the story later has to set it again.
  void Make(std::u16string_view text, const std::function<void(PieceTable&)>& build = {}) {
    fixture_ = std::make_unique<ViewFixture>(text);
    if (build) build(fixture_->Story());
    fixture_->SetViewType(RichEditViewType::PrintLayout);
  }
  Selection& GetSelection() { return *fixture_->Model().Selections().Full(); }
  // Looks the cell up by paragraph. Where tables are nested this gives the inner cell, as the
  // nested-table test asserts.
  TableCell* CellOf(int32_t paragraph_index) {
    return FindStoryTables(Story())->TableCellsManager().GetCell(paragraph_index);
  }
  PieceTable& Story() { return fixture_->Story(); }
  int32_t ParagraphStart(int32_t index) { return Story().Paragraphs()[index]->LogPosition(); }
  int32_t ParagraphEnd(int32_t index) { return Story().Paragraphs()[index]->EndLogPosition(); }
  // A layout position at the log position, down to its character.
  std::unique_ptr<ExplicitCaretPosition> At(int32_t log_position) {
    // EXPECT is used because ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    auto caret = fixture_->View().CaretPosition().CreateExplicitCaretPosition(log_position);
    EXPECT_TRUE(caret->Update(DocumentLayoutDetailsLevel::Character));
    return caret;
  }
  // The window point inside the character at the log position.
  Point PointAt(int32_t log_position) {
    std::unique_ptr<ExplicitCaretPosition> caret = At(log_position);
    // One unit in from the top left corner keeps the point inside this character instead of on the
    // edge it shares with its neighbour.
    const Rect bounds = caret->LayoutPosition().Character()->Bounds();
    return fixture_->View().CreatePhysicalPoint(*caret->GetPageViewInfo(),
                                                {bounds.left + 1, bounds.top + 1});
  }
  void Select(int32_t start, int32_t end) {
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
  }
  // The point is worked out from the layout at the time of the call, so edits must be laid out
  // before dragging. One call stands for the whole drag, without intermediate moves.
  void DragTo(PlaceCaretToPhysicalPointCommand& command, int32_t log_position) {
    command.SetPhysicalPoint(PointAt(log_position));
    command.Execute();
  }

  std::unique_ptr<ViewFixture> fixture_;
};

TEST_F(DragTest, ByLinesTheSelectionTakesWholeRowsInEitherDirection) {
  Make(u"aaa\rbbb\rccc\rddd");
  // The gesture began on the second row.
  const std::unique_ptr<ExplicitCaretPosition> start = At(ParagraphStart(1));
  // The box where the gesture began is a pointer into the layout and serves both drags below. It
  // fixes the end of the selection that does not follow the pointer.
  const Box* initial = start->LayoutPosition().GetRow()->Boxes().First();
  Select(ParagraphStart(1), ParagraphStart(1));
  ExtendSelectionByLinesCommand down(fixture_->Control());
  down.SetInitialBox(initial);
  // The pointer is only one character into the fourth row, yet the selection has to run to one
  // past that row's paragraph mark: position 16, with four positions to each row.
  DragTo(down, ParagraphStart(3) + 1);
  EXPECT_EQ(GetSelection().Start(), ParagraphStart(1));
  EXPECT_EQ(GetSelection().End(), ParagraphEnd(3) + 1) << "past the last row's end";

  ExtendSelectionByLinesCommand up(fixture_->Control());
  up.SetInitialBox(initial);
  DragTo(up, 1);
  // Upwards, End is the moving edge and lies before Start. Start shifts from the row's beginning
  // to just after the initial box, so that the box stays selected.
  EXPECT_EQ(GetSelection().End(), 0) << "the first row's start";
  EXPECT_EQ(GetSelection().Start(), initial->GetLastPosition(Story()).LogPosition() + 1)
      << "after the initial box";
}

TEST_F(DragTest, ALeftMarginClickSelectsTheRow) {
  Make(u"first row\rsecond row\rthird");
  Select(0, 0);
  SelectLineCommand command(fixture_->Control());
  // The three characters into the row make no difference. "first row" and its mark fill positions
  // 0 to 9, so the selection runs from 10 to 21, paragraph mark included.
  DragTo(command, ParagraphStart(1) + 3);
  EXPECT_EQ(GetSelection().Start(), ParagraphStart(1));
  EXPECT_EQ(GetSelection().End(), ParagraphEnd(1) + 1);
}

// A 3 x 3 table of "r<row>c<cell>" cells after a paragraph "top".
std::u16string Grid() {
  std::u16string text = u"top";
  // Each cell begins with a paragraph break, so cell (r, c) is paragraph 1 + 3 * r + c: r1c1 is 5
  // and r2c0 is 7. "top" is paragraph 0 and "after" is 10.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      text += u"\rr" + std::u16string(1, u'0' + r) + u"c" + std::u16string(1, u'0' + c);
  return text + u"\rafter";
}

TEST_F(DragTest, TableColumnsAreSelectedWholeInBothDirections) {
  Make(Grid(), [](PieceTable& story) { ConvertParagraphsToTable(story, 1, 3, 3); });
  // The first case drags from column 0 to paragraph 5, which is row 1, column 1, and expects
  // columns 0 to 1. The second drags left from column 2 to paragraph 7, in column 0, and expects
  // all three. The pointer's row does not matter.
  for (const auto& [start_column, to_paragraph, first, last] :
       {std::tuple{0, 2 + 3, 0, 1}, std::tuple{2, 1 + 6, 0, 2}}) {
    Select(ParagraphStart(1), ParagraphStart(1));
    ExtendSelectionByTableColumnsCommand command(fixture_->Control(), start_column, 0);
    DragTo(command, ParagraphStart(to_paragraph));
    // One item per table row, each over the columns first..last of that row.
    ASSERT_EQ(GetSelection().Count(), 3) << start_column;
    for (int32_t row = 0; row < 3; ++row) {
      // An item may run backwards when the drag goes left, so the checks below compare its smaller
      // and larger ends instead of Start and End.
      const SelectionItem& item = *GetSelection().GetItem(row);
      EXPECT_EQ(std::min(item.Start(), item.End()), ParagraphStart(1 + row * 3 + first))
          << start_column << " row " << row;
      EXPECT_EQ(std::max(item.Start(), item.End()), ParagraphEnd(1 + row * 3 + last) + 1)
          << start_column << " row " << row;
    }
  }
}

TEST_F(DragTest, ADragFromANestedCellIntoTheOuterTableSelectsOuterCells) {
  // "top", a 1 x 2 table whose first cell holds a 2 x 1 nested table.
  Make(u"top\rx", [](PieceTable& story) {
    // The outer table must come first, since the second one is inserted at the same paragraph and
    // so lands in the outer table's first cell. The position is looked up again for each
    // insertion.
    InsertTable(story, story.Paragraphs()[1]->LogPosition(), 1, 2);
    InsertTable(story, story.Paragraphs()[1]->LogPosition(), 2, 1);
    story.InsertText(story.Paragraphs()[1]->LogPosition(), u"in");
  });
  PieceTable& story = Story();
  TableCell* nested = CellOf(1);
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(nested->Table()->NestedLevel(), 1);
  // The outer table's second cell.
  TableCell* outer_start = nested->Table()->ParentCell();
  ASSERT_NE(outer_start, nullptr);
  TableCell* outer_second = outer_start->Row()->GetCell(1);
  const int32_t target = ParagraphStart(outer_second->StartParagraphIndex());
  // Gives the second outer cell characters to aim at. They go in at `target` itself, so that
  // position is now the first "z".
  story.InsertText(target, u"zz");
  // Lays the document out again after the insertion; the hit point for the drag is taken from this
  // layout.
  fixture_->SetViewType(RichEditViewType::PrintLayout);
  Select(ParagraphStart(1), ParagraphStart(1));
  ExtendSelectionByCellsCommand command(fixture_->Control(), nested);
  DragTo(command, target);
  ASSERT_NE(GetSelection().SelectedCells(), nullptr);
  EXPECT_EQ(GetSelection().SelectedCells()->FirstSelectedCell()->Table(), outer_start->Table())
      << "the cells of the outer table";
  // The start cell is nested, so the selection is lifted to the outer cell around it and spans
  // that cell and the second one.
  EXPECT_FALSE(GetSelection().SelectedCells()->SelectedOnlyOneCell());
}

TEST_F(DragTest, StartTableRowsSelectWholeRowsOnlyInTheirTable) {
  Make(Grid(), [](PieceTable& story) { ConvertParagraphsToTable(story, 1, 3, 3); });
  Select(ParagraphStart(1), ParagraphStart(1));
  const Table* table = CellOf(1)->Table();
  ExtendSelectionByStartTableRowsCommand command(fixture_->Control(), 0);
  // The row, table and log position describe where the gesture began. The command compares the
  // table under the pointer with this one.
  command.SetStartRowIndex(0);
  command.SetStartTable(table);
  command.SetStartLogPosition(ParagraphStart(1));
  // Paragraph 7 is the first cell of row 2, but whole rows are taken, so the selection must reach
  // the row's last cell, paragraph 9.
  DragTo(command, ParagraphStart(7));  // row 2
  EXPECT_EQ(std::min(GetSelection().Start(), GetSelection().End()), ParagraphStart(1));
  EXPECT_EQ(std::max(GetSelection().Start(), GetSelection().End()), ParagraphEnd(9) + 1)
      << "down to row 2's end";

  // Over "after", outside the table: nothing changes.
  const int32_t before_end = GetSelection().End();
  ExtendSelectionByStartTableRowsCommand outside(fixture_->Control(), 0);
  outside.SetStartRowIndex(0);
  outside.SetStartTable(table);
  // Paragraph 10 follows the table, so the pointer is over no cell of the starting table and the
  // selection from the first drag has to remain.
  DragTo(outside, ParagraphStart(10) + 1);
  EXPECT_EQ(GetSelection().End(), before_end);
}

}  // namespace
}  // namespace qw
