/*
 * Makes and drops the note stories, drops the header and footer stories, and runs document-wide
 * operations over the referenced stories. The model's content types own the stories, and the
 * collections here hold plain pointers to them, so the two must be changed together. The
 * document-wide operations share one loop, which asks the model for its current list of stories,
 * and differ in what they gather or bracket around it.
 */
#include "model/document/document_stories.h"

#include <memory>
#include <vector>

#include "base/finally.h"
#include "model/core/service_manager.h"
#include "model/core/z_order_manager.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/inline_picture_run.h"
#include "model/story_fields/field_calculator_service_interface.h"
#include "model/story_fields/piece_table_fields.h"

namespace qw {
namespace {

// The model is asked for its stories once, before the first call of `action`, and they are visited
// in the order it lists them.
template <typename F>
void ForEachReferencedStory(DocumentModel& model, F&& action) {
  for (CustomPieceTable* story : model.GetPieceTables(false)) action(*AsPieceTable(story));
}

bool EnsureStoryImagesLoadComplete(PieceTable& piece_table) {
  bool complete = EnsureImagesLoadComplete(piece_table);
  // Floating pictures may be on their way as well.
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
    // RunAs gives null for a run of another kind, and an anchor may hold something other than a
    // picture; both cases are skipped.
    const auto* anchor = RunAs<FloatingObjectAnchorRun>(piece_table.Run(i));
    const FloatingObjectPictureContent* picture =
        anchor != nullptr ? anchor->PictureContent() : nullptr;
    // The wait stands left of && so that it happens for this picture even when an earlier one
    // failed to load.
    if (picture != nullptr) complete = picture->Image().EnsureLoadComplete(-1) && complete;
  }
  return complete;
}

// A new note of the kind `Note`, with its one empty paragraph, appended to `notes`.
template <typename Note>
Note* CreateNote(DocumentModel& model, TypedNoteCollection<Note>& notes) {
  // Registration hands the note to the model and leaves a plain pointer here. The note is added to
  // the list only after it has its paragraph, so the list does not show a story without one.
  auto* note = static_cast<Note*>(model.RegisterContentType(std::make_unique<Note>(model)));
  model.UnsafeEditor().InsertFirstParagraph(DocumentModel::PieceTableOf(*note));
  notes.Add(note);
  return note;
}

}  // namespace

FootNote* DocumentStories::CreateFootNote() { return CreateNote(document_model_, foot_notes_); }

EndNote* DocumentStories::CreateEndNote() { return CreateNote(document_model_, end_notes_); }

void DocumentStories::AddNotePieceTables(std::vector<CustomPieceTable*>& result,
                                         bool include_unreferenced) const {
  foot_notes_.GetPieceTables(result, include_unreferenced);
  end_notes_.GetPieceTables(result, include_unreferenced);
}

void DocumentStories::UnregisterAll() {
  auto drop_notes = [this](FootNoteBaseCollection& notes) {
    for (int32_t i = 0; i < notes.Count(); ++i)
      document_model_.UnregisterContentType(notes.GetItem(i));
    notes.Clear();
  };
  drop_notes(foot_notes_);
  drop_notes(end_notes_);
  // The sections went with the content before, so no holder listens to these stories any more.
  auto drop_headers_footers = [this](HeaderFooterCollectionBase& collection) {
    // The pointers are copied out first because the collection is emptied before the stories leave
    // the model, and after Clear it can no longer be asked for them.
    std::vector<ContentTypeBase*> stories;
    for (int32_t i = 0; i < collection.Count(); ++i) stories.push_back(collection.GetItemBase(i));
    collection.Clear();
    for (ContentTypeBase* story : stories) document_model_.UnregisterContentType(story);
  };
  drop_headers_footers(headers_);
  drop_headers_footers(footers_);
}

// Only the lists are emptied; unlike in UnregisterAll, the model's content types are left as they
// are.
void DocumentStories::ForgetAll() {
  foot_notes_.Clear();
  end_notes_.Clear();
  headers_.Clear();
  footers_.Clear();
}

void DocumentStories::UpdateFields(UpdateFieldOperationType operation_type,
                                   const FieldUpdateOnLoadOptions* options) {
  // Declared first and so destroyed last: the calculator's load bracket below closes while the
  // update is still open.
  DocumentModelUpdateScope update(document_model_);
  std::shared_ptr<IFieldCalculatorService> calculator =
      document_model_.Services() ? document_model_.Services()->GetService<IFieldCalculatorService>()
                                 : nullptr;
  // Without a calculator there is no bracket and `options` goes unused, but stories that already
  // have an updater are still updated.
  const bool on_load = calculator && operation_type == UpdateFieldOperationType::Load;
  if (on_load) calculator->BeginUpdateFieldsOnLoad(options);
  // Set up after the begin call, so the end call runs only if the begin call returned, and then
  // also when a story throws.
  Finally end_on_load([on_load, &calculator] {
    if (on_load) calculator->EndUpdateFieldsOnLoad();
  });
  ForEachReferencedStory(document_model_, [operation_type, &calculator](PieceTable& story) {
    // A story made after the field layer joined the document gets its updater here.
    if (!story.FieldOperations().FieldUpdater() && calculator)
      story.FieldOperations().SetFieldUpdater(calculator->CreateFieldUpdater(story));
    // Still null when the story had no updater and there is no calculator to make one; its fields
    // then stay as they are.
    if (IFieldUpdater* updater = story.FieldOperations().FieldUpdater())
      updater->UpdateFields(operation_type);
  });
}

void DocumentStories::ToggleAllFieldCodes(bool show_codes) {
  {
    DocumentModelUpdateScope update(document_model_);
    ForEachReferencedStory(document_model_, [show_codes](PieceTable& story) {
      story.ToggleAllFieldCodes(show_codes);
    });
  }
  // A second pass, begun once all stories have switched and the update scope above has closed.
  ForEachReferencedStory(document_model_, [](PieceTable& story) {
    static_cast<CustomPieceTable&>(story).ResetParagraphs();
  });
}

void DocumentStories::NormalizeZOrder() {
  // All stories share one list, so their objects are ordered against one another and not story by
  // story.
  ZOrderedObjectList objects;
  ForEachReferencedStory(document_model_, [&objects](PieceTable& story) {
    const ZOrderedObjectList story_objects = story.GetFloatingObjectList();
    objects.insert(objects.end(), story_objects.begin(), story_objects.end());
  });
  ZOrderManager().Normalize(objects);
}

BookmarkList DocumentStories::GetBookmarks(bool include_hidden_bookmarks) {
  BookmarkList result;
  ForEachReferencedStory(document_model_, [&](PieceTable& story) {
    const std::vector<Bookmark*> bookmarks = story.Marks().GetBookmarks(include_hidden_bookmarks);
    result.insert(result.end(), bookmarks.begin(), bookmarks.end());
  });
  return result;
}

bool DocumentStories::EnsureImagesLoadComplete() {
  bool complete = true;
  ForEachReferencedStory(document_model_, [&complete](PieceTable& story) {
    // As with the single pictures, the call comes before && so that each story is waited for. A
    // document without pictures gives true.
    complete = EnsureStoryImagesLoadComplete(story) && complete;
  });
  return complete;
}

}  // namespace qw
