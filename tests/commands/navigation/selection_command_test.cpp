// The selection protocol through a recording probe command, the selection manager's paragraph
// mark rules and the field validators, over a real model and the recording fake control.
#include "commands/navigation/selection_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/navigation/selection_validators.h"
#include "fake_control.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/selection.h"

namespace qw {
namespace {

using testing::FakeControl;

// Records each step of the protocol, with whether the control and the model were being updated.
class ProbeSelectionCommand final : public RichEditSelectionCommand {
 public:
  ProbeSelectionCommand(FakeControl& control, std::vector<std::string>& log)
      : RichEditSelectionCommand(control), fake_(control), log_(log) {}
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }

  bool extends = false;
  bool keeps_caret_x = false;
  int32_t target = 0;

 protected:
  bool ShouldKeepCaretX() const override { return keeps_caret_x; }
  bool UseSelectionStartAsCurrent() const override { return true; }
  bool ExtendsSelection() const override { return extends; }
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::None;
  }
  bool CanChangePosition(const DocumentModelPosition&) const override { return true; }
  int32_t CalculateNewPosition(const DocumentModelPosition&) override { return target; }

  // Answers true without laying anything out, so the protocol goes on past this step and the log
  // alone tells when a layout was asked for.
  bool UpdateCaretPositionToRequiredLevel() override {
    Log("caret layout");
    return true;
  }
  void MakeCaretVisible() override {
    Log("scroll");
    RichEditSelectionCommand::MakeCaretVisible();
  }
  void BeforeUpdate() override { Log("before"); }
  void PerformModifyModel() override { Log("modify"); }
  // Unlike the steps that are only logged, this one and the scroll go on to the base, so the
  // selection really changes and the tests can check its ends.
  void ChangeSelection(Selection& selection) override {
    Log("select");
    RichEditSelectionCommand::ChangeSelection(selection);
  }
  void AfterUpdate() override { Log("after"); }
  void UpdateCaretX() override { Log("caret x"); }
  void UpdateCaretTableAnchor() override { Log("table anchor"); }

 private:
  // An entry carries the state at the moment of the step: "[control]" while the control's update
  // depth is above 0, "[model]" while the model is locked. A step moved into or out of an update
  // thus changes the log even if the order stays.
  void Log(const std::string& step) {
    std::string entry = step;
    if (fake_.UpdateDepth() > 0) entry += " [control]";
    if (fake_.GetDocumentModel().IsUpdateLocked()) entry += " [model]";
    log_.push_back(entry);
  }
  FakeControl& fake_;
  std::vector<std::string>& log_;
};

class SelectionCommandTest : public ::testing::Test {
 protected:
  // The letters take 0..5 and the story's final mark stands at 6, which gives the limits 6 for a
  // move and 7 for an extension.
  SelectionCommandTest() { Story().InsertText(0, u"abcdef"); }
  PieceTable& Story() { return *control_.GetDocumentModel().MainPieceTable(); }
  Selection& GetSelection() { return *control_.GetDocumentModel().Selections().Full(); }
  void Select(int32_t start, int32_t end) {
    GetSelection().SetStart(start);
    GetSelection().SetEnd(end);
  }

  FakeControl control_{DocumentModel::Create()};
  std::vector<std::string> log_;
};

TEST_F(SelectionCommandTest, TheStepsRunInOrderInsideTheUpdatesTheyNeed) {
  Select(1, 3);
  ProbeSelectionCommand command(control_, log_);
  command.target = 4;
  command.Execute();
  const std::vector<std::string> expected = {
      "caret layout [control]", "scroll [control]",
      "caret layout [control]",  // again after scrolling, for the horizontal check
      "before [control]",       "modify [control] [model]", "select [control] [model]",
      "after [control]",        "scroll [control]",         "caret layout [control]",
      "caret x [control]",      "table anchor [control]",
  };
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(control_.UpdateDepth(), 0);
  // The selection had a length, so it is redrawn.
  EXPECT_EQ(control_.ViewLog(), "refresh selection ");
  EXPECT_EQ(GetSelection().Start(), 4);
  EXPECT_EQ(GetSelection().End(), 4);
}

TEST_F(SelectionCommandTest, OnlyCommandsThatKeepTheCaretXLeaveItAndACaretMoveIsNotRedrawn) {
  Select(2, 2);
  ProbeSelectionCommand command(control_, log_);
  command.keeps_caret_x = true;
  command.target = 3;
  // With both scrolls off, the layouts that follow them go as well and only the first is left.
  // "caret x" is missing because of keeps_caret_x, while the table anchor is updated all the same.
  command.SetShouldEnsureCaretVisibleVerticallyBeforeUpdate(false);
  command.SetShouldEnsureCaretVisibleVerticallyAfterUpdate(false);
  command.Execute();
  const std::vector<std::string> expected = {"caret layout [control]",   "before [control]",
                                             "modify [control] [model]", "select [control] [model]",
                                             "after [control]",          "table anchor [control]"};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(control_.ViewLog(), "");
}

TEST_F(SelectionCommandTest, MovesClampToTheStoryEndAndExtensionsToTheFinalMark) {
  struct Case {
    bool extends;
    int32_t target;
    int32_t start;
    int32_t end;
  };
  // 100 lies beyond the story: a move stops at 6 with both ends there, an extension at 7 with
  // Start left at 2. A target of 7 checks the limit itself: kept for an extension, lowered to 6
  // for a move.
  for (const Case& c :
       {Case{false, 100, 6, 6}, Case{true, 100, 2, 7}, Case{true, 7, 2, 7}, Case{false, 7, 6, 6}}) {
    Select(2, 2);
    log_.clear();
    ProbeSelectionCommand command(control_, log_);
    command.extends = c.extends;
    command.target = c.target;
    command.Execute();
    EXPECT_EQ(GetSelection().Start(), c.start) << c.extends << " " << c.target;
    EXPECT_EQ(GetSelection().End(), c.end) << c.extends << " " << c.target;
  }
}

TEST_F(SelectionCommandTest, AnExtensionToTheLastCharacterBeforeAMarkTakesTheMark) {
  Story().InsertParagraph(3);  // "abc", its mark at 3, "def"
  // Only a selection that holds the paragraph from its start.
  Select(0, 0);
  EnhancedSelectionManager manager(Story());
  // From 0 to 3 the selection holds all of "abc", so its end goes on to 4, past the mark. An end
  // at 2 leaves out "c", and a start at 1 leaves out "a"; both keep the end they were given.
  EXPECT_EQ(manager.ExtendSelectionEndToParagraphMark(GetSelection(), 3), 4);
  EXPECT_EQ(manager.ExtendSelectionEndToParagraphMark(GetSelection(), 2), 2);
  Select(1, 1);
  EXPECT_EQ(manager.ExtendSelectionEndToParagraphMark(GetSelection(), 3), 3);
  // Dragging back out of the paragraph whose mark anchored the selection leaves the mark out.
  Select(3, 3);
  // The anchor stands on the mark at 3 and the new end is the paragraph's start, so the anchor
  // goes to 4 and the backward selection covers the mark. From an anchor at 1 nothing is added.
  EXPECT_EQ(manager.ExtendSelectionStartToParagraphMark(GetSelection(), 0), 4);
  Select(1, 1);
  EXPECT_EQ(manager.ExtendSelectionStartToParagraphMark(GetSelection(), 0), 1);
}

class FieldValidatorTest : public SelectionCommandTest {
 protected:
  // "ab{XY|rs}cd": the code marks at 2 and 5, the result end at 8.
  FieldValidatorTest() {
    // The base fixture has already put in "abcdef". The four letters go between "b" and "c", and
    // the field then adds its three marks, so that "c" ends up at 9.
    Story().InsertText(2, u"XYrs");
    field_ = Story().CreateFieldWithResult(2, 4, 2);
    field_->SetIsCodeView(false);
  }
  Field* field_ = nullptr;
};

TEST_F(FieldValidatorTest, ASelectionCuttingAFieldTakesItWholeOrLetsGoOfIt) {
  ASSERT_NE(field_, nullptr);
  struct Case {
    const char* name;
    int32_t start;
    int32_t end;
    bool select;
    int32_t expected_start;
    int32_t expected_end;
  };
  // The whole field is 2..8, so the position after it is 9. Only End moves in these cases: taking
  // the field sends it to the far side as seen from Start, 9 going forward and 2 going backward;
  // letting go sends it to the near side, 2 or 9.
  const Case cases[] = {
      {"into the result: the whole field", 1, 7, true, 1, 9},
      {"into the hidden code of a field showing its result", 1, 4, true, 1, 9},
      {"into the result: back out of it", 1, 7, false, 1, 2},
      {"backward into the result", 10, 7, true, 10, 2},
      {"backward, let go", 10, 7, false, 10, 9},
      {"inside the result: untouched", 6, 7, true, 6, 7},
      {"around the field: untouched", 1, 10, false, 1, 10},
  };
  for (const Case& c : cases) {
    Select(c.start, c.end);

    if (c.select)
      FieldIsSelectValidator(Story()).ValidateSelection(GetSelection());
    else
      FieldIsUnselectValidator(Story()).ValidateSelection(GetSelection());
    EXPECT_EQ(GetSelection().Start(), c.expected_start) << c.name;
    EXPECT_EQ(GetSelection().End(), c.expected_end) << c.name;
  }
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

class RecordingPropertyChange final : public SelectionBasedPropertyChangeCommandBase {
 public:
  using SelectionBasedPropertyChangeCommandBase::SelectionBasedPropertyChangeCommandBase;
  std::u16string GetDescription() const override { return {}; }
  std::u16string GetMenuCaption() const override { return {}; }
  std::vector<std::pair<int32_t, int32_t>> ranges;
  // -1 is no possible depth, so it tells a command that visited nothing from one that ran outside
  // an update.
  int update_depth_seen = -1;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override { state.SetEnabled(true); }
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState&) override {
    ranges.emplace_back(start.LogPosition(), end.LogPosition());
    update_depth_seen = static_cast<FakeControl&>(RichEditControl()).UpdateDepth();
    return {DocumentModelChangeAction::Redraw};
  }
};

TEST_F(SelectionCommandTest, APropertyChangeVisitsEveryItemInsideOneUpdate) {
  Selection& selection = GetSelection();
  Select(1, 2);
  // The second item is filled in before it is handed over, since the move leaves `second` empty.
  // Its range 4..5 does not touch 1..2, so the two are visited as separate ranges.
  auto second = std::make_unique<SelectionItem>(&Story());
  second->SetStart(4);
  second->SetEnd(5);
  selection.AddSelection(std::move(second));
  RecordingPropertyChange command(control_);
  command.Execute();
  EXPECT_EQ(command.ranges, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {4, 5}}));
  // A visit overwrites the depth, so this is the one seen by the last; 1 means a single update was
  // open around it rather than one nested in another.
  EXPECT_EQ(command.update_depth_seen, 1);
  EXPECT_EQ(control_.UpdateDepth(), 0);
  EXPECT_TRUE(command.CanEditSelection());
}

}  // namespace
}  // namespace qw
