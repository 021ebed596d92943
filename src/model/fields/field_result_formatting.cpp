#include "model/fields/field_result_formatting.h"

#include "base/culture.h"
#include "base/exception.h"
#include "base/utf.h"
#include "model/document/document_model.h"
#include "model/fields/calculated_field_base.h"
#include "model/fields/general_field_formatter.h"
#include "model/fields/numeric_field_formatter.h"
#include "model/formatting/number_converters.h"

namespace qw {

std::u16string FieldResultFormatting::GetValue(const IPageNumberSource* formatter,
                                               DocumentModel& document_model) const {
  const int32_t number = GetNumberValue(formatter, document_model);
  try {
    const NumericFieldFormatter numeric(CurrentCulture());
    std::u16string text =
        numeric.Format(number, numeric_formatting_.value_or(u""), numeric_formatting_.has_value());
    const GeneralFieldFormatter general(CurrentCulture());
    bool applied = false;
    for (const std::u16string& keyword : GeneralFormatting()) {
      if (CalculatedFieldBase::IsResultOptionKeyword(keyword)) continue;
      text = general.Format(text, text, keyword);
      applied = true;
    }
    if (!applied && !numeric_formatting_) text = ApplyImplicitFormatting(formatter, text, number);
    return text;
  } catch (const Exception&) {
    if (document_model.FieldOptions().ThrowExceptionOnInvalidFormatSwitch()) throw;
    return AsciiToUtf16(std::to_string(number));
  }
}

int32_t NumPagesFieldResultFormatting::GetNumberValue(const IPageNumberSource*,
                                                      DocumentModel& document_model) const {
  return document_model.ExtendedDocumentProperties().pages;
}

int32_t PageFieldResultFormatting::GetNumberValue(const IPageNumberSource* formatter,
                                                  DocumentModel& document_model) const {
  if (formatter) return formatter->PageOrdinal();
  return document_model.ExtendedDocumentProperties().pages;
}

std::u16string PageFieldResultFormatting::ApplyImplicitFormatting(
    const IPageNumberSource* formatter, std::u16string value, int32_t int_value) const {
  if (!formatter) return value;
  // Page numbers are written with the English forms whatever the document's language.
  constexpr int32_t kEnglishUnitedStates = 1033;
  std::unique_ptr<OrdinalBasedNumberConverter> converter =
      OrdinalBasedNumberConverter::CreateConverter(formatter->PageNumberingFormat(),
                                                   kEnglishUnitedStates);
  return converter->ConvertNumber(int_value);
}

}  // namespace qw
