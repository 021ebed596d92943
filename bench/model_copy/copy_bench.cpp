// Copying content out of a large document and inserting it back: a story of 10 MB of text
// (5,000,000 UTF-16 characters) holding 500 tables of 2 x 2 cells is copied whole into a new
// model, and that model is inserted in the middle of another story; then the same at twice the
// size. Peak memory is reported as a counter (kilobytes, the process's high-water mark, so the
// larger size is measured after the smaller) next to the time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <map>
#include <memory>
#include <string>

#include "model/copy/document_model_copy_command.h"
#include "model/copy/insert_converted_content.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/editing/copy_fields_operation.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"

namespace qw {
namespace {

constexpr int32_t kTextPerBlock = 10000;  // characters before each table

double PeakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

std::unique_ptr<DocumentModel> BuildSource(int32_t tables) {
  auto model = DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  PieceTable& story = *model->MainPieceTable();
  const std::u16string text(kTextPerBlock, u'x');
  model->BeginUpdate();
  for (int32_t t = 0; t < tables; ++t) {
    story.InsertTextCore(story.Paragraphs().Count() - 1, story.DocumentEndLogPosition(), text,
                         false);
    story.InsertParagraphCore(story.Paragraphs().Count() - 1, story.DocumentEndLogPosition(),
                              false);
    const int32_t first_cell = story.Paragraphs().Count() - 1;
    for (int32_t c = 0; c < 4; ++c) {
      story.InsertTextCore(story.Paragraphs().Count() - 1, story.DocumentEndLogPosition(), u"cell",
                           false);
      story.InsertParagraphCore(story.Paragraphs().Count() - 1, story.DocumentEndLogPosition(),
                                false);
    }
    TableCellsManagerOf(story).CreateTableCore(first_cell, 2, 2);
  }
  model->EndUpdate();
  return model;
}

// One source of each size, built on first use and kept for the other benchmark.
DocumentModel& Source(int32_t tables) {
  static std::map<int32_t, std::unique_ptr<DocumentModel>> models;
  std::unique_ptr<DocumentModel>& model = models[tables];
  if (!model) model = BuildSource(tables);
  return *model;
}

void BM_CopyLargeRangeOut(benchmark::State& state) {
  DocumentModel& source = Source(static_cast<int32_t>(state.range(0)));
  const int32_t length = source.MainPieceTable()->DocumentEndLogPosition();
  for (auto _ : state) {
    auto target = DocumentModel::Create();
    DocumentModelCopyOptions options(0, length);
    DocumentModelCopyCommand command(*source.MainPieceTable(), *target, options);
    command.SetSuppressFieldsUpdate(true);
    command.Execute();
    benchmark::DoNotOptimize(target->MainPieceTable()->Runs().Count());
  }
  state.counters["characters"] = length;
  state.counters["peak_rss_kb"] = PeakRssKilobytes();
}
BENCHMARK(BM_CopyLargeRangeOut)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InsertLargeModelMidStory(benchmark::State& state) {
  DocumentModel& source = Source(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto target = DocumentModel::Create();
    target->MainPieceTable()->InsertText(0, u"before and after");
    state.ResumeTiming();
    PieceTableInsertContentConvertedToDocumentModelCommand command(
        *target->MainPieceTable(), source, 7, RichEditInsertOptions::KeepSourceFormatting, false);
    command.SetSuppressFieldsUpdate(true);
    command.Execute();
    benchmark::DoNotOptimize(target->MainPieceTable()->Runs().Count());
  }
  state.counters["peak_rss_kb"] = PeakRssKilobytes();
}
BENCHMARK(BM_InsertLargeModelMidStory)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
