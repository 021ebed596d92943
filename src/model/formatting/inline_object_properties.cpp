#include "model/formatting/inline_object_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

DocumentModelChangeActions InlineObjectLayoutChangeActions() {
  using A = DocumentModelChangeAction;
  return {A::Redraw,
          A::ResetPrimaryLayout,
          A::ResetSecondaryLayout,
          A::ResetSelectionLayout,
          A::ResetCaretInputPositionFormatting,
          A::ResetRuler};
}

InlinePictureProperties::InlinePictureProperties(IPropertiesOwner<InlinePictureProperties>* owner)
    : InlineObjectProperties(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

#define QW_DEFINE(Name, Type, Layout, field)                                              \
  void InlinePictureProperties::Set##Name(Type value) {                                   \
    if (Info().field == value) return;                                                    \
    SetPropertyValue([&](InlinePictureInfo& info) {                                       \
      info.field = value;                                                                 \
      return (Layout) ? InlineObjectLayoutChangeActions() : DocumentModelChangeActions{}; \
    });                                                                                   \
  }
QW_DEFINE(FillColor, AlphaColor, true, fill_color)
QW_DEFINE(Sizing, ImageSizeMode, true, sizing)
QW_DEFINE(LockAspectRatio, bool, false, lock_aspect_ratio)
QW_DEFINE(PseudoInline, bool, false, pseudo_inline)
QW_DEFINE(ResizingShadowDisplayMode, qw::ResizingShadowDisplayMode, false,
          resizing_shadow_display_mode)
#undef QW_DEFINE

InlinePictureProperties::Cache& InlinePictureProperties::GetCache() const {
  return DocumentModel()->Cache().InlinePictureInfoCache();
}

std::unique_ptr<IndexChangedHistoryItemCore> InlinePictureProperties::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  return owner_->CreatePropertiesChangedHistoryItem(*this, change);
}

void InlinePictureProperties::OnIndexChanged() { owner_->OnPropertiesChanged(*this); }

InlineCustomObjectProperties::Cache& InlineCustomObjectProperties::GetCache() const {
  return DocumentModel()->Cache().InlineCustomObjectInfoCache();
}

}  // namespace qw
