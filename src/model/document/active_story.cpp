// The active story as the lower tiers set it, and the operations that run over every referenced
// story: fields, z-orders, bookmarks.
#include <memory>
#include <vector>

#include "base/finally.h"
#include "model/core/service_manager.h"
#include "model/core/z_order_manager.h"
#include "model/document/document_layout_service.h"
#include "model/document/document_model.h"
#include "model/document/model_tiers.h"
#include "model/story_fields/field_calculator_service_interface.h"

namespace qw {
namespace {

template <typename F>
void ForEachReferencedStory(DocumentModel& model, F&& action) {
  for (CustomPieceTable* story : model.GetPieceTables(false)) action(*AsPieceTable(story));
}

}  // namespace

void DocumentModel::SetActivePieceTable(CustomPieceTable* piece_table) {
  selections_->SetActivePieceTable(piece_table);
}

// With no services or no registered calculator, stories that already have an updater are still
// updated and the others are skipped. The options are read only for a Load operation, and only
// when a calculator exists.
void DocumentModel::UpdateFields(UpdateFieldOperationType operation_type,
                                 const FieldUpdateOnLoadOptions* options) {
  DocumentModelUpdateScope update(*this);
  std::shared_ptr<IFieldCalculatorService> calculator =
      Services() ? Services()->GetService<IFieldCalculatorService>() : nullptr;
  const bool on_load = calculator && operation_type == UpdateFieldOperationType::Load;
  if (on_load) calculator->BeginUpdateFieldsOnLoad(options);
  // Declared after the update scope and so destroyed before it: the load phase ends while the
  // document update is still open, also when an updater throws.
  Finally end_on_load([on_load, &calculator] {
    if (on_load) calculator->EndUpdateFieldsOnLoad();
  });
  ForEachReferencedStory(*this, [operation_type, &calculator](PieceTable& story) {
    // A story made after the field layer joined the document gets its updater here.
    if (!story.FieldOperations().FieldUpdater() && calculator)
      story.FieldOperations().SetFieldUpdater(calculator->CreateFieldUpdater(story));
    if (IFieldUpdater* updater = story.FieldOperations().FieldUpdater())
      updater->UpdateFields(operation_type);
  });
}

void DocumentModel::ToggleAllFieldCodes(bool show_codes) {
  {
    DocumentModelUpdateScope update(*this);
    ForEachReferencedStory(
        *this, [show_codes](PieceTable& story) { story.ToggleAllFieldCodes(show_codes); });
  }
  // The block above has closed its update by now, so paragraphs are reset only once the codes of
  // every story have been switched.
  ForEachReferencedStory(
      *this, [](PieceTable& story) { static_cast<CustomPieceTable&>(story).ResetParagraphs(); });
}

// The objects of all stories are numbered as one list, so a z-order is not reused per story. Equal
// values keep story order: objects in front of the text at 5 in one story and at 5 and 9 in the
// next become 1, 2 and 3.
void DocumentModel::NormalizeZOrder() {
  ZOrderedObjectList objects;
  ForEachReferencedStory(*this, [&objects](PieceTable& story) {
    const ZOrderedObjectList story_objects = story.GetFloatingObjectList();
    objects.insert(objects.end(), story_objects.begin(), story_objects.end());
  });
  ZOrderManager().Normalize(objects);
}

// The result is grouped by story, in the order the stories are visited; it is not sorted across
// them.
BookmarkList DocumentModel::GetBookmarks(bool include_hidden_bookmarks) {
  BookmarkList result;
  ForEachReferencedStory(*this, [&](PieceTable& story) {
    const std::vector<Bookmark*> bookmarks = story.Marks().GetBookmarks(include_hidden_bookmarks);
    result.insert(result.end(), bookmarks.begin(), bookmarks.end());
  });
  return result;
}

// Does nothing when the document has no services or no layout service is registered.
void DocumentModel::ResetTemporaryLayout() {
  std::shared_ptr<IDocumentLayoutService> layout =
      Services() ? Services()->GetService<IDocumentLayoutService>() : nullptr;
  if (layout) layout->ResetLayout();
}

}  // namespace qw
