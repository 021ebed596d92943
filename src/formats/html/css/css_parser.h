// The CSS parser's base: the declarations of a style attribute ("width:72pt; height:1in") are
// read one character at a time, and each complete declaration goes, as a property name and its
// values, to the handler its name finds in the keyword table of the parser's kind. The parser
// never evaluates values and never fails: properties without a handler, stray characters and
// nested blocks are skipped. Style sheets with selectors are read by the HTML reader on top of
// this base.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qw {

class CustomDocumentModel;
class DocumentModelUnitConverter;

// What the handlers write into; the HTML reader's property records extend it.
class CssProperties {
 public:
  explicit CssProperties(const DocumentModelUnitConverter& unit_converter)
      : unit_converter_(&unit_converter) {}
  const DocumentModelUnitConverter& UnitConverter() const { return *unit_converter_; }

 private:
  const DocumentModelUnitConverter* unit_converter_;  // the document model's
};

using CssPropertiesTranslateHandler =
    std::function<void(CssProperties& properties, const std::vector<std::u16string>& values)>;

// Property names, upper-cased, to their handlers.
class CssKeywordTranslatorTable {
 public:
  // Throws for a name added twice.
  void Add(std::u16string_view name, CssPropertiesTranslateHandler handler);
  const CssPropertiesTranslateHandler* Find(std::u16string_view upper_name) const;

 private:
  std::unordered_map<std::u16string, CssPropertiesTranslateHandler> handlers_;
};

std::u16string CssKeywordToUpper(std::u16string_view text);

enum class CssParserState : uint8_t {
  ReadSelector,
  ReadPropertiesName,
  WaitColonSymbol,
  SkipProperties,
  WaitPropertiesValue,
  ReadPropertiesValueInQuotes,
  ReadPropertiesValueInApostrophe,
  ReadPropertiesValueInParentheses,
  ReadPropertiesValue,
  WaitPropertiesKeyword,
  ReadPropertiesKeyword,
  WaitStartComment,
  ReadComment,
  WaitEndComment,
  SkipNestedProperties
};

class CustomCssParser {
 public:
  explicit CustomCssParser(const CustomDocumentModel& document_model);
  virtual ~CustomCssParser() = default;
  CustomCssParser(const CustomCssParser&) = delete;
  CustomCssParser& operator=(const CustomCssParser&) = delete;

  // Reads the text as the declarations of one rule; answers how many declarations found a
  // handler.
  int32_t ParseAttribute(std::u16string_view text);

 protected:
  virtual const CssKeywordTranslatorTable& KeywordTable() const = 0;
  virtual void SetState(CssParserState state);
  virtual void FinishProperty();
  virtual void TranslateProperty();
  CssProperties& Properties() { return css_properties_; }

 private:
  void ProcessCharacter(char16_t c);
  // The characters that end or open a declaration wherever a name or value is read.
  bool ProcessSpecialCharacter(char16_t c);
  void ClearDeclaration();

  CssParserState state_ = CssParserState::ReadSelector;
  CssParserState parent_state_ = CssParserState::ReadSelector;
  std::u16string properties_;
  std::u16string properties_value_;
  std::u16string properties_keyword_;
  std::vector<std::u16string> properties_values_;
  CssProperties css_properties_;
  int32_t bracket_count_ = 0;
  int32_t translated_ = 0;
};

// CSS lengths, shared by the HTML and the VML readers.
enum class CssUnit : uint8_t { Px, Pt, Pc, In, Mm, Cm, Em, Ex, Percent };

struct CssLengthContext {
  float reference_length = 0;  // in points: what a percentage or an em is taken of
  float em_factor = 1.0f;
  float ex_factor = 0.5f;
  float dots_per_inch = 96;
};

class CssUnitConverter {
 public:
  // The unit of a suffix ("pt", "IN", "%", "" for pixels); none for a unit CSS does not have.
  [[nodiscard]] static std::optional<CssUnit> ParseUnit(std::u16string_view suffix);
  // The length in points.
  static double ToPoints(double value, CssUnit unit, const CssLengthContext& context);
  // The length in model units, truncated toward zero.
  static int32_t ToModelUnits(double value, CssUnit unit, const CssLengthContext& context,
                              const DocumentModelUnitConverter& units);
};

}  // namespace qw
