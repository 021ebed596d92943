// The two halves of every user-level insertion (typing, Enter, breaks, symbols, pictures, paste):
//
// - a core selection command (InsertObjectCommandBase) that changes the model at the caret in
//   ModifyModelAtCaret, inside one model update, and leaves the caret collapsed after what it
//   inserted;
// - a transacted multi-command (TransactedInsertObjectCommand) whose children delete the
//   selection first and then run the core, inside one control update and one history
//   transaction: the user undoes the whole insertion, replaced selection included, at once.
//
// The delete child takes the formatting just after the selection's first character into the
// caret's input position, so text typed over a selection looks like what it replaces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/core/multi_command.h"
#include "commands/navigation/selection_command.h"
#include "model/core/geometry.h"

namespace qw {

class CaretPosition;
class DocumentLayoutPosition;
class OfficeImageReference;

class InsertObjectCommandBase : public InPlaceSelectionCommand {
 public:
  using InPlaceSelectionCommand::InPlaceSelectionCommand;

  // The insertion itself, inside the model update PerformModifyModel opens.
  virtual void ModifyModelAtCaret() = 0;

 protected:
  // The control is editable and the selection may be edited.
  bool CanChangePosition(const DocumentModelPosition& current) const override;
  // ModifyModelAtCaret inside a model update, then the visible area is laid out so that the
  // caret is placed over the inserted content.
  void PerformModifyModel() override;
  // The scale of a picture inserted at the caret: 100 in the simple view or without a caret, else
  // CalculateImageScale at the caret laid out down to its column.
  int32_t ImageScaleAtCaret(const OfficeImageReference& image) const;
};

class TransactedInsertObjectCommand : public TransactedMultiCommand {
 public:
  using TransactedMultiCommand::TransactedMultiCommand;

  // The insert child's enabled and visible (the delete child is not asked); without one, the
  // multi-command's rule.
  void UpdateUIState(ICommandUIState& state) override;
  // The texts and the image are those of the insert child.
  std::u16string GetObjectDescription() const override;
  std::u16string GetObjectMenuCaption() const override;
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override;

  // The insert child (the second), or null while there are fewer than two children.
  virtual Command* GetInsertCommand() const;

 protected:
  // Concrete classes call CreateCommands from their constructor: the delete child, then
  // AddInsertCommand.
  void CreateCommands() override;
  MultiCommandExecutionMode ExecutionMode() const override {
    return MultiCommandExecutionMode::ExecuteAllAvailable;
  }
  MultiCommandUpdateUIStateMode UpdateUIStateMode() const override {
    return MultiCommandUpdateUIStateMode::EnableIfAnyAvailable;
  }
  // A DeleteSelectionKeepLastParagraphCommand while ShouldKeepLastParagraph, else a
  // DeleteNonEmptySelectionCommand; either restores the input position's formatting.
  virtual std::unique_ptr<Command> CreateDeleteCommand();
  virtual std::unique_ptr<Command> CreateInsertChildCommand() = 0;
  virtual void AddInsertCommand();
  virtual bool ShouldKeepLastParagraph() const { return true; }
};

// The scale, in percent for both axes, that makes a picture of `width` x `height` fit bounds of
// `bounds_width` x `bounds_height` (all in one unit): never enlarged, never below 1 percent.
int32_t CalculateScaleToFit(int64_t width, int64_t height, int64_t bounds_width,
                            int64_t bounds_height);
// The column that holds the caret, in layout units, when the caret can be laid out down to its
// column; else a rectangle no picture exceeds.
Rect GetColumnBoundsAtCaret(CaretPosition* caret);
// The scale of a picture inserted at a laid-out position: 100 unless the position reaches its
// column, else the scale that fits the picture into the column (outside the main story at least
// a third of the page's height is allowed).
int32_t CalculateImageScale(const OfficeImageReference& image,
                            const DocumentLayoutPosition& position);

}  // namespace qw
