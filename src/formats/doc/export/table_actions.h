// Tables as property modifiers: every paragraph of a cell carries the in-table modifiers, the
// row-end mark the row's and the table's. Cell boundaries go out as one insert modifier per cell,
// with widths from the table's column grid; a reader rebuilds the boundaries from them, so no
// table definition is written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/core/unit_converters.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/table_merged_properties.h"
#include "model/tables/table_widths_calculator.h"

namespace qw {
class ByteWriter;
class CustomDocumentModel;
class Table;
class TableCell;
class TableRow;
class TableStyle;
struct TableGrid;
}  // namespace qw

namespace qw::doc {

// The grid's widths for the writer: no text is measured. A cell is as wide as its preferred
// width in model units, else 168 twips per spanned column; grids are never cached.
class DocTableWidthsCalculator final : public TableWidthsCalculatorBase {
 public:
  static constexpr int32_t kPercentBaseTwips = 7200;
  static constexpr int32_t kDefaultColumnTwips = 168;

  // `twips_converter` turns model units into layout units of twips.
  explicit DocTableWidthsCalculator(const DocumentModelUnitToLayoutUnitConverter& twips_converter);
  WidthsContentInfo CalculateCellContentWidths(TableCell& cell, int32_t percent_base,
                                               bool simple_view) override;
  bool CanUseCachedTableLayoutInfo(const TableLayoutInfo&) const override { return false; }
  std::unique_ptr<TableLayoutInfo> CreateTableLayoutInfo(std::shared_ptr<const TableGrid>, int32_t,
                                                         bool, bool, int32_t) const override {
    return nullptr;
  }
};

// The column grid of a table as the writer computes it, in layout units of twips.
std::shared_ptr<const TableGrid> CalculateDocTableGrid(Table& table);

// A cell paragraph's modifiers after its paragraph list.
class TableCellActions {
 public:
  explicit TableCellActions(const TableCell& cell) : cell_(cell) {}
  [[nodiscard]] std::vector<uint8_t> CreateTableCellPropertyModifiers(int32_t table_depth,
                                                                      bool last_paragraph_in_cell);

 private:
  const TableCell& cell_;
};

// The table-level modifiers of a row: its exception's properties alone when it has any, else
// the table's merged with its style. Of a table style: its own merged with its parents', with
// autofit and no cell spacing.
class TableActions {
 public:
  explicit TableActions(const TableRow& row);
  explicit TableActions(const TableStyle& style);
  [[nodiscard]] std::vector<uint8_t> CreateTablePropertyModifiers();

 private:
  void WriteFloatingPosition(ByteWriter& writer) const;
  void WriteBandSizes(ByteWriter& writer) const;

  const CustomDocumentModel& model_;
  MergedTableProperties properties_;
  RichEditTableLayoutType table_layout_ = RichEditTableLayoutType::Autofit;
  std::optional<WidthUnitInfo> cell_spacing_;
};

// The row's modifiers; the grid gives the cell widths (layout units of twips).
class TableRowActions {
 public:
  TableRowActions(const TableRow& row, const TableGrid& grid) : row_(row), grid_(grid) {}
  [[nodiscard]] std::vector<uint8_t> CreateTableRowPropertyModifiers(int32_t table_depth,
                                                                     int32_t table_style_index);

  int32_t GetWidthBefore() const;
  int32_t GetWidthAfter() const;
  int32_t GetCellWidth(int32_t cell_index) const;
  int32_t GetTableIndent() const;
  int32_t GetCellSpacing() const;
  int32_t GetGapHalf() const;

 private:
  int64_t ColumnsWidth(int64_t first, int64_t count) const;
  void WriteCellShadings(ByteWriter& writer) const;
  // Writes the row's definition from `row_left` and returns how many of its first cells it holds.
  int32_t WriteTableDefinition(ByteWriter& writer, int16_t row_left, int32_t cells) const;

  const TableRow& row_;
  const TableGrid& grid_;
};

// The DOC codes of aligned floating positions; an absolute position is its value in twips.
int32_t CalcTableHorizontalPositionTypeCode(const TableFloatingPositionInfo& position);
int32_t CalcTableVerticalPositionTypeCode(const TableFloatingPositionInfo& position);

}  // namespace qw::doc
