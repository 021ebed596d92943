// The destinations of the main document: body, paragraphs, runs and their text, run properties,
// tables (their cells' content), simple and complex fields, and hyperlinks.
#pragma once

#include "formats/docx/import/destination.h"

namespace qw {
class ICharacterProperties;
class IParagraphProperties;
class TabProperties;
}  // namespace qw

namespace qw::docx {

class DocumentDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

// The block content of a body or a table cell.
class BodyDestination : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

// Paragraph content (runs, hyperlinks, fields); the paragraph itself ends on close.
class ParagraphContentDestination : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

// Ruby (phonetic guide) text: the base text is the run's text; the guide above it (rt) and the
// ruby's properties are not kept.
class RubyDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

// A tracked insertion or the target of a move (w:ins, w:moveTo): read as plain content. Both
// kinds are counted in the model's unkept content, since the mark itself is not kept.
DestinationPtr OnInsertedContent(Importer& importer, XmlReader& reader);
// A tracked deletion or the source of a move (w:del, w:moveFrom): skipped whole when the options
// drop deleted text, else read as plain content.
DestinationPtr OnDeletedContent(Importer& importer, XmlReader& reader);

class ParagraphDestination final : public ParagraphContentDestination {
 public:
  using ParagraphContentDestination::ParagraphContentDestination;
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class ParagraphPropertiesDestination : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementOpen(XmlReader& reader) override;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

// Paragraph properties of a style, a list level or the document defaults: gathered like a
// paragraph's and applied to the target when the element closes.
class TargetParagraphPropertiesDestination final : public ParagraphPropertiesDestination {
 public:
  // `tabs`, when given, takes the tab stops read.
  TargetParagraphPropertiesDestination(Importer& importer, IParagraphProperties& target,
                                       TabProperties* tabs = nullptr)
      : ParagraphPropertiesDestination(importer), target_(&target), tabs_(tabs) {}
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;

 private:
  IParagraphProperties* target_;  // not owned
  TabProperties* tabs_;           // not owned
};

class RunDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementOpen(XmlReader& reader) override;
  bool IsChoiceNamespaceSupported(std::string_view namespace_uri) override;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

class RunPropertiesDestination : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  // A run's rPr ends by applying the complex-script words to a complex-script run.
  void ProcessElementClose(XmlReader& reader) override;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

// The run properties every rPr reads (a run's, a paragraph mark's, a style's, a list level's
// and the document defaults'), without the run style.
const ElementHandlerTable& SharedRunPropertiesTable();

// Run properties of a style, a list level or the document defaults, written into the target.
// In the document defaults an rFonts without a font names the default font.
class TargetRunPropertiesDestination final : public RunPropertiesDestination {
 public:
  TargetRunPropertiesDestination(Importer& importer, ICharacterProperties& target,
                                 bool document_defaults = false)
      : RunPropertiesDestination(importer), target_(&target), defaults_(document_defaults) {}
  void ProcessElementOpen(XmlReader& reader) override;
  void ProcessElementClose(XmlReader& reader) override;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  ICharacterProperties* target_;  // not owned
  bool defaults_;
};

class TextDestination final : public LeafElementDestination {
 public:
  using LeafElementDestination::LeafElementDestination;
  bool ProcessText(XmlReader& reader) override;
};

}  // namespace qw::docx
