/*
 * Splits CSS selector text into selectors, each a row of elements joined by combinators, and
 * computes a selector's weight. Parse feeds the trimmed text one character at a time to
 * ProcessCharacter, a state machine that gathers names in pending buffers. The Add functions move
 * a buffer into the current element, FinishElement moves that into the current selector, and
 * FinishSelector moves the selector into the result. Buffers must be emptied before their element
 * closes, or their text would land in the next one. Element names, ids and attribute names are
 * upper-cased; classes, pseudo-classes and attribute values keep their case.
 */
#include "formats/html/css/css_selectors.h"

#include <algorithm>

#include "base/character_classes.h"
#include "base/format.h"
#include "base/regex.h"
#include "base/utf.h"

namespace qw {

namespace {

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\x00A0' || c == u'\x0085' ||
         (c >= u'\x2000' && c <= u'\x200A') || c == u'\x2028' || c == u'\x2029' || c == u'\x202F' ||
         c == u'\x205F' || c == u'\x3000' || c == u'\x1680';
}

// Letters of any script; decimal digits other than ASCII ones pass as letters, which only lets a
// selector name begin with them.
bool IsLetter(char16_t c) { return IsLetterOrDecimalDigit(c) && !(c >= u'0' && c <= u'9'); }

// Changes ASCII letters only; other letters stay as written, so the length never changes.
std::u16string ToUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) c = AsciiUpper(c);
  return upper;
}

// Attribute conditions longer than this are not conditions any page writes.
constexpr size_t kMaxAttributeText = 1024;

}  // namespace

// ---- specificity ----

int32_t Selector::Specificity() const {
  // A negative value means not yet computed. The result is kept, so elements added after the first
  // call no longer change it.
  if (specificity_ < 0) specificity_ = CalculateSpecificity();
  return specificity_;
}

int32_t Selector::CalculateSpecificity() const {
  // One pass; each count stops at 255 so that no selector can carry into the next part.
  constexpr size_t kMax = 255;
  size_t ids = 0;
  size_t others = 0;
  size_t names = 0;
  for (const SelectorElement& element : elements_) {
    const qw::SimpleSelector& simple = element.simple_selector;
    if (!simple.id.empty()) ids = std::min(kMax, ids + 1);
    // Attributes, pseudo-classes and classes weigh the same. An attribute that could not be read
    // still counts, because AddAttribute stores an entry for it.
    others = std::min(kMax, others + simple.selector_attributes.size() +
                                simple.pseudo_classes.size() + simple.classes.size());
    if (!simple.name.empty()) names = std::min(kMax, names + 1);
  }
  // Each count has its own byte: "li.a#x" gives 65536 + 256 + 1 = 65793. The largest result,
  // 16777215, fits int32_t and is never negative, so it cannot be mistaken for the uncomputed
  // mark.
  return static_cast<int32_t>(ids * 65536 + others * 256 + names);
}

// ---- the attribute pattern ----

const Regex& CssAttributeRegex() {
  // Built once, on first use. The comparison and value form one optional group, so "href" alone
  // matches with attrEq unset, while type="text" yields type, = and text without the quotes.
  static const Regex kRegex = [] {
    const std::u16string text =
        Format(u"%0:s%1:s%0:s(?:%2:s%0:s%3:s%0:s)?", u"\\s*", u"(?<attrName>\\w*)",
               u"(?<attrEq>=|\\^=|\\$=|~=|\\*=|\\|=)", u"\"?'?(?<attrValue>[^\"']*)\"?'?");
    return Regex(text);
  }();
  return kRegex;
}

std::u16string GetRegexGroupValue(const RegexMatch& match, std::u16string_view name) {
  const RegexGroup& group = match.Group(name);
  return group.success ? group.value : std::u16string();
}

// ---- the parser ----

SelectorParser::SelectorParser(std::u16string_view raw_text)
    : raw_text_(raw_text), selector_(std::make_unique<Selector>()) {}

SelectorParser::~SelectorParser() = default;

// Good for one call, since the results are moved out. Text over the limit gives an empty list, but
// blank text gives one selector holding a single element without conditions.
SelectorList SelectorParser::Parse() {
  std::u16string_view text = raw_text_;
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  if (text.size() > kMaxSelectorTextLength) return {};
  if (text.empty()) {
    selector_->Elements().emplace_back();
    selectors_.push_back(std::move(selector_));
    return std::move(selectors_);
  }
  for (const char16_t c : text) ProcessCharacter(c);
  // The last selector has no comma to close it. After a trailing comma the state is StartState, so
  // "p," yields one selector, not two.
  if (state_ != SelectorParserState::StartState) FinishSelector();
  return std::move(selectors_);
}

// The fresh element keeps conditions and the combinator from leaking into the next one.
void SelectorParser::FinishElement() {
  element_.simple_selector.name = ToUpper(name_);
  name_.clear();
  selector_->Elements().push_back(std::move(element_));
  element_ = SelectorElement();
}

void SelectorParser::FinishSelector() {
  AddPendingClass(false);
  AddPendingPseudoClass(false);
  AddPendingId();
  FinishElement();
  selectors_.push_back(std::move(selector_));
  selector_ = std::make_unique<Selector>();
}

// The combinator is stored on the element to its right: "ul>li" gives UL with the default and LI
// with RightAngle. Pending class, id and pseudo-class text must already have been added.
void SelectorParser::StartCombinator(qw::Combinator combinator) {
  FinishElement();
  element_.combinator = combinator;
  state_ = SelectorParserState::StartState;
}

// With even_empty an empty name is stored too, as when a space directly follows the dot. The clear
// is needed because a moved-from string has no guaranteed content.
void SelectorParser::AddPendingClass(bool even_empty) {
  if (even_empty || !class_name_.empty())
    element_.simple_selector.classes.push_back(std::move(class_name_));
  class_name_.clear();
}

void SelectorParser::AddPendingPseudoClass(bool even_empty) {
  if (even_empty || !pseudo_class_name_.empty())
    element_.simple_selector.pseudo_classes.push_back(std::move(pseudo_class_name_));
  pseudo_class_name_.clear();
}

// An element holds one id, so in "#a#b" the later one replaces the earlier.
void SelectorParser::AddPendingId() {
  if (!id_.empty()) element_.simple_selector.id = ToUpper(id_);
  id_.clear();
}

void SelectorParser::AddAttribute() {
  SelectorAttribute attribute;
  if (attribute_.size() <= kMaxAttributeText) {
    try {
      const RegexMatch match = CssAttributeRegex().Match(attribute_);
      if (match.Success()) {
        attribute.attribute_name = ToUpper(GetRegexGroupValue(match, u"attrName"));
        if (match.Group(u"attrEq").success) {
          attribute.attribute_connector = GetRegexGroupValue(match, u"attrEq");
          attribute.attribute_value = GetRegexGroupValue(match, u"attrValue");
        }
      }
    } catch (const RegexError&) {
      // A condition the matcher gives up on keeps no name: only its presence counts.
    }
  }
  // Stored even when the text was too long or did not match, so the condition is not silently
  // lost.
  element_.simple_selector.selector_attributes.push_back(std::move(attribute));
  attribute_.clear();
}

void SelectorParser::ProcessCharacter(char16_t c) {
  using S = SelectorParserState;
  // The characters that open a condition wherever a name may stand.
  const auto open_condition = [this](char16_t ch) {
    switch (ch) {
      case u'#':
        state_ = S::ReadId;
        return true;
      case u'.':
        state_ = S::ReadClassName;
        return true;
      case u':':
        state_ = S::ReadPseudoClass;
        return true;
      case u'[':
        state_ = S::ReadAttribute;
        return true;
      default:
        return false;
    }
  };
  // A comma closes the selector; the next one starts afresh.
  const auto end_selector = [this](char16_t ch) {
    if (ch != u',') return false;
    FinishSelector();
    state_ = S::StartState;
    return true;
  };
  // The characters that end an element after its name or the space behind it.
  const auto separate = [&](char16_t ch) {
    switch (ch) {
      case u'+':
        StartCombinator(Combinator::PlusSign);
        return true;
      case u'>':
        StartCombinator(Combinator::RightAngle);
        return true;
      default:
        return end_selector(ch);
    }
  };
  // Inside a class, id or pseudo-class name: the next condition or a combinator ends the name
  // ("#x.a" is the id x and the class a, "li.a>b" a child), as it does after a tag name.
  if (state_ == S::ReadClassName || state_ == S::ReadId || state_ == S::ReadPseudoClass) {
    // A dot inside a class name and a colon inside a pseudo-class name are left to the switch
    // below, which stores the name and stays in the same state.
    const bool opens = c == u'#' || c == u'[' || (c == u'.' && state_ != S::ReadClassName) ||
                       (c == u':' && state_ != S::ReadPseudoClass);
    if (opens || c == u'>' || c == u'+') {
      AddPendingClass(false);
      AddPendingPseudoClass(false);
      AddPendingId();
      if (opens) {
        open_condition(c);
      } else {
        StartCombinator(c == u'>' ? Combinator::RightAngle : Combinator::PlusSign);
      }
      return;
    }
  }
  switch (state_) {
    case S::StartState:
      // Skips the spaces after a comma or combinator, as in "ul > li".
      if (IsWhiteSpace(c)) return;
      if (open_condition(c)) return;
      if (IsLetter(c) || c == u'*' || c == u'@') {
        name_ += c;
        state_ = S::ReadSelectorName;
      } else {
        // A word that cannot begin a selector is dropped up to the next space or comma: "1a, p"
        // yields only P.
        state_ = S::SkipWord;
      }
      return;
    case S::ReadSelectorName:
      if (IsWhiteSpace(c)) {
        // The space may be a descendant combinator or mere padding before "+", ">" or a comma; the
        // next character decides.
        state_ = S::AutoSpace;
      } else if (!open_condition(c) && !separate(c)) {
        name_ += c;
      }
      return;
    case S::AutoSpace:
      if (IsWhiteSpace(c) || separate(c)) return;
      // Another word follows, so the space was a combinator. The character is then processed again
      // as part of a name, letting "ul .a" open a class; this goes only one call deep.
      StartCombinator(Combinator::WhiteSpace);
      state_ = S::ReadSelectorName;
      ProcessCharacter(c);
      return;
    case S::ReadClassName:
      if (IsWhiteSpace(c)) {
        AddPendingClass(true);
        state_ = S::AutoSpace;
      } else if (c == u'.') {
        AddPendingClass(false);
      } else if (!end_selector(c)) {
        class_name_ += c;
      }
      return;
    case S::ReadId:
      if (IsWhiteSpace(c)) {
        element_.simple_selector.id = ToUpper(id_);
        id_.clear();
        state_ = S::AutoSpace;
      } else if (!end_selector(c)) {
        id_ += c;
      }
      return;
    case S::ReadPseudoClass:
      if (IsWhiteSpace(c)) {
        AddPendingPseudoClass(true);
        state_ = S::AutoSpace;
      } else if (c == u':') {
        // The name is still empty at the second colon of "::before", so nothing is added and one
        // pseudo-class, before, results.
        AddPendingPseudoClass(false);
      } else if (!end_selector(c)) {
        pseudo_class_name_ += c;
      }
      return;
    case S::ReadAttribute:
      if (c == u']') {
        AddAttribute();
        // Back to the name state, so that another condition, a combinator or a comma may follow,
        // as in "a[x][y]>b".
        state_ = S::ReadSelectorName;
      } else {
        // Spaces, commas and combinator signs are plain text between the brackets.
        attribute_ += c;
      }
      return;
    case S::SkipWord:
      if (IsWhiteSpace(c) || c == u',') state_ = S::StartState;
      return;
    case S::ReadChildElement:
      return;
  }
}

}  // namespace qw
