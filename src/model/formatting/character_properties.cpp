/*
 * Maps each kind of character change to the layouts it invalidates, and implements merging,
 * diffing and the default cache records for character formatting. A setter in the header edits a
 * record and returns the actions looked up here, so the table decides how much is laid out again.
 * Merging fills in only values whose use flag is still clear, which makes the first source to set
 * a value win. Both caches get their default items in their constructors, before anything can
 * refer to them by index.
 */
#include "model/formatting/character_properties.h"

#include <array>
#include <type_traits>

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
  // One slot for each CharacterChangeKind, None to BatchUpdate, so a new kind needs a larger
  // array. None is not assigned below and keeps its empty set.
  std::array<DocumentModelChangeActions, 19> table{};
  auto at = [&](K kind) -> DocumentModelChangeActions& { return table[static_cast<size_t>(kind)]; };
  const DocumentModelChangeActions colour{A::Redraw, A::ResetCaretInputPositionFormatting};
  const DocumentModelChangeActions secondary{A::Redraw, A::ResetSecondaryLayout,
                                             A::ResetCaretInputPositionFormatting};
  // Another font may cover other characters, so runs also have to be split by charset again.
  at(K::FontName) = kLayout | DocumentModelChangeActions{A::SplitRunByCharset};
  for (K k : {K::DoubleFontSize, K::FontBold, K::FontItalic, K::FontUnderlineType,
              K::FontStrikeoutType, K::AllCaps, K::Script})
    at(k) = kLayout;
  // Colours of text and lines leave both layouts valid; the background and the words-only flags in
  // the next loop reset the secondary one as well.
  for (K k : {K::ForeColor, K::UnderlineColor, K::StrikeoutColor}) at(k) = colour;
  for (K k : {K::BackColor, K::UnderlineWordsOnly, K::StrikeoutWordsOnly}) at(k) = secondary;
  // Copies a slot, so FontName must be filled before this line, just as Hidden must be before
  // BatchUpdate.
  at(K::CharacterStyle) = at(K::FontName);
  at(K::Hidden) = kLayout | DocumentModelChangeActions{A::ValidateSelectionInterval};
  at(K::NoProof) = kLayout | DocumentModelChangeActions{A::ResetUncheckedIntervals,
                                                        A::ValidateSelectionInterval};
  at(K::BatchUpdate) = at(K::Hidden);
  return table;
}

}  // namespace

DocumentModelChangeActions CharacterChangeActions(CharacterChangeKind kind) {
  // Built on the first call and then shared; the kind is used as an index without a range check.
  static const auto kTable = BuildCharacterActions();
  return kTable[static_cast<size_t>(kind)];
}

// ---- the record ----

bool CharacterFormattingBase::IsChangeAllowed() const {
  return DocumentModel()->DocumentCapabilities().CharacterFormattingAllowed();
}

// ---- the undoable properties ----

UniqueItemsCache<CharacterFormattingBase>& CharacterTraits::GetCache(
    CustomDocumentModel& document_model) {
  return document_model.Cache().CharacterFormattingCache();
}

template class FormattingProperties<CharacterTraits>;

void CharacterProperties::Merge(const CharacterProperties& properties) {
  // The merge starts from this object's own values and flags, and the result is copied back in one
  // step. If this object sets bold off and `properties` sets bold on and italic on, the outcome is
  // bold off, italic on.
  MergedCharacterProperties merged(*this);
  merged.Merge(properties);
  CopyFrom(merged);
}

void CharacterProperties::ApplyPropertiesDiff(CharacterProperties& target,
                                              const CharacterFormattingInfo& target_merged,
                                              const CharacterFormattingInfo& source_merged) {
  // The order is the order writers and tests expect the changes in.
  namespace v = character_value;
  // All sixteen values are listed by hand; one left out would not reach the target.
  SetDifferingValues(target, target_merged, source_merged, v::kAllCaps, v::kBackColor, v::kFontBold,
                     v::kFontItalic,
                     v::kFontName,  // case-sensitive here, unlike record equality
                     v::kDoubleFontSize, v::kFontStrikeoutType, v::kFontUnderlineType,
                     v::kForeColor, v::kHidden, v::kScript, v::kStrikeoutColor,
                     v::kStrikeoutWordsOnly, v::kUnderlineColor, v::kUnderlineWordsOnly,
                     v::kNoProof);
}

// ---- merge ----

template <>
void MergedProperties<CharacterFormattingInfo, CharacterFormattingOptions,
                      CharacterProperties>::Merge(const CharacterFormattingInfo& info,
                                                  CharacterFormattingOptions options) {
  ForEachCharacterValue([&](const auto& value) {
    // Sources must therefore be merged from the most specific to the most general, for example a
    // run before its style and the document defaults.
    if (!options_.GetValue(value.option) && options.GetValue(value.option)) {
      StoreCharacterValue(info_, value, info.*value.field);
      // Marking the value as set stops later merges from replacing it, even when the stored value
      // equals the default.
      options_.SetValue(value.option, true);
    }
  });
}

void ApplyFontToCharacterProperties(ICharacterProperties& properties, const FontDescription& font) {
  properties.SetFontName(font.name);
  // Sizes are kept in half points, so 11 points become 22.
  properties.SetDoubleFontSize(font.size_in_points * 2);
  // False is written too, so applying a plain font switches off earlier bold, italic, underline
  // and strikeout.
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
  // The order of the two appends fixes the indices. The records hold the same values and differ
  // only in their flags: with none set, a merge can still fill every value; with all set, it can
  // fill none.
  AppendDefaultItem(CharacterFormattingBase(main_piece_table, document_model, &default_info,
                                            CharacterFormattingOptions()));
  AppendDefaultItem(
      CharacterFormattingBase(main_piece_table, document_model, &default_info,
                              CharacterFormattingOptions(CharacterFormattingOptions::kAll)));
}

}  // namespace qw
