/*
 * Flattens the live properties of tables, rows and cells into plain combined records and merges
 * such records setting by setting. The From functions read the current record of each part. Both
 * Merge overloads of a class end in its MergeCore, which receives the source's values together
 * with its use mask and offers each setting to Take with the mask bit that governs it. Values and
 * mask have to come from the same source, since the mask says which of the values count.
 */
#include "model/formatting/table_merged_properties.h"

#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/formatting/table_row_properties.h"

namespace qw {

namespace {

// Serves tables and cells alike, as both keep their margins in a CellMargins. The four sides are
// copied as whole records, unit and value together.
CombinedCellMarginsInfo MarginsOf(const CellMargins& margins) {
  CombinedCellMarginsInfo info;
  info.top = margins.Top().Info();
  info.left = margins.Left().Info();
  info.right = margins.Right().Info();
  info.bottom = margins.Bottom().Info();
  return info;
}

}  // namespace

// Designated initializers must keep the struct's declaration order, so a border added to the
// struct has to be inserted here at the same place.
CombinedTableBordersInfo CombinedTableBordersInfo::From(const TableBorders& borders) {
  return {.bottom_border = borders.BottomBorder().Info(),
          .inside_vertical_border = borders.InsideVerticalBorder().Info(),
          .inside_horizontal_border = borders.InsideHorizontalBorder().Info(),
          .top_border = borders.TopBorder().Info(),
          .left_border = borders.LeftBorder().Info(),
          .right_border = borders.RightBorder().Info()};
}

// Has the two diagonals on top of the six borders that a table has, which is why cells and tables
// need separate border records.
CombinedCellBordersInfo CombinedCellBordersInfo::From(const TableCellBorders& borders) {
  return {.bottom_border = borders.BottomBorder().Info(),
          .left_border = borders.LeftBorder().Info(),
          .right_border = borders.RightBorder().Info(),
          .top_border = borders.TopBorder().Info(),
          .inside_horizontal_border = borders.InsideHorizontalBorder().Info(),
          .inside_vertical_border = borders.InsideVerticalBorder().Info(),
          .top_left_diagonal_border = borders.TopLeftDiagonalBorder().Info(),
          .top_right_diagonal_border = borders.TopRightDiagonalBorder().Info()};
}

// Takes every part regardless of the use mask, so the result also holds values the table never set
// itself. It means little without the options that the callers pass along with it.
CombinedTablePropertiesInfo CombinedTablePropertiesInfo::From(const TableProperties& properties) {
  return {.table_indent = properties.TableIndent().Info(),
          .floating_position = properties.FloatingPosition().Info(),
          .preferred_width = properties.PreferredWidth().Info(),
          .borders = CombinedTableBordersInfo::From(properties.Borders()),
          .cell_margins = MarginsOf(properties.CellMargins()),
          .cell_spacing = properties.CellSpacing().Info(),
          .general_settings = properties.GeneralSettings().Info()};
}

CombinedTableRowPropertiesInfo CombinedTableRowPropertiesInfo::From(
    const TableRowProperties& properties) {
  // The two widths, the spacing and the height are records of their own, while the on/off
  // switches, grid counts and alignment travel together in general_settings.
  return {.width_after = properties.WidthAfter().Info(),
          .width_before = properties.WidthBefore().Info(),
          .cell_spacing = properties.CellSpacing().Info(),
          .general_settings = properties.GeneralSettings().Info(),
          .height = properties.Height().Info()};
}

CombinedCellPropertiesInfo CombinedCellPropertiesInfo::From(const TableCellProperties& properties) {
  return {.preferred_width = properties.PreferredWidth().Info(),
          .cell_margins = MarginsOf(properties.CellMargins()),
          .borders = CombinedCellBordersInfo::From(properties.Borders()),
          .general_settings = properties.GeneralSettings().Info()};
}

// ---- rows ----

MergedTableRowProperties::MergedTableRowProperties(const TableRowProperties& properties)
    : MergedCloneableOptionsProperties(CombinedTableRowPropertiesInfo::From(properties),
                                       properties.Info()) {}

void MergedTableRowProperties::Merge(const TableRowProperties& properties) {
  // Info() of live properties is their use mask, not their values; the values have to be gathered
  // by From first.
  MergeCore(CombinedTableRowPropertiesInfo::From(properties), properties.Info());
}

void MergedTableRowProperties::Merge(const MergedTableRowProperties& properties) {
  // Here Info() is the combined values and the mask comes from Options(), the other way round from
  // the overload for live properties.
  MergeCore(properties.Info(), properties.Options());
}

// The order of the Take calls does not matter among themselves, because each one writes a
// different field under a different mask. What matters is that mask and assignment name the same
// setting: a mismatch compiles and silently merges the wrong one.
void MergedTableRowProperties::MergeCore(const CombinedTableRowPropertiesInfo& info,
                                         TableRowPropertiesOptions options) {
  using O = TableRowPropertiesOptions;
  // These references point into this object's own combined record, so the lambdas below change the
  // merged result in place.
  CombinedTableRowPropertiesInfo& target = MutableInfo();
  TableRowGeneralSettingsInfo& settings = target.general_settings;
  const TableRowGeneralSettingsInfo& source = info.general_settings;
  Take(options, O::kMaskUseCellSpacing, [&] { target.cell_spacing = info.cell_spacing; });
  Take(options, O::kMaskUseHeight, [&] { target.height = info.height; });
  Take(options, O::kMaskUseWidthBefore, [&] { target.width_before = info.width_before; });
  Take(options, O::kMaskUseWidthAfter, [&] { target.width_after = info.width_after; });
  // General settings are copied field by field, never as a whole record. If only the header were
  // wanted from a source whose cant_split is false, copying the record would also reset a
  // cant_split of true in the target.
  Take(options, O::kMaskUseCantSplit, [&] { settings.cant_split = source.cant_split; });
  Take(options, O::kMaskUseGridAfter, [&] { settings.grid_after = source.grid_after; });
  Take(options, O::kMaskUseGridBefore, [&] { settings.grid_before = source.grid_before; });
  Take(options, O::kMaskUseHeader, [&] { settings.header = source.header; });
  Take(options, O::kMaskUseHideCellMark, [&] { settings.hide_cell_mark = source.hide_cell_mark; });
  Take(options, O::kMaskUseTableRowAlignment,
       [&] { settings.table_row_alignment = source.table_row_alignment; });
}

// ---- cells ----

MergedTableCellProperties::MergedTableCellProperties(const TableCellProperties& properties)
    : MergedCloneableOptionsProperties(CombinedCellPropertiesInfo::From(properties),
                                       properties.Info()) {}

void MergedTableCellProperties::Merge(const TableCellProperties& properties) {
  MergeCore(CombinedCellPropertiesInfo::From(properties), properties.Info());
}

void MergedTableCellProperties::Merge(const MergedTableCellProperties& properties) {
  MergeCore(properties.Info(), properties.Options());
}

void MergedTableCellProperties::MergeCore(const CombinedCellPropertiesInfo& info,
                                          TableCellPropertiesOptions options) {
  using O = TableCellPropertiesOptions;
  CombinedCellPropertiesInfo& target = MutableInfo();
  CombinedCellBordersInfo& borders = target.borders;
  CombinedCellMarginsInfo& margins = target.cell_margins;
  TableCellGeneralSettingsInfo& settings = target.general_settings;
  const TableCellGeneralSettingsInfo& source = info.general_settings;
  // Shared with the tables' MergeCore. The diagonals follow separately because table borders have
  // none.
  TakeOuterBordersAndMargins(options, borders, info.borders, margins, info.cell_margins);
  Take(options, O::kMaskUseTopLeftDiagonalBorder,
       [&] { borders.top_left_diagonal_border = info.borders.top_left_diagonal_border; });
  Take(options, O::kMaskUseTopRightDiagonalBorder,
       [&] { borders.top_right_diagonal_border = info.borders.top_right_diagonal_border; });
  Take(options, O::kMaskUseBackgroundColor,
       [&] { settings.background_color = source.background_color; });
  // Visited so that a style's or the defaults' foreground colour arrives like the background's.
  Take(options, O::kMaskUseForegroundColor,
       [&] { settings.foreground_color = source.foreground_color; });
  // The set is replaced, not united: a target of {WholeTable} that takes {FirstRow} ends up with
  // {FirstRow} alone.
  Take(options, O::kMaskUseCellConditionalFormatting,
       [&] { settings.cell_conditional_formatting = source.cell_conditional_formatting; });
  Take(options, O::kMaskUseFitText, [&] { settings.fit_text = source.fit_text; });
  Take(options, O::kMaskUseHideCellMark, [&] { settings.hide_cell_mark = source.hide_cell_mark; });
  Take(options, O::kMaskUseNoWrap, [&] { settings.no_wrap = source.no_wrap; });
  Take(options, O::kMaskUseTextDirection, [&] { settings.text_direction = source.text_direction; });
  Take(options, O::kMaskUseVerticalAlignment,
       [&] { settings.vertical_alignment = source.vertical_alignment; });
  // The preferred width is a record beside the general settings, so it goes to target and not to
  // settings.
  Take(options, O::kMaskUsePreferredWidth, [&] { target.preferred_width = info.preferred_width; });
}

// ---- tables ----

MergedTableProperties::MergedTableProperties(const TableProperties& properties)
    : MergedCloneableOptionsProperties(CombinedTablePropertiesInfo::From(properties),
                                       properties.Info()) {}

void MergedTableProperties::Merge(const TableProperties& properties) {
  MergeCore(CombinedTablePropertiesInfo::From(properties), properties.Info());
}

void MergedTableProperties::Merge(const MergedTableProperties& properties) {
  MergeCore(properties.Info(), properties.Options());
}

// Follows the same pattern as rows and cells: whole records for the separate parts, single fields
// for the general settings. A new table setting needs its own mask and its own Take line here, or
// it stays as the target had it.
void MergedTableProperties::MergeCore(const CombinedTablePropertiesInfo& info,
                                      TablePropertiesOptions options) {
  using O = TablePropertiesOptions;
  CombinedTablePropertiesInfo& target = MutableInfo();
  CombinedTableBordersInfo& borders = target.borders;
  CombinedCellMarginsInfo& margins = target.cell_margins;
  TableGeneralSettingsInfo& settings = target.general_settings;
  const TableGeneralSettingsInfo& source = info.general_settings;
  TakeOuterBordersAndMargins(options, borders, info.borders, margins, info.cell_margins);
  Take(options, O::kMaskUseCellSpacing, [&] { target.cell_spacing = info.cell_spacing; });
  // One mask covers the whole position, so all eleven fields are replaced together and anchors
  // from one source are not mixed with distances from another.
  Take(options, O::kMaskUseFloatingPosition,
       [&] { target.floating_position = info.floating_position; });
  Take(options, O::kMaskUseIsTableOverlap,
       [&] { settings.is_table_overlap = source.is_table_overlap; });
  Take(options, O::kMaskUseTableLayout, [&] { settings.table_layout = source.table_layout; });
  // Replaces the complete set of look flags under one mask; single flags cannot be merged from
  // different sources.
  Take(options, O::kMaskUseTableLook, [&] { settings.table_look = source.table_look; });
  // Column and row band sizes have separate masks, so the two may come from different sources.
  Take(options, O::kMaskUseTableStyleColBandSize,
       [&] { settings.table_style_col_band_size = source.table_style_col_band_size; });
  Take(options, O::kMaskUseTableStyleRowBandSize,
       [&] { settings.table_style_row_band_size = source.table_style_row_band_size; });
  Take(options, O::kMaskUseTableIndent, [&] { target.table_indent = info.table_indent; });
  Take(options, O::kMaskUsePreferredWidth, [&] { target.preferred_width = info.preferred_width; });
  // Visited so that a style's or the defaults' colour and alignment arrive at the table.
  Take(options, O::kMaskUseBackgroundColor,
       [&] { settings.background_color = source.background_color; });
  Take(options, O::kMaskUseTableAlignment,
       [&] { settings.table_alignment = source.table_alignment; });
}

}  // namespace qw
