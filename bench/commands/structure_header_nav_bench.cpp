// "Show Next" over the headers of a long document: 500 pages in 100 sections of 5 pages, with a
// different first page and different odd and even pages, the first section's three headers
// shown by all the others through their links. In each section the walk goes from the first
// page's header to the next page showing the even one, then to the next showing the odd one,
// passing the pages that show another type, then to the next section's first page. One
// iteration walks from the first page to the last section's odd header (299 steps), each step
// followed by the paint that places the caret.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/editing/insert_commands.h"
#include "commands/structure/header_footer_commands.h"
#include "commands/structure/header_footer_navigation.h"
#include "commands/structure/section_break_commands.h"
#include "layout/boxes/document_layout.h"
#include "model/core/api_enums.h"
#include "model/document/document_events.h"
#include "model/document/document_model_deferred_changes.h"
#include "model/document/document_selections.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/section_properties.h"
#include "model/story/selection.h"
#include "view/core/caret_position.h"
#include "view_fixture.h"

namespace qw {
namespace {

using HFType = RichEditHeaderFooterType;

constexpr int32_t kPagesPerSection = 5;

// `pages` pages of one short line each, a new section every kPagesPerSection pages, laid out
// with their headers.
std::unique_ptr<testing::ViewFixture> LongDocument(int32_t pages) {
  std::u16string text;
  std::vector<int32_t> section_starts;
  for (int32_t i = 0; i < pages; ++i) {
    if (i % kPagesPerSection == 0) {
      if (i > 0) section_starts.push_back(static_cast<int32_t>(text.size()));
    } else {
      text += u'\f';
    }
    text += u"Page text " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
  }
  auto fixture =
      std::make_unique<testing::ViewFixture>(text, RichEditViewType::PrintLayout, true, true);
  DocumentModel& model = fixture->Model();
  // The headers first: each new section is linked to them.
  Section& first = *model.Sections().GetItem(0);
  for (HFType type : {HFType::First, HFType::Odd, HFType::Even}) first.Headers().Add(type);
  // From the end, so that the positions before stay where they were.
  for (auto at = section_starts.rbegin(); at != section_starts.rend(); ++at) {
    model.Selections().Full()->SetStart(*at);
    model.Selections().Full()->SetEnd(*at);
    InsertSectionBreakNextPageCommand(fixture->Control()).Execute();
  }
  for (int32_t s = 0; s < model.Sections().Count(); ++s)
    model.Sections().GetItem(s)->GeneralSettings().SetDifferentFirstPage(true);
  model.DocumentSettings().SetDifferentOddAndEvenPages(true);
  model.History().Clear();
  model.Selections().Full()->SetStart(0);
  model.Selections().Full()->SetEnd(0);
  // A new view laid out to the end over the sections.
  fixture->SetViewType(RichEditViewType::PrintLayout);
  // As the editing control does: a changed active story gets the view's caret of its kind.
  testing::ViewFixture* view = fixture.get();
  model.Events().EndDocumentUpdate().Add([view](DocumentModel*,
                                                const DocumentUpdateCompleteEventArgs& args) {
    const auto* changes = static_cast<const DocumentModelDeferredChanges*>(args.DeferredChanges());
    if (changes != nullptr &&
        changes->ChangeActions().Contains(DocumentModelChangeAction::ActivePieceTableChanged))
      view->View().OnActivePieceTableChanged();
  });
  return fixture;
}

int32_t CaretPage(testing::ViewFixture& fixture) {
  if (!UpdateCaretPageArea(&fixture.View())) return -1;
  return fixture.View().CaretPosition().LayoutPosition().GetPageValue()->PageIndex();
}

void BM_HeaderShowNext(benchmark::State& state) {
  const int32_t pages = static_cast<int32_t>(state.range(0));
  const auto fixture = LongDocument(pages);
  DocumentModel& model = fixture->Model();
  const int32_t sections = model.Sections().Count();
  const int32_t steps = sections * 3 - 1;
  // A section starting on an odd page index (an even page number) shows its even header on its
  // third page, after a page of the odd one: the walk ends on the last section's fourth page then.
  const int32_t last_start = (sections - 1) * kPagesPerSection;
  const int32_t last = last_start + (last_start % 2 == 0 ? 2 : 3);
  int32_t reached = -1;
  for (auto _ : state) {
    state.PauseTiming();
    ClosePageHeaderFooterCommand(fixture->Control()).Execute();
    model.Selections().Full()->SetStart(0);
    model.Selections().Full()->SetEnd(0);
    EditPageHeaderCommand(fixture->Control()).Execute();
    fixture->Render();
    state.ResumeTiming();
    for (int32_t step = 0; step < steps; ++step) {
      GoToNextPageHeaderFooterCommand(fixture->Control()).Execute();
      fixture->Render();
    }
    state.PauseTiming();
    reached = CaretPage(*fixture);
    state.ResumeTiming();
  }
  // The walk is checked, not timed: it must end on the last section's odd header.
  const int32_t laid_out = fixture->View().DocumentLayout().Pages().Count();
  if (laid_out != pages || reached != last) {
    state.SkipWithError(("laid out " + std::to_string(laid_out) + " pages, the walk ended on " +
                         std::to_string(reached) + " not " + std::to_string(last))
                            .c_str());
  }
  state.counters["steps"] = steps;
}
BENCHMARK(BM_HeaderShowNext)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
