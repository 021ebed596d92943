// The text of a DOCX file's main story straight from its XML, a paragraph a line: a reference the
// program's own reader plays no part in (the spelling checks compare their words against it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml/xml_reader.h"
#include "platform/zip/zip_reader.h"

namespace qw::testing {

// Nothing when the package has no main story.
inline std::optional<std::u16string> DocxParagraphText(std::vector<uint8_t> package) {
  ZipReader zip(std::move(package));
  const std::optional<int32_t> entry = zip.FindEntry("word/document.xml");
  if (!entry) return std::nullopt;
  const std::vector<uint8_t> xml = zip.ReadEntry(*entry);
  XmlReader reader(xml);
  std::u16string text;
  bool in_text = false;
  while (reader.Read()) {
    if (reader.NodeType() == XmlNodeType::Element) {
      if (reader.LocalName() == "p" && !text.empty()) text += u'\n';
      in_text = reader.LocalName() == "t" && !reader.IsEmptyElement();
    } else if (reader.NodeType() == XmlNodeType::EndElement) {
      in_text = false;
    } else if (in_text && reader.NodeType() == XmlNodeType::Text) {
      text += reader.Value();
    }
  }
  return text;
}

}  // namespace qw::testing
