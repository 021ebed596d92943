#include "formats/docx/import/note_destinations.h"

#include <string>

#include "formats/docx/import/importer.h"
#include "model/document/document_model.h"
#include "model/document/document_model_flags.h"
#include "model/document/document_stories.h"
#include "model/document/model_tiers.h"
#include "model/drawing/foot_notes.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// A note: its story is read like a body while the element is open. Separators are notes too,
// so the notes keep the part's order.
class NoteDestination final : public BodyDestination {
 public:
  NoteDestination(Importer& importer, bool endnote)
      : BodyDestination(importer), endnote_(endnote) {}
  void ProcessElementOpen(XmlReader& reader) override {
    Importer& importer = GetImporter();
    DocumentStories& stories = importer.Stories();
    FootNoteBase* note = nullptr;
    int32_t index = -1;
    if (endnote_) {
      note = stories.CreateEndNote();
      index = stories.EndNotes().Count() - 1;
    } else {
      note = stories.CreateFootNote();
      index = stories.FootNotes().Count() - 1;
    }
    if (const std::optional<std::string> id = importer.ReadAttribute(reader, "id")) {
      importer.RegisterNote(endnote_, *id, index);
    }
    importer.BeginNoteStory(AsPieceTable(*note->PieceTable()), endnote_, index);
    begun_ = true;
  }
  void ProcessElementClose(XmlReader&) override {
    if (begun_) GetImporter().EndNoteStory();
  }

 private:
  bool endnote_;
  bool begun_ = false;
};

template <bool kEndNote>
DestinationPtr OnNote(Importer& importer, XmlReader&) {
  return std::make_shared<NoteDestination>(importer, kEndNote);
}

DestinationPtr OnReference(Importer& importer, XmlReader& reader, bool endnote) {
  const std::optional<std::string> id = importer.ReadAttribute(reader, "id");
  if (!id) return nullptr;
  // A reference to a note the part does not hold inserts nothing.
  const int32_t index = importer.LookupNote(endnote, *id);
  if (index >= 0) importer.InsertNoteReference(endnote, index);
  return nullptr;
}

DestinationPtr OnSelfReference(Importer& importer, bool endnote) {
  const std::optional<std::pair<bool, int32_t>> note = importer.CurrentNote();
  // An endnote's mark in a footnote (or the other way round) is skipped.
  if (note && note->first == endnote && note->second >= 0)
    importer.InsertNoteReference(endnote, note->second);
  return nullptr;
}

}  // namespace

const ElementHandlerTable& NotesDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kFootnotes({{"footnote", OnNote<false>}});
  static const ElementHandlerTable kEndnotes({{"endnote", OnNote<true>}});
  return endnotes_ ? kEndnotes : kFootnotes;
}

DestinationPtr OnFootNoteReference(Importer& importer, XmlReader& reader) {
  return OnReference(importer, reader, false);
}

DestinationPtr OnEndNoteReference(Importer& importer, XmlReader& reader) {
  return OnReference(importer, reader, true);
}

DestinationPtr OnFootNoteSelfReference(Importer& importer, XmlReader&) {
  return OnSelfReference(importer, false);
}

DestinationPtr OnEndNoteSelfReference(Importer& importer, XmlReader&) {
  return OnSelfReference(importer, true);
}

const ElementHandlerTable& CommentsDestination::GetElementHandlerTable() const {
  static const ElementHandlerTable kTable({
      {"comment",
       [](Importer& importer, XmlReader&) -> DestinationPtr {
         // Comments are not kept; the window tells how many the file held.
         ++importer.Model().Flags().UnkeptContent().comments;
         return std::make_shared<EmptyDestination>(importer);
       }},
  });
  return kTable;
}

}  // namespace qw::docx
