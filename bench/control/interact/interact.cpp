// interact FILE | --synthetic PAGES [--page N] [--keys N] [--window]
//
// The published control at 1000 x 800 with a document loaded, the caret a few words into a
// paragraph of page N (by default the middle page). Keystrokes go in as Qt key events 150 ms
// apart on the control's clock, so that each is inserted at once; every figure runs from the
// event to the end of the first paint after it (the control waits for the caret's layout before
// it asks for that paint). Prints the p50 and p99 of a typed letter, Backspace, Enter, one wheel
// notch and Page Down, the frames per second of wheeling through 50 pages, the time to paint one
// screenful and the peak memory. Offscreen unless --window is given or QT_QPA_PLATFORM is set
// (a real window under xvfb-run).
#include <sys/resource.h>

#include <unistd.h>
#include <QApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "peak_rss.h"
#include "synthetic_document.h"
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

class Session {
 public:
  explicit Session(RichEditControl& control) : control_(control) {
    control_.SetTickSource([this] { return now_; });
  }

  // From sending the events to the end of the first paint after them.
  double Measure(const std::function<void()>& send) {
    QApplication::processEvents();
    const int32_t before = control_.PaintCount();
    const Clock::time_point start = Clock::now();
    send();
    PumpUntil([&] { return control_.PaintCount() != before; }, 10000);
    return MillisecondsSince(start);
  }
  // A key press and release with its text, 150 ms after the previous one.
  void Key(Qt::Key key, const QString& text = {}) {
    now_ += 150;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&control_, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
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
    RichEditView* view = control_.ActiveView();
    if (view == nullptr || view->PageViewInfos().Count() == 0) return -1;
    return view->PageViewInfos().GetItem(0)->GetPage()->PageIndex();
  }

 private:
  RichEditControl& control_;
  uint32_t now_ = 100000;
};

// The caret `offset` characters after the start of the page (of the main story), scrolled into
// view.
void PlaceCaretOnPage(RichEditControl& control, int32_t page_index, int32_t offset) {
  DocumentModel& model = *control.GetDocumentModelOrNull();
  RichEditView& view = *control.ActiveView();
  const Page& page = *view.DocumentLayout().Pages().GetItem(page_index);
  const int32_t start = page.GetFirstPosition(*model.MainPieceTable()).LogPosition();
  Selection& selection = *model.Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(start + offset);
  selection.SetEnd(start + offset);
  selection.EndUpdate();
  QApplication::processEvents();
  view.EnsureCaretVisible(true);
  QApplication::processEvents();
}

int Run(const std::string& file, int32_t synthetic_pages, int32_t page, int32_t keys) {
  InitializeDocumentEngine();
  std::filesystem::path path = file;
  std::filesystem::path scratch;
  if (synthetic_pages > 0) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    bench::FillSynthetic(*model, synthetic_pages);
    scratch = std::filesystem::temp_directory_path() /
              ("qw_interact_" + std::to_string(::getpid()) + ".docx");
    SaveDocument(*model, scratch, RichEditDocumentFormat::OpenXml);
    path = scratch;
  }
  // No blinking: the caret's own paints would end a measurement early.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  RichEditControl control;
  control.resize(1000, 800);
  Session session(control);
  const Clock::time_point load_start = Clock::now();
  control.LoadDocument(Utf8ToUtf16(path.string()));
  control.show();
  control.activateWindow();
  control.setFocus();
  if (!scratch.empty()) std::filesystem::remove(scratch);
  // The whole document laid out: the page count stands still for a second.
  int32_t pages = 0;
  Clock::time_point stable = Clock::now();
  PumpUntil(
      [&] {
        RichEditView* view = control.ActiveView();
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
  PlaceCaretOnPage(control, page - 1, 40);

  std::vector<double> typed;
  std::vector<double> backspace;
  std::vector<double> enter;
  for (int32_t i = 0; i < keys; ++i) {
    const QChar letter(u'a' + i % 26);
    typed.push_back(
        session.Measure([&] { session.Key(Qt::Key(letter.toUpper().unicode()), letter); }));
  }
  for (int32_t i = 0; i < keys; ++i)
    backspace.push_back(session.Measure([&] { session.Key(Qt::Key_Backspace); }));
  for (int32_t i = 0; i < keys / 2; ++i) {
    enter.push_back(session.Measure([&] { session.Key(Qt::Key_Return, QStringLiteral("\r")); }));
    session.Measure([&] { session.Key(Qt::Key_Backspace); });
  }

  std::vector<double> wheel;
  for (int32_t i = 0; i < 20; ++i) wheel.push_back(session.Measure([&] { session.WheelNotch(); }));
  PlaceCaretOnPage(control, std::max(0, page - 11), 40);
  std::vector<double> page_down;
  for (int32_t i = 0; i < 20; ++i)
    page_down.push_back(session.Measure([&] { session.Key(Qt::Key_PageDown); }));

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

  std::printf("pages=%d\npage=%d\nload_ms=%.1f\n", pages, page, load_ms);
  const auto print = [](const char* name, const std::vector<double>& values) {
    std::printf("%s_to_paint_ms_p50=%.3f\n%s_to_paint_ms_p99=%.3f\n", name, Percentile(values, 0.5),
                name, Percentile(values, 0.99));
  };
  print("key", typed);
  print("backspace", backspace);
  print("enter", enter);
  print("wheel", wheel);
  print("pgdn", page_down);
  std::printf("scroll_pages=%d\nscroll_fps=%.1f\npaint_ms=%.3f\npeak_rss_kb=%ld\n",
              session.FirstVisiblePage() - first, scroll_s > 0 ? frames / scroll_s : 0.0,
              Percentile(paint, 0.5), PeakRssKb());
  return 0;
}

}  // namespace
}  // namespace qw

int main(int argc, char** argv) {
  std::string file;
  int32_t synthetic_pages = 0;
  int32_t page = 0;
  int32_t keys = 200;
  bool window = false;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--synthetic" && i + 1 < argc) {
      synthetic_pages = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--page" && i + 1 < argc) {
      page = std::atoi(argv[++i]);
    } else if (arg == "--keys" && i + 1 < argc) {
      keys = std::max(2, std::atoi(argv[++i]));
    } else if (arg == "--window") {
      window = true;
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      usage = true;
    }
  }
  if (usage || file.empty() == (synthetic_pages == 0)) {
    std::fprintf(stderr,
                 "usage: interact FILE | --synthetic PAGES [--page N] [--keys N] [--window]\n");
    return 2;
  }
  if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  try {
    return qw::Run(file, synthetic_pages, page, keys);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "interact: %s\n", error.what());
    return 1;
  }
}
