// viewshot FILE (RTF, DOCX, HTML, text) [--view print|draft|simple] [--zoom Z]
//          [--scroll Y | --page N] [--select FROM TO] [--caret POS] [--marks]
//          [--update-fields] --png OUT
//
// Opens a document, lays it out in a view on the background formatter's worker, scrolls to the
// height Y (layout units hidden above the window) or to the top of page N (from 1), and draws the
// window through the view's painter on the Qt canvas: backdrop, sheets, content, selection, marks
// that never print, the caret and the decorations. Prints paint_ms and the pages shown as
// key=value lines on stderr.
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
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
#include "formats/html/import/html_format.h"
#include "formats/rtf/import/rtf_format.h"
#include "layout/boxes/box.h"
#include "layout/boxes/row.h"
#include "layout/position/document_layout_position.h"
#include "model/core/formatting_mark_visibility_options.h"
#include "model/core/layout_unit_converters.h"
#include "model/document/document_stories.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/story/selection.h"
#include "platform/qt/qt_canvas.h"
#include "printing/link/document_printer.h"
#include "view_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kWindowWidth = 1200;
constexpr int32_t kWindowHeight = 900;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int Usage() {
  std::fprintf(stderr,
               "usage: viewshot FILE [--view print|draft|simple] [--zoom Z] [--scroll Y | --page N]"
               " [--select FROM TO] [--caret POS] [--marks] [--update-fields] --png OUT\n");
  return 2;
}

// The caret's bar at the position's character, when the shown pages hold it.
bool DrawCaret(qw::bench::ViewHost& host, qw::painting::ICanvas& canvas, int32_t caret) {
  qw::RichEditView& view = host.View();
  qw::DocumentLayoutPosition position(&view.DocumentLayout(), view.DocumentModel().MainPieceTable(),
                                      caret);
  if (!position.Update(view.DocumentLayout().Pages(), qw::DocumentLayoutDetailsLevel::Character))
    return false;
  const qw::PageViewInfo* info = view.LookupPageViewInfoByPage(*position.GetPageValue());
  if (info == nullptr) return false;
  const qw::Rect& row = position.GetRow()->Bounds();
  const int32_t x = position.Character()->Bounds().left;
  host.Painter().DrawCaretAtPage(canvas, {x, row.top, x + 1, row.bottom}, *info);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::string out;
  std::string view_kind = "print";
  double zoom = 1.0;
  int64_t scroll = 0;
  int32_t page_number = 0;
  int32_t caret = -1;
  int32_t select_from = -1;
  int32_t select_to = -1;
  bool marks = false;
  bool update_fields = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--zoom" && has_value) {
      zoom = std::atof(argv[++i]);
    } else if (arg == "--view" && has_value) {
      view_kind = argv[++i];
    } else if (arg == "--scroll" && has_value) {
      scroll = std::atoll(argv[++i]);
    } else if (arg == "--page" && has_value) {
      page_number = std::atoi(argv[++i]);
    } else if (arg == "--caret" && has_value) {
      caret = std::atoi(argv[++i]);
    } else if (arg == "--select" && i + 2 < argc) {
      select_from = std::atoi(argv[++i]);
      select_to = std::atoi(argv[++i]);
    } else if (arg == "--marks") {
      marks = true;
    } else if (arg == "--update-fields") {
      update_fields = true;
    } else if (arg == "--png" && has_value) {
      out = argv[++i];
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      return Usage();
    }
  }
  if (file.empty() || out.empty() || !(zoom > 0.0) || zoom > 100.0) return Usage();
  if (view_kind != "print" && view_kind != "draft" && view_kind != "simple") return Usage();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication application(qt_argc, argv);
  qw::RegisterPlainTextFileFormats();
  qw::RegisterOpenXmlImportFormat();
  qw::RegisterRtfImportFileFormat();
  qw::RegisterHtmlImportFileFormat();
  qw::RegisterTextBoxContentPrinter();
  try {
    auto model = qw::DocumentModel::Create();
    qw::AddDocumentFormatServices(*model);
    // As the program opens a file: the fields updated after loading need the field layer.
    qw::AddFieldServices(*model);
    qw::LoadDocument(*model, std::filesystem::path(file), qw::RichEditDocumentFormat::Undefined);
    // Before the view exists: the option replaces the stories' text filters its layout reads.
    if (marks) model->FormattingMarkVisibilityOptions().SetShowHiddenText(true);
    // As after opening: page numbers and counts in headers and footers become the layout's.
    if (update_fields) {
      model->Stories().UpdateFields(qw::UpdateFieldOperationType::Load, nullptr);
    }
    qw::bench::ViewHost host(std::move(model), view_kind);
    qw::RichEditView& view = host.View();
    qw::DocumentModel& document = host.Model();
    const qw::DocumentLayoutUnitConverter& converter = document.LayoutUnitConverter();
    const float dpi = converter.ScreenDpi();
    const auto start = Clock::now();
    host.Formatter().Start();
    // As the window does: the view's padding is kept free around the text.
    const qw::Rect padding = view.ActualPadding();
    const int32_t view_width = std::max(1, kWindowWidth - padding.left - padding.right);
    const int32_t view_height = std::max(1, kWindowHeight - padding.top - padding.bottom);
    host.Activate({0, 0, converter.PixelsToLayoutUnits(view_width, dpi),
                   converter.PixelsToLayoutUnits(view_height, dpi)},
                  static_cast<float>(zoom));
    if (page_number > 0) {
      host.Formatter().WaitForPrimaryLayoutReachesPreferredPage(page_number - 1);
      if (page_number > view.DocumentLayout().Pages().Count()) {
        std::fprintf(stderr, "error=the document has %d pages\n",
                     view.DocumentLayout().Pages().Count());
        return 1;
      }
      view.ScrollToPage(page_number - 1);
    } else if (scroll >= 0) {
      // The page rows are the worker's too: placed again with it suspended.
      view.SuspendFormatting();
      view.ResetPages(qw::PageGenerationStrategyType::RunningHeight);
      view.PageViewInfoGenerator().SetTopInvisibleHeight(scroll);
      view.GeneratePages();
      view.ResumeFormatting();
    }
    host.Render();
    if (select_from >= 0) {
      qw::SimpleSelection& selection = document.Selection();
      selection.SetStart(select_from);
      selection.SetEnd(select_to);
      view.SelectionLayout().Invalidate();
    }
    const double layout_ms = MillisecondsSince(start);

    QImage image(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const auto paint_start = Clock::now();
    bool caret_drawn = false;
    {
      qw::qt::QtCanvas canvas(painter);
      view.BeginDocumentRendering();
      host.Background().Draw(canvas, {0, 0, kWindowWidth, kWindowHeight});
      qw::painting::Matrix shifted = canvas.Transform();
      shifted.Translate(static_cast<float>(padding.left), static_cast<float>(padding.top));
      canvas.SetTransform(shifted);
      host.Painter().Draw(canvas, nullptr);
      if (caret >= 0) caret_drawn = DrawCaret(host, canvas, caret);
      host.Painter().DrawDecorators(canvas);
      view.EndDocumentRendering();
    }
    painter.end();
    const double paint_ms = MillisecondsSince(paint_start);
    if (!image.save(QString::fromStdString(out), "PNG")) {
      std::fprintf(stderr, "error=cannot write %s\n", out.c_str());
      return 1;
    }
    qw::RichEditViewPageViewInfoCollection& shown = view.PageViewInfos();
    const int32_t first_shown = shown.IsEmpty() ? -1 : shown.First()->Index();
    const int32_t last_shown = shown.IsEmpty() ? -1 : shown.Last()->Index();
    std::fprintf(stderr,
                 "view=%s\npages_formatted=%d\nfirst_page_shown=%d\nlast_page_shown=%d\n"
                 "top_invisible_height=%lld\ncaret_shown=%d\nlayout_ms=%.3f\npaint_ms=%.3f\n",
                 view_kind.c_str(), view.DocumentLayout().Pages().Count(), first_shown + 1,
                 last_shown + 1,
                 static_cast<long long>(view.PageViewInfoGenerator().TopInvisibleHeight()),
                 caret_drawn ? 1 : 0, layout_ms, paint_ms);
  } catch (const qw::Exception& e) {
    std::fprintf(stderr, "error=%s\n", qw::Utf16ToUtf8(e.Message()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error=%s\n", e.what());
    return 1;
  }
  return 0;
}
