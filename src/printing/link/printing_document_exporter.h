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
#include <functional>
#include <memory>
#include <vector>

#include "printing/link/office_bricks.h"
#include "printing/link/rich_edit_report_link.h"
#include "view/painting/document_layout_exporter.h"
#include "view/painting/table_border_painter.h"

namespace qw {

class BoxMeasurer;
class DocumentLayout;
class DocumentSettings;
class FontInfo;
class PrintingDocumentExporter;

// Pens and brushes for pattern lines that draw nothing: printing makes bricks instead.
class EmptyPatternLinePaintingSupport final : public IPatternLinePaintingSupport {
 public:
  Pen GetPen(uint32_t color) override { return Pen{color, 1}; }
  Pen GetPen(uint32_t color, float thickness) override { return Pen{color, thickness}; }
  void ReleasePen(Pen&) override {}
  Brush GetBrush(uint32_t color) override { return Brush{color}; }
  void ReleaseBrush(Brush&) override {}
  void DrawLine(const Pen&, float, float, float, float) override {}
  void DrawLines(const Pen&, std::span<const PointF>) override {}
};

// Underlines and border lines as line bricks in the exporter's container.
class HorizontalPrinterCharacterLinePainter : public UnderlinePainter, public StrikeoutPainter {
 public:
  explicit HorizontalPrinterCharacterLinePainter(PrintingDocumentExporter& exporter)
      : exporter_(exporter) {}
  virtual bool IsHorizontal() const { return true; }
  // Every underline kind draws its pattern line.
  void DrawUnderline(const Underline& line, const LineRectF& bounds, AlphaColor color) override {
    DrawPatternLine(line, bounds, color);
  }
  // Strike-outs come as bricks of their own, not through the painter.
  void DrawStrikeout(const Strikeout&, const LineRectF&, AlphaColor) override {}
  void DrawPatternLine(const Underline& line, const LineRectF& bounds, AlphaColor color);

 private:
  PrintingDocumentExporter& exporter_;
};

class VerticalPrinterCharacterLinePainter final : public HorizontalPrinterCharacterLinePainter {
 public:
  using HorizontalPrinterCharacterLinePainter::HorizontalPrinterCharacterLinePainter;
  bool IsHorizontal() const override { return false; }
};

// What drawing a rotated object into a picture needs: the picture's size in pixels at 300 per
// inch (at least 1 x 1), and the exporter's state to draw the object with.
struct RotatedObjectImageRequest {
  CustomDocumentModel* model = nullptr;
  CustomPieceTable* piece_table = nullptr;
  FloatingObjectBox* floating_object = nullptr;  // one of the two
  ParagraphFrameBox* paragraph_frame = nullptr;
  // The object's bounding rectangle under its rotation (layout units) and the image's size.
  Rect bounds;
  qw::Size pixels;
  const TextColors* text_colors = nullptr;
};
using RotatedObjectRasterizer =
    std::function<std::shared_ptr<const Picture>(const RotatedObjectImageRequest& request)>;

class PrintingDocumentExporter : public BoundedDocumentLayoutExporter {
 public:
  // The settings' page colour fills the page when the link asks for it; a model without
  // document settings has none (null).
  PrintingDocumentExporter(CustomDocumentModel& document_model,
                           const DocumentSettings* document_settings,
                           const TextColors& text_colors);
  ~PrintingDocumentExporter() override;

  // One page brick per layout page, in order; progress after each page.
  void Export(DocumentLayout& layout, RichEditControlReportLink& link);
  // The brick of one layout page, for a link that builds its pages one at a time; called for
  // the pages in order, it makes the bricks Export makes.
  void ExportPageAt(DocumentLayout& layout, RichEditControlReportLink& link, int32_t page_index);

  // Rotated objects become pictures drawn by the rasterizer; without one they print upright.
  void SetRotatedObjectRasterizer(RotatedObjectRasterizer rasterizer) {
    rotated_object_rasterizer_ = std::move(rasterizer);
  }
  void SetMeasurer(BoxMeasurer* measurer) { measurer_ = measurer; }
  // A layout alpha colour as a brick colour: transparent is none.
  static painting::CanvasColor ConvertColor(uint32_t color);
  // The brick of an underline, border line or strike-out line in the container.
  LineBrick& AddLineBrick(int32_t kind, bool horizontal, bool strikeout);
  ReportItem& AddRectBrick(uint32_t color, const Rect& bounds);
  void PrintRectangle(uint32_t color, const Rect& bounds) { AddRectBrick(color, bounds); }
  void AddImageBrick(const OfficeImage& image, const Rect& bounds);
  void AddImageBrick(std::shared_ptr<const Picture> picture, std::vector<uint8_t> metafile,
                     const Rect& bounds);
  // The picture of an inline picture box, in the story being exported.
  const OfficeImage* GetNativeImage(Box& box) const;
  // The box bounds moved to where the glyphs' top lies.
  static Rect CorrectTextDrawingBounds(const FontInfo& font_info, const Rect& bounds);
  // The bounds relative to the page, moved by the page's offset.
  Rect GetDrawingBoundsInLayoutUnits(const Rect& bounds) const;
  const Point& Offset() const { return offset_; }
  // The page brick's background: the page colour when the whole page takes it.
  void ApplyPageBackground(RichEditControlReportLink& link);
  void ExportPageContent(Page& page) { BoundedDocumentLayoutExporter::ExportPage(page); }
  void ExportTableCellInnerTablesBackground(TableCellViewInfo& cell);
  // None for a border style that draws nothing.
  std::unique_ptr<TableBorderPainter> CreateBorderPainter(TableBorderViewInfoBase& border,
                                                          IPainterWrapper& wrapper);
  std::unique_ptr<TableCornerPainter> CreateCornerPainter(CornerViewInfoBase& corner);
  // A rotated object as one picture brick over its bounding rectangle.
  void ExportRotatedFloatingObjectBox(FloatingObjectBox& box);
  void ExportRotatedParagraphFrameBox(ParagraphFrameBox& box);
  std::shared_ptr<const Picture> CreateRotatedFloatingObjectBoxImage(
      RotatedObjectImageRequest request);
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
  void ExportFloatingObjectBox(FloatingObjectBox& box) override;
  void ExportParagraphFrameBox(ParagraphFrameBox& box) override;
  void ExportFloatingObjectShape(FloatingObjectBox& box) override;
  void ExportFloatingObjectPicture(FloatingObjectBox& box, const OfficeImage& image) override;
  void ExportFloatingObjectTextBox(FloatingObjectBox& box, FloatingObjectContent& content,
                                   DocumentLayout& layout) override;
  void ExportParagraphFrameShape(ParagraphFrameBox& frame) override;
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
  void ExportLineBox(SimpleRow& row, UnderlineBox& line_box, bool strikeout);
  void SetUnderlineBrickBounds(LineBrick& brick, const PatternLine& line, UnderlineBox& line_box,
                               uint32_t color);
  void SetStrikeoutBrickBounds(LineBrick& brick, const PatternLine& line, UnderlineBox& line_box,
                               uint32_t color) {
    SetUnderlineBrickBounds(brick, line, line_box, color);
  }
  uint32_t BackColorUnder(const Rect& bounds) const;

  OfficeBrick* page_cell_ = nullptr;
  OfficeBrick* container_cell_ = nullptr;
  const DocumentSettings* const document_settings_;  // not owned; the model's
  BoxMeasurer* measurer_ = nullptr;
  RichEditControlReportLink* link_ = nullptr;
  Point page_origin_;
  Point offset_;
  HorizontalPrinterCharacterLinePainter horizontal_printer_line_painter_;
  VerticalPrinterCharacterLinePainter vertical_printer_line_painter_;
  RotatedObjectRasterizer rotated_object_rasterizer_;
  bool suppress_put_into_table_cell_brick_ = false;
};

}  // namespace qw
