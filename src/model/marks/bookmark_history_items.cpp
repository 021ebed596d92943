#include "model/marks/bookmark_history_items.h"

#include <algorithm>

#include "model/marks/piece_table_marks.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_piece_table.h"

namespace qw {

namespace {

using A = DocumentModelChangeAction;

}  // namespace

PermissionRunRange RunsOf(const CustomDocumentInterval& interval) {
  return {.start_run_index = interval.Interval().NormalizedStart().RunIndex(),
          .end_run_index = interval.Interval().NormalizedEnd().RunIndex()};
}

BookmarkBaseHistoryItem::BookmarkBaseHistoryItem(PieceTableMarks& marks)
    : RichEditHistoryItem(&marks.PieceTable()), marks_(&marks) {}

void BookmarkBaseHistoryItem::ApplyChanges(std::optional<PermissionRunRange> runs) const {
  const PermissionRunRange range = runs.value_or(PermissionRunRange{});
  DocumentModel()->ApplyChangesCore(*PieceTable(),
                                    {A::Redraw, A::ResetSecondaryLayout, A::RaiseContentChanged},
                                    range.start_run_index, range.end_run_index);
}

// ---------------------------------------------------------------------------------------------
// Deleting a bookmark

void DeleteBookmarkBaseHistoryItem::RedoCore() {
  GetBookmarkCollection().GetItem(deleted_bookmark_index_)->SetOwner(nullptr);
  deleted_bookmark_ = GetBookmarkCollection().Delete(deleted_bookmark_index_, false);
}

void DeleteBookmarkBaseHistoryItem::UndoCore() {
  GetBookmarkCollection().Insert(deleted_bookmark_index_, std::move(deleted_bookmark_));
}

BookmarkBaseCollection& DeleteBookmarkHistoryItem::GetBookmarkCollection() const {
  return Marks().Bookmarks();
}

// ---------------------------------------------------------------------------------------------
// Inserting a bookmark

int32_t InsertDocumentIntervalHistoryItem::ClampedStart() const {
  const int32_t story_end = PieceTable()->DocumentEndLogPosition();
  return std::clamp(position_, PieceTable()->DocumentStartLogPosition(), story_end);
}

int32_t InsertDocumentIntervalHistoryItem::ClampedEnd() const {
  // In 64 bits: both come from the caller, maybe from a file, and may pass the 32-bit range.
  const int64_t end = int64_t{position_} + length_;
  const int64_t story_end = PieceTable()->DocumentEndLogPosition();
  return static_cast<int32_t>(std::clamp<int64_t>(end, ClampedStart(), story_end));
}

void InsertBookmarkBaseHistoryItem::Execute() {
  std::unique_ptr<BookmarkBase> bookmark = CreateBookmarkCore(ClampedStart(), ClampedEnd());
  if (bookmark->Length() == 0) bookmark->SetCanExpand(false);
  bookmark_ = bookmark.get();
  owned_ = std::move(bookmark);
  RedoCore();
}

void InsertBookmarkBaseHistoryItem::RedoCore() {
  SetIndexToInsert(GetBookmarkCollection().Add(std::move(owned_)));
}

void InsertBookmarkBaseHistoryItem::UndoCore() {
  GetBookmarkCollection().GetItem(IndexToInsert())->SetOwner(nullptr);
  owned_ = GetBookmarkCollection().Delete(IndexToInsert(), false);
}

std::unique_ptr<BookmarkBase> InsertBookmarkHistoryItem::CreateBookmarkCore(int32_t start,
                                                                            int32_t end) {
  auto bookmark = std::make_unique<qw::Bookmark>(PieceTable(), start, end, force_update_interval_);
  bookmark->SetName(bookmark_name_);
  return bookmark;
}

BookmarkBaseCollection& InsertBookmarkHistoryItem::GetBookmarkCollection() const {
  return Marks().Bookmarks();
}

// ---------------------------------------------------------------------------------------------
// Range permissions

namespace {

// Back at the index it had, when that still keeps the collection in the order of the starts,
// which is the order the story searches by (an index the story no longer vouches for falls back to
// the ordered place). Among permissions that share a start the collection keeps the order edits
// left, which need not follow their ends (a deletion collapses a permission onto the start of a
// longer one before it): comparing ends as well would move the permission away from its place.
void InsertPermissionAt(RangePermissionCollection& permissions, int32_t index,
                        std::unique_ptr<RangePermission> permission) {
  const bool fits =
      index >= 0 && index <= permissions.Count() &&
      (index == 0 || permissions.GetItem(index - 1)->Start() <= permission->Start()) &&
      (index == permissions.Count() || permission->Start() <= permissions.GetItem(index)->Start());
  if (!fits) {
    permissions.Add(std::move(permission));
    return;
  }
  permissions.Insert(index, std::move(permission));
}

}  // namespace

RangePermissionChangeHistoryItem::~RangePermissionChangeHistoryItem() = default;

void RangePermissionChangeHistoryItem::RedoCore() {
  edit_ = Edit();
  ApplyChanges(edit_.runs);
}

void RangePermissionChangeHistoryItem::UndoCore() {
  // The story is as this item left it: what the change put in is there to take out again.
  RangePermissionCollection& permissions = Marks().RangePermissions();
  for (const auto& [start, end] : edit_.added) {
    const int32_t index = Marks().FindRangePermission(start, end, IndexToInsert());
    if (index >= 0) permissions.Delete(index);
  }
  // The lowest index first: each goes back where it was before the change.
  for (RangePermissionEdit::Taken& taken : edit_.taken)
    InsertPermissionAt(permissions, taken.index, std::move(taken.permission));
  const std::optional<PermissionRunRange> runs = edit_.runs;
  edit_ = {};
  if (runs) ApplyChanges(runs);
}

RangePermissionEdit InsertRangePermissionHistoryItem::Edit() {
  return Marks().ApplyDocumentPermissionEdit(ClampedStart(), ClampedEnd(), IndexToInsert());
}

RangePermissionEdit RemoveRangePermissionHistoryItem::Edit() {
  return Marks().RemoveDocumentPermissionEdit(ClampedStart(), ClampedEnd(), IndexToInsert());
}

DeleteRangePermissionHistoryItem::DeleteRangePermissionHistoryItem(PieceTableMarks& marks,
                                                                   RangePermission& permission)
    : BookmarkBaseHistoryItem(marks), permission_(&permission) {}

DeleteRangePermissionHistoryItem::~DeleteRangePermissionHistoryItem() = default;

std::optional<PermissionRunRange> DeleteRangePermissionHistoryItem::Runs() const {
  return RunsOf(*permission_);
}

int32_t DeleteRangePermissionHistoryItem::IndexInStory() const {
  const RangePermissionCollection& permissions = Marks().RangePermissions();
  if (deleted_index_ >= 0 && deleted_index_ < permissions.Count() &&
      permissions.GetItem(deleted_index_) == permission_)
    return deleted_index_;
  return permissions.IndexOf(permission_);
}

void DeleteRangePermissionHistoryItem::RedoCore() {
  const int32_t index = IndexInStory();
  // The story holds the permission whenever this item is to be done (see the constructor).
  if (index < 0) return;
  std::unique_ptr<CustomDocumentInterval> taken = Marks().RangePermissions().Delete(index, false);
  // The story's permission collection holds only permissions.
  taken_.reset(static_cast<RangePermission*>(taken.release()));
  deleted_index_ = index;
  ApplyChanges(Runs());
}

void DeleteRangePermissionHistoryItem::UndoCore() {
  if (!taken_) return;
  InsertPermissionAt(Marks().RangePermissions(), deleted_index_, std::move(taken_));
  ApplyChanges(Runs());
}

}  // namespace qw
