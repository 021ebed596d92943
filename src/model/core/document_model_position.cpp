/*
 * Fills and moves positions so that log position, paragraph, run and run start agree with each
 * other. Update searches the piece table from a log position, while the paragraph and run setters
 * start from a known index and derive the log position from it. The static factories bind a piece
 * table and then use one of these. The single steps stay within the current run's numbers and look
 * up a neighbouring run only when they cross its edge.
 */
#include "model/core/document_model_position.h"

#include <cassert>

#include "model/core/custom_piece_table.h"
#include "model/core/paragraph_base.h"
#include "model/core/run_base.h"

namespace qw {

namespace {

int32_t RunLength(const CustomPieceTable* piece_table, int32_t run_index) {
  return piece_table->Runs().GetItem(run_index)->Length();
}

// The runs of the paragraph before `run_index` (up to its end when it is past the last run) in
// length. The paragraph's mark ends where the paragraph does: a long paragraph edited near its
// start would otherwise have all its runs counted again for its last one.
int32_t LengthInParagraphBefore(const CustomPieceTable& piece_table, const ParagraphBase& p,
                                int32_t run_index) {
  // Example: runs 4 to 6 with lengths 5, 3 and 1 make a paragraph of length 9. Index 5 counts run
  // 4 and gives 5, index 6 gives 9 - 1 = 8, and index 7 gives the full 9.
  if (run_index < p.LastRunIndex())
    return piece_table.Runs().LengthBetween(p.FirstRunIndex(), run_index);
  const int32_t mark = piece_table.Runs().GetItem(p.LastRunIndex())->Length();
  const int32_t length = run_index > p.LastRunIndex() ? p.Length() : p.Length() - mark;
  // The shortcut holds only while the paragraph's length equals the sum of its runs' lengths;
  // builds with asserts on verify that by counting.
  assert(length == piece_table.Runs().LengthBetween(p.FirstRunIndex(), run_index));
  return length;
}

}  // namespace

DocumentModelPosition DocumentModelPosition::FromLogPosition(CustomPieceTable* piece_table,
                                                             int32_t log_position) {
  DocumentModelPosition p(piece_table);
  p.log_position_ = log_position;
  p.Update();
  return p;
}

DocumentModelPosition DocumentModelPosition::FromParagraphStart(CustomPieceTable* piece_table,
                                                                int32_t paragraph_index) {
  DocumentModelPosition p(piece_table);
  p.SetParagraphStart(paragraph_index);
  return p;
}

DocumentModelPosition DocumentModelPosition::FromParagraphEnd(CustomPieceTable* piece_table,
                                                              int32_t paragraph_index) {
  DocumentModelPosition p(piece_table);
  p.SetParagraphEnd(paragraph_index);
  return p;
}

DocumentModelPosition DocumentModelPosition::FromRunStart(CustomPieceTable* piece_table,
                                                          int32_t run_index) {
  DocumentModelPosition p(piece_table);
  p.SetRunStart(run_index);
  return p;
}

DocumentModelPosition DocumentModelPosition::FromRunEnd(CustomPieceTable* piece_table,
                                                        int32_t run_index) {
  DocumentModelPosition p(piece_table);
  p.SetRunEnd(run_index);
  return p;
}

// Sets the run start equal to the log position, so the offset in the run is 0 although the run
// index names the last run.
DocumentModelPosition DocumentModelPosition::FromDocumentEnd(CustomPieceTable* piece_table) {
  DocumentModelPosition p(piece_table);
  p.log_position_ = piece_table->DocumentEndLogPosition();
  p.paragraph_index_ = piece_table->Paragraphs().Count() - 1;
  p.run_index_ = piece_table->Runs().Count() - 1;
  p.run_start_log_position_ = p.log_position_;
  return p;
}

// The copied indices refer to the other position's piece table, so they fit this one only if both
// use the same table.
void DocumentModelPosition::CopyFrom(const DocumentModelPosition& other) {
  log_position_ = other.log_position_;
  paragraph_index_ = other.paragraph_index_;
  run_index_ = other.run_index_;
  run_start_log_position_ = other.run_start_log_position_;
}

// The paragraph has to be found first, because the run search takes it as input; that search also
// sets run_index_ through its last argument.
void DocumentModelPosition::Update() {
  paragraph_index_ = piece_table_->FindParagraphIndex(log_position_);
  run_start_log_position_ = piece_table_->FindRunStartLogPosition(
      *piece_table_->Paragraphs().GetItemBase(paragraph_index_), log_position_, run_index_);
}

int32_t DocumentModelPosition::GetRunEndLogPosition() const {
  // Has to come before the run lookup: MaxValue() carries no piece table to look in.
  if (log_position_ == kMaxLogPosition) return kMaxLogPosition;
  return run_start_log_position_ + RunLength(piece_table_, run_index_) - 1;
}

void DocumentModelPosition::SetParagraphStart(int32_t paragraph_index) {
  const ParagraphBase* p = piece_table_->Paragraphs().GetItemBase(paragraph_index);
  log_position_ = p->LogPosition();
  paragraph_index_ = paragraph_index;
  run_index_ = p->FirstRunIndex();
  run_start_log_position_ = log_position_;
}

// With a paragraph at 20, length 9 and a last run of length 1, the log position is 29 and the run
// start 28, so the run offset equals the run's length.
void DocumentModelPosition::SetParagraphEnd(int32_t paragraph_index) {
  const ParagraphBase* p = piece_table_->Paragraphs().GetItemBase(paragraph_index);
  log_position_ = p->LogPosition() + p->Length();
  paragraph_index_ = paragraph_index;
  run_index_ = p->LastRunIndex();
  run_start_log_position_ = log_position_ - RunLength(piece_table_, run_index_);
}

void DocumentModelPosition::SetRunStart(int32_t run_index) {
  const ParagraphBase* p = piece_table_->Runs().GetItem(run_index)->Paragraph();
  const int32_t log = p->LogPosition() + LengthInParagraphBefore(*piece_table_, *p, run_index);
  log_position_ = log;
  paragraph_index_ = p->Index();
  run_index_ = run_index;
  run_start_log_position_ = log;
}

void DocumentModelPosition::SetRunEnd(int32_t run_index) {
  const ParagraphBase* p = piece_table_->Runs().GetItem(run_index)->Paragraph();
  // Passing run_index + 1 makes the helper count this run too; for the paragraph's last run it
  // returns the whole paragraph length. Neither this nor the lines below look up the next run.
  const int32_t log = p->LogPosition() + LengthInParagraphBefore(*piece_table_, *p, run_index + 1);
  log_position_ = log;
  paragraph_index_ = p->Index() + (run_index == p->LastRunIndex() ? 1 : 0);
  run_index_ = run_index + 1;
  run_start_log_position_ = log;
}

void DocumentModelPosition::MoveForwardCore() {
  ++log_position_;
  // In a run that starts at 10 with length 4, stepping from 12 to 13 ends here; stepping to 14
  // goes on to the next run, which starts at 14.
  if (log_position_ <= GetRunEndLogPosition()) return;
  ++run_index_;
  paragraph_index_ = piece_table_->Runs().GetItem(run_index_)->Paragraph()->Index();
  run_start_log_position_ = log_position_;
}

void DocumentModelPosition::MoveBackwardCore() {
  --log_position_;
  if (log_position_ >= run_start_log_position_) return;
  // There is no earlier run, so the decrement is undone and the position stays at the run's start.
  if (run_index_ <= 0) {
    log_position_ = run_start_log_position_;
    return;
  }
  --run_index_;
  paragraph_index_ = piece_table_->Runs().GetItem(run_index_)->Paragraph()->Index();
  // The log position is now the last character of the previous run, hence the + 1: from a run
  // start of 10 and a previous length of 3, the position is 9 and the new run start 7.
  run_start_log_position_ = log_position_ - RunLength(piece_table_, run_index_) + 1;
}

// Steps a copy, so the argument keeps its place; MoveBackward does the same.
DocumentModelPosition DocumentModelPosition::MoveForward(const DocumentModelPosition& pos) {
  DocumentModelPosition result = pos;
  result.MoveForwardCore();
  return result;
}

DocumentModelPosition DocumentModelPosition::MoveBackward(const DocumentModelPosition& pos) {
  DocumentModelPosition result = pos;
  result.MoveBackwardCore();
  return result;
}

}  // namespace qw
