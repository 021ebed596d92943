// What the paragraphs of a cell take from the cell style and the table style.
#include "model/tables/table.h"
#include "model/tables/table_styles.h"

namespace qw {

namespace {

TableStyle* TableStyleOf(const TableCell& cell) { return DocumentTableStyle(*cell.Table()); }

// The table's part of a cell's formatting: for the cell's regions (first row, bands, …), what
// its table's style gives, or a special style in its place (nothing when the special style asked
// for is missing).
template <typename Merged, typename Get>
void MergeTablePart(const TableCell& cell, SpecialTableStyle special, Merged& merged,
                    const Get& get) {
  const TableStyle* style = special.use ? special.style : TableStyleOf(cell);
  if (!style) return;
  const qw::Table& table = *cell.Table();
  const int32_t row_index = cell.RowIndex();
  merged.Merge(get(*style, table.GetRowTypeByIndex(row_index),
                   table.GetColumnTypeByIndex(row_index, cell.IndexInRow())));
}

}  // namespace

void TableCell::MergeTableParagraphProperties(MergedParagraphProperties& merged,
                                              SpecialTableStyle special) const {
  if (const ITableCellStyle* cell_style = TableCellStyle())
    merged.Merge(cell_style->GetMergedParagraphProperties());
  MergeTablePart(*this, special, merged,
                 [](const TableStyle& style, ConditionalRowType row, ConditionalColumnType column) {
                   return style.GetMergedParagraphProperties(row, column);
                 });
}

void TableCell::MergeTableCharacterProperties(MergedCharacterProperties& merged,
                                              SpecialTableStyle special) const {
  if (const ITableCellStyle* cell_style = TableCellStyle())
    merged.Merge(cell_style->GetMergedCharacterProperties());
  MergeTablePart(*this, special, merged,
                 [](const TableStyle& style, ConditionalRowType row, ConditionalColumnType column) {
                   return style.GetMergedCharacterProperties(row, column);
                 });
}

int32_t TableCell::GetTableStyleIndex() const {
  return TableStyleOf(*this) ? Table()->StyleIndex() : -1;
}

int32_t TableCell::GetTableStyleCharacterPropertiesIndex() const {
  TableStyle* style = TableStyleOf(*this);
  return style ? style->CharacterProperties().Index() : -1;
}

}  // namespace qw
