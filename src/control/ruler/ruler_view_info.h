// A ruler's snapshot for the caret position: the band (client bounds), the active areas (text
// columns, or the page's text, header or footer area), the spaces between them, the numbered,
// half and quarter tick marks, and the hot zones. Painters draw it; the ruler's mouse hit-tests
// its hot zones and converts between ruler coordinates and model positions through it.
//
// Geometry is in ruler coordinates (layout units times the ruler's zoom along the primary axis),
// with pixel copies for painting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "control/ruler/ruler_tickmarks.h"
#include "model/core/geometry.h"
#include "model/core/size.h"

namespace qw {

class RulerControlBase;
class RulerHotZone;
class SectionProperties;
class TableCellViewInfo;
class UnitConverter;

using RulerHotZoneList = std::vector<Ref<RulerHotZone>>;
using RectFList = std::vector<RectF>;

class RulerViewInfoBase {
 public:
  // The owner calls Calculate once the view info is complete.
  RulerViewInfoBase(RulerControlBase& control, std::unique_ptr<SectionProperties> section,
                    bool is_main_piece_table);
  virtual ~RulerViewInfoBase();
  RulerViewInfoBase(const RulerViewInfoBase&) = delete;
  RulerViewInfoBase& operator=(const RulerViewInfoBase&) = delete;

  virtual void Calculate();
  virtual int32_t CurrentActiveAreaIndex() const { return 0; }

  RulerControlBase& Control() const { return control_; }
  SectionProperties& GetSectionProperties() const { return *section_properties_; }
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& value) { bounds_ = value; }
  const std::vector<std::unique_ptr<RulerTickmark>>& RulerTickmarks() const { return tickmarks_; }
  const Size& TextSize() const { return text_size_; }
  const RectFList& ActiveAreaCollection() const { return active_areas_; }
  const RectFList& DisplayActiveAreaCollection() const { return display_active_areas_; }
  const RectFList& SpaceAreaCollection() const { return space_areas_; }
  const RectFList& DisplaySpaceAreaCollection() const { return display_space_areas_; }
  const Rect& ClientBounds() const { return client_bounds_; }
  const RectF& HalfTickBounds() const { return half_tick_bounds_; }
  const RectF& QuarterTickBounds() const { return quarter_tick_bounds_; }
  const Rect& DisplayClientBounds() const { return display_client_bounds_; }
  const Rect& DisplayHalfTickBounds() const { return display_half_tick_bounds_; }
  const Rect& DisplayQuarterTickBounds() const { return display_quarter_tick_bounds_; }
  RulerHotZoneList& HotZones() { return hot_zones_; }
  const RulerHotZoneList& HotZones() const { return hot_zones_; }
  bool IsMainPieceTable() const { return is_main_piece_table_; }
  bool IsReady() const { return is_ready_; }
  // The hot zone under a ruler point: the list is walked from its end, so among overlapping zones
  // the one of lowest weight is found; null where there is none.
  RulerHotZone* GetHotZoneAtPoint(Point point) const;
  // A dragged position snapped to the centre of the nearest tick mark along the ruler: positions
  // before the first mark or after the last stay; exactly halfway goes to the earlier mark.
  int32_t GetSnappedPositionCore(int32_t position) const;
  // The active area the positions are measured from.
  const RectF& CurrentActiveArea() const;

  // Ruler coordinate to model units from the current active area's start, and back.
  virtual int32_t GetRulerModelPosition(int32_t layout_position) const;
  virtual int32_t GetRulerLayoutPosition(int32_t model_position) const = 0;
  // The largest page side a ruler shows: 50 inches in model units.
  int32_t MaxPageExtent() const;

  // The step between numbered marks, ruler coordinates.
  virtual float CalculateTickStep(const UnitConverter& converter) const;
  virtual bool AreNumbersCrowded() const;
  virtual bool HasOverlappingTickmarks() const;
  virtual void RemoveTickmarks(RulerTickmarkType type);
  virtual void RemoveOverlappingTickmarks();

 protected:
  // Run by the constructor of the most derived class once its fields are set (the templates
  // depend on the derived class's client bounds).
  void InitializeBounds();
  virtual Size MeasureText(std::u16string_view text) const;
  virtual void PopulateTickmarks();
  virtual void AddQuarterTickmarks(float half_step, float start);
  virtual void AddNumberTickmark(float position, int32_t number) = 0;
  virtual void PopulateSpaceAreas() = 0;
  virtual void PopulateActiveAreas() = 0;
  virtual RectF CalculateQuarterTickBounds() const = 0;
  virtual RectF CalculateHalfTickBounds() const = 0;
  virtual Rect CalculateClientBounds() = 0;

  void AddSubdivisionTickmarks(float step, float start);
  // Only the labels that survive halving, for rulers with more numbered marks than are worth
  // making; false when the subdivisions might survive thinning and the marks must be made.
  bool PopulateThinnedTickmarks(float step, float first, int64_t count,
                                const std::function<int32_t(float)>& label);
  void AddHalfTickmark(float position);
  void AddQuarterTickmark(float position);
  void RemoveCrowdedNumbers();
  void RemoveEveryOtherNumber();
  void AppendActiveArea(const RectF& area);
  void AppendSpaceArea(const RectF& area);
  // Brings the caret down to its page: the page's client bounds and IsReady, or none and not ready.
  std::optional<Rect> ResolveCaretPage();
  // The band of a ruler whose caret has no page.
  static constexpr Rect kNotReadyBounds{0, 0, 100, 100};
  std::vector<std::unique_ptr<RulerTickmark>>& Tickmarks() { return tickmarks_; }
  void SetClientBounds(const Rect& value) { client_bounds_ = value; }

 private:
  void CalculateDisplayBounds();

  RulerHotZoneList hot_zones_;
  std::unique_ptr<SectionProperties> section_properties_;
  Rect bounds_;
  std::vector<std::unique_ptr<RulerTickmark>> tickmarks_;
  Size text_size_;
  RulerControlBase& control_;
  RectFList active_areas_;
  RectFList display_active_areas_;
  RectFList space_areas_;
  RectFList display_space_areas_;
  Rect client_bounds_;
  RectF half_tick_bounds_;
  RectF quarter_tick_bounds_;
  Rect display_client_bounds_;
  Rect display_half_tick_bounds_;
  Rect display_quarter_tick_bounds_;
  bool is_main_piece_table_;
  bool is_ready_ = false;
  // Where the numbered marks lie: the near and far band edges while marks are generated.
  int32_t near_ = 0;
  int32_t far_ = 0;
  bool centimeter_ = false;
};

// Sorts hot zones by descending weight.
struct RulerHotZonesComparer {
  bool operator()(const Ref<RulerHotZone>& a, const Ref<RulerHotZone>& b) const;
};

class VerticalRulerViewInfo : public RulerViewInfoBase {
 public:
  // `table_vertical_positions`: the row borders of the caret's table after its top edge,
  // layout units from the page top.
  VerticalRulerViewInfo(RulerControlBase& control, std::unique_ptr<SectionProperties> section,
                        bool is_main_piece_table, std::vector<int32_t> table_vertical_positions,
                        TableCellViewInfo* table_cell_view_info);
  ~VerticalRulerViewInfo() override;

  void Calculate() override;
  int32_t GetRulerLayoutPosition(int32_t model_position) const override;
  const std::vector<int32_t>& TableVerticalPositions() const { return table_vertical_positions_; }
  TableCellViewInfo* GetTableCellViewInfo() const { return table_cell_view_info_; }

 protected:
  void AddNumberTickmark(float position, int32_t number) override;
  void PopulateSpaceAreas() override {}
  void PopulateActiveAreas() override;
  RectF CalculateQuarterTickBounds() const override;
  RectF CalculateHalfTickBounds() const override;
  Rect CalculateClientBounds() override;

 private:
  Rect CalculateActiveAreaBounds() const;
  Rect CalculatePageTextArea() const;
  void UpdateControlWidth();
  void PopulateSectionHotZones();
  void PopulateTableHotZones();

  std::vector<int32_t> table_vertical_positions_;
  TableCellViewInfo* table_cell_view_info_;  // not owned
};

}  // namespace qw
