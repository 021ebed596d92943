// The footnotes and endnotes parts: each note is a story of its own, read like a body; the
// references in the text name the notes by their id.
#pragma once

#include "formats/docx/import/body_destinations.h"

namespace qw::docx {

// The root of a notes part: each note becomes a story of the model's notes of its kind.
class NotesDestination : public ElementDestination {
 public:
  NotesDestination(Importer& importer, bool endnotes)
      : ElementDestination(importer), endnotes_(endnotes) {}

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override;

 private:
  bool endnotes_;
};

class FootNotesDestination final : public NotesDestination {
 public:
  explicit FootNotesDestination(Importer& importer) : NotesDestination(importer, false) {}
};

class EndNotesDestination final : public NotesDestination {
 public:
  explicit EndNotesDestination(Importer& importer) : NotesDestination(importer, true) {}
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
