/*
 * Turns a country into the starting state of a new document. One function cuts the region out of a
 * culture tag; another takes a region, picks one of two page setups by it and then writes the
 * style table through the target interface. No state is kept between calls.
 */
#include "app/new_document_defaults.h"

#include <array>
#include <cctype>

#include "base/culture.h"

namespace qw {

namespace {

constexpr std::array<NewDocumentStyle, 7> kStyles = {{
    {u"Normal", 11, false},
    {u"Heading 1", 16, true},
    {u"Heading 2", 14, true},
    {u"Heading 3", 12, true},
    {u"Title", 20, true},
    {u"Subtitle", 14, false},
    {u"Quote", 11, false},
}};

// The equal lengths make indexing b by a's positions valid; the casts matter because toupper is
// undefined for negative char values.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::string IsoCountry(const Culture& culture) {
  // A tag is language[-script][-REGION][-…]: the region is the part of two letters or three
  // digits after the language.
  const std::string& name = culture.Name();
  size_t start = 0;
  bool first = true;
  while (start <= name.size()) {
    size_t end = name.find_first_of("-_", start);
    if (end == std::string::npos) end = name.size();
    const std::string_view part(name.data() + start, end - start);
    // "zh-Hant-TW" skips "zh" as the language and "Hant" for its four letters, then returns "TW";
    // "es-419" returns "419", which later selects the metric setup.
    if (!first && (part.size() == 2 || (part.size() == 3 && std::isdigit(part[0])))) {
      return std::string(part);
    }
    first = false;
    start = end + 1;
  }
  return {};
}

bool UsesInchUnits(std::string_view iso_country) {
  return EqualNoCase(iso_country, "US") || EqualNoCase(iso_country, "CA") ||
         EqualNoCase(iso_country, "PH");
}

void NastavitVychoziRozlozeniNovehoDokumentu(INewDocumentTarget& document,
                                             std::string_view iso_country) {
  if (document.SectionCount() == 0) return;
  // The margins are numbers in the control's unit, so the unit comes first.
  if (UsesInchUnits(iso_country)) {
    document.SetMeasurementUnit(RichEditDocumentUnit::Inch);
    document.SetPaperKind(RichEditPaperKind::Letter);
    document.SetMargins(1.0, 1.0, 1.0, 1.0);
  } else {
    document.SetMeasurementUnit(RichEditDocumentUnit::Centimeter);
    document.SetPaperKind(RichEditPaperKind::A4);
    document.SetMargins(2.5, 2.5, 2.5, 2.5);
  }
  document.BeginUpdate();
  try {
    for (const NewDocumentStyle& style : kStyles) {
      // A style already present is not added again, but its font, size and bold are still
      // overwritten.
      if (!document.ParagraphStyleExists(style.name)) document.AddParagraphStyle(style.name);
      document.SetParagraphStyle(style.name, document.DefaultFontName(), style.size, style.bold);
    }
  } catch (...) {
    // After a failure the page setup and the styles already written stay, and the undo history and
    // modified flag are not reset.
    document.EndUpdate();
    throw;
  }
  document.EndUpdate();
  document.ClearUndo();
  document.SetModified(false);
}

}  // namespace qw
