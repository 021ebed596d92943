// The paragraph property modifiers (PAPX, paragraph styles, list levels): each stores one value
// of the paragraph info of a property container and marks its use flag. Among them are the marks
// that tell the tables importer a paragraph lies in a table, the paragraph borders, tab changes
// and the modifiers whose group lies in the "Data" stream.
#pragma once

#include <cstdint>

#include "formats/doc/structures/modifier_table.h"

namespace qw::doc {

namespace paragraph_opcodes {
inline constexpr uint16_t kAlignment = 0x2403;  // on the page
inline constexpr uint16_t kKeepLinesTogether = 0x2405;
inline constexpr uint16_t kKeepWithNext = 0x2406;
inline constexpr uint16_t kPageBreakBefore = 0x2407;
inline constexpr uint16_t kSuppressLineNumbers = 0x240C;
inline constexpr uint16_t kInTable = 0x2416;
inline constexpr uint16_t kTableTrailer = 0x2417;
inline constexpr uint16_t kSuppressHyphenation = 0x242A;
inline constexpr uint16_t kWidowOrphanControl = 0x2431;
inline constexpr uint16_t kRightToLeft = 0x2441;
inline constexpr uint16_t kInnerTableCell = 0x244B;
inline constexpr uint16_t kInnerTableTrailer = 0x244C;
inline constexpr uint16_t kBeforeAutoSpacing = 0x245B;
inline constexpr uint16_t kAfterAutoSpacing = 0x245C;
inline constexpr uint16_t kAlignmentFromStart = 0x2461;
inline constexpr uint16_t kContextualSpacing = 0x246D;
inline constexpr uint16_t kListLevel = 0x260A;
inline constexpr uint16_t kOutlineLevel = 0x2640;
inline constexpr uint16_t kShading80 = 0x442D;
inline constexpr uint16_t kParagraphStyle = 0x4600;
inline constexpr uint16_t kListInfoIndex = 0x460B;
inline constexpr uint16_t kLineSpacing = 0x6412;
inline constexpr uint16_t kTopBorder80 = 0x6424;
inline constexpr uint16_t kLeftBorder80 = 0x6425;
inline constexpr uint16_t kBottomBorder80 = 0x6426;
inline constexpr uint16_t kRightBorder80 = 0x6427;
inline constexpr uint16_t kExtendedModifiers = 0x6645;
inline constexpr uint16_t kExtendedModifiersNew = 0x6646;
inline constexpr uint16_t kFormattingRsid = 0x6467;
inline constexpr uint16_t kTableDepth = 0x6649;
inline constexpr uint16_t kTableDepthIncrement = 0x664A;
inline constexpr uint16_t kTablePropertiesInData = 0x646B;
inline constexpr uint16_t kPhysicalRightIndent = 0x840E;
inline constexpr uint16_t kPhysicalLeftIndent = 0x840F;
inline constexpr uint16_t kFirstLineIndent = 0x8411;
inline constexpr uint16_t kRightIndent = 0x845D;
inline constexpr uint16_t kLeftIndent = 0x845E;
inline constexpr uint16_t kFirstLineIndentNew = 0x8460;
inline constexpr uint16_t kSpacingBefore = 0xA413;
inline constexpr uint16_t kSpacingAfter = 0xA414;
inline constexpr uint16_t kTabs = 0xC60D;
inline constexpr uint16_t kTabsClose = 0xC615;
inline constexpr uint16_t kShading = 0xC64D;
inline constexpr uint16_t kTopBorder = 0xC64E;
inline constexpr uint16_t kLeftBorder = 0xC64F;
inline constexpr uint16_t kBottomBorder = 0xC650;
inline constexpr uint16_t kRightBorder = 0xC651;
}  // namespace paragraph_opcodes

// The paragraph info of the container, made when it has none.
ParagraphInfo& ParagraphInfoOf(PropertyContainer& container);

// How deep groups in the "Data" stream may name further groups there; deeper (or looping)
// references are ignored.
inline constexpr int32_t kMaxDataStreamGroupDepth = 4;
// The longest spacing before or after a paragraph, in twips (22 inches).
inline constexpr int32_t kMaxParagraphSpacing = 31680;
// The list override (ilfo) that keeps the paragraph's list.
inline constexpr int32_t kKeepListInfoIndex = 2047;

// The outline level code: bytes 0-8 are heading levels 1-9, 9 body text (the model's 0).
[[nodiscard]] inline int32_t OutlineLevelCode(int32_t level) { return level == 0 ? 9 : level - 1; }

}  // namespace qw::doc
