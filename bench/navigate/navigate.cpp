// Caret moves over a document of about 500 pages: Down 1,000 times from the top, Ctrl+Page Down
// and Page Down 100 times each from the top and from near the end (the cost of a step should not
// grow with the page number), and Ctrl+End in a freshly loaded document, which lays the whole story
// out on this thread. Figures go to standard error as key=value lines.
//
//   navigate [PARAGRAPHS]   (default 13500, about 500 pages of the plain layout)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands/navigation/caret_navigation_commands.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "view/core/view_test_support.h"
#include "view_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

template <class Command>
double Run(qw::testing::ViewFixture& fixture, int32_t times) {
  const Clock::time_point start = Clock::now();
  for (int32_t i = 0; i < times; ++i) Command(fixture.Control()).Execute();
  return MillisecondsSince(start);
}

void Select(qw::testing::ViewFixture& fixture, int32_t position) {
  qw::Selection& selection = *fixture.Model().Selections().Full();
  selection.SetStart(position);
  selection.SetEnd(position);
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t paragraphs = argc > 1 ? std::atoi(argv[1]) : 13500;
  const std::u16string text = qw::testing::Paragraphs(paragraphs);

  {
    // A freshly loaded document: nothing laid out until the caret needs its place.
    const long before = PeakKilobytes();
    qw::testing::ViewFixture fresh(text, qw::RichEditViewType::PrintLayout, false);
    const double end_ms = Run<qw::EndOfDocumentCommand>(fresh, 1);
    std::fprintf(stderr, "ctrl_end_fresh_ms=%.1f\n", end_ms);
    std::fprintf(stderr, "ctrl_end_pages=%d\n", fresh.View().DocumentLayout().Pages().Count());
    std::fprintf(stderr, "ctrl_end_peak_kb=%ld\n", PeakKilobytes());
    std::fprintf(stderr, "peak_kb_before_load=%ld\n", before);
  }

  qw::testing::ViewFixture fixture(text);
  const int32_t pages = fixture.View().DocumentLayout().Pages().Count();
  std::fprintf(stderr, "paragraphs=%d\npages=%d\n", paragraphs, pages);

  Select(fixture, 0);
  const double down_ms = Run<qw::NextLineCommand>(fixture, 1000);
  std::fprintf(stderr, "down_1000_ms=%.1f\ndown_per_step_ms=%.3f\n", down_ms, down_ms / 1000);

  Select(fixture, 0);
  const double page_down_top_ms = Run<qw::NextPageCommand>(fixture, 100);
  const int32_t near_end = fixture.View()
                               .DocumentLayout()
                               .Pages()
                               .GetItem(std::max(pages - 101, 0))
                               ->GetFirstPosition(fixture.Story())
                               .LogPosition();
  Select(fixture, near_end);
  const double page_down_end_ms = Run<qw::NextPageCommand>(fixture, 100);
  std::fprintf(stderr, "ctrl_page_down_100_from_top_ms=%.1f\n", page_down_top_ms);
  std::fprintf(stderr, "ctrl_page_down_100_near_end_ms=%.1f\n", page_down_end_ms);

  // Page Down: a window at a time, scrolling the view; from the top and from near the end.
  Select(fixture, 0);
  const double screen_top_ms = Run<qw::NextScreenCommand>(fixture, 100);
  Select(fixture, near_end);
  const double screen_end_ms = Run<qw::NextScreenCommand>(fixture, 100);
  std::fprintf(stderr, "page_down_100_from_top_ms=%.1f\n", screen_top_ms);
  std::fprintf(stderr, "page_down_100_near_end_ms=%.1f\n", screen_end_ms);
  std::fprintf(stderr, "peak_kb=%ld\n", PeakKilobytes());
  return 0;
}
