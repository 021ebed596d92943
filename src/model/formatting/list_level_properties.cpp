#include "model/formatting/list_level_properties.h"

#include <type_traits>

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

ListLevelProperties::ListLevelProperties(CustomDocumentModel& document_model)
    : RichEditIndexBasedObject(document_model.MainPieceTable()) {}

DocumentModelChangeActions ListLevelProperties::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
}

namespace {

// Writes one value into a record, through the record's checked setter for the start and the
// restart level.
template <typename T>
void StoreValue(ListLevelInfo& info, T ListLevelInfo::*field, const T& value) {
  if constexpr (std::is_same_v<T, int32_t>) {
    if (field == &ListLevelInfo::start) return info.SetStart(value);
    if (field == &ListLevelInfo::relative_restart_level) return info.SetRelativeRestartLevel(value);
  }
  info.*field = value;
}

}  // namespace

#define QW_DEFINE(Name, Type, Param, Layout, field)                                   \
  void ListLevelProperties::Set##Name(Param value) {                                  \
    if (Info().field == value) return;                                                \
    SetPropertyValue([&](ListLevelInfo& info) {                                       \
      StoreValue(info, &ListLevelInfo::field, value);                                 \
      return (Layout) ? GetBatchUpdateChangeActions() : DocumentModelChangeActions{}; \
    });                                                                               \
  }
QW_LIST_LEVEL_VALUES(QW_DEFINE)
#undef QW_DEFINE

void ListLevelProperties::OnIndexChanged() { DocumentModel()->OnNumberingChanged(); }

std::unique_ptr<ListLevelProperties> ListLevelProperties::Clone() const {
  auto copy = std::make_unique<ListLevelProperties>(*DocumentModel());
  copy->SetIndexInitial(Index());
  return copy;
}

ListLevelProperties::Cache& ListLevelProperties::GetCache() const {
  return DocumentModel()->Cache().ListLevelInfoCache();
}

}  // namespace qw
