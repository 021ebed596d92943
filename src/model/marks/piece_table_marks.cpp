// A story's bookmarks and range permissions: creating, listing and deleting them as undoable
// edits, and deciding what the current user may edit.
#include "model/marks/piece_table_marks.h"

#include <algorithm>

#include "base/exception.h"
#include "base/format.h"
#include "model/core/display_options.h"
#include "model/core/rich_edit_options.h"
#include "model/formatting/document_cache.h"
#include "model/marks/bookmark_history_items.h"
#include "model/marks/document_protection.h"
#include "model/marks/range_permission_editable_checker.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/story_tiers.h"

namespace qw {

namespace {

using A = DocumentModelChangeAction;

// The selection of a model with marks is always a Selection of items.
const Selection& ModelSelection(const SimplePieceTable& story) {
  return static_cast<const Selection&>(story.DocumentModel()->Selection());
}

// Records the insertion or removal (`Item`) of the permission `info` over `start` .. `end` as one
// undoable change; an inverted range changes nothing.
template <typename Item>
void ChangeDocumentPermission(PieceTableMarks& marks, int32_t start, int32_t end,
                              const RangePermissionInfo& info) {
  // From here on the length given to the item is never negative. An empty range, with start equal
  // to end, still goes through and becomes a history item.
  if (end < start) return;
  SimpleDocumentModel& model = *marks.PieceTable().DocumentModel();
  // The scope makes the whole change one model update; it closes after the item has executed.
  DocumentModelUpdateScope update(model);
  auto item = std::make_unique<Item>(marks);
  item->SetPosition(start);
  item->SetLength(end - start);
  // The item carries the info as its cache index, not as a value. The searches below compare that
  // same number with Properties().Index() to tell whose permission they are looking at.
  item->SetIndexToInsert(model.Cache().RangePermissionInfoCache().GetItemIndex(info));
  // The history takes ownership first and the item runs second, so the pointer used for Execute is
  // the one Add returns, not the emptied local.
  model.History().Add(std::move(item))->Execute();
}

}  // namespace

IMarksDocument& MarksDocumentOf(const CustomPieceTable& story) {
  // A cross-cast: only a model that keeps marks (and so implements the interface) makes them.
  return dynamic_cast<IMarksDocument&>(*AsSimplePieceTable(story).DocumentModel());
}

// Two steps: the story leads to its model seen as a marks document, and that document looks up the
// marks kept for this story. The std::bad_cast of the first step passes through to the caller.
PieceTableMarks& MarksOf(const CustomPieceTable& story) {
  return MarksDocumentOf(story).StoryMarks(story);
}

// The three subscriptions dereference the collections while members are being initialised, so the
// class must declare the collections ahead of the subscriptions. Members are then destroyed in
// reverse, which ends each subscription before the collection it refers to goes away. The checker
// receives this object while it is still under construction.
PieceTableMarks::PieceTableMarks(SimplePieceTable& piece_table, IMarksDocument& document,
                                 StructureChangedListenerList& story_listeners)
    : piece_table_(piece_table),
      document_(document),
      custom_marks_(std::make_unique<CustomMarkCollection>()),
      bookmarks_(std::make_unique<BookmarkCollection>(&piece_table)),
      range_permissions_(std::make_unique<RangePermissionCollection>(&piece_table)),
      range_editable_checker_(std::make_unique<qw::RangeEditableChecker>(*this)),
      custom_marks_subscription_(story_listeners.Subscribe(*custom_marks_)),
      bookmarks_subscription_(story_listeners.Subscribe(*bookmarks_)),
      range_permissions_subscription_(story_listeners.Subscribe(*range_permissions_)) {}

PieceTableMarks::~PieceTableMarks() = default;

// Empties the collections directly and records no history item, so an undo has nothing here to
// bring the marks back from. Pointers to marks handed out earlier must not be used afterwards.
void PieceTableMarks::Clear() {
  custom_marks_->Clear();
  bookmarks_->Clear();
  range_permissions_->Clear();
}

void PieceTableMarks::UpdateIntervals() {
  bookmarks_->UpdateIntervals();
  range_permissions_->UpdateIntervals();
  // The request for a refresh is dropped only once both collections have been refreshed.
  should_force_update_intervals_ = false;
}

// ---------------------------------------------------------------------------------------------
// Bookmarks

Bookmark* PieceTableMarks::CreateBookmark(int32_t log_position, int32_t length,
                                          std::u16string_view name) {
  DocumentModelUpdateScope update(*piece_table_.DocumentModel());
  // The bookmark has to be in the story before its runs can be asked for, so the redraw is
  // requested after the insertion but still inside the same update scope.
  Bookmark* bookmark = CreateBookmarkCore(log_position, length, name, false);
  const PermissionRunRange runs = RunsOf(*bookmark);
  piece_table_.DocumentModel()->ApplyChangesCore(piece_table_, {A::Redraw, A::ResetSecondaryLayout},
                                                 runs.start_run_index, runs.end_run_index);
  return bookmark;
}

// Makes the undoable insertion without the update scope and redraw that CreateBookmark adds around
// it. The item holds the position and length as given and clamps them to the story when it
// executes, so the bookmark may cover less than was asked for.
Bookmark* PieceTableMarks::CreateBookmarkCore(int32_t log_position, int32_t length,
                                              std::u16string_view name,
                                              bool force_update_interval) {
  auto item = std::make_unique<InsertBookmarkHistoryItem>(*this);
  item->SetPosition(log_position);
  item->SetLength(length);
  // The name is settled before the item is recorded, so the bookmark may end up with a different
  // name from the one passed in.
  item->SetBookmarkName(ValidateBookmarkName(name));
  item->SetForceUpdateInterval(force_update_interval);
  // The history owns the item from here on; the reference is kept because the item is still needed
  // after it has run.
  InsertBookmarkHistoryItem& added = static_cast<InsertBookmarkHistoryItem&>(
      *piece_table_.DocumentModel()->History().Add(std::move(item)));
  added.Execute();
  // IndexToInsert is not set by this method and starts at -1, so it may be read only after
  // Execute.
  return bookmarks_->GetItem(added.IndexToInsert());
}

// Returns the name unchanged when name resolution is off, even if it is a duplicate, or when no
// bookmark has it. Otherwise it appends _n with the first free n from the stored hint. Names are
// compared case-folded, so "Total" collides with "total", while the result keeps the caller's
// casing. If the hint is 1 and Total_1 and total_2 exist, the result is Total_3.
std::u16string PieceTableMarks::ValidateBookmarkName(std::u16string_view name) const {
  if (!document_.BookmarkOptions().AllowNameResolution()) return std::u16string(name);
  const std::u16string folded = CaseFolded(name);
  if (!bookmarks_->ContainsFoldedName(folded)) return std::u16string(name);
  // At most Count() + 1 candidates: each taken one is a distinct bookmark's name.
  for (int32_t n = bookmarks_->NameSuffixHint(folded);; ++n) {
    std::u16string candidate = Format(u"%s_%d", std::u16string(name), n);
    if (bookmarks_->ContainsFoldedName(CaseFolded(candidate))) continue;
    // The hint is the number just handed out, not the one after it. If the caller never inserts
    // the bookmark, the number stays available; if it does, the next search finds it taken and
    // moves on by one. The hint is stored under the folded base name, so all casings of a name
    // share it.
    bookmarks_->SetNameSuffixHint(folded, n);
    return candidate;
  }
}

void PieceTableMarks::DeleteBookmark(int32_t index) {
  DocumentModelUpdateScope update(*piece_table_.DocumentModel());
  // The runs must be read before the deletion: afterwards the bookmark is no longer in the
  // collection and belongs to the history item.
  const PermissionRunRange runs = RunsOf(*bookmarks_->GetItem(index));
  DeleteBookmarkCore(index);
  piece_table_.DocumentModel()->ApplyChangesCore(piece_table_, {A::Redraw, A::ResetSecondaryLayout},
                                                 runs.start_run_index, runs.end_run_index);
}

void PieceTableMarks::DeleteBookmarkCore(int32_t index) {
  auto item = std::make_unique<DeleteBookmarkHistoryItem>(*this);
  item->SetDeletedBookmarkIndex(index);
  piece_table_.DocumentModel()->History().Add(std::move(item))->Execute();
}

// The pointers are borrowed from the collection, in its order, and hold only as long as the
// bookmarks stay in it.
std::vector<Bookmark*> PieceTableMarks::GetBookmarks(bool include_hidden_bookmarks) const {
  std::vector<Bookmark*> result;
  for (int32_t i = 0; i < bookmarks_->Count(); ++i) {
    Bookmark* bookmark = bookmarks_->GetItem(i);
    if (include_hidden_bookmarks || !bookmark->IsHidden()) result.push_back(bookmark);
  }
  return result;
}

std::vector<BookmarkBase*> PieceTableMarks::GetEntireBookmarks(int32_t log_position,
                                                               int32_t length) const {
  return bookmarks_->GetEntireBookmarksCore(log_position, length);
}

// ---------------------------------------------------------------------------------------------
// Range permissions

void PieceTableMarks::ApplyDocumentPermission(int32_t start, int32_t end,
                                              const RangePermissionInfo& info) {
  ChangeDocumentPermission<InsertRangePermissionHistoryItem>(*this, start, end, info);
}

void PieceTableMarks::RemoveDocumentPermission(int32_t start, int32_t end,
                                               const RangePermissionInfo& info) {
  ChangeDocumentPermission<RemoveRangePermissionHistoryItem>(*this, start, end, info);
}

// Keeps only the covered runs of the edit. The permissions it took out are destroyed with the
// temporary, so a caller that has to undo the change needs ApplyDocumentPermissionEdit instead. No
// runs means that nothing changed.
std::optional<PermissionRunRange> PieceTableMarks::ApplyDocumentPermissionCore(int32_t start,
                                                                               int32_t end,
                                                                               int32_t info_index) {
  return ApplyDocumentPermissionEdit(start, end, info_index).runs;
}

std::optional<PermissionRunRange> PieceTableMarks::RemoveDocumentPermissionCore(
    int32_t start, int32_t end, int32_t info_index) {
  return RemoveDocumentPermissionEdit(start, end, info_index).runs;
}

// Unites the range with the permissions of the same info that it overlaps or touches, and replaces
// them by one. With 10-20 present, applying 15-30 grows the union to 10-30; the next round finds
// no further growth, so 10-20 is taken out and 10-30 put in. Touching ends count: 20-30 applied
// beside 10-20 also gives 10-30. Permissions of other infos are left alone.
RangePermissionEdit PieceTableMarks::ApplyDocumentPermissionEdit(int32_t start, int32_t end,
                                                                 int32_t info_index) {
  RangePermissionEdit edit;
  // A temporary that never enters the story; it supplies the normalized ends and serves as the
  // operand of Contains.
  const std::unique_ptr<RangePermission> range = CreateRangePermission(start, end, info_index);
  int32_t united_start = range->NormalizedStart();
  int32_t united_end = range->NormalizedEnd();
  std::vector<int32_t> reached;
  // The union may come to touch a neighbour the range alone did not: search again until it stops
  // growing.
  for (bool first = true;; first = false) {
    auto meets = [&](const RangePermission& p) {
      return p.NormalizedEnd() >= united_start && united_end >= p.NormalizedStart();
    };
    // Each round replaces the list instead of adding to it. The union only grows, so what was met
    // before is met again, and the last list is complete without duplicates.
    reached = FindReachedPermissions(united_start, united_end, info_index, meets);
    // Applying 12-15 where 10-20 is already granted changes nothing: the edit goes back empty,
    // without runs. The first round is enough for this test, since a permission that contains the
    // range also meets it.
    if (first && std::ranges::any_of(reached, [&](int32_t i) {
          return range_permissions_->GetItem(i)->Contains(range.get());
        }))
      return edit;
    int32_t grown_start = united_start;
    int32_t grown_end = united_end;
    for (int32_t i : reached) {
      grown_start = std::min(grown_start, range_permissions_->GetItem(i)->NormalizedStart());
      grown_end = std::max(grown_end, range_permissions_->GetItem(i)->NormalizedEnd());
    }
    // Without growth, the list just found belongs to exactly these bounds and can be replaced as
    // it stands.
    if (grown_start == united_start && grown_end == united_end) break;
    united_start = grown_start;
    united_end = grown_end;
  }
  std::vector<std::unique_ptr<RangePermission>> added;
  added.push_back(CreateRangePermission(united_start, united_end, info_index));
  ReplacePermissions(edit, reached, std::move(added));
  return edit;
}

// Takes out each permission of this info that the range overlaps and puts back what is left of it.
// Cutting 15-30 out of 10-20 leaves 10-15. If nothing is reached, the edit stays empty and has no
// runs.
RangePermissionEdit PieceTableMarks::RemoveDocumentPermissionEdit(int32_t start, int32_t end,
                                                                  int32_t info_index) {
  RangePermissionEdit edit;
  const std::unique_ptr<RangePermission> cut = CreateRangePermission(start, end, info_index);
  auto overlaps = [&](const RangePermission& p) {
    // Bounds are excluded, unlike in the uniting above: cutting 20-30 must not disturb a
    // permission 10-20 that merely touches it.
    return p.IntersectsWithExcludingBounds(cut.get());
  };
  const std::vector<int32_t> reached =
      FindReachedPermissions(cut->NormalizedStart(), cut->NormalizedEnd(), info_index, overlaps);
  std::vector<std::unique_ptr<RangePermission>> pieces;
  for (int32_t i : reached) {
    // All pieces are computed while the permissions are still in the collection; the indexes found
    // above are no longer valid once the replacement starts.
    for (auto& piece : range_permissions_->GetItem(i)->Subtract(*cut).pieces)
      pieces.push_back(std::move(piece));
  }
  ReplacePermissions(edit, reached, std::move(pieces));
  return edit;
}

// Binary search for the number of permissions whose Start() is at or before the position, which is
// also the index just past the last of them. It needs the collection sorted by Start(). With
// starts 5, 10, 10, 20, position 10 gives 3 and position 4 gives 0.
int32_t PieceTableMarks::PermissionUpperBound(int32_t log_position) const {
  int32_t lo = 0;
  int32_t hi = range_permissions_->Count();
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (range_permissions_->GetItem(mid)->Start() <= log_position) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Returns, in ascending order, the indexes of the permissions of one info that `reaches` accepts.
// It walks down from the last one that starts at or before `end`. For 10-20 over 2-5, 12-18 and
// 25-30 of that info, the walk begins at 12-18, takes it, and stops at 2-5.
std::vector<int32_t> PieceTableMarks::FindReachedPermissions(
    int32_t start, int32_t end, int32_t info_index,
    const std::function<bool(const RangePermission&)>& reaches) const {
  std::vector<int32_t> result;
  for (int32_t i = PermissionUpperBound(end); i-- > 0;) {
    const RangePermission& permission = *range_permissions_->GetItem(i);
    // Other infos are skipped before the stop test below: where their permissions end says nothing
    // about this info's.
    if (permission.Properties().Index() != info_index) continue;
    if (reaches(permission)) {
      result.push_back(i);
    } else if (permission.NormalizedEnd() < start) {
      // Stopping here relies on the permissions of one info not overlapping each other, so that
      // those starting earlier also end earlier. Uniting on apply maintains this; a longer
      // permission of the same info that starts earlier would be missed.
      break;
    }
  }
  // ReplacePermissions deletes from the back of the list and therefore needs it ascending.
  std::ranges::reverse(result);
  return result;
}

// Finds a permission by value: both ends and the info must match, or the result is -1. Permissions
// of several infos may share a start, so the walk passes through all with this start and ends at
// the first with another.
int32_t PieceTableMarks::FindRangePermission(int32_t start, int32_t end, int32_t info_index) const {
  for (int32_t i = PermissionUpperBound(start); i-- > 0;) {
    const RangePermission& permission = *range_permissions_->GetItem(i);
    if (permission.Start() != start) break;
    if (permission.Properties().Index() == info_index && permission.NormalizedStart() == start &&
        permission.NormalizedEnd() == end)
      return i;
  }
  return -1;
}

// Takes the permissions at `indexes`, which must be ascending, out of the story, then puts `added`
// in. It fills the edit with what an undo needs: the objects taken, the ends of those added, and
// the runs touched by either. With both lists empty, the runs stay unset.
void PieceTableMarks::ReplacePermissions(RangePermissionEdit& edit,
                                         const std::vector<int32_t>& indexes,
                                         std::vector<std::unique_ptr<RangePermission>> added) {
  // Widens the edit's runs to one span over everything seen so far: runs 3-4 and then 7-9 give
  // 3-9, including the runs between them.
  auto cover = [&](const RangePermission& permission) {
    const PermissionRunRange runs = RunsOf(permission);
    if (!edit.runs) {
      edit.runs = runs;
      return;
    }
    edit.runs->start_run_index = std::min(edit.runs->start_run_index, runs.start_run_index);
    edit.runs->end_run_index = std::max(edit.runs->end_run_index, runs.end_run_index);
  };
  // Sized up front because the slots are filled from the back. The records thus end up in
  // ascending order, each with the index its permission had before the change.
  edit.taken.resize(indexes.size());
  // The highest index first, so that the lower ones stay where they are.
  for (size_t k = indexes.size(); k-- > 0;) {
    std::unique_ptr<CustomDocumentInterval> taken = range_permissions_->Delete(indexes[k], false);
    // The story's permission collection holds only permissions.
    edit.taken[k] = {.index = indexes[k],
                     .permission = std::unique_ptr<RangePermission>(
                         static_cast<RangePermission*>(taken.release()))};
    cover(*edit.taken[k].permission);
  }
  for (std::unique_ptr<RangePermission>& permission : added) {
    cover(*permission);
    // The ends are noted before the move, since the pointer is empty once the collection has taken
    // the permission.
    edit.added.emplace_back(permission->NormalizedStart(), permission->NormalizedEnd());
    range_permissions_->Add(std::move(permission));
  }
}

// Deletes as an undoable edit, and does nothing if neither the permission nor an equal one is in
// the story. Callers may therefore pass a copy, such as the clones the selection queries below
// return.
void PieceTableMarks::DeleteRangePermission(const RangePermission& permission, int32_t index_hint) {
  // The hint only saves a search. It is used when that very object sits at that index; a stale or
  // out-of-range hint falls back to IndexOf.
  int32_t index = index_hint >= 0 && index_hint < range_permissions_->Count() &&
                          range_permissions_->GetItem(index_hint) == &permission
                      ? index_hint
                      : range_permissions_->IndexOf(&permission);
  // A permission the story does not hold stands for the story's first one equal to it.
  for (int32_t i = 0; index < 0 && i < range_permissions_->Count(); ++i) {
    const RangePermission& item = *range_permissions_->GetItem(i);
    if (item.Properties().Index() == permission.Properties().Index() &&
        item.NormalizedStart() == permission.NormalizedStart() &&
        item.NormalizedEnd() == permission.NormalizedEnd())
      index = i;
  }
  if (index < 0) return;
  // The item is given the collection's own object, not the caller's, which may be just an equal
  // copy.
  piece_table_.DocumentModel()
      ->History()
      .Add(std::make_unique<DeleteRangePermissionHistoryItem>(*this,
                                                              *range_permissions_->GetItem(index)))
      ->Execute();
}

std::unique_ptr<RangePermission> PieceTableMarks::CreateRangePermission(int32_t start, int32_t end,
                                                                        int32_t info_index) {
  return std::make_unique<RangePermission>(&piece_table_, start, end, info_index);
}

// Moves the permissions of one info out of the story and into the result, which then owns them. No
// history item is recorded; AppendMergedRanges is the way to put them back.
RangePermissionMergedCollection PieceTableMarks::ExtractMergedRanges(int32_t info_index) {
  RangePermissionMergedCollection result;
  // Backwards, because a deletion shifts only the indexes already visited.
  for (int32_t i = range_permissions_->Count() - 1; i >= 0; --i) {
    if (range_permissions_->GetItem(i)->Properties().Index() != info_index) continue;
    std::unique_ptr<CustomDocumentInterval> taken = range_permissions_->Delete(i, false);
    // The story's permission collection holds only permissions.
    result.AddRaw(std::unique_ptr<RangePermission>(static_cast<RangePermission*>(taken.release())));
  }
  return result;
}

// Hands each permission over to the story's collection, leaving `ranges` without them. Like the
// extraction, it records no history item.
void PieceTableMarks::AppendMergedRanges(RangePermissionMergedCollection& ranges) {
  for (std::unique_ptr<RangePermission>& permission : ranges.TakeAll())
    range_permissions_->Add(std::move(permission));
}

std::vector<BookmarkBase*> PieceTableMarks::GetEntireRangePermissions(int32_t log_position,
                                                                      int32_t length) const {
  return range_permissions_->GetEntireBookmarksCore(log_position, length);
}

// Gathers copies of the permissions whose two ends are exactly those of a selected item: for a
// selected 10-20, a permission 5-25 does not count. Changing the copies leaves the story as it is.
RangePermissionMergedCollection PieceTableMarks::ObtainRangePermissionsMatchSelection() const {
  RangePermissionMergedCollection result;
  const Selection& selection = ModelSelection(piece_table_);
  for (int32_t i = 0; i < selection.Count(); ++i)
    ObtainRangePermissionsMatchSelectionItem(result, *selection.GetItem(i));
  return result;
}

void PieceTableMarks::ObtainRangePermissionsMatchSelectionItem(
    RangePermissionMergedCollection& result, const SelectionItem& item) const {
  for (int32_t i = 0; i < range_permissions_->Count(); ++i) {
    const RangePermission& permission = *range_permissions_->GetItem(i);
    if (permission.Start() == item.NormalizedStart() && permission.End() == item.NormalizedEnd())
      result.Add(permission.Clone());
  }
}

// Gathers copies of the permissions that cover a selected item, equal ends included: 5-25 and
// 10-20 both cover a selected 10-20. The search is repeated for each item, so a permission that
// covers two items appears twice in the result.
std::vector<std::unique_ptr<RangePermission>>
PieceTableMarks::ObtainRangePermissionsWithSelectionInside() const {
  std::vector<std::unique_ptr<RangePermission>> result;
  const Selection& selection = ModelSelection(piece_table_);
  for (int32_t i = 0; i < selection.Count(); ++i)
    ObtainRangePermissionsWithSelectionItemInside(result, *selection.GetItem(i));
  return result;
}

void PieceTableMarks::ObtainRangePermissionsWithSelectionItemInside(
    std::vector<std::unique_ptr<RangePermission>>& result, const SelectionItem& item) const {
  for (int32_t i = 0; i < range_permissions_->Count(); ++i) {
    const RangePermission& permission = *range_permissions_->GetItem(i);
    if (permission.Start() <= item.NormalizedStart() && permission.End() >= item.NormalizedEnd())
      result.push_back(permission.Clone());
  }
}

bool PieceTableMarks::IsPermissionGranted(const RangePermission& permission) const {
  return document_.AuthenticationOptions().GrantsRange(permission.UserName(), permission.Group());
}

bool PieceTableMarks::CanEditRange(int32_t start, int32_t end) {
  return range_editable_checker_->CanEditRange(start, end);
}

bool PieceTableMarks::CanEditRangeLength(int32_t start, int32_t length) {
  // In 64 bits, then held in range: both may come from anywhere.
  const int64_t end = int64_t{start} + length;
  // A start of 2,000,000,000 with a length of 1,000,000,000 sums to 3,000,000,000, which is held
  // at 2,147,483,647 instead of wrapping round to a negative end.
  return CanEditRange(start, static_cast<int32_t>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX)));
}

bool PieceTableMarks::CanEditSelection() {
  const Selection& selection = ModelSelection(piece_table_);
  // The model's selection may lie in another story, whose positions mean nothing here. This is
  // tested before protection, so the answer is false for such a selection even in an unprotected
  // document.
  if (selection.PieceTable() != &piece_table_) return false;
  if (!document_.Protection().IsDocumentProtectionEnabled()) return true;
  std::vector<SelectionItem*> items;
  for (int32_t i = 0; i < selection.Count(); ++i) items.push_back(selection.GetItem(i));
  return CanEditSelectionItems(items);
}

bool PieceTableMarks::CanEditSelectionItems(const std::vector<SelectionItem*>& items) {
  // Checked again here because this method can also be called with items of the caller's own.
  // Under protection every item must be editable, so a single refused one refuses them all; an
  // empty list is accepted.
  if (!document_.Protection().IsDocumentProtectionEnabled()) return true;
  return std::ranges::all_of(items, [&](const SelectionItem* item) {
    return CanEditRange(item->NormalizedStart(), item->NormalizedEnd());
  });
}

// ---------------------------------------------------------------------------------------------
// Custom marks and comments

CustomMark* PieceTableMarks::CreateCustomMark(int32_t, std::any) { ThrowNotImplementedException(); }

CustomMark* PieceTableMarks::CreateCustomMarkCore(int32_t, std::any) {
  ThrowNotImplementedException();
}

void PieceTableMarks::DeleteCustomMark(int32_t) { ThrowNotImplementedException(); }

void PieceTableMarks::DeleteCustomMarkCore(int32_t) { ThrowNotImplementedException(); }

void PieceTableMarks::InsertCustomMark(int32_t, std::unique_ptr<CustomMark>) {
  ThrowNotImplementedException();
}

void PieceTableMarks::CreateComment(int32_t, int32_t) { ThrowNotImplementedException(); }

void PieceTableMarks::CreateCommentCore(int32_t, int32_t) { ThrowNotImplementedException(); }

void PieceTableMarks::DeleteComment(int32_t) { ThrowNotImplementedException(); }

void PieceTableMarks::DeleteCommentCore(int32_t) { ThrowNotImplementedException(); }

void PieceTableMarks::GetEntireComments(int32_t, int32_t) const { ThrowNotImplementedException(); }

}  // namespace qw
