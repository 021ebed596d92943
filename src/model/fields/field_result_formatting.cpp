/*
 * Finds and writes the numbers of NUMPAGES, SECTIONPAGES and PAGE results. The layout's formatter,
 * where it is consulted, supplies the number, and the page count in the document's extended
 * properties stands in when there is none. One shared routine applies the switches for all three
 * classes, while the section's number format is applied apart from it, for PAGE.
 */
#include "model/fields/field_result_formatting.h"

#include "base/culture.h"
#include "base/exception.h"
#include "base/utf.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/section.h"
#include "model/fields/calculated_field_base.h"
#include "model/fields/general_field_formatter.h"
#include "model/fields/numeric_field_formatter.h"
#include "model/number_formats/number_converters.h"

namespace qw {

namespace {

// The number as the field's switches write it: a numeric picture, then each general switch that
// is no result option. Plain digits when a switch cannot write it, unless the document asks for
// the error.
std::u16string WriteWithSwitches(const FieldResultFormatting& formatting, int32_t number,
                                 DocumentModel& document_model) {
  // The whole chain is inside the try, so a failure in a later switch also drops what the earlier
  // ones wrote: the result is the bare number, never half-formatted text.
  try {
    const std::optional<std::u16string>& picture = formatting.NumericFormatting();
    const NumericFieldFormatter numeric(CurrentCulture());
    std::u16string text = numeric.Format(number, picture.value_or(u""), picture.has_value());
    const GeneralFieldFormatter general(CurrentCulture());
    for (const std::u16string& keyword : formatting.GeneralFormatting()) {
      // Result options say nothing about how to write the number, so they must not reach the
      // general formatter.
      if (CalculatedFieldBase::IsResultOptionKeyword(keyword)) continue;
      // Each switch works on the text the one before it left, so the order of the switches
      // matters.
      text = general.Format(text, text, keyword);
    }
    return text;
  } catch (const Exception&) {
    if (document_model.Options().FieldOptions().ThrowExceptionOnInvalidFormatSwitch()) throw;
    return AsciiToUtf16(std::to_string(number));
  }
}

}  // namespace

int32_t NumPagesFieldResultFormatting::GetNumberValue(ILayoutDependentTextFormatter*,
                                                      DocumentModel& document_model) const {
  return document_model.ExtendedDocumentProperties().pages;
}

std::u16string NumPagesFieldResultFormatting::FormatWithSwitches(
    int32_t number, DocumentModel& document_model) const {
  return WriteWithSwitches(*this, number, document_model);
}

int32_t SectionPagesFieldResultFormatting::GetNumberValue(ILayoutDependentTextFormatter* formatter,
                                                          DocumentModel& document_model) const {
  const int32_t count = formatter ? formatter->SectionPageCount() : 0;
  // A count of zero or less is taken as not known and replaced by the document's page count.
  return count > 0 ? count : document_model.ExtendedDocumentProperties().pages;
}

std::u16string SectionPagesFieldResultFormatting::FormatWithSwitches(
    int32_t number, DocumentModel& document_model) const {
  return WriteWithSwitches(*this, number, document_model);
}

int32_t PageFieldResultFormatting::GetPageNumber(ILayoutDependentTextFormatter* formatter,
                                                 DocumentModel& document_model) const {
  if (!formatter) return document_model.ExtendedDocumentProperties().pages;
  const int32_t ordinal = formatter->PageNumberSourceOrdinal();
  // Ordinal 0 is accepted as a page number; only a negative one means that no page is set.
  return ordinal >= 0 ? ordinal : formatter->PageCount();
}

std::u16string PageFieldResultFormatting::FormatWithSwitches(int32_t number,
                                                             DocumentModel& document_model) const {
  return WriteWithSwitches(*this, number, document_model);
}

std::u16string PageFieldResultFormatting::ApplyImplicitFormatting(
    ILayoutDependentTextFormatter* formatter, std::u16string value, int32_t int_value) const {
  // Without a section there is no number format to apply, and the text passed in comes back as it
  // is.
  const Section* section = formatter ? formatter->CurrentSection() : nullptr;
  if (!section) return value;
  // Page numbers are written with the English forms whatever the document's language.
  constexpr int32_t kEnglishUnitedStates = 1033;
  std::unique_ptr<OrdinalBasedNumberConverter> converter =
      OrdinalBasedNumberConverter::CreateConverter(section->PageNumbering().NumberingFormat(),
                                                   kEnglishUnitedStates);
  // The converter starts again from the number, so the text passed in is replaced, not extended.
  return converter->ConvertNumber(int_value);
}

}  // namespace qw
