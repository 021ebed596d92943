/*
 * Removes a range of emptied paragraphs from a story and puts the same objects back on undo. Redo
 * checks the range, then takes paragraphs out from last to first, telling the piece table about
 * each one; undo walks the other way. Between the two this item owns the removed paragraphs, and
 * the cell addresses and notification ids kept beside them let undo announce each paragraph as it
 * was.
 */
#include "model/story/paragraphs_deleted_history_item.h"

#include <utility>

#include "base/exception.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/story_tiers.h"

namespace qw {

ParagraphsDeletedHistoryItem::ParagraphsDeletedHistoryItem(SimplePieceTable* piece_table,
                                                           int32_t section_index,
                                                           int32_t paragraph_index,
                                                           int32_t deleted_paragraphs_count)
    : ParagraphBaseHistoryItem(piece_table, paragraph_index),
      section_index_(section_index),
      deleted_paragraphs_count_(deleted_paragraphs_count) {}

ParagraphsDeletedHistoryItem::~ParagraphsDeletedHistoryItem() = default;

void ParagraphsDeletedHistoryItem::CheckParagraphs() const {
  const SimpleParagraphCollection& paragraphs = PieceTable()->Paragraphs();
  const int32_t first = ParagraphIndex();
  // Compared in 64 bits: a huge count must not wrap into a small end.
  if (first < 0 || deleted_paragraphs_count_ < 1 ||
      int64_t{first} + deleted_paragraphs_count_ > paragraphs.Count())
    ThrowInternalException();
  // The end cannot overflow here, since the check above has bounded it by the paragraph count.
  for (int32_t i = first; i < first + deleted_paragraphs_count_; ++i)
    if (paragraphs[i]->Length() != 0) ThrowInternalException();
}

void ParagraphsDeletedHistoryItem::RedoCore() {
  CheckParagraphs();
  SimplePieceTable& pt = *PieceTable();
  // The ids are drawn on the first run only, so every later undo and redo announces a paragraph
  // under the same id.
  if (notification_ids_.empty())
    for (int32_t i = 0; i < deleted_paragraphs_count_; ++i)
      notification_ids_.push_back(NextNotificationId());
  deleted_paragraphs_.clear();
  cells_.assign(static_cast<size_t>(deleted_paragraphs_count_), {});
  // Going backwards keeps the indices still to be visited valid: with index 4 and count 3,
  // paragraphs 6, 5 and 4 are removed in that order.
  for (int32_t i = ParagraphIndex() + deleted_paragraphs_count_ - 1; i >= ParagraphIndex(); --i) {
    const SimpleParagraph& paragraph = *pt.Paragraphs()[i];
    cells_[static_cast<size_t>(i - ParagraphIndex())] = AddressOf(paragraph.GetCellCore());
    // Run indices and log position are read while the paragraph is still in the collection,
    // because AfterRemove needs them once it has been taken out.
    const int32_t first_run = paragraph.FirstRunIndex();
    const int32_t last_run = paragraph.LastRunIndex();
    const int32_t log_position = paragraph.LogPosition();
    // Raised before RemoveAt, so during the notification the paragraph can still be found at index
    // i.
    pt.OnParagraphRemoved(
        {.piece_table = &pt,
         .section_index = section_index_,
         .paragraph_index = i,
         .run_index = first_run,
         .history_notification_id = notification_ids_[static_cast<size_t>(i - ParagraphIndex())]});
    std::unique_ptr<CustomParagraph> removed = pt.Paragraphs().RemoveAt(i);
    deleted_paragraphs_.emplace_back(AsSimpleParagraph(removed.release()));
    deleted_paragraphs_.back()->AfterRemove(first_run, last_run, log_position);
  }
}

void ParagraphsDeletedHistoryItem::UndoCore() {
  SimplePieceTable& pt = *PieceTable();
  int32_t index = ParagraphIndex();
  while (!deleted_paragraphs_.empty()) {
    // The reference is to the paragraph itself, not to the vector's pointer, so it stays usable
    // after the move and pop_back. The last element is the paragraph removed last, the lowest one,
    // so in the example above 4, 5 and 6 return in that order.
    SimpleParagraph& paragraph = *deleted_paragraphs_.back();
    pt.Paragraphs().Insert(index, std::move(deleted_paragraphs_.back()));
    deleted_paragraphs_.pop_back();
    // Runs before the notification, which reads the paragraph's first run index.
    paragraph.AfterUndoRemove();
    // A negative table index in the saved address marks a paragraph that was in no table cell.
    const TableCellAddress& cell = cells_[static_cast<size_t>(index - ParagraphIndex())];
    pt.OnParagraphInserted({.piece_table = &pt,
                            .section_index = section_index_,
                            .paragraph_index = index,
                            .run_index = paragraph.FirstRunIndex(),
                            .actual_paragraph_index = index,
                            .history_notification_id =
                                notification_ids_[static_cast<size_t>(index - ParagraphIndex())],
                            .outside_cells = cell.table_index < 0,
                            .cell_address = cell});
    ++index;
  }
}

}  // namespace qw
