// The document's protection: while it is enforced as read-only, only the ranges a permission
// grants to the current user can be edited. The password is kept only as hashes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace qw {

class CustomDocumentModel;
class DocumentProtectionProperties;
class IMarksDocument;

// Owned by the document model, which hands it out as Protection().
class DocumentProtection {
 public:
  // Each change is one update of `document_model`, the owner; `document` tells the format the
  // document was loaded from, which decides the stored hash a password is checked against.
  DocumentProtection(CustomDocumentModel& document_model, const IMarksDocument& document);
  virtual ~DocumentProtection();
  DocumentProtection(const DocumentProtection&) = delete;
  DocumentProtection& operator=(const DocumentProtection&) = delete;

  qw::DocumentProtectionProperties& ProtectionProperties() const { return *properties_; }
  bool IsDocumentProtectionEnabled() const;
  // An empty password protects without a password.
  void EnforceDocumentProtection(std::u16string_view password);
  // False, with nothing changed, when the password is refused.
  [[nodiscard]] bool RemoveDocumentProtection(std::u16string_view password);
  // Lifts enforcement and keeps the hashes, so protection can be enforced again with them.
  void ForceRemoveDocumentProtection();
  [[nodiscard]] virtual bool CheckDocumentProtectionPassword(std::u16string_view password) const;
  // True when nothing is expected (no password was set) or both hashes are the same bytes.
  [[nodiscard]] virtual bool CheckPasswordHash(std::span<const uint8_t> hash,
                                               std::span<const uint8_t> expected) const;

 private:
  void CreateProtectionProperties();

  CustomDocumentModel& document_model_;
  const IMarksDocument& document_;
  std::unique_ptr<qw::DocumentProtectionProperties> properties_;
};

}  // namespace qw
