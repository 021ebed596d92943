/*
 * Builds a document with tables and applies one random edit to it per call. Every choice is drawn
 * from the caller's Chooser, so adding, dropping or moving a draw changes what the following draws
 * decide and which edits an old seed gives. An edit picks its target, describes it in `what` and
 * only then acts, so the description is there even when the edit raises. Exceptions are not caught
 * here but go on to the caller, which decides whether the refusal was a proper one. Both builders
 * clear the history at their end, so that undo cannot reach back into the building.
 */
#include "random_table_operations.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/copy/document_model_copy_command.h"
#include "model/copy/insert_converted_content.h"
#include "model/core/history.h"
#include "model/core/history_rollback.h"
#include "model/document/document_model.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/editing/copy_fields_operation.h"
#include "model/table_editing/table_cell_commands.h"
#include "model/table_editing/table_command_operations.h"
#include "model/table_editing/table_delete_commands.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_merge_commands.h"
#include "model/tables/table_styles.h"

namespace qw::random_tables {

namespace {

std::string N(int64_t value) { return std::to_string(value); }

// Lives for a single edit and holds references only: the model, the chooser and the string must
// outlive it.
class Editor {
 public:
  Editor(DocumentModel& model, const Chooser& choose, std::string& what)
      : model_(model), choose_(choose), what_(what) {}

  void Run();
  void RunMerge();

 private:
  PieceTable& Story() const { return *model_.MainPieceTable(); }
  // Gives 0 to count - 1. For a count of 1 or less it answers 0 without drawing, so the chooser is
  // not asked for a bound of 0.
  int32_t Pick(int32_t count) {
    return count <= 1 ? 0 : static_cast<int32_t>(choose_(static_cast<uint32_t>(count)));
  }
  // Mostly small numbers, now and then a large or a bad one.
  int32_t AnyCount(int32_t usual) {
    // Of 16 draws one gives 0, one gives -1 to -3, one gives 60 to 67, and the other 13 give 1 to
    // `usual`. The odd values go to the edits unchanged, so their refusals are tried as well.
    switch (Pick(16)) {
      case 0:
        return 0;
      case 1:
        return -1 - Pick(3);
      case 2:
        return 60 + Pick(8);
      default:
        return 1 + Pick(usual);
    }
  }
  // Nested tables are in the collection too and are picked like any other. Null means there is no
  // table left, which callers answer by doing nothing.
  Table* AnyTable() {
    StoryTables* tables = FindStoryTables(Story());
    if (!tables || tables->Tables().Count() == 0) return nullptr;
    return tables->Tables().GetTable(Pick(tables->Tables().Count()));
  }
  // Counts on the table having a row, which CheckTables demands after each step.
  TableRow* AnyRow(Table& table) { return table.Rows().GetItem(Pick(table.Rows().Count())); }
  TableCell* AnyCell(Table& table) {
    TableRow& row = *AnyRow(table);
    return row.GetCell(Pick(row.CellCount()));
  }
  // The cell of a random table, named in `what` with its place.
  TableCell* AnyCell(const char* name) {
    // Replaces the whole text of `what_`, so callers append their numbers afterwards. With no
    // table it leaves the text as it was.
    Table* table = AnyTable();
    if (!table) return nullptr;
    TableCell* cell = AnyCell(*table);
    what_ = std::string(name) + " at table " + N(table->Index()) + " row " + N(cell->RowIndex()) +
            " cell " + N(cell->IndexInRow());
    return cell;
  }
  // A rectangle of cells by index in consecutive rows of one table.
  void AnySelection(Table& table, SelectedCellsCollection& cells) {
    // One to three rows, never past the table's end: starting at the last row, min(3, 1) leaves
    // just that one.
    const int32_t first_row = Pick(table.Rows().Count());
    const int32_t rows = 1 + Pick(std::min(3, table.Rows().Count() - first_row));
    const int32_t first = Pick(4);
    const int32_t last = first + Pick(3);
    for (int32_t r = first_row; r < first_row + rows; ++r) {
      TableRow* row = table.Rows().GetItem(r);
      const int32_t end = row->CellCount() - 1;
      // The same indexes are cut to each row's own length. Cells 3 to 4 in a row of two cells both
      // become 1, so the row still gives its last cell. Rows of different lengths thus give a
      // ragged selection.
      cells.AddSelectedCells(row, std::min(first, end), std::min(last, end));
    }
    // The text shows the indexes as drawn, before they are cut to each row.
    what_ += " rows " + N(first_row) + "+" + N(rows) + " cells " + N(first) + "-" + N(last);
  }
  // A position near a table's edge or a section break, or anywhere.
  int32_t AnyEdgePosition() {
    PieceTable& story = Story();
    const int32_t end = story.DocumentEndLogPosition();
    // Two times in three a table's edge is used, if there is a table.
    Table* table = Pick(3) ? AnyTable() : nullptr;
    int32_t position = Pick(end + 1);
    if (table) {
      const int32_t paragraph = Pick(2) ? table->StartParagraphIndex() : table->EndParagraphIndex();
      const Paragraph& p = *story.Paragraphs().GetItem(paragraph);
      // Up to two positions to either side of the first or last paragraph's start, or of the place
      // right after its end. This reaches just inside and just outside the table.
      position = (Pick(2) ? p.LogPosition() : p.EndLogPosition() + 1) + Pick(5) - 2;
    } else if (Pick(2) && model_.Sections().Count() > 1) {
      // The last section is left out of the draw, as its end is the story's end and not a break.
      // With two sections the first one is the only choice.
      const Section& section = *model_.Sections().GetItem(Pick(model_.Sections().Count() - 1));
      position =
          story.Paragraphs().GetItem(section.LastParagraphIndex())->EndLogPosition() + Pick(5) - 2;
    }
    // The offset can leave the story: a table at position 0 could give -2.
    return std::clamp(position, 0, end);
  }
  // One undo step for edits that are not commands, taken back whole when they raise.
  template <typename Edit>
  void AsOneStep(Edit&& edit) {
    // The edit is forwarded to RunInUndoStep, which also takes care of a raise; calls here need no
    // handling of their own.
    RunInUndoStep(model_, std::forward<Edit>(edit));
  }

  // The steps share one signature, so that Run can keep them as member pointers in a table. A step
  // that finds no table returns without touching the model.
  void InsertRow();
  void DeleteRow();
  void InsertColumn();
  void DeleteColumns();
  void InsertCell();
  void DeleteCells();
  void Merge();
  void Split();
  void DeleteTable();
  void SplitTableAtRow();
  void InsertNestedTable();
  void ConvertParagraphs();
  void DeleteRange();
  void InsertSection();
  void CopyAndPaste();
  void ChangeStyle();

  DocumentModel& model_;
  const Chooser& choose_;
  std::string& what_;
};

void Editor::Run() {
  using Step = void (Editor::*)();
  // The first number is the weight. The array's size is fixed, so a new step also needs a higher
  // count, and any change of weights changes which step an old seed picks.
  static constexpr std::array<std::pair<int, Step>, 16> kSteps = {{
      {3, &Editor::InsertRow},
      {2, &Editor::DeleteRow},
      {2, &Editor::InsertColumn},
      {2, &Editor::DeleteColumns},
      {3, &Editor::InsertCell},
      {3, &Editor::DeleteCells},
      {3, &Editor::Merge},
      {3, &Editor::Split},
      {1, &Editor::DeleteTable},
      {1, &Editor::SplitTableAtRow},
      {1, &Editor::InsertNestedTable},
      {2, &Editor::ConvertParagraphs},
      {3, &Editor::DeleteRange},
      {1, &Editor::InsertSection},
      {3, &Editor::CopyAndPaste},
      {2, &Editor::ChangeStyle},
  }};
  int total = 0;
  for (const auto& step : kSteps) total += step.first;
  // The weights add up to 35, so the draw is 0 to 34. A draw of 6 passes InsertRow (3 left) and
  // DeleteRow (1 left) and stops at InsertColumn, as 1 is below 2.
  int chosen = Pick(total);
  for (const auto& [weight, step] : kSteps) {
    if (chosen < weight) {
      // Stays as the description when the step finds nothing to work on.
      what_ = "nothing";
      (this->*step)();
      return;
    }
    chosen -= weight;
  }
}

// Six draws in ten merge. The other four add nested tables, cells and rows or delete text, so that
// the merges keep meeting new structure.
void Editor::RunMerge() {
  what_ = "nothing";
  switch (Pick(10)) {
    case 0:
      InsertNestedTable();
      return;
    case 1:
      Split();
      return;
    case 2:
      InsertRow();
      return;
    case 3:
      DeleteRange();
      return;
    default:
      Merge();
  }
}

void Editor::InsertRow() {
  // Drawn before the cell, because the direction is part of the description that AnyCell writes.
  const bool above = Pick(2) == 0;
  TableCell* cell = AnyCell(above ? "row above" : "row below");
  if (!cell) return;
  if (above)
    PieceTableInsertTableRowAboveCommand(Story(), *cell->Row(), false).Execute();
  else
    PieceTableInsertTableRowBelowCommand(Story(), *cell->Row(), false).Execute();
}

void Editor::DeleteRow() {
  TableCell* cell = AnyCell("row delete");
  if (cell) DeleteTableRowWithContent(Story(), *cell->Row());
}

void Editor::InsertColumn() {
  const bool left = Pick(2) == 0;
  TableCell* cell = AnyCell(left ? "column left" : "column right");
  if (!cell) return;
  if (left)
    PieceTableInsertColumnToTheLeft(Story(), *cell, false).Execute();
  else
    PieceTableInsertColumnToTheRight(Story(), *cell, false).Execute();
}

void Editor::DeleteColumns() {
  Table* table = AnyTable();
  if (!table) return;
  what_ = "columns delete at table " + N(table->Index());
  SelectedCellsCollection cells;
  AnySelection(*table, cells);
  // The selection can cover several rows and a different number of cells in each.
  PieceTableDeleteTableColumnsCommand(Story(), cells, nullptr).Execute();
}

void Editor::InsertCell() {
  // Left, right or down with equal chance.
  const int32_t how = Pick(3);
  TableCell* cell = AnyCell(how == 0 ? "cell left" : how == 1 ? "cell right" : "cell down");
  if (!cell) return;
  if (how == 0)
    PieceTableInsertTableCellToTheLeft(Story(), *cell, false, nullptr).Execute();
  else if (how == 1)
    PieceTableInsertTableCellToTheRight(Story(), *cell, false, nullptr).Execute();
  else
    PieceTableInsertTableCellWithShiftToTheDownCommand(Story(), *cell, false, nullptr).Execute();
}

void Editor::DeleteCells() {
  if (Pick(2)) {
    TableCell* cell = AnyCell("cell delete shifting left");
    // The last argument is drawn as well, so both of its values get tried.
    if (cell) DeleteTableCellWithContent(Story(), *cell, nullptr, Pick(2) == 0);
    return;
  }
  Table* table = AnyTable();
  if (!table) return;
  what_ = "cells delete shifting up at table " + N(table->Index());
  SelectedCellsCollection cells;
  AnySelection(*table, cells);
  DeleteTableCellsWithShiftToTheUp(Story(), cells);
}

// Three kinds with equal chance: across by a count, down by a count, or a selected rectangle. Each
// first gathers the cells that may move, so that nested tables among them can be named before the
// merge changes the structure.
void Editor::Merge() {
  const int32_t how = Pick(3);
  // Whether a cell the merge may move holds a table: named in `what`.
  std::vector<const TableCell*> moved;
  // The merge test searches `what` for exactly this phrase to count its merges over nested tables,
  // so the wording must stay the same in both places.
  const auto name_nested = [&] {
    if (std::any_of(moved.begin(), moved.end(),
                    [&](const TableCell* cell) { return HasNestedTables(Story(), *cell); }))
      what_ += " over nested tables";
  };
  if (how == 2) {
    Table* table = AnyTable();
    if (!table) return;
    what_ = "merge cells at table " + N(table->Index());
    SelectedCellsCollection cells;
    AnySelection(*table, cells);
    for (int32_t i = 0; i < cells.RowsCount(); ++i) {
      const SelectedCellsIntervalInRow& interval = cells.GetItem(i);
      // Uses the normalised ends, so the loop runs upwards, and tests each index against the row
      // before fetching the cell.
      for (int32_t c = interval.NormalizedStartCellIndex(); c <= interval.NormalizedEndCellIndex();
           ++c)
        if (c >= 0 && c < interval.Row()->CellCount()) moved.push_back(interval.Row()->GetCell(c));
    }
    name_nested();
    MergeCells(Story(), cells);
    return;
  }
  TableCell* cell = AnyCell(how == 0 ? "merge across" : "merge down");
  if (!cell) return;
  // The count includes the cell itself: 3 stands for the cell and two more.
  const int32_t count = AnyCount(3);
  what_ += " by " + N(count);
  const Table& table = *cell->Table();
  // Starts at 1 to leave out the cell that stays. A count of 0 or less gathers nothing here but
  // still goes to the command. The limit of 70 lies above the 67 that AnyCount can reach.
  for (int32_t k = 1; k < std::min(count, 70); ++k) {
    if (how == 0) {
      const TableRow& row = *cell->Row();
      // A count that goes past the row's end is not cut for the command, only for this list.
      if (cell->IndexInRow() + k < row.CellCount())
        moved.push_back(row.GetCell(cell->IndexInRow() + k));
    } else if (cell->RowIndex() + k < table.Rows().Count()) {
      const TableRow& row = *table.Rows().GetItem(cell->RowIndex() + k);
      // Takes all cells of each row below, not just the one under the merged cell, since cell
      // indexes do not line up between rows with different spans. The phrase can therefore appear
      // when the nested table is in a neighbouring cell.
      for (int32_t c = 0; c < row.CellCount(); ++c) moved.push_back(row.GetCell(c));
    }
  }
  // Must run before the command: the gathered pointers are not to be used once cells have been
  // merged.
  name_nested();
  if (how == 0)
    PieceTableMergeTableCellsHorizontallyCommand(Story(), *cell, count).Execute();
  else
    PieceTableMergeTableCellsVerticallyCommand(Story(), *cell, count).Execute();
}

void Editor::Split() {
  const bool across = Pick(2) == 0;
  TableCell* cell = AnyCell(across ? "split across" : "split down");
  if (!cell) return;
  // Can be 0, negative or above 60, like the counts for a merge.
  const int32_t parts = AnyCount(3);
  what_ += " into " + N(parts);
  if (across) {
    SplitTableCellsHorizontally(Story(), *cell, parts, false, nullptr);
  } else {
    // One or two columns, drawn for this direction alone, so the two directions use up different
    // numbers of draws.
    const int32_t columns = 1 + Pick(2);
    what_ += "x" + N(columns);
    SplitTableCellsVertically(Story(), *cell, parts, columns, false);
  }
}

void Editor::DeleteTable() {
  Table* table = AnyTable();
  if (!table) return;
  if (Pick(2)) {
    // The index is written down first, as the table is not to be asked once it has been deleted.
    what_ = "table delete with content " + N(table->Index());
    DeleteTableWithContent(Story(), *table);
  } else {
    what_ = "table delete " + N(table->Index());
    DeleteTableCore(Story(), *table);
  }
}

void Editor::SplitTableAtRow() {
  TableCell* cell = AnyCell("split table");
  // The row may be the table's first, which leaves nothing above the split.
  if (cell) SplitTable(Story(), cell->Table()->Index(), cell->RowIndex(), false);
}

// A small table at the start, inside or at the end of a cell's paragraph.
void Editor::InsertNestedTable() {
  TableCell* cell = AnyCell("nested table");
  if (!cell) return;
  const Paragraph& paragraph = *Story().Paragraphs().GetItem(
      cell->StartParagraphIndex() +
      Pick(cell->EndParagraphIndex() - cell->StartParagraphIndex() + 1));
  // Length includes the paragraph's mark, so the offset goes from 0 to the place right before the
  // mark. In an empty paragraph it is 0.
  const int32_t position = paragraph.LogPosition() + Pick(paragraph.Length());
  // At most two rows of three cells.
  const int32_t rows = 1 + Pick(2), cells = 1 + Pick(3);
  what_ += " " + N(rows) + "x" + N(cells) + " at " + N(position);
  InsertTable(Story(), position, rows, cells);
}

void Editor::ConvertParagraphs() {
  const int32_t paragraphs = Story().Paragraphs().Count();
  // Goes up to the paragraph count itself, one past the last index. One time in eight 2 is taken
  // off, so a draw of 1 gives -1. Both ends thus try a start outside the story.
  const int32_t first = Pick(paragraphs + 1) - (Pick(8) == 0 ? 2 : 0);
  const int32_t rows = AnyCount(2);
  const int32_t cells = AnyCount(3);
  what_ = "convert " + N(first) + " into " + N(rows) + "x" + N(cells);
  ConvertParagraphsToTable(Story(), first, rows, cells);
}

void Editor::DeleteRange() {
  const int32_t start = AnyEdgePosition();
  const int32_t end = Story().DocumentEndLogPosition();
  // One time in eight the range runs to the very end, with the story's last mark. Otherwise it is
  // 0 to 11 long and passes the end by one position at most: with start at the end, the length is
  // 0 or 1.
  const int32_t length = Pick(8) == 0 ? end - start + 1 : Pick(std::min(12, end - start + 2));
  what_ = "delete " + N(start) + "+" + N(length);
  // The flag tells whether the last mark is in the range. With the end at 50, a start of 45 and a
  // length of 6 give 51, which is past 50, so it is set; a length of 5 leaves it off.
  Story().DeleteContent(start, length, {.document_last_paragraph_selected = start + length > end});
}

void Editor::InsertSection() {
  const int32_t position = AnyEdgePosition();
  what_ = "section break at " + N(position);
  Story().InsertSectionParagraph(position);
}

// Copies a range into a new model and pastes that model back. The source is therefore not read
// while the paste changes the story, and the target may lie inside the range that was copied.
void Editor::CopyAndPaste() {
  const int32_t start = AnyEdgePosition();
  const int32_t end = Story().DocumentEndLogPosition();
  // Drawn in any case, but used only when no table is taken below.
  int32_t length = 1 + Pick(std::min(20, end - start + 1));
  if (Table* table = Pick(2) ? AnyTable() : nullptr) {
    // Often a whole table, or a run of its rows.
    const Paragraph& first = *Story().Paragraphs().GetItem(table->StartParagraphIndex());
    const Paragraph& last = *Story().Paragraphs().GetItem(table->EndParagraphIndex());
    // From the table's first position to its last, plus none, one or two positions of what follows
    // it. A table over positions 10 to 30 gives 21 to 23.
    length = last.EndLogPosition() + 1 - first.LogPosition() + Pick(3);
    const int32_t from = first.LogPosition();
    // Next to the story's end the extra positions are cut, so the range stops after the last mark.
    length = std::min(length, end + 1 - from);
    what_ = "copy table " + N(table->Index()) + " " + N(from) + "+" + N(length);
    auto copy = DocumentModel::Create();
    const DocumentModelCopyOptions options(from, length);
    DocumentModelCopyCommand command(Story(), *copy, options);
    command.SetSuppressFieldsUpdate(true);
    command.Execute();
    // Anywhere in the story, the copied table included, so a table can end up nested in itself.
    const int32_t position = Pick(Story().DocumentEndLogPosition() + 1);
    what_ += " and paste at " + N(position);
    PieceTableInsertContentConvertedToDocumentModelCommand paste(
        Story(), *copy, position, RichEditInsertOptions::KeepSourceFormatting, false);
    paste.SetSuppressFieldsUpdate(true);
    paste.Execute();
    return;
  }
  // Such a range can begin or end in the middle of a table or run over a section break.
  what_ = "copy " + N(start) + "+" + N(length);
  auto copy = DocumentModel::Create();
  const DocumentModelCopyOptions options(start, length);
  DocumentModelCopyCommand command(Story(), *copy, options);
  command.SetSuppressFieldsUpdate(true);
  command.Execute();
  // Drawn near an edge again, unlike the paste of a whole table, which goes anywhere.
  const int32_t position = AnyEdgePosition();
  what_ += " and paste at " + N(position);
  PieceTableInsertContentConvertedToDocumentModelCommand paste(
      Story(), *copy, position, RichEditInsertOptions::KeepSourceFormatting, false);
  paste.SetSuppressFieldsUpdate(true);
  paste.Execute();
}

void Editor::ChangeStyle() {
  Table* table = AnyTable();
  if (!table) return;
  if (Pick(2)) {
    // Any style of the document, the table's present one included, so the step may change nothing.
    const int32_t style = Pick(TableStylesOf(model_).Count());
    what_ = "style " + N(style) + " of table " + N(table->Index());
    table->SetStyleIndex(style);
    return;
  }
  RichEditTableLookTypes look;
  // Each of the six flags is set with a chance of one half, which makes 64 possible looks.
  for (int i = 0; i < 6; ++i)
    if (Pick(2)) look.Include(static_cast<RichEditTableLookType>(i));
  what_ = "look of table " + N(table->Index());
  // Setting a property is not a command, hence the undo step around it.
  AsOneStep([&] { table->TableProperties().SetTableLook(look); });
}

// Gives a to z, then a1 for 26, b1 for 27 and a2 for 52. Names first repeat at 286, far above the
// 47 paragraphs the builder makes at most, so a paragraph can be recognised in a dump wherever it
// goes.
std::u16string ParagraphName(int32_t index) {
  std::u16string name(1, static_cast<char16_t>(u'a' + index % 26));
  if (index >= 26) name += static_cast<char16_t>(u'0' + index / 26 % 10);
  return name;
}

// Gives five regions of a table style a background each, all different, so that first, last and
// banded rows have formatting of their own.
void AddBandedStyle(DocumentModel& model) {
  using Type = ConditionalTableStyleType;
  auto style = std::make_unique<TableStyle>(&model, nullptr, u"Banded");
  // Taken before the move: the style object stays at its address when its ownership passes to the
  // collection, so the reference can still be used below.
  TableStyle& banded = *style;
  TableStylesOf(model).AddNewStyle(std::move(style));
  const std::pair<Type, AlphaColor> colours[] = {{Type::FirstRow, 0xFF0000FF},
                                                 {Type::LastRow, 0xFF00FF00},
                                                 {Type::OddRowBanding, 0xFFFF0000},
                                                 {Type::EvenRowBanding, 0xFF808080},
                                                 {Type::FirstColumn, 0xFF404040}};
  for (const auto& [type, colour] : colours) {
    banded.ConditionalStyleProperties().GetStyleSafe(type).TableCellProperties().SetBackgroundColor(
        colour);
  }
}

}  // namespace

// Makes three tables on either side of a section break, one of them with a nested table, one with
// merged cells and one with a style, so that the first random edits already meet each of these.
void BuildTableDocument(DocumentModel& model, const Chooser& choose) {
  auto pick = [&](int32_t count) {
    return static_cast<int32_t>(choose(static_cast<uint32_t>(count)));
  };
  // 40 to 47 paragraphs, enough for the fixed indexes 1, 12, 21 and 23 used below.
  const int32_t paragraphs = 40 + pick(8);
  std::u16string text;
  for (int32_t p = 0; p < paragraphs; ++p) text += (p ? u"\n" : u"") + ParagraphName(p);
  SetDocumentPlainText(model, text, DocumentModelChangeType::LoadNewDocument);
  // Before the tables, as the first one is given this style by its index.
  AddBandedStyle(model);
  PieceTable& story = *model.MainPieceTable();
  model.BeginUpdate();
  // A section break after the first tables' paragraphs.
  story.InsertSectionParagraph(story.Paragraphs().GetItem(21)->EndLogPosition());
  // Paragraphs 1.., 12.. and 23.. become tables; the first holds a nested one.
  const int32_t rows0 = 2 + pick(2), cells0 = 2 + pick(2);
  // With one paragraph to a cell the largest size, 3x3, takes paragraphs 1 to 9 and so stays clear
  // of the next table at 12.
  Table* first = ConvertParagraphsToTable(story, 1, rows0, cells0);
  const int32_t rows1 = 2 + pick(2), cells1 = 2 + pick(2);
  Table* second = ConvertParagraphsToTable(story, 12, rows1, cells1);
  ConvertParagraphsToTable(story, 23, 2 + pick(3), 1 + pick(3));
  // Comes after the three conversions: a nested table adds paragraphs, which would move the fixed
  // indexes 12 and 23.
  InsertTable(story,
              story.Paragraphs()
                  .GetItem(first->FirstRow()->FirstCell()->StartParagraphIndex())
                  ->LogPosition(),
              1 + pick(2), 1 + pick(2));
  // Needs the two cells that the sizes above guarantee. If the row has just two, the merge leaves
  // one, which the next call then finds as the row's last cell and merges with the row below.
  MergeTableCellsHorizontally(story, *second->FirstRow()->FirstCell(), 2);
  MergeTableCellsVertically(story, *second->FirstRow()->LastCell(), 2);
  // The last index is that of the banded style added above.
  first->SetStyleIndex(TableStylesOf(model).Count() - 1);
  first->TableProperties().SetTableLook({RichEditTableLookType::ApplyFirstRow,
                                         RichEditTableLookType::ApplyLastRow,
                                         RichEditTableLookType::ApplyFirstColumn});
  model.EndUpdate();
  // Clears the building from the history, so that undo in a test goes back to the finished
  // document at most.
  model.History().Clear();
}

void ApplyRandomTableEdit(DocumentModel& model, const Chooser& choose, std::string& what) {
  Editor(model, choose, what).Run();
}

// Works on a document that already has tables, and nests new ones in about half of their cells.
void AddNestedTables(DocumentModel& model, const Chooser& choose) {
  PieceTable& story = *model.MainPieceTable();
  auto pick = [&](int32_t count) {
    return static_cast<int32_t>(choose(static_cast<uint32_t>(count)));
  };
  // Each cell of the tables as they are now, by its place; the nested ones go in from the
  // story's end, so that the places before stay where they are.
  std::vector<std::pair<int32_t, int32_t>> cells;  // start paragraph, nesting level
  TablesOf(story).ForEach([&](Table& table) {
    table.ForEachCell([&](TableCell& cell) {
      // Places are noted as numbers and not as cell pointers, because the insertions below change
      // the tables being walked.
      cells.emplace_back(cell.StartParagraphIndex(), table.NestedLevel());
    });
  });
  // A cell and the first cell of a table nested at its start share a paragraph and give two
  // entries; the level settles their order. Such a place can be drawn twice and then gets two
  // insertions.
  std::sort(cells.begin(), cells.end());
  model.BeginUpdate();
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (pick(2)) continue;
    // Looked up by index at each turn: the tables put in so far lie at or after this paragraph, so
    // the index still holds.
    const int32_t position = story.Paragraphs().GetItem(it->first)->LogPosition();
    // The new table starts at this same position, so a second insertion there lands in its first
    // cell. That happens one time in three.
    InsertTable(story, position, 1 + pick(2), 1 + pick(2));
    // One more level in the new table's first cell now and then.
    if (pick(3) == 0) InsertTable(story, position, 1, 1 + pick(2));
  }
  model.EndUpdate();
  model.History().Clear();
}

// The counterpart of ApplyRandomTableEdit for documents prepared by AddNestedTables; it shares the
// steps and differs in how they are chosen.
void ApplyRandomMergeEdit(DocumentModel& model, const Chooser& choose, std::string& what) {
  Editor(model, choose, what).RunMerge();
}

}  // namespace qw::random_tables
