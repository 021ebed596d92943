// Offers arbitrary bytes to the encrypted-package reader with a fixed password.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/exception.h"
#include "base/stream.h"
#include "formats/docx/crypto/ole_crypto_container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    qw::SecretText password(u"password");
    (void)qw::docx::OLECryptoContainer::Decrypt(stream, password, {}, 0);
  } catch (const qw::Exception&) {
    // Wrong passwords and damaged containers end in the container's errors.
  }
  return 0;
}
