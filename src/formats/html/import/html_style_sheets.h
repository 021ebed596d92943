// The seam between the HTML reader and its CSS: style blocks and linked sheets are handed over as
// text, and a tag asks for the rules and the style attribute that concern it to be applied to the
// input position. Until the CSS application is built, the sheets are only collected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qw::html {

class TagBase;

class IHtmlStyleSheets {
 public:
  virtual ~IHtmlStyleSheets() = default;
  // A style block or a linked sheet; one that does not parse adds no rules. Sheets added after
  // SortRules follow (and win over) the sorted ones.
  virtual void AddStyleSheet(std::u16string_view css_text) = 0;
  // Orders the rules of the document's style blocks by specificity once they are all read.
  virtual void SortRules() = 0;
  // Applies the matching rules and the tag's style attribute (empty when it has none) to the
  // importer's input position; gives the mask of paragraph values the CSS set.
  virtual uint32_t ApplyCssProperties(TagBase& tag, std::u16string_view style_attribute) = 0;
};

// Collects the sheets and applies nothing.
class CollectingHtmlStyleSheets final : public IHtmlStyleSheets {
 public:
  void AddStyleSheet(std::u16string_view css_text) override { sheets_.emplace_back(css_text); }
  void SortRules() override {}
  uint32_t ApplyCssProperties(TagBase&, std::u16string_view) override { return 0; }
  const std::vector<std::u16string>& Sheets() const { return sheets_; }

 private:
  std::vector<std::u16string> sheets_;
};

}  // namespace qw::html
