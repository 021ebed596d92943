// Style sheets: the records, the parser with selectors, the property handlers and the cascade.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formats/html/css/css_application.h"
#include "formats/html/css/css_property_table.h"
#include "formats/html/css/units_only_model.h"
#include "model/core/unit_converters.h"

namespace qw {
namespace {

// Each UTF-16 unit is cut to one char, which keeps ASCII text only. It serves the failure messages
// and no comparison.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Fonts pinned for the tests: only these count as installed.
class PinnedFonts {
 public:
  // SetInstalledFontCheck returns the check it replaces, which is kept for the destructor. The
  // names are compared in upper case, so the parser's lookups of "Arial" reach the check as ARIAL.
  PinnedFonts()
      : previous_(CssParser::SetInstalledFontCheck([](std::u16string_view name) {
          return name == u"ARIAL" || name == u"TIMES NEW ROMAN" || name == u"COURIER NEW";
        })) {}
  // The check is shared by all parsers, so without this step the three-font list would leak into
  // later tests of the same process.
  ~PinnedFonts() { CssParser::SetInstalledFontCheck(std::move(previous_)); }

 private:
  CssInstalledFontCheck previous_;
};

// Each test gets its own model and has the fonts pinned for as long as it runs, so font results do
// not depend on the machine.
class CssSheetTest : public ::testing::Test {
 protected:
  // The properties one style attribute gives.
  CssProperties Styled(std::u16string_view style) {
    CssParser parser(*model_);
    (void)parser.ParseAttribute(style);
    // There is no list for an empty attribute and an empty list when no declaration found a
    // handler. Both fall through to untouched properties, so IsDefaultProperties on the result
    // means that the style set nothing.
    std::optional<CssElementList> elements = parser.TakeElements();
    CssProperties properties(model_->UnitConverter());
    // A style attribute gives a single element, so the front one holds all its declarations. They
    // are copied because the list dies when this method returns.
    if (elements && !elements->empty()) properties.CopyFrom(elements->front()->Properties());
    return properties;
  }

  std::unique_ptr<UnitsOnlyModel> model_ = UnitsOnlyModel::Create();
  PinnedFonts fonts_;
};

// ---- records ----

TEST_F(CssSheetTest, RecordsKeepTheirFlags) {
  HtmlBorderProperty side;
  // An explicit zero width beats the line style: the border becomes None although Double was set.
  side.SetWidth(0);
  side.SetLineStyle(BorderLineStyle::Double);
  BorderInfo border;
  side.Apply(border);
  EXPECT_EQ(border.style, BorderLineStyle::None);
  // With no width set at all, the style goes through. The same border is reused, so its change
  // from None back to Double proves that Apply wrote it.
  HtmlBorderProperty no_width;
  no_width.SetLineStyle(BorderLineStyle::Double);
  no_width.Apply(border);
  EXPECT_EQ(border.style, BorderLineStyle::Double);

  HtmlTableProperties table;
  // The type decides whether a spacing counts as set, not the number. Auto with 0 leaves the
  // copy's flag off, while ModelUnits with 0 turns it on.
  table.SetCellSpacing({WidthUnitType::Auto, 0});
  HtmlTableProperties copy;
  copy.CopyFrom(table);
  EXPECT_FALSE(copy.UseCellSpacing());
  table.SetCellSpacing({WidthUnitType::ModelUnits, 0});
  copy.CopyFrom(table);
  EXPECT_TRUE(copy.UseCellSpacing());

  HtmlTableProperties collapsed;
  collapsed.SetBorderCollapse(BorderCollapse::Collapse);
  // The left side has no collapse setting of its own, so the merge must bring over both the value
  // and its flag from the argument.
  const HtmlTableProperties merged = HtmlTableProperties().MergeWith(collapsed);
  EXPECT_TRUE(merged.UseBorderCollapse());
  EXPECT_EQ(merged.BorderCollapse(), BorderCollapse::Collapse);
  // A negative width is refused with an exception rather than clamped.
  EXPECT_THROW(table.SetWidth({WidthUnitType::ModelUnits, -1}), RichEditException);

  CssProperties properties(model_->UnitConverter());
  EXPECT_TRUE(properties.IsDefaultProperties());
  // Raw properties are written through the returned reference and count as content, so one entry
  // is enough to make the record non-default. Reset must clear them too.
  properties.RawProperties()[u"mso-spacerun"] = u"yes";
  EXPECT_FALSE(properties.IsDefaultProperties());
  properties.Reset();
  EXPECT_TRUE(properties.IsDefaultProperties());
  // The float alone also makes the record non-default; forgetting it in that test would let a
  // style with only a float pass for an empty one.
  properties.SetCssFloat(HtmlCssFloat::Left);
  EXPECT_FALSE(properties.IsDefaultProperties());

  RelativeProperties relative;
  relative.SetUnitRelativeFontSize(u"em");
  relative.SetUnitRelativeWidth(u"px");
  EXPECT_TRUE(relative.HasRelativeProperties());
  // Clear has to drop both units, since either one left behind would keep the record relative.
  relative.Clear();
  EXPECT_FALSE(relative.HasRelativeProperties());

  HtmlListLevelProperties level;
  level.SetStart(3);
  // A start number by itself does not make the level non-default.
  EXPECT_TRUE(level.IsDefaultProperties());
}

// ---- the parser ----

// Every declaration that found a handler, by selector.
class RecordingSheetParser final : public CustomCssParser {
 public:
  // The colour handler stores the raw word in the font name, which serves as a free text slot
  // here. The test can then compare "red" itself instead of a converted colour.
  explicit RecordingSheetParser(const CustomDocumentModel& model) : CustomCssParser(model) {
    table_.Add(u"color", [](CssProperties& properties, const std::vector<std::u16string>& values) {
      properties.CssCharacterProperties().SetFontName(values[0]);
    });
  }

 protected:
  const CssKeywordTranslatorTable& KeywordTable() const override { return table_; }

 private:
  CssKeywordTranslatorTable table_;
};

TEST_F(CssSheetTest, StyleSheetsGiveOneElementPerSelector) {
  // One entry is expected per selector, not per rule, so "h1, h2" gives two entries with the same
  // colour.
  struct Case {
    const char16_t* sheet;
    std::vector<std::pair<std::u16string, std::u16string>> elements;  // subject name, colour
  };
  // Comments may stand anywhere, even one closed by two stars. The @media block is skipped
  // together with its nested rule, a block without its closing brace gives nothing, and so does a
  // rule whose declarations find no handler. The empty part after "p," adds no element, and
  // !important is cut from the value.
  const Case cases[] = {
      {u"p { color: red }", {{u"P", u"red"}}},
      {u"h1, h2 { color: blue }", {{u"H1", u"blue"}, {u"H2", u"blue"}}},
      {u"/* a */ p /* b */ { /* c */ color: /* d */ red /* e **/ }", {{u"P", u"red"}}},
      {u"a/b { color: red }", {{u"A", u"red"}}},
      {u"@media print { p { color: red } }", {}},
      {u"p { color: red", {}},
      {u"p { unknown: 1 }", {}},
      {u"p, { color: red }", {{u"P", u"red"}}},
      {u"p { color: red } div { color: green !important }", {{u"P", u"red"}, {u"DIV", u"green"}}},
  };
  for (const Case& c : cases) {
    RecordingSheetParser parser(*model_);
    std::optional<CssElementList> elements = parser.Parse(c.sheet);
    // Text that gives no element still yields a list, just an empty one. No list at all is kept
    // for empty text, as checked after the loop.
    ASSERT_TRUE(elements.has_value()) << Narrow(c.sheet);
    std::vector<std::pair<std::u16string, std::u16string>> seen;
    for (size_t i = 0; i < elements->size(); ++i) {
      const CssElement& element = *(*elements)[i];
      // The index runs on over selectors and rules within one sheet: H1 gets 0 and H2 gets 1.
      EXPECT_EQ(element.Index(), static_cast<int32_t>(i));
      // The last element of a selector is its subject, the tag that the rule styles. back() needs
      // a selector with at least one element, which the rows guarantee by naming a tag.
      seen.emplace_back(element.Selector().Elements().back().simple_selector.name,
                        element.Properties().CssCharacterProperties().Info().font_name);
    }
    EXPECT_EQ(seen, c.elements) << Narrow(c.sheet);
  }
  // One parser is used for several texts in a row here, so results left from an earlier call would
  // show up in a later check.
  RecordingSheetParser parser(*model_);
  EXPECT_FALSE(parser.Parse(u"").has_value());
  EXPECT_EQ(parser.ParseAttribute(u"color: red; font-weight: bold"), 1);
  std::optional<CssElementList> attribute = parser.TakeElements();
  ASSERT_TRUE(attribute.has_value());
  ASSERT_EQ(attribute->size(), 1u);
  // The element of a style attribute has a selector without elements. Code that asks for the
  // subject with back() must not be given such an element.
  EXPECT_EQ(attribute->front()->Selector().Elements().size(), 0u);
  (void)parser.ParseAttribute(u"unknown: 1");
  attribute = parser.TakeElements();
  ASSERT_TRUE(attribute.has_value());
  // The text was read but nothing was handled: a list is present and empty, unlike for the empty
  // attribute below.
  EXPECT_TRUE(attribute->empty());
  (void)parser.ParseAttribute(u"");
  EXPECT_FALSE(parser.TakeElements().has_value());
}

// ---- selectors ----

TEST(CssSelectors, GrammarAsTable) {
  // One inner list stands for one selector, with one string for each of its elements from left to
  // right.
  struct Case {
    const char16_t* text;
    // Each selector as its elements: combinator code (' ' none, 'w', '>', '+'), name, id,
    // classes joined by '.', pseudo-classes joined by ':'.
    std::vector<std::vector<std::u16string>> selectors;
  };
  const auto describe = [](const Selector& selector) {
    std::vector<std::u16string> out;
    for (const SelectorElement& element : selector.Elements()) {
      // The combinator's numeric value is the index, so this array must keep the order of the
      // enum. A new combinator needs a new code here, or the access runs past the end.
      static constexpr char16_t kCodes[] = {u' ', u'w', u'>', u'+'};
      std::u16string text(1, kCodes[static_cast<int>(element.combinator)]);
      text += element.simple_selector.name + u"#" + element.simple_selector.id;
      for (const std::u16string& c : element.simple_selector.classes) text += u"." + c;
      for (const std::u16string& p : element.simple_selector.pseudo_classes) text += u":" + p;
      // The three parts are divided by bars, so a missing connector or value stays visible:
      // [title] becomes [TITLE||].
      for (const SelectorAttribute& a : element.simple_selector.selector_attributes)
        text += u"[" + a.attribute_name + u"|" + a.attribute_connector + u"|" + a.attribute_value +
                u"]";
      out.push_back(text);
    }
    return out;
  };
  // Tag names, ids and attribute names come out in upper case, while classes, pseudo-classes and
  // attribute values keep their spelling. A dangling combinator, "div >", discards the selector,
  // but a trailing comma only ends the list. Empty text still gives one selector, with one element
  // that has neither name nor id.
  const Case cases[] = {
      {u"div, p", {{u" DIV#"}, {u" P#"}}},
      {u"div p", {{u" DIV#", u"wP#"}}},
      {u"div > p", {{u" DIV#", u">P#"}}},
      {u"h1 + p", {{u" H1#", u"+P#"}}},
      {u"div >", {}},
      {u"p,", {{u" P#"}}},
      {u"", {{u" #"}}},
      {u".a.b", {{u" #.a.b"}}},
      {u"#x", {{u" #X"}}},
      {u"*", {{u" *#"}}},
      {u"a:hover:focus", {{u" A#:hover:focus"}}},
      {u"[title]", {{u" #[TITLE||]"}}},
      {u"[lang|=en]", {{u" #[LANG||=|en]"}}},
      {u"[href$='x.pdf']", {{u" #[HREF|$=|x.pdf]"}}},
      {u"[data-x=1]", {{u" #[DATA||]"}}},
  };
  for (const Case& c : cases) {
    // The selectors are owned by this list, so describe returns plain strings that do not point
    // into it.
    const SelectorList selectors = SelectorParser(c.text).Parse();
    std::vector<std::vector<std::u16string>> seen;
    for (const auto& selector : selectors) seen.push_back(describe(*selector));
    EXPECT_EQ(seen, c.selectors) << Narrow(c.text);
  }
}

TEST(CssSelectors, SpecificityClampsEachPart) {
  std::u16string twenty, three_hundred;
  for (int i = 0; i < 20; ++i) twenty += u".c";
  for (int i = 0; i < 300; ++i) three_hundred += u".c";
  // An id weighs 65536, a class 256 and a name 1, so "#a .b p" is 65536 + 256 + 1 = 65793. Twenty
  // classes give 20 * 256 = 5120. Three hundred are clamped to 255, and 255 * 256 = 65280 stays
  // below the weight of one id. The star counts like a name.
  const std::pair<std::u16string, int32_t> cases[] = {
      {u"#a .b p", 65536 + 256 + 1}, {u"*", 1}, {twenty, 5120}, {three_hundred, 65280}};
  for (const auto& [text, specificity] : cases)
    EXPECT_EQ(SelectorParser(text).Parse().front()->Specificity(), specificity) << Narrow(text);
  // A huge selector costs linear time and cannot carry into the id part.
  std::u16string huge;
  for (int i = 0; i < 100000; ++i) huge += u".c";
  // The clamp holds here as well: 100000 classes weigh the same as 255.
  EXPECT_EQ(SelectorParser(huge).Parse().front()->Specificity(), 255 * 256);
}

// ---- handlers ----

TEST_F(CssSheetTest, KeywordHandlersAsTable) {
  using Check = std::function<bool(const CssProperties&)>;
  // Binding the temporary lambda to a const reference keeps it alive to the end of the test, so
  // the checks below can capture it by reference.
  const auto& character = [](const CssProperties& p) -> const CharacterFormattingBase& {
    return p.CssCharacterProperties();
  };
  const auto& paragraph = [](const CssProperties& p) -> const ParagraphFormattingInfo& {
    return p.CssParagraphProperties().Info();
  };
  using O = UsedParagraphFormattingOption;
  // Whether a value is matched without regard to case depends on the handler: "Center" works for
  // text-align, but NOWRAP sets nothing for white-space. A later value does not always undo an
  // earlier one: after display: none, display: block leaves the text hidden.
  const std::pair<const char16_t*, Check> cases[] = {
      {u"TEXT-ALIGN: Center",
       [&](auto& p) { return paragraph(p).alignment == ParagraphAlignment::Center; }},
      {u"float: LEFT",
       [](auto& p) {
         // One declaration feeds two records. The table alignment accepts LEFT in capitals, while
         // the image float is set only by the lower-case word in the next row.
         return p.TableProperties().TableAlignment() == RichEditTableRowAlignment::Left &&
                !p.ImageProperties().UseCssFloat();
       }},
      {u"float: left",
       [](auto& p) { return p.ImageProperties().CssFloat() == HtmlCssFloat::Left; }},
      {u"float: center",
       [](auto& p) {
         // center has a meaning for the table row alignment only, so the image float must stay
         // unset.
         return p.TableProperties().TableAlignment() == RichEditTableRowAlignment::Center &&
                !p.ImageProperties().UseCssFloat();
       }},
      {u"white-space: NOWRAP", [](auto& p) { return p.IsDefaultProperties(); }},
      {u"white-space: nowrap", [](auto& p) { return p.CellProperties().NoWrap(); }},
      {u"display: none; display: block", [&](auto& p) { return character(p).Info().hidden; }},
      {u"text-decoration: underline line-through",
       [&](auto& p) {
         // Both words of one declaration take effect; the second does not replace the first.
         return character(p).Info().font_underline_type == UnderlineType::Single &&
                character(p).Info().font_strikeout_type == StrikeoutType::Single;
       }},
      {u"text-decoration: none underline",
       [&](auto& p) {
         // Here none does not end the reading: the underline after it still applies, and the
         // strikeout ends as None.
         return character(p).Info().font_underline_type == UnderlineType::Single &&
                character(p).Info().font_strikeout_type == StrikeoutType::None;
       }},
      {u"vertical-align: super",
       [](auto& p) {
         // super is taken as top alignment for the cell, and the same declaration marks the row's
         // alignment as set.
         return p.CellProperties().VerticalAlignment() == VerticalAlignment::Top &&
                p.RowProperties().UseVerticalAlignment();
       }},
      {u"vertical-align: middle, bottom", [](auto& p) { return p.IsDefaultProperties(); }},
      {u"list-style: square; list-style-type: none",
       [](auto& p) { return p.IsDefaultProperties(); }},
      {u"list-style-type: circle",
       [](auto& p) {
         // A circle is a bullet level whose font name is fixed by the handler, so it does not pass
         // through the installed font check.
         return p.ListLevelProperties().Format() == NumberingFormat::Bullet &&
                p.ListLevelProperties().BulletFontName() == u"Courier New";
       }},
      {u"mso-pagination: widow-orphan, lines-together",
       [&](auto& p) { return paragraph(p).keep_lines_together; }},
      {u"mso-pagination: widow-orphan lines-together",
       [](auto& p) { return p.IsDefaultProperties(); }},
      {u"page-break-before: auto", [](auto& p) { return p.IsDefaultProperties(); }},
      {u"page-break-after: avoid", [&](auto& p) { return paragraph(p).keep_with_next; }},
      {u"mso-margin-top-alt: auto", [&](auto& p) { return paragraph(p).before_auto_spacing; }},
      {u"hover: x; cursor: pointer; nonsense: 1", [](auto& p) { return p.IsDefaultProperties(); }},
      {u"text-transform: uppercase", [&](auto& p) { return character(p).Info().all_caps; }},
      {u"mso-spacerun: yes",
       [](auto& p) {
         // Casting const away is well defined because the object is the non-const temporary made
         // by Styled. at() throws when the name is missing, so a lost entry cannot pass as an
         // empty value.
         return const_cast<CssProperties&>(p).RawProperties().at(u"mso-spacerun") == u"yes";
       }},
      // Colours.
      {u"color: RED", [&](auto& p) { return character(p).Info().fore_color == 0xFFFF0000; }},
      // No colour sets nothing: the colour around stays.
      {u"color: transparent", [](auto& p) { return p.IsDefaultProperties(); }},
      {u"color: inherit; background-color: inherit",
       [](auto& p) { return p.IsDefaultProperties(); }},
      {u"background: url(x.png) no-repeat red",
       [&](auto& p) {
         // The shorthand passes over the url and the repeat word and finds the colour wherever it
         // stands. It writes the colour to the characters, the paragraph, the cell and the table.
         return character(p).Info().back_color == 0xFFFF0000 &&
                paragraph(p).back_color == 0xFFFF0000 &&
                p.CellProperties().BackgroundColor() == 0xFFFF0000 &&
                p.TableProperties().BackgroundColor() == 0xFFFF0000;
       }},
      {u"background: rgb(1, 2, 3)", [](auto& p) { return p.IsDefaultProperties(); }},
      {u"background-color: blue",
       [&](auto& p) {
         // Unlike the shorthand, background-color leaves the paragraph alone, so the paragraph's
         // flag is tested and not only its colour.
         return character(p).Info().back_color == 0xFF0000FF &&
                p.CellProperties().BackgroundColor() == 0xFF0000FF &&
                !p.CssParagraphProperties().Options().GetValue(O::UseBackColor);
       }},
  };
  // Styled's temporary lives to the end of the full expression, so the references that the checks
  // take into it stay valid while they run.
  for (const auto& [style, check] : cases) EXPECT_TRUE(check(Styled(style))) << Narrow(style);
}

TEST_F(CssSheetTest, FontHandlersAsTable) {
  // -1 stands for "not set", so a size that was never written cannot be mistaken for a stored
  // number.
  const auto size = [](const CssProperties& p) {
    return p.CssCharacterProperties().Options().GetValue(
               UsedCharacterFormattingOption::UseDoubleFontSize)
               ? p.CssCharacterProperties().Info().double_font_size
               : -1;
  };
  // Sizes are in half points: 12pt is 24 and medium, 27, is 13.5 points. Zero, negative and
  // unreadable sizes leave the font alone. 150% is not resolved yet and is held as 150 * 2 = 300
  // with its unit kept aside. The huge size is capped at 65535 instead of overflowing.
  const std::pair<const char16_t*, int32_t> sizes[] = {
      {u"font-size: medium", 27},    {u"font-size: small", 24},
      {u"font-size: larger", 27},    {u"font-size: smaller", 20},
      {u"font-size: 12pt", 24},      {u"font-size: 0", -1},
      {u"font-size: -3pt", -1},      {u"font-size: big", -1},
      {u"font-size: 150%", 300},     {u"font-size: 150%; font-size: 10pt", 20},
      {u"font-size: 1e30pt", 65535},
  };
  for (const auto& [style, expected] : sizes)
    EXPECT_EQ(size(Styled(style)), expected) << Narrow(style);
  EXPECT_EQ(Styled(u"font-size: 150%").RelativeProperties().unit_relative_font_size, u"%");
  // The later absolute size must also clear the unit. If "%" stayed behind, the 10pt would still
  // be marked as relative.
  EXPECT_EQ(
      Styled(u"font-size: 150%; font-size: 10pt").RelativeProperties().unit_relative_font_size,
      u"");

  // Three results are told apart: 1 for bold, 0 for explicitly not bold, and -1 for no weight set.
  const auto bold = [&](const char16_t* style) {
    const CssProperties p = Styled(style);
    if (!p.CssCharacterProperties().Options().GetValue(UsedCharacterFormattingOption::UseFontBold))
      return -1;
    return p.CssCharacterProperties().Info().font_bold ? 1 : 0;
  };
  EXPECT_EQ(bold(u"font-weight: 700"), 1);
  EXPECT_EQ(bold(u"font-weight: bold"), 1);
  // 550 and heavy are not recognised and set nothing, whereas lighter actively switches bold off.
  // The difference matters when the text around is bold.
  EXPECT_EQ(bold(u"font-weight: 550"), -1);
  EXPECT_EQ(bold(u"font-weight: heavy"), -1);
  EXPECT_EQ(bold(u"font-weight: lighter"), 0);
  EXPECT_TRUE(Styled(u"font-style: oblique").CssCharacterProperties().Info().font_italic);

  // The first installed name wins. When none is installed, the last one in the list is taken, so
  // "Other Missing" is kept although it is not there. The generic monospace is turned into a real
  // font.
  const std::pair<const char16_t*, const char16_t*> families[] = {
      {u"font-family: Nowhere Sans, Arial", u"Arial"},
      {u"font-family: Nowhere, 'Other Missing'", u"Other Missing"},
      {u"font-family: monospace", u"Courier New"},
      {u"font-family: Arial, Nowhere", u"Arial"},
  };
  for (const auto& [style, name] : families)
    EXPECT_EQ(Styled(style).CssCharacterProperties().Info().font_name, name) << Narrow(style);

  {
    // The family is unquoted and has three words, so everything after the size has to be joined
    // again into one name.
    const CssProperties p = Styled(u"font: italic bold 12pt/14pt Times New Roman");
    const CharacterFormattingInfo& c = p.CssCharacterProperties().Info();
    EXPECT_TRUE(c.font_italic);
    EXPECT_TRUE(c.font_bold);
    EXPECT_EQ(c.double_font_size, 24);
    EXPECT_EQ(c.font_name, u"Times New Roman");
    EXPECT_EQ(p.CssParagraphProperties().Info().line_spacing_type, ParagraphLineSpacing::AtLeast);
    // The part after the slash is the line height: 14 points times 20 units is 280.
    EXPECT_FLOAT_EQ(p.CssParagraphProperties().Info().line_spacing, 280);
  }
  {
    const CssProperties p = Styled(u"font: small/1.2 Arial");
    EXPECT_EQ(p.CssCharacterProperties().Info().double_font_size, 24);
    // Without a unit the line height is a factor of the line, so it is stored as 1.2 and not
    // turned into a length.
    EXPECT_EQ(p.CssParagraphProperties().Info().line_spacing_type, ParagraphLineSpacing::Multiple);
    EXPECT_FLOAT_EQ(p.CssParagraphProperties().Info().line_spacing, 1.2f);
    EXPECT_EQ(p.CssCharacterProperties().Info().font_name, u"Arial");
  }
  {
    // The style must come before the weight: the shorthand stops at "italic".
    const CssProperties p = Styled(u"font: bold italic 12pt Arial");
    // What was read before the stop is kept: bold is set, but the size and the family after
    // "italic" never arrive.
    EXPECT_TRUE(p.CssCharacterProperties().Info().font_bold);
    EXPECT_FALSE(p.CssCharacterProperties().Options().GetValue(
        UsedCharacterFormattingOption::UseDoubleFontSize));
    EXPECT_FALSE(
        p.CssCharacterProperties().Options().GetValue(UsedCharacterFormattingOption::UseFontName));
  }
  // 12px is 9 points, so 18 half points. The shorthand takes a size here without a family after
  // it.
  EXPECT_EQ(size(Styled(u"font: 12px")), 18);
  // An unknown first word stops the shorthand before anything is set, even though a valid size and
  // family follow.
  EXPECT_TRUE(Styled(u"font: nonsense 12pt Arial").IsDefaultProperties());

  // A factor of 1.5 or 2 is stored as its own spacing type, and a percentage is treated as the
  // same factor. Other factors become Multiple, and a length becomes a minimum height.
  const std::pair<const char16_t*, ParagraphLineSpacing> heights[] = {
      {u"line-height: 1.5", ParagraphLineSpacing::Sesquialteral},
      {u"line-height: 150%", ParagraphLineSpacing::Sesquialteral},
      {u"line-height: 2", ParagraphLineSpacing::Double},
      {u"line-height: 3", ParagraphLineSpacing::Multiple},
      {u"line-height: 12pt", ParagraphLineSpacing::AtLeast},
  };
  for (const auto& [style, type] : heights)
    EXPECT_EQ(Styled(style).CssParagraphProperties().Info().line_spacing_type, type)
        << Narrow(style);
  // 12 points times 20 units per point.
  EXPECT_FLOAT_EQ(Styled(u"line-height: 12pt").CssParagraphProperties().Info().line_spacing, 240);
  EXPECT_TRUE(Styled(u"line-height: normal").IsDefaultProperties());
  // A zero line height is ignored like normal, so lines cannot collapse.
  EXPECT_TRUE(Styled(u"line-height: 0").IsDefaultProperties());
}

TEST_F(CssSheetTest, BoxAndBorderHandlersAsTable) {
  // The values are returned in CSS order: top, right, bottom, left.
  const auto margins = [&](const char16_t* style) {
    const CssProperties properties = Styled(style);
    const ParagraphFormattingInfo& p = properties.CssParagraphProperties().Info();
    return std::vector<int32_t>{p.spacing_before, p.right_indent, p.spacing_after, p.left_indent};
  };
  EXPECT_EQ(margins(u"margin: 10pt"), (std::vector<int32_t>{200, 200, 200, 200}));
  // The left margin also moves tables, so the shorthand has to reach the table indent and not just
  // the paragraph.
  EXPECT_EQ(Styled(u"margin: 10pt").TableProperties().Indent().value, 200);
  // Three values mean top, both sides, bottom, so the 2pt appears twice: 20, 40, 60, 40.
  EXPECT_EQ(margins(u"margin: 1pt 2pt 3pt"), (std::vector<int32_t>{20, 40, 60, 40}));
  EXPECT_EQ(margins(u"margin: 1pt 2pt 3pt 4pt"), (std::vector<int32_t>{20, 40, 60, 80}));
  // Too many values drop the whole declaration instead of using the first four.
  EXPECT_TRUE(Styled(u"margin: 1pt 2pt 3pt 4pt 5pt").IsDefaultProperties());
  // Space above a paragraph cannot be negative and is clamped to 0. Indents may be, so the left
  // margin below keeps its -5 * 20 = -100.
  EXPECT_EQ(margins(u"margin-top: -5pt")[0], 0);
  EXPECT_EQ(margins(u"margin-left: -5pt")[3], -100);
  EXPECT_EQ(Styled(u"margin-left: -5pt").TableProperties().Indent().value, -100);
  {
    const CssProperties p = Styled(u"margin-left: 2em");
    // The 200 is not a length yet. It is 2em held in hundredths, and only the unit recorded beside
    // it tells this apart from 10pt, which gives the same number.
    EXPECT_EQ(p.CssParagraphProperties().Info().left_indent, 200);
    EXPECT_EQ(p.RelativeProperties().unit_relative_left_indent, u"em");
  }
  {
    const CssProperties p = Styled(u"padding: 1pt 2pt 3pt");
    const CssCellProperties& cell = p.CellProperties();
    using S = CssCellProperties::Side;
    // The sides follow the rule for margins: 1pt top, 2pt left and right, 3pt bottom. Cell margins
    // carry their unit type, so the type is compared once as well.
    EXPECT_EQ(cell.CellMargin(S::Top), (WidthUnitInfo{WidthUnitType::ModelUnits, 20}));
    EXPECT_EQ(cell.CellMargin(S::Right).value, 40);
    EXPECT_EQ(cell.CellMargin(S::Left).value, 40);
    EXPECT_EQ(cell.CellMargin(S::Bottom).value, 60);
  }
  // Percentages and negative lengths have no effect on padding, whereas zero in the next check
  // counts as a real setting.
  EXPECT_TRUE(Styled(u"padding-left: 10%; padding-left: -1pt").IsDefaultProperties());
  EXPECT_TRUE(
      Styled(u"padding-top: 0").CellProperties().UseCellMargin(CssCellProperties::Side::Top));
  {
    const CssProperties p = Styled(u"width: 100px");
    // 100px is 75 points, and 75 * 20 gives 1500. The parser does not know which tag the style
    // belongs to, so the width goes to the cell, the table and the image alike.
    EXPECT_EQ(p.CellProperties().PreferredWidth(),
              (WidthUnitInfo{WidthUnitType::ModelUnits, 1500}));
    EXPECT_EQ(p.TableProperties().Width().value, 1500);
    EXPECT_EQ(p.ImageProperties().Width().value, 1500);
  }
  // Zero and auto set no width. Height differs: a zero height further down is stored.
  EXPECT_TRUE(Styled(u"width: 0; width: auto").IsDefaultProperties());
  // A percentage cannot be resolved here, so the number waits in the relative properties until the
  // cascade knows what it refers to.
  EXPECT_EQ(Styled(u"width: 50%").RelativeProperties().relative_width, 50);
  // The value is cut at the exclamation mark whatever follows it, which leaves 80 * 20 = 1600.
  EXPECT_EQ(Styled(u"width: 80pt!x").TableProperties().Width().value, 1600);
  EXPECT_TRUE(Styled(u"width: -5pt; height: -5pt").IsDefaultProperties());
  {
    const CssProperties p = Styled(u"height: 0");
    EXPECT_TRUE(p.RowProperties().UseHeight());
    // Zero is stored as a minimum height, so the row can still grow with its content.
    EXPECT_EQ(p.RowProperties().Height(), (HeightUnitInfo{0, HeightUnitType::Minimum}));
    EXPECT_TRUE(p.ImageProperties().UseHeight());
  }
  // The sign is moved into the type and the amount is stored positive: -12pt becomes Hanging with
  // 240.
  const auto indent = [&](const char16_t* style) {
    const CssProperties properties = Styled(style);
    const ParagraphFormattingInfo& p = properties.CssParagraphProperties().Info();
    return std::pair(p.first_line_indent_type, p.first_line_indent);
  };
  EXPECT_EQ(indent(u"text-indent: -12pt"), std::pair(ParagraphFirstLineIndent::Hanging, 240));
  EXPECT_EQ(indent(u"text-indent: 12pt"), std::pair(ParagraphFirstLineIndent::Indented, 240));
  EXPECT_EQ(indent(u"text-indent: 0"), std::pair(ParagraphFirstLineIndent::Indented, 0));

  const auto side = [](const HtmlBorderProperty& b) {
    return std::tuple(b.Width(), b.LineStyle(), b.Color());
  };
  {
    // 1px is 0.75 points, so 15 units. The shorthand has to fill all four sides with the same
    // three parts.
    const CssProperties p = Styled(u"border: 1px solid red");
    const auto expected = std::tuple(15, BorderLineStyle::Single, AlphaColor{0xFFFF0000});
    const HtmlBordersProperties& b = p.BordersProperties();
    EXPECT_EQ(side(b.TopBorder()), expected);
    EXPECT_EQ(side(b.LeftBorder()), expected);
    EXPECT_EQ(side(b.RightBorder()), expected);
    EXPECT_EQ(side(b.BottomBorder()), expected);
  }
  // The value is judged by its form and not by the property name, so a length given to
  // border-left-color sets the width: 2px is 30.
  EXPECT_EQ(Styled(u"border-left-color: 2px").BordersProperties().LeftBorder().Width(), 30);
  // The parts may come in any order, and the blanks inside rgb(...) must not split the colour.
  EXPECT_EQ(side(Styled(u"border-top: rgb(1, 2, 3) 2px dotted").BordersProperties().TopBorder()),
            std::tuple(30, BorderLineStyle::Dotted, AlphaColor{0xFF010203}));
  {
    // This has to be a copy, because the properties returned by Styled die at the end of the
    // statement and a reference into them would dangle. With two values the first is for top and
    // bottom and the second for left and right.
    const HtmlBordersProperties b = Styled(u"border-style: solid dashed").BordersProperties();
    EXPECT_EQ(b.TopBorder().LineStyle(), BorderLineStyle::Single);
    EXPECT_EQ(b.LeftBorder().LineStyle(), BorderLineStyle::Dashed);
  }
  {
    // Three values mean top, both sides, bottom, so green lands on left and right.
    const HtmlBordersProperties b = Styled(u"border-color: red green blue").BordersProperties();
    EXPECT_EQ(b.TopBorder().Color(), 0xFFFF0000);
    EXPECT_EQ(b.LeftBorder().Color(), 0xFF008000);
    EXPECT_EQ(b.RightBorder().Color(), 0xFF008000);
    EXPECT_EQ(b.BottomBorder().Color(), 0xFF0000FF);
  }
  {
    const HtmlBordersProperties b =
        Styled(u"border-width: thin medium thick 1px").BordersProperties();
    // The widths are listed as top, right, bottom, left, the order in which four values are given.
    // thin, medium and thick come out as 30, 60 and 90, which equals 2, 4 and 6 pixels.
    EXPECT_EQ(std::vector<int32_t>({b.TopBorder().Width(), b.RightBorder().Width(),
                                    b.BottomBorder().Width(), b.LeftBorder().Width()}),
              (std::vector<int32_t>{30, 60, 90, 15}));
  }
  EXPECT_EQ(Styled(u"border-collapse: COLLAPSE").TableProperties().BorderCollapse(),
            BorderCollapse::Collapse);
}

// The hundred and three names, and the tab count of Word's tab spans, which the reader takes back
// as tabs.
// Beside the hundred and three names, the three properties our page says list numbers with.
TEST(CssPropertyTable, HoldsTheHundredAndSixNamesAndTheTabCount) {
  // 103 names, the 3 list properties and the tab count make 107. Adding a handler to the table
  // means raising this number.
  EXPECT_EQ(CssParser::PropertyNames().size(), 107u);
  // Counting to exactly one catches a name listed twice as well as a missing one.
  for (std::u16string_view name : {u"--list-level-text", u"--list-level-format", u"--list-label"})
    EXPECT_EQ(
        std::count(CssParser::PropertyNames().begin(), CssParser::PropertyNames().end(), name), 1);
  EXPECT_EQ(std::count(CssParser::PropertyNames().begin(), CssParser::PropertyNames().end(),
                       std::u16string_view(u"mso-tab-count")),
            1);
  // The lookup must use upper case, as Find does not fold the name.
  EXPECT_NE(CssParser::GlobalKeywordTable().Find(u"MSO-SPACERUN"), nullptr);
}

// ---- the cascade ----

struct FakeTag final : ICssStyledTag {
  // Inside the parentheses the names mean the parameters and outside them the members, so each
  // moved value lands in the field of the same name.
  FakeTag(int32_t name_id, std::u16string id = {}, std::vector<std::u16string> classes = {})
      : name_id(name_id), id(std::move(id)), classes(std::move(classes)) {}
  int32_t NameId() const override { return name_id; }
  const std::u16string& Id() const override { return id; }
  const std::vector<std::u16string>& Classes() const override { return classes; }
  int32_t name_id;
  // The tests write ids in upper case, because the selector parser raises the id of "#main" to
  // MAIN. Classes keep their spelling and are matched without regard to case.
  std::u16string id;
  std::vector<std::u16string> classes;
};

// Stands in for the importer that the cascade works on. It supplies the open tags and the rules
// and owns the formatting records that the cascade changes, which the tests read afterwards.
class FakeImporter final : public ICssStyleContext {
 public:
  explicit FakeImporter(const UnitsOnlyModel& model) : model(&model) {
    // 24 half points, the same as the old and the root font size here, so every relative unit
    // starts from 12 points.
    character.SetDoubleFontSize(24);
  }
  std::optional<int32_t> GetTagNameId(std::u16string_view name) const override {
    // The numbers must agree with those passed to FakeTag, where 1 is a P and 2 a DIV. Keys are in
    // upper case like the names from the selector parser, and std::less<> allows the lookup by
    // string view without building a string.
    static const std::map<std::u16string, int32_t, std::less<>> kIds = {
        {u"P", 1}, {u"DIV", 2}, {u"SPAN", 3}, {u"H1", 4}, {u"A", 5}, {u"BR", 6}};
    const auto found = kIds.find(name);
    if (found == kIds.end()) return std::nullopt;
    return found->second;
  }
  const CssElementList& StyleTagCollection() const override { return rules; }
  int32_t TagsStackCount() const override { return static_cast<int32_t>(stack.size()); }
  const ICssStyledTag& TagsStackItem(int32_t index) const override { return *stack[index]; }
  int32_t InnermostOldDoubleFontSize() const override { return old_double_font_size; }
  const std::vector<CssElementAttribute>& CurrentElementAttributes() const override {
    return attributes;
  }
  CssPositionProperties Position() override {
    // The pointers lead into this object, so the cascade changes these fields directly. The order
    // has to follow the members of CssPositionProperties.
    return {&character, &paragraph, &list_level, &table, &row, &image, &cell};
  }
  int32_t RootDoubleFontSize() const override { return 24; }
  int32_t PageWidth() const override { return 10000; }
  const DocumentModelUnitConverter& UnitConverter() const override {
    return model->UnitConverter();
  }
  const CssRuleIndex* RuleIndex() override {
    // Without an index the cascade tests each rule itself, which gives the reference result for
    // the comparison test.
    if (!use_index) return nullptr;
    // Updating on every request takes in rules added since the last call.
    index.Update(rules, *this);
    return &index;
  }

  void AddSheet(std::u16string_view sheet) {
    CssParser parser(*model);
    // Empty text gives no list, so there may be nothing to append. Otherwise the elements are
    // moved behind the existing rules, which keeps the order in which sheets were added.
    std::optional<CssElementList> elements = parser.Parse(sheet);
    if (elements)
      for (auto& element : *elements) rules.push_back(std::move(element));
  }

  // Not owned: the model has to outlive the importer.
  const UnitsOnlyModel* model;
  CssElementList rules;
  // Not owned either, and ordered from the outermost tag to the innermost.
  std::vector<const ICssStyledTag*> stack;
  int32_t old_double_font_size = 24;
  std::vector<CssElementAttribute> attributes;
  CssCharacterFormatting character;
  CssParagraphFormatting paragraph;
  HtmlListLevelProperties list_level;
  HtmlTableProperties table;
  HtmlTableRowProperties row;
  HtmlImageProperties image;
  CssCellProperties cell;
  bool use_index = false;
  CssRuleIndex index;
};

TEST(CssCascade, SelectorsMatchTheOpenTags) {
  const auto model = UnitsOnlyModel::Create();
  // The two P tags are separate objects, so one stack can hold a P outside and another inside the
  // DIV.
  const FakeTag p1(1), div(2, u"MAIN", {u"Box"}), p2(1), span(3), br(6);
  struct Case {
    const char16_t* selector;
    std::vector<const FakeTag*> stack;
    const FakeTag* tag;
    std::vector<CssElementAttribute> attributes;
    bool matches;
  };
  // In the first row the BR is not on the stack and is matched through the P around it. "div > p"
  // fails as soon as a SPAN stands between the two. "[lang|=en]" accepts the value itself or the
  // value followed by a hyphen, without regard to case, so EN-us matches. The empty selector fits
  // any tag.
  const Case cases[] = {
      {u"p", {&div, &p1}, &br, {}, true},
      {u"div p", {&div, &p1}, &p1, {}, true},
      {u"div p", {&p1}, &p1, {}, false},
      {u"div > p", {&div, &p1}, &p1, {}, true},
      {u"div > p", {&div, &span, &p1}, &p1, {}, false},
      {u"h1 + p", {&p1}, &p1, {}, true},
      {u"a:hover", {&p1}, &p1, {}, false},
      {u"div p span", {&p1, &div, &p2, &span}, &span, {}, false},
      {u"div.box", {&div}, &div, {}, true},
      {u"#main", {&div}, &div, {}, true},
      // A condition after an id or a class is one more condition, not part of the name.
      {u"#main.box", {&div}, &div, {}, true},
      {u"#main.other", {&div}, &div, {}, false},
      {u".box#main", {&div}, &div, {}, true},
      {u"div.box>p", {&div, &p1}, &p1, {}, true},
      {u"[class~=b]", {&p1}, &p1, {{u"CLASS", u"a b"}}, false},
      {u"[lang|=en]", {&p1}, &p1, {{u"LANG", u"EN-us"}}, true},
      {u"[lang|=en]", {&p1}, &p1, {{u"LANG", u"en"}}, true},
      {u"div[title=x] p", {&div, &p1}, &p1, {{u"TITLE", u"x"}}, true},
      {u"@media print", {&p1}, &p1, {}, false},
      {u"", {&p1}, &p1, {}, true},
  };
  for (const Case& c : cases) {
    FakeImporter importer(*model);
    importer.stack.assign(c.stack.begin(), c.stack.end());
    importer.attributes = c.attributes;
    TagBaseHelper helper(importer, *c.tag);
    const SelectorList selectors = SelectorParser(c.selector).Parse();
    // front() on an empty list is undefined, so a selector that was discarded has to end the test
    // here.
    ASSERT_FALSE(selectors.empty()) << Narrow(c.selector);
    EXPECT_EQ(helper.Matches(*selectors.front()), c.matches) << Narrow(c.selector);
  }
}

// The index by subject hands a tag exactly the rules that walking all of them would match.
TEST(CssCascade, TheRuleIndexChoosesAsTestingEveryRuleDoes) {
  const auto model = UnitsOnlyModel::Create();
  // The P carries one class in two spellings. An index that folds case meets the same key twice
  // for this tag and must still agree with the plain walk.
  const FakeTag p(1, u"", {u"Box", u"box"}), div(2, u"MAIN", {u"Other"}), span(3), br(6);
  // Each entry is the stack and the tag to style. The BR appears once inside a P and once with
  // nothing open, where no surrounding tag can help.
  const std::vector<std::pair<std::vector<const FakeTag*>, const FakeTag*>> tags = {
      {{&p}, &p}, {{&div}, &div}, {{&div, &p}, &p}, {{&p}, &br}, {{&span}, &span}, {{}, &br}};
  // The subjects vary in what an index can file them under: a name, a class, an id, the star, an
  // unknown name or an attribute alone.
  const char16_t* const rules[] = {u"p",       u"P.box",   u".BOX",     u"#main",  u"#MAIN",
                                   u"div",     u"*",       u"div p",    u"span.x", u"x-unknown",
                                   u"[title]", u"p#x.box", u".box.zzz", u"div *",  u"div > .Box"};
  for (const char16_t* rule : rules) {
    for (const auto& [stack, tag] : tags) {
      AlphaColor colors[2];
      for (const bool use_index : {false, true}) {
        FakeImporter importer(*model);
        importer.use_index = use_index;
        importer.stack.assign(stack.begin(), stack.end());
        // A second rule added later is indexed too.
        importer.AddSheet(std::u16string(rule) + u" { color: red }");
        (void)importer.RuleIndex();
        // No tag in the table is an H1, so this rule must not colour anything on either path.
        importer.AddSheet(u"h1 { color: blue }");
        TagBaseHelper(importer, *tag).ApplyMatchingStyles(nullptr);
        // The bool picks the slot: 0 without the index, 1 with it.
        colors[use_index] = importer.character.Info().fore_color;
      }
      // The two ways are compared with each other and not with a fixed colour, so the pairs where
      // the rule does not match are checked as well.
      EXPECT_EQ(colors[0], colors[1]) << Narrow(rule) << " " << stack.size();
    }
  }
}

TEST(CssCascade, RulesThenTheStyleAttributeWithRelativeUnits) {
  const auto model = UnitsOnlyModel::Create();
  const FakeTag p(1);
  {
    // font-size 2em of a parent of 24 gives 48; margin-left 1em is then taken of 48 (24 pt).
    FakeImporter importer(*model);
    importer.stack = {&p};
    importer.AddSheet(u"p { font-size: 2em; margin-left: 1em }");
    TagBaseHelper(importer, p).ApplyMatchingStyles(nullptr);
    EXPECT_EQ(importer.character.Info().double_font_size, 48);
    // 24 points times 20 units. Taken from the parent's 12 points, the margin would be 240.
    EXPECT_EQ(importer.paragraph.Info().left_indent, 480);
  }
  {
    FakeImporter importer(*model);
    importer.stack = {&p};
    // The tag has no id, so #x does not apply. Of the two p rules the later one wins, and green is
    // 0xFF008000.
    importer.AddSheet(u"p { color: red } #x { color: blue } p { color: green }");
    CssParser parser(*model);
    (void)parser.ParseAttribute(u"color: navy");
    // The list has to outlive the call below, which gets a pointer into its first element.
    const std::optional<CssElementList> style = parser.TakeElements();
    TagBaseHelper(importer, p).ApplyMatchingStyles(nullptr);
    EXPECT_EQ(importer.character.Info().fore_color, 0xFF008000);
    // The style attribute is applied after the rules, so navy replaces the green that they set
    // again.
    TagBaseHelper(importer, p).ApplyMatchingStyles(&style->front()->Properties());
    EXPECT_EQ(importer.character.Info().fore_color, 0xFF000080);
  }
  // `style` must contain a handled declaration, as front() needs an element. The width is returned
  // by value because the importer ends with the call.
  const auto width_of = [&](const char16_t* style) {
    FakeImporter importer(*model);
    importer.stack = {&p};
    CssParser parser(*model);
    (void)parser.ParseAttribute(style);
    const std::optional<CssElementList> elements = parser.TakeElements();
    TagBaseHelper(importer, p).ApplyMatchingStyles(&elements->front()->Properties());
    return importer.table.Width();
  };
  // Percentages are stored in fiftieths of a percent: 50 * 50 = 2500.
  EXPECT_EQ(width_of(u"width: 50%"), (WidthUnitInfo{WidthUnitType::FiftiethsOfPercent, 2500}));
  // The font is 12 points, so 2em is 24 points or 480 units. An ex counts as half an em, which
  // gives 240, and rem uses the root size, which is also 12 points here.
  EXPECT_EQ(width_of(u"width: 2em"), (WidthUnitInfo{WidthUnitType::ModelUnits, 480}));
  EXPECT_EQ(width_of(u"width: 2ex"), (WidthUnitInfo{WidthUnitType::ModelUnits, 240}));
  EXPECT_EQ(width_of(u"width: 2rem"), (WidthUnitInfo{WidthUnitType::ModelUnits, 480}));
  {
    FakeImporter importer(*model);
    importer.stack = {&p};
    importer.AddSheet(u"p { margin-top: 1em; line-height: 12pt }");
    TagBaseHelper(importer, p).ApplyMatchingStyles(nullptr);
    // 1em of the 12-point font is 12 points, or 240 units. The absolute line height in the same
    // rule must come through unchanged.
    EXPECT_EQ(importer.paragraph.Info().spacing_before, 240);
    EXPECT_FLOAT_EQ(importer.paragraph.Info().line_spacing, 240);
  }
  {
    // An explicit spacing replaces the surrounding auto spacing.
    FakeImporter importer(*model);
    importer.stack = {&p};
    // Set before the rules run, as if taken over from the surroundings. If the flag stayed on, the
    // paragraph would hold both an automatic spacing and the explicit 3pt.
    importer.paragraph.SetBeforeAutoSpacing(true);
    importer.AddSheet(u"p { margin-top: 3pt }");
    TagBaseHelper(importer, p).ApplyMatchingStyles(nullptr);
    EXPECT_FALSE(importer.paragraph.Info().before_auto_spacing);
  }
}

}  // namespace
}  // namespace qw
