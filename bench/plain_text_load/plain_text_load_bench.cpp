// Loads plain text through the model's load entry point: N and 2N empty lines (what a paragraph
// costs, shown as heap bytes per paragraph after the load) and ordinary text of 10 and 100 MB
// (shown as bytes per second). Twice the input should cost twice the time and memory. Beside
// them, in the same run, the C library's iconv decodes the same text from UTF-8 to UTF-16: the
// floor that decoding alone costs on this machine.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "model/core/story_pool_object.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"

namespace {

std::string EmptyLines(int64_t count) { return std::string(static_cast<size_t>(count), '\n'); }

// Lines of 20 to 60 words, about 200 characters: what a text file of prose looks like.
std::string OrdinaryText(int64_t size) {
  static constexpr const char* kWords[] = {
      "alpha", "beta", "gamma", "delta", "word",      "text",      "the",  "of",
      "and",   "a",    "to",    "in",    "processor", "paragraph", "line", "page"};
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> words(20, 60);
  std::string text;
  text.reserve(static_cast<size_t>(size) + 100);
  while (static_cast<int64_t>(text.size()) < size) {
    for (int i = words(random); i > 0; --i) text.append(kWords[word(random)]).push_back(' ');
    text.back() = '\n';
  }
  return text;
}

// The heap in use, large blocks the allocator maps on their own included, with the story pool's
// slabs counted by the blocks alive in them: a pool keeps the blocks freed by the last
// iteration's document, which the next one takes again.
size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  const qw::StoryPoolUsage pool = qw::GetStoryPoolUsage();
  return heap.uordblks + heap.hblkhd - pool.reserved + pool.in_use;
}

void Load(benchmark::State& state, const std::string& bytes) {
  qw::RegisterPlainTextFileFormats();
  int32_t paragraphs = 0;
  size_t heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    qw::MemoryStream stream(bytes);
    const size_t before = HeapInUse();
    state.ResumeTiming();
    qw::LoadDocument(*model, stream, qw::RichEditDocumentFormat::PlainText, u"");
    state.PauseTiming();
    heap = HeapInUse() - before;
    paragraphs = model->MainPieceTable()->Paragraphs().Count();
    model.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["paragraphs"] = paragraphs;
  state.counters["heap_bytes_per_paragraph"] =
      static_cast<double>(heap) / static_cast<double>(std::max(paragraphs, 1));
}

void BM_LoadEmptyLines(benchmark::State& state) { Load(state, EmptyLines(state.range(0))); }
BENCHMARK(BM_LoadEmptyLines)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_LoadOrdinaryText(benchmark::State& state) { Load(state, OrdinaryText(state.range(0))); }
BENCHMARK(BM_LoadOrdinaryText)->Arg(10'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

void BM_IconvOrdinaryText(benchmark::State& state) {
  std::string bytes = OrdinaryText(state.range(0));
  std::u16string text(bytes.size(), u'\0');
  const iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
  for (auto _ : state) {
    char* in = bytes.data();
    size_t in_left = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    size_t out_left = text.size() * sizeof(char16_t);
    iconv(converter, &in, &in_left, &out, &out_left);
    benchmark::DoNotOptimize(text.data());
  }
  iconv_close(converter);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_IconvOrdinaryText)->Arg(10'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
