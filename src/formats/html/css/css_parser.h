// The CSS parser's base: style sheets ("p, h1 { color: red }") and the declarations of a style
// attribute ("width:72pt; height:1in") are read one character at a time, and each complete
// declaration goes, as a property name and its values, to the handler its name finds in the
// keyword table of the parser's kind. The parser never evaluates values and never fails:
// properties without a handler, stray characters, unclosed rules, nested blocks and at-rules are
// skipped. Each rule that sets something gives one element per selector.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/html/css/css_properties.h"
#include "formats/html/css/css_selectors.h"

namespace qw {

class CustomDocumentModel;
class DocumentModelUnitConverter;
class Unit;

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

// One selector of a rule with a copy of the rule's properties.
class CssElement {
 public:
  CssElement(const DocumentModelUnitConverter& unit_converter, int32_t index)
      : index_(index), selector_(std::make_unique<qw::Selector>()), properties_(unit_converter) {}

  // How many elements the same parse had produced before this one.
  int32_t Index() const { return index_; }
  const qw::Selector& Selector() const { return *selector_; }
  void SetSelector(std::unique_ptr<qw::Selector> selector) { selector_ = std::move(selector); }
  CssProperties& Properties() { return properties_; }
  const CssProperties& Properties() const { return properties_; }

 private:
  int32_t index_;
  std::unique_ptr<qw::Selector> selector_;
  CssProperties properties_;
};

using CssElementList = std::vector<std::unique_ptr<CssElement>>;

class CustomCssParser {
 public:
  // Bounds on what one declaration may hold: further values and deeper nesting are read past.
  static constexpr size_t kMaxValuesPerDeclaration = 64;
  static constexpr int32_t kMaxNestedBlockDepth = 1 << 20;

  explicit CustomCssParser(const CustomDocumentModel& document_model);
  // With the document's unit converter alone, which is all the parser asks of its document.
  explicit CustomCssParser(const DocumentModelUnitConverter& unit_converter);
  virtual ~CustomCssParser() = default;
  CustomCssParser(const CustomCssParser&) = delete;
  CustomCssParser& operator=(const CustomCssParser&) = delete;

  // Reads the text as the declarations of one rule; answers how many declarations found a
  // handler. The element it gives (one with an empty selector, when something was set) is
  // taken with TakeElements.
  int32_t ParseAttribute(std::u16string_view text);
  // Reads a style sheet: one element per selector of every rule that sets something; nothing
  // for an empty text.
  [[nodiscard]] std::optional<CssElementList> Parse(std::u16string_view text);
  // The elements of the last ParseAttribute: nothing when its text was empty.
  [[nodiscard]] std::optional<CssElementList> TakeElements();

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
  void AddValue(std::u16string value);
  void AddCssElement(std::unique_ptr<Selector> selector);
  void CloseRule();

  const DocumentModelUnitConverter* unit_converter_;
  std::u16string selectors_text_;
  SelectorList selectors_;
  std::optional<CssElementList> css_element_collection_;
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
  static CssLengthContext CreateDefault() { return {}; }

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

  // The same over the model's parsed units, with the document's converter.
  explicit CssUnitConverter(const DocumentModelUnitConverter& units) : units_(&units) {}
  static float ToPoints(const Unit& unit, const CssLengthContext& context);
  int32_t ToModelUnits(const Unit& unit, const CssLengthContext& context) const;
  int32_t ToModelUnitsDefault(const Unit& unit) const {
    return ToModelUnits(unit, CssLengthContext::CreateDefault());
  }
  // Rotations: the value truncated toward zero, then converted.
  int32_t DegreesToModelUnits(const Unit& unit) const;
  int32_t FDToModelUnits(const Unit& unit) const;

 private:
  const DocumentModelUnitConverter* units_ = nullptr;  // not owned
};

}  // namespace qw
