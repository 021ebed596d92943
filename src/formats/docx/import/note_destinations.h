// The footnotes and endnotes parts: each note is a story of its own, read like a body; the
// references in the text name the notes by their id.
#pragma once

#include "formats/docx/import/body_destinations.h"

namespace qw::docx {

class NotesDestination final : public ElementDestination {
 public:
  NotesDestination(Importer& importer, bool endnotes)
      : ElementDestination(importer), endnotes_(endnotes) {}

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  bool endnotes_;
};

DestinationPtr OnFootNoteReference(Importer& importer, XmlReader& reader);
DestinationPtr OnEndNoteReference(Importer& importer, XmlReader& reader);
// The note's own reference mark inside its story.
DestinationPtr OnFootNoteSelfReference(Importer& importer, XmlReader& reader);
DestinationPtr OnEndNoteSelfReference(Importer& importer, XmlReader& reader);

}  // namespace qw::docx
