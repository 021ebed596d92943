/*
 * Exercises the paragraph alignment, line-spacing, ruler-indent and style commands and compares
 * their texts. The fixture tests open a text, put formatting straight on its paragraphs, select a
 * range and build commands on the shared control; they then compare the UI state or run the
 * command and read the paragraphs back. Loops that run a command reopen the document for each
 * case, so no formatting carries over, while the first test lets its changes pile up on purpose.
 * Positions given to the selection count characters, and each \r takes one.
 */
#include "commands/formatting/paragraph_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/utf.h"
#include "formatting_fixture.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

using testing::Factory;
using testing::Make;

using testing::FormattingTest;

// Restyles to the style index it is given.
class TestParagraphStyleCommand final : public ChangeParagraphStyleCommandBase {
 public:
  TestParagraphStyleCommand(IRichEditControl& control, int32_t style)
      : ChangeParagraphStyleCommandBase(control), style_(style) {}
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

 protected:
  // Ignoring the paragraph gives the same index for all of them, so the outcome of a run depends
  // only on which paragraphs the base class picks.
  int32_t GetTargetStyleIndex(const Paragraph& /*paragraph*/) const override { return style_; }

 private:
  const int32_t style_;
};

// Both helpers look the story up at each call, so they can still be used after a test opens
// another document.
class ParagraphCommandsTest : public FormattingTest {
 protected:
  // Gives write access to one paragraph's own formatting, so a test can set a state without
  // running a command. The index must be that of an existing paragraph.
  ParagraphProperties& Properties(int32_t paragraph) {
    return Story().Paragraphs()[paragraph]->ParagraphProperties();
  }
  // Adds one more item to the current selection, so Select has to come first. The selection takes
  // ownership of the item.
  void AddItem(int32_t start, int32_t end) {
    auto item = std::make_unique<SelectionItem>(&Story());
    item->SetStart(start);
    item->SetEnd(end);
    GetSelection().AddSelection(std::move(item));
  }
};

// Paragraphs that share their formatting are read once; each step changes the document after
// the last query, and the next query must see it.
TEST_F(ParagraphCommandsTest, ToggleStatesFollowEachChangeOverManyParagraphs) {
  Open(u"one\rtwo\rthree\rfour\rfive");
  for (int32_t i = 0; i < 5; ++i) Properties(i).SetAlignment(ParagraphAlignment::Center);
  Select(0, Story().DocumentEndLogPosition());
  // Both commands live through all the changes below, so a toggle state kept from an earlier query
  // would show up as a wrong string.
  ToggleParagraphAlignmentCenterCommand center(Control());
  SetDoubleParagraphSpacingCommand spacing(Control());
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* center;
    const char* spacing;
  };
  // The steps build on each other. "four right" breaks the agreement on centre and the next step
  // restores it; from "five right" on the fifth paragraph stays right, so centre reads "-" to the
  // end.
  const Step steps[] = {
      {"all centred", [] {}, "checked", "-"},
      {"another indent on two", [this] { Properties(1).SetLeftIndent(720); }, "checked", "-"},
      {"four right", [this] { Properties(3).SetAlignment(ParagraphAlignment::Right); }, "-", "-"},
      {"four centred again", [this] { Properties(3).SetAlignment(ParagraphAlignment::Center); },
       "checked", "-"},
      {"five right after an equal paragraph of another formatting",
       [this] { Properties(4).SetAlignment(ParagraphAlignment::Right); }, "-", "-"},
      {"all double",
       [this] {
         // All five now agree on double spacing while one alignment and one indent still differ,
         // so spacing is checked and centre is not.
         for (int32_t i = 0; i < 5; ++i)
           Properties(i).SetLineSpacingType(ParagraphLineSpacing::Double);
       },
       "-", "checked"},
      {"three single", [this] { Properties(2).SetLineSpacingType(ParagraphLineSpacing::Single); },
       "-", "-"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(UiState(center), std::string("enabled visible ") + step.center);
    EXPECT_EQ(UiState(spacing), std::string("enabled visible ") + step.spacing);
  }
}

// A toggle whose value is already set falls back to left, except the left toggle, which turns left
// into justify. Centre on a centred paragraph gives 'L'; left on a left one gives 'J'.
TEST_F(ParagraphCommandsTest, AlignmentTogglesSwitchBetweenTheirValueAndLeft) {
  struct Case {
    ParagraphAlignment before;
    Factory make;
    const char* state;
    char after;
  };
  const Case cases[] = {
      {ParagraphAlignment::Left, Make<ToggleParagraphAlignmentCenterCommand>, "-", 'C'},
      {ParagraphAlignment::Center, Make<ToggleParagraphAlignmentCenterCommand>, "checked", 'L'},
      {ParagraphAlignment::Left, Make<ToggleParagraphAlignmentLeftCommand>, "checked", 'J'},
      {ParagraphAlignment::Justify, Make<ToggleParagraphAlignmentLeftCommand>, "-", 'L'},
      {ParagraphAlignment::Right, Make<ToggleParagraphAlignmentRightCommand>, "checked", 'L'},
      {ParagraphAlignment::Left, Make<ToggleParagraphAlignmentRightCommand>, "-", 'R'},
      {ParagraphAlignment::Justify, Make<ToggleParagraphAlignmentJustifyCommand>, "checked", 'L'},
      {ParagraphAlignment::Center, Make<ToggleParagraphAlignmentJustifyCommand>, "-", 'J'},
  };
  for (const Case& c : cases) {
    Open(u"some text");
    Properties(0).SetAlignment(c.before);
    // An empty selection is enough, since the toggle acts on the whole paragraph around the caret.
    Select(3, 3);
    std::unique_ptr<Command> command = c.make(Control());
    // The letters are indexed by the enum value, so they must stand in the enum's order; otherwise
    // the trace names the wrong alignment.
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()) + " on " +
                 "LRCJ"[static_cast<int>(c.before)]);
    EXPECT_EQ(UiState(*command), std::string("enabled visible ") + c.state);
    RunChecked(*command);
    EXPECT_EQ(OwnParagraphs()[0], c.after);
  }
}

TEST_F(ParagraphCommandsTest, TogglesAreCheckedOnlyWhenEveryTouchedParagraphAgrees) {
  // "one" starts at 0, "two" at 4 and "three" at 8, each paragraph mark taking one position.
  Open(u"one\rtwo\rthree");
  Properties(1).SetAlignment(ParagraphAlignment::Center);
  ToggleParagraphAlignmentCenterCommand center(Control());
  ToggleParagraphAlignmentLeftCommand left(Control());
  // Touches "one", which is left, and "two", which is centred, so neither toggle may claim the
  // selection.
  Select(1, 5);
  EXPECT_EQ(UiState(center), "enabled visible -");
  EXPECT_EQ(UiState(left), "enabled visible -");
  // A mixed selection counts as unchecked, so the run centres both paragraphs instead of sending
  // them back to left.
  RunChecked(center);
  EXPECT_EQ(OwnParagraphs().substr(0, 8), "C0sm|C0s");

  // Leaves "one" and "three" centred with a left-aligned "two" between them.
  Properties(2).SetAlignment(ParagraphAlignment::Center);
  Properties(1).SetAlignment(ParagraphAlignment::Left);
  Select(0, 1);
  // This item lies in "three". Were the gap between the two items consulted as well, "two" would
  // turn the state to "-".
  AddItem(9, 10);
  EXPECT_EQ(UiState(center), "enabled visible checked") << "two items, one alignment";
}

TEST_F(ParagraphCommandsTest, SpacingPresetsSetOnlyTheKindAndCheckTheirExactKind) {
  struct Case {
    Factory make;
    ParagraphLineSpacing value;
  };
  const Case cases[] = {
      {Make<SetSingleParagraphSpacingCommand>, ParagraphLineSpacing::Single},
      {Make<SetSesquialteralParagraphSpacingCommand>, ParagraphLineSpacing::Sesquialteral},
      {Make<SetDoubleParagraphSpacingCommand>, ParagraphLineSpacing::Double},
  };
  for (const Case& c : cases) {
    Open(u"text");
    // Exactly belongs to none of the presets, so each one starts unchecked and its run has
    // something to change.
    Properties(0).SetLineSpacingType(ParagraphLineSpacing::Exactly);
    Select(0, 0);
    std::unique_ptr<Command> command = c.make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()));
    EXPECT_EQ(UiState(*command), "enabled visible -");
    RunChecked(*command);
    EXPECT_EQ(Story().Paragraphs()[0]->LineSpacingType(), c.value);
    // Tries each preset against the value just set. After the double preset, for instance, only
    // double may be checked, so a preset that accepts a neighbouring kind fails here.
    for (const Case& other : cases) {
      std::unique_ptr<Command> preset = other.make(Control());
      EXPECT_EQ(StateOf(*preset)->Checked(), other.value == c.value);
    }
  }
}

TEST_F(ParagraphCommandsTest, TheRulersFirstLineValueGivesIndentedOrHanging) {
  struct Case {
    int32_t value;
    const char* paragraph;
  };
  // The sign picks the type and the size becomes the indent: 720 is indented by 720, -720 is
  // hanging by 720. Zero ends as hanging by zero, written "-0".
  const Case cases[] = {{720, "L1440+720"}, {-720, "L1440-720"}, {0, "L1440-0"}};
  for (const Case& c : cases) {
    Open(u"text");
    Properties(0).SetLeftIndent(1440);
    Select(1, 1);
    ChangeParagraphFirstLineIndentCommand command(Control(), c.value);
    RunChecked(command);
    // Compares only the start of the dump, because other paragraph fields follow the indents.
    EXPECT_EQ(OwnParagraphs().substr(0, std::string(c.paragraph).size()), c.paragraph) << c.value;
  }
  // The left-indent marker moves the left edge and keeps the first line: one undo step.
  Open(u"text");
  Select(1, 1);
  const std::u16string before = Snapshot();
  const int32_t index = Model().History().CurrentIndex();
  ApplyRulerLeftIndent(Control(), -720, 720);
  EXPECT_EQ(OwnParagraphs().substr(0, 8), "L720-720");
  // The call changes both the left edge and the first line, yet one undo must take both back. The
  // snapshot comparison below confirms that nothing is left over.
  EXPECT_EQ(Model().History().CurrentIndex() - index, 1);
  Model().History().Undo();
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ParagraphCommandsTest,
       AStyleReachesTheParagraphsTheSelectionStartsInAndClearsTheirFormatting) {
  // Each paragraph takes three positions with its mark, so "p2" starts at 3 and "p5" at 12.
  Open(u"p1\rp2\rp3\rp4\rp5");
  const int32_t heading = testing::AddHeadingStyle(Model());
  for (int32_t i = 0; i < 5; ++i) Properties(i).SetAlignment(ParagraphAlignment::Center);
  Select(4, 12);  // from inside "p2" to the start of "p5"
  TestParagraphStyleCommand style(Control(), heading);
  RunChecked(style);
  // Collects style index and alignment letter per paragraph. The middle three read "L" because
  // restyling drops their own centring; "p5" keeps "0C" because the selection ends exactly at its
  // start.
  std::string styles;
  for (int32_t i = 0; i < 5; ++i)
    styles += std::to_string(Story().Paragraphs()[i]->ParagraphStyleIndex()) +
              "LRCJ"[static_cast<int>(Story().Paragraphs()[i]->Alignment())];
  EXPECT_EQ(styles, "0C" + std::to_string(heading) + "L" + std::to_string(heading) + "L" +
                        std::to_string(heading) + "L0C");
  // A caret restyles its own paragraph; a selection to the document's end the last one.
  Select(13, 13);
  // Position 13 lies inside "p5", which the range above left alone, so the heading index found
  // next can only come from this run.
  RunChecked(style);
  EXPECT_EQ(Story().Paragraphs()[4]->ParagraphStyleIndex(), heading);
}

TEST_F(ParagraphCommandsTest, ProtectionOfOneTouchedParagraphDisablesTheCommands) {
  const Factory factories[] = {
      Make<ToggleParagraphAlignmentLeftCommand>,  Make<ToggleParagraphAlignmentCenterCommand>,
      Make<ToggleParagraphAlignmentRightCommand>, Make<ToggleParagraphAlignmentJustifyCommand>,
      Make<SetSingleParagraphSpacingCommand>,     Make<SetSesquialteralParagraphSpacingCommand>,
      Make<SetDoubleParagraphSpacingCommand>,
  };
  Open(u"one\rtwo");
  RangePermissionInfo alice;
  alice.SetUserName(u"alice");
  // The range from 0 to 4 covers "one" and its mark but nothing of "two".
  Story().Marks().ApplyDocumentPermission(0, 4, alice);
  // The permission applies to the user it names, so this name has to match the one stored in the
  // range.
  Model().AuthenticationOptions().SetUserName(u"alice");
  Model().Protection().EnforceDocumentProtection(u"pw");
  for (const Factory make : factories) {
    std::unique_ptr<Command> command = make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()));
    Select(1, 2);
    EXPECT_TRUE(StateOf(*command)->Enabled());
    // Reaches into "two", which has no permission; one such paragraph is enough to disable the
    // command for the whole selection.
    Select(1, 5);
    EXPECT_FALSE(StateOf(*command)->Enabled());
  }
}

TEST(ParagraphCommandTexts, IdentifiersCaptionsDescriptionsAndImages) {
  const testing::CommandTexts cases[] = {
      {Make<ToggleParagraphAlignmentLeftCommand>, RichEditCommandId::ToggleParagraphAlignmentLeft,
       u"Align Text &Left", u"Align text to the left.", u"Format\\AlignLeft.png"},
      {Make<ToggleParagraphAlignmentCenterCommand>,
       RichEditCommandId::ToggleParagraphAlignmentCenter, u"&Center", u"Center text.",
       u"Format\\AlignCenter.png"},
      {Make<ToggleParagraphAlignmentRightCommand>, RichEditCommandId::ToggleParagraphAlignmentRight,
       u"Align Text &Right", u"Align text to the right.", u"Format\\AlignRight.png"},
      {Make<ToggleParagraphAlignmentJustifyCommand>,
       RichEditCommandId::ToggleParagraphAlignmentJustify, u"&Justify",
       u"Align text to both the left and right margins, adding extra space between words as "
       u"necessary.",
       u"Format\\AlignJustify.png"},
      {Make<SetSingleParagraphSpacingCommand>, RichEditCommandId::SetSingleParagraphSpacing, u"1.0",
       u"", u""},
      {Make<SetDoubleParagraphSpacingCommand>, RichEditCommandId::SetDoubleParagraphSpacing, u"2.0",
       u"", u""},
      {Make<SetSesquialteralParagraphSpacingCommand>,
       RichEditCommandId::SetSesquialteralParagraphSpacing, u"1.5", u"", u""},
      {Make<QuickStylesGalleryCommand>, RichEditCommandId::None, u"Quick Styles", u"",
       u"Format\\ChangeFontStyle.png"},
  };
  testing::ExpectCommandTexts(cases);
  testing::FakeControl control(DocumentModel::Create());
  // These commands are given an indent value besides the control, so they are built directly and
  // not through the one-argument factories of the table.
  ChangeParagraphLeftIndentCommand left(control, 0);
  ChangeParagraphRightIndentCommand right(control, 0);
  EXPECT_EQ(left.GetMenuCaption(), u"ChangeParagraphLeftIndent");
  EXPECT_EQ(right.GetDescription(), u"ChangeParagraphRightIndentDescription");
}

}  // namespace
}  // namespace qw
