/*
 * Runs the upper-case, lower-case and toggle commands, and the placeholder that heads them, on
 * small texts and compares the letters, the run formatting and the undo result. Each table row
 * names a command by a function pointer, and the loop opens a new text, selects a range and only
 * then builds and runs the command. Separate tests cover text formatted as all caps, the hidden
 * code of a field, and the command texts.
 */
#include "commands/formatting/text_case_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utf.h"
#include "formatting_fixture.h"
#include "model/editing/run_property_modifiers.h"
#include "model/story/field.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {
namespace {

using testing::FormattingTest;

// Each instantiation matches the plain function pointer type Factory, so the tables write Make<X>
// without calling it and the loop supplies the control.
template <class T>
std::unique_ptr<Command> Make(IRichEditControl& control) {
  return std::make_unique<T>(control);
}
using Factory = std::unique_ptr<Command> (*)(IRichEditControl&);

class TextCaseTest : public FormattingTest {
 protected:
  // The description ends with "¶" for the final paragraph mark and writes a field as
  // {code|result}, so expected texts need both.
  std::u16string Text() const { return testing::Describe(Story()); }
  // All caps is formatting over the stored letters: "abc" is still stored as "abc" after this
  // call.
  void SetAllCaps(int32_t start, int32_t length) {
    RunCharacterValueModifier<character_value::kAllCaps> caps(true);
    Story().Formatting().ApplyCharacterFormatting(start, length, caps);
  }
};

TEST_F(TextCaseTest, EachCommandMapsEveryLetterOfTheSelection) {
  struct Case {
    const char16_t* text;
    int32_t start, end;
    Factory make;
    const char16_t* result;
  };
  // Toggling swaps each letter by itself, so "Hello" becomes "hELLO", and digits and punctuation
  // stay. In "Hello World" the second word starts at 6, so a caret at 7 is inside it and one at 6
  // is not.
  const Case cases[] = {
      {u"Hello World 42!", 0, 15, Make<MakeTextUpperCaseCommand>, u"HELLO WORLD 42!¶"},
      {u"Hello World 42!", 0, 15, Make<MakeTextLowerCaseCommand>, u"hello world 42!¶"},
      {u"Hello World 42!", 0, 15, Make<ToggleTextCaseCommand>, u"hELLO wORLD 42!¶"},
      // A caret inside a word covers the word; at its start nothing changes.
      {u"Hello World", 7, 7, Make<MakeTextUpperCaseCommand>, u"Hello WORLD¶"},
      {u"Hello World", 6, 6, Make<MakeTextUpperCaseCommand>, u"Hello World¶"},
      // One unit for one unit: the sharp s has no single upper-case unit and stays.
      {u"Straße", 0, 6, Make<MakeTextUpperCaseCommand>, u"STRAßE¶"},
      {u"Hello", 0, 5, Make<ChangeTextCasePlaceholderCommand>, u"Hello¶"},
  };
  for (const Case& c : cases) {
    Open(c.text);
    Select(c.start, c.end);
    std::unique_ptr<Command> command = c.make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()) + " on " + Utf16ToUtf8(c.text));
    EXPECT_EQ(UiState(*command), "enabled visible -");
    const std::u16string before = Text();
    // Rows whose expected text equals the text before the run, such as the placeholder's, pass 0
    // instead of 1.
    RunChecked(*command, before == c.result ? 0 : 1);
    EXPECT_EQ(Text(), c.result);
  }
}

TEST_F(TextCaseTest, AllCapsGoesOffAndOneUndoBringsBackLettersAndCaps) {
  struct Case {
    Factory make;
    const char16_t* runs;
  };
  // Under all caps the stored "abc" counts as upper case, so toggling gives plain "abc". The
  // upper-case command stores real capitals instead. No braces follow the runs, so no own
  // formatting is left.
  const Case cases[] = {
      {Make<ToggleTextCaseCommand>, u"abc|¶"},
      {Make<MakeTextUpperCaseCommand>, u"ABC|¶"},
      {Make<MakeTextLowerCaseCommand>, u"abc|¶"},
  };
  for (const Case& c : cases) {
    Open(u"abc");
    SetAllCaps(0, 3);
    Select(0, 3);
    std::unique_ptr<Command> command = c.make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()));
    RunChecked(*command);  // the undo check covers the letters and the all caps
    EXPECT_EQ(OwnRuns(), c.runs);
  }
}

TEST_F(TextCaseTest, HiddenFieldCodesKeepTheirLetters) {
  Open(u"abxyrscd");
  // "xy" becomes the field's code and the following "rs" its result. With the code view off only
  // the result is shown, so only "RS" changes.
  Story().CreateFieldWithResult(2, 4, 2)->SetIsCodeView(false);
  // The end is read after the field has been created, so the range covers whatever the field added
  // to the story.
  Select(0, Story().DocumentEndLogPosition());
  MakeTextUpperCaseCommand upper(Control());
  RunChecked(upper);
  EXPECT_EQ(Text(), u"AB{xy|RS}CD¶");
}

TEST(TextCaseCommandTexts, IdentifiersCaptionsAndDescriptions) {
  struct Case {
    Factory make;
    RichEditCommandId id;
    const char16_t* caption;
    const char16_t* description;
  };
  const Case cases[] = {
      {Make<MakeTextUpperCaseCommand>, RichEditCommandId::MakeTextUpperCase, u"UPPERCASE",
       u"Change all the selected text to UPPERCASE."},
      {Make<MakeTextLowerCaseCommand>, RichEditCommandId::MakeTextLowerCase, u"lowercase",
       u"Change all the selected text to lowercase."},
      {Make<ToggleTextCaseCommand>, RichEditCommandId::ToggleTextCase, u"tOGGLE cASE",
       u"tOGGLE cASE."},
      {Make<ChangeTextCasePlaceholderCommand>, RichEditCommandId::ChangeTextCasePlaceholder,
       u"Change Case",
       u"Change all the selected text to UPPERCASE, lowercase, or other common capitalizations."},
  };
  testing::FakeControl control(DocumentModel::Create());
  for (const Case& c : cases) {
    std::unique_ptr<Command> command = c.make(control);
    // The factory returns the general Command, but Id and the image name are read through
    // ControlCommand. The cast is unchecked, so each command in the table must derive from it.
    auto& rich = static_cast<ControlCommand&>(*command);
    EXPECT_EQ(rich.Id(), c.id);
    EXPECT_EQ(command->GetMenuCaption(), c.caption);
    EXPECT_EQ(command->GetDescription(), c.description);
    EXPECT_EQ(rich.GetImageName(), u"");
  }
}

}  // namespace
}  // namespace qw
