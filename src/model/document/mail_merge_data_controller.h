// The document's merge data: the controller that walks the records of a tabular source for the
// document's fields, and the adapter the merge code and the fields ask for column names, indexes
// and values. The document owns one adapter; a merge run walks with an adapter of its own. The
// source itself is not owned: whoever opened it keeps it, and the controller lets it go when it
// is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/multicast_event.h"
#include "model/core/events.h"
#include "model/core/mail_merge.h"
#include "platform/data/tabular_data_source.h"

namespace qw {

class CurrentRowEventArgs : public EventArgs {};

// Rows are opaque to the controller's listeners: the record numbers before and after a move.
class CurrentRowChangedEventArgs : public EventArgs {
 public:
  CurrentRowChangedEventArgs(int32_t previous_row, int32_t current_row)
      : previous_row_(previous_row), current_row_(current_row) {}
  int32_t PreviousRow() const { return previous_row_; }
  int32_t CurrentRow() const { return current_row_; }

 private:
  int32_t previous_row_;
  int32_t current_row_;
};

class IDataControllerCurrentSupport {
 public:
  virtual ~IDataControllerCurrentSupport() = default;
  virtual void CurrentControllerRowChanged(const CurrentRowEventArgs& e) = 0;
  virtual void CurrentControllerRowObjectChanged(const CurrentRowChangedEventArgs& e) = 0;
};

class OfficeDataController;

// Watches the source for the controller: its changes, and its end.
class OfficeDataControllerDataLink {
 public:
  explicit OfficeDataControllerDataLink(OfficeDataController& controller)
      : controller_(&controller) {}
  ~OfficeDataControllerDataLink() { Detach(); }
  OfficeDataControllerDataLink(const OfficeDataControllerDataLink&) = delete;
  OfficeDataControllerDataLink& operator=(const OfficeDataControllerDataLink&) = delete;

  ITabularDataSource* DataSource() const { return data_source_; }
  void SetDataSource(ITabularDataSource* value);
  bool Active() const { return data_source_ != nullptr && data_source_->Active(); }

 private:
  void Detach();

  OfficeDataController* controller_;  // not owned: it owns this link
  ITabularDataSource* data_source_ = nullptr;
  EventToken changed_token_ = kNoEventToken;
  EventToken destroying_token_ = kNoEventToken;
};

class OfficeDataController {
 public:
  OfficeDataController() : data_link_(std::make_unique<OfficeDataControllerDataLink>(*this)) {}
  virtual ~OfficeDataController() = default;

  ITabularDataSource* DataSource() const { return data_link_->DataSource(); }
  void SetDataSource(ITabularDataSource* value) { data_link_->SetDataSource(value); }
  RichEditMergeRecords MergeRecords() const { return merge_records_; }
  void SetMergeRecords(RichEditMergeRecords value) { merge_records_ = value; }

  // -1 and 0 while the source is missing or inactive.
  int32_t ActiveRecord() const;
  int32_t RecordCount() const;
  // The source is open and has a field.
  virtual bool IsReady() const;
  // With Selected records only the current record is merged: First stays where it is and
  // answers yes, Next answers no; neither moves the source.
  bool First();
  bool Next();
  // -1 without a source or a field of that name.
  int32_t GetFieldIndex(std::u16string_view name) const;
  // None outside the fields or without a source.
  std::optional<std::u16string> GetCurrentRowValue(int32_t field_index) const;

  // Raised when the source opens, closes, changes its records or goes away.
  MulticastEvent<>& ListSourceChanged() { return list_source_changed_; }
  virtual void RaiseListSourceChanged() { list_source_changed_.Invoke(); }

 private:
  std::unique_ptr<OfficeDataControllerDataLink> data_link_;
  RichEditMergeRecords merge_records_ = RichEditMergeRecords::All;
  MulticastEvent<> list_source_changed_;
};

class OfficeDataControllerAdapterBase {
 public:
  virtual ~OfficeDataControllerAdapterBase() = default;

  virtual int32_t ActiveRecord() const = 0;
  virtual ITabularDataSource* DataSource() const = 0;
  virtual bool IsReady() const = 0;
  virtual RichEditMergeRecords MergeRecords() const = 0;
  virtual int32_t RecordCount() const = 0;
  virtual void SetDataSource(ITabularDataSource* value) = 0;
  virtual void SetMergeRecords(RichEditMergeRecords value) = 0;
  virtual int32_t GetColumnIndex(std::u16string_view name) = 0;
  virtual std::optional<std::u16string> GetCurrentRowValue(int32_t column_index) const = 0;
  virtual bool First() = 0;
  virtual bool Next() = 0;

  MulticastEvent<>& CurrentRowChanged() { return current_row_changed_; }
  MulticastEvent<>& DataSourceChanged() { return data_source_changed_; }

 protected:
  virtual void RaiseCurrentRowChanged() { current_row_changed_.Invoke(); }
  virtual void RaiseDataSourceChanged() { data_source_changed_.Invoke(); }

 private:
  MulticastEvent<> current_row_changed_;
  MulticastEvent<> data_source_changed_;
};

class RichEditDataControllerAdapterBase : public OfficeDataControllerAdapterBase {
 public:
  // Ordinary fields first, then aggregate ones; none without an open source.
  virtual std::vector<MergeFieldName> GetColumnNames() const = 0;
};

class RichEditDataControllerAdapter final : public RichEditDataControllerAdapterBase,
                                            public IDataControllerCurrentSupport {
 public:
  RichEditDataControllerAdapter();
  ~RichEditDataControllerAdapter() override;

  OfficeDataController& DataController() const { return *data_controller_; }

  int32_t ActiveRecord() const override { return data_controller_->ActiveRecord(); }
  ITabularDataSource* DataSource() const override { return data_controller_->DataSource(); }
  bool IsReady() const override { return data_controller_->IsReady(); }
  RichEditMergeRecords MergeRecords() const override { return data_controller_->MergeRecords(); }
  int32_t RecordCount() const override { return data_controller_->RecordCount(); }
  void SetDataSource(ITabularDataSource* value) override;
  void SetMergeRecords(RichEditMergeRecords value) override {
    data_controller_->SetMergeRecords(value);
  }
  // A name that is no field is remembered, and asked for once more in case it has appeared.
  int32_t GetColumnIndex(std::u16string_view name) override;
  std::optional<std::u16string> GetCurrentRowValue(int32_t column_index) const override {
    return data_controller_->GetCurrentRowValue(column_index);
  }
  bool First() override { return data_controller_->First(); }
  bool Next() override { return data_controller_->Next(); }
  std::vector<MergeFieldName> GetColumnNames() const override;

  // The names asked for that no field had.
  const std::unordered_set<std::u16string>& ComplexColumnNames() const {
    return complex_column_names_;
  }
  bool CanUseFastProperties() const { return true; }
  bool HasUserFilter() const { return false; }
  // No opinion on any row.
  std::optional<bool> IsRowFit(int32_t list_source_row, bool fit) const;

  void CurrentControllerRowChanged(const CurrentRowEventArgs& e) override;
  void CurrentControllerRowObjectChanged(const CurrentRowChangedEventArgs& e) override;

 private:
  std::unique_ptr<OfficeDataController> data_controller_;
  std::unordered_set<std::u16string> complex_column_names_;
  EventToken list_source_changed_token_ = kNoEventToken;
};

}  // namespace qw
