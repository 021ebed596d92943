// What moves when a vertical table border is dragged: a virtual column, the row elements of
// consecutive rows whose right borders line up at the border even where the rows' grids differ.
// An element is a cell, the empty grid space before a row's first cell, or the space after its
// last; each is read and resized through one accessor interface. Positions are layout units;
// column indexes are in the model grid unless they say layout.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ref_counted.h"
#include "model/formatting/unit_infos.h"

namespace qw {

class Selection;
class TableCell;
class TableRow;
class TableViewInfo;

class TableElementAccessorBase;
using TableElementAccessorBaseList = std::vector<std::unique_ptr<TableElementAccessorBase>>;

class TableElementAccessorBase {
 public:
  // The limits of the two row spaces, kept clear of the integer range's ends.
  static constexpr int32_t kMinBorderPosition = -2147482648;
  static constexpr int32_t kMaxBorderPosition = 2147482647;

  virtual ~TableElementAccessorBase() = default;

  virtual TableRow& Row() const = 0;
  // Columns of the layout grid and of the model grid the element spans.
  virtual int32_t LayoutColumnSpan() const = 0;
  virtual int32_t ModelColumnSpan() const = 0;
  virtual void SetModelColumnSpan(int32_t value) = 0;
  virtual WidthUnitInfo PreferredWidth() const = 0;
  // Stored normalized: nothing for an element that spans no column, else model units of at least 1.
  virtual void SetPreferredWidth(const WidthUnitInfo& value) = 0;
  // Whether the selection's cells hold the whole element.
  virtual bool IsElementSelected(const Selection& selection) const = 0;
  WidthUnitInfo NormalizePreferredWidth(const WidthUnitInfo& value) const;
  bool IsNextElementSelected(const Selection& selection) const;
  // The element to the right; null after the row's space after its last cell.
  virtual std::unique_ptr<TableElementAccessorBase> GetNextElement() const = 0;
  virtual int32_t GetStartColumnIndex() const = 0;
  // The elements merged vertically with this one, this one included.
  virtual TableElementAccessorBaseList GetVerticalSpanElements() const = 0;
  int32_t GetEndColumnIndex() const { return GetStartColumnIndex() + ModelColumnSpan(); }
  bool IsRightBoundarySelected(const Selection& selection) const;
  virtual int32_t GetMinContentWidth() const = 0;
  // Where the element's right border may go, and where it is.
  virtual int32_t GetMinRightBorderPosition(const TableViewInfo& table_view_info) const = 0;
  virtual int32_t GetMaxRightBorderPosition(const TableViewInfo& table_view_info) const = 0;
  virtual int32_t GetRightBorderPosition(const TableViewInfo& table_view_info) const = 0;
  // The same kind of element of the same cell or row.
  virtual bool Equals(const TableElementAccessorBase& other) const = 0;
};

class TableCellAccessor final : public TableElementAccessorBase {
 public:
  explicit TableCellAccessor(TableCell& cell) : cell_(cell) {}
  TableCell& Cell() const { return cell_; }

  TableRow& Row() const override;
  int32_t LayoutColumnSpan() const override;
  int32_t ModelColumnSpan() const override;
  void SetModelColumnSpan(int32_t value) override;
  WidthUnitInfo PreferredWidth() const override;
  void SetPreferredWidth(const WidthUnitInfo& value) override;
  bool IsElementSelected(const Selection& selection) const override;
  std::unique_ptr<TableElementAccessorBase> GetNextElement() const override;
  int32_t GetStartColumnIndex() const override;
  TableElementAccessorBaseList GetVerticalSpanElements() const override;
  int32_t GetMinContentWidth() const override;
  int32_t GetMinRightBorderPosition(const TableViewInfo& table_view_info) const override;
  int32_t GetMaxRightBorderPosition(const TableViewInfo& table_view_info) const override;
  int32_t GetRightBorderPosition(const TableViewInfo& table_view_info) const override;
  bool Equals(const TableElementAccessorBase& other) const override;

  // The cell's first column in the layout grid.
  int32_t LayoutStartColumnIndex() const;

 private:
  TableCell& cell_;
};

class TableRowAccessorBase : public TableElementAccessorBase {
 public:
  explicit TableRowAccessorBase(TableRow& row) : row_(row) {}
  TableRow& Row() const override { return row_; }
  TableElementAccessorBaseList GetVerticalSpanElements() const override;
  int32_t GetMinContentWidth() const override { return 0; }
  bool IsElementSelected(const Selection& /*selection*/) const override { return false; }

 private:
  TableRow& row_;
};

// The grid space before the row's first cell.
class TableRowBeforeAccessor final : public TableRowAccessorBase {
 public:
  using TableRowAccessorBase::TableRowAccessorBase;
  int32_t LayoutColumnSpan() const override;
  int32_t ModelColumnSpan() const override;
  void SetModelColumnSpan(int32_t value) override;
  WidthUnitInfo PreferredWidth() const override;
  void SetPreferredWidth(const WidthUnitInfo& value) override;
  std::unique_ptr<TableElementAccessorBase> GetNextElement() const override;
  int32_t GetStartColumnIndex() const override { return 0; }
  int32_t GetMinRightBorderPosition(const TableViewInfo& /*table_view_info*/) const override {
    return kMinBorderPosition;
  }
  int32_t GetMaxRightBorderPosition(const TableViewInfo& table_view_info) const override;
  int32_t GetRightBorderPosition(const TableViewInfo& table_view_info) const override;
  bool Equals(const TableElementAccessorBase& other) const override;
};

// The grid space after the row's last cell.
class TableRowAfterAccessor final : public TableRowAccessorBase {
 public:
  using TableRowAccessorBase::TableRowAccessorBase;
  int32_t LayoutColumnSpan() const override;
  int32_t ModelColumnSpan() const override;
  void SetModelColumnSpan(int32_t value) override;
  WidthUnitInfo PreferredWidth() const override;
  void SetPreferredWidth(const WidthUnitInfo& value) override;
  std::unique_ptr<TableElementAccessorBase> GetNextElement() const override { return nullptr; }
  int32_t GetStartColumnIndex() const override;
  int32_t GetMinRightBorderPosition(const TableViewInfo& table_view_info) const override;
  int32_t GetMaxRightBorderPosition(const TableViewInfo& /*table_view_info*/) const override {
    return kMaxBorderPosition;
  }
  int32_t GetRightBorderPosition(const TableViewInfo& /*table_view_info*/) const override {
    return kMaxBorderPosition;
  }
  bool Equals(const TableElementAccessorBase& other) const override;
};

// The elements of one dragged border, the border's position and how far it may move. Holds its
// table view info while the drag lasts.
class VirtualTableColumn {
 public:
  VirtualTableColumn();
  ~VirtualTableColumn();
  VirtualTableColumn(const VirtualTableColumn&) = delete;
  VirtualTableColumn& operator=(const VirtualTableColumn&) = delete;

  TableElementAccessorBaseList& Elements() { return elements_; }
  const TableElementAccessorBaseList& Elements() const { return elements_; }
  int32_t MaxLeftBorder() const { return max_left_border_; }
  void SetMaxLeftBorder(int32_t value) { max_left_border_ = value; }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t value) { position_ = value; }
  int32_t MaxRightBorder() const { return max_right_border_; }
  void SetMaxRightBorder(int32_t value) { max_right_border_ = value; }
  TableViewInfo* GetTableViewInfo() const { return table_view_info_.Get(); }
  void SetTableViewInfo(TableViewInfo* value);

 private:
  TableElementAccessorBaseList elements_;
  int32_t max_left_border_ = 0;
  int32_t position_ = 0;
  int32_t max_right_border_ = 0;
  Ref<TableViewInfo> table_view_info_;
};

}  // namespace qw
