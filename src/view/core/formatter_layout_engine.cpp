/*
 * Puts a document formatter and its layout behind the interface that the background formatter
 * drives. Primary layout advances one row at a time through the borrowed document formatter, and
 * the final pass over a finished page goes through a paragraph final formatter that the engine
 * owns. Page completion raised by the formatter's controller is passed on through the engine's own
 * event from construction until destruction. The formatter and the layout must outlive the engine,
 * because the destructor still reaches the controller to unsubscribe.
 */
#include "view/core/formatter_layout_engine.h"

#include "layout/boxes/document_layout.h"
#include "layout/final_pass/paragraph_final_formatter.h"
#include "layout/formatter/document_formatter.h"
#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/paragraph_box_formatter.h"
#include "layout/formatter/paragraph_iterators.h"
#include "layout/formatter/rows_controller.h"
#include "layout/formatter/tables_controller.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"

namespace qw {

DocumentFormatterLayoutEngine::DocumentFormatterLayoutEngine(DocumentFormatter& formatter,
                                                             DocumentLayout& layout)
    : formatter_(formatter),
      layout_(layout),
      final_formatter_(std::make_unique<ParagraphFinalFormatter>(layout)) {
  controller_token_ = formatter_.Controller().PageFormattingComplete().Add(
      [this](DocumentFormattingController*, const PageFormattingCompleteEventArgs& args) {
        // The controller argument is dropped; subscribers get only the completion arguments, on
        // the thread and at the moment the controller raises them.
        page_formatting_complete_.Invoke(args);
      });
}

DocumentFormatterLayoutEngine::~DocumentFormatterLayoutEngine() {
  // The handler captures this object, so it has to be gone before the event member it invokes is
  // destroyed.
  formatter_.Controller().PageFormattingComplete().Remove(controller_token_);
}

CustomPieceTable* DocumentFormatterLayoutEngine::PieceTable() const {
  return &formatter_.GetPieceTable();
}

PageCollection& DocumentFormatterLayoutEngine::Pages() { return layout_.Pages(); }

void DocumentFormatterLayoutEngine::FormatPage(Page& page) { final_formatter_->FormatPage(page); }

void DocumentFormatterLayoutEngine::ResetCalculators() { final_formatter_->ResetCalculators(); }

void DocumentFormatterLayoutEngine::SetModelWriteDispatcher(IUiDispatcher* dispatcher) {
  layout_.SetModelWriteDispatcher(dispatcher);
}

FormattingProcessResult DocumentFormatterLayoutEngine::FormatNextRow() {
  return formatter_.FormatNextRow();
}

// Where primary layout stands: the end of the paragraph it just finished, or the paragraph
// formatter's place in its current paragraph.
DocumentModelPosition DocumentFormatterLayoutEngine::CalculateCurrentPosition(
    const FormattingProcessResult& result) {
  qw::PieceTable& piece_table = formatter_.GetPieceTable();
  // In this case the result names the paragraph to go on with, so the finished one is the one
  // before: a result of 5 means paragraph 4 is done.
  const bool whole_paragraph =
      result.formatting_process == FormattingProcess::ContinueFromParagraph;
  const int32_t paragraph_index =
      whole_paragraph ? result.paragraph_index - 1 : formatter_.ParagraphIndex();
  // A result of 0 gives -1 here: no paragraph is finished yet, and log position -1 lies before any
  // real position.
  if (paragraph_index < 0) {
    DocumentModelPosition fresh(&piece_table);
    fresh.SetLogPosition(-1);
    return fresh;
  }
  if (paragraph_index >= piece_table.Paragraphs().Count())
    return DocumentModelPosition::FromDocumentEnd(&piece_table);
  // Without an iterator there is no place inside the paragraph to ask for, so its end stands for
  // it.
  if (whole_paragraph || !formatter_.ParagraphFormatter().HasIterator())
    return DocumentModelPosition::FromParagraphEnd(&piece_table, paragraph_index);
  const ParagraphBoxIterator& iterator = formatter_.ParagraphFormatter().Iterator();
  DocumentModelPosition position =
      DocumentModelPosition::FromRunStart(&piece_table, iterator.RunIndex());
  // The iterator's offset counts from the start of its run: a run starting at 40 with offset 3
  // gives 43.
  position.SetLogPosition(position.RunStartLogPosition() + iterator.Offset());
  return position;
}

void DocumentFormatterLayoutEngine::RestartFromParagraph(int32_t paragraph_index) {
  // The index goes first, so that the beginning state finds the new paragraph whenever it reads
  // it.
  formatter_.SetParagraphIndex(paragraph_index);
  formatter_.ChangeState(DocumentFormatterStateType::BeginParagraphFormatting);
}

void DocumentFormatterLayoutEngine::RestartFromTheStartOfRow(
    const DocumentModelPosition& row_start) {
  formatter_.BeginAtTheStartOfRow(row_start);
}

DocumentModelPosition DocumentFormatterLayoutEngine::ParagraphStartPosition(
    int32_t paragraph_index) const {
  return DocumentModelPosition::FromParagraphStart(&formatter_.GetPieceTable(), paragraph_index);
}

bool DocumentFormatterLayoutEngine::IsInsideTable() const {
  return formatter_.ParagraphFormatter().GetRowsController().GetTablesController().IsInsideTable();
}

DocumentModelPosition DocumentFormatterLayoutEngine::GetPageFirstPosition(Page& page) {
  return page.GetFirstPosition(formatter_.GetPieceTable());
}

DocumentModelPosition DocumentFormatterLayoutEngine::GetPageLastPosition(Page& page) {
  return page.GetLastPosition(formatter_.GetPieceTable());
}

void DocumentFormatterLayoutEngine::OnNewMeasurementAndDrawingStrategyChanged() {
  formatter_.OnNewMeasurementAndDrawingStrategyChanged();
}

}  // namespace qw
