// The row separators of a laid-out table piece. Each anchor is the line between two table rows
// (or above the first and below the last): where it lies, how much room the borders and margins
// take below it before the next row's text begins, the border pieces that run along it and the
// corners drawn on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "layout/tables/table_corner_view_infos.h"
#include "model/tables/table_grid.h"

namespace qw {

class Table;
class TableRow;
class TableRowViewInfoBase;
class TableCell;
class TableCellViewInfo;

class TableCellVerticalAnchor {
 public:
  // The border pieces never change once made, so copies of a separator share them: a row of n
  // cells copies its separators once per cell, and copied pieces made that n*n.
  using SharedCellBorders = std::shared_ptr<const std::optional<HorizontalCellBordersInfoList>>;

  TableCellVerticalAnchor(int32_t vertical_position, int32_t bottom_text_indent,
                          std::optional<HorizontalCellBordersInfoList> cell_borders)
      : vertical_position_(vertical_position),
        bottom_text_indent_(bottom_text_indent),
        cell_borders_(std::make_shared<const std::optional<HorizontalCellBordersInfoList>>(
            std::move(cell_borders))) {}
  TableCellVerticalAnchor(int32_t vertical_position, int32_t bottom_text_indent,
                          SharedCellBorders cell_borders)
      : vertical_position_(vertical_position),
        bottom_text_indent_(bottom_text_indent),
        cell_borders_(std::move(cell_borders)) {}

  int32_t VerticalPosition() const { return vertical_position_; }
  void SetVerticalPosition(int32_t value) { vertical_position_ = value; }
  int32_t TopTextIndent() const { return top_text_indent_; }
  void SetTopTextIndent(int32_t value) { top_text_indent_ = value; }
  int32_t BottomTextIndent() const { return bottom_text_indent_; }
  // Absent when the separator was made without its border pieces.
  const std::optional<HorizontalCellBordersInfoList>& CellBorders() const { return *cell_borders_; }
  const SharedCellBorders& GetSharedCellBorders() const { return cell_borders_; }
  std::vector<std::unique_ptr<CornerViewInfoBase>>& Corners() { return corners_; }
  const std::vector<std::unique_ptr<CornerViewInfoBase>>& Corners() const { return corners_; }

  // The same separator somewhere else: indents copied, border pieces shared, corners not.
  std::unique_ptr<TableCellVerticalAnchor> CloneWithNewVerticalPosition(
      int32_t new_vertical_position) const;
  void MoveVertically(int32_t delta_y) { vertical_position_ += delta_y; }

 private:
  int32_t vertical_position_;
  int32_t top_text_indent_ = 0;
  int32_t bottom_text_indent_;
  SharedCellBorders cell_borders_;  // never null
  std::vector<std::unique_ptr<CornerViewInfoBase>> corners_;
};

// Anchors by separator index relative to the piece's top row; entries may be empty while rows are
// being laid out.
class TableCellVerticalAnchorCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(anchors_.size()); }
  TableCellVerticalAnchor* First() const { return anchors_.empty() ? nullptr : anchors_[0].get(); }
  TableCellVerticalAnchor* Last() const {
    return anchors_.empty() ? nullptr : anchors_.back().get();
  }
  // nullptr for an index outside the collection or an empty entry.
  TableCellVerticalAnchor* GetItem(int32_t index) const;
  // Grows the collection to reach the index; replacing an anchor frees the old one.
  void SetItem(int32_t index, std::unique_ptr<TableCellVerticalAnchor> value);
  // Frees and deletes the anchors in the range, from the highest index down; indexes past the end
  // are skipped.
  void RemoveAnchors(int32_t start_anchor_index, int32_t anchor_count);
  // Makes room for `delta` anchors before `from`: the entries from there on move up.
  void ShiftForward(int32_t from, int32_t delta);
  // The anchor at the point, else the last one above it: -1 above the first, never more than
  // Count() - 1.
  int32_t GetAnchorIndex(int32_t logical_vertical_point) const;
  void MoveVertically(int32_t delta_y);

 private:
  std::vector<std::unique_ptr<TableCellVerticalAnchor>> anchors_;
};

// Point searches by coordinate: 1 when the searched value lies before the item, -1 after it, 0 on
// it.
struct TableCellVerticalAnchorYComparable {
  int32_t pos;
  int32_t CompareTo(const TableCellVerticalAnchor& anchor) const;
};

struct TableRowAnchorComparable {
  int32_t pos;
  // The piece's last row reaches down to its bottom anchor plus that anchor's bottom text indent.
  const TableRowViewInfoBase* last_row;
  int32_t CompareTo(const TableRowViewInfoBase& row) const;
};

struct TableCellAnchorComparable {
  int32_t pos;
  int32_t CompareTo(const TableCellViewInfo& cell) const;
};

// A piece of a separator that runs through a vertically merged cell: it draws no border.
bool IsVerticallyMerged(const TableCell* above, const TableCell* below);
inline bool IsMergedBorderPiece(const HorizontalCellBordersInfo& info) {
  return IsVerticallyMerged(info.AboveCell(), info.BelowCell());
}

class TableCellIteratorBase;

// Walks a row separator in stretches of grid columns over which the cells above and below stay
// the same; a missing row (above the first, below the last) has no cells.
class TableCellBorderIterator {
 public:
  // Both rows missing raises the internal error.
  TableCellBorderIterator(const TableRow* above_row, const TableRow* below_row);
  ~TableCellBorderIterator();
  TableCellBorderIterator(const TableCellBorderIterator&) = delete;
  TableCellBorderIterator& operator=(const TableCellBorderIterator&) = delete;

  bool MoveNext();
  int32_t CurrentStartColumnIndex() const { return current_start_column_index_; }
  int32_t CurrentEndColumnIndex() const { return current_end_column_index_; }
  bool IsVerticallyMerged() const;
  // The stretch with the cell above's bottom border (the cell below's top border); none without
  // that cell.
  [[nodiscard]] std::optional<HorizontalCellBordersInfo> CurrentAboveInfo() const;
  [[nodiscard]] std::optional<HorizontalCellBordersInfo> CurrentBelowInfo() const;
  // The stretch without a border, for a vertical merge running through it.
  HorizontalCellBordersInfo CurrentMergedInfo() const;

 private:
  TableCell* current_cell_above_ = nullptr;  // not owned
  TableCell* current_cell_below_ = nullptr;  // not owned
  std::unique_ptr<TableCellIteratorBase> above_row_iterator_;
  std::unique_ptr<TableCellIteratorBase> below_row_iterator_;
  int32_t current_start_column_index_ = 0;
  int32_t current_end_column_index_ = 0;
  int64_t budget_;
};

// Finds the border pieces along a row separator from the cells above and below it.
class TableCellHorizontalBorderCalculator {
 public:
  explicit TableCellHorizontalBorderCalculator(const Table& table) : table_(table) {}
  HorizontalCellBordersInfoList GetTopBorders(const TableRow& row) const;
  HorizontalCellBordersInfoList GetBottomBorders(const TableRow& row) const;
  // Separator s lies between rows s - 1 and s.
  HorizontalCellBordersInfoList CalculateSeparatorBorders(int32_t row_separator_index) const;
  // The heavier of the two sides' borders (the side that has one when only one has).
  HorizontalCellBordersInfo ResolveBorder(
      const std::optional<HorizontalCellBordersInfo>& above,
      const std::optional<HorizontalCellBordersInfo>& below) const;

 private:
  const Table& table_;
};

}  // namespace qw
