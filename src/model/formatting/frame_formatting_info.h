// Frame values of a paragraph laid out as a positioned frame, their use flags, and the rules that
// decide whether two frames merge and whether merged values describe a frame at all.
#pragma once
#include <cstdint>
#include <memory>

#include "base/hash.h"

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

class ParagraphFrameFormattingOptions {
 public:
  static constexpr uint32_t kAll = 0x1FFFF;
  constexpr ParagraphFrameFormattingOptions() = default;
  constexpr explicit ParagraphFrameFormattingOptions(uint32_t value) : value_(value) {}
  static constexpr ParagraphFrameFormattingOptions CreateEmpty() { return {}; }
  static constexpr ParagraphFrameFormattingOptions CreateAllUsed() {
    return ParagraphFrameFormattingOptions(kAll);
  }
  constexpr uint32_t Value() const { return value_; }
  constexpr bool GetValue(ParagraphFrameOption option) const {
    auto bit = static_cast<unsigned>(option);
    return bit < 32 && ((value_ >> bit) & 1u) != 0;
  }
  constexpr void SetValue(ParagraphFrameOption option, bool on) {
    auto bit = static_cast<unsigned>(option);
    if (bit >= 32) return;
    value_ = on ? (value_ | (1u << bit)) : (value_ & ~(1u << bit));
  }
  friend constexpr bool operator==(ParagraphFrameFormattingOptions,
                                   ParagraphFrameFormattingOptions) = default;

 private:
  uint32_t value_ = 0;
};

class ParagraphFrameFormattingInfo {
 public:
  // Zeroes, then Column and Margin anchors.
  ParagraphFrameFormattingInfo();
  // What importers start a frame from: also Left and Inline alignment.
  static ParagraphFrameFormattingInfo CreateDefaultInfo();

  void CopyFrom(const ParagraphFrameFormattingInfo& source) { *this = source; }
  bool operator==(const ParagraphFrameFormattingInfo&) const = default;
  size_t Hash() const {
    return HashFields(packed_values_, vertical_position_, horizontal_position_, horizontal_padding_,
                      vertical_padding_, height_, width_, x_, y_, drop_cap_lines_);
  }

  uint32_t PackedValues() const { return packed_values_; }

#define QW_FRAME_PACKED(Type, Name, shift, width)                                   \
  Type Name() const {                                                               \
    return static_cast<Type>((packed_values_ >> (shift)) & ((1u << (width)) - 1u)); \
  }                                                                                 \
  void Set##Name(Type value) { SetBits(shift, width, static_cast<uint32_t>(value)); }
  QW_FRAME_PACKED(ParagraphFrameHorizontalRule, HorizontalRule, 0, 2)
  QW_FRAME_PACKED(ParagraphFrameTextWrapType, TextWrapType, 2, 3)
  QW_FRAME_PACKED(ParagraphFrameHorizontalPositionType, HorizontalPositionType, 5, 2)
  QW_FRAME_PACKED(ParagraphFrameVerticalPositionType, VerticalPositionType, 7, 2)
  QW_FRAME_PACKED(ParagraphFrameHorizontalPositionAlignment, HorizontalPositionAlignment, 9, 3)
  QW_FRAME_PACKED(ParagraphFrameVerticalPositionAlignment, VerticalPositionAlignment, 12, 4)
  QW_FRAME_PACKED(DropCapLocation, DropCap, 16, 2)
  QW_FRAME_PACKED(bool, LockFrameAnchorToParagraph, 18, 1)
#undef QW_FRAME_PACKED

  // Positions from a rich-text document in twips, written back unconverted.
  int32_t VerticalPosition() const { return vertical_position_; }
  void SetVerticalPosition(int32_t v) { vertical_position_ = v; }
  int32_t HorizontalPosition() const { return horizontal_position_; }
  void SetHorizontalPosition(int32_t v) { horizontal_position_ = v; }
  int32_t HorizontalPadding() const { return horizontal_padding_; }
  void SetHorizontalPadding(int32_t v) { horizontal_padding_ = v; }
  int32_t VerticalPadding() const { return vertical_padding_; }
  void SetVerticalPadding(int32_t v) { vertical_padding_ = v; }
  int32_t Height() const { return height_; }
  void SetHeight(int32_t v) { height_ = v; }
  int32_t Width() const { return width_; }
  void SetWidth(int32_t v) { width_ = v; }
  int32_t X() const { return x_; }
  void SetX(int32_t v) { x_ = v; }
  int32_t Y() const { return y_; }
  void SetY(int32_t v) { y_ = v; }
  int32_t DropCapVerticalHeightInLines() const { return drop_cap_lines_; }
  void SetDropCapVerticalHeightInLines(int32_t v) { drop_cap_lines_ = v; }

  // Copies the value of one flag's property from `source`.
  void CopyValue(ParagraphFrameOption option, const ParagraphFrameFormattingInfo& source);

 private:
  void SetBits(unsigned shift, unsigned width, uint32_t value) {
    const uint32_t mask = ((1u << width) - 1u) << shift;
    packed_values_ = (packed_values_ & ~mask) | ((value << shift) & mask);
  }

  uint32_t packed_values_ = 0;
  int32_t vertical_position_ = 0;
  int32_t horizontal_position_ = 0;
  int32_t horizontal_padding_ = 0;
  int32_t vertical_padding_ = 0;
  int32_t height_ = 0;
  int32_t width_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t drop_cap_lines_ = 0;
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
