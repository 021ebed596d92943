// The lists that hold boxes, the binary searches over them and the small records of a row.
//
// A box list holds counted references: adding takes one, deleting or clearing lets one go, and a
// box shared by several lists lives until the last of them lets go. Every list is kept in document
// order (and, for point searches, in geometric order), which is what the searches rely on.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/ref_counted.h"
#include "layout/boxes/box.h"
#include "model/core/geometry.h"
#include "model/core/number_parser.h"

namespace qw {

class CustomPieceTable;

struct BinarySearchResult {
  bool found = false;
  int32_t index = 0;  // the match, or where the key would be inserted
};

// Binary search over [first, last]: `compare(i)` answers 0 when item i holds the key, a positive
// value when the item lies after it and a negative one when it lies before. Not found, the index
// is where the key would go.
template <typename Compare>
BinarySearchResult BinarySearchRange(int32_t first, int32_t last, Compare&& compare) {
  int32_t low = first;
  int32_t high = last;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t result = compare(middle);
    if (result == 0) return {true, middle};
    if (result < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return {false, low};
}

// The same over [0, count).
template <typename Compare>
BinarySearchResult BinarySearchIndex(int32_t count, Compare&& compare) {
  return BinarySearchRange(0, count - 1, std::forward<Compare>(compare));
}

// Comparisons of a key with a box: 1 when the box lies after the key, 0 when it holds it, -1 when
// it lies before.
struct BoxAndPointXComparable {
  int32_t x;
  int32_t CompareTo(const BoxBase& box) const;
};

struct BoxAndPointYComparable {
  int32_t y;
  int32_t CompareTo(const BoxBase& box) const;
};

struct BoxLogPositionComparable {
  CustomPieceTable* piece_table;
  int32_t log_position;
  int32_t CompareTo(const BoxBase& box) const { return BoxAndLogPositionCompare(box); }
  int32_t BoxAndLogPositionCompare(const BoxBase& box) const;
  // The distance from the key to the box's first position.
  int32_t BoxStartAndLogPositionCompare(const BoxBase& box) const;
};

struct BoxAndFormatterPositionComparable {
  FormatterPosition pos;
  int32_t CompareTo(const BoxBase& box) const;
};

// Orders two boxes of one kind when a box list is sorted: negative, 0 or positive.
class BoxBaseComparer {
 public:
  virtual ~BoxBaseComparer() = default;
  virtual int32_t Compare(const BoxBase& left, const BoxBase& right) const = 0;
};

// A counted list of boxes.
class BoxListBase {
 public:
  BoxListBase() = default;
  virtual ~BoxListBase() = default;
  BoxListBase(const BoxListBase&) = delete;
  BoxListBase& operator=(const BoxListBase&) = delete;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  // Callers keep to 0 .. Count() - 1.
  Box* GetItem(int32_t index) const { return items_[static_cast<size_t>(index)].Get(); }
  void Add(Box* box);
  void Insert(int32_t index, Box* box);
  // Lets go of the box; it is freed when no other holder keeps it.
  void Delete(int32_t index);
  // Takes the box out and hands its reference to the caller.
  Ref<Box> Extract(int32_t index);
  void Clear();
  // Lets go of boxes first .. last - 1 and puts in their place those from `from` to the end, in
  // order (first <= last <= from <= Count()). The boxes after `last` move once.
  void ReplaceWithLast(int32_t first, int32_t last, int32_t from);
  // Moves boxes 0 .. count - 1 to the end of `into`, in order, with their references (no box is
  // touched), and leaves `into` room for `spare` boxes more. A part that needs a block of its own
  // takes `storage` (an empty vector) where it has the room, rather than a new one.
  void MoveFrontTo(int32_t count, BoxListBase& into, int32_t spare,
                   std::vector<Ref<Box>>* storage = nullptr);
  // Moves every box of `from` to the end of this list, in order, with its references, and leaves
  // room for `spare` boxes more. The block neither list keeps goes, emptied, to `freed` where it
  // is given, instead of back to the heap.
  void AppendAllFrom(BoxListBase& from, int32_t spare, std::vector<Ref<Box>>* freed = nullptr);
  int32_t IndexOf(const Box* box) const;
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t value);
  // Orders the boxes by the comparer; equal boxes keep their order.
  void Sort(const BoxBaseComparer& comparer);

 protected:
  virtual int32_t GrowthStep(int32_t capacity) const;

 private:
  void Grow();

  std::vector<Ref<Box>> items_;
  int32_t capacity_ = 0;  // what the list has room for before it grows again
};

// Box lists grow in small steps: rows and paragraphs hold few boxes, and there are many of them.
class BoxList : public BoxListBase {
 protected:
  int32_t GrowthStep(int32_t capacity) const override;
};

class CustomBoxCollection : public BoxList {
 public:
  virtual void RegisterSuccessfulItemHitTest(BoxHitTestCustomCalculator& calculator, Box& item) = 0;
  virtual void RegisterFailedItemHitTest(BoxHitTestCustomCalculator& calculator) = 0;
  void ExportTo(ISimpleDocumentLayoutExporter& exporter);
  void MoveVertically(int32_t delta_y);
  void MoveHorizontally(int32_t delta_x);
  // The box holding the position, or the index of the first box after it (Count when none).
  int32_t BinarySearchBoxIndex(const FormatterPosition& pos) const;
  int32_t BinarySearchBoxIndex(CustomPieceTable& piece_table, int32_t log_position) const;
};

template <typename T>
class BoxCollectionBase : public CustomBoxCollection {
 public:
  T* GetItem(int32_t index) const { return static_cast<T*>(BoxListBase::GetItem(index)); }
  T* First() const { return IsEmpty() ? nullptr : GetItem(0); }
  T* Last() const { return IsEmpty() ? nullptr : GetItem(Count() - 1); }
};

// The boxes of a row or of a paragraph.
class BoxCollection : public BoxCollectionBase<Box> {
 public:
  void RegisterSuccessfulItemHitTest(BoxHitTestCustomCalculator& calculator, Box& item) override;
  void RegisterFailedItemHitTest(BoxHitTestCustomCalculator& calculator) override;
  // The box at the log position, or nullptr.
  Box* BinarySearchBox(CustomPieceTable& piece_table, int32_t log_position) const;
};

// The characters of a detail row.
class CharacterBoxCollection : public BoxCollectionBase<CharacterBox> {
 public:
  void RegisterSuccessfulItemHitTest(BoxHitTestCustomCalculator& calculator, Box& item) override;
  void RegisterFailedItemHitTest(BoxHitTestCustomCalculator& calculator) override;
};

// A coloured background behind part of a row.
class HighlightArea {
 public:
  HighlightArea() = default;  // the null area
  HighlightArea(AlphaColor color, const Rect& bounds)
      : bounds_(bounds), color_(color), is_null_(false) {}
  const Rect& GetBounds() const { return bounds_; }
  AlphaColor Color() const { return color_; }
  bool IsNull() const { return is_null_; }
  HighlightArea MoveVertically(int32_t delta_y) const;
  HighlightArea MoveHorizontally(int32_t delta_x) const;
  friend bool operator==(const HighlightArea&, const HighlightArea&) = default;

 private:
  Rect bounds_;
  AlphaColor color_ = 0;
  bool is_null_ = true;
};

class HighlightAreaCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  const HighlightArea& operator[](int32_t index) const { return items_[index]; }
  void Add(const HighlightArea& area) { items_.push_back(area); }
  void MoveVertically(int32_t delta_y);
  void MoveHorizontally(int32_t delta_x);

 private:
  std::vector<HighlightArea> items_;
};

// The boxes of a row that fall into one text area between floating objects, and that area.
struct RowBoxRange {
  int32_t first_box_index = 0;
  int32_t last_box_index = 0;  // inclusive
  Rect bounds;
};

using RowBoxRangeCollection = std::vector<RowBoxRange>;

}  // namespace qw
