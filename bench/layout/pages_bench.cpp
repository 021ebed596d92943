// Stories laid out into pages with the plain controllers: a plain document of 10, 100 and 1,000
// pages (the cost per page stays flat), laying out again after one character typed in the
// middle, the final pass over one page, and the text areas of rows beside ten objects a page.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "formatter_support.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/floating/floating_objects_layout.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/simple_paragraph.h"
#include "plain_controllers.h"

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

void BM_LayoutPlainDocument(benchmark::State& state) {
  const auto pages = static_cast<int32_t>(state.range(0));
  std::unique_ptr<DocumentModel> model = PlainDocument(pages);
  int64_t laid_out = 0;
  for (auto _ : state) {
    PlainLayout layout(*model);
    layout.FormatToEnd();
    laid_out += layout.Pages().Count();
  }
  state.SetItemsProcessed(laid_out);
  state.counters["pages"] = static_cast<double>(laid_out) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayoutPlainDocument)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One character typed in the middle of the document; layout again until that page is complete.
void BM_RelayoutAfterTyping(benchmark::State& state) {
  const auto pages = static_cast<int32_t>(state.range(0));
  std::unique_ptr<DocumentModel> model = PlainDocument(pages);
  PieceTable& story = *model->MainPieceTable();
  PlainLayout layout(*model);
  layout.FormatToEnd();
  const int32_t paragraph = story.Paragraphs().Count() / 2;
  // The page that shows the edited paragraph: the pages a number asks for are not the pages the
  // text makes, and laying out up to another page would measure more than the one edit.
  const int32_t run = story.Paragraphs()[paragraph]->FirstRunIndex();
  int32_t page = 0;
  while (page + 1 < layout.Pages().Count() &&
         layout.Pages().GetItem(page)->GetLastFormatterPosition().run_index < run)
    ++page;
  for (auto _ : state) {
    story.InsertText(story.Paragraphs()[paragraph]->LogPosition() + 3, u"x");
    layout.InvalidateParagraph(paragraph);
    layout.ResetFrom(DocumentModelPosition::FromParagraphStart(&story, paragraph));
    layout.FormatUntilPageComplete(page);
    state.PauseTiming();
    layout.FormatToEnd();
    state.ResumeTiming();
  }
}
// Each iteration lays the rest out again untimed: a fixed count keeps the run short.
BENCHMARK(BM_RelayoutAfterTyping)->Arg(50)->Arg(500)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_FinalPassPage(benchmark::State& state) {
  std::unique_ptr<DocumentModel> model = PlainDocument(static_cast<int32_t>(state.range(0)));
  PlainLayout layout(*model);
  layout.FormatToEnd();
  int32_t page = 0;
  for (auto _ : state) {
    layout.FinalFormatter().FormatPage(*layout.Pages().GetItem(page));
    page = (page + 1) % layout.Pages().Count();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FinalPassPage)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// Every row of a page asks for its text areas beside ten square-wrapped objects.
void BM_WrapAroundObjects(benchmark::State& state) {
  std::unique_ptr<DocumentModel> model = MakeLayoutModel();
  SetStoryText(*model, u"a");
  StoryLayout layout(*model, Rect{0, 0, 1950, 2700});
  layout.FormatCharacters(0);
  layout.BeginParagraph(0);
  FloatingObjectsLayout& objects = layout.Columns().areas.pages.Objects();
  std::vector<Ref<FloatingObjectBox>> boxes;
  for (int32_t i = 0; i < 10; ++i) {
    FloatingObjectAnchorRun* run = InsertFloatingObjectAnchor(*model->MainPieceTable(), 0);
    run->FloatingObjectProperties().SetTextWrapType(DrawingObjectTextWrapType::Square);
    auto box = MakeRef<FloatingObjectBox>();
    const int32_t left = (i % 3) * 600;
    box->SetExtendedBounds({left, i * 250, left + 400, i * 250 + 300});
    box->SetCanPutTextAtLeft(true);
    box->SetCanPutTextAtRight(true);
    objects.Add(*run, *box);
    boxes.push_back(box);
  }
  const int32_t rows = static_cast<int32_t>(state.range(0));
  FloatingObjectsCurrentHorizontalPositionController controller(layout.Rows());
  Row& row = *layout.Rows().CurrentRow();
  for (auto _ : state) {
    for (int32_t r = 0; r < rows; ++r) {
      const int32_t top = r * 2700 / rows;
      row.SetBounds({0, top, 1950, top + 45});
      controller.OnCurrentRowHeightChanged(false);
      benchmark::DoNotOptimize(controller.TextAreas().size());
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_WrapAroundObjects)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);

// A document whose every fourth paragraph anchors a square-wrapped object: placed through the
// rows, wrapped around, every other one above its paragraph so that the text restarts.
void BM_LayoutWithAnchoredObjects(benchmark::State& state) {
  const auto pages = static_cast<int32_t>(state.range(0));
  std::unique_ptr<DocumentModel> model = PlainDocument(pages);
  PieceTable& story = *model->MainPieceTable();
  int32_t objects = 0;
  for (int32_t p = story.Paragraphs().Count() - 1; p > 0; p -= 4) {
    FloatingObjectAnchorRun* run =
        InsertFloatingObjectAnchor(story, story.Paragraphs()[p]->LogPosition());
    FloatingObjectProperties& properties = run->FloatingObjectProperties();
    properties.SetActualSize({2160, 1440});
    properties.SetTextWrapType(DrawingObjectTextWrapType::Square);
    properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Column);
    properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Paragraph);
    properties.SetOffset({0, objects++ % 2 == 0 ? 0 : -360});
  }
  int64_t laid_out = 0;
  for (auto _ : state) {
    PlainLayout layout(*model);
    layout.FormatToEnd();
    laid_out += layout.Pages().Count();
  }
  state.SetItemsProcessed(laid_out);
  state.counters["objects"] = objects;
  state.counters["pages"] = static_cast<double>(laid_out) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LayoutWithAnchoredObjects)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
