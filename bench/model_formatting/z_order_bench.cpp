// Normalising the stacking order of a story's floating objects, as the document does after a
// load or paste: z-orders scattered over the whole 32-bit range, a quarter of them behind the
// text. Run at N and 2N objects: the cost per object should grow only with log N (one sort).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "model/core/z_order_manager.h"

namespace qw {
namespace {

class PlainZOrdered final : public IZOrderedObject {
 public:
  bool IsBehindDoc() const override { return behind_; }
  void SetIsBehindDoc(bool value) override { behind_ = value; }
  int32_t ZOrder() const override { return z_order_; }
  void SetZOrder(int32_t value) override { z_order_ = value; }

 private:
  bool behind_ = false;
  int32_t z_order_ = 0;
};

void BM_NormalizeZOrders(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<PlainZOrdered> objects(count);
  ZOrderedObjectList list;
  for (auto& object : objects) list.push_back(&object);
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& object : objects) {
      object.SetZOrder(static_cast<int32_t>(random()));
      object.SetIsBehindDoc(random() % 4 == 0);
    }
    state.ResumeTiming();
    ZOrderManager().Normalize(list);
    benchmark::DoNotOptimize(objects.front().ZOrder());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_NormalizeZOrders)->Arg(10000)->Arg(20000);

}  // namespace
}  // namespace qw
