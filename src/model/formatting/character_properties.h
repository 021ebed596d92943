// Undoable character formatting of a run or a style, its cached records and the merge that
// resolves a run's look over its styles and the document defaults.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "base/exception.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/formatting_properties.h"
#include "model/formatting/formatting_record.h"
#include "model/formatting/unique_items_cache.h"

namespace qw {

class DocumentModelUnitConverter;

enum class CharacterChangeKind : uint8_t {
  None,
  FontName,
  DoubleFontSize,
  FontBold,
  FontItalic,
  FontUnderlineType,
  FontStrikeoutType,
  AllCaps,
  ForeColor,
  BackColor,
  UnderlineColor,
  StrikeoutColor,
  UnderlineWordsOnly,
  StrikeoutWordsOnly,
  Script,
  CharacterStyle,
  Hidden,
  NoProof,
  BatchUpdate
};
DocumentModelChangeActions CharacterChangeActions(CharacterChangeKind kind);

// One character value: its field in the record, its use flag and the kind of change it makes.
template <typename V>
struct CharacterValue {
  using Type = V;
  V CharacterFormattingInfo::*field;
  UsedCharacterFormattingOption option;
  CharacterChangeKind kind;
};

namespace character_value {
using I = CharacterFormattingInfo;
using O = UsedCharacterFormattingOption;
using K = CharacterChangeKind;
inline constexpr CharacterValue<bool> kAllCaps{&I::all_caps, O::UseAllCaps, K::AllCaps};
inline constexpr CharacterValue<AlphaColor> kBackColor{&I::back_color, O::UseBackColor,
                                                       K::BackColor};
inline constexpr CharacterValue<int32_t> kDoubleFontSize{&I::double_font_size, O::UseDoubleFontSize,
                                                         K::DoubleFontSize};
inline constexpr CharacterValue<bool> kFontBold{&I::font_bold, O::UseFontBold, K::FontBold};
inline constexpr CharacterValue<AlphaColor> kForeColor{&I::fore_color, O::UseForeColor,
                                                       K::ForeColor};
inline constexpr CharacterValue<bool> kFontItalic{&I::font_italic, O::UseFontItalic, K::FontItalic};
inline constexpr CharacterValue<std::u16string> kFontName{&I::font_name, O::UseFontName,
                                                          K::FontName};
inline constexpr CharacterValue<UnderlineType> kFontUnderlineType{
    &I::font_underline_type, O::UseFontUnderlineType, K::FontUnderlineType};
inline constexpr CharacterValue<StrikeoutType> kFontStrikeoutType{
    &I::font_strikeout_type, O::UseFontStrikeoutType, K::FontStrikeoutType};
inline constexpr CharacterValue<bool> kHidden{&I::hidden, O::UseHidden, K::Hidden};
inline constexpr CharacterValue<bool> kNoProof{&I::no_proof, O::UseNoProof, K::NoProof};
inline constexpr CharacterValue<CharacterFormattingScript> kScript{&I::script, O::UseScript,
                                                                   K::Script};
inline constexpr CharacterValue<AlphaColor> kStrikeoutColor{
    &I::strikeout_color, O::UseStrikeoutColor, K::StrikeoutColor};
inline constexpr CharacterValue<bool> kStrikeoutWordsOnly{
    &I::strikeout_words_only, O::UseStrikeoutWordsOnly, K::StrikeoutWordsOnly};
inline constexpr CharacterValue<AlphaColor> kUnderlineColor{
    &I::underline_color, O::UseUnderlineColor, K::UnderlineColor};
inline constexpr CharacterValue<bool> kUnderlineWordsOnly{
    &I::underline_words_only, O::UseUnderlineWordsOnly, K::UnderlineWordsOnly};
}  // namespace character_value

// Calls `visit` with each of the sixteen values.
template <typename Visit>
void ForEachCharacterValue(Visit&& visit) {
  namespace v = character_value;
  visit(v::kAllCaps);
  visit(v::kBackColor);
  visit(v::kDoubleFontSize);
  visit(v::kFontBold);
  visit(v::kForeColor);
  visit(v::kFontItalic);
  visit(v::kFontName);
  visit(v::kFontUnderlineType);
  visit(v::kFontStrikeoutType);
  visit(v::kHidden);
  visit(v::kNoProof);
  visit(v::kScript);
  visit(v::kStrikeoutColor);
  visit(v::kStrikeoutWordsOnly);
  visit(v::kUnderlineColor);
  visit(v::kUnderlineWordsOnly);
}

// Writes one value into a record as its checked setters do (the two line kinds, the script and
// the size are kept in range); the other values are stored as given.
template <typename V>
void StoreCharacterValue(CharacterFormattingInfo& info, const CharacterValue<V>& value,
                         const V& new_value) {
  if constexpr (std::is_same_v<V, UnderlineType>)
    info.SetFontUnderlineType(new_value);
  else if constexpr (std::is_same_v<V, StrikeoutType>)
    info.SetFontStrikeoutType(new_value);
  else if constexpr (std::is_same_v<V, CharacterFormattingScript>)
    info.SetScript(new_value);
  else if constexpr (std::is_same_v<V, int32_t>)
    info.SetDoubleFontSize(new_value);
  else
    info.*value.field = new_value;
}

// What the undoable properties' setter refuses (a negative size), for writers of a record that
// must refuse it as well.
template <typename V>
void CheckCharacterValue(const V& new_value) {
  if constexpr (std::is_same_v<V, int32_t>) {
    if (new_value < 0) ThrowInternalException();
  }
}

// Importers and commands read and write a record or an undoable properties object through one
// face: the values it holds, and a setter per value type.
class ICharacterProperties
    : public IValueSetters<CharacterValue, bool, int32_t, AlphaColor, std::u16string, UnderlineType,
                           StrikeoutType, CharacterFormattingScript> {
 public:
  virtual const CharacterFormattingInfo& CharacterValues() const = 0;

  bool AllCaps() const { return CharacterValues().all_caps; }
  void SetAllCaps(bool value) { Set(character_value::kAllCaps, value); }
  AlphaColor BackColor() const { return CharacterValues().back_color; }
  void SetBackColor(AlphaColor value) { Set(character_value::kBackColor, value); }
  int32_t DoubleFontSize() const { return CharacterValues().double_font_size; }
  void SetDoubleFontSize(int32_t value) { Set(character_value::kDoubleFontSize, value); }
  bool FontBold() const { return CharacterValues().font_bold; }
  void SetFontBold(bool value) { Set(character_value::kFontBold, value); }
  AlphaColor ForeColor() const { return CharacterValues().fore_color; }
  void SetForeColor(AlphaColor value) { Set(character_value::kForeColor, value); }
  bool FontItalic() const { return CharacterValues().font_italic; }
  void SetFontItalic(bool value) { Set(character_value::kFontItalic, value); }
  std::u16string FontName() const { return CharacterValues().font_name; }
  void SetFontName(const std::u16string& value) { Set(character_value::kFontName, value); }
  UnderlineType FontUnderlineType() const { return CharacterValues().font_underline_type; }
  void SetFontUnderlineType(UnderlineType value) {
    Set(character_value::kFontUnderlineType, value);
  }
  StrikeoutType FontStrikeoutType() const { return CharacterValues().font_strikeout_type; }
  void SetFontStrikeoutType(StrikeoutType value) {
    Set(character_value::kFontStrikeoutType, value);
  }
  bool Hidden() const { return CharacterValues().hidden; }
  void SetHidden(bool value) { Set(character_value::kHidden, value); }
  bool NoProof() const { return CharacterValues().no_proof; }
  void SetNoProof(bool value) { Set(character_value::kNoProof, value); }
  CharacterFormattingScript Script() const { return CharacterValues().script; }
  void SetScript(CharacterFormattingScript value) { Set(character_value::kScript, value); }
  AlphaColor StrikeoutColor() const { return CharacterValues().strikeout_color; }
  void SetStrikeoutColor(AlphaColor value) { Set(character_value::kStrikeoutColor, value); }
  bool StrikeoutWordsOnly() const { return CharacterValues().strikeout_words_only; }
  void SetStrikeoutWordsOnly(bool value) { Set(character_value::kStrikeoutWordsOnly, value); }
  AlphaColor UnderlineColor() const { return CharacterValues().underline_color; }
  void SetUnderlineColor(AlphaColor value) { Set(character_value::kUnderlineColor, value); }
  bool UnderlineWordsOnly() const { return CharacterValues().underline_words_only; }
  void SetUnderlineWordsOnly(bool value) { Set(character_value::kUnderlineWordsOnly, value); }

 protected:
  ~ICharacterProperties() = default;
};

// The overrides of ICharacterProperties' setters, forwarded to the class's one template
// `SetValue`.
template <typename Derived>
using CharacterValueSetters =
    ValueSetterOverrides<Derived, ICharacterProperties, CharacterValue, bool, int32_t, AlphaColor,
                         std::u16string, UnderlineType, StrikeoutType, CharacterFormattingScript>;

// The character record of the cache: a value with its use flags.
class CharacterFormattingBase
    : public FormattingRecord<CharacterFormattingInfo, CharacterFormattingOptions>,
      public CharacterValueSetters<CharacterFormattingBase> {
 public:
  using FormattingRecord::CopyFrom;
  using FormattingRecord::FormattingRecord;

  const CharacterFormattingInfo& CharacterValues() const override { return Info(); }
  // Nothing when the document refuses character formatting or the value and its flag are set.
  template <typename V>
  void SetValue(const CharacterValue<V>& value, const V& new_value) {
    if (!IsChangeAllowed()) return;
    if (Info().*value.field == new_value && Options().GetValue(value.option)) return;
    StoreCharacterValue(MutableInfo(), value, new_value);
    MutableOptions().SetValue(value.option, true);
  }

  // Clears the given flags and keeps the values.
  void ResetUse(uint16_t mask) { MutableOptions().ResetUse(mask); }
  bool IsChangeAllowed() const override;
};

class CharacterProperties;
struct CharacterTraits {
  using Properties = CharacterProperties;
  using Record = CharacterFormattingBase;
  using Option = UsedCharacterFormattingOption;
  using Mask = uint16_t;
  static UniqueItemsCache<CharacterFormattingBase>& GetCache(CustomDocumentModel& document_model);
  static DocumentModelChangeActions BatchUpdateChangeActions() {
    return CharacterChangeActions(CharacterChangeKind::BatchUpdate);
  }
};

// Runs, the character, paragraph and table styles, list levels and the document defaults own
// character properties.
class CharacterProperties : public FormattingProperties<CharacterTraits>,
                            public CharacterValueSetters<CharacterProperties> {
 public:
  using FormattingProperties::FormattingProperties;

  const CharacterFormattingInfo& CharacterValues() const override { return Info().Info(); }
  // One undoable change; a negative size is refused before anything changes.
  template <typename V>
  void SetValue(const CharacterValue<V>& value, const V& new_value) {
    CheckCharacterValue(new_value);
    SetPropertyValue([&](CharacterFormattingBase& record) {
      record.SetValue(value, new_value);
      return CharacterChangeActions(value.kind);
    });
  }

  using FormattingProperties::CopyFrom;
  // Keeps every value this object sets and takes the others from `properties`.
  void Merge(const CharacterProperties& properties);
  // Sets on `target` each value in which the two merged results differ, to the source's value.
  static void ApplyPropertiesDiff(CharacterProperties& target,
                                  const CharacterFormattingInfo& target_merged,
                                  const CharacterFormattingInfo& source_merged);
};

extern template class FormattingProperties<CharacterTraits>;

template <>
void MergedProperties<CharacterFormattingInfo, CharacterFormattingOptions,
                      CharacterProperties>::Merge(const CharacterFormattingInfo& info,
                                                  CharacterFormattingOptions options);

class MergedCharacterProperties
    : public MergedProperties<CharacterFormattingInfo, CharacterFormattingOptions,
                              CharacterProperties> {
 public:
  using MergedProperties::MergedProperties;
};

// A font as the editing control and the run-font modifier hand it over.
struct FontDescription {
  std::u16string name;
  int32_t size_in_points = 0;  // whole points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
};
// Name, size (twice the whole points), bold, italic, and single or no underline and strikeout.
void ApplyFontToCharacterProperties(ICharacterProperties& properties, const FontDescription& font);

class CharacterFormattingInfoCache : public UniqueItemsCache<CharacterFormattingInfo> {
 public:
  CharacterFormattingInfoCache();
};

// Index 0: the default value without flags (new properties start here); index 1: the same with
// every flag set.
class CharacterFormattingCache : public UniqueItemsCache<CharacterFormattingBase> {
 public:
  CharacterFormattingCache(CustomDocumentModel* document_model, CustomPieceTable* main_piece_table,
                           const CharacterFormattingInfo& default_info);
};

}  // namespace qw
