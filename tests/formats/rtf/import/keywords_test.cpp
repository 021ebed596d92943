// What the character, paragraph, tab, symbol, document and section words do, and the tables that
// hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/rtf/import/destination_piece_table.h"
#include "formats/rtf/import/paragraph_formatting_info.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/field_document_variables.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/document_protection_properties.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/frame_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

// Runs small RTF documents through ReadRtf and checks how single control words change the model:
// character and paragraph formatting, tabs, colours, fonts, document and section settings, notes
// and frames. FirstRunLook returns a copy of the merged look of the first run, since the model
// goes away with its local read; FirstParagraphLook and SectionOf return references into the
// caller's read. Other tests count the keyword tables or call the line spacing and shading
// conversions directly. The last group checks the finishing step: the trailing empty paragraph,
// shared property records, own properties that hold differences, and limits on the merge counters.
CharacterFormattingInfo FirstRunLook(const std::string& rtf) {
  const RtfRead read = ReadRtf(rtf);
  EXPECT_EQ(read.error, u"") << rtf;
  return read.model->MainPieceTable()->Run(0)->GetMergedCharacterProperties().Info();
}

// The reference points into the read's model, so the RtfRead must outlive its use; a temporary one
// lasts until the end of the full expression.
const qw::ParagraphFormattingInfo& FirstParagraphLook(const RtfRead& read) {
  return read.model->MainPieceTable()->Paragraphs()[0]->MergedParagraphFormatting();
}

TEST(RtfCharacterKeywords, SwitchesFollowTheirRule) {
  // For \b any number but 0 means on, -1 included. \caps and \strike below differ: there -1 means
  // off, so the switches do not share one rule.
  const std::pair<const char*, bool> bold[] = {
      {"\\b0", false}, {"\\b", true}, {"\\b1", true}, {"\\b2", true}, {"\\b-1", true}};
  for (const auto& [word, on] : bold)
    EXPECT_EQ(FirstRunLook(std::string("{\\rtf1") + word + " x}").font_bold, on) << word;
  EXPECT_FALSE(FirstRunLook("{\\rtf1\\caps-1 x}").all_caps);
  EXPECT_TRUE(FirstRunLook("{\\rtf1\\caps x}").all_caps);
  EXPECT_EQ(FirstRunLook("{\\rtf1\\strike-1 x}").font_strikeout_type, StrikeoutType::None);
  EXPECT_EQ(FirstRunLook("{\\rtf1\\striked x}").font_strikeout_type, StrikeoutType::Double);
  EXPECT_EQ(FirstRunLook("{\\rtf1\\super x}").script, CharacterFormattingScript::Superscript);
  EXPECT_EQ(FirstRunLook("{\\rtf1\\sub\\nosupersub x}").script, CharacterFormattingScript::Normal);
}

TEST(RtfCharacterKeywords, SizesUnderlinesColours) {
  // Sizes are in half points: 0 or a missing number gives 24, that is 12 points, while 1 is kept
  // as half a point and huge values stop at the maximum.
  EXPECT_EQ(FirstRunLook("{\\rtf1\\fs0 x}").double_font_size, 24);
  EXPECT_EQ(FirstRunLook("{\\rtf1\\fs x}").double_font_size, 24);
  EXPECT_EQ(FirstRunLook("{\\rtf1\\fs1 x}").double_font_size, 1);
  EXPECT_EQ(FirstRunLook("{\\rtf1\\fs999999 x}").double_font_size,
            CharacterFormattingInfo::kMaxDoubleFontSize);
  const CharacterFormattingInfo words_off = FirstRunLook("{\\rtf1\\ulw\\ulw0 x}");
  EXPECT_EQ(words_off.font_underline_type, UnderlineType::None);
  EXPECT_FALSE(words_off.underline_words_only);
  const CharacterFormattingInfo ul_off = FirstRunLook("{\\rtf1\\ulw\\ul0 x}");
  EXPECT_EQ(ul_off.font_underline_type, UnderlineType::None);
  EXPECT_TRUE(ul_off.underline_words_only);
  EXPECT_EQ(FirstRunLook("{\\rtf1\\ulthdashdd x}").font_underline_type,
            UnderlineType::ThickDashDotDotted);
  // The leading ";" takes index 0, which makes red 1 and blue 2. An index past the table, such as
  // 5, gives 0, the automatic colour; real entries have 0xFF in the top byte.
  const std::string colours =
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
  EXPECT_EQ(FirstRunLook(colours + "\\cf1 x}").fore_color, 0xFFFF0000u);
  EXPECT_EQ(FirstRunLook(colours + "\\cf5 x}").fore_color, 0u);
  EXPECT_EQ(FirstRunLook(colours + "\\highlight2 x}").back_color, 0xFF0000FFu);
}

TEST(RtfCharacterKeywords, PlainKeepsNoProof) {
  // \plain takes bold back but leaves no_proof on, whereas \lang1024 after \noproof switches it
  // off.
  EXPECT_TRUE(FirstRunLook("{\\rtf1\\noproof\\b\\plain x}").no_proof);
  EXPECT_FALSE(FirstRunLook("{\\rtf1\\noproof\\b\\plain x}").font_bold);
  EXPECT_FALSE(FirstRunLook("{\\rtf1\\noproof\\lang1024 x}").no_proof);
}

TEST(RtfCharacterKeywords, FontsByNumber) {
  const std::string table = "{\\rtf1{\\fonttbl{\\f0 A;}{\\f0 B;}{\\f2 Tahoma}}";
  // Of two entries with one number the later wins, so \f0 is "B". A closing brace can end a name
  // in place of ";", as for Tahoma.
  EXPECT_EQ(FirstRunLook(table + "\\f0 x}").font_name, u"B");
  EXPECT_EQ(FirstRunLook(table + "\\f2 x}").font_name, u"Tahoma");
  // Entries without groups of their own need the ";": unfinished, Tahoma is not registered and the
  // text falls back to Times New Roman. The next case has the semicolons and finds Symbol.
  EXPECT_EQ(FirstRunLook("{\\rtf1{\\fonttbl\\f2 Tahoma}\\f2 x}").font_name, u"Times New Roman");
  EXPECT_EQ(FirstRunLook("{\\rtf1{\\fonttbl\\f0 Courier;\\f1 Symbol;}\\f1 x}").font_name,
            u"Symbol");
  // The unknown \* group inside the entry is skipped, so its "0202" does not become part of the
  // name.
  EXPECT_EQ(FirstRunLook("{\\rtf1{\\fonttbl{\\f0{\\*\\unknownword 0202}Arial;}}\\f0 x}").font_name,
            u"Arial");
  // \deff comes before the font table, so the default font can be looked up only once the table
  // has been read.
  EXPECT_EQ(FirstRunLook("{\\rtf1\\deff1{\\fonttbl{\\f1 Arial;}} x}").font_name, u"Arial");
  // An escaped ";" belongs to the name; only a plain one ends it.
  EXPECT_EQ(FirstRunLook("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 Semi\\'3bcolon;}}\\f1 x}").font_name,
            u"Semi;colon");
}

// Each character's font, in story order.
std::vector<std::u16string> CharacterFonts(const PieceTable& piece_table) {
  std::vector<std::u16string> fonts;
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
    const TextRunBase* run = piece_table.Run(i);
    // Paragraph marks are runs too; counting them would add a font that belongs to no character of
    // the text.
    if (dynamic_cast<const ParagraphRun*>(run)) continue;
    const std::u16string font = run->GetMergedCharacterProperties().Info().font_name;
    // One entry per character, not per run: the tests then hold however the reader splits the text
    // into runs.
    for (size_t k = 0; k < run->GetRawText(piece_table.TextBuffer()).size(); ++k)
      fonts.push_back(font);
  }
  return fonts;
}

TEST(RtfCharacterKeywords, AssociatedFontsByCharacterClass) {
  const RtfRead read = ReadRtf(
      "{\\rtf1{\\fonttbl{\\f0 Main;}{\\f1 Low;}{\\f2 High;}{\\f3 Double;}}\\f0"
      "\\loch\\af1\\hich\\af2\\dbch\\af3 a\\u233?\\u8364?\\u7929?\\u7930?\\u12354?}");
  ASSERT_EQ(read.error, u"");
  const std::vector<std::u16string> expected = {u"Low",  u"High",   u"High",
                                                u"High", u"Double", u"Double"};
  EXPECT_EQ(CharacterFonts(*read.model->MainPieceTable()), expected);
  // Text read in one piece goes in by stretches of one class, each in its font; a class without
  // an associated font keeps the main one.
  const std::pair<const char*, std::vector<std::u16string>> runs[] = {
      {"\\loch\\af1\\hich\\af2 ab\\'e9\\'e9cd\\'e9",
       {u"Low", u"Low", u"High", u"High", u"Low", u"Low", u"High"}},
      {"\\loch\\af1 a\\'e9b", {u"Low", u"Main", u"Low"}},
  };
  for (const auto& [words, fonts] : runs) {
    const RtfRead mixed = ReadRtf(
        std::string("{\\rtf1{\\fonttbl{\\f0 Main;}{\\f1 Low;}{\\f2 High;}}\\f0") + words + "}");
    EXPECT_EQ(CharacterFonts(*mixed.model->MainPieceTable()), fonts) << words;
  }
  // "af" without a pending font type changes nothing; the main font stays.
  EXPECT_EQ(FirstRunLook("{\\rtf1{\\fonttbl{\\f0 Main;}{\\f1 Low;}}\\f0\\af1 x}").font_name,
            u"Main");
}

TEST(RtfParagraphKeywords, IndentsOutlineAlignment) {
  // A negative \fi becomes a hanging indent with a positive size: -360 is stored as Hanging and
  // 360, and the left indent of 720 stays as written.
  const RtfRead hanging = ReadRtf("{\\rtf1\\fi-360\\li720\\qd x\\par}");
  EXPECT_EQ(FirstParagraphLook(hanging).first_line_indent_type, ParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(FirstParagraphLook(hanging).first_line_indent, 360);
  EXPECT_EQ(FirstParagraphLook(hanging).left_indent, 720);
  EXPECT_EQ(FirstParagraphLook(hanging).alignment, ParagraphAlignment::Justify);
  // RTF counts outline levels from 0, the model from 1 with 0 for body text: 0 gives 1 and 8 gives
  // 9. Numbers outside 0 to 8 and a missing number give 0.
  const std::pair<const char*, int32_t> outline[] = {{"\\outlinelevel9", 0},
                                                     {"\\outlinelevel-1", 0},
                                                     {"\\outlinelevel0", 1},
                                                     {"\\outlinelevel", 0},
                                                     {"\\outlinelevel8", 9}};
  for (const auto& [word, level] : outline)
    EXPECT_EQ(FirstParagraphLook(ReadRtf(std::string("{\\rtf1") + word + " x\\par}")).outline_level,
              level)
        << word;
  const RtfRead reset = ReadRtf("{\\rtf1\\qc\\fi200\\pard x\\par}");
  EXPECT_EQ(FirstParagraphLook(reset).alignment, ParagraphAlignment::Left);
  EXPECT_EQ(FirstParagraphLook(reset).first_line_indent_type, ParagraphFirstLineIndent::None);
}

TEST(RtfParagraphKeywords, DirectionWordsAndTheResetOfPard) {
  // The last direction word wins, and \pard returns to left to right, so it cancels a \rtlpar
  // before it but not one after it.
  const std::pair<const char*, bool> cases[] = {{"\\rtlpar", true},
                                                {"\\rtlpar\\ltrpar", false},
                                                {"\\ltrpar", false},
                                                {"\\rtlpar\\pard", false},
                                                {"\\pard\\rtlpar", true}};
  for (const auto& [words, right_to_left] : cases)
    EXPECT_EQ(
        FirstParagraphLook(ReadRtf(std::string("{\\rtf1") + words + " x\\par}")).right_to_left,
        right_to_left)
        << words;
}

TEST(RtfParagraphKeywords, NegativeSpacingReadsAsNone) {
  // Negative spacing is brought up to 0 without making the load fail.
  const RtfRead read = ReadRtf("{\\rtf1\\sb-20\\sa-40 x\\par}");
  EXPECT_EQ(read.error, u"");
  EXPECT_EQ(FirstParagraphLook(read).spacing_before, 0);
}

TEST(RtfParagraphKeywords, TabStops) {
  // Alignment and leader words hold for the next stop and are then used up: 2880 is centred with
  // dots, 4320 plain again. A \tx without a number adds no stop, and the one at 5000 comes out
  // left-aligned in spite of the \tqr and \tb before it.
  const RtfRead read = ReadRtf("{\\rtf1\\tqc\\tldot\\tx2880\\tx4320\\tqr\\tx\\tb\\tx5000 x\\par}");
  const auto tabs = read.model->MainPieceTable()->Paragraphs()[0]->GetTabs();
  ASSERT_EQ(tabs->Count(), 3);
  EXPECT_EQ(tabs->GetItem(0), TabInfo(2880, TabAlignmentType::Center, TabLeaderType::Dots, {}));
  EXPECT_EQ(tabs->GetItem(1), TabInfo(4320, TabAlignmentType::Left, TabLeaderType::None, {}));
  EXPECT_EQ(tabs->GetItem(2), TabInfo(5000, TabAlignmentType::Left, TabLeaderType::None, {}));
}

TEST(RtfParagraphKeywords, FrameFromPositionWords) {
  // A negative position and a negative height must load without an error; the resulting frame is
  // not looked at.
  const RtfRead read = ReadRtf("{\\rtf1\\posx-720\\absh-300 x\\par}");
  EXPECT_EQ(read.error, u"");
}

// One pair of \sl and \slmult values with the spacing expected from it. The value is a factor for
// Single, Sesquialteral, Double and Multiple, and a distance for Exactly and AtLeast.
struct LineSpacingCase {
  int32_t sl;
  int32_t slmult;  // -1: no \slmult
  ParagraphLineSpacing type;
  float value;
};

TEST(RtfLineSpacing, FromSlAndSlmult) {
  // The model is kept because the converter used in the loop is a reference into it.
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  const DocumentModelUnitConverter& units = model->UnitConverter();
  // With \slmult1 a positive \sl is divided by 240: 360 gives 1.5, 300 gives 1.25, and 1, 1.5 and
  // 2 have types of their own. A negative \sl is an exact distance even with \slmult1, so -360
  // gives 360. Without the multiplier 300 means at least 300, and 0 gives at least 240.
  const LineSpacingCase cases[] = {
      {-360, 1, ParagraphLineSpacing::Exactly, 360.0f},
      {360, 1, ParagraphLineSpacing::Sesquialteral, 1.5f},
      {240, 1, ParagraphLineSpacing::Single, 1.0f},
      {480, 1, ParagraphLineSpacing::Double, 2.0f},
      {300, 1, ParagraphLineSpacing::Multiple, 1.25f},
      {300, -1, ParagraphLineSpacing::AtLeast, 300.0f},
      {0, 0, ParagraphLineSpacing::AtLeast, 240.0f},
      {-1, -1, ParagraphLineSpacing::Exactly, 1.0f},
  };
  for (const LineSpacingCase& c : cases) {
    ParagraphFormattingInfo info;
    info.SetRtfLineSpacingType(c.sl);
    info.SetRtfLineSpacingMultiplier(0);
    // The multiplier goes in after the \sl value, the order in which it takes effect when a file
    // is read.
    if (c.slmult >= 0) {
      info.SetRtfLineSpacingMultiplier(c.slmult);
      info.SetUseLineSpacingMultiplier(true);
    }
    EXPECT_EQ(info.CalcLineSpacingType(), c.type) << c.sl << " " << c.slmult;
    EXPECT_FLOAT_EQ(info.CalcLineSpacing(units), c.value) << c.sl << " " << c.slmult;
  }
  ParagraphFormattingInfo none;
  EXPECT_EQ(none.CalcLineSpacingType(), ParagraphLineSpacing::Single);
  EXPECT_FLOAT_EQ(none.CalcLineSpacing(units), 0.0f);
  // \slmult before \sl is cancelled by the \sl.
  const RtfRead read = ReadRtf("{\\rtf1\\slmult1\\sl300 x\\par}");
  // Had the earlier \slmult1 survived, 300 would give Multiple with 1.25 instead.
  EXPECT_EQ(FirstParagraphLook(read).line_spacing_type, ParagraphLineSpacing::AtLeast);
}

TEST(RtfTables, KeywordCounts) {
  // Builds a fresh table per group, so a word that two groups share does not clash here.
  const auto count = [](void (*add)(KeywordTranslatorTable&)) {
    KeywordTranslatorTable table;
    add(table);  // Add refuses a word twice
    return table.Count();
  };
  // These numbers pin the size of each word group; adding or removing a keyword means changing the
  // matching number and those of the tables holding the group. The seven groups down to the table
  // properties add up to 359, more than the 319 of the class table, so that total is no plain sum
  // of them.
  EXPECT_EQ(count(DestinationPieceTable::AddCommonCharacterKeywords), 45);
  EXPECT_EQ(count(DestinationPieceTable::AddParagraphPropertiesKeywords), 48);
  EXPECT_EQ(count(DestinationPieceTable::AddCommonParagraphKeywords), 52);
  EXPECT_EQ(count(DestinationPieceTable::AddCommonTabKeywords), 11);
  EXPECT_EQ(count(DestinationPieceTable::AddCommonNumberingListsKeywords), 8);
  EXPECT_EQ(count(DestinationPieceTable::AddCommonSymbolsAndObjectsKeywords), 25);
  EXPECT_EQ(count(DestinationPieceTable::AppendTablePropertiesKeywords), 170);
  EXPECT_EQ(count(DefaultDestination::AddDocumentPropertiesKeywords), 48);
  EXPECT_EQ(count(DefaultDestination::AddDocumentProtectionKeywords), 4);
  EXPECT_EQ(count(DefaultDestination::AddSectionKeywords), 104);
  EXPECT_EQ(DestinationPieceTable::ClassKeywordTable().Count(), 319);
  // 493 and "chftn", which marks where a note's reference goes.
  EXPECT_EQ(DefaultDestination::BodyKeywordTable().Count(), 494);
  EXPECT_EQ(DestinationPieceTable::ClassControlCharTable().Count(), 8);
  // The second Add of the same word must throw, which makes the counts above counts of distinct
  // words.
  EXPECT_THROW(
      {
        KeywordTranslatorTable table;
        table.Add("b", nullptr);
        table.Add("b", nullptr);
      },
      Exception);
}

TEST(RtfTables, ShadingValues) {
  // Shading is in hundredths of a percent and 1250 is Pct12. 1200 is not rounded to the nearest
  // pattern but gives Clear.
  EXPECT_EQ(DestinationPieceTable::GetShadingPattern(1200), ShadingPattern::Clear);
  EXPECT_EQ(DestinationPieceTable::GetShadingPattern(1250), ShadingPattern::Pct12);
  EXPECT_EQ(DestinationPieceTable::GetShadingValue(ShadingPattern::Pct12), 1250);
  EXPECT_EQ(DestinationPieceTable::GetShadingValue(ShadingPattern::Solid), 10000);
  // A line pattern such as DiagCross has no percentage and gives 0.
  EXPECT_EQ(DestinationPieceTable::GetShadingValue(ShadingPattern::DiagCross), 0);
}

TEST(RtfColourTable, EntriesAndDefaults) {
  // ";" first: automatic; a partial entry keeps the previous green and blue.
  const std::string table = "{\\rtf1{\\colortbl;\\red10\\green20\\blue30;\\red40;}";
  EXPECT_EQ(FirstRunLook(table + "\\cf0 x}").fore_color, 0u);
  // \red40 alone gives 40, 20, 30: 0x28, with 0x14 and 0x1E left from the entry before.
  EXPECT_EQ(FirstRunLook(table + "\\cf2 x}").fore_color, 0xFF28141Eu);
  // Empty entries stand for the default colours, past the eighteenth for the automatic one, so
  // the colour after them keeps its index.
  std::string many = "{\\rtf1{\\colortbl";
  // Twenty semicolons fill the indices 0 to 19, so the colour that follows is number 20.
  for (int i = 0; i < 20; ++i) many += ";";
  many += "\\red1\\green2\\blue3;}";
  EXPECT_EQ(FirstRunLook(many + "\\cf2 x}").fore_color, 0xFF0000FFu);
  EXPECT_EQ(FirstRunLook(many + "\\cf20 x}").fore_color, 0xFF010203u);
}

TEST(RtfDocumentVariables, StoredByName) {
  // The name is cut at ";" and trimmed, so " Name ;more" is stored as "Name". The variable with an
  // empty value and the __dx_updateDocVarBeforePrint one do not appear among the names.
  const RtfRead read = ReadRtf(
      "{\\rtf1{\\*\\docvar { Name ;more}{value}}{\\*\\docvar {empty}{}}"
      "{\\*\\docvar {__dx_updateDocVarBeforePrint}{true}}x}");
  const auto names = read.model->Variables().GetVariableNames();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], u"Name");
}

TEST(RtfDefaultProperties, DefchpSetsDefaults) {
  // An empty \defchp group still sets a size: 20 half points, or 10 points. An \fs inside the
  // group replaces it.
  EXPECT_EQ(ReadRtf("{\\rtf1{\\*\\defchp}x}").model->DefaultCharacterProperties().DoubleFontSize(),
            20);
  EXPECT_EQ(
      ReadRtf("{\\rtf1{\\*\\defchp\\fs22}x}").model->DefaultCharacterProperties().DoubleFontSize(),
      22);
  EXPECT_EQ(ReadRtf("{\\rtf1{\\*\\defpap\\qc}x}").model->DefaultParagraphProperties().Alignment(),
            ParagraphAlignment::Center);
}

// The reference belongs to the read's model and is valid as long as that read is.
const Section& SectionOf(const RtfRead& read, int32_t index) {
  return *read.model->Sections().GetItem(index);
}

TEST(RtfDocumentKeywords, PageAndMargins) {
  // Without page words the page is 12240 by 15840 twips, 8.5 by 11 inches.
  const RtfRead plain = ReadRtf("{\\rtf1 x}");
  EXPECT_EQ(SectionOf(plain, 0).Page().Width(), 12240);
  EXPECT_EQ(SectionOf(plain, 0).Page().Height(), 15840);
  // A word without a number takes its own default: 1800 for \margl, 0 for \gutter.
  const RtfRead read = ReadRtf("{\\rtf1\\margl\\margr500\\gutter\\paperw11906\\paperh16838 x}");
  EXPECT_EQ(SectionOf(read, 0).Margins().Left(), 1800);
  EXPECT_EQ(SectionOf(read, 0).Margins().Right(), 500);
  EXPECT_EQ(SectionOf(read, 0).Margins().Gutter(), 0);
  EXPECT_EQ(SectionOf(read, 0).Page().Width(), 11906);
  // Starting numbers below 1 are raised to 1. \endnotes moves the footnotes to the end of the
  // section and must leave the endnote position alone.
  const RtfRead notes = ReadRtf("{\\rtf1\\ftnstart0\\aftnstart-3\\endnotes x}");
  EXPECT_EQ(SectionOf(notes, 0).FootNote().StartingNumber(), 1);
  EXPECT_EQ(SectionOf(notes, 0).EndNote().StartingNumber(), 1);
  EXPECT_EQ(SectionOf(notes, 0).FootNote().Position(), FootNotePosition::EndOfSection);
  EXPECT_NE(SectionOf(notes, 0).EndNote().Position(), FootNotePosition::EndOfSection);
  // A paper size number that fits no known paper must not stop the load.
  const RtfRead bad_paper = ReadRtf("{\\rtf1\\psz5000 x}");
  EXPECT_EQ(bad_paper.error, u"");
  // A page of a twip or less is a tenth of an inch, the document's and a section's alike.
  const RtfRead tiny = ReadRtf("{\\rtf1\\paperw1\\paperh0 x\\sect\\sectd\\pgwsxn1\\pghsxn-5 y}");
  for (int32_t s = 0; s < 2; ++s) {
    EXPECT_EQ(SectionOf(tiny, s).Page().Width(), 144) << s;
    EXPECT_EQ(SectionOf(tiny, s).Page().Height(), 144) << s;
  }
}

TEST(RtfDocumentKeywords, Protection) {
  // Returns the two values as a copy, because the properties belong to a model that ends with the
  // lambda.
  const auto protection = [](const std::string& words) {
    const RtfRead read = ReadRtf("{\\rtf1" + words + " x}");
    const DocumentProtectionProperties& p = read.model->Protection().ProtectionProperties();
    return std::make_pair(p.EnforceProtection(), p.ProtectionType());
  };
  // Level 3 means read-only but does not switch protection on; that takes \enforceprot1. Level 2
  // and a missing number give no protection type.
  EXPECT_EQ(protection("\\protlevel3"), std::make_pair(false, DocumentProtectionType::ReadOnly));
  EXPECT_EQ(protection("\\protlevel2").second, DocumentProtectionType::None);
  EXPECT_EQ(protection("\\protlevel").second, DocumentProtectionType::None);
  EXPECT_TRUE(protection("\\enforceprot1").first);
  // In RTF a 0 means not enforced.
  EXPECT_FALSE(protection("\\enforceprot0").first);
}

TEST(RtfDocumentKeywords, DefaultTabWidth) {
  // Zero, negative and missing widths all fall back to 720 twips, half an inch.
  for (const char* words : {"\\deftab0", "\\deftab-5", "\\deftab"})
    EXPECT_EQ(
        ReadRtf(std::string("{\\rtf1") + words + " x}").model->DocumentSettings().DefaultTabWidth(),
        720)
        << words;
  EXPECT_EQ(ReadRtf("{\\rtf1\\deftab360 x}").model->DocumentSettings().DefaultTabWidth(), 360);
}

TEST(RtfSectionKeywords, PageNumberingRestart) {
  // \pgnstarts alone does not restart the numbering: section 1 still continues, while section 2,
  // with \pgnrestart, starts at 5.
  const RtfRead read = ReadRtf(
      "{\\rtf1\\pgnstarts3 a\\sect\\pgnstarts5 b\\sect\\pgnrestart\\pgnstarts5 c\\sect\\sectd d}");
  ASSERT_EQ(read.error, u"");
  ASSERT_EQ(read.model->Sections().Count(), 4);
  EXPECT_EQ(SectionOf(read, 0).PageNumbering().FirstPageNumber(), 3);
  EXPECT_TRUE(SectionOf(read, 1).PageNumbering().ContinueNumbering());
  EXPECT_FALSE(SectionOf(read, 2).PageNumbering().ContinueNumbering());
  EXPECT_EQ(SectionOf(read, 2).PageNumbering().FirstPageNumber(), 5);
  // \sectd brings back continued numbering.
  EXPECT_TRUE(SectionOf(read, 3).PageNumbering().ContinueNumbering());
  // Each \sect also ends a paragraph, shown as "|" in the joined text.
  EXPECT_EQ(read.text, u"a|b|c|d");
}

// \sectd brings back the document's section defaults, not empty ones: a section without page
// keywords keeps the model's margins whether or not it says \sectd.
TEST(RtfSectionKeywords, SectionDefaultsAreTheDocuments) {
  const RtfRead plain = ReadRtf("{\\rtf1 x\\par}");
  const RtfRead reset = ReadRtf("{\\rtf1\\sectd x\\par}");
  ASSERT_EQ(reset.error, u"");
  const MarginsInfo& expected = SectionOf(plain, 0).Margins().Info();
  const MarginsInfo& margins = SectionOf(reset, 0).Margins().Info();
  // Guards the comparisons below: if both margins were 0, they would agree without showing that
  // the defaults came back.
  EXPECT_GT(expected.left, 0);
  EXPECT_EQ(margins.left, expected.left);
  EXPECT_EQ(margins.top, expected.top);
  EXPECT_EQ(margins.header_offset, expected.header_offset);
  EXPECT_EQ(SectionOf(reset, 0).Page().Info().width, SectionOf(plain, 0).Page().Info().width);
  // Document-level margins still reach the defaults \sectd gives back.
  const RtfRead document = ReadRtf("{\\rtf1\\margl720 a\\sect\\sectd b\\par}");
  EXPECT_EQ(SectionOf(document, 1).Margins().Left(), SectionOf(document, 0).Margins().Left());
}

TEST(RtfSectionKeywords, ColumnsAndOffsets) {
  // \colno3 with no columns before it makes three, and \colsr and \colw then apply to the third.
  // \headery without a number gives 720, but \marglsxn gives 0, unlike the document's \margl with
  // its 1800.
  const RtfRead read =
      ReadRtf("{\\rtf1\\colno3\\colsr100\\colw2000\\pgnhnsh\\headery\\marglsxn x}");
  const Section& section = SectionOf(read, 0);
  EXPECT_EQ(section.Columns().Info().columns.size(), 3u);
  EXPECT_EQ(section.Columns().Info().columns[2].width, 2000);
  EXPECT_FALSE(section.Columns().EqualWidthColumns());
  EXPECT_EQ(section.PageNumbering().ChapterSeparator(), u'\u001F');
  EXPECT_EQ(section.Margins().HeaderOffset(), 720);
  EXPECT_EQ(section.Margins().Left(), 0);
  // Column numbers and text directions from a file are bounded.
  const RtfRead bounded = ReadRtf("{\\rtf1\\colno99999\\colsr5\\cols100000\\stextflow77 x}");
  EXPECT_EQ(bounded.error, u"");
  // The column list grows to the number in the file, so 99999 has to be capped; the limit of 63
  // also holds for \cols.
  EXPECT_LE(SectionOf(bounded, 0).Columns().Info().columns.size(), 63u);
  EXPECT_EQ(SectionOf(bounded, 0).Columns().ColumnCount(), 63);
}

TEST(RtfStories, HeaderAndFootnotes) {
  const RtfRead read = ReadRtf(
      "{\\rtf1{\\header head\\par}body{\\footnote {\\super\\chftn} note}"
      "{\\footnote\\ftnalt {\\super\\chftn} end}}");
  ASSERT_EQ(read.error, u"");
  const Section& section = SectionOf(read, 0);
  // A plain \header fills the odd-page header.
  const auto* header = section.Headers().GetObject(RichEditHeaderFooterType::Odd);
  ASSERT_NE(header, nullptr);
  // Finished when its group closed: the empty paragraph after "\par" is gone.
  EXPECT_EQ(StoryParagraphs(DocumentModel::PieceTableOf(*header)),
            std::vector<std::u16string>{u"head"});
  // \ftnalt turns a \footnote group into an endnote, so the two notes land in separate
  // collections. "#" stands for the note's own reference mark in the paragraph text.
  ASSERT_EQ(read.model->Stories().EndNotes().Count(), 1);
  EXPECT_EQ(
      StoryParagraphs(DocumentModel::PieceTableOf(*read.model->Stories().EndNotes().GetItem(0))),
      std::vector<std::u16string>{u"# end"});
  ASSERT_GE(read.model->Stories().FootNotes().Count(), 1);
  EXPECT_EQ(
      StoryParagraphs(DocumentModel::PieceTableOf(*read.model->Stories().FootNotes().GetItem(0))),
      std::vector<std::u16string>{u"# note"});
}

// The reference runs of a story: their kind (f or e), note index and superscript.
std::vector<std::string> NoteReferences(const PieceTable& piece_table) {
  std::vector<std::string> result;
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
    // The base class catches both kinds of reference; the second cast below tells endnotes from
    // footnotes. "e0^" is the first endnote, raised.
    const auto* run = dynamic_cast<const FootNoteRunBase*>(piece_table.Run(i));
    if (!run) continue;
    const bool super =
        run->GetMergedCharacterProperties().Info().script == CharacterFormattingScript::Superscript;
    result.push_back(std::string(dynamic_cast<const EndNoteRun*>(run) ? "e" : "f") +
                     std::to_string(run->NoteIndex()) + (super ? "^" : ""));
  }
  return result;
}

TEST(RtfStories, NotesGetReferencesInTheTextAndTheirOwnMarks) {
  // The second footnote has no \chftn before it and still gets a reference, "f1", without
  // superscript. Endnotes are counted apart from footnotes, so theirs starts again at 0.
  const RtfRead read = ReadRtf(
      "{\\rtf1 a{\\super\\chftn}{\\footnote {\\super\\chftn} one} b{\\footnote two} c"
      "{\\super\\chftn}{\\footnote\\ftnalt {\\super\\chftn} end}}");
  ASSERT_EQ(read.error, u"");
  // The reference takes the look of the "\\chftn" group before the note; without one, the text's.
  EXPECT_EQ(NoteReferences(*read.model->MainPieceTable()),
            (std::vector<std::string>{"f0^", "f1", "e0^"}));
  EXPECT_EQ(
      NoteReferences(DocumentModel::PieceTableOf(*read.model->Stories().FootNotes().GetItem(0))),
      std::vector<std::string>{"f0^"});
  EXPECT_EQ(
      NoteReferences(DocumentModel::PieceTableOf(*read.model->Stories().EndNotes().GetItem(0))),
      std::vector<std::string>{"e0^"});
}

// Writers put the note's own \chftn in the note before its \pard\plain, inside the superscript
// group of the reference: the note's story goes on with that group's look.
TEST(RtfStories, NoteMarkBeforePlainKeepsTheEnclosingSuperscript) {
  // Here \chftn inside the note comes before \pard\plain, with no \super of its own; its raised
  // look can come only from the group around the note.
  const RtfRead read = ReadRtf(
      "{\\rtf1 a{\\super \\chftn{\\*\\footnote \\chftn\\pard\\plain  one}}"
      "{\\super \\chftn{\\*\\footnote\\ftnalt \\chftn\\pard\\plain  end}}}");
  ASSERT_EQ(read.error, u"");
  const PieceTable& note =
      DocumentModel::PieceTableOf(*read.model->Stories().FootNotes().GetItem(0));
  EXPECT_EQ(NoteReferences(note), std::vector<std::string>{"f0^"});
  EXPECT_EQ(
      NoteReferences(DocumentModel::PieceTableOf(*read.model->Stories().EndNotes().GetItem(0))),
      std::vector<std::string>{"e0^"});
  // The note's text after \plain is not raised.
  const auto& text = *static_cast<const TextRunBase*>(note.Runs()[1]);
  EXPECT_EQ(text.MergedCharacterFormatting().script, CharacterFormattingScript::Normal);
}

TEST(RtfParagraphKeywords, FramesReachTheirParagraphs) {
  // \pard ends the frame: the first paragraph has one with the file's position and width, the
  // second has none at all.
  const RtfRead read = ReadRtf("{\\rtf1\\posx720\\absw2000 framed\\par\\pard plain\\par}");
  ASSERT_EQ(read.error, u"");
  const PieceTable& piece_table = *read.model->MainPieceTable();
  const FrameProperties* frame = piece_table.Paragraphs()[0]->FrameProperties();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->X(), 720);
  EXPECT_EQ(frame->Width(), 2000);
  EXPECT_EQ(piece_table.Paragraphs()[1]->FrameProperties(), nullptr);
}

TEST(RtfFinishing, LastEmptyParagraphGoesUnlessKept) {
  // The \par closes "a" and opens an empty paragraph, which is removed at the end by default; the
  // option keeps it, giving two.
  EXPECT_EQ(ReadRtf("{\\rtf1 a\\par}").paragraphs.size(), 1u);
  auto options = std::make_shared<RtfDocumentImporterOptions>();
  options->SetSuppressLastParagraphDelete(true);
  EXPECT_EQ(ReadRtf("{\\rtf1 a\\par}", options).paragraphs.size(), 2u);
}

TEST(RtfFinishing, IdenticalParagraphsShareOneRecord) {
  std::string rtf = "{\\rtf1 ";
  // \pard and the same words are repeated in each paragraph, so the formatting is set anew 1000
  // times although it does not change.
  for (int i = 0; i < 1000; ++i) rtf += "\\pard\\qc\\li720 text\\par ";
  rtf += "}";
  const RtfRead read = ReadRtf(rtf);
  const PieceTable& main = *read.model->MainPieceTable();
  const int32_t index = main.Paragraphs()[0]->ParagraphPropertiesIndex();
  // ASSERT stops at the first paragraph with another index, which spares up to 999 equal failures.
  for (int32_t i = 1; i < main.Paragraphs().Count(); ++i)
    ASSERT_EQ(main.Paragraphs()[i]->ParagraphPropertiesIndex(), index) << i;
  // The counters measure work, not results: one record built and a handful of merges for 1000
  // paragraphs. Working per paragraph would give the same document and fail here.
  EXPECT_EQ(read.paragraph_properties_built, 1);
  EXPECT_LE(read.paragraph_merges, 2);
  EXPECT_LE(read.run_merges, 3);
  EXPECT_EQ(main.Paragraphs()[999]->Alignment(), ParagraphAlignment::Center);
}

TEST(RtfFinishing, OwnPropertiesAreOnlyDifferences) {
  // Text in the document's default look keeps no character properties of its own.
  const RtfRead read = ReadRtf("{\\rtf1 a{\\b b}}");
  const PieceTable& main = *read.model->MainPieceTable();
  // Uses tells whether the run itself sets a property. The plain run sets neither font name nor
  // bold; the second sets bold because that differs from the default.
  EXPECT_FALSE(main.Run(0)->CharacterProperties().Uses(character_value::kFontName));
  EXPECT_FALSE(main.Run(0)->CharacterProperties().Uses(character_value::kFontBold));
  EXPECT_TRUE(main.Run(1)->CharacterProperties().Uses(character_value::kFontBold));
}

TEST(RtfFinishing, TextSwitchingBetweenFewFormatsIsNormalisedOncePerFormat) {
  // Formats come back after others: each is worked out once, and each paragraph and run still
  // gets its own.
  std::string rtf = "{\\rtf1 ";
  // Two paragraph formats and three run looks alternate, so comparing with the previous format
  // alone would not find the repeats. Each round gives two paragraphs, 400 in all.
  for (int i = 0; i < 200; ++i) rtf += "\\pard\\qc a{\\b b}{\\i c}\\par\\pard\\qr d{\\i e}\\par ";
  rtf += "}";
  const RtfRead read = ReadRtf(rtf);
  const PieceTable& main = *read.model->MainPieceTable();
  ASSERT_EQ(main.Paragraphs().Count(), 400);
  struct Expected {
    bool bold;
    bool italic;
  };
  // Centred paragraphs hold a, bold b and italic c; right-aligned ones hold d and italic e.
  const std::vector<Expected> centered = {{false, false}, {true, false}, {false, true}};
  const std::vector<Expected> right = {{false, false}, {false, true}};
  for (int32_t p = 0; p < main.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *main.Paragraphs()[p];
    const bool even = p % 2 == 0;
    EXPECT_EQ(paragraph.Alignment(), even ? ParagraphAlignment::Center : ParagraphAlignment::Right)
        << p;
    const std::vector<Expected>& runs = even ? centered : right;
    for (size_t r = 0; r < runs.size(); ++r) {
      // The runs are found from the paragraph's first run, so a format given to the wrong run
      // shows up with its paragraph and run number.
      const CharacterProperties& properties =
          main.Run(paragraph.FirstRunIndex() + static_cast<int32_t>(r))->CharacterProperties();
      EXPECT_EQ(properties.FontBold(), runs[r].bold) << p << " run " << r;
      // Both the value and the flag are checked: a run must mark bold as its own exactly where it
      // is bold.
      EXPECT_EQ(properties.Uses(character_value::kFontBold), runs[r].bold) << p << " run " << r;
      EXPECT_EQ(properties.FontItalic(), runs[r].italic) << p << " run " << r;
      EXPECT_EQ(properties.Uses(character_value::kFontItalic), runs[r].italic) << p << " run " << r;
    }
  }
  // The limits leave a little room above the few distinct formats, yet lie far below the 400
  // paragraphs and 1000 text runs.
  EXPECT_LE(read.paragraph_merges, 4);
  EXPECT_LE(read.run_merges, 8);
}

}  // namespace
}  // namespace qw::rtf
