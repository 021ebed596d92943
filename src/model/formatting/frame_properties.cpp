#include "model/formatting/frame_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

DocumentModelChangeActions FrameChangeActions() {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
          A::ResetRuler};
}

bool ParagraphFrameFormattingBase::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().ParagraphFormattingAllowed();
}

UniqueItemsCache<ParagraphFrameFormattingBase>& FrameTraits::GetCache(
    CustomDocumentModel& document_model) {
  return document_model.Cache().ParagraphFrameFormattingCache();
}

template class FormattingProperties<FrameTraits>;

std::unique_ptr<IndexChangedHistoryItemCore> FrameProperties::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  return std::make_unique<IndexChangedHistoryItem>(DocumentModel()->MainPieceTable(), Handle(),
                                                   change);
}

void FrameProperties::MakeDefault() { ChangeIndexCore(kDefaultIndex, BatchUpdateChangeActions()); }

bool FrameProperties::CanMerge(const FrameProperties& other) const {
  return CanMergeFrames(Info().Info(), Info().Options(), other.Info().Info(),
                        other.Info().Options());
}

void FrameProperties::Merge(const FrameProperties& other) {
  MergedFrameProperties merged(*this);
  merged.Merge(&other);
  CopyFrom(merged);
}

void FrameProperties::ApplyPropertiesDiff(FrameProperties& target,
                                          const ParagraphFrameFormattingInfo& target_merged,
                                          const ParagraphFrameFormattingInfo& source_merged) {
  ForEachFrameValue([&](const auto& value) {
    if (target_merged.*value.field != source_merged.*value.field)
      target.Set(value, source_merged.*value.field);
  });
}

void MergedFrameProperties::Merge(const FrameProperties* properties) {
  if (properties)
    MergeFrameValues(info_, options_, properties->Info().Info(), properties->Info().Options());
}

void MergedFrameProperties::Merge(const MergedFrameProperties* other) {
  if (other) MergeFrameValues(info_, options_, other->info_, other->options_);
}

ParagraphFrameFormattingCache::ParagraphFrameFormattingCache(CustomDocumentModel* document_model,
                                                             CustomPieceTable* main_piece_table) {
  const auto defaults = ParagraphFrameFormattingInfo::CreateDefaultInfo();
  for (auto options : {ParagraphFrameFormattingOptions::CreateEmpty(),
                       ParagraphFrameFormattingOptions::CreateAllUsed(),
                       ParagraphFrameFormattingOptions::CreateAllUsed()})
    AppendDefaultItem(
        ParagraphFrameFormattingBase(main_piece_table, document_model, &defaults, options));
}

}  // namespace qw
