/*
 * Implements the in-memory clipboard and the data-object view that writes to a clipboard by format
 * name. A write goes from DataStore, which turns the name into a number and the value into bytes,
 * to SetData of the clipboard it refers to. MemoryClipboard counts nested Open calls and remembers
 * whether the current bracket has written, which decides between replacing and adding.
 */
#include "platform/input/clipboard.h"

#include <algorithm>

#include "base/code_page.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/data_object_item.h"

namespace qw {

std::u16string IClipboard::GetText() const {
  if (HasFormat(kClipboardFormatUnicodeText))
    return Utf16UpToZero(GetData(kClipboardFormatUnicodeText));
  std::vector<uint8_t> ansi = GetData(kClipboardFormatText);
  if (const auto zero = std::find(ansi.begin(), ansi.end(), 0); zero != ansi.end())
    ansi.erase(zero, ansi.end());
  return DecodeCodePage(SystemAnsiCodePage(), ansi).text;
}

bool ClipboardContainsNamedFormat(const IClipboard& clipboard, std::u16string_view name) {
  const uint16_t number = ClipboardFormatNumber(name);
  return number != 0 && clipboard.HasFormat(number);
}

void MemoryClipboard::Open() {
  // Only the outermost Open resets the result, so an inner bracket keeps what was already
  // delivered.
  if (open_count_++ == 0) delivered_ = false;
}

void MemoryClipboard::Close() {
  if (open_count_ == 0) return;
  // Forgetting the write here makes the first write of the next bracket empty the clipboard again.
  if (--open_count_ == 0) written_in_bracket_ = false;
}

std::vector<uint8_t> MemoryClipboard::GetData(uint16_t format) const {
  const auto found = blocks_.find(format);
  return found != blocks_.end() ? found->second : std::vector<uint8_t>();
}

void MemoryClipboard::SetData(uint16_t format, std::vector<uint8_t> data) {
  delivered_ = !refuses_writes_;
  if (refuses_writes_) return;
  // Two writes in one bracket leave both blocks and count as one change; outside a bracket the
  // second replaces the first and counts as another.
  if (open_count_ == 0 || !written_in_bracket_) {
    blocks_.clear();
    ++change_count_;
  }
  if (open_count_ > 0) written_in_bracket_ = true;
  blocks_[format] = std::move(data);
}

bool DataStore::ContainsData(std::u16string_view format, bool) const {
  return ClipboardContainsNamedFormat(clipboard_, format);
}

void DataStore::SetData(std::u16string_view format, bool, const DataObjectValue& data) {
  if (format == u"Rich Text Format" || format == u"Rich Text Format Without Objects") {
    const uint16_t number = ClipboardFormatNumber(format);
    if (number == 0) return;
    DataObjectAnsiItem item;
    item.SetData(data);
    clipboard_.SetData(number, item.Data());
    return;
  }
  if (format != u"UnicodeText") return;
  const auto* text = std::get_if<std::u16string>(&data);
  // A string is written whole; bytes are cut at their first zero character, then terminated
  // afresh.
  clipboard_.SetData(
      kClipboardFormatUnicodeText,
      ZeroTerminatedUtf16(text ? *text : Utf16UpToZero(std::get<std::vector<uint8_t>>(data))));
}

}  // namespace qw
