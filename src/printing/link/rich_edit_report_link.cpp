/*
 * Turns a document into page bricks stacked in one root cell and serves them by index for export.
 * A whole build prepares a printer, lets it fill the cell, takes the page count and DPI from it
 * and releases it; RebuildReport then scales the result to report units. The page-by-page path
 * keeps the printer from BeginPageByPage to EndPageByPage and refills the cell for each page asked
 * for. PageItem hides this difference from PageSize and RenderPage.
 */
#include "printing/link/rich_edit_report_link.h"

#include <algorithm>
#include <climits>

#include "base/finally.h"
#include "base/rounding.h"

namespace qw {

using painting::Rect;

// A landscape page 3300 wide and 2550 high is recorded as 2550 by 3300 with the flag set. The
// margins are not turned with it: they stay those of the page as laid out.
RichEditControlReportLinkPageInfo RichEditControlReportLinkPageInfo::Create(
    const PrintLayoutPage& page, int32_t dpi) {
  RichEditControlReportLinkPageInfo info;
  info.landscape = page.landscape;
  info.dpi = dpi;
  info.width = page.bounds.Width();
  info.height = page.bounds.Height();
  // The paper is kept as for portrait; the orientation says how it is turned.
  if (info.landscape) std::swap(info.width, info.height);
  // Four distances inwards from the page's edges, not the corners of a rectangle.
  info.margins = {
      page.client_bounds.left - page.bounds.left, page.client_bounds.top - page.bounds.top,
      page.bounds.right - page.client_bounds.right, page.bounds.bottom - page.client_bounds.bottom};
  info.footer = page.footer_height;
  info.header = page.header_height;
  return info;
}

RichEditControlReportLink::RichEditControlReportLink(IPrintingControl& control)
    : control_(control) {
  // The options class leaves streams raw by default; a document's export compresses them, which
  // makes its file several times smaller at no cost to any reader.
  pdf_export_options_.SetCompressStreams(true);
}

RichEditControlReportLink::~RichEditControlReportLink() = default;

void RichEditControlReportLink::BuildReport() {
  PrepareReportBuild();
  BuildReportContentAndComplete();
}

void RichEditControlReportLink::BuildReportContentAndComplete() {
  try {
    BuildReportContent();
  } catch (...) {
    CompleteReportBuild();
    throw;
  }
  CompleteReportBuild();
}

void RichEditControlReportLink::PrepareReportBuild(bool page_by_page) {
  control_.EnsureImagesLoadComplete();
  root_cell_ = OfficeBrick();
  vertical_delimiters_.clear();
  font_pool_.clear();
  pages_.clear();
  // The last build may have left this at 600, while new bricks arrive in the printer's units.
  units_per_inch_ = document_dpi_;
  printable_ = control_.CreatePrinter();
  if (printable_ == nullptr) return;
  if (page_by_page && printable_->CanCreatePageAreas())
    printable_->InitializePageByPage(*this);
  else
    printable_->Initialize(*this);
}

void RichEditControlReportLink::BuildReportContent() {
  if (printable_ != nullptr) printable_->CreateArea(*this);
  ReportProgress(100);
}

void RichEditControlReportLink::CompleteReportBuild() {
  root_cell_.SetBoundsRect(GetCellsBounds(root_cell_));
  root_cell_.SetClipsItems(false);
  if (printable_ != nullptr) {
    document_page_count_ = printable_->PageCount();
    document_dpi_ = printable_->DocumentDPI();
    units_per_inch_ = document_dpi_;
    // The printer is released whatever Finalize does.
    std::unique_ptr<IRichEditPrinter> printer = std::move(printable_);
    // By now printable_ is null, so a printer that asks the link for Printable() gets null.
    printer->Finalize(*this);
  }
}

// With two pages 3300 high whose bounds start at 0, the second lies from 3300 to 6600 and the
// delimiters are 0, 3300, 3300, 6600. The returned brick belongs to the root cell and goes when
// the next build or PreparePage replaces that cell.
OfficeBrick& RichEditControlReportLink::AddPage(const PrintLayoutPage& page) {
  const int32_t dpi = printable_ != nullptr ? printable_->DocumentDPI() : document_dpi_;
  pages_.push_back(RichEditControlReportLinkPageInfo::Create(page, dpi));
  Rect r = page.bounds;
  // Pages stack without gaps: each starts where the one before ends.
  if (root_cell_.ItemCount() > 0) {
    const int32_t bottom = root_cell_.Items().back()->BoundsRect().bottom;
    r.top += bottom;
    r.bottom += bottom;
  }
  OfficeBrick& brick = root_cell_.Add<OfficeBrick>();
  brick.SetBoundsRect(r);
  brick.SetClipsItems(false);
  AddVerticalDelimiter(r.top);
  AddVerticalDelimiter(r.bottom);
  return brick;
}

// An index holds until PrepareReportBuild clears the pool; PreparePage leaves the pool alone, so
// pages filled one at a time share it.
int32_t RichEditControlReportLink::AddFontToPool(const painting::CanvasFont& font) {
  const auto found = std::find(font_pool_.begin(), font_pool_.end(), font);
  if (found != font_pool_.end()) return static_cast<int32_t>(found - font_pool_.begin());
  font_pool_.push_back(font);
  return static_cast<int32_t>(font_pool_.size()) - 1;
}

Rect RichEditControlReportLink::GetCellsBounds(const OfficeBrick& cell) {
  if (cell.ItemCount() == 0) return {};
  // Inverted extremes, so that the first item sets all four sides; an empty cell has returned
  // before this.
  Rect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const auto& item : cell.Items()) {
    const Rect& b = item->BoundsRect();
    r.left = std::min(r.left, b.left);
    r.top = std::min(r.top, b.top);
    r.right = std::max(r.right, b.right);
    r.bottom = std::max(r.bottom, b.bottom);
  }
  return r;
}

void RichEditControlReportLink::ConvertReportCoordinates(int32_t units_per_inch) {
  // Asking for the current unit changes nothing, so a repeated call cannot scale twice. From 300
  // to 600, a y of 3300 becomes 6600.
  if (units_per_inch <= 0 || units_per_inch == units_per_inch_ || units_per_inch_ <= 0) return;
  root_cell_.ScaleCoordinates(units_per_inch, units_per_inch_);
  for (int32_t& y : vertical_delimiters_) y = MulDiv(y, units_per_inch, units_per_inch_);
  units_per_inch_ = units_per_inch;
}

void RichEditControlReportLink::PreparePrintDialog(PrintDialogData& data) {
  if (!control_.IsPageBasedView()) {
    data.pages.clear();
    data.allow_current_page = false;
    data.allow_selection = false;
    data.allow_page_range = false;
    current_page_ = 1;
    return;
  }
  const int32_t n = control_.ViewPageCount();
  // An empty view gives the range 0 to -1 and no page text. With 12 pages and view index 3, the
  // text is "1-12" and the current page 4.
  data.max_range = n > 0 ? n : -1;
  data.min_range = n > 0 ? 1 : 0;
  data.page_count = n;
  data.pages.clear();
  if (n > 0) {
    const std::string count = std::to_string(n);
    data.pages = u"1-" + std::u16string(count.begin(), count.end());
    current_page_ = std::clamp(control_.ViewCurrentPageIndex() + 1, 1, n);
  }
}

void RichEditControlReportLink::RebuildReport() {
  BuildReport();
  ConvertReportCoordinates(kReportUnitsPerInch);
}

int32_t RichEditControlReportLink::PageCount() const {
  // The root cell holds at most one page in this mode, so the printer has to give the count.
  if (page_by_page_) return printable_->PageAreaCount();
  return static_cast<int32_t>(root_cell_.ItemCount());
}

void RichEditControlReportLink::BeginPageByPage() {
  PrepareReportBuild(true);
  // Without a printer this path completes an empty report. Either way page_by_page_ stays false,
  // which turns PreparePage and EndPageByPage into no-ops.
  if (printable_ == nullptr || !printable_->CanCreatePageAreas()) {
    // This printer fills all pages at once.
    BuildReportContentAndComplete();
    ConvertReportCoordinates(kReportUnitsPerInch);
    return;
  }
  page_by_page_ = true;
  prepared_page_ = -1;
  // Set ahead of any page, since PreparePage scales each one to this unit itself.
  units_per_inch_ = kReportUnitsPerInch;
}

void RichEditControlReportLink::PreparePage(int32_t page_index) {
  if (!page_by_page_ || page_index == prepared_page_) return;
  if (page_index < 0 || page_index >= PageCount()) return;
  root_cell_ = OfficeBrick();
  pages_.clear();
  vertical_delimiters_.clear();
  prepared_page_ = page_index;
  printable_->CreatePageArea(*this, page_index);
  const int32_t dpi = printable_->DocumentDPI();
  // ConvertReportCoordinates would return at once here, as units_per_inch_ is already 600.
  if (dpi > 0 && dpi != kReportUnitsPerInch) root_cell_.ScaleCoordinates(kReportUnitsPerInch, dpi);
  // Index 4 of 20 pages reports 25. The product is taken in 64 bits so that a huge index cannot
  // overflow it.
  ReportProgress(static_cast<int32_t>(static_cast<int64_t>(page_index + 1) * 100 / PageCount()));
}

void RichEditControlReportLink::EndPageByPage() {
  if (!page_by_page_) return;
  // Cleared first: PageCount must stop asking the printer, which CompleteReportBuild releases.
  page_by_page_ = false;
  prepared_page_ = -1;
  root_cell_ = OfficeBrick();
  pages_.clear();
  vertical_delimiters_.clear();
  CompleteReportBuild();
}

const ReportItem* RichEditControlReportLink::PageItem(int32_t page_index) const {
  if (page_index < 0 || page_index >= PageCount()) return nullptr;
  if (page_by_page_) {
    // A page other than the prepared one answers null; PageSize is then empty and RenderPage draws
    // nothing.
    if (page_index != prepared_page_ || root_cell_.ItemCount() == 0) return nullptr;
    return root_cell_.Items().front().get();
  }
  return root_cell_.Items()[static_cast<size_t>(page_index)].get();
}

painting::Size RichEditControlReportLink::PageSize(int32_t page_index) const {
  const ReportItem* page = PageItem(page_index);
  if (page == nullptr) return {};
  const Rect& r = page->BoundsRect();
  return {r.Width(), r.Height()};
}

void RichEditControlReportLink::RenderPage(painting::RenderCanvas& canvas, int32_t page_index,
                                           const Rect&) {
  const ReportItem* item = PageItem(page_index);
  if (item == nullptr) return;
  const ReportItem& page = *item;
  // The page's own top-left is the canvas's origin.
  const painting::Point org = canvas.WindowOrg();
  // Bricks keep their place in the stack, so a page starting at y 6600 needs the origin moved down
  // by 6600 to be drawn at the top.
  canvas.SetWindowOrg({org.x + page.BoundsRect().left, org.y + page.BoundsRect().top});
  // The last value is a 96th of an inch, 6 at 600 units per inch, and at least 1 for coarser
  // units.
  const BrickDrawContext context{canvas, RenderPasses{RenderPass::First, RenderPass::Second},
                                 units_per_inch_, std::max(1, units_per_inch_ / 96)};
  Finally restore([&] { canvas.SetWindowOrg(org); });
  // The page colour, when the document asks for it on paper, lies under everything.
  if (printer_page_.background.mode == PrinterPageBackground::Mode::Brush)
    canvas.FillRect(page.BoundsRect(), printer_page_.background.color);
  page.DrawContent(context);
}

}  // namespace qw
