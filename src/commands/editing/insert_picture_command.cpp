#include "commands/editing/insert_picture_command.h"

#include <exception>
#include <utility>

#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/picture_importers.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

InsertPictureCoreCommand::~InsertPictureCoreCommand() = default;

bool InsertPictureCoreCommand::LoadImageFromSource() {
  if (image_ != nullptr) return true;
  if (import_source_ == nullptr || import_source_->importer == nullptr) return false;
  try {
    const std::unique_ptr<IImporterOptions> options = import_source_->importer->SetupLoading();
    const std::unique_ptr<Stream> stream = import_source_->GetStream();
    image_ = import_source_->importer->LoadDocument(GetDocumentModel(), *stream, *options);
    if (image_ == nullptr) return false;
    image_->Image().SetUri(import_source_->file_name);
    return true;
  } catch (const std::exception&) {
    // An unreadable file or bytes that are no picture: the caller reports it.
    image_.reset();
    return false;
  }
}

void InsertPictureCoreCommand::ModifyModelAtCaret() {
  if (!LoadImageFromSource()) return;
  int32_t scale = 100;
  if (GetActiveViewType() != RichEditViewType::Simple) {
    if (CaretPosition* caret = GetCaretPosition()) {
      caret->Update(DocumentLayoutDetailsLevel::Column);
      scale = CalculateImageScale(*image_, caret->LayoutPosition());
    }
  }
  const auto value = static_cast<float>(scale);
  InsertInlinePicture(GetActivePieceTable(), GetSelection().End(), *image_, value, value,
                      ShouldHideHiddenText());
}

void InsertDialogCommand::ForceExecute(ICommandUIState& state) {
  if (ShowDialog()) TransactedInsertObjectCommand::ForceExecute(state);
}

InsertPictureCommand::InsertPictureCommand(IRichEditControl& control)
    : InsertDialogCommand(control) {
  CreateCommands();
}

InsertPictureCommand::~InsertPictureCommand() = default;

std::unique_ptr<Command> InsertPictureCommand::CreateInsertChildCommand() {
  return std::make_unique<InsertPictureCoreCommand>(RichEditControl());
}

bool InsertPictureCommand::ShowDialog() {
  const std::shared_ptr<IFileDialogs> dialogs = GetService<IFileDialogs>();
  if (dialogs == nullptr) return false;
  const std::shared_ptr<PictureFormatsManagerService> manager =
      PictureFormatsManagerService::Create();
  RichEditImageImportHelper helper(GetDocumentModel());
  import_source_ = helper.InvokeImportDialog(*dialogs, manager.get());
  return import_source_ != nullptr;
}

void InsertPictureCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  // The insert child of this command is always the picture core.
  auto* core = static_cast<InsertPictureCoreCommand*>(GetInsertCommand());
  core->SetImportSource(std::move(import_source_));
  if (!core->LoadImageFromSource()) {
    if (IUserPrompts* prompts = RichEditControl().UserPrompts())
      prompts->ShowErrorMessage(Str(StringId::RichEditExceptionInvalidImageFile));
    return;
  }
  InsertDialogCommand::ExecuteAvailableCommands(state);
}

void InsertPictureCommand::UpdateUIState(ICommandUIState& state) {
  InsertDialogCommand::UpdateUIState(state);
  ApplyEditableCapabilityWithCondition(state, Capability(DocumentCapabilityOption::InlinePictures),
                                       state.Enabled());
  ApplyCharacterProtectionToUIState(state);
}

}  // namespace qw
