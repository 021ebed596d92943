/*
 * Runs the font commands on short documents and compares three things: the run text given by
 * OwnRuns, the state given by UiState or StateOf, and the values in that state. A test opens a
 * text, selects a range or sets a caret, builds commands on the shared Control() and runs them or
 * only asks for their state. In the run text, "|" ends a run, braces hold the formatting a run has
 * of its own, and "¶" is a paragraph mark. Commands act on the current selection, so Select must
 * come before the command runs or is queried. The last test compares the commands' fixed texts and
 * needs no open document.
 */
#include "commands/formatting/character_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "formatting_fixture.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {
namespace {

using testing::Factory;
using testing::Make;

using testing::FormattingTest;
using testing::MakeBold;

// The Set helpers write straight to the story's formatting, without a command and whatever the
// selection is, so a test can prepare or alter runs behind a command's back. They take a start and
// a length, while Select and AddItem take a start and an end: SetFont(6, 5, ...) and AddItem(6,
// 11) cover the same word.
class CharacterCommandsTest : public FormattingTest {
 protected:
  void SetSize(int32_t start, int32_t length, float size) {
    RunFontSizePropertyModifier modifier(size);
    Story().Formatting().ApplyCharacterFormatting(start, length, modifier);
  }
  void SetUnderline(int32_t start, int32_t length, UnderlineType type) {
    RunFontUnderlineTypeModifier modifier(type);
    Story().Formatting().ApplyCharacterFormatting(start, length, modifier);
  }
  void SetFont(int32_t start, int32_t length, const std::u16string& name) {
    RunFontNamePropertyModifier modifier(name);
    Story().Formatting().ApplyCharacterFormatting(start, length, modifier);
  }
  // Adds a further range beside the one Select has made. Both ends are set before the move,
  // because the selection owns the item afterwards and the local pointer is empty.
  void AddItem(int32_t start, int32_t end) {
    auto item = std::make_unique<SelectionItem>(&Story());
    item->SetStart(start);
    item->SetEnd(end);
    GetSelection().AddSelection(std::move(item));
  }
};

// Runs that share their formatting are read once; each step changes the document after the
// last query, and the next query must see it.
TEST_F(CharacterCommandsTest, StatesFollowEachChangeOverManyRuns) {
  Open(u"aa bb cc dd\ree ff");
  const int32_t end = Story().DocumentEndLogPosition();
  MakeBold(Story(), 0, end);
  Select(0, end);
  // Both commands are built once and queried again after each step, so an answer kept from an
  // earlier query would show up as a wrong state.
  ToggleFontBoldCommand bold(Control());
  ChangeFontSizeCommand size(Control());
  // One change with the states expected right after it: the last word of the bold command's
  // UiState, and the size shown, where -1 stands for mixed sizes.
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* bold;
    float size;
  };
  // Steps build on each other in one document, so their order matters: once "dd" is regular, the
  // bold state stays "-" to the end. Positions count the paragraph mark: "bb" starts at 3, "dd" at
  // 9, the mark is 11 and "ff" starts at 15. The font step splits the runs without touching bold
  // or size, so neither state may change.
  const Step steps[] = {
      {"all bold", [] {}, "checked", 11},
      {"bb larger", [this] { SetSize(3, 2, 14); }, "checked", -1},
      {"bb back", [this] { SetSize(3, 2, 11); }, "checked", 11},
      {"bb in another font", [this] { SetFont(3, 2, u"Courier New"); }, "checked", 11},
      {"dd regular after a run of another formatting",
       [this] {
         RunFontBoldModifier regular(false);
         Story().Formatting().ApplyCharacterFormatting(9, 2, regular);
       },
       "-", 11},
      {"ff larger in the second paragraph", [this] { SetSize(15, 2, 16); }, "-", -1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(UiState(bold), std::string("enabled visible ") + step.bold);
    const std::unique_ptr<ICommandUIState> state = StateOf(size);
    // The cast is unchecked and relies on the size command handing out a float state. The state is
    // kept in a local because the reference points into it.
    EXPECT_EQ(static_cast<ValueBasedCommandUIState<float>&>(*state).Value(), step.size);
  }
}

// Position 8 lies between "wo" and "rld", with letters on both sides, so the toggle widens from
// the caret to the word at 6 to 11 and leaves "Hello " alone.
TEST_F(CharacterCommandsTest, CaretInsideAWordBoldsTheWordAndTypingContinuesBold) {
  Open(u"Hello world");
  Select(8, 8);
  ToggleFontBoldCommand bold(Control());
  RunChecked(bold);
  EXPECT_EQ(OwnRuns(), u"Hello |world{b}|¶");
  Press("Type:X");
  // The typed letter is bold like its neighbours yet stays a run of its own, so the word reads as
  // three runs.
  EXPECT_EQ(OwnRuns(), u"Hello |wo{b}|X{b}|rld{b}|¶");
}

// With a letter on one side only there is no word to widen to. The text keeps its single run, and
// the bold is held for the input position: it shows in the command's state and then in the next
// typed character.
TEST_F(CharacterCommandsTest, CaretAtAWordStartChangesOnlyTheInputPosition) {
  for (const int32_t caret : {6, 5}) {  // a word's start, after the last letter of a word
    SCOPED_TRACE(caret);
    Open(u"Hello world");
    Select(caret, caret);
    ToggleFontBoldCommand bold(Control());
    RunChecked(bold, 0);
    EXPECT_EQ(OwnRuns(), u"Hello world|¶");
    EXPECT_EQ(UiState(bold), "enabled visible checked");
    Press("Type:X");
    // Only the typed run is looked for, because the text around it splits at a different place for
    // each of the two carets.
    EXPECT_NE(OwnRuns().find(u"X{b}"), std::u16string::npos) << Utf16ToUtf8(OwnRuns());
  }
}

// Position 2 is after the last letter of "ab" and right before the paragraph mark. The letters
// keep their size, but the mark takes the new one along with the input position, so both the mark
// and the next typed character come out at 20.
TEST_F(CharacterCommandsTest, SizeBeforeTheMarkEnlargesTheMarkAndKeepsTheInputFormatting) {
  Open(u"ab\rcd");
  Select(2, 2);
  ChangeFontSizeCommand size(Control());
  ValueBasedCommandUIState<float> state(20);
  // Undo and redo would read the input formatting anew: the command alone here.
  size.ForceExecute(state);
  EXPECT_EQ(OwnRuns(), u"ab|¶{20}|cd|¶");
  Press("Type:X");
  EXPECT_EQ(OwnRuns(), u"ab|X{20}|¶{20}|cd|¶");
}

// A toggle is checked only when the whole selection has its value. Over a partly bold selection it
// therefore starts unchecked, and the first run makes all of it bold; only the second run takes
// bold away.
TEST_F(CharacterCommandsTest, TogglesCheckOnlyAUniformSelectionOfTheirOwnValue) {
  Open(u"Hello world");
  MakeBold(Story(), 0, 5);
  Select(0, 11);
  ToggleFontBoldCommand bold(Control());
  EXPECT_EQ(UiState(bold), "enabled visible -");
  RunChecked(bold);
  EXPECT_EQ(OwnRuns(), u"Hello world{b}|¶");
  EXPECT_EQ(UiState(bold), "enabled visible checked");
  RunChecked(bold);
  EXPECT_EQ(OwnRuns(), u"Hello world|¶");

  // Double underline over the whole text is uniform, but it is not the value of the single
  // underline toggle, which stays unchecked.
  SetUnderline(0, 11, UnderlineType::Double);
  ToggleFontUnderlineCommand underline(Control());
  ToggleFontDoubleUnderlineCommand double_underline(Control());
  EXPECT_EQ(UiState(underline), "enabled visible -");
  EXPECT_EQ(UiState(double_underline), "enabled visible checked");
  RunChecked(double_underline);
  EXPECT_EQ(OwnRuns(), u"Hello world|¶");
  SetUnderline(0, 11, UnderlineType::Double);
  // The single toggle is unchecked here, so running it replaces the double underline by a single
  // one instead of removing the underline.
  RunChecked(underline);
  EXPECT_EQ(OwnRuns(), u"Hello world{u1}|¶");
}

// Takes each toggle through a full cycle on plain text: the first run must leave exactly its own
// mark and a checked state, the second must bring back the unformatted run.
TEST_F(CharacterCommandsTest, EveryToggleSetsItsValueAndTakesItBack) {
  struct Case {
    Factory make;
    const char16_t* on;
  };
  const Case cases[] = {
      {Make<ToggleFontBoldCommand>, u"abc{b}|¶"},
      {Make<ToggleFontItalicCommand>, u"abc{i}|¶"},
      {Make<ToggleFontUnderlineCommand>, u"abc{u1}|¶"},
      {Make<ToggleFontDoubleUnderlineCommand>, u"abc{u6}|¶"},
      {Make<ToggleFontStrikeoutCommand>, u"abc{s1}|¶"},
      {Make<ToggleFontDoubleStrikeoutCommand>, u"abc{s2}|¶"},
      {Make<ToggleFontSuperscriptCommand>, u"abc{^}|¶"},
      {Make<ToggleFontSubscriptCommand>, u"abc{_}|¶"},
  };
  for (const Case& c : cases) {
    // A fresh document for each toggle keeps the marks of one case out of the next.
    Open(u"abc");
    Select(0, 3);
    std::unique_ptr<Command> command = c.make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()));
    RunChecked(*command);
    EXPECT_EQ(OwnRuns(), c.on);
    EXPECT_EQ(UiState(*command), "enabled visible checked");
    RunChecked(*command);
    EXPECT_EQ(OwnRuns(), u"abc|¶");
  }
}

// The result depends on the size a run starts from, not on one size for the selection. Growing and
// shrinking follow a list of sizes (72 to 80, 95 down to 90), and the sizes stop at 1 and 1638,
// where a further step leaves the value as it is.
TEST_F(CharacterCommandsTest, SizeSteppersMoveEachRunFromItsOwnSize) {
  struct Case {
    Factory make;
    float from;
    float to;
  };
  // At 10.5 both ways of growing give 11. Starting sizes off the list, such as 95, go to the
  // nearest listed size in the direction of the step.
  const Case cases[] = {
      {Make<IncreaseFontSizeCommand>, 10.5F, 11},   {Make<IncreaseFontSizeCommand>, 13, 14},
      {Make<IncreaseFontSizeCommand>, 72, 80},      {Make<IncreaseFontSizeCommand>, 80, 90},
      {Make<IncreaseFontSizeCommand>, 1638, 1638},  {Make<DecreaseFontSizeCommand>, 80, 72},
      {Make<DecreaseFontSizeCommand>, 95, 90},      {Make<DecreaseFontSizeCommand>, 8, 7},
      {Make<DecreaseFontSizeCommand>, 1, 1},        {Make<IncrementFontSizeCommand>, 10.5F, 11},
      {Make<IncrementFontSizeCommand>, 1638, 1638}, {Make<DecrementFontSizeCommand>, 11, 10.5F},
      {Make<DecrementFontSizeCommand>, 1, 1},
  };
  for (const Case& c : cases) {
    Open(u"abc");
    SetSize(0, 3, c.from);
    Select(0, 3);
    std::unique_ptr<Command> command = c.make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()) + " from " + std::to_string(c.from));
    command->Execute();
    // The result is read through the size command's state, so this also checks that the value box
    // follows the steppers.
    ChangeFontSizeCommand size(Control());
    const auto state = StateOf(size);
    EXPECT_EQ(AsValueBasedState<float>(*state)->Value(), c.to);
  }
  // Two runs of different sizes keep their difference.
  Open(u"abcd");
  // "ab" goes from 10.5 to 11, the size unformatted text has here, and so prints without braces;
  // "cd" goes from 80 to 90. Had one size been worked out for the whole selection, the two runs
  // would have ended alike.
  SetSize(0, 2, 10.5F);
  SetSize(2, 2, 80);
  Select(0, 4);
  IncreaseFontSizeCommand grow(Control());
  RunChecked(grow);
  EXPECT_EQ(OwnRuns(), u"ab|cd{90}|¶");
}

// The value boxes show a value only if the selection agrees on it. For the size, -1 reports
// disagreement: "Hello" at 20 and the rest at its old size give -1, while "Hello" alone gives 20.
TEST_F(CharacterCommandsTest, ValueBoxesShowTheCommonValueOrTheirEmptyValue) {
  Open(u"Hello world");
  ChangeFontSizeCommand size(Control());
  ChangeFontNameCommand name(Control());
  // Each call asks for a new state, so the lambdas follow later changes of selection and
  // formatting. The state dies at the end of the return statement, so the value has to leave as a
  // copy, which the plain auto return type ensures.
  auto size_of = [&] { return AsValueBasedState<float>(*StateOf(size))->Value(); };
  auto name_of = [&] { return AsValueBasedState<std::u16string>(*StateOf(name))->Value(); };

  SetSize(0, 5, 20);
  Select(0, 11);
  EXPECT_EQ(size_of(), -1) << "mixed sizes";
  Select(0, 5);
  EXPECT_EQ(size_of(), 20);
  // A caret inside the mixed word shows the input position's size, not the word's.
  Select(5, 5);
  EXPECT_EQ(size_of(), 20);

  // Names no installed font answers to, so that none is replaced by a family's own spelling.
  SetFont(0, 5, u"Qw Face");
  SetFont(6, 5, u"Qw Face");
  Select(0, 5);
  // The space at position 5 lies between the two items and keeps its old font. One range from 0 to
  // 11 would include it and be mixed, so the shared name proves that the items alone are compared.
  AddItem(6, 11);
  EXPECT_EQ(name_of(), u"Qw Face") << "two items, one font";
  SetFont(6, 5, u"Qw Other");
  EXPECT_EQ(name_of(), u"") << "two items, two fonts";
}

// -1 is also what the size box shows for mixed sizes, so confirming such a box unchanged must not
// write that number into the runs. Zero and other negative sizes are ignored in the same way.
TEST_F(CharacterCommandsTest, AnEmptyOrZeroSizeChangesNothing) {
  for (const float value : {-1.0F, 0.0F, -5.0F}) {
    Open(u"abc");
    Select(0, 3);
    ChangeFontSizeCommand size(Control());
    ValueBasedCommandUIState<float> state(value);
    RunChecked(size, 0, &state);
    EXPECT_EQ(OwnRuns(), u"abc|¶") << value;
  }
}

// These commands take their value from the state they are given. DefaultCommandUIState has none to
// offer, and the commands must then throw before touching the text, which the run text after the
// catch confirms.
TEST_F(CharacterCommandsTest, ValueCommandsWithoutAValueRaiseTheInternalError) {
  const Factory factories[] = {Make<ChangeFontNameCommand>, Make<ChangeFontSizeCommand>,
                               Make<ChangeFontColorCommand>, Make<ChangeFontBackColorCommand>};
  for (const Factory make : factories) {
    Open(u"abc");
    Select(0, 3);
    std::unique_ptr<Command> command = make(Control());
    DefaultCommandUIState plain;
    try {
      command->ForceExecute(plain);
      // Reached only if nothing was thrown. It records the failure and lets the loop go on to the
      // remaining commands.
      ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), u"An internal error occurred");
    }
    EXPECT_EQ(OwnRuns(), u"abc|¶");
  }
}

// Unlike size and font name, the colour commands have no "mixed" answer. With "ab" coloured and
// "cd" left plain, selecting all four letters still shows the colours of "ab", where the selection
// starts.
TEST_F(CharacterCommandsTest, ColoursShowTheFirstRunsColourOnAMixedSelection) {
  Open(u"abcd");
  Select(0, 2);
  ChangeFontColorCommand colour(Control());
  ValueBasedCommandUIState<AlphaColor> red(0xFFFF0000);
  RunChecked(colour, 1, &red);
  ChangeFontBackColorCommand highlight(Control());
  ValueBasedCommandUIState<AlphaColor> yellow(0xFFFFFF00);
  RunChecked(highlight, 1, &yellow);
  EXPECT_EQ(OwnRuns(), u"ab{c,h}|cd|¶");
  Select(0, 4);
  EXPECT_EQ(AsValueBasedState<AlphaColor>(*StateOf(colour))->Value(), 0xFFFF0000);
  EXPECT_EQ(AsValueBasedState<AlphaColor>(*StateOf(highlight))->Value(), 0xFFFFFF00);
}

// A command is enabled only if the whole selection may be edited. The permission covers 0 to 3 for
// the same user name the model is given, so selecting 0 to 3 passes, while 0 to 6 also takes in
// three positions without permission.
TEST_F(CharacterCommandsTest, ProtectionOverPartOfTheSelectionDisablesEveryCommand) {
  const Factory factories[] = {
      Make<ChangeFontNameCommand>,
      Make<ChangeFontSizeCommand>,
      Make<ChangeFontColorCommand>,
      Make<ChangeFontBackColorCommand>,
      Make<ToggleFontBoldCommand>,
      Make<ToggleFontItalicCommand>,
      Make<ToggleFontUnderlineCommand>,
      Make<ToggleFontDoubleUnderlineCommand>,
      Make<ToggleFontStrikeoutCommand>,
      Make<ToggleFontDoubleStrikeoutCommand>,
      Make<ToggleFontSuperscriptCommand>,
      Make<ToggleFontSubscriptCommand>,
      Make<IncreaseFontSizeCommand>,
      Make<DecreaseFontSizeCommand>,
      Make<IncrementFontSizeCommand>,
      Make<DecrementFontSizeCommand>,
      Make<ChangeFontBackColorByMouseCommand>,
  };
  Open(u"abc def");
  RangePermissionInfo alice;
  alice.SetUserName(u"alice");
  Story().Marks().ApplyDocumentPermission(0, 3, alice);
  Model().AuthenticationOptions().SetUserName(u"alice");
  Model().Protection().EnforceDocumentProtection(u"pw");
  // Commands are only asked for their state and never run, so one protected document serves the
  // whole list.
  for (const Factory make : factories) {
    std::unique_ptr<Command> command = make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()));
    Select(0, 3);
    EXPECT_TRUE(StateOf(*command)->Enabled()) << "inside the permitted range";
    Select(0, 6);
    EXPECT_FALSE(StateOf(*command)->Enabled()) << "partly outside it";
  }
}

// Each row gives the factory, the identifier, the caption, the description and the image name.
// Captions are compared as stored, with the "&" where there is one. The increment and decrement
// commands use their own names as texts, and the command for highlighting by mouse has no
// identifier.
TEST(CharacterCommandTexts, IdentifiersCaptionsDescriptionsAndImages) {
  const testing::CommandTexts cases[] = {
      {Make<ChangeFontNameCommand>, RichEditCommandId::ChangeFontName, u"Font",
       u"Change the font face.", u"Format\\ChangeFontStyle.png"},
      {Make<ChangeFontSizeCommand>, RichEditCommandId::ChangeFontSize, u"Font Size",
       u"Change the font size.", u"Format\\FontSize.png"},
      {Make<ChangeFontColorCommand>, RichEditCommandId::ChangeFontForeColor, u"Font Color",
       u"Change the font color.", u"RichEdit\\FontColor.png"},
      {Make<ChangeFontBackColorCommand>, RichEditCommandId::ChangeFontBackColor,
       u"Text Highlight Color", u"Make text look like it was marked with a highlighter pen.",
       u"RichEdit\\Highlight.png"},
      {Make<ToggleFontBoldCommand>, RichEditCommandId::ToggleFontBold, u"&Bold",
       u"Make the selected text bold.", u"Format\\Bold.png"},
      {Make<ToggleFontItalicCommand>, RichEditCommandId::ToggleFontItalic, u"&Italic",
       u"Italicize the selected text.", u"Format\\Italic.png"},
      {Make<ToggleFontUnderlineCommand>, RichEditCommandId::ToggleFontUnderline, u"&Underline",
       u"Underline the selected text.", u"Format\\Underline.png"},
      {Make<ToggleFontDoubleUnderlineCommand>, RichEditCommandId::ToggleFontDoubleUnderline,
       u"Double Underline", u"Double underline", u"Format\\UnderlineDouble.png"},
      {Make<IncreaseFontSizeCommand>, RichEditCommandId::IncreaseFontSize, u"Grow Font",
       u"Increase the font size.", u"Format\\FontSizeIncrease.png"},
      {Make<DecreaseFontSizeCommand>, RichEditCommandId::DecreaseFontSize, u"Shrink Font",
       u"Decrease the font size.", u"Format\\FontSizeDecrease.png"},
      {Make<IncrementFontSizeCommand>, RichEditCommandId::IncrementFontSize, u"IncrementFontSize",
       u"IncrementFontSize", u""},
      {Make<DecrementFontSizeCommand>, RichEditCommandId::DecrementFontSize, u"DecrementFontSize",
       u"DecrementFontSize", u""},
      {Make<ToggleFontSuperscriptCommand>, RichEditCommandId::ToggleFontSuperscript, u"Superscript",
       u"Create small letters above the line of text.", u"Format\\Superscript.png"},
      {Make<ToggleFontSubscriptCommand>, RichEditCommandId::ToggleFontSubscript, u"Subscript",
       u"Create small letters below the text baseline.", u"Format\\Subscript.png"},
      {Make<ToggleFontStrikeoutCommand>, RichEditCommandId::ToggleFontStrikeout, u"Strikethrough",
       u"Draw a line through the middle of the selected text.", u"Format\\Strikeout.png"},
      {Make<ToggleFontDoubleStrikeoutCommand>, RichEditCommandId::ToggleFontDoubleStrikeout,
       u"Double Strikethrough", u"Double strikethrough", u"Format\\StrikeoutDouble.png"},
      {Make<ChangeFontBackColorByMouseCommand>, RichEditCommandId::None, u"", u"", u""},
  };
  testing::ExpectCommandTexts(cases);
}

}  // namespace
}  // namespace qw
