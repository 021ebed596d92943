// viewshot FILE [--zoom Z] [--scroll Y | --page N] [--caret POS] --png OUT
//
// Opens a document, lays it out on the background formatter's worker, places the pages that the
// view would show at the zoom and scroll position (Y in layout units hidden above the window, or
// the top of page N, counted from 1) and draws them through the page painter on the Qt canvas,
// with the caret's box. Prints paint_ms and the pages shown as key=value lines on stderr.
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/plain_text_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "layout/boxes/document_layout.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "plain_controllers.h"
#include "platform/qt/qt_canvas.h"
#include "printing/link/document_printer.h"
#include "view/core/background_formatter.h"
#include "view/core/formatter_layout_engine.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/print_layout.h"
#include "view/painting/graphics_exporter.h"
#include "view/painting/page_painter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kWindowWidth = 1200;
constexpr int32_t kWindowHeight = 900;
constexpr int32_t kPageGap = 60;  // layout units (documents): a fifth of an inch
constexpr double kPixelsPerLayoutUnit = 96.0 / 300.0;  // a 96 dpi screen, documents

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct WindowView : qw::IPageGeneratorView {
  float scale = 1.0F;
  qw::Rect Bounds() const override { return {0, 0, kWindowWidth, kWindowHeight}; }
  float ScaleFactor() const override { return scale; }
};

// From page layout units to window pixels for one placed page.
struct PageTransform {
  double scale;
  double left;
  double top;
  QRectF Map(const qw::Rect& r) const {
    return {left + r.left * scale, top + r.top * scale, r.Width() * scale, r.Height() * scale};
  }
};

// A page as a reader sees it: white paper with a frame, its content drawn by the page painter and
// the graphics exporter on the Qt canvas, and the caret's box.
void DrawPage(QPainter& painter, const qw::PageViewInfo& info, qw::PlainLayout& layout,
              int32_t caret, bool& caret_drawn) {
  qw::Page& page = *info.GetPage();
  qw::PieceTable& story = *layout.Model().MainPieceTable();
  const qw::Rect& client = info.ClientBounds();
  const PageTransform t{static_cast<double>(client.Width()) / std::max(1, page.Bounds().Width()),
                        static_cast<double>(client.left), static_cast<double>(client.top)};
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(t.Map(page.Bounds()));
  painter.setBrush(Qt::NoBrush);
  {
    qw::qt::QtCanvas canvas(painter);
    qw::CanvasPainter layout_painter(canvas, {t.scale, t.scale, t.left, t.top}, &layout.Measurer());
    const qw::Rect& bounds = page.Bounds();
    qw::GraphicsDocumentLayoutExporter exporter(layout.Model(), layout_painter,
                                                qw::Rect{0, 0, bounds.right, bounds.bottom},
                                                qw::DefaultTextColors());
    const qw::BeforePagePaintEvent no_handlers;
    qw::PaintPageContent(no_handlers, exporter, page, page.PageIndex());
  }
  if (caret_drawn || caret < 0) return;
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    qw::PageArea& area = *page.Areas().GetItem(a);
    for (int32_t c = 0; c < area.Columns().Count(); ++c) {
      qw::Column& column = *area.Columns().GetItem(c);
      for (int32_t r = 0; r < column.Rows().Count(); ++r) {
        qw::Row& row = *column.Rows().GetItem(r);
        for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
          qw::Box& box = *row.Boxes().GetItem(b);
          const int32_t first = box.GetFirstPosition(story).LogPosition();
          const int32_t last = box.GetLastPosition(story).LogPosition();
          if (first > caret || caret > last) continue;
          // Without character boxes the caret stands at its share of the box's width.
          const double share =
              last > first ? static_cast<double>(caret - first) / (last - first + 1) : 0.0;
          const double x = t.left + (box.Bounds().left + share * box.Bounds().Width()) * t.scale;
          painter.fillRect(
              QRectF(x, t.top + row.Bounds().top * t.scale, 2, row.Bounds().Height() * t.scale),
              Qt::red);
          caret_drawn = true;
          return;
        }
      }
    }
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: viewshot FILE [--zoom Z] [--scroll Y | --page N] [--caret POS] --png OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::string out;
  double zoom = 1.0;
  int64_t scroll = 0;
  int32_t page_number = 0;
  int32_t caret = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--zoom" && has_value) {
      zoom = std::atof(argv[++i]);
    } else if (arg == "--scroll" && has_value) {
      scroll = std::atoll(argv[++i]);
    } else if (arg == "--page" && has_value) {
      page_number = std::atoi(argv[++i]);
    } else if (arg == "--caret" && has_value) {
      caret = std::atoi(argv[++i]);
    } else if (arg == "--png" && has_value) {
      out = argv[++i];
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      return Usage();
    }
  }
  if (file.empty() || out.empty() || !(zoom > 0.0) || zoom > 100.0 || scroll < 0) return Usage();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication application(qt_argc, argv);
  qw::RegisterPlainTextFileFormats();
  qw::RegisterOpenXmlImportFormat();
  qw::RegisterRtfImportFileFormat();
  qw::RegisterTextBoxContentPrinter();
  try {
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    qw::LoadDocument(*model, std::filesystem::path(file), qw::RichEditDocumentFormat::Undefined);
    // The print layout view's pages: headers and footers included.
    qw::PlainLayout layout(
        *model, [](qw::DocumentLayout& document_layout, qw::PieceTable& piece_table) {
          return qw::DocumentFormattingController::Create<
              qw::PrintLayoutViewDocumentFormattingController>(document_layout, piece_table);
        });
    qw::DocumentFormatterLayoutEngine engine(layout.Formatter(), layout.Layout());
    qw::BackgroundFormatter formatter(engine);

    WindowView view;
    view.scale = static_cast<float>(zoom * kPixelsPerLayoutUnit);
    qw::RichEditViewPageViewInfoCollection shown(&layout.Layout());
    qw::PageViewInfoGenerator generator(view, layout.Layout(), shown, kPageGap);
    if (page_number > 0) {
      // The top of page N: the heights of the pages above it.
      formatter.WaitForPrimaryLayoutReachesPreferredPage(page_number - 1);
      const qw::PageCollection& pages = layout.Pages();
      if (page_number > pages.Count()) {
        std::fprintf(stderr, "error=the document has %d pages\n", pages.Count());
        return 1;
      }
      scroll = 0;
      for (int32_t i = 0; i < page_number - 1; ++i)
        scroll += generator.CalculatePageLogicalHeight(*pages.GetItem(i));
      formatter.WaitForPrimaryLayoutComplete();
    }
    generator.SetTopInvisibleHeight(scroll);
    generator.Reset(qw::PageGenerationStrategyType::RunningHeight);

    // The view's page handler: runs on the thread that formats the page, with the token held.
    std::atomic<bool> visible_complete{false};
    int32_t fed = 0;
    auto feed = [&](qw::Page& page) {
      const int32_t index = page.PageIndex();
      if (index != fed) return;  // pages arrive once each, in order
      ++fed;
      if (generator.ProcessPage(page, index) ==
          qw::ProcessPageResult::VisiblePagesGenerationComplete)
        visible_complete = true;
    };
    for (int32_t i = 0; i < layout.Pages().Count(); ++i) {
      qw::Page& page = *layout.Pages().GetItem(i);
      if (page.PrimaryFormattingComplete()) feed(page);
    }
    const qw::EventToken token = formatter.PageFormattingComplete().Add(
        [&](qw::BackgroundFormatter&, const qw::PageFormattingCompleteEventArgs& args) {
          if (args.page) feed(*args.page);
        });

    const auto start = Clock::now();
    formatter.Start();
    formatter.BeginDocumentRendering(
        [&](const qw::DocumentModelPosition&) { return visible_complete.load(); });
    const double layout_ms = MillisecondsSince(start);
    const auto paint_start = Clock::now();
    QImage image(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    bool caret_drawn = false;
    for (int32_t i = 0; i < shown.Count(); ++i)
      DrawPage(painter, *shown.GetItem(i), layout, caret, caret_drawn);
    painter.end();
    const double paint_ms = MillisecondsSince(paint_start);
    formatter.EndDocumentRendering();
    formatter.PageFormattingComplete().Remove(token);
    if (!image.save(QString::fromStdString(out), "PNG")) {
      std::fprintf(stderr, "error=cannot write %s\n", out.c_str());
      return 1;
    }
    const int32_t first_shown = shown.IsEmpty() ? -1 : shown.First()->Index();
    const int32_t last_shown = shown.IsEmpty() ? -1 : shown.Last()->Index();
    std::fprintf(stderr,
                 "pages_formatted=%d\nfirst_page_shown=%d\nlast_page_shown=%d\nrows_shown=%d\n"
                 "top_invisible_height=%lld\ncaret_shown=%d\nlayout_ms=%.3f\npaint_ms=%.3f\n",
                 layout.Pages().Count(), first_shown + 1, last_shown + 1,
                 generator.ActiveGenerator().PageRows().Count(),
                 static_cast<long long>(generator.TopInvisibleHeight()), caret_drawn ? 1 : 0,
                 layout_ms, paint_ms);
  } catch (const qw::Exception& e) {
    std::fprintf(stderr, "error=%s\n", qw::Utf16ToUtf8(e.Message()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error=%s\n", e.what());
    return 1;
  }
  return 0;
}
