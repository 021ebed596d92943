// Formatting and styles applied to ranges of one story. The story owns one and hands it out as
// Formatting(). Each application is one undo step inside the model's update; a negative start, a
// start past the story's end or a length below 1 raises before anything changes, and a modifier
// that raises takes back what the application recorded before the error goes on.
#pragma once

#include <cstdint>

#include "model/story_formatting/story_property_modifiers.h"

namespace qw {

class MergedParagraphProperties;
class Paragraph;
class SimpleParagraph;
class SimplePieceTable;
class TabFormattingInfo;
class TextRunBase;

// Owned by its story's piece table, whose lifetime it shares; that story is a full one, whose
// paragraphs are all Paragraphs.
class PieceTableFormatting {
 public:
  explicit PieceTableFormatting(SimplePieceTable& piece_table) : piece_table_(piece_table) {}
  PieceTableFormatting(const PieceTableFormatting&) = delete;
  PieceTableFormatting& operator=(const PieceTableFormatting&) = delete;

  void ApplyCharacterFormatting(int32_t log_position_start, int32_t length,
                                RunPropertyModifierBase& modifier);
  void ApplyCharacterStyle(int32_t log_position_start, int32_t length, int32_t style_index,
                           bool reset_properties = true);
  // Splits the runs at the range's edges, modifies the runs, then joins those that can join.
  void ApplyCharacterStyleCore(int32_t log_position_start, int32_t length,
                               RunPropertyModifierBase& modifier);
  void ResetCharacterStyle(TextRunBase& run, int32_t run_index);
  void ApplyParagraphFormatting(int32_t log_position_start, int32_t length,
                                ParagraphPropertyModifierBase& modifier);
  // Core applies without looking at the range; the public member checks the range first.
  void ApplyParagraphFormattingCore(int32_t log_position_start, int32_t length,
                                    ParagraphPropertyModifierBase& modifier);
  // To every run of the touched paragraphs when the range covers whole paragraphs, else to the
  // runs of the range alone.
  void ApplyParagraphStyle(int32_t log_position_start, int32_t length, int32_t style_index);
  // Core styles the paragraphs; ApplyParagraphStyle checks the range and picks this or the runs.
  void ApplyParagraphStyleCore(int32_t log_position_start, int32_t length,
                               RunPropertyModifierBase& modifier);
  void ChangeParagraphStyle(Paragraph& paragraph, RunPropertyModifierBase& modifier);
  bool ShouldApplyStyleToParagraphs(int32_t log_position_start, int32_t length) const;
  // The target's mark takes the style and the own character formatting of the source's mark.
  void CopyCharacterPropertiesToParagraphMark(const SimpleParagraph& source,
                                              SimpleParagraph& target);
  // What the paragraphs of the range share, as the modifier merges it.
  MergedParagraphProperties ObtainMergedParagraphsProperties(
      int32_t log_position_start, int32_t length,
      const MergedParagraphPropertyModifier<MergedParagraphProperties>& modifier) const;
  TabFormattingInfo ObtainMergedParagraphsTabFormattingInfo(
      int32_t log_position_start, int32_t length,
      const MergedParagraphPropertyModifier<TabFormattingInfo>& modifier) const;

 private:
  SimplePieceTable& piece_table_;
};

}  // namespace qw
