#include "model/document/simple_paragraph.h"

#include "model/core/run_base.h"
#include "model/document/simple_document_model.h"
#include "model/document/simple_piece_table.h"
#include "model/document/text_runs.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/styles.h"

namespace qw {

SimpleParagraph::SimpleParagraph(SimplePieceTable* piece_table)
    : CustomParagraph(piece_table),
      paragraph_properties_(std::make_unique<qw::ParagraphProperties>(this)) {}

SimpleParagraph::~SimpleParagraph() = default;

CustomPieceTable* SimpleParagraph::GetPieceTable() { return PieceTable(); }

std::unique_ptr<IndexChangedHistoryItemCore>
SimpleParagraph::CreateParagraphPropertiesChangedHistoryItem() {
  return std::make_unique<ParagraphPropertiesChangedHistoryItem>(PieceTable(), Index());
}

void SimpleParagraph::NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) {
  args.start = FirstRunIndex();
  args.end = LastRunIndex();
}

MergedParagraphProperties SimpleParagraph::GetParentMergedParagraphProperties() const {
  return MergedParagraphProperties(PieceTable()->DocumentModel()->DefaultParagraphProperties());
}

MergedParagraphProperties SimpleParagraph::GetMergedParagraphProperties() const {
  MergedParagraphProperties merged(*paragraph_properties_);
  merged.Merge(GetParentMergedParagraphProperties());
  return merged;
}

MergedCharacterProperties SimpleParagraph::GetMergedCharacterProperties() const {
  return MergedCharacterProperties(PieceTable()->DocumentModel()->DefaultCharacterProperties());
}

const ParagraphFormattingInfo& SimpleParagraph::MergedParagraphFormatting() const {
  ParagraphFormattingInfoCache& cache =
      PieceTable()->DocumentModel()->Cache().MergedParagraphFormattingInfoCache();
  if (merged_paragraph_formatting_cache_index_ < 0)
    merged_paragraph_formatting_cache_index_ =
        cache.GetItemIndex(GetMergedParagraphProperties().Info());
  return cache.GetItem(merged_paragraph_formatting_cache_index_);
}

void SimpleParagraph::SetParagraphStyleIndex(int32_t value) {
  if (value == paragraph_style_index_) return;
  SimpleDocumentModel& model = *PieceTable()->DocumentModel();
  model.BeginUpdate();
  try {
    model.History()
        .Add(std::make_unique<ChangeParagraphStyleIndexHistoryItem>(PieceTable(), Index(),
                                                                    paragraph_style_index_, value))
        ->Execute();
  } catch (...) {
    model.EndUpdate();
    throw;
  }
  model.EndUpdate();
}

ChangeParagraphStyleIndexHistoryItem::ChangeParagraphStyleIndexHistoryItem(
    SimplePieceTable* piece_table, int32_t paragraph_index, int32_t old_index, int32_t new_index)
    : HistoryItem(piece_table),
      paragraph_index_(paragraph_index),
      old_index_(old_index),
      new_index_(new_index) {}

void ChangeParagraphStyleIndexHistoryItem::UndoCore() {
  static_cast<SimplePieceTable*>(PieceTable())
      ->Paragraphs()
      .GetItem(paragraph_index_)
      ->SetParagraphStyleIndexCore(old_index_);
}

void ChangeParagraphStyleIndexHistoryItem::RedoCore() {
  static_cast<SimplePieceTable*>(PieceTable())
      ->Paragraphs()
      .GetItem(paragraph_index_)
      ->SetParagraphStyleIndexCore(new_index_);
}

ParagraphPropertiesChangedHistoryItem::ParagraphPropertiesChangedHistoryItem(
    SimplePieceTable* piece_table, int32_t paragraph_index)
    : IndexChangedHistoryItemCore(piece_table), paragraph_index_(paragraph_index) {}

IndexBasedObject* ParagraphPropertiesChangedHistoryItem::GetObject() {
  auto* pt = static_cast<SimplePieceTable*>(PieceTable());
  if (paragraph_index_ < 0 || paragraph_index_ >= pt->Paragraphs().Count()) return nullptr;
  return &pt->Paragraphs().GetItem(paragraph_index_)->ParagraphProperties();
}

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
  paragraph_properties_->SetIndexInitial(paragraph.paragraph_properties_->Index());
  merged_paragraph_formatting_cache_index_ = paragraph.merged_paragraph_formatting_cache_index_;
}

// A style index from a damaged file that names no style falls back to the document defaults.
MergedParagraphProperties Paragraph::GetParentMergedParagraphProperties() const {
  const ParagraphStyleCollection& styles = PieceTable()->DocumentModel()->ParagraphStyles();
  const int32_t index = ParagraphStyleIndex();
  if (index < 0 || index >= styles.Count())
    return SimpleParagraph::GetParentMergedParagraphProperties();
  return styles.GetItem(index)->GetMergedWithDefaultParagraphProperties();
}

MergedCharacterProperties Paragraph::GetMergedCharacterProperties() const {
  const ParagraphStyleCollection& styles = PieceTable()->DocumentModel()->ParagraphStyles();
  const int32_t index = ParagraphStyleIndex();
  if (index < 0 || index >= styles.Count()) return SimpleParagraph::GetMergedCharacterProperties();
  return styles.GetItem(index)->GetMergedWithDefaultCharacterProperties();
}

}  // namespace qw
