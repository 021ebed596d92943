// The layout API's elements inside a row: text-like boxes, inline pictures, floating-object
// anchors, list numbers, line numbers, and the row's decorations and marks. A row's boxes are made
// by walking the layout row as an exporter (RichEditLayoutRowExporter), once, on first read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/ref_counted.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/layout_visitors.h"
#include "layout/boxes/row_decorations.h"
#include "view/layout_api/layout_element.h"

namespace qw {

class Box;
class FloatingObjectBox;
class LineNumberBox;
class NumberingListBox;
class OfficeImageReference;
class Row;
class RowExtendedBoxes;
class RichEditLayoutFloatingObject;

class RichEditBox : public RichEditRangedLayoutElementBase {
 public:
  RichEditBox(Box& box, RichEditLayoutType type, IRichEditLayoutElement* parent);
  ~RichEditBox() override;

  RichEditLayoutType Type() const override { return type_; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& /*visitor*/) override {}
  Box& ModelBox() const { return *box_; }

 protected:
  // From the start of the box's first character to its last, as log positions of its story.
  RichEditFixedRange CreateRange() override;

 private:
  Ref<Box> box_;
  RichEditLayoutType type_;
};

// Text, spaces, marks, breaks, hyphens, tabs, page numbers and list numbers.
class RichEditPlainTextBox final : public RichEditBox {
 public:
  using RichEditBox::RichEditBox;
  void Accept(RichEditLayoutVisitor& visitor) override;
  // The box's text in its story, read once.
  const std::u16string& Text();
  void SetText(std::u16string value) { text_ = std::move(value); }

 private:
  std::optional<std::u16string> text_;
};

class RichEditInlinePictureBox final : public RichEditBox {
 public:
  RichEditInlinePictureBox(Box& box, IRichEditLayoutElement* parent)
      : RichEditBox(box, RichEditLayoutType::InlinePictureBox, parent) {}
  void Accept(RichEditLayoutVisitor& visitor) override;
  // Read once; nullptr when the run holds no picture.
  OfficeImageReference* Image();

 private:
  std::optional<OfficeImageReference*> image_;
};

class RichEditFloatingObjectAnchorBox final : public RichEditBox {
 public:
  RichEditFloatingObjectAnchorBox(Box& box, const Rect& bounds, IRichEditLayoutElement* parent);
  Rect GetLayoutBounds() override { return bounds_; }
  void Accept(RichEditLayoutVisitor& visitor) override;
  // The page's floating object anchored here; nullptr when there is none. Read once.
  RichEditLayoutFloatingObject* FloatingObjectBox();

 private:
  Rect bounds_;
  std::optional<RichEditLayoutFloatingObject*> floating_object_;
};

class RichEditNumberingListMarkBox : public RichEditLayoutElementBase {
 public:
  RichEditNumberingListMarkBox(NumberingListBox& box, IRichEditLayoutElement* parent);
  ~RichEditNumberingListMarkBox() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::NumberingListMarkBox; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;

  NumberingListBox& ModelBox() const { return box_; }
  // The paragraph's list and level, read once; -1 for none.
  int32_t ListIndex();
  int32_t ListLevel();
  const std::u16string& Text() const;

 private:
  void ReadList();

  NumberingListBox& box_;  // not owned
  int32_t list_index_ = -1;
  int32_t list_level_ = -1;
  bool list_read_ = false;
};

class RichEditNumberingListWithSeparatorBox final : public RichEditNumberingListMarkBox {
 public:
  RichEditNumberingListWithSeparatorBox(NumberingListBox& box, IRichEditLayoutElement* parent);
  ~RichEditNumberingListWithSeparatorBox() override;

  RichEditLayoutType Type() const override {
    return RichEditLayoutType::NumberingListWithSeparatorBox;
  }
  void Accept(RichEditLayoutVisitor& visitor) override;
  // A tab or space element over the separator box, with the level's separator as its text.
  RichEditPlainTextBox& Separator() const { return *separator_; }

 private:
  std::unique_ptr<RichEditPlainTextBox> separator_;
};

class RichEditLayoutRow;

class RichEditLineNumberBox final : public RichEditLayoutElementBase {
 public:
  RichEditLineNumberBox(LineNumberBox& box, IRichEditLayoutElement* parent);

  RichEditLayoutType Type() const override { return RichEditLayoutType::LineNumberBox; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;

  LineNumberBox& ModelBox() const { return box_; }
  // The column's row element the number stands beside; read once.
  RichEditLayoutRow* Row();
  const std::u16string& Text() const;

 private:
  LineNumberBox& box_;  // not owned
  std::optional<RichEditLayoutRow*> row_;
};

// Underlines, strikeouts and spelling-error marks: the layout line's clip bounds.
class RichEditUnderlineBox : public RichEditRangedLayoutElementBase {
 public:
  RichEditUnderlineBox(UnderlineBox& box, IRichEditLayoutElement* parent);
  ~RichEditUnderlineBox() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::UnderlineBox; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;
  UnderlineBox& ModelBox() const { return *box_; }
  int32_t Thickness() const;

 protected:
  RichEditFixedRange CreateRange() override;

 private:
  Ref<UnderlineBox> box_;
};

class RichEditStrikeoutBox final : public RichEditUnderlineBox {
 public:
  using RichEditUnderlineBox::RichEditUnderlineBox;
  RichEditLayoutType Type() const override { return RichEditLayoutType::StrikeoutBox; }
  void Accept(RichEditLayoutVisitor& visitor) override;
};

class RichEditErrorBox final : public RichEditUnderlineBox {
 public:
  using RichEditUnderlineBox::RichEditUnderlineBox;
  RichEditLayoutType Type() const override { return RichEditLayoutType::ErrorBox; }
  void Accept(RichEditLayoutVisitor& visitor) override;
  ErrorBox& ModelErrorBox() const { return static_cast<ErrorBox&>(ModelBox()); }
};

class RichEditHighlightAreaBox : public RichEditRangedLayoutElementBase {
 public:
  RichEditHighlightAreaBox(const HighlightArea& area, IRichEditLayoutElement* parent)
      : RichEditRangedLayoutElementBase(parent), area_(area) {}

  RichEditLayoutType Type() const override { return RichEditLayoutType::HighlightAreaBox; }
  Rect GetLayoutBounds() override { return area_.GetBounds(); }
  void Accept(RichEditLayoutVisitor& visitor) override;
  const HighlightArea& ModelBox() const { return area_; }

 protected:
  RichEditFixedRange CreateRange() override;

 private:
  HighlightArea area_;
};

class RichEditFieldHighlightAreaBox final : public RichEditHighlightAreaBox {
 public:
  using RichEditHighlightAreaBox::RichEditHighlightAreaBox;
  RichEditLayoutType Type() const override { return RichEditLayoutType::FieldHighlightAreaBox; }
  void Accept(RichEditLayoutVisitor& visitor) override;
};

class RichEditRangePermissionHighlightAreaBox final : public RichEditHighlightAreaBox {
 public:
  using RichEditHighlightAreaBox::RichEditHighlightAreaBox;
  RichEditLayoutType Type() const override {
    return RichEditLayoutType::RangePermissionHighlightAreaBox;
  }
  void Accept(RichEditLayoutVisitor& visitor) override;
};

class RichEditCommentHighlightAreaBox final : public RichEditHighlightAreaBox {
 public:
  using RichEditHighlightAreaBox::RichEditHighlightAreaBox;
  RichEditLayoutType Type() const override { return RichEditLayoutType::CommentHighlightAreaBox; }
  void Accept(RichEditLayoutVisitor& visitor) override;
};

// Where a bookmark (a range permission, a comment) starts or ends: an empty rectangle at the mark's
// position on top of the row.
class RichEditBookmarkBox : public RichEditLayoutElementBase {
 public:
  RichEditBookmarkBox(VisitableDocumentIntervalBox& box, RichEditLayoutType type,
                      IRichEditLayoutElement* parent)
      : RichEditLayoutElementBase(parent), box_(box), type_(type) {}

  RichEditLayoutType Type() const override { return type_; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;
  VisitableDocumentIntervalBox& ModelBox() const { return box_; }

 private:
  VisitableDocumentIntervalBox& box_;  // not owned
  RichEditLayoutType type_;
};

class RichEditRangePermissionBox final : public RichEditBookmarkBox {
 public:
  using RichEditBookmarkBox::RichEditBookmarkBox;
  void Accept(RichEditLayoutVisitor& visitor) override;
};

class RichEditCommentBox final : public RichEditBookmarkBox {
 public:
  using RichEditBookmarkBox::RichEditBookmarkBox;
  void Accept(RichEditLayoutVisitor& visitor) override;
};

class RichEditHiddenTextUnderlineBox final : public RichEditRangedLayoutElementBase {
 public:
  RichEditHiddenTextUnderlineBox(const HiddenTextUnderlineBox& box, IRichEditLayoutElement* parent)
      : RichEditRangedLayoutElementBase(parent), box_(box) {}

  RichEditLayoutType Type() const override { return RichEditLayoutType::HiddenTextUnderlineBox; }
  // A line of no height under the hidden text, on the row's base line.
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;
  const HiddenTextUnderlineBox& ModelBox() const { return box_; }

 protected:
  RichEditFixedRange CreateRange() override;

 private:
  HiddenTextUnderlineBox box_;
};

// The decorations of a row; each list is made on first read.
class RichEditRowExtendedBoxes {
 public:
  RichEditRowExtendedBoxes(Row& row, RichEditLayoutRow& parent) : row_(row), parent_(parent) {}
  ~RichEditRowExtendedBoxes();
  RichEditRowExtendedBoxes(const RichEditRowExtendedBoxes&) = delete;
  RichEditRowExtendedBoxes& operator=(const RichEditRowExtendedBoxes&) = delete;

  RichEditUnderlineBoxCollection& Underlines();
  RichEditStrikeoutBoxCollection& Strikeouts();
  RichEditErrorBoxCollection& Errors();
  RichEditHighlightAreaCollection& HighlightAreas();
  RichEditFieldHighlightAreaCollection& FieldHighlightAreas();
  RichEditRangePermissionHighlightAreaCollection& RangePermissionHighlightAreas();
  RichEditCommentHighlightAreaCollection& CommentHighlightAreas();
  RichEditBookmarkBoxCollection& BookmarkBoxes();
  RichEditRangePermissionBoxCollection& RangePermissionBoxes();
  // Always empty.
  RichEditCommentBoxCollection& CommentBoxes();
  RichEditHiddenTextUnderlineBoxCollection& HiddenTextUnderlineBoxes();

 private:
  Row& row_;                   // not owned: the API row holds a reference
  RichEditLayoutRow& parent_;  // owns this
  std::unique_ptr<RichEditUnderlineBoxCollection> underlines_;
  std::unique_ptr<RichEditStrikeoutBoxCollection> strikeouts_;
  std::unique_ptr<RichEditErrorBoxCollection> errors_;
  std::unique_ptr<RichEditHighlightAreaCollection> highlight_areas_;
  std::unique_ptr<RichEditFieldHighlightAreaCollection> field_highlight_areas_;
  std::unique_ptr<RichEditRangePermissionHighlightAreaCollection> range_permission_highlight_areas_;
  std::unique_ptr<RichEditCommentHighlightAreaCollection> comment_highlight_areas_;
  std::unique_ptr<RichEditBookmarkBoxCollection> bookmark_boxes_;
  std::unique_ptr<RichEditRangePermissionBoxCollection> range_permission_boxes_;
  std::unique_ptr<RichEditCommentBoxCollection> comment_boxes_;
  std::unique_ptr<RichEditHiddenTextUnderlineBoxCollection> hidden_text_underline_boxes_;
};

// Walks a layout row's boxes and makes one element per box, with the anchors of floating objects
// that stand just before a box listed first.
class RichEditLayoutRowExporter final : public IDocumentLayoutExporter {
 public:
  explicit RichEditLayoutRowExporter(RichEditLayoutRow& row);
  ~RichEditLayoutRowExporter() override;

  void ExportRow(Row& row) override;
  // Handed over to the row.
  std::unique_ptr<RichEditBoxCollection> TakeBoxes() { return std::move(boxes_); }

  void ExportTextBox(Box& box) override { Add(box, RichEditLayoutType::PlainTextBox); }
  void ExportSpecialTextBox(Box& box) override { Add(box, RichEditLayoutType::SpecialTextBox); }
  void ExportLayoutDependentTextBox(Box& box) override {
    Add(box, RichEditLayoutType::PageNumberBox);
  }
  void ExportHyphenBox(Box& box) override { Add(box, RichEditLayoutType::HyphenBox); }
  void ExportInlinePictureBox(Box& box) override;
  void ExportSpaceBox(Box& box) override { Add(box, RichEditLayoutType::SpaceBox); }
  void ExportTabSpaceBox(Box& box) override { Add(box, RichEditLayoutType::TabSpaceBox); }
  void ExportNumberingListBox(Box& box) override {
    Add(box, RichEditLayoutType::NumberingListMarkBox);
  }
  void ExportLineBreakBox(Box& box) override { Add(box, RichEditLayoutType::LineBreakBox); }
  void ExportPageBreakBox(Box& box) override { Add(box, RichEditLayoutType::PageBreakBox); }
  void ExportColumnBreakBox(Box& box) override { Add(box, RichEditLayoutType::ColumnBreakBox); }
  void ExportParagraphMarkBox(Box& box) override { Add(box, RichEditLayoutType::ParagraphMarkBox); }
  void ExportSectionMarkBox(Box& box) override { Add(box, RichEditLayoutType::SectionBreakBox); }
  // Raises "Not implemented".
  void ExportSimpleRow(SimpleRow& row) override;
  // Raise "Not implemented!".
  bool IsAnchorVisible(TableCellVerticalAnchor& anchor) override;
  bool IsTableRowVisible(TableRowViewInfoBase& row) override;

 private:
  void Add(Box& box, RichEditLayoutType type);
  void AddAnchorsBefore(Row& row, Box& box);

  RichEditLayoutRow& row_;
  std::unique_ptr<RichEditBoxCollection> boxes_;
  int32_t search_from_ = -1;  // where the paragraph's box list is searched from next
};

}  // namespace qw
