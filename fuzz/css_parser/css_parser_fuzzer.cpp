// Style sheets and style attributes from documents, on any input (read as UTF-16LE): the parser,
// the selectors, every property handler and the cascade over a small stack of tags end cleanly.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/html/css/attribute_values.h"
#include "formats/html/css/css_application.h"
#include "formats/html/css/css_property_table.h"
#include "model/core/unit_converters.h"

namespace {

// An element with fixed answers. The accessors return references into the tag itself, so it must
// outlive whoever holds them.
struct Tag final : qw::ICssStyledTag {
  Tag(int32_t name_id, std::u16string id, std::vector<std::u16string> classes)
      : name_id(name_id), id(std::move(id)), classes(std::move(classes)) {}
  int32_t NameId() const override { return name_id; }
  const std::u16string& Id() const override { return id; }
  const std::vector<std::u16string>& Classes() const override { return classes; }
  int32_t name_id;
  std::u16string id;
  std::vector<std::u16string> classes;
};

// Plays the HTML importer's part for the cascade: it supplies the rules, the open tags and the
// current attributes, and owns the formatting objects that the declarations are written to.
class Importer final : public qw::ICssStyleContext {
 public:
  // The numbers must agree with the name ids given to the tags in the entry point: 1 for P, 2 for
  // DIV. Other names have no id.
  std::optional<int32_t> GetTagNameId(std::u16string_view name) const override {
    if (name == u"P") return 1;
    if (name == u"DIV") return 2;
    return std::nullopt;
  }
  const qw::CssElementList& StyleTagCollection() const override { return rules; }
  int32_t TagsStackCount() const override { return static_cast<int32_t>(stack.size()); }
  // The index is not checked; it must lie between 0 and TagsStackCount() - 1.
  const qw::ICssStyledTag& TagsStackItem(int32_t index) const override { return *stack[index]; }
  int32_t InnermostOldDoubleFontSize() const override { return 24; }
  const std::vector<qw::CssElementAttribute>& CurrentElementAttributes() const override {
    return attributes;
  }
  // Hands out pointers to this object's own members, so results gather here and are valid only
  // while the importer lives.
  qw::CssPositionProperties Position() override {
    return {&character, &paragraph, &list_level, &table, &row, &image, &cell};
  }
  int32_t RootDoubleFontSize() const override { return 24; }
  int32_t PageWidth() const override { return 12240; }
  const qw::DocumentModelUnitConverter& UnitConverter() const override { return units; }

  qw::DocumentModelUnitTwipsConverter units{96, 96};
  qw::CssElementList rules;
  std::vector<const qw::ICssStyledTag*> stack;
  std::vector<qw::CssElementAttribute> attributes{{u"TITLE", u"x"}, {u"LANG", u"en-us"}};
  qw::CssCharacterFormatting character;
  qw::CssParagraphFormatting paragraph;
  qw::HtmlListLevelProperties list_level;
  qw::HtmlTableProperties table;
  qw::HtmlTableRowProperties row;
  qw::HtmlImageProperties image;
  qw::CssCellProperties cell;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  // Low byte first: 0x50 0x00 gives u'P'. Testing i + 1 < size drops an odd last byte and, unlike
  // size - 1, does not wrap around for empty input.
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  Importer importer;
  qw::CssParser sheet_parser(importer.units);
  // When parsing gives no list, the rules stay empty and the cascade below still runs.
  if (std::optional<qw::CssElementList> rules = sheet_parser.Parse(text))
    importer.rules = std::move(*rules);
  qw::CssParser attribute_parser(importer.units);
  (void)attribute_parser.ParseAttribute(text);
  const std::optional<qw::CssElementList> style = attribute_parser.TakeElements();

  const Tag div(2, u"MAIN", {u"a", u"b"});
  const Tag p(1, u"", {u"b"});
  // Outermost first, with the P being styled last. Both tags carry class b, but only the DIV has
  // an id and class a.
  importer.stack = {&div, &p};
  // The list is tested for emptiness before front() is called; with no inline declarations the
  // helper gets a null pointer.
  qw::TagBaseHelper(importer, p)
      .ApplyMatchingStyles(style && !style->empty() ? &style->front()->Properties() : nullptr);

  (void)qw::html::GetColorValue(text);
  (void)qw::html::ConvertPixelsValueToWidthUnitInfo(importer.units, text);
  qw::HtmlBordersProperties borders;
  qw::html::ImportBordersWidths(importer.units, text, borders);
  qw::html::ImportBordersColors(text, borders);
  (void)qw::html::ParseMediaAttribute(text);
  return 0;
}
