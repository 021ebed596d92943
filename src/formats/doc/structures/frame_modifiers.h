// The frame and floating-position modifiers: a paragraph that Word places on the page and a
// floating table carry the same position modifiers. The values go into the frame info of the
// property container; the anchors also into the table info's floating position.
#pragma once

#include <cstdint>

#include "formats/doc/structures/modifier_table.h"
#include "model/formatting/table_infos.h"

namespace qw::doc {

namespace frame_opcodes {
inline constexpr uint16_t kWrapType = 0x2423;
inline constexpr uint16_t kFramePosition = 0x261B;
inline constexpr uint16_t kTablePosition = 0x360D;
inline constexpr uint16_t kHeight = 0x442B;
inline constexpr uint16_t kHorizontalPosition = 0x8418;
inline constexpr uint16_t kVerticalPosition = 0x8419;
inline constexpr uint16_t kWidth = 0x841A;
// The distances the text round the frame keeps from it: above and below, left and right.
inline constexpr uint16_t kVerticalDistance = 0x842E;
inline constexpr uint16_t kHorizontalDistance = 0x842F;
}  // namespace frame_opcodes

// Wrap codes: 0 auto, 1 not beside, 2 around, 3 none, 4 tight, 5 through; others none.
[[nodiscard]] ParagraphFrameTextWrapType DocToFrameTextWrapType(uint8_t value);
[[nodiscard]] uint8_t FrameTextWrapTypeToDoc(ParagraphFrameTextWrapType value);

// The height word: the low 15 bits the height, bit 15 set when it is the least height.
[[nodiscard]] inline int32_t FrameHeightWord(int32_t height, bool min_height) {
  return (height & 0x7FFF) | (min_height ? 0x8000 : 0);
}

// What a frame's or table's position is measured from: vertical in bits 4-5 (margin, page,
// paragraph), horizontal in bits 6-7 (column, margin, page).
[[nodiscard]] int32_t PositionCode(HorizontalAnchorTypes horizontal, VerticalAnchorTypes vertical);
// The code of a paragraph frame's position types.
[[nodiscard]] int32_t FramePositionCode(ParagraphFrameHorizontalPositionType horizontal,
                                        ParagraphFrameVerticalPositionType vertical);

}  // namespace qw::doc
