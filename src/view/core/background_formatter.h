// Layout on a worker thread of its own, one per editing control.
//
// Layout runs in two passes. Primary layout turns the main story into pages one row per turn;
// secondary layout finishes the pages of a requested range of positions (normally the visible
// ones). The worker and the interface thread share the layout through a token, an auto-reset
// event: whoever took it may touch the layout tree, the document formatter, the positions and the
// page flags. The worker takes it before each step and hands it back after; the interface thread
// takes it by suspending the worker (counted) around every model update and paint. The waits
// (layout has reached a position, a page, the end) suspend the worker and do the remaining layout
// on the calling thread, so layout code runs on either thread, always with the token held.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "base/multicast_event.h"
#include "base/waitable_event.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/formatter_types.h"
#include "layout/formatter/page_controllers.h"
#include "model/core/document_model_position.h"
#include "model/core/utils_types.h"

namespace qw {

class IUiDispatcher;
class Page;
class PageCollection;

// What the background formatter drives: the view's document formatter (primary layout), its
// paragraph final formatter (secondary layout) and the formatting controller's pages. The view
// supplies one over the layout engine; tests supply a scripted one.
class IBackgroundLayoutEngine {
 public:
  virtual ~IBackgroundLayoutEngine() = default;
  // The story that primary layout lays out.
  virtual CustomPieceTable* PieceTable() const = 0;
  virtual PageCollection& Pages() = 0;
  // One row of primary layout; raises the page-formatting-complete event for a page it finishes.
  virtual FormattingProcessResult FormatNextRow() = 0;
  // The model position primary layout has reached after the row that gave `result`.
  virtual DocumentModelPosition CalculateCurrentPosition(const FormattingProcessResult& result) = 0;
  // Restarts primary layout with the paragraph after `paragraph_index` (-1: the document start).
  virtual void RestartFromParagraph(int32_t paragraph_index) = 0;
  // Restarts primary layout at the start of a row inside a paragraph, where the controller has
  // cleared the layout from that row on; an engine without rows restarts at the paragraph.
  virtual void RestartFromTheStartOfRow(const DocumentModelPosition& row_start) {
    RestartFromParagraph(row_start.ParagraphIndex() - 1);
  }
  virtual DocumentModelPosition ParagraphStartPosition(int32_t paragraph_index) const = 0;
  // True while the primary formatter is in the middle of a table.
  virtual bool IsInsideTable() const = 0;
  virtual DocumentModelPosition GetPageFirstPosition(Page& page) = 0;
  virtual DocumentModelPosition GetPageLastPosition(Page& page) = 0;
  // Secondary (final) formatting of one page.
  virtual void FormatPage(Page& page) = 0;
  // Resets the final formatter's bookmark and range-permission calculators.
  virtual void ResetCalculators() = 0;
  virtual void OnNewMeasurementAndDrawingStrategyChanged() = 0;
  virtual MulticastEvent<const PageFormattingCompleteEventArgs&>& PageFormattingComplete() = 0;
  // What layout writes into the model (the height a text box fits to) goes through `dispatcher`
  // to the interface thread; null writes at once.
  virtual void SetModelWriteDispatcher(IUiDispatcher* /*dispatcher*/) {}
};

// What the formatter sees of spell checking: formatted pages are checked after each secondary run.
class SpellCheckerControllerBase {
 public:
  virtual ~SpellCheckerControllerBase() = default;
  virtual void CheckPages(int32_t first_page_index) = 0;
  virtual void Reset() = 0;
  virtual void ResetCore() = 0;
};

class EmptySpellCheckerController final : public SpellCheckerControllerBase {
 public:
  void CheckPages(int32_t /*first_page_index*/) override {}
  void Reset() override {}
  void ResetCore() override {}
};

class BackgroundFormatter {
 public:
  // Ordinals matter: the worker waits on the four command events at once and the lowest
  // signalled one wins.
  enum class Command : uint8_t { Shutdown, PerformSecondaryLayout, PerformPrimaryLayout, None };
  using Predicate = std::function<bool(const DocumentModelPosition&)>;

  // The worker is not running until Start. While it runs, layout posts its model writes through
  // `model_write_dispatcher` (the interface thread's) when one is given. `comment_padding` is the
  // comment area's padding the owner of the view gives (all zero for a control without one).
  explicit BackgroundFormatter(IBackgroundLayoutEngine& engine,
                               IUiDispatcher* model_write_dispatcher = nullptr,
                               const CommentPadding& comment_padding = {});
  virtual ~BackgroundFormatter();
  BackgroundFormatter(const BackgroundFormatter&) = delete;
  BackgroundFormatter& operator=(const BackgroundFormatter&) = delete;

  void Start();
  bool IsStarted() const { return work_thread_.joinable(); }
  const CommentPadding& GetCommentPadding() const { return comment_padding_; }

  // Takes the token from the worker; counted, true only for the outermost call.
  bool SuspendWorkThread();
  void ResumeWorkThread();
  // True inside another suspension, where a rendering skips its layout wait. Holds of looks
  // (BeginLayoutLooks) taken outside every other suspension do not count here.
  bool AlreadySuspended() const { return thread_suspend_count_ - outer_looks_holds_ > 1; }
  // Holds the token over several looks at the layout that are to see one state: the worker
  // cannot step in between, so each look costs no hand-over. A rendering begun inside an
  // outermost hold (and inside nothing else) still lays out what it waits for, as it would
  // without the hold. Nested; a hold begun inside another suspension is a plain suspension.
  void BeginLayoutLooks();
  void EndLayoutLooks();
  void BeginDocumentUpdate();
  void EndDocumentUpdate();
  // Brackets painting: at the outermost level, first lets the worker finish secondary layout
  // until `perform_primary_layout_until` holds (nullptr: until the document end).
  // `with_token_held`, when given, runs first at every level, once the token is taken: what the
  // worker reads set there costs no hand-over of the token of its own.
  void BeginDocumentRendering(Predicate perform_primary_layout_until,
                              const std::function<void()>& with_token_held = {});
  void EndDocumentRendering();

  void NotifyDocumentChanged(const DocumentModelPosition& from, const DocumentModelPosition& to,
                             DocumentLayoutResetType reset_type);
  // The range a paint waits for: the pages shown, or those of a change.
  void UpdateSecondaryPositions(const DocumentModelPosition& from, const DocumentModelPosition& to);
  // Widens the range to `to` for the worker alone, as layout finishes pages after the range asked
  // for: a paint's wait still finishes only the pages asked for.
  void ExtendSecondaryLayoutEnd(const DocumentModelPosition& to);
  // Remembers the lowest page index whose secondary formatting was lost since the last rendering.
  void ResetSecondaryFormattingForPage(Page* page, int32_t page_index);
  // Secondary-formats one page; a page whose primary layout is unfinished stays pending.
  virtual void PerformPageSecondaryFormatting(Page& page);

  // These block the calling (interface) thread until layout has got that far, doing the layout
  // on that thread.
  void WaitForPagePrimaryLayoutComplete(Page& page);
  void WaitForPrimaryLayoutComplete();
  void WaitForPrimaryLayoutReachesLogPosition(int32_t log_position);
  void WaitForPrimaryLayoutReachesPreferredPage(int32_t preferred_page_index);
  void WaitForSecondaryLayoutReachesPosition(const DocumentModelPosition& pos);

  void OnNewMeasurementAndDrawingStrategyChanged();

  SpellCheckerControllerBase& SpellCheckerController() const { return *spell_checker_controller_; }
  void SetSpellCheckerController(std::unique_ptr<SpellCheckerControllerBase> value);

  const DocumentModelPosition& CurrentPosition() const { return current_position_; }
  // The secondary range is set from either thread (the view's scrolling, the page handler on the
  // worker): readers get copies taken under its own lock.
  DocumentModelPosition SecondaryLayoutStart() const;
  DocumentModelPosition SecondaryLayoutEnd() const;
  bool PrimaryLayoutComplete() const { return primary_layout_complete_; }
  int32_t ResetSecondaryLayoutFromPage() const { return reset_secondary_layout_from_page_; }
  int32_t ThreadSuspendCount() const { return thread_suspend_count_; }
  int32_t DocumentBeginUpdateCount() const { return document_begin_update_count_; }
  IBackgroundLayoutEngine& Engine() const { return engine_; }

  // Raised on the thread that formatted the page, with the token held; handlers hand interface
  // work over to the interface thread.
  MulticastEvent<BackgroundFormatter&, const PageFormattingCompleteEventArgs&>&
  PageFormattingComplete() {
    return on_page_formatting_complete_;
  }
  // Raised once, on the worker, when a layout step fails there. The worker then stops laying out
  // (and lets every wait return) until the next document change restarts layout.
  MulticastEvent<BackgroundFormatter&, std::exception_ptr>& LayoutError() {
    return on_layout_error_;
  }

 protected:
  virtual void CreateEventsAndThread();
  virtual void DestroyEventsAndThread();
  virtual void SetCommand(Command command);
  virtual void ResetCommand(Command command);
  virtual void WaitForSecondaryLayoutComplete();
  // PerformSecondaryLayout first brings the primary layout up to the current position (outside
  // a table), then runs its …Core step; PerformPrimaryLayout runs its own directly.
  virtual void PerformSecondaryLayout();
  virtual void PerformSecondaryLayoutCore();
  virtual void PerformPrimaryLayout();
  virtual void PerformPrimaryLayoutCore();
  virtual bool IsPrimaryLayoutComplete(const DocumentModelPosition& position) const;
  virtual bool ShouldResetPrimaryLayout(const DocumentModelPosition& from,
                                        const DocumentModelPosition& to) const;
  virtual bool IntersectsSecondaryLayout(const DocumentModelPosition& from,
                                         const DocumentModelPosition& to) const;
  virtual void ResetSecondaryLayout();
  virtual void ResetPrimaryLayout();
  virtual void ResetPrimaryLayoutFromParagraph(const DocumentModelPosition& from,
                                               const DocumentModelPosition& to);

 private:
  static void SetEventIfAssigned(WaitableEvent* event);
  static void ResetEventIfAssigned(WaitableEvent* event);
  WaitableEvent* CommandEvent(Command command) const;
  void ResetCalculators();
  void FormatPendingSecondaryPages();
  void RunPendingLayoutHere();
  Predicate DefaultPredicate();
  // Runs primary rows on the calling thread while `condition` holds and layout is unfinished.
  void PerformPrimaryLayoutWhile(const std::function<bool()>& condition);
  int32_t FindPageIndex(const PageCollection& pages, int32_t log_position);
  void OnPageFormattingComplete(const PageFormattingCompleteEventArgs& args);
  struct SecondaryRange {
    DocumentModelPosition start;
    DocumentModelPosition end;
    // The end UpdateSecondaryPositions set, before ExtendSecondaryLayoutEnd widened the range.
    DocumentModelPosition asked_end;
  };
  // The secondary range, copied whole.
  SecondaryRange SecondaryPositions() const;
  // The pages a secondary step finishes, first to last, and whether they end at the asked end.
  struct SecondaryPageSpan {
    int32_t first = 0;
    int32_t last = -1;
    bool asked_only = false;
  };
  SecondaryPageSpan FindSecondaryPageSpan(const SecondaryRange& range);
  // Whether primary layout completed every page a secondary step would finish now, none of them
  // the last page, which layout may still be adding rows to.
  bool SecondaryPagesLaidOut();
  void SetSecondaryRange(const SecondaryRange& range);

  // The worker's side.
  void Execute();
  bool WaitAndExecuteCommand();
  bool WaitForContinueLayout();
  bool ExecuteCommand(Command command);
  void ReportLayoutError(std::exception_ptr error);

  IBackgroundLayoutEngine& engine_;
  IUiDispatcher* model_write_dispatcher_;  // not owned
  const CommentPadding comment_padding_;
  std::mutex lock_;  // serialises PerformPageSecondaryFormatting
  std::thread work_thread_;
  std::atomic<bool> terminated_{false};
  std::unique_ptr<WaitableEvent> continue_layout_;
  // Set once the interface thread has the token it asked for; the worker waits for it while
  // a request is pending.
  std::unique_ptr<WaitableEvent> token_taken_;
  std::atomic<int32_t> token_requests_{0};
  std::unique_ptr<WaitableEvent> secondary_layout_complete_;
  std::array<std::unique_ptr<WaitableEvent>, 4> commands_;
  DocumentModelPosition current_position_;
  mutable std::mutex secondary_positions_lock_;  // guards the range below
  SecondaryRange secondary_range_;
  // Set while a paint's wait runs the pending layout beside a running worker: a secondary run
  // then finishes the range up to its asked end and says so in the second flag.
  bool finish_asked_range_only_ = false;
  bool asked_range_finished_ = false;
  std::unique_ptr<SpellCheckerControllerBase> spell_checker_controller_;
  Predicate perform_primary_layout_until_;
  bool primary_layout_complete_ = false;
  int32_t reset_secondary_layout_from_page_ = -1;
  int32_t document_begin_update_count_ = 0;
  int32_t thread_suspend_count_ = 0;
  // The holds of looks at the bottom of the suspensions, with no other suspension below them.
  int32_t outer_looks_holds_ = 0;
  DocumentModelPosition predicate_pos_;
  MulticastEvent<BackgroundFormatter&, const PageFormattingCompleteEventArgs&>
      on_page_formatting_complete_;
  MulticastEvent<BackgroundFormatter&, std::exception_ptr> on_layout_error_;
  EventToken page_formatting_complete_token_ = kNoEventToken;
};

}  // namespace qw
