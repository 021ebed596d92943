#include "formats/rtf/import/style_character_values.h"

#include "model/formatting/styles.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw::rtf {

MergedCharacterProperties StyleCharacterValues(const CharacterStyle* character_style,
                                               const Paragraph& paragraph,
                                               SpecialTableStyle table_style) {
  MergedCharacterProperties merged;
  if (character_style) merged.Merge(character_style->GetMergedCharacterProperties());
  // A style index from a damaged file that names no style adds nothing.
  const ParagraphStyleCollection& styles =
      paragraph.PieceTable()->DocumentModel()->ParagraphStyles();
  const int32_t index = paragraph.ParagraphStyleIndex();
  if (index >= 0 && index < styles.Count())
    merged.Merge(styles.GetItem(index)->GetMergedCharacterProperties());
  if (const CustomTableCell* cell = paragraph.GetCellCore())
    cell->MergeTableCharacterProperties(merged, table_style);
  return merged;
}

}  // namespace qw::rtf
