/*
 * Builds the servers behind documents that have no window and routes their password requests to a
 * dialog. Create makes the outer server and starts it, and CreateInnerServer gives each inner
 * server a copy of the outer one's password callback. When a password is wanted,
 * OnEncryptionPasswordQuery hands that callback to QueryDocumentPassword, which turns to the
 * built-in dialog if the callback is empty.
 */
#include "control/window/control_document_servers.h"

#include <QInputDialog>
#include <QLineEdit>
#include <utility>

#include "api/mail_merge_options.h"
#include "base/secret_text.h"

namespace qw {

std::optional<std::u16string> AskDocumentPassword() {
  QInputDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Password"));
  dialog.setLabelText(QStringLiteral("The document is encrypted. Enter its password:"));
  dialog.setTextEchoMode(QLineEdit::Password);
  // Cancelling gives nullopt, while accepting an empty field gives an empty string, which
  // QueryDocumentPassword counts as an answer.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QString text = dialog.textValue();
  std::u16string password = text.toStdU16String();
  text.fill(QChar(u'\0'));
  dialog.setTextValue(text);
  return password;
}

RichEditInnerDocumentServer::RichEditInnerDocumentServer(IInnerRichEditDocumentServerOwner& owner,
                                                         DocumentPasswordDialog password_dialog)
    : InnerRichEditDocumentServer(owner), password_dialog_(std::move(password_dialog)) {}

RichEditInnerDocumentServer::RichEditInnerDocumentServer(IInnerRichEditDocumentServerOwner& owner,
                                                         DocumentModel& document_model,
                                                         DocumentPasswordDialog password_dialog)
    : InnerRichEditDocumentServer(owner, document_model),
      password_dialog_(std::move(password_dialog)) {}

std::shared_ptr<IRichEditMailMergeOptions> RichEditInnerDocumentServer::CreateMailMergeOptions() {
  return std::make_shared<NativeMailMergeOptions>();
}

bool QueryDocumentPassword(const DocumentPasswordDialog& dialog, std::u16string& password) {
  std::optional<std::u16string> answer = dialog ? dialog() : AskDocumentPassword();
  // On cancel `password` keeps whatever the caller had in it.
  if (!answer) return false;
  password = *answer;
  WipeMemory(answer->data(), answer->size() * sizeof(char16_t));
  return true;
}

bool RichEditInnerDocumentServer::OnEncryptionPasswordQuery(std::u16string& password) {
  return QueryDocumentPassword(password_dialog_, password);
}

std::shared_ptr<RichEditInternalDocumentServer> RichEditInternalDocumentServer::Create(
    DocumentModel* document_model, DocumentPasswordDialog password_dialog) {
  // The constructor is private, so make_shared could not call it. Start gets the finished object,
  // because a virtual call from a base constructor would not reach this class's CreateInnerServer.
  std::shared_ptr<RichEditInternalDocumentServer> server(
      new RichEditInternalDocumentServer(std::move(password_dialog)));
  Start(*server, document_model);
  return server;
}

std::unique_ptr<InnerRichEditDocumentServer> RichEditInternalDocumentServer::CreateInnerServer(
    DocumentModel* document_model) {
  // The callback is copied, not moved, so this server can make further inner servers with it.
  if (document_model != nullptr)
    return std::make_unique<RichEditInnerDocumentServer>(*this, *document_model, password_dialog_);
  return std::make_unique<RichEditInnerDocumentServer>(*this, password_dialog_);
}

}  // namespace qw
