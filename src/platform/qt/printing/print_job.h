// Printing a report through Qt: every page is set on the printer with its own paper size and
// orientation before it starts, then drawn through the Qt render canvas; the preview shows the
// same pages.
#pragma once
#include <cstdint>

#include "platform/painting/render_canvas.h"

class QPrinter;
class QWidget;

namespace qw::qt {

// The pages to print, in their own units.
class IPrintablePages {
 public:
  struct PageSetup {
    double width_mm = 210;  // the paper as for portrait
    double height_mm = 297;
    bool landscape = false;
  };
  virtual ~IPrintablePages() = default;
  virtual int32_t PageCount() const = 0;
  virtual PageSetup GetPageSetup(int32_t page_index) const = 0;
  // The page's size in the units RenderPage draws in.
  virtual painting::Size PageSize(int32_t page_index) const = 0;
  virtual void RenderPage(painting::RenderCanvas& canvas, int32_t page_index) = 0;
};

// Prints pages first..last (from 0, inclusive; all when last is -1); false when the printer
// could not start.
bool PrintPages(QPrinter& printer, IPrintablePages& pages, int32_t first = 0, int32_t last = -1);

// The print dialog (page range, current page, selection as allowed) and then the printing;
// false when cancelled.
struct PrintDialogOptions {
  int32_t min_page = 1;
  int32_t max_page = 1;
  bool allow_page_range = true;
  bool allow_current_page = true;
  bool allow_selection = true;
  int32_t current_page = 1;  // from 1
};
bool ShowPrintDialog(QWidget* parent, IPrintablePages& pages, const PrintDialogOptions& options);

// The preview window over the pages; returns its result code.
int ShowPrintPreview(QWidget* parent, IPrintablePages& pages);

}  // namespace qw::qt
