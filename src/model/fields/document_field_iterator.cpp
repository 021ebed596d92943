#include "model/fields/document_field_iterator.h"

#include <algorithm>

#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

template <typename RunType>
bool RunAt(const SimplePieceTable& piece_table, int32_t run_index) {
  return RunIs<RunType>(piece_table.Run(run_index));
}

}  // namespace

DocumentFieldIterator::DocumentFieldIterator(SimplePieceTable& piece_table,
                                             int32_t code_start_run_index,
                                             int32_t code_end_run_index)
    : piece_table_(piece_table),
      position_(DocumentModelPosition::FromRunStart(
          &piece_table, std::min(code_start_run_index + 1, code_end_run_index))),
      last_run_index_(code_end_run_index) {
  SkipNestedFields();
  CacheRunText();
}

char16_t DocumentFieldIterator::ReadNextChar() {
  const char16_t ch = PeekNextChar();
  AdvanceNextChar(true);
  return ch;
}

char16_t DocumentFieldIterator::PeekNextChar() const {
  if (IsEnd()) return 0;
  const auto offset = static_cast<size_t>(position_.GetRunOffset());
  return offset < current_run_text_.size() ? current_run_text_[offset] : 0;
}

void DocumentFieldIterator::AdvanceNextChar(bool skip_nested_fields) {
  if (IsEnd()) return;
  if (StepForward()) return;
  if (skip_nested_fields) SkipNestedFields();
  if (!IsEnd()) CacheRunText();
}

// One character on. A code is read character by character, so the step goes straight to the
// next run instead of looking the position up from its paragraph's first run.
bool DocumentFieldIterator::StepForward() {
  const int32_t run_index = position_.RunIndex();
  const int32_t log_position = position_.LogPosition() + 1;
  if (log_position < position_.RunStartLogPosition() + piece_table_.Run(run_index)->Length()) {
    position_.SetLogPosition(log_position);
    return true;
  }
  int32_t paragraph = position_.ParagraphIndex();
  if (run_index == piece_table_.Paragraphs()[paragraph]->LastRunIndex()) ++paragraph;
  position_.SetParagraphIndex(paragraph);
  position_.SetRunIndex(run_index + 1);
  position_.SetRunStartLogPosition(log_position);
  position_.SetLogPosition(log_position);
  return false;
}

bool DocumentFieldIterator::IsFieldCodeStart() const {
  return !IsEnd() && IsFieldCodeStartRun(position_.RunIndex());
}

bool DocumentFieldIterator::IsFieldEnd() const {
  return !IsEnd() && RunAt<FieldResultEndRun>(piece_table_, position_.RunIndex());
}

bool DocumentFieldIterator::IsFieldCodeEnd() const {
  return !IsEnd() && RunAt<FieldCodeEndRun>(piece_table_, position_.RunIndex());
}

bool DocumentFieldIterator::IsFieldCodeStartRun(int32_t run_index) const {
  return RunAt<FieldCodeStartRun>(piece_table_, run_index);
}

bool DocumentFieldIterator::IsNestedFieldResultEnd(int32_t run_index) const {
  return nested_level_ > 0 && RunAt<FieldResultEndRun>(piece_table_, run_index);
}

void DocumentFieldIterator::SkipNestedFields() {
  for (bool changed = true; changed && !IsEnd();) {
    changed = false;
    while (!IsEnd() && IsFieldCodeStartRun(position_.RunIndex())) {
      SkipNestedFieldCode();
      changed = true;
    }
    while (!IsEnd() && IsNestedFieldResultEnd(position_.RunIndex())) {
      LeaveNestedFieldResult();
      changed = true;
    }
  }
}

// A nested code whose end is missing ends the reading: the walk never passes the field's own
// code end, so an unbalanced field cannot lead the iterator into the rest of the story.
void DocumentFieldIterator::SkipNestedFieldCode() {
  int32_t depth = 1;
  int32_t run_index = position_.RunIndex() + 1;
  for (; run_index < last_run_index_; ++run_index) {
    if (IsFieldCodeStartRun(run_index)) ++depth;
    if (RunAt<FieldCodeEndRun>(piece_table_, run_index) && --depth == 0) break;
  }
  MoveToRunStart(run_index + 1);
  if (!IsEnd()) ++nested_level_;
}

void DocumentFieldIterator::LeaveNestedFieldResult() {
  MoveToRunStart(position_.RunIndex() + 1);
  --nested_level_;
}

// The reading only goes forward: the runs passed are summed from where it stands, never again
// from the paragraph's first run.
void DocumentFieldIterator::MoveToRunStart(int32_t run_index) {
  run_index = std::min(run_index, last_run_index_);
  int32_t run = position_.RunIndex();
  int32_t log_position = position_.RunStartLogPosition();
  int32_t paragraph = position_.ParagraphIndex();
  for (; run < run_index; ++run) {
    log_position += piece_table_.Run(run)->Length();
    if (run == piece_table_.Paragraphs()[paragraph]->LastRunIndex()) ++paragraph;
  }
  position_.SetParagraphIndex(paragraph);
  position_.SetRunIndex(run);
  position_.SetRunStartLogPosition(log_position);
  position_.SetLogPosition(log_position);
}

void DocumentFieldIterator::CacheRunText() {
  current_run_text_ = piece_table_.GetRunNonEmptyText(position_.RunIndex());
}

}  // namespace qw
