// The deleting half of the unsafe editor: each edit is a history item, so it can be undone.

#include <utility>

#include "model/core/chunked_string_builder.h"
#include "model/core/custom_section.h"
#include "model/core/exceptions.h"
#include "model/document/deletion_history_items.h"
#include "model/document/simple_document_model.h"
#include "model/document/simple_paragraph.h"
#include "model/document/text_runs.h"

namespace qw {

void UnsafeDocumentModelEditor::DeleteRuns(SimplePieceTable& pieceTable, int32_t startRunIndex,
                                           int32_t count) {
  // The item removes runs by index: a range outside the story or across a paragraph boundary
  // would take the wrong runs, so it is refused before anything changes.
  if (startRunIndex < 0 || count < 1 || startRunIndex + count > pieceTable.Runs().Count())
    ThrowInternalException();
  SimpleParagraph* paragraph = pieceTable.Run(startRunIndex)->Paragraph();
  // The start run fixes the paragraph, so only the end needs checking. If its runs are 3 to 6,
  // start 5 with count 2 ends at 6 and passes; count 3 is refused.
  if (startRunIndex + count - 1 > paragraph->LastRunIndex()) ThrowInternalException();
  auto item = std::make_unique<SimpleTextRunsDeletedHistoryItem>(&pieceTable);
  item->SetParagraphIndex(paragraph->Index());
  item->SetRunIndex(startRunIndex);
  item->SetDeletedRunCount(count);
  // The history takes ownership first and the edit then runs through the pointer that Add returns.
  document_model_->History().Add(std::move(item))->Execute();
}

// Removes the runs from first to last inclusive, hence the + 1: runs 3 to 6 give a count of 4.
// DeleteRuns checks the range again and records the edit.
void UnsafeDocumentModelEditor::DeleteAllRunsInParagraph(SimplePieceTable& pieceTable,
                                                         int32_t paragraphIndex) {
  if (paragraphIndex < 0 || paragraphIndex >= pieceTable.Paragraphs().Count())
    ThrowInternalException();
  SimpleParagraph* paragraph = pieceTable.Paragraphs()[paragraphIndex];
  DeleteRuns(pieceTable, paragraph->FirstRunIndex(),
             paragraph->LastRunIndex() - paragraph->FirstRunIndex() + 1);
}

// The range is passed on unchecked, so the caller must keep it within the document's sections.
void UnsafeDocumentModelEditor::DeleteSections(int32_t startSectionIndex, int32_t count) {
  auto item = std::make_unique<SectionsDeletedHistoryItem>(document_model_->GetMainPieceTable());
  item->SetSectionIndex(startSectionIndex);
  item->SetDeletedSectionsCount(count);
  // Executed before the history owns it, so if this throws, no item is added.
  item->Execute();
  document_model_->History().Add(std::move(item));
}

void UnsafeDocumentModelEditor::MergeParagraphs(SimplePieceTable& pieceTable,
                                                SimpleParagraph* firstParagraph,
                                                SimpleParagraph* secondParagraph) {
  auto item = std::make_unique<MergeParagraphsHistoryItem>(&pieceTable);
  item->SetStartParagraph(firstParagraph);
  item->SetEndParagraph(secondParagraph);
  document_model_->History().Add(std::move(item))->Execute();
}

// Changes the run list and the buffer directly and adds no history item itself.
void UnsafeDocumentModelEditor::ReplaceParagraphRunWithSectionRun(
    SimplePieceTable& pieceTable, std::unique_ptr<SectionRun> sectionRun, int32_t runIndex) {
  TextRunBase* run = pieceTable.Run(runIndex);
  // A run that is no paragraph mark, or is already a section run, is left alone, and the section
  // run passed in is destroyed on return.
  if (!dynamic_cast<ParagraphRun*>(run) || dynamic_cast<SectionRun*>(run)) return;
  // Read before SetItem, which replaces the run that this pointer refers to.
  const int32_t startIndex = run->StartIndex();
  sectionRun->SetStartIndex(startIndex);
  pieceTable.Runs().SetItem(runIndex, std::move(sectionRun));
  // The buffer character must match the kind of run: U+001D for a section run, a carriage return
  // for a paragraph run.
  pieceTable.TextBuffer().SetChar(startIndex, u'\x1D');
}

void UnsafeDocumentModelEditor::ReplaceSectionRunWithParagraphRun(SimplePieceTable& pieceTable,
                                                                  const SectionRun& sectionRun,
                                                                  int32_t runIndex) {
  // Built before SetItem, because sectionRun may be the very run that is replaced there. The start
  // index is likewise read before the mark is moved away.
  std::unique_ptr<ParagraphRun> mark = sectionRun.CreateParagraphRun();
  const int32_t startIndex = mark->StartIndex();
  pieceTable.Runs().SetItem(runIndex, std::move(mark));
  pieceTable.TextBuffer().SetChar(startIndex, u'\r');
}

}  // namespace qw
