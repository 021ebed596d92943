// The section delete and the paragraph delete (delete_content.h).
//
// Both take a range whose edges the caller already split into whole runs. A range that reaches the
// story's final paragraph mark stops before it: the mark stays, so the story keeps its last
// paragraph and its last section. Every removal is an edit of the unsafe editor, so one undo brings
// it back.

#include <cstdint>
#include <optional>

#include "model/core/custom_table.h"
#include "model/core/rich_edit_options.h"
#include "model/document/delete_content.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/story_tables_base.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

// The range without the story's final paragraph mark; nothing when that mark was all of it.
[[nodiscard]] std::optional<RunInfo> WithoutFinalMark(const SimplePieceTable& piece_table,
                                                      const RunInfo& run_info) {
  const int32_t start = run_info.NormalizedStart().LogPosition();
  int32_t last = run_info.NormalizedEnd().LogPosition();
  const int32_t final_mark = piece_table.DocumentEndLogPosition();
  if (last < final_mark) {
    RunInfo result(const_cast<SimplePieceTable*>(&piece_table));
    result.CopyFrom(run_info);
    return result;
  }
  last = final_mark - 1;
  if (last < start) return std::nullopt;
  return piece_table.FindRunInfo(start, last - start + 1);
}

// From one log position through another, both included; the edges are run edges already.
RunInfo RangeThrough(const SimplePieceTable& piece_table, int32_t start, int32_t last) {
  return piece_table.FindRunInfo(start, last - start + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Section delete

DeleteSectionOperation::DeleteSectionOperation(qw::PieceTable* piece_table)
    : SelectionBasedOperation(piece_table), piece_table_(piece_table) {}

int32_t DeleteSectionOperation::SectionOf(int32_t paragraph_index) const {
  return Table().LookupSectionIndexByParagraphIndex(paragraph_index);
}

bool DeleteSectionOperation::ExecuteCore(const RunInfo& run_info,
                                         bool document_last_paragraph_selected) {
  const std::optional<RunInfo> range = WithoutFinalMark(Table(), run_info);
  if (!range) return false;
  return SelectionBasedOperation::ExecuteCore(*range, document_last_paragraph_selected);
}

bool DeleteSectionOperation::IsSingleParagraphRange(const RunInfo& run_info, bool) {
  if (!Table().IsMain()) return true;
  const int32_t s = SectionOf(run_info.NormalizedStart().ParagraphIndex());
  if (s != SectionOf(run_info.NormalizedEnd().ParagraphIndex())) return false;
  const Section& section = *Table().DocumentModel()->Sections().GetItem(s);
  const bool whole_section =
      run_info.NormalizedStart().RunIndex() ==
          Table().Paragraphs()[section.FirstParagraphIndex()]->FirstRunIndex() &&
      run_info.NormalizedEnd().RunIndex() ==
          Table().Paragraphs()[section.LastParagraphIndex()]->LastRunIndex();
  return !whole_section;
}

bool DeleteSectionOperation::IsParagraphMarkOnlyRange(const RunInfo& run_info,
                                                      const SingleParagraphRangeOptions&) {
  if (!Table().IsMain()) return false;
  const Section& section = *Table().DocumentModel()->Sections().GetItem(
      SectionOf(run_info.NormalizedStart().ParagraphIndex()));
  const int32_t end_run = run_info.NormalizedEnd().RunIndex();
  return end_run == Table().Paragraphs()[section.LastParagraphIndex()]->LastRunIndex() &&
         RunIs<SectionRun>(Table().Run(end_run));
}

void DeleteSectionOperation::ProcessParagraphMarkOnly(const RunInfo& run_info,
                                                      bool document_last_paragraph_selected) {
  if (Table().IsMain()) {
    DocumentModel()->UnsafeEditor().DeleteSections(
        Table(), SectionOf(run_info.NormalizedStart().ParagraphIndex()), 1);
  }
  ProcessPartialParagraph(
      run_info,
      {.allow_merge = true, .document_last_paragraph_selected = document_last_paragraph_selected});
}

void DeleteSectionOperation::ProcessPartialParagraph(const RunInfo& run_info,
                                                     const SingleParagraphRangeOptions& options) {
  DeleteParagraphOperation operation(piece_table_);
  operation.SetIsDeletedSomeSections(is_deleted_some_sections_);
  operation.SetBackspacePressed(BackspacePressed());
  operation.ExecuteCore(run_info, options.document_last_paragraph_selected);
}

// From the end towards the start, so that the earlier indexes stay valid.
void DeleteSectionOperation::ProcessMultipleParagraphRange(const RunInfo& run_info,
                                                           bool document_last_paragraph_selected) {
  const int32_t whole = DeleteLastSectionPart(run_info, document_last_paragraph_selected);
  if (ProcessMiddleParagraphs(run_info,
                              {.document_last_paragraph_selected = document_last_paragraph_selected,
                               .whole_count = whole}))
    ProcessFirstParagraph(run_info, document_last_paragraph_selected);
}

void DeleteSectionOperation::ProcessLastParagraph(const RunInfo& run_info,
                                                  bool document_last_paragraph_selected) {
  DeleteLastSectionPart(run_info, document_last_paragraph_selected);
}

int32_t DeleteSectionOperation::DeleteLastSectionPart(const RunInfo& run_info,
                                                      bool document_last_paragraph_selected) {
  const int32_t s = SectionOf(run_info.NormalizedStart().ParagraphIndex());
  const int32_t e = SectionOf(run_info.NormalizedEnd().ParagraphIndex());
  const Section& end_section = *Table().DocumentModel()->Sections().GetItem(e);
  if (run_info.NormalizedEnd().RunIndex() ==
      Table().Paragraphs()[end_section.LastParagraphIndex()]->LastRunIndex())
    return e - s;
  is_deleted_some_sections_ = s != e;
  DeleteThroughParagraphs(Table().Paragraphs()[end_section.FirstParagraphIndex()]->LogPosition(),
                          run_info.NormalizedEnd().LogPosition(), document_last_paragraph_selected);
  return e - s - 1;
}

bool DeleteSectionOperation::ProcessMiddleParagraphs(const RunInfo& run_info,
                                                     const MiddleParagraphsOptions& options) {
  const int32_t s = SectionOf(run_info.NormalizedStart().ParagraphIndex());
  const Section& start_section = *Table().DocumentModel()->Sections().GetItem(s);
  if (run_info.NormalizedStart().RunIndex() ==
      Table().Paragraphs()[start_section.FirstParagraphIndex()]->FirstRunIndex()) {
    DeleteWholeSections(s, options.whole_count + 1, options.document_last_paragraph_selected);
    return false;
  }
  DeleteWholeSections(s + 1, options.whole_count, options.document_last_paragraph_selected);
  return true;
}

bool DeleteSectionOperation::ProcessFirstParagraph(const RunInfo& run_info,
                                                   bool document_last_paragraph_selected) {
  const int32_t s = SectionOf(run_info.NormalizedStart().ParagraphIndex());
  const int32_t last = Table().DocumentModel()->Sections().GetItem(s)->LastParagraphIndex();
  DocumentModel()->UnsafeEditor().DeleteSections(Table(), s, 1);
  DeleteThroughParagraphs(run_info.NormalizedStart().LogPosition(),
                          Table().Paragraphs()[last]->EndLogPosition(),
                          document_last_paragraph_selected);
  return true;
}

void DeleteSectionOperation::DeleteThroughParagraphs(int32_t start, int32_t last,
                                                     bool document_last_paragraph_selected) {
  ProcessPartialParagraph(
      RangeThrough(Table(), start, last),
      {.allow_merge = true, .document_last_paragraph_selected = document_last_paragraph_selected});
}

void DeleteSectionOperation::DeleteWholeSections(int32_t first, int32_t count, bool) {
  if (count <= 0) return;
  DeleteSectionsContent(first, first + count);
  DocumentModel()->UnsafeEditor().DeleteSections(Table(), first, count);
}

void DeleteSectionOperation::DeleteSectionsContent(int32_t first, int32_t end) {
  for (int32_t i = first; i < end; ++i) {
    const Section& section = *Table().DocumentModel()->Sections().GetItem(i);
    const int32_t start = Table().Paragraphs()[section.FirstParagraphIndex()]->LogPosition();
    const int32_t last = Table().Paragraphs()[section.LastParagraphIndex()]->EndLogPosition();
    DeleteParagraphOperation operation(piece_table_);
    operation.Execute(start, last - start + 1, last + 1 == Table().DocumentEndLogPosition());
  }
}

// ---------------------------------------------------------------------------------------------
// Paragraph delete

DeleteParagraphOperation::DeleteParagraphOperation(qw::PieceTable* piece_table)
    : SelectionBasedOperation(piece_table), piece_table_(piece_table) {}

Paragraph& DeleteParagraphOperation::ParagraphAt(int32_t index) const {
  return *Table().Paragraphs()[index];
}

ITableRangeDeletion* DeleteParagraphOperation::Tables() const {
  StoryTablesBase* tables = Table().StoryTables();
  return tables ? tables->RangeDeletion() : nullptr;
}

DeleteTablesOptions DeleteParagraphOperation::TablesOptions(
    bool document_last_paragraph_selected) const {
  return {.document_last_paragraph_selected = document_last_paragraph_selected,
          .is_deleted_some_sections = is_deleted_some_sections_,
          .backspace_pressed = BackspacePressed()};
}

bool DeleteParagraphOperation::ExecuteCore(const RunInfo& run_info,
                                           bool document_last_paragraph_selected) {
  const std::optional<RunInfo> range = WithoutFinalMark(Table(), run_info);
  if (!range) return false;
  return SelectionBasedOperation::ExecuteCore(*range, document_last_paragraph_selected);
}

bool DeleteParagraphOperation::IsSingleParagraphRange(const RunInfo& run_info, bool) {
  const int32_t p = run_info.NormalizedStart().ParagraphIndex();
  if (p != run_info.NormalizedEnd().ParagraphIndex()) return false;
  const Paragraph& paragraph = ParagraphAt(p);
  return run_info.NormalizedStart().RunIndex() != paragraph.FirstRunIndex() ||
         run_info.NormalizedEnd().RunIndex() != paragraph.LastRunIndex();
}

bool DeleteParagraphOperation::IsParagraphMarkOnlyRange(const RunInfo& run_info,
                                                        const SingleParagraphRangeOptions&) {
  const int32_t mark = ParagraphAt(run_info.NormalizedStart().ParagraphIndex()).LastRunIndex();
  return run_info.NormalizedStart().RunIndex() == mark &&
         run_info.NormalizedEnd().RunIndex() == mark;
}

bool DeleteParagraphOperation::IsRangeEndAtCellEnd(const RunInfo& run_info) const {
  const CustomTableCell* cell = Table().GetTableCell(run_info.NormalizedEnd().ParagraphIndex());
  return cell != nullptr && run_info.NormalizedEnd().RunIndex() ==
                                ParagraphAt(cell->GetEndParagraphIndexCore()).LastRunIndex();
}

bool DeleteParagraphOperation::IsTableAfterRangeEnd(const RunInfo& run_info) const {
  ITableRangeDeletion* tables = Tables();
  const int32_t p = run_info.NormalizedStart().ParagraphIndex();
  return tables != nullptr && p + 1 < Table().Paragraphs().Count() &&
         run_info.NormalizedEnd().RunIndex() == ParagraphAt(p).LastRunIndex() &&
         tables->IsTableAfterParagraph(p);
}

bool DeleteParagraphOperation::IsEmptyListParagraph(const Paragraph& paragraph) const {
  return paragraph.IsInList() && paragraph.Length() < 2;
}

bool DeleteParagraphOperation::ShouldJoinTables(int32_t first, int32_t last) const {
  ITableRangeDeletion* tables = Tables();
  return tables != nullptr && tables->ShouldJoinTables(first, last);
}

void DeleteParagraphOperation::JoinTablesAround(int32_t paragraph_index) {
  Tables()->JoinTablesAround(paragraph_index);
}

void DeleteParagraphOperation::ProcessParagraphMarkOnly(const RunInfo& run_info, bool) {
  // A cell keeps its end mark, and the story its final one.
  if (IsRangeEndAtCellEnd(run_info)) return;
  const int32_t mark_run = run_info.NormalizedStart().RunIndex();
  if (mark_run == Table().Runs().Count() - 1) return;
  const int32_t p = run_info.NormalizedStart().ParagraphIndex();
  Paragraph& paragraph = ParagraphAt(p);
  if (IsEmptyListParagraph(paragraph)) {
    DeleteWholeParagraphs(p, 1);
    return;
  }
  const CustomTableCell* next_cell = Table().GetTableCell(p + 1);
  const CustomTableCell* cell = Table().GetTableCell(p);
  if (next_cell && (!cell || cell->GetTableCore() != next_cell->GetTableCore())) {
    // A field opened in the paragraph and closed beyond it would end up inside the table.
    int32_t open_fields = 0;
    for (int32_t r = paragraph.FirstRunIndex(); r <= paragraph.LastRunIndex(); ++r) {
      const TextRunBase* run = Table().Run(r);
      if (RunIs<FieldCodeStartRun>(run)) ++open_fields;
      if (RunIs<FieldResultEndRun>(run)) --open_fields;
    }
    if (open_fields != 0) return;
  }
  qw::DocumentModel& model = *Table().DocumentModel();
  MergeParagraphsNumbering(paragraph,
                           model.Options().EditingOptions().MergeUseFirstParagraphStyle());
  UnsafeDocumentModelEditor& editor = model.UnsafeEditor();
  editor.DeleteRuns(Table(), mark_run, 1);
  const bool join = ShouldJoinTables(p, p);
  editor.MergeParagraphs(Table(), &paragraph, &ParagraphAt(p + 1), true);
  if (join) JoinTablesAround(p);
}

void DeleteParagraphOperation::ProcessPartialParagraph(const RunInfo& run_info,
                                                       const SingleParagraphRangeOptions& options) {
  if (DeleteRunsInParagraph(run_info, options.allow_merge))
    MergeWithNextParagraph(run_info.NormalizedStart().ParagraphIndex());
}

bool DeleteParagraphOperation::DeleteRunsInParagraph(const RunInfo& run_info, bool allow_merge) {
  const Paragraph& paragraph = ParagraphAt(run_info.NormalizedStart().ParagraphIndex());
  const int32_t first = run_info.NormalizedStart().RunIndex();
  const int32_t last = run_info.NormalizedEnd().RunIndex();
  const bool ends_at_mark = last == paragraph.LastRunIndex();
  const bool merge = ends_at_mark && allow_merge;
  const bool blocked =
      merge && ((IsTableAfterRangeEnd(run_info) && !is_process_content_cross_parent_execute_) ||
                IsRangeEndAtCellEnd(run_info));
  int32_t count = last - first + 1;
  if (ends_at_mark && (!allow_merge || blocked)) --count;
  if (count > 0) DocumentModel()->UnsafeEditor().DeleteRuns(Table(), first, count);
  return merge && !blocked;
}

void DeleteParagraphOperation::MergeWithNextParagraph(int32_t paragraph_index) {
  qw::DocumentModel& model = *Table().DocumentModel();
  const bool use_first = model.Options().EditingOptions().MergeUseFirstParagraphStyle();
  MergeParagraphsNumbering(ParagraphAt(paragraph_index), use_first);
  const bool join = ShouldJoinTables(paragraph_index, paragraph_index);
  model.UnsafeEditor().MergeParagraphs(Table(), &ParagraphAt(paragraph_index),
                                       &ParagraphAt(paragraph_index + 1), use_first);
  if (join) JoinTablesAround(paragraph_index);
}

// With `use_first` the joined paragraph keeps the first paragraph's numbering (none if it had
// none); without, it takes the second one's.
void DeleteParagraphOperation::MergeParagraphsNumbering(Paragraph& paragraph, bool use_first) {
  Paragraph& next = ParagraphAt(paragraph.Index() + 1);
  if (paragraph.IsInList() && next.IsInList() && use_first) return;
  if (paragraph.IsInList() && !use_first)
    Table().Numbering().RemoveNumberingFromParagraph(paragraph);
  if (!next.IsInList()) return;
  if (!use_first)
    Table().Numbering().AddNumberingListToParagraph(paragraph, next.GetNumberingListIndex(),
                                                    next.GetListLevelIndex());
  Table().Numbering().RemoveNumberingFromParagraph(next);
}

void DeleteParagraphOperation::DeleteWholeParagraphs(int32_t first, int32_t count) {
  if (count <= 0) return;
  UnsafeDocumentModelEditor& editor = DocumentModel()->UnsafeEditor();
  for (int32_t p = first + count - 1; p >= first; --p) editor.DeleteAllRunsInParagraph(Table(), p);
  const bool join = ShouldJoinTables(first, first + count - 1);
  editor.DeleteParagraphs(Table(), first, count);
  if (join) JoinTablesAround(first);
}

void DeleteParagraphOperation::ProcessMultipleParagraphRange(
    const RunInfo& run_info, bool document_last_paragraph_selected) {
  if (run_info.NormalizedStart().ParagraphIndex() == Table().Paragraphs().Count() - 1) return;
  is_process_content_cross_parent_execute_ = true;
  ITableRangeDeletion* tables = Tables();
  if (tables) tables->DeleteSelectedTables(run_info, document_last_paragraph_selected);
  if (tables && tables->RangeContainsTableCells(run_info, is_deleted_some_sections_)) {
    ProcessRangeWithTables(run_info, document_last_paragraph_selected);
    return;
  }
  if (tables)
    tables->DeleteEntirelySelectedTableRows(run_info,
                                            TablesOptions(document_last_paragraph_selected));
  const int32_t whole = DeleteLastParagraphPart(run_info);
  if (ProcessMiddleParagraphs(run_info,
                              {.document_last_paragraph_selected = document_last_paragraph_selected,
                               .whole_count = whole}))
    ProcessFirstParagraph(run_info, document_last_paragraph_selected);
}

void DeleteParagraphOperation::ProcessLastParagraph(const RunInfo& run_info, bool) {
  DeleteLastParagraphPart(run_info);
}

int32_t DeleteParagraphOperation::DeleteLastParagraphPart(const RunInfo& run_info) {
  const int32_t first = run_info.NormalizedStart().ParagraphIndex();
  const int32_t last = run_info.NormalizedEnd().ParagraphIndex();
  const Paragraph& paragraph = ParagraphAt(last);
  const int32_t end_run = run_info.NormalizedEnd().RunIndex();
  if (end_run == paragraph.LastRunIndex()) return last - first;
  DocumentModel()->UnsafeEditor().DeleteRuns(Table(), paragraph.FirstRunIndex(),
                                             end_run - paragraph.FirstRunIndex() + 1);
  return last - first - 1;
}

bool DeleteParagraphOperation::ProcessMiddleParagraphs(const RunInfo& run_info,
                                                       const MiddleParagraphsOptions& options) {
  const int32_t p = run_info.NormalizedStart().ParagraphIndex();
  if (run_info.NormalizedStart().RunIndex() == ParagraphAt(p).FirstRunIndex()) {
    DeleteWholeParagraphs(p, options.whole_count + 1);
    return false;
  }
  DeleteWholeParagraphs(p + 1, options.whole_count);
  return true;
}

bool DeleteParagraphOperation::ProcessFirstParagraph(const RunInfo& run_info,
                                                     bool document_last_paragraph_selected) {
  const int32_t start = run_info.NormalizedStart().LogPosition();
  const int32_t p = run_info.NormalizedStart().ParagraphIndex();
  ProcessSingleParagraphRange(
      RangeThrough(Table(), start, ParagraphAt(p).EndLogPosition()),
      {.allow_merge = Table().DocumentModel()->Options().EditingOptions().MergeParagraphsContent(),
       .document_last_paragraph_selected = document_last_paragraph_selected});
  return true;
}

void DeleteParagraphOperation::ProcessRangeWithTables(const RunInfo& run_info,
                                                      bool document_last_paragraph_selected) {
  Tables()->DeleteEntirelySelectedTableRows(run_info,
                                            TablesOptions(document_last_paragraph_selected));
  ProcessTableParagraphs(run_info, document_last_paragraph_selected);
}

void DeleteParagraphOperation::ProcessTableParagraphs(const RunInfo& run_info,
                                                      bool document_last_paragraph_selected) {
  const int32_t whole = DeleteLastParagraphPart(run_info);
  const int32_t p = run_info.NormalizedStart().ParagraphIndex();
  if (run_info.NormalizedStart().RunIndex() == ParagraphAt(p).FirstRunIndex()) {
    DeleteParagraphsKeepingCellEnds(p, whole + 1);
    return;
  }
  DeleteParagraphsKeepingCellEnds(p + 1, whole);
  ProcessFirstParagraph(run_info, document_last_paragraph_selected);
}

void DeleteParagraphOperation::DeleteParagraphsKeepingCellEnds(int32_t first, int32_t count) {
  if (count <= 0) return;
  const bool join = ShouldJoinTables(first, first + count - 1);
  UnsafeDocumentModelEditor& editor = DocumentModel()->UnsafeEditor();
  for (int32_t p = first + count - 1; p >= first; --p) {
    const CustomTableCell* cell = Table().GetTableCell(p);
    const Paragraph& paragraph = ParagraphAt(p);
    if (cell && cell->GetEndParagraphIndexCore() == p &&
        !allowed_delete_last_paragraph_in_table_cell_) {
      const int32_t runs = paragraph.LastRunIndex() - paragraph.FirstRunIndex() + 1;
      if (runs > 1) editor.DeleteRuns(Table(), paragraph.FirstRunIndex(), runs - 1);
      continue;
    }
    editor.DeleteAllRunsInParagraph(Table(), p);
    editor.DeleteParagraphs(Table(), p, 1);
  }
  if (join) JoinTablesAround(first);
}

}  // namespace qw
