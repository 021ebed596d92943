// The section property modifiers (SEPX): each stores one value of the section info of a property
// container. The factory creates the section info, with the document's note defaults, before the
// first of them runs.
#pragma once

#include <cstdint>

#include "formats/doc/structures/modifier_table.h"

namespace qw::doc {

namespace section_opcodes {
inline constexpr uint16_t kChapterSeparator = 0x3000;
inline constexpr uint16_t kChapterHeaderStyle = 0x3001;
inline constexpr uint16_t kEqualWidthColumns = 0x3005;
inline constexpr uint16_t kOnlyAllowEditingOfFormFields = 0x3006;
inline constexpr uint16_t kStartType = 0x3009;
inline constexpr uint16_t kDifferentFirstPage = 0x300A;
inline constexpr uint16_t kNumberingFormat = 0x300E;
inline constexpr uint16_t kUseStartingPageNumber = 0x3011;
inline constexpr uint16_t kLineNumberingRestart = 0x3013;
inline constexpr uint16_t kDrawVerticalSeparator = 0x3019;
inline constexpr uint16_t kVerticalTextAlignment = 0x301A;
inline constexpr uint16_t kPageOrientation = 0x301D;
inline constexpr uint16_t kFootNotePosition = 0x303B;
inline constexpr uint16_t kFootNoteRestart = 0x303C;
inline constexpr uint16_t kEndNotePosition = 0x303D;
inline constexpr uint16_t kEndNoteRestart = 0x303E;
inline constexpr uint16_t kTextDirection = 0x3228;
inline constexpr uint16_t kRightToLeftGutter = 0x322A;
inline constexpr uint16_t kFirstPagePaperSource = 0x5007;
inline constexpr uint16_t kOtherPagePaperSource = 0x5008;
inline constexpr uint16_t kColumnCount = 0x500B;
inline constexpr uint16_t kLineNumberingStep = 0x5015;
inline constexpr uint16_t kStartLineNumber = 0x501B;
inline constexpr uint16_t kStartingPageNumber = 0x501C;
inline constexpr uint16_t kFootNoteStartingNumber = 0x503F;
inline constexpr uint16_t kFootNoteNumberingFormat = 0x5040;
inline constexpr uint16_t kEndNoteStartingNumber = 0x5041;
inline constexpr uint16_t kEndNoteNumberingFormat = 0x5042;
inline constexpr uint16_t kStartingPageNumberNew = 0x7044;
inline constexpr uint16_t kColumnSpace = 0x900C;
inline constexpr uint16_t kLineNumberingDistance = 0x9016;
inline constexpr uint16_t kTopMargin = 0x9023;
inline constexpr uint16_t kBottomMargin = 0x9024;
inline constexpr uint16_t kHeaderOffset = 0xB017;
inline constexpr uint16_t kFooterOffset = 0xB018;
inline constexpr uint16_t kPageWidth = 0xB01F;
inline constexpr uint16_t kPageHeight = 0xB020;
inline constexpr uint16_t kLeftMargin = 0xB021;
inline constexpr uint16_t kRightMargin = 0xB022;
inline constexpr uint16_t kGutter = 0xB025;
inline constexpr uint16_t kColumnWidth = 0xF203;
inline constexpr uint16_t kColumnGap = 0xF204;
}  // namespace section_opcodes

// The break code of a section start (bkc) both ways: 0 continuous, 1 column, 2 next page, 3 even
// page, anything else odd page.
[[nodiscard]] RichEditSectionStartType DocToSectionStartType(uint8_t value);
[[nodiscard]] uint8_t SectionStartTypeToDoc(RichEditSectionStartType value);
// 0 top, 1 center, 2 both, anything else bottom.
[[nodiscard]] VerticalAlignment DocToSectionVerticalAlignment(uint8_t value);
[[nodiscard]] uint8_t SectionVerticalAlignmentToDoc(VerticalAlignment value);
// The chapter separator of page numbers; 0 for a code above 4 (the separator stays).
[[nodiscard]] char16_t DocToChapterSeparator(uint8_t value);
[[nodiscard]] uint8_t ChapterSeparatorToDoc(char16_t value);

// The most columns a section has.
inline constexpr int32_t kMaxSectionColumnCount = 63;

// The gutter byte: 0 left, 1 right.
[[nodiscard]] inline int32_t GutterCode(SectionGutterAlignment value) {
  return value == SectionGutterAlignment::Right ? 1 : 0;
}

}  // namespace qw::doc
