// The undo items that put a paragraph into a numbering list and take it out. Both find their
// paragraph by index and tell the lists, so that a list knows whether paragraphs still use it.
#pragma once

#include <cstdint>

#include "model/document/run_history_items.h"

namespace qw {

class DocumentModel;
class PieceTable;

class AddParagraphToListHistoryItem : public ParagraphBaseHistoryItem {
 public:
  AddParagraphToListHistoryItem(qw::PieceTable& piece_table, int32_t paragraph_index,
                                int32_t numbering_list_index, int32_t list_level_index);

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  qw::PieceTable* story_;  // not owned; the base keeps the same story
  int32_t numbering_list_index_;
  int32_t list_level_index_;
  int32_t old_own_numbering_list_index_ = -1;
};

class RemoveParagraphFromListHistoryItem : public ParagraphBaseHistoryItem {
 public:
  RemoveParagraphFromListHistoryItem(qw::PieceTable& piece_table, int32_t paragraph_index);

 protected:
  void UndoCore() override;
  void RedoCore() override;

 private:
  qw::PieceTable* story_;  // not owned; the base keeps the same story
  int32_t numbering_list_index_ = -1;
  int32_t list_level_index_ = -1;
};

}  // namespace qw
