/*
 * Lets the user choose a picture file, loads it and inserts it, scaled, at the caret. The dialog
 * step runs first and leaves a source in the command; the execution step moves that source into
 * the insert child's picture and loads it before the children run, so a failed load ends before
 * the selection is deleted. The insert child then asks for the same picture and gets the one
 * already loaded.
 */
#include "commands/editing/insert_picture_command.h"

#include <exception>
#include <utility>

#include "base/messages.h"
#include "base/stream.h"
#include "formats/core/picture_importers.h"
#include "model/core/custom_document_model.h"
#include "model/document/piece_table.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

InsertPictureCoreCommand::~InsertPictureCoreCommand() = default;

ChosenPicture::ChosenPicture() = default;
ChosenPicture::~ChosenPicture() = default;

void ChosenPicture::SetSource(std::unique_ptr<PictureImportSource> source) {
  source_ = std::move(source);
}

bool ChosenPicture::Load(CustomDocumentModel& model) {
  // The load before the children run and the one in ModifyModelAtCaret share one picture: the
  // second call returns here without reading the file again.
  if (image_ != nullptr) return true;
  if (source_ == nullptr || source_->importer == nullptr) return false;
  try {
    const std::unique_ptr<IImporterOptions> options = source_->importer->SetupLoading();
    const std::unique_ptr<Stream> stream = source_->GetStream();
    image_ = source_->importer->LoadDocument(model, *stream, *options);
    if (image_ == nullptr) return false;
    // Should this throw, the handler below drops the image that was just stored, so that a later
    // call does not take it for a finished load.
    image_->Image().SetUri(source_->file_name);
    return true;
  } catch (const std::exception&) {
    // An unreadable file or bytes that are no picture: the caller reports it.
    image_.reset();
    return false;
  }
}

void InsertPictureCoreCommand::ModifyModelAtCaret() {
  if (!picture_.Load(GetSimpleDocumentModel())) return;
  const int32_t scale = ImageScaleAtCaret(picture_.Image());
  // One scale serves both axes, which keeps the picture's proportions: a scale of 50 is passed on
  // as 50 percent across and 50 percent down.
  const auto value = static_cast<float>(scale);
  InsertInlinePicture(GetActivePieceTable(), GetSelection().End(), picture_.Image(), value, value,
                      ShouldHideHiddenText());
}

void InsertDialogCommand::ForceExecute(ICommandUIState& state) {
  if (ShowDialog()) TransactedInsertObjectCommand::ForceExecute(state);
}

InsertPictureFileCommand::~InsertPictureFileCommand() = default;

bool InsertPictureFileCommand::ShowDialog() {
  const std::shared_ptr<IFileDialogs> dialogs = GetService<IFileDialogs>();
  if (dialogs == nullptr) return false;
  const std::shared_ptr<PictureFormatsManagerService> manager =
      PictureFormatsManagerService::Create();
  RichEditImageImportHelper helper(GetDocumentModel());
  // The source waits in the member until ExecuteAvailableCommands moves it to the insert child.
  import_source_ = helper.InvokeImportDialog(*dialogs, manager.get());
  return import_source_ != nullptr;
}

void InsertPictureFileCommand::ExecuteAvailableCommands(ICommandUIState& state) {
  ChosenPicture& picture = InsertChildPicture();
  picture.SetSource(std::move(import_source_));
  if (!picture.Load(GetSimpleDocumentModel())) {
    if (IUserPrompts* prompts = RichEditControl().UserPrompts())
      prompts->ShowErrorMessage(Str(StringId::RichEditExceptionInvalidImageFile));
    return;
  }
  InsertDialogCommand::ExecuteAvailableCommands(state);
}

InsertPictureCommand::InsertPictureCommand(IRichEditControl& control)
    : InsertPictureFileCommand(control) {
  // Called here and not from a base constructor: CreateInsertChildCommand is overridden in this
  // class, and a virtual call made while a base is being constructed would not reach it.
  CreateCommands();
}

InsertPictureCommand::~InsertPictureCommand() = default;

std::unique_ptr<Command> InsertPictureCommand::CreateInsertChildCommand() {
  return std::make_unique<InsertPictureCoreCommand>(RichEditControl());
}

void InsertPictureCommand::UpdateUIState(ICommandUIState& state) {
  InsertPictureFileCommand::UpdateUIState(state);
  // The base call has to come first, because the enabled flag it leaves in the state is the
  // condition passed on here.
  ApplyEditableCapabilityWithCondition(state, Capability(DocumentCapabilityOption::InlinePictures),
                                       state.Enabled());
  ApplyCharacterProtectionToUIState(state);
}

}  // namespace qw
