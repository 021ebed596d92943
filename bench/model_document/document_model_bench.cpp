// Builds a 500-page document (about 1 M characters in 20 k paragraphs of 5 runs each) and looks
// paragraphs and runs up by position; also measures what empty note stories cost. Figures go to
// standard error as key=value lines, then Google Benchmark times the lookups.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/core/chunked_string_builder.h"
#include "model/core/paragraph_base.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace {

constexpr int32_t kParagraphs = 20000;
constexpr int32_t kRunsPerParagraph = 5;
constexpr int32_t kRunLength = 10;

long PeakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::unique_ptr<qw::DocumentModel> BuildDocument() {
  auto model = qw::DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  qw::PieceTable* pt = model->MainPieceTable();
  const std::u16string text(kRunLength - 1, u'x');
  model->BeginUpdate();
  for (int32_t p = 0; p < kParagraphs; ++p) {
    for (int32_t r = 0; r < kRunsPerParagraph; ++r) {
      int32_t end = pt->DocumentEndLogPosition();
      int32_t paragraph_index = pt->Paragraphs().Count() - 1;
      model->ResetMerging();  // each run its own formatting: a run per insertion
      pt->InsertTextCore(paragraph_index, end, r + 1 < kRunsPerParagraph ? text + u" " : text,
                         false);
    }
    pt->InsertParagraphCore(pt->Paragraphs().Count() - 1, pt->DocumentEndLogPosition(), false);
  }
  model->EndUpdate();
  return model;
}

qw::DocumentModel& Document() {
  static std::unique_ptr<qw::DocumentModel> model = [] {
    long before = PeakRssKilobytes();
    auto start = std::chrono::steady_clock::now();
    auto built = BuildDocument();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    qw::PieceTable* pt = built->MainPieceTable();
    std::fprintf(stderr, "characters=%d\nparagraphs=%d\nruns=%d\nbuild_seconds=%.3f\n",
                 pt->DocumentEndLogPosition() + 1, pt->Paragraphs().Count(), pt->Runs().Count(),
                 seconds);
    std::fprintf(stderr, "peak_rss_kb=%ld\nbuild_rss_growth_kb=%ld\n", PeakRssKilobytes(),
                 PeakRssKilobytes() - before);
    return built;
  }();
  return *model;
}

void BM_FindParagraphByPosition(benchmark::State& state) {
  qw::PieceTable* pt = Document().MainPieceTable();
  std::mt19937 rng(42);
  std::uniform_int_distribution<int32_t> pos(0, pt->DocumentEndLogPosition());
  for (auto _ : state) benchmark::DoNotOptimize(pt->FindParagraphIndex(pos(rng)));
}
BENCHMARK(BM_FindParagraphByPosition);

void BM_FindRunByPosition(benchmark::State& state) {
  qw::PieceTable* pt = Document().MainPieceTable();
  std::mt19937 rng(42);
  std::uniform_int_distribution<int32_t> pos(0, pt->DocumentEndLogPosition());
  for (auto _ : state)
    benchmark::DoNotOptimize(qw::DocumentModelPosition::FromLogPosition(pt, pos(rng)));
}
BENCHMARK(BM_FindRunByPosition);

void BM_ParagraphByIndex(benchmark::State& state) {
  qw::PieceTable* pt = Document().MainPieceTable();
  std::mt19937 rng(42);
  std::uniform_int_distribution<int32_t> index(0, pt->Paragraphs().Count() - 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(pt->Paragraphs().GetItem(index(rng))->LogPosition());
}
BENCHMARK(BM_ParagraphByIndex);

// A paragraph's own index, asked of paragraphs in random order (found once, before timing).
void BM_IndexOfParagraph(benchmark::State& state) {
  qw::PieceTable* pt = Document().MainPieceTable();
  std::mt19937 rng(42);
  std::uniform_int_distribution<int32_t> index(0, pt->Paragraphs().Count() - 1);
  std::vector<const qw::Paragraph*> paragraphs(4096);
  for (const qw::Paragraph*& paragraph : paragraphs) paragraph = pt->Paragraphs()[index(rng)];
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(paragraphs[next]->Index());
    next = (next + 1) % paragraphs.size();
  }
}
BENCHMARK(BM_IndexOfParagraph);

// Typing one character in the middle of the document: the paragraph shift touches one path.
void BM_TypeInTheMiddle(benchmark::State& state) {
  qw::DocumentModel& model = Document();
  qw::PieceTable* pt = model.MainPieceTable();
  int32_t middle = pt->DocumentEndLogPosition() / 2;
  for (auto _ : state) pt->InsertText(middle, u"a");
}
BENCHMARK(BM_TypeInTheMiddle);

// Resident memory hides untouched storage, so the text buffers' reserved capacity is reported
// as well: it is the address space the stories hold.
void EmptyNoteStoriesCost() {
  long before = PeakRssKilobytes();
  auto model = qw::DocumentModel::Create();
  for (int i = 0; i < 1000; ++i) model->Stories().CreateFootNote();
  int64_t reserved_bytes = 0;
  for (qw::CustomPieceTable* story : model->GetPieceTables(true))
    reserved_bytes += static_cast<qw::SimplePieceTable*>(story)->TextBuffer().Capacity() * 2;
  std::fprintf(stderr,
               "note_stories=1000\nnote_stories_rss_growth_kb=%ld\n"
               "note_stories_text_reserved_kb=%lld\n",
               PeakRssKilobytes() - before, static_cast<long long>(reserved_bytes / 1024));
}

}  // namespace

int main(int argc, char** argv) {
  EmptyNoteStoriesCost();
  Document();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
