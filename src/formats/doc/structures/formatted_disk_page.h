// Character and paragraph formatting of the main text: the bin tables of the table stream map file
// positions to 512-byte formatted disk pages of "WordDocument", and a page maps runs of file
// positions to their modifier groups (CHPX for characters, PAPX for paragraphs with their style).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "formats/doc/structures/conversions.h"

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

class PropertyContainerFactoryBase;
class PropertyContainer;

inline constexpr size_t kFormattedDiskPageSize = 512;

// The reader over the main stream that the page lookups hold.
using VirtualStreamBinaryReader = ByteReader;

class BinTable {
 public:
  // The table of `size` bytes at `offset` of the table stream. A size of 0, a place past the end of
  // the stream or a count the bytes do not hold gives a table without pages; a page number past
  // the main stream takes the place after the previous page.
  static BinTable FromStream(ByteReader& table_stream, int32_t offset, int32_t size,
                             size_t main_stream_length);

  // The byte offset of the page that holds the file position; none for a table without pages or
  // a position before the table's first.
  [[nodiscard]] std::optional<int32_t> GetFKPOffset(int32_t fc) const;
  // The file positions of every page, page after page.
  [[nodiscard]] std::vector<int32_t> GetBorders(ByteReader& main_stream) const;
  // Takes the first position of each page from the page itself where the table says otherwise
  // (some writers fill the table with positions of their own): the pages are what the text's
  // formatting is looked up in. Pages whose first positions do not ascend leave the table as it is.
  void AlignWithPages(ByteReader& main_stream);

  void AddEntry(int32_t first_position, int32_t page_offset);
  void AddLastPosition(int32_t position);
  void UpdateSectorsOffsets(int32_t page_count);
  void Write(ByteWriter& writer) const;

  const std::vector<int32_t>& Positions() const { return positions_; }
  const std::vector<int32_t>& SectorsOffsets() const { return sectors_offsets_; }

 private:
  std::vector<int32_t> positions_;
  std::vector<int32_t> sectors_offsets_;
};

// The file positions of the page at `page_offset` (crun + 1 of them); {0} when the page does not
// lie within the stream.
[[nodiscard]] std::vector<int32_t> ReadFkpFileOffsets(ByteReader& reader, size_t page_offset);

class FormattedDiskPageBase {
 public:
  virtual ~FormattedDiskPageBase() = default;

  int32_t GetFirstOffset() const { return fc_.empty() ? 0 : fc_.front(); }
  void AddLastPosition(int32_t position) { fc_.push_back(position); }
  // The offset byte of the run holding the position (its property bytes start at twice it from
  // the page start); 0 when the run has none or the page has no runs.
  uint8_t GetInnerOffset(int32_t fc) const;
  void Write(ByteWriter& writer) const;

  const std::vector<int32_t>& FileOffsets() const { return fc_; }
  const std::vector<uint8_t>& InnerOffsets() const { return inner_offsets_; }

 protected:
  void ReadPage(ByteReader& reader, size_t page_offset);
  // The most runs a page of this kind holds: a larger count in a file is cut to it.
  virtual size_t MaxRuns() const = 0;
  virtual void ReadInnerOffsets(ByteReader& reader, size_t run_count) = 0;
  virtual void WriteInnerOffsets(ByteWriter& writer) const = 0;
  virtual void WriteGrpprls(ByteWriter& writer, size_t page_start) const = 0;

  std::vector<int32_t> fc_;
  std::vector<uint8_t> inner_offsets_;
};

class CHPXFormattedDiskPage final : public FormattedDiskPageBase {
 public:
  static CHPXFormattedDiskPage FromStream(ByteReader& reader, size_t page_offset);
  // False when the page has no room left for the run.
  [[nodiscard]] bool TryToAddGrpprlAndPosition(int32_t fc, std::span<const uint8_t> grpprl);
  const std::vector<std::vector<uint8_t>>& Grpchpx() const { return grpchpx_; }

 private:
  size_t MaxRuns() const override;
  void ReadInnerOffsets(ByteReader& reader, size_t run_count) override;
  void WriteInnerOffsets(ByteWriter& writer) const override;
  void WriteGrpprls(ByteWriter& writer, size_t page_start) const override;

  std::vector<std::vector<uint8_t>> grpchpx_;
  // The lowest byte of the page that property bytes use so far.
  int32_t last_active_inner_offset_ = 511;
};

class PAPXFormattedDiskPage final : public FormattedDiskPageBase {
 public:
  static PAPXFormattedDiskPage FromStream(ByteReader& reader, size_t page_offset);
  [[nodiscard]] bool TryToAddGrpprlAndPosition(int32_t fc, int32_t style_index,
                                               std::span<const uint8_t> grpprl);
  const std::vector<int32_t>& StyleIndexes() const { return style_indexes_; }
  const std::vector<std::vector<uint8_t>>& Grppapx() const { return grppapx_; }

 private:
  size_t MaxRuns() const override;
  void ReadInnerOffsets(ByteReader& reader, size_t run_count) override;
  void WriteInnerOffsets(ByteWriter& writer) const override;
  void WriteGrpprls(ByteWriter& writer, size_t page_start) const override;

  std::vector<int32_t> style_indexes_;
  std::vector<std::vector<uint8_t>> grppapx_;
};

// The formatting at a file position of the main text, and the run borders: reads each page once
// and keeps the containers it hands out until it goes.
class FormattedDiskPageHelper {
 public:
  FormattedDiskPageHelper(VirtualStreamBinaryReader& main_stream, ByteReader* data_stream,
                          BinTable paragraphs_bin_table, BinTable characters_bin_table);
  ~FormattedDiskPageHelper();
  FormattedDiskPageHelper(const FormattedDiskPageHelper&) = delete;
  FormattedDiskPageHelper& operator=(const FormattedDiskPageHelper&) = delete;

  // A new container with the character properties at the position (none for a position no page
  // holds or a run without properties).
  PropertyContainer& UpdateCharacterProperties(int32_t fc,
                                               const PropertyContainerFactoryBase& factory);
  // Adds the paragraph properties at the position to the container.
  void UpdateParagraphProperties(int32_t fc, PropertyContainer& container);
  // Every run and paragraph border in ascending order, each position once with all its reasons.
  [[nodiscard]] std::vector<TextRunBorder> GetTextRunBorders();
  // The paragraph borders alone, ascending, each once.
  [[nodiscard]] std::vector<int32_t> GetParagraphBorders();

 private:
  const CHPXFormattedDiskPage& CharacterPage(int32_t page_offset);
  const PAPXFormattedDiskPage& ParagraphPage(int32_t page_offset);

  VirtualStreamBinaryReader& main_stream_;
  ByteReader* data_stream_;
  BinTable paragraphs_bin_table_;
  BinTable characters_bin_table_;
  std::map<int32_t, CHPXFormattedDiskPage> character_fkps_;
  std::map<int32_t, PAPXFormattedDiskPage> paragraphs_fkps_;
  std::vector<std::unique_ptr<PropertyContainer>> objects_to_delete_;
};

// Run borders of several tables merged: collected, sorted and joined once.
[[nodiscard]] std::vector<TextRunBorder> MergeTextRunBorders(
    std::span<const std::vector<int32_t>> positions, std::span<const TextRunStartReason> reasons);

}  // namespace qw::doc
