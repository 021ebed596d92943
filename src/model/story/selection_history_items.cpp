/*
 * Puts the selection back around the undo and redo of a transaction. The composite takes a first
 * snapshot in its constructor, then wraps the child items between that one and a second, which its
 * first undo creates empty and the next redo fills. Neither is touched unless some child asks for
 * the selection, so an empty transaction leaves it alone.
 */
#include "model/story/selection_history_items.h"

#include "model/story/simple_document_model.h"
#include "model/story/story_tiers.h"

namespace qw {

RichEditSelectionHistoryItem::~RichEditSelectionHistoryItem() = default;

void RichEditSelectionHistoryItem::RedoCore() {
  if (info_) {
    Restore();
    return;
  }
  info_ = std::make_unique<SelectionPersistentInfo>(
      DocumentModel()->Selection().GetSelectionPersistentInfo());
}

void RichEditSelectionHistoryItem::UndoCore() {
  if (info_) Restore();
}

void RichEditSelectionHistoryItem::Restore() {
  SimpleDocumentModel& model = *DocumentModel();
  if (model.ActivePieceTable() != info_->PieceTable()) return;
  model.Selection().RestoreSelection(*info_);
}

RichEditCompositeHistoryItem::RichEditCompositeHistoryItem(SimpleDocumentModel& document_model)
    : CompositeHistoryItem(document_model.MainPieceTable()), document_model_(&document_model) {
  first_selection_item_ = CreateSelectionItem();
  first_selection_item_->Execute();
}

RichEditCompositeHistoryItem::~RichEditCompositeHistoryItem() = default;

std::unique_ptr<RichEditSelectionHistoryItem> RichEditCompositeHistoryItem::CreateSelectionItem()
    const {
  return std::make_unique<RichEditSelectionHistoryItem>(
      AsSimplePieceTable(document_model_->ActivePieceTable()));
}

bool RichEditCompositeHistoryItem::NeedStoreSelection() const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->NeedStoreSelection()) return true;
  return false;
}

void RichEditCompositeHistoryItem::UndoCore() {
  const bool store_selection = NeedStoreSelection();
  if (store_selection) {
    // On the first undo the new item holds no info, so undoing it does nothing. The redo that
    // follows captures the selection into it, and the second undo is the first to restore it.
    if (!last_selection_item_) last_selection_item_ = CreateSelectionItem();
    last_selection_item_->Undo();
  }
  CompositeHistoryItem::UndoCore();
  // Comes after the children are undone, because its positions refer to the text as it was before
  // the change.
  if (store_selection) first_selection_item_->Undo();
}

void RichEditCompositeHistoryItem::RedoCore() {
  const bool store_selection = NeedStoreSelection();
  if (store_selection) first_selection_item_->Redo();
  CompositeHistoryItem::RedoCore();
  if (store_selection && last_selection_item_) last_selection_item_->Redo();
}

}  // namespace qw
