/*
 * Reads and writes the table that anchors floating shapes to character positions. On disk all
 * positions come first, one more than there are shapes, and then the 26-byte shape records in the
 * same order. FromStream also builds the lookup from position to shape. To build a table for
 * writing, call AddEntry for each shape, then Finish once for the closing position, then Write.
 */
#include "formats/doc/structures/file_shape_addresses.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/conversions.h"

namespace qw::doc {

// Consumes 26 bytes in file order: five 32-bit values, the flag word and the text box count.
FileShapeAddress FileShapeAddress::FromStream(ByteReader& reader) {
  FileShapeAddress address;
  address.shape_identifier = reader.I32();
  address.left = reader.I32();
  address.top = reader.I32();
  address.right = reader.I32();
  address.bottom = reader.I32();
  // Bits 1-2 hold the horizontal origin, 3-4 the vertical one, 5-8 the wrap type, 9-12 the wrap
  // side, 14 behind-text and 15 locked. For example 0x006C gives horizontal 2, vertical 1 and wrap
  // type 3. Bits 0 and 13 are not read, and Write leaves them 0.
  const uint16_t flags = reader.U16();
  address.horizontal_position_type =
      DocToFloatingObjectHorizontalPositionType(static_cast<uint8_t>((flags >> 1) & 3));
  address.vertical_position_type =
      DocToFloatingObjectVerticalPositionType(static_cast<uint8_t>((flags >> 3) & 3));
  address.text_wrap_type = DocToFloatingObjectTextWrapType(static_cast<uint8_t>((flags >> 5) & 15));
  address.text_wrap_side = DocToFloatingObjectTextWrapSide(static_cast<uint8_t>((flags >> 9) & 15));
  // This value is a marker and not one of the model's wrap types, so it is replaced by None before
  // the record leaves here. Bit 14 is looked at only in this case, and use_is_behind_doc records
  // that it was.
  if (static_cast<uint8_t>(address.text_wrap_type) == kWrapInFrontOrBehind) {
    address.text_wrap_type = DrawingObjectTextWrapType::None;
    address.use_is_behind_doc = true;
    address.is_behind_doc = (flags & 0x4000) != 0;
  }
  address.locked = (flags & 0x8000) != 0;
  address.text_box_count = reader.I32();
  return address;
}

void FileShapeAddress::Write(ByteWriter& writer) const {
  for (const int32_t value : {shape_identifier, left, top, right, bottom})
    writer.WriteUInt32Le(static_cast<uint32_t>(value));
  const uint8_t wrap = FloatingObjectTextWrapTypeToDoc(text_wrap_type);
  uint32_t flags = (FloatingObjectHorizontalPositionTypeToDoc(horizontal_position_type) << 1) |
                   (FloatingObjectVerticalPositionTypeToDoc(vertical_position_type) << 3) |
                   (uint32_t{wrap} << 5) |
                   (uint32_t{FloatingObjectTextWrapSideToDoc(text_wrap_side)} << 9);
  // Setting is_behind_doc alone has no effect: the wrap type must also hold the marker value for
  // bit 14 to be written.
  if (static_cast<uint8_t>(text_wrap_type) == kWrapInFrontOrBehind && is_behind_doc)
    flags |= 0x4000;
  if (locked) flags |= 0x8000;
  writer.WriteUInt16Le(static_cast<uint16_t>(flags));
  writer.WriteUInt32Le(static_cast<uint32_t>(text_box_count));
}

FileShapeAddressTable FileShapeAddressTable::FromStream(ByteReader& reader, int64_t offset,
                                                        int64_t size) {
  FileShapeAddressTable table;
  if (size < 4 || offset < 0 ||
      !reader.Contains(static_cast<uint64_t>(offset), static_cast<uint64_t>(size)))
    return table;
  ByteReader plex = reader.SubReaderAt(static_cast<size_t>(offset), static_cast<size_t>(size));
  // n shapes take 4(n + 1) + 26n = 30n + 4 bytes, so a size of 64 gives 2 shapes and 3 positions.
  // Bytes left over from the division are ignored.
  const auto count = static_cast<size_t>((size - 4) / 30);
  table.character_positions_.reserve(count + 1);
  for (size_t i = 0; i <= count; ++i) table.character_positions_.push_back(plex.I32());
  for (size_t i = 0; i < count; ++i) {
    table.addresses_.push_back(
        std::make_unique<FileShapeAddress>(FileShapeAddress::FromStream(plex)));
    // emplace keeps the first shape at a repeated position. The pointers stay good while
    // addresses_ grows, since each shape is its own heap object.
    table.translation_table_.emplace(table.character_positions_[i], table.addresses_.back().get());
  }
  return table;
}

// Fills the two parallel lists only; the translation table is built by FromStream alone.
void FileShapeAddressTable::AddEntry(int32_t character_position, const FileShapeAddress& address) {
  character_positions_.push_back(character_position);
  addresses_.push_back(std::make_unique<FileShapeAddress>(address));
}

void FileShapeAddressTable::Finish(int32_t last_character_position) {
  character_positions_.push_back(last_character_position);
}

void FileShapeAddressTable::Write(ByteWriter& writer) const {
  if (character_positions_.empty()) return;
  for (const int32_t position : character_positions_)
    writer.WriteUInt32Le(static_cast<uint32_t>(position));
  // The last position closes the table and has no shape. Without Finish, the last added shape's
  // position would be taken for it and its record left out. The return above also keeps this
  // subtraction from wrapping on an empty table.
  const size_t count = character_positions_.size() - 1;
  for (size_t i = 0; i < count && i < addresses_.size(); ++i) addresses_[i]->Write(writer);
}

}  // namespace qw::doc
