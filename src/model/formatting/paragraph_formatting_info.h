// The values of a paragraph as one immutable record, plus their use flags.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/hash.h"
#include "model/core/drawing_options.h"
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
  UseBottomBorder,
  UseRightToLeft
};

class ParagraphFormattingOptions : public DrawingOptions<UsedParagraphFormattingOption, uint32_t> {
 public:
  static constexpr uint32_t kAll = 0x7FFFFF;
  using DrawingOptions::DrawingOptions;
};

struct ParagraphFormattingInfo {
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

  // The kinds, the outline level and the flags in one word, bit 0 first: line spacing type
  // 3 bits, first line indent type 2, alignment 2, outline level 4, then suppress hyphenation,
  // suppress line numbers, contextual spacing, page break before, before and after auto spacing,
  // keep with next, keep lines together, widow and orphan control, right to left. The hash
  // reads it.
  uint32_t PackedValues() const;

  // Refuse a value outside the six line spacings and the three first line indents.
  void SetLineSpacingType(ParagraphLineSpacing value);
  void SetFirstLineIndentType(ParagraphFirstLineIndent value);
  // The three lengths refuse negative values.
  void SetSpacingBefore(int32_t value);
  void SetSpacingAfter(int32_t value);
  void SetFirstLineIndent(int32_t value);
  // Refuses negative values, NaN and infinities: layout multiplies by it.
  void SetLineSpacing(float value);
  // Keeps the low four bits: the level has room for no more in the packed word.
  void SetOutlineLevel(int32_t value) { outline_level = value & 0xF; }

  ParagraphLineSpacing line_spacing_type = ParagraphLineSpacing::Single;
  ParagraphFirstLineIndent first_line_indent_type = ParagraphFirstLineIndent::None;
  ParagraphAlignment alignment = ParagraphAlignment::Left;
  int32_t outline_level = 0;
  bool suppress_hyphenation = false;
  bool suppress_line_numbers = false;
  bool contextual_spacing = false;
  bool page_break_before = false;
  bool before_auto_spacing = false;
  bool after_auto_spacing = false;
  bool keep_with_next = false;
  bool keep_lines_together = false;
  bool widow_orphan_control = false;
  // The paragraph's base direction is right to left: its lines start at the right, its
  // alignment and indents are mirrored.
  bool right_to_left = false;
  int32_t left_indent = 0;
  int32_t right_indent = 0;
  int32_t spacing_before = 0;
  int32_t spacing_after = 0;
  int32_t first_line_indent = 0;
  // A factor for Multiple, a length for Exactly and AtLeast.
  float line_spacing = 0.0f;
  AlphaColor back_color = 0;
  BorderInfo left_border;
  BorderInfo right_border;
  BorderInfo top_border;
  BorderInfo bottom_border;
};

}  // namespace qw
