// Painting cost per page: synthetic pages of text rows drawn through the graphics exporter on the
// recording canvas and by the Qt canvas into an image, at zoom 1 and 0.25, for 100 and 500
// pages. The figures per page should not grow with the page count.
//
//   paint [PAGES...]   (default 100 500); key=value lines on standard error
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/text_measurer.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "platform/painting/recording_canvas.h"
#include "platform/qt/qt_canvas.h"
#include "view/painting/graphics_exporter.h"

namespace {

using qw::Rect;

constexpr int32_t kRowsPerPage = 50;
constexpr int32_t kBoxesPerRow = 8;
constexpr int32_t kRowHeight = 60;  // layout units (1/300 inch)
constexpr int32_t kPageWidth = 2550;
constexpr int32_t kPageHeight = 3300;

qw::Ref<qw::Page> MakePage() {
  auto page = qw::MakeRef<qw::Page>();
  auto area = qw::MakeRef<qw::PageArea>(nullptr, nullptr);
  auto column = qw::MakeRef<qw::Column>();
  for (int32_t r = 0; r < kRowsPerPage; ++r) {
    auto row = qw::MakeRef<qw::Row>();
    const int32_t top = 300 + r * kRowHeight;
    row->SetBounds({300, top, 2250, top + kRowHeight});
    for (int32_t b = 0; b < kBoxesPerRow; ++b) {
      auto box = qw::MakeRef<qw::TextBox>();
      // "Hello" or "world" of the document's text.
      const int32_t start = b % 2 == 0 ? 0 : 6;
      box->SetStartPos(qw::FormatterPosition(0, start, 0));
      box->SetEndPos(qw::FormatterPosition(0, start + 4, 0));
      box->SetBounds({300 + b * 240, top, 300 + b * 240 + 200, top + kRowHeight});
      row->Boxes().Add(box.Get());
    }
    column->Rows().Add(row.Get());
  }
  area->Columns().Add(column.Get());
  page->Areas().Add(area.Get());
  return page;
}

struct Figures {
  double ms_per_page = 0;
  int64_t rows_drawn = 0;
  int64_t rows_skipped = 0;
};

template <typename PaintOne>
Figures Measure(int32_t pages, PaintOne paint_one) {
  Figures figures;
  const auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < pages; ++i) paint_one(figures);
  const std::chrono::duration<double, std::milli> elapsed =
      std::chrono::steady_clock::now() - start;
  figures.ms_per_page = elapsed.count() / pages;
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  std::vector<int32_t> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {100, 500};

  auto model = qw::DocumentModel::Create();
  model->MainPieceTable()->InsertText(0, u"Hello world");
  model->SetFontCache(&qw::CurrentFontCache(*model->MainPieceTable()));
  qw::CustomBoxMeasurer measurer;
  const std::vector<qw::Ref<qw::Page>> pages = [&] {
    std::vector<qw::Ref<qw::Page>> made;
    const int32_t most = *std::max_element(counts.begin(), counts.end());
    for (int32_t i = 0; i < most; ++i) made.push_back(MakePage());
    return made;
  }();

  for (const int32_t count : counts) {
    for (const float zoom : {1.0F, 0.25F}) {
      const double scale = 96.0 / 300.0 * zoom;
      // The visible band is the page's upper half: the lower rows are skipped.
      const Rect band{0, 0, kPageWidth, kPageHeight / 2};
      int32_t index = 0;
      const Figures recorded = Measure(count, [&](Figures& figures) {
        qw::painting::RecordingCanvas canvas;
        qw::CanvasPainter painter(canvas, {scale, scale, 0, 0}, &measurer);
        qw::ScreenOptimizedGraphicsDocumentLayoutExporter exporter(
            *model, painter, Rect{0, 0, kPageWidth, kPageHeight}, qw::DefaultTextColors(), zoom);
        exporter.SetMinReadableTextHeight(
            qw::CalculateMinReadableTextHeight(model->LayoutUnitConverter(), zoom, 96));
        exporter.SetVisibleBounds(band);
        pages[index++ % pages.size()]->ExportTo(exporter);
        figures.rows_drawn += exporter.RowsDrawn();
        figures.rows_skipped += exporter.RowsSkipped();
      });
      index = 0;
      QImage image(static_cast<int>(kPageWidth * scale), static_cast<int>(kPageHeight * scale),
                   QImage::Format_ARGB32_Premultiplied);
      const Figures imaged = Measure(count, [&](Figures& figures) {
        image.fill(Qt::white);
        QPainter qpainter(&image);
        qw::qt::QtCanvas canvas(qpainter);
        qw::CanvasPainter painter(canvas, {scale, scale, 0, 0}, &measurer);
        qw::ScreenOptimizedGraphicsDocumentLayoutExporter exporter(
            *model, painter, Rect{0, 0, kPageWidth, kPageHeight}, qw::DefaultTextColors(), zoom);
        exporter.SetMinReadableTextHeight(
            qw::CalculateMinReadableTextHeight(model->LayoutUnitConverter(), zoom, 96));
        exporter.SetVisibleBounds(band);
        pages[index++ % pages.size()]->ExportTo(exporter);
        figures.rows_drawn += exporter.RowsDrawn();
        figures.rows_skipped += exporter.RowsSkipped();
      });
      std::fprintf(stderr,
                   "pages=%d zoom=%g recording_paint_ms=%.4f qimage_paint_ms=%.4f rows_drawn=%lld "
                   "rows_skipped=%lld\n",
                   count, zoom, recorded.ms_per_page, imaged.ms_per_page,
                   static_cast<long long>(imaged.rows_drawn),
                   static_cast<long long>(imaged.rows_skipped));
    }
  }
  return 0;
}
