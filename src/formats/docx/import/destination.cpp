/*
 * Runs the reading loop of a part: Process hands the reader's current node to the destinations
 * until one step consumes it. A start tag is asked of the destination Process is called on, while
 * text and end tags go to the top of the importer's stack, so the caller must call it on the
 * destination whose element is open. A non-empty element is pushed on its start tag and popped on
 * its end tag. Markup-compatibility branches and content controls create wrappers that pass their
 * children on to the destination around them.
 */
#include "formats/docx/import/destination.h"

#include "base/exception.h"
#include "base/messages.h"
#include "formats/docx/import/importer.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

const ElementHandlerTable& ElementHandlerTable::Empty() {
  static const ElementHandlerTable kTable({});
  return kTable;
}

bool Destination::Process(XmlReader& reader) {
  // A skipped element leaves the reader on the node after it, which is treated without another
  // read.
  while (!ProcessCurrentNode(reader)) {
    // Skipping may run to the end of the part, and then no node is left to treat.
    if (reader.ReadState() != XmlReadState::Interactive) return false;
  }
  return true;
}

// False asks for another step without a read, so a ProcessText that answers false must have moved
// the reader, or Process would see the same node again.
bool Destination::ProcessCurrentNode(XmlReader& reader) {
  Importer& importer = GetImporter();
  switch (reader.NodeType()) {
    case XmlNodeType::EndElement: {
      if (importer.StackDepth() == 0) return true;
      // Popped before its close runs, so the parent is on top by then; the local pointer keeps the
      // destination alive meanwhile.
      const DestinationPtr popped = importer.PopDestination();
      popped->ProcessElementClose(reader);
      return true;
    }
    case XmlNodeType::Text:
    case XmlNodeType::CData:
    case XmlNodeType::SignificantWhitespace: {
      Destination* actual = importer.PeekDestination();
      return actual == nullptr || actual->ProcessText(reader);
    }
    case XmlNodeType::Element:
      break;
    default:
      return true;
  }
  const DestinationPtr created = CreateElementDestination(reader);
  if (!created) {
    reader.Skip();
    return false;
  }
  // An empty element has no end tag node to pop it, so it is opened and closed here and never
  // enters the stack.
  if (reader.IsEmptyElement()) {
    created->ProcessElementOpen(reader);
    created->ProcessElementClose(reader);
  } else {
    importer.PushDestination(created);
    created->ProcessElementOpen(reader);
  }
  return true;
}

DestinationPtr ElementDestination::CreateElementDestination(XmlReader& reader) {
  const std::string_view name = reader.LocalName();
  if (name == "AlternateContent") {
    return std::make_shared<AlternateContentDestination>(GetImporter(), shared_from_this());
  }
  const ElementHandler handler = GetElementHandlerTable().Find(name);
  return handler != nullptr ? handler(GetImporter(), reader) : nullptr;
}

DestinationPtr AlternateContentDestination::CreateElementDestination(XmlReader& reader) {
  const std::string_view name = reader.LocalName();
  if (name == "Choice" && !has_processed_choice_) {
    const std::string requires_text = reader.GetAttribute("Requires").value_or("");
    // Every prefix the branch requires must be understood.
    bool supported = !requires_text.empty();
    // "wps wp14" is split at the blank into two prefixes; one that resolves to no namespace, or to
    // one the parent does not support, rules the branch out.
    size_t start = 0;
    while (supported && start < requires_text.size()) {
      size_t end = requires_text.find(' ', start);
      if (end == std::string::npos) end = requires_text.size();
      if (end > start) {
        const std::optional<std::string> ns =
            reader.LookupNamespace(std::string_view(requires_text).substr(start, end - start));
        supported = ns.has_value() && parent_->IsChoiceNamespaceSupported(*ns);
      }
      start = end + 1;
    }
    if (supported) {
      has_processed_choice_ = true;
      return std::make_shared<AlternateBranchDestination>(GetImporter(), parent_);
    }
    return std::make_shared<EmptyDestination>(GetImporter());
  }
  if (name == "Fallback" && !has_processed_choice_) {
    return std::make_shared<AlternateBranchDestination>(GetImporter(), parent_);
  }
  return std::make_shared<EmptyDestination>(GetImporter());
}

const ElementHandlerTable& AlternateContentDestination::GetElementHandlerTable() const {
  throw RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
}

// Has to be constructed while the wrapped destination is still on top, before the wrapper itself
// is pushed.
TransparentDestination::TransparentDestination(Importer& importer)
    : Destination(importer), destination_(importer.PeekDestination()) {
  if (destination_ == nullptr) {
    throw RichEditException(Str(StringId::RichEditExceptionThrowInternalException));
  }
}

DestinationPtr TransparentDestination::CreateElementDestination(XmlReader& reader) {
  return destination_->CreateElementDestination(reader);
}

bool TransparentDestination::ProcessText(XmlReader& reader) {
  return destination_->ProcessText(reader);
}

DestinationPtr StructuredDocumentDestination::CreateElementDestination(XmlReader& reader) {
  if (reader.LocalName() == "sdtContent") {
    return std::make_shared<StructuredDocumentContentDestination>(GetImporter());
  }
  return destination_->CreateElementDestination(reader);
}

DestinationPtr StructuredDocumentContentDestination::CreateElementDestination(XmlReader& reader) {
  if (reader.LocalName() == "sdt") {
    return std::make_shared<StructuredDocumentDestination>(GetImporter());
  }
  return destination_->CreateElementDestination(reader);
}

}  // namespace qw::docx
