// The run that the previous insertion created, so that the next insertion can extend it. The
// model keeps one of each kind; only the story that inserted last can merge.
#pragma once

#include <cstdint>

namespace qw {

class HistoryItem;
class SimplePieceTable;
class TextRunBase;
class TextRunInsertedHistoryItem;

// Plain records, written `class` because the piece tables declare them ahead as classes.
class LastInsertedRunInfoBase {
 public:
  // Forgets the run and binds the record to `table`.
  void Reset(SimplePieceTable* table) { *this = {.piece_table = table}; }

  HistoryItem* history_item = nullptr;  // not owned: the history owns it
  SimplePieceTable* piece_table = nullptr;
  TextRunBase* run = nullptr;
  int32_t run_index = -1;
};

class LastInsertedRunInfo : public LastInsertedRunInfoBase {
 public:
  void Reset(SimplePieceTable* table) { *this = {{.piece_table = table}}; }

  // Right after the last inserted text; text merges only at exactly this position.
  int32_t log_position = -1;
};

class LastInsertedInlinePictureRunInfo : public LastInsertedRunInfoBase {};
class LastInsertedSeparatorRunInfo : public LastInsertedRunInfoBase {};
// The anchor run an insertion made last; one for the document, bound to one story at a time.
class LastInsertedFloatingObjectAnchorRunInfo : public LastInsertedRunInfoBase {};

}  // namespace qw
