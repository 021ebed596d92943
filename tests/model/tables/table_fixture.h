// A document with a story and helpers to build tables of given shapes; a style stand-in whose
// conditional regions and property sources the tests choose.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "model/document/document_model.h"
#include "model/tables/table.h"

namespace qw::testing {

class FakeTableStyle : public ITableStyle {
 public:
  std::set<ConditionalRowType> row_styles;
  std::set<ConditionalColumnType> column_styles;
  // Answers for a mask when the cell is (or is not) on the border, with the inside flag set.
  const TableProperties* table_properties = nullptr;
  bool table_properties_for_border_cells_only = false;
  const TableRowProperties* row_properties = nullptr;
  const TableCellProperties* cell_properties = nullptr;

  bool HasRowStyle(ConditionalRowType type) const override { return row_styles.contains(type); }
  bool HasColumnStyle(ConditionalColumnType type) const override {
    return column_styles.contains(type);
  }
  const TableProperties* GetTableProperties(int32_t mask, ConditionalRowType, ConditionalColumnType,
                                            bool is_border_cell,
                                            bool& inside_border) const override {
    if (!table_properties || !table_properties->GetUse(mask)) return nullptr;
    if (table_properties_for_border_cells_only && !is_border_cell) return nullptr;
    inside_border = false;
    return table_properties;
  }
  const TableRowProperties* GetTableRowProperties(int32_t mask, ConditionalRowType) const override {
    return row_properties && row_properties->GetUse(mask) ? row_properties : nullptr;
  }
  const TableCellProperties* GetTableCellProperties(int32_t mask, ConditionalRowType,
                                                    ConditionalColumnType) const override {
    return cell_properties && cell_properties->GetUse(mask) ? cell_properties : nullptr;
  }
};

class FakeStyleProvider : public ITableStyleProvider {
 public:
  std::map<int32_t, const ITableStyle*> styles;
  const ITableStyle* GetTableStyle(int32_t index) const override {
    auto it = styles.find(index);
    return it == styles.end() ? nullptr : it->second;
  }
};

class TableTest : public ::testing::Test {
 protected:
  PieceTable* Story() { return model_->MainPieceTable(); }

  // Rows of the given cell spans; paragraphs numbered one per cell, in reading order.
  std::unique_ptr<Table> MakeTable(const std::vector<std::vector<int32_t>>& spans,
                                   TableCell* parent = nullptr) {
    auto table = std::make_unique<Table>(Story(), parent, 0, 0);
    int32_t paragraph = 0;
    for (const auto& row_spans : spans) {
      TableRow* row = table->Rows().AddInternal(std::make_unique<TableRow>(table.get(), 0));
      for (int32_t span : row_spans) {
        TableCell* cell = row->AddCell(std::make_unique<TableCell>(row));
        cell->SetColumnSpan(span);
        cell->SetStartParagraphIndex(paragraph);
        cell->SetEndParagraphIndex(paragraph);
        ++paragraph;
      }
    }
    return table;
  }

  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
};

}  // namespace qw::testing
