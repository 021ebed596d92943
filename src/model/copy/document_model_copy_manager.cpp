/*
 * Rebuilds the tables of a copied range over paragraphs already standing in the target, and
 * narrows the base copy manager to the full model's types. CopyTables takes the source's cells as
 * a tree; CopyCellNodes walks it depth first and opens a table or row whenever a cell's owner
 * differs from the last one recorded. Those records sit on a stack, so a nested table does not
 * disturb the row its outer cell belongs to. Tables, rows and cells are made by items of the
 * target's history. Paragraph indexes are carried over by one fixed offset, which holds only while
 * the helper's start index names the target paragraph where the range's first one landed.
 */
#include "model/copy/document_model_copy_manager.h"

#include <memory>

#include "model/core/custom_document_model.h"
#include "model/core/history.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/story/run_history_items.h"
#include "model/story/simple_document_model.h"
#include "model/tables/story_tables.h"
#include "model/tables/table_history_items.h"
#include "model/tables/table_styles.h"

namespace qw {

namespace {

template <typename Item>
Item& AddAndExecute(CustomDocumentModel& model, std::unique_ptr<Item> item) {
  // Taken before the move, which leaves the pointer empty. The reference stays good only as long
  // as the history keeps the added item alive.
  Item& added = *item;
  model.History().Add(std::move(item));
  added.Execute();
  return added;
}

const SimpleParagraph& ParagraphAt(const qw::PieceTable& piece_table, int32_t index) {
  return *piece_table.Paragraphs().GetItem(index);
}

}  // namespace

TableCopyHelper::TableCopyHelper(DocumentModelCopyManager& owner)
    : table_copy_stack_(1), owner_(&owner) {
  // The position is read once, at construction. If the target position is set afterwards,
  // SetTargetStartParagraphIndex has to be called before CopyTables, or every cell lands on the
  // wrong paragraphs.
  target_start_paragraph_index_ = owner.TargetPosition().ParagraphIndex();
}

void TableCopyHelper::CopyTables(const RunInfo& source_run_info) {
  qw::PieceTable& target = *owner_->TargetPieceTable();
  const CustomDocumentCapabilitiesOptions& allowed = target.SimpleModel().DocumentCapabilities();
  if (!allowed.ParagraphsAllowed() || !allowed.TablesAllowed()) return;
  StoryTables* source_tables = FindStoryTables(*owner_->SourcePieceTable());
  if (!source_tables) return;
  const int32_t start_paragraph = source_run_info.NormalizedStart().ParagraphIndex();
  // Subtracting the offset turns a source index into a target index. With the range starting at
  // source paragraph 10 and its copy at target paragraph 4, the offset is 6, and a cell starting
  // at 12 is made at 6. It is negative when the copy lies further down than the source.
  const int32_t offset = start_paragraph - target_start_paragraph_index_;
  std::unique_ptr<TableCellNode> tree = source_tables->TableCellsManager().GetCellSubTree(
      start_paragraph, source_run_info.NormalizedEnd().ParagraphIndex(), copy_from_nested_level_);
  if (!tree || !tree->ChildNodes() || tree->ChildNodes()->Count() == 0) return;
  // The level the tree is taken from counts in the source: it stays as the caller set it for
  // the next part of the range (a paste over a section break comes part by part), even when this
  // part lands in a cell of the target.
  TableCell* parent_cell = nullptr;
  if (const TableCell* first = tree->ChildNodes()->GetItem(0)->Cell()) {
    // The first cell may begin before the range does: a cell starting at 8, with an offset of 9,
    // gives -1. No parent is looked up then, and the tables are made without one.
    const int32_t target_paragraph = first->StartParagraphIndex() - offset;
    if (target_paragraph >= 0 && target_paragraph < target.Paragraphs().Count() - 1)
      parent_cell = TableCellsManagerOf(target).GetCell(target_paragraph);
  }
  // CreateTable is public and appends to this list, so entries left by a direct call are dropped
  // before this range's tables are gathered.
  created_tables_.clear();
  CopyCellNodes(*tree, parent_cell, source_run_info, offset);
  // A range that starts inside a vertical merge copies continuations without their first cell,
  // and one that ends inside it a first cell without its continuations: those cells are merged
  // no more. Cut rows end where the others do.
  for (Table* table : created_tables_) {
    table->Normalize(true);
    table->NormalizeTableGrid();
  }
  created_tables_.clear();
}

void TableCopyHelper::CopyCellNodes(const TableCellNode& node, TableCell* parent_cell,
                                    const RunInfo& range, int32_t offset) {
  const TableCellNodeSortedList* children = node.ChildNodes();
  if (!children || children->Count() == 0) return;
  const qw::PieceTable& source = *owner_->SourcePieceTable();
  // The fresh entry holds only nulls, so the first cell below counts as a new table and a new row.
  // Without a parent cell the current entry is used on.
  if (parent_cell) table_copy_stack_.emplace_back();
  const int32_t start_run = range.NormalizedStart().RunIndex();
  const int32_t end_run = range.NormalizedEnd().RunIndex();
  for (int32_t i = 0; i < children->Count(); ++i) {
    const TableCellNode& child = *children->GetItem(i);
    const TableCell* cell = child.Cell();
    // A node without a cell only groups others: its children go under the same parent cell.
    if (!cell) {
      CopyCellNodes(child, parent_cell, range, offset);
      continue;
    }
    // The test is by runs, both ends included. For a range over runs 5 to 20, a cell covering runs
    // 18 to 22 is cut.
    const bool inside =
        ParagraphAt(source, cell->StartParagraphIndex()).FirstRunIndex() >= start_run &&
        ParagraphAt(source, cell->EndParagraphIndex()).LastRunIndex() <= end_run;
    if (!inside) {
      // The range cuts this cell: the rest of its table stays plain paragraphs.
      CopyCellNodes(child, parent_cell, range, offset);
      // Tables nested in the cut cell were still tried, one level up. This must not become a
      // return: the pop after the loop has to match the push before it.
      break;
    }
    // Table, row, cell is a fixed order, since CreateCell appends to the last row of
    // LastTargetTable(). In a table of two rows by two cells, the first cell makes table, row and
    // cell, the second only a cell, the third a row and a cell.
    if (IsNewTable(cell->Table()))
      SetLastTargetTable(CreateTable(*owner_->TargetPieceTable(), parent_cell, *cell));
    if (IsNewRow(cell->Row())) {
      SetLastSourceRow(cell->Row());
      CreateRow(*LastTargetTable(), cell->Row()->Properties(),
                cell->Row()->TablePropertiesException());
    }
    TableCell* target_cell =
        CreateCell(cell->StartParagraphIndex() - offset, cell->EndParagraphIndex() - offset, *cell);
    CopyCellNodes(child, target_cell, range, offset);
  }
  if (parent_cell) table_copy_stack_.pop_back();
}

Table* TableCopyHelper::CreateTable(qw::PieceTable& piece_table, TableCell* target_parent_cell,
                                    const TableCell& source_cell) {
  SimpleDocumentModel& model = piece_table.SimpleModel();
  TableCollection& tables = TablesOf(piece_table);
  auto& item = AddAndExecute(model, std::make_unique<CreateEmptyTableHistoryItem>(
                                        &piece_table, tables, target_parent_cell));
  Table* table = tables.GetTable(item.InsertedTableIndex());
  created_tables_.push_back(table);
  // Only the source half of the pair is recorded here. The caller has to pass the returned table
  // to SetLastTargetTable before it calls CreateCell.
  SetLastSourceTable(source_cell.Table());
  table->TableProperties().CopyFrom(source_cell.Table()->TableProperties());
  // The style goes along by name, as paragraph styles do; the default style too, which a file
  // may name as its own (a table in the file's default style lost that style's cell margins and
  // conditional formatting in a printed copy).
  TableStyleCollection& styles = TableStylesOf(*owner_->SourceModel());
  const int32_t style = source_cell.Table()->StyleIndex();
  // An index outside the collection leaves the table with the style it was created with.
  if (style >= 0 && style < styles.Count())
    table->SetStyleIndex(styles.GetItem(style)->Copy(model));
  return table;
}

void TableCopyHelper::CreateRow(Table& table, const TableRowProperties& source_row_properties,
                                const TableProperties& source_table_properties_exception) {
  qw::PieceTable& piece_table = *table.PieceTable();
  auto& item = AddAndExecute(piece_table.SimpleModel(),
                             std::make_unique<InsertEmptyTableRowHistoryItem>(
                                 &piece_table, TablesOf(piece_table), table, table.Rows().Count()));
  item.Row()->Properties().CopyFrom(source_row_properties);
  item.Row()->TablePropertiesException().CopyFrom(source_table_properties_exception);
}

// Both indexes count in the target. The cell goes to the end of the last row, so CreateRow has to
// have run for the current table.
TableCell* TableCopyHelper::CreateCell(int32_t start_paragraph_index, int32_t end_paragraph_index,
                                       const TableCell& source_cell) {
  Table& table = *LastTargetTable();
  qw::PieceTable& piece_table = *table.PieceTable();
  TableRow& row = *table.LastRow();
  auto& item = AddAndExecute(piece_table.SimpleModel(),
                             std::make_unique<InsertEmptyTableCellHistoryItem>(
                                 &piece_table, TablesOf(piece_table), row, row.CellCount(),
                                 start_paragraph_index, end_paragraph_index));
  TableCell* cell = item.InsertedCell();
  cell->Properties().CopyFrom(source_cell.Properties());
  TableCellStyleCollection& styles = TableCellStylesOf(*owner_->SourceModel());
  // The default style too, which a file may name as its own.
  const int32_t style = source_cell.StyleIndex();
  if (style >= 0 && style < styles.Count())
    cell->SetStyleIndex(styles.GetItem(style)->Copy(piece_table.SimpleModel()));
  SetLastSourceCell(&source_cell);
  return cell;
}

// ---------------------------------------------------------------------------------------------

DocumentModelCopyManager::DocumentModelCopyManager(
    qw::PieceTable& source_piece_table, qw::PieceTable& target_piece_table,
    ParagraphNumerationCopyOptions paragraph_numeration_copy_options,
    FormattingCopyOptions formatting_copy_options)
    : SimpleDocumentModelCopyManager(&source_piece_table, &target_piece_table,
                                     paragraph_numeration_copy_options, formatting_copy_options),
      table_copy_helper_(*this) {}

qw::PieceTable* DocumentModelCopyManager::SourcePieceTable() const {
  return AsPieceTable(SimpleDocumentModelCopyManager::SourcePieceTable());
}

qw::PieceTable* DocumentModelCopyManager::TargetPieceTable() const {
  return AsPieceTable(SimpleDocumentModelCopyManager::TargetPieceTable());
}

DocumentModel* DocumentModelCopyManager::SourceModel() const {
  return SourcePieceTable()->DocumentModel();
}

DocumentModel* DocumentModelCopyManager::TargetModel() const {
  return TargetPieceTable()->DocumentModel();
}

void DocumentModelCopyManager::OnTargetSectionInserted(const Section& source_section,
                                                       const Section& target_section) {
  DocumentModelPosition& pos = TargetPosition();
  pos.SetParagraphIndex(pos.ParagraphIndex() + 1);
  const qw::PieceTable& source = *SourcePieceTable();
  const qw::PieceTable& target = *TargetPieceTable();
  // The section mark is the last run of the section's last paragraph, in both stories. The
  // paragraph index was stepped by hand above; the pair of runs is then reported as for a copied
  // run.
  const int32_t source_run =
      ParagraphAt(source, source_section.LastParagraphIndex()).LastRunIndex();
  const int32_t target_run =
      ParagraphAt(target, target_section.LastParagraphIndex()).LastRunIndex();
  OnTargetRunInserted(*source.Run(source_run), *target.Run(target_run));
}

}  // namespace qw
