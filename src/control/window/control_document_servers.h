// The document servers of the published control: the server a document without a window runs on
// (a merge target, a document variable's nested document) and the internal server that makes it.
// They answer as the control does where a server has a say of its own: the document API's merge
// options, and the password of an encrypted document (the password dialog, as there is no
// application handler to ask first).
//
//   std::shared_ptr<IRichEditDocumentServer> server = control.CreateDocumentServer();
//   control.DocumentServer().MailMerge(
//       static_cast<RichEditInternalDocumentServer&>(*server).Document());
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "control/server/inner_rich_edit_document_server.h"
#include "control/server/internal_rich_edit_document_server.h"

namespace qw {

// The password dialog in query mode, without an owner: the password given, nothing when the
// user cancelled. The dialog's own copies of the text are overwritten before they are freed.
std::optional<std::u16string> AskDocumentPassword();

using DocumentPasswordDialog = std::function<std::optional<std::u16string>()>;

// Asks `dialog` (AskDocumentPassword when it is null) into `password`: true when a password was
// given; the dialog's answer is wiped once copied.
bool QueryDocumentPassword(const DocumentPasswordDialog& dialog, std::u16string& password);

class RichEditInnerDocumentServer final : public InnerRichEditDocumentServer {
 public:
  // `password_dialog` null asks with AskDocumentPassword.
  RichEditInnerDocumentServer(IInnerRichEditDocumentServerOwner& owner,
                              DocumentPasswordDialog password_dialog);
  RichEditInnerDocumentServer(IInnerRichEditDocumentServerOwner& owner,
                              DocumentModel& document_model,
                              DocumentPasswordDialog password_dialog);

  std::shared_ptr<IRichEditMailMergeOptions> CreateMailMergeOptions() override;
  // True when a password was given; the dialog's answer is wiped once copied.
  bool OnEncryptionPasswordQuery(std::u16string& password) override;

 private:
  DocumentPasswordDialog password_dialog_;
};

class RichEditInternalDocumentServer final : public InternalRichEditDocumentServer {
 public:
  static std::shared_ptr<RichEditInternalDocumentServer> Create(
      DocumentModel* document_model = nullptr, DocumentPasswordDialog password_dialog = nullptr);

 protected:
  std::unique_ptr<InnerRichEditDocumentServer> CreateInnerServer(
      DocumentModel* document_model) override;

 private:
  explicit RichEditInternalDocumentServer(DocumentPasswordDialog password_dialog)
      : password_dialog_(std::move(password_dialog)) {}

  DocumentPasswordDialog password_dialog_;
};

}  // namespace qw
