// A document's mail-merge settings (where merged output goes, which data source feeds the merge
// fields, how the source's columns map to field names), the options of one merge run, and the
// merge-field names offered to the user.
//
// MailMergeProperties raises a property's change event only when the value really changes; strings
// compare exactly, letter case included, since a connection string or query may be case-sensitive
// for its data source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/events.h"
#include "platform/data/tabular_data_source.h"

namespace qw {

enum class MailMergeDestination : uint8_t { EMail, Fax, NewDocument, Printer };
enum class MailMergeDataType : uint8_t { Native, Odbc, Query, Spreadsheet, TextFile };
enum class MailMergeSourceType : uint8_t {
  AddressBook,
  Database,
  Document1,
  Document2,
  EMailProgram,
  Legacy,
  Master,
  Native,
  Text
};
enum class MailMergeFieldType : uint8_t { Null, DbColumn };
enum class RichEditMergeMode : uint8_t { NewParagraph, NewSection, JoinTables };
enum class RichEditMergeRecords : uint8_t { All, Selected };

// How one column of the data source maps to a merge field name. Every setter that changes a value
// raises Changed.
class FieldMapData {
 public:
  int32_t ColumnIndex() const { return column_index_; }
  void SetColumnIndex(int32_t value);
  bool DynamicAddress() const { return dynamic_address_; }
  void SetDynamicAddress(bool value);
  const std::u16string& MappedName() const { return mapped_name_; }
  void SetMappedName(const std::u16string& value);
  const std::u16string& ColumnName() const { return column_name_; }
  void SetColumnName(const std::u16string& value);
  MailMergeFieldType FieldType() const { return field_type_; }
  void SetFieldType(MailMergeFieldType value);
  int32_t MergeFieldNameLanguageId() const { return merge_field_name_language_id_; }
  void SetMergeFieldNameLanguageId(int32_t value);

  Event<FieldMapData>& Changed() { return changed_; }

 private:
  template <typename T>
  void Assign(T& field, const T& value);

  int32_t column_index_ = 0;
  bool dynamic_address_ = false;
  std::u16string mapped_name_;
  std::u16string column_name_;
  MailMergeFieldType field_type_ = MailMergeFieldType::Null;
  int32_t merge_field_name_language_id_ = 0;
  Event<FieldMapData> changed_;
};

// The column mappings in order; Changed is raised after every change of the list.
class FieldMapDataCollection {
 public:
  // Returns the added entry, owned by the collection (shared with the name lookups).
  FieldMapData& Add(std::shared_ptr<FieldMapData> data);
  void Clear();
  size_t Count() const { return items_.size(); }
  FieldMapData& operator[](size_t index) const { return *items_.at(index); }
  const std::shared_ptr<FieldMapData>& Item(size_t index) const { return items_.at(index); }

  Event<FieldMapDataCollection>& Changed() { return changed_; }

 private:
  std::vector<std::shared_ptr<FieldMapData>> items_;
  Event<FieldMapDataCollection> changed_;
};

// Properties of the data source object. The setters only store; callers that want listeners to
// know raise the matching event themselves (a reader sets many values and raises once).
class DataSourceObjectProperties {
 public:
  DataSourceObjectProperties() { SubscribeFieldsMapDataEvents(); }
  virtual ~DataSourceObjectProperties() = default;

  char16_t ColumnDelimiter() const { return column_delimiter_; }
  void SetColumnDelimiter(char16_t value) { column_delimiter_ = value; }
  bool FirstRowHeader() const { return first_row_header_; }
  void SetFirstRowHeader(bool value) { first_row_header_ = value; }
  FieldMapDataCollection& FieldsMapData() { return fields_map_data_; }
  const std::u16string& TableName() const { return table_name_; }
  void SetTableName(const std::u16string& value) { table_name_ = value; }
  MailMergeSourceType DataSourceType() const { return data_source_type_; }
  void SetDataSourceType(MailMergeSourceType value) { data_source_type_ = value; }
  const std::u16string& UdlConnectionString() const { return udl_connection_string_; }
  void SetUdlConnectionString(const std::u16string& value) { udl_connection_string_ = value; }

  Event<DataSourceObjectProperties>& ColumnDelimiterChanged() { return column_delimiter_changed_; }
  Event<DataSourceObjectProperties>& FieldsMapDataChanged() { return fields_map_data_changed_; }
  Event<DataSourceObjectProperties>& UdlConnectionStringChanged() {
    return udl_connection_string_changed_;
  }
  Event<DataSourceObjectProperties>& DataSourceTypeChanged() { return data_source_type_changed_; }
  Event<DataSourceObjectProperties>& FirstRowHeaderChanged() { return first_row_header_changed_; }
  Event<DataSourceObjectProperties>& TableNameChanged() { return table_name_changed_; }

  virtual void RaiseColumnDelimiterChanged();
  virtual void RaiseFirstRowHeaderChanged();
  virtual void RaiseTableNameChanged();
  virtual void RaiseDataSourceTypeChanged();
  virtual void RaiseUdlConnectionStringChanged();
  virtual void RaiseFieldsMapDataChanged();
  // Hooks for a kind of properties that listens to its field map data; nothing here. The
  // constructor runs this class's own (a subclass subscribes in its constructor, as a call from
  // here cannot reach it) and whoever subscribed unsubscribes.
  virtual void SubscribeFieldsMapDataEvents() {}
  virtual void UnsubscribeFieldsMapDataEvents() {}

  // Whoever adds map data registers it here under its column and mapped names; the lookups
  // compare names exactly.
  void RegisterMapData(const std::shared_ptr<FieldMapData>& data);
  // nullptr when no map data is registered under the name.
  FieldMapData* FindMapDataByColumnName(const std::u16string& column_name) const;
  FieldMapData* FindMapDataByMapName(const std::u16string& mapped_field_name) const;

 private:
  using NameDictionary = std::unordered_map<std::u16string, std::shared_ptr<FieldMapData>>;
  static FieldMapData* Find(const NameDictionary& dictionary, const std::u16string& name);

  NameDictionary by_column_name_;
  NameDictionary by_mapped_name_;
  char16_t column_delimiter_ = 0;
  bool first_row_header_ = false;
  FieldMapDataCollection fields_map_data_;
  std::u16string table_name_;
  MailMergeSourceType data_source_type_ = MailMergeSourceType::AddressBook;
  std::u16string udl_connection_string_;
  Event<DataSourceObjectProperties> column_delimiter_changed_;
  Event<DataSourceObjectProperties> fields_map_data_changed_;
  Event<DataSourceObjectProperties> udl_connection_string_changed_;
  Event<DataSourceObjectProperties> data_source_type_changed_;
  Event<DataSourceObjectProperties> first_row_header_changed_;
  Event<DataSourceObjectProperties> table_name_changed_;
};

class MailMergeProperties {
 public:
  virtual ~MailMergeProperties() = default;

  MailMergeDestination Destination() const { return destination_; }
  void SetDestination(MailMergeDestination value);
  const std::u16string& DataSource() const { return data_source_; }
  void SetDataSource(const std::u16string& value);
  const std::u16string& ConnectionString() const { return connection_string_; }
  void SetConnectionString(const std::u16string& value);
  const std::u16string& Query() const { return query_; }
  void SetQuery(const std::u16string& value);
  bool LeaveBlankLines() const { return leave_blank_lines_; }
  void SetLeaveBlankLines(bool value);
  MailMergeDataType DataType() const { return data_type_; }
  void SetDataType(MailMergeDataType value);
  bool ViewMergedData() const { return view_merged_data_; }
  void SetViewMergedData(bool value);
  const std::u16string& EMailAddressColumnName() const { return email_address_column_name_; }
  void SetEMailAddressColumnName(const std::u16string& value);
  qw::DataSourceObjectProperties& DataSourceObjectProperties() {
    return data_source_object_properties_;
  }

  Event<MailMergeProperties>& DestinationChanged() { return destination_changed_; }
  Event<MailMergeProperties>& DataSourceChanged() { return data_source_changed_; }
  Event<MailMergeProperties>& ConnectionStringChanged() { return connection_string_changed_; }
  Event<MailMergeProperties>& QueryChanged() { return query_changed_; }
  Event<MailMergeProperties>& LeaveBlankLinesChanged() { return leave_blank_lines_changed_; }
  Event<MailMergeProperties>& DataTypeChanged() { return data_type_changed_; }
  Event<MailMergeProperties>& ViewMergedDataChanged() { return view_merged_data_changed_; }
  Event<MailMergeProperties>& EMailAddressColumnNameChanged() {
    return email_address_column_name_changed_;
  }

 protected:
  virtual void RaiseEMailAddressColumnNameChanged();
  virtual void RaiseConnectionStringChanged();
  virtual void RaiseDataSourceChanged();
  virtual void RaiseDataTypeChanged();
  virtual void RaiseDestinationChanged();
  virtual void RaiseLeaveBlankLinesChanged();
  virtual void RaiseQueryChanged();
  virtual void RaiseViewMergedDataChanged();

 private:
  MailMergeDestination destination_ = MailMergeDestination::EMail;
  std::u16string data_source_;
  std::u16string connection_string_;
  std::u16string query_;
  bool leave_blank_lines_ = false;
  MailMergeDataType data_type_ = MailMergeDataType::Native;
  bool view_merged_data_ = false;
  std::u16string email_address_column_name_;
  qw::DataSourceObjectProperties data_source_object_properties_;
  Event<MailMergeProperties> destination_changed_;
  Event<MailMergeProperties> data_source_changed_;
  Event<MailMergeProperties> connection_string_changed_;
  Event<MailMergeProperties> query_changed_;
  Event<MailMergeProperties> leave_blank_lines_changed_;
  Event<MailMergeProperties> data_type_changed_;
  Event<MailMergeProperties> view_merged_data_changed_;
  Event<MailMergeProperties> email_address_column_name_changed_;
};

// One entry of the merge-field list that the user chooses from.
class IRichEditMergeFieldName {
 public:
  virtual ~IRichEditMergeFieldName() = default;
  virtual std::u16string DisplayName() const = 0;
  virtual std::u16string Name() const = 0;
  virtual void SetDisplayName(const std::u16string& value) = 0;
  virtual void SetName(const std::u16string& value) = 0;
  // Orders by display name, ASCII letters folded: negative, 0 or positive.
  virtual int32_t CompareTo(const IRichEditMergeFieldName& other) const = 0;
};

class MergeFieldName final : public IRichEditMergeFieldName {
 public:
  // The name is shown as it is.
  explicit MergeFieldName(std::u16string name) : name_(name), display_name_(std::move(name)) {}
  MergeFieldName(std::u16string name, std::u16string display_name)
      : name_(std::move(name)), display_name_(std::move(display_name)) {}

  std::u16string DisplayName() const override { return display_name_; }
  std::u16string Name() const override { return name_; }
  void SetDisplayName(const std::u16string& value) override { display_name_ = value; }
  void SetName(const std::u16string& value) override { name_ = value; }
  int32_t CompareTo(const IRichEditMergeFieldName& other) const override;
  std::u16string ToString() const { return display_name_; }

 private:
  std::u16string name_;
  std::u16string display_name_;
};

// The separators numeric field results are written and their masks read with, in place of the
// culture's; an empty string leaves the culture's in force. No change notification.
class MailMergeCustomSeparators {
 public:
  MailMergeCustomSeparators() = default;
  MailMergeCustomSeparators(std::u16string mask_group_separator,
                            std::u16string mask_decimal_separator,
                            std::u16string field_result_group_separator,
                            std::u16string field_result_decimal_separator)
      : field_result_decimal_separator_(std::move(field_result_decimal_separator)),
        field_result_group_separator_(std::move(field_result_group_separator)),
        mask_decimal_separator_(std::move(mask_decimal_separator)),
        mask_group_separator_(std::move(mask_group_separator)) {}
  virtual ~MailMergeCustomSeparators() = default;

  const std::u16string& FieldResultDecimalSeparator() const {
    return field_result_decimal_separator_;
  }
  void SetFieldResultDecimalSeparator(std::u16string value) {
    field_result_decimal_separator_ = std::move(value);
  }
  const std::u16string& FieldResultGroupSeparator() const { return field_result_group_separator_; }
  void SetFieldResultGroupSeparator(std::u16string value) {
    field_result_group_separator_ = std::move(value);
  }
  const std::u16string& MaskDecimalSeparator() const { return mask_decimal_separator_; }
  void SetMaskDecimalSeparator(std::u16string value) { mask_decimal_separator_ = std::move(value); }
  const std::u16string& MaskGroupSeparator() const { return mask_group_separator_; }
  void SetMaskGroupSeparator(std::u16string value) { mask_group_separator_ = std::move(value); }

  void ResetFieldResultDecimalSeparator() { field_result_decimal_separator_.clear(); }
  void ResetFieldResultGroupSeparator() { field_result_group_separator_.clear(); }
  void ResetMaskDecimalSeparator() { mask_decimal_separator_.clear(); }
  void ResetMaskGroupSeparator() { mask_group_separator_.clear(); }
  // Whether a value would be stored with the settings: only a set one is.
  bool ShouldSerializeFieldResultDecimalSeparator() const {
    return !field_result_decimal_separator_.empty();
  }
  bool ShouldSerializeFieldResultGroupSeparator() const {
    return !field_result_group_separator_.empty();
  }
  bool ShouldSerializeMaskDecimalSeparator() const { return !mask_decimal_separator_.empty(); }
  bool ShouldSerializeMaskGroupSeparator() const { return !mask_group_separator_.empty(); }

  void Clear() { *this = MailMergeCustomSeparators(); }
  bool IsEmpty() const {
    return field_result_decimal_separator_.empty() && field_result_group_separator_.empty() &&
           mask_decimal_separator_.empty() && mask_group_separator_.empty();
  }
  // Copies the four strings of another separators object; from anything else, or none, nothing.
  void Assign(const MailMergeCustomSeparators* source) {
    if (source != nullptr) *this = *source;
  }

 private:
  std::u16string field_result_decimal_separator_;
  std::u16string field_result_group_separator_;
  std::u16string mask_decimal_separator_;
  std::u16string mask_group_separator_;
};

// The data source of a merge run: a tabular source of the platform.
using IMailMergeDataSource = ITabularDataSource;

class IMailMergeOptions {
 public:
  virtual ~IMailMergeOptions() = default;
  virtual bool CopyTemplateStyles() const = 0;
  virtual bool HeaderFooterLinkToPrevious() const = 0;
  virtual RichEditMergeMode MergeMode() const = 0;
  virtual RichEditMergeRecords MergeRecords() const = 0;
  virtual void SetCopyTemplateStyles(bool value) = 0;
  virtual void SetHeaderFooterLinkToPrevious(bool value) = 0;
  virtual void SetMergeMode(RichEditMergeMode value) = 0;
  virtual void SetMergeRecords(RichEditMergeRecords value) = 0;
  virtual IMailMergeDataSource* DataSource() const = 0;
  virtual void SetDataSource(IMailMergeDataSource* value) = 0;
};

// The options of one merge run. The data source is not owned: it outlives the run.
class MailMergeOptions final : public IMailMergeOptions {
 public:
  bool CopyTemplateStyles() const override { return copy_template_styles_; }
  bool HeaderFooterLinkToPrevious() const override { return header_footer_link_to_previous_; }
  RichEditMergeMode MergeMode() const override { return merge_mode_; }
  RichEditMergeRecords MergeRecords() const override { return merge_records_; }
  void SetCopyTemplateStyles(bool value) override { copy_template_styles_ = value; }
  void SetHeaderFooterLinkToPrevious(bool value) override {
    header_footer_link_to_previous_ = value;
  }
  void SetMergeMode(RichEditMergeMode value) override { merge_mode_ = value; }
  void SetMergeRecords(RichEditMergeRecords value) override { merge_records_ = value; }
  IMailMergeDataSource* DataSource() const override { return data_source_; }
  void SetDataSource(IMailMergeDataSource* value) override { data_source_ = value; }

 private:
  IMailMergeDataSource* data_source_ = nullptr;
  bool copy_template_styles_ = false;
  bool header_footer_link_to_previous_ = false;
  RichEditMergeMode merge_mode_ = RichEditMergeMode::NewParagraph;
  RichEditMergeRecords merge_records_ = RichEditMergeRecords::All;
};

}  // namespace qw
