#include "model/tables/table_merge_commands.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/exception.h"
#include "model/core/document_model_position.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/editing/copy_fields_operation.h"
#include "model/formatting/style_base.h"
#include "model/story/copy_manager.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_grid_calculator.h"
#include "model/tables/table_history_items.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {

namespace {

// Ends the target paragraph at the copy manager's position with a new mark that takes the look
// of `source`, and moves the position to the start of the paragraph after it.
void InsertCopiedParagraphMark(const PieceTable& source, const SimpleParagraph& paragraph,
                               PieceTable& target, SimpleDocumentModelCopyManager& manager) {
  DocumentModelPosition& position = manager.TargetPosition();
  const int32_t log_position = position.LogPosition();
  const int32_t target_paragraph = position.ParagraphIndex();
  const int32_t mark = target.InsertParagraphCore(target_paragraph, log_position, false);
  manager.OnTargetParagraphInserted(paragraph, *target.Paragraphs().GetItem(target_paragraph),
                                    *source.Run(paragraph.LastRunIndex()), *target.Run(mark));
  position = DocumentModelPosition::FromLogPosition(&target, log_position + 1);
}

SimpleDocumentModelCopyManager MakeCopyManager(const PieceTable& source, PieceTable& target) {
  return SimpleDocumentModelCopyManager(const_cast<PieceTable*>(&source), &target,
                                        ParagraphNumerationCopyOptions::CopyAlways,
                                        FormattingCopyOptions::KeepSourceFormatting);
}

// The fields lying wholly in the source's runs from `first_run` to `last_run`, whose runs were
// copied one for one to the target's runs from `target_run` on, join the target's fields there
// (with their nesting and hyperlink data) as they are: nothing is updated.
void CopyFieldsOfRuns(PieceTable& source, int32_t first_run, int32_t last_run, PieceTable& target,
                      int32_t target_run) {
  if (source.Fields().Count() == 0 || last_run < first_run) return;
  const int32_t start = DocumentModelPosition::FromRunStart(&source, first_run).LogPosition();
  const int32_t end = DocumentModelPosition::FromRunEnd(&source, last_run).LogPosition();
  CopyFieldsOperation fields(source, target);
  fields.SetSuppressFieldsUpdate(true);
  fields.Execute(source.ObtainAffectedRunInfo(start, end - start), target_run);
  fields.UpdateCopiedFields();
}

// The paragraphs `first` to `last` of the source, marks included, go to the start of the
// (empty) target story, whose own last paragraph stays after them; the fields within them come
// along.
void CopyParagraphsToStoryStart(const PieceTable& source, int32_t first, int32_t last,
                                PieceTable& target) {
  SimpleDocumentModelCopyManager manager = MakeCopyManager(source, target);
  manager.TargetPosition() = DocumentModelPosition::FromLogPosition(&target, 0);
  for (int32_t p = first; p <= last; ++p) {
    const Paragraph& paragraph = *source.Paragraphs().GetItem(p);
    CopyParagraphRuns(source, paragraph, manager);
    InsertCopiedParagraphMark(source, paragraph, target, manager);
  }
  CopyFieldsOfRuns(const_cast<PieceTable&>(source),
                   source.Paragraphs().GetItem(first)->FirstRunIndex(),
                   source.Paragraphs().GetItem(last)->LastRunIndex(), target, 0);
}

// The source's paragraphs but its own last one follow the target paragraph as paragraphs of
// their own: the target paragraph keeps its mark, the last copied paragraph ends with the mark
// that the target paragraph had, in the look of its source paragraph. The fields within them
// come along.
void CopyParagraphsAfter(const PieceTable& source, PieceTable& target, int32_t target_paragraph) {
  const int32_t count = source.Paragraphs().Count() - 1;
  if (count <= 0) return;
  SimpleDocumentModelCopyManager manager = MakeCopyManager(source, target);
  const int32_t end = target.Paragraphs().GetItem(target_paragraph)->EndLogPosition();
  target.InsertParagraphCore(target_paragraph, end, false);
  manager.TargetPosition() = DocumentModelPosition::FromLogPosition(&target, end + 1);
  const int32_t first_target_run = manager.TargetPosition().RunIndex();
  for (int32_t p = 0; p < count; ++p) {
    const Paragraph& paragraph = *source.Paragraphs().GetItem(p);
    CopyParagraphRuns(source, paragraph, manager);
    if (p + 1 < count) {
      InsertCopiedParagraphMark(source, paragraph, target, manager);
      continue;
    }
    SimpleParagraph& last = *target.Paragraphs().GetItem(manager.TargetPosition().ParagraphIndex());
    manager.OnTargetParagraphInserted(paragraph, last, *source.Run(paragraph.LastRunIndex()),
                                      *target.Run(last.LastRunIndex()));
  }
  // The runs went over one for one, the last paragraph's mark aside (the target's own stays).
  CopyFieldsOfRuns(const_cast<PieceTable&>(source), 0,
                   source.Paragraphs().GetItem(count - 1)->LastRunIndex() - 1, target,
                   first_target_run);
}

// Whether a row other than `row` has two of its parts (grid before, cells, grid after) meet at
// the grid column. The rows nearest `row` are looked at first: in most tables they answer.
bool IsColumnEdgeOfAnotherRow(const Table& table, const TableRow& row, int32_t column) {
  const int32_t count = table.Rows().Count();
  const int32_t index = row.IndexInTable();
  auto has_edge = [&](int32_t r) {
    const TableRow& other = *table.Rows().GetItem(r);
    int64_t edge = other.GridBefore();
    if (edge == column) return true;
    for (int32_t i = 0; i < other.CellCount() && edge < column; ++i) {
      edge += other.GetCell(i)->ColumnSpan();
      if (edge == column) return true;
    }
    return false;
  };
  for (int32_t distance = 1; distance < count; ++distance) {
    if (index - distance >= 0 && has_edge(index - distance)) return true;
    if (index + distance < count && has_edge(index + distance)) return true;
    if (index - distance < 0 && index + distance >= count) break;
  }
  return false;
}

}  // namespace

bool HasNestedTables(const PieceTable& piece_table, const TableCell& cell) {
  const StoryTables* tables = FindStoryTables(piece_table);
  if (!tables) return false;
  const int32_t level = cell.Table()->NestedLevel();
  for (int32_t p = cell.StartParagraphIndex(); p <= cell.EndParagraphIndex(); ++p) {
    const TableCell* inner = tables->TableCellsManager().GetCell(p);
    if (inner && inner->Table()->NestedLevel() > level) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Merging two cells

PieceTableMergeTableCellsCommandBase::PieceTableMergeTableCellsCommandBase(
    qw::PieceTable& piece_table, TableCell& cell)
    : PieceTableTableBaseCommand(piece_table), cell_(&cell) {}

PieceTableMergeTableCellsCommandBase::~PieceTableMergeTableCellsCommandBase() = default;

TableCellParagraphRange PieceTableMergeTableCellsCommandBase::GetCellRange(
    const TableCell& cell) const {
  return {cell.StartParagraphIndex(), cell.EndParagraphIndex()};
}

bool PieceTableMergeTableCellsCommandBase::IsCellEmpty(const TableCell& cell) const {
  return cell.StartParagraphIndex() == cell.EndParagraphIndex() &&
         ParagraphAt(cell.StartParagraphIndex()).Length() == 1;
}

void PieceTableMergeTableCellsCommandBase::MoveContentWithNestedTables(TableCell& other) {
  const int32_t level = cell_->Table()->NestedLevel();
  const bool first_empty = IsCellEmpty(*cell_);
  const TableCellParagraphRange range = GetCellRange(other);
  const int32_t count = range.end_paragraph_index - range.start_paragraph_index + 1;
  // The tables nested in the other cell, each after the one holding it.
  std::vector<Table*> nested;
  TablesOf(*PieceTable()).ForEach([&](Table& table) {
    if (table.NestedLevel() <= level || table.Rows().Count() == 0) return;
    const int32_t start = table.StartParagraphIndex();
    if (start >= range.start_paragraph_index && start <= range.end_paragraph_index)
      nested.push_back(&table);
  });
  std::stable_sort(nested.begin(), nested.end(), [](const Table* a, const Table* b) {
    if (a->NestedLevel() != b->NestedLevel()) return a->NestedLevel() < b->NestedLevel();
    return a->StartParagraphIndex() < b->StartParagraphIndex();
  });
  CopyRangeToModel(range);
  const int32_t end = cell_->EndParagraphIndex();
  const TableCellList deeper =
      TableCellsManagerOf(*PieceTable()).GetCellsByParagraphIndex(end, level + 1);
  InsertCopiedContent();
  copy_document_model_.reset();
  // A table nested at the end of this cell took the copies in: they follow it, in this cell.
  for (auto it = deeper.rbegin(); it != deeper.rend(); ++it)
    if ((*it)->EndParagraphIndex() != end) ChangeCellEndParagraphIndex(**it, end);
  if (cell_->EndParagraphIndex() != end + count) ChangeCellEndParagraphIndex(*cell_, end + count);
  // The nested tables again over the copies, the other cell's place taken by this one.
  const int32_t offset = end + 1 - other.StartParagraphIndex();
  std::unordered_map<const TableCell*, TableCell*> copies{{&other, cell_}};
  for (const Table* source : nested) {
    const auto parent = copies.find(source->ParentCell());
    if (parent == copies.end()) ThrowInternalException();
    Table& table = *CreateTableCore(parent->second);
    table.TableProperties().CopyFrom(source->TableProperties());
    table.SetStyleIndex(source->StyleIndex());
    for (int32_t r = 0; r < source->Rows().Count(); ++r) {
      const TableRow& source_row = *source->Rows().GetItem(r);
      TableRow& row = *CreateTableRowCore(table, r);
      row.Properties().CopyFrom(source_row.Properties());
      row.TablePropertiesException().CopyFrom(source_row.TablePropertiesException());
      for (int32_t i = 0; i < source_row.CellCount(); ++i) {
        const TableCell& source_cell = *source_row.GetCell(i);
        TableCell& cell = *CreateTableCellCore(row, i, source_cell.StartParagraphIndex() + offset,
                                               source_cell.EndParagraphIndex() + offset);
        cell.Properties().CopyFrom(source_cell.Properties());
        cell.SetStyleIndex(source_cell.StyleIndex());
        copies.emplace(&source_cell, &cell);
      }
    }
  }
  ClearCellContent(other);
  if (first_empty)
    PieceTable()->DeleteContent(ParagraphAt(cell_->StartParagraphIndex()).LogPosition(), 1,
                                {.document_last_paragraph_selected = false});
}

void PieceTableMergeTableCellsCommandBase::CopyRangeToModel(const TableCellParagraphRange& range) {
  copy_document_model_ = PieceTable()->DocumentModel()->CreateNew();
  copy_document_model_->Flags().SetIntermediateModel(true);
  qw::PieceTable& target = *copy_document_model_->MainPieceTable();
  InModelUpdate(*copy_document_model_, [&] {
    CopyParagraphsToStoryStart(*PieceTable(), range.start_paragraph_index,
                               range.end_paragraph_index, target);
  });
}

void PieceTableMergeTableCellsCommandBase::DeleteOtherContent(
    TableCell& other, const TableCellParagraphRange& range) {
  if (IsCellEmpty(other)) return;
  // The other cell keeps one empty paragraph: its last mark.
  const int32_t start = ParagraphAt(range.start_paragraph_index).LogPosition();
  const int32_t end = ParagraphAt(range.end_paragraph_index).EndLogPosition();
  PieceTable()->DeleteContent(start, end - start, {.document_last_paragraph_selected = false});
}

void PieceTableMergeTableCellsCommandBase::InsertCopiedContent() {
  if (!copy_document_model_) return;
  CopyParagraphsAfter(*copy_document_model_->MainPieceTable(), *PieceTable(),
                      cell_->EndParagraphIndex());
}

void PieceTableMergeTableCellsCommandBase::RemoveEmptyParagraph(bool first_empty,
                                                                bool other_empty) {
  // An empty other cell brought nothing; an empty receiving cell loses its empty paragraph.
  if (!first_empty || other_empty) return;
  PieceTable()->DeleteContent(ParagraphAt(cell_->StartParagraphIndex()).LogPosition(), 1,
                              {.document_last_paragraph_selected = false});
}

void PieceTableMergeTableCellsCommandBase::PerformChange() {
  TableCell* other = GetOtherCell();
  if (!other) return;
  if (HasNestedTables(*PieceTable(), *other)) MoveContentWithNestedTables(*other);
  const TableCellParagraphRange range = GetCellRange(*other);
  const bool first_empty = IsCellEmpty(*cell_);
  const bool other_empty = IsCellEmpty(*other);
  // Copied out first: content that cannot be copied is refused before the table changes.
  if (!other_empty) CopyRangeToModel(range);
  UpdateMergedCells(*other);
  DeleteOtherContent(*other, range);
  InsertCopiedContent();
  RemoveEmptyParagraph(first_empty, other_empty);
  Table& table = *cell_->Table();
  if (!table_known_normal_) {
    table.NormalizeCellColumnSpans();
    // A merge of cells that take part in vertical merges can leave a continuation without its
    // head: such merges are released.
    table.RemoveInvalidVerticalSpans(true);
  }
  left_table_normal_ = true;
  if (suppress_normalize_table_rows_) return;
  // Rows that go can take grid columns with them.
  const int32_t rows = table.Rows().Count();
  NormalizeRowsWithContent(table);
  left_table_normal_ = table.Rows().Count() == rows;
}

void PieceTableMergeTwoTableCellsHorizontallyCommand::UpdateMergedCells(TableCell& other) {
  cell_->SetColumnSpan(ClampToInt32(int64_t{cell_->ColumnSpan()} + other.ColumnSpan()));
  PreferredWidth& width = cell_->Properties().PreferredWidth();
  width.SetValue(
      ClampToInt32(int64_t{width.Value()} + other.Properties().PreferredWidth().Value()));
}

void PieceTableMergeTwoTableCellsHorizontallyCommand::PerformChange() {
  TableCell* other = GetOtherCell();
  if (!other) return;
  if (HasNestedTables(*PieceTable(), *other)) MoveContentWithNestedTables(*other);
  const bool first_empty = IsCellEmpty(*cell_);
  const bool other_empty = IsCellEmpty(*other);
  const int32_t end = other->EndParagraphIndex();
  // The grid column where the two cells meet, which the row loses.
  const int32_t edge =
      ClampToInt32(int64_t{cell_->GetStartColumnIndexConsiderRowGrid()} + cell_->ColumnSpan());
  const bool merged_vertically = cell_->VerticalMerging() != MergingState::None ||
                                 other->VerticalMerging() != MergingState::None;
  UpdateMergedCells(*other);
  need_delete_next_table_cell_ = true;
  DeleteTableCellWithNestedTables(other->Table()->Index(), other->RowIndex(), other->IndexInRow());
  ChangeCellEndParagraphIndex(*cell_, end);
  // An empty cell leaves no empty paragraph behind: the receiving cell's when it was empty, else
  // the other's, which now ends the cell and goes with the mark before it.
  if (first_empty || other_empty) {
    const int32_t paragraph = first_empty ? cell_->StartParagraphIndex() : end - 1;
    PieceTable()->DeleteContent(ParagraphAt(paragraph).EndLogPosition(), 1,
                                {.document_last_paragraph_selected = false});
  }
  Table& table = *cell_->Table();
  keeps_vertical_merges_valid_ = !merged_vertically;
  // Every edit leaves its table normalised: the spans match the grid and no merge is broken. Two
  // cells outside vertical merges, meeting where another row has an edge too, leave the grid and
  // the merges as they were, so the whole table need not be normalised again; that keeps a
  // merge's cost the same in a table of any length.
  if (!merged_vertically && IsColumnEdgeOfAnotherRow(table, *cell_->Row(), edge)) return;
  table.NormalizeCellColumnSpans();
  // A merge of cells that take part in vertical merges can leave a continuation without its
  // head: such merges are released.
  table.RemoveInvalidVerticalSpans(true);
  if (!suppress_normalize_table_rows_) NormalizeRowsWithContent(table);
}

TableCell* PieceTableMergeTwoTableCellsVerticallyCommand::GetOtherCell() {
  return FindCellByStartColumn(cell_->Row()->Next(), cell_->GetStartColumnIndexConsiderRowGrid());
}

void PieceTableMergeTwoTableCellsVerticallyCommand::UpdateMergedCells(TableCell& other) {
  // A cell that continues a merge already takes the other into that merge.
  if (!cell_->IsContinueVerticalMerging()) cell_->SetVerticalMerging(MergingState::Restart);
  other.SetVerticalMerging(MergingState::Continue);
}

int32_t PieceTableMergeTableCellsHorizontallyCommand::FindLastMergedCellIndex(
    const TableRow& row, int32_t start_index, int32_t column_count) {
  int64_t left = column_count;
  int32_t index = start_index;
  for (; index < row.CellCount() - 1; ++index) {
    left -= row.GetCell(index)->ColumnSpan();
    if (left <= 0) break;
  }
  return index;
}

void PieceTableMergeTableCellsHorizontallyCommand::PerformChange() {
  TableRow& row = *cell_->Row();
  const int32_t first = cell_->IndexInRow();
  const int32_t last = FindLastMergedCellIndex(row, first, count_);
  for (int32_t j = last - 1; j >= first; --j) {
    PieceTableMergeTwoTableCellsHorizontallyCommand merge(*PieceTable(), *row.GetCell(j));
    merge.SetSuppressNormalizeTableRows(true);
    merge.Execute();
  }
}

void PieceTableMergeTableCellsVerticallyCommand::PerformChange() {
  Table& table = *cell_->Table();
  const int32_t column = cell_->GetStartColumnIndexConsiderRowGrid();
  const int32_t first = cell_->RowIndex();
  const int32_t last = std::min<int64_t>(int64_t{first} + count_ - 2, table.Rows().Count() - 2);
  bool known_normal = table_known_normal_;
  for (int32_t k = last; k >= first; --k) {
    TableCell* cell = FindCellByStartColumn(table.Rows().GetItem(k), column);
    if (!cell) continue;
    PieceTableMergeTwoTableCellsVerticallyCommand merge(*PieceTable(), *cell);
    merge.SetSuppressNormalizeTableRows(true);
    merge.SetTableKnownNormal(known_normal);
    merge.Execute();
    // Repaired by that merge, the table stays so through the ones after it.
    known_normal = known_normal || merge.LeftTableNormal();
  }
  // Rows that go can take grid columns with them.
  const int32_t rows = table.Rows().Count();
  NormalizeRowsWithContent(table);
  left_table_normal_ = known_normal && table.Rows().Count() == rows;
}

// ---------------------------------------------------------------------------------------------
// Splitting a cell into rows

int32_t PieceTableSplitTableCellsVertically::GetLastSplitCellIndex() {
  const int64_t last = int64_t{pattern_cell_->IndexInRow()} + std::max(columns_count_, 1) - 1;
  return static_cast<int32_t>(std::min<int64_t>(last, pattern_cell_->Row()->CellCount() - 1));
}

void PieceTableSplitTableCellsVertically::SplitRowHeight(TableRow& row) {
  const RowHeight& height = row.Height();
  const HeightUnitType type = height.Type();
  const int32_t value = height.Value() / parts_count_;
  row.Properties().Height().SetValue(value);
  row.Properties().Height().SetType(type);
  for (int32_t i = 1; i < parts_count_; ++i) {
    PieceTableInsertTableRowBelowCommand insert(*PieceTable(), row, force_visible_);
    insert.Execute();
  }
}

void PieceTableSplitTableCellsVertically::SplitMergedCell(TableCell& cell) {
  const std::vector<TableCell*> group = cell.GetVerticalSpanCells();
  const int32_t size = static_cast<int32_t>(group.size());
  // At least one part and at most one per cell of the group: the run length is never 0.
  const int32_t parts = std::clamp(parts_count_, 1, size);
  if (parts == size) {
    for (TableCell* member : group) member->SetVerticalMerging(MergingState::None);
    return;
  }
  const int32_t run = size / parts;
  for (int32_t i = 0; i < size; i += run) {
    // A run of one cell merges nothing.
    const bool alone = std::min(i + run, size) - i == 1;
    group[static_cast<size_t>(i)]->SetVerticalMerging(alone ? MergingState::None
                                                            : MergingState::Restart);
  }
}

void PieceTableSplitTableCellsVertically::SplitMergedCells(const std::vector<TableCell*>& cells) {
  for (TableCell* cell : cells)
    if (cell->VerticalMerging() == MergingState::Restart) SplitMergedCell(*cell);
}

void PieceTableSplitTableCellsVertically::PerformChange() {
  if (parts_count_ <= 1) return;
  TableRow& row = *pattern_cell_->Row();
  const int32_t first = pattern_cell_->IndexInRow();
  const int32_t last = GetLastSplitCellIndex();
  if (pattern_cell_->VerticalMerging() == MergingState::Restart) {
    std::vector<TableCell*> cells;
    for (int32_t i = first; i <= last; ++i) cells.push_back(row.GetCell(i));
    SplitMergedCells(cells);
    return;
  }
  SplitRowHeight(row);
  Table& table = *row.Table();
  bool known_normal = false;
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    if (i >= first && i <= last) continue;
    TableCell* head = table.GetFirstCellInVerticalMergingGroup(row.GetCell(i));
    if (!head) head = row.GetCell(i);
    const int32_t rows = parts_count_ + (row.IndexInTable() - head->RowIndex());
    PieceTableMergeTableCellsVerticallyCommand merge(*PieceTable(), *head, rows);
    merge.SetTableKnownNormal(known_normal);
    merge.Execute();
    known_normal = merge.LeftTableNormal();
  }
}

// ---------------------------------------------------------------------------------------------
// Splitting a table

int32_t PieceTableSplitTableCommand::InsertSeparatorParagraph(int32_t log_position) {
  qw::PieceTable& story = *PieceTable();
  story.InsertParagraph(log_position, false);
  const int32_t index = story.FindParagraphIndex(log_position);
  Paragraph& paragraph = ParagraphAt(index);
  paragraph.ParagraphProperties().Reset();
  paragraph.SetParagraphStyleIndex(StyleCollectionBase::kDefaultItemIndex);
  story.Run(paragraph.FirstRunIndex())->CharacterProperties().Reset();
  return index;
}

void PieceTableSplitTableCommand::SplitBeforeFirstRow(Table& table) {
  TableCell& first = *table.FirstRow()->FirstCell();
  const int32_t paragraph = first.StartParagraphIndex();
  TableCell* innermost = TableCellsManagerOf(*PieceTable()).GetCell(paragraph);
  InsertSeparatorParagraph(ParagraphAt(paragraph).LogPosition());
  // The new paragraph went into the innermost cell holding the row's first paragraph: it moves
  // out of every cell up to the row's own.
  for (TableCell* cell = innermost; cell && cell != &first; cell = cell->Table()->ParentCell())
    if (cell->StartParagraphIndex() == paragraph)
      ChangeCellStartParagraphIndex(*cell, paragraph + 1);
  ChangeCellStartParagraphIndex(first, paragraph + 1);
}

void PieceTableSplitTableCommand::InsertMovedRows(Table& table) {
  Table& lower = *CreateTableCore(table.ParentCell());
  lower.TableProperties().CopyFrom(table.TableProperties());
  lower.SetStyleIndex(table.StyleIndex());
  while (table.Rows().Count() > row_index_) {
    MoveTableRowToOtherTable(*PieceTable(), lower, *table.Rows().GetItem(row_index_));
  }
  lower.NormalizeCellColumnSpans();
  lower.NormalizeTableCellVerticalMerging();
}

void PieceTableSplitTableCommand::PerformChange() {
  Table& table = *TablesOf(*PieceTable()).GetTable(table_index_);
  if (row_index_ < 0 || row_index_ >= table.Rows().Count())
    ThrowArgumentExceptionForIntegerValue(u"rowIndex", row_index_);
  if (row_index_ == 0) {
    SplitBeforeFirstRow(table);
    return;
  }
  // The separator paragraph goes before the row's first paragraph, out of the row's cells, and
  // the rows from there on move to a table of their own.
  TableRow& row = *table.Rows().GetItem(row_index_);
  const int32_t paragraph = row.FirstCell()->StartParagraphIndex();
  TableCell* innermost = TableCellsManagerOf(*PieceTable()).GetCell(paragraph);
  InsertSeparatorParagraph(ParagraphAt(paragraph).LogPosition());
  for (TableCell* cell = innermost; cell && cell != row.FirstCell();
       cell = cell->Table()->ParentCell())
    if (cell->StartParagraphIndex() == paragraph)
      ChangeCellStartParagraphIndex(*cell, paragraph + 1);
  ChangeCellStartParagraphIndex(*row.FirstCell(), paragraph + 1);
  InsertMovedRows(table);
  table.NormalizeCellColumnSpans();
  table.NormalizeTableCellVerticalMerging();
}

// ---------------------------------------------------------------------------------------------
// Joining tables

PieceTableJoinSeveralTablesCommand::PieceTableJoinSeveralTablesCommand(qw::PieceTable& piece_table,
                                                                       std::vector<Table*> tables)
    : PieceTableTableBaseCommand(piece_table), tables_(std::move(tables)) {
  if (tables_.empty()) ThrowArgumentExceptionForObjectValue(u"tables", std::nullopt);
  const TableRow* last_row = tables_.front()->LastRow();
  if (last_row && last_row->LastCell())
    join_position_ = ParagraphAt(last_row->LastCell()->EndParagraphIndex()).EndLogPosition();
}

void PieceTableJoinSeveralTablesCommand::PerformChange() {
  Table& target = *tables_.front();
  const int32_t percent_base = GetPercentBaseWidth(target);
  const DocumentModelUnitToLayoutUnitConverter& converter =
      DocumentModel()->ToDocumentLayoutUnitConverter();
  std::vector<std::vector<TableGridColumn>> grids;
  std::vector<int32_t> row_counts;
  for (Table* table : tables_) {
    JoinTableWidthsCalculator widths(converter, percent_base);
    TableGridCalculator calculator(&widths, percent_base, {});
    grids.push_back(calculator.CalculateTableGrid(*table, percent_base)->columns);
    row_counts.push_back(table->Rows().Count());
  }
  for (size_t i = 1; i < tables_.size(); ++i) {
    Table& table = *tables_[i];
    while (table.Rows().Count() > 0)
      MoveTableRowToOtherTable(*PieceTable(), target, *table.FirstRow());
    DeleteTableFromTableCollection(*PieceTable(), table);
  }
  TableGridMerger(tables_).MergeGrids(grids, row_counts);
}

void TableGridMerger::MergeGrids(const std::vector<std::vector<TableGridColumn>>& grids,
                                 const std::vector<int32_t>& row_counts) {
  Table& target = *tables_.front();
  const size_t table_count = std::min(grids.size(), row_counts.size());
  constexpr int32_t kUnset = kMaxInt;
  // The edges of each table and the rows it brought, as indexes into the target's rows.
  std::vector<std::vector<PositionInfo>> edges(table_count);
  std::vector<int32_t> first_rows(table_count);
  int64_t next_row = 0;
  for (size_t t = 0; t < table_count; ++t) {
    first_rows[t] = static_cast<int32_t>(std::min<int64_t>(next_row, INT32_MAX));
    next_row += row_counts[t];
    std::vector<PositionInfo>& e = edges[t];
    e.push_back({.position = 0, .min_left = 0, .max_right = kUnset});
    int64_t sum = 0;
    for (const TableGridColumn& column : grids[t]) {
      sum += column.width;
      e.push_back({.position = ClampToInt32(sum), .min_left = kUnset, .max_right = kUnset});
    }
    const int32_t last_edge = static_cast<int32_t>(e.size()) - 1;
    for (int32_t r = 0; r < row_counts[t]; ++r) {
      const int32_t row_index = first_rows[t] + r;
      if (row_index >= target.Rows().Count()) break;
      const TableRow& row = *target.Rows().GetItem(row_index);
      int64_t a = row.GridBefore();
      for (int32_t i = 0; i < row.CellCount() && a <= last_edge; ++i) {
        const int64_t b = std::min<int64_t>(a + row.GetCell(i)->ColumnSpan(), last_edge);
        e[static_cast<size_t>(a)].max_right = static_cast<int32_t>(b);
        e[static_cast<size_t>(b)].min_left = static_cast<int32_t>(a);
        a = b;
      }
    }
  }
  // One sorted list of positions; an edge within reach of one already there snaps to it when
  // the cells at that edge keep a width.
  std::vector<int32_t> positions{0};
  for (std::vector<PositionInfo>& e : edges) {
    const int32_t count = static_cast<int32_t>(e.size());
    for (int32_t k = 0; k < count; ++k) {
      PositionInfo& edge = e[static_cast<size_t>(k)];
      auto at = std::lower_bound(positions.begin(), positions.end(), edge.position);
      if (at != positions.end() && *at == edge.position) continue;
      if (at != positions.end() && int64_t{*at} - edge.position < kSnapDistance) {
        const bool below_next = k + 1 >= count || *at < e[static_cast<size_t>(k + 1)].position;
        const bool below_right = edge.max_right < 0 || edge.max_right >= count ||
                                 *at < e[static_cast<size_t>(edge.max_right)].position;
        if (below_next && below_right) {
          edge.position = *at;
          continue;
        }
      }
      if (at != positions.begin() && int64_t{edge.position} - *(at - 1) < kSnapDistance) {
        const int32_t down = *(at - 1);
        const bool above_previous = k == 0 || down >= e[static_cast<size_t>(k - 1)].position;
        const bool above_left = edge.min_left < 0 || edge.min_left >= count ||
                                down > e[static_cast<size_t>(edge.min_left)].position;
        if (above_previous && above_left) {
          edge.position = down;
          continue;
        }
      }
      positions.insert(at, edge.position);
    }
  }
  auto index_of = [&](int32_t position) {
    auto at = std::lower_bound(positions.begin(), positions.end(), position);
    if (at == positions.end() || *at != position) ThrowInternalException();
    return static_cast<int32_t>(at - positions.begin());
  };
  for (size_t t = 0; t < table_count; ++t) {
    const std::vector<PositionInfo>& e = edges[t];
    const int32_t last_edge = static_cast<int32_t>(e.size()) - 1;
    auto count = [&](int64_t x, int64_t y) {
      x = std::clamp<int64_t>(x, 0, last_edge);
      y = std::clamp<int64_t>(y, 0, last_edge);
      return index_of(e[static_cast<size_t>(y)].position) -
             index_of(e[static_cast<size_t>(x)].position);
    };
    for (int32_t r = 0; r < row_counts[t]; ++r) {
      const int32_t row_index = first_rows[t] + r;
      if (row_index >= target.Rows().Count()) break;
      TableRow& row = *target.Rows().GetItem(row_index);
      const int32_t before = row.GridBefore();
      const int32_t after = row.GridAfter();
      int64_t edge = before;
      if (before != 0) row.SetGridBefore(count(0, before));
      for (int32_t i = 0; i < row.CellCount(); ++i) {
        TableCell& cell = *row.GetCell(i);
        const int32_t span = cell.ColumnSpan();
        const int64_t end = edge + span;
        // A span has no use flag: an equal one needs no change.
        const int32_t new_span = std::max(count(edge, end), 1);
        if (new_span != span) cell.SetColumnSpan(new_span);
        edge = end;
      }
      if (after != 0) row.SetGridAfter(count(edge, std::min<int64_t>(edge + after, last_edge)));
    }
  }
  target.NormalizeTableGridAndCellColumnSpans();
}

void JoinTables(PieceTable& piece_table, Table& top_table, Table& bottom_table) {
  if (&top_table == &bottom_table) return;
  PieceTableJoinTablesCommand(piece_table, top_table, bottom_table).Execute();
}

}  // namespace qw
