// The one place where RTF text is spelled: control words with their delimiter spaces, groups,
// escaped text and hexadecimal byte data. The output is 7-bit text (every character above 127 is
// escaped), so any ASCII-compatible code page turns it into the same bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/formatting/character_formatting_info.h"

namespace qw {
class ChunkedStringBuilder;
}

namespace qw::rtf {

class Builder {
 public:
  // The export code page decides the fallback byte of each Unicode escape.
  explicit Builder(int32_t code_page);
  virtual ~Builder();
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  // A single-byte code page gets this builder, any other the double-byte form.
  static std::unique_ptr<Builder> Create(int32_t code_page);

  void OpenGroup();
  void CloseGroup();
  // The keyword comes complete with its backslash ("\\par").
  void WriteCommand(std::string_view keyword);
  void WriteCommand(std::string_view keyword, int32_t value);
  void WriteCommand(std::string_view keyword, std::u16string_view value);
  // The keyword a table of (value, keyword) pairs gives the value; nothing when it gives none.
  template <typename E, size_t N>
  void WriteKeywordOf(const std::pair<E, std::string_view> (&keywords)[N], E value) {
    for (const auto& [known, keyword] : keywords) {
      if (known == value) WriteCommand(keyword);
    }
  }
  void WriteText(std::u16string_view text);
  // Text in a symbol font: its plain characters as Unicode escapes, which keep their code, with
  // the same byte as the fallback, which names the glyph the font shows for them.
  void WriteSymbolFontText(std::u16string_view text);
  // Control characters, backslashes and braces as "\'hh": for values whose controls must survive.
  void WritePCData(std::u16string_view text);
  void WriteChar(char16_t c);
  // Already-formed RTF; with `escape` every character above 127 becomes a Unicode escape.
  void WriteTextDirect(std::u16string_view text, bool escape = false);
  void WriteTextDirect(std::string_view ascii);
  // A ";" that ends a table entry, right after its last control word.
  void WriteEntryEnd();
  void WriteByteArrayAsHex(std::span<const uint8_t> bytes);
  // Picture data in blocks of 4096 bytes, no space between blocks.
  void WriteStreamAsHex(std::span<const uint8_t> bytes);
  // Moves the other builder's buffers to the end of this content.
  void WriteChunkedContent(ChunkedStringBuilder& other);

  void WriteShapeProperty(std::u16string_view name, std::u16string_view value);
  void WriteShapePropertyName(std::u16string_view name);
  void WriteShapePropertyValue(std::u16string_view value);
  void WriteShapeBoolProperty(std::u16string_view name, bool value);
  void WriteShapeIntegerProperty(std::u16string_view name, int64_t value);
  // Red + green × 256 + blue × 65536; alpha is dropped.
  void WriteShapeColorProperty(std::u16string_view name, AlphaColor color);

  virtual int32_t RowLengthBound() const { return 200; }
  ChunkedStringBuilder& RtfContent() { return *rtf_content_; }
  // Gives the content away; nothing may be written afterwards.
  std::unique_ptr<ChunkedStringBuilder> ExtractRtfContent();
  void Clear();
  int32_t CodePage() const { return code_page_; }

 protected:
  virtual void WriteUnicodeCharacter(int32_t number, char16_t c);
  // The first byte the code page gives the character ("?"'s byte when it has none).
  uint8_t FallbackByte(char16_t c);
  int32_t EncodedLength(char16_t c);
  void AppendAscii(std::string_view text);
  void AppendNumber(int64_t value);
  // The Unicode escape of `number`, with the one byte a reader without Unicode takes instead.
  void AppendUnicodeEscape(int32_t number, uint8_t fallback);

 private:
  void WriteDelimiter();
  void IncreaseRowLength(int32_t count);
  void WriteEscapedChar(char16_t c);

  int32_t code_page_;
  bool hex_mode_ = false;
  int32_t row_length_ = 0;
  std::unique_ptr<ChunkedStringBuilder> rtf_content_;
  bool is_previous_write_command_ = false;
  // The encoded form of each character met, so that the code page converter runs once per
  // character, not once per occurrence.
  std::unordered_map<char16_t, std::pair<uint8_t, uint8_t>> encoded_;
};

// For multi-byte code pages: a character that needs two bytes falls back to "?", never to a lead
// and trail byte pair.
class DBCSRtfBuilder final : public Builder {
 public:
  using Builder::Builder;

 protected:
  void WriteUnicodeCharacter(int32_t number, char16_t c) override;
};

}  // namespace qw::rtf
