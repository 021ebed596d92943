#include "commands/core/file_commands.h"

#include "model/core/custom_internal_api.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "view/core/rich_edit_control.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {

void CreateEmptyDocumentCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(state, Behavior().CreateNew());
}

void CreateEmptyDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  DocumentModel& model = GetDocumentModel();
  model.ClearDataSources();
  if (!GetInnerControl().CanCloseExistingDocument()) return;
  DocumentModelUpdateScope update(model);
  GetInnerControl().SetModified(false);
  if (CustomInternalAPI* api = model.InternalAPI()) api->CreateNewDocument();
}

void LoadDocumentCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  ApplyDocumentCapabilityToUIState(state, Behavior().Open(), true);
}

void LoadDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (GetInnerControl().CanCloseExistingDocument()) GetInnerControl().LoadDocument();
}

void SaveDocumentCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  ApplyDocumentCapabilityToUIState(state, Behavior().Save(), GetInnerControl().Modified());
}

void SaveDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (GetInnerControl().SaveDocument()) GetInnerControl().SetModified(false);
}

void SaveDocumentAsCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  ApplyDocumentCapabilityToUIState(state, Behavior().SaveAs(), true);
}

void SaveDocumentAsCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (GetInnerControl().SaveDocumentAs()) GetInnerControl().SetModified(false);
}

}  // namespace qw
