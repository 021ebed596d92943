/*
 * Finds what lies under a point of a laid-out page, going down from page to page area, column,
 * table cell or row, box and character, and records what it meets at each level. The calculator
 * picks an item from a collection and asks the box for a manager; the manager accepts or refuses
 * the point and calls back into the calculator for the nested collection. They share one request,
 * which holds the point, the wanted depth and the levels that must match exactly, and one result,
 * which is filled in on the way down. Characters come last, in HitTest, because they need the row
 * found before them.
 */
#include "layout/hittest/box_hit_test_calculator.h"

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/boxes/box_lists.h"
#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_piece_table.h"
#include "model/tables/table.h"

namespace qw {
namespace {

using Level = DocumentLayoutDetailsLevel;

// Left and top belong to a box, right and bottom do not.
int32_t CompareX(int32_t x, const BoxBase& box) {
  // The sign steers the search by halves: 1 sends it to earlier items, -1 to later ones. For a box
  // from 100 to 200, x = 200 gives -1 and so belongs to the neighbour on the right.
  if (x < box.Bounds().left) return 1;
  if (x < box.Bounds().right) return 0;
  return -1;
}

// Boxes of right-to-left text in a row, and the characters of such a box, follow each other to
// the left: a search by halves does not find them.
bool IsArrangedLeftToRight(const CustomBoxCollection& collection) {
  // Equal left edges still count as ordered, as does a collection with fewer than two items. The
  // scan is linear and runs before each horizontal search.
  for (int32_t i = 1; i < collection.Count(); ++i)
    if (collection.GetItem(i)->Bounds().left < collection.GetItem(i - 1)->Bounds().left)
      return false;
  return true;
}

// The box under x; else, unless strict, the nearest box to the right of x, or the rightmost box
// when x lies beyond them all (as the search by halves answers in an ordered row).
int32_t HitTestUnorderedIndex(const CustomBoxCollection& collection, int32_t x, bool strict) {
  // With boxes at 300..400, 200..300 and 100..200, in that order, x = 250 gives index 1, x = 50
  // gives 2, the nearest to the right, and x = 450 gives 0, the rightmost. An empty collection
  // gives -1 even when not strict.
  int32_t right_of_x = -1;
  int32_t rightmost = -1;
  for (int32_t i = 0; i < collection.Count(); ++i) {
    const Rect& bounds = collection.GetItem(i)->Bounds();
    if (x >= bounds.left && x < bounds.right) return i;
    if (bounds.left > x &&
        (right_of_x < 0 || bounds.left < collection.GetItem(right_of_x)->Bounds().left))
      right_of_x = i;
    if (rightmost < 0 || bounds.right > collection.GetItem(rightmost)->Bounds().right)
      rightmost = i;
  }
  if (strict) return -1;
  return right_of_x >= 0 ? right_of_x : rightmost;
}

int32_t CompareY(int32_t y, const BoxBase& box) {
  if (y < box.Bounds().top) return 1;
  if (y < box.Bounds().bottom) return 0;
  return -1;
}

bool Contains(const Rect& bounds, const Point& point) {
  return point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top &&
         point.y < bounds.bottom;
}

Level LevelOf(const BoxBase& box) { return static_cast<Level>(box.GetDetailsLevel()); }

// A hit at a level raises the result's detail level and, when strict, the level's exactness.
void RaiseLevel(BoxHitTestResult& result, Level level, uint32_t exact, bool strict_match) {
  result.IncreaseDetailsLevel(level);
  // The bit is only ever added here: a later inexact hit on the same level does not take it back.
  if (strict_match) result.SetAccuracy(result.Accuracy() | exact);
}

}  // namespace

void BoxHitTestResult::CopyFrom(const BoxHitTestResult& source) {
  DocumentLayoutPosition::CopyFrom(source);
  accuracy_ = source.accuracy_;
  logical_point_ = source.logical_point_;
  physical_point_ = source.physical_point_;
}

// ---------------------------------------------------------------------------------------------
// Managers

BoxHitTestManager::BoxHitTestManager(BoxHitTestCalculator& calculator, BoxBase& box)
    : BoxHitTestCustomManager(calculator, box) {}

BoxHitTestCalculator& BoxHitTestManager::GetCalculator() const {
  // Every manager here is made by this calculator.
  return static_cast<BoxHitTestCalculator&>(Calculator());
}

const BoxHitTestRequest& BoxHitTestManager::HitTestRequest() const {
  return GetCalculator().HitTestRequest();
}

BoxHitTestResult& BoxHitTestManager::HitTestResult() const {
  return GetCalculator().HitTestResult();
}

// The descent ends at the wanted level. This relies on the numeric order of the levels, outer ones
// being smaller.
bool BoxHitTestManager::Deeper() const { return HitTestRequest().details_level > LevelOf(Box()); }

// Decides whether the box takes the point, then goes on to its nested boxes. A box is strict if
// the request asks for exactness at its level or the caller forces it; a strict box has to contain
// the point. Accepted() afterwards tells the calculator whether the box was taken.
void BoxHitTestManager::CalcHitTest(bool force_strict) {
  accepted_ = true;
  const BoxHitTestRequest& request = HitTestRequest();
  const bool strict =
      (static_cast<uint32_t>(Box().HitTestAccuracy()) & request.accuracy) != 0 || force_strict;
  const bool contains = Contains(Box().Bounds(), request.logical_point);
  // A box that need not match exactly is taken even with the point outside it, and only the
  // exactness bit is withheld. That is how a point in the margin still leads down to the nearest
  // text.
  if (!strict && request.details_level >= LevelOf(Box())) {
    RegisterSuccessfulHitTest(contains);
    if (Deeper()) CalcHitTestAmongNestedBoxes();
    return;
  }
  // A miss ends the descent here, so no nested box is looked at.
  if (!contains) {
    accepted_ = false;
    RegisterFailedHitTest();
    return;
  }
  RegisterSuccessfulHitTest(true);
  if (Deeper()) CalcHitTestAmongNestedBoxes();
}

void BoxHitTestManager::RegisterSuccessfulHitTest(bool strict_match) {
  HitTestResult().SetBox(static_cast<qw::Box*>(&Box()));
  RaiseLevel(HitTestResult(), Level::Box, kExactBox, strict_match);
}

void BoxHitTestManager::RegisterFailedHitTest() { HitTestResult().SetRow(nullptr); }

void PageHitTestManager::CalcHitTestAmongNestedBoxes() {
  GetCalculator().ProcessPageAreaCollection(static_cast<Page&>(Box()).Areas());
}

// Tells whether the point may belong to this area, judged mostly by height. With autodetection the
// kind follows from the content of the request's piece table, which must then be present and have
// a content type, or an exception is thrown.
bool PageAreaHitTestManager::PointFitsAreaKind() const {
  const BoxHitTestRequest& request = HitTestRequest();
  PageAreaKind kind = area_kind_;
  if (kind == PageAreaKind::Autodetect) {
    const ContentTypeBase* content =
        request.piece_table ? request.piece_table->ContentType() : nullptr;
    if (!content) ThrowInternalException();
    if (content->IsHeader()) {
      kind = PageAreaKind::Header;
    } else if (content->IsFooter()) {
      kind = PageAreaKind::Footer;
    } else if (content->IsTextBox()) {
      kind = PageAreaKind::TextBox;
    } else if (content->IsMain() && !content->IsNote() && !content->IsComment()) {
      // The tests for notes and comments are needed besides IsMain, so that such content does not
      // pass as the body and falls through to the refusal.
      kind = PageAreaKind::Main;
    } else {
      // Notes and comments have no page area of their own: a pointer over the page misses here
      // rather than failing the mouse move.
      return false;
    }
  }
  const Rect& bounds = Box().Bounds();
  const int32_t y = request.logical_point.y;
  const Page* page = HitTestResult().GetPageValue();
  switch (kind) {
    case PageAreaKind::Main:
      // The body gives up the space above or below it only if the page has a header or footer to
      // claim it. With an area from 1000 to 9000, y = 500 is refused on a page with a header and
      // accepted on one without, so the top margin then leads to the body.
      if (page && page->Header() && y < bounds.top) return false;
      if (page && page->Footer() && y > bounds.bottom) return false;
      return true;
    // Header and footer are open towards the page's edge: a point above the header area, or below
    // the footer area, still belongs to it.
    case PageAreaKind::Header:
      return y <= bounds.bottom;
    case PageAreaKind::Footer:
      return y >= bounds.top;
    case PageAreaKind::TextBox:
      // A text box can lie anywhere on the page, so here both coordinates must be inside.
      return Contains(bounds, request.logical_point);
    case PageAreaKind::Autodetect:
      break;
  }
  return true;
}

void PageAreaHitTestManager::CalcHitTest(bool force_strict) {
  // The kind of area is checked before the usual test, since that one would take the nearest area
  // whatever its kind. Forced strictness and ignore_invalid_areas both skip the check.
  if (!force_strict && !HitTestRequest().ignore_invalid_areas) {
    if (!PointFitsAreaKind()) {
      Refuse();
      RegisterFailedHitTest();
      return;
    }
    // An area of the fitting kind counts as exact even when the point lies outside its bounds. The
    // call below can add to the accuracy but does not remove this bit.
    RegisterSuccessfulHitTest(true);
  }
  BoxHitTestManager::CalcHitTest(force_strict);
}

void PageAreaHitTestManager::CalcHitTestAmongNestedBoxes() {
  GetCalculator().ProcessColumnCollection(static_cast<PageArea&>(Box()).Columns());
}

void PageAreaHitTestManager::RegisterSuccessfulHitTest(bool strict_match) {
  HitTestResult().SetPageArea(&static_cast<PageArea&>(Box()));
  RaiseLevel(HitTestResult(), Level::PageArea, kExactPageArea, strict_match);
}

void PageAreaHitTestManager::RegisterFailedHitTest() { HitTestResult().SetPageArea(nullptr); }

// Tables are tried before rows. A table spanning the point's height takes it whatever its x, and
// the rows of the column are then not searched at all.
void ColumnHitTestManager::CalcHitTestAmongNestedBoxes() {
  auto& column = static_cast<Column&>(Box());
  BoxHitTestCalculator& calculator = GetCalculator();
  const int32_t y = HitTestRequest().logical_point.y;
  if (TableViewInfoCollection* tables = InnerTables(column)) {
    for (const Ref<TableViewInfo>& table : *tables) {
      // Nested tables are left to CalcTableHitTestCore, which reaches them through their cells. A
      // table without anchors has no vertical position to compare.
      if (table->ParentTableCellViewInfo() || table->Anchors().Count() == 0) continue;
      if (table->GetTableTop() <= y && table->GetActualBottomPosition() >= y) {
        calculator.CalcTableHitTest(*table, true);
        return;
      }
    }
  }
  RowCollection& rows = column.Rows();
  // Negative only if the column has no rows, or if an exact row is wanted and none covers the
  // height.
  const int32_t index = calculator.FastHitTestRowIndex(rows);
  if (index < 0) {
    rows.RegisterFailedItemHitTest(calculator);
    return;
  }
  Row& row = *rows.GetItem(index);
  // A row that contains the point, or that is not in a table, is hit directly. A table row that is
  // merely the nearest one goes through its table instead, so that the row and cell of the table
  // are recorded as well.
  if (Contains(row.Bounds(), HitTestRequest().logical_point) || !row.IsTableCellRow() ||
      !row.GetCellViewInfo()) {
    calculator.CalcHitTest(row);
    return;
  }
  TableViewInfo* outer = &row.GetCellViewInfo()->GetTableViewInfo();
  // The nesting is bounded by the layout that made it; the guard only stops a broken chain.
  for (int32_t depth = 0; outer->ParentTableCellViewInfo() && depth < 4096; ++depth)
    outer = &outer->ParentTableCellViewInfo()->GetTableViewInfo();
  // The search starts at the outermost table and works inwards through the cells. The match is
  // passed as inexact because the point is outside the row, and the row itself serves if the table
  // yields no cell.
  if (!calculator.CalcTableHitTest(*outer, false)) calculator.CalcHitTest(row);
}

void RowHitTestManager::CalcHitTestAmongNestedBoxes() {
  GetCalculator().ProcessBoxCollection(static_cast<SimpleRow&>(Box()).Boxes());
}

// ---------------------------------------------------------------------------------------------
// Calculator

BoxHitTestCalculator::BoxHitTestCalculator(const BoxHitTestRequest& request,
                                           BoxHitTestResult& result)
    : request_(request), result_(result) {
  result_.SetLogicalPoint(request.logical_point);
}

// The entry point for a whole page. The first pass goes down as far as boxes; characters get a
// second pass, which needs both a row and the document layout in the result and is left out if
// either is missing.
void BoxHitTestCalculator::HitTest(Page& page) {
  CalcHitTest(page);
  if (request_.details_level < Level::Character || !result_.IsValid(Level::Row)) return;
  Row* row = result_.GetRow();
  DocumentLayout* layout = result_.GetDocumentLayout();
  if (!row || !layout) return;
  // The character boxes come from a detail row built for the row just hit, so that row must be
  // settled first.
  std::unique_ptr<DetailRow> detail = layout->CreateDetailRow(*row);
  ProcessCharacterBoxCollection(detail->Characters());
}

// Returns true only when a manager was made and the box took the point. FastHitTestCore relies on
// this to decide whether to register the item as found.
bool BoxHitTestCalculator::CalcHitTest(BoxBase& box, bool force_strict) {
  auto* as_box = static_cast<Box*>(&box);
  HitTestManagerPtr manager = as_box->CreateHitTestManager(*this);
  // Floating objects, their anchors and line numbers make no manager: nothing is recorded.
  if (!manager) return false;
  auto& checker = static_cast<BoxHitTestManager&>(*manager);
  checker.CalcHitTest(force_strict);
  return checker.Accepted();
}

// In this setter and the ones after it, null clears the entry but leaves the detail level as it
// was, so a level already reached does not prove that its entry is still set.
void BoxHitTestCalculator::SetHitTestBox(Box* box) {
  result_.SetBox(box);
  if (box) result_.IncreaseDetailsLevel(Level::Box);
}

void BoxHitTestCalculator::SetHitTestCharacter(CharacterBox* character) {
  result_.SetCharacter(character);
  if (character) result_.IncreaseDetailsLevel(Level::Character);
}

void BoxHitTestCalculator::SetPage(Page* page) {
  result_.SetPage(page);
  if (page) result_.IncreaseDetailsLevel(Level::Page);
}

void BoxHitTestCalculator::SetPageArea(PageArea* area) {
  result_.SetPageArea(area);
  if (area) result_.IncreaseDetailsLevel(Level::PageArea);
}

void BoxHitTestCalculator::SetColumn(Column* column) {
  result_.SetColumn(column);
  if (column) result_.IncreaseDetailsLevel(Level::Column);
}

void BoxHitTestCalculator::SetRow(SimpleRow* row) {
  // The cast is unchecked, so the object passed in has to be a Row and not some other kind of
  // SimpleRow.
  result_.SetRow(static_cast<Row*>(row));
  if (row) result_.IncreaseDetailsLevel(Level::Row);
}

// CalcHitTest hands this calculator to the box's CreateHitTestManager, and these factories settle
// which manager a kind of box gets. Whatever they return must derive from BoxHitTestManager,
// because CalcHitTest casts to it without a check.
HitTestManagerPtr BoxHitTestCalculator::CreateCharacterBoxHitTestManager(CharacterBox& box) {
  return Make<CharacterBoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateHyphenBoxHitTestManager(HyphenBox& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateRowHitTestManager(SimpleRow& row) {
  return Make<RowHitTestManager>(row);
}
HitTestManagerPtr BoxHitTestCalculator::CreateTextBoxHitTestManager(TextBox& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateInlinePictureBoxHitTestManager(
    InlinePictureBox& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateSeparatorMarkBoxHitTestManager(SeparatorBox& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateSpaceBoxHitTestManager(Box& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateLineBreakBoxHitTestManager(LineBreakBox& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateParagraphMarkBoxHitTestManager(
    ParagraphMarkBox& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreatePageHitTestManager(Page& page) {
  return Make<PageHitTestManager>(page);
}
HitTestManagerPtr BoxHitTestCalculator::CreatePageAreaHitTestManager(PageArea& area) {
  return Make<PageAreaHitTestManager>(area);
}
HitTestManagerPtr BoxHitTestCalculator::CreateColumnHitTestManager(Column& column) {
  return Make<ColumnHitTestManager>(column);
}
HitTestManagerPtr BoxHitTestCalculator::CreateNumberingListBoxHitTestManager(Box& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreatePageBreakBoxHitTestManager(Box& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateColumnBreakBoxHitTestManager(Box& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateSectionMarkBoxHitTestManager(Box& box) {
  return Make<BoxHitTestManager>(box);
}
HitTestManagerPtr BoxHitTestCalculator::CreateTabSpaceBoxHitTestManager(Box& box) {
  return Make<BoxHitTestManager>(box);
}

template <typename Compare>
int32_t BoxHitTestCalculator::FastHitTestIndexCore(int32_t count, Compare&& compare, bool strict) {
  // A search by halves over indexes, which needs items ordered along the compared axis. `compare`
  // returns 0 for a hit, a positive value when the item lies beyond the point and a negative one
  // when it lies before it.
  if (count <= 0) return -1;
  int32_t low = 0;
  int32_t high = count - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t result = compare(middle);
    if (result == 0) return middle;
    if (result < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  if (strict) return -1;
  // After a miss, `low` is the first item beyond the point. With items at 0..100, 150..250 and
  // 300..400, position 120 ends with low = 1 and gives the item after the gap, while 500 ends with
  // low = 3 and gives the last one, index 2.
  if (low < count) return low;
  return compare(0) > 0 ? 0 : count - 1;
}

int32_t BoxHitTestCalculator::FastHitTestCore(CustomBoxCollection& collection, bool horizontally,
                                              bool strict) {
  // Only horizontal collections are tested for their order, because right-to-left text can reverse
  // it. Vertical ones are taken to run from top to bottom.
  const Point& point = request_.logical_point;
  const int32_t index =
      horizontally && !IsArrangedLeftToRight(collection)
          ? HitTestUnorderedIndex(collection, point.x, strict)
          : FastHitTestIndexCore(
                collection.Count(),
                [&](int32_t i) {
                  const BoxBase& item = *collection.GetItem(i);
                  return horizontally ? CompareX(point.x, item) : CompareY(point.y, item);
                },
                strict);
  if (index < 0) {
    collection.RegisterFailedItemHitTest(*this);
    return -1;
  }
  Box& item = *collection.GetItem(index);
  // A box that refused the point (a strict level, an area of the wrong kind) has recorded its
  // miss; registering it as found would undo that.
  if (CalcHitTest(item, false)) collection.RegisterSuccessfulItemHitTest(*this, item);
  // The index is returned even if the box refused the point, so a caller cannot read it as proof
  // of a recorded hit.
  return index;
}

int32_t BoxHitTestCalculator::FastHitTestAssumingArrangedHorizontally(
    CustomBoxCollection& collection, bool strict) {
  return FastHitTestCore(collection, true, strict);
}

int32_t BoxHitTestCalculator::FastHitTestAssumingArrangedVertically(CustomBoxCollection& collection,
                                                                    bool strict) {
  return FastHitTestCore(collection, false, strict);
}

int32_t BoxHitTestCalculator::FastHitTestRowIndex(const RowCollection& rows) const {
  // Looks up the index without recording anything, which lets the column's manager turn to a table
  // before a row enters the result.
  const int32_t y = request_.logical_point.y;
  return FastHitTestIndexCore(
      rows.Count(), [&](int32_t i) { return CompareY(y, *rows.GetItem(i)); },
      (request_.accuracy & kExactRow) != 0);
}

void BoxHitTestCalculator::ProcessPageAreaCollection(PageAreaCollection& areas) {
  // Each Process method searches one kind of collection and takes its strictness from the
  // request's bit for that level. Page areas and rows are searched by height; columns, boxes and
  // characters by x.
  FastHitTestAssumingArrangedVertically(areas, (request_.accuracy & kExactPageArea) != 0);
}

void BoxHitTestCalculator::ProcessColumnCollection(ColumnCollection& columns) {
  FastHitTestAssumingArrangedHorizontally(columns, (request_.accuracy & kExactColumn) != 0);
}

void BoxHitTestCalculator::ProcessRowCollection(RowCollection& rows) {
  // Serves the rows of a table cell. The rows of a column go through FastHitTestRowIndex, where
  // tables have a say first.
  FastHitTestAssumingArrangedVertically(rows, (request_.accuracy & kExactRow) != 0);
}

void BoxHitTestCalculator::ProcessBoxCollection(BoxCollection& boxes) {
  FastHitTestAssumingArrangedHorizontally(boxes, (request_.accuracy & kExactBox) != 0);
}

void BoxHitTestCalculator::ProcessCharacterBoxCollection(CharacterBoxCollection& characters) {
  FastHitTestCharacter(characters, (request_.accuracy & kExactCharacter) != 0);
}

void BoxHitTestCalculator::FastHitTestCharacter(CharacterBoxCollection& characters, bool strict) {
  const int32_t index = FastHitTestAssumingArrangedHorizontally(characters, strict);
  // A strict request keeps the character under the point. The last character stays as well, since
  // there is no next one to move the caret to.
  if (strict || index < 0 || index + 1 >= characters.Count()) return;
  const Rect& bounds = characters.GetItem(index)->Bounds();
  const int32_t x = request_.logical_point.x;
  if (x < bounds.left || x > bounds.right) return;
  // On the right half, or exactly on the middle, the caret goes after the character; after a
  // right-to-left character on its left half. Such a character has the next one of its word
  // against its left edge, or the one before against its right edge.
  const Rect& next = characters.GetItem(index + 1)->Bounds();
  // The direction is read from the neighbours' edges. If the next character ends where this one
  // starts, the text runs to the left; if the next one touches neither way, the previous character
  // is asked instead.
  bool right_to_left = false;
  if (next.right == bounds.left && next.left < bounds.left) {
    right_to_left = true;
  } else if (next.left != bounds.right && index > 0) {
    const Rect& previous = characters.GetItem(index - 1)->Bounds();
    right_to_left = previous.left == bounds.right && previous.right > bounds.right;
  }
  // Both are distances from the point, to the edge where the character begins and to the edge
  // where it ends. For 100..110 read left to right, x = 104 gives 4 against 6 and stays, while x =
  // 105 gives 5 against 5 and moves on. Read right to left, x = 103 gives 7 against 3 and moves
  // on.
  const int64_t after = right_to_left ? int64_t{bounds.right} - x : int64_t{x} - bounds.left;
  const int64_t before = right_to_left ? int64_t{x} - bounds.left : int64_t{bounds.right} - x;
  if (after >= before) {
    result_.SetCharacter(characters.GetItem(index + 1));
    // The recorded character is now the neighbour of the one under the point, so the match is no
    // longer exact.
    result_.SetAccuracy(result_.Accuracy() & ~kExactCharacter);
  }
}

bool BoxHitTestCalculator::CalcTableHitTest(TableViewInfo& table, bool strict_match) {
  // The outermost table takes its strictness from the request; tables nested in its cells are
  // always searched strictly.
  return CalcTableHitTestCore(table, strict_match, (request_.accuracy & kExactTableRow) != 0,
                              (request_.accuracy & kExactTableCell) != 0);
}

// Finds the table row, then the cell, then the text row in the cell, trying tables nested in the
// cell first. Returns false if no row or cell fits, and the caller may then fall back on something
// else.
bool BoxHitTestCalculator::CalcTableHitTestCore(TableViewInfo& table, bool strict_match,
                                                bool strict_row, bool strict_cell) {
  TableRowViewInfoCollection& rows = table.Rows();
  if (rows.IsEmpty()) return false;
  const Point& point = request_.logical_point;
  const int32_t last_model_row = table.GetTable().Rows().Count() - 1;
  const int32_t row_index = FastHitTestIndexCore(
      rows.Count(),
      [&](int32_t i) {
        const TableRowViewInfoBase& row = *rows.GetItem(i);
        const TableCellVerticalAnchor* top = row.TopAnchor();
        const TableCellVerticalAnchor* bottom = row.BottomAnchor();
        // A row lacking an anchor has no height to compare and is treated as lying beyond the
        // point, which sends the search to earlier rows.
        if (!top || !bottom) return 1;
        if (point.y < top->VerticalPosition()) return 1;
        int64_t limit = bottom->VerticalPosition();
        // Below the table's last row, its bottom borders and margins still belong to it.
        if (row.RowIndex() == last_model_row) limit += bottom->BottomTextIndent();
        return point.y > limit ? -1 : 0;
      },
      strict_row);
  if (row_index < 0) {
    result_.SetTableRow(nullptr);
    return false;
  }
  TableRowViewInfoBase& row = *rows.GetItem(row_index);
  const TableCellViewInfoCollection& cells = row.Cells();
  const int32_t cell_index = FastHitTestIndexCore(
      cells.Count(),
      [&](int32_t i) {
        const TableCellViewInfo& cell = *cells.GetItem(i);
        // Both edges belong to the cell, unlike those of a box, so a point on a shared border fits
        // two cells and the one the search meets first wins.
        if (point.x < cell.Left()) return 1;
        return int64_t{point.x} > int64_t{cell.Left()} + cell.Width() ? -1 : 0;
      },
      strict_cell);
  if (cell_index < 0) {
    result_.SetTableCell(nullptr);
    return false;
  }
  TableCellViewInfo& cell = *cells.GetItem(cell_index);
  // A point left of the cell, possible when the cell is only the nearest one, cannot be inside a
  // nested table. The nested search is strict so that a point beside the inner table falls back to
  // the outer cell's own text.
  if (point.x >= cell.Left()) {
    for (const Ref<TableViewInfo>& inner : cell.InnerTables())
      if (CalcTableHitTestCore(*inner, strict_match, true, true)) return true;
  }
  // Recorded after the nested tables were tried, because a failed try there may have cleared the
  // row or the cell in the result.
  RaiseLevel(result_, Level::TableRow, kExactTableRow, strict_match);
  result_.SetTableRow(&row);
  RaiseLevel(result_, Level::TableCell, kExactTableCell, strict_match);
  result_.SetTableCell(&cell);
  Column* column = result_.GetColumn();
  // The cell counts as found even without a column; just its text cannot be searched, since the
  // cell's rows are looked up in the column.
  if (!column) return true;
  // The search is confined to this cell's rows. Cells side by side have rows at the same heights,
  // so a search by height over the whole column could end in a neighbouring cell.
  RowCollection cell_rows;
  for (Row* text_row : cell.GetRows(*column)) cell_rows.Add(text_row);
  ProcessRowCollection(cell_rows);
  return true;
}

}  // namespace qw
