// The colours a box is drawn with.
#include "layout/boxes/box.h"
#include "model/core/text_colors.h"
#include "model/document/text_runs.h"
#include "model/formatting/character_formatting_info.h"

namespace qw {

AlphaColor ActualForeColor(AlphaColor fore_color, AlphaColor run_back_color,
                           const TextColors& text_colors, AlphaColor back_color) {
  constexpr AlphaColor kTransparent = 0x00FFFFFF;
  const bool run_has_background = run_back_color != 0 && run_back_color != kTransparent;
  return ResolveAutomaticForeColor(run_has_background ? run_back_color : back_color, fore_color,
                                   text_colors);
}

const CharacterFormattingInfo* Box::RunFormatting(CustomPieceTable& piece_table) const {
  const auto* run = dynamic_cast<const TextRunBase*>(GetRun(piece_table));
  return run ? &run->MergedCharacterFormatting() : nullptr;
}

AlphaColor Box::GetUnderlineColorCore(CustomPieceTable& piece_table) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  return formatting ? formatting->UnderlineColor() : 0;
}

AlphaColor Box::GetStrikeoutColorCore(CustomPieceTable& piece_table) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  return formatting ? formatting->StrikeoutColor() : 0;
}

UnderlineType Box::GetFontUnderlineType(CustomPieceTable& piece_table) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  return formatting ? formatting->FontUnderlineType() : UnderlineType{};
}

StrikeoutType Box::GetFontStrikeoutType(CustomPieceTable& piece_table) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  return formatting ? formatting->FontStrikeoutType() : StrikeoutType::None;
}

AlphaColor Box::GetActualForeColor(CustomPieceTable& piece_table, const TextColors& text_colors,
                                   AlphaColor back_color) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  if (!formatting) return ResolveAutomaticForeColor(back_color, 0, text_colors);
  return ActualForeColor(formatting->ForeColor(), formatting->BackColor(), text_colors, back_color);
}

AlphaColor Box::GetActualUnderlineColor(CustomPieceTable& piece_table,
                                        const TextColors& text_colors,
                                        AlphaColor back_color) const {
  const AlphaColor color = GetUnderlineColorCore(piece_table);
  return color != 0 ? color : GetActualForeColor(piece_table, text_colors, back_color);
}

AlphaColor Box::GetActualStrikeoutColor(CustomPieceTable& piece_table,
                                        const TextColors& text_colors,
                                        AlphaColor back_color) const {
  const AlphaColor color = GetStrikeoutColorCore(piece_table);
  return color != 0 ? color : GetActualForeColor(piece_table, text_colors, back_color);
}

}  // namespace qw
