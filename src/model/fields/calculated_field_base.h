// The base of every field type that computes its result: it keeps the field's instructions and
// its three formatting switches ("\@", "\#", "\*"), runs the type's calculation, shows a
// placeholder where there is no value, formats the value and says through the result options how
// the update is to insert it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum_set.h"
#include "model/core/service_manager.h"
#include "model/core/value.h"
#include "model/fields/instruction_collection.h"
#include "model/fields/numeric_field_formatter.h"
#include "model/story/field.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"
#include "model/story_fields/field_calculator_service_interface.h"

namespace qw {

class DateTimeFieldFormatter;
class DocumentModel;
class DocumentOptions;
class PieceTable;

enum class MailMergeUsage : uint8_t { WithoutMergeData, WithMergeData };
using MailMergeUsages = EnumSet<MailMergeUsage>;

// The source of merge data as the fields see it; the mail merge registers it with the document.
class IFieldDataService {
 public:
  virtual ~IFieldDataService() = default;
  // Whether the document is bound to a data source.
  virtual bool BoundMode() const = 0;
  // The current record's value of a data column; nothing for a column the source lacks.
  virtual Value GetFieldValue(const std::u16string& data_field_name, bool mapped_field,
                              MailMergeDataMode mail_merge_data_mode) = 0;
};

// What a field type computes: a value of its own, the shared null value (no result) or the
// shared invalid value (no value could be computed: the placeholder shows).
class CoreValue {
 public:
  CoreValue(CalculatedFieldValue value) : value_(std::move(value)) {}  // NOLINT: a value is one
  static CoreValue Null() { return CoreValue(&CalculatedFieldValue::Null()); }
  static CoreValue Invalid() { return CoreValue(&CalculatedFieldValue::Invalid()); }
  bool IsNull() const { return shared_ == &CalculatedFieldValue::Null(); }
  bool IsInvalid() const { return shared_ == &CalculatedFieldValue::Invalid(); }
  // The value to go on with: a new empty one in place of a shared one.
  CalculatedFieldValue Take() { return std::move(value_); }

 private:
  explicit CoreValue(const CalculatedFieldValue* shared) : shared_(shared) {}
  const CalculatedFieldValue* shared_ = nullptr;
  CalculatedFieldValue value_;
};

class CalculatedFieldBase : public CustomCalculatedField, public IFieldSwitchDeclarations {
 public:
  CalculatedFieldBase() = default;

  CalculatedFieldValue Update(SimplePieceTable& source_piece_table,
                              MailMergeDataMode mail_merge_data_mode,
                              Field& document_field) override;
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes() const override {
    return GetAllowedUpdateFieldTypes(nullptr);
  }
  // `options` are those of the update that follows loading, null otherwise.
  virtual UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const;
  virtual std::u16string GetFieldTypeName() const = 0;
  virtual const std::vector<std::u16string>& GetSwitchesWithArgument() const;
  virtual bool CanPrepare() const { return false; }
  virtual bool AllowAsyncUpdate() const { return true; }
  virtual MailMergeUsages GetMailMergeUsage() const { return {MailMergeUsage::WithoutMergeData}; }
  // A locked field keeps its result unless its type is calculated even then.
  virtual bool CalculatedWhenLocked() const { return false; }
  // A DOCVARIABLE field, which the document's settings may keep from updating.
  virtual bool IsDocVariableField() const { return false; }
  // A SEQ field, which the sequence counters count.
  virtual bool IsSequenceField() const { return false; }
  // A PAGEREF field, which only the update of the field holding it calculates.
  virtual bool IsPageRefField() const { return false; }

  virtual bool NeedsPlaceholder(SimplePieceTable& source_piece_table,
                                MailMergeDataMode mail_merge_data_mode,
                                const Field& document_field) const;
  virtual FieldResultOptions GetResultOptions() const;
  virtual bool CanApplyFormatting(const CalculatedFieldValue&,
                                  const MailMergeCustomSeparators&) const {
    return true;
  }
  virtual std::unique_ptr<DateTimeFieldFormatter> CreateDateTimeFormatter() const;
  virtual std::u16string GetDocumentModelText(const CustomDocumentModel& document_model) const;
  // The value's text under the field's date-time or numeric picture; nothing where it does not
  // apply.
  [[nodiscard]] virtual std::optional<std::u16string> TryApplyDateTimeFormatting(
      const CalculatedFieldValue& value) const;
  [[nodiscard]] virtual std::optional<std::u16string> TryApplyNumericFormatting(
      const CalculatedFieldValue& value, const MailMergeCustomSeparators& separators) const;
  [[nodiscard]] virtual std::optional<DateTimeValue> TryGetDateTime(
      const CalculatedFieldValue& value) const;
  [[nodiscard]] virtual std::optional<double> TryGetNumber(const CalculatedFieldValue& value) const;

  bool CanUseSwitchWithoutArgument(std::u16string_view) const override { return false; }
  bool IsSwitchWithArgument(std::u16string_view field_switch) const override;
  bool IsSwitchArgumentField(std::u16string_view) const override { return false; }

  // Takes the instructions and reads the formatting switches; types read their own after it.
  virtual void Initialize(PieceTable& piece_table, InstructionCollection switches);
  // For a type that must look at the whole document before any field is calculated.
  virtual void BeforeCalculateFields(PieceTable&, Field&) {}
  virtual void ApplyFieldFormatting(CalculatedFieldValue& value,
                                    const MailMergeCustomSeparators& separators) const;
  // The "\@" or "\#" picture, unless the value is to be written by "\$".
  void TryApplyFormatting(CalculatedFieldValue& value,
                          const MailMergeCustomSeparators& separators) const;
  // Switches kept, and switches removed, when the type name of the code is changed.
  virtual std::vector<std::u16string> GetInvariableSwitches() const { return {}; }
  virtual std::vector<std::u16string> GetNativeSwitches() const { return {}; }

  const InstructionCollection& Switches() const { return switches_; }
  const std::optional<std::u16string>& DateAndTimeFormatting() const {
    return date_and_time_formatting_;
  }
  const std::optional<std::u16string>& NumericFormatting() const { return numeric_formatting_; }
  const std::vector<std::u16string>& GeneralFormatting() const { return general_formatting_; }
  const std::optional<std::u16string>& FrameworkStringFormat() const {
    return common_string_format_;
  }
  bool UseCurrentCultureDateTimeFormat() const { return use_current_culture_date_time_format_; }

  // The set "\f", "\l" from the letters "fl".
  static std::vector<std::u16string> CreateSwitchesWithArgument(std::u16string_view letters);
  // MERGEFORMAT, MERGEFORMATINET and CHARFORMAT say how to insert a result, not how to write it.
  static bool IsResultOptionKeyword(std::u16string_view keyword);
  // The options of the story's document: how fields are calculated and updated there.
  static DocumentOptions& OptionsOf(const PieceTable& piece_table);

 protected:
  // Core computes the value; Update answers a placeholder instead where needed and formats it.
  virtual CoreValue GetCalculatedValueCore(PieceTable& source_piece_table,
                                           MailMergeDataMode mail_merge_data_mode,
                                           Field& document_field) = 0;
  CalculatedFieldValue Placeholder() const;

  // A new model to hold the result, with the field display settings of the source story's
  // document; kept at the tier a result value holds it.
  static std::unique_ptr<CustomDocumentModel> CreateResultModel(
      const PieceTable& source_piece_table);
  // The main story of a model made by CreateResultModel.
  static PieceTable& ResultStory(CustomDocumentModel& result);

 private:
  InstructionCollection switches_;
  std::optional<std::u16string> date_and_time_formatting_;
  std::optional<std::u16string> numeric_formatting_;
  std::vector<std::u16string> general_formatting_;
  std::optional<std::u16string> common_string_format_;
  bool use_current_culture_date_time_format_ = false;
};

// The service the story's document offers under `Service`, or null.
template <typename Service>
std::shared_ptr<Service> DocumentService(const SimplePieceTable& piece_table) {
  ServiceManager* services = piece_table.DocumentModel()->Services();
  return services ? services->GetService<Service>() : nullptr;
}

// Upper case by the ASCII rules only: keywords are program words, and no culture's casing (a
// Turkish dotless i) may hide one.
std::u16string AsciiUpperCase(std::u16string_view text);

// A number as the current culture writes it: its decimal separator, no group separators, blanks
// around it allowed. Nothing for any other text.
[[nodiscard]] std::optional<double> ParseCultureNumber(std::u16string_view text);

// The text of a value that has not been written yet: a number or date in the current culture's
// general form, a text as it is, nothing for no value.
std::u16string RawValueText(const CalculatedFieldValue::RawValue& raw);

}  // namespace qw
