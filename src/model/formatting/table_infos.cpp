/*
 * Supplies the document defaults and the hash values that let the caches of unique records find
 * equal table, row, cell and floating position settings. CreateDefaultItem names just the fields
 * that differ from the member initializers in the header. Each Hash covers all fields that the
 * defaulted equality compares, so a new field belongs in both.
 */
#include "model/formatting/table_infos.h"

namespace qw {

namespace {

// Turns a set into one number that HashFields can take, whatever the visiting order. ApplyLastRow
// (1) and DoNotApplyRowBanding (4) give 2 + 16 = 18. The 64-bit one keeps the shift valid for
// members up to 63.
template <typename E, size_t N>
uint64_t SetBits(const EnumSet<E, N>& set) {
  uint64_t bits = 0;
  set.ForEach([&](E member) { bits |= uint64_t{1} << static_cast<unsigned>(member); });
  return bits;
}

}  // namespace

TableFloatingPositionInfo TableFloatingPositionInfo::CreateDefaultItem() {
  return {.horizontal_anchor = HorizontalAnchorTypes::Page,
          .vertical_anchor = VerticalAnchorTypes::Page};
}

size_t TableFloatingPositionInfo::Hash() const {
  return HashFields(bottom_from_text, left_from_text, top_from_text, right_from_text,
                    table_horizontal_position, table_vertical_position, horizontal_align,
                    vertical_align, horizontal_anchor, vertical_anchor, text_wrapping);
}

TableGeneralSettingsInfo TableGeneralSettingsInfo::CreateDefaultItem() {
  // Designated initializers have to follow the declaration order of the struct.
  return {.table_style_col_band_size = 1,
          .table_style_row_band_size = 1,
          .is_table_overlap = true,
          .table_layout = RichEditTableLayoutType::Autofit,
          .table_alignment = RichEditTableRowAlignment::Left};
}

size_t TableGeneralSettingsInfo::Hash() const {
  return HashFields(table_style_col_band_size, table_style_row_band_size, is_table_overlap,
                    avoid_double_borders, table_layout, SetBits(table_look), background_color,
                    table_alignment);
}

TableRowGeneralSettingsInfo TableRowGeneralSettingsInfo::CreateDefaultItem() {
  return {.table_row_alignment = RichEditTableRowAlignment::Left};
}

size_t TableRowGeneralSettingsInfo::Hash() const {
  return HashFields(cant_split, hide_cell_mark, header, grid_before, grid_after,
                    table_row_alignment);
}

TableCellGeneralSettingsInfo TableCellGeneralSettingsInfo::CreateDefaultItem() {
  return {.cell_conditional_formatting = {RichEditConditionalTableStyleFormattingType::WholeTable}};
}

size_t TableCellGeneralSettingsInfo::Hash() const {
  return HashFields(hide_cell_mark, no_wrap, fit_text, text_direction, vertical_alignment,
                    column_span, horizontal_merging, vertical_merging,
                    SetBits(cell_conditional_formatting), background_color, foreground_color,
                    shading);
}

}  // namespace qw
