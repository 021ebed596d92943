/*
 * Draws a page by visiting its layout elements and sending them to a document layout exporter. The
 * visitor turns each visit into a Draw call on the painter. That call either exports the element's
 * model box or, for a container, prepares what the children need and then calls the visitor's base
 * class to go on to them. PaintPageContent is the way in: it lets an event handler choose the
 * painter, hands over the exporter and the pages, and calls Draw. Clips, layers and piece tables
 * changed on the way down are put back by scope guards.
 */
#include "view/painting/page_painter.h"

#include <algorithm>

#include "base/finally.h"
#include "layout/boxes/box.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/tables/table_view_infos.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/shape_properties.h"
#include "view/painting/document_layout_exporter.h"

namespace qw {

// --- the visitor hands every kind to the painter ---

void RichEditPagePainterVisitor::VisitPage(RichEditLayoutPage& page) { painter_.DrawPage(page); }
void RichEditPagePainterVisitor::VisitPageArea(RichEditLayoutPageArea& area) {
  painter_.DrawPageArea(area);
}
void RichEditPagePainterVisitor::VisitColumn(RichEditLayoutColumn& column) {
  painter_.DrawColumn(column);
}
void RichEditPagePainterVisitor::VisitComments(RichEditLayoutPage& page) {
  painter_.DrawComments(page);
}
void RichEditPagePainterVisitor::VisitComment(RichEditLayoutComment& comment) {
  painter_.DrawComment(comment);
}
void RichEditPagePainterVisitor::VisitHeader(RichEditLayoutHeader& header) {
  painter_.DrawHeader(header);
}
void RichEditPagePainterVisitor::VisitFooter(RichEditLayoutFooter& footer) {
  painter_.DrawFooter(footer);
}
void RichEditPagePainterVisitor::VisitTextBox(RichEditLayoutTextBox& text_box) {
  painter_.DrawTextBox(text_box);
}
void RichEditPagePainterVisitor::VisitFloatingPicture(RichEditLayoutFloatingPicture& picture) {
  painter_.DrawFloatingPicture(picture);
}
void RichEditPagePainterVisitor::VisitTable(RichEditLayoutTable& table) {
  painter_.DrawTable(table);
}
void RichEditPagePainterVisitor::VisitTableRow(RichEditLayoutTableRow& row) {
  painter_.DrawTableRow(row);
}
void RichEditPagePainterVisitor::VisitTableCell(RichEditLayoutTableCell& cell) {
  painter_.DrawTableCell(cell);
}
void RichEditPagePainterVisitor::VisitRowBackground(RichEditRowExtendedBoxes& boxes) {
  painter_.DrawRowBackground(boxes);
}
void RichEditPagePainterVisitor::VisitRow(RichEditLayoutRow& row) { painter_.DrawRow(row); }
// The collection is offered as a whole before its boxes, so the painter can drop all of them with
// one test. If it keeps them, BaseVisitCollection goes on to the single boxes.
void RichEditPagePainterVisitor::VisitUnderlineBoxes(RichEditUnderlineBoxCollection& boxes) {
  painter_.DrawUnderlineBoxes(boxes);
}
void RichEditPagePainterVisitor::VisitStrikeoutBoxes(RichEditStrikeoutBoxCollection& boxes) {
  painter_.DrawStrikeoutBoxes(boxes);
}
void RichEditPagePainterVisitor::VisitBookmarkBoxes(RichEditBookmarkBoxCollection& boxes) {
  painter_.DrawBookmarkBoxes(boxes);
}
void RichEditPagePainterVisitor::VisitPlainTextBox(RichEditPlainTextBox& box) {
  painter_.DrawPlainTextBox(box);
}
void RichEditPagePainterVisitor::VisitSpecialTextBox(RichEditPlainTextBox& box) {
  painter_.DrawSpecialTextBox(box);
}
void RichEditPagePainterVisitor::VisitInlinePictureBox(RichEditInlinePictureBox& box) {
  painter_.DrawInlinePictureBox(box);
}
void RichEditPagePainterVisitor::VisitSpaceBox(RichEditPlainTextBox& box) {
  painter_.DrawSpaceBox(box);
}
void RichEditPagePainterVisitor::VisitParagraphMarkBox(RichEditPlainTextBox& box) {
  painter_.DrawParagraphMarkBox(box);
}
void RichEditPagePainterVisitor::VisitSectionBreakBox(RichEditPlainTextBox& box) {
  painter_.DrawSectionBreakBox(box);
}
void RichEditPagePainterVisitor::VisitLineBreakBox(RichEditPlainTextBox& box) {
  painter_.DrawLineBreakBox(box);
}
void RichEditPagePainterVisitor::VisitPageBreakBox(RichEditPlainTextBox& box) {
  painter_.DrawPageBreakBox(box);
}
void RichEditPagePainterVisitor::VisitColumnBreakBox(RichEditPlainTextBox& box) {
  painter_.DrawColumnBreakBox(box);
}
void RichEditPagePainterVisitor::VisitHyphenBox(RichEditPlainTextBox& box) {
  painter_.DrawHyphenBox(box);
}
void RichEditPagePainterVisitor::VisitTabSpaceBox(RichEditPlainTextBox& box) {
  painter_.DrawTabSpaceBox(box);
}
void RichEditPagePainterVisitor::VisitPageNumberBox(RichEditPlainTextBox& box) {
  painter_.DrawPageNumberBox(box);
}
void RichEditPagePainterVisitor::VisitNumberingListMarkBox(RichEditNumberingListMarkBox& box) {
  painter_.DrawNumberingListMarkBox(box);
}
void RichEditPagePainterVisitor::VisitNumberingListWithSeparatorBox(
    RichEditNumberingListWithSeparatorBox& box) {
  painter_.DrawNumberingListWithSeparatorBox(box);
}
void RichEditPagePainterVisitor::VisitFloatingObjectAnchorBox(
    RichEditFloatingObjectAnchorBox& box) {
  painter_.DrawFloatingObjectAnchorBox(box);
}
void RichEditPagePainterVisitor::VisitHiddenTextUnderlineBox(RichEditHiddenTextUnderlineBox& box) {
  painter_.DrawHiddenTextUnderlineBox(box);
}
void RichEditPagePainterVisitor::VisitRangePermissionStartBox(RichEditRangePermissionBox& box) {
  painter_.DrawRangePermissionStartBox(box);
}
void RichEditPagePainterVisitor::VisitRangePermissionEndBox(RichEditRangePermissionBox& box) {
  painter_.DrawRangePermissionEndBox(box);
}
void RichEditPagePainterVisitor::VisitCommentStartBox(RichEditCommentBox& box) {
  painter_.DrawCommentStartBox(box);
}
void RichEditPagePainterVisitor::VisitCommentEndBox(RichEditCommentBox& box) {
  painter_.DrawCommentEndBox(box);
}
void RichEditPagePainterVisitor::VisitUnderlineBox(RichEditUnderlineBox& box) {
  painter_.DrawUnderlineBox(box);
}
void RichEditPagePainterVisitor::VisitStrikeoutBox(RichEditStrikeoutBox& box) {
  painter_.DrawStrikeoutBox(box);
}
void RichEditPagePainterVisitor::VisitErrorBox(RichEditErrorBox& box) {
  painter_.DrawErrorBox(box);
}
void RichEditPagePainterVisitor::VisitHighlightAreaBox(RichEditHighlightAreaBox& box) {
  painter_.DrawHighlightAreaBox(box);
}
void RichEditPagePainterVisitor::VisitBookmarkStartBox(RichEditBookmarkBox& box) {
  painter_.DrawBookmarkStartBox(box);
}
void RichEditPagePainterVisitor::VisitBookmarkEndBox(RichEditBookmarkBox& box) {
  painter_.DrawBookmarkEndBox(box);
}
void RichEditPagePainterVisitor::VisitLineNumberBox(RichEditLineNumberBox& box) {
  painter_.DrawLineNumberBox(box);
}
void RichEditPagePainterVisitor::VisitFieldHighlightAreaBox(RichEditFieldHighlightAreaBox& box) {
  painter_.DrawFieldHighlightAreaBox(box);
}
void RichEditPagePainterVisitor::VisitRangePermissionHighlightAreaBox(
    RichEditRangePermissionHighlightAreaBox& box) {
  painter_.DrawRangePermissionHighlightAreaBox(box);
}
void RichEditPagePainterVisitor::VisitCommentHighlightAreaBox(
    RichEditCommentHighlightAreaBox& box) {
  painter_.DrawCommentHighlightAreaBox(box);
}
void RichEditPagePainterVisitor::VisitFrame(RichEditLayoutFrame& frame) {
  painter_.DrawFrame(frame);
}
void RichEditPagePainterVisitor::VisitParagraphFrame(RichEditParagraphFrameBox& frame) {
  painter_.DrawParagraphFrame(frame);
}

// --- the painter ---

RichEditPagePainter::RichEditPagePainter() = default;

// The layout page takes precedence and goes through the visitor, so the Draw methods run. With
// only a model page the exporter draws it directly and those methods are bypassed. Without an
// exporter, or without either page, nothing is drawn.
void RichEditPagePainter::Draw() {
  if (!exporter_) return;
  if (page_) {
    painter_visitor_.Visit(*page_);
  } else if (model_page_) {
    exporter_->ExportPage(*model_page_);
  }
}

// True means the element is too small to read and its details can be left out. The comparison is
// strict: with a minimum of 10, a height of 9 is left out and a height of 10 is drawn.
bool RichEditPagePainter::ShouldOptimizeBox(IRichEditLayoutElement& element) const {
  return exporter_ && element.Bounds().Height() < exporter_->MinReadableTextHeight();
}

// One non-empty collection of the four is enough to make the background worth visiting.
bool RichEditPagePainter::ShouldExportRowBackground(RichEditRowExtendedBoxes& boxes) const {
  return !boxes.HighlightAreas().IsEmpty() || !boxes.FieldHighlightAreas().IsEmpty() ||
         !boxes.RangePermissionHighlightAreas().IsEmpty() ||
         !boxes.CommentHighlightAreas().IsEmpty();
}

// Reads the exporter without a null test, relying on Draw having returned early when there is
// none.
bool RichEditPagePainter::ShouldDrawRow(RichEditLayoutRow& row) const {
  return exporter_->ShouldExportRow(row.ModelRow());
}

// The qualified call is essential here and in the other containers: a plain VisitPage would run
// the visitor's override, which calls this method again without end.
void RichEditPagePainter::DrawPage(RichEditLayoutPage& page) {
  // The exporters run the page's action at once: the base traversal of the page.
  painter_visitor_.RichEditLayoutVisitor::VisitPage(page);
  // Footnotes come after the traversal, so they are exported once the rest of the page is done.
  exporter_->ExportPageFootNotes(page.ModelPage());
}

void RichEditPagePainter::DrawPageArea(RichEditLayoutPageArea& area) {
  painter_visitor_.RichEditLayoutVisitor::VisitPageArea(area);
  exporter_->AfterExportPageArea();
}

void RichEditPagePainter::DrawColumn(RichEditLayoutColumn& column) {
  // A header's or footer's columns are clipped at the bottom of its content.
  IRichEditLayoutElement* parent = column.Parent();
  RichEditLayoutHeaderFooterBase* header_footer = nullptr;
  // The exact type is compared, so a class derived from the header or footer would not count. Null
  // is tested first because typeid on a dereferenced null pointer throws std::bad_typeid. Either
  // match makes the static_cast to the common base valid.
  if (parent && (typeid(*parent) == typeid(RichEditLayoutHeader) ||
                 typeid(*parent) == typeid(RichEditLayoutFooter)))
    header_footer = static_cast<RichEditLayoutHeaderFooterBase*>(parent);
  RectF area_clip;
  if (header_footer) {
    area_clip = exporter_->ApplyAreaClipBounds(
        exporter_->GetHeaderFooterClipBounds(header_footer->ContentBounds()));
  }
  // Declared before the other guard and therefore run after it: the column's clip and layer are
  // undone first, then the header or footer clip.
  Finally restore_area([&] {
    if (header_footer) exporter_->RestoreAreaClipBounds(area_clip);
  });
  exporter_->PushBackgroundLayer();
  // Remembers the clip as it stands after any header or footer clip was applied. On the way out it
  // is set again, which drops clips left behind by the column's content.
  exporter_->SetColumnClipBounds(exporter_->GetClipBounds());
  Finally pop([&] {
    exporter_->SetClipBounds(exporter_->ColumnClipBounds());
    exporter_->PopBackgroundLayer();
  });
  painter_visitor_.RichEditLayoutVisitor::VisitColumn(column);
}

void RichEditPagePainter::DrawComments(RichEditLayoutPage& page) {
  // The test comes before both steps, so a page whose comments are not to be exported gets neither
  // the page-level export nor the visit to each comment.
  if (!exporter_->ShouldExportComments(page.ModelPage())) return;
  exporter_->ExportPageComments(page.ModelPage());
  painter_visitor_.RichEditLayoutVisitor::VisitComments(page);
}

void RichEditPagePainter::DrawComment(RichEditLayoutComment& comment) {
  (void)comment.ContentBounds();  // raises: comments are not supported
}

// The clip is only tested here, and an empty one ends the call before anything is pushed;
// DrawColumn applies it later for each column. The header has its own piece table, which must be
// active while its boxes are exported, and the page's table must be back before the body is drawn.
void RichEditPagePainter::DrawHeader(RichEditLayoutHeader& header) {
  if (exporter_->GetHeaderFooterClipBounds(header.ContentBounds()) == RectF{}) return;
  exporter_->PushBackgroundLayer();
  exporter_->ApplyActivePieceTable(header.ModelHeaderFooter());
  Finally restore([&] {
    exporter_->RestorePieceTable();
    exporter_->PopBackgroundLayer();
  });
  painter_visitor_.RichEditLayoutVisitor::VisitHeader(header);
}

// Follows the same steps as DrawHeader, so a change to the order of layer and piece table belongs
// in both.
void RichEditPagePainter::DrawFooter(RichEditLayoutFooter& footer) {
  if (exporter_->GetHeaderFooterClipBounds(footer.ContentBounds()) == RectF{}) return;
  exporter_->PushBackgroundLayer();
  exporter_->ApplyActivePieceTable(footer.ModelHeaderFooter());
  Finally restore([&] {
    exporter_->RestorePieceTable();
    exporter_->PopBackgroundLayer();
  });
  painter_visitor_.RichEditLayoutVisitor::VisitFooter(footer);
}

// The rotation is pushed first so that the shape and the content turn together. The shape is
// exported before the content, which therefore lies on top. The guards then unwind in reverse:
// background layer, composite object, rotation.
void RichEditPagePainter::DrawTextBox(RichEditLayoutTextBox& text_box) {
  FloatingObjectBox& box = text_box.ModelFloatingObject();
  const bool pushed = exporter_->BeginExportRotatedBox(box);
  Finally end_rotated([&] { exporter_->EndExportRotatedBox(pushed); });
  exporter_->ExportFloatingObjectShape(box);
  // The content bounds already stand inside the text box's margins.
  const Rect content = exporter_->GetDrawingBounds(text_box.ContentBounds());
  RectF old_clip;
  RectF clip;
  CustomPieceTable* old_piece_table = nullptr;
  // Fills in the old clip and the old piece table for the matching end call. When it returns
  // false, the end call is skipped because its guard is not yet made, while the rotation is still
  // undone.
  if (!exporter_->BeginExportCompositeObject(content, text_box.GetPieceTable(), old_clip, clip,
                                             old_piece_table))
    return;
  Finally end_composite([&] { exporter_->EndExportCompositeObject(old_clip, old_piece_table); });
  exporter_->PushBackgroundLayer();
  Finally pop([&] { exporter_->PopBackgroundLayer(); });
  FloatingObjectAnchorRun* run = text_box.AnchorRun();
  // The fill color is set after the layer was pushed, so it goes away with that layer and does not
  // reach what is drawn after the text box. A text box may have no anchor run.
  if (run && run->Shape().UseFillColor())
    exporter_->SetBackColor(run->Shape().FillColor(), content);
  painter_visitor_.RichEditLayoutVisitor::VisitTextBox(text_box);
}

void RichEditPagePainter::DrawFloatingPicture(RichEditLayoutFloatingPicture& picture) {
  exporter_->ExportFloatingObjectBox(picture.ModelFloatingObject());
}

// The order gives the stacking: background first, then the rows and cells, and last the table's
// own export, which lands over the cell content. Moving the last step up would let the cells paint
// over it.
void RichEditPagePainter::DrawTable(RichEditLayoutTable& table) {
  table.ModelTable().ExportBackground(*exporter_);
  painter_visitor_.RichEditLayoutVisitor::VisitTable(table);
  // Keeps the present clip so that whatever the table's export does to it ends with this call.
  const RectF old_clip = exporter_->IntersectAndApplyClipBounds(exporter_->GetClipBounds());
  Finally restore([&] { exporter_->RestoreClipBounds(old_clip); });
  table.ModelTable().ExportTo(*exporter_);
}

void RichEditPagePainter::DrawTableRow(RichEditLayoutTableRow& row) {
  painter_visitor_.RichEditLayoutVisitor::VisitTableRow(row);
}

void RichEditPagePainter::DrawTableCell(RichEditLayoutTableCell& cell) {
  // The clip holds for one cell only and is put back before the next cell is visited, even if the
  // content throws.
  const RectF old_clip = exporter_->ApplyTableCellClipping(cell.ModelTableCell());
  Finally restore([&] { exporter_->RestoreTableCellClipping(old_clip); });
  painter_visitor_.RichEditLayoutVisitor::VisitTableCell(cell);
}

void RichEditPagePainter::DrawRowBackground(RichEditRowExtendedBoxes& boxes) {
  if (ShouldExportRowBackground(boxes))
    painter_visitor_.RichEditLayoutVisitor::VisitRowBackground(boxes);
}

void RichEditPagePainter::DrawRow(RichEditLayoutRow& row) {
  if (!ShouldDrawRow(row)) return;
  // Exports that depend on the row read it from the exporter, so it has to be set before the boxes
  // are visited. Afterwards it becomes null, not the earlier value. A row that is not drawn leaves
  // it untouched.
  exporter_->SetCurrentRow(&row.ModelRow());
  Finally clear([&] { exporter_->SetCurrentRow(nullptr); });
  painter_visitor_.RichEditLayoutVisitor::VisitRow(row);
}

// The row of the first box decides for the whole collection, which is why an empty one must return
// before First is called. Boxes without a row, or in a row too low to read, are not visited.
void RichEditPagePainter::DrawUnderlineBoxes(RichEditUnderlineBoxCollection& boxes) {
  if (boxes.IsEmpty()) return;
  RichEditLayoutRow* row = boxes.First()->GetParentByType<RichEditLayoutRow>();
  if (row && !ShouldOptimizeBox(*row)) painter_visitor_.BaseVisitCollection(boxes);
}

void RichEditPagePainter::DrawStrikeoutBoxes(RichEditStrikeoutBoxCollection& boxes) {
  if (boxes.IsEmpty()) return;
  RichEditLayoutRow* row = boxes.First()->GetParentByType<RichEditLayoutRow>();
  if (row && !ShouldOptimizeBox(*row)) painter_visitor_.BaseVisitCollection(boxes);
}

// Unlike underlines and strikeouts, bookmarks are visited however low the row is.
void RichEditPagePainter::DrawBookmarkBoxes(RichEditBookmarkBoxCollection& boxes) {
  if (!boxes.IsEmpty()) painter_visitor_.BaseVisitCollection(boxes);
}

void RichEditPagePainter::DrawPlainTextBox(RichEditPlainTextBox& box) {
  exporter_->ExportTextBox(box.ModelBox());
}
// Special text takes the same path as plain text.
void RichEditPagePainter::DrawSpecialTextBox(RichEditPlainTextBox& box) {
  exporter_->ExportTextBox(box.ModelBox());
}
void RichEditPagePainter::DrawInlinePictureBox(RichEditInlinePictureBox& box) {
  exporter_->ExportInlinePictureBox(box.ModelBox());
}
void RichEditPagePainter::DrawSpaceBox(RichEditPlainTextBox& box) {
  exporter_->ExportSpaceBox(box.ModelBox());
}
void RichEditPagePainter::DrawParagraphMarkBox(RichEditPlainTextBox& box) {
  exporter_->ExportParagraphMarkBox(box.ModelBox());
}
void RichEditPagePainter::DrawSectionBreakBox(RichEditPlainTextBox& box) {
  exporter_->ExportSectionMarkBox(box.ModelBox());
}
void RichEditPagePainter::DrawLineBreakBox(RichEditPlainTextBox& box) {
  exporter_->ExportLineBreakBox(box.ModelBox());
}
void RichEditPagePainter::DrawPageBreakBox(RichEditPlainTextBox& box) {
  exporter_->ExportPageBreakBox(box.ModelBox());
}
void RichEditPagePainter::DrawColumnBreakBox(RichEditPlainTextBox& box) {
  exporter_->ExportColumnBreakBox(box.ModelBox());
}
void RichEditPagePainter::DrawHyphenBox(RichEditPlainTextBox& box) {
  exporter_->ExportHyphenBox(box.ModelBox());
}
void RichEditPagePainter::DrawTabSpaceBox(RichEditPlainTextBox& box) {
  exporter_->ExportTabSpaceBox(box.ModelBox());
}
// A page number has its own export because its text depends on the layout.
void RichEditPagePainter::DrawPageNumberBox(RichEditPlainTextBox& box) {
  exporter_->ExportLayoutDependentTextBox(box.ModelBox());
}
void RichEditPagePainter::DrawNumberingListMarkBox(RichEditNumberingListMarkBox& box) {
  exporter_->ExportNumberingListBox(box.ModelBox());
}

void RichEditPagePainter::DrawNumberingListWithSeparatorBox(
    RichEditNumberingListWithSeparatorBox& box) {
  exporter_->ExportNumberingListBox(box.ModelBox());
}

// The exporter needs the row together with the line, so a box that has no row among its parents is
// skipped. DrawStrikeoutBox does the same.
void RichEditPagePainter::DrawUnderlineBox(RichEditUnderlineBox& box) {
  if (auto* row = box.GetParentByType<RichEditLayoutRow>())
    exporter_->ExportUnderlineBox(row->ModelRow(), box.ModelBox());
}

void RichEditPagePainter::DrawStrikeoutBox(RichEditStrikeoutBox& box) {
  if (auto* row = box.GetParentByType<RichEditLayoutRow>())
    exporter_->ExportStrikeoutBox(row->ModelRow(), box.ModelBox());
}

void RichEditPagePainter::DrawErrorBox(RichEditErrorBox& box) {
  exporter_->ExportErrorBox(box.ModelErrorBox());
}
void RichEditPagePainter::DrawHighlightAreaBox(RichEditHighlightAreaBox& box) {
  exporter_->ExportHighlightArea(box.ModelBox());
}
void RichEditPagePainter::DrawBookmarkStartBox(RichEditBookmarkBox& box) {
  exporter_->ExportBookmarkStartBox(box.ModelBox());
}
void RichEditPagePainter::DrawBookmarkEndBox(RichEditBookmarkBox& box) {
  exporter_->ExportBookmarkEndBox(box.ModelBox());
}
void RichEditPagePainter::DrawLineNumberBox(RichEditLineNumberBox& box) {
  exporter_->ExportLineNumberBox(box.ModelBox());
}
void RichEditPagePainter::DrawFrame(RichEditLayoutFrame& frame) {
  exporter_->ExportParagraphFrameBox(frame.ModelBox());
}
void RichEditPagePainter::DrawParagraphFrame(RichEditParagraphFrameBox& frame) {
  exporter_->ExportRowParagraphFrame(frame.ModelBox());
}

// Moves bounds by the origin of the model page, and returns them unchanged when there is no such
// page. With a page top of 1200, a top of 50 becomes 1250. Sums are made in 64 bits and clamped:
// 2147483600 + 100 gives 2147483647 and does not wrap to a negative value.
Rect RichEditPagePainter::GetDrawingBounds(const Rect& bounds) const {
  if (!model_page_) return bounds;
  const Rect& page = model_page_->Bounds();
  const auto clamp = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  return {clamp(static_cast<int64_t>(bounds.left) + page.left),
          clamp(static_cast<int64_t>(bounds.top) + page.top),
          clamp(static_cast<int64_t>(bounds.right) + page.left),
          clamp(static_cast<int64_t>(bounds.bottom) + page.top)};
}

bool RichEditPagePainter::ShouldOptimizeBox(const Box& box) const {
  if (!exporter_) return false;
  return box.Bounds().Height() < exporter_->MinReadableTextHeight();
}

// The handler may keep the default painter, put another in the arguments, or set null to have the
// page content left out. The default painter lives until this function returns. A painter supplied
// by the handler is not owned here, so it must stay alive through Draw.
void PaintPageContent(const BeforePagePaintEvent& before_page_paint,
                      DocumentLayoutExporter& exporter, Page& page, int32_t page_index,
                      RichEditLayoutPage* api_page) {
  const auto painter = std::make_unique<RichEditPagePainter>();
  RichEditBeforePagePaintEventArgs args(painter.get(), page_index);
  before_page_paint(args);
  RichEditPagePainter* chosen = args.Painter();
  if (!chosen) return;
  // All three are set on each call, after the handler has chosen, so one painter can serve page
  // after page. A null layout page makes Draw fall back to the model page.
  chosen->SetExporter(&exporter);
  chosen->SetModelPage(&page);
  chosen->SetPage(api_page);
  chosen->Draw();
}

}  // namespace qw
