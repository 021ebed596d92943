#include "formats/html/import/html_tables_import_helper.h"

#include "formats/html/import/html_importer.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

namespace qw::html {

void HtmlImportedTableInfo::SetCaptionColSpan(int32_t value) {
  value = TableBuilder::ClampColumnSpan(value);
  if (value == caption_col_span_) return;
  const bool first_single = caption_col_span_ == 0 && value == 1;
  caption_col_span_ = value;
  // A first data row of one plain cell leaves the caption at its default span.
  if (first_single) return;
  for (TableCell* cell : table_caption_) cell->SetColumnSpan(value);
}

std::unique_ptr<ImportedTableInfo> HtmlTablesImportHelper::CreateTableInfo(qw::Table& table) {
  return std::make_unique<HtmlImportedTableInfo>(&table);
}

TableCell* HtmlTablesImportHelper::CreateTableCell(TableRow& row) {
  TableCell* cell = &TableBuilder::AddCell(row);
  HtmlImporter& importer = *importer_;
  importer.CountCell(row);
  // The text so far ends its paragraph first; then the cell's own (empty) paragraph ends too.
  if (!importer.IsEmptyParagraph()) importer.AppendParagraph();
  importer.AppendParagraph();
  importer.SetIsEmptyParagraph(true);
  const int32_t paragraph = importer.Position().ParagraphIndex() - 1;
  InitializeTableCell(cell, paragraph, paragraph);
  return cell;
}

void HtmlTablesImportHelper::InitializeTableCell(TableCell* cell, int32_t start_paragraph_index,
                                                 int32_t end_paragraph_index) {
  if (!cell || start_paragraph_index < 0 || end_paragraph_index < start_paragraph_index) return;
  if (cell->TreeNode() && cell->TreeNode()->HoldsCell()) Builder().ReleaseCellParagraphs(*cell);
  TablesImportHelper::InitializeTableCell(cell, start_paragraph_index, end_paragraph_index);
}

void HtmlTablesImportHelper::InitializeLastCell(qw::Table& table, int32_t paragraph_index) {
  for (int32_t i = table.Rows().Count() - 1; i >= 0; --i) {
    TableRow& row = *table.Rows().GetItem(i);
    if (row.CellCount() == 0) continue;
    TableCell& cell = *row.LastCell();
    if (cell.TreeNode() && cell.TreeNode()->HoldsCell()) return;
    const int32_t start = cell.StartParagraphIndex();
    const int32_t end = cell.EndParagraphIndex() >= start ? cell.EndParagraphIndex()
                                                          : std::max(start, paragraph_index);
    InitializeTableCell(&cell, start, end);
    return;
  }
}

void HtmlTablesImportHelper::PadShortRows(qw::Table& table) {
  // A row with fewer columns than the table ends where its cells end, as a browser lays it out:
  // the columns it lacks stay empty after it. Widening its last cell to the next column another
  // row starts (what the base does) merged a column that only this row's end marks off, so a
  // nested table's colspan=6 came back as 5.
  const int64_t columns = table.FindTotalColumnsCountInTable();
  table.Rows().ForEach([&](TableRow& row) {
    const int64_t total = qw::Table::GetTotalCellsInRowConsiderGrid(row);
    if (total < columns && row.CellCount() > 0)
      row.SetGridAfter(static_cast<int32_t>(row.GridAfter() + (columns - total)));
  });
}

void HtmlTablesImportHelper::FixBrokenCells(qw::Table& table) {
  qw::PieceTable& piece_table = *PieceTable();
  auto end_of_story = [&] {
    return piece_table.Paragraphs()[piece_table.Paragraphs().Count() - 1]->EndLogPosition();
  };
  const int32_t end_before = end_of_story();
  const int32_t count_before = piece_table.Paragraphs().Count();
  PadShortRows(table);
  TablesImportHelper::FixBrokenCells(table);
  table.NormalizeRows();
  table.NormalizeCellColumnSpans();
  // Removing rows and narrowing spans can leave a merge without its start or its continuation,
  // in the last row too.
  table.Normalize(/*fix_last_row=*/true);
  // The input position stays at the story's end: back by what the repair removed, on by what
  // it added.
  HtmlInputPosition& position = importer_->Position();
  position.SetLogPosition(position.LogPosition() + (end_of_story() - end_before));
  position.SetParagraphIndex(position.ParagraphIndex() +
                             (piece_table.Paragraphs().Count() - count_before));
}

}  // namespace qw::html
