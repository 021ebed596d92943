// The password an encrypted document is opened with. The stored password is offered first; a
// handler that the control sets may change it or give up the load.
//
// One object per document model, made with it; the handler survives a clear.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace qw {

class DocumentEncryptionProperties;
class DocumentModel;

// Asked for the password of an encrypted document; may change it; false gives up the load.
using EncryptionPasswordQueryEvent =
    std::function<bool(DocumentModel& document_model, std::u16string& password)>;

class DocumentEncryptionPassword final {
 public:
  // `properties` are the model's own, holding the stored password.
  DocumentEncryptionPassword(DocumentModel& document_model,
                             const DocumentEncryptionProperties& properties)
      : document_model_(document_model), properties_(properties) {}
  DocumentEncryptionPassword(const DocumentEncryptionPassword&) = delete;
  DocumentEncryptionPassword& operator=(const DocumentEncryptionPassword&) = delete;

  const EncryptionPasswordQueryEvent& OnEncryptionPasswordQuery() const {
    return encryption_password_query_;
  }
  void SetOnEncryptionPasswordQuery(EncryptionPasswordQueryEvent handler) {
    encryption_password_query_ = std::move(handler);
  }
  // The password to open an encrypted package with: the stored one, unless a handler supplies
  // another; false when the handler gives up.
  bool QueryEncryptionPassword(std::u16string& password);

 private:
  DocumentModel& document_model_;
  const DocumentEncryptionProperties& properties_;
  EncryptionPasswordQueryEvent encryption_password_query_;
};

}  // namespace qw
