// Applying distinct character formats to a run's properties inside a document: clone, cache
// look-up, undoable index change. The cost per applied format stays flat as the document's
// character cache grows to ten thousand records.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/character_properties.h"

namespace qw {
namespace {

class RunLikeOwner : public IPropertiesOwner<CharacterProperties> {
 public:
  explicit RunLikeOwner(DocumentModel& model) : model_(model) {}
  CustomPieceTable* GetPieceTable() const override { return model_.MainPieceTable(); }
  CharacterProperties* properties = nullptr;

 private:
  DocumentModel& model_;
};

void BM_ApplyDistinctCharacterFormats(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentModel::Create();
    model->SwitchToEmptyHistory(true);  // as while a document loads
    RunLikeOwner owner(*model);
    CharacterProperties properties(&owner);
    owner.properties = &properties;
    state.ResumeTiming();
    for (int32_t i = 0; i < count; ++i)
      properties.SetForeColor(0xFF000000u | static_cast<uint32_t>(i + 1));
    benchmark::DoNotOptimize(properties.Index());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_format"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyDistinctCharacterFormats)->RangeMultiplier(10)->Range(100, 10000);

}  // namespace
}  // namespace qw
