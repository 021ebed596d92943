// The font calls the layout measures with: a font is made from a request (family, height, style),
// selected into a measuring context, and asked for its face name, tables, cell and outline
// metrics, charset and character widths, and shapes text; families and their faces are
// enumerated with a callback. Everything is answered from fontconfig (finding and enumerating) and
// FreeType (faces, tables, advances) through the font catalog; no platform graphics system is
// involved.
//
// Units: a font's height is in the caller's units (the layout's), and every metric comes back in
// them. All functions are safe from several threads as long as each thread selects into its own
// context.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class FontCatalog;
class FontFace;

inline constexpr uint8_t kAnsiCharset = 0;
inline constexpr uint8_t kDefaultCharset = 1;
inline constexpr uint8_t kSymbolCharset = 2;
inline constexpr int32_t kBoldWeight = 700;
inline constexpr int32_t kNormalWeight = 400;
inline constexpr size_t kFaceNameSize = 32;  // face names hold 31 characters and a stop

// ASCII upper case: font names in documents are matched without regard to ASCII case.
std::u16string UpperCaseFontName(std::u16string_view name);

// How a font is asked for.
struct FontRequest {
  // Negative: the em height; positive: the cell height (ascent + descent). Fractions are kept, so
  // that a font sized in layout units measures exactly at its size.
  double height = 0;
  int32_t weight = kNormalWeight;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  uint8_t charset = kDefaultCharset;
  std::u16string face_name;  // at most 31 characters: longer names are cut when the font is made
};

// A font made from a FontRequest: the face fontconfig resolved it to, at its size. Immutable.
class SizedFont {
 public:
  SizedFont(FontRequest request, std::shared_ptr<const FontFace> face, std::u16string face_name,
            double em_height);
  ~SizedFont();
  SizedFont(const SizedFont&) = delete;
  SizedFont& operator=(const SizedFont&) = delete;

  const FontRequest& Request() const { return request_; }
  // nullptr when no font at all is installed.
  const FontFace* Face() const { return face_.get(); }
  const std::shared_ptr<const FontFace>& SharedFace() const { return face_; }
  // The family the font reports: the requested one when it, or a metric alias of it, is
  // installed; otherwise the family fontconfig chose instead.
  const std::u16string& FaceName() const { return face_name_; }
  // The font's em in the caller's units.
  double EmHeight() const { return em_height_; }

  // The font's shaping state, made on the first placement and kept; shaping with it is safe
  // from several threads.
  struct ShapingFont;
  const ShapingFont& GetShapingFont() const;

 private:
  FontRequest request_;
  std::shared_ptr<const FontFace> face_;
  std::u16string face_name_;
  double em_height_;
  mutable std::once_flag shaping_font_made_;
  mutable std::unique_ptr<ShapingFont> shaping_font_;
};

using FontHandle = std::shared_ptr<const SizedFont>;

// Makes the font the description asks for; nullptr when no font is installed at all.
FontHandle MakeFont(const FontRequest& request, const FontCatalog& catalog);

// A measuring context: the calls below answer for the font selected into it.
class DeviceContext {
 public:
  // Selects the font; answers the one selected before (nullptr at first).
  FontHandle SelectFont(FontHandle font);
  const SizedFont* Font() const { return font_.get(); }

 private:
  FontHandle font_;
};

// A surface text is measured on, as far as measuring goes: it lends its device context, and
// whoever uses that context outside LendContext / TakeBackContext holds the monitor while doing so.
class Graphics {
 public:
  DeviceContext& LendContext();
  void TakeBackContext(DeviceContext& dc);
  std::mutex& Monitor() { return monitor_; }
  // How many contexts are lent and not yet given back.
  int32_t LentContextCount() const { return outstanding_; }

 private:
  std::mutex monitor_;
  DeviceContext dc_;
  std::atomic<int32_t> outstanding_ = 0;
};

// The face name of the selected font (at most 31 characters); empty when none is selected.
std::u16string GetFaceName(const DeviceContext& dc);

// One table of the selected font's face by its tag ("hhea", "OS/2"); nullopt when the face has
// none or no font is selected.
[[nodiscard]] std::optional<std::vector<uint8_t>> GetFontTable(const DeviceContext& dc,
                                                               std::string_view table);

struct CellMetrics {
  int32_t height = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internal_leading = 0;
  int32_t external_leading = 0;
  int32_t weight = kNormalWeight;
  bool italic = false;
};

// The cell metrics of the selected font, rounded up to whole units; nullopt without a font.
[[nodiscard]] std::optional<CellMetrics> GetCellMetrics(const DeviceContext& dc);

// The outline metrics of the selected font, in its units (rounded half to even): the em, the
// typographic vertical metrics, underscore and strikeout, sub- and superscript placement (y up,
// as the font keeps them), the OS/2 selection flags and the PANOSE number.
struct OutlineMetrics {
  CellMetrics text_metric;
  int32_t em_square = 0;  // design units per em
  uint16_t selection = 0;
  int32_t ascent = 0;
  int32_t descent = 0;  // negative below the base line
  int32_t line_gap = 0;
  int32_t underscore_position = 0;
  int32_t underscore_size = 0;
  int32_t strikeout_position = 0;
  int32_t strikeout_size = 0;
  int32_t subscript_size_x = 0;
  int32_t subscript_size_y = 0;
  int32_t subscript_offset_x = 0;
  int32_t subscript_offset_y = 0;
  int32_t superscript_size_x = 0;
  int32_t superscript_size_y = 0;
  int32_t superscript_offset_x = 0;
  int32_t superscript_offset_y = 0;
  std::array<uint8_t, 10> panose{};
};

// nullopt without a font or for a face without an em.
[[nodiscard]] std::optional<OutlineMetrics> GetOutlineMetrics(const DeviceContext& dc);

struct FontSignature {
  std::array<uint32_t, 4> unicode_subset_bits{};  // OS/2 ulUnicodeRange1..4
  std::array<uint32_t, 2> code_page_bits{};       // OS/2 ulCodePageRange1..2
};

// The charset of the selected font (the first code page its OS/2 table claims; symbol for a face
// with a symbol character map; default when it claims none) and, when asked, its signature.
int32_t GetFontCharsetAndSignature(const DeviceContext& dc, FontSignature* signature);
int32_t GetFontCharset(const DeviceContext& dc);

struct CharacterWidth {
  float before = 0;  // space before the glyph
  float ink = 0;     // the glyph's ink
  float after = 0;   // space after it
};

inline constexpr uint32_t kShapeWithKerning = 0x0008;
inline constexpr uint32_t kShapeWithLigatures = 0x0020;
// Letters the font lacks are shaped in an installed face that has them: a right-to-left run as a
// whole, in a left-to-right run each stretch of characters that has no glyph in the font.
inline constexpr uint32_t kShapeWithFallback = 0x0100;
// The shaped glyphs also tell where the text may be cut without shaping its sides again, and
// which of its units have a script of their own (ShapedGlyphs::unsafe_to_break, has_script). Only
// a text of one script and one direction is shaped so: for another, ShapeText answers false.
inline constexpr uint32_t kShapeWithCutSafety = 0x0200;

// Glyphs first..first + count - 1 of a shaped text, which come from another face than the font's.
struct FallbackGlyphRun {
  size_t first = 0;
  size_t count = 0;
  std::shared_ptr<const FontFace> face;
};

// Where the glyphs of a text go: the glyphs in visual order, the advance of each in design units
// (of the selected font, also for a fallback face's glyphs), and the first UTF-16 unit of each
// glyph's cluster (the units of a ligature share one).
struct ShapedGlyphs {
  std::vector<uint32_t> glyphs;
  std::vector<int32_t> advances;
  std::vector<int32_t> clusters;
  int32_t units_per_em = 0;
  // Empty when every glyph is the selected font's own.
  std::vector<FallbackGlyphRun> fallback_runs;
  // With kShapeWithCutSafety (else empty): for each glyph, whether cutting the text at the start
  // of its cluster and shaping the two sides alone could give other glyphs (HarfBuzz's
  // unsafe-to-break); for each UTF-16 unit, whether its script is its own (neither common nor
  // inherited).
  std::vector<uint8_t> unsafe_to_break;
  std::vector<uint8_t> has_script;
};

// Shapes the text in the selected font (HarfBuzz), with kerning and ligatures as the flags ask;
// false without a font, for a face without an em, or when no glyph comes out of a text.
bool ShapeText(const DeviceContext& dc, std::u16string_view text, uint32_t flags,
               ShapedGlyphs& results);

// The glyph of each UTF-16 unit of the text in the selected font (0 where the face has none, and
// for the halves of a surrogate pair); empty without a font.
std::vector<uint32_t> GetGlyphIndices(const DeviceContext& dc, std::u16string_view text);

// The widths of the characters first..last in the selected font; nullopt without a font or when
// the face lacks one of them.
[[nodiscard]] std::optional<std::vector<CharacterWidth>> GetCharacterWidths(const DeviceContext& dc,
                                                                            char16_t first,
                                                                            char16_t last);

struct TextExtent {
  double width = 0;
  double height = 0;
};

// The advance of the text in the selected font (character by character, without shaping) and
// the font's cell height.
TextExtent MeasureTextExtent(const DeviceContext& dc, std::u16string_view text);

// One face an enumeration reports.
struct EnumeratedFace {
  std::u16string face_name;
  std::u16string full_name;  // the face name with its style ("Carlito Bold Italic")
  int32_t weight = kNormalWeight;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  uint8_t charset = kDefaultCharset;
  bool fixed_pitch = false;
  bool true_type = true;  // every face fontconfig gives is a scalable outline face
};

// Answers whether the enumeration goes on.
using FaceCallback = std::function<bool(const EnumeratedFace&)>;

// Every installed family once (regular face), in name order, when `family` is empty; otherwise
// the faces the family (or the family it is a metric alias of) really has, regular, bold, italic
// and bold italic. Answers the last value the callback returned, 0 when nothing was enumerated.
int32_t EnumerateFontFaces(const FontCatalog& catalog, std::u16string_view family,
                           const FaceCallback& proc);

// The font signature of the invariant locale: it claims the Latin subranges (bits 0 to 3) and
// the Latin 1 code page. It stands for a face that carries no charset of its own.
FontSignature InvariantLocaleFontSignature();

}  // namespace qw
