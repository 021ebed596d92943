// A small XML writer for the packages we save: UTF-8 with the declaration, no indentation, a
// namespace declared on the element where its prefix is first used (and in scope below it),
// attributes in the order written, markup characters escaped. Characters that XML 1.0 cannot carry
// (controls other than tab, LF and CR, unpaired surrogates, U+FFFE, U+FFFF) are refused with an
// exception: callers clean text that may hold them before writing it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class XmlWriter {
 public:
  // Appends to `out`, which must outlive the writer.
  explicit XmlWriter(std::string& out) : out_(&out) {}

  void WriteStartDocument();
  // An empty prefix with a namespace declares the default namespace; an empty namespace writes
  // the name as it is.
  void WriteStartElement(std::string_view prefix, std::string_view local_name,
                         std::string_view namespace_uri = {});
  // Attributes go on the element opened last, before any content.
  void WriteAttribute(std::string_view prefix, std::string_view local_name,
                      std::string_view namespace_uri, std::string_view utf8_value);
  void WriteAttribute(std::string_view local_name, std::string_view utf8_value) {
    WriteAttribute({}, local_name, {}, utf8_value);
  }
  void WriteAttribute(std::string_view local_name, std::u16string_view value);
  // Declares a namespace on the open element even though nothing there uses it yet.
  void WriteNamespaceDeclaration(std::string_view prefix, std::string_view namespace_uri);
  void WriteString(std::u16string_view text);
  void WriteUtf8String(std::string_view text);
  void WriteEndElement();
  // Closes every element still open.
  void Flush();
  int32_t Depth() const { return static_cast<int32_t>(open_.size()); }

  // True for a character XML 1.0 can carry (on its own: surrogates are checked in pairs by the
  // writer).
  static bool IsXmlCharacter(char32_t c);
  // The text without what XML 1.0 cannot carry: forbidden controls, unpaired surrogates, U+FFFE
  // and U+FFFF.
  static std::u16string RemoveInvalidXmlCharacters(std::u16string_view text);

 private:
  struct OpenElement {
    std::string name;
    size_t declared_count;  // size of declared_ when the element opened
  };
  struct Declaration {
    std::string prefix;
    std::string uri;
  };

  void CloseStartTag();
  void DeclareIfNeeded(std::string_view prefix, std::string_view namespace_uri);
  void AppendEscaped(std::string_view utf8, bool attribute);
  // The UTF-8 of the text; throws on characters XML cannot carry.
  static std::string CheckedUtf8(std::u16string_view text);
  static void CheckUtf8(std::string_view text);

  std::string* out_;
  std::vector<OpenElement> open_;
  std::vector<Declaration> declared_;
  bool start_tag_open_ = false;
};

}  // namespace qw
