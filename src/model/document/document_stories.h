// The operations that run over every referenced story of the document, story after story:
// updating fields, showing field codes, z-orders of floating objects, bookmarks and pictures.
// The referenced stories are the ones DocumentModel::GetPieceTables(false) lists.
//
// One object per document model, made with it; it keeps no state of its own.
#pragma once

#include <cstdint>
#include <vector>

namespace qw {

class Bookmark;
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
};

}  // namespace qw
