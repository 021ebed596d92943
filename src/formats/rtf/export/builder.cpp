/*
 * Turns control words, text and bytes into RTF inside one chunked buffer. The write methods share
 * a flag that says whether a control word came last: a delimiter space is owed then, and is paid
 * only if text or hexadecimal data follows. They also feed a running row length, which matters
 * only while hexadecimal data is written. Text flows from WriteText through WriteChar to a Unicode
 * escape, whose fallback byte comes from the export code page through a per-character cache. The
 * double-byte builder changes just that last step.
 */
#include "formats/rtf/export/builder.h"

#include <array>
#include <string>

#include "base/code_page.h"
#include "model/core/chunked_string_builder.h"

namespace qw::rtf {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

// What WriteText spells differently from WriteChar; nullptr for the rest.
const char* TextReplacement(char16_t c) {
  // Words such as "\tab " bring their own closing space, so they are sent as text and leave no
  // delimiter owed. U+001F gives an empty string, not nullptr: the character is dropped.
  switch (c) {
    case u'\t':
      return "\\tab ";
    case u'\x0B':
      return "\\line ";
    case u'\x0C':
      return "\\page ";
    case u'\x0E':
      return "\\column ";
    case u'\x1F':
      return "";
    case u'\xA0':
      return "\\~";
    case u'\x2002':
      return "\\u8194\\'3f";
    case u'\x2003':
      return "\\u8195\\'3f";
    case u'\x2005':
      return "\\u8197\\'3f";
    default:
      return nullptr;
  }
}

// What WritePCData spells as "\'hh": controls, the backslash and braces.
bool IsPCDataEscaped(char16_t c) { return c <= 0x1E || c == u'\\' || c == u'{' || c == u'}'; }

}  // namespace

Builder::Builder(int32_t code_page)
    : code_page_(code_page), rtf_content_(std::make_unique<ChunkedStringBuilder>()) {}

Builder::~Builder() = default;

std::unique_ptr<Builder> Builder::Create(int32_t code_page) {
  if (MaxBytesPerCodeUnit(code_page) > 1) return std::make_unique<DBCSRtfBuilder>(code_page);
  return std::make_unique<Builder>(code_page);
}

void Builder::AppendAscii(std::string_view text) {
  // The cast keeps the value only for 7-bit characters, so callers pass plain ASCII.
  for (const char c : text) rtf_content_->Append(static_cast<char16_t>(c));
}

void Builder::AppendNumber(int64_t value) {
  const std::string text = std::to_string(value);
  AppendAscii(text);
}

void Builder::WriteDelimiter() {
  // The space ends the previous control word and is swallowed by the reader. Without it "\par"
  // followed by "a" would read as the word "\para". A backslash, brace or ";" ends the word by
  // itself, so those writers skip this call.
  if (is_previous_write_command_) rtf_content_->Append(u' ');
}

void Builder::IncreaseRowLength(int32_t count) {
  // The count also grows over text and commands, so the first hexadecimal byte after a long
  // stretch of text may start with a line break.
  row_length_ += count;
  // Only hexadecimal data is broken into lines: a break inside text would be read as a space.
  if (row_length_ >= RowLengthBound() && hex_mode_) {
    AppendAscii("\r\n");
    is_previous_write_command_ = false;
    row_length_ = 0;
  }
}

void Builder::OpenGroup() {
  rtf_content_->Append(u'{');
  is_previous_write_command_ = false;
  IncreaseRowLength(1);
}

void Builder::CloseGroup() {
  rtf_content_->Append(u'}');
  is_previous_write_command_ = false;
  IncreaseRowLength(1);
}

void Builder::WriteCommand(std::string_view keyword) {
  AppendAscii(keyword);
  is_previous_write_command_ = true;
  IncreaseRowLength(static_cast<int32_t>(keyword.size()));
}

void Builder::WriteCommand(std::string_view keyword, int32_t value) {
  AppendAscii(keyword);
  AppendNumber(value);
  is_previous_write_command_ = true;
  IncreaseRowLength(static_cast<int32_t>(keyword.size()));
}

void Builder::WriteCommand(std::string_view keyword, std::u16string_view value) {
  AppendAscii(keyword);
  rtf_content_->Append(value);
  is_previous_write_command_ = true;
  IncreaseRowLength(static_cast<int32_t>(keyword.size()));
}

void Builder::WriteText(std::u16string_view text) {
  for (const char16_t c : text) {
    if (const char* replacement = TextReplacement(c)) {
      WriteTextDirect(std::string_view(replacement));
    } else {
      WriteChar(c);
    }
  }
}

void Builder::WriteSymbolFontText(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c < 0x20 || c > 0x7E || TextReplacement(c) != nullptr) {
      WriteText(std::u16string_view(&c, 1));
      continue;
    }
    WriteDelimiter();
    const int32_t before = rtf_content_->Length();
    AppendUnicodeEscape(c, static_cast<uint8_t>(c));
    is_previous_write_command_ = false;
    IncreaseRowLength(rtf_content_->Length() - before);
  }
}

void Builder::WritePCData(std::u16string_view text) {
  for (const char16_t c : text) {
    // "{" becomes \'7b here, where WriteChar would give \{. Escaped characters all lie below 0x80,
    // so two digits hold them.
    if (IsPCDataEscaped(c)) {
      const std::array<char, 4> escape = {'\\', '\'', kHexDigits[(c >> 4) & 0xF],
                                          kHexDigits[c & 0xF]};
      WriteTextDirect(std::string_view(escape.data(), escape.size()));
    } else {
      WriteChar(c);
    }
  }
}

void Builder::WriteChar(char16_t c) {
  WriteDelimiter();
  const int32_t before = rtf_content_->Length();
  WriteEscapedChar(c);
  is_previous_write_command_ = false;
  IncreaseRowLength(rtf_content_->Length() - before);
}

void Builder::WriteEscapedChar(char16_t c) {
  const auto signed_code = static_cast<int16_t>(c);
  if (signed_code < 0 || signed_code > 127) {
    WriteUnicodeCharacter(signed_code, c);
  } else if (c == u'\\' || c == u'{' || c == u'}') {
    rtf_content_->Append(u'\\');
    rtf_content_->Append(c);
  } else {
    rtf_content_->Append(c);
  }
}

void Builder::WriteTextDirect(std::u16string_view text, bool escape) {
  WriteDelimiter();
  // Backslashes and braces pass unchanged in both modes, so the caller answers for valid RTF.
  if (escape) {
    for (const char16_t c : text) {
      if (c > 127) {
        WriteUnicodeCharacter(c, c);
      } else {
        rtf_content_->Append(c);
      }
    }
  } else {
    rtf_content_->Append(text);
  }
  is_previous_write_command_ = false;
  IncreaseRowLength(static_cast<int32_t>(text.size()));
}

void Builder::WriteTextDirect(std::string_view ascii) {
  WriteDelimiter();
  AppendAscii(ascii);
  is_previous_write_command_ = false;
  IncreaseRowLength(static_cast<int32_t>(ascii.size()));
}

void Builder::WriteEntryEnd() {
  rtf_content_->Append(u';');
  is_previous_write_command_ = false;
  IncreaseRowLength(1);
}

void Builder::WriteByteArrayAsHex(std::span<const uint8_t> bytes) {
  WriteDelimiter();
  hex_mode_ = true;
  for (const uint8_t b : bytes) {
    // Counted before the digits, so a break falls between bytes, never inside a pair. With a bound
    // of 200 and a row starting at 0, the 100th byte opens the second line.
    IncreaseRowLength(2);
    rtf_content_->Append(static_cast<char16_t>(kHexDigits[b >> 4]));
    rtf_content_->Append(static_cast<char16_t>(kHexDigits[b & 0xF]));
  }
  is_previous_write_command_ = true;
  hex_mode_ = false;
}

void Builder::WriteStreamAsHex(std::span<const uint8_t> bytes) {
  constexpr size_t kBlock = 4096;
  size_t offset = 0;
  // 10000 bytes make two blocks of 4096 and a rest of 1808. Clearing the flag after each block
  // stops the next one from starting with a delimiter space. After an exact multiple the last call
  // gets an empty span and adds nothing.
  while (bytes.size() - offset >= kBlock) {
    WriteByteArrayAsHex(bytes.subspan(offset, kBlock));
    is_previous_write_command_ = false;
    offset += kBlock;
  }
  WriteByteArrayAsHex(bytes.subspan(offset));
  is_previous_write_command_ = true;
}

void Builder::WriteChunkedContent(ChunkedStringBuilder& other) {
  WriteDelimiter();
  // Read before the buffers change hands.
  const int32_t length = other.Length();
  rtf_content_->AppendExistingBuffersUnsafe(&other);
  is_previous_write_command_ = false;
  IncreaseRowLength(length);
}

void Builder::WriteShapePropertyName(std::u16string_view name) {
  OpenGroup();
  WriteCommand("\\sn");
  WriteTextDirect(name);
  CloseGroup();
}

void Builder::WriteShapePropertyValue(std::u16string_view value) {
  OpenGroup();
  WriteCommand("\\sv");
  WriteTextDirect(value);
  CloseGroup();
}

void Builder::WriteShapeProperty(std::u16string_view name, std::u16string_view value) {
  OpenGroup();
  WriteCommand("\\sp");
  WriteShapePropertyName(name);
  WriteShapePropertyValue(value);
  CloseGroup();
}

void Builder::WriteShapeBoolProperty(std::u16string_view name, bool value) {
  WriteShapeProperty(name, value ? u"1" : u"0");
}

void Builder::WriteShapeIntegerProperty(std::u16string_view name, int64_t value) {
  const std::string text = std::to_string(value);
  WriteShapeProperty(name, std::u16string(text.begin(), text.end()));
}

void Builder::WriteShapeColorProperty(std::u16string_view name, AlphaColor color) {
  // Reverses the byte order: 0xFF112233 gives 17 + 34 × 256 + 51 × 65536 = 3351057.
  const int64_t red = (color >> 16) & 0xFF;
  const int64_t green = (color >> 8) & 0xFF;
  const int64_t blue = color & 0xFF;
  WriteShapeIntegerProperty(name, red + green * 256 + blue * 65536);
}

std::unique_ptr<ChunkedStringBuilder> Builder::ExtractRtfContent() {
  auto content = std::move(rtf_content_);
  rtf_content_ = std::make_unique<ChunkedStringBuilder>();
  return content;
}

void Builder::Clear() {
  rtf_content_->Clear();
  // No delimiter may be owed to a word that is gone. The encoded characters stay, as they depend
  // on the code page alone.
  is_previous_write_command_ = false;
  row_length_ = 0;
}

uint8_t Builder::FallbackByte(char16_t c) {
  auto found = encoded_.find(c);
  if (found == encoded_.end()) {
    const EncodedBytes encoded = EncodeCodePage(code_page_, std::u16string_view(&c, 1));
    // A character the code page lacks falls back to "?", not to the code page's substitute (a
    // control character that readers which ignore \u would show).
    const bool mapped = encoded.complete && !encoded.bytes.empty();
    const uint8_t first = mapped ? encoded.bytes.front() : uint8_t{'?'};
    const auto length = static_cast<uint8_t>(mapped ? encoded.bytes.size() : 1);
    found = encoded_.emplace(c, std::pair{first, length}).first;
  }
  return found->second.first;
}

int32_t Builder::EncodedLength(char16_t c) {
  // Called for its effect: it fills the entry that at() then reads.
  FallbackByte(c);
  return encoded_.at(c).second;
}

void Builder::WriteUnicodeCharacter(int32_t number, char16_t c) {
  AppendUnicodeEscape(number, FallbackByte(c));
}

void Builder::AppendUnicodeEscape(int32_t number, uint8_t fallback) {
  AppendAscii("\\u");
  AppendNumber(number);
  const std::array<char, 4> escape = {'\\', '\'', kHexDigits[fallback >> 4],
                                      kHexDigits[fallback & 0xF]};
  AppendAscii(std::string_view(escape.data(), escape.size()));
}

void DBCSRtfBuilder::WriteUnicodeCharacter(int32_t number, char16_t c) {
  if (EncodedLength(c) < 2) {
    Builder::WriteUnicodeCharacter(number, c);
    return;
  }
  AppendAscii("\\u");
  AppendNumber(number);
  AppendAscii("?");
}

}  // namespace qw::rtf
