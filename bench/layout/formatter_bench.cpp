// The inner loop of layout at N and 2N: the character pass over a story, the row pass of a
// 1,000-paragraph story (rows per second), splitting one long word over rows (linear in its
// length), and a row of tabs against a paragraph with 1,000 tab stops.
#include <benchmark/benchmark.h>

#include <string>

#include "formatter_support.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/formatting/document_settings.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

// At 300 units to the inch, 6.5 * 300 = 1950 wide and 9 * 300 = 2700 high.
constexpr Rect kColumn{0, 0, 1950, 2700};  // 6.5 by 9 inches in documents

// The mark goes between copies and not after the last, so a count of 3 gives three copies and two
// marks. BM_CharacterPass relies on this when it formats paragraphs 0 to count - 1.
std::u16string Paragraphs(int count) {
  const std::u16string paragraph =
      u"The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs. "
      u"Sphinx of black quartz, judge my vow.";
  std::u16string text;
  for (int i = 0; i < count; ++i) text += (i ? u"\r" : u"") + paragraph;
  return text;
}

void BM_CharacterPass(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, Paragraphs(count));
  // Built once outside the loop, so its construction is not timed and every iteration formats the
  // same paragraphs again on one layout.
  StoryLayout layout(*model, kColumn);
  int64_t characters = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < count; ++i) layout.FormatCharacters(i);
    // Summed over the iterations, so the total needs no multiplying by their number below.
    characters += model->MainPieceTable()->DocumentEndLogPosition();
  }
  state.SetItemsProcessed(characters);
}
BENCHMARK(BM_CharacterPass)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FormatNextRow(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, Paragraphs(count));
  int64_t rows = 0;
  for (auto _ : state) {
    // A new layout in each iteration makes FormatAll start from nothing; building it is part of
    // the time.
    StoryLayout layout(*model, kColumn);
    layout.FormatAll();
    rows += layout.RowCount();
  }
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_FormatNextRow)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The text has no space to break at. Items are characters, so the rate stays level from 1,000 to
// 200,000 if the split is linear.
void BM_LongWordSplit(benchmark::State& state) {
  const auto length = static_cast<size_t>(state.range(0));
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, std::u16string(length, u'x'));
  int64_t rows = 0;
  for (auto _ : state) {
    StoryLayout layout(*model, kColumn);
    layout.FormatAll();
    rows += layout.RowCount();
  }
  state.SetItemsProcessed(static_cast<int64_t>(length) * state.iterations());
  // The sum over all iterations is divided back to the rows of a single layout.
  state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongWordSplit)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// The argument sets both the tabs in the text and the stops of the paragraph, so doubling it would
// quadruple the work if each tab scanned all the stops.
void BM_ManyTabStops(benchmark::State& state) {
  const auto stops = static_cast<int32_t>(state.range(0));
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  model->DocumentSettings().SetDefaultTabWidth(720);
  std::u16string text;
  for (int32_t i = 0; i < stops; ++i) text += u"a\t";
  SetStoryText(*model, text);
  std::vector<TabInfo> tabs;
  // Counting from 1 puts the stops in ascending order at 144, 288 and so on, with none at 0.
  for (int32_t i = 1; i <= stops; ++i) tabs.emplace_back(i * 144);
  model->MainPieceTable()->Paragraphs()[0]->SetOwnTabs(TabFormattingInfo(std::move(tabs)));
  for (auto _ : state) {
    StoryLayout layout(*model, kColumn);
    layout.FormatAll();
    benchmark::DoNotOptimize(layout.RowCount());
  }
  state.SetItemsProcessed(static_cast<int64_t>(stops) * state.iterations());
}
BENCHMARK(BM_ManyTabStops)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
