/*
 * Lays out the horizontal ruler for the caret's section, paragraph and table cell: it works out
 * the band, the column areas and the gaps between them, then the tab marks and the zones that can
 * be dragged. Model units become layout units through the converter, and ruler x is layout units
 * times the zoom factor, plus the left edge of the current active area, which is already zoomed.
 * Text inside a table cell is shifted further by the cell's indent, which the conversions add or
 * take off separately. Calculate() runs the steps in order; each one appends to the shared
 * HotZones() list, which is sorted at the end.
 */
#include "control/ruler/horizontal_ruler_view_info.h"

#include <algorithm>
#include <cmath>

#include "base/rounding.h"
#include "control/ruler/column_hot_zones.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_control_base.h"
#include "layout/formatter/tabs_controller.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/ruler_options.h"
#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/document/section_bounds_calculators.h"
#include "model/formatting/document_settings.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/table.h"
#include "view/core/page_view_info_generator.h"

namespace qw {

HorizontalRulerViewInfo::HorizontalRulerViewInfo(
    RulerControlBase& control, std::unique_ptr<SectionProperties> section,
    Paragraph* current_paragraph, int32_t current_active_area_index, bool is_main_piece_table,
    TableCellViewInfo* table_cell_view_info, std::vector<int32_t> table_aligned_positions)
    : RulerViewInfoBase(control, std::move(section), is_main_piece_table),
      paragraph_(current_paragraph),
      current_active_area_index_(current_active_area_index),
      table_cell_view_info_(table_cell_view_info),
      table_aligned_positions_(std::move(table_aligned_positions)) {
  // GetTableBorderPosition() uses a border index as a subscript, so the positions must ascend for
  // index 0 to be the leftmost border.
  std::sort(table_aligned_positions_.begin(), table_aligned_positions_.end());
  InitializeBounds();
  // Reads ClientBounds(), so it comes after InitializeBounds(). AddDefaultTab() later copies this
  // rectangle for each mark and changes only its x.
  default_tab_bounds_ = CalculateDefaultTabBounds();
  display_default_tab_bounds_ = control.LayoutUnitsToPixels(default_tab_bounds_);
  default_tab_width_ = CalculateDefaultTabWidth();
}

// Still model units, but with the zoom already in: a width of 720 at zoom 1.5 gives 1080.
// PopulateIndentHotZones() therefore converts it to layout units without multiplying by the zoom
// again.
int32_t HorizontalRulerViewInfo::CalculateDefaultTabWidth() const {
  return TruncToInt32(static_cast<float>(Control().DocumentSettings().DefaultTabWidth()) *
                      Control().ZoomFactor());
}

// A tab fills the lower half of the band with x as its left edge. For a band with top 4 and height
// 20 the rectangle starts at 14 and is 10 high.
Rect HorizontalRulerViewInfo::CalculateTabBounds(int32_t x) const {
  const Rect& client = ClientBounds();
  return RectFromSize(x, client.top + client.Height() / 2, 10, client.Height() / 2);
}

void HorizontalRulerViewInfo::UpdateControlHeight() {
  const RulerPainterBase& painter = Control().Painter();
  // The sum is in pixels: the display bounds are used as they are, and only the painter's margins,
  // which are layout units, need converting.
  Control().SetRulerThickness(
      DisplayClientBounds().Height() +
      Control().LayoutUnitsToPixelsY(painter.GetRulerNearMargin() + painter.GetRulerFarMargin()));
}

HorizontalRulerViewInfo::~HorizontalRulerViewInfo() = default;

// ---- Conversions

int32_t HorizontalRulerViewInfo::GetModelPositionInCell(int32_t x) const {
  // The zoom is divided out first, so the cell indent is then taken off unzoomed. With x 350, area
  // left 50, zoom 2 and a cell indent of 30 the result is 150 - 30 = 120 layout units, before the
  // change to model units.
  const int32_t distance =
      TruncToInt32((static_cast<float>(x) - CurrentActiveArea().x) / Control().ZoomFactor());
  return Control().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(
      distance - GetAdditionalCellIndent(false));
}

// The result leaves out the cell indent. Callers that place paragraph marks add
// GetAdditionalCellIndent(true) themselves.
int32_t HorizontalRulerViewInfo::GetRulerLayoutPosition(int32_t model_position) const {
  const auto& converter = Control().GetCustomDocumentModel().ToDocumentLayoutUnitConverter();
  return RoundHalfEvenToInt32(static_cast<double>(converter.ToLayoutUnits(model_position)) *
                                  Control().ZoomFactor() +
                              CurrentActiveArea().x);
}

// The edge that right indents are measured from: the area's right side, or inside a table the
// right end of the cell's text, counted from the area's left side.
int32_t HorizontalRulerViewInfo::GetParagraphRightEdge() const {
  const RectF& area = CurrentActiveArea();
  if (!table_cell_view_info_) return TruncToInt32(area.x + area.width);
  return TruncToInt32(area.x) + GetCellTextRight(*table_cell_view_info_, true);
}

// A right indent grows leftwards from the paragraph's right edge. With the edge at 600, an indent
// of 50 layout units and zoom 2 the mark stands at 500.
int32_t HorizontalRulerViewInfo::GetRightIndentRulerPosition(int32_t model_position) const {
  const auto& converter = Control().GetCustomDocumentModel().ToDocumentLayoutUnitConverter();
  return TruncToInt32(static_cast<float>(GetParagraphRightEdge()) -
                      static_cast<float>(converter.ToLayoutUnits(model_position)) *
                          Control().ZoomFactor());
}

// The inverse of GetRightIndentRulerPosition(): edge 600 and x 500 at zoom 2 give back 50 layout
// units. An x to the right of the edge gives a negative indent.
int32_t HorizontalRulerViewInfo::GetRightIndentModelPosition(int32_t x) const {
  return Control().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(
      TruncToInt32(static_cast<float>(GetParagraphRightEdge() - x) / Control().ZoomFactor()));
}

// Gives the distance from the left side of the outermost table's column to the start of the cell's
// text, or 0 without a cell. A text left of 340 in a column that starts at 100 gives 240, or 360
// with a zoom of 1.5 applied.
int32_t HorizontalRulerViewInfo::GetAdditionalCellIndent(const TableCellViewInfo* cell,
                                                         bool apply_zoom_factor) const {
  if (!cell) return 0;
  // The cells' text lefts are page positions and take in every enclosing cell's offsets; the
  // ruler measures from the column the outermost table stands in. Nesting is bounded by the
  // layout, which made one cell view info per level.
  const TableCellViewInfo* outermost = cell;
  while (const TableCellViewInfo* parent =
             outermost->GetTableViewInfo().ParentTableCellViewInfo()) {
    outermost = parent;
  }
  // The subtraction is done in 64 bits and clamped, since two extreme 32-bit positions could
  // overflow an int.
  const auto sum = static_cast<int32_t>(std::clamp<int64_t>(
      int64_t{cell->TextLeft()} - outermost->GetTableViewInfo().GetColumn().Bounds().left,
      INT32_MIN, INT32_MAX));
  if (!apply_zoom_factor) return sum;
  return RoundHalfEvenToInt32(static_cast<double>(sum) * Control().ZoomFactor());
}

// Table borders are placed relative to whatever holds the table, so they need the indent of the
// parent cell and not of the caret's own cell. A table that is not nested has no parent cell and
// gets 0.
int32_t HorizontalRulerViewInfo::GetAdditionalParentCellIndent(bool apply_zoom_factor) const {
  if (!table_cell_view_info_) return 0;
  return GetAdditionalCellIndent(
      table_cell_view_info_->GetTableViewInfo().ParentTableCellViewInfo(), apply_zoom_factor);
}

int32_t HorizontalRulerViewInfo::GetCellTextRight(const TableCellViewInfo& cell,
                                                  bool apply_zoom_factor) const {
  // Indent and width are added unzoomed and scaled together, so the result is rounded once and not
  // per part.
  const int32_t right = GetAdditionalCellIndent(&cell, false) + cell.TextWidth();
  if (!apply_zoom_factor) return right;
  return TruncToInt32(static_cast<float>(right) * Control().ZoomFactor());
}

// The stored first line indent is a distance, and the type decides its direction. With a left
// indent of 720 and a distance of 360, Indented gives 1080 and Hanging gives 360.
int32_t HorizontalRulerViewInfo::GetFirstLineIndentPosition(const Paragraph& paragraph) {
  const ParagraphFormattingInfo& values = paragraph.ParagraphValues();
  switch (values.first_line_indent_type) {
    case ParagraphFirstLineIndent::Indented:
      return values.left_indent + values.first_line_indent;
    case ParagraphFirstLineIndent::Hanging:
      return values.left_indent - values.first_line_indent;
    case ParagraphFirstLineIndent::None:
      break;
  }
  return values.left_indent;
}

std::optional<int32_t> HorizontalRulerViewInfo::GetTableBorderPosition(int32_t border_index) const {
  // A malformed table can name a border past the positions the layout found.
  if (border_index < 0 || static_cast<size_t>(border_index) >= table_aligned_positions_.size()) {
    return std::nullopt;
  }
  // The parent indent is added before the zoom is applied. A border at 200 with a parent indent of
  // 40, zoom 1.5 and an area left of 100 lands at 460.
  return TruncToInt32(
      static_cast<float>(table_aligned_positions_[static_cast<size_t>(border_index)] +
                         GetAdditionalParentCellIndent(false)) *
          Control().ZoomFactor() +
      CurrentActiveArea().x);
}

// Returns the left edge of the current area when the point is inside it, otherwise -1, which
// CreateHotZoneAtPoint() takes as a miss.
int32_t HorizontalRulerViewInfo::GetActiveAreaStartAtPoint(Point point) const {
  const Rect area = RoundRect(CurrentActiveArea());
  return Contains(area, point) ? area.left : -1;
}

// Makes a new tab of the kind the toggle now shows. It needs the toggle that Calculate() creates
// and returns null without it, outside the active area, or when the toggle's zone gives no clone.
RulerHotZone* HorizontalRulerViewInfo::CreateHotZoneAtPoint(Point point, bool snap) {
  if (GetActiveAreaStartAtPoint(point) < 0 || !tab_type_toggle_) return nullptr;
  const int32_t x = snap ? GetSnappedPositionCore(point.x) : point.x;
  Ref<RulerHotZone> zone = tab_type_toggle_->HotZone().Clone();
  if (!zone) return nullptr;
  // x includes the zoomed cell indent while tab positions start at the cell's text, so the indent
  // comes off before the conversion.
  zone->SetNewValue(GetRulerModelPosition(x - GetAdditionalCellIndent(true)));
  zone->SetIsNew(true);
  // The list keeps a reference to the zone; the pointer returned below does not own it.
  HotZones().push_back(zone);
  return zone.Get();
}

// ---- Band, areas, marks

Rect HorizontalRulerViewInfo::CalculateClientBounds() {
  const std::optional<Rect> page = ResolveCaretPage();
  // Without a caret page there is nothing to measure, so the fixed not-ready bounds are returned
  // before the section is read.
  if (!page) return kNotReadyBounds;
  RulerControlBase& control = Control();
  Rect r = *page;
  const SectionProperties& section = GetSectionProperties();
  const auto& converter = control.GetCustomDocumentModel().ToDocumentLayoutUnitConverter();
  // The width is capped in model units before it is converted and zoomed, which bounds the values
  // that reach the rounding.
  auto width_of = [&](int32_t model_width) {
    return RoundHalfEvenToInt32(
        static_cast<double>(converter.ToLayoutUnits(std::min(MaxPageExtent(), model_width))) *
        control.ZoomFactor());
  };
  // Print layout spans the full page width and the draft view leaves out the left margin. The
  // simple view keeps the width of the caret's page.
  switch (control.ViewType()) {
    case RichEditViewType::PrintLayout:
      r.right = r.left + width_of(section.PageWidth());
      break;
    case RichEditViewType::Draft:
      r.right = r.left + width_of(section.PageWidth() - section.LeftMargin());
      break;
    case RichEditViewType::Simple:
      break;
  }
  const RulerPainterBase& painter = control.Painter();
  return RectFromSize(r.left, painter.GetRulerNearMargin(), r.Width(),
                      TextSize().cy + 2 * painter.GetActiveAreaFarPadding());
}

// Combines three sources: the width from the page or section, the left edge from the layout, and
// top and height from the band. The horizontal values are unzoomed here; AddActiveArea() scales
// them.
Rect HorizontalRulerViewInfo::CalculatePageTextArea() const {
  RulerControlBase& control = Control();
  const SectionProperties& section = GetSectionProperties();
  Rect page;
  if (control.ViewType() == RichEditViewType::Simple) {
    page = control.FirstPageClientBounds();
  } else {
    const PageBoundsCalculator calculator(
        control.GetCustomDocumentModel().ToDocumentLayoutUnitConverter());
    page = calculator.CalculatePageClientBoundsCore(section.PageWidth(), section.PageHeight(),
                                                    section.LeftMargin(), section.TopMargin(),
                                                    section.RightMargin(), section.BottomMargin());
  }
  const Rect layout = control.LayoutPageClientBounds(section);
  return RectFromSize(layout.left, ClientBounds().top, page.Width(), ClientBounds().Height());
}

// Only the horizontal values are scaled, because top and height come from the band. With left 101,
// zoom 1.25 and a client left of 20, 126.25 is rounded up to 127 and the area starts at 147.
void HorizontalRulerViewInfo::AddActiveArea(const Rect& area) {
  const float zoom = Control().ZoomFactor();
  const float left = std::ceil(static_cast<float>(area.left) * zoom);
  const float width = std::ceil(static_cast<float>(area.Width()) * zoom);
  AppendActiveArea({left + static_cast<float>(ClientBounds().left), static_cast<float>(area.top),
                    width, static_cast<float>(area.Height())});
}

void HorizontalRulerViewInfo::PopulateActiveAreas() {
  const Rect text = CalculatePageTextArea();
  // Text outside the main piece table, such as a header, is not split into the section's columns,
  // so it gets one area for the whole text width.
  if (!IsMainPieceTable()) {
    AddActiveArea(text);
    return;
  }
  const SectionProperties& section = GetSectionProperties();
  const ColumnsBoundsCalculator calculator(
      Control().GetCustomDocumentModel().ToDocumentLayoutUnitConverter());
  RectList columns;
  if (section.EqualWidthColumns()) {
    calculator.PopulateEqualWidthColumnsBounds(
        columns, text, section.ColumnCount(),
        Control().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToLayoutUnits(
            section.Space()));
  } else {
    ColumnInfoCollection infos;
    for (const ColumnInfo* info : section.ColumnInfoCollection()) {
      if (info) infos.push_back(*info);
    }
    calculator.PopulateColumnsBounds(columns, text, infos);
  }
  for (const Rect& column : columns) AddActiveArea(column);
}

// Each gap runs from the right side of one area to the left side of the next, so n areas give n -
// 1 gaps. Starting at 1 also covers an empty list. Areas 0 to 200 and 230 to 400 give a gap at 200
// that is 30 wide.
void HorizontalRulerViewInfo::PopulateSpaceAreas() {
  if (!IsMainPieceTable()) return;
  const RectFList& areas = ActiveAreaCollection();
  for (size_t i = 1; i < areas.size(); ++i) {
    const float left = areas[i - 1].x + areas[i - 1].width;
    AppendSpaceArea({left, areas[i].y, areas[i].x - left, areas[i].height});
  }
}

// The tick takes the middle half of the text height: for 16 it starts 4 below the top of the text
// and is 8 high.
RectF HorizontalRulerViewInfo::CalculateHalfTickBounds() const {
  const auto text_height = static_cast<float>(TextSize().cy);
  return {0,
          static_cast<float>(ClientBounds().top + Control().Painter().GetActiveAreaNearPadding()) +
              text_height / 4,
          1, text_height / 2};
}

// Takes the middle half of the half tick, so both share one centre line; HalfTickBounds() must be
// set first. A half tick 8 high gives a quarter tick 4 high that starts 2 lower.
RectF HorizontalRulerViewInfo::CalculateQuarterTickBounds() const {
  const RectF& half = HalfTickBounds();
  return {0, half.y + half.height / 4, 1, half.height / 2};
}

// Centres the number on the position. The digits are plain ASCII, so copying them char by char
// gives valid UTF-16.
void HorizontalRulerViewInfo::AddNumberTickmark(float position, int32_t number) {
  const std::string digits = std::to_string(number);
  std::u16string text(digits.begin(), digits.end());
  const Size size = MeasureText(text);
  const RectF bounds{
      position - static_cast<float>(size.cx) / 2,
      static_cast<float>(ClientBounds().top + Control().Painter().GetActiveAreaNearPadding()),
      static_cast<float>(size.cx), static_cast<float>(size.cy)};
  Tickmarks().push_back(std::make_unique<RulerTickmarkNumber>(Control(), bounds, std::move(text)));
}

// Centres the mark vertically in the far margin below the band. A margin of 8 gives a mark 4 high
// that starts 2 below the band. The x of 0 is replaced for each mark by AddDefaultTab().
Rect HorizontalRulerViewInfo::CalculateDefaultTabBounds() const {
  const int32_t margin = Control().Painter().GetRulerFarMargin();
  return RectFromSize(0, TruncToInt32(ClientBounds().bottom + (margin - margin / 2.0) / 2), 1,
                      TruncToInt32(margin / 2.0));
}

// ---- Calculate

void HorizontalRulerViewInfo::Calculate() {
  CalculateClientBounds();  // refreshes IsReady
  RulerViewInfoBase::Calculate();
  PopulateTabs();
  PopulateIndentHotZones();
  PopulateColumnHotZones();
  UpdateControlHeight();
  CreateTabTypeToggleHotZones();
  PopulateTableHotZones();
  SortHotZones();
}

void HorizontalRulerViewInfo::PopulateTabs() {
  if (!paragraph_) return;
  TabsController tabs;
  tabs.BeginParagraph(*paragraph_);
  PopulateTabsCore(tabs);
}

// Walks the stops from the left end of the band and ends at the first one that is not strictly
// inside the band.
void HorizontalRulerViewInfo::PopulateTabsCore(const TabsController& tabs) {
  const auto& converter = Control().GetCustomDocumentModel().ToDocumentLayoutUnitConverter();
  const int32_t cell = GetAdditionalCellIndent(true);
  const Rect& client = ClientBounds();
  // The search starts at the band's left end, measured from the text area, so the start is
  // negative when there is a margin. Band left 100, area left 220 and zoom 1.5 give -80.
  const int32_t start = RoundHalfEvenToInt32(
      (static_cast<float>(client.left) - CurrentActiveArea().x) / Control().ZoomFactor());
  TabInfo tab = tabs.GetNextTab(converter.ToModelUnits(start));
  int32_t x = GetRulerLayoutPosition(tab.position) + cell;
  while (client.left < x && x < client.right) {
    if (tab.is_default) {
      AddDefaultTab(x);
    } else {
      AddTab(tab, x);
    }
    const TabInfo next = tabs.GetNextTab(tab.position);
    // With a default tab width of zero or less the next stop is the position itself.
    if (next.position <= tab.position) break;
    tab = next;
    x = GetRulerLayoutPosition(tab.position) + cell;
  }
}

void HorizontalRulerViewInfo::AddTab(const TabInfo& tab, int32_t x) {
  // Default marks show only after the last explicit stop.
  default_tabs_.clear();
  display_default_tabs_.clear();
  RulerControlBase& control = Control();
  // The clearing above comes before this test, so an explicit stop removes the earlier default
  // marks even when its own zone is not shown.
  if (!control.GetCustomDocumentModel().DocumentCapabilities().ParagraphTabsAllowed() ||
      !control.HorizontalRuler().ShowTabs()) {
    return;
  }
  const Rect bounds = CalculateTabBounds(x);
  switch (tab.alignment) {
    case TabAlignmentType::Left:
      HotZones().push_back(MakeRef<LeftTabHotZone>(control, bounds, tab));
      break;
    case TabAlignmentType::Center:
      HotZones().push_back(MakeRef<CenterTabHotZone>(control, bounds, tab));
      break;
    case TabAlignmentType::Right:
      HotZones().push_back(MakeRef<RightTabHotZone>(control, bounds, tab));
      break;
    case TabAlignmentType::Decimal:
      HotZones().push_back(MakeRef<DecimalTabHotZone>(control, bounds, tab));
      break;
    default:
      break;
  }
}

void HorizontalRulerViewInfo::AddDefaultTab(int32_t x) {
  const RectF& area = CurrentActiveArea();
  // Both comparisons are strict, so a default mark exactly on an edge of the active area is left
  // out.
  if (!(area.x < static_cast<float>(x) && static_cast<float>(x) < area.x + area.width)) return;
  Rect mark = default_tab_bounds_;
  // The right side must be set first, because Width() still needs the old left side. For x 300 and
  // a width of 1 this gives 300 to 301.
  mark.right = x + mark.Width();
  mark.left = x;
  default_tabs_.push_back(mark);
  display_default_tabs_.push_back(Control().LayoutUnitsToPixels(mark));
}

// Places the indent marks and sets how close the left and right ones may come to each other: one
// default tab width, as far as there is room.
void HorizontalRulerViewInfo::PopulateIndentHotZones() {
  RulerControlBase& control = Control();
  if (!paragraph_ ||
      !control.GetCustomDocumentModel().DocumentCapabilities().ParagraphFormattingAllowed()) {
    return;
  }
  const ParagraphFormattingInfo& values = paragraph_->ParagraphValues();
  const int32_t cell = GetAdditionalCellIndent(true);
  const int32_t first_line = GetRulerLayoutPosition(GetFirstLineIndentPosition(*paragraph_)) + cell;
  const int32_t left = GetRulerLayoutPosition(values.left_indent) + cell;
  int32_t right = GetRightIndentRulerPosition(values.right_indent);
  const int32_t gap =
      control.GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToLayoutUnits(
          default_tab_width_);
  // Indents that cross would put the right mark before the left one, so it is drawn 10 pixels to
  // the right of the left indent. Only the mark moves; the paragraph's value stays.
  if (right < left)
    right = left + control.GetCustomDocumentModel().LayoutUnitConverter().PixelsToLayoutUnits(10);
  const int32_t left_bound = right - gap;
  const int32_t right_bound = std::min(std::max(left, first_line) + gap, right);
  if (control.HorizontalRuler().ShowLeftIndent()) {
    AddLeftIndentHotZones(left, left_bound, first_line);
  }
  if (control.HorizontalRuler().ShowRightIndent()) AddRightIndentHotZone(right, right_bound);
}

void HorizontalRulerViewInfo::AddLeftIndentHotZones(int32_t left, int32_t left_bound,
                                                    int32_t first_line) {
  const ParagraphFormattingInfo& values = paragraph_->ParagraphValues();
  const Rect& client = ClientBounds();
  const int32_t h = client.Height() / 2;
  // Made first because the box below takes a pointer to it. The zone list also holds a reference,
  // so the zone outlives this local one.
  Ref<FirstLineIndentHotZone> first = AddFirstLineIndentHotZone(first_line, left_bound);
  const Rect box_bounds = RectFromSize(left, client.top + h, 0, h);
  auto box = MakeRef<LeftBottomHotZone>(Control(), box_bounds, values.left_indent, left_bound,
                                        first.Get());
  box->CreateLeftIndentHotZone(box_bounds, HotZones());
  HotZones().push_back(box);
}

Ref<FirstLineIndentHotZone> HorizontalRulerViewInfo::AddFirstLineIndentHotZone(int32_t first_line,
                                                                               int32_t left_bound) {
  const Rect& client = ClientBounds();
  auto first = MakeRef<FirstLineIndentHotZone>(
      Control(), RectFromSize(first_line, client.top, 0, client.Height() / 2),
      GetFirstLineIndentPosition(*paragraph_), paragraph_->ParagraphValues().left_indent);
  // Gets the same limit as the box, so the first line and the left indent stop at the same
  // distance from the right mark.
  first->SetRightBorder(left_bound);
  HotZones().push_back(first);
  return first;
}

void HorizontalRulerViewInfo::AddRightIndentHotZone(int32_t right, int32_t right_bound) {
  const Rect& client = ClientBounds();
  auto zone = MakeRef<RightIndentHotZone>(
      Control(), RectFromSize(right, client.top + client.Height() / 2, 0, client.Height() / 2),
      paragraph_->ParagraphValues().right_indent);
  zone->SetLeftBorder(right_bound);
  HotZones().push_back(zone);
}

// Adds the column edges, and for unequal columns a zone in the middle of each gap. Two unequal
// columns give five zones in print layout and three in the draft view. The rectangles have no
// size, as they only mark the anchor point.
void HorizontalRulerViewInfo::PopulateColumnHotZones() {
  RulerControlBase& control = Control();
  if (!IsMainPieceTable() ||
      !control.GetCustomDocumentModel().DocumentCapabilities().SectionsAllowed()) {
    return;
  }
  const RectFList& areas = ActiveAreaCollection();
  const auto count = static_cast<int32_t>(areas.size());
  const bool draft = control.ViewType() == RichEditViewType::Draft;
  const int32_t top = ClientBounds().top;
  for (int32_t i = 0; i < count; ++i) {
    const RectF& area = areas[static_cast<size_t>(i)];
    auto add_right = [&] {
      auto zone = MakeRef<RightColumnResizerHotZone>(
          control, RectFromSize(TruncToInt32(area.x + area.width), top, 0, 0), i);
      // The right side of the last column and the left side of the first are the page's margins.
      // Their zones are made, but not shown.
      if (i == count - 1) zone->SetVisible(false);
      HotZones().push_back(zone);
    };
    auto add_left = [&] {
      auto zone = MakeRef<LeftColumnResizerHotZone>(
          control, RectFromSize(TruncToInt32(area.x), top, 0, 0), i);
      if (i == 0) zone->SetVisible(false);
      HotZones().push_back(zone);
    };
    // The draft view has no page edges to drag outside the outer columns.
    if (!draft || i != count - 1) add_right();
    if (!draft || i != 0) add_left();
    // The last column has no gap after it, and the test also keeps the i + 1 below inside the
    // list. A gap from 300 to 340 puts the zone at 320.
    if (!GetSectionProperties().EqualWidthColumns() && i < count - 1) {
      const RectF& next = areas[static_cast<size_t>(i + 1)];
      const float right = area.x + area.width;
      HotZones().push_back(MakeRef<MiddleColumnResizerHotZone>(
          control, RectFromSize(TruncToInt32(right + (next.x - right) / 2), top, 0, 0), i));
    }
  }
}

// Centres the toggle in its background. Both are kept in members of their own and not in
// HotZones(), so the sort does not touch them.
void HorizontalRulerViewInfo::CreateTabTypeToggleHotZones() {
  const Rect background = Control().CalculateTabTypeToggleBackgroundBounds();
  tab_type_toggle_background_ = MakeRef<TabTypeToggleBackgroundHotZone>(Control(), background);
  const Size size = Control().GetTabTypeToggleActiveAreaSize();
  tab_type_toggle_ = MakeRef<qw::TabTypeToggleHotZone>(
      Control(),
      RectFromSize(background.left + (background.Width() - size.cx) / 2,
                   background.top + (background.Height() - size.cy) / 2, size.cx, size.cy));
}

// Adds the table's left border and then the right border of each cell in the caret's row. Borders
// that only other rows have get no zone.
void HorizontalRulerViewInfo::PopulateTableHotZones() {
  RulerControlBase& control = Control();
  if (!table_cell_view_info_ ||
      !control.GetCustomDocumentModel().DocumentCapabilities().TablesAllowed()) {
    return;
  }
  const RectF& area = CurrentActiveArea();
  const int32_t top = TruncToInt32(area.y);
  const int32_t height = TruncToInt32(area.height);
  TableViewInfo* table = &table_cell_view_info_->GetTableViewInfo();
  TableRow* row = table_cell_view_info_->Cell().Row();
  if (!row || row->Cells().Count() == 0) return;
  AddTableLeftBorderHotZone();
  for (int32_t i = 0; i < row->Cells().Count(); ++i) {
    TableCell* cell = row->Cells().GetItem(i);
    // The index of the cell's right border in the table's grid: a cell that starts at column 2 and
    // spans 3 ends at border 5. The index within the row would be wrong after a merged cell.
    const int32_t border = cell->GetStartColumnIndexConsiderRowGrid() + cell->ColumnSpan();
    // Borders a malformed table places past the grid are skipped.
    if (auto x = GetTableBorderPosition(border)) {
      HotZones().push_back(
          MakeRef<TableHotZone>(control, RectFromSize(*x, top, 0, height), border, table, cell));
    }
  }
}

// Uses border 0, the leftmost position of the whole table, together with the first cell of the
// caret's row. Without positions there is no border 0 and no zone is added.
void HorizontalRulerViewInfo::AddTableLeftBorderHotZone() {
  const auto x = GetTableBorderPosition(0);
  TableRow* row = table_cell_view_info_->Cell().Row();
  if (!x || !row || row->Cells().Count() == 0) return;
  const RectF& area = CurrentActiveArea();
  HotZones().push_back(MakeRef<TableLeftBorderHotZone>(
      Control(), RectFromSize(*x, TruncToInt32(area.y), 0, TruncToInt32(area.height)), 0,
      &table_cell_view_info_->GetTableViewInfo(), row->Cells().GetItem(0)));
}

// The sort is stable, so zones the comparer ranks as equal keep the order in which the steps of
// Calculate() added them. Changing the order of those steps can change which of them comes first.
void HorizontalRulerViewInfo::SortHotZones() {
  std::stable_sort(HotZones().begin(), HotZones().end(), RulerHotZonesComparer{});
}

}  // namespace qw
