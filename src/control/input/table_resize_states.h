// Dragging a table row's bottom border or a vertical cell border with the mouse. The press on the
// border waits in a begin-drag helper; once the pointer leaves the drag size one of these states
// shows a reversible line at the proposed border, which snaps onto the table's other borders
// (not with Alt held), and the release runs one table command. Escape, or a release where the
// border started, changes nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/ref_counted.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "layout/position/document_layout_position.h"
#include "view/feedback/mouse_feedback.h"

namespace qw {

class BoxHitTestResult;
class Page;
class PageViewInfo;
class TableRowViewInfoBase;
class TableViewInfo;
class VirtualTableColumn;

// A drag driven by the mouse messages that Escape cancels: each move continues it, the release
// hides the feedback, commits and returns to the idle state.
class CancellableDragMouseHandlerStateBase : public RichEditMouseCustomState {
 public:
  using RichEditMouseCustomState::RichEditMouseCustomState;

  bool CanShowToolTip() const override { return true; }
  bool StopClickTimerOnStart() const override { return false; }
  void Start() override;
  void Finish() override;
  void HandleMouseMove(const MouseEventArgs& args) override;
  void HandleMouseUp(const MouseEventArgs& args) override;
  void HandleMouseWheel(const MouseEventArgs& args) override;
  bool HandleEscape() override;
  // A strict hit test at the state's details level; null when it does not reach that level.
  std::unique_ptr<BoxHitTestResult> CalculateHitTest(Point point) override;

  PageViewInfo* GetPageViewInfo() const { return page_view_info_.Get(); }
  void SetPageViewInfo(PageViewInfo* value) { page_view_info_ = Ref<PageViewInfo>(value); }

 protected:
  virtual DocumentLayoutDetailsLevel GetHitTestDetailsLevel() const = 0;
  virtual void BeginVisualFeedback() {}
  virtual void EndVisualFeedback() {}
  virtual void ShowVisualFeedback() = 0;
  virtual void HideVisualFeedback() = 0;
  virtual RichEditCursor CalculateDragCursor(ShiftState shift) const = 0;
  // True when the drop changed the document.
  virtual bool CommitDrop(Point point, ShiftState shift) = 0;
  virtual DragDropEffects ContinueDrag(Point point, DragDropEffects allowed, ShiftState shift) = 0;

 private:
  Ref<PageViewInfo> page_view_info_;
};

// The page a press or move is on: a floating object's own page when it has one.
Page* PageOfHit(const BoxHitTestResult& result);
// Where the drags draw their feedback: the owner's control, or one that draws nothing.
IFeedbackControl& FeedbackControlOf(IMouseControllerOwner& owner);

// What the table states share: the page the drag started on, the tolerance of the snapping, and
// the feedback's view of the state (a line on the control the owner offers; nothing is drawn
// without one).
class TableResizeMouseHandlerStateBase : public CancellableDragMouseHandlerStateBase {
 public:
  TableResizeMouseHandlerStateBase(RichEditMouseController& controller,
                                   const BoxHitTestResult& initial);

  // No scrolling while a border is dragged.
  bool AutoScrollEnabled() const override { return false; }
  // 2 pixels in layout units.
  int32_t SnapTolerance(bool vertical) const;
  Page* StartPage() const { return start_page_.Get(); }
  // The line at the current proposed border: drawing it again takes it away.
  virtual void DrawReversibleLineCore() = 0;

 protected:
  DocumentLayoutDetailsLevel GetHitTestDetailsLevel() const override {
    return DocumentLayoutDetailsLevel::Page;
  }
  // The hit of a move when it lies on the page the drag started on, else null.
  std::unique_ptr<BoxHitTestResult> HitOnStartPage(Point point);
  IMouseHandlerFeedbackState& Feedback() { return feedback_; }

 private:
  class FeedbackState final : public IMouseHandlerFeedbackState {
   public:
    explicit FeedbackState(TableResizeMouseHandlerStateBase& owner) : owner_(owner) {}
    IFeedbackControl& Control() const override;
    const DocumentLayoutUnitConverter& UnitConverter() const override;
    PageViewInfo* GetPageViewInfo() const override { return owner_.GetPageViewInfo(); }
    void DrawReversibleLineCore() override { owner_.DrawReversibleLineCore(); }
    [[nodiscard]] std::optional<FeedbackTransform> CreateVisualFeedbackTransform() const override {
      return std::nullopt;
    }
    Rect CalculateBoxBounds() const override { return {}; }
    Rect InitialShapeBounds() const override { return {}; }
    Rect InitialContentBounds() const override { return {}; }
    Rect ObjectActualBounds() const override { return {}; }
    FeedbackBoxKind BoxKind() const override { return FeedbackBoxKind::Other; }
    uint32_t ShapeFillColor() const override { return 0; }
    uint32_t ShapeOutlineColor() const override { return 0; }
    std::shared_ptr<const OfficeImage> Image(bool /*read_only*/) const override { return nullptr; }
    ImageSizeMode Sizing() const override { return ImageSizeMode::StretchImage; }
    ResizingShadowDisplayMode ShadowDisplayMode() const override {
      return ResizingShadowDisplayMode::Content;
    }

   private:
    TableResizeMouseHandlerStateBase& owner_;
  };

  Ref<Page> start_page_;
  FeedbackState feedback_{*this};
};

class ResizeTableRowMouseHandlerState final : public TableResizeMouseHandlerStateBase {
 public:
  ResizeTableRowMouseHandlerState(RichEditMouseController& controller,
                                  const BoxHitTestResult& initial, TableRowViewInfoBase& row);
  ~ResizeTableRowMouseHandlerState() override;

  int32_t ReferenceTop() const { return reference_top_; }
  int32_t InitialTableRowBottom() const { return initial_table_row_bottom_; }
  int32_t TableRowBottom() const { return table_row_bottom_; }
  // The nearest anchor of the table within the tolerance of its band, else the position.
  int32_t SnapToAnchors(int32_t position, ShiftState shift) const;
  void DrawReversibleLineCore() override;

 protected:
  RichEditCursor CalculateDragCursor(ShiftState /*shift*/) const override {
    return RichEditCursor::ResizeTableRow;
  }
  DragDropEffects ContinueDrag(Point point, DragDropEffects allowed, ShiftState shift) override;
  bool CommitDrop(Point point, ShiftState shift) override;
  void BeginVisualFeedback() override { strategy_->BeginVisualFeedback(); }
  void EndVisualFeedback() override { strategy_->EndVisualFeedback(); }
  void ShowVisualFeedback() override { strategy_->ShowVisualFeedback(); }
  void HideVisualFeedback() override { strategy_->HideVisualFeedback(); }

 private:
  bool IsCloseToAnchor(int32_t position, int32_t anchor_index) const;

  Ref<TableViewInfo> table_view_info_;
  Ref<TableRowViewInfoBase> table_row_;
  std::unique_ptr<ResizeTableRowMouseHandlerStateStrategy> strategy_;
  int32_t reference_top_ = 0;
  int32_t initial_table_row_bottom_ = 0;
  int32_t table_row_bottom_ = 0;
  int32_t mouse_cursor_offset_ = 0;
};

class ResizeTableVirtualColumnMouseHandlerState final : public TableResizeMouseHandlerStateBase {
 public:
  ResizeTableVirtualColumnMouseHandlerState(RichEditMouseController& controller,
                                            const BoxHitTestResult& initial,
                                            std::unique_ptr<VirtualTableColumn> column);
  ~ResizeTableVirtualColumnMouseHandlerState() override;

  VirtualTableColumn& Column() const { return *column_; }
  int32_t ReferenceLeft() const { return reference_left_; }
  int32_t ReferenceRight() const { return reference_right_; }
  int32_t InitialTableColumnRight() const { return initial_table_column_right_; }
  int32_t TableColumnRight() const { return table_column_right_; }
  // The nearest aligned vertical border of the table within the tolerance, else the position.
  int32_t SnapToBorders(int32_t position, ShiftState shift) const;
  void DrawReversibleLineCore() override;

 protected:
  RichEditCursor CalculateDragCursor(ShiftState /*shift*/) const override {
    return RichEditCursor::ResizeTableColumn;
  }
  DragDropEffects ContinueDrag(Point point, DragDropEffects allowed, ShiftState shift) override;
  bool CommitDrop(Point point, ShiftState shift) override;
  void BeginVisualFeedback() override { strategy_->BeginVisualFeedback(); }
  void EndVisualFeedback() override { strategy_->EndVisualFeedback(); }
  void ShowVisualFeedback() override { strategy_->ShowVisualFeedback(); }
  void HideVisualFeedback() override { strategy_->HideVisualFeedback(); }

 private:
  int32_t Clamp(int32_t position) const;

  std::unique_ptr<VirtualTableColumn> column_;
  Ref<TableViewInfo> table_view_info_;
  std::unique_ptr<ResizeTableVirtualColumnMouseHandlerStateStrategy> strategy_;
  int32_t reference_left_ = 0;
  int32_t reference_right_ = 0;
  int32_t initial_table_column_right_ = 0;
  int32_t table_column_right_ = 0;
};

// Whether the press's border may be dragged: the hit is in the story and the table command for
// it could run.
bool ShouldResizeTableRow(IRichEditControl& control, const BoxHitTestResult& result,
                          const TableRowViewInfoBase* row, const PieceTable& story);
bool ShouldResizeTableCellsHorizontally(IRichEditControl& control, const BoxHitTestResult& result,
                                        VirtualTableColumn* column, const PieceTable& story);

}  // namespace qw
