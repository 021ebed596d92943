/*
 * Reads style sheets and style attributes one character at a time through a state machine, then
 * converts CSS lengths to points and model units. Text collects in a name, a current value and a
 * value list; the end of a declaration hands the list to the handler registered for the name,
 * which writes into one shared property record. Closing a rule copies that record into a separate
 * element for each of its selectors. A style attribute takes the same path but starts inside the
 * declarations and ends with an empty selector. The record must therefore be reset before each new
 * block.
 */
#include "formats/html/css/css_parser.h"

#include <cmath>

#include "base/exception.h"
#include "base/rounding.h"
#include "model/core/custom_document_model.h"
#include "model/core/number_parser.h"
#include "model/core/unit_converters.h"

namespace qw {

namespace {

// Counts the no-break space too, so it is trimmed from the ends of a value like an ordinary blank.
bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' ||
         c == u'\x00A0';
}

std::u16string Trim(std::u16string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return std::u16string(text);
}

}  // namespace

// Changes ASCII letters only, so the result doesn't depend on a locale and other characters stay
// as they are.
std::u16string CssKeywordToUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

// Names are stored in upper case, so two that differ only in case collide and the second one
// throws.
void CssKeywordTranslatorTable::Add(std::u16string_view name,
                                    CssPropertiesTranslateHandler handler) {
  if (!handlers_.emplace(CssKeywordToUpper(name), std::move(handler)).second)
    throw Exception(u"Duplicates not allowed");
}

// The caller must pass the name already in upper case; null means that no handler is registered.
const CssPropertiesTranslateHandler* CssKeywordTranslatorTable::Find(
    std::u16string_view upper_name) const {
  const auto found = handlers_.find(std::u16string(upper_name));
  return found == handlers_.end() ? nullptr : &found->second;
}

CustomCssParser::CustomCssParser(const CustomDocumentModel& document_model)
    : CustomCssParser(document_model.UnitConverter()) {}

// Keeps a pointer to the converter, which has to outlive the parser.
CustomCssParser::CustomCssParser(const DocumentModelUnitConverter& unit_converter)
    : unit_converter_(&unit_converter), css_properties_(unit_converter) {}

// Returns the number of declarations whose handler ran without refusing the value. The count can
// be above zero while no element is stored, namely when the properties still equal the defaults.
// Empty text leaves no collection at all.
int32_t CustomCssParser::ParseAttribute(std::u16string_view text) {
  translated_ = 0;
  css_element_collection_.reset();
  if (text.empty()) return 0;
  css_element_collection_.emplace();
  css_properties_.Reset();
  SetState(CssParserState::ReadPropertiesName);
  for (const char16_t c : text) ProcessCharacter(c);
  // The last declaration often has no closing semicolon, so it is finished here.
  FinishProperty();
  AddCssElement(std::make_unique<Selector>());
  return translated_;
}

std::optional<CssElementList> CustomCssParser::Parse(std::u16string_view text) {
  translated_ = 0;
  css_element_collection_.reset();
  if (text.empty()) return std::nullopt;
  css_element_collection_.emplace();
  state_ = parent_state_ = CssParserState::ReadSelector;
  for (const char16_t c : text) ProcessCharacter(c);
  // An unclosed rule's declarations are dropped.
  ClearDeclaration();
  // Selectors of an unclosed rule must not stay behind for a later closing brace to pick up.
  selectors_.clear();
  return TakeElements();
}

std::optional<CssElementList> CustomCssParser::TakeElements() {
  std::optional<CssElementList> elements = std::move(css_element_collection_);
  // A moved-from optional still holds a value, so it is emptied explicitly.
  css_element_collection_.reset();
  return elements;
}

// Remembers just one previous state, which is where a comment returns to. Steps inside a comment
// therefore assign state_ directly; going through here would overwrite the state that the slash
// interrupted.
void CustomCssParser::SetState(CssParserState state) {
  parent_state_ = state_;
  state_ = state;
}

// Only the last value is trimmed here; earlier ones were stored at their commas. A declaration
// without values never reaches a handler, but its text is cleared all the same, so the next one
// starts empty.
void CustomCssParser::FinishProperty() {
  if (!properties_value_.empty()) AddValue(Trim(properties_value_));
  if (!properties_values_.empty()) TranslateProperty();
  ClearDeclaration();
}

void CustomCssParser::TranslateProperty() {
  const std::u16string name = CssKeywordToUpper(properties_);
  if (name.empty()) return;
  if (const CssPropertiesTranslateHandler* handler = KeywordTable().Find(name)) {
    try {
      (*handler)(css_properties_, properties_values_);
    } catch (const Exception&) {
      // A value a setter refuses drops its own declaration, not the style sheet.
      return;
    }
    // Reached only when the handler didn't throw; unknown names and refused values aren't counted.
    ++translated_;
  }
}

// Values beyond the limit are dropped silently, and the declaration goes on with those already
// stored.
void CustomCssParser::AddValue(std::u16string value) {
  if (properties_values_.size() < kMaxValuesPerDeclaration)
    properties_values_.push_back(std::move(value));
}

// A rule that leaves the properties at their defaults adds nothing and uses up no index, so
// indexes stay equal to positions in the list. The properties are copied because the selectors of
// one rule share css_properties_: "h1, h2 {...}" yields two elements with consecutive indexes.
void CustomCssParser::AddCssElement(std::unique_ptr<Selector> selector) {
  if (!css_element_collection_ || css_properties_.IsDefaultProperties()) return;
  auto element = std::make_unique<CssElement>(
      *unit_converter_, static_cast<int32_t>(css_element_collection_->size()));
  element->SetSelector(std::move(selector));
  element->Properties().CopyFrom(css_properties_);
  css_element_collection_->push_back(std::move(element));
}

void CustomCssParser::CloseRule() {
  // Must come before the elements are made, or a last declaration without a semicolon would be
  // missing from their copies.
  FinishProperty();
  for (std::unique_ptr<Selector>& selector : selectors_)
    if (!selector->Elements().empty()) AddCssElement(std::move(selector));
  selectors_.clear();
  SetState(CssParserState::ReadSelector);
}

void CustomCssParser::ClearDeclaration() {
  properties_.clear();
  properties_value_.clear();
  properties_values_.clear();
  properties_keyword_.clear();
}

// Consulted only in the six declaration states that ProcessCharacter lists. Within quotes,
// parentheses and comments these characters are ordinary text. True means the character is used
// up.
bool CustomCssParser::ProcessSpecialCharacter(char16_t c) {
  switch (c) {
    case u'/':
      SetState(CssParserState::WaitStartComment);
      return true;
    case u';':
      FinishProperty();
      SetState(CssParserState::ReadPropertiesName);
      return true;
    // A brace among declarations opens a nested block, whose content is skipped; properties
    // already translated for the outer rule remain.
    case u'{':
      SetState(CssParserState::SkipNestedProperties);
      return true;
    case u'}':
      CloseRule();
      return true;
    default:
      return false;
  }
}

void CustomCssParser::ProcessCharacter(char16_t c) {
  using S = CssParserState;
  switch (state_) {
    case S::ReadPropertiesName:
    case S::WaitColonSymbol:
    case S::WaitPropertiesValue:
    case S::ReadPropertiesValue:
    case S::WaitPropertiesKeyword:
    case S::ReadPropertiesKeyword:
      if (ProcessSpecialCharacter(c)) return;
      break;
    default:
      break;
  }
  switch (state_) {
    // The size test lets the text grow to one character past the bound, which is how an overlong
    // selector can be told from one that just fits.
    case S::ReadSelector:
      if (c == u'{') {
        selectors_ = SelectorParser(selectors_text_).Parse();
        selectors_text_.clear();
        css_properties_.Reset();
        SetState(S::ReadPropertiesName);
      } else if (c == u'/') {
        SetState(S::WaitStartComment);
      } else if (selectors_text_.size() <= SelectorParser::kMaxSelectorTextLength) {
        // Past the bound the selector is dropped whole; the text need not grow further.
        selectors_text_ += c;
      }
      return;
    case S::SkipProperties:
      return;
    // Blanks before the name are skipped, and the first one after it ends the name, so "color :
    // red" still gives "color".
    case S::ReadPropertiesName:
      if (IsWhiteSpace(c)) {
        if (!properties_.empty()) SetState(S::WaitColonSymbol);
      } else if (c == u':') {
        SetState(S::WaitPropertiesValue);
      } else {
        properties_ += c;
      }
      return;
    case S::WaitColonSymbol:
      if (c == u':') SetState(S::WaitPropertiesValue);
      return;
    // Entered after the colon and again after each comma, so every value in a list can have its
    // own quotes. A quote is a delimiter only here, at the start of a value, and isn't stored.
    case S::WaitPropertiesValue:
      if (IsWhiteSpace(c)) return;
      if (c == u'"') {
        SetState(S::ReadPropertiesValueInQuotes);
      } else if (c == u'\'') {
        SetState(S::ReadPropertiesValueInApostrophe);
      } else {
        properties_value_ += c;
        SetState(S::ReadPropertiesValue);
      }
      return;
    case S::ReadPropertiesValueInQuotes:
      if (c == u'"')
        SetState(S::ReadPropertiesValue);
      else
        properties_value_ += c;
      return;
    case S::ReadPropertiesValueInApostrophe:
      if (c == u'\'')
        SetState(S::ReadPropertiesValue);
      else
        properties_value_ += c;
      return;
    // Keeps semicolons, commas and slashes as text, so "url(a;b,c)" stays one value. There is no
    // nesting: the first closing parenthesis ends this state.
    case S::ReadPropertiesValueInParentheses:
      properties_value_ += c;
      if (c == u')') SetState(S::ReadPropertiesValue);
      return;
    case S::ReadPropertiesValue:
      if (c == u'!') {
        SetState(S::WaitPropertiesKeyword);
      } else if (c == u'(') {
        properties_value_ += c;
        SetState(S::ReadPropertiesValueInParentheses);
      } else if (c == u',') {
        AddValue(std::move(properties_value_));
        properties_value_.clear();
        SetState(S::WaitPropertiesValue);
      } else {
        properties_value_ += c;
      }
      return;
    // The value read before the exclamation mark stays in properties_value_ and is stored when the
    // declaration ends; the blank in "red !important" is trimmed then.
    case S::WaitPropertiesKeyword:
      if (IsWhiteSpace(c)) return;
      properties_keyword_.clear();
      SetState(S::ReadPropertiesKeyword);
      properties_keyword_ += c;
      return;
    case S::ReadPropertiesKeyword:
      // "!important" and its like are read and not used.
      properties_keyword_ += c;
      return;
    case S::WaitStartComment:
      if (c == u'*') {
        state_ = S::ReadComment;
        return;
      }
      SetState(parent_state_);
      // The slash was part of the value, as in "12px/14px": it is put back and the current
      // character is processed afresh, since that may itself be a semicolon, a brace or another
      // slash.
      if (state_ == S::ReadPropertiesValue) {
        properties_value_ += u'/';
        ProcessCharacter(c);
      }
      return;
    case S::ReadComment:
      if (c == u'*') state_ = S::WaitEndComment;
      return;
    case S::WaitEndComment:
      if (c == u'/')
        SetState(parent_state_);
      else if (c != u'*')
        state_ = S::ReadComment;
      return;
    case S::SkipNestedProperties:
      if (c == u'}') {
        // The count covers only levels below the first block. In "{ b { } }" the inner brace
        // raises it to 1, its closing brace lowers it to 0, and the next one ends the skipping.
        if (bracket_count_ > 0) {
          --bracket_count_;
        } else {
          ClearDeclaration();
          SetState(S::ReadPropertiesName);
        }
      } else if (c == u'{') {
        if (bracket_count_ < kMaxNestedBlockDepth) ++bracket_count_;
      }
      return;
  }
}

// A bare number means pixels here, while LengthValueParser takes it as points. The whole suffix
// has to match, so "pts" and "rem" give no unit.
std::optional<CssUnit> CssUnitConverter::ParseUnit(std::u16string_view suffix) {
  const std::u16string unit = CssKeywordToUpper(suffix);
  if (unit.empty() || unit == u"PX") return CssUnit::Px;
  if (unit == u"PT") return CssUnit::Pt;
  if (unit == u"PC") return CssUnit::Pc;
  if (unit == u"IN") return CssUnit::In;
  if (unit == u"MM") return CssUnit::Mm;
  if (unit == u"CM") return CssUnit::Cm;
  if (unit == u"EM") return CssUnit::Em;
  if (unit == u"EX") return CssUnit::Ex;
  if (unit == u"%") return CssUnit::Percent;
  return std::nullopt;
}

// Relative units scale the reference length, which must be in points: 50% of 200 gives 100.
double CssUnitConverter::ToPoints(double value, CssUnit unit, const CssLengthContext& context) {
  switch (unit) {
    case CssUnit::Px:
      return value * 72.0 / context.dots_per_inch;
    case CssUnit::Pt:
      return value;
    case CssUnit::Pc:
      return value * 12.0;
    case CssUnit::In:
      return value * 72.0;
    case CssUnit::Mm:
      return value * 72.0 / 25.4;
    case CssUnit::Cm:
      return value * 72.0 / 2.54;
    case CssUnit::Percent:
      return context.reference_length * value / 100.0;
    case CssUnit::Em:
      return context.reference_length * value * context.em_factor;
    case CssUnit::Ex:
      return context.reference_length * value * context.ex_factor;
  }
  return 0;
}

int32_t CssUnitConverter::ToModelUnits(double value, CssUnit unit, const CssLengthContext& context,
                                       const DocumentModelUnitConverter& units) {
  const float points = static_cast<float>(ToPoints(value, unit, context));
  const double model = std::trunc(static_cast<double>(units.PointsToModelUnitsF(points)));
  // Has to stand before the cast, because converting a double outside the range of int32_t is
  // undefined. Such values become 0.
  if (!std::isfinite(model) || std::fabs(model) > 2147483647.0) return 0;
  return static_cast<int32_t>(model);
}

// A zero resolution makes pixels 0, and a type without a case passes its number through as points.
// The factor 25.4f is a widened float, so results can differ in the last digits from those of the
// overload above.
float CssUnitConverter::ToPoints(const Unit& unit, const CssLengthContext& context) {
  const double v = unit.Value();
  double points = v;
  switch (unit.Type()) {
    case UnitType::Pixel:
      points = context.dots_per_inch == 0 ? 0.0 : v * 72 / context.dots_per_inch;
      break;
    case UnitType::Point:
      break;
    case UnitType::Pica:
      points = v * 12;
      break;
    case UnitType::Inch:
      points = v * 72;
      break;
    case UnitType::Millimeter:
      points = v * 72 / static_cast<double>(25.4f);
      break;
    case UnitType::Centimeter:
      points = (v * 10) * 72 / static_cast<double>(25.4f);
      break;
    case UnitType::Percent:
      points = context.reference_length * v / 100;
      break;
    case UnitType::Em:
      points = context.reference_length * v * context.em_factor;
      break;
    case UnitType::Ex:
      points = context.reference_length * v * context.ex_factor;
      break;
    default:
      break;
  }
  return static_cast<float>(points);
}

int32_t CssUnitConverter::ToModelUnits(const Unit& unit, const CssLengthContext& context) const {
  return TruncToInt32(units_->PointsToModelUnitsF(ToPoints(unit, context)));
}

// The angle becomes an integer before the conversion, so fractions of a degree don't reach the
// converter.
int32_t CssUnitConverter::DegreesToModelUnits(const Unit& unit) const {
  return units_->DegreeToModelUnits(static_cast<float>(TruncToInt32(unit.Value())));
}

int32_t CssUnitConverter::FDToModelUnits(const Unit& unit) const {
  return units_->FDToModelUnits(TruncToInt32(unit.Value()));
}

}  // namespace qw
