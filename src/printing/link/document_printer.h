// Lays a document, or the story of one text box, out into a layout of its own: synchronously on
// the calling thread, the primary pass over the whole story and then the final pass, with a
// measurer of its own and the print layout's pagination.
//
// The brick printer formats a whole document for printing and export; the simple printers lay a
// story into columns of one page, each new column continuing below the last row of the previous
// one (text boxes and paragraph frames). The layout and the measurer a printer made outlive it:
// the caller takes them over.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/document_layout.h"
#include "layout/formatter/document_formatting_controller.h"
#include "layout/formatter/page_controllers.h"
#include "model/story/visible_text_filter.h"
#include "platform/fonts/device_context.h"

namespace qw {

class DocumentFormatter;
class DocumentModel;
class ParagraphFinalFormatter;
class PieceTable;
class TextBoxContentType;

// Supplies the surface measuring is done on, and releases it.
class DocumentPrinterController {
 public:
  virtual ~DocumentPrinterController() = default;
  virtual std::shared_ptr<Graphics> BeginFormat(DocumentModel& model) = 0;
  virtual void EndFormat() = 0;
};

// Hands the layout the measurer it was given.
class ExplicitBoxMeasurerProvider final : public IBoxMeasurerProvider {
 public:
  explicit ExplicitBoxMeasurerProvider(BoxMeasurer& measurer) : measurer_(measurer) {}
  BoxMeasurer* GetMeasurer() override { return &measurer_; }

 private:
  BoxMeasurer& measurer_;
};

// A measuring surface of its own, not bound to any device.
class PlatformDocumentPrinterController final : public DocumentPrinterController {
 public:
  std::shared_ptr<Graphics> BeginFormat(DocumentModel& model) override;
  void EndFormat() override { graphics_.reset(); }

 private:
  std::shared_ptr<Graphics> graphics_;
};

// A measurer over a surface it keeps alive for as long as it measures.
class PrintBoxMeasurer final : public SurfaceBoxMeasurer {
 public:
  PrintBoxMeasurer(CustomDocumentModel* model, std::shared_ptr<Graphics> graphics)
      : SurfaceBoxMeasurer(model, *graphics), surface_(std::move(graphics)) {}

 private:
  std::shared_ptr<Graphics> surface_;
};

class DocumentPrinter {
 public:
  explicit DocumentPrinter(DocumentModel& model) : document_model_(model) {}
  virtual ~DocumentPrinter();
  DocumentPrinter(const DocumentPrinter&) = delete;
  DocumentPrinter& operator=(const DocumentPrinter&) = delete;

  // Formats the whole document; afterwards DocumentLayout, Measurer and Pages hold the result.
  void Format();
  // Page by page (PagedPrintLayout): the measurer, layout and controller as Format makes them,
  // and no pass run yet; the measuring surface is kept until the printer goes.
  void PrepareFormat();

  DocumentModel& GetDocumentModel() const { return document_model_; }
  DocumentLayout* GetDocumentLayout() const { return document_layout_.get(); }
  BoxMeasurer* Measurer() const { return measurer_; }
  // The caller takes the layout and the measurer the printer made over (the layout measures
  // with the measurer); a measurer the caller gave stays the caller's.
  std::unique_ptr<DocumentLayout> ReleaseDocumentLayout() { return std::move(document_layout_); }
  std::unique_ptr<BoxMeasurer> ReleaseMeasurer() { return std::move(owned_measurer_); }
  int32_t FrameParagraphIndex() const { return frame_paragraph_index_; }
  void SetFrameParagraphIndex(int32_t value) { frame_paragraph_index_ = value; }
  DocumentFormattingController* Controller() const { return controller_.get(); }
  // The pages of the controller's page controller; null before Format.
  PageCollection* Pages() const;

  virtual PieceTable& GetPieceTable() const;
  virtual Page* GetPageNumberSource() const { return nullptr; }

 protected:
  virtual void BeforeFormat() {}
  virtual void FinalizePrinter() {}
  virtual std::unique_ptr<DocumentLayout> CreateDocumentLayout(BoxMeasurer& measurer);
  virtual std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController(
      DocumentLayout& layout) = 0;
  virtual std::unique_ptr<DocumentPrinterController> CreatePrinterController() = 0;
  virtual std::unique_ptr<BoxMeasurer> CreateMeasurer(std::shared_ptr<Graphics> graphics) = 0;
  // A measurer of the caller's, used when CreateMeasurer makes none.
  virtual BoxMeasurer* ExternalMeasurer() const { return nullptr; }
  // The bottom reached (an absolute layout coordinate).
  virtual int32_t PerformPrimaryFormatting(int32_t max_height);
  virtual void PerformFinalFormatting();
  virtual void ApplyFinalFormatter(ParagraphFinalFormatter& formatter);

  // Measurer, layout, controller, primary and final pass; the smaller of the bottom reached and
  // the maximum height.
  int32_t FormatCore(std::shared_ptr<Graphics> graphics, int32_t max_height);
  // Measurer, layout and controller, with no pass run.
  void PrepareCore(std::shared_ptr<Graphics> graphics);
  // Destructors of derived printers call it first.
  void Destroy();

 private:
  DocumentModel& document_model_;
  std::unique_ptr<BoxMeasurer> owned_measurer_;
  BoxMeasurer* measurer_ = nullptr;
  std::unique_ptr<DocumentLayout> document_layout_;
  std::unique_ptr<DocumentFormattingController> controller_;
  // The surface of a PrepareFormat, ended when the printer goes.
  std::unique_ptr<DocumentPrinterController> prepared_surface_;
  int32_t frame_paragraph_index_ = -1;
  bool destroyed_ = false;
};

// Lays the document of a prepared printer (DocumentPrinter::PrepareFormat) out for paper a page
// at a time: the formatter goes only as far as the page asked for needs, and pages layout has
// left for good can have their rows released, so that a long document is never held whole. A
// page is settled, and layout will not change it again, once two pages after it were begun
// outside a table, or the document is laid out to its end. Should layout still go back to a page
// released, WentBack says so: the pages from there are then not what one pass over the whole
// document makes, and the caller lays the document out whole instead.
class PagedPrintLayout {
 public:
  explicit PagedPrintLayout(DocumentPrinter& printer);
  ~PagedPrintLayout();
  PagedPrintLayout(const PagedPrintLayout&) = delete;
  PagedPrintLayout& operator=(const PagedPrintLayout&) = delete;

  // Lays out until the page is settled; false when the document ended before that page.
  bool FormatThrough(int32_t page_index);
  // Lays out to the end, releasing every page as it is settled (a pass that only counts pages).
  void FormatToEndReleasing();
  // Lays out to the end holding every page while no more than `pages_held` are settled, and
  // from there on releasing them as FormatToEndReleasing does. True when the whole layout is
  // held: the pass can then be exported as it stands.
  bool FormatToEnd(int32_t pages_held);
  bool Finished() const { return finished_; }
  int32_t PageCount() const;
  // The pages below this index are settled.
  int32_t SettledPageCount() const { return settled_; }
  bool WentBack() const;
  // The final pass of a settled page, its fields showing `page_count` as the document's pages
  // and `section_page_count` as its section's (as the page counts them when it is below 1).
  void FinishPage(int32_t page_index, int32_t page_count, int32_t section_page_count = 0);
  // Drops the rows of a settled page (DocumentPageController::ReleaseFinishedPageRows).
  void ReleasePage(int32_t page_index);

 private:
  // One row laid out; the settled pages counted again.
  void Step();

  DocumentPrinter& printer_;
  std::unique_ptr<DocumentFormatter> formatter_;
  int64_t calls_ = 0;
  int32_t settled_ = 0;
  int32_t highest_released_ = -1;
  bool went_back_ = false;
  bool finished_ = false;
};

// What printing shows of a story: as the story's filter, and of a field its result (its code,
// marks included, in code view), also inside the results of enclosing fields.
class PrintVisibleTextFilter final : public VisibleTextFilter {
 public:
  explicit PrintVisibleTextFilter(const SimplePieceTable& piece_table)
      : VisibleTextFilter(piece_table) {}
  RunVisibility IsRunVisibleCore(int32_t run_index) const override;
  std::unique_ptr<VisibleTextFilterBase> Clone(const SimplePieceTable* piece_table) const override {
    return std::make_unique<PrintVisibleTextFilter>(*piece_table);
  }
};

// The controllers of the print layout: pages as the sections say, every column at the section's
// column rectangle.
class PrintLayoutDocumentFormattingController : public DocumentFormattingController {
 public:
  std::unique_ptr<DocumentPageController> CreatePageController() override;
  Ref<qw::ColumnController> CreateColumnController() override;
  std::unique_ptr<RowsController> CreateRowController() override;

 protected:
  friend class DocumentFormattingController;
  PrintLayoutDocumentFormattingController(DocumentLayout& layout, PieceTable& piece_table);
};

// Formats a document for printing and export. The formatting controller comes from a factory
// (the print layout's by default).
class BrickDocumentPrinter : public DocumentPrinter {
 public:
  using ControllerFactory = std::function<std::unique_ptr<DocumentFormattingController>(
      DocumentLayout& layout, PieceTable& piece_table)>;
  explicit BrickDocumentPrinter(DocumentModel& model, ControllerFactory factory = {});
  ~BrickDocumentPrinter() override;

 protected:
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController(
      DocumentLayout& layout) override;
  std::unique_ptr<DocumentPrinterController> CreatePrinterController() override;
  std::unique_ptr<BoxMeasurer> CreateMeasurer(std::shared_ptr<Graphics> graphics) override;

 private:
  ControllerFactory factory_;
};

// --- column layouts: one page, one area, columns stacked below each other ---

class PrintPageController : public DocumentPageController {
 public:
  explicit PrintPageController(DocumentLayout& layout)
      : DocumentPageController(layout, nullptr, nullptr) {}
  std::unique_ptr<PageBoundsCalculator> CreatePageBoundsCalculator() override;
  CompleteFormattingResult CompleteCurrentPageFormatting() override;
  Page* GetNextPage(bool keep_floating_objects) override;
};

class TextBoxPrintPageController final : public PrintPageController {
 public:
  TextBoxPrintPageController(DocumentLayout& layout, PieceTable& piece_table)
      : PrintPageController(layout), piece_table_(piece_table) {}
  PieceTable& TextBoxPieceTable() const { return piece_table_; }
  // The box's objects stay where the story that holds the box put them.
  bool AppendFloatingObjectsToPage(Page&) override { return true; }

 private:
  PieceTable& piece_table_;
};

class PrintPageAreaController final : public DocumentPageAreaController {
 public:
  using DocumentPageAreaController::DocumentPageAreaController;
  PageArea* GetNextPageArea(bool keep_floating_objects) override;
  CompleteFormattingResult CompleteCurrentAreaFormatting() override;
};

class PrintColumnController final : public ColumnController {
 public:
  using ColumnController::ColumnController;
  Point ColumnLocation() const { return column_location_; }
  void SetColumnLocation(Point value) { column_location_ = value; }
  qw::Size GetSize() const { return size_; }
  void SetSize(qw::Size value) { size_ = value; }

  Rect GetCurrentPageBounds(Page* current_page, Column* current_column) const override;
  Rect GetCurrentPageClientBounds(Page* current_page, Column* current_column) const override;
  Ref<Column> GetNextColumnCore(Column* column) override;
  Rect CalculateColumnBoundsCore(int32_t column_index) override;

 private:
  Point column_location_;
  qw::Size size_;
};

class DocumentPrinterFormattingController : public DocumentFormattingController {
 public:
  std::unique_ptr<DocumentPageController> CreatePageController() override;
  std::unique_ptr<DocumentPageAreaController> CreatePageAreaController() override;
  Ref<qw::ColumnController> CreateColumnController() override;
  std::unique_ptr<RowsController> CreateRowController() override;

  Point ColumnLocation() const;
  // A new value resets the layout.
  void SetColumnLocation(Point value);
  qw::Size ColumnSize() const;
  void SetColumnSize(qw::Size value);

 protected:
  friend class DocumentFormattingController;
  DocumentPrinterFormattingController(DocumentLayout& layout, PieceTable& piece_table);
  PrintColumnController& PrintColumns() const;
};

class TextBoxDocumentPrinterFormattingController final
    : public DocumentPrinterFormattingController {
 public:
  std::unique_ptr<DocumentPageController> CreatePageController() override;

 private:
  friend class DocumentFormattingController;
  using DocumentPrinterFormattingController::DocumentPrinterFormattingController;
};

class SimpleDocumentPrinter : public DocumentPrinter {
 public:
  using DocumentPrinter::DocumentPrinter;
  Point ColumnLocation() const { return column_location_; }
  void SetColumnLocation(Point value) { column_location_ = value; }
  qw::Size ColumnSize() const { return column_size_; }
  void SetColumnSize(qw::Size value) { column_size_ = value; }
  // The columns of the controller's column controller; null before Format.
  ColumnCollection* Columns() const;
  // 0 for a story of one empty paragraph; else the lowest of the floating objects of the first
  // page and the last row.
  int32_t GetEffectiveHeight() const;

 protected:
  std::unique_ptr<DocumentFormattingController> CreateDocumentFormattingController(
      DocumentLayout& layout) override;
  void ApplyFinalFormatter(ParagraphFinalFormatter& formatter) override;
  virtual std::unique_ptr<DocumentPrinterFormattingController>
  CreateDocumentPrinterFormattingController(DocumentLayout& layout, PieceTable& piece_table);
  virtual int32_t GetRowBottom(const Row& row) const { return row.Bounds().bottom; }

 private:
  Point column_location_;
  qw::Size column_size_;
};

// Formats the content of a floating text box or of a paragraph frame inside a fixed column, with
// the caller's measurer, whose story is switched to the box's for the call and restored after.
class TextBoxFloatingObjectContentPrinter final : public SimpleDocumentPrinter {
 public:
  TextBoxFloatingObjectContentPrinter(TextBoxContentType& text_box, Page* page_number_source,
                                      BoxMeasurer& measurer);
  // The story of a text box, or the story whose frame paragraphs are laid out.
  TextBoxFloatingObjectContentPrinter(PieceTable& piece_table, Page* page_number_source,
                                      BoxMeasurer& measurer);
  ~TextBoxFloatingObjectContentPrinter() override;
  // The height reached, at most `max_height`.
  int32_t Format(int32_t max_height);

  PieceTable& GetPieceTable() const override;
  Page* GetPageNumberSource() const override { return page_number_source_; }

 protected:
  std::unique_ptr<DocumentPrinterController> CreatePrinterController() override { return nullptr; }
  std::unique_ptr<BoxMeasurer> CreateMeasurer(std::shared_ptr<Graphics>) override {
    return nullptr;
  }
  BoxMeasurer* ExternalMeasurer() const override { return &box_measurer_; }
  std::unique_ptr<DocumentPrinterFormattingController> CreateDocumentPrinterFormattingController(
      DocumentLayout& layout, PieceTable& piece_table) override;

 private:
  PieceTable& piece_table_;
  Page* page_number_source_;
  BoxMeasurer& box_measurer_;
};

// Lets the layout format text box and frame content with the printer above; called once at
// start-up (printing and export call it themselves).
void RegisterTextBoxContentPrinter();

}  // namespace qw
