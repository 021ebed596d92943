#include "model/formatting/table_row_properties.h"

#include "model/core/custom_document_model.h"
#include "model/core/history.h"

namespace qw {

TableRowProperties::TableRowProperties(CustomPieceTable* piece_table)
    : PropertiesBase(piece_table),
      height_(piece_table, this),
      width_before_(piece_table, this),
      width_after_(piece_table, this),
      cell_spacing_(piece_table, this),
      general_settings_(piece_table, *this) {}

std::optional<TableRowProperties::Accessor> TableRowProperties::GetAccessor(
    Properties property) const {
  static constexpr PropertyUseMask kMasks[] = {
      {Properties::CellSpacing, Options::kMaskUseCellSpacing},
      {Properties::HideCellMark, Options::kMaskUseHideCellMark},
      {Properties::RowHeight, Options::kMaskUseHeight},
      {Properties::WidthBefore, Options::kMaskUseWidthBefore},
      {Properties::WidthAfter, Options::kMaskUseWidthAfter},
      {Properties::Header, Options::kMaskUseHeader},
      {Properties::TableRowAlignment, Options::kMaskUseTableRowAlignment},
      {Properties::GridAfter, Options::kMaskUseGridAfter},
      {Properties::GridBefore, Options::kMaskUseGridBefore},
      {Properties::CantSplit, Options::kMaskUseCantSplit},
  };
  return FindAccessor(kMasks, property);
}

void TableRowProperties::CopyFrom(const TableRowProperties& properties) {
  PropertiesUpdateScope update(*this);
  CopyIndexOrValue(height_, properties.height_);
  CopyIndexOrValue(width_before_, properties.width_before_);
  CopyIndexOrValue(width_after_, properties.width_after_);
  CopyIndexOrValue(cell_spacing_, properties.cell_spacing_);
  CopyIndexOrValue(general_settings_, properties.general_settings_);
  ReplaceUseValue(properties.UseValue());
}

void TableRowProperties::Merge(const TableRowProperties& properties) {
  PropertiesUpdateScope update(*this);
  const auto takes = [&](int32_t mask) { return !GetUse(mask) && properties.GetUse(mask); };
  if (takes(Options::kMaskUseCantSplit)) SetCantSplit(properties.CantSplit());
  if (takes(Options::kMaskUseCellSpacing)) cell_spacing_.CopyFrom(properties.cell_spacing_);
  if (takes(Options::kMaskUseGridAfter)) SetGridAfter(properties.GridAfter());
  if (takes(Options::kMaskUseGridBefore)) SetGridBefore(properties.GridBefore());
  if (takes(Options::kMaskUseHeader)) SetHeader(properties.Header());
  if (takes(Options::kMaskUseHeight)) height_.CopyFrom(properties.height_);
  if (takes(Options::kMaskUseHideCellMark)) SetHideCellMark(properties.HideCellMark());
  if (takes(Options::kMaskUseTableRowAlignment))
    SetTableRowAlignment(properties.TableRowAlignment());
  if (takes(Options::kMaskUseWidthBefore)) width_before_.CopyFrom(properties.width_before_);
  if (takes(Options::kMaskUseWidthAfter)) width_after_.CopyFrom(properties.width_after_);
}

void TableRowProperties::Reset(IDefaultTablePropertiesContainer& defaults) {
  HistoryTransaction transaction(&DocumentModel()->History());
  CopyFrom(defaults.DefaultTableRowProperties());
  ResetAllUse();
}

}  // namespace qw
