// The walk over a laid-out page in painting order, and its bounded variant that drawing
// exporters (screen, printing, PDF) derive from.
//
// The walk draws nothing itself: each element goes to a virtual export operation that does
// nothing here. It fixes the order (header, footer, body; objects behind the text, the text,
// objects in front; frames), the clipping discipline (the column clip, one cell clip for the
// consecutive rows of a cell), the current row and cell, and a stack of background layers that
// answers the colour behind any rectangle, which decides automatic text colours.
//
// Every switch of the current story, clip, row or background layer is undone on the way out,
// also when an export operation throws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "layout/boxes/document_layout.h"
#include "model/formatting/border_info.h"
#include "model/formatting/pattern_lines.h"
#include "model/formatting/tab_formatting_info.h"
#include "view/painting/pattern_line_painter.h"

namespace qw {

class CustomDocumentModel;
class CustomPieceTable;
class DocumentModelUnitToLayoutUnitConverter;
struct ParagraphFormattingInfo;
class FloatingObjectContent;
class TableCellViewInfo;
class TextColors;
class OfficeImage;

// Colours that paint nothing: empty, and the model's transparent white.
inline bool IsNoColor(uint32_t color) { return color == 0 || color == 0x00FFFFFF; }

// A rectangle of a paragraph frame's shape, in layout units, and its colour.
struct ParagraphFrameShapePart {
  Rect bounds;
  uint32_t color = 0;
};

// What a paragraph frame's shape shows, in layout units.
struct ParagraphFrameShape {
  // The background fills, in drawing order.
  std::vector<ParagraphFrameShapePart> fills;
  // A frame in the text flow (one without frame properties or without a layout of its own):
  // the paragraph's colour, the background of the frame's content for automatic text colours.
  uint32_t content_back_color = 0;
  Rect content_bounds;
  // Each rectangle gets the paragraph's four borders and the corners where they meet.
  std::vector<Rect> border_blocks;
  const ParagraphFormattingInfo* formatting = nullptr;  // the frame's first paragraph's
};

// A frame with a layout of its own: the background bands of its rows' paragraphs across the
// frame, and one border block around the frame, or, when the frame holds a table, one for each
// run of rows outside the table (the table draws its own borders). A frame without one (a
// shaded paragraph in the text flow): the paragraph's colour over the frame and the borders
// around its content.
ParagraphFrameShape CalculateParagraphFrameShape(const ParagraphFrameBox& frame);

// Draws the paragraph's borders inside `bounds` through the exporter's table border and corner
// operations, so that they take the painters of their styles (double, triple, dotted, dashed,
// ...): the four sides, each ending at the corners, then the corners, whose patterns join the
// lines of the sides meeting there.
void ExportParagraphBordersWithCorners(IDocumentLayoutExporter& exporter,
                                       const ParagraphFormattingInfo& formatting,
                                       const DocumentModelUnitToLayoutUnitConverter& converter,
                                       const Rect& bounds);

class BackgroundLayer {
 public:
  void Add(uint32_t color, const Rect& bounds);
  // The colour of the last item added whose bounds meet the rectangle (touching counts); none
  // when the layer's bounds do not meet it.
  [[nodiscard]] std::optional<uint32_t> GetColor(const Rect& bounds) const;

 private:
  struct Item {
    uint32_t color;
    Rect bounds;
  };
  std::vector<Item> items_;
  Rect layer_bounds_;
};

class DocumentLayoutExporter : public IDocumentLayoutExporter {
 public:
  explicit DocumentLayoutExporter(CustomDocumentModel& document_model);
  ~DocumentLayoutExporter() override;
  DocumentLayoutExporter(const DocumentLayoutExporter&) = delete;
  DocumentLayoutExporter& operator=(const DocumentLayoutExporter&) = delete;

  CustomDocumentModel& DocumentModel() const { return document_model_; }
  CustomPieceTable* PieceTable() const { return piece_table_; }
  void SetPieceTable(CustomPieceTable* value) { piece_table_ = value; }
  virtual bool ShowWhitespace() const { return show_whitespace_; }
  virtual void SetShowWhitespace(bool value) { show_whitespace_ = value; }
  int32_t MinReadableTextHeight() const { return min_readable_text_height_; }
  void SetMinReadableTextHeight(int32_t value) { min_readable_text_height_ = value; }
  uint32_t CurrentBackColor() const { return current_back_color_; }
  void SetCurrentBackColor(uint32_t value) { current_back_color_ = value; }
  uint32_t CurrentCellBackColor() const { return current_cell_back_color_; }
  void SetCurrentCellBackColor(uint32_t value) { current_cell_back_color_ = value; }
  Row* CurrentRow() const { return current_row_.Get(); }
  TableCellViewInfo* CurrentCell() const { return current_cell_; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value) { read_only_ = value; }
  const RectF& ColumnClipBounds() const { return column_clip_bounds_; }
  void SetColumnClipBounds(const RectF& value) { column_clip_bounds_ = value; }

  // Adds to the topmost layer.
  void SetBackColor(uint32_t color, const Rect& bounds);
  void ApplyActivePieceTable(PageArea& area);
  void RestorePieceTable();
  // Those of the list whose story is `piece_table`, in list order; a missing list exports none.
  void ExportFloatingObjects(FloatingObjectBoxList* objects, CustomPieceTable* piece_table);
  void ExportPageAreaCore(Page& page, CustomPieceTable* piece_table,
                          const std::function<void(Page&)>& action);
  void ExportPageHeaderFooterBase(HeaderFooterPageAreaBase* area);
  std::u16string GetBoxText(const Box& box) const;
  // The bounds, or their meeting with the clip (an infinite clip takes them as they are), is
  // applied; answers the clip it replaced.
  RectF IntersectAndApplyClipBounds(const RectF& bounds);
  // The clip cut at the bottom of the area's content.
  RectF GetHeaderFooterClipBounds(const Rect& content_bounds);
  uint32_t GetBackgroundLayersColor(const Rect& bounds) const;
  // The cell's colour unless it is none (0 or transparent white), else the layers'.
  uint32_t GetActualBackColor(const Rect& bounds) const;
  void PushBackgroundLayer();
  void PopBackgroundLayer();
  // The cell's clip (within the current one) and the cell made current, for painters that draw
  // a cell's rows themselves; answers the clip to give back to RestoreTableCellClipping.
  RectF ApplyTableCellClipping(TableCellViewInfo& cell);
  void RestoreTableCellClipping(const RectF& old_clip);

  // --- the walk ---
  virtual Rect GetRowBounds(Row& row) const { return row.Bounds(); }
  virtual void SetCurrentCell(TableCellViewInfo* cell) { current_cell_ = cell; }
  virtual int32_t GetLastExportBoxInRowIndex(Row& row) const { return row.Boxes().Count() - 1; }
  // Raises "Not implemented!" where an exporter has no painter.
  virtual Painter& GetPainter() = 0;
  virtual void RestoreClipBounds(const RectF& bounds) { RestoreClipBoundsCore(bounds); }
  virtual RectF ApplyClipBounds(const RectF& bounds);
  virtual void RestoreClipBoundsCore(const RectF& bounds) { SetClipBounds(bounds); }
  virtual RectF GetClipBounds() { return {}; }
  virtual void SetClipBounds(const RectF& /*bounds*/) {}
  virtual RectF IntersectClipBounds(const RectF& old_clip_bounds, const RectF& bounds) const;
  virtual void FinishExport() {}
  virtual bool IsValidBounds(const Rect& /*box_bounds*/) { return true; }
  virtual void AfterExportPageArea() {}
  virtual void AfterExportRow() {}
  virtual bool BeginExportRotatedBox(FloatingObjectBox& /*box*/) { return true; }
  virtual void EndExportRotatedBox(bool /*transform_pushed*/) {}
  virtual void ExportColumnRows(Column& column);
  void ExportColumnParagraphFrames(Column& column,
                                   const std::function<bool(ParagraphFrameBox&)>& predicate);
  void ExportParagraphFrames(ParagraphFrameBoxList* frames, CustomPieceTable* piece_table);
  virtual void ExportColumnParagraphFrame(ParagraphFrameBox& frame);
  virtual void ExportRowParagraphFrame(ParagraphFrameBox& frame);
  virtual void SetCurrentRow(Row* row);
  virtual bool ShouldExportRow(Row& /*row*/) { return true; }
  virtual void ApplyCellClipBounds(const RectF& bounds) { SetClipBounds(bounds); }
  virtual void RestoreCellClipBounds(const RectF& bounds) { RestoreClipBounds(bounds); }
  virtual void ExportRowContent();
  virtual void ExportRowBoxes();
  virtual void ExportRowUnderlineBoxes();
  virtual void ExportRowStrikeoutBoxes();
  virtual void ExportRowErrorBoxes();
  virtual RectF ApplyAreaClipBounds(const RectF& bounds) {
    return IntersectAndApplyClipBounds(bounds);
  }
  virtual void RestoreAreaClipBounds(const RectF& bounds) { RestoreClipBounds(bounds); }
  virtual void ExportHeaderFooterArea(PageArea& area) { area.ExportTo(*this); }
  // Tables draw their shading before the text and their borders after it; the table layout
  // hooks in here.
  virtual void ExportColumnTables(Column& column);
  virtual void ExportColumnTablesBackground(Column& column);
  virtual void ExportUprightTextBox(FloatingObjectBox& box);
  virtual bool ExportParagraphFrameTextBoxContent(ParagraphFrameBox& frame);
  virtual bool ShouldExportComments(Page& /*page*/) { return true; }
  virtual void ExportPageComments(Page& /*page*/) {}
  virtual void ExportParagraphFrameShape(ParagraphFrameBox& /*frame*/) {}
  virtual void ExportParagraphFramePicture(ParagraphFrameBox& /*frame*/) {}
  virtual void ExportCommentStartBox(Box& /*box*/) {}
  virtual void ExportCommentEndBox(Box& /*box*/) {}
  virtual void ExportParagraphFrameTextBox(ParagraphFrameBox& /*frame*/,
                                           DocumentLayout& /*layout*/) {}
  // Comments are not shown in the page: "Not implemented".
  virtual void ExportComment();
  virtual void ExportPageHeader(Page& page) { ExportPageHeaderFooterBase(page.Header()); }
  virtual void ExportPageMainAreas(Page& page);
  virtual void ExportPageFooter(Page& page) { ExportPageHeaderFooterBase(page.Footer()); }
  // The notes at the foot of the page and the endnotes after its text, each from its own story,
  // with the short line that parts them from the text.
  virtual void ExportPageFootNotes(Page& page);
  void ExportParagraphFramePage(Page& page, const RectF& page_clip_bounds, bool export_content);
  // The border blocks of a frame's shape, each with the paragraph's borders and corners.
  void ExportParagraphFrameBorders(const ParagraphFrameShape& shape);
  virtual bool BeginExportCompositeObject(const Rect& /*bounds*/, CustomPieceTable* /*piece_table*/,
                                          RectF& /*old_clip*/, RectF& /*clip*/,
                                          CustomPieceTable*& /*old_piece_table*/) {
    return true;
  }
  virtual void EndExportCompositeObject(const RectF& /*old_clip*/,
                                        CustomPieceTable* /*old_piece_table*/) {}
  virtual void ExportFloatingObjectShape(FloatingObjectBox& /*box*/) {}
  virtual void ExportFloatingObjectPicture(FloatingObjectBox& /*box*/,
                                           const OfficeImage& /*image*/) {}
  virtual void ExportFloatingObjectTextBox(FloatingObjectBox& /*box*/,
                                           FloatingObjectContent& /*content*/,
                                           DocumentLayout& /*layout*/) {}
  virtual bool ExportRotatedContent(FloatingObjectBox& box);
  virtual bool ExportRotatedContent(ParagraphFrameBox& frame);
  virtual void ExportHighlightArea(const HighlightArea& /*area*/) {}
  virtual Rect GetDrawingBounds(const Rect& bounds) const { return bounds; }

  // IDocumentLayoutExporter
  void ExportPage(Page& page) override;
  void ExportPageArea(PageArea& area) override;
  void ExportColumn(Column& column) override;
  // Simple rows are not exported by this family: "Not implemented".
  void ExportSimpleRow(SimpleRow& row) override;
  void ExportRow(Row& row) override;
  void ExportSpecialTextBox(Box& box) override { ExportTextBox(box); }
  void ExportFloatingObjectBox(FloatingObjectBox& box) override;
  void ExportParagraphFrameBox(ParagraphFrameBox& box) override;

 protected:
  void ApplyCurrentRowTableCellClipping(Row& row);
  CustomPieceTable* MainPieceTable() const;

 private:
  RectF column_clip_bounds_;
  CustomPieceTable* piece_table_;  // not owned
  int32_t min_readable_text_height_ = 0;
  uint32_t current_back_color_ = 0;
  uint32_t current_cell_back_color_ = 0;
  Ref<Row> current_row_;
  TableCellViewInfo* current_cell_ = nullptr;  // not owned
  CustomDocumentModel& document_model_;
  bool show_whitespace_ = false;
  bool read_only_ = false;
  std::vector<BackgroundLayer> background_layers_;
};

// A page placed on the output: its offset, the band that is visible, the line painters of
// underlines, strikeouts and borders, and the highlight pass that runs before a column's rows.
class BoundedDocumentLayoutExporter : public DocumentLayoutExporter,
                                      public UnderlinePainter,
                                      public StrikeoutPainter {
 public:
  // The line painters are made through the two factory operations once the object is complete
  // (CreateLinePainters); `text_colors` is not owned.
  BoundedDocumentLayoutExporter(CustomDocumentModel& document_model, const Rect& bounds,
                                const TextColors& text_colors);
  ~BoundedDocumentLayoutExporter() override;

  const Rect& Bounds() const { return bounds_; }
  // The top-left corner of the bounds: added to every layout rectangle.
  Point Offset() const { return {bounds_.left, bounds_.top}; }
  // An empty band shows everything.
  const Rect& VisibleBounds() const { return visible_bounds_; }
  void SetVisibleBounds(const Rect& value) { visible_bounds_ = value; }
  RichEditPatternLinePainter& HorizontalLinePainter() const { return *horizontal_line_painter_; }
  RichEditPatternLinePainter& VerticalLinePainter() const { return *vertical_line_painter_; }
  const TextColors& GetTextColors() const { return text_colors_; }

  Rect GetDrawingBounds(const Rect& bounds) const override;
  bool IsValidBounds(const Rect& box_bounds) override;
  void ExportColumnRows(Column& column) override;

  virtual void ExportRowHighlightAreas(Row& row);
  virtual bool HasHighlightAreas(Row& row) const;
  virtual void ExportCurrentRowHighlightAreas();
  // -1 when the box has no room for an outline (bounds equal to the content bounds) unless the
  // outline is coloured and of width 0; else at least one unit.
  int32_t GetShapeOutlinePenWidth(FloatingObjectBox& box);
  static bool IsTabLeaderCentered(TabLeaderType leader);
  static UnderlineType GetTabLeaderUnderlineType(TabLeaderType leader);
  // None for a single line, else the border line of the style.
  const Underline* GetTableBorderLine(BorderLineStyle style) const;

  // UnderlinePainter / StrikeoutPainter: to the horizontal line painter.
  void DrawUnderline(const Underline& line, const LineRectF& bounds, AlphaColor color) override;
  void DrawStrikeout(const Strikeout& line, const LineRectF& bounds, AlphaColor color) override;
  void DrawPatternLine(const RectF& bounds, uint32_t color, const std::vector<float>& pattern);

 protected:
  virtual std::unique_ptr<RichEditPatternLinePainter> CreateHorizontalLinePainter(
      IPatternLinePaintingSupport& support) = 0;
  virtual std::unique_ptr<RichEditPatternLinePainter> CreateVerticalLinePainter(
      IPatternLinePaintingSupport& support) = 0;
  // Called by the concrete exporter's constructor, when its factories can run.
  void CreateLinePainters(IPatternLinePaintingSupport& support);
  // The row's box at an underline's start index, the numbering list box counting as index 0.
  static Box* GetRowBox(SimpleRow& row, int32_t index);

 private:
  Rect bounds_;
  Rect visible_bounds_;
  std::unique_ptr<RichEditPatternLinePainter> horizontal_line_painter_;
  std::unique_ptr<RichEditPatternLinePainter> vertical_line_painter_;
  const TextColors& text_colors_;
  std::unique_ptr<BorderLineRepository> border_lines_;
};

// Rectangles meet when they overlap or touch.
bool RectanglesMeet(const Rect& a, const Rect& b);

}  // namespace qw
