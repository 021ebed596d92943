/*
 * Keeps a story's selection as a list of intervals, the last of which is the active one that the
 * setters move. Each item's change event is forwarded through the selection's own, so items_ and
 * tokens_ must stay parallel: an item and its subscription share an index and are added and
 * removed together. BeginUpdate locks the item active at that moment and stacks it in
 * locked_items_, from which EndUpdate or CancelUpdate takes it back. Edits to the story arrive as
 * structure notifications and are passed to the items if they concern the same piece table.
 * Initialize must run first, since most methods count on at least one item.
 */
#include "model/story/selection.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "base/exception.h"
#include "model/core/custom_piece_table.h"
#include "model/core/paragraph_base.h"
#include "model/story/inline_picture_run.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/simple_piece_table.h"
#include "model/story/story_tiers.h"

namespace qw {
namespace {

// The item the matching BeginUpdate locked, taken off the list; null when there is none.
SelectionItem* TakeLastLocked(std::vector<SelectionItem*>& locked_items) {
  // A null entry also comes back as null: it stands for an item removed while locked. It is popped
  // all the same, so nested begin and end calls stay paired.
  if (locked_items.empty()) return nullptr;
  SelectionItem* item = locked_items.back();
  locked_items.pop_back();
  return item;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SelectionItem

void SelectionItem::SetEnd(int32_t value) {
  left_offset_ = 0;
  right_offset_ = 0;
  ChangeableDocumentInterval::SetEnd(value);
}

void SelectionItem::SetStart(int32_t value) {
  left_offset_ = 0;
  right_offset_ = 0;
  ChangeableDocumentInterval::SetStart(value);
}

// Any change drops the previous-box flag, so a caller that wants it must set it after moving the
// ends.
void SelectionItem::OnChangedCore() {
  use_previous_box_bounds_ = false;
  NotifyChanged();
}

// Under a lock the change is just recorded in changed_; otherwise the event goes out at once.
void SelectionItem::NotifyChanged() {
  if (IsUpdateLocked())
    changed_ = true;
  else
    RaiseChanged();
}

void SelectionItem::RaiseChanged() { changed_event_.Invoke(this, EventArgs::Empty()); }

int32_t SelectionItem::GetStartParagraphIndex() const {
  return PieceTable()->FindParagraphIndex(NormalizedStart(), false);
}

// The end is exclusive, so a non-empty selection looks up the character before it. With a
// paragraph at 0..9, the selection 3..10 looks up 9 and stays in that paragraph, while a caret at
// 10 looks up 10 itself.
int32_t SelectionItem::GetEndParagraphIndex() const {
  const int32_t end = NormalizedEnd();
  const int32_t at = end > 0 && end != NormalizedStart() ? end - 1 : end;
  return PieceTable()->FindParagraphIndex(at, false);
}

// The result is in start and end, which come out in ascending order; the callers below ignore the
// return value. A non-empty selection is never widened, whatever `allow` says.
bool SelectionItem::IsExpandedToWord(bool allow, DocumentModelPosition& start,
                                     DocumentModelPosition& end) const {
  const RunInfo& interval = Interval();
  if (Start() < End()) {
    start = interval.Start();
    end = interval.End();
    return true;
  }
  // A selection made backwards is turned round: start 9 and end 4 give 4 and 9.
  if (End() < Start()) {
    start = interval.End();
    end = interval.Start();
    return true;
  }
  start = interval.Start();
  end = interval.Start();
  if (!allow) return true;
  WordsDocumentModelIterator words(AsSimplePieceTable(PieceTable()));
  const DocumentModelPosition& pos = interval.Start();
  // A caret outside a word, or right where an element begins, stays an empty range; elsewhere
  // inside a word it grows to the boundaries on both sides.
  if (!words.IsInsideWord(pos) || words.IsNewElement(pos)) return true;
  start = words.MoveBack(pos);
  end = words.MoveForward(pos);
  return true;
}

DocumentModelPosition SelectionItem::CalculateStartPosition(bool allow_selection_expanding) const {
  DocumentModelPosition start = Interval().Start();
  DocumentModelPosition end = start;
  IsExpandedToWord(allow_selection_expanding, start, end);
  return start;
}

DocumentModelPosition SelectionItem::CalculateEndPosition(bool allow_selection_expanding) const {
  DocumentModelPosition start = Interval().Start();
  DocumentModelPosition end = start;
  IsExpandedToWord(allow_selection_expanding, start, end);
  return end;
}

// ---------------------------------------------------------------------------------------------
// Selection

Selection::Selection(CustomPieceTable* piece_table) : SimpleSelection(piece_table) {}

// The handlers hold a raw pointer to this selection, so they are taken off before it goes away.
Selection::~Selection() {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->Changed().Remove(tokens_[i]);
}

// A second call does nothing. Loops below start from items_.size() - 1, which is unsigned and
// would wrap on an empty list, hence the first item made here.
void Selection::Initialize() {
  if (!items_.empty()) return;
  std::unique_ptr<SelectionItem> item = CreateSelectionItem(PieceTable());
  item->SetIsSelectionInTable(false);
  item->SetGeneration(0);
  Subscribe(*item);
  items_.push_back(std::move(item));
}

std::unique_ptr<SelectionItem> Selection::CreateSelectionItem(CustomPieceTable* piece_table) {
  return std::make_unique<SelectionItem>(piece_table);
}

// Appends the token, so the caller must append the item to items_ as well before anything uses the
// indexes.
void Selection::Subscribe(SelectionItem& item) {
  tokens_.push_back(item.Changed().Add([this](SelectionItem*, const EventArgs& args) {
    if (!Changed().IsEmpty()) Changed().Invoke(this, args);
  }));
}

// Entries for the item in locked_items_ are nulled, not erased: each still answers one
// BeginUpdate, and the matching EndUpdate then skips the dead item. This and the unsubscribing
// come before the erase, which destroys the item.
void Selection::RemoveAt(size_t index) {
  std::replace(locked_items_.begin(), locked_items_.end(), items_[index].get(),
               static_cast<SelectionItem*>(nullptr));
  items_[index]->Changed().Remove(tokens_[index]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(index));
}

// Same steps as RemoveAt for the items first .. first + count - 1; the whole range is detached
// before the two lists are erased.
void Selection::RemoveRange(size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) {
    std::replace(locked_items_.begin(), locked_items_.end(), items_[i].get(),
                 static_cast<SelectionItem*>(nullptr));
    items_[i]->Changed().Remove(tokens_[i]);
  }
  const auto begin = static_cast<std::ptrdiff_t>(first);
  const auto end = static_cast<std::ptrdiff_t>(first + count);
  items_.erase(items_.begin() + begin, items_.begin() + end);
  tokens_.erase(tokens_.begin() + begin, tokens_.begin() + end);
}

// With previous box bounds on, the end counts as one position earlier, but not below 0.
int32_t Selection::VirtualEnd() const {
  const SelectionItem* active = ActiveSelection();
  return active->UsePreviousBoxBounds() ? std::max(0, active->End() - 1) : active->End();
}

// The last selected position: 4..9 gives 8, and an empty selection gives its own position.
int32_t Selection::NormalizedVirtualEnd() const {
  return Length() != 0 ? NormalizedEnd() - 1 : NormalizedEnd();
}

void Selection::SetUsePreviousBoxBounds(bool value) {
  if (ActiveSelection()->UsePreviousBoxBounds() != value)
    ActiveSelection()->SetUsePreviousBoxBounds(value);
}

// Equal bounds count as covered. The walk starts just before the active item and goes down, so a
// removal does not shift the indexes still to visit.
void Selection::RemoveCoveredByActive() {
  SelectionItem* active = ActiveSelection();
  for (size_t i = items_.size() - 1; i-- > 0;) {
    SelectionItem* item = items_[i].get();
    if (active->NormalizedStart() <= item->NormalizedStart() &&
        item->NormalizedEnd() <= active->NormalizedEnd())
      RemoveAt(i);
  }
}

// Both comparisons are strict: an item 5..10 goes for the value 7 but stays for 5 or 10.
void Selection::RemoveHoldingEnd(int32_t value) {
  for (size_t i = items_.size() - 1; i-- > 0;) {
    SelectionItem* item = items_[i].get();
    if (item->NormalizedStart() < value && value < item->NormalizedEnd()) RemoveAt(i);
  }
}

void Selection::SetStart(int32_t value) {
  ActiveSelection()->SetStart(value);
  RemoveCoveredByActive();
}

void Selection::SetEnd(int32_t value) {
  ActiveSelection()->SetEnd(value);
  RemoveHoldingEnd(value);
}

void Selection::TryMergeByActiveSelection() {
  RemoveCoveredByActive();
  RemoveHoldingEnd(ActiveSelection()->End());
}

// Moves both ends on the item itself and prunes the list once, at the final interval. Going from
// 0..2 to 20..30 through Selection::SetStart would pass through 2..20 and wrongly drop an item at
// 5..8.
void Selection::SetInterval(int32_t start, int32_t end) {
  ActiveSelection()->SetStart(start);
  ActiveSelection()->SetEnd(end);
  TryMergeByActiveSelection();
}

bool Selection::IsSelectionChanged() const {
  return std::any_of(items_.begin(), items_.end(), [](const auto& i) { return i->IsChanged(); });
}

void Selection::SetIsSelectionChanged(bool value) {
  for (auto& item : items_) item->SetIsChanged(value);
}

// The locked item is remembered because another may be active by the time of the matching
// EndUpdate, and the lock has to come off the one that got it.
void Selection::BeginUpdate() {
  ActiveSelection()->BeginUpdate();
  locked_items_.push_back(ActiveSelection());
  SimpleSelection::BeginUpdate();
}

void Selection::EndUpdate() {
  if (SelectionItem* item = TakeLastLocked(locked_items_)) item->EndUpdate();
  SimpleSelection::EndUpdate();
}

void Selection::CancelUpdate() {
  if (SelectionItem* item = TakeLastLocked(locked_items_)) item->CancelUpdate();
  SimpleSelection::CancelUpdate();
}

// Raised through the active item, whose handler from Subscribe passes it on to the selection's
// listeners.
void Selection::OnLastEndUpdateCore() {
  if (ActiveSelectionChanged()) ActiveSelection()->NotifyChanged();
}

// Cancelling does not bring back added or removed items, so a changed active item is announced
// here too.
void Selection::OnLastCancelUpdateCore() {
  if (ActiveSelectionChanged()) ActiveSelection()->NotifyChanged();
}

// Being appended last makes the new item the active one.
void Selection::AddSelection(std::unique_ptr<SelectionItem> item) {
  Subscribe(*item);
  items_.push_back(std::move(item));
  SetActiveSelectionChanged(true);
}

void Selection::BeginMultiSelection(CustomPieceTable* piece_table) {
  BeginMultiSelection(std::make_unique<SelectionItem>(piece_table));
}

// Each call opens a new generation, the number by which later clean-up tells which items were
// selected together.
void Selection::BeginMultiSelection(std::unique_ptr<SelectionItem> item) {
  SelectionItem* added = item.get();
  AddSelection(std::move(item));
  ++selection_generation_;
  added->SetGeneration(selection_generation_);
}

void Selection::ClearMultiSelection(int32_t clear_from) {
  // Items before clearFrom and the active item stay; a bad clearFrom removes nothing.
  const int32_t n = Count() - clear_from - 1;
  // With 5 items and clear_from 1, n is 3: items 1 to 3 go, 0 and 4 stay. A negative clear_from
  // would make n too large, so it is tested separately.
  const bool removed = clear_from >= 0 && n > 0;
  if (removed) RemoveRange(static_cast<size_t>(clear_from), static_cast<size_t>(n));
  SelectionItem* last = ActiveSelection();
  last->SetIsSelectionInTable(false);
  last->SetIsCovered(false);
  last->SetGeneration(0);
  selection_generation_ = 0;
  if (removed) SetActiveSelectionChanged(true);
}

// Drops empty items from the back but stops at one, so if all are empty the first survives.
void Selection::ClearOutdatedItems() {
  for (size_t i = items_.size(); i-- > 0;) {
    if (items_.size() <= 1) break;
    if (items_[i]->Length() == 0) {
      RemoveAt(i);
      SetActiveSelectionChanged(true);
    }
  }
}

// Limited to table items of the current generation; the active item stays even if it matches.
void Selection::ClearSelectionInTable() {
  for (size_t i = items_.size() - 1; i-- > 0;) {
    SelectionItem* item = items_[i].get();
    if (item->IsSelectionInTable() && item->Generation() == selection_generation_) RemoveAt(i);
  }
}

void Selection::RemoveIntersectedSelectionItems(int32_t last_inserted_items_count) {
  if (items_.empty()) return;
  const size_t inserted =
      std::min(items_.size(), static_cast<size_t>(std::max(last_inserted_items_count, 0)));
  const size_t older = items_.size() - inserted;
  std::vector<int32_t> generations;
  for (size_t a = older; a < items_.size(); ++a) {
    const SelectionItem& added = *items_[a];
    for (size_t d = 0; d < older; ++d) {
      const SelectionItem& item = *items_[d];
      // Shortcut for neighbours of the generation noted last; the search below keeps the others
      // from being noted twice.
      if (!generations.empty() && generations.back() == item.Generation()) continue;
      const bool end_inside = item.NormalizedStart() < added.NormalizedEnd() &&
                              added.NormalizedEnd() < item.NormalizedEnd();
      const bool start_inside = item.NormalizedStart() < added.NormalizedStart() &&
                                added.NormalizedStart() < item.NormalizedEnd();
      const bool covers = added.NormalizedStart() <= item.NormalizedStart() &&
                          item.NormalizedEnd() <= added.NormalizedEnd();
      if ((end_inside || start_inside || covers) &&
          std::find(generations.begin(), generations.end(), item.Generation()) == generations.end())
        generations.push_back(item.Generation());
    }
  }
  if (generations.empty()) return;
  // Just the older items are visited, so the new ones survive even if they share a listed
  // generation.
  for (size_t d = older; d-- > 0;) {
    if (std::find(generations.begin(), generations.end(), items_[d]->Generation()) !=
        generations.end())
      RemoveAt(d);
  }
}

void Selection::Delete(int32_t index) {
  // The list is never left empty: deleting the only item is refused like an index outside it.
  if (index < 0 || index >= Count() || Count() == 1) ThrowListIndexError(index);
  BeginUpdate();
  // Must be worked out before the removal, while Count() still includes the item: deleting the
  // last one makes its predecessor active.
  SetActiveSelectionChanged(index == Count() - 1);
  RemoveAt(static_cast<size_t>(index));
  SetIsSelectionChanged(true);
  EndUpdate();
}

// Cuts rs..re, given in either order, out of every item. Items that only touch the range are left
// as they are.
void Selection::Unselect(int32_t rs, int32_t re) {
  if (re < rs) std::swap(rs, re);
  BeginUpdate();
  // Ends the update on every way out, including an exception from Delete.
  struct Ender {
    Selection* s;
    ~Ender() { s->EndUpdate(); }
  } ender{this};
  // Going backwards keeps the remaining indexes valid through deletions, and the tails appended by
  // a split are not visited again.
  for (size_t i = items_.size(); i-- > 0;) {
    SelectionItem* item = items_[i].get();
    const int32_t is = item->NormalizedStart();
    const int32_t ie = item->NormalizedEnd();
    if (rs <= is && ie <= re) {
      if (items_.size() > 1)
        Delete(static_cast<int32_t>(i));
      else {
        // The only item cannot be deleted, so it shrinks to a caret at the start of the range.
        item->SetStart(rs);
        item->SetEnd(rs);
      }
    } else if (is < rs && re < ie) {
      // The range lies strictly inside: cutting 4..6 from 2..10 leaves 2..4 here and appends
      // 6..10, which becomes the active item.
      auto tail = std::make_unique<SelectionItem>(PieceTable());
      tail->SetStart(re);
      tail->SetEnd(ie);
      item->SetStart(is);
      item->SetEnd(rs);
      AddSelection(std::move(tail));
    } else if (is < rs && rs < ie) {
      // The item's end is cut off: 2..8 without 6..12 becomes 2..6. Setting the start as well puts
      // a backwards item in ascending order.
      item->SetStart(is);
      item->SetEnd(rs);
    } else if (rs <= is && is < re && re < ie) {
      // The item's beginning is cut off: 4..10 without 2..6 becomes 6..10. The end is written
      // first, so a backwards item never has its start beyond its end on the way.
      item->SetEnd(ie);
      item->SetStart(re);
    }
  }
}

// A selection of any length but 1 is refused before the run at its start is looked at.
bool Selection::IsInlinePictureSelected() const {
  if (Length() != 1) return false;
  const RunInfo& interval = Interval();
  const DocumentModelPosition& at = interval.NormalizedStart();
  RunBase* run = PieceTable()->Runs().GetItem(at.RunIndex());
  return RunAs<InlinePictureRun>(run) != nullptr;
}

SelectionRangeCollection Selection::GetSortedSelectionCollection() const {
  std::vector<SelectionRange> ranges;
  ranges.reserve(items_.size());
  for (const auto& item : items_)
    ranges.push_back({item->NormalizedStart(), static_cast<int32_t>(item->Length())});
  // Items are in the order they were added, not by position; a stable sort keeps that order for
  // ranges that compare equal.
  std::stable_sort(
      ranges.begin(), ranges.end(),
      [](const SelectionRange& a, const SelectionRange& b) { return a.CompareTo(b) < 0; });
  SelectionRangeCollection result;
  for (const SelectionRange& r : ranges) result.Add(r);
  return result;
}

// Follows the order of the items, and a paragraph touched by two items is listed twice. The
// clamping keeps the indexes inside the collection; with no paragraphs, last is -1 and the loop
// does not run.
std::vector<ParagraphBase*> Selection::GetSelectedParagraphs() const {
  std::vector<ParagraphBase*> result;
  ParagraphBaseCollection& paragraphs = PieceTable()->Paragraphs();
  for (const auto& item : items_) {
    const int32_t first = std::max(0, item->GetStartParagraphIndex());
    const int32_t last = std::min(paragraphs.Count() - 1, item->GetEndParagraphIndex());
    for (int32_t p = first; p <= last; ++p) result.push_back(paragraphs.GetItemBase(p));
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Structure notifications

template <typename N>
void Selection::ForEachItem(const N& notification) {
  // Edits in another story leave these positions alone.
  if (notification.piece_table != PieceTable()) return;
  // An item's Changed handler may not change the list, so a plain loop over a snapshot is safe.
  std::vector<SelectionItem*> snapshot;
  snapshot.reserve(items_.size());
  for (auto& item : items_) snapshot.push_back(item.get());
  for (SelectionItem* item : snapshot) Notify(*item, notification);
}

void Selection::ForwardTextNotification(const TextNotification& notification) {
  std::visit([this](const auto& n) { ForEachItem(n); }, notification);
}
void Selection::OnFieldRemoved(const FieldRemoved& n) { ForEachItem(n); }
void Selection::OnFieldInserted(const FieldInserted& n) { ForEachItem(n); }
// Inside a multiple split the single splits are skipped; the positions are recalculated once when
// it ends.
void Selection::OnRunSplit(const RunSplit& n) {
  if (multiple_run_split_count_ > 0) return;
  ForEachItem(n);
}
void Selection::OnBeginMultipleRunSplit(const BeginMultipleRunSplit& n) {
  if (n.piece_table == PieceTable()) ++multiple_run_split_count_;
}
void Selection::OnEndMultipleRunSplit(const EndMultipleRunSplit& n) {
  // An end without a matching begin is ignored, so the count cannot fall below zero.
  if (n.piece_table != PieceTable() || multiple_run_split_count_ == 0) return;
  // Multiple splits may nest; only the outermost end recalculates, and it does so for every item,
  // since none followed the skipped splits.
  if (--multiple_run_split_count_ > 0) return;
  for (auto& item : items_) {
    item->RecalculateStartPosition();
    item->RecalculateEndPosition();
  }
}

}  // namespace qw
