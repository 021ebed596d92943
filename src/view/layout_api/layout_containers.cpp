#include "view/layout_api/layout_containers.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/core/paragraph_base.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/border_info.h"
#include "model/formatting/border_properties.h"
#include "model/formatting/paragraph_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/tables/table.h"
#include "view/layout_api/layout_boxes.h"
#include "view/layout_api/layout_visitor.h"

namespace qw {
namespace {

[[noreturn]] void ThrowNotImplemented() {
  throw NotImplemented(std::u16string(u"Not implemented"));
}

// Width 0 stays 0; any other width is at least one layout unit.
int32_t BorderThickness(int32_t width, CustomPieceTable* piece_table) {
  if (width == 0) return 0;
  int32_t thickness = width;
  if (piece_table && piece_table->DocumentModel())
    thickness = piece_table->DocumentModel()->ToDocumentLayoutUnitConverter().ToLayoutUnits(width);
  return std::max(thickness, 1);
}

RichEditLayoutBorder MakeBorder(const BorderInfo& info, CustomPieceTable* piece_table) {
  return RichEditLayoutBorder::Create(info.color, info.style,
                                      BorderThickness(info.width, piece_table));
}

RichEditLayoutBorder MakeBorder(const BorderBase& border, CustomPieceTable* piece_table) {
  return RichEditLayoutBorder::Create(border.Color(), border.Style(),
                                      BorderThickness(border.Width(), piece_table));
}

// The first column of the first area of the first page of a text box's or frame's own layout.
Column* FirstColumnOf(DocumentLayout* layout) {
  if (!layout || layout->Pages().IsEmpty()) return nullptr;
  Page* page = layout->Pages().First();
  if (page->Areas().IsEmpty()) return nullptr;
  PageArea* area = page->Areas().First();
  return area->Columns().IsEmpty() ? nullptr : area->Columns().First();
}

std::unique_ptr<RichEditLayoutFloatingObject> MakeFloatingObject(FloatingObjectBox& box,
                                                                 IRichEditLayoutElement* parent) {
  if (box.GetDocumentLayout()) return std::make_unique<RichEditLayoutTextBox>(box, parent);
  return std::make_unique<RichEditLayoutFloatingPicture>(box, parent);
}

std::unique_ptr<RichEditLayoutFloatingObjectCollection> MakeFloatingObjects(
    FloatingObjectBoxList* boxes, IRichEditLayoutElement* parent) {
  auto result = std::make_unique<RichEditLayoutFloatingObjectCollection>();
  if (!boxes) return result;
  for (int32_t i = 0; i < boxes->Count(); ++i)
    result->Add(MakeFloatingObject(*boxes->GetItem(i), parent));
  return result;
}

}  // namespace

RichEditLayoutPage* FindLayoutPage(IRichEditLayoutElement& element) {
  if (typeid(element) == typeid(RichEditLayoutPage))
    return static_cast<RichEditLayoutPage*>(&element);
  return element.GetParentByType<RichEditLayoutPage>();
}

// --- page ---

RichEditLayoutPage::RichEditLayoutPage(Page& page, IRichEditDocument* document)
    : RichEditLayoutElementBase(nullptr), page_(page), document_(document) {}
RichEditLayoutPage::~RichEditLayoutPage() = default;

Rect RichEditLayoutPage::GetLayoutBounds() { return page_.Bounds(); }
int32_t RichEditLayoutPage::Index() const { return page_.PageIndex(); }

const RichEditFixedRange& RichEditLayoutPage::MainContentRange() {
  if (!main_content_range_) {
    main_content_range_ = std::make_unique<RichEditFixedRange>(SpanOfParts(PageAreas()));
  }
  return *main_content_range_;
}

RichEditLayoutPageAreaCollection& RichEditLayoutPage::PageAreas() {
  if (!page_areas_) {
    page_areas_ = std::make_unique<RichEditLayoutPageAreaCollection>();
    PageAreaCollection& areas = page_.Areas();
    for (int32_t i = 0; i < areas.Count(); ++i)
      page_areas_->Add(std::make_unique<RichEditLayoutPageArea>(*areas.GetItem(i), this));
  }
  return *page_areas_;
}

RichEditLayoutHeaderFooterBase* RichEditLayoutPage::Header() {
  if (!header_) {
    header_.emplace();
    if (HeaderPageArea* header = page_.Header())
      *header_ = std::make_unique<RichEditLayoutHeader>(*header, this);
  }
  return header_->get();
}

RichEditLayoutHeaderFooterBase* RichEditLayoutPage::Footer() {
  if (!footer_) {
    footer_.emplace();
    if (FooterPageArea* footer = page_.Footer())
      *footer_ = std::make_unique<RichEditLayoutFooter>(*footer, this);
  }
  return footer_->get();
}

RichEditLayoutFloatingObjectCollection& RichEditLayoutPage::BackgroundFloatingObjects() {
  if (!background_floating_objects_)
    background_floating_objects_ =
        MakeFloatingObjects(page_.InnerBackgroundFloatingObjects(), this);
  return *background_floating_objects_;
}

RichEditLayoutFloatingObjectCollection& RichEditLayoutPage::FloatingObjects() {
  if (!floating_objects_)
    floating_objects_ = MakeFloatingObjects(page_.InnerFloatingObjects(), this);
  return *floating_objects_;
}

RichEditLayoutFloatingObjectCollection& RichEditLayoutPage::ForegroundFloatingObjects() {
  if (!foreground_floating_objects_)
    foreground_floating_objects_ =
        MakeFloatingObjects(page_.InnerForegroundFloatingObjects(), this);
  return *foreground_floating_objects_;
}

RichEditLayoutFrameCollection& RichEditLayoutPage::Frames() {
  if (!frames_) {
    frames_ = std::make_unique<RichEditLayoutFrameCollection>();
    if (ParagraphFrameBoxList* frames = page_.InnerParagraphFrames()) {
      for (int32_t i = 0; i < frames->Count(); ++i)
        frames_->Add(std::make_unique<RichEditLayoutFrame>(*frames->GetItem(i), this));
    }
  }
  return *frames_;
}

// --- areas ---

RichEditLayoutPageAreaBase::~RichEditLayoutPageAreaBase() = default;

RichEditLayoutColumnCollection& RichEditLayoutPageAreaBase::Columns() {
  if (!columns_) {
    columns_ = std::make_unique<RichEditLayoutColumnCollection>();
    ColumnCollection& columns = GetModelColumns();
    for (int32_t i = 0; i < columns.Count(); ++i)
      columns_->Add(std::make_unique<RichEditLayoutColumn>(*columns.GetItem(i), this));
  }
  return *columns_;
}

RichEditFixedRange RichEditLayoutPageAreaBase::CreateRange() { return SpanOfParts(Columns()); }

RichEditLayoutPageArea::RichEditLayoutPageArea(PageArea& area, IRichEditLayoutElement* parent)
    : RichEditLayoutPageAreaBase(parent), area_(&area) {}
RichEditLayoutPageArea::~RichEditLayoutPageArea() = default;

Rect RichEditLayoutPageArea::GetLayoutBounds() { return area_->Bounds(); }
ColumnCollection& RichEditLayoutPageArea::GetModelColumns() { return area_->Columns(); }
CustomPieceTable* RichEditLayoutPageArea::GetPieceTable() { return area_->PieceTable(); }
LineNumberBoxCollection& RichEditLayoutPageArea::ModelLineNumberBoxes() const {
  return area_->LineNumbers();
}

IRichEditDocument* RichEditLayoutPageArea::Document() {
  RichEditLayoutPage* page = FindLayoutPage(*this);
  return page ? page->Document() : nullptr;
}

Rect RichEditLayoutHeaderFooterBase::GetLayoutBounds() { return area_.Bounds(); }
ColumnCollection& RichEditLayoutHeaderFooterBase::GetModelColumns() { return area_.Columns(); }
CustomPieceTable* RichEditLayoutHeaderFooterBase::GetPieceTable() { return area_.PieceTable(); }
const Rect& RichEditLayoutHeaderFooterBase::ContentBounds() const { return area_.ContentBounds(); }

RichEditLayoutComment::RichEditLayoutComment(CommentViewInfo* comment,
                                             IRichEditLayoutElement* parent)
    : RichEditLayoutPageAreaBase(parent), comment_(comment) {
  RichEditCommentVisitor visitor(*this);
  visitor.Visit(*this);
}

Rect RichEditLayoutComment::GetLayoutBounds() { ThrowNotImplemented(); }
ColumnCollection& RichEditLayoutComment::GetModelColumns() { ThrowNotImplemented(); }
CustomPieceTable* RichEditLayoutComment::GetPieceTable() { ThrowNotImplemented(); }
Rect RichEditLayoutComment::ContentBounds() const { ThrowNotImplemented(); }
void RichEditLayoutComment::BeginUpdate() { ThrowNotImplemented(); }
void RichEditLayoutComment::EndUpdate() { ThrowNotImplemented(); }
CommentViewInfo* RichEditLayoutComment::GetComment() const { ThrowNotImplemented(); }
void* RichEditLayoutComment::GetDocumentComment() const { ThrowNotImplemented(); }

// --- rows, tables and paragraph frames of a column ---

RichEditColumnContent::RichEditColumnContent(Column* column, IRichEditLayoutElement& owner)
    : column_(column), owner_(owner) {}
RichEditColumnContent::~RichEditColumnContent() = default;

RichEditLayoutRowCollection& RichEditColumnContent::Rows() {
  if (!rows_) {
    rows_ = std::make_unique<RichEditLayoutRowCollection>();
    if (column_) {
      RowCollection& rows = column_->Rows();
      for (int32_t i = 0; i < rows.Count(); ++i) {
        Row* row = rows.GetItem(i);
        if (!row->IsTableCellRow()) rows_->Add(std::make_unique<RichEditLayoutRow>(*row, &owner_));
      }
    }
  }
  return *rows_;
}

RichEditLayoutTableCollection& RichEditColumnContent::Tables() {
  if (!tables_) {
    tables_ = std::make_unique<RichEditLayoutTableCollection>();
    if (TableViewInfoCollection* tables = column_ ? InnerTables(*column_) : nullptr) {
      for (int32_t i = 0; i < tables->RefList::Count(); ++i) {
        TableViewInfo* table = tables->GetItem(i);
        if (!table->ParentTableCellViewInfo())
          tables_->Add(std::make_unique<RichEditLayoutTable>(*table, &owner_));
      }
    }
  }
  return *tables_;
}

RichEditParagraphFrameBoxCollection& RichEditColumnContent::ParagraphFrames() {
  if (!paragraph_frames_) {
    paragraph_frames_ = std::make_unique<RichEditParagraphFrameBoxCollection>();
    ParagraphFrameBoxCollection* frames = column_ ? column_->InnerParagraphFrames() : nullptr;
    for (int32_t i = 0; frames && i < frames->Count(); ++i) {
      ParagraphFrameBox& frame = *frames->GetItem(i);
      IRichEditLayoutElement* drawing_parent = &owner_;
      if (frame.IsInCell()) {
        RichEditDocumentLayoutHelper::ParagraphFrameDrawingParentSearcher searcher(frame);
        searcher.Visit(owner_);
        drawing_parent = searcher.Result();
        if (!drawing_parent) continue;
      }
      paragraph_frames_->Add(
          std::make_unique<RichEditParagraphFrameBox>(frame, drawing_parent, &owner_));
    }
  }
  return *paragraph_frames_;
}

RichEditFixedRange RichEditColumnContent::CreateRange() {
  const RichEditFixedRange rows = SpanOfParts(Rows());
  const RichEditFixedRange tables = SpanOfParts(Tables());
  if (rows.Length() <= 0) return tables;
  if (tables.Length() <= 0) return rows;
  const int32_t start = std::min(rows.Start(), tables.Start());
  const int32_t end = std::max(rows.End(), tables.End());
  return {start, static_cast<int32_t>(static_cast<int64_t>(end) - start + 1)};
}

// --- column ---

RichEditLayoutColumn::RichEditLayoutColumn(Column& column, IRichEditLayoutElement* parent)
    : RichEditRangedLayoutElementBase(parent), column_(column), content_(&column, *this) {}
RichEditLayoutColumn::~RichEditLayoutColumn() = default;

Rect RichEditLayoutColumn::GetLayoutBounds() { return column_.Bounds(); }

RowCollection& RichEditLayoutColumn::ModelRows() const { return column_.Rows(); }
TableViewInfoCollection* RichEditLayoutColumn::ModelTables() const { return InnerTables(column_); }

RichEditLineNumberBoxCollection& RichEditLayoutColumn::LineNumbers() {
  if (line_numbers_) return *line_numbers_;
  line_numbers_ = std::make_unique<RichEditLineNumberBoxCollection>();
  IRichEditLayoutElement* parent = Parent();
  if (!parent || typeid(*parent) != typeid(RichEditLayoutPageArea)) return *line_numbers_;
  LineNumberBoxCollection& numbers =
      static_cast<RichEditLayoutPageArea*>(parent)->ModelLineNumberBoxes();
  // The first number of each row, found in one pass rather than a search per row.
  std::unordered_map<const Row*, LineNumberBox*> first_number;
  for (int32_t i = 0; i < numbers.Count(); ++i)
    first_number.try_emplace(numbers.GetItem(i)->GetRow(), numbers.GetItem(i));
  RowCollection& rows = column_.Rows();
  for (int32_t i = 0; i < rows.Count() && !first_number.empty(); ++i) {
    const auto it = first_number.find(rows.GetItem(i));
    if (it != first_number.end())
      line_numbers_->Add(std::make_unique<RichEditLineNumberBox>(*it->second, this));
  }
  return *line_numbers_;
}

// --- row ---

RichEditLayoutRow::RichEditLayoutRow(Row& row, IRichEditLayoutElement* parent)
    : RichEditRangedLayoutElementBase(parent),
      row_(&row),
      extended_boxes_(std::make_unique<RichEditRowExtendedBoxes>(row, *this)) {
  if (qw::NumberingListBox* numbering = row.GetNumberingListBox()) {
    if (dynamic_cast<NumberingListBoxWithSeparator*>(numbering))
      numbering_list_box_ =
          std::make_unique<RichEditNumberingListWithSeparatorBox>(*numbering, this);
    else
      numbering_list_box_ = std::make_unique<RichEditNumberingListMarkBox>(*numbering, this);
  }
}

RichEditLayoutRow::~RichEditLayoutRow() = default;

Rect RichEditLayoutRow::GetLayoutBounds() { return row_->Bounds(); }

RichEditBoxCollection& RichEditLayoutRow::Boxes() {
  if (!boxes_) {
    RichEditLayoutRowExporter exporter(*this);
    exporter.ExportRow(*row_);
    boxes_ = exporter.TakeBoxes();
  }
  return *boxes_;
}

RichEditFixedRange RichEditLayoutRow::CreateRange() { return SpanOfParts(Boxes()); }

// --- tables ---

RichEditLayoutTable::RichEditLayoutTable(TableViewInfo& table, IRichEditLayoutElement* parent)
    : RichEditRangedLayoutElementBase(parent), table_(table) {
  CustomPieceTable* piece_table = parent ? FindPieceTable(*parent) : nullptr;
  borders_ = RichEditBorders::Create(MakeBorder(table.GetActualLeftBorder(), piece_table),
                                     MakeBorder(table.GetActualRightBorder(), piece_table),
                                     MakeBorder(table.GetActualTopBorder(), piece_table),
                                     MakeBorder(table.GetActualBottomBorder(), piece_table));
}

RichEditLayoutTable::~RichEditLayoutTable() = default;

Rect RichEditLayoutTable::GetLayoutBounds() {
  const TableCellViewInfoCollection& cells = table_.Cells();
  if (cells.IsEmpty()) return {};
  const Rect first = cells.First()->GetBounds();
  const Rect last = cells.Last()->GetBounds();
  return {first.left, first.top, last.right, last.bottom};
}

RichEditLayoutTableRowCollection& RichEditLayoutTable::TableRows() {
  if (!table_rows_) {
    table_rows_ = std::make_unique<RichEditLayoutTableRowCollection>();
    TableRowViewInfoCollection& rows = table_.Rows();
    for (int32_t i = 0; i < rows.Count(); ++i) {
      if (TableRowViewInfoBase* row = rows.GetItem(i))
        table_rows_->Add(std::make_unique<RichEditLayoutTableRow>(*row, this));
    }
  }
  return *table_rows_;
}

const std::vector<Row*>& RichEditLayoutTable::CellRows(const TableCellViewInfo& cell) {
  if (!cell_rows_) {
    // One pass over the column's rows rather than a search per cell: a cell that goes on past the
    // page is found by its rows' own cell, whatever the order of positions in the column.
    cell_rows_.emplace();
    RowCollection& rows = table_.GetColumn().Rows();
    for (int32_t i = 0; i < rows.Count(); ++i) {
      Row* row = rows.GetItem(i);
      TableCellViewInfo* row_cell = row->IsTableCellRow() ? row->GetCellViewInfo() : nullptr;
      if (row_cell && &row_cell->GetTableViewInfo() == &table_)
        (*cell_rows_)[row_cell].push_back(row);
    }
  }
  static const std::vector<Row*> kNone;
  const auto it = cell_rows_->find(&cell);
  return it == cell_rows_->end() ? kNone : it->second;
}

RichEditFixedRange RichEditLayoutTable::CreateRange() { return SpanOfParts(TableRows()); }

RichEditLayoutTableRow::RichEditLayoutTableRow(TableRowViewInfoBase& row,
                                               IRichEditLayoutElement* parent)
    : RichEditRangedLayoutElementBase(parent), row_(row) {}
RichEditLayoutTableRow::~RichEditLayoutTableRow() = default;

Rect RichEditLayoutTableRow::GetLayoutBounds() { return row_.GetBounds(); }

RichEditLayoutTableCellCollection& RichEditLayoutTableRow::TableCells() {
  if (!cells_) {
    cells_ = std::make_unique<RichEditLayoutTableCellCollection>();
    TableCellViewInfoCollection& cells = row_.Cells();
    for (int32_t i = 0; i < cells.Count(); ++i) {
      TableCellViewInfo* cell = cells.GetItem(i);
      if (cell->GetTableRow() == &row_)
        cells_->Add(std::make_unique<RichEditLayoutTableCell>(*cell, this));
    }
  }
  return *cells_;
}

RichEditFixedRange RichEditLayoutTableRow::CreateRange() { return SpanOfParts(TableCells()); }

RichEditLayoutTableCell::RichEditLayoutTableCell(TableCellViewInfo& cell,
                                                 IRichEditLayoutElement* parent)
    : RichEditRangedLayoutElementBase(parent), cell_(cell) {
  CustomPieceTable* piece_table = parent ? FindPieceTable(*parent) : nullptr;
  borders_ = RichEditBorders::Create(MakeBorder(cell.LeftBorder(), piece_table),
                                     MakeBorder(cell.RightBorder(), piece_table),
                                     MakeBorder(cell.TopBorder(), piece_table),
                                     MakeBorder(cell.GetActualBottomCellBorder(), piece_table));
}

RichEditLayoutTableCell::~RichEditLayoutTableCell() = default;

Rect RichEditLayoutTableCell::GetLayoutBounds() { return cell_.GetBounds(); }

RichEditLayoutRowCollection& RichEditLayoutTableCell::Rows() {
  if (!rows_) {
    rows_ = std::make_unique<RichEditLayoutRowCollection>();
    if (RichEditLayoutTable* table = GetParentByType<RichEditLayoutTable>()) {
      for (Row* row : table->CellRows(cell_))
        rows_->Add(std::make_unique<RichEditLayoutRow>(*row, this));
    }
  }
  return *rows_;
}

RichEditLayoutTableCollection& RichEditLayoutTableCell::NestedTables() {
  if (!nested_tables_) {
    nested_tables_ = std::make_unique<RichEditLayoutTableCollection>();
    TableViewInfoCollection& tables = cell_.InnerTables();
    for (int32_t i = 0; i < tables.RefList::Count(); ++i)
      nested_tables_->Add(std::make_unique<RichEditLayoutTable>(*tables.GetItem(i), this));
  }
  return *nested_tables_;
}

RichEditFixedRange RichEditLayoutTableCell::CreateRange() {
  CustomPieceTable* piece_table = FindPieceTable(*this);
  if (!piece_table) return {0, 0};
  const TableCell& cell = cell_.Cell();
  ParagraphBaseCollection& paragraphs = piece_table->Paragraphs();
  const int32_t start = piece_table->GetRunLogPosition(
      paragraphs.GetItemBase(cell.StartParagraphIndex())->FirstRunIndex());
  const int32_t last = piece_table->GetRunLogPosition(
      paragraphs.GetItemBase(cell.EndParagraphIndex())->LastRunIndex());
  return {start, static_cast<int32_t>(static_cast<int64_t>(last) - start + 1)};
}

// --- floating objects ---

RichEditLayoutFloatingObject::RichEditLayoutFloatingObject(FloatingObjectBox& box,
                                                           IRichEditLayoutElement* parent)
    : RichEditLayoutElementBase(parent), box_(&box) {}
RichEditLayoutFloatingObject::~RichEditLayoutFloatingObject() = default;

Rect RichEditLayoutFloatingObject::GetLayoutBounds() { return box_->ActualSizeBounds(); }
Rect RichEditLayoutFloatingObject::ContentBounds() const { return box_->ContentBounds(); }

FloatingObjectAnchorRun* RichEditLayoutFloatingObject::AnchorRun() {
  if (!anchor_run_) {
    CustomPieceTable* story = box_->PieceTable();
    anchor_run_ = story ? RunAs<FloatingObjectAnchorRun>(box_->GetRun(*story)) : nullptr;
  }
  return *anchor_run_;
}

RichEditFloatingObjectAnchorBox* RichEditLayoutFloatingObject::AnchorBox() {
  if (anchor_box_) return *anchor_box_;
  anchor_box_ = nullptr;
  RichEditLayoutPage* page = FindLayoutPage(*this);
  CustomPieceTable* story = box_->PieceTable();
  if (!page || !story || !AnchorRun()) return nullptr;
  // The anchor is looked for in the object's own story, so that objects of headers are found too.
  const int32_t position = story->GetRunLogPosition(box_->StartPos().run_index);
  RichEditLayoutElementSearcher searcher(
      position, story, [](IRichEditRangedLayoutElement& element) {
        return element.AsLayoutElement().Type() == RichEditLayoutType::FloatingObjectAnchorBox;
      });
  searcher.Visit(*page);
  if (IRichEditRangedLayoutElement* found = searcher.FoundElement())
    anchor_box_ = static_cast<RichEditFloatingObjectAnchorBox*>(&found->AsLayoutElement());
  return *anchor_box_;
}

double RichEditLayoutFloatingObject::RotationAngle() {
  FloatingObjectAnchorRun* run = AnchorRun();
  return run ? run->Shape().Rotation() / static_cast<double>(kUnitsPerDegree) : 0.0;
}

std::array<PointD, 4> RichEditLayoutFloatingObject::GetCoordinates() {
  return GetCoordinatesCore(Bounds());
}

std::array<PointD, 4> RichEditLayoutFloatingObject::GetContentCoordinates() {
  return GetCoordinatesCore(ContentBounds());
}

std::array<PointD, 4> RichEditLayoutFloatingObject::GetCoordinatesCore(const Rect& bounds) {
  const double radians = RotationAngle() * std::numbers::pi / 180.0;
  const double cos = std::cos(radians);
  const double sin = std::sin(radians);
  const auto rotate = [&](double x, double y) {
    return PointD{x * cos - y * sin, x * sin + y * cos};
  };
  return {rotate(bounds.left, bounds.top), rotate(bounds.right, bounds.top),
          rotate(bounds.right, bounds.bottom), rotate(bounds.left, bounds.bottom)};
}

void* RichEditLayoutFloatingObject::GetDocumentShape() const { ThrowNotImplemented(); }

RichEditLayoutTextBox::RichEditLayoutTextBox(FloatingObjectBox& box, IRichEditLayoutElement* parent)
    : RichEditLayoutFloatingObject(box, parent),
      content_(FirstColumnOf(box.GetDocumentLayout()), *this) {}
RichEditLayoutTextBox::~RichEditLayoutTextBox() = default;

CustomPieceTable* RichEditLayoutTextBox::GetPieceTable() {
  FloatingObjectAnchorRun* run = AnchorRun();
  TextBoxContentType* text_box = run ? run->Content().TextBox() : nullptr;
  return text_box ? &text_box->PieceTable() : nullptr;
}

const RichEditFixedRange& RichEditLayoutTextBox::Range() {
  if (!range_) range_ = std::make_unique<RichEditFixedRange>(content_.CreateRange());
  return *range_;
}

IRichEditDocument* RichEditLayoutTextBox::Document() const { ThrowNotImplemented(); }

OfficeImageReference* RichEditLayoutFloatingPicture::Image() {
  if (!image_) {
    FloatingObjectAnchorRun* run = AnchorRun();
    FloatingObjectPictureContent* picture = run ? run->PictureContent() : nullptr;
    image_ = picture ? &picture->Image() : nullptr;
  }
  return *image_;
}

// --- frames ---

RichEditLayoutFrame::RichEditLayoutFrame(ParagraphFrameBox& box, IRichEditLayoutElement* parent)
    : RichEditRangedLayoutElementBase(parent),
      box_(box),
      content_(FirstColumnOf(box.GetDocumentLayout()), *this) {}
RichEditLayoutFrame::~RichEditLayoutFrame() = default;

Rect RichEditLayoutFrame::GetLayoutBounds() { return box_.Bounds(); }
CustomPieceTable* RichEditLayoutFrame::GetPieceTable() { return box_.PieceTable(); }

RichEditParagraphFrameBox::RichEditParagraphFrameBox(ParagraphFrameBox& box,
                                                     IRichEditLayoutElement* drawing_parent,
                                                     IRichEditLayoutElement* parent)
    : RichEditLayoutElementBase(parent), box_(box), drawing_parent_(drawing_parent) {
  const SimpleParagraph* paragraph = box.GetParagraph();
  if (!paragraph) return;
  const MergedParagraphProperties merged = paragraph->GetMergedParagraphProperties();
  const ParagraphFormattingInfo& info = merged.Info();
  CustomPieceTable* piece_table = parent ? FindPieceTable(*parent) : nullptr;
  borders_ = RichEditBorders::Create(
      MakeBorder(info.left_border, piece_table), MakeBorder(info.right_border, piece_table),
      MakeBorder(info.top_border, piece_table), MakeBorder(info.bottom_border, piece_table));
  back_color_ = info.back_color;
}

Rect RichEditParagraphFrameBox::GetLayoutBounds() { return box_.Bounds(); }

}  // namespace qw
