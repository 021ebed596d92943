// Text on PDF pages: measuring with per-character fallback fonts, text runs with character and
// word spacing, underline and strike-out, rotated text and the reordering of right-to-left runs.
//
// These build on the page content's low-level text operators (SelectFont, WriteText,
// WriteTextOffset). Coordinates are the page's top-down points; widths are points too, except
// AbsoluteTextWidth, which is in the units of a 750-point font (thousandths of the em x 0.75).
// A character the current font has no glyph for is written in the first installed family that
// has one (PDFFontsManager), then the text returns to its own font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printing/pdf/page_content.h"

namespace qw::pdf {

double AbsoluteTextWidth(PageContent& content, std::u16string_view text);
// In points at the content's font size.
double TextWidth(PageContent& content, std::u16string_view text);
// Sets the font size at which the text measures `text_width`; nothing for a text of no width.
void AdjustFontSize(PageContent& content, std::u16string_view text, double text_width);
// Writes the text with its top-left at (x, y); throws Exception "Font not selected" without
// a current font. The graphics state is restored also when writing fails.
void TextOut(PageContent& content, std::u16string_view text, double x, double y,
             double chars_spacing = 0, double word_spacing = 0);
// The same, rotated by `angle` degrees counter-clockwise about the top-left corner.
void DrawText(PageContent& content, std::u16string_view text, PointF offset, double angle,
              double chars_spacing = 0, double word_spacing = 0);

// Shaped glyphs of a composite font, in visual order: each with the advance the layout gave it
// (content units) and the text it shows (its cluster's text on the cluster's first glyph, empty
// on the others).
struct GlyphRun {
  std::vector<uint16_t> glyphs;
  std::vector<double> advances;
  std::vector<std::u16string> texts;
  // The whole run's text, for ActualText when the ToUnicode map cannot give it back.
  std::u16string text;
  // From the top to the baseline, in ems; below 0 the current font's CellAscent. The pieces of
  // one text in fallback fonts take their own font's, so that they share its baseline.
  double ascent = -1;
};
// From the top of a text's cell to its baseline, in ems: the face's cell ascent (the height the
// layout places a box's baseline below its cell top by), 0.92 for a font without a face.
double CellAscent(const CustomFont& font);
// Writes the glyphs of the current font (a CIDFont) with their top-left at `offset`, rotated by
// `angle` degrees, each glyph placed at its advance by TJ adjustments. Throws "Font not selected"
// without a current composite font.
void DrawGlyphRun(PageContent& content, const GlyphRun& run, PointF offset, double angle);

// Right-to-left runs are stored in logical order; PDF text is shown left to right, so each run
// of right-to-left characters (with the spaces and punctuation inside or after it) is reversed.
class PDFBiDiHelper {
 public:
  static void CheckString(std::u16string& s);
  static bool IsBiDiCharacter(char16_t c);
  // Reverses the characters between two 1-based positions, inclusive.
  static void ReverseString(std::u16string& s, int32_t start_pos, int32_t finish_pos);
};

// One text run: its show operators and its advance.
class PageContentTextOutHelper {
 public:
  PageContentTextOutHelper(PageContent& content, double chars_spacing, double word_spacing);

  void SetText(std::u16string_view text);
  // Writes the run and returns its advance width in points.
  double Output();

  double CharsSpacing() const { return chars_spacing_; }
  PageContent& Content() const { return content_; }
  const std::u16string& Text() const { return text_; }
  double WordSpacing() const { return word_spacing_; }

  // The run cut where the word spacing applies: spaces and tabs on their own, words up to the
  // next space, tab or line break, and CJK characters (and those of two bytes in the font's
  // East Asian code page) one by one, with a closing punctuation mark that must not begin a line.
  static std::vector<std::u16string> Segments(std::u16string_view text, int32_t code_page = 0);

 private:
  double OutputText(std::u16string_view s);
  double OutputRun(std::u16string_view s);
  double OutputWithFallback(std::u16string_view s);
  void SwitchFont(CustomFont& font);

  double chars_spacing_;
  PageContent& content_;
  std::u16string text_;
  double word_spacing_;
};

}  // namespace qw::pdf
