// Where a model position is shown: the page, area, column, table row and cell, row, box and
// character of the laid-out story. A position resolves level by level and keeps what it found
// (counted, so a re-layout that drops pages cannot free them under it) until it is invalidated.
#pragma once

#include <cstdint>
#include <memory>

#include "base/ref_counted.h"
#include "layout/boxes/document_layout.h"

namespace qw {

class Box;
class BoxCollection;
class CharacterBox;
class CustomPieceTable;
class PieceTable;
class RunBase;
class TableCellViewInfo;
class TableRowViewInfoBase;
class TableViewInfo;
class TableViewInfoCollection;
class TextBoxContentType;

enum class DocumentLayoutDetailsLevel : int8_t {
  None = -1,
  Page,
  PageArea,
  Column,
  TableRow,
  TableCell,
  Row,
  Box,
  Character
};

class DocumentLayoutPosition {
 public:
  DocumentLayoutPosition(DocumentLayout* document_layout, CustomPieceTable* piece_table,
                         int32_t log_position);
  virtual ~DocumentLayoutPosition();
  DocumentLayoutPosition(const DocumentLayoutPosition&) = delete;
  DocumentLayoutPosition& operator=(const DocumentLayoutPosition&) = delete;

  DocumentLayout* GetDocumentLayout() const { return document_layout_; }
  virtual CustomPieceTable* PieceTable() const { return piece_table_; }
  virtual int32_t LogPosition() const { return log_position_; }
  // Stores the value only: callers invalidate.
  void SetLogPosition(int32_t value) { log_position_ = value; }
  DocumentLayoutDetailsLevel DetailsLevel() const { return details_level_; }
  // Raises the level to `level` when that is deeper (hit testing fills the parts itself).
  void IncreaseDetailsLevel(DocumentLayoutDetailsLevel level);

  Page* GetPageValue() const { return page_.Get(); }
  void SetPage(Page* value) { page_ = Ref<Page>(value); }
  Page* FloatingObjectBoxPage() const { return floating_object_box_page_.Get(); }
  void SetFloatingObjectBoxPage(Page* value) { floating_object_box_page_ = Ref<Page>(value); }
  PageArea* GetPageAreaValue() const { return page_area_.Get(); }
  void SetPageArea(PageArea* value) { page_area_ = Ref<PageArea>(value); }
  Column* GetColumn() const { return column_.Get(); }
  void SetColumn(Column* value) { column_ = Ref<Column>(value); }
  Row* GetRow() const { return row_.Get(); }
  void SetRow(Row* value) { row_ = Ref<Row>(value); }
  Box* GetBox() const { return box_.Get(); }
  void SetBox(Box* value);
  CharacterBox* Character() const { return character_.Get(); }
  void SetCharacter(CharacterBox* value);
  TableRowViewInfoBase* TableRow() const { return table_row_.Get(); }
  // Keeps the row's whole table piece alive with it.
  void SetTableRow(TableRowViewInfoBase* value);
  TableCellViewInfo* TableCell() const { return table_cell_.Get(); }
  // Keeps the cell's table piece alive with it: a caret position still valid when the worker
  // lays its page out again reads the table through the cell.
  void SetTableCell(TableCellViewInfo* value);
  int32_t LeftOffset() const { return left_offset_; }
  void SetLeftOffset(int32_t value) { left_offset_ = value; }
  int32_t RightOffset() const { return right_offset_; }
  void SetRightOffset(int32_t value) { right_offset_ = value; }
  bool SuppressSuspendFormatting() const { return suppress_suspend_formatting_; }
  void SetSuppressSuspendFormatting(bool value) { suppress_suspend_formatting_ = value; }

  // True when the position is resolved down to `level` (at once for None).
  bool Update(PageCollection& pages, DocumentLayoutDetailsLevel level) {
    return Update(pages, level, false);
  }
  bool Update(PageCollection& pages, DocumentLayoutDetailsLevel level, bool use_last_available);
  bool IsValid(DocumentLayoutDetailsLevel level) const { return details_level_ >= level; }
  void Invalidate() { details_level_ = DocumentLayoutDetailsLevel::None; }

  std::unique_ptr<DocumentLayoutPosition> Clone() const;
  // Copies every level found and the offsets.
  void CopyFrom(const DocumentLayoutPosition& source);
  // Copies only the parts of the levels down to `level`, and sets that level.
  void CopyFrom(const DocumentLayoutPosition& source, DocumentLayoutDetailsLevel level);

  virtual bool GetUseLastAvailablePosition() const { return false; }
  virtual void SetUseLastAvailablePosition(bool /*value*/) {}

  // Where the caret of a view waits for the background formatter.
  virtual void EnsureFormattingComplete() {}
  virtual void EnsurePageFormattingComplete(Page* /*page*/) {}

  // The piece of the column's tables whose cell holds the position; nullptr when none does.
  TableCellViewInfo* BinarySearchTableCell(const TableViewInfoCollection& tables) const;
  // The last piece with cells whose paragraphs hold the position; nullptr when none does.
  const TableViewInfo* FindTableViewInfoByLogPosition(const TableViewInfoCollection& tables) const;

 protected:
  virtual std::unique_ptr<DocumentLayoutPosition> CreateEmptyClone() const;
  virtual DocumentLayoutDetailsLevel UpdateFromPages(PageCollection& pages,
                                                     DocumentLayoutDetailsLevel level);
  virtual DocumentLayoutDetailsLevel UpdatePage(PageCollection& pages, int32_t start,
                                                DocumentLayoutDetailsLevel level);
  virtual Page* GetPage(PageCollection& pages, int32_t start);
  virtual DocumentLayoutDetailsLevel UpdatePageArea(Page& page, int32_t start,
                                                    DocumentLayoutDetailsLevel level);
  virtual void PageAreaFound(PageArea& /*area*/) {}
  virtual PageArea* GetPageArea(Page& page, int32_t start);
  virtual DocumentLayoutDetailsLevel UpdateColumn(PageArea& area, int32_t start,
                                                  DocumentLayoutDetailsLevel level);
  DocumentLayoutDetailsLevel UpdateCellRecursive(Column& column, DocumentLayoutDetailsLevel level);
  virtual DocumentLayoutDetailsLevel UpdateRow(const std::vector<Row*>& rows, int32_t start,
                                               DocumentLayoutDetailsLevel level);
  virtual DocumentLayoutDetailsLevel UpdateBox(Row& row, int32_t start,
                                               DocumentLayoutDetailsLevel level);
  virtual DocumentLayoutDetailsLevel UpdateCharacter(Row& row, int32_t start,
                                                     DocumentLayoutDetailsLevel level);

  virtual int32_t GetPageIndex(const PageCollection& pages, int32_t start, int32_t end);
  int32_t GetPageAreaIndex(const PageAreaCollection& areas, int32_t start, int32_t end);
  int32_t GetColumnIndex(const ColumnCollection& columns, int32_t start, int32_t end);
  int32_t GetRowIndex(const std::vector<Row*>& rows, int32_t start, int32_t end) const;
  int32_t GetBoxIndex(const BoxCollection& boxes, int32_t start, int32_t end) const;
  int32_t GetCharIndex(const CharacterBoxCollection& characters, int32_t start, int32_t end) const;

  // The page-level search shared with the text-box position: a box starting at the position,
  // else the item holding it among those after the last item that does not continue the one
  // before.
  template <typename Collection, typename Exact, typename Continues>
  int32_t FindBoxIndex(const Collection& list, CustomPieceTable& piece_table, int32_t log_position,
                       Exact exact, Continues continues, int32_t start, int32_t end) const;

  // The table cell found starts a vertical merge: a position past its rows shows in its last row.
  bool IsTableCellMergeStart() const;

 private:
  DocumentLayout* document_layout_;  // not owned
  CustomPieceTable* piece_table_;    // not owned
  int32_t log_position_;
  DocumentLayoutDetailsLevel details_level_ = DocumentLayoutDetailsLevel::None;
  Ref<Page> page_;
  Ref<Page> floating_object_box_page_;
  Ref<PageArea> page_area_;
  Ref<Column> column_;
  Ref<Row> row_;
  Ref<Box> box_;
  Ref<CharacterBox> character_;
  Ref<TableRowViewInfoBase> table_row_;
  Ref<RefCounted> table_row_table_;  // the table piece of table_row_
  Ref<TableCellViewInfo> table_cell_;
  Ref<RefCounted> table_cell_table_;  // the table piece of table_cell_
  int32_t left_offset_ = 0;
  int32_t right_offset_ = 0;
  bool suppress_suspend_formatting_ = false;
};

// A position in a header or footer: shown on the preferred page when that page shows this header,
// else on the last page that does.
class HeaderFooterDocumentLayoutPosition : public DocumentLayoutPosition {
 public:
  // A negative preferred page index counts as none.
  HeaderFooterDocumentLayoutPosition(DocumentLayout* document_layout, CustomPieceTable* piece_table,
                                     int32_t log_position, int32_t preferred_page_index)
      : DocumentLayoutPosition(document_layout, piece_table, log_position),
        preferred_page_index_(preferred_page_index) {}
  int32_t PreferredPageIndex() const { return preferred_page_index_; }
  void SetPreferredPageIndex(int32_t value) { preferred_page_index_ = value; }

 protected:
  std::unique_ptr<DocumentLayoutPosition> CreateEmptyClone() const override;
  Page* GetPage(PageCollection& pages, int32_t start) override;
  PageArea* GetPageArea(Page& page, int32_t start) override;

 private:
  int32_t preferred_page_index_;
};

// A position in a text box's story: found on the page that shows the text box's anchor (for an
// anchor in a header or footer, the preferred page), in the area of the laid-out text box content.
class TextBoxDocumentLayoutPosition : public DocumentLayoutPosition {
 public:
  TextBoxDocumentLayoutPosition(DocumentLayout* document_layout, TextBoxContentType* content_type,
                                int32_t log_position, int32_t preferred_page_index);
  CustomPieceTable* PieceTable() const override;
  int32_t PreferredPageIndex() const { return preferred_page_index_; }
  void SetPreferredPageIndex(int32_t value) { preferred_page_index_ = value; }
  bool GetUseLastAvailablePosition() const override { return use_last_available_position_; }
  void SetUseLastAvailablePosition(bool value) override { use_last_available_position_ = value; }
  // Whether the text box's anchor lies in a header or footer: the box is then shown on every page
  // of that header or footer and is found on the preferred page.
  bool IsAnchoredInHeaderFooter() const;
  // For an anchor in a header or footer, that header's or footer's area on the found page, which
  // carries the page's own section (the box's laid-out text has an area of its own that always
  // carries the document's first section); null otherwise or before the page is found.
  PageArea* AnchorHeaderFooterArea() const;

 protected:
  std::unique_ptr<DocumentLayoutPosition> CreateEmptyClone() const override;
  // For an anchor in a header or footer, the preferred page while the layout has it; -1 when it
  // does not (yet) have that page or the page shows another header or footer.
  int32_t GetPageIndex(const PageCollection& pages, int32_t start, int32_t end) override;
  PageArea* GetPageArea(Page& page, int32_t start) override;
  PageArea* FindPageAreaByAnchorRun(const FloatingObjectBoxList* boxes, const RunBase* anchor_run);

 private:
  TextBoxContentType* content_type_;  // not owned
  // Set only while the anchor's page is searched: the searches then work on the anchor's story.
  CustomPieceTable* anchor_piece_table_ = nullptr;
  int32_t preferred_page_index_;
  bool use_last_available_position_ = false;
};

// The page area whose section the text at `position` follows: for a text box anchored in a header
// or footer, that header's or footer's area on the position's page; else the position's own page
// area. Null before the position has found its page area.
PageArea* SectionPageArea(const DocumentLayoutPosition& position);

}  // namespace qw
