/*
 * Provides the dialog that grants or withdraws editing rights on the selected text, and the
 * password dialog shared by three kinds of password request. The permissions dialog reads the
 * selection's editors once, when it is built, and on OK hands the control two lists, the editors
 * to grant and those to withdraw. The password dialog works on a parameter record: it fills its
 * fields from the record and replaces the password there when accepted. Three record types are
 * registered for it, and a form kind chooses the caption and whether the password is asked for
 * twice.
 */
#include "control/dialogs/qt/qt_dialog_forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/structure/protection_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/qt/form_widgets.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "model/core/history.h"
#include "model/document/piece_table.h"
#include "model/formatting/table_merged_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/story/field.h"
#include "model/tables/table.h"
#include "platform/qt/window_focus.h"
#include "view/core/rich_edit_control.h"

namespace qw {
namespace {

using namespace form_widgets;

// ---- Editing permissions: every editor the story names, checked where the editor may edit
// exactly the selected text; "Everyone" first. Names typed into the box (separated by ";") join
// the list checked. OK grants the checked editors the selection and withdraws it from the others.

class RangeEditingPermissionsForm final : public FormDialog {
 public:
  RangeEditingPermissionsForm(QWidget* parent, RangeEditingPermissionsFormControllerParameters& p)
      : FormDialog(parent, Str(DialogStringId::DialogEditingPermissionsCaption)),
        control_(p.Control()) {
    editors_ = new QListWidget;
    editors_->setObjectName("editors");
    Rows().addRow(new QLabel(Q(Str(DialogStringId::DialogEditorsOfSelection))));
    Rows().addRow(editors_);
    add_users_ = AddText(Rows(), "addUsers", Str(DialogStringId::DialogAddUsers), u"");
    // A snapshot: known supplies the rows and granted decides which of them start checked.
    const SelectionEditors current = GetSelectionEditors(control_);
    RangePermissionInfo everyone;
    everyone.SetGroup(std::u16string(kEveryoneGroup));
    AddEditor(everyone, current);
    // The group already has the first row, so it is skipped here and does not appear twice.
    for (const RangePermissionInfo& info : current.known)
      if (!(info == everyone)) AddEditor(info, current);
  }

 private:
  static constexpr std::u16string_view kEveryoneGroup = u"Everyone";

  void AddEditor(const RangePermissionInfo& info, const SelectionEditors& current) {
    // The group's name in the file is "Everyone" in every language; the list shows it translated.
    const std::u16string name = !info.UserName().empty() ? info.UserName()
                                : info.Group() == kEveryoneGroup
                                    ? Str(DialogStringId::DialogEveryone)
                                    : info.Group();
    // An entry with neither user nor group gets no row and no place in infos_, so Apply neither
    // grants nor withdraws it.
    if (name.empty()) return;
    auto* item = new QListWidgetItem(Q(name), editors_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool granted =
        std::find(current.granted.begin(), current.granted.end(), info) != current.granted.end();
    item->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
    // Must stay paired with the item added above: Apply finds the editor of a row by taking the
    // same index in infos_.
    infos_.push_back(info);
  }
  // Sorts the rows into two lists by their check mark, adds the typed users to the granted ones
  // and applies both in one call.
  bool Apply() override {
    std::vector<RangePermissionInfo> granted;
    std::vector<RangePermissionInfo> withdrawn;
    for (int row = 0; row < editors_->count(); ++row) {
      const RangePermissionInfo& info = infos_[static_cast<size_t>(row)];
      (editors_->item(row)->checkState() == Qt::Checked ? granted : withdrawn).push_back(info);
    }
    // For "a; b ;;a" the parts are "a", " b " and "a": the empty part is skipped, "b" loses its
    // blanks, and the second "a" is already among the granted and is not added again. A part of
    // blanks alone ends as an empty name and is dropped.
    for (const QString& typed : add_users_->text().split(';', Qt::SkipEmptyParts)) {
      RangePermissionInfo user;
      user.SetUserName(U(typed.trimmed()));
      if (!user.UserName().empty() &&
          std::find(granted.begin(), granted.end(), user) == granted.end())
        granted.push_back(user);
    }
    SetSelectionEditors(control_, granted, withdrawn);
    return true;
  }

  // The dialog keeps the control and not the record, because Apply changes the document directly.
  IRichEditControl& control_;
  QListWidget* editors_;
  QLineEdit* add_users_;
  std::vector<RangePermissionInfo> infos_;  // of the list's rows
};

// ---- Passwords: always masked; a new password is typed twice. Every copy the dialog holds is
// cleared when it closes, accepted or not.

class PasswordDialog final : public FormDialog {
 public:
  PasswordDialog(QWidget* parent, PasswordFormControllerParameters& p, PasswordFormKind kind)
      : FormDialog(parent, Str(Caption(kind))), p_(p) {
    password_ = AddText(Rows(), "password", Str(DialogStringId::DialogPassword), p.Password());
    password_->setEchoMode(QLineEdit::Password);
    // A query asks for a password that exists already, so there is nothing to confirm. repeat_
    // then stays null, which Apply and Clear test for.
    if (kind != PasswordFormKind::ProtectionQuery) {
      repeat_ = AddText(Rows(), "repeatPassword", Str(DialogStringId::DialogReenterPassword),
                        p.Password());
      repeat_->setEchoMode(QLineEdit::Password);
    }
  }
  // Covers a dialog destroyed without passing through done. The fields are still there at this
  // point, since the base class deletes its child widgets later.
  ~PasswordDialog() override { Clear(); }

  // The base goes first because its Apply still reads the fields. When Apply refuses, the dialog
  // stays open with an error text, and the fields must keep what the user typed; an empty error
  // after Accepted means that the dialog has closed.
  void done(int result) override {
    FormDialog::done(result);
    if (result != QDialog::Accepted || ErrorText().isEmpty()) Clear();
  }

 private:
  static DialogStringId Caption(PasswordFormKind kind) {
    switch (kind) {
      case PasswordFormKind::EncryptNewPassword:
        return DialogStringId::DialogEncryptFileContentsCaption;
      case PasswordFormKind::ProtectionNewPassword:
        return DialogStringId::DialogStartEnforcingProtectionCaption;
      case PasswordFormKind::ProtectionQuery:
        break;
    }
    // Serves the query kind, which breaks out of the switch to get here.
    return DialogStringId::DialogUnprotectDocumentCaption;
  }
  bool Apply() override {
    // On a mismatch the second field alone is emptied, so the user retypes just that one, and
    // returning false keeps the dialog open.
    if (repeat_ != nullptr && repeat_->text() != password_->text()) {
      ShowError(Str(DialogStringId::DialogPasswordsDoNotMatch));
      repeat_->clear();
      return false;
    }
    std::u16string typed = U(password_->text());
    // The old password is wiped before the new one is moved in; in the other order the call would
    // hit the new text.
    PasswordFormControllerParameters::WipePassword(p_.Password());
    p_.Password() = std::move(typed);
    return true;
  }
  void Clear() {
    if (password_ != nullptr) password_->clear();
    if (repeat_ != nullptr) repeat_->clear();
  }

  PasswordFormControllerParameters& p_;
  // QPointer starts as null and becomes null again if Qt deletes the field, so Clear can run at
  // any stage of the dialog's life.
  QPointer<QLineEdit> password_;
  QPointer<QLineEdit> repeat_;
};

}  // namespace

namespace {

// Each password record has its kind of form.
template <typename Parameters>
void RegisterPasswordForm(QtDialogForms& forms, PasswordFormKind kind) {
  // The dialog needs a form kind besides its record, so a factory that carries the kind is
  // registered instead of a dialog class. It holds forms by reference, and forms must therefore
  // outlive it.
  forms.Register<Parameters>([&forms, kind](Parameters& p) { return forms.CreateDialog(p, kind); });
}

}  // namespace

void RegisterProtectionForms(QtDialogForms& forms) {
  forms.Register<RangeEditingPermissionsFormControllerParameters, RangeEditingPermissionsForm>();
  RegisterPasswordForm<DocumentEncryptQueryPasswordFormControllerParameters>(
      forms, PasswordFormKind::EncryptNewPassword);
  RegisterPasswordForm<DocumentProtectionSetPasswordFormControllerParameters>(
      forms, PasswordFormKind::ProtectionNewPassword);
  RegisterPasswordForm<DocumentProtectionGetPasswordFormControllerParameters>(
      forms, PasswordFormKind::ProtectionQuery);
}

// Defined here because PasswordDialog is visible in this file alone. The three records arrive as
// their common base, which is where the password is read and written.
std::unique_ptr<FormDialog> QtDialogForms::CreateDialog(PasswordFormControllerParameters& p,
                                                        PasswordFormKind kind) {
  return std::make_unique<PasswordDialog>(parent_, p, kind);
}

}  // namespace qw
