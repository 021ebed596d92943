// The background formatter's engine over the layout: the view's document formatter and the
// formatting controller's pages.
#pragma once

#include <memory>

#include "view/core/background_formatter.h"

namespace qw {

class DocumentFormatter;
class DocumentLayout;
class ParagraphFinalFormatter;

// Copying is ruled out because the handler registered with the controller captures the engine's
// address, and a copy would share the token and remove it twice.
class DocumentFormatterLayoutEngine final : public IBackgroundLayoutEngine {
 public:
  DocumentFormatterLayoutEngine(DocumentFormatter& formatter, DocumentLayout& layout);
  ~DocumentFormatterLayoutEngine() override;
  DocumentFormatterLayoutEngine(const DocumentFormatterLayoutEngine&) = delete;
  DocumentFormatterLayoutEngine& operator=(const DocumentFormatterLayoutEngine&) = delete;

  CustomPieceTable* PieceTable() const override;
  PageCollection& Pages() override;
  FormattingProcessResult FormatNextRow() override;
  // The result may hold log position -1, which means that no paragraph has been finished; callers
  // have to expect it besides real positions.
  DocumentModelPosition CalculateCurrentPosition(const FormattingProcessResult& result) override;
  void RestartFromParagraph(int32_t paragraph_index) override;
  void RestartFromTheStartOfRow(const DocumentModelPosition& row_start) override;
  DocumentModelPosition ParagraphStartPosition(int32_t paragraph_index) const override;
  bool IsInsideTable() const override;
  DocumentModelPosition GetPageFirstPosition(Page& page) override;
  DocumentModelPosition GetPageLastPosition(Page& page) override;
  // The final pass over a page's rows: line spacing, alignment, underlines and highlights.
  void FormatPage(Page& page) override;
  void ResetCalculators() override;
  void OnNewMeasurementAndDrawingStrategyChanged() override;
  MulticastEvent<const PageFormattingCompleteEventArgs&>& PageFormattingComplete() override {
    return page_formatting_complete_;
  }
  void SetModelWriteDispatcher(IUiDispatcher* dispatcher) override;

 private:
  // Neither the formatter nor the layout is owned, and both are used until the destructor has run.
  DocumentFormatter& formatter_;
  DocumentLayout& layout_;
  std::unique_ptr<ParagraphFinalFormatter> final_formatter_;
  // Subscribers attach here and not to the controller, so their tokens belong to this event.
  MulticastEvent<const PageFormattingCompleteEventArgs&> page_formatting_complete_;
  // Names the handler at the controller, which the destructor removes.
  EventToken controller_token_ = kNoEventToken;
};

}  // namespace qw
