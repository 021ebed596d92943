// Keeping the caret on screen after a move, an edit or a zoom: the vertical command brings the
// caret's row into the view (at a chosen height when asked), the page-move variant puts the target
// row near the top of the view, and the horizontal command scrolls sideways when the caret lies
// outside the visible width.
//
// A forward selection that ends at the start of a row (whole lines selected) shows its last
// selected row rather than the empty row of the caret, when both fit in the view. A row on a page
// that has no place among the page rows on screen is placed off screen first, by the line
// calculators' invisible page rows, to learn how far to scroll.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/ref_counted.h"
#include "commands/core/command_texts.h"
#include "commands/navigation/selection_command.h"
#include "model/core/geometry.h"

namespace qw {

class Page;
class PageViewInfo;
class Row;

// The row to bring into view, with its bounds relative to its page (layout units).
struct CurrentRowInfo {
  Ref<Row> row;
  Rect bounds_relative_to_page;
  static CurrentRowInfo Empty() { return {}; }
};

class EnsureCaretVisibleVerticallyCommand
    : public CommandWithTexts<
          RichEditCaretBasedCommand,
          CommandStringId::RichEditCommandEnsureCaretVisibleVerticallyDescription,
          CommandStringId::RichEditCommandEnsureCaretVisibleVerticallyMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;
  ~EnsureCaretVisibleVerticallyCommand() override;

  // 0 puts the row at the top of the view, 1 at its bottom; a value above 1 is taken as 1, and a
  // negative one means none (the row is only brought into view).
  float RelativeCaretPosition() const { return relative_caret_position_; }
  void SetRelativeCaretPosition(float value);

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
  // How far to scroll (pixels, negative upwards) so that the target lies inside the view bounds.
  virtual int32_t CalculateScrollOffset(const Rect& view_bounds, const Rect& target) const;
  // The part of the row to bring into view, relative to its page, cut at the page's bottom.
  virtual Rect CalculateTargetRowBounds(const PageViewInfo& page_view_info,
                                        const CurrentRowInfo& row) const;

  RichEditView& View() const { return *GetActiveView(); }

 private:
  enum class RowVisibility : uint8_t { NoPageViewInfo, Above, Below, Visible };

  RowVisibility Classify(const CaretPosition& caret) const;
  bool SelectionEndsAtRowStart(const CaretPosition& caret) const;
  std::unique_ptr<CaretPosition> CreatePreviousPositionCaret(const CaretPosition& caret) const;
  void SetTarget(const CaretPosition& caret);
  void ClearTarget();
  // Decides the target; true when it is on screen already.
  bool ChooseTarget(CaretPosition& caret);
  int32_t RelativeAdjustment(int32_t offset) const;
  // The current row's height in pixels.
  int32_t PhysicalRowHeight() const;
  // True when it scrolled.
  bool ScrollToRelativePosition();
  void MakeTargetRowVisible();
  int32_t OffsetFor(const PageViewInfo& page_view_info) const;
  // Places the target's page off screen to learn its offset; nothing when it cannot be placed.
  [[nodiscard]] std::optional<int32_t> OffsetForInvisiblePage();
  void ScrollBy(int32_t offset);

  CurrentRowInfo current_row_;
  Ref<Page> current_page_;
  Ref<PageViewInfo> current_page_view_info_;
  float relative_caret_position_ = -1.0F;
};

// After Ctrl+Page Up and Ctrl+Page Down: the target's top goes to the top of the view, a margin
// below it, unless the page's first row is higher still.
class EnsureCaretVisibleVerticallyForMovePrevNextPageCommand final
    : public EnsureCaretVisibleVerticallyCommand {
 public:
  using EnsureCaretVisibleVerticallyCommand::EnsureCaretVisibleVerticallyCommand;
  // Pixels at zoom 1.
  int32_t PhysicalOffsetAboveTargetRow() const { return physical_offset_above_target_row_; }
  void SetPhysicalOffsetAboveTargetRow(int32_t value) { physical_offset_above_target_row_ = value; }

 protected:
  int32_t CalculateScrollOffset(const Rect& view_bounds, const Rect& target) const override;
  Rect CalculateTargetRowBounds(const PageViewInfo& page_view_info,
                                const CurrentRowInfo& row) const override;

 private:
  int32_t physical_offset_above_target_row_ = 0;
};

// A caret outside the visible width is brought to two thirds of it, never scrolling left of the
// caret's column nor past the page's right edge.
class EnsureCaretVisibleHorizontallyCommand final
    : public CommandWithTexts<
          RichEditCaretBasedCommand,
          CommandStringId::RichEditCommandEnsureCaretVisibleHorizontallyDescription,
          CommandStringId::RichEditCommandEnsureCaretVisibleHorizontallyMenuCaption> {
 public:
  using CommandWithTexts::CommandWithTexts;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(ICommandUIState& state) override;
};

// The inner control's scroll to the caret: the vertical command at the relative position (a
// negative one: just into view), then the horizontal one, inside the control's update.
void ScrollToCaret(IRichEditControl& control, float relative_vertical_position);

}  // namespace qw
