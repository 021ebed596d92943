// The mouse on a loaded document (docx/poi-integration-stress010.docx, laid out by the plain
// layout of the tests): hit tests per second at each details level over all its pages, the cost
// of one pointer move over the view (hit test, hot zones, cursor and hint lookup) as p50 and p99
// in microseconds, and of one drag-over of text offered by another program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "control/input/mouse_default_state.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "formats/core/document_content.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/document_layout.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "model/core/history.h"
#include "mouse_fixture_owner.h"
#include "platform/input/drag_data_objects.h"
#include "view_fixture.h"

namespace qw {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kQueries = 10'000;
constexpr int32_t kMoves = 2'000;

// The document laid out once for every measurement.
testing::ViewFixture& Loaded() {
  static testing::ViewFixture* fixture = [] {
    InitializeDocumentEngine();
    auto* made = new testing::ViewFixture(u"");
    AddDocumentFormatServices(made->Model());
    LoadDocument(made->Model(),
                 std::filesystem::path(QW_CORPUS_DIR) / "docx" / "poi-integration-stress010.docx",
                 RichEditDocumentFormat::OpenXml);
    made->Model().History().Clear();
    made->SetViewType(RichEditViewType::PrintLayout);
    return made;
  }();
  return *fixture;
}

// Percentile `p` (0..1) of the samples, in microseconds.
double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  const auto at = static_cast<size_t>(p * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at),
                   samples.end());
  return samples[at];
}

// The pointer's walk over the view: points spread over its 800 x 600 pixels.
Point WalkPoint(int32_t i) { return {(i * 37) % 800, (i * 101) % 600}; }

void BM_CorpusHitTestAtLevel(benchmark::State& state) {
  const auto level = static_cast<DocumentLayoutDetailsLevel>(state.range(0));
  testing::ViewFixture& fixture = Loaded();
  DocumentLayout& layout = fixture.View().DocumentLayout();
  PageCollection& pages = layout.Pages();
  const int32_t count = pages.Count();
  int64_t found = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kQueries; ++i) {
      Page& page = *pages.GetItem(i % count);
      const Rect& bounds = page.Bounds();
      BoxHitTestRequest request(&fixture.Story());
      request.details_level = level;
      request.logical_point = {bounds.left + (i * 37) % std::max(1, bounds.Width()),
                               bounds.top + (i * 101) % std::max(1, bounds.Height())};
      BoxHitTestResult result(&layout, &fixture.Story());
      BoxHitTestCalculator calculator(request, result);
      calculator.HitTest(page);
      found += result.IsValid(level) ? 1 : 0;
    }
  }
  state.counters["hit_tests_per_s"] =
      benchmark::Counter(static_cast<double>(kQueries) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["found"] = static_cast<double>(found);
  state.counters["pages"] = count;
}
BENCHMARK(BM_CorpusHitTestAtLevel)
    ->Arg(static_cast<int64_t>(DocumentLayoutDetailsLevel::Page))
    ->Arg(static_cast<int64_t>(DocumentLayoutDetailsLevel::PageArea))
    ->Arg(static_cast<int64_t>(DocumentLayoutDetailsLevel::Column))
    ->Arg(static_cast<int64_t>(DocumentLayoutDetailsLevel::Row))
    ->Arg(static_cast<int64_t>(DocumentLayoutDetailsLevel::Box))
    ->Arg(static_cast<int64_t>(DocumentLayoutDetailsLevel::Character))
    ->Unit(benchmark::kMillisecond);

// Pointer moves with no button held, as the control sends them.
void BM_MouseMove(benchmark::State& state) {
  testing::ViewFixture& fixture = Loaded();
  testing::FixtureOwner owner(fixture);
  RichEditMouseController controller(owner);
  std::vector<double> samples;
  samples.reserve(kMoves);
  int32_t step = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kMoves; ++i, ++step) {
      const Point at = WalkPoint(step);
      const Clock::time_point start = Clock::now();
      controller.MouseMove({}, at.x, at.y);
      samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  state.counters["mouse_move_us_p50"] = Percentile(samples, 0.50);
  state.counters["mouse_move_us_p99"] = Percentile(samples, 0.99);
}
BENCHMARK(BM_MouseMove)->Unit(benchmark::kMillisecond);

// Text from another program dragged over the view: each drag-over at a new point.
void BM_ExternalDragOver(benchmark::State& state) {
  testing::ViewFixture& fixture = Loaded();
  testing::FixtureOwner owner(fixture);
  RichEditMouseController controller(owner);
  auto data = std::make_shared<DragAndDropDataObject>();
  data->SetData(u"UnicodeText", std::u16string(u"text from another program"));
  DragEventArgs enter;
  enter.data = data;
  enter.allowed_effect = DragDropEffects{DragDropEffect::Copy, DragDropEffect::Move};
  enter.SetLocation(WalkPoint(0));
  controller.DoDragEnter(enter);
  if (dynamic_cast<RichEditMouseDefaultState*>(controller.State()) != nullptr) {
    state.SkipWithError("the control refused the drag");
    return;
  }
  std::vector<double> samples;
  samples.reserve(kMoves);
  int32_t step = 1;
  for (auto _ : state) {
    for (int32_t i = 0; i < kMoves; ++i, ++step) {
      DragEventArgs over = enter;
      over.SetLocation(WalkPoint(step));
      const Clock::time_point start = Clock::now();
      controller.DoDragOver(over);
      samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
  }
  controller.DoDragLeave();
  state.counters["drag_over_us"] = Percentile(samples, 0.50);
  state.counters["drag_over_us_p99"] = Percentile(samples, 0.99);
}
BENCHMARK(BM_ExternalDragOver)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
