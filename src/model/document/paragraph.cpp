// The full paragraph's own formatting answers: contextual spacing between neighbours of one
// style, the merge cache check, and the character properties completed by the style and the
// table cell. They sit in the root with the paragraph's virtual table, so that the story library
// below never refers to the full paragraph's type.
#include "model/core/custom_table.h"
#include "model/formatting/styles.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

const Paragraph* Paragraph::Neighbour(int32_t delta) const {
  const int32_t index = Index() + delta;
  const SimpleParagraphCollection& paragraphs = PieceTable()->Paragraphs();
  if (index < 0 || index >= paragraphs.Count()) return nullptr;
  // A full story holds only Paragraphs.
  return static_cast<const Paragraph*>(paragraphs.GetItem(index));
}

int32_t Paragraph::ContextualSpacingBefore() const {
  const Paragraph* previous = Neighbour(-1);
  if (previous && ContextualSpacing() && previous->ParagraphStyleIndex() == ParagraphStyleIndex())
    return 0;
  return SpacingBefore();
}

int32_t Paragraph::ContextualSpacingAfter() const {
  const Paragraph* next = Neighbour(1);
  if (next && ContextualSpacing() && next->ParagraphStyleIndex() == ParagraphStyleIndex()) return 0;
  return SpacingAfter();
}

bool Paragraph::TryUseParentMergedCachedResultCore(
    ParagraphMergedParagraphPropertiesCachedResult& cached_result,
    int32_t own_list_level_paragraph_properties_index,
    int32_t table_style_paragraph_properties_index) const {
  if (cached_result.ParagraphPropertiesIndex() < 0 &&
      cached_result.ParagraphStyleIndex() == ParagraphStyleIndex() &&
      cached_result.OwnListLevelParagraphPropertiesIndex() ==
          own_list_level_paragraph_properties_index &&
      cached_result.TableStyleParagraphPropertiesIndex() == table_style_paragraph_properties_index)
    return true;
  cached_result.SetParagraphPropertiesIndex(-1);
  cached_result.SetParagraphStyleIndex(ParagraphStyleIndex());
  cached_result.SetOwnListLevelParagraphPropertiesIndex(own_list_level_paragraph_properties_index);
  cached_result.SetTableStyleParagraphPropertiesIndex(table_style_paragraph_properties_index);
  return false;
}

MergedCharacterProperties Paragraph::GetMergedCharacterProperties() const {
  return GetMergedCharacterProperties({});
}

MergedCharacterProperties Paragraph::GetMergedCharacterProperties(SpecialTableStyle special) const {
  MergedCharacterProperties merged;
  if (const ParagraphStyle* style = Style()) merged.Merge(style->GetMergedCharacterProperties());
  if (const CustomTableCell* cell = GetCellCore())
    cell->MergeTableCharacterProperties(merged, special);
  merged.Merge(SimpleParagraph::GetMergedCharacterProperties());
  return merged;
}

int32_t Paragraph::GetTableStyleIndex() const {
  const CustomTableCell* cell = GetCellCore();
  return cell ? cell->GetTableStyleIndex() : -1;
}

int32_t Paragraph::GetTableStyleCharacterPropertiesIndex() const {
  const CustomTableCell* cell = GetCellCore();
  return cell ? cell->GetTableStyleCharacterPropertiesIndex() : -1;
}

}  // namespace qw
