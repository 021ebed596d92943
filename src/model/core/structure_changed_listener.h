// The thirteen structure notifications of a story, in their fixed order.
//
// A story sends them after it changed its run and paragraph lists; the first argument is always
// the story that changed, and receivers ignore stories other than their own.
// `historyNotificationId` is the id of the history item that made the change (0: none); the same
// item passes the same id when it is undone and redone, so that positions at an insertion point
// return to the same side. A run merge is text appended to an existing run (typing); its undo, the
// unmerge, passes the same run with the negative delta.
#pragma once

#include <cstdint>

namespace qw {

class CustomPieceTable;
class CustomTableCell;

class IDocumentModelStructureChangedListener {
 public:
  virtual void OnParagraphInserted(CustomPieceTable* piece_table, int32_t section_index,
                                   int32_t paragraph_index, int32_t run_index,
                                   CustomTableCell* cell, bool is_paragraph_merged,
                                   int32_t actual_paragraph_index,
                                   int32_t history_notification_id) = 0;
  virtual void OnParagraphRemoved(CustomPieceTable* piece_table, int32_t section_index,
                                  int32_t paragraph_index, int32_t run_index,
                                  int32_t history_notification_id) = 0;
  virtual void OnParagraphMerged(CustomPieceTable* piece_table, int32_t section_index,
                                 int32_t paragraph_index, int32_t run_index,
                                 int32_t history_notification_id) = 0;
  virtual void OnRunInserted(CustomPieceTable* piece_table, int32_t paragraph_index,
                             int32_t new_run_index, int32_t length,
                             int32_t history_notification_id) = 0;
  virtual void OnRunRemoved(CustomPieceTable* piece_table, int32_t paragraph_index,
                            int32_t run_index, int32_t length, int32_t history_notification_id) = 0;
  virtual void OnRunSplit(CustomPieceTable* piece_table, int32_t paragraph_index, int32_t run_index,
                          int32_t split_offset) = 0;
  virtual void OnRunJoined(CustomPieceTable* piece_table, int32_t paragraph_index,
                           int32_t joined_run_index, int32_t split_offset,
                           int32_t tail_run_length) = 0;
  virtual void OnRunMerged(CustomPieceTable* piece_table, int32_t paragraph_index,
                           int32_t run_index, int32_t delta_run_length) = 0;
  virtual void OnRunUnmerged(CustomPieceTable* piece_table, int32_t paragraph_index,
                             int32_t run_index, int32_t delta_run_length) = 0;
  virtual void OnFieldRemoved(CustomPieceTable* piece_table, int32_t field_index) = 0;
  virtual void OnFieldInserted(CustomPieceTable* piece_table, int32_t field_index) = 0;
  virtual void OnBeginMultipleRunSplit(CustomPieceTable* piece_table) = 0;
  virtual void OnEndMultipleRunSplit(CustomPieceTable* piece_table) = 0;

 protected:
  ~IDocumentModelStructureChangedListener() = default;
};

}  // namespace qw
