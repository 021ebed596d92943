// The section's column edges and gaps, and the caret table's column borders, on the horizontal
// ruler. A column drag previews the changed section on the whole ruler with every move; a table
// border stops one minimum cell width before the borders that limit it.
#pragma once

#include <cstdint>
#include <memory>

#include "control/ruler/ruler_hot_zones.h"

namespace qw {

class TableCell;
class TableElementAccessorBase;
class VirtualTableColumn;

class ColumnResizerHotZone : public HorizontalRulerHotZone {
 public:
  ColumnResizerHotZone(RulerControlBase& control, int32_t column_index);
  int32_t ColumnIndex() const { return column_index_; }
  // The copy of the section the ruler was made from, which each move changes.
  SectionProperties& GetSectionProperties() const;
  int32_t Weight() const override { return 4; }
  RulerCursor Cursor() const override { return RulerCursor::SizeWE; }
  void OnMouseDoubleClick() override {}
  void SetNewValue(int32_t /*value*/) override {}
  void AddFakeHotZone() override {}
  void OnMove(Point mouse_position) override;
  void Commit(Point mouse_position) override;
  int32_t GetVisualFeedbackValue(Point mouse_position,
                                 const PageViewInfo* page_view_info) const override;
  virtual void ApplyToSectionProperties(Point mouse_position);
  virtual int32_t CalculateCommandValue(Point mouse_position) const = 0;

 protected:
  virtual RulerSectionCommand CommandKind() const = 0;
  // The index the command gets.
  virtual int32_t CommandColumnIndex() const { return column_index_; }
  // Where the line across the document stands, ruler x of the previewed view info.
  virtual float FeedbackX() const = 0;
  const RectF& Column(int32_t index) const;
  void PlaceAt(const Rect& anchor) { SetBounds(CalculateBounds(anchor)); }

 private:
  RulerViewInfoBase& Origin() const;

  int32_t column_index_;
  mutable RulerViewInfoBase* origin_ = nullptr;
};

// The gap between column i and i + 1 (unequal columns only).
class MiddleColumnResizerHotZone final : public ColumnResizerHotZone {
 public:
  MiddleColumnResizerHotZone(RulerControlBase& control, const Rect& bounds, int32_t column_index);
  Rect CalculateBounds(const Rect& anchor) const override;
  // Layout units.
  int32_t CalculateCommandValue(Point mouse_position) const override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 protected:
  RulerSectionCommand CommandKind() const override { return RulerSectionCommand::MoveColumn; }
  float FeedbackX() const override;
};

class LeftColumnResizerHotZone final : public ColumnResizerHotZone {
 public:
  LeftColumnResizerHotZone(RulerControlBase& control, const Rect& bounds, int32_t column_index);
  Rect CalculateBounds(const Rect& anchor) const override;
  // Model units (the other resizers pass layout units; the commands take them as they come).
  int32_t CalculateCommandValue(Point mouse_position) const override;
  int32_t GetVisualFeedbackValue(Point mouse_position,
                                 const PageViewInfo* page_view_info) const override;
  // On the first column: the page setup dialog.
  void OnMouseDoubleClick() override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 protected:
  RulerSectionCommand CommandKind() const override;
  float FeedbackX() const override;
};

class RightColumnResizerHotZone final : public ColumnResizerHotZone {
 public:
  RightColumnResizerHotZone(RulerControlBase& control, const Rect& bounds, int32_t column_index);
  Rect CalculateBounds(const Rect& anchor) const override;
  // Layout units.
  int32_t CalculateCommandValue(Point mouse_position) const override;
  void ApplyToSectionProperties(Point mouse_position) override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 protected:
  RulerSectionCommand CommandKind() const override;
  float FeedbackX() const override;
};

// The table's left border; its drop changes the table's indent.
class TableLeftBorderHotZone : public HorizontalRulerHotZone {
 public:
  TableLeftBorderHotZone(RulerControlBase& control, const Rect& bounds, int32_t border_index,
                         TableViewInfo* table_view_info, TableCell* table_cell);
  ~TableLeftBorderHotZone() override;
  TableViewInfo* GetTableViewInfo() const { return table_view_info_.Get(); }
  // The limits and the virtual column are found on first use: finding them walks every row of
  // the table, and the ruler makes its zones again after every change.
  int32_t LeftBorder() const {
    EnsureColumn();
    return left_border_;
  }
  float RightBorder() const {
    EnsureColumn();
    return right_border_;
  }
  int32_t NewValue() const { return new_value_; }
  int32_t BorderIndex() const { return border_index_; }
  TableCell* GetTableCell() const { return table_cell_; }
  VirtualTableColumn* Column() const {
    EnsureColumn();
    return column_.get();
  }
  int32_t Weight() const override { return 3; }
  RulerCursor Cursor() const override { return RulerCursor::ResizeTableColumn; }
  Rect CalculateBounds(const Rect& anchor) const override;
  void OnMouseDoubleClick() override {}
  void SetNewValue(int32_t /*value*/) override {}
  // Only strictly between the limits.
  void OnMove(Point mouse_position) override;
  bool CanEdit() const override;
  // The indent changes by the distance moved, keeping the cell's left margin, in one undo step.
  void Commit(Point mouse_position) override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 protected:
  struct Deferred {};
  // For the kinds: construction ends with Initialize once their accessor is in place.
  TableLeftBorderHotZone(RulerControlBase& control, int32_t border_index,
                         TableViewInfo* table_view_info, TableCell* table_cell, Deferred);
  void Initialize(const Rect& bounds);
  virtual std::unique_ptr<TableElementAccessorBase> CreateElementAccessor() const;

 private:
  std::unique_ptr<VirtualTableColumn> CreateVirtualColumn() const;
  void CalculateBorders() const;
  void EnsureColumn() const;

  Ref<TableViewInfo> table_view_info_;
  mutable bool column_found_ = false;
  mutable int32_t left_border_ = 0;
  mutable float right_border_ = 0;
  int32_t new_value_ = 0;
  mutable std::unique_ptr<VirtualTableColumn> column_;
  TableCell* table_cell_;  // not owned
  int32_t border_index_;
};

// An inner or right border of the caret's row; its drop changes the virtual column's width.
class TableHotZone final : public TableLeftBorderHotZone {
 public:
  TableHotZone(RulerControlBase& control, const Rect& bounds, int32_t border_index,
               TableViewInfo* table_view_info, TableCell* table_cell);
  void Commit(Point mouse_position) override;
  Ref<RulerHotZone> CreateEmptyClone() const override;

 protected:
  std::unique_ptr<TableElementAccessorBase> CreateElementAccessor() const override;
};

}  // namespace qw
