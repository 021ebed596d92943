// What the model's operations ask of the active view and its layout (dropping a dragged object
// hit-tests the layout, finds a page's positions and measures offsets), in layout units. The view
// implements it over its real hit test and layout positions.
//
// IFloatingObjectDropHost is all the model itself calls of the editing control: the drop of a
// dragged or resized floating object asks it for the view the object was dropped on. The
// control's view host (view/core/rich_edit_view_host.h) implements it too; every other interface
// of the control is declared above the model, with the views and their options.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "model/core/geometry.h"
#include "model/formatting/floating_object_properties.h"

namespace qw {

class CustomPieceTable;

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
  virtual int32_t GetPageIndexFromPoint(Point physical_point, bool strict_search) = 0;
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
  // The layout's position calculators: the offset of a point (layout units) from what the type
  // measures against, answered in model units as the object's properties keep it.
  virtual int32_t CalculateHorizontalOffset(RichEditShapeRelativeHorizontalPosition type,
                                            int32_t logical_x,
                                            const FloatingObjectTargetPlacementInfo& placement) = 0;
  virtual int32_t CalculateVerticalOffset(RichEditShapeRelativeVerticalPosition type,
                                          int32_t logical_y,
                                          const FloatingObjectTargetPlacementInfo& placement) = 0;

 protected:
  ~IRichEditView() = default;
};

// The control as the drop of a floating object sees it. Add here only what the model's own
// operations call; what the views or the commands ask belongs to the control's role interfaces.
class IFloatingObjectDropHost {
 public:
  virtual ~IFloatingObjectDropHost() = default;
  // Null while no view is active (a drop then changes nothing).
  virtual IRichEditView* ActiveView() const = 0;
};

}  // namespace qw
