/*
 * Puts tables into one story for the readers and takes them out again. Adding or dropping a table
 * and tying a cell to its paragraphs go through the story's table cells manager, while rows and
 * cells are appended straight to their parent, so those functions need no builder object.
 * RepairTables works on the whole story and belongs after the last table is filled.
 */
#include "formats/import/table_builder.h"

#include <algorithm>

#include "model/document/piece_table.h"
#include "model/story/simple_document_model.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_cells_manager.h"

namespace qw {

bool TableBuilder::TablesAllowed() const {
  const SimplePieceTable& story = *story_;
  const auto& capabilities = story.DocumentModel()->DocumentCapabilities();
  return capabilities.TablesAllowed() && capabilities.ParagraphsAllowed();
}

int32_t TableBuilder::ClampNesting(int32_t depth) {
  return std::clamp(depth, 0, kMaxImportedTableNesting);
}

// A span of 0 becomes 1, so that arithmetic such as `column_span - 1` in the span bookkeeping
// cannot go below zero.
int32_t TableBuilder::ClampColumnSpan(int32_t value) {
  return std::clamp(value, 1, kMaxColumnSpan);
}

int32_t TableBuilder::ClampRowSpan(int32_t value) { return std::clamp(value, 1, kMaxRowSpan); }

qw::Table& TableBuilder::AddTable(TableCell* parent_cell) const {
  auto table = std::make_unique<qw::Table>(story_, parent_cell, 0, 0);
  // Taken before the move: the table keeps its heap address when the manager takes it over, so the
  // reference stays good.
  qw::Table& result = *table;
  TableCellsManagerOf(*story_).InsertTable(std::move(table));
  return result;
}

TableRow& TableBuilder::AddRow(qw::Table& table) {
  return AddRow(table, std::make_unique<TableRow>(&table, 0));
}

TableRow& TableBuilder::AddRow(qw::Table& table, std::unique_ptr<TableRow> row) {
  return *table.Rows().AddInternal(std::move(row));
}

TableCell& TableBuilder::AddCell(TableRow& row) {
  return AddCell(row, std::make_unique<TableCell>(&row));
}

TableCell& TableBuilder::AddCell(TableRow& row, std::unique_ptr<TableCell> cell) {
  return *row.AddCell(std::move(cell));
}

void TableBuilder::SetCellParagraphs(TableCell& cell, int32_t start, int32_t end) const {
  TableCellsManagerOf(*story_).InitializeTableCell(cell, start, end);
}

void TableBuilder::ReleaseCellParagraphs(const TableCell& cell) const {
  TableCellsManagerOf(*story_).RemoveTableCell(cell);
}

// The row count is tested first, since an empty table has no first row to ask.
bool TableBuilder::GotCells(const qw::Table& table) {
  return table.Rows().Count() > 0 && table.FirstRow()->CellCount() > 0;
}

void TableBuilder::DropTable(qw::Table& table) const {
  (void)TableCellsManagerOf(*story_).RemoveTable(table);
}

void TableBuilder::RepairTables() const { FixTables(*story_); }

}  // namespace qw
