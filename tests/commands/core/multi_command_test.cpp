/*
 * Checks how a multi-command runs its children and derives its state from theirs, how a transacted
 * one forms a single undo step, and when selected cells are returned. Multi takes both modes from
 * its constructor and its children from Make, while Child reports fixed flags and writes its
 * letter to a shared log. Typist changes the real document instead, so undo and a thrown exception
 * can be followed in the text.
 */
#include "commands/core/multi_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fake_control.h"
#include "model/core/history.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/tables/selected_table_cells.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

using testing::FakeControl;

// The defaults describe an available, unchecked child, so a case names only what differs: {'A',
// false} is disabled and {'D', true, false} is enabled but hidden.
struct ChildSpec {
  char name;
  bool enabled = true;
  bool visible = true;
  bool checked = false;
};

// A child that records its runs and the state it was run with.
class Child : public RichEditMenuItemSimpleCommand {
 public:
  // The log and the state list are held by reference and shared by all children of a test, so both
  // must outlive the command.
  Child(IRichEditControl& control, ChildSpec spec, std::string& log,
        std::vector<const ICommandUIState*>& states)
      : RichEditMenuItemSimpleCommand(control), spec_(spec), log_(log), states_(states) {}
  // Notes the address before the base call, which leads on to ExecuteCore, so a state is listed
  // even if the run then fails.
  void ForceExecute(ICommandUIState& state) override {
    states_.push_back(&state);
    RichEditMenuItemSimpleCommand::ForceExecute(state);
  }
  std::u16string GetDescription() const override { return u"child"; }
  std::u16string GetMenuCaption() const override { return u"Child"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override {
    state.SetEnabled(spec_.enabled);
    state.SetVisible(spec_.visible);
    state.SetChecked(spec_.checked);
  }
  void ExecuteCore() override { log_ += spec_.name; }

 private:
  ChildSpec spec_;
  std::string& log_;
  std::vector<const ICommandUIState*>& states_;
};

// Makes AddCommand public so that a test can supply the children, which is why CreateCommands adds
// none.
class Multi : public MultiCommand {
 public:
  Multi(IRichEditControl& control, MultiCommandExecutionMode execution,
        MultiCommandUpdateUIStateMode update)
      : MultiCommand(control), execution_(execution), update_(update) {}
  using MultiCommand::AddCommand;
  std::u16string GetDescription() const override { return u"multi"; }
  std::u16string GetMenuCaption() const override { return u"Multi"; }

 protected:
  void CreateCommands() override {}
  MultiCommandExecutionMode ExecutionMode() const override { return execution_; }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override { return update_; }

 private:
  MultiCommandExecutionMode execution_;
  MultiCommandUpdateUIStateMode update_;
};

class MultiCommandTest : public ::testing::Test {
 protected:
  std::unique_ptr<Multi> Make(MultiCommandExecutionMode execution,
                              MultiCommandUpdateUIStateMode update,
                              const std::vector<ChildSpec>& children) {
    auto multi = std::make_unique<Multi>(control_, execution, update);
    for (const ChildSpec& spec : children)
      multi->AddCommand(std::make_unique<Child>(control_, spec, log_, states_));
    return multi;
  }

  FakeControl control_{ReadRtfDocument("{\\rtf1\\ansi text}")};
  std::string log_;
  // Addresses only, to be compared while the state passed to the command is still alive, and not
  // to be read through.
  std::vector<const ICommandUIState*> states_;
};

TEST_F(MultiCommandTest, RunsTheFirstOrEveryAvailableChildWithItsOwnState) {
  using E = MultiCommandExecutionMode;
  // A is disabled and D hidden, so B and C are the available ones. The first mode stops after B;
  // the second goes on and gives "BC", without D, since an enabled but hidden child does not count
  // as available.
  const std::vector<ChildSpec> children = {{'A', false}, {'B'}, {'C'}, {'D', true, false}};
  for (const auto& [mode, expected] :
       {std::pair{E::ExecuteFirstAvailable, "B"}, std::pair{E::ExecuteAllAvailable, "BC"}}) {
    log_.clear();
    states_.clear();
    auto multi = Make(mode, MultiCommandUpdateUIStateMode::EnableIfAnyAvailable, children);
    DefaultCommandUIState state;
    multi->ForceExecute(state);
    EXPECT_EQ(log_, expected);
    // Compares addresses, so a child that was handed a copy of the caller's state would fail here.
    for (const ICommandUIState* used : states_) EXPECT_EQ(used, &state);
  }
}

TEST_F(MultiCommandTest, TheStateComesFromTheChildrenAsTheModeSays) {
  using U = MultiCommandUpdateUIStateMode;
  struct Case {
    U mode;
    std::vector<ChildSpec> children;
    bool enabled, visible, checked;
  };
  // The check mark does not follow the enabled flag. With EnableIfAllAvailable two available,
  // checked children give an unchecked command, while a disabled but checked B between A and C
  // gives a checked one. An empty list is disabled in both modes, so "all available" does not hold
  // for no children. The command stays visible throughout, even when no child is available.
  const std::vector<Case> cases = {
      {U::EnableIfAnyAvailable, {{'A', false}, {'B', true, false}}, false, true, false},
      {U::EnableIfAnyAvailable, {{'A', false}, {'B', true, true, true}}, true, true, true},
      {U::EnableIfAllAvailable,
       {{'A', true, true, true}, {'B', true, true, true}},
       true,
       true,
       false},
      {U::EnableIfAllAvailable, {{'A'}, {'B', false, true, true}, {'C', false}}, false, true, true},
      {U::EnableIfAllAvailable, {}, false, true, false},
      {U::EnableIfAnyAvailable, {}, false, true, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    auto multi = Make(MultiCommandExecutionMode::ExecuteFirstAvailable, c.mode, c.children);
    multi->SetHideDisabled(true);  // no effect on a multi-command
    DefaultCommandUIState state;
    // The state starts out wrong on purpose: checked, and with the opposite of the expected
    // enabled flag. A flag that the update left alone would show in the enabled check of each
    // case, and in the checked check of the four that expect false.
    state.SetChecked(true);
    state.SetEnabled(!c.enabled);
    multi->UpdateUIState(state);
    EXPECT_EQ(state.Enabled(), c.enabled) << "case " << i;
    EXPECT_EQ(state.Visible(), c.visible) << "case " << i;
    EXPECT_EQ(state.Checked(), c.checked) << "case " << i;
  }
}

TEST_F(MultiCommandTest, ANewSourceReachesEveryChildOnce) {
  auto multi = Make(MultiCommandExecutionMode::ExecuteAllAvailable,
                    MultiCommandUpdateUIStateMode::EnableIfAnyAvailable, {{'A'}, {'B'}});
  multi->SetCommandSourceType(CommandSourceType::Keyboard);
  for (const auto& child : multi->Commands())
    EXPECT_EQ(child->CommandSourceType(), CommandSourceType::Keyboard);
  // Changes one child without the parent knowing. The parent already has Keyboard, so setting it
  // again passes nothing on, and the child keeps Mouse.
  multi->Commands()[0]->SetCommandSourceType(CommandSourceType::Mouse);
  multi->SetCommandSourceType(CommandSourceType::Keyboard);
  EXPECT_EQ(multi->Commands()[0]->CommandSourceType(), CommandSourceType::Mouse);
}

TEST_F(MultiCommandTest, HiddenTextIsKeptVisibleOnlyForTheUsersOwnActions) {
  auto multi = Make(MultiCommandExecutionMode::ExecuteAllAvailable,
                    MultiCommandUpdateUIStateMode::EnableIfAnyAvailable, {});
  // Three steps decide the result: with no source type set it is false, a Menu source makes it
  // true, and the option to show hidden text makes it false again whatever the source.
  EXPECT_FALSE(multi->ShouldHideHiddenText());
  multi->SetCommandSourceType(CommandSourceType::Menu);
  EXPECT_TRUE(multi->ShouldHideHiddenText());
  control_.Options().SetShowHiddenText(true);
  EXPECT_FALSE(multi->ShouldHideHiddenText());
}

// Types its text at the start of the main story, or throws.
class Typist : public RichEditMenuItemSimpleCommand {
 public:
  Typist(IRichEditControl& control, std::u16string text)
      : RichEditMenuItemSimpleCommand(control), text_(std::move(text)) {}
  std::u16string GetDescription() const override { return u"typist"; }
  std::u16string GetMenuCaption() const override { return u"Typist"; }

 protected:
  // Leaves the state as it came, so a Typist never makes itself unavailable.
  void UpdateUIStateCore(ICommandUIState&) override {}
  void ExecuteCore() override {
    // Empty text is the switch for failure. It throws before the model is touched, so a failing
    // child adds no text of its own.
    if (text_.empty()) throw std::runtime_error("refused");
    GetDocumentModel().MainPieceTable()->InsertText(0, text_);
  }

 private:
  std::u16string text_;
};

TEST_F(MultiCommandTest, ATransactedCommandIsOneUndoStepAlsoWhenAChildThrows) {
  PieceTable& main = *control_.GetDocumentModel().MainPieceTable();
  DocumentHistory& history = control_.GetDocumentModel().History();
  const int32_t before = history.Count();
  // Both passes use the same document, so the undo at the end of the first must bring back "text"
  // for the second. Each pass expects before + 1, so the step undone in the first is replaced by
  // the new one, not kept beside it.
  for (const bool fail : {false, true}) {
    // Built anew in each pass, because the command takes the collection over.
    CommandCollection children;
    children.push_back(std::make_unique<Typist>(control_, u"ab"));
    children.push_back(std::make_unique<Typist>(control_, u"cd"));
    if (fail) children.push_back(std::make_unique<Typist>(control_, u""));
    CustomTransactedMultiCommand command(control_, std::move(children),
                                         MultiCommandExecutionMode::ExecuteAllAvailable,
                                         MultiCommandUpdateUIStateMode::EnableIfAllAvailable);
    EXPECT_EQ(command.GetMenuCaption(), u"InternalError");
    EXPECT_EQ(command.GetDescription(), u"InternalError");
    if (fail)
      EXPECT_THROW(command.Execute(), std::runtime_error);
    else
      command.Execute();
    // Zero means that each BeginUpdate was matched by an EndUpdate, also when the exception left
    // the command early.
    EXPECT_EQ(control_.UpdateDepth(), 0);
    // Both children insert at position 0: "ab" gives "abtext", then "cd" gives "cdabtext". The
    // text is the same when the third child throws, so finished edits are kept and not rolled
    // back.
    EXPECT_EQ(main.GetPlainText(0, 8), u"cdabtext");
    EXPECT_EQ(history.Count(), before + 1);
    history.Undo();
    EXPECT_EQ(main.GetPlainText(0, 4), u"text");
  }
}

TEST(SelectedCellsTest, EveryItemMustLieInACellOrThereAreNone) {
  // Positions in the main story: "before" takes 0 to 5 and its paragraph mark 6, "a" is 7 with its
  // cell mark at 8, "b" is 9 with its mark at 10, and "after" starts at 11.
  FakeControl control(ReadRtfDocument(
      "{\\rtf1\\ansi before\\par\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row after}"));
  Multi command(control, MultiCommandExecutionMode::ExecuteAllAvailable,
                MultiCommandUpdateUIStateMode::EnableIfAnyAvailable);
  DocumentModel& model = control.GetDocumentModel();
  PieceTable& main = *model.MainPieceTable();
  Selection& selection = *model.Selections().Full();
  // The first pair goes in through SetInterval and the rest as added items. The list must not be
  // empty, since its first pair is read without a check.
  const auto select = [&](std::initializer_list<std::pair<int32_t, int32_t>> items) {
    selection.SetInterval(items.begin()->first, items.begin()->second);
    for (auto it = items.begin() + 1; it != items.end(); ++it) {
      auto item = std::make_unique<SelectionItem>(&main);
      item->SetStart(it->first);
      item->SetEnd(it->second);
      selection.AddSelection(std::move(item));
    }
  };
  select({{7, 8}, {9, 10}});
  const std::unique_ptr<SelectedCellsCollection> both = command.GetSelectedCells();
  ASSERT_NE(both, nullptr);
  // Both cells are in one table row, yet the count is two: each selected item gives its own entry.
  // The second starts at cell index 1, the cell with "b".
  EXPECT_EQ(both->RowsCount(), 2);
  EXPECT_EQ(both->GetItem(1).NormalizedStartCellIndex(), 1);
  // The range 0 to 2 lies in "before", outside the table. One such item makes the whole result
  // null; the valid cell is not returned alone.
  select({{7, 8}, {0, 2}});
  EXPECT_EQ(command.GetSelectedCells(), nullptr);
}

}  // namespace
}  // namespace qw
