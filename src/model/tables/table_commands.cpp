#include "model/tables/table_commands.h"

#include <algorithm>

#include "base/exception.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/core/unit_converters.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section_bounds_calculators.h"
#include "model/document/section_collection.h"
#include "model/formatting/properties_container.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_cells_manager.h"
#include "model/tables/table_history_items.h"

namespace qw {

namespace {

// The table's model at the tier its sections and unit converters live.
const SimpleDocumentModel& ModelOf(const Table& table) { return table.PieceTable()->SimpleModel(); }

// The page of the table's section, for a model edited without a control.
class SectionColumnBounds : public ITableColumnBounds {
 public:
  int32_t GetColumnWidth(const Table& table) const override { return GetPercentBaseWidth(table); }
};

class SectionWidthCalculator : public CustomTableColumnWidthCalculator {
 public:
  explicit SectionWidthCalculator(Table& table)
      : calculator_(table, ModelOf(table).ToDocumentLayoutUnitConverter(), bounds_, nullptr) {}
  std::vector<TableGridColumn> GetTableGridColumns() override {
    return calculator_.GetTableGridColumns();
  }

 private:
  SectionColumnBounds bounds_;
  TableColumnWidthCalculator calculator_;
};

// A field that reaches beyond the runs from `first_run` to `last_run` on either side would lose
// some of its marks to their deletion and keep the others: it leaves the field collection first
// (its runs stay, undo puts it back), so that no field is left without its marks. Only the
// fields around the two ends are looked at.
void ReleaseFieldsCrossing(PieceTable& story, int32_t first_run, int32_t last_run) {
  if (first_run > last_run || story.Fields().Count() == 0) return;
  std::vector<Field*> crossing;
  for (Field* field = story.FindFieldByRunIndex(first_run); field; field = field->Parent())
    if (field->FirstRunIndex() < first_run) crossing.push_back(field);
  for (Field* field = story.FindFieldByRunIndex(last_run); field; field = field->Parent())
    if (field->LastRunIndex() > last_run &&
        std::find(crossing.begin(), crossing.end(), field) == crossing.end())
      crossing.push_back(field);
  for (Field* field : crossing) story.RemoveField(*field);
}

}  // namespace

int32_t GetPercentBaseWidth(const Table& table) {
  const SimpleDocumentModel& model = ModelOf(table);
  const int32_t paragraph = std::max(table.StartParagraphIndex(), 0);
  int32_t section_index =
      table.PieceTable()->IsMain()
          ? model.MainPieceTable()->LookupSectionIndexByParagraphIndex(paragraph)
          : 0;
  section_index = std::clamp(section_index, 0, model.Sections().Count() - 1);
  const Section& section = *AsSectionCollection(model.Sections()).GetItem(section_index);
  // The width of the section's first text column.
  const DocumentModelUnitToLayoutUnitConverter& converter = model.ToDocumentLayoutUnitConverter();
  const Rect client = PageBoundsCalculator(converter).CalculatePageClientBounds(section);
  const RectList columns = ColumnsBoundsCalculator(converter).Calculate(section, client);
  const int64_t width = int64_t{columns.front().right} - columns.front().left;
  return static_cast<int32_t>(std::clamp<int64_t>(width, 1, INT32_MAX));
}

std::unique_ptr<CustomTableColumnWidthCalculator> CreateTableColumnWidthCalculator(
    Table& table, IInnerRichEditDocumentServerOwner* server) {
  if (server) {
    if (std::unique_ptr<CustomTableColumnWidthCalculator> calculator =
            server->CreateTableColumnWidthCalculator(table))
      return calculator;
  }
  return std::make_unique<SectionWidthCalculator>(table);
}

namespace {
// How deep table commands run inside one another on this thread.
thread_local int32_t command_depth = 0;
// Set by any command of the current outermost edit that may have left a vertical merge invalid.
thread_local bool vertical_merges_touched = false;
}  // namespace

void PieceTableTableBaseCommand::ExecuteCore() {
  struct Depth {
    Depth() {
      if (command_depth++ == 0) vertical_merges_touched = false;
    }
    ~Depth() { --command_depth; }
  } depth;
  PerformChange();
  if (!KeepsVerticalMergesValid()) vertical_merges_touched = true;
  if (command_depth > 1 || !vertical_merges_touched || EditKeepsVerticalMergesValid()) return;
  TablesOf(*PieceTable()).ForEach([](Table& table) {
    if (table.Rows().Count() > 0) table.RemoveInvalidVerticalSpans(true);
  });
}

// ---------------------------------------------------------------------------------------------
// Create commands

void PieceTableCreateEmptyTableCommand::PerformChange() {
  qw::PieceTable& story = *PieceTable();
  auto* item = static_cast<CreateEmptyTableHistoryItem*>(AddAndExecute(
      std::make_unique<CreateEmptyTableHistoryItem>(&story, TablesOf(story), source_cell_)));
  inserted_table_ = TablesOf(story).GetTable(item->InsertedTableIndex());
}

void PieceTableCreateRowEmptyCommand::PerformChange() {
  qw::PieceTable& story = *PieceTable();
  auto* item = static_cast<InsertEmptyTableRowHistoryItem*>(AddAndExecute(
      std::make_unique<InsertEmptyTableRowHistoryItem>(&story, TablesOf(story), *table_, index_)));
  inserted_table_row_ = item->Row();
}

void PieceTableCreateCellEmptyCommand::PerformChange() {
  qw::PieceTable& story = *PieceTable();
  auto* item = static_cast<InsertEmptyTableCellHistoryItem*>(
      AddAndExecute(std::make_unique<InsertEmptyTableCellHistoryItem>(
          &story, TablesOf(story), *row_, inserted_index_, start_paragraph_index_,
          end_paragraph_index_)));
  inserted_table_cell_ = item->InsertedCell();
}

// ---------------------------------------------------------------------------------------------
// Steps

HistoryItem* PieceTableTableBaseCommand::AddAndExecute(std::unique_ptr<HistoryItem> item) const {
  HistoryItem* added = DocumentModel()->AddHistoryItem(std::move(item));
  added->Execute();
  return added;
}

Table* PieceTableTableBaseCommand::CreateTableCore(TableCell* source_cell) const {
  return qw::CreateTableCore(*PieceTable(), source_cell);
}

TableRow* PieceTableTableBaseCommand::CreateTableRowCore(Table& table, int32_t index) const {
  return qw::CreateTableRowCore(*PieceTable(), table, index);
}

TableCell* PieceTableTableBaseCommand::CreateTableCellCore(TableRow& row, int32_t index,
                                                           int32_t start_paragraph_index,
                                                           int32_t end_paragraph_index) const {
  return qw::CreateTableCellCore(*PieceTable(), row, index, start_paragraph_index,
                                 end_paragraph_index);
}

void PieceTableTableBaseCommand::ChangeCellStartParagraphIndex(TableCell& cell,
                                                               int32_t paragraph_index) const {
  qw::ChangeCellStartParagraphIndex(*PieceTable(), cell, paragraph_index);
}

void PieceTableTableBaseCommand::ChangeCellEndParagraphIndex(TableCell& cell,
                                                             int32_t paragraph_index) const {
  qw::ChangeCellEndParagraphIndex(*PieceTable(), cell, paragraph_index);
}

void PieceTableTableBaseCommand::ConvertParagraphsIntoTableRow(TableRow& row,
                                                               int32_t paragraph_index,
                                                               int32_t paragraph_count) const {
  qw::ConvertParagraphsIntoTableRow(*PieceTable(), row, paragraph_index, paragraph_count);
}

void PieceTableTableBaseCommand::DeleteNestedTables(int32_t first, int32_t last,
                                                    int32_t nested_level) const {
  std::vector<Table*> nested;
  TablesOf(*PieceTable()).ForEach([&](Table& table) {
    if (table.NestedLevel() <= nested_level || table.Rows().Count() == 0) return;
    const int32_t start = table.StartParagraphIndex();
    if (start >= first && start <= last) nested.push_back(&table);
  });
  // The innermost first, so that every table still finds its parent cell while it goes.
  std::stable_sort(nested.begin(), nested.end(), [](const Table* a, const Table* b) {
    return a->NestedLevel() > b->NestedLevel();
  });
  for (Table* table : nested) DeleteTableCore(*PieceTable(), *table);
}

void PieceTableTableBaseCommand::DeleteTableCellWithNestedTables(int32_t table_index,
                                                                 int32_t row_index,
                                                                 int32_t cell_index) const {
  qw::DeleteTableCellWithNestedTables(*PieceTable(), table_index, row_index, cell_index);
}

TableCell* PieceTableTableBaseCommand::InsertEmptyCellBefore(TableCell& cell,
                                                             bool force_visible) const {
  const int32_t paragraph = cell.StartParagraphIndex();
  // The paragraph goes into the innermost cell holding the cell's first paragraph; it leaves
  // every cell from there up to this one.
  const TableCellList cells = TableCellsManagerOf(*PieceTable())
                                  .GetCellsByParagraphIndex(paragraph, cell.Table()->NestedLevel());
  PieceTable()->InsertParagraph(ParagraphAt(paragraph).LogPosition(), force_visible);
  for (TableCell* moved : cells)
    ChangeCellStartParagraphIndex(*moved, moved->StartParagraphIndex() + 1);
  return CreateTableCellCore(*cell.Row(), cell.IndexInRow(), paragraph, paragraph);
}

TableCell* PieceTableTableBaseCommand::InsertEmptyCellAfter(TableCell& cell,
                                                            bool force_visible) const {
  const int32_t paragraph = cell.EndParagraphIndex();
  // The paragraph goes into the innermost cell holding the cell's last paragraph, a table nested
  // at the end of the cell included; every cell from there up to this one gives it back.
  const TableCellList cells = TableCellsManagerOf(*PieceTable())
                                  .GetCellsByParagraphIndex(paragraph, cell.Table()->NestedLevel());
  PieceTable()->InsertParagraph(ParagraphAt(paragraph).EndLogPosition(), force_visible);
  for (TableCell* grown : cells) ChangeCellEndParagraphIndex(*grown, paragraph);
  if (std::find(cells.begin(), cells.end(), &cell) == cells.end())
    ChangeCellEndParagraphIndex(cell, paragraph);
  return CreateTableCellCore(*cell.Row(), cell.IndexInRow() + 1, paragraph + 1, paragraph + 1);
}

void PieceTableTableBaseCommand::ClearCellContent(TableCell& cell) const {
  // The story's tables are looked through only for a cell that may hold some.
  if (MayHoldNestedTables(cell))
    DeleteNestedTables(cell.StartParagraphIndex(), cell.EndParagraphIndex(),
                       cell.Table()->NestedLevel());
  const int32_t start = ParagraphAt(cell.StartParagraphIndex()).LogPosition();
  const int32_t end = ParagraphAt(cell.EndParagraphIndex()).EndLogPosition();
  if (end <= start) return;
  ReleaseFieldsCrossing(*PieceTable(), ParagraphAt(cell.StartParagraphIndex()).FirstRunIndex(),
                        ParagraphAt(cell.EndParagraphIndex()).LastRunIndex() - 1);
  PieceTable()->DeleteContent(
      start, end - start,
      {.document_last_paragraph_selected = false, .allow_partially_deleting_field = true});
}

void PieceTableTableBaseCommand::DeleteTableWithContent(Table& table) const {
  qw::DeleteTableWithContent(*PieceTable(), table);
}

TableCell* PieceTableTableBaseCommand::FindCellByStartColumn(const TableRow* row, int32_t column,
                                                             bool at_or_after) {
  if (!row) return nullptr;
  int64_t start = row->GridBefore();
  for (int32_t i = 0; i < row->CellCount(); ++i) {
    if (start == column || (at_or_after && start > column)) return row->GetCell(i);
    if (start > column) return nullptr;
    start += row->GetCell(i)->ColumnSpan();
  }
  return nullptr;
}

void PieceTableTableBaseCommand::DeleteParagraphs(int32_t first, int32_t last) const {
  const int32_t start = ParagraphAt(first).LogPosition();
  const int32_t end = ParagraphAt(last).EndLogPosition() + 1;
  ReleaseFieldsCrossing(*PieceTable(), ParagraphAt(first).FirstRunIndex(),
                        ParagraphAt(last).LastRunIndex());
  PieceTable()->DeleteContent(
      start, end - start,
      {.document_last_paragraph_selected = false, .allow_partially_deleting_field = true});
}

void PieceTableTableBaseCommand::RemoveOrphanParagraph(int32_t paragraph,
                                                       int32_t nested_level) const {
  const TableCellsManager& cells = TableCellsManagerOf(*PieceTable());
  // The paragraph joins a neighbour within the cell that holds it now (the story when none): a
  // neighbour beyond it belongs to another cell, and a table at the same level there to another
  // parent.
  const TableCell* holder = cells.GetCell(paragraph);
  auto inside = [&](int32_t p) {
    if (p < 0 || p >= PieceTable()->Paragraphs().Count()) return false;
    return !holder || (p >= holder->StartParagraphIndex() && p <= holder->EndParagraphIndex());
  };
  auto at_level = [&](int32_t p) -> TableCell* {
    TableCell* cell = cells.GetCellByNestingLevel(p, nested_level);
    return cell && cell->Table()->NestedLevel() == nested_level &&
                   cell->Table()->ParentCell() == holder
               ? cell
               : nullptr;
  };
  if (paragraph > 0 && inside(paragraph - 1)) {
    if (TableCell* before = at_level(paragraph - 1))
      ChangeCellEndParagraphIndex(*before, paragraph);
    PieceTable()->DeleteContent(ParagraphAt(paragraph - 1).EndLogPosition(), 1, {});
    return;
  }
  if (!inside(paragraph + 1)) return;
  if (TableCell* after = at_level(paragraph + 1)) ChangeCellStartParagraphIndex(*after, paragraph);
  PieceTable()->DeleteContent(ParagraphAt(paragraph).EndLogPosition(), 1, {});
}

void PieceTableTableBaseCommand::DeleteTableRowWithContent(TableRow& row) const {
  Table& table = *row.Table();
  const int32_t level = table.NestedLevel();
  if (row.CellCount() == 0) {
    AddAndExecute(std::make_unique<DeleteTableRowHistoryItem>(PieceTable(), TablesOf(*PieceTable()),
                                                              table.Index(), row.IndexInTable()));
  } else {
    // Each cell keeps one empty paragraph, which goes once the cells are gone.
    for (int32_t i = row.CellCount() - 1; i >= 0; --i) ClearCellContent(*row.GetCell(i));
    const int32_t first = row.FirstCell()->StartParagraphIndex();
    const int32_t last = row.LastCell()->EndParagraphIndex();
    DeleteEmptyTableRowCore(*PieceTable(), table.Index(), row.IndexInTable());
    if (table.Rows().Count() == 0) DeleteTableCore(*PieceTable(), table);
    for (int32_t p = last; p >= first; --p) RemoveOrphanParagraph(p, level);
    return;
  }
  if (table.Rows().Count() == 0) DeleteTableCore(*PieceTable(), table);
}

void PieceTableTableBaseCommand::NormalizeRowsWithContent(Table& table) const {
  for (int32_t r = table.Rows().Count() - 1; r > 0; --r) {
    TableRow& row = *table.Rows().GetItem(r);
    if (row.CellCount() == 0 || !Table::AllCellsHasVerticalMerge(row)) continue;
    if (row.Height().Type() != HeightUnitType::Auto) {
      TableRow& above = *row.Previous();
      const HeightUnitType type = above.Height().Type();
      const int64_t sum = int64_t{above.Height().Value()} + row.Height().Value();
      above.Properties().Height().SetValue(ClampToInt32(sum));
      above.Properties().Height().SetType(type);
    }
    // The cells are continuations whose content has moved up: only their empty paragraphs go.
    DeleteTableRowWithContent(row);
  }
}

// ---------------------------------------------------------------------------------------------
// Insert a row

void PieceTableInsertTableRowCommand::CopyCellFormatting(const TableCell& pattern_cell,
                                                         TableCell& new_cell) {
  qw::PieceTable& story = *PieceTable();
  const Paragraph& pattern = ParagraphAt(pattern_cell.StartParagraphIndex());
  Paragraph& target = ParagraphAt(new_cell.StartParagraphIndex());
  target.InheritStyleAndFormattingFrom(pattern);
  // The first run that shows text, skipping a separator the pattern paragraph may start with.
  int32_t pattern_run_index = pattern.FirstRunIndex();
  if (RunIs<SeparatorTextRun>(story.Run(pattern_run_index)) &&
      pattern_run_index < pattern.LastRunIndex())
    ++pattern_run_index;
  const TextRunBase& pattern_run = *story.Run(pattern_run_index);
  TextRunBase& target_run = *story.Run(target.FirstRunIndex());
  if (target.FirstRunIndex() != target.LastRunIndex()) return;
  const CustomDocumentCapabilitiesOptions& capabilities = DocumentModel()->DocumentCapabilities();
  if (capabilities.CharacterFormattingAllowed())
    target_run.CharacterProperties().CopyFrom(pattern_run.CharacterProperties());
  if (capabilities.CharacterStyleAllowed())
    target_run.SetCharacterStyleIndex(pattern_run.CharacterStyleIndex());
}

void PieceTableInsertTableRowCommand::PerformChange() {
  qw::PieceTable& story = *PieceTable();
  const int32_t count = pattern_row_->CellCount();
  if (count == 0) ThrowInternalException();
  for (int32_t i = 0; i < count; ++i)
    story.InsertParagraph(position_to_paragraphs_insert_, force_visible_);
  for (int32_t i = 0; i < count; ++i) {
    ParagraphAt(new_row_start_paragraph_index_ + i)
        .InheritStyleAndFormattingFrom(
            ParagraphAt(pattern_row_->GetCell(i)->StartParagraphIndex()));
  }
  RestoreCellBounds();
  Table& table = *pattern_row_->Table();
  TableRow& new_row = *CreateTableRowCore(table, new_row_index_);
  new_row.Properties().CopyFrom(pattern_row_->Properties());
  ConvertParagraphsIntoTableRow(new_row, new_row_start_paragraph_index_, count);
  for (int32_t i = 0; i < count; ++i) {
    const TableCell& pattern_cell = *pattern_row_->GetCell(i);
    TableCell& new_cell = *new_row.GetCell(i);
    new_cell.SetStyleIndex(pattern_cell.StyleIndex());
    CopyCellProperties(pattern_cell, new_cell);
    CopyCellFormatting(pattern_cell, new_cell);
    UpdateVerticalMerging(new_row, i, pattern_cell, new_cell);
  }
}

void PieceTableInsertTableRowBelowCommand::PrepareExecution() {
  const Paragraph& end = ParagraphAt(pattern_row_->LastCell()->EndParagraphIndex());
  position_to_paragraphs_insert_ = end.EndLogPosition();
  new_row_start_paragraph_index_ = pattern_row_->LastCell()->EndParagraphIndex() + 1;
  new_row_index_ = pattern_row_->IndexInTable() + 1;
}

void PieceTableInsertTableRowBelowCommand::RestoreCellBounds() {
  TableCell& last = *pattern_row_->LastCell();
  const int32_t end = last.EndParagraphIndex() - pattern_row_->CellCount();
  TableCell* inner = TableCellsManagerOf(*PieceTable()).GetCell(end);
  ChangeCellEndParagraphIndex(last, end);
  // A table nested at the end of the last cell grew at its end as well; as above, the walk stops
  // at the pattern row's own table.
  const int32_t level = pattern_row_->Table()->NestedLevel();
  for (TableCell* cell = inner; cell && cell->Table()->NestedLevel() > level;
       cell = cell->Table()->ParentCell()) {
    if (cell->EndParagraphIndex() != end) ChangeCellEndParagraphIndex(*cell, end);
  }
}

void PieceTableInsertTableRowBelowCommand::CopyCellProperties(const TableCell& pattern_cell,
                                                              TableCell& new_cell) {
  const TableCell* source = &pattern_cell;
  if (pattern_cell.IsContinueVerticalMerging()) {
    const TableCell* first =
        pattern_cell.Table()->GetFirstCellInVerticalMergingGroup(const_cast<TableCell*>(source));
    if (first) source = first;
  }
  new_cell.Properties().CopyFrom(source->Properties());
  // The merge's first cell may span other columns than the pattern cell's row needs.
  new_cell.SetColumnSpan(pattern_cell.ColumnSpan());
}

void PieceTableInsertTableRowBelowCommand::UpdateVerticalMerging(TableRow& new_row, int32_t,
                                                                 const TableCell& pattern_cell,
                                                                 TableCell& new_cell) {
  if (pattern_cell.VerticalMerging() == MergingState::Restart) {
    new_cell.SetVerticalMerging(MergingState::Continue);
    return;
  }
  if (!pattern_cell.IsContinueVerticalMerging()) return;
  // Inside a merge that goes on below the new row, the new cell continues it: taking the state
  // of the merge's first cell would restart the merge and cut it in two.
  TableRow* next = GetNeighbourRow(new_row);
  bool continues_below = false;
  if (next && next->CellCount() > 0) {
    const int32_t index = Table::GetAbsoluteCellIndexInRow(
        *next, pattern_cell.GetStartColumnIndexConsiderRowGrid(), false);
    continues_below =
        index < next->CellCount() && next->GetCell(index)->IsContinueVerticalMerging();
  }
  new_cell.SetVerticalMerging(continues_below ? MergingState::Continue : MergingState::None);
}

void PieceTableInsertTableRowAboveCommand::PrepareExecution() {
  const int32_t start = pattern_row_->FirstCell()->StartParagraphIndex();
  position_to_paragraphs_insert_ = ParagraphAt(start).LogPosition();
  new_row_start_paragraph_index_ = start;
  new_row_index_ = pattern_row_->IndexInTable();
  start_cell_ = TableCellsManagerOf(*PieceTable()).GetCell(start);
}

void PieceTableInsertTableRowAboveCommand::RestoreCellBounds() {
  const int32_t count = pattern_row_->CellCount();
  const int32_t start = new_row_start_paragraph_index_ + count;
  TableCell& first = *pattern_row_->FirstCell();
  ChangeCellStartParagraphIndex(first, start);
  // A table nested at the start of the first cell grew at its start as well; the walk stops at
  // the pattern row's own table, whose enclosing cells keep the new paragraphs.
  const int32_t level = pattern_row_->Table()->NestedLevel();
  for (TableCell* cell = start_cell_; cell && cell->Table()->NestedLevel() > level;
       cell = cell->Table()->ParentCell()) {
    if (cell->StartParagraphIndex() != start) ChangeCellStartParagraphIndex(*cell, start);
  }
}

void PieceTableInsertTableRowAboveCommand::CopyCellProperties(const TableCell& pattern_cell,
                                                              TableCell& new_cell) {
  new_cell.Properties().CopyFrom(pattern_cell.Properties());
}

void PieceTableInsertTableRowAboveCommand::UpdateVerticalMerging(TableRow&, int32_t,
                                                                 const TableCell&,
                                                                 TableCell& new_cell) {
  if (new_cell.VerticalMerging() == MergingState::Restart)
    new_cell.SetVerticalMerging(MergingState::None);
}

// ---------------------------------------------------------------------------------------------
// Insert a column

void NormalizeTablePercentWidths(Table& table) {
  table.ForEachRow([](TableRow& row) {
    int64_t sum = 0;
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      const WidthUnit& width = row.GetCell(i)->Properties().PreferredWidth();
      if (width.Type() != WidthUnitType::FiftiethsOfPercent) return;
      sum += width.Value();
    }
    if (sum <= 5000) return;
    for (int32_t i = 0; i < row.CellCount(); ++i) {
      WidthUnit& width = row.GetCell(i)->Properties().PreferredWidth();
      width.SetValue(static_cast<int32_t>(int64_t{width.Value()} * 5000 / sum));
    }
  });
}

void EqualizeGridAfter(Table& table) {
  int64_t smallest = INT64_MAX;
  table.ForEachRow([&](TableRow& row) {
    if (!row.LastCell()) return;
    smallest = std::min<int64_t>(
        smallest, int64_t{row.LastCell()->GetEndColumnIndexConsiderRowGrid()} + row.GridAfter());
  });
  if (smallest == INT64_MAX) return;
  table.ForEachRow([&](TableRow& row) {
    if (!row.LastCell()) return;
    const int64_t after = smallest - row.LastCell()->GetEndColumnIndexConsiderRowGrid();
    row.SetGridAfter(static_cast<int32_t>(std::clamp<int64_t>(after, 0, INT32_MAX)));
  });
}

void PieceTablePieceTableInsertColumnBase::PerformChange() {
  Table& table = *pattern_cell_->Table();
  const int32_t column = GetColumnIndex();
  // Each row is read once, just before its cell goes in: a cell inserted into one row changes no
  // other row, and the new cell takes one column and no merge. Read in the same pass, a long
  // table is walked once instead of twice.
  Table::GridShape shape;
  shape.rows.resize(static_cast<size_t>(table.Rows().Count()));
  // The cells of the rows ahead are asked of memory while a row takes its cell: the one after
  // next for the cells, the next for their settings (a long table's cells do not stay in the
  // caches, and each cell's read would wait for both in turn).
  const auto prefetch = [&table](int32_t index, bool settings) {
    if (index >= table.Rows().Count()) return;
    const TableRow& row = *table.Rows().GetItem(index);
    for (int32_t c = 0; c < row.CellCount(); ++c) {
      if (settings)
        row.GetCell(c)->PrefetchGeneralSettings();
      else
        row.GetCell(c)->PrefetchCell();
    }
  };
  prefetch(0, false);
  prefetch(1, false);
  prefetch(0, true);
  for (int32_t i = 0; i < table.Rows().Count(); ++i) {
    prefetch(i + 2, false);
    prefetch(i + 1, true);
    TableRow& row = *table.Rows().GetItem(i);
    Table::GridShape::Row& row_shape = shape.rows[static_cast<size_t>(i)];
    shape.merges = Table::ReadRowGridShape(row, row_shape) || shape.merges;
    const int32_t found = FindCellIndex(column, row_shape);
    TableCell* added = InsertCellInRow(row, found >= 0 ? row.GetCell(found) : nullptr);
    if (added)
      row_shape.spans.insert(row_shape.spans.begin() + added->IndexInRow(), added->ColumnSpan());
  }
  // The other tables are untouched: a table without merges leaves every merge as valid as the
  // edit found it.
  edit_keeps_vertical_merges_valid_ = !table.NormalizeTableGridAndCellColumnSpans(shape);
  NormalizeTablePercentWidths(table);
}

TableCell* PieceTablePieceTableInsertColumnBase::CreateCell(TableRow& row, int32_t index,
                                                            int32_t start_paragraph_index,
                                                            int32_t end_paragraph_index) {
  return CreateTableCellCore(row, index, start_paragraph_index, end_paragraph_index);
}

void PieceTablePieceTableInsertColumnBase::ApplyPatternSettings(TableCell& new_cell,
                                                                const TableCell& source) const {
  // The copy and the three changes as one batch of the cell's properties, reported once.
  PropertiesUpdateScope update(new_cell.Properties());
  new_cell.Properties().CopyFrom(source.Properties());
  new_cell.Properties().PreferredWidth().CopyFrom(pattern_cell_->Properties().PreferredWidth());
  new_cell.SetColumnSpan(1);
  new_cell.SetVerticalMerging(MergingState::None);
}

TableCell* PieceTablePieceTableInsertColumnBase::InsertCellBefore(TableRow&, TableCell& cell) {
  TableCell& result = *InsertEmptyCellBefore(cell, force_visible_);
  result.SetStyleIndex(cell.StyleIndex());
  ApplyPatternSettings(result, cell);
  return &result;
}

TableCell* PieceTablePieceTableInsertColumnBase::InsertCellAfter(TableRow&, TableCell& cell) {
  TableCell* next = cell.NextCellInRow();
  TableCell& result = *InsertEmptyCellAfter(cell, force_visible_);
  result.SetStyleIndex(cell.StyleIndex());
  ApplyPatternSettings(result, next ? *next : cell);
  return &result;
}

int32_t PieceTableInsertColumnToTheLeft::GetColumnIndex() {
  return pattern_cell_->GetStartColumnIndexConsiderRowGrid();
}

namespace {

// As Table::GetAbsoluteCellIndexInRow over a row's shape; also where the cell found starts.
int32_t CellIndexAtColumn(const Table::GridShape::Row& row, int32_t column_index,
                          int64_t* start_column) {
  const auto count = static_cast<int32_t>(row.spans.size());
  int64_t start = row.before;
  int64_t remainder = int64_t{column_index} - start;
  int32_t index = 0;
  while (remainder > 0 && index < count) {
    const int32_t span = row.spans[static_cast<size_t>(index)];
    remainder -= span;
    if (remainder >= 0) {
      ++index;
      start += span;
    }
  }
  if (start_column) *start_column = start;
  return index;
}

}  // namespace

int32_t PieceTableInsertColumnToTheLeft::FindCellIndex(int32_t column_index,
                                                       const Table::GridShape::Row& row) const {
  if (row.spans.empty()) return -1;
  const int32_t index = CellIndexAtColumn(row, column_index, nullptr);
  return index < static_cast<int32_t>(row.spans.size()) ? index : -1;
}

TableCell* PieceTableInsertColumnToTheLeft::InsertCellInRow(TableRow& row, TableCell* found_cell) {
  TableCell* cell = found_cell ? found_cell : row.LastCell();
  return cell ? InsertCellBefore(row, *cell) : nullptr;
}

int32_t PieceTableInsertColumnToTheRight::GetColumnIndex() {
  return pattern_cell_->GetEndColumnIndexConsiderRowGrid();
}

int32_t PieceTableInsertColumnToTheRight::FindCellIndex(int32_t column_index,
                                                        const Table::GridShape::Row& row) const {
  if (row.spans.empty()) return -1;
  int64_t start = 0;
  const int32_t index = CellIndexAtColumn(row, column_index, &start);
  if (index >= static_cast<int32_t>(row.spans.size())) return -1;
  // As TableCell::GetEndColumnIndexConsiderRowGrid of the cell covering the column.
  const int64_t first = std::clamp<int64_t>(start, INT32_MIN, INT32_MAX);
  const int64_t end =
      std::clamp<int64_t>(first + row.spans[static_cast<size_t>(index)] - 1, INT32_MIN, INT32_MAX);
  if (end == column_index) return index;
  return index > 0 ? index - 1 : -1;
}

TableCell* PieceTableInsertColumnToTheRight::InsertCellInRow(TableRow& row, TableCell* found_cell) {
  if (found_cell) return InsertCellAfter(row, *found_cell);
  return row.FirstCell() ? InsertCellBefore(row, *row.FirstCell()) : nullptr;
}

TableRow* CreateTableRowCore(PieceTable& piece_table, Table& table, int32_t row_index) {
  PieceTableCreateRowEmptyCommand command(piece_table, table, row_index);
  command.Execute();
  return command.InsertedRow();
}

TableCell* CreateTableCellCore(PieceTable& piece_table, TableRow& row, int32_t insert_index,
                               int32_t start_paragraph_index, int32_t end_paragraph_index) {
  PieceTableCreateCellEmptyCommand command(piece_table, row, insert_index, start_paragraph_index,
                                           end_paragraph_index);
  command.Execute();
  return command.InsertedCell();
}

Table* CreateTableCore(PieceTable& piece_table, TableCell* source_cell) {
  PieceTableCreateEmptyTableCommand command(piece_table, source_cell);
  command.Execute();
  return command.NewTable();
}

}  // namespace qw
