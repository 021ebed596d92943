/*
 * Copies and merges border collections, deciding border by border from the use flags that the
 * owning properties keep. CopyFromCore and MergeCore handle the six shared borders and find the
 * flags through virtual mask getters, which the table and cell classes fill in; the cell class
 * applies the same two rules to its diagonals. A copy overwrites borders already set here, a merge
 * does not. Copies open one properties update of the owner, merges open none, so a caller that
 * wants a single update opens it around the merge.
 */
#include "model/formatting/table_borders.h"

#include "model/formatting/table_merged_properties.h"
#include "model/formatting/table_options.h"
#include "model/formatting/table_properties_base.h"

namespace qw {

namespace {

// Copies `source` when its owner uses it.
template <typename Border>
void CopyIfUsed(Border& target, const Border& source, bool used) {
  if (used) CopyIndexOrValue(target, source);
}

// Takes `source` when only its owner uses it.
template <typename Border>
void MergeIfMissing(Border& target, bool used_here, const Border& source, bool used_there) {
  // When both sides use the border, the one already set here wins. When neither does, the unused
  // value of the source is not brought over.
  if (!used_here && used_there) target.CopyFrom(source);
}

}  // namespace

// Each border gets the same owner that owner_ refers to, because the Use methods read the flags
// there. The mask getters are pure virtual, so no Use method may run before the derived class is
// constructed.
BordersBase::BordersBase(CustomPieceTable* piece_table, IPropertiesContainer& owner)
    : owner_(owner),
      top_(piece_table, &owner),
      left_(piece_table, &owner),
      right_(piece_table, &owner),
      bottom_(piece_table, &owner),
      inside_horizontal_(piece_table, &owner),
      inside_vertical_(piece_table, &owner) {}

// The flags tested are those of the source. If it uses only top and this collection only left, top
// is copied and left stays used, so the two masks can still differ afterwards;
// TableCellProperties::CopyFrom evens them out with ReplaceUseValue.
void BordersBase::CopyFromCore(const BordersBase& borders) {
  CopyIfUsed(top_, borders.top_, borders.UseTopBorder());
  CopyIfUsed(left_, borders.left_, borders.UseLeftBorder());
  CopyIfUsed(right_, borders.right_, borders.UseRightBorder());
  CopyIfUsed(bottom_, borders.bottom_, borders.UseBottomBorder());
  CopyIfUsed(inside_horizontal_, borders.inside_horizontal_, borders.UseInsideHorizontalBorder());
  CopyIfUsed(inside_vertical_, borders.inside_vertical_, borders.UseInsideVerticalBorder());
}

// If left is used here, and left and top there, left keeps its value, top is taken and the other
// four are skipped.
void BordersBase::MergeCore(const BordersBase& borders) {
  MergeIfMissing(left_, UseLeftBorder(), borders.left_, borders.UseLeftBorder());
  MergeIfMissing(right_, UseRightBorder(), borders.right_, borders.UseRightBorder());
  MergeIfMissing(top_, UseTopBorder(), borders.top_, borders.UseTopBorder());
  MergeIfMissing(bottom_, UseBottomBorder(), borders.bottom_, borders.UseBottomBorder());
  MergeIfMissing(inside_horizontal_, UseInsideHorizontalBorder(), borders.inside_horizontal_,
                 borders.UseInsideHorizontalBorder());
  MergeIfMissing(inside_vertical_, UseInsideVerticalBorder(), borders.inside_vertical_,
                 borders.UseInsideVerticalBorder());
}

// ---- TableBorders ----

bool TableBorders::AreSame(const TableBorders& other) const {
  // Use flags are not compared, so equal indexes with different masks still count as the same. An
  // index is a position in a cache, so the answer has meaning only between collections of one
  // document.
  return TopBorder().Index() == other.TopBorder().Index() &&
         LeftBorder().Index() == other.LeftBorder().Index() &&
         RightBorder().Index() == other.RightBorder().Index() &&
         BottomBorder().Index() == other.BottomBorder().Index() &&
         InsideHorizontalBorder().Index() == other.InsideHorizontalBorder().Index() &&
         InsideVerticalBorder().Index() == other.InsideVerticalBorder().Index();
}

void TableBorders::CopyFrom(const TableBorders& borders) {
  PropertiesUpdateScope update(Owner());
  CopyFromCore(borders);
}

int32_t TableBorders::LeftBorderMask() const { return TablePropertiesOptions::kMaskUseLeftBorder; }
int32_t TableBorders::RightBorderMask() const {
  return TablePropertiesOptions::kMaskUseRightBorder;
}
int32_t TableBorders::TopBorderMask() const { return TablePropertiesOptions::kMaskUseTopBorder; }
int32_t TableBorders::BottomBorderMask() const {
  return TablePropertiesOptions::kMaskUseBottomBorder;
}
int32_t TableBorders::InsideHorizontalBorderMask() const {
  return TablePropertiesOptions::kMaskUseInsideHorizontalBorder;
}
int32_t TableBorders::InsideVerticalBorderMask() const {
  return TablePropertiesOptions::kMaskUseInsideVerticalBorder;
}

// ---- TableCellBorders ----

TableCellBorders::TableCellBorders(CustomPieceTable* piece_table, IPropertiesContainer& owner)
    : BordersBase(piece_table, owner),
      top_left_diagonal_(piece_table, &owner),
      top_right_diagonal_(piece_table, &owner) {}

bool TableCellBorders::UseTopLeftDiagonalBorder() const {
  return Owner().GetUse(TableCellPropertiesOptions::kMaskUseTopLeftDiagonalBorder);
}
bool TableCellBorders::UseTopRightDiagonalBorder() const {
  return Owner().GetUse(TableCellPropertiesOptions::kMaskUseTopRightDiagonalBorder);
}

void TableCellBorders::CopyFrom(const TableCellBorders& borders) {
  PropertiesUpdateScope update(Owner());
  CopyFromCore(borders);
  CopyIfUsed(top_left_diagonal_, borders.top_left_diagonal_, borders.UseTopLeftDiagonalBorder());
  CopyIfUsed(top_right_diagonal_, borders.top_right_diagonal_, borders.UseTopRightDiagonalBorder());
}

void TableCellBorders::CopyFrom(const CombinedCellBordersInfo& borders) {
  PropertiesUpdateScope update(Owner());
  // The record carries values without flags, so there is no use test and unused borders are
  // overwritten too. A caller that needs fewer borders marked used sets the mask afterwards, as
  // TableCellProperties::CopyFrom does.
  TopBorder().CopyFrom(borders.top_border);
  LeftBorder().CopyFrom(borders.left_border);
  RightBorder().CopyFrom(borders.right_border);
  BottomBorder().CopyFrom(borders.bottom_border);
  InsideHorizontalBorder().CopyFrom(borders.inside_horizontal_border);
  InsideVerticalBorder().CopyFrom(borders.inside_vertical_border);
  top_left_diagonal_.CopyFrom(borders.top_left_diagonal_border);
  top_right_diagonal_.CopyFrom(borders.top_right_diagonal_border);
}

void TableCellBorders::Merge(const TableCellBorders& borders) {
  MergeCore(borders);
  MergeIfMissing(top_left_diagonal_, UseTopLeftDiagonalBorder(), borders.top_left_diagonal_,
                 borders.UseTopLeftDiagonalBorder());
  MergeIfMissing(top_right_diagonal_, UseTopRightDiagonalBorder(), borders.top_right_diagonal_,
                 borders.UseTopRightDiagonalBorder());
}

// The cell's bits, to be used with an owner that keeps cell flags. The table's masks would compile
// here as well, being plain integers, but would ask the owner about the wrong flags.
int32_t TableCellBorders::LeftBorderMask() const {
  return TableCellPropertiesOptions::kMaskUseLeftBorder;
}
int32_t TableCellBorders::RightBorderMask() const {
  return TableCellPropertiesOptions::kMaskUseRightBorder;
}
int32_t TableCellBorders::TopBorderMask() const {
  return TableCellPropertiesOptions::kMaskUseTopBorder;
}
int32_t TableCellBorders::BottomBorderMask() const {
  return TableCellPropertiesOptions::kMaskUseBottomBorder;
}
int32_t TableCellBorders::InsideHorizontalBorderMask() const {
  return TableCellPropertiesOptions::kMaskUseInsideHorizontalBorder;
}
int32_t TableCellBorders::InsideVerticalBorderMask() const {
  return TableCellPropertiesOptions::kMaskUseInsideVerticalBorder;
}

}  // namespace qw
