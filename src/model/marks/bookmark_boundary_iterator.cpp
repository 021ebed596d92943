/*
 * Collects the two ends of a story's bookmarks or permissions into one sorted list, then walks
 * that list once, row by row, to place brackets on laid-out rows. An iterator fills itself through
 * its virtual populate step, where visitor factories turn each visible interval into a start and
 * an end boundary, and sorts the result. A box calculator makes such an iterator on the first row
 * that needs one and shares its cursor across calls to Calculate, so the rows of a story must come
 * in document order. The permission variants replace only the source, the filter, the visibility
 * test, the color and the target list.
 */
#include "model/marks/bookmark_boundary_iterator.h"

#include <algorithm>

#include "model/core/control_options.h"
#include "model/core/display_options.h"
#include "model/core/run_base.h"
#include "model/formatting/document_protection_properties.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"

namespace qw {

namespace {

template <typename T>
int ThreeWay(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

void VisitableDocumentIntervalStartBoundaryFactory::Visit(Bookmark& bookmark) {
  boundary_ = std::make_unique<BookmarkStartBoundary>(bookmark);
}
void VisitableDocumentIntervalStartBoundaryFactory::Visit(RangePermission& permission) {
  boundary_ = std::make_unique<RangePermissionStartBoundary>(permission);
}
void VisitableDocumentIntervalEndBoundaryFactory::Visit(Bookmark& bookmark) {
  boundary_ = std::make_unique<BookmarkEndBoundary>(bookmark);
}
void VisitableDocumentIntervalEndBoundaryFactory::Visit(RangePermission& permission) {
  boundary_ = std::make_unique<RangePermissionEndBoundary>(permission);
}

// A zero from one key falls through to the next. With interval 0 at 5 to 9 and interval 1 at 9 to
// 12, position 9 yields the end of 0 before the start of 1; with the two indexes swapped, the
// start comes first there.
int CompareVisitableBoundaries(const VisitableDocumentIntervalBoundary& a,
                               const VisitableDocumentIntervalBoundary& b) {
  if (int c = ThreeWay(a.Position().LogPosition(), b.Position().LogPosition())) return c;
  if (int c = ThreeWay(a.IntervalIndex(), b.IntervalIndex())) return c;
  return ThreeWay(static_cast<int>(a.Order()), static_cast<int>(b.Order()));
}

// ---------------------------------------------------------------------------------------------
// Iterators

void VisitableDocumentIntervalBoundaryIterator::Initialize() {
  boundaries_.clear();
  PopulateBoundaries();
  boundaries_.Sort(0, static_cast<int32_t>(boundaries_.size()), [](const auto& a, const auto& b) {
    return CompareVisitableBoundaries(a, b) < 0;
  });
}

void VisitableDocumentIntervalBoundaryIterator::PopulateBoundaries() {
  const std::vector<Bookmark*> bookmarks =
      MarksOf(*piece_table_).GetBookmarks(include_hidden_intervals_);
  AddIntervalBoundaries(BookmarkBaseList(bookmarks.begin(), bookmarks.end()));
}

void VisitableDocumentIntervalBoundaryIterator::AddBoundaries(const BookmarkBaseList& intervals) {
  for (size_t i = 0; i < intervals.size(); ++i) {
    BookmarkBase& interval = *intervals[i];
    // A skipped interval still uses up its index: of three intervals with the middle one not
    // visible, the boundaries carry 0 and 2, so an index keeps pointing into the list passed in.
    if (!IsVisibleInterval(interval)) continue;
    auto start = CreateVisitableDocumentIntervalStartBoundaryFactory();
    // The interval picks the matching Visit overload, which leaves the new boundary in the
    // factory. The visit must come before TakeBoundary, since AddBoundary dereferences what it
    // gets.
    interval.Visit(*start);
    auto end = CreateVisitableDocumentIntervalEndBoundaryFactory();
    interval.Visit(*end);
    AddBoundary(start->TakeBoundary(), static_cast<int32_t>(i));
    AddBoundary(end->TakeBoundary(), static_cast<int32_t>(i));
  }
}

void VisitableDocumentIntervalBoundaryIterator::AddBoundary(
    std::unique_ptr<VisitableDocumentIntervalBoundary> boundary, int32_t interval_index) {
  boundary->SetIntervalIndex(interval_index);
  boundaries_.push_back(std::move(boundary));
}

namespace {

BookmarkBaseList AllPermissions(const SimplePieceTable& piece_table) {
  BookmarkBaseList result;
  const RangePermissionCollection& permissions = MarksOf(piece_table).RangePermissions();
  for (int32_t i = 0; i < permissions.Count(); ++i) result.push_back(permissions.GetItem(i));
  return result;
}

}  // namespace

void VisitableDocumentIntervalBasedObjectBoundaryIterator::PopulateBoundaries() {
  VisitableDocumentIntervalBoundaryIterator::PopulateBoundaries();
  // Indexes start again from 0 for this second list, so a bookmark and a permission can tie on all
  // three sort keys. The stable sort then keeps the bookmark first, because it was added first.
  AddIntervalBoundaries(AllPermissions(PieceTable()));
}

void RangePermissionBoundaryIterator::PopulateBoundaries() {
  AddIntervalBoundaries(AllPermissions(PieceTable()));
}

// Asked while the boundaries are collected, so a later change of protection or of granted
// permissions shows only in an iterator created after it.
bool RangePermissionBoundaryIterator::IsVisibleInterval(BookmarkBase& interval) const {
  const PieceTableMarks& marks = MarksOf(PieceTable());
  if (!marks.Document().Protection().ProtectionProperties().EnforceProtection()) return true;
  // Only permissions are ever added here (PopulateBoundaries).
  return marks.IsPermissionGranted(static_cast<RangePermission&>(interval));
}

// ---------------------------------------------------------------------------------------------
// Box calculators

IMarksDocument& BookmarkBoxCalculator::DocumentModel() const {
  return MarksDocumentOf(*piece_table_);
}

void BookmarkBoxCalculator::SetPieceTable(SimplePieceTable& piece_table) {
  if (&piece_table == piece_table_) return;
  // A finished story starts again from its first boundary when layout comes back to it.
  if (bookmark_iterator_ && bookmark_iterator_->IsDone())
    bookmark_iterator_cache_.erase(piece_table_);
  // The erase above needs the old story as its key, so the switch comes after it. An unfinished
  // iterator stays in the cache with its cursor and is picked up again below.
  piece_table_ = &piece_table;
  auto it = bookmark_iterator_cache_.find(piece_table_);
  bookmark_iterator_ = it == bookmark_iterator_cache_.end() ? nullptr : it->second.get();
}

void BookmarkBoxCalculator::Reset() {
  // The pointer refers to an object the cache owns, so both go together; the next Calculate that
  // draws builds a new iterator from the first boundary.
  bookmark_iterator_ = nullptr;
  bookmark_iterator_cache_.clear();
}

bool BookmarkBoxCalculator::ShouldCalculate() const {
  return DocumentModel().BookmarkOptions().Visibility() == RichEditBookmarkVisibility::Visible ||
         export_to_pdf_;
}

std::unique_ptr<VisitableDocumentIntervalBoundaryIterator> BookmarkBoxCalculator::CreateIterator()
    const {
  // The export flag doubles as the request for hidden bookmarks. It is read only here, so an
  // iterator already in the cache keeps the choice it was made with.
  return VisitableDocumentIntervalBoundaryIterator::Create(*piece_table_, export_to_pdf_);
}

uint32_t BookmarkBoxCalculator::GetBoxColor() const {
  return DocumentModel().BookmarkOptions().Color();
}

void BookmarkBoxCalculator::Calculate(IBookmarkBoxRow& row) {
  if (!ShouldCalculate()) return;
  if (!bookmark_iterator_) {
    std::unique_ptr<VisitableDocumentIntervalBoundaryIterator> iterator = CreateIterator();
    // Taken before the move below empties the local owner; the object itself stays where it is
    // when ownership passes to the cache.
    bookmark_iterator_ = iterator.get();
    bookmark_iterator_cache_[piece_table_] = std::move(iterator);
  }
  std::vector<BookmarkBox> boxes = CalculateBoxes(row);
  if (boxes.empty()) return;
  ClearRowBoxes(row);
  std::vector<BookmarkBox>& row_boxes = GetRowBoxes(row);
  row_boxes.insert(row_boxes.end(), boxes.begin(), boxes.end());
}

namespace {

// The box holding `position`, else the complement of where it would go.
int32_t FindBox(const IBookmarkBoxRow& row, const FormatterPosition& position) {
  // The search relies on the row's boxes being in ascending position order.
  int32_t lo = 0;
  int32_t hi = row.BoxCount() - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (position < row.BoxStartPos(mid)) {
      hi = mid - 1;
    } else if (row.BoxEndPos(mid) < position) {
      lo = mid + 1;
    } else {
      return mid;
    }
  }
  // Here lo is the first box after the position. With three boxes and a position between boxes 0
  // and 1, lo ends at 1 and the result is -2, which the caller turns back into 1. The complement
  // keeps a miss at 0, returned as -1, apart from a hit on box 0.
  return ~lo;
}

}  // namespace

std::vector<BookmarkBox> BookmarkBoxCalculator::CalculateBoxes(const IBookmarkBoxRow& row) {
  std::vector<BookmarkBox> result;
  VisitableDocumentIntervalBoundaryIterator& iterator = *bookmark_iterator_;
  for (; !iterator.IsDone(); iterator.MoveNext()) {
    const VisitableDocumentIntervalBoundary& boundary = iterator.Current();
    const FormatterPosition position = FormatterPosition::FromModelPosition(boundary.Position());
    // Leaves the cursor on this boundary, so that the next row looks at it first. A boundary
    // before the row is passed over for good instead.
    if (row.LastFormatterPosition() < position) break;
    if (position < row.FirstFormatterPosition()) continue;
    int32_t box_index = FindBox(row, position);
    if (box_index < 0) box_index = ~box_index;
    // Reached when the position lies after the last box, or when the row has no boxes. The cursor
    // does not advance here either.
    if (box_index >= row.BoxCount()) break;
    result.push_back(
        {.order = boundary.Order(),
         .interval = boundary.VisitableInterval(),
         .horizontal_position = HorizontalPosition(row, box_index, boundary.Position()),
         .color = GetBoxColor()});
  }
  return result;
}

int32_t BookmarkBoxCalculator::HorizontalPosition(const IBookmarkBoxRow& row, int32_t box_index,
                                                  const DocumentModelPosition& position) const {
  const FormatterPosition box_start = row.BoxStartPos(box_index);
  const FormatterPosition at = FormatterPosition::FromModelPosition(position);
  // A box that begins in another run than the boundary, or exactly at it, needs no measuring: the
  // bracket goes to its left edge.
  if (box_start.run_index != position.RunIndex() || box_start == at) return row.BoxLeft(box_index);
  FormatterPosition previous = at;
  if (at.offset > 0) {
    // MeasureText includes both ends, so the width must stop one character before the boundary.
    // For a box starting at offset 4 and a boundary at offset 7 of the same run, offsets 4 to 6
    // are measured and added to the box's left edge.
    previous.offset = at.offset - 1;
  } else if (at.run_index > 0) {
    previous = FormatterPosition(at.run_index - 1,
                                 piece_table_->Runs()[at.run_index - 1]->Length() - 1, 0);
  }
  if (previous == row.BoxEndPos(box_index)) return row.BoxRight(box_index);
  return row.BoxLeft(box_index) + measurer_->MeasureText(*piece_table_, box_start, previous);
}

// The export flag plays no part here, unlike for bookmarks.
bool RangePermissionBoxCalculator::ShouldCalculate() const {
  return DocumentModel().RangePermissionOptions().Visibility() !=
         RichEditRangePermissionVisibility::Hidden;
}

std::unique_ptr<VisitableDocumentIntervalBoundaryIterator>
RangePermissionBoxCalculator::CreateIterator() const {
  // The flag for hidden intervals has no effect on this iterator: its populate step takes the
  // whole permission collection and leaves the filtering to IsVisibleInterval.
  return VisitableDocumentIntervalBoundaryIterator::Create<RangePermissionBoundaryIterator>(
      PieceTable(), true);
}

uint32_t RangePermissionBoxCalculator::GetBoxColor() const {
  const qw::RangePermissionOptions& options = DocumentModel().RangePermissionOptions();
  return DocumentModel().Protection().ProtectionProperties().EnforceProtection()
             ? options.HighlightBracketsColor()
             : options.BracketsColor();
}

}  // namespace qw
