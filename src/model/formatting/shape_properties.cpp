#include "model/formatting/shape_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

bool ShapeFormatting::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().FloatingObjectsAllowed();
}

ShapeFormattingCache::ShapeFormattingCache(CustomDocumentModel* document_model,
                                           CustomPieceTable* main_piece_table) {
  const ShapeInfo defaults;
  AppendDefaultItem(ShapeFormatting(main_piece_table, document_model, &defaults, ShapeOptions()));
}

UniqueItemsCache<ShapeFormatting>& ShapeTraits::GetCache(CustomDocumentModel& document_model) {
  return document_model.Cache().ShapeFormattingCache();
}

template class FormattingProperties<ShapeTraits>;

}  // namespace qw
