// The printers of the report link: each build formats an export copy of the document (layout
// unit 1/300 inch, history off) with the brick document printer, then turns the copy's pages into
// the link's page bricks. The document being edited is never laid out for paper itself.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "printing/link/printing_document_exporter.h"
#include "printing/link/rich_edit_report_link.h"

namespace qw {

class BoxMeasurer;
class DocumentLayout;
class DocumentModel;
class DocumentPrinter;
class PagedPrintLayout;
class PrintingDocumentExporter;

// Comments that printing would show beside the pages; nothing fills them yet.
struct ExtensionCommentInfo {
  const void* comment = nullptr;
  int32_t page_ordinal = 0;
};

// Makes the rasterizer of rotated objects for a print layout's measurer.
using RotatedObjectRasterizerFactory = std::function<RotatedObjectRasterizer(BoxMeasurer*)>;

class RichEditPrinterBase : public IRichEditPrinter {
 public:
  explicit RichEditPrinterBase(DocumentModel& model);
  ~RichEditPrinterBase() override;

  DocumentModel& GetDocumentModel() const { return document_model_; }
  DocumentModel* ExportDocumentModel() const { return export_document_model_.get(); }
  BoxMeasurer* Measurer() const { return measurer_.get(); }
  double FontScaleFactor() const { return font_scale_factor_; }
  int32_t DocumentDPI() const override { return document_dpi_; }
  bool CreatesIntersectedBricks() const { return true; }
  // The printing system's component questions: no property editor, no help, nothing to accept.
  bool HasPropertyEditor() const { return false; }
  bool SupportsHelp() const { return false; }
  void AcceptChanges() {}
  void RejectChanges() {}
  void ShowHelp() {}
  // Off: the model itself is laid out for paper (its layout unit becomes 1/300 inch), for a
  // model nobody edits, such as one loaded only to be printed.
  void SetCopiesDocument(bool value) { copies_document_ = value; }
  void SetRotatedObjectRasterizerFactory(RotatedObjectRasterizerFactory factory) {
    rasterizer_factory_ = std::move(factory);
  }
  const RotatedObjectRasterizerFactory& RasterizerFactory() const { return rasterizer_factory_; }

  void Initialize(RichEditControlReportLink&) override {}
  void Finalize(RichEditControlReportLink& link) override;

 protected:
  // The copy laid out for paper; the rendering lock is released whatever fails.
  virtual std::unique_ptr<DocumentLayout> CalculatePrintDocumentLayout();
  // The model laid out for paper: the export copy, or the document itself in the layout unit
  // of paper; the DPI and font scale are taken from it.
  DocumentModel& PreparePrintModel();
  // The whole model laid out; the printer's measurer is kept.
  std::unique_ptr<DocumentLayout> FormatWhole(DocumentModel& model);
  virtual void BeginRendering() {}
  virtual void EndRendering() {}
  virtual void InitializeExportDocumentModel(DocumentModel&) {}
  // A copy of the whole document (layout unit 1/300 inch) owned by the printer.
  virtual std::unique_ptr<DocumentModel> CreateExportDocumentModel();
  virtual std::unique_ptr<DocumentPrinter> CreateDocumentPrinter(DocumentModel& model) = 0;

 private:
  bool copies_document_ = true;
  RotatedObjectRasterizerFactory rasterizer_factory_;
  int32_t document_dpi_ = 300;
  DocumentModel& document_model_;
  std::unique_ptr<DocumentModel> export_document_model_;
  std::map<int32_t, ExtensionCommentInfo> extension_comment_id_;
  double font_scale_factor_ = 1;
  std::unique_ptr<BoxMeasurer> measurer_;
};

class RichEditPrinter : public RichEditPrinterBase {
 public:
  explicit RichEditPrinter(DocumentModel& model);
  ~RichEditPrinter() override;

  DocumentLayout* GetDocumentLayout() const { return document_layout_.get(); }
  // The layout's pages, 1 while there is none.
  int32_t PageCount() const override;
  void Initialize(RichEditControlReportLink& link) override;
  // Two passes over the document, neither holding it whole: the first counts the pages,
  // releasing them as it goes; the second lays out, exports and releases one page at a time
  // (CreatePageArea), its fields counting the pages the first found. A document whose layout
  // went back to a page already released is laid out whole as Initialize does. A document of
  // no more than PagesLaidOutOnce pages (and whose own page count does not say it has more) is
  // laid out once: the first pass keeps its pages, and they are exported and released one at a
  // time as the second pass's would be.
  void InitializePageByPage(RichEditControlReportLink& link) override;
  // Pages a document may have to be laid out only once page by page (0: always twice).
  static constexpr int32_t kPagesLaidOutOnce = 200;
  int32_t PagesLaidOutOnce() const { return pages_laid_out_once_; }
  void SetPagesLaidOutOnce(int32_t pages) { pages_laid_out_once_ = pages; }
  // The last InitializePageByPage laid the document out once.
  bool LaidOutOnce() const { return laid_out_once_; }
  void CreateArea(RichEditControlReportLink& link) override;
  void Finalize(RichEditControlReportLink& link) override;
  // One layout page at a time, through one exporter kept for the pages in order.
  bool CanCreatePageAreas() const override { return true; }
  int32_t PageAreaCount() const override;
  void CreatePageArea(RichEditControlReportLink& link, int32_t page_index) override;

 protected:
  std::unique_ptr<DocumentPrinter> CreateDocumentPrinter(DocumentModel& model) override;
  virtual std::unique_ptr<PrintingDocumentExporter> CreateDocumentExporter(DocumentModel& model);

 private:
  // An exporter of the layout's pages, with the measurer and the printer's rasterizer.
  std::unique_ptr<PrintingDocumentExporter> CreateLayoutExporter(DocumentLayout& layout,
                                                                 BoxMeasurer* measurer);
  // The exporter of the pages filled one at a time.
  std::unique_ptr<PrintingDocumentExporter> page_exporter_;
  std::unique_ptr<DocumentLayout> document_layout_;
  // Page by page: the second pass's printer and layout, and the pages the first pass counted.
  std::unique_ptr<DocumentPrinter> paged_printer_;
  std::unique_ptr<PagedPrintLayout> paged_layout_;
  int32_t paged_page_count_ = 0;
  int32_t pages_laid_out_once_ = kPagesLaidOutOnce;
  bool laid_out_once_ = false;
  // Each page's count of its section's pages, from the first pass.
  std::vector<int32_t> paged_section_page_counts_;
};

// The printer of an editing control: the control's background formatting waits while the copy
// is made.
class RichEditControlPrinter final : public RichEditPrinter {
 public:
  RichEditControlPrinter(DocumentModel& model, std::function<void()> begin_rendering,
                         std::function<void()> end_rendering)
      : RichEditPrinter(model),
        begin_rendering_(std::move(begin_rendering)),
        end_rendering_(std::move(end_rendering)) {}

 protected:
  void BeginRendering() override {
    if (begin_rendering_) begin_rendering_();
  }
  void EndRendering() override {
    if (end_rendering_) end_rendering_();
  }

 private:
  std::function<void()> begin_rendering_;
  std::function<void()> end_rendering_;
};

// A document model printed as a page-based view would print it (tools and tests).
class DocumentModelPrintingControl final : public IPrintingControl {
 public:
  // `copy` off lays the model itself out (see RichEditPrinterBase::SetCopiesDocument).
  explicit DocumentModelPrintingControl(DocumentModel& model, bool copy = true,
                                        RotatedObjectRasterizerFactory rasterizer = {})
      : copy_(copy), rasterizer_(std::move(rasterizer)), model_(model) {}
  // Pictures still on their way are waited for and placed before the pages are laid out.
  void EnsureImagesLoadComplete() override;
  std::unique_ptr<IRichEditPrinter> CreatePrinter() override {
    auto printer = std::make_unique<RichEditControlPrinter>(model_, nullptr, nullptr);
    printer->SetCopiesDocument(copy_);
    printer->SetRotatedObjectRasterizerFactory(rasterizer_);
    printer->SetPagesLaidOutOnce(pages_laid_out_once_);
    return printer;
  }
  // See RichEditPrinter::SetPagesLaidOutOnce.
  void SetPagesLaidOutOnce(int32_t pages) { pages_laid_out_once_ = pages; }
  bool IsPageBasedView() const override { return true; }
  // The document's "print page background" option.
  bool EnablePageBackgroundOnPrint() const override;

 private:
  bool copy_;
  int32_t pages_laid_out_once_ = RichEditPrinter::kPagesLaidOutOnce;
  RotatedObjectRasterizerFactory rasterizer_;
  DocumentModel& model_;
};

}  // namespace qw
