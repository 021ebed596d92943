// The values of a paragraph as one immutable record, plus their use flags.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/hash.h"
#include "model/formatting/border_info.h"

namespace qw {

enum class ParagraphLineSpacing : uint8_t {
  Single,
  Sesquialteral,
  Double,
  Multiple,
  Exactly,
  AtLeast
};
inline constexpr int kParagraphLineSpacingCount = 6;
enum class ParagraphFirstLineIndent : uint8_t { None, Indented, Hanging };
inline constexpr int kParagraphFirstLineIndentCount = 3;
enum class ParagraphAlignment : uint8_t { Left, Right, Center, Justify };

enum class UsedParagraphFormattingOption : uint8_t {
  UseAlignment,
  UseLeftIndent,
  UseRightIndent,
  UseSpacingBefore,
  UseSpacingAfter,
  UseLineSpacing,
  UseFirstLineIndent,
  UseSuppressHyphenation,
  UseSuppressLineNumbers,
  UseContextualSpacing,
  UsePageBreakBefore,
  UseBeforeAutoSpacing,
  UseAfterAutoSpacing,
  UseKeepWithNext,
  UseKeepLinesTogether,
  UseWidowOrphanControl,
  UseOutlineLevel,
  UseBackColor,
  UseLeftBorder,
  UseRightBorder,
  UseTopBorder,
  UseBottomBorder
};

class ParagraphFormattingOptions {
 public:
  static constexpr uint32_t kAll = 0x3FFFFF;
  constexpr ParagraphFormattingOptions() = default;
  constexpr explicit ParagraphFormattingOptions(uint32_t value) : value_(value) {}

  constexpr uint32_t Value() const { return value_; }
  constexpr bool GetValue(UsedParagraphFormattingOption option) const {
    auto bit = static_cast<unsigned>(option);
    return bit < 32 && ((value_ >> bit) & 1u) != 0;
  }
  constexpr void SetValue(UsedParagraphFormattingOption option, bool on) {
    auto bit = static_cast<unsigned>(option);
    if (bit >= 32) return;
    value_ = on ? (value_ | (1u << bit)) : (value_ & ~(1u << bit));
  }
  constexpr void ResetUse(uint32_t mask) { value_ &= ~mask; }
  static constexpr uint32_t Mask(UsedParagraphFormattingOption option) {
    return 1u << static_cast<unsigned>(option);
  }
  friend constexpr bool operator==(ParagraphFormattingOptions,
                                   ParagraphFormattingOptions) = default;

 private:
  uint32_t value_ = 0;
};

class ParagraphFormattingInfo {
 public:
  ParagraphFormattingInfo() = default;

  // The default record of a document: 10 points after (given in model units), Multiple 1.15,
  // widow and orphan control; with plain-text paragraph settings only widow and orphan control.
  static ParagraphFormattingInfo CreateDefault(int32_t ten_points_in_model_units);
  // A process-wide switch read whenever a default record is made.
  static void SetPlainTextParagraphSettings();
  static void RestoreDefaultParagraphSettings();
  static bool PlainTextParagraphSettings();

  void CopyFrom(const ParagraphFormattingInfo& source) { *this = source; }
  // Zero line spacing of either sign is one value (float comparison), and hashes alike.
  bool operator==(const ParagraphFormattingInfo&) const = default;
  size_t Hash() const;

  uint32_t PackedValues() const { return packed_values_; }

  ParagraphLineSpacing LineSpacingType() const {
    return static_cast<ParagraphLineSpacing>(Bits(0, 3));
  }
  void SetLineSpacingType(ParagraphLineSpacing value);
  ParagraphFirstLineIndent FirstLineIndentType() const {
    return static_cast<ParagraphFirstLineIndent>(Bits(3, 2));
  }
  void SetFirstLineIndentType(ParagraphFirstLineIndent value);
  ParagraphAlignment Alignment() const { return static_cast<ParagraphAlignment>(Bits(5, 2)); }
  void SetAlignment(ParagraphAlignment value) { SetBits(5, 2, static_cast<uint32_t>(value)); }
  int32_t OutlineLevel() const { return static_cast<int32_t>(Bits(7, 4)); }
  void SetOutlineLevel(int32_t value) { SetBits(7, 4, static_cast<uint32_t>(value)); }
  bool SuppressHyphenation() const { return Bits(11, 1) != 0; }
  void SetSuppressHyphenation(bool v) { SetBits(11, 1, v); }
  bool SuppressLineNumbers() const { return Bits(12, 1) != 0; }
  void SetSuppressLineNumbers(bool v) { SetBits(12, 1, v); }
  bool ContextualSpacing() const { return Bits(13, 1) != 0; }
  void SetContextualSpacing(bool v) { SetBits(13, 1, v); }
  bool PageBreakBefore() const { return Bits(14, 1) != 0; }
  void SetPageBreakBefore(bool v) { SetBits(14, 1, v); }
  bool BeforeAutoSpacing() const { return Bits(15, 1) != 0; }
  void SetBeforeAutoSpacing(bool v) { SetBits(15, 1, v); }
  bool AfterAutoSpacing() const { return Bits(16, 1) != 0; }
  void SetAfterAutoSpacing(bool v) { SetBits(16, 1, v); }
  bool KeepWithNext() const { return Bits(17, 1) != 0; }
  void SetKeepWithNext(bool v) { SetBits(17, 1, v); }
  bool KeepLinesTogether() const { return Bits(18, 1) != 0; }
  void SetKeepLinesTogether(bool v) { SetBits(18, 1, v); }
  bool WidowOrphanControl() const { return Bits(19, 1) != 0; }
  void SetWidowOrphanControl(bool v) { SetBits(19, 1, v); }

  int32_t LeftIndent() const { return left_indent_; }
  void SetLeftIndent(int32_t value) { left_indent_ = value; }
  int32_t RightIndent() const { return right_indent_; }
  void SetRightIndent(int32_t value) { right_indent_ = value; }
  // The three lengths below refuse negative values.
  int32_t SpacingBefore() const { return spacing_before_; }
  void SetSpacingBefore(int32_t value);
  int32_t SpacingAfter() const { return spacing_after_; }
  void SetSpacingAfter(int32_t value);
  int32_t FirstLineIndent() const { return first_line_indent_; }
  void SetFirstLineIndent(int32_t value);
  // A factor for Multiple, a length for Exactly and AtLeast. Refuses negative values, NaN and
  // infinities: layout multiplies by it.
  float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float value);
  AlphaColor BackColor() const { return back_color_; }
  void SetBackColor(AlphaColor value) { back_color_ = value; }

  const BorderInfo& LeftBorder() const { return left_border_; }
  void SetLeftBorder(const BorderInfo& value) { left_border_ = value; }
  const BorderInfo& RightBorder() const { return right_border_; }
  void SetRightBorder(const BorderInfo& value) { right_border_ = value; }
  const BorderInfo& TopBorder() const { return top_border_; }
  void SetTopBorder(const BorderInfo& value) { top_border_ = value; }
  const BorderInfo& BottomBorder() const { return bottom_border_; }
  void SetBottomBorder(const BorderInfo& value) { bottom_border_ = value; }

 private:
  uint32_t Bits(unsigned shift, unsigned width) const {
    return (packed_values_ >> shift) & ((1u << width) - 1u);
  }
  void SetBits(unsigned shift, unsigned width, uint32_t value) {
    const uint32_t mask = ((1u << width) - 1u) << shift;
    packed_values_ = (packed_values_ & ~mask) | ((value << shift) & mask);
  }

  uint32_t packed_values_ = 0;
  int32_t left_indent_ = 0;
  int32_t right_indent_ = 0;
  int32_t spacing_before_ = 0;
  int32_t spacing_after_ = 0;
  int32_t first_line_indent_ = 0;
  float line_spacing_ = 0.0f;
  AlphaColor back_color_ = 0;
  BorderInfo left_border_;
  BorderInfo right_border_;
  BorderInfo top_border_;
  BorderInfo bottom_border_;
};

}  // namespace qw
