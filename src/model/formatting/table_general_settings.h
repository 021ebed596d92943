// The record-backed parts of table, row and cell properties: a table's floating position and the
// general settings of a table, a row and a cell. Each reports to its owning properties object:
// its change actions and affected-range requests go through the owner, and every assignment,
// also of the current value, marks the owner's use flag.
#pragma once
#include <cstdint>

#include "model/formatting/index_based_object.h"
#include "model/formatting/properties_container.h"
#include "model/formatting/table_infos.h"

namespace qw {

// What every part shares: the owner, the cache, and the forwarding to the owner.
template <typename Info>
class TablePartSettings : public RichEditIndexBasedObject<Info> {
 public:
  // The owner is kept as a reference, so it has to outlive this part and cannot be exchanged once
  // the part is built.
  TablePartSettings(CustomPieceTable* piece_table, IPropertiesContainer& owner)
      : RichEditIndexBasedObject<Info>(piece_table), owner_(owner) {}

  // Gives a mutable owner even from a const part, since constness does not reach through the
  // reference.
  IPropertiesContainer& Owner() const { return owner_; }

 protected:
  // Declared without a body here, so a part over a new Info also needs this function defined for
  // it, or linking fails.
  typename RichEditIndexBasedObject<Info>::Cache& GetCache() const override;
  void ApplyChangeActions(DocumentModelChangeActions actions) override {
    owner_.ApplyChanges(actions);
  }
  void RaiseObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override {
    owner_.RaiseObtainAffectedRange(args);
  }

  // The general settings' setter: the owner hears of the change even when the value stays.
  virtual void BeginPropertyChange(Properties property) { owner_.BeginChanging(property); }
  // Counterpart of BeginPropertyChange, run once for each begin in SetSetting. Overrides have to
  // come in matching pairs, otherwise a change stays open.
  virtual void EndPropertyChange() { owner_.EndChanging(); }
  // V is deduced from the member pointer and from the value, so both types must agree exactly: a
  // bool field given an int does not compile.
  template <typename V>
  void SetSetting(Properties property, V Info::*field, const V& value,
                  DocumentModelChangeActions actions) {
    // Must stay ahead of the comparison below: after it, an assignment of the current value would
    // return before the owner had heard of it. With cant_split false and a new value of false, the
    // owner gets BeginChanging and EndChanging while the record stays as it was.
    BeginPropertyChange(property);
    // Closes the change from a destructor, so the early return, the normal end and an exception
    // from SetPropertyValue all pass through EndPropertyChange. It is built after
    // BeginPropertyChange has returned, so a begin that throws is not followed by an end.
    struct End {
      TablePartSettings& settings;
      // A local struct has the access rights of the enclosing member function, which is why it may
      // call the protected method.
      ~End() { settings.EndPropertyChange(); }
    } end{*this};
    if (this->Info().*field == value) return;
    // The value is written into the record that SetPropertyValue hands over, because a cached
    // record is unique per document and may stand behind several objects with equal settings.
    this->SetPropertyValue([&](Info& record) {
      record.*field = value;
      return actions;
    });
  }

 private:
  IPropertiesContainer& owner_;
};

// These four lines keep files that include the header from instantiating the templates themselves.
// Each needs one matching explicit instantiation in a source file.
extern template class TablePartSettings<TableFloatingPositionInfo>;
extern template class TablePartSettings<TableGeneralSettingsInfo>;
extern template class TablePartSettings<TableRowGeneralSettingsInfo>;
extern template class TablePartSettings<TableCellGeneralSettingsInfo>;

// Redraw and reset of the primary, secondary and selection layouts and of the ruler.
DocumentModelChangeActions TableFloatingPositionChangeActions();

// Its setters go through Assign instead of SetSetting and name no Properties value: all eleven
// fields stand under one use flag, kMaskUseFloatingPosition in the merge code. Setting a single
// distance therefore marks the whole position.
class TableFloatingPosition : public TablePartSettings<TableFloatingPositionInfo> {
 public:
  using TablePartSettings::TablePartSettings;

  int32_t BottomFromText() const { return Info().bottom_from_text; }
  void SetBottomFromText(int32_t value) {
    Assign(&TableFloatingPositionInfo::bottom_from_text, value);
  }
  int32_t LeftFromText() const { return Info().left_from_text; }
  void SetLeftFromText(int32_t value) { Assign(&TableFloatingPositionInfo::left_from_text, value); }
  int32_t TopFromText() const { return Info().top_from_text; }
  void SetTopFromText(int32_t value) { Assign(&TableFloatingPositionInfo::top_from_text, value); }
  int32_t RightFromText() const { return Info().right_from_text; }
  void SetRightFromText(int32_t value) {
    Assign(&TableFloatingPositionInfo::right_from_text, value);
  }
  // Counts only while HorizontalAlign is None; under another alignment the number stays stored
  // without effect.
  int32_t TableHorizontalPosition() const { return Info().table_horizontal_position; }
  void SetTableHorizontalPosition(int32_t value) {
    Assign(&TableFloatingPositionInfo::table_horizontal_position, value);
  }
  int32_t TableVerticalPosition() const { return Info().table_vertical_position; }
  void SetTableVerticalPosition(int32_t value) {
    Assign(&TableFloatingPositionInfo::table_vertical_position, value);
  }
  HorizontalAlignMode HorizontalAlign() const { return Info().horizontal_align; }
  void SetHorizontalAlign(HorizontalAlignMode value) {
    Assign(&TableFloatingPositionInfo::horizontal_align, value);
  }
  VerticalAlignMode VerticalAlign() const { return Info().vertical_align; }
  void SetVerticalAlign(VerticalAlignMode value) {
    Assign(&TableFloatingPositionInfo::vertical_align, value);
  }
  HorizontalAnchorTypes HorizontalAnchor() const { return Info().horizontal_anchor; }
  void SetHorizontalAnchor(HorizontalAnchorTypes value) {
    Assign(&TableFloatingPositionInfo::horizontal_anchor, value);
  }
  VerticalAnchorTypes VerticalAnchor() const { return Info().vertical_anchor; }
  void SetVerticalAnchor(VerticalAnchorTypes value) {
    Assign(&TableFloatingPositionInfo::vertical_anchor, value);
  }
  qw::TextWrapping TextWrapping() const { return Info().text_wrapping; }
  void SetTextWrapping(qw::TextWrapping value) {
    Assign(&TableFloatingPositionInfo::text_wrapping, value);
  }

  // Center gives true; None gives false and leaves the numeric position in force. Each axis is
  // tested by itself, so a table can be aligned in one direction and placed by number in the
  // other.
  bool IsHorizontalRelativePositionUse() const { return !Info().IsHorizontalAbsolutePositionUse(); }
  bool IsVerticalRelativePositionUse() const { return !Info().IsVerticalAbsolutePositionUse(); }
  // Whether two rows still float the same way: the right distance and the wrapping are ignored.
  bool CompareTo(const TableFloatingPosition& other) const;

 protected:
  // The same actions that Assign returns for a single field, so a batch needs no account of which
  // fields have changed.
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return TableFloatingPositionChangeActions();
  }
  void OnBeginChangeIndex() override;
  void OnEndChangeIndex() override;

 private:
  // An unchanged value still marks the owner's flag.
  template <typename V>
  void Assign(V TableFloatingPositionInfo::*field, const V& value) {
    // An equal value never reaches SetPropertyValue, so the fake assignment is what tells the
    // owner. Setting left_from_text to 0 on a default position takes this path.
    if (Info().*field == value) {
      NotifyFakeAssign();
      return;
    }
    SetPropertyValue([&](TableFloatingPositionInfo& record) {
      record.*field = value;
      return TableFloatingPositionChangeActions();
    });
  }
};

class TableGeneralSettings : public TablePartSettings<TableGeneralSettingsInfo> {
 public:
  using TablePartSettings::TablePartSettings;

  RichEditTableLayoutType TableLayout() const { return Info().table_layout; }
  void SetTableLayout(RichEditTableLayoutType value);
  // The set comes back by value: changing the result leaves the record alone until it is passed to
  // SetTableLook.
  RichEditTableLookTypes TableLook() const { return Info().table_look; }
  void SetTableLook(RichEditTableLookTypes value);
  // The document default is 1, but 0 is allowed and is also what a plainly constructed record
  // holds, so code that divides by the band size has to handle it.
  int32_t TableStyleColumnBandSize() const { return Info().table_style_col_band_size; }
  void SetTableStyleColumnBandSize(int32_t value);  // >= 0
  int32_t TableStyleRowBandSize() const { return Info().table_style_row_band_size; }
  void SetTableStyleRowBandSize(int32_t value);  // >= 0
  bool IsTableOverlap() const { return Info().is_table_overlap; }
  void SetIsTableOverlap(bool value);
  bool AvoidDoubleBorders() const { return Info().avoid_double_borders; }
  void SetAvoidDoubleBorders(bool value);
  AlphaColor BackgroundColor() const { return Info().background_color; }
  void SetBackgroundColor(AlphaColor value);
  RichEditTableRowAlignment TableAlignment() const { return Info().table_alignment; }
  void SetTableAlignment(RichEditTableRowAlignment value);

  using TablePartSettings::CopyFrom;

 protected:
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  // A table's settings change inside one update of the whole document model.
  void BeginPropertyChange(Properties property) override;
  // Runs from the destructor in SetSetting, also when the value was unchanged, and has to close
  // whatever BeginPropertyChange opened, the document model's update included.
  void EndPropertyChange() override;
};

// The six fields share one record but are merged one by one, each under its own mask in
// MergedTableRowProperties::MergeCore. A new field also has to go into the record's Hash and, if
// it is to be merged, into that list.
class TableRowGeneralSettings : public TablePartSettings<TableRowGeneralSettingsInfo> {
 public:
  using TablePartSettings::TablePartSettings;

  bool CantSplit() const { return Info().cant_split; }
  // Inner…: the row settings' only setters, no public pair beside them.
  void InnerSetCantSplit(bool value);
  bool HideCellMark() const { return Info().hide_cell_mark; }
  void InnerSetHideCellMark(bool value);
  bool Header() const { return Info().header; }
  void InnerSetHeader(bool value);
  int32_t GridBefore() const { return Info().grid_before; }
  void InnerSetGridBefore(int32_t value);  // >= 0
  int32_t GridAfter() const { return Info().grid_after; }
  void InnerSetGridAfter(int32_t value);  // >= 0
  RichEditTableRowAlignment TableRowAlignment() const { return Info().table_row_alignment; }
  void InnerSetTableRowAlignment(RichEditTableRowAlignment value);

  using TablePartSettings::CopyFrom;

 protected:
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

class TableCellGeneralSettings : public TablePartSettings<TableCellGeneralSettingsInfo> {
 public:
  using TablePartSettings::TablePartSettings;

  bool HideCellMark() const { return Info().hide_cell_mark; }
  void SetHideCellMark(bool value);
  bool NoWrap() const { return Info().no_wrap; }
  void SetNoWrap(bool value);
  bool FitText() const { return Info().fit_text; }
  void SetFitText(bool value);
  qw::TextDirection TextDirection() const { return Info().text_direction; }
  void SetTextDirection(qw::TextDirection value);
  qw::VerticalAlignment VerticalAlignment() const { return Info().vertical_alignment; }
  void SetVerticalAlignment(qw::VerticalAlignment value);
  // Starts at 1 even in a plainly constructed record, unlike the other numbers in these records,
  // which start at 0.
  int32_t ColumnSpan() const { return Info().column_span; }
  void SetColumnSpan(int32_t value);  // >= 1
  MergingState VerticalMerging() const { return Info().vertical_merging; }
  void SetVerticalMerging(MergingState value);
  // The cache's default record holds the set {WholeTable}, a plainly constructed one the empty
  // set.
  RichEditConditionalTableStyleFormattingTypes CellConditionalFormatting() const {
    return Info().cell_conditional_formatting;
  }
  void SetCellConditionalFormatting(RichEditConditionalTableStyleFormattingTypes value);
  AlphaColor BackgroundColor() const { return Info().background_color; }
  void SetBackgroundColor(AlphaColor value);
  AlphaColor ForegroundColor() const { return Info().foreground_color; }
  void SetForegroundColor(AlphaColor value);
  qw::ShadingPattern Shading() const { return Info().shading; }
  void SetShading(qw::ShadingPattern value);

  using TablePartSettings::CopyFrom;

 protected:
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

}  // namespace qw
