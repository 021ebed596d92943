// Walking the layout between two positions of a story: positions that remember the indexes at
// which they were found, so that a later position on the same page is searched from there, and an
// iterator that steps from the first position of a pair to the second over boxes, rows, columns,
// page areas and pages.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layout/position/document_layout_position.h"

namespace qw {

class Box;
class Column;
class DocumentLayout;
class Page;
class PageArea;
class PageCollection;
class Row;
class TableCellViewInfo;

// A layout position that records the index of each element it finds (-1 while unknown). A
// position in a header or footer story is looked for in the header or footer of the page given.
class ExpandedDocumentLayoutPosition : public DocumentLayoutPosition {
 public:
  ExpandedDocumentLayoutPosition(DocumentLayout* document_layout, CustomPieceTable* piece_table,
                                 int32_t log_position);

  int32_t PageIndex() const { return page_index_; }
  int32_t PageAreaIndex() const { return page_area_index_; }
  int32_t ColumnIndex() const { return column_index_; }
  int32_t RowIndex() const { return row_index_; }
  int32_t BoxIndex() const { return box_index_; }

  // Forgets every element found, indexes included.
  void InvalidateAll();
  // Copies the elements and indexes of the levels down to `level`, and sets that level.
  void CopyFromExpanded(const ExpandedDocumentLayoutPosition& source,
                        DocumentLayoutDetailsLevel level);

  // Valid down to `level`, looked up on the page with that index first, then through the pages
  // from there on.
  bool UpdateFromPage(PageCollection& pages, int32_t page_index, DocumentLayoutDetailsLevel level);
  // Valid down to `level`, searched from where `previous` (a position before this one, valid at
  // `level`) was found: its row's boxes, its column's rows, its area's columns, its page's areas,
  // then the pages from its page on. False when `previous` is not valid at `level`.
  bool UpdateFromPosition(PageCollection& pages, const ExpandedDocumentLayoutPosition& previous,
                          DocumentLayoutDetailsLevel level);

 protected:
  std::unique_ptr<DocumentLayoutPosition> CreateEmptyClone() const override;
  DocumentLayoutDetailsLevel UpdatePage(PageCollection& pages, int32_t start,
                                        DocumentLayoutDetailsLevel level) override;
  DocumentLayoutDetailsLevel UpdatePageArea(Page& page, int32_t start,
                                            DocumentLayoutDetailsLevel level) override;
  DocumentLayoutDetailsLevel UpdateColumn(PageArea& area, int32_t start,
                                          DocumentLayoutDetailsLevel level) override;
  DocumentLayoutDetailsLevel UpdateRow(const std::vector<Row*>& rows, int32_t start,
                                       DocumentLayoutDetailsLevel level) override;
  DocumentLayoutDetailsLevel UpdateBox(Row& row, int32_t start,
                                       DocumentLayoutDetailsLevel level) override;

 private:
  bool IsHeaderFooterStory() const;
  // The level reached searching from `previous`, finest first; None when nothing there holds
  // the position.
  DocumentLayoutDetailsLevel UpdateNear(const ExpandedDocumentLayoutPosition& previous,
                                        DocumentLayoutDetailsLevel level);
  bool Holds(const Box& box) const;

  int32_t page_index_ = -1;
  int32_t page_area_index_ = -1;
  int32_t column_index_ = -1;
  int32_t row_index_ = -1;
  int32_t box_index_ = -1;
};

// The two ends of a range of one story, as expanded positions of one layout.
class BoxLayoutInfo {
 public:
  BoxLayoutInfo(DocumentLayout* document_layout, CustomPieceTable* piece_table,
                int32_t start_log_position, int32_t end_log_position)
      : start_(document_layout, piece_table, start_log_position),
        end_(document_layout, piece_table, end_log_position) {}

  ExpandedDocumentLayoutPosition& Start() { return start_; }
  ExpandedDocumentLayoutPosition& End() { return end_; }
  int32_t StartLogPosition() const { return start_.LogPosition(); }
  int32_t EndLogPosition() const { return end_.LogPosition(); }

 private:
  ExpandedDocumentLayoutPosition start_;
  ExpandedDocumentLayoutPosition end_;
};

// Steps from the start of a box layout info to its end, both valid at the level walked. An index
// below 0 stands for the end's element. With `stop_in_header_footer` each page's header and
// footer are walked before its main areas.
class DocumentLayoutIterator {
 public:
  DocumentLayoutIterator(DocumentLayout& document_layout, BoxLayoutInfo& box_info,
                         bool stop_in_header_footer);
  virtual ~DocumentLayoutIterator() = default;

  DocumentLayout& GetDocumentLayout() const { return document_layout_; }
  BoxLayoutInfo& BoxInfo() const { return box_info_; }
  ExpandedDocumentLayoutPosition& Start() const { return box_info_.Start(); }
  ExpandedDocumentLayoutPosition& End() const { return box_info_.End(); }
  bool StopInHeaderFooter() const { return stop_in_header_footer_; }
  PageArea* Header() const { return header_; }
  PageArea* Footer() const { return footer_; }
  TableCellViewInfo* TableCell() const { return table_cell_; }

  Page* CurrentPage() const;
  PageArea* CurrentPageArea() const;
  Column* CurrentColumn() const;
  // The table cell's rows in the current column when a cell is walked, else the column's rows.
  std::vector<Row*> Rows() const;
  Row* CurrentRow() const;
  Box* CurrentBox() const;

  virtual void ResetIterator();
  virtual void InitHeaderFooter();
  virtual bool MoveNextBox();
  // Raises "An internal error occurred" when the walked cell's last row is not in its column.
  virtual bool MoveNextRow();
  virtual bool MoveNextColumn();
  virtual bool MoveNextPageArea();
  virtual bool MoveNextPage();
  virtual bool MoveNext(DocumentLayoutDetailsLevel level);

 private:
  // Enters the cell of the current row when it belongs to one.
  void EnterCellOfCurrentRow();

  DocumentLayout& document_layout_;
  BoxLayoutInfo& box_info_;
  TableCellViewInfo* table_cell_ = nullptr;
  int32_t current_box_index_ = -1;
  int32_t current_row_index_ = -1;
  int32_t current_column_index_ = -1;
  int32_t current_page_area_index_ = -1;
  int32_t current_page_index_ = -1;
  // The header or footer walked now; both null while the main areas are.
  PageArea* header_ = nullptr;
  PageArea* footer_ = nullptr;
  bool stop_in_header_footer_;
};

}  // namespace qw
