// The walks a program makes over a large document's objects: Count, then GetItem of every index,
// for 10,000 paragraphs, 5,000 inline pictures and 200 tables. Each run reports the time per
// item; the picture walk counts from the story's start on every GetItem, as its collection keeps
// nothing between calls.
#include <benchmark/benchmark.h>

#include <memory>

#include "api/images.h"
#include "api/paragraphs.h"
#include "api/tables.h"
#include "api_test_support.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "platform/images/picture.h"

namespace {

constexpr int32_t kParagraphs = 10000;
constexpr int32_t kPictures = 5000;
constexpr int32_t kTables = 200;

// Built once: a paragraph of text, every second one with a picture, every fiftieth a table.
qw::testing::ApiDocument& Document() {
  static qw::testing::ApiDocument* doc = [] {
    auto* built = new qw::testing::ApiDocument();
    qw::PieceTable& story = built->Story();
    const auto image = qw::OfficeImage::CreateImage(
        qw::EncodePng(qw::Bitmap::Create(2, 2, qw::PixelFormat::Rgb24)));
    built->Model().BeginUpdate();
    for (int32_t i = 0; i < kParagraphs - 1; ++i) {
      story.InsertPlainText(story.DocumentEndLogPosition(), u"paragraph text");
      if (i % 2 == 0 && i / 2 < kPictures)
        qw::InsertInlinePicture(story, story.DocumentEndLogPosition(), image);
      story.InsertParagraph(story.DocumentEndLogPosition());
    }
    built->Model().EndUpdate();
    for (int32_t t = 0; t < kTables; ++t) {
      const int32_t paragraph = t * (kParagraphs / kTables) + 1;
      qw::InsertTable(story, story.Paragraphs()[paragraph]->LogPosition(), 2, 2);
    }
    built->Model().History().Clear();
    return built;
  }();
  return *doc;
}

void BM_WalkParagraphs(benchmark::State& state) {
  qw::IRichEditDocument& api = Document().Api();
  int64_t items = 0;
  for (auto _ : state) {
    const auto paragraphs = api.Paragraphs();
    const int32_t count = paragraphs->Count();
    for (int32_t i = 0; i < count; ++i) benchmark::DoNotOptimize(paragraphs->GetItem(i));
    items += count;
  }
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WalkPictures(benchmark::State& state) {
  qw::IRichEditDocument& api = Document().Api();
  int64_t items = 0;
  for (auto _ : state) {
    const auto images = api.Images();
    const int32_t count = images->Count();
    for (int32_t i = 0; i < count; ++i) benchmark::DoNotOptimize(images->GetItem(i));
    items += count;
  }
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WalkTables(benchmark::State& state) {
  qw::IRichEditDocument& api = Document().Api();
  int64_t items = 0;
  for (auto _ : state) {
    const auto tables = api.Tables();
    const int32_t count = tables->Count();
    for (int32_t i = 0; i < count; ++i) benchmark::DoNotOptimize(tables->GetItem(i)->Rows());
    items += count;
  }
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WalkParagraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPictures)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WalkTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
