/*
 * Runs the line-numbering and column commands on documents of one or two sections and compares the
 * section values they write with the enabled, visible and checked state they report. The fixtures
 * turn section values into short strings such as "1/2" or "2=500", so one comparison covers a
 * whole result. On a selection across two sections a line-numbering choice changes both, while a
 * column choice changes only the section holding the selection's end. The same commands are then
 * queried with the Sections capability restricted, under document protection and with a footnote
 * active, and their texts are compared with a table.
 */
#include "commands/formatting/section_commands.h"
#include "commands/formatting/section_column_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/utf.h"
#include "formatting_fixture.h"
#include "model/document/document_stories.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/foot_notes.h"
#include "model/editing/section_property_modifiers.h"
#include "model/formatting/section_properties.h"

namespace qw {
namespace {

using testing::Factory;
using testing::Make;

using testing::FormattingTest;

// The order is fixed: Checked() pairs each index with a letter of "NCPS", and the later tests pick
// choices by index, so a new entry must be matched in both places.
const Factory kChoices[] = {
    Make<SetSectionLineNumberingNoneCommand>,
    Make<SetSectionLineNumberingContinuousCommand>,
    Make<SetSectionLineNumberingRestartNewPageCommand>,
    Make<SetSectionLineNumberingRestartNewSectionCommand>,
};

class LineNumberingTest : public FormattingTest {
 protected:
  // Two sections: "ab" and "cd".
  void OpenTwoSections() {
    // The break goes in behind "ab" and the typing lands behind the break, so a selection from 1
    // to 4 starts in the first section and ends in the second.
    Open(u"ab");
    Select(2, 2);
    Press("SectionBreak");
    Press("Type:cd");
  }
  SectionLineNumbering& Numbering(int32_t section) {
    return Model().Sections().GetItem(section)->LineNumbering();
  }
  // "step/restart" per section, restart as the choice reads it (255 without numbers).
  std::string Sections() {
    std::string out;
    for (int32_t i = 0; i < Model().Sections().Count(); ++i) {
      const SectionLineNumbering& numbering = Numbering(i);
      if (i) out += " ";
      // A step below 1 means no numbers, so the stored restart kind is masked. A section with step
      // 0 reads "0/255" whatever restart it still holds.
      out += std::to_string(numbering.Step()) + "/" +
             std::to_string(numbering.Step() < 1
                                ? 255
                                : static_cast<int32_t>(numbering.NumberingRestartType()));
    }
    return out;
  }
  // Which of the four choices are checked, as "N C P S" letters or "-".
  std::string Checked() {
    std::string out;
    const char letters[] = "NCPS";
    // A new command is built for each letter, so the answer reflects the model at the time of the
    // call.
    for (size_t i = 0; i < 4; ++i)
      out += StateOf(*kChoices[i](Control()))->Checked() ? letters[i] : '-';
    return out;
  }
};

TEST_F(LineNumberingTest, EachChoiceSetsStepAndRestartAndIsCheckedForItsOwnValue) {
  Open(u"text");
  Select(1, 1);
  EXPECT_EQ(Checked(), "N---");
  SetSectionLineNumberingContinuousCommand continuous(Control());
  RunChecked(continuous);
  // Step 1 with restart value 2, which is Continuous. The new-page choice further down gives
  // "1/0".
  EXPECT_EQ(Sections(), "1/2");
  EXPECT_EQ(Checked(), "-C--");
  SetSectionLineNumberingNoneCommand none(Control());
  RunChecked(none);
  EXPECT_EQ(Sections(), "0/255");
  EXPECT_EQ(Checked(), "N---");
}

TEST_F(LineNumberingTest, SectionsThatDifferCheckNothingAndAChoiceSetsThemAll) {
  OpenTwoSections();
  // Only the first section gets numbers. The second keeps its step of 0, so the two disagree and
  // even None is left unchecked.
  Numbering(0).SetStep(1);
  Numbering(0).SetNumberingRestartType(RichEditLineNumberingRestart::Continuous);
  Select(1, 4);
  EXPECT_EQ(Checked(), "----");
  SetSectionLineNumberingRestartNewPageCommand new_page(Control());
  RunChecked(new_page);
  EXPECT_EQ(Sections(), "1/0 1/0");
  // Without numbers the restart kinds do not matter.
  Numbering(0).SetStep(0);
  Numbering(1).SetStep(0);
  // The stored restarts now differ: section 0 keeps the new-page kind the command wrote, section 1
  // gets NewSection. None must still be checked, because both steps are 0.
  Numbering(1).SetNumberingRestartType(RichEditLineNumberingRestart::NewSection);
  EXPECT_EQ(Checked(), "N---");
}

TEST_F(LineNumberingTest, TheDropDownCarriesTextsAndTheSectionsRule) {
  Open(u"text");
  ChangeSectionLineNumberingCommand line_numbers(Control());
  EXPECT_EQ(UiState(line_numbers), "enabled visible -");
  Control().Options().DocumentCapabilities()->Set(DocumentCapabilityOption::Sections,
                                                  DocumentCapability::Hidden);
  EXPECT_EQ(UiState(line_numbers), "- - -");
  // Only the first two fields, enabled and visible, are compared. The checked field is left open.
  for (const Factory make : kChoices) EXPECT_EQ(UiState(*make(Control())).substr(0, 3), "- -");
}

class SectionColumnsTest : public LineNumberingTest {
 protected:
  SectionColumns& Columns(int32_t section) {
    return Model().Sections().GetItem(section)->Columns();
  }
  // Column count, then "=" for equal or "~" for unequal widths, then the space: "2=500" is two
  // equal columns with 500 between them.
  std::string ColumnsText(int32_t section) {
    SectionColumns& columns = Columns(section);
    return std::to_string(columns.ColumnCount()) + (columns.EqualWidthColumns() ? "=" : "~") +
           std::to_string(columns.Space());
  }
};

TEST_F(SectionColumnsTest, TheGallerySetsEqualColumnsOfTheEndsSection) {
  OpenTwoSections();
  // Both spaces are set by hand so that the expected strings do not depend on the default, and so
  // that a command which overwrote the space would show.
  Columns(0).SetSpace(500);
  Columns(1).SetSpace(500);
  Select(1, 4);  // from the first section into the second
  SetSectionTwoColumnsCommand two(Control());
  EXPECT_EQ(UiState(two), "enabled visible -");
  RunChecked(two);
  EXPECT_EQ(ColumnsText(0) + " " + ColumnsText(1), "1=500 2=500");
  EXPECT_EQ(UiState(two), "enabled visible checked");

  // The count is still 2 but the widths are unequal, so Two is no longer checked. Running it
  // leaves the section at "2~500", since the column count it asks for is already there.
  Columns(1).SetEqualWidthColumns(false);
  EXPECT_EQ(UiState(two), "enabled visible -") << "two unequal columns";
  RunChecked(two, 0);
  EXPECT_EQ(ColumnsText(1), "2~500");

  SetSectionThreeColumnsCommand three(Control());
  RunChecked(three);
  EXPECT_EQ(UiState(three), "enabled visible checked");
  // The placeholder stays unchecked although the section now has three columns, and running it is
  // expected to change nothing.
  SetSectionColumnsPlaceholderCommand placeholder(Control());
  EXPECT_EQ(UiState(placeholder), "enabled visible -");
  RunChecked(placeholder, 0);
  Control().Options().DocumentCapabilities()->Set(DocumentCapabilityOption::Sections,
                                                  DocumentCapability::Disabled);
  // The list type is spelled out because three pointers to different classes give no common type
  // to deduce. The command objects from above are reused, so their state must be worked out anew
  // after the capability changed.
  for (SetSectionColumnCountCommandBase* command :
       std::initializer_list<SetSectionColumnCountCommandBase*>{&two, &three, &placeholder})
    EXPECT_FALSE(StateOf(*command)->Enabled());
}

TEST_F(SectionColumnsTest, DocumentProtectionDisablesAllFourColumnChoices) {
  OpenTwoSections();
  Select(1, 4);
  const Factory makes[] = {Make<SetSectionOneColumnCommand>, Make<SetSectionTwoColumnsCommand>,
                           Make<SetSectionThreeColumnsCommand>,
                           Make<SetSectionColumnsPlaceholderCommand>};
  // This first pass shows that the choices are enabled beforehand, so the disabled state below
  // comes from the protection alone.
  for (const Factory make : makes) EXPECT_TRUE(StateOf(*make(Control()))->Enabled());
  Model().Protection().EnforceDocumentProtection(u"pw");
  for (const Factory make : makes) {
    const std::unique_ptr<Command> command = make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()));
    const std::unique_ptr<ICommandUIState> state = StateOf(*command);
    EXPECT_FALSE(state->Enabled());
    // Protection greys the choices out but keeps them in view, unlike the Hidden capability, which
    // clears both fields.
    EXPECT_TRUE(state->Visible());
  }
}

TEST(LineNumberingInOtherStories, NoChoiceIsCheckedOutsideTheMainText) {
  testing::FakeControl control(DocumentModel::Create());
  DocumentModel& model = control.GetDocumentModel();
  auto checked = [&control](Factory make) {
    std::unique_ptr<Command> command = make(control);
    std::unique_ptr<ICommandUIState> state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state->Checked();
  };
  EXPECT_TRUE(checked(kChoices[0])) << "no numbers in the main text";
  // The footnote's story becomes the active one. Even None, checked a moment ago for the main
  // text, must now be unchecked.
  model.SetActivePieceTable(model.Stories().CreateFootNote()->PieceTable());
  for (const Factory make : kChoices) EXPECT_FALSE(checked(make));
}

TEST(LineNumberingTexts, IdentifiersCaptionsDescriptionsAndImages) {
  const testing::CommandTexts cases[] = {
      {Make<ChangeSectionLineNumberingCommand>, RichEditCommandId::ChangeSectionLineNumbering,
       u"Line Numbers", u"Add line numbers in the margin alongside of each line of the document.",
       u"RichEdit\\LineNumbering.png"},
      {kChoices[0], RichEditCommandId::SetSectionLineNumberingNone, u"None", u"No line numbers.",
       u""},
      {kChoices[1], RichEditCommandId::SetSectionLineNumberingContinuous, u"Continuous",
       u"Continuous", u""},
      {kChoices[2], RichEditCommandId::SetSectionLineNumberingRestartNewPage, u"Restart Each Page",
       u"Restart Each Page", u""},
      {kChoices[3], RichEditCommandId::SetSectionLineNumberingRestartNewSection,
       u"Restart Each Section", u"Restart Each Section", u""},
      {Make<SetSectionOneColumnCommand>, RichEditCommandId::SetSectionOneColumn, u"One",
       u"One column.", u"RichEdit\\ColumnsOne.png"},
      {Make<SetSectionTwoColumnsCommand>, RichEditCommandId::SetSectionTwoColumns, u"Two",
       u"Two columns.", u"RichEdit\\ColumnsTwo.png"},
      {Make<SetSectionThreeColumnsCommand>, RichEditCommandId::SetSectionThreeColumns, u"Three",
       u"Three columns.", u"RichEdit\\ColumnsThree.png"},
      {Make<SetSectionColumnsPlaceholderCommand>, RichEditCommandId::SetSectionColumnsPlaceholder,
       u"Split text into two or more columns.", u"Split text into two or more columns.", u""},
  };
  testing::ExpectCommandTexts(cases);
}

}  // namespace
}  // namespace qw
