#include "formats/html/import/html_clipboard_data.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "base/code_page.h"
#include "base/text_encoding.h"
#include "base/utf.h"

namespace qw::html {

namespace {

constexpr std::u16string_view kStartMark = u"<!--StartFragment-->";
constexpr std::u16string_view kEndMark = u"<!--EndFragment-->";

// The header's lines up to the first without ":" (or the first markup); empty lines skipped.
std::map<std::string, std::string> ReadHeader(std::string_view text) {
  std::map<std::string, std::string> header;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end;
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || line.find('<') < colon) break;
    header[std::string(line.substr(0, colon))] = std::string(line.substr(colon + 1));
  }
  return header;
}

int64_t Number(const std::map<std::string, std::string>& header, const char* key) {
  const auto it = header.find(key);
  if (it == header.end()) return -1;
  std::string_view value = it->second;
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (value.empty() || value.size() > 12) return -1;
  int64_t result = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return -1;
    result = result * 10 + (c - '0');
  }
  return result;
}

std::u16string RemoveMarks(std::u16string_view text) {
  std::u16string result(text);
  for (const std::u16string_view mark : {kStartMark, kEndMark})
    for (size_t at = result.find(mark); at != std::u16string::npos; at = result.find(mark, at))
      result.erase(at, mark.size());
  return result;
}

}  // namespace

HtmlClipboardData::HtmlClipboardData(std::span<const uint8_t> bytes) {
  const int32_t bom = CodePageFromPreamble(bytes);
  if (bom != 0 && bom != kCodePageUtf8) {
    // A page in UTF-16 or UTF-32 has no byte-counting header: all of it is the fragment.
    html_content_ = DecodeCodePage(bom, bytes.subspan(PreambleLength(bom, bytes))).text;
    end_fragment_ = static_cast<int32_t>(html_content_.size());
    return;
  }
  const size_t skip = bom != 0 ? PreambleLength(bom, bytes) : 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()) + skip,
                              bytes.size() - skip);
  const std::map<std::string, std::string> header = ReadHeader(text);
  const int64_t size = static_cast<int64_t>(text.size());
  int64_t start = Number(header, "StartHTML");
  int64_t fragment_start = Number(header, "StartFragment");
  int64_t fragment_end = Number(header, "EndFragment");
  if (start < 0 && fragment_start < 0) {
    // No header: the whole page was copied.
    html_content_ = Utf8ToUtf16(text);
    end_fragment_ = static_cast<int32_t>(html_content_.size());
    return;
  }
  if (start < 0) start = fragment_start;
  if (fragment_start < 0) fragment_start = start;
  if (fragment_end < 0) fragment_end = size;
  start = std::min(start, size);
  fragment_start = std::clamp(fragment_start, start, size);
  fragment_end = std::clamp(fragment_end, fragment_start, size);
  const auto characters = [&](int64_t from, int64_t to) {
    return static_cast<int32_t>(
        Utf8ToUtf16(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from))).size());
  };
  html_content_ = Utf8ToUtf16(text.substr(static_cast<size_t>(start)));
  start_fragment_ = characters(start, fragment_start);
  end_fragment_ = start_fragment_ + characters(fragment_start, fragment_end);
  end_fragment_ = std::min(end_fragment_, static_cast<int32_t>(html_content_.size()));
  if (const auto it = header.find("SourceURL"); it != header.end())
    source_uri_ = Utf8ToUtf16(it->second);
}

std::u16string HtmlClipboardData::HtmlWithFragmentMarks() const {
  const std::u16string_view html = html_content_;
  const size_t a = static_cast<size_t>(start_fragment_);
  const size_t b = static_cast<size_t>(end_fragment_);
  std::u16string result = RemoveMarks(html.substr(0, a));
  result += kStartMark;
  result += RemoveMarks(html.substr(a, b - a));
  result += kEndMark;
  result += RemoveMarks(html.substr(b));
  return result;
}

}  // namespace qw::html
