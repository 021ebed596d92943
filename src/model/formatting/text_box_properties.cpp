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

UniqueItemsCache<TextBoxFormatting>& TextBoxTraits::GetCache(CustomDocumentModel& document_model) {
  return document_model.Cache().TextBoxFormattingCache();
}

template class FormattingProperties<TextBoxTraits>;

}  // namespace qw
