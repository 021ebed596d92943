/*
 * Turns short marked-up texts into stories and checks what FieldScanner reads from the code of
 * their first field. FieldStory builds the document, a DocumentFieldIterator walks its runs from
 * the code start to the code end, and the scanner pulls characters from that iterator as tokens.
 * Tokens() drains a scanner into a list for the table tests, while the later tests drive Scan,
 * Peek and ScanEntireFieldToken by hand to check positions, lookahead and nesting. Tests whose
 * tokens depend on separators set the culture before they scan.
 */
#include "model/fields/field_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/culture.h"
#include "field_story.h"
#include "model/document/piece_table.h"
#include "model/fields/document_field_iterator.h"

namespace qw {
namespace {

using testing_support::FieldStory;
using K = TokenKind;

struct Expected {
  TokenKind kind;
  std::u16string value;
  bool operator==(const Expected&) const = default;
};

// Lets gtest print a mismatch readably: the kind appears as its enum number and any character
// beyond ASCII as '?'.
std::ostream& operator<<(std::ostream& out, const Expected& e) {
  out << static_cast<int>(e.kind) << " '";
  for (char16_t ch : e.value) out << (ch < 0x80 ? static_cast<char>(ch) : '?');
  return out << "'";
}

// The tokens of the first field of `story_text` up to the end of its code (Eof not listed).
std::vector<Expected> Tokens(std::u16string_view story_text) {
  // The story owns the document model, so it is declared first and, as locals die in reverse
  // order, outlives the iterator and the scanner.
  FieldStory story(story_text);
  DocumentFieldIterator iterator(story.Story(), story.FirstCodeStart(), story.FirstCodeEnd());
  FieldScanner scanner(iterator);
  std::vector<Expected> tokens;
  // The bound ends the loop even if Eof never comes; the expected lists are far shorter than 100
  // tokens, so such a run shows up as a mismatch instead of a hang.
  for (int i = 0; i < 100; ++i) {
    TokenPtr token = scanner.Scan();
    if (token->Kind() == K::Eof) break;
    tokens.push_back({token->Kind(), token->Value()});
  }
  return tokens;
}

TEST(FieldScanner, ReadsCodesIntoTokens) {
  struct Case {
    std::u16string_view story;
    std::vector<Expected> tokens;
  };
  // The same character changes kind with its place. A '=' that opens the code is OpEqual and makes
  // "1" a Constant, but after IF it is plain Text, as is the "1" in EQ. Field names come back in
  // capitals and switches in small letters ("\B" gives "\b"). An unquoted path breaks at its
  // backslashes: "\dir" becomes the switch "\di" and the text "r", while the quoted path stays
  // whole. A quote left open ends with the code.
  const Case cases[] = {
      {u"{|}", {}},
      {u"{ page \\* MERGEFORMAT |3}",
       {{K::FieldName, u"PAGE"}, {K::GeneralFormattingSwitch, u"\\*"}, {K::Text, u"MERGEFORMAT"}}},
      {u"{=2+3*4|}",
       {{K::OpEqual, u"="},
        {K::Constant, u"2"},
        {K::OpPlus, u"+"},
        {K::Constant, u"3"},
        {K::OpMultiply, u"*"},
        {K::Constant, u"4"}}},
      {u"{= 1 <> 2 >= 3<=4|}",
       {{K::OpEqual, u"="},
        {K::Constant, u"1"},
        {K::OpNotEqual, u"<>"},
        {K::Constant, u"2"},
        {K::OpGreaterOrEqual, u">="},
        {K::Constant, u"3"},
        {K::OpLessOrEqual, u"<="},
        {K::Constant, u"4"}}},
      {u"{HYPERLINK \"C:\\dir\\file.doc\" \\o \"tip\"|}",
       {{K::FieldName, u"HYPERLINK"},
        {K::QuotedText, u"C:\\dir\\file.doc"},
        {K::FieldSwitch, u"\\o"},
        {K::QuotedText, u"tip"}}},
      {u"{HYPERLINK C:\\dir\\file.doc|}",
       {{K::FieldName, u"HYPERLINK"},
        {K::Text, u"C:"},
        {K::FieldSwitch, u"\\di"},
        {K::Text, u"r"},
        {K::FieldSwitch, u"\\fi"},
        {K::Text, u"le.doc"}}},
      {u"{EQ \\f(1,2)|}",
       {{K::EqFieldName, u"EQ"},
        {K::FieldSwitch, u"\\f"},
        {K::OpenParenthesis, u"("},
        {K::Text, u"1"},
        {K::ListSeparator, u","},
        {K::Text, u"2"},
        {K::CloseParenthesis, u")"}}},
      {u"{MERGEFIELD \\B x|}",
       {{K::FieldName, u"MERGEFIELD"}, {K::FieldSwitch, u"\\b"}, {K::Text, u"x"}}},
      {u"{Date|}", {{K::FieldName, u"DATE"}}},
      {u"{author|}", {{K::SummaryInfoName, u"AUTHOR"}}},
      {u"{FOO a\\b|}", {{K::Invalid, u"FOO"}, {K::Text, u"a"}, {K::FieldSwitch, u"\\b"}}},
      {u"{TC \"abc|}", {{K::FieldName, u"TC"}, {K::QuotedText, u"abc"}}},
      // Nested fields stand for their results, in arguments and in quotes alike.
      {u"{IF {MERGEFIELD a|x} = \"x\" \"y\" \"z\"|y}",
       {{K::FieldName, u"IF"},
        {K::Text, u"x"},
        {K::Text, u"="},
        {K::QuotedText, u"x"},
        {K::QuotedText, u"y"},
        {K::QuotedText, u"z"}}},
      {u"{REF \"a{PAGE|7}b\"|}", {{K::FieldName, u"REF"}, {K::QuotedText, u"a7b"}}},
      // A switch is at most two letters here: the third starts a text.
      {u"{TOC \\abc|}", {{K::FieldName, u"TOC"}, {K::FieldSwitch, u"\\ab"}, {K::Text, u"c"}}},
      {u"{TOC \\ \\1|}",
       {{K::FieldName, u"TOC"}, {K::FieldSwitch, u"\\"}, {K::FieldSwitch, u"\\"}, {K::Text, u"1"}}},
      {u"{=SUM(a b) %|}",
       {{K::OpEqual, u"="},
        {K::FunctionName, u"SUM"},
        {K::OpenParenthesis, u"("},
        {K::Text, u"a"},
        {K::Text, u"b"},
        {K::CloseParenthesis, u")"},
        {K::Percent, u"%"}}},
      // Switches leave the formula for the instructions state.
      {u"{=1 \\# 0.0 x|}",
       {{K::OpEqual, u"="},
        {K::Constant, u"1"},
        {K::NumericFormattingSwitch, u"\\#"},
        {K::Text, u"0.0"},
        {K::Text, u"x"}}},
  };
  // The EQ case needs a culture whose list separator is the comma.
  ScopedCulture culture("en-US");
  for (const Case& c : cases) {
    std::string name;
    for (char16_t ch : c.story) name += static_cast<char>(ch);
    EXPECT_EQ(Tokens(c.story), c.tokens) << name;
  }
}

// Where the comma is the decimal sign, "2,5" has to stay one constant, so the arguments 1 and 2,5
// are split at the semicolon.
TEST(FieldScanner, ACommaCultureSeparatesListsWithSemicolons) {
  ScopedCulture culture("cs-CZ");
  EXPECT_EQ(Tokens(u"{= SUM(1;2,5)|}"), (std::vector<Expected>{{K::OpEqual, u"="},
                                                               {K::FunctionName, u"SUM"},
                                                               {K::OpenParenthesis, u"("},
                                                               {K::Constant, u"1"},
                                                               {K::ListSeparator, u";"},
                                                               {K::Constant, u"2,5"},
                                                               {K::CloseParenthesis, u")"}}));
}

TEST(FieldScanner, TokensKnowWhereTheyStandInTheStory) {
  ScopedCulture culture("en-US");
  // Story positions: '{' 0, "PAGE" 1..4, ' ' 5, '\' 6, '*' 7, ' ' 8, '"' 9, "a b" 10..12, '"' 13.
  FieldStory story(u"{PAGE \\* \"a b\"|}");
  DocumentFieldIterator iterator(story.Story(), story.FirstCodeStart(), story.FirstCodeEnd());
  FieldScanner scanner(iterator);
  TokenPtr name = scanner.Scan();
  // The field's opening mark takes up position 0, so the name starts at 1.
  EXPECT_EQ(name->Position(), 1);
  EXPECT_EQ(name->Length(), 4);
  TokenPtr format = scanner.Scan();
  EXPECT_EQ(format->Position(), 6);
  EXPECT_EQ(format->Length(), 2);
  TokenPtr quoted = scanner.Scan();
  // Position and length cover what stands between the quotes: 10 and 3, not 9 and 5.
  EXPECT_EQ(quoted->Position(), 10);
  EXPECT_EQ(quoted->Length(), 3);
  TokenPtr eof = scanner.Scan();
  EXPECT_EQ(eof->Kind(), K::Eof);
  EXPECT_EQ(scanner.Scan()->Kind(), K::Eof);  // and again
}

TEST(FieldScanner, PeekLooksAheadWithoutConsuming) {
  ScopedCulture culture("en-US");
  FieldStory story(u"{SEQ a b c|}");
  DocumentFieldIterator iterator(story.Story(), story.FirstCodeStart(), story.FirstCodeEnd());
  FieldScanner scanner(iterator);
  // Successive peeks move on by one token without moving the scan, so this one gives SEQ and the
  // next gives "a".
  EXPECT_EQ(scanner.Peek()->Value(), u"SEQ");  // peeked before anything was scanned
  EXPECT_EQ(scanner.Peek()->Value(), u"a");
  EXPECT_EQ(scanner.Scan()->Value(), u"SEQ");
  // Scan also restarts the lookahead right behind the token it returned: two peeks had already
  // passed "a", yet it is seen again here.
  EXPECT_EQ(scanner.Peek()->Value(), u"a");
  EXPECT_EQ(scanner.Peek()->Value(), u"b");
  // Returns the lookahead to the scan position, behind SEQ, so "a" comes next rather than "c".
  scanner.ResetPeek();
  EXPECT_EQ(scanner.Peek()->Value(), u"a");
  EXPECT_EQ(scanner.Scan()->Value(), u"a");
  // "b" was already read by a peek; it must still come out of Scan once and in order.
  EXPECT_EQ(scanner.Scan()->Value(), u"b");
  EXPECT_EQ(scanner.Scan()->Value(), u"c");
}

TEST(FieldScanner, ANestedFieldIsTakenWholeAfterWhiteSpace) {
  ScopedCulture culture("en-US");
  // '{' 0, "INCLUDETEXT" 1..11, ' ' 12, '{' 13, "PAGE" 14..17, '|' 18, '2' 19, '}' 20.
  FieldStory story(u"{INCLUDETEXT {PAGE|2}|}");
  DocumentFieldIterator iterator(story.Story(), story.FirstCodeStart(), story.FirstCodeEnd());
  FieldScanner scanner(iterator);
  scanner.Scan();
  // The blank at 12 lies between the name and the nested field and must not hide the field's
  // start.
  ASSERT_TRUE(scanner.IsFieldStart());
  TokenPtr nested = scanner.ScanEntireFieldToken();
  EXPECT_EQ(nested->Kind(), K::NestedField);
  // The token spans the nested code alone, 14 to 17, without the mark at 13 or the result "2".
  EXPECT_EQ(nested->Position(), 14);
  EXPECT_EQ(nested->Length(), 4);
}

// Codes from documents may be broken: reading always ends at the field's own code end.
TEST(FieldScanner, UnbalancedNestedFieldsEndTheCode) {
  ScopedCulture culture("en-US");
  // In the first two texts more codes start than end, so the depth count in FirstCodeEnd never
  // returns to 0 and the story's last run serves as the end. In the third the code end matches,
  // but stray result ends stand inside the code.
  for (std::u16string_view text :
       {u"{IF {PAGE a|after} tail", u"{IF {{PAGE| x|after}", u"{IF a}b}c|z}"}) {
    FieldStory story(text);
    DocumentFieldIterator iterator(story.Story(), story.FirstCodeStart(), story.FirstCodeEnd());
    FieldScanner scanner(iterator);
    // Counts tokens so that a scanner stuck on a broken code fails at 20 instead of looping
    // forever.
    int tokens = 0;
    while (scanner.Scan()->Kind() != K::Eof) ASSERT_LT(++tokens, 20);
    // Eof has to mean that the whole range was read, not that the scanner stopped at the first
    // unmatched mark.
    EXPECT_TRUE(iterator.IsEnd());
  }
}

}  // namespace
}  // namespace qw
