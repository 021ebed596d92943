// A 20 MB EMF blip: deflate at level 1, inflate and MD4, each in bytes per second, and the whole
// blip written and read back.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/office_art.h"
#include "model/images/office_image.h"

namespace qw::doc {
namespace {

constexpr size_t kSize = size_t{20} << 20;

// Metafile-like bytes: repeated records with a varying field, so that deflate has work to do.
const std::vector<uint8_t>& Metafile() {
  static const std::vector<uint8_t> kBytes = [] {
    std::vector<uint8_t> bytes(kSize);
    uint32_t state = 12345;
    for (size_t i = 0; i < bytes.size(); ++i) {
      state = state * 1103515245u + 12345u;
      bytes[i] = (i % 16 < 8) ? static_cast<uint8_t>(i % 16) : static_cast<uint8_t>(state >> 24);
    }
    return bytes;
  }();
  return kBytes;
}

void BM_Deflate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(DeflateZlib(Metafile()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Deflate)->Unit(benchmark::kMillisecond);

void BM_Inflate(benchmark::State& state) {
  const std::vector<uint8_t> stored = DeflateZlib(Metafile());
  for (auto _ : state) benchmark::DoNotOptimize(InflateZlib(stored, kSize));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Inflate)->Unit(benchmark::kMillisecond);

void BM_Md4(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ComputeMd4(Metafile()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_Md4)->Unit(benchmark::kMillisecond);

void BM_EmfBlipWrittenAndRead(benchmark::State& state) {
  auto image = std::make_shared<OfficeEmfImage>(Metafile());
  for (auto _ : state) {
    ByteWriter writer;
    BlipWriter(image).Write(writer);
    ByteReader reader(writer.Data());
    benchmark::DoNotOptimize(ReadBlipList(reader, reader, writer.Data().size()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_EmfBlipWrittenAndRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw::doc
BENCHMARK_MAIN();
