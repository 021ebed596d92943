// The PDF render canvas: operations per second on one page (text by characters and as glyph runs),
// the end-ellipsis fit of a long row, and the characters behind glyph indexes once the face's map
// is built.
#include <benchmark/benchmark.h>

#include "printing/pdf/document.h"
#include "printing/pdf/export/glyph_characters.h"
#include "printing/pdf/export/report_render_canvas.h"
#include "printing/pdf/export/text_helpers.h"
#include "printing/pdf/pdf_true_type_font.h"

namespace {

using qw::painting::CanvasFont;

struct Page {
  qw::pdf::File file;
  qw::pdf::PageContent* content = nullptr;
  std::unique_ptr<qw::pdf::ReportRenderCanvas> canvas;
  Page() {
    file.SetFontFactory(qw::pdf::PDFFontFactory());
    file.SetUseCIDFonts(true);
    content = &file.AddPage().Content();
    canvas = std::make_unique<qw::pdf::ReportRenderCanvas>(file, *content);
    canvas->SetCanvasExts({4961, 7016}, 1, 1, {0, 0, 595, 842});
    canvas->IntersectClipRgn({100, 100, 4800, 6900});
  }
  static CanvasFont Font() {
    CanvasFont f;
    f.family = u"Liberation Serif";
    f.em_height = 100;
    return f;
  }
};

void BM_CanvasFillRect(benchmark::State& state) {
  Page page;
  int32_t i = 0;
  for (auto _ : state) {
    page.canvas->FillRect({100 + i % 1000, 200, 400 + i % 1000, 260}, 0x336699);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanvasFillRect);

void BM_CanvasDrawMeasuredText(benchmark::State& state) {
  Page page;
  const CanvasFont font = Page::Font();
  for (auto _ : state) {
    page.canvas->DrawMeasuredText({300, 300, 2400, 420}, font, u"The quick brown fox jumps over it",
                                  {}, {});
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanvasDrawMeasuredText);

// The same run with the layout's glyphs: shaped in the PDF font's face and written as a glyph run.
void BM_CanvasDrawMeasuredTextGlyphs(benchmark::State& state) {
  Page page;
  const CanvasFont font = Page::Font();
  const std::u16string text = u"The quick brown fox jumps over it";
  const std::vector<uint16_t> glyphs(text.size(), 1);
  const std::vector<int32_t> widths(text.size(), 60);
  for (auto _ : state)
    page.canvas->DrawMeasuredText({300, 300, 2400, 420}, font, text, glyphs, widths);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanvasDrawMeasuredTextGlyphs);

// Binary search over prefixes: the cost grows with the log of the row's length.
void BM_EndEllipsisFit(benchmark::State& state) {
  Page page;
  page.canvas->SelectTextFont(Page::Font(), 0);
  const std::u16string text(static_cast<size_t>(state.range(0)), u'x');
  for (auto _ : state) {
    qw::pdf::ExportHorizontalTextHelper helper(
        *page.canvas, qw::painting::kTextEndEllipsis | qw::painting::kTextSingleLine);
    benchmark::DoNotOptimize(helper.CalculateTextOutParams({0, 0, 2000, 200}, 0, 1, text));
  }
}
BENCHMARK(BM_EndEllipsisFit)->Arg(100)->Arg(1000)->Arg(10000);

void BM_GlyphCharacters(benchmark::State& state) {
  const CanvasFont font = Page::Font();
  const std::vector<uint16_t> glyphs = {36, 37, 38, 39, 40, 41, 42, 43};
  benchmark::DoNotOptimize(qw::pdf::GlyphCharacters(font, glyphs));  // builds the map once
  for (auto _ : state) benchmark::DoNotOptimize(qw::pdf::GlyphCharacters(font, glyphs));
  state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_GlyphCharacters);

}  // namespace

BENCHMARK_MAIN();
