// Reads Word 97-2003 documents with many styles and lists at N and 2N (near linear: styles are
// put after their bases in one walk over the base chains, not by comparing every pair): 4,000
// styles in chains of 20, each based on a style further on in the sheet, and 1,000 lists with
// a paragraph each. The documents are made from generated RTF and saved as DOC first; only the
// reading is timed. Two corpus files are read for the cost of a run (runs of the main story).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "doc_import/doc_bytes.h"
#include "formats/doc/import/doc_format.h"
#include "model/document/piece_table.h"

namespace {

using qw::bench::ReadDoc;
using qw::bench::SavedAsDoc;

// Style k is based on style k + 1 except at the end of a chain of 20, which is based on Normal.
std::string Styles(int64_t scale) {
  const int64_t count = 4000 * scale;
  std::string rtf = "{\\rtf1{\\stylesheet{\\s0 Normal;}";
  for (int64_t k = 1; k <= count; ++k) {
    const int64_t base = k % 20 == 0 || k == count ? 0 : k + 1;
    rtf += "{\\s" + std::to_string(k) + "\\sbasedon" + std::to_string(base) + "\\li" +
           std::to_string(k % 100) + " Style " + std::to_string(k) + ";}";
  }
  rtf += "}";
  for (int64_t k = 1; k <= count; k += 40) rtf += "\\pard\\s" + std::to_string(k) + " text\\par ";
  return rtf + "}";
}

std::string Lists(int64_t scale) {
  const int64_t count = 1000 * scale;
  std::string rtf = "{\\rtf1{\\*\\listtable";
  for (int64_t k = 1; k <= count; ++k) {
    rtf += "{\\list\\listtemplateid" + std::to_string(k);
    for (int level = 0; level < 9; ++level)
      rtf += "{\\listlevel\\levelnfc" + std::to_string(level % 5) +
             "\\levelstartat1{\\leveltext\\'02\\'0" + std::to_string(level) +
             ".;}{\\levelnumbers\\'01;}}";
    rtf += "\\listid" + std::to_string(k) + "}";
  }
  rtf += "}{\\*\\listoverridetable";
  for (int64_t k = 1; k <= count; ++k)
    rtf += "{\\listoverride\\listid" + std::to_string(k) + "\\listoverridecount0\\ls" +
           std::to_string(k) + "}";
  rtf += "}";
  for (int64_t k = 1; k <= count; ++k)
    rtf += "\\pard\\ls" + std::to_string(k) + "\\ilvl" + std::to_string(k % 9) + " item\\par ";
  return rtf + "}";
}

void ReadAtScale(benchmark::State& state, const std::string& rtf) {
  qw::RegisterDocImportFormat();
  const std::vector<uint8_t> bytes = SavedAsDoc(rtf);
  for (auto _ : state) benchmark::DoNotOptimize(ReadDoc(bytes).get());
  state.SetComplexityN(state.range(0));
  state.counters["input_mb"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_ReadStyleSheet(benchmark::State& state) { ReadAtScale(state, Styles(state.range(0))); }
BENCHMARK(BM_ReadStyleSheet)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReadLists(benchmark::State& state) { ReadAtScale(state, Lists(state.range(0))); }
BENCHMARK(BM_ReadLists)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A corpus file read whole; the cost of one run of its main story is reported beside the time.
void BM_ReadCorpusFile(benchmark::State& state, const char* name) {
  qw::RegisterDocImportFormat();
  std::ifstream in(std::filesystem::path(QW_CORPUS_DIR) / "doc" / name, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  int32_t runs = 0;
  int32_t characters = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto model = ReadDoc(bytes);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const qw::PieceTable& main = *model->MainPieceTable();
    runs = main.Runs().Count();
    characters = main.DocumentEndLogPosition() + 1;
  }
  state.counters["runs"] = runs;
  state.counters["characters"] = characters;
  if (runs > 0 && state.iterations() > 0)
    state.counters["us_per_run"] =
        seconds * 1e6 / (static_cast<double>(runs) * static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_ReadCorpusFile, Bug50936_1, "poi-Bug50936_1.doc")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadCorpusFile, saved_by_table, "poi-saved-by-table.doc")
    ->Unit(benchmark::kMillisecond);

}  // namespace
