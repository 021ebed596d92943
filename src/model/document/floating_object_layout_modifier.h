// Dropping a dragged or resized floating object: the point where its top-left corner now lies is
// hit-tested in the layout, the anchor moves (undoably) to the start of a suitable paragraph on
// that page, an alignment becomes an explicit offset and the offsets are computed again.
//
// The editing control, its active view, hit testing and layout positions live above the model:
// the model declares the little it asks of them (rich_edit_view_interface.h: the view, and the
// control as the host of the view the object was dropped on) and the view and the control
// implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/core/geometry.h"
#include "model/drawing/rich_edit_view_interface.h"
#include "model/formatting/floating_object_properties.h"

namespace qw {

class CustomPieceTable;
class DocumentModel;
class FloatingObjectAnchorRun;
class FloatingObjectAnchorRunMovedHistoryItem;
class PieceTable;

class FloatingObjectLayoutModifier {
 public:
  FloatingObjectLayoutModifier(IFloatingObjectDropHost& control, FloatingObjectAnchorRun& run,
                               int32_t floating_object_anchor_run_index);
  virtual ~FloatingObjectLayoutModifier();
  FloatingObjectLayoutModifier(const FloatingObjectLayoutModifier&) = delete;
  FloatingObjectLayoutModifier& operator=(const FloatingObjectLayoutModifier&) = delete;

  IFloatingObjectDropHost& Control() const { return *control_; }
  FloatingObjectAnchorRun& AnchorRun() const { return *anchor_run_; }
  qw::DocumentModel& DocumentModel() const;
  qw::PieceTable& ActivePieceTable() const;
  Point CurrentTopLeftCorner() const { return current_top_left_corner_; }
  void SetCurrentTopLeftCorner(Point value) { current_top_left_corner_ = value; }
  Point OldTopLeftCorner() const { return old_top_left_corner_; }
  void SetOldTopLeftCorner(Point value) { old_top_left_corner_ = value; }
  int32_t MinAffectedRunIndex() const { return min_affected_run_index_; }
  void SetMinAffectedRunIndex(int32_t value) { min_affected_run_index_ = value; }

  // The one call of the creator, with the physical point of the object's new top-left corner;
  // nothing without an active view.
  void Commit(Point physical_point);

 protected:
  // Answers whether the anchor found a place; the callers do not use it.
  virtual bool UpdateAnchorPosition(Point physical_point);

 private:
  IRichEditView& View() const;
  qw::PieceTable& AnchorPieceTable() const;
  FloatingObjectProperties& Properties() const;
  void SetExcludeFromLayout(bool value);
  int32_t CalculateAnchorLogPosition(Point physical_point);
  bool IsPageContainsLogPosition(int32_t page_index, const CustomPieceTable& piece_table,
                                 int32_t log_position) const;
  int32_t GetPositionAfterPreviousPage(int32_t page_index) const;
  [[nodiscard]] bool TryMoveAnchorTo(int32_t log_position);
  std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem> CreateAnchorMovedHistoryItem(
      int32_t log_position);
  bool MoveAnchorAndUpdateOffsets(std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem>& item,
                                  int32_t log_position);
  void ExecuteAnchorMove(std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem> item);
  void JoinRunsAtOldAnchorPosition(int32_t run_index, int32_t paragraph_index);
  bool UpdateOffsetsInPlace(int32_t log_position);
  [[nodiscard]] bool TryResetHorizontalAlignment();
  [[nodiscard]] bool TryResetVerticalAlignment(int32_t log_position);
  FloatingObjectTargetPlacementInfo CreatePlacementInfo(int32_t origin_x, int32_t origin_y) const;
  // The row-level layout position of the log position when it lies on the hit page.
  [[nodiscard]] std::optional<LayoutRowPosition> LayoutPositionOnHitPage(int32_t log_position);
  int32_t ToModelUnits(int32_t layout_value) const;
  // The change actions of the floating object's properties over runs first .. last.
  void ApplyPropertiesChangeActions(int32_t first_run_index, int32_t last_run_index);

  IFloatingObjectDropHost* control_;     // not owned
  FloatingObjectAnchorRun* anchor_run_;  // not owned
  int32_t floating_object_anchor_run_index_;
  int32_t page_view_info_ = -1;  // the page under the point at the last hit test
  std::unique_ptr<RichEditHitTestResultCore> current_hit_test_result_;
  Point current_top_left_corner_;
  Point old_top_left_corner_;
  int32_t min_affected_run_index_ = 0;
};

// The drop at the end of a resize: the anchor is placed as for a drag, then the resize finishes.
class FloatingObjectResizeLayoutModifier : public FloatingObjectLayoutModifier {
 public:
  FloatingObjectResizeLayoutModifier(IFloatingObjectDropHost& control, FloatingObjectAnchorRun& run,
                                     int32_t floating_object_anchor_run_index,
                                     std::function<void()> finish_resize)
      : FloatingObjectLayoutModifier(control, run, floating_object_anchor_run_index),
        finish_resize_(std::move(finish_resize)) {}

 protected:
  bool UpdateAnchorPosition(Point physical_point) override;

 private:
  std::function<void()> finish_resize_;
};

}  // namespace qw
