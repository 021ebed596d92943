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

#define QW_DEFINE(Name, Type, Layout, field)                                          \
  void DocumentSettings::Set##Name(Type value) {                                      \
    if (Info().field == value) return;                                                \
    SetPropertyValue([&](DocumentInfo& info) {                                        \
      info.field = value;                                                             \
      return (Layout) ? GetBatchUpdateChangeActions() : DocumentModelChangeActions{}; \
    });                                                                               \
  }
QW_DEFINE(DefaultTabWidth, int32_t, true, default_tab_width)
QW_DEFINE(HyphenateDocument, bool, true, hyphenate_document)
QW_DEFINE(DifferentOddAndEvenPages, bool, true, different_odd_and_even_pages)
QW_DEFINE(PageBackColor, AlphaColor, true, page_back_color)
QW_DEFINE(DisplayBackgroundShape, bool, true, display_background_shape)
QW_DEFINE(UpdateDocVariablesBeforePrint, qw::UpdateDocVariablesBeforePrint, false,
          update_doc_variables_before_print)
#undef QW_DEFINE

}  // namespace qw
