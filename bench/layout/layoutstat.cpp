// layoutstat FILE | --synthetic PAGES [--continuous] [--png N OUT]
//
// Lays a document's main story out into pages with the print layout view's controllers (headers and
// footers included) and prints what it took: pages, rows and boxes, the time of the primary pass,
// the time per page, the time to lay the page of an edit out again after one typed character (and
// the rest of the story), the text measure cache's entries and the peak memory. --png writes page N
// (from 1) as a picture drawn by the Qt painter through the page painter, as the page would be
// shown.
#include <sys/resource.h>

#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/core/document_content.h"
#include "formats/core/internal_api.h"
#include "formats/core/plain_text_format.h"
#include "formats/doc/import/doc_format.h"
#include "formats/docx/import/open_xml_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "layout/boxes/box_measurer.h"
#include "layout/fonts/text_measurer.h"
#include "model/core/text_colors.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/paragraph_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "peak_rss.h"
#include "plain_controllers.h"
#include "platform/qt/qt_canvas.h"
#include "synthetic_document.h"
#include "view/core/print_layout.h"
#include "view/painting/graphics_exporter.h"
#include "view/painting/page_painter.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using qw::bench::PeakRssKb;

int32_t CountBoxes(qw::PageCollection& pages) {
  int32_t boxes = 0;
  for (int32_t p = 0; p < pages.Count(); ++p) {
    qw::Page& page = *pages.GetItem(p);
    for (int32_t a = 0; a < page.Areas().Count(); ++a) {
      qw::PageArea& area = *page.Areas().GetItem(a);
      for (int32_t c = 0; c < area.Columns().Count(); ++c) {
        const qw::RowCollection& rows = area.Columns().GetItem(c)->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) boxes += rows.GetItem(r)->Boxes().Count();
      }
    }
  }
  return boxes;
}

// The reference's seconds for the file from reference/lo-times.tsv beside the file's folder.
std::string ReferenceSeconds(const std::filesystem::path& file) {
  const std::filesystem::path table =
      file.parent_path().parent_path() / "reference" / "lo-times.tsv";
  std::ifstream in(table);
  std::string line;
  const std::string name = file.filename().string();
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string key;
    std::string seconds;
    if (std::getline(fields, key, '\t') && std::getline(fields, seconds, '\t') &&
        (key == name || key == file.parent_path().filename().string() + "/" + name))
      return seconds;
  }
  return {};
}

// Page N as a reader sees it: the Qt canvas under the page painter and the graphics exporter,
// on a white page with a thin frame.
bool WritePng(qw::PlainLayout& layout, int32_t page_number, const std::string& out) {
  qw::PageCollection& pages = layout.Pages();
  if (page_number < 1 || page_number > pages.Count()) return false;
  qw::Page& page = *pages.GetItem(page_number - 1);
  constexpr double kScale = 1.0 / 3.0;  // documents (1/300 inch) to 100 pixels an inch
  const qw::Rect& bounds = page.Bounds();
  QImage image(static_cast<int>(bounds.Width() * kScale) + 1,
               static_cast<int>(bounds.Height() * kScale) + 1, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QColor(160, 160, 160));
  painter.drawRect(QRectF(0, 0, image.width() - 1, image.height() - 1));
  {
    qw::qt::QtCanvas canvas(painter);
    qw::CanvasPainter layout_painter(
        canvas, {kScale, kScale, -bounds.left * kScale, -bounds.top * kScale}, &layout.Measurer());
    qw::GraphicsDocumentLayoutExporter exporter(layout.Model(), layout_painter,
                                                qw::Rect{0, 0, bounds.right, bounds.bottom},
                                                qw::DefaultTextColors());
    const qw::BeforePagePaintEvent no_handlers;
    qw::PaintPageContent(no_handlers, exporter, page, page_number - 1);
  }
  painter.end();
  return image.save(QString::fromStdString(out), "PNG");
}

// Types one character at the start of page `page_index`'s first row and lays out again until
// that page is complete (visible), then to the end. One edit is a single cold measurement, so
// the visible time is the median of five edits at the same place; the time to the end is the
// first edit's. Both in milliseconds.
void Relayout(qw::PlainLayout& layout, int32_t page_index, double& visible_ms, double& to_end_ms) {
  qw::PageCollection& pages = layout.Pages();
  if (pages.IsEmpty()) return;
  page_index = std::clamp(page_index, 0, pages.Count() - 1);
  qw::PieceTable& story = *layout.Model().MainPieceTable();
  const qw::DocumentModelPosition first = pages.GetItem(page_index)->GetFirstPosition(story);
  const int32_t log_position = std::max(0, first.LogPosition());
  constexpr int kEdits = 5;
  std::vector<double> visible;
  for (int edit = 0; edit < kEdits; ++edit) {
    story.InsertText(log_position, u"x");
    const qw::DocumentModelPosition changed =
        qw::DocumentModelPosition::FromLogPosition(&story, log_position);
    layout.InvalidateParagraph(changed.ParagraphIndex());
    const auto start = Clock::now();
    layout.ResetFrom(changed);
    layout.FormatUntilPageComplete(page_index);
    layout.FormatFinal(page_index);
    visible.push_back(MillisecondsSince(start));
    layout.FormatToEnd();
    layout.FormatFinal();
    if (edit == 0) to_end_ms = MillisecondsSince(start);
  }
  std::sort(visible.begin(), visible.end());
  visible_ms = visible[kEdits / 2];
}

// The first two paragraphs stay a one-column title; the rest follows a continuous break in two
// columns.
void MakeContinuous(qw::DocumentModel& model) {
  qw::PieceTable& story = *model.MainPieceTable();
  if (story.Paragraphs().Count() < 3) return;
  model.InsertSection(story.Paragraphs()[2]->LogPosition());
  qw::Section& second = *model.Sections().GetItem(1);
  second.GeneralSettings().SetStartType(qw::RichEditSectionStartType::Continuous);
  second.Columns().SetEqualWidthColumns(true);
  second.Columns().SetColumnCount(2);
  second.Columns().SetSpace(720);
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  int32_t synthetic_pages = 0;
  int32_t png_page = 0;
  std::string png_out;
  bool continuous = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--synthetic" && i + 1 < argc) {
      synthetic_pages = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--continuous") {
      continuous = true;
    } else if (arg == "--png" && i + 2 < argc) {
      png_page = std::atoi(argv[++i]);
      png_out = argv[++i];
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      file.clear();
      synthetic_pages = 0;
      break;
    }
  }
  if (file.empty() == (synthetic_pages == 0)) {
    std::fprintf(stderr,
                 "usage: layoutstat FILE | --synthetic PAGES [--continuous] [--png N OUT]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication application(qt_argc, argv);
  qw::RegisterPlainTextFileFormats();
  qw::RegisterOpenXmlImportFormat();
  qw::RegisterRtfImportFileFormat();
  qw::RegisterDocImportFormat();
  try {
    auto model = qw::DocumentModel::Create();
    if (synthetic_pages > 0) {
      qw::bench::FillSynthetic(*model, synthetic_pages);
      if (continuous) MakeContinuous(*model);
    } else {
      qw::AddDocumentFormatServices(*model);
      qw::LoadDocument(*model, std::filesystem::path(file), qw::RichEditDocumentFormat::Undefined);
    }
    // The print layout view's controllers: pages as the sections say, headers and footers
    // laid out into their bands and shaping the body.
    qw::PlainLayout layout(*model, [](qw::DocumentLayout& document_layout, qw::PieceTable& story) {
      return qw::DocumentFormattingController::Create<
          qw::PrintLayoutViewDocumentFormattingController>(document_layout, story);
    });
    auto start = Clock::now();
    const int64_t calls = layout.FormatToEnd(int64_t{1} << 40);
    const double primary_ms = MillisecondsSince(start);
    start = Clock::now();
    layout.FormatFinal();
    const double final_ms = MillisecondsSince(start);
    const int32_t pages = layout.Pages().Count();
    const int32_t rows = layout.RowCount();
    const int32_t boxes = CountBoxes(layout.Pages());
    if (png_page > 0 && !WritePng(layout, png_page, png_out))
      std::fprintf(stderr, "png: no page %d (of %d) or cannot write %s\n", png_page, pages,
                   png_out.c_str());
    double visible_ms = 0;
    double to_end_ms = 0;
    // The middle page of what was laid out (a synthetic document of N pages' text makes fewer).
    const int32_t edit_page = pages / 2;
    Relayout(layout, edit_page, visible_ms, to_end_ms);
    std::printf(
        "pages=%d\nrows=%d\nboxes=%d\ncalls=%lld\nprimary_ms=%.3f\nfinal_ms=%.3f\n"
        "ms_per_page=%.4f\nrelayout_visible_ms=%.3f\nrelayout_to_end_ms=%.3f\n"
        "text_cache_entries=%d\npeak_rss_kb=%ld\n",
        pages, rows, boxes, static_cast<long long>(calls), primary_ms, final_ms,
        pages > 0 ? primary_ms / pages : 0.0, visible_ms, to_end_ms,
        static_cast<int>(layout.Measurer().GetTextViewInfoCache().Count()), PeakRssKb());
    if (!file.empty()) {
      const std::string seconds = ReferenceSeconds(file);
      if (!seconds.empty()) std::printf("pdf_seconds=%s\n", seconds.c_str());
    }
  } catch (const qw::Exception& e) {
    std::fprintf(stderr, "error=%s\n", qw::Utf16ToUtf8(e.Message()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error=%s\n", e.what());
    return 1;
  }
  return 0;
}
