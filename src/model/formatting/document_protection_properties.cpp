#include "model/formatting/document_protection_properties.h"

#include <string_view>

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

namespace {

size_t HashBytes(const std::vector<uint8_t>& bytes) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace

size_t DocumentProtectionInfo::Hash() const {
  return HashFields(enforce_protection_, protection_type_, hash_algorithm_type_,
                    hash_iteration_count_, HashBytes(password_hash_), HashBytes(password_prefix_),
                    HashBytes(word2003_password_hash_), HashBytes(open_office_password_hash_));
}

DocumentProtectionProperties::DocumentProtectionProperties(CustomDocumentModel& document_model)
    : RichEditIndexBasedObject(document_model.MainPieceTable()) {}

DocumentProtectionProperties::Cache& DocumentProtectionProperties::GetCache() const {
  return DocumentModel()->Cache().DocumentProtectionInfoCache();
}

DocumentModelChangeActions DocumentProtectionProperties::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetSecondaryLayout, A::RaiseContentChanged, A::RaiseModifiedChanged,
          A::RaiseDocumentProtectionChanged};
}

#define QW_DEFINE(Name, Type)                                \
  void DocumentProtectionProperties::Set##Name(Type value) { \
    if (Info().Name() == value) return;                      \
    SetPropertyValue([&](DocumentProtectionInfo& info) {     \
      info.Set##Name(std::move(value));                      \
      return GetBatchUpdateChangeActions();                  \
    });                                                      \
  }
QW_DEFINE(EnforceProtection, bool)
QW_DEFINE(ProtectionType, DocumentProtectionType)
QW_DEFINE(HashAlgorithmType, qw::HashAlgorithmType)
QW_DEFINE(HashIterationCount, int32_t)
QW_DEFINE(PasswordHash, Bytes)
QW_DEFINE(PasswordPrefix, Bytes)
QW_DEFINE(Word2003PasswordHash, Bytes)
QW_DEFINE(OpenOfficePasswordHash, Bytes)
#undef QW_DEFINE

}  // namespace qw
