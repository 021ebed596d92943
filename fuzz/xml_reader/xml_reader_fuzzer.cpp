// Walks arbitrary bytes as XML: every node, its attributes and namespaces, skipping every third
// element, as the DOCX reader does.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/xml/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::XmlReader reader(std::span<const uint8_t>(data, size));
  int elements = 0;
  bool more = reader.Read();
  while (more) {
    if (reader.NodeType() == qw::XmlNodeType::Element) {
      // Only that the lookups survive any input matters here.
      static_cast<void>(reader.GetAttribute(
          "val", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"));
      static_cast<void>(reader.LookupNamespace("w"));
      reader.ForEachAttribute([](auto, auto, auto, const auto&) {});
      if (++elements % 3 == 0) {
        more = reader.Skip();
        continue;
      }
    } else {
      reader.Value();
    }
    more = reader.Read();
  }
  return 0;
}
