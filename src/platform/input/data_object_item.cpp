/*
 * Keeps a format's value as bytes and reads it back as text, with the encoding decided by the
 * item's class. The factory picks that class from the format name; setting text runs it through
 * the class's TextBytes, and AsString decodes with the matching encoding.
 */
#include "platform/input/data_object_item.h"

#include "base/code_page.h"
#include "platform/input/clipboard_formats.h"

namespace qw {

std::unique_ptr<DataObjectItem> DataObjectItem::CreateDataObjectItem(std::u16string_view format) {
  if (ClipboardFormatItemKind(format) == DataObjectItemKind::Ansi)
    return std::make_unique<DataObjectAnsiItem>();
  return std::make_unique<DataObjectUnicodeItem>();
}

std::vector<uint8_t> DataObjectItem::BytesOf(const DataObjectValue& value) const {
  if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&value)) return *bytes;
  return TextBytes(std::get<std::u16string>(value));
}

std::u16string DataObjectAnsiItem::AsString() const {
  return DecodeCodePage(SystemAnsiCodePage(), Data()).text;
}

std::vector<uint8_t> DataObjectAnsiItem::TextBytes(std::u16string_view text) const {
  return EncodeCodePage(SystemAnsiCodePage(), text).bytes;
}

std::u16string DataObjectUnicodeItem::AsString() const {
  std::u16string text;
  text.reserve(Data().size() / 2);
  // Low byte first: 0x41 0x00 becomes U+0041. Testing i + 1 also keeps empty data out of the loop.
  for (size_t i = 0; i + 1 < Data().size(); i += 2)
    text += static_cast<char16_t>(Data()[i] | (Data()[i + 1] << 8));
  return text;
}

size_t DataObjectUnicodeItem::GetDataSize(const DataObjectValue& value) const {
  if (const auto* text = std::get_if<std::u16string>(&value)) return 2 * text->size();
  return std::get<std::vector<uint8_t>>(value).size();
}

std::vector<uint8_t> DataObjectUnicodeItem::TextBytes(std::u16string_view text) const {
  std::vector<uint8_t> bytes = ZeroTerminatedUtf16(text);
  // Drops the two-byte terminator, so "AB" is kept as four bytes, the size GetDataSize reports.
  bytes.resize(bytes.size() - 2);
  return bytes;
}

}  // namespace qw
