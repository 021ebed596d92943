// Editing and plain-text loading on documents of realistic size. A page is about 2,000 characters
// in 40 paragraphs; typing must cost the same per keystroke whatever the document's length.
#include <benchmark/benchmark.h>

#include <string>

#include "base/stream.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/simple_paragraph.h"
#include "story_text.h"

namespace qw {
namespace {

// Typing: one character per keystroke, each its own update and undo step.
void TypeAt(benchmark::State& state, bool middle) {
  auto model = DocumentModel::Create();
  SetDocumentPlainText(*model, PagesOfText(static_cast<int>(state.range(0))),
                       DocumentModelChangeType::LoadNewDocument);
  PieceTable& main = *model->MainPieceTable();
  int32_t position = middle
                         ? main.Paragraphs().GetItem(main.Paragraphs().Count() / 2)->LogPosition()
                         : main.DocumentEndLogPosition();
  for (auto _ : state) {
    main.InsertText(position, u"x");
    ++position;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TypeAtEnd(benchmark::State& state) { TypeAt(state, false); }
void BM_TypeInMiddle(benchmark::State& state) { TypeAt(state, true); }
BENCHMARK(BM_TypeAtEnd)->Arg(1)->Arg(500)->Iterations(10000);
BENCHMARK(BM_TypeInMiddle)->Arg(1)->Arg(500)->Iterations(10000);

// Typing in the middle of one paragraph cut into `runs` one-character runs, as text pasted from
// many sources or formatted word by word is; a keystroke must not walk the paragraph's runs.
void BM_TypeInParagraphOfManyRuns(benchmark::State& state) {
  const auto runs = static_cast<int32_t>(state.range(0));
  auto model = DocumentModel::Create();
  PieceTable& main = *model->MainPieceTable();
  main.InsertText(0, std::u16string(static_cast<size_t>(runs), u'a'));
  for (int32_t i = 0; i + 1 < runs; ++i) main.SplitTextRun(0, i, 1);
  int32_t position = runs / 2;
  for (auto _ : state) {
    main.InsertText(position, u"x");
    ++position;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeInParagraphOfManyRuns)->Arg(10000)->Arg(20000)->Iterations(10000);

// Deleting a 100-page range from the middle of a 500-page document, then undoing it; a fresh
// document for every round, set up outside the measured time.
void BM_DeleteAndUndo100Pages(benchmark::State& state) {
  const std::u16string text = PagesOfText(500);
  for (auto _ : state) {
    state.PauseTiming();
    auto model = DocumentModel::Create();
    SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
    PieceTable& main = *model->MainPieceTable();
    const int32_t first = main.Paragraphs().GetItem(200 * kBenchParagraphsPerPage)->LogPosition();
    const int32_t last = main.Paragraphs().GetItem(300 * kBenchParagraphsPerPage)->LogPosition();
    state.ResumeTiming();
    main.DeleteContent(first, last - first);
    model->Undo();
    benchmark::DoNotOptimize(main.Paragraphs().Count());
  }
}
BENCHMARK(BM_DeleteAndUndo100Pages)->Unit(benchmark::kMillisecond)->Iterations(5);

// About 10 MB of plain text (5,000 pages).
std::string TenMegabytesOfText() {
  std::string text;
  const std::string line = "Plain text line with some words in it, for loading and saving.\r\n";
  while (text.size() < 10 * 1024 * 1024) text += line;
  return text;
}

void BM_LoadPlainText10MB(benchmark::State& state) {
  RegisterPlainTextFileFormats();
  const std::string bytes = TenMegabytesOfText();
  for (auto _ : state) {
    auto model = DocumentModel::Create();
    AddDocumentFormatServices(*model);
    MemoryStream stream(bytes);
    LoadDocument(*model, stream, RichEditDocumentFormat::PlainText, u"");
    benchmark::DoNotOptimize(model->MainPieceTable()->Paragraphs().Count());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadPlainText10MB)->Unit(benchmark::kMillisecond);

void BM_SavePlainText10MB(benchmark::State& state) {
  RegisterPlainTextFileFormats();
  const std::string bytes = TenMegabytesOfText();
  auto model = DocumentModel::Create();
  AddDocumentFormatServices(*model);
  MemoryStream in(bytes);
  LoadDocument(*model, in, RichEditDocumentFormat::PlainText, u"");
  for (auto _ : state) {
    MemoryStream out;
    SaveDocument(*model, out, RichEditDocumentFormat::PlainText, u"");
    benchmark::DoNotOptimize(out.Size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_SavePlainText10MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
