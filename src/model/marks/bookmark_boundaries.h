// The start and end points of bookmarks and range permissions, one object each, so that both
// ends of all intervals can be walked, moved and drawn in document order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/exception.h"

#include "model/marks/bookmark.h"

namespace qw {

class VisitableDocumentIntervalBoundary {
 public:
  VisitableDocumentIntervalBoundary(BookmarkBase& interval, BookmarkBoundaryOrder order)
      : interval_(&interval), order_(order) {}
  virtual ~VisitableDocumentIntervalBoundary() = default;

  BookmarkBase* VisitableInterval() const { return interval_; }
  // The interval's place in the list the boundary was made from; -1 until set.
  int32_t IntervalIndex() const { return interval_index_; }
  void SetIntervalIndex(int32_t value) { interval_index_ = value; }
  BookmarkBoundaryOrder Order() const { return order_; }
  // Reads through the interval's const side: a read must not tell the story's end index that
  // the end moved, or the next edit sorts every end of the story again.
  const DocumentModelPosition& Position() const {
    return std::as_const(*interval_).BoundaryPosition(order_);
  }
  DocumentModelPosition& MutablePosition() { return interval_->BoundaryPosition(order_); }

 private:
  BookmarkBase* interval_;  // not owned
  int32_t interval_index_ = -1;
  const BookmarkBoundaryOrder order_;
};

class BookmarkStartBoundary : public VisitableDocumentIntervalBoundary {
 public:
  explicit BookmarkStartBoundary(Bookmark& bookmark)
      : VisitableDocumentIntervalBoundary(bookmark, BookmarkBoundaryOrder::Start) {}
};

class BookmarkEndBoundary : public VisitableDocumentIntervalBoundary {
 public:
  explicit BookmarkEndBoundary(Bookmark& bookmark)
      : VisitableDocumentIntervalBoundary(bookmark, BookmarkBoundaryOrder::End) {}
};

// Moves its one end of a permission by the plain interval rules, with no id list.
class RangePermissionBoundary : public VisitableDocumentIntervalBoundary {
 public:
  RangePermissionBoundary(RangePermission& permission, BookmarkBoundaryOrder order)
      : VisitableDocumentIntervalBoundary(permission, order) {}
  RangePermission* Permission() const { return static_cast<RangePermission*>(VisitableInterval()); }
  void ShiftOnRunInserted(const RunInserted& n);
  void ShiftOnRunMerged(const RunMerged& n);
};

class RangePermissionStartBoundary : public RangePermissionBoundary {
 public:
  explicit RangePermissionStartBoundary(RangePermission& permission)
      : RangePermissionBoundary(permission, BookmarkBoundaryOrder::Start) {}
};

class RangePermissionEndBoundary : public RangePermissionBoundary {
 public:
  explicit RangePermissionEndBoundary(RangePermission& permission)
      : RangePermissionBoundary(permission, BookmarkBoundaryOrder::End) {}
};

// An owning list of boundaries, with slices that can be read or sorted on their own.
template <typename B>
class BoundaryCollection : public std::vector<std::unique_ptr<B>> {
 public:
  // The boundaries of [index, index + length), not owned.
  std::vector<B*> GetRange(int32_t index, int32_t length) const {
    CheckSlice(index, length);
    std::vector<B*> result;
    for (int32_t i = index; i < index + length; ++i) result.push_back((*this)[Slot(i)].get());
    return result;
  }
  // Sorts [index, index + count) stably by `less`.
  template <typename Less>
  void Sort(int32_t index, int32_t count, Less less) {
    CheckSlice(index, count);
    std::stable_sort(this->begin() + index, this->begin() + index + count,
                     [&](const auto& a, const auto& b) { return less(*a, *b); });
  }

 private:
  static size_t Slot(int32_t i) { return static_cast<size_t>(i); }
  void CheckSlice(int32_t index, int32_t length) const {
    // In 64 bits: a slice from a caller may pass the 32-bit range.
    if (index < 0 || length < 0 || int64_t{index} + length > static_cast<int64_t>(this->size()))
      throw ArgumentException(std::u16string(u"Argument out of range"));
  }
};
using VisitableDocumentIntervalBoundaryCollection =
    BoundaryCollection<VisitableDocumentIntervalBoundary>;
using RangePermissionBoundaryList = BoundaryCollection<RangePermissionBoundary>;

// How one kind of insertion moves the permission ends that sit exactly at it.
class RangePermissionBoundaryUpdateStrategy {
 public:
  virtual ~RangePermissionBoundaryUpdateStrategy() = default;
  virtual bool IsBoundaryAffected(const RangePermissionBoundary& boundary) const = 0;
  // The end goes after the new text.
  virtual void ShiftBoundary(RangePermissionBoundary& boundary) const = 0;
  // The end stays before the new text.
  virtual void RemainBoundary(RangePermissionBoundary& boundary) const = 0;
};

class RunInsertedUpdateStrategy : public RangePermissionBoundaryUpdateStrategy {
 public:
  explicit RunInsertedUpdateStrategy(const RunInserted& n) : n_(n) {}
  bool IsBoundaryAffected(const RangePermissionBoundary& boundary) const override;
  void ShiftBoundary(RangePermissionBoundary& boundary) const override;
  void RemainBoundary(RangePermissionBoundary&) const override {}

 private:
  const RunInserted n_;
};

class RunMergedUpdateStrategy : public RangePermissionBoundaryUpdateStrategy {
 public:
  explicit RunMergedUpdateStrategy(const RunMerged& n) : n_(n) {}
  bool IsBoundaryAffected(const RangePermissionBoundary& boundary) const override;
  void ShiftBoundary(RangePermissionBoundary& boundary) const override;
  void RemainBoundary(RangePermissionBoundary& boundary) const override;

 private:
  const RunMerged n_;
};

// Where permissions meet at an insertion point, the text joins the first one that ends there and
// that the current user may edit (any one with protection off); a permission starting there gets
// the text only when none does.
class RangePermissionBoundaryUpdater {
 public:
  RangePermissionBoundaryUpdater(SimplePieceTable& piece_table,
                                 std::unique_ptr<RangePermissionBoundaryUpdateStrategy> strategy)
      : piece_table_(&piece_table), update_strategy_(std::move(strategy)) {}
  SimplePieceTable& PieceTable() const { return *piece_table_; }
  const RangePermissionBoundaryUpdateStrategy& UpdateStrategy() const { return *update_strategy_; }
  void Update(RangePermissionBoundaryList& boundaries);

 private:
  void UpdateGroup(RangePermissionBoundaryList& boundaries, size_t first, size_t count);
  bool Qualifies(const RangePermissionBoundary& boundary) const;

  SimplePieceTable* piece_table_;
  std::unique_ptr<RangePermissionBoundaryUpdateStrategy> update_strategy_;
};

// By log position only, three-way.
int CompareBoundaryPositions(const VisitableDocumentIntervalBoundary& a,
                             const VisitableDocumentIntervalBoundary& b);
// By the interval's normalized start, then its normalized end, then start before end.
int CompareBoundaryOrder(const VisitableDocumentIntervalBoundary& a,
                         const VisitableDocumentIntervalBoundary& b);

}  // namespace qw
