// SEQ fields number the items of a named sequence (figures, tables) in the order of a story's
// fields: each shows one more than the previous SEQ field of its identifier, unless "\c" repeats
// the previous number or "\r n" restarts at n. The counts are cached per story and identifier.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/fields/calculated_field_base.h"

namespace qw {

class SequenceField : public CalculatedFieldBase {
 public:
  // NewCounterValue when the field restarts nothing.
  static constexpr int32_t kNoNewCounterValue = std::numeric_limits<int32_t>::min();

  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<SequenceField>();
  }
  std::u16string GetFieldTypeName() const override { return u"SEQ"; }
  const std::vector<std::u16string>& GetSwitchesWithArgument() const override;
  bool IsSequenceField() const override { return true; }
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;

  const std::u16string& Id() const { return id_; }
  bool IncrementCounter() const { return increment_counter_; }
  bool HideResult() const { return hide_result_; }
  int32_t NewCounterValue() const { return new_counter_value_; }

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field& document_field) override;

 private:
  std::u16string id_;
  bool increment_counter_ = true;
  bool hide_result_ = false;
  int32_t new_counter_value_ = kNoNewCounterValue;
};

struct SequentialCounterItem {
  Field* field = nullptr;
  int32_t value = 0;
};

// The numbers of one identifier's SEQ fields, in field order.
class SequentialFieldCounter {
 public:
  explicit SequentialFieldCounter(std::u16string id) : id_(std::move(id)) {}
  virtual ~SequentialFieldCounter() = default;

  virtual int32_t CalculateValue(Field& document_field, PieceTable& piece_table);
  virtual int32_t CalculateFromLastValue(Field& document_field, PieceTable& piece_table);
  virtual int32_t CountField(Field& field, int32_t value, PieceTable& piece_table);
  // Drops the numbers of the fields at `field_index` and after it: they are counted again from
  // the last one kept.
  void ForgetFrom(int32_t field_index);

 private:
  std::u16string id_;
  std::vector<SequentialCounterItem> values_;
};

class SequentialFieldManager : public SequentialFieldCustomManager {
 public:
  explicit SequentialFieldManager(PieceTable& piece_table) : piece_table_(piece_table) {}

  // The number the SEQ field shows; nothing for a field without identifier.
  [[nodiscard]] std::optional<int32_t> CalculateCounterValue(const SequenceField& field,
                                                             Field& document_field);
  void ClearCounters() override { counter_table_.clear(); }
  void ClearCountersFrom(int32_t index) override;

  // The story's manager, made on first use.
  static SequentialFieldManager& Of(PieceTable& piece_table);

 private:
  PieceTable& piece_table_;
  // Identifiers are compared exactly: "figure" and "FIGURE" count apart.
  std::map<std::u16string, std::unique_ptr<SequentialFieldCounter>, std::less<>> counter_table_;
};

}  // namespace qw
