// Page Down as the control drives it (the key's command, then a paint's rendering of the pages it
// shows) at page 1 and page 500 of a generated document of about 1,000 pages, one key at a time
// from the same page each time, the control's scroll bars set; the cost should not depend on
// the page. Also Page Up back, and
// how long placing the pages on screen takes alone (the view's page generation after a scroll).
// Figures go to standard error as key=value lines.
//
//   page_down [PAGES] [KEYS] [ONLY]   (default 1000 pages, 200 keys at each page; ONLY runs the
//   one figure of that name, for a profiler)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/navigation/caret_navigation_commands.h"
#include "layout/boxes/document_layout.h"
#include "model/document/document_selections.h"
#include "model/story/selection.h"
#include "view/core/view_test_support.h"
#include "view_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// About 27 paragraphs of the test text fill a page of the plain layout.
constexpr int32_t kParagraphsPerPage = 27;

void GoToPage(qw::testing::ViewFixture& fixture, int32_t page_index) {
  const int32_t position = fixture.View()
                               .DocumentLayout()
                               .Pages()
                               .GetItem(page_index)
                               ->GetFirstPosition(fixture.Story())
                               .LogPosition();
  qw::Selection& selection = *fixture.Model().Selections().Full();
  selection.SetStart(position);
  selection.SetEnd(position);
  fixture.View().ScrollToPage(page_index);
  fixture.Render();
}

struct Figures {
  double median_us;
  double mean_us;
};

Figures Summarize(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double t : times) sum += t;
  return {times[times.size() / 2], sum / static_cast<double>(times.size())};
}

int32_t FirstShownPage(qw::testing::ViewFixture& fixture) {
  const qw::PageViewInfoCollection& shown = fixture.View().PageViewInfos();
  return shown.IsEmpty() ? -1 : shown.First()->Index();
}

// One key from `page_index` each time, with a paint after it; says which page the key showed
// first, as a check that it paged from there.
template <class Command>
Figures Key(qw::testing::ViewFixture& fixture, int32_t page_index, int32_t keys, const char* name) {
  std::vector<double> times;
  for (int32_t i = 0; i < keys; ++i) {
    GoToPage(fixture, page_index);
    const Clock::time_point start = Clock::now();
    Command(fixture.Control()).Execute();
    fixture.Render();
    times.push_back(MicrosecondsSince(start));
  }
  std::fprintf(stderr, "%s_first_shown_page=%d\n", name, FirstShownPage(fixture) + 1);
  return Summarize(times);
}

// The view's pages placed again after a scroll, as a scroll bar move does.
Figures Generation(qw::testing::ViewFixture& fixture, int32_t page_index, int32_t times_count) {
  GoToPage(fixture, page_index);
  std::vector<double> times;
  for (int32_t i = 0; i < times_count; ++i) {
    const Clock::time_point start = Clock::now();
    fixture.View().OnVerticalScroll();
    times.push_back(MicrosecondsSince(start));
  }
  return Summarize(times);
}

void Print(const char* name, const Figures& figures) {
  std::fprintf(stderr, "%s_median_us=%.1f\n%s_mean_us=%.1f\n", name, figures.median_us, name,
               figures.mean_us);
}

const char* only = nullptr;

template <class Measure>
void Run(const char* name, Measure measure) {
  if (only == nullptr || std::string(only) == name) Print(name, measure());
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t wanted_pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 1000;
  const int32_t keys = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  only = argc > 3 ? argv[3] : nullptr;
  // The control's scroll bars, which Page Down moves; they outlive the view.
  qw::testing::FakeScrollbar vertical_bar;
  qw::testing::FakeScrollbar horizontal_bar;
  qw::testing::ViewFixture fixture(qw::testing::Paragraphs(wanted_pages * kParagraphsPerPage));
  // A view made again takes the bars at its activation.
  fixture.Control().SetScrollBars(&vertical_bar, &horizontal_bar);
  fixture.SetViewType(qw::RichEditViewType::PrintLayout);
  const int32_t pages = fixture.View().DocumentLayout().Pages().Count();
  const int32_t far = std::min(499, pages - 3);
  std::fprintf(stderr, "pages=%d\nfar_page=%d\nkeys=%d\n", pages, far + 1, keys);
  Run("page_down_at_page_1",
      [&] { return Key<qw::NextScreenCommand>(fixture, 0, keys, "page_down_at_page_1"); });
  Run("page_down_at_far_page",
      [&] { return Key<qw::NextScreenCommand>(fixture, far, keys, "page_down_at_far_page"); });
  Run("page_up_at_page_2",
      [&] { return Key<qw::PreviousScreenCommand>(fixture, 1, keys, "page_up_at_page_2"); });
  Run("page_up_at_far_page",
      [&] { return Key<qw::PreviousScreenCommand>(fixture, far, keys, "page_up_at_far_page"); });
  Run("generate_pages_at_page_1", [&] { return Generation(fixture, 0, keys); });
  Run("generate_pages_at_far_page", [&] { return Generation(fixture, far, keys); });
  return 0;
}
