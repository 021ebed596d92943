#include "model/formatting/document_settings.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

DocumentSettings::DocumentSettings(CustomDocumentModel& document_model)
    : RichEditIndexBasedObject(document_model.MainPieceTable()) {}

DocumentModelChangeActions DocumentSettings::GetBatchUpdateChangeActions() const {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetAllPrimaryLayout, A::ResetSecondaryLayout};
}

DocumentSettings::Cache& DocumentSettings::GetCache() const {
  return DocumentModel()->Cache().DocumentInfoCache();
}

#define QW_DEFINE(Name, Type, Layout)                                                 \
  void DocumentSettings::Set##Name(Type value) {                                      \
    if (Info().Name() == value) return;                                               \
    SetPropertyValue([&](DocumentInfo& info) {                                        \
      info.Set##Name(value);                                                          \
      return (Layout) ? GetBatchUpdateChangeActions() : DocumentModelChangeActions{}; \
    });                                                                               \
  }
QW_DEFINE(DefaultTabWidth, int32_t, true)
QW_DEFINE(HyphenateDocument, bool, true)
QW_DEFINE(DifferentOddAndEvenPages, bool, true)
QW_DEFINE(PageBackColor, AlphaColor, true)
QW_DEFINE(DisplayBackgroundShape, bool, true)
QW_DEFINE(UpdateDocVariablesBeforePrint, qw::UpdateDocVariablesBeforePrint, false)
#undef QW_DEFINE

}  // namespace qw
