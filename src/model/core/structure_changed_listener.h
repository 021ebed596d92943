// The thirteen structure notifications of a story, in their fixed order.
//
// A story sends them after it changed its run and paragraph lists; the first argument is always
// the story that changed, and receivers ignore stories other than their own. `historyNotificationId`
// is the id of the history item that made the change (0: none); the same item passes the same id
// when it is undone and redone, so that positions at an insertion point return to the same side.
// A run merge is text appended to an existing run (typing); its undo, the unmerge, passes the same
// run with the negative delta.
#pragma once

#include <cstdint>

namespace qw {

class CustomPieceTable;
class CustomTableCell;

class IDocumentModelStructureChangedListener {
 public:
  virtual void OnParagraphInserted(CustomPieceTable* pieceTable, int32_t sectionIndex,
                                   int32_t paragraphIndex, int32_t runIndex, CustomTableCell* cell,
                                   bool isParagraphMerged, int32_t actualParagraphIndex,
                                   int32_t historyNotificationId) = 0;
  virtual void OnParagraphRemoved(CustomPieceTable* pieceTable, int32_t sectionIndex,
                                  int32_t paragraphIndex, int32_t runIndex,
                                  int32_t historyNotificationId) = 0;
  virtual void OnParagraphMerged(CustomPieceTable* pieceTable, int32_t sectionIndex,
                                 int32_t paragraphIndex, int32_t runIndex,
                                 int32_t historyNotificationId) = 0;
  virtual void OnRunInserted(CustomPieceTable* pieceTable, int32_t paragraphIndex,
                             int32_t newRunIndex, int32_t length,
                             int32_t historyNotificationId) = 0;
  virtual void OnRunRemoved(CustomPieceTable* pieceTable, int32_t paragraphIndex, int32_t runIndex,
                            int32_t length, int32_t historyNotificationId) = 0;
  virtual void OnRunSplit(CustomPieceTable* pieceTable, int32_t paragraphIndex, int32_t runIndex,
                          int32_t splitOffset) = 0;
  virtual void OnRunJoined(CustomPieceTable* pieceTable, int32_t paragraphIndex,
                           int32_t joinedRunIndex, int32_t splitOffset,
                           int32_t tailRunLength) = 0;
  virtual void OnRunMerged(CustomPieceTable* pieceTable, int32_t paragraphIndex, int32_t runIndex,
                           int32_t deltaRunLength) = 0;
  virtual void OnRunUnmerged(CustomPieceTable* pieceTable, int32_t paragraphIndex,
                             int32_t runIndex, int32_t deltaRunLength) = 0;
  virtual void OnFieldRemoved(CustomPieceTable* pieceTable, int32_t fieldIndex) = 0;
  virtual void OnFieldInserted(CustomPieceTable* pieceTable, int32_t fieldIndex) = 0;
  virtual void OnBeginMultipleRunSplit(CustomPieceTable* pieceTable) = 0;
  virtual void OnEndMultipleRunSplit(CustomPieceTable* pieceTable) = 0;

 protected:
  ~IDocumentModelStructureChangedListener() = default;
};

}  // namespace qw
