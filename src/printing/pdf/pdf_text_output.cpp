#include "printing/pdf/pdf_text_output.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/code_page.h"
#include "base/finally.h"
#include "base/utf.h"
#include "platform/fonts/font_face.h"
#include "printing/pdf/custom_font.h"
#include "printing/pdf/pdf_cid_font.h"
#include "printing/pdf/pdf_fallback_fonts.h"
#include "printing/pdf/pdf_text.h"

namespace qw::pdf {
namespace {

// Inclusive ranges of right-to-left UTF-16 code units (Hebrew, Arabic, Syriac, Thaana and their
// presentation forms).
constexpr std::pair<char16_t, char16_t> kBiDiRanges[] = {
    {0x05BE, 0x05BE}, {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05D0, 0x05EA}, {0x05F0, 0x05F4},
    {0x061B, 0x061B}, {0x061F, 0x061F}, {0x0621, 0x063A}, {0x0640, 0x064A}, {0x066D, 0x066F},
    {0x0671, 0x06D5}, {0x06DD, 0x06DD}, {0x06E5, 0x06E6}, {0x06FA, 0x06FE}, {0x0700, 0x070D},
    {0x0710, 0x0710}, {0x0712, 0x072C}, {0x0780, 0x07A5}, {0x07B1, 0x07B1}, {0x200F, 0x200F},
    {0xFB1D, 0xFB1D}, {0xFB1F, 0xFB28}, {0xFB2A, 0xFB36}, {0xFB38, 0xFB3C}, {0xFB3E, 0xFB3E},
    {0xFB40, 0xFB41}, {0xFB43, 0xFB44}, {0xFB46, 0xFBB1}, {0xFBD3, 0xFD3D}, {0xFD50, 0xFD8F},
    {0xFD92, 0xFDC7}, {0xFDF0, 0xFDFC}, {0xFE70, 0xFE74}, {0xFE76, 0xFEFC},
};

// Closing punctuation that must not begin a line.
constexpr std::u16string_view kNoLineStart =
    u"!%),.:;?]}\u00A2\u00B0\u2019\u201D\u2030\u2032\u2033\u2103\u3001\u3002\u3005\u3009\u300B"
    u"\u300D\u300F\u3011\u3015\u309B\u309C\u309D\u309E\u30FC\u30FD\u30FE\uFF01\uFF05\uFF09"
    u"\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF61\uFF63\uFF64";

constexpr double kSpacingEpsilon = 1e-12;

bool IsCjk(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3040 && c <= 0x309F) ||
         (c >= 0x30A0 && c <= 0x30FF) || (c >= 0xAC00 && c <= 0xD7A3);
}

bool IsNoLineStart(char16_t c) { return kNoLineStart.find(c) != std::u16string_view::npos; }

// A character of two bytes in an East Asian code page: a word of its own, like CJK ideographs.
bool IsDoubleByte(char16_t c, int32_t code_page) {
  if (c < 0x80 || (code_page != 932 && code_page != 936 && code_page != 949 && code_page != 950 &&
                   code_page != 1361)) {
    return false;
  }
  const EncodedBytes bytes = EncodeCodePage(code_page, std::u16string_view(&c, 1));
  return bytes.supported && bytes.complete && bytes.bytes.size() == 2;
}

bool IsWide(char16_t c, int32_t code_page) { return IsCjk(c) || IsDoubleByte(c, code_page); }

bool IsSpaceOrTab(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsWordEnd(char16_t c) { return IsSpaceOrTab(c) || c == u'\r' || c == u'\n'; }

bool IsBreakCharacter(std::u16string_view s, int32_t code_page) {
  if (s.size() != 1) return false;
  const char16_t c = s[0];
  return IsWordEnd(c) || IsWide(c, code_page) || IsNoLineStart(c);
}

// The code points of a text, each as its UTF-16 units.
std::vector<std::u16string_view> Characters(std::u16string_view text) {
  std::vector<std::u16string_view> out;
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    CodePointAt(text, i, &length);
    out.push_back(text.substr(i, static_cast<size_t>(length)));
    i += static_cast<size_t>(length);
  }
  return out;
}

char32_t FirstCodePoint(std::u16string_view s) { return s.empty() ? 0 : CodePointAt(s, 0); }

bool FontCanEncodeAll(const CustomFont& font, std::u16string_view text) {
  for (std::u16string_view c : Characters(text)) {
    if (!font.CanEncodeText(FirstCodePoint(c))) return false;
  }
  return true;
}

// UTF-16 big-endian in hexadecimal digits, as PDF text strings are written.
std::string Utf16Hex(std::u16string_view s) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char16_t unit : s) {
    for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(unit >> shift) & 0xF];
  }
  return hex;
}

CustomFont& CurrentFont(const PageContent& content) {
  if (content.Font() == nullptr) throw Exception("Font not selected");
  return *content.Font();
}

// The font a character the run's font lacks is written in, and what is written there: the
// character itself, or for a symbol font's code the ordinary character it shows (a Wingdings
// check mark in the first installed family that has one).
CustomFont& FallbackFont(CustomFont& own, char32_t cp, std::u16string& written) {
  written.clear();
  const char32_t shown = own.ShownCharacter(cp);
  AppendCodePoint(written, shown);
  return *own.Owner().FontsManager().GetFontForSymbol(shown, own);
}

TransformMatrix Translation(double dx, double dy) {
  TransformMatrix t;
  t.dx = static_cast<float>(dx);
  t.dy = static_cast<float>(dy);
  return t;
}

}  // namespace

double AbsoluteTextWidth(PageContent& content, std::u16string_view text) {
  CustomFont& font = CurrentFont(content);
  double width = 0;
  if (FontCanEncodeAll(font, text)) {
    width = font.TextWidth(text);
  } else {
    std::u16string written;
    for (std::u16string_view c : Characters(text)) {
      const char32_t cp = FirstCodePoint(c);
      if (font.CanEncodeText(cp)) {
        width += font.TextWidth(c);
      } else {
        width += FallbackFont(font, cp, written).TextWidth(written);
      }
    }
  }
  return width * 0.75;
}

double TextWidth(PageContent& content, std::u16string_view text) {
  return AbsoluteTextWidth(content, text) * content.FontSize() / 750;
}

void AdjustFontSize(PageContent& content, std::u16string_view text, double text_width) {
  const double width = AbsoluteTextWidth(content, text);
  if (width > 0) content.SetFontSize(text_width * 750 / width);
}

void TextOut(PageContent& content, std::u16string_view text, double x, double y,
             double chars_spacing, double word_spacing) {
  PageContentTextOutHelper helper(content, chars_spacing, word_spacing);
  helper.SetText(text);
  CustomFont& font = CurrentFont(content);
  content.SaveState();
  Finally restore([&] { content.RestoreState(); });
  const double size = content.FontSize();
  content.SelectFont(font);
  content.SelectTextColor(content.FontColor());
  content.WriteCommand("BT");
  // The baseline lies the face's cell ascent below the top of the text, where the layout puts it
  // (and where DrawGlyphRun puts a shaped text's).
  const double baseline = CellAscent(font) * size;
  content.WriteTextOffset(x, content.PageHeight() - y - baseline);
  const double width = helper.Output();
  content.WriteCommand("ET");
  const bool underline = font.Style().Contains(FontStyle::Underline);
  const bool strike_out = font.Style().Contains(FontStyle::Strikeout);
  if (underline || strike_out) {
    const double line_width = size * 0.5 / 8;
    content.SelectStrokeColor(content.FontColor());
    content.SelectLineWidth(line_width);
    auto line = [&](double line_y) {
      content.MoveTo(x, line_y);
      content.LineTo(x + width, line_y);
      content.WriteCommand("s");
    };
    // The lines keep their places from the baseline: 0.08 of the size below it, 0.42 above.
    if (underline) line(y + baseline + 0.08 * size + 1 + line_width / 2);
    if (strike_out) line(y + baseline - 0.42 * size + 1 + line_width / 2);
  }
}

namespace {

// Saves the state and moves the origin to `offset`, turned by `angle` degrees.
void BeginPlacedText(PageContent& content, PointF offset, double angle) {
  content.SaveState();
  if (angle == 0) {
    content.ModifyWorldTransform(Translation(offset.x, -offset.y));
    return;
  }
  const double page_height = content.PageHeight();
  const double radians = angle * std::numbers::pi / 180;
  TransformMatrix rotation;
  rotation.m11 = static_cast<float>(std::cos(radians));
  rotation.m12 = static_cast<float>(std::sin(radians));
  rotation.m21 = static_cast<float>(-std::sin(radians));
  rotation.m22 = static_cast<float>(std::cos(radians));
  content.ModifyWorldTransform(Translation(offset.x, page_height - offset.y));
  content.ModifyWorldTransform(rotation);
  content.ModifyWorldTransform(Translation(0, -page_height));
}

// The TJ operand: the glyphs in hex strings, and an adjustment wherever the font's advances have
// drifted 3 thousandths of the em or more from the run's (in whole thousandths, the rest carried
// on), so that every glyph lies within 3 thousandths of the em of where the run puts it.
std::string GlyphArray(CIDFont& font, const GlyphRun& run, double size, bool& exact) {
  constexpr double kMaxDrift = 3;
  std::string array = "[";
  size_t start = 0;
  auto flush = [&](size_t end) {
    if (end <= start) return;
    const auto glyphs = std::span<const uint16_t>(run.glyphs).subspan(start, end - start);
    const auto texts = std::span<const std::u16string>(run.texts).subspan(start, end - start);
    bool part_exact = true;
    array += font.EncodeGlyphs(glyphs, texts, part_exact);
    exact = exact && part_exact;
    start = end;
  };
  double drift = 0;
  for (size_t i = 0; i + 1 < run.glyphs.size(); ++i) {
    const double own = font.Program().GetCharWidthByGlyphIndex(run.glyphs[i]);
    const double wanted = size > 0 ? run.advances[i] * 1000 / size : own;
    drift += own - wanted;
    if (std::abs(drift) < kMaxDrift) continue;
    const double adjustment = std::round(drift);
    drift -= adjustment;
    flush(i + 1);
    array += " " + std::to_string(static_cast<int64_t>(adjustment)) + " ";
  }
  flush(run.glyphs.size());
  return array + "]";
}

}  // namespace

void DrawText(PageContent& content, std::u16string_view text, PointF offset, double angle,
              double chars_spacing, double word_spacing) {
  BeginPlacedText(content, offset, angle);
  Finally restore([&] { content.RestoreState(); });
  TextOut(content, text, 0, 0, chars_spacing, word_spacing);
}

double CellAscent(const CustomFont& font) {
  constexpr double kWithoutFace = 0.92;
  const FontFace* face = font.EmbeddedFace();
  if (face == nullptr) return kWithoutFace;
  const qw::FontMetrics& m = face->Metrics();
  // A face that gives no cell height (or an absurd one) keeps the usual proportion.
  if (m.units_per_em <= 0 || m.cell_ascent <= 0 || m.cell_ascent > 8 * m.units_per_em)
    return kWithoutFace;
  return static_cast<double>(m.cell_ascent) / m.units_per_em;
}

void DrawGlyphRun(PageContent& content, const GlyphRun& run, PointF offset, double angle) {
  auto* font = dynamic_cast<CIDFont*>(content.Font());
  if (font == nullptr) throw Exception("Font not selected");
  if (run.glyphs.empty()) return;
  if (run.advances.size() != run.glyphs.size() || run.texts.size() != run.glyphs.size()) {
    throw Exception("Glyph run incomplete");
  }
  BeginPlacedText(content, offset, angle);
  Finally restore([&] { content.RestoreState(); });
  const double size = content.FontSize();
  content.SelectFont(*font);
  content.SelectTextColor(content.FontColor());
  content.WriteCommand("BT");
  // The baseline lies the cell ascent below the top, where the layout put it: a face whose cell
  // reaches far above its letters (a math face) would otherwise print a line or more too high.
  const double ascent = run.ascent >= 0 ? run.ascent : CellAscent(*font);
  content.WriteTextOffset(0, content.PageHeight() - ascent * size);
  bool exact = true;
  const std::string array = GlyphArray(*font, run, size, exact);
  if (!exact) content.WriteCommand("/Span <</ActualText <FEFF" + Utf16Hex(run.text) + ">>> BDC");
  content.WriteCommand(array + " TJ");
  if (!exact) content.WriteCommand("EMC");
  content.WriteCommand("ET");
}

// --- Right-to-left runs --------------------------------------------------------------------------

bool PDFBiDiHelper::IsBiDiCharacter(char16_t c) {
  return std::any_of(std::begin(kBiDiRanges), std::end(kBiDiRanges),
                     [c](const auto& r) { return r.first <= c && c <= r.second; });
}

void PDFBiDiHelper::ReverseString(std::u16string& s, int32_t start_pos, int32_t finish_pos) {
  if (start_pos < 1 || finish_pos > static_cast<int32_t>(s.size()) || start_pos >= finish_pos) {
    return;
  }
  std::reverse(s.begin() + (start_pos - 1), s.begin() + finish_pos);
}

void PDFBiDiHelper::CheckString(std::u16string& s) {
  const auto n = static_cast<int32_t>(s.size());
  for (int32_t i = 0; i < n;) {
    if (!IsBiDiCharacter(s[i])) {
      ++i;
      continue;
    }
    int32_t end = i + 1;
    while (end < n && (IsBiDiCharacter(s[end]) || u_isspace(s[end]) || u_ispunct(s[end]))) ++end;
    if (end - i >= 2) ReverseString(s, i + 1, end);
    i = end;
  }
}

// --- Text runs -----------------------------------------------------------------------------------

PageContentTextOutHelper::PageContentTextOutHelper(PageContent& content, double chars_spacing,
                                                   double word_spacing)
    : chars_spacing_(chars_spacing), content_(content), word_spacing_(word_spacing) {}

void PageContentTextOutHelper::SetText(std::u16string_view text) {
  text_ = text;
  PDFBiDiHelper::CheckString(text_);
}

std::vector<std::u16string> PageContentTextOutHelper::Segments(std::u16string_view text,
                                                               int32_t code_page) {
  std::vector<std::u16string> segments;
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    size_t end = i + 1;
    if (IsWide(c, code_page)) {
      if (end < text.size() && IsNoLineStart(text[end])) ++end;
    } else if (!IsWordEnd(c)) {
      while (end < text.size() && !IsWordEnd(text[end]) && !IsWide(text[end], code_page)) ++end;
    }
    // A line break is a segment of its own, so the walk always moves on.
    segments.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return segments;
}

double PageContentTextOutHelper::Output() {
  if (std::abs(chars_spacing_) > kSpacingEpsilon) {
    content_.WriteCommand(PDFFloatToStr(chars_spacing_) + " Tc");
  }
  if (std::abs(word_spacing_) <= kSpacingEpsilon) return OutputText(text_);
  double result = 0;
  for (const std::u16string& segment : Segments(text_, CurrentFont(content_).CodePage())) {
    const double x = OutputText(segment);
    content_.WriteTextOffset(x, 0);
    result += x;
  }
  return result;
}

double PageContentTextOutHelper::OutputText(std::u16string_view s) {
  double width = FontCanEncodeAll(CurrentFont(content_), s) ? OutputRun(s) : OutputWithFallback(s);
  if (IsBreakCharacter(s, CurrentFont(content_).CodePage())) {
    width += chars_spacing_ + word_spacing_;
  }
  return width;
}

double PageContentTextOutHelper::OutputRun(std::u16string_view s) {
  const double width = TextWidth(content_, s);
  content_.WriteText(s);
  const auto count = static_cast<double>(Characters(s).size());
  return width + chars_spacing_ * (count - 1);
}

void PageContentTextOutHelper::SwitchFont(CustomFont& font) {
  if (content_.Font() == &font) return;
  content_.SetFont(&font);
  content_.SelectFont(font);
}

double PageContentTextOutHelper::OutputWithFallback(std::u16string_view s) {
  CustomFont& own = CurrentFont(content_);
  double result = 0;
  std::u16string written;
  try {
    for (std::u16string_view c : Characters(s)) {
      const char32_t cp = FirstCodePoint(c);
      // Every character the run's own font has is written in it; only the others go to a
      // fallback font (so the text looks, and measures, as AbsoluteTextWidth says).
      written.assign(c);
      if (own.CanEncodeText(cp)) {
        SwitchFont(own);
      } else {
        CustomFont& fallback = FallbackFont(own, cp, written);
        const char32_t shown = FirstCodePoint(written);
        if (&CurrentFont(content_) == &own || !CurrentFont(content_).CanEncodeText(shown)) {
          SwitchFont(fallback);
        }
      }
      const double width = TextWidth(content_, written);
      // No installed font has it, or a symbol code is shown as another character: the span's
      // actual text keeps what it is for text extraction.
      const bool missing = !CurrentFont(content_).CanEncodeText(FirstCodePoint(written));
      const bool replaced = written != c;
      if (missing || replaced) {
        content_.WriteCommand("/Span <</ActualText <FEFF" + Utf16Hex(c) + ">>> BDC");
      }
      content_.WriteText(written);
      if (missing || replaced) content_.WriteCommand("EMC");
      result += width + chars_spacing_;
    }
  } catch (...) {
    SwitchFont(own);
    throw;
  }
  SwitchFont(own);
  return result;
}

}  // namespace qw::pdf
