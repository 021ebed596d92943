#include "model/story/visible_text_filter.h"

#include <algorithm>

#include "model/core/custom_table.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/story/field.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/story_tiers.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

template <typename T>
bool Is(const SimplePieceTable* piece_table, int32_t run_index) {
  return RunIs<T>(piece_table->Run(run_index));
}

// Floating objects sit above the story's library, so their anchors are known here by kind alone.
bool IsFloatingObjectAnchor(const SimplePieceTable* piece_table, int32_t run_index) {
  return piece_table->Run(run_index)->Kind() == RunKind::FloatingObjectAnchor;
}

// A step that leaves both the log position and the run unchanged made no progress.
bool SamePlace(const DocumentModelPosition& a, const DocumentModelPosition& b) {
  return a.LogPosition() == b.LogPosition() && a.RunIndex() == b.RunIndex();
}

// Where a step ends: at `log`, in the run at `run_index` that starts at `run_start`.
void MoveTo(DocumentModelPosition& p, int32_t log, int32_t run_index, int32_t run_start) {
  p.SetLogPosition(log);
  p.SetRunIndex(run_index);
  p.SetRunStartLogPosition(run_start);
}

}  // namespace

int32_t VisibleTextFilterBase::LastRunIndex() const { return piece_table_->Runs().Count() - 1; }

int32_t VisibleTextFilterBase::RunLength(int32_t run_index) const {
  return piece_table_->Run(run_index)->Length();
}

bool VisibleTextFilterBase::IsHiddenRun(int32_t run_index) const {
  return piece_table_->Run(run_index)->Hidden();
}

bool VisibleTextFilterBase::IsRunVisible(int32_t run_index) const {
  return IsRunVisibleCore(run_index) != RunVisibility::Hidden;
}

RunVisibility VisibleTextFilterBase::GetRunVisibilityInField(int32_t run_index) const {
  // Every enclosing field must show the run: its code in code view, else its result. The chain
  // of parents is as deep as the story's nesting of fields.
  const Field* field = piece_table_ ? piece_table_->FindFieldByRunIndex(run_index) : nullptr;
  for (; field != nullptr; field = field->Parent()) {
    const FieldRunInterval& shown = field->IsCodeView() ? field->Code() : field->Result();
    if (!shown.Contains(run_index)) return RunVisibility::Hidden;
  }
  return RunVisibility::Visible;
}

bool VisibleTextFilterBase::IsPositionVisible(int32_t) const {
  // Without fields there is no parent field to hide the position.
  return true;
}

RunVisibility VisibleTextFilterBase::IsRunVisibleCore(int32_t run_index) const {
  if (Is<FieldResultEndRun>(piece_table_, run_index)) return RunVisibility::Hidden;
  if (Is<SeparatorTextRun>(piece_table_, run_index) && IsHiddenRun(run_index))
    return RunVisibility::Hidden;
  const RunVisibility in_field = GetRunVisibilityInField(run_index);
  if (in_field != RunVisibility::Visible) return in_field;
  if (!Is<ParagraphRun>(piece_table_, run_index)) return RunVisibility::Visible;
  const auto* paragraph = AsSimpleParagraph(piece_table_->Run(run_index)->Paragraph());
  if (!paragraph) return RunVisibility::Visible;
  // A cell's last mark ends the cell: hidden text never joins it to the next cell.
  const CustomTableCell* cell = paragraph->GetCellCore();
  if (cell) {
    if (cell->IsContinueVerticalMerging()) return RunVisibility::Hidden;
    if (cell->GetEndParagraphIndexCore() == paragraph->Index()) return RunVisibility::ForceVisible;
  }
  // Nor does it join a paragraph with text to a table that follows or ends after it.
  const SimpleParagraphCollection& paragraphs = piece_table_->Paragraphs();
  const int32_t index = paragraph->Index();
  if (index + 1 < paragraphs.Count() && paragraphs[index + 1]->GetCellCore() != cell &&
      HasVisibleRunInParagraph(std::min(run_index, paragraph->LastRunIndex())))
    return RunVisibility::ForceVisible;
  return RunVisibility::Visible;
}

bool VisibleTextFilterBase::HasVisibleRunInParagraph(int32_t run_index) const {
  for (int32_t i = run_index - 1; i >= 0; --i) {
    if (IsRunVisible(i)) return !Is<ParagraphRun>(piece_table_, i);
  }
  return false;
}

int32_t VisibleTextFilterBase::FindVisibleRunForward(int32_t run_index) const {
  const int32_t last = LastRunIndex();
  while (run_index < last && !IsRunVisible(run_index)) ++run_index;
  return run_index;
}

int32_t VisibleTextFilterBase::FindVisibleParagraphRunForward(int32_t run_index) const {
  const int32_t last = LastRunIndex();
  while (run_index < last &&
         !(Is<ParagraphRun>(piece_table_, run_index) && IsRunVisible(run_index)))
    ++run_index;
  return run_index;
}

int32_t VisibleTextFilterBase::GetNextVisibleRunIndex(int32_t run_index) const {
  const int32_t last = LastRunIndex();
  for (int32_t i = run_index + 1; i <= last; ++i)
    if (IsRunVisible(i)) return i;
  return last;
}

int32_t VisibleTextFilterBase::GetPrevVisibleRunIndex(int32_t run_index) const {
  for (int32_t i = run_index - 1; i >= 0; --i)
    if (IsRunVisible(i)) return i;
  return 0;
}

bool VisibleTextFilterBase::IsPositionAfterFieldCodeEndRun(const DocumentModelPosition& p) const {
  const int32_t r = p.RunIndex();
  if (Is<FieldCodeEndRun>(piece_table_, r) && p.GetRunOffset() == RunLength(r)) return true;
  return p.LogPosition() == p.RunStartLogPosition() && r > 0 &&
         Is<FieldCodeEndRun>(piece_table_, r - 1);
}

bool VisibleTextFilterBase::IsPositionBeforeFieldResultEndRun(
    const DocumentModelPosition& p) const {
  const int32_t r = p.RunIndex();
  if (p.GetRunOffset() == 0 && Is<FieldResultEndRun>(piece_table_, r)) return true;
  return r < LastRunIndex() && p.LogPosition() == p.RunStartLogPosition() + RunLength(r) &&
         Is<FieldResultEndRun>(piece_table_, r + 1);
}

bool VisibleTextFilterBase::IsPositionBeforeInvisibleFieldCodeStartRun(
    const DocumentModelPosition& p) const {
  const int32_t r = p.RunIndex();
  if (p.GetRunOffset() == 0 && Is<FieldCodeStartRun>(piece_table_, r) && !IsPositionVisible(r))
    return true;
  return r < LastRunIndex() && p.LogPosition() == p.RunStartLogPosition() + RunLength(r) &&
         Is<FieldCodeStartRun>(piece_table_, r + 1) && !IsPositionVisible(r + 1);
}

bool VisibleTextFilterBase::IsPositionBeforeInvisibleFieldCodeEndRun(
    const DocumentModelPosition& p) const {
  return IsPositionBeforeInvisibleFieldCodeStartRun(p);
}

bool VisibleTextFilterBase::IsPositionOnInvisibleCellParagraph(const DocumentModelPosition&) const {
  // Only the marks of vertically merged table cells are invisible this way; no tables yet.
  return false;
}

DocumentModelPosition VisibleTextFilterBase::GetModelPosition(int32_t log_position) const {
  DocumentModelPosition result(const_cast<SimplePieceTable*>(piece_table_));
  const int32_t paragraph_index = piece_table_->FindParagraphIndex(log_position, true);
  int32_t run_index = 0;
  const int32_t run_start = piece_table_->FindRunStartLogPosition(
      *piece_table_->Paragraphs().GetItemBase(paragraph_index), log_position, run_index);
  result.SetParagraphIndex(paragraph_index);
  result.SetRunIndex(run_index);
  result.SetRunStartLogPosition(run_start);
  result.SetLogPosition(log_position);
  return result;
}

bool VisibleTextFilterBase::GetNextVisibleLogPositionCore(DocumentModelPosition& p,
                                                          bool break_after_result_end) const {
  const int32_t last = LastRunIndex();
  int32_t run_index = p.RunIndex();
  int32_t run_start = p.RunStartLogPosition();
  int32_t log = p.LogPosition();
  const int32_t length = RunLength(run_index);
  if (p.GetRunOffset() < length) {
    if (IsRunVisible(run_index)) {
      ++log;
      if (log > run_start + length - 1 && run_index < last) {
        ++run_index;
        run_start = log;
      }
      MoveTo(p, log, run_index, run_start);
      return true;
    }
    log = run_start + length;
  }
  while (run_index < last) {
    const bool result_end = Is<FieldResultEndRun>(piece_table_, run_index);
    run_start += RunLength(run_index);
    ++run_index;
    log = run_start;
    if (IsRunVisible(run_index) || (break_after_result_end && result_end)) break;
  }
  MoveTo(p, log, run_index, run_start);
  return false;
}

int32_t VisibleTextFilterBase::GetNextVisibleLogPosition(const DocumentModelPosition& position,
                                                         NextVisibleOptions options) const {
  const bool skip = options.skip_field_result_end;
  DocumentModelPosition p = position;
  bool passed_visible = false;
  for (;;) {
    const DocumentModelPosition before = p;
    passed_visible |= GetNextVisibleLogPositionCore(p, skip);
    // At the story's end no step moves: stop there rather than step forever.
    if (SamePlace(p, before)) break;
    const bool again = (skip && (IsPositionBeforeFieldResultEndRun(p) || !passed_visible ||
                                 IsPositionAfterFieldCodeEndRun(p))) ||
                       IsPositionOnInvisibleCellParagraph(p);
    if (!again) break;
  }
  return options.insure_visible ? GetVisibleLogPosition(p) : p.LogPosition();
}

int32_t VisibleTextFilterBase::GetNextVisibleLogPosition(int32_t log_position,
                                                         NextVisibleOptions options) const {
  return GetNextVisibleLogPosition(GetModelPosition(log_position), options);
}

bool VisibleTextFilterBase::GetPrevVisiblePositionCore(DocumentModelPosition& p,
                                                       bool break_on_code_start) const {
  int32_t run_index = p.RunIndex();
  int32_t run_start = p.RunStartLogPosition();
  int32_t log = p.LogPosition();
  if (p.GetRunOffset() > 0) {
    if (IsRunVisible(run_index)) {
      p.SetLogPosition(log - 1);
      return true;
    }
    log = run_start;
  }
  while (run_index > 0) {
    --run_index;
    run_start -= RunLength(run_index);
    if (IsRunVisible(run_index)) {
      log = run_start + RunLength(run_index);
      break;
    }
    log = run_start;
    if (break_on_code_start && Is<FieldCodeStartRun>(piece_table_, run_index)) break;
  }
  MoveTo(p, log, run_index, run_start);
  return false;
}

int32_t VisibleTextFilterBase::GetPrevVisibleLogPosition(const DocumentModelPosition& position,
                                                         bool skip) const {
  DocumentModelPosition p = position;
  bool passed_visible = false;
  while (p.LogPosition() > 0) {
    const DocumentModelPosition before = p;
    passed_visible |= GetPrevVisiblePositionCore(p, skip);
    if (SamePlace(p, before) || p.LogPosition() == 0) break;
    const bool again = (skip && (IsPositionBeforeFieldResultEndRun(p) || !passed_visible ||
                                 IsPositionAfterFieldCodeEndRun(p) ||
                                 IsPositionBeforeInvisibleFieldCodeEndRun(p))) ||
                       IsPositionOnInvisibleCellParagraph(p);
    if (!again) break;
  }
  return p.LogPosition();
}

int32_t VisibleTextFilterBase::GetPrevVisibleLogPosition(int32_t log_position, bool skip) const {
  return GetPrevVisibleLogPosition(GetModelPosition(log_position), skip);
}

int32_t VisibleTextFilterBase::GetVisibleLogPosition(const DocumentModelPosition& position,
                                                     bool skip) const {
  DocumentModelPosition p = position;
  while (p.LogPosition() > 0 &&
         ((skip && (IsPositionBeforeFieldResultEndRun(p) || IsPositionAfterFieldCodeEndRun(p) ||
                    IsPositionBeforeInvisibleFieldCodeStartRun(p))) ||
          IsPositionOnInvisibleCellParagraph(p))) {
    const DocumentModelPosition before = p;
    GetPrevVisiblePositionCore(p, false);
    if (SamePlace(p, before)) break;
  }
  return p.LogPosition();
}

int32_t VisibleTextFilterBase::GetVisibleLogPosition(const DocumentModelPosition& p) const {
  int32_t run_index = p.RunIndex();
  if (IsRunVisible(run_index)) return p.LogPosition();
  int32_t log = p.LogPosition() + RunLength(run_index) - p.GetRunOffset();
  const int32_t last = LastRunIndex();
  while (++run_index < last && !IsRunVisible(run_index)) log += RunLength(run_index);
  return log;
}

// ---------------------------------------------------------------------------------------------

bool VisibleTextFilter::IsRunVisible(int32_t run_index) const {
  return VisibleTextFilterBase::IsRunVisible(run_index) || run_index == LastRunIndex();
}

RunVisibility VisibleTextFilter::IsRunVisibleCore(int32_t run_index) const {
  const RunVisibility base = VisibleTextFilterBase::IsRunVisibleCore(run_index);
  if (base != RunVisibility::Visible) return base;
  if (!IsHiddenRun(run_index)) return RunVisibility::Visible;
  const auto hidden_text =
      PieceTable()->DocumentModel()->FormattingMarkVisibilityOptions().HiddenText();
  return hidden_text == RichEditFormattingMarkVisibility::Visible ? RunVisibility::Visible
                                                                  : RunVisibility::Hidden;
}

bool EmptyTextFilterSkipFloatingObjects::IsRunVisible(int32_t run_index) const {
  return EmptyTextFilter::IsRunVisible(run_index) &&
         !(PieceTable() && IsFloatingObjectAnchor(PieceTable(), run_index));
}

bool VisibleTextFilterSkipFloatingObjects::IsRunVisible(int32_t run_index) const {
  return VisibleTextFilter::IsRunVisible(run_index) &&
         !IsFloatingObjectAnchor(PieceTable(), run_index);
}

RunVisibility VisibleOnlyTextFilter::IsRunVisibleCore(int32_t run_index) const {
  const RunVisibility base = VisibleTextFilterBase::IsRunVisibleCore(run_index);
  if (base != RunVisibility::Visible) return base;
  return IsHiddenRun(run_index) ? RunVisibility::Hidden : RunVisibility::Visible;
}

}  // namespace qw
