// The report link that prints the editing control's document: each build has a printer lay out
// a copy of the document for paper and turn every layout page into one page brick, stacked
// below the previous one; every printed page then takes its document page's own paper size,
// orientation and margins, at 100 per cent.
//
// The link reaches the control and the printer through small interfaces, so that it builds and
// is tested without either.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printing/link/office_bricks.h"
#include "printing/pdf/export/export_flow.h"

namespace qw {

// What the link needs of a page of the print layout (document units).
struct PrintLayoutPage {
  painting::Rect bounds;
  painting::Rect client_bounds;
  bool landscape = false;
  int32_t header_height = 0;  // 0 without a header area
  int32_t footer_height = 0;
};

// One document page as it is printed: paper as for portrait, margins, in `dpi` units.
struct RichEditControlReportLinkPageInfo {
  int32_t footer = 0;
  int32_t header = 0;
  int32_t height = 0;
  bool landscape = false;
  painting::Rect margins;  // left, top, right, bottom
  int32_t dpi = 300;
  int32_t width = 0;

  static RichEditControlReportLinkPageInfo Create(const PrintLayoutPage& page, int32_t dpi);
};

class RichEditControlReportLink;

// The printed page's background: a brush of the page colour, or none.
struct PrinterPageBackground {
  enum class Mode : uint8_t { None, Brush };
  Mode mode = Mode::None;
  painting::CanvasColor color = painting::kCanvasColorWhite;
};

// What every printed page shares.
struct PrinterPage {
  PrinterPageBackground background;
};

// The printer of one build: lays the document out on Initialize and fills the link's pages on
// CreateArea.
class IRichEditPrinter {
 public:
  virtual ~IRichEditPrinter() = default;
  virtual void Initialize(RichEditControlReportLink& link) = 0;
  // Initialize for a build that asks for its pages one at a time (CreatePageArea): a printer
  // that can need not lay the whole document out at once.
  virtual void InitializePageByPage(RichEditControlReportLink& link) { Initialize(link); }
  virtual void CreateArea(RichEditControlReportLink& link) = 0;
  // 1 while there is no layout.
  virtual int32_t PageCount() const = 0;
  virtual int32_t DocumentDPI() const = 0;
  virtual void Finalize(RichEditControlReportLink& link) = 0;
  // A printer that can fill one page at a time after Initialize: how many pages it fills
  // (PageAreaCount) and the bricks of one of them (CreatePageArea, pages asked for in order).
  virtual bool CanCreatePageAreas() const { return false; }
  virtual int32_t PageAreaCount() const { return 0; }
  virtual void CreatePageArea(RichEditControlReportLink& /*link*/, int32_t /*page_index*/) {}
};

// What the link asks of the editing control.
class IPrintingControl {
 public:
  virtual ~IPrintingControl() = default;
  virtual void EnsureImagesLoadComplete() {}
  virtual std::unique_ptr<IRichEditPrinter> CreatePrinter() = 0;
  // A page-based view answers its page count and current page (from 0); another view nothing.
  virtual bool IsPageBasedView() const = 0;
  virtual int32_t ViewPageCount() const { return 0; }
  virtual int32_t ViewCurrentPageIndex() const { return 0; }
  virtual bool EnablePageBackgroundOnPrint() const { return false; }
};

// The print dialog's page choices.
struct PrintDialogData {
  int32_t min_range = 0;
  int32_t max_range = 0;
  int32_t page_count = 0;
  std::u16string pages;
  bool allow_current_page = true;
  bool allow_selection = true;
  bool allow_page_range = true;
};

class RichEditControlReportLink : public pdf::IReportLink {
 public:
  static constexpr int32_t kReportUnitsPerInch = 600;

  explicit RichEditControlReportLink(IPrintingControl& control);
  ~RichEditControlReportLink() override;

  // Builds the pages; the printer is released also when building fails.
  void BuildReport();
  // `page_by_page`: the printer is initialized for pages asked for one at a time.
  void PrepareReportBuild(bool page_by_page = false);
  void BuildReportContent();
  void CompleteReportBuild();
  // The content, then its completion, which also runs when building the content throws.
  void BuildReportContentAndComplete();
  // The brick of a new page below the pages built so far.
  OfficeBrick& AddPage(const PrintLayoutPage& page);
  void AddVerticalDelimiter(int32_t y) { vertical_delimiters_.push_back(y); }
  static painting::Rect GetCellsBounds(const OfficeBrick& cell);
  // From the build's DPI to `units_per_inch`: every brick and delimiter.
  void ConvertReportCoordinates(int32_t units_per_inch);
  // Fills the dialog's page choices from the control's view.
  void PreparePrintDialog(PrintDialogData& data);
  // The pages' progress of the last build, 0 to 100.
  int32_t Progress() const { return progress_; }
  void ReportProgress(int32_t percent) { progress_ = percent; }
  bool IsApplyBackgroundToEntirePage() const { return control_.EnablePageBackgroundOnPrint(); }
  qw::PrinterPage& PrinterPage() { return printer_page_; }
  // The index of the font in the report's pool, added when new.
  int32_t AddFontToPool(const painting::CanvasFont& font);
  const std::vector<painting::CanvasFont>& FontPool() const { return font_pool_; }

  const OfficeBrick& RootCell() const { return root_cell_; }
  const std::vector<RichEditControlReportLinkPageInfo>& Pages() const { return pages_; }
  const std::vector<int32_t>& VerticalDelimiters() const { return vertical_delimiters_; }
  int32_t DocumentDPI() const { return document_dpi_; }
  int32_t DocumentPageCount() const { return document_page_count_; }
  IRichEditPrinter* Printable() const { return printable_.get(); }
  void SetCurrentPage(int32_t page) { current_page_ = page; }

  // pdf::IReportLink: the pages in report units (600 per inch) once converted.
  void RebuildReport() override;
  int32_t PageCount() const override;
  int32_t CurrentPage() const override { return current_page_; }
  int32_t UnitsPerInch() const override { return units_per_inch_; }
  painting::Size PageSize(int32_t page_index) const override;
  void RenderPage(painting::RenderCanvas& canvas, int32_t page_index,
                  const painting::Rect& page_bounds) override;
  pdf::ReportExportOptions& PDFExportOptions() override { return pdf_export_options_; }
  // Page by page, when the printer can fill one page at a time: the root cell then holds the
  // one page asked for last, already in report units.
  void BeginPageByPage() override;
  void PreparePage(int32_t page_index) override;
  void EndPageByPage() override;
  bool IsBuildingPageByPage() const { return page_by_page_; }

 private:
  // The page's brick: the only one while building page by page.
  const ReportItem* PageItem(int32_t page_index) const;

  IPrintingControl& control_;
  int32_t current_page_ = 1;
  int32_t document_dpi_ = 300;
  int32_t document_page_count_ = 0;
  std::vector<RichEditControlReportLinkPageInfo> pages_;
  pdf::ReportExportOptions pdf_export_options_;
  std::vector<painting::CanvasFont> font_pool_;
  qw::PrinterPage printer_page_;
  std::unique_ptr<IRichEditPrinter> printable_;
  int32_t progress_ = 0;
  OfficeBrick root_cell_;
  int32_t units_per_inch_ = 300;
  std::vector<int32_t> vertical_delimiters_;
  bool page_by_page_ = false;
  int32_t prepared_page_ = -1;
};

}  // namespace qw
