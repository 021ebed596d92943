/*
 * Implements the commands for document protection, range permissions, encryption and search, most
 * of which send a request to the control's dialogs and let a callback change the model. Protect
 * and unprotect read the same enforcement flag with opposite results, so at most one of them is
 * enabled by it. Without dialog handlers the commands do nothing, except that unprotecting can
 * finish before it needs a dialog. The two free functions at the end serve the permissions dialog:
 * one reads the editors for the current selection, the other grants and withdraws them.
 */
#include "commands/structure/protection_commands.h"

#include <algorithm>
#include <string>

#include "base/messages.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_info.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/selection.h"
#include "view/options/user_prompts.h"

namespace qw {

namespace {

// Looks at the enforcement flag and not at whether a password is set, so protection without a
// password counts too.
bool IsProtectionEnforced(const DocumentModel& model) {
  return model.Protection().ProtectionProperties().EnforceProtection();
}

}  // namespace

void ProtectDocumentCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(!IsProtectionEnforced(GetDocumentModel()));
  state.SetVisible(true);
  // Applied after both flags are set, because SetEnabled and SetVisible would otherwise overwrite
  // what it decides.
  ApplyReadOnlyToUIState(state);
}

void ProtectDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  DialogRequestHandlers* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  DocumentModel& model = GetDocumentModel();
  // The callback holds a reference to the model and not to this command, so the command may be
  // gone when the answer arrives, but the model must still exist.
  dialogs->Send(DocumentProtectionQueryNewPasswordRequest{
      std::u16string(), [&model](const std::u16string& password) {
        model.Protection().EnforceDocumentProtection(password);
      }});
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
  // Tried before the dialog handlers are fetched, so protection that passes this check is removed
  // even on a control without dialogs. The result of the removal is ignored because the same
  // password has just been accepted.
  if (model.Protection().CheckDocumentProtectionPassword(u"")) {
    (void)model.Protection().RemoveDocumentProtection(u"");
    return;
  }
  DialogRequestHandlers* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  IRichEditControl& control = RichEditControl();
  dialogs->Send(DocumentProtectionQueryPasswordRequest{
      std::u16string(), [&model, &control](const std::u16string& password) {
        // A true result ends the callback quietly. On false the error goes through the control's
        // prompts, and a control without prompts shows nothing. The control is captured by
        // reference for this and must outlive the dialog.
        if (model.Protection().RemoveDocumentProtection(password)) return;
        if (IUserPrompts* prompts = control.UserPrompts()) {
          prompts->ShowErrorMessage(
              Str(StringId::RichEditExceptionDocumentProtectionInvalidPassword));
        }
      }});
}

void ShowRangeEditingPermissionsFormCommand::UpdateUIStateCore(ICommandUIState& state) {
  // Range permissions can be edited while protection is off; once it is enforced, this command is
  // disabled until protection is removed.
  state.SetEnabled(!IsProtectionEnforced(GetDocumentModel()));
  state.SetVisible(true);
  ApplyReadOnlyToUIState(state);
}

void ShowRangeEditingPermissionsFormCommand::ExecuteCore() {
  if (DialogRequestHandlers* dialogs = Dialogs()) dialogs->Send(RangeEditingPermissionsRequest{});
}

// Unlike the protection commands, this one does not consult the enforcement flag or the read-only
// state.
void EncryptDocumentCommand::UpdateUIStateCore(ICommandUIState& state) {
  CheckExecutedAtUIThread();
  state.SetEnabled(true);
  state.SetVisible(true);
}

void EncryptDocumentCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  DialogRequestHandlers* dialogs = Dialogs();
  if (dialogs == nullptr) return;
  DocumentEncryptionProperties& encryption = GetDocumentModel().EncryptionProperties();
  dialogs->Send(DocumentEncryptQueryNewPasswordRequest{
      encryption.Password(), [&encryption](const std::u16string& password) {
        // An empty answer clears the password instead of storing an empty one, so emptying the
        // field in the dialog is how encryption is turned off.
        if (password.empty()) {
          encryption.ClearPassword();
        } else {
          encryption.SetPassword(password);
        }
      }});
}

void FindAndReplaceStringCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(true);
  state.SetVisible(true);
}

// Shared by find and replace: the thread check and the handler test are done here, and the derived
// command's ShowForm picks the page.
void FindAndReplaceStringCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (DialogRequestHandlers* dialogs = Dialogs()) ShowForm(*dialogs);
}

// Replaces the always-enabled rule of the base class, since replacing writes to the document.
void ReplaceCommand::UpdateUIStateCore(ICommandUIState& state) {
  state.SetEnabled(IsControlEditable());
  state.SetVisible(true);
}

namespace {

bool Contains(const std::vector<RangePermissionInfo>& infos, const RangePermissionInfo& info) {
  return std::find(infos.begin(), infos.end(), info) != infos.end();
}

}  // namespace

// Collects the distinct editors first, then counts for each how many of the matching permissions
// are theirs. With two selected items, an editor with a match on both counts 2 and is granted; one
// with a match on a single item counts 1 and is listed as known only. A control without an inner
// control gives two empty lists.
SelectionEditors GetSelectionEditors(IRichEditControl& control) {
  SelectionEditors editors;
  IInnerControl* inner = control.InnerControl();
  if (inner == nullptr) return editors;
  PieceTable& story = *AsPieceTable(inner->GetDocumentModel().ActivePieceTable());
  const RangePermissionCollection& permissions = story.Marks().RangePermissions();
  for (int32_t i = 0; i < permissions.Count(); ++i) {
    const RangePermissionInfo& info = permissions.GetItem(i)->Properties().Info();
    if (!Contains(editors.known, info)) editors.known.push_back(info);
  }
  const RangePermissionMergedCollection exact =
      story.Marks().ObtainRangePermissionsMatchSelection();
  // Granted only when every selection item has the editor's permission.
  const Selection& selection = *inner->GetDocumentModel().Selections().Full();
  for (const RangePermissionInfo& info : editors.known) {
    int32_t items = 0;
    for (int32_t i = 0; i < exact.Count(); ++i)
      if (exact.GetItem(i)->Properties().Info() == info) ++items;
    if (items >= selection.Count()) editors.granted.push_back(info);
  }
  return editors;
}

// Each non-empty selection item is handled separately, inside one transaction. An editor in
// neither list keeps whatever permissions it has, and a control that is not editable is left
// unchanged.
void SetSelectionEditors(IRichEditControl& control, const std::vector<RangePermissionInfo>& granted,
                         const std::vector<RangePermissionInfo>& withdrawn) {
  IInnerControl* inner = control.InnerControl();
  if (inner == nullptr || !inner->IsEditable()) return;
  DocumentModel& model = inner->GetDocumentModel();
  PieceTable& story = *AsPieceTable(model.ActivePieceTable());
  const Selection& selection = *model.Selections().Full();
  HistoryTransaction transaction(&model.History());
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const SelectionItem& item = *selection.GetItem(i);
    // An empty item has no text to give a permission to, so it is skipped while the other items
    // are still processed.
    if (item.NormalizedEnd() <= item.NormalizedStart()) continue;
    // Withdrawal comes before granting, so an editor that appears in both lists ends up with the
    // permission.
    for (const RangePermissionInfo& info : withdrawn)
      story.Marks().RemoveDocumentPermission(item.NormalizedStart(), item.NormalizedEnd(), info);
    for (const RangePermissionInfo& info : granted)
      story.Marks().ApplyDocumentPermission(item.NormalizedStart(), item.NormalizedEnd(), info);
  }
}

}  // namespace qw
