/*
 * Runs the field commands on a small document and compares the story, written as text, before and
 * after. Such a text shows a field as {code|result}; the opening mark, the separator and the
 * closing mark each take one position, and the numbers in the tests count them. The fields built
 * by the fixture read a document variable whose value is "new" while their stored result is "old",
 * which shows whether a command updated them. Other checks read the undo index, the code view flag
 * or the state a command reports.
 */
#include "commands/structure/field_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utf.h"
#include "commands/core/view_commands.h"
#include "commands/structure/header_footer_commands.h"
#include "editing_fixture.h"
#include "model/document/field_document_variables.h"
#include "model/document/model_tiers.h"
#include "model/fields/field_calculator_service.h"
#include "model/story/field.h"
#include "structure_fixture.h"

namespace qw {
namespace {

using testing::Describe;

class FieldCommandsTest : public testing::StructureTest {
 protected:
  void Open(std::u16string_view text) {
    OpenWithHeaders(text);
    AddFieldServices(Model());
    Model().Variables().Add(u"v", std::u16string(u"new"));
  }
  // A field over [start, start + length) of the main text, its result "old" after the code.
  Field& MakeField(std::u16string_view code, int32_t at) {
    // Code and result go in as plain text, then the call below puts the marks around them; its
    // last argument, 3, is the length of "old". A code of 13 characters thus gives a field of 13 +
    // 3 + 3 = 19 positions.
    Story().InsertText(at, std::u16string(code) + u"old");
    const auto length = static_cast<int32_t>(code.size());
    return *Story().CreateFieldWithResult(at, at + length, 3);
  }
  std::u16string Text() const { return Describe(Story()); }
  int32_t HistoryIndex() const { return Model().History().CurrentIndex(); }
};

TEST_F(FieldCommandsTest, CreateFieldMakesTheSelectionTheCodeOrTwoBlanksAroundTheCaret) {
  struct Case {
    int32_t start, end;
    std::u16string text;
    std::string caret;
  };
  // With the caret at 3 the opening mark takes 3 and the blanks take 4 and 5, so caret 5 lies
  // between the blanks. A selected "abc" becomes the code and the caret goes to 1, right behind
  // the opening mark. The third case selects backwards and must give the same.
  const Case kCases[] = {
      {3, 3, u"abc{  |}def\u00B6", "5"},
      {0, 3, u"{abc|}def\u00B6", "1"},
      {3, 0, u"{abc|}def\u00B6", "1"},
  };
  for (const Case& c : kCases) {
    Open(u"abcdef");
    const std::u16string before = Text();
    Select(c.start, c.end);
    CreateFieldCommand command(Control());
    // The words stand for enabled, visible and checked, in this order, with a dash for one that is
    // off.
    EXPECT_EQ(UiState(command), "enabled visible -");
    const int32_t index = HistoryIndex();
    command.Execute();
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(std::to_string(GetSelection().Start()) +
                  (GetSelection().Length() ? "-" + std::to_string(GetSelection().End()) : ""),
              c.caret);
    ASSERT_EQ(HistoryIndex(), index + 1) << "one undo step";
    Model().History().Undo();
    EXPECT_EQ(Text(), before);
  }
}

TEST_F(FieldCommandsTest, UpdateFieldsTakesTheTopLevelFieldsTheSelectionReaches) {
  // "A" [field 1] " mid " [field 2] " end " [field 3]
  struct Case {
    int32_t start, end;
    std::u16string results;  // the three results after the command
  };
  const std::u16string code = u"DOCVARIABLE v";
  // A field takes 2 outer marks, 13 code characters, 1 separator and 3 result characters, and 5
  // characters of text follow, so the fields start at 1, 25 and 49. Offset 3 from a start is
  // inside the code; offset 19 is the first position behind the field.
  const int32_t f1 = 1;
  const int32_t f2 = f1 + 2 + 13 + 1 + 3 + 5;
  const int32_t f3 = f2 + 2 + 13 + 1 + 3 + 5;
  const Case kCases[] = {
      {0, f3 + 19, u"new new new"},        // everything
      {f1 + 3, f1 + 3, u"new old old"},    // inside the first field's code
      {f2 + 3, f2 + 3, u"old new old"},    // inside a field after another one
      {f2 + 3, f3 + 3, u"old new new"},    // from the second into the third
      {f1 + 21, f1 + 21, u"old old old"},  // between two fields: nothing
      {f3 + 19, f3 + 19, u"old old old"},  // after the last one: nothing
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
    Open(u"A");
    // The fields are added from the back, at 11, 6 and 1, so that an insertion does not shift the
    // places still to be used.
    Story().InsertText(1, u" mid  end ");
    MakeField(code, 1 + 5 + 5);
    MakeField(code, 1 + 5);
    MakeField(code, 1);
    ASSERT_EQ(Text(),
              u"A{DOCVARIABLE v|old} mid {DOCVARIABLE v|old} end {DOCVARIABLE v|old}\u00B6");
    Select(c.start, c.end);
    UpdateFieldsCommand command(Control());
    EXPECT_EQ(UiState(command), "enabled visible -");
    command.Execute();
    std::u16string results;
    // The cases list the results in text order, so index order has to be text order although the
    // last field was created first. The result is given by run index, hence the step to a text
    // position.
    for (int32_t i = 0; i < Story().Fields().Count(); ++i) {
      const Field& field = *Story().Fields()[i];
      if (i) results += u" ";
      results += Story().GetPlainText(Story().GetRunLogPosition(field.Result().Start()),
                                      field.GetResultLength(Story()));
    }
    EXPECT_EQ(Utf16ToUtf8(results), Utf16ToUtf8(c.results));
  }
}

TEST_F(FieldCommandsTest, ToggleAndUpdateOutsideAFieldAreEnabledAndChangeNothing) {
  Open(u"abc");
  Select(1, 1);
  const int32_t index = HistoryIndex();
  ToggleFieldCodesCommand toggle(Control());
  UpdateFieldCommand update(Control());
  EXPECT_EQ(UiState(toggle), "enabled visible -");
  EXPECT_EQ(UiState(update), "enabled visible -");
  toggle.Execute();
  update.Execute();
  EXPECT_EQ(HistoryIndex(), index);
  EXPECT_EQ(Text(), u"abc\u00B6");
}

TEST_F(FieldCommandsTest, ToggleAndUpdateActOnTheFieldAtTheCaret) {
  Open(u"ab");
  Field& field = MakeField(u"DOCVARIABLE v", 1);
  Relayout();
  // The field starts at 1, so 4 lies inside its code, behind "DO".
  Select(4, 4);
  UpdateFieldCommand(Control()).Execute();
  EXPECT_EQ(Text(), u"a{DOCVARIABLE v|new}b\u00B6");
  EXPECT_FALSE(field.IsCodeView());
  Select(4, 4);
  ToggleFieldCodesCommand(Control()).Execute();
  EXPECT_TRUE(field.IsCodeView());
}

TEST_F(FieldCommandsTest, AllCodesAndAllResultsSwitchEveryField) {
  Open(u"ab");
  Field& field = MakeField(u"DOCVARIABLE v", 1);
  ShowAllFieldCodesCommand codes(Control());
  EXPECT_EQ(UiState(codes), "enabled visible -");
  codes.Execute();
  EXPECT_TRUE(field.IsCodeView());
  ShowAllFieldResultsCommand results(Control());
  EXPECT_EQ(UiState(results), "enabled visible -");
  results.Execute();
  EXPECT_FALSE(field.IsCodeView());
}

TEST_F(FieldCommandsTest, AMergeFieldNameIsQuotedAndEscapedWhereItCouldChangeTheCode) {
  // A blank, a quote or a backslash puts the name in quotes, and a quote or backslash inside gets
  // a backslash in front. In the last case the name's own quote therefore does not end the
  // argument, and what follows it stays part of the name instead of becoming a switch.
  const std::pair<std::u16string, std::u16string> kCases[] = {
      {u"Name", u"MERGEFIELD Name"},
      {u"Last Name", u"MERGEFIELD \"Last Name\""},
      {u"a\"b", u"MERGEFIELD \"a\\\"b\""},
      {u"a\\b", u"MERGEFIELD \"a\\\\b\""},
      {u"x\" \\* MERGEFORMAT", u"MERGEFIELD \"x\\\" \\\\* MERGEFORMAT\""},
  };
  for (const auto& [name, code] : kCases) EXPECT_EQ(MergeFieldCode(name), code);
}

TEST_F(FieldCommandsTest, InsertMergeFieldTakesTheStateValueUnlessItIsEmpty) {
  for (const std::u16string value : {u"", u"City"}) {
    Open(u"ab");
    Select(1, 1);
    InsertMergeFieldCommand command(Control(), u"Last Name");
    std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
    auto* typed = AsValueBasedState<std::u16string>(*state);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->Value(), u"Last Name");
    typed->SetValue(value);
    command.UpdateUIState(*state);
    ASSERT_TRUE(state->Enabled());
    const int32_t index = HistoryIndex();
    command.ForceExecute(*state);
    EXPECT_EQ(HistoryIndex(), index + 1);
    const std::u16string text = Text();
    // An empty state value falls back to the name given to the constructor. The result behind the
    // separator is not compared.
    const std::u16string expected =
        value.empty() ? u" MERGEFIELD \"Last Name\" " : u" MERGEFIELD City ";
    EXPECT_NE(text.find(u"{" + expected + u"|"), std::u16string::npos) << Utf16ToUtf8(text);
  }
}

TEST_F(FieldCommandsTest, PageNumberAndCountGoOnlyIntoHeadersAndFootersOfThePrintLayout) {
  Open(u"ab");
  EXPECT_EQ(UiState(*std::make_unique<InsertPageNumberFieldCommand>(Control())), "- visible -");
  EXPECT_EQ(UiState(*std::make_unique<InsertPageCountFieldCommand>(Control())), "- visible -");
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  PieceTable& header = *AsPieceTable(Model().ActivePieceTable());
  ASSERT_TRUE(header.ContentType()->IsHeaderFooter());
  InsertPageNumberFieldCommand number(Control());
  EXPECT_EQ(UiState(number), "enabled visible -");
  EXPECT_EQ(number.FieldCode(), u"PAGE");
  number.Execute();
  // The second command starts from the caret the first one left, so the two fields end up side by
  // side.
  InsertPageCountFieldCommand count(Control());
  EXPECT_EQ(UiState(count), "enabled visible -");
  count.Execute();
  // Both were updated at once: without the layout's page service the test model shows "#".
  EXPECT_EQ(Describe(header), u"{ PAGE |#}{ NUMPAGES |#}\u00B6");
  for (RichEditViewType type : {RichEditViewType::Draft, RichEditViewType::Simple}) {
    Control().SetActiveViewType(type);
    EXPECT_EQ(UiState(*std::make_unique<InsertPageNumberFieldCommand>(Control())), "- visible -");
  }
}

}  // namespace
}  // namespace qw
