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

// One named flag: a mask constant and its Boolean property.
#define QW_USE_FLAG(Name, Mask)                             \
  static constexpr int32_t kMask##Name = Mask;              \
  bool Name() const { return this->GetValue(kMask##Name); } \
  void Set##Name(bool value) { this->SetValue(kMask##Name, value); }

class TablePropertiesOptions : public PropertiesOptionsBase<TablePropertiesOptions> {
 public:
  using PropertiesOptionsBase::PropertiesOptionsBase;
  static constexpr int32_t kAllFlags = 0x7FFFFFFF;

  QW_USE_FLAG(UseLeftMargin, 0x1)
  QW_USE_FLAG(UseRightMargin, 0x2)
  QW_USE_FLAG(UseTopMargin, 0x4)
  QW_USE_FLAG(UseBottomMargin, 0x8)
  QW_USE_FLAG(UseCellSpacing, 0x10)
  QW_USE_FLAG(UseTableIndent, 0x20)
  QW_USE_FLAG(UseTableLayout, 0x40)
  QW_USE_FLAG(UseTableLook, 0x80)
  QW_USE_FLAG(UsePreferredWidth, 0x100)
  QW_USE_FLAG(UseTableStyleColBandSize, 0x200)
  QW_USE_FLAG(UseTableStyleRowBandSize, 0x400)
  QW_USE_FLAG(UseIsTableOverlap, 0x800)
  QW_USE_FLAG(UseFloatingPosition, 0x1000)
  QW_USE_FLAG(UseLeftBorder, 0x2000)
  QW_USE_FLAG(UseRightBorder, 0x4000)
  QW_USE_FLAG(UseTopBorder, 0x8000)
  QW_USE_FLAG(UseBottomBorder, 0x10000)
  QW_USE_FLAG(UseInsideHorizontalBorder, 0x20000)
  QW_USE_FLAG(UseInsideVerticalBorder, 0x40000)
  QW_USE_FLAG(UseBackgroundColor, 0x80000)
  QW_USE_FLAG(UseTableAlignment, 0x100000)
  QW_USE_FLAG(UseAvoidDoubleBorders, 0x200000)
  // Any of the six border flags.
  QW_USE_FLAG(UseBorders, 0x7E000)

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

  QW_USE_FLAG(UseHeight, 0x1)
  QW_USE_FLAG(UseCantSplit, 0x2)
  QW_USE_FLAG(UseHideCellMark, 0x4)
  QW_USE_FLAG(UseGridBefore, 0x8)
  QW_USE_FLAG(UseGridAfter, 0x10)
  QW_USE_FLAG(UseWidthBefore, 0x20)
  QW_USE_FLAG(UseWidthAfter, 0x40)
  QW_USE_FLAG(UseCellSpacing, 0x80)
  QW_USE_FLAG(UseTableRowAlignment, 0x100)
  // 0x200 is not a flag.
  QW_USE_FLAG(UseHeader, 0x400)
};

class TableCellPropertiesOptions : public PropertiesOptionsBase<TableCellPropertiesOptions> {
 public:
  using PropertiesOptionsBase::PropertiesOptionsBase;
  static constexpr int32_t kAllFlags = 0x7FFFFFF;

  bool GetVal(int32_t mask) const { return GetValue(mask); }
  void SetVal(int32_t mask, bool value) { SetValue(mask, value); }

  QW_USE_FLAG(UsePreferredWidth, 0x1)
  QW_USE_FLAG(UseHideCellMark, 0x2)
  QW_USE_FLAG(UseNoWrap, 0x4)
  QW_USE_FLAG(UseFitText, 0x8)
  QW_USE_FLAG(UseLeftMargin, 0x10)
  QW_USE_FLAG(UseRightMargin, 0x20)
  QW_USE_FLAG(UseTopMargin, 0x40)
  QW_USE_FLAG(UseBottomMargin, 0x80)
  QW_USE_FLAG(UseTextDirection, 0x100)
  QW_USE_FLAG(UseVerticalAlignment, 0x200)
  // 0x400 is not a flag.
  QW_USE_FLAG(UseCellConditionalFormatting, 0x800)
  QW_USE_FLAG(UseLeftBorder, 0x1000)
  QW_USE_FLAG(UseRightBorder, 0x2000)
  QW_USE_FLAG(UseTopBorder, 0x4000)
  QW_USE_FLAG(UseBottomBorder, 0x8000)
  QW_USE_FLAG(UseInsideHorizontalBorder, 0x10000)
  QW_USE_FLAG(UseInsideVerticalBorder, 0x20000)
  QW_USE_FLAG(UseTopLeftDiagonalBorder, 0x40000)
  QW_USE_FLAG(UseTopRightDiagonalBorder, 0x80000)
  QW_USE_FLAG(UseBackgroundColor, 0x100000)
  QW_USE_FLAG(UseForegroundColor, 0x200000)
  QW_USE_FLAG(UseShading, 0x400000)
};

#undef QW_USE_FLAG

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
