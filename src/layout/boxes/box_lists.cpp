/*
 * Finds, moves, splits and joins ordered lists of boxes. The comparables turn a point or position
 * into the sign that the binary search steers by, so a search gives a right answer only while the
 * list is in the order of its key. BoxListBase keeps its own capacity_ beside the vector's and
 * grows through GrowthStep, which BoxList overrides with smaller steps. MoveFrontTo and
 * AppendAllFrom cut a list and join it again, swapping whole vectors where that moves fewer boxes
 * or saves a block.
 */
#include "layout/boxes/box_lists.h"

#include <algorithm>
#include <iterator>

namespace qw {

// The right edge is outside: for a box from 10 to 20, x = 9 gives 1, 10 and 19 give 0, and 20
// gives -1. Of two touching boxes only one holds the shared edge, and a box of zero width holds no
// point.
int32_t BoxAndPointXComparable::CompareTo(const BoxBase& box) const {
  const Rect& bounds = box.Bounds();
  if (x < bounds.left) return 1;
  return x < bounds.right ? 0 : -1;
}

int32_t BoxAndPointYComparable::CompareTo(const BoxBase& box) const {
  const Rect& bounds = box.Bounds();
  if (y < bounds.top) return 1;
  return y < bounds.bottom ? 0 : -1;
}

// Unlike the point comparisons, the end is inclusive: a box with positions 5 to 8 gives 0 for 8
// and -1 for 9. A hit on the first position is answered without looking up the last.
int32_t BoxLogPositionComparable::BoxAndLogPositionCompare(const BoxBase& box) const {
  const int32_t first = box.GetFirstPosition(*piece_table).LogPosition();
  if (log_position < first) return 1;
  if (log_position == first) return 0;
  return log_position <= box.GetLastPosition(*piece_table).LogPosition() ? 0 : -1;
}

// Gives 0 only at the box's first position. With a first position of 12 and a key of 15 the result
// is -3, even where the box reaches past 15.
int32_t BoxLogPositionComparable::BoxStartAndLogPositionCompare(const BoxBase& box) const {
  // Both are log positions of one story, so the difference stays within 32 bits.
  return box.GetFirstPosition(*piece_table).LogPosition() - log_position;
}

int32_t BoxAndFormatterPositionComparable::CompareTo(const BoxBase& box) const {
  const FormatterPosition first = box.GetFirstFormatterPosition();
  if (pos < first) return 1;
  if (pos == first) return 0;
  return pos <= box.GetLastFormatterPosition() ? 0 : -1;
}

void BoxListBase::Add(Box* box) {
  // Growing here, before the vector is full, lets GrowthStep set the pace instead of the vector's
  // own policy.
  if (Count() == capacity_) Grow();
  items_.emplace_back(box);
}

void BoxListBase::Insert(int32_t index, Box* box) {
  // The bound is one above the size because an index equal to Count() is allowed and appends.
  CheckListIndex(index, items_.size() + 1);
  if (Count() == capacity_) Grow();
  items_.insert(items_.begin() + index, Ref<Box>(box));
}

void BoxListBase::Delete(int32_t index) {
  CheckListIndex(index, items_.size());
  items_.erase(items_.begin() + index);
}

Ref<Box> BoxListBase::Extract(int32_t index) {
  CheckListIndex(index, items_.size());
  // The reference is moved out before the erase, so the box stays held while its place is removed.
  Ref<Box> result = std::move(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
  return result;
}

void BoxListBase::Clear() {
  items_.clear();
  // The next Add grows from 0 again. The vector is emptied first because shrink_to_fit can reduce
  // storage only down to the current size.
  capacity_ = 0;
  items_.shrink_to_fit();
}

void BoxListBase::ReplaceWithLast(int32_t first, int32_t last, int32_t from) {
  // Checked from the outside in, so each bound has been proved before it limits the next one.
  CheckListIndex(from, items_.size() + 1);
  CheckListIndex(last, static_cast<size_t>(from) + 1);
  CheckListIndex(first, static_cast<size_t>(last) + 1);
  const auto begin = items_.begin();
  const int32_t moved = Count() - from;
  const int32_t dropped = last - first;
  // The boxes taken from the end fill the places let go of; the rest of the way is one shift.
  const int32_t fill = std::min(moved, dropped);
  std::move(begin + from, begin + from + fill, begin + first);
  // With 10 boxes, first 2, last 5 and from 8, boxes 8 and 9 fill places 2 and 3, and place 4 is
  // erased, leaving 0 1 8 9 5 6 7. The tail goes first, as erasing in the middle would shift
  // `from`.
  if (moved <= dropped) {
    items_.erase(items_.begin() + from, items_.end());
    items_.erase(items_.begin() + first + fill, items_.begin() + last);
    return;
  }
  // More boxes than places: the rest go in after the filled ones.
  std::vector<Ref<Box>> rest(std::make_move_iterator(items_.begin() + from + fill),
                             std::make_move_iterator(items_.end()));
  // With 10 boxes, first 1, last 2 and from 7, box 7 fills place 1 and boxes 8 and 9 go in at 2,
  // giving 0 7 8 9 2 3 4 5 6. They wait in `rest` because a vector can't insert a range of its own
  // elements.
  items_.erase(items_.begin() + from, items_.end());
  items_.insert(items_.begin() + last, std::make_move_iterator(rest.begin()),
                std::make_move_iterator(rest.end()));
}

void BoxListBase::MoveFrontTo(int32_t count, BoxListBase& into, int32_t spare,
                              std::vector<Ref<Box>>* storage) {
  CheckListIndex(count, items_.size() + 1);
  if (&into == this) return;
  // A block of `need` boxes for a part: `storage` where it has the room.
  const auto block_for = [storage](size_t need, std::vector<Ref<Box>>& block) {
    if (storage != nullptr && storage->empty() && storage->capacity() >= need) {
      block.swap(*storage);
    } else {
      block.reserve(need);
    }
  };
  // The larger part keeps the storage and moves no box: where the front is larger and `into`
  // holds nothing, the back moves to a block of its own and the lists swap their storage.
  const int32_t back = Count() - count;
  // With 100 boxes, count 90, spare 5 and room for 100, only the 10 at the back are moved. Without
  // room for 95 the front is moved box by box below.
  if (into.items_.empty() && count > back &&
      items_.capacity() >= static_cast<size_t>(count) + static_cast<size_t>(spare)) {
    std::vector<Ref<Box>> rest;
    block_for(static_cast<size_t>(back), rest);
    rest.insert(rest.end(), std::make_move_iterator(items_.begin() + count),
                std::make_move_iterator(items_.end()));
    items_.resize(static_cast<size_t>(count));
    items_.swap(into.items_);
    // Reads this list's old capacity_, so it must come before capacity_ is set to `back`.
    into.capacity_ = std::max(capacity_, count + spare);
    items_ = std::move(rest);
    capacity_ = back;
    return;
  }
  // A block is looked for only when `into` has none; otherwise SetCapacity enlarges the one it
  // has. Either way the room is there before the insert.
  if (into.items_.empty() && into.items_.capacity() == 0)
    block_for(static_cast<size_t>(count) + static_cast<size_t>(spare), into.items_);
  into.SetCapacity(into.Count() + count + spare);
  const auto end = items_.begin() + count;
  into.items_.insert(into.items_.end(), std::make_move_iterator(items_.begin()),
                     std::make_move_iterator(end));
  items_.erase(items_.begin(), end);
}

// The block that ends up in `freed` is empty, so it can be passed to a later MoveFrontTo as
// `storage`. Joining a list to itself does nothing and leaves `freed` as it was.
void BoxListBase::AppendAllFrom(BoxListBase& from, int32_t spare, std::vector<Ref<Box>>* freed) {
  if (&from == this) return;
  const int32_t total = Count() + from.Count() + spare;
  // Where only `from` has the room (the part of a long list cut off at its front keeps the
  // storage of the whole), these boxes go in before its own and the lists swap their storage:
  // joining the parts again needs no new block, which a long paragraph would have to fault in.
  if (capacity_ < total && from.items_.capacity() >= static_cast<size_t>(total)) {
    from.items_.insert(from.items_.begin(), std::make_move_iterator(items_.begin()),
                       std::make_move_iterator(items_.end()));
    items_.swap(from.items_);
    // from.capacity_ still holds its old value here, as only the vectors were swapped; Clear
    // resets it at the end.
    capacity_ = std::max(total, from.capacity_);
  } else {
    SetCapacity(std::max(total, capacity_));
    items_.insert(items_.end(), std::make_move_iterator(from.items_.begin()),
                  std::make_move_iterator(from.items_.end()));
  }
  // The old block of `freed` is dropped before the swap, so `from` is left with no storage and
  // `freed` with the spare block.
  if (freed != nullptr) {
    from.items_.clear();
    freed->clear();
    freed->shrink_to_fit();
    freed->swap(from.items_);
  }
  from.Clear();
}

int32_t BoxListBase::IndexOf(const Box* box) const {
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [box](const Ref<Box>& item) { return item.Get() == box; });
  return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
}

// Never goes below Count(). A smaller value lowers capacity_ alone, since reserve doesn't shrink
// the vector.
void BoxListBase::SetCapacity(int32_t value) {
  capacity_ = std::max(value, Count());
  items_.reserve(static_cast<size_t>(capacity_));
}

int32_t BoxListBase::GrowthStep(int32_t capacity) const { return std::max(4, capacity / 2); }

void BoxListBase::Grow() { SetCapacity(capacity_ + GrowthStep(capacity_)); }

// Starting from 0 the capacity runs 2, 4, 6, 8, 10, 14, 18; a list with room for 400 grows to 500.
int32_t BoxList::GrowthStep(int32_t capacity) const {
  if (capacity > 256) return capacity / 4;
  if (capacity > 64) return 8;
  if (capacity > 8) return 4;
  return 2;
}

void CustomBoxCollection::ExportTo(ISimpleDocumentLayoutExporter& exporter) {
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->ExportTo(exporter);
}

// The boxes themselves move, not a copy held by the list, so a box shared with another list is
// shifted there too.
void CustomBoxCollection::MoveVertically(int32_t delta_y) {
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->MoveVertically(delta_y);
}

void CustomBoxCollection::MoveHorizontally(int32_t delta_x) {
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->MoveHorizontally(delta_x);
}

// Only the index is returned, so a hit and a miss look alike; a caller that needs to know must
// compare the box with the position.
int32_t CustomBoxCollection::BinarySearchBoxIndex(const FormatterPosition& pos) const {
  const BoxAndFormatterPositionComparable key{pos};
  return BinarySearchIndex(Count(), [&](int32_t i) { return key.CompareTo(*GetItem(i)); }).index;
}

int32_t CustomBoxCollection::BinarySearchBoxIndex(CustomPieceTable& piece_table,
                                                  int32_t log_position) const {
  const BoxLogPositionComparable key{&piece_table, log_position};
  return BinarySearchIndex(Count(), [&](int32_t i) { return key.CompareTo(*GetItem(i)); }).index;
}

void BoxCollection::RegisterSuccessfulItemHitTest(BoxHitTestCustomCalculator& calculator,
                                                  Box& item) {
  calculator.SetHitTestBox(&item);
}

void BoxCollection::RegisterFailedItemHitTest(BoxHitTestCustomCalculator& calculator) {
  calculator.SetHitTestBox(nullptr);
}

Box* BoxCollection::BinarySearchBox(CustomPieceTable& piece_table, int32_t log_position) const {
  const int32_t index = BinarySearchBoxIndex(piece_table, log_position);
  // The index equals Count() when the position lies after the last box or the list is empty.
  return index < Count() ? GetItem(index) : nullptr;
}

void CharacterBoxCollection::RegisterSuccessfulItemHitTest(BoxHitTestCustomCalculator& calculator,
                                                           Box& item) {
  // The cast is unchecked: this collection must be given character boxes only.
  calculator.SetHitTestCharacter(&static_cast<CharacterBox&>(item));
}

void CharacterBoxCollection::RegisterFailedItemHitTest(BoxHitTestCustomCalculator& calculator) {
  calculator.SetHitTestCharacter(nullptr);
}

// Works on a copy, so colour and null state carry over and a null area stays null.
HighlightArea HighlightArea::MoveVertically(int32_t delta_y) const {
  HighlightArea result = *this;
  result.bounds_ = OffsetRect(bounds_, 0, delta_y);
  return result;
}

void HighlightAreaCollection::MoveVertically(int32_t delta_y) {
  for (HighlightArea& area : items_) area = area.MoveVertically(delta_y);
}

HighlightArea HighlightArea::MoveHorizontally(int32_t delta_x) const {
  HighlightArea result = *this;
  result.bounds_ = OffsetRect(bounds_, delta_x, 0);
  return result;
}

void HighlightAreaCollection::MoveHorizontally(int32_t delta_x) {
  for (HighlightArea& area : items_) area = area.MoveHorizontally(delta_x);
}

// The comparer must give a consistent order. Sorting by anything but position order makes the
// binary searches unusable on this list.
void BoxListBase::Sort(const BoxBaseComparer& comparer) {
  std::stable_sort(items_.begin(), items_.end(), [&comparer](const Ref<Box>& a, const Ref<Box>& b) {
    return comparer.Compare(*a, *b) < 0;
  });
}

}  // namespace qw
