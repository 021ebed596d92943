// The picture and text-box tools' commands on the selected floating object (a selection of
// exactly its anchor character): text wrapping, the 3 x 3 position grid, stacking order, fill,
// outline colour and outline width, and the drop-down placeholders. Each change is one undo step
// through the selection-based property change.
#pragma once

#include <cstdint>
#include <memory>

#include "commands/core/command_texts.h"
#include "commands/editing/insert_object_command.h"
#include "commands/editing/insert_picture_command.h"
#include "commands/navigation/selection_command.h"
#include "model/core/utils_types.h"
#include "model/formatting/floating_object_properties.h"

namespace qw {

class FloatingObjectAnchorRun;
class FloatingObjectProperties;

class FloatingObjectCommandBase : public SelectionBasedPropertyChangeCommandBase {
 public:
  using SelectionBasedPropertyChangeCommandBase::SelectionBasedPropertyChangeCommandBase;
  // The texts and the image of the command's Id in the tools' table.
  std::u16string GetDescription() const override;
  std::u16string GetMenuCaption() const override;
  std::u16string GetImageName() const override;

 protected:
  // Enabled while the control is editable and exactly one anchor character is selected, then
  // the selection's protection.
  void UpdateUIStateCore(ICommandUIState& state) override;
  // Applies to a range of exactly one anchor character; any other range changes nothing.
  DocumentModelChangeActions ModifyDocumentModel(const DocumentModelPosition& start,
                                                 const DocumentModelPosition& end,
                                                 ICommandUIState& state) override;
  virtual void ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index,
                          ICommandUIState& state) = 0;
  // The anchor run at the selection's start, null when it is another run.
  FloatingObjectAnchorRun* AnchorAtSelectionStart() const;
  bool IsFloatingObjectSelected() const;
};

// A command made for one identifier of the tools' table, which is its Id.
class FloatingObjectIdCommand : public FloatingObjectCommandBase {
 public:
  FloatingObjectIdCommand(IRichEditControl& control, RichEditCommandId id)
      : FloatingObjectCommandBase(control), id_(id) {}
  RichEditCommandId Id() const final { return id_; }

 private:
  RichEditCommandId id_;
};

// Square, Tight, Through, Top and Bottom; checked on an object wrapped so.
class SetFloatingObjectTextWrapTypeCommand final : public FloatingObjectIdCommand {
 public:
  SetFloatingObjectTextWrapTypeCommand(IRichEditControl& control, RichEditCommandId id);

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index, ICommandUIState& state) override;

 private:
  DrawingObjectTextWrapType type_;
};

// Behind or in front of the text, wrapping None; the wrap commands are checked on such an
// object, the order ones ("Send Behind Text", "Bring in Front of Text") never.
class SetFloatingObjectBehindDocCommand final : public FloatingObjectIdCommand {
 public:
  SetFloatingObjectBehindDocCommand(IRichEditControl& control, RichEditCommandId id);

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index, ICommandUIState& state) override;

 private:
  bool behind_;
  bool checks_;
};

// One cell of the 3 x 3 grid against the margins, with Square wrapping.
class SetFloatingObjectAlignmentCommand final : public FloatingObjectIdCommand {
 public:
  using FloatingObjectIdCommand::FloatingObjectIdCommand;
  // "Position in Top Left with Square Text Wrapping".
  std::u16string GetDescription() const override;

 protected:
  void ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index, ICommandUIState& state) override;
};

enum class ZOrderMove : uint8_t { BringForward, BringToFront, SendBackward, SendToBack };

// Moves the object selected when the command was made in the story's z-order.
class FloatingObjectZOrderCommand final : public FloatingObjectCommandBase {
 public:
  FloatingObjectZOrderCommand(IRichEditControl& control, ZOrderMove move);
  RichEditCommandId Id() const override;

 protected:
  void ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index, ICommandUIState& state) override;

 private:
  ZOrderMove move_;
  FloatingObjectProperties* properties_ = nullptr;
};

enum class ShapeValue : uint8_t { FillColor, OutlineColor, OutlineWidth };

// The ribbon passes the value in the state and reads the object's back: a colour (AlphaColor)
// or an outline width in model units (int32_t). A width on an outline without colour also makes
// the outline black.
class ChangeFloatingObjectShapeCommand final : public FloatingObjectCommandBase {
 public:
  ChangeFloatingObjectShapeCommand(IRichEditControl& control, ShapeValue value)
      : FloatingObjectCommandBase(control), value_(value) {}
  RichEditCommandId Id() const override;
  std::unique_ptr<ICommandUIState> CreateDefaultCommandUIState() override;

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ApplyToRun(FloatingObjectAnchorRun& run, int32_t run_index, ICommandUIState& state) override;

 private:
  ShapeValue value_;
};

// The drop-downs that hold the commands above; they do nothing themselves.
class FloatingObjectPlaceholderCommand final : public FloatingObjectIdCommand {
 public:
  using FloatingObjectIdCommand::FloatingObjectIdCommand;

 protected:
  void ApplyToRun(FloatingObjectAnchorRun& /*run*/, int32_t /*run_index*/,
                  ICommandUIState& /*state*/) override {}
};

// The caret, collapsed, at the start of the paragraph of the selection's higher end: a floating
// object is anchored at its paragraph's start.
class MoveSelectionToBeginOfParagraph final : public InPlaceSelectionCommand {
 public:
  using InPlaceSelectionCommand::InPlaceSelectionCommand;
  std::u16string GetDescription() const override { return u"InternalError"; }
  std::u16string GetMenuCaption() const override { return u"InternalError"; }

 protected:
  bool CanChangePosition(const DocumentModelPosition& /*current*/) const override { return true; }
  void ChangeSelection(Selection& selection) override;
  void MakeCaretVisible() override {}
};

// The inserting step of a new floating object: anchored at the start of the caret's paragraph,
// centred in the column, in front of every other object of the story.
class InsertFloatingObjectCoreCommand : public InsertObjectCommandBase {
 public:
  using InsertObjectCommandBase::InsertObjectCommandBase;

 protected:
  // Not inside a text box, as the floating-object capability allows, and the selection editable.
  void UpdateUIStateCore(ICommandUIState& state) override;
  // The new anchor run, null when the story takes none; `z_order` is the story's next one.
  FloatingObjectAnchorRun* InsertAnchorAtCaretParagraph(int32_t& z_order);
  // Centred in the column, the paragraph its vertical origin.
  static void PlaceCentredInColumn(FloatingObjectProperties& properties);
};

// A text box of 2 x 1 inch, white with a black outline of 10 twips.
class InsertTextBoxCoreCommand final
    : public CommandWithTexts<InsertFloatingObjectCoreCommand,
                              CommandStringId::RichEditCommandInsertTextBoxDescription,
                              CommandStringId::RichEditCommandInsertTextBoxMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  std::u16string GetImageName() const override { return u"RichEdit\\InsertTextBox.png"; }
  void ModifyModelAtCaret() override;
  PieceTable* InsertedTextBox() const { return text_box_; }

 protected:
  // The caret goes into the new text box right after: the main text's caret is neither scrolled
  // to nor given a new x.
  void MakeCaretVisible() override {}
  bool ShouldKeepCaretX() const override { return true; }

 private:
  PieceTable* text_box_ = nullptr;
};

// One undo step; afterwards the caret is inside the new text box, so typing goes there.
class InsertTextBoxCommand final : public TransactedInsertObjectCommand {
 public:
  explicit InsertTextBoxCommand(IRichEditControl& control);
  RichEditCommandId Id() const override { return RichEditCommandId::InsertTextBox; }
  void ForceExecute(ICommandUIState& state) override;

 protected:
  std::unique_ptr<Command> CreateDeleteCommand() override;
  std::unique_ptr<Command> CreateInsertChildCommand() override;
};

// A picture from a file, floating: anchored at the start of the caret's paragraph, centred in the
// column, its aspect ratio locked, scaled down to fit the caret's column (full size in the simple
// view), in front of every other object of the story.
class InsertFloatingObjectPictureCoreCommand final
    : public CommandWithTexts<
          InsertFloatingObjectCoreCommand,
          CommandStringId::RichEditCommandInsertFloatingObjectPictureDescription,
          CommandStringId::RichEditCommandInsertFloatingObjectPictureMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  ~InsertFloatingObjectPictureCoreCommand() override;
  std::u16string GetImageName() const override { return u"Content\\Image.png"; }
  ChosenPicture& Picture() { return picture_; }
  void ModifyModelAtCaret() override;

 protected:
  DocumentLayoutDetailsLevel RequiredDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::Column;
  }

 private:
  ChosenPicture picture_;
};

// The open dialog chooses the file; one undo step. A cancelled dialog does nothing, a file that
// is no picture shows "The specified image is not valid." and changes nothing.
class InsertFloatingObjectPictureCommand final : public InsertPictureFileCommand {
 public:
  explicit InsertFloatingObjectPictureCommand(IRichEditControl& control);
  ~InsertFloatingObjectPictureCommand() override;
  RichEditCommandId Id() const override { return RichEditCommandId::InsertFloatingPicture; }

 protected:
  std::unique_ptr<Command> CreateDeleteCommand() override;
  std::unique_ptr<Command> CreateInsertChildCommand() override;
  ChosenPicture& InsertChildPicture() override {
    // The insert child of this command is always the floating picture core.
    return static_cast<InsertFloatingObjectPictureCoreCommand*>(GetInsertCommand())->Picture();
  }
};

// The z-order a new object of the story gets: 1024 above the highest one, or the first one's;
// z-orders read from files that leave no room are renumbered first, keeping their order.
int32_t NextFloatingObjectZOrder(PieceTable& story);

// Whether the identifier is one of the commands above.
bool IsFloatingObjectCommand(RichEditCommandId id);
// The command of a floating-object identifier of the table; null for any other.
std::unique_ptr<RichEditCommand> CreateFloatingObjectCommand(IRichEditControl& control,
                                                             RichEditCommandId id);

}  // namespace qw
