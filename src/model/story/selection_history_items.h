// Undo steps that put the selection back where it was around a change.
#pragma once

#include <memory>

#include "model/core/selection_ranges.h"
#include "model/story/run_history_items.h"

namespace qw {

class SimpleDocumentModel;

// Captures the selection at its first redo and restores it at every later undo and redo, while
// the story it was captured in is the active one.
class RichEditSelectionHistoryItem : public RichEditHistoryItem {
 public:
  using RichEditHistoryItem::RichEditHistoryItem;
  ~RichEditSelectionHistoryItem() override;
  bool ChangeModified() const override { return false; }
  // The selection it restores tells its own change.
  HistoryLayoutChange LayoutChange() const override { return HistoryLayoutChange::Nothing; }

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  void Restore();

  std::unique_ptr<SelectionPersistentInfo> info_;  // none until captured
};

// A transaction of the rich-text models: the selection from before the change is captured when
// the transaction opens and the selection after it at its first redo; undo and redo restore them
// around the children, unless no child cares about the selection.
class RichEditCompositeHistoryItem : public CompositeHistoryItem {
 public:
  explicit RichEditCompositeHistoryItem(SimpleDocumentModel& document_model);
  ~RichEditCompositeHistoryItem() override;
  bool NeedStoreSelection() const override;

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  std::unique_ptr<RichEditSelectionHistoryItem> CreateSelectionItem() const;

  SimpleDocumentModel* document_model_;
  std::unique_ptr<RichEditSelectionHistoryItem> first_selection_item_;
  std::unique_ptr<RichEditSelectionHistoryItem> last_selection_item_;  // from the first undo on
};

}  // namespace qw
