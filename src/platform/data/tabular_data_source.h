// A table of records with named fields, read one record at a time through a cursor: what a mail
// merge reads its data from. A source may be inactive (not opened, or closed), and then has no
// fields it can read and no records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/multicast_event.h"

namespace qw {

struct DataField {
  std::u16string name;
  // What the user sees; the name when the source has no label of its own.
  std::u16string display_label;
};

class ITabularDataSource {
 public:
  ITabularDataSource() = default;
  virtual ~ITabularDataSource() { Destroying().Invoke(); }
  // Listeners hold on to one source: copies would tell them of ends that are not theirs.
  ITabularDataSource(const ITabularDataSource&) = delete;
  ITabularDataSource& operator=(const ITabularDataSource&) = delete;

  virtual bool Active() const = 0;
  // The fields every record has, in order.
  virtual const std::vector<DataField>& Fields() const = 0;
  // Fields computed over all records (totals and the like), after the ordinary ones.
  virtual const std::vector<DataField>& AggregateFields() const = 0;
  virtual int32_t RecordCount() const = 0;
  // The cursor: the current record, from 0. Moving past the last record keeps it current and
  // sets Eof, as a step with nowhere to go.
  virtual int32_t CurrentRecord() const = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual bool Eof() const = 0;
  // The index of the ordinary field of that name, or -1.
  int32_t FieldIndex(std::u16string_view name) const;
  // The value of an ordinary field in the current record; none outside the fields or records.
  virtual std::optional<std::u16string> Value(int32_t field) const = 0;

  // Raised when the source opens or closes and when its records change.
  MulticastEvent<>& Changed() { return changed_; }
  // Raised as the source goes away, so that whoever refers to it lets it go.
  MulticastEvent<>& Destroying() { return destroying_; }

 private:
  MulticastEvent<> changed_;
  MulticastEvent<> destroying_;
};

// Records held in memory: what a file source reads into, and a source for tests and pastes.
class MemoryTabularDataSource : public ITabularDataSource {
 public:
  MemoryTabularDataSource() = default;
  MemoryTabularDataSource(std::vector<std::u16string> field_names,
                          std::vector<std::vector<std::u16string>> records);

  bool Active() const override { return active_; }
  // Opening and closing raise Changed.
  void SetActive(bool value);
  const std::vector<DataField>& Fields() const override;
  const std::vector<DataField>& AggregateFields() const override;
  void SetAggregateFields(std::vector<DataField> fields);
  int32_t RecordCount() const override;
  int32_t CurrentRecord() const override { return active_ ? current_ : 0; }
  void First() override;
  void Next() override;
  bool Eof() const override { return !active_ || eof_; }
  std::optional<std::u16string> Value(int32_t field) const override;
  // A value of any record, for readers that need no cursor; empty outside the records.
  std::u16string ValueAt(int32_t record, int32_t field) const;
  // Replaces the records (the fields stay); raises Changed.
  void SetRecords(std::vector<std::vector<std::u16string>> records);

 protected:
  void Load(std::vector<std::u16string> field_names,
            std::vector<std::vector<std::u16string>> records);

 private:
  bool active_ = false;
  std::vector<DataField> fields_;
  std::vector<DataField> aggregate_fields_;
  std::vector<std::vector<std::u16string>> records_;
  int32_t current_ = 0;
  bool eof_ = false;
};

}  // namespace qw
