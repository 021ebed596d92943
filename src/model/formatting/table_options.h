// The use masks of table, row and cell properties: one bit per property that is set at this
// level. A clear bit leaves the value to the table style, the conditional style or the document
// defaults when properties are merged. The masks are cached like every other formatting record;
// each cache holds "nothing used" at index 0 and "everything used" at index 1.
#pragma once
#include <cstddef>
#include <cstdint>

#include "model/formatting/unique_items_cache.h"

namespace qw {

// What the three masks share: the value and the bit tests.
template <typename Derived>
class PropertiesOptionsBase {
 public:
  constexpr PropertiesOptionsBase() = default;
  constexpr explicit PropertiesOptionsBase(int32_t value) : value_(value) {}

  int32_t Value() const { return value_; }
  // True when any bit of `mask` is set: a mask of several bits asks whether any is used.
  bool GetValue(int32_t mask) const { return (value_ & mask) != 0; }
  void SetValue(int32_t mask, bool value) { value_ = value ? (value_ | mask) : (value_ & ~mask); }
  void CopyFrom(const Derived& source) { value_ = source.Value(); }
  bool operator==(const PropertiesOptionsBase&) const = default;
  size_t Hash() const { return static_cast<size_t>(static_cast<uint32_t>(value_)); }

 private:
  int32_t value_ = 0;
};

// Each flag of the three masks below: its mask constant, its getter and its setter.
class TablePropertiesOptions : public PropertiesOptionsBase<TablePropertiesOptions> {
 public:
  using PropertiesOptionsBase::PropertiesOptionsBase;
  static constexpr int32_t kAllFlags = 0x7FFFFFFF;

  static constexpr int32_t kMaskUseLeftMargin = 0x1;
  bool UseLeftMargin() const { return GetValue(kMaskUseLeftMargin); }
  void SetUseLeftMargin(bool value) { SetValue(kMaskUseLeftMargin, value); }
  static constexpr int32_t kMaskUseRightMargin = 0x2;
  bool UseRightMargin() const { return GetValue(kMaskUseRightMargin); }
  void SetUseRightMargin(bool value) { SetValue(kMaskUseRightMargin, value); }
  static constexpr int32_t kMaskUseTopMargin = 0x4;
  bool UseTopMargin() const { return GetValue(kMaskUseTopMargin); }
  void SetUseTopMargin(bool value) { SetValue(kMaskUseTopMargin, value); }
  static constexpr int32_t kMaskUseBottomMargin = 0x8;
  bool UseBottomMargin() const { return GetValue(kMaskUseBottomMargin); }
  void SetUseBottomMargin(bool value) { SetValue(kMaskUseBottomMargin, value); }
  static constexpr int32_t kMaskUseCellSpacing = 0x10;
  bool UseCellSpacing() const { return GetValue(kMaskUseCellSpacing); }
  void SetUseCellSpacing(bool value) { SetValue(kMaskUseCellSpacing, value); }
  static constexpr int32_t kMaskUseTableIndent = 0x20;
  bool UseTableIndent() const { return GetValue(kMaskUseTableIndent); }
  void SetUseTableIndent(bool value) { SetValue(kMaskUseTableIndent, value); }
  static constexpr int32_t kMaskUseTableLayout = 0x40;
  bool UseTableLayout() const { return GetValue(kMaskUseTableLayout); }
  void SetUseTableLayout(bool value) { SetValue(kMaskUseTableLayout, value); }
  static constexpr int32_t kMaskUseTableLook = 0x80;
  bool UseTableLook() const { return GetValue(kMaskUseTableLook); }
  void SetUseTableLook(bool value) { SetValue(kMaskUseTableLook, value); }
  static constexpr int32_t kMaskUsePreferredWidth = 0x100;
  bool UsePreferredWidth() const { return GetValue(kMaskUsePreferredWidth); }
  void SetUsePreferredWidth(bool value) { SetValue(kMaskUsePreferredWidth, value); }
  static constexpr int32_t kMaskUseTableStyleColBandSize = 0x200;
  bool UseTableStyleColBandSize() const { return GetValue(kMaskUseTableStyleColBandSize); }
  void SetUseTableStyleColBandSize(bool value) { SetValue(kMaskUseTableStyleColBandSize, value); }
  static constexpr int32_t kMaskUseTableStyleRowBandSize = 0x400;
  bool UseTableStyleRowBandSize() const { return GetValue(kMaskUseTableStyleRowBandSize); }
  void SetUseTableStyleRowBandSize(bool value) { SetValue(kMaskUseTableStyleRowBandSize, value); }
  static constexpr int32_t kMaskUseIsTableOverlap = 0x800;
  bool UseIsTableOverlap() const { return GetValue(kMaskUseIsTableOverlap); }
  void SetUseIsTableOverlap(bool value) { SetValue(kMaskUseIsTableOverlap, value); }
  static constexpr int32_t kMaskUseFloatingPosition = 0x1000;
  bool UseFloatingPosition() const { return GetValue(kMaskUseFloatingPosition); }
  void SetUseFloatingPosition(bool value) { SetValue(kMaskUseFloatingPosition, value); }
  static constexpr int32_t kMaskUseLeftBorder = 0x2000;
  bool UseLeftBorder() const { return GetValue(kMaskUseLeftBorder); }
  void SetUseLeftBorder(bool value) { SetValue(kMaskUseLeftBorder, value); }
  static constexpr int32_t kMaskUseRightBorder = 0x4000;
  bool UseRightBorder() const { return GetValue(kMaskUseRightBorder); }
  void SetUseRightBorder(bool value) { SetValue(kMaskUseRightBorder, value); }
  static constexpr int32_t kMaskUseTopBorder = 0x8000;
  bool UseTopBorder() const { return GetValue(kMaskUseTopBorder); }
  void SetUseTopBorder(bool value) { SetValue(kMaskUseTopBorder, value); }
  static constexpr int32_t kMaskUseBottomBorder = 0x10000;
  bool UseBottomBorder() const { return GetValue(kMaskUseBottomBorder); }
  void SetUseBottomBorder(bool value) { SetValue(kMaskUseBottomBorder, value); }
  static constexpr int32_t kMaskUseInsideHorizontalBorder = 0x20000;
  bool UseInsideHorizontalBorder() const { return GetValue(kMaskUseInsideHorizontalBorder); }
  void SetUseInsideHorizontalBorder(bool value) { SetValue(kMaskUseInsideHorizontalBorder, value); }
  static constexpr int32_t kMaskUseInsideVerticalBorder = 0x40000;
  bool UseInsideVerticalBorder() const { return GetValue(kMaskUseInsideVerticalBorder); }
  void SetUseInsideVerticalBorder(bool value) { SetValue(kMaskUseInsideVerticalBorder, value); }
  static constexpr int32_t kMaskUseBackgroundColor = 0x80000;
  bool UseBackgroundColor() const { return GetValue(kMaskUseBackgroundColor); }
  void SetUseBackgroundColor(bool value) { SetValue(kMaskUseBackgroundColor, value); }
  static constexpr int32_t kMaskUseTableAlignment = 0x100000;
  bool UseTableAlignment() const { return GetValue(kMaskUseTableAlignment); }
  void SetUseTableAlignment(bool value) { SetValue(kMaskUseTableAlignment, value); }
  static constexpr int32_t kMaskUseAvoidDoubleBorders = 0x200000;
  bool UseAvoidDoubleBorders() const { return GetValue(kMaskUseAvoidDoubleBorders); }
  void SetUseAvoidDoubleBorders(bool value) { SetValue(kMaskUseAvoidDoubleBorders, value); }
  // Any of the six border flags.
  static constexpr int32_t kMaskUseBorders = 0x7E000;
  bool UseBorders() const { return GetValue(kMaskUseBorders); }
  void SetUseBorders(bool value) { SetValue(kMaskUseBorders, value); }

  // The mask a table style applies to a cell: for a cell inside the table the outer borders
  // stand for the inside borders they face.
  static int32_t OuterOrInside(int32_t mask, bool is_border_cell);
};

class TableRowPropertiesOptions : public PropertiesOptionsBase<TableRowPropertiesOptions> {
 public:
  using PropertiesOptionsBase::PropertiesOptionsBase;
  static constexpr int32_t kAllFlags = 0x7FFFFFF;

  bool GetVal(int32_t mask) const { return GetValue(mask); }
  void SetVal(int32_t mask, bool value) { SetValue(mask, value); }

  static constexpr int32_t kMaskUseHeight = 0x1;
  bool UseHeight() const { return GetValue(kMaskUseHeight); }
  void SetUseHeight(bool value) { SetValue(kMaskUseHeight, value); }
  static constexpr int32_t kMaskUseCantSplit = 0x2;
  bool UseCantSplit() const { return GetValue(kMaskUseCantSplit); }
  void SetUseCantSplit(bool value) { SetValue(kMaskUseCantSplit, value); }
  static constexpr int32_t kMaskUseHideCellMark = 0x4;
  bool UseHideCellMark() const { return GetValue(kMaskUseHideCellMark); }
  void SetUseHideCellMark(bool value) { SetValue(kMaskUseHideCellMark, value); }
  static constexpr int32_t kMaskUseGridBefore = 0x8;
  bool UseGridBefore() const { return GetValue(kMaskUseGridBefore); }
  void SetUseGridBefore(bool value) { SetValue(kMaskUseGridBefore, value); }
  static constexpr int32_t kMaskUseGridAfter = 0x10;
  bool UseGridAfter() const { return GetValue(kMaskUseGridAfter); }
  void SetUseGridAfter(bool value) { SetValue(kMaskUseGridAfter, value); }
  static constexpr int32_t kMaskUseWidthBefore = 0x20;
  bool UseWidthBefore() const { return GetValue(kMaskUseWidthBefore); }
  void SetUseWidthBefore(bool value) { SetValue(kMaskUseWidthBefore, value); }
  static constexpr int32_t kMaskUseWidthAfter = 0x40;
  bool UseWidthAfter() const { return GetValue(kMaskUseWidthAfter); }
  void SetUseWidthAfter(bool value) { SetValue(kMaskUseWidthAfter, value); }
  static constexpr int32_t kMaskUseCellSpacing = 0x80;
  bool UseCellSpacing() const { return GetValue(kMaskUseCellSpacing); }
  void SetUseCellSpacing(bool value) { SetValue(kMaskUseCellSpacing, value); }
  static constexpr int32_t kMaskUseTableRowAlignment = 0x100;
  bool UseTableRowAlignment() const { return GetValue(kMaskUseTableRowAlignment); }
  void SetUseTableRowAlignment(bool value) { SetValue(kMaskUseTableRowAlignment, value); }
  // 0x200 is not a flag.
  static constexpr int32_t kMaskUseHeader = 0x400;
  bool UseHeader() const { return GetValue(kMaskUseHeader); }
  void SetUseHeader(bool value) { SetValue(kMaskUseHeader, value); }
};

class TableCellPropertiesOptions : public PropertiesOptionsBase<TableCellPropertiesOptions> {
 public:
  using PropertiesOptionsBase::PropertiesOptionsBase;
  static constexpr int32_t kAllFlags = 0x7FFFFFF;

  bool GetVal(int32_t mask) const { return GetValue(mask); }
  void SetVal(int32_t mask, bool value) { SetValue(mask, value); }

  static constexpr int32_t kMaskUsePreferredWidth = 0x1;
  bool UsePreferredWidth() const { return GetValue(kMaskUsePreferredWidth); }
  void SetUsePreferredWidth(bool value) { SetValue(kMaskUsePreferredWidth, value); }
  static constexpr int32_t kMaskUseHideCellMark = 0x2;
  bool UseHideCellMark() const { return GetValue(kMaskUseHideCellMark); }
  void SetUseHideCellMark(bool value) { SetValue(kMaskUseHideCellMark, value); }
  static constexpr int32_t kMaskUseNoWrap = 0x4;
  bool UseNoWrap() const { return GetValue(kMaskUseNoWrap); }
  void SetUseNoWrap(bool value) { SetValue(kMaskUseNoWrap, value); }
  static constexpr int32_t kMaskUseFitText = 0x8;
  bool UseFitText() const { return GetValue(kMaskUseFitText); }
  void SetUseFitText(bool value) { SetValue(kMaskUseFitText, value); }
  static constexpr int32_t kMaskUseLeftMargin = 0x10;
  bool UseLeftMargin() const { return GetValue(kMaskUseLeftMargin); }
  void SetUseLeftMargin(bool value) { SetValue(kMaskUseLeftMargin, value); }
  static constexpr int32_t kMaskUseRightMargin = 0x20;
  bool UseRightMargin() const { return GetValue(kMaskUseRightMargin); }
  void SetUseRightMargin(bool value) { SetValue(kMaskUseRightMargin, value); }
  static constexpr int32_t kMaskUseTopMargin = 0x40;
  bool UseTopMargin() const { return GetValue(kMaskUseTopMargin); }
  void SetUseTopMargin(bool value) { SetValue(kMaskUseTopMargin, value); }
  static constexpr int32_t kMaskUseBottomMargin = 0x80;
  bool UseBottomMargin() const { return GetValue(kMaskUseBottomMargin); }
  void SetUseBottomMargin(bool value) { SetValue(kMaskUseBottomMargin, value); }
  static constexpr int32_t kMaskUseTextDirection = 0x100;
  bool UseTextDirection() const { return GetValue(kMaskUseTextDirection); }
  void SetUseTextDirection(bool value) { SetValue(kMaskUseTextDirection, value); }
  static constexpr int32_t kMaskUseVerticalAlignment = 0x200;
  bool UseVerticalAlignment() const { return GetValue(kMaskUseVerticalAlignment); }
  void SetUseVerticalAlignment(bool value) { SetValue(kMaskUseVerticalAlignment, value); }
  // 0x400 is not a flag.
  static constexpr int32_t kMaskUseCellConditionalFormatting = 0x800;
  bool UseCellConditionalFormatting() const { return GetValue(kMaskUseCellConditionalFormatting); }
  void SetUseCellConditionalFormatting(bool value) {
    SetValue(kMaskUseCellConditionalFormatting, value);
  }
  static constexpr int32_t kMaskUseLeftBorder = 0x1000;
  bool UseLeftBorder() const { return GetValue(kMaskUseLeftBorder); }
  void SetUseLeftBorder(bool value) { SetValue(kMaskUseLeftBorder, value); }
  static constexpr int32_t kMaskUseRightBorder = 0x2000;
  bool UseRightBorder() const { return GetValue(kMaskUseRightBorder); }
  void SetUseRightBorder(bool value) { SetValue(kMaskUseRightBorder, value); }
  static constexpr int32_t kMaskUseTopBorder = 0x4000;
  bool UseTopBorder() const { return GetValue(kMaskUseTopBorder); }
  void SetUseTopBorder(bool value) { SetValue(kMaskUseTopBorder, value); }
  static constexpr int32_t kMaskUseBottomBorder = 0x8000;
  bool UseBottomBorder() const { return GetValue(kMaskUseBottomBorder); }
  void SetUseBottomBorder(bool value) { SetValue(kMaskUseBottomBorder, value); }
  static constexpr int32_t kMaskUseInsideHorizontalBorder = 0x10000;
  bool UseInsideHorizontalBorder() const { return GetValue(kMaskUseInsideHorizontalBorder); }
  void SetUseInsideHorizontalBorder(bool value) { SetValue(kMaskUseInsideHorizontalBorder, value); }
  static constexpr int32_t kMaskUseInsideVerticalBorder = 0x20000;
  bool UseInsideVerticalBorder() const { return GetValue(kMaskUseInsideVerticalBorder); }
  void SetUseInsideVerticalBorder(bool value) { SetValue(kMaskUseInsideVerticalBorder, value); }
  static constexpr int32_t kMaskUseTopLeftDiagonalBorder = 0x40000;
  bool UseTopLeftDiagonalBorder() const { return GetValue(kMaskUseTopLeftDiagonalBorder); }
  void SetUseTopLeftDiagonalBorder(bool value) { SetValue(kMaskUseTopLeftDiagonalBorder, value); }
  static constexpr int32_t kMaskUseTopRightDiagonalBorder = 0x80000;
  bool UseTopRightDiagonalBorder() const { return GetValue(kMaskUseTopRightDiagonalBorder); }
  void SetUseTopRightDiagonalBorder(bool value) { SetValue(kMaskUseTopRightDiagonalBorder, value); }
  static constexpr int32_t kMaskUseBackgroundColor = 0x100000;
  bool UseBackgroundColor() const { return GetValue(kMaskUseBackgroundColor); }
  void SetUseBackgroundColor(bool value) { SetValue(kMaskUseBackgroundColor, value); }
  static constexpr int32_t kMaskUseForegroundColor = 0x200000;
  bool UseForegroundColor() const { return GetValue(kMaskUseForegroundColor); }
  void SetUseForegroundColor(bool value) { SetValue(kMaskUseForegroundColor, value); }
  static constexpr int32_t kMaskUseShading = 0x400000;
  bool UseShading() const { return GetValue(kMaskUseShading); }
  void SetUseShading(bool value) { SetValue(kMaskUseShading, value); }
};

// Index 0 uses nothing; index 1, appended without a look-up, uses every flag of `Options`.
template <typename Options>
class PropertiesOptionsCache : public UniqueItemsCache<Options> {
 public:
  static constexpr int32_t kEmptyOptionsIndex = 0;
  static constexpr int32_t kAllOptionsIndex = 1;

  PropertiesOptionsCache() {
    this->AppendDefaultItem(Options());
    this->AppendItem(Options(Options::kAllFlags));
  }
};

using TablePropertiesOptionsCache = PropertiesOptionsCache<TablePropertiesOptions>;
using TableRowPropertiesOptionsCache = PropertiesOptionsCache<TableRowPropertiesOptions>;
using TableCellPropertiesOptionsCache = PropertiesOptionsCache<TableCellPropertiesOptions>;

}  // namespace qw
