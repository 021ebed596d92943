// The formatting of a table as a whole: preferred width, indent, cell spacing, default cell
// margins, borders, general settings and floating position, with the use mask that says which
// of them are set at this level. Whatever is not used here comes from the table's style and the
// document defaults when properties are merged.
#pragma once
#include <cstdint>

#include "model/formatting/table_borders.h"
#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_properties_base.h"
#include "model/formatting/table_units.h"

namespace qw {

class TableProperties : public PropertiesBase<TablePropertiesOptions> {
 public:
  using Options = TablePropertiesOptions;

  // Throws ArgumentException("DocumentModelPart") without a piece table.
  explicit TableProperties(CustomPieceTable* piece_table);

  qw::CellMargins& CellMargins() { return cell_margins_; }
  const qw::CellMargins& CellMargins() const { return cell_margins_; }
  qw::CellSpacing& CellSpacing() { return cell_spacing_; }
  const qw::CellSpacing& CellSpacing() const { return cell_spacing_; }
  qw::TableIndent& TableIndent() { return indent_; }
  const qw::TableIndent& TableIndent() const { return indent_; }
  qw::PreferredWidth& PreferredWidth() { return preferred_width_; }
  const qw::PreferredWidth& PreferredWidth() const { return preferred_width_; }
  TableGeneralSettings& GeneralSettings() { return general_settings_; }
  const TableGeneralSettings& GeneralSettings() const { return general_settings_; }
  TableBorders& Borders() { return borders_; }
  const TableBorders& Borders() const { return borders_; }
  TableFloatingPosition& FloatingPosition() { return floating_position_; }
  const TableFloatingPosition& FloatingPosition() const { return floating_position_; }

  RichEditTableLayoutType TableLayout() const { return general_settings_.TableLayout(); }
  void SetTableLayout(RichEditTableLayoutType value) { general_settings_.SetTableLayout(value); }
  RichEditTableLookTypes TableLook() const { return general_settings_.TableLook(); }
  void SetTableLook(RichEditTableLookTypes value) { general_settings_.SetTableLook(value); }
  int32_t TableStyleColBandSize() const { return general_settings_.TableStyleColumnBandSize(); }
  void SetTableStyleColBandSize(int32_t value) {
    general_settings_.SetTableStyleColumnBandSize(value);
  }
  int32_t TableStyleRowBandSize() const { return general_settings_.TableStyleRowBandSize(); }
  void SetTableStyleRowBandSize(int32_t value) {
    general_settings_.SetTableStyleRowBandSize(value);
  }
  bool IsTableOverlap() const { return general_settings_.IsTableOverlap(); }
  void SetIsTableOverlap(bool value) { general_settings_.SetIsTableOverlap(value); }
  bool AvoidDoubleBorders() const { return general_settings_.AvoidDoubleBorders(); }
  void SetAvoidDoubleBorders(bool value) { general_settings_.SetAvoidDoubleBorders(value); }
  AlphaColor BackgroundColor() const { return general_settings_.BackgroundColor(); }
  void SetBackgroundColor(AlphaColor value) { general_settings_.SetBackgroundColor(value); }
  RichEditTableRowAlignment TableAlignment() const { return general_settings_.TableAlignment(); }
  void SetTableAlignment(RichEditTableRowAlignment value) {
    general_settings_.SetTableAlignment(value);
  }

  bool UseLeftMargin() const { return GetUse(Options::kMaskUseLeftMargin); }
  bool UseRightMargin() const { return GetUse(Options::kMaskUseRightMargin); }
  bool UseTopMargin() const { return GetUse(Options::kMaskUseTopMargin); }
  bool UseBottomMargin() const { return GetUse(Options::kMaskUseBottomMargin); }
  bool UseCellSpacing() const { return GetUse(Options::kMaskUseCellSpacing); }
  bool UseTableIndent() const { return GetUse(Options::kMaskUseTableIndent); }
  bool UsePreferredWidth() const { return GetUse(Options::kMaskUsePreferredWidth); }
  bool UseTableLayout() const { return GetUse(Options::kMaskUseTableLayout); }
  bool UseTableAlignment() const { return GetUse(Options::kMaskUseTableAlignment); }
  bool UseTableLook() const { return GetUse(Options::kMaskUseTableLook); }
  bool UseTableStyleColBandSize() const { return GetUse(Options::kMaskUseTableStyleColBandSize); }
  bool UseTableStyleRowBandSize() const { return GetUse(Options::kMaskUseTableStyleRowBandSize); }
  bool UseIsTableOverlap() const { return GetUse(Options::kMaskUseIsTableOverlap); }
  bool UseFloatingPosition() const { return GetUse(Options::kMaskUseFloatingPosition); }
  bool UseBackgroundColor() const { return GetUse(Options::kMaskUseBackgroundColor); }
  bool UseAvoidDoubleBorders() const { return GetUse(Options::kMaskUseAvoidDoubleBorders); }

  // The same mask and every part at the same cache index (both in one document).
  bool AreSame(const TableProperties& other) const;
  // One undo step; the use mask ends equal to the source's.
  void CopyFrom(const TableProperties& properties);
  // Takes what this object does not use and `properties` does; AvoidDoubleBorders stays.
  void Merge(const TableProperties& properties);
  // The document's default table values with nothing used, as one undo step.
  void Reset(IDefaultTablePropertiesContainer& defaults);

 protected:
  [[nodiscard]] std::optional<Accessor> GetAccessor(Properties property) const override;

 private:
  qw::CellMargins cell_margins_;
  qw::CellSpacing cell_spacing_;
  qw::TableIndent indent_;
  qw::PreferredWidth preferred_width_;
  TableGeneralSettings general_settings_;
  TableBorders borders_;
  TableFloatingPosition floating_position_;
};

}  // namespace qw
