#include "control/spelling/document_layout_iterator.h"

#include <algorithm>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_piece_table.h"

namespace qw {

namespace {

using Level = DocumentLayoutDetailsLevel;

std::vector<Row*> ColumnRows(Column& column) {
  RowCollection& own = column.Rows();
  std::vector<Row*> rows;
  rows.reserve(static_cast<size_t>(own.Count()));
  for (int32_t i = 0; i < own.Count(); ++i) rows.push_back(own.GetItem(i));
  return rows;
}

int32_t IndexIn(const std::vector<Row*>& rows, const Row* row) {
  const auto it = std::find(rows.begin(), rows.end(), row);
  return it == rows.end() ? -1 : static_cast<int32_t>(it - rows.begin());
}

}  // namespace

// ---- Expanded position

ExpandedDocumentLayoutPosition::ExpandedDocumentLayoutPosition(DocumentLayout* document_layout,
                                                               CustomPieceTable* piece_table,
                                                               int32_t log_position)
    : DocumentLayoutPosition(document_layout, piece_table, log_position) {}

std::unique_ptr<DocumentLayoutPosition> ExpandedDocumentLayoutPosition::CreateEmptyClone() const {
  return std::make_unique<ExpandedDocumentLayoutPosition>(GetDocumentLayout(), PieceTable(),
                                                          LogPosition());
}

bool ExpandedDocumentLayoutPosition::IsHeaderFooterStory() const {
  const CustomPieceTable* story = PieceTable();
  return story != nullptr && story->ContentType() != nullptr &&
         story->ContentType()->IsHeaderFooter();
}

void ExpandedDocumentLayoutPosition::InvalidateAll() {
  Invalidate();
  page_index_ = page_area_index_ = column_index_ = row_index_ = box_index_ = -1;
}

void ExpandedDocumentLayoutPosition::CopyFromExpanded(const ExpandedDocumentLayoutPosition& source,
                                                      Level level) {
  CopyFrom(source, level);
  if (level >= Level::TableRow) SetTableRow(source.TableRow());
  page_index_ = level >= Level::Page ? source.page_index_ : -1;
  page_area_index_ = level >= Level::PageArea ? source.page_area_index_ : -1;
  column_index_ = level >= Level::Column ? source.column_index_ : -1;
  row_index_ = level >= Level::Row ? source.row_index_ : -1;
  box_index_ = level >= Level::Box ? source.box_index_ : -1;
}

Level ExpandedDocumentLayoutPosition::UpdatePage(PageCollection& pages, int32_t start,
                                                 Level level) {
  if (!IsValid(Level::Page)) {
    int32_t index = -1;
    if (IsHeaderFooterStory()) {
      // A header or footer: the first page from `start` on that shows it.
      for (int32_t i = std::max(start, 0); i < pages.Count() && index < 0; ++i) {
        const Page& page = *pages.GetItem(i);
        if ((page.Header() && page.Header()->PieceTable() == PieceTable()) ||
            (page.Footer() && page.Footer()->PieceTable() == PieceTable()))
          index = i;
      }
    } else {
      index = GetPageIndex(pages, start, pages.Count() - 1);
    }
    if (index < 0 || index >= pages.Count()) return Level::None;
    SetPage(pages.GetItem(index));
    page_index_ = index;
  }
  if (level > Level::Page) return UpdatePageArea(*GetPageValue(), 0, level);
  return Level::Page;
}

Level ExpandedDocumentLayoutPosition::UpdatePageArea(Page& page, int32_t start, Level level) {
  if (!IsValid(Level::PageArea)) {
    PageArea* area = nullptr;
    int32_t index = -1;
    if (page.Header() && page.Header()->PieceTable() == PieceTable()) {
      area = page.Header();
    } else if (page.Footer() && page.Footer()->PieceTable() == PieceTable()) {
      area = page.Footer();
    } else {
      index = GetPageAreaIndex(page.Areas(), start, page.Areas().Count() - 1);
      if (index >= 0 && index < page.Areas().Count()) area = page.Areas().GetItem(index);
    }
    SetPageArea(area);
    if (area == nullptr) return Level::Page;
    page_area_index_ = index;
    PageAreaFound(*area);
  }
  if (level > Level::PageArea) return UpdateColumn(*GetPageAreaValue(), 0, level);
  return Level::PageArea;
}

Level ExpandedDocumentLayoutPosition::UpdateColumn(PageArea& area, int32_t start, Level level) {
  if (!IsValid(Level::Column)) {
    ColumnCollection& columns = area.Columns();
    const int32_t index = GetColumnIndex(columns, start, columns.Count() - 1);
    if (index < 0 || index >= columns.Count()) return Level::PageArea;
    SetColumn(columns.GetItem(index));
    column_index_ = index;
  }
  if (level > Level::Column) return UpdateCellRecursive(*GetColumn(), level);
  return Level::Column;
}

Level ExpandedDocumentLayoutPosition::UpdateRow(const std::vector<Row*>& rows, int32_t start,
                                                Level level) {
  if (!IsValid(Level::Row)) {
    const auto count = static_cast<int32_t>(rows.size());
    const int32_t index = GetRowIndex(rows, start, count - 1);
    if (index < 0 || index >= count) return Level::Column;
    SetRow(rows[static_cast<size_t>(index)]);
    row_index_ = index;
  }
  if (level > Level::Row) return UpdateBox(*GetRow(), 0, level);
  return Level::Row;
}

Level ExpandedDocumentLayoutPosition::UpdateBox(Row& row, int32_t start, Level level) {
  if (!IsValid(Level::Box)) {
    const BoxCollection& boxes = row.Boxes();
    int32_t index = GetBoxIndex(boxes, start, boxes.Count() - 1);
    if (index < 0 || index >= boxes.Count()) {
      if (!GetUseLastAvailablePosition() || boxes.IsEmpty()) return Level::Row;
      index = boxes.Count() - 1;
    }
    SetBox(boxes.GetItem(index));
    box_index_ = index;
  }
  if (level > Level::Box) return DocumentLayoutPosition::UpdateCharacter(row, 0, level);
  return Level::Box;
}

bool ExpandedDocumentLayoutPosition::Holds(const Box& box) const {
  CustomPieceTable& story = *PieceTable();
  return box.GetFirstPosition(story).LogPosition() <= LogPosition() &&
         LogPosition() <= box.GetLastPosition(story).LogPosition();
}

bool ExpandedDocumentLayoutPosition::UpdateFromPage(PageCollection& pages, int32_t page_index,
                                                    Level level) {
  if (IsValid(level)) return true;
  if (page_index < 0 || page_index >= pages.Count()) return false;
  // Inside the page asked for, from its first area.
  Page& page = *pages.GetItem(page_index);
  SetPage(&page);
  page_index_ = page_index;
  Level reached = UpdatePageArea(page, 0, level);
  if (reached < level) {
    InvalidateAll();
    reached = UpdatePage(pages, page_index, level);
  }
  IncreaseDetailsLevel(reached);
  return IsValid(level);
}

Level ExpandedDocumentLayoutPosition::UpdateNear(const ExpandedDocumentLayoutPosition& previous,
                                                 Level level) {
  // 1. The boxes of the previous row, from the previous box on.
  if (level > Level::Row && previous.GetRow() != nullptr) {
    const BoxCollection& boxes = previous.GetRow()->Boxes();
    const int32_t index = GetBoxIndex(boxes, std::max(previous.box_index_, 0), boxes.Count() - 1);
    if (index >= 0 && index < boxes.Count() && Holds(*boxes.GetItem(index))) {
      CopyFromExpanded(previous, Level::Row);
      return UpdateBox(*GetRow(), index, level);
    }
  }
  // 2. The rows of the previous cell in its column, or of the previous column.
  if (level > Level::TableCell && previous.GetColumn() != nullptr) {
    Column& column = *previous.GetColumn();
    TableCellViewInfo* cell = previous.TableCell();
    const std::vector<Row*> rows = cell != nullptr ? cell->GetRows(column) : ColumnRows(column);
    const auto count = static_cast<int32_t>(rows.size());
    const int32_t index = GetRowIndex(rows, std::max(previous.row_index_, 0), count - 1);
    Row* row = index >= 0 && index < count ? rows[static_cast<size_t>(index)] : nullptr;
    if (row != nullptr &&
        (row->Boxes().IsEmpty() ||
         !(row->Boxes().First()->GetFirstPosition(*PieceTable()).LogPosition() <= LogPosition() &&
           LogPosition() <= row->Boxes().Last()->GetLastPosition(*PieceTable()).LogPosition())))
      row = nullptr;
    if (row != nullptr) {
      if (cell != nullptr) {
        CopyFromExpanded(previous, Level::TableCell);
        row_index_ = index;
      } else {
        CopyFromExpanded(previous, Level::Column);
        SetTableCell(nullptr);
        row_index_ = index;
        if (row->IsTableCellRow() && row->GetCellViewInfo() != nullptr) {
          TableCellViewInfo* own = row->GetCellViewInfo();
          SetTableCell(own);
          row_index_ = IndexIn(own->GetRows(column), row);
        }
      }
      SetRow(row);
      IncreaseDetailsLevel(Level::Row);
      if (level > Level::Row) return UpdateBox(*row, 0, level);
      return Level::Row;
    }
  }
  // 3. and 4.: further columns or areas of the page are left to the search from the page.
  return Level::None;
}

bool ExpandedDocumentLayoutPosition::UpdateFromPosition(
    PageCollection& pages, const ExpandedDocumentLayoutPosition& previous, Level level) {
  if (IsValid(level)) return true;
  if (!previous.IsValid(level) || previous.page_index_ < 0) return false;
  const Level reached = UpdateNear(previous, level);
  if (reached >= level) {
    IncreaseDetailsLevel(reached);
    return true;
  }
  InvalidateAll();
  return UpdateFromPage(pages, previous.page_index_, level);
}

// ---- Iterator

DocumentLayoutIterator::DocumentLayoutIterator(DocumentLayout& document_layout,
                                               BoxLayoutInfo& box_info, bool stop_in_header_footer)
    : document_layout_(document_layout),
      box_info_(box_info),
      stop_in_header_footer_(stop_in_header_footer) {
  ResetIterator();
}

void DocumentLayoutIterator::ResetIterator() {
  ExpandedDocumentLayoutPosition& start = Start();
  table_cell_ = start.TableCell();
  current_box_index_ = start.BoxIndex();
  current_row_index_ = start.RowIndex();
  current_column_index_ = start.ColumnIndex();
  current_page_area_index_ = start.PageAreaIndex();
  current_page_index_ = start.PageIndex();
  header_ = nullptr;
  footer_ = nullptr;
  if (stop_in_header_footer_ && CurrentPage() != nullptr &&
      (CurrentPage()->Header() != nullptr || CurrentPage()->Footer() != nullptr)) {
    // The page's header and footer come first, from their first row.
    InitHeaderFooter();
    current_column_index_ = 0;
    current_row_index_ = 0;
    current_box_index_ = 0;
    table_cell_ = nullptr;
  }
}

void DocumentLayoutIterator::InitHeaderFooter() {
  if (!stop_in_header_footer_) return;
  Page* page = CurrentPage();
  header_ = page != nullptr ? page->Header() : nullptr;
  footer_ = header_ == nullptr && page != nullptr ? page->Footer() : nullptr;
}

Page* DocumentLayoutIterator::CurrentPage() const {
  PageCollection& pages = document_layout_.Pages();
  if (current_page_index_ < 0 || current_page_index_ >= pages.Count()) return End().GetPageValue();
  return pages.GetItem(current_page_index_);
}

PageArea* DocumentLayoutIterator::CurrentPageArea() const {
  if (stop_in_header_footer_ && header_ != nullptr) return header_;
  if (stop_in_header_footer_ && footer_ != nullptr) return footer_;
  Page* page = CurrentPage();
  if (page == nullptr || current_page_area_index_ < 0 ||
      current_page_area_index_ >= page->Areas().Count())
    return End().GetPageAreaValue();
  return page->Areas().GetItem(current_page_area_index_);
}

Column* DocumentLayoutIterator::CurrentColumn() const {
  PageArea* area = CurrentPageArea();
  if (area == nullptr || current_column_index_ < 0 ||
      current_column_index_ >= area->Columns().Count())
    return End().GetColumn();
  return area->Columns().GetItem(current_column_index_);
}

std::vector<Row*> DocumentLayoutIterator::Rows() const {
  Column* column = CurrentColumn();
  if (column == nullptr) return {};
  return table_cell_ != nullptr ? table_cell_->GetRows(*column) : ColumnRows(*column);
}

Row* DocumentLayoutIterator::CurrentRow() const {
  const std::vector<Row*> rows = Rows();
  if (current_row_index_ < 0 || current_row_index_ >= static_cast<int32_t>(rows.size()))
    return End().GetRow();
  return rows[static_cast<size_t>(current_row_index_)];
}

Box* DocumentLayoutIterator::CurrentBox() const {
  Row* row = CurrentRow();
  if (row == nullptr || current_box_index_ < 0 || current_box_index_ >= row->Boxes().Count())
    return End().GetBox();
  return row->Boxes().GetItem(current_box_index_);
}

bool DocumentLayoutIterator::MoveNextBox() {
  if (CurrentBox() == End().GetBox()) return false;
  Row* row = CurrentRow();
  if (row != nullptr && current_box_index_ + 1 < row->Boxes().Count()) {
    ++current_box_index_;
    return true;
  }
  current_box_index_ = 0;
  return MoveNextRow();
}

void DocumentLayoutIterator::EnterCellOfCurrentRow() {
  Row* row = CurrentRow();
  if (row == nullptr || !row->IsTableCellRow() || row->GetCellViewInfo() == nullptr) return;
  Column* column = CurrentColumn();
  TableCellViewInfo* cell = row->GetCellViewInfo();
  const int32_t index = column != nullptr ? IndexIn(cell->GetRows(*column), row) : -1;
  if (index < 0) return;
  table_cell_ = cell;
  current_row_index_ = index;
}

bool DocumentLayoutIterator::MoveNextRow() {
  if (CurrentRow() == End().GetRow()) return false;
  const std::vector<Row*> rows = Rows();
  if (current_row_index_ + 1 < static_cast<int32_t>(rows.size())) {
    ++current_row_index_;
    return true;
  }
  if (table_cell_ == nullptr) {
    current_row_index_ = 0;
    return MoveNextColumn();
  }
  // Out of the cell: on with the column's row after the cell's last one.
  Column& column = *CurrentColumn();
  const std::vector<Row*> column_rows = ColumnRows(column);
  const int32_t last = IndexIn(column_rows, table_cell_->GetLastRow(column));
  if (last < 0) ThrowInternalException();
  table_cell_ = nullptr;
  if (last == static_cast<int32_t>(column_rows.size()) - 1) {
    current_row_index_ = 0;
    if (!MoveNextColumn()) return false;
    EnterCellOfCurrentRow();
    return true;
  }
  current_row_index_ = last + 1;
  EnterCellOfCurrentRow();
  return true;
}

bool DocumentLayoutIterator::MoveNextColumn() {
  if (CurrentColumn() == End().GetColumn()) return false;
  PageArea* area = CurrentPageArea();
  if (area != nullptr && current_column_index_ + 1 < area->Columns().Count()) {
    ++current_column_index_;
    return true;
  }
  current_column_index_ = 0;
  return MoveNextPageArea();
}

bool DocumentLayoutIterator::MoveNextPageArea() {
  if (CurrentPageArea() == End().GetPageAreaValue()) return false;
  if (stop_in_header_footer_ && header_ != nullptr) {
    header_ = nullptr;
    footer_ = CurrentPage() != nullptr ? CurrentPage()->Footer() : nullptr;
    if (current_page_area_index_ < 0) current_page_area_index_ = 0;
    return true;
  }
  if (stop_in_header_footer_ && footer_ != nullptr) {
    footer_ = nullptr;
    if (current_page_area_index_ < 0) current_page_area_index_ = 0;
    return true;
  }
  Page* page = CurrentPage();
  if (page != nullptr && current_page_area_index_ + 1 < page->Areas().Count()) {
    ++current_page_area_index_;
    return true;
  }
  current_page_area_index_ = 0;
  return MoveNextPage();
}

bool DocumentLayoutIterator::MoveNextPage() {
  if (CurrentPage() == End().GetPageValue()) return false;
  PageCollection& pages = document_layout_.Pages();
  if (current_page_index_ + 1 >= pages.Count()) return false;
  ++current_page_index_;
  if (!pages.GetItem(current_page_index_)->PrimaryFormattingComplete()) return false;
  InitHeaderFooter();
  return true;
}

bool DocumentLayoutIterator::MoveNext(Level level) {
  switch (level) {
    case Level::Box:
      return CurrentBox() != nullptr && MoveNextBox();
    case Level::Row:
      return CurrentRow() != nullptr && MoveNextRow();
    case Level::Column:
      return CurrentColumn() != nullptr && MoveNextColumn();
    case Level::PageArea:
      return CurrentPageArea() != nullptr && MoveNextPageArea();
    case Level::Page:
      return CurrentPage() != nullptr && MoveNextPage();
    default:
      return false;
  }
}

}  // namespace qw
