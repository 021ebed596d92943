// Bullets over a laid-out document of 5,000 paragraphs (list_apply): the command reads the
// paragraphs' levels from the layout, and the time counts the layout it waits for afterwards, as a
// user sees it. Each turn is undone and laid out again outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "commands/formatting/numbering_list_commands.h"
#include "model/core/history.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "view_fixture.h"
#include "view_harness.h"

namespace qw {
namespace {

class ListHarness final : public testing::ViewHarness<testing::CommandTestView> {
 public:
  explicit ListHarness(std::u16string_view text) {
    std::unique_ptr<DocumentModel> model = MakeLayoutModel();
    SetStoryText(*model, text);
    UseModel(std::move(model));
    control_->SetActiveViewType(RichEditViewType::PrintLayout);
    AttachView(
        RichEditView::Create<testing::CommandTestView>(*control_, RichEditViewType::PrintLayout));
    view_->CorrectZoomFactor();
    view_->Activate({0, 0, 800, 600});
    Settle();
  }
  testing::FakeControl& Control() { return *control_; }
};

std::u16string Paragraphs(int32_t count) {
  std::u16string text;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) text += u'\r';
    text += u"A paragraph of a long document, with some words in it.";
  }
  return text;
}

void BM_ListApply(benchmark::State& state) {
  ListHarness harness(Paragraphs(static_cast<int32_t>(state.range(0))));
  DocumentModel& model = harness.Model();
  for (auto _ : state) {
    state.PauseTiming();
    model.Selections().Full()->SetStart(0);
    model.Selections().Full()->SetEnd(model.MainPieceTable()->DocumentEndLogPosition());
    state.ResumeTiming();
    ToggleBulletedListCommand bullets(harness.Control());
    bullets.Execute();
    harness.Settle();
    state.PauseTiming();
    const auto& last = static_cast<const Paragraph&>(
        *model.MainPieceTable()->Paragraphs()[model.MainPieceTable()->Paragraphs().Count() - 1]);
    if (!last.IsInList()) state.SkipWithError("the bullets did not reach the last paragraph");
    model.History().Undo();
    harness.Settle();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListApply)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
