// Every walk over the layout API tree is a visitor: an element's Accept calls the visit of its
// kind, and the base visits descend into the children in a fixed order. That order is the order a
// page is painted in, searched and turned into text: header, footer, then the main areas; within an
// area the objects behind the text, the columns, the frames, the text-wrapped objects and those in
// front; within a column its paragraph frames, rows, tables and line numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "view/layout_api/layout_boxes.h"
#include "view/layout_api/layout_containers.h"

namespace qw {

class RichEditLayoutVisitor {
 public:
  virtual ~RichEditLayoutVisitor() = default;

  virtual void VisitPage(RichEditLayoutPage& page);
  virtual void VisitPageArea(RichEditLayoutPageArea& area) { VisitPageAreaCore(area); }
  virtual void VisitColumn(RichEditLayoutColumn& column);
  virtual void VisitComments(RichEditLayoutPage& /*page*/) {}
  virtual void VisitComment(RichEditLayoutComment& /*comment*/) {}
  virtual void VisitHeader(RichEditLayoutHeader& header) { VisitPageAreaCore(header); }
  virtual void VisitFooter(RichEditLayoutFooter& footer) { VisitPageAreaCore(footer); }
  virtual void VisitTextBox(RichEditLayoutTextBox& text_box);
  virtual void VisitFloatingPicture(RichEditLayoutFloatingPicture& /*picture*/) {}
  virtual void VisitTable(RichEditLayoutTable& table) { VisitCollection(table.TableRows()); }
  virtual void VisitTableRow(RichEditLayoutTableRow& row) { VisitCollection(row.TableCells()); }
  virtual void VisitTableCell(RichEditLayoutTableCell& cell);
  virtual void VisitRowBackground(RichEditRowExtendedBoxes& boxes);
  virtual void VisitRow(RichEditLayoutRow& row);
  virtual void VisitUnderlineBoxes(RichEditUnderlineBoxCollection& boxes) {
    VisitCollection(boxes);
  }
  virtual void VisitStrikeoutBoxes(RichEditStrikeoutBoxCollection& boxes) {
    VisitCollection(boxes);
  }
  virtual void VisitErrorBoxes(RichEditErrorBoxCollection& boxes) { VisitCollection(boxes); }
  virtual void VisitBookmarkBoxes(RichEditBookmarkBoxCollection& boxes) { VisitCollection(boxes); }
  virtual void VisitPlainTextBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitSpecialTextBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitInlinePictureBox(RichEditInlinePictureBox& /*box*/) {}
  virtual void VisitFloatingObjectAnchorBox(RichEditFloatingObjectAnchorBox& /*box*/) {}
  virtual void VisitSpaceBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitParagraphMarkBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitSectionBreakBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitLineBreakBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitPageBreakBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitColumnBreakBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitHyphenBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitTabSpaceBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitPageNumberBox(RichEditPlainTextBox& /*box*/) {}
  virtual void VisitNumberingListMarkBox(RichEditNumberingListMarkBox& /*box*/) {}
  virtual void VisitNumberingListWithSeparatorBox(RichEditNumberingListWithSeparatorBox& box) {
    box.Separator().Accept(*this);
  }
  virtual void VisitUnderlineBox(RichEditUnderlineBox& /*box*/) {}
  virtual void VisitStrikeoutBox(RichEditStrikeoutBox& /*box*/) {}
  virtual void VisitErrorBox(RichEditErrorBox& /*box*/) {}
  virtual void VisitHighlightAreaBox(RichEditHighlightAreaBox& /*box*/) {}
  virtual void VisitBookmarkStartBox(RichEditBookmarkBox& /*box*/) {}
  virtual void VisitBookmarkEndBox(RichEditBookmarkBox& /*box*/) {}
  virtual void VisitHiddenTextUnderlineBox(RichEditHiddenTextUnderlineBox& /*box*/) {}
  virtual void VisitLineNumberBox(RichEditLineNumberBox& /*box*/) {}
  virtual void VisitFieldHighlightAreaBox(RichEditFieldHighlightAreaBox& /*box*/) {}
  virtual void VisitRangePermissionHighlightAreaBox(
      RichEditRangePermissionHighlightAreaBox& /*box*/) {}
  virtual void VisitRangePermissionStartBox(RichEditRangePermissionBox& /*box*/) {}
  virtual void VisitRangePermissionEndBox(RichEditRangePermissionBox& /*box*/) {}
  virtual void VisitCommentHighlightAreaBox(RichEditCommentHighlightAreaBox& /*box*/) {}
  virtual void VisitCommentStartBox(RichEditCommentBox& /*box*/) {}
  virtual void VisitCommentEndBox(RichEditCommentBox& /*box*/) {}
  virtual void VisitFrame(RichEditLayoutFrame& frame);
  virtual void VisitParagraphFrame(RichEditParagraphFrameBox& /*frame*/) {}
  // The container's paragraph frames drawn with the given parent's rows.
  virtual void VisitParagraphFrames(IRichEditParagraphFrameContainer& container,
                                    IRichEditLayoutElement* drawing_parent);
  virtual void Visit(IRichEditLayoutElement& element) { element.Accept(*this); }

 protected:
  void VisitCollection(RichEditLayoutElementCollection& collection);
  // The paragraph frames of the rows' parent first, then the rows.
  void VisitRows(RichEditLayoutRowCollection& rows);
  void VisitPageAreaCore(RichEditLayoutPageAreaBase& area);
  // Those of the objects (frames) whose layout box belongs to the story.
  void VisitFloatingObjects(RichEditLayoutFloatingObjectCollection& objects,
                            CustomPieceTable* piece_table);
  void VisitFrames(RichEditLayoutFrameCollection& frames, CustomPieceTable* piece_table);
};

// The text of what it visits: texts of the text-like boxes, list numbers with their separators and
// line numbers.
class RichEditTextCollectorVisitor final : public RichEditLayoutVisitor {
 public:
  const std::u16string& Text() const { return text_; }
  void SetText(std::u16string value) { text_ = std::move(value); }

  void VisitPlainTextBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitSpecialTextBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitSpaceBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitParagraphMarkBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitSectionBreakBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitLineBreakBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitPageBreakBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitColumnBreakBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitHyphenBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitTabSpaceBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitPageNumberBox(RichEditPlainTextBox& box) override { text_ += box.Text(); }
  void VisitNumberingListMarkBox(RichEditNumberingListMarkBox& box) override {
    text_ += box.Text();
  }
  void VisitNumberingListWithSeparatorBox(RichEditNumberingListWithSeparatorBox& box) override;
  void VisitLineNumberBox(RichEditLineNumberBox& box) override { text_ += box.Text(); }

 private:
  std::u16string text_;
};

// Finds the element at a position of a story that passes the comparison: the last one in visit
// order. It does not descend into an element that passed.
class RichEditLayoutElementSearcher final : public RichEditLayoutVisitor {
 public:
  using Comparison = std::function<bool(IRichEditRangedLayoutElement&)>;

  RichEditLayoutElementSearcher(int32_t position, CustomPieceTable* piece_table,
                                Comparison comparison)
      : position_(position), piece_table_(piece_table), comparison_(std::move(comparison)) {}

  int32_t Position() const { return position_; }
  CustomPieceTable* PieceTable() const { return piece_table_; }
  IRichEditRangedLayoutElement* FoundElement() const { return found_element_; }
  const Comparison& GetComparison() const { return comparison_; }

  void VisitPageArea(RichEditLayoutPageArea& area) override;
  void VisitColumn(RichEditLayoutColumn& column) override;
  void VisitComment(RichEditLayoutComment& comment) override;
  void VisitHeader(RichEditLayoutHeader& header) override;
  void VisitFooter(RichEditLayoutFooter& footer) override;
  void VisitTextBox(RichEditLayoutTextBox& text_box) override;
  void VisitTable(RichEditLayoutTable& table) override;
  void VisitTableRow(RichEditLayoutTableRow& row) override;
  void VisitTableCell(RichEditLayoutTableCell& cell) override;
  void VisitRow(RichEditLayoutRow& row) override;
  void VisitPlainTextBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitSpecialTextBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitSpaceBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitParagraphMarkBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitSectionBreakBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitLineBreakBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitPageBreakBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitColumnBreakBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitHyphenBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitTabSpaceBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitPageNumberBox(RichEditPlainTextBox& box) override { CheckLeaf(box); }
  void VisitInlinePictureBox(RichEditInlinePictureBox& box) override { CheckLeaf(box); }
  void VisitFloatingObjectAnchorBox(RichEditFloatingObjectAnchorBox& box) override {
    CheckLeaf(box);
  }
  void VisitUnderlineBox(RichEditUnderlineBox& box) override { CheckLeaf(box); }
  void VisitStrikeoutBox(RichEditStrikeoutBox& box) override { CheckLeaf(box); }
  void VisitHighlightAreaBox(RichEditHighlightAreaBox& box) override { CheckLeaf(box); }
  void VisitHiddenTextUnderlineBox(RichEditHiddenTextUnderlineBox& box) override { CheckLeaf(box); }
  void VisitFieldHighlightAreaBox(RichEditFieldHighlightAreaBox& box) override { CheckLeaf(box); }
  void VisitRangePermissionHighlightAreaBox(RichEditRangePermissionHighlightAreaBox& box) override {
    CheckLeaf(box);
  }
  void VisitCommentHighlightAreaBox(RichEditCommentHighlightAreaBox& box) override {
    CheckLeaf(box);
  }

 private:
  bool Compare(IRichEditRangedLayoutElement& element) { return comparison_(element); }
  void Check(IRichEditRangedLayoutElement& element);
  // True when the element matched: the search need not look inside it.
  bool CheckLeaf(IRichEditRangedLayoutElement& element) {
    const bool match = Compare(element);
    if (match) Check(element);
    return match;
  }
  // Page areas, headers and footers pass only in their own story.
  bool CheckArea(RichEditLayoutPageAreaBase& area);

  int32_t position_;
  CustomPieceTable* piece_table_;  // not owned
  Comparison comparison_;
  IRichEditRangedLayoutElement* found_element_ = nullptr;  // not owned
};

class RichEditDocumentLayoutHelper {
 public:
  // Finds the element that shows a paragraph frame's first row: its drawing parent.
  class ParagraphFrameDrawingParentSearcher final : public RichEditLayoutVisitor {
   public:
    explicit ParagraphFrameDrawingParentSearcher(ParagraphFrameBox& paragraph_frame)
        : paragraph_frame_(paragraph_frame) {}
    IRichEditLayoutElement* Result() const { return result_; }

    void VisitColumn(RichEditLayoutColumn& column) override;
    void VisitTable(RichEditLayoutTable& table) override;
    void VisitTableRow(RichEditLayoutTableRow& row) override;
    void VisitTableCell(RichEditLayoutTableCell& cell) override;
    void VisitTextBox(RichEditLayoutTextBox& text_box) override;
    void VisitParagraphFrames(IRichEditParagraphFrameContainer& /*container*/,
                              IRichEditLayoutElement* /*drawing_parent*/) override {}
    void VisitRow(RichEditLayoutRow& row) override;

   private:
    ParagraphFrameBox& paragraph_frame_;        // not owned
    IRichEditLayoutElement* result_ = nullptr;  // not owned
  };
};

// Visits a comment. Comments are not supported: its per-kind visits read the comment's content
// bounds, which raise "Not implemented".
class RichEditCommentVisitor final : public RichEditLayoutVisitor {
 public:
  explicit RichEditCommentVisitor(RichEditLayoutComment& comment) : comment_(comment) {}

  void VisitColumn(RichEditLayoutColumn& column) override { Offset(column); }
  void VisitRow(RichEditLayoutRow& row) override { Offset(row); }
  void VisitPlainTextBox(RichEditPlainTextBox& box) override { Offset(box); }
  void VisitInlinePictureBox(RichEditInlinePictureBox& box) override { Offset(box); }
  void VisitNumberingListMarkBox(RichEditNumberingListMarkBox& box) override { Offset(box); }
  void VisitUnderlineBox(RichEditUnderlineBox& box) override { Offset(box); }
  void VisitHighlightAreaBox(RichEditHighlightAreaBox& box) override { Offset(box); }
  void VisitBookmarkStartBox(RichEditBookmarkBox& box) override { Offset(box); }

 private:
  // Moves the element's cached bounds by the comment's content offset.
  void Offset(RichEditLayoutElementBase& element);

  RichEditLayoutComment& comment_;
};

}  // namespace qw
