/*
 * Passes a tabular source's records and change notices on to merge code. A change in the source
 * reaches the link, which has the controller raise ListSourceChanged, and the adapter repeats that
 * as DataSourceChanged. Reads go the other way, from adapter through controller to the source the
 * link currently holds, so a null source has to be handled at each step.
 */
#include "model/document/mail_merge_data_controller.h"

namespace qw {

void OfficeDataControllerDataLink::SetDataSource(ITabularDataSource* value) {
  // Setting the same source again neither subscribes twice nor raises a change.
  if (value == data_source_) return;
  // Must run before the pointer is replaced, since both tokens belong to the old source's events.
  Detach();
  data_source_ = value;
  if (data_source_ != nullptr) {
    changed_token_ = data_source_->Changed().Add([this] { controller_->RaiseListSourceChanged(); });
    // The source goes first: the link forgets it without touching it again.
    destroying_token_ = data_source_->Destroying().Add([this] {
      // Cleared before the raise, so listeners already find no source.
      data_source_ = nullptr;
      changed_token_ = destroying_token_ = kNoEventToken;
      controller_->RaiseListSourceChanged();
    });
  }
  // Raised for null too, once the new state is in place.
  controller_->RaiseListSourceChanged();
}

void OfficeDataControllerDataLink::Detach() {
  if (data_source_ == nullptr) return;
  data_source_->Changed().Remove(changed_token_);
  data_source_->Destroying().Remove(destroying_token_);
  changed_token_ = destroying_token_ = kNoEventToken;
  data_source_ = nullptr;
}

int32_t OfficeDataController::ActiveRecord() const {
  return data_link_->Active() ? DataSource()->CurrentRecord() : -1;
}

int32_t OfficeDataController::RecordCount() const {
  return data_link_->Active() ? DataSource()->RecordCount() : 0;
}

bool OfficeDataController::IsReady() const {
  return data_link_->Active() && !DataSource()->Fields().empty();
}

bool OfficeDataController::First() {
  // Tested before the source, so a First/Next loop runs exactly once here, even with no source.
  if (merge_records_ == RichEditMergeRecords::Selected) return true;
  if (!data_link_->Active()) return false;
  DataSource()->First();
  // False for an open source without records, which ends a walk before its first pass.
  return !DataSource()->Eof();
}

bool OfficeDataController::Next() {
  if (merge_records_ == RichEditMergeRecords::Selected) return false;
  if (!data_link_->Active()) return false;
  DataSource()->Next();
  return !DataSource()->Eof();
}

int32_t OfficeDataController::GetFieldIndex(std::u16string_view name) const {
  // Needs only a source, not an active one, unlike the record numbers above.
  return DataSource() != nullptr ? DataSource()->FieldIndex(name) : -1;
}

std::optional<std::u16string> OfficeDataController::GetCurrentRowValue(int32_t field_index) const {
  if (DataSource() == nullptr) return std::nullopt;
  return DataSource()->Value(field_index);
}

RichEditDataControllerAdapter::RichEditDataControllerAdapter()
    : data_controller_(std::make_unique<OfficeDataController>()) {
  list_source_changed_token_ =
      data_controller_->ListSourceChanged().Add([this] { RaiseDataSourceChanged(); });
}

RichEditDataControllerAdapter::~RichEditDataControllerAdapter() {
  data_controller_->ListSourceChanged().Remove(list_source_changed_token_);
}

void RichEditDataControllerAdapter::SetDataSource(ITabularDataSource* value) {
  data_controller_->SetDataSource(value);
}

int32_t RichEditDataControllerAdapter::GetColumnIndex(std::u16string_view name) {
  const int32_t index = data_controller_->GetFieldIndex(name);
  if (index >= 0) return index;
  std::u16string key(name);
  // An unknown name costs two lookups the first time and one on each later call; a field that
  // appears later is still found by the lookup at the top.
  if (complex_column_names_.contains(key)) return -1;
  complex_column_names_.insert(std::move(key));
  return data_controller_->GetFieldIndex(name);
}

std::vector<MergeFieldName> RichEditDataControllerAdapter::GetColumnNames() const {
  std::vector<MergeFieldName> names;
  const ITabularDataSource* source = DataSource();
  if (source == nullptr || !source->Active()) return names;
  for (const DataField& field : source->Fields())
    names.emplace_back(field.name, field.display_label);
  for (const DataField& field : source->AggregateFields())
    names.emplace_back(field.name, field.display_label);
  return names;
}

std::optional<bool> RichEditDataControllerAdapter::IsRowFit(int32_t, bool) const {
  return std::nullopt;
}

// Both row notifications end in the same event; the record numbers are dropped.
void RichEditDataControllerAdapter::CurrentControllerRowChanged(const CurrentRowEventArgs&) {
  RaiseCurrentRowChanged();
}

void RichEditDataControllerAdapter::CurrentControllerRowObjectChanged(
    const CurrentRowChangedEventArgs&) {
  RaiseCurrentRowChanged();
}

}  // namespace qw
