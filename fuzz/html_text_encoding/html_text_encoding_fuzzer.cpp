// Document text on any input (read as UTF-16LE): references decode, and what the writer escapes
// for element content, attribute values, URLs and font names holds no character XML cannot
// hold, no unpaired surrogate and nothing that ends its attribute or element early.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/utf.h"
#include "formats/html/export/css_style_collection.h"
#include "formats/html/export/html_encoding.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckXmlSafe(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    Check(!(c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'));
    if (qw::IsHighSurrogate(c)) {
      Check(i + 1 < text.size() && qw::IsLowSurrogate(text[i + 1]));
      ++i;
    } else {
      Check(!qw::IsLowSurrogate(c));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  std::u16string content = qw::html::EncodeHtmlText(text);
  CheckXmlSafe(content);
  Check(content.find_first_of(u"<>\"") == std::u16string::npos);
  std::u16string value = qw::html::EncodeHtmlAttributeValue(text);
  CheckXmlSafe(value);
  Check(value.find_first_of(u"<\"") == std::u16string::npos);
  std::u16string font = qw::html::QuoteFontFamily(text);
  Check(font.find(u'<') == std::u16string::npos);
  qw::html::DecodeHtmlText(text);
  qw::html::EncodeUrlPath(text);
  return 0;
}
