// TrueType font programs for PDF embedding: reading the tables a subset needs, looking up glyphs
// and widths, reducing the outlines to the glyphs a document used, and writing the result.
//
// Contract of the reader: the font program is outside data. Every offset, length, count and glyph
// reference is checked against the bytes that hold it before it is used; a program that fails a
// check is refused with TTFFileException and nothing of it is kept. Once LoadFromStream has
// returned, every lookup below is safe for any argument. Composite glyphs are checked at load
// time: a component that is out of range or that leads back to its own glyph refuses the font.
//
// Only these tables are read, in this order (so that each is read after the tables it needs):
// head, cmap, hhea, maxp, hmtx, loca, glyf, prep, cvt, fpgm, OS/2, each an object of its own
// (ttf_sections.h). A written program holds the same tables less cmap and OS/2 after Rebuild;
// its table directory is sorted by tag and every table carries its real checksum, with head's
// checkSumAdjustment set for the whole file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/byte_reader.h"
#include "base/exception.h"
#include "printing/pdf/fonts/ttf_char_cache.h"

namespace qw {
class FontFace;
}

namespace qw::pdf {

class TTFTableDirectory;
class TTFHeadSection;
class TTFCMapSection;
class TTFHheaSection;
class TTFMaxPSection;
class TTFHmtxSection;
class TTFLocaSection;
class TTFGlyfSection;
class TTFOS2Section;

class TTFFileException : public qw::Exception {
 public:
  using qw::Exception::Exception;
};

// The tag of a four-character table name with the first character in the lowest byte.
int32_t MakeTableTag(std::string_view name);

// One table of the face's font program by its tag (MakeTableTag), or the whole program for tag
// 0; nothing when the face has no such data.
[[nodiscard]] std::optional<std::vector<uint8_t>> GetFontTableData(const FontFace& face,
                                                                   int32_t table);

struct TTFTableEntryData {
  uint32_t check_sum = 0;
  uint32_t length = 0;
  uint32_t offset = 0;
  int32_t tag = 0;
};

// A big-endian writer of font bytes: writing appends, or overwrites at the position. Font bytes
// are read through ReadFontBytes.
class TTFStream {
 public:
  explicit TTFStream(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  void WriteByte(uint8_t v);
  void WriteWord(uint16_t v);
  void WriteLong(uint32_t v);
  void WriteDate(uint64_t v);
  void WriteRaw(std::span<const uint8_t> data);
  // Zero bytes up to the next multiple of 4, and 4 when the position is one already.
  void WritePadding();
  void Seek(size_t position) { position_ = position; }
  size_t Position() const { return position_; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t>& bytes_;
  size_t position_ = 0;
};

// A big-endian reader of font bytes that refuses the font (TTFFileException) at the first read
// past their end.
ByteReader ReadFontBytes(std::span<const uint8_t> bytes);

struct TTFHmtxEntry {
  uint16_t advance_width = 0;
  int16_t left_side_bearing = 0;
};

struct TTFMapEntryInfo {
  uint16_t delta = 0;
  uint16_t entry_end = 0;
  uint16_t entry_starts = 0;
  uint16_t range_offsets = 0;
};

// One glyph of the glyph table: where its bytes are and which glyphs it is built from.
class TTFGlyphInfo {
 public:
  TTFGlyphInfo(uint32_t index, uint32_t offset, uint32_t data_size,
               std::vector<uint16_t> component_glyphs)
      : index_(index),
        offset_(offset),
        data_size_(data_size),
        component_glyphs_(std::move(component_glyphs)) {}

  uint32_t Index() const { return index_; }
  // Where the glyph's bytes begin in the glyph table as read.
  uint32_t Offset() const { return offset_; }
  uint32_t DataSize() const { return data_size_; }
  // The glyphs a composite glyph is built from; none for a simple glyph.
  std::span<const uint16_t> ComponentGlyphs() const { return component_glyphs_; }
  int32_t ComponentCount() const { return static_cast<int32_t>(component_glyphs_.size()); }

 private:
  uint32_t index_;
  uint32_t offset_;
  uint32_t data_size_;
  std::vector<uint16_t> component_glyphs_;
};

class TTFFile {
 public:
  TTFFile();
  ~TTFFile();
  TTFFile(const pdf::TTFFile&) = delete;
  pdf::TTFFile& operator=(const pdf::TTFFile&) = delete;

  // The whole font program; when it does not read as one, each table is asked of the face on
  // its own. Throws TTFFileException when neither way gives a usable font.
  void LoadFromFont(const FontFace& face);
  void LoadFromStream(std::span<const uint8_t> program);
  std::vector<uint8_t> SaveToStream() const;
  // Everything read, in a file of its own: subsetting the copy leaves this one whole.
  [[nodiscard]] std::unique_ptr<TTFFile> Clone() const;

  // Reduces the outlines to glyph 0, the cached glyphs and their components; cmap and OS/2 are
  // left out of the program written afterwards. Sorts the cache by glyph index.
  void Rebuild(pdf::TTFCharCacheList& cache);

  // The glyph of a character (any code point; beyond the BMP through a format 12 map); 0 when
  // the font has none. Symbol maps are looked up with the top four bits of the code set.
  uint16_t GetGlyphIndex(char32_t char_code) const;
  // The smallest BMP code with this glyph; 0 when none.
  char16_t GetCharCodeByGlyphIndex(uint16_t glyph_index) const;
  // Advance width in thousandths of the em, halves rounded to even.
  int32_t GetCharWidthByGlyphIndex(uint32_t glyph_index) const;
  int32_t GetCharWidthByCode(char32_t char_code) const;
  float ScaleFactor() const;

  bool IsTableWritten(std::string_view name) const;
  bool IsSymbolMap() const;
  int32_t NumGlyphs() const;
  int32_t UnitsPerEm() const;
  int32_t IndexToLocFormat() const;
  // The class number of the OS/2 family class (its high byte); 0 without OS/2.
  uint8_t FamilyClass() const;
  std::span<const uint32_t> LocaOffsets() const;
  const TTFGlyphInfo* FindGlyphInfo(uint32_t glyph_index) const;
  int32_t GlyphInfoCount() const;

  // The tables, for one another.
  const TTFHeadSection& HeadSection() const { return *head_section_; }
  const TTFHheaSection& HheaSection() const { return *hhea_section_; }
  const TTFMaxPSection& MaxPSection() const { return *maxp_section_; }
  const TTFLocaSection& LocaSection() const { return *loca_section_; }
  const TTFGlyfSection& GlyfSection() const { return *glyf_section_; }

 private:
  // Refuses a font without the tables a subset needs; everything read is then dropped.
  void CheckLoaded() const;

  std::unique_ptr<TTFTableDirectory> table_directory_;
  TTFHeadSection* head_section_;
  TTFCMapSection* cmap_section_;
  TTFHheaSection* hhea_section_;
  TTFMaxPSection* maxp_section_;
  TTFHmtxSection* hmtx_section_;
  TTFLocaSection* loca_section_;
  TTFGlyfSection* glyf_section_;
  TTFOS2Section* os2_section_;
};

}  // namespace qw::pdf
