// Tokenizes arbitrary bytes as HTML (each byte one character, as the reader does before it knows
// the encoding), reading script bodies where the reader would, and checks that every character
// is accounted for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/html/import/html_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text(data, data + size);
  qw::html::HtmlParser parser;
  qw::html::HtmlCharReader reader(text);
  size_t elements = 0;
  while (qw::html::HtmlElementPtr element = parser.ParseNext(reader)) {
    // Every call consumes at least one character.
    if (++elements > size) std::abort();
    const auto* tag = dynamic_cast<const qw::html::Tag*>(element.get());
    if (tag && tag->ElementType() == qw::html::HtmlElementType::OpenTag &&
        tag->NameId() == qw::html::HtmlTagNameId::Script)
      parser.ParseNextScript(reader);
    if (tag && tag->Attributes().size() > qw::html::HtmlParser::kMaxAttributes) std::abort();
  }
  parser.DetectEncoding();
  return 0;
}
