// Turns a layout the document printer made into the report's bricks: one page brick per layout
// page, holding rectangles for backgrounds, shading and borders, text bricks with the glyphs the
// layout measured, line bricks for underlines, strike-outs and patterned borders, and picture
// bricks. It keeps the bounded exporter's walk and replaces every drawing step by a brick; nothing
// is drawn while exporting.
//
// Bricks are in layout units (documents, 1/300 inch) relative to their page brick, or to the
// table cell container they are in.
#pragma once
#include <cstdint>
#include <memory>

#include "printing/link/office_bricks.h"
#include "printing/link/rich_edit_report_link.h"
#include "view/painting/document_layout_exporter.h"

namespace qw {

class BoxMeasurer;
class DocumentLayout;
class FontInfo;
class PrintingDocumentExporter;

// Underlines and border lines as line bricks in the exporter's container.
class PrinterCharacterLinePainter : public UnderlinePainter, public StrikeoutPainter {
 public:
  PrinterCharacterLinePainter(PrintingDocumentExporter& exporter, bool horizontal)
      : exporter_(exporter), horizontal_(horizontal) {}
  bool IsHorizontal() const { return horizontal_; }
  void DrawUnderline(const Underline& line, const LineRectF& bounds, AlphaColor color) override;
  // Strike-outs come as bricks of their own, not through the painter.
  void DrawStrikeout(const Strikeout&, const LineRectF&, AlphaColor) override {}

 private:
  PrintingDocumentExporter& exporter_;
  bool horizontal_;
};

class PrintingDocumentExporter : public BoundedDocumentLayoutExporter {
 public:
  PrintingDocumentExporter(CustomDocumentModel& document_model, const TextColors& text_colors);
  ~PrintingDocumentExporter() override;

  // One page brick per layout page, in order; progress after each page.
  void Export(DocumentLayout& layout, RichEditControlReportLink& link);

  OfficeBrick* PageCell() const { return page_cell_; }
  OfficeBrick* ContainerCell() const { return container_cell_; }
  void SetMeasurer(BoxMeasurer* measurer) { measurer_ = measurer; }
  // A layout alpha colour as a brick colour: transparent is none.
  static painting::CanvasColor ConvertColor(uint32_t color);
  // The brick of an underline, border line or strike-out line in the container.
  LineBrick& AddLineBrick(int32_t kind, bool horizontal, bool strikeout);
  ReportItem& AddRectBrick(uint32_t color, const Rect& bounds);
  void AddImageBrick(const OfficeImage& image, const Rect& bounds);
  // One screen pixel in layout units.
  int32_t ScreenPixel() const;

  Painter& GetPainter() override;
  Rect GetDrawingBounds(const Rect& bounds) const override;
  bool IsValidBounds(const Rect& box_bounds) override;

  // IDocumentLayoutExporter
  void ExportPage(Page& page) override;
  void ExportRow(Row& row) override;
  void ExportTextBox(Box& box) override { ExportBoxText(box); }
  void ExportSpecialTextBox(Box& box) override { ExportBoxText(box); }
  void ExportLayoutDependentTextBox(Box& box) override { ExportBoxText(box); }
  void ExportHyphenBox(Box& box) override { ExportBoxText(box); }
  void ExportNumberingListBox(Box& box) override { ExportBoxText(box); }
  void ExportLineNumberBox(Box& box) override { ExportBoxText(box); }
  void ExportSpaceBox(Box&) override {}
  void ExportTabSpaceBox(Box& box) override;
  void ExportLineBreakBox(Box&) override {}
  void ExportParagraphMarkBox(Box&) override {}
  void ExportSectionMarkBox(Box&) override {}
  void ExportPageBreakBox(Box&) override {}
  void ExportColumnBreakBox(Box&) override {}
  void ExportSeparatorBox(Box&) override {}
  void ExportInlinePictureBox(Box& box) override;
  void ExportUnderlineBox(SimpleRow& row, UnderlineBox& underline_box) override;
  void ExportStrikeoutBox(SimpleRow& row, UnderlineBox& strikeout_box) override;
  void ExportHighlightArea(const HighlightArea& area) override;
  void ExportCurrentRowHighlightAreas() override;
  bool HasHighlightAreas(Row& row) const override;
  void ExportColumnTablesBackground(Column& column) override;
  void ExportTableRow(TableRowViewInfoBase& row) override;
  void ExportTableCell(TableCellViewInfo& cell) override;
  void ExportTableBorder(TableBorderViewInfoBase& border, const Rect& cell_bounds) override;
  void ExportTableBorderCorner(CornerViewInfoBase& corner, int32_t x, int32_t y) override;
  void ExportFloatingObjectShape(FloatingObjectBox& box) override;
  void ExportFloatingObjectPicture(FloatingObjectBox& box, const OfficeImage& image) override;
  void ExportFloatingObjectTextBox(FloatingObjectBox& box, FloatingObjectContent& content,
                                   DocumentLayout& layout) override;
  void ExportParagraphFrameTextBox(ParagraphFrameBox& frame, DocumentLayout& layout) override;

  void ExportText(Box& box, const std::u16string& text);

 protected:
  std::unique_ptr<RichEditPatternLinePainter> CreateHorizontalLinePainter(
      IPatternLinePaintingSupport&) override {
    return nullptr;
  }
  std::unique_ptr<RichEditPatternLinePainter> CreateVerticalLinePainter(
      IPatternLinePaintingSupport&) override {
    return nullptr;
  }

 private:
  void ExportBoxText(Box& box);
  // The box at an underline's start index, the numbering list box counting as index 0.
  static Box* GetRowBox(SimpleRow& row, int32_t index);
  void ExportLineBox(SimpleRow& row, UnderlineBox& line_box, bool strikeout);
  uint32_t BackColorUnder(const Rect& bounds) const;

  OfficeBrick* page_cell_ = nullptr;
  OfficeBrick* container_cell_ = nullptr;
  BoxMeasurer* measurer_ = nullptr;
  RichEditControlReportLink* link_ = nullptr;
  Point page_origin_;
  PrinterCharacterLinePainter horizontal_printer_line_painter_;
  PrinterCharacterLinePainter vertical_printer_line_painter_;
  bool suppress_put_into_table_cell_brick_ = false;
};

}  // namespace qw
