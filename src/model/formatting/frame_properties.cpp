#include "model/formatting/frame_properties.h"

#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {

DocumentModelChangeActions FrameChangeActions() {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
          A::ResetRuler};
}

#define QW_DEFINE(Name, Type, field)                                 \
  void ParagraphFrameFormattingBase::Set##Name(Type value) {         \
    constexpr auto option = ParagraphFrameOption::Use##Name;         \
    if (Info().field == value && Options().GetValue(option)) return; \
    if (!IsChangeAllowed()) return;                                  \
    MutableInfo().field = value;                                     \
    MutableOptions().SetValue(option, true);                         \
  }
QW_FRAME_VALUES(QW_DEFINE)
#undef QW_DEFINE

bool ParagraphFrameFormattingBase::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().ParagraphFormattingAllowed();
}

FrameProperties::FrameProperties(IParagraphPropertiesContainer* owner)
    : RichEditIndexBasedObject(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

#define QW_DEFINE(Name, Type, field)                             \
  void FrameProperties::Set##Name(Type value) {                  \
    if (Info().Info().field == value && Use##Name()) return;     \
    SetPropertyValue([&](ParagraphFrameFormattingBase& record) { \
      record.Set##Name(value);                                   \
      return FrameChangeActions();                               \
    });                                                          \
  }
QW_FRAME_VALUES(QW_DEFINE)
#undef QW_DEFINE

FrameProperties::Cache& FrameProperties::GetCache() const {
  return DocumentModel()->Cache().ParagraphFrameFormattingCache();
}

DocumentModelChangeActions FrameProperties::GetBatchUpdateChangeActions() const {
  return FrameChangeActions();
}

std::unique_ptr<IndexChangedHistoryItemCore> FrameProperties::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  // A paragraph frees or replaces its frame properties freely; the item holds the object's
  // handle, so an undo after that finds no object instead of a dangling one.
  return std::make_unique<IndexChangedHistoryItem>(DocumentModel()->MainPieceTable(), Handle(),
                                                   change);
}

void FrameProperties::OnIndexChanged() { owner_->OnParagraphPropertiesChanged(); }

IObtainAffectedRangeListener* FrameProperties::GetObtainAffectedRangeListener() const {
  return owner_->ObtainAffectedRangeListener();
}

void FrameProperties::Reset() {
  Holder holder;
  ParagraphFrameFormattingBase& record = GetInfoForModification(holder);
  const auto& reset = GetCache().GetItem(kResetIndex);
  record.ReplaceInfo(reset.Info(), reset.Options());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void FrameProperties::ResetUse(uint32_t mask) {
  Holder holder;
  ParagraphFrameFormattingBase& record = GetInfoForModification(holder);
  record.ResetUse(mask);
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void FrameProperties::ResetAllUse() {
  Holder holder;
  ParagraphFrameFormattingBase& record = GetInfoForModification(holder);
  record.SetOptions(ParagraphFrameFormattingOptions());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void FrameProperties::MakeDefault() { ChangeIndexCore(kDefaultIndex, BatchUpdateChangeActions()); }

void FrameProperties::CopyFrom(const MergedFrameProperties& merged) {
  Holder holder;
  ParagraphFrameFormattingBase& record = GetInfoForModification(holder);
  record.ReplaceInfo(merged.Info(), merged.Options());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

bool FrameProperties::CanMerge(const FrameProperties& other) const {
  return CanMergeFrames(Info().Info(), Info().Options(), other.Info().Info(),
                        other.Info().Options());
}

void FrameProperties::Merge(const FrameProperties& other) {
  MergedFrameProperties merged(*this);
  merged.Merge(&other);
  CopyFrom(merged);
}

bool FrameProperties::Equals(const FrameProperties& other) const {
  if (DocumentModel() == other.DocumentModel()) return Index() == other.Index();
  return Info().PropertyEquals(other.Info());
}

void FrameProperties::ApplyPropertiesDiff(FrameProperties& target,
                                          const ParagraphFrameFormattingInfo& target_merged,
                                          const ParagraphFrameFormattingInfo& source_merged) {
#define QW_DIFF(Name, Type, field) \
  if (target_merged.field != source_merged.field) target.Set##Name(source_merged.field);
  QW_FRAME_VALUES(QW_DIFF)
#undef QW_DIFF
}

MergedFrameProperties::MergedFrameProperties(const FrameProperties& properties)
    : options_(properties.Info().Options()) {
  info_.CopyFrom(properties.Info().Info());
}

MergedFrameProperties::MergedFrameProperties(const MergedFrameProperties& other)
    : options_(other.options_) {
  info_.CopyFrom(other.info_);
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
