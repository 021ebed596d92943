// The HTML reader's CSS parser: the process-wide table of the 103 property names it knows, each
// bound to the handler that turns the declaration's values into the property set; the named
// colours; and the font, line-height, box and border routines those handlers share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/html/css/css_parser.h"

namespace qw {

// Whether a font family (upper-cased) is installed. The default asks the system's font catalog.
using CssInstalledFontCheck = std::function<bool(std::u16string_view upper_name)>;

class CssParser final : public CustomCssParser {
 public:
  using CustomCssParser::CustomCssParser;

  // Every name of the table, in the order added.
  static const std::vector<std::u16string_view>& PropertyNames();
  static CssKeywordTranslatorTable CreateCssKeywordTable();
  static const CssKeywordTranslatorTable& GlobalKeywordTable();
  // The 148 named colours, keyed by lower-cased name.
  static std::unordered_map<std::u16string, AlphaColor> CreateCssColorTable();
  // A named colour or what the model's colour parser reads; 0 for neither.
  static AlphaColor GetCssColor(std::u16string_view text);

  // Replaces the installed-font check (tests pin the list); returns the previous one.
  static CssInstalledFontCheck SetInstalledFontCheck(CssInstalledFontCheck check);

  static bool ImportFontSize(CssProperties& properties, std::u16string_view text);
  static bool ImportFontStyle(CssProperties& properties, std::u16string_view text);
  static bool IsFontVariant(std::u16string_view text);
  static bool ImportFontWeight(CssProperties& properties, std::u16string_view text);
  // Whether the font is installed; the name is set either way.
  static bool ImportFontFamily(CssProperties& properties, std::u16string_view text);
  static void ImportLineHeight(CssProperties& properties,
                               const std::vector<std::u16string>& values);
  static bool ImportFontPart(CssProperties& properties, int32_t part, std::u16string_view word);
  static void ImportFont(CssProperties& properties, std::u16string_view text);

  // A length into model units (or, for a relative unit, its amount); answers the relative unit.
  // Empty text or no number: the value stays and the answer is empty.
  static std::u16string ImportLength(std::u16string_view text, float& value,
                                     const DocumentModelUnitConverter& units);
  static void ImportMargins(CssProperties& properties, std::u16string_view bottom,
                            std::u16string_view top, std::u16string_view left,
                            std::u16string_view right);
  static void ImportPaddings(CssProperties& properties, std::u16string_view bottom,
                             std::u16string_view top, std::u16string_view left,
                             std::u16string_view right);
  static float ImportFirstLineIndentType(CssProperties& properties, float amount);
  static void ImportBorderSide(const DocumentModelUnitConverter& units,
                               const std::vector<std::u16string>& values,
                               HtmlBorderProperty& border);

 protected:
  const CssKeywordTranslatorTable& KeywordTable() const override { return GlobalKeywordTable(); }
};

}  // namespace qw
