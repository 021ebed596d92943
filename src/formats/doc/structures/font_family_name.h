// The font table of a Word 97-2003 document: one font family name record (FFN) per font, naming
// it with its family, weight and character set. Character modifiers refer to fonts by their index
// in this table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qw {
class ByteReader;
class ByteWriter;
}  // namespace qw

namespace qw::doc {

// Control characters (but tab, line feed and carriage return) and U+FFFF removed; a name still
// longer than 42 characters is cut before its first comma, then to 42 characters.
[[nodiscard]] std::u16string NormalizeFontName(std::u16string_view name);

class DocFontFamilyName {
 public:
  // The fixed part before the names: length byte, family, weight, character set, alternate-name
  // index and 34 bytes of panose and signature.
  static constexpr int32_t kFixedSize = 40;

  // A record at the reader's position; the reader is left after it (cbFfnM1 + 1 bytes on). A
  // record too short for its names keeps empty names and is still skipped whole.
  static DocFontFamilyName FromStream(ByteReader& reader);
  void Write(ByteWriter& writer) const;
  // The length byte Write emits: the bytes after it.
  uint8_t CalcTotalLength() const;

  const std::u16string& FontName() const { return font_name_; }
  void SetFontName(std::u16string_view value) { font_name_ = NormalizeFontName(value); }
  const std::u16string& AlternateFontName() const { return alternate_font_name_; }
  uint8_t AlternateFontNameStartIndex() const { return alternate_font_name_start_index_; }
  int16_t BaseWeight() const { return base_weight_; }
  uint8_t CharsetIdentifier() const { return charset_identifier_; }
  void SetCharsetIdentifier(uint8_t value) { charset_identifier_ = value; }
  uint8_t FontFamilyId() const { return font_family_id_; }
  uint8_t TotalLength() const { return total_length_; }

 private:
  std::u16string alternate_font_name_;
  uint8_t alternate_font_name_start_index_ = 0;
  int16_t base_weight_ = 400;
  uint8_t charset_identifier_ = 1;
  uint8_t font_family_id_ = 4;
  std::u16string font_name_;
  uint8_t total_length_ = 0;
};

// The font table (SttbfFfn) of `size` bytes at `offset` of the table stream: a 16-bit count, a
// 16-bit extra size, then the records. A negative count or a place outside the stream gives no
// fonts; the count is cut to what the table's bytes can hold.
[[nodiscard]] std::vector<DocFontFamilyName> ReadFontTable(ByteReader& table_stream, int32_t offset,
                                                           int32_t size);

}  // namespace qw::doc
