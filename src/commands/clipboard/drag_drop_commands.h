// Moving and copying by drag and drop, and dropping another program's data. Each drop is one undo
// step: a move's delete and its insertion are undone together. The dragged content travels as
// rich text saved in memory by the command's own copy step, not through the clipboard; the drop
// position is a position record of the caller's, kept in step with the edits while the children
// run.
#pragma once

#include <memory>
#include <string>

#include "commands/clipboard/clipboard_commands.h"
#include "model/core/document_model_position.h"

namespace qw {

class DocumentModelPositionAnchor;
class IDataObject;

// Saves the selection as rich text with its picture scales; the clipboard is not touched.
class CopyAndSaveContentCommand final : public RichEditCaretBasedCommand {
 public:
  using RichEditCaretBasedCommand::RichEditCaretBasedCommand;
  std::u16string GetMenuCaption() const override;
  std::u16string GetDescription() const override;
  const std::u16string& RtfText() const { return rtf_text_; }
  const std::u16string& SuppressStoreImageSizeCollection() const {
    return suppress_store_image_size_collection_;
  }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;

 private:
  std::u16string rtf_text_;
  std::u16string suppress_store_image_size_collection_;
};

// The rich-text paste of what a copy-and-save command saved.
class PasteSavedContentCommand final : public PasteRtfTextCommand {
 public:
  // The copy command must outlive this one.
  PasteSavedContentCommand(IRichEditControl& control, const CopyAndSaveContentCommand* copy_command)
      : PasteRtfTextCommand(control), copy_command_(copy_command) {}
  std::u16string GetMenuCaption() const override;
  std::u16string GetDescription() const override;

 protected:
  std::unique_ptr<PieceTablePasteContentConvertedToDocumentModelCommandBase> CreateInnerCommand()
      override;

 private:
  const CopyAndSaveContentCommand* copy_command_;  // not owned
};

class DragMoveContentCommandBase : public TransactedMultiCommand {
 public:
  ~DragMoveContentCommandBase() override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetDescription() const override;
  // A drop on the dragged selection or on either of its edges is disabled, and so is one whose
  // target, or for a move whose source, the document's protection keeps the user from changing.
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  // The caller owns `target_position` and keeps it alive until the command is freed. A concrete
  // class calls CreateCommands from its constructor.
  DragMoveContentCommandBase(IRichEditControl& control, DocumentModelPosition& target_position);

  // True keeps the dragged source, false removes it.
  virtual bool IsCopy() const = 0;
  virtual std::unique_ptr<CopyAndSaveContentCommand> CreateCopyCommand();
  virtual std::unique_ptr<Command> CreatePasteCommand();
  void CreateCommands() override;
  // The children with the drop position anchored; a move whose saved content is empty, and a
  // drop that protection forbids, is refused before anything is deleted.
  void ExecuteAvailableCommands(ICommandUIState& state) override;
  // True without document protection; else the drop position, and for a move the dragged
  // selection, must be editable. A move is one change of two places: done in one of them only, it
  // would delete the text without inserting it, or turn into a copy.
  bool ProtectionAllowsDrop() const;
  bool ExecuteChildCommand(Command& child, ICommandUIState& state) override;
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteAllAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
  DocumentModelPosition& TargetPosition() const { return target_position_; }
  Command* PasteContentCommand() const { return paste_content_command_; }

 private:
  DocumentModelPosition& target_position_;  // the caller's
  std::unique_ptr<DocumentModelPositionAnchor> anchor_;
  CopyAndSaveContentCommand* copy_command_ = nullptr;  // owned by the command list
  Command* delete_command_ = nullptr;
  Command* paste_content_command_ = nullptr;
  bool refused_ = false;
};

class DragMoveContentCommand final : public DragMoveContentCommandBase {
 public:
  DragMoveContentCommand(IRichEditControl& control, DocumentModelPosition& target_position);

 protected:
  bool IsCopy() const override { return false; }
};

class DragCopyContentCommand : public DragMoveContentCommandBase {
 public:
  DragCopyContentCommand(IRichEditControl& control, DocumentModelPosition& target_position);

 protected:
  struct DeferCommands {};
  DragCopyContentCommand(IRichEditControl& control, DocumentModelPosition& target_position,
                         DeferCommands)
      : DragMoveContentCommandBase(control, target_position) {}
  bool IsCopy() const override { return true; }
};

// Another program's data dropped at the position; what was dropped ends up selected.
class DragCopyExternalContentCommand final : public DragCopyContentCommand {
 public:
  DragCopyExternalContentCommand(IRichEditControl& control, DocumentModelPosition& target_position,
                                 std::shared_ptr<IDataObject> data_object);
  void ForceExecute(ICommandUIState& state) override;
  // The children's state; a drop from outside has no dragged selection to avoid.
  void UpdateUIState(ICommandUIState& state) override;

 protected:
  std::unique_ptr<CopyAndSaveContentCommand> CreateCopyCommand() override { return nullptr; }
  std::unique_ptr<Command> CreatePasteCommand() override;
  void ExecuteAvailableCommands(ICommandUIState& state) override;
};

}  // namespace qw
