// Seeded random runs of the formatting commands over random selections of a laid-out document.
// After every command the story keeps its invariants and the command made at most the undo
// steps its kind allows; at the end undoing every step gives back the first snapshot and redoing
// them all the last one.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "commands/formatting/character_commands.h"
#include "commands/formatting/numbering_list_commands.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/formatting/paragraph_commands.h"
#include "commands/formatting/paragraph_indent_commands.h"
#include "commands/formatting/section_column_commands.h"
#include "commands/formatting/section_commands.h"
#include "commands/formatting/text_case_commands.h"
#include "formatting_fixture.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/section_properties.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

using testing::FormattingTest;

template <class T>
std::unique_ptr<Command> Make(IRichEditControl& control) {
  return std::make_unique<T>(control);
}
using Factory = std::unique_ptr<Command> (*)(IRichEditControl&);

const Factory kCommands[] = {
    Make<ToggleFontBoldCommand>,
    Make<ToggleFontItalicCommand>,
    Make<ToggleFontUnderlineCommand>,
    Make<ToggleFontDoubleStrikeoutCommand>,
    Make<ToggleFontSuperscriptCommand>,
    Make<IncreaseFontSizeCommand>,
    Make<DecreaseFontSizeCommand>,
    Make<DecrementFontSizeCommand>,
    Make<ToggleParagraphAlignmentCenterCommand>,
    Make<ToggleParagraphAlignmentLeftCommand>,
    Make<SetDoubleParagraphSpacingCommand>,
    Make<IncrementParagraphLeftIndentCommand>,
    Make<DecrementParagraphLeftIndentCommand>,
    Make<IncrementIndentByTheTabCommand>,
    Make<DecrementIndentByTheTabCommand>,
    Make<ToggleBulletedListCommand>,
    Make<ToggleSimpleNumberingListCommand>,
    Make<IncrementNumerationFromParagraphCommand>,
    Make<MakeTextUpperCaseCommand>,
    Make<ToggleTextCaseCommand>,
    Make<SetSectionLineNumberingContinuousCommand>,
    Make<SetLandscapePageOrientationCommand>,
    Make<SetPortraitPageOrientationCommand>,
    Make<SetSectionTwoColumnsCommand>,
};

// Per section: page size, orientation, column count and line-numbering step.
std::u16string Sections(const DocumentModel& model) {
  std::string out;
  for (int32_t i = 0; i < model.Sections().Count(); ++i) {
    const Section& s = *model.Sections().GetItem(i);
    out += " " + std::to_string(s.Page().Width()) + "x" + std::to_string(s.Page().Height()) +
           (s.Page().Landscape() ? "L" : "P") + std::to_string(s.Columns().ColumnCount()) + "/" +
           std::to_string(s.LineNumbering().Step());
  }
  return Utf8ToUtf16(out);
}

class RandomFormattingTest : public FormattingTest,
                             public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RandomFormattingTest, EveryStepUndoesAndRedoesExactly) {
  std::mt19937 random(GetParam());
  // No paragraph starts with white space: a list would delete it, and the test control's layout
  // does not follow deletions by itself before the command looks for the caret again.
  Open(u"Hello wide  world\rsecond\tline of text\rthird\r\rlast one here");
  const std::u16string first = Snapshot() + Sections(Model());
  const int32_t start_index = Model().History().CurrentIndex();
  const uint32_t steps_walked = testing::WalkFromEnvironment(1, 4, 40).steps;
  for (uint32_t step = 0; step < steps_walked; ++step) {
    const int32_t end = Story().DocumentEndLogPosition();
    std::uniform_int_distribution<int32_t> position(0, end);
    int32_t a = position(random);
    int32_t b = random() % 3 == 0 ? a : position(random);
    if (a > b) std::swap(a, b);
    Select(a, b);
    std::unique_ptr<Command> command = kCommands[random() % std::size(kCommands)](Control());
    SCOPED_TRACE("step " + std::to_string(step) + " " + Utf16ToUtf8(command->GetMenuCaption()) +
                 " on " + std::to_string(a) + "-" + std::to_string(b));
    const int32_t index = Model().History().CurrentIndex();
    try {
      command->Execute();
    } catch (const Exception& error) {
      FAIL() << Utf16ToUtf8(error.Message());
    }
    Story().CheckInvariants();
    // Shift+Tab may take two steps; every other command one at most.
    EXPECT_LE(Model().History().CurrentIndex() - index, 2);
    Relayout();
  }
  const std::u16string last = Snapshot() + Sections(Model());
  const int32_t steps = Model().History().CurrentIndex() - start_index;
  for (int32_t i = 0; i < steps; ++i) Model().History().Undo();
  Story().CheckInvariants();
  EXPECT_EQ(Snapshot() + Sections(Model()), first);
  for (int32_t i = 0; i < steps; ++i) Model().History().Redo();
  Story().CheckInvariants();
  EXPECT_EQ(Snapshot() + Sections(Model()), last);
}

// QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomFormattingTest,
                         ::testing::ValuesIn(testing::WalkFromEnvironment(1, 4, 40).Seeds()));

}  // namespace
}  // namespace qw
