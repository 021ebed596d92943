#include "commands/navigation/caret_visibility_commands.h"

#include <algorithm>
#include <cmath>

#include "base/finally.h"
#include "base/rounding.h"
#include "commands/core/view_commands.h"
#include "commands/navigation/vertical_caret_calculators.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/visible_text_filter.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_control.h"
#include "view/core/rich_edit_view.h"
#include "view/core/scroll_bar_adapter.h"
#include "view/core/view_scroll_controllers.h"

namespace qw {

namespace {

constexpr int32_t kCorrectionPasses = 2;

void EnableAlways(ICommandUIState& state) {
  state.SetEnabled(true);
  state.SetVisible(true);
}

// The caret's place, with a page view info of the page it is on now: one kept from before the
// selection moved to another page is looked up again.
bool UpdateCaret(CaretPosition& caret, DocumentLayoutDetailsLevel level) {
  bool updated = caret.Update(level);
  const PageViewInfo* page_view_info = caret.GetPageViewInfo();
  if (page_view_info != nullptr &&
      page_view_info->GetPage() != caret.LayoutPosition().GetPageValue()) {
    caret.InvalidatePageViewInfo();
    updated = caret.Update(level);
  }
  return updated;
}

bool Contains(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
         inner.bottom <= outer.bottom;
}

int32_t IndexOfPage(const PageCollection& pages, const Page* page) {
  for (int32_t i = 0; i < pages.Count(); ++i)
    if (pages.GetItem(i) == page) return i;
  return -1;
}

}  // namespace

// Vertically ------------------------------------------------------------------------------------

EnsureCaretVisibleVerticallyCommand::~EnsureCaretVisibleVerticallyCommand() { ClearTarget(); }

void EnsureCaretVisibleVerticallyCommand::UpdateUIStateCore(ICommandUIState& state) {
  EnableAlways(state);
}

void EnsureCaretVisibleVerticallyCommand::SetRelativeCaretPosition(float value) {
  if (value == relative_caret_position_) return;
  relative_caret_position_ = value >= 0 ? std::min(value, 1.0F) : value;
}

void EnsureCaretVisibleVerticallyCommand::ClearTarget() {
  current_row_ = CurrentRowInfo::Empty();
  current_page_view_info_ = Ref<PageViewInfo>();
  current_page_ = Ref<Page>();
}

void EnsureCaretVisibleVerticallyCommand::SetTarget(const CaretPosition& caret) {
  const DocumentLayoutPosition& position = caret.LayoutPosition();
  current_page_ = Ref<Page>(position.GetPageValue());
  current_row_ = {Ref<Row>(position.GetRow()), caret.GetRowBoundsRelativeToPage()};
  current_page_view_info_ = Ref<PageViewInfo>(caret.GetPageViewInfo());
}

EnsureCaretVisibleVerticallyCommand::RowVisibility EnsureCaretVisibleVerticallyCommand::Classify(
    const CaretPosition& caret) const {
  const PageViewInfo* page_view_info = caret.GetPageViewInfo();
  const Row* row = caret.LayoutPosition().GetRow();
  if (page_view_info == nullptr || row == nullptr) return RowVisibility::NoPageViewInfo;
  const Rect bounds = View().CreatePhysicalRectangle(*page_view_info, row->Bounds());
  const Rect view_bounds = View().Bounds();
  if (bounds.top < view_bounds.top) return RowVisibility::Above;
  if (view_bounds.bottom < bounds.bottom) return RowVisibility::Below;
  return RowVisibility::Visible;
}

bool EnsureCaretVisibleVerticallyCommand::SelectionEndsAtRowStart(
    const CaretPosition& caret) const {
  const Selection& selection = *GetSelections().Full();
  const Row* row = caret.LayoutPosition().GetRow();
  if (row == nullptr || selection.Start() >= selection.End()) return false;
  return caret.LogPosition() == row->GetFirstPosition(GetActivePieceTable()).LogPosition();
}

std::unique_ptr<CaretPosition> EnsureCaretVisibleVerticallyCommand::CreatePreviousPositionCaret(
    const CaretPosition& caret) const {
  // One visible character back: at a run's start the filter's first step only reaches the end of
  // the run before, which is the same place, so the step that passes a character is asked for.
  const int32_t previous =
      GetActivePieceTable().NavigationVisibleTextFilter().GetPrevVisibleLogPosition(
          caret.LogPosition(), true);
  std::unique_ptr<CaretPosition> result = caret.CreateExplicitCaretPosition(previous);
  UpdateCaret(*result, DocumentLayoutDetailsLevel::Row);
  return result;
}

bool EnsureCaretVisibleVerticallyCommand::ChooseTarget(CaretPosition& caret) {
  const RowVisibility visibility = Classify(caret);
  switch (visibility) {
    case RowVisibility::NoPageViewInfo:
    case RowVisibility::Below:
      SetTarget(caret);
      return false;
    case RowVisibility::Above:
      if (SelectionEndsAtRowStart(caret))
        SetTarget(*CreatePreviousPositionCaret(caret));
      else
        SetTarget(caret);
      return false;
    case RowVisibility::Visible:
      break;
  }
  if (!SelectionEndsAtRowStart(caret)) {
    SetTarget(caret);
    return true;
  }
  // Whole lines selected: the last selected row is the one before the caret's.
  const std::unique_ptr<CaretPosition> previous = CreatePreviousPositionCaret(caret);
  switch (Classify(*previous)) {
    case RowVisibility::Visible:
      SetTarget(caret);
      return true;
    case RowVisibility::NoPageViewInfo:
      SetTarget(caret);
      return false;
    case RowVisibility::Above:
    case RowVisibility::Below:
      break;
  }
  const Rect caret_row = View().CreatePhysicalRectangle(*caret.GetPageViewInfo(),
                                                        caret.LayoutPosition().GetRow()->Bounds());
  const Rect previous_row = View().CreatePhysicalRectangle(
      *previous->GetPageViewInfo(), previous->LayoutPosition().GetRow()->Bounds());
  // Both rows fit in the view: the selected one is shown, else the caret's.
  if (int64_t{caret_row.top} - previous_row.top <= View().Bounds().Height())
    SetTarget(*previous);
  else
    SetTarget(caret);
  return false;
}

void EnsureCaretVisibleVerticallyCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  if (GetActiveView() == nullptr) return;
  // The looks at the caret below see one layout; the worker waits until they are done.
  CaretLooksScope looks(GetActiveView());
  RichEditControl().UpdateControlAutoSize();
  CaretPosition& caret = *GetCaretPosition();
  UpdateCaret(caret, DocumentLayoutDetailsLevel::Row);
  if (!caret.LayoutPosition().IsValid(DocumentLayoutDetailsLevel::Row)) return;
  bool redraw = false;
  {
    IRichEditViewHost& host = RichEditControl().ViewHost();
    host.BeginDocumentRendering();
    Finally end_rendering([&host] { host.EndDocumentRendering(); });
    if (caret.GetPageViewInfo() == nullptr) UpdateCaret(caret, DocumentLayoutDetailsLevel::Row);
    if (ChooseTarget(caret)) {
      if (relative_caret_position_ >= 0) {
        ScrollToRelativePosition();
        redraw = true;
      }
    } else {
      MakeTargetRowVisible();
      // The scroll distance comes from rows placed off screen, whose heights can differ from the
      // rows the view then places: a caret still off screen is brought in from where it is now.
      for (int32_t pass = 0; pass < kCorrectionPasses; ++pass) {
        UpdateCaret(caret, DocumentLayoutDetailsLevel::Row);
        ClearTarget();
        if (ChooseTarget(caret)) break;
        MakeTargetRowVisible();
      }
    }
  }
  UpdateCaretPosition(DocumentLayoutDetailsLevel::Row);
  if (redraw) RichEditControl().Refresh(RefreshAction::AllDocument);
}

int32_t EnsureCaretVisibleVerticallyCommand::PhysicalRowHeight() const {
  return View()
      .CreatePhysicalRectangle(Rect{0, 0, 100, 100}, current_row_.bounds_relative_to_page)
      .Height();
}

int32_t EnsureCaretVisibleVerticallyCommand::RelativeAdjustment(int32_t offset) const {
  if (relative_caret_position_ < 0) return 0;
  const int32_t free_height = View().Bounds().Height() - PhysicalRowHeight();
  if (free_height <= 0) return 0;
  return offset - RoundHalfEvenToInt32(static_cast<double>(free_height) *
                                       static_cast<double>(relative_caret_position_));
}

bool EnsureCaretVisibleVerticallyCommand::ScrollToRelativePosition() {
  if (!current_page_view_info_) return false;
  const Rect bounds = View().CreatePhysicalRectangle(*current_page_view_info_,
                                                     current_row_.bounds_relative_to_page);
  const int32_t delta = RelativeAdjustment(bounds.top);
  if (delta == 0) return false;
  View().UpdateVerticalScrollBar();
  ScrollBy(delta);
  return true;
}

void EnsureCaretVisibleVerticallyCommand::MakeTargetRowVisible() {
  RichEditView& view = View();
  view.UpdateVerticalScrollBar();
  PageViewInfoGenerator& generator = view.PageViewInfoGenerator();
  if (generator.TopInvisibleHeight() < generator.TotalHeight()) {
    std::optional<int32_t> offset;
    if (current_page_view_info_)
      offset = OffsetFor(*current_page_view_info_);
    else
      offset = OffsetForInvisiblePage();
    if (!offset) return;  // the page could not be placed: nothing to scroll to
    int32_t o = *offset;
    if (o < 0)
      o += RelativeAdjustment(0);
    else
      o += RelativeAdjustment(view.Bounds().Height() - PhysicalRowHeight());
    ScrollBy(o);
    return;
  }
  // The view's top lies past every page placed so far: place them again from the target's page.
  view.ResetPages(PageGenerationStrategyType::FirstPageOffset);
  if (current_page_view_info_) {
    const Rect bounds = view.CreatePhysicalRectangle(
        *current_page_view_info_, Rect{0, current_row_.bounds_relative_to_page.top, 100,
                                       current_row_.bounds_relative_to_page.top + 100});
    FirstPageOffsetFirstPageAnchor& anchor = generator.FirstPageOffsetAnchor();
    anchor.page_index = IndexOfPage(view.DocumentLayout().Pages(), current_page_.Get());
    anchor.vertical_offset = std::max(0, anchor.vertical_offset + RelativeAdjustment(bounds.top));
  }
  view.GeneratePages();
}

int32_t EnsureCaretVisibleVerticallyCommand::OffsetFor(const PageViewInfo& page_view_info) const {
  const Rect target = CalculateTargetRowBounds(page_view_info, current_row_);
  return CalculateScrollOffset(View().Bounds(),
                               View().CreatePhysicalRectangle(page_view_info, target));
}

std::optional<int32_t> EnsureCaretVisibleVerticallyCommand::OffsetForInvisiblePage() {
  RichEditView& view = View();
  if (!current_page_) return std::nullopt;
  const int32_t page_index = IndexOfPage(view.DocumentLayout().Pages(), current_page_.Get());
  const bool down = page_index >= view.CalculateFirstInvisiblePageIndexBackward() + 1;
  std::unique_ptr<NextCaretPositionVerticalDirectionCalculator> calculator;
  if (down)
    calculator = std::make_unique<NextCaretPositionLineDownCalculator>(*this);
  else
    calculator = std::make_unique<NextCaretPositionLineUpCalculator>(*this);
  calculator->SetFixedDirection(false);
  const PageViewInfoRowCollection& page_rows =
      view.PageViewInfoGenerator().ActiveGenerator().PageRows();
  if (page_rows.Count() == 0) return std::nullopt;
  // The rows come one after the other from the pages on screen outwards: the page's place is the
  // edge of the rows on screen and the heights of the rows generated up to its own.
  Ref<PageViewInfo> found;
  int64_t distance = 0;
  int32_t offset_in_row = 0;
  {
    std::unique_ptr<InvisiblePageRowsGenerator> rows =
        calculator->CreateInvisiblePageRowsGenerator();
    for (Ref<PageViewInfoRow> row = rows->GenerateNextRow(); row && !found;
         row = rows->GenerateNextRow()) {
      const Rect row_bounds = row->Bounds();
      if (!down) distance += row_bounds.Height();
      for (int32_t i = 0; i < row->Count(); ++i) {
        if (row->GetItem(i)->GetPage() == current_page_.Get()) {
          found = Ref<PageViewInfo>(row->GetItem(i));
          offset_in_row = found->Bounds().top - row_bounds.top;
          break;
        }
      }
      if (down && !found) distance += row_bounds.Height();
    }
  }
  // The rows ran out before the page: there is no place to measure from, so nothing scrolls.
  if (!found) return std::nullopt;
  const int64_t top = down ? page_rows.Last()->Bounds().bottom + distance + offset_in_row
                           : page_rows.First()->Bounds().top - distance + offset_in_row;
  const Rect bounds = found->Bounds();
  const int32_t y =
      static_cast<int32_t>(std::clamp<int64_t>(top - bounds.top, INT32_MIN / 2, INT32_MAX / 2));
  found->SetBounds(PageGeneratorLayoutManager::OffsetRectangle(bounds, 0, y));
  view.PageViewInfoGenerator().UpdatePageClientBounds(*found);
  return OffsetFor(*found);
}

void EnsureCaretVisibleVerticallyCommand::ScrollBy(int32_t offset) {
  if (offset == 0) return;
  ScrollVerticallyByPhysicalOffsetEnsurePageGenerationCommand command(RichEditControl());
  command.SetPhysicalOffset(offset);
  command.Execute();
  if (command.ExecutedSuccessfully()) return;
  // Less than one layout unit at this zoom moves nothing: one layout unit then.
  const int32_t unit = static_cast<int32_t>(std::ceil(View().ScaleFactor()));
  if (unit <= std::abs(offset)) return;
  ScrollVerticallyByPhysicalOffsetEnsurePageGenerationCommand at_least(RichEditControl());
  at_least.SetPhysicalOffset(offset < 0 ? -unit : unit);
  at_least.Execute();
}

int32_t EnsureCaretVisibleVerticallyCommand::CalculateScrollOffset(const Rect& view_bounds,
                                                                   const Rect& target) const {
  if (target.top >= view_bounds.top && view_bounds.bottom >= target.bottom) return 0;
  if (target.top < view_bounds.top) return target.top - view_bounds.top;
  return target.bottom - view_bounds.bottom;
}

Rect EnsureCaretVisibleVerticallyCommand::CalculateTargetRowBounds(
    const PageViewInfo& page_view_info, const CurrentRowInfo& row) const {
  Rect result = row.bounds_relative_to_page;
  const Page* page = page_view_info.GetPage();
  if (page != nullptr && result.bottom > page->Bounds().bottom)
    result.bottom = page->Bounds().bottom;
  return result;
}

// After a page move ------------------------------------------------------------------------------

int32_t EnsureCaretVisibleVerticallyForMovePrevNextPageCommand::CalculateScrollOffset(
    const Rect& view_bounds, const Rect& target) const {
  // The row lies at the target's bottom: a target taller than the view shows its bottom.
  if (target.Height() > view_bounds.Height()) return target.bottom - view_bounds.bottom;
  if (target.top < view_bounds.top || view_bounds.bottom < target.bottom)
    return target.top - view_bounds.top;
  return 0;
}

Rect EnsureCaretVisibleVerticallyForMovePrevNextPageCommand::CalculateTargetRowBounds(
    const PageViewInfo& page_view_info, const CurrentRowInfo& row) const {
  Rect target = EnsureCaretVisibleVerticallyCommand::CalculateTargetRowBounds(page_view_info, row);
  const Page* page = page_view_info.GetPage();
  // The page's topmost first row, over the columns of its first page area.
  const Row* first_row = nullptr;
  if (page != nullptr && page->Areas().Count() > 0) {
    const PageArea& area = *page->Areas().GetItem(0);
    for (int32_t i = 0; i < area.Columns().Count(); ++i) {
      const Row* candidate = area.Columns().GetItem(i)->Rows().First();
      if (candidate != nullptr &&
          (first_row == nullptr || candidate->Bounds().top < first_row->Bounds().top))
        first_row = candidate;
    }
  }
  // The margin is pixels at zoom 1: scaled by the view, then brought back to the page's units,
  // so that 20 at zoom 2 shows the target 40 pixels below the top.
  const double scale = View().ScaleFactor();
  const int32_t pixels =
      RoundHalfEvenToInt32(static_cast<double>(physical_offset_above_target_row_) * scale);
  const int32_t margin = scale > 0 ? RoundHalfEvenToInt32(pixels / scale) : 0;
  // The margin goes above the row and the row stays in the rectangle: a rectangle only moved up
  // could be on screen with the row itself still below the view.
  const int32_t row_bottom = target.bottom;
  target = PageGeneratorLayoutManager::OffsetRectangle(target, 0, -margin);
  if (target.top < 0) target = PageGeneratorLayoutManager::OffsetRectangle(target, 0, -target.top);
  target.bottom = std::max(target.bottom, row_bottom);
  if (first_row == nullptr) return target;
  Rect first = EnsureCaretVisibleVerticallyCommand::CalculateTargetRowBounds(
      page_view_info, {Ref<Row>(const_cast<Row*>(first_row)), first_row->Bounds()});
  first.bottom = std::max(first.bottom, row_bottom);
  return first.top < target.top ? first : target;
}

// Horizontally ----------------------------------------------------------------------------------

void EnsureCaretVisibleHorizontallyCommand::UpdateUIStateCore(ICommandUIState& state) {
  EnableAlways(state);
}

void EnsureCaretVisibleHorizontallyCommand::ExecuteCore() {
  CheckExecutedAtUIThread();
  RichEditView* view = GetActiveView();
  if (view == nullptr) return;
  CaretLooksScope looks(view);
  CaretPosition& caret = *GetCaretPosition();
  UpdateCaret(caret, DocumentLayoutDetailsLevel::Character);
  PageViewInfo* page_view_info = caret.GetPageViewInfo();
  if (page_view_info == nullptr) return;
  Rect visible = view->CreateLogicalRectangle(*page_view_info, view->Bounds());
  const DocumentLayoutPosition& position = caret.LayoutPosition();
  if (!position.IsValid(DocumentLayoutDetailsLevel::Character)) return;
  const Rect caret_bounds = caret.CalculateCaretBounds();
  if (Contains(visible, caret_bounds)) return;
  // Two thirds of the width lie left of the caret (the doubling first, as integers).
  int32_t left = caret_bounds.left - visible.Width() * 2 / 3;
  if (const Column* column = position.GetColumn(); column != nullptr)
    left = std::max(left, column->Bounds().left);
  if (const Page* page = position.GetPageValue();
      page != nullptr && left + visible.Width() > page->Bounds().right)
    left = page->Bounds().right - visible.Width();
  ScrollBarAdapter& adapter = view->HorizontalScrollController().ScrollBarAdapter();
  if (left == adapter.Value()) return;
  adapter.SetValue(left);
  adapter.ApplyValuesToScrollBar();
  view->PageViewInfoGenerator().SetLeftInvisibleWidth(
      view->HorizontalScrollController().GetLeftInvisibleWidth());
  view->OnHorizontalScroll();
}

void ScrollToCaret(IRichEditControl& control, float relative_vertical_position) {
  control.BeginUpdate();
  Finally end_update([&control] { control.EndUpdate(); });
  // Both directions look at one layout; the hold ends before the update does.
  CaretLooksScope looks(control.ViewHost().ActiveView());
  {
    EnsureCaretVisibleVerticallyCommand vertical(control);
    vertical.SetRelativeCaretPosition(relative_vertical_position);
    vertical.Execute();
  }
  EnsureCaretVisibleHorizontallyCommand(control).Execute();
}

}  // namespace qw
