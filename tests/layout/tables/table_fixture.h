// A document with a table of given shapes and a column to lay its pieces into; model and layout
// units are both twips, so sizes read the same in either.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/layout_unit_converters.h"
#include "model/document/document_model.h"
#include "model/tables/table.h"

namespace qw::testing {

class TableLayoutTest : public ::testing::Test {
 protected:
  TableLayoutTest() { model_->SetLayoutUnit(DocumentLayoutUnit::Twip); }

  // Rows of the given cell spans; one paragraph per cell in reading order. The layout grid equals
  // the model grid.
  std::unique_ptr<Table> MakeTable(const std::vector<std::vector<int32_t>>& spans,
                                   const std::vector<int32_t>& grid_before = {}) {
    auto table = std::make_unique<Table>(model_->MainPieceTable(), nullptr, 0, 0);
    int32_t paragraph = 0;
    for (size_t r = 0; r < spans.size(); ++r) {
      TableRow* row = table->Rows().AddInternal(std::make_unique<TableRow>(table.get(), 0));
      const int32_t before = r < grid_before.size() ? grid_before[r] : 0;
      row->SetGridBefore(before);
      row->LayoutProperties().grid_before = before;
      for (int32_t span : spans[r]) {
        TableCell* cell = row->AddCell(std::make_unique<TableCell>(row));
        cell->SetColumnSpan(span);
        cell->SetLayoutColumnSpan(span);
        cell->SetStartParagraphIndex(paragraph);
        cell->SetEndParagraphIndex(paragraph);
        ++paragraph;
      }
    }
    return table;
  }

  // A piece of the table from `top_row` with anchors at the given positions, aligned grid edges
  // every 1000 units from the column's left, one row view info per pair of anchors and a cell view
  // info per cell of those rows.
  Ref<TableViewInfo> MakePiece(Table& table, const std::vector<int32_t>& anchors,
                               int32_t top_row = 0, int32_t cell_spacing = 0) {
    std::vector<int32_t> positions;
    for (int32_t i = 0; i <= 10; ++i) positions.push_back(i * 1000);
    auto piece = MakeRef<TableViewInfo>(table, *column_, *column_,
                                        VerticalBorderPositions(positions, positions), top_row,
                                        nullptr, false);
    for (size_t i = 0; i < anchors.size(); ++i)
      piece->Anchors().SetItem(static_cast<int32_t>(i), std::make_unique<TableCellVerticalAnchor>(
                                                            anchors[i], 0, std::nullopt));
    for (size_t i = 0; i + 1 < anchors.size(); ++i) {
      const int32_t row_index = top_row + static_cast<int32_t>(i);
      Ref<TableRowViewInfoBase> row;
      if (cell_spacing > 0) {
        row = MakeRef<TableRowViewInfoWithCellSpacing>(*piece, row_index, cell_spacing);
      } else {
        row = TableRowViewInfoNoCellSpacing::Create(*piece, row_index);
      }
      piece->Rows().Add(row.Get());
      const TableRow& model_row = *table.Rows().GetItem(row_index);
      int32_t column = model_row.GridBefore();
      for (int32_t c = 0; c < model_row.CellCount(); ++c) {
        TableCell& cell = *model_row.GetCell(c);
        const int32_t left = column * 1000;
        const int32_t width = cell.ColumnSpan() * 1000;
        column += cell.ColumnSpan();
        auto view = MakeRef<TableCellViewInfo>(
            *piece, cell, TableCellViewInfo::Geometry{left, width, left, width, 0},
            static_cast<int32_t>(i), static_cast<int32_t>(i) + 1, row_index, 1);
        row->Cells().Add(view.Get());
        piece->Cells().Add(view.Get());
      }
    }
    return piece;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  Ref<Column> column_ = MakeRef<Column>();
};

}  // namespace qw::testing
