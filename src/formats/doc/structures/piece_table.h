// The piece descriptor table of a Word 97-2003 document (not the model's story, qw::PieceTable):
// which bytes of "WordDocument" hold the text of each range of character positions, and whether
// they are 8-bit text (code page 1252) or UTF-16. The table lives in the complex file information
// (CLX) of the table stream.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

// How the text of a piece is stored.
enum class PieceEncoding : uint8_t { CodePage1252, Utf16LittleEndian };

class PieceDescriptor {
 public:
  static constexpr int32_t kCompressedFlag = 0x40000000;
  static constexpr size_t kSize = 8;

  // The descriptor in the 8 bytes at the start of `bytes` (which must hold them).
  static PieceDescriptor FromByteArray(std::span<const uint8_t> bytes);
  static PieceDescriptor FromFileOffset(int32_t fc);
  std::vector<uint8_t> ToByteArray() const;

  bool IsCompressed() const { return (fc_ & kCompressedFlag) != 0; }
  PieceEncoding GetEncoding() const;
  // Where the piece's text starts in "WordDocument": a compressed piece stores twice its offset.
  int32_t GetOffset() const;

  int16_t DescriptorStart() const { return descriptor_start_; }
  int32_t FC() const { return fc_; }
  int16_t DescriptorEnd() const { return descriptor_end_; }

 private:
  int16_t descriptor_start_ = 0;
  int32_t fc_ = 0;
  int16_t descriptor_end_ = 0;
};

class PieceDescriptorTable {
 public:
  // A table parsed from PlcPcd bytes; the bytes past the counted entries are ignored.
  static PieceDescriptorTable FromByteArray(std::span<const uint8_t> bytes);
  // One piece from character position 0 to `last_position` whose text starts at `text_start`.
  // A file without a piece table reads its text as 8-bit characters unless it says its text has
  // extended characters (then UTF-16); the writer always writes UTF-16.
  static PieceDescriptorTable CreateDefault(
      int32_t text_start, int32_t last_position,
      PieceEncoding encoding = PieceEncoding::Utf16LittleEndian);

  std::vector<uint8_t> ToByteArray() const;
  bool IsDefault() const { return is_default_; }
  int32_t PcdCount() const { return static_cast<int32_t>(descriptors_.size()); }
  const std::vector<int32_t>& CharacterPositions() const { return character_positions_; }
  const std::vector<PieceDescriptor>& PieceDescriptors() const { return descriptors_; }

  PieceEncoding GetEncoding(int32_t index) const;
  int32_t GetOffset(int32_t index) const;
  // The piece's length in bytes: one byte per character for 8-bit text, two for UTF-16 (in 64
  // bits: positions from a file may be far apart).
  int64_t GetLength(int32_t index) const;

  void AddEntry(int32_t position, const PieceDescriptor& descriptor);
  void AddLastPosition(int32_t position);

  // The property modifier groups of the CLX (its Prc entries, in order), which pieces name.
  void SetModifierGroups(std::vector<std::vector<uint8_t>> groups) {
    modifier_groups_ = std::move(groups);
  }
  // The modifiers the piece's descriptor applies to all its text: the group its last two bytes
  // name when their lowest bit is set. Empty when it names none, and for the single modifier of
  // the other form, which this reader does not apply.
  std::span<const uint8_t> GetModifiers(int32_t index) const;

 private:
  bool is_default_ = false;
  PieceEncoding default_encoding_ = PieceEncoding::Utf16LittleEndian;
  std::vector<int32_t> character_positions_;
  std::vector<PieceDescriptor> descriptors_;
  std::vector<std::vector<uint8_t>> modifier_groups_;
};

class ComplexFileInformation {
 public:
  // The CLX of `size` bytes at `offset` of the table stream. A size of 0, a place past the end of
  // the stream or a CLX whose entries run past their bytes has no piece table.
  static ComplexFileInformation FromStream(ByteReader& table_stream, int32_t offset, int32_t size);
  static ComplexFileInformation FromPieceTable(std::vector<uint8_t> piece_table);

  // The PlcPcd bytes; empty when the CLX holds none.
  const std::vector<uint8_t>& PieceTableBytes() const { return piece_table_; }
  // The property modifier groups before the piece table, in order.
  const std::vector<std::vector<uint8_t>>& ModifierGroups() const { return modifier_groups_; }
  // A CLX of one Pcdt entry.
  void Write(ByteWriter& writer) const;

 private:
  std::vector<uint8_t> piece_table_;
  std::vector<std::vector<uint8_t>> modifier_groups_;
};

// The PlcPcd inside CLX bytes; empty when there is none or an entry runs past the bytes.
[[nodiscard]] std::vector<uint8_t> ExtractPieceTable(std::span<const uint8_t> clx);
// The property modifier groups (Prc) of CLX bytes, in order, as far as their entries are whole.
[[nodiscard]] std::vector<std::vector<uint8_t>> ExtractModifierGroups(std::span<const uint8_t> clx);

}  // namespace qw::doc
