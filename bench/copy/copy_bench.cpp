// The clipboard's side of copy and paste: documents of 125, 250 and 500 pages copied whole to the
// clipboard formats (rich text twice, plain text), and 1 MB of rich text pasted from the clipboard
// into a new document. Peak memory is a counter (kilobytes, the process's high-water mark) beside
// the time.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include "formats/core/document_content.h"
#include "formats/core/paste_rtf_text_command.h"
#include "formats/startup/document_engine_startup.h"
#include "model/copy/copy_selection_manager.h"
#include "model/core/selection_ranges.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "platform/input/clipboard.h"
#include "platform/input/clipboard_formats.h"
#include "platform/input/paste_source.h"
#include "story_text.h"

namespace qw {
namespace {

double PeakRssKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

std::unique_ptr<DocumentModel> NewModel() {
  InitializeDocumentEngine();
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  return model;
}

void BM_CopyPagesToClipboard(benchmark::State& state) {
  std::unique_ptr<DocumentModel> model = NewModel();
  SetDocumentPlainText(*model, PagesOfText(static_cast<int>(state.range(0))),
                       DocumentModelChangeType::LoadNewDocument);
  PieceTable& story = *model->MainPieceTable();
  CopySelectionManager manager;
  MemoryClipboard clipboard;
  for (auto _ : state) {
    DataObject data(clipboard);
    manager.CopyDocumentRange(story, SelectionRangeCollection(0, story.DocumentEndLogPosition()),
                              data);
  }
  state.counters["rtf_bytes"] =
      static_cast<double>(clipboard.GetData(ClipboardFormatNumber(u"Rich Text Format")).size());
  state.counters["peak_kb"] = PeakRssKilobytes();
}
BENCHMARK(BM_CopyPagesToClipboard)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PasteRichTextFromClipboard(benchmark::State& state) {
  // About 1 MB of rich text: plain paragraphs, every fifth word bold.
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}";
  while (rtf.size() < static_cast<size_t>(state.range(0)))
    rtf += "Pack my {\\b box} with five dozen liquor jugs; the quick brown fox.\\par\n";
  rtf += "}";
  MemoryClipboard clipboard;
  clipboard.SetData(ClipboardFormatNumber(u"Rich Text Format"), {rtf.begin(), rtf.end()});
  auto source = std::make_shared<ClipboardPasteSource>(clipboard);
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<DocumentModel> model = NewModel();
    state.ResumeTiming();
    PieceTablePasteRtfTextCommand paste(*model->MainPieceTable());
    paste.SetPasteSource(source);
    paste.Execute();
    benchmark::DoNotOptimize(model->MainPieceTable()->DocumentEndLogPosition());
  }
  state.counters["peak_kb"] = PeakRssKilobytes();
}
BENCHMARK(BM_PasteRichTextFromClipboard)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Rich text of `runs` runs (every other word bold, twenty runs a paragraph) pasted into the middle
// of a paragraph, and the paste undone and done again: each run the undo takes out costs the same
// whatever the paste's size (flat "undo_ns_per_run"), as the change anchors of the update record
// the history ids of the runs taken out at them in a gap vector, not each at the front of an array.
void BM_UndoPasteOfManyRuns(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto runs = static_cast<int32_t>(state.range(0));
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}";
  for (int32_t i = 0; i < runs / 2; ++i)
    rtf += i % 10 == 9 ? "{\\b jugs} box\\par\n" : "{\\b jugs} box ";
  rtf += "}";
  MemoryClipboard clipboard;
  clipboard.SetData(ClipboardFormatNumber(u"Rich Text Format"), {rtf.begin(), rtf.end()});
  auto source = std::make_shared<ClipboardPasteSource>(clipboard);
  double undo = 0;
  double redo = 0;
  double pasted_runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<DocumentModel> model = NewModel();
    PieceTable& story = *model->MainPieceTable();
    story.InsertText(0, u"before after");
    model->History().Clear();
    const int32_t runs_before = story.Runs().Count();
    model->Selection().SetStart(7);
    model->Selection().SetEnd(7);
    PieceTablePasteRtfTextCommand paste(story);
    paste.SetPasteSource(source);
    paste.Execute();
    pasted_runs += story.Runs().Count() - runs_before;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    model->History().Undo();
    const Clock::time_point undone = Clock::now();
    model->History().Redo();
    const Clock::time_point redone = Clock::now();
    undo += std::chrono::duration<double, std::nano>(undone - start).count();
    redo += std::chrono::duration<double, std::nano>(redone - undone).count();
  }
  state.counters["runs_pasted"] = pasted_runs / static_cast<double>(state.iterations());
  state.counters["undo_ns_per_run"] = undo / pasted_runs;
  state.counters["redo_ns_per_run"] = redo / pasted_runs;
}
BENCHMARK(BM_UndoPasteOfManyRuns)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
