// Appending to the story text buffer against a plain std::u16string: typing (one character at a
// time) and pasting or reading (words and long runs), for texts up to about 2 M characters.
#include <benchmark/benchmark.h>

#include <string>

#include "model/core/chunked_string_builder.h"

namespace {

const std::u16string kWord = u"lorem ";
const std::u16string kParagraph(4000, u'x');

template <typename Builder>
void AppendCharacters(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Builder b;
    for (int32_t i = 0; i < count; ++i) b.Append(static_cast<char16_t>(u'a' + i % 26));
    benchmark::DoNotOptimize(b);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

template <typename Builder>
void AppendStrings(benchmark::State& state, const std::u16string& piece) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    Builder b;
    for (int32_t written = 0; written < count; written += static_cast<int32_t>(piece.size()))
      b.Append(piece);
    benchmark::DoNotOptimize(b);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The two containers behind one interface, so each benchmark runs the same loop on both.
struct Chunked {
  qw::ChunkedStringBuilder builder;
  void Append(char16_t c) { builder.Append(c); }
  void Append(const std::u16string& s) { builder.Append(s); }
};
struct Plain {
  std::u16string text;
  void Append(char16_t c) { text.push_back(c); }
  void Append(const std::u16string& s) { text.append(s); }
};

void BM_ChunkedAppendChar(benchmark::State& s) { AppendCharacters<Chunked>(s); }
void BM_StringAppendChar(benchmark::State& s) { AppendCharacters<Plain>(s); }
void BM_ChunkedAppendWord(benchmark::State& s) { AppendStrings<Chunked>(s, kWord); }
void BM_StringAppendWord(benchmark::State& s) { AppendStrings<Plain>(s, kWord); }
void BM_ChunkedAppendParagraph(benchmark::State& s) { AppendStrings<Chunked>(s, kParagraph); }
void BM_StringAppendParagraph(benchmark::State& s) { AppendStrings<Plain>(s, kParagraph); }

void BM_ChunkedToStringRange(benchmark::State& state) {
  qw::ChunkedStringBuilder b(std::u16string(1 << 21, u'x'));
  int32_t start = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.ToString(start, 200));
    start = (start + 32701) % ((1 << 21) - 200);  // crosses chunk boundaries now and then
  }
}

BENCHMARK(BM_ChunkedAppendChar)->Range(1 << 10, 1 << 21);
BENCHMARK(BM_StringAppendChar)->Range(1 << 10, 1 << 21);
BENCHMARK(BM_ChunkedAppendWord)->Range(1 << 10, 1 << 21);
BENCHMARK(BM_StringAppendWord)->Range(1 << 10, 1 << 21);
BENCHMARK(BM_ChunkedAppendParagraph)->Range(1 << 14, 1 << 21);
BENCHMARK(BM_StringAppendParagraph)->Range(1 << 14, 1 << 21);
BENCHMARK(BM_ChunkedToStringRange);

}  // namespace

BENCHMARK_MAIN();
