/*
 * Turns a style sheet into one object per style index and back. The header is read first, because
 * its base_style_description_size decides the layout of the descriptions; the entries are then
 * walked by their stored sizes, and the kind of each picks its class. The base class handles the
 * fixed fields and the name, and leaves the property groups to ReadUpx and WriteUpx, which must
 * agree on the order of the groups. The position in `styles` is the style index, so empty slots
 * are kept in both directions.
 */
#include "formats/doc/structures/style_sheet.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/doc_errors.h"
#include "formats/doc/structures/property_modifiers.h"

namespace qw::doc {
namespace {

constexpr uint16_t kListInfoIndexOpcode = 0x460B;

// The latent styles written into every header: value by built-in style identifier.
uint32_t LatentStyleValue(int32_t index) {
  struct Range {
    int32_t last;
    uint32_t value;
  };
  static constexpr Range kRanges[] = {
      {0, 8},   {1, 152},   {9, 158},  {18, 1590}, {27, 630}, {61, 152}, {62, 8},    {64, 1590},
      {65, 22}, {73, 1590}, {74, 184}, {86, 1590}, {87, 360}, {88, 328}, {90, 1590},
  };
  // The first range whose `last` is not below the index wins, so the table must stay sorted by
  // `last`. Index 5 passes over the ranges ending at 0 and 1 and stops at {9, 158}, which gives
  // 158.
  for (const Range& range : kRanges)
    if (index <= range.last) return range.value;
  return 1590;
}

// Tab, line feed and carriage return stay; other control characters and U+FFFF go.
std::u16string CleanName(std::u16string name) {
  std::erase_if(name, [](char16_t c) {
    return (c < 32 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFF;
  });
  return name;
}

}  // namespace

// Takes nine words, 18 bytes. What follows them in the header stays unread, and
// DocStyleSheet::FromStream steps over it by the stored header size.
StyleSheetInformation StyleSheetInformation::FromStream(ByteReader& reader) {
  StyleSheetInformation info;
  info.styles_count = reader.U16();
  info.base_style_description_size = reader.U16();
  info.flags = reader.U16();
  info.max_style_identifier = reader.U16();
  info.fixed_index_styles_count = reader.U16();
  info.built_in_style_name_version = reader.U16();
  info.default_ascii_font = reader.U16();
  info.default_east_asian_font = reader.U16();
  info.default_others_font = reader.U16();
  return info;
}

StyleSheetInformation StyleSheetInformation::CreateDefault() {
  StyleSheetInformation info;
  info.fixed_index_styles_count = 15;
  return info;
}

void StyleSheetInformation::Write(ByteWriter& writer) const {
  // The order of this list is the order in the stream and must match FromStream.
  for (const uint16_t value :
       {styles_count, base_style_description_size, flags, max_style_identifier,
        fixed_index_styles_count, built_in_style_name_version, default_ascii_font,
        default_east_asian_font, default_others_font})
    writer.WriteUInt16Le(value);
  writer.WriteUInt16Le(0);  // ftcBi
  writer.WriteUInt16Le(4);  // cbLSD
  // Nine words, the two above and 91 values of four bytes make 18 + 4 + 364 = 386, the
  // kWrittenSize that DocStyleSheet::Write puts before the header.
  for (int32_t i = 0; i < kLatentStyleCount; ++i) writer.WriteUInt32Le(LatentStyleValue(i));
}

void StyleDescriptionBase::ReadFrom(ByteReader& reader, size_t end, uint16_t fixed_size,
                                    bool post2000) {
  const size_t start = reader.Position();
  // Kept for Pad, which measures evenness from the description's first byte and not from the start
  // of the stream.
  start_ = start;
  style_identifier = reader.U16() & 0x0FFF;
  const uint16_t kind_word = reader.U16();
  // The low four bits hold the kind, which the sheet reader has already used to pick the class. A
  // word of 0xFFF1 gives 0xFFF = 4095, which is kNoStyleIndex.
  base_style_index = kind_word >> 4;
  // The low four bits, where Write puts the number of groups, are dropped: each class reads the
  // groups of its kind.
  next_style_index = reader.U16() >> 4;
  reader.Skip(2);  // bchUpe
  const uint16_t flags = reader.U16();
  hidden = (flags & 0x0002) != 0;
  q_format = (flags & 0x1000) != 0;
  // The five words so far are the short layout, 10 bytes; the long one adds 2 + 4 + 2 and comes to
  // 18. In the short one the linked style and the priority keep their defaults.
  if (post2000) {
    linked_style_index = reader.U16() & 0x0FFF;
    reader.Skip(4);
    priority = reader.U16() >> 4;
  }
  // Goes by the size from the header and not by the bytes just read, so a fixed part of another
  // length still leads to the name.
  if (!reader.Seek(std::min(start + fixed_size, end))) return;
  // Files that reach this reader store names in UTF-16 with a 16-bit count.
  const uint16_t length = reader.U16();
  std::u16string name;
  // Stops at the stored length or at `end`, whichever comes first, so a name that claims too much
  // is cut instead of running into the next style.
  for (uint16_t i = 0; i < length && reader.Position() + 2 <= end; ++i)
    name.push_back(static_cast<char16_t>(reader.U16()));
  style_name = CleanName(std::move(name));
  // The terminating zero, which the stored length does not count.
  if (reader.Position() + 2 <= end) reader.Skip(2);
  Pad(reader);
  ReadUpx(reader, end);
}

// ReadUpxBytes does not skip padding itself, so the ReadUpx methods call this between groups.
// Without it a group of 5 bytes would put the next count off by one byte.
void StyleDescriptionBase::Pad(ByteReader& reader) const {
  if ((reader.Position() - start_) % 2 != 0) reader.Skip(1);
}

std::vector<uint8_t> StyleDescriptionBase::ReadUpxBytes(ByteReader& reader, size_t end,
                                                        bool paragraph) {
  if (reader.Position() + 2 > end) return {};
  size_t count = reader.U16();
  if (paragraph) {
    // The stored count of a paragraph group includes its style index: 10 means 2 bytes of index
    // and 8 bytes of modifiers.
    if (count < 2 || reader.Position() + 2 > end) return {};
    reader.Skip(2);  // the style index, written again from the description
    count -= 2;
  }
  // The inner min keeps the unsigned subtraction from wrapping around when the reader is already
  // past `end`.
  count = std::min(count, end - std::min(end, reader.Position()));
  return reader.ReadVector(count);
}

void StyleDescriptionBase::WriteUpxBytes(ByteWriter& writer, const std::vector<uint8_t>& bytes,
                                         bool paragraph, size_t start) const {
  // The count includes the index but not the padding: 5 bytes of character modifiers are written
  // as the count 5, the five bytes and one zero.
  writer.WriteUInt16Le(static_cast<uint16_t>(bytes.size() + (paragraph ? 2 : 0)));
  // style_index has to be the style's slot in the sheet by now. DocStyleSheet::FromStream sets it;
  // a description built in code needs it set before writing.
  if (paragraph) writer.WriteUInt16Le(static_cast<uint16_t>(style_index));
  writer.WriteBytes(bytes);
  if ((writer.Position() - start) % 2 != 0) writer.WriteUInt8(0);
}

void StyleDescriptionBase::Write(ByteWriter& writer, bool post2000) {
  const size_t cb_position = writer.Position();
  // The size is known only when the groups are out, so zeros hold its two places until the end of
  // this method.
  writer.WriteUInt16Le(0);
  const size_t start = writer.Position();
  writer.WriteUInt16Le(static_cast<uint16_t>((style_identifier & 0x0FFF) | 0x2000));
  // The reader takes the 1 off again before it picks the class.
  writer.WriteUInt16Le(static_cast<uint16_t>(((static_cast<int32_t>(style_type) + 1) & 0x0F) |
                                             (base_style_index & 0x0FFF) << 4));
  // UpxCount() has to equal the number of groups that WriteUpx puts out for this kind.
  writer.WriteUInt16Le(
      static_cast<uint16_t>((UpxCount() & 0x0F) | (next_style_index & 0x0FFF) << 4));
  writer.WriteUInt16Le(0);  // bchUpe, set below
  writer.WriteUInt16Le(static_cast<uint16_t>((hidden ? 0x0002 : 0) | (q_format ? 0x1000 : 0)));
  const uint16_t fixed_size = post2000 ? StyleSheetInformation::kPost2000DescriptionSize : 10;
  if (post2000) {
    // Changes the description itself: a negative index becomes 0, since the mask alone would turn
    // -1 into 4095.
    linked_style_index = std::max(linked_style_index, 0);
    writer.WriteUInt16Le(static_cast<uint16_t>(linked_style_index & 0x0FFF));
    writer.WriteUInt32Le(0);
    writer.WriteUInt16Le(static_cast<uint16_t>((priority & 0x0FFF) << 4));
  }
  writer.Seek(start + fixed_size);
  writer.WriteUInt16Le(static_cast<uint16_t>(style_name.size()));
  for (const char16_t c : style_name) writer.WriteUInt16Le(c);
  writer.WriteUInt16Le(0);
  if ((writer.Position() - start) % 2 != 0) writer.WriteUInt8(0);
  WriteUpx(writer, start);
  const size_t end = writer.Position();
  // The size leaves out its own two bytes, so start + size is where the next entry begins. The
  // same number goes into the fourth word of the description, at start + 6.
  const auto size = static_cast<uint16_t>(end - start);
  writer.Seek(cb_position);
  writer.WriteUInt16Le(size);
  writer.Seek(start + 6);
  writer.WriteUInt16Le(size);
  // Back to the end, or the next style would be written over this one.
  writer.Seek(end);
}

std::unique_ptr<ParagraphStyleDescription> ParagraphStyleDescription::FromStream(
    ByteReader& reader, size_t end, uint16_t fixed_size, bool post2000) {
  auto description = std::make_unique<ParagraphStyleDescription>();
  description->ReadFrom(reader, end, fixed_size, post2000);
  return description;
}

void ParagraphStyleDescription::ReadUpx(ByteReader& reader, size_t end) {
  paragraph_upx = ReadUpxBytes(reader, end, true);
  // The first group may end on an odd offset, and the count of the second starts on an even one.
  // No Pad follows the last group, as the sheet reader finds the next entry by its stored size.
  Pad(reader);
  character_upx = ReadUpxBytes(reader, end, false);
}

void ParagraphStyleDescription::WriteUpx(ByteWriter& writer, size_t start) {
  WriteUpxBytes(writer, paragraph_upx, true, start);
  WriteUpxBytes(writer, character_upx, false, start);
}

std::unique_ptr<CharacterStyleDescription> CharacterStyleDescription::FromStream(
    ByteReader& reader, size_t end, uint16_t fixed_size, bool post2000) {
  auto description = std::make_unique<CharacterStyleDescription>();
  description->ReadFrom(reader, end, fixed_size, post2000);
  return description;
}

void CharacterStyleDescription::ReadUpx(ByteReader& reader, size_t end) {
  character_upx = ReadUpxBytes(reader, end, false);
}

void CharacterStyleDescription::WriteUpx(ByteWriter& writer, size_t start) {
  WriteUpxBytes(writer, character_upx, false, start);
}

std::unique_ptr<TableStyleDescription> TableStyleDescription::FromStream(ByteReader& reader,
                                                                         size_t end,
                                                                         uint16_t fixed_size,
                                                                         bool post2000) {
  auto description = std::make_unique<TableStyleDescription>();
  description->ReadFrom(reader, end, fixed_size, post2000);
  return description;
}

// Only the middle group carries a style index, hence the single `true`. A change of order here
// needs the same change in WriteUpx.
void TableStyleDescription::ReadUpx(ByteReader& reader, size_t end) {
  table_upx = ReadUpxBytes(reader, end, false);
  Pad(reader);
  paragraph_upx = ReadUpxBytes(reader, end, true);
  Pad(reader);
  character_upx = ReadUpxBytes(reader, end, false);
}

void TableStyleDescription::WriteUpx(ByteWriter& writer, size_t start) {
  WriteUpxBytes(writer, table_upx, false, start);
  WriteUpxBytes(writer, paragraph_upx, true, start);
  WriteUpxBytes(writer, character_upx, false, start);
}

std::unique_ptr<ListStyleDescription> ListStyleDescription::FromStream(ByteReader& reader,
                                                                       size_t end,
                                                                       uint16_t fixed_size,
                                                                       bool post2000) {
  auto description = std::make_unique<ListStyleDescription>();
  description->ReadFrom(reader, end, fixed_size, post2000);
  return description;
}

// Sets the kind and the paragraph group only; name, identifier and style_index keep their defaults
// until the caller fills them in.
std::unique_ptr<ListStyleDescription> ListStyleDescription::Create(int32_t numbering_list_index) {
  auto description = std::make_unique<ListStyleDescription>();
  // The stored number counts from one: list index 4 becomes 5 and is stored low byte first, as 05
  // 00.
  const auto ilfo = static_cast<uint16_t>(numbering_list_index + 1);
  const uint8_t operand[] = {static_cast<uint8_t>(ilfo), static_cast<uint8_t>(ilfo >> 8)};
  description->paragraph_upx = BuildPropertyModifier(kListInfoIndexOpcode, operand);
  return description;
}

void ListStyleDescription::ReadUpx(ByteReader& reader, size_t end) {
  paragraph_upx = ReadUpxBytes(reader, end, true);
}

void ListStyleDescription::WriteUpx(ByteWriter& writer, size_t start) {
  WriteUpxBytes(writer, paragraph_upx, true, start);
}

std::unique_ptr<DocStyleSheet> DocStyleSheet::FromStream(ByteReader& reader, uint32_t offset,
                                                         uint32_t size) {
  auto sheet = std::make_unique<DocStyleSheet>();
  const std::span<const uint8_t> data = reader.Data();
  // An offset past the stream gives a sheet with the default header and no styles, not a null
  // pointer.
  if (offset > data.size()) return sheet;
  // Only the sheet's own bytes are read: nothing of it reaches past its size or the stream.
  const size_t length = std::min<size_t>(size, data.size() - offset);
  // The header is read even for a sheet of size 0; the entries only within the size.
  ByteReader bytes(data.subspan(offset));
  // A negative size counts as 0, so the cast to size_t cannot make a huge number of it.
  const auto header_size = static_cast<size_t>(std::max<int16_t>(bytes.I16(), 0));
  ByteReader header = bytes.SubReaderAt(2, std::min(header_size, bytes.Size() - bytes.Position()));
  sheet->styles_information = StyleSheetInformation::FromStream(header);
  const size_t end = length;
  const uint16_t fixed_size = sheet->styles_information.base_style_description_size;
  const bool post2000 = sheet->styles_information.ContainsStdfPost2000();
  // The two size bytes are not part of header_size: a header of 386 bytes puts the first entry at
  // 388.
  size_t position = 2 + header_size;
  // The bytes of the sheet decide how many entries are read; styles_count is not consulted.
  while (position + 2 <= end) {
    const int16_t cb = bytes.I16At(position);
    position += 2;
    // An unused index still takes a slot. Without it the later styles would move down by one, and
    // the base, next and linked indexes would name the wrong styles.
    if (cb <= 0) {
      sheet->styles.emplace_back();
      continue;
    }
    const size_t description_end = std::min(position + static_cast<size_t>(cb), end);
    if (!bytes.Seek(position)) break;
    // The kind sits in the second word and is looked at ahead of the reading, because the class
    // must be chosen first. Stored kinds 1 to 4 become 0 to 3.
    const int32_t kind = (bytes.U16At(position + 2) & 0x0F) - 1;
    std::unique_ptr<StyleDescriptionBase> description;
    switch (kind) {
      case 0:
        description =
            ParagraphStyleDescription::FromStream(bytes, description_end, fixed_size, post2000);
        break;
      case 1:
        description =
            CharacterStyleDescription::FromStream(bytes, description_end, fixed_size, post2000);
        break;
      case 2:
        description =
            TableStyleDescription::FromStream(bytes, description_end, fixed_size, post2000);
        break;
      case 3:
        description =
            ListStyleDescription::FromStream(bytes, description_end, fixed_size, post2000);
        break;
      default:
        // A kind this reader does not know (a damaged entry) leaves its slot empty: the text
        // that names it takes the defaults, and the styles after it keep their indexes.
        sheet->styles.emplace_back();
        position += static_cast<size_t>(cb);
        continue;
    }
    // Taken before push_back, while size() is still the index this style is about to get.
    description->style_index = static_cast<int32_t>(sheet->styles.size());
    sheet->styles.push_back(std::move(description));
    // Moves on by the stored size, wherever the reading of the description stopped.
    position += static_cast<size_t>(cb);
  }
  return sheet;
}

std::unique_ptr<DocStyleSheet> DocStyleSheet::CreateDefault() {
  auto sheet = std::make_unique<DocStyleSheet>();
  sheet->styles_information = StyleSheetInformation::CreateDefault();
  return sheet;
}

void DocStyleSheet::Write(ByteWriter& writer) {
  writer.WriteUInt16Le(StyleSheetInformation::kWrittenSize);
  styles_information.Write(writer);
  // Chooses between the 18-byte and the 10-byte fixed part by the same test on the header that
  // FromStream makes.
  const bool post2000 = styles_information.ContainsStdfPost2000();
  for (const auto& style : styles) {
    // A size of 0 keeps the index taken: FromStream turns it back into an empty slot.
    if (!style)
      writer.WriteUInt16Le(0);
    else
      style->Write(writer, post2000);
  }
}

}  // namespace qw::doc
