// The run that the previous insertion created, so that the next insertion can extend it. The
// model keeps one of each kind; only the story that inserted last can merge.
#pragma once

#include <cstdint>

namespace qw {

class HistoryItem;
class SimplePieceTable;
class TextRunBase;
class TextRunInsertedHistoryItem;

class LastInsertedRunInfoBase {
 public:
  virtual ~LastInsertedRunInfoBase() = default;

  virtual void Reset(SimplePieceTable* piece_table) {
    piece_table_ = piece_table;
    run_ = nullptr;
    run_index_ = -1;
    history_item_ = nullptr;
  }

  HistoryItem* GetHistoryItem() const { return history_item_; }
  void SetHistoryItem(HistoryItem* item) { history_item_ = item; }
  SimplePieceTable* PieceTable() const { return piece_table_; }
  void SetPieceTable(SimplePieceTable* value) { piece_table_ = value; }
  TextRunBase* Run() const { return run_; }
  void SetRun(TextRunBase* value) { run_ = value; }
  int32_t RunIndex() const { return run_index_; }
  void SetRunIndex(int32_t value) { run_index_ = value; }

 private:
  HistoryItem* history_item_ = nullptr;  // not owned: the history owns it
  SimplePieceTable* piece_table_ = nullptr;
  TextRunBase* run_ = nullptr;
  int32_t run_index_ = -1;
};

class LastInsertedRunInfo : public LastInsertedRunInfoBase {
 public:
  void Reset(SimplePieceTable* piece_table) override {
    LastInsertedRunInfoBase::Reset(piece_table);
    log_position_ = -1;
  }
  // Right after the last inserted text; text merges only at exactly this position.
  int32_t LogPosition() const { return log_position_; }
  void SetLogPosition(int32_t value) { log_position_ = value; }

 private:
  int32_t log_position_ = -1;
};

class LastInsertedInlinePictureRunInfo : public LastInsertedRunInfoBase {};
class LastInsertedSeparatorRunInfo : public LastInsertedRunInfoBase {};
// The anchor run an insertion made last; one for the document, bound to one story at a time.
class LastInsertedFloatingObjectAnchorRunInfo : public LastInsertedRunInfoBase {};

}  // namespace qw
