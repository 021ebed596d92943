#include "model/formatting/character_properties.h"

#include <array>
#include <type_traits>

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

// Writes one value into a record, through the record's checked setter for the two kinds, the
// script and the size.
template <typename T>
void StoreValue(CharacterFormattingInfo& info, [[maybe_unused]] T CharacterFormattingInfo::*field,
                const T& value) {
  if constexpr (std::is_same_v<T, UnderlineType>)
    info.SetFontUnderlineType(value);
  else if constexpr (std::is_same_v<T, StrikeoutType>)
    info.SetFontStrikeoutType(value);
  else if constexpr (std::is_same_v<T, CharacterFormattingScript>)
    info.SetScript(value);
  else if constexpr (std::is_same_v<T, int32_t>)
    info.SetDoubleFontSize(value);
  else
    info.*field = value;
}

}  // namespace

DocumentModelChangeActions CharacterChangeActions(CharacterChangeKind kind) {
  static const auto kTable = BuildCharacterActions();
  return kTable[static_cast<size_t>(kind)];
}

// ---- the record ----

#define QW_DEFINE(Name, Type, Param, Use, Kind, field)                 \
  void CharacterFormattingBase::Set##Name(Param value) {               \
    if (!IsChangeAllowed()) return;                                    \
    constexpr auto option = UsedCharacterFormattingOption::Use;        \
    if (Info().field == value && Options().GetValue(option)) return;   \
    StoreValue(MutableInfo(), &CharacterFormattingInfo::field, value); \
    MutableOptions().SetValue(option, true);                           \
  }
QW_CHARACTER_VALUES(QW_DEFINE)
#undef QW_DEFINE

bool CharacterFormattingBase::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().CharacterFormattingAllowed();
}

// ---- the undoable properties ----

CharacterProperties::CharacterProperties(ICharacterPropertiesContainer* owner)
    : RichEditIndexBasedObject(owner ? owner->GetPieceTable() : nullptr), owner_(owner) {}

#define QW_DEFINE(Name, Type, Param, Use, Kind, field)          \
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
#define QW_DIFF(Name, field) \
  if (target_merged.field != source_merged.field) target.Set##Name(source_merged.field);
  QW_DIFF(AllCaps, all_caps)
  QW_DIFF(BackColor, back_color)
  QW_DIFF(FontBold, font_bold)
  QW_DIFF(FontItalic, font_italic)
  QW_DIFF(FontName, font_name)  // case-sensitive here, unlike record equality
  QW_DIFF(DoubleFontSize, double_font_size)
  QW_DIFF(FontStrikeoutType, font_strikeout_type)
  QW_DIFF(FontUnderlineType, font_underline_type)
  QW_DIFF(ForeColor, fore_color)
  QW_DIFF(Hidden, hidden)
  QW_DIFF(Script, script)
  QW_DIFF(StrikeoutColor, strikeout_color)
  QW_DIFF(StrikeoutWordsOnly, strikeout_words_only)
  QW_DIFF(UnderlineColor, underline_color)
  QW_DIFF(UnderlineWordsOnly, underline_words_only)
  QW_DIFF(NoProof, no_proof)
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
#define QW_MERGE(Name, field)                                         \
  do {                                                                \
    constexpr auto option = UsedCharacterFormattingOption::Use##Name; \
    if (!options_.GetValue(option) && options.GetValue(option)) {     \
      StoreValue(info_, &CharacterFormattingInfo::field, info.field); \
      options_.SetValue(option, true);                                \
    }                                                                 \
  } while (false)
  QW_MERGE(AllCaps, all_caps);
  QW_MERGE(BackColor, back_color);
  QW_MERGE(FontBold, font_bold);
  QW_MERGE(FontItalic, font_italic);
  QW_MERGE(FontName, font_name);
  QW_MERGE(DoubleFontSize, double_font_size);
  QW_MERGE(FontStrikeoutType, font_strikeout_type);
  QW_MERGE(FontUnderlineType, font_underline_type);
  QW_MERGE(ForeColor, fore_color);
  QW_MERGE(Script, script);
  QW_MERGE(StrikeoutColor, strikeout_color);
  QW_MERGE(StrikeoutWordsOnly, strikeout_words_only);
  QW_MERGE(UnderlineColor, underline_color);
  QW_MERGE(UnderlineWordsOnly, underline_words_only);
  QW_MERGE(Hidden, hidden);
  QW_MERGE(NoProof, no_proof);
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
