// The HTML a clipboard holds: Windows' "HTML Format" puts a header of "Key:value" lines before
// the page that gives, in bytes, where the HTML and the copied fragment start and end; the
// "text/html" of other desktops is the page alone, all of it the fragment.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qw::html {

class HtmlClipboardData {
 public:
  // Reads the header, when there is one, and decodes the HTML (UTF-8, or the encoding a
  // byte-order mark names). Offsets beyond the data are clamped to it; a fragment that ends
  // before it starts is empty.
  explicit HtmlClipboardData(std::span<const uint8_t> bytes);

  // From the start of the HTML to the end of the data.
  const std::u16string& HtmlContent() const { return html_content_; }
  const std::u16string& SourceUri() const { return source_uri_; }
  // Character offsets of the fragment within the HTML.
  int32_t StartFragment() const { return start_fragment_; }
  int32_t EndFragment() const { return end_fragment_; }

  // The HTML with one pair of fragment comments, around the fragment: comments of the copied
  // page elsewhere would otherwise move the marks.
  std::u16string HtmlWithFragmentMarks() const;

 private:
  std::u16string html_content_;
  std::u16string source_uri_;
  int32_t start_fragment_ = 0;
  int32_t end_fragment_ = 0;
};

}  // namespace qw::html
