/*
 * Fits a changed selection to the fields and vertically merged cells it touches. A selection
 * without length only gets cell offsets. In any other the fields are checked first, and since that
 * may move its start and end, the cell pass runs afterwards on the final positions. The base class
 * finds the cut fields; the two derived classes differ only in how they answer one, by widening
 * the selection or by moving its end.
 */
#include "commands/navigation/selection_validators.h"

#include <algorithm>

#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"

namespace qw {

namespace {

bool IsInContinuationCell(const Paragraph& paragraph) {
  const CustomTableCell* cell = paragraph.GetCellCore();
  return cell != nullptr && cell->IsContinueVerticalMerging();
}

}  // namespace

DocumentModel& SelectionValidator::DocumentModel() const { return *piece_table_.DocumentModel(); }

void SelectionValidator::ValidateSelection(Selection& selection) {
  if (selection.Length() == 0) {
    ValidateEmptySelection(selection);
    return;
  }
  ValidateFields(selection);
  ValidateTableCells(selection);
}

// The walk ends at the first paragraph outside a continuation cell or at either end of the story.
// With paragraphs 4 and 5 in continuation cells and 6 outside, paragraph 4 gives 2 forward, and
// paragraph 6 gives 0 either way.
int32_t SelectionValidator::MergedCellCount(int32_t paragraph_index, bool forward) const {
  const ParagraphCollection& paragraphs = piece_table_.Paragraphs();
  const int32_t step = forward ? 1 : -1;
  int32_t count = 0;
  for (int32_t i = paragraph_index; i >= 0 && i < paragraphs.Count(); i += step) {
    if (!IsInContinuationCell(*paragraphs[i])) break;
    ++count;
  }
  return count;
}

void SelectionValidator::ValidateEmptySelection(Selection& selection) {
  if (selection.Count() != 1) return;
  SelectionItem& item = *selection.ActiveSelection();
  const int32_t paragraph_index = piece_table_.FindParagraphIndex(item.Start(), true);
  const int32_t count = MergedCellCount(paragraph_index, true);
  item.SetLeftOffset(count);
  // Items with a length count their right offset backward from the end, so the negated count
  // points forward: with 2 merged paragraphs ahead, the offsets are 2 and -2.
  item.SetRightOffset(-count);
}

void SelectionValidator::ValidateTableCells(Selection& selection) {
  for (int32_t i = 0; i < selection.Count(); ++i) {
    SelectionItem& item = *selection.GetItem(i);
    item.SetIsCovered(false);
    const int32_t start = item.NormalizedStart();
    const int32_t end = item.NormalizedEnd();
    const int32_t start_paragraph = piece_table_.FindParagraphIndex(start, true);
    const int32_t end_paragraph = piece_table_.FindParagraphIndex(end, true);
    if (selection.Count() > 1 && start < end) {
      // Every position of [start, end) lies in a continuation cell exactly when every paragraph
      // that holds one does.
      const int32_t last_paragraph = piece_table_.FindParagraphIndex(end - 1, true);
      bool covered = true;
      for (int32_t p = start_paragraph; p <= last_paragraph && covered; ++p)
        covered = IsInContinuationCell(*piece_table_.Paragraphs()[p]);
      if (covered) {
        item.SetIsCovered(true);
        // A covered item keeps the offsets it had.
        continue;
      }
    }
    item.SetLeftOffset(MergedCellCount(start_paragraph, true));
    item.SetRightOffset(MergedCellCount(end_paragraph, false));
  }
}

void SelectionValidator::ValidateFields(Selection& selection) {
  // Taken once, so each field is tested against the run range from before the walk, even after an
  // inner field has moved the selection.
  const RunInfo run_info =
      piece_table_.FindRunInfo(selection.NormalizedStart(), selection.Length());
  Field* end_field = piece_table_.FindFieldByRunIndex(run_info.End().RunIndex());
  Field* start_field = piece_table_.FindFieldByRunIndex(run_info.Start().RunIndex());
  auto walk_outwards = [&](Field* field) {
    for (; field != nullptr; field = field->Parent())
      if (IsFieldCutBySelection(run_info, *field)) ChangeFieldSelection(selection, *field);
  };
  walk_outwards(end_field);
  if (start_field != end_field) walk_outwards(start_field);
}

bool SelectionValidator::IsFieldCutBySelection(const RunInfo& run_info, const Field& field) const {
  if (field.IsCodeView())
    return CrossesOneBound(run_info, field.Code().Start(), field.Code().End());
  return CrossesOneBound(run_info, field.Code().End(), field.Result().End());
}

// For field runs 10 to 15, a selection of runs 12 to 20 or 5 to 12 cuts the field, while 5 to 20
// (all of it) and 12 to 13 (inside it) do not. Runs 2 to 5 would also pass, so the test has
// meaning only for a field that holds one end of the selection.
bool SelectionValidator::CrossesOneBound(const RunInfo& run_info, int32_t first_run_index,
                                         int32_t last_run_index) const {
  const int32_t start = run_info.Start().RunIndex();
  const int32_t end = run_info.End().RunIndex();
  return (first_run_index < start && end >= last_run_index) ||
         (first_run_index >= start && end < last_run_index);
}

// Keeps the direction: a field at 10 to 20 turns 15 to 30 into 10 to 30, and the backward 30 to 15
// into 30 to 10.
void FieldIsSelectValidator::ChangeFieldSelection(Selection& selection, Field& field) {
  PieceTable& story = GetPieceTable();
  const int32_t field_start =
      DocumentModelPosition::FromRunStart(&story, field.FirstRunIndex()).LogPosition();
  const int32_t field_end =
      DocumentModelPosition::FromRunEnd(&story, field.LastRunIndex()).LogPosition();
  const int32_t start = selection.Start();
  const int32_t end = selection.End();
  if (start < end) {
    selection.SetStart(std::min(start, field_start));
    selection.SetEnd(std::max(end, field_end));
  } else if (end < start) {
    selection.SetEnd(std::min(end, field_start));
    selection.SetStart(std::max(start, field_end));
  }
}

// The start stays put. With a field at 10 to 20, a selection from 5 to 15 ends at 10, and a
// backward one from 25 to 15 ends at 20.
void FieldIsUnselectValidator::ChangeFieldSelection(Selection& selection, Field& field) {
  PieceTable& story = GetPieceTable();
  const int32_t start = selection.Start();
  const int32_t end = selection.End();
  if (start < end) {
    const int32_t field_start =
        DocumentModelPosition::FromRunStart(&story, field.FirstRunIndex()).LogPosition();
    selection.SetEnd(std::min(end, field_start));
  } else if (end < start) {
    const int32_t field_end =
        DocumentModelPosition::FromRunEnd(&story, field.LastRunIndex()).LogPosition();
    selection.SetEnd(std::max(end, field_end));
  }
}

}  // namespace qw
