// The values the formatting commands exchange with their dialogs. Every value may be empty: a
// selection over sections or cells that disagree shows an empty field, and an empty field the
// user leaves alone changes nothing.
//
// Columns: ColumnsInfoUI keeps the columns filling PageWidth while one value is edited. Widths
// stay at or above kMinColumnWidth wherever the distribution touches them, spacings at or above 0,
// and the last column's spacing is 0 after every recalculation. All lengths are twips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/nullable.h"
#include "model/core/api_enums.h"
#include "model/core/mail_merge.h"
#include "model/core/utils_types.h"

namespace qw {

class RunBase;

template <typename T>
using NullableValue = Nullable<T>;

inline constexpr SectionPropertiesApplyTypes kDefaultAvailableApplyTypes{
    SectionPropertiesApplyType::WholeDocument, SectionPropertiesApplyType::CurrentSection,
    SectionPropertiesApplyType::SelectedSections};

// One column as edited; `number` is its 1-based place.
struct ColumnInfoUI {
  int32_t number = 0;
  Nullable<int32_t> width;
  Nullable<int32_t> spacing;
  friend bool operator==(const ColumnInfoUI&, const ColumnInfoUI&) = default;
};
using ColumnInfoUIList = std::vector<ColumnInfoUI>;

// Moves amounts over one value of a range of columns. Ranges are inclusive; a delta is what to
// take away (positive shrinks, negative grows); an empty value reads as 0.
class ColumnsDistributionCalculator {
 public:
  explicit ColumnsDistributionCalculator(ColumnInfoUIList& columns) : columns_(columns) {}
  virtual ~ColumnsDistributionCalculator() = default;

  ColumnInfoUIList& Columns() const { return columns_; }
  int64_t CalculateTotal(int32_t from, int32_t to) const;
  bool CanDistribute(int32_t from, int32_t to, int32_t delta) const;
  void EnsureMinValue(int32_t index);
  // Takes `delta` from the range; returns what it could not take.
  int32_t Distribute(int32_t from, int32_t to, int32_t delta);
  // Every value becomes `value`, then `delta` is added one unit per column from the first on.
  int32_t SetAllValues(int32_t value, int32_t delta);

 protected:
  virtual int32_t MinValue() const = 0;
  virtual int32_t GetValue(const ColumnInfoUI& column) const = 0;
  virtual void SetValue(ColumnInfoUI& column, int32_t value) const = 0;

 private:
  int32_t Value(int32_t index) const { return GetValue(columns_[static_cast<size_t>(index)]); }
  void Set(int32_t index, int32_t value) const {
    SetValue(columns_[static_cast<size_t>(index)], value);
  }
  int32_t DistributeEvenly(int32_t from, int32_t to, int32_t delta);

  ColumnInfoUIList& columns_;  // borrowed for one operation
};

class ColumnsDistributionWidthPriorityCalculator : public ColumnsDistributionCalculator {
 public:
  using ColumnsDistributionCalculator::ColumnsDistributionCalculator;

 protected:
  int32_t MinValue() const override;
  int32_t GetValue(const ColumnInfoUI& column) const override { return column.width.Value(); }
  void SetValue(ColumnInfoUI& column, int32_t value) const override { column.width = value; }
};

class ColumnsDistributionSpacingPriorityCalculator : public ColumnsDistributionCalculator {
 public:
  using ColumnsDistributionCalculator::ColumnsDistributionCalculator;

 protected:
  int32_t MinValue() const override { return 0; }
  int32_t GetValue(const ColumnInfoUI& column) const override { return column.spacing.Value(); }
  void SetValue(ColumnInfoUI& column, int32_t value) const override { column.spacing = value; }
};

// The column setup of the selected sections.
class ColumnsInfoUI {
 public:
  static constexpr int32_t kMinColumnWidth = 720;
  static constexpr int32_t kDefaultSpacing = 720;

  SectionPropertiesApplyType ApplyType() const { return apply_type_; }
  void SetApplyType(SectionPropertiesApplyType value) { apply_type_ = value; }
  SectionPropertiesApplyTypes AvailableApplyType() const { return available_apply_type_; }
  void SetAvailableApplyType(SectionPropertiesApplyTypes value) { available_apply_type_ = value; }
  int32_t PageWidth() const { return page_width_; }
  void SetPageWidth(int32_t value) { page_width_ = value; }
  Nullable<int32_t> ColumnCount() const { return column_count_; }
  void SetColumnCount(Nullable<int32_t> value) { column_count_ = value; }
  Nullable<bool> EqualColumnWidth() const { return equal_column_width_; }
  void SetEqualColumnWidth(Nullable<bool> value) { equal_column_width_ = value; }
  ColumnInfoUIList& Columns() { return columns_; }
  const ColumnInfoUIList& Columns() const { return columns_; }
  int32_t MaxColumnCount() const { return page_width_ / kMinColumnWidth; }

  // At most MaxColumnCount columns; nothing for a count of 0 or less.
  void ChangeColumnCount(int32_t count);
  // After the user changed the width or spacing of column `index` (0-based).
  void RecalculateColumnsByWidthAfterIndex(int32_t index);
  void RecalculateColumnsBySpacingAfterIndex(int32_t index);
  void CalculateUniformColumnsByColumnWidth(int32_t column_width);
  void CalculateUniformColumnsByColumnSpacing(int32_t column_spacing);
  // From the first column's width (720 when empty) or spacing; nothing without columns.
  void CalculateUniformColumnsByColumnWidth();
  void CalculateUniformColumnsByColumnSpacing();
  bool HasColumnsNull() const;
  bool HasColumnsInfoUINull() const;

  void CopyFrom(const ColumnsInfoUI& info);
  std::unique_ptr<ColumnsInfoUI> Clone() const;

 protected:
  void RecalculateUniformColumns();
  void RecalculateNotEqualColumns(int32_t previous_count);
  void DistributeRestWidth();
  void ResetLastColumnSpacing();
  void SetColumns(int32_t width, int32_t spacing, int32_t width_rest, int32_t spacing_rest);
  // PageWidth less the widths and spacings of the first ColumnCount columns.
  int32_t CalculateRestWidth() const;

 private:
  int32_t ValidColumnCount() const;

  SectionPropertiesApplyType apply_type_ = SectionPropertiesApplyType::WholeDocument;
  SectionPropertiesApplyTypes available_apply_type_ = kDefaultAvailableApplyTypes;
  int32_t page_width_ = 0;
  Nullable<int32_t> column_count_;
  Nullable<bool> equal_column_width_;
  ColumnInfoUIList columns_;
};

// A column layout the dialog offers as one click.
class ColumnsInfoPreset {
 public:
  virtual ~ColumnsInfoPreset() = default;
  virtual bool MatchTo(const ColumnsInfoUI& columns_info) const = 0;
  virtual void ApplyTo(ColumnsInfoUI& columns_info) const = 0;

  static std::unique_ptr<ColumnsInfoPreset> CreateSingleColumnsInfoPreset();
  static std::unique_ptr<ColumnsInfoPreset> CreateTwoUniformColumnsInfoPreset();
  static std::unique_ptr<ColumnsInfoPreset> CreateThreeUniformColumnsInfoPreset();
  static std::unique_ptr<ColumnsInfoPreset> CreateLeftNarrowColumnsInfoPreset();
  static std::unique_ptr<ColumnsInfoPreset> CreateRightNarrowColumnsInfoPreset();
};

class UniformColumnsInfoPreset : public ColumnsInfoPreset {
 public:
  bool MatchTo(const ColumnsInfoUI& columns_info) const override;
  void ApplyTo(ColumnsInfoUI& columns_info) const override;

 protected:
  virtual int32_t ColumnCount() const = 0;
};

class SingleColumnsInfoPreset : public UniformColumnsInfoPreset {
 protected:
  int32_t ColumnCount() const override { return 1; }
};

class TwoUniformColumnsInfoPreset : public UniformColumnsInfoPreset {
 protected:
  int32_t ColumnCount() const override { return 2; }
};

class ThreeUniformColumnsInfoPreset : public UniformColumnsInfoPreset {
 protected:
  int32_t ColumnCount() const override { return 3; }
};

// Two columns with 1800 between them, the first taking a share of the rest.
class TwoNonUniformColumnsInfoPreset : public ColumnsInfoPreset {
 public:
  static constexpr int32_t kSpacing = 1800;
  bool MatchTo(const ColumnsInfoUI& columns_info) const override;
  void ApplyTo(ColumnsInfoUI& columns_info) const override;

 protected:
  virtual float GetFirstColumnWidthRatio() const = 0;

 private:
  int32_t FirstColumnWidth(int32_t page_width) const;
};

class LeftNarrowColumnsInfoPreset : public TwoNonUniformColumnsInfoPreset {
 protected:
  float GetFirstColumnWidthRatio() const override { return 0.292f; }
};

class RightNarrowColumnsInfoPreset : public TwoNonUniformColumnsInfoPreset {
 protected:
  float GetFirstColumnWidthRatio() const override { return 0.708f; }
};

// The page setup of the selected sections; every optional field starts empty.
struct PageSetupInfo {
  SectionPropertiesApplyType apply_type = SectionPropertiesApplyType::WholeDocument;
  SectionPropertiesApplyTypes available_apply_type = kDefaultAvailableApplyTypes;
  Nullable<int32_t> left_margin;
  Nullable<int32_t> right_margin;
  Nullable<int32_t> top_margin;
  Nullable<int32_t> bottom_margin;
  Nullable<int32_t> paper_width;
  Nullable<int32_t> paper_height;
  Nullable<RichEditPaperKind> paper_kind;
  Nullable<bool> landscape;
  Nullable<RichEditSectionStartType> section_start_type;
  Nullable<bool> different_first_page;
  Nullable<bool> different_odd_and_even_pages;
  friend bool operator==(const PageSetupInfo&, const PageSetupInfo&) = default;
};

// The dialogs' parameter records.
struct SymbolProperties {
  char16_t unicode_char = u' ';
  std::u16string font_name;  // compared exactly: letter case counts
  friend bool operator==(const SymbolProperties&, const SymbolProperties&) = default;
};

struct CreateTableParameters {
  int32_t row_count = 0;
  int32_t column_count = 0;
};

struct SplitTableCellsParameters {
  bool is_selected_cells_square = false;
  int32_t rows_count = 0;
  int32_t columns_count = 0;
  bool merge_cells_before_split = false;
  int32_t row_count_after_merge = 0;
};

enum class TableCellOperation : uint8_t {
  ShiftToTheHorizontally,
  ShiftToTheVertically,
  RowOperation,
  ColumnOperation
};

struct TableCellsParameters {
  TableCellOperation cell_operation = TableCellOperation::ShiftToTheHorizontally;
};

// Exactly one of the runs is set; neither is owned.
struct FloatingInlineObjectParameters {
  const RunBase* floating_object_anchor_run = nullptr;
  const RunBase* inline_picture_run = nullptr;
};

enum class MergeDestination : uint8_t { NewTab, File };

struct MergeRecordsParameters {
  MergeDestination merge_destination = MergeDestination::NewTab;
  RichEditMergeRecords merge_records = RichEditMergeRecords::All;
};

}  // namespace qw
