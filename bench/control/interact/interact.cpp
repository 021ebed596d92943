// interact FILE | --synthetic PAGES | --table ROWS [--page N] [--place offset|paragraph|cell]
// [--keys N]
//          [--settle] [--typed-only | --only letters|enters|undos] [--window] [--state FILE]
//          [--memory-every N]
//
// The published control at 1000 x 800 with a document loaded, the caret a few words into a
// paragraph of page N (by default the middle page). Where exactly: `offset` (the default) 40
// characters after the page's first position, wherever that lands; `paragraph` 40 characters
// into the first paragraph outside a table that starts on the page; `cell` 3 characters into the
// first cell paragraph of the page. A key in a cell and one in a plain paragraph take different
// routes through layout, so documents of different lengths compare only at the same kind of
// place; the place found is printed (caret_paragraph, caret_in_cell). Keystrokes go in as Qt key
// events 150 ms apart on the control's clock, so that each is inserted at once; every figure runs
// from the event to the end of the first paint after it (the control waits for the caret's layout
// before it asks for that paint). For the keys, `_to_settled` also counts what the event loop
// ran after that paint before it was idle or 5 ms passed (the worker's page events queued with
// it), which the next key finds done. Prints the p50 and p99 of a typed letter, Backspace, Enter,
// one wheel notch and Page Down, the frames per second of wheeling through 50 pages, the time to
// paint one screenful (paint_ms, where the wheeling ended, and paint_at_caret_ms, the screenful
// the keys are typed into, before they are) and the peak memory, with the peak and resident
// memory and the heap in use after the 10th Enter + Backspace pair and after the last (pairs_).
// For the keys it also prints how many pages layout began (on either thread) from the key to the
// next one, the mean, the most and each key's count beside its time;
// with --settle each key waits until the layout reached the document's end again, so that the count
// is all a key lays out. Each key's figure is split into phases: its handling (until sendEvent
// returns, or until the paint begins where the handling paints), the event loop's work before the
// paint begins, and the paint; their p50 and p99, and their means over the keys at or above the
// p95, show which one makes the slow tail. Offscreen unless --window is given or QT_QPA_PLATFORM is
// set (a real window under xvfb-run). --typed-only stops after the typed letters, before it prints
// anything: for instruction counts of the keys alone, e.g. under callgrind with
// --toggle-collect='*Session::MeasureBoth*' (the window's thread; with --settle the next key finds
// the layout at the end, and what the end of layout left for the next paint is counted too).
// --only KIND runs one kind of key alone and stops before it prints anything, for a profile or an
// instruction count of that kind: `letters` as --typed-only, `enters` the Enter + Backspace pairs
// alone (no letters or Backspaces before them), `undos` the letters with their undo, redo and
// Backspace alone.
//
// --table ROWS loads a table of ROWS rows of four cells instead (10, 100, 1,000 and 4,000 show
// whether a key in a cell costs more in a longer table); `--place cell` puts the caret into it.
// After the Enters, a letter is typed (not measured) and Ctrl+Z and Ctrl+Y are measured, then
// Backspace takes the letter back: undo and redo of the last key.
//
// --state FILE writes what the window shows after every key, wheel notch and Page Down, once the
// worker has laid the document out to its end and the event loop is idle: the selection, the
// caret, the page count, both scroll bars and both rulers. Two builds compare line by line.
// It settles after each step, so its figures are not the ones without it.
//
// --memory-every N prints the peak and resident memory and the heap in use before the first
// typed letter and after every N of them (memory_letters=N), and once more when typing has
// stopped, the worker has laid the document out to its end and the event loop has been idle for
// two seconds (memory_stopped=N), each with the pages layout took out and has not freed yet
// (released_pages) and those it keeps to take back (kept_pages): whether typing keeps memory
// flat, and whether layout lets go of what it made anew once it is done.
//
// The allocator is set as the program sets it (ConfigureProgramHeap), so that the peak memory is
// the program's.
#include <sys/resource.h>
#include <memory>

#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/program_heap.h"
#include "base/utf.h"
#include "control/ruler/ruler_hot_zones.h"
#include "control/ruler/ruler_view_info.h"
#include "control/window/rich_edit_control.h"
#include "control/window/ruler_controls.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/page_controllers.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "peak_rss.h"
#include "synthetic_document.h"
#include "view/core/background_formatter.h"
#include "view/core/page_view_info_generator.h"

namespace qw {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using qw::bench::PeakRssKb;

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// Runs the event loop until `done` holds or `limit_ms` passed; false on the time-out.
bool PumpUntil(const std::function<bool()>& done, double limit_ms) {
  const Clock::time_point start = Clock::now();
  while (!done()) {
    if (MillisecondsSince(start) > limit_ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// The published control, noting when its first paint after a mark ends.
class MeasuredControl : public RichEditControl {
 public:
  void Mark() {
    marked_ = ended_;
    first_start_.reset();
    first_end_.reset();
  }
  const std::optional<Clock::time_point>& FirstPaintStartAfterMark() const { return first_start_; }
  const std::optional<Clock::time_point>& FirstPaintEndAfterMark() const { return first_end_; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const bool first = ended_ == marked_;
    if (first) first_start_ = Clock::now();
    RichEditControl::paintEvent(event);
    if (++ended_ == marked_ + 1) first_end_ = Clock::now();
  }

 private:
  int64_t ended_ = 0;
  int64_t marked_ = 0;
  std::optional<Clock::time_point> first_start_;
  std::optional<Clock::time_point> first_end_;
};

// The pages layout begins in the control's view, on the window's thread and on the worker, from
// Attach on. It outlives the control: the handler stays with the view.
class PageCounter {
 public:
  void Attach(RichEditView& view) {
    BackgroundFormatter* formatter = view.Formatter();
    if (formatter != nullptr) formatter->SuspendWorkThread();
    view.FormattingController().PageFormattingStarted().Add(
        [this](DocumentFormattingController*, const PageFormattingCompleteEventArgs&) {
          count_.fetch_add(1, std::memory_order_relaxed);
        });
    if (formatter != nullptr) formatter->ResumeWorkThread();
  }
  int64_t Count() const { return count_.load(std::memory_order_relaxed); }

 private:
  std::atomic<int64_t> count_ = 0;
};

// Whether the worker has laid the document out to its end; read with the token held.
bool LayoutComplete(RichEditView& view) {
  BackgroundFormatter* formatter = view.Formatter();
  if (formatter == nullptr) return true;
  formatter->SuspendWorkThread();
  const bool complete = formatter->PrimaryLayoutComplete();
  formatter->ResumeWorkThread();
  return complete;
}

// One measurement: to the end of the first paint, and to when the event loop has also run what
// was queued with it (the worker's page events), as the next key would find it.
struct Figure {
  double to_paint_ms = 0;
  double to_settled_ms = 0;
  // Its phases: the key's handling (until sendEvent returned), what the event loop ran before the
  // paint began, and the paint.
  double send_ms = 0;
  double wait_ms = 0;
  double paint_ms = 0;
  // The pages layout began from the key until the next one (or, settling, until the end).
  int64_t pages_laid_out = 0;
};

class Session {
 public:
  Session(MeasuredControl& control, PageCounter& pages, bool settle)
      : control_(control), pages_(pages), settle_(settle) {
    control_.Typing().SetTickSource([this] { return now_; });
  }

  // From sending the events to the end of the first paint after them.
  double Measure(const std::function<void()>& send) { return MeasureBoth(send).to_paint_ms; }
  Figure MeasureBoth(const std::function<void()>& send) {
    QApplication::processEvents();
    Finish();
    control_.Mark();
    pages_at_start_ = pages_.Count();
    const Clock::time_point start = Clock::now();
    send();
    const Clock::time_point sent = Clock::now();
    PumpUntil([&] { return control_.FirstPaintEndAfterMark().has_value(); }, 10000);
    Figure figure;
    figure.to_settled_ms = MillisecondsSince(start);
    const auto between = [](Clock::time_point from, Clock::time_point to) {
      return std::chrono::duration<double, std::milli>(to - from).count();
    };
    figure.send_ms = between(start, sent);
    const std::optional<Clock::time_point>& paint_start = control_.FirstPaintStartAfterMark();
    const std::optional<Clock::time_point>& paint_end = control_.FirstPaintEndAfterMark();
    if (paint_start && paint_end) {
      // A paint inside the key's handling ends its handling: what came before it is the
      // handling, and there is no wait.
      const Clock::time_point handled = std::min(*paint_start, sent);
      figure.send_ms = between(start, handled);
      figure.wait_ms = between(handled, *paint_start);
      figure.paint_ms = between(*paint_start, std::max(*paint_end, *paint_start));
    }
    figure.to_paint_ms = paint_end ? between(start, *paint_end) : figure.to_settled_ms;
    return figure;
  }
  // The figure just returned gets its page count when the next measurement begins (or on
  // Finish): the vector it went into must not grow in between.
  void CountPagesInto(Figure& figure) { last_figure_ = &figure; }
  void Finish() {
    // Settling, what the key before lays out is all laid out first, and counted with it.
    if (settle_)
      PumpUntil([&] { return LayoutComplete(*control_.ViewHost().ActiveView()); }, 600000);
    if (last_figure_ != nullptr) last_figure_->pages_laid_out = pages_.Count() - pages_at_start_;
    last_figure_ = nullptr;
  }
  // A key press and release with its text, 150 ms after the previous one.
  void Key(Qt::Key key, const QString& text = {},
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    now_ += 150;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&control_, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&control_, &release);
  }
  void WheelNotch() {
    now_ += 150;
    const QPointF at(500, 400);
    QWheelEvent wheel(at, control_.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&control_, &wheel);
  }
  int32_t FirstVisiblePage() const {
    RichEditView* view = control_.ViewHost().ActiveView();
    if (view == nullptr || view->PageViewInfos().Count() == 0) return -1;
    return view->PageViewInfos().GetItem(0)->GetPage()->PageIndex();
  }

 private:
  MeasuredControl& control_;
  PageCounter& pages_;
  bool settle_ = false;
  Figure* last_figure_ = nullptr;
  int64_t pages_at_start_ = 0;
  uint32_t now_ = 100000;
};

// What the window shows, one line a step, for comparing two builds.
class StateLog {
 public:
  explicit StateLog(const std::string& path) {
    if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
  }
  ~StateLog() {
    if (file_ != nullptr) std::fclose(file_);
  }
  StateLog(const StateLog&) = delete;
  StateLog& operator=(const StateLog&) = delete;
  bool IsOn() const { return file_ != nullptr; }

  // Once the worker has reached the end and the event loop has run what it queued.
  void Write(RichEditControl& control, const char* step, int32_t index) {
    if (file_ == nullptr) return;
    RichEditView& view = *control.ViewHost().ActiveView();
    PumpUntil([&] { return LayoutComplete(view); }, 600000);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const Selection& selection =
        *control.DocumentServer().GetDocumentModelOrNull()->Selections().Full();
    const Rect& caret = control.Carets().Main().Bounds();
    const QScrollBar& vertical = control.ScrollBars().VerticalWidget();
    const QScrollBar& horizontal = control.ScrollBars().HorizontalWidget();
    std::fprintf(
        file_, "%s %d sel=%d-%d caret=%d,%d,%d,%d pages=%d vbar=%d..%d@%d/%d hbar=%d..%d@%d/%d",
        step, index, selection.Start(), selection.End(), caret.left, caret.top, caret.Width(),
        caret.Height(), view.DocumentLayout().Pages().Count(), vertical.minimum(),
        vertical.maximum(), vertical.value(), vertical.pageStep(), horizontal.minimum(),
        horizontal.maximum(), horizontal.value(), horizontal.pageStep());
    WriteRuler("hruler", control.GetHorizontalRuler());
    WriteRuler("vruler", control.GetVerticalRuler());
    std::fputc('\n', file_);
  }

 private:
  void WriteRuler(const char* name, CustomRichEditRulerControl* ruler) {
    if (ruler == nullptr || ruler->ViewInfo() == nullptr) {
      std::fprintf(file_, " %s=none", name);
      return;
    }
    const RulerViewInfoBase& info = *ruler->ViewInfo();
    const Rect& client = info.DisplayClientBounds();
    std::fprintf(file_, " %s=%d:%d,%d,%d,%d zones=%zu areas=%zu size=%dx%d", name,
                 info.IsReady() ? 1 : 0, client.left, client.top, client.Width(), client.Height(),
                 info.HotZones().size(), info.ActiveAreaCollection().size(), ruler->width(),
                 ruler->height());
    for (const auto& zone : info.HotZones()) {
      const Rect& bounds = zone->Bounds();
      std::fprintf(file_, " [%d,%d,%d,%d]", bounds.left, bounds.top, bounds.Width(),
                   bounds.Height());
    }
  }

  std::FILE* file_ = nullptr;
};

// The peak and resident memory and the heap in use at one moment.
struct Memory {
  long peak_kb = 0;
  long rss_kb = 0;
  long heap_kb = 0;
  static Memory Now() { return {PeakRssKb(), bench::CurrentRssKb(), bench::HeapInUseKb()}; }
  // With the pages layout has taken out and not freed yet (released) or keeps to take back.
  void Print(const char* name, int32_t count, RichEditView& view) const {
    BackgroundFormatter* formatter = view.Formatter();
    if (formatter != nullptr) formatter->SuspendWorkThread();
    const DocumentPageController& pages = view.FormattingController().PageController();
    const int32_t released = pages.ReleasedPageCount();
    const int32_t kept = pages.KeptPageCount();
    if (formatter != nullptr) formatter->ResumeWorkThread();
    std::printf(
        "memory_%s=%d peak_rss_kb=%ld rss_kb=%ld heap_kb=%ld released_pages=%d kept_pages=%d\n",
        name, count, peak_kb, rss_kb, heap_kb, released, kept);
    std::fflush(stdout);
  }
};

// Which keys a run types: all of them, or one kind alone (--only).
enum class Only : uint8_t { All, Letters, Enters, Undos };

enum class Place : uint8_t { Offset, Paragraph, Cell };

// Where the caret goes on a page, in the main story.
struct CaretPlace {
  int32_t log_position = 0;
  int32_t paragraph_index = -1;
  bool in_cell = false;
};

// `offset` characters after the page's first position, or, for the paragraph and cell places,
// into the first paragraph of that kind that starts on the page (the page's start where there is
// none: the place printed says so).
CaretPlace FindCaretPlace(PieceTable& story, const Page& page, Place place, int32_t offset) {
  const int32_t first = page.GetFirstPosition(story).LogPosition();
  const int32_t last = page.GetLastPosition(story).LogPosition();
  const auto at = [&](int32_t log_position) {
    const DocumentModelPosition position =
        DocumentModelPosition::FromLogPosition(&story, log_position);
    const Paragraph& paragraph = *story.Paragraphs()[position.ParagraphIndex()];
    return CaretPlace{log_position, position.ParagraphIndex(), paragraph.IsInCell()};
  };
  if (place != Place::Offset) {
    const ParagraphCollection& paragraphs = story.Paragraphs();
    // Bounded by the paragraphs of one page.
    for (int32_t p = DocumentModelPosition::FromLogPosition(&story, first).ParagraphIndex();
         p < paragraphs.Count() && paragraphs[p]->LogPosition() <= last; ++p) {
      const Paragraph& paragraph = *paragraphs[p];
      if (paragraph.LogPosition() < first || paragraph.IsInCell() != (place == Place::Cell))
        continue;
      // Inside the paragraph's text, not at its mark.
      const int32_t into = std::min(place == Place::Cell ? 3 : offset, paragraph.Length() - 1);
      if (into > 0) return at(paragraph.LogPosition() + into);
    }
  }
  return at(std::min(first + offset, last));
}

// The caret at `place`, scrolled into view.
void PlaceCaret(RichEditControl& control, const CaretPlace& place) {
  DocumentModel& model = *control.DocumentServer().GetDocumentModelOrNull();
  RichEditView& view = *control.ViewHost().ActiveView();
  Selection& selection = *model.Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(place.log_position);
  selection.SetEnd(place.log_position);
  selection.EndUpdate();
  QApplication::processEvents();
  view.EnsureCaretVisible(true);
  QApplication::processEvents();
}

// The caret `offset` characters after the start of the page (of the main story), scrolled into
// view.
void PlaceCaretOnPage(RichEditControl& control, int32_t page_index, int32_t offset) {
  PieceTable& story = *control.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  const Page& page = *control.ViewHost().ActiveView()->DocumentLayout().Pages().GetItem(page_index);
  PlaceCaret(control, FindCaretPlace(story, page, Place::Offset, offset));
}

int Run(const std::string& file, int32_t synthetic_pages, int32_t table_rows, int32_t page,
        Place place, int32_t keys, bool settle, Only only, const std::string& state_path,
        int32_t memory_every) {
  InitializeDocumentEngine();
  std::filesystem::path path = file;
  std::filesystem::path scratch;
  if (synthetic_pages > 0 || table_rows > 0) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    if (synthetic_pages > 0) {
      bench::FillSynthetic(*model, synthetic_pages);
    } else {
      bench::FillTable(*model, table_rows);
    }
    scratch = std::filesystem::temp_directory_path() /
              ("qw_interact_" + std::to_string(::getpid()) + ".docx");
    SaveDocument(*model, scratch, RichEditDocumentFormat::OpenXml);
    path = scratch;
  }
  // No blinking: the caret's own paints would end a measurement early.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  PageCounter page_counter;
  const std::unique_ptr<MeasuredControl> owned_control =
      RichEditControlBase::Make<MeasuredControl>();
  MeasuredControl& control = *owned_control;
  control.resize(1000, 800);
  Session session(control, page_counter, settle);
  const Clock::time_point load_start = Clock::now();
  control.DocumentServer().LoadDocument(Utf8ToUtf16(path.string()));
  control.show();
  control.activateWindow();
  control.setFocus();
  if (!scratch.empty()) std::filesystem::remove(scratch);
  // The whole document laid out: the page count stands still for a second.
  int32_t pages = 0;
  Clock::time_point stable = Clock::now();
  PumpUntil(
      [&] {
        RichEditView* view = control.ViewHost().ActiveView();
        const int32_t now = view == nullptr ? 0 : view->DocumentLayout().Pages().Count();
        if (now != pages) {
          pages = now;
          stable = Clock::now();
        }
        return pages > 0 && MillisecondsSince(stable) > 1000;
      },
      600000);
  const double load_ms = MillisecondsSince(load_start) - 1000;
  if (pages == 0) {
    std::fprintf(stderr, "interact: %s shows no page\n", path.c_str());
    return 1;
  }
  if (page <= 0) page = (pages + 1) / 2;
  page = std::min(page, pages);
  const CaretPlace caret = FindCaretPlace(
      *control.DocumentServer().GetDocumentModelOrNull()->MainPieceTable(),
      *control.ViewHost().ActiveView()->DocumentLayout().Pages().GetItem(page - 1), place, 40);
  PlaceCaret(control, caret);
  page_counter.Attach(*control.ViewHost().ActiveView());
  std::vector<double> paint_at_caret;
  for (int32_t i = 0; i < 20; ++i) {
    const Clock::time_point start = Clock::now();
    control.repaint();
    paint_at_caret.push_back(MillisecondsSince(start));
  }
  StateLog state(state_path);
  state.Write(control, "start", 0);

  // Each figure is given its page count when the next measurement begins: no vector grows
  // while it holds one.
  std::vector<Figure> typed;
  std::vector<Figure> backspace;
  std::vector<Figure> enter;
  typed.reserve(static_cast<size_t>(keys));
  backspace.reserve(static_cast<size_t>(keys));
  enter.reserve(static_cast<size_t>(keys / 2));
  const int32_t letter_keys = only == Only::All || only == Only::Letters ? keys : 0;
  const int32_t pair_keys = only == Only::All || only == Only::Enters ? keys / 2 : 0;
  const int32_t undo_keys = only == Only::All || only == Only::Undos ? keys / 2 : 0;
  if (memory_every > 0) Memory::Now().Print("letters", 0, *control.ViewHost().ActiveView());
  for (int32_t i = 0; i < letter_keys; ++i) {
    const QChar letter(u'a' + i % 26);
    typed.push_back(
        session.MeasureBoth([&] { session.Key(Qt::Key(letter.toUpper().unicode()), letter); }));
    session.CountPagesInto(typed.back());
    state.Write(control, "key", i);
    if (memory_every > 0 && (i + 1) % memory_every == 0)
      Memory::Now().Print("letters", i + 1, *control.ViewHost().ActiveView());
  }
  if (memory_every > 0) {
    session.Finish();
    RichEditView& view = *control.ViewHost().ActiveView();
    PumpUntil([&] { return LayoutComplete(view); }, 600000);
    PumpUntil([] { return false; }, 2000);
    Memory::Now().Print("stopped", letter_keys, view);
  }
  if (only == Only::Letters) return 0;
  for (int32_t i = 0; i < letter_keys; ++i) {
    backspace.push_back(session.MeasureBoth([&] { session.Key(Qt::Key_Backspace); }));
    session.CountPagesInto(backspace.back());
    state.Write(control, "backspace", i);
  }
  // The memory held after the 10th Enter + Backspace pair and after the last: what the pairs
  // keep (undo items) against what they should not (layout, caches).
  Memory after_ten_pairs;
  for (int32_t i = 0; i < pair_keys; ++i) {
    enter.push_back(
        session.MeasureBoth([&] { session.Key(Qt::Key_Return, QStringLiteral("\r")); }));
    session.CountPagesInto(enter.back());
    state.Write(control, "enter", i);
    session.Measure([&] { session.Key(Qt::Key_Backspace); });
    state.Write(control, "enter_backspace", i);
    if (i == std::min(10, keys / 2) - 1) after_ten_pairs = Memory::Now();
  }
  const Memory after_pairs = Memory::Now();
  if (only == Only::Enters) {
    session.Finish();
    return 0;
  }
  // Undo and redo of the last key: a letter, Ctrl+Z, Ctrl+Y, then Backspace to take it back.
  std::vector<Figure> undo;
  std::vector<Figure> redo;
  undo.reserve(static_cast<size_t>(keys / 2));
  redo.reserve(static_cast<size_t>(keys / 2));
  for (int32_t i = 0; i < undo_keys; ++i) {
    session.Measure([&] { session.Key(Qt::Key_X, QStringLiteral("x")); });
    state.Write(control, "undo_letter", i);
    undo.push_back(session.MeasureBoth(
        [&] { session.Key(Qt::Key_Z, QString(QChar(26)), Qt::ControlModifier); }));
    session.CountPagesInto(undo.back());
    state.Write(control, "undo", i);
    redo.push_back(session.MeasureBoth(
        [&] { session.Key(Qt::Key_Y, QString(QChar(25)), Qt::ControlModifier); }));
    session.CountPagesInto(redo.back());
    state.Write(control, "redo", i);
    session.Measure([&] { session.Key(Qt::Key_Backspace); });
    state.Write(control, "undo_backspace", i);
  }
  session.Finish();
  if (only == Only::Undos) return 0;

  std::vector<double> wheel;
  for (int32_t i = 0; i < 20; ++i) {
    wheel.push_back(session.Measure([&] { session.WheelNotch(); }));
    state.Write(control, "wheel", i);
  }
  PlaceCaretOnPage(control, std::max(0, page - 11), 40);
  std::vector<double> page_down;
  for (int32_t i = 0; i < 20; ++i) {
    page_down.push_back(session.Measure([&] { session.Key(Qt::Key_PageDown); }));
    state.Write(control, "pgdn", i);
  }

  // Wheeling through 50 pages (or to the end) from the top of the page.
  PlaceCaretOnPage(control, std::max(0, std::min(page - 1, pages - 51)), 0);
  const int32_t first = session.FirstVisiblePage();
  const int32_t last = std::min(pages - 1, first + 50);
  int32_t frames = 0;
  const Clock::time_point scroll_start = Clock::now();
  while (session.FirstVisiblePage() < last && frames < 100000) {
    session.Measure([&] { session.WheelNotch(); });
    ++frames;
  }
  const double scroll_s = MillisecondsSince(scroll_start) / 1000;

  std::vector<double> paint;
  for (int32_t i = 0; i < 20; ++i) {
    const Clock::time_point start = Clock::now();
    control.repaint();
    paint.push_back(MillisecondsSince(start));
  }

  std::printf("pages=%d\npage=%d\ncaret_paragraph=%d\ncaret_in_cell=%d\nload_ms=%.1f\n", pages,
              page, caret.paragraph_index, caret.in_cell ? 1 : 0, load_ms);
  const auto print = [](const char* name, const std::vector<double>& values) {
    std::printf("%s_to_paint_ms_p50=%.3f\n%s_to_paint_ms_p99=%.3f\n", name, Percentile(values, 0.5),
                name, Percentile(values, 0.99));
  };
  const auto print_key = [&](const char* name, const std::vector<Figure>& figures) {
    std::vector<double> to_paint;
    std::vector<double> to_settled;
    for (const Figure& figure : figures) {
      to_paint.push_back(figure.to_paint_ms);
      to_settled.push_back(figure.to_settled_ms);
    }
    print(name, to_paint);
    // The phases at the median and p99 of each, and their means over the keys at or above the
    // p95 of the whole: which phase makes the slow tail.
    const double tail_from = Percentile(to_paint, 0.95);
    double tail_send = 0;
    double tail_wait = 0;
    double tail_paint = 0;
    int32_t tail_count = 0;
    std::vector<double> send;
    std::vector<double> wait;
    std::vector<double> paint;
    for (const Figure& figure : figures) {
      send.push_back(figure.send_ms);
      wait.push_back(figure.wait_ms);
      paint.push_back(figure.paint_ms);
      if (figure.to_paint_ms < tail_from) continue;
      tail_send += figure.send_ms;
      tail_wait += figure.wait_ms;
      tail_paint += figure.paint_ms;
      ++tail_count;
    }
    for (const auto& [phase, values] :
         {std::pair{"send", &send}, std::pair{"wait", &wait}, std::pair{"paint", &paint}}) {
      std::printf("%s_%s_ms_p50=%.3f\n%s_%s_ms_p99=%.3f\n", name, phase, Percentile(*values, 0.5),
                  name, phase, Percentile(*values, 0.99));
    }
    if (tail_count > 0) {
      std::printf("%s_tail_count=%d\n%s_tail_send_wait_paint_ms=%.3f/%.3f/%.3f\n", name, tail_count,
                  name, tail_send / tail_count, tail_wait / tail_count, tail_paint / tail_count);
    }
    std::printf("%s_to_settled_ms_p50=%.3f\n%s_to_settled_ms_p99=%.3f\n", name,
                Percentile(to_settled, 0.5), name, Percentile(to_settled, 0.99));
    int64_t total = 0;
    int64_t most = 0;
    std::string each;
    std::string each_ms;
    for (const Figure& figure : figures) {
      total += figure.pages_laid_out;
      most = std::max(most, figure.pages_laid_out);
      each += (each.empty() ? "" : ",") + std::to_string(figure.pages_laid_out);
      char ms[32];
      std::snprintf(ms, sizeof ms, "%s%.2f", each_ms.empty() ? "" : ",", figure.to_paint_ms);
      each_ms += ms;
    }
    // Each key's figure in order, beside its page count: which keys make the tail.
    std::printf("%s_to_paint_ms_each=%s\n", name, each_ms.c_str());
    std::printf("%s_pages_laid_out_mean=%.1f\n%s_pages_laid_out_max=%lld\n%s_pages_laid_out=%s\n",
                name, figures.empty() ? 0.0 : static_cast<double>(total) / figures.size(), name,
                static_cast<long long>(most), name, each.c_str());
  };
  print_key("key", typed);
  print_key("backspace", backspace);
  print_key("enter", enter);
  print_key("undo", undo);
  print_key("redo", redo);
  print("wheel", wheel);
  print("pgdn", page_down);
  std::printf("paint_at_caret_ms=%.3f\n", Percentile(paint_at_caret, 0.5));
  std::printf("scroll_pages=%d\nscroll_fps=%.1f\npaint_ms=%.3f\npeak_rss_kb=%ld\n",
              session.FirstVisiblePage() - first, scroll_s > 0 ? frames / scroll_s : 0.0,
              Percentile(paint, 0.5), PeakRssKb());
  std::printf(
      "pairs_peak_rss_kb_after_10=%ld\npairs_peak_rss_kb_after_all=%ld\n"
      "pairs_rss_kb_after_10=%ld\npairs_rss_kb_after_all=%ld\n"
      "pairs_heap_kb_after_10=%ld\npairs_heap_kb_after_all=%ld\n",
      after_ten_pairs.peak_kb, after_pairs.peak_kb, after_ten_pairs.rss_kb, after_pairs.rss_kb,
      after_ten_pairs.heap_kb, after_pairs.heap_kb);
  return 0;
}

}  // namespace
}  // namespace qw

int main(int argc, char** argv) {
  // As the program sets its allocator, before any thread starts.
  qw::ConfigureProgramHeap();
  std::string file;
  int32_t synthetic_pages = 0;
  int32_t table_rows = 0;
  int32_t page = 0;
  qw::Place place = qw::Place::Offset;
  int32_t keys = 200;
  bool window = false;
  bool settle = false;
  qw::Only only = qw::Only::All;
  std::string state_path;
  int32_t memory_every = 0;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--synthetic" && i + 1 < argc) {
      synthetic_pages = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--table" && i + 1 < argc) {
      table_rows = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--page" && i + 1 < argc) {
      page = std::atoi(argv[++i]);
    } else if (arg == "--place" && i + 1 < argc) {
      const std::string_view name = argv[++i];
      if (name == "offset") {
        place = qw::Place::Offset;
      } else if (name == "paragraph") {
        place = qw::Place::Paragraph;
      } else if (name == "cell") {
        place = qw::Place::Cell;
      } else {
        usage = true;
      }
    } else if (arg == "--keys" && i + 1 < argc) {
      keys = std::max(2, std::atoi(argv[++i]));
    } else if (arg == "--settle") {
      settle = true;
    } else if (arg == "--typed-only") {
      only = qw::Only::Letters;
    } else if (arg == "--only" && i + 1 < argc) {
      const std::string_view kind = argv[++i];
      if (kind == "letters") {
        only = qw::Only::Letters;
      } else if (kind == "enters") {
        only = qw::Only::Enters;
      } else if (kind == "undos") {
        only = qw::Only::Undos;
      } else {
        usage = true;
      }
    } else if (arg == "--state" && i + 1 < argc) {
      state_path = argv[++i];
    } else if (arg == "--memory-every" && i + 1 < argc) {
      memory_every = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--window") {
      window = true;
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      usage = true;
    }
  }
  if (usage || (!file.empty()) + (synthetic_pages > 0) + (table_rows > 0) != 1) {
    std::fprintf(stderr,
                 "usage: interact FILE | --synthetic PAGES | --table ROWS [--page N] "
                 "[--place offset|paragraph|cell] [--keys N] [--settle] [--typed-only | --only "
                 "letters|enters|undos] "
                 "[--window] "
                 "[--state FILE] [--memory-every N]\n");
    return 2;
  }
  if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  try {
    return qw::Run(file, synthetic_pages, table_rows, page, place, keys, settle, only, state_path,
                   memory_every);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "interact: %s\n", error.what());
    return 1;
  }
}
