// The borders of a table (four sides and the inside borders between its cells) and of a cell (the
// same six and two diagonals). A collection keeps no use flags itself: it asks its owner, the
// table or cell properties, with that owner's masks, which differ between tables and cells.
#pragma once
#include <cstdint>

#include "model/formatting/border_properties.h"
#include "model/formatting/properties_container.h"

namespace qw {

struct CombinedCellBordersInfo;

class BordersBase {
 public:
  BordersBase(CustomPieceTable* piece_table, IPropertiesContainer& owner);
  virtual ~BordersBase() = default;
  BordersBase(const BordersBase&) = delete;
  BordersBase& operator=(const BordersBase&) = delete;

  qw::TopBorder& TopBorder() { return top_; }
  const qw::TopBorder& TopBorder() const { return top_; }
  qw::LeftBorder& LeftBorder() { return left_; }
  const qw::LeftBorder& LeftBorder() const { return left_; }
  qw::RightBorder& RightBorder() { return right_; }
  const qw::RightBorder& RightBorder() const { return right_; }
  qw::BottomBorder& BottomBorder() { return bottom_; }
  const qw::BottomBorder& BottomBorder() const { return bottom_; }
  qw::InsideHorizontalBorder& InsideHorizontalBorder() { return inside_horizontal_; }
  const qw::InsideHorizontalBorder& InsideHorizontalBorder() const { return inside_horizontal_; }
  qw::InsideVerticalBorder& InsideVerticalBorder() { return inside_vertical_; }
  const qw::InsideVerticalBorder& InsideVerticalBorder() const { return inside_vertical_; }

  bool UseLeftBorder() const { return owner_.GetUse(LeftBorderMask()); }
  bool UseRightBorder() const { return owner_.GetUse(RightBorderMask()); }
  bool UseTopBorder() const { return owner_.GetUse(TopBorderMask()); }
  bool UseBottomBorder() const { return owner_.GetUse(BottomBorderMask()); }
  bool UseInsideHorizontalBorder() const { return owner_.GetUse(InsideHorizontalBorderMask()); }
  bool UseInsideVerticalBorder() const { return owner_.GetUse(InsideVerticalBorderMask()); }

 protected:
  IPropertiesContainer& Owner() const { return owner_; }
  // Copies the borders `borders` uses (indexes in one document, records across documents); the
  // others keep their values and flags.
  void CopyFromCore(const BordersBase& borders);
  // Takes each border `borders` uses and this collection does not.
  void MergeCore(const BordersBase& borders);

  virtual int32_t LeftBorderMask() const = 0;
  virtual int32_t RightBorderMask() const = 0;
  virtual int32_t TopBorderMask() const = 0;
  virtual int32_t BottomBorderMask() const = 0;
  virtual int32_t InsideHorizontalBorderMask() const = 0;
  virtual int32_t InsideVerticalBorderMask() const = 0;

 private:
  IPropertiesContainer& owner_;
  qw::TopBorder top_;
  qw::LeftBorder left_;
  qw::RightBorder right_;
  qw::BottomBorder bottom_;
  qw::InsideHorizontalBorder inside_horizontal_;
  qw::InsideVerticalBorder inside_vertical_;
};

class TableBorders : public BordersBase {
 public:
  TableBorders(CustomPieceTable* piece_table, IPropertiesContainer& owner)
      : BordersBase(piece_table, owner) {}

  // Every border at the same cache index.
  bool AreSame(const TableBorders& other) const;
  // One properties update of the owner.
  void CopyFrom(const TableBorders& borders);
  void Merge(const TableBorders& borders) { MergeCore(borders); }

 protected:
  int32_t LeftBorderMask() const override;
  int32_t RightBorderMask() const override;
  int32_t TopBorderMask() const override;
  int32_t BottomBorderMask() const override;
  int32_t InsideHorizontalBorderMask() const override;
  int32_t InsideVerticalBorderMask() const override;
};

class TableCellBorders : public BordersBase {
 public:
  TableCellBorders(CustomPieceTable* piece_table, IPropertiesContainer& owner);

  qw::TopLeftDiagonalBorder& TopLeftDiagonalBorder() { return top_left_diagonal_; }
  const qw::TopLeftDiagonalBorder& TopLeftDiagonalBorder() const { return top_left_diagonal_; }
  qw::TopRightDiagonalBorder& TopRightDiagonalBorder() { return top_right_diagonal_; }
  const qw::TopRightDiagonalBorder& TopRightDiagonalBorder() const { return top_right_diagonal_; }
  bool UseTopLeftDiagonalBorder() const;
  bool UseTopRightDiagonalBorder() const;

  // One properties update of the owner; the diagonals follow the same rule as the sides.
  void CopyFrom(const TableCellBorders& borders);
  // One properties update of the owner: all eight records by value, each border marked used.
  void CopyFrom(const CombinedCellBordersInfo& borders);
  void Merge(const TableCellBorders& borders);

 protected:
  int32_t LeftBorderMask() const override;
  int32_t RightBorderMask() const override;
  int32_t TopBorderMask() const override;
  int32_t BottomBorderMask() const override;
  int32_t InsideHorizontalBorderMask() const override;
  int32_t InsideVerticalBorderMask() const override;

 private:
  qw::TopLeftDiagonalBorder top_left_diagonal_;
  qw::TopRightDiagonalBorder top_right_diagonal_;
};

}  // namespace qw
