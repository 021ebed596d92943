// Taking whole paragraphs out of a story's paragraph tree, once their runs are gone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/custom_table.h"
#include "model/story/run_history_items.h"

namespace qw {

// Removes DeletedParagraphsCount paragraphs from ParagraphIndex on. Their runs must have been
// deleted first (each paragraph's length is 0): a paragraph that still held runs would leave them
// pointing at a paragraph outside the story, so such a request is refused before anything moves.
class ParagraphsDeletedHistoryItem : public ParagraphBaseHistoryItem {
 public:
  ParagraphsDeletedHistoryItem(SimplePieceTable* piece_table, int32_t section_index,
                               int32_t paragraph_index, int32_t deleted_paragraphs_count);
  ~ParagraphsDeletedHistoryItem() override;

  int32_t SectionIndex() const { return section_index_; }
  int32_t DeletedParagraphsCount() const { return deleted_paragraphs_count_; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  void CheckParagraphs() const;

  const int32_t section_index_;
  const int32_t deleted_paragraphs_count_;
  std::vector<std::unique_ptr<SimpleParagraph>> deleted_paragraphs_;  // last one first
  std::vector<int32_t> notification_ids_;  // one per paragraph, from ParagraphIndex() on
  std::vector<TableCellAddress> cells_;    // one per paragraph, from ParagraphIndex() on
};

}  // namespace qw
