/*
 * Moves whole sets of cell formatting between objects and keeps the use mask in step with the
 * values. The two CopyFrom methods write the values part by part and replace the mask last, Merge
 * fills in only what is not used here, and Reset copies the defaults and then drops every flag.
 * GetAccessor ties a property to its bit in the mask, and the two index change methods route mask
 * changes to the owner when there is one.
 */
#include "model/formatting/table_cell_properties.h"

#include "model/core/custom_document_model.h"
#include "model/core/history.h"
#include "model/formatting/table_merged_properties.h"

namespace qw {

// The parts receive this object while it is still being built, and preferred_width_ is constructed
// before owner_ is set. Their constructors may therefore keep the pointer or reference but must
// not cause a change that reaches the owner.
TableCellProperties::TableCellProperties(CustomPieceTable* piece_table, ICellPropertiesOwner* owner)
    : PropertiesBase(piece_table),
      preferred_width_(piece_table, this),
      owner_(owner),
      cell_margins_(piece_table, this),
      borders_(piece_table, *this),
      general_settings_(piece_table, *this) {}

std::optional<TableCellProperties::Accessor> TableCellProperties::GetAccessor(
    Properties property) const {
  // A new property with a flag needs its row here, or FindAccessor has no mask to find for it.
  static constexpr PropertyUseMask kMasks[] = {
      {Properties::TopMargin, Options::kMaskUseTopMargin},
      {Properties::LeftMargin, Options::kMaskUseLeftMargin},
      {Properties::RightMargin, Options::kMaskUseRightMargin},
      {Properties::BottomMargin, Options::kMaskUseBottomMargin},
      {Properties::PreferredWidth, Options::kMaskUsePreferredWidth},
      {Properties::LeftBorder, Options::kMaskUseLeftBorder},
      {Properties::RightBorder, Options::kMaskUseRightBorder},
      {Properties::TopBorder, Options::kMaskUseTopBorder},
      {Properties::BottomBorder, Options::kMaskUseBottomBorder},
      {Properties::InsideHorizontalBorder, Options::kMaskUseInsideHorizontalBorder},
      {Properties::InsideVerticalBorder, Options::kMaskUseInsideVerticalBorder},
      {Properties::TopLeftDiagonalBorder, Options::kMaskUseTopLeftDiagonalBorder},
      {Properties::TopRightDiagonalBorder, Options::kMaskUseTopRightDiagonalBorder},
      {Properties::HideCellMark, Options::kMaskUseHideCellMark},
      {Properties::NoWrap, Options::kMaskUseNoWrap},
      {Properties::FitText, Options::kMaskUseFitText},
      {Properties::TextDirection, Options::kMaskUseTextDirection},
      {Properties::VerticalAlignment, Options::kMaskUseVerticalAlignment},
      {Properties::CellConditionalFormatting, Options::kMaskUseCellConditionalFormatting},
      {Properties::BackgroundColor, Options::kMaskUseBackgroundColor},
      {Properties::ForegroundColor, Options::kMaskUseForegroundColor},
      {Properties::Shading, Options::kMaskUseShading},
      // Always used: no flag to set.
      {Properties::ColumnSpan, 0},
      {Properties::VerticalMerging, 0},
  };
  return FindAccessor(kMasks, property);
}

std::unique_ptr<IndexChangedHistoryItemCore> TableCellProperties::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  // Without an owner the base class makes the item; ExecuteUnrecordedIndexChange splits on the
  // same test, so recorded and unrecorded changes take matching routes.
  if (!owner_) return PropertiesBase::CreateIndexChangedHistoryItem(change);
  return owner_->CreateCellPropertiesChangedHistoryItem(*this, change);
}

void TableCellProperties::ExecuteUnrecordedIndexChange(const IndexChange& change) {
  if (!owner_) {
    PropertiesBase::ExecuteUnrecordedIndexChange(change);
    return;
  }
  ExecuteOwnItem(change);
}

void TableCellProperties::CopyFrom(const TableCellProperties& properties) {
  // Scopes are destroyed in reverse order, so the properties update ends while the model update is
  // still open.
  DocumentModelUpdateScope model_update(*DocumentModel());
  PropertiesUpdateScope update(*this);
  CopyIndexOrValue(general_settings_, properties.general_settings_);
  // Skips borders the source does not use, whereas the general settings above are copied whole,
  // unused values included.
  borders_.CopyFrom(properties.borders_);
  CopyIndexOrValue(cell_margins_, properties.cell_margins_);
  CopyIndexOrValue(preferred_width_, properties.preferred_width_);
  // Must come last, since the copies above can leave flags the source lacks. If this cell used its
  // left border and the source does not, the old left value stays stored but is no longer used.
  ReplaceUseValue(properties.UseValue());
}

void TableCellProperties::CopyFrom(const MergedTableCellProperties& properties) {
  DocumentModelUpdateScope model_update(*DocumentModel());
  PropertiesUpdateScope update(*this);
  const CombinedCellPropertiesInfo& info = properties.Info();
  general_settings_.CopyFrom(info.general_settings);
  borders_.CopyFrom(info.borders);
  cell_margins_.CopyFrom(info.cell_margins);
  preferred_width_.CopyFrom(info.preferred_width);
  ReplaceUseValue(properties.Options().Value());
}

void TableCellProperties::Merge(const TableCellProperties& properties) {
  PropertiesUpdateScope update(*this);
  borders_.Merge(properties.borders_);
  // Tests one flag at a time. With NoWrap used here, and NoWrap and FitText used there, only
  // FitText is taken.
  const auto takes = [&](int32_t mask) { return !GetUse(mask) && properties.GetUse(mask); };
  if (takes(Options::kMaskUseCellConditionalFormatting))
    SetCellConditionalFormatting(properties.CellConditionalFormatting());
  cell_margins_.Merge(properties.cell_margins_);
  if (takes(Options::kMaskUseBackgroundColor)) SetBackgroundColor(properties.BackgroundColor());
  if (takes(Options::kMaskUseForegroundColor)) SetForegroundColor(properties.ForegroundColor());
  if (takes(Options::kMaskUseFitText)) SetFitText(properties.FitText());
  if (takes(Options::kMaskUseHideCellMark)) SetHideCellMark(properties.HideCellMark());
  if (takes(Options::kMaskUseNoWrap)) SetNoWrap(properties.NoWrap());
  if (takes(Options::kMaskUsePreferredWidth))
    preferred_width_.CopyFrom(properties.preferred_width_);
  if (takes(Options::kMaskUseTextDirection)) SetTextDirection(properties.TextDirection());
  if (takes(Options::kMaskUseVerticalAlignment))
    SetVerticalAlignment(properties.VerticalAlignment());
}

void TableCellProperties::Reset(IDefaultTablePropertiesContainer& defaults) {
  HistoryTransaction transaction(&DocumentModel()->History());
  // The copy has to precede ResetAllUse because it ends by taking over the mask of the defaults;
  // in the other order those flags would remain set. The transaction joins both steps into one
  // undo step.
  CopyFrom(defaults.DefaultTableCellProperties());
  ResetAllUse();
}

}  // namespace qw
