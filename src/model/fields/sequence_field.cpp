#include "model/fields/sequence_field.h"

#include <charconv>

#include "base/utf.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"

namespace qw {

const std::vector<std::u16string>& SequenceField::GetSwitchesWithArgument() const {
  // "\s" is read and has no effect.
  static const std::vector<std::u16string> kSwitches = CreateSwitchesWithArgument(u"rs");
  return kSwitches;
}

void SequenceField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  id_ = Switches().GetArgumentAsString(0);
  increment_counter_ = !Switches().GetBool(u"c");
  hide_result_ = Switches().GetBool(u"h");
  new_counter_value_ = kNoNewCounterValue;
  if (std::optional<std::u16string> restart = Switches().GetString(u"r")) {
    const std::string ascii = Utf16ToUtf8(*restart);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (!ascii.empty() && error == std::errc() && end == ascii.data() + ascii.size() &&
        value != kNoNewCounterValue)
      new_counter_value_ = value;
  }
}

CoreValue SequenceField::GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                                Field& document_field) {
  const std::optional<int32_t> value =
      SequentialFieldManager::Of(source_piece_table).CalculateCounterValue(*this, document_field);
  // Without an identifier there is no sequence to number: the field shows nothing.
  if (!value || (hide_result_ && GeneralFormatting().empty()))
    return CalculatedFieldValue(std::u16string());
  return CalculatedFieldValue(static_cast<double>(*value));
}

SequentialFieldManager& SequentialFieldManager::Of(PieceTable& piece_table) {
  FieldCollection& fields = piece_table.Fields();
  if (!fields.SequentialFieldManager())
    fields.SetSequentialFieldManager(std::make_unique<SequentialFieldManager>(piece_table));
  // Only this function gives a collection its manager.
  return static_cast<SequentialFieldManager&>(*fields.SequentialFieldManager());
}

std::optional<int32_t> SequentialFieldManager::CalculateCounterValue(const SequenceField& field,
                                                                     Field& document_field) {
  if (field.Id().empty()) return std::nullopt;
  auto it = counter_table_.find(field.Id());
  if (it == counter_table_.end())
    it = counter_table_.emplace(field.Id(), std::make_unique<SequentialFieldCounter>(field.Id()))
             .first;
  return it->second->CalculateValue(document_field, piece_table_);
}

void SequentialFieldManager::ClearCountersFrom(int32_t index) {
  for (auto& [id, counter] : counter_table_) counter->ForgetFrom(index);
}

void SequentialFieldCounter::ForgetFrom(int32_t field_index) {
  // Items are in field order; the fields they name are still in the collection here.
  while (!values_.empty() && values_.back().field->Index() >= field_index) values_.pop_back();
}

int32_t SequentialFieldCounter::CalculateValue(Field& document_field, PieceTable& piece_table) {
  const int32_t code_start = document_field.Code().Start();
  auto it = std::lower_bound(values_.begin(), values_.end(), code_start,
                             [](const SequentialCounterItem& item, int32_t start) {
                               return item.field->Code().Start() < start;
                             });
  if (it != values_.end() && it->field->Code().Start() == code_start) return it->value;
  return CalculateFromLastValue(document_field, piece_table);
}

int32_t SequentialFieldCounter::CalculateFromLastValue(Field& document_field,
                                                       PieceTable& piece_table) {
  const int32_t last = values_.empty() ? -1 : values_.back().field->Index();
  int32_t value = values_.empty() ? 0 : values_.back().value;
  if (document_field.Index() <= last) return value;
  for (int32_t i = last + 1; i <= document_field.Index(); ++i)
    value = CountField(*piece_table.Fields().GetItem(i), value, piece_table);
  return value;
}

int32_t SequentialFieldCounter::CountField(Field& field, int32_t value, PieceTable& piece_table) {
  std::unique_ptr<CalculatedFieldBase> parsed =
      FieldCalculatorService::ParseField(piece_table, field);
  if (!parsed || !parsed->IsSequenceField()) return value;
  const auto& sequence = static_cast<const SequenceField&>(*parsed);
  if (sequence.Id() != id_) return value;
  if (sequence.NewCounterValue() != SequenceField::kNoNewCounterValue) {
    value = sequence.NewCounterValue();
  } else if (sequence.IncrementCounter()) {
    // A document may count past the largest number; the count wraps as 32-bit numbers do.
    value = static_cast<int32_t>(static_cast<uint32_t>(value) + 1u);
  }
  values_.push_back({&field, value});
  return value;
}

}  // namespace qw
