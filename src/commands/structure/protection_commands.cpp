#include "commands/structure/protection_commands.h"

#include <string>

#include "base/messages.h"
#include "model/document/document_model.h"
#include "model/formatting/document_info.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/document_protection.h"
#include "view/options/user_prompts.h"

namespace qw {

namespace {

bool IsProtectionEnforced(const DocumentModel& model) {
  return model.Protection().ProtectionProperties().EnforceProtection();
}

}  // namespace

void ProtectDocumentCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(!IsProtectionEnforced(GetDocumentModel()));
  state.SetVisible(true);
  ApplyReadOnlyToUIState(state);
}

void ProtectDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IDialogRequests* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  DocumentModel& model = GetDocumentModel();
  dialogs->ShowDocumentProtectionQueryNewPasswordForm(
      std::u16string(), [&model](const std::u16string& password) {
        model.Protection().EnforceDocumentProtection(password);
      });
}

void UnprotectDocumentCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(IsProtectionEnforced(GetDocumentModel()));
  state.SetVisible(true);
  ApplyReadOnlyToUIState(state);
}

void UnprotectDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  DocumentModel& model = GetDocumentModel();
  if (model.Protection().CheckDocumentProtectionPassword(u"")) {
    (void)model.Protection().RemoveDocumentProtection(u"");
    return;
  }
  IDialogRequests* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  IRichEditControl& control = RichEditControl();
  dialogs->ShowDocumentProtectionQueryPasswordForm(
      std::u16string(), [&model, &control](const std::u16string& password) {
        if (model.Protection().RemoveDocumentProtection(password)) return;
        if (IUserPrompts* prompts = control.UserPrompts()) {
          prompts->ShowErrorMessage(
              Str(StringId::RichEditExceptionDocumentProtectionInvalidPassword));
        }
      });
}

void ShowRangeEditingPermissionsFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(!IsProtectionEnforced(GetDocumentModel()));
  state.SetVisible(true);
  ApplyReadOnlyToUIState(state);
}

void ShowRangeEditingPermissionsFormCommand::ExecuteCore() {
  if (IDialogRequests* dialogs = Dialogs()) dialogs->ShowRangeEditingPermissionsForm();
}

void EncryptDocumentCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(true);
  state.SetVisible(true);
}

void EncryptDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  IDialogRequests* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  DocumentEncryptionProperties& encryption = GetDocumentModel().EncryptionProperties();
  dialogs->ShowDocumentEncryptQueryNewPasswordForm(encryption.Password(),
                                                   [&encryption](const std::u16string& password) {
                                                     if (password.empty()) {
                                                       encryption.ClearPassword();
                                                     } else {
                                                       encryption.SetPassword(password);
                                                     }
                                                   });
}

void FindAndReplaceStringCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(true);
  state.SetVisible(true);
}

void FindAndReplaceStringCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (IDialogRequests* dialogs = Dialogs()) ShowForm(*dialogs);
}

void ReplaceCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
}

}  // namespace qw
