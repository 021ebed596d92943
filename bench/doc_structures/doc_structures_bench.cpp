// The run borders of a synthetic file of 100,000 runs at N and 2N (collected, sorted and merged
// once: n log n); the modifier walk in modifiers per second; compound file, file information
// block and piece table of the largest corpus document.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "formats/doc/structures/document_streams.h"
#include "formats/doc/structures/formatted_disk_page.h"
#include "formats/doc/structures/property_container_factory.h"
#include "formats/doc/structures/property_modifiers.h"
#include "model/document/document_model.h"

namespace qw::doc {
namespace {

// A main stream of formatted disk pages for `runs` character runs of 4 bytes, every tenth of them
// ending a paragraph, with the two bin tables.
struct SyntheticFile {
  // Holds the character pages followed by the paragraph pages. The entries of both tables are byte
  // offsets into this one stream, so the three members belong together.
  std::vector<uint8_t> main_stream;
  std::vector<uint8_t> character_table;
  std::vector<uint8_t> paragraph_table;
};

// Lays `count` runs of `step` bytes end to end from position 0, filling one page at a time, and
// returns the bytes of the bin table that locates those pages. `add` puts the run starting at the
// given position on the page and returns false when the page cannot take it.
template <typename Page, typename Add>
std::vector<uint8_t> WritePages(ByteWriter& pages, int32_t count, int32_t step, Add add) {
  BinTable table;
  Page page;
  int32_t fc = 0;
  auto flush = [&](int32_t end) {
    // The end of a page is the start of the run that did not fit, which opens the next page, so
    // the pages cover the positions without a gap.
    page.AddLastPosition(end);
    // The entry must be added before the page is written: the size of `pages` at this moment is
    // the offset at which the page will begin.
    table.AddEntry(page.GetFirstOffset(), static_cast<int32_t>(pages.Size()));
    page.Write(pages);
    page = Page();
  };
  for (int32_t i = 0; i < count; ++i, fc += step) {
    // A refused run is not lost: the full page is flushed at that run's start, and the same run is
    // then offered to the new, empty page before `fc` moves on.
    if (!add(page, fc)) {
      flush(fc);
      (void)add(page, fc);
    }
  }
  // The loop flushes only when a page is full, so the last page is still open here. `fc` is now
  // count * step, the end of the last run, and closes both the page and the table.
  flush(fc);
  table.AddLastPosition(fc);
  ByteWriter bytes;
  table.Write(bytes);
  return bytes.TakeData();
}

SyntheticFile MakeFile(int32_t runs) {
  SyntheticFile file;
  ByteWriter pages;
  // Both calls append to the same writer, so the paragraph table's offsets already account for the
  // character pages before them. The two also cover the same range: 100,000 runs of 4 bytes and
  // 10,000 paragraphs of 40 bytes both end at 400,000. This needs a run count divisible by 10.
  file.character_table = WritePages<CHPXFormattedDiskPage>(
      pages, runs, 4, [](CHPXFormattedDiskPage& page, int32_t fc) {
        return page.TryToAddGrpprlAndPosition(fc, {});
      });
  // Static storage lets the lambda below use the array without capturing it.
  static const uint8_t kGroup[] = {0x0A, 0x26, 1};
  file.paragraph_table = WritePages<PAPXFormattedDiskPage>(
      pages, runs / 10, 40, [](PAPXFormattedDiskPage& page, int32_t fc) {
        return page.TryToAddGrpprlAndPosition(fc, 0, kGroup);
      });
  file.main_stream = pages.TakeData();
  return file;
}

void BM_TextRunBorders(benchmark::State& state) {
  const SyntheticFile file = MakeFile(static_cast<int32_t>(state.range(0)));
  ByteReader main_stream(file.main_stream);
  ByteReader characters(file.character_table);
  ByteReader paragraphs(file.paragraph_table);
  size_t borders = 0;
  for (auto _ : state) {
    // The helper and both bin tables are rebuilt in each iteration, so no borders collected
    // earlier can be reused; parsing the tables is part of the time.
    FormattedDiskPageHelper helper(
        main_stream, nullptr,
        BinTable::FromStream(paragraphs, 0, static_cast<int32_t>(file.paragraph_table.size()),
                             file.main_stream.size()),
        BinTable::FromStream(characters, 0, static_cast<int32_t>(file.character_table.size()),
                             file.main_stream.size()));
    borders = helper.GetTextRunBorders().size();
    benchmark::DoNotOptimize(borders);
  }
  state.counters["borders"] = static_cast<double>(borders);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextRunBorders)->Arg(100000)->Arg(200000)->Complexity(benchmark::oNLogN);

void BM_ModifierWalk(benchmark::State& state) {
  const std::unique_ptr<DocumentModel> model = DocumentModel::Create();
  const PropertyContainerFactory factory(*model, model->TableDefaults());
  // Fixed-size and variable-size modifiers in turn.
  std::vector<uint8_t> group;
  const int modifiers = 1000;
  // The 500 even steps add a modifier with a one-byte operand, the 500 odd ones a modifier with
  // six zero bytes, so the walk must work out a new length at every step.
  for (int i = 0; i < modifiers; ++i) {
    const std::vector<uint8_t> one =
        i % 2 == 0 ? BuildPropertyModifier(0x0835, std::vector<uint8_t>{1})
                   : BuildPropertyModifier(0xC60D, std::vector<uint8_t>(6, 0));
    group.insert(group.end(), one.begin(), one.end());
  }
  for (auto _ : state) benchmark::DoNotOptimize(ReadPropertyContainer(group, factory, nullptr));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * modifiers);
}
BENCHMARK(BM_ModifierWalk);

void BM_LargestCorpusFile(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::path(QW_CORPUS_DIR) /
      "doc/poi-ca.kwsymphony.www_education_School_Concert_Seat_Booking_Form_2011-12.doc";
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  for (auto _ : state) {
    // Each step needs the one before: the streams give the piece table, and the pieces locate the
    // text in the main stream. Only positions from 0 to the main document's length are read.
    const DocumentStreams streams = ReadDocumentStreams(bytes);
    const PieceDescriptorTable pieces = ReadPieceTable(streams);
    benchmark::DoNotOptimize(
        ReadPieceTableText(pieces, streams.word_document, 0, streams.fib.main_document_length));
  }
  // The rate counts the bytes of the whole compound file, not just those of the decoded text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LargestCorpusFile);

}  // namespace
}  // namespace qw::doc

BENCHMARK_MAIN();
