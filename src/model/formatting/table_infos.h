// The value records of table formatting that are not use masks: a table's floating position and
// general settings, a row's and a cell's general settings. Each is kept once per document in a
// cache of unique records (table_info_caches.h). A record made by its own constructor holds
// zeros (a cell's column span is 1); only the caches' default items hold the document defaults.
// Lengths are model units.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/enum_set.h"
#include "base/hash.h"
#include "model/core/utils_types.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/section_infos.h"

namespace qw {

enum class HorizontalAlignMode : uint8_t { None, Center, Inside, Left, Outside, Right };
enum class VerticalAlignMode : uint8_t { None, Bottom, Center, Inline, Inside, Outside, Top };
enum class HorizontalAnchorTypes : uint8_t { Margin, Page, Column };
enum class VerticalAnchorTypes : uint8_t { Margin, Page, Paragraph };
enum class TextWrapping : uint8_t { Never, Around };

enum class RichEditTableLayoutType : uint8_t { Fixed, Autofit };
enum class RichEditTableLookType : uint8_t {
  ApplyFirstRow,
  ApplyLastRow,
  ApplyFirstColumn,
  ApplyLastColumn,
  DoNotApplyRowBanding,
  DoNotApplyColumnBanding
};
using RichEditTableLookTypes = EnumSet<RichEditTableLookType, 8>;
enum class RichEditTableRowAlignment : uint8_t { Both, Center, Distribute, Left, NumTab, Right };

enum class MergingState : uint8_t { None, Continue, Restart };
// Member n is bit n of the stored 16-bit set.
enum class RichEditConditionalTableStyleFormattingType : uint8_t {
  BottomLeftCell,
  BottomRightCell,
  TopLeftCell,
  TopRightCell,
  EvenRowBanding,
  OddRowBanding,
  EvenColumnBanding,
  OddColumnBanding,
  LastColumn,
  FirstColumn,
  LastRow,
  FirstRow,
  WholeTable
};
using RichEditConditionalTableStyleFormattingTypes =
    EnumSet<RichEditConditionalTableStyleFormattingType, 16>;
// Which table cell properties the document API reads or writes.
enum class RichEditUsedTableCellFormattingOption : uint8_t {
  UsePreferredWidth,
  UseNoWrap,
  UseLeftPadding,
  UseRightPadding,
  UseTopPadding,
  UseBottomPadding,
  UseVerticalAlignment,
  UseLeftBorder,
  UseRightBorder,
  UseTopBorder,
  UseBottomBorder,
  UseInsideHorizontalBorder,
  UseInsideVerticalBorder,
  UseTopLeftDiagonalBorder,
  UseTopRightDiagonalBorder,
  UseBackgroundColor
};
using RichEditTableCellPropertiesMask = EnumSet<RichEditUsedTableCellFormattingOption, 16>;
// Which table properties the document API reads or writes.
enum class RichEditUsedTableFormattingOption : uint8_t {
  UseLeftPadding,
  UseRightPadding,
  UseTopPadding,
  UseBottomPadding,
  UseCellSpacing,
  UseTableIndent,
  UseTableLayout,
  UseTableLook,
  UsePreferredWidth,
  UseTableStyleColBandSize,
  UseTableStyleRowBandSize,
  UseLeftBorder,
  UseRightBorder,
  UseTopBorder,
  UseBottomBorder,
  UseInsideHorizontalBorder,
  UseInsideVerticalBorder,
  UseBackgroundColor,
  UseTableAlignment,
  UseBorders
};
using RichEditTablePropertiesMask = EnumSet<RichEditUsedTableFormattingOption, 32>;
// How a new table's columns get their widths: the document API's name of the model's own kinds.
using RichEditAutoFitBehaviorType = TableAutoFitBehaviorType;
enum class ShadingPattern : uint8_t {
  Clear,
  DiagCross,
  DiagStripe,
  HorzCross,
  HorzStripe,
  Nil,
  Pct5,
  Pct10,
  Pct12,
  Pct15,
  Pct20,
  Pct25,
  Pct30,
  Pct35,
  Pct37,
  Pct40,
  Pct45,
  Pct50,
  Pct55,
  Pct60,
  Pct62,
  Pct65,
  Pct70,
  Pct75,
  Pct80,
  Pct85,
  Pct87,
  Pct90,
  Pct95,
  ReverseDiagStripe,
  Solid,
  ThinDiagCross,
  ThinDiagStripe,
  ThinHorzCross,
  ThinHorzStripe,
  ThinReverseDiagStripe,
  ThinVertStripe,
  VertStripe
};

// Where a floating table sits and whether text wraps around it. An alignment other than None
// wins over the numeric position on its axis.
struct TableFloatingPositionInfo {
  int32_t bottom_from_text = 0;
  int32_t left_from_text = 0;
  int32_t top_from_text = 0;
  int32_t right_from_text = 0;
  int32_t table_horizontal_position = 0;
  int32_t table_vertical_position = 0;
  HorizontalAlignMode horizontal_align = HorizontalAlignMode::None;
  VerticalAlignMode vertical_align = VerticalAlignMode::None;
  HorizontalAnchorTypes horizontal_anchor = HorizontalAnchorTypes::Margin;
  VerticalAnchorTypes vertical_anchor = VerticalAnchorTypes::Margin;
  qw::TextWrapping text_wrapping = qw::TextWrapping::Never;

  // Page anchors, no alignment, no wrapping.
  static TableFloatingPositionInfo CreateDefaultItem();
  void CopyFrom(const TableFloatingPositionInfo& source) { *this = source; }
  bool IsHorizontalAbsolutePositionUse() const {
    return horizontal_align == HorizontalAlignMode::None;
  }
  bool IsVerticalAbsolutePositionUse() const { return vertical_align == VerticalAlignMode::None; }
  friend bool operator==(const TableFloatingPositionInfo&,
                         const TableFloatingPositionInfo&) = default;
  size_t Hash() const;
};

struct TableGeneralSettingsInfo {
  int32_t table_style_col_band_size = 0;  // columns per band, at least 0
  int32_t table_style_row_band_size = 0;  // rows per band, at least 0
  bool is_table_overlap = false;
  bool avoid_double_borders = false;
  RichEditTableLayoutType table_layout = RichEditTableLayoutType::Fixed;
  RichEditTableLookTypes table_look;
  AlphaColor background_color = 0;
  RichEditTableRowAlignment table_alignment = RichEditTableRowAlignment::Both;

  // Band sizes 1, overlap allowed, autofit, left aligned.
  static TableGeneralSettingsInfo CreateDefaultItem();
  void CopyFrom(const TableGeneralSettingsInfo& source) { *this = source; }
  friend bool operator==(const TableGeneralSettingsInfo&,
                         const TableGeneralSettingsInfo&) = default;
  size_t Hash() const;
};

struct TableRowGeneralSettingsInfo {
  bool cant_split = false;
  bool hide_cell_mark = false;
  bool header = false;
  int32_t grid_before = 0;
  int32_t grid_after = 0;
  RichEditTableRowAlignment table_row_alignment = RichEditTableRowAlignment::Both;

  // Everything off, left aligned.
  static TableRowGeneralSettingsInfo CreateDefaultItem();
  void CopyFrom(const TableRowGeneralSettingsInfo& source) { *this = source; }
  friend bool operator==(const TableRowGeneralSettingsInfo&,
                         const TableRowGeneralSettingsInfo&) = default;
  size_t Hash() const;
};

struct TableCellGeneralSettingsInfo {
  bool hide_cell_mark = false;
  bool no_wrap = false;
  bool fit_text = false;
  qw::TextDirection text_direction = qw::TextDirection::LeftToRightTopToBottom;
  qw::VerticalAlignment vertical_alignment = qw::VerticalAlignment::Top;
  int32_t column_span = 1;  // grid columns, at least 1
  MergingState horizontal_merging = MergingState::None;
  MergingState vertical_merging = MergingState::None;
  RichEditConditionalTableStyleFormattingTypes cell_conditional_formatting;
  AlphaColor background_color = 0;
  AlphaColor foreground_color = 0;
  ShadingPattern shading = ShadingPattern::Clear;

  // As constructed, formatted as the whole table.
  static TableCellGeneralSettingsInfo CreateDefaultItem();
  void CopyFrom(const TableCellGeneralSettingsInfo& source) { *this = source; }
  friend bool operator==(const TableCellGeneralSettingsInfo&,
                         const TableCellGeneralSettingsInfo&) = default;
  size_t Hash() const;
};

}  // namespace qw
