// Document protection: the record that says whether editing is restricted and holds the password
// only as hashes, its document-wide cache, and the undoable property object the model, readers
// and writers change it through. The hashes come from PasswordHashCodeCalculator.
#pragma once
#include <cstdint>
#include <vector>

#include "model/formatting/index_based_object.h"
#include "model/formatting/unique_items_cache.h"
#include "platform/crypto/hash_algorithm.h"

namespace qw {

enum class DocumentProtectionType : uint8_t { None, ReadOnly };

// Byte arrays are stored once and never changed; equal arrays (both empty, or the same bytes)
// make equal records.
class DocumentProtectionInfo {
 public:
  using Bytes = std::vector<uint8_t>;

  void CopyFrom(const DocumentProtectionInfo& source) { *this = source; }
  bool operator==(const DocumentProtectionInfo&) const = default;
  size_t Hash() const;

  bool EnforceProtection() const { return enforce_protection_; }
  void SetEnforceProtection(bool v) { enforce_protection_ = v; }
  DocumentProtectionType ProtectionType() const { return protection_type_; }
  void SetProtectionType(DocumentProtectionType v) { protection_type_ = v; }
  qw::HashAlgorithmType HashAlgorithmType() const { return hash_algorithm_type_; }
  void SetHashAlgorithmType(qw::HashAlgorithmType v) { hash_algorithm_type_ = v; }
  int32_t HashIterationCount() const { return hash_iteration_count_; }
  void SetHashIterationCount(int32_t v) { hash_iteration_count_ = v; }
  // The Office Open XML hash of the password; empty when the protection has no password.
  const Bytes& PasswordHash() const { return password_hash_; }
  void SetPasswordHash(Bytes v) { password_hash_ = std::move(v); }
  // The salt put before the password for PasswordHash.
  const Bytes& PasswordPrefix() const { return password_prefix_; }
  void SetPasswordPrefix(Bytes v) { password_prefix_ = std::move(v); }
  const Bytes& Word2003PasswordHash() const { return word2003_password_hash_; }
  void SetWord2003PasswordHash(Bytes v) { word2003_password_hash_ = std::move(v); }
  const Bytes& OpenOfficePasswordHash() const { return open_office_password_hash_; }
  void SetOpenOfficePasswordHash(Bytes v) { open_office_password_hash_ = std::move(v); }

 private:
  bool enforce_protection_ = false;
  DocumentProtectionType protection_type_ = DocumentProtectionType::None;
  qw::HashAlgorithmType hash_algorithm_type_ = qw::HashAlgorithmType::None;
  int32_t hash_iteration_count_ = 0;
  Bytes password_hash_;
  Bytes password_prefix_;
  Bytes word2003_password_hash_;
  Bytes open_office_password_hash_;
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

  bool EnforceProtection() const { return Info().EnforceProtection(); }
  void SetEnforceProtection(bool value);
  DocumentProtectionType ProtectionType() const { return Info().ProtectionType(); }
  void SetProtectionType(DocumentProtectionType value);
  qw::HashAlgorithmType HashAlgorithmType() const { return Info().HashAlgorithmType(); }
  void SetHashAlgorithmType(qw::HashAlgorithmType value);
  int32_t HashIterationCount() const { return Info().HashIterationCount(); }
  void SetHashIterationCount(int32_t value);
  Bytes PasswordHash() const { return Info().PasswordHash(); }
  void SetPasswordHash(Bytes value);
  Bytes PasswordPrefix() const { return Info().PasswordPrefix(); }
  void SetPasswordPrefix(Bytes value);
  Bytes Word2003PasswordHash() const { return Info().Word2003PasswordHash(); }
  void SetWord2003PasswordHash(Bytes value);
  Bytes OpenOfficePasswordHash() const { return Info().OpenOfficePasswordHash(); }
  void SetOpenOfficePasswordHash(Bytes value);

 protected:
  Cache& GetCache() const override;
  DocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

}  // namespace qw
