#include "model/formatting/table_properties.h"

#include "model/core/custom_document_model.h"
#include "model/core/history.h"

namespace qw {

TableProperties::TableProperties(CustomPieceTable* piece_table)
    : PropertiesBase(piece_table),
      cell_margins_(piece_table, this),
      cell_spacing_(piece_table, this),
      indent_(piece_table, this),
      preferred_width_(piece_table, this),
      general_settings_(piece_table, *this),
      borders_(piece_table, *this),
      floating_position_(piece_table, *this) {}

std::optional<TableProperties::Accessor> TableProperties::GetAccessor(Properties property) const {
  static constexpr PropertyUseMask kMasks[] = {
      {Properties::TopMargin, Options::kMaskUseTopMargin},
      {Properties::LeftMargin, Options::kMaskUseLeftMargin},
      {Properties::RightMargin, Options::kMaskUseRightMargin},
      {Properties::BottomMargin, Options::kMaskUseBottomMargin},
      {Properties::CellSpacing, Options::kMaskUseCellSpacing},
      {Properties::PreferredWidth, Options::kMaskUsePreferredWidth},
      {Properties::TableIndent, Options::kMaskUseTableIndent},
      {Properties::TableLayout, Options::kMaskUseTableLayout},
      {Properties::TableLook, Options::kMaskUseTableLook},
      {Properties::TableStyleColumnBandSize, Options::kMaskUseTableStyleColBandSize},
      {Properties::TableStyleRowBandSize, Options::kMaskUseTableStyleRowBandSize},
      {Properties::IsTableOverlap, Options::kMaskUseIsTableOverlap},
      {Properties::AvoidDoubleBorders, Options::kMaskUseAvoidDoubleBorders},
      {Properties::LeftBorder, Options::kMaskUseLeftBorder},
      {Properties::RightBorder, Options::kMaskUseRightBorder},
      {Properties::TopBorder, Options::kMaskUseTopBorder},
      {Properties::BottomBorder, Options::kMaskUseBottomBorder},
      {Properties::InsideHorizontalBorder, Options::kMaskUseInsideHorizontalBorder},
      {Properties::InsideVerticalBorder, Options::kMaskUseInsideVerticalBorder},
      {Properties::TableFloatingPosition, Options::kMaskUseFloatingPosition},
      {Properties::BackgroundColor, Options::kMaskUseBackgroundColor},
      {Properties::TableAlignment, Options::kMaskUseTableAlignment},
  };
  return FindAccessor(kMasks, property);
}

bool TableProperties::AreSame(const TableProperties& other) const {
  return UseValue() == other.UseValue() && cell_margins_.AreSame(other.cell_margins_) &&
         cell_spacing_.Index() == other.cell_spacing_.Index() &&
         indent_.Index() == other.indent_.Index() &&
         preferred_width_.Index() == other.preferred_width_.Index() &&
         general_settings_.Index() == other.general_settings_.Index() &&
         floating_position_.Index() == other.floating_position_.Index() &&
         borders_.AreSame(other.borders_);
}

void TableProperties::CopyFrom(const TableProperties& properties) {
  DocumentModelUpdateScope model_update(*DocumentModel());
  PropertiesUpdateScope update(*this);
  borders_.CopyFrom(properties.borders_);
  CopyIndexOrValue(general_settings_, properties.general_settings_);
  CopyIndexOrValue(cell_margins_, properties.cell_margins_);
  CopyIndexOrValue(cell_spacing_, properties.cell_spacing_);
  CopyIndexOrValue(indent_, properties.indent_);
  CopyIndexOrValue(preferred_width_, properties.preferred_width_);
  CopyIndexOrValue(floating_position_, properties.floating_position_);
  ReplaceUseValue(properties.UseValue());
}

void TableProperties::Merge(const TableProperties& properties) {
  PropertiesUpdateScope update(*this);
  borders_.Merge(properties.borders_);
  cell_margins_.Merge(properties.cell_margins_);
  const auto takes = [&](int32_t mask) { return !GetUse(mask) && properties.GetUse(mask); };
  if (takes(Options::kMaskUseCellSpacing)) cell_spacing_.CopyFrom(properties.cell_spacing_);
  if (takes(Options::kMaskUseIsTableOverlap)) SetIsTableOverlap(properties.IsTableOverlap());
  if (takes(Options::kMaskUsePreferredWidth))
    preferred_width_.CopyFrom(properties.preferred_width_);
  if (takes(Options::kMaskUseTableIndent)) indent_.CopyFrom(properties.indent_);
  if (takes(Options::kMaskUseTableLayout)) SetTableLayout(properties.TableLayout());
  if (takes(Options::kMaskUseTableLook)) SetTableLook(properties.TableLook());
  if (takes(Options::kMaskUseTableStyleColBandSize))
    SetTableStyleColBandSize(properties.TableStyleColBandSize());
  if (takes(Options::kMaskUseTableStyleRowBandSize))
    SetTableStyleRowBandSize(properties.TableStyleRowBandSize());
  if (takes(Options::kMaskUseFloatingPosition))
    floating_position_.CopyFrom(properties.floating_position_);
  if (takes(Options::kMaskUseBackgroundColor)) SetBackgroundColor(properties.BackgroundColor());
  if (takes(Options::kMaskUseTableAlignment)) SetTableAlignment(properties.TableAlignment());
}

void TableProperties::Reset(IDefaultTablePropertiesContainer& defaults) {
  HistoryTransaction transaction(&DocumentModel()->History());
  CopyFrom(defaults.DefaultTableProperties());
  ResetAllUse();
}

}  // namespace qw
