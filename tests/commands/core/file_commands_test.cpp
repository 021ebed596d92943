/*
 * Drives the new, open, save and save-as commands against a FakeControl that owns a fresh document
 * model, and checks their availability, the calls they make and the modified flag they leave.
 * StateOf and Run build a command for each use, so only the control and its model carry state from
 * one step to the next. The control answers in the user's place, so SetMayClose and SetSaveAnswer
 * must come before the command that asks. Its Log() keeps growing through a test, so a later
 * expected string repeats the earlier calls.
 */
#include "commands/core/file_commands.h"

#include <gtest/gtest.h>

#include "fake_control.h"
#include "formats/core/document_content.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"

namespace qw {
namespace {

using testing::FakeControl;

class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest() { AddDocumentFormatServices(control_.GetDocumentModel()); }

  template <typename CommandType>
  DefaultCommandUIState StateOf() {
    CommandType command(control_);
    DefaultCommandUIState state;
    command.UpdateUIState(state);
    return state;
  }
  template <typename CommandType>
  void Run() {
    CommandType command(control_);
    command.Execute();
  }
  void Edit() { control_.GetDocumentModel().MainPieceTable()->InsertText(0, u"edit"); }
  RichEditBehaviorOptions& Behavior() { return *control_.Options().Behavior(); }

  FakeControl control_{DocumentModel::Create()};
};

TEST_F(FileCommandsTest, SaveIsAvailableOnlyWithUnsavedChangesAndClearsThemWhenDone) {
  EXPECT_FALSE(StateOf<SaveDocumentCommand>().Enabled());
  Edit();
  EXPECT_TRUE(StateOf<SaveDocumentCommand>().Enabled());
  Run<SaveDocumentCommand>();
  EXPECT_EQ(control_.Log(), "save ");
  // SaveDocument of the fake only logs and returns true, so the flag is cleared by the command,
  // not by the control.
  EXPECT_FALSE(control_.Modified());
  EXPECT_FALSE(StateOf<SaveDocumentCommand>().Enabled());
}

TEST_F(FileCommandsTest, ACancelledSaveLeavesTheDocumentModified) {
  Edit();
  control_.SetSaveAnswer(false);
  Run<SaveDocumentCommand>();
  Run<SaveDocumentAsCommand>();
  EXPECT_EQ(control_.Log(), "save save as ");
  EXPECT_TRUE(control_.Modified());
}

TEST_F(FileCommandsTest, NewAndOpenAskBeforeClosingAModifiedDocument) {
  // With no changes CanCloseExistingDocument returns true before it logs, so this run leaves no
  // trace in the log.
  Run<CreateEmptyDocumentCommand>();
  Run<LoadDocumentCommand>();
  EXPECT_EQ(control_.Log(), "open dialog ");  // nothing to ask

  Edit();
  control_.SetMayClose(false);
  Run<LoadDocumentCommand>();
  Run<CreateEmptyDocumentCommand>();
  // Each refused command adds one "close? " and stops there: no second "open dialog " follows, and
  // the text stays.
  EXPECT_EQ(control_.Log(), "open dialog close? close? ");
  PieceTable& main = *control_.GetDocumentModel().MainPieceTable();
  EXPECT_EQ(main.GetPlainText(0, 4), u"edit");

  // A file name is set so that the check at the end can show that the new document drops it.
  control_.GetDocumentModel().Options().DocumentSaveOptions().SetCurrentFileName(u"/tmp/a.rtf");
  control_.SetMayClose(true);
  Run<CreateEmptyDocumentCommand>();
  EXPECT_EQ(main.DocumentEndLogPosition(), 0);
  EXPECT_FALSE(control_.Modified());
  EXPECT_EQ(control_.GetDocumentModel().Options().DocumentSaveOptions().CurrentFileName(), u"");
}

TEST_F(FileCommandsTest, TheBehaviourCapabilitiesDecideAvailability) {
  EXPECT_TRUE(StateOf<CreateEmptyDocumentCommand>().Enabled());
  control_.SetReadOnly(true);
  EXPECT_FALSE(StateOf<CreateEmptyDocumentCommand>().Enabled());
  EXPECT_TRUE(StateOf<LoadDocumentCommand>().Enabled());
  EXPECT_TRUE(StateOf<SaveDocumentAsCommand>().Enabled());
  control_.SetReadOnly(false);

  // The edit makes Save available on its own account, so the disabled state below comes from the
  // capability. Hidden clears both flags, Disabled only the enabled one.
  Edit();
  Behavior().SetSave(DocumentCapability::Hidden);
  Behavior().SetOpen(DocumentCapability::Disabled);
  const DefaultCommandUIState save = StateOf<SaveDocumentCommand>();
  EXPECT_FALSE(save.Enabled());
  EXPECT_FALSE(save.Visible());
  const DefaultCommandUIState open = StateOf<LoadDocumentCommand>();
  EXPECT_FALSE(open.Enabled());
  EXPECT_TRUE(open.Visible());
  EXPECT_TRUE(LoadDocumentCommand(control_).ShowsModalDialog());
  EXPECT_FALSE(SaveDocumentCommand(control_).ShowsModalDialog());
  EXPECT_EQ(SaveDocumentAsCommand(control_).GetMenuCaption(), u"Save As");
  EXPECT_EQ(static_cast<int>(SaveDocumentAsCommand(control_).Id()), 85);
}

}  // namespace
}  // namespace qw
