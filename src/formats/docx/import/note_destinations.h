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

// The comments part, read with its own relationships: the model keeps no comments, so each
// comment is skipped with all it holds (its ranges and references in the text are skipped too).
class CommentsDestination final : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;
};

DestinationPtr OnFootNoteReference(Importer& importer, XmlReader& reader);
DestinationPtr OnEndNoteReference(Importer& importer, XmlReader& reader);
// The note's own reference mark inside its story.
DestinationPtr OnFootNoteSelfReference(Importer& importer, XmlReader& reader);
DestinationPtr OnEndNoteSelfReference(Importer& importer, XmlReader& reader);

}  // namespace qw::docx
