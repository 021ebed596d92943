#include "view/core/background_formatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "scripted_layout_engine.h"
#include "worker_waits.h"

namespace qw {
namespace {

using testing::ReadOnceTheTokenIsTaken;
using testing::ScriptedLayoutEngine;
using testing::WaitForTheWorker;
using Strings = std::vector<std::string>;

// Records which step the worker runs, to see which command won.
class StepRecordingFormatter : public BackgroundFormatter {
 public:
  using BackgroundFormatter::BackgroundFormatter;
  // The worker calls the overrides below: stop it while they still exist.
  ~StepRecordingFormatter() override { DestroyEventsAndThread(); }

  std::vector<std::string> steps;  // read only while the worker is suspended

 protected:
  void PerformSecondaryLayout() override {
    steps.push_back("secondary");
    BackgroundFormatter::PerformSecondaryLayout();
  }
  void PerformPrimaryLayout() override {
    steps.push_back("primary");
    BackgroundFormatter::PerformPrimaryLayout();
  }
};

// Counts the secondary runs: each ends by checking the spelling of its pages.
class CountingSpellChecker : public SpellCheckerControllerBase {
 public:
  explicit CountingSpellChecker(int32_t& checks) : checks_(checks) {}
  void CheckPages(int32_t /*first_page_index*/) override { ++checks_; }
  void Reset() override {}
  void ResetCore() override {}

 private:
  int32_t& checks_;
};

bool Contains(const Strings& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Everything laid out and finished, as after painting the whole document.
void RenderAll(BackgroundFormatter& formatter) {
  formatter.BeginDocumentRendering(nullptr);
  formatter.EndDocumentRendering();
}

TEST(BackgroundFormatter, FirstCommandAfterStartIsSecondaryLayoutWhichLaysOutToTheEndForTheWorker) {
  ScriptedLayoutEngine engine(12, 4);
  StepRecordingFormatter formatter(engine);
  formatter.Start();
  RenderAll(formatter);
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  EXPECT_TRUE(Contains(engine.Calls(), "row 11"));
  // Layout's end widened the range to the document end; the paint finished the page asked for
  // and the worker finishes the rest.
  EXPECT_EQ(formatter.SecondaryLayoutEnd().LogPosition(), 119);
  EXPECT_TRUE(engine.PageAt(0).SecondaryFormattingComplete());
  ASSERT_TRUE(WaitForTheWorker(formatter, [&] {
    return engine.PageAt(1).SecondaryFormattingComplete() &&
           engine.PageAt(2).SecondaryFormattingComplete();
  }));
  formatter.SuspendWorkThread();
  ASSERT_FALSE(formatter.steps.empty());
  EXPECT_EQ(formatter.steps.front(), "secondary");
  // The pending secondary command drove primary layout one row per turn (each secondary step
  // running one primary step) until the document end, then finished the range in steps of its
  // own (as many as the looks above took the token between pages).
  const auto secondary = std::count(formatter.steps.begin(), formatter.steps.end(), "secondary");
  const auto primary = std::count(formatter.steps.begin(), formatter.steps.end(), "primary");
  EXPECT_EQ(primary, 12);
  EXPECT_GE(secondary, primary + 1);
  formatter.ResumeWorkThread();
}

// Records which thread finished each page.
class PageFinishingFormatter final : public BackgroundFormatter {
 public:
  using BackgroundFormatter::BackgroundFormatter;
  ~PageFinishingFormatter() override { DestroyEventsAndThread(); }

  void PerformPageSecondaryFormatting(Page& page) override {
    {
      std::lock_guard lock(mutex_);
      (std::this_thread::get_id() == here_ ? finished_here_ : finished_on_worker_)
          .push_back(page.PageIndex());
    }
    BackgroundFormatter::PerformPageSecondaryFormatting(page);
  }
  std::vector<int32_t> Here() const {
    std::lock_guard lock(mutex_);
    return finished_here_;
  }
  std::vector<int32_t> Worker() const {
    std::lock_guard lock(mutex_);
    return finished_on_worker_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<int32_t> finished_here_;
  std::vector<int32_t> finished_on_worker_;
  const std::thread::id here_ = std::this_thread::get_id();
};

// Ten pages laid out, the range asked for on page 1 and widened by layout to page 8, every page
// of it waiting for its final formatting.
void AskForPageOneAndWidenToPageEight(ScriptedLayoutEngine& engine,
                                      BackgroundFormatter& formatter) {
  formatter.WaitForPrimaryLayoutComplete();
  formatter.UpdateSecondaryPositions(ScriptedLayoutEngine::Position(engine.RowLogPosition(4), 4),
                                     ScriptedLayoutEngine::Position(engine.RowLogPosition(7), 7));
  formatter.ExtendSecondaryLayoutEnd(ScriptedLayoutEngine::Position(engine.RowLogPosition(35), 35));
  formatter.NotifyDocumentChanged(formatter.SecondaryLayoutStart(), formatter.SecondaryLayoutEnd(),
                                  DocumentLayoutResetType::SecondaryLayout);
}

// A key's paint waits for the pages shown, not for those layout added to the range after them:
// those the worker finishes.
TEST(BackgroundFormatter, APaintBesideTheWorkerFinishesThePagesAskedForAndTheWorkerTheRest) {
  ScriptedLayoutEngine engine(40, 4);
  PageFinishingFormatter formatter(engine);
  AskForPageOneAndWidenToPageEight(engine, formatter);
  // The hold keeps the worker out until the paint is done.
  formatter.BeginLayoutLooks();
  formatter.Start();
  formatter.BeginDocumentRendering([](const DocumentModelPosition&) { return true; });
  formatter.EndDocumentRendering();
  EXPECT_EQ(formatter.Here(), std::vector<int32_t>{1});
  formatter.EndLayoutLooks();
  ASSERT_TRUE(
      WaitForTheWorker(formatter, [&] { return engine.PageAt(8).SecondaryFormattingComplete(); }));
  EXPECT_EQ(formatter.Worker(), (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_FALSE(engine.PageAt(9).SecondaryFormattingComplete());
  // Without a worker the paint finishes the whole range itself.
  ScriptedLayoutEngine alone_engine(40, 4);
  PageFinishingFormatter alone(alone_engine);
  AskForPageOneAndWidenToPageEight(alone_engine, alone);
  RenderAll(alone);
  EXPECT_EQ(alone.Here(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The worker finishing pages hands the token to a thread that asks for it after the page it is
// on, not after the whole range.
TEST(BackgroundFormatter, ASuspensionWaitsForTheWorkersCurrentFinalPageOnly) {
  ScriptedLayoutEngine engine(40, 4);
  PageFinishingFormatter formatter(engine);
  AskForPageOneAndWidenToPageEight(engine, formatter);
  engine.BlockAtFinalPage(3);
  formatter.Start();
  ASSERT_TRUE(engine.WaitUntilBlocked());
  EXPECT_EQ(ReadOnceTheTokenIsTaken(formatter, engine, [&] { return formatter.Worker(); }),
            (std::vector<int32_t>{1, 2, 3}));
  ASSERT_TRUE(
      WaitForTheWorker(formatter, [&] { return engine.PageAt(8).SecondaryFormattingComplete(); }));
}

TEST(BackgroundFormatter, NestedSuspensionResumesTheWorkerOnlyAtTheOutermostResume) {
  ScriptedLayoutEngine engine(40, 4);
  BackgroundFormatter formatter(engine);
  EXPECT_TRUE(formatter.SuspendWorkThread());
  EXPECT_FALSE(formatter.SuspendWorkThread());
  EXPECT_TRUE(formatter.AlreadySuspended());
  formatter.Start();
  formatter.ResumeWorkThread();
  // Still suspended once: the worker cannot have the token, so it lays nothing out.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(engine.RowsFormatted(), 0);
  formatter.ResumeWorkThread();
  EXPECT_EQ(formatter.ThreadSuspendCount(), 0);
  RenderAll(formatter);
  EXPECT_EQ(engine.RowsFormatted(), 40);
}

TEST(BackgroundFormatter, RenderingInsideAnUpdateDoesNotWaitForLayout) {
  ScriptedLayoutEngine engine(8, 4);
  BackgroundFormatter formatter(engine);
  formatter.BeginDocumentUpdate();
  formatter.BeginDocumentRendering(nullptr);
  EXPECT_EQ(engine.RowsFormatted(), 0);
  formatter.EndDocumentRendering();
  formatter.EndDocumentUpdate();
  EXPECT_EQ(formatter.ThreadSuspendCount(), 0);
  EXPECT_EQ(formatter.DocumentBeginUpdateCount(), 0);
}

// A hold of looks taken outside every suspension keeps the worker out but lets a rendering begun
// inside it lay out what it waits for; inside another suspension it is a plain suspension.
TEST(BackgroundFormatter, ARenderingInsideAnOutermostHoldOfLooksStillWaitsForItsLayout) {
  enum class Outer { None, Update };
  struct Case {
    const char* name;
    Outer outer;         // taken before the holds
    int32_t holds;       // holds of looks, nested
    bool update_inside;  // a document update between the holds and the rendering
    bool rendering_lays_out;
  };
  const Case cases[] = {
      {"one hold", Outer::None, 1, false, true},
      {"nested holds", Outer::None, 2, false, true},
      {"an update inside the hold", Outer::None, 1, true, false},
      {"a hold inside an update", Outer::Update, 1, false, false},
      {"nested holds inside an update", Outer::Update, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLayoutEngine engine(8, 4);
    BackgroundFormatter formatter(engine);
    if (c.outer == Outer::Update) formatter.BeginDocumentUpdate();
    for (int32_t i = 0; i < c.holds; ++i) formatter.BeginLayoutLooks();
    // The worker has work from the start but not the token.
    formatter.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(engine.RowsFormatted(), 0);
    if (c.update_inside) formatter.BeginDocumentUpdate();
    formatter.BeginDocumentRendering(nullptr);
    EXPECT_EQ(engine.RowsFormatted(), c.rendering_lays_out ? 8 : 0);
    formatter.EndDocumentRendering();
    if (c.update_inside) formatter.EndDocumentUpdate();
    for (int32_t i = 0; i < c.holds; ++i) formatter.EndLayoutLooks();
    if (c.outer == Outer::Update) formatter.EndDocumentUpdate();
    EXPECT_EQ(formatter.ThreadSuspendCount(), 0);
    EXPECT_FALSE(formatter.AlreadySuspended());
    // Once released, a suspension is outermost again and a rendering waits as before.
    RenderAll(formatter);
    EXPECT_EQ(engine.RowsFormatted(), 8);
  }
}

TEST(BackgroundFormatter, WaitsForSecondaryLayoutOnTheCallingThreadWhenTheWorkerIsNotRunning) {
  ScriptedLayoutEngine engine(8, 4);
  BackgroundFormatter formatter(engine);
  RenderAll(formatter);
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  EXPECT_TRUE(engine.PageAt(1).SecondaryFormattingComplete());
}

// With the worker running, the rows a paint waits for are laid out by the painting thread itself
// (with the token held) rather than by the worker while the painting thread waits. The worker is
// held in its third row until the paint asks for the token, so the paint finds the rest to do
// however busy the machine is.
TEST(BackgroundFormatter, ThePaintsLayoutRunsOnThePaintingThreadWhileTheWorkerRuns) {
  class ThreadRecordingFormatter final : public BackgroundFormatter {
   public:
    explicit ThreadRecordingFormatter(ScriptedLayoutEngine& engine)
        : BackgroundFormatter(engine), engine_(engine) {}
    ~ThreadRecordingFormatter() override { DestroyEventsAndThread(); }
    std::atomic<int32_t> rows_here{0};
    std::thread::id here = std::this_thread::get_id();

   protected:
    void PerformPrimaryLayout() override {
      if (std::this_thread::get_id() == here) ++rows_here;
      BackgroundFormatter::PerformPrimaryLayout();
    }
    // This thread asks for the token: the held worker may finish its row now.
    void SetCommand(Command command) override {
      BackgroundFormatter::SetCommand(command);
      if (command == Command::None && std::this_thread::get_id() == here) engine_.Release();
    }

   private:
    ScriptedLayoutEngine& engine_;
  };
  ScriptedLayoutEngine engine(4000, 40);
  ThreadRecordingFormatter formatter(engine);
  engine.BlockAtRow(2);
  formatter.Start();
  ASSERT_TRUE(engine.WaitUntilBlocked());
  RenderAll(formatter);
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  // The worker lays out the row it was held in; the paint does the rest.
  EXPECT_GT(formatter.rows_here.load(), 3000);
}

// A thread that asks for the token gets it once the worker's current row is done: the worker,
// which is running and would win the race for the token, does not take it again first.
TEST(BackgroundFormatter, ASuspensionWaitsForTheWorkersCurrentRowOnly) {
  ScriptedLayoutEngine engine(2000, 40);
  BackgroundFormatter formatter(engine);
  engine.BlockAtRow(100);
  formatter.Start();
  ASSERT_TRUE(engine.WaitUntilBlocked());
  // The asker waits for the token the worker holds in row 100; then the row goes on.
  EXPECT_EQ(ReadOnceTheTokenIsTaken(formatter, engine, [&] { return engine.RowsFormatted(); }),
            101);
  RenderAll(formatter);
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
}

TEST(BackgroundFormatter, ResetSecondaryFormattingForPageKeepsTheLowestIndex) {
  struct Case {
    int32_t first, second, expected;
  };
  for (const Case& c : {Case{5, 3, 3}, Case{3, 5, 3}, Case{4, 4, 4}}) {
    ScriptedLayoutEngine engine(4, 4);
    BackgroundFormatter formatter(engine);
    formatter.ResetSecondaryFormattingForPage(nullptr, c.first);
    formatter.ResetSecondaryFormattingForPage(nullptr, c.second);
    EXPECT_EQ(formatter.ResetSecondaryLayoutFromPage(), c.expected) << c.first << "," << c.second;
  }
}

TEST(BackgroundFormatter, OutermostRenderingFinishesResetPagesUpToTheFirstIncompleteOne) {
  ScriptedLayoutEngine engine(24, 4);
  BackgroundFormatter formatter(engine);
  RenderAll(formatter);
  for (int32_t page : {1, 2, 4}) engine.PageAt(page).SetSecondaryFormattingComplete(false);
  engine.PageAt(3).SetPrimaryFormattingComplete(false);
  formatter.ResetSecondaryFormattingForPage(nullptr, 2);
  formatter.ResetSecondaryFormattingForPage(nullptr, 1);
  engine.ClearCalls();
  RenderAll(formatter);
  EXPECT_EQ(engine.Calls(), (Strings{"final 1", "final 2"}));
  EXPECT_EQ(formatter.ResetSecondaryLayoutFromPage(), -1);
}

// A page count that changed takes the final pass of every page (their page fields): beside a
// worker the paint makes again those it asked for, the worker those after them, and those before
// wait until they are shown.
TEST(BackgroundFormatter, APaintBesideTheWorkerFinishesOnlyTheResetPagesItAskedFor) {
  ScriptedLayoutEngine engine(40, 4);
  PageFinishingFormatter formatter(engine);
  formatter.WaitForPrimaryLayoutComplete();
  formatter.UpdateSecondaryPositions(ScriptedLayoutEngine::Position(engine.RowLogPosition(16), 16),
                                     ScriptedLayoutEngine::Position(engine.RowLogPosition(19), 19));
  formatter.ExtendSecondaryLayoutEnd(ScriptedLayoutEngine::Position(engine.RowLogPosition(39), 39));
  for (int32_t page = 9; page >= 0; --page)
    formatter.ResetSecondaryFormattingForPage(&engine.PageAt(page), page);
  formatter.BeginLayoutLooks();
  formatter.Start();
  formatter.BeginDocumentRendering([](const DocumentModelPosition&) { return true; });
  formatter.EndDocumentRendering();
  EXPECT_EQ(formatter.Here(), std::vector<int32_t>{4});
  EXPECT_EQ(formatter.ResetSecondaryLayoutFromPage(), -1);
  formatter.EndLayoutLooks();
  ASSERT_TRUE(
      WaitForTheWorker(formatter, [&] { return engine.PageAt(9).SecondaryFormattingComplete(); }));
  EXPECT_EQ(formatter.Worker(), (std::vector<int32_t>{5, 6, 7, 8, 9}));
  for (int32_t page = 0; page < 4; ++page)
    EXPECT_FALSE(engine.PageAt(page).SecondaryFormattingComplete()) << page;
}

// Bookmarks and range permissions change with a secondary reset only: the calculators that
// hold their ends start again.
TEST(BackgroundFormatter, ASecondaryResetStartsTheBracketCalculatorsAgain) {
  ScriptedLayoutEngine engine(8, 4);
  BackgroundFormatter formatter(engine);
  RenderAll(formatter);
  engine.ClearCalls();
  const auto at = ScriptedLayoutEngine::Position(10, 1);
  formatter.NotifyDocumentChanged(at, at, DocumentLayoutResetType::SecondaryLayout);
  EXPECT_EQ(engine.Calls(), (Strings{"reset calculators"}));
}

TEST(BackgroundFormatter, ChangeFromPositionRestartsPrimaryLayoutOnlyWhenLayoutHasReachedIt) {
  struct Case {
    int32_t changed_row;
    Strings expected_calls;
  };
  const Case cases[] = {
      // Wholly after the current position: nothing to redo, but calculators start again.
      {50, {"reset calculators"}},
      // Before it: layout restarts with the changed paragraph.
      {5, {"restart 4"}},
  };
  for (const Case& c : cases) {
    ScriptedLayoutEngine engine(100, 4);
    BackgroundFormatter formatter(engine);
    int32_t secondary_runs = 0;
    formatter.SetSpellCheckerController(std::make_unique<CountingSpellChecker>(secondary_runs));
    formatter.WaitForPrimaryLayoutReachesLogPosition(100);
    const int32_t reached = formatter.CurrentPosition().LogPosition();
    // Finish the pending secondary run without laying out further.
    const auto stop_here = [](const DocumentModelPosition&) { return true; };
    formatter.BeginDocumentRendering(stop_here);
    formatter.EndDocumentRendering();
    ASSERT_EQ(secondary_runs, 1);
    engine.ClearCalls();
    const auto from = ScriptedLayoutEngine::Position(c.changed_row * 10, c.changed_row);
    const auto to = ScriptedLayoutEngine::Position(c.changed_row * 10 + 5, c.changed_row);
    formatter.NotifyDocumentChanged(from, to, DocumentLayoutResetType::PrimaryLayoutFormPosition);
    const Strings calls = engine.Calls();
    if (c.changed_row == 5) {
      EXPECT_EQ(calls.front(), "restart 4");
      EXPECT_EQ(formatter.CurrentPosition().LogPosition(), 50);
      EXPECT_FALSE(formatter.PrimaryLayoutComplete());
    } else {
      EXPECT_EQ(calls, c.expected_calls);
      EXPECT_EQ(formatter.CurrentPosition().LogPosition(), reached);
    }
    // Secondary layout was signalled again: the next rendering runs it.
    formatter.BeginDocumentRendering(stop_here);
    formatter.EndDocumentRendering();
    EXPECT_EQ(secondary_runs, 2) << c.changed_row;
  }
}

// Inside a table the wait ends once the page that shows the position is complete (the next
// page has begun and the table's rows left it); where the table holds its pages to its end, it
// goes on to the table's end, or to the document's end when the table ends there.
TEST(BackgroundFormatter, WaitForLogPositionInsideATableEndsOnceThePageOfThePositionIsComplete) {
  struct Case {
    int32_t rows;
    int32_t table_end;
    bool held;
    int32_t next_row;
    bool complete;
  };
  for (const Case& c : {Case{30, 8, false, 5, false}, Case{10, 1000, false, 5, false},
                        Case{30, 8, true, 8, false}, Case{10, 1000, true, 10, true}}) {
    SCOPED_TRACE(::testing::Message() << c.rows << " rows, held " << c.held);
    ScriptedLayoutEngine engine(c.rows, 4);
    engine.SetTableRows(3, c.table_end);
    if (c.held) engine.HoldTablePagesToTheTableEnd();
    BackgroundFormatter formatter(engine);
    formatter.WaitForPrimaryLayoutReachesLogPosition(35);
    EXPECT_EQ(engine.NextRow(), c.next_row);
    EXPECT_EQ(formatter.PrimaryLayoutComplete(), c.complete);
    EXPECT_TRUE(engine.PageAt(engine.PageIndexOfRow(3)).PrimaryFormattingComplete());
  }
}

// A paint whose pages lie in a long table waits until they are complete, not until the table
// ends; a table that holds its pages to its end is laid out to there first.
TEST(BackgroundFormatter, APaintInsideALongTableWaitsForThePagesShownNotForTheTableEnd) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held);
    ScriptedLayoutEngine engine(100, 4);
    engine.SetTableRows(0, 90);
    if (held) engine.HoldTablePagesToTheTableEnd();
    BackgroundFormatter formatter(engine);
    const auto start = ScriptedLayoutEngine::Position(engine.RowLogPosition(4), 4);
    const auto end = ScriptedLayoutEngine::Position(engine.RowLogPosition(7), 7);
    formatter.UpdateSecondaryPositions(start, end);
    formatter.NotifyDocumentChanged(start, end, DocumentLayoutResetType::SecondaryLayout);
    const int32_t shown_end = engine.RowLogPosition(8);
    formatter.BeginDocumentRendering(
        [shown_end](const DocumentModelPosition& at) { return at.LogPosition() > shown_end; });
    formatter.EndDocumentRendering();
    EXPECT_TRUE(engine.PageAt(1).SecondaryFormattingComplete());
    EXPECT_EQ(engine.NextRow(), held ? 90 : 9);
    EXPECT_FALSE(formatter.PrimaryLayoutComplete());
  }
}

TEST(BackgroundFormatter, WaitForPreferredPageReturnsOnceTheNextPageHasBegun) {
  ScriptedLayoutEngine engine(40, 4);
  BackgroundFormatter formatter(engine);
  formatter.WaitForPrimaryLayoutReachesPreferredPage(1);
  EXPECT_EQ(engine.Pages().Count(), 3);
  EXPECT_EQ(engine.NextRow(), 9);  // row 8 began page 2
  EXPECT_FALSE(engine.PageAt(2).PrimaryFormattingComplete());

  formatter.WaitForPagePrimaryLayoutComplete(engine.PageAt(2));
  EXPECT_EQ(engine.NextRow(), 12);
}

// The secondary range may lie beyond the pages laid out so far (the range of a change near the
// story's end while layout is redone from an earlier page): nothing is finished then, not every
// page from the first.
TEST(BackgroundFormatter, ASecondaryRangeAfterThePagesLaidOutFinishesNoPageYet) {
  struct Case {
    int32_t start_row, end_row;
    Strings expected_calls;
  };
  const Case cases[] = {{80, 90, {}}, {5, 90, {"final 1", "final 2", "final 3"}}};
  for (const Case& c : cases) {
    ScriptedLayoutEngine engine(100, 4);
    BackgroundFormatter formatter(engine);
    formatter.WaitForPrimaryLayoutReachesLogPosition(engine.RowLogPosition(12));
    engine.ClearCalls();
    formatter.UpdateSecondaryPositions(
        ScriptedLayoutEngine::Position(engine.RowLogPosition(c.start_row), c.start_row),
        ScriptedLayoutEngine::Position(engine.RowLogPosition(c.end_row), c.end_row));
    formatter.BeginDocumentRendering([](const DocumentModelPosition&) { return true; });
    formatter.EndDocumentRendering();
    EXPECT_EQ(engine.Calls(), c.expected_calls) << c.start_row;
  }
}

TEST(BackgroundFormatter, AnIncompletePageStaysNotSecondaryFormatted) {
  ScriptedLayoutEngine engine(8, 4);
  BackgroundFormatter formatter(engine);
  formatter.WaitForPrimaryLayoutReachesLogPosition(5);
  Page& page = engine.PageAt(0);
  ASSERT_FALSE(page.PrimaryFormattingComplete());
  formatter.PerformPageSecondaryFormatting(page);
  EXPECT_TRUE(Contains(engine.Calls(), "final 0"));
  EXPECT_FALSE(page.SecondaryFormattingComplete());
}

TEST(BackgroundFormatter, WaitForSecondaryPositionInsideTheRangeKeepsTheRange) {
  ScriptedLayoutEngine engine(100, 4);
  BackgroundFormatter formatter(engine);
  const auto start = ScriptedLayoutEngine::Position(0, 0);
  const auto end = ScriptedLayoutEngine::Position(300, 30);
  formatter.UpdateSecondaryPositions(start, end);
  formatter.WaitForSecondaryLayoutReachesPosition(ScriptedLayoutEngine::Position(150, 15));
  EXPECT_EQ(formatter.SecondaryLayoutStart().LogPosition(), 0);
  EXPECT_EQ(formatter.SecondaryLayoutEnd().LogPosition(), 300);
  // Primary layout went just past the position, not to the document end, and the page that
  // holds it is finished.
  EXPECT_GT(formatter.CurrentPosition().LogPosition(), 150);
  EXPECT_FALSE(formatter.PrimaryLayoutComplete());
  EXPECT_TRUE(engine.PageAt(engine.PageIndexOfRow(15)).SecondaryFormattingComplete());
}

TEST(BackgroundFormatter, UnknownResetTypeRaisesAndResetsNothing) {
  ScriptedLayoutEngine engine(8, 4);
  BackgroundFormatter formatter(engine);
  RenderAll(formatter);
  engine.ClearCalls();
  const auto pos = ScriptedLayoutEngine::Position(0, 0);
  try {
    formatter.NotifyDocumentChanged(pos, pos, static_cast<DocumentLayoutResetType>(4));
    FAIL() << "no exception";
  } catch (const RichEditException& e) {
    EXPECT_EQ(e.Message(), u"An internal error occurred");
  }
  EXPECT_TRUE(engine.Calls().empty());
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  RenderAll(formatter);  // nothing was signalled
  EXPECT_TRUE(engine.Calls().empty());
}

TEST(BackgroundFormatter, DestroyStopsTheWorkerInEveryPhase) {
  {  // before Start
    ScriptedLayoutEngine engine(8, 4);
    auto formatter = std::make_unique<BackgroundFormatter>(engine);
    formatter.reset();
    EXPECT_EQ(engine.RowsFormatted(), 0);
  }
  {  // idle between commands
    ScriptedLayoutEngine engine(8, 4);
    auto formatter = std::make_unique<BackgroundFormatter>(engine);
    formatter->Start();
    RenderAll(*formatter);
    formatter.reset();
  }
  {  // in the middle of a long step
    ScriptedLayoutEngine engine(8, 4);
    engine.BlockAtRow(5);
    auto formatter = std::make_unique<BackgroundFormatter>(engine);
    formatter->Start();
    ASSERT_TRUE(engine.WaitUntilBlocked());
    std::thread destroyer([&formatter] { formatter.reset(); });
    engine.Release();
    destroyer.join();
    EXPECT_EQ(formatter, nullptr);
  }
}

TEST(BackgroundFormatter, ReRaisesPageFormattingCompleteWithItselfAsSender) {
  ScriptedLayoutEngine engine(6, 4);
  BackgroundFormatter formatter(engine);
  std::vector<std::pair<int32_t, bool>> seen;
  EventToken token = formatter.PageFormattingComplete().Add(
      [&](BackgroundFormatter& sender, const PageFormattingCompleteEventArgs& args) {
        EXPECT_EQ(&sender, &formatter);
        seen.emplace_back(args.page->PageIndex(), args.document_formatting_complete);
      });
  formatter.WaitForPrimaryLayoutComplete();
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, bool>>{{0, false}, {1, true}}));
  formatter.PageFormattingComplete().Remove(token);
}

TEST(BackgroundFormatter, ALayoutErrorOnTheWorkerIsReportedOnceAndReleasesTheWaits) {
  ScriptedLayoutEngine engine(12, 4);
  engine.FailAtRow(3);
  BackgroundFormatter formatter(engine);
  std::vector<std::u16string> errors;  // raised on the worker, read while it is suspended
  formatter.LayoutError().Add([&](BackgroundFormatter&, std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const Exception& e) {
      errors.push_back(e.Message());
    }
  });
  formatter.Start();
  RenderAll(formatter);  // returns although layout failed
  RenderAll(formatter);
  EXPECT_EQ(errors, std::vector<std::u16string>{u"row failed"});
  EXPECT_FALSE(formatter.PrimaryLayoutComplete());

  // The next change lays out again; this time the row succeeds.
  formatter.BeginDocumentUpdate();
  const auto pos = ScriptedLayoutEngine::Position(0, 0);
  formatter.NotifyDocumentChanged(pos, pos, DocumentLayoutResetType::AllPrimaryLayout);
  formatter.EndDocumentUpdate();
  RenderAll(formatter);
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
  EXPECT_EQ(errors.size(), 1u);
}

TEST(BackgroundFormatter, AnErrorInAWaitReachesTheCallerWithTheSuspensionRestored) {
  ScriptedLayoutEngine engine(12, 4);
  engine.FailAtRow(2);
  BackgroundFormatter formatter(engine);
  EXPECT_THROW(formatter.WaitForPrimaryLayoutComplete(), RichEditException);
  EXPECT_EQ(formatter.ThreadSuspendCount(), 0);
  EXPECT_EQ(formatter.DocumentBeginUpdateCount(), 0);
  formatter.WaitForPrimaryLayoutComplete();
  EXPECT_TRUE(formatter.PrimaryLayoutComplete());
}

}  // namespace
}  // namespace qw
