// The cascade: when a tag applies its properties, every style-sheet rule whose selector matches
// it among the open tags is merged into the reader's input position, in the order of the rule
// list, and the tag's own style attribute last. Lengths in em, ex, rem and percent are resolved
// against the font size, the parent's and the root's font size or the page width first; when the
// rules changed the font size, everything is applied a second time so that lengths relative to
// the element's own size see the new size.
//
// The HTML reader plugs in through two small interfaces: what a tag shows the selectors, and
// what the importer shows the cascade.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/html/css/css_parser.h"

namespace qw {

class DocumentModelUnitConverter;

// What a tag shows the selectors.
class ICssStyledTag {
 public:
  // The reader's identifier of the tag's name.
  virtual int32_t NameId() const = 0;
  // Upper case; empty when the tag has none.
  virtual const std::u16string& Id() const = 0;
  // As written in the class attribute.
  virtual const std::vector<std::u16string>& Classes() const = 0;

 protected:
  ~ICssStyledTag() = default;
};

// An attribute of the element being processed; the name upper-cased.
struct CssElementAttribute {
  std::u16string name;
  std::u16string value;
};

// The records of the input position that the cascade merges into; none may be null.
struct CssPositionProperties {
  CharacterFormattingBase* character = nullptr;
  ParagraphFormattingBase* paragraph = nullptr;
  HtmlListLevelProperties* list_level = nullptr;
  HtmlTableProperties* table = nullptr;
  HtmlTableRowProperties* row = nullptr;
  HtmlImageProperties* image = nullptr;
  CssCellProperties* cell = nullptr;
};

class ICssStyleContext;

// The rules grouped by what their subject (the rightmost simple selector) asks for first: an id,
// else a class, else a tag name, else nothing. A tag is then tested only against the rules that
// can match it, in the rule list's order, instead of against every rule of the page.
class CssRuleIndex {
 public:
  // Indexes the rules added since the last call; after Invalidate (the list was sorted again),
  // all of them.
  void Update(const CssElementList& rules, const ICssStyleContext& context);
  void Invalidate();
  // The positions in the list, ascending, of the rules whose subject may match the tag.
  void Candidates(const ICssStyledTag& tag, std::vector<int32_t>& out) const;

 private:
  size_t indexed_ = 0;
  std::vector<int32_t> universal_;
  std::unordered_map<int32_t, std::vector<int32_t>> by_name_;
  std::unordered_map<std::u16string, std::vector<int32_t>> by_id_;     // upper case
  std::unordered_map<std::u16string, std::vector<int32_t>> by_class_;  // ASCII lower case
};

// What the importer shows the cascade.
class ICssStyleContext {
 public:
  // The identifier of an upper-case tag name; nothing for a name the reader does not know (a
  // selector with it matches no tag).
  virtual std::optional<int32_t> GetTagNameId(std::u16string_view upper_name) const = 0;
  // The style-sheet rules in the order they apply (ascending specificity, then order).
  virtual const CssElementList& StyleTagCollection() const = 0;
  // The open tags, index 0 the outermost.
  virtual int32_t TagsStackCount() const = 0;
  virtual const ICssStyledTag& TagsStackItem(int32_t index) const = 0;
  // The double font size saved when the innermost open tag was opened (its parent's size).
  virtual int32_t InnermostOldDoubleFontSize() const = 0;
  // The attributes of the element being processed.
  virtual const std::vector<CssElementAttribute>& CurrentElementAttributes() const = 0;
  virtual CssPositionProperties Position() = 0;
  virtual int32_t RootDoubleFontSize() const = 0;
  // The page width of the document's last section, in model units.
  virtual int32_t PageWidth() const = 0;
  virtual const DocumentModelUnitConverter& UnitConverter() const = 0;
  // The index over StyleTagCollection(), brought up to date; null tests every rule.
  virtual const CssRuleIndex* RuleIndex() { return nullptr; }

 protected:
  ~ICssStyleContext() = default;
};

class TagBaseHelper {
 public:
  TagBaseHelper(ICssStyleContext& importer, const ICssStyledTag& tag_base);

  // Merges the matching rules and then the style attribute's properties (when given) into the
  // position; answers the paragraph options they set.
  ParagraphFormattingOptions ApplyMatchingStyles(const CssProperties* style_attribute_properties);

  // A relative width: em and ex of the given points, rem of the root size, % as fiftieths of a
  // percent; type Nil and 0 for any other unit.
  static WidthUnitInfo GetRelativeWidth(const DocumentModelUnitConverter& unit_converter,
                                        std::u16string_view relative_unit, float relative_value,
                                        int32_t font_size_points, int32_t root_double_font_size);

  bool Matches(const Selector& selector);

 private:
  ParagraphFormattingOptions ApplyAll(const CssProperties* style_attribute_properties);
  bool TestElement(const SelectorElement& element, Combinator combinator);
  bool MatchesAt(const SimpleSelector& selector, int32_t index) const;
  bool AttributeMatches(const SelectorAttribute& attribute) const;
  const CssProperties& Resolve(const CssProperties& properties);
  ParagraphFormattingOptions Merge(const CssProperties& properties);

  ICssStyleContext* importer_;  // not owned
  int32_t current_tag_index_ = -1;
  const ICssStyledTag* tag_base_;  // not owned
  std::unique_ptr<CssProperties> prev_relative_properties_;
};

}  // namespace qw
