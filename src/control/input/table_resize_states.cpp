/*
 * Turns mouse messages into a drag of a table row's bottom border or of a vertical cell border. A
 * move is hit-tested and, while it stays on the page the drag started on, hides the feedback line,
 * computes a new proposed position and shows the line again. That position is the state the parts
 * share: the feedback strategy draws from it through DrawReversibleLineCore, and CommitDrop works
 * from it instead of the release point. Since a second drawing erases the line, hiding has to come
 * before the position changes. The two checks at the end tell whether a press on a border can
 * begin such a drag.
 */
#include "control/input/table_resize_states.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "commands/navigation/table_element_accessors.h"
#include "commands/tables/table_drag_commands.h"
#include "layout/boxes/document_layout.h"
#include "layout/hittest/box_hit_test_calculator.h"
#include "layout/tables/table_cell_vertical_anchor.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {

namespace {

// Offered on every move and wheel message. The table states hand it back unchanged, and the mouse
// handlers here ignore the result.
const DragDropEffects kCopyOrMove{DragDropEffect::Copy, DragDropEffect::Move};

// Draws nothing: the owner offers no control to draw on.
class NoFeedbackControl final : public IFeedbackControl {
 public:
  void DrawReversibleHorizontalLine(int32_t /*y*/, const PageViewInfo& /*page*/) override {}
  void DrawReversibleVerticalLine(int32_t /*x*/, const PageViewInfo& /*page*/) override {}
  void DeferredDraw(const PageViewInfo& /*page*/, std::function<void(Painter&)> /*draw*/) override {
  }
  void DeferredDrawReversibleFrame(const Rect& /*bounds*/, const PageViewInfo& /*page*/) override {}
  void Refresh() override {}
  void Invalidate() override {}
  bool ReadOnly() const override { return true; }
};

// The sorted search of the snapping: the entry at or after `value`'s place that is close, else
// the one before it; `close` tells by index.
template <typename IsClose>
std::optional<size_t> FindSnapIndex(const std::vector<int32_t>& sorted, int32_t value,
                                    IsClose close) {
  // The empty case has to leave first, since sorted.size() - 1 below would wrap around for an
  // empty list.
  if (sorted.empty()) return std::nullopt;
  // Needs ascending input. With 10, 50, 90 and a value of 52 it lands on 90 at index 2; if 90 is
  // not close, index 1 is tried and 50 can be taken.
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), value);
  const auto index = static_cast<size_t>(it - sorted.begin());
  if (it != sorted.end() && *it == value) return index;
  if (index < sorted.size()) {
    if (close(index)) return index;
    // A value before the first entry, such as 3 against 10, has no predecessor, so index 0 must
    // not be decremented.
    if (index > 0 && close(index - 1)) return index - 1;
    return std::nullopt;
  }
  // The value lies past every entry here, so the last one is the only candidate.
  if (close(sorted.size() - 1)) return sorted.size() - 1;
  return std::nullopt;
}

}  // namespace

// The drag's start page and the page of each move both come from here, so they are compared by the
// same rule. The result can be null, and callers test for it.
Page* PageOfHit(const BoxHitTestResult& result) {
  if (result.GetFloatingObjectBox() != nullptr && result.FloatingObjectBoxPage() != nullptr)
    return result.FloatingObjectBoxPage();
  return result.GetPageValue();
}

// ---- The cancellable drag

void CancellableDragMouseHandlerStateBase::Start() {
  RichEditMouseCustomState::Start();
  BeginVisualFeedback();
}

// Undoes Start in reverse order, so the feedback ends while the base state is still running.
void CancellableDragMouseHandlerStateBase::Finish() {
  EndVisualFeedback();
  RichEditMouseCustomState::Finish();
}

void CancellableDragMouseHandlerStateBase::HandleMouseMove(const MouseEventArgs& args) {
  ContinueDrag(args.mouse_pos, kCopyOrMove, args.shift);
}

// A wheel message is handled as a move to the pointer's position; it does not reach the base class
// from here.
void CancellableDragMouseHandlerStateBase::HandleMouseWheel(const MouseEventArgs& args) {
  ContinueDrag(args.mouse_pos, kCopyOrMove, args.shift);
}

void CancellableDragMouseHandlerStateBase::HandleMouseUp(const MouseEventArgs& args) {
  // Switching to the default state can drop the controller's reference to this object, so a local
  // one keeps it alive until the function returns. This requires the state to be owned by a
  // shared_ptr.
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  // The line is erased while the proposed position is still the one it was drawn at, and before
  // the command can change the layout beneath it.
  HideVisualFeedback();
  CommitDrop(args.mouse_pos, args.shift);
  // Runs whether or not the drop changed anything, so a refused or unmoved drop ends the drag as
  // well.
  Controller().SwitchToDefaultState();
}

bool CancellableDragMouseHandlerStateBase::HandleEscape() {
  const std::shared_ptr<RichEditMouseCustomState> keep = shared_from_this();
  HideVisualFeedback();
  Controller().SwitchToDefaultState();
  // Read after the switch, so this is the state that took over, not the one being cancelled.
  const std::shared_ptr<RichEditMouseCustomState> idle = Controller().StatePointer();
  // A made-up move lets the new state react to the pointer at once, without waiting for the user
  // to move the mouse again.
  if (idle != nullptr) idle->HandleMouseMove(Controller().CreateFakeMouseMoveEventArgs());
  return true;
}

std::unique_ptr<BoxHitTestResult> CancellableDragMouseHandlerStateBase::CalculateHitTest(
    Point point) {
  RichEditView* view = ActiveView();
  PieceTable* story = ActivePieceTable();
  if (view == nullptr || story == nullptr) return nullptr;
  // The request is bound to the active piece table, so the hit is looked for in the story being
  // edited.
  BoxHitTestRequest request(story);
  request.physical_point = point;
  request.details_level = GetHitTestDetailsLevel();
  request.accuracy = view->DefaultHitTestPageAccuracy();
  std::unique_ptr<BoxHitTestResult> result = view->HitTestCore(request, true);
  if (result == nullptr || !result->IsValid(GetHitTestDetailsLevel())) return nullptr;
  return result;
}

// ---- What the table states share

TableResizeMouseHandlerStateBase::TableResizeMouseHandlerStateBase(
    RichEditMouseController& controller, const BoxHitTestResult& initial)
    : CancellableDragMouseHandlerStateBase(controller), start_page_(PageOfHit(initial)) {
  // Looked up once for the whole drag. If the page is missing, HitOnStartPage rejects every move,
  // the proposed border stays at its initial value and the release does nothing.
  RichEditView* view = ActiveView();
  if (view != nullptr && start_page_ != nullptr)
    SetPageViewInfo(view->LookupPageViewInfoByPage(*start_page_));
}

// Converted with the DPI of the axis being dragged; the zoom plays no part in this calculation.
int32_t TableResizeMouseHandlerStateBase::SnapTolerance(bool vertical) const {
  return Controller().PixelsToLayoutUnits(2, vertical ? Owner().DpiY() : Owner().DpiX());
}

std::unique_ptr<BoxHitTestResult> TableResizeMouseHandlerStateBase::HitOnStartPage(Point point) {
  std::unique_ptr<BoxHitTestResult> result = CalculateHitTest(point);
  // Pages are compared by identity. A null result makes the caller leave the last proposed border
  // and its line in place until the pointer returns to the page.
  if (result == nullptr || start_page_ == nullptr || PageOfHit(*result) != start_page_.Get())
    return nullptr;
  return result;
}

IFeedbackControl& FeedbackControlOf(IMouseControllerOwner& owner) {
  // One instance without state serves all owners, and being static it outlives any caller that
  // keeps the reference.
  static NoFeedbackControl none;
  IFeedbackControl* control = owner.FeedbackControl();
  return control != nullptr ? *control : none;
}

// Asks the owner again on each call, so nothing here holds on to a control the owner has replaced.
IFeedbackControl& TableResizeMouseHandlerStateBase::FeedbackState::Control() const {
  return FeedbackControlOf(owner_.Owner());
}

const DocumentLayoutUnitConverter& TableResizeMouseHandlerStateBase::FeedbackState::UnitConverter()
    const {
  return owner_.GetCustomDocumentModel()->LayoutUnitConverter();
}

// ---- Rows

ResizeTableRowMouseHandlerState::ResizeTableRowMouseHandlerState(
    RichEditMouseController& controller, const BoxHitTestResult& initial, TableRowViewInfoBase& row)
    : TableResizeMouseHandlerStateBase(controller, initial),
      table_view_info_(&row.GetTableViewInfo()),
      table_row_(&row),
      strategy_(std::make_unique<VCLResizeTableRowMouseHandlerStateStrategy>(Feedback())) {
  const TableCellVerticalAnchor* top = row.TopAnchor();
  const TableCellVerticalAnchor* bottom = row.BottomAnchor();
  // A missing top anchor counts as position 0, and a missing bottom anchor gives a row of zero
  // height.
  reference_top_ = top != nullptr ? top->VerticalPosition() : 0;
  initial_table_row_bottom_ = bottom != nullptr ? bottom->VerticalPosition() : reference_top_;
  table_row_bottom_ = initial_table_row_bottom_;
  // Keeps the border from jumping to the pointer on the first move. With the border at 500 and the
  // press at 503 the offset is 3, so a pointer at 540 proposes 537.
  mouse_cursor_offset_ = initial.LogicalPoint().y - initial_table_row_bottom_;
}

ResizeTableRowMouseHandlerState::~ResizeTableRowMouseHandlerState() = default;

void ResizeTableRowMouseHandlerState::DrawReversibleLineCore() {
  strategy_->DrawReversibleLine(table_row_bottom_);
}

// The anchor's band runs from its position down through its text indent, widened by the tolerance
// at both ends. An anchor at 500 with an indent of 20 and a tolerance of 30 accepts 470 to 550.
bool ResizeTableRowMouseHandlerState::IsCloseToAnchor(int32_t position,
                                                      int32_t anchor_index) const {
  const TableCellVerticalAnchor* anchor = table_view_info_->Anchors().GetItem(anchor_index);
  if (anchor == nullptr) return false;
  const int32_t tolerance = SnapTolerance(true);
  const int32_t top = anchor->VerticalPosition();
  const int32_t bottom = top + anchor->BottomTextIndent();
  return position >= top - tolerance && position <= bottom + tolerance;
}

int32_t ResizeTableRowMouseHandlerState::SnapToAnchors(int32_t position, ShiftState shift) const {
  if (shift.Contains(ShiftStateItem::Alt)) return position;
  // The anchors by index; a missing entry (a row being laid out) takes part as nothing.
  const TableCellVerticalAnchorCollection& anchors = table_view_info_->Anchors();
  // The two lists run in parallel because null anchors are skipped. If anchor 1 of three is null,
  // entry 1 of positions belongs to anchor 2, which indexes records. Nothing is sorted here, so
  // the search relies on the anchors being stored from top to bottom.
  std::vector<int32_t> positions;
  std::vector<int32_t> indexes;
  for (int32_t i = 0; i < anchors.Count(); ++i) {
    if (const TableCellVerticalAnchor* anchor = anchors.GetItem(i)) {
      positions.push_back(anchor->VerticalPosition());
      indexes.push_back(i);
    }
  }
  const std::optional<size_t> found = FindSnapIndex(
      positions, position, [&](size_t k) { return IsCloseToAnchor(position, indexes[k]); });
  return found.has_value() ? positions[*found] : position;
}

DragDropEffects ResizeTableRowMouseHandlerState::ContinueDrag(Point point, DragDropEffects allowed,
                                                              ShiftState shift) {
  // Set before the hit test, so the resize cursor stays even when the pointer is off the start
  // page.
  SetMouseCursor(CalculateDragCursor(shift));
  std::unique_ptr<BoxHitTestResult> result = HitOnStartPage(point);
  if (result == nullptr) return allowed;
  HideVisualFeedback();
  // The bottom cannot rise above the row's top, so the proposed height is at least zero: with a
  // top of 400, a proposal of 387 becomes 400.
  table_row_bottom_ = std::max(
      reference_top_, SnapToAnchors(result->LogicalPoint().y - mouse_cursor_offset_, shift));
  ShowVisualFeedback();
  return allowed;
}

bool ResizeTableRowMouseHandlerState::CommitDrop(Point /*point*/, ShiftState shift) {
  IRichEditControl* control = RichEditMouseCustomState::Control();
  CustomDocumentModel* model = GetCustomDocumentModel();
  // Equality with the initial bottom covers a press without movement and a border dragged back to
  // its start; neither runs a command.
  if (control == nullptr || model == nullptr || table_row_bottom_ == initial_table_row_bottom_)
    return false;
  // Snaps once more with the keys held at release, so a border placed freely with Alt can still
  // jump to a close anchor if Alt is up by now. A bottom of 537 over a top of 400 gives 137 layout
  // units, which are converted to model units for the command.
  const int32_t height = SnapToAnchors(table_row_bottom_, shift) - reference_top_;
  ChangeTableRowHeightCommand command(*control, table_row_->Row(),
                                      model->ToDocumentLayoutUnitConverter().ToModelUnits(height));
  command.Execute();
  return true;
}

// ---- Vertical borders

ResizeTableVirtualColumnMouseHandlerState::ResizeTableVirtualColumnMouseHandlerState(
    RichEditMouseController& controller, const BoxHitTestResult& initial,
    std::unique_ptr<VirtualTableColumn> column)
    : TableResizeMouseHandlerStateBase(controller, initial),
      column_(std::move(column)),
      table_view_info_(column_->GetTableViewInfo()),
      strategy_(std::make_unique<VCLResizeTableVirtualColumnMouseHandlerStateStrategy>(Feedback())),
      reference_left_(column_->MaxLeftBorder()),
      reference_right_(column_->MaxRightBorder()),
      initial_table_column_right_(column_->Position()),
      table_column_right_(column_->Position()) {}

// Defined here because the header only forward declares VirtualTableColumn, and deleting it
// through the unique_ptr needs the complete type.
ResizeTableVirtualColumnMouseHandlerState::~ResizeTableVirtualColumnMouseHandlerState() = default;

void ResizeTableVirtualColumnMouseHandlerState::DrawReversibleLineCore() {
  strategy_->DrawReversibleLine(table_column_right_);
}

// With limits of 100 and 300, a position of 80 becomes 100 and 350 becomes 300.
int32_t ResizeTableVirtualColumnMouseHandlerState::Clamp(int32_t position) const {
  return std::min(std::max(reference_left_, position), reference_right_);
}

int32_t ResizeTableVirtualColumnMouseHandlerState::SnapToBorders(int32_t position,
                                                                 ShiftState shift) const {
  if (shift.Contains(ShiftStateItem::Alt) || table_view_info_ == nullptr) return position;
  // The aligned borders are kept relative to the table's layout column.
  const int32_t left = table_view_info_->GetColumn().Bounds().left;
  // Sorted in a copy, which the binary search needs, so the table's own border list keeps its
  // order.
  std::vector<int32_t> borders = table_view_info_->GetVerticalBorderPositions().AlignedPosition();
  std::sort(borders.begin(), borders.end());
  // With the layout column at 200, a position of 352 is 152 relative to it; a border at 150 within
  // the tolerance brings it to 350.
  const int32_t relative = position - left;
  const int32_t tolerance = SnapTolerance(false);
  const std::optional<size_t> found = FindSnapIndex(
      borders, relative, [&](size_t k) { return std::abs(relative - borders[k]) <= tolerance; });
  return found.has_value() ? left + borders[*found] : position;
}

DragDropEffects ResizeTableVirtualColumnMouseHandlerState::ContinueDrag(Point point,
                                                                        DragDropEffects allowed,
                                                                        ShiftState shift) {
  SetMouseCursor(CalculateDragCursor(shift));
  std::unique_ptr<BoxHitTestResult> result = HitOnStartPage(point);
  if (result == nullptr) return allowed;
  HideVisualFeedback();
  // Clamping comes after snapping, so a close border outside the column's limits cannot pull the
  // line past them. No press offset is taken off here, so the border goes to the pointer itself.
  table_column_right_ = Clamp(SnapToBorders(result->LogicalPoint().x, shift));
  ShowVisualFeedback();
  return allowed;
}

bool ResizeTableVirtualColumnMouseHandlerState::CommitDrop(Point /*point*/, ShiftState shift) {
  IRichEditControl* control = RichEditMouseCustomState::Control();
  if (control == nullptr || table_column_right_ == initial_table_column_right_) return false;
  // The position is snapped with the keys held at release, then clamped again because that snap
  // may have moved it. The command gets a layout position, not model units as the row command
  // does.
  ChangeTableVirtualColumnRightCommand command(*control, *column_,
                                               Clamp(SnapToBorders(table_column_right_, shift)));
  command.Execute();
  return true;
}

// ---- Presses on borders

bool ShouldResizeTableRow(IRichEditControl& control, const BoxHitTestResult& result,
                          const TableRowViewInfoBase* row, const PieceTable& story) {
  if (row == nullptr || result.PieceTable() != &story) return false;
  // Built only to ask whether it could run. It is never executed, so the height passed in does not
  // reach the document.
  ChangeTableRowHeightCommand command(control, row->Row(), 100);
  return command.CanExecute();
}

bool ShouldResizeTableCellsHorizontally(IRichEditControl& control, const BoxHitTestResult& result,
                                        VirtualTableColumn* column, const PieceTable& story) {
  // A column without elements has no cells to resize, so it is turned down before a command is
  // built.
  if (column == nullptr || column->Elements().empty() || result.PieceTable() != &story)
    return false;
  ChangeTableVirtualColumnRightCommand command(control, *column, 100);
  return command.CanExecute();
}

}  // namespace qw
