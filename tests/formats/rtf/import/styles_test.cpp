// The style sheet: paragraph, character and table styles, their parents, names, links and the
// body's references to them.
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "formats/rtf/import/style_sheet_destinations.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

RtfRead ReadStyles(const std::string& sheet, const std::string& body = "x",
                   const std::function<void(DocumentModel&)>& prepare = {}) {
  return ReadRtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\stylesheet" + sheet + "}" + body + "}",
      {}, prepare);
}

const ParagraphStyle* ParagraphStyleNamed(const RtfRead& read, std::u16string_view name) {
  return read.model->ParagraphStyles().GetStyleByName(name);
}

TEST(RtfStyles, StyleNameIsTheFirstItemOfTheList) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"heading 3,h3", u"heading 3"},
      {u"  , Title ,t", u"Title"},
      {u"Plain", u"Plain"},
      {u" , ", u""},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(StyleNameOf(text), name) << Utf16ToUtf8(text);
}

TEST(RtfStyles, ParagraphStylesMapTheirNumbersAndKeepDifferences) {
  const RtfRead read = ReadStyles(
      "{\\s0\\fs20 Normal;}{\\s2\\sbasedon1\\b Heading 2;}{\\s1\\sbasedon0\\b\\fs32\\qc heading "
      "1,h1;}{\\s3\\sbasedon1\\b\\fs32\\qc\\i Heading 3;}",
      "\\pard\\s3\\b\\fs32\\qc\\i x\\par\\pard\\s0 y");
  ASSERT_EQ(read.error, u"");
  const ParagraphStyle* normal = read.model->ParagraphStyles().GetItem(0);
  EXPECT_EQ(normal->CharacterProperties().DoubleFontSize(), 20);
  const ParagraphStyle* heading1 = ParagraphStyleNamed(read, u"heading 1");
  const ParagraphStyle* heading2 = ParagraphStyleNamed(read, u"Heading 2");
  const ParagraphStyle* heading3 = ParagraphStyleNamed(read, u"Heading 3");
  ASSERT_TRUE(heading1 && heading2 && heading3);
  // Style 2 came before its parent: it has none.
  EXPECT_EQ(heading2->Parent(), nullptr);
  EXPECT_EQ(heading1->Parent(), normal);
  EXPECT_EQ(heading3->Parent(), heading1);
  // A style keeps only what differs from its parent.
  EXPECT_TRUE(heading3->CharacterProperties().Uses(character_value::kFontItalic));
  EXPECT_FALSE(heading3->CharacterProperties().Uses(character_value::kFontBold));
  EXPECT_TRUE(heading1->CharacterProperties().Uses(character_value::kFontBold));
  EXPECT_EQ(heading1->ParagraphProperties().Alignment(), ParagraphAlignment::Center);
  // The body's \s3 reaches the paragraph, and its repeated formatting is the style's.
  const Paragraph& first = *read.model->MainPieceTable()->Paragraphs()[0];
  EXPECT_EQ(read.model->ParagraphStyles().GetItem(first.ParagraphStyleIndex()), heading3);
  EXPECT_TRUE(first.GetMergedParagraphProperties().Info().alignment == ParagraphAlignment::Center);
  EXPECT_EQ(read.model->MainPieceTable()->Paragraphs()[1]->ParagraphStyleIndex(), 0);
}

TEST(RtfStyles, FirstDefinitionWinsButStyleZeroIsAppliedAgain) {
  const RtfRead read =
      ReadStyles("{\\s5 Body;}{\\s5 Other;}{\\fs30 Normal;}{\\s0\\fs22 Standard;}");
  ASSERT_EQ(read.error, u"");
  EXPECT_NE(ParagraphStyleNamed(read, u"Body"), nullptr);
  EXPECT_EQ(ParagraphStyleNamed(read, u"Other"), nullptr);
  const ParagraphStyle* first = read.model->ParagraphStyles().GetItem(0);
  EXPECT_EQ(first->StyleName(), u"Standard");
  EXPECT_EQ(first->CharacterProperties().DoubleFontSize(), 22);
}

// Escaped braces and backslashes are part of a style's name.
TEST(RtfStyles, EscapedCharactersInStyleNames) {
  const RtfRead read = ReadStyles(
      "{\\*\\cs3 Str\\{ong\\};}{\\s1 Back\\\\slash;}{\\*\\ts2\\tsrowd Grid\\{1\\};}", "{\\cs3 x}");
  ASSERT_EQ(read.error, u"");
  EXPECT_GE(read.model->CharacterStyles().GetStyleIndexByName(u"Str{ong}"), 0);
  EXPECT_NE(ParagraphStyleNamed(read, u"Back\\slash"), nullptr);
  EXPECT_GE(TableStylesOf(*read.model).GetStyleIndexByName(u"Grid{1}"), 0);
}

// Style and font names outside the code page come as \uN with fallback bytes, as our own writer
// writes them.
TEST(RtfStyles, UnicodeCharactersInStyleAndFontNames) {
  const std::string sheet =
      "{\\s2\\sbasedon0 \\u1047?\\u1072?\\u1075?;}{\\s3 \\u220?berschrift;}"
      "{\\*\\cs4\\uc2 \\u945\\'3f\\'3f\\u946\\'3f\\'3f;}{\\*\\ts5\\tsrowd \\u26684?;}";
  const RtfRead read = ReadRtf(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 \\u65325?\\u65331? Mincho;}}"
      "{\\stylesheet" +
      sheet + "}{\\cs4 x}}");
  ASSERT_EQ(read.error, u"");
  EXPECT_NE(ParagraphStyleNamed(read, u"\u0417\u0430\u0433"), nullptr);
  EXPECT_NE(ParagraphStyleNamed(read, u"\u00DCberschrift"), nullptr);
  EXPECT_GE(read.model->CharacterStyles().GetStyleIndexByName(u"\u03B1\u03B2"), 0);
  EXPECT_GE(TableStylesOf(*read.model).GetStyleIndexByName(u"\u683C"), 0);
  const RtfRead font =
      ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 \\u65325?\\u65331? Mincho;}}\\f1 x}");
  EXPECT_EQ(font.model->MainPieceTable()->Run(0)->CharacterProperties().FontName(),
            u"\uFF2D\uFF33 Mincho");
}

TEST(RtfStyles, QFormatMarksOnlyItsStyle) {
  const RtfRead read = ReadStyles("{\\s1\\sqformat Quick;}{\\s2 Slow;}");
  ASSERT_EQ(read.error, u"");
  EXPECT_TRUE(ParagraphStyleNamed(read, u"Quick")->Primary());
  EXPECT_FALSE(ParagraphStyleNamed(read, u"Slow")->Primary());
}

TEST(RtfStyles, CharacterStylesLinksAndNextStyles) {
  const RtfRead read = ReadStyles(
      "{\\s1\\slink11\\snext0 Heading 1;}{\\*\\cs11\\slink1\\b\\sqformat Heading 1 Char;}"
      "{\\*\\cs12\\sbasedon11\\i Emphasis;}{\\*\\cs13\\i Emphasis;}",
      "{\\cs12\\b\\i x}");
  ASSERT_EQ(read.error, u"");
  const CharacterStyleCollection& characters = read.model->CharacterStyles();
  const CharacterStyle* linked = characters.GetStyleByName(u"Heading 1 Char");
  const CharacterStyle* emphasis = characters.GetStyleByName(u"Emphasis");
  ASSERT_TRUE(linked && emphasis);
  EXPECT_TRUE(linked->Primary());
  EXPECT_EQ(emphasis->Parent(), linked);
  EXPECT_TRUE(emphasis->CharacterProperties().Uses(character_value::kFontItalic));
  EXPECT_FALSE(emphasis->CharacterProperties().Uses(character_value::kFontBold));
  const ParagraphStyle* heading = ParagraphStyleNamed(read, u"Heading 1");
  EXPECT_EQ(heading->LinkedStyle(), linked);
  EXPECT_EQ(heading->NextParagraphStyle(), read.model->ParagraphStyles().GetItem(0));
  // A second style of the same name is the first one: two styles more than a new document has.
  EXPECT_EQ(characters.Count(), DocumentModel::Create()->CharacterStyles().Count() + 2);
}

TEST(RtfStyles, DefaultParagraphFontChangesOnlyWithAppearanceProperties) {
  for (const bool apply : {false, true}) {
    const RtfRead read = ReadStyles(
        "{\\*\\cs10\\f1\\fs40 Default Paragraph Font;}", "x",
        [apply](DocumentModel& model) { model.Flags().SetShouldApplyAppearanceProperties(apply); });
    // No colour table: the colour is the automatic one, no error.
    ASSERT_EQ(read.error, u"");
    const CharacterStyle* style =
        read.model->CharacterStyles().GetStyleByName(u"Default Paragraph Font");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->CharacterProperties().DoubleFontSize() == 40, apply);
    EXPECT_EQ(style->CharacterProperties().FontName() == u"Courier New", apply);
  }
}

TEST(RtfStyles, TableStyles) {
  const RtfRead read = ReadStyles(
      "{\\*\\ts11\\tsrowd\\b Normal Table;}{\\*\\ts12\\tsrowd\\sbasedon11\\i Grid;}"
      "{\\*\\ts12\\tscfirstrow\\b Grid;}{\\*\\ts40\\tscfirstrow\\b Missing;}",
      "x");
  ASSERT_EQ(read.error, u"");
  TableStyleCollection& styles = TableStylesOf(*read.model);
  const int32_t normal = styles.GetStyleIndexByName(u"Normal Table");
  ASSERT_GE(normal, 0);
  // "Normal Table" is mapped, not changed.
  EXPECT_FALSE(styles.GetItem(normal)->CharacterProperties().Uses(character_value::kFontBold));
  TableStyle* grid = styles.GetItem(styles.GetStyleIndexByName(u"Grid"));
  EXPECT_TRUE(grid->CharacterProperties().Uses(character_value::kFontItalic));
  EXPECT_EQ(grid->Parent(), styles.GetItem(normal));
  ASSERT_TRUE(grid->HasConditionalStyleProperties());
  const TableConditionalStyle* first_row = grid->ConditionalStyleProperties().GetItem(
      RichEditConditionalTableStyleFormattingType::FirstRow);
  ASSERT_NE(first_row, nullptr);
  // A conditional part of a style never defined is ignored.
  EXPECT_LT(styles.GetStyleIndexByName(u"Missing"), 0);
}

TEST(RtfStyles, HostileStyleSheetsRead) {
  // Parents out of order, a name reused to close a loop, styles without names or groups.
  for (const char* sheet :
       {"{\\*\\cs1 A;}{\\*\\cs2\\sbasedon1 B;}{\\*\\cs3\\sbasedon2 A;}",
        "{\\s1\\sbasedon1 Self;}{\\s2\\sbasedon2\\sbasedon1;}", "{\\*\\ts1\\sbasedon1{\\b}T;}",
        "\\s4\\b stray text;{\\s-5 Negative;}"}) {
    const RtfRead read = ReadStyles(sheet, "{\\cs3\\s2 x}");
    EXPECT_EQ(read.error, u"") << sheet;
    EXPECT_EQ(read.text, u"x") << sheet;
  }
}

}  // namespace
}  // namespace qw::rtf

namespace qw::rtf {
namespace {

// Each table is measured against its own style: the second and third tables hold the same
// margin, which only the third one's style gives.
TEST(RtfStyles, TablesEqualToTheirOwnStyleKeepNoOwnProperties) {
  const RtfRead read = ReadRtf(
      "{\\rtf1{\\stylesheet{\\*\\ts11\\tsrowd\\trpaddl100\\trpaddfl3 Grid;}"
      "{\\*\\ts12\\tsrowd\\trpaddl300\\trpaddfl3 Wide;}}"
      "\\trowd\\ts11\\trpaddl100\\trpaddfl3\\cellx1000\\pard\\intbl a\\cell\\row"
      "\\trowd\\ts11\\trpaddl300\\trpaddfl3\\cellx1000\\pard\\intbl b\\cell\\row\\pard"
      "\\par\\trowd\\ts11\\trpaddl300\\trpaddfl3\\cellx1000\\pard\\intbl c\\cell\\row\\pard"
      "\\par\\trowd\\ts12\\trpaddl300\\trpaddfl3\\cellx1000\\pard\\intbl d\\cell\\row}");
  ASSERT_EQ(read.error, u"");
  const TableCollection& tables = TablesOf(*read.model->MainPieceTable());
  ASSERT_EQ(tables.Count(), 3);
  const int32_t grid = TableStylesOf(*read.model).GetStyleIndexByName(u"Grid");
  EXPECT_EQ(tables.GetTable(0)->StyleIndex(), grid);
  EXPECT_FALSE(tables.GetTable(0)->TableProperties().UseLeftMargin());
  EXPECT_TRUE(tables.GetTable(1)->TableProperties().UseLeftMargin());
  EXPECT_FALSE(tables.GetTable(2)->TableProperties().UseLeftMargin());
  EXPECT_EQ(tables.GetTable(2)->TableProperties().CellMargins().Left().Value(), 300);
}

// A cell paragraph read over its table's style keeps as its own only what differs from the style.
TEST(RtfStyles, CellParagraphsKeepOnlyWhatDiffersFromTheTableStyle) {
  const RtfRead read = ReadRtf(
      "{\\rtf1{\\stylesheet{\\*\\ts11\\tsrowd\\qc\\b Centred;}{\\*\\ts12\\tsrowd Normal Table;}}"
      "\\trowd\\ts11\\cellx1000\\pard\\intbl\\qc\\b a\\cell\\row"
      "\\trowd\\ts11\\cellx1000\\pard\\intbl\\ql\\b0 b\\cell\\row\\pard\\par"
      "\\trowd\\ts12\\cellx1000\\pard\\intbl\\qc c\\cell\\row\\pard\\qc d\\par}");
  ASSERT_EQ(read.error, u"");
  ASSERT_EQ(read.text, u"a|b||c|d");
  const PieceTable& story = *read.model->MainPieceTable();
  const auto own_alignment = [&story](int32_t index) {
    return story.Paragraphs()[index]->ParagraphPropertiesInfo().Options().GetValue(
        UsedParagraphFormattingOption::UseAlignment);
  };
  const auto own_bold = [&story](int32_t index) {
    const auto* run =
        static_cast<const TextRunBase*>(story.Runs()[story.Paragraphs()[index]->FirstRunIndex()]);
    return run->CharacterPropertiesInfo().Options().GetValue(
        UsedCharacterFormattingOption::UseFontBold);
  };
  EXPECT_FALSE(own_alignment(0));  // as the style gives it
  EXPECT_FALSE(own_bold(0));
  EXPECT_TRUE(own_alignment(1));
  EXPECT_TRUE(own_bold(1));
  EXPECT_TRUE(own_alignment(3));  // "Normal Table" gives nothing
  EXPECT_TRUE(own_alignment(4));  // outside tables the style does not count
  EXPECT_EQ(story.Paragraphs()[0]->Alignment(), ParagraphAlignment::Center);
  EXPECT_EQ(story.Paragraphs()[1]->Alignment(), ParagraphAlignment::Left);
}

// After \plain a run shows each character value its styles give (its character style, then its
// paragraph style and the styles that one is based on) until the file sets it again; only a value
// set that differs from the styles' is the run's own.
TEST(RtfStyles, TextAfterPlainShowsItsStylesCharacterValues) {
  struct Case {
    const char* body;
    int32_t size;
    const char16_t* font;
    bool bold;
    bool own_size;
  };
  const Case cases[] = {
      {"\\pard\\plain \\s1 x\\par", 20, u"Courier New", false, false},
      {"\\pard\\plain \\s2 x\\par", 20, u"Courier New", true, false},  // size and font from s1
      {"\\pard\\plain \\s1\\fs20\\f1 x\\par", 20, u"Courier New", false, false},
      {"\\pard\\plain \\s1\\fs28 x\\par", 28, u"Courier New", false, true},
      {"\\pard\\plain \\s1\\fs24 x\\par", 24, u"Courier New", false, true},  // \plain's, said
      {"\\pard\\plain \\s2\\b0 x\\par", 20, u"Courier New", false, false},
      {"\\pard\\plain \\s1{\\b x}\\par", 20, u"Courier New", true, false},     // a group keeps it
      {"\\pard\\plain \\s1{\\cs10 x}\\par", 20, u"Courier New", true, false},  // character style
      {"\\pard\\plain \\s1{\\cs10\\b0 x}\\par", 20, u"Courier New", false, false},
      {"\\pard\\plain x\\par", 24, u"Arial", false, false},  // Normal gives nothing
      {"\\pard\\s1 x\\par", 24, u"Arial", false, true},      // no \plain: the story's start values
      // A character in an associated font sets the font of its own alone.
      {"\\pard\\plain \\s1\\hich\\af0 \\'e9x\\par", 20, u"Courier New", false, false},
  };
  for (const Case& c : cases) {
    const RtfRead read = ReadStyles(
        "{\\s0 Normal;}{\\s1\\sbasedon0\\f1\\fs20 Footnote;}{\\s2\\sbasedon1\\qr\\b Footer;}"
        "{\\*\\cs10\\b Strong;}",
        c.body);
    ASSERT_EQ(read.error, u"") << c.body;
    const auto& runs = read.model->MainPieceTable()->Runs();
    const auto& run = *static_cast<const TextRunBase*>(runs[runs.Count() > 2 ? 1 : 0]);
    EXPECT_EQ(run.MergedCharacterFormatting().double_font_size, c.size) << c.body;
    EXPECT_EQ(run.MergedCharacterFormatting().font_name, c.font) << c.body;
    EXPECT_EQ(run.MergedCharacterFormatting().font_bold, c.bold) << c.body;
    EXPECT_EQ(run.CharacterProperties().Uses(character_value::kDoubleFontSize), c.own_size)
        << c.body;
  }
}

// A style based on another keeps as its own only what its group sets; a style without a parent
// keeps what differs from the document defaults, which its values are merged with (a parent
// named but not defined before it used to be compared with Normal: its size equal to Normal's
// was dropped).
TEST(RtfStyles, StylesInheritWhatTheirGroupLeavesUnset) {
  const RtfRead read = ReadStyles(
      "{\\s0\\f1\\fs20\\b Normal;}{\\s1\\sbasedon0\\qr Footer;}{\\s2\\sbasedon0\\b0\\fs24 Plain;}"
      "{\\s3\\sbasedon9\\fs20 Loose;}{\\*\\cs10\\i Emphasis;}{\\*\\cs11\\sbasedon10\\b Strong;}");
  ASSERT_EQ(read.error, u"");
  struct Case {
    const char16_t* style;
    int32_t size;
    bool bold;
    bool own_size;
  };
  const Case cases[] = {
      {u"Footer", 20, true, false},
      {u"Plain", 24, false, true},
      {u"Loose", 20, false, true},
  };
  for (const Case& c : cases) {
    const ParagraphStyle* style = ParagraphStyleNamed(read, c.style);
    ASSERT_NE(style, nullptr) << Utf16ToUtf8(c.style);
    const CharacterFormattingInfo merged = style->GetMergedWithDefaultCharacterProperties().Info();
    EXPECT_EQ(merged.double_font_size, c.size) << Utf16ToUtf8(c.style);
    EXPECT_EQ(merged.font_bold, c.bold) << Utf16ToUtf8(c.style);
    EXPECT_EQ(style->CharacterProperties().Uses(character_value::kDoubleFontSize), c.own_size)
        << Utf16ToUtf8(c.style);
  }
  EXPECT_EQ(ParagraphStyleNamed(read, u"Loose")->Parent(), nullptr);
  const CharacterStyle* strong = read.model->CharacterStyles().GetItem(
      read.model->CharacterStyles().GetStyleIndexByName(u"Strong"));
  ASSERT_NE(strong, nullptr);
  EXPECT_TRUE(strong->GetMergedCharacterProperties().Info().font_italic);
  EXPECT_FALSE(strong->CharacterProperties().Uses(character_value::kDoubleFontSize));
}

// Files of our writer before it wrote the values text shares with \plain but not with its style
// read with the rule too: such text shows its style's value, as other programs show it.
TEST(RtfStyles, OlderFilesOfOurWriterShowTheStylesValuesTheyLeftOut) {
  const RtfRead read = ReadRtf(
      "{\\rtf1\\deff0{\\fonttbl{\\f0 Calibri;}{\\f1 Arial;}}{\\*\\defchp \\fs24}"
      "{\\stylesheet{\\ql Normal;}{\\s1\\sbasedon0\\ql\\b\\f1\\fs20 Small;}}"
      "\\pard\\plain\\s1\\ql{\\cf0 x}\\par}");
  ASSERT_EQ(read.error, u"");
  const CharacterFormattingInfo& x =
      static_cast<const TextRunBase*>(read.model->MainPieceTable()->Runs()[0])
          ->MergedCharacterFormatting();
  // The run was 12 points, not bold, in Calibri: the file left those out as \plain's.
  EXPECT_EQ(x.double_font_size, 20);
  EXPECT_TRUE(x.font_bold);
  EXPECT_EQ(x.font_name, u"Arial");
}

}  // namespace
}  // namespace qw::rtf
