// Document-wide settings as a value record, and the password of an encrypted document.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/hash.h"

namespace qw {

using AlphaColor = uint32_t;  // alpha in the top byte; 0 is the empty colour

enum class UpdateDocVariablesBeforePrint : uint8_t { Auto, Always, Never };

struct DocumentInfo {
  // The cache's default item: a 720-twip default tab width, given in model units.
  static DocumentInfo CreateDefault(int32_t default_tab_width_model_units);
  void CopyFrom(const DocumentInfo& source) { *this = source; }
  bool operator==(const DocumentInfo&) const = default;
  size_t Hash() const {
    return HashFields(default_tab_width, hyphenate_document, different_odd_and_even_pages,
                      page_back_color, display_background_shape, update_doc_variables_before_print);
  }

  // The text of a document variable that carries UpdateDocVariablesBeforePrint.
  static std::u16string UpdateDocVariablesBeforePrintText(qw::UpdateDocVariablesBeforePrint v);
  // "never" and "always" (exact case); anything else is Auto.
  static qw::UpdateDocVariablesBeforePrint ParseUpdateDocVariablesBeforePrint(
      std::u16string_view text);

  int32_t default_tab_width = 0;
  bool hyphenate_document = false;
  bool different_odd_and_even_pages = false;
  AlphaColor page_back_color = 0;
  bool display_background_shape = false;
  qw::UpdateDocVariablesBeforePrint update_doc_variables_before_print =
      qw::UpdateDocVariablesBeforePrint::Auto;
};

// The password of an encrypted document. The password is held in memory that is wiped when it
// is replaced or the object goes away, and it is never logged or shown; the reader stores the
// password it decrypted with so that saving can encrypt again.
class DocumentEncryptionProperties {
 public:
  DocumentEncryptionProperties() = default;
  ~DocumentEncryptionProperties();
  DocumentEncryptionProperties(const DocumentEncryptionProperties&) = delete;
  DocumentEncryptionProperties& operator=(const DocumentEncryptionProperties&) = delete;

  const std::u16string& Password() const { return password_; }
  void SetPassword(std::u16string_view password);
  // Wipes the password: for callers done with it (after saving, or when encryption is removed).
  void ClearPassword();
  bool IsEncrypted() const { return !password_.empty(); }
  int32_t TryCount() const { return try_count_; }
  void SetTryCount(int32_t value) { try_count_ = value; }

 private:
  std::u16string password_;
  int32_t try_count_ = 1;
};

// What a model offers to reach its encryption properties.
class IDocumentEncryptionPropertiesContainer {
 public:
  virtual DocumentEncryptionProperties& EncryptionProperties() = 0;

 protected:
  ~IDocumentEncryptionPropertiesContainer() = default;
};

// Overwrites a string's characters (and its spare capacity) so that a secret does not linger in
// freed memory.
void SecureWipe(std::u16string& text) noexcept;

}  // namespace qw
