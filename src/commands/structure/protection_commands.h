// Read-only protection on and off, the range editing permissions dialog, the encryption
// password, and the search dialog's two pages. The password dialogs are the control's; a password
// reaches the model only through the callback, is never stored by these commands and is wiped by
// the request once the callback has run.
#pragma once

#include <vector>

#include "commands/core/command_texts.h"
#include "commands/structure/dialog_support.h"
#include "model/formatting/range_permission_properties.h"
#include "view/options/dialog_requests.h"

namespace qw {

// The password requests. A request holds a copy of the password, which it wipes when it goes.
struct DocumentEncryptQueryNewPasswordRequest {
  ~DocumentEncryptQueryNewPasswordRequest() {
    PasswordFormControllerParameters::WipePassword(password);
  }
  std::u16string password;
  PasswordFormCallback callback;
};
struct DocumentProtectionQueryNewPasswordRequest {
  ~DocumentProtectionQueryNewPasswordRequest() {
    PasswordFormControllerParameters::WipePassword(password);
  }
  std::u16string password;
  PasswordFormCallback callback;
};
struct DocumentProtectionQueryPasswordRequest {
  ~DocumentProtectionQueryPasswordRequest() {
    PasswordFormControllerParameters::WipePassword(password);
  }
  std::u16string password;
  PasswordFormCallback callback;
};

struct RangeEditingPermissionsRequest {};

// The modeless find and replace dialog, on its find or its replace page.
struct SearchRequest {};
struct ReplaceRequest {};

// Asks for a new password (it may be empty) and enforces read-only protection with it.
class ProtectDocumentCommand final
    : public CommandWithTexts<DialogCommandBase,
                              CommandStringId::RichEditCommandProtectDocumentDescription,
                              CommandStringId::RichEditCommandProtectDocumentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::ProtectDocument; }
  std::u16string GetImageName() const override { return u"RichEdit\\ProtectDocument.png"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

// Removes protection at once when it has no password, else after asking for it; a wrong one is
// reported and changes nothing.
class UnprotectDocumentCommand final
    : public CommandWithTexts<DialogCommandBase,
                              CommandStringId::RichEditCommandUnprotectDocumentDescription,
                              CommandStringId::RichEditCommandUnprotectDocumentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::UnprotectDocument; }
  std::u16string GetImageName() const override { return u"RichEdit\\UnprotectDocument.png"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

// The dialog edits the document's range permissions itself.
class ShowRangeEditingPermissionsFormCommand final
    : public CommandWithTexts<
          DialogCommandBase,
          CommandStringId::RichEditCommandShowRangeEditingPermissionsFormDescription,
          CommandStringId::RichEditCommandShowRangeEditingPermissionsFormMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override {
    return RichEditCommandId::ShowRangeEditingPermissionsForm;
  }
  std::u16string GetImageName() const override { return u"RichEdit\\EditRangePermission.png"; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

// What the editing permissions dialog shows and changes: the editors of the active story's
// permissions (a user or a group each), and those of them whose permission covers exactly each
// item of the selection. Setting grants the chosen editors the selected text and withdraws it from
// every other editor, as one undo step.
struct SelectionEditors {
  std::vector<RangePermissionInfo> known;    // every editor the story names, in first-use order
  std::vector<RangePermissionInfo> granted;  // those of exactly the selection
};
SelectionEditors GetSelectionEditors(IRichEditControl& control);
void SetSelectionEditors(IRichEditControl& control, const std::vector<RangePermissionInfo>& granted,
                         const std::vector<RangePermissionInfo>& withdrawn);

// The dialog starts with the current password; what it returns becomes the password the writers
// encrypt with (empty: no encryption). Not an edit: no undo step, the modified flag unchanged.
class EncryptDocumentCommand final
    : public CommandWithTexts<DialogCommandBase,
                              CommandStringId::RichEditCommandEncryptDocumentDescription,
                              CommandStringId::RichEditCommandEncryptDocumentMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::EncryptDocument; }
  std::u16string GetImageName() const override { return u"SpreadSheet\\Encrypt.png"; }
  bool ShowsModalDialog() const override { return true; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
};

// The control keeps one search dialog; each command brings it up on its page.
class FindAndReplaceStringCommand : public DialogCommandBase {
 public:
  using DialogCommandBase::DialogCommandBase;

 protected:
  // Always enabled: finding reads only.
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ExecuteCore() override;
  virtual void ShowForm(DialogRequestHandlers& dialogs) = 0;
};

class FindCommand final : public CommandWithTexts<FindAndReplaceStringCommand,
                                                  CommandStringId::RichEditCommandFindDescription,
                                                  CommandStringId::RichEditCommandFindMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::Find; }
  std::u16string GetImageName() const override { return u"Find\\Find.png"; }

 protected:
  void ShowForm(DialogRequestHandlers& dialogs) override { dialogs.Send(SearchRequest{}); }
};

// Disabled on a read-only control.
class ReplaceCommand final
    : public CommandWithTexts<FindAndReplaceStringCommand,
                              CommandStringId::RichEditCommandReplaceDescription,
                              CommandStringId::RichEditCommandReplaceMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  RichEditCommandId Id() const override { return RichEditCommandId::Replace; }
  std::u16string GetImageName() const override { return u"Format\\Replace.png"; }

 protected:
  void UpdateUIStateCore(ICommandUIState& state) override;
  void ShowForm(DialogRequestHandlers& dialogs) override { dialogs.Send(ReplaceRequest{}); }
};

}  // namespace qw
