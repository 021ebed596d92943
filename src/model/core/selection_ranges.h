// Log-position ranges of a selection, a saved selection extent, and the selection's base tiers.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "model/core/batch_update_helper.h"
#include "model/core/events.h"

namespace qw {

class CustomPieceTable;

// A range of `length` characters from `from`; length 0 is a caret, a negative length extends
// backwards. End is computed in 64 bits, so no From and Length can overflow it.
struct SelectionRange {
  int32_t from = 0;
  int32_t length = 0;

  int32_t Start() const { return from; }
  int64_t End() const { return int64_t{from} + length; }
  // Ranges order by From alone: a three-way compare, never a subtraction that could overflow.
  int CompareTo(const SelectionRange& other) const {
    return from < other.from ? -1 : (from > other.from ? 1 : 0);
  }
};

// The ranges of one selection, in the order they were added.
class SelectionRangeCollection {
 public:
  SelectionRangeCollection() = default;
  SelectionRangeCollection(int32_t from, int32_t length) { Add({from, length}); }

  void Add(SelectionRange range) { ranges_.push_back(range); }
  int32_t Count() const { return static_cast<int32_t>(ranges_.size()); }
  const SelectionRange& GetItem(int32_t index) const { return CheckedItem(ranges_, index); }
  // nullptr when empty.
  const SelectionRange* First() const { return ranges_.empty() ? nullptr : &ranges_.front(); }
  const SelectionRange* Last() const { return ranges_.empty() ? nullptr : &ranges_.back(); }

 private:
  std::vector<SelectionRange> ranges_;
};

// A selection's extent saved across an operation and restored after it.
class SelectionPersistentInfo {
 public:
  explicit SelectionPersistentInfo(CustomPieceTable* piece_table) : piece_table_(piece_table) {}
  CustomPieceTable* PieceTable() const { return piece_table_; }
  int32_t Start() const { return start_; }
  int32_t End() const { return end_; }
  void SetStart(int32_t value) { start_ = value; }
  void SetEnd(int32_t value) { end_ = value; }

 private:
  CustomPieceTable* piece_table_;
  int32_t start_ = 0;
  int32_t end_ = 0;
};

// Batches the change notifications of a selection: the concrete selection sets
// ActiveSelectionChanged inside an update and raises its notification at the last end.
class CustomSelection : public IBatchUpdateHandler {
 public:
  explicit CustomSelection(CustomPieceTable* piece_table) : piece_table_(piece_table) {}
  virtual ~CustomSelection() = default;
  CustomSelection(const CustomSelection&) = delete;
  CustomSelection& operator=(const CustomSelection&) = delete;

  CustomPieceTable* PieceTable() const { return piece_table_; }
  virtual void BeginUpdate() { helper_.BeginUpdate(); }
  virtual void EndUpdate() { helper_.EndUpdate(); }
  void CancelUpdate() { helper_.CancelUpdate(); }
  bool IsUpdateLocked() const { return helper_.IsUpdateLocked(); }
  BatchUpdateHelper& GetBatchUpdateHelper() { return helper_; }
  Event<CustomSelection>& Changed() { return changed_; }

  virtual bool IsSelectionChanged() const = 0;
  virtual void SetIsSelectionChanged(bool value) = 0;

 protected:
  bool ActiveSelectionChanged() const { return active_selection_changed_; }
  void SetActiveSelectionChanged(bool value) { active_selection_changed_ = value; }
  // …Core: what a selection does when its last update ends or is cancelled (the overrides below).
  virtual void OnLastEndUpdateCore() = 0;
  virtual void OnLastCancelUpdateCore() = 0;

  void OnFirstBeginUpdate() override { active_selection_changed_ = false; }
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override { OnLastEndUpdateCore(); }
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override { OnLastCancelUpdateCore(); }

 private:
  bool active_selection_changed_ = false;
  BatchUpdateHelper helper_{this};
  Event<CustomSelection> changed_;
  CustomPieceTable* piece_table_;
};

// The selection of the simple model: it answers with empty values until the full selection of
// the document tier replaces it.
class SimpleSelection : public CustomSelection {
 public:
  using CustomSelection::CustomSelection;

  int32_t Start() const { return GetStart(); }
  int32_t End() const { return GetEnd(); }
  int32_t NormalizedStart() const { return GetNormalizedStart(); }
  int32_t NormalizedEnd() const { return GetNormalizedEnd(); }
  int32_t Length() const { return GetLength(); }
  virtual void SetStart(int32_t) {}
  virtual void SetEnd(int32_t) {}
  virtual void ClearMultiSelection(int32_t) {}
  // Drops the empty extra ranges of a multi-range selection once an edit is done; a single range
  // has none.
  virtual void ClearOutdatedItems() {}

  bool IsSelectionChanged() const override { return false; }
  void SetIsSelectionChanged(bool) override {}

  SelectionPersistentInfo GetSelectionPersistentInfo() const;
  void RestoreSelection(const SelectionPersistentInfo& info);

 protected:
  virtual int32_t GetNormalizedStart() const { return 0; }
  virtual int32_t GetNormalizedEnd() const { return 0; }
  virtual int32_t GetEnd() const { return 0; }
  virtual int32_t GetLength() const { return 0; }
  virtual int32_t GetStart() const { return 0; }
  void OnLastEndUpdateCore() override {}
  void OnLastCancelUpdateCore() override {}
};

}  // namespace qw
