// The formatting of a table row: its height, the empty widths before and after its cells, its
// cell spacing and its general settings (header, no split, hidden cell marks, skipped grid
// columns, alignment), with the use mask that says which of them are set at this level.
#pragma once
#include <cstdint>

#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_properties_base.h"
#include "model/formatting/table_units.h"

namespace qw {

class TableRowProperties : public PropertiesBase<TableRowPropertiesOptions> {
 public:
  using Options = TableRowPropertiesOptions;

  // Throws ArgumentException("DocumentModelPart") without a piece table.
  explicit TableRowProperties(CustomPieceTable* piece_table);

  RowHeight& Height() { return height_; }
  const RowHeight& Height() const { return height_; }
  qw::WidthBefore& WidthBefore() { return width_before_; }
  const qw::WidthBefore& WidthBefore() const { return width_before_; }
  qw::WidthAfter& WidthAfter() { return width_after_; }
  const qw::WidthAfter& WidthAfter() const { return width_after_; }
  qw::CellSpacing& CellSpacing() { return cell_spacing_; }
  const qw::CellSpacing& CellSpacing() const { return cell_spacing_; }
  TableRowGeneralSettings& GeneralSettings() { return general_settings_; }
  const TableRowGeneralSettings& GeneralSettings() const { return general_settings_; }

  bool CantSplit() const { return general_settings_.CantSplit(); }
  void SetCantSplit(bool value) { general_settings_.InnerSetCantSplit(value); }
  bool HideCellMark() const { return general_settings_.HideCellMark(); }
  void SetHideCellMark(bool value) { general_settings_.InnerSetHideCellMark(value); }
  bool Header() const { return general_settings_.Header(); }
  void SetHeader(bool value) { general_settings_.InnerSetHeader(value); }
  int32_t GridBefore() const { return general_settings_.GridBefore(); }
  void SetGridBefore(int32_t value) { general_settings_.InnerSetGridBefore(value); }
  int32_t GridAfter() const { return general_settings_.GridAfter(); }
  void SetGridAfter(int32_t value) { general_settings_.InnerSetGridAfter(value); }
  RichEditTableRowAlignment TableRowAlignment() const {
    return general_settings_.TableRowAlignment();
  }
  void SetTableRowAlignment(RichEditTableRowAlignment value) {
    general_settings_.InnerSetTableRowAlignment(value);
  }

  bool UseHeight() const { return GetUse(Options::kMaskUseHeight); }
  bool UseCantSplit() const { return GetUse(Options::kMaskUseCantSplit); }
  bool UseHideCellMark() const { return GetUse(Options::kMaskUseHideCellMark); }
  bool UseGridBefore() const { return GetUse(Options::kMaskUseGridBefore); }
  bool UseGridAfter() const { return GetUse(Options::kMaskUseGridAfter); }
  bool UseWidthBefore() const { return GetUse(Options::kMaskUseWidthBefore); }
  bool UseWidthAfter() const { return GetUse(Options::kMaskUseWidthAfter); }
  bool UseCellSpacing() const { return GetUse(Options::kMaskUseCellSpacing); }
  bool UseTableRowAlignment() const { return GetUse(Options::kMaskUseTableRowAlignment); }
  bool UseHeader() const { return GetUse(Options::kMaskUseHeader); }

  // One undo step; the use mask ends equal to the source's.
  void CopyFrom(const TableRowProperties& properties);
  // Takes every property this object does not use and `properties` does.
  void Merge(const TableRowProperties& properties);
  // The document's default row values with nothing used, as one undo step.
  void Reset(IDefaultTablePropertiesContainer& defaults);

 protected:
  [[nodiscard]] std::optional<Accessor> GetAccessor(Properties property) const override;

 private:
  RowHeight height_;
  qw::WidthBefore width_before_;
  qw::WidthAfter width_after_;
  qw::CellSpacing cell_spacing_;
  TableRowGeneralSettings general_settings_;
};

}  // namespace qw
