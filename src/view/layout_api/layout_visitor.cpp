#include "view/layout_api/layout_visitor.h"

#include "layout/boxes/document_layout.h"
#include "layout/boxes/floating_object_boxes.h"
#include "model/story/simple_piece_table.h"

namespace qw {

// --- what each element's Accept calls ---

void RichEditLayoutPage::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitPage(*this); }
void RichEditLayoutPageArea::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitPageArea(*this);
}
void RichEditLayoutHeader::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitHeader(*this); }
void RichEditLayoutFooter::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitFooter(*this); }
void RichEditLayoutComment::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitComment(*this); }
void RichEditLayoutColumn::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitColumn(*this); }
void RichEditLayoutRow::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitRow(*this); }
void RichEditLayoutTable::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitTable(*this); }
void RichEditLayoutTableRow::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitTableRow(*this);
}
void RichEditLayoutTableCell::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitTableCell(*this);
}
void RichEditLayoutTextBox::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitTextBox(*this); }
void RichEditLayoutFloatingPicture::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitFloatingPicture(*this);
}
void RichEditLayoutFrame::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitFrame(*this); }
void RichEditParagraphFrameBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitParagraphFrame(*this);
}

void RichEditPlainTextBox::Accept(RichEditLayoutVisitor& visitor) {
  switch (Type()) {
    case RichEditLayoutType::PlainTextBox:
      return visitor.VisitPlainTextBox(*this);
    case RichEditLayoutType::SpecialTextBox:
      return visitor.VisitSpecialTextBox(*this);
    case RichEditLayoutType::SpaceBox:
      return visitor.VisitSpaceBox(*this);
    case RichEditLayoutType::ParagraphMarkBox:
      return visitor.VisitParagraphMarkBox(*this);
    case RichEditLayoutType::SectionBreakBox:
      return visitor.VisitSectionBreakBox(*this);
    case RichEditLayoutType::LineBreakBox:
      return visitor.VisitLineBreakBox(*this);
    case RichEditLayoutType::PageBreakBox:
      return visitor.VisitPageBreakBox(*this);
    case RichEditLayoutType::ColumnBreakBox:
      return visitor.VisitColumnBreakBox(*this);
    case RichEditLayoutType::HyphenBox:
      return visitor.VisitHyphenBox(*this);
    case RichEditLayoutType::TabSpaceBox:
      return visitor.VisitTabSpaceBox(*this);
    case RichEditLayoutType::PageNumberBox:
      return visitor.VisitPageNumberBox(*this);
    default:
      return;  // a list number met among the row's boxes: no visit receives it
  }
}

void RichEditInlinePictureBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitInlinePictureBox(*this);
}
void RichEditFloatingObjectAnchorBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitFloatingObjectAnchorBox(*this);
}
void RichEditNumberingListMarkBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitNumberingListMarkBox(*this);
}
void RichEditNumberingListWithSeparatorBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitNumberingListWithSeparatorBox(*this);
}
void RichEditLineNumberBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitLineNumberBox(*this);
}
void RichEditUnderlineBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitUnderlineBox(*this);
}
void RichEditStrikeoutBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitStrikeoutBox(*this);
}
void RichEditErrorBox::Accept(RichEditLayoutVisitor& visitor) { visitor.VisitErrorBox(*this); }
void RichEditHighlightAreaBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitHighlightAreaBox(*this);
}
void RichEditFieldHighlightAreaBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitFieldHighlightAreaBox(*this);
}
void RichEditRangePermissionHighlightAreaBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitRangePermissionHighlightAreaBox(*this);
}
void RichEditCommentHighlightAreaBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitCommentHighlightAreaBox(*this);
}
void RichEditBookmarkBox::Accept(RichEditLayoutVisitor& visitor) {
  if (Type() == RichEditLayoutType::BookmarkStartBox)
    visitor.VisitBookmarkStartBox(*this);
  else
    visitor.VisitBookmarkEndBox(*this);
}
void RichEditRangePermissionBox::Accept(RichEditLayoutVisitor& visitor) {
  if (Type() == RichEditLayoutType::RangePermissionStartBox)
    visitor.VisitRangePermissionStartBox(*this);
  else
    visitor.VisitRangePermissionEndBox(*this);
}
void RichEditCommentBox::Accept(RichEditLayoutVisitor& visitor) {
  if (Type() == RichEditLayoutType::CommentStartBox)
    visitor.VisitCommentStartBox(*this);
  else
    visitor.VisitCommentEndBox(*this);
}
void RichEditHiddenTextUnderlineBox::Accept(RichEditLayoutVisitor& visitor) {
  visitor.VisitHiddenTextUnderlineBox(*this);
}

// --- the base traversal ---

void RichEditLayoutVisitor::VisitPage(RichEditLayoutPage& page) {
  if (RichEditLayoutHeaderFooterBase* header = page.Header())
    VisitHeader(static_cast<RichEditLayoutHeader&>(*header));
  if (RichEditLayoutHeaderFooterBase* footer = page.Footer())
    VisitFooter(static_cast<RichEditLayoutFooter&>(*footer));
  RichEditLayoutPageAreaCollection& areas = page.PageAreas();
  for (int32_t i = 0; i < areas.Count(); ++i) VisitPageArea(*areas.GetItem(i));
}

void RichEditLayoutVisitor::VisitColumn(RichEditLayoutColumn& column) {
  VisitRows(column.Rows());
  VisitCollection(column.Tables());
  VisitCollection(column.LineNumbers());
}

void RichEditLayoutVisitor::VisitTextBox(RichEditLayoutTextBox& text_box) {
  VisitRows(text_box.Rows());
  VisitCollection(text_box.Tables());
}

void RichEditLayoutVisitor::VisitTableCell(RichEditLayoutTableCell& cell) {
  VisitRows(cell.Rows());
  VisitCollection(cell.NestedTables());
}

void RichEditLayoutVisitor::VisitRowBackground(RichEditRowExtendedBoxes& boxes) {
  VisitCollection(boxes.FieldHighlightAreas());
  VisitCollection(boxes.RangePermissionHighlightAreas());
  VisitCollection(boxes.CommentHighlightAreas());
  VisitCollection(boxes.HighlightAreas());
}

void RichEditLayoutVisitor::VisitRow(RichEditLayoutRow& row) {
  RichEditRowExtendedBoxes& boxes = row.ExtendedBoxes();
  VisitRowBackground(boxes);
  if (RichEditNumberingListMarkBox* numbering = row.NumberingListBox()) numbering->Accept(*this);
  VisitCollection(row.Boxes());
  VisitUnderlineBoxes(boxes.Underlines());
  VisitStrikeoutBoxes(boxes.Strikeouts());
  VisitErrorBoxes(boxes.Errors());
  VisitBookmarkBoxes(boxes.BookmarkBoxes());
  VisitCollection(boxes.RangePermissionBoxes());
  VisitCollection(boxes.CommentBoxes());
  VisitCollection(boxes.HiddenTextUnderlineBoxes());
}

void RichEditLayoutVisitor::VisitFrame(RichEditLayoutFrame& frame) {
  VisitRows(frame.Rows());
  VisitCollection(frame.Tables());
}

void RichEditLayoutVisitor::VisitParagraphFrames(IRichEditParagraphFrameContainer& container,
                                                 IRichEditLayoutElement* drawing_parent) {
  RichEditParagraphFrameBoxCollection& frames = container.GetParagraphFrames();
  for (int32_t i = 0; i < frames.Count(); ++i) {
    RichEditParagraphFrameBox* frame = frames.GetItem(i);
    if (frame->DrawingParent() == drawing_parent) frame->Accept(*this);
  }
}

void RichEditLayoutVisitor::VisitCollection(RichEditLayoutElementCollection& collection) {
  for (int32_t i = 0; i < collection.Count(); ++i) collection.GetElement(i)->Accept(*this);
}

void RichEditLayoutVisitor::VisitRows(RichEditLayoutRowCollection& rows) {
  if (rows.IsEmpty()) return;
  RichEditLayoutRow& first = *rows.First();
  if (IRichEditLayoutElement* container =
          first.GetParentByIntf(RichEditLayoutInterface::ParagraphFrameContainer)) {
    VisitParagraphFrames(*container->AsParagraphFrameContainer(), first.Parent());
  }
  VisitCollection(rows);
}

void RichEditLayoutVisitor::VisitPageAreaCore(RichEditLayoutPageAreaBase& area) {
  CustomPieceTable* piece_table = area.GetPieceTable();
  RichEditLayoutPage* page = FindLayoutPage(area);
  // The main areas of a page (sections going on on it) share the page's objects and frames: those
  // are visited once, around all of the areas, as the page is drawn.
  bool first = true;
  bool last = true;
  if (page) {
    RichEditLayoutPageAreaCollection& areas = page->PageAreas();
    for (int32_t i = 0; i < areas.Count(); ++i) {
      if (static_cast<RichEditLayoutPageAreaBase*>(areas.GetItem(i)) != &area) continue;
      first = i == 0;
      last = i == areas.Count() - 1;
    }
  }
  if (page && first) VisitFloatingObjects(page->BackgroundFloatingObjects(), piece_table);
  VisitCollection(area.Columns());
  if (!page || !last) return;
  VisitFrames(page->Frames(), piece_table);
  VisitFloatingObjects(page->FloatingObjects(), piece_table);
  VisitFloatingObjects(page->ForegroundFloatingObjects(), piece_table);
}

void RichEditLayoutVisitor::VisitFloatingObjects(RichEditLayoutFloatingObjectCollection& objects,
                                                 CustomPieceTable* piece_table) {
  for (int32_t i = 0; i < objects.Count(); ++i) {
    RichEditLayoutFloatingObject* object = objects.GetItem(i);
    if (object->ModelFloatingObject().PieceTable() == piece_table) object->Accept(*this);
  }
}

void RichEditLayoutVisitor::VisitFrames(RichEditLayoutFrameCollection& frames,
                                        CustomPieceTable* piece_table) {
  for (int32_t i = 0; i < frames.Count(); ++i) {
    RichEditLayoutFrame* frame = frames.GetItem(i);
    if (frame->ModelBox().PieceTable() == piece_table) frame->Accept(*this);
  }
}

// --- text collector ---

void RichEditTextCollectorVisitor::VisitNumberingListWithSeparatorBox(
    RichEditNumberingListWithSeparatorBox& box) {
  text_ += box.Text();
  RichEditLayoutVisitor::VisitNumberingListWithSeparatorBox(box);
}

// --- element searcher ---

void RichEditLayoutElementSearcher::Check(IRichEditRangedLayoutElement& element) {
  if (!element.Range().Contains(position_)) return;
  IRichEditLayoutElement& self = element.AsLayoutElement();
  if (FindPieceTable(self) == piece_table_) found_element_ = &element;
}

bool RichEditLayoutElementSearcher::CheckArea(RichEditLayoutPageAreaBase& area) {
  if (!Compare(area) || area.GetPieceTable() != piece_table_) return false;
  Check(area);
  return true;
}

void RichEditLayoutElementSearcher::VisitPageArea(RichEditLayoutPageArea& area) {
  if (!CheckArea(area)) RichEditLayoutVisitor::VisitPageArea(area);
}

void RichEditLayoutElementSearcher::VisitHeader(RichEditLayoutHeader& header) {
  if (!CheckArea(header)) RichEditLayoutVisitor::VisitHeader(header);
}

void RichEditLayoutElementSearcher::VisitFooter(RichEditLayoutFooter& footer) {
  if (!CheckArea(footer)) RichEditLayoutVisitor::VisitFooter(footer);
}

void RichEditLayoutElementSearcher::VisitComment(RichEditLayoutComment& comment) {
  if (comment.GetPieceTable() != piece_table_) return;
  if (!CheckLeaf(comment)) RichEditLayoutVisitor::VisitComment(comment);
}

void RichEditLayoutElementSearcher::VisitColumn(RichEditLayoutColumn& column) {
  if (!CheckLeaf(column)) RichEditLayoutVisitor::VisitColumn(column);
}

void RichEditLayoutElementSearcher::VisitTextBox(RichEditLayoutTextBox& text_box) {
  if (text_box.GetPieceTable() != piece_table_) return;
  if (!CheckLeaf(text_box)) RichEditLayoutVisitor::VisitTextBox(text_box);
}

void RichEditLayoutElementSearcher::VisitTable(RichEditLayoutTable& table) {
  if (!CheckLeaf(table)) RichEditLayoutVisitor::VisitTable(table);
}

void RichEditLayoutElementSearcher::VisitTableRow(RichEditLayoutTableRow& row) {
  if (!CheckLeaf(row)) RichEditLayoutVisitor::VisitTableRow(row);
}

void RichEditLayoutElementSearcher::VisitTableCell(RichEditLayoutTableCell& cell) {
  // A cell with nested tables may hold a deeper match.
  if (CheckLeaf(cell) && cell.NestedTables().IsEmpty()) return;
  RichEditLayoutVisitor::VisitTableCell(cell);
}

void RichEditLayoutElementSearcher::VisitRow(RichEditLayoutRow& row) {
  if (!CheckLeaf(row)) RichEditLayoutVisitor::VisitRow(row);
}

// --- drawing parents of paragraph frames in cells ---

void RichEditDocumentLayoutHelper::ParagraphFrameDrawingParentSearcher::VisitColumn(
    RichEditLayoutColumn& column) {
  if (!result_) RichEditLayoutVisitor::VisitColumn(column);
}

void RichEditDocumentLayoutHelper::ParagraphFrameDrawingParentSearcher::VisitTable(
    RichEditLayoutTable& table) {
  if (!result_) RichEditLayoutVisitor::VisitTable(table);
}

void RichEditDocumentLayoutHelper::ParagraphFrameDrawingParentSearcher::VisitTableRow(
    RichEditLayoutTableRow& row) {
  if (!result_) RichEditLayoutVisitor::VisitTableRow(row);
}

void RichEditDocumentLayoutHelper::ParagraphFrameDrawingParentSearcher::VisitTableCell(
    RichEditLayoutTableCell& cell) {
  if (!result_) RichEditLayoutVisitor::VisitTableCell(cell);
}

void RichEditDocumentLayoutHelper::ParagraphFrameDrawingParentSearcher::VisitTextBox(
    RichEditLayoutTextBox& text_box) {
  if (!result_) RichEditLayoutVisitor::VisitTextBox(text_box);
}

void RichEditDocumentLayoutHelper::ParagraphFrameDrawingParentSearcher::VisitRow(
    RichEditLayoutRow& row) {
  const Row* first = paragraph_frame_.FirstRow();
  if (first && &row.ModelRow() == first) result_ = row.Parent();
}

// --- comments ---

void RichEditCommentVisitor::Offset(RichEditLayoutElementBase& element) {
  const Rect content = comment_.ContentBounds();  // raises: comments are not supported
  const Rect bounds = element.Bounds();
  element.SetBounds(OffsetRect(bounds, content.left, content.top));
}

}  // namespace qw
