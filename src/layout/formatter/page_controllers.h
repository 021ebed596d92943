// The controllers above rows: the page controller makes pages (bounds, ordinals, the floating
// objects and frames of the page being laid out), the page area controller places sections into
// areas of a page, and the column controller hands out the columns of an area. Each view supplies
// the page bounds, the column bounds and the hit-test calculator by deriving from them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/multicast_event.h"
#include "layout/boxes/counters.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/column_controller.h"
#include "model/core/document_model_position.h"
#include "model/document/section_bounds_calculators.h"

namespace qw {

class DocumentModel;
class FootNoteBase;
class PieceTable;
class Table;
class TablesController;
class BoxHitTestCalculator;
class CustomParagraph;
struct RichEditHitTestRequest;
struct RichEditHitTestResultCore;

// Whether a page of the main story has only what moving its run indices moves: text rows and
// nothing that keeps run indices of its own (objects, frames, notes, tables, list numbers).
bool IsPlainPage(const Page& page);

enum class ClearInvalidatedContentResult : uint8_t {
  Restart,
  RestartFromTheStartOfSection,
  NoRestart,
  ClearOnlyTableCellRows,
};

struct CalculatePageOrdinalResult {
  int32_t page_ordinal = 0;
  int32_t skipped_page_count = 0;
  friend bool operator==(const CalculatePageOrdinalResult&,
                         const CalculatePageOrdinalResult&) = default;
};

struct PageFormattingCompleteEventArgs {
  Page* page = nullptr;
  bool document_formatting_complete = false;
};

struct ResetSecondaryFormattingForPageArgs {
  Page* page = nullptr;
  int32_t page_index = 0;
};

// The page controller the formatting controller drives. Abstract: a view supplies the page
// bounds calculator (and formats headers and footers into the new page).
class DocumentPageController : public PageController {
 public:
  ~DocumentPageController() override;
  DocumentPageController(const DocumentPageController&) = delete;
  DocumentPageController& operator=(const DocumentPageController&) = delete;

  DocumentLayout& GetDocumentLayout() const { return document_layout_; }
  PageCollection& Pages() const { return document_layout_.Pages(); }
  DocumentModel& GetDocumentModel() const;
  PieceTable& GetPieceTable() const;
  PageBoundsCalculator& GetPageBoundsCalculator() const { return *page_bounds_calculator_; }
  const Rect& PageClientBounds() const { return page_client_bounds_; }
  const Rect& CurrentPageClientBounds() const { return current_page_client_bounds_; }
  // A continuous section goes on on the last page when that page has its size and margins.
  bool SectionContinuesOnLastPage(const Section& section) const;
  RichEditSectionStartType NextPageOrdinalType() const { return next_page_ordinal_type_; }
  void SetNextPageOrdinalType(RichEditSectionStartType value) { next_page_ordinal_type_ = value; }
  virtual bool FirstPageOfSection() const { return first_page_of_section_; }
  virtual int32_t CurrentSectionIndex() const { return current_section_index_; }
  virtual void SetCurrentSectionIndex(int32_t value) { current_section_index_ = value; }
  bool NextSection() const { return next_section_; }
  bool TableStarted() const { return table_started_; }

  // --- the rows' contract ---
  FloatingObjectsLayout* GetFloatingObjectsLayout() const override {
    return floating_objects_layout_;
  }
  ParagraphFramesLayout* GetParagraphFramesLayout() const override {
    return paragraph_frames_layout_;
  }
  Rect PageBounds() const override { return page_bounds_; }
  Section* CurrentSection() const override { return current_section_; }
  int32_t PageLastRunIndex() const override { return page_last_run_index_; }
  // Objects anchored after the run leave both layouts: they belong to the next page.
  void SetPageLastRunIndex(int32_t run_index) override;
  void SetNextSection(bool value) override { next_section_ = value; }
  void BeginTableFormatting(const CustomTableCell* cell) override;
  int32_t IncrementCounter(std::u16string_view counter_name, int32_t log_position) override;
  int32_t PageCount() const override { return Pages().Count(); }
  Page* LastPage() const override { return Pages().IsEmpty() ? nullptr : Pages().Last(); }
  DocumentLayout* Layout() const override { return &document_layout_; }
  int32_t ReserveFootNote(int32_t run_index, Column& column) override;
  void CommitRowFootNotes(const Row& row, Column& column) override;
  void DropReservedFootNotes(Column& column) override;
  void FitColumnAboveFootNotes(Column& column) override;

  // --- notes ---
  // The note's story laid out at the width of `bounds` from its top, as an area as tall as its
  // rows; null where this layout shows no notes (the default).
  virtual Ref<FootNotePageArea> LayOutNote(FootNoteBase& /*note*/, int32_t /*reference_run_index*/,
                                           const Rect& /*bounds*/) {
    return {};
  }
  // Where the text of the page being laid out ends above its footnotes: the top of their
  // separator, or the bottom of the page's client area without notes.
  int32_t FootNotesTop() const;
  // Whether the notes the last page could not hold go on to pages of their own after it (the
  // printed layout); elsewhere they stop at the last page (the default).
  virtual bool AddsPagesForNotesLeft() const { return false; }
  // Once the document's text is laid out: a page of its own after the last one for the endnotes
  // and footnote rows the last page could not hold, which it shows; null when none are left or
  // this layout adds no pages for them.
  Page* AddPageForNotesLeft();

  // --- virtual operations, as the views override them ---
  virtual void FormatHeader(Page& /*page*/, bool /*first_page_of_section*/) {}
  virtual void FormatFooter(Page& /*page*/, bool /*first_page_of_section*/) {}
  bool IsCurrentPageEven() const;
  virtual void PageContentFormattingComplete(Page& page);
  virtual void Reset(bool keep_floating_objects);
  // Takes the pages after `page_index` out of the story's pages (-1: all of them). They are
  // freed a few at a time as new pages are made: freeing them at once would make an edit near
  // the start cost as much as the rest of the document.
  void ReleasePagesAfter(int32_t page_index);
  int32_t ReleasedPageCount() const { return static_cast<int32_t>(released_pages_.size()); }
  // Frees the released pages the first new pages after a release left (the story is laid out).
  void FreeOwedReleasedPages();
  // The pages the next ReleasePagesAfter takes out are kept, in order, for layout to take back:
  // once a page after `changed_end_run_index` comes out as the kept page at its index did, and
  // nothing is carried over to the next one (which may start inside a paragraph after the
  // change), the kept pages from there on are what layout would make again. `run_delta` is what the
  // edit added to the run indices after it. Any other release drops the kept pages.
  void KeepNextReleasedPages(int32_t changed_end_run_index, int32_t run_delta);
  // The note numbers the kept pages were laid out with, taken out of the counters by a reset from
  // `reset_log_position`: with positions from before the edit, those at or after
  // `changed_end_log_position` (after the edit) `log_delta` lower. The kept pages are taken back
  // only where the numbers laid out anew up to there are these, and they go back to the counters
  // with the pages.
  void KeepCounterItems(std::map<std::u16string, CounterItemList, std::less<>> items,
                        int32_t reset_log_position, int32_t changed_end_log_position,
                        int32_t log_delta);
  void DropKeptPages();
  int32_t KeptPageCount() const { return static_cast<int32_t>(kept_pages_.size()); }
  // The lowest index of a page that layout took out or cleared since the last reset (INT32_MAX
  // for none): a page below it is as layout left it.
  int32_t LowestPageLaidOutAgain() const { return lowest_page_laid_out_again_; }
  void ResetLowestPageLaidOutAgain() { lowest_page_laid_out_again_ = INT32_MAX; }
  // Drops the rows of a page that layout has left for good, but the first and last of each
  // column, which say where the page starts and ends, and the box caches of the paragraphs it
  // shows but the last row's, which may go on where layout still goes. Pages are released in
  // order: a first row's paragraph may have begun on the page before. Columns with tables or
  // frames and areas with line numbers keep theirs (their view infos point at the rows).
  // Returns the rows dropped.
  static int32_t ReleaseFinishedPageRows(Page& page);
  // The pages the section of a page about to be added has so far, the new one included: the
  // pages at the end of `pages` that began in the same section, plus one.
  static int32_t CountSectionPagesSoFar(const PageCollection& pages, int32_t section_index);
  // Each page's NumSectionPages once every page is laid out: the length of the run of pages
  // that began in its section.
  static std::vector<int32_t> CountSectionPages(const PageCollection& pages);
  // The index from which the kept pages can replace the new ones, or -1.
  int32_t SettledPageIndex() const { return settled_page_index_; }
  // The top-level table that goes on from the page before SettledPageIndex() to the first kept
  // page, which begins with a whole row of it; null where the pages meet outside a table. The
  // caller checks what the table carries over (its setup) before taking the pages back.
  const Table* SettledTable() const { return settled_table_; }
  // Puts the kept pages from SettledPageIndex() on in place of the pages laid out from there.
  void TakeBackKeptPages();
  virtual ClearInvalidatedContentResult ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
      const FormatterPosition& pos, int32_t paragraph_index, bool keep_floating_objects,
      TablesController& tables_controller, bool empty_current_row, bool& leave_table);
  virtual ClearInvalidatedContentResult ClearInvalidatedContent(const FormatterPosition& pos,
                                                                int32_t paragraph_index,
                                                                bool keep_floating_objects,
                                                                bool empty_current_row);
  virtual CompleteFormattingResult CompleteCurrentPageFormatting();
  virtual void CorrectLastPageOrdinal(int32_t paragraph_index, int32_t page_index);
  virtual void BeginNextSectionFormatting(int32_t section_index);
  virtual void RestartFormattingFromTheStartOfSection();
  virtual Rect CalculatePageBounds(const Section& section) const;
  // Core restarts the page; the public member then restores the last page's header and footer.
  virtual void RestartFormattingFromTheMiddleOfSectionCore(Section& section);
  virtual void RestartFormattingFromTheMiddleOfSection(Section& section);
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage() {}
  virtual Page* GetNextPage(bool keep_floating_objects);
  // CalculatePageOrdinal reads the last page's ordinal and skipped pages; the …Core step computes.
  virtual CalculatePageOrdinalResult CalculatePageOrdinal(bool first_page_of_section) const;
  virtual CalculatePageOrdinalResult CalculatePageOrdinalCore(int32_t previous_page_ordinal,
                                                              int32_t num_skipped_pages,
                                                              bool first_page_of_section) const;
  // GetNextPage keeps the layouts, counts and events around a new page; this one makes the page.
  virtual Ref<Page> GetNextPageCore();
  virtual void ApplySectionStart(Section& section);
  virtual RichEditSectionStartType CalculateNextPageOrdinalType(const Section& section) const;
  virtual void FinalizePagePrimaryFormatting(Page& page, bool document_ended);
  virtual bool AppendFloatingObjectsToPage(Page& page);
  virtual void ClearFloatingObjectsLayout();
  virtual void ClearParagraphFramesLayout();
  virtual void ApplyExistingHeaderAreaBounds(Page& /*page*/) {}
  virtual void ApplyExistingFooterAreaBounds(Page& /*page*/) {}
  virtual std::unique_ptr<PageBoundsCalculator> CreatePageBoundsCalculator() = 0;

  void ResetPageLastRunIndex() { page_last_run_index_ = INT32_MAX; }
  void RemoveLastPage();
  void EndTableFormatting() override;
  void CompleteTablePagesBeforeLast() override;
  // Replaces the floating objects layout (ownership unchanged) and tells the listeners.
  void SetFloatingObjectsLayout(FloatingObjectsLayout* layout);
  // Hands the page's objects back to the layouts, so that they are placed again.
  void PopulateFloatingObjectsLayout(Page& page);
  void PopulateFloatingObjects(FloatingObjectBoxList* objects);
  // The boxes of other stories and those anchored up to the run, in z-order.
  void CopyFloatingObjectsToPage(const FloatingObjectBoxList& source, FloatingObjectBoxList& target,
                                 int32_t last_run_index);
  void CopyParagraphFramesToPage(const ParagraphFrameBoxList& source,
                                 ParagraphFrameBoxList& target);
  void PopulateParagraphFramesLayout(Page& page);

  MulticastEvent<DocumentPageController*, const PageFormattingCompleteEventArgs&>&
  PageFormattingStarted() {
    return on_page_formatting_started_;
  }
  MulticastEvent<DocumentPageController*, const PageFormattingCompleteEventArgs&>&
  PageFormattingComplete() {
    return on_page_formatting_complete_;
  }
  MulticastEvent<DocumentPageController*>& FloatingObjectsLayoutChanged() {
    return on_floating_objects_layout_changed_;
  }
  MulticastEvent<DocumentPageController*>& ParagraphFramesLayoutChanged() {
    return on_paragraph_frames_layout_changed_;
  }
  MulticastEvent<DocumentPageController*>& PageCountChanged() { return on_page_count_changed_; }

  // The page controller starts with no layouts of its own when given them; else it makes them.
  // Call Initialize after construction (it creates the page bounds calculator).
  void Initialize();

 protected:
  DocumentPageController(DocumentLayout& document_layout,
                         FloatingObjectsLayout* floating_objects_layout,
                         ParagraphFramesLayout* paragraph_frames_layout);

  void RaisePageFormattingStarted(Page& page);
  void RaisePageFormattingComplete(Page& page);
  void RaisePageCountChanged();
  void RaiseParagraphFramesLayoutChanged();
  void RaiseFloatingObjectsLayoutChanged();

 private:
  int32_t FindFirstMergedSectionIndex(int32_t section_index) const;
  // The footnote a main-story run refers to, or nullptr.
  FootNoteBase* FootNoteAt(int32_t run_index, bool end_notes = false) const;
  Ref<FootNotePageArea> LayOutNoteAt(FootNoteBase& note, int32_t reference_run_index);
  // The height of the page's footnotes and of those reserved, with their separator.
  int32_t FootNotesHeight(const Page* page) const;
  int32_t FootNoteSeparatorSpace() const;
  // Stacks the page's footnotes up from the bottom of its client area; those that do not fit
  // below `text_bottom` are cut, to continue on the next page.
  void ArrangeFootNotes(Page& page, int32_t text_bottom);
  // A new page first shows the rest of the notes the page before could not hold.
  void ContinueFootNotes(const Page& previous, Page& page);
  // After the text of the document's last page, its endnotes.
  void PlaceEndNotes(Page& page);
  // From the endnote end_notes_left_run_ names on (the rows of it shown already left out), as
  // many endnotes as the page holds below its text; records where the next page goes on.
  void PlaceEndNotesFrom(Page& page);
  // Whether the counters number the notes up to the position as the kept items do (true when
  // none were kept).
  bool SameCounterItemsUpTo(int32_t log_position) const;
  // The kept note numbers after the settled page, back in the counters.
  void RestoreKeptCounterItems();
  // Called when the last page is complete and the next one begins: sets settled_page_index_
  // when the kept pages can follow it. `inside_table`: the page was held while a top-level table
  // goes on (CompleteHeldTablePages); it is taken only where the table goes on to the next kept
  // page at a whole row (TableGoingOnAt).
  void CheckSettled(bool inside_table = false);
  // The top-level table whose piece on `next` follows on from its last piece on `page`, two pages
  // of the kept layout, where `next` begins with a whole row of it that `laid_out`, the page laid
  // out in place of `page`, holds nothing of; null elsewhere (more than one area or column, a row
  // split over the two pages).
  const Table* TableGoingOnAt(const Page& laid_out, const Page& page, const Page& next) const;
  // Called when a top-level table has ended on the last page, the page being laid out: sets
  // settled_page_index_ to that page when the kept page at its index holds what it holds so far
  // (its rows and table pieces, at the same places) and goes on with the paragraph after the
  // table, nothing carried over to it. The table's last piece then ends as it did before, so the
  // layout from there on is what made the kept page's rest and the kept pages after it. The page
  // before is not compared: it may hold the change, and the table may go on from it over a row
  // split between the two pages, whose cells' parts on this page are what is compared.
  void CheckSettledAfterTable();
  // Where `laid_out`, the page laid out in place of kept page `kept`, ends inside the paragraph
  // layout restarted in at a row (kept_row_restart_paragraph_), or ends that paragraph: whether the
  // kept rows of the paragraph from kept page `kept` + 1 on hold its cached boxes that follow
  // the page's last one, one after another, up to its last. The text after the page's end was
  // then not changed, is cut into the same boxes and breaks into the same rows.
  bool KeptParagraphTailFollows(const Page& laid_out, int32_t kept);
  // Completes the page the table began on and every page of it but the last, in order, each while
  // it is the last page of the story.
  void CompleteHeldTablePages();
  bool HasRestartedParagraphFramesAfter(int32_t run_index) const;
  // The first anchor run after `run_index` of an object that restarted the page, or INT32_MAX.
  int32_t FirstRestartedFloatingObjectAfter(int32_t run_index) const;

  Section* current_section_ = nullptr;  // not owned
  DocumentLayout& document_layout_;
  FloatingObjectsLayout* floating_objects_layout_;  // owned_floating_objects_layout_ or outside
  Rect page_client_bounds_;
  RichEditSectionStartType next_page_ordinal_type_ = RichEditSectionStartType::Continuous;
  bool first_page_of_section_ = false;
  bool table_started_ = false;
  int32_t current_section_index_ = -1;
  std::unique_ptr<PageBoundsCalculator> page_bounds_calculator_;
  ParagraphFramesLayout* paragraph_frames_layout_;  // owned_paragraph_frames_layout_ or outside
  Rect current_page_client_bounds_;
  Rect page_bounds_;
  MulticastEvent<DocumentPageController*, const PageFormattingCompleteEventArgs&>
      on_page_formatting_started_;
  MulticastEvent<DocumentPageController*, const PageFormattingCompleteEventArgs&>
      on_page_formatting_complete_;
  MulticastEvent<DocumentPageController*> on_floating_objects_layout_changed_;
  MulticastEvent<DocumentPageController*> on_page_count_changed_;
  MulticastEvent<DocumentPageController*> on_paragraph_frames_layout_changed_;
  int32_t page_last_run_index_ = INT32_MAX;
  // Per page left for the next one: the last run it could take then.
  std::vector<int32_t> left_pages_last_run_indices_;
  // The first anchor run of an object that restarted the page the page no longer reaches.
  int32_t orphaned_run_index_ = INT32_MAX;
  int32_t pages_before_table_ = 0;
  bool next_section_ = false;
  // Footnotes laid out for the row being filled, not on the page yet.
  std::vector<Ref<FootNotePageArea>> reserved_foot_notes_;
  // The bottom columns were last ended at above notes; INT32_MAX when none was.
  int32_t foot_notes_column_bottom_ = INT32_MAX;
  // The reference run of the first endnote the last page could not show (or show whole), and
  // how many of its rows it showed; -1 when every endnote was placed.
  int32_t end_notes_left_run_ = -1;
  int32_t end_notes_left_rows_shown_ = 0;
  // Set while the page for the notes left is made: a footnote continued there may fill it.
  bool adding_page_for_notes_left_ = false;
  std::unique_ptr<ParagraphFramesLayout> owned_paragraph_frames_layout_;
  std::unique_ptr<FloatingObjectsLayout> owned_floating_objects_layout_;
  // Pages cleared after an edit, not freed yet; each new page frees a few, more while many wait
  // (edits come faster than layout reaches the end), so that they never pile up.
  static constexpr int32_t kPagesReleasedPerNewPage = 2;
  static constexpr int32_t kReleasedPagesPerExtraRelease = 64;
  std::vector<Ref<Box>> released_pages_;
  // The first new pages after a release are those the edited page waits for (its own and the
  // next, which completes it): they free none while no more than kMostReleasedPagesWaiting wait,
  // and the page after them, or the story's end, frees what they left (frees_owed_, never more
  // than their shares and its own). Above that many every page frees its share, so keys coming
  // faster than pages pile up no more than before.
  static constexpr int32_t kNewPagesFreeingNoneAfterRelease = 2;
  static constexpr size_t kMostReleasedPagesWaiting = 512;
  int32_t new_pages_freeing_none_ = 0;
  size_t frees_owed_ = 0;
  // The pages an edit took out, kept while layout may still reach them in the same state; the
  // first was at index kept_first_index_.
  std::vector<Ref<Box>> kept_pages_;
  int32_t kept_first_index_ = 0;
  int32_t lowest_page_laid_out_again_ = INT32_MAX;
  int32_t kept_changed_end_run_index_ = INT32_MAX;
  int32_t kept_run_delta_ = 0;
  // The first kept page from which every page can have its run indices moved; -1: not found yet.
  int32_t kept_plain_from_ = -1;
  // The note numbers the kept pages go with, at positions after the edit (KeepCounterItems).
  std::map<std::u16string, CounterItemList, std::less<>> kept_counter_items_;
  int32_t kept_counters_reset_log_position_ = INT32_MAX;
  // The last position of the page kept pages are taken back after.
  int32_t settled_log_position_ = -1;
  bool keep_next_released_pages_ = false;
  int32_t settled_page_index_ = -1;
  const Table* settled_table_ = nullptr;  // not owned
  // The top-level table that ended on the settled page (CheckSettledAfterTable), whose piece on
  // the page before goes on to its piece on the kept page. Not owned.
  const Table* settled_ended_table_ = nullptr;
  // The paragraph layout restarted in at a row after the edit whose pages are kept: its text was
  // changed after that row, its properties were not. Null where layout restarted at a paragraph's
  // start. Not owned.
  const CustomParagraph* kept_row_restart_paragraph_ = nullptr;
  // The kept page where the kept rows of that paragraph were found not to follow its cached boxes:
  // a page end before it is not taken either. -1: none found.
  int32_t kept_tail_refused_at_ = -1;
  // Where the settled page ends inside that paragraph: its rows on the kept pages hold its cached
  // boxes, placed already. Not owned.
  const CustomParagraph* settled_paragraph_ = nullptr;
};

class DocumentPageAreaController;

// Where the next area of a page goes. The default state puts a section's first area on a new
// page, except that a continuous section continues on the same page below the content of the
// previous section when room is left and the page's size and margins stay the same.
class PageAreaControllerState {
 public:
  explicit PageAreaControllerState(DocumentPageAreaController& owner) : owner_(owner) {}
  virtual ~PageAreaControllerState() = default;
  PageAreaControllerState(const PageAreaControllerState&) = delete;
  PageAreaControllerState& operator=(const PageAreaControllerState&) = delete;

  DocumentPageAreaController& Owner() const { return owner_; }
  DocumentPageController& GetPageController() const;
  const Rect& CurrentAreaBounds() const { return current_area_bounds_; }
  virtual PageAreaCollection* Areas() const;

  virtual void SetCurrentAreaBounds(const Rect& bounds) { current_area_bounds_ = bounds; }
  virtual CompleteFormattingResult CompleteCurrentAreaFormatting() = 0;
  virtual PageArea* GetNextPageArea(bool keep_floating_objects) = 0;
  virtual void Reset(Section& section) { BeginSectionFormatting(section, 0); }
  virtual void BeginSectionFormatting(Section& section, int32_t current_columns_count);
  virtual void RestartFormattingFromTheStartOfSection(Section& /*section*/,
                                                      int32_t /*current_area_index*/) {
    CreateCurrentAreaBounds();
  }
  virtual void RestartFormattingFromTheMiddleOfSection(Section& /*section*/,
                                                       int32_t /*current_area_index*/) {
    CreateCurrentAreaBounds();
  }
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage() {}
  virtual void CreateCurrentAreaBounds() { current_area_bounds_ = CreateCurrentAreaBoundsCore(); }
  // Core answers the bounds of each kind of area; CreateCurrentAreaBounds stores them.
  virtual Rect CreateCurrentAreaBoundsCore() = 0;
  virtual void ApplySectionStart(Section& section, int32_t current_columns_count) = 0;

  void ClearInvalidatedContent(const FormatterPosition& pos);
  Ref<PageArea> GetNextPageAreaCore();

 private:
  DocumentPageAreaController& owner_;
  Rect current_area_bounds_;
};

class DefaultPageAreaControllerState : public PageAreaControllerState {
 public:
  // The next area starts a new page.
  static constexpr int32_t kNewPage = -1;

  DefaultPageAreaControllerState(DocumentPageAreaController& owner, int32_t next_area_index)
      : PageAreaControllerState(owner), next_area_index_(next_area_index) {}

  // The index of the area of the current page below which the next area goes, or kNewPage.

  CompleteFormattingResult CompleteCurrentAreaFormatting() override;
  PageArea* GetNextPageArea(bool keep_floating_objects) override;
  void RestartFormattingFromTheStartOfSection(Section& section,
                                              int32_t current_area_index) override;
  void RestartFormattingFromTheMiddleOfSection(Section& section,
                                               int32_t current_area_index) override;
  Rect CreateCurrentAreaBoundsCore() override;
  void ApplySectionStart(Section& section, int32_t current_columns_count) override;
  // Below the previous section's content on the same page; a new page when the section's page
  // differs in size or margins from the current one, or when there is no page yet.
  virtual void ApplyContinuousSectionStart(Section& section);

 private:
  int32_t next_area_index_;
};

class DocumentPageAreaController : public PageAreaController {
 public:
  explicit DocumentPageAreaController(DocumentPageController& page_controller);
  ~DocumentPageAreaController() override;

  PageController& GetPageController() const override { return page_controller_; }
  DocumentPageController& Pages() const { return page_controller_; }
  PageAreaControllerState& State() const { return *state_; }
  // The areas of the last page; nullptr without pages.
  virtual PageAreaCollection* Areas() const;
  virtual Rect CurrentAreaBounds() const { return state_->CurrentAreaBounds(); }

  virtual std::unique_ptr<PageAreaControllerState> CreateDefaultState(int32_t current_area_index);
  virtual PageArea* GetNextPageArea(bool keep_floating_objects) {
    return state_->GetNextPageArea(keep_floating_objects);
  }
  virtual void Reset(Section& section) { state_->Reset(section); }
  virtual void BeginSectionFormatting(Section& section, int32_t current_columns_count) {
    state_->BeginSectionFormatting(section, current_columns_count);
  }
  virtual void RestartFormattingFromTheStartOfSection(Section& section,
                                                      int32_t current_area_index) {
    state_->RestartFormattingFromTheStartOfSection(section, current_area_index);
  }
  virtual void RestartFormattingFromTheMiddleOfSection(Section& section,
                                                       int32_t current_area_index) {
    state_->RestartFormattingFromTheMiddleOfSection(section, current_area_index);
  }
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage() {
    state_->RestartFormattingFromTheStartOfRowAtCurrentPage();
  }
  virtual void ClearInvalidatedContent(const FormatterPosition& pos) {
    state_->ClearInvalidatedContent(pos);
  }
  virtual CompleteFormattingResult CompleteCurrentAreaFormatting() {
    return state_->CompleteCurrentAreaFormatting();
  }
  virtual void SwitchToState(std::unique_ptr<PageAreaControllerState> state) {
    state_ = std::move(state);
  }
  // Removes the last area of the last page, and the page when it has no area left.
  void RemoveLastPageArea();

 private:
  DocumentPageController& page_controller_;
  std::unique_ptr<PageAreaControllerState> state_;
};

// Hands out the columns of the body: the rectangles of the section's columns within the current
// area, one after the other; when they are used up the next column opens a new area. A view
// supplies the horizontal extent of column i.
class ColumnController : public CustomColumnController {
 public:
  explicit ColumnController(DocumentPageAreaController& page_area_controller);
  ~ColumnController() override;

  DocumentPageAreaController& PageAreas() const { return page_area_controller_; }
  const RectList& ColumnsBounds() const { return columns_bounds_; }
  // The columns of the last area of the last page; nullptr without one.
  ColumnCollection* Columns() const;
  MulticastEvent<ColumnController*>& GenerateNewColumn() { return on_generate_new_column_; }

  Rect GetCurrentPageBounds(Page* current_page, Column* current_column) const override;
  Rect GetCurrentPageClientBounds(Page* current_page, Column* current_column) const override;
  BoxMeasurer* Measurer() const override;
  PageAreaController& GetPageAreaController() const override { return page_area_controller_; }
  int32_t PageLastRunIndex() const override;
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return true; }
  int32_t TopLevelColumnsCount() const override {
    return static_cast<int32_t>(columns_bounds_.size());
  }
  CompleteFormattingResult CompleteCurrentColumnFormatting(Column* column) override;
  Ref<Row> CreateRow() override;
  Column* GetNextColumn(Column* column, bool keep_floating_objects) override;
  Column* GetPreviousColumn(Column* column) const override;
  void Reset(Section& section);
  void Reset(Section* section) override;
  void ResetToFirstColumn() override { next_column_index_ = 0; }

  virtual void RaiseGenerateNewColumn() { on_generate_new_column_.Invoke(this); }
  virtual void ClearInvalidatedContent(const FormatterPosition& pos);
  virtual void CleanupEmptyBoxes(Column* /*last_column*/) {}
  virtual void BeginSectionFormatting(Section& section);
  virtual void RestartFormattingFromTheStartOfSection(Section& section,
                                                      int32_t current_column_index);
  virtual void RestartFormattingFromTheMiddleOfSection(Section& section,
                                                       int32_t current_column_index);
  virtual void RestartFormattingFromTheStartOfRowAtCurrentPage() {}
  virtual void AddColumn(Column& column);
  virtual Ref<Column> GetNextColumnCore(Column* column);
  // The horizontal extent of column i; a view answers ColumnsBounds()[i] or the first one.
  virtual Rect CalculateColumnBoundsCore(int32_t column_index) = 0;
  virtual void ApplySectionStart(Section& section);
  virtual void CreateColumnBounds();
  virtual std::unique_ptr<ColumnsBoundsCalculator> CreateColumnBoundsCalculator();

  Rect CalculateColumnBounds(int32_t column_index);
  void ClearInvalidatedContentCore(const FormatterPosition& pos, ColumnCollection& columns);
  void RemoveGeneratedColumn(Column* column);

 private:
  DocumentPageAreaController& page_area_controller_;
  RectList columns_bounds_;
  int32_t next_column_index_ = 0;
  MulticastEvent<ColumnController*> on_generate_new_column_;
};

}  // namespace qw
