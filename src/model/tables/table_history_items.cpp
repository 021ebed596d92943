/*
 * Carries out, takes back and repeats changes to tables: whole tables, rows, cells, paragraph
 * bounds, style indexes, cell properties and the selection of a table range. Where an object is
 * taken out or put in, ownership passes between the table structures and the history item, so the
 * same object comes back and raw pointers to it stay good. Execute makes new objects where a step
 * needs them, while RedoCore and UndoCore move existing ones. Many steps find their target by
 * table, row and cell index, so they must be undone in the reverse of the order they were done.
 * Steps on the story's own tables also keep its cell tree in step, and row and cell changes drop
 * the conditional style types they affect.
 */
#include "model/tables/table_history_items.h"

#include <algorithm>
#include <utility>

#include "base/exception.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"

namespace qw {

namespace {

// The story's model at the tier its selection and its layout reset live.
SimpleDocumentModel* ModelOf(qw::PieceTable* piece_table) {
  // The cast is unchecked: a piece table passed here has to be a SimplePieceTable or a class
  // derived from it.
  return static_cast<SimplePieceTable*>(piece_table)->DocumentModel();
}

// Indexes come from callers that read them from files: one outside the story is refused before
// anything changes.
void CheckParagraphIndex(const PieceTable& piece_table, int64_t index) {
  // The index is 64-bit so that callers can pass a computed last paragraph, such as first + count
  // - 1, without it wrapping before this test.
  if (index < 0 || index >= piece_table.Paragraphs().Count())
    ThrowArgumentExceptionForIntegerValue(u"paragraph index", index);
}

// Tables kept apart from the story (a copy being built) name paragraphs of their own.
bool AreStoryTables(const PieceTable& piece_table, const TableCollection& tables) {
  // Identity decides, not content: the collection must be the very object the story holds. A story
  // that has no tables yet gives null and therefore false.
  const StoryTables* story = FindStoryTables(piece_table);
  return story && &story->Tables() == &tables;
}

// A cell's paragraphs and their runs take part of their formatting from the cell and its table's
// style: what they worked out before the cell came, went or changed tables is forgotten.
void ForgetCellParagraphsFormatting(PieceTable& piece_table, const TableCell& cell) {
  // Both ends are clamped to the paragraphs that exist. In a story of 10 paragraphs a cell
  // spanning 8 to 12 resets 8 and 9; a cell with bounds of -1 gives i = 0 and last = -1, so
  // nothing is visited.
  const int32_t last = std::min(cell.EndParagraphIndex(), piece_table.Paragraphs().Count() - 1);
  for (int32_t i = std::max(cell.StartParagraphIndex(), 0); i <= last; ++i)
    piece_table.Paragraphs().GetItem(i)->ResetCachedIndices(ResetFormattingCacheType::All);
}

void ForgetRowParagraphsFormatting(PieceTable& piece_table, TableRow& row) {
  row.ForEachCell([&](TableCell& cell) { ForgetCellParagraphsFormatting(piece_table, cell); });
}

}  // namespace

// Accepts an index one below or one above the rows: a negative one becomes 0, and one equal to the
// row count steps back to the last row. With 3 rows, 3 becomes 2. An empty table stays at 0, since
// stepping back would give -1.
void TableConditionalStyleResetter::ResetFromRow(int32_t row_index) {
  int32_t first = std::max(0, row_index);
  if (first == table_->Rows().Count() && first > 0) --first;
  table_->ResetConditionalTypes(first);
}

// Deleting the last of 5 rows (index 4) leaves 4 rows and starts the reset at row 3, which is now
// the last. For row 0 the index passed on is -1, which ResetFromRow turns into 0.
void TableConditionalStyleResetter::ResetAroundRow(int32_t row_index) {
  // The row before a row inserted or deleted may have been, or become, the last row.
  ResetFromRow(row_index - 1);
}

// A cell added to or taken from a row can change which cells are its first and last, so the whole
// row forgets its types and not just the cell concerned.
void TableConditionalStyleResetter::ResetRowCells(const TableRow& row) {
  row.ForEachCell([](TableCell& cell) { cell.ResetConditionalType(); });
}

// Takes the collection explicitly, so that a step can work on tables kept apart from the story.
// The collection is held by address and must outlive the item.
CustomTableHistoryItem::CustomTableHistoryItem(qw::PieceTable* piece_table, TableCollection& tables)
    : HistoryItem(piece_table), piece_table_(piece_table), tables_(&tables) {}

// For steps that work on the story's own tables: the collection is looked up from the piece table.
CustomTableHistoryItem::CustomTableHistoryItem(qw::PieceTable* piece_table)
    : CustomTableHistoryItem(piece_table, TablesOf(*piece_table)) {}

TableCellsManager& CustomTableHistoryItem::CellsManager() const {
  return TableCellsManagerOf(*piece_table_);
}

// ---------------------------------------------------------------------------------------------

CreateEmptyTableHistoryItem::CreateEmptyTableHistoryItem(qw::PieceTable* piece_table,
                                                         TableCollection& tables,
                                                         TableCell* source_cell)
    : CustomTableHistoryItem(piece_table, tables),
      table_(std::make_unique<Table>(piece_table, source_cell, 0, 0)) {}

// The destructors are defined in this file, where the table types are complete, because a
// unique_ptr cannot delete an incomplete type.
CreateEmptyTableHistoryItem::~CreateEmptyTableHistoryItem() = default;

void CreateEmptyTableHistoryItem::RedoCore() {
  // A table coming back after an undo still carries the index of its earlier stay; it is cleared
  // before the collection takes the table again.
  table_->SetIndexUnchecked(-1);
  Tables().Add(std::move(table_));
  // Counts on Add placing the table at the end, which is also what lets UndoCore take it out with
  // RemoveLast.
  inserted_table_index_ = Tables().Count() - 1;
}

// The last table is this item's table only when all later additions have already been undone.
// Ownership returns to the item, ready for the next redo.
void CreateEmptyTableHistoryItem::UndoCore() {
  table_ = Tables().RemoveLast();
  inserted_table_index_ = -1;
}

// ---------------------------------------------------------------------------------------------

InsertEmptyTableRowHistoryItem::InsertEmptyTableRowHistoryItem(qw::PieceTable* piece_table,
                                                               TableCollection& tables,
                                                               Table& table, int32_t row_index)
    : CustomTableHistoryItem(piece_table, tables), table_(&table), row_index_(row_index) {}

InsertEmptyTableRowHistoryItem::~InsertEmptyTableRowHistoryItem() = default;

// The row is made once. Undo and redo then pass this same object back and forth, so row_ stays
// good for steps recorded after this one.
void InsertEmptyTableRowHistoryItem::Execute() {
  extracted_row_ = std::make_unique<TableRow>(table_, 0);
  row_ = extracted_row_.get();
  RedoCore();
}

// The reset runs before the row goes in, on the rows as they stand. Inserting at index 3 of a
// 3-row table resets from row 2, which stops being the last row.
void InsertEmptyTableRowHistoryItem::RedoCore() {
  TableConditionalStyleResetter(*table_).ResetAroundRow(row_index_);
  table_->Rows().AddRowCore(row_index_, std::move(extracted_row_));
}

// Here the reset follows the extraction, so it sees the rows that remain, including one that has
// just become the last.
void InsertEmptyTableRowHistoryItem::UndoCore() {
  extracted_row_ = table_->Rows().ExtractRowCore(row_index_);
  TableConditionalStyleResetter(*table_).ResetAroundRow(row_index_);
}

// ---------------------------------------------------------------------------------------------

DeleteTableRowHistoryItem::DeleteTableRowHistoryItem(qw::PieceTable* piece_table,
                                                     TableCollection& tables, int32_t table_index,
                                                     int32_t row_index)
    : CustomTableHistoryItem(piece_table, tables),
      table_index_(table_index),
      row_index_(row_index) {}

DeleteTableRowHistoryItem::~DeleteTableRowHistoryItem() = default;

// The table is looked up by index on each run instead of being kept as a pointer, so the index
// must mean the same table at redo and at undo.
void DeleteTableRowHistoryItem::RedoCore() {
  Table& table = *Tables().GetTable(table_index_);
  extracted_row_ = table.Rows().ExtractRowCore(row_index_);
  TableConditionalStyleResetter(table).ResetAroundRow(row_index_);
}

// The extracted row goes back to the index it came from, which is right only while the other rows
// stand as they did just after the deletion.
void DeleteTableRowHistoryItem::UndoCore() {
  Table& table = *Tables().GetTable(table_index_);
  table.Rows().AddRowCore(row_index_, std::move(extracted_row_));
  TableConditionalStyleResetter(table).ResetAroundRow(row_index_);
}

// ---------------------------------------------------------------------------------------------

InsertEmptyTableCellHistoryItem::InsertEmptyTableCellHistoryItem(
    qw::PieceTable* piece_table, TableCollection& tables, TableRow& row, int32_t inserted_index,
    int32_t start_paragraph_index, int32_t end_paragraph_index)
    : CustomTableHistoryItem(piece_table, tables),
      row_(&row),
      inserted_index_(inserted_index),
      start_paragraph_index_(start_paragraph_index),
      end_paragraph_index_(end_paragraph_index) {
  // An index equal to the cell count is allowed and appends the cell.
  if (inserted_index < 0 || inserted_index > row.CellCount())
    ThrowArgumentExceptionForIntegerValue(u"cell index", inserted_index);
  // Paragraphs are checked against the story only for its own tables. For a separate collection
  // the indexes name other paragraphs, so just a negative start is refused here.
  if (AreStoryTables(*piece_table, tables)) {
    CheckParagraphIndex(*piece_table, start_paragraph_index);
    CheckParagraphIndex(*piece_table, end_paragraph_index);
  } else if (start_paragraph_index < 0) {
    ThrowArgumentExceptionForIntegerValue(u"paragraph index", start_paragraph_index);
  }
  // Applies to both kinds of table: a cell covers at least one paragraph, so start 4 with end 4
  // passes and start 4 with end 3 is refused.
  if (end_paragraph_index < start_paragraph_index)
    ThrowArgumentExceptionForIntegerValue(u"paragraph index", end_paragraph_index);
}

InsertEmptyTableCellHistoryItem::~InsertEmptyTableCellHistoryItem() = default;

// The raw pointer is taken before RedoCore moves the cell into the row; later undos and redos use
// it to name the cell whoever owns it.
void InsertEmptyTableCellHistoryItem::Execute() {
  extracted_cell_ = std::make_unique<TableCell>(row_);
  inserted_cell_ = extracted_cell_.get();
  RedoCore();
}

// A cell of the story's own tables enters and leaves the story's cell tree with its row, so
// that the paragraphs find it.
bool InsertEmptyTableCellHistoryItem::IsStoryCell() const {
  const StoryTables* story = FindStoryTables(*PieceTable());
  return story && &story->Tables() == &Tables();
}

// In the story the cells manager receives the bounds and enters the cell in the tree; in a
// separate collection there is no tree to update, so the bounds are written straight into the
// cell.
void InsertEmptyTableCellHistoryItem::RedoCore() {
  row_->InsertCell(inserted_index_, std::move(extracted_cell_));
  if (IsStoryCell()) {
    CellsManager().InitializeTableCell(*inserted_cell_, start_paragraph_index_,
                                       end_paragraph_index_);
    ForgetCellParagraphsFormatting(*PieceTable(), *inserted_cell_);
  } else {
    inserted_cell_->SetStartParagraphIndex(start_paragraph_index_);
    inserted_cell_->SetEndParagraphIndex(end_paragraph_index_);
  }
  TableConditionalStyleResetter(*row_->Table()).ResetRowCells(*row_);
}

// Works backwards from RedoCore: the cell leaves the story's tree while its row still holds it,
// and then leaves the row.
void InsertEmptyTableCellHistoryItem::UndoCore() {
  if (IsStoryCell()) {
    CellsManager().RemoveTableCell(*inserted_cell_);
    ForgetCellParagraphsFormatting(*PieceTable(), *inserted_cell_);
  }
  // The bounds must not be cleared before the formatting is forgotten: with an end of -1,
  // ForgetCellParagraphsFormatting would visit no paragraph.
  inserted_cell_->SetStartParagraphIndex(-1);
  inserted_cell_->SetEndParagraphIndex(-1);
  extracted_cell_ = row_->ExtractCell(inserted_cell_);
  TableConditionalStyleResetter(*row_->Table()).ResetRowCells(*row_);
}

// ---------------------------------------------------------------------------------------------

ChangeTableStyleIndexHistoryItem::ChangeTableStyleIndexHistoryItem(qw::PieceTable* piece_table,
                                                                   TableCollection& tables,
                                                                   int32_t table_index,
                                                                   int32_t old_index,
                                                                   int32_t new_index)
    : CustomTableHistoryItem(piece_table, tables),
      table_index_(table_index),
      old_index_(old_index),
      new_index_(new_index) {}

// Both directions write through the Core setter with indexes fixed at construction, so the style
// the table has at that moment is not consulted.
void ChangeTableStyleIndexHistoryItem::RedoCore() {
  Tables().GetTable(table_index_)->SetTableStyleIndexCore(new_index_);
}

void ChangeTableStyleIndexHistoryItem::UndoCore() {
  Tables().GetTable(table_index_)->SetTableStyleIndexCore(old_index_);
}

// ---------------------------------------------------------------------------------------------

ChangeCellParagraphIndexCoreHistoryItem::ChangeCellParagraphIndexCoreHistoryItem(
    qw::PieceTable* piece_table, TableCollection& tables, TableCell* cell, int32_t paragraph_index,
    Bound bound)
    : CustomTableHistoryItem(piece_table, tables),
      bound_(bound),
      paragraph_index_(paragraph_index) {
  if (AreStoryTables(*piece_table, tables)) CheckParagraphIndex(*piece_table, paragraph_index);
  // A null cell is accepted: no position is recorded, and Write does nothing when Cell finds no
  // cell.
  if (!cell) return;
  table_index_ = cell->Table()->Index();
  row_index_ = cell->RowIndex();
  cell_index_ = cell->IndexInRow();
  // The old value has to be read here, before the change is made, because it is overwritten
  // afterwards.
  previous_paragraph_index_ =
      bound == Bound::Start ? cell->StartParagraphIndex() : cell->EndParagraphIndex();
}

// Walks from table to row to cell by the recorded indexes, so it gives whichever cell stands there
// now. A negative table index means that no cell was recorded.
TableCell* ChangeCellParagraphIndexCoreHistoryItem::Cell() const {
  if (table_index_ < 0) return nullptr;
  return Tables().GetTable(table_index_)->Rows().GetItem(row_index_)->GetCell(cell_index_);
}

// The bound chosen at construction selects the end of the cell that is written; the other end is
// left alone, and the two are not compared here.
void ChangeCellParagraphIndexCoreHistoryItem::Write(int32_t value) const {
  TableCell* cell = Cell();
  if (!cell) return;
  if (bound_ == Bound::Start)
    cell->SetStartParagraphIndex(value);
  else
    cell->SetEndParagraphIndex(value);
}

// ---------------------------------------------------------------------------------------------

MoveTableRowToOtherTableHistoryItem::MoveTableRowToOtherTableHistoryItem(
    qw::PieceTable* piece_table, TableCollection& tables, Table& target_table, TableRow& row)
    : CustomTableHistoryItem(piece_table, tables),
      target_table_(&target_table),
      row_(&row),
      previous_table_(row.Table()) {}

// The index is looked up anew on each redo and kept for the undo. Moving row 2 of a 5-row table to
// the end of a 3-row table puts it at index 3; the target is reset from row 2, its former last
// row, and the source from row 1.
void MoveTableRowToOtherTableHistoryItem::RedoCore() {
  previous_index_ = previous_table_->Rows().IndexOf(row_);
  std::unique_ptr<TableRow> row = previous_table_->Rows().ExtractRowCore(previous_index_);
  // The row must name its new table before that table takes it in, since the row's cells reach
  // their table through the row.
  row->SetTable(target_table_);
  target_table_->Rows().AddInternal(std::move(row));
  TableConditionalStyleResetter(*target_table_).ResetAroundRow(target_table_->Rows().Count() - 1);
  TableConditionalStyleResetter(*previous_table_).ResetAroundRow(previous_index_);
  if (AreStoryTables(*PieceTable(), Tables())) ForgetRowParagraphsFormatting(*PieceTable(), *row_);
}

// The row is searched for in the target, not assumed to be the last, and then returns to the index
// kept by RedoCore.
void MoveTableRowToOtherTableHistoryItem::UndoCore() {
  const int32_t index = target_table_->Rows().IndexOf(row_);
  std::unique_ptr<TableRow> row = target_table_->Rows().ExtractRowCore(index);
  TableConditionalStyleResetter(*target_table_).ResetAroundRow(index);
  row->SetTable(previous_table_);
  previous_table_->Rows().AddRowCore(previous_index_, std::move(row));
  TableConditionalStyleResetter(*previous_table_).ResetAroundRow(previous_index_);
  // Uses row_ because the local unique_ptr was emptied by the move; the row itself is alive, owned
  // by the previous table again.
  if (AreStoryTables(*PieceTable(), Tables())) ForgetRowParagraphsFormatting(*PieceTable(), *row_);
}

// ---------------------------------------------------------------------------------------------

DeleteTableFromTableCollectionHistoryItem::DeleteTableFromTableCollectionHistoryItem(
    qw::PieceTable* piece_table, TableCollection& tables, Table& deleted_table)
    : CustomTableHistoryItem(piece_table, tables), deleted_table_(&deleted_table) {}

DeleteTableFromTableCollectionHistoryItem::~DeleteTableFromTableCollectionHistoryItem() = default;

// The item owns the table from here on, so deleted_table_ can still be read on the next line and
// after an undo. The index is asked of the table itself, as it may have changed since the item was
// made.
void DeleteTableFromTableCollectionHistoryItem::RedoCore() {
  own_deleted_table_ = Tables().Remove(deleted_table_->Index());
  if (auto* model = ModelOf(deleted_table_->PieceTable())) model->InvalidateDocumentLayout();
}

void DeleteTableFromTableCollectionHistoryItem::UndoCore() {
  Tables().Add(std::move(own_deleted_table_));
  if (auto* model = ModelOf(deleted_table_->PieceTable())) model->InvalidateDocumentLayout();
}

// ---------------------------------------------------------------------------------------------

CreateTableHistoryItem::CreateTableHistoryItem(qw::PieceTable* piece_table,
                                               int32_t first_paragraph_index, int32_t row_count,
                                               int32_t cell_count)
    : CustomTableHistoryItem(piece_table),
      first_paragraph_index_(first_paragraph_index),
      row_count_(row_count),
      cell_count_(cell_count) {
  // The counts are checked before the product is formed, so last is never below the first
  // paragraph.
  if (row_count < 1) ThrowArgumentExceptionForIntegerValue(u"row count", row_count);
  if (cell_count < 1) ThrowArgumentExceptionForIntegerValue(u"cell count", cell_count);
  // Each cell takes one paragraph: 2 rows of 3 cells from paragraph 10 end at 10 + 6 - 1 = 15.
  // Widening before multiplying keeps large counts from wrapping to an index that looks valid.
  const int64_t last = int64_t{first_paragraph_index} + int64_t{row_count} * cell_count - 1;
  CheckParagraphIndex(*piece_table, first_paragraph_index);
  // With both ends inside the story, the indexes between them also are, and the narrowing casts in
  // the loop lose nothing.
  CheckParagraphIndex(*piece_table, last);
  // The table goes into the cell holding its first paragraph: every paragraph must lie in that
  // cell and in no table inside it.
  const TableCellsManager& cells = CellsManager();
  // Null when the first paragraph is in no table; the loop then requires the same of all the
  // others.
  const TableCell* parent = cells.GetCell(first_paragraph_index);
  // Nor may one of them end a section: a section ends outside every table.
  for (int64_t p = first_paragraph_index; p <= last; ++p) {
    const Paragraph& paragraph = *piece_table->Paragraphs().GetItem(static_cast<int32_t>(p));
    if (cells.GetCell(static_cast<int32_t>(p)) != parent ||
        RunIs<SectionRun>(piece_table->Run(paragraph.LastRunIndex())))
      ThrowArgumentExceptionForIntegerValue(u"paragraph index", p);
  }
}

CreateTableHistoryItem::~CreateTableHistoryItem() = default;

// Does not go through RedoCore, as the cells manager builds the table and puts it in place in one
// call. The item keeps a plain pointer, and owned_ is filled when an undo takes the table out.
void CreateTableHistoryItem::Execute() {
  table_ = CellsManager().CreateTableCore(first_paragraph_index_, row_count_, cell_count_);
}

// A table that was never made (its creation raised) has nothing to take out or put back.
void CreateTableHistoryItem::RedoCore() {
  if (owned_) CellsManager().InsertTable(std::move(owned_));
}

// A filled owned_ means the table is already out, so a second undo in a row does not remove it
// twice.
void CreateTableHistoryItem::UndoCore() {
  if (table_ && !owned_) owned_ = CellsManager().RemoveTable(*table_);
}

// ---------------------------------------------------------------------------------------------

DeleteTableHistoryItem::DeleteTableHistoryItem(qw::PieceTable* piece_table,
                                               qw::Table& deleted_table)
    : CustomTableHistoryItem(piece_table), deleted_table_(&deleted_table) {}

DeleteTableHistoryItem::~DeleteTableHistoryItem() = default;

// The removed table is kept whole, with its rows and cells, so UndoCore can insert it again
// instead of rebuilding it.
void DeleteTableHistoryItem::RedoCore() {
  own_deleted_table_ = CellsManager().RemoveTable(*deleted_table_);
}

// A deletion that raised before it took the table out has nothing to put back.
void DeleteTableHistoryItem::UndoCore() {
  if (own_deleted_table_) CellsManager().InsertTable(std::move(own_deleted_table_));
}

// ---------------------------------------------------------------------------------------------

void SelectTableRangeHistoryItemBase::RedoCore() {
  // Every selection the document model makes is a table-aware one.
  auto& selection = static_cast<Selection&>(ModelOf(PieceTable())->Selection());
  // Cleared first so that a redo that returns early leaves nothing for UndoCore to restore, even
  // if an earlier run had replaced a selection.
  replaced_selection_ = false;
  // A selection in another piece table is left as it is, and a table index outside the collection
  // makes the step do nothing instead of raising.
  if (selection.PieceTable() != PieceTable() || table_index_ < 0 ||
      table_index_ >= Tables().Count())
    return;
  replaced_selection_ = true;
  replaced_start_ = selection.Start();
  replaced_end_ = selection.End();
  Select(selection, Tables().GetTable(table_index_)->Rows());
  // Read back after Select because the derived class decides the range; UndoCore compares these
  // values to see whether the selection is still the one made here.
  selected_start_ = selection.Start();
  selected_end_ = selection.End();
}

// Restores the former selection only if the current one still has the bounds this step gave it. If
// the selection has moved since, or is in another piece table, it is kept.
void SelectTableRangeHistoryItemBase::UndoCore() {
  if (!replaced_selection_) return;
  replaced_selection_ = false;
  auto& selection = static_cast<Selection&>(ModelOf(PieceTable())->Selection());
  if (selection.PieceTable() != PieceTable() || selection.Start() != selected_start_ ||
      selection.End() != selected_end_)
    return;
  // The old positions are clamped to the present length of the story: a former end of 120 in a
  // story that now ends at 100 is restored as 100.
  const int32_t end = PieceTable()->DocumentEndLogPosition();
  SelectionPersistentInfo info(PieceTable());
  info.SetStart(std::clamp(replaced_start_, 0, end));
  info.SetEnd(std::clamp(replaced_end_, 0, end));
  selection.RestoreSelection(info);
}

void SelectTableColumnsHistoryItem::Select(Selection& selection,
                                           const TableRowCollection& rows) const {
  SelectTableColumns(selection, rows, StartIndex(), EndIndex());
}

void SelectTableRowHistoryItem::Select(Selection& selection, const TableRowCollection& rows) const {
  SelectTableRows(selection, rows, StartIndex(), EndIndex());
}

Table& TableRowCollectionHistoryItemBase::Table() const { return *Tables().GetTable(table_index_); }

// Neither lookup is cached, so a derived item that calls this gets the row now at the recorded
// position; the indexes are not checked here.
TableRow& TableRowCollectionHistoryItemBase::Row() const {
  return *Table().Rows().GetItem(row_index_);
}

// Row can be called in the initialisers because the base class, which holds the table and row
// indexes, is built first. The paragraph bounds are saved now, while the cell is still in place,
// for UndoCore to pass back to the cells manager.
DeleteEmptyTableCellHistoryItem::DeleteEmptyTableCellHistoryItem(qw::PieceTable* piece_table,
                                                                 int32_t table_index,
                                                                 int32_t row_index,
                                                                 int32_t cell_index)
    : TableRowCollectionHistoryItemBase(piece_table, table_index, row_index),
      cell_index_(cell_index),
      cell_(Row().GetCell(cell_index)),
      start_paragraph_index_(cell_->StartParagraphIndex()),
      end_paragraph_index_(cell_->EndParagraphIndex()) {}

DeleteEmptyTableCellHistoryItem::~DeleteEmptyTableCellHistoryItem() = default;

// The cell leaves the story's tree before its row gives it up. Ownership goes to the item, so
// cell_ still points to a live object when UndoCore uses it.
void DeleteEmptyTableCellHistoryItem::RedoCore() {
  CellsManager().RemoveTableCell(*cell_);
  extracted_cell_ = Row().ExtractCell(cell_);
  TableConditionalStyleResetter(Table()).ResetRowCells(Row());
}

void DeleteEmptyTableCellHistoryItem::UndoCore() {
  CellsManager().InitializeTableCell(*cell_, start_paragraph_index_, end_paragraph_index_);
  // Goes back to the recorded index, so cells that moved down when it left move up again.
  Row().InsertCell(cell_index_, std::move(extracted_cell_));
  TableConditionalStyleResetter(Table()).ResetRowCells(Row());
}

// ---------------------------------------------------------------------------------------------

ConvertParagraphsIntoTableRowHistoryItem::ConvertParagraphsIntoTableRowHistoryItem(
    qw::PieceTable* piece_table, TableRow& row, int32_t paragraph_index, int32_t paragraph_count)
    : CustomTableHistoryItem(piece_table),
      row_(&row),
      paragraph_index_(paragraph_index),
      paragraph_count_(paragraph_count) {
  // Paragraphs and cells pair one to one. With a count of at least 1, the last paragraph checked
  // below is never before the first, and the sum is 64-bit so it cannot wrap.
  if (paragraph_count < 1) ThrowArgumentExceptionForIntegerValue(u"cell count", paragraph_count);
  CheckParagraphIndex(*piece_table, paragraph_index);
  CheckParagraphIndex(*piece_table, int64_t{paragraph_index} + paragraph_count - 1);
}

ConvertParagraphsIntoTableRowHistoryItem::~ConvertParagraphsIntoTableRowHistoryItem() = default;

// The cells are made here without paragraphs; RedoCore gives them their bounds. Since this adds to
// new_cells_, it is meant to run once per item.
void ConvertParagraphsIntoTableRowHistoryItem::Execute() {
  for (int32_t i = 0; i < paragraph_count_; ++i)
    new_cells_.push_back(std::make_unique<TableCell>(row_));
  RedoCore();
}

// Each cell starts and ends in a single paragraph: 3 cells from paragraph 7 take 7, 8 and 9. They
// are added to whatever cells the row already has.
void ConvertParagraphsIntoTableRowHistoryItem::RedoCore() {
  int32_t paragraph = paragraph_index_;
  for (std::unique_ptr<TableCell>& owned : new_cells_) {
    TableCell* cell = row_->AddCell(std::move(owned));
    CellsManager().InitializeTableCell(*cell, paragraph, paragraph);
    ++paragraph;
  }
  // The moved-out pointers left in the list are null and must not be met by a later pass.
  new_cells_.clear();
}

// The manager hands the row's cells back to the item, and the next redo adds them in the order of
// this list.
void ConvertParagraphsIntoTableRowHistoryItem::UndoCore() {
  new_cells_ = CellsManager().RevertParagraphsFromTableCells(*row_);
}

// ---------------------------------------------------------------------------------------------

ChangeTableCellStyleIndexHistoryItem::ChangeTableCellStyleIndexHistoryItem(
    qw::PieceTable* piece_table, int32_t table_index, int32_t row_index, int32_t column_index,
    int32_t old_index, int32_t new_index)
    : CustomTableHistoryItem(piece_table),
      table_index_(table_index),
      row_index_(row_index),
      column_index_(column_index),
      old_index_(old_index),
      new_index_(new_index) {}

// Resolved on each call, so undo and redo reach the cell now at this position; an index that no
// longer fits is not caught here.
TableCell& ChangeTableCellStyleIndexHistoryItem::Cell() const {
  return *Tables().GetTable(table_index_)->Rows().GetItem(row_index_)->GetCell(column_index_);
}

void ChangeTableCellStyleIndexHistoryItem::RedoCore() {
  Cell().SetTableCellStyleIndexCore(new_index_);
}

void ChangeTableCellStyleIndexHistoryItem::UndoCore() {
  Cell().SetTableCellStyleIndexCore(old_index_);
}

// ---------------------------------------------------------------------------------------------

ChangeCellStartParagraphIndexHistoryItem::ChangeCellStartParagraphIndexHistoryItem(
    qw::PieceTable* piece_table, TableCell* cell, int32_t paragraph_index)
    : ChangeCellParagraphIndexCoreHistoryItem(piece_table, TablesOf(*piece_table), cell,
                                              paragraph_index, Bound::Start) {}

ChangeCellEndParagraphIndexHistoryItem::ChangeCellEndParagraphIndexHistoryItem(
    qw::PieceTable* piece_table, TableCell* cell, int32_t paragraph_index)
    : ChangeCellParagraphIndexCoreHistoryItem(piece_table, TablesOf(*piece_table), cell,
                                              paragraph_index, Bound::End) {}

// ---------------------------------------------------------------------------------------------

TableCellPropertiesChangedHistoryItem::TableCellPropertiesChangedHistoryItem(
    qw::PieceTable* piece_table, int32_t first_cell_paragraph_index, int32_t nested_level,
    const IndexChange& change, IndexBasedObject* made_for)
    : IndexChangedHistoryItemCore(piece_table, change),
      piece_table_(piece_table),
      first_cell_paragraph_index_(first_cell_paragraph_index),
      nested_level_(nested_level),
      made_for_(made_for) {
  if (first_cell_paragraph_index < 0)
    ThrowArgumentExceptionForIntegerValue(u"firstCellParagraphIndex", first_cell_paragraph_index);
}

// The first run changes the object the item was made for directly, without looking it up by
// paragraph. The exchange empties the pointer at once, so it is used a single time and cannot be
// followed later, when the object may be gone.
void TableCellPropertiesChangedHistoryItem::Execute() {
  if (IndexBasedObject* object = std::exchange(made_for_, nullptr)) {
    object->SetIndex(NewIndex(), ChangeActions());
    return;
  }
  IndexChangedHistoryItemCore::Execute();
}

// From the first undo or redo on, the direct pointer is dropped and the target is found through
// GetObject.
void TableCellPropertiesChangedHistoryItem::UndoCore() {
  made_for_ = nullptr;
  IndexChangedHistoryItemCore::UndoCore();
}

void TableCellPropertiesChangedHistoryItem::RedoCore() {
  made_for_ = nullptr;
  IndexChangedHistoryItemCore::RedoCore();
}

// Finds the properties by paragraph and nesting level, so it works even if the cell object has
// been replaced. If the cell found is at level 2 and level 1 is wanted, one step to the parent
// cell reaches it.
IndexBasedObject* TableCellPropertiesChangedHistoryItem::GetObject() {
  TableCell* cell = TableCellsManagerOf(*piece_table_).GetCell(first_cell_paragraph_index_);
  while (cell && cell->Table()->NestedLevel() > nested_level_) cell = cell->Table()->ParentCell();
  // Null when the paragraph is in no table or its cell lies less deep than wanted: at level 0 with
  // 1 wanted, the climb does not start and the levels differ.
  if (!cell || cell->Table()->NestedLevel() != nested_level_) return nullptr;
  return &cell->Properties();
}

}  // namespace qw
