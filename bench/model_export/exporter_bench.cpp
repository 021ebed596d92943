// The document walk writers build on, over a document of N pages (ten paragraphs a page) with
// five bookmarks a page that start and end inside runs, at N and 2N pages. The walk splits runs
// at the bookmark ends and takes the splits back afterwards; its cost should grow in step with
// the document.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/export/document_model_exporter.h"
#include "model/marks/piece_table_marks.h"

namespace qw {
namespace {

constexpr int32_t kParagraphsPerPage = 10;
constexpr int32_t kBookmarksPerPage = 5;

class CountingExporter : public DocumentModelExporter {
 public:
  explicit CountingExporter(qw::DocumentModel& model) : DocumentModelExporter(&model, nullptr) {}
  void Export(Stream&) override { Export(); }
  using DocumentModelExporter::Export;
  int64_t text_runs = 0;
  int64_t bookmark_ends = 0;

 protected:
  std::u16string ClassName() const override { return u"CountingExporter"; }
  void ExportTextRun(const TextRun&) override { ++text_runs; }
  void ExportBookmarkStart(const Bookmark&) override { ++bookmark_ends; }
  void ExportBookmarkEnd(const Bookmark&) override { ++bookmark_ends; }
};

std::unique_ptr<DocumentModel> Document(int32_t pages) {
  auto model = DocumentModel::Create();
  const std::u16string line = u"The quick brown fox jumps over the lazy dog near the river.";
  std::u16string text;
  for (int32_t p = 0; p < pages * kParagraphsPerPage; ++p) text += line + u"\r\n";
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  PieceTable& story = *model->MainPieceTable();
  const auto paragraph_length = static_cast<int32_t>(line.size()) + 1;
  for (int32_t b = 0; b < pages * kBookmarksPerPage; ++b) {
    const int32_t start = b * 2 * paragraph_length + 4;
    const std::string name = "b" + std::to_string(b);
    story.Marks().CreateBookmark(start, paragraph_length, std::u16string(name.begin(), name.end()));
  }
  model->History().Clear();
  return model;
}

void BM_WalkDocument(benchmark::State& state) {
  const auto pages = static_cast<int32_t>(state.range(0));
  auto model = Document(pages);
  for (auto _ : state) {
    CountingExporter exporter(*model);
    exporter.Export();
    benchmark::DoNotOptimize(exporter.text_runs);
    benchmark::DoNotOptimize(exporter.bookmark_ends);
  }
  state.counters["bookmarks"] = pages * kBookmarksPerPage;
}
BENCHMARK(BM_WalkDocument)->Arg(2000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
