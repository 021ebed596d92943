/*
 * Exercises the commands that move paragraph indents step by step between tab stops. The fixture
 * opens short numbered paragraphs with chosen left indents and a default tab of 720; a test then
 * selects, runs a command and reads the left edge or first line back. The second argument of
 * RunChecked is the number of undo steps the run must add, so a run that changes nothing is given
 * 0. The remaining tests look at the stop arithmetic, the enabled state and the texts.
 */
#include "commands/formatting/paragraph_indent_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "formatting_fixture.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

using testing::FormattingTest;

// Each instantiation has the same signature, so tables can hold different command classes as plain
// function pointers. T must be constructible from the control alone.
template <class T>
std::unique_ptr<Command> Make(IRichEditControl& control) {
  return std::make_unique<T>(control);
}
using Factory = std::unique_ptr<Command> (*)(IRichEditControl&);

class IndentCommandsTest : public FormattingTest {
 protected:
  // Paragraphs "p0", "p1", ... with the given left indents; default tab 720.
  void OpenWithIndents(const std::vector<int32_t>& lefts) {
    // Three indents give "p0\rp1\rp2", so paragraph i starts at position 3 * i. The number is a
    // single character, which stays a digit for up to ten paragraphs.
    std::u16string text;
    for (size_t i = 0; i < lefts.size(); ++i)
      text += (i ? u"\rp" : u"p") + std::u16string(1, static_cast<char16_t>(u'0' + i));
    // Opening comes first because the tab width and the indents belong to the document it loads.
    Open(text);
    Model().DocumentSettings().SetDefaultTabWidth(720);
    for (size_t i = 0; i < lefts.size(); ++i)
      Properties(static_cast<int32_t>(i)).SetLeftIndent(lefts[i]);
  }
  ParagraphProperties& Properties(int32_t paragraph) {
    return Story().Paragraphs()[paragraph]->ParagraphProperties();
  }
  int32_t Left(int32_t paragraph) const { return Story().Paragraphs()[paragraph]->LeftIndent(); }
  // "Indented n", "Hanging n" or "None".
  std::string FirstLine(int32_t paragraph) const {
    const Paragraph& p = *Story().Paragraphs()[paragraph];
    const int32_t value = p.FirstLineIndent();
    switch (p.FirstLineIndentType()) {
      case ParagraphFirstLineIndent::Indented:
        return "Indented " + std::to_string(value);
      case ParagraphFirstLineIndent::Hanging:
        return "Hanging " + std::to_string(value);
      // Drops the stored value, so "None" and "Hanging 0" remain different results. The tests
      // below rely on that when a first line is stepped back to the left edge.
      default:
        return "None";
    }
  }
};

TEST_F(IndentCommandsTest, LeftIndentStepsGoToTheNearerOfTheDefaultAndTheCollectedStops) {
  struct Case {
    std::vector<int32_t> lefts;
    int32_t paragraph;  // the caret's
    Factory make;
    std::vector<int32_t> steps;  // the left indent after each run
  };
  // From 1000 the default stops give 1440 upwards and 720 downwards. With a neighbour at 500, a
  // paragraph at 0 stops there first and reaches 720 on the second run. At 0 a decrement stays at
  // 0, whatever the paragraphs around it have.
  const Case cases[] = {
      {{0}, 0, Make<IncrementParagraphLeftIndentCommand>, {720, 1440, 2160}},
      {{1000}, 0, Make<IncrementParagraphLeftIndentCommand>, {1440}},
      {{1000}, 0, Make<DecrementParagraphLeftIndentCommand>, {720, 0, 0}},
      {{500, 0}, 1, Make<IncrementParagraphLeftIndentCommand>, {500, 720}},
      {{0, 0, 1000}, 1, Make<DecrementParagraphLeftIndentCommand>, {0}},
  };
  for (const Case& c : cases) {
    OpenWithIndents(c.lefts);
    // One past the paragraph's start, so the caret stands between its "p" and its digit.
    const int32_t caret = Story().Paragraphs()[c.paragraph]->LogPosition() + 1;
    for (const int32_t expected : c.steps) {
      Select(caret, caret);
      // A new command is made for each step, and each step starts from the indent the previous one
      // left.
      std::unique_ptr<Command> command = c.make(Control());
      SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()) + " from " +
                   std::to_string(Left(c.paragraph)));
      // Left() is read here before the command runs. If the indent already has the expected value,
      // as in the last step of 720, 0, 0, the run must add no undo step.
      RunChecked(*command, Left(c.paragraph) == expected ? 0 : 1);
      EXPECT_EQ(Left(c.paragraph), expected);
    }
  }
}

TEST_F(IndentCommandsTest, TheFirstParagraphsStepMovesEveryTouchedParagraph) {
  OpenWithIndents({0, 300, 720});
  // Position 7 lies inside "p2", so all three paragraphs are touched.
  Select(0, 7);
  IncrementParagraphLeftIndentCommand increment(Control());
  RunChecked(increment);
  // The first paragraph goes from 0 to the stop at 720, and that distance is added to the others:
  // 300 becomes 1020 and 720 becomes 1440. They are not snapped to stops of their own.
  EXPECT_EQ(std::vector<int32_t>({Left(0), Left(1), Left(2)}),
            std::vector<int32_t>({720, 1020, 1440}));
}

// With the caret at the paragraph's start, the first Tab moves only the first line; once that is
// indented, the next one moves the left edge.
TEST_F(IndentCommandsTest, TabIndentsTheFirstLineFirstAndShiftTabTakesItBack) {
  OpenWithIndents({0});
  Select(0, 0);
  IncrementIndentByTheTabCommand tab(Control());
  RunChecked(tab);
  EXPECT_EQ(FirstLine(0), "Indented 720");
  EXPECT_EQ(Left(0), 0);
  RunChecked(tab);
  EXPECT_EQ(Left(0), 720) << "the second Tab moves the left edge";

  // Starts again from a new document, so Shift+Tab is tested on a first-line indent alone and not
  // on the left edge the second Tab moved.
  OpenWithIndents({0});
  Properties(0).SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
  Properties(0).SetFirstLineIndent(720);
  Select(0, 0);
  DecrementIndentByTheTabCommand shift_tab(Control());
  RunChecked(shift_tab);
  EXPECT_EQ(FirstLine(0), "Hanging 0");
  EXPECT_EQ(Left(0), 0);
  // With both first line and left edge at 0 there is nothing to take back, so the history must not
  // grow.
  RunChecked(shift_tab, 0);
}

TEST_F(IndentCommandsTest, ADecrementCanBeTwoUndoSteps) {
  // A tab stop at 720 below an indented first line of 1440: one step to it, one to the left
  // edge.
  OpenWithIndents({0});
  TabFormattingInfo tabs;
  tabs.Add(TabInfo(720));
  // Gives the stop to the paragraph itself, so it is on the way when the first line moves back
  // from 1440.
  Story().Paragraphs()[0]->SetOwnTabs(tabs);
  Properties(0).SetFirstLineIndentType(ParagraphFirstLineIndent::Indented);
  Properties(0).SetFirstLineIndent(1440);
  Select(0, 0);
  DecrementParagraphIndentCommand decrement(Control());
  RunChecked(decrement, 2);
  EXPECT_EQ(FirstLine(0), "Hanging 0");
}

TEST_F(IndentCommandsTest, StopFunctions) {
  OpenWithIndents({0});
  IncrementParagraphLeftIndentCommand command(Control());
  struct Case {
    int32_t x, next_default, previous_default;
  };
  // From zero upwards the next stop is strictly greater and the previous one strictly smaller,
  // except that 0 has no lower stop and stays. So 719 goes on to 720, but 720 goes on to 1440 and
  // back to 0.
  const Case cases[] = {{0, 720, 0},       {1, 720, 0},       {719, 720, 0}, {720, 1440, 0},
                        {1000, 1440, 720}, {1440, 2160, 720}, {-720, 0, -1}, {-100, 720, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(command.NextDefaultTabStop(c.x), c.next_default) << c.x;
    EXPECT_EQ(command.PreviousDefaultTabStop(c.x), c.previous_default) << c.x;
  }
  // The command has not been run, so its list of stops is empty and both functions hand the
  // position back unchanged.
  EXPECT_EQ(command.NextTabStop(5), 5) << "no stops collected";
  EXPECT_EQ(command.PreviousTabStop(5), 5);
}

TEST_F(IndentCommandsTest, TheSteppersAskEditabilityNotTheFormattingCapability) {
  const Factory factories[] = {
      Make<IncrementParagraphLeftIndentCommand>, Make<IncrementParagraphFirstLineIndentCommand>,
      Make<DecrementParagraphLeftIndentCommand>, Make<DecrementParagraphFirstLineIndentCommand>,
      Make<IncrementParagraphIndentCommand>,     Make<DecrementParagraphIndentCommand>,
  };
  OpenWithIndents({0});
  // With this capability off the steppers must still report enabled, which shows that their state
  // does not depend on it.
  Control().Options().DocumentCapabilities()->Set(DocumentCapabilityOption::ParagraphFormatting,
                                                  DocumentCapability::Disabled);
  for (const Factory make : factories) {
    std::unique_ptr<Command> command = make(Control());
    EXPECT_EQ(UiState(*command), "enabled visible -") << Utf16ToUtf8(command->GetMenuCaption());
  }
  // The capability stays disabled, but the loop above found the commands enabled in spite of it,
  // so only read-only can account for the change.
  Control().SetReadOnly(true);
  for (const Factory make : factories) EXPECT_FALSE(StateOf(*make(Control()))->Enabled());
}

TEST(IndentCommandTexts, CaptionsAndDescriptions) {
  struct Case {
    Factory make;
    const char16_t* caption;
    const char16_t* description;
  };
  const Case cases[] = {
      {Make<IncrementParagraphLeftIndentCommand>, u"IncrementParagraphLeftIndent",
       u"IncrementParagraphLeftIndentDescription"},
      {Make<IncrementParagraphFirstLineIndentCommand>, u"IncrementParagraphLeftIndent",
       u"IncrementParagraphLeftIndentDescription"},
      {Make<DecrementParagraphLeftIndentCommand>, u"DecrementParagraphLeftIndent",
       u"DecrementParagraphLeftIndentDescription"},
      {Make<DecrementParagraphFirstLineIndentCommand>, u"IncrementParagraphLeftIndent",
       u"IncrementParagraphLeftIndentDescription"},
      {Make<IncrementParagraphIndentCommand>, u"Increase Indent",
       u"Increase the indent level of the paragraph."},
      {Make<DecrementParagraphIndentCommand>, u"Decrease Indent",
       u"Decrease the indent level of the paragraph."},
      {Make<IncrementIndentByTheTabCommand>, u"Increase Indent",
       u"Increase the indent level of the paragraph."},
      {Make<DecrementIndentByTheTabCommand>, u"Decrease Indent",
       u"Decrease the indent level of the paragraph."},
  };
  // Texts need no opened document or selection, so a control over a new model serves all the
  // cases.
  testing::FakeControl control(DocumentModel::Create());
  for (const Case& c : cases) {
    std::unique_ptr<Command> command = c.make(control);
    EXPECT_EQ(command->GetMenuCaption(), c.caption);
    EXPECT_EQ(command->GetDescription(), c.description);
  }
  // The Tab commands share their captions and descriptions with the plain indent commands, so
  // their identifiers are checked separately.
  EXPECT_EQ(IncrementIndentByTheTabCommand(control).Id(), RichEditCommandId::IncreaseIndent);
  EXPECT_EQ(DecrementIndentByTheTabCommand(control).Id(), RichEditCommandId::DecreaseIndent);
}

}  // namespace
}  // namespace qw
