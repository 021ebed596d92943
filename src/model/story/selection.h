// The document's selection: an ordered list of selected intervals of one story, the last of which
// is the active one. The intervals follow edits through the story's structure notifications, and
// every change of an interval is raised as one Changed event of the whole selection.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "model/core/batch_update_helper.h"
#include "model/core/selection_ranges.h"
#include "model/intervals/document_intervals.h"

namespace qw {

class ParagraphBase;
class SelectedTableStructureBase;

// An interval whose ends anyone may move.
class ChangeableDocumentInterval : public DocumentInterval {
 public:
  using DocumentInterval::DocumentInterval;
  virtual void SetEnd(int32_t value) { DocumentInterval::SetEnd(value); }
  virtual void SetStart(int32_t value) { DocumentInterval::SetStart(value); }
};

class SelectionItem : public ChangeableDocumentInterval, public IBatchUpdateHandler {
 public:
  explicit SelectionItem(CustomPieceTable* piece_table) : ChangeableDocumentInterval(piece_table) {}

  void BeginUpdate() { helper_.BeginUpdate(); }
  void EndUpdate() { helper_.EndUpdate(); }
  void CancelUpdate() { helper_.CancelUpdate(); }
  bool IsUpdateLocked() const { return helper_.IsUpdateLocked(); }

  // Moving an end drops the validator's corrections.
  void SetEnd(int32_t value) override;
  void SetStart(int32_t value) override;

  int32_t RightOffset() const { return right_offset_; }
  void SetRightOffset(int32_t value) { right_offset_ = value; }
  int32_t LeftOffset() const { return left_offset_; }
  void SetLeftOffset(int32_t value) { left_offset_ = value; }
  bool IsCovered() const { return is_covered_; }
  void SetIsCovered(bool value) { is_covered_ = value; }
  bool IsSelectionInTable() const { return is_selection_in_table_; }
  void SetIsSelectionInTable(bool value) { is_selection_in_table_ = value; }
  int32_t Generation() const { return generation_; }
  void SetGeneration(int32_t value) { generation_ = value; }
  bool IsChanged() const { return changed_; }
  void SetIsChanged(bool value) { changed_ = value; }
  bool UsePreviousBoxBounds() const { return use_previous_box_bounds_; }
  void SetUsePreviousBoxBounds(bool value) { use_previous_box_bounds_ = value; }
  Event<SelectionItem>& Changed() { return changed_event_; }

  int32_t GetStartParagraphIndex() const;
  int32_t GetEndParagraphIndex() const;
  // The ends in document order; an empty item grows to the word around it when expanding is
  // allowed and it lies inside a word.
  DocumentModelPosition CalculateStartPosition(bool allow_selection_expanding) const;
  DocumentModelPosition CalculateEndPosition(bool allow_selection_expanding) const;

  // Raises Changed now, or marks the item changed while its updates are locked.
  void NotifyChanged();

  // Recalculate the model positions of the ends from their log positions.
  void RecalculateStartPosition() { UpdateStartPosition(); }
  void RecalculateEndPosition() { UpdateEndPosition(); }

 protected:
  // An end moved: the caret no longer hangs at the end of the previous line.
  void OnChangedCore() override;
  virtual void RaiseChanged();

  void OnFirstBeginUpdate() override { changed_ = false; }
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override {
    if (changed_) NotifyChanged();
  }
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override {
    if (changed_) NotifyChanged();
  }

 private:
  bool IsExpandedToWord(bool allow, DocumentModelPosition& start, DocumentModelPosition& end) const;

  BatchUpdateHelper helper_{this};
  int32_t right_offset_ = 0;
  bool is_covered_ = false;
  bool is_selection_in_table_ = false;
  int32_t left_offset_ = 0;
  int32_t generation_ = 0;
  bool changed_ = false;
  bool use_previous_box_bounds_ = false;
  Event<SelectionItem> changed_event_;
};

// Always the empty interval at 0, deaf to text changes, never notifying.
class EmptySelectionItem : public SelectionItem {
 public:
  using SelectionItem::SelectionItem;
  int32_t Start() const override { return 0; }
  int32_t End() const override { return 0; }

 protected:
  void UpdateStartPosition() override {}
  void UpdateEndPosition() override {}
  void RaiseChanged() override {}
  void OnParagraphInsertedCore(const ParagraphInserted&) override {}
  void OnParagraphRemovedCore(const ParagraphRemoved&) override {}
  void OnParagraphMergedCore(const ParagraphMerged&) override {}
  void OnRunInsertedCore(const RunInserted&) override {}
  void OnRunRemovedCore(const RunRemoved&) override {}
  void OnRunSplitCore(const RunSplit&) override {}
  void OnRunJoinedCore(const RunJoined&) override {}
  void OnRunMergedCore(const RunMerged&) override {}
};

class Selection : public SimpleSelection, public TextNotificationForwarder {
 public:
  explicit Selection(CustomPieceTable* piece_table);
  ~Selection() override;

  // Must be called right after construction: the first item comes from the virtual factory.
  void Initialize();

  void SetStart(int32_t value) override;
  void SetEnd(int32_t value) override;
  void ClearMultiSelection(int32_t clear_from = 0) override;
  const RunInfo& Interval() const { return ActiveSelection()->Interval(); }
  int32_t VirtualEnd() const;
  int32_t NormalizedVirtualEnd() const;
  bool UsePreviousBoxBounds() const { return ActiveSelection()->UsePreviousBoxBounds(); }
  void SetUsePreviousBoxBounds(bool value);

  SelectionItem* ActiveSelection() const { return items_.back().get(); }
  SelectionItem* First() const { return items_.front().get(); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  SelectionItem* GetItem(int32_t index) const { return CheckedItem(items_, index).get(); }
  bool IsMultiSelection() const { return items_.size() > 1; }
  bool IsSelectionChanged() const override;
  void SetIsSelectionChanged(bool value) override;
  int32_t SelectionGeneration() const { return selection_generation_; }
  void SetSelectionGeneration(int32_t value) { selection_generation_ = value; }

  void BeginUpdate() override;
  void EndUpdate() override;
  void CancelUpdate();

  void SetInterval(int32_t start, int32_t end);
  void AddSelection(std::unique_ptr<SelectionItem> item);
  void BeginMultiSelection(CustomPieceTable* piece_table);
  void BeginMultiSelection(std::unique_ptr<SelectionItem> item);
  void ClearOutdatedItems() override;
  void ClearSelectionInTable();
  // The last `last_inserted_items_count` items are new; an older item they overlap takes every
  // item of its gesture (its generation) with it. The new items always stay.
  void RemoveIntersectedSelectionItems(int32_t last_inserted_items_count);
  void Delete(int32_t index);
  // The cells a table selection holds; null until a table selection starts.
  const std::shared_ptr<SelectedTableStructureBase>& SelectedCells() const {
    return selected_cells_;
  }
  void SetSelectedCells(std::shared_ptr<SelectedTableStructureBase> value) {
    selected_cells_ = std::move(value);
  }
  // Takes [start, end) out of every item, splitting an item that holds it strictly inside.
  void Unselect(int32_t start, int32_t end);
  void TryMergeByActiveSelection();

  bool IsInlinePictureSelected() const;
  // One range per item (From = normalized start), sorted by From.
  SelectionRangeCollection GetSortedSelectionCollection() const;
  // The paragraphs of every item in list order; a paragraph selected twice is listed twice.
  std::vector<ParagraphBase*> GetSelectedParagraphs() const;

  // Forwarded to every item, first to last, for this selection's story. Run splits inside a
  // multiple run split are not: the items recalculate their ends when it is over.
  void OnRunSplit(const RunSplit& n) override;
  void OnFieldRemoved(const FieldRemoved& n) override;
  void OnFieldInserted(const FieldInserted& n) override;
  void OnBeginMultipleRunSplit(const BeginMultipleRunSplit& n) override;
  void OnEndMultipleRunSplit(const EndMultipleRunSplit& n) override;

 protected:
  void ForwardTextNotification(const TextNotification& notification) override;
  int32_t GetStart() const override { return ActiveSelection()->Start(); }
  int32_t GetEnd() const override { return ActiveSelection()->End(); }
  int32_t GetNormalizedStart() const override { return ActiveSelection()->NormalizedStart(); }
  int32_t GetNormalizedEnd() const override { return ActiveSelection()->NormalizedEnd(); }
  int32_t GetLength() const override { return static_cast<int32_t>(ActiveSelection()->Length()); }
  virtual std::unique_ptr<SelectionItem> CreateSelectionItem(CustomPieceTable* piece_table);
  void OnLastEndUpdateCore() override;
  void OnLastCancelUpdateCore() override;

 private:
  template <typename N>
  void ForEachItem(const N& notification);
  void Subscribe(SelectionItem& item);
  void RemoveAt(size_t index);
  // The `count` items from `first` on, in one pass over the lists.
  void RemoveRange(size_t first, size_t count);
  void RemoveCoveredByActive();
  void RemoveHoldingEnd(int32_t value);

  std::vector<std::unique_ptr<SelectionItem>> items_;  // never empty; the last is active
  std::vector<EventToken> tokens_;                     // parallel to items_
  // The item each open BeginUpdate locked, so its EndUpdate unlocks that same item even when the
  // active item changed meanwhile; null once the item is deleted.
  std::vector<SelectionItem*> locked_items_;
  int32_t selection_generation_ = 0;
  int32_t multiple_run_split_count_ = 0;
  std::shared_ptr<SelectedTableStructureBase> selected_cells_;
};

// A selection of type T over the story, with its first item made.
template <typename T>
std::unique_ptr<T> MakeSelection(CustomPieceTable* piece_table) {
  auto selection = std::make_unique<T>(piece_table);
  selection->Initialize();
  return selection;
}

// The selection of a model that shows no selection: one item fixed at 0.
class EmptySelection : public Selection {
 public:
  using Selection::Selection;

 protected:
  std::unique_ptr<SelectionItem> CreateSelectionItem(CustomPieceTable* piece_table) override {
    return std::make_unique<EmptySelectionItem>(piece_table);
  }
};

}  // namespace qw
