/*
 * Keeps the document's selected ranges as a list that callers can read, extend, cut and clear.
 * Ranges coming in are turned into log position spans, sorted, clipped, merged, cut at table rows
 * and cells, and grouped into blocks of matching rows. The blocks are then checked against each
 * other, the present selection and the table rules. Add, Delete and Unselect finish these checks
 * before they open a model update, so a refused call leaves the selection as it was. The items are
 * changed inside that update, and the change is reported before it closes.
 */
#include "api/selections.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "api/api_errors.h"
#include "api/native_document.h"
#include "base/exception.h"
#include "model/core/document_model_position.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"

namespace qw {

namespace {

constexpr std::u16string_view kEmptyCollection = u"Cannot add an empty collection.";
constexpr std::u16string_view kNoCharacter =
    u"The selection should contain at least one character.";
constexpr std::u16string_view kCurrentIntersects =
    u"Current selection and the specified selection intersect.";
constexpr std::u16string_view kRangesIntersect = u"Specified selections intersect.";
constexpr std::u16string_view kMoreThanOneRow =
    u"A selection range should include not more than one row";
constexpr std::u16string_view kFirstCellMerged =
    u"The first cell in the selected range continues the vertical merge, which is not allowed in "
    u"a selection collection.";
constexpr std::u16string_view kLastCellMerged =
    u"The last cell in the selected range continues the vertical merge, which is not allowed in "
    u"a selection collection.";
constexpr std::u16string_view kCellsCut = u"Partially selected cells are not allowed.";
constexpr std::u16string_view kWholeRow =
    u"The selection extends outside the table, so the entire row must be selected.";
constexpr std::u16string_view kBadIndex =
    u"Index was out of range. Must be non-negative and less than the size of the selection "
    u"collection.";
constexpr std::u16string_view kCannotRemoveCaret = u"Cannot remove caret.";
constexpr std::u16string_view kEmptyRange = u"Range cannot be empty.";

// A range as two log positions, start not after end.
struct Span {
  int32_t start = 0;
  int32_t end = 0;
  // Meaningful for a span whose start is not after its end. Unselect also stores backward items in
  // spans, and puts them in order before they are checked.
  int32_t Length() const { return end - start; }
};

// Where a segment stands in its block. SameTableRules tests the first cell's vertical merge for
// Alone and First and the last cell's for Alone and Last, so the rows between may lie in continued
// cells.
enum class Place : uint8_t { Alone, First, Middle, Last };

using Block = std::vector<Span>;

// The ends are ordered here, so a range given backward, 9 to 4, becomes 4..9.
Span SpanOf(const IRichEditDocumentRange& range) {
  const int32_t a = range.Start()->ToInt();
  const int32_t b = range.End()->ToInt();
  return {std::min(a, b), std::max(a, b)};
}

Span SpanOf(const SelectionItem& item) { return {item.NormalizedStart(), item.NormalizedEnd()}; }

// Stable, so spans with the same start keep the order they were given in.
void SortSpans(std::vector<Span>& spans) {
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.start < b.start; });
}

// Touching ranges do not intersect; `first` is the earlier of the two.
bool RangesIntersect(const Span& first, const Span& second) {
  // Ends are exclusive: 0..5 and 5..8 fail all three tests. Together the tests also find an
  // overlap when the arguments come in the other order, which ValidateRange needs, since the
  // selected item it passes first may lie after the range.
  const bool starts_inside = first.start <= second.start && second.start < first.end;
  const bool ends_inside = first.start < second.end && second.end <= first.end;
  const bool covers = second.start <= first.start && first.end <= second.end;
  return starts_inside || ends_inside || covers;
}

int32_t LevelOf(const TableCell* cell) { return cell->Table()->NestedLevel(); }

// Climbs through the parent cells to the cell of the given nesting level that holds this one. A
// cell of level 2 asked for level 0 takes two steps. The result is null outside tables, for a
// negative level, and for a cell that already lies above the level.
TableCell* CellAtLevel(TableCell* cell, int32_t level) {
  if (cell == nullptr || level < 0 || LevelOf(cell) < level) return nullptr;
  while (cell != nullptr && LevelOf(cell) > level) cell = cell->Table()->ParentCell();
  return cell;
}

// True at any depth, unlike IsParentOf, which looks one table up. The climb stops once it reaches
// the outer cell's level, as nothing from there on can lie inside that cell.
bool IsNestedIn(const TableCell* outer, const TableCell* inner) {
  if (outer == inner || outer->Table() == inner->Table()) return false;
  const int32_t outer_level = LevelOf(outer);
  if (LevelOf(inner) <= outer_level) return false;
  for (const qw::Table* table = inner->Table(); table->NestedLevel() > outer_level;) {
    const TableCell* parent = table->ParentCell();
    if (parent == nullptr) return false;
    if (parent == outer) return true;
    table = parent->Table();
  }
  return false;
}

// The innermost table that holds both cells, or null when their outermost tables differ. The
// deeper cell is lifted first, so that the climb in step compares tables of equal level.
qw::Table* CommonTable(TableCell* a, TableCell* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  if (LevelOf(a) > LevelOf(b))
    a = CellAtLevel(a, LevelOf(b));
  else
    b = CellAtLevel(b, LevelOf(a));
  while (a->Table() != b->Table() && a->Table()->ParentCell() != nullptr &&
         b->Table()->ParentCell() != nullptr) {
    a = a->Table()->ParentCell();
    b = b->Table()->ParentCell();
  }
  return a->Table() == b->Table() ? a->Table() : nullptr;
}

// Two cells brought to comparable levels.
std::pair<TableCell*, TableCell*> NormalizeCells(TableCell* a, TableCell* b) {
  // Yields a pair that the row and cell rules can compare. A missing cell stays null and the other
  // is lifted to its outermost table; without a common table both are lifted that far. If one cell
  // contains the other, the inner one is lifted to the table directly inside the outer: a cell of
  // level 0 and one of level 2 within it give levels 0 and 1.
  if (a == nullptr && b == nullptr) return {nullptr, nullptr};
  if (a == nullptr) return {nullptr, CellAtLevel(b, 0)};
  if (b == nullptr) return {CellAtLevel(a, 0), nullptr};
  if (a->Table() == b->Table()) return {a, b};
  const qw::Table* common = CommonTable(a, b);
  if (common == nullptr) return {CellAtLevel(a, 0), CellAtLevel(b, 0)};
  if (IsNestedIn(a, b)) return {a, CellAtLevel(b, LevelOf(a) + 1)};
  if (IsNestedIn(b, a)) return {CellAtLevel(a, LevelOf(b) + 1), b};
  const int32_t level = common->NestedLevel();
  TableCell* na = CellAtLevel(a, level);
  TableCell* nb = CellAtLevel(b, level);
  // Both cells lie in separate tables inside one cell of the common table. Going one level deeper
  // keeps them apart, where the common level would give the same cell twice.
  if (na == nb) return {CellAtLevel(a, level + 1), CellAtLevel(b, level + 1)};
  return {na, nb};
}

// Cells that continue a vertical merge are passed over; the cell that begins the merge counts.
// Null when the whole row continues merges from above.
TableCell* FirstUnmergedCell(const TableRow& row) {
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    if (row.GetCell(i)->VerticalMerging() != MergingState::Continue) return row.GetCell(i);
  }
  return nullptr;
}

TableCell* LastUnmergedCell(const TableRow& row) {
  for (int32_t i = row.CellCount(); i-- > 0;) {
    if (row.GetCell(i)->VerticalMerging() != MergingState::Continue) return row.GetCell(i);
  }
  return nullptr;
}

// Null counts as not continued, so a cell that may be missing can be passed unchecked.
bool IsContinued(const TableCell* cell) {
  return cell != nullptr && cell->VerticalMerging() == MergingState::Continue;
}

bool IsParentOf(const TableCell* cell, const TableCell* inner) {
  return cell != nullptr && inner != nullptr && inner->Table()->ParentCell() == cell;
}

// The table questions of one story.
class StoryCells {
 public:
  explicit StoryCells(qw::PieceTable& story, bool is_main) : story_(story) {
    // With a document end of 100 the limit is 101 in the main story and 100 in any other.
    limit_ = story.DocumentEndLogPosition() + (is_main ? 1 : 0);
  }

  // The last position a range may reach: one past the final mark in the main story.
  int32_t Limit() const { return limit_; }

  // The innermost cell holding the position; none at the story's limit.
  TableCell* CellAt(int32_t log_position) const {
    // Positions outside 0 .. limit - 1 give null, so callers may ask for end or end - 1 without
    // testing the bounds first.
    if (log_position >= limit_ || log_position < 0) return nullptr;
    const int32_t index = story_.FindParagraphIndex(log_position);
    if (index < 0) return nullptr;
    return AsTableCell(story_.GetTableCell(index));
  }

  int32_t CellStart(const TableCell* cell) const {
    return story_.Paragraphs()[cell->StartParagraphIndex()]->LogPosition();
  }
  int32_t RowStart(const TableRow& row) const { return CellStart(row.FirstCell()); }
  int32_t TableStart(const qw::Table& table) const { return RowStart(*table.FirstRow()); }
  // One past the last paragraph of the table's last cell, which makes it an exclusive end for a
  // segment holding the rest of the table.
  int32_t AfterTable(const qw::Table& table) const {
    const TableCell* last = table.LastRow()->LastCell();
    return story_.Paragraphs()[last->EndParagraphIndex()]->EndLogPosition() + 1;
  }

  // Assumes that the position belongs to the cell and tests whether it misses the cell's first
  // position. A null cell has no start to miss.
  bool StartsInsideCell(const TableCell* cell, int32_t log_position) const {
    return cell != nullptr && log_position != CellStart(cell);
  }

  // Whether a range with this exclusive end stops short of the cell. With a cell starting at 20,
  // an end of 20 does; an end of 21 has position 20 selected and does not. The cell must not be
  // null.
  bool EndsBeforeCell(TableCell* cell, int32_t end) const {
    if (end == CellStart(cell)) return true;
    return cell != NormalizeCells(cell, CellAt(end - 1)).second;
  }

  // The cell holding the last selected position, which differs from b when the range merely
  // touches b's start. With cells starting at 10 and 20, an end of 20 gives the first cell and an
  // end of 25 the second. Without b the innermost cell is returned, not lifted to a's level.
  TableCell* LastSelectedCell(TableCell* a, TableCell* b, int32_t end) const {
    if (b == nullptr) return CellAt(end - 1);
    if (!EndsBeforeCell(b, end)) return b;
    TableCell* before = CellAt(end - 1);
    if (a != nullptr && before != nullptr) return NormalizeCells(a, before).second;
    return before;
  }

  // The cell a range ends in, for grouping ranges into blocks.
  TableCell* EndCellForGrouping(int32_t end) const {
    // An end on a cell's first position belongs to the cell before it. An end outside tables on a
    // paragraph's start also looks one position back, so a segment that closes its table still
    // ends in the table's last cell. At the story's limit there is no cell.
    TableCell* cell = CellAt(end);
    if (cell != nullptr) return end == CellStart(cell) ? CellAt(end - 1) : cell;
    if (end == limit_ || end < 0 || end > story_.DocumentEndLogPosition()) return nullptr;
    const int32_t index = story_.FindParagraphIndex(end);
    if (index >= 0 && story_.Paragraphs()[index]->LogPosition() == end) return CellAt(end - 1);
    return nullptr;
  }

  int32_t RunIndexAt(int32_t log_position) const {
    // A range may end at the limit, which in the main story is one past the document end, so the
    // position is brought back to one that has a run.
    const int32_t at = std::clamp(log_position, 0, story_.DocumentEndLogPosition());
    return DocumentModelPosition::FromLogPosition(&story_, at).RunIndex();
  }

 private:
  qw::PieceTable& story_;
  int32_t limit_ = 0;
};

// Segments of `range` cut at the starts of rows first..last of the table, and after the table.
void SplitRows(const StoryCells& cells, const Span& range, const qw::Table& table, int32_t first,
               int32_t last, std::vector<Span>& out) {
  // With rows starting at 10, 20 and 30 and the table ending at 40, the range 10..50 cut for rows
  // 1 to 2 gives 10..20, 20..30, 30..40 and 40..50. The last piece pushed is the remainder, which
  // the walk over sibling tables in SplitAtRows takes up again.
  int32_t from = range.start;
  last = std::min(last, table.Rows().Count() - 1);
  for (int32_t row = std::max(first, 0); row <= last; ++row) {
    const int32_t cut = cells.RowStart(*table.Rows().GetItem(row));
    // A row start at or before the current piece would make an empty segment, and one at or past
    // the range's end has nothing left to cut.
    if (cut <= from) continue;
    if (cut >= range.end) break;
    out.push_back({from, cut});
    from = cut;
  }
  if (from >= range.end) return;
  const int32_t after = cells.AfterTable(table);
  if (after > from && after < range.end) {
    out.push_back({from, after});
    from = after;
  }
  out.push_back({from, range.end});
}

int32_t RowOf(const TableCell* cell) { return cell->RowIndex(); }
int32_t LastRowOf(const qw::Table& table) { return table.Rows().Count() - 1; }

// Cuts one range at the row starts it crosses, choosing the table and rows from the cells at its
// two ends. Each path appends to `out`, with the range unchanged where no cut applies, so
// SplitAtCellBoundaries can tell from the count whether anything was split.
void SplitAtRows(const StoryCells& cells, const Span& range, std::vector<Span>& out) {
  TableCell* a = cells.CellAt(range.start);
  TableCell* b = cells.CellAt(range.end);
  // Covers two positions in one cell and also two outside any table, so a range from text to text
  // keeps the tables between them whole.
  if (a == b) {
    out.push_back(range);
    return;
  }
  const auto [na, nb] = NormalizeCells(a, b);
  TableCell* z = cells.LastSelectedCell(na, nb, range.end);
  // The range touches the next cell at most at its start, so there is no row to cut.
  if (z == na) {
    out.push_back(range);
    return;
  }
  if (na != nullptr && z != nullptr) {
    qw::Table& table_a = *na->Table();
    qw::Table& table_z = *z->Table();
    if (&table_a == &table_z) {
      if (na->Row() == z->Row())
        out.push_back(range);
      else
        SplitRows(cells, range, table_a, RowOf(na) + 1, RowOf(z), out);
    } else if (table_a.ParentCell() == table_z.ParentCell()) {
      // The tables are neighbours at one level. The first is cut from the row after na to its end,
      // and the remainder is then cut table by table.
      std::vector<Span> segments;
      SplitRows(cells, range, table_a, RowOf(na) + 1, LastRowOf(table_a), segments);
      // Walk the following tables of the same level up to the one the range ends in; every step
      // moves forward in the story, so the walk ends.
      for (int32_t guard = 0; !segments.empty() && guard <= range.Length(); ++guard) {
        Span segment = segments.back();
        segments.pop_back();
        TableCell* o = cells.CellAt(segment.start);
        TableCell* t = nullptr;
        // The remainder may begin directly in another table, which is then cut next. If it begins
        // in text, everything up to z's table is split off as one segment and the walk goes on at
        // z.
        if (o != nullptr && LevelOf(o) >= table_a.NestedLevel()) {
          t = CellAtLevel(o, table_a.NestedLevel());
        } else {
          const int32_t cut = cells.TableStart(table_z);
          if (cut > segment.start && cut < segment.end) {
            segments.push_back({segment.start, cut});
            segment.start = cut;
          }
          t = z;
        }
        const qw::Table& table_t = *t->Table();
        const int32_t last_row = &table_t == &table_z ? RowOf(z) : LastRowOf(table_t);
        // The segment already starts at this table's first row, so cutting begins with row 1.
        SplitRows(cells, segment, table_t, 1, last_row, segments);
        if (&table_t == &table_z) break;
      }
      out.insert(out.end(), segments.begin(), segments.end());
    } else if (IsParentOf(na, z)) {
      // The range goes from a cell's own text into a table inside it. Row 0 is included so that
      // the text before the inner table becomes a segment of its own.
      SplitRows(cells, range, table_z, 0, RowOf(z), out);
    } else if (IsParentOf(z, na)) {
      // The range leaves an inner table for the cell around it: the rows after na are cut, then
      // the place where the table ends.
      SplitRows(cells, range, table_a, RowOf(na) + 1, LastRowOf(table_a), out);
    } else {
      out.push_back(range);
    }
  } else if (na != nullptr) {
    // The range runs out of the table into text, so the rows after na and the table's end are cut.
    SplitRows(cells, range, *na->Table(), RowOf(na) + 1, LastRowOf(*na->Table()), out);
  } else if (z != nullptr) {
    // The range comes from text into the table, so its first row is a cut as well.
    SplitRows(cells, range, *z->Table(), 0, RowOf(z), out);
  } else {
    out.push_back(range);
  }
}

// Cuts at rows first and then at the cell a range ends inside. With cells of one row starting at
// 10, 20 and 30, the range 10..35 gives 10..30 and 30..35: whole cells apart from the part of the
// last one. The second part goes through both steps again; it is shorter than what it came from,
// so the loop ends.
std::vector<Span> SplitAtCellBoundaries(const StoryCells& cells, std::vector<Span> pending) {
  std::vector<Span> result;
  while (!pending.empty()) {
    // A piece may cross rows of another table that its first cut did not reach, so the row cuts
    // repeat until a pass adds no segment.
    for (size_t count = 0; count != pending.size();) {
      count = pending.size();
      std::vector<Span> split;
      for (const Span& range : pending) SplitAtRows(cells, range, split);
      pending = std::move(split);
    }
    std::vector<Span> rest;
    for (const Span& range : pending) {
      const auto [na, nb] = NormalizeCells(cells.CellAt(range.start), cells.CellAt(range.end));
      // A cut is due when the range really reaches into nb. One that stops at nb's start already
      // ends on a cell boundary.
      if (na != nullptr && nb != nullptr && na != nb &&
          cells.LastSelectedCell(na, nb, range.end) == nb) {
        const int32_t cut = cells.CellStart(nb);
        if (cut > range.start && cut < range.end) {
          result.push_back({range.start, cut});
          rest.push_back({cut, range.end});
          continue;
        }
      }
      result.push_back(range);
    }
    pending = std::move(rest);
  }
  // The parts cut off in later passes were appended behind earlier results, so the story order has
  // to be restored for grouping.
  SortSpans(result);
  return result;
}

// Adds up the column spans from one cell to the other, both included: spans of 2 and 1 give 3.
// Cells are taken from the first cell's row, and the count stops at that row's end.
int32_t ColumnSpanOf(const TableCell* from, const TableCell* to) {
  int32_t span = 0;
  const TableRow& row = *from->Row();
  for (int32_t i = from->IndexInRow(); i <= to->IndexInRow() && i < row.CellCount(); ++i)
    span += row.GetCell(i)->ColumnSpan();
  return span;
}

// Gathers segments that select the same cells in consecutive rows of a table. Cells 1 to 2
// selected in rows 2, 3 and 4 make one block of three; a segment that fits no block makes one
// alone. The segments must be in story order, since each is compared with the one before it.
std::vector<Block> GroupIntoBlocks(const StoryCells& cells, const std::vector<Span>& segments) {
  std::vector<Block> blocks;
  const auto pair_of = [&](const Span& segment) {
    return NormalizeCells(cells.CellAt(segment.start), cells.EndCellForGrouping(segment.end));
  };
  for (size_t i = 0; i < segments.size();) {
    Block block{segments[i]};
    const auto [first_a, first_b] = pair_of(segments[i]);
    ++i;
    if (first_a != nullptr && first_b != nullptr && first_a->Row() == first_b->Row()) {
      const int32_t cell_count = first_b->IndexInRow() - first_a->IndexInRow();
      const int32_t column_span = ColumnSpanOf(first_a, first_b);
      TableCell* current = first_a;
      for (; i < segments.size(); ++i) {
        const auto [u, v] = pair_of(segments[i]);
        if (u == nullptr || v == nullptr || u->Row() != v->Row()) break;
        const auto [cu, cc] = NormalizeCells(u, current);
        if (cu == nullptr || cc == nullptr || cu->Table() != cc->Table()) break;
        if (cu->RowIndex() != cc->RowIndex() + 1) break;
        // Rows may divide their width differently, so an equal number of cells or an equal column
        // span is enough.
        if (v->IndexInRow() - u->IndexInRow() != cell_count && ColumnSpanOf(u, v) != column_span)
          break;
        if (u->IndexInRow() != first_a->IndexInRow()) break;
        block.push_back(segments[i]);
        // The row test compares with the segment just added, while the width and first cell stay
        // those of the block's first segment.
        current = u;
      }
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

Place PlaceIn(const Block& block, size_t index) {
  if (block.size() == 1) return Place::Alone;
  if (index == 0) return Place::First;
  return index + 1 == block.size() ? Place::Last : Place::Middle;
}

// For a range that starts in a table and runs out of it. It must start exactly at the first cell
// of its row that does not continue a vertical merge: if cell 0 continues one, starting at cell 1
// is accepted.
void LeavingRules(const StoryCells& cells, const TableCell* a, int32_t start) {
  if (a != FirstUnmergedCell(*a->Row()))
    ThrowInvalidOperationException(IsContinued(a) ? kFirstCellMerged : kWholeRow);
  if (cells.StartsInsideCell(a, start)) ThrowInvalidOperationException(kCellsCut);
}

// For a range that ends in a table it did not start in. The last cell it selects must be the row's
// last one that does not continue a vertical merge. That cell is the one before b, or without b
// the one at end - 1, lifted to the reference cell's level when there is one.
void EnteringRules(const StoryCells& cells, TableCell* b, int32_t end, TableCell* reference) {
  TableCell* x = nullptr;
  if (b == nullptr) {
    x = cells.CellAt(end - 1);
    if (reference != nullptr && x != nullptr) x = NormalizeCells(reference, x).second;
  }
  if (cells.StartsInsideCell(b, end)) ThrowInvalidOperationException(kCellsCut);
  const TableCell* last = b != nullptr ? b->Previous() : x;
  if (last == nullptr) return;
  if (IsContinued(last)) ThrowInvalidOperationException(kLastCellMerged);
  if (last != LastUnmergedCell(*last->Row())) ThrowInvalidOperationException(kWholeRow);
}

// For a range within one table: it must stay in one row and have its ends on cell boundaries.
void SameTableRules(const StoryCells& cells, TableCell* a, TableCell* b, const Span& range,
                    Place place) {
  const int32_t first_row = RowOf(a);
  int32_t last_row = 0;
  if (b != nullptr) {
    last_row = RowOf(b);
    // An end on the first position of a row selects nothing of that row. With b first in row 4 the
    // last row is 3.
    if (b->IsFirstCellInRow() && range.end == cells.CellStart(b)) --last_row;
  } else {
    const TableCell* before = cells.CellAt(range.end - 1);
    last_row = before != nullptr ? RowOf(before) : first_row;
  }
  if (first_row != last_row) ThrowInvalidOperationException(kMoreThanOneRow);
  if (IsContinued(a) && (place == Place::Alone || place == Place::First))
    ThrowInvalidOperationException(kFirstCellMerged);
  if (cells.StartsInsideCell(a, range.start) || cells.StartsInsideCell(b, range.end))
    ThrowInvalidOperationException(kCellsCut);
  if (place == Place::Alone || place == Place::Last) {
    const TableCell* last = b != nullptr ? b->Previous() : cells.CellAt(range.end - 1);
    if (IsContinued(last)) ThrowInvalidOperationException(kLastCellMerged);
  }
}

void ValidateTableSelection(const StoryCells& cells, const Span& range, Place place) {
  TableCell* a = cells.CellAt(range.start);
  TableCell* b = cells.CellAt(range.end);
  // Inside a single cell, or with both ends outside tables, any range is allowed.
  if (a == b) return;
  auto [na, nb] = NormalizeCells(a, b);
  TableCell* z = cells.LastSelectedCell(na, nb, range.end);
  if (na == nullptr && nb == nullptr && z == nullptr) return;
  // The range covers text of na and stops where a table inside na begins, so it selects none of
  // that table.
  if (na == z && nb != nullptr && IsParentOf(na, nb)) return;
  // An nb touched just at its start is dropped, and the rules then read the last cell from end -
  // 1. An nb that stays has been entered past its start, which SameTableRules and EnteringRules
  // refuse.
  if (z != nb) nb = nullptr;
  if (na != nullptr && z != nullptr) {
    if (na->Table() == z->Table()) {
      SameTableRules(cells, na, nb, range, place);
    } else if (na->Table()->ParentCell() == z->Table()->ParentCell()) {
      // Two neighbouring tables: the range leaves one and enters the other, so both sets of rules
      // hold. na serves as reference when nb is missing, to lift the last cell to the same level.
      LeavingRules(cells, na, range.start);
      EnteringRules(cells, nb, range.end, nb == nullptr ? na : nullptr);
    } else if (IsParentOf(na, z)) {
      EnteringRules(cells, nb, range.end, nullptr);
    } else if (IsParentOf(z, na)) {
      LeavingRules(cells, na, range.start);
    }
  } else if (na != nullptr) {
    LeavingRules(cells, na, range.start);
  } else if (z != nullptr) {
    EnteringRules(cells, nb, range.end, nullptr);
  }
}

// `skip_current` is for Delete and Unselect, whose ranges come from the current items and would
// intersect them. Empty items are ignored, so a caret inside the new range does not block it.
void ValidateRange(const StoryCells& cells, const Selection& selection, const Span& range,
                   Place place, bool skip_current) {
  if (!skip_current) {
    for (int32_t i = 0; i < selection.Count(); ++i) {
      const Span item = SpanOf(*selection.GetItem(i));
      if (item.Length() > 0 && RangesIntersect(item, range))
        ThrowInvalidOperationException(kCurrentIntersects);
    }
  }
  ValidateTableSelection(cells, range, place);
}

// Compares each segment with those after it, which covers every pair once, and then checks it
// alone. The first broken rule raises.
void ValidateRanges(const StoryCells& cells, const Selection& selection,
                    const std::vector<Block>& blocks, bool skip_current) {
  for (size_t b = 0; b < blocks.size(); ++b) {
    for (size_t i = 0; i < blocks[b].size(); ++i) {
      const Span& range = blocks[b][i];
      for (size_t j = i + 1; j < blocks[b].size(); ++j) {
        if (RangesIntersect(range, blocks[b][j])) ThrowInvalidOperationException(kRangesIntersect);
      }
      for (size_t later = b + 1; later < blocks.size(); ++later) {
        for (const Span& other : blocks[later]) {
          if (RangesIntersect(range, other)) ThrowInvalidOperationException(kRangesIntersect);
        }
      }
      ValidateRange(cells, selection, range, PlaceIn(blocks[b], i), skip_current);
    }
  }
}

// Works in a fixed order: 5..10, 0..5 and 12..12 are sorted, the touching two become 0..10, and
// the empty one is dropped. Clipping comes before dropping because a range wholly past the limit
// becomes empty by it. The result may be empty, which Add refuses.
std::vector<Block> NormalizeRanges(const StoryCells& cells, std::vector<Span> ranges) {
  SortSpans(ranges);
  // ClipToStoryEnd; a position before the story's start is taken as its start.
  for (Span& range : ranges) {
    range.start = std::clamp(range.start, 0, cells.Limit());
    range.end = std::clamp(range.end, 0, cells.Limit());
  }
  // MergeAdjacentRanges
  std::vector<Span> merged;
  for (const Span& range : ranges) {
    // Joins ranges that touch exactly. Overlapping ones stay separate, so that ValidateRanges can
    // raise for them.
    if (!merged.empty() && merged.back().end == range.start)
      merged.back().end = range.end;
    else
      merged.push_back(range);
  }
  // DropEmptyRanges
  std::erase_if(merged, [](const Span& range) { return range.Length() == 0; });
  return GroupIntoBlocks(cells, SplitAtCellBoundaries(cells, std::move(merged)));
}

Selection& SelectionOf(NativeDocument& document) {
  return static_cast<Selection&>(document.SimpleModel().Selection());
}

// Falls back to the document's own piece table when the model's active one is not a
// qw::PieceTable.
qw::PieceTable& ActiveStory(NativeDocument& document) {
  auto* active = dynamic_cast<qw::PieceTable*>(document.SimpleModel().ActivePieceTable());
  return active != nullptr ? *active : document.PieceTable();
}

// A range of the story being edited, made in its present life, as the document's SetSelection
// takes it; any other raises before the selection changes.
void CheckActiveStoryRange(NativeDocument& document, const IRichEditDocumentRange& range) {
  const NativeDocumentRange& native = NativeSubDocument::AsNativeRange(range);
  const qw::PieceTable& story = ActiveStory(document);
  for (const DocumentPositionPtr& end : {native.Start(), native.End()}) {
    if (!end) ThrowInvalidOperationException(kOtherDocumentMessage);
    const NativeDocumentPosition& position = NativeSubDocument::AsNativePosition(*end);
    // Tested before the position's story is compared, so an outdated position raises its own
    // message.
    if (!position.IsCurrent()) ThrowInvalidOperationException(kNotValidMessage);
    if (position.Position().PieceTable() != &story)
      ThrowInvalidOperationException(kOtherDocumentMessage);
  }
}

StoryCells CellsOf(NativeDocument& document) {
  qw::PieceTable& story = ActiveStory(document);
  return StoryCells(story, &story == document.SimpleModel().MainPieceTable());
}

bool IsCaret(const Selection& selection) {
  return selection.Count() == 1 && selection.First()->Length() == 0;
}

// Opens one model update, and reports the selection change over the runs when it closes.
class SelectionChange {
 public:
  // The run indexes are taken here, before the items change, so create this object ahead of the
  // first edit.
  SelectionChange(NativeDocument& document, const StoryCells& cells, int32_t from, int32_t to)
      : model_(document.SimpleModel()),
        story_(ActiveStory(document)),
        first_run_(cells.RunIndexAt(from)),
        last_run_(cells.RunIndexAt(to)) {
    model_.BeginUpdate();
  }
  // Closes the update on every way out, also when an exception passes through. Report has to be
  // called explicitly before that.
  ~SelectionChange() { model_.EndUpdate(); }
  SelectionChange(const SelectionChange&) = delete;
  SelectionChange& operator=(const SelectionChange&) = delete;

  void Report() {
    using A = DocumentModelChangeAction;
    model_.ApplyChangesCore(story_, {A::Redraw, A::ResetSelectionLayout, A::RaiseSelectionChanged},
                            first_run_, last_run_);
  }

 private:
  SimpleDocumentModel& model_;
  qw::PieceTable& story_;
  int32_t first_run_;
  int32_t last_run_;
};

// The start may lie after the end: Unselect passes backward items this way to keep their
// direction.
void AddItem(Selection& selection, qw::PieceTable& story, int32_t start, int32_t end) {
  auto item = std::make_unique<SelectionItem>(&story);
  item->SetStart(start);
  item->SetEnd(end);
  selection.AddSelection(std::move(item));
}

// Every item but the first goes; the first becomes a caret at its start.
void CollapseToFirst(Selection& selection) {
  while (selection.Count() > 1) selection.Delete(selection.Count() - 1);
  // Needs at least one item. For a backward item the caret lands on the higher position, since
  // that is its start.
  SelectionItem& first = *selection.First();
  first.SetEnd(first.Start());
}

}  // namespace

// Needs a document already held by a shared_ptr, as weak_from_this gives an empty pointer
// otherwise. The generation ties the collection to the content present now.
NativeSelectionCollection::NativeSelectionCollection(NativeDocument& document)
    : document_(&document), alive_(document.weak_from_this()), generation_(document.Generation()) {}

// Each public call gets the document through here, so the bare pointer is used after the weak
// pointer has shown that the object still lives.
NativeDocument& NativeSelectionCollection::Document() const {
  const std::shared_ptr<NativeSubDocument> alive = alive_.lock();
  // The document object rebuilt over new content hands out a new collection.
  if (!alive || !alive->IsValid() || alive->Generation() != generation_)
    ThrowInvalidOperationException(kNotValidMessage);
  return *document_;
}

int32_t NativeSelectionCollection::Count() { return SelectionOf(Document()).Count(); }

DocumentRangePtr NativeSelectionCollection::GetItem(int32_t index) {
  NativeDocument& document = Document();
  const Selection& selection = SelectionOf(document);
  if (index < 0 || index >= selection.Count()) ThrowInvalidOperationException(kBadIndex);
  // The range handed out runs forward even when the item is backward.
  const Span span = SpanOf(*selection.GetItem(index));
  return document.ActiveSubDocument()->CreateRange(span.start, span.Length());
}

int32_t NativeSelectionCollection::Add(const DocumentRangePtr& range) {
  Add(std::vector<DocumentRangePtr>{range});
  // The index of the last item. A range cut at table rows adds several items, and the index then
  // names the last of them.
  return Count() - 1;
}

void NativeSelectionCollection::Add(const std::vector<DocumentRangePtr>& ranges) {
  NativeDocument& document = Document();
  if (ranges.empty()) ThrowInvalidOperationException(kEmptyCollection);
  std::vector<Span> spans;
  for (const DocumentRangePtr& range : ranges) {
    // A null entry is answered with the same message as an empty collection.
    if (!range) ThrowInvalidOperationException(kEmptyCollection);
    CheckActiveStoryRange(document, *range);
    spans.push_back(SpanOf(*range));
  }
  const StoryCells cells = CellsOf(document);
  Selection& selection = SelectionOf(document);
  const std::vector<Block> blocks = NormalizeRanges(cells, std::move(spans));
  // Nothing is left when all ranges were empty or lay past the story's limit.
  if (blocks.empty()) ThrowInvalidOperationException(kNoCharacter);
  // All blocks are checked before the update opens, so a bad later range does not leave the
  // earlier ones added.
  ValidateRanges(cells, selection, blocks, false);

  qw::PieceTable& story = ActiveStory(document);
  // The blocks are in story order, so the first start and the last end enclose everything added.
  SelectionChange change(document, cells, blocks.front().front().start, blocks.back().back().end);
  for (const Block& block : blocks) {
    for (size_t i = 0; i < block.size(); ++i) {
      ValidateRange(cells, selection, block[i], PlaceIn(block, i), false);
      // Read before the new item joins, because afterwards the count is 2 and the caret would not
      // be recognised. The caret is removed after the addition, so the selection keeps at least
      // one item throughout.
      const bool caret = IsCaret(selection);
      AddItem(selection, story, block[i].start, block[i].end);
      if (caret) selection.Delete(0);
    }
  }
  change.Report();
}

void NativeSelectionCollection::Clear() {
  NativeDocument& document = Document();
  Selection& selection = SelectionOf(document);
  if (selection.Count() == 0) ThrowInternalException();
  const StoryCells cells = CellsOf(document);
  // The bounds are read from the items while they still stand; collapsing them first would lose
  // the extent to redraw.
  SelectionChange change(document, cells, SpanOf(*selection.First()).start,
                         SpanOf(*selection.ActiveSelection()).end);
  CollapseToFirst(selection);
  change.Report();
}

void NativeSelectionCollection::Delete(int32_t index) {
  NativeDocument& document = Document();
  Selection& selection = SelectionOf(document);
  if (index < 0 || index >= selection.Count()) ThrowInvalidOperationException(kBadIndex);
  if (IsCaret(selection)) ThrowInvalidOperationException(kCannotRemoveCaret);
  const StoryCells cells = CellsOf(document);
  const Span deleted = SpanOf(*selection.GetItem(index));
  // The sole item is not removed but becomes a caret, so the selection does not end up empty.
  if (selection.Count() == 1) {
    SelectionChange change(document, cells, deleted.start, deleted.end);
    CollapseToFirst(selection);
    change.Report();
    return;
  }
  std::vector<Span> rest;
  for (int32_t i = 0; i < selection.Count(); ++i) {
    if (i != index) rest.push_back(SpanOf(*selection.GetItem(i)));
  }
  // The remaining items must be valid without the deleted one. If a block's first row begins a
  // vertical merge, deleting that row would leave a continued cell first, and this raises. The
  // normalized blocks serve the check; the items themselves are not rebuilt.
  ValidateRanges(cells, selection, NormalizeRanges(cells, std::move(rest)), true);
  SelectionChange change(document, cells, deleted.start, deleted.end);
  selection.Delete(index);
  change.Report();
}

void NativeSelectionCollection::Unselect(const DocumentRangePtr& range) {
  NativeDocument& document = Document();
  Selection& selection = SelectionOf(document);
  if (selection.Count() == 0) ThrowInternalException();
  // The order matters: a range of another story raises even over a caret, while a null or empty
  // range is ignored over a caret and raises otherwise.
  if (range) CheckActiveStoryRange(document, *range);
  if (IsCaret(selection)) return;
  if (!range || range->Length() == 0) ThrowInvalidOperationException(kEmptyRange);
  const Span cut = SpanOf(*range);

  // Copies keep their direction: start and end as the items have them.
  std::vector<Span> copies;
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const SelectionItem& item = *selection.GetItem(i);
    copies.push_back({item.Start(), item.End()});
  }
  // Runs from the back, so erasing or inserting at i does not shift the copies still to be
  // visited. A copy reaching over one edge of the cut is shortened there: 2..10 without 0..4
  // becomes 4..10.
  for (size_t i = copies.size(); i-- > 0;) {
    Span& copy = copies[i];
    if (copy.start == copy.end) continue;
    const bool forward = copy.start < copy.end;
    const int32_t low = std::min(copy.start, copy.end);
    const int32_t high = std::max(copy.start, copy.end);
    if (low >= cut.start && high <= cut.end) {
      copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (low < cut.start && high > cut.end) {
      // The cut lies inside the copy, which splits in two. Without 4..6, a forward 2..10 becomes
      // 2..4 and 6..10, and a backward 10..2 becomes 10..6 and 4..2.
      Span next{};
      if (forward) {
        next = {cut.end, copy.end};
        copy.end = cut.start;
      } else {
        next = {cut.start, copy.end};
        copy.end = cut.end;
      }
      // The insertion may move the vector's storage, so `copy` must not be used after it.
      copies.insert(copies.begin() + static_cast<std::ptrdiff_t>(i) + 1, next);
    } else if (low >= cut.start && low < cut.end) {
      (forward ? copy.start : copy.end) = cut.end;
    } else if (high > cut.start && high <= cut.end) {
      (forward ? copy.end : copy.start) = cut.start;
    }
  }

  const StoryCells cells = CellsOf(document);
  std::vector<Span> remaining;
  for (const Span& copy : copies)
    remaining.push_back({std::min(copy.start, copy.end), std::max(copy.start, copy.end)});
  // Checked without regard to the current items, which these pieces replace. The blocks are
  // discarded; the items are made from the copies, which still have their direction.
  ValidateRanges(cells, selection, NormalizeRanges(cells, std::move(remaining)), true);

  qw::PieceTable& story = ActiveStory(document);
  SelectionChange change(document, cells, SpanOf(*selection.First()).start,
                         SpanOf(*selection.ActiveSelection()).end);
  if (copies.empty()) {
    CollapseToFirst(selection);
  } else {
    // The old count is fixed before adding. The new items go in behind the old ones, which are
    // then removed from the front, so the selection is not empty in between.
    const int32_t old_count = selection.Count();
    for (const Span& copy : copies) AddItem(selection, story, copy.start, copy.end);
    for (int32_t i = 0; i < old_count; ++i) selection.Delete(0);
  }
  change.Report();
}

}  // namespace qw
