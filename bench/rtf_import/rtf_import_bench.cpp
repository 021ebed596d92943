// Reads RTF at N and 2N: plain text (bytes per second), many small groups, deep nesting, identical
// paragraphs and paragraphs of two alternating looks (the last-paragraph record and the normal
// form's caches). Twice the input should cost twice the time and memory; the heap the document
// holds after the read is shown per input byte.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"
#include "model/core/story_pool_object.h"
#include "model/document/document_model.h"

namespace {

std::string PlainText(int64_t size) {
  static constexpr const char* kWords[] = {"alpha", "beta", "gamma", "delta", "word", "text",
                                           "the",   "of",   "and",   "a",     "to",   "page"};
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
  while (static_cast<int64_t>(rtf.size()) < size) {
    for (int i = 0; i < 40; ++i) rtf.append(kWords[word(random)]).push_back(' ');
    rtf.append("\\par\n");
  }
  rtf.push_back('}');
  return rtf;
}

std::string SmallGroups(int64_t count) {
  std::string rtf = "{\\rtf1 ";
  for (int64_t i = 0; i < count; ++i) rtf.append("{\\b x}");
  rtf.push_back('}');
  return rtf;
}

std::string DeepNesting(int64_t depth) {
  return "{\\rtf1 " + std::string(static_cast<size_t>(depth), '{') + "x" +
         std::string(static_cast<size_t>(depth), '}') + "}";
}

std::string Paragraphs(int64_t count, bool alternating) {
  std::string rtf = "{\\rtf1 ";
  for (int64_t i = 0; i < count; ++i)
    rtf.append(alternating && i % 2 ? "\\pard\\qc\\li720 text\\par " : "\\pard\\ql text\\par ");
  rtf.push_back('}');
  return rtf;
}

size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  const qw::StoryPoolUsage pool = qw::GetStoryPoolUsage();
  return heap.uordblks + heap.hblkhd - pool.reserved + pool.in_use;
}

void Read(benchmark::State& state, const std::string& bytes) {
  qw::SetSystemAnsiCodePageOverride(1252);
  size_t heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = qw::DocumentModel::Create();
    qw::MemoryStream stream(bytes);
    const size_t before = HeapInUse();
    state.ResumeTiming();
    {
      qw::rtf::Importer importer(*model, std::make_shared<qw::RtfDocumentImporterOptions>());
      importer.Import(&stream);
    }
    state.PauseTiming();
    heap = HeapInUse() - before;
    model.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["heap_bytes_per_input_byte"] =
      static_cast<double>(heap) / static_cast<double>(bytes.size());
}

void BM_PlainText(benchmark::State& state) { Read(state, PlainText(state.range(0))); }
BENCHMARK(BM_PlainText)->Arg(5'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

void BM_SmallGroups(benchmark::State& state) { Read(state, SmallGroups(state.range(0))); }
BENCHMARK(BM_SmallGroups)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_DeepNesting(benchmark::State& state) { Read(state, DeepNesting(state.range(0))); }
BENCHMARK(BM_DeepNesting)->Arg(2'500)->Arg(5'000)->Unit(benchmark::kMillisecond);

void BM_IdenticalParagraphs(benchmark::State& state) {
  Read(state, Paragraphs(state.range(0), false));
}
BENCHMARK(BM_IdenticalParagraphs)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_AlternatingParagraphs(benchmark::State& state) {
  Read(state, Paragraphs(state.range(0), true));
}
BENCHMARK(BM_AlternatingParagraphs)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
