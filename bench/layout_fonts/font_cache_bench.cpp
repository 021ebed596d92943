// Looking fonts up in the font cache: what the formatter pays for every run, alone and with the
// user-interface thread and others reading the same cache at the same time; and the start-up of
// the font knowledge (every installed family's characters), with the heap it keeps and the faces
// it opened (none: fontconfig's record of the characters is read, not the font files).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "layout/fonts/font_cache.h"
#include "layout/fonts/font_knowledge.h"
#include "platform/fonts/font_catalog.h"

namespace {

struct Request {
  std::u16string name;
  int32_t double_size;
};

// The fonts a document of a few styles uses; created once so that the loop measures lookups.
const std::vector<Request>& Requests() {
  static const std::vector<Request> kRequests = [] {
    std::vector<Request> made;
    for (const char16_t* name : {u"Arial", u"Calibri", u"Cambria", u"Times New Roman"}) {
      for (int32_t size = 16; size <= 32; size += 4) made.push_back({name, size});
    }
    return made;
  }();
  return kRequests;
}

qw::FontCache& PreparedCache() {
  qw::FontCache& cache = qw::FontCacheManager::GetFontCache(qw::DocumentLayoutUnit::Pixel, 96);
  for (const Request& r : Requests()) {
    cache.CalcFontIndex(r.name, r.double_size, {}, qw::CharacterFormattingScript::Normal);
  }
  return cache;
}

void BM_FontIndexLookup(benchmark::State& state) {
  qw::FontCache& cache = PreparedCache();
  const auto& requests = Requests();
  size_t next = static_cast<size_t>(state.thread_index()) % requests.size();
  for (auto _ : state) {
    const Request& r = requests[next];
    benchmark::DoNotOptimize(
        cache.CalcFontIndex(r.name, r.double_size, {}, qw::CharacterFormattingScript::Normal));
    next = next + 1 == requests.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FontIndexLookup)->ThreadRange(1, 4)->UseRealTime();

void BM_FontInfoAccess(benchmark::State& state) {
  qw::FontCache& cache = PreparedCache();
  const int32_t count = cache.Count();
  int32_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cache.GetItem(index).LineSpacing());
    index = index + 1 == count ? 0 : index + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FontInfoAccess)->ThreadRange(1, 4)->UseRealTime();

}  // namespace

void BM_FontKnowledgeStartUp(benchmark::State& state) {
  size_t heap = 0;
  size_t faces = 0;
  for (auto _ : state) {
    const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    const qw::FontCatalog catalog;
    qw::FontKnowledge knowledge(catalog);
    knowledge.CheckInitialize();
    heap = mallinfo2().uordblks + mallinfo2().hblkhd - before;
    faces = catalog.OpenFaceCount();
  }
  state.counters["heap_mb"] = static_cast<double>(heap) / (1 << 20);
  state.counters["faces_opened"] = static_cast<double>(faces);
}
BENCHMARK(BM_FontKnowledgeStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
