/*
 * Finds the chain of layout boxes that shows a log position, from the page down to the character.
 * Update starts the descent; each Update step keeps its level if it is already valid, otherwise
 * searches for it, and then hands over to the next step. The level that comes back is the deepest
 * one reached, and Update stores it. The searches are binary and rely on boxes being ordered by
 * log position. The header/footer and text box positions replace the way the page and its area are
 * found and share the steps below. A table cell has to be settled before its rows, because it
 * decides which rows are searched.
 */
#include "layout/position/document_layout_position.h"

#include <algorithm>

#include "layout/boxes/box_lists.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_piece_table.h"
#include "model/core/paragraph_base.h"
#include "model/core/run_base.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"

namespace qw {
namespace {

using Level = DocumentLayoutDetailsLevel;

// An index outside the story gives -1, which lies before every real position instead of failing.
int32_t ParagraphStart(const TableCell& cell, int32_t index) {
  const ParagraphBaseCollection& paragraphs = cell.PieceTable()->Paragraphs();
  return index >= 0 && index < paragraphs.Count() ? paragraphs.GetItemBase(index)->LogPosition()
                                                  : -1;
}

// The end belongs to the paragraph: callers compare with <= or treat only a greater position as
// outside. With -1 for a bad index, every position from 0 up counts as after the cell.
int32_t ParagraphEnd(const TableCell& cell, int32_t index) {
  const ParagraphBaseCollection& paragraphs = cell.PieceTable()->Paragraphs();
  return index >= 0 && index < paragraphs.Count() ? paragraphs.GetItemBase(index)->EndLogPosition()
                                                  : -1;
}

// 0 when the position lies in the cell's paragraphs, positive before them, negative after.
int32_t CompareCell(const TableCellViewInfo& cell, int32_t log_position) {
  const TableCell& model = cell.Cell();
  // For a cell covering positions 10 to 19, position 9 gives 1, 19 gives 0 and 20 gives -1.
  if (log_position < ParagraphStart(model, model.StartParagraphIndex())) return 1;
  if (log_position > ParagraphEnd(model, model.EndParagraphIndex())) return -1;
  return 0;
}

// Null when the position falls between two cells or outside them all, which happens for cells that
// continue a vertical merge.
TableCellViewInfo* SearchCells(const TableViewInfo& table, int32_t log_position) {
  const TableCellViewInfoCollection& cells = table.Cells();
  const BinarySearchResult found = BinarySearchRange(0, cells.Count() - 1, [&](int32_t i) {
    return CompareCell(*cells.GetItem(i), log_position);
  });
  return found.found ? cells.GetItem(found.index) : nullptr;
}

}  // namespace

DocumentLayoutPosition::DocumentLayoutPosition(DocumentLayout* document_layout,
                                               CustomPieceTable* piece_table, int32_t log_position)
    : document_layout_(document_layout), piece_table_(piece_table), log_position_(log_position) {}

DocumentLayoutPosition::~DocumentLayoutPosition() {
  // Let go in the order the parts hang from each other: the table pieces first.
  SetTableRow(nullptr);
  SetTableCell(nullptr);
  row_.Reset();
  character_.Reset();
  box_.Reset();
  column_.Reset();
  page_area_.Reset();
}

// Only raises the level, so reporting a shallower hit after a deeper one loses nothing.
void DocumentLayoutPosition::IncreaseDetailsLevel(Level level) {
  if (level > details_level_) details_level_ = level;
}

void DocumentLayoutPosition::SetBox(Box* value) { box_ = Ref<Box>(value); }
void DocumentLayoutPosition::SetCharacter(CharacterBox* value) {
  character_ = Ref<CharacterBox>(value);
}

// Holds the row's table as well as the row, so the table lives as long as this position names a
// part of it. The row is replaced first: the old row is let go while its table is still held.
void DocumentLayoutPosition::SetTableRow(TableRowViewInfoBase* value) {
  if (value == table_row_.Get()) return;
  table_row_ = Ref<TableRowViewInfoBase>(value);
  table_row_table_ = value ? Ref<RefCounted>(&value->GetTableViewInfo()) : Ref<RefCounted>();
}

// Same pairing as for the table row: the cell and its table are always changed together, which is
// why other methods go through this setter.
void DocumentLayoutPosition::SetTableCell(TableCellViewInfo* value) {
  if (value == table_cell_.Get()) return;
  table_cell_ = Ref<TableCellViewInfo>(value);
  table_cell_table_ = value ? Ref<RefCounted>(&value->GetTableViewInfo()) : Ref<RefCounted>();
}

// The last-available flag is stored even when the level is already valid and no search runs. With
// it set, a position past the last box settles on that box instead of failing.
bool DocumentLayoutPosition::Update(PageCollection& pages, Level level, bool use_last_available) {
  SetUseLastAvailablePosition(use_last_available);
  if (IsValid(level)) return true;
  // The stored level can also drop: when no page is found it becomes None.
  details_level_ = UpdateFromPages(pages, level);
  return IsValid(level);
}

// The empty clone comes from the position's own kind, so the values its constructor needs are
// carried over there; CopyFrom then adds the boxes found.
std::unique_ptr<DocumentLayoutPosition> DocumentLayoutPosition::Clone() const {
  std::unique_ptr<DocumentLayoutPosition> result = CreateEmptyClone();
  result->CopyFrom(*this);
  return result;
}

std::unique_ptr<DocumentLayoutPosition> DocumentLayoutPosition::CreateEmptyClone() const {
  return std::make_unique<DocumentLayoutPosition>(document_layout_, piece_table_, log_position_);
}

// The document layout, the story and the last-available flag stay those of the target. Boxes are
// shared with the source, not duplicated.
void DocumentLayoutPosition::CopyFrom(const DocumentLayoutPosition& source) {
  details_level_ = source.details_level_;
  log_position_ = source.LogPosition();
  page_ = source.page_;
  page_area_ = source.page_area_;
  column_ = source.column_;
  row_ = source.row_;
  box_ = source.box_;
  character_ = source.character_;
  SetTableRow(source.table_row_.Get());
  SetTableCell(source.table_cell_.Get());
  left_offset_ = source.left_offset_;
  right_offset_ = source.right_offset_;
}

// Copies the chain only down to the given level. That level is taken as it is, so the caller
// passes one the source has reached. The log position, the table row and the offsets are left
// alone, and boxes below the level keep their old values.
void DocumentLayoutPosition::CopyFrom(const DocumentLayoutPosition& source, Level level) {
  details_level_ = level;
  if (level >= Level::Page) page_ = source.page_;
  if (level >= Level::PageArea) page_area_ = source.page_area_;
  if (level >= Level::Column) column_ = source.column_;
  if (level >= Level::TableCell) SetTableCell(source.table_cell_.Get());
  if (level >= Level::Row) row_ = source.row_;
  if (level >= Level::Box) box_ = source.box_;
  if (level >= Level::Character) character_ = source.character_;
}

// A level above Page needs no boxes, so formatting is not forced for it. For the others formatting
// is asked for before the page list is searched.
Level DocumentLayoutPosition::UpdateFromPages(PageCollection& pages, Level level) {
  if (level < Level::Page) return Level::None;
  EnsureFormattingComplete();
  return UpdatePage(pages, 0, level);
}

// A page that is already valid is kept and the search goes on inside it.
Level DocumentLayoutPosition::UpdatePage(PageCollection& pages, int32_t start, Level level) {
  if (!IsValid(Level::Page)) {
    Page* page = GetPage(pages, start);
    if (!page) return Level::None;
    SetPage(page);
  }
  if (level > Level::Page) return UpdatePageArea(*page_, 0, level);
  return Level::Page;
}

Page* DocumentLayoutPosition::GetPage(PageCollection& pages, int32_t start) {
  const int32_t index = GetPageIndex(pages, start, pages.Count() - 1);
  return index < 0 ? nullptr : pages.GetItem(index);
}

// The area is set even when it is null, which clears one left from an earlier search.
// PageAreaFound runs only for an area found just now, not for one kept.
Level DocumentLayoutPosition::UpdatePageArea(Page& page, int32_t start, Level level) {
  if (!IsValid(Level::PageArea)) {
    PageArea* area = GetPageArea(page, start);
    SetPageArea(area);
    if (!area) return Level::Page;
    PageAreaFound(*area);
  }
  if (level > Level::PageArea) return UpdateColumn(*page_area_, 0, level);
  return Level::PageArea;
}

// Header and footer are matched by story, not by position: positions count from the start of each
// story, so position 5 of a header says nothing about the main areas. Only when neither shows this
// story are the main areas searched.
PageArea* DocumentLayoutPosition::GetPageArea(Page& page, int32_t start) {
  if (page.Header() && page.Header()->PieceTable() == PieceTable()) return page.Header();
  if (page.Footer() && page.Footer()->PieceTable() == PieceTable()) return page.Footer();
  const int32_t index = GetPageAreaIndex(page.Areas(), start, page.Areas().Count() - 1);
  return index < 0 ? nullptr : page.Areas().GetItem(index);
}

// An index of -1 means that no column can show the position, and the descent ends at the area.
Level DocumentLayoutPosition::UpdateColumn(PageArea& area, int32_t start, Level level) {
  if (!IsValid(Level::Column)) {
    const int32_t index = GetColumnIndex(area.Columns(), start, area.Columns().Count() - 1);
    if (index < 0) return Level::PageArea;
    SetColumn(area.Columns().GetItem(index));
  }
  if (level > Level::Column) return UpdateCellRecursive(*column_, level);
  return Level::Column;
}

Level DocumentLayoutPosition::UpdateCellRecursive(Column& column, Level level) {
  // The page is laid out to its end before its cells and rows are looked at: laying it out
  // restarts rows, which frees those a list taken before would still name.
  if (level > Level::TableCell && !IsValid(Level::Row)) EnsurePageFormattingComplete(page_.Get());
  // Outside any table the cell is set to null and the level still counts as reached, so TableCell
  // being valid does not mean that there is a cell.
  if (!IsValid(Level::TableCell)) {
    const TableViewInfoCollection* tables = InnerTables(column);
    SetTableCell(tables && tables->Count() > 0 ? BinarySearchTableCell(*tables) : nullptr);
  }
  if (level <= Level::TableCell) return Level::TableCell;
  // Inside a cell only the rows of that cell within this column are candidates; otherwise all rows
  // of the column are. The list is built after the page has been laid out, as its pointers do not
  // keep the rows alive.
  std::vector<Row*> rows;
  if (table_cell_) {
    rows = table_cell_->GetRows(column);
  } else {
    RowCollection& own = column.Rows();
    rows.reserve(static_cast<size_t>(own.Count()));
    for (int32_t i = 0; i < own.Count(); ++i) rows.push_back(own.GetItem(i));
  }
  return UpdateRow(rows, 0, level);
}

// The index may be -1 or one past the end, and both count as a miss. A miss answers Column,
// whether or not a cell was found before it.
Level DocumentLayoutPosition::UpdateRow(const std::vector<Row*>& rows, int32_t start, Level level) {
  if (!IsValid(Level::Row)) {
    const int32_t index = GetRowIndex(rows, start, static_cast<int32_t>(rows.size()) - 1);
    if (index < 0 || index >= static_cast<int32_t>(rows.size())) return Level::Column;
    SetRow(rows[static_cast<size_t>(index)]);
  }
  if (level > Level::Row) return UpdateBox(*row_, 0, level);
  return Level::Row;
}

// GetBoxIndex gives the number of boxes when the position lies after them all. With three boxes
// that is 3, and the last-available flag turns it into 2; without the flag, or in an empty row,
// the descent ends at the row.
Level DocumentLayoutPosition::UpdateBox(Row& row, int32_t start, Level level) {
  if (!IsValid(Level::Box)) {
    const BoxCollection& boxes = row.Boxes();
    int32_t index = GetBoxIndex(boxes, start, boxes.Count() - 1);
    if (index >= boxes.Count()) {
      if (!GetUseLastAvailablePosition() || boxes.IsEmpty()) return Level::Row;
      index = boxes.Count() - 1;
    }
    SetBox(boxes.GetItem(index));
  }
  if (level > Level::Box) return UpdateCharacter(row, 0, level);
  return Level::Box;
}

// Characters are not kept in the row: a detail row is made for the one box, which needs both the
// document layout and the box.
Level DocumentLayoutPosition::UpdateCharacter(Row& row, int32_t start, Level /*level*/) {
  if (IsValid(Level::Character)) return Level::Character;
  if (!document_layout_ || !box_) return Level::Box;
  std::unique_ptr<DetailRow> detail =
      document_layout_->CreateDetailRowForBox(row, *box_, suppress_suspend_formatting_);
  const CharacterBoxCollection& characters = detail->Characters();
  int32_t index = GetCharIndex(characters, start, characters.Count() - 1);
  if (index >= characters.Count()) {
    // A cell that starts a vertical merge also stands for positions in the cells it covers. Those
    // lie after its own characters, so the last character is taken even without the flag.
    if ((!GetUseLastAvailablePosition() && !IsTableCellMergeStart()) || characters.IsEmpty())
      return Level::Box;
    index = characters.Count() - 1;
  }
  // The detail row is destroyed on return; the reference taken here keeps the character alive.
  SetCharacter(characters.GetItem(index));
  return Level::Character;
}

// Finds the item showing a position in two passes: by where items start, then by exact content
// over a short range. With pages starting at 0, 100, 200 and 300, position 250 fits between
// indexes 2 and 3, so the second pass looks at page 2, and further back if that page continues the
// one before.
template <typename Collection, typename Exact, typename Continues>
int32_t DocumentLayoutPosition::FindBoxIndex(const Collection& list, CustomPieceTable& piece_table,
                                             int32_t log_position, Exact exact, Continues continues,
                                             int32_t start, int32_t end) const {
  const BoxLogPositionComparable starts{&piece_table, log_position};
  const BinarySearchResult found = BinarySearchRange(start, end, [&](int32_t i) {
    return starts.BoxStartAndLogPositionCompare(*list.GetItem(i));
  });
  // An item starting exactly at the position needs no second pass.
  if (found.found) return found.index;
  // The miss index is where the position would be inserted, so the item before it is the last that
  // starts earlier.
  const int32_t last = found.index - 1;
  // A position before the first item settles on the first; -1 is left for an empty list.
  if (last < 0) return list.Count() > 0 ? 0 : -1;
  // An item that continues its predecessor may not be the one holding the position, so the range
  // is widened back to the first item of such a run.
  int32_t i = last;
  while (i > 0 && continues(*list.GetItem(i))) --i;
  const ExactPageComparable comparable{&piece_table, log_position};
  const BinarySearchResult exact_found =
      BinarySearchRange(i, last, [&](int32_t k) { return exact(comparable, *list.GetItem(k)); });
  if (exact_found.found) return exact_found.index;
  // The position lies in no item's content, so the next item is taken. In the example, 250 after
  // the end of page 2's content gives page 3.
  if (exact_found.index < list.Count()) return exact_found.index;
  // Past the last item: position 350 after the end of page 3's content gives index 4, which
  // becomes 3 with the flag and -1 without.
  return GetUseLastAvailablePosition() ? list.Count() - 1 : -1;
}

namespace {

bool ColumnContinues(const Column& column) { return IsIntersectedWithPrevColumn(column); }

// Only the first column can continue something from before the area. An area without columns
// continues nothing.
bool AreaContinues(const PageArea& area) {
  const Column* first = area.Columns().First();
  return first && ColumnContinues(*first);
}

// Decided by the page's first area and, through it, by its first column.
bool PageContinues(const Page& page) {
  const PageArea* first = page.Areas().First();
  return first && AreaContinues(*first);
}

}  // namespace

int32_t DocumentLayoutPosition::GetPageIndex(const PageCollection& pages, int32_t start,
                                             int32_t end) {
  return FindBoxIndex(
      pages, *PieceTable(), LogPosition(),
      [](const ExactPageComparable& c, const Page& page) {
        return c.ExactPageAndLogPositionCompare(page);
      },
      PageContinues, start, end);
}

int32_t DocumentLayoutPosition::GetPageAreaIndex(const PageAreaCollection& areas, int32_t start,
                                                 int32_t end) {
  return FindBoxIndex(
      areas, *PieceTable(), LogPosition(),
      [](const ExactPageComparable& c, const PageArea& area) {
        return c.ExactPageAreaAndLogPositionCompare(area);
      },
      AreaContinues, start, end);
}

int32_t DocumentLayoutPosition::GetColumnIndex(const ColumnCollection& columns, int32_t start,
                                               int32_t end) {
  return FindBoxIndex(
      columns, *PieceTable(), LogPosition(),
      [](const ExactPageComparable& c, const Column& column) {
        return c.ExactColumnAndLogPositionCompare(column);
      },
      ColumnContinues, start, end);
}

// Reads the cell set by UpdateCellRecursive, so it has a meaning only once that step has run.
bool DocumentLayoutPosition::IsTableCellMergeStart() const {
  return table_cell_ && table_cell_->Cell().VerticalMerging() == MergingState::Restart;
}

// Outside every row the result is the insertion point: with rows covering 10 to 19 and 30 to 39,
// position 25 gives 1, the row after the gap.
int32_t DocumentLayoutPosition::GetRowIndex(const std::vector<Row*>& rows, int32_t start,
                                            int32_t end) const {
  const BoxLogPositionComparable key{PieceTable(), LogPosition()};
  const BinarySearchResult found = BinarySearchRange(start, end, [&](int32_t i) {
    return key.BoxAndLogPositionCompare(*rows[static_cast<size_t>(i)]);
  });
  const int32_t count = static_cast<int32_t>(rows.size());
  // Past the last row, the flag or a merged cell settles on the last row. For an empty list this
  // gives -1, which UpdateRow treats as a miss.
  if (!found.found && found.index >= count &&
      (GetUseLastAvailablePosition() || IsTableCellMergeStart()))
    return count - 1;
  return found.index;
}

// Gives the insertion point on a miss, up to the number of boxes; UpdateBox decides what a
// position past the end means.
int32_t DocumentLayoutPosition::GetBoxIndex(const BoxCollection& boxes, int32_t start,
                                            int32_t end) const {
  const BoxLogPositionComparable key{PieceTable(), LogPosition()};
  return BinarySearchRange(
             start, end, [&](int32_t i) { return key.BoxAndLogPositionCompare(*boxes.GetItem(i)); })
      .index;
}

// As for boxes, a result equal to the count means past the end, and UpdateCharacter handles it.
int32_t DocumentLayoutPosition::GetCharIndex(const CharacterBoxCollection& characters,
                                             int32_t start, int32_t end) const {
  const BoxLogPositionComparable key{PieceTable(), LogPosition()};
  return BinarySearchRange(
             start, end,
             [&](int32_t i) { return key.BoxAndLogPositionCompare(*characters.GetItem(i)); })
      .index;
}

// Tests the span from the first cell's start to the last cell's end, so a position in a cell
// missing from the piece still finds the table. Going backwards, the later table in the list wins
// where two spans both hold the position, as they do for a nested table.
const TableViewInfo* DocumentLayoutPosition::FindTableViewInfoByLogPosition(
    const TableViewInfoCollection& tables) const {
  const int32_t log_position = LogPosition();
  for (int32_t i = tables.Count() - 1; i >= 0; --i) {
    const TableViewInfo& candidate = *tables.GetItem(i);
    // Without cells there is no span to test, and First and Last have nothing to give.
    if (candidate.Cells().IsEmpty()) continue;
    const qw::TableCell& first = candidate.Cells().First()->Cell();
    const qw::TableCell& last = candidate.Cells().Last()->Cell();
    if (log_position >= ParagraphStart(first, first.StartParagraphIndex()) &&
        log_position <= ParagraphEnd(last, last.EndParagraphIndex()))
      return &candidate;
  }
  return nullptr;
}

TableCellViewInfo* DocumentLayoutPosition::BinarySearchTableCell(
    const TableViewInfoCollection& tables) const {
  const int32_t log_position = LogPosition();
  const TableViewInfo* table = FindTableViewInfoByLogPosition(tables);
  if (!table) return nullptr;
  // The usual case: the position lies in a cell that this piece of the table shows.
  if (TableCellViewInfo* cell = SearchCells(*table, log_position)) return cell;
  // Inside the piece but in no cell piece: the position is in a cell that continues a vertical
  // merge, shown by the merge's first cell. A model that answers no paragraph or no cell here is
  // inconsistent; the caret must not die on it, so there is simply no cell.
  CustomPieceTable* piece_table = PieceTable();
  if (!piece_table) return nullptr;
  const ParagraphBaseCollection& paragraphs = piece_table->Paragraphs();
  const int32_t index = paragraphs.SearchByLogPosition(log_position);
  // The index is checked before use because the search may find no paragraph.
  if (index < 0 || index >= paragraphs.Count()) return nullptr;
  const auto* paragraph = AsSimpleParagraph(paragraphs.GetItemBase(index));
  const auto* cell = AsTableCell(paragraph->GetCellCore());
  if (!cell) return nullptr;
  const qw::TableCell* first =
      cell->Table()->GetFirstCellInVerticalMergingGroup(const_cast<qw::TableCell*>(cell));
  if (!first) return nullptr;
  // Searches again with the start of the merge's first cell. If that cell covers 10 to 19 and a
  // continuing one 40 to 45, position 42 finds nothing at first, and the second search with 10
  // finds the first cell. Null when this piece does not show that cell.
  return SearchCells(*table, ParagraphStart(*first, first->StartParagraphIndex()));
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<DocumentLayoutPosition> HeaderFooterDocumentLayoutPosition::CreateEmptyClone()
    const {
  // The preferred page goes along, so that the clone searches for the same page.
  return std::make_unique<HeaderFooterDocumentLayoutPosition>(GetDocumentLayout(), PieceTable(),
                                                              LogPosition(), preferred_page_index_);
}

namespace {

bool ShowsStory(const Page& page, const CustomPieceTable* piece_table) {
  return (page.Header() && page.Header()->PieceTable() == piece_table) ||
         (page.Footer() && page.Footer()->PieceTable() == piece_table);
}

}  // namespace

// One header or footer story can be shown by many pages, so the log position cannot choose among
// them; it is only checked against the end of the story. The preferred page decides if it shows
// the story.
Page* HeaderFooterDocumentLayoutPosition::GetPage(PageCollection& pages, int32_t /*start*/) {
  CustomPieceTable* piece_table = PieceTable();
  if (!piece_table || LogPosition() > piece_table->DocumentEndLogPosition()) return nullptr;
  // A negative preferred index is no page at all, not a page before the first.
  if (preferred_page_index_ >= 0 && preferred_page_index_ < pages.Count() &&
      ShowsStory(*pages.GetItem(preferred_page_index_), piece_table))
    return pages.GetItem(preferred_page_index_);
  // Otherwise the last page showing the story is taken.
  for (int32_t i = pages.Count() - 1; i >= 0; --i)
    if (ShowsStory(*pages.GetItem(i), piece_table)) return pages.GetItem(i);
  return nullptr;
}

// Unlike the base search there is no fall back to the main areas, whose positions belong to
// another story.
PageArea* HeaderFooterDocumentLayoutPosition::GetPageArea(Page& page, int32_t /*start*/) {
  if (page.Header() && page.Header()->PieceTable() == PieceTable()) return page.Header();
  if (page.Footer() && page.Footer()->PieceTable() == PieceTable()) return page.Footer();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------

TextBoxDocumentLayoutPosition::TextBoxDocumentLayoutPosition(DocumentLayout* document_layout,
                                                             TextBoxContentType* content_type,
                                                             int32_t log_position,
                                                             int32_t preferred_page_index)
    : DocumentLayoutPosition(document_layout, content_type ? &content_type->PieceTable() : nullptr,
                             log_position),
      content_type_(content_type),
      preferred_page_index_(preferred_page_index) {}

// Normally the text box's own story. While GetPageIndex runs its search it is the anchor's story,
// and callers during that time see that one.
CustomPieceTable* TextBoxDocumentLayoutPosition::PieceTable() const {
  return anchor_piece_table_ ? anchor_piece_table_ : DocumentLayoutPosition::PieceTable();
}

std::unique_ptr<DocumentLayoutPosition> TextBoxDocumentLayoutPosition::CreateEmptyClone() const {
  return std::make_unique<TextBoxDocumentLayoutPosition>(GetDocumentLayout(), content_type_,
                                                         LogPosition(), preferred_page_index_);
}

// A position inside a text box does not tell its page, so the page is found through the anchor:
// the one showing the anchor run's position in the anchor's own story.
int32_t TextBoxDocumentLayoutPosition::GetPageIndex(const PageCollection& pages, int32_t start,
                                                    int32_t end) {
  // Asks the base class directly, as the check against the end concerns the text box's story and
  // not the anchor's.
  CustomPieceTable* story = DocumentLayoutPosition::PieceTable();
  if (!story || LogPosition() > story->DocumentEndLogPosition()) return -1;
  FloatingObjectAnchorRun* anchor = content_type_ ? content_type_->AnchorRun() : nullptr;
  CustomPieceTable* anchor_story = anchor ? anchor->PieceTable() : nullptr;
  if (!anchor_story) return -1;
  const ContentTypeBase* anchor_content = anchor_story->ContentType();
  // An anchor in a header or footer can appear on many pages, so only the preferred page can tell
  // which one is meant.
  if (anchor_content && anchor_content->IsHeaderFooter()) {
    // The preferred page may not be laid out yet, or no more: no page then, never one past the
    // list.
    return preferred_page_index_ >= 0 && preferred_page_index_ < pages.Count()
               ? preferred_page_index_
               : -1;
  }
  // The searches below read PieceTable(): point it at the anchor's story while they run.
  struct AnchorScope {
    // Refers to the member itself, so that the destructor clears it on every way out of the
    // function. It is reset to null, not to an earlier value.
    CustomPieceTable*& slot;
    ~AnchorScope() { slot = nullptr; }
  } scope{anchor_piece_table_};
  anchor_piece_table_ = anchor_story;
  const int32_t anchor_position = anchor_story->GetRunLogPosition(anchor);
  return FindBoxIndex(
      pages, *anchor_story, anchor_position,
      [](const ExactPageComparable& c, const Page& page) {
        return c.ExactPageAndLogPositionCompare(page);
      },
      PageContinues, start, end);
}

// A missing content type, anchor, story or story content type all answer false. A true answer
// therefore guarantees that the anchor and its story exist.
bool TextBoxDocumentLayoutPosition::IsAnchoredInHeaderFooter() const {
  const FloatingObjectAnchorRun* anchor = content_type_ ? content_type_->AnchorRun() : nullptr;
  const CustomPieceTable* anchor_story = anchor ? anchor->PieceTable() : nullptr;
  const ContentTypeBase* anchor_content = anchor_story ? anchor_story->ContentType() : nullptr;
  return anchor_content && anchor_content->IsHeaderFooter();
}

// Needs a page that is already found. The anchor is read without a check further down because
// IsAnchoredInHeaderFooter has vouched for it.
PageArea* TextBoxDocumentLayoutPosition::AnchorHeaderFooterArea() const {
  const Page* page = IsValid(Level::Page) ? GetPageValue() : nullptr;
  if (!page || !IsAnchoredInHeaderFooter()) return nullptr;
  const CustomPieceTable* anchor_story = content_type_->AnchorRun()->PieceTable();
  if (page->Header() && page->Header()->PieceTable() == anchor_story) return page->Header();
  if (page->Footer() && page->Footer()->PieceTable() == anchor_story) return page->Footer();
  return nullptr;
}

// A text box's content has a document layout of its own, and the area wanted is the first one on
// that layout's first page. The box is recognised by its anchor run, compared by identity.
PageArea* TextBoxDocumentLayoutPosition::FindPageAreaByAnchorRun(const FloatingObjectBoxList* boxes,
                                                                 const RunBase* anchor_run) {
  if (!boxes) return nullptr;
  for (int32_t i = 0; i < boxes->Count(); ++i) {
    FloatingObjectBox* box = boxes->GetItem(i);
    if (!box->PieceTable() || box->GetRun(*box->PieceTable()) != anchor_run) continue;
    DocumentLayout* content = box->GetDocumentLayout();
    // The right box without laid-out content ends the search with null; later boxes are not tried.
    if (!content || content->Pages().IsEmpty()) return nullptr;
    Page& first = *content->Pages().First();
    return first.Areas().First();
  }
  return nullptr;
}

// The box may be in any of the page's three floating object lists, and the first match wins. The
// area returned belongs to the text box's layout, not to the page's own areas.
PageArea* TextBoxDocumentLayoutPosition::GetPageArea(Page& page, int32_t /*start*/) {
  const RunBase* anchor = content_type_ ? content_type_->AnchorRun() : nullptr;
  if (!anchor) return nullptr;
  if (PageArea* area = FindPageAreaByAnchorRun(page.InnerFloatingObjects(), anchor)) return area;
  if (PageArea* area = FindPageAreaByAnchorRun(page.InnerForegroundFloatingObjects(), anchor))
    return area;
  return FindPageAreaByAnchorRun(page.InnerBackgroundFloatingObjects(), anchor);
}

// For a text box anchored in a header or footer this is the header or footer area on the found
// page, in place of the area inside the box. Other positions, including text boxes anchored
// elsewhere, give the area they found; null until the PageArea level is valid.
PageArea* SectionPageArea(const DocumentLayoutPosition& position) {
  if (!position.IsValid(Level::PageArea)) return nullptr;
  if (const auto* text_box = dynamic_cast<const TextBoxDocumentLayoutPosition*>(&position)) {
    if (PageArea* area = text_box->AnchorHeaderFooterArea()) return area;
  }
  return position.GetPageAreaValue();
}

}  // namespace qw
