#include "model/document/document_encryption_password.h"

#include "model/document/document_model.h"

namespace qw {

bool DocumentEncryptionPassword::QueryEncryptionPassword(std::u16string& password) {
  password = document_model_.EncryptionProperties().Password();
  return encryption_password_query_ ? encryption_password_query_(document_model_, password) : true;
}

}  // namespace qw
