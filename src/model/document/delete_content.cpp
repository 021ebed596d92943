#include "model/document/delete_content.h"

#include <algorithm>

#include "model/core/document_capabilities_options.h"
#include "model/core/history.h"
#include "model/document/delete_text_command.h"
#include "model/document/deletion_history_items.h"
#include "model/document/document_model.h"
#include "model/document/main_content_type.h"
#include "model/document/piece_table.h"
#include "model/intervals/document_intervals.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// The range is exactly the field's visible result: the field shows its result, the result is not
// empty, and the range runs from the result's first run to the run before its end mark.
bool IsEntireFieldResultAffected(const RunInfo& run_info, const Field& field) {
  const FieldRunInterval& result = field.Result();
  return !field.IsCodeView() && result.End() - 1 >= result.Start() &&
         result.Start() == run_info.NormalizedStart().RunIndex() &&
         result.End() == run_info.NormalizedEnd().RunIndex() + 1;
}

// Widens the range to the whole field, its marks included.
void EnsureIntervalContainsField(RunInfo& run_info, const Field& field) {
  CustomPieceTable* piece_table = field.PieceTable();
  if (run_info.Start().RunIndex() > field.FirstRunIndex())
    run_info.Start().CopyFrom(
        DocumentModelPosition::FromRunStart(piece_table, field.FirstRunIndex()));
  if (run_info.End().RunIndex() < field.LastRunIndex())
    run_info.End().CopyFrom(DocumentModelPosition::FromRunStart(piece_table, field.LastRunIndex()));
}

}  // namespace

DeleteContentOperation::DeleteContentOperation(qw::PieceTable* piece_table)
    : DeleteContentOperationBase(piece_table), piece_table_(piece_table) {}

std::unique_ptr<SelectionBasedOperation> DeleteContentOperation::CreateDeleteOperation(int32_t,
                                                                                       int32_t,
                                                                                       bool) {
  auto operation = std::make_unique<DeleteSectionOperation>(piece_table_);
  operation->SetBackspacePressed(BackspacePressed());
  return operation;
}

void DeleteContentOperation::PrepareDeleteContent(const RunInfo& run_info) {
  DeleteBookmarksAndRangePermissions(run_info);
}

bool DeleteContentOperation::ShouldDeleteBookmark(const BookmarkBase& bookmark, int32_t start,
                                                  int32_t end) {
  if (bookmark.CanExpand())
    return bookmark.NormalizedStart() >= start && bookmark.NormalizedEnd() <= end;
  return bookmark.NormalizedStart() > start && bookmark.NormalizedEnd() < end;
}

bool DeleteContentOperation::ShouldDeleteRangePermission(const RangePermission& permission,
                                                         int32_t start, int32_t end) {
  return permission.NormalizedStart() > start && permission.NormalizedEnd() < end;
}

namespace {

// A collection keeps its intervals in the order of their starts, and an interval inside the
// range starts inside it: only those are looked at, the last first, so that the indexes still
// to be visited stay put as intervals go.
template <typename Collection, typename ShouldDelete>
void DeleteIntervalsInside(Collection& intervals, int32_t start, int32_t end,
                           const ShouldDelete& should_delete) {
  const int32_t first = ~intervals.BinarySearch(
      [start](const CustomDocumentInterval& item) { return item.Start() < start ? -1 : 1; });
  int32_t last = first;
  while (last < intervals.Count() && intervals.GetItem(last)->Start() <= end) ++last;
  for (int32_t i = last - 1; i >= first; --i) {
    auto* interval = intervals.GetItem(i);
    if (should_delete(*interval, start, end)) interval->Delete(i);
  }
}

}  // namespace

void DeleteContentOperation::DeleteBookmarksAndRangePermissions(const RunInfo& run_info) {
  const int32_t start = run_info.NormalizedStart().LogPosition();
  const int32_t end = run_info.NormalizedEnd().LogPosition() + 1;
  DeleteIntervalsInside(piece_table_->Marks().Bookmarks(), start, end, &ShouldDeleteBookmark);
  DeleteIntervalsInside(piece_table_->Marks().RangePermissions(), start, end,
                        &ShouldDeleteRangePermission);
}

void DeleteContentOperation::DeleteRange(const RunInfo& run_info,
                                         bool document_last_paragraph_selected) {
  RunInfo range(piece_table_);
  range.CopyFrom(run_info);
  if (suppress_field_delete_ || !DeleteRangeWithFields(range, document_last_paragraph_selected))
    DeleteContentBetween(range.Start(), range.End(), document_last_paragraph_selected);
}

bool DeleteContentOperation::DeleteRangeWithFields(RunInfo& run_info,
                                                   bool document_last_paragraph_selected) {
  Field* start_field = piece_table_->FindFieldByRunIndex(run_info.NormalizedStart().RunIndex());
  Field* end_field = piece_table_->FindFieldByRunIndex(run_info.NormalizedEnd().RunIndex());
  DeleteContentWithFieldsOperation fields(piece_table_);
  fields.SetAllowPartiallyDeletingField(AllowPartiallyDeletingField());
  fields.SetForceRemoveInnerFields(ForceRemoveInnerFields());
  if (start_field || end_field) {
    // Exactly a field's visible result takes the whole field, unless a field inside it stays
    // for its parent hides it: then only what no field protects goes.
    const bool whole_field = start_field == end_field &&
                             IsEntireFieldResultAffected(run_info, *start_field) &&
                             !LeaveFieldIfResultIsRemoved();
    if (whole_field) EnsureIntervalContainsField(run_info, *start_field);
    if (!whole_field || fields.KeepsAFieldInRange(run_info)) {
      fields.DeleteRange(run_info, document_last_paragraph_selected);
      // A section break the fields operation removed is this deletion's too.
      AddDeletingResult(fields.DeletingResult());
      return true;
    }
  }
  fields.RemoveFieldsInRange(run_info);
  return false;
}

// ---------------------------------------------------------------------------------------------

DeleteContentWithFieldsOperation::DeleteContentWithFieldsOperation(qw::PieceTable* piece_table)
    : DeleteContentOperationBase(piece_table), piece_table_(piece_table) {}

std::unique_ptr<SelectionBasedOperation> DeleteContentWithFieldsOperation::CreateDeleteOperation(
    int32_t, int32_t, bool) {
  return std::make_unique<DeleteSectionOperation>(piece_table_);
}

void DeleteContentWithFieldsOperation::DeleteRange(const RunInfo& run_info,
                                                   bool document_last_paragraph_selected) {
  RemoveFieldsInRange(run_info);
  DeleteRangeSkippingFieldMarks(run_info.NormalizedStart(), run_info.NormalizedEnd(),
                                document_last_paragraph_selected);
}

void DeleteContentWithFieldsOperation::RemoveFieldsInRange(const RunInfo& run_info) {
  for (Field* field : GetFieldsToRemove(run_info)) piece_table_->RemoveField(*field);
}

std::vector<Field*> DeleteContentWithFieldsOperation::GetFieldsToRemove(
    const RunInfo& run_info) const {
  std::vector<Field*> result;
  const std::vector<Field*> inside = FieldsInRange(run_info);
  for (auto it = inside.rbegin(); it != inside.rend(); ++it)
    if (GoesWithRange(**it, run_info)) result.push_back(*it);
  return result;
}

// The collection is ordered by last run, and a field inside the range ends inside it: the
// candidates are the fields from the first one ending at or after the range's start on, up to
// the first one ending after the range.
std::vector<Field*> DeleteContentWithFieldsOperation::FieldsInRange(const RunInfo& run_info) const {
  std::vector<Field*> result;
  const FieldCollection& fields = piece_table_->Fields();
  const int32_t end_run = run_info.NormalizedEnd().RunIndex();
  const int32_t found =
      piece_table_->FindFieldIndexByRunIndexCore(run_info.NormalizedStart().RunIndex());
  for (int32_t i = found < 0 ? fields.Count() : found;
       i < fields.Count() && fields[i]->LastRunIndex() <= end_run; ++i) {
    if (IsFieldInRange(*fields[i], run_info)) result.push_back(fields[i]);
  }
  return result;
}

bool DeleteContentWithFieldsOperation::IsFieldInRange(const Field& field, const RunInfo& run_info) {
  return field.FirstRunIndex() >= run_info.NormalizedStart().RunIndex() &&
         field.LastRunIndex() <= run_info.NormalizedEnd().RunIndex();
}

// A field goes only where its runs go too: a field inside a parent that the range takes goes
// with the parent, or stays with it; inside a parent that stays, it goes when it lies in the part
// the parent shows and the parent itself is not hidden by its own parent (the runs of a hidden
// field are kept, see IsProtectedFieldRun).
bool DeleteContentWithFieldsOperation::GoesWithRange(const Field& field,
                                                     const RunInfo& run_info) const {
  if (ForceRemoveInnerFields()) return true;
  const Field* parent = field.Parent();
  if (!parent) return true;
  if (IsParentFieldRemoved(field, run_info)) return GoesWithRange(*parent, run_info);
  return !IsFieldInHiddenPartOfParent(field) && !IsFieldInHiddenPartOfParent(*parent);
}

bool DeleteContentWithFieldsOperation::KeepsAFieldInRange(const RunInfo& run_info) const {
  for (const Field* field : FieldsInRange(run_info))
    if (!GoesWithRange(*field, run_info)) return true;
  return false;
}

bool DeleteContentWithFieldsOperation::IsParentFieldRemoved(const Field& field,
                                                            const RunInfo& run_info) {
  return field.Parent() && IsFieldInRange(*field.Parent(), run_info);
}

bool DeleteContentWithFieldsOperation::IsFieldInHiddenPartOfParent(const Field& field) {
  const Field* parent = field.Parent();
  if (!parent) return false;
  return parent->IsCodeView() ? parent->Result().Contains(field) : parent->Code().Contains(field);
}

bool DeleteContentWithFieldsOperation::IsProtectedFieldRun(int32_t run_index) const {
  const Field* field = piece_table_->FindFieldByRunIndex(run_index);
  if (!field) return false;
  if (run_index == field->Code().Start() || run_index == field->Code().End() ||
      run_index == field->Result().End())
    return true;
  if (IsFieldInHiddenPartOfParent(*field)) return true;
  return field->IsCodeView() ? field->Result().Contains(run_index)
                             : field->Code().Contains(run_index);
}

// Backwards from the end, stretch by stretch of unprotected runs: deleting from the end keeps the
// indexes of the runs still to be visited valid.
void DeleteContentWithFieldsOperation::DeleteRangeSkippingFieldMarks(
    const DocumentModelPosition& start, const DocumentModelPosition& end,
    bool document_last_paragraph_selected) {
  if (AllowPartiallyDeletingField()) {
    DeleteContentBetween(start, end, document_last_paragraph_selected);
    return;
  }
  // From the end back, so that the runs still to visit keep their indexes and positions. The
  // range may start and end inside runs: each stretch of unprotected runs is cut to it.
  const int32_t first_run = start.RunIndex();
  int32_t run_index = end.RunIndex();
  while (run_index >= first_run) {
    int32_t stop = run_index;
    while (stop >= first_run && !IsProtectedFieldRun(stop)) --stop;
    if (stop == run_index) {
      --run_index;
      continue;
    }
    const int32_t from = std::max(start.LogPosition(), piece_table_->GetRunLogPosition(stop + 1));
    const int32_t to = std::min(end.LogPosition(), piece_table_->GetRunLogPosition(run_index) +
                                                       piece_table_->Run(run_index)->Length() - 1);
    if (from <= to) DeleteContentCore(from, to - from + 1, document_last_paragraph_selected);
    run_index = stop;
  }
}

// ---------------------------------------------------------------------------------------------
// The story's deletion entry points

std::unique_ptr<CustomDeleteContentOperation> PieceTable::CreateDeleteContentOperation() {
  return std::make_unique<DeleteContentOperation>(this);
}

bool PieceTable::DeleteContent(int32_t log_position, int32_t length,
                               const DeleteContentOptions& options) {
  PieceTableDeleteTextCommand command(*this, log_position, length);
  command.SetAllowPartiallyDeletingField(options.allow_partially_deleting_field);
  command.SetForceRemoveInnerFields(options.force_remove_inner_fields);
  command.SetLeaveFieldIfResultIsRemoved(options.leave_field_if_result_is_removed);
  command.SetBackspacePressed(options.backspace_pressed);
  command.SetDocumentLastParagraphSelected(options.document_last_paragraph_selected);
  command.SetSuppressFieldDelete(options.suppress_field_delete);
  command.Execute();
  return command.SectionBreakDeleted();
}

void PieceTable::DeleteBackContent(int32_t log_position, int32_t length,
                                   bool document_last_paragraph_selected) {
  DeleteContent(log_position, length,
                {.document_last_paragraph_selected = document_last_paragraph_selected,
                 .backspace_pressed = true});
}

bool PieceTable::ShouldFixLastParagraph() const {
  const int32_t count = Paragraphs().Count();
  // An empty paragraph after a table stays; tables do not exist in stories yet, so no paragraph
  // stands in a cell.
  return count >= 2 && Paragraphs().Last()->Length() == 1;
}

void PieceTable::FixLastParagraph() {
  if (ShouldFixLastParagraph()) FixLastParagraphCore();
  if (!DocumentModel()->DocumentCapabilities().ParagraphsAllowed())
    UnsafeRemoveLastSpaceSymbolRun();
}

void PieceTable::FixLastParagraphCore() {
  DocumentModelUpdateScope update(*DocumentModel());
  HistoryTransaction transaction(&DocumentModel()->History());
  const int32_t count = Paragraphs().Count();
  RemoveLastParagraph(count);
  FixLastParagraphOfLastSection(count);
}

void PieceTable::RemoveLastParagraph(int32_t original_paragraph_count) {
  auto item = std::make_unique<RemoveLastParagraphHistoryItem>(this, original_paragraph_count);
  DocumentModel()->History().Add(std::move(item))->Execute();
}

void PieceTable::FixLastParagraphOfLastSection(int32_t original_paragraph_count) {
  ContentType()->FixLastParagraphOfLastSection(original_paragraph_count);
}

// Used where paragraphs are forbidden and a loader left a trailing space before the final mark.
// Only a space goes, and always through the undoable deletion: any other character is content.
void PieceTable::UnsafeRemoveLastSpaceSymbolRun() {
  const int32_t run_count = Runs().Count();
  if (run_count < 2) return;
  TextRunBase* run = Run(run_count - 2);
  if (!RunAs<TextRun>(run)) return;
  const int32_t position = DocumentEndLogPosition() - 1;
  if (GetPlainText(position, 1) != u" ") return;
  DeleteContent(position, 1);
}

void MainContentType::FixLastParagraphOfLastSection(int32_t original_paragraph_count) {
  qw::PieceTable* piece_table = document_model_->MainPieceTable();
  auto item = std::make_unique<FixLastParagraphOfLastSectionHistoryItem>(piece_table,
                                                                         original_paragraph_count);
  piece_table->DocumentModel()->History().Add(std::move(item))->Execute();
}

}  // namespace qw
