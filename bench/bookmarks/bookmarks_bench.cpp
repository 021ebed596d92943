// What intervals cost an editor: typing among N bookmarks, permissions or misspelled words (run
// at N and 2N, to show whether a keystroke's cost grows with N), adding bookmarks with name
// resolution, and one protection hash.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/display_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/piece_table_marks.h"
#include "platform/crypto/password_hash_code_calculator.h"

namespace {

// A story of `count` ten-character words.
std::unique_ptr<qw::DocumentModel> Story(int32_t count) {
  auto model = qw::DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) text += u"abcdefghi ";
  model->MainPieceTable()->InsertText(0, text);
  return model;
}

enum class Kind { Bookmarks, Permissions, Misspellings };

void Populate(qw::DocumentModel& model, Kind kind, int32_t count) {
  qw::PieceTable& story = *model.MainPieceTable();
  qw::RangePermissionInfo info;
  info.SetGroup(u"Everyone");
  if (kind == Kind::Misspellings)
    story.SetSpellCheckerManager(std::make_unique<qw::RichEditSpellCheckerManager>(story));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t start = i * 10;
    switch (kind) {
      case Kind::Bookmarks:
        story.Marks().CreateBookmark(start, 5, u"");
        break;
      case Kind::Permissions:
        story.Marks().ApplyDocumentPermission(start, start + 5, info);
        break;
      case Kind::Misspellings:
        story.SpellCheckerManager().CreateMisspelledInterval(
            qw::DocumentModelPosition::FromLogPosition(&story, start),
            qw::DocumentModelPosition::FromLogPosition(&story, start + 9),
            qw::SpellingError::Misspelling);
        break;
    }
  }
}

// Types one character at a time in the middle of the story, as a user would.
void BM_Typing(benchmark::State& state, Kind kind) {
  const auto count = static_cast<int32_t>(state.range(0));
  auto model = Story(count);
  Populate(*model, kind, count);
  qw::PieceTable& story = *model->MainPieceTable();
  int32_t position = count * 5 + 3;
  for (auto _ : state) {
    story.InsertText(position, u"x");
    ++position;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TypingAmongBookmarks(benchmark::State& state) { BM_Typing(state, Kind::Bookmarks); }
void BM_TypingAmongPermissions(benchmark::State& state) { BM_Typing(state, Kind::Permissions); }
void BM_TypingAmongMisspellings(benchmark::State& state) { BM_Typing(state, Kind::Misspellings); }
BENCHMARK(BM_TypingAmongBookmarks)->Arg(10000)->Arg(20000)->Iterations(10000);

// One four-character bookmark on every word of one paragraph of `words` words (none when the
// second argument is 0, for the cost of the keystroke itself), typing in the middle: a keystroke
// must not cost more for the bookmarks it does not touch.
void BM_TypingAmongWordBookmarks(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const bool bookmarks = state.range(1) != 0;
  auto model = qw::DocumentModel::Create();
  model->SwitchToEmptyHistory(true);
  qw::PieceTable& story = *model->MainPieceTable();
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) text += u"word ";
  story.InsertText(0, text);
  if (bookmarks)
    for (int32_t i = 0; i < count; ++i) story.Marks().CreateBookmark(i * 5, 4, u"");
  // Typing keeps its undo steps, as in the editor.
  model->SwitchToNormalHistory(true);
  int32_t position = count / 2 * 5 + 4;
  for (auto _ : state) {
    story.InsertText(position, u"x");
    ++position;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypingAmongWordBookmarks)
    ->ArgsProduct({{2500, 5000, 10000, 20000, 40000}, {0, 1}})
    ->ArgNames({"words", "bookmarks"})
    ->Iterations(300000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypingAmongPermissions)->Arg(5000)->Arg(10000)->Iterations(10000);
BENCHMARK(BM_TypingAmongMisspellings)->Arg(5000)->Arg(10000)->Iterations(10000);

// Setting up a protected document: one user's permission over every word, each apply its own
// undo step, as a reader or a user marking editable words does.
void BM_ApplyPermissions(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  qw::RangePermissionInfo info;
  info.SetUserName(u"anna");
  for (auto _ : state) {
    state.PauseTiming();
    // With the ordinary history: every apply keeps its undo step.
    auto model = qw::DocumentModel::Create();
    qw::PieceTable& story = *model->MainPieceTable();
    std::u16string text;
    for (int32_t i = 0; i < count; ++i) text += u"abcdefghi ";
    story.InsertText(0, text);
    state.ResumeTiming();
    for (int32_t i = 0; i < count; ++i)
      story.Marks().ApplyDocumentPermission(i * 10, i * 10 + 5, info);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ApplyPermissions)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_AddBookmarksWithNameResolution(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    auto model = Story(10);
    model->BookmarkOptions().SetAllowNameResolution(true);
    for (int32_t i = 0; i < count; ++i)
      model->MainPieceTable()->Marks().CreateBookmark(i % 90, 3, u"Mark");
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AddBookmarksWithNameResolution)->Arg(10000)->Arg(20000)->Iterations(1);

void BM_ProtectionHash(benchmark::State& state) {
  const std::vector<uint8_t> salt(16, 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qw::PasswordHashCodeCalculator::CalculateRichEditPasswordHash(
        u"secret", salt, 100000, qw::HashAlgorithmType::SHA1));
  }
}
BENCHMARK(BM_ProtectionHash);

}  // namespace

BENCHMARK_MAIN();
