// Dropping a dragged or resized floating object: the point where its top-left corner now lies is
// hit-tested in the layout, the anchor moves (undoably) to the start of a suitable paragraph on
// that page, an alignment becomes an explicit offset and the offsets are computed again.
//
// The editing control, its active view, hit testing and layout positions live above the model:
// the model declares here the little it asks of them, in layout units, and the view implements it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/core/geometry.h"
#include "model/formatting/floating_object_properties.h"

namespace qw {

class CustomPieceTable;
class DocumentModel;
class FloatingObjectAnchorRun;
class FloatingObjectAnchorRunMovedHistoryItem;
class PieceTable;

// How deep a hit test or a layout position found the layout.
inline constexpr int32_t kHitTestColumnLevel = 2;
inline constexpr int32_t kHitTestTableCellLevel = 4;
inline constexpr int32_t kHitTestRowLevel = 5;

struct RichEditHitTestRequest {
  CustomPieceTable* piece_table = nullptr;
  Point physical_point;
  int32_t accuracy = 0;
  int32_t details_level = kHitTestRowLevel;
  bool ignore_invalid_areas = false;
};

// What a hit test found, in layout units.
struct RichEditHitTestResultCore {
  int32_t details_level = -1;  // the deepest level found; -1 for nothing
  int32_t page_index = -1;
  Rect page_bounds;
  Rect page_client_bounds;
  Rect column_bounds;
  std::optional<Rect> table_cell_bounds;
  int32_t row_first_log_position = -1;  // of the hit row, in the hit-tested story
  Point logical_point;
  bool IsValid(int32_t level) const { return details_level >= level; }
};

// A log position laid out to the row level.
struct LayoutRowPosition {
  int32_t page_index = -1;
  int32_t row_top = 0;
};

// What the position calculators measure an offset against.
struct FloatingObjectTargetPlacementInfo {
  Rect page_bounds;
  Rect page_client_bounds;
  Rect column_bounds;
  int32_t page_index = -1;
  int32_t origin_x = 0;
  int32_t origin_y = 0;
  bool is_inside_table = false;
  Rect original_column_bounds;  // the current column's, also when objects stand in a cell
  void SetColumnBounds(const Rect& bounds) {
    column_bounds = bounds;
    original_column_bounds = bounds;
  }
};

// The active view with its document layout.
class IRichEditView {
 public:
  // The index of the page under the point, or -1.
  virtual int32_t GetPageViewInfoFromPoint(Point physical_point, bool strict_search) = 0;
  // Nothing when nothing was hit.
  virtual std::unique_ptr<RichEditHitTestResultCore> HitTestCore(
      const RichEditHitTestRequest& request, bool strict_hit_into_page_bounds) = 0;
  virtual int32_t PageCount() const = 0;
  // The first and last log positions of the story that the page shows.
  virtual int32_t PageFirstLogPosition(int32_t page_index,
                                       const CustomPieceTable& piece_table) const = 0;
  virtual int32_t PageLastLogPosition(int32_t page_index,
                                      const CustomPieceTable& piece_table) const = 0;
  // The layout position of the log position updated to the row level, searching from the page.
  [[nodiscard]] virtual std::optional<LayoutRowPosition> CreateLayoutPosition(
      const CustomPieceTable& piece_table, int32_t log_position, int32_t page_index) = 0;
  // The layout's position calculators: the offset of a point from what the type measures against.
  virtual int32_t CalculateHorizontalOffset(RichEditShapeRelativeHorizontalPosition type,
                                            int32_t logical_x,
                                            const FloatingObjectTargetPlacementInfo& placement) = 0;
  virtual int32_t CalculateVerticalOffset(RichEditShapeRelativeVerticalPosition type,
                                          int32_t logical_y,
                                          const FloatingObjectTargetPlacementInfo& placement) = 0;

 protected:
  ~IRichEditView() = default;
};

class IRichEditControl {
 public:
  virtual IRichEditView& ActiveView() = 0;

 protected:
  ~IRichEditControl() = default;
};

class FloatingObjectLayoutModifier {
 public:
  FloatingObjectLayoutModifier(IRichEditControl& control, FloatingObjectAnchorRun& run,
                               int32_t floating_object_anchor_run_index);
  virtual ~FloatingObjectLayoutModifier();
  FloatingObjectLayoutModifier(const FloatingObjectLayoutModifier&) = delete;
  FloatingObjectLayoutModifier& operator=(const FloatingObjectLayoutModifier&) = delete;

  IRichEditControl& Control() const { return *control_; }
  FloatingObjectAnchorRun& AnchorRun() const { return *anchor_run_; }
  qw::DocumentModel& DocumentModel() const;
  qw::PieceTable& ActivePieceTable() const;
  Point CurrentTopLeftCorner() const { return current_top_left_corner_; }
  void SetCurrentTopLeftCorner(Point value) { current_top_left_corner_ = value; }
  Point OldTopLeftCorner() const { return old_top_left_corner_; }
  void SetOldTopLeftCorner(Point value) { old_top_left_corner_ = value; }
  int32_t MinAffectedRunIndex() const { return min_affected_run_index_; }
  void SetMinAffectedRunIndex(int32_t value) { min_affected_run_index_ = value; }

  // The one call of the creator, with the physical point of the object's new top-left corner.
  void Commit(Point physical_point);

 protected:
  // Answers whether the anchor found a place; the callers do not use it.
  virtual bool UpdateAnchorPosition(Point physical_point);

 private:
  qw::PieceTable& AnchorPieceTable() const;
  FloatingObjectProperties& Properties() const;
  void SetExcludeFromLayout(bool value);
  int32_t CalculateAnchorLogPosition(Point physical_point);
  bool IsPageContainsLogPosition(int32_t page_index, const CustomPieceTable& piece_table,
                                 int32_t log_position) const;
  int32_t GetPositionAfterPreviousPage(int32_t page_index) const;
  bool TryMoveAnchorTo(int32_t log_position);
  std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem> CreateAnchorMovedHistoryItem(
      int32_t log_position);
  bool MoveAnchorAndUpdateOffsets(std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem>& item,
                                  int32_t log_position);
  void ExecuteAnchorMove(std::unique_ptr<FloatingObjectAnchorRunMovedHistoryItem> item);
  void JoinRunsAtOldAnchorPosition(int32_t run_index, int32_t paragraph_index);
  bool UpdateOffsetsInPlace(int32_t log_position);
  bool TryResetHorizontalAlignment();
  bool TryResetVerticalAlignment(int32_t log_position);
  FloatingObjectTargetPlacementInfo CreatePlacementInfo(int32_t origin_x, int32_t origin_y) const;
  // The row-level layout position of the log position when it lies on the hit page.
  [[nodiscard]] std::optional<LayoutRowPosition> LayoutPositionOnHitPage(int32_t log_position);
  int32_t ToModelUnits(int32_t layout_value) const;
  // The change actions of the floating object's properties over runs first .. last.
  void ApplyPropertiesChangeActions(int32_t first_run_index, int32_t last_run_index);

  IRichEditControl* control_;            // not owned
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
  FloatingObjectResizeLayoutModifier(IRichEditControl& control, FloatingObjectAnchorRun& run,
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
