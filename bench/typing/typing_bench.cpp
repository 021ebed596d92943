// A keystroke and a Backspace at page 250 of a 500-page document, through the editing commands
// (the delete child, the insert core, one undo step each), with p50 and p99 of the single
// commands. The layout up to the visible result is not in these figures: the editing control
// that tells its views what an edit changed comes later. And what the undo history keeps of each
// Enter + Backspace pair in the middle of one long paragraph.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "commands/editing/delete_commands.h"
#include "commands/editing/insert_commands.h"
#include "commands/editing/keyboard_commands.h"
#include "fake_control.h"
#include "model/core/history.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "peak_rss.h"
#include "story_text.h"

namespace qw {
namespace {

std::unique_ptr<testing::FakeControl> LongDocument(int pages) {
  auto model = DocumentModel::Create();
  SetDocumentPlainText(*model, PagesOfText(pages), DocumentModelChangeType::LoadNewDocument);
  return std::make_unique<testing::FakeControl>(std::move(model));
}

void Percentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

template <class Make>
void RunKeys(benchmark::State& state, Make make_key) {
  const auto control = LongDocument(static_cast<int>(state.range(0)));
  DocumentModel& model = control->GetDocumentModel();
  PieceTable& main = *model.MainPieceTable();
  const int32_t page = static_cast<int32_t>(state.range(0)) / 2;
  const int32_t position =
      main.Paragraphs().GetItem(page * kBenchParagraphsPerPage)->LogPosition() + 10;
  model.Selections().Full()->SetStart(position);
  model.Selections().Full()->SetEnd(position);
  std::vector<double> micros;
  micros.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    make_key(*control)->Execute();
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  Percentiles(state, micros);
  state.SetItemsProcessed(state.iterations());
}

void BM_Keystroke(benchmark::State& state) {
  RunKeys(state, [](testing::FakeControl& control) {
    auto command = std::make_unique<InsertTextCommand>(control, u"x");
    command->SetCommandSourceType(CommandSourceType::Keyboard);
    return command;
  });
}
BENCHMARK(BM_Keystroke)->Arg(500)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// Typing and then deleting it again, so that the document stays the same size.
void BM_KeystrokeThenBackspace(benchmark::State& state) {
  bool type = true;
  RunKeys(state, [&type](testing::FakeControl& control) -> std::unique_ptr<Command> {
    type = !type;
    if (!type) {
      auto command = std::make_unique<InsertTextCommand>(control, u"x");
      command->SetCommandSourceType(CommandSourceType::Keyboard);
      return command;
    }
    auto command = std::make_unique<BackSpaceKeyCommand>(control);
    command->SetCommandSourceType(CommandSourceType::Keyboard);
    return command;
  });
}
BENCHMARK(BM_KeystrokeThenBackspace)->Arg(500)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// Enter and Backspace in the middle of one paragraph of `range(0)` characters of words, pair
// after pair, every step kept for undo. heap_bytes_per_pair is what the model and its history
// hold more for each pair after the 10th: the undo items of a split and a join, not the
// paragraph's text or anything laid out.
void BM_EnterThenBackspaceInLongParagraph(benchmark::State& state) {
  std::u16string text;
  while (text.size() < static_cast<size_t>(state.range(0))) text += u"lorem ipsum dolor sit amet ";
  auto model = DocumentModel::Create();
  SetDocumentPlainText(*model, text, DocumentModelChangeType::LoadNewDocument);
  text = {};
  testing::FakeControl control(std::move(model));
  DocumentModel& document = control.GetDocumentModel();
  const auto middle = static_cast<int32_t>(state.range(0) / 2);
  document.Selections().Full()->SetStart(middle);
  document.Selections().Full()->SetEnd(middle);
  const auto pair = [&] {
    EnterKeyCommand enter(control);
    enter.SetCommandSourceType(CommandSourceType::Keyboard);
    enter.Execute();
    BackSpaceKeyCommand backspace(control);
    backspace.SetCommandSourceType(CommandSourceType::Keyboard);
    backspace.Execute();
  };
  for (int i = 0; i < 10; ++i) pair();
  const long heap_at_ten = bench::HeapInUseKb();
  for (auto _ : state) pair();
  const long heap_after = bench::HeapInUseKb();
  state.counters["heap_bytes_per_pair"] = static_cast<double>(heap_after - heap_at_ten) * 1024 /
                                          static_cast<double>(state.iterations());
  state.counters["undo_steps"] = document.History().Count();
  state.counters["paragraphs"] = document.MainPieceTable()->Paragraphs().Count();
}
BENCHMARK(BM_EnterThenBackspaceInLongParagraph)
    ->Arg(2'000'000)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
