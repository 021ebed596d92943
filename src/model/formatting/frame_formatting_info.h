// Frame values of a paragraph laid out as a positioned frame, their use flags, and the rules that
// decide whether two frames merge and whether merged values describe a frame at all.
#pragma once
#include <cstdint>
#include <memory>

#include "base/hash.h"
#include "model/core/drawing_options.h"

namespace qw {

enum class ParagraphFrameHorizontalRule : uint8_t { Auto, AtLeast, Exact };
enum class ParagraphFrameTextWrapType : uint8_t { Auto, Around, None, NotBeside, Through, Tight };
enum class ParagraphFrameHorizontalPositionType : uint8_t { Page, Column, Margin };
enum class ParagraphFrameHorizontalPositionAlignment : uint8_t {
  None,
  Left,
  Center,
  Right,
  Inside,
  Outside
};
enum class ParagraphFrameVerticalPositionType : uint8_t { Page, Paragraph, Margin };
enum class ParagraphFrameVerticalPositionAlignment : uint8_t {
  None,
  Top,
  Center,
  Bottom,
  Inline,
  Inside,
  Outside
};
enum class DropCapLocation : uint8_t { None, Drop, Margin };

// Bit numbers of the frame use flags.
enum class ParagraphFrameOption : uint8_t {
  UseHorizontalPosition,
  UseVerticalPosition,
  UseHorizontalPadding,
  UseVerticalPadding,
  UseHorizontalRule,
  UseTextWrapType,
  UseX,
  UseY,
  UseWidth,
  UseHeight,
  UseHorizontalPositionAlignment,
  UseVerticalPositionAlignment,
  UseHorizontalPositionType,
  UseVerticalPositionType,
  UseDropCap,
  UseDropCapVerticalHeightInLines,
  UseLockFrameAnchorToParagraph
};

class ParagraphFrameFormattingOptions : public DrawingOptions<ParagraphFrameOption, uint32_t> {
 public:
  static constexpr uint32_t kAll = 0x1FFFF;
  using DrawingOptions::DrawingOptions;
  static constexpr ParagraphFrameFormattingOptions CreateEmpty() { return {}; }
  static constexpr ParagraphFrameFormattingOptions CreateAllUsed() {
    return ParagraphFrameFormattingOptions(kAll);
  }
};

struct ParagraphFrameFormattingInfo {
  // What importers start a frame from: also Left and Inline alignment.
  static ParagraphFrameFormattingInfo CreateDefaultInfo();

  void CopyFrom(const ParagraphFrameFormattingInfo& source) { *this = source; }
  bool operator==(const ParagraphFrameFormattingInfo&) const = default;
  size_t Hash() const {
    return HashFields(PackedValues(), vertical_position, horizontal_position, horizontal_padding,
                      vertical_padding, height, width, x, y, drop_cap_vertical_height_in_lines);
  }
  // The kinds and the lock in one word, bit 0 first: horizontal rule 2 bits, text wrap type 3,
  // horizontal position type 2, vertical position type 2, horizontal alignment 3, vertical
  // alignment 4, drop cap 2, lock frame anchor to paragraph 1. The hash reads it.
  uint32_t PackedValues() const;

  // Copies the value of one flag's property from `source`.
  void CopyValue(ParagraphFrameOption option, const ParagraphFrameFormattingInfo& source);

  ParagraphFrameHorizontalRule horizontal_rule = ParagraphFrameHorizontalRule::Auto;
  ParagraphFrameTextWrapType text_wrap_type = ParagraphFrameTextWrapType::Auto;
  ParagraphFrameHorizontalPositionType horizontal_position_type =
      ParagraphFrameHorizontalPositionType::Column;
  ParagraphFrameVerticalPositionType vertical_position_type =
      ParagraphFrameVerticalPositionType::Margin;
  ParagraphFrameHorizontalPositionAlignment horizontal_position_alignment =
      ParagraphFrameHorizontalPositionAlignment::None;
  ParagraphFrameVerticalPositionAlignment vertical_position_alignment =
      ParagraphFrameVerticalPositionAlignment::None;
  DropCapLocation drop_cap = DropCapLocation::None;
  bool lock_frame_anchor_to_paragraph = false;
  // Positions from a rich-text document in twips, written back unconverted.
  int32_t vertical_position = 0;
  int32_t horizontal_position = 0;
  int32_t horizontal_padding = 0;
  int32_t vertical_padding = 0;
  int32_t height = 0;
  int32_t width = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t drop_cap_vertical_height_in_lines = 0;
};

// Fills every property whose flag is clear in `target` and set in `source`; the first level wins.
void MergeFrameValues(ParagraphFrameFormattingInfo& target,
                      ParagraphFrameFormattingOptions& target_options,
                      const ParagraphFrameFormattingInfo& source,
                      ParagraphFrameFormattingOptions source_options);
// Whether consecutive paragraphs with these frames share one frame.
bool CanMergeFrames(const ParagraphFrameFormattingInfo& a,
                    ParagraphFrameFormattingOptions a_options,
                    const ParagraphFrameFormattingInfo& b,
                    ParagraphFrameFormattingOptions b_options);
// Whether merged frame values describe a frame at all.
bool IsParagraphFrame(const ParagraphFrameFormattingInfo& info,
                      ParagraphFrameFormattingOptions options);

}  // namespace qw
