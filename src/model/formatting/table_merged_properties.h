// Resolved table, row and cell formatting: plain values (not cache indexes) with a use mask that
// says which values some level set. A merged object is built from the highest-priority level and
// then merged with each lower level in turn; a value comes from a level only when no earlier
// level set it. Merged objects are detached copies: not undoable, observed by nobody, and
// independent of the properties and merged objects they were built from.
#pragma once
#include <cstdint>

#include "model/formatting/border_info.h"
#include "model/formatting/table_infos.h"
#include "model/formatting/table_options.h"
#include "model/formatting/unit_infos.h"

namespace qw {

class TableBorders;
class TableCellBorders;
class TableProperties;
class TableRowProperties;
class TableCellProperties;

struct CombinedTableBordersInfo {
  BorderInfo bottom_border, inside_vertical_border, inside_horizontal_border, top_border,
      left_border, right_border;

  static CombinedTableBordersInfo From(const TableBorders& borders);
  friend bool operator==(const CombinedTableBordersInfo&,
                         const CombinedTableBordersInfo&) = default;
};

struct CombinedCellBordersInfo {
  BorderInfo bottom_border, left_border, right_border, top_border, inside_horizontal_border,
      inside_vertical_border, top_left_diagonal_border, top_right_diagonal_border;

  static CombinedCellBordersInfo From(const TableCellBorders& borders);
  friend bool operator==(const CombinedCellBordersInfo&, const CombinedCellBordersInfo&) = default;
};

struct CombinedTablePropertiesInfo {
  WidthUnitInfo table_indent;
  TableFloatingPositionInfo floating_position;
  WidthUnitInfo preferred_width;
  CombinedTableBordersInfo borders;
  CombinedCellMarginsInfo cell_margins;
  WidthUnitInfo cell_spacing;
  TableGeneralSettingsInfo general_settings;

  static CombinedTablePropertiesInfo From(const TableProperties& properties);
  friend bool operator==(const CombinedTablePropertiesInfo&,
                         const CombinedTablePropertiesInfo&) = default;
};

struct CombinedTableRowPropertiesInfo {
  WidthUnitInfo width_after;
  WidthUnitInfo width_before;
  WidthUnitInfo cell_spacing;
  TableRowGeneralSettingsInfo general_settings;
  HeightUnitInfo height;

  static CombinedTableRowPropertiesInfo From(const TableRowProperties& properties);
  friend bool operator==(const CombinedTableRowPropertiesInfo&,
                         const CombinedTableRowPropertiesInfo&) = default;
};

struct CombinedCellPropertiesInfo {
  WidthUnitInfo preferred_width;
  CombinedCellMarginsInfo cell_margins;
  CombinedCellBordersInfo borders;
  TableCellGeneralSettingsInfo general_settings;

  static CombinedCellPropertiesInfo From(const TableCellProperties& properties);
  friend bool operator==(const CombinedCellPropertiesInfo&,
                         const CombinedCellPropertiesInfo&) = default;
};

template <typename TInfo, typename TOptions>
class MergedCloneableOptionsProperties {
 public:
  MergedCloneableOptionsProperties(const TInfo& info, TOptions options)
      : info_(info), options_(options) {}

  const TInfo& Info() const { return info_; }
  const TOptions& Options() const { return options_; }
  void SetOptions(TOptions options) { options_ = options; }

 protected:
  TInfo& MutableInfo() { return info_; }
  // Runs `copy` and marks `mask` used when the source uses it and no earlier level did.
  template <typename F>
  void Take(TOptions source, int32_t mask, F&& copy) {
    if (options_.GetValue(mask) || !source.GetValue(mask)) return;
    copy();
    options_.SetValue(mask, true);
  }
  // The borders and cell margins tables and cells share, taken as their masks allow.
  template <typename TBorders>
  void TakeOuterBordersAndMargins(TOptions source, TBorders& borders, const TBorders& from,
                                  CombinedCellMarginsInfo& margins,
                                  const CombinedCellMarginsInfo& from_margins) {
    using O = TOptions;
    Take(source, O::kMaskUseBottomBorder, [&] { borders.bottom_border = from.bottom_border; });
    Take(source, O::kMaskUseTopBorder, [&] { borders.top_border = from.top_border; });
    Take(source, O::kMaskUseLeftBorder, [&] { borders.left_border = from.left_border; });
    Take(source, O::kMaskUseRightBorder, [&] { borders.right_border = from.right_border; });
    Take(source, O::kMaskUseInsideHorizontalBorder,
         [&] { borders.inside_horizontal_border = from.inside_horizontal_border; });
    Take(source, O::kMaskUseInsideVerticalBorder,
         [&] { borders.inside_vertical_border = from.inside_vertical_border; });
    Take(source, O::kMaskUseTopMargin, [&] { margins.top = from_margins.top; });
    Take(source, O::kMaskUseLeftMargin, [&] { margins.left = from_margins.left; });
    Take(source, O::kMaskUseRightMargin, [&] { margins.right = from_margins.right; });
    Take(source, O::kMaskUseBottomMargin, [&] { margins.bottom = from_margins.bottom; });
  }

 private:
  TInfo info_;
  TOptions options_;
};

class MergedTableRowProperties
    : public MergedCloneableOptionsProperties<CombinedTableRowPropertiesInfo,
                                              TableRowPropertiesOptions> {
 public:
  explicit MergedTableRowProperties(const TableRowProperties& properties);
  void Merge(const TableRowProperties& properties);
  void Merge(const MergedTableRowProperties& properties);

 private:
  // Core merges a record and its use flags; both Merge forms take them from their source.
  void MergeCore(const CombinedTableRowPropertiesInfo& info, TableRowPropertiesOptions options);
};

// Shading, column span and the merging states keep the initial level's values.
class MergedTableCellProperties
    : public MergedCloneableOptionsProperties<CombinedCellPropertiesInfo,
                                              TableCellPropertiesOptions> {
 public:
  explicit MergedTableCellProperties(const TableCellProperties& properties);
  void Merge(const TableCellProperties& properties);
  void Merge(const MergedTableCellProperties& properties);

 private:
  // As the row's: Core merges a record and its use flags taken from either source.
  void MergeCore(const CombinedCellPropertiesInfo& info, TableCellPropertiesOptions options);
};

// AvoidDoubleBorders keeps the initial level's value.
class MergedTableProperties
    : public MergedCloneableOptionsProperties<CombinedTablePropertiesInfo, TablePropertiesOptions> {
 public:
  explicit MergedTableProperties(const TableProperties& properties);
  void Merge(const TableProperties& properties);
  void Merge(const MergedTableProperties& properties);

 private:
  // As the row's: Core merges a record and its use flags taken from either source.
  void MergeCore(const CombinedTablePropertiesInfo& info, TablePropertiesOptions options);
};

}  // namespace qw
