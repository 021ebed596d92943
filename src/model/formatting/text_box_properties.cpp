#include "model/formatting/text_box_properties.h"

#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/formatting/document_cache.h"

namespace qw {

TextBoxInfo TextBoxInfo::CreateDefault(const DocumentModelUnitConverter& unit_converter) {
  TextBoxInfo info;
  info.wrap_text = true;
  info.left_margin = unit_converter.DocumentsToModelUnits(30);
  info.right_margin = info.left_margin;
  info.top_margin = unit_converter.DocumentsToModelUnits(15);
  info.bottom_margin = info.top_margin;
  return info;
}

// The flag is set even when the document keeps the old value, as every drawing record does.
#define QW_DEFINE(Name, Type)                                         \
  void TextBoxFormatting::Set##Name(Type value) {                     \
    constexpr auto option = UseTextBoxOption::Use##Name;              \
    if (Info().Name() == value && Options().GetValue(option)) return; \
    if (IsChangeAllowed()) MutableInfo().Set##Name(value);            \
    MutableOptions().SetValue(option, true);                          \
  }
QW_TEXT_BOX_VALUES(QW_DEFINE)
#undef QW_DEFINE

bool TextBoxFormatting::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().FloatingObjectsAllowed();
}

TextBoxFormattingCache::TextBoxFormattingCache(CustomDocumentModel* document_model,
                                               CustomPieceTable* main_piece_table,
                                               const DocumentModelUnitConverter& unit_converter) {
  const auto defaults = TextBoxInfo::CreateDefault(unit_converter);
  AppendDefaultItem(
      TextBoxFormatting(main_piece_table, document_model, &defaults, TextBoxOptions()));
}

TextBoxProperties::TextBoxProperties(ITextBoxPropertiesContainer* owner)
    : RichEditIndexBasedObject(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

#define QW_DEFINE(Name, Type)                                 \
  void TextBoxProperties::Set##Name(Type value) {             \
    if (Info().Info().Name() == value && Use##Name()) return; \
    SetPropertyValue([&](TextBoxFormatting& record) {         \
      record.Set##Name(value);                                \
      return DrawingObjectLayoutActions();                    \
    });                                                       \
  }
QW_TEXT_BOX_VALUES(QW_DEFINE)
#undef QW_DEFINE

TextBoxProperties::Cache& TextBoxProperties::GetCache() const {
  return DocumentModel()->Cache().TextBoxFormattingCache();
}

DocumentModelChangeActions TextBoxProperties::GetBatchUpdateChangeActions() const {
  return DrawingObjectLayoutActions();
}

std::unique_ptr<IndexChangedHistoryItemCore> TextBoxProperties::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  return owner_->CreateTextBoxChangedHistoryItem(Handle(), change);
}

void TextBoxProperties::OnIndexChanged() { owner_->OnTextBoxChanged(); }

void TextBoxProperties::Reset() {
  Holder holder;
  TextBoxFormatting& record = GetInfoForModification(holder);
  const auto& reset = GetCache().GetItem(0);
  record.ReplaceInfo(reset.Info(), reset.Options());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void TextBoxProperties::ResetUse(TextBoxOptions options) {
  Holder holder;
  TextBoxFormatting& record = GetInfoForModification(holder);
  record.SetOptions(options);
  ReplaceInfo(record, BatchUpdateChangeActions());
}

bool TextBoxProperties::Equals(const TextBoxProperties& other) const {
  if (DocumentModel() == other.DocumentModel()) return Index() == other.Index();
  return Info().PropertyEquals(other.Info());
}

}  // namespace qw
