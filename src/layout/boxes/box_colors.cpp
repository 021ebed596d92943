// The colours a box is drawn with.
#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/font_info.h"
#include "model/core/custom_piece_table.h"
#include "model/core/text_colors.h"
#include "model/document/model_tiers.h"
#include "model/formatting/character_formatting_info.h"
#include "model/formatting/character_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {

// Picks the background that an automatic text colour is resolved against: the run's own when it
// has one, otherwise the back_color passed in. With a run background of 0xFFFFFF00 that value is
// used; with 0 or 0x00FFFFFF it is back_color.
AlphaColor ActualForeColor(AlphaColor fore_color, AlphaColor run_back_color,
                           const TextColors& text_colors, AlphaColor back_color) {
  constexpr AlphaColor kTransparent = 0x00FFFFFF;
  // Only these two exact values count as no background. The top byte isn't tested by itself, so
  // any other value is taken as a real background.
  const bool run_has_background = run_back_color != 0 && run_back_color != kTransparent;
  return ResolveAutomaticForeColor(run_has_background ? run_back_color : back_color, fore_color,
                                   text_colors);
}

// Gives a pointer to formatting that the run hands out by reference, so the caller doesn't own it
// and must test it for null before use.
const CharacterFormattingInfo* Box::RunFormatting(CustomPieceTable& piece_table) const {
  // Every run a story holds is a text run (the story hands its runs out as such); a box that
  // stands for no run has no formatting.
  const auto* run = static_cast<const TextRunBase*>(GetRun(piece_table));
  return run ? &run->MergedCharacterFormatting() : nullptr;
}

// Answers 0 for a box without a run, the same value GetActualUnderlineColor takes to mean that no
// colour of its own is set.
AlphaColor Box::GetUnderlineColorCore(CustomPieceTable& piece_table) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  return formatting ? formatting->underline_color : 0;
}

AlphaColor Box::GetStrikeoutColorCore(CustomPieceTable& piece_table) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  return formatting ? formatting->strikeout_color : 0;
}

UnderlineType Box::GetFontUnderlineType(CustomPieceTable& piece_table) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  return formatting ? formatting->font_underline_type : UnderlineType{};
}

StrikeoutType Box::GetFontStrikeoutType(CustomPieceTable& piece_table) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  return formatting ? formatting->font_strikeout_type : StrikeoutType::None;
}

// Without a run, 0 goes in as the text colour and is resolved against back_color alone. With a
// run, the run's background may replace back_color first.
AlphaColor Box::GetActualForeColor(CustomPieceTable& piece_table, const TextColors& text_colors,
                                   AlphaColor back_color) const {
  const CharacterFormattingInfo* formatting = RunFormatting(piece_table);
  if (!formatting) return ResolveAutomaticForeColor(back_color, 0, text_colors);
  return ActualForeColor(formatting->fore_color, formatting->back_color, text_colors, back_color);
}

// An underline colour of 0 falls back to the text colour, resolved against the same background. A
// box with no run takes this way too and ends with the colour resolved from 0.
AlphaColor Box::GetActualUnderlineColor(CustomPieceTable& piece_table,
                                        const TextColors& text_colors,
                                        AlphaColor back_color) const {
  const AlphaColor color = GetUnderlineColorCore(piece_table);
  return color != 0 ? color : GetActualForeColor(piece_table, text_colors, back_color);
}

// Decided apart from the underline: a run with underline_color 0 and strikeout_color 0xFFFF0000 is
// underlined in the text colour and struck out in its own.
AlphaColor Box::GetActualStrikeoutColor(CustomPieceTable& piece_table,
                                        const TextColors& text_colors,
                                        AlphaColor back_color) const {
  const AlphaColor color = GetStrikeoutColorCore(piece_table);
  return color != 0 ? color : GetActualForeColor(piece_table, text_colors, back_color);
}

namespace {

// Every underline type other than None sets the same flag, and so does every such strikeout type,
// so the kind of line doesn't reach the font lookup.
FontStyles FontStylesOf(const CharacterFormattingInfo& info) {
  FontStyles style;
  if (info.font_bold) style.Include(FontStyle::Bold);
  if (info.font_italic) style.Include(FontStyle::Italic);
  if (info.font_underline_type != UnderlineType::None) style.Include(FontStyle::Underline);
  if (info.font_strikeout_type != StrikeoutType::None) style.Include(FontStyle::Strikeout);
  return style;
}

}  // namespace

// The box must stand for a run: unlike Box::RunFormatting, this dereferences the result of GetRun
// untested. The run serves only as the way to its paragraph, which supplies the number's
// properties.
MergedCharacterProperties NumberingListBox::GetNumerationCharacterProperties(
    CustomPieceTable& piece_table) const {
  // Every run a story holds is a text run; numbers stand only in document stories, whose
  // paragraphs are list paragraphs.
  const auto& run = static_cast<const TextRunBase&>(*GetRun(piece_table));
  return AsParagraph(*run.Paragraph()).GetNumerationCharacterProperties();
}

const FontInfo& NumberingListBox::GetFontInfo(CustomPieceTable& piece_table) const {
  // The properties object is a temporary that ends with this statement, so the info is copied for
  // use in the lines below.
  const CharacterFormattingInfo info = GetNumerationCharacterProperties(piece_table).Info();
  FontCache& cache = CurrentFontCache(piece_table);
  return cache.GetItem(
      cache.CalcFontIndex(info.font_name, info.double_font_size, FontStylesOf(info), info.script));
}

// The colour is copied out before the temporary properties object goes away; the three getters
// below rely on the same order.
AlphaColor NumberingListBox::GetUnderlineColorCore(CustomPieceTable& piece_table) const {
  return GetNumerationCharacterProperties(piece_table).Info().underline_color;
}

AlphaColor NumberingListBox::GetStrikeoutColorCore(CustomPieceTable& piece_table) const {
  return GetNumerationCharacterProperties(piece_table).Info().strikeout_color;
}

UnderlineType NumberingListBox::GetFontUnderlineType(CustomPieceTable& piece_table) const {
  return GetNumerationCharacterProperties(piece_table).Info().font_underline_type;
}

StrikeoutType NumberingListBox::GetFontStrikeoutType(CustomPieceTable& piece_table) const {
  return GetNumerationCharacterProperties(piece_table).Info().font_strikeout_type;
}

// Unlike Box::GetActualForeColor, this doesn't look at a background in the number's own
// formatting: the colour is resolved against back_color in every case.
AlphaColor NumberingListBox::GetActualForeColor(CustomPieceTable& piece_table,
                                                const TextColors& text_colors,
                                                AlphaColor back_color) const {
  const AlphaColor fore_color = GetNumerationCharacterProperties(piece_table).Info().fore_color;
  return ResolveAutomaticForeColor(back_color, fore_color, text_colors);
}

}  // namespace qw
