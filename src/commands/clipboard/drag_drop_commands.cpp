/*
 * Carries out a drag and drop inside the document as a chain of child commands: the selection is
 * saved as rich text in the copy command, deleted when moving, the selection is set to the target,
 * and the saved text is pasted there. The paste child reads its text from the copy child, so the
 * children depend on running in that order. During a run an anchor for the target position is
 * registered with the model, and an error rolls the document back. A drop of an outside data
 * object uses the same chain with PasteDataObjectCoreCommand as the paste child.
 */
#include "commands/clipboard/drag_drop_commands.h"

#include <utility>

#include "base/exception.h"
#include "base/finally.h"
#include "base/messages.h"
#include "commands/editing/delete_commands.h"
#include "commands/navigation/selection_command.h"
#include "formats/core/importer_options.h"
#include "formats/core/internal_api.h"
#include "formats/core/paste_rtf_text_command.h"
#include "model/copy/copy_selection_manager.h"
#include "model/core/history_rollback.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/intervals/document_intervals.h"
#include "model/marks/document_protection.h"
#include "model/story/selection.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

std::u16string InternalErrorText() {
  return Str(StringId::RichEditExceptionThrowInternalException);
}

// Raises an internal error when the model has no internal API, so the caller can use the reference
// unchecked.
InternalAPI& ContentOf(SimpleDocumentModel& model) {
  auto* api = static_cast<InternalAPI*>(model.InternalAPI());
  if (api == nullptr) ThrowInternalException();
  return *api;
}

// The rich-text paste with the saved text and picture scales in place of the clipboard's.
class PieceTablePasteSavedContentCommand final : public PieceTablePasteRtfTextCommand {
 public:
  PieceTablePasteSavedContentCommand(qw::PieceTable& piece_table,
                                     const CopyAndSaveContentCommand& copy_command)
      : PieceTablePasteRtfTextCommand(piece_table), copy_command_(copy_command) {}
  // An empty saved text counts as no data, just as an empty clipboard would.
  bool IsDataAvailable() const override { return !copy_command_.RtfText().empty(); }
  std::u16string GetStoredImageSizes() const override {
    return copy_command_.SuppressStoreImageSizeCollection();
  }
  std::unique_ptr<ClipboardStringContent> GetClipboardContent() override {
    return std::make_unique<ClipboardStringContent>(copy_command_.RtfText());
  }

 private:
  // Held by reference and read on demand: the copy command must outlive this one and must have run
  // before the paste.
  const CopyAndSaveContentCommand& copy_command_;
};

}  // namespace

std::u16string CopyAndSaveContentCommand::GetMenuCaption() const { return InternalErrorText(); }

std::u16string CopyAndSaveContentCommand::GetDescription() const { return InternalErrorText(); }

// Enabled whatever the selection or protection, since the run only fills this command's own
// fields.
void CopyAndSaveContentCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetChecked(false);
  state.SetEnabled(true);
  state.SetVisible(true);
}

void CopyAndSaveContentCommand::ExecuteCore() {
  CopySelectionManager manager;
  const SelectionRangeCollection ranges = GetSelections().Full()->GetSortedSelectionCollection();
  RtfDocumentExporterOptions options;
  options.SetExportFinalParagraphMark(ExportFinalParagraphMark::Always);
  PieceTable& story = GetActivePieceTable();
  rtf_text_ = manager.GetRtfText(story, ranges, &options, true, true);
  // Taken from the same story and ranges as the text, so the picture scales belong to the pictures
  // in that text.
  suppress_store_image_size_collection_ =
      manager.GetSuppressStoreImageSizeCollection(story, ranges);
}

std::u16string PasteSavedContentCommand::GetMenuCaption() const { return InternalErrorText(); }

std::u16string PasteSavedContentCommand::GetDescription() const { return InternalErrorText(); }

std::unique_ptr<PieceTablePasteContentConvertedToDocumentModelCommandBase>
PasteSavedContentCommand::CreateInnerCommand() {
  if (copy_command_ == nullptr) return nullptr;
  // May be made before the copy has run, because the text is fetched only at paste time.
  return std::make_unique<PieceTablePasteSavedContentCommand>(GetActivePieceTable(),
                                                              *copy_command_);
}

// The anchor is made for the caller's own position object, which must stay alive as long as this
// command. The children are not created here, because a virtual call from this constructor would
// not reach the derived overrides.
DragMoveContentCommandBase::DragMoveContentCommandBase(IRichEditControl& control,
                                                       DocumentModelPosition& target_position)
    : TransactedMultiCommand(control),
      target_position_(target_position),
      anchor_(std::make_unique<DocumentModelPositionAnchor>(target_position)) {}

DragMoveContentCommandBase::~DragMoveContentCommandBase() = default;

std::u16string DragMoveContentCommandBase::GetMenuCaption() const { return InternalErrorText(); }

std::u16string DragMoveContentCommandBase::GetDescription() const { return InternalErrorText(); }

std::unique_ptr<CopyAndSaveContentCommand> DragMoveContentCommandBase::CreateCopyCommand() {
  return std::make_unique<CopyAndSaveContentCommand>(RichEditControl());
}

std::unique_ptr<Command> DragMoveContentCommandBase::CreatePasteCommand() {
  return std::make_unique<PasteSavedContentCommand>(RichEditControl(), copy_command_);
}

void DragMoveContentCommandBase::CreateCommands() {
  if (std::unique_ptr<CopyAndSaveContentCommand> copy = CreateCopyCommand()) {
    // The list takes ownership; the plain pointer stays for the paste child and for the check in
    // ExecuteChildCommand.
    copy_command_ = copy.get();
    AddCommand(std::move(copy));
  }
  if (!IsCopy()) {
    auto deletion = std::make_unique<DeleteNonEmptySelectionCommand>(RichEditControl());
    delete_command_ = deletion.get();
    AddCommand(std::move(deletion));
  }
  // Must follow the copy and the delete, which both work on the selection being dragged.
  AddCommand(std::make_unique<SimpleSetSelectionCommand>(RichEditControl(), target_position_));
  std::unique_ptr<Command> paste = CreatePasteCommand();
  paste_content_command_ = paste.get();
  AddCommand(std::move(paste));
}

void DragMoveContentCommandBase::UpdateUIState(ICommandUIState& state) {
  const Selection& selection = *GetSelections().Full();
  const int32_t p = target_position_.LogPosition();
  const int32_t s = selection.NormalizedStart();
  const int32_t n = selection.Length();
  // A target within the selection or on either edge is refused. With a selection from 10 of length
  // 5, targets 10 to 15 are disabled, while 9 and 16 go on to the normal checks. An empty
  // selection skips this test.
  if (n > 0 && s <= p && p <= s + n) {
    state.SetEnabled(false);
    state.SetVisible(true);
    return;
  }
  TransactedMultiCommand::UpdateUIState(state);
  if (state.Enabled() && !ProtectionAllowsDrop()) state.SetEnabled(false);
}

// The target is tested as an empty range. The source must be editable only for a move, since a
// copy leaves it in place.
bool DragMoveContentCommandBase::ProtectionAllowsDrop() const {
  if (!GetProtection().IsDocumentProtectionEnabled()) return true;
  const int32_t target = target_position_.LogPosition();
  if (!GetActivePieceTable().CanEditRange(target, target)) return false;
  return IsCopy() || CanEditSelection();
}

void DragMoveContentCommandBase::ExecuteAvailableCommands(ICommandUIState& state) {
  // Checked again here, so that a run without a prior state update still respects protection.
  if (!ProtectionAllowsDrop()) return;
  InternalAPI& api = ContentOf(GetSimpleDocumentModel());
  // The target has to follow the edits: text at 10 to 20 moved to 30 must go in at 20 once the
  // source is deleted. The guard unregisters on every exit, but only after the catch block below
  // has rolled back.
  api.RegisterAnchor(anchor_.get());
  const Finally unregister([&api, this] { api.UnregisterAnchor(anchor_.get()); });
  refused_ = false;
  // A child that raises takes back what the drop did so far: a moved text never ends up deleted
  // without its copy.
  PasteRollbackPoint point(*this);
  try {
    TransactedMultiCommand::ExecuteAvailableCommands(state);
  } catch (const Exception&) {
    point.Rollback();
    throw;
  }
}

bool DragMoveContentCommandBase::ExecuteChildCommand(Command& child, ICommandUIState& state) {
  // One refusal also skips the remaining children, so neither the selection change nor the paste
  // happens.
  if (refused_) return false;
  // Nothing was saved (the export failed): deleting the source would lose it.
  if (&child == delete_command_ && copy_command_ != nullptr && copy_command_->RtfText().empty()) {
    refused_ = true;
    return false;
  }
  return TransactedMultiCommand::ExecuteChildCommand(child, state);
}

DragMoveContentCommand::DragMoveContentCommand(IRichEditControl& control,
                                               DocumentModelPosition& target_position)
    : DragMoveContentCommandBase(control, target_position) {
  // Called at this level so that IsCopy and the create methods resolve to this class.
  CreateCommands();
}

DragCopyContentCommand::DragCopyContentCommand(IRichEditControl& control,
                                               DocumentModelPosition& target_position)
    : DragMoveContentCommandBase(control, target_position) {
  CreateCommands();
}

// The deferring base constructor adds no children; otherwise the list would be built with the
// saved-content paste, before this class's overrides take effect.
DragCopyExternalContentCommand::DragCopyExternalContentCommand(
    IRichEditControl& control, DocumentModelPosition& target_position,
    std::shared_ptr<IDataObject> data_object)
    : DragCopyContentCommand(control, target_position, DeferCommands{}) {
  CreateCommands();
  // The cast relies on CreatePasteCommand making exactly this type; change both together.
  static_cast<PasteDataObjectCoreCommand*>(PasteContentCommand())
      ->SetDataObject(std::move(data_object));
}

std::unique_ptr<Command> DragCopyExternalContentCommand::CreatePasteCommand() {
  return std::make_unique<PasteDataObjectCoreCommand>(RichEditControl(), nullptr);
}

// Bypasses the base's overlap test, because the content comes from outside and may land inside the
// current selection. Protection is still checked when the command runs.
void DragCopyExternalContentCommand::UpdateUIState(ICommandUIState& state) {
  TransactedMultiCommand::UpdateUIState(state);
}

void DragCopyExternalContentCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  // The paste child keeps its candidates' errors instead of raising them, so the base's catch does
  // not see them and a separate rollback point is needed.
  PasteRollbackPoint point(*this);
  DragMoveContentCommandBase::ExecuteAvailableCommands(state);
  const auto& core = *static_cast<PasteDataObjectCoreCommand*>(PasteContentCommand());
  // Also returns when nothing was delivered but no candidate raised, which is not an error.
  if (core.Delivered() || !core.PasteException()) return;
  // Every candidate failed (a dropped document that does not load): say so, and leave the
  // document as it was.
  point.Rollback();
  std::rethrow_exception(core.PasteException());
}

void DragCopyExternalContentCommand::ForceExecute(ICommandUIState& state) {
  // Read before the run, because the drop can move the target. If it goes from 40 to 46, the
  // selection ends up as 40 to 46, covering the dropped content.
  const int32_t start = TargetPosition().LogPosition();
  DragCopyContentCommand::ForceExecute(state);
  DocumentModelUpdateScope update(GetSimpleDocumentModel());
  Selection& selection = *GetSelections().Full();
  selection.SetStart(start);
  selection.SetEnd(TargetPosition().LogPosition());
}

}  // namespace qw
