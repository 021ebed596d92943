#include "model/formatting/shape_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

// The flag is set even when the document keeps the old value, as every drawing record does.
#define QW_DEFINE(Name, Type)                                         \
  void ShapeFormatting::Set##Name(Type value) {                       \
    constexpr auto option = UsedShapeOption::Use##Name;               \
    if (Info().Name() == value && Options().GetValue(option)) return; \
    if (IsChangeAllowed()) MutableInfo().Set##Name(value);            \
    MutableOptions().SetValue(option, true);                          \
  }
QW_SHAPE_VALUES(QW_DEFINE)
#undef QW_DEFINE

bool ShapeFormatting::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().FloatingObjectsAllowed();
}

ShapeFormattingCache::ShapeFormattingCache(CustomDocumentModel* document_model,
                                           CustomPieceTable* main_piece_table) {
  const ShapeInfo defaults;
  AppendDefaultItem(ShapeFormatting(main_piece_table, document_model, &defaults, ShapeOptions()));
}

Shape::Shape(IShapeContainer* owner)
    : RichEditIndexBasedObject(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

#define QW_DEFINE(Name, Type)                                 \
  void Shape::Set##Name(Type value) {                         \
    if (Info().Info().Name() == value && Use##Name()) return; \
    SetPropertyValue([&](ShapeFormatting& record) {           \
      record.Set##Name(value);                                \
      return DrawingObjectLayoutActions();                    \
    });                                                       \
  }
QW_SHAPE_VALUES(QW_DEFINE)
#undef QW_DEFINE

Shape::Cache& Shape::GetCache() const { return DocumentModel()->Cache().ShapeFormattingCache(); }

DocumentModelChangeActions Shape::GetBatchUpdateChangeActions() const {
  return DrawingObjectLayoutActions();
}

std::unique_ptr<IndexChangedHistoryItemCore> Shape::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  return owner_->CreateShapeChangedHistoryItem(Handle(), change);
}

void Shape::OnIndexChanged() { owner_->OnShapeChanged(); }

void Shape::Reset() {
  Holder holder;
  ShapeFormatting& record = GetInfoForModification(holder);
  const auto& reset = GetCache().GetItem(0);
  record.ReplaceInfo(reset.Info(), reset.Options());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void Shape::ResetUse(ShapeOptions options) {
  Holder holder;
  ShapeFormatting& record = GetInfoForModification(holder);
  record.SetOptions(
      ShapeOptions(static_cast<uint8_t>(record.Options().Value() & ~options.Value())));
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void Shape::ResetAllUse() {
  Holder holder;
  ShapeFormatting& record = GetInfoForModification(holder);
  record.SetOptions(ShapeOptions());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

bool Shape::Equals(const Shape& other) const {
  if (DocumentModel() == other.DocumentModel()) return Index() == other.Index();
  return Info().PropertyEquals(other.Info());
}

}  // namespace qw
