#include "layout/formatter/page_controllers.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

#include "layout/boxes/box_measurer.h"
#include "layout/boxes/floating_object_boxes.h"
#include "layout/boxes/row.h"
#include "layout/floating/floating_objects_layout.h"
#include "layout/floating/text_areas.h"
#include "layout/formatter/tables_controller.h"
#include "layout/formatter/tabs_controller.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_stories.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/drawing/foot_notes.h"
#include "model/story/story_tiers.h"
#include "model/story/visible_text_filter.h"
#include "model/tables/table.h"
#include "model/tables/table_grid.h"

namespace qw {

namespace {

constexpr std::u16string_view kFootNotesCounter = u"_counter_footnotes";
constexpr std::u16string_view kEndNotesCounter = u"_counter_endnotes";

void SetCounterStart(DocumentLayout& layout, std::u16string_view id, int32_t value) {
  Counters& counters = layout.GetCounters();
  Counter* counter = counters.GetCounter(id);
  if (!counter) counter = &counters.RegisterCounter(id);
  counter->SetLastValue(value);
}

// Parity with the sign of the remainder: a negative odd ordinal is odd.
bool IsOdd(int32_t value) { return value % 2 != 0; }

int32_t SaturatedIncrement(int32_t value) { return value == INT32_MAX ? value : value + 1; }

bool IsEmptyList(const BoxList* list) { return !list || list->Count() == 0; }

// `b` was laid out with run indices `run_delta` below those of `a`. The base line is not
// compared: only the secondary pass sets it, and it may have run over one page and not yet over
// the other. Nor is the line number (SamePageLayout compares what goes on to the next page).
bool SameRowLayout(const Row& a, const Row& b, int32_t run_delta) {
  if (typeid(a) != typeid(b) || a.Bounds() != b.Bounds() || a.TextOffset() != b.TextOffset() ||
      a.SpacingBefore() != b.SpacingBefore() ||
      a.LastParagraphRowOriginalHeight() != b.LastParagraphRowOriginalHeight() ||
      a.ProcessingFlags() != b.ProcessingFlags() || a.Paragraph() != b.Paragraph() ||
      a.Boxes().Count() != b.Boxes().Count())
    return false;
  for (int32_t i = 0; i < a.Boxes().Count(); ++i) {
    const Box& x = *a.Boxes().GetItem(i);
    const Box& y = *b.Boxes().GetItem(i);
    // A paragraph's cached box goes into its row itself: laid out again, the same box is moved
    // and placed anew, so both rows show where it is now.
    if (&x == &y) continue;
    FormatterPosition start = y.StartPos();
    FormatterPosition end = y.EndPos();
    start.OffsetRunIndex(run_delta);
    end.OffsetRunIndex(run_delta);
    if (typeid(x) != typeid(y) || x.Bounds() != y.Bounds() || !(x.StartPos() == start) ||
        !(x.EndPos() == end) || x.StartPos().box_index != start.box_index ||
        x.EndPos().box_index != end.box_index)
      return false;
  }
  return true;
}

bool SameSeparator(const TableCellVerticalAnchor* a, const TableCellVerticalAnchor* b) {
  if (!a || !b) return a == b;
  if (a->VerticalPosition() != b->VerticalPosition() || a->TopTextIndent() != b->TopTextIndent() ||
      a->BottomTextIndent() != b->BottomTextIndent())
    return false;
  const std::optional<HorizontalCellBordersInfoList>& x = a->CellBorders();
  const std::optional<HorizontalCellBordersInfoList>& y = b->CellBorders();
  if (x.has_value() != y.has_value() || (x && x->size() != y->size())) return false;
  for (size_t i = 0; x && i < x->size(); ++i) {
    const HorizontalCellBordersInfo& u = (*x)[i];
    const HorizontalCellBordersInfo& v = (*y)[i];
    if (u.AboveCell() != v.AboveCell() || u.BelowCell() != v.BelowCell() ||
        !(u.Border() == v.Border()) || u.ColumnSpan() != v.ColumnSpan() ||
        u.StartColumnIndex() != v.StartColumnIndex())
      return false;
  }
  return true;
}

bool SameTablesLayout(const TableViewInfoCollection* a, const TableViewInfoCollection* b);

// Two pieces of a table with the same rows, cells and separators at the same places. Their cells'
// text rows are the column's and are compared with it.
bool SameTableLayout(const TableViewInfo& a, const TableViewInfo& b) {
  if (&a.GetTable() != &b.GetTable() || a.TopRowIndex() != b.TopRowIndex() ||
      a.IsNested() != b.IsNested() || a.MinBottomVerticalOffset() != b.MinBottomVerticalOffset() ||
      a.TextAreaOffset() != b.TextAreaOffset() || a.LeftOffset() != b.LeftOffset() ||
      a.ModelRelativeIndent() != b.ModelRelativeIndent() ||
      (a.PrevTableViewInfo() == nullptr) != (b.PrevTableViewInfo() == nullptr) ||
      (a.NextTableViewInfo() == nullptr) != (b.NextTableViewInfo() == nullptr) ||
      a.FirstContentInParentCell() != b.FirstContentInParentCell() ||
      a.GetVerticalBorderPositions().InitialPositions() !=
          b.GetVerticalBorderPositions().InitialPositions() ||
      a.GetVerticalBorderPositions().AlignedPosition() !=
          b.GetVerticalBorderPositions().AlignedPosition() ||
      a.Anchors().Count() != b.Anchors().Count() || a.Rows().Count() != b.Rows().Count() ||
      a.Cells().Count() != b.Cells().Count())
    return false;
  for (int32_t i = 0; i < a.Anchors().Count(); ++i)
    if (!SameSeparator(a.Anchors().GetItem(i), b.Anchors().GetItem(i))) return false;
  for (int32_t i = 0; i < a.Rows().Count(); ++i) {
    const TableRowViewInfoBase* x = a.Rows().GetItem(i);
    const TableRowViewInfoBase* y = b.Rows().GetItem(i);
    if (!x || !y) {
      if (x != y) return false;
      continue;
    }
    if (typeid(*x) != typeid(*y) || x->RowIndex() != y->RowIndex() ||
        x->Cells().Count() != y->Cells().Count() || x->GetBounds() != y->GetBounds())
      return false;
  }
  for (int32_t i = 0; i < a.Cells().Count(); ++i) {
    const TableCellViewInfo& x = *a.Cells().GetItem(i);
    const TableCellViewInfo& y = *b.Cells().GetItem(i);
    if (&x.Cell() != &y.Cell() || x.Left() != y.Left() || x.Width() != y.Width() ||
        x.TextLeft() != y.TextLeft() || x.TextWidth() != y.TextWidth() ||
        x.TextOffset() != y.TextOffset() || x.TopAnchorIndex() != y.TopAnchorIndex() ||
        x.BottomAnchorIndex() != y.BottomAnchorIndex() || x.StartRowIndex() != y.StartRowIndex() ||
        x.RowSpan() != y.RowSpan() || x.EmptyCell() != y.EmptyCell() ||
        x.InitialContentTop() != y.InitialContentTop() ||
        !SameTablesLayout(&x.InnerTables(), &y.InnerTables()))
      return false;
  }
  return true;
}

bool SameTablesLayout(const TableViewInfoCollection* a, const TableViewInfoCollection* b) {
  const int32_t count = a ? a->Count() : 0;
  if (count != (b ? b->Count() : 0)) return false;
  for (int32_t i = 0; i < count; ++i)
    if (!SameTableLayout(*a->GetItem(i), *b->GetItem(i))) return false;
  return true;
}

bool SameColumnLayout(const Column& a, const Column& b, int32_t run_delta) {
  if (typeid(a) != typeid(b) || a.Bounds() != b.Bounds() || a.Rows().Count() != b.Rows().Count())
    return false;
  // Frames are not compared: a page holding them is not taken as equal.
  for (const Column* column : {&a, &b})
    if (column->InnerParagraphFrames() && !column->InnerParagraphFrames()->IsEmpty()) return false;
  if (!SameTablesLayout(InnerTables(a), InnerTables(b))) return false;
  for (int32_t i = 0; i < a.Rows().Count(); ++i)
    if (!SameRowLayout(*a.Rows().GetItem(i), *b.Rows().GetItem(i), run_delta)) return false;
  return true;
}

// The page's objects of `main` were laid out with run indices `run_delta` below those of `a`;
// those of other stories (a header's) keep theirs. A text box's own story is laid out with its
// object: an edit there is no edit of the main story, after which nothing is kept.
bool SameFloatingObjects(const FloatingObjectBoxList* a, const FloatingObjectBoxList* b,
                         const CustomPieceTable& main, int32_t run_delta) {
  const int32_t count = a ? a->Count() : 0;
  if (count != (b ? b->Count() : 0)) return false;
  for (int32_t i = 0; i < count; ++i) {
    const FloatingObjectBox& x = *a->GetItem(i);
    const FloatingObjectBox& y = *b->GetItem(i);
    FormatterPosition start = y.StartPos();
    FormatterPosition end = y.EndPos();
    if (y.PieceTable() == &main) {
      start.OffsetRunIndex(run_delta);
      end.OffsetRunIndex(run_delta);
    }
    if (typeid(x) != typeid(y) || x.PieceTable() != y.PieceTable() || x.Bounds() != y.Bounds() ||
        x.ExtendedBounds() != y.ExtendedBounds() || x.ContentBounds() != y.ContentBounds() ||
        x.ActualSizeBounds() != y.ActualSizeBounds() || !(x.StartPos() == start) ||
        !(x.EndPos() == end) || x.LockPosition() != y.LockPosition() ||
        x.WasRestart() != y.WasRestart() || x.CanPutTextAtLeft() != y.CanPutTextAtLeft() ||
        x.CanPutTextAtRight() != y.CanPutTextAtRight() ||
        x.PutTextAtLargestSide() != y.PutTextAtLargestSide())
      return false;
  }
  return true;
}

// Whether two pages of the main story hold the same rows, tables and floating objects at the
// same places, with the same numbering, and neither holds what is not compared (frames, notes).
bool SamePageLayout(const Page& a, const Page& b, const CustomPieceTable& main, int32_t run_delta) {
  if (a.Bounds() != b.Bounds() || a.ClientBounds() != b.ClientBounds() ||
      a.PageOrdinal() != b.PageOrdinal() || a.NumSkippedPages() != b.NumSkippedPages() ||
      a.Areas().Count() != b.Areas().Count() ||
      (a.Header() == nullptr) != (b.Header() == nullptr) ||
      (a.Footer() == nullptr) != (b.Footer() == nullptr))
    return false;
  for (const Page* page : {&a, &b}) {
    if (!IsEmptyList(page->InnerParagraphFrames()) || !IsEmptyList(page->InnerFootNotes()))
      return false;
  }
  if (!SameFloatingObjects(a.InnerFloatingObjects(), b.InnerFloatingObjects(), main, run_delta) ||
      !SameFloatingObjects(a.InnerForegroundFloatingObjects(), b.InnerForegroundFloatingObjects(),
                           main, run_delta) ||
      !SameFloatingObjects(a.InnerBackgroundFloatingObjects(), b.InnerBackgroundFloatingObjects(),
                           main, run_delta))
    return false;
  const Row* last_row = nullptr;
  const Row* old_last_row = nullptr;
  for (int32_t i = 0; i < a.Areas().Count(); ++i) {
    const PageArea& x = *a.Areas().GetItem(i);
    const PageArea& y = *b.Areas().GetItem(i);
    if (x.Bounds() != y.Bounds() || x.Section() != y.Section() ||
        x.Columns().Count() != y.Columns().Count())
      return false;
    for (int32_t c = 0; c < x.Columns().Count(); ++c) {
      const Column& column = *x.Columns().GetItem(c);
      if (!SameColumnLayout(column, *y.Columns().GetItem(c), run_delta)) return false;
      if (!column.Rows().IsEmpty()) {
        last_row = column.Rows().Last();
        old_last_row = y.Columns().GetItem(c)->Rows().Last();
      }
    }
  }
  // Rows count their lines on from the row before, over a page end too where the page ends
  // inside a table (the count restarts as a page completes). The rows of the page laid out may
  // count other lines above them (an Enter on the page before); the kept pages go on from its
  // last row, which gives the count to the next page.
  return !last_row || last_row->LineNumber() == old_last_row->LineNumber();
}

// Whether `laid`, the page being laid out, holds what the kept page `kept` holds first: the same
// page, one column with the same bounds, its rows and table pieces so far the kept page's first
// ones at the same places, and nothing of either page that is not compared (frames, notes). The
// laid page has no objects yet; those of the kept page lie below the rows compared. `bottom` is
// set to the bottom of the rows compared.
bool SamePagePrefix(const Page& laid, const Page& kept, int32_t run_delta, int32_t& bottom) {
  if (laid.Bounds() != kept.Bounds() || laid.ClientBounds() != kept.ClientBounds() ||
      laid.PageOrdinal() != kept.PageOrdinal() ||
      laid.NumSkippedPages() != kept.NumSkippedPages() ||
      (laid.Header() == nullptr) != (kept.Header() == nullptr) ||
      (laid.Footer() == nullptr) != (kept.Footer() == nullptr))
    return false;
  for (const Page* page : {&laid, &kept}) {
    if (page->Areas().Count() != 1 || page->Areas().First()->Columns().Count() != 1 ||
        !IsEmptyList(page->InnerParagraphFrames()) || !IsEmptyList(page->InnerFootNotes()))
      return false;
  }
  if (!IsEmptyList(laid.InnerFloatingObjects()) ||
      !IsEmptyList(laid.InnerForegroundFloatingObjects()) ||
      !IsEmptyList(laid.InnerBackgroundFloatingObjects()))
    return false;
  const PageArea& laid_area = *laid.Areas().First();
  const PageArea& kept_area = *kept.Areas().First();
  if (laid_area.Bounds() != kept_area.Bounds() || laid_area.Section() != kept_area.Section())
    return false;
  const Column& a = *laid_area.Columns().First();
  const Column& b = *kept_area.Columns().First();
  if (typeid(a) != typeid(b) || a.Bounds() != b.Bounds() || a.Rows().IsEmpty() ||
      a.Rows().Count() >= b.Rows().Count())
    return false;
  for (const Column* column : {&a, &b})
    if (column->InnerParagraphFrames() && !column->InnerParagraphFrames()->IsEmpty()) return false;
  for (int32_t i = 0; i < a.Rows().Count(); ++i)
    if (!SameRowLayout(*a.Rows().GetItem(i), *b.Rows().GetItem(i), run_delta)) return false;
  const TableViewInfoCollection* laid_tables = InnerTables(a);
  const TableViewInfoCollection* kept_tables = InnerTables(b);
  const int32_t pieces = laid_tables ? laid_tables->Count() : 0;
  if (pieces > (kept_tables ? kept_tables->Count() : 0)) return false;
  for (int32_t i = 0; i < pieces; ++i)
    if (!SameTableLayout(*laid_tables->GetItem(i), *kept_tables->GetItem(i))) return false;
  bottom = 0;
  for (int32_t i = 0; i < a.Rows().Count(); ++i)
    bottom = std::max(bottom, a.Rows().GetItem(i)->Bounds().bottom);
  for (int32_t i = 0; i < pieces; ++i) {
    const TableViewInfo& piece = *laid_tables->GetItem(i);
    if (const TableCellVerticalAnchor* last = piece.Anchors().Last())
      bottom = std::max(bottom, last->VerticalPosition() + last->BottomTextIndent());
  }
  // An object of the kept page placed beside the rows compared moved them there, or may have.
  for (const FloatingObjectBoxList* objects :
       {kept.InnerFloatingObjects(), kept.InnerForegroundFloatingObjects(),
        kept.InnerBackgroundFloatingObjects()}) {
    for (int32_t i = 0; objects && i < objects->Count(); ++i)
      if (objects->GetItem(i)->ExtendedBounds().top < bottom) return false;
  }
  return true;
}

// Whether an object or frame of the page reaches its first row. The row that begins the next
// page is laid out before the kept pages are taken back, with its paragraph's cached boxes, which
// the kept row holds too; it is laid out as it is before the page's objects are met. An object
// anchored further down that reaches the row lays it out again around itself, and the kept row
// would be left as it was before that.
bool MayMoveFirstRowLater(const Page& page) {
  const Row* first = nullptr;
  for (int32_t a = 0; !first && a < page.Areas().Count(); ++a) {
    const ColumnCollection& columns = page.Areas().GetItem(a)->Columns();
    if (columns.Count() > 0 && !columns.First()->Rows().IsEmpty())
      first = columns.First()->Rows().First();
  }
  if (!first) return false;
  const Rect& row = first->Bounds();
  const auto reaches = [&](const Rect& bounds) {
    return bounds.top < row.bottom && row.top < bounds.bottom;
  };
  if (const FloatingObjectBoxList* objects = page.InnerFloatingObjects()) {
    for (int32_t i = 0; i < objects->Count(); ++i)
      if (reaches(objects->GetItem(i)->ExtendedBounds())) return true;
  }
  if (const ParagraphFrameBoxList* frames = page.InnerParagraphFrames()) {
    for (int32_t i = 0; i < frames->Count(); ++i)
      if (reaches(frames->GetItem(i)->ExtendedBounds())) return true;
  }
  return false;
}

// The first or last piece of a top-level table the column shows; null for none.
TableViewInfo* TopLevelPiece(const Column& column, bool first) {
  TableViewInfoCollection* tables = InnerTables(column);
  const int32_t count = tables ? tables->Count() : 0;
  for (int32_t i = 0; i < count; ++i) {
    TableViewInfo* piece = tables->GetItem(first ? i : count - 1 - i);
    if (!piece->IsNested()) return piece;
  }
  return nullptr;
}

// The only column of the page's only area, or null.
const Column* OnlyColumn(const Page& page) {
  if (page.Areas().Count() != 1) return nullptr;
  const ColumnCollection& columns = page.Areas().First()->Columns();
  return columns.Count() == 1 ? columns.First() : nullptr;
}

// Where a kept row begins, in the run indices after the edit. The kept rows were laid out with
// run indices `run_delta` below those after it, but a row holds its paragraph's cached boxes
// themselves where they fit whole, and those move with the cache when the paragraph is laid out
// again (the row that begins the next page is laid out before the kept pages are compared): a
// cached box is where its cache's paragraph start says, any other box `run_delta` below.
FormatterPosition KeptRowStart(const Row& row, int32_t run_delta) {
  if (row.Boxes().IsEmpty()) return FormatterPosition::MaxValue();
  const Box* box = row.Boxes().First();
  FormatterPosition start = box->GetFirstFormatterPosition();
  const auto* simple = dynamic_cast<const SimpleParagraph*>(row.Paragraph());
  auto* cache =
      simple ? dynamic_cast<SimpleParagraphBoxCollection*>(simple->BoxCollection()) : nullptr;
  bool cached = false;
  // Bounded by the boxes of the row's paragraph.
  for (int32_t i = 0; cache && cache->IsValid() && !cached && i < cache->Count(); ++i)
    cached = cache->GetItem(i) == box;
  start.OffsetRunIndex(cached ? simple->FirstRunIndex() - cache->ParagraphStartRunIndex()
                              : run_delta);
  return start;
}

// Whether the run indices of every position the page holds can be moved: its rows' boxes (a
// table's cell rows, nested ones too, are its column's) and its objects. Frames and notes are
// not moved, nor numbering list boxes.
bool CanMovePageRunIndices(const Page& page) {
  if (!IsEmptyList(page.InnerParagraphFrames()) || !IsEmptyList(page.InnerFootNotes()))
    return false;
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    const PageArea& area = *page.Areas().GetItem(a);
    for (int32_t c = 0; c < area.Columns().Count(); ++c) {
      // Read as the column stands: a move across it owes changes no row's kind or positions.
      const Column& column = *area.Columns().GetItem(c);
      const ColumnExtendedBoxes* extended = column.InnerExtendedBoxesAsTheyStand();
      if (extended && extended->InnerParagraphFrames() &&
          !extended->InnerParagraphFrames()->IsEmpty())
        return false;
      const RowCollection& rows = column.RowsAsTheyStand();
      for (int32_t r = 0; r < rows.Count(); ++r) {
        const Row& row = *rows.GetItem(r);
        if ((typeid(row) != typeid(Row) && typeid(row) != typeid(TableCellRow)) ||
            row.GetNumberingListBox())
          return false;
      }
    }
  }
  return true;
}

// The first of the pages from which every page's run indices can be moved (their count when the
// last cannot be).
int32_t FirstOfMovablePages(const std::vector<Ref<Box>>& pages) {
  auto from = static_cast<int32_t>(pages.size());
  while (from > 0 && CanMovePageRunIndices(static_cast<const Page&>(*pages[from - 1]))) --from;
  return from;
}

// What the moves of the pages taken back after one edit moved already: the floating objects
// (a paragraph's cache knows where it is, so its boxes are not listed).
struct MovedBoxes {
  std::unordered_set<const FloatingObjectBox*> objects;
};

// Whether `box` is one of the cache's boxes, which are where the cache says. A row's cached boxes
// come in the cache's order: `next` is the index after the last one found, looked at first; any
// other is found by where it starts, as the cache's boxes cover its text one after another.
bool IsCachedBox(const SimpleParagraphBoxCollection& cache, const Box& box, int32_t& next) {
  const int32_t count = cache.Count();
  if (next < count && cache.GetItem(next) == &box) {
    ++next;
    return true;
  }
  const FormatterPosition start = box.StartPos();
  int32_t low = 0;
  int32_t high = count;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (cache.GetItem(middle)->StartPos() < start) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  for (; low < count && cache.GetItem(low)->StartPos() == start; ++low) {
    if (cache.GetItem(low) == &box) {
      next = low + 1;
      return true;
    }
  }
  return false;
}

// Moves the run indices of the page's rows; the secondary pass makes the rest again. A row holds
// its paragraph's cached boxes themselves where they fit whole: those move with their paragraph's
// cache, which then knows it moved (moved again on its own, the cache would move them twice the
// next time its paragraph is laid out); the boxes made for the row alone move one by one. The
// rows of `placed` (null for none), the paragraph laid out again up to the page before, hold its
// cached boxes only, which are where they are now already.
void OffsetPageRunIndices(Page& page, const CustomPieceTable& main, int32_t run_delta,
                          const CustomParagraph* placed, MovedBoxes& moved) {
  for (FloatingObjectBoxList* objects :
       {page.InnerFloatingObjects(), page.InnerForegroundFloatingObjects(),
        page.InnerBackgroundFloatingObjects()}) {
    for (int32_t i = 0; objects && i < objects->Count(); ++i) {
      FloatingObjectBox& object = *objects->GetItem(i);
      if (object.PieceTable() == &main && moved.objects.insert(&object).second)
        object.OffsetRunIndices(run_delta);
    }
  }
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    PageArea& area = *page.Areas().GetItem(a);
    for (int32_t c = 0; c < area.Columns().Count(); ++c) {
      Column& column = *area.Columns().GetItem(c);
      const CustomParagraph* last_paragraph = nullptr;
      SimpleParagraphBoxCollection* cache = nullptr;
      int32_t next_cached = 0;
      // The run indices move as the column stands: what it owes across them stays owed.
      RowCollection& rows = column.RowsAsTheyStand();
      for (int32_t r = 0; r < rows.Count(); ++r) {
        Row& row = *rows.GetItem(r);
        const CustomParagraph* paragraph = row.Paragraph();
        if (placed && paragraph == placed) continue;
        if (paragraph != last_paragraph) {
          last_paragraph = paragraph;
          const auto* simple = dynamic_cast<const SimpleParagraph*>(paragraph);
          cache = simple ? dynamic_cast<SimpleParagraphBoxCollection*>(simple->BoxCollection())
                         : nullptr;
          next_cached = 0;
          // A cache moves once, to where its first run is now (again: no change); the rows'
          // boxes of an invalid one move one by one, and where they were made from is not kept.
          if (cache && cache->IsValid()) {
            cache->SetParagraphStartRunIndex(paragraph->FirstRunIndex());
          } else if (cache) {
            cache->SetSource(nullptr);
            cache = nullptr;
          }
        }
        BoxCollection& boxes = row.Boxes();
        for (int32_t b = 0; b < boxes.Count(); ++b) {
          Box& box = *boxes.GetItem(b);
          if (!cache || !IsCachedBox(*cache, box, next_cached)) box.OffsetRunIndices(run_delta);
        }
      }
    }
  }
  page.SetSecondaryFormattingComplete(false);
  page.SetCheckSpellingComplete(false);
}

}  // namespace

bool IsPlainPage(const Page& page) {
  if (!IsEmptyList(page.InnerFloatingObjects()) ||
      !IsEmptyList(page.InnerForegroundFloatingObjects()) ||
      !IsEmptyList(page.InnerBackgroundFloatingObjects()) ||
      !IsEmptyList(page.InnerParagraphFrames()) || !IsEmptyList(page.InnerFootNotes()))
    return false;
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    const PageArea& area = *page.Areas().GetItem(a);
    for (int32_t c = 0; c < area.Columns().Count(); ++c) {
      const Column& column = *area.Columns().GetItem(c);
      if (column.InnerTables() && column.InnerTables()->Count() != 0) return false;
      if (column.InnerParagraphFrames() && !column.InnerParagraphFrames()->IsEmpty()) return false;
      for (int32_t r = 0; r < column.Rows().Count(); ++r) {
        const Row& row = *column.Rows().GetItem(r);
        if (typeid(row) != typeid(Row) || row.GetNumberingListBox()) return false;
      }
    }
  }
  return true;
}

// --- page controller ---

DocumentPageController::DocumentPageController(DocumentLayout& document_layout,
                                               FloatingObjectsLayout* floating_objects_layout,
                                               ParagraphFramesLayout* paragraph_frames_layout)
    : document_layout_(document_layout),
      floating_objects_layout_(floating_objects_layout),
      paragraph_frames_layout_(paragraph_frames_layout) {
  if (!paragraph_frames_layout_) {
    owned_paragraph_frames_layout_ = std::make_unique<ParagraphFramesLayout>();
    paragraph_frames_layout_ = owned_paragraph_frames_layout_.get();
  }
  if (!floating_objects_layout_) {
    owned_floating_objects_layout_ = std::make_unique<FloatingObjectsLayout>();
    floating_objects_layout_ = owned_floating_objects_layout_.get();
  }
}

DocumentPageController::~DocumentPageController() = default;

void DocumentPageController::Initialize() {
  page_bounds_calculator_ = CreatePageBoundsCalculator();
}

DocumentModel& DocumentPageController::GetDocumentModel() const {
  return *AsDocumentModel(document_layout_.DocumentModel());
}

PieceTable& DocumentPageController::GetPieceTable() const {
  return *GetDocumentModel().MainPieceTable();
}

void DocumentPageController::SetPageLastRunIndex(int32_t run_index) {
  // The page ends before the first object that restarted it but whose anchor the page no longer
  // reaches (an object anchored in a table row that moved on to the next page can come before
  // the last restart's paragraph).
  if (orphaned_run_index_ < INT32_MAX) run_index = std::min(run_index, orphaned_run_index_ - 1);
  orphaned_run_index_ = INT32_MAX;
  page_last_run_index_ = run_index;
  // An object that restarted the page but whose anchor goes to the next page leaves with it, or
  // the page would be held open for it again and again.
  if (run_index < INT32_MAX - 1)
    floating_objects_layout_->ClearFloatingObjects(run_index + 1, &GetPieceTable());
  paragraph_frames_layout_->ClearParagraphFrames(SaturatedIncrement(run_index));
}

void DocumentPageController::BeginTableFormatting(const CustomTableCell* /*cell*/) {
  if (!table_started_) pages_before_table_ = Pages().Count();
  table_started_ = true;
}

void DocumentPageController::EndTableFormatting() {
  table_started_ = false;
  CompleteHeldTablePages();
  if (!kept_pages_.empty() && settled_page_index_ < 0) CheckSettledAfterTable();
}

void DocumentPageController::CompleteTablePagesBeforeLast() {
  // An object or frame waiting for its page, or a page end held for one, may still send layout
  // back to an earlier page.
  if (!table_started_ || floating_objects_layout_->Count() != 0 ||
      !paragraph_frames_layout_->Items().IsEmpty() || orphaned_run_index_ != INT32_MAX ||
      Pages().Count() <= pages_before_table_)
    return;
  CompleteHeldTablePages();
  // The last page is held now, as the table's first page was.
  pages_before_table_ = Pages().Count();
}

void DocumentPageController::CompleteHeldTablePages() {
  PageCollection& pages = Pages();
  const int32_t count = pages.Count() - pages_before_table_;
  if (count <= 0) return;
  // Each page of the table but the last completes while it is the last page of the layout.
  std::vector<Ref<Box>> table_pages;
  table_pages.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) table_pages.push_back(pages.Extract(pages_before_table_));
  for (Ref<Box>& page : table_pages) {
    if (!pages.IsEmpty()) {
      PageContentFormattingComplete(*pages.Last());
      // Complete now, a page the table goes on from may be one the kept pages follow on from.
      if (table_started_ && !kept_pages_.empty() && settled_page_index_ < 0) CheckSettled(true);
    }
    pages.Add(page.Get());
  }
}

int32_t DocumentPageController::IncrementCounter(std::u16string_view counter_name,
                                                 int32_t log_position) {
  Counters& counters = document_layout_.GetCounters();
  Counter* counter = counters.GetCounter(counter_name);
  if (!counter) counter = &counters.RegisterCounter(counter_name);
  return counter->Increment(log_position);
}

bool DocumentPageController::IsCurrentPageEven() const {
  return !Pages().IsEmpty() && Pages().Last()->IsEven();
}

void DocumentPageController::PageContentFormattingComplete(Page& page) {
  RaisePageFormattingComplete(page);
}

void DocumentPageController::RaisePageFormattingStarted(Page& page) {
  if (on_page_formatting_started_.IsEmpty()) return;
  on_page_formatting_started_.Invoke(this, PageFormattingCompleteEventArgs{&page, false});
}

void DocumentPageController::RaisePageFormattingComplete(Page& page) {
  if (on_page_formatting_complete_.IsEmpty()) return;
  on_page_formatting_complete_.Invoke(this, PageFormattingCompleteEventArgs{&page, false});
}

void DocumentPageController::RaisePageCountChanged() { on_page_count_changed_.Invoke(this); }

void DocumentPageController::RaiseParagraphFramesLayoutChanged() {
  on_paragraph_frames_layout_changed_.Invoke(this);
}

void DocumentPageController::RaiseFloatingObjectsLayoutChanged() {
  on_floating_objects_layout_changed_.Invoke(this);
}

void DocumentPageController::SetFloatingObjectsLayout(FloatingObjectsLayout* layout) {
  floating_objects_layout_ = layout;
  RaiseFloatingObjectsLayoutChanged();
}

void DocumentPageController::ReleasePagesAfter(int32_t page_index) {
  const bool keep_released = keep_next_released_pages_;
  DropKeptPages();
  PageCollection& pages = Pages();
  const int32_t keep = std::max(0, page_index + 1);
  if (pages.Count() <= keep) return;
  lowest_page_laid_out_again_ = std::min(lowest_page_laid_out_again_, keep);
  new_pages_freeing_none_ = kNewPagesFreeingNoneAfterRelease;
  if (keep_released) {
    kept_first_index_ = keep;
    kept_pages_.reserve(static_cast<size_t>(pages.Count() - keep));
    for (int32_t i = keep; i < pages.Count(); ++i) kept_pages_.emplace_back(pages.GetItem(i));
    while (pages.Count() > keep) (void)pages.Extract(pages.Count() - 1);
    return;
  }
  released_pages_.reserve(released_pages_.size() + static_cast<size_t>(pages.Count() - keep));
  while (pages.Count() > keep) released_pages_.push_back(pages.Extract(pages.Count() - 1));
}

int32_t DocumentPageController::CountSectionPagesSoFar(const PageCollection& pages,
                                                       int32_t section_index) {
  int32_t count = 1;
  for (int32_t i = pages.Count() - 1; i >= 0 && pages.GetItem(i)->SectionIndex() == section_index;
       --i)
    ++count;
  return count;
}

std::vector<int32_t> DocumentPageController::CountSectionPages(const PageCollection& pages) {
  std::vector<int32_t> counts(static_cast<size_t>(pages.Count()));
  // A section's pages follow one another: each run of equal section indexes is one section.
  for (int32_t start = 0; start < pages.Count();) {
    const int32_t section = pages.GetItem(start)->SectionIndex();
    int32_t end = start + 1;
    while (end < pages.Count() && pages.GetItem(end)->SectionIndex() == section) ++end;
    std::fill(counts.begin() + start, counts.begin() + end, end - start);
    start = end;
  }
  return counts;
}

int32_t DocumentPageController::ReleaseFinishedPageRows(Page& page) {
  int32_t dropped = 0;
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    PageArea& area = *page.Areas().GetItem(a);
    // A line number box points at its row.
    if (area.LineNumbers().Count() > 0) continue;
    for (int32_t c = 0; c < area.Columns().Count(); ++c) {
      Column& column = *area.Columns().GetItem(c);
      RowCollection& rows = column.Rows();
      if (rows.Count() <= 2 || column.ShouldProcessTables() ||
          column.ShouldProcessParagraphFrames())
        continue;
      const CustomParagraph* last = rows.Last()->Paragraph();
      const CustomParagraph* cleared = nullptr;
      for (int32_t i = rows.Count() - 2; i >= 0; --i) {
        const CustomParagraph* paragraph = rows.GetItem(i)->Paragraph();
        // The rows share their boxes with the paragraph's cache: both go, or nothing is freed.
        // The last row's paragraph may go on on the next page, which layout may still reach;
        // the first row's may have begun on the page before, released already.
        if (paragraph && paragraph != last && paragraph != cleared) {
          if (const auto* simple = AsSimpleParagraph(paragraph)) {
            if (IParagraphBoxCollection* cache = simple->BoxCollection()) cache->Clear();
          }
          cleared = paragraph;
        }
        if (i > 0) {
          rows.Delete(i);
          ++dropped;
        }
      }
    }
  }
  return dropped;
}

void DocumentPageController::KeepNextReleasedPages(int32_t changed_end_run_index,
                                                   int32_t run_delta) {
  DropKeptPages();
  keep_next_released_pages_ = true;
  kept_changed_end_run_index_ = changed_end_run_index;
  kept_run_delta_ = run_delta;
  kept_plain_from_ = -1;
}

void DocumentPageController::KeepCounterItems(
    std::map<std::u16string, CounterItemList, std::less<>> items, int32_t reset_log_position,
    int32_t changed_end_log_position, int32_t log_delta) {
  // Where the change ended before the edit.
  const int64_t changed_end_before = int64_t{changed_end_log_position} - log_delta;
  for (auto& [id, counter_items] : items) {
    for (CounterItem& item : counter_items)
      if (item.log_position >= changed_end_before)
        item.log_position = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{item.log_position} + log_delta, INT32_MIN, INT32_MAX));
  }
  kept_counter_items_ = std::move(items);
  kept_counters_reset_log_position_ = reset_log_position;
}

bool DocumentPageController::SameCounterItemsUpTo(int32_t log_position) const {
  if (kept_counters_reset_log_position_ == INT32_MAX) return true;
  const auto up_to = [log_position](const CounterItemList& items) {
    CounterItemList before;
    for (const CounterItem& item : items)
      if (item.log_position <= log_position) before.push_back(item);
    return before;
  };
  const std::map<std::u16string, CounterItemList, std::less<>> now =
      document_layout_.GetCounters().ItemsFrom(kept_counters_reset_log_position_);
  for (const auto& [id, items] : now) {
    const auto kept = kept_counter_items_.find(id);
    if (up_to(items) !=
        (kept == kept_counter_items_.end() ? CounterItemList{} : up_to(kept->second)))
      return false;
  }
  for (const auto& [id, items] : kept_counter_items_)
    if (!now.contains(id) && !up_to(items).empty()) return false;
  return true;
}

void DocumentPageController::RestoreKeptCounterItems() {
  if (kept_counters_reset_log_position_ == INT32_MAX || settled_log_position_ < 0) return;
  Counters& counters = document_layout_.GetCounters();
  counters.ResetFrom(SaturatedIncrement(settled_log_position_));
  for (const auto& [id, items] : kept_counter_items_) {
    CounterItemList after;
    for (const CounterItem& item : items)
      if (item.log_position > settled_log_position_) after.push_back(item);
    if (after.empty()) continue;
    Counter* counter = counters.GetCounter(id);
    if (!counter) counter = &counters.RegisterCounter(id);
    counter->Append(after);
  }
}

void DocumentPageController::DropKeptPages() {
  keep_next_released_pages_ = false;
  settled_page_index_ = -1;
  kept_counter_items_.clear();
  kept_counters_reset_log_position_ = INT32_MAX;
  settled_log_position_ = -1;
  settled_table_ = nullptr;
  settled_ended_table_ = nullptr;
  kept_row_restart_paragraph_ = nullptr;
  kept_tail_refused_at_ = -1;
  settled_paragraph_ = nullptr;
  if (kept_pages_.empty()) return;
  // Freed a few at a time with the other released pages; the last page goes last.
  released_pages_.reserve(released_pages_.size() + kept_pages_.size());
  for (auto it = kept_pages_.rbegin(); it != kept_pages_.rend(); ++it)
    released_pages_.push_back(std::move(*it));
  kept_pages_.clear();
}

const Table* DocumentPageController::TableGoingOnAt(const Page& laid_out, const Page& page,
                                                    const Page& next) const {
  const Column* laid_out_column = OnlyColumn(laid_out);
  const Column* column = OnlyColumn(page);
  const Column* next_column = OnlyColumn(next);
  if (!laid_out_column || !column || !next_column || laid_out_column->Rows().IsEmpty() ||
      next_column->Rows().IsEmpty())
    return nullptr;
  const TableViewInfo* last = TopLevelPiece(*column, false);
  const TableViewInfo* first = TopLevelPiece(*next_column, true);
  if (!last || !first || first->PrevTableViewInfo() != last || last->NextTableViewInfo() != first)
    return nullptr;
  const Table& table = first->GetTable();
  PieceTable& piece_table = GetPieceTable();
  const int32_t row_index = first->TopRowIndex();
  if (table.NestedLevel() > 0 || table.PieceTable() != &piece_table || row_index <= 0 ||
      row_index >= table.Rows().Count())
    return nullptr;
  const TableCell* cell = table.Rows().GetItem(row_index)->FirstCell();
  const auto& paragraphs = piece_table.Paragraphs();
  if (!cell || cell->StartParagraphIndex() < 0 || cell->StartParagraphIndex() >= paragraphs.Count())
    return nullptr;
  const FormatterPosition row_start(paragraphs[cell->StartParagraphIndex()]->FirstRunIndex(), 0, 0);
  // The next page begins with the row's first cell, and the page laid out (compared with the
  // kept one by the caller) holds nothing of the row. A row split over the two pages carries its
  // split state (the rows of each cell shown so far) over the page end: not taken.
  if (!(KeptRowStart(*next_column->Rows().First(), kept_run_delta_) == row_start) ||
      !(laid_out_column->Rows().Last()->GetLastFormatterPosition() < row_start))
    return nullptr;
  return &table;
}

void DocumentPageController::CheckSettledAfterTable() {
  PageCollection& pages = Pages();
  const int32_t current = pages.Count() - 1;
  const int32_t kept = current - kept_first_index_;
  if (current < 1 || kept < 0 || kept + 1 > static_cast<int32_t>(kept_pages_.size())) return;
  // Nothing carried over to what follows the table: no object or frame waiting, no note reserved,
  // no page end held for an object.
  if (floating_objects_layout_->Count() != 0 || !paragraph_frames_layout_->Items().IsEmpty() ||
      orphaned_run_index_ != INT32_MAX || page_last_run_index_ != INT32_MAX ||
      !reserved_foot_notes_.empty())
    return;
  const Page& page = *pages.GetItem(current);
  const auto& old_page = static_cast<const Page&>(*kept_pages_[static_cast<size_t>(kept)]);
  if (page.IsEmpty() || !old_page.PrimaryFormattingComplete() ||
      page.GetFirstFormatterPosition().run_index <= kept_changed_end_run_index_)
    return;
  if (kept_run_delta_ != 0) {
    // Found once per edit: the first kept page from which every page can be moved.
    if (kept_plain_from_ < 0) kept_plain_from_ = FirstOfMovablePages(kept_pages_);
    if (kept < kept_plain_from_) return;
  }
  const Column* column = OnlyColumn(page);
  const TableViewInfo* piece = column ? TopLevelPiece(*column, false) : nullptr;
  if (!piece || column->Rows().IsEmpty()) return;
  // The table is the last the page holds, and its last paragraph the last laid out.
  const Table& table = piece->GetTable();
  PieceTable& piece_table = GetPieceTable();
  const auto& paragraphs = piece_table.Paragraphs();
  const int32_t next_index = table.EndParagraphIndex() + 1;
  if (table.NestedLevel() > 0 || table.PieceTable() != &piece_table || next_index <= 0 ||
      next_index >= paragraphs.Count())
    return;
  const Paragraph& last_paragraph = *paragraphs[next_index - 1];
  const Paragraph& next_paragraph = *paragraphs[next_index];
  const FormatterPosition next_start(next_paragraph.FirstRunIndex(), 0, 0);
  if (next_paragraph.IsInCell() ||
      !(column->Rows().Last()->GetLastFormatterPosition() < next_start))
    return;
  int32_t bottom = 0;
  if (!SamePagePrefix(page, old_page, kept_run_delta_, bottom)) return;
  // The kept page goes on with the paragraph after the table, at its start, below the table.
  const Column& old_column = *old_page.Areas().First()->Columns().First();
  const Row& next_row = *old_column.Rows().GetItem(column->Rows().Count());
  if (next_row.Paragraph() != static_cast<const CustomParagraph*>(&next_paragraph) ||
      !(KeptRowStart(next_row, kept_run_delta_) == next_start) || next_row.Bounds().top < bottom)
    return;
  if (old_page.Areas().First()->Section() != current_section_) return;
  // Line numbers running on over pages are counted from the page before.
  DocumentModel& model = GetDocumentModel();
  for (int32_t i = 0; i < model.Sections().Count(); ++i) {
    const Section& section = *model.Sections().GetItem(i);
    if (section.LineNumbering().Step() > 0) return;
  }
  const int32_t last_log_position = static_cast<int32_t>(std::min<int64_t>(
      INT32_MAX, int64_t{last_paragraph.LogPosition()} + last_paragraph.Length() - 1));
  // The notes up to here are numbered as they were: the kept pages' numbers follow on.
  if (!SameCounterItemsUpTo(last_log_position)) return;
  settled_log_position_ = last_log_position;
  settled_page_index_ = current;
  settled_table_ = nullptr;
  settled_ended_table_ = &table;
  settled_paragraph_ = nullptr;
}

void DocumentPageController::CheckSettled(bool inside_table) {
  PageCollection& pages = Pages();
  const int32_t done = pages.Count() - 1;
  const int32_t kept = done - kept_first_index_;
  if (done < 0 || kept < 0 || kept + 1 >= static_cast<int32_t>(kept_pages_.size())) return;
  const Page& page = *pages.GetItem(done);
  const auto& old_page = static_cast<const Page&>(*kept_pages_[static_cast<size_t>(kept)]);
  const auto& next_page = static_cast<const Page&>(*kept_pages_[static_cast<size_t>(kept + 1)]);
  // Nothing carried over to the next page: no object or frame waiting, and no table going on
  // but where the next page begins with a whole row of a top-level table. What that table carries
  // over then is the piece the next one follows on from (compared with the page), its setup
  // (checked by the caller) and no more: the layout repeats no header rows, and a table whose
  // rows do not stay on their pages (vertical merges, objects or frames in cells) never gets here,
  // as its pages are held until it ends.
  if ((table_started_ && !inside_table) || floating_objects_layout_->Count() != 0 ||
      !paragraph_frames_layout_->Items().IsEmpty() || orphaned_run_index_ != INT32_MAX)
    return;
  if (page.IsEmpty() || next_page.IsEmpty() || MayMoveFirstRowLater(next_page)) return;
  // A page that starts before the change ends is taken only inside the paragraph layout
  // restarted in at a row (KeptParagraphTailFollows, below).
  const bool starts_in_change =
      page.GetFirstFormatterPosition().run_index <= kept_changed_end_run_index_;
  if (starts_in_change && (inside_table || !kept_row_restart_paragraph_)) return;
  if (kept_run_delta_ != 0) {
    // Found once per edit: the first kept page from which every page can be moved.
    if (kept_plain_from_ < 0) kept_plain_from_ = FirstOfMovablePages(kept_pages_);
    if (kept + 1 < kept_plain_from_) return;
  }
  const Table* table = inside_table ? TableGoingOnAt(page, old_page, next_page) : nullptr;
  if (inside_table && !table) return;
  if (!page.PrimaryFormattingComplete() || !old_page.PrimaryFormattingComplete() ||
      !SamePageLayout(page, old_page, GetPieceTable(), kept_run_delta_))
    return;
  // The page ends a paragraph, or breaks one after the change that may break anywhere (its rows
  // are what they were, and a paragraph kept on one page may move back as a whole); the next
  // page starts in the current section.
  PieceTable& piece_table = GetPieceTable();
  const DocumentModelPosition last = page.GetLastPosition(piece_table);
  const auto& paragraphs = piece_table.Paragraphs();
  if (last.ParagraphIndex() < 0 || last.ParagraphIndex() >= paragraphs.Count()) return;
  const Paragraph& paragraph = *paragraphs[last.ParagraphIndex()];
  const bool breaks_paragraph =
      int64_t{last.LogPosition()} != int64_t{paragraph.LogPosition()} + paragraph.Length() - 1;
  // A page that ends the story's last paragraph has no page after it.
  if (!breaks_paragraph && last.ParagraphIndex() + 1 >= paragraphs.Count()) return;
  if (breaks_paragraph && paragraph.KeepLinesTogether()) return;
  const bool breaks_changed_paragraph =
      breaks_paragraph && paragraph.FirstRunIndex() <= kept_changed_end_run_index_;
  if ((starts_in_change || breaks_changed_paragraph) &&
      (inside_table || !kept_row_restart_paragraph_))
    return;
  const PageArea* next_area = next_page.Areas().First();
  if (!next_area || next_area->Section() != current_section_) return;
  // Line numbers running on over pages are counted from the page before.
  DocumentModel& model = GetDocumentModel();
  for (int32_t i = 0; i < model.Sections().Count(); ++i) {
    const Section& section = *model.Sections().GetItem(i);
    if (section.LineNumbering().Step() > 0 &&
        section.LineNumbering().NumberingRestartType() != RichEditLineNumberingRestart::NewPage)
      return;
  }
  // The notes up to here are numbered as they were: the kept pages' numbers follow on.
  if (!SameCounterItemsUpTo(last.LogPosition())) return;
  if ((starts_in_change || breaks_changed_paragraph) && !KeptParagraphTailFollows(page, kept))
    return;
  settled_log_position_ = last.LogPosition();
  settled_page_index_ = done + 1;
  settled_table_ = table;
  settled_paragraph_ = breaks_changed_paragraph && static_cast<const CustomParagraph*>(
                                                       &paragraph) == kept_row_restart_paragraph_
                           ? kept_row_restart_paragraph_
                           : nullptr;
}

bool DocumentPageController::KeptParagraphTailFollows(const Page& laid_out, int32_t kept) {
  const CustomParagraph* paragraph = kept_row_restart_paragraph_;
  if (!paragraph || kept + 1 <= kept_tail_refused_at_) return false;
  // The change ends inside the paragraph: the paragraphs after it are as they were, and the
  // page laid out starts at or after the row layout restarted at.
  const int32_t first_run = paragraph->FirstRunIndex();
  const int32_t last_run = paragraph->LastRunIndex();
  if (kept_changed_end_run_index_ < first_run || kept_changed_end_run_index_ > last_run ||
      laid_out.GetFirstFormatterPosition().run_index < first_run)
    return false;
  const Column* column = OnlyColumn(laid_out);
  if (!column || column->Rows().IsEmpty()) return false;
  const Row& last_row = *column->Rows().Last();
  // The paragraph ended on the page: none of it is kept.
  if (last_row.Paragraph() != paragraph)
    return last_row.GetFirstFormatterPosition().run_index > last_run;
  const auto* simple = dynamic_cast<const SimpleParagraph*>(paragraph);
  auto* cache =
      simple ? dynamic_cast<SimpleParagraphBoxCollection*>(simple->BoxCollection()) : nullptr;
  if (!cache || !cache->IsValid() || last_row.Boxes().IsEmpty()) return false;
  // The page's last box, a cached one laid out again in place: found by where it is now.
  const Box* box = last_row.Boxes().Last();
  int32_t index = cache->InnerCollection().BinarySearchBoxIndex(box->StartPos());
  if (index < 0 || index >= cache->Count() || cache->GetItem(index) != box) return false;
  // Bounded by the boxes of the paragraph's rows on the kept pages.
  for (auto k = static_cast<size_t>(kept) + 1; k < kept_pages_.size(); ++k) {
    const Column* kept_column = OnlyColumn(static_cast<const Page&>(*kept_pages_[k]));
    if (!kept_column) {
      kept_tail_refused_at_ = static_cast<int32_t>(k);
      return false;
    }
    for (int32_t r = 0; r < kept_column->Rows().Count(); ++r) {
      const Row& row = *kept_column->Rows().GetItem(r);
      if (row.Paragraph() != paragraph) {
        if (index + 1 == cache->Count()) return true;
        kept_tail_refused_at_ = static_cast<int32_t>(k);
        return false;
      }
      for (int32_t b = 0; b < row.Boxes().Count(); ++b) {
        if (++index >= cache->Count() || cache->GetItem(index) != row.Boxes().GetItem(b)) {
          kept_tail_refused_at_ = static_cast<int32_t>(k);
          return false;
        }
      }
    }
  }
  return index + 1 == cache->Count();
}

void DocumentPageController::TakeBackKeptPages() {
  PageCollection& pages = Pages();
  const int32_t from = settled_page_index_;
  if (from < kept_first_index_ || from > pages.Count()) {
    DropKeptPages();
    return;
  }
  while (pages.Count() > from) released_pages_.push_back(pages.Extract(pages.Count() - 1));
  // The table going on over the page end (or ending on the first kept page): its piece on the
  // last page laid out follows on to the first kept page's, in place of the pieces of the pages
  // each had before.
  const Table* linked = settled_table_ ? settled_table_ : settled_ended_table_;
  TableViewInfo* going_on = nullptr;
  if (linked && !pages.IsEmpty()) {
    if (const Column* column = OnlyColumn(*pages.Last())) going_on = TopLevelPiece(*column, false);
    if (going_on && &going_on->GetTable() != linked) going_on = nullptr;
  }
  const auto first_kept = static_cast<size_t>(from - kept_first_index_);
  if (going_on && first_kept < kept_pages_.size()) {
    const Column* column = OnlyColumn(static_cast<const Page&>(*kept_pages_[first_kept]));
    if (TableViewInfo* next = column ? TopLevelPiece(*column, true) : nullptr) {
      going_on->SetNextTableViewInfo(next);
      next->SetPrevTableViewInfo(going_on);
    }
  }
  MovedBoxes moved;
  for (size_t i = first_kept; i < kept_pages_.size(); ++i) {
    if (kept_run_delta_ != 0) {
      OffsetPageRunIndices(static_cast<Page&>(*kept_pages_[i]), GetPieceTable(), kept_run_delta_,
                           settled_paragraph_, moved);
      // A page that ended at no run (INT32_MAX) still does; summed in 64 bits, as runs taken out
      // make the delta negative.
      const auto index = static_cast<size_t>(pages.Count());
      if (index < left_pages_last_run_indices_.size()) {
        int32_t& last_run = left_pages_last_run_indices_[index];
        if (last_run != INT32_MAX && int64_t{last_run} + kept_run_delta_ < INT32_MAX)
          last_run += kept_run_delta_;
      }
    }
    pages.Add(kept_pages_[i].Get());
  }
  kept_pages_.resize(first_kept);
  RestoreKeptCounterItems();
  DropKeptPages();
  table_started_ = false;
  // Layout stands at the end of the last page now, in that page's section. Left in the section
  // layout came back in, a restart in a later one would be taken for a restart in a section not
  // reached yet, and the last page would be cleared without being laid out again.
  if (!pages.IsEmpty() && !pages.Last()->IsEmpty()) {
    const DocumentModelPosition last = pages.Last()->GetLastPosition(GetPieceTable());
    if (last.ParagraphIndex() >= 0)
      SetCurrentSectionIndex(
          GetDocumentModel().LookupSectionIndexByParagraphIndex(last.ParagraphIndex()));
  }
  ClearFloatingObjectsLayout();
  ClearParagraphFramesLayout();
  RaisePageCountChanged();
}

void DocumentPageController::Reset(bool keep_floating_objects) {
  ReleasePagesAfter(-1);
  table_started_ = false;
  SetCurrentSectionIndex(-1);
  page_bounds_calculator_ = CreatePageBoundsCalculator();
  BeginNextSectionFormatting(0);
  if (!keep_floating_objects) ClearFloatingObjectsLayout();
  ClearParagraphFramesLayout();
  RaisePageCountChanged();
}

void DocumentPageController::ClearFloatingObjectsLayout() {
  floating_objects_layout_->Clear();
  RaiseFloatingObjectsLayoutChanged();
}

void DocumentPageController::ClearParagraphFramesLayout() {
  paragraph_frames_layout_->Clear();
  RaiseParagraphFramesLayoutChanged();
}

void DocumentPageController::PopulateFloatingObjects(FloatingObjectBoxList* objects) {
  if (!objects) return;
  for (int32_t i = 0; i < objects->Count(); ++i) {
    FloatingObjectBox* box = objects->GetItem(i);
    CustomPieceTable* piece_table = box->PieceTable();
    if (!piece_table) continue;
    const int32_t run_index = box->StartPos().run_index;
    if (run_index < 0 || run_index >= piece_table->Runs().Count()) continue;
    if (auto* run = RunAs<FloatingObjectAnchorRun>(piece_table->Runs()[run_index]))
      floating_objects_layout_->Add(*run, *box);
  }
}

void DocumentPageController::PopulateFloatingObjectsLayout(Page& page) {
  PopulateFloatingObjects(page.InnerFloatingObjects());
  PopulateFloatingObjects(page.InnerForegroundFloatingObjects());
  PopulateFloatingObjects(page.InnerBackgroundFloatingObjects());
  page.ClearFloatingObjects();
}

void DocumentPageController::PopulateParagraphFramesLayout(Page& page) {
  if (ParagraphFrameBoxList* frames = page.InnerParagraphFrames()) {
    for (int32_t i = 0; i < frames->Count(); ++i)
      paragraph_frames_layout_->AddParagraphFrameBox(frames->GetItem(i));
  }
  page.ClearParagraphFrames();
}

void DocumentPageController::RemoveLastPage() {
  if (!Pages().IsEmpty()) {
    lowest_page_laid_out_again_ = std::min(lowest_page_laid_out_again_, Pages().Count() - 1);
    Pages().Delete(Pages().Count() - 1);
  }
  ClearFloatingObjectsLayout();
  ClearParagraphFramesLayout();
  // A table laid out again from a row on an earlier page goes back to that page: it is the
  // current page again, with the objects placed on it and the end it had when it was left.
  // Forgotten, they would be placed anew and push the page's text again on every such return.
  const auto count = static_cast<size_t>(Pages().Count());
  page_last_run_index_ = count > 0 && count <= left_pages_last_run_indices_.size()
                             ? left_pages_last_run_indices_[count - 1]
                             : INT32_MAX;
  if (!Pages().IsEmpty() && !Pages().Last()->IsEmpty()) {
    PopulateFloatingObjectsLayout(*Pages().Last());
    PopulateParagraphFramesLayout(*Pages().Last());
  }
}

ClearInvalidatedContentResult
DocumentPageController::ClearInvalidatedContentFromTheStartOfRowAtCurrentPage(
    const FormatterPosition& pos, int32_t paragraph_index, bool keep_floating_objects,
    TablesController& tables_controller, bool empty_current_row, bool& leave_table) {
  leave_table = false;
  if (table_started_) {
    if (tables_controller.IsInsideTable())
      return ClearInvalidatedContentResult::ClearOnlyTableCellRows;
    leave_table = true;
  }
  return ClearInvalidatedContent(pos, paragraph_index, keep_floating_objects, empty_current_row);
}

ClearInvalidatedContentResult DocumentPageController::ClearInvalidatedContent(
    const FormatterPosition& pos, int32_t paragraph_index, bool keep_floating_objects,
    bool empty_current_row) {
  if (!keep_floating_objects) paragraph_frames_layout_->ClearParagraphFrames(pos.run_index);
  table_started_ = false;
  reserved_foot_notes_.clear();
  PageCollection& pages = Pages();
  const BoxAndFormatterPositionComparable key{pos};
  int32_t index = BinarySearchIndex(pages.Count(), [&](int32_t i) {
                    return key.CompareTo(*pages.GetItem(i));
                  }).index;
  if (empty_current_row && index >= pages.Count()) {
    if (!pages.IsEmpty() && pages.Last()->IsEmpty()) CorrectLastPageOrdinal(paragraph_index, index);
    return ClearInvalidatedContentResult::NoRestart;
  }
  PieceTable& piece_table = GetPieceTable();
  if (index < pages.Count() - 1) {
    // An edit's layout that restarts at the first row of a page inside a paragraph (a restart at
    // a paragraph's start is rounded to it): the change is in the paragraph's text after that row.
    const bool at_page_start = pages.GetItem(index)->GetFirstFormatterPosition() == pos;
    ReleasePagesAfter(index);
    RaisePageCountChanged();
    const auto& paragraphs = piece_table.Paragraphs();
    if (!kept_pages_.empty() && at_page_start && paragraph_index >= 0 &&
        paragraph_index < paragraphs.Count() &&
        !(pos == FormatterPosition(paragraphs[paragraph_index]->FirstRunIndex(), 0, 0)))
      kept_row_restart_paragraph_ = paragraphs[paragraph_index];
  }
  if (index < pages.Count()) {
    lowest_page_laid_out_again_ = std::min(lowest_page_laid_out_again_, index);
    pages.GetItem(index)->ClearInvalidatedContent(pos.run_index, &piece_table);
  }
  DocumentModel& model = GetDocumentModel();
  const int32_t section_index = model.LookupSectionIndexByParagraphIndex(paragraph_index);
  if (CurrentSectionIndex() < section_index) {
    const int32_t first_merged = FindFirstMergedSectionIndex(section_index);
    if (CurrentSectionIndex() < first_merged) return ClearInvalidatedContentResult::NoRestart;
  }
  SetCurrentSectionIndex(section_index);
  Section& section = *model.Sections().GetItem(section_index);
  const Paragraph& first = *piece_table.Paragraphs()[section.FirstParagraphIndex()];
  if (paragraph_index != section.FirstParagraphIndex() || pos.offset != 0 ||
      pos.run_index != first.FirstRunIndex())
    return ClearInvalidatedContentResult::Restart;
  SetCurrentSectionIndex(section_index - 1);
  if (index < pages.Count()) pages.GetItem(index)->ClearInvalidatedContent(pos.run_index, nullptr);
  return ClearInvalidatedContentResult::RestartFromTheStartOfSection;
}

int32_t DocumentPageController::FindFirstMergedSectionIndex(int32_t section_index) const {
  DocumentModel& model = GetDocumentModel();
  PieceTable& piece_table = GetPieceTable();
  const IVisibleTextFilter& filter = piece_table.GetVisibleTextFilter();
  while (section_index > 0) {
    const Section& previous = *model.Sections().GetItem(section_index - 1);
    const Paragraph& last = *piece_table.Paragraphs()[previous.LastParagraphIndex()];
    if (filter.IsRunVisible(last.LastRunIndex())) break;
    --section_index;
  }
  return section_index;
}

bool DocumentPageController::HasRestartedParagraphFramesAfter(int32_t /*run_index*/) const {
  return false;
}

CompleteFormattingResult DocumentPageController::CompleteCurrentPageFormatting() {
  if (!Pages().IsEmpty() && !AppendFloatingObjectsToPage(*Pages().Last()))
    return CompleteFormattingResult::OrphanedFloatingObjects;
  return CompleteFormattingResult::Success;
}

bool DocumentPageController::AppendFloatingObjectsToPage(Page& page) {
  orphaned_run_index_ = INT32_MAX;
  if (floating_objects_layout_->Count() == 0 && paragraph_frames_layout_->Items().IsEmpty()) {
    ClearFloatingObjectsLayout();
    ClearParagraphFramesLayout();
    return true;
  }
  const int32_t last_run = page.IsEmpty() ? INT32_MAX : page.GetLastFormatterPosition().run_index;
  orphaned_run_index_ = FirstRestartedFloatingObjectAfter(last_run);
  if (orphaned_run_index_ < INT32_MAX || HasRestartedParagraphFramesAfter(page_last_run_index_))
    return false;
  CopyFloatingObjectsToPage(floating_objects_layout_->Items(), page.FloatingObjects(), last_run);
  CopyFloatingObjectsToPage(floating_objects_layout_->ForegroundItems(),
                            page.ForegroundFloatingObjects(), last_run);
  CopyFloatingObjectsToPage(floating_objects_layout_->BackgroundItems(),
                            page.BackgroundFloatingObjects(), last_run);
  ClearFloatingObjectsLayout();
  CopyParagraphFramesToPage(paragraph_frames_layout_->Items(), page.ParagraphFrames());
  paragraph_frames_layout_->Clear();
  return true;
}

void DocumentPageController::CopyFloatingObjectsToPage(const FloatingObjectBoxList& source,
                                                       FloatingObjectBoxList& target,
                                                       int32_t last_run_index) {
  target.Clear();
  const CustomPieceTable* main = &GetPieceTable();
  for (int32_t i = 0; i < source.Count(); ++i) {
    FloatingObjectBox* box = source.GetItem(i);
    if (box->PieceTable() != main || box->StartPos().run_index <= last_run_index) target.Add(box);
  }
  target.SortByZOrder();
}

void DocumentPageController::CopyParagraphFramesToPage(const ParagraphFrameBoxList& source,
                                                       ParagraphFrameBoxList& target) {
  target.Clear();
  for (int32_t i = 0; i < source.Count(); ++i)
    if (source.GetItem(i)->StartPos().run_index <= page_last_run_index_)
      target.Add(source.GetItem(i));
  target.SortByParagraphIndex();
}

int32_t DocumentPageController::FirstRestartedFloatingObjectAfter(int32_t run_index) const {
  const CustomPieceTable* main = &GetPieceTable();
  int32_t first = INT32_MAX;
  for (const FloatingObjectBoxList* list :
       {&floating_objects_layout_->Items(), &floating_objects_layout_->ForegroundItems(),
        &floating_objects_layout_->BackgroundItems()}) {
    for (int32_t i = 0; i < list->Count(); ++i) {
      const FloatingObjectBox* box = list->GetItem(i);
      if (box->PieceTable() == main && box->WasRestart() && box->StartPos().run_index > run_index)
        first = std::min(first, box->StartPos().run_index);
    }
  }
  return first;
}

void DocumentPageController::CorrectLastPageOrdinal(int32_t paragraph_index,
                                                    int32_t /*page_index*/) {
  PageCollection& pages = Pages();
  if (pages.Count() < 2) return;
  PieceTable& piece_table = GetPieceTable();
  const DocumentModelPosition last = pages.GetItem(pages.Count() - 2)->GetLastPosition(piece_table);
  DocumentModel& model = GetDocumentModel();
  Section& section =
      *model.Sections().GetItem(model.LookupSectionIndexByParagraphIndex(paragraph_index));
  const Paragraph& first = *piece_table.Paragraphs()[section.FirstParagraphIndex()];
  if (int64_t{first.LogPosition()} != int64_t{last.LogPosition()} + 1) return;
  next_page_ordinal_type_ = CalculateNextPageOrdinalType(section);
  // The empty last page is its own previous page here.
  const CalculatePageOrdinalResult result = CalculatePageOrdinal(FirstPageOfSection());
  pages.Last()->SetPageOrdinal(result.page_ordinal);
  pages.Last()->SetNumSkippedPages(result.skipped_page_count);
  next_page_ordinal_type_ = RichEditSectionStartType::Continuous;
}

void DocumentPageController::BeginNextSectionFormatting(int32_t section_index) {
  SetCurrentSectionIndex(section_index);
  Section& section = *GetDocumentModel().Sections().GetItem(section_index);
  ApplySectionStart(section);
  RestartFormattingFromTheMiddleOfSectionCore(section);
  // Going on on the page, the section's text stays clear of the page's header and footer.
  if (SectionContinuesOnLastPage(section))
    current_page_client_bounds_ = Pages().Last()->ClientBounds();
  first_page_of_section_ = true;
}

bool DocumentPageController::SectionContinuesOnLastPage(const Section& section) const {
  if (section.GeneralSettings().StartType() != RichEditSectionStartType::Continuous ||
      Pages().IsEmpty())
    return false;
  const Page& page = *Pages().Last();
  const SectionCollection& sections = GetDocumentModel().Sections();
  if (page.Areas().IsEmpty() || page.SectionIndex() < 0 || page.SectionIndex() >= sections.Count())
    return false;
  // The page's client bounds also make room for a header or a footer taller than its margins:
  // what must match are the margins the page was made with.
  const Section& page_section = *sections.GetItem(page.SectionIndex());
  return page_bounds_calculator_->CalculatePageBounds(section) == page.Bounds() &&
         page_bounds_calculator_->CalculatePageClientBounds(section) ==
             page_bounds_calculator_->CalculatePageClientBounds(page_section);
}

void DocumentPageController::RestartFormattingFromTheStartOfSection() {
  BeginNextSectionFormatting(CurrentSectionIndex() + 1);
}

Rect DocumentPageController::CalculatePageBounds(const Section& section) const {
  return page_bounds_calculator_->CalculatePageBounds(section);
}

void DocumentPageController::RestartFormattingFromTheMiddleOfSectionCore(Section& section) {
  current_section_ = &section;
  page_bounds_ = CalculatePageBounds(section);
  page_client_bounds_ = page_bounds_calculator_->CalculatePageClientBounds(section);
  current_page_client_bounds_ = page_client_bounds_;
  if (!Pages().IsEmpty() && !Pages().Last()->IsEmpty()) {
    PopulateFloatingObjectsLayout(*Pages().Last());
    PopulateParagraphFramesLayout(*Pages().Last());
  }
}

void DocumentPageController::RestartFormattingFromTheMiddleOfSection(Section& section) {
  RestartFormattingFromTheMiddleOfSectionCore(section);
  if (!Pages().IsEmpty()) {
    Page& page = *Pages().Last();
    ApplyExistingHeaderAreaBounds(page);
    ApplyExistingFooterAreaBounds(page);
    current_page_client_bounds_ = page.ClientBounds();
  }
  next_page_ordinal_type_ = RichEditSectionStartType::Continuous;
}

void DocumentPageController::FreeOwedReleasedPages() {
  for (; frees_owed_ > 0 && !released_pages_.empty(); --frees_owed_) released_pages_.pop_back();
  frees_owed_ = 0;
}

Page* DocumentPageController::GetNextPage(bool keep_floating_objects) {
  // A page frees its own share and what the pages before it that freed none left, never more:
  // owed shares kept over many edits (each of whose pages free none) would free hundreds of
  // pages at once, milliseconds in the row of a key that happened to begin the third page.
  const size_t share =
      kPagesReleasedPerNewPage + released_pages_.size() / kReleasedPagesPerExtraRelease;
  frees_owed_ = std::min(frees_owed_ + share, (kNewPagesFreeingNoneAfterRelease + 1) * share);
  const bool free_none =
      new_pages_freeing_none_ > 0 && released_pages_.size() <= kMostReleasedPagesWaiting;
  if (new_pages_freeing_none_ > 0) --new_pages_freeing_none_;
  if (!free_none) FreeOwedReleasedPages();
  // The page the kept pages settled in after a table are put in place of once the row is laid
  // out is not completed: it goes, and the kept page at its index is complete.
  if (!Pages().IsEmpty() && !table_started_ &&
      !(settled_ended_table_ && settled_page_index_ == Pages().Count() - 1))
    PageContentFormattingComplete(*Pages().Last());
  if (!kept_pages_.empty() && settled_page_index_ < 0) CheckSettled();
  if (!keep_floating_objects) ClearFloatingObjectsLayout();
  ClearParagraphFramesLayout();
  if (!Pages().IsEmpty()) {
    left_pages_last_run_indices_.resize(static_cast<size_t>(Pages().Count()));
    left_pages_last_run_indices_.back() = page_last_run_index_;
  }
  Ref<Page> page = GetNextPageCore();
  page->SetPageIndex(Pages().Count());
  const CalculatePageOrdinalResult ordinal = CalculatePageOrdinal(first_page_of_section_);
  page->SetPageOrdinal(ordinal.page_ordinal);
  page->SetNumSkippedPages(ordinal.skipped_page_count);
  // Until every page is laid out and counted again, a page shows the counts as last counted: the
  // document's page count and, as the page before it has it, its section's. A page laid out
  // again after an edit that keeps the counts then needs no second secondary pass once they are
  // counted (counting only the pages so far, each one did, and the first paint after it made
  // that pass over every page a take-back had left without one).
  page->SetNumPages(GetDocumentModel().ExtendedDocumentProperties().pages);
  page->SetSectionIndex(CurrentSectionIndex());
  int32_t section_pages = CountSectionPagesSoFar(Pages(), CurrentSectionIndex());
  if (!Pages().IsEmpty() && Pages().Last()->SectionIndex() == CurrentSectionIndex())
    section_pages = std::max(section_pages, Pages().Last()->NumSectionPages());
  page->SetNumSectionPages(section_pages);
  next_page_ordinal_type_ = RichEditSectionStartType::Continuous;
  Pages().Add(page.Get());
  RaisePageFormattingStarted(*page);
  const bool first = next_section_ || first_page_of_section_;
  FormatHeader(*page, first);
  FormatFooter(*page, first);
  current_page_client_bounds_ = page->ClientBounds();
  reserved_foot_notes_.clear();
  if (Pages().Count() > 1) ContinueFootNotes(*Pages().GetItem(Pages().Count() - 2), *page);
  first_page_of_section_ = false;
  next_section_ = false;
  RaisePageCountChanged();
  ResetPageLastRunIndex();
  return page.Get();
}

Ref<Page> DocumentPageController::GetNextPageCore() {
  auto page = MakeRef<Page>();
  page->SetBounds(page_bounds_);
  page->SetClientBounds(page_client_bounds_);
  if (current_section_) {
    if (current_section_->FootNote().NumberingRestartType() ==
        RichEditLineNumberingRestart::NewPage)
      SetCounterStart(document_layout_, kFootNotesCounter,
                      current_section_->FootNote().StartingNumber());
    if (current_section_->EndNote().NumberingRestartType() == RichEditLineNumberingRestart::NewPage)
      SetCounterStart(document_layout_, kEndNotesCounter,
                      current_section_->EndNote().StartingNumber());
  }
  return page;
}

CalculatePageOrdinalResult DocumentPageController::CalculatePageOrdinal(
    bool first_page_of_section) const {
  int32_t previous = 0;
  int32_t skipped = 0;
  if (!Pages().IsEmpty()) {
    previous = Pages().Last()->PageOrdinal();
    skipped = Pages().Last()->NumSkippedPages();
  }
  return CalculatePageOrdinalCore(previous, skipped, first_page_of_section);
}

CalculatePageOrdinalResult DocumentPageController::CalculatePageOrdinalCore(
    int32_t previous_page_ordinal, int32_t num_skipped_pages, bool first_page_of_section) const {
  // Ordinals and skip counts come from files: they saturate instead of wrapping.
  int32_t ordinal = SaturatedIncrement(previous_page_ordinal);
  if (first_page_of_section && current_section_ &&
      !current_section_->PageNumbering().ContinueNumbering())
    ordinal = current_section_->PageNumbering().FirstPageNumber();
  const bool skip =
      (next_page_ordinal_type_ == RichEditSectionStartType::OddPage && !IsOdd(ordinal)) ||
      (next_page_ordinal_type_ == RichEditSectionStartType::EvenPage && IsOdd(ordinal));
  if (skip && ordinal != INT32_MAX) return {ordinal + 1, SaturatedIncrement(num_skipped_pages)};
  return {ordinal, num_skipped_pages};
}

void DocumentPageController::ApplySectionStart(Section& section) {
  next_page_ordinal_type_ = CalculateNextPageOrdinalType(section);
  if (section.FootNote().NumberingRestartType() == RichEditLineNumberingRestart::NewSection)
    SetCounterStart(document_layout_, kFootNotesCounter, section.FootNote().StartingNumber());
  if (section.EndNote().NumberingRestartType() == RichEditLineNumberingRestart::NewSection)
    SetCounterStart(document_layout_, kEndNotesCounter, section.EndNote().StartingNumber());
}

RichEditSectionStartType DocumentPageController::CalculateNextPageOrdinalType(
    const Section& section) const {
  switch (section.GeneralSettings().StartType()) {
    case RichEditSectionStartType::OddPage:
      return RichEditSectionStartType::OddPage;
    case RichEditSectionStartType::EvenPage:
      return RichEditSectionStartType::EvenPage;
    default:
      return RichEditSectionStartType::Continuous;
  }
}

void DocumentPageController::FinalizePagePrimaryFormatting(Page& page, bool document_ended) {
  if (document_ended) {
    (void)AppendFloatingObjectsToPage(page);
    PlaceEndNotes(page);
  }
  // The current section began on this page (after a continuous break): the next page is not its
  // first, though the section before it ended here.
  if (!page.Areas().IsEmpty() && page.Areas().Last()->Section() == current_section_) {
    first_page_of_section_ = false;
    next_section_ = false;
  }
}

// --- notes ---

namespace {

bool IsEndNoteArea(const FootNotePageArea& area) {
  return area.ContentType() && area.ContentType()->IsEndNote();
}

bool HasFootNoteFor(const Page& page, int32_t run_index) {
  const FootNotePageAreaList* notes = page.InnerFootNotes();
  for (int32_t i = 0; notes && i < notes->Count(); ++i) {
    const FootNotePageArea& area = *notes->GetItem(i);
    if (!IsEndNoteArea(area) && area.ReferenceRunIndex() == run_index) return true;
  }
  return false;
}

// The lowest bottom of the rows of the page's text, or the top of its client area.
int32_t TextBottom(const Page& page) {
  int32_t bottom = page.ClientBounds().top;
  for (int32_t a = 0; a < page.Areas().Count(); ++a) {
    const PageArea& area = *page.Areas().GetItem(a);
    for (int32_t c = 0; c < area.Columns().Count(); ++c) {
      const RowCollection& rows = area.Columns().GetItem(c)->Rows();
      if (!rows.IsEmpty()) bottom = std::max(bottom, rows.Last()->Bounds().bottom);
    }
  }
  return bottom;
}

// The separator is two inches long, or as long as the note is wide; half a point thick.
constexpr int32_t kSeparatorLength = 2880;
constexpr int32_t kSeparatorThickness = 10;
// The separator's line stands in the middle of a space as tall as a line of 12 points.
constexpr int32_t kSeparatorSpace = 240;

}  // namespace

FootNoteBase* DocumentPageController::FootNoteAt(int32_t run_index, bool end_notes) const {
  PieceTable& story = GetPieceTable();
  if (run_index < 0 || run_index >= story.Runs().Count()) return nullptr;
  auto* run = RunAs<FootNoteRunBase>(story.Runs()[run_index]);
  if (!run || RunIs<EndNoteRun>(run) != end_notes) return nullptr;
  const int32_t index = run->NoteIndex();
  if (index < 0 || index >= run->NoteCollection().Count()) return nullptr;
  FootNoteBase* note = run->NoteCollection().GetItem(index);
  return note && note->PieceTable() ? note : nullptr;
}

Ref<FootNotePageArea> DocumentPageController::LayOutNoteAt(FootNoteBase& note,
                                                           int32_t reference_run_index) {
  Rect bounds = current_page_client_bounds_;
  bounds.bottom = bounds.top;
  Ref<FootNotePageArea> area = LayOutNote(note, reference_run_index, bounds);
  if (area && area->Columns().IsEmpty()) area.Reset();
  return area;
}

int32_t DocumentPageController::FootNoteSeparatorSpace() const {
  return GetDocumentModel().ToDocumentLayoutUnitConverter().ToLayoutUnits(kSeparatorSpace);
}

int32_t DocumentPageController::FootNotesHeight(const Page* page) const {
  int64_t height = 0;
  bool any = !reserved_foot_notes_.empty();
  for (const Ref<FootNotePageArea>& area : reserved_foot_notes_) height += area->Bounds().Height();
  const FootNotePageAreaList* notes = page ? page->InnerFootNotes() : nullptr;
  for (int32_t i = 0; notes && i < notes->Count(); ++i) {
    const FootNotePageArea& area = *notes->GetItem(i);
    if (IsEndNoteArea(area)) continue;
    any = true;
    height += area.Bounds().Height();
  }
  if (any) height += FootNoteSeparatorSpace();
  return ClampLayoutCoordinate(height);
}

int32_t DocumentPageController::FootNotesTop() const {
  const int32_t bottom = current_page_client_bounds_.bottom;
  const int32_t height = FootNotesHeight(LastPage());
  return height == 0 ? bottom : ClampLayoutCoordinate(int64_t{bottom} - height);
}

int32_t DocumentPageController::ReserveFootNote(int32_t run_index, Column& column) {
  Page* page = LastPage();
  FootNoteBase* note = page ? FootNoteAt(run_index) : nullptr;
  if (!note || HasFootNoteFor(*page, run_index)) return 0;
  for (const Ref<FootNotePageArea>& area : reserved_foot_notes_)
    if (area->ReferenceRunIndex() == run_index) return 0;
  Ref<FootNotePageArea> area = LayOutNoteAt(*note, run_index);
  if (!area) return 0;
  const int32_t before = FootNotesHeight(page);
  reserved_foot_notes_.push_back(area);
  FitColumnAboveFootNotes(column.TopLevelColumn());
  return std::max(1, FootNotesHeight(page) - before);
}

void DocumentPageController::DropReservedFootNotes(Column& column) {
  reserved_foot_notes_.clear();
  FitColumnAboveFootNotes(column.TopLevelColumn());
}

void DocumentPageController::CommitRowFootNotes(const Row& row, Column& column) {
  std::vector<Ref<FootNotePageArea>> reserved = std::move(reserved_foot_notes_);
  reserved_foot_notes_.clear();
  Page* page = LastPage();
  bool added = false;
  for (int32_t i = 0; page && i < row.Boxes().Count(); ++i) {
    const int32_t run_index = row.Boxes().GetItem(i)->StartPos().run_index;
    FootNoteBase* note = FootNoteAt(run_index);
    if (!note || HasFootNoteFor(*page, run_index)) continue;
    Ref<FootNotePageArea> area;
    for (const Ref<FootNotePageArea>& candidate : reserved)
      if (candidate->ReferenceRunIndex() == run_index) area = candidate;
    if (!area) area = LayOutNoteAt(*note, run_index);
    if (!area) continue;
    page->FootNotes().Add(area.Get());
    added = true;
  }
  // Below every row of the page: in another column the text may reach lower than this row.
  if (added) ArrangeFootNotes(*page, std::max(row.Bounds().bottom, TextBottom(*page)));
  FitColumnAboveFootNotes(column.TopLevelColumn());
}

void DocumentPageController::FitColumnAboveFootNotes(Column& column) {
  const int32_t full = current_page_client_bounds_.bottom;
  const int32_t top = FootNotesTop();
  Rect bounds = column.Bounds();
  int32_t bottom = bounds.bottom;
  // A column that ended above notes that went reaches down again.
  if (bottom == foot_notes_column_bottom_) bottom = std::max(bottom, full);
  // Without notes a column keeps its bottom: a header's or a footer's reaches below the text.
  if (top < full) bottom = std::max(std::min(bottom, top), bounds.top);
  if (bottom != bounds.bottom) {
    bounds.bottom = bottom;
    column.SetBounds(bounds);
  }
  foot_notes_column_bottom_ = top < full ? bottom : INT32_MAX;
}

void DocumentPageController::ArrangeFootNotes(Page& page, int32_t text_bottom) {
  FootNotePageAreaList* notes = page.InnerFootNotes();
  if (!notes) return;
  std::vector<FootNotePageArea*> areas;
  for (int32_t i = 0; i < notes->Count(); ++i) {
    FootNotePageArea* area = notes->GetItem(i);
    if (IsEndNoteArea(*area)) continue;
    area->SetSeparatorBounds({});
    areas.push_back(area);
  }
  if (areas.empty()) return;
  const int32_t bottom = current_page_client_bounds_.bottom;
  const int32_t space = FootNoteSeparatorSpace();
  // What does not fit below the text goes on to the next page.
  int64_t room = int64_t{bottom} - text_bottom - space;
  for (FootNotePageArea* area : areas) {
    const int32_t height = area->Bounds().Height();
    if (room >= height) {
      room -= height;
      continue;
    }
    const int32_t limit =
        ClampLayoutCoordinate(int64_t{area->Bounds().top} + std::max<int64_t>(0, room));
    if (area->CutRowsBelow(limit, 0)) area->SetContinues(true);
    room = std::max<int64_t>(0, room - area->Bounds().Height());
  }
  int64_t y = bottom;
  for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
    FootNotePageArea& area = **it;
    const int64_t top = y - area.Bounds().Height();
    const int64_t delta = top - area.Bounds().top;
    if (delta != 0) area.MoveVertically(ClampLayoutCoordinate(delta));
    y = top;
  }
  const DocumentModelUnitToLayoutUnitConverter& converter =
      GetDocumentModel().ToDocumentLayoutUnitConverter();
  const Rect& first = areas.front()->Bounds();
  const int32_t length = std::min(first.Width(), converter.ToLayoutUnits(kSeparatorLength));
  const int32_t thickness = std::max(1, converter.ToLayoutUnits(kSeparatorThickness));
  const int32_t line_top = ClampLayoutCoordinate(y - space / 2);
  areas.front()->SetSeparatorBounds({first.left, line_top,
                                     ClampLayoutCoordinate(int64_t{first.left} + length),
                                     ClampLayoutCoordinate(int64_t{line_top} + thickness)});
}

namespace {

// Leaves out the first `skip` rows of a note's area, the rest moved up to the area's top; false
// when no row is left.
bool DropLeadingRows(FootNotePageArea& area, int32_t skip) {
  Column& column = *area.Columns().First();
  RowCollection& rows = column.Rows();
  if (skip >= rows.Count()) return false;
  for (int32_t r = 0; r < skip; ++r) rows.Delete(0);
  const int32_t top = area.Bounds().top;
  rows.MoveVertically(ClampLayoutCoordinate(int64_t{top} - rows.First()->Bounds().top));
  Rect bounds = area.Bounds();
  bounds.bottom = rows.Last()->Bounds().bottom;
  area.SetBounds(bounds);
  Rect column_bounds = column.Bounds();
  column_bounds.top = top;
  column_bounds.bottom = bounds.bottom;
  column.SetBounds(column_bounds);
  area.SetFirstRowIndex(skip);
  return true;
}

bool HasFootNoteLeft(const Page& page) {
  const FootNotePageAreaList* notes = page.InnerFootNotes();
  for (int32_t i = 0; notes && i < notes->Count(); ++i) {
    const FootNotePageArea& area = *notes->GetItem(i);
    if (!IsEndNoteArea(area) && area.Continues()) return true;
  }
  return false;
}

}  // namespace

void DocumentPageController::ContinueFootNotes(const Page& previous, Page& page) {
  const FootNotePageAreaList* notes = previous.InnerFootNotes();
  if (!notes) return;
  bool any = false;
  for (int32_t i = 0; i < notes->Count(); ++i) {
    const FootNotePageArea& part = *notes->GetItem(i);
    if (IsEndNoteArea(part) || !part.Continues() || !part.ContentType() ||
        !part.ContentType()->IsNote())
      continue;
    auto& note = static_cast<FootNoteBase&>(*part.ContentType());
    Ref<FootNotePageArea> area = LayOutNoteAt(note, part.ReferenceRunIndex());
    if (!area || !DropLeadingRows(*area, part.FirstRowIndex() + part.RowCount())) continue;
    // The rest of a note takes at most half the page, so that the text goes on (all of a page
    // of notes alone); each page shows at least one row of it.
    const int32_t room = page.ClientBounds().Height() / (adding_page_for_notes_left_ ? 1 : 2);
    if (area->CutRowsBelow(ClampLayoutCoordinate(int64_t{area->Bounds().top} + room), 1))
      area->SetContinues(true);
    page.FootNotes().Add(area.Get());
    any = true;
  }
  if (any) ArrangeFootNotes(page, page.ClientBounds().top);
}

void DocumentPageController::PlaceEndNotes(Page& page) {
  end_notes_left_run_ = -1;
  end_notes_left_rows_shown_ = 0;
  if (GetDocumentModel().Stories().EndNotes().Count() == 0) return;
  if (FootNotePageAreaList* notes = page.InnerFootNotes()) {
    for (int32_t i = notes->Count() - 1; i >= 0; --i)
      if (IsEndNoteArea(*notes->GetItem(i))) notes->Delete(i);
  }
  end_notes_left_run_ = 0;
  PlaceEndNotesFrom(page);
}

void DocumentPageController::PlaceEndNotesFrom(Page& page) {
  const int32_t start = end_notes_left_run_;
  const int32_t shown = end_notes_left_rows_shown_;
  end_notes_left_run_ = -1;
  end_notes_left_rows_shown_ = 0;
  if (start < 0) return;
  PieceTable& story = GetPieceTable();
  const int32_t last_run = story.Runs().Count() - 1;
  const int32_t space = FootNoteSeparatorSpace();
  const int32_t limit = FootNotesTop();
  // A page of notes alone shows at least one row, however tall.
  const bool notes_only = page.Areas().IsEmpty();
  int64_t y = int64_t{TextBottom(page)} + space;
  FootNotePageArea* first = nullptr;
  for (int32_t r = start; r <= last_run; ++r) {
    FootNoteBase* note = FootNoteAt(r, true);
    if (!note) continue;
    if (y >= limit) {
      end_notes_left_run_ = r;
      break;
    }
    // Endnotes stay with the end of the text: a restart anywhere before it lays them out again.
    Ref<FootNotePageArea> area = LayOutNoteAt(*note, last_run);
    if (!area) continue;
    const int32_t skip = r == start ? shown : 0;
    if (skip > 0 && !DropLeadingRows(*area, skip)) continue;
    area->MoveVertically(ClampLayoutCoordinate(y - area->Bounds().top));
    if (area->CutRowsBelow(limit, notes_only && !first ? 1 : 0)) {
      area->SetContinues(true);
      end_notes_left_run_ = r;
      end_notes_left_rows_shown_ = skip + area->RowCount();
    }
    if (area->RowCount() == 0) break;
    y = area->Bounds().bottom;
    page.FootNotes().Add(area.Get());
    if (!first) first = area.Get();
    if (end_notes_left_run_ >= 0) break;
  }
  if (!first) return;
  const DocumentModelUnitToLayoutUnitConverter& converter =
      GetDocumentModel().ToDocumentLayoutUnitConverter();
  const Rect& bounds = first->Bounds();
  const int32_t length = std::min(bounds.Width(), converter.ToLayoutUnits(kSeparatorLength));
  const int32_t thickness = std::max(1, converter.ToLayoutUnits(kSeparatorThickness));
  const int32_t line_top = ClampLayoutCoordinate(int64_t{bounds.top} - space / 2);
  first->SetSeparatorBounds({bounds.left, line_top,
                             ClampLayoutCoordinate(int64_t{bounds.left} + length),
                             ClampLayoutCoordinate(int64_t{line_top} + thickness)});
}

Page* DocumentPageController::AddPageForNotesLeft() {
  if (!AddsPagesForNotesLeft() || Pages().IsEmpty()) return nullptr;
  if (end_notes_left_run_ < 0 && !HasFootNoteLeft(*Pages().Last())) return nullptr;
  // The new page shows first the footnote rows left, then the endnotes.
  adding_page_for_notes_left_ = true;
  Page* page = GetNextPage(false);
  adding_page_for_notes_left_ = false;
  PlaceEndNotesFrom(*page);
  return page;
}

// --- page area controller and its states ---

DocumentPageController& PageAreaControllerState::GetPageController() const {
  return owner_.Pages();
}

PageAreaCollection* PageAreaControllerState::Areas() const { return owner_.Areas(); }

void PageAreaControllerState::BeginSectionFormatting(Section& section,
                                                     int32_t current_columns_count) {
  ApplySectionStart(section, current_columns_count);
  CreateCurrentAreaBounds();
}

void PageAreaControllerState::ClearInvalidatedContent(const FormatterPosition& pos) {
  PageAreaCollection* areas = Areas();
  if (!areas) return;
  const BoxAndFormatterPositionComparable key{pos};
  const int32_t index = BinarySearchIndex(areas->Count(), [&](int32_t i) {
                          return key.CompareTo(*areas->GetItem(i));
                        }).index;
  while (areas->Count() > index + 1) areas->Delete(areas->Count() - 1);
}

Ref<PageArea> PageAreaControllerState::GetNextPageAreaCore() {
  DocumentPageController& pages = GetPageController();
  auto area = MakeRef<PageArea>(pages.GetPieceTable().ContentType(), pages.CurrentSection());
  area->SetBounds(current_area_bounds_);
  return area;
}

CompleteFormattingResult DefaultPageAreaControllerState::CompleteCurrentAreaFormatting() {
  if (next_area_index_ == kNewPage) return GetPageController().CompleteCurrentPageFormatting();
  const Rect previous = CurrentAreaBounds();
  CreateCurrentAreaBounds();
  const int32_t height = CurrentAreaBounds().Height();
  SetCurrentAreaBounds(previous);
  if (height > 0) return CompleteFormattingResult::Success;
  return GetPageController().CompleteCurrentPageFormatting();
}

PageArea* DefaultPageAreaControllerState::GetNextPageArea(bool keep_floating_objects) {
  DocumentPageController& pages = GetPageController();
  if (next_area_index_ != kNewPage) {
    CreateCurrentAreaBounds();
    if (CurrentAreaBounds().Height() <= 0) {
      next_area_index_ = kNewPage;
      pages.GetNextPage(keep_floating_objects);
      CreateCurrentAreaBounds();
    }
  } else {
    pages.GetNextPage(keep_floating_objects);
    CreateCurrentAreaBounds();
  }
  Ref<PageArea> area = GetNextPageAreaCore();
  pages.Pages().Last()->Areas().Add(area.Get());
  // Later areas of this section go to new pages; a continuous start moves below again.
  next_area_index_ = kNewPage;
  return area.Get();
}

void DefaultPageAreaControllerState::RestartFormattingFromTheStartOfSection(
    Section& section, int32_t current_area_index) {
  RestartFormattingFromTheMiddleOfSection(section, current_area_index);
}

void DefaultPageAreaControllerState::RestartFormattingFromTheMiddleOfSection(
    Section& section, int32_t current_area_index) {
  next_area_index_ = current_area_index;
  // The area laid out again reaches the client bottom again (a continuous section after it may
  // have cut it to its content), and it is the current area.
  PageAreaCollection* areas = Areas();
  if (!areas || current_area_index < 0 || current_area_index >= areas->Count()) {
    PageAreaControllerState::RestartFormattingFromTheMiddleOfSection(section, current_area_index);
    return;
  }
  PageArea& area = *areas->GetItem(current_area_index);
  Rect bounds = area.Bounds();
  bounds.bottom = GetPageController().CurrentPageClientBounds().bottom;
  area.SetBounds(bounds);
  SetCurrentAreaBounds(bounds);
}

Rect DefaultPageAreaControllerState::CreateCurrentAreaBoundsCore() {
  Rect bounds = GetPageController().CurrentPageClientBounds();
  if (next_area_index_ == kNewPage) return bounds;
  PageAreaCollection* areas = Areas();
  if (!areas || next_area_index_ >= areas->Count()) return bounds;
  bounds.top = areas->GetItem(next_area_index_)->Bounds().bottom;
  return bounds;
}

void DefaultPageAreaControllerState::ApplySectionStart(Section& section,
                                                       int32_t current_columns_count) {
  switch (section.GeneralSettings().StartType()) {
    case RichEditSectionStartType::NextPage:
    case RichEditSectionStartType::OddPage:
    case RichEditSectionStartType::EvenPage:
      next_area_index_ = kNewPage;
      break;
    case RichEditSectionStartType::Continuous:
      ApplyContinuousSectionStart(section);
      break;
    case RichEditSectionStartType::Column:
      if (current_columns_count != section.GetActualColumnsCount()) next_area_index_ = kNewPage;
      break;
  }
}

void DefaultPageAreaControllerState::ApplyContinuousSectionStart(Section& section) {
  next_area_index_ = kNewPage;
  DocumentPageController& pages = GetPageController();
  // Another page size or other margins need a page of their own.
  if (!pages.SectionContinuesOnLastPage(section)) return;
  Page& page = *pages.Pages().Last();
  // The previous section's area ends at its lowest row.
  const int32_t last_index = page.Areas().Count() - 1;
  PageArea& area = *page.Areas().GetItem(last_index);
  int32_t bottom = area.Bounds().top;
  for (int32_t c = 0; c < area.Columns().Count(); ++c) {
    const RowCollection& rows = area.Columns().GetItem(c)->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r)
      bottom = std::max(bottom, rows.GetItem(r)->Bounds().bottom);
  }
  Rect bounds = area.Bounds();
  bounds.bottom = std::min(bottom, bounds.bottom);
  area.SetBounds(bounds);
  next_area_index_ = last_index;
}

DocumentPageAreaController::DocumentPageAreaController(DocumentPageController& page_controller)
    : page_controller_(page_controller), state_(nullptr) {
  state_ = std::make_unique<DefaultPageAreaControllerState>(
      *this, DefaultPageAreaControllerState::kNewPage);
}

DocumentPageAreaController::~DocumentPageAreaController() = default;

std::unique_ptr<PageAreaControllerState> DocumentPageAreaController::CreateDefaultState(
    int32_t current_area_index) {
  return std::make_unique<DefaultPageAreaControllerState>(*this, current_area_index);
}

PageAreaCollection* DocumentPageAreaController::Areas() const {
  PageCollection& pages = page_controller_.Pages();
  return pages.IsEmpty() ? nullptr : &pages.Last()->Areas();
}

void DocumentPageAreaController::RemoveLastPageArea() {
  PageCollection& pages = page_controller_.Pages();
  if (pages.IsEmpty()) return;
  PageAreaCollection& areas = pages.Last()->Areas();
  if (!areas.IsEmpty()) areas.Delete(areas.Count() - 1);
  if (areas.IsEmpty()) page_controller_.RemoveLastPage();
}

// --- column controller ---

ColumnController::ColumnController(DocumentPageAreaController& page_area_controller)
    : page_area_controller_(page_area_controller) {}

ColumnController::~ColumnController() = default;

ColumnCollection* ColumnController::Columns() const {
  PageAreaCollection* areas = page_area_controller_.Areas();
  return areas && !areas->IsEmpty() ? &areas->Last()->Columns() : nullptr;
}

Rect ColumnController::GetCurrentPageBounds(Page* current_page, Column* /*current_column*/) const {
  return current_page ? current_page->Bounds() : page_area_controller_.Pages().PageBounds();
}

Rect ColumnController::GetCurrentPageClientBounds(Page* current_page,
                                                  Column* /*current_column*/) const {
  return current_page ? current_page->ClientBounds()
                      : page_area_controller_.Pages().CurrentPageClientBounds();
}

BoxMeasurer* ColumnController::Measurer() const {
  return page_area_controller_.Pages().GetDocumentLayout().Measurer();
}

int32_t ColumnController::PageLastRunIndex() const {
  return page_area_controller_.Pages().PageLastRunIndex();
}

CompleteFormattingResult ColumnController::CompleteCurrentColumnFormatting(Column* column) {
  if (next_column_index_ > 0 || !column) return CompleteFormattingResult::Success;
  return page_area_controller_.CompleteCurrentAreaFormatting();
}

Ref<Row> ColumnController::CreateRow() { return MakeRef<Row>(); }

Column* ColumnController::GetNextColumn(Column* column, bool keep_floating_objects) {
  if (next_column_index_ == 0) page_area_controller_.GetNextPageArea(keep_floating_objects);
  if (columns_bounds_.empty()) CreateColumnBounds();
  Ref<Column> next = GetNextColumnCore(column);
  next_column_index_ = (next_column_index_ + 1) % static_cast<int32_t>(columns_bounds_.size());
  AddColumn(*next);
  RaiseGenerateNewColumn();
  return next.Get();
}

Ref<Column> ColumnController::GetNextColumnCore(Column* /*column*/) {
  auto next = MakeRef<Column>();
  next->SetBounds(CalculateColumnBounds(next_column_index_));
  page_area_controller_.Pages().FitColumnAboveFootNotes(*next);
  return next;
}

void ColumnController::AddColumn(Column& column) {
  if (ColumnCollection* columns = Columns()) columns->Add(&column);
}

Column* ColumnController::GetPreviousColumn(Column* column) const {
  ColumnCollection* columns = Columns();
  if (!columns) return nullptr;
  const int32_t index = columns->IndexOf(column);
  return index > 0 ? columns->GetItem(index - 1) : nullptr;
}

Rect ColumnController::CalculateColumnBounds(int32_t column_index) {
  Rect bounds = CalculateColumnBoundsCore(column_index);
  const Rect area = page_area_controller_.CurrentAreaBounds();
  bounds.top = area.top;
  bounds.bottom = area.bottom;
  return bounds;
}

void ColumnController::Reset(Section* section) {
  CustomColumnController::Reset(section);
  columns_bounds_.clear();
  if (section) BeginSectionFormatting(*section);
}

void ColumnController::Reset(Section& section) { Reset(&section); }

void ColumnController::BeginSectionFormatting(Section& section) {
  ApplySectionStart(section);
  CreateColumnBounds();
}

void ColumnController::ApplySectionStart(Section& section) {
  if (section.GeneralSettings().StartType() != RichEditSectionStartType::Column ||
      section.GetActualColumnsCount() != TopLevelColumnsCount())
    next_column_index_ = 0;
}

std::unique_ptr<ColumnsBoundsCalculator> ColumnController::CreateColumnBoundsCalculator() {
  return std::make_unique<ColumnsBoundsCalculator>(
      page_area_controller_.Pages().GetDocumentModel().ToDocumentLayoutUnitConverter());
}

void ColumnController::CreateColumnBounds() {
  std::unique_ptr<ColumnsBoundsCalculator> calculator = CreateColumnBoundsCalculator();
  Section* section = page_area_controller_.Pages().CurrentSection();
  const Rect area = page_area_controller_.CurrentAreaBounds();
  columns_bounds_ = section ? calculator->Calculate(*section, area) : RectList{area};
  if (columns_bounds_.empty()) columns_bounds_.push_back(area);
  // Spacing from a file may leave no width: every column keeps at least one unit.
  for (Rect& bounds : columns_bounds_)
    if (bounds.right <= bounds.left) bounds.right = ClampLayoutCoordinate(int64_t{bounds.left} + 1);
  if (next_column_index_ >= static_cast<int32_t>(columns_bounds_.size())) next_column_index_ = 0;
}

void ColumnController::RestartFormattingFromTheMiddleOfSection(Section& /*section*/,
                                                               int32_t current_column_index) {
  CreateColumnBounds();
  next_column_index_ = (current_column_index + 1) % static_cast<int32_t>(columns_bounds_.size());
}

void ColumnController::RestartFormattingFromTheStartOfSection(Section& section,
                                                              int32_t current_column_index) {
  RestartFormattingFromTheMiddleOfSection(section, current_column_index);
  ApplySectionStart(section);
}

void ColumnController::ClearInvalidatedContent(const FormatterPosition& pos) {
  if (ColumnCollection* columns = Columns()) ClearInvalidatedContentCore(pos, *columns);
}

void ColumnController::ClearInvalidatedContentCore(const FormatterPosition& pos,
                                                   ColumnCollection& columns) {
  const BoxAndFormatterPositionComparable key{pos};
  const int32_t index = BinarySearchIndex(columns.Count(), [&](int32_t i) {
                          return key.CompareTo(*columns.GetItem(i));
                        }).index;
  // The column's table pieces that begin at the position or later (tables, or rows a table is
  // resumed at) are laid out again: left in place, the column would hold them twice.
  if (index >= 0 && index < columns.Count()) {
    if (TableViewInfoCollection* tables = InnerTables(*columns.GetItem(index))) {
      for (int32_t t = tables->Count() - 1; t >= 0; --t) {
        const TableViewInfo& piece = *tables->GetItem(t);
        const Table& table = piece.GetTable();
        const int32_t top = piece.TopRowIndex();
        const TableRow* row =
            top >= 0 && top < table.Rows().Count() ? table.Rows().GetItem(top) : table.FirstRow();
        const TableCell* first = row ? row->FirstCell() : nullptr;
        const auto& paragraphs = table.PieceTable()->Paragraphs();
        if (!first || first->StartParagraphIndex() >= paragraphs.Count() ||
            paragraphs[first->StartParagraphIndex()]->FirstRunIndex() >= pos.run_index)
          tables->Delete(t);
      }
    }
  }
  while (columns.Count() > index + 1) columns.Delete(columns.Count() - 1);
}

void ColumnController::RemoveGeneratedColumn(Column* /*column*/) {
  ColumnCollection* columns = Columns();
  if (!columns) return;
  if (!columns->IsEmpty()) columns->Delete(columns->Count() - 1);
  if (columns->IsEmpty()) page_area_controller_.RemoveLastPageArea();
}

}  // namespace qw
