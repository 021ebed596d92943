/*
 * Checks the base behaviour that commands inherit: the steps of Execute, the rules that turn
 * capabilities, read-only mode and protection into a UI state, and the tests for editable
 * selections and tables. A probe command exposes the protected rules and takes its state rule and
 * its work from functions that a test can replace. The states it creates write to the probe's log,
 * as does its work, so the log shows the order of an Execute. Rule tests skip Execute and apply
 * one rule to a fresh state.
 */
#include "commands/core/command.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/core/commands_creation_strategy.h"
#include "fake_control.h"
#include "model/core/service_manager.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

using testing::FakeControl;

// A state that records the order in which its flags are read and says when it is freed.
class RecordingState : public DefaultCommandUIState {
 public:
  // The log is held by reference and written to even in the destructor, so it must outlive the
  // state.
  RecordingState(std::vector<std::string>& log) : log_(log) {}
  ~RecordingState() override { log_.push_back("released"); }
  bool Enabled() const override {
    log_.push_back("enabled?");
    return DefaultCommandUIState::Enabled();
  }
  bool Visible() const override {
    log_.push_back("visible?");
    return DefaultCommandUIState::Visible();
  }

 private:
  std::vector<std::string>& log_;
};

class ProbeCommand : public RichEditCommand {
 public:
  using RichEditCommand::ApplyCharacterProtectionToUIState;
  using RichEditCommand::ApplyDocumentCapabilityToUIState;
  using RichEditCommand::ApplyDocumentProtectionToUIState;
  using RichEditCommand::ApplyEditableCapabilityToUIState;
  using RichEditCommand::ApplyEditableCapabilityWithCondition;
  using RichEditCommand::ApplyReadOnlyToUIState;
  using RichEditCommand::ApplySectionProtectionToUIState;
  using RichEditCommand::ExpandToParagraphs;
  using RichEditCommand::RichEditCommand;

  // Both functions do nothing until a test replaces them. A probe left alone is therefore enabled
  // and visible, and its work succeeds.
  std::function<void(ICommandUIState&)> rules = [](ICommandUIState&) {};
  std::function<void()> work = [] {};
  std::vector<std::string> log;
  // Mutable because the const CanEditSelection counts its own calls here.
  mutable int can_edit_selection_calls = 0;

  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override {
    // Execute gets its state from here, so its flag reads are logged. A state that a test passes
    // to UpdateUIState is a plain one and leaves no trace in the log.
    return std::make_unique<RecordingState>(log);
  }
  void ForceExecute(ICommandUIState&) override {
    // Logged before the work is called, so the entry is there even when the work throws.
    log.push_back("run");
    work();
  }
  bool CanEditSelection() const override {
    ++can_edit_selection_calls;
    return RichEditCommand::CanEditSelection();
  }
  std::u16string GetDescription() const override { return u"probe"; }
  std::u16string GetMenuCaption() const override { return u"Probe"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override { rules(state); }
};

class CommandRootsTest : public ::testing::Test {
 protected:
  // Three paragraphs: "one" [0, 3] "two" [4, 7] "three" [8, 13], each with its mark.
  FakeControl control_{ReadRtfDocument("{\\rtf1\\ansi one\\par two\\par three}")};
  // Declared after control_, which must exist first because the command is constructed with it.
  ProbeCommand command_{control_};

  DocumentModel& Model() { return control_.GetDocumentModel(); }
  PieceTable& Main() { return *Model().MainPieceTable(); }
  void Select(int32_t start, int32_t end) {
    Selection& selection = *Model().Selections().Full();
    selection.SetStart(start);
    selection.SetEnd(end);
  }
  void ProtectAllButTheFirstParagraph() {
    RangePermissionInfo everyone;
    everyone.SetGroup(u"Everyone");
    // The range [0, 4) is "one" with its paragraph mark. Once protection is enforced, this is the
    // only part that stays editable.
    Main().Marks().ApplyDocumentPermission(0, 4, everyone);
    Model().Protection().EnforceDocumentProtection(u"");
    // A fatal assertion needs a function that returns void, so this helper cannot hand back a
    // value.
    ASSERT_TRUE(Model().Protection().IsDocumentProtectionEnabled());
  }
  // Applies one rule to a state that starts enabled and visible, without UpdateUIState, so the
  // result comes from that rule alone.
  DefaultCommandUIState StateAfter(const std::function<void(ICommandUIState&)>& rule) {
    DefaultCommandUIState state;
    rule(state);
    return state;
  }
};

TEST_F(CommandRootsTest, ExecuteAsksVisibleThenEnabledRunsAndReleasesTheState) {
  command_.Execute();
  EXPECT_EQ(command_.log, (std::vector<std::string>{"visible?", "enabled?", "run", "released"}));
  EXPECT_TRUE(command_.CanExecute());
}

TEST_F(CommandRootsTest, ADisabledOrInvisibleCommandDoesNothing) {
  command_.rules = [](ICommandUIState& state) { state.SetVisible(false); };
  command_.Execute();
  // An invisible command is not even asked whether it is enabled, yet its state is still released.
  EXPECT_EQ(command_.log, (std::vector<std::string>{"visible?", "released"}));
  EXPECT_FALSE(command_.CanExecute());

  // Removes the entries of the first run, so that the second one is compared alone.
  command_.log.clear();
  command_.rules = [](ICommandUIState& state) { state.SetEnabled(false); };
  command_.Execute();
  EXPECT_EQ(command_.log, (std::vector<std::string>{"visible?", "enabled?", "released"}));
}

TEST_F(CommandRootsTest, HideDisabledHidesOnlyADisabledCommand) {
  command_.rules = [](ICommandUIState& state) { state.SetEnabled(false); };
  DefaultCommandUIState shown;
  command_.UpdateUIState(shown);
  EXPECT_TRUE(shown.Visible());

  command_.SetHideDisabled(true);
  DefaultCommandUIState hidden;
  command_.UpdateUIState(hidden);
  EXPECT_FALSE(hidden.Visible());

  // With hiding still switched on, an enabled command stays visible: the setting acts only on a
  // disabled state.
  command_.rules = [](ICommandUIState&) {};
  DefaultCommandUIState enabled;
  command_.UpdateUIState(enabled);
  EXPECT_TRUE(enabled.Visible());
}

TEST_F(CommandRootsTest, AnExceptionOfTheWorkReachesTheCallerAfterTheStateIsReleased) {
  command_.work = [] { throw std::runtime_error("work failed"); };
  EXPECT_THROW(command_.Execute(), std::runtime_error);
  // The work throws after "run" is logged, so "released" as the last entry shows that unwinding
  // destroyed the state before the exception arrived here.
  EXPECT_EQ(command_.log.back(), "released");
}

TEST_F(CommandRootsTest, CapabilitiesDecideEnabledAndVisible) {
  struct Case {
    DocumentCapability capability;
    bool read_only;
    bool enabled;
    bool visible;
  };
  // Only Hidden takes the item away. Disabled and a read-only control leave it visible but
  // disabled, while Default and Enabled give the same result in an editable control.
  for (const Case& c : {Case{DocumentCapability::Default, false, true, true},
                        Case{DocumentCapability::Enabled, false, true, true},
                        Case{DocumentCapability::Disabled, false, false, true},
                        Case{DocumentCapability::Hidden, false, false, false},
                        Case{DocumentCapability::Default, true, false, true}}) {
    control_.SetReadOnly(c.read_only);
    const DefaultCommandUIState state = StateAfter(
        [&](ICommandUIState& s) { command_.ApplyEditableCapabilityToUIState(s, c.capability); });
    EXPECT_EQ(state.Enabled(), c.enabled) << static_cast<int>(c.capability) << c.read_only;
    EXPECT_EQ(state.Visible(), c.visible) << static_cast<int>(c.capability) << c.read_only;
  }
  // Makes the control editable again, so that the next check is decided by the false condition and
  // not by read-only mode.
  control_.SetReadOnly(false);
  EXPECT_FALSE(StateAfter([&](ICommandUIState& s) {
                 command_.ApplyEditableCapabilityWithCondition(s, DocumentCapability::Default,
                                                               false);
               }).Enabled());
  // The condition of the plain rule stands in for editability.
  EXPECT_TRUE(StateAfter([&](ICommandUIState& s) {
                control_.SetEnabled(false);
                command_.ApplyDocumentCapabilityToUIState(s, DocumentCapability::Default, true);
              }).Enabled());
}

TEST_F(CommandRootsTest, ReadOnlyRuleCountsAControlWithoutInnerControlAsReadOnly) {
  EXPECT_TRUE(
      StateAfter([&](ICommandUIState& s) { command_.ApplyReadOnlyToUIState(s); }).Enabled());
  control_.SetHasInnerControl(false);
  EXPECT_FALSE(
      StateAfter([&](ICommandUIState& s) { command_.ApplyReadOnlyToUIState(s); }).Enabled());
  EXPECT_FALSE(command_.IsControlEditable());
}

TEST_F(CommandRootsTest, CharacterProtectionLeavesADisabledStateUnasked) {
  DefaultCommandUIState state;
  state.SetEnabled(false);
  command_.ApplyCharacterProtectionToUIState(state);
  // The rule may only take the enabled flag away, so it has nothing to decide for a disabled state
  // and must skip the check of the selection.
  EXPECT_EQ(command_.can_edit_selection_calls, 0);
  EXPECT_FALSE(state.Enabled());
}

TEST_F(CommandRootsTest, WithoutProtectionEveryRuleLeavesEnabledAlone) {
  // Reaches from inside "one" into "three", so the rules have more than one paragraph to consider.
  Select(2, 10);
  for (const auto& rule : std::vector<std::function<void(ICommandUIState&)>>{
           [&](ICommandUIState& s) { command_.ApplyCharacterProtectionToUIState(s); },
           [&](ICommandUIState& s) { command_.ApplyDocumentProtectionToUIState(s); },
           [&](ICommandUIState& s) { command_.ApplySectionProtectionToUIState(s); }})
    EXPECT_TRUE(StateAfter(rule).Enabled());
}

TEST_F(CommandRootsTest, ParagraphProtectionLeavesOutAParagraphTheSelectionEndsAt) {
  ProtectAllButTheFirstParagraph();
  // Ends exactly where "two" begins: only "one" counts, and it is editable.
  Select(1, 4);
  EXPECT_TRUE(StateAfter([&](ICommandUIState& s) {
                command_.ApplyDocumentProtectionToUIState(s);
              }).Enabled());
  // One character into "two" takes the whole protected paragraph in.
  Select(1, 5);
  EXPECT_FALSE(StateAfter([&](ICommandUIState& s) {
                 command_.ApplyDocumentProtectionToUIState(s);
               }).Enabled());
  // The section is the whole document, so the section rule refuses both.
  Select(1, 4);
  EXPECT_FALSE(StateAfter([&](ICommandUIState& s) {
                 command_.ApplySectionProtectionToUIState(s);
               }).Enabled());
}

TEST_F(CommandRootsTest, ParagraphExpansionStopsBeforeTheStorysFinalMark) {
  // The range 9 to 11 lies inside "three" and grows to [8, 13], stopping before the final mark at
  // 13. The range 5 to 6 lies inside "two" and grows to [4, 8], which takes in that paragraph's
  // mark at 7.
  SelectionItem item(&Main());
  item.SetStart(9);
  item.SetEnd(11);
  const std::unique_ptr<SelectionItem> whole = command_.ExpandToParagraphs(item);
  EXPECT_EQ(whole->NormalizedStart(), 8);
  EXPECT_EQ(whole->NormalizedEnd(), 13);

  item.SetStart(5);
  item.SetEnd(6);
  const std::unique_ptr<SelectionItem> middle = command_.ExpandToParagraphs(item);
  EXPECT_EQ(middle->NormalizedStart(), 4);
  EXPECT_EQ(middle->NormalizedEnd(), 8);
}

TEST_F(CommandRootsTest, ASelectionOfAnotherStoryCannotBeEdited) {
  EXPECT_TRUE(command_.CanEditSelection());
  // Making the note active brings the selection along, so selection and active story still agree
  // and editing is allowed.
  Model().SetActivePieceTable(Model().Stories().CreateFootNote()->PieceTable());
  EXPECT_TRUE(command_.CanEditSelection());
  // The empty selection lies in the main story while the note stays active.
  Model().Selections().SwitchToEmpty();
  EXPECT_FALSE(command_.CanEditSelection());
}

TEST_F(CommandRootsTest, TablesAreEditableWithoutProtectionAndFollowThePermissionsWithIt) {
  FakeControl control(ReadRtfDocument(
      "{\\rtf1\\ansi before\\par\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row after}"));
  ProbeCommand command(control);
  PieceTable& main = *control.GetDocumentModel().MainPieceTable();
  ASSERT_EQ(TablesOf(main).Count(), 1);
  const Table& table = *TablesOf(main).First();
  EXPECT_TRUE(command.CanEditTable(table));

  control.GetDocumentModel().Protection().EnforceDocumentProtection(u"");
  // Protection without any permission refuses the whole document, including the table.
  EXPECT_FALSE(command.CanEditTable(table));
  RangePermissionInfo everyone;
  everyone.SetGroup(u"Everyone");
  // "before" and its mark fill 0 to 6, so the cells "a" and "b" with their marks take 7 to 10. The
  // range [7, 11) covers exactly the table.
  main.Marks().ApplyDocumentPermission(7, 11, everyone);
  EXPECT_TRUE(command.CanEditTable(table));
}

// The standard strategy makes the plain calculator; a strategy the control registered wins.
TEST_F(CommandRootsTest, CommandsCreationStrategyIsTheControlsOrTheStandardOne) {
  DocumentModel& model = control_.GetDocumentModel();
  auto calculator = command_.CommandsCreationStrategy().CreateNumberingListIndexCalculator(
      model.Numbering(), NumberingType::Bullet);
  EXPECT_EQ(calculator->NumberingListType(), NumberingType::Bullet);

  struct OwnStrategy : RichEditCommandsCreationStrategy {};
  auto own = std::make_shared<OwnStrategy>();
  // The service is registered under the base type, the one that the command looks up, and not
  // under OwnStrategy.
  model.Services()->AddService<RichEditCommandsCreationStrategy>(own);
  // Comparing addresses proves that the command returns the registered object itself and not
  // another of the same type.
  EXPECT_EQ(&command_.CommandsCreationStrategy(), own.get());
}

}  // namespace
}  // namespace qw
