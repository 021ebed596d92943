/*
 * Converts font name records between bytes and DocFontFamilyName, and reads a whole font table
 * into a vector. A record carries its own length, and that length, not the amount of text parsed,
 * decides where the next one starts, so one damaged record does not shift those after it. Names
 * pass through NormalizeFontName both when read and when set, which bounds the length that Write
 * must fit into one byte.
 */
#include "formats/doc/structures/font_family_name.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"

namespace qw::doc {
namespace {

constexpr size_t kMaxFontNameLength = 42;
// The smallest record: the fixed part and one terminator.
constexpr int32_t kMinTotalLength = DocFontFamilyName::kFixedSize + 1;

// Joins byte pairs low byte first, so 41 00 becomes U+0041. An odd last byte is dropped.
std::u16string ReadUtf16(ByteReader& reader, size_t byte_count) {
  std::u16string text;
  const std::span<const uint8_t> bytes = reader.Bytes(byte_count);
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  return text;
}

}  // namespace

// Characters are removed before the length is measured, so zero padding inside a name does not
// count towards the limit. A 50-character name with a comma at index 10 shrinks to 10 characters;
// with the comma at index 45 it is cut to 45, then to 42.
std::u16string NormalizeFontName(std::u16string_view name) {
  std::u16string result;
  result.reserve(name.size());
  for (const char16_t c : name) {
    if ((c < 32 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFF) continue;
    result.push_back(c);
  }
  if (result.size() > kMaxFontNameLength) {
    const size_t comma = result.find(u',');
    if (comma != std::u16string::npos) result.resize(comma);
    if (result.size() > kMaxFontNameLength) result.resize(kMaxFontNameLength);
  }
  return result;
}

DocFontFamilyName DocFontFamilyName::FromStream(ByteReader& reader) {
  DocFontFamilyName record;
  const size_t start = reader.Position();
  record.total_length_ = reader.U8();
  record.font_family_id_ = reader.U8();
  record.base_weight_ = reader.I16();
  record.charset_identifier_ = reader.U8();
  record.alternate_font_name_start_index_ = reader.U8();
  reader.Skip(34);
  const int32_t total = record.total_length_;
  const int32_t alternate = record.alternate_font_name_start_index_;
  // Lengths that a damaged record makes negative leave the names empty; the record is skipped
  // by its own length all the same.
  if (total >= kMinTotalLength) {
    if (alternate != 0) {
      // The index counts characters from the start of the names and includes the first terminator.
      // With a total of 73 and index 6, the first name has 10 bytes and the alternate 73 - 12 - 41
      // = 20; with 40 fixed bytes and two terminators that makes 74, the total plus its length
      // byte.
      const int32_t name_bytes = 2 * alternate - 2;
      const int32_t alternate_bytes = total - 2 * alternate - 41;
      if (name_bytes >= 0 && alternate_bytes >= 0) {
        record.font_name_ = NormalizeFontName(ReadUtf16(reader, static_cast<size_t>(name_bytes)));
        reader.Skip(2);
        record.alternate_font_name_ =
            NormalizeFontName(ReadUtf16(reader, static_cast<size_t>(alternate_bytes)));
      }
    } else {
      record.font_name_ = NormalizeFontName(ReadUtf16(reader, static_cast<size_t>(total - 41)));
    }
  }
  // The length excludes its own byte, hence the + 1. This also passes the terminators and anything
  // left unparsed, and it moves on at least one byte even for a length of 0.
  reader.Seek(std::min(reader.Size(), start + static_cast<size_t>(total) + 1));
  return record;
}

// 39 fixed bytes after the length byte, the name and a 2-byte terminator: "Arial" gives 2 * 5 + 41
// = 51. The 42-character limit keeps the result at 125 or less, so the cast loses nothing.
uint8_t DocFontFamilyName::CalcTotalLength() const {
  return static_cast<uint8_t>(2 * font_name_.size() + 41);
}

void DocFontFamilyName::Write(ByteWriter& writer) const {
  writer.WriteUInt8(CalcTotalLength());
  writer.WriteUInt8(font_family_id_);
  writer.WriteUInt16Le(static_cast<uint16_t>(base_weight_));
  writer.WriteUInt8(charset_identifier_);
  writer.WriteUInt8(alternate_font_name_start_index_);
  // Steps over the same 34 bytes that FromStream skips.
  writer.Seek(writer.Position() + 34);
  for (const char16_t c : font_name_) writer.WriteUInt16Le(c);
  writer.WriteUInt16Le(0);
}

std::vector<DocFontFamilyName> ReadFontTable(ByteReader& table_stream, int32_t offset,
                                             int32_t size) {
  std::vector<DocFontFamilyName> fonts;
  if (offset < 0 || size <= 0 || !table_stream.Seek(static_cast<size_t>(offset))) return fonts;
  const int16_t count = table_stream.I16();
  const int16_t extra = table_stream.I16();
  if (!table_stream.Ok() || count <= 0) return fonts;
  // Every record takes at least its length byte: a count beyond the stream's bytes cannot hold.
  const size_t possible = table_stream.Remaining();
  fonts.reserve(std::min<size_t>(static_cast<size_t>(count), possible));
  // Stops at the end of the stream even if the count promises more. A record with unusable names
  // is still added, because fonts are referred to by their index here. A negative `extra` is
  // treated as none.
  for (int32_t i = 0; i < count && !table_stream.AtEnd(); ++i) {
    fonts.push_back(DocFontFamilyName::FromStream(table_stream));
    if (extra > 0) table_stream.Skip(static_cast<size_t>(extra));
  }
  return fonts;
}

}  // namespace qw::doc
