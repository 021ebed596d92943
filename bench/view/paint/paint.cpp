// Painting cost per page: synthetic pages of text rows drawn through the graphics exporter on the
// recording canvas and by the Qt canvas into an image, at zoom 1 and 0.25, for 100 and 500
// pages. The figures per page should not grow with the page count.
//
// With --view, the cost of a frame of the print layout view: a screenful of a long document
// drawn by the view's painter at zoom 1 and 0.5, without a selection and with the whole document
// selected, first while the background formatter is still laying the document out (the
// selection's first frame then builds it as far as the layout goes), then with the layout
// complete.
//
//   paint [PAGES...]   (default 100 500); key=value lines on standard error
//   paint --view [PARAGRAPHS]   (default 20000)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/utf.h"
#include "layout/boxes/box.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/text_measurer.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "platform/painting/recording_canvas.h"
#include "platform/qt/qt_canvas.h"
#include "view/painting/graphics_exporter.h"
#include "view_host.h"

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

namespace {

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// One frame of the window: the backdrop and the view's painter, into the image.
double Frame(qw::bench::ViewHost& host, QImage& image) {
  const auto start = std::chrono::steady_clock::now();
  QPainter painter(&image);
  {
    qw::qt::QtCanvas canvas(painter);
    host.View().BeginDocumentRendering();
    host.Background().Draw(canvas, {0, 0, image.width(), image.height()});
    host.Painter().Draw(canvas, nullptr);
    host.Painter().DrawDecorators(canvas);
    host.View().EndDocumentRendering();
  }
  painter.end();
  return Milliseconds(start);
}

int ViewFrames(int32_t paragraphs) {
  auto model = qw::DocumentModel::Create();
  qw::PieceTable& story = *model->MainPieceTable();
  int32_t position = 0;
  for (int32_t i = 0; i < paragraphs; ++i) {
    if (i > 0) story.InsertParagraph(position++);
    const std::u16string text = u"Paragraph " + qw::Utf8ToUtf16(std::to_string(i)) +
                                u" of a long document, long enough to wrap once or twice on the "
                                u"page at the ordinary margins, so rows are of the usual kind.";
    story.InsertText(position, text);
    position += static_cast<int32_t>(text.size());
  }
  const int32_t end = story.DocumentEndLogPosition();
  QImage image(1200, 900, QImage::Format_RGB32);
  qw::bench::ViewHost host(std::move(model), "print");
  const qw::DocumentLayoutUnitConverter& converter = host.Model().LayoutUnitConverter();
  const float dpi = converter.ScreenDpi();
  const qw::Rect bounds{0, 0, converter.PixelsToLayoutUnits(1200, dpi),
                        converter.PixelsToLayoutUnits(900, dpi)};
  host.Formatter().Start();
  for (const float zoom : {1.0F, 0.5F}) {
    host.Activate(bounds, zoom);
    for (const bool complete : {false, true}) {
      if (complete) host.Formatter().WaitForPrimaryLayoutComplete();
      qw::SimpleSelection& selection = host.Model().Selection();
      selection.SetStart(0);
      selection.SetEnd(0);
      host.View().SelectionLayout().Invalidate();
      // The first frame after a change of the layout also finishes the shown pages.
      const double settle = Frame(host, image);
      const double plain = Frame(host, image);
      const int32_t pages = host.View().DocumentLayout().Pages().Count();
      selection.SetEnd(end);
      host.View().SelectionLayout().Invalidate();
      const double first = Frame(host, image);
      double steady = 0;
      constexpr int kFrames = 5;
      for (int i = 0; i < kFrames; ++i) steady += Frame(host, image);
      std::fprintf(
          stderr,
          "view=print zoom=%g layout=%s pages_formatted=%d settle_frame_ms=%.3f frame_ms=%.3f "
          "selection_first_frame_ms=%.3f selection_frame_ms=%.3f\n",
          zoom, complete ? "complete" : "partial", pages, settle, plain, first, steady / kFrames);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--view")
    return ViewFrames(argc > 2 ? std::atoi(argv[2]) : 20000);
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
