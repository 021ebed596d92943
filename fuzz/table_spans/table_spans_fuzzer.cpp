// Builds tables from random rows, cells and spans as the HTML reader meets them; every table
// must end repaired or removed, never in a crash, a hang or runaway growth.
#include <cstddef>
#include <cstdint>

#include "formats/import/tables_import_helper.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/tables/table.h"

namespace {

class Helper : public qw::TablesImportHelper {
 public:
  using TablesImportHelper::TablesImportHelper;
  std::unique_ptr<qw::ImportedTableInfo> CreateTableInfo(qw::Table& table) override {
    return std::make_unique<qw::ImportedTableInfo>(&table);
  }
  qw::TableCell* CreateTableCell(qw::TableRow& row) override {
    qw::TableCell* cell = row.AddCell(std::make_unique<qw::TableCell>(&row));
    InitializeTableCell(cell, paragraph, paragraph);
    paragraph = std::min(paragraph + 1, 30);
    return cell;
  }
  int32_t paragraph = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto model = qw::DocumentModel::Create();
  qw::PieceTable& story = *model->MainPieceTable();
  model->BeginUpdate();
  for (int i = 0; i < 32; ++i) story.InsertParagraphCore(0, 0, false);
  Helper helper(&story);
  helper.CreateTable(nullptr);
  helper.CreateNewRow();
  // Two bytes per step: a row break, or a cell with its spans.
  for (size_t i = 0; i + 1 < size && i < 400; i += 2) {
    if (data[i] == 0xFF) {
      helper.CreateNewRow();
      continue;
    }
    qw::ImportedTableInfo& info = *helper.TableInfo();
    const int32_t row_span = data[i] % 8;
    const int32_t column_span = data[i + 1] % 12;
    qw::TableCell* cell = helper.CreateTableCell(*helper.Table()->LastRow());
    cell->SetColumnSpan(std::max(column_span, 1));
    if (row_span > 1) cell->SetVerticalMerging(qw::MergingState::Restart);
    if (helper.Table()->Rows().Count() == 1) {
      info.AddCellToSpanCollection(row_span, column_span);
    } else {
      if (static_cast<int32_t>(info.CellsRowSpanCollection().size()) <
          info.ColumnIndex() + column_span) {
        info.ExpandSpanCollection(row_span, column_span);
      }
      helper.UpdateFirstRowSpanCollection(row_span, column_span);
    }
  }
  helper.RemoveEmptyRow();
  helper.FinalizeTableCreation();
  model->EndUpdate();
  return 0;
}
