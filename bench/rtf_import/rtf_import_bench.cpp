// Reads RTF at N and 2N: plain text (bytes per second), many small groups, deep nesting, identical
// paragraphs and paragraphs of two alternating looks (the last-paragraph record and the normal
// form's caches), a large table with many horizontal merges, nested tables, hexadecimal PNG
// pictures and many fields; and one large file of the corpus. Twice the input should cost twice
// the time and memory; the heap the document holds after the read is shown per input byte.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "base/code_page.h"
#include "base/stream.h"
#include "formats/core/importer_options.h"
#include "formats/rtf/import/importer.h"
#include "model/core/story_pool_object.h"
#include "model/document/document_model.h"
#include "platform/images/picture.h"

namespace {

std::string PlainText(int64_t size) {
  static constexpr const char* kWords[] = {"alpha", "beta", "gamma", "delta", "word", "text",
                                           "the",   "of",   "and",   "a",     "to",   "page"};
  // The fixed seed gives the same text on each run, so timings of different runs can be compared.
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 ";
  // The size is checked only between paragraphs of 40 words, so the text ends a little above the
  // requested size; Read counts the real length.
  while (static_cast<int64_t>(rtf.size()) < size) {
    for (int i = 0; i < 40; ++i) rtf.append(kWords[word(random)]).push_back(' ');
    rtf.append("\\par\n");
  }
  rtf.push_back('}');
  return rtf;
}

std::string SmallGroups(int64_t count) {
  std::string rtf = "{\\rtf1 ";
  // Each group is six bytes and all of them fall into one paragraph, so the work is mostly saving
  // and restoring the formatting state: a million groups are only 6 MB.
  for (int64_t i = 0; i < count; ++i) rtf.append("{\\b x}");
  rtf.push_back('}');
  return rtf;
}

std::string DeepNesting(int64_t depth) {
  // The outer {\rtf1 group adds one level, so a depth of 2,500 has 2,501 groups open when the x is
  // reached.
  return "{\\rtf1 " + std::string(static_cast<size_t>(depth), '{') + "x" +
         std::string(static_cast<size_t>(depth), '}') + "}";
}

std::string Paragraphs(int64_t count, bool alternating) {
  std::string rtf = "{\\rtf1 ";
  // The test reads as (alternating && i % 2): odd paragraphs are centred and indented, and without
  // alternating all take the second form. \pard resets the paragraph first, so the indent does not
  // leak into the next one.
  for (int64_t i = 0; i < count; ++i)
    rtf.append(alternating && i % 2 ? "\\pard\\qc\\li720 text\\par " : "\\pard\\ql text\\par ");
  rtf.push_back('}');
  return rtf;
}

// Rows of ten cells, every other pair of cells merged horizontally.
std::string MergedTable(int64_t rows) {
  std::string rtf = "{\\rtf1 ";
  for (int64_t r = 0; r < rows; ++r) {
    rtf.append("\\trowd");
    for (int c = 0; c < 10; ++c) {
      // The merge flags belong to the next \cellx and must come before it. Columns 0 and 1, 4 and
      // 5, and 8 and 9 are joined; 2, 3, 6 and 7 stay single.
      if (c % 4 == 0) rtf.append("\\clmgf");
      if (c % 4 == 1) rtf.append("\\clmrg");
      rtf.append("\\cellx").append(std::to_string((c + 1) * 800));
    }
    // A cell merged into its neighbour still needs its own \cell, so ten are written for the ten
    // \cellx, whatever the merges.
    for (int c = 0; c < 10; ++c)
      rtf.append("\\pard\\intbl c").append(std::to_string(c)).append("\\cell ");
    rtf.append("\\row ");
  }
  rtf.push_back('}');
  return rtf;
}

// A table in the one cell of a table, `depth` levels down.
std::string NestedTables(int64_t depth) {
  std::string rtf = "{\\rtf1 ";
  for (int64_t level = 1; level <= depth; ++level)
    rtf.append("\\pard\\intbl\\itap").append(std::to_string(level)).append(" x\\nestcell ");
  // Rows are closed from the innermost outwards, because a nested row's properties follow its
  // cells. Each level above 1 ends with \nestrow and then goes on in the level around it; only
  // level 1 ends with a plain \row. Depth 32 thus gives 31 nested rows and one outer row.
  for (int64_t level = depth; level >= 1; --level) {
    const std::string itap = std::to_string(level);
    if (level == 1) {
      rtf.append("\\trowd\\cellx5000\\row ");
    } else {
      rtf.append("{\\*\\nesttableprops\\trowd\\cellx5000\\nestrow}");
      rtf.append("\\pard\\intbl\\itap").append(std::to_string(level - 1)).append(" \\nestcell ");
    }
  }
  rtf.push_back('}');
  return rtf;
}

// Distinct 16 x 16 PNG pictures as hexadecimal digits, 128 digits to a line.
std::string HexPictures(int64_t count) {
  static const char kDigits[] = "0123456789abcdef";
  std::string rtf = "{\\rtf1 ";
  for (int64_t i = 0; i < count; ++i) {
    qw::Bitmap bitmap = qw::Bitmap::Create(16, 16, qw::PixelFormat::Rgb24);
    bitmap.pixels[0] = static_cast<uint8_t>(i);
    bitmap.pixels[1] = static_cast<uint8_t>(i >> 8);
    const std::vector<uint8_t> png = qw::EncodePng(bitmap);
    // The line break ends \pich16, so that the first hexadecimal digits are not taken as part of
    // the height.
    rtf.append("{\\pict\\pngblip\\picw16\\pich16\n");
    for (size_t b = 0; b < png.size(); ++b) {
      rtf.push_back(kDigits[png[b] >> 4]);
      rtf.push_back(kDigits[png[b] & 15]);
      // Byte 63 of each run of 64 completes 128 digits. RTF readers skip line breaks within
      // picture data, so the bytes are unchanged.
      if (b % 64 == 63) rtf.push_back('\n');
    }
    rtf.append("}\\par ");
  }
  rtf.push_back('}');
  return rtf;
}

std::string Fields(int64_t count) {
  std::string rtf = "{\\rtf1 ";
  for (int64_t i = 0; i < count; ++i)
    rtf.append("a {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} b\\par ");
  rtf.push_back('}');
  return rtf;
}

std::string CorpusFile(const char* name) {
  std::ifstream in(std::string(QW_CORPUS_DIR) + "/rtf/" + name, std::ios::binary);
  // Stream buffer iterators copy the raw bytes, white space included, where formatted input would
  // skip it.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Heap bytes in use by glibc's count, ordinary and mapped blocks together, with the story pool's
// reserve replaced by the part really used. With 100 MB in use, 30 MB of it reserved by the pool
// and 12 MB of that filled, the result is 82 MB.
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
    // Taken after the empty model and the stream exist, so that neither counts towards the growth
    // caused by the read.
    const size_t before = HeapInUse();
    state.ResumeTiming();
    {
      // The inner block destroys the importer before the heap is measured, so its working memory
      // is left out of the figure, though its destruction is timed.
      qw::rtf::Importer importer(*model, std::make_shared<qw::RtfDocumentImporterOptions>());
      importer.Import(&stream);
    }
    state.PauseTiming();
    // Must come before the reset, while the document is still held. Each pass overwrites the
    // value, so the counter shows the last one.
    heap = HeapInUse() - before;
    // Freed while the timer is paused, since taking down a large document would otherwise count as
    // reading time.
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
// Half of the paragraphs have each look, so no paragraph has the same formatting as the one before
// it.
BENCHMARK(BM_AlternatingParagraphs)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_MergedTable(benchmark::State& state) { Read(state, MergedTable(state.range(0))); }
BENCHMARK(BM_MergedTable)->Arg(1'000)->Arg(2'000)->Unit(benchmark::kMillisecond);

void BM_NestedTables(benchmark::State& state) { Read(state, NestedTables(state.range(0))); }
BENCHMARK(BM_NestedTables)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_HexPictures(benchmark::State& state) { Read(state, HexPictures(state.range(0))); }
BENCHMARK(BM_HexPictures)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_Fields(benchmark::State& state) { Read(state, Fields(state.range(0))); }
BENCHMARK(BM_Fields)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

void BM_CorpusBug57031(benchmark::State& state) { Read(state, CorpusFile("lo-poi-bug57031.rtf")); }
// The file has one fixed size, so this gives a single figure and no comparison of N with 2N.
BENCHMARK(BM_CorpusBug57031)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
