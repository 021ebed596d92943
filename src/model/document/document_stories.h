// The document's stories besides the main one, and the operations that run over every
// referenced story, story after story: updating fields, showing field codes, z-orders of floating
// objects, bookmarks and pictures. The referenced stories are the ones
// DocumentModel::GetPieceTables(false) lists.
//
// The note, header and footer stories belong to the model's content types; the lists here only
// index them, in the order they were made. One object per document model, made with it; a clear
// of the document unregisters and forgets the stories it lists.
#pragma once

#include <cstdint>
#include <vector>

#include "model/document/section_headers_footers.h"
#include "model/drawing/foot_notes.h"

namespace qw {

class Bookmark;
class CustomPieceTable;
class DocumentModel;
struct FieldUpdateOnLoadOptions;
enum class UpdateFieldOperationType : uint8_t;

// Bookmarks gathered from stories; the stories keep owning them.
using BookmarkList = std::vector<Bookmark*>;

class DocumentStories final {
 public:
  explicit DocumentStories(DocumentModel& document_model) : document_model_(document_model) {}
  DocumentStories(const DocumentStories&) = delete;
  DocumentStories& operator=(const DocumentStories&) = delete;

  // A new note story, registered with the model, holding one empty paragraph.
  FootNote* CreateFootNote();
  EndNote* CreateEndNote();
  const FootNoteCollection& FootNotes() const { return foot_notes_; }
  const EndNoteCollection& EndNotes() const { return end_notes_; }
  HeaderCollection& Headers() { return headers_; }
  FooterCollection& Footers() { return footers_; }
  // The note stories, footnotes first, for the model's list of its stories.
  void AddNotePieceTables(std::vector<CustomPieceTable*>& result, bool include_unreferenced) const;
  // Clearing the document: the note stories, then the header and footer stories, leave the
  // model's content types, and the lists are emptied.
  void UnregisterAll();
  // Destroying the document objects: the lists are emptied, the headers' and footers' stories
  // first.
  void ForgetAll();

  // Every story's field updater, in one update; a load is bracketed by the field calculator,
  // also when a story fails.
  void UpdateFields(UpdateFieldOperationType operation_type,
                    const FieldUpdateOnLoadOptions* options = nullptr);
  // Every story shows the codes, or the results, of all its fields.
  void ToggleAllFieldCodes(bool show_codes);
  // The floating objects of all stories get gap-free z-orders (after loading).
  void NormalizeZOrder();
  // The bookmarks of every story, story after story.
  BookmarkList GetBookmarks(bool include_hidden_bookmarks);
  // Waits for the pictures of every story, inline and floating; true when all of them are
  // loaded.
  bool EnsureImagesLoadComplete();

 private:
  DocumentModel& document_model_;
  FootNoteCollection foot_notes_;
  EndNoteCollection end_notes_;
  HeaderCollection headers_;
  FooterCollection footers_;
};

}  // namespace qw
