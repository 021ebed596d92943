// Binds the controllers that place one story's rows on pages: it owns the page, page area, column
// and rows controllers, passes section starts and page events between them, keeps the page count,
// and clears and restarts layout from a model position after an edit.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/multicast_event.h"
#include "layout/formatter/page_controllers.h"
#include "layout/formatter/rows_controller.h"
#include "model/core/document_model_position.h"

namespace qw {

class DocumentModel;
class Paragraph;
class PieceTable;
class RichEditLayoutOptions;
class Table;
class TableLayoutGrid;
class TableViewInfo;
class VisibleTextFilterBase;

// Moves a position in a table to the start of the outermost table's first cell, and one outside
// tables back over the paragraphs before it that have frame properties; paragraph 0 stays.
using EnsureTopLevelParagraphFunction =
    std::function<DocumentModelPosition(const DocumentModelPosition& position)>;
DocumentModelPosition EnsureTopLevelParagraph(const DocumentModelPosition& position);

class DocumentFormattingController {
 public:
  // A controller of kind T, with its controllers made by T's factories and reset.
  template <typename T, typename... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    std::unique_ptr<T> controller(new T(std::forward<Args>(args)...));
    controller->Initialize();
    return controller;
  }
  virtual ~DocumentFormattingController();
  DocumentFormattingController(const DocumentFormattingController&) = delete;
  DocumentFormattingController& operator=(const DocumentFormattingController&) = delete;

  DocumentLayout& GetDocumentLayout() const { return document_layout_; }
  PieceTable& GetPieceTable() const { return piece_table_; }
  DocumentModel& GetDocumentModel() const;
  // The layout options of the document, which the views' formatting controllers read.
  RichEditLayoutOptions& LayoutOptions() const;
  DocumentPageController& PageController() const { return *page_controller_; }
  DocumentPageAreaController& PageAreaController() const { return *page_area_controller_; }
  qw::ColumnController& ColumnController() const { return *column_controller_; }
  void SetColumnController(qw::ColumnController* value);
  RowsController& GetRowsController() const { return *rows_controller_; }
  FloatingObjectsLayout* GetFloatingObjectsLayout() const { return floating_objects_layout_; }
  ParagraphFramesLayout* GetParagraphFramesLayout() const { return paragraph_frames_layout_; }
  int32_t PageCount() const { return page_controller_->PageCount(); }
  // The story's paragraph count when the pages were last reset, -1 before the first layout.
  int32_t LaidOutParagraphCount() const { return laid_out_paragraph_count_; }
  // The page count of the whole story as last stored: read by other threads, so atomic.
  int32_t StoredPageCount() const { return stored_page_count_.load(std::memory_order_acquire); }
  // The controller's own filter, else the story's current one (asked each time: showing hidden
  // text switches the story's filter).
  const VisibleTextFilterBase& VisibleTextFilter() const;
  void SetEnsureTopLevelParagraph(EnsureTopLevelParagraphFunction function) {
    ensure_top_level_paragraph_ = std::move(function);
  }

  MulticastEvent<DocumentFormattingController*>& PageCountChanged() {
    return on_page_count_changed_;
  }
  MulticastEvent<DocumentFormattingController*, const ResetSecondaryFormattingForPageArgs&>&
  ResetSecondaryFormattingForPage() {
    return on_reset_secondary_formatting_for_page_;
  }
  MulticastEvent<DocumentFormattingController*, const PageFormattingCompleteEventArgs&>&
  PageFormattingStarted() {
    return on_page_formatting_started_;
  }
  MulticastEvent<DocumentFormattingController*, const PageFormattingCompleteEventArgs&>&
  PageFormattingComplete() {
    return on_page_formatting_complete_;
  }

  // --- factories, as the views supply them ---
  virtual std::unique_ptr<DocumentPageController> CreatePageController() = 0;
  virtual std::unique_ptr<DocumentPageAreaController> CreatePageAreaController();
  virtual Ref<qw::ColumnController> CreateColumnController() = 0;
  virtual std::unique_ptr<RowsController> CreateRowController() = 0;
  virtual void NotifyDocumentFormattingComplete();

  void Reset(bool keep_floating_objects);
  // Clears the layout from `from` after an edit. `from` becomes the visible paragraph start the
  // primary pass restarts from; the answer is where the secondary pass must restart.
  DocumentModelPosition ResetFrom(DocumentModelPosition& from, bool keep_floating_objects);
  // The same, told where the change ends: the pages after it are kept, and layout takes them
  // back once it comes to a page they follow on from (TakeBackSettledPages), instead of laying
  // out the rest of the story again.
  DocumentModelPosition ResetFrom(DocumentModelPosition& from,
                                  const DocumentModelPosition& change_end,
                                  bool keep_floating_objects);
  // Where layout restarts inside a paragraph after an edit in it.
  struct RowRestart {
    DocumentModelPosition from;       // the start of the row the primary pass restarts at
    DocumentModelPosition secondary;  // where the secondary pass must restart
  };
  // The same for a change inside a paragraph that began on an earlier page: the pages before the
  // change stay and layout restarts at the first row of the page that holds the row before the
  // change (typed text can move the start of a word up to that row). Pages after the change are
  // kept as ResetFrom keeps them. After an Enter that split the paragraph, or a change that
  // joined the next one to it, the change begins where the paragraph's text first differs from
  // the text its rows were laid out from (the cached boxes' source), whatever `change_start`
  // says; the rows kept after a split name the new paragraph, which shows them. Nothing is
  // cleared, and the answer is empty, where only a restart at the paragraph's start is sound: the
  // paragraph is in a table or a frame, keeps its lines together, more than one paragraph came or
  // went, a split paragraph's parts differ in formatting, no source of the text laid out is kept,
  // the page holds more than one column of text, or lines are numbered.
  std::optional<RowRestart> ResetFromTheRowBeforeChange(const DocumentModelPosition& change_start,
                                                        const DocumentModelPosition& change_end,
                                                        bool keep_floating_objects);
  // When layout reached a page the kept pages follow on from: puts them back, clears the last
  // page for layout to finish the story there and answers the paragraph start to go on from.
  std::optional<DocumentModelPosition> TakeBackSettledPages();
  void ResetFromTheStartOfRowAtCurrentPage(const DocumentModelPosition& from,
                                           bool keep_floating_objects, bool force_restart);

  DocumentModelPosition EnsurePositionVisible(const DocumentModelPosition& pos) const;
  DocumentModelPosition EnsureRunVisible(const DocumentModelPosition& pos) const;
  DocumentModelPosition EnsureParagraphVisible(const DocumentModelPosition& pos) const;
  bool PositionSectionBreakAfterParagraphBreak(const Paragraph& paragraph, int32_t run_index) const;
  FormatterPosition CreateFormatterPosition(const DocumentModelPosition& from,
                                            bool round_to_paragraph_boundary) const;
  ClearInvalidatedContentResult ClearInvalidatedContent(const DocumentModelPosition& from,
                                                        bool round_to_paragraph_boundary,
                                                        bool keep_floating_objects);
  ClearInvalidatedContentResult ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
      const DocumentModelPosition& from, bool round_to_paragraph_boundary,
      bool keep_floating_objects);
  DocumentModelPosition CleanupEmptyBoxes(const DocumentModelPosition& from);
  DocumentModelPosition CleanupEmptyBoxesForCurrentPage(const DocumentModelPosition& from);
  void RestartFormattingFromTheStartOfSection();
  void RestartFormattingFromTheMiddleOfSection();
  void RestartFormattingFromTheStartOfRowAtCurrentPage(ClearInvalidatedContentResult result,
                                                       const DocumentModelPosition& from);
  void BeginNextSectionFormatting(int32_t section_index);
  void SetPageCount(int32_t page_count, bool primary_formatting_finished);
  // Every page's count of the document's pages and of its section's; a finished page whose
  // counts change is written again.
  void UpdatePageCounts(int32_t page_count);

 protected:
  DocumentFormattingController(DocumentLayout& document_layout, PieceTable& piece_table,
                               FloatingObjectsLayout* floating_objects_layout,
                               ParagraphFramesLayout* paragraph_frames_layout);
  void Initialize();

  void RaisePageCountChanged();
  void RaisePageFormattingStarted(Page& page);
  void RaisePageFormattingComplete(Page& page, bool document_formatting_complete);
  void RaiseResetSecondaryFormattingForPage(Page& page, int32_t page_index);
  void OnPageFormattingComplete(Page& page);
  // A filter of the controller's own in place of the story's (printing shows field results).
  void SetVisibleTextFilter(std::unique_ptr<VisibleTextFilterBase> filter);

 private:
  void RestartFormatting(bool from_the_start_of_section);
  void RememberLaidOutCounts();
  // `inside_paragraph`: `from` is the start of a row inside its paragraph, the restart is there.
  // Reset without forgetting the tables' setups: the callers checked them against the change.
  void ResetCore(bool keep_floating_objects);
  // The tables' setups against a change from `from` to `change_end`.
  void CheckTableSetups(const DocumentModelPosition& from, const DocumentModelPosition& change_end);
  // `keep_emptied_page`: the page `from` begins stays, emptied, as the page layout goes on in.
  DocumentModelPosition ResetFromCore(DocumentModelPosition& from, bool keep_floating_objects,
                                      bool inside_paragraph = false,
                                      bool keep_emptied_page = false);
  // Where a change in a cell of a long top-level table lets layout resume the table: the page
  // that begins with a whole row above the changed one, kept with the pages before it.
  struct TableRowRestart {
    int32_t page_index = -1;
    const Table* table = nullptr;  // not owned
    int32_t row_index = -1;
    TableViewInfo* previous = nullptr;  // the table's piece on the page before; not owned
  };
  std::optional<TableRowRestart> FindTableRowRestart(const Paragraph& paragraph);
  // The restart at the first row of page `index` where it begins with a whole row of `table`,
  // a top-level table going on from the page before, as FindTableRowRestart finds one; empty
  // elsewhere.
  std::optional<TableRowRestart> TableRowRestartAt(int32_t index, const Table& table);
  // After the kept pages are taken back: where the last page (or one of the two before) begins
  // with a whole row of a long table, layout is cleared to that row and resumes the table there,
  // as after an edit in a cell. Answers the row's first paragraph; empty where nothing was
  // cleared and the caller lays out the last page from its first paragraph.
  std::optional<DocumentModelPosition> ResumeTableAtLastPages();
  // After the kept pages are taken back: where the last page begins inside a paragraph that
  // began on an earlier page, layout is cleared to that page's first row and resumes there, as a
  // row restart after an edit does. Answers the row's start (inside its paragraph); empty where
  // the caller lays out the last page from its first paragraph.
  std::optional<DocumentModelPosition> ResumeParagraphAtLastPage();
  std::optional<RowRestart> ResetFromTheTableRowBeforeChange(
      const Paragraph& paragraph, const DocumentModelPosition& change_start,
      const DocumentModelPosition& change_end, bool keep_floating_objects);
  // The page whose first row is laid out again for a change at `change` in the paragraph; -1
  // when the paragraph must be laid out from its start.
  int32_t FindRowRestartPage(const Paragraph& paragraph, const FormatterPosition& change) const;
  // After a split or a join, how many characters `paragraph` begins with as the rows of
  // `laid_out_as` were laid out from (its kept boxes' source): the same characters in runs of
  // the same formatting. 0 where no source is kept.
  int32_t UnchangedTextLength(const Paragraph& paragraph, const Paragraph& laid_out_as);
  // After a split, before layout restarts at page `page_index`: the rows kept before it that
  // show the first part name it in place of the second part, whose paragraph they were laid out
  // in, and the second part's cached boxes are kept from going to it.
  void TakeOverRowsBeforeSplit(int32_t page_index, const Paragraph& first_part,
                               const Paragraph& second_part);
  // The model position a row laid out from `first` begins at.
  DocumentModelPosition RowStart(const FormatterPosition& first) const;
  void KeepPagesAfterChange(const DocumentModelPosition& from,
                            const DocumentModelPosition& change_end);

  DocumentLayout& document_layout_;
  PieceTable& piece_table_;
  std::unique_ptr<DocumentPageController> page_controller_;
  std::unique_ptr<RowsController> rows_controller_;
  std::unique_ptr<DocumentPageAreaController> page_area_controller_;
  Ref<qw::ColumnController> column_controller_;
  FloatingObjectsLayout* floating_objects_layout_;  // not owned
  ParagraphFramesLayout* paragraph_frames_layout_;  // not owned
  int32_t page_count_since_last_reset_secondary_formatting_ = 0;
  // The story's runs and paragraphs the pages were laid out for: kept pages are taken back only
  // when an edit left both counts as they were, so that their positions still hold.
  int32_t laid_out_run_count_ = -1;
  // The story's end when it was laid out, and where the last change kept pages for ends (after
  // the change).
  int32_t laid_out_end_log_position_ = -1;
  int32_t kept_change_end_log_position_ = INT32_MAX;
  int32_t kept_log_delta_ = 0;
  // The table grids the kept pages were laid out with that the change left: a table going on
  // over the page where the kept pages are taken back must still have its grid among them.
  std::vector<std::weak_ptr<const TableLayoutGrid>> kept_table_grids_;
  int32_t laid_out_paragraph_count_ = -1;
  std::atomic<int32_t> stored_page_count_{0};
  std::unique_ptr<VisibleTextFilterBase> own_visible_text_filter_;
  EnsureTopLevelParagraphFunction ensure_top_level_paragraph_ = &qw::EnsureTopLevelParagraph;
  MulticastEvent<DocumentFormattingController*> on_page_count_changed_;
  MulticastEvent<DocumentFormattingController*, const ResetSecondaryFormattingForPageArgs&>
      on_reset_secondary_formatting_for_page_;
  MulticastEvent<DocumentFormattingController*, const PageFormattingCompleteEventArgs&>
      on_page_formatting_started_;
  MulticastEvent<DocumentFormattingController*, const PageFormattingCompleteEventArgs&>
      on_page_formatting_complete_;
};

}  // namespace qw
