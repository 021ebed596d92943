#include "model/document/simple_paragraph.h"

#include "model/core/run_base.h"
#include "model/document/simple_piece_table.h"
#include "model/document/text_runs.h"

namespace qw {

SimpleParagraph::SimpleParagraph(SimplePieceTable* pieceTable) : CustomParagraph(pieceTable) {}

SimplePieceTable* SimpleParagraph::PieceTable() const {
  return static_cast<SimplePieceTable*>(CustomParagraph::PieceTable());
}

void SimpleParagraph::SetParagraphStyleIndexCore(int32_t value) {
  paragraph_style_index_ = value;
  ResetCachedIndices(ResetFormattingCacheType::All);
  if (!IsInTree()) return;
  using A = DocumentModelChangeAction;
  PieceTable()->ApplyChangesCore({A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                  A::ResetSelectionLayout, A::ResetRuler},
                                 FirstRunIndex(), LastRunIndex());
}

void SimpleParagraph::ResetCachedIndices(ResetFormattingCacheType type) {
  if (type != ResetFormattingCacheType::Character) merged_paragraph_formatting_cache_index_ = -1;
  if (!IsInTree() || type == ResetFormattingCacheType::Paragraph) return;
  const RunCollection& runs = PieceTable()->Runs();
  for (int32_t i = FirstRunIndex(), last = LastRunIndex(); i <= last; ++i)
    static_cast<TextRunBase*>(runs.GetItem(i))->ResetCachedIndices(type);
}

void SimpleParagraph::InheritStyleAndFormattingFromCore(const SimpleParagraph& paragraph) {
  paragraph_style_index_ = paragraph.paragraph_style_index_;
  merged_paragraph_formatting_cache_index_ = paragraph.merged_paragraph_formatting_cache_index_;
}

}  // namespace qw
