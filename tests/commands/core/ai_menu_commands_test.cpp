/*
 * Checks when menu commands that wrap an AI command are enabled and visible, when they run it and
 * whether they free it. The fixture connects a text source to the control, and the commands under
 * test query that source while updating their state. The source records the ids it is asked about,
 * while the wrapped commands count their living objects and runs in integers owned by the fixture.
 * Tests steer the outcome through the source's text, the copy capability and the availability flag
 * given to the constructor.
 */
#include "commands/core/ai_menu_commands.h"

#include <gtest/gtest.h>

#include "fake_control.h"
#include "model/core/rich_edit_options.h"

namespace qw {
namespace {

using testing::FakeControl;

class TextSource : public IAITextControl {
 public:
  const AICommandList& GetAICommands() override { return commands_; }
  bool CanEditText() override { return true; }
  std::u16string GetSelectedText() override { return text; }
  void ApplyAIResult(const std::u16string&, AIResultPlacement) override {}
  std::u16string GetText(const std::u16string& id, bool for_menu) override {
    asked.push_back(id);
    // A state update must ask for the text in its menu form, so a query without that flag fails
    // the test.
    EXPECT_TRUE(for_menu);
    return text;
  }
  std::u16string text = u"Some text";
  std::vector<std::u16string> asked;

 private:
  AICommandList commands_{{u"sum", true}};
};

class CountingCommand : public AICommand {
 public:
  CountingCommand(std::u16string id, int& alive, int& runs)
      : AICommand(std::move(id), u"Summarize"), alive_(alive), runs_(runs) {
    ++alive_;
  }
  ~CountingCommand() override { --alive_; }
  void Execute(IAITextControl&) override { ++runs_; }

 private:
  // References to the fixture's counters, so several commands add to the same totals and the
  // counts can still be read after a command is gone.
  int& alive_;
  int& runs_;
};

class AIMenuCommandsTest : public ::testing::Test {
 protected:
  AIMenuCommandsTest() { control_.SetAITextControl(&source_); }
  DefaultCommandUIState StateOf(Command& command) {
    DefaultCommandUIState state;
    command.UpdateUIState(state);
    return state;
  }

  FakeControl control_{DocumentModel::Create()};
  TextSource source_;
  // The counters must be declared before registered_, whose constructor already increments alive_.
  int alive_ = 0;
  int runs_ = 0;
  CountingCommand registered_{u"sum", alive_, runs_};
};

TEST_F(AIMenuCommandsTest, ATextCommandNeedsTextToWorkOnAndTheTitleDoesNot) {
  RichEditMenuAICommand title(control_, std::make_unique<AICommand>(u"", u"AI Assistant"), true);
  RichEditMenuAITextCommand command(control_, &registered_, true);
  EXPECT_TRUE(StateOf(command).Enabled());
  // One state update asks once, with the id of the wrapped command.
  EXPECT_EQ(source_.asked, (std::vector<std::u16string>{u"sum"}));
  // Text made only of spaces, tabs and line breaks counts as no text: the item is disabled but
  // stays visible.
  for (const char16_t* blank : {u"", u" \t\r\n "}) {
    source_.text = blank;
    EXPECT_FALSE(StateOf(command).Enabled());
    EXPECT_TRUE(StateOf(command).Visible());
  }
  EXPECT_TRUE(StateOf(title).Enabled());
  EXPECT_EQ(title.GetObjectMenuCaption(), u"AI Assistant");
  EXPECT_EQ(title.GetObjectDescription(), u"");
  EXPECT_EQ(static_cast<int>(command.Id()), 339);
}

TEST_F(AIMenuCommandsTest, TheCopyCapabilityAndTheListedAvailabilityDecide) {
  RichEditMenuAITextCommand command(control_, &registered_, true);
  control_.Options().Behavior()->SetCopy(DocumentCapability::Disabled);
  EXPECT_FALSE(StateOf(command).Enabled());
  EXPECT_TRUE(StateOf(command).Visible());
  control_.Options().Behavior()->SetCopy(DocumentCapability::Hidden);
  EXPECT_FALSE(StateOf(command).Visible());
  // Back to the default, so that the next command is disabled by its own flag alone.
  control_.Options().Behavior()->SetCopy(DocumentCapability::Default);
  RichEditMenuAITextCommand unavailable(control_, &registered_, false);
  EXPECT_FALSE(StateOf(unavailable).Enabled());
}

TEST_F(AIMenuCommandsTest, RunsTheAICommandAndFreesOnlyTheOnesMadeForTheMenu) {
  {
    RichEditMenuAITextCommand command(control_, &registered_, true);
    command.Execute();
    RichEditMenuAICommand title(control_, std::make_unique<CountingCommand>(u"", alive_, runs_),
                                true);
    // A category's submenu title: a text command over an AI command made for the menu.
    RichEditMenuAITextCommand category(control_,
                                       std::make_unique<CountingCommand>(u"", alive_, runs_), true);
    // The registered command and the two made for the menu.
    EXPECT_EQ(alive_, 3);
  }
  // The raw pointer is borrowed and the unique_ptrs are owned, so only the registered command
  // outlives the block.
  EXPECT_EQ(alive_, 1);
  EXPECT_EQ(runs_, 1);
  control_.SetAITextControl(nullptr);
  RichEditMenuAITextCommand command(control_, &registered_, true);
  command.Execute();
  // Without a text interface Execute does not reach the AI command, so the count stays at 1.
  EXPECT_EQ(runs_, 1);
  EXPECT_TRUE(StateOf(command).Enabled());  // without the interface only the listed flag counts
}

}  // namespace
}  // namespace qw
