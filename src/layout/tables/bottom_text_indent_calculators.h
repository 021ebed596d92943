// How much room a row separator takes below it before the next row's text begins: the widest
// border along it plus the cell's top margin, or, with cell spacing, the borders on both sides and
// the spacing. Sizes are model units until the result is converted to layout units.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "model/tables/table_grid.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class Table;
class TableRow;

// Twice the row's cell spacing when it is given in model units, else 0 (model units).
int32_t GetActualCellSpacing(const TableRow& row);

class BottomTextIndentCalculatorBase {
 public:
  virtual ~BottomTextIndentCalculatorBase() = default;
  BottomTextIndentCalculatorBase(const BottomTextIndentCalculatorBase&) = delete;
  BottomTextIndentCalculatorBase& operator=(const BottomTextIndentCalculatorBase&) = delete;

  // The kind that fits separator `row_separator_index` (0 above the first row, the row count
  // below the last).
  static std::unique_ptr<BottomTextIndentCalculatorBase> CreateCalculator(
      const DocumentModelUnitToLayoutUnitConverter& converter, const Table& table,
      int32_t row_separator_index);

  // Layout units; `borders` receives the border pieces along the separator (none with spacing).
  int32_t CalculateBottomTextIndent(std::optional<HorizontalCellBordersInfoList>& borders) const;

  // The table must have rows; CreateCalculator checks the index.
  BottomTextIndentCalculatorBase(const DocumentModelUnitToLayoutUnitConverter& converter,
                                 const Table& table, int32_t row_separator_index);

 protected:
  virtual int32_t CalculateBottomTextIndentCore(
      std::optional<HorizontalCellBordersInfoList>& borders) const = 0;
  const Table& GetTable() const { return table_; }
  const TableRow& GetCalculatorRow() const;
  int32_t RowIndex() const { return row_index_; }
  int32_t RowSeparatorIndex() const { return row_separator_index_; }

 private:
  const DocumentModelUnitToLayoutUnitConverter& converter_;
  const Table& table_;
  int32_t row_index_;
  int32_t row_separator_index_;
};

class NoSpacingBottomTextIndentCalculator : public BottomTextIndentCalculatorBase {
 public:
  using BottomTextIndentCalculatorBase::BottomTextIndentCalculatorBase;

 protected:
  int32_t CalculateBottomTextIndentCore(
      std::optional<HorizontalCellBordersInfoList>& borders) const override;
  virtual HorizontalCellBordersInfoList GetHorizontalBorders() const;
  virtual int32_t CalculateBorderIndent(const HorizontalCellBordersInfo& info) const;
};

class NoSpacingLastAnchorBottomTextIndentCalculator final
    : public NoSpacingBottomTextIndentCalculator {
 public:
  using NoSpacingBottomTextIndentCalculator::NoSpacingBottomTextIndentCalculator;

 protected:
  HorizontalCellBordersInfoList GetHorizontalBorders() const override;
  int32_t CalculateBorderIndent(const HorizontalCellBordersInfo& info) const override;
};

class SpacingBottomTextIndentCalculator final : public BottomTextIndentCalculatorBase {
 public:
  using BottomTextIndentCalculatorBase::BottomTextIndentCalculatorBase;

 protected:
  int32_t CalculateBottomTextIndentCore(
      std::optional<HorizontalCellBordersInfoList>& borders) const override;
  int32_t GetRowBottomBorderWidth(int32_t row_index) const;
  int32_t GetRowTopIndent(int32_t row_index) const;
};

}  // namespace qw
