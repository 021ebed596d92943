/*
 * Stores table, row and cell settings in cached records and tells the document what each change
 * invalidates. A setter passes SetSetting the property, the record field, the new value and a set
 * of change actions; integer setters check their range first, so a rejected value changes nothing.
 * The helpers at the top build the action sets that several setters share.
 * GetBatchUpdateChangeActions returns one set per class that covers those of its setters, so a
 * setter given a wider set needs that one widened too.
 */
#include "model/formatting/table_general_settings.h"

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

namespace {

using A = DocumentModelChangeAction;

// The unnamed pointer only selects the overload by its type. It is passed as null by GetCache and
// must not be dereferenced.
TableFloatingPositionInfoCache& InfoCache(DocumentCache& cache, const TableFloatingPositionInfo*) {
  return cache.TableFloatingPositionInfoCache();
}
TableGeneralSettingsInfoCache& InfoCache(DocumentCache& cache, const TableGeneralSettingsInfo*) {
  return cache.TableGeneralSettingsInfoCache();
}
TableRowGeneralSettingsInfoCache& InfoCache(DocumentCache& cache,
                                            const TableRowGeneralSettingsInfo*) {
  return cache.TableRowGeneralSettingsInfoCache();
}
TableCellGeneralSettingsInfoCache& InfoCache(DocumentCache& cache,
                                             const TableCellGeneralSettingsInfo*) {
  return cache.TableCellGeneralSettingsInfoCache();
}

// The layout of a table as a whole changes.
DocumentModelChangeActions TableLayoutActions() {
  // Adds the ruler reset to what TableBandActions reports, for settings such as the table's layout
  // type and alignment.
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetRuler};
}
DocumentModelChangeActions TableBandActions() {
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
}
DocumentModelChangeActions RowActions() {
  // Rows and cells also reset the selection layout, which the two table sets above leave alone.
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout};
}
DocumentModelChangeActions RowRulerActions() {
  // The operator joins two sets, so an action added to RowActions reaches this set and the cell
  // set below as well.
  return RowActions() | DocumentModelChangeActions{A::ResetRuler};
}
DocumentModelChangeActions CellLayoutActions() {
  // The forced resets of the horizontal and vertical rulers are separate actions from ResetRuler,
  // which this set does not contain.
  return RowActions() |
         DocumentModelChangeActions{A::ForceResetHorizontalRuler, A::ForceResetVerticalRuler};
}

}  // namespace

template <typename Info>
typename RichEditIndexBasedObject<Info>::Cache& TablePartSettings<Info>::GetCache() const {
  // The cast gives the null pointer the type of the record, so the right cache is chosen at
  // compile time. A record type without an InfoCache overload fails to compile here.
  return InfoCache(this->DocumentModel()->Cache(), static_cast<const Info*>(nullptr));
}

// GetCache is defined in this source file, where other translation units cannot see its body, so
// each record type has to be instantiated explicitly. A new one needs a line here and an InfoCache
// overload above the template; without the line, its users would fail to link.
template class TablePartSettings<TableFloatingPositionInfo>;
template class TablePartSettings<TableGeneralSettingsInfo>;
template class TablePartSettings<TableRowGeneralSettingsInfo>;
template class TablePartSettings<TableCellGeneralSettingsInfo>;

// ---- TableFloatingPosition ----

DocumentModelChangeActions TableFloatingPositionChangeActions() { return RowRulerActions(); }

bool TableFloatingPosition::CompareTo(const TableFloatingPosition& other) const {
  // Reads the records themselves, not their cache indexes as TableBorders::AreSame does, so two
  // positions with different indexes can still be equal.
  const TableFloatingPositionInfo& a = Info();
  const TableFloatingPositionInfo& b = other.Info();
  return a.bottom_from_text == b.bottom_from_text && a.horizontal_align == b.horizontal_align &&
         a.horizontal_anchor == b.horizontal_anchor && a.left_from_text == b.left_from_text &&
         a.table_horizontal_position == b.table_horizontal_position &&
         a.table_vertical_position == b.table_vertical_position &&
         a.top_from_text == b.top_from_text && a.vertical_align == b.vertical_align &&
         a.vertical_anchor == b.vertical_anchor;
}

void TableFloatingPosition::OnBeginChangeIndex() {
  TablePartSettings::OnBeginChangeIndex();
  // The owner learns which of its properties is changing before the index moves. The call nests
  // inside the base class's own begin step.
  Owner().BeginChanging(Properties::TableFloatingPosition);
}

void TableFloatingPosition::OnEndChangeIndex() {
  // Closes in the reverse order of OnBeginChangeIndex: the owner first, then the base class. Each
  // BeginChanging needs this matching EndChanging.
  Owner().EndChanging();
  TablePartSettings::OnEndChangeIndex();
}

// ---- TableGeneralSettings ----

void TableGeneralSettings::BeginPropertyChange(Properties property) {
  // The scope guards the call below: if that throws, its destructor closes the model update again.
  // On success Release leaves the update open on purpose, so each successful call must be followed
  // by exactly one EndPropertyChange, or the model stays in an update.
  DocumentModelUpdateScope update(*DocumentModel());
  TablePartSettings::BeginPropertyChange(property);
  update.Release();  // EndPropertyChange closes it
}

void TableGeneralSettings::EndPropertyChange() {
  // The model's update, opened by BeginPropertyChange, closes after the owner's change.
  DocumentModelUpdateScope update(*DocumentModel(), DocumentModelUpdateScope::AdoptOpenUpdate{});
  // Runs while the adopted update is still open; the scope closes it on return, and also if this
  // call throws.
  TablePartSettings::EndPropertyChange();
}

DocumentModelChangeActions TableGeneralSettings::GetBatchUpdateChangeActions() const {
  // The widest set among the table setters: it contains the band set and the two actions of the
  // background colour.
  return TableLayoutActions();
}

void TableGeneralSettings::SetTableLayout(RichEditTableLayoutType value) {
  SetSetting(Properties::TableLayout, &TableGeneralSettingsInfo::table_layout, value,
             TableLayoutActions());
}
void TableGeneralSettings::SetTableLook(RichEditTableLookTypes value) {
  SetSetting(Properties::TableLook, &TableGeneralSettingsInfo::table_look, value,
             TableLayoutActions());
}
void TableGeneralSettings::SetTableStyleColumnBandSize(int32_t value) {
  // Zero is accepted and only negative sizes throw. The check stands before SetSetting, so no
  // property change has begun when it throws.
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"TableStyleColumnBandSize", value);
  SetSetting(Properties::TableStyleColumnBandSize,
             &TableGeneralSettingsInfo::table_style_col_band_size, value, TableBandActions());
}
void TableGeneralSettings::SetTableStyleRowBandSize(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"TableStyleRowBandSize", value);
  SetSetting(Properties::TableStyleRowBandSize,
             &TableGeneralSettingsInfo::table_style_row_band_size, value, TableBandActions());
}
void TableGeneralSettings::SetIsTableOverlap(bool value) {
  SetSetting(Properties::IsTableOverlap, &TableGeneralSettingsInfo::is_table_overlap, value,
             TableBandActions());
}
void TableGeneralSettings::SetAvoidDoubleBorders(bool value) {
  SetSetting(Properties::AvoidDoubleBorders, &TableGeneralSettingsInfo::avoid_double_borders, value,
             TableBandActions());
}
void TableGeneralSettings::SetBackgroundColor(AlphaColor value) {
  // Leaves the primary layout and the ruler alone, unlike the other table setters.
  SetSetting(Properties::BackgroundColor, &TableGeneralSettingsInfo::background_color, value,
             {A::Redraw, A::ResetSecondaryLayout});
}
void TableGeneralSettings::SetTableAlignment(RichEditTableRowAlignment value) {
  SetSetting(Properties::TableAlignment, &TableGeneralSettingsInfo::table_alignment, value,
             TableLayoutActions());
}

// ---- TableRowGeneralSettings ----

DocumentModelChangeActions TableRowGeneralSettings::GetBatchUpdateChangeActions() const {
  // RowRulerActions holds everything in RowActions, so it covers both sets that the row setters
  // use.
  return RowRulerActions();
}

void TableRowGeneralSettings::InnerSetCantSplit(bool value) {
  SetSetting(Properties::CantSplit, &TableRowGeneralSettingsInfo::cant_split, value, RowActions());
}
void TableRowGeneralSettings::InnerSetHideCellMark(bool value) {
  SetSetting(Properties::HideCellMark, &TableRowGeneralSettingsInfo::hide_cell_mark, value,
             RowActions());
}
void TableRowGeneralSettings::InnerSetHeader(bool value) {
  SetSetting(Properties::Header, &TableRowGeneralSettingsInfo::header, value, RowActions());
}
void TableRowGeneralSettings::InnerSetGridBefore(int32_t value) {
  // Zero is valid, so 0 is stored while -1 throws before anything changes. GridAfter follows the
  // same rule.
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"GridBefore", value);
  SetSetting(Properties::GridBefore, &TableRowGeneralSettingsInfo::grid_before, value,
             RowRulerActions());
}
void TableRowGeneralSettings::InnerSetGridAfter(int32_t value) {
  if (value < 0) ThrowArgumentExceptionForIntegerValue(u"GridAfter", value);
  SetSetting(Properties::GridAfter, &TableRowGeneralSettingsInfo::grid_after, value,
             RowRulerActions());
}
void TableRowGeneralSettings::InnerSetTableRowAlignment(RichEditTableRowAlignment value) {
  SetSetting(Properties::TableRowAlignment, &TableRowGeneralSettingsInfo::table_row_alignment,
             value, RowRulerActions());
}

// ---- TableCellGeneralSettings ----

// What any of the setters reports, so that a batch or a whole-record copy misses none of them
// (the vertical alignment's ruler reset is the one the cell layout's actions lack).
DocumentModelChangeActions TableCellGeneralSettings::GetBatchUpdateChangeActions() const {
  return CellLayoutActions() | DocumentModelChangeActions{A::ResetRuler};
}

void TableCellGeneralSettings::SetHideCellMark(bool value) {
  SetSetting(Properties::HideCellMark, &TableCellGeneralSettingsInfo::hide_cell_mark, value,
             RowActions());
}
void TableCellGeneralSettings::SetNoWrap(bool value) {
  SetSetting(Properties::NoWrap, &TableCellGeneralSettingsInfo::no_wrap, value,
             CellLayoutActions());
}
void TableCellGeneralSettings::SetFitText(bool value) {
  SetSetting(Properties::FitText, &TableCellGeneralSettingsInfo::fit_text, value,
             CellLayoutActions());
}
void TableCellGeneralSettings::SetTextDirection(qw::TextDirection value) {
  // Reports the row set, so no ruler is reset, while NoWrap and FitText force both rulers.
  SetSetting(Properties::TextDirection, &TableCellGeneralSettingsInfo::text_direction, value,
             RowActions());
}
void TableCellGeneralSettings::SetVerticalAlignment(qw::VerticalAlignment value) {
  // Written out because no helper matches: the primary layout is kept, yet the ruler is reset.
  SetSetting(Properties::VerticalAlignment, &TableCellGeneralSettingsInfo::vertical_alignment,
             value, {A::Redraw, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler});
}
void TableCellGeneralSettings::SetColumnSpan(int32_t value) {
  // Stricter than the grid and band checks, since zero is refused too: 1 is the smallest span
  // stored, and 0 or -1 throws.
  if (value <= 0) ThrowArgumentExceptionForIntegerValue(u"ColumnSpan", value);
  SetSetting(Properties::ColumnSpan, &TableCellGeneralSettingsInfo::column_span, value,
             CellLayoutActions());
}
void TableCellGeneralSettings::SetVerticalMerging(MergingState value) {
  SetSetting(Properties::VerticalMerging, &TableCellGeneralSettingsInfo::vertical_merging, value,
             CellLayoutActions());
}
void TableCellGeneralSettings::SetCellConditionalFormatting(
    RichEditConditionalTableStyleFormattingTypes value) {
  SetSetting(Properties::CellConditionalFormatting,
             &TableCellGeneralSettingsInfo::cell_conditional_formatting, value,
             CellLayoutActions());
}
void TableCellGeneralSettings::SetBackgroundColor(AlphaColor value) {
  // Cell colours and shading ask for a redraw alone, so no layout is reset. The table's own
  // background colour also resets the secondary layout.
  SetSetting(Properties::BackgroundColor, &TableCellGeneralSettingsInfo::background_color, value,
             {A::Redraw});
}
void TableCellGeneralSettings::SetForegroundColor(AlphaColor value) {
  SetSetting(Properties::ForegroundColor, &TableCellGeneralSettingsInfo::foreground_color, value,
             {A::Redraw});
}
void TableCellGeneralSettings::SetShading(qw::ShadingPattern value) {
  SetSetting(Properties::Shading, &TableCellGeneralSettingsInfo::shading, value, {A::Redraw});
}

}  // namespace qw
