// Draws the content of one laid-out page (header, footer, body with their objects, frames and
// rows) through a document layout exporter, after offering the painter to the BeforePagePaint
// event: an embedding program may put in a painter of its own, or none to leave the page blank.
// The page's background, frame, selection and caret are the view's, around this.
#pragma once

#include <cstdint>
#include <memory>

#include "base/multicast_event.h"
#include "layout/boxes/document_layout.h"
#include "view/layout_api/layout_visitor.h"

namespace qw {

class DocumentLayoutExporter;
class RichEditPagePainter;

// Hands each element of the page to its painter's draw operation; the painter descends through the
// base traversal (the calls qualified with RichEditLayoutVisitor), so it decides what happens
// before and after the children.
class RichEditPagePainterVisitor final : public RichEditLayoutVisitor {
 public:
  explicit RichEditPagePainterVisitor(RichEditPagePainter& painter) : painter_(painter) {}

  void VisitPage(RichEditLayoutPage& page) override;
  void VisitPageArea(RichEditLayoutPageArea& area) override;
  void VisitColumn(RichEditLayoutColumn& column) override;
  void VisitComments(RichEditLayoutPage& page) override;
  void VisitComment(RichEditLayoutComment& comment) override;
  void VisitHeader(RichEditLayoutHeader& header) override;
  void VisitFooter(RichEditLayoutFooter& footer) override;
  void VisitTextBox(RichEditLayoutTextBox& text_box) override;
  void VisitFloatingPicture(RichEditLayoutFloatingPicture& picture) override;
  void VisitTable(RichEditLayoutTable& table) override;
  void VisitTableRow(RichEditLayoutTableRow& row) override;
  void VisitTableCell(RichEditLayoutTableCell& cell) override;
  void VisitRowBackground(RichEditRowExtendedBoxes& boxes) override;
  void VisitRow(RichEditLayoutRow& row) override;
  void VisitUnderlineBoxes(RichEditUnderlineBoxCollection& boxes) override;
  void VisitStrikeoutBoxes(RichEditStrikeoutBoxCollection& boxes) override;
  void VisitBookmarkBoxes(RichEditBookmarkBoxCollection& boxes) override;
  void VisitPlainTextBox(RichEditPlainTextBox& box) override;
  void VisitSpecialTextBox(RichEditPlainTextBox& box) override;
  void VisitInlinePictureBox(RichEditInlinePictureBox& box) override;
  void VisitFloatingObjectAnchorBox(RichEditFloatingObjectAnchorBox& box) override;
  void VisitSpaceBox(RichEditPlainTextBox& box) override;
  void VisitParagraphMarkBox(RichEditPlainTextBox& box) override;
  void VisitSectionBreakBox(RichEditPlainTextBox& box) override;
  void VisitLineBreakBox(RichEditPlainTextBox& box) override;
  void VisitPageBreakBox(RichEditPlainTextBox& box) override;
  void VisitColumnBreakBox(RichEditPlainTextBox& box) override;
  void VisitHyphenBox(RichEditPlainTextBox& box) override;
  void VisitTabSpaceBox(RichEditPlainTextBox& box) override;
  void VisitPageNumberBox(RichEditPlainTextBox& box) override;
  void VisitNumberingListMarkBox(RichEditNumberingListMarkBox& box) override;
  void VisitNumberingListWithSeparatorBox(RichEditNumberingListWithSeparatorBox& box) override;
  void VisitUnderlineBox(RichEditUnderlineBox& box) override;
  void VisitStrikeoutBox(RichEditStrikeoutBox& box) override;
  void VisitErrorBox(RichEditErrorBox& box) override;
  void VisitHighlightAreaBox(RichEditHighlightAreaBox& box) override;
  void VisitBookmarkStartBox(RichEditBookmarkBox& box) override;
  void VisitBookmarkEndBox(RichEditBookmarkBox& box) override;
  void VisitHiddenTextUnderlineBox(RichEditHiddenTextUnderlineBox& box) override;
  void VisitLineNumberBox(RichEditLineNumberBox& box) override;
  void VisitFieldHighlightAreaBox(RichEditFieldHighlightAreaBox& box) override;
  void VisitRangePermissionHighlightAreaBox(RichEditRangePermissionHighlightAreaBox& box) override;
  void VisitRangePermissionStartBox(RichEditRangePermissionBox& box) override;
  void VisitRangePermissionEndBox(RichEditRangePermissionBox& box) override;
  void VisitCommentHighlightAreaBox(RichEditCommentHighlightAreaBox& box) override;
  void VisitCommentStartBox(RichEditCommentBox& box) override;
  void VisitCommentEndBox(RichEditCommentBox& box) override;
  void VisitFrame(RichEditLayoutFrame& frame) override;
  void VisitParagraphFrame(RichEditParagraphFrameBox& frame) override;

  // The base traversal, for the painter (the others it calls qualified, as
  // RichEditLayoutVisitor::VisitRow).
  void BaseVisitCollection(RichEditLayoutElementCollection& collection) {
    VisitCollection(collection);
  }

 private:
  RichEditPagePainter& painter_;
};

// What an embedding program draws on instead; nothing in the engine offers one.
class IRichEditPageCanvas {
 public:
  virtual ~IRichEditPageCanvas() = default;
};

class RichEditPagePainter {
 public:
  RichEditPagePainter();
  virtual ~RichEditPagePainter() = default;
  RichEditPagePainter(const RichEditPagePainter&) = delete;
  RichEditPagePainter& operator=(const RichEditPagePainter&) = delete;

  // The page as the layout API shows it (none until the view sets it); not owned.
  RichEditLayoutPage* GetPage() const { return page_; }
  void SetPage(RichEditLayoutPage* value) { page_ = value; }
  DocumentLayoutExporter* Exporter() const { return exporter_; }
  void SetExporter(DocumentLayoutExporter* value) { exporter_ = value; }
  Page* ModelPage() const { return model_page_; }
  void SetModelPage(Page* value) { model_page_ = value; }
  IRichEditPageCanvas* Canvas() const { return canvas_; }
  void SetCanvas(IRichEditPageCanvas* value) { canvas_ = value; }

  // Header, footer, then the main areas, each with the objects and frames of its story: the API
  // page's elements walked in visit order, each handed to the exporter. Without an API page the
  // exporter walks the layout page itself in the same order; nothing without an exporter.
  virtual void Draw();
  // The page's own rectangle moved by the page's top-left corner.
  Rect GetDrawingBounds(const Rect& bounds) const;
  // Text lower than the exporter's readable height is drawn as a bar (equal height is not).
  bool ShouldOptimizeBox(const Box& box) const;
  bool ShouldOptimizeBox(IRichEditLayoutElement& element) const;
  bool ShouldExportRowBackground(RichEditRowExtendedBoxes& boxes) const;
  bool ShouldDrawRow(RichEditLayoutRow& row) const;

  void DrawPage(RichEditLayoutPage& page);
  void DrawPageArea(RichEditLayoutPageArea& area);
  void DrawColumn(RichEditLayoutColumn& column);
  void DrawComments(RichEditLayoutPage& page);
  void DrawComment(RichEditLayoutComment& comment);
  void DrawHeader(RichEditLayoutHeader& header);
  void DrawFooter(RichEditLayoutFooter& footer);
  void DrawTextBox(RichEditLayoutTextBox& text_box);
  void DrawFloatingPicture(RichEditLayoutFloatingPicture& picture);
  void DrawTable(RichEditLayoutTable& table);
  void DrawTableRow(RichEditLayoutTableRow& row);
  void DrawTableCell(RichEditLayoutTableCell& cell);
  void DrawRowBackground(RichEditRowExtendedBoxes& boxes);
  void DrawRow(RichEditLayoutRow& row);
  void DrawUnderlineBoxes(RichEditUnderlineBoxCollection& boxes);
  void DrawStrikeoutBoxes(RichEditStrikeoutBoxCollection& boxes);
  void DrawBookmarkBoxes(RichEditBookmarkBoxCollection& boxes);
  void DrawPlainTextBox(RichEditPlainTextBox& box);
  void DrawSpecialTextBox(RichEditPlainTextBox& box);
  void DrawInlinePictureBox(RichEditInlinePictureBox& box);
  void DrawSpaceBox(RichEditPlainTextBox& box);
  void DrawParagraphMarkBox(RichEditPlainTextBox& box);
  void DrawSectionBreakBox(RichEditPlainTextBox& box);
  void DrawLineBreakBox(RichEditPlainTextBox& box);
  void DrawPageBreakBox(RichEditPlainTextBox& box);
  void DrawColumnBreakBox(RichEditPlainTextBox& box);
  void DrawHyphenBox(RichEditPlainTextBox& box);
  void DrawTabSpaceBox(RichEditPlainTextBox& box);
  void DrawPageNumberBox(RichEditPlainTextBox& box);
  void DrawNumberingListMarkBox(RichEditNumberingListMarkBox& box);
  // One numbering box, its separator included: the separator is not drawn apart.
  void DrawNumberingListWithSeparatorBox(RichEditNumberingListWithSeparatorBox& box);
  // Anchors, range-permission marks, comment marks and hidden-text underlines draw nothing.
  void DrawFloatingObjectAnchorBox(RichEditFloatingObjectAnchorBox& /*box*/) {}
  void DrawRangePermissionStartBox(RichEditRangePermissionBox& /*box*/) {}
  void DrawRangePermissionEndBox(RichEditRangePermissionBox& /*box*/) {}
  void DrawCommentStartBox(RichEditCommentBox& /*box*/) {}
  void DrawCommentEndBox(RichEditCommentBox& /*box*/) {}
  void DrawHiddenTextUnderlineBox(RichEditHiddenTextUnderlineBox& /*box*/) {}
  void DrawUnderlineBox(RichEditUnderlineBox& box);
  void DrawStrikeoutBox(RichEditStrikeoutBox& box);
  void DrawErrorBox(RichEditErrorBox& box);
  void DrawHighlightAreaBox(RichEditHighlightAreaBox& box);
  void DrawFieldHighlightAreaBox(RichEditFieldHighlightAreaBox& box) { DrawHighlightAreaBox(box); }
  void DrawRangePermissionHighlightAreaBox(RichEditRangePermissionHighlightAreaBox& box) {
    DrawHighlightAreaBox(box);
  }
  void DrawCommentHighlightAreaBox(RichEditCommentHighlightAreaBox& box) {
    DrawHighlightAreaBox(box);
  }
  void DrawBookmarkStartBox(RichEditBookmarkBox& box);
  void DrawBookmarkEndBox(RichEditBookmarkBox& box);
  void DrawLineNumberBox(RichEditLineNumberBox& box);
  void DrawFrame(RichEditLayoutFrame& frame);
  void DrawParagraphFrame(RichEditParagraphFrameBox& frame);

 private:
  RichEditPagePainterVisitor painter_visitor_{*this};
  RichEditLayoutPage* page_ = nullptr;          // not owned
  DocumentLayoutExporter* exporter_ = nullptr;  // not owned
  Page* model_page_ = nullptr;                  // not owned
  IRichEditPageCanvas* canvas_ = nullptr;       // not owned
};

class RichEditBeforePagePaintEventArgs {
 public:
  RichEditBeforePagePaintEventArgs(RichEditPagePainter* painter, int32_t page_index)
      : painter_(painter), page_index_(page_index) {}
  // A handler may put in another painter (it stays the handler's) or none.
  RichEditPagePainter* Painter() const { return painter_; }
  void SetPainter(RichEditPagePainter* value) { painter_ = value; }
  int32_t PageIndex() const { return page_index_; }
  IRichEditPageCanvas* Canvas() const { return painter_ ? painter_->Canvas() : nullptr; }
  RichEditLayoutPage* GetPage() const { return painter_ ? painter_->GetPage() : nullptr; }

 private:
  RichEditPagePainter* painter_;  // not owned
  int32_t page_index_;
};

using BeforePagePaintEvent = MulticastEvent<RichEditBeforePagePaintEventArgs&>;

// The view's side for one visible page: a painter is made and offered to the event; whichever
// painter remains draws the page with the exporter. The painter made here is freed here, also
// when drawing fails.
void PaintPageContent(const BeforePagePaintEvent& before_page_paint,
                      DocumentLayoutExporter& exporter, Page& page, int32_t page_index,
                      RichEditLayoutPage* api_page = nullptr);

}  // namespace qw
