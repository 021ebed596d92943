// Composite (Type0) fonts: text as two-byte glyph indexes of an embedded font program, with a
// descendant CID font, per-glyph widths and a ToUnicode map.
//
// A TrueType program that our reader takes is subset by it and written as CIDFontType2 with
// FontFile2. Any other program the face gives is read through the face and subset by HarfBuzz:
// CFF outlines become CIDFontType0 with the bare CFF table as FontFile3 /CIDFontType0C (which a
// PDF 1.4 file may hold), TrueType outlines the reader refused stay CIDFontType2. Glyph indexes
// are kept by every subset, so the CIDs written are the face's glyph indexes.
//
// One font adds five objects, in this order: the Type0 font, the descendant font, its
// descriptor, the font program and the ToUnicode map. Everything that depends on the characters
// used (widths, subset, map, subset tag) is written after all pages, so it covers the whole
// document. Characters are code points: a surrogate pair is one character, looked up in the
// font's format 12 map and written to ToUnicode as its UTF-16 pair.
#pragma once

#include <memory>
#include <string>

#include "printing/pdf/fonts/ttf_char_cache.h"
#include "printing/pdf/fonts/ttf_file.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace qw::pdf {

class PSPDFCIDFont;

// The program behind a CID font: glyph lookups, widths and the bytes to embed.
class PSPDFCIDFontProgram {
 public:
  virtual ~PSPDFCIDFontProgram() = default;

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
  virtual void WriteFileParams(PSPDFWriter& writer, size_t size) const = 0;
  // The program to embed, reduced to the glyphs of the cache where it can be.
  virtual std::vector<uint8_t> LoadFontData(PSTTFCharCacheList& cache) = 0;
  // The TrueType program read by our own reader; nullptr for a program read through the face.
  virtual PSTTFFile* TTFFile() { return nullptr; }
};

// A TrueType program read (LoadFromFont) by our own reader.
std::unique_ptr<PSPDFCIDFontProgram> MakeTrueTypeProgram(std::unique_ptr<PSTTFFile> ttf_file,
                                                         std::shared_ptr<const FontFace> face);
// Any program the face gives, read through the face and subset by HarfBuzz.
std::unique_ptr<PSPDFCIDFontProgram> MakeFaceProgram(std::shared_ptr<const FontFace> face);

struct PSPDFCIDSystemInfo {
  std::string ordering;
  std::string registry = "Adobe";
  int32_t supplement = 0;

  // "/CIDSystemInfo", "<<", "/Registry (...)", "/Ordering (...)", "/Supplement n", ">>".
  void Write(PSPDFWriter& writer) const;
};

class PSPDFCIDFontDescriptor : public PSPDFFontDescriptor {
 public:
  using PSPDFFontDescriptor::PSPDFFontDescriptor;

 protected:
  std::unique_ptr<PSPDFFontFile> CreateFontFile() override;
};

// The subset program (or the whole program for fonts of family class 5).
class PSPDFCIDFontFile : public PSPDFFontFile {
 public:
  PSPDFCIDFontFile(PSPDFCIDFont& owner, std::shared_ptr<const FontFace> face);

  std::string DescriptorKey() const override;
  void WriteParams(PSPDFWriter& writer) override;

 protected:
  std::vector<uint8_t> LoadFontData() override;

 private:
  PSPDFCIDFont& cid_owner_;
};

class PSPDFCIDFontInfo : public PSPDFFontInfo {
 public:
  PSPDFCIDFontInfo(PSPDFCIDFont& owner, std::shared_ptr<const FontFace> face);
  ~PSPDFCIDFontInfo() override;

  std::string GetType() const override { return "/Font"; }
  std::string GetSubType() const override;
  void WriteParams(PSPDFWriter& writer) override;
  void PopulateExportList(PSPDFObjectList& list) override;
  int32_t GetGlyphIndexWidth(uint32_t index) const;
  PSPDFCIDFontDescriptor& Descriptor() const { return *descriptor_; }

 private:
  void WriteWidths(PSPDFWriter& writer);
  void WriteWidthRuns(PSPDFWriter& writer);

  PSPDFCIDFont& cid_owner_;
  std::unique_ptr<PSPDFCIDFontDescriptor> descriptor_;
  PSPDFCIDSystemInfo system_info_{"Identity"};
};

// The ToUnicode map.
class PSPDFCIDFontConversionTable : public PSPDFFontInfo {
 public:
  explicit PSPDFCIDFontConversionTable(PSPDFCIDFont& owner);

  PSPDFStreamType GetStreamType() const override { return PSPDFStreamType::Text; }
  // Only the length and filter entries, which the writer adds.
  void WriteParams(PSPDFWriter&) override {}
  void WriteStreamContent(PSPDFWriter& writer) override;
  std::string CMapName() const;

 private:
  PSPDFCIDFont& cid_owner_;
};

class PSPDFCIDFont : public PSPDFCustomFont {
 public:
  PSPDFCIDFont(PSPDFFontList& owner, const FontSpec& font, std::shared_ptr<const FontFace> face,
               std::unique_ptr<PSPDFCIDFontProgram> program);
  ~PSPDFCIDFont() override;

  std::string GetSubType() const override { return "/Type0"; }
  // True when the font has a glyph for the character.
  bool CanEncodeText(char32_t c) const override;
  using PSPDFCustomFont::CanEncodeText;
  std::string EncodeFontName() const override;
  std::string EncodeText(std::u16string_view text) override;
  int32_t TextWidth(std::u16string_view text) override;
  void WriteParams(PSPDFWriter& writer) override;
  void PopulateExportList(PSPDFObjectList& list) override;

  // Six upper-case letters and "+": a digest of the font and the glyphs it uses, fixed when first
  // asked (after the pages are written) and distinct from the tags of the file's other fonts.
  const std::string& SubsetFontTag() const;

  PSTTFCharCacheList& CharCache() { return char_cache_; }
  PSPDFCIDFontProgram& Program() const { return *program_; }
  // The TrueType program our reader took; nullptr for a program read through the face.
  PSTTFFile* TTFFile() const { return program_->TTFFile(); }
  PSPDFCIDFontInfo& FontInfo() const { return *font_info_; }
  PSPDFCIDFontConversionTable& ConversionTable() const { return *conversion_table_; }

 private:
  PSTTFCharCacheList char_cache_;
  std::unique_ptr<PSPDFCIDFontProgram> program_;
  std::unique_ptr<PSPDFCIDFontInfo> font_info_;
  std::unique_ptr<PSPDFCIDFontConversionTable> conversion_table_;
  mutable std::string subset_tag_;
};

}  // namespace qw::pdf
