/*
 * Applies character modifiers to a PropertyContainer by way of a table that ties each opcode to an
 * operand kind, a change action and a function. A function takes the decoded operand out of the
 * ModifierValue, fetches the character record through Info and stores the value, and most
 * formatting properties also mark a use flag there. A few values, such as the deleted mark and the
 * font index, live on the container itself. Modifiers that share a field overwrite one another, so
 * the order in which they are applied decides the result. The underline and script converters
 * cover the way back from model values to codes.
 */
#include "formats/doc/structures/character_modifiers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qw::doc {
namespace {

// Ties the character_info member to the Character action in one place, so the functions below
// cannot pair the record with another action.
CharacterInfo& Info(PropertyContainer& container) {
  return RecordOf<&PropertyContainer::character_info, ChangeActionType::Character>(container);
}

using UnderlinePair = std::pair<uint8_t, UnderlineType>;
// Scanned from the top in both directions, so a code or type listed twice would resolve to its
// first row. The codes have gaps: 2 is left to the callers, and 5 or 8 simply have no row. A new
// row needs the array size raised too, as surplus initialisers do not compile.
constexpr std::array<UnderlinePair, 17> kUnderlineCodes = {{
    {0, UnderlineType::None},
    {1, UnderlineType::Single},
    {3, UnderlineType::Double},
    {4, UnderlineType::Dotted},
    {6, UnderlineType::ThickSingle},
    {7, UnderlineType::Dashed},
    {9, UnderlineType::DashDotted},
    {10, UnderlineType::DashDotDotted},
    {11, UnderlineType::Wave},
    {20, UnderlineType::ThickDotted},
    {23, UnderlineType::ThickDashed},
    {25, UnderlineType::ThickDashDotted},
    {26, UnderlineType::ThickDashDotDotted},
    {27, UnderlineType::HeavyWave},
    {39, UnderlineType::LongDashed},
    {43, UnderlineType::DoubleWave},
    {55, UnderlineType::ThickLongDashed},
}};

}  // namespace

// Writes type only on a match: 11 gives Wave and true, while 5 gives false and leaves the caller's
// variable as it was.
bool DocToUnderlineType(uint8_t code, UnderlineType& type) {
  for (const auto& [doc_code, model_type] : kUnderlineCodes) {
    if (doc_code != code) continue;
    type = model_type;
    return true;
  }
  return false;
}

uint8_t UnderlineTypeToDoc(UnderlineType type) {
  for (const auto& [doc_code, model_type] : kUnderlineCodes)
    if (model_type == type) return doc_code;
  // The same number as the code of None, so a caller cannot tell a type without a code from no
  // underline.
  return 0;
}

// Single with words_only gives 2 and without it 1; Double gives 3 either way, so the words-only
// wish is dropped for every type but Single.
uint8_t UnderlineCode(UnderlineType type, bool words_only) {
  return words_only && type == UnderlineType::Single ? kUnderlineWordsOnlyCode
                                                     : UnderlineTypeToDoc(type);
}

// The reverse of ApplyScript; the numbers here and the cases there have to change together.
uint8_t ScriptCode(CharacterFormattingScript script) {
  if (script == CharacterFormattingScript::Superscript) return 1;
  if (script == CharacterFormattingScript::Subscript) return 2;
  return 0;
}

namespace {

// A toggle of the run's formatting: the raw byte in its field of the character record; any byte
// but the four states changes nothing.
template <uint8_t CharacterFormattingInfo::*Field, UsedCharacterFormattingOption Option>
void ApplyToggle(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // Keeps the low eight bits only, so a value of 0x101 would act as 1.
  const auto raw = static_cast<uint8_t>(IntValue(value));
  switch (raw) {
    case CharacterFormattingInfo::kToggleOff:
    case CharacterFormattingInfo::kToggleOn:
    case CharacterFormattingInfo::kToggleInvertedStyleValue:
    case CharacterFormattingInfo::kToggleStyleValue: {
      // The record is fetched only for the four known states, so an unknown byte does not even ask
      // for it.
      CharacterInfo& info = Info(container);
      info.formatting_info.*Field = raw;
      // Off, on and inverted (0, 1, 0x81) set the use flag; 0x80 clears it, which also takes back
      // a flag that an earlier modifier set for the same option.
      info.formatting_options.SetValue(Option, raw != CharacterFormattingInfo::kToggleStyleValue);
      break;
    }
    default:
      break;
  }
}

// 0 clears, 1 sets, 0x80 leaves and 0x81 inverts the deleted mark of the run.
void ApplyDeleted(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // The mark sits on the container and not in the character record, so there is no Info call and
  // no use flag. 0x80 ends in the default branch.
  switch (IntValue(value)) {
    case CharacterFormattingInfo::kToggleOff:
      container.is_deleted = false;
      break;
    case CharacterFormattingInfo::kToggleOn:
      container.is_deleted = true;
      break;
    case CharacterFormattingInfo::kToggleInvertedStyleValue:
      // Inverts the mark as it stands at this moment, so two 0x81 modifiers in a row cancel out.
      container.is_deleted = !container.is_deleted;
      break;
    default:
      break;
  }
}

void ApplyFontName(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // The index goes on the container while its use flag goes in the character record. The cast
  // reads the low 16 bits as signed, so 0xFFFF becomes -1.
  container.font_family_name_index = static_cast<int16_t>(IntValue(value));
  MarkUsed(Info(container), UsedCharacterFormattingOption::UseFontName);
}

// The size in half-points; a size of 0 becomes 1.
void ApplyFontSize(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  CharacterInfo& info = Info(container);
  // A value of 24, meaning 12 points, passes through as it is; a negative one would be lifted to 1
  // just like 0.
  info.formatting_info.SetDoubleFontSize(std::max(IntValue(value), 1));
  MarkUsed(info, UsedCharacterFormattingOption::UseDoubleFontSize);
}

// A code outside the table changes no value but still says the underline is set.
void ApplyUnderline(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  CharacterInfo& info = Info(container);
  CharacterFormattingInfo& formatting = info.formatting_info;
  const auto code = static_cast<uint8_t>(IntValue(value));
  UnderlineType type = UnderlineType::None;
  // Tested before the table, which has no row for this code and would treat it as unknown. Code 2
  // gives a Single line with words-only on, code 3 a Double line with it off, and code 5 changes
  // neither field.
  if (code == kUnderlineWordsOnlyCode) {
    formatting.underline_words_only = true;
    formatting.font_underline_type = UnderlineType::Single;
    MarkUsed(info, UsedCharacterFormattingOption::UseUnderlineWordsOnly);
  } else if (DocToUnderlineType(code, type)) {
    // Takes back what an earlier code 2 left, so 2 followed by 3 ends as a plain Double line.
    formatting.underline_words_only = false;
    formatting.font_underline_type = type;
  }
  MarkUsed(info, UsedCharacterFormattingOption::UseFontUnderlineType);
}

void ApplyScript(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  CharacterInfo& info = Info(container);
  // 0 and unknown codes store Normal and still mark the script as used, so a run can cancel a
  // raised or lowered script of its style.
  switch (IntValue(value)) {
    case 1:
      info.formatting_info.script = CharacterFormattingScript::Superscript;
      break;
    case 2:
      info.formatting_info.script = CharacterFormattingScript::Subscript;
      break;
    default:
      info.formatting_info.script = CharacterFormattingScript::Normal;
      break;
  }
  MarkUsed(info, UsedCharacterFormattingOption::UseScript);
}

// Colours of both kinds (COLORREF and index) come as a colour reference.
template <AlphaColor CharacterFormattingInfo::*Field, UsedCharacterFormattingOption Option>
void ApplyColor(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  CharacterInfo& info = Info(container);
  // std::get throws std::bad_variant_access when the value holds another type, so rows using this
  // function need an operand kind that is decoded to a ColorReference.
  info.formatting_info.*Field = std::get<ColorReference>(value).Color();
  MarkUsed(info, Option);
}

void ApplyBackShading(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  CharacterInfo& info = Info(container);
  // Of the whole shading only the fill colour is kept. The kBackColorIndex row writes the same
  // field and flag, so the modifier applied last decides the background.
  info.formatting_info.back_color = std::get<ShadingDescriptor>(value).FillColor();
  MarkUsed(info, UsedCharacterFormattingOption::UseBackColor);
}

// The run's character style (its index in the style sheet).
void ApplyCharacterStyle(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // Stored without a use flag, unlike the formatting values above.
  Info(container).formatting_info.style_index = IntValue(value);
}

// The picture's place in "Data"; the run is a special character.
void ApplyPictureOffset(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // Only the offset is remembered; nothing is read from the data stream at this point.
  container.data_stream_offset = IntValue(value);
  Info(container).special = true;
}

template <bool CharacterInfo::*Field>
void ApplyFlag(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  // Any non-zero value counts as true, and the flag has no use option to mark.
  Info(container).*Field = IntValue(value) != 0;
}

// A symbol character of a font.
void ApplySymbol(PropertyContainer& container, const ModifierValue& value, ByteReader*) {
  const SymbolOperand& symbol = std::get<SymbolOperand>(value);
  CharacterInfo& info = Info(container);
  info.special = true;
  // The symbol's font has a field of its own, so the index that ApplyFontName put on the container
  // stays untouched, though both mark the same use flag.
  info.special_characters_font_family_name_index = symbol.font_index;
  MarkUsed(info, UsedCharacterFormattingOption::UseFontName);
  info.symbol = symbol.symbol;
}

void ApplyPictureBulletPosition(PropertyContainer& container, const ModifierValue& value,
                                ByteReader*) {
  Info(container).picture_bullet_information.picture_character_position = IntValue(value);
}

void ApplyPictureBulletProperties(PropertyContainer& container, const ModifierValue& value,
                                  ByteReader*) {
  // All three flags are rewritten each time, so a clear bit resets what an earlier modifier set. A
  // value of 5 (1 + 4) turns on picture_bullet and default_picture and turns off
  // suppress_bullet_resize.
  const int32_t bits = IntValue(value);
  PictureBulletInformation& bullet = Info(container).picture_bullet_information;
  bullet.picture_bullet = (bits & kPictureBulletBit) != 0;
  bullet.suppress_bullet_resize = (bits & kSuppressBulletResizeBit) != 0;
  bullet.default_picture = (bits & kDefaultPictureBit) != 0;
}

using C = UsedCharacterFormattingOption;
using I = CharacterFormattingInfo;
using K = OperandKind;
namespace op = character_opcodes;
constexpr ChangeActionType kCharacter = ChangeActionType::Character;
// Stands on the rows whose work does not touch the character record: the deleted mark and the rows
// without a function.
constexpr ChangeActionType kNone = ChangeActionType::None;

// In each row the operand kind must produce the type its function takes out of the value, and the
// action must be kCharacter when the function calls Info. The templates fix field and use flag at
// compile time: kBold with byte 1 stores 1 in font_bold and turns UseFontBold on. A nullptr row
// still records the opcode and its operand kind.
constexpr ModifierEntry kCharacterModifiers[] = {
    {op::kBold, K::Toggle, kCharacter, ApplyToggle<&I::font_bold, C::UseFontBold>},
    {op::kItalic, K::Toggle, kCharacter, ApplyToggle<&I::font_italic, C::UseFontItalic>},
    {op::kStrike, K::Toggle, kCharacter, ApplyToggle<&I::strike, C::UseFontStrikeoutType>},
    {op::kDoubleStrike, K::Toggle, kCharacter,
     ApplyToggle<&I::double_strike, C::UseFontStrikeoutType>},
    {op::kAllCaps, K::Toggle, kCharacter, ApplyToggle<&I::all_caps, C::UseAllCaps>},
    {op::kHidden, K::Toggle, kCharacter, ApplyToggle<&I::hidden, C::UseHidden>},
    {op::kNoProof, K::Toggle, kCharacter, ApplyToggle<&I::no_proof, C::UseNoProof>},
    {op::kDeleted, K::Toggle, kNone, ApplyDeleted},
    {op::kFontName, K::Short, kCharacter, ApplyFontName},
    // The fonts of East Asian and other non-ASCII text: the model has one font a run.
    {op::kEastAsianFontName, K::Short, kNone, nullptr},
    {op::kNonAsciiFontName, K::Short, kNone, nullptr},
    {op::kFontSize, K::UShort, kCharacter, ApplyFontSize},
    {op::kFontSizeNew, K::UShort, kCharacter, ApplyFontSize},
    {op::kUnderline, K::Byte, kCharacter, ApplyUnderline},
    {op::kScript, K::Byte, kCharacter, ApplyScript},
    {op::kForeColor, K::ColorRef, kCharacter, ApplyColor<&I::fore_color, C::UseForeColor>},
    {op::kUnderlineColor, K::ColorRef, kCharacter,
     ApplyColor<&I::underline_color, C::UseUnderlineColor>},
    {op::kBackColor, K::Shading, kCharacter, ApplyBackShading},
    {op::kForeColorIndex, K::ColorIndex, kCharacter, ApplyColor<&I::fore_color, C::UseForeColor>},
    {op::kBackColorIndex, K::ColorIndex, kCharacter, ApplyColor<&I::back_color, C::UseBackColor>},
    {op::kCharacterStyle, K::Short, kCharacter, ApplyCharacterStyle},
    {op::kPictureOffset, K::Int, kCharacter, ApplyPictureOffset},
    {op::kSpecial, K::Bool, kCharacter, ApplyFlag<&CharacterInfo::special>},
    {op::kBinaryData, K::Bool, kCharacter, ApplyFlag<&CharacterInfo::binary_data>},
    {op::kEmbeddedObject, K::Bool, kCharacter, ApplyFlag<&CharacterInfo::embedded_object>},
    {op::kOle2Object, K::Bool, kCharacter, ApplyFlag<&CharacterInfo::ole2_object>},
    {op::kSymbol, K::Symbol, kCharacter, ApplySymbol},
    {op::kPictureBulletPosition, K::ShortInLong, kCharacter, ApplyPictureBulletPosition},
    {op::kPictureBulletProperties, K::UShort, kCharacter, ApplyPictureBulletProperties},
    // Revision ids of the formatting and of inserted text: not kept.
    {op::kFormattingRsid, K::Int, kNone, nullptr},
    {op::kInsertTextRsid, K::Int, kNone, nullptr},
};

}  // namespace

// The span points at a constant array of static lifetime, so callers may keep it and own nothing.
std::span<const ModifierEntry> CharacterModifierEntries() { return kCharacterModifiers; }

}  // namespace qw::doc
