// Tells a background formatter (and, for an editing control, its view) what one finished model
// update changed: from where the layout is laid out again, which pages the view shows again, and
// which secondary range the formatter finishes. A handler lives for one notification.
#pragma once

#include "model/core/document_model_change_actions.h"
#include "model/core/document_model_position.h"
#include "model/core/utils_types.h"

namespace qw {

class BackgroundFormatter;
class DocumentFormattingController;
class DocumentModel;
class DocumentModelDeferredChanges;
class PieceTable;
class RichEditView;

class DocumentChangesHandler {
 public:
  DocumentChangesHandler(BackgroundFormatter& formatter, DocumentFormattingController& controller)
      : formatter_(formatter), formatting_controller_(controller) {}
  virtual ~DocumentChangesHandler() = default;
  DocumentChangesHandler(const DocumentChangesHandler&) = delete;
  DocumentChangesHandler& operator=(const DocumentChangesHandler&) = delete;

  BackgroundFormatter& Formatter() const { return formatter_; }
  DocumentFormattingController& FormattingController() const { return formatting_controller_; }

  // Resets the layout the change set asks for and answers the position layout restarts from.
  // `debug_suppress_controller_reset` keeps the controller's pages on a full reset.
  virtual DocumentModelPosition NotifyDocumentChanged(PieceTable& piece_table,
                                                      const DocumentModelDeferredChanges& changes,
                                                      bool debug_suppress_controller_reset,
                                                      DocumentLayoutResetType reset_type);

  // Where layout must restart for a change from `change_start`: for a reset from a position, the
  // start of the block that holds the change's paragraph (the paragraph before a contextually
  // spaced one, the table being laid out, hidden paragraph marks before it, a section break's
  // paragraph, the outermost table, framed paragraphs before it); otherwise the change start.
  static DocumentModelPosition CalculateResetFromPosition(DocumentFormattingController& controller,
                                                          PieceTable& piece_table,
                                                          const DocumentModelPosition& change_start,
                                                          DocumentLayoutResetType reset_type);
  static DocumentModelPosition EnsurePositionVisibleWhenHiddenTextNotShown(
      DocumentModel& document_model, const DocumentModelPosition& position);
  // Steps back over paragraphs that hold only a section break after a paragraph break.
  static DocumentModelPosition EnsurePositionNotBeforeSectionBreakAfterParagraphBreak(
      const DocumentModelPosition& position);
  static DocumentModelPosition EnsureTopLevelParagraph(const DocumentModelPosition& position);
  // The start of the paragraph, in the position's story.
  static DocumentModelPosition SetNewPosition(const DocumentModelPosition& position,
                                              int32_t paragraph_index);

 protected:
  virtual void SubscribePageFormattingComplete() {}
  virtual void UnsubscribePageFormattingComplete() {}
  virtual void ProcessSelectionChanges(DocumentModelChangeActions /*actions*/) {}
  virtual void ResetUncheckedIntervals(DocumentModelChangeActions /*actions*/) {}
  virtual void ResetPages() {}
  virtual void GeneratePages() {}

 private:
  BackgroundFormatter& formatter_;
  DocumentFormattingController& formatting_controller_;
};

// The editing control's: the active view shows again what was laid out again.
class ControlDocumentChangesHandler final : public DocumentChangesHandler {
 public:
  ControlDocumentChangesHandler(RichEditView& view, BackgroundFormatter& formatter);
  RichEditView& View() const { return view_; }

  // Tells the view first when another story became the active one.
  DocumentModelPosition NotifyDocumentChanged(PieceTable& piece_table,
                                              const DocumentModelDeferredChanges& changes,
                                              bool debug_suppress_controller_reset,
                                              DocumentLayoutResetType reset_type) override;

 protected:
  void SubscribePageFormattingComplete() override;
  void UnsubscribePageFormattingComplete() override;
  void ProcessSelectionChanges(DocumentModelChangeActions actions) override;
  void ResetUncheckedIntervals(DocumentModelChangeActions actions) override;
  void ResetPages() override;
  void GeneratePages() override;

 private:
  RichEditView& view_;
};

// The window-less server's: no view; a change set that resets nothing tells nobody.
class ServerDocumentChangesHandler final : public DocumentChangesHandler {
 public:
  using DocumentChangesHandler::DocumentChangesHandler;
  // A null position when the reset type is None.
  DocumentModelPosition NotifyDocumentChanged(PieceTable& piece_table,
                                              const DocumentModelDeferredChanges& changes,
                                              bool debug_suppress_controller_reset,
                                              DocumentLayoutResetType reset_type) override;
};

}  // namespace qw
