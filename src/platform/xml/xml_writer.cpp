/*
 * Appends XML to the caller's string as the calls come in, with nothing buffered apart from two
 * stacks: the open elements and the namespace declarations in scope. A start tag is left without
 * its closing bracket until content, a child or the end of the element arrives, which is what lets
 * attributes and declarations still join it. Attribute values and text pass a character check
 * first and are escaped on the way out. Callers write the document declaration first, then nest
 * elements, and end with WriteEndElement or Flush.
 */
#include "platform/xml/xml_writer.h"

#include "base/exception.h"
#include "base/utf.h"

namespace qw {
namespace {

[[noreturn]] void ThrowInvalidCharacter() {
  throw Exception(std::string_view("The text holds a character that XML cannot represent"));
}

// Decodes one UTF-8 sequence at `i`; answers the code point (or U+FFFF for a malformed sequence,
// which the caller refuses) and advances `i`.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  const auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  // The lead byte gives the sequence length and the top bits of the code point; each following
  // byte adds six more. For E2 82 AC, cp starts as 2, becomes 0x82, then 0x20AC, the euro sign.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFF;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return 0xFFFF;
    const auto next = static_cast<uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return 0xFFFF;
    cp = (cp << 6) | (next & 0x3F);
    ++i;
  }
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0xFFFF;
  return cp;
}

}  // namespace

bool XmlWriter::IsXmlCharacter(char32_t c) {
  if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  if (c == 0xFFFE || c == 0xFFFF) return false;
  return c <= 0x10FFFF;
}

std::u16string XmlWriter::RemoveInvalidXmlCharacters(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A pair has to be recognised before the single-unit test, because IsXmlCharacter refuses
    // either half on its own. A half without its partner falls through to that test and is
    // dropped.
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      result.push_back(c);
      result.push_back(text[++i]);
      continue;
    }
    if (IsXmlCharacter(c)) result.push_back(c);
  }
  return result;
}

std::string XmlWriter::CheckedUtf8(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
      continue;
    }
    if (!IsXmlCharacter(c)) ThrowInvalidCharacter();
  }
  return Utf16ToUtf8(text);
}

void XmlWriter::CheckUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (!IsXmlCharacter(DecodeUtf8(text, i))) ThrowInvalidCharacter();
  }
}

void XmlWriter::WriteStartDocument() {
  out_->append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");
}

void XmlWriter::CloseStartTag() {
  if (!start_tag_open_) return;
  out_->push_back('>');
  start_tag_open_ = false;
}

void XmlWriter::DeclareIfNeeded(std::string_view prefix, std::string_view namespace_uri) {
  if (namespace_uri.empty()) return;
  // The search runs from the innermost declaration outwards, so the nearest binding of the prefix
  // decides. If it names another namespace, the prefix is declared again here and hides the outer
  // one until this element ends.
  for (auto it = declared_.rbegin(); it != declared_.rend(); ++it) {
    if (it->prefix == prefix) {
      if (it->uri == namespace_uri) return;
      break;
    }
  }
  declared_.push_back({std::string(prefix), std::string(namespace_uri)});
  out_->append(prefix.empty() ? " xmlns" : " xmlns:");
  out_->append(prefix);
  out_->append("=\"");
  AppendEscaped(namespace_uri, true);
  out_->push_back('"');
}

void XmlWriter::WriteStartElement(std::string_view prefix, std::string_view local_name,
                                  std::string_view namespace_uri) {
  CloseStartTag();
  std::string name;
  if (!prefix.empty()) {
    name.append(prefix);
    name.push_back(':');
  }
  name.append(local_name);
  out_->push_back('<');
  out_->append(name);
  // The count is taken before this element declares anything. If two declarations are in scope and
  // the element adds a third, the stored 2 lets WriteEndElement drop just the third.
  open_.push_back({std::move(name), declared_.size()});
  start_tag_open_ = true;
  DeclareIfNeeded(prefix, namespace_uri);
}

void XmlWriter::WriteNamespaceDeclaration(std::string_view prefix, std::string_view namespace_uri) {
  if (!start_tag_open_) throw InvalidOperation(std::string_view("No start tag is open"));
  DeclareIfNeeded(prefix, namespace_uri);
}

void XmlWriter::WriteAttribute(std::string_view prefix, std::string_view local_name,
                               std::string_view namespace_uri, std::string_view utf8_value) {
  if (!start_tag_open_) throw InvalidOperation(std::string_view("No start tag is open"));
  // The check comes before the first append, so a refused value leaves neither a stray declaration
  // nor half an attribute in the output.
  CheckUtf8(utf8_value);
  // The xml prefix is bound by definition and is never declared.
  if (prefix != "xml") DeclareIfNeeded(prefix, namespace_uri);
  out_->push_back(' ');
  if (!prefix.empty()) {
    out_->append(prefix);
    out_->push_back(':');
  }
  out_->append(local_name);
  out_->append("=\"");
  AppendEscaped(utf8_value, true);
  out_->push_back('"');
}

void XmlWriter::WriteAttribute(std::string_view local_name, std::u16string_view value) {
  const std::string utf8 = CheckedUtf8(value);
  WriteAttribute({}, local_name, {}, utf8);
}

void XmlWriter::WriteString(std::u16string_view text) {
  const std::string utf8 = CheckedUtf8(text);
  // Done after the check, so refused text leaves the start tag open. Empty text still closes the
  // tag, and the element then ends as <a></a> instead of <a/>.
  CloseStartTag();
  AppendEscaped(utf8, false);
}

void XmlWriter::WriteUtf8String(std::string_view text) {
  CheckUtf8(text);
  CloseStartTag();
  AppendEscaped(text, false);
}

void XmlWriter::WriteEndElement() {
  if (open_.empty()) throw InvalidOperation(std::string_view("No element is open"));
  if (start_tag_open_) {
    out_->append("/>");
    start_tag_open_ = false;
  } else {
    out_->append("</");
    out_->append(open_.back().name);
    out_->push_back('>');
  }
  declared_.resize(open_.back().declared_count);
  open_.pop_back();
}

void XmlWriter::Flush() {
  while (!open_.empty()) WriteEndElement();
}

void XmlWriter::AppendEscaped(std::string_view utf8, bool attribute) {
  // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
  // above and cannot match a markup character.
  for (const char c : utf8) {
    switch (c) {
      case '<':
        out_->append("&lt;");
        break;
      case '>':
        out_->append("&gt;");
        break;
      case '&':
        out_->append("&amp;");
        break;
      case '"':
        if (attribute) {
          out_->append("&quot;");
        } else {
          out_->push_back(c);
        }
        break;
      // A parser turns a bare CR into LF, and turns LF and tab into spaces within attribute
      // values. Character references survive both, so CR is escaped everywhere and the other two
      // in attributes.
      case '\r':
        out_->append("&#xD;");
        break;
      case '\n':
        if (attribute) {
          out_->append("&#xA;");
        } else {
          out_->push_back(c);
        }
        break;
      case '\t':
        if (attribute) {
          out_->append("&#x9;");
        } else {
          out_->push_back(c);
        }
        break;
      default:
        out_->push_back(c);
    }
  }
}

}  // namespace qw
