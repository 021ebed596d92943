// The horizontal ruler's view info: the section's text columns as active areas with the gaps
// between them, the current paragraph's tab stops, default tab marks and indent markers, the
// column resizers, the table column borders of the caret's row, and the tab type toggle in the
// ruler's corner.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "control/ruler/ruler_view_info.h"

namespace qw {

class FirstLineIndentHotZone;
class Paragraph;
class TabsController;
class TabTypeToggleHotZone;
class TabTypeToggleBackgroundHotZone;
struct TabInfo;

class HorizontalRulerViewInfo : public RulerViewInfoBase {
 public:
  // `table_aligned_positions`: the caret table's column border positions, layout units.
  HorizontalRulerViewInfo(RulerControlBase& control, std::unique_ptr<SectionProperties> section,
                          Paragraph* current_paragraph, int32_t current_active_area_index,
                          bool is_main_piece_table, TableCellViewInfo* table_cell_view_info,
                          std::vector<int32_t> table_aligned_positions);
  ~HorizontalRulerViewInfo() override;

  void Calculate() override;
  int32_t CurrentActiveAreaIndex() const override { return current_active_area_index_; }
  Paragraph* GetParagraph() const { return paragraph_; }
  TableCellViewInfo* GetTableCellViewInfo() const { return table_cell_view_info_; }
  const std::vector<int32_t>& TableAlignedPositions() const { return table_aligned_positions_; }
  const std::vector<Rect>& DefaultTabsCollection() const { return default_tabs_; }
  const std::vector<Rect>& DisplayDefaultTabsCollection() const { return display_default_tabs_; }
  const Rect& DefaultTabBounds() const { return default_tab_bounds_; }
  const Rect& DisplayDefaultTabBounds() const { return display_default_tab_bounds_; }
  qw::TabTypeToggleHotZone* TabTypeToggleHotZone() const { return tab_type_toggle_.Get(); }
  TabTypeToggleBackgroundHotZone* TabTypeToggleBackground() const {
    return tab_type_toggle_background_.Get();
  }
  int32_t DefaultTabWidth() const { return default_tab_width_; }

  // ---- Conversions of the hot zones and the mouse (ruler x, model units)
  int32_t GetModelPositionInCell(int32_t x) const;
  int32_t GetRulerLayoutPosition(int32_t model_position) const override;
  // The right edge positions are measured from: the active area's, or the cell text's.
  int32_t GetParagraphRightEdge() const;
  int32_t GetRightIndentRulerPosition(int32_t model_position) const;
  int32_t GetRightIndentModelPosition(int32_t x) const;
  // The text offsets of the cell and every cell that encloses its table.
  int32_t GetAdditionalCellIndent(const TableCellViewInfo* cell, bool apply_zoom_factor) const;
  int32_t GetAdditionalCellIndent(bool apply_zoom_factor) const {
    return GetAdditionalCellIndent(table_cell_view_info_, apply_zoom_factor);
  }
  int32_t GetAdditionalParentCellIndent(bool apply_zoom_factor) const;
  int32_t GetCellTextRight(const TableCellViewInfo& cell, bool apply_zoom_factor) const;
  static int32_t GetFirstLineIndentPosition(const Paragraph& paragraph);
  // The near edge of the current active area when it holds the point, else -1.
  int32_t GetActiveAreaStartAtPoint(Point point) const;
  // A click on an empty part of the ruler: a new zone of the toggle's current kind at the
  // (snapped) position, marked new and added to the zones; none outside the current active area.
  RulerHotZone* CreateHotZoneAtPoint(Point point, bool snap);
  // The ruler x of a table border; none for an index past the table's borders.
  std::optional<int32_t> GetTableBorderPosition(int32_t border_index) const;

 protected:
  void AddNumberTickmark(float position, int32_t number) override;
  void PopulateSpaceAreas() override;
  void PopulateActiveAreas() override;
  RectF CalculateQuarterTickBounds() const override;
  RectF CalculateHalfTickBounds() const override;
  Rect CalculateClientBounds() override;

 private:
  Rect CalculatePageTextArea() const;
  void AddActiveArea(const Rect& area);
  Rect CalculateDefaultTabBounds() const;
  int32_t CalculateDefaultTabWidth() const;
  Rect CalculateTabBounds(int32_t x) const;
  void UpdateControlHeight();
  Ref<FirstLineIndentHotZone> AddFirstLineIndentHotZone(int32_t first_line, int32_t left_bound);
  void AddTableLeftBorderHotZone();
  void PopulateTabs();
  void PopulateTabsCore(const TabsController& tabs);
  void AddTab(const TabInfo& tab, int32_t x);
  void AddDefaultTab(int32_t x);
  void PopulateIndentHotZones();
  void AddLeftIndentHotZones(int32_t left, int32_t left_bound, int32_t first_line);
  void AddRightIndentHotZone(int32_t right, int32_t right_bound);
  void PopulateColumnHotZones();
  void CreateTabTypeToggleHotZones();
  void PopulateTableHotZones();
  void SortHotZones();

  std::vector<Rect> default_tabs_;
  std::vector<Rect> display_default_tabs_;
  Rect default_tab_bounds_;
  Rect display_default_tab_bounds_;
  Ref<qw::TabTypeToggleHotZone> tab_type_toggle_;
  Ref<TabTypeToggleBackgroundHotZone> tab_type_toggle_background_;
  int32_t default_tab_width_ = 0;
  Paragraph* paragraph_;  // not owned
  int32_t current_active_area_index_;
  TableCellViewInfo* table_cell_view_info_;  // not owned
  std::vector<int32_t> table_aligned_positions_;
};

}  // namespace qw
