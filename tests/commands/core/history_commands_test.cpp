/*
 * Checks undo, redo and clear-undo against the real history of a model held by a FakeControl. The
 * tests edit the main piece table directly and then run the commands over what the history
 * recorded. Results are read from the text, from the enabled and visible flags, and from the
 * control's count of caret scrolls.
 */
#include "commands/core/history_commands.h"

#include <gtest/gtest.h>

#include "base/messages.h"
#include "fake_control.h"
#include "model/core/history.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

using testing::FakeControl;

// Joins both flags so that one comparison checks them: {false, true} is greyed but shown, {false,
// false} is hidden.
struct Shown {
  bool enabled;
  bool visible;
  friend bool operator==(const Shown&, const Shown&) = default;
};

class HistoryCommandsTest : public ::testing::Test {
 protected:
  template <typename CommandType>
  Shown StateOf() {
    CommandType command(control_);
    DefaultCommandUIState state;
    command.UpdateUIState(state);
    return {state.Enabled(), state.Visible()};
  }
  template <typename CommandType>
  void Run() {
    CommandType command(control_);
    command.Execute();
  }
  PieceTable& Main() { return *control_.GetDocumentModel().MainPieceTable(); }

  FakeControl control_{DocumentModel::Create()};
};

TEST_F(HistoryCommandsTest, ANewDocumentHasNothingToUndoOrRedoButCanBeCleared) {
  EXPECT_EQ(StateOf<UndoCommand>(), (Shown{false, true}));
  EXPECT_EQ(StateOf<RedoCommand>(), (Shown{false, true}));
  EXPECT_EQ(StateOf<ClearUndoCommand>(), (Shown{true, true}));
}

TEST_F(HistoryCommandsTest, UndoAndRedoReplayTheHistoryAndScrollToTheCaret) {
  Main().InsertText(0, u"typed");
  EXPECT_EQ(StateOf<UndoCommand>(), (Shown{true, true}));
  Run<UndoCommand>();
  EXPECT_EQ(Main().DocumentEndLogPosition(), 0);
  EXPECT_EQ(control_.CaretScrolls(), 1);
  EXPECT_EQ(StateOf<RedoCommand>(), (Shown{true, true}));
  Run<RedoCommand>();
  EXPECT_EQ(Main().GetPlainText(0, 5), u"typed");

  // Leaves a step to redo, so that clearing has something to remove before both states are
  // checked.
  Run<UndoCommand>();
  Run<ClearUndoCommand>();
  EXPECT_EQ(StateOf<UndoCommand>(), (Shown{false, true}));
  EXPECT_EQ(StateOf<RedoCommand>(), (Shown{false, true}));
  // One scroll for each of the four runs: undo, redo, undo and clear. Clearing scrolls too, though
  // it changes no text.
  EXPECT_EQ(control_.CaretScrolls(), 4);
}

TEST_F(HistoryCommandsTest, TheUndoCapabilityAndReadOnlyDisableAllThree) {
  Main().InsertText(0, u"typed");
  Run<UndoCommand>();
  Main().InsertText(0, u"again");
  Run<UndoCommand>();
  // Without a step to redo, the disabled Redo below would prove nothing about the read-only flag.
  ASSERT_TRUE(control_.GetDocumentModel().History().CanRedo());
  control_.SetReadOnly(true);
  EXPECT_EQ(StateOf<UndoCommand>(), (Shown{false, true}));
  EXPECT_EQ(StateOf<RedoCommand>(), (Shown{false, true}));
  EXPECT_EQ(StateOf<ClearUndoCommand>(), (Shown{false, true}));
  control_.SetReadOnly(false);
  // Read-only is lifted first, so the result comes from the capability alone. Read-only greys the
  // commands but keeps them visible; Hidden takes them away.
  control_.Options().DocumentCapabilities()->Set(DocumentCapabilityOption::Undo,
                                                 DocumentCapability::Hidden);
  EXPECT_EQ(StateOf<UndoCommand>(), (Shown{false, false}));
  EXPECT_EQ(StateOf<RedoCommand>(), (Shown{false, false}));
  EXPECT_EQ(StateOf<ClearUndoCommand>(), (Shown{false, false}));
}

TEST_F(HistoryCommandsTest, CaptionsComeFromTheTableAndATranslationReplacesThem) {
  UndoCommand undo(control_);
  RedoCommand redo(control_);
  EXPECT_EQ(undo.GetMenuCaption(), u"&Undo");
  EXPECT_EQ(redo.GetMenuCaption(), u"&Redo");
  EXPECT_EQ(ClearUndoCommand(control_).GetDescription(), u"Clear Undo Buffer");
  EXPECT_EQ(undo.Id(), RichEditCommandId::Undo);
  EXPECT_EQ(static_cast<int>(RichEditCommandId::ClearUndo), 221);
  // Both commands exist before the translation does, so the changed caption shows that the text is
  // looked up on each call, not stored at construction. Redo has no entry and keeps its own
  // caption; the key that matches no row is accepted without effect.
  RegisterTranslation(u"test", {{u"sqwRichEditCommandUndoMenuCaption", u"&Zpět"},
                                {u"sqwRichEditCommandNoSuchRowMenuCaption", u"x"}});
  EXPECT_EQ(undo.GetMenuCaption(), u"&Zpět");
  EXPECT_EQ(redo.GetMenuCaption(), u"&Redo");
  // The translation is registered through a free function, not through the fixture, so the test
  // has to take it away itself.
  UnregisterTranslation(u"test");
  EXPECT_EQ(undo.GetMenuCaption(), u"&Undo");
}

}  // namespace
}  // namespace qw
