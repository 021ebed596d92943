#include "view/core/background_formatter.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <utility>

#include "base/exception.h"
#include "base/finally.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/document_layout.h"

namespace qw {

namespace {

// The worker never sleeps longer than this without looking at its terminated flag.
constexpr std::chrono::milliseconds kWorkerWaitStep(1000);

size_t Ordinal(BackgroundFormatter::Command command) { return static_cast<size_t>(command); }

// Layout must not compete with typing: the worker runs one step below normal priority.
void LowerCurrentThreadPriority() {
  const auto thread_id = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, thread_id);
  if (errno == 0) setpriority(PRIO_PROCESS, thread_id, current + 1);
}

}  // namespace

BackgroundFormatter::BackgroundFormatter(IBackgroundLayoutEngine& engine,
                                         IUiDispatcher* model_write_dispatcher,
                                         const CommentPadding& comment_padding)
    : engine_(engine),
      model_write_dispatcher_(model_write_dispatcher),
      comment_padding_(comment_padding),
      current_position_(engine.PieceTable()),
      secondary_range_{DocumentModelPosition(engine.PieceTable()),
                       DocumentModelPosition(engine.PieceTable()),
                       DocumentModelPosition(engine.PieceTable())},
      spell_checker_controller_(std::make_unique<EmptySpellCheckerController>()),
      perform_primary_layout_until_(DefaultPredicate()),
      predicate_pos_(engine.PieceTable()) {
  current_position_.SetLogPosition(-1);
  page_formatting_complete_token_ = engine_.PageFormattingComplete().Add(
      [this](const PageFormattingCompleteEventArgs& args) { OnPageFormattingComplete(args); });
  CreateEventsAndThread();
  ResetPrimaryLayout();
  ResetSecondaryLayout();
}

BackgroundFormatter::~BackgroundFormatter() { DestroyEventsAndThread(); }

BackgroundFormatter::Predicate BackgroundFormatter::DefaultPredicate() {
  return
      [this](const DocumentModelPosition& position) { return IsPrimaryLayoutComplete(position); };
}

void BackgroundFormatter::CreateEventsAndThread() {
  continue_layout_ = std::make_unique<WaitableEvent>(EventResetMode::Auto, true);
  token_taken_ = std::make_unique<WaitableEvent>(EventResetMode::Manual, false);
  secondary_layout_complete_ = std::make_unique<WaitableEvent>(EventResetMode::Manual, false);
  for (auto& command : commands_)
    command = std::make_unique<WaitableEvent>(EventResetMode::Manual, false);
}

void BackgroundFormatter::Start() {
  if (IsStarted()) return;
  // From now on layout may run on the worker: its model writes go to the interface thread.
  engine_.SetModelWriteDispatcher(model_write_dispatcher_);
  work_thread_ = std::thread([this] { Execute(); });
}

void BackgroundFormatter::DestroyEventsAndThread() {
  if (!continue_layout_) return;
  SuspendWorkThread();
  terminated_ = true;
  SetCommand(Command::Shutdown);
  ResumeWorkThread();
  if (work_thread_.joinable()) work_thread_.join();
  if (model_write_dispatcher_) engine_.SetModelWriteDispatcher(nullptr);
  engine_.PageFormattingComplete().Remove(page_formatting_complete_token_);
  page_formatting_complete_token_ = kNoEventToken;
  continue_layout_.reset();
  token_taken_.reset();
  secondary_layout_complete_.reset();
  for (auto& command : commands_) command.reset();
}

WaitableEvent* BackgroundFormatter::CommandEvent(Command command) const {
  return commands_[Ordinal(command)].get();
}

void BackgroundFormatter::SetEventIfAssigned(WaitableEvent* event) {
  if (event) event->Set();
}

void BackgroundFormatter::ResetEventIfAssigned(WaitableEvent* event) {
  if (event) event->Reset();
}

void BackgroundFormatter::SetCommand(Command command) { SetEventIfAssigned(CommandEvent(command)); }

void BackgroundFormatter::ResetCommand(Command command) {
  ResetEventIfAssigned(CommandEvent(command));
}

// The worker's side.

void BackgroundFormatter::Execute() {
  LowerCurrentThreadPriority();
  while (!terminated_ && WaitAndExecuteCommand()) {
  }
}

bool BackgroundFormatter::WaitForContinueLayout() {
  if (terminated_) return false;
  // The interface thread waits for the token: it gets it before the worker takes it again, or
  // a key would wait for as many rows as the worker wins the race for the token.
  while (token_requests_.load() > 0) {
    const int32_t signalled =
        WaitAny({token_taken_.get(), CommandEvent(Command::Shutdown)}, kWorkerWaitStep);
    if (terminated_ || signalled == 1) return false;
  }
  for (;;) {
    const int32_t signalled =
        WaitAny({continue_layout_.get(), CommandEvent(Command::Shutdown)}, kWorkerWaitStep);
    if (signalled == kWaitTimeout) {
      if (terminated_) return false;
      continue;
    }
    return signalled == 0;
  }
}

bool BackgroundFormatter::WaitAndExecuteCommand() {
  if (!WaitForContinueLayout()) return false;
  WaitableEvent* const handles[] = {
      CommandEvent(Command::Shutdown), CommandEvent(Command::PerformSecondaryLayout),
      CommandEvent(Command::PerformPrimaryLayout), CommandEvent(Command::None)};
  for (;;) {
    const int32_t signalled = WaitAny(handles, kWorkerWaitStep);
    if (terminated_) return false;
    if (signalled == kWaitTimeout) continue;
    return ExecuteCommand(static_cast<Command>(signalled));
  }
}

bool BackgroundFormatter::ExecuteCommand(Command command) {
  if (command == Command::Shutdown) {
    continue_layout_->Set();
    return false;
  }
  try {
    if (command == Command::PerformSecondaryLayout) {
      PerformSecondaryLayout();
    } else if (command == Command::PerformPrimaryLayout) {
      PerformPrimaryLayout();
    }
  } catch (...) {
    ReportLayoutError(std::current_exception());
  }
  continue_layout_->Set();
  return true;
}

// A failing step would fail again at every turn, and an interface thread waiting for secondary
// layout would wait for ever: drop the pending layout work, release the waits, and tell the
// control once. The next document change restarts layout.
void BackgroundFormatter::ReportLayoutError(std::exception_ptr error) {
  ResetCommand(Command::PerformPrimaryLayout);
  ResetCommand(Command::PerformSecondaryLayout);
  secondary_layout_complete_->Set();
  on_layout_error_.Invoke(*this, std::move(error));
}

// Layout steps (run by whoever holds the token).

void BackgroundFormatter::PerformSecondaryLayout() {
  // Inside a table the pages in progress are not finished; those its rows have left are.
  if (IsPrimaryLayoutComplete(current_position_) ||
      (perform_primary_layout_until_(current_position_) &&
       (!engine_.IsInsideTable() || SecondaryPagesLaidOut()))) {
    PerformSecondaryLayoutCore();
  } else {
    PerformPrimaryLayout();
  }
}

void BackgroundFormatter::PerformPrimaryLayout() { PerformPrimaryLayoutCore(); }

void BackgroundFormatter::PerformPrimaryLayoutCore() {
  const FormattingProcessResult result = engine_.FormatNextRow();
  current_position_ = engine_.CalculateCurrentPosition(result);
  if (result.formatting_process != FormattingProcess::Finish) return;
  ResetCommand(Command::PerformPrimaryLayout);
  primary_layout_complete_ = true;
  if (Page* last = engine_.Pages().Last())
    ExtendSecondaryLayoutEnd(engine_.GetPageLastPosition(*last));
}

int32_t BackgroundFormatter::FindPageIndex(const PageCollection& pages, int32_t log_position) {
  const BinarySearchResult found = BinarySearchIndex(pages.Count(), [&](int32_t index) {
    Page& page = *pages.GetItem(index);
    const int32_t first = engine_.GetPageFirstPosition(page).LogPosition();
    if (log_position < first) return 1;
    if (log_position == first) return 0;
    return log_position <= engine_.GetPageLastPosition(page).LogPosition() ? 0 : -1;
  });
  return found.found ? found.index : -1;
}

BackgroundFormatter::SecondaryPageSpan BackgroundFormatter::FindSecondaryPageSpan(
    const SecondaryRange& range) {
  PageCollection& pages = engine_.Pages();
  const DocumentModelPosition& start = range.start;
  int32_t first = FindPageIndex(pages, start.LogPosition());
  // A range that begins after the pages laid out so far has nothing to finish yet (its pages are
  // finished once they are laid out and shown); from page 0 it would finish every page before it.
  if (first < 0) {
    // Where the pages laid out end: a page just begun has no last position yet.
    int32_t laid_out_end = -1;
    for (int32_t i = pages.Count() - 1; i >= 0 && laid_out_end < 0; --i) {
      const int32_t page_end = engine_.GetPageLastPosition(*pages.GetItem(i)).LogPosition();
      if (page_end != DocumentModelPosition::MaxValue().LogPosition()) laid_out_end = page_end;
    }
    first = laid_out_end >= 0 && start.LogPosition() > laid_out_end ? pages.Count() : 0;
  }
  const bool asked_only =
      finish_asked_range_only_ && range.asked_end.LogPosition() < range.end.LogPosition();
  const DocumentModelPosition& end = asked_only ? range.asked_end : range.end;
  int32_t last = FindPageIndex(pages, end.LogPosition());
  if (last < 0) last = pages.Count() - 1;
  return {first, last, asked_only};
}

bool BackgroundFormatter::SecondaryPagesLaidOut() {
  const PageCollection& pages = engine_.Pages();
  const SecondaryPageSpan span = FindSecondaryPageSpan(SecondaryPositions());
  if (span.first > span.last) return true;
  if (span.last >= pages.Count() - 1) return false;
  for (int32_t i = span.first; i <= span.last; ++i)
    if (!pages.GetItem(i)->PrimaryFormattingComplete()) return false;
  return true;
}

void BackgroundFormatter::PerformSecondaryLayoutCore() {
  PageCollection& pages = engine_.Pages();
  const SecondaryPageSpan span = FindSecondaryPageSpan(SecondaryPositions());
  const int32_t first = span.first;
  const int32_t last = span.last;
  const bool asked_only = span.asked_only;
  for (int32_t i = first; i <= last; ++i) {
    Page& page = *pages.GetItem(i);
    if (page.SecondaryFormattingComplete()) continue;
    PerformPageSecondaryFormatting(page);
    // A thread waiting for the token (a key on its way to the screen) gets it after this page,
    // not after the whole range: the next step goes on from here.
    if (i < last && token_requests_.load() > 0) return;
  }
  spell_checker_controller_->CheckPages(first);
  if (asked_only) {
    asked_range_finished_ = true;
    return;
  }
  secondary_layout_complete_->Set();
  ResetCommand(Command::PerformSecondaryLayout);
}

void BackgroundFormatter::PerformPageSecondaryFormatting(Page& page) {
  std::lock_guard guard(lock_);
  engine_.FormatPage(page);
  page.SetSecondaryFormattingComplete(page.PrimaryFormattingComplete());
}

void BackgroundFormatter::FormatPendingSecondaryPages() {
  PageCollection& pages = engine_.Pages();
  int32_t first = 0;
  int32_t last = pages.Count() - 1;
  if (IsStarted()) {
    // Only the pages the rendering asked for: a page count that changed (a key that adds or takes
    // away the last page) takes the final pass of every page, and the window's thread would make
    // them all again before its paint. The worker finishes those after the asked ones, as it
    // finishes the rest of the range; those before the range are finished once they are shown.
    SecondaryRange range = SecondaryPositions();
    range.end = range.asked_end;
    const SecondaryPageSpan span = FindSecondaryPageSpan(range);
    first = span.first;
    last = span.last;
    ResetSecondaryLayout();
  }
  for (int32_t i = first; i <= last; ++i) {
    Page& page = *pages.GetItem(i);
    if (!page.PrimaryFormattingComplete()) break;
    if (!page.SecondaryFormattingComplete()) PerformPageSecondaryFormatting(page);
  }
}

bool BackgroundFormatter::IsPrimaryLayoutComplete(const DocumentModelPosition& /*position*/) const {
  return primary_layout_complete_;
}

bool BackgroundFormatter::ShouldResetPrimaryLayout(const DocumentModelPosition& from,
                                                   const DocumentModelPosition& to) const {
  return current_position_.LogPosition() >= from.LogPosition() ||
         current_position_.LogPosition() >= to.LogPosition();
}

bool BackgroundFormatter::IntersectsSecondaryLayout(const DocumentModelPosition& from,
                                                    const DocumentModelPosition& to) const {
  const SecondaryRange range = SecondaryPositions();
  return from.LogPosition() <= range.end.LogPosition() &&
         to.LogPosition() >= range.start.LogPosition();
}

// Resets.

void BackgroundFormatter::ResetSecondaryLayout() {
  ResetEventIfAssigned(secondary_layout_complete_.get());
  SetCommand(Command::PerformSecondaryLayout);
}

void BackgroundFormatter::ResetPrimaryLayout() {
  engine_.RestartFromParagraph(-1);
  current_position_ = DocumentModelPosition(engine_.PieceTable());
  current_position_.SetLogPosition(-1);
  primary_layout_complete_ = false;
  SetCommand(Command::PerformPrimaryLayout);
  ResetCalculators();
}

void BackgroundFormatter::ResetPrimaryLayoutFromParagraph(const DocumentModelPosition& from,
                                                          const DocumentModelPosition& /*to*/) {
  const DocumentModelPosition paragraph_start =
      engine_.ParagraphStartPosition(from.ParagraphIndex());
  if (from.LogPosition() > paragraph_start.LogPosition()) {
    // The change handler restarts inside the paragraph, at the start of a row.
    engine_.RestartFromTheStartOfRow(from);
    current_position_ = from;
  } else {
    engine_.RestartFromParagraph(from.ParagraphIndex() - 1);
    current_position_ = paragraph_start;
  }
  primary_layout_complete_ = false;
  SetEventIfAssigned(CommandEvent(Command::PerformPrimaryLayout));
}

void BackgroundFormatter::ResetCalculators() {
  engine_.ResetCalculators();
  spell_checker_controller_->ResetCore();
}

void BackgroundFormatter::NotifyDocumentChanged(const DocumentModelPosition& from,
                                                const DocumentModelPosition& to,
                                                DocumentLayoutResetType reset_type) {
  switch (reset_type) {
    case DocumentLayoutResetType::None:
      return;
    case DocumentLayoutResetType::SecondaryLayout:
      ResetSecondaryLayout();
      // A bookmark or range permission added or deleted resets only the secondary layout; the
      // bracket calculators must not go on with the ends they collected before.
      ResetCalculators();
      return;
    case DocumentLayoutResetType::AllPrimaryLayout:
      ResetSecondaryLayout();
      ResetPrimaryLayout();
      return;
    case DocumentLayoutResetType::PrimaryLayoutFormPosition:
      ResetSecondaryLayout();
      if (ShouldResetPrimaryLayout(from, to)) ResetPrimaryLayoutFromParagraph(from, to);
      ResetCalculators();
      return;
  }
  ThrowInternalException();
}

void BackgroundFormatter::UpdateSecondaryPositions(const DocumentModelPosition& from,
                                                   const DocumentModelPosition& to) {
  SetSecondaryRange({from, to, to});
}

void BackgroundFormatter::ExtendSecondaryLayoutEnd(const DocumentModelPosition& to) {
  std::lock_guard guard(secondary_positions_lock_);
  secondary_range_.end = to;
}

BackgroundFormatter::SecondaryRange BackgroundFormatter::SecondaryPositions() const {
  std::lock_guard guard(secondary_positions_lock_);
  return secondary_range_;
}

void BackgroundFormatter::SetSecondaryRange(const SecondaryRange& range) {
  std::lock_guard guard(secondary_positions_lock_);
  secondary_range_ = range;
}

DocumentModelPosition BackgroundFormatter::SecondaryLayoutStart() const {
  std::lock_guard guard(secondary_positions_lock_);
  return secondary_range_.start;
}

DocumentModelPosition BackgroundFormatter::SecondaryLayoutEnd() const {
  std::lock_guard guard(secondary_positions_lock_);
  return secondary_range_.end;
}

void BackgroundFormatter::ResetSecondaryFormattingForPage(Page* /*page*/, int32_t page_index) {
  if (reset_secondary_layout_from_page_ < 0 || page_index < reset_secondary_layout_from_page_)
    reset_secondary_layout_from_page_ = page_index;
}

// The interface thread's side.

bool BackgroundFormatter::SuspendWorkThread() {
  if (++thread_suspend_count_ > 1) return false;
  // A worker that holds the token while it waits for a command finds this one and hands the
  // token back; it stays signalled until this thread has the token, as the worker may win the
  // token again first.
  token_taken_->Reset();
  ++token_requests_;
  SetCommand(Command::None);
  continue_layout_->Wait();
  ResetCommand(Command::None);
  --token_requests_;
  token_taken_->Set();
  return true;
}

void BackgroundFormatter::ResumeWorkThread() {
  if (--thread_suspend_count_ == 0) continue_layout_->Set();
}

void BackgroundFormatter::BeginLayoutLooks() {
  // Only holds of looks are in effect so far: this one is passed over by the nesting test too.
  const bool outer = thread_suspend_count_ == outer_looks_holds_;
  SuspendWorkThread();
  if (outer) ++outer_looks_holds_;
}

void BackgroundFormatter::EndLayoutLooks() {
  // The holds nest with the other suspensions: what began inside an outer hold has ended by now.
  if (thread_suspend_count_ == outer_looks_holds_) --outer_looks_holds_;
  ResumeWorkThread();
}

void BackgroundFormatter::BeginDocumentUpdate() {
  ++document_begin_update_count_;
  SuspendWorkThread();
}

void BackgroundFormatter::EndDocumentUpdate() {
  --document_begin_update_count_;
  ResumeWorkThread();
}

void BackgroundFormatter::WaitForSecondaryLayoutComplete() {
  if (!IsStarted()) {
    RunPendingLayoutHere();
    return;
  }
  // With the token held the rows the paint waits for are laid out here, as the worker would:
  // handing the token to the worker and back costs two thread switches, each of which may wait
  // for a time slice on a busy machine. A failing step is reported as the worker reports it.
  //
  // Only the pages asked for are finished here: those the range took in later as layout finished
  // them (the pages after the shown ones, the rest of the document) the worker finishes, as it
  // would have without the wait. A key that moves a row onto the next pages would otherwise
  // finish every one of them before its paint.
  finish_asked_range_only_ = true;
  Finally whole_range([this] {
    finish_asked_range_only_ = false;
    asked_range_finished_ = false;
  });
  try {
    RunPendingLayoutHere();
  } catch (...) {
    ReportLayoutError(std::current_exception());
  }
}

// Without a worker nobody would ever finish the pending commands: run them here, in the order
// the worker would.
void BackgroundFormatter::RunPendingLayoutHere() {
  while (!secondary_layout_complete_->IsSet() && !asked_range_finished_) {
    if (CommandEvent(Command::PerformSecondaryLayout)->IsSet()) {
      PerformSecondaryLayout();
    } else if (CommandEvent(Command::PerformPrimaryLayout)->IsSet()) {
      PerformPrimaryLayout();
    } else {
      return;
    }
  }
}

void BackgroundFormatter::BeginDocumentRendering(Predicate perform_primary_layout_until,
                                                 const std::function<void()>& with_token_held) {
  if (!perform_primary_layout_until) perform_primary_layout_until = DefaultPredicate();
  SuspendWorkThread();
  if (with_token_held) {
    try {
      with_token_held();
    } catch (...) {
      ResumeWorkThread();
      throw;
    }
  }
  if (AlreadySuspended()) return;
  try {
    perform_primary_layout_until_ = std::move(perform_primary_layout_until);
    WaitForSecondaryLayoutComplete();
    if (reset_secondary_layout_from_page_ >= 0) {
      FormatPendingSecondaryPages();
      reset_secondary_layout_from_page_ = -1;
    }
  } catch (...) {
    perform_primary_layout_until_ = DefaultPredicate();
    ResumeWorkThread();
    throw;
  }
}

void BackgroundFormatter::EndDocumentRendering() {
  perform_primary_layout_until_ = DefaultPredicate();
  ResumeWorkThread();
}

void BackgroundFormatter::PerformPrimaryLayoutWhile(const std::function<bool()>& condition) {
  BeginDocumentUpdate();
  Finally end_update([this] { EndDocumentUpdate(); });
  while (!primary_layout_complete_ && condition()) PerformPrimaryLayoutCore();
}

void BackgroundFormatter::WaitForPagePrimaryLayoutComplete(Page& page) {
  PerformPrimaryLayoutWhile([&page] { return !page.PrimaryFormattingComplete(); });
}

void BackgroundFormatter::WaitForPrimaryLayoutComplete() {
  PerformPrimaryLayoutWhile([] { return true; });
}

void BackgroundFormatter::WaitForPrimaryLayoutReachesLogPosition(int32_t log_position) {
  // Inside a table the position is reached once the page that shows it is complete: a table
  // whose rows stay on their pages completes each page as its rows go on to the next one, and
  // what follows leaves that page as it is. Another table completes its pages at its end.
  PerformPrimaryLayoutWhile([this, log_position] {
    if (current_position_.LogPosition() <= log_position) return true;
    if (!engine_.IsInsideTable()) return false;
    const PageCollection& pages = engine_.Pages();
    const int32_t index = FindPageIndex(pages, log_position);
    return index < 0 || index == pages.Count() - 1 ||
           !pages.GetItem(index)->PrimaryFormattingComplete();
  });
}

void BackgroundFormatter::WaitForPrimaryLayoutReachesPreferredPage(int32_t preferred_page_index) {
  PerformPrimaryLayoutWhile([this, preferred_page_index] {
    return engine_.Pages().Count() - 1 <= preferred_page_index || engine_.IsInsideTable();
  });
}

void BackgroundFormatter::WaitForSecondaryLayoutReachesPosition(const DocumentModelPosition& pos) {
  const SecondaryRange kept = SecondaryPositions();
  const DocumentModelPosition& kept_start = kept.start;
  const DocumentModelPosition& kept_end = kept.end;
  {
    BeginDocumentUpdate();
    Finally end_update([this] { EndDocumentUpdate(); });
    const DocumentModelPosition& start =
        pos.LogPosition() < kept_start.LogPosition() ? pos : kept_start;
    const DocumentModelPosition& end = pos.LogPosition() > kept_end.LogPosition() ? pos : kept_end;
    UpdateSecondaryPositions(start, end);
    NotifyDocumentChanged(start, end, DocumentLayoutResetType::SecondaryLayout);
  }
  predicate_pos_ = pos;
  BeginDocumentRendering([this](const DocumentModelPosition& position) {
    return predicate_pos_.LogPosition() < position.LogPosition();
  });
  Finally end_rendering([this, &kept, &kept_start, &kept_end] {
    // The visible range is finished again later.
    SetSecondaryRange(kept);
    NotifyDocumentChanged(kept_start, kept_end, DocumentLayoutResetType::SecondaryLayout);
    EndDocumentRendering();
  });
}

void BackgroundFormatter::OnNewMeasurementAndDrawingStrategyChanged() {
  engine_.OnNewMeasurementAndDrawingStrategyChanged();
}

void BackgroundFormatter::SetSpellCheckerController(
    std::unique_ptr<SpellCheckerControllerBase> value) {
  spell_checker_controller_ =
      value ? std::move(value) : std::make_unique<EmptySpellCheckerController>();
}

void BackgroundFormatter::OnPageFormattingComplete(const PageFormattingCompleteEventArgs& args) {
  on_page_formatting_complete_.Invoke(*this, args);
}

}  // namespace qw
