/*
 * Stores changes to the mail-merge settings, tells subscribers about them, and orders merge-field
 * names for display. The setters of a column mapping and of the merge properties share one
 * sequence of compare, store and notify, so handlers run inside the setter and already read the
 * new value. The list of mappings notifies by itself, while the data source object leaves the
 * Raise calls to its caller. Its name lookups are separate from that list: an entry gets into them
 * through RegisterMapData, not through Add.
 */
#include "model/core/mail_merge.h"

#include <algorithm>
#include <utility>

namespace qw {
namespace {

// Changes A to Z alone, so the result depends on no locale: u'Q' becomes u'q', while an accented
// capital keeps its own value.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Sets `field` to `value` and tells `raise` when they differed.
template <typename T, typename Raise>
void AssignAndRaise(T& field, const T& value, Raise raise) {
  // Leaving on an equal value also ends the recursion when a handler writes the same value back.
  if (field == value) return;
  field = value;
  raise();
}

}  // namespace

// One event serves all six properties and carries empty arguments, so a handler learns which
// mapping changed but not which property.
template <typename T>
void FieldMapData::Assign(T& field, const T& value) {
  AssignAndRaise(field, value, [this] { changed_.Invoke(this, EventArgs::Empty()); });
}

void FieldMapData::SetColumnIndex(int32_t value) { Assign(column_index_, value); }
void FieldMapData::SetDynamicAddress(bool value) { Assign(dynamic_address_, value); }
void FieldMapData::SetMappedName(const std::u16string& value) { Assign(mapped_name_, value); }
void FieldMapData::SetColumnName(const std::u16string& value) { Assign(column_name_, value); }
void FieldMapData::SetFieldType(MailMergeFieldType value) { Assign(field_type_, value); }
void FieldMapData::SetMergeFieldNameLanguageId(int32_t value) {
  Assign(merge_field_name_language_id_, value);
}

// `data` must not be null, as it is dereferenced at once. The returned reference is to the entry
// itself, not to a slot of the vector, so later growth of the list leaves it valid.
FieldMapData& FieldMapDataCollection::Add(std::shared_ptr<FieldMapData> data) {
  items_.push_back(std::move(data));
  // Taken before the event, because a handler that adds another entry would change what back()
  // returns.
  FieldMapData& added = *items_.back();
  changed_.Invoke(this, EventArgs::Empty());
  return added;
}

// Drops the list's shares of the entries. Those also registered by name stay alive in the
// dictionaries of DataSourceObjectProperties and can still be found there.
void FieldMapDataCollection::Clear() {
  if (items_.empty()) return;
  items_.clear();
  changed_.Invoke(this, EventArgs::Empty());
}

// This and the five methods below notify without comparing anything, so each call reaches the
// subscribers even if no value changed.
void DataSourceObjectProperties::RaiseColumnDelimiterChanged() {
  column_delimiter_changed_.Invoke(this, EventArgs::Empty());
}
void DataSourceObjectProperties::RaiseFirstRowHeaderChanged() {
  first_row_header_changed_.Invoke(this, EventArgs::Empty());
}
void DataSourceObjectProperties::RaiseTableNameChanged() {
  table_name_changed_.Invoke(this, EventArgs::Empty());
}
void DataSourceObjectProperties::RaiseDataSourceTypeChanged() {
  data_source_type_changed_.Invoke(this, EventArgs::Empty());
}
void DataSourceObjectProperties::RaiseUdlConnectionStringChanged() {
  udl_connection_string_changed_.Invoke(this, EventArgs::Empty());
}
void DataSourceObjectProperties::RaiseFieldsMapDataChanged() {
  fields_map_data_changed_.Invoke(this, EventArgs::Empty());
}

// The keys are the names at the time of the call: renaming the entry later does not move it. A
// second entry with the same name replaces the first in that dictionary, so of two columns mapped
// to "City" the map-name lookup returns the one registered last.
void DataSourceObjectProperties::RegisterMapData(const std::shared_ptr<FieldMapData>& data) {
  by_column_name_[data->ColumnName()] = data;
  by_mapped_name_[data->MappedName()] = data;
}

// Uses find rather than operator[], which would insert an empty entry for an unknown name. The
// pointer is borrowed; the dictionary keeps its share of the entry.
FieldMapData* DataSourceObjectProperties::Find(const NameDictionary& dictionary,
                                               const std::u16string& name) {
  auto it = dictionary.find(name);
  return it == dictionary.end() ? nullptr : it->second.get();
}

FieldMapData* DataSourceObjectProperties::FindMapDataByColumnName(
    const std::u16string& column_name) const {
  return Find(by_column_name_, column_name);
}

FieldMapData* DataSourceObjectProperties::FindMapDataByMapName(
    const std::u16string& mapped_field_name) const {
  return Find(by_mapped_name_, mapped_field_name);
}

// The setters of this class notify through a virtual Raise method, so a subclass can react to a
// change by overriding it.
void MailMergeProperties::SetDestination(MailMergeDestination value) {
  AssignAndRaise(destination_, value, [this] { RaiseDestinationChanged(); });
}
void MailMergeProperties::SetDataSource(const std::u16string& value) {
  AssignAndRaise(data_source_, value, [this] { RaiseDataSourceChanged(); });
}
void MailMergeProperties::SetConnectionString(const std::u16string& value) {
  AssignAndRaise(connection_string_, value, [this] { RaiseConnectionStringChanged(); });
}
void MailMergeProperties::SetQuery(const std::u16string& value) {
  AssignAndRaise(query_, value, [this] { RaiseQueryChanged(); });
}
void MailMergeProperties::SetLeaveBlankLines(bool value) {
  AssignAndRaise(leave_blank_lines_, value, [this] { RaiseLeaveBlankLinesChanged(); });
}
void MailMergeProperties::SetDataType(MailMergeDataType value) {
  AssignAndRaise(data_type_, value, [this] { RaiseDataTypeChanged(); });
}
void MailMergeProperties::SetViewMergedData(bool value) {
  AssignAndRaise(view_merged_data_, value, [this] { RaiseViewMergedDataChanged(); });
}
void MailMergeProperties::SetEMailAddressColumnName(const std::u16string& value) {
  AssignAndRaise(email_address_column_name_, value,
                 [this] { RaiseEMailAddressColumnNameChanged(); });
}

// The base bodies from here on are what fires the events; an override calls its base version to
// keep subscribers informed.
void MailMergeProperties::RaiseEMailAddressColumnNameChanged() {
  email_address_column_name_changed_.Invoke(this, EventArgs::Empty());
}
void MailMergeProperties::RaiseConnectionStringChanged() {
  connection_string_changed_.Invoke(this, EventArgs::Empty());
}
void MailMergeProperties::RaiseDataSourceChanged() {
  data_source_changed_.Invoke(this, EventArgs::Empty());
}
void MailMergeProperties::RaiseDataTypeChanged() {
  data_type_changed_.Invoke(this, EventArgs::Empty());
}
void MailMergeProperties::RaiseDestinationChanged() {
  destination_changed_.Invoke(this, EventArgs::Empty());
}
void MailMergeProperties::RaiseLeaveBlankLinesChanged() {
  leave_blank_lines_changed_.Invoke(this, EventArgs::Empty());
}
void MailMergeProperties::RaiseQueryChanged() { query_changed_.Invoke(this, EventArgs::Empty()); }
void MailMergeProperties::RaiseViewMergedDataChanged() {
  view_merged_data_changed_.Invoke(this, EventArgs::Empty());
}

int32_t MergeFieldName::CompareTo(const IRichEditMergeFieldName& other) const {
  // Kept in a local because DisplayName returns by value and the iterators below need a string
  // that outlives the call.
  const std::u16string theirs = other.DisplayName();
  const auto [mine_end, theirs_end] =
      std::mismatch(display_name_.begin(), display_name_.end(), theirs.begin(), theirs.end(),
                    [](char16_t a, char16_t b) { return FoldAscii(a) == FoldAscii(b); });
  // A name that is a prefix of the other sorts first: "Name" against "NAME_2" gives -1. Zero means
  // equal after folding, so "City" and "CITY" compare equal though their text differs.
  if (mine_end == display_name_.end()) return theirs_end == theirs.end() ? 0 : -1;
  if (theirs_end == theirs.end()) return 1;
  // Neither iterator is at its end here, so both can be read. Folding to lower case puts '_'
  // before the letters: "a_" sorts before "aB".
  return FoldAscii(*mine_end) < FoldAscii(*theirs_end) ? -1 : 1;
}

}  // namespace qw
