#include "model/document/simple_paragraph.h"

#include "model/core/exceptions.h"
#include "model/core/run_base.h"
#include "model/document/simple_document_model.h"
#include "model/document/simple_piece_table.h"
#include "model/document/text_runs.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/styles.h"

namespace qw {

SimpleParagraph::SimpleParagraph(SimplePieceTable* piece_table)
    : CustomParagraph(piece_table),
      piece_table_(piece_table),
      paragraph_properties_(std::make_unique<qw::ParagraphProperties>(this)) {}

SimpleParagraph::~SimpleParagraph() = default;

CustomPieceTable* SimpleParagraph::GetPieceTable() { return PieceTable(); }

std::unique_ptr<IndexChangedHistoryItemCore>
SimpleParagraph::CreateParagraphPropertiesChangedHistoryItem(const IndexChange& change) {
  return std::make_unique<ParagraphParagraphPropertiesChangedHistoryItem>(PieceTable(), Index(),
                                                                          change);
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
    : RichEditHistoryItem(piece_table),
      paragraph_index_(paragraph_index),
      old_index_(old_index),
      new_index_(new_index) {}

void ChangeParagraphStyleIndexHistoryItem::UndoCore() {
  PieceTable()->Paragraphs().GetItem(paragraph_index_)->SetParagraphStyleIndexCore(old_index_);
}

void ChangeParagraphStyleIndexHistoryItem::RedoCore() {
  PieceTable()->Paragraphs().GetItem(paragraph_index_)->SetParagraphStyleIndexCore(new_index_);
}

ParagraphParagraphPropertiesChangedHistoryItem::ParagraphParagraphPropertiesChangedHistoryItem(
    SimplePieceTable* piece_table, int32_t paragraph_index, const IndexChange& change)
    : IndexChangedHistoryItemCore(piece_table, change),
      piece_table_(piece_table),
      paragraph_index_(paragraph_index) {}

IndexBasedObject* ParagraphParagraphPropertiesChangedHistoryItem::GetObject() {
  SimplePieceTable* pt = PieceTable();
  if (paragraph_index_ < 0 || paragraph_index_ >= pt->Paragraphs().Count()) return nullptr;
  return &pt->Paragraphs().GetItem(paragraph_index_)->ParagraphProperties();
}

void SimpleParagraph::SetParagraphStyleIndexCore(int32_t value) {
  paragraph_style_index_ = value;
  PieceTable()->DocumentModel()->OnNumberingChanged();  // the style may bring a list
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
    // A simple story holds only text runs.
    static_cast<TextRunBase*>(runs.GetItem(i))->ResetCachedIndices(type);
}

void SimpleParagraph::InheritStyleAndFormattingFromCore(const SimpleParagraph& paragraph) {
  paragraph_style_index_ = paragraph.paragraph_style_index_;
  paragraph_properties_->SetIndexInitial(paragraph.paragraph_properties_->Index());
  if (tabs_ || paragraph.tabs_)
    Tabs().SetIndexInitial(paragraph.tabs_ ? paragraph.tabs_->Index() : 0);
  merged_paragraph_formatting_cache_index_ = paragraph.merged_paragraph_formatting_cache_index_;
}

void SimpleParagraph::InheritStyleAndFormattingFrom(const SimpleParagraph& paragraph) {
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  SetParagraphStyleIndex(paragraph.paragraph_style_index_);
  paragraph_properties_->CopyFrom(*paragraph.paragraph_properties_);
  merged_paragraph_formatting_cache_index_ = paragraph.merged_paragraph_formatting_cache_index_;
  SetOwnTabs(*paragraph.GetOwnTabs());
}

void SimpleParagraph::ResetRunsCharacterFormatting() {
  using O = UsedCharacterFormattingOption;
  static constexpr O kCleared[] = {O::UseAllCaps,
                                   O::UseHidden,
                                   O::UseFontBold,
                                   O::UseFontItalic,
                                   O::UseFontName,
                                   O::UseDoubleFontSize,
                                   O::UseFontUnderlineType,
                                   O::UseForeColor,
                                   O::UseBackColor,
                                   O::UseScript,
                                   O::UseStrikeoutColor,
                                   O::UseFontStrikeoutType,
                                   O::UseStrikeoutWordsOnly,
                                   O::UseUnderlineColor,
                                   O::UseUnderlineWordsOnly};
  const ParagraphStyle* style = Style();
  if (!style) return;
  const CharacterFormattingOptions style_options = style->GetMergedCharacterProperties().Options();
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  for (int32_t i = FirstRunIndex(), last = LastRunIndex(); i <= last; ++i) {
    qw::CharacterProperties& properties = PieceTable()->Run(i)->CharacterProperties();
    uint16_t mask = 0;
    for (O option : kCleared)
      if (style_options.GetValue(option) && properties.UseVal(option))
        mask |= CharacterFormattingOptions::Mask(option);
    if (mask) properties.ResetUse(mask);
  }
}

bool SimpleParagraph::IsHidden() const {
  for (int32_t i = FirstRunIndex(), last = LastRunIndex(); i <= last; ++i)
    if (!PieceTable()->Run(i)->Hidden()) return false;
  return true;
}

bool SimpleParagraph::IsMergedCharacterCachedResultValid(
    const ParagraphMergedCharacterPropertiesCachedResult& cached_result) const {
  return MatchesSavedStyleState(cached_result) && cached_result.TableCell() == GetCellCore();
}

void SimpleParagraph::StoreMergedCharacterCachedResult(
    ParagraphMergedCharacterPropertiesCachedResult& cached_result) const {
  SaveStyleState(cached_result);
  cached_result.SetTableCell(GetCellCore());
}

bool SimpleParagraph::TryUseMergedCharacterCachedResult(
    ParagraphMergedCharacterPropertiesCachedResult& cached_result) const {
  if (IsMergedCharacterCachedResultValid(cached_result)) return true;
  StoreMergedCharacterCachedResult(cached_result);
  return false;
}

// A style index from a damaged file that names no style counts as no style.
const ParagraphStyle* SimpleParagraph::Style() const {
  const ParagraphStyleCollection& styles = PieceTable()->DocumentModel()->ParagraphStyles();
  if (paragraph_style_index_ < 0 || paragraph_style_index_ >= styles.Count()) return nullptr;
  return styles.GetItem(paragraph_style_index_);
}

std::unique_ptr<TabFormattingInfo> SimpleParagraph::GetParentTabs() const {
  const ParagraphStyle* style = Style();
  return style ? style->GetTabs() : std::make_unique<TabFormattingInfo>();
}

std::unique_ptr<TabFormattingInfo> SimpleParagraph::GetTabs() const {
  return OwnTabsInfo().Merge(*GetParentTabs());
}

TabProperties& SimpleParagraph::Tabs() const {
  if (!tabs_) tabs_ = std::make_unique<TabProperties>(const_cast<SimpleParagraph*>(this));
  return *tabs_;
}

const TabFormattingInfo& SimpleParagraph::OwnTabsInfo() const {
  if (tabs_) return tabs_->Info();
  return PieceTable()->DocumentModel()->Cache().TabFormattingInfoCache().GetItem(0);
}

void SimpleParagraph::RecordFramePropertiesSwap(std::unique_ptr<qw::FrameProperties> value) {
  PieceTable()
      ->DocumentModel()
      ->History()
      .Add(std::make_unique<ParagraphFramePropertiesSwapHistoryItem>(PieceTable(), Index(),
                                                                     std::move(value)))
      ->Execute();
}

qw::FrameProperties& SimpleParagraph::CreateFrameProperties() {
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  RecordFramePropertiesSwap(std::make_unique<qw::FrameProperties>(this));
  return *frame_properties_;
}

void SimpleParagraph::SetDefaultFrameProperties() {
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  if (!frame_properties_) CreateFrameProperties();
  frame_properties_->MakeDefault();
}

void SimpleParagraph::SetFrameProperties(const qw::FrameProperties* value) {
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  if (!value) {
    if (frame_properties_) RecordFramePropertiesSwap(nullptr);
    return;
  }
  if (!frame_properties_) CreateFrameProperties();
  frame_properties_->CopyFrom(*value);
}

std::unique_ptr<MergedFrameProperties> SimpleParagraph::GetMergedFrameProperties() const {
  const ParagraphStyle* style = Style();
  std::unique_ptr<MergedFrameProperties> from_style =
      style ? style->GetMergedFrameProperties() : nullptr;
  if (!frame_properties_) return from_style;
  if (frame_properties_->Index() == qw::FrameProperties::kDefaultIndex) return nullptr;
  auto merged = std::make_unique<MergedFrameProperties>(*frame_properties_);
  merged->Merge(from_style.get());
  return merged;
}

std::unique_ptr<MergedFrameProperties> SimpleParagraph::GetActualFrameProperties(bool) const {
  // Tables, whose floating position could also rule a frame out, come with their subsystem.
  if (PieceTable()->ContentType()->IsTextBox()) return nullptr;
  return GetMergedFrameProperties();
}

bool SimpleParagraph::HasParagraphFrame() const {
  std::unique_ptr<MergedFrameProperties> merged = GetMergedFrameProperties();
  return merged && merged->IsParagraphFrame();
}

ParagraphFramePropertiesSwapHistoryItem::ParagraphFramePropertiesSwapHistoryItem(
    SimplePieceTable* piece_table, int32_t paragraph_index,
    std::unique_ptr<FrameProperties> frame_properties)
    : RichEditHistoryItem(piece_table),
      paragraph_index_(paragraph_index),
      frame_properties_(std::move(frame_properties)) {}

void ParagraphFramePropertiesSwapHistoryItem::Swap() {
  SimplePieceTable* pt = PieceTable();
  if (paragraph_index_ < 0 || paragraph_index_ >= pt->Paragraphs().Count())
    ThrowInternalException();
  SimpleParagraph& paragraph = *pt->Paragraphs().GetItem(paragraph_index_);
  paragraph.SwapFrameProperties(frame_properties_);
  paragraph.ResetCachedIndices(ResetFormattingCacheType::Paragraph);
  if (paragraph.IsInTree())
    pt->ApplyChangesCore(FrameChangeActions(), paragraph.FirstRunIndex(), paragraph.LastRunIndex());
}

// A style index from a damaged file that names no style falls back to the document defaults.
MergedParagraphProperties Paragraph::GetParentMergedParagraphProperties() const {
  const ParagraphStyleCollection& styles = PieceTable()->DocumentModel()->ParagraphStyles();
  const int32_t index = ParagraphStyleIndex();
  const bool has_style = index >= 0 && index < styles.Count();
  const qw::ParagraphProperties* level = GetListLevelParagraphProperties();
  if (!level) {
    if (!has_style) return SimpleParagraph::GetParentMergedParagraphProperties();
    return styles.GetItem(index)->GetMergedWithDefaultParagraphProperties();
  }
  // A list of the paragraph's own outranks its style; a list that comes from the style ranks below
  // the style.
  MergedParagraphProperties merged;
  if (IsInNonStyleList()) merged.Merge(*level);
  if (has_style) merged.Merge(styles.GetItem(index)->GetMergedParagraphProperties());
  if (!IsInNonStyleList()) merged.Merge(*level);
  merged.Merge(SimpleParagraph::GetParentMergedParagraphProperties());
  return merged;
}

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

bool Paragraph::TryUseParentMergedCachedResult(
    ParagraphMergedParagraphPropertiesCachedResult& cached_result,
    int32_t table_style_paragraph_properties_index) const {
  // No list level carries paragraph properties of its own before numbering lists exist.
  return TryUseParentMergedCachedResultCore(cached_result, -1,
                                            table_style_paragraph_properties_index);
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
  const ParagraphStyleCollection& styles = PieceTable()->DocumentModel()->ParagraphStyles();
  const int32_t index = ParagraphStyleIndex();
  if (index < 0 || index >= styles.Count()) return SimpleParagraph::GetMergedCharacterProperties();
  return styles.GetItem(index)->GetMergedWithDefaultCharacterProperties();
}

}  // namespace qw
