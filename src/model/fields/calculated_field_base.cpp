/*
 * Turns a field's instructions and its calculated value into the result that is put in the
 * document. Initialize stores the formatting switches, and the later steps read them, so it has to
 * run before Update. Update either answers a placeholder or takes the value from the derived
 * type's calculation, and passes that one value by reference through the formatting steps. The
 * date-time or numeric picture comes first, then the general keywords in their order, and last a
 * default text for a value that still has none. The result options travel with the value and come
 * from the same general keywords.
 */
#include "model/fields/calculated_field_base.h"

#include <charconv>
#include <string>

#include "base/culture.h"
#include "base/format.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/model_tiers.h"
#include "model/fields/date_time_field_formatter.h"
#include "model/fields/general_field_formatter.h"

namespace qw {

namespace {

// Values of field results are made in result models, which are simple document models.
SimplePieceTable& MainStoryOf(const CustomDocumentModel& model) {
  // The cast is unchecked and relies on the model being at least a SimpleDocumentModel. The story
  // comes back non-const from a const model, which lets a general keyword edit the result in
  // place.
  return *static_cast<const SimpleDocumentModel&>(model).MainPieceTable();
}

Value ToFormatterValue(const CalculatedFieldValue::RawValue& raw) {
  if (const auto* text = std::get_if<std::u16string>(&raw)) return *text;
  if (const auto* number = std::get_if<double>(&raw)) return *number;
  if (const auto* date = std::get_if<CalculatedFieldValue::DateTimeValue>(&raw))
    return DateTimeValue{date->days};
  // An empty raw value becomes an empty Value, so the formatter still gets an argument.
  return {};
}

bool IsEmptyRaw(const CalculatedFieldValue::RawValue& raw) {
  return std::holds_alternative<std::monostate>(raw);
}

}  // namespace

// Code units outside a-z pass through unchanged, so the length stays the same and accented letters
// keep their case.
std::u16string AsciiUpperCase(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

// Rewrites the text in the form std::from_chars reads and then demands a complete match. With a
// comma as separator, " +3,5 " becomes "3.5" and gives 3.5, while "3.5" is refused at the point.
// With a point as separator, "1,234" is refused because parsing stops at the comma.
std::optional<double> ParseCultureNumber(std::u16string_view text) {
  const char16_t decimal_separator = CurrentCulture()->DecimalSeparator();
  std::string ascii;
  for (char16_t c : text) {
    // The separator is tested first; otherwise a culture that uses the point would have its own
    // separator refused by the next condition.
    if (c == decimal_separator) {
      ascii += '.';
    } else if (c < 0x80 && c != '.') {
      ascii += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  while (!ascii.empty() && ascii.front() == ' ') ascii.erase(0, 1);
  while (!ascii.empty() && ascii.back() == ' ') ascii.pop_back();
  // std::from_chars accepts a leading minus but no plus. This happens after the trimming, so "+ 5"
  // still fails: the blank behind the sign is left in front of the digit.
  if (!ascii.empty() && ascii.front() == '+') ascii.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // Checking the end pointer refuses a text with a number only at its start, such as "12abc",
  // which from_chars alone would report as a success.
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size())
    return std::nullopt;
  return value;
}

std::u16string RawValueText(const CalculatedFieldValue::RawValue& raw) {
  if (const auto* text = std::get_if<std::u16string>(&raw)) return *text;
  if (const auto* number = std::get_if<double>(&raw))
    return NumericFieldFormatter(CurrentCulture()).FormatByDefault(*number, {});
  if (const auto* date = std::get_if<CalculatedFieldValue::DateTimeValue>(&raw))
    return DateTimeFieldFormatter(CurrentCulture()).FormatByDefault(DateTimeValue{date->days}, {});
  return {};
}

bool CalculatedFieldBase::IsResultOptionKeyword(std::u16string_view keyword) {
  // Upper-casing first makes the match independent of case: "MergeFormat" counts as well.
  const std::u16string upper = AsciiUpperCase(keyword);
  return upper == u"MERGEFORMAT" || upper == u"MERGEFORMATINET" || upper == u"CHARFORMAT";
}

std::vector<std::u16string> CalculatedFieldBase::CreateSwitchesWithArgument(
    std::u16string_view letters) {
  std::vector<std::u16string> switches;
  for (char16_t letter : letters) switches.push_back(std::u16string(u"\\") + letter);
  return switches;
}

const std::vector<std::u16string>& CalculatedFieldBase::GetSwitchesWithArgument() const {
  // Static because the method returns a reference, which must stay valid after the call. Overrides
  // have to keep to the same rule.
  static const std::vector<std::u16string> kNone;
  return kNone;
}

// The comparison is exact, backslash and letter case included, so the override of
// GetSwitchesWithArgument must list switches in the form "\f".
bool CalculatedFieldBase::IsSwitchWithArgument(std::u16string_view field_switch) const {
  for (const std::u16string& known : GetSwitchesWithArgument()) {
    if (known == field_switch) return true;
  }
  return false;
}

UpdateFieldOperationTypes CalculatedFieldBase::GetAllowedUpdateFieldTypes(
    const FieldUpdateOnLoadOptions*) const {
  return {UpdateFieldOperationType::Normal};
}

void CalculatedFieldBase::Initialize(PieceTable& piece_table, InstructionCollection switches) {
  // The parameter is moved from here, so everything below reads the member instead.
  switches_ = std::move(switches);
  // The optionals keep an absent switch apart from a present one; the formatting steps test for
  // presence, not for an empty text.
  date_and_time_formatting_ = switches_.GetString(u"@");
  numeric_formatting_ = switches_.GetString(u"#");
  general_formatting_ = switches_.GetStringArray(u"*");
  if (piece_table.SupportFieldCommonStringFormat())
    common_string_format_ = switches_.GetString(u"$");
  use_current_culture_date_time_format_ =
      OptionsOf(piece_table).FieldOptions().UseCurrentCultureDateTimeFormat();
}

DocumentOptions& CalculatedFieldBase::OptionsOf(const PieceTable& piece_table) {
  return piece_table.DocumentModel()->Options();
}

std::unique_ptr<CustomDocumentModel> CalculatedFieldBase::CreateResultModel(
    const PieceTable& source_piece_table) {
  return source_piece_table.DocumentModel()->GetFieldResultModel();
}

PieceTable& CalculatedFieldBase::ResultStory(CustomDocumentModel& result) {
  return *AsDocumentModel(result).MainPieceTable();
}

CalculatedFieldValue CalculatedFieldBase::Placeholder() const {
  return CalculatedFieldValue(u"<<" + GetFieldTypeName() + u">>", GetResultOptions());
}

// Both ways to the placeholder return before any formatting, so pictures and keywords do not
// change it. A null core value is not invalid: Take then yields a new empty value, which goes
// through formatting and ends as an empty text.
CalculatedFieldValue CalculatedFieldBase::Update(SimplePieceTable& source_piece_table,
                                                 MailMergeDataMode mail_merge_data_mode,
                                                 Field& document_field) {
  if (NeedsPlaceholder(source_piece_table, mail_merge_data_mode, document_field))
    return Placeholder();
  // Every calculated story is a full story: the fields live in documents, not in bare tables.
  CoreValue core = GetCalculatedValueCore(AsPieceTable(source_piece_table), mail_merge_data_mode,
                                          document_field);
  if (core.IsInvalid()) return Placeholder();
  CalculatedFieldValue value = core.Take();
  ApplyFieldFormatting(value, MailMergeCustomSeparators{});
  FieldResultOptions options = GetResultOptions();
  if (GetMailMergeUsage().Contains(MailMergeUsage::WithMergeData))
    options.Include(FieldResultOption::MailMergeField);
  value.AddOptions(options);
  return value;
}

bool CalculatedFieldBase::NeedsPlaceholder(SimplePieceTable& source_piece_table, MailMergeDataMode,
                                           const Field&) const {
  // A type that can do without merge data is calculated even if it can also use it. The others
  // need a data service that is bound to a source. The base type's usage is WithoutMergeData, so
  // by default no placeholder is asked for here.
  if (GetMailMergeUsage().Contains(MailMergeUsage::WithoutMergeData)) return false;
  std::shared_ptr<IFieldDataService> data = DocumentService<IFieldDataService>(source_piece_table);
  return !data || !data->BoundMode();
}

FieldResultOptions CalculatedFieldBase::GetResultOptions() const {
  // Walks backwards so that the last insertion keyword in the list decides: MERGEFORMAT followed
  // by CHARFORMAT gives CharFormat. Other keywords are passed over.
  for (auto it = general_formatting_.rbegin(); it != general_formatting_.rend(); ++it) {
    const std::u16string upper = AsciiUpperCase(*it);
    if (upper == u"MERGEFORMAT" || upper == u"MERGEFORMATINET")
      return {FieldResultOption::MergeFormat};
    if (upper == u"CHARFORMAT") return {FieldResultOption::CharFormat};
  }
  return {};
}

std::unique_ptr<DateTimeFieldFormatter> CalculatedFieldBase::CreateDateTimeFormatter() const {
  auto formatter = std::make_unique<DateTimeFieldFormatter>(CurrentCulture());
  formatter->SetUseCurrentCultureDateTimeFormat(use_current_culture_date_time_format_);
  return formatter;
}

std::u16string CalculatedFieldBase::GetDocumentModelText(
    const CustomDocumentModel& document_model) const {
  const SimplePieceTable& story = MainStoryOf(document_model);
  return story.GetPlainText(0, story.DocumentEndLogPosition());
}

std::optional<DateTimeValue> CalculatedFieldBase::TryGetDateTime(
    const CalculatedFieldValue& value) const {
  // Text that merely looks like a date is not parsed, so in this class a "\@" picture has no
  // effect on it.
  if (const auto* date = std::get_if<CalculatedFieldValue::DateTimeValue>(&value.GetRawValue()))
    return DateTimeValue{date->days};
  return std::nullopt;
}

// Text and the plain text of a result model are parsed by the current culture. A date gives
// nothing, which leaves a "\#" picture without effect on it.
std::optional<double> CalculatedFieldBase::TryGetNumber(const CalculatedFieldValue& value) const {
  const CalculatedFieldValue::RawValue& raw = value.GetRawValue();
  if (const auto* number = std::get_if<double>(&raw)) return *number;
  if (const auto* text = std::get_if<std::u16string>(&raw))
    return text->empty() ? std::nullopt : ParseCultureNumber(*text);
  if (value.IsDocumentModelValue()) {
    const std::u16string text = GetDocumentModelText(*value.DocumentModel());
    return text.empty() ? std::nullopt : ParseCultureNumber(text);
  }
  return std::nullopt;
}

std::optional<std::u16string> CalculatedFieldBase::TryApplyDateTimeFormatting(
    const CalculatedFieldValue& value) const {
  // A date value goes on even without a "\@" picture and then gets the culture's default form.
  // With a picture, other values go on too, because an override of TryGetDateTime may find a date
  // in them.
  if (!date_and_time_formatting_ && !value.IsDateTimeValue()) return std::nullopt;
  std::optional<DateTimeValue> date = TryGetDateTime(value);
  if (!date) return std::nullopt;
  std::unique_ptr<DateTimeFieldFormatter> formatter = CreateDateTimeFormatter();
  return date_and_time_formatting_ ? formatter->Format(*date, *date_and_time_formatting_, true)
                                   : formatter->FormatByDefault(*date, {});
}

std::optional<std::u16string> CalculatedFieldBase::TryApplyNumericFormatting(
    const CalculatedFieldValue& value, const MailMergeCustomSeparators& separators) const {
  // Unlike dates, numbers get no default form here; ApplyFieldFormatting supplies it at its end.
  if (!numeric_formatting_) return std::nullopt;
  std::optional<double> number = TryGetNumber(value);
  if (!number) return std::nullopt;
  NumericFieldFormatter formatter(CurrentCulture());
  formatter.CustomSeparators() = separators;
  return formatter.Format(*number, *numeric_formatting_, true);
}

void CalculatedFieldBase::TryApplyFormatting(CalculatedFieldValue& value,
                                             const MailMergeCustomSeparators& separators) const {
  // With a "\$" format present, a raw value that is not empty is left unwritten at this step.
  if (!CanApplyFormatting(value, separators) ||
      (common_string_format_ && !IsEmptyRaw(value.GetRawValue())))
    return;
  // A date-time picture, where it applies, wins over a numeric one.
  std::optional<std::u16string> text = TryApplyDateTimeFormatting(value);
  if (!text) text = TryApplyNumericFormatting(value, separators);
  if (text) value.SetValueConvertedToString(std::move(*text));
}

// Each general keyword works on the text the one before it left, so their order matters. The
// picture must be applied first, since it needs the typed value and the keywords work on its text.
void CalculatedFieldBase::ApplyFieldFormatting(CalculatedFieldValue& value,
                                               const MailMergeCustomSeparators& separators) const {
  TryApplyFormatting(value, separators);
  const GeneralFieldFormatter general(CurrentCulture());
  for (const std::u16string& keyword : general_formatting_) {
    // These keywords act through GetResultOptions and would mean nothing to the text formatter.
    if (IsResultOptionKeyword(keyword)) continue;
    if (value.ConvertedToString() || !value.IsDocumentModelValue()) {
      // The formatter below is given value.Text(), so a value no picture has written needs its
      // default text first.
      if (!value.ConvertedToString())
        value.SetValueConvertedToString(RawValueText(value.GetRawValue()));
      value.SetValueConvertedToString(
          general.Format(ToFormatterValue(value.GetRawValue()), value.Text(), keyword));
    } else if (GeneralFieldFormatter::IsGeneralDocumentModelStringFormatter(keyword)) {
      // Formats the result model in place, so the value stays a document and is not flattened to a
      // string.
      general.FormatPieceTable(MainStoryOf(*value.DocumentModel()), keyword);
    } else {
      // The remaining keywords work on plain text, so the model's content is reduced to a string,
      // and later keywords then continue with that string.
      const std::u16string text = GetDocumentModelText(*value.DocumentModel());
      value.SetValueConvertedToString(general.Format(text, text, keyword));
    }
  }
  // Without any picture or keyword a number, date or text would still be unwritten here. Document
  // results are left as models.
  if (!value.IsDocumentModelValue() && !value.ConvertedToString())
    value.SetValueConvertedToString(RawValueText(value.GetRawValue()));
}

}  // namespace qw
