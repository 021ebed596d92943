// The table, row and cell modifiers of a row-end mark (and of table styles). Table values go into
// the table info of the property container; most row modifiers only keep their operand in a list
// of the row info, which the tables importer replays on the row's cells when the row ends.
#pragma once

#include <cstdint>

#include "formats/doc/structures/modifier_table.h"

namespace qw::doc {

namespace table_opcodes {
inline constexpr uint16_t kCantSplit = 0x3403;
inline constexpr uint16_t kHeaderRow = 0x3404;
inline constexpr uint16_t kOverlap = 0x3465;
// The same as kCantSplit, written for readers of older files.
inline constexpr uint16_t kCantSplit90 = 0x3466;
inline constexpr uint16_t kRowBandSize = 0x3488;
inline constexpr uint16_t kColumnBandSize = 0x3489;
inline constexpr uint16_t kAutoFit = 0x3615;
// The table alignment of files written before kAlignment existed (its values).
inline constexpr uint16_t kAlignment90 = 0x5400;
inline constexpr uint16_t kAlignment = 0x548A;
inline constexpr uint16_t kMergeCells = 0x5624;
inline constexpr uint16_t kSplitCells = 0x5625;
inline constexpr uint16_t kTableStyle = 0x563A;
inline constexpr uint16_t kLook = 0x740A;
inline constexpr uint16_t kInsertCells = 0x7621;
inline constexpr uint16_t kCellRangeWidth = 0x7623;
inline constexpr uint16_t kRowHeight = 0x9407;
inline constexpr uint16_t kHorizontalPosition = 0x940E;
inline constexpr uint16_t kVerticalPosition = 0x940F;
inline constexpr uint16_t kLeftFromText = 0x9410;
inline constexpr uint16_t kTopFromText = 0x9411;
inline constexpr uint16_t kRightFromText = 0x941E;
inline constexpr uint16_t kBottomFromText = 0x941F;
inline constexpr uint16_t kRowLeft = 0x9601;
inline constexpr uint16_t kGapHalf = 0x9602;
inline constexpr uint16_t kBorders80 = 0xD605;
inline constexpr uint16_t kDefinition = 0xD608;
inline constexpr uint16_t kDefaultShadings80 = 0xD609;
inline constexpr uint16_t kRowShadings3 = 0xD60C;
inline constexpr uint16_t kRowShadings = 0xD612;
inline constexpr uint16_t kBorders = 0xD613;
inline constexpr uint16_t kRowShadings2 = 0xD616;
inline constexpr uint16_t kTopBorderColors = 0xD61A;
inline constexpr uint16_t kLeftBorderColors = 0xD61B;
inline constexpr uint16_t kBottomBorderColors = 0xD61C;
inline constexpr uint16_t kRightBorderColors = 0xD61D;
inline constexpr uint16_t kVerticalMerge = 0xD62B;
inline constexpr uint16_t kCellVerticalAlignment = 0xD62C;
inline constexpr uint16_t kCellBorders80 = 0xD620;
inline constexpr uint16_t kCellBorders = 0xD62F;
inline constexpr uint16_t kCellMargin = 0xD632;
inline constexpr uint16_t kCellSpacing = 0xD633;
inline constexpr uint16_t kCellMarginDefault = 0xD634;
inline constexpr uint16_t kPreferredCellWidth = 0xD635;
inline constexpr uint16_t kHideCellMark = 0xD642;
inline constexpr uint16_t kBackgroundColor = 0xD660;
inline constexpr uint16_t kCellShadings = 0xD670;
inline constexpr uint16_t kCellShadings2 = 0xD671;
inline constexpr uint16_t kCellShadings3 = 0xD672;
inline constexpr uint16_t kPreferredWidth = 0xF614;
inline constexpr uint16_t kWidthBefore = 0xF617;
inline constexpr uint16_t kWidthAfter = 0xF618;
inline constexpr uint16_t kIndent = 0xF661;
}  // namespace table_opcodes

// The last file version whose shading-list modifiers of a row are read; later files give the
// colours per cell.
inline constexpr int32_t kLastVersionWithRowShadings = 217;

// The table alignment code: 0 left, 1 centre, 2 right (any other code reads as left).
[[nodiscard]] int32_t TableAlignmentCode(RichEditTableRowAlignment value);

// The row height word: positive the least height, 0 automatic, negative the exact height.
[[nodiscard]] int32_t RowHeightWord(HeightUnitType type, int32_t twips);

}  // namespace qw::doc
