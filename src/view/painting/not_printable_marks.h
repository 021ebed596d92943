// What is drawn on screen only, after the pages: grid lines of table borders that show no line,
// the brackets of bookmarks, the dotted underline of hidden text and the dotted frames of special
// text boxes. Nothing of this reaches printing or PDF.
//
// The pass draws in device pixels on a painter that works in pixels: layout rectangles go through
// the view's scale factor and the painter's resolution.
#pragma once

#include <cstdint>
#include <memory>

#include "view/painting/document_layout_exporter.h"

namespace qw {

class DocumentModel;
class NotPrintableGraphicsBoxExporter;
class TableViewInfo;

// What the pass reads of the view it draws for.
class INotPrintableMarksView {
 public:
  virtual ~INotPrintableMarksView() = default;
  virtual float ScaleFactor() const = 0;
  // The view's rectangle, in layout units, for bounds on the page.
  virtual Rect GetPhysicalBounds(const Page& page, const Rect& bounds) const = 0;
};

// Marks an application placed in the text draw through it. The pass keeps it for the view painter
// and never calls it.
class ICustomMarkExporter {
 public:
  virtual ~ICustomMarkExporter() = default;
};

// An opening bracket at a bookmark's start, a closing one at its end.
class BookmarkBoxExporter {
 public:
  static constexpr int32_t kBookmarkBoxWidth = 4;  // pixels
  static constexpr int32_t kPenWidth = 2;

  explicit BookmarkBoxExporter(NotPrintableGraphicsBoxExporter& exporter) : exporter_(exporter) {}
  virtual ~BookmarkBoxExporter() = default;
  BookmarkBoxExporter(const BookmarkBoxExporter&) = delete;
  BookmarkBoxExporter& operator=(const BookmarkBoxExporter&) = delete;

  // Range permissions pass through and draw nothing.
  void ExportBookmarkStartBox(VisitableDocumentIntervalBox& box) { Export(box, kBookmarkBoxWidth); }
  void ExportBookmarkEndBox(VisitableDocumentIntervalBox& box) { Export(box, -kBookmarkBoxWidth); }

 private:
  void Export(VisitableDocumentIntervalBox& box, int32_t width);

  NotPrintableGraphicsBoxExporter& exporter_;
};

// Dashed blue lines where a table border shows none, while the grid lines are on.
class TableNotPrintableBorderExporter {
 public:
  static constexpr int32_t kPenWidth = 1;  // pixel

  explicit TableNotPrintableBorderExporter(NotPrintableGraphicsBoxExporter& exporter)
      : exporter_(exporter) {}
  void ExportTableBorder(TableBorderViewInfoBase& border, const Rect& cell_bounds);

 private:
  NotPrintableGraphicsBoxExporter& exporter_;
};

class NotPrintableGraphicsBoxExporter : public DocumentLayoutExporter {
 public:
  // The painter is not owned; neither is the custom-mark exporter.
  NotPrintableGraphicsBoxExporter(qw::DocumentModel& document_model, Painter& painter,
                                  ICustomMarkExporter* custom_mark_exporter);
  ~NotPrintableGraphicsBoxExporter() override;

  void Initialize();  // makes the bookmark exporter through its factory
  qw::DocumentModel& Model() const { return document_model_; }
  Painter& GetPainter() override { return painter_; }
  ICustomMarkExporter* CustomMarkExporter() const { return custom_mark_exporter_; }
  TableViewInfo* CurrentTableViewInfo() const { return table_view_info_; }

  RectF GetClipBounds() override;
  void SetClipBounds(const RectF& bounds) override;
  bool BeginExportRotatedBox(FloatingObjectBox& box) override;
  void EndExportRotatedBox(bool transform_pushed) override;
  void ExportColumnParagraphFrame(ParagraphFrameBox& /*frame*/) override {}
  void ExportColumnTablesBackground(Column& /*column*/) override {}
  void ExportRowContent() override;
  void ExportColumnTables(Column& column) override;
  void ExportCommentStartBox(Box& /*box*/) override {}
  void ExportCommentEndBox(Box& /*box*/) override {}
  // Only the columns: no line numbers.
  void ExportPageArea(PageArea& area) override;
  void ExportFloatingObjectTextBox(FloatingObjectBox& box, FloatingObjectContent& content,
                                   DocumentLayout& layout) override;
  bool ExportRotatedContent(FloatingObjectBox& box) override;
  using DocumentLayoutExporter::ExportRotatedContent;
  void ExportBookmarkStartBox(VisitableDocumentIntervalBox& box) override;
  void ExportBookmarkEndBox(VisitableDocumentIntervalBox& box) override;
  void ExportCustomMarkBox(CustomMarkBox& box) override;
  void ExportTableBorder(TableBorderViewInfoBase& border, const Rect& cell_bounds) override;

  virtual std::unique_ptr<BookmarkBoxExporter> CreateBookmarkExporter();
  // Layout bounds as device pixels.
  virtual Rect GetPixelBounds(const Rect& bounds) = 0;
  // Pen widths and dashes given in pixels, in the painter's units.
  virtual float PixelsToDrawingUnits(float value) = 0;
  virtual void ExportRowBookmarkBoxes();
  virtual void ExportRowRangePermissionBoxes();
  virtual void ExportIntervalBoxes(VisitableDocumentIntervalBoxCollection* boxes);
  virtual void ExportCustomMarkBoxes(CustomMarkBoxCollection* boxes);
  virtual void ExportRowHiddenTextBoxes();
  virtual void ExportRowSpecialTextBoxes();
  virtual Rect GetPhysicalBounds(const Rect& bounds) { return bounds; }
  virtual void ExportCustomMark(CustomMarkBox& box);
  // A dotted frame around the pixel rectangle: top, right, bottom, left.
  virtual void DrawDottedFrame(const Rect& bounds, const Pen& pen);

 protected:
  // Dashes of the line width every dot step along one edge, in pixels.
  void DrawDottedLine(const Pen& pen, float x1, float y1, float x2, float y2);
  void SetDots(float line_width, float dot_step) {
    line_width_ = line_width;
    dot_step_ = dot_step;
  }

 private:
  qw::DocumentModel& document_model_;
  Painter& painter_;                           // not owned
  ICustomMarkExporter* custom_mark_exporter_;  // not owned
  std::unique_ptr<BookmarkBoxExporter> bookmark_exporter_;
  std::unique_ptr<TableNotPrintableBorderExporter> table_border_exporter_;
  TableViewInfo* table_view_info_ = nullptr;  // not owned
  float line_width_ = 0;
  float dot_step_ = 0;
};

// The pass of the editing view: pixels at the painter's resolution and the view's zoom.
class ViewNotPrintableGraphicsBoxExporter final : public NotPrintableGraphicsBoxExporter {
 public:
  ViewNotPrintableGraphicsBoxExporter(qw::DocumentModel& document_model, Painter& painter,
                                      const INotPrintableMarksView& view,
                                      ICustomMarkExporter* custom_mark_exporter);

  const INotPrintableMarksView& View() const { return view_; }
  // Draws the marks of one page on screen.
  void ExportPage(Page& page) override;

  Rect GetPixelBounds(const Rect& bounds) override;
  float PixelsToDrawingUnits(float value) override { return value; }
  Rect GetPhysicalBounds(const Rect& bounds) override;
  // The painter's clip in layout units at the screen's resolution and the view's zoom, and back.
  RectF GetClipBounds() override;
  void SetClipBounds(const RectF& bounds) override;

 protected:
  virtual void ExportPageCore(Page& page) { DocumentLayoutExporter::ExportPage(page); }

 private:
  const INotPrintableMarksView& view_;
  Page* current_page_ = nullptr;  // only while a page is exported
  float screen_dpi_;
};

}  // namespace qw
