/*
 * Prints a range of pages through one QPainter, each scaled to fill its sheet. The print dialog
 * and the preview both end in PrintPages, which counts pages from 0, while the dialog counts from
 * 1.
 */
#include "platform/qt/printing/print_job.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "platform/qt/printing/qt_render_canvas.h"

namespace qw::qt {
namespace {

// Qt swaps the sides for landscape, so a setup of 210 by 297 mm then gives a sheet 297 mm wide.
QPageLayout LayoutOf(const IPrintablePages::PageSetup& setup) {
  const QPageSize size(QSizeF(setup.width_mm, setup.height_mm), QPageSize::Millimeter);
  // The pages carry their margins in their content: the paper is printed whole.
  return QPageLayout(size, setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void DrawPage(QPainter& painter, QPrinter& printer, IPrintablePages& pages, int32_t index) {
  const QRect device = printer.pageLayout().fullRectPixels(printer.resolution());
  QtRenderCanvas canvas(painter);
  const painting::Size size = pages.PageSize(index);
  // A page without an area draws nothing, but its sheet has already been started and comes out
  // blank.
  if (size.cx <= 0 || size.cy <= 0) return;
  canvas.SetCanvasExts(size, 1, 1, {0, 0, device.width(), device.height()});
  pages.RenderPage(canvas, index);
}

}  // namespace

// Both ends are inclusive. A last page that is negative or past the end means the final one: with
// 5 pages, 0 and -1 print 0 to 4. An empty document gives a last page of -1 and succeeds without
// touching the printer.
bool PrintPages(QPrinter& printer, IPrintablePages& pages, int32_t first, int32_t last) {
  const int32_t count = pages.PageCount();
  if (last < 0 || last >= count) last = count - 1;
  first = std::max(first, 0);
  if (first > last) return true;
  // Puts the origin at the corner of the paper, which matches the full page rectangle DrawPage
  // fills.
  printer.setFullPage(true);
  // Each page's layout is set before the page begins: the first before begin(), the others
  // before newPage().
  printer.setPageLayout(LayoutOf(pages.GetPageSetup(first)));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (int32_t i = first; i <= last; ++i) {
    if (i > first) {
      printer.setPageLayout(LayoutOf(pages.GetPageSetup(i)));
      if (!printer.newPage()) return false;
    }
    DrawPage(painter, printer, pages, i);
  }
  painter.end();
  return true;
}

// False means either that the user cancelled or that printing failed.
bool ShowPrintDialog(QWidget* parent, IPrintablePages& pages, const PrintDialogOptions& options) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  QAbstractPrintDialog::PrintDialogOptions allowed;
  if (options.allow_page_range) allowed |= QAbstractPrintDialog::PrintPageRange;
  if (options.allow_current_page) allowed |= QAbstractPrintDialog::PrintCurrentPage;
  if (options.allow_selection) allowed |= QAbstractPrintDialog::PrintSelection;
  dialog.setOptions(allowed | QAbstractPrintDialog::PrintToFile);
  dialog.setMinMax(options.min_page, std::max(options.min_page, options.max_page));
  if (dialog.exec() != QDialog::Accepted) return false;
  // These defaults select the whole document in PrintPages.
  int32_t first = 0, last = -1;
  switch (printer.printRange()) {
    case QPrinter::PageRange:
      // Pages 2 to 4 become 1 to 3. If Qt reports 0 for both, they become -1 and the whole
      // document is printed.
      first = printer.fromPage() - 1;
      last = printer.toPage() - 1;
      break;
    case QPrinter::CurrentPage:
      first = last = options.current_page - 1;
      break;
    default:
      break;
  }
  return PrintPages(printer, pages, first, last);
}

int ShowPrintPreview(QWidget* parent, IPrintablePages& pages) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, parent);
  // The preview can ask for its pages more than once, for example after a change of paper, so
  // rendering must be repeatable.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&pages](QPrinter* target) { PrintPages(*target, pages); });
  return dialog.exec();
}

}  // namespace qw::qt
