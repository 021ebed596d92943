// Draws a laid-out page on a painter: text, highlights, underlines and strikeouts, pictures,
// floating shapes and text boxes, paragraph frames. The screen-optimised variant every view uses
// turns text too small to read into a hatched bar and draws spelling errors.
//
// Culling: rows outside the visible band are skipped before their boxes are visited, and boxes
// outside the painter's clip are not drawn. A story other than the one being edited (a header
// while the body is edited) is drawn blended half with white, its pictures under a white veil.
#pragma once

#include <cstdint>
#include <memory>

#include "view/painting/document_layout_exporter.h"
#include "view/painting/formatting_marks.h"
#include "view/painting/spelling_underline_settings.h"

namespace qw {

class GraphicsDocumentLayoutExporter : public BoundedDocumentLayoutExporter {
 public:
  // The painter is not owned.
  GraphicsDocumentLayoutExporter(CustomDocumentModel& document_model, Painter& painter,
                                 const Rect& bounds, const TextColors& text_colors,
                                 bool hide_partially_visible_row = false);
  ~GraphicsDocumentLayoutExporter() override;

  Painter& GetPainter() override { return painter_; }
  bool HidePartiallyVisibleRow() const { return hide_partially_visible_row_; }
  void SetHidePartiallyVisibleRow(bool value) { hide_partially_visible_row_ = value; }
  bool DrawInactivePieceTableWithDifferentColor() const {
    return draw_inactive_piece_table_with_different_color_;
  }
  void SetDrawInactivePieceTableWithDifferentColor(bool value) {
    draw_inactive_piece_table_with_different_color_ = value;
  }
  // Rows drawn and rows skipped as outside the visible band, for measuring.
  int32_t RowsDrawn() const { return rows_drawn_; }
  int32_t RowsSkipped() const { return rows_skipped_; }

  // Blended half with white while an inactive story is drawn.
  uint32_t GetDisplayColor(uint32_t color) const;
  bool IsDrawingInactivePieceTable() const;
  uint32_t GetActualForeColor(Box& box, const Rect& bounds);

  // The clip goes to the painter.
  RectF GetClipBounds() override { return painter_.RectangularClipBounds(); }
  void SetClipBounds(const RectF& bounds) override { painter_.SetClipBounds(bounds); }
  RectF ApplyClipBounds(const RectF& bounds) override { return painter_.ApplyClipBounds(bounds); }
  RectF ApplyAreaClipBounds(const RectF& bounds) override {
    return painter_.ApplyClipBounds(bounds);
  }
  void RestoreClipBoundsCore(const RectF& bounds) override { painter_.RestoreClipBounds(bounds); }
  void RestoreAreaClipBounds(const RectF& bounds) override { painter_.RestoreClipBounds(bounds); }
  void RestoreCellClipBounds(const RectF& bounds) override { painter_.RestoreClipBounds(bounds); }
  void ApplyCellClipBounds(const RectF& bounds) override { IntersectAndApplyClipBounds(bounds); }

  bool ShouldExportRow(Row& row) override;
  // Empty only when both sides are 0; anything while a rotation is pushed; else what meets the
  // painter's clip.
  bool IsValidBounds(const Rect& box_bounds) override;
  bool HasHighlightAreas(Row& row) const override;
  void ExportCurrentRowHighlightAreas() override;
  void ExportHighlightArea(const HighlightArea& area) override;
  bool BeginExportRotatedBox(FloatingObjectBox& box) override;
  void EndExportRotatedBox(bool transform_pushed) override;
  bool ExportRotatedContent(FloatingObjectBox& box) override;
  using DocumentLayoutExporter::ExportRotatedContent;
  bool BeginExportCompositeObject(const Rect& bounds, CustomPieceTable* piece_table,
                                  RectF& old_clip, RectF& clip,
                                  CustomPieceTable*& old_piece_table) override;
  void EndExportCompositeObject(const RectF& old_clip, CustomPieceTable* old_piece_table) override;
  void ExportFloatingObjectShape(FloatingObjectBox& box) override;
  void ExportFloatingObjectPicture(FloatingObjectBox& box, const OfficeImage& image) override;
  void ExportFloatingObjectTextBox(FloatingObjectBox& box, FloatingObjectContent& content,
                                   DocumentLayout& layout) override;
  void ExportParagraphFrameShape(ParagraphFrameBox& frame) override;
  void ExportParagraphFrameTextBox(ParagraphFrameBox& frame, DocumentLayout& layout) override;

  // Replaces the strategy that decides which formatting marks appear.
  void SetShowWhitespace(bool value) override;
  // The mark character centred in the box, in the box's font and colour.
  void ExportSingleCharacterMarkBoxCore(Box& box, char16_t character);
  // Drawn without the visibility test.
  void DrawLineBreakArrow(Box& box);
  // The mark over the current row's height.
  void ExportBreakMark(Box& box, MarkBoxExporterBase& mark);
  // A middle dot per space, spread over the box.
  void ExportSpaceMarks(Box& box);
  // The pilcrow per character of the mark; the currency sign at the end of a table cell.
  void ExportParagraphMarks(Box& box);
  // The colour of a mark: the box's text colour over the layers behind it (not the cell's).
  uint32_t GetMarkColor(Box& box, const Rect& bounds);

  // Tables: shading between and in cells before the text, borders and corners after it.
  bool IsTableRowVisible(TableRowViewInfoBase& row) override;
  bool IsAnchorVisible(TableCellVerticalAnchor& anchor) override;
  void ExportTableRow(TableRowViewInfoBase& row) override;
  void ExportTableCell(TableCellViewInfo& cell) override;
  void ExportTableBorder(TableBorderViewInfoBase& border, const Rect& cell_bounds) override;
  void ExportTableBorderCorner(CornerViewInfoBase& corner, int32_t x, int32_t y) override;

  // IDocumentLayoutExporter
  void ExportSpaceBox(Box& box) override { whitespace_strategy_->ExportSpaceBox(box); }
  void ExportParagraphMarkBox(Box& box) override {
    whitespace_strategy_->ExportParagraphMarkBox(box);
  }
  void ExportTabSpaceBox(Box& box) override { whitespace_strategy_->ExportTabSpaceBox(box); }
  void ExportLineBreakBox(Box& box) override { whitespace_strategy_->ExportLineBreakBox(box); }
  void ExportSeparatorBox(Box& box) override { whitespace_strategy_->ExportSeparatorBox(box); }
  void ExportRow(Row& row) override;
  void ExportTextBox(Box& box) override;
  void ExportLayoutDependentTextBox(Box& box) override { ExportTextBox(box); }
  void ExportNumberingListBox(Box& box) override;
  void ExportLineNumberBox(Box& box) override;
  void ExportInlinePictureBox(Box& box) override;
  void ExportUnderlineBox(SimpleRow& row, UnderlineBox& underline_box) override;
  void ExportStrikeoutBox(SimpleRow& row, UnderlineBox& strikeout_box) override;
  void ExportPageBreakBox(Box& box) override;
  void ExportColumnBreakBox(Box& box) override;
  void ExportSectionMarkBox(Box& box) override;

 protected:
  std::unique_ptr<RichEditPatternLinePainter> CreateHorizontalLinePainter(
      IPatternLinePaintingSupport& support) override;
  std::unique_ptr<RichEditPatternLinePainter> CreateVerticalLinePainter(
      IPatternLinePaintingSupport& support) override;
  void DrawUnderlineBox(SimpleRow& row, UnderlineBox& box, bool strikeout);
  void DrawWhiteVeil(const Rect& bounds);

 private:
  Painter& painter_;
  std::unique_ptr<GraphicsDocumentLayoutExporterWhitespaceStrategy> whitespace_strategy_;
  bool hide_partially_visible_row_;
  bool draw_inactive_piece_table_with_different_color_ = true;
  // The last answer of IsDrawingInactivePieceTable and the stories it was for: every box asks,
  // and the model does not change while a page is painted.
  mutable const CustomPieceTable* inactive_story_ = nullptr;
  mutable const CustomPieceTable* inactive_active_story_ = nullptr;
  mutable bool inactive_ = false;
  int32_t rows_drawn_ = 0;
  int32_t rows_skipped_ = 0;
};

class ScreenOptimizedGraphicsDocumentLayoutExporter : public GraphicsDocumentLayoutExporter {
 public:
  ScreenOptimizedGraphicsDocumentLayoutExporter(CustomDocumentModel& document_model,
                                                Painter& painter, const Rect& bounds,
                                                const TextColors& text_colors, float scale_factor);
  ~ScreenOptimizedGraphicsDocumentLayoutExporter() override;

  float ScaleFactor() const { return scale_factor_; }
  int32_t Pixel() const { return pixel_; }
  bool ShouldOptimizeBox(const Box& box) const;
  void FinishExport() override { GetPainter().FinishPaint(); }

  void ExportTextBox(Box& box) override;
  void ExportLayoutDependentTextBox(Box& box) override { ExportTextBox(box); }
  void ExportHyphenBox(Box& box) override;
  void ExportErrorBox(ErrorBox& error_box) override;
  // The marks of a row drawn as bars are left out.
  void ExportSpaceBox(Box& box) override;
  void ExportParagraphMarkBox(Box& box) override;

 protected:
  // A 50 % hatched bar in the text's colour in place of unreadable text; it keeps the page's
  // offset like every other element.
  void ExportBoxOptimized(Box& box);

 private:
  int32_t pixel_;
  float scale_factor_;
  SpellingUnderlineSettings error_settings_;  // read once, with the pen
  Pen error_wavy_line_pen_;
};

// The screen exporter of views that show no line numbers.
class ScreenOptimizedGraphicsDocumentLayoutExporterNoLineNumbers
    : public ScreenOptimizedGraphicsDocumentLayoutExporter {
 public:
  using ScreenOptimizedGraphicsDocumentLayoutExporter::
      ScreenOptimizedGraphicsDocumentLayoutExporter;
  void ExportLineNumberBox(Box& /*box*/) override {}
};

// The handles of a picture being resized belong to the view's feedback painters: in a page
// nothing is drawn for them.
inline void ExportHotZones(const InlinePictureBox& /*box*/, Painter& /*painter*/) {}

// The text height below which the screen shows bars: 6 pixels at the zoom, in layout units.
int32_t CalculateMinReadableTextHeight(const DocumentLayoutUnitConverter& converter, float zoom,
                                       float dpi);

}  // namespace qw
