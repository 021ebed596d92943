#include "model/formatting/character_properties.h"

#include <array>

#include "base/exception.h"
#include "model/core/custom_document_model.h"
#include "model/formatting/document_cache.h"

namespace qw {
namespace {

using A = DocumentModelChangeAction;

const DocumentModelChangeActions kLayout{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                         A::ResetSelectionLayout,
                                         A::ResetCaretInputPositionFormatting};

std::array<DocumentModelChangeActions, 19> BuildCharacterActions() {
  using K = CharacterChangeKind;
  std::array<DocumentModelChangeActions, 19> table{};
  auto at = [&](K kind) -> DocumentModelChangeActions& { return table[static_cast<size_t>(kind)]; };
  const DocumentModelChangeActions colour{A::Redraw, A::ResetCaretInputPositionFormatting};
  const DocumentModelChangeActions secondary{A::Redraw, A::ResetSecondaryLayout,
                                             A::ResetCaretInputPositionFormatting};
  at(K::FontName) = kLayout | DocumentModelChangeActions{A::SplitRunByCharset};
  for (K k : {K::DoubleFontSize, K::FontBold, K::FontItalic, K::FontUnderlineType,
              K::FontStrikeoutType, K::AllCaps, K::Script})
    at(k) = kLayout;
  for (K k : {K::ForeColor, K::UnderlineColor, K::StrikeoutColor}) at(k) = colour;
  for (K k : {K::BackColor, K::UnderlineWordsOnly, K::StrikeoutWordsOnly}) at(k) = secondary;
  at(K::CharacterStyle) = at(K::FontName);
  at(K::Hidden) = kLayout | DocumentModelChangeActions{A::ValidateSelectionInterval};
  at(K::NoProof) = kLayout | DocumentModelChangeActions{A::ResetUncheckedIntervals,
                                                        A::ValidateSelectionInterval};
  at(K::BatchUpdate) = at(K::Hidden);
  return table;
}

// SetDoubleFontSize refuses a negative size before anything changes; other values pass.
template <typename T>
void CheckPropertyValue(CharacterChangeKind, const T&) {}
void CheckPropertyValue(CharacterChangeKind kind, int32_t value) {
  if (kind == CharacterChangeKind::DoubleFontSize && value < 0) ThrowInternalException();
}

}  // namespace

DocumentModelChangeActions CharacterChangeActions(CharacterChangeKind kind) {
  static const auto table = BuildCharacterActions();
  return table[static_cast<size_t>(kind)];
}

// ---- the record ----

#define QW_DEFINE(Name, Type, Param, Use, Kind)                       \
  void CharacterFormattingBase::Set##Name(Param value) {              \
    if (!IsChangeAllowed()) return;                                   \
    constexpr auto option = UsedCharacterFormattingOption::Use;       \
    if (Info().Name() == value && Options().GetValue(option)) return; \
    MutableInfo().Set##Name(value);                                   \
    MutableOptions().SetValue(option, true);                          \
  }
QW_CHARACTER_VALUES(QW_DEFINE)
#undef QW_DEFINE

bool CharacterFormattingBase::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().CharacterFormattingAllowed();
}

// ---- the undoable properties ----

CharacterProperties::CharacterProperties(ICharacterPropertiesContainer* owner)
    : RichEditIndexBasedObject(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

#define QW_DEFINE(Name, Type, Param, Use, Kind)                 \
  void CharacterProperties::Set##Name(Param value) {            \
    CheckPropertyValue(CharacterChangeKind::Kind, value);       \
    SetPropertyValue([&](CharacterFormattingBase& record) {     \
      record.Set##Name(value);                                  \
      return CharacterChangeActions(CharacterChangeKind::Kind); \
    });                                                         \
  }
QW_CHARACTER_VALUES(QW_DEFINE)
#undef QW_DEFINE

CharacterProperties::Cache& CharacterProperties::GetCache() const {
  return DocumentModel()->Cache().CharacterFormattingCache();
}

DocumentModelChangeActions CharacterProperties::GetBatchUpdateChangeActions() const {
  return CharacterChangeActions(CharacterChangeKind::BatchUpdate);
}

std::unique_ptr<IndexChangedHistoryItemCore> CharacterProperties::CreateIndexChangedHistoryItem(
    const IndexChange& change) {
  return owner_->CreateCharacterPropertiesChangedHistoryItem(change);
}

void CharacterProperties::OnIndexChanged() { owner_->OnCharacterPropertiesChanged(); }

IObtainAffectedRangeListener* CharacterProperties::GetObtainAffectedRangeListener() const {
  return owner_->ObtainAffectedRangeListener();
}

void CharacterProperties::Reset() {
  Holder holder;
  CharacterFormattingBase& record = GetInfoForModification(holder);
  const auto& defaults = GetCache().GetItem(0);
  record.ReplaceInfo(defaults.Info(), defaults.Options());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void CharacterProperties::ResetAllUse() { ResetUse(CharacterFormattingOptions::kAll); }

void CharacterProperties::ResetUse(uint16_t mask) {
  Holder holder;
  CharacterFormattingBase& record = GetInfoForModification(holder);
  record.ResetUse(mask);
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void CharacterProperties::CopyFrom(const MergedCharacterProperties& merged) {
  Holder holder;
  CharacterFormattingBase& record = GetInfoForModification(holder);
  record.ReplaceInfo(merged.Info(), merged.Options());
  ReplaceInfo(record, BatchUpdateChangeActions());
}

void CharacterProperties::Merge(const CharacterProperties& properties) {
  MergedCharacterProperties merged(*this);
  merged.Merge(properties);
  CopyFrom(merged);
}

void CharacterProperties::ApplyPropertiesDiff(CharacterProperties& target,
                                              const CharacterFormattingInfo& target_merged,
                                              const CharacterFormattingInfo& source_merged) {
  // The order is the order writers and tests expect the changes in.
#define QW_DIFF(Name) \
  if (target_merged.Name() != source_merged.Name()) target.Set##Name(source_merged.Name());
  QW_DIFF(AllCaps)
  QW_DIFF(BackColor)
  QW_DIFF(FontBold)
  QW_DIFF(FontItalic)
  QW_DIFF(FontName)  // case-sensitive here, unlike record equality
  QW_DIFF(DoubleFontSize)
  QW_DIFF(FontStrikeoutType)
  QW_DIFF(FontUnderlineType)
  QW_DIFF(ForeColor)
  QW_DIFF(Hidden)
  QW_DIFF(Script)
  QW_DIFF(StrikeoutColor)
  QW_DIFF(StrikeoutWordsOnly)
  QW_DIFF(UnderlineColor)
  QW_DIFF(UnderlineWordsOnly)
  QW_DIFF(NoProof)
#undef QW_DIFF
}

// ---- merge ----

MergedCharacterProperties::MergedCharacterProperties(const CharacterProperties& properties)
    : MergedCharacterProperties(properties.Info().Info(), properties.Info().Options()) {}

MergedCharacterProperties::MergedCharacterProperties(const CharacterFormattingInfo& info,
                                                     CharacterFormattingOptions options)
    : options_(options) {
  info_.CopyFrom(info);
}

MergedCharacterProperties::MergedCharacterProperties(const MergedCharacterProperties& other)
    : MergedCharacterProperties(other.info_, other.options_) {}

void MergedCharacterProperties::Merge(const CharacterFormattingInfo& info,
                                      CharacterFormattingOptions options) {
#define QW_MERGE(Name)                                                \
  do {                                                                \
    constexpr auto option = UsedCharacterFormattingOption::Use##Name; \
    if (!options_.GetValue(option) && options.GetValue(option)) {     \
      info_.Set##Name(info.Name());                                   \
      options_.SetValue(option, true);                                \
    }                                                                 \
  } while (false)
  QW_MERGE(AllCaps);
  QW_MERGE(BackColor);
  QW_MERGE(FontBold);
  QW_MERGE(FontItalic);
  QW_MERGE(FontName);
  QW_MERGE(DoubleFontSize);
  QW_MERGE(FontStrikeoutType);
  QW_MERGE(FontUnderlineType);
  QW_MERGE(ForeColor);
  QW_MERGE(Script);
  QW_MERGE(StrikeoutColor);
  QW_MERGE(StrikeoutWordsOnly);
  QW_MERGE(UnderlineColor);
  QW_MERGE(UnderlineWordsOnly);
  QW_MERGE(Hidden);
  QW_MERGE(NoProof);
#undef QW_MERGE
}

void ApplyFontToCharacterProperties(ICharacterProperties& properties, const FontDescription& font) {
  properties.SetFontName(font.name);
  properties.SetDoubleFontSize(font.size_in_points * 2);
  properties.SetFontBold(font.bold);
  properties.SetFontItalic(font.italic);
  properties.SetFontUnderlineType(font.underline ? UnderlineType::Single : UnderlineType::None);
  properties.SetFontStrikeoutType(font.strikeout ? StrikeoutType::Single : StrikeoutType::None);
}

// ---- caches ----

CharacterFormattingInfoCache::CharacterFormattingInfoCache() {
  AppendDefaultItem(CharacterFormattingInfo::CreateDefaultItem());
}

CharacterFormattingCache::CharacterFormattingCache(CustomDocumentModel* document_model,
                                                   CustomPieceTable* main_piece_table,
                                                   const CharacterFormattingInfo& default_info) {
  AppendDefaultItem(CharacterFormattingBase(main_piece_table, document_model, &default_info,
                                            CharacterFormattingOptions()));
  AppendDefaultItem(
      CharacterFormattingBase(main_piece_table, document_model, &default_info,
                              CharacterFormattingOptions(CharacterFormattingOptions::kAll)));
}

}  // namespace qw
