// Field types that compute their result from the document and the clock: TC, NUMPAGES,
// SECTIONPAGES, PAGE, DATE, TIME, CREATEDATE, DOCVARIABLE and SYMBOL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/core/field_tokens.h"
#include "model/document/document_layout_service.h"
#include "model/fields/calculated_field_base.h"

namespace qw {

// A table of contents entry: its text, the entries group of "\f", the level of "\l" (1 without
// it, 0 when it is no number) and "\n" to leave out the page number. It shows nothing.
class TocEntryField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<TocEntryField>();
  }
  std::u16string GetFieldTypeName() const override { return u"TC"; }
  const std::vector<std::u16string>& GetSwitchesWithArgument() const override;
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;

  const std::u16string& Text() const { return text_; }
  const std::optional<std::u16string>& Id() const { return id_; }
  int32_t Level() const { return level_; }
  bool OmitPageNumber() const { return omit_page_number_; }

 protected:
  CoreValue GetCalculatedValueCore(PieceTable&, MailMergeDataMode, Field&) override {
    return CalculatedFieldValue(std::u16string());
  }

 private:
  std::u16string text_;
  std::optional<std::u16string> id_;
  int32_t level_ = 1;
  bool omit_page_number_ = false;
};

// The document's page count as the last layout reported it; in a header or footer a run that the
// layout writes with the final count.
class NumPagesField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<NumPagesField>();
  }
  std::u16string GetFieldTypeName() const override { return u"NUMPAGES"; }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  // The layout-dependent run is written with the switches when the layout places it.
  void ApplyFieldFormatting(CalculatedFieldValue& value,
                            const MailMergeCustomSeparators& custom_separators) const override;
  // Of a text box story, the story that holds the text box's anchor; else the story itself.
  static PieceTable& GetTopLevelPieceTable(PieceTable& source_piece_table);
  // The story, or the story its text box stands in, is a header or a footer.
  static bool ShouldInsertLayoutDependentRun(PieceTable& source_piece_table);

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field&) override;
};

// The number of pages of the section the field's page began in. Only the layout knows it, so the
// result is always a run that the layout writes, wherever the field stands.
class SectionPagesField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<SectionPagesField>();
  }
  std::u16string GetFieldTypeName() const override { return u"SECTIONPAGES"; }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  // The layout-dependent run is written with the switches when the layout places it.
  void ApplyFieldFormatting(CalculatedFieldValue& value,
                            const MailMergeCustomSeparators& custom_separators) const override;

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field&) override;
};

// The number of the page the field stands on, in plain digits: the general and numeric switches
// do not apply to it.
class PageField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<PageField>();
  }
  std::u16string GetFieldTypeName() const override { return u"PAGE"; }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  void ApplyFieldFormatting(CalculatedFieldValue&,
                            const MailMergeCustomSeparators&) const override {}
  // -1 outside the main story, without a layout service or where the layout places nothing.
  static int32_t GetPageIndex(PieceTable& piece_table, int32_t log_position);

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field& document_field) override;
};

// Today's date and time, from the document's date-time service when it has one.
class DateField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<DateField>();
  }
  std::u16string GetFieldTypeName() const override { return u"DATE"; }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;

  // Kept as read; no other calendar is computed.
  bool UseLunarCalendar() const { return use_lunar_calendar_; }
  bool UseShakaEraCalendar() const { return use_shaka_era_calendar_; }
  bool UseLastFormat() const { return use_last_format_; }

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field&) override;

 private:
  bool use_lunar_calendar_ = false;
  bool use_shaka_era_calendar_ = false;
  bool use_last_format_ = false;
};

// The current time; without a picture "h:mm am/pm", or the culture's short time when the
// document's options ask for the culture's forms.
class TimeField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<TimeField>();
  }
  std::u16string GetFieldTypeName() const override { return u"TIME"; }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  std::unique_ptr<DateTimeFieldFormatter> CreateDateTimeFormatter() const override;

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field&) override;
};

// The document's creation date. The document keeps none, so the field keeps the result it was
// saved with: showing the current time would state a false creation date.
class CreateDateField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<CreateDateField>();
  }
  std::u16string GetFieldTypeName() const override { return u"CREATEDATE"; }
  MailMergeUsages GetMailMergeUsage() const override {
    return {MailMergeUsage::WithoutMergeData, MailMergeUsage::WithMergeData};
  }
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;
  bool UseLunarCalendar() const { return use_lunar_calendar_; }
  bool UseShakaEraCalendar() const { return use_shaka_era_calendar_; }

 protected:
  CoreValue GetCalculatedValueCore(PieceTable&, MailMergeDataMode, Field&) override;

 private:
  bool use_lunar_calendar_ = false;
  bool use_shaka_era_calendar_ = false;
};

// A document variable's value, asked of the program first (with the further arguments), then of
// the document.
class DocVariableField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<DocVariableField>();
  }
  std::u16string GetFieldTypeName() const override { return u"DOCVARIABLE"; }
  MailMergeUsages GetMailMergeUsage() const override {
    return {MailMergeUsage::WithoutMergeData, MailMergeUsage::WithMergeData};
  }
  // Load too, until a calculation met an empty value.
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  bool IsDocVariableField() const override { return true; }
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;

  const std::u16string& VariableName() const { return variable_name_; }
  const ArgumentList& Arguments() const { return arguments_; }
  // The document a variable's value is (see MakeDocumentModelValue), or null.
  static DocumentModel* TryToGetValueDocumentModel(const Value& value);

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field&) override;

 private:
  std::u16string variable_name_;
  ArgumentList arguments_;
  bool is_update_field_operation_type_load_ = true;
};

// A value that is a document: a DOCVARIABLE showing it inserts the document's main story. Every
// copy of the value keeps the document alive.
InterfaceValue MakeDocumentModelValue(std::shared_ptr<DocumentModel> document_model);

// One character by its code: decimal or "0x" hexadecimal, a code page 1252 byte unless "\u"
// asks for a Unicode code; "\f" names its font and "\s" its size in points.
class SymbolField : public CalculatedFieldBase {
 public:
  static std::unique_ptr<CalculatedFieldBase> CreateField() {
    return std::make_unique<SymbolField>();
  }
  std::u16string GetFieldTypeName() const override { return u"SYMBOL"; }
  UpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const FieldUpdateOnLoadOptions* options) const override;
  const std::vector<std::u16string>& GetSwitchesWithArgument() const override;
  FieldResultOptions GetResultOptions() const override;
  void Initialize(PieceTable& piece_table, InstructionCollection switches) override;

  int32_t CharacterCode() const { return character_code_; }
  bool IsAnsiCharacter() const { return is_ansi_character_; }
  bool IsUnicodeCharacter() const { return is_unicode_character_; }
  const std::u16string& FontName() const { return font_name_; }
  int32_t DoubleFontSize() const { return double_font_size_; }

  // -1 for a text that is no number.
  static int32_t GetCharacterCode(std::u16string_view argument);
  // -1 for a code out of range or without a character.
  int32_t GetUnicodeCharacterCode() const;

 protected:
  CoreValue GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                   Field&) override;

 private:
  int32_t character_code_ = -1;
  bool is_ansi_character_ = false;
  bool is_unicode_character_ = false;
  std::u16string font_name_;
  int32_t double_font_size_ = 0;
};

// The date and time now, as the day count of the OLE date in local time: the document's
// date-time service answers when it has one, the system clock otherwise.
CalculatedFieldValue::DateTimeValue CurrentDateTime(const PieceTable& piece_table);

}  // namespace qw
