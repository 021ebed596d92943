// Prints, as key=value lines on standard error: calculate_us of both view infos at zoom 0.1, 1
// and 5; ticks_min_zoom and peak_rss_kb for the simple view at the smallest zoom; and
// allocs_per_move and live_view_infos over a 200-move drag of a column edge.
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "control/ruler/column_hot_zones.h"
#include "ruler_fixture.h"

namespace {

// Times ruler rebuilds and counts heap allocations by replacing the global operator new and delete
// for the whole program. Run opens a fresh document for each of its three stages: timed rebuilds,
// one rebuild at a tiny zoom, and a simulated drag. The counter is never reset, so a measurement
// is the difference of two readings.
std::atomic<int64_t> g_allocations{0};

// The process's high-water mark, in kilobytes on Linux; it never falls, so it covers everything
// run before the call.
long PeakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Mean wall time of one call: 50 calls taking 10,000 us together give 200. repeats must be above
// zero.
template <class F>
double Microseconds(F&& f, int repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) f();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
             .count() /
         repeats;
}

}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhausted memory, so zero bytes become
  // one.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
// Forwards to the scalar form, which counts the allocation once and throws on failure.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
// Memory comes from malloc above, so each form of delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace qw::testing {

class RulerBench final : public RulerTest {
 public:
  void TestBody() override {}
  void Run() {
    Open(u"A paragraph of text to measure the rulers over.");
    for (const float zoom : {0.1F, 1.0F, 5.0F}) {
      horizontal_->zoom = zoom;
      vertical_->zoom = zoom;
      std::fprintf(stderr, "horizontal_calculate_us_zoom_%g=%.1f\n", zoom,
                   Microseconds([&] { horizontal_->Rebuild(); }, 50));
      std::fprintf(stderr, "vertical_calculate_us_zoom_%g=%.1f\n", zoom,
                   Microseconds([&] { vertical_->Rebuild(); }, 50));
    }

    Open(u"text", RichEditViewType::Simple);
    horizontal_->zoom = 0.0001F;
    horizontal_->Rebuild();
    std::fprintf(stderr, "ticks_min_zoom=%zu\npeak_rss_kb=%ld\n",
                 horizontal_->ViewInfo()->RulerTickmarks().size(), PeakRssKilobytes());

    Open(u"text");
    horizontal_->Rebuild();
    RulerHotZone* edge = nullptr;
    for (const auto& zone : horizontal_->ViewInfo()->HotZones()) {
      // No break here: if several zones match, the last one is dragged.
      if (dynamic_cast<LeftColumnResizerHotZone*>(zone.Get())) edge = zone.Get();
    }
    // With no such zone the two drag figures are not printed.
    if (!edge) return;
    Ref<RulerHotZone> held(edge);
    const int32_t x = edge->Bounds().left;
    int32_t live = 0;
    const int64_t before = g_allocations.load();
    for (int32_t i = 1; i <= 200; ++i) {
      // Offsets are from the starting edge, not the previous move: i = 1 gives x - 1, 39 gives x -
      // 39, 40 gives x again, so 200 moves make five sweeps and end at x.
      held->OnMove({x - i % 40, 0});
      live = std::max(live, horizontal_->LiveViewInfoCount());
    }
    std::fprintf(stderr, "allocs_per_move=%.1f\nlive_view_infos=%d\n",
                 static_cast<double>(g_allocations.load() - before) / 200, live);
  }
};

}  // namespace qw::testing

int main() {
  qw::testing::RulerBench bench;
  bench.Run();
  return 0;
}
