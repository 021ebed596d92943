#include "platform/data/tabular_data_source.h"

namespace qw {
namespace {

const std::vector<DataField> kNoFields;

}  // namespace

int32_t ITabularDataSource::FieldIndex(std::u16string_view name) const {
  if (!Active()) return -1;
  const std::vector<DataField>& fields = Fields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

MemoryTabularDataSource::MemoryTabularDataSource(std::vector<std::u16string> field_names,
                                                 std::vector<std::vector<std::u16string>> records) {
  Load(std::move(field_names), std::move(records));
}

void MemoryTabularDataSource::Load(std::vector<std::u16string> field_names,
                                   std::vector<std::vector<std::u16string>> records) {
  fields_.clear();
  for (std::u16string& name : field_names) fields_.push_back({name, name});
  records_ = std::move(records);
  current_ = 0;
  eof_ = records_.empty();
  active_ = true;
  Changed().Invoke();
}

void MemoryTabularDataSource::SetActive(bool value) {
  if (active_ == value) return;
  active_ = value;
  current_ = 0;
  eof_ = records_.empty();
  Changed().Invoke();
}

const std::vector<DataField>& MemoryTabularDataSource::Fields() const {
  return active_ ? fields_ : kNoFields;
}

const std::vector<DataField>& MemoryTabularDataSource::AggregateFields() const {
  return active_ ? aggregate_fields_ : kNoFields;
}

void MemoryTabularDataSource::SetAggregateFields(std::vector<DataField> fields) {
  aggregate_fields_ = std::move(fields);
  Changed().Invoke();
}

int32_t MemoryTabularDataSource::RecordCount() const {
  return active_ ? static_cast<int32_t>(records_.size()) : 0;
}

void MemoryTabularDataSource::First() {
  current_ = 0;
  eof_ = records_.empty();
}

void MemoryTabularDataSource::Next() {
  if (current_ + 1 < static_cast<int32_t>(records_.size())) {
    ++current_;
    eof_ = false;
  } else {
    eof_ = true;
  }
}

std::optional<std::u16string> MemoryTabularDataSource::Value(int32_t field) const {
  if (!active_ || field < 0 || static_cast<size_t>(field) >= fields_.size() || current_ < 0 ||
      current_ >= static_cast<int32_t>(records_.size()))
    return std::nullopt;
  const std::vector<std::u16string>& record = records_[static_cast<size_t>(current_)];
  // A short record has empty values in the fields it lacks.
  return static_cast<size_t>(field) < record.size() ? record[static_cast<size_t>(field)]
                                                    : std::u16string();
}

std::u16string MemoryTabularDataSource::ValueAt(int32_t record, int32_t field) const {
  if (record < 0 || static_cast<size_t>(record) >= records_.size() || field < 0) return {};
  const std::vector<std::u16string>& row = records_[static_cast<size_t>(record)];
  return static_cast<size_t>(field) < row.size() ? row[static_cast<size_t>(field)]
                                                 : std::u16string();
}

void MemoryTabularDataSource::SetRecords(std::vector<std::vector<std::u16string>> records) {
  records_ = std::move(records);
  current_ = 0;
  eof_ = records_.empty();
  Changed().Invoke();
}

}  // namespace qw
