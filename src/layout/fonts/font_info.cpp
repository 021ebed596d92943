/*
 * Builds the layout's view of one font: it picks and creates a font to measure with, reads its
 * metrics, and derives line placement, decoration and character widths in layout units. A font
 * info does this work in its constructor, where the font must exist before anything else, since
 * metrics, widths and signature are all read by selecting it into a fresh context. Raw metrics
 * pass through a table reader, then a choice of scaling rule, then a CJK adjustment, and last a
 * step that settles the free space. Afterwards the main state that still changes is the
 * per-character drawing cache, guarded by a mutex, and the sub- and superscript offsets, which are
 * refitted against the normal font.
 */
#include "layout/fonts/font_info.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/rounding.h"
#include "model/core/layout_unit_converters.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"

namespace qw {
namespace {

constexpr uint32_t kCjkCodePageMask = 0x3E0000;  // Japanese, Chinese (both), Korean (both)
constexpr uint16_t kUseTypoMetrics = 0x80;
constexpr size_t kDrawingAbilityInitialSize = 0x600;  // U+0000..U+05FF

// Font tables are big-endian, so the bytes 07 6C read as 0x076C, or 1900. A read past the end
// gives 0, which makes a truncated table look like one with zero values.
uint16_t Word(std::span<const uint8_t> table, size_t offset) {
  if (offset + 2 > table.size()) return 0;
  return static_cast<uint16_t>((table[offset] << 8) | table[offset + 1]);
}

// Rounds towards positive infinity, so 37.5 gives 38 and -2.5 gives -2.
int32_t Ceil(double v) { return SaturateToInt32(static_cast<int64_t>(std::ceil(v))); }

// Puts the text metrics, already in layout units, into the fields that otherwise hold design
// units. That is sound because has_table_metrics is false whenever this runs, and
// CalculateFontVerticalParameters then uses the fields unscaled.
FontInfoMetrics ReadCellTextMetrics(FontInfoMetrics metrics) {
  metrics.ascender = static_cast<uint16_t>(metrics.text_ascent);
  metrics.descender = static_cast<uint16_t>(metrics.text_descent);
  metrics.line_gap = static_cast<uint16_t>(metrics.text_external_leading);
  // With outline metrics the underline and strikeout are already filled in, so they are not
  // estimated from the cell height.
  if (metrics.has_outline_metrics) return metrics;
  const int32_t height = metrics.text_ascent + metrics.text_descent;
  // A cell height of 72 gives a thickness of 6, an underline position of -4 and a strikeout
  // position of 20 (19.6 rounded). The lower bound of 1 keeps the lines visible in tiny fonts.
  const int32_t t = std::max(1, height / 12);
  metrics.underscore_size = t;
  metrics.strikeout_size = t;
  metrics.underscore_position = t < 3 ? -t : -MulDiv(t, 2, 3);
  metrics.strikeout_position = RoundHalfEvenToInt32(height * 3.0 / 11.0);
  return metrics;
}

// The outline and text metrics the platform reports for the font at its size.
void ReadOutlineMetrics(const OutlineMetrics& outline, FontInfoMetrics& metrics) {
  metrics.em_square = outline.em_square;
  // ReadFontTableMetrics refuses the tables unless this is set, which keeps a zero em square out
  // of the later division.
  metrics.has_outline_metrics = metrics.em_square > 0;
  metrics.panose = outline.panose;
  metrics.outline_ascent = outline.ascent;
  metrics.outline_descent = outline.descent;
  metrics.outline_line_gap = outline.line_gap;
  metrics.selection = outline.selection;
  metrics.subscript_size = {outline.subscript_size_x, outline.subscript_size_y};
  metrics.subscript_offset = {outline.subscript_offset_x, outline.subscript_offset_y};
  metrics.superscript_size = {outline.superscript_size_x, outline.superscript_size_y};
  metrics.superscript_offset = {outline.superscript_offset_x, outline.superscript_offset_y};
  metrics.strikeout_size = outline.strikeout_size;
  metrics.strikeout_position = outline.strikeout_position;
  metrics.underscore_position = outline.underscore_position;
  metrics.underscore_size = outline.underscore_size;
}

// The metrics of the font selected into the context; the text metrics stand in where its tables
// give none.
FontInfoMetrics ReadFontMetrics(const DeviceContext& dc) {
  FontInfoMetrics metrics;
  if (const auto text_metric = GetCellMetrics(dc)) {
    metrics.text_ascent = text_metric->ascent;
    metrics.text_descent = text_metric->descent;
    metrics.text_external_leading = text_metric->external_leading;
  }
  const std::optional<OutlineMetrics> outline = GetOutlineMetrics(dc);
  // The metrics still have their defaults here, so such a font is not treated as CJK and keeps
  // use_get_glyph_indices true.
  if (!outline || outline->em_square <= 0) return ReadCellTextMetrics(metrics);
  ReadOutlineMetrics(*outline, metrics);
  const auto os2 = GetFontTable(dc, "OS/2");
  FontSignature signature;
  // The call fills the signature, so it has to stand to the left of the code page test. The mask
  // covers bits 17 to 21, and one of them is enough.
  metrics.is_cjk_font = GetFontCharsetAndSignature(dc, &signature) != kDefaultCharset &&
                        (signature.code_page_bits[0] & kCjkCodePageMask) != 0;
  metrics.vdmx_result = GetFontTable(dc, "VDMX").has_value();
  const auto hhea = GetFontTable(dc, "hhea");
  std::optional<std::span<const uint8_t>> hhea_span;
  std::optional<std::span<const uint8_t>> os2_span;
  // The spans only view the table data, so hhea and os2 must stay alive until ReadFontTableMetrics
  // returns.
  if (hhea) hhea_span = *hhea;
  if (os2) os2_span = *os2;
  if (ReadFontTableMetrics(hhea_span, os2_span, metrics)) return metrics;
  // The table reader may have written some design-unit values before it failed; this overwrites
  // the ascender, descender and line gap with text metrics.
  return ReadCellTextMetrics(metrics);
}

}  // namespace

uint8_t FontStylesToByte(FontStyles style) {
  uint8_t byte = 0;
  // The bit number is the enumerator's own value, so reordering FontStyle would change the byte.
  // Bold with underline gives 1 | 4 = 5.
  style.ForEach([&](FontStyle s) { byte |= static_cast<uint8_t>(1u << static_cast<int>(s)); });
  return byte;
}

// Both tables are needed for success. When only hhea is present, the table fields are filled but
// the result is false and has_table_metrics stays false, so the caller must replace them.
bool ReadFontTableMetrics(std::optional<std::span<const uint8_t>> hhea,
                          std::optional<std::span<const uint8_t>> os2, FontInfoMetrics& metrics) {
  metrics.has_table_metrics = false;
  metrics.use_get_glyph_indices = true;
  if (!metrics.has_outline_metrics || !hhea) return false;
  metrics.ascender = Word(*hhea, 4);
  // The hhea descender is signed and normally negative. Negating it modulo 65536 gives the
  // positive depth: -450 is stored as 65086 and comes out as 450.
  metrics.descender = static_cast<uint16_t>(-Word(*hhea, 6));
  metrics.line_gap = Word(*hhea, 8);
  metrics.line_spacing =
      static_cast<uint16_t>(metrics.ascender + metrics.descender + metrics.line_gap);
  if (!os2) return false;
  metrics.use_get_glyph_indices = false;
  metrics.has_table_metrics = true;
  // A zero in either value discards both, and the Windows ascent and descent of OS/2 are tried
  // next.
  if (metrics.ascender != 0 && metrics.descender != 0) return true;
  metrics.ascender = Word(*os2, 74);
  metrics.descender = Word(*os2, 76);
  if (metrics.ascender + metrics.descender == 0) {
    metrics.ascender = Word(*os2, 68);
    metrics.descender = Word(*os2, 70);
  }
  metrics.line_gap = static_cast<uint16_t>(std::max(0, Word(*os2, 72) - 2 * metrics.descender));
  metrics.line_spacing =
      static_cast<uint16_t>(metrics.ascender + metrics.descender + metrics.line_gap);
  return true;
}

namespace {

// Expects p to hold the unpadded ascent and descent, and replaces or widens them. Both paths set
// drawing_offset again, because it depends on the final ascent.
void CalculateCjkFontParameters(const FontInfoMetrics& metrics, FontVerticalParameters& p) {
  // The outline values are already in layout units, so they need no scaling. The descent is
  // negative below the base line and changes sign here. This path leaves apply_cjk_underline
  // false, so the font's ordinary underline is used.
  if (metrics.selection & kUseTypoMetrics) {
    p.ascent = metrics.outline_ascent;
    p.descent = -metrics.outline_descent;
    p.line_spacing = p.ascent + p.descent + metrics.outline_line_gap;
    p.drawing_offset = metrics.text_ascent - p.ascent;
    return;
  }
  // Must be computed before the padding changes ascent and descent. With 86 and 14 it is 111,
  // measured from the top; the line becomes 130, the padding of 30 splits into 15 and 15, the
  // ascent becomes 101, and the underline ends at 111 - 101 = 10 below the base line.
  p.cjk_underline_position = Ceil(p.ascent * 1.15 + p.descent * 0.85);
  const int32_t line = Ceil((p.ascent + p.descent) * 1.3);
  const int32_t extra = line - (p.ascent + p.descent);
  const int32_t half = extra / 2;
  p.ascent += half;
  // The descent takes the odd unit: a padding of 31 splits into 15 and 16. The sum then equals the
  // line spacing exactly, leaving no free space to settle.
  p.descent += extra - half;
  p.line_spacing = line;
  p.cjk_underline_position -= p.ascent;
  p.apply_cjk_underline = true;
  p.drawing_offset = metrics.text_ascent - p.ascent;
}

void ScaleTableMetrics(const FontInfoMetrics& metrics, double size_in_points,
                       double font_size_scale, FontVerticalParameters& p) {
  // Layout units per design unit. At 50 layout units per em and an em square of 2048, an ascender
  // of 1536 gives 37.5 and becomes 38, and a descender of 512 gives 12.5 and becomes 13.
  const double scale = size_in_points / font_size_scale / metrics.em_square;
  p.ascent = Ceil(metrics.ascender * scale);
  p.descent = Ceil(metrics.descender * scale);
  // Rounded on its own, so it can be less than the rounded ascent plus descent: a line spacing of
  // 2048 gives 50 here against 38 + 13 = 51. AdjustFontParameters absorbs the difference.
  p.line_spacing = Ceil(metrics.line_spacing * scale);
  if (p.is_cjk_font) {
    // About a twentieth of the em: 50 layout units give 2.49, rounded up to 3. The offsets are
    // skipped because CalculateCjkFontParameters sets the drawing offset itself.
    p.cjk_underline_size = Ceil(size_in_points / font_size_scale * 51 / 1024);
    return;
  }
  // In 64 bits: the platform computes this 16.16 product in wider registers.
  const int64_t f = Trunc(scale * 65536 + 0.5);
  // The ascender in 16.16 fixed point, rounded to nearest where p.ascent is rounded up. At the
  // same scale f is 1600; an ascender of 1480 gives 36 here but 37 in p.ascent.
  const int64_t g = (int64_t{metrics.ascender} * f + 32768) / 65536;
  p.cell_offset = SaturateToInt32(metrics.text_ascent - g);
  if (metrics.vdmx_result) p.cell_offset = std::min(p.cell_offset, 0);
  p.drawing_offset = metrics.text_ascent - p.ascent;
}

}  // namespace

FontVerticalParameters CalculateFontVerticalParameters(const FontInfoMetrics& metrics,
                                                       double size_in_points,
                                                       double font_size_scale,
                                                       FontParameterOptions options) {
  FontVerticalParameters p;
  p.is_cjk_font = options.allow_cjk_correction && metrics.is_cjk_font;
  // Without table metrics the ascender, descender and line gap hold text metrics in layout units,
  // so they are taken as they are.
  if (!metrics.has_table_metrics) {
    p.ascent = metrics.ascender;
    p.descent = metrics.descender;
    // The cast restores the sign of a negative external leading: -3 was stored as 65533 and would
    // otherwise add that much to the line.
    p.line_spacing = p.ascent + p.descent + static_cast<int16_t>(metrics.line_gap);
  } else if ((options.is_office_font || p.is_cjk_font || (metrics.selection & kUseTypoMetrics)) &&
             metrics.em_square > 0) {
    ScaleTableMetrics(metrics, size_in_points, font_size_scale, p);
  } else {
    p.ascent = metrics.text_ascent;
    p.descent = metrics.text_descent;
    p.line_spacing = p.ascent + p.descent + metrics.text_external_leading;
  }
  // Runs last because it pads the ascent and descent that the branch above has chosen.
  if (p.is_cjk_font) CalculateCjkFontParameters(metrics, p);
  return p;
}

// Afterwards ascent + descent + free equals the line spacing. With 38, 13 and a spacing of 50,
// free is -1, so the descent drops to 12. With an ascent of 60 and the same spacing the descent
// would be -10, so the ascent becomes 50 and the descent 0.
void AdjustFontParameters(FontVerticalParameters& p) {
  const int32_t free = p.line_spacing - p.ascent - p.descent;
  p.free = free;
  if (free >= 0) return;
  p.descent = p.line_spacing - p.ascent;
  if (p.descent < 0) {
    p.ascent = p.line_spacing;
    p.descent = 0;
  }
  p.free = 0;
}

// The converter and the catalog are held by reference and must outlive the measurer.
FontInfoMeasurer::FontInfoMeasurer(const DocumentLayoutUnitConverter& unit_converter,
                                   const FontCatalog& catalog)
    : dpi_(unit_converter.Dpi()), unit_converter_(unit_converter), catalog_(catalog) {}

namespace {

// A context of its own for each measurement: font infos are measured from several threads.
DeviceContext ContextFor(const FontInfo& font_info) {
  DeviceContext dc;
  dc.SelectFont(font_info.MeasuringFontHandle());
  return dc;
}

}  // namespace

float FontInfoMeasurer::MeasureCharacterWidthF(char16_t character,
                                               const FontInfo& font_info) const {
  // The view points at the parameter itself, so it is valid only during this call.
  const std::u16string_view text(&character, 1);
  return static_cast<float>(MeasureTextExtent(ContextFor(font_info), text).width);
}

Size FontInfoMeasurer::MeasureString(std::u16string_view text, const FontInfo& font_info) const {
  const TextExtent extent = MeasureTextExtent(ContextFor(font_info), text);
  return {RoundHalfEvenToInt32(extent.width), RoundHalfEvenToInt32(extent.height)};
}

int32_t FontInfoMeasurer::MeasureCharacterWidth(char16_t character,
                                                const FontInfo& font_info) const {
  // Rounding up keeps the whole width from being narrower than the measured one: 7.1 becomes 8.
  return Ceil(MeasureCharacterWidthF(character, font_info));
}

// The widths are already in layout units: the font is sized in them, so no pixel conversion
// follows as it would on a screen canvas.
float FontInfoMeasurer::MeasureMaxDigitWidthF(const FontInfo& font_info) const {
  // A digit's advance is the sum of its three parts, so the space around the ink counts as well as
  // the ink.
  const auto widths = GetCharacterWidths(ContextFor(font_info), u'0', u'9');
  if (!widths) return 0;
  float widest = 0;
  for (const CharacterWidth& width : *widths)
    widest = std::max(widest, width.before + width.ink + width.after);
  return widest > 0 ? widest : 0;
}

const std::map<std::u16string, std::u16string>& CreateFontNameSubstitutes() {
  // Built on the first call; the language makes that initialization safe between threads. Keys
  // must be in upper case, because GetSubstitutedFontName looks them up that way.
  static const std::map<std::u16string, std::u16string> kSubstitutes = {
      {u"MS SANS SERIF", u"MICROSOFT SANS SERIF"},
      {u"MS SERIF", u"CAMBRIA"},
      {u"COURIER", u"COURIER NEW"},
  };
  return kSubstitutes;
}

// The request is both input and output: on a substitution its face name is rewritten, and
// CreateMeasuringFont reports that name to the font info.
FontHandle CreateFontWithFaceCheck(FontRequest& request, const FontCatalog& catalog) {
  FontHandle font = MakeFont(request, catalog);
  DeviceContext dc;
  // Selecting the font lets GetFaceName tell which face was really obtained, which may differ from
  // the one requested. The comparison ignores case.
  dc.SelectFont(font);
  if (font && UpperCaseFontName(GetFaceName(dc)) == UpperCaseFontName(request.face_name))
    return font;
  std::u16string other_face;
  EnumerateFontFaces(catalog, request.face_name, [&other_face](const EnumeratedFace& entry) {
    other_face = entry.full_name.substr(0, kMaxFaceNameLength);
    return false;
  });
  if (!other_face.empty()) {
    request.face_name = std::move(other_face);
    // This second font is returned without another face check, so a null result goes straight to
    // the caller's fallback.
    return MakeFont(request, catalog);
  }
  // fontconfig maps every name it can through its alias and family rules (Tahoma to the system's
  // sans serif face): its match stands, under its own name. Only a name it matches to nothing
  // at all is refused, and the caller falls back to Times New Roman.
  if (!font) return nullptr;
  // The context still has the first font selected, so this is the name of the matched face.
  request.face_name = GetFaceName(dc).substr(0, kMaxFaceNameLength);
  return font;
}

// The size stays fractional (the platform rounds it to whole units): layout units are fine
// enough that rounding the em would move every width. Precision, clipping and smoothing are
// the renderer's concern here, not the font's, so an office font is asked for as any other.
MeasuringFont CreateMeasuringFont(std::u16string_view name, double size, FontStyles style,
                                  double scale, bool is_office_font, const FontCatalog& catalog) {
  FontRequest request;
  request.charset = kDefaultCharset;
  request.face_name = FaceNameFor(name, is_office_font, catalog);
  // The same quotient as em_height_ in FontInfo::CreateFont; the two must stay in step. The sign
  // follows the GDI convention, where a negative height means the em and a positive one the cell.
  request.height = -(size / scale);
  request.weight = style.Contains(FontStyle::Bold) ? kBoldWeight : kNormalWeight;
  request.italic = style.Contains(FontStyle::Italic);
  request.underline = style.Contains(FontStyle::Underline);
  request.strike_out = style.Contains(FontStyle::Strikeout);
  if (FontHandle font = CreateFontWithFaceCheck(request, catalog)) {
    return {std::move(font), request.face_name};
  }
  // The style and size of the request are kept. No face check follows, and the handle may be null,
  // while the name still says Times New Roman.
  request.face_name = u"Times New Roman";
  return {MakeFont(request, catalog), request.face_name};
}

std::u16string GetSubstitutedFontName(std::u16string_view name, bool is_office_font,
                                      const FontCatalog& catalog) {
  if (!is_office_font) return std::u16string(name);
  const auto& substitutes = CreateFontNameSubstitutes();
  const auto found = substitutes.find(UpperCaseFontName(name));
  // An old name is kept when its successor is not installed. A successful lookup returns the
  // table's upper-case spelling, whatever case was asked for.
  if (found == substitutes.end() || !catalog.IsInstalled(found->second)) {
    return std::u16string(name);
  }
  return found->second;
}

std::u16string FaceNameFor(std::u16string_view name, bool is_office_font,
                           const FontCatalog& catalog) {
  std::u16string face_name = GetSubstitutedFontName(name, is_office_font, catalog);
  // The cut comes after the substitution, so the lookup sees the full name.
  if (face_name.size() > kMaxFaceNameLength) face_name.resize(kMaxFaceNameLength);
  return face_name;
}

// Two parallel vectors of equal size: calculated_ tells whether the entry in drawing_ability_ is a
// real answer or just the initial false.
FontInfo::CharacterDrawingAbilityTable::CharacterDrawingAbilityTable()
    : drawing_ability_(kDrawingAbilityInitialSize), calculated_(kDrawingAbilityInitialSize) {}

std::optional<bool> FontInfo::CharacterDrawingAbilityTable::GetDrawingAbility(char16_t character) {
  const size_t index = character;
  // Even a lookup can grow the table: asking for U+4E00 extends it to 0x4E01 entries. The new ones
  // count as not yet calculated.
  if (index >= calculated_.size()) {
    calculated_.resize(index + 1);
    drawing_ability_.resize(index + 1);
  }
  if (!calculated_[index]) return std::nullopt;
  return drawing_ability_[index];
}

// Does not grow the table, so GetDrawingAbility must have been called for this character, or a
// higher one, first.
void FontInfo::CharacterDrawingAbilityTable::SetDrawingAbility(char16_t character, bool value) {
  calculated_[character] = true;
  drawing_ability_[character] = value;
}

// The size arrives in half points, so 21 means 10.5 points. CreateFont must come first, because
// the parameters are read from the font it makes.
FontInfo::FontInfo(const FontInfoMeasurer& measurer, std::u16string name, int32_t double_size,
                   FontStyles style, FontParameterOptions options)
    : name_(std::move(name)), size_in_points_(static_cast<float>(double_size) / 2), style_(style) {
  CreateFont(measurer, options.is_office_font);
  CalculateFontParameters(measurer, options);
}

FontInfo::~FontInfo() = default;

// A metric-compatible alias (Arial -> Liberation Sans) stands for the face itself; only a family
// fontconfig cannot place falls back.
void FontInfo::CreateFont(const FontInfoMeasurer& measurer, bool is_office_font) {
  const double scale = measurer.UnitConverter().FontSizeScale();
  MeasuringFont font = CreateMeasuringFont(name_, size_in_points_, style_, scale, is_office_font,
                                           measurer.Catalog());
  measuring_font_ = std::move(font.handle);
  // The face actually used; name_ keeps the requested name, which SymbolSubstitution depends on.
  family_name_ = std::move(font.face_name);
  em_height_ = size_in_points_ / scale;
}

void FontInfo::CalculateFontParameters(const FontInfoMeasurer& measurer,
                                       FontParameterOptions options) {
  ApplyMetrics(ReadFontMetrics(ContextFor(*this)), options,
               measurer.UnitConverter().FontSizeScale());
  MeasureCharacterWidths(measurer);
  CalculateFontCharset();
}

void FontInfo::CalculateFontCharset() {
  // Without a face the subrange bits stay zero, and CanDrawCharacter then answers false for every
  // character.
  if (!Face()) return;
  FontSignature signature;
  charset_ = GetFontCharsetAndSignature(ContextFor(*this), &signature);
  // Where the face carries no charset of its own: the invariant locale's signature.
  unicode_subrange_bits_ = InvariantLocaleFontSignature().unicode_subset_bits;
  if (charset_ != kDefaultCharset) unicode_subrange_bits_ = signature.unicode_subset_bits;
}

void FontInfo::ApplyMetrics(const FontInfoMetrics& metrics, FontParameterOptions options,
                            double font_size_scale) {
  use_get_glyph_indices_ = metrics.use_get_glyph_indices;
  // Without table metrics the panose stays at its zero default, even if the outline metrics
  // supplied one.
  if (metrics.has_table_metrics) panose_ = metrics.panose;
  FontVerticalParameters p =
      CalculateFontVerticalParameters(metrics, size_in_points_, font_size_scale, options);
  is_cjk_font_ = p.is_cjk_font;
  apply_cjk_underline_ = p.apply_cjk_underline;
  cjk_underline_position_ = p.cjk_underline_position;
  cjk_underline_size_ = p.cjk_underline_size;
  drawing_offset_ = p.drawing_offset;
  // Reads the CJK underline members, so it must follow their assignment above.
  CalculateUnderlineAndStrikeoutParameters(metrics);
  // Changes ascent, descent and free in place, so they are copied into the members only
  // afterwards.
  AdjustFontParameters(p);
  ascent_ = p.ascent;
  descent_ = p.descent;
  line_spacing_ = p.line_spacing;
  free_ = p.free;
}

// The metrics count upwards from the base line, while the underline position and superscript
// offset kept here count downwards: an underscore position of -4 becomes 4. The CJK underline
// position already counts downwards and is taken unchanged.
void FontInfo::CalculateUnderlineAndStrikeoutParameters(const FontInfoMetrics& metrics) {
  underline_position_ =
      apply_cjk_underline_ ? cjk_underline_position_ : -metrics.underscore_position;
  underline_thickness_ = apply_cjk_underline_ ? cjk_underline_size_ : metrics.underscore_size;
  strikeout_position_ = metrics.strikeout_position;
  strikeout_thickness_ = metrics.strikeout_size;
  subscript_size_ = metrics.subscript_size;
  subscript_offset_ = metrics.subscript_offset;
  superscript_size_ = metrics.superscript_size;
  superscript_offset_ = {metrics.superscript_offset.x, -metrics.superscript_offset.y};
}

void FontInfo::MeasureCharacterWidths(const FontInfoMeasurer& measurer) {
  // The space is rounded to nearest, the signs below are rounded up: a width of 6.4 gives 6 for
  // the space but 7 for the dot.
  space_width_ = RoundHalfEvenToInt32(measurer.MeasureCharacterWidthF(u' ', *this));
  pilcrow_sign_width_ = measurer.MeasureCharacterWidth(u'\u00B6', *this);
  underscore_width_ = measurer.MeasureCharacterWidth(u'_', *this);
  middle_dot_width_ = measurer.MeasureCharacterWidth(u'\u00B7', *this);
  dot_width_ = measurer.MeasureCharacterWidth(u'.', *this);
  dash_width_ = measurer.MeasureCharacterWidth(u'-', *this);
  equal_sign_width_ = measurer.MeasureCharacterWidth(u'=', *this);
  max_digit_width_ = measurer.MeasureMaxDigitWidthF(*this);
}

bool FontInfo::CanDrawCharacter(const UnicodeRangeInfo& range_info, char16_t character) const {
  // Held over lookup, calculation and store. The lookup may resize the vectors, and vector<bool>
  // packs neighbouring entries together, so even calls for different characters must not overlap.
  std::lock_guard lock(drawing_ability_mutex_);
  if (const auto known = character_drawing_ability_table_.GetDrawingAbility(character)) {
    return *known;
  }
  const bool ability = CalculateCanDrawCharacter(range_info, character);
  // Entries are keyed by the character alone, so the answer from the first range_info stands for
  // later calls with another one.
  character_drawing_ability_table_.SetDrawingAbility(character, ability);
  return ability;
}

bool FontInfo::CalculateCanDrawCharacter(const UnicodeRangeInfo& range_info,
                                         char16_t character) const {
  const auto subrange = range_info.LookupSubrange(character);
  // A character outside the known subranges counts as not drawable.
  if (!subrange) return false;
  const auto bit = static_cast<uint32_t>(subrange->bit);
  // The 128 signature bits lie in four words: bit 59 is bit 27 of word 1. The subrange bit must
  // therefore be below 128.
  return (unicode_subrange_bits_[bit / 32] >> (bit % 32)) & 1u;
}

void FontInfo::CalculateSuperscriptOffset(const FontInfo& base_font_info) {
  int32_t y = base_font_info.SuperscriptOffset().y;
  // Negative y is upwards, and the sum is the gap between the normal font's top and the raised
  // text's top. With 40 for the normal font, 26 for this one and y = -18 it is -4, so y becomes 26
  // - 40 = -14 and the tops meet.
  if (base_font_info.AscentAndFree() - AscentAndFree() + y < 0) {
    y = AscentAndFree() - base_font_info.AscentAndFree();
  }
  superscript_offset_ = {superscript_offset_.x, y};
}

void FontInfo::CalculateSubscriptOffset(const FontInfo& base_font_info) {
  // The room below the normal font's base line less the room this font needs. With line spacings
  // of 50 and 32, and ascents with free space of 40 and 26, the limit is 10 - 6 = 4, so a wanted
  // offset of 7 is cut to 4.
  const int32_t limit = AscentAndFree() + base_font_info.LineSpacing() - LineSpacing() -
                        base_font_info.AscentAndFree();
  subscript_offset_ = {subscript_offset_.x, std::min(limit, base_font_info.SubscriptOffset().y)};
}

std::u16string FontInfo::DisplayText(std::u16string_view text) const {
  const SymbolFontEncoding encoding = SymbolSubstitution();
  std::u16string result(text);
  if (encoding == SymbolFontEncoding::None) return result;
  // Not null here, because SymbolSubstitution returns None when there is no face.
  const FontFace* face = Face();
  const bool own_layout = KeepsSymbolLayout([face](char32_t c) { return face->GlyphIndex(c); });
  // Each code unit is replaced by one code unit, so length and positions in the result match the
  // input.
  for (char16_t& c : result) c = SymbolFontDisplayCharacter(encoding, c, own_layout);
  return result;
}

SymbolFontEncoding FontInfo::SymbolSubstitution() const {
  const FontFace* face = Face();
  // A face with its own symbol encoding understands the symbol codes directly, so nothing is
  // replaced.
  if (!face || face->Metrics().symbol_encoding) return SymbolFontEncoding::None;
  return SymbolFontEncodingOf(name_);
}

std::vector<FontCharacterRange> FontInfo::GetFontUnicodeRanges(const FontFace* face) {
  if (!face) return {};
  return ToFontCharacterRanges(face->Coverage());
}

std::vector<FontCharacterRange> FontInfo::ToFontCharacterRanges(
    const std::vector<std::pair<char32_t, char32_t>>& coverage) {
  std::vector<FontCharacterRange> ranges;
  for (const auto& [low, hi] : coverage) {
    // Stopping here relies on the coverage being in ascending order; a BMP range after a higher
    // one would be lost.
    if (low >= static_cast<char32_t>(kBmpCharacterCount)) break;
    ranges.push_back({static_cast<int32_t>(low), static_cast<int32_t>(hi)});
  }
  // These two are added whatever the face covers, so the result may overlap itself and is not
  // necessarily in ascending order.
  ranges.push_back({0, 255});
  ranges.push_back({0xF000, 0xF0FF});
  return ranges;
}

}  // namespace qw
