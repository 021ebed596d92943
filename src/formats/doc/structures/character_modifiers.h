// The character property modifiers (CHPX, character styles, list-level number text). Each stores
// its value in the character info of a property container and marks the matching use flag, so
// only what the file sets goes over the style's values. Among them are the modifiers that decide
// how the reader cuts text into objects: deleted text, special characters (pictures, notes, field
// marks, symbols) and where their data lies.
#pragma once

#include <cstdint>

#include "formats/doc/structures/modifier_table.h"

namespace qw::doc {

namespace character_opcodes {
inline constexpr uint16_t kDeleted = 0x0800;
inline constexpr uint16_t kBinaryData = 0x0806;
inline constexpr uint16_t kOle2Object = 0x080A;
inline constexpr uint16_t kBold = 0x0835;
inline constexpr uint16_t kItalic = 0x0836;
inline constexpr uint16_t kStrike = 0x0837;
inline constexpr uint16_t kAllCaps = 0x083B;
inline constexpr uint16_t kHidden = 0x083C;
inline constexpr uint16_t kSpecial = 0x0855;
inline constexpr uint16_t kEmbeddedObject = 0x0856;
inline constexpr uint16_t kNoProof = 0x0875;
inline constexpr uint16_t kBackColorIndex = 0x2A0C;
inline constexpr uint16_t kUnderline = 0x2A3E;
inline constexpr uint16_t kForeColorIndex = 0x2A42;
inline constexpr uint16_t kScript = 0x2A48;
inline constexpr uint16_t kDoubleStrike = 0x2A53;
inline constexpr uint16_t kPictureBulletProperties = 0x4888;
inline constexpr uint16_t kCharacterStyle = 0x4A30;
inline constexpr uint16_t kFontSize = 0x4A43;
inline constexpr uint16_t kFontName = 0x4A4F;
inline constexpr uint16_t kEastAsianFontName = 0x4A50;
inline constexpr uint16_t kNonAsciiFontName = 0x4A51;
inline constexpr uint16_t kFormattingRsid = 0x6815;
inline constexpr uint16_t kInsertTextRsid = 0x6816;
inline constexpr uint16_t kForeColor = 0x6870;
inline constexpr uint16_t kUnderlineColor = 0x6877;
inline constexpr uint16_t kPictureBulletPosition = 0x6887;
inline constexpr uint16_t kPictureOffset = 0x6A03;
inline constexpr uint16_t kSymbol = 0x6A09;
inline constexpr uint16_t kBackColor = 0xCA71;
inline constexpr uint16_t kFontSizeNew = 0xCA49;
}  // namespace character_opcodes

// Underline codes (kul) both ways; code 2 (single, words only) is not in the table. A code the
// table lacks gives no type; a type without a code gives 0.
[[nodiscard]] bool DocToUnderlineType(uint8_t code, UnderlineType& type);
[[nodiscard]] uint8_t UnderlineTypeToDoc(UnderlineType type);
inline constexpr uint8_t kUnderlineWordsOnlyCode = 2;
// The code of an underline: words only is a code of its own for the single line alone.
[[nodiscard]] uint8_t UnderlineCode(UnderlineType type, bool words_only);
// The script code: 1 superscript, 2 subscript, 0 normal (and any other code reads as normal).
[[nodiscard]] uint8_t ScriptCode(CharacterFormattingScript script);

// The bits of the picture bullet modifier: 1 picture bullet, 2 suppress resizing, 4 default
// picture.
inline constexpr int32_t kPictureBulletBit = 1;
inline constexpr int32_t kSuppressBulletResizeBit = 2;
inline constexpr int32_t kDefaultPictureBit = 4;

}  // namespace qw::doc
