/*
 * Keeps a view's scroll position, its scroll bar adapter and the window's bar in agreement, and
 * works out how far a pixel scroll moves the view. Sizes and hidden extents go from the page
 * generator into the adapter and on to the bar; bar events go into the adapter, after which the
 * view is told to reposition itself. Initialize has to run before anything else, because the other
 * methods use the adapter it makes. Writing to the bar happens with the scroll handler removed, so
 * that it does not come back as a scroll. A scroll by pixels first searches the rows on screen,
 * then rows laid out for the pages beyond them, and ends in the vertical controller's
 * ScrollToAbsolutePosition.
 */
#include "view/core/view_scroll_controllers.h"

#include <algorithm>
#include <cmath>

#include "base/finally.h"
#include "base/rounding.h"
#include "layout/boxes/document_layout.h"
#include "model/core/layout_unit_converters.h"
#include "view/core/background_formatter.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/core/scroll_bar_adapter.h"

namespace qw {

namespace {

// The worker's page handlers add and replace page rows, and the generator's heights, as it lays
// pages out: the interface thread reads and scrolls them with the token held.
[[nodiscard]] auto HoldLayoutToken(RichEditView& view) {
  // The pointer is captured by value, so the formatter that was suspended is the one resumed, and
  // a view without a formatter gets a token that does nothing. Tokens overlap:
  // ScrollVerticallyByPhysicalOffset keeps its own while CalculateScrollDelta and
  // ScrollToAbsolutePosition take theirs, so every suspension needs its matching resume. The
  // caller must keep the result in a local, as dropping it resumes the worker at once.
  BackgroundFormatter* formatter = view.Formatter();
  if (formatter != nullptr) formatter->SuspendWorkThread();
  return Finally([formatter] {
    if (formatter != nullptr) formatter->ResumeWorkThread();
  });
}

// The bar of a control that shows none: the values live here and reach no window.
class DetachedScrollBar final : public IOfficeScrollbar {
 public:
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool value) override { enabled_ = value; }
  int32_t LargeChange() const override { return large_change_; }
  void SetLargeChange(int32_t value) override { large_change_ = value; }
  int32_t Maximum() const override { return maximum_; }
  void SetMaximum(int32_t value) override { maximum_ = value; }
  int32_t Minimum() const override { return minimum_; }
  void SetMinimum(int32_t value) override { minimum_ = value; }
  int32_t SmallChange() const override { return small_change_; }
  void SetSmallChange(int32_t value) override { small_change_ = value; }
  int32_t Value() const override { return value_; }
  // Stores the value without a range check and without raising Scroll, so moving this bar starts
  // no scrolling by itself.
  void SetValue(int32_t value) override { value_ = value; }
  ScrollEvent& Scroll() override { return scroll_; }
  void BeginUpdate() override {}
  void EndUpdate() override {}

 private:
  bool enabled_ = false;
  int32_t large_change_ = 0;
  int32_t maximum_ = 0;
  int32_t minimum_ = 0;
  int32_t small_change_ = 0;
  int32_t value_ = 0;
  ScrollEvent scroll_;
};

IRichEditViewHost& HostOf(const RichEditView& view) { return view.Control().ViewHost(); }

int32_t LayoutUnitsOfDocuments(const RichEditView& view, int32_t documents) {
  return view.LayoutUnitConverter().DocumentsToLayoutUnits(documents);
}

}  // namespace

// OfficeScrollControllerBase --------------------------------------------------------------------

OfficeScrollControllerBase::~OfficeScrollControllerBase() { UnsubscribeScrollBarEvents(); }

IPlatformSpecificScrollBarAdapter& OfficeScrollControllerBase::PlatformAdapter() {
  static LimitedRangeScrollBarAdapter adapter;  // stateless: every bar may share it
  return adapter;
}

// CreateScrollBarAdapter asks for the bar while Initialize runs, so the choice is made once for
// the adapter's life. The detached bar is a member declared before the adapter and is therefore
// destroyed after it.
IOfficeScrollbar& OfficeScrollControllerBase::AdapterScrollBar() {
  if (IOfficeScrollbar* bar = GetScrollBar()) return *bar;
  if (!detached_bar_) detached_bar_ = std::make_unique<DetachedScrollBar>();
  return *detached_bar_;
}

// Called by Create once the object is fully built: CreateScrollBarAdapter is pure virtual here and
// could not reach the derived class from this class's constructor. The adapter then starts from
// whatever values the bar already has.
void OfficeScrollControllerBase::Initialize() {
  scroll_bar_adapter_ = CreateScrollBarAdapter();
  scroll_bar_adapter_->RefreshValuesFromScrollBar();
}

void OfficeScrollControllerBase::Activate() {
  scroll_bar_adapter_->Activate();
  SubscribeScrollBarEvents();
}

void OfficeScrollControllerBase::Deactivate() {
  scroll_bar_adapter_->Deactivate();
  UnsubscribeScrollBarEvents();
}

void OfficeScrollControllerBase::SubscribeScrollBarEvents() {
  // A second subscription would handle each bar event twice and would overwrite the token needed
  // to remove the first one.
  if (scroll_token_ != kNoEventToken) return;
  scroll_token_ = scroll_bar_adapter_->Scroll().Add(
      [this](IOfficeScrollbar& sender, ScrollEventArgs& e) { OnScroll(sender, e); });
}

void OfficeScrollControllerBase::UnsubscribeScrollBarEvents() {
  // The destructor comes through here as well. The adapter still exists then, since members are
  // destroyed after the destructor's body has run.
  if (scroll_token_ == kNoEventToken || !scroll_bar_adapter_) return;
  scroll_bar_adapter_->Scroll().Remove(scroll_token_);
  scroll_token_ = kNoEventToken;
}

void OfficeScrollControllerBase::SynchronizeScrollBar() {
  UnsubscribeScrollBarEvents();
  // Resubscribes on every way out, so an exception while the bar takes its values does not leave
  // the controller deaf to later scrolling.
  Finally resubscribe([this] { SubscribeScrollBarEvents(); });
  scroll_bar_adapter_->ApplyValuesToScrollBar();
}

void OfficeScrollControllerBase::UpdateScrollBar() {
  // The bar belongs to the host and serves whichever view is active; an inactive view writing here
  // would replace the active view's position.
  if (GetScrollBar() == nullptr || HostOf(view_).ActiveView() != &view_) return;
  UpdateScrollBarAdapterValues();
  SynchronizeScrollBar();
}

// Maximum is the last unit of the range, so the greatest position is Maximum - LargeChange + 1.
// With a range of 0 to 999 and a page of 400, positions 0 to 600 pass and 601 does not. A page of
// 999 or more fails the first test, whatever the value is.
bool OfficeScrollControllerBase::IsScrollPossible() const {
  const qw::ScrollBarAdapter& a = *scroll_bar_adapter_;
  if (a.LargeChange() >= a.Maximum() - a.Minimum()) return false;
  return a.Value() >= a.Minimum() && a.Value() <= a.Maximum() - a.LargeChange() + 1;
}

void OfficeScrollControllerBase::EnsureSynchronized() { scroll_bar_adapter_->EnsureSynchronized(); }

// Horizontal ------------------------------------------------------------------------------------

IOfficeScrollbar* RichEditViewHorizontalScrollController::GetScrollBar() const {
  return HostOf(View()).HorizontalScrollBar();
}

std::unique_ptr<qw::ScrollBarAdapter>
RichEditViewHorizontalScrollController::CreateScrollBarAdapter() {
  return std::make_unique<HorizontalScrollBarAdapter>(AdapterScrollBar(), PlatformAdapter());
}

void RichEditViewHorizontalScrollController::UpdateScrollBarAdapterValues() {
  const PageViewInfoGenerator& generator = View().PageViewInfoGenerator();
  // With a negative visible width the adapter keeps the values it had.
  if (generator.VisibleWidth() < 0) return;
  qw::ScrollBarAdapter& a = ScrollBarAdapter();
  a.BeginUpdate();
  Finally end([&a] { a.EndUpdate(); });
  a.SetMinimum(0);
  // The range is inclusive: a total width of 1000 gives 0 to 999.
  a.SetMaximum(generator.TotalWidth() - 1);
  a.SetLargeChange(generator.VisibleWidth());
  a.SetSmallChange(LayoutUnitsOfDocuments(View(), 210));
  a.SetValue(generator.LeftInvisibleWidth());
  // Has to come last, because IsScrollPossible reads the range, page and value set just above.
  a.SetEnabled(IsScrollPossible());
}

void RichEditViewHorizontalScrollController::OnScroll(IOfficeScrollbar& /*sender*/,
                                                      ScrollEventArgs& e) {
  // The platform's override puts the event's position into the adapter; in this class the call
  // does nothing. It has to precede the notice to the view, so that the view finds the new
  // position.
  ApplyScrollEvent(e);
  View().OnHorizontalScroll();
}

void RichEditViewHorizontalScrollController::ScrollToAbsolutePosition(int64_t value) {
  qw::ScrollBarAdapter& a = ScrollBarAdapter();
  {
    a.BeginUpdate();
    Finally end([&a] { a.EndUpdate(); });
    // The total width may have changed since the last update, so the range is renewed before the
    // value that has to lie in it. The view is not told of the move here; that is left to the
    // caller.
    a.SetMaximum(View().PageViewInfoGenerator().TotalWidth() - 1);
    a.SetValue(value);
  }
  SynchronizeScrollBar();
  a.EnsureSynchronized();
}

void RichEditViewHorizontalScrollController::ScrollByLeftInvisibleWidthDelta(int64_t delta) {
  ScrollToAbsolutePosition(ScrollBarAdapter().Value() + delta);
}

int64_t RichEditViewHorizontalScrollController::GetLeftInvisibleWidth() const {
  return ScrollBarAdapter().Value();
}

// Turns the hidden logical width into pixels with the zoom: 300 units at a scale of 1.5 give 450.
// It reads the generator and not the adapter, and without a window bar the answer is 0. An exact
// half goes to the even neighbour, so 2.5 becomes 2.
int32_t RichEditViewHorizontalScrollController::GetPhysicalLeftInvisibleWidth() const {
  if (GetScrollBar() == nullptr) return 0;
  const double physical = static_cast<double>(View().PageViewInfoGenerator().LeftInvisibleWidth()) *
                          View().ScaleFactor();
  return RoundHalfEvenToInt32(physical);
}

// Vertical --------------------------------------------------------------------------------------

IOfficeScrollbar* RichEditViewVerticalScrollController::GetScrollBar() const {
  return HostOf(View()).VerticalScrollBar();
}

std::unique_ptr<qw::ScrollBarAdapter>
RichEditViewVerticalScrollController::CreateScrollBarAdapter() {
  return std::make_unique<VerticalScrollBarAdapter>(AdapterScrollBar(), PlatformAdapter());
}

void RichEditViewVerticalScrollController::UpdateScrollBarAdapterValues() {
  const PageViewInfoGenerator& generator = View().PageViewInfoGenerator();
  if (generator.VisibleHeight() < 0) return;
  qw::ScrollBarAdapter& a = ScrollBarAdapter();
  {
    // The update ends with this block, before the check below compares the adapter's state with
    // the generator's.
    a.BeginUpdate();
    Finally end([&a] { a.EndUpdate(); });
    a.SetMinimum(0);
    a.SetMaximum(generator.TotalHeight() - 1);
    a.SetLargeChange(generator.GetVerticalScrollBarLargeChange());
    // Limits the position to the last one that still fills a page. With a total of 5000 and a page
    // of 1000 the limit is 4000, so a hidden height of 4500 becomes 4000. With a total of 600 the
    // limit is -400, and the outer max turns that into 0.
    a.SetValue(std::max<int64_t>(
        0, std::min(generator.TopInvisibleHeight(), a.Maximum() - a.LargeChange() + 1)));
    a.SetEnabled(IsScrollPossible());
  }
  // A document that became shorter than the window goes back to where the bar now says.
  if (!a.Enabled() && generator.TopInvisibleHeight() != a.Value()) View().OnVerticalScroll();
}

void RichEditViewVerticalScrollController::OnScroll(IOfficeScrollbar& /*sender*/,
                                                    ScrollEventArgs& e) {
  if (IsScrollEventSuppressed() || !IsScrollEventToProcess(e)) return;
  // The difference is in raw bar units. If the bar stands at 120, an event for 121 is a line down
  // and an event for 180 is a move to 180.
  const int64_t delta = GetScrollDelta(e);
  if (delta == 0) return;
  int32_t position = 0;
  if (delta == 1) {
    position = ScrollLineDown();
  } else if (delta == -1) {
    position = ScrollLineUp();
  } else {
    position = e.NewValue();
    // The line branches have already moved the adapter through the calculators; here it is set
    // directly from the event.
    SetScrollBarPosition(position);
  }
  View().OnVerticalScroll();
  // Hands back the raw value actually reached, because a line scroll usually lands somewhere other
  // than the single step the event asked for.
  SetScrollEventNewValue(e, position);
}

void RichEditViewVerticalScrollController::ScrollToAbsolutePosition(int64_t value) {
  // Taken before the total height is read and kept until the bar is written, so the worker cannot
  // add pages between the two.
  const auto token = HoldLayoutToken(View());
  qw::ScrollBarAdapter& a = ScrollBarAdapter();
  {
    a.BeginUpdate();
    Finally end([&a] { a.EndUpdate(); });
    a.SetMaximum(View().PageViewInfoGenerator().TotalHeight() - 1);
    a.SetValue(value);
  }
  SynchronizeScrollBar();
  a.EnsureSynchronized();
}

void RichEditViewVerticalScrollController::ScrollByTopInvisibleHeightDelta(int64_t delta) {
  ScrollToAbsolutePosition(ScrollBarAdapter().Value() + delta);
}

// Sets the adapter's raw value one page back. Unlike OnScroll, neither page method tells the view,
// so the caller has to do that.
void RichEditViewVerticalScrollController::ScrollPageUp() {
  ScrollBarAdapter().SetRawScrollBarValue(ScrollBarAdapter().GetPageUpRawScrollBarValue());
}

void RichEditViewVerticalScrollController::ScrollPageDown() {
  ScrollBarAdapter().SetRawScrollBarValue(ScrollBarAdapter().GetPageDownRawScrollBarValue());
}

int32_t RichEditViewVerticalScrollController::ScrollLineUp() {
  return ScrollLineUpDown(-LayoutUnitsOfDocuments(View(), 50));
}

int32_t RichEditViewVerticalScrollController::ScrollLineDown() {
  return ScrollLineUpDown(LayoutUnitsOfDocuments(View(), 50));
}

// Scrolls without refreshing the bar first and answers with the raw value in either case. When
// nothing could move, that is the old value, which OnScroll then writes back into the event.
int32_t RichEditViewVerticalScrollController::ScrollLineUpDown(int32_t physical_offset) {
  ScrollVerticallyByPhysicalOffset(View(), physical_offset, false);
  return ScrollBarAdapter().GetRawScrollBarValue();
}

int64_t RichEditViewVerticalScrollController::GetTopInvisibleHeight() const {
  return ScrollBarAdapter().Value();
}

// The platform's controllers --------------------------------------------------------------------

bool PlatformRichEditViewVerticalScrollController::IsScrollEventToProcess(
    const ScrollEventArgs& e) const {
  // EndScroll only marks the end of a scroll; handling it would run one more scroll for a movement
  // already done.
  return e.Type() != ScrollEventType::EndScroll;
}

int64_t PlatformRichEditViewVerticalScrollController::GetScrollDelta(const ScrollEventArgs& e) {
  // Widened before subtracting, so values far apart cannot overflow 32 bits.
  return int64_t{e.NewValue()} - ScrollBarAdapter().GetRawScrollBarValue();
}

void PlatformRichEditViewVerticalScrollController::SetScrollBarPosition(int32_t raw_value) {
  ScrollBarAdapter().SetRawScrollBarValue(raw_value);
}

void PlatformRichEditViewVerticalScrollController::SetScrollEventNewValue(ScrollEventArgs& e,
                                                                          int32_t value) {
  e.SetNewValue(value);
}

// The event carries a bar value; the adapter keeps layout units, which differ once a wide range
// was scaled into the bar.
void PlatformRichEditViewHorizontalScrollController::ApplyScrollEvent(ScrollEventArgs& e) {
  qw::ScrollBarAdapter& a = ScrollBarAdapter();
  // The factor leads from layout units to bar units, so dividing goes back: at a factor of 0.5, a
  // bar value of 300 stands for 600 layout units.
  a.SetValue(RoundHalfEven(static_cast<double>(e.NewValue()) / a.Factor()));
}

// Scrolling by a pixel height --------------------------------------------------------------------

const PageViewInfoRowCollection& ScrollByPhysicalHeightCalculator::VisibleRows() const {
  return view_.PageViewInfoGenerator().ActiveGenerator().PageRows();
}

const PageGeneratorLayoutManager& ScrollByPhysicalHeightCalculator::VisibleLayout() const {
  return view_.PageViewInfoGenerator();
}

int64_t ScrollByPhysicalHeightCalculator::CalculateDeltaToRow(
    const PageGeneratorLayoutManager& layout, const PageViewInfoRowCollection& rows, int32_t i,
    int32_t y) {
  // Adds up logical heights from the viewport's top, which is y = 0, to the line y in row i. If
  // row 0 has 200 units below the top, row 1 has 500 and row 2 shows 120 above the line, the
  // result for i = 2 is 820. For i = 0 only the part between 0 and y counts, as the viewport
  // rectangle leaves out what is already hidden. The index must be a valid row.
  int64_t delta = 0;
  if (i > 0) {
    delta += layout.CalculatePagesTotalLogicalHeightBelow(*rows.GetItem(0), 0);
    for (int32_t r = 1; r < i; ++r)
      delta += layout.CalculatePagesTotalLogicalHeight(*rows.GetItem(r));
  }
  const Rect view_port{0, 0, layout.ViewPortBounds().Width(), y};
  return delta + layout.CalculatePagesTotalVisibleLogicalHeight(*rows.GetItem(i), view_port);
}

// Holds the search common to both directions; the subclasses supply the direction through the
// virtual calls. The result is never given a sign here: ScrollVerticallyByPhysicalOffset negates
// it for a scroll up. The order matters, since the cheap search on screen spares laying out pages
// whenever the target is already visible.
int64_t ScrollByPhysicalHeightCalculator::CalculateScrollDelta(int32_t physical_offset) {
  if (physical_offset <= 0) return 0;
  const auto token = HoldLayoutToken(view_);
  if (const std::optional<int64_t> delta = TryCalculateDeltaInVisibleRows(physical_offset))
    return *delta;
  // From here on the offset is measured from where the rows on screen end. Scrolling down 1500
  // pixels past rows that cover 900 leaves 600 to find among the new rows.
  const int32_t offset = GetOffsetBeyondVisibleRows(physical_offset);
  const int32_t first = GetFirstInvisiblePageIndex();
  // Without a page beyond the screen there is nothing to lay out, and the scroll does not move.
  if (first < 0) return 0;
  InvisiblePageRowsGenerator generator(view_.DocumentLayout().Pages(), VisibleLayout());
  generator.SetFirstPageIndex(first);
  // The end of the walk is exclusive: -1 when going up, the page count when going down.
  generator.SetFirstInvalidPageIndex(GetFirstInvalidPageIndex(first));
  PageViewInfoRowCollection rows;
  for (Ref<PageViewInfoRow> row = generator.GenerateNextRow(); row;
       row = generator.GenerateNextRow()) {
    // Every row passed is kept, because CalculateDeltaToRow needs the heights of all rows before
    // the target.
    rows.Add(row.Get());
    if (row->IntersectsWithHorizontalLine(offset))
      return CalculateDeltaToRow(generator.LayoutManager(), rows, rows.Count() - 1, offset) +
             GetVisibleRowsDelta();
  }
  return GetDeltaWhenRowsRunOut();
}

std::optional<int64_t> ScrollUpByPhysicalHeightCalculator::TryCalculateDeltaInVisibleRows(
    int32_t offset) {
  const PageViewInfoRowCollection& rows = VisibleRows();
  if (rows.Count() == 0 || rows.First()->Count() == 0) return std::nullopt;
  const PageViewInfoRow& first = *rows.First();
  // The target line is at -offset, above the viewport's top. With a first row starting at -300, an
  // offset of 80 falls inside it. The second condition accepts an offset of exactly 300, where the
  // line lies on the row's top edge.
  if (!first.IntersectsWithHorizontalLine(-offset) && int64_t{offset} + first.Bounds().top != 0) {
    // The target lies above the rows on screen: only the document's first row has a known answer.
    if (first.First()->Index() != 0) return std::nullopt;
    // Page 0 heads this row, so the scroll stops at the row's top and covers just its hidden part,
    // however large the offset was.
    return VisibleLayout().CalculatePagesTotalLogicalHeightAbove(first, 0);
  }
  // The strip between the target line and the viewport's top; the part of the first row inside it
  // is the distance to scroll.
  const Rect view_port{0, -offset, VisibleLayout().ViewPortBounds().Width(), 0};
  return VisibleLayout().CalculatePagesTotalVisibleLogicalHeight(first, view_port);
}

int32_t ScrollUpByPhysicalHeightCalculator::GetFirstInvisiblePageIndex() const {
  return View().CalculateFirstInvisiblePageIndexBackward();
}

int32_t ScrollUpByPhysicalHeightCalculator::GetOffsetBeyondVisibleRows(int32_t offset) const {
  const PageViewInfoRowCollection& rows = VisibleRows();
  // The row's top is zero or negative when its start is scrolled away: an offset of 500 with a top
  // of -300 leaves 200 for the pages above.
  return rows.Count() == 0 ? offset : offset + rows.First()->Bounds().top;
}

int64_t ScrollUpByPhysicalHeightCalculator::GetVisibleRowsDelta() const {
  const PageViewInfoRowCollection& rows = VisibleRows();
  if (rows.Count() == 0) return 0;
  return VisibleLayout().CalculatePagesTotalLogicalHeightAbove(*rows.First(), 0);
}

int64_t ScrollUpByPhysicalHeightCalculator::GetDeltaWhenRowsRunOut() const {
  // Running out of rows on the way up means the target is above the document, so the whole hidden
  // height is scrolled and the view ends at its start.
  return View().PageViewInfoGenerator().TopInvisibleHeight();
}

int32_t ScrollDownByPhysicalHeightCalculator::FindVisibleRowAtLine(int32_t y) const {
  const PageViewInfoRowCollection& rows = VisibleRows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    if (rows.GetItem(i)->IntersectsWithHorizontalLine(y)) return i;
  }
  return -1;
}

std::optional<int64_t> ScrollDownByPhysicalHeightCalculator::TryCalculateDeltaInVisibleRows(
    int32_t offset) {
  const int32_t i = FindVisibleRowAtLine(offset);
  if (i < 0) return std::nullopt;
  return CalculateDeltaToRow(VisibleLayout(), VisibleRows(), i, offset);
}

int32_t ScrollDownByPhysicalHeightCalculator::GetFirstInvisiblePageIndex() const {
  return View().CalculateFirstInvisiblePageIndexForward();
}

int32_t ScrollDownByPhysicalHeightCalculator::GetFirstInvalidPageIndex(
    int32_t /*first_index*/) const {
  return View().DocumentLayout().Pages().Count();
}

int32_t ScrollDownByPhysicalHeightCalculator::GetOffsetBeyondVisibleRows(int32_t offset) const {
  const PageViewInfoRowCollection& rows = VisibleRows();
  if (rows.Count() == 0) return offset;
  // The first row's bottom already leaves out what is hidden above the viewport, so only the later
  // rows add their full height. A bottom of 250 and a second row of 400 cover 650, and an offset
  // of 1000 leaves 350.
  int64_t covered = rows.First()->Bounds().bottom;
  for (int32_t i = 1; i < rows.Count(); ++i) covered += rows.GetItem(i)->Bounds().Height();
  return static_cast<int32_t>(std::clamp<int64_t>(offset - covered, INT32_MIN, INT32_MAX));
}

// The logical counterpart of the pixels taken off in GetOffsetBeyondVisibleRows; both must count
// the same rows, or the sum in CalculateScrollDelta would skip or repeat a stretch.
int64_t ScrollDownByPhysicalHeightCalculator::GetVisibleRowsDelta() const {
  const PageViewInfoRowCollection& rows = VisibleRows();
  if (rows.Count() == 0) return 0;
  int64_t delta = VisibleLayout().CalculatePagesTotalLogicalHeightBelow(*rows.First(), 0);
  for (int32_t i = 1; i < rows.Count(); ++i)
    delta += VisibleLayout().CalculatePagesTotalLogicalHeight(*rows.GetItem(i));
  return delta;
}

int64_t ScrollDownByPhysicalHeightCalculator::GetDeltaWhenRowsRunOut() const {
  const PageViewInfoRowCollection& rows = VisibleRows();
  if (rows.Count() == 0) return 0;
  // Takes the last row down to its own bottom edge, so the scroll goes as far as the end of the
  // rows on screen.
  return CalculateDeltaToRow(VisibleLayout(), rows, rows.Count() - 1, rows.Last()->Bounds().bottom);
}

// The scroll commands' core -----------------------------------------------------------------------

bool ScrollVerticallyByPhysicalOffset(RichEditView& view, int32_t physical_offset,
                                      bool update_scroll_bar_before_execution) {
  // Declared first and so released last: the delta, the move and the view's update all see the
  // same pages.
  const auto token = HoldLayoutToken(view);
  // The delta is added to the adapter's value, so a caller whose adapter may lag behind the view
  // asks for this refresh.
  if (update_scroll_bar_before_execution) view.UpdateVerticalScrollBar();
  // The magnitude of INT32_MIN does not fit in 32 bits, so it is taken in 64 and then cut to
  // INT32_MAX.
  const int64_t magnitude = std::abs(int64_t{physical_offset});
  const int32_t offset = static_cast<int32_t>(std::min<int64_t>(magnitude, INT32_MAX));
  int64_t delta = 0;
  if (physical_offset < 0) {
    ScrollUpByPhysicalHeightCalculator calculator(view);
    delta = calculator.CalculateScrollDelta(offset);
  } else {
    ScrollDownByPhysicalHeightCalculator calculator(view);
    delta = calculator.CalculateScrollDelta(offset);
  }
  if (delta == 0) return false;
  RichEditViewVerticalScrollController& controller = view.VerticalScrollController();
  const int64_t before = controller.ScrollBarAdapter().Value();
  controller.ScrollByTopInvisibleHeightDelta(physical_offset < 0 ? -delta : delta);
  view.OnVerticalScroll();
  // Compares positions instead of trusting the delta, because the adapter may end up at the same
  // value even for a delta other than 0.
  return controller.ScrollBarAdapter().Value() != before;
}

}  // namespace qw
