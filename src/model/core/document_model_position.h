// Positions in a story.
//
// DocumentModelPosition is the model's position: a log position together with the paragraph, the
// run and the run's start that hold it, so that code can walk runs without searching again.
// After any positioning operation RunStartLogPosition <= LogPosition < RunStartLogPosition + the
// run's length, except for the paragraph-end form (SetParagraphEnd), which lies one past its run.
// FormatterPosition is the layout's position: a run, an offset in it and a box.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <vector>

namespace qw {

class CustomPieceTable;

class DocumentModelPosition {
 public:
  static constexpr int32_t kNullLogPosition = std::numeric_limits<int32_t>::min();
  static constexpr int32_t kMaxLogPosition = std::numeric_limits<int32_t>::max();

  DocumentModelPosition() = default;
  explicit DocumentModelPosition(CustomPieceTable* piece_table) : piece_table_(piece_table) {}

  static DocumentModelPosition Null() {
    DocumentModelPosition p;
    p.log_position_ = kNullLogPosition;
    return p;
  }
  static DocumentModelPosition MaxValue() {
    DocumentModelPosition p;
    p.log_position_ = kMaxLogPosition;
    return p;
  }
  static DocumentModelPosition FromLogPosition(CustomPieceTable* piece_table, int32_t log_position);
  static DocumentModelPosition FromParagraphStart(CustomPieceTable* piece_table,
                                                  int32_t paragraph_index);
  static DocumentModelPosition FromParagraphEnd(CustomPieceTable* piece_table,
                                                int32_t paragraph_index);
  static DocumentModelPosition FromRunStart(CustomPieceTable* piece_table, int32_t run_index);
  static DocumentModelPosition FromRunEnd(CustomPieceTable* piece_table, int32_t run_index);
  static DocumentModelPosition FromDocumentEnd(CustomPieceTable* piece_table);

  CustomPieceTable* PieceTable() const { return piece_table_; }
  int32_t LogPosition() const { return log_position_; }
  int32_t ParagraphIndex() const { return paragraph_index_; }
  int32_t RunIndex() const { return run_index_; }
  int32_t RunStartLogPosition() const { return run_start_log_position_; }
  void SetLogPosition(int32_t value) { log_position_ = value; }
  void SetParagraphIndex(int32_t value) { paragraph_index_ = value; }
  void SetRunIndex(int32_t value) { run_index_ = value; }
  void SetRunStartLogPosition(int32_t value) { run_start_log_position_ = value; }

  // Copies the four numbers; the piece table stays.
  void CopyFrom(const DocumentModelPosition& other);
  // Recomputes paragraph, run and run start from the log position.
  void Update();
  void Invalidate() { log_position_ = kNullLogPosition; }
  bool IsValid() const { return log_position_ != kNullLogPosition; }
  int32_t GetHashCode() const { return log_position_; }

  int32_t GetRunOffset() const { return log_position_ - run_start_log_position_; }
  // Log position of the run's last character; the maximum for the maximum position.
  int32_t GetRunEndLogPosition() const;

  void SetParagraphStart(int32_t paragraph_index);
  // Just after the paragraph mark, in the mark's run.
  void SetParagraphEnd(int32_t paragraph_index);
  void SetRunStart(int32_t run_index);
  // Just after the run: at the next run, in the next paragraph when the run ends its paragraph.
  void SetRunEnd(int32_t run_index);
  void MoveForwardCore();
  // Stops at the first run's start.
  void MoveBackwardCore();
  static DocumentModelPosition MoveForward(const DocumentModelPosition& pos);
  static DocumentModelPosition MoveBackward(const DocumentModelPosition& pos);

  // Positions compare by log position only, also across piece tables.
  friend bool operator==(const DocumentModelPosition& a, const DocumentModelPosition& b) {
    return a.log_position_ == b.log_position_;
  }
  friend std::strong_ordering operator<=>(const DocumentModelPosition& a,
                                          const DocumentModelPosition& b) {
    return a.log_position_ <=> b.log_position_;
  }

 private:
  int32_t log_position_ = 0;
  int32_t paragraph_index_ = 0;
  CustomPieceTable* piece_table_ = nullptr;
  int32_t run_index_ = 0;
  int32_t run_start_log_position_ = 0;
};

// Positions gathered in order; searching and sorting use the positions' own comparison (by log
// position).
using DocumentModelPositionList = std::vector<DocumentModelPosition>;

struct FormatterPosition {
  int32_t box_index = 0;
  int32_t offset = 0;
  int32_t run_index = 0;

  FormatterPosition() = default;
  FormatterPosition(int32_t run_index, int32_t offset_in_run, int32_t box_index)
      : box_index(box_index), offset(offset_in_run), run_index(run_index) {}
  static FormatterPosition FromModelPosition(const DocumentModelPosition& pos) {
    return FormatterPosition(pos.RunIndex(), pos.GetRunOffset(), 0);
  }
  static FormatterPosition MaxValue() {
    return FormatterPosition(std::numeric_limits<int32_t>::max(),
                             std::numeric_limits<int32_t>::max(), 0);
  }
  void Init(int32_t run_index, int32_t offset_in_run, int32_t box_index) {
    *this = FormatterPosition(run_index, offset_in_run, box_index);
  }
  void OffsetRunIndex(int32_t delta) { run_index += delta; }

  // The box index takes no part: (run, offset) in lexical order, compared without subtraction
  // so that extreme values cannot overflow.
  friend bool operator==(const FormatterPosition& a, const FormatterPosition& b) {
    return a.run_index == b.run_index && a.offset == b.offset;
  }
  friend std::strong_ordering operator<=>(const FormatterPosition& a, const FormatterPosition& b) {
    if (auto c = a.run_index <=> b.run_index; c != 0) return c;
    return a.offset <=> b.offset;
  }
};

// A range given by two model positions; the end addresses the range's last character.
class RunInfo {
 public:
  explicit RunInfo(CustomPieceTable* piece_table) : start_(piece_table), end_(piece_table) {}

  DocumentModelPosition& Start() { return start_; }
  DocumentModelPosition& End() { return end_; }
  const DocumentModelPosition& Start() const { return start_; }
  const DocumentModelPosition& End() const { return end_; }
  const DocumentModelPosition& NormalizedStart() const {
    return end_.LogPosition() < start_.LogPosition() ? end_ : start_;
  }
  const DocumentModelPosition& NormalizedEnd() const {
    return start_.LogPosition() < end_.LogPosition() ? end_ : start_;
  }

  void CopyFrom(const RunInfo& other) {
    start_.CopyFrom(other.start_);
    end_.CopyFrom(other.end_);
  }
  bool Equals(const RunInfo& other) const {
    return start_.LogPosition() == other.start_.LogPosition() &&
           end_.LogPosition() == other.end_.LogPosition();
  }
  int32_t GetHashCode() const { return start_.LogPosition() & end_.LogPosition(); }

 private:
  DocumentModelPosition start_;
  DocumentModelPosition end_;
};

}  // namespace qw
