// A pull reader over an XML document in memory, on libxml2's text reader, made safe for documents
// from outside: no network, no DTD (a document type declaration ends the read as an error), no
// entity substitution, no XInclude, and a bounded element depth. Comments, processing
// instructions and insignificant white space never reach the caller. A leading byte-order mark is
// understood.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

// The node kinds a reader can stand on; ordinals as the classic pull-reader API numbers them.
enum class XmlNodeType : uint8_t {
  None,
  Element,
  Attribute,
  Text,
  CData,
  EntityReference,
  Entity,
  ProcessingInstruction,
  Comment,
  Document,
  DocumentType,
  DocumentFragment,
  Notation,
  Whitespace,
  SignificantWhitespace,
  EndElement,
  EndEntity,
  XmlDeclaration
};

enum class XmlReadState : uint8_t { Initial, Interactive, Error, EndOfFile, Closed };

// Why a read ended in the Error state.
enum class XmlReadError : uint8_t { None, NotWellFormed, TooDeep, DocumentType };

struct XmlReaderSettings {
  // Element nesting beyond this ends the read as an error (recursion in the readers above is
  // bounded by it).
  int32_t max_depth = 256;
};

class XmlReader {
 public:
  // The bytes must outlive the reader.
  explicit XmlReader(std::span<const uint8_t> data, XmlReaderSettings settings = {});
  ~XmlReader();
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Moves to the next node; false at the end or on an error (see ReadState).
  bool Read();
  XmlReadState ReadState() const { return state_; }
  XmlReadError Error() const { return error_; }
  int32_t MaxDepth() const { return settings_.max_depth; }
  XmlNodeType NodeType() const { return node_type_; }
  // Names are UTF-8 views valid until the next move.
  std::string_view LocalName() const;
  std::string_view Name() const;
  std::string_view NamespaceUri() const;
  bool IsEmptyElement() const;
  int32_t Depth() const;
  // The text of a text, CDATA or significant-white-space node, as UTF-16.
  std::u16string Value() const;
  std::string ValueUtf8() const;
  // Attributes of the element the reader stands on, by qualified name or by local name in a
  // namespace (an empty namespace finds an attribute without one).
  [[nodiscard]] std::optional<std::string> GetAttribute(std::string_view name) const;
  [[nodiscard]] std::optional<std::string> GetAttribute(std::string_view local_name,
                                                        std::string_view namespace_uri) const;
  // Every attribute of the current element (qualified name, value), for the few readers that
  // look at attributes by pattern.
  template <typename Visitor>
  void ForEachAttribute(Visitor&& visitor) {
    if (BeginAttributes()) {
      do {
        visitor(Name(), NamespaceUri(), LocalName(), ValueUtf8());
      } while (NextAttribute());
      EndAttributes();
    }
  }
  [[nodiscard]] std::optional<std::string> LookupNamespace(std::string_view prefix) const;
  // Whether xml:space="preserve" is in effect for the current node's content.
  bool IsSpacePreserved() const { return !preserve_space_.empty() && preserve_space_.back(); }
  // Passes over the current element with its whole subtree; the reader stands on the node after
  // it (or at the end). On any other node it is Read.
  bool Skip();
  // Advances to the next element with this qualified name, or this local name in this namespace.
  bool ReadToFollowing(std::string_view name);
  bool ReadToFollowing(std::string_view local_name, std::string_view namespace_uri);

 private:
  bool Advance();
  void Fail(XmlReadError error = XmlReadError::NotWellFormed);
  // Takes the result of a libxml2 step: true when it moved to a node; else the end or an error.
  bool Moved(int result);
  bool BeginAttributes();
  bool NextAttribute();
  void EndAttributes();
  void TrackSpace();

  void* reader_ = nullptr;  // xmlTextReaderPtr, kept out of this header
  XmlReaderSettings settings_;
  XmlReadState state_ = XmlReadState::Initial;
  XmlReadError error_ = XmlReadError::None;
  XmlNodeType node_type_ = XmlNodeType::None;
  std::vector<bool> preserve_space_;  // per open element: xml:space="preserve" in effect
};

}  // namespace qw
