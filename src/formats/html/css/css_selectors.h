// CSS selectors as the HTML reader understands them: type, universal, class, id, attribute and
// pseudo-class conditions joined by the descendant, child and adjacent-sibling combinators, in
// comma-separated groups. The parser is forgiving: what it cannot read it skips.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class Regex;

enum class Combinator : uint8_t { None, WhiteSpace, RightAngle, PlusSign };

enum class SelectorParserState : uint8_t {
  StartState,
  ReadSelectorName,
  ReadClassName,
  ReadId,
  SkipWord,
  AutoSpace,
  ReadChildElement,
  ReadAttribute,
  ReadPseudoClass
};

struct SelectorAttribute {
  std::u16string attribute_name;  // upper case
  std::u16string attribute_value;
  std::u16string attribute_connector;  // "=", "^=", "$=", "~=", "*=", "|=" or empty

  const std::u16string& AttributeName() const { return attribute_name; }
  const std::u16string& AttributeValue() const { return attribute_value; }
  const std::u16string& AttributeConnector() const { return attribute_connector; }
};

struct SimpleSelector {
  std::u16string name;  // upper case; "*" for the universal selector
  std::vector<std::u16string> classes;
  std::vector<std::u16string> pseudo_classes;
  std::u16string id;  // upper case
  std::vector<SelectorAttribute> selector_attributes;

  const std::u16string& Name() const { return name; }
  const std::u16string& Id() const { return id; }
  const std::vector<std::u16string>& Classes() const { return classes; }
  const std::vector<std::u16string>& PseudoClasses() const { return pseudo_classes; }
  const std::vector<SelectorAttribute>& SelectorAttributes() const { return selector_attributes; }
};

struct SelectorElement {
  SimpleSelector simple_selector;
  // What stands between this element and the one on its left; None for the first.
  Combinator combinator = Combinator::None;
};

class Selector {
 public:
  std::vector<SelectorElement>& Elements() { return elements_; }
  const std::vector<SelectorElement>& Elements() const { return elements_; }
  // ids x 65536 + (classes, attributes and pseudo-classes) x 256 + names, each count at most
  // 255; computed on first read.
  int32_t Specificity() const;
  void InvalidateSpecificity() { specificity_ = -1; }

 private:
  int32_t CalculateSpecificity() const;

  mutable int32_t specificity_ = -1;
  std::vector<SelectorElement> elements_;
};

using SelectorList = std::vector<std::unique_ptr<Selector>>;

class SelectorParser {
 public:
  // Longer selector texts are dropped whole: no style sheet needs them, and each costs work.
  static constexpr size_t kMaxSelectorTextLength = 1 << 20;

  explicit SelectorParser(std::u16string_view raw_text);
  ~SelectorParser();
  SelectorParser(const SelectorParser&) = delete;
  SelectorParser& operator=(const SelectorParser&) = delete;

  // The selectors of the text; an empty text gives one selector that matches every tag.
  SelectorList Parse();

 private:
  void ProcessCharacter(char16_t c);
  void FinishElement();
  void FinishSelector();
  void StartCombinator(qw::Combinator combinator);
  void AddPendingClass(bool even_empty);
  void AddPendingPseudoClass(bool even_empty);
  void AddPendingId();
  void AddAttribute();

  std::u16string raw_text_;
  std::u16string class_name_;
  std::u16string pseudo_class_name_;
  std::u16string attribute_;
  std::u16string id_;
  std::u16string name_;
  std::unique_ptr<Selector> selector_;
  SelectorList selectors_;
  SelectorParserState state_ = SelectorParserState::StartState;
  SelectorElement element_;
};

// The attribute-condition pattern, shared by the selectors and the meta tag: the named groups
// attrName, attrEq and attrValue.
const Regex& CssAttributeRegex();
// The group's text, empty when the match does not have it.
std::u16string GetRegexGroupValue(const class RegexMatch& match, std::u16string_view name);

}  // namespace qw
