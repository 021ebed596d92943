// The table-of-contents commands over a long outline: inserting a table of contents over 300
// headings (its field is calculated twice, each after a fresh temporary layout) and updating it,
// as "Table of Contents" and "Update Table" do; and the stacking order of many floating objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "commands/structure/floating_object_commands.h"
#include "commands/structure/toc_commands.h"
#include "fake_control.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/text_manipulator_helper.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/fields/field_calculator_service.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/styles.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"

namespace qw {
namespace {

// `headings` headings, each followed by a paragraph of body text.
std::unique_ptr<testing::FakeControl> Outline(int32_t headings) {
  auto control = std::make_unique<testing::FakeControl>(DocumentModel::Create());
  DocumentModel& model = control->GetDocumentModel();
  std::u16string text;
  for (int32_t i = 0; i < headings; ++i) {
    text += u"Heading number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
            u"\rSome body text under the heading, long enough to fill a line or two.\r";
  }
  SetDocumentPlainText(model, text, DocumentModelChangeType::LoadNewDocument);
  AddFieldServices(model);
  PieceTable& story = *model.MainPieceTable();
  const int32_t heading = model.ParagraphStyles().GetHeadingParagraphStyle(1);
  for (int32_t i = 0; i < story.Paragraphs().Count(); i += 2)
    story.Paragraphs()[i]->SetParagraphStyleIndex(heading);
  model.Selections().Full()->SetStart(0);
  model.Selections().Full()->SetEnd(0);
  return control;
}

void BM_TocInsert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto control = Outline(static_cast<int32_t>(state.range(0)));
    state.ResumeTiming();
    InsertTableOfContentsCommand(*control).Execute();
    // Freeing the document is not part of the insert.
    state.PauseTiming();
    control.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TocInsert)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_TocUpdate(benchmark::State& state) {
  const auto control = Outline(static_cast<int32_t>(state.range(0)));
  InsertTableOfContentsCommand(*control).Execute();
  for (auto _ : state) UpdateTableOfContentsCommand(*control).Execute();
}
BENCHMARK(BM_TocUpdate)->Arg(300)->Unit(benchmark::kMillisecond);

// `count` floating objects in one paragraph, each inserted in front of the others, then the
// first one brought to the front `count` times over.
void BM_ZOrder(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto control = std::make_unique<testing::FakeControl>(DocumentModel::Create());
    DocumentModel& model = control->GetDocumentModel();
    SetDocumentPlainText(model, std::u16string(static_cast<size_t>(count), u'x'),
                         DocumentModelChangeType::LoadNewDocument);
    PieceTable& story = *model.MainPieceTable();
    state.ResumeTiming();
    for (int32_t i = 0; i < count; ++i) {
      const int32_t z_order = NextFloatingObjectZOrder(story);
      InsertFloatingObjectAnchor(story, i * 2)->FloatingObjectProperties().SetZOrder(z_order);
    }
    for (int32_t i = 0; i < count; ++i) {
      model.Selections().Full()->SetStart(0);
      model.Selections().Full()->SetEnd(1);
      CreateFloatingObjectCommand(*control, RichEditCommandId::FloatingObjectBringToFront)
          ->Execute();
    }
    state.PauseTiming();
    control.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ZOrder)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw

BENCHMARK_MAIN();
