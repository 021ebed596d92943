#include "platform/fonts/device_context.h"

#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

#include "base/rounding.h"
#include "platform/fonts/bidi_levels.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"

namespace qw {
namespace {

int16_t SignedWord(std::span<const uint8_t> table, size_t offset) {
  if (offset + 2 > table.size()) return 0;
  return static_cast<int16_t>((table[offset] << 8) | table[offset + 1]);
}

uint32_t Long(std::span<const uint8_t> table, size_t offset) {
  if (offset + 4 > table.size()) return 0;
  return (uint32_t{table[offset]} << 24) | (uint32_t{table[offset + 1]} << 16) |
         (uint32_t{table[offset + 2]} << 8) | table[offset + 3];
}

// Design units to the font's units.
double Scale(const SizedFont& font) {
  const int32_t units_per_em = font.Face()->Metrics().units_per_em;
  return units_per_em > 0 ? font.EmHeight() / units_per_em : 0;
}

// The em height a FontRequest height asks for: a negative height is the em itself, a positive one
// the cell (ascent + descent) the em is scaled to.
double EmHeightFor(const FontRequest& request, const FontFace* face) {
  if (request.height <= 0 || !face) return std::abs(request.height);
  const FontMetrics& metrics = face->Metrics();
  const int32_t cell = metrics.cell_ascent + metrics.cell_descent;
  return cell > 0 ? request.height * metrics.units_per_em / cell : request.height;
}

EnumeratedFace FaceEntry(const InstalledFont& font) {
  EnumeratedFace entry;
  entry.face_name = font.family;
  entry.full_name = font.family;
  if (font.bold) entry.full_name += u" Bold";
  if (font.italic) entry.full_name += u" Italic";
  entry.weight = font.bold ? kBoldWeight : kNormalWeight;
  entry.italic = font.italic;
  return entry;
}

int32_t EnumerateFamilies(const FontCatalog& catalog, const FaceCallback& proc) {
  int32_t result = 0;
  for (const std::u16string& family : catalog.Families()) {
    EnumeratedFace entry;
    entry.face_name = family;
    entry.full_name = family;
    result = proc(entry) ? 1 : 0;
    if (result == 0) break;
  }
  return result;
}

// A face counts when fontconfig answers with the family in exactly the style asked for, rather
// than a neighbour or a synthesised one.
int32_t EnumerateFaces(const FontCatalog& catalog, std::u16string_view family,
                       const FaceCallback& proc) {
  if (!catalog.IsInstalled(family)) return 0;
  const auto regular = catalog.Find(family);
  if (!regular) return 0;
  const std::u16string resolved = UpperCaseFontName(regular->family);
  static constexpr FaceStyle kStyles[] = {
      {}, {.bold = true}, {.italic = true}, {.bold = true, .italic = true}};
  int32_t result = 0;
  for (const FaceStyle& style : kStyles) {
    const auto face = catalog.Find(family, style);
    if (!face || UpperCaseFontName(face->family) != resolved) continue;
    if (face->bold != style.bold || face->italic != style.italic) continue;
    result = proc(FaceEntry(*face)) ? 1 : 0;
    if (result == 0) break;
  }
  return result;
}

}  // namespace

std::u16string UpperCaseFontName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

struct SizedFont::ShapingFont {
  hb_font_t* font = nullptr;
  ~ShapingFont() { hb_font_destroy(font); }
};

SizedFont::SizedFont(FontRequest request, std::shared_ptr<const FontFace> face,
                     std::u16string face_name, double em_height)
    : request_(std::move(request)),
      face_(std::move(face)),
      face_name_(std::move(face_name)),
      em_height_(em_height) {}

SizedFont::~SizedFont() = default;

// A HarfBuzz font over the face's font program, scaled to design units. The program's bytes
// belong to the face, which the font keeps.
const SizedFont::ShapingFont& SizedFont::GetShapingFont() const {
  std::call_once(shaping_font_made_, [this] {
    shaping_font_ = std::make_unique<ShapingFont>();
    const std::span<const uint8_t> program = face_->FontProgram();
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                                     static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* hb_face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    shaping_font_->font = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    const int32_t units_per_em = face_->Metrics().units_per_em;
    hb_font_set_scale(shaping_font_->font, units_per_em, units_per_em);
  });
  return *shaping_font_;
}

FontHandle MakeFont(const FontRequest& asked, const FontCatalog& catalog) {
  FontRequest request = asked;
  if (request.face_name.size() >= kFaceNameSize) request.face_name.resize(kFaceNameSize - 1);
  const FaceStyle style{.bold = request.weight >= kBoldWeight, .italic = request.italic};
  const auto found = catalog.Find(request.face_name, style);
  if (!found) return nullptr;
  std::shared_ptr<const FontFace> face;
  try {
    face = catalog.Open(*found);
  } catch (const FontError&) {
    return nullptr;
  }
  // A metric-compatible alias (Arial -> Liberation Sans) stands for the face itself.
  std::u16string face_name =
      catalog.IsInstalled(request.face_name) ? request.face_name : found->family;
  if (face_name.size() >= kFaceNameSize) face_name.resize(kFaceNameSize - 1);
  const double em_height = EmHeightFor(request, face.get());
  return std::make_shared<const SizedFont>(std::move(request), std::move(face),
                                           std::move(face_name), em_height);
}

FontHandle DeviceContext::SelectFont(FontHandle font) {
  std::swap(font_, font);
  return font;
}

DeviceContext& Graphics::LendContext() {
  ++outstanding_;
  return dc_;
}

void Graphics::TakeBackContext(DeviceContext& /*dc*/) { --outstanding_; }

namespace {

// A stretch of the text in one script and one direction, shaped on its own.
struct TextRun {
  size_t start = 0;
  size_t length = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  bool right_to_left = false;
};

// The code point at `i` and the UTF-16 units it takes.
char32_t CodePointAt(std::u16string_view text, size_t i, size_t& units) {
  const char16_t c = text[i];
  units = 1;
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
      text[i + 1] <= 0xDFFF) {
    units = 2;
    return 0x10000 + ((char32_t{c} - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  return c;
}

// Splits one run of a single direction by script. Characters of no script of their own (spaces,
// digits, punctuation: Common; combining marks: Inherited) join the script before them, or the
// first script after them at the run's start.
void SplitByScript(std::u16string_view text, size_t start, size_t end, bool right_to_left,
                   std::vector<TextRun>& runs) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  const size_t first_run = runs.size();
  for (size_t i = start; i < end;) {
    size_t units = 1;
    hb_script_t script = hb_unicode_script(unicode, CodePointAt(text, i, units));
    if (script == HB_SCRIPT_INHERITED) script = HB_SCRIPT_COMMON;
    if (runs.size() > first_run && (script == HB_SCRIPT_COMMON || script == runs.back().script)) {
      runs.back().length += units;
    } else if (runs.size() > first_run && runs.back().script == HB_SCRIPT_COMMON) {
      runs.back().script = script;  // what came first had no script: it takes this one
      runs.back().length += units;
    } else {
      runs.push_back({i, units, script, right_to_left});
    }
    i += units;
  }
  // Right-to-left runs come out in visual order: their script pieces too.
  if (right_to_left)
    std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(first_run), runs.end());
}

// The runs of the text in visual order: its directions as the Unicode bidirectional algorithm
// orders them (the paragraph's direction from its first strong character), each split by script.
std::vector<TextRun> ItemizeText(std::u16string_view text) {
  std::vector<TextRun> runs;
  const UniqueBidi bidi = OpenBidiParagraph(text, UBIDI_DEFAULT_LTR);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t count = bidi ? ubidi_countRuns(bidi.get(), &status) : 0;
  if (U_FAILURE(status) || count <= 0) {
    SplitByScript(text, 0, text.size(), false, runs);
    return runs;
  }
  for (int32_t r = 0; r < count; ++r) {
    int32_t start = 0;
    int32_t length = 0;
    const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), r, &start, &length);
    SplitByScript(text, static_cast<size_t>(start), static_cast<size_t>(start + length),
                  direction == UBIDI_RTL, runs);
  }
  return runs;
}

// A face of its own, at its design size, to shape with: made once per face and kept.
const SizedFont& ShapingFontOf(const std::shared_ptr<const FontFace>& face) {
  static std::mutex mutex;
  static std::map<const FontFace*, std::unique_ptr<SizedFont>> fonts;
  std::lock_guard lock(mutex);
  std::unique_ptr<SizedFont>& font = fonts[face.get()];
  if (!font)
    font = std::make_unique<SizedFont>(FontRequest{}, face, face->FamilyName(),
                                       static_cast<double>(face->Metrics().units_per_em));
  return *font;
}

// The installed face that has the letters a font lacks, preferring the font's family; kept per
// family and character, so that fontconfig is asked once. Null when none has them.
std::shared_ptr<const FontFace> FallbackFaceFor(const SizedFont& font, char32_t code_point) {
  static std::mutex mutex;
  static std::map<std::pair<std::u16string, char32_t>, std::shared_ptr<const FontFace>> found;
  const std::u16string family = font.Face()->FamilyName();
  {
    std::lock_guard lock(mutex);
    if (auto it = found.find({family, code_point}); it != found.end()) return it->second;
  }
  std::shared_ptr<const FontFace> face;
  try {
    const FontCatalog& catalog = FontCatalog::System();
    if (std::optional<InstalledFont> installed =
            catalog.FindForCharacter(code_point, family, FaceStyle{}))
      face = catalog.Open(*installed);
  } catch (const std::exception&) {
    face = nullptr;  // an unreadable file is no fallback
  }
  if (face && (face.get() == font.Face() || !face->HasGlyph(code_point) ||
               face->Metrics().units_per_em <= 0))
    face = nullptr;
  std::lock_guard lock(mutex);
  found[{family, code_point}] = face;
  return face;
}

void ShapeRun(const SizedFont& font, hb_buffer_t* buffer, std::u16string_view text,
              const TextRun& run, const std::vector<hb_feature_t>& features) {
  const auto* units = reinterpret_cast<const uint16_t*>(text.data());
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf16(buffer, units, static_cast<int>(text.size()),
                      static_cast<unsigned>(run.start), static_cast<int>(run.length));
  hb_buffer_set_script(buffer, run.script);
  hb_buffer_set_direction(buffer, run.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(font.GetShapingFont().font, buffer, features.data(),
           static_cast<unsigned>(features.size()));
}

// The character of a glyph that came out missing, when it is one a face could show: controls
// and format characters show nothing in any face.
std::optional<char32_t> MissingCharacter(const hb_glyph_info_t& info, std::u16string_view text) {
  if (info.codepoint != 0) return std::nullopt;
  size_t units = 1;
  const char32_t c = CodePointAt(text, info.cluster, units);
  if (c >= 0x20 && !(c >= 0x200B && c <= 0x200F) && !(c >= 0x2028 && c <= 0x202E)) return c;
  return std::nullopt;
}

// The first character of the run that came out as the missing glyph; nothing when every
// character has its glyph.
std::optional<char32_t> FirstMissingCharacter(hb_buffer_t* buffer, std::u16string_view text) {
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    if (const std::optional<char32_t> c = MissingCharacter(infos[i], text)) return c;
  }
  return std::nullopt;
}

// Appends glyphs first..last - 1 of a shaping to the results, their advances multiplied by
// `scale` (1 for the selected font's own glyphs).
void AppendGlyphs(const hb_glyph_info_t* infos, const hb_glyph_position_t* positions, size_t first,
                  size_t last, double scale, bool cut_safety, ShapedGlyphs& results) {
  for (size_t i = first; i < last; ++i) {
    results.glyphs.push_back(infos[i].codepoint);
    results.advances.push_back(
        scale == 1.0 ? positions[i].x_advance
                     : static_cast<int32_t>(std::lround(positions[i].x_advance * scale)));
    results.clusters.push_back(static_cast<int32_t>(infos[i].cluster));
    if (cut_safety)
      results.unsafe_to_break.push_back(
          (hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) ? 1 : 0);
  }
}

// A left-to-right run shaped in the selected font, where some characters came out as the
// missing glyph: each stretch of such characters (whole clusters) is shaped again in an installed
// face that has them, as the printed page draws them; the other glyphs stay the font's own.
void AppendWithFallback(const SizedFont& font, hb_buffer_t* buffer, std::u16string_view text,
                        const TextRun& run, const std::vector<hb_feature_t>& features,
                        bool cut_safety, ShapedGlyphs& results) {
  unsigned count = 0;
  const hb_glyph_info_t* shaped_infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* shaped_positions = hb_buffer_get_glyph_positions(buffer, &count);
  // The buffer shapes the fallback pieces next: the font's own glyphs are kept apart.
  const std::vector<hb_glyph_info_t> infos(shaped_infos, shaped_infos + count);
  const std::vector<hb_glyph_position_t> positions(shaped_positions, shaped_positions + count);
  // The end of the cluster that starts at glyph g (the glyphs of one cluster stand together).
  const auto cluster_end = [&infos, count](size_t g) {
    size_t h = g + 1;
    while (h < count && infos[h].cluster == infos[g].cluster) ++h;
    return h;
  };
  const auto first_missing = [&](size_t g, size_t h) -> std::optional<char32_t> {
    for (size_t i = g; i < h; ++i) {
      if (const std::optional<char32_t> c = MissingCharacter(infos[i], text)) return c;
    }
    return std::nullopt;
  };
  const size_t run_end = run.start + run.length;
  size_t g = 0;
  while (g < count) {
    size_t h = cluster_end(g);
    const std::optional<char32_t> missing = first_missing(g, h);
    if (!missing) {
      AppendGlyphs(infos.data(), positions.data(), g, h, 1.0, cut_safety, results);
      g = h;
      continue;
    }
    while (h < count) {
      const size_t next = cluster_end(h);
      if (!first_missing(h, next)) break;
      h = next;
    }
    const size_t from = infos[g].cluster;
    const size_t to = h < count ? infos[h].cluster : run_end;
    const std::shared_ptr<const FontFace> fallback = FallbackFaceFor(font, *missing);
    if (!fallback || to <= from) {
      AppendGlyphs(infos.data(), positions.data(), g, h, 1.0, cut_safety, results);
      g = h;
      continue;
    }
    ShapeRun(ShapingFontOf(fallback), buffer, text, TextRun{from, to - from, run.script, false},
             features);
    unsigned piece_count = 0;
    const hb_glyph_info_t* piece_infos = hb_buffer_get_glyph_infos(buffer, &piece_count);
    const hb_glyph_position_t* piece_positions =
        hb_buffer_get_glyph_positions(buffer, &piece_count);
    if (piece_count > 0)
      results.fallback_runs.push_back({results.glyphs.size(), piece_count, fallback});
    AppendGlyphs(piece_infos, piece_positions, 0, piece_count,
                 static_cast<double>(results.units_per_em) / fallback->Metrics().units_per_em,
                 cut_safety, results);
    g = h;
  }
}

}  // namespace

bool ShapeText(const DeviceContext& dc, std::u16string_view text, uint32_t flags,
               ShapedGlyphs& results) {
  const SizedFont* font = dc.Font();
  if (!font || !font->Face() || font->Face()->Metrics().units_per_em <= 0) return false;
  std::vector<hb_feature_t> features;
  const auto off = [&features](const char* tag) {
    features.push_back(
        {hb_tag_from_string(tag, -1), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
  };
  if (!(flags & kShapeWithLigatures)) {
    off("liga");
    off("clig");
  }
  if (!(flags & kShapeWithKerning)) off("kern");
  results = {};
  results.units_per_em = font->Face()->Metrics().units_per_em;
  // One script and one direction per shaping: a text shaped as one run takes the script of its
  // first letter for all of it, and Arabic after a Latin letter would come out unjoined and in
  // logical order. Each run still sees the whole text as its context.
  const std::vector<TextRun> runs = ItemizeText(text);
  const bool cut_safety = (flags & kShapeWithCutSafety) != 0;
  if (cut_safety && runs.size() != 1) return false;
  if (cut_safety) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    results.has_script.assign(text.size(), 0);
    for (size_t i = 0; i < text.size();) {
      size_t units = 1;
      const hb_script_t script = hb_unicode_script(unicode, CodePointAt(text, i, units));
      const bool own = script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED;
      for (size_t k = 0; k < units; ++k) results.has_script[i + k] = own ? 1 : 0;
      i += units;
    }
  }
  hb_buffer_t* buffer = hb_buffer_create();
  for (const TextRun& run : runs) {
    ShapeRun(*font, buffer, text, run, features);
    if ((flags & kShapeWithFallback) && !run.right_to_left && FirstMissingCharacter(buffer, text)) {
      AppendWithFallback(*font, buffer, text, run, features, cut_safety, results);
      continue;
    }
    // Hebrew or Arabic in a font without those letters: the run is shaped in a face that has
    // them, its advances brought to the font's design units.
    std::shared_ptr<const FontFace> fallback;
    if ((flags & kShapeWithFallback) && run.right_to_left) {
      if (const std::optional<char32_t> missing = FirstMissingCharacter(buffer, text))
        fallback = FallbackFaceFor(*font, *missing);
      if (fallback) ShapeRun(ShapingFontOf(fallback), buffer, text, run, features);
    }
    const double scale =
        fallback ? static_cast<double>(results.units_per_em) / fallback->Metrics().units_per_em
                 : 1.0;
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    if (fallback && count > 0)
      results.fallback_runs.push_back({results.glyphs.size(), count, fallback});
    AppendGlyphs(infos, positions, 0, count, scale, cut_safety, results);
  }
  hb_buffer_destroy(buffer);
  return !results.glyphs.empty() || text.empty();
}

std::vector<uint32_t> GetGlyphIndices(const DeviceContext& dc, std::u16string_view text) {
  std::vector<uint32_t> glyphs;
  if (!dc.Font() || !dc.Font()->Face()) return glyphs;
  glyphs.reserve(text.size());
  for (const char16_t c : text) {
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    glyphs.push_back(surrogate ? 0 : dc.Font()->Face()->GlyphIndex(c));
  }
  return glyphs;
}

std::u16string GetFaceName(const DeviceContext& dc) {
  return dc.Font() ? dc.Font()->FaceName() : std::u16string();
}

std::optional<std::vector<uint8_t>> GetFontTable(const DeviceContext& dc, std::string_view table) {
  if (!dc.Font() || !dc.Font()->Face()) return std::nullopt;
  return dc.Font()->Face()->Table(table);
}

std::optional<CellMetrics> GetCellMetrics(const DeviceContext& dc) {
  const SizedFont* font = dc.Font();
  if (!font || !font->Face() || font->Face()->Metrics().units_per_em <= 0) return std::nullopt;
  const FontMetrics& metrics = font->Face()->Metrics();
  const double scale = Scale(*font);
  CellMetrics result;
  result.ascent = static_cast<int32_t>(std::ceil(metrics.cell_ascent * scale));
  result.descent = static_cast<int32_t>(std::ceil(metrics.cell_descent * scale));
  result.height = result.ascent + result.descent;
  result.internal_leading =
      std::max(0, result.height - static_cast<int32_t>(std::lround(font->EmHeight())));
  // The hhea line gap less what the cell already adds over the hhea ascender and descender.
  if (const auto hhea = font->Face()->Table("hhea")) {
    const int32_t ascender = SignedWord(*hhea, 4);
    const int32_t descender = SignedWord(*hhea, 6);
    const int32_t line_gap = SignedWord(*hhea, 8);
    const int32_t cell = metrics.cell_ascent + metrics.cell_descent;
    const int32_t gap = std::max(0, line_gap - (cell - (ascender - descender)));
    result.external_leading = static_cast<int32_t>(std::ceil(gap * scale));
  }
  result.weight = font->Request().weight;
  result.italic = font->Request().italic;
  return result;
}

std::optional<OutlineMetrics> GetOutlineMetrics(const DeviceContext& dc) {
  const auto text_metric = GetCellMetrics(dc);
  if (!text_metric) return std::nullopt;
  const FontFace& face = *dc.Font()->Face();
  const FontMetrics& metrics = face.Metrics();
  const double scale = Scale(*dc.Font());
  const auto round = [scale](int32_t design_units) {
    return RoundHalfEvenToInt32(design_units * scale);
  };
  const std::vector<uint8_t> os2 = face.Table("OS/2").value_or(std::vector<uint8_t>());
  const std::span<const uint8_t> o(os2);
  OutlineMetrics result;
  result.text_metric = *text_metric;
  result.em_square = metrics.units_per_em;
  result.selection = static_cast<uint16_t>(SignedWord(o, 62));
  result.ascent = round(metrics.ascent);
  result.descent = round(metrics.descent);
  result.line_gap = round(metrics.line_gap);
  result.subscript_size_x = round(SignedWord(o, 10));
  result.subscript_size_y = round(SignedWord(o, 12));
  result.subscript_offset_x = round(SignedWord(o, 14));
  result.subscript_offset_y = round(SignedWord(o, 16));
  result.superscript_size_x = round(SignedWord(o, 18));
  result.superscript_size_y = round(SignedWord(o, 20));
  result.superscript_offset_x = round(SignedWord(o, 22));
  result.superscript_offset_y = round(SignedWord(o, 24));
  result.strikeout_size = round(SignedWord(o, 26));
  result.strikeout_position = round(SignedWord(o, 28));
  if (const auto post = face.Table("post")) {
    result.underscore_position = round(SignedWord(*post, 8));
    result.underscore_size = round(SignedWord(*post, 10));
  }
  result.panose = metrics.panose;
  return result;
}

int32_t GetFontCharsetAndSignature(const DeviceContext& dc, FontSignature* signature) {
  if (signature) *signature = {};
  const SizedFont* font = dc.Font();
  if (!font || !font->Face()) return kDefaultCharset;
  if (font->Face()->Metrics().symbol_encoding) return kSymbolCharset;
  const auto os2 = font->Face()->Table("OS/2");
  if (!os2 || os2->size() < 86) return kDefaultCharset;
  if (signature) {
    for (size_t i = 0; i < signature->unicode_subset_bits.size(); ++i) {
      signature->unicode_subset_bits[i] = Long(*os2, 42 + 4 * i);
    }
    signature->code_page_bits = {Long(*os2, 78), Long(*os2, 82)};
  }
  // The first code page the face claims decides, as documents expect of a font's charset.
  struct CodePageCharset {
    int bit;
    int32_t charset;
  };
  static constexpr CodePageCharset kCharsets[] = {
      {0, kAnsiCharset}, {1, 238},  {2, 204},  {3, 161},
      {4, 162},          {5, 177},  {6, 178},  {7, 186},
      {8, 163},          {16, 222}, {17, 128}, {18, 134},
      {19, 129},         {20, 136}, {21, 130}, {31, kSymbolCharset},
  };
  const uint32_t code_pages = Long(*os2, 78);
  for (const CodePageCharset& entry : kCharsets) {
    if (code_pages & (1u << entry.bit)) return entry.charset;
  }
  return kDefaultCharset;
}

int32_t GetFontCharset(const DeviceContext& dc) { return GetFontCharsetAndSignature(dc, nullptr); }

std::optional<std::vector<CharacterWidth>> GetCharacterWidths(const DeviceContext& dc,
                                                              char16_t first, char16_t last) {
  const SizedFont* font = dc.Font();
  if (!font || !font->Face() || last < first) return std::nullopt;
  const double scale = Scale(*font);
  std::vector<CharacterWidth> widths;
  for (char32_t c = first; c <= last; ++c) {
    const uint32_t glyph = font->Face()->GlyphIndex(c);
    if (glyph == 0) return std::nullopt;
    // Side bearings are not kept apart: the whole advance is the glyph's width.
    widths.push_back({0, static_cast<float>(font->Face()->GlyphAdvance(glyph) * scale), 0});
  }
  return widths;
}

TextExtent MeasureTextExtent(const DeviceContext& dc, std::u16string_view text) {
  const SizedFont* font = dc.Font();
  if (!font || !font->Face()) return {};
  const double scale = Scale(*font);
  double width = 0;
  for (const char16_t c : text) {
    width += font->Face()->GlyphAdvance(font->Face()->GlyphIndex(c)) * scale;
  }
  const auto metrics = GetCellMetrics(dc);
  return {width, metrics ? static_cast<double>(metrics->height) : 0.0};
}

int32_t EnumerateFontFaces(const FontCatalog& catalog, std::u16string_view family,
                           const FaceCallback& proc) {
  return family.empty() ? EnumerateFamilies(catalog, proc) : EnumerateFaces(catalog, family, proc);
}

FontSignature InvariantLocaleFontSignature() {
  FontSignature signature;
  signature.unicode_subset_bits = {0x0000000F, 0, 0, 0};
  signature.code_page_bits = {1, 0};
  return signature;
}

}  // namespace qw
