#include "model/numbering/numbering_list_level.h"

#include <array>
#include <climits>
#include <string>

#include "model/formatting/document_cache.h"
#include "model/formatting/styles.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {
namespace {

// The merged formatting kept in `cache` at `index`; merged and stored there on first use.
template <typename Cache, typename Merge>
const auto& CachedMerged(Cache& cache, int32_t& index, Merge&& merge) {
  if (index < 0) index = cache.GetItemIndex(merge().Info());
  return cache.GetItem(index);
}

}  // namespace

qw::ListLevelProperties& AbstractListLevel::ListLevelProperties() const {
  return FormattingLevel().OwnListLevelProperties();
}

qw::ParagraphProperties& AbstractListLevel::ParagraphProperties() const {
  return FormattingLevel().OwnParagraphProperties();
}

qw::CharacterProperties& AbstractListLevel::CharacterProperties() const {
  return FormattingLevel().OwnCharacterProperties();
}

TabProperties& AbstractListLevel::Tabs() const { return FormattingLevel().OwnTabs(); }

const ParagraphStyle* AbstractListLevel::GetParagraphStyle() const {
  return FormattingLevel().OwnParagraphStyle();
}

SimpleDocumentModel* AbstractListLevel::DocumentModel() const {
  return FormattingLevel().OwnDocumentModel();
}

bool AbstractListLevel::BulletLevel() const {
  const ListLevelInfo& info = ListLevelProperties().Info();
  if (info.format == NumberingFormat::Bullet) return true;
  const std::u16string& pattern = info.display_format_string;
  return pattern.size() == 1 && DisplayFormatShowsNoNumber(pattern);
}

const CharacterFormattingInfo& AbstractListLevel::MergedCharacterFormatting() const {
  return FormattingLevel().OwnMergedCharacterFormatting();
}

int32_t AbstractListLevel::FontCacheIndex() const {
  const CharacterFormattingInfo& formatting = MergedCharacterFormatting();
  return CalculateFontIndex(*DocumentModel(), formatting.font_name, formatting);
}

const ParagraphFormattingInfo& AbstractListLevel::MergedParagraphFormatting() const {
  return FormattingLevel().OwnMergedParagraphFormatting();
}

ListLevel::ListLevel(SimpleDocumentModel& document_model)
    : document_model_(&document_model),
      paragraph_properties_(this),
      character_properties_(this),
      list_level_properties_(document_model),
      tabs_(this) {
  // Every numbered paragraph of the document follows its level.
  list_level_properties_.SetAffectsWholeDocument();
}

ListLevel::~ListLevel() = default;

void ListLevel::SetParagraphStyleIndex(int32_t value) {
  paragraph_style_index_ = value;
  OnParagraphStyleChanged();
}

void ListLevel::OnParagraphStyleChanged() {
  merged_paragraph_formatting_cache_index_ = -1;
  document_model_->ResetDocumentFormattingCaches(ResetFormattingCacheType::All);
}

const ParagraphStyle* ListLevel::OwnParagraphStyle() const {
  if (paragraph_style_index_ < 0) return nullptr;
  return document_model_->ParagraphStyles().GetItem(paragraph_style_index_);
}

void ListLevel::CopyFrom(const AbstractListLevel& source) {
  list_level_properties_.CopyFrom(source.ListLevelProperties().Info());
  paragraph_properties_.CopyFrom(source.ParagraphProperties().Info());
  character_properties_.CopyFrom(source.CharacterProperties().Info());
  SetParagraphStyleIndex(source.FormattingLevel().ParagraphStyleIndex());
  tabs_.CopyFrom(source.Tabs().Info());
}

std::unique_ptr<ListLevel> ListLevel::CreateLevel() const {
  return std::make_unique<ListLevel>(*document_model_);
}

std::unique_ptr<ListLevel> ListLevel::Clone() const {
  std::unique_ptr<ListLevel> copy = CreateLevel();
  copy->CopyFrom(*this);
  return copy;
}

bool ListLevel::Equals(const ListLevel& other) const {
  if (&other == this) return true;
  if (!(list_level_properties_.Info() == other.list_level_properties_.Info())) return false;
  if (!(character_properties_.Info() == other.character_properties_.Info())) return false;
  if (!(paragraph_properties_.Info() == other.paragraph_properties_.Info())) return false;
  if (!(tabs_.Info() == other.tabs_.Info())) return false;
  if (document_model_ == other.document_model_)
    return paragraph_style_index_ == other.paragraph_style_index_;
  const ParagraphStyle* style = OwnParagraphStyle();
  const ParagraphStyle* other_style = other.OwnParagraphStyle();
  if (!style || !other_style) return style == other_style;
  return style->StyleName() == other_style->StyleName();
}

MergedCharacterProperties ListLevel::GetMergedCharacterProperties() const {
  MergedCharacterProperties merged(character_properties_);
  merged.Merge(document_model_->DefaultCharacterProperties());
  return merged;
}

MergedParagraphProperties ListLevel::GetMergedParagraphProperties() const {
  MergedParagraphProperties merged(paragraph_properties_);
  merged.Merge(document_model_->DefaultParagraphProperties());
  return merged;
}

const CharacterFormattingInfo& ListLevel::OwnMergedCharacterFormatting() const {
  return CachedMerged(document_model_->Cache().MergedCharacterFormattingInfoCache(),
                      merged_character_formatting_cache_index_,
                      [&] { return GetMergedCharacterProperties(); });
}

const ParagraphFormattingInfo& ListLevel::OwnMergedParagraphFormatting() const {
  return CachedMerged(document_model_->Cache().MergedParagraphFormattingInfoCache(),
                      merged_paragraph_formatting_cache_index_,
                      [&] { return GetMergedParagraphProperties(); });
}

CustomPieceTable* ListLevel::GetPieceTable() const { return document_model_->MainPieceTable(); }

void ListLevel::OnPropertiesChanged(qw::ParagraphProperties& /*properties*/) {
  merged_paragraph_formatting_cache_index_ = -1;
  document_model_->ResetDocumentFormattingCaches(ResetFormattingCacheType::Paragraph);
}

void ListLevel::OnPropertiesChanged(qw::CharacterProperties& /*properties*/) {
  merged_character_formatting_cache_index_ = -1;
  document_model_->ResetDocumentFormattingCaches(ResetFormattingCacheType::Character);
}

void ListLevel::NotifyObtainAffectedRange(ObtainAffectedRangeEventArgs& args) {
  args.start = 0;
  args.end = INT_MAX;
}

std::unique_ptr<ListLevel> OverrideListLevel::CreateLevel() const {
  return std::make_unique<OverrideListLevel>(*OwnDocumentModel());
}

void OverrideListLevel::SetOverrideStart(bool value) {
  override_start_ = value;
  OwnDocumentModel()->OnNumberingChanged();
}

void NumberingListReferenceLevel::SetOverrideStart(bool value) {
  override_start_ = value;
  owner_->Numbering().DocumentModel().OnNumberingChanged();
}

void NumberingListReferenceLevel::SetNewStart(int32_t value) {
  new_start_ = value;
  owner_->Numbering().DocumentModel().OnNumberingChanged();
}

ListLevel& NumberingListReferenceLevel::OwnerLevel() const {
  return owner_->AbstractNumberingList().Level(level_);
}

}  // namespace qw
