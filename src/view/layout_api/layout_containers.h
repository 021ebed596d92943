// The container elements of the layout API: pages, page areas, headers and footers, columns, rows,
// tables with their rows and cells, floating objects, frames and paragraph frames. Children are
// made on first read and owned by their parent.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/ref_counted.h"
#include "view/layout_api/layout_element.h"

namespace qw {

class Column;
class ColumnCollection;
class CommentViewInfo;
class DocumentLayout;
class FloatingObjectAnchorRun;
class FloatingObjectBox;
class HeaderFooterPageAreaBase;
class IRichEditDocument;
class LineNumberBoxCollection;
class OfficeImageReference;
class Page;
class PageArea;
class ParagraphFrameBox;
class Row;
class RowCollection;
class TableViewInfoCollection;
class TableCellViewInfo;
class TableRowViewInfoBase;
class TableViewInfo;
class RichEditFloatingObjectAnchorBox;
class RichEditNumberingListMarkBox;
class RichEditRowExtendedBoxes;
class RichEditLayoutHeaderFooterBase;

// A point in layout units, for rotated corners.
struct PointD {
  double x = 0;
  double y = 0;
  friend bool operator==(const PointD&, const PointD&) = default;
};

class RichEditLayoutPage final : public RichEditLayoutElementBase {
 public:
  RichEditLayoutPage(Page& page, IRichEditDocument* document);
  ~RichEditLayoutPage() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::Page; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;

  Page& ModelPage() const { return page_; }
  IRichEditDocument* Document() const { return document_; }
  int32_t Index() const;
  // From the first page area to the last.
  const RichEditFixedRange& MainContentRange();
  RichEditLayoutPageAreaCollection& PageAreas();
  // nullptr when the page has none.
  RichEditLayoutHeaderFooterBase* Header();
  RichEditLayoutHeaderFooterBase* Footer();
  // Nothing fills it: comments are not shown by the layout API.
  RichEditLayoutCommentCollection& Comments() { return comments_; }
  RichEditLayoutFloatingObjectCollection& BackgroundFloatingObjects();
  RichEditLayoutFloatingObjectCollection& FloatingObjects();
  RichEditLayoutFloatingObjectCollection& ForegroundFloatingObjects();
  RichEditLayoutFrameCollection& Frames();

 private:
  Page& page_;                   // not owned: valid while the API page is
  IRichEditDocument* document_;  // not owned
  std::unique_ptr<RichEditFixedRange> main_content_range_;
  std::unique_ptr<RichEditLayoutPageAreaCollection> page_areas_;
  std::optional<std::unique_ptr<RichEditLayoutHeaderFooterBase>> header_;
  std::optional<std::unique_ptr<RichEditLayoutHeaderFooterBase>> footer_;
  RichEditLayoutCommentCollection comments_;
  std::unique_ptr<RichEditLayoutFloatingObjectCollection> background_floating_objects_;
  std::unique_ptr<RichEditLayoutFloatingObjectCollection> floating_objects_;
  std::unique_ptr<RichEditLayoutFloatingObjectCollection> foreground_floating_objects_;
  std::unique_ptr<RichEditLayoutFrameCollection> frames_;
};

class RichEditLayoutPageAreaBase : public RichEditRangedLayoutElementBase,
                                   public IPieceTableContainer {
 public:
  using RichEditRangedLayoutElementBase::RichEditRangedLayoutElementBase;
  ~RichEditLayoutPageAreaBase() override;

  RichEditLayoutColumnCollection& Columns();
  virtual ColumnCollection& GetModelColumns() = 0;
  IPieceTableContainer* AsPieceTableContainer() override { return this; }

 protected:
  RichEditFixedRange CreateRange() override;

 private:
  std::unique_ptr<RichEditLayoutColumnCollection> columns_;
};

class RichEditLayoutPageArea final : public RichEditLayoutPageAreaBase {
 public:
  RichEditLayoutPageArea(PageArea& area, IRichEditLayoutElement* parent);
  ~RichEditLayoutPageArea() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::PageArea; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;
  ColumnCollection& GetModelColumns() override;
  CustomPieceTable* GetPieceTable() override;

  PageArea& ModelPageArea() const { return *area_; }
  LineNumberBoxCollection& ModelLineNumberBoxes() const;
  // The page's document.
  IRichEditDocument* Document();

 private:
  Ref<PageArea> area_;
};

class RichEditLayoutHeaderFooterBase : public RichEditLayoutPageAreaBase {
 public:
  RichEditLayoutHeaderFooterBase(HeaderFooterPageAreaBase& area, IRichEditLayoutElement* parent)
      : RichEditLayoutPageAreaBase(parent), area_(area) {}

  Rect GetLayoutBounds() override;
  ColumnCollection& GetModelColumns() override;
  CustomPieceTable* GetPieceTable() override;
  HeaderFooterPageAreaBase& ModelHeaderFooter() const { return area_; }
  const Rect& ContentBounds() const;

 private:
  HeaderFooterPageAreaBase& area_;  // not owned: valid while the API page is
};

class RichEditLayoutHeader final : public RichEditLayoutHeaderFooterBase {
 public:
  using RichEditLayoutHeaderFooterBase::RichEditLayoutHeaderFooterBase;
  RichEditLayoutType Type() const override { return RichEditLayoutType::Header; }
  void Accept(RichEditLayoutVisitor& visitor) override;
};

class RichEditLayoutFooter final : public RichEditLayoutHeaderFooterBase {
 public:
  using RichEditLayoutHeaderFooterBase::RichEditLayoutHeaderFooterBase;
  RichEditLayoutType Type() const override { return RichEditLayoutType::Footer; }
  void Accept(RichEditLayoutVisitor& visitor) override;
};

// A shell: comments are not supported, and every member that would read one raises
// "Not implemented". The layout API never makes one.
class RichEditLayoutComment final : public RichEditLayoutPageAreaBase {
 public:
  RichEditLayoutComment(CommentViewInfo* comment, IRichEditLayoutElement* parent);

  RichEditLayoutType Type() const override { return RichEditLayoutType::Comment; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;
  ColumnCollection& GetModelColumns() override;
  CustomPieceTable* GetPieceTable() override;
  Rect ContentBounds() const;
  void BeginUpdate();
  void EndUpdate();
  CommentViewInfo* GetComment() const;
  void* GetDocumentComment() const;

 private:
  CommentViewInfo* comment_;  // not owned
};

// The rows, tables and paragraph frames of one layout column, for a column, a text box or a frame
// element (`owner`, their parent).
class RichEditColumnContent {
 public:
  RichEditColumnContent(Column* column, IRichEditLayoutElement& owner);
  ~RichEditColumnContent();

  // The rows that are not in a table cell.
  RichEditLayoutRowCollection& Rows();
  // The top-level tables.
  RichEditLayoutTableCollection& Tables();
  RichEditParagraphFrameBoxCollection& ParagraphFrames();
  // The rows and tables together.
  RichEditFixedRange CreateRange();

 private:
  Column* column_;                 // not owned; nullptr for an empty layout
  IRichEditLayoutElement& owner_;  // the element this content belongs to
  std::unique_ptr<RichEditLayoutRowCollection> rows_;
  std::unique_ptr<RichEditLayoutTableCollection> tables_;
  std::unique_ptr<RichEditParagraphFrameBoxCollection> paragraph_frames_;
};

class RichEditLayoutColumn final : public RichEditRangedLayoutElementBase,
                                   public IRichEditParagraphFrameContainer {
 public:
  RichEditLayoutColumn(Column& column, IRichEditLayoutElement* parent);
  ~RichEditLayoutColumn() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::Column; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;
  IRichEditParagraphFrameContainer* AsParagraphFrameContainer() override { return this; }
  RichEditParagraphFrameBoxCollection& GetParagraphFrames() override { return ParagraphFrames(); }

  Column& ModelColumn() const { return column_; }
  RichEditLayoutRowCollection& Rows() { return content_.Rows(); }
  RichEditLayoutTableCollection& Tables() { return content_.Tables(); }
  RichEditParagraphFrameBoxCollection& ParagraphFrames() { return content_.ParagraphFrames(); }
  // Only in a main page area; empty in headers and footers.
  RichEditLineNumberBoxCollection& LineNumbers();
  // The layout column's rows and table views.
  RowCollection& ModelRows() const;
  TableViewInfoCollection* ModelTables() const;

 protected:
  RichEditFixedRange CreateRange() override { return content_.CreateRange(); }

 private:
  Column& column_;  // not owned: valid while the API page is
  RichEditColumnContent content_;
  std::unique_ptr<RichEditLineNumberBoxCollection> line_numbers_;
};

class RichEditLayoutRow final : public RichEditRangedLayoutElementBase {
 public:
  RichEditLayoutRow(Row& row, IRichEditLayoutElement* parent);
  ~RichEditLayoutRow() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::Row; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;

  Row& ModelRow() const { return *row_; }
  RichEditBoxCollection& Boxes();
  // nullptr for a row without a list number.
  RichEditNumberingListMarkBox* NumberingListBox() const { return numbering_list_box_.get(); }
  RichEditRowExtendedBoxes& ExtendedBoxes() const { return *extended_boxes_; }

 protected:
  RichEditFixedRange CreateRange() override;

 private:
  Ref<Row> row_;
  std::unique_ptr<RichEditBoxCollection> boxes_;
  std::unique_ptr<RichEditNumberingListMarkBox> numbering_list_box_;
  std::unique_ptr<RichEditRowExtendedBoxes> extended_boxes_;
};

class RichEditLayoutTable final : public RichEditRangedLayoutElementBase {
 public:
  RichEditLayoutTable(TableViewInfo& table, IRichEditLayoutElement* parent);
  ~RichEditLayoutTable() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::Table; }
  // From the first cell's top-left to the last cell's bottom-right.
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;

  TableViewInfo& ModelTable() const { return table_; }
  RichEditLayoutTableRowCollection& TableRows();
  const RichEditBorders& Borders() const { return borders_; }
  // The column's rows that show the cell's text, in order.
  const std::vector<Row*>& CellRows(const TableCellViewInfo& cell);

 protected:
  RichEditFixedRange CreateRange() override;

 private:
  TableViewInfo& table_;  // not owned: valid while the API page is
  RichEditBorders borders_;
  std::unique_ptr<RichEditLayoutTableRowCollection> table_rows_;
  // Made on first use, in one pass over the column's rows.
  std::optional<std::unordered_map<const TableCellViewInfo*, std::vector<Row*>>> cell_rows_;
};

class RichEditLayoutTableRow final : public RichEditRangedLayoutElementBase {
 public:
  RichEditLayoutTableRow(TableRowViewInfoBase& row, IRichEditLayoutElement* parent);
  ~RichEditLayoutTableRow() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::TableRow; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;

  // The cells whose own table row is this row view (a cell spanning rows sits under its first).
  RichEditLayoutTableCellCollection& TableCells();

 protected:
  RichEditFixedRange CreateRange() override;

 private:
  TableRowViewInfoBase& row_;  // not owned
  std::unique_ptr<RichEditLayoutTableCellCollection> cells_;
};

class RichEditLayoutTableCell final : public RichEditRangedLayoutElementBase {
 public:
  RichEditLayoutTableCell(TableCellViewInfo& cell, IRichEditLayoutElement* parent);
  ~RichEditLayoutTableCell() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::TableCell; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;

  TableCellViewInfo& ModelTableCell() const { return cell_; }
  RichEditLayoutRowCollection& Rows();
  RichEditLayoutTableCollection& NestedTables();
  const RichEditBorders& Borders() const { return borders_; }

 protected:
  // From the first run of the cell's first paragraph to the first character of the last run of
  // its last paragraph.
  RichEditFixedRange CreateRange() override;

 private:
  TableCellViewInfo& cell_;  // not owned
  RichEditBorders borders_;
  std::unique_ptr<RichEditLayoutRowCollection> rows_;
  std::unique_ptr<RichEditLayoutTableCollection> nested_tables_;
};

class RichEditLayoutFloatingObject : public RichEditLayoutElementBase {
 public:
  static constexpr int32_t kUnitsPerDegree = 60000;

  RichEditLayoutFloatingObject(FloatingObjectBox& box, IRichEditLayoutElement* parent);
  ~RichEditLayoutFloatingObject() override;

  // The box's actual-size bounds.
  Rect GetLayoutBounds() override;
  FloatingObjectBox& ModelFloatingObject() const { return *box_; }
  int32_t UnitsPerDegree() const { return kUnitsPerDegree; }
  // Read once; nullptr when the box's run is not an anchor.
  FloatingObjectAnchorRun* AnchorRun();
  // The anchor box element on the page at the anchor's position; nullptr when there is none.
  RichEditFloatingObjectAnchorBox* AnchorBox();
  Rect ContentBounds() const;
  // Degrees.
  double RotationAngle();
  // The corners (top-left, top-right, bottom-right, bottom-left), rotated by the shape's angle
  // about the layout's origin.
  std::array<PointD, 4> GetCoordinates();
  std::array<PointD, 4> GetContentCoordinates();
  // Raises "Not implemented".
  void* GetDocumentShape() const;

 protected:
  std::array<PointD, 4> GetCoordinatesCore(const Rect& bounds);

 private:
  Ref<FloatingObjectBox> box_;
  std::optional<FloatingObjectAnchorRun*> anchor_run_;
  std::optional<RichEditFloatingObjectAnchorBox*> anchor_box_;
};

class RichEditLayoutTextBox final : public RichEditLayoutFloatingObject,
                                    public IRichEditRangedLayoutElement,
                                    public IPieceTableContainer,
                                    public IRichEditParagraphFrameContainer {
 public:
  RichEditLayoutTextBox(FloatingObjectBox& box, IRichEditLayoutElement* parent);
  ~RichEditLayoutTextBox() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::TextBox; }
  void Accept(RichEditLayoutVisitor& visitor) override;
  IRichEditRangedLayoutElement* AsRangedLayoutElement() override { return this; }
  IPieceTableContainer* AsPieceTableContainer() override { return this; }
  IRichEditParagraphFrameContainer* AsParagraphFrameContainer() override { return this; }
  IRichEditLayoutElement& AsLayoutElement() override { return *this; }
  RichEditParagraphFrameBoxCollection& GetParagraphFrames() override {
    return content_.ParagraphFrames();
  }
  // The story of the text box's content.
  CustomPieceTable* GetPieceTable() override;
  CustomPieceTable* PieceTable() { return GetPieceTable(); }
  const RichEditFixedRange& Range() override;

  RichEditLayoutRowCollection& Rows() { return content_.Rows(); }
  RichEditLayoutTableCollection& Tables() { return content_.Tables(); }
  RichEditParagraphFrameBoxCollection& ParagraphFrames() { return content_.ParagraphFrames(); }
  // Raises "Not implemented".
  IRichEditDocument* Document() const;

 private:
  RichEditColumnContent content_;
  std::unique_ptr<RichEditFixedRange> range_;
};

class RichEditLayoutFloatingPicture final : public RichEditLayoutFloatingObject {
 public:
  using RichEditLayoutFloatingObject::RichEditLayoutFloatingObject;
  RichEditLayoutType Type() const override { return RichEditLayoutType::FloatingPicture; }
  void Accept(RichEditLayoutVisitor& visitor) override;
  // The anchor's picture; nullptr when it holds none. Read once.
  OfficeImageReference* Image();

 private:
  std::optional<OfficeImageReference*> image_;
};

class RichEditLayoutFrame final : public RichEditRangedLayoutElementBase,
                                  public IPieceTableContainer,
                                  public IRichEditParagraphFrameContainer {
 public:
  RichEditLayoutFrame(ParagraphFrameBox& box, IRichEditLayoutElement* parent);
  ~RichEditLayoutFrame() override;

  RichEditLayoutType Type() const override { return RichEditLayoutType::Frame; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;
  IPieceTableContainer* AsPieceTableContainer() override { return this; }
  IRichEditParagraphFrameContainer* AsParagraphFrameContainer() override { return this; }
  RichEditParagraphFrameBoxCollection& GetParagraphFrames() override {
    return content_.ParagraphFrames();
  }
  CustomPieceTable* GetPieceTable() override;

  ParagraphFrameBox& ModelBox() const { return box_; }
  RichEditLayoutRowCollection& Rows() { return content_.Rows(); }
  RichEditLayoutTableCollection& Tables() { return content_.Tables(); }
  RichEditParagraphFrameBoxCollection& ParagraphFrames() { return content_.ParagraphFrames(); }

 protected:
  RichEditFixedRange CreateRange() override { return content_.CreateRange(); }

 private:
  ParagraphFrameBox& box_;  // not owned
  RichEditColumnContent content_;
};

// A paragraph's borders and shading, drawn with the rows of its drawing parent (a column, or the
// table cell that shows the frame's first row).
class RichEditParagraphFrameBox final : public RichEditLayoutElementBase {
 public:
  RichEditParagraphFrameBox(ParagraphFrameBox& box, IRichEditLayoutElement* drawing_parent,
                            IRichEditLayoutElement* parent);

  RichEditLayoutType Type() const override { return RichEditLayoutType::ParagraphFrameBox; }
  Rect GetLayoutBounds() override;
  void Accept(RichEditLayoutVisitor& visitor) override;

  ParagraphFrameBox& ModelBox() const { return box_; }
  IRichEditLayoutElement* DrawingParent() const { return drawing_parent_; }
  const RichEditBorders& Borders() const { return borders_; }
  AlphaColor BackColor() const { return back_color_; }

 private:
  ParagraphFrameBox& box_;                  // not owned
  IRichEditLayoutElement* drawing_parent_;  // not owned
  RichEditBorders borders_;
  AlphaColor back_color_ = 0;
};

// The nearest page ancestor of the element (or the element itself).
RichEditLayoutPage* FindLayoutPage(IRichEditLayoutElement& element);

}  // namespace qw
