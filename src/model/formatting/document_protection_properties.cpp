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
  return HashFields(enforce_protection, protection_type, hash_algorithm_type, hash_iteration_count,
                    HashBytes(password_hash), HashBytes(password_prefix),
                    HashBytes(word2003_password_hash), HashBytes(open_office_password_hash));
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

}  // namespace qw
