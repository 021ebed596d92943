/*
 * Decides which runs of a story are visible and moves caret positions over those that are not.
 * IsRunVisible reduces the answer of IsRunVisibleCore to yes or no, and the two derived filters at
 * the end add the hidden formatting to that core test. The position methods build on this:
 * GetModelPosition turns a log position into a run, a run start and an offset, a core step moves
 * that position once, and the GetNext and GetPrev methods repeat the step until the place is
 * acceptable. The steps change only a copy of the position, never the filter.
 */
#include "model/document/visible_text_filter.h"

#include "model/document/simple_paragraph.h"
#include "model/document/simple_piece_table.h"
#include "model/document/text_runs.h"

namespace qw {

namespace {

template <typename T>
bool Is(const SimplePieceTable* pieceTable, int32_t runIndex) {
  return dynamic_cast<const T*>(pieceTable->Run(runIndex)) != nullptr;
}

// A step that leaves both the log position and the run unchanged made no progress.
bool SamePlace(const DocumentModelPosition& a, const DocumentModelPosition& b) {
  return a.LogPosition() == b.LogPosition() && a.RunIndex() == b.RunIndex();
}

}  // namespace

// Gives -1 for a story without runs, so the forward scans below end at once.
int32_t VisibleTextFilterBase::LastRunIndex() const { return piece_table_->Runs().Count() - 1; }

int32_t VisibleTextFilterBase::RunLength(int32_t runIndex) const {
  return piece_table_->Run(runIndex)->Length();
}

bool VisibleTextFilterBase::IsHiddenRun(int32_t runIndex) const {
  return piece_table_->Run(runIndex)->Hidden();
}

// Tests against Hidden and not for Visible, so an answer that forces visibility counts as visible
// too.
bool VisibleTextFilterBase::IsRunVisible(int32_t runIndex) const {
  return IsRunVisibleCore(runIndex) != RunVisibility::Hidden;
}

RunVisibility VisibleTextFilterBase::GetRunVisibilityInField(int32_t) const {
  // No field collection yet: every run lies outside any field.
  return RunVisibility::Visible;
}

bool VisibleTextFilterBase::IsPositionVisible(int32_t) const {
  // Without fields there is no parent field to hide the position.
  return true;
}

RunVisibility VisibleTextFilterBase::IsRunVisibleCore(int32_t runIndex) const {
  // A field result end mark is hidden whatever its formatting.
  if (Is<FieldResultEndRun>(piece_table_, runIndex)) return RunVisibility::Hidden;
  // Among runs formatted as hidden, only separators are held back here. Other hidden runs pass
  // this test and are left to the derived filters.
  if (Is<SeparatorTextRun>(piece_table_, runIndex) && IsHiddenRun(runIndex))
    return RunVisibility::Hidden;
  const RunVisibility inField = GetRunVisibilityInField(runIndex);
  // Passed on unchanged, so a derived filter sees that the field has decided and does not go on to
  // look at the formatting.
  if (inField != RunVisibility::Visible) return inField;
  // A paragraph mark is forced visible only at the end of a table cell, and tables do not exist
  // yet, so every mark is plainly visible.
  return RunVisibility::Visible;
}

// The nearest visible run before runIndex decides alone. With the runs text, mark, hidden and
// runIndex 3, the scan skips run 2, meets the mark at 1 and answers false: nothing visible stands
// between that mark and runIndex.
bool VisibleTextFilterBase::HasVisibleRunInParagraph(int32_t runIndex) const {
  for (int32_t i = runIndex - 1; i >= 0; --i) {
    if (IsRunVisible(i)) return !Is<ParagraphRun>(piece_table_, i);
  }
  return false;
}

// Starts with runIndex itself, unlike GetNextVisibleRunIndex. The last run ends the scan untested,
// so the result may be a hidden run.
int32_t VisibleTextFilterBase::FindVisibleRunForward(int32_t runIndex) const {
  const int32_t last = LastRunIndex();
  while (runIndex < last && !IsRunVisible(runIndex)) ++runIndex;
  return runIndex;
}

// Also ends at the last run untested, so the result need not be a paragraph mark.
int32_t VisibleTextFilterBase::FindVisibleParagraphRunForward(int32_t runIndex) const {
  const int32_t last = LastRunIndex();
  while (runIndex < last && !(Is<ParagraphRun>(piece_table_, runIndex) && IsRunVisible(runIndex)))
    ++runIndex;
  return runIndex;
}

int32_t VisibleTextFilterBase::GetNextVisibleRunIndex(int32_t runIndex) const {
  const int32_t last = LastRunIndex();
  for (int32_t i = runIndex + 1; i <= last; ++i)
    if (IsRunVisible(i)) return i;
  // Nothing visible follows; the last index comes back even when runIndex already was the last.
  return last;
}

int32_t VisibleTextFilterBase::GetPrevVisibleRunIndex(int32_t runIndex) const {
  for (int32_t i = runIndex - 1; i >= 0; --i)
    if (IsRunVisible(i)) return i;
  // A result of 0 does not prove that run 0 is visible.
  return 0;
}

// The same boundary can be held in two ways: at the end of the left run, where a backward step
// leaves it, or at the start of the right run, where a forward step leaves it. With the mark as
// run 2 at 4 to 5, log position 5 is either run 2 with offset 1 or run 3 with offset 0, so both
// forms are tested.
bool VisibleTextFilterBase::IsPositionAfterFieldCodeEndRun(const DocumentModelPosition& p) const {
  const int32_t r = p.RunIndex();
  if (Is<FieldCodeEndRun>(piece_table_, r) && p.RunOffset() == RunLength(r)) return true;
  return p.LogPosition() == p.RunStartLogPosition() && r > 0 &&
         Is<FieldCodeEndRun>(piece_table_, r - 1);
}

bool VisibleTextFilterBase::IsPositionBeforeFieldResultEndRun(const DocumentModelPosition& p) const {
  const int32_t r = p.RunIndex();
  if (p.RunOffset() == 0 && Is<FieldResultEndRun>(piece_table_, r)) return true;
  // The first condition keeps r + 1 inside the run list.
  return r < LastRunIndex() && p.LogPosition() == p.RunStartLogPosition() + RunLength(r) &&
         Is<FieldResultEndRun>(piece_table_, r + 1);
}

bool VisibleTextFilterBase::IsPositionBeforeInvisibleFieldCodeStartRun(
    const DocumentModelPosition& p) const {
  const int32_t r = p.RunIndex();
  if (p.RunOffset() == 0 && Is<FieldCodeStartRun>(piece_table_, r) && !IsPositionVisible(r))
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

DocumentModelPosition VisibleTextFilterBase::GetModelPosition(int32_t logPosition) const {
  DocumentModelPosition result(const_cast<SimplePieceTable*>(piece_table_));
  const int32_t paragraphIndex = piece_table_->FindParagraphIndex(logPosition, true);
  int32_t runIndex = 0;
  // Answers the start of the run and sets runIndex to that run.
  const int32_t runStart = piece_table_->FindRunStartLogPosition(
      *piece_table_->Paragraphs().GetItemBase(paragraphIndex), logPosition, runIndex);
  result.SetParagraphIndex(paragraphIndex);
  result.SetRunIndex(runIndex);
  result.SetRunStartLogPosition(runStart);
  result.SetLogPosition(logPosition);
  return result;
}

// One forward step. True means a visible character was passed; false means p only moved over
// hidden runs, changed to the next run or did not move.
bool VisibleTextFilterBase::GetNextVisibleLogPositionCore(DocumentModelPosition& p,
                                                          bool breakAfterResultEnd) const {
  const int32_t last = LastRunIndex();
  int32_t runIndex = p.RunIndex();
  int32_t runStart = p.RunStartLogPosition();
  int32_t log = p.LogPosition();
  const int32_t length = RunLength(runIndex);
  if (p.RunOffset() < length) {
    if (IsRunVisible(runIndex)) {
      ++log;
      // A position at the end of a run is handed to the next one: with start 10, length 3 and log
      // 12, log becomes 13 and the next run takes over with start 13. The last run has no
      // successor, so there p stays in it with an offset equal to its length.
      if (log > runStart + length - 1 && runIndex < last) {
        ++runIndex;
        runStart = log;
      }
      p.SetLogPosition(log);
      p.SetRunIndex(runIndex);
      p.SetRunStartLogPosition(runStart);
      return true;
    }
    // This value survives only when the hidden run is the last one; otherwise the loop below
    // replaces it.
    log = runStart + length;
  }
  while (runIndex < last) {
    // Read before runIndex moves on, so the step can stop right behind a result end mark even if
    // the run there is hidden.
    const bool resultEnd = Is<FieldResultEndRun>(piece_table_, runIndex);
    runStart += RunLength(runIndex);
    ++runIndex;
    log = runStart;
    if (IsRunVisible(runIndex) || (breakAfterResultEnd && resultEnd)) break;
  }
  p.SetLogPosition(log);
  p.SetRunIndex(runIndex);
  p.SetRunStartLogPosition(runStart);
  return false;
}

int32_t VisibleTextFilterBase::GetNextVisibleLogPosition(const DocumentModelPosition& position,
                                                         bool skip, bool insureVisible) const {
  DocumentModelPosition p = position;
  bool passedVisible = false;
  for (;;) {
    const DocumentModelPosition before = p;
    passedVisible |= GetNextVisibleLogPositionCore(p, skip);
    // At the story's end no step moves: stop there rather than step forever.
    if (SamePlace(p, before)) break;
    // With skip the stepping goes on until a visible character was passed and p is clear of the
    // field marks.
    const bool again = (skip && (IsPositionBeforeFieldResultEndRun(p) || !passedVisible ||
                                 IsPositionAfterFieldCodeEndRun(p))) ||
                       IsPositionOnInvisibleCellParagraph(p);
    if (!again) break;
  }
  // Take visible run 0 at 0 to 2, hidden run 1 at 2 to 5 and further visible runs. From 1 the step
  // ends at 2, the start of the hidden run; insureVisible turns that into 5.
  return insureVisible ? GetVisibleLogPosition(p) : p.LogPosition();
}

int32_t VisibleTextFilterBase::GetNextVisibleLogPosition(int32_t logPosition, bool skip,
                                                         bool insureVisible) const {
  return GetNextVisibleLogPosition(GetModelPosition(logPosition), skip, insureVisible);
}

// One backward step. It enters the previous run at its end, so crossing a run boundary is a step
// of its own that passes no character and returns false.
bool VisibleTextFilterBase::GetPrevVisiblePositionCore(DocumentModelPosition& p,
                                                       bool breakOnCodeStart) const {
  int32_t runIndex = p.RunIndex();
  int32_t runStart = p.RunStartLogPosition();
  int32_t log = p.LogPosition();
  if (p.RunOffset() > 0) {
    if (IsRunVisible(runIndex)) {
      p.SetLogPosition(log - 1);
      return true;
    }
    log = runStart;
  }
  while (runIndex > 0) {
    --runIndex;
    runStart -= RunLength(runIndex);
    if (IsRunVisible(runIndex)) {
      // With run 0 at 0 to 2 and hidden run 1 at 2 to 5, a step from the start of run 2 ends in
      // run 0 at log 2, offset 2. The following step passes the character and gives 1.
      log = runStart + RunLength(runIndex);
      break;
    }
    log = runStart;
    // Stops at the start of a hidden field code start mark, so the caller can judge that place
    // before going further back.
    if (breakOnCodeStart && Is<FieldCodeStartRun>(piece_table_, runIndex)) break;
  }
  p.SetLogPosition(log);
  p.SetRunIndex(runIndex);
  p.SetRunStartLogPosition(runStart);
  return false;
}

int32_t VisibleTextFilterBase::GetPrevVisibleLogPosition(const DocumentModelPosition& position,
                                                         bool skip) const {
  DocumentModelPosition p = position;
  bool passedVisible = false;
  while (p.LogPosition() > 0) {
    const DocumentModelPosition before = p;
    passedVisible |= GetPrevVisiblePositionCore(p, skip);
    // Position 0 is accepted even if no visible character was passed, since nothing lies before
    // it.
    if (SamePlace(p, before) || p.LogPosition() == 0) break;
    const bool again = (skip && (IsPositionBeforeFieldResultEndRun(p) || !passedVisible ||
                                 IsPositionAfterFieldCodeEndRun(p) ||
                                 IsPositionBeforeInvisibleFieldCodeEndRun(p))) ||
                       IsPositionOnInvisibleCellParagraph(p);
    if (!again) break;
  }
  return p.LogPosition();
}

int32_t VisibleTextFilterBase::GetPrevVisibleLogPosition(int32_t logPosition, bool skip) const {
  return GetPrevVisibleLogPosition(GetModelPosition(logPosition), skip);
}

// Moves backward off field mark boundaries, while the overload without skip moves forward out of
// hidden runs.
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
  int32_t runIndex = p.RunIndex();
  if (IsRunVisible(runIndex)) return p.LogPosition();
  // The rest of the hidden run is added, then each hidden run after it: at log 5, offset 1 in a
  // run of length 3, this gives 7, and a following hidden run of length 2 makes it 9.
  int32_t log = p.LogPosition() + RunLength(runIndex) - p.RunOffset();
  const int32_t last = LastRunIndex();
  while (++runIndex < last && !IsRunVisible(runIndex)) log += RunLength(runIndex);
  return log;
}

// ---------------------------------------------------------------------------------------------

bool VisibleTextFilter::IsRunVisible(int32_t runIndex) const {
  // The story's last run is visible here even when IsRunVisibleCore calls it Hidden: of 5 runs,
  // index 4 passes whatever its formatting.
  return VisibleTextFilterBase::IsRunVisible(runIndex) || runIndex == LastRunIndex();
}

RunVisibility VisibleTextFilter::IsRunVisibleCore(int32_t runIndex) const {
  const RunVisibility base = VisibleTextFilterBase::IsRunVisibleCore(runIndex);
  if (base != RunVisibility::Visible) return base;
  // The display option that would show hidden text belongs to the formatting-mark options, which
  // the model does not have yet: hidden text is not shown.
  return IsHiddenRun(runIndex) ? RunVisibility::Hidden : RunVisibility::Visible;
}

// The same test as in VisibleTextFilter; the exception for the last run lives in that class's
// IsRunVisible, not in this core test.
RunVisibility VisibleOnlyTextFilter::IsRunVisibleCore(int32_t runIndex) const {
  const RunVisibility base = VisibleTextFilterBase::IsRunVisibleCore(runIndex);
  if (base != RunVisibility::Visible) return base;
  return IsHiddenRun(runIndex) ? RunVisibility::Hidden : RunVisibility::Visible;
}

}  // namespace qw
