// Composite (Type0) fonts: text as two-byte glyph indexes of an embedded font program, with a
// descendant CID font, per-glyph widths and a ToUnicode map.
//
// A TrueType program that our reader takes is subset by it and written as CIDFontType2 with
// FontFile2. Any other program the face gives is read through the face and subset by HarfBuzz:
// CFF outlines become CIDFontType0 with the bare CFF table as FontFile3 /CIDFontType0C (which a
// PDF 1.4 file may hold), TrueType outlines the reader refused stay CIDFontType2. A program that
// is no sfnt file (Type 1, which no CIDFont may hold) has its outlines written as a CID-keyed CFF
// program of our own, CIDFontType0 as well. Glyph indexes are kept by every subset, so the CIDs
// written are the face's glyph indexes.
//
// One font adds five objects, in this order: the Type0 font, the descendant font, its
// descriptor, the font program and the ToUnicode map. Everything that depends on the characters
// used (widths, subset, map, subset tag) is written after all pages, so it covers the whole
// document. Characters are code points: a surrogate pair is one character, looked up in the
// font's format 12 map and written to ToUnicode as its UTF-16 pair.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fonts/symbol_font_characters.h"
#include "printing/pdf/fonts/ttf_char_cache.h"
#include "printing/pdf/fonts/ttf_file.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw {
class SizedFont;
}

namespace qw::pdf {

class CIDFont;

// The program behind a CID font: glyph lookups, widths and the bytes to embed.
class CIDFontProgram {
 public:
  virtual ~CIDFontProgram() = default;

  // 0 when the font has no glyph for the character (or only one beyond two-byte CIDs).
  virtual uint16_t GetGlyphIndex(char32_t char_code) const = 0;
  // Advance width in thousandths of the em, halves rounded to even.
  virtual int32_t GetCharWidthByGlyphIndex(uint32_t glyph_index) const = 0;
  int32_t GetCharWidthByCode(char32_t char_code) const {
    return GetCharWidthByGlyphIndex(GetGlyphIndex(char_code));
  }
  // "/CIDFontType2" (TrueType outlines) or "/CIDFontType0" (CFF outlines).
  virtual std::string DescendantSubType() const = 0;
  // "/FontFile2" or "/FontFile3".
  virtual std::string DescriptorKey() const = 0;
  // The program stream's own entries, given the size of its data.
  virtual void WriteFileParams(Writer& writer, size_t size) const = 0;
  // The program to embed, reduced to the glyphs of the cache where it can be.
  virtual std::vector<uint8_t> LoadFontData(pdf::TTFCharCacheList& cache) = 0;
  // The TrueType program read by our own reader; nullptr for a program read through the face.
  virtual pdf::TTFFile* TTFFile() { return nullptr; }
};

// A TrueType program read (LoadFromFont) by our own reader.
std::unique_ptr<CIDFontProgram> MakeTrueTypeProgram(std::unique_ptr<pdf::TTFFile> ttf_file,
                                                    std::shared_ptr<const FontFace> face);
// Any program the face gives, read through the face and subset by HarfBuzz.
std::unique_ptr<CIDFontProgram> MakeFaceProgram(std::shared_ptr<const FontFace> face);

struct CIDSystemInfo {
  std::string ordering;
  std::string registry = "Adobe";
  int32_t supplement = 0;

  // "/CIDSystemInfo", "<<", "/Registry (...)", "/Ordering (...)", "/Supplement n", ">>".
  void Write(Writer& writer) const;
};

class CIDFontDescriptor : public FontDescriptor {
 public:
  using FontDescriptor::FontDescriptor;

 protected:
  std::unique_ptr<pdf::FontFile> CreateFontFile() override;
};

// The subset program (or the whole program for fonts of family class 5).
class CIDFontFile : public FontFile {
 public:
  CIDFontFile(CIDFont& owner, std::shared_ptr<const FontFace> face);

  std::string DescriptorKey() const override;
  void WriteParams(Writer& writer) override;

 protected:
  std::vector<uint8_t> LoadFontData() override;

 private:
  CIDFont& cid_owner_;
};

class CIDFontInfo : public FontInfo {
 public:
  CIDFontInfo(CIDFont& owner, std::shared_ptr<const FontFace> face);
  ~CIDFontInfo() override;

  std::string GetType() const override { return "/Font"; }
  std::string GetSubType() const override;
  void WriteParams(Writer& writer) override;
  void PopulateExportList(ObjectList& list) override;
  int32_t GetGlyphIndexWidth(uint32_t index) const;
  CIDFontDescriptor& Descriptor() const { return *descriptor_; }

 private:
  void WriteWidths(Writer& writer);
  void WriteWidthRuns(Writer& writer);

  CIDFont& cid_owner_;
  std::unique_ptr<CIDFontDescriptor> descriptor_;
  CIDSystemInfo system_info_{"Identity"};
};

// The ToUnicode map.
class CIDFontConversionTable : public FontInfo {
 public:
  explicit CIDFontConversionTable(CIDFont& owner);

  StreamType GetStreamType() const override { return StreamType::Text; }
  // Only the length and filter entries, which the writer adds.
  void WriteParams(Writer&) override {}
  void WriteStreamContent(Writer& writer) override;
  std::string CMapName() const;

 private:
  CIDFont& cid_owner_;
};

class CIDFont : public CustomFont {
 public:
  CIDFont(pdf::FontList& owner, const FontSpec& font, std::shared_ptr<const FontFace> face,
          std::unique_ptr<CIDFontProgram> program);
  ~CIDFont() override;

  std::string GetSubType() const override { return "/Type0"; }
  // True when the font has a glyph for the character.
  bool CanEncodeText(char32_t c) const override;
  using CustomFont::CanEncodeText;
  std::string EncodeFontName() const override;
  const FontFace* EmbeddedFace() const override;
  std::string EncodeText(std::u16string_view text) override;

  // A text shaped in the font's face (HarfBuzz, kerning and ligatures): the glyphs in visual
  // order, the first UTF-16 unit of each glyph's cluster, and each glyph's advance in thousandths
  // of the em.
  struct ShapedRun {
    std::vector<uint16_t> glyphs;
    std::vector<int32_t> clusters;
    std::vector<double> advances;
  };
  // nullopt when the face cannot shape, or a glyph lies beyond two-byte CIDs.
  [[nodiscard]] std::optional<ShapedRun> Shape(std::u16string_view text) const;
  // The glyphs as a hex string of CIDs, each cached (subset, widths, ToUnicode) with its text:
  // its cluster's text on a cluster's first glyph, nothing on the others. `exact` says whether
  // the ToUnicode map gives back exactly these texts (otherwise the run needs ActualText).
  std::string EncodeGlyphs(std::span<const uint16_t> glyphs, std::span<const std::u16string> texts,
                           bool& exact);
  bool IsSymbolFont() const { return symbol_encoding_ != SymbolFontEncoding::None; }
  char32_t ShownCharacter(char32_t c) const override;
  int32_t TextWidth(std::u16string_view text) override;
  void WriteParams(Writer& writer) override;
  void PopulateExportList(ObjectList& list) override;

  // Six upper-case letters and "+": a digest of the font and the glyphs it uses, fixed when first
  // asked (after the pages are written) and distinct from the tags of the file's other fonts.
  const std::string& SubsetFontTag() const;

  pdf::TTFCharCacheList& CharCache() { return char_cache_; }
  CIDFontProgram& Program() const { return *program_; }
  // The TrueType program our reader took; nullptr for a program read through the face.
  pdf::TTFFile* TTFFile() const { return program_->TTFFile(); }
  CIDFontInfo& FontInfo() const { return *font_info_; }
  CIDFontConversionTable& ConversionTable() const { return *conversion_table_; }

 private:
  pdf::TTFCharCacheList char_cache_;
  // The glyph for a character; a symbol font's code that its stand-in face does not map takes
  // the glyph of the character the face shows for it (the text keeps the code).
  uint16_t GlyphOf(char32_t c) const;
  // Shape without the cache.
  std::optional<ShapedRun> ShapeCore(std::u16string_view text) const;

  std::unique_ptr<CIDFontProgram> program_;
  SymbolFontEncoding symbol_encoding_ = SymbolFontEncoding::None;
  bool keeps_symbol_layout_ = false;
  std::unique_ptr<CIDFontInfo> font_info_;
  std::unique_ptr<CIDFontConversionTable> conversion_table_;
  mutable std::string subset_tag_;
  mutable std::shared_ptr<const SizedFont> shaping_font_;
  // Shape's results by text: a document's pages draw the same words, numbers and spaces again
  // and again. Emptied when it reaches kMaxShapedTexts.
  static constexpr size_t kMaxShapedTexts = 4096;
  mutable std::unordered_map<std::u16string, std::optional<ShapedRun>> shaped_;
};

}  // namespace qw::pdf
