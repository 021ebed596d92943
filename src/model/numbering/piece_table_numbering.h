// The undo items that put a paragraph into a numbering list and take it out. Both find their
// paragraph by index and tell the lists, so that a list knows whether paragraphs still use it.
#pragma once

#include <cstdint>

#include "model/story/run_history_items.h"

namespace qw {

class DocumentModel;
class PieceTable;

// The list and level a paragraph is given or had, on the story and model of the full tier.
class ParagraphListHistoryItemBase : public ParagraphBaseHistoryItem {
 public:
  ParagraphListHistoryItemBase(qw::PieceTable& piece_table, int32_t paragraph_index,
                               int32_t numbering_list_index, int32_t list_level_index);
  qw::PieceTable* PieceTable() const { return story_; }
  qw::DocumentModel* DocumentModel() const;

 private:
  qw::PieceTable* story_;  // not owned; the base keeps the same story

 protected:
  int32_t numbering_list_index_;
  int32_t list_level_index_;
};

class AddParagraphToListHistoryItem : public ParagraphListHistoryItemBase {
 public:
  AddParagraphToListHistoryItem(qw::PieceTable& piece_table, int32_t paragraph_index,
                                int32_t numbering_list_index, int32_t list_level_index)
      : ParagraphListHistoryItemBase(piece_table, paragraph_index, numbering_list_index,
                                     list_level_index) {}

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  // What the paragraph had before, given back by undo: undoing a level change (Tab on a list
  // item) keeps the item's number.
  int32_t old_own_numbering_list_index_ = -1;
  int32_t old_own_list_level_index_ = -1;
};

class RemoveParagraphFromListHistoryItem : public ParagraphListHistoryItemBase {
 public:
  RemoveParagraphFromListHistoryItem(qw::PieceTable& piece_table, int32_t paragraph_index)
      : ParagraphListHistoryItemBase(piece_table, paragraph_index, -1, -1) {}

 protected:
  void UndoCore() override;
  void RedoCore() override;
};

}  // namespace qw
