// The reading frame of every XML part of a DOCX package: a stack of destinations, one per open
// element, each knowing through its element table which destination its child elements get.
// Unknown elements are skipped with their subtree; markup-compatibility AlternateContent picks
// one branch; content controls and custom XML wrappers are read through.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qw {
class XmlReader;
}

namespace qw::docx {

class Importer;
class Destination;

// A destination shared by the stack entries that hold it: a Choice or Fallback branch answered
// with its parent is pushed a second time, and lives while any entry holds it.
using DestinationPtr = std::shared_ptr<Destination>;
using ElementHandler = DestinationPtr (*)(Importer& importer, XmlReader& reader);

// The handler of an element read by a destination of type T.
template <typename T>
DestinationPtr Make(Importer& importer, XmlReader&) {
  return std::make_shared<T>(importer);
}

class ElementHandlerTable {
 public:
  ElementHandlerTable(
      std::initializer_list<std::pair<const std::string_view, ElementHandler>> items)
      : handlers_(items) {}
  ElementHandler Find(std::string_view name) const {
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : it->second;
  }
  static const ElementHandlerTable& Empty();
  // This table with `more` added, an entry of `more` replacing one of the same name.
  ElementHandlerTable With(
      std::initializer_list<std::pair<const std::string_view, ElementHandler>> more) const {
    ElementHandlerTable table = *this;
    for (const auto& [name, handler] : more) table.handlers_[name] = handler;
    return table;
  }

 private:
  std::unordered_map<std::string_view, ElementHandler> handlers_;
};

class Destination : public std::enable_shared_from_this<Destination> {
 public:
  explicit Destination(Importer& importer) : importer_(&importer) {}
  virtual ~Destination() = default;
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  Importer& GetImporter() const { return *importer_; }
  // The destination of the child element the reader stands on, or none to skip it.
  virtual DestinationPtr CreateElementDestination(XmlReader& reader) = 0;
  // Transparent wrappers answer the destination they wrap.
  virtual Destination* GetActualDestination() { return this; }
  virtual void ProcessElementOpen(XmlReader& reader) = 0;
  // True when the text node is consumed.
  virtual bool ProcessText(XmlReader& reader) = 0;
  virtual void ProcessElementClose(XmlReader& reader) = 0;
  // Whether markup-compatibility Choice branches that require this namespace are read here.
  virtual bool IsChoiceNamespaceSupported(std::string_view) { return false; }

  // Hands the node to the stack until one step consumes it; false at the end of the part.
  bool Process(XmlReader& reader);

 protected:
  bool ProcessCurrentNode(XmlReader& reader);

 private:
  Importer* importer_;  // not owned
};

class ElementDestination : public Destination {
 public:
  using Destination::Destination;
  DestinationPtr CreateElementDestination(XmlReader& reader) override;
  void ProcessElementOpen(XmlReader&) override {}
  bool ProcessText(XmlReader&) override { return true; }
  void ProcessElementClose(XmlReader&) override {}

 protected:
  virtual const ElementHandlerTable& GetElementHandlerTable() const = 0;
};

class LeafElementDestination : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    return ElementHandlerTable::Empty();
  }
};

// A list element: its children that count are all of one element, each read by the handler;
// other children are skipped.
template <const char* kChild, ElementHandler kHandler>
class ListElementDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    static const ElementHandlerTable kTable({{kChild, kHandler}});
    return kTable;
  }
};

// Walks an element and ignores it.
class EmptyDestination final : public LeafElementDestination {
 public:
  using LeafElementDestination::LeafElementDestination;
};

class AlternateContentDestination final : public ElementDestination {
 public:
  AlternateContentDestination(Importer& importer, DestinationPtr parent)
      : ElementDestination(importer), parent_(std::move(parent)) {}
  DestinationPtr CreateElementDestination(XmlReader& reader) override;

 protected:
  [[noreturn]] const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  DestinationPtr parent_;
  bool has_processed_choice_ = false;
};

// A Choice or Fallback branch read by the destination around the AlternateContent: its children
// go there, but it neither opens nor closes that destination a second time.
class AlternateBranchDestination final : public Destination {
 public:
  AlternateBranchDestination(Importer& importer, DestinationPtr parent)
      : Destination(importer), parent_(std::move(parent)) {}
  DestinationPtr CreateElementDestination(XmlReader& reader) override {
    return parent_->CreateElementDestination(reader);
  }
  Destination* GetActualDestination() override { return parent_->GetActualDestination(); }
  void ProcessElementOpen(XmlReader&) override {}
  bool ProcessText(XmlReader& reader) override { return parent_->ProcessText(reader); }
  void ProcessElementClose(XmlReader&) override {}
  bool IsChoiceNamespaceSupported(std::string_view ns) override {
    return parent_->IsChoiceNamespaceSupported(ns);
  }

 private:
  DestinationPtr parent_;
};

// Reads its children as if they stood in the destination below it.
class TransparentDestination : public Destination {
 public:
  explicit TransparentDestination(Importer& importer);
  DestinationPtr CreateElementDestination(XmlReader& reader) override;
  Destination* GetActualDestination() override { return destination_; }
  void ProcessElementOpen(XmlReader&) override {}
  bool ProcessText(XmlReader& reader) override;
  void ProcessElementClose(XmlReader&) override {}

 protected:
  Destination* destination_;  // the wrapped one, held by the stack below
};

class StructuredDocumentDestination final : public TransparentDestination {
 public:
  using TransparentDestination::TransparentDestination;
  DestinationPtr CreateElementDestination(XmlReader& reader) override;
};

class StructuredDocumentContentDestination final : public TransparentDestination {
 public:
  using TransparentDestination::TransparentDestination;
  DestinationPtr CreateElementDestination(XmlReader& reader) override;
};

class CustomXmlDestination final : public TransparentDestination {
 public:
  using TransparentDestination::TransparentDestination;
};

class DestinationStack {
 public:
  void Push(DestinationPtr destination) { items_.push_back(std::move(destination)); }
  DestinationPtr Pop() {
    DestinationPtr top = std::move(items_.back());
    items_.pop_back();
    return top;
  }
  Destination* Top() const { return items_.empty() ? nullptr : items_.back().get(); }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<DestinationPtr> items_;
};

}  // namespace qw::docx
