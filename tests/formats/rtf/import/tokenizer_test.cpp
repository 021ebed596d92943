// The reader's lexical layer, groups and decoding, as snippets and the text they give.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "base/exception.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/format_ratings.h"
#include "formats/rtf/import/importer.h"
#include "model/core/document_capabilities_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/text_runs.h"
#include "rtf_test_support.h"
#include "support/claimed_size_stream.h"

namespace qw::rtf {
namespace {

struct SnippetCase {
  const char* name;
  std::string rtf;
  std::u16string text;
};

std::ostream& operator<<(std::ostream& out, const SnippetCase& c) { return out << c.name; }

class RtfSnippetTest : public ::testing::TestWithParam<SnippetCase> {};

TEST_P(RtfSnippetTest, ReadsTheText) {
  const RtfRead read = ReadRtf(GetParam().rtf);
  EXPECT_EQ(Utf16ToUtf8(read.error), "");
  EXPECT_EQ(Utf16ToUtf8(read.text), Utf16ToUtf8(GetParam().text));
}

const SnippetCase kSnippets[] = {
    {"Hello", "{\\rtf1 Hello}", u"Hello"},
    {"NothingAfterTheOutermostGroup", "{\\rtf1 A}B", u"A"},
    {"UnclosedAfterParagraph", "{\\rtf1 A\\par", u"A"},
    // A truncated file keeps its last words.
    {"UnclosedText", "{\\rtf1 A", u"A"},
    {"DelimiterLetter", "{\\rtf1\\fs24x}", u"x"},
    {"DelimiterSpaceConsumed", "{\\rtf1\\fs24 x}", u"x"},
    {"SecondSpaceKept", "{\\rtf1\\fs24  x}", u" x"},
    {"SignWithoutDigits", "{\\rtf1\\li-x}", u"x"},
    {"UnicodeDefaultFallback", "{\\rtf1 \\u8226?}", u"\u2022"},
    {"UnicodeNoFallback", "{\\rtf1 \\uc0\\u8226?}", u"\u2022?"},
    {"UnicodeTwoFallbackBytes", "{\\rtf1 \\uc2\\u8226\\'3f\\'3fX}", u"\u2022X"},
    // The fallback bytes are dropped one by one, the text after them kept in one piece.
    {"UnicodeRawFallbackBytesThenText", "{\\rtf1 \\uc2\\u8226??XY}", u"\u2022XY"},
    {"UnicodeFallbackBeyondTheRun", "{\\rtf1 \\uc3\\u8226?\r\n?X\\par Y}", u"\u2022|Y"},
    {"UnicodeSymbolRange", "{\\rtf1 \\u-3913?}", u"\u00B7"},
    {"UnicodeSpaceFromSymbolRange", "{\\rtf1 a\\u-4064?b}", u"a b"},
    {"FallbackSkipsControlWord", "{\\rtf1 \\uc1\\u8226\\emdash X}", u"\u2022X"},
    {"FallbackSkipsPageBreak", "{\\rtf1 \\uc1\\u8226\\page X}", u"\u2022X"},
    {"UnicodeCountForgottenAtBrace", "{\\rtf1 {\\uc2 a}\\u8226?b}", u"a\u2022b"},
    // Closed groups hand their reading state on to the next groups: none of it may stay.
    {"SiblingGroupsAfterSkippedOnesKeepText", "{\\rtf1 a{\\*\\x t}{b}{\\*\\y u}{c}d}", u"abcd"},
    {"SiblingGroupAfterCodePageGroup", "{\\rtf1 {\\ansicpg1251 \\'e0}{\\'e0}}", u"\u0430\u00E0"},
    {"SiblingGroupAfterUnicodeCount", "{\\rtf1 {\\uc2 a}{\\u8226?b}}", u"a\u2022b"},
    // A closed skipped group's destination serves the next ones, nested ones among them.
    {"NestedSkippedGroupsAfterSkippedOnes",
     "{\\rtf1 a{\\*\\x t{\\y u}v}{\\*\\z w{\\q r{\\p s}}}{c{\\*\\o n}d}b}", u"acdb"},
    {"IgnorableUnknownGroup", "{\\rtf1 a{\\*\\unknownword text}b}", u"ab"},
    {"UnknownGroupKeepsText", "{\\rtf1 a{\\unknownword text}b}", u"atextb"},
    {"StarAfterKeywordIsNoIgnorable", "{\\rtf1 {\\b\\*\\x def}}", u"def"},
    {"StarAfterTextFlushesIt", "{\\rtf1 {abc\\*\\x def}}", u"abc"},
    {"IgnorableGroupSkippedWhole", "{\\rtf1 a{\\*\\x t{\\b u}\\bin3 }}x v}b}", u"ab"},
    {"HexEscape", "{\\rtf1 \\'e9}", u"\u00E9"},
    {"HexEscapeAfterLineBreak", "{\\rtf1 \\'\ne9}", u"\u00E9"},
    {"LineBreakBetweenHexDigitsSkipped", "{\\rtf1 \\'e\r\n9x}", u"\u00E9x"},
    // A number outside 16 bits names no character: dropped with its fallback, not wrapped.
    {"UnicodeOutOfRangeDropped", "{\\rtf1 a\\u65601?b\\u-40000?c}", u"abc"},
    {"UnicodeSaturatedDropped", "{\\rtf1 a\\u99999999999?b}", u"ab"},
    {"BinaryDataOpensNoGroup", "{\\rtf1 a\\bin3 {}\\b}", u"ab"},
    {"NegativeBinCarriesNoData", "{\\rtf1 a\\bin-5 b}", u"ab"},
    {"HugeParameterSaturates", "{\\rtf1\\fs99999999999999 x}", u"x"},
    {"LineBreaksDropped", "{\\rtf1 Hel\r\nlo}", u"Hello"},
    {"ParagraphsNeverJoin", "{\\rtf1 ab\\par cd}", u"ab|cd"},
    {"DoubleByteEscapes", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0}", u"\u3042"},
    {"DoubleByteEscapeAndRawByte", "{\\rtf1\\ansi\\ansicpg932 \\'82\xa0}", u"\u3042"},
    {"Cyrillic", "{\\rtf1\\ansi\\ansicpg1251 \\'e0}", u"\u0430"},
    {"FontCharsetWins",
     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f1\\fcharset0 Arial;}}{\\f1 \\'e0}\\'e0}",
     u"\u00E0\u0430"},
    {"CodePageBackAfterGroup", "{\\rtf1 {\\ansicpg1251 \\'e0}\\'e0}", u"\u0430\u00E0"},
    {"SymbolCharset", "{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}\\f3 \\'b7}", u"\uF0B7"},
    // In a font of the symbol set a \\u code of the private range stays, as its bytes do.
    {"UnicodeInSymbolFontKeepsItsCode",
     "{\\rtf1{\\fonttbl{\\f5\\fnil\\fcharset2 Wingdings;}}\\f5 \\u61692 ?}", u"\uF0FC"},
    {"NegativeUnicodeInSymbolFontKeepsItsCode",
     "{\\rtf1{\\fonttbl{\\f3\\fcharset2 Symbol;}}\\f3 \\u-3913 ?}", u"\uF0B7"},
    {"DefaultFontCharset", "{\\rtf1\\deff1{\\fonttbl{\\f1\\fcharset204 Times;}}\\'e0}", u"\u0430"},
    {"SpaceAfterGroupIsText", "{\\rtf1{\\fonttbl{\\f1 Times;}} a}", u" a"},
    {"TildeIsNoBreakSpace", "{\\rtf1 a\\~b}", u"a\u00A0b"},
    {"UnderscoreIsHyphen", "{\\rtf1 a\\_b}", u"a-b"},
    {"OptionalHyphenVanishes", "{\\rtf1 a\\-b}", u"ab"},
    {"EscapedBackslashAndBraces", "{\\rtf1 a\\\\\\{\\}b}", u"a\\{}b"},
    {"BackslashLineFeedEndsParagraph", "{\\rtf1 a\\\nb}", u"a|b"},
    {"Symbols", "{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
     u"\u2014\u2013\u2018\u2019\u201C\u201D\u2022"},
    {"Tab", "{\\rtf1 a\\tab b}", u"a\tb"},
    {"NestedTablesFallbackSkipped", "{\\rtf1 a{\\nonesttables\\par text}b}", u"ab"},
    {"AnnotationLeavesNoTrace", "{\\rtf1 a{\\*\\atnauthor Me}{\\annotation note}b}", u"ab"},
    {"CellEndsParagraph", "{\\rtf1\\trowd\\cellx100\\cellx200 a\\cell b\\cell\\row c}", u"a|b|c"},
    {"HeaderTextStaysOutOfBody", "{\\rtf1 {\\header head\\par}body}", u"body"},
    // The body keeps the note's reference ("#" in the text), not its text.
    {"FootnoteTextStaysOutOfBody", "{\\rtf1 a{\\footnote {\\super\\chftn} note}b}", u"a#b"},
    // A field shows its result.
    {"FieldShowsItsResult", "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt r}}b}", u"arb"},
    {"ControlCharactersDropped", "{\\rtf1 a\\u13?\\u0?b}", u"ab"},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RtfSnippetTest, ::testing::ValuesIn(kSnippets),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  std::string rtf;
  std::u16string error;
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.name; }

class RtfErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(RtfErrorTest, Fails) {
  EXPECT_EQ(Utf16ToUtf8(ReadRtf(GetParam().rtf).error), Utf16ToUtf8(GetParam().error));
}

const ErrorCase kErrors[] = {
    {"UpperCaseSignature", "{\\RTF1 a}", u"Invalid RTF file"},
    {"LeadingSpace", " {\\rtf1 a}", u"Invalid RTF file"},
    {"TooShort", "{\\rt", u"Invalid RTF file"},
    {"EndInsideBinaryData", "{\\rtf1 \\bin10 abc", u"Unexpected end of file"},
    {"ColourComponentTooLarge", "{\\rtf1{\\colortbl;\\red256\\green0\\blue0;}}",
     u"Invalid RTF file"},
};

INSTANTIATE_TEST_SUITE_P(Errors, RtfErrorTest, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfDetection, RatesOnlyTheExactSignature) {
  const std::pair<const char*, int32_t> cases[] = {
      {"{\\rtf1 a}", kFormatRatingCertain}, {"{\\RTF1 a}", 0}, {" {\\rtf1", 0}, {"{\\rt", 0}};
  for (const auto& [bytes, rating] : cases) {
    MemoryStream stream{std::string_view(bytes)};
    EXPECT_EQ(CalculateRtfFormatRating(stream), rating) << bytes;
    EXPECT_EQ(stream.Position(), 0);
  }
}

TEST(RtfReader, DefaultFontIsTimesNewRomanTwelvePoints) {
  const RtfRead read = ReadRtf("{\\rtf1 Hello}");
  const PieceTable& main = *read.model->MainPieceTable();
  const CharacterFormattingInfo info = main.Run(0)->GetMergedCharacterProperties().Info();
  EXPECT_EQ(Utf16ToUtf8(info.font_name), "Times New Roman");
  EXPECT_EQ(info.double_font_size, 24);
}

TEST(RtfReader, TabIsASpaceWhereTabsAreNotAllowed) {
  const RtfRead read = ReadRtf("{\\rtf1 a\\tab b}", {}, [](DocumentModel& model) {
    static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
        .Set(DocumentCapabilityOption::TabSymbol, DocumentCapability::Disabled);
  });
  EXPECT_EQ(read.text, u"a b");
}

TEST(RtfReader, GroupsRestoreFormatting) {
  const RtfRead read = ReadRtf("{\\rtf1 {\\b bold}plain}");
  const PieceTable& main = *read.model->MainPieceTable();
  ASSERT_EQ(read.text, u"boldplain");
  EXPECT_TRUE(main.Run(0)->GetMergedCharacterProperties().Info().font_bold);
  EXPECT_FALSE(main.Run(1)->GetMergedCharacterProperties().Info().font_bold);
}

TEST(RtfReader, DoubleByteCharacterCutByTheFullBufferStaysWhole) {
  // 4095 ASCII bytes put the lead byte of the Japanese character last in the 4096-byte buffer.
  const std::string rtf = "{\\rtf1\\ansi\\ansicpg932 " + std::string(4095, 'a') + "\\'82\\'a0z}";
  const RtfRead read = ReadRtf(rtf);
  EXPECT_EQ(read.text, std::u16string(4095, u'a') + u"\u3042z");
}

TEST(RtfReader, DoubleByteCharacterSplitAtABoundaryStaysWhole) {
  // The decoder holds 4096 bytes; the reader takes the stream in pieces of 64 KiB after the
  // first "{". A character cut by either, written raw or escaped, is one character.
  const std::string head = "{\\rtf1\\ansi\\ansicpg932 ";
  const size_t read_piece = 65536 + 1 - head.size() - 1;
  struct Case {
    size_t before;
    const char* character;
  };
  for (const Case& c : {Case{4095, "\x82\xa0"}, Case{4095, "\x82\\'a0"},
                        Case{read_piece, "\x82\xa0"}, Case{read_piece, "\\'82\xa0"}}) {
    const RtfRead read = ReadRtf(head + std::string(c.before, 'a') + c.character + "z}");
    EXPECT_EQ(read.text, std::u16string(c.before, u'a') + u"\u3042z")
        << c.before << " " << c.character;
  }
}

TEST(RtfReader, LongRunArrivesWhole) {
  const std::string rtf = "{\\rtf1 " + std::string(10000, 'x') + "}";
  EXPECT_EQ(ReadRtf(rtf).text, std::u16string(10000, u'x'));
}

TEST(RtfReader, DeepNestingIsBounded) {
  const std::string rtf =
      "{\\rtf1 a" + std::string(100000, '{') + "deep" + std::string(100000, '}') + "b}";
  const RtfRead read = ReadRtf(rtf);
  EXPECT_EQ(read.error, u"");
  EXPECT_EQ(read.text, u"ab");
}

TEST(RtfReader, ManyEmptyGroupsKeepNothingAlive) {
  std::string rtf = "{\\rtf1 ";
  for (int i = 0; i < 20000; ++i) rtf += "{\\*\\x}";
  rtf += "z}";
  EXPECT_EQ(ReadRtf(rtf).text, u"z");
}

// What reading `rtf` answers with one of the reader's budgets lowered: the refusal, or nothing.
std::u16string ErrorWithBudget(std::string_view rtf, void (Importer::*lower)(int64_t),
                               int64_t budget) {
  auto model = DocumentModel::Create();
  Importer importer(*model, std::make_shared<RtfDocumentImporterOptions>());
  (importer.*lower)(budget);
  MemoryStream stream(rtf);
  try {
    importer.Import(&stream);
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"";
}

// The budgets every reader shares: the input's size is checked before a byte is read, and a
// paragraph beyond the paragraph budget ends the read, each with a sentence that names it.
TEST(RtfReader, InputAndParagraphBudgetsRefuseWithTheirSentence) {
  auto model = DocumentModel::Create();
  Importer importer(*model, std::make_shared<RtfDocumentImporterOptions>());
  testing_support::ClaimedSizeStream huge(int64_t{1} << 30);
  try {
    importer.Import(&huge);
    ADD_FAILURE() << "read";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              u"The file holds 1024 MB, more than the 512 MB a document can be opened from.");
  }
  EXPECT_EQ(huge.BytesRead(), 0u);

  for (const int64_t budget : {int64_t{3}, int64_t{4}}) {
    EXPECT_EQ(ErrorWithBudget("{\\rtf1 a\\par b\\par c\\par d\\par e}",
                              &Importer::SetMaxParagraphCount, budget),
              budget == 3 ? u"The document holds more than 3 paragraphs, more than a "
                            u"document can open."
                          : u"");
  }
}

// Table cells have a budget of their own: a nest opened by one paragraph makes a cell at every
// level without a paragraph of its own, so paragraphs alone do not bound them.
TEST(RtfReader, TableCellsBeyondTheBudgetEndTheRead) {
  struct Case {
    const char* name;
    std::string_view rtf;
    int64_t cells;  // the cells the reader makes
  };
  const Case cases[] = {
      {"one row of two cells",
       "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row}", 2},
      {"a paragraph three tables deep",
       "{\\rtf1\\pard\\intbl\\itap3 deep\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
       "\\pard\\intbl\\itap2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
       "\\pard\\intbl\\cell\\trowd\\cellx1000\\row}",
       3},
  };
  for (const Case& c : cases) {
    for (const int64_t budget : {c.cells - 1, c.cells}) {
      SCOPED_TRACE(testing::Message() << c.name << ", budget " << budget);
      EXPECT_EQ(ErrorWithBudget(c.rtf, &Importer::SetMaxTableCellCount, budget),
                budget < c.cells
                    ? u"The document holds more than " + AsciiToUtf16(std::to_string(budget)) +
                          u" table cells, more than a document can open."
                    : u"");
    }
  }
}

}  // namespace
}  // namespace qw::rtf
