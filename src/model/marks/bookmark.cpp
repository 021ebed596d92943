/*
 * Keeps the ends of bookmarks and range permissions on their text as runs come and go, and answers
 * questions about names, overlaps and colours. A removal may record its notification id for an
 * end; a later insertion with that id reads the record and moves the end past the restored run.
 * Permissions in a story's collection take insertions and merges through a sorted boundary list
 * instead, so ends that meet are settled together. Lookups by name rest on caches built at the
 * first query, extended on insertion and dropped on removal or renaming.
 */
#include "model/marks/bookmark.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "model/marks/bookmark_boundaries.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_document_model.h"
#include "model/story/story_tiers.h"

namespace qw {

std::u16string CaseFolded(std::u16string_view text) {
  if (text.empty()) return {};
  // Folding can lengthen text, so each input unit gets room for three: the six units of "Straße"
  // get eighteen and come back as the seven of "strasse". ICU reports the real length, and the
  // buffer is then cut to it.
  std::u16string result(text.size() * 3, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      u_strFoldCase(result.data(), static_cast<int32_t>(result.size()), text.data(),
                    static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
  // Folding never grows a text threefold; keep the text as it is should ICU refuse it.
  if (U_FAILURE(status)) return std::u16string(text);
  result.resize(static_cast<size_t>(length));
  return result;
}

bool SameTextIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return CaseFolded(a) == CaseFolded(b);
}

// ---------------------------------------------------------------------------------------------
// HistoryNotificationsAccessor

bool ShouldChangeForNotification(const NotificationIdList& ids, int32_t history_notification_id) {
  if (!ids.has_value() || history_notification_id == 0) return false;
  return ids->Contains(history_notification_id);
}

void HistoryNotificationsAccessor::AddChangeNotificationId(int32_t history_notification_id) {
  if (history_notification_id == 0) return;
  if (!ids_->has_value()) ids_->emplace();
  (*ids_)->Insert(history_notification_id);
}

// ---------------------------------------------------------------------------------------------
// BookmarkBase

BookmarkBase::BookmarkBase(SimplePieceTable* piece_table, int32_t start, int32_t end,
                           bool force_update_interval)
    : VisitableDocumentInterval(piece_table), force_update_interval_(force_update_interval) {
  SetStart(start);
  SetEnd(end);
}

SimplePieceTable* BookmarkBase::PieceTable() const {
  return AsSimplePieceTable(CustomDocumentInterval::PieceTable());
}

bool BookmarkBase::ShouldUpdatePositions() const {
  if (force_update_interval_) return true;
  const CustomDocumentModelDeferredChanges* deferred =
      PieceTable()->DocumentModel()->DeferredChanges();
  return !deferred || !deferred->IsSetContentMode();
}

void BookmarkBase::UpdateStartPosition() {
  if (ShouldUpdatePositions()) VisitableDocumentInterval::UpdateStartPosition();
}

void BookmarkBase::UpdateEndPosition() {
  if (ShouldUpdatePositions()) VisitableDocumentInterval::UpdateEndPosition();
}

// Calls the base versions by name to get past the ShouldUpdatePositions test in the overrides, so
// it also works during content setting; the text must be in place by then.
void BookmarkBase::UpdateInterval() {
  VisitableDocumentInterval::UpdateStartPosition();
  VisitableDocumentInterval::UpdateEndPosition();
}

// Returns whether the position moved. One in the run at the insertion index moves if it lies past
// that run's start, or if this insertion undoes a removal recorded for it. With a run of length 3
// inserted at index 4, a position at 20 in run 4, which starts at 18, goes to run 5, start 21, log
// position 23. At 18 it would stay, now at the start of the new run.
bool BookmarkBase::MoveOnRunInserted(DocumentModelPosition& pos, NotificationIdList& ids,
                                     const RunInserted& n) {
  const bool after = n.new_run_index < pos.RunIndex();
  const bool at = n.new_run_index == pos.RunIndex() &&
                  (pos.GetRunOffset() > 0 ||
                   HistoryNotificationsAccessor(ids).ShouldChange(n.history_notification_id));
  if (!after && !at) return false;
  pos.SetRunIndex(pos.RunIndex() + 1);
  pos.SetRunStartLogPosition(pos.RunStartLogPosition() + n.length);
  pos.SetLogPosition(pos.LogPosition() + n.length);
  return true;
}

bool BookmarkBase::MoveOnRunRemoved(DocumentModelPosition& pos, NotificationIdList& ids,
                                    const RunRemoved& n) {
  if (n.run_index == pos.RunIndex()) {
    // The position moves to where the removed run began, now the start of the next run.
    pos.SetLogPosition(pos.RunStartLogPosition());
    return true;
  }
  if (n.run_index > pos.RunIndex()) return false;
  // The removed run ended exactly here: its undo must put the text back before this end.
  if (n.run_index + 1 == pos.RunIndex() && pos.GetRunOffset() == 0)
    HistoryNotificationsAccessor(ids).AddChangeNotificationId(n.history_notification_id);
  // Run start and log position drop by the same length, so the offset in the run is kept: with run
  // 3 of length 4 removed, run 5, start 20, log position 23 becomes run 4, start 16, log position
  // 19. The junction test above needs the old run index, so it comes first.
  pos.SetRunIndex(pos.RunIndex() - 1);
  pos.SetRunStartLogPosition(pos.RunStartLogPosition() - n.length);
  pos.SetLogPosition(pos.LogPosition() - n.length);
  return true;
}

// Each end is tested against its own recorded ids, so one insertion can move the end and leave the
// start. Both are in place before the single OnChanged call.
void BookmarkBase::OnRunInsertedCore(const RunInserted& n) {
  const bool start = MoveOnRunInserted(MutableInterval().Start(), start_change_ids_, n);
  const bool end = MoveOnRunInserted(MutableInterval().End(), end_change_ids_, n);
  OnChanged({.start_changed = start, .end_changed = end});
}

void BookmarkBase::OnRunRemovedCore(const RunRemoved& n) {
  const bool start = MoveOnRunRemoved(MutableInterval().Start(), start_change_ids_, n);
  const bool end = MoveOnRunRemoved(MutableInterval().End(), end_change_ids_, n);
  OnChanged({.start_changed = start, .end_changed = end});
}

// ---------------------------------------------------------------------------------------------
// Bookmark

bool Bookmark::IsNameValid(std::u16string_view name) {
  // Each test sees one UTF-16 unit, so a letter stored as a surrogate pair is refused. Only the
  // local view is trimmed: " Part_2 " passes but the caller's text keeps its blanks, while "2Part"
  // and "_part" fail on the first character.
  auto blank = [](char16_t c) { return u_isUWhiteSpace(c) != 0; };
  while (!name.empty() && blank(name.front())) name.remove_prefix(1);
  while (!name.empty() && blank(name.back())) name.remove_suffix(1);
  if (name.empty()) return true;
  if (!u_isalpha(name.front())) return false;
  return std::ranges::all_of(name,
                             [](char16_t c) { return u_isalpha(c) || u_isdigit(c) || c == u'_'; });
}

void Bookmark::Delete(int32_t index) { MarksOf(*PieceTable()).DeleteBookmarkCore(index); }

void Bookmark::SetName(std::u16string value) {
  name_ = std::move(value);
  // The caches are keyed by the old name, and the freed name may make a skipped suffix usable
  // again, so all of them go and are rebuilt on demand. A bookmark outside a collection has
  // nothing to drop.
  if (Owner()) Owner()->DropNameIndex();
}

// ---------------------------------------------------------------------------------------------
// RangePermission

RangePermission::RangePermission(SimplePieceTable* piece_table, int32_t start, int32_t end)
    : BookmarkBase(piece_table, start, end, false), properties_(piece_table) {}

RangePermission::RangePermission(SimplePieceTable* piece_table, int32_t start, int32_t end,
                                 int32_t properties_index)
    : RangePermission(piece_table, start, end) {
  properties_.SetIndexInitial(properties_index);
}

// The ends are copied as they stand, without normalizing. Recorded notification ids and the
// can-expand flag are not carried over; the copy starts with no ids and with expansion on.
std::unique_ptr<RangePermission> RangePermission::Clone() const {
  auto result =
      std::make_unique<RangePermission>(PieceTable(), Start(), End(), properties_.Index());
  result->SetGroup(Group());
  result->SetUserName(UserName());
  return result;
}

std::unique_ptr<RangePermission> RangePermission::Union(const RangePermission& other) const {
  return std::make_unique<RangePermission>(
      PieceTable(), std::min(NormalizedStart(), other.NormalizedStart()),
      std::max(NormalizedEnd(), other.NormalizedEnd()), properties_.Index());
}

RangePermission::SubtractResult RangePermission::Subtract(const RangePermission& interval) const {
  SubtractResult result;
  if (!IntersectsWithExcludingBounds(&interval)) return result;
  result.overlaps = true;
  if (interval.Contains(this)) return result;
  auto piece = [&](int32_t start, int32_t end) {
    result.pieces.push_back(
        std::make_unique<RangePermission>(PieceTable(), start, end, properties_.Index()));
  };
  const int32_t start = NormalizedStart();
  const int32_t end = NormalizedEnd();
  // The strict comparisons keep empty pieces out: [0, 10] less [3, 5] gives [0, 3] and [5, 10],
  // while [0, 10] less [0, 5] gives only [5, 10].
  if (Contains(&interval)) {
    if (start < interval.NormalizedStart()) piece(start, interval.NormalizedStart());
    if (interval.NormalizedEnd() < end) piece(interval.NormalizedEnd(), end);
  } else if (start < interval.NormalizedStart()) {
    piece(start, interval.NormalizedStart());
  } else {
    piece(interval.NormalizedEnd(), end);
  }
  return result;
}

void RangePermission::Delete(int32_t index) {
  MarksOf(*PieceTable()).DeleteRangePermission(*this, index);
}

// ---------------------------------------------------------------------------------------------
// Collections

void BookmarkBaseCollection::Clear() {
  for (int32_t i = Count() - 1; i >= 0; --i) Delete(i);
}

void BookmarkBaseCollection::UpdateIntervals() {
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->UpdateInterval();
}

BookmarkBaseList BookmarkBaseCollection::GetEntireBookmarksCore(int32_t start,
                                                                int32_t length) const {
  // In 64 bits: both come from callers and their sum may pass the 32-bit range.
  const int64_t end = int64_t{start} + length;
  BookmarkBaseList result;
  for (int32_t i = 0; i < Count(); ++i) {
    BookmarkBase* item = GetItem(i);
    // The last test drops an empty item at the end of the range: for start 5 and length 5, [5, 10]
    // and an empty item at 5 are taken, but an empty one at 10 is not. A length of zero therefore
    // finds nothing.
    if (item->Start() >= start && item->End() <= end && item->Start() < end) result.push_back(item);
  }
  return result;
}

BookmarkCollection::BookmarkCollection(CustomPieceTable* piece_table)
    : BookmarkBaseCollection(piece_table) {
  // Caches not yet built are left alone, since the first query reads every name anyway. Suffix
  // hints stay valid because another name can only take suffixes, not free them.
  Inserted().Add([this](DocumentIntervalCollection*, const DocumentIntervalEventArgs& args) {
    Bookmark& bookmark = *GetItem(args.Index());
    bookmark.SetOwner(this);
    if (folded_names_) folded_names_->insert(CaseFolded(bookmark.Name()));
    if (names_) {
      const auto [it, added] = names_->try_emplace(bookmark.Name(), &bookmark);
      // A second bookmark of the same name turns the entry to null instead of keeping the first
      // pointer, because the newcomer may stand earlier in index order.
      if (!added) it->second = nullptr;
    }
  });
  Removed().Add(
      [this](DocumentIntervalCollection*, const DocumentIntervalEventArgs&) { DropNameIndex(); });
}

// The argument must already be folded with CaseFolded, as the set holds folded names only.
bool BookmarkCollection::ContainsFoldedName(const std::u16string& folded_name) const {
  if (!folded_names_) {
    folded_names_.emplace();
    for (int32_t i = 0; i < Count(); ++i) folded_names_->insert(CaseFolded(GetItem(i)->Name()));
  }
  return folded_names_->contains(folded_name);
}

int32_t BookmarkCollection::NameSuffixHint(const std::u16string& folded_name) const {
  auto it = suffix_hints_.find(folded_name);
  return it == suffix_hints_.end() ? 1 : it->second;
}

// No entry means no such bookmark, a pointer is the only holder, and a null entry means several
// holders, found by walking in index order. With "a", "b", "a" in the collection, "b" comes
// straight from the map and "a" takes the walk to index 0.
Bookmark* BookmarkCollection::FindByName(std::u16string_view name) const {
  if (!names_) {
    names_.emplace();
    for (int32_t i = 0; i < Count(); ++i) {
      const auto [it, added] = names_->try_emplace(GetItem(i)->Name(), GetItem(i));
      if (!added) it->second = nullptr;
    }
  }
  const auto found = names_->find(std::u16string(name));
  if (found == names_->end()) return nullptr;
  if (found->second) return found->second;
  for (int32_t i = 0; i < Count(); ++i)
    if (GetItem(i)->Name() == name) return GetItem(i);
  return nullptr;
}

RangePermissionCollection::RangePermissionCollection(CustomPieceTable* piece_table)
    : BookmarkBaseCollection(piece_table) {}

RangePermissionCollection::~RangePermissionCollection() = default;

RangePermissionBoundaryList RangePermissionCollection::Boundaries() const {
  RangePermissionBoundaryList boundaries;
  // Only permissions are ever added here (Add above).
  for (CustomDocumentInterval* interval : TouchedIntervals()) {
    auto& permission = static_cast<RangePermission&>(*interval);
    boundaries.push_back(std::make_unique<RangePermissionStartBoundary>(permission));
    boundaries.push_back(std::make_unique<RangePermissionEndBoundary>(permission));
  }
  // Sorting by log position puts ends that meet side by side, which the updater needs to find a
  // group; it settles the order within the group itself.
  std::ranges::stable_sort(boundaries, [](const auto& a, const auto& b) {
    return CompareBoundaryPositions(*a, *b) < 0;
  });
  return boundaries;
}

void RangePermissionCollection::OnRunInsertedCore(const RunInserted& n) {
  if (Count() == 0) return;
  RangePermissionBoundaryList boundaries = Boundaries();
  RangePermissionBoundaryUpdater(*AsSimplePieceTable(PieceTable()),
                                 std::make_unique<RunInsertedUpdateStrategy>(n))
      .Update(boundaries);
}

void RangePermissionCollection::OnRunMergedCore(const RunMerged& n) {
  if (Count() == 0) return;
  RangePermissionBoundaryList boundaries = Boundaries();
  RangePermissionBoundaryUpdater(*AsSimplePieceTable(PieceTable()),
                                 std::make_unique<RunMergedUpdateStrategy>(n))
      .Update(boundaries);
}

bool RangePermissionCollectionEx::Contains(const RangePermission& interval) const {
  return std::ranges::any_of(items_, [&](const auto& item) {
    return item.get() == &interval || item->Contains(&interval);
  });
}

void RangePermissionCollectionEx::Add(std::unique_ptr<RangePermission> permission) {
  if (Contains(*permission)) return;
  std::vector<std::unique_ptr<RangePermission>> kept;
  // One pass is enough while the held permissions do not touch one another, since growing by one
  // of them cannot reach another already kept. With [0, 5] and [8, 12] held, adding [5, 8] gives
  // [0, 8], then [0, 12]. The result has the properties of the last held permission it met.
  for (auto& item : items_) {
    if (item->IntersectsWith(permission.get())) {
      permission = item->Union(*permission);
    } else {
      kept.push_back(std::move(item));
    }
  }
  kept.push_back(std::move(permission));
  items_ = std::move(kept);
}

void RangePermissionCollectionEx::Remove(const RangePermission& interval) {
  std::vector<std::unique_ptr<RangePermission>> kept;
  std::vector<std::unique_ptr<RangePermission>> pieces;
  for (auto& item : items_) {
    RangePermission::SubtractResult rest = item->Subtract(interval);
    if (!rest.overlaps) {
      kept.push_back(std::move(item));
      continue;
    }
    for (auto& piece : rest.pieces) pieces.push_back(std::move(piece));
  }
  for (auto& piece : pieces) kept.push_back(std::move(piece));
  items_ = std::move(kept);
}

void RangePermissionCollectionEx::AddRange(std::vector<std::unique_ptr<RangePermission>> to_add) {
  for (auto& permission : to_add) items_.push_back(std::move(permission));
}

std::vector<std::unique_ptr<RangePermission>> RangePermissionCollectionEx::RemoveCore(
    const RangePermissionList& to_remove) {
  std::vector<std::unique_ptr<RangePermission>> removed;
  for (const RangePermission* permission : to_remove) {
    auto it =
        std::ranges::find_if(items_, [&](const auto& item) { return item.get() == permission; });
    if (it == items_.end()) continue;
    removed.push_back(std::move(*it));
    items_.erase(it);
  }
  return removed;
}

// ---------------------------------------------------------------------------------------------
// RangePermissionColorer

uint32_t RangePermissionColorer::NextPaletteColor() {
  static constexpr std::array<uint32_t, 8> kPalette = {
      0xFFD5D5FF, 0xFFFFD5FF, 0xFFFFE6D5, 0xFFD5FFFE,
      0xFFFFFED5, 0xFFE9E9E9, 0xFFFFD5D5, 0xFFD5FFD5,
  };
  // The counter is shared by all colorers and Reset leaves it alone. Being unsigned it wraps at
  // 2^32, a multiple of 8, so the cycle goes on without a jump.
  static std::atomic<uint32_t> next{0};
  return kPalette[next.fetch_add(1) % kPalette.size()];
}

uint32_t RangePermissionColorer::GetColor(const RangePermission& permission) {
  std::u16string key = permission.UserName();
  if (!permission.Group().empty()) key += u":" + permission.Group();
  auto [it, inserted] = range_colors_.try_emplace(std::move(key), 0);
  if (inserted) it->second = NextPaletteColor();
  return it->second;
}

}  // namespace qw
