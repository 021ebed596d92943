// The deleting half of the unsafe editor: each edit is a history item, so it can be undone.

#include <utility>

#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/custom_section.h"
#include "model/story/paragraphs_deleted_history_item.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

void UnsafeDocumentModelEditor::DeleteRuns(SimplePieceTable& piece_table, int32_t start_run_index,
                                           int32_t count) {
  // The item removes runs by index: a range outside the story or across a paragraph boundary
  // would take the wrong runs, so it is refused before anything changes.
  if (start_run_index < 0 || count < 1 || start_run_index + count > piece_table.Runs().Count())
    ThrowInternalException();
  SimpleParagraph* paragraph = piece_table.Run(start_run_index)->Paragraph();
  if (start_run_index + count - 1 > paragraph->LastRunIndex()) ThrowInternalException();
  document_model_->History()
      .Add(piece_table.CreateTextRunsDeletedHistoryItem(paragraph->Index(), start_run_index, count))
      ->Execute();
}

void UnsafeDocumentModelEditor::DeleteAllRunsInParagraph(SimplePieceTable& piece_table,
                                                         int32_t paragraph_index) {
  if (paragraph_index < 0 || paragraph_index >= piece_table.Paragraphs().Count())
    ThrowInternalException();
  SimpleParagraph* paragraph = piece_table.Paragraphs()[paragraph_index];
  DeleteRuns(piece_table, paragraph->FirstRunIndex(),
             paragraph->LastRunIndex() - paragraph->FirstRunIndex() + 1);
}

void UnsafeDocumentModelEditor::DeleteParagraphs(SimplePieceTable& piece_table,
                                                 int32_t start_paragraph_index, int32_t count) {
  auto item = std::make_unique<ParagraphsDeletedHistoryItem>(
      &piece_table, piece_table.LookupSectionIndexByParagraphIndex(start_paragraph_index),
      start_paragraph_index, count);
  item->Execute();
  document_model_->History().Add(std::move(item));
}

void UnsafeDocumentModelEditor::ReplaceParagraphRunWithSectionRun(
    SimplePieceTable& piece_table, std::unique_ptr<SectionRun> section_run, int32_t run_index) {
  TextRunBase* run = piece_table.Run(run_index);
  if (!RunAs<ParagraphRun>(run) || RunAs<SectionRun>(run)) return;
  const int32_t start_index = run->StartIndex();
  section_run->SetStartIndex(start_index);
  piece_table.Runs().SetItem(run_index, std::move(section_run));
  piece_table.TextBuffer().SetChar(start_index, u'\x1D');
}

void UnsafeDocumentModelEditor::ReplaceSectionRunWithParagraphRun(SimplePieceTable& piece_table,
                                                                  const SectionRun& section_run,
                                                                  int32_t run_index) {
  std::unique_ptr<ParagraphRun> mark = section_run.CreateParagraphRun();
  const int32_t start_index = mark->StartIndex();
  piece_table.Runs().SetItem(run_index, std::move(mark));
  piece_table.TextBuffer().SetChar(start_index, u'\r');
}

}  // namespace qw
