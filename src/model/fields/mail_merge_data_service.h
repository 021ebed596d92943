// Merge data for the fields: a data source of named columns and rows, the controller that walks
// its records, and the document's data service that answers MERGEFIELD values for the current
// record and starts the walk of a merge run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/mail_merge.h"
#include "model/document/mail_merge_data_controller.h"
#include "model/fields/calculated_field_base.h"

namespace qw {

class DocumentMailMerge;

class InMemoryMailMergeDataSource final : public MemoryTabularDataSource {
 public:
  InMemoryMailMergeDataSource(std::vector<std::u16string> columns,
                              std::vector<std::vector<std::u16string>> rows)
      : MemoryTabularDataSource(columns, std::move(rows)), columns_(std::move(columns)) {}

  // Delimited text whose first line names the columns. A quoted cell may hold the delimiter,
  // line breaks and doubled quotes; a quote left open raises the argument error.
  static std::shared_ptr<InMemoryMailMergeDataSource> FromCsv(std::u16string_view text,
                                                              char16_t delimiter = u',');

  const std::vector<std::u16string>& ColumnNames() const { return columns_; }
  // Empty text for a cell the row lacks.
  std::u16string GetValue(int32_t record, int32_t column) const { return ValueAt(record, column); }

 private:
  std::vector<std::u16string> columns_;
};

class IMailMergeDataService : public IFieldDataService {
 public:
  virtual int32_t GetActiveRecord() const = 0;
  virtual int32_t GetRecordCount() const = 0;
  virtual bool MoveFirstRecord() = 0;
  virtual bool MoveNextRecord() = 0;
  // A service of its own for one merge run, on its first record; null when the run has no
  // usable data source or no record.
  virtual std::shared_ptr<IMailMergeDataService> StartMailMerge(
      const IMailMergeOptions& options) = 0;
  virtual void EndMailMerge(IMailMergeDataService& field_data_service) = 0;
};

// Reads a named property of an object that a data source hands out as a cell value.
class IDynamicObjectPropertyValueProvider {
 public:
  virtual ~IDynamicObjectPropertyValueProvider() = default;
  virtual Value GetPropertyValue(const Value& object, std::u16string_view property_name) = 0;
};

class MailMergeDataService final : public IMailMergeDataService {
 public:
  // The controller is shared with the document that reads through it.
  explicit MailMergeDataService(std::shared_ptr<RichEditDataControllerAdapterBase> data_controller)
      : data_controller_(std::move(data_controller)) {}

  RichEditDataControllerAdapterBase& GetDataController() const { return *data_controller_; }
  // Where MERGEFIELD "\m" names are mapped to columns; may be absent.
  void SetMailMergeProperties(qw::MailMergeProperties* value) { mail_merge_properties_ = value; }

  bool BoundMode() const override { return data_controller_->IsReady(); }
  // Unbound: the internal error. Without merge data shown: "<<name>>". Otherwise the current
  // record's text of the mapped column, else of the column of that name, else blank.
  Value GetFieldValue(const std::u16string& data_field_name, bool mapped_field,
                      MailMergeDataMode mail_merge_data_mode) override;
  int32_t GetActiveRecord() const override { return data_controller_->ActiveRecord(); }
  int32_t GetRecordCount() const override { return data_controller_->RecordCount(); }
  bool MoveFirstRecord() override { return data_controller_->First(); }
  bool MoveNextRecord() override { return data_controller_->Next(); }
  std::shared_ptr<IMailMergeDataService> StartMailMerge(const IMailMergeOptions& options) override;
  void EndMailMerge(IMailMergeDataService& field_data_service) override;
  // The controller of a merge run lets go of its data source.
  void DestroyDataController() { data_controller_->SetDataSource(nullptr); }
  // Held for whoever reads object values; the service itself does not ask it.
  const std::shared_ptr<IDynamicObjectPropertyValueProvider>& DynamicObjectPropertyValueProvider()
      const {
    return dynamic_object_property_value_provider_;
  }
  void SetDynamicObjectPropertyValueProvider(
      std::shared_ptr<IDynamicObjectPropertyValueProvider> value) {
    dynamic_object_property_value_provider_ = std::move(value);
  }

  // The column a field map entry gives the name, or -1.
  int32_t GetMappedColumnIndex(std::u16string_view field_name, bool mapped_field) const;
  static std::shared_ptr<RichEditDataControllerAdapterBase> CreateDataController() {
    return std::make_shared<RichEditDataControllerAdapter>();
  }

 private:
  std::shared_ptr<RichEditDataControllerAdapterBase> data_controller_;
  qw::MailMergeProperties* mail_merge_properties_ = nullptr;
  std::shared_ptr<IDynamicObjectPropertyValueProvider> dynamic_object_property_value_provider_;
};

// The column names of the document's data source for the user to choose from; none without one.
std::vector<MergeFieldName> GetDatabaseFieldNames(const DocumentMailMerge& mail_merge);

}  // namespace qw
