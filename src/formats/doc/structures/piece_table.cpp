/*
 * Turns the piece table between bytes and objects, and finds it and the modifier groups inside a
 * CLX. ComplexFileInformation copies both out of the table stream; the table bytes then go to
 * PieceDescriptorTable::FromByteArray, while the groups have to be handed over through
 * SetModifierGroups before GetModifiers can return any. Positions and descriptors are parallel
 * lists, with one more position to end the last piece. A default table stands in for a stored one
 * and carries its own encoding.
 */
#include "formats/doc/structures/piece_table.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace qw::doc {
namespace {

constexpr uint8_t kPcdtType = 2;

// Low byte first: 0x40000800 becomes 00 08 00 40. The unsigned copy makes the shifts independent
// of the sign.
void AppendInt32(std::vector<uint8_t>& bytes, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
}

void AppendInt16(std::vector<uint8_t>& bytes, int16_t value) {
  const auto bits = static_cast<uint16_t>(value);
  bytes.push_back(static_cast<uint8_t>(bits));
  bytes.push_back(static_cast<uint8_t>(bits >> 8));
}

}  // namespace

PieceDescriptor PieceDescriptor::FromByteArray(std::span<const uint8_t> bytes) {
  ByteReader reader(bytes);
  PieceDescriptor descriptor;
  descriptor.descriptor_start_ = static_cast<int16_t>(reader.U16());
  descriptor.fc_ = static_cast<int32_t>(reader.U32());
  descriptor.descriptor_end_ = static_cast<int16_t>(reader.U16());
  return descriptor;
}

// The offset is stored as given, so without the compressed flag in it the descriptor itself
// reports UTF-16 and GetOffset returns it unhalved.
PieceDescriptor PieceDescriptor::FromFileOffset(int32_t fc) {
  PieceDescriptor descriptor;
  descriptor.fc_ = fc;
  return descriptor;
}

std::vector<uint8_t> PieceDescriptor::ToByteArray() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(kSize);
  AppendInt16(bytes, descriptor_start_);
  AppendInt32(bytes, fc_);
  AppendInt16(bytes, descriptor_end_);
  return bytes;
}

PieceEncoding PieceDescriptor::GetEncoding() const {
  return IsCompressed() ? PieceEncoding::CodePage1252 : PieceEncoding::Utf16LittleEndian;
}

// With the flag set, 0x40001000 loses the flag and is halved, giving 0x800. The flag has to go
// before the division, or it would end up in the offset.
int32_t PieceDescriptor::GetOffset() const {
  return IsCompressed() ? (fc_ & ~kCompressedFlag) / 2 : fc_;
}

// For 28 bytes the count is (28 - 4) / 12 = 2: three positions fill bytes 0 to 11 and two
// descriptors bytes 12 to 27. Exactly 4 bytes give one position and no pieces; fewer give an empty
// table.
PieceDescriptorTable PieceDescriptorTable::FromByteArray(std::span<const uint8_t> bytes) {
  PieceDescriptorTable table;
  if (bytes.size() < 4) return table;
  // Each piece takes a position and a descriptor; one more position ends the last piece.
  const size_t count = (bytes.size() - 4) / 12;
  ByteReader reader(bytes);
  table.character_positions_.reserve(count + 1);
  for (size_t i = 0; i <= count; ++i)
    table.character_positions_.push_back(static_cast<int32_t>(reader.U32()));
  // Worked out from the count and not from the end of the bytes, so leftover bytes do not shift
  // the descriptors.
  const size_t descriptors_start = 4 * (count + 1);
  table.descriptors_.reserve(count);
  for (size_t k = 0; k < count; ++k)
    table.descriptors_.push_back(PieceDescriptor::FromByteArray(
        bytes.subspan(descriptors_start + PieceDescriptor::kSize * k, PieceDescriptor::kSize)));
  return table;
}

// The encoding is kept in the table because the descriptor made from a plain offset cannot express
// 8-bit text. GetEncoding asks the table first for this reason.
PieceDescriptorTable PieceDescriptorTable::CreateDefault(int32_t text_start, int32_t last_position,
                                                         PieceEncoding encoding) {
  PieceDescriptorTable table;
  table.is_default_ = true;
  table.default_encoding_ = encoding;
  table.AddEntry(0, PieceDescriptor::FromFileOffset(text_start));
  table.AddLastPosition(last_position);
  return table;
}

// All positions come before the first descriptor, the layout FromByteArray expects.
std::vector<uint8_t> PieceDescriptorTable::ToByteArray() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(4 * character_positions_.size() + PieceDescriptor::kSize * descriptors_.size());
  for (int32_t position : character_positions_) AppendInt32(bytes, position);
  for (const PieceDescriptor& descriptor : descriptors_) {
    const std::vector<uint8_t> pcd = descriptor.ToByteArray();
    bytes.insert(bytes.end(), pcd.begin(), pcd.end());
  }
  return bytes;
}

// A default table answers for any index. Otherwise an index outside the table, negative ones
// included, makes at() throw.
PieceEncoding PieceDescriptorTable::GetEncoding(int32_t index) const {
  if (is_default_) return default_encoding_;
  return descriptors_.at(static_cast<size_t>(index)).GetEncoding();
}

int32_t PieceDescriptorTable::GetOffset(int32_t index) const {
  return descriptors_.at(static_cast<size_t>(index)).GetOffset();
}

// Piece i runs from position i to position i + 1, so the closing position must be present for the
// last piece. Positions 100 and 150 give 50 bytes of 8-bit text or 100 of UTF-16.
int64_t PieceDescriptorTable::GetLength(int32_t index) const {
  const auto i = static_cast<size_t>(index);
  const int64_t characters =
      int64_t{character_positions_.at(i + 1)} - int64_t{character_positions_.at(i)};
  return GetEncoding(index) == PieceEncoding::CodePage1252 ? characters : 2 * characters;
}

// Unlike GetOffset, a bad index or an unknown group gives an empty result and no exception. The
// span points into the table's own groups, so it must not outlive the table or a call of
// SetModifierGroups.
std::span<const uint8_t> PieceDescriptorTable::GetModifiers(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= descriptors_.size()) return {};
  // The unsigned type matters for the shift: as a negative number, a value with its top bit set
  // would not give a usable group number. The value 5 has its lowest bit set and names group 2.
  const auto prm = static_cast<uint16_t>(descriptors_[static_cast<size_t>(index)].DescriptorEnd());
  if ((prm & 1) == 0) return {};
  const size_t group = prm >> 1;
  if (group >= modifier_groups_.size()) return {};
  return modifier_groups_[group];
}

// Entries go in ascending order, and AddLastPosition follows once after the last of them; an entry
// added later would pair its descriptor with the wrong position.
void PieceDescriptorTable::AddEntry(int32_t position, const PieceDescriptor& descriptor) {
  character_positions_.push_back(position);
  descriptors_.push_back(descriptor);
}

void PieceDescriptorTable::AddLastPosition(int32_t position) {
  character_positions_.push_back(position);
}

std::vector<uint8_t> ExtractPieceTable(std::span<const uint8_t> clx) {
  // Property modifier entries (Prc) come first, each a type byte, a 16-bit size and its bytes; the
  // piece table entry (Pcdt) is a type byte 2, a 32-bit size and the table. An entry whose size is
  // negative or runs past the bytes ends the walk without a table.
  ByteReader reader(clx);
  while (reader.Remaining() > 0) {
    const uint8_t type = reader.U8();
    if (type == kPcdtType) {
      const auto length = static_cast<int32_t>(reader.U32());
      if (reader.Failed() || length < 0 || static_cast<size_t>(length) > reader.Remaining())
        return {};
      const std::span<const uint8_t> table = reader.Bytes(static_cast<size_t>(length));
      return {table.begin(), table.end()};
    }
    // Every type other than 2 is walked over as a modifier entry. Sizes above 32767 read as
    // negative and end the walk.
    const auto size = static_cast<int16_t>(reader.U16());
    if (reader.Failed() || size < 0 || static_cast<size_t>(size) > reader.Remaining()) return {};
    reader.Skip(static_cast<size_t>(size));
  }
  return {};
}

// Walks the same entries as ExtractPieceTable but stops at a damaged one with the groups found so
// far, where that function returns nothing.
std::vector<std::vector<uint8_t>> ExtractModifierGroups(std::span<const uint8_t> clx) {
  std::vector<std::vector<uint8_t>> groups;
  ByteReader reader(clx);
  while (reader.Remaining() > 0) {
    if (reader.U8() == kPcdtType) break;
    const auto size = static_cast<int16_t>(reader.U16());
    if (reader.Failed() || size < 0 || static_cast<size_t>(size) > reader.Remaining()) break;
    const std::span<const uint8_t> group = reader.Bytes(static_cast<size_t>(size));
    // An entry of size 0 still adds an empty group, since pieces name groups by their index and
    // dropping one would renumber the rest.
    groups.emplace_back(group.begin(), group.end());
  }
  return groups;
}

ComplexFileInformation ComplexFileInformation::FromStream(ByteReader& table_stream, int32_t offset,
                                                          int32_t size) {
  ComplexFileInformation information;
  if (size <= 0 || offset < 0) return information;
  // Both values are known not to be negative here, and the 64-bit sum cannot overflow as an int32
  // sum could.
  const uint64_t end = uint64_t{static_cast<uint32_t>(offset)} + static_cast<uint32_t>(size);
  if (end > table_stream.Size()) return information;
  const std::span<const uint8_t> clx =
      table_stream.Data().subspan(static_cast<size_t>(offset), static_cast<size_t>(size));
  information.piece_table_ = ExtractPieceTable(clx);
  information.modifier_groups_ = ExtractModifierGroups(clx);
  return information;
}

ComplexFileInformation ComplexFileInformation::FromPieceTable(std::vector<uint8_t> piece_table) {
  ComplexFileInformation information;
  information.piece_table_ = std::move(piece_table);
  return information;
}

// Writes the type byte, the 32-bit size and the table, which ExtractPieceTable reads back.
// Modifier groups are not written, even when the object holds them.
void ComplexFileInformation::Write(ByteWriter& writer) const {
  writer.WriteUInt8(kPcdtType);
  writer.WriteUInt32Le(static_cast<uint32_t>(piece_table_.size()));
  writer.WriteBytes(piece_table_);
}

}  // namespace qw::doc
