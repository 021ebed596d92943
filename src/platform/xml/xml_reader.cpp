/*
 * Each move goes through libxml2's text reader, whose result Moved turns into a state; Advance
 * then steps on until it reaches a node the caller may see, or fails. The accessors query
 * libxml2's current position directly and give empty results unless the state is Interactive.
 * Errors and the end of input are final: Read refuses to go on after either. The xml:space setting
 * is tracked on a stack as elements open and close, because it decides whether blank text is
 * reported.
 */
#include "platform/xml/xml_reader.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <limits>
#include <mutex>

#include "base/utf.h"

namespace qw {

namespace {

xmlTextReaderPtr Handle(void* reader) { return static_cast<xmlTextReaderPtr>(reader); }

const xmlChar* AsXml(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Wraps the text without copying; null becomes an empty view, so callers cannot tell an absent
// string from an empty one.
std::string_view View(const xmlChar* text) {
  return text == nullptr ? std::string_view()
                         : std::string_view(reinterpret_cast<const char*>(text));
}

// For strings libxml2 allocates for its caller: copies the text and frees the original. Null stays
// distinct from empty, so a missing attribute differs from one written as "".
[[nodiscard]] std::optional<std::string> Take(xmlChar* text) {
  if (text == nullptr) return std::nullopt;
  std::string result(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return result;
}

// Documents never name outside resources we would load: every external entity or DTD request is
// refused, whatever the parser options say.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

// Keeps messages from being reported elsewhere; failures still arrive through the result of each
// step.
void IgnoreErrors(void*, xmlErrorPtr) {}

// The loader is a process-wide setting of libxml2, so it affects its other users in the process as
// well. call_once makes constructing readers from several threads at once initialise it a single
// time.
void InstallEntityLoaderOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

}  // namespace

XmlReader::XmlReader(std::span<const uint8_t> data, XmlReaderSettings settings)
    : settings_(settings) {
  InstallEntityLoaderOnce();
  // libxml2 takes the length as an int, so a larger buffer is refused before the cast below could
  // change its size.
  if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    state_ = XmlReadState::Error;
    error_ = XmlReadError::NotWellFormed;
    return;
  }
  // No NOENT (entities stay unexpanded), no DTDLOAD/DTDATTR/DTDVALID, no XINCLUDE. HUGE lifts
  // libxml2's 10 MB cap on one text node (a long paragraph is a document like any other); the
  // bytes are bounded by the caller (a package's parts by its unpacking limits), no entity is
  // ever expanded, and the depth stays bounded by the settings.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_NOCDATA | XML_PARSE_NOXINCNODE | XML_PARSE_HUGE;
  // No encoding is passed, so libxml2 determines it from the byte-order mark or the XML
  // declaration.
  reader_ = xmlReaderForMemory(reinterpret_cast<const char*>(data.data()),
                               static_cast<int>(data.size()), nullptr, nullptr, options);
  if (reader_ == nullptr) {
    // Every accessor that uses the handle first checks for the Interactive state, so a null
    // reader_ is not reached through them.
    state_ = XmlReadState::Error;
    error_ = XmlReadError::NotWellFormed;
    return;
  }
  xmlTextReaderSetStructuredErrorHandler(Handle(reader_), IgnoreErrors, nullptr);
}

XmlReader::~XmlReader() {
  if (reader_ != nullptr) xmlFreeTextReader(Handle(reader_));
}

void XmlReader::Fail(XmlReadError error) {
  // The first error is kept; a later failure does not replace the reason.
  if (state_ != XmlReadState::Error) error_ = error;
  state_ = XmlReadState::Error;
  node_type_ = XmlNodeType::None;
}

// libxml2 answers 1 for a node, 0 for the end and a negative value for an error. Reaching the end
// clears the node type but is not recorded as an error.
bool XmlReader::Moved(int result) {
  if (result == 1) return true;
  if (result == 0) {
    state_ = XmlReadState::EndOfFile;
    node_type_ = XmlNodeType::None;
  } else {
    Fail();
  }
  return false;
}

// Leaving the switch by break drops the node and reads the next; returning true hands the node
// over. Skipping happens in a loop, so a long series of comments does not deepen the call stack.
bool XmlReader::Advance() {
  // Called after libxml2 moved: drop what callers never see and check what they must not.
  for (;;) {
    const int type = xmlTextReaderNodeType(Handle(reader_));
    switch (type) {
      case XML_READER_TYPE_COMMENT:
      case XML_READER_TYPE_PROCESSING_INSTRUCTION:
      case XML_READER_TYPE_WHITESPACE:
      case XML_READER_TYPE_XML_DECLARATION:
        break;
      case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
        // Without a DTD libxml2 calls every blank significant; only xml:space="preserve" makes
        // it so here.
        if (IsSpacePreserved()) {
          node_type_ = XmlNodeType::SignificantWhitespace;
          state_ = XmlReadState::Interactive;
          return true;
        }
        break;
      case XML_READER_TYPE_DOCUMENT_TYPE:
      case XML_READER_TYPE_ENTITY:
      case XML_READER_TYPE_ENTITY_REFERENCE:
      case XML_READER_TYPE_END_ENTITY:
      case XML_READER_TYPE_NOTATION:
        // Office XML has no DTD; one is refused rather than interpreted.
        Fail(XmlReadError::DocumentType);
        return false;
      default:
        // The cast below relies on XmlNodeType having the same numbers as libxml2's node types, so
        // its enumerators must not be reordered. Values outside that range end the read.
        if (type < 0 || type > static_cast<int>(XmlNodeType::XmlDeclaration)) {
          Fail();
          return false;
        }
        // The root has depth 0, so with a limit of 256 a node at depth 256 passes and one at 257
        // fails. Text counts by its own depth, one more than its parent's.
        if (xmlTextReaderDepth(Handle(reader_)) > settings_.max_depth) {
          Fail(XmlReadError::TooDeep);
          return false;
        }
        node_type_ = static_cast<XmlNodeType>(type);
        state_ = XmlReadState::Interactive;
        // Must follow the two assignments above: IsEmptyElement and GetAttribute answer only when
        // the state is Interactive and the node is an element.
        TrackSpace();
        return true;
    }
    if (!Moved(xmlTextReaderRead(Handle(reader_)))) return false;
  }
}

// Pushes a setting when an element with content opens and pops one at an end tag.
void XmlReader::TrackSpace() {
  if (node_type_ == XmlNodeType::EndElement) {
    if (!preserve_space_.empty()) preserve_space_.pop_back();
    return;
  }
  // An empty element such as <a/> yields no end node, so a pushed entry would have nothing to pop
  // it.
  if (node_type_ != XmlNodeType::Element || IsEmptyElement()) return;
  // Starts from the enclosing setting; a value other than "preserve" or "default" leaves it
  // inherited.
  bool preserve = IsSpacePreserved();
  if (const std::optional<std::string> space =
          GetAttribute("space", "http://www.w3.org/XML/1998/namespace")) {
    if (*space == "preserve") preserve = true;
    if (*space == "default") preserve = false;
  }
  preserve_space_.push_back(preserve);
}

bool XmlReader::Read() {
  if (reader_ == nullptr || state_ == XmlReadState::Error || state_ == XmlReadState::EndOfFile ||
      state_ == XmlReadState::Closed) {
    return false;
  }
  // If the step fails, Advance is not called, so it does not inspect a node that is not there.
  return Moved(xmlTextReaderRead(Handle(reader_))) && Advance();
}

bool XmlReader::Skip() {
  // Before the first Read the state is Initial, so Skip then simply reads the first node.
  if (state_ != XmlReadState::Interactive || node_type_ != XmlNodeType::Element) return Read();
  return Moved(xmlTextReaderNext(Handle(reader_))) && Advance();
}

std::string_view XmlReader::LocalName() const {
  if (state_ != XmlReadState::Interactive) return {};
  return View(xmlTextReaderConstLocalName(Handle(reader_)));
}

std::string_view XmlReader::Name() const {
  if (state_ != XmlReadState::Interactive) return {};
  return View(xmlTextReaderConstName(Handle(reader_)));
}

std::string_view XmlReader::NamespaceUri() const {
  if (state_ != XmlReadState::Interactive) return {};
  return View(xmlTextReaderConstNamespaceUri(Handle(reader_)));
}

bool XmlReader::IsEmptyElement() const {
  return state_ == XmlReadState::Interactive && node_type_ == XmlNodeType::Element &&
         xmlTextReaderIsEmptyElement(Handle(reader_)) == 1;
}

int32_t XmlReader::Depth() const {
  if (state_ != XmlReadState::Interactive) return 0;
  return xmlTextReaderDepth(Handle(reader_));
}

// Returns a copy, so unlike the name views the result stays valid after the reader moves.
std::string XmlReader::ValueUtf8() const {
  if (state_ != XmlReadState::Interactive) return {};
  return std::string(View(xmlTextReaderConstValue(Handle(reader_))));
}

// The text is converted from libxml2's UTF-8 to UTF-16 on each call; keep the result if it is
// needed repeatedly.
std::u16string XmlReader::Value() const {
  if (state_ != XmlReadState::Interactive) return {};
  return Utf8ToUtf16(View(xmlTextReaderConstValue(Handle(reader_))));
}

std::optional<std::string> XmlReader::GetAttribute(std::string_view name) const {
  if (state_ != XmlReadState::Interactive || node_type_ != XmlNodeType::Element) return {};
  // A string_view need not end in a zero byte, which libxml2 requires, hence the copy.
  const std::string key(name);
  return Take(xmlTextReaderGetAttribute(Handle(reader_), AsXml(key)));
}

std::optional<std::string> XmlReader::GetAttribute(std::string_view local_name,
                                                   std::string_view namespace_uri) const {
  if (state_ != XmlReadState::Interactive || node_type_ != XmlNodeType::Element) return {};
  const std::string key(local_name);
  // Without a namespace the lookup goes by plain name, since an unprefixed attribute belongs to no
  // namespace, even under a default one.
  if (namespace_uri.empty()) return Take(xmlTextReaderGetAttribute(Handle(reader_), AsXml(key)));
  const std::string ns(namespace_uri);
  return Take(xmlTextReaderGetAttributeNs(Handle(reader_), AsXml(key), AsXml(ns)));
}

std::optional<std::string> XmlReader::LookupNamespace(std::string_view prefix) const {
  if (state_ != XmlReadState::Interactive) return {};
  // A null prefix asks libxml2 for the default namespace.
  if (prefix.empty()) return Take(xmlTextReaderLookupNamespace(Handle(reader_), nullptr));
  const std::string key(prefix);
  return Take(xmlTextReaderLookupNamespace(Handle(reader_), AsXml(key)));
}

// Moves libxml2 onto an attribute while node_type_ stays Element. Name, NamespaceUri, LocalName
// and ValueUtf8 then describe the attribute, which ForEachAttribute relies on.
bool XmlReader::BeginAttributes() {
  if (state_ != XmlReadState::Interactive || node_type_ != XmlNodeType::Element) return false;
  return xmlTextReaderMoveToFirstAttribute(Handle(reader_)) == 1;
}

bool XmlReader::NextAttribute() { return xmlTextReaderMoveToNextAttribute(Handle(reader_)) == 1; }

// Puts libxml2 back on the owning element; without this the name accessors would go on describing
// the last attribute.
void XmlReader::EndAttributes() { xmlTextReaderMoveToElement(Handle(reader_)); }

// Moves before comparing, so the element the reader stands on is not a match for itself.
// Descendants are searched too, and false means the end or an error.
bool XmlReader::ReadToFollowing(std::string_view name) {
  while (Read()) {
    if (node_type_ == XmlNodeType::Element && Name() == name) return true;
  }
  return false;
}

// Compares the namespace URI rather than the prefix, so documents may choose any prefix.
bool XmlReader::ReadToFollowing(std::string_view local_name, std::string_view namespace_uri) {
  while (Read()) {
    if (node_type_ == XmlNodeType::Element && LocalName() == local_name &&
        NamespaceUri() == namespace_uri) {
      return true;
    }
  }
  return false;
}

}  // namespace qw
