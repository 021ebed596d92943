// The document's merge data: a source of named columns and rows, and the controller that walks
// its records for the document's fields. The document owns one controller; a merge run walks with
// a controller of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/mail_merge.h"

namespace qw {

// The records a merge reads: columns with names, rows of texts.
class IMailMergeDataSource {
 public:
  virtual ~IMailMergeDataSource() = default;
  virtual const std::vector<std::u16string>& ColumnNames() const = 0;
  virtual int32_t RecordCount() const = 0;
  // Empty text for a cell the row lacks.
  virtual std::u16string GetValue(int32_t record, int32_t column) const = 0;
};

// Walks the records of one data source; ready once it has one. How the column names are offered
// is left to the kind of controller.
class RichEditDataControllerAdapterBase {
 public:
  virtual ~RichEditDataControllerAdapterBase() = default;

  IMailMergeDataSource* DataSource() const { return data_source_; }
  // Not owned: the source outlives the controller. The walk starts again at the first record.
  void SetDataSource(IMailMergeDataSource* value);
  bool IsReady() const { return data_source_ != nullptr; }
  RichEditMergeRecords MergeRecords() const { return merge_records_; }
  void SetMergeRecords(RichEditMergeRecords value) { merge_records_ = value; }

  int32_t ActiveRecord() const { return active_record_; }
  int32_t RecordCount() const { return data_source_ ? data_source_->RecordCount() : 0; }
  // False (and nothing moved) when there is no record to move to.
  bool First();
  bool Next();
  // -1 for a name no column has; names compare exactly.
  int32_t GetColumnIndex(std::u16string_view name) const;
  // Blank for a column the source lacks, so an unknown name never reads outside the row.
  std::u16string GetCurrentRowValue(int32_t column_index) const;
  virtual std::vector<std::u16string> GetColumnNames() const = 0;

 private:
  IMailMergeDataSource* data_source_ = nullptr;
  RichEditMergeRecords merge_records_ = RichEditMergeRecords::All;
  int32_t active_record_ = 0;
};

// The controller over the source's own columns.
class RichEditDataControllerAdapter final : public RichEditDataControllerAdapterBase {
 public:
  std::vector<std::u16string> GetColumnNames() const override;
};

}  // namespace qw
