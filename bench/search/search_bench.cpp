// Find-all and replace-all over N and 2N megabytes of text, plain and regular, beside grep -c
// and pcre2grep -c on the same text. Each match is one step of the find state machine, as the
// find command takes it; a replace all is one command. The outside tools are timed as whole
// processes (their start included) and reported as their own benchmarks.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "commands/search/find_replace_commands.h"
#include "commands/search/search_steps.h"
#include "fake_control.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"

extern char** environ;

namespace {

// About `megabytes` of paragraphs of 80 characters; one word in a hundred is the needle.
std::u16string Text(int64_t megabytes) {
  const std::u16string words[] = {u"alpha ", u"bravo ", u"needle ", u"delta ", u"echo "};
  std::u16string text;
  const size_t size = static_cast<size_t>(megabytes) * 1'000'000;
  text.reserve(size + 100);
  size_t line = 0;
  for (uint32_t i = 0; text.size() < size; ++i) {
    const std::u16string& word =
        i % 100 == 37 ? words[2] : words[(i * 7) % 5 == 2 ? 0 : (i * 7) % 5];
    text += word;
    line += word.size();
    if (line > 80) {
      text += u"\r";
      line = 0;
    }
  }
  return text;
}

std::unique_ptr<qw::DocumentModel> Document(int64_t megabytes) {
  auto model = qw::DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  model->MainPieceTable()->InsertPlainText(0, Text(megabytes));
  return model;
}

void Select(qw::DocumentModel& model, int32_t at) {
  qw::Selection& selection = *model.Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(at);
  selection.SetEnd(at);
  selection.EndUpdate();
}

// Every match from the start, one provider step each.
int64_t FindAll(qw::DocumentModel& model, const qw::SearchParameters& parameters) {
  Select(model, 0);
  qw::SearchContext& context = model.SearchContext();
  context.Clear();
  int64_t count = 0;
  for (;;) {
    context.BeginSearch(qw::SearchAction::Find, qw::RichEditSearchDirection::Forward);
    const qw::TextSearchProviderPtr provider = qw::CreateTextSearchProvider(
        *model.MainPieceTable(), parameters, context, qw::RichEditSearchDirection::Forward);
    const bool found = qw::FindNextPosition(*provider) != nullptr;
    context.EndSearch();
    if (!found) break;
    ++count;
  }
  context.Clear();
  return count;
}

void SetSearch(qw::SearchParameters& parameters, bool regex) {
  parameters.SetUseRegularExpression(regex);
  parameters.SetCaseSensitive(true);
  parameters.SetSearchString(regex ? u"ne+dle" : u"needle");
  parameters.SetReplaceString(u"pin");
}

void BM_FindAll(benchmark::State& state) {
  auto model = Document(state.range(0));
  SetSearch(model->SearchParameters(), state.range(1) != 0);
  int64_t found = 0;
  for (auto _ : state) found = FindAll(*model, model->SearchParameters());
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAll)
    ->ArgsProduct({{5, 10}, {0, 1}})
    ->ArgNames({"MB", "regex"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ReplaceAll(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    qw::testing::FakeControl control(Document(state.range(0)));
    qw::DocumentModel& model = control.GetDocumentModel();
    SetSearch(model.SearchParameters(), state.range(1) != 0);
    Select(model, 0);
    const int32_t length_before = model.MainPieceTable()->DocumentEndLogPosition();
    state.ResumeTiming();
    qw::ReplaceAllForwardCommand(control).Execute();
    // The finished search has cleared its counters: each replacement is three characters shorter.
    state.counters["replacements"] =
        (length_before - model.MainPieceTable()->DocumentEndLogPosition()) / 3.0;
  }
}
BENCHMARK(BM_ReplaceAll)
    ->ArgsProduct({{5, 10}, {0, 1}})
    ->ArgNames({"MB", "regex"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The same text in a file, one paragraph a line, counted by an outside tool.
void BM_OutsideCount(benchmark::State& state, const char* tool, bool regex) {
  std::u16string text = Text(state.range(0));
  for (char16_t& c : text)
    if (c == u'\r') c = u'\n';
  const std::string path = "/tmp/bench_search_" + std::to_string(getpid()) + ".txt";
  std::ofstream(path, std::ios::binary) << qw::Utf16ToUtf8(text);
  std::vector<std::string> args = {tool, "-c", regex ? "ne+dle" : "needle", path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", 1, 0);
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("the tool is not installed");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  std::remove(path.c_str());
}
BENCHMARK_CAPTURE(BM_OutsideCount, grep, "grep", false)
    ->Arg(5)
    ->Arg(10)
    ->ArgName("MB")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OutsideCount, pcre2grep, "pcre2grep", true)
    ->Arg(5)
    ->Arg(10)
    ->ArgName("MB")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
