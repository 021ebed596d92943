// The formatting of a table cell: preferred width, margins, borders (six sides and two
// diagonals) and general settings, with the use mask that says which of them are set at this
// level. Column span and vertical merging count as always used. The undo item of a mask change
// is made by the cell's owner (a cell, a style, the document defaults, a reader's record).
#pragma once
#include <cstdint>
#include <memory>

#include "base/multicast_event.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_general_settings.h"
#include "model/formatting/table_properties_base.h"
#include "model/formatting/unit_properties.h"

namespace qw {

class MergedTableCellProperties;
class TableCellProperties;

class ICellPropertiesOwner {
 public:
  virtual std::unique_ptr<IndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TableCellProperties& properties, const IndexChange& change) = 0;

 protected:
  ~ICellPropertiesOwner() = default;
};

class TableCellProperties : public PropertiesBase<TableCellPropertiesOptions> {
 public:
  using Options = TableCellPropertiesOptions;

  // `owner` may be null: the mask's undo items are then the framework's own. Throws
  // ArgumentException("DocumentModelPart") without a piece table.
  TableCellProperties(CustomPieceTable* piece_table, ICellPropertiesOwner* owner);

  qw::PreferredWidth& PreferredWidth() { return preferred_width_; }
  const qw::PreferredWidth& PreferredWidth() const { return preferred_width_; }
  qw::CellMargins& CellMargins() { return cell_margins_; }
  const qw::CellMargins& CellMargins() const { return cell_margins_; }
  TableCellBorders& Borders() { return borders_; }
  const TableCellBorders& Borders() const { return borders_; }
  TableCellGeneralSettings& GeneralSettings() { return general_settings_; }
  const TableCellGeneralSettings& GeneralSettings() const { return general_settings_; }
  // For subscribers; nothing here raises it.
  MulticastEvent<>& PropertiesChanged() { return properties_changed_; }

  bool HideCellMark() const { return general_settings_.HideCellMark(); }
  void SetHideCellMark(bool value) { general_settings_.SetHideCellMark(value); }
  bool NoWrap() const { return general_settings_.NoWrap(); }
  void SetNoWrap(bool value) { general_settings_.SetNoWrap(value); }
  bool FitText() const { return general_settings_.FitText(); }
  void SetFitText(bool value) { general_settings_.SetFitText(value); }
  qw::TextDirection TextDirection() const { return general_settings_.TextDirection(); }
  void SetTextDirection(qw::TextDirection value) { general_settings_.SetTextDirection(value); }
  qw::VerticalAlignment VerticalAlignment() const { return general_settings_.VerticalAlignment(); }
  void SetVerticalAlignment(qw::VerticalAlignment value) {
    general_settings_.SetVerticalAlignment(value);
  }
  int32_t ColumnSpan() const { return general_settings_.ColumnSpan(); }
  void SetColumnSpan(int32_t value) { general_settings_.SetColumnSpan(value); }
  MergingState VerticalMerging() const { return general_settings_.VerticalMerging(); }
  void SetVerticalMerging(MergingState value) { general_settings_.SetVerticalMerging(value); }
  RichEditConditionalTableStyleFormattingTypes CellConditionalFormatting() const {
    return general_settings_.CellConditionalFormatting();
  }
  void SetCellConditionalFormatting(RichEditConditionalTableStyleFormattingTypes value) {
    general_settings_.SetCellConditionalFormatting(value);
  }
  AlphaColor BackgroundColor() const { return general_settings_.BackgroundColor(); }
  void SetBackgroundColor(AlphaColor value) { general_settings_.SetBackgroundColor(value); }
  AlphaColor ForegroundColor() const { return general_settings_.ForegroundColor(); }
  void SetForegroundColor(AlphaColor value) { general_settings_.SetForegroundColor(value); }
  qw::ShadingPattern Shading() const { return general_settings_.Shading(); }
  void SetShading(qw::ShadingPattern value) { general_settings_.SetShading(value); }

  bool UseLeftMargin() const { return GetUse(Options::kMaskUseLeftMargin); }
  bool UseRightMargin() const { return GetUse(Options::kMaskUseRightMargin); }
  bool UseTopMargin() const { return GetUse(Options::kMaskUseTopMargin); }
  bool UseBottomMargin() const { return GetUse(Options::kMaskUseBottomMargin); }
  bool UsePreferredWidth() const { return GetUse(Options::kMaskUsePreferredWidth); }
  bool UseHideCellMark() const { return GetUse(Options::kMaskUseHideCellMark); }
  bool UseNoWrap() const { return GetUse(Options::kMaskUseNoWrap); }
  bool UseFitText() const { return GetUse(Options::kMaskUseFitText); }
  bool UseTextDirection() const { return GetUse(Options::kMaskUseTextDirection); }
  bool UseVerticalAlignment() const { return GetUse(Options::kMaskUseVerticalAlignment); }
  bool UseCellConditionalFormatting() const {
    return GetUse(Options::kMaskUseCellConditionalFormatting);
  }
  bool UseBackgroundColor() const { return GetUse(Options::kMaskUseBackgroundColor); }
  bool UseForegroundColor() const { return GetUse(Options::kMaskUseForegroundColor); }
  bool UseShading() const { return GetUse(Options::kMaskUseShading); }

  // One undo step; the use mask ends equal to the source's.
  void CopyFrom(const TableCellProperties& properties);
  // One undo step: every value of the resolved properties, and exactly their use mask.
  void CopyFrom(const MergedTableCellProperties& properties);
  // Takes what this object does not use and `properties` does; shading, column span and
  // vertical merging stay.
  void Merge(const TableCellProperties& properties);
  // The document's default cell values with nothing used, as one undo step.
  void Reset(IDefaultTablePropertiesContainer& defaults);

 protected:
  [[nodiscard]] std::optional<Accessor> GetAccessor(Properties property) const override;
  std::unique_ptr<IndexChangedHistoryItemCore> CreateIndexChangedHistoryItem(
      const IndexChange& change) override;
  void ExecuteUnrecordedIndexChange(const IndexChange& change) override;

 private:
  qw::PreferredWidth preferred_width_;
  ICellPropertiesOwner* owner_;  // not owned
  qw::CellMargins cell_margins_;
  TableCellBorders borders_;
  TableCellGeneralSettings general_settings_;
  MulticastEvent<> properties_changed_;
};

}  // namespace qw
