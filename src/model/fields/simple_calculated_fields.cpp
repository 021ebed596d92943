#include "model/fields/simple_calculated_fields.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>

#include "base/code_page.h"
#include "base/culture.h"
#include "base/utf.h"
#include "model/copy/insert_converted_content.h"
#include "model/core/utils_types.h"
#include "model/document/document_model.h"
#include "model/document/field_document_variables.h"
#include "model/document/piece_table.h"
#include "model/document/run_inserters.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/date_time_field_formatter.h"
#include "model/fields/field_result_formatting.h"
#include "model/formatting/character_properties.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

constexpr UpdateFieldOperationTypes kAllUpdateTypes = {
    UpdateFieldOperationType::Load, UpdateFieldOperationType::Copy,
    UpdateFieldOperationType::Normal, UpdateFieldOperationType::PasteFromIE,
    UpdateFieldOperationType::CreateModelForExport};

constexpr UpdateFieldOperationTypes kAllButPaste = {
    UpdateFieldOperationType::Load, UpdateFieldOperationType::Copy,
    UpdateFieldOperationType::Normal, UpdateFieldOperationType::CreateModelForExport};

// Days from 1899-12-30, the OLE date's day 0, to the civil date (proleptic Gregorian).
int64_t DaysFromOleEpoch(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  constexpr int64_t kUnixDayOfOleEpoch = -25569;
  return era * 146097 + day_of_era - 719468 - kUnixDayOfOleEpoch;
}

// A result model holding one run that the layout writes with `formatting`.
CalculatedFieldValue LayoutDependentResult(PieceTable& source_piece_table,
                                           const FieldResultFormatting& formatting) {
  std::unique_ptr<DocumentModel> result = source_piece_table.DocumentModel()->GetFieldResultModel();
  result->BeginUpdate();
  InsertLayoutDependentTextRun(*result->MainPieceTable(), 0, 0, formatting);
  result->EndUpdate();
  return CalculatedFieldValue(std::unique_ptr<CustomDocumentModel>(std::move(result)));
}

}  // namespace

CalculatedFieldValue::DateTimeValue CurrentDateTime(const PieceTable& piece_table) {
  const auto service = DocumentService<IDateTimeService>(piece_table);
  const std::chrono::system_clock::time_point now =
      service ? service->Now() : std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double day_seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return {
      static_cast<double>(DaysFromOleEpoch(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)) +
      day_seconds / 86400.0};
}

// ---------------------------------------------------------------------------------------------
// TC

const std::vector<std::u16string>& TocEntryField::GetSwitchesWithArgument() const {
  static const std::vector<std::u16string> kSwitches = CreateSwitchesWithArgument(u"fl");
  return kSwitches;
}

void TocEntryField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  text_ = Switches().GetArgumentAsString(0);
  id_ = Switches().GetString(u"f");
  omit_page_number_ = Switches().GetBool(u"n");
  const std::u16string level = Switches().GetString(u"l").value_or(u"1");
  std::string ascii;
  for (char16_t c : level) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  int32_t value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  level_ = error == std::errc() && end == ascii.data() + ascii.size() ? value : 0;
}

// ---------------------------------------------------------------------------------------------
// NUMPAGES, SECTIONPAGES, PAGE

UpdateFieldOperationTypes NumPagesField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions*) const {
  return kAllUpdateTypes;
}

void NumPagesField::ApplyFieldFormatting(CalculatedFieldValue& value,
                                         const MailMergeCustomSeparators& custom_separators) const {
  if (value.IsDocumentModelValue()) return;
  CalculatedFieldBase::ApplyFieldFormatting(value, custom_separators);
}

PieceTable& NumPagesField::GetTopLevelPieceTable(PieceTable& source_piece_table) {
  const ContentTypeBase* content_type = source_piece_table.ContentType();
  if (!content_type || !content_type->IsTextBox()) return source_piece_table;
  const FloatingObjectAnchorRun* anchor =
      static_cast<const TextBoxContentType*>(content_type)->AnchorRun();
  if (!anchor) return source_piece_table;
  return DocumentModel::PieceTableOf(*anchor->PieceTable()->ContentType());
}

bool NumPagesField::ShouldInsertLayoutDependentRun(PieceTable& source_piece_table) {
  const ContentTypeBase* content_type = GetTopLevelPieceTable(source_piece_table).ContentType();
  return content_type && content_type->IsHeaderFooter();
}

CoreValue NumPagesField::GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                                Field&) {
  if (ShouldInsertLayoutDependentRun(source_piece_table))
    return LayoutDependentResult(source_piece_table, NumPagesFieldResultFormatting(
                                                         NumericFormatting(), GeneralFormatting()));
  return CalculatedFieldValue(
      static_cast<double>(source_piece_table.DocumentModel()->ExtendedDocumentProperties().pages));
}

UpdateFieldOperationTypes SectionPagesField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions*) const {
  return kAllUpdateTypes;
}

void SectionPagesField::ApplyFieldFormatting(
    CalculatedFieldValue& value, const MailMergeCustomSeparators& custom_separators) const {
  if (value.IsDocumentModelValue()) return;
  CalculatedFieldBase::ApplyFieldFormatting(value, custom_separators);
}

CoreValue SectionPagesField::GetCalculatedValueCore(PieceTable& source_piece_table,
                                                    MailMergeDataMode, Field&) {
  return LayoutDependentResult(source_piece_table, SectionPagesFieldResultFormatting(
                                                       NumericFormatting(), GeneralFormatting()));
}

UpdateFieldOperationTypes PageField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions*) const {
  return kAllUpdateTypes;
}

int32_t PageField::GetPageIndex(PieceTable& piece_table, int32_t log_position) {
  if (&piece_table != piece_table.DocumentModel()->MainPieceTable()) return -1;
  const auto layout = DocumentService<IDocumentLayoutService>(piece_table);
  return layout ? layout->GetPageOrdinal(piece_table, log_position) : -1;
}

CoreValue PageField::GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                            Field& document_field) {
  const int32_t position = source_piece_table.GetRunLogPosition(document_field.FirstRunIndex());
  const int32_t page = GetPageIndex(source_piece_table, position);
  // Where no page is known the layout writes the number when it places the field; until then
  // the result holds the number sign.
  if (page < 0)
    return LayoutDependentResult(
        source_piece_table, PageFieldResultFormatting(NumericFormatting(), GeneralFormatting()));
  return CalculatedFieldValue(AsciiToUtf16(std::to_string(page)));
}

// ---------------------------------------------------------------------------------------------
// DATE, TIME, CREATEDATE

UpdateFieldOperationTypes DateField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions* options) const {
  UpdateFieldOperationTypes types = {UpdateFieldOperationType::Normal};
  if (options && options->update_date_field) types.Include(UpdateFieldOperationType::Load);
  return types;
}

void DateField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  use_lunar_calendar_ = Switches().GetBool(u"h");
  use_shaka_era_calendar_ = Switches().GetBool(u"s");
  use_last_format_ = Switches().GetBool(u"l");
}

CoreValue DateField::GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                            Field&) {
  return CalculatedFieldValue(CurrentDateTime(source_piece_table));
}

UpdateFieldOperationTypes TimeField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions* options) const {
  UpdateFieldOperationTypes types = {UpdateFieldOperationType::Normal};
  if (options && options->update_time_field) types.Include(UpdateFieldOperationType::Load);
  return types;
}

namespace {

class TimeFieldFormatter final : public DateTimeFieldFormatter {
 public:
  using DateTimeFieldFormatter::DateTimeFieldFormatter;
  std::u16string FormatByDefault(DateTimeValue value, std::u16string_view) const override {
    if (!UseCurrentCultureDateTimeFormat()) return FormatCore(value, u"h:mm am/pm");
    // The culture's pattern marks the half of the day with "a", which pictures write "AM/PM".
    std::u16string picture;
    for (char16_t c : GetCulture().ShortTimePattern())
      picture += c == u'a' ? u"AM/PM" : std::u16string(1, c);
    return FormatCore(value, picture);
  }
};

}  // namespace

std::unique_ptr<DateTimeFieldFormatter> TimeField::CreateDateTimeFormatter() const {
  auto formatter = std::make_unique<TimeFieldFormatter>(CurrentCulture());
  formatter->SetUseCurrentCultureDateTimeFormat(UseCurrentCultureDateTimeFormat());
  return formatter;
}

CoreValue TimeField::GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                            Field&) {
  return CalculatedFieldValue(CurrentDateTime(source_piece_table));
}

void CreateDateField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  use_lunar_calendar_ = Switches().GetBool(u"h");
  use_shaka_era_calendar_ = Switches().GetBool(u"s");
}

CoreValue CreateDateField::GetCalculatedValueCore(PieceTable&, MailMergeDataMode, Field&) {
  return CalculatedFieldValue(CalculatedFieldValue::RawValue(), {FieldResultOption::KeepOldResult});
}

// ---------------------------------------------------------------------------------------------
// DOCVARIABLE

UpdateFieldOperationTypes DocVariableField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions*) const {
  UpdateFieldOperationTypes types = kAllButPaste;
  if (!is_update_field_operation_type_load_) types.Exclude(UpdateFieldOperationType::Load);
  return types;
}

void DocVariableField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  variable_name_ = Switches().GetArgumentAsString(0);
  arguments_.clear();
  for (int32_t i = 1; i < Switches().Arguments().Count(); ++i)
    arguments_.push_back(std::make_shared<Argument>(Switches().GetArgument(i)));
}

namespace {

// A value's object is held through a plain pointer; a document is recognised by the deleter it
// was handed over with, which also keeps the document alive and never frees the pointer itself.
struct DocumentModelValueOwner {
  std::shared_ptr<DocumentModel> document_model;
  void operator()(void*) const {}
};

}  // namespace

InterfaceValue MakeDocumentModelValue(std::shared_ptr<DocumentModel> document_model) {
  DocumentModel* pointer = document_model.get();
  return InterfaceValue(pointer, DocumentModelValueOwner{std::move(document_model)});
}

DocumentModel* DocVariableField::TryToGetValueDocumentModel(const Value& value) {
  const auto* object = std::get_if<InterfaceValue>(&value);
  if (!object) return nullptr;
  const auto* owner = std::get_deleter<DocumentModelValueOwner>(*object);
  return owner ? owner->document_model.get() : nullptr;
}

CoreValue DocVariableField::GetCalculatedValueCore(PieceTable& source_piece_table,
                                                   MailMergeDataMode, Field&) {
  const Value value =
      source_piece_table.DocumentModel()->Variables().GetVariableValue(variable_name_, arguments_);
  if (DocumentModel* document = TryToGetValueDocumentModel(value)) {
    std::unique_ptr<DocumentModel> result =
        source_piece_table.DocumentModel()->GetFieldResultModel();
    PieceTableInsertContentConvertedToDocumentModelCommand command(*result->MainPieceTable(),
                                                                   *document, 0, false);
    command.SetCopyBetweenInternalModels(true);
    command.Execute();
    return CalculatedFieldValue(std::unique_ptr<CustomDocumentModel>(std::move(result)),
                                {FieldResultOption::DoNotApplyFieldCodeFormatting,
                                 FieldResultOption::SuppressMergeUseFirstParagraphStyle});
  }
  if (std::holds_alternative<std::monostate>(value)) {
    is_update_field_operation_type_load_ = false;
    return CalculatedFieldValue();
  }
  if (const auto* text = std::get_if<std::u16string>(&value)) return CalculatedFieldValue(*text);
  if (const auto* number = std::get_if<double>(&value)) return CalculatedFieldValue(*number);
  if (const auto* number = std::get_if<int32_t>(&value))
    return CalculatedFieldValue(static_cast<double>(*number));
  if (const auto* number = std::get_if<int64_t>(&value))
    return CalculatedFieldValue(static_cast<double>(*number));
  if (const auto* date = std::get_if<DateTimeValue>(&value))
    return CalculatedFieldValue(CalculatedFieldValue::DateTimeValue{date->days});
  if (const auto* flag = std::get_if<bool>(&value))
    return CalculatedFieldValue(std::u16string(*flag ? u"True" : u"False"));
  if (const auto* character = std::get_if<char16_t>(&value))
    return CalculatedFieldValue(std::u16string(1, *character));
  // An object the program handed over that is no text: the field shows nothing for it.
  return CalculatedFieldValue();
}

// ---------------------------------------------------------------------------------------------
// SYMBOL

UpdateFieldOperationTypes SymbolField::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions*) const {
  return kAllButPaste;
}

const std::vector<std::u16string>& SymbolField::GetSwitchesWithArgument() const {
  static const std::vector<std::u16string> kSwitches = CreateSwitchesWithArgument(u"fs");
  return kSwitches;
}

FieldResultOptions SymbolField::GetResultOptions() const {
  FieldResultOptions options = CalculatedFieldBase::GetResultOptions();
  options.Include(FieldResultOption::DoNotApplyFieldCodeFormatting);
  return options;
}

void SymbolField::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  CalculatedFieldBase::Initialize(piece_table, std::move(switches));
  character_code_ = GetCharacterCode(Switches().GetArgumentAsString(0));
  font_name_ = Switches().GetString(u"f").value_or(u"");
  double_font_size_ = static_cast<int32_t>(
      std::min<int64_t>(int64_t{Switches().GetInt(u"s")} * 2, std::numeric_limits<int32_t>::max()));
  is_ansi_character_ = Switches().GetBool(u"a");
  is_unicode_character_ = Switches().GetBool(u"u");
}

int32_t SymbolField::GetCharacterCode(std::u16string_view argument) {
  int base = 10;
  if (argument.starts_with(u"0x")) {
    argument.remove_prefix(2);
    base = 16;
  }
  std::string ascii;
  for (char16_t c : argument) {
    if (c >= 0x80) return -1;
    ascii += static_cast<char>(c);
  }
  int32_t code = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), code, base);
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size()) return -1;
  return code;
}

int32_t SymbolField::GetUnicodeCharacterCode() const {
  if (is_unicode_character_)
    return character_code_ >= 0 && character_code_ <= 0xFFFF ? character_code_ : -1;
  if (character_code_ < 0 || character_code_ > 0xFF) return -1;
  const char byte = static_cast<char>(static_cast<uint8_t>(character_code_));
  const DecodedText decoded = DecodeCodePage(1252, std::string_view(&byte, 1));
  if (!decoded.supported || !decoded.complete || decoded.text.size() != 1) return -1;
  return decoded.text[0];
}

CoreValue SymbolField::GetCalculatedValueCore(PieceTable& source_piece_table, MailMergeDataMode,
                                              Field&) {
  const int32_t code = GetUnicodeCharacterCode();
  if (code < 0) return CoreValue::Null();
  std::unique_ptr<DocumentModel> result = source_piece_table.DocumentModel()->GetFieldResultModel();
  PieceTable& story = *result->MainPieceTable();
  result->BeginUpdate();
  story.InsertText(0, std::u16string(1, static_cast<char16_t>(code)));
  TextRunBase& run = *story.Run(0);
  if (!font_name_.empty()) run.CharacterProperties().SetFontName(font_name_);
  if (double_font_size_ > 0) run.CharacterProperties().SetDoubleFontSize(double_font_size_);
  result->EndUpdate();
  return CalculatedFieldValue(std::unique_ptr<CustomDocumentModel>(std::move(result)));
}

}  // namespace qw
