#include "model/story/simple_paragraph.h"

#include <climits>

#include "model/core/run_base.h"
#include "model/formatting/document_cache.h"
#include "model/formatting/styles.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"
#include "model/story/story_tiers.h"
#include "model/story/text_runs.h"

namespace qw {

class SimpleParagraph::OwnProperties final : public IPropertiesOwner<qw::ParagraphProperties>,
                                             public IPropertiesOwner<qw::FrameProperties>,
                                             public IObtainAffectedRangeListener {
 public:
  OwnProperties(SimpleParagraph& paragraph, int32_t index)
      : paragraph_(paragraph), properties(this) {
    properties.SetIndexInitial(index);
  }

  CustomPieceTable* GetPieceTable() const override { return paragraph_.PieceTable(); }
  using IPropertiesOwner<qw::FrameProperties>::CreatePropertiesChangedHistoryItem;
  std::unique_ptr<IndexChangedHistoryItemCore> CreatePropertiesChangedHistoryItem(
      qw::ParagraphProperties& /*properties*/, const IndexChange& change) override {
    return paragraph_.CreateParagraphPropertiesChangedHistoryItem(change);
  }
  // The item finds the properties by the paragraph's index.
  using IPropertiesOwner<qw::FrameProperties>::ExecuteUnrecordedPropertiesChange;
  void ExecuteUnrecordedPropertiesChange(qw::ParagraphProperties& /*properties*/,
                                         const IndexChange& change) override {
    paragraph_.CreateParagraphPropertiesChangedHistoryItem(change)->Execute();
  }
  void OnPropertiesChanged(qw::ParagraphProperties& /*properties*/) override {
    paragraph_.OnParagraphPropertiesChanged();
  }
  void OnPropertiesChanged(qw::FrameProperties& /*properties*/) override {
    paragraph_.OnParagraphPropertiesChanged();
  }
  IObtainAffectedRangeListener* ObtainAffectedRangeListener() override { return this; }
  void NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) override {
    paragraph_.NotifyObtainAffectedRange(args);
  }

 private:
  SimpleParagraph& paragraph_;

 public:
  qw::ParagraphProperties properties;  // made after paragraph_, which its constructor asks
  std::unique_ptr<TabProperties> tabs;
  std::unique_ptr<qw::FrameProperties> frame_properties;
};

SimpleParagraph::SimpleParagraph(SimplePieceTable* piece_table) : CustomParagraph(piece_table) {}

SimpleParagraph::~SimpleParagraph() = default;

SimplePieceTable* SimpleParagraph::PieceTable() const {
  return AsSimplePieceTable(CustomParagraph::PieceTable());
}

IParagraphBoxCollection* SimpleParagraph::BoxCollection() const {
  if (!box_collection_) box_collection_ = CreateBoxCollection();
  return box_collection_.get();
}

void SimpleParagraph::HandOverBoxes(int32_t length, SimpleParagraph& other, bool head_stays) {
  IParagraphBoxCollection* boxes = BoxCollection();
  IParagraphBoxCollection* other_boxes = other.BoxCollection();
  if (!boxes || !other_boxes) return;
  boxes->HandOverHead(length, *other_boxes);
  if (head_stays) SwapBoxCollection(other);
}

void SimpleParagraph::JoinBoxes(SimpleParagraph& next, bool into_next) {
  IParagraphBoxCollection* boxes = BoxCollection();
  IParagraphBoxCollection* next_boxes = next.BoxCollection();
  if (!boxes || !next_boxes) return;
  boxes->TakeOverNext(*next_boxes);
  if (into_next) SwapBoxCollection(next);
}

SimpleParagraph::OwnProperties& SimpleParagraph::Own() const {
  if (OwnProperties* own = own_properties_.Object()) return *own;
  auto* self = const_cast<SimpleParagraph*>(this);
  return own_properties_.SetObject(std::make_unique<OwnProperties>(*self, own_properties_.Index()));
}

qw::ParagraphProperties& SimpleParagraph::ParagraphProperties() const { return Own().properties; }

int32_t SimpleParagraph::ParagraphPropertiesIndex() const {
  OwnProperties* own = own_properties_.Object();
  return own ? own->properties.Index() : own_properties_.Index();
}

const ParagraphFormattingBase& SimpleParagraph::ParagraphPropertiesInfo() const {
  if (OwnProperties* own = own_properties_.Object()) return own->properties.Info();
  return PieceTable()->DocumentModel()->Cache().ParagraphFormattingCache().GetItem(
      own_properties_.Index());
}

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
  const ParagraphFormattingBase& own = ParagraphPropertiesInfo();
  MergedParagraphProperties merged(own.Info(), own.Options());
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
  DocumentModelUpdateScope update(model);
  model.History()
      .Add(std::make_unique<ChangeParagraphStyleIndexHistoryItem>(PieceTable(), Index(),
                                                                  paragraph_style_index_, value))
      ->Execute();
}

namespace {

DocumentModelChangeActions NumberingChangeActions() {
  using A = DocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
          A::ForceResetHorizontalRuler};
}

}  // namespace

int32_t SimpleParagraph::GetOwnNumberingListIndex() const {
  return list_reference_ == 0 ? -1 : PieceTable()->ListReferenceOf(list_reference_).first;
}

int32_t SimpleParagraph::GetOwnListLevelIndex() const {
  return list_reference_ == 0 ? 0 : PieceTable()->ListReferenceOf(list_reference_).second;
}

void SimpleParagraph::SetNumberingListIndex(int32_t index) {
  list_reference_ = PieceTable()->ListReferenceId(index, GetOwnListLevelIndex());
  PieceTable()->DocumentModel()->OnNumberingChanged();
  ResetCachedIndices(ResetFormattingCacheType::All);
  if (FirstRunIndex() >= 0)
    PieceTable()->ApplyChangesCore(NumberingChangeActions(), FirstRunIndex(), INT_MAX);
}

void SimpleParagraph::SetListLevelIndex(int32_t index) {
  list_reference_ = PieceTable()->ListReferenceId(GetOwnNumberingListIndex(), index);
  PieceTable()->DocumentModel()->OnNumberingChanged();
  if (PieceTable()->DocumentModel()->IsUpdateLocked() && FirstRunIndex() >= 0)
    PieceTable()->ApplyChangesCore(NumberingChangeActions(), FirstRunIndex(), INT_MAX);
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
  if (OwnProperties* own = own_properties_.Object())
    own->properties.SetIndexInitial(paragraph.ParagraphPropertiesIndex());
  else
    own_properties_.SetIndex(paragraph.ParagraphPropertiesIndex());
  const TabProperties* source_tabs = paragraph.OwnTabs();
  if (OwnTabs() || source_tabs) Tabs().SetIndexInitial(source_tabs ? source_tabs->Index() : 0);
  // Worked out afresh: the list and the cell the other paragraph's look also comes from are not
  // taken along.
  merged_paragraph_formatting_cache_index_ = -1;
}

void SimpleParagraph::InheritStyleAndFormattingFrom(const SimpleParagraph& paragraph) {
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  SetParagraphStyleIndex(paragraph.paragraph_style_index_);
  ParagraphProperties().CopyFrom(paragraph.ParagraphProperties());
  SetOwnTabs(*paragraph.GetOwnTabs());
  // The source's merged formatting may hold its list level's indents, and its list is not
  // copied: this paragraph's own merge is made when it is next read.
  merged_paragraph_formatting_cache_index_ = -1;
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
      if (style_options.GetValue(option) && properties.GetUse(option))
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
  OwnProperties& own = Own();
  if (!own.tabs) own.tabs = std::make_unique<TabProperties>(&own);
  return *own.tabs;
}

const TabProperties* SimpleParagraph::OwnTabs() const {
  OwnProperties* own = own_properties_.Object();
  return own ? own->tabs.get() : nullptr;
}

const TabFormattingInfo& SimpleParagraph::OwnTabsInfo() const {
  if (const TabProperties* tabs = OwnTabs()) return tabs->Info();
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

qw::FrameProperties* SimpleParagraph::FrameProperties() const {
  OwnProperties* own = own_properties_.Object();
  return own ? own->frame_properties.get() : nullptr;
}

void SimpleParagraph::SwapFrameProperties(std::unique_ptr<qw::FrameProperties>& value) {
  Own().frame_properties.swap(value);
}

qw::FrameProperties& SimpleParagraph::CreateFrameProperties() {
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  RecordFramePropertiesSwap(std::make_unique<qw::FrameProperties>(&Own()));
  return *FrameProperties();
}

void SimpleParagraph::SetDefaultFrameProperties() {
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  if (!FrameProperties()) CreateFrameProperties();
  FrameProperties()->MakeDefault();
}

void SimpleParagraph::SetFrameProperties(const qw::FrameProperties* value) {
  DocumentModelUpdateScope update(*PieceTable()->DocumentModel());
  if (!value) {
    if (FrameProperties()) RecordFramePropertiesSwap(nullptr);
    return;
  }
  if (!FrameProperties()) CreateFrameProperties();
  FrameProperties()->CopyFrom(*value);
}

std::unique_ptr<MergedFrameProperties> SimpleParagraph::GetMergedFrameProperties() const {
  const ParagraphStyle* style = Style();
  std::unique_ptr<MergedFrameProperties> from_style =
      style ? style->GetMergedFrameProperties() : nullptr;
  const qw::FrameProperties* own = FrameProperties();
  if (!own) return from_style;
  if (own->Index() == qw::FrameProperties::kDefaultIndex) return nullptr;
  auto merged = std::make_unique<MergedFrameProperties>(*own);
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

}  // namespace qw
