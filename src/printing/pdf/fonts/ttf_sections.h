// The tables of a TrueType font program, one object per table, and the table directory that
// owns them in their fixed order. Each table reads its own bytes (ReadContent), writes them back
// (WriteContent) and knows its written size; the tables it depends on are read before it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "printing/pdf/fonts/ttf_file.h"

namespace qw::pdf {

class TTFFile;
class TTFCharCacheList;

// An object of the font file; `owner` gives it the other tables it depends on.
class TTFCustomObject {
 public:
  explicit TTFCustomObject(pdf::TTFFile& owner) : owner_(owner) {}
  virtual ~TTFCustomObject() = default;
  TTFCustomObject(const TTFCustomObject&) = delete;

  virtual void LoadObject(ByteReader& font) = 0;
  virtual void SaveObject(TTFStream& stream) const = 0;

 protected:
  // A table takes another's contents (TTFTableDirectory::AssignFrom); each keeps its owner.
  TTFCustomObject& operator=(const TTFCustomObject&) { return *this; }

  pdf::TTFFile& owner_;
};

class TTFAbstractSection : public TTFCustomObject {
 public:
  TTFAbstractSection(pdf::TTFFile& owner, std::string_view name)
      : TTFCustomObject(owner), name_(name) {}

  // Reads the table at the offset of its record; the record must lie inside the font data.
  void LoadObject(ByteReader& font) override;
  // Padding, then the content.
  void SaveObject(TTFStream& stream) const override;

  // The bytes WriteContent writes.
  virtual uint32_t GetTableSize() const = 0;
  // Reads the table from its own bytes; a table that keeps them takes them, leaving `data` empty.
  virtual void ReadContent(std::vector<uint8_t>& data) = 0;
  virtual void ResetEntry();
  virtual void WriteContent(TTFStream& stream) const = 0;

  int32_t Tag() const { return MakeTableTag(name_); }
  std::string_view Name() const { return name_; }
  bool Exists() const { return exists_; }
  void SetExists(bool exists) { exists_ = exists; }
  TTFTableEntryData& TableEntryData() { return table_entry_data_; }

 private:
  std::string_view name_;
  bool exists_ = false;
  TTFTableEntryData table_entry_data_;
};

// A table that begins with its version.
class TTFCustomSection : public TTFAbstractSection {
 public:
  using TTFAbstractSection::TTFAbstractSection;
  uint32_t Version() const { return version_; }

 protected:
  uint32_t version_ = 0;
};

// A table kept and written as its bytes.
class TTFBinarySection : public TTFAbstractSection {
 public:
  using TTFAbstractSection::TTFAbstractSection;

  uint32_t GetTableSize() const override { return static_cast<uint32_t>(data_.size()); }
  void ReadContent(std::vector<uint8_t>& data) override { data_ = std::move(data); }
  void ResetEntry() override;
  void WriteContent(TTFStream& stream) const override { stream.WriteRaw(data_); }
  const std::vector<uint8_t>& Data() const { return data_; }

 protected:
  std::vector<uint8_t> data_;
};

class TTFHeadSection : public TTFCustomSection {
 public:
  explicit TTFHeadSection(pdf::TTFFile& owner) : TTFCustomSection(owner, "head") {}

  uint32_t GetTableSize() const override { return 54; }
  void ReadContent(std::vector<uint8_t>& data) override;
  void ResetEntry() override;
  // The checksum adjustment is written as 0: it is set once the whole file is known.
  void WriteContent(TTFStream& stream) const override;

  uint16_t UnitsPerEm() const { return units_per_em_; }
  uint16_t IndexToLocFormat() const { return index_to_loc_format_; }

 private:
  uint32_t font_revision_ = 0, check_sum_ = 0, margin_number_ = 0;
  uint16_t flags_ = 0, units_per_em_ = 0;
  uint64_t created_ = 0, modified_ = 0;
  std::array<uint16_t, 2> min_size_{}, max_size_{};
  uint16_t mac_style_ = 0, lowest_rec_ppem_ = 0, font_direction_hint_ = 0;
  uint16_t index_to_loc_format_ = 0, glyph_data_format_ = 0;
};

class TTFHheaSection : public TTFCustomSection {
 public:
  explicit TTFHheaSection(pdf::TTFFile& owner) : TTFCustomSection(owner, "hhea") {}

  uint32_t GetTableSize() const override { return 36; }
  void ReadContent(std::vector<uint8_t>& data) override;
  void ResetEntry() override;
  void WriteContent(TTFStream& stream) const override;

  uint16_t NumberOfHMetrics() const { return number_of_h_metrics_; }

 private:
  std::array<uint16_t, 9> values_{};  // ascender .. caretSlopeRun, as stored
  std::vector<uint8_t> reserved_;
  uint16_t metric_data_format_ = 0, number_of_h_metrics_ = 0;
};

class TTFMaxPSection : public TTFCustomSection {
 public:
  explicit TTFMaxPSection(pdf::TTFFile& owner) : TTFCustomSection(owner, "maxp") {}

  uint32_t GetTableSize() const override { return 4 + 2 * ValueCount(); }
  void ReadContent(std::vector<uint8_t>& data) override;
  void ResetEntry() override;
  void WriteContent(TTFStream& stream) const override;

  uint16_t NumGlyphs() const { return values_[0]; }

 private:
  // Version 0.5 (fonts with PostScript outlines) holds the glyph count only.
  uint32_t ValueCount() const { return version_ == 0x00005000 ? 1 : 14; }
  std::array<uint16_t, 14> values_{};  // numGlyphs .. maxComponentDepth
};

class TTFPrepSection : public TTFBinarySection {
 public:
  explicit TTFPrepSection(pdf::TTFFile& owner) : TTFBinarySection(owner, "prep") {}
};

class TTFCvtSection : public TTFBinarySection {
 public:
  explicit TTFCvtSection(pdf::TTFFile& owner) : TTFBinarySection(owner, "cvt ") {}
};

class TTFFpgmSection : public TTFBinarySection {
 public:
  explicit TTFFpgmSection(pdf::TTFFile& owner) : TTFBinarySection(owner, "fpgm") {}
};

// Kept as read: only the family class is asked of it. Never written into a subset.
class TTFOS2Section : public TTFBinarySection {
 public:
  explicit TTFOS2Section(pdf::TTFFile& owner) : TTFBinarySection(owner, "OS/2") {}
  // The class number of the family class (its high byte); 0 without the table.
  uint8_t FamilyClass() const { return data_.size() >= 32 ? data_[30] : 0; }
};

// The character map: a Unicode (or symbol) format 4 map, and a format 12 map for characters
// beyond the BMP.
class TTFCMapSection : public TTFBinarySection {
 public:
  explicit TTFCMapSection(pdf::TTFFile& owner) : TTFBinarySection(owner, "cmap") {}

  void ReadContent(std::vector<uint8_t>& data) override;
  void ResetEntry() override;

  // The glyph of a code point; 0 when the map has none.
  uint32_t GlyphOf(char32_t char_code) const;
  bool IsSymbolMap() const { return symbol_; }

 private:
  struct Group {
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t start_glyph = 0;
  };
  void ReadFormat4(const std::vector<uint8_t>& data, size_t at);
  void ReadFormat12(const std::vector<uint8_t>& data, size_t at);

  std::vector<TTFMapEntryInfo> entry_info_list_;
  uint16_t id_ = 0;
  std::vector<uint16_t> map_;  // 65536 glyphs when a format 4 map was read, else empty
  std::vector<Group> groups_;  // format 12, sorted by start
  bool symbol_ = false;
};

class TTFHmtxSection : public TTFAbstractSection {
 public:
  explicit TTFHmtxSection(pdf::TTFFile& owner) : TTFAbstractSection(owner, "hmtx") {}

  uint32_t GetTableSize() const override {
    return static_cast<uint32_t>(4 * entries_.size() + 2 * trailing_bearings_.size());
  }
  void ReadContent(std::vector<uint8_t>& data) override;
  void ResetEntry() override;
  void WriteContent(TTFStream& stream) const override;

  const std::vector<TTFHmtxEntry>& Entries() const { return entries_; }

 private:
  std::vector<TTFHmtxEntry> entries_;
  std::vector<int16_t> trailing_bearings_;  // kept so the subset's hmtx stays whole
};

class TTFGlyfSection;

class TTFLocaSection : public TTFAbstractSection {
 public:
  explicit TTFLocaSection(pdf::TTFFile& owner) : TTFAbstractSection(owner, "loca") {}

  uint32_t GetTableSize() const override {
    return static_cast<uint32_t>(offsets_.size() * (IndexToLocFormat() == 1 ? 4 : 2));
  }
  void ReadContent(std::vector<uint8_t>& data) override;
  void ResetEntry() override { Clear(); }
  void WriteContent(TTFStream& stream) const override;

  uint32_t GetOffset(size_t index) const { return offsets_.at(index); }
  const std::vector<uint32_t>& Offsets() const { return offsets_; }
  uint16_t IndexToLocFormat() const;
  const TTFGlyfSection& GlyfSection() const;
  void Clear();
  // Sorts the cache by glyph index and gives every glyph without outline a zero length.
  void RebuildOffsets(pdf::TTFCharCacheList& char_list);

 private:
  std::vector<uint32_t> offsets_;
};

class TTFGlyfSection : public TTFAbstractSection {
 public:
  explicit TTFGlyfSection(pdf::TTFFile& owner) : TTFAbstractSection(owner, "glyf") {}

  uint32_t GetTableSize() const override;
  void ReadContent(std::vector<uint8_t>& data) override;
  void ResetEntry() override;
  void WriteContent(TTFStream& stream) const override;

  const TTFGlyphInfo& GetGlyphInfo(int32_t index) const {
    return glyph_list_.at(static_cast<size_t>(index));
  }
  int32_t GlyphInfoCount() const { return static_cast<int32_t>(glyph_list_.size()); }
  const TTFGlyphInfo* FindGlyphInfo(uint32_t glyph_index) const;
  const TTFLocaSection& LocaSection() const;
  // Keeps glyph 0, the cached glyphs and, transitively, their components.
  void RemoveUnusedGlyphs(const pdf::TTFCharCacheList& char_list);

 private:
  // The components of the glyph whose bytes lie at `offset` (none when it is not composite).
  std::vector<uint16_t> ReadData(uint32_t index, uint32_t offset, uint32_t size,
                                 uint32_t glyph_count) const;
  void WriteData(TTFStream& stream, const TTFGlyphInfo& info) const;
  // Refuses composites that lead back to themselves through other composites, or nest too deep.
  void CheckComposites(uint32_t glyph_count) const;

  std::vector<uint8_t> data_;             // the table as read
  std::vector<TTFGlyphInfo> glyph_list_;  // ascending, only glyphs with data
};

// The directory of the eleven tables handled, in the order they are read and written.
class TTFTableDirectory : public TTFCustomObject {
 public:
  explicit TTFTableDirectory(pdf::TTFFile& owner) : TTFCustomObject(owner) {}

  // Reads every registered table found in a whole font file.
  void LoadObject(ByteReader& font) override;
  // Writes the tables present as a font file.
  void SaveObject(TTFStream& stream) const override;

  template <typename Section>
  Section& Register() {
    auto section = std::make_unique<Section>(owner_);
    Section& added = *section;
    sections_.push_back(std::move(section));
    assigners_.push_back([](TTFAbstractSection& to, const TTFAbstractSection& from) {
      static_cast<Section&>(to) = static_cast<const Section&>(from);
    });
    return added;
  }
  // Every table as the other directory's, of a file that registered the same tables.
  void AssignFrom(const TTFTableDirectory& other);
  void Reset();
  TTFAbstractSection& GetSection(int32_t index) const {
    return *sections_.at(static_cast<size_t>(index));
  }
  int32_t SectionCount() const { return static_cast<int32_t>(sections_.size()); }
  int32_t ExistsSectionsCount() const;

 private:
  std::vector<std::unique_ptr<TTFAbstractSection>> sections_;
  std::vector<void (*)(TTFAbstractSection&, const TTFAbstractSection&)> assigners_;
};

}  // namespace qw::pdf
