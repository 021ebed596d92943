// The borders of a table and of its cells as the document API shows them. A read shows the
// border in effect (the table's or cell's own, else its style's, else the defaults); a write
// first makes the own border a copy of that one and then changes the one value, so that a border
// set through the API keeps the other values it showed. Each write is one undo step. The border
// objects check their table or cell on every call.
#pragma once

#include <cstdint>
#include <memory>

#include "api/table_properties.h"

namespace qw {

class BorderBase;
class NativeSubDocument;
class NativeTable;
class NativeTableCell;

template <typename Interface>
class NativeTableBorderBase : public Interface {
 public:
  AlphaColor LineColor() const override;
  BorderLineStyle LineStyle() const override;
  float LineThickness() const override;
  void SetLineColor(AlphaColor value) override;
  void SetLineStyle(BorderLineStyle value) override;
  void SetLineThickness(float value) override;

 protected:
  // The border as displayed.
  virtual const BorderBase& GetActualBorder() const = 0;
  // The border of the table's or cell's own properties, which writes change.
  virtual BorderBase& GetPropertiesBorder() const = 0;
  virtual NativeSubDocument& Document() const = 0;

 private:
  template <typename F>
  void Write(F&& set);
};

enum class TableBorderSide : uint8_t { Bottom, Left, Right, Top, InsideHorizontal, InsideVertical };

class NativeTableBorder : public NativeTableBorderBase<IRichEditTableBorder> {
 public:
  NativeTableBorder(std::shared_ptr<NativeTable> table, TableBorderSide side)
      : table_(std::move(table)), side_(side) {}

 protected:
  const BorderBase& GetActualBorder() const override;
  BorderBase& GetPropertiesBorder() const override;
  NativeSubDocument& Document() const override;

 private:
  std::shared_ptr<NativeTable> table_;
  TableBorderSide side_;
};

// One side of a table's border set.
template <TableBorderSide Side>
class NativeTableSideBorder final : public NativeTableBorder {
 public:
  explicit NativeTableSideBorder(std::shared_ptr<NativeTable> table)
      : NativeTableBorder(std::move(table), Side) {}
};
using NativeTableBottomBorder = NativeTableSideBorder<TableBorderSide::Bottom>;
using NativeTableLeftBorder = NativeTableSideBorder<TableBorderSide::Left>;
using NativeTableRightBorder = NativeTableSideBorder<TableBorderSide::Right>;
using NativeTableTopBorder = NativeTableSideBorder<TableBorderSide::Top>;
using NativeTableInsideHorizontalBorder = NativeTableSideBorder<TableBorderSide::InsideHorizontal>;
using NativeTableInsideVerticalBorder = NativeTableSideBorder<TableBorderSide::InsideVertical>;

class NativeTableCellBorder : public NativeTableBorderBase<IRichEditTableCellBorder> {
 public:
  NativeTableCellBorder(std::shared_ptr<NativeTableCell> cell, TableBorderSide side)
      : cell_(std::move(cell)), side_(side) {}

 protected:
  const BorderBase& GetActualBorder() const override;
  BorderBase& GetPropertiesBorder() const override;
  NativeSubDocument& Document() const override;

 private:
  std::shared_ptr<NativeTableCell> cell_;
  TableBorderSide side_;
};

template <TableBorderSide Side>
class NativeTableSideCellBorder final : public NativeTableCellBorder {
 public:
  explicit NativeTableSideCellBorder(std::shared_ptr<NativeTableCell> cell)
      : NativeTableCellBorder(std::move(cell), Side) {}
};
using NativeTableBottomCellBorder = NativeTableSideCellBorder<TableBorderSide::Bottom>;
using NativeTableLeftCellBorder = NativeTableSideCellBorder<TableBorderSide::Left>;
using NativeTableRightCellBorder = NativeTableSideCellBorder<TableBorderSide::Right>;
using NativeTableTopCellBorder = NativeTableSideCellBorder<TableBorderSide::Top>;

// The table's border set: each side is made on its first read and kept with the set.
class NativeTableBorders final : public IRichEditTableBorders {
 public:
  explicit NativeTableBorders(std::shared_ptr<NativeTable> table) : table_(std::move(table)) {}
  std::shared_ptr<IRichEditTableBorder> Bottom() override;
  std::shared_ptr<IRichEditTableBorder> InsideHorizontalBorder() override;
  std::shared_ptr<IRichEditTableBorder> InsideVerticalBorder() override;
  std::shared_ptr<IRichEditTableBorder> Left() override;
  std::shared_ptr<IRichEditTableBorder> Right() override;
  std::shared_ptr<IRichEditTableBorder> Top() override;

 private:
  template <typename Border>
  std::shared_ptr<IRichEditTableBorder> Cached(std::shared_ptr<IRichEditTableBorder>& slot);

  std::shared_ptr<NativeTable> table_;
  std::shared_ptr<IRichEditTableBorder> bottom_, inside_horizontal_, inside_vertical_, left_,
      right_, top_;
};

class NativeTableCellBorders final : public IRichEditTableCellBorders {
 public:
  explicit NativeTableCellBorders(std::shared_ptr<NativeTableCell> cell) : cell_(std::move(cell)) {}
  std::shared_ptr<IRichEditTableCellBorder> Bottom() override;
  std::shared_ptr<IRichEditTableCellBorder> Left() override;
  std::shared_ptr<IRichEditTableCellBorder> Right() override;
  std::shared_ptr<IRichEditTableCellBorder> Top() override;

 private:
  template <typename Border>
  std::shared_ptr<IRichEditTableCellBorder> Cached(std::shared_ptr<IRichEditTableCellBorder>& slot);

  std::shared_ptr<NativeTableCell> cell_;
  std::shared_ptr<IRichEditTableCellBorder> bottom_, left_, right_, top_;
};

}  // namespace qw
