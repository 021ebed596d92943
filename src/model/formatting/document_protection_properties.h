// Document protection: the record that says whether editing is restricted and holds the password
// only as hashes, its document-wide cache, and the undoable property object the model, readers
// and writers change it through. The hashes come from PasswordHashCodeCalculator.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/formatting/index_based_object.h"
#include "model/formatting/unique_items_cache.h"
#include "platform/crypto/hash_algorithm.h"

namespace qw {

enum class DocumentProtectionType : uint8_t { None, ReadOnly };

// Byte arrays are stored once and never changed; equal arrays (both empty, or the same bytes)
// make equal records.
struct DocumentProtectionInfo {
  using Bytes = std::vector<uint8_t>;

  void CopyFrom(const DocumentProtectionInfo& source) { *this = source; }
  bool operator==(const DocumentProtectionInfo&) const = default;
  size_t Hash() const;

  bool enforce_protection = false;
  DocumentProtectionType protection_type = DocumentProtectionType::None;
  qw::HashAlgorithmType hash_algorithm_type = qw::HashAlgorithmType::None;
  int32_t hash_iteration_count = 0;
  // The Office Open XML hash of the password; empty when the protection has no password.
  Bytes password_hash;
  // The salt put before the password for password_hash.
  Bytes password_prefix;
  Bytes word2003_password_hash;
  Bytes open_office_password_hash;
};

// Index 0: every field at its default (not protected, no password).
class DocumentProtectionInfoCache : public UniqueItemsCache<DocumentProtectionInfo> {
 public:
  DocumentProtectionInfoCache() { AppendDefaultItem(DocumentProtectionInfo()); }
};

// Bound to the model's main story; every change redraws, re-lays out the secondary layout of the
// whole document and raises the content, modified and protection events when the update ends.
// Setting a value equal to the current one does nothing.
class DocumentProtectionProperties : public RichEditIndexBasedObject<DocumentProtectionInfo> {
 public:
  using Bytes = DocumentProtectionInfo::Bytes;
  explicit DocumentProtectionProperties(CustomDocumentModel& document_model);

  bool EnforceProtection() const { return Info().enforce_protection; }
  void SetEnforceProtection(bool value) { Set(&DocumentProtectionInfo::enforce_protection, value); }
  DocumentProtectionType ProtectionType() const { return Info().protection_type; }
  void SetProtectionType(DocumentProtectionType value) {
    Set(&DocumentProtectionInfo::protection_type, value);
  }
  qw::HashAlgorithmType HashAlgorithmType() const { return Info().hash_algorithm_type; }
  void SetHashAlgorithmType(qw::HashAlgorithmType value) {
    Set(&DocumentProtectionInfo::hash_algorithm_type, value);
  }
  int32_t HashIterationCount() const { return Info().hash_iteration_count; }
  void SetHashIterationCount(int32_t value) {
    Set(&DocumentProtectionInfo::hash_iteration_count, value);
  }
  Bytes PasswordHash() const { return Info().password_hash; }
  void SetPasswordHash(Bytes value) { Set(&DocumentProtectionInfo::password_hash, value); }
  Bytes PasswordPrefix() const { return Info().password_prefix; }
  void SetPasswordPrefix(Bytes value) { Set(&DocumentProtectionInfo::password_prefix, value); }
  Bytes Word2003PasswordHash() const { return Info().word2003_password_hash; }
  void SetWord2003PasswordHash(Bytes value) {
    Set(&DocumentProtectionInfo::word2003_password_hash, value);
  }
  Bytes OpenOfficePasswordHash() const { return Info().open_office_password_hash; }
  void SetOpenOfficePasswordHash(Bytes value) {
    Set(&DocumentProtectionInfo::open_office_password_hash, value);
  }

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;

 private:
  template <typename V>
  void Set(V DocumentProtectionInfo::*field, V& value) {
    if (Info().*field == value) return;
    SetPropertyValue([&](DocumentProtectionInfo& info) {
      info.*field = std::move(value);
      return GetBatchUpdateChangeActions();
    });
  }
};

}  // namespace qw
