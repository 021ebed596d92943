// Short-lived descriptions of one table border segment to draw: the resolved border, which sides
// it is, its corners and its bounds. Rows without cell spacing keep their vertical borders; all
// other segments are made for one export and freed at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "layout/tables/table_corner_view_infos.h"
#include "model/core/geometry.h"
#include "model/core/utils_types.h"
#include "model/formatting/border_info.h"
#include "model/tables/table_grid.h"

namespace qw {

class DocumentModelUnitToLayoutUnitConverter;
class IDocumentLayoutExporter;
class TableCellVerticalAnchor;
class TableCellViewInfo;
class TableRowViewInfoBase;
class TableRowViewInfoWithCellSpacing;
class TableViewInfo;

// One bit per side, so sides combine with a bitwise or: left 1 and right 2 give 3, top 4 and
// bottom 8 give 12.
inline constexpr BorderTypes kLeftBorderType{1};
inline constexpr BorderTypes kRightBorderType{2};
inline constexpr BorderTypes kTopBorderType{4};
inline constexpr BorderTypes kBottomBorderType{8};
// The two combined masks are for segments that do not belong to one side only, such as a border
// shared by two neighbouring cells or rows.
inline constexpr BorderTypes kVerticalBorderTypes{3};
inline constexpr BorderTypes kHorizontalBorderTypes{12};

// The common view of a segment that the exporter receives. Derived classes supply the border,
// side, corners and bounds, and ExportTo joins them. Copying is disabled, so a segment is passed
// by reference and stays tied to the row, cell or anchor it describes.
class TableBorderViewInfoBase {
 public:
  virtual ~TableBorderViewInfoBase() = default;
  TableBorderViewInfoBase(const TableBorderViewInfoBase&) = delete;
  TableBorderViewInfoBase& operator=(const TableBorderViewInfoBase&) = delete;

  // Can be null: a vertical border of a row without cell spacing may have been built without one.
  virtual const BorderInfo* Border() const = 0;
  virtual BorderTypes BorderType() const = 0;
  // Either corner can be null, for example before its setter has run. For a horizontal segment the
  // start is the left end; for a vertical cell border it is the top.
  virtual CornerViewInfoBase* StartCorner() const = 0;
  virtual CornerViewInfoBase* EndCorner() const = 0;
  virtual const DocumentModelUnitToLayoutUnitConverter& Converter() const = 0;
  // The table piece is passed in because column edges and outer anchors belong to it, not to the
  // segment.
  virtual Rect GetBounds(const TableViewInfo& table_view_info) const = 0;

  void ExportTo(const TableViewInfo& table_view_info, IDocumentLayoutExporter& exporter);
  // A corner that is there but draws no line counts as missing. A true result also means
  // StartCorner() is not null.
  bool HasStartCorner() const { return StartCorner() && !StartCorner()->IsNoneLine(); }
  bool HasEndCorner() const { return EndCorner() && !EndCorner()->IsNoneLine(); }

 protected:
  TableBorderViewInfoBase() = default;
};

// A side of a paragraph's borders, between the corners at its ends; it has no bounds of its own.
class ParagraphBorderViewInfo : public TableBorderViewInfoBase {
 public:
  // The border is copied, but the converter and both corners are only referred to and must outlive
  // this object.
  ParagraphBorderViewInfo(const BorderInfo& border_info, BorderTypes side,
                          const DocumentModelUnitToLayoutUnitConverter& converter,
                          CornerViewInfoBase* start_corner, CornerViewInfoBase* end_corner)
      : border_info_(border_info),
        side_(side),
        converter_(converter),
        start_corner_(start_corner),
        end_corner_(end_corner) {}
  const BorderInfo* Border() const override { return &border_info_; }
  // The caller chooses the side, since one class serves every side of the paragraph.
  BorderTypes BorderType() const override { return side_; }
  CornerViewInfoBase* StartCorner() const override { return start_corner_; }
  CornerViewInfoBase* EndCorner() const override { return end_corner_; }
  const DocumentModelUnitToLayoutUnitConverter& Converter() const override { return converter_; }
  // The table piece is ignored and a default rectangle returned, so a position for a paragraph
  // border cannot be taken from here or from ExportTo.
  Rect GetBounds(const TableViewInfo& /*table_view_info*/) const override { return {}; }

 private:
  BorderInfo border_info_;
  BorderTypes side_;
  const DocumentModelUnitToLayoutUnitConverter& converter_;
  CornerViewInfoBase* start_corner_;  // not owned
  CornerViewInfoBase* end_corner_;    // not owned
};

// A paragraph's horizontal border between two frames.
class ParagraphHorizontalBorderViewInfo final : public ParagraphBorderViewInfo {
 public:
  // The border belongs to the frame above and to the one below alike, so it carries the combined
  // horizontal mask instead of top or bottom.
  ParagraphHorizontalBorderViewInfo(const BorderInfo& border_info,
                                    const DocumentModelUnitToLayoutUnitConverter& converter,
                                    CornerViewInfoBase* corner_at_left,
                                    CornerViewInfoBase* corner_at_right)
      : ParagraphBorderViewInfo(border_info, kHorizontalBorderTypes, converter, corner_at_left,
                                corner_at_right) {}
};

// A border piece along a row separator.
class TableCellHorizontalBorderViewInfo final : public TableBorderViewInfoBase {
 public:
  // Takes its own copy of the border piece, so the list it came from may go away. The anchor is
  // held by reference and must stay alive until the export is done.
  TableCellHorizontalBorderViewInfo(const TableCellVerticalAnchor& anchor,
                                    const HorizontalCellBordersInfo& border_info,
                                    const DocumentModelUnitToLayoutUnitConverter& converter,
                                    CornerViewInfoBase* corner_at_left,
                                    CornerViewInfoBase* corner_at_right)
      : anchor_(anchor),
        border_info_(border_info),
        converter_(converter),
        corner_at_left_(corner_at_left),
        corner_at_right_(corner_at_right) {}
  const BorderInfo* Border() const override { return &border_info_.Border(); }
  // A separator piece can be the bottom of one row and the top of the next, hence both bits.
  BorderTypes BorderType() const override { return kHorizontalBorderTypes; }
  CornerViewInfoBase* StartCorner() const override { return corner_at_left_; }
  CornerViewInfoBase* EndCorner() const override { return corner_at_right_; }
  const DocumentModelUnitToLayoutUnitConverter& Converter() const override { return converter_; }
  Rect GetBounds(const TableViewInfo& table_view_info) const override;

 private:
  // The vertical position is read from the anchor in GetBounds, so a move of the anchor after
  // construction is still picked up.
  const TableCellVerticalAnchor& anchor_;
  // Supplies both the border and the inclusive column range that GetBounds turns into left and
  // right.
  HorizontalCellBordersInfo border_info_;
  const DocumentModelUnitToLayoutUnitConverter& converter_;
  CornerViewInfoBase* corner_at_left_;   // not owned: the anchor owns its corners
  CornerViewInfoBase* corner_at_right_;  // not owned
};

// The border between two cells of a row without cell spacing (or at its outer edges).
class TableCellVerticalBorderViewInfo final : public TableBorderViewInfoBase {
 public:
  // The border may be null and is copied if given. The row is held by reference because its
  // anchors give the top and bottom when bounds are asked for, so the row must outlive this
  // segment.
  TableCellVerticalBorderViewInfo(TableRowViewInfoBase& row, const BorderInfo* border,
                                  int32_t layout_border_index, int32_t model_border_index,
                                  const DocumentModelUnitToLayoutUnitConverter& converter);
  // Points into this object, so the result is valid only as long as the segment lives.
  const BorderInfo* Border() const override { return border_ ? &*border_ : nullptr; }
  BorderTypes BorderType() const override { return kVerticalBorderTypes; }
  CornerViewInfoBase* StartCorner() const override { return corner_at_top_; }
  CornerViewInfoBase* EndCorner() const override { return corner_at_bottom_; }
  const DocumentModelUnitToLayoutUnitConverter& Converter() const override { return converter_; }
  Rect GetBounds(const TableViewInfo& table_view_info) const override;

  CornerViewInfoBase* CornerAtTop() const { return corner_at_top_; }
  // Corners start as null and are attached after construction. The setter only stores the pointer,
  // so the corner must stay alive while this border can still be exported.
  void SetCornerAtTop(CornerViewInfoBase* value) { corner_at_top_ = value; }
  CornerViewInfoBase* CornerAtBottom() const { return corner_at_bottom_; }
  void SetCornerAtBottom(CornerViewInfoBase* value) { corner_at_bottom_ = value; }
  // The layout index gives the horizontal position and is the key for LayoutBorderIndexComparable.
  // Keep it apart from the model index, which this class merely stores and returns.
  int32_t LayoutBorderIndex() const { return layout_border_index_; }
  int32_t ModelBorderIndex() const { return model_border_index_; }

 private:
  // Empty stands for no border, which differs from a border that is present but has a style
  // without a line.
  std::optional<BorderInfo> border_;
  const DocumentModelUnitToLayoutUnitConverter& converter_;
  TableRowViewInfoBase& row_;
  int32_t layout_border_index_;
  int32_t model_border_index_;
  CornerViewInfoBase* corner_at_top_ = nullptr;     // not owned: the anchors own their corners
  CornerViewInfoBase* corner_at_bottom_ = nullptr;  // not owned
};

// Finds a row's vertical border by its layout grid index: positive when the border lies after the
// index, 0 on it.
struct LayoutBorderIndexComparable {
  int32_t border_index;
  // Sign of the border's index minus the wanted one: looking for 3, a border at 5 gives 1, one at
  // 2 gives -1 and one at 3 gives 0. Comparing instead of subtracting cannot overflow. A binary
  // search with this needs the borders in ascending order of layout index.
  int32_t CompareTo(const TableCellVerticalBorderViewInfo& border) const {
    return (border.LayoutBorderIndex() > border_index) -
           (border.LayoutBorderIndex() < border_index);
  }
};

// The table's outer borders around a row with cell spacing.
class TableBorderWithSpacingViewInfoBase : public TableBorderViewInfoBase {
 public:
  // The row supplies the rectangle, the table piece and the converter, so it must outlive the
  // border.
  TableRowViewInfoWithCellSpacing& RowViewInfo() const { return row_; }
  CornerViewInfoBase* LeftCorner() const { return left_corner_; }
  void SetLeftCorner(CornerViewInfoBase* value) { left_corner_ = value; }
  CornerViewInfoBase* RightCorner() const { return right_corner_; }
  void SetRightCorner(CornerViewInfoBase* value) { right_corner_ = value; }
  // The left corner is the start whichever side the border is on, including the left and right
  // borders.
  CornerViewInfoBase* StartCorner() const override { return left_corner_; }
  CornerViewInfoBase* EndCorner() const override { return right_corner_; }
  // Never null, unlike the vertical border of a row without spacing, because the border is held by
  // value.
  const BorderInfo* Border() const override { return &border_; }
  const DocumentModelUnitToLayoutUnitConverter& Converter() const override;
  TableViewInfo& GetTableViewInfo() const;

 protected:
  // Corners are not passed in; they stay null until the setters are called.
  TableBorderWithSpacingViewInfoBase(TableRowViewInfoWithCellSpacing& row, BorderInfo border)
      : row_(row), border_(border) {}
  // The rectangle the row takes with its spacing.
  Rect RowRectangle() const;

 private:
  TableRowViewInfoWithCellSpacing& row_;
  BorderInfo border_;
  CornerViewInfoBase* left_corner_ = nullptr;   // not owned
  CornerViewInfoBase* right_corner_ = nullptr;  // not owned
};

// Returns the whole row rectangle as its bounds, not a line at the left edge. The right border
// returns the same rectangle, so only BorderType() tells the two apart.
class LeftTableBorderWithSpacingViewInfo final : public TableBorderWithSpacingViewInfoBase {
 public:
  explicit LeftTableBorderWithSpacingViewInfo(TableRowViewInfoWithCellSpacing& row);
  BorderTypes BorderType() const override { return kLeftBorderType; }
  Rect GetBounds(const TableViewInfo& /*table_view_info*/) const override { return RowRectangle(); }
};

// Differs from the left border in the side it reports and in the table border it copies.
class RightTableBorderWithSpacingViewInfo final : public TableBorderWithSpacingViewInfoBase {
 public:
  explicit RightTableBorderWithSpacingViewInfo(TableRowViewInfoWithCellSpacing& row);
  BorderTypes BorderType() const override { return kRightBorderType; }
  Rect GetBounds(const TableViewInfo& /*table_view_info*/) const override { return RowRectangle(); }
};

// Unlike the side borders it narrows the row rectangle to a flat line, placed at the top of the
// table piece.
class TopTableBorderWithSpacingViewInfo final : public TableBorderWithSpacingViewInfoBase {
 public:
  explicit TopTableBorderWithSpacingViewInfo(TableRowViewInfoWithCellSpacing& row);
  BorderTypes BorderType() const override { return kTopBorderType; }
  Rect GetBounds(const TableViewInfo& table_view_info) const override;
};

// Lies below the bottom anchor of the table piece by the full spacing of its row, so it should be
// built from the piece's last row.
class BottomTableBorderWithSpacingViewInfo final : public TableBorderWithSpacingViewInfoBase {
 public:
  explicit BottomTableBorderWithSpacingViewInfo(TableRowViewInfoWithCellSpacing& row);
  BorderTypes BorderType() const override { return kBottomBorderType; }
  Rect GetBounds(const TableViewInfo& table_view_info) const override;
};

// The four borders of one cell in a row with cell spacing. The left and right ones own the
// corners the row made for the cell.
class TableCellBorderViewInfoBase : public TableBorderViewInfoBase {
 public:
  // The cell is held by reference: it gives the bounds and leads to the converter, so it must
  // outlive its four borders.
  TableCellViewInfo& SourceCell() const { return source_cell_; }
  const BorderInfo* Border() const override { return &border_; }
  const DocumentModelUnitToLayoutUnitConverter& Converter() const override;
  // The full cell rectangle for each of the four sides, not the edge alone.
  Rect GetBounds(const TableViewInfo& table_view_info) const override;

 protected:
  TableCellBorderViewInfoBase(TableCellViewInfo& source_cell, BorderInfo border)
      : source_cell_(source_cell), border_(border) {}

 private:
  TableCellViewInfo& source_cell_;
  BorderInfo border_;
};

// Holds the corners at the top and bottom of one cell side. The horizontal borders only point at
// corners, so the left and right borders must stay alive as long as any horizontal border that
// uses theirs.
class TableCellVerticalBorderViewInfoBase : public TableCellBorderViewInfoBase {
 public:
  CornerViewInfoBase* TopCorner() const { return top_corner_.get(); }
  // Takes ownership and destroys the corner held before. Pointers handed out earlier by
  // TopCorner() or StartCorner() then dangle, so set corners before sharing them.
  void SetTopCorner(std::unique_ptr<CornerViewInfoBase> value) { top_corner_ = std::move(value); }
  CornerViewInfoBase* BottomCorner() const { return bottom_corner_.get(); }
  void SetBottomCorner(std::unique_ptr<CornerViewInfoBase> value) {
    bottom_corner_ = std::move(value);
  }
  CornerViewInfoBase* StartCorner() const override { return top_corner_.get(); }
  CornerViewInfoBase* EndCorner() const override { return bottom_corner_.get(); }

 protected:
  using TableCellBorderViewInfoBase::TableCellBorderViewInfoBase;

 private:
  std::unique_ptr<CornerViewInfoBase> top_corner_;
  std::unique_ptr<CornerViewInfoBase> bottom_corner_;
};

// Borrows its corners, so destroying this border leaves them intact.
class TableCellHorizontalBorderViewInfoBase : public TableCellBorderViewInfoBase {
 public:
  CornerViewInfoBase* LeftCorner() const { return left_corner_; }
  // Stores the pointer without taking ownership; null is allowed and means no corner at that end.
  void SetLeftCorner(CornerViewInfoBase* value) { left_corner_ = value; }
  CornerViewInfoBase* RightCorner() const { return right_corner_; }
  void SetRightCorner(CornerViewInfoBase* value) { right_corner_ = value; }
  CornerViewInfoBase* StartCorner() const override { return left_corner_; }
  CornerViewInfoBase* EndCorner() const override { return right_corner_; }

 protected:
  using TableCellBorderViewInfoBase::TableCellBorderViewInfoBase;

 private:
  CornerViewInfoBase* left_corner_ = nullptr;   // not owned
  CornerViewInfoBase* right_corner_ = nullptr;  // not owned
};

// The border is copied from the cell, not from the table's outer border. Its start corner is the
// upper one.
class LeftTableCellBorderViewInfo final : public TableCellVerticalBorderViewInfoBase {
 public:
  explicit LeftTableCellBorderViewInfo(TableCellViewInfo& source_cell);
  BorderTypes BorderType() const override { return kLeftBorderType; }
};

class RightTableCellBorderViewInfo final : public TableCellVerticalBorderViewInfoBase {
 public:
  explicit RightTableCellBorderViewInfo(TableCellViewInfo& source_cell);
  BorderTypes BorderType() const override { return kRightBorderType; }
};

// Its start corner is the left one, borrowed through SetLeftCorner.
class TopTableCellBorderViewInfo final : public TableCellHorizontalBorderViewInfoBase {
 public:
  explicit TopTableCellBorderViewInfo(TableCellViewInfo& source_cell);
  BorderTypes BorderType() const override { return kTopBorderType; }
};

class BottomTableCellBorderViewInfo final : public TableCellHorizontalBorderViewInfoBase {
 public:
  explicit BottomTableCellBorderViewInfo(TableCellViewInfo& source_cell);
  BorderTypes BorderType() const override { return kBottomBorderType; }
};

}  // namespace qw
