// Deleting content where fields, bookmarks and tables are many: single deletes must not cost more
// per delete as the fields and bookmarks grow, and one long delete over many tables must stay
// linear in what it deletes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"

namespace qw {
namespace {

std::u16string Paragraphs(int count, std::u16string_view text) {
  std::u16string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += u'\r';
    out += text;
  }
  return out;
}

// `count` paragraphs of `text`, each with a bookmark over its characters 2 to 4 and, with
// `fields`, a field over its characters 5 to 8.
std::unique_ptr<DocumentModel> MarkedParagraphs(int count, std::u16string_view text, bool fields) {
  auto model = DocumentModel::Create();
  SetDocumentPlainText(*model, Paragraphs(count, text), DocumentModelChangeType::LoadNewDocument);
  PieceTable& main = *model->MainPieceTable();
  for (int p = count - 1; p >= 0; --p) {
    const int32_t start = main.Paragraphs()[p]->LogPosition();
    if (fields) main.CreateFieldWithResult(start + 5, start + 9, 2)->SetIsCodeView(false);
    const std::string number = std::to_string(p);
    main.Marks().CreateBookmark(start + 2, 3, u"b" + std::u16string(number.begin(), number.end()));
  }
  model->History().Clear();
  return model;
}

// `count` paragraphs "abcdeCODErefgh", each with a field over "CODEre" and a bookmark over "cde".
std::unique_ptr<DocumentModel> FieldsAndBookmarks(int count) {
  return MarkedParagraphs(count, u"abcdeCODErefgh", true);
}

// Two single deletes in each paragraph, before its field: 2 x `count` deletes in all.
void BM_SingleDeletesAmongFieldsAndBookmarks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<DocumentModel> model = FieldsAndBookmarks(count);
    PieceTable& main = *model->MainPieceTable();
    state.ResumeTiming();
    for (int p = 0; p < count; ++p) {
      const int32_t start = main.Paragraphs()[p]->LogPosition();
      main.DeleteContent(start, 1);
      main.DeleteContent(start, 1);
    }
    benchmark::DoNotOptimize(main.DocumentEndLogPosition());
  }
  state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_SingleDeletesAmongFieldsAndBookmarks)
    ->Arg(2'500)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// `count` paragraphs "abcdefgh", each with a bookmark over "cde"; each delete takes "bcdef" and
// the bookmark with it, so the bookmarks go one by one among the others.
void BM_DeletesTakingBookmarks(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<DocumentModel> model = MarkedParagraphs(count, u"abcdefgh", false);
    PieceTable& main = *model->MainPieceTable();
    state.ResumeTiming();
    for (int p = 0; p < count; ++p) main.DeleteContent(main.Paragraphs()[p]->LogPosition() + 1, 5);
    if (main.Marks().Bookmarks().Count() != 0) state.SkipWithError("a bookmark was left");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DeletesTakingBookmarks)
    ->Arg(5'000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// `tables` tables of four one-cell rows, each after a paragraph of text; every paragraph holds
// 100 characters, so 200 tables make 100,000 characters.
std::unique_ptr<DocumentModel> Tables(int tables) {
  auto model = DocumentModel::Create();
  const std::u16string line(100, u'x');
  SetDocumentPlainText(*model, Paragraphs(tables * 5 + 1, line),
                       DocumentModelChangeType::LoadNewDocument);
  PieceTable& main = *model->MainPieceTable();
  for (int t = 0; t < tables; ++t) ConvertParagraphsToTable(main, t * 5 + 1, 4, 1);
  model->History().Clear();
  return model;
}

void BM_OneDeleteOverManyTables(benchmark::State& state) {
  const int tables = static_cast<int>(state.range(0));
  int32_t length = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<DocumentModel> model = Tables(tables);
    PieceTable& main = *model->MainPieceTable();
    length = main.DocumentEndLogPosition();
    state.ResumeTiming();
    main.DeleteContent(0, length);
    benchmark::DoNotOptimize(main.DocumentEndLogPosition());
  }
  state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_OneDeleteOverManyTables)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
