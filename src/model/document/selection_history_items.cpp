#include "model/document/selection_history_items.h"

#include "model/document/simple_document_model.h"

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

RichEditCompositeHistoryItem::RichEditCompositeHistoryItem(SimpleDocumentModel& documentModel)
    : CompositeHistoryItem(documentModel.MainPart()), document_model_(&documentModel) {
  first_selection_item_ = CreateSelectionItem();
  first_selection_item_->Execute();
}

RichEditCompositeHistoryItem::~RichEditCompositeHistoryItem() = default;

std::unique_ptr<RichEditSelectionHistoryItem> RichEditCompositeHistoryItem::CreateSelectionItem()
    const {
  return std::make_unique<RichEditSelectionHistoryItem>(
      static_cast<SimplePieceTable*>(document_model_->ActivePieceTable()));
}

bool RichEditCompositeHistoryItem::NeedStoreSelection() const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i)->NeedStoreSelection()) return true;
  return false;
}

void RichEditCompositeHistoryItem::UndoCore() {
  const bool storeSelection = NeedStoreSelection();
  if (storeSelection) {
    if (!last_selection_item_) last_selection_item_ = CreateSelectionItem();
    last_selection_item_->Undo();
  }
  CompositeHistoryItem::UndoCore();
  if (storeSelection) first_selection_item_->Undo();
}

void RichEditCompositeHistoryItem::RedoCore() {
  const bool storeSelection = NeedStoreSelection();
  if (storeSelection) first_selection_item_->Redo();
  CompositeHistoryItem::RedoCore();
  if (storeSelection && last_selection_item_) last_selection_item_->Redo();
}

}  // namespace qw
