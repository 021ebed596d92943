// Reads synthetic Word 97-2003 documents at N and 2N (linear): at N 5,000 table rows of 10
// cells, and 1,000 notes with 5,000 bookmarks (each note story ends with the bookmarks still
// pending: they are looked up by the story's range, not walked at every story end), 10,000
// fields (each end's check for a field kept for older programs looks at that field only, not back
// through the story), and the tables of 1,000 comments (their range starts sorted once). The
// documents are made from generated RTF and saved as DOC first; only the reading is timed.
// Then the reader core alone: 100,000 paragraphs in 1,000 sections with 10,000 toggled bold runs
// (every run keeps its own property container to the end), written with the DOC structure
// writers, with the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/code_page.h"
#include "base/stream.h"
#include "base/utf.h"
#include "doc_import/doc_bytes.h"
#include "formats/core/document_content.h"
#include "formats/core/importer_options.h"
#include "formats/doc/export/doc_export_format.h"
#include "formats/doc/export/exporter.h"
#include "formats/doc/import/doc_format.h"
#include "formats/doc/structures/comment_tables.h"
#include "formats/doc/structures/file_information_block.h"

#include "../../tests/formats/doc/import/small_doc_file.h"
#include "peak_rss.h"

namespace {

std::string Rows(int64_t scale) {
  std::string rtf = "{\\rtf1 ";
  for (int64_t r = 0; r < 5000 * scale; ++r) {
    rtf += "\\trowd";
    for (int c = 1; c <= 10; ++c) rtf += "\\cellx" + std::to_string(c * 800);
    rtf += "\\intbl ";
    for (int c = 0; c < 10; ++c)
      rtf += "r" + std::to_string(r) + "c" + std::to_string(c) + "\\cell ";
    rtf += "\\row ";
  }
  return rtf + "\\pard end\\par}";
}

std::string NotesAndBookmarks(int64_t scale) {
  std::string rtf = "{\\rtf1 ";
  for (int64_t n = 0; n < 1000 * scale; ++n) {
    for (int b = 0; b < 5; ++b) {
      const std::string name = "b" + std::to_string(n) + "_" + std::to_string(b);
      rtf += "{\\*\\bkmkstart " + name + "}word{\\*\\bkmkend " + name + "} ";
    }
    rtf += "{\\super\\chftn{\\footnote\\chftn note " + std::to_string(n) + "}}\\par ";
  }
  return rtf + "}";
}

std::string Fields(int64_t scale) {
  std::string rtf = "{\\rtf1 ";
  for (int64_t f = 0; f < 10000 * scale; ++f) {
    rtf += f % 2 == 0 ? "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} "
                      : "{\\field{\\*\\fldinst  SHAPE  \\\\* MERGEFORMAT }{\\fldrslt s}} ";
    if (f % 50 == 49) rtf += "\\par ";
  }
  return rtf + "}";
}

// The reference table of comments with ranges, followed by their extra records, and the range
// starts given in reverse order of their descriptors.
struct CommentTables {
  std::vector<uint8_t> bytes;
  qw::doc::FileInformationBlock fib;
};

CommentTables Comments(int64_t scale) {
  const auto count = static_cast<uint32_t>(1000 * scale);
  CommentTables tables;
  std::vector<uint8_t>& b = tables.bytes;
  const auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  const auto start = [&] { return static_cast<int32_t>(b.size()); };
  int32_t at = start();
  for (uint32_t i = 0; i <= count; ++i) put(10 * i + 5, 4);
  for (uint32_t i = 0; i < count; ++i) {
    put(2, 2);
    put('A', 2);
    put('B', 2);
    for (int k = 2; k < 9; ++k) put(0, 2);
    put(0, 2);
    put(0, 4);
    put(i, 4);
  }
  tables.fib.comments_reference = {at, start() - at};
  b.resize(b.size() + size_t{18} * count, 0);
  at = start();
  for (uint32_t i = 0; i <= count; ++i) put(10 * (count - i), 4);
  for (uint32_t i = 0; i < count; ++i) put(count - 1 - i, 4);
  tables.fib.comments_first_table = {at, start() - at};
  at = start();
  for (uint32_t i = 0; i <= count; ++i) put(10 * i + 2, 4);
  tables.fib.comments_lim_table = {at, start() - at};
  return tables;
}

using qw::bench::SavedAsDoc;

void Load(benchmark::State& state, const std::vector<uint8_t>& bytes) {
  qw::RegisterDocImportFormat();
  for (auto _ : state) benchmark::DoNotOptimize(qw::bench::ReadDoc(bytes).get());
  state.SetComplexityN(state.range(0));
  state.counters["input_mb"] = static_cast<double>(bytes.size()) / 1e6;
}

void BM_ReadTableRows(benchmark::State& state) { Load(state, SavedAsDoc(Rows(state.range(0)))); }
BENCHMARK(BM_ReadTableRows)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReadNotesWithBookmarks(benchmark::State& state) {
  Load(state, SavedAsDoc(NotesAndBookmarks(state.range(0))));
}
BENCHMARK(BM_ReadNotesWithBookmarks)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReadFields(benchmark::State& state) { Load(state, SavedAsDoc(Fields(state.range(0)))); }
BENCHMARK(BM_ReadFields)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReadCommentTables(benchmark::State& state) {
  const CommentTables tables = Comments(state.range(0));
  for (auto _ : state) {
    qw::ByteReader reader(tables.bytes);
    const qw::doc::DocCommentsIterator comments(tables.fib, reader);
    benchmark::DoNotOptimize(comments.FirstTable().character_positions.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadCommentTables)->Arg(1)->Arg(2)->Complexity(benchmark::oN);

// Paragraphs of a few words; every hundredth ends its section; every tenth has a bold run whose
// toggle (0x81: the opposite of its style) is resolved once its paragraph is in.
std::vector<uint8_t> ParagraphsSectionsAndToggles(int64_t scale) {
  using qw::doc::testing::Modifier;
  qw::doc::testing::SmallDocFile file;
  const int64_t paragraphs = 100000 * scale;
  for (int64_t p = 0; p < paragraphs; ++p) {
    const auto start = static_cast<int32_t>(file.text.size());
    file.text += u"paragraph " + qw::Utf8ToUtf16(std::to_string(p));
    if (p % 10 == 0) {
      file.runs.emplace_back(start + 10, Modifier(0x0835, {0x81}));
      file.runs.emplace_back(static_cast<int32_t>(file.text.size()), qw::doc::testing::Bytes{});
    }
    if (p % 100 == 0) file.sections.emplace_back(start, std::nullopt);
    file.text += p % 100 == 99 && p + 1 < paragraphs ? u'\x0C' : u'\r';
  }
  // Each section but the first starts with a different left margin.
  for (size_t i = 1; i < file.sections.size(); ++i) {
    const auto margin = static_cast<uint16_t>(720 + i % 720);
    file.sections[i].second =
        Modifier(0xB021, {static_cast<uint8_t>(margin), static_cast<uint8_t>(margin >> 8)});
  }
  return file.Build();
}

using qw::bench::PeakRssKb;

void BM_ReadParagraphsSectionsAndToggles(benchmark::State& state) {
  Load(state, ParagraphsSectionsAndToggles(state.range(0)));
  state.counters["peak_rss_kb"] = static_cast<double>(PeakRssKb());
}
BENCHMARK(BM_ReadParagraphsSectionsAndToggles)
    ->Arg(1)
    ->Arg(2)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
