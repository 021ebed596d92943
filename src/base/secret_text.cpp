/*
 * Wipes the characters in place before the string lets go of them.
 */
#include "base/secret_text.h"

#include <string.h>

namespace qw {

void WipeMemory(void* data, size_t size) noexcept {
  if (data != nullptr && size > 0) explicit_bzero(data, size);
}

SecretText& SecretText::operator=(const SecretText& other) {
  if (this != &other) {
    // Wiped first, since assigning a longer text may free the old buffer unwiped.
    Wipe();
    text_ = other.text_;
  }
  return *this;
}

void SecretText::Wipe() noexcept {
  WipeMemory(text_.data(), text_.size() * sizeof(char16_t));
  text_.clear();
}

}  // namespace qw
