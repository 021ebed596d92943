// What one typed key costs the layout, driven as the editing control drives it: the edit, the
// changed paragraph's boxes dropped, the reset told where the change starts and ends (at the row
// before the change inside a long paragraph, else at the paragraph's start), then
// rows until the page that shows the edit is complete again (the timed part). The rest of the
// document is laid out untimed, as the worker would, and the pages it lays out per key are
// reported; also in the synthetic document of the control's measuring tool. Also: one long word
// split into rows, and a very wide table, against ordinary text of the same size.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <array>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "formatter_support.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "plain_controllers.h"
#include "synthetic_document.h"

namespace qw {
namespace {

// About 11 paragraphs of five rows make a Letter page with the default section.
constexpr int32_t kParagraphsPerPage = 11;

std::unique_ptr<DocumentModel> PlainDocument(int32_t pages) {
  const std::u16string paragraph =
      u"The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs. "
      u"Sphinx of black quartz, judge my vow. How vexingly quick daft zebras jump! "
      u"The five boxing wizards jump quickly. Jackdaws love my big sphinx of quartz. "
      u"Waltz, bad nymph, for quick jigs vex. Glib jocks quiz nymph to vex dwarf.";
  std::u16string text;
  for (int32_t i = 0; i < pages * kParagraphsPerPage; ++i) text += (i ? u"\r" : u"") + paragraph;
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, text);
  return model;
}

// The page that holds the log position: the last one that starts at or before it.
int32_t PageOfPosition(PlainLayout& layout, PieceTable& story, int32_t log_position) {
  int32_t page = 0;
  while (page + 1 < layout.Pages().Count() &&
         layout.Pages().GetItem(page + 1)->GetFirstPosition(story).LogPosition() <= log_position)
    ++page;
  return page;
}

// Types a key in paragraph `paragraph` at `offset` per iteration; times the layout until the
// page of the edit is complete (the page that holds the key, not the paragraph's first one: in a
// paragraph of many pages those before the key's may stay as they were); counts the pages laid
// out until the story is done.
void TypeKeys(benchmark::State& state, DocumentModel& model, int32_t paragraph, int32_t offset) {
  PieceTable& story = *model.MainPieceTable();
  PlainLayout layout(model);
  layout.FormatToEnd();
  int64_t pages_laid_out = 0;
  layout.Controller().PageFormattingComplete().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs&) {
        ++pages_laid_out;
      });
  const int32_t page =
      PageOfPosition(layout, story, story.Paragraphs()[paragraph]->LogPosition() + offset);
  for (auto _ : state) {
    const int32_t at = story.Paragraphs()[paragraph]->LogPosition() + offset;
    story.InsertText(at, u"x");
    layout.InvalidateParagraph(paragraph);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, paragraph));
    layout.FormatUntilPageComplete(page);
    state.PauseTiming();
    layout.FormatToEnd();
    state.ResumeTiming();
  }
  state.counters["pages"] = layout.Pages().Count();
  state.counters["worker_pages_per_key"] =
      static_cast<double>(pages_laid_out) / static_cast<double>(state.iterations());
}

// Arguments: pages, then where the key goes (0 the first paragraph, 1 the middle one, 2 the last).
void BM_KeystrokeInPlainDocument(benchmark::State& state) {
  std::unique_ptr<DocumentModel> model = PlainDocument(static_cast<int32_t>(state.range(0)));
  const int32_t count = model->MainPieceTable()->Paragraphs().Count();
  const int32_t paragraph = state.range(1) == 0 ? 0 : state.range(1) == 1 ? count / 2 : count - 1;
  TypeKeys(state, *model, paragraph, 3);
}
BENCHMARK(BM_KeystrokeInPlainDocument)
    ->ArgsProduct({{10, 100, 500, 1000}, {0, 1, 2}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The measuring tools' synthetic document of `range(0)` pages: tables and floating objects on
// most pages. A key 40 characters into the first paragraph outside a table from the middle on.
void BM_KeystrokeInSyntheticDocument(benchmark::State& state) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  bench::FillSynthetic(*model, static_cast<int32_t>(state.range(0)));
  const auto& paragraphs = model->MainPieceTable()->Paragraphs();
  int32_t paragraph = paragraphs.Count() / 2;
  while (paragraph + 1 < paragraphs.Count() &&
         (paragraphs[paragraph]->IsInCell() || paragraphs[paragraph]->Length() < 41))
    ++paragraph;
  TypeKeys(state, *model, paragraph, 40);
}
BENCHMARK(BM_KeystrokeInSyntheticDocument)
    ->Arg(50)
    ->Arg(500)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Enter 40 characters into the same paragraph of the synthetic document, per iteration; times
// the layout until the page of the edit is complete. Counts the pages laid out until the story is
// done, the pages after the edited one that start where a page started before the Enter (one
// character later), and how far the first of them is from the edited page: layout may stop
// there, where what goes on over the page end is as before too.
void BM_EnterInSyntheticDocument(benchmark::State& state) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  bench::FillSynthetic(*model, static_cast<int32_t>(state.range(0)));
  PieceTable& story = *model->MainPieceTable();
  const auto& paragraphs = story.Paragraphs();
  int32_t paragraph = paragraphs.Count() / 2;
  while (paragraph + 1 < paragraphs.Count() &&
         (paragraphs[paragraph]->IsInCell() || paragraphs[paragraph]->Length() < 41))
    ++paragraph;
  PlainLayout layout(*model);
  layout.FormatToEnd();
  int64_t pages_laid_out = 0;
  layout.Controller().PageFormattingComplete().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs&) {
        ++pages_laid_out;
      });
  const auto first_positions = [&] {
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < layout.Pages().Count(); ++i)
      positions.push_back(layout.Pages().GetItem(i)->GetFirstPosition(story).LogPosition());
    return positions;
  };
  int64_t pages_as_before = 0;
  int64_t pages_to_first_as_before = 0;
  for (auto _ : state) {
    const int32_t at = paragraphs[paragraph]->LogPosition() + 40;
    const int32_t page = PageOfPosition(layout, story, at);
    state.PauseTiming();
    const std::vector<int32_t> before = first_positions();
    state.ResumeTiming();
    story.InsertParagraph(at);
    layout.InvalidateParagraph(paragraph);
    layout.InvalidateParagraph(paragraph + 1);
    layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, paragraph),
                     DocumentModelPosition::FromParagraphEnd(&story, paragraph + 1));
    layout.FormatUntilPageComplete(page);
    state.PauseTiming();
    layout.FormatToEnd();
    const std::vector<int32_t> after = first_positions();
    size_t first_as_before = after.size();
    for (size_t i = static_cast<size_t>(page) + 1; i < after.size(); ++i) {
      if (!std::binary_search(before.begin(), before.end(), after[i] - 1)) continue;
      ++pages_as_before;
      first_as_before = std::min(first_as_before, i);
    }
    pages_to_first_as_before += static_cast<int64_t>(first_as_before) - page;
    state.ResumeTiming();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["pages"] = layout.Pages().Count();
  state.counters["worker_pages_per_key"] = static_cast<double>(pages_laid_out) / iterations;
  state.counters["pages_starting_as_before"] = static_cast<double>(pages_as_before) / iterations;
  // From the edited page to the first that starts as before (to the story's end: none).
  state.counters["pages_to_first_as_before"] =
      static_cast<double>(pages_to_first_as_before) / iterations;
}
BENCHMARK(BM_EnterInSyntheticDocument)
    ->Arg(50)
    ->Arg(500)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A key in row `range(1)` (from 0) of a table of `range(0)` rows of four cells: the second row,
// and the middle row of 4,000, which a restart from the table's start lays out page by page up
// to it.
void BM_KeystrokeInLongTable(benchmark::State& state) {
  const auto rows = static_cast<int32_t>(state.range(0));
  const auto row = static_cast<int32_t>(state.range(1));
  constexpr int32_t kCells = 4;
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int32_t i = 0; i < rows * kCells + 1; ++i) text += i ? u"\rcell text" : u"cell text";
  SetStoryText(*model, text);
  ConvertParagraphsToTable(*model->MainPieceTable(), 0, rows, kCells);
  TypeKeys(state, *model, row * kCells + 1, 2);
}
BENCHMARK(BM_KeystrokeInLongTable)
    ->Args({4000, 1})
    ->Args({4000, 2000})
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// A model of one paragraph of words, `bytes` bytes of text, and its text.
std::pair<std::u16string, std::unique_ptr<DocumentModel>> LongParagraphModel(size_t bytes) {
  std::u16string text;
  while (text.size() < bytes / 2) text += u"lorem ipsum dolor sit amet ";
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, text);
  return {std::move(text), std::move(model)};
}

// A key in the middle of one paragraph of `range(0)` bytes of words without a break.
void BM_KeystrokeInLongParagraph(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  const auto [text, model] = LongParagraphModel(bytes);
  TypeKeys(state, *model, 0, static_cast<int32_t>(text.size() / 2));
}
BENCHMARK(BM_KeystrokeInLongParagraph)->Arg(2 << 20)->Iterations(3)->Unit(benchmark::kMillisecond);

// One key at each of carets that move back and forth around the middle of the long paragraph, a
// few pages apart: every key is the first at its caret.
void BM_FirstKeysAtNewCaretsInLongParagraph(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  const auto [text, model] = LongParagraphModel(bytes);
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  const auto middle = static_cast<int32_t>(text.size() / 2);
  constexpr std::array<int32_t, 6> kCarets = {0, 20'000, -30'000, 10'000, -10'000, 40'000};
  size_t key = 0;
  for (auto _ : state) {
    const int32_t at = middle + kCarets[key++ % kCarets.size()];
    const int32_t page = PageOfPosition(layout, story, at);
    story.InsertText(at, u"x");
    layout.InvalidateParagraph(0);
    layout.ResetFromChange(DocumentModelPosition::FromLogPosition(&story, at),
                           DocumentModelPosition::FromParagraphEnd(&story, 0));
    layout.FormatUntilPageComplete(page);
    state.PauseTiming();
    layout.FormatToEnd();
    state.ResumeTiming();
  }
  state.counters["pages"] = layout.Pages().Count();
}
BENCHMARK(BM_FirstKeysAtNewCaretsInLongParagraph)
    ->Arg(2 << 20)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

// Keys typed one after another at a caret in the middle of the long paragraph, reset as the
// window's change handler resets them: told the start of the run the model records the change
// in (the typed run), it restarted at the paragraph's start (range(1) 0) and now restarts at the
// row before that run's start (1).
void BM_KeystrokeInLongParagraphAsTheWindowResets(benchmark::State& state) {
  const auto bytes = static_cast<size_t>(state.range(0));
  const bool from_row = state.range(1) == 1;
  const auto [text, model] = LongParagraphModel(bytes);
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  int32_t at = static_cast<int32_t>(text.size() / 2);
  int32_t key_page = 0;
  while (key_page + 1 < layout.Pages().Count() &&
         layout.Pages().GetItem(key_page + 1)->GetFirstPosition(story).LogPosition() <= at)
    ++key_page;
  // The first key splits the run it falls in; the keys after it go into the typed run.
  int64_t pages_laid_out = 0;
  layout.Controller().PageFormattingComplete().Add(
      [&](DocumentFormattingController*, const PageFormattingCompleteEventArgs&) {
        ++pages_laid_out;
      });
  story.InsertText(at++, u"x");
  layout.InvalidateParagraph(0);
  layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, 0),
                   DocumentModelPosition::FromParagraphEnd(&story, 0));
  layout.FormatToEnd();
  pages_laid_out = 0;
  int64_t key_pages = 0;
  for (auto _ : state) {
    story.InsertText(at, u"x");
    const DocumentModelPosition change = DocumentModelPosition::FromRunStart(
        &story, DocumentModelPosition::FromLogPosition(&story, at).RunIndex());
    ++at;
    layout.InvalidateParagraph(0);
    if (from_row)
      layout.ResetFromChange(change, DocumentModelPosition::FromParagraphEnd(&story, 0));
    else
      layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, 0),
                       DocumentModelPosition::FromParagraphEnd(&story, 0));
    layout.FormatUntilPageComplete(key_page);
    state.PauseTiming();
    key_pages += pages_laid_out;
    layout.FormatToEnd();
    pages_laid_out = 0;
    state.ResumeTiming();
  }
  state.counters["pages"] = layout.Pages().Count();
  state.counters["key_page"] = key_page;
  // The pages laid out until the key's page is complete.
  state.counters["pages_per_key"] =
      static_cast<double>(key_pages) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeystrokeInLongParagraphAsTheWindowResets)
    ->Args({2 << 20, 0})
    ->Args({2 << 20, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

enum class Paragraph { OneWord, Words, OneRandomWord, RandomWords };

// One paragraph of `range(0)` characters: a single word (split by width into rows) or words, of
// one letter and a repeated phrase, or of random letters (no row of a random word is measured
// before, and no word twice).
void LayOutOneParagraph(benchmark::State& state, Paragraph kind) {
  const auto length = static_cast<size_t>(state.range(0));
  std::u16string text;
  if (kind == Paragraph::OneWord) {
    text.assign(length, u'w');
  } else if (kind == Paragraph::Words) {
    while (text.size() < length) text += u"lorem ipsum dolor sit amet ";
    text.resize(length);
  } else {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> word_length(2, 10);
    int32_t letters_left = word_length(random);
    while (text.size() < length) {
      if (kind == Paragraph::RandomWords && letters_left-- == 0) {
        text += u' ';
        letters_left = word_length(random);
      } else {
        text += static_cast<char16_t>(u'a' + letter(random));
      }
    }
  }
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, text);
  int32_t pages = 0;
  for (auto _ : state) {
    PlainLayout layout(*model);
    layout.FormatToEnd();
    pages = layout.Pages().Count();
  }
  state.counters["pages"] = pages;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(length) * 2);
}
void BM_LayOutOneLongWord(benchmark::State& state) {
  LayOutOneParagraph(state, Paragraph::OneWord);
}
void BM_LayOutWordsOfTheSameLength(benchmark::State& state) {
  LayOutOneParagraph(state, Paragraph::Words);
}
void BM_LayOutOneLongWordOfRandomLetters(benchmark::State& state) {
  LayOutOneParagraph(state, Paragraph::OneRandomWord);
}
void BM_LayOutRandomWordsOfTheSameLength(benchmark::State& state) {
  LayOutOneParagraph(state, Paragraph::RandomWords);
}
BENCHMARK(BM_LayOutOneLongWord)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutWordsOfTheSameLength)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutOneLongWordOfRandomLetters)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutRandomWordsOfTheSameLength)->Arg(100'000)->Unit(benchmark::kMillisecond);

// `rows` rows of `cells` cells; with `merged`, every cell of the first row is merged with the
// cells below it.
void LayOutWideTable(benchmark::State& state, int32_t rows, bool merged) {
  const auto cells = static_cast<int32_t>(state.range(0));
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  std::u16string text;
  for (int32_t i = 0; i < rows * cells + 1; ++i) text += i ? u"\rc" : u"c";
  SetStoryText(*model, text);
  Table& table = *ConvertParagraphsToTable(*model->MainPieceTable(), 0, rows, cells);
  for (int32_t r = 0; merged && r < rows; ++r)
    for (int32_t c = 0; c < cells; ++c)
      table.Rows().GetItem(r)->GetCell(c)->SetVerticalMerging(r == 0 ? MergingState::Restart
                                                                     : MergingState::Continue);
  for (auto _ : state) {
    PlainLayout layout(*model);
    layout.FormatToEnd();
    benchmark::DoNotOptimize(layout.Pages().Count());
  }
}
// One row of `range(0)` cells.
void BM_LayOutWideTable(benchmark::State& state) { LayOutWideTable(state, 1, false); }
BENCHMARK(BM_LayOutWideTable)
    ->Arg(1000)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Two rows of `range(0)` cells, each cell of the first row merged with the one below.
void BM_LayOutWideMergedTable(benchmark::State& state) { LayOutWideTable(state, 2, true); }
BENCHMARK(BM_LayOutWideMergedTable)
    ->Arg(5000)
    ->Arg(10'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
