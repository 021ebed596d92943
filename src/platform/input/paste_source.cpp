#include "platform/input/paste_source.h"

#include <algorithm>
#include <array>

#include "base/code_page.h"
#include "base/finally.h"
#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/data_object.h"
#include "platform/input/data_object_item.h"

namespace qw {
namespace {

constexpr std::array<std::u16string_view, 5> kTextFormats = {
    u"Text", u"UnicodeText", u"Rich Text Format", u"SuppressStoreImageSize", u"HTML Format"};

bool IsTextFormat(std::u16string_view format) {
  return std::find(kTextFormats.begin(), kTextFormats.end(), format) != kTextFormats.end();
}

// A block in the ANSI code page without the zeros at its end: programs put them there, and a
// block is often allocated larger than its text.
std::u16string AnsiBlockText(std::vector<uint8_t> block) {
  while (!block.empty() && block.back() == 0) block.pop_back();
  return DecodeCodePage(SystemAnsiCodePage(), block).text;
}

}  // namespace

std::u16string PasteSource::GetDataAsText(std::u16string_view format, bool) const {
  const std::vector<uint8_t> bytes = GetData(format, false);
  if (bytes.empty()) return {};
  // Dropped text ends in a zero as the clipboard's does: it is no character of the text.
  if (format == u"UnicodeText") return Utf16UpToZero(bytes);
  if (ClipboardFormatItemKind(format) == DataObjectItemKind::Ansi) return AnsiBlockText(bytes);
  std::unique_ptr<DataObjectItem> item = DataObjectItem::CreateDataObjectItem(format);
  item->CopyData(bytes);
  return item->AsString();
}

bool DataObjectPasteSource::ContainsData(std::u16string_view format, bool auto_convert) const {
  return data_object_ != nullptr && data_object_->ContainsData(format, auto_convert);
}

std::vector<uint8_t> DataObjectPasteSource::GetData(std::u16string_view format,
                                                    bool auto_convert) const {
  return data_object_ != nullptr ? data_object_->GetData(format, auto_convert)
                                 : std::vector<uint8_t>();
}

bool ClipboardPasteSource::ContainsData(std::u16string_view format, bool) const {
  return ClipboardContainsNamedFormat(clipboard_, format);
}

std::vector<uint8_t> ClipboardPasteSource::GetData(std::u16string_view format,
                                                   bool auto_convert) const {
  if (!ContainsData(format, auto_convert)) return {};
  // The HTML paste reads the page's bytes as they are: their header counts bytes, and the page
  // may be UTF-16.
  if (IsTextFormat(format) && format != u"HTML Format")
    return EncodeCodePage(SystemAnsiCodePage(), GetDataAsText(format, auto_convert)).bytes;
  clipboard_.Open();
  const Finally close([this] { clipboard_.Close(); });
  std::vector<uint8_t> block = clipboard_.GetData(ClipboardFormatNumber(format));
  if (block.size() > kMaxClipboardDataSize) return {};
  return block;
}

std::u16string ClipboardPasteSource::GetDataAsText(std::u16string_view format,
                                                   bool auto_convert) const {
  if (!IsTextFormat(format)) return PasteSource::GetDataAsText(format, auto_convert);
  if (format == u"HTML Format") return {};
  clipboard_.Open();
  const Finally close([this] { clipboard_.Close(); });
  if (format == u"Text") return clipboard_.GetText();
  const uint16_t number = ClipboardFormatNumber(format);
  if (number == 0 || !clipboard_.HasFormat(number)) return {};
  std::vector<uint8_t> block = clipboard_.GetData(number);
  if (block.size() > kMaxClipboardDataSize) return {};
  if (format == u"UnicodeText") return Utf16UpToZero(block);
  return AnsiBlockText(std::move(block));
}

}  // namespace qw
