/*
 * Arranges laid-out pages in rows for the screen and sums the logical heights that scrolling works
 * with. Pages go in index order through a state machine that passes over rows above an anchor,
 * places the row at the anchor across the viewport's top, adds rows down to the viewport's bottom
 * and then only sums. The anchor is either an invisible height or a page with an offset, and the
 * view's generator converts one into the other. Logical sizes are unscaled and include the page
 * gap; bounds are scaled. Off-screen rows come from the same machine run over a very tall
 * viewport.
 */
#include "view/core/page_view_info_generator.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/rounding.h"
#include "layout/boxes/document_layout.h"
#include "model/document/section_collection.h"

namespace qw {

PageViewInfo::PageViewInfo(Page* page) : page_(page) {}

PageViewInfo::~PageViewInfo() = default;

namespace {

// Bands that stand for "unbounded" in one direction, as large as a 32-bit extent allows.
constexpr int64_t kUnbounded = INT32_MAX;
// Half of INT32_MAX, so that adding it to a top of up to 1073741824 still fits 32 bits.
constexpr int32_t kHalfUnbounded = 1073741823;

// Rectangles whose extents may pass 32 bits while they are intersected.
struct WideRect {
  int64_t left, top, right, bottom;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

WideRect Widen(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Empty (all zero) when the two do not overlap.
WideRect Intersect(const WideRect& a, const WideRect& b) {
  WideRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
  // Rectangles that only touch count as apart: 0 to 10 and 10 to 20 share no width.
  if (r.right <= r.left || r.bottom <= r.top) return {0, 0, 0, 0};
  return r;
}

// The horizontal band of the viewport's vertical extent, and the vertical band of its width.
WideRect VerticalBand(const Rect& view_port) {
  // The band starts at x 0, the least left edge AlignPageRow gives a row, and ignores the
  // viewport's own left and right, so horizontal scrolling does not change what counts as visible.
  return {0, view_port.top, kUnbounded, static_cast<int64_t>(view_port.top) + view_port.Height()};
}
WideRect HorizontalBand(const Rect& view_port) {
  return {0, view_port.top, view_port.Width(), static_cast<int64_t>(view_port.top) + kUnbounded};
}

Rect MakeRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, left + width, top + height};
}

int32_t ScaledLogical(float fraction, int32_t logical) {
  // Nothing visible gives exactly 0. Otherwise halves round to the even neighbour: a fraction of
  // 0.5 of 5 units gives 2, not 3.
  if (fraction <= 0) return 0;
  return RoundHalfEvenToInt32(static_cast<double>(fraction) * logical);
}

}  // namespace

// Collections.

int32_t PageViewInfoCollection::IndexOf(const PageViewInfo* item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].Get() == item) return static_cast<int32_t>(i);
  }
  return -1;
}

void PageViewInfoCollection::Add(PageViewInfo* item) {
  items_.emplace_back(item);
  ItemsChanged();
}

void PageViewInfoCollection::Delete(int32_t index) {
  // The index has to be valid, since the iterator arithmetic does not check it.
  items_.erase(items_.begin() + index);
  ItemsChanged();
}

// Does not call ItemsChanged; the view's collection resets the layout's visible indices in its own
// Clear.
void PageViewInfoCollection::Clear() { items_.clear(); }

RichEditViewPageViewInfoCollection::~RichEditViewPageViewInfoCollection() = default;

void RichEditViewPageViewInfoCollection::Clear() {
  is_clearing_ = true;
  PageViewInfoCollection::Clear();
  is_clearing_ = false;
  SetVisibleIndices(-1, -1);
}

void RichEditViewPageViewInfoCollection::ItemsChanged() {
  if (is_clearing_) return;
  if (IsEmpty()) {
    SetVisibleIndices(-1, -1);
  } else {
    // Only the two ends are read, so the items have to stand in page order for the range to cover
    // them.
    SetVisibleIndices(First()->Index(), Last()->Index());
  }
}

void RichEditViewPageViewInfoCollection::SetVisibleIndices(int32_t first, int32_t last) {
  if (!document_layout_) return;
  document_layout_->SetFirstVisiblePageIndex(first);
  document_layout_->SetLastVisiblePageIndex(last);
}

void PageViewInfoRow::AddRange(const PageViewInfoRow& row) {
  for (int32_t i = 0; i < row.Count(); ++i) Add(row.GetItem(i));
}

// The top edge is excluded and the bottom edge included, so a row from 100 to 200 meets 200 but
// not 100. GetRowAtPoint has it the other way round.
bool PageViewInfoRow::IntersectsWithHorizontalLine(int32_t line_y) const {
  return bounds_.top < line_y && line_y <= bounds_.bottom;
}

namespace {

// The first item whose far edge lies beyond the coordinate; see GetRowAtPoint.
template <typename Items, typename Near, typename Far>
auto FindAtCoordinate(const Items& items, int32_t count, int32_t value, bool strict_search,
                      Near near_edge, Far far_edge) -> decltype(items.GetItem(0)) {
  if (count == 0) return nullptr;
  int32_t low = 0;
  int32_t high = count - 1;
  // Bisects for the first item whose far edge is greater than the value, so far edges have to
  // ascend. With far edges 100, 200 and 300, the value 200 leads to the third item, because a far
  // edge belongs to what follows it.
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    if (far_edge(*items.GetItem(middle)) > value) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  // The item found may begin beyond the value when there is a gap before it; only a near edge at
  // or before the value is a real hit.
  if (low < count && near_edge(*items.GetItem(low)) <= value) return items.GetItem(low);
  if (strict_search) return nullptr;
  // In a gap, or before the first item, a loose search settles for the item that follows.
  if (low < count) return items.GetItem(low);
  // Reached only when no far edge lies beyond the value, so for ascending items the answer is the
  // last one.
  return value < near_edge(*items.GetItem(0)) ? items.GetItem(0) : items.GetItem(count - 1);
}

}  // namespace

// Looks at x alone, so a point above or below a page in the row still finds it.
PageViewInfo* PageViewInfoRow::GetPageAtPoint(Point point, bool strict_search) const {
  return FindAtCoordinate(
      list_, list_.Count(), point.x, strict_search,
      [](const PageViewInfo& p) { return p.Bounds().left; },
      [](const PageViewInfo& p) { return p.Bounds().right; });
}

// Looks at y alone; the pages within the row are told apart by GetPageAtPoint.
PageViewInfoRow* PageViewInfoRowCollection::GetRowAtPoint(Point point, bool strict_search) const {
  return FindAtCoordinate(
      *this, Count(), point.y, strict_search,
      [](const PageViewInfoRow& r) { return r.Bounds().top; },
      [](const PageViewInfoRow& r) { return r.Bounds().bottom; });
}

// Geometry.

std::unique_ptr<PageGeneratorLayoutManager> PageGeneratorLayoutManager::CreateEmptyClone() const {
  return std::make_unique<PageGeneratorLayoutManager>(horizontal_page_gap_);
}

std::unique_ptr<PageGeneratorLayoutManager> PageGeneratorLayoutManager::Clone() const {
  // The clone has its own viewport, which lets InvisiblePageRowsGenerator stretch it while the
  // view's manager keeps its bounds.
  auto clone = CreateEmptyClone();
  clone->SetScaleFactor(ScaleFactor());
  clone->SetViewPortBounds(ViewPortBounds());
  clone->SetHorizontalPageGap(HorizontalPageGap());
  clone->SetVerticalPageGap(VerticalPageGap());
  return clone;
}

Rect PageGeneratorLayoutManager::CalculateInitialPageRowBounds(int32_t top) const {
  // An empty row is a point in the middle of the viewport's width. It grows to the right as pages
  // are added, and AlignPageRow centres it afterwards.
  return MakeRect(view_port_bounds_.Width() / 2, top, 0, 0);
}

int32_t PageGeneratorLayoutManager::CalculateFirstPageLeft(int32_t row_width) const {
  // Negative when the row is wider than the viewport: 800 and 1000 give -100, which AlignPageRow
  // raises to 0.
  return (view_port_bounds_.Width() - row_width) / 2;
}

// Sets the pages side by side without space between them, since the gap is part of each page's
// bounds, and centres each one vertically in the row. The row's top and height stay as they were;
// its left and width follow the pages.
void PageGeneratorLayoutManager::AlignPageRow(PageViewInfoRow& row) const {
  if (row.Count() == 0) return;
  const Rect row_bounds = row.Bounds();
  // Taken from the old edges, so it has to be read before the loop moves the pages.
  const int32_t width = row.Last()->Bounds().right - row.First()->Bounds().left;
  const int32_t left = std::max(0, CalculateFirstPageLeft(width));
  int32_t x = left;
  for (int32_t i = 0; i < row.Count(); ++i) {
    PageViewInfo& page = *row.GetItem(i);
    const Rect& b = page.Bounds();
    // A page 600 high in a row that starts at 50 and is 1000 high gets top 250.
    const int32_t top = row_bounds.top + (row_bounds.Height() - b.Height()) / 2;
    page.SetBounds(MakeRect(x, top, b.Width(), b.Height()));
    // The move keeps the width, so it does not matter whether b now shows the old or the new
    // bounds.
    x += b.Width();
  }
  // Client bounds are derived from the bounds and would stay at the old place without this.
  for (int32_t i = 0; i < row.Count(); ++i) UpdatePageClientBounds(*row.GetItem(i));
  row.SetBounds(MakeRect(left, row_bounds.top, width, row_bounds.Height()));
}

int32_t PageGeneratorLayoutManager::Physical(int32_t logical) const {
  // Rounds up, so a scaled page does not lose its last partial pixel: 101 at a scale of 0.5 gives
  // 51.
  return static_cast<int32_t>(std::ceil(static_cast<double>(logical) * scale_factor_));
}

int32_t PageGeneratorLayoutManager::CalculatePageLogicalWidth(const Page& page) const {
  // Each page carries one whole gap, which UpdatePageClientBounds splits between its two sides.
  return page.Bounds().Width() + HorizontalPageGap();
}

int32_t PageGeneratorLayoutManager::CalculatePageLogicalHeight(const Page& page) const {
  return page.Bounds().Height() + VerticalPageGap();
}

int32_t PageGeneratorLayoutManager::CalculatePagePhysicalWidth(const Page& page) const {
  return Physical(CalculatePageLogicalWidth(page));
}

int32_t PageGeneratorLayoutManager::CalculatePagePhysicalHeight(const Page& page) const {
  return Physical(CalculatePageLogicalHeight(page));
}

bool PageGeneratorLayoutManager::CanFitPageToPageRow(const Page& page,
                                                     const PageViewInfoRow& row) const {
  // A page that exactly fills the rest fits: 600 taken of 1000 leaves room for 400 but not for
  // 401. An empty row refuses a page wider than the viewport too, so the first page of a row is
  // added without asking.
  return static_cast<int64_t>(view_port_bounds_.Width()) >=
         static_cast<int64_t>(row.Bounds().Width()) + CalculatePagePhysicalWidth(page);
}

void PageGeneratorLayoutManager::UpdatePageClientBounds(PageViewInfo& page_view_info) const {
  // Gaps round down while page sizes round up, so rounding favours the page over the gap. A gap of
  // 10 at a scale of 0.75 becomes 7: 3 pixels before the page and 4 after it.
  const auto gap_x = static_cast<int32_t>(std::floor(HorizontalPageGap() * scale_factor_));
  const auto gap_y = static_cast<int32_t>(std::floor(VerticalPageGap() * scale_factor_));
  const Rect& b = page_view_info.Bounds();
  page_view_info.SetClientBounds(
      MakeRect(b.left + gap_x / 2, b.top + gap_y / 2, b.Width() - gap_x, b.Height() - gap_y));
}

int32_t PageGeneratorLayoutManager::CalculatePageVisibleLogicalWidth(
    const PageViewInfo& page_view_info, const Rect& view_port) const {
  const WideRect bounds = Widen(page_view_info.Bounds());
  if (bounds.Width() <= 0) return 0;
  const WideRect visible = Intersect(bounds, HorizontalBand(view_port));
  // The visible share is measured on the scaled bounds and applied to the logical width, so the
  // result does not depend on the zoom: 300 of 400 pixels gives three quarters of the logical
  // width.
  const float fraction = static_cast<float>(visible.Width()) / static_cast<float>(bounds.Width());
  return ScaledLogical(fraction, CalculatePageLogicalWidth(*page_view_info.GetPage()));
}

int32_t PageGeneratorLayoutManager::CalculatePageVisibleLogicalHeight(
    const PageViewInfo& page_view_info, const Rect& view_port) const {
  // Widened because the band's bottom may pass 32 bits. The height works like the width: a page
  // half above the viewport's top with logical height 800 counts for 400.
  const WideRect bounds = Widen(page_view_info.Bounds());
  if (bounds.Height() <= 0) return 0;
  const WideRect visible = Intersect(bounds, VerticalBand(view_port));
  const float fraction = static_cast<float>(visible.Height()) / static_cast<float>(bounds.Height());
  return ScaledLogical(fraction, CalculatePageLogicalHeight(*page_view_info.GetPage()));
}

int64_t PageGeneratorLayoutManager::CalculatePagesTotalLogicalHeight(
    const PageViewInfoRow& row) const {
  int64_t total = 0;
  for (int32_t i = 0; i < row.Count(); ++i)
    total += CalculatePageLogicalHeight(*row.GetItem(i)->GetPage());
  return total;
}

int64_t PageGeneratorLayoutManager::CalculatePagesTotalVisibleLogicalHeight(
    const PageViewInfoRow& row, const Rect& view_port) const {
  int64_t total = 0;
  for (int32_t i = 0; i < row.Count(); ++i)
    total += CalculatePageVisibleLogicalHeight(*row.GetItem(i), view_port);
  return total;
}

int64_t PageGeneratorLayoutManager::CalculatePagesTotalLogicalHeightAbove(
    const PageViewInfoRow& row, int32_t logical_y) const {
  // The band reaches from far above down to logical_y and its height still fits 32 bits for values
  // up to 1073741823. Despite its name, logical_y is compared with the pages' scaled bounds; only
  // the result is logical.
  const int32_t top = -kHalfUnbounded - 1;
  Rect view_port{0, top, 0, 0};
  view_port.bottom = logical_y;
  view_port.right = view_port_bounds_.Width();
  return CalculatePagesTotalVisibleLogicalHeight(row, view_port);
}

int64_t PageGeneratorLayoutManager::CalculatePagesTotalLogicalHeightBelow(
    const PageViewInfoRow& row, int32_t logical_y) const {
  // The counterpart of the sum above the line: a page of logical height 800 with a quarter above
  // the line gives 200 there and 600 here.
  const Rect view_port = MakeRect(0, logical_y, view_port_bounds_.Width(), kHalfUnbounded);
  return CalculatePagesTotalVisibleLogicalHeight(row, view_port);
}

Rect PageGeneratorLayoutManager::OffsetRectangle(const Rect& rect, int32_t delta_x,
                                                 int32_t delta_y) {
  return {rect.left + delta_x, rect.top + delta_y, rect.right + delta_x, rect.bottom + delta_y};
}

// Moves the row, its pages and their client bounds together, so the three keep agreeing.
void PageGeneratorLayoutManager::OffsetPageRow(PageViewInfoRow& row, int32_t delta_y) const {
  for (int32_t i = 0; i < row.Count(); ++i) {
    PageViewInfo& page = *row.GetItem(i);
    page.SetBounds(OffsetRectangle(page.Bounds(), 0, delta_y));
    UpdatePageClientBounds(page);
  }
  row.SetBounds(OffsetRectangle(row.Bounds(), 0, delta_y));
}

// The generators' state machine.

PageViewInfoGeneratorBase::PageViewInfoGeneratorBase(
    const PageGeneratorLayoutManager& layout_manager, PageViewInfoCollection& pages)
    : layout_manager_(layout_manager), pages_(pages) {
  current_page_row_ = MakeRef<PageViewInfoRow>();
  current_page_row_->SetBounds(layout_manager_.CalculateInitialPageRowBounds(0));
  // The list holds the current row from the start, even while it is empty. The own row collects
  // the pages of invisible rows and stays out of the list.
  page_rows_.Add(current_page_row_.Get());
  own_row_ = MakeRef<PageViewInfoRow>();
  own_row_->SetBounds(layout_manager_.CalculateInitialPageRowBounds(0));
}

bool PageViewInfoGeneratorBase::IsInvisibleState() const {
  return state_ == PageViewInfoGeneratorState::InvisibleEmptyRow ||
         state_ == PageViewInfoGeneratorState::InvisibleRow;
}

PageViewInfoRow& PageViewInfoGeneratorBase::CurrentRow() const {
  // The state decides which row the helpers work on, so a change between invisible and visible
  // states also changes the row under them. Steps meant for the invisible row name it explicitly
  // or run before the change.
  return IsInvisibleState() ? *own_row_ : *current_page_row_;
}

ProcessPageResult PageViewInfoGeneratorBase::ProcessPage(Page& page, int32_t page_index) {
  // TryAgain means that the state changed but the page is not used up yet. A page that does not
  // fit a full last row passes through a new empty row to the complete state within one call.
  while (ProcessPageInState(page, page_index) == StateProcessPageResult::TryAgain) {
  }
  return state_ == PageViewInfoGeneratorState::VisiblePagesGenerationComplete
             ? ProcessPageResult::VisiblePagesGenerationComplete
             : ProcessPageResult::VisiblePagesGenerationIncomplete;
}

// Finds without creating page view infos how many leading pages fill whole rows above the anchor,
// and returns the index of the first page that still has to be fed. The row that holds the anchor
// is not skipped, since all its pages are needed on screen.
int32_t PageViewInfoGeneratorBase::SkipRowsAboveAnchor(const PageCollection& pages,
                                                       int64_t& all_pages_height) {
  all_pages_height = 0;
  // Valid only for a generator that has taken no page; otherwise the skipped heights would be
  // counted on top of fed ones.
  if (state_ != PageViewInfoGeneratorState::InvisibleEmptyRow || total_height_ != 0 ||
      own_row_->Count() != 0)
    return 0;
  // The rows are broken as the invisible states break them. The fit rules read only a row's
  // width and page count, so one placeholder stands for every page of the row.
  PageViewInfoRow row;
  row.SetBounds(layout_manager_.CalculateInitialPageRowBounds(0));
  const Ref<PageViewInfo> placeholder = MakeRef<PageViewInfo>(nullptr);
  int32_t row_start = 0;
  int64_t height_before_row = 0;
  int64_t all_before_row = 0;
  int64_t height = 0;  // of the laid-out pages, which the generator is fed
  int64_t all = 0;
  // A page's logical height is its height and the gap (CalculatePageLogicalHeight).
  const int32_t gap = layout_manager_.VerticalPageGap();
  const int32_t count = pages.Count();
  for (int32_t i = 0; i < count; ++i) {
    const Page& page = *pages.GetItem(i);
    const int32_t page_height = page.Bounds().Height() + gap;
    // Pages whose primary layout is unfinished are not fed to the generator, so they count only in
    // the sum over all pages, which ConvertToTopInvisibleHeight uses.
    if (!page.PrimaryFormattingComplete()) {
      all += page_height;
      continue;
    }
    if (row.Count() > 0 && !layout_manager_.CanFitPageToPageRow(page, row)) {
      row.Clear();
      row.SetBounds(layout_manager_.CalculateInitialPageRowBounds(0));
      // Remembers the sums as they stood before this row, because the anchor may turn up in its
      // middle.
      row_start = i;
      height_before_row = height;
      all_before_row = all;
    }
    // With two pages a row, each 800 high, and an invisible height of 4000, page 5 is the first
    // not above the anchor. Its row began at page 4, so 4 is returned with a height of 3200.
    if (!IsPageAboveAnchorAt(page, i, height, page_height)) break;
    const Rect& r = row.Bounds();
    row.Add(placeholder.Get());
    row.SetBounds(MakeRect(
        r.left, r.top, r.Width() + layout_manager_.CalculatePagePhysicalWidth(page), r.Height()));
    height += page_height;
    all += page_height;
  }
  if (row_start == 0) return 0;
  total_height_ = height_before_row;
  // Tells the derived generator about the skipped height, so that it goes on as if the rows had
  // been fed.
  RowsAboveAnchorSkipped(height_before_row);
  all_pages_height = all_before_row;
  return row_start;
}

void PageViewInfoGeneratorBase::AddHeightsOfPagesBelow(const PageCollection& pages,
                                                       int32_t first_index) {
  // Only in the complete state does a page add nothing but its height, so only then can the rest
  // be summed without the state machine.
  if (state_ != PageViewInfoGeneratorState::VisiblePagesGenerationComplete) return;
  const int32_t gap = layout_manager_.VerticalPageGap();
  for (int32_t i = std::max(first_index, 0); i < pages.Count(); ++i) {
    const Page& page = *pages.GetItem(i);
    if (page.PrimaryFormattingComplete()) total_height_ += page.Bounds().Height() + gap;
  }
}

bool PageViewInfoGeneratorBase::PreProcessPage(Page& page, int32_t /*page_index*/) const {
  if (state_ != PageViewInfoGeneratorState::PartialVisibleRow &&
      state_ != PageViewInfoGeneratorState::VisibleRow)
    return true;
  // False only when the page finds no room in a visible row that already reaches the viewport's
  // bottom. A row ending exactly at the bottom counts as reaching it.
  return current_page_row_->Bounds().bottom < ViewPortBounds().bottom ||
         CanFitPageToCurrentRow(page);
}

StateProcessPageResult PageViewInfoGeneratorBase::ProcessPageInState(Page& page,
                                                                     int32_t page_index) {
  using State = PageViewInfoGeneratorState;
  constexpr auto kSuccess = StateProcessPageResult::Success;
  constexpr auto kTryAgain = StateProcessPageResult::TryAgain;
  switch (state_) {
    case State::InvisibleEmptyRow: {
      // The anchor falls exactly on a row boundary when it is already reached here, so the row
      // begins fully visible and needs no shift. The geometry-free test in this state yields only
      // None or Partial.
      const Visibility visibility =
          IsAnchorReached() ? Visibility::Full : CalculatePageVisibility(page, page_index);
      if (visibility == Visibility::Partial) {
        ChangeState(State::PartialVisibleEmptyRow);
        return kTryAgain;
      }
      if (visibility == Visibility::Full) {
        ChangeState(State::VisibleEmptyRow);
        return kTryAgain;
      }
      AddPage(page, page_index);
      ChangeState(State::InvisibleRow);  // the own row goes on as the invisible row's
      return kSuccess;
    }
    case State::InvisibleRow:
      // The anchor was reached by an earlier page of this row. A further page that fits shares the
      // row, so the row has to be shown; otherwise the next row is the first visible one.
      if (IsAnchorReached()) {
        if (CanFitPageToCurrentRow(page)) return SwitchToPartialVisibleRow(page, page_index);
        StartNewRow();
        ChangeState(State::VisibleEmptyRow);
        return kTryAgain;
      }
      // Room is tested before visibility, because a page that does not fit belongs to the next row
      // and must not make this one visible.
      if (!CanFitPageToCurrentRow(page)) {
        StartNewRow();
        ChangeState(State::InvisibleEmptyRow);
        return kTryAgain;
      }
      if (CalculatePageVisibility(page, page_index) == Visibility::Partial)
        return SwitchToPartialVisibleRow(page, page_index);
      AddPage(page, page_index);
      return kSuccess;
    case State::PartialVisibleEmptyRow:
      // Runs before the state changes, since PageAdded shifts the row above the viewport's top
      // only in the empty state.
      AddPage(page, page_index);
      ChangeState(State::PartialVisibleRow);
      return kSuccess;
    case State::PartialVisibleRow:
      // Pages that fit are added without a visibility test, as the row itself is known to cross
      // the viewport's top.
      if (CanFitPageToCurrentRow(page)) {
        AddPage(page, page_index);
        return kSuccess;
      }
      StartNewRow();
      ChangeState(State::VisibleEmptyRow);
      return kTryAgain;
    case State::VisibleEmptyRow: {
      // The empty row starts at the bottom of the one before, so an invisible page here means that
      // the viewport is filled.
      if (CalculatePageVisibility(page, page_index) == Visibility::None) {
        page_rows_.DeleteLast();  // the empty current row
        ChangeState(State::VisiblePagesGenerationComplete);
        // The page is offered once more so that the complete state adds its height to the total.
        return kTryAgain;
      }
      // Kept from before the page is added, because VisibleRow measures its whole row again on top
      // of this value. With 1000 above, a first page of 300 and a second of 300, the result is
      // 1600; starting from 1300 would count the first page twice.
      const int64_t visible_height = visible_height_;
      AddPage(page, page_index);
      ChangeState(State::VisibleRow);
      initial_visible_height_ = visible_height;
      return kSuccess;
    }
    case State::VisibleRow:
      if (CanFitPageToCurrentRow(page)) {
        if (CalculatePageVisibility(page, page_index) != Visibility::None)
          AddPage(page, page_index);
        return kSuccess;
      }
      StartNewRow();
      ChangeState(State::VisibleEmptyRow);
      return kTryAgain;
    case State::VisiblePagesGenerationComplete:
      total_height_ += layout_manager_.CalculatePageLogicalHeight(page);
      return kSuccess;
  }
  return kSuccess;
}

bool PageViewInfoGeneratorBase::CanFitPageToCurrentRow(const Page& page) const {
  return layout_manager_.CanFitPageToPageRow(page, CurrentRow());
}

Rect PageViewInfoGeneratorBase::CalculatePageBoundsInRow(const Page& page) const {
  const Rect& row = CurrentRow().Bounds();
  // The page goes to the row's right edge at its top; vertical centring follows when the row is
  // aligned.
  return MakeRect(row.right, row.top, layout_manager_.CalculatePagePhysicalWidth(page),
                  layout_manager_.CalculatePagePhysicalHeight(page));
}

// Only the vertical extent of the viewport matters; the invisible states ignore geometry.
PageViewInfoGeneratorBase::Visibility PageViewInfoGeneratorBase::CalculatePageVisibility(
    const Page& page, int32_t page_index) const {
  // Pages above the anchor have no real place yet, so the anchor alone decides, and the first page
  // not above it counts as partly visible.
  if (IsInvisibleState())
    return IsPageAboveAnchor(page, page_index) ? Visibility::None : Visibility::Partial;
  const WideRect bounds = Widen(CalculatePageBoundsInRow(page));
  const WideRect visible = Intersect(bounds, VerticalBand(ViewPortBounds()));
  if (visible.Width() == 0 || visible.Height() == 0) return Visibility::None;
  const bool whole = visible.left == bounds.left && visible.top == bounds.top &&
                     visible.right == bounds.right && visible.bottom == bounds.bottom;
  return whole ? Visibility::Full : Visibility::Partial;
}

void PageViewInfoGeneratorBase::AddPage(Page& page, int32_t page_index) {
  PageViewInfoRow& row = CurrentRow();
  Ref<PageViewInfo> page_view_info = MakeRef<PageViewInfo>(&page);
  page_view_info->SetIndex(page_index);
  page_view_info->SetBounds(CalculatePageBoundsInRow(page));
  row.Add(page_view_info.Get());
  // May move both the page and the row, so the client bounds and the two rectangles below are read
  // only afterwards.
  PageAdded(*page_view_info);
  layout_manager_.UpdatePageClientBounds(*page_view_info);
  const Rect& r = row.Bounds();
  const Rect& p = page_view_info->Bounds();
  // The row grows by the page's width and is as high as its tallest page.
  row.SetBounds(MakeRect(r.left, r.top, r.Width() + p.Width(), std::max(r.Height(), p.Height())));
  UpdateHeights(page, *page_view_info);
  // Pages of invisible rows stay out of the shared collection; TransferRow adds them if their row
  // becomes visible.
  if (!IsInvisibleState()) pages_.Add(page_view_info.Get());
}

void PageViewInfoGeneratorBase::PageAdded(PageViewInfo& page_view_info) {
  if (state_ == PageViewInfoGeneratorState::PartialVisibleRow) {
    PartialVisibleRowPageAdded(page_view_info);
    return;
  }
  if (state_ != PageViewInfoGeneratorState::PartialVisibleEmptyRow) return;
  // The first page of a partly visible row pulls the row up by the part hidden above the viewport:
  // an offset of 250 turns a top of 0 into -250. Row and page shift by the same amount because the
  // page took its top from the row.
  const int32_t offset = CalculateRowTopOffset();
  PageViewInfoRow& row = CurrentRow();
  row.SetBounds(PageGeneratorLayoutManager::OffsetRectangle(row.Bounds(), 0, -offset));
  PageViewInfo& first = *row.First();
  first.SetBounds(PageGeneratorLayoutManager::OffsetRectangle(first.Bounds(), 0, -offset));
  layout_manager_.UpdatePageClientBounds(first);
}

void PageViewInfoGeneratorBase::UpdateHeights(const Page& page, PageViewInfo& page_view_info) {
  using State = PageViewInfoGeneratorState;
  // Visible heights are measured on the bounds, so the row has to be aligned first. VisibleRow
  // does its aligning in UpdateVisibleHeight, and invisible rows wait until they are transferred.
  if (state_ == State::PartialVisibleEmptyRow || state_ == State::PartialVisibleRow ||
      state_ == State::VisibleEmptyRow)
    AlignCurrentRow();
  UpdateVisibleHeight(page_view_info);
  total_height_ += layout_manager_.CalculatePageLogicalHeight(page);
  if (IsInvisibleState()) InvisiblePageHeightsUpdated(page);
}

void PageViewInfoGeneratorBase::UpdateVisibleHeight(PageViewInfo& page_view_info) {
  switch (state_) {
    case PageViewInfoGeneratorState::InvisibleEmptyRow:
    case PageViewInfoGeneratorState::InvisibleRow:
      return;
    case PageViewInfoGeneratorState::PartialVisibleRow:
      // A new page can shift the pages already in the row, so the whole row is measured again
      // instead of adding one page.
      visible_height_ = layout_manager_.CalculatePagesTotalVisibleLogicalHeight(CurrentRow());
      return;
    case PageViewInfoGeneratorState::VisibleRow:
      AlignCurrentRow();
      visible_height_ = initial_visible_height_ +
                        layout_manager_.CalculatePagesTotalVisibleLogicalHeight(CurrentRow());
      return;
    default:
      visible_height_ +=
          std::max(0, layout_manager_.CalculatePageVisibleLogicalHeight(page_view_info));
  }
}

void PageViewInfoGeneratorBase::StartNewRow() {
  if (IsInvisibleState()) {
    // A passed invisible row is simply dropped; its height is already in the totals.
    own_row_ = MakeRef<PageViewInfoRow>();
    own_row_->SetBounds(layout_manager_.CalculateInitialPageRowBounds(0));
    return;
  }
  // Raised before the new row joins the list, so a listener finds the finished row as the last
  // one. InvisiblePageRowsGenerator relies on that.
  on_row_finished_.Invoke(*this);
  Ref<PageViewInfoRow> row = MakeRef<PageViewInfoRow>();
  row->SetBounds(layout_manager_.CalculateInitialPageRowBounds(current_page_row_->Bounds().bottom));
  page_rows_.Add(row.Get());
  current_page_row_ = row;
}

void PageViewInfoGeneratorBase::AlignCurrentRow() { layout_manager_.AlignPageRow(CurrentRow()); }

// The invisible row becomes the partly visible one at the top of the viewport.
void PageViewInfoGeneratorBase::TransferRow() {
  // Empties the own row at the end, so whatever still needs its pages, such as
  // RemoveRowFromRunningHeight, has to run before.
  PageViewInfoRow& target = *current_page_row_;
  target.Clear();
  target.AddRange(*own_row_);
  target.SetBounds(own_row_->Bounds());
  // These pages were kept out of the shared collection while their row was invisible.
  for (int32_t i = 0; i < target.Count(); ++i) pages_.Add(target.GetItem(i));
  own_row_->Clear();
  own_row_->SetBounds(layout_manager_.CalculateInitialPageRowBounds(0));
}

// Running height.

bool PageViewInfoGeneratorRunningHeight::IsAnchorReached() const {
  // Equality is enough: a page is passed only if its whole height still fits under the invisible
  // height, so the running height cannot jump over it.
  return running_height_ == anchor_.top_invisible_height;
}

bool PageViewInfoGeneratorRunningHeight::IsPageAboveAnchor(const Page& page,
                                                           int32_t /*page_index*/) const {
  // A page ending exactly at the anchor is still above it: with 1000 invisible and 800 passed, a
  // page of 200 is above and one of 201 is not.
  return anchor_.top_invisible_height >=
         running_height_ + LayoutManager().CalculatePageLogicalHeight(page);
}

bool PageViewInfoGeneratorRunningHeight::IsPageAboveAnchorAt(const Page& /*page*/,
                                                             int32_t /*page_index*/,
                                                             int64_t height_above,
                                                             int32_t page_height) const {
  // The same rule as IsPageAboveAnchor, with the sums that SkipRowsAboveAnchor keeps while the
  // generator's own running height stands still.
  return anchor_.top_invisible_height >= height_above + page_height;
}

void PageViewInfoGeneratorRunningHeight::RemoveRowFromRunningHeight() {
  // Takes the row back out, so that the invisible height minus the running height is the hidden
  // part of this row alone.
  running_height_ -= LayoutManager().CalculatePagesTotalLogicalHeight(OwnRow());
}

void PageViewInfoGeneratorRunningHeight::PlaceTransferredRow() {
  PageViewInfoRow& row = *CurrentPageRow();
  // A provisional place just above its old top; PartialVisibleRowPageAdded sets the final one when
  // the pending page joins.
  LayoutManager().OffsetPageRow(row, -row.Bounds().Height());
}

int32_t PageViewInfoGeneratorRunningHeight::CalculateRowTopOffset() const {
  return RoundHalfEvenToInt32(static_cast<double>(anchor_.top_invisible_height - running_height_) *
                              ScaleFactor());
}

void PageViewInfoGeneratorRunningHeight::InvisiblePageHeightsUpdated(const Page& page) {
  running_height_ += LayoutManager().CalculatePageLogicalHeight(page);
}

StateProcessPageResult PageViewInfoGeneratorRunningHeight::SwitchToPartialVisibleRow(
    Page& /*page*/, int32_t /*page_index*/) {
  // The page itself is not added here. TryAgain offers it to the partly visible state, which adds
  // and counts it once. Aligning and the running height come before the transfer because they read
  // the own row.
  LayoutManager().AlignPageRow(OwnRow());
  ChangeState(PageViewInfoGeneratorState::PartialVisibleRow);
  RemoveRowFromRunningHeight();
  TransferRow();
  PlaceTransferredRow();
  return StateProcessPageResult::TryAgain;
}

// Centres the new page in the row and moves the row up so that exactly the rest of the invisible
// height lies above the viewport.
void PageViewInfoGeneratorRunningHeight::PartialVisibleRowPageAdded(PageViewInfo& page_view_info) {
  PageViewInfoRow& row = CurrentRow();
  const Rect r = row.Bounds();
  const Rect& p = page_view_info.Bounds();
  const int32_t top = r.top + (r.Height() - p.Height()) / 2;
  page_view_info.SetBounds(MakeRect(p.left, top, p.Width(), p.Height()));
  // A page taller than the row sticks out at the top, so the row takes over its extent: 800 in a
  // row of 600 starts 100 higher.
  if (top < r.top) row.SetBounds(MakeRect(r.left, top, r.Width(), p.Height()));
  int32_t offset = FindRowTopOffset();
  // No exact match comes back as the complement of the nearest greater offset, which is good
  // enough to place the row.
  if (offset < 0) offset = ~offset;
  LayoutManager().OffsetPageRow(row, -row.Bounds().top - offset);
}

// Bisects for the number of pixel lines at the row's top whose page parts add up to the hidden
// height; the sum cannot fall as the line moves down. With two pages side by side each line hides
// 2, so a target of 5 has no exact answer and the complement of 3 is returned.
int32_t PageViewInfoGeneratorRunningHeight::FindRowTopOffset() const {
  const auto target = static_cast<int64_t>(std::ceil(
      static_cast<double>(anchor_.top_invisible_height - running_height_) * ScaleFactor()));
  int32_t low = 1;
  int32_t high = CurrentRow().Bounds().Height();
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t result = CompareRowTopPart(middle, target);
    if (result == 0) return middle;
    if (result < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return ~low;
}

int32_t PageViewInfoGeneratorRunningHeight::CompareRowTopPart(int32_t height,
                                                              int64_t target) const {
  const PageViewInfoRow& row = CurrentRow();
  const int64_t line = static_cast<int64_t>(row.Bounds().top) + height;
  int64_t sum = 0;
  for (int32_t i = 0; i < row.Count(); ++i) {
    const Rect& b = row.GetItem(i)->Bounds();
    // A page starting below the line adds 0, and one ending above it adds its whole height. With
    // the line at 300, pages from 0 to 500 and from 100 to 400 give 300 and 200.
    sum += std::max<int64_t>(0, std::min<int64_t>(line, b.bottom) - b.top);
  }
  if (sum < target) return -1;
  return sum > target ? 1 : 0;
}

// First page offset.

bool PageViewInfoGeneratorFirstPageOffset::IsPageAboveAnchor(const Page& /*page*/,
                                                             int32_t page_index) const {
  // Heights play no part here: the anchor page is simply the first page that is not above the
  // anchor.
  return page_index < anchor_.page_index;
}

int32_t PageViewInfoGeneratorFirstPageOffset::CalculateRowTopOffset() const {
  return static_cast<int32_t>(
      std::ceil(static_cast<double>(anchor_.vertical_offset) * ScaleFactor()));
}

// The anchor page starts its offset above the viewport top.
void PageViewInfoGeneratorFirstPageOffset::PlaceTransferredRow() {
  PageViewInfoRow& row = *CurrentPageRow();
  const int32_t offset = CalculateRowTopOffset();
  // The last page is the anchor page, since SwitchToPartialVisibleRow adds it just before. It may
  // be centred in a taller row, so its distance from the row's top counts as well.
  const int32_t page_top_in_row = row.Last()->Bounds().top - row.Bounds().top;
  // With an offset of 250 and the page 100 below the row's top, the row goes to -350 and the page
  // to -250.
  LayoutManager().OffsetPageRow(row, -row.Bounds().top - offset - page_top_in_row);
  // The page is already in the row and will not be offered again, so its visible height has to be
  // set here.
  SetVisibleHeight(LayoutManager().CalculatePagesTotalVisibleLogicalHeight(row));
}

StateProcessPageResult PageViewInfoGeneratorFirstPageOffset::SwitchToPartialVisibleRow(
    Page& page, int32_t page_index) {
  // Added while the state is still invisible, so the page joins the own row and is transferred
  // with it. That uses the page up, hence Success where the running-height generator returns
  // TryAgain.
  AddPage(page, page_index);
  LayoutManager().AlignPageRow(OwnRow());
  ChangeState(PageViewInfoGeneratorState::PartialVisibleRow);
  RemoveRowFromRunningHeight();
  TransferRow();
  PlaceTransferredRow();
  return StateProcessPageResult::Success;
}

// The view's generator.

PageViewInfoGenerator::PageViewInfoGenerator(const IPageGeneratorView& view,
                                             DocumentLayout& document_layout,
                                             PageViewInfoCollection& pages, int32_t page_gap)
    : PageGeneratorLayoutManager(page_gap),
      view_(view),
      document_layout_(document_layout),
      pages_(pages) {
  // No generator is active yet, so this first reset converts no anchor.
  Reset(PageGenerationStrategyType::RunningHeight);
}

PageViewInfoGenerator::~PageViewInfoGenerator() = default;

void PageViewInfoGenerator::Reset(PageGenerationStrategyType strategy) {
  SetViewPortBounds(view_.Bounds());
  SetScaleFactor(view_.ScaleFactor());
  if (strategy == PageGenerationStrategyType::RunningHeight) {
    // The conversion reads the rows of the outgoing generator, so it comes before the pages are
    // cleared and the generator is replaced. It works with visible shares of the old bounds, which
    // keeps the new scale factor from distorting it.
    if (active_generator_ && active_generator_ == first_page_offset_generator_.get())
      ConvertToTopInvisibleHeight();
    pages_.Clear();
    running_height_generator_ =
        std::make_unique<PageViewInfoGeneratorRunningHeight>(*this, pages_, running_height_anchor_);
    active_generator_ = running_height_generator_.get();
  } else {
    if (active_generator_ && active_generator_ == running_height_generator_.get())
      ConvertToFirstPageOffset();
    pages_.Clear();
    first_page_offset_generator_ = std::make_unique<PageViewInfoGeneratorFirstPageOffset>(
        *this, pages_, first_page_offset_anchor_);
    active_generator_ = first_page_offset_generator_.get();
  }
  // The skipped heights belong to the finished pass and must not enter the next conversion.
  skipped_page_count_ = 0;
  last_skipped_page_ = nullptr;
  skipped_pages_height_ = 0;
}

bool PageViewInfoGenerator::PreProcessPage(Page& page, int32_t page_index) {
  return active_generator_->PreProcessPage(page, page_index);
}

ProcessPageResult PageViewInfoGenerator::ProcessPage(Page& page, int32_t page_index) {
  const ProcessPageResult result = active_generator_->ProcessPage(page, page_index);
  // The running-height anchor always follows, whichever generator is active.
  if (result == ProcessPageResult::VisiblePagesGenerationIncomplete &&
      active_generator_ == first_page_offset_generator_.get())
    ConvertToTopInvisibleHeight();
  return result;
}

// Feeds the pages whose primary layout is complete and returns the last result, or nothing when no
// page was fed. Unless every page has to be offered, rows above the anchor and pages below the
// viewport are handled by plain sums.
std::optional<ProcessPageResult> PageViewInfoGenerator::ProcessPages(PageCollection& pages) {
  const bool every_page = OffersEveryPage();
  int32_t i = 0;
  if (!every_page) {
    int64_t height = 0;
    i = active_generator_->SkipRowsAboveAnchor(pages, height);
    if (i > 0) {
      skipped_page_count_ = i;
      // Kept to recognise later whether the layout still holds the same pages.
      last_skipped_page_ = pages.GetItem(i - 1);
      skipped_pages_height_ = height;
    }
  }
  std::optional<ProcessPageResult> result;
  const int32_t count = pages.Count();
  for (; i < count; ++i) {
    Page& page = *pages.GetItem(i);
    if (!page.PrimaryFormattingComplete()) continue;
    result = ProcessPage(page, i);
    if (!every_page && *result == ProcessPageResult::VisiblePagesGenerationComplete) {
      // The current page has counted itself already, so the sum starts with the next one.
      active_generator_->AddHeightsOfPagesBelow(pages, i + 1);
      break;
    }
  }
  return result;
}

void PageViewInfoGenerator::ConvertToTopInvisibleHeight() {
  PageViewInfoRow* row = first_page_offset_generator_->PageRows().First();
  PageViewInfo* first = row ? row->First() : nullptr;
  // Without a placed page the anchor keeps its former value, so an empty pass does not lose the
  // scroll place.
  if (!first) return;
  // The hidden part of the first row plus all pages before it: 200 hidden in a row starting at
  // page 4, after four pages of 800, gives 3400.
  int64_t height = CalculatePagesTotalLogicalHeightAbove(*row, 0);
  const PageCollection& pages = document_layout_.Pages();
  int32_t i = 0;
  // The pages passed over since the reset are summed already, while they are still the same.
  if (skipped_page_count_ > 0 && skipped_page_count_ <= first->Index() &&
      skipped_page_count_ <= pages.Count() &&
      pages.GetItem(skipped_page_count_ - 1) == last_skipped_page_) {
    i = skipped_page_count_;
    height += skipped_pages_height_;
  }
  // Pages with unfinished layout count here too, which is why the skipped sum included them.
  for (; i < first->Index() && i < pages.Count(); ++i)
    height += CalculatePageLogicalHeight(*pages.GetItem(i));
  running_height_anchor_.top_invisible_height = height;
}

void PageViewInfoGenerator::ConvertToFirstPageOffset() {
  PageViewInfoRow* row = running_height_generator_->PageRows().First();
  if (!row) return;
  for (int32_t i = 0; i < row->Count(); ++i) {
    const PageViewInfo& page_view_info = *row->GetItem(i);
    // Pages of the first row that lie wholly out of view cannot serve as the anchor; the first one
    // with a visible part does.
    if (CalculatePageVisibleLogicalHeight(page_view_info) <= 0) continue;
    Rect extended = ViewPortBounds();
    // Extends the viewport downwards so that only the part above its top counts as hidden. Of a
    // page of 800 with 200 above the top, 600 is visible here and the offset is 200, even if the
    // real viewport cuts the page at the bottom too.
    extended.bottom = extended.top + kHalfUnbounded;
    first_page_offset_anchor_.page_index = page_view_info.Index();
    first_page_offset_anchor_.vertical_offset =
        CalculatePageLogicalHeight(*page_view_info.GetPage()) -
        CalculatePageVisibleLogicalHeight(page_view_info, extended);
    return;
  }
}

void PageViewInfoGenerator::CalculateWidthParameters() {
  bool any = false;
  int64_t total = 0;
  int64_t visible = 0;
  const PageViewInfoRowCollection& rows = active_generator_->PageRows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    const PageViewInfoRow& row = *rows.GetItem(i);
    // Only rows with a single page count; where none exists, total and visible width both become
    // 100 and so are equal.
    if (row.Count() != 1) continue;
    any = true;
    const PageViewInfo& page_view_info = *row.First();
    total = std::max<int64_t>(total, CalculatePageLogicalTotalWidth(*page_view_info.GetPage()));
    visible = std::max<int64_t>(
        visible, PageGeneratorLayoutManager::CalculatePageVisibleLogicalWidth(page_view_info));
  }
  total_width_ = any ? total : 100;
  visible_width_ = any ? visible : 100;
}

void PageViewInfoGenerator::CalculateMaxPageWidth(
    const SectionCollection& sections, const std::function<Rect(const Section&)>& page_bounds) {
  // Stays at INT64_MIN when there are no sections, so that value means no width is known.
  int64_t widest = INT64_MIN;
  for (int32_t i = 0; i < sections.Count(); ++i) {
    const Rect bounds = page_bounds(*sections.GetItem(i));
    widest = std::max<int64_t>(widest, int64_t{bounds.Width()} + HorizontalPageGap());
  }
  max_page_width_ = widest;
}

void PageViewInfoGenerator::ResetAnchors() {
  // Both anchors go back together, because the next Reset may convert either into the other.
  running_height_anchor_.top_invisible_height = 0;
  first_page_offset_anchor_ = {};
}

// Rows of pages off screen.

InvisiblePageRowsGenerator::InvisiblePageRowsGenerator(
    PageCollection& pages, const PageGeneratorLayoutManager& source_layout_manager)
    : pages_(pages), layout_manager_(source_layout_manager.Clone()) {
  // A viewport this tall makes every page count as visible.
  Rect view_port = layout_manager_->ViewPortBounds();
  view_port.bottom = view_port.top + kHalfUnbounded;
  layout_manager_->SetViewPortBounds(view_port);
  ResetIteration();
}

InvisiblePageRowsGenerator::~InvisiblePageRowsGenerator() = default;

void InvisiblePageRowsGenerator::SetFirstPageIndex(int32_t value) {
  // Setting the same value keeps the iteration going; a new one starts it over from the first
  // page.
  if (value == first_page_index_) return;
  first_page_index_ = value;
  ResetIteration();
}

void InvisiblePageRowsGenerator::SetFirstInvalidPageIndex(int32_t value) {
  if (value == first_invalid_page_index_) return;
  first_invalid_page_index_ = value;
  ResetIteration();
}

void InvisiblePageRowsGenerator::ResetIteration() {
  // The bound is exclusive and may lie on either side: from 5 to -1 the pages run 5, 4 and so on
  // down to 0.
  step_ = first_invalid_page_index_ < first_page_index_ ? -1 : 1;
  current_page_index_ = first_page_index_;
  pages_processed_ = 0;
  is_finished_ = false;
  page_view_infos_.Clear();
  // Built anew because a used generator keeps its rows, heights and state.
  generator_ = std::make_unique<PageViewInfoGeneratorRunningHeight>(*layout_manager_,
                                                                    page_view_infos_, anchor_);
}

Ref<PageViewInfoRow> InvisiblePageRowsGenerator::GenerateNextRow() {
  if (is_finished_) return {};
  Ref<PageViewInfoRow> result;
  const EventToken token =
      generator_->OnRowFinished().Add([&result](PageViewInfoGeneratorBase& generator) {
        result = Ref<PageViewInfoRow>(generator.PageRows().Last());
      });
  // The handler refers to the local result, so it has to be removed on each way out, including
  // after an exception.
  struct Unsubscribe {
    PageViewInfoGeneratorRunningHeight& generator;
    EventToken token;
    ~Unsubscribe() { generator.OnRowFinished().Remove(token); }
  } unsubscribe{*generator_, token};
  while (current_page_index_ != first_invalid_page_index_ && current_page_index_ >= 0 &&
         current_page_index_ < pages_.Count()) {
    generator_->ProcessPage(*pages_.GetItem(current_page_index_), current_page_index_);
    ++pages_processed_;
    current_page_index_ += step_;
    // The page that finished this row already stands in the next one, which the generator keeps,
    // so the next call goes on with the page after it.
    if (result) return result;
  }
  // The last row has no following page to finish it, so it is handed out here. With three pages,
  // two to a row, the first call returns pages 0 and 1, the second returns page 2 and the third
  // returns null.
  is_finished_ = true;
  // Without a processed page the list holds only the empty starting row, which is not a result.
  if (pages_processed_ == 0) return {};
  return Ref<PageViewInfoRow>(generator_->PageRows().Last());
}

}  // namespace qw
