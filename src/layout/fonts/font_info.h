// One font at one size and style as the layout sees it: ascent, descent, line spacing, underline
// and strikeout, sub- and superscript placement, the widths the formatter asks for on every row,
// and whether the font can draw a character.
//
// The metrics come from the face's own tables (hhea, OS/2, post) read through the font layer in
// platform/fonts; every value is in the layout units of the converter the measurer was made with.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum_set.h"
#include "layout/fonts/character_coverage.h"
#include "model/core/character_formatting_script.h"
#include "model/core/font_cache_interface.h"
#include "model/core/geometry.h"
#include "model/core/size.h"
#include "platform/fonts/device_context.h"
#include "platform/fonts/symbol_font_characters.h"

namespace qw {

class DocumentLayoutUnitConverter;
class FontCache;
class FontCatalog;
class FontFace;
class FontInfo;

enum class SupportedFontStyle : uint8_t { Regular, Bold, Italic, Underline, Strikeout, BoldItalic };
using SupportedFontStyles = EnumSet<SupportedFontStyle, 8>;

struct SupportedFontStylesInfo {
  SupportedFontStyles supported_styles;
  std::array<bool, 6> native_styles{};  // indexed by SupportedFontStyle
};

// The style as one byte: bold 1, italic 2, underline 4, strikeout 8.
uint8_t FontStylesToByte(FontStyles style);

// What a font info reads its base font from (the document model, for the current font cache).
class IFontsContainer {
 public:
  virtual ~IFontsContainer() = default;
  virtual FontCache& GetFontCache() const = 0;
};

// The metrics of a face gathered while a font info computes its own: the table values in design
// units, the rest (the "outline" and "text" metrics) in layout units at the font's size.
struct FontInfoMetrics {
  // Outline metrics.
  int32_t em_square = 0;
  uint16_t selection = 0;  // OS/2 fsSelection; 0x80 asks for the typographic metrics
  int32_t outline_ascent = 0;
  int32_t outline_descent = 0;  // negative below the base line
  int32_t outline_line_gap = 0;
  int32_t underscore_position = 0;  // negative below the base line
  int32_t underscore_size = 0;
  int32_t strikeout_position = 0;
  int32_t strikeout_size = 0;
  Size subscript_size;
  Point subscript_offset;
  Size superscript_size;
  Point superscript_offset;
  Panose panose{};
  // Text metrics.
  int32_t text_ascent = 0;
  int32_t text_descent = 0;
  int32_t text_external_leading = 0;
  // Table values.
  uint16_t ascender = 0;
  uint16_t descender = 0;
  uint16_t line_gap = 0;
  uint16_t line_spacing = 0;
  bool is_cjk_font = false;
  bool has_table_metrics = false;
  bool has_outline_metrics = false;
  bool vdmx_result = false;
  bool use_get_glyph_indices = true;
};

// Fills the table values from the raw 'hhea' and 'OS/2' tables; false when the font tables do
// not give usable metrics (then the text metrics stand in).
[[nodiscard]] bool ReadFontTableMetrics(std::optional<std::span<const uint8_t>> hhea,
                                        std::optional<std::span<const uint8_t>> os2,
                                        FontInfoMetrics& metrics);

struct FontParameterOptions {
  bool allow_cjk_correction = true;
  bool is_office_font = true;
};

// The vertical placement a font info keeps, before the free space is settled.
struct FontVerticalParameters {
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t line_spacing = 0;
  int32_t free = 0;
  int32_t cell_offset = 0;
  int32_t drawing_offset = 0;
  int32_t cjk_underline_position = 0;
  int32_t cjk_underline_size = 0;
  bool apply_cjk_underline = false;
  bool is_cjk_font = false;
};

// Ascent, descent and line spacing of a font `size_in_points / font_size_scale` layout units high.
FontVerticalParameters CalculateFontVerticalParameters(const FontInfoMetrics& metrics,
                                                       double size_in_points,
                                                       double font_size_scale,
                                                       FontParameterOptions options);
// Settles the free space: never negative; the descent shrinks first, then the ascent.
void AdjustFontParameters(FontVerticalParameters& parameters);

// The face and the size a font info measures with, and the converter of its unit.
class FontInfoMeasurer {
 public:
  FontInfoMeasurer(const DocumentLayoutUnitConverter& unit_converter, const FontCatalog& catalog);

  const DocumentLayoutUnitConverter& UnitConverter() const { return unit_converter_; }
  const FontCatalog& Catalog() const { return catalog_; }
  float Dpi() const { return dpi_; }

  float MeasureCharacterWidthF(char16_t character, const FontInfo& font_info) const;
  int32_t MeasureCharacterWidth(char16_t character, const FontInfo& font_info) const;
  // The advance of the text, character by character, and the font's cell height.
  Size MeasureString(std::u16string_view text, const FontInfo& font_info) const;
  // The widest of the digits; 0 when the face lacks one of them.
  float MeasureMaxDigitWidthF(const FontInfo& font_info) const;

 private:
  float dpi_;
  const DocumentLayoutUnitConverter& unit_converter_;
  const FontCatalog& catalog_;
};

// The face name a font is created with: an office font asked for by an old name takes its
// successor when that is installed ("MS Serif" -> "CAMBRIA").
std::u16string GetSubstitutedFontName(std::u16string_view name, bool is_office_font,
                                      const FontCatalog& catalog);

inline constexpr size_t kMaxFaceNameLength = kFaceNameSize - 1;

// The office names that give way to their successors, by upper-case name.
const std::map<std::u16string, std::u16string>& CreateFontNameSubstitutes();

// The font a font info measures with and the face name it was made with ("Times New Roman" when
// the requested face is not installed at all).
struct MeasuringFont {
  FontHandle handle;
  std::u16string face_name;
};

MeasuringFont CreateMeasuringFont(std::u16string_view name, double size, FontStyles style,
                                  double scale, bool is_office_font, const FontCatalog& catalog);
// Makes the font and checks that it has the face asked for; otherwise the face is replaced by
// the first face enumerated under the requested name, and when there is none by fontconfig's
// match for the name (the request then names that face). No font results only when fontconfig
// matches nothing.
FontHandle CreateFontWithFaceCheck(FontRequest& request, const FontCatalog& catalog);

// The default character size as a double size (11 points).
struct RichEditControlCompatibility {
  static int32_t DefaultDoubleFontSize() { return static_cast<int32_t>(11.0 * 2); }
};

// The face name a font is created with: the substituted name cut to kMaxFaceNameLength.
std::u16string FaceNameFor(std::u16string_view name, bool is_office_font,
                           const FontCatalog& catalog);

class FontInfo {
 public:
  FontInfo(const FontInfoMeasurer& measurer, std::u16string name, int32_t double_size,
           FontStyles style, FontParameterOptions options);
  ~FontInfo();
  FontInfo(const FontInfo&) = delete;
  FontInfo& operator=(const FontInfo&) = delete;

  const std::u16string& Name() const { return name_; }
  const std::u16string& FamilyName() const { return family_name_; }
  FontStyles Style() const { return style_; }
  bool Bold() const { return style_.Contains(FontStyle::Bold); }
  bool Italic() const { return style_.Contains(FontStyle::Italic); }
  bool Underline() const { return style_.Contains(FontStyle::Underline); }
  float SizeInPoints() const { return size_in_points_; }
  // The font the info measures with; nullptr when no font at all is installed.
  const FontHandle& MeasuringFontHandle() const { return measuring_font_; }
  // Its face; nullptr when no font at all is installed.
  const FontFace* Face() const { return measuring_font_ ? measuring_font_->Face() : nullptr; }
  // Layout units per em.
  double EmHeight() const { return em_height_; }
  // The symbol encoding the font was asked for (Symbol, Wingdings) while its face maps ordinary
  // characters; None when the face is a symbol font itself or the family is none of them.
  SymbolFontEncoding SymbolSubstitution() const;
  // The text as the face shows it: the symbol codes of a substituted symbol font replaced by
  // the characters the face has for them (the low byte where the face keeps the font's own
  // layout, else the ordinary character). Measuring and drawing both use it.
  std::u16string DisplayText(std::u16string_view text) const;

  int32_t Ascent() const { return ascent_; }
  int32_t Descent() const { return descent_; }
  int32_t LineSpacing() const { return line_spacing_; }
  int32_t Free() const { return free_; }
  int32_t AscentAndFree() const { return ascent_ + free_; }
  int32_t DrawingOffset() const { return drawing_offset_; }
  void SetDrawingOffset(int32_t value) { drawing_offset_ = value; }
  // The cell ascent less the typographic ascent rounded as the cell is (never above 0 when the
  // face's device metrics say so).
  int32_t BaseFontIndex() const { return base_font_index_; }
  void SetBaseFontIndex(int32_t value) { base_font_index_ = value; }
  bool IsCJKFont() const { return is_cjk_font_; }
  bool UseGetGlyphIndices() const { return use_get_glyph_indices_; }
  int32_t Charset() const { return charset_; }
  const Panose& GetPanose() const { return panose_; }

  int32_t UnderlinePosition() const { return underline_position_; }
  int32_t UnderlineThickness() const { return underline_thickness_; }
  int32_t StrikeoutPosition() const { return strikeout_position_; }
  int32_t StrikeoutThickness() const { return strikeout_thickness_; }
  Size SubscriptSize() const { return subscript_size_; }
  Point SubscriptOffset() const { return subscript_offset_; }
  Size SuperscriptSize() const { return superscript_size_; }
  Point SuperscriptOffset() const { return superscript_offset_; }

  int32_t SpaceWidth() const { return space_width_; }
  int32_t PilcrowSignWidth() const { return pilcrow_sign_width_; }
  int32_t UnderscoreWidth() const { return underscore_width_; }
  int32_t MiddleDotWidth() const { return middle_dot_width_; }
  int32_t DotWidth() const { return dot_width_; }
  int32_t DashWidth() const { return dash_width_; }
  int32_t EqualSignWidth() const { return equal_sign_width_; }
  float MaxDigitWidth() const { return max_digit_width_; }

  // Whether the font's signature claims the character's Unicode subrange; remembered per
  // character. Safe from several threads.
  bool CanDrawCharacter(const UnicodeRangeInfo& range_info, char16_t character) const;
  const std::array<uint32_t, 4>& GetUnicodeSubrangeBits() const { return unicode_subrange_bits_; }

  // The normal font a sub- or superscript font was derived from, else this font.
  const FontInfo& GetBaseFontInfo(const IFontsContainer& container) const;
  int32_t GetBaseAscentAndFree(const IFontsContainer& container) const;
  int32_t GetBaseDescent(const IFontsContainer& container) const;

  // Called on a derived font with its normal font: keeps the derived text within the lines of
  // the normal font.
  void CalculateSuperscriptOffset(const FontInfo& base_font_info);
  void CalculateSubscriptOffset(const FontInfo& base_font_info);

  // The characters the face maps, followed by 0..255 and U+F000..U+F0FF as every readable
  // glyph set claims; empty when there is no face.
  static std::vector<FontCharacterRange> GetFontUnicodeRanges(const FontFace* face);
  // The same from a list of covered ranges (the face's, or fontconfig's record of it).
  static std::vector<FontCharacterRange> ToFontCharacterRanges(
      const std::vector<std::pair<char32_t, char32_t>>& coverage);

 private:
  // Cached answers of CanDrawCharacter over U+0000..U+05FF at first, grown on demand but never
  // past the BMP.
  class CharacterDrawingAbilityTable {
   public:
    CharacterDrawingAbilityTable();
    [[nodiscard]] std::optional<bool> GetDrawingAbility(char16_t character);
    void SetDrawingAbility(char16_t character, bool value);

   private:
    std::vector<bool> drawing_ability_;
    std::vector<bool> calculated_;
  };

  void CreateFont(const FontInfoMeasurer& measurer, bool is_office_font);
  void CalculateFontParameters(const FontInfoMeasurer& measurer, FontParameterOptions options);
  // The charset and the Unicode subset bits of the face's signature.
  void CalculateFontCharset();
  void ApplyMetrics(const FontInfoMetrics& metrics, FontParameterOptions options,
                    double font_size_scale);
  void CalculateUnderlineAndStrikeoutParameters(const FontInfoMetrics& metrics);
  void MeasureCharacterWidths(const FontInfoMeasurer& measurer);
  bool CalculateCanDrawCharacter(const UnicodeRangeInfo& range_info, char16_t character) const;

  bool apply_cjk_underline_ = false;
  int32_t ascent_ = 0;
  int32_t base_font_index_ = -1;
  mutable std::mutex drawing_ability_mutex_;  // the layout worker and the UI thread both ask
  mutable CharacterDrawingAbilityTable character_drawing_ability_table_;
  int32_t charset_ = 1;
  int32_t cjk_underline_position_ = 0;
  int32_t cjk_underline_size_ = 0;
  int32_t dash_width_ = 0;
  int32_t descent_ = 0;
  int32_t dot_width_ = 0;
  int32_t drawing_offset_ = 0;
  int32_t equal_sign_width_ = 0;
  std::u16string family_name_;
  int32_t free_ = 0;
  FontHandle measuring_font_;
  double em_height_ = 0;
  bool is_cjk_font_ = false;
  int32_t line_spacing_ = 0;
  float max_digit_width_ = 0;
  int32_t middle_dot_width_ = 0;
  std::u16string name_;
  Panose panose_{};
  int32_t pilcrow_sign_width_ = 0;
  float size_in_points_ = 0;
  int32_t space_width_ = 0;
  int32_t strikeout_position_ = 0;
  int32_t strikeout_thickness_ = 0;
  FontStyles style_;
  Point subscript_offset_;
  Point superscript_offset_;
  Size subscript_size_;
  Size superscript_size_;
  int32_t underline_position_ = 0;
  int32_t underline_thickness_ = 0;
  int32_t underscore_width_ = 0;
  std::array<uint32_t, 4> unicode_subrange_bits_{};
  bool use_get_glyph_indices_ = true;
};

}  // namespace qw
