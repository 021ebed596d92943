/*
 * Copies the stored password out before asking the handler; without a handler the answer is true.
 */
#include "model/document/document_encryption_password.h"

#include "model/formatting/document_info.h"

namespace qw {

bool DocumentEncryptionPassword::QueryEncryptionPassword(std::u16string& password) {
  password = properties_.Password();
  return encryption_password_query_ ? encryption_password_query_(document_model_, password) : true;
}

}  // namespace qw
