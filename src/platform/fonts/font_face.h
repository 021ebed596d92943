// One face of an installed font file: its font program, its tables, metrics and glyph lookups.
//
// This is the engine's replacement for the platform font data calls (font file bytes, single
// tables, outline metrics, glyph advances). It stands on FreeType; no FreeType type appears here,
// so the layout engine and the PDF writer can include it cheaply. A face is immutable once loaded
// and every query is safe from several threads (FreeType calls are serialised per face).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include "base/exception.h"

namespace qw {

class FontError : public Exception {
 public:
  using Exception::Exception;
};

// The metrics of a face in its own design units (see UnitsPerEm). Values the font does not
// carry are derived the way text engines usually do (cap height from the outline of "H", ...).
struct FontMetrics {
  int32_t units_per_em = 0;
  int32_t ascent = 0;   // typographic ascender (OS/2 sTypoAscender, else hhea)
  int32_t descent = 0;  // typographic descender, negative below the baseline
  int32_t line_gap = 0;
  int32_t cell_ascent = 0;   // OS/2 usWinAscent (else hhea): the top of the line cell
  int32_t cell_descent = 0;  // OS/2 usWinDescent (else -hhea descender), positive
  int32_t cap_height = 0;
  int32_t x_height = 0;
  int32_t average_char_width = 0;
  int32_t max_advance_width = 0;
  double italic_angle = 0;  // degrees counter-clockwise from vertical: right slant is negative
  int32_t weight = 400;     // 100..900
  int32_t bbox_left = 0, bbox_bottom = 0, bbox_right = 0, bbox_top = 0;
  std::array<uint8_t, 10> panose{};
  uint8_t family_class = 0;  // the class number of OS/2 sFamilyClass (its high byte)
  bool fixed_pitch = false;
  char32_t first_char = 0;  // OS/2 usFirstCharIndex / usLastCharIndex
  char32_t last_char = 0;
  bool symbol_encoding = false;  // the face's character map is a Windows symbol map
};

// Where an installed face lives; what the font catalog finds and what FontFace::Load opens.
// The style a font is asked for in.
struct FaceStyle {
  bool bold = false;
  bool italic = false;
};

// One drawing step of a glyph's outline in design units, y up: a move to a contour's first point,
// a line, or a cubic curve through two control points (quadratic curves come raised to cubic).
struct OutlineStep {
  enum class Kind : uint8_t { Move, Line, Cubic };
  Kind kind = Kind::Move;
  // Move and Line: the point in x[0], y[0]. Cubic: the control points, then the end point.
  std::array<double, 3> x{};
  std::array<double, 3> y{};
};

struct InstalledFont {
  std::string path;  // UTF-8 file path
  int32_t face_index = 0;
  std::u16string family;
  bool bold = false;
  bool italic = false;

  friend bool operator==(const InstalledFont&, const InstalledFont&) = default;
};

class FontFace {
 public:
  // Opens one face of a font file; throws FontError when the file is not a font FreeType reads.
  static std::shared_ptr<const FontFace> Load(const InstalledFont& font);
  // The same from bytes in memory (tests, embedded resources).
  static std::shared_ptr<const FontFace> FromBytes(std::vector<uint8_t> bytes, int32_t face_index);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // A number no other face of this process had or will have: a cache that keeps something made
  // from a face can tell it from a face loaded later at the same address.
  uint64_t Serial() const { return serial_; }

  const std::u16string& FamilyName() const;
  bool IsBold() const;
  bool IsItalic() const;

  // The face's font program as a standalone sfnt file: the file itself, or, for one face of a
  // collection, a file rebuilt from that face's tables.
  std::span<const uint8_t> FontProgram() const;
  // True for an OpenType font with PostScript (CFF) outlines: its program starts with "OTTO".
  bool HasPostScriptOutlines() const;
  // True when the program is an sfnt file (TrueType or OpenType outlines); false for a Type 1
  // program and the other formats FreeType reads.
  bool HasSfntProgram() const;
  // True when the face has outlines (not a bitmap-only face).
  bool IsScalable() const;
  // The face's PostScript name; empty when it has none.
  std::string PostScriptName() const;
  // The glyph's outline in design units; empty for a glyph without contours or beyond the face.
  std::vector<OutlineStep> GlyphOutline(uint32_t glyph) const;
  // One table of the face by its tag ("head", "cvt ", ...); nullopt when the face has none.
  [[nodiscard]] std::optional<std::vector<uint8_t>> Table(std::string_view tag) const;

  const FontMetrics& Metrics() const;
  int32_t GlyphCount() const;
  // 0 when the face has no glyph for the character.
  uint32_t GlyphIndex(char32_t code_point) const;
  bool HasGlyph(char32_t code_point) const { return GlyphIndex(code_point) != 0; }
  // Advance width of a glyph in design units; 0 for a glyph the face does not have.
  int32_t GlyphAdvance(uint32_t glyph) const;
  // The glyph's PostScript name from the face's own tables ("Adieresis", "uni0411"); empty when
  // the face names no glyphs or not this one.
  std::string GlyphName(uint32_t glyph) const;
  // The inclusive ranges of code points the face's Unicode map gives a glyph, ascending.
  std::vector<std::pair<char32_t, char32_t>> Coverage() const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  uint64_t serial_;
};

// The checksum of a font table or a whole font file: the sum, wrapping, of its big-endian 32-bit
// words, the last one padded with zeros.
uint32_t TrueTypeChecksum(std::span<const uint8_t> data);

}  // namespace qw
