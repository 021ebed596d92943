/*
 * Turns a section's page measures and the zoom into what a ruler shows and what can be dragged on
 * it: the band, the active areas, the scale marks and the hot zones. The derived constructor fixes
 * the geometry through InitializeBounds, and Calculate later fills the lists. Marks are counted
 * from the near edge of the current active area, so the areas must be in place first, and hot
 * zones come last because they are placed on those areas. Work is done in layout units, with pixel
 * copies made alongside as each item is built.
 */
#include "control/ruler/ruler_view_info.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/rounding.h"
#include "control/ruler/ruler_control_base.h"
#include "control/ruler/ruler_hot_zones.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/document/section_bounds_calculators.h"
#include "view/core/page_view_info_generator.h"

namespace qw {

namespace {

// The document unit counts in inches on a ruler.
RichEditDocumentUnit RulerUnit(const RulerControlBase& control) {
  const RichEditDocumentUnit unit = control.UIUnit();
  return unit == RichEditDocumentUnit::Document ? RichEditDocumentUnit::Inch : unit;
}

// Beyond this many numbered marks the marks are not made one by one: the labels that survive
// halving are found by arithmetic (a ruler at the smallest zoom would otherwise make millions of
// marks and thin them in quadratic time).
constexpr int64_t kMaxNumberedMarks = 4096;

// Widening char to char16_t one by one is enough because the text holds digits and at most a minus
// sign.
std::u16string NumberText(int32_t number) {
  const std::string text = std::to_string(number);
  return {text.begin(), text.end()};
}

}  // namespace

// The pixel copy is taken once, from bounds first rounded to whole layout units. It does not
// follow later changes of zoom or scale, so a new scale needs new marks.
RulerTickmark::RulerTickmark(const RulerControlBase& control, const RectF& bounds)
    : bounds_(bounds), display_bounds_(ToRectF(control.LayoutUnitsToPixels(RoundRect(bounds)))) {}

RulerViewInfoBase::RulerViewInfoBase(RulerControlBase& control,
                                     std::unique_ptr<SectionProperties> section,
                                     bool is_main_piece_table)
    : section_properties_(std::move(section)),
      bounds_(control.PixelsToLayoutUnits(control.ClientRectangle())),
      control_(control),
      is_main_piece_table_(is_main_piece_table) {}

RulerViewInfoBase::~RulerViewInfoBase() = default;

// Kept out of the base constructor because CalculateClientBounds and the tick templates are
// supplied by the derived class, which does not exist yet at that point. The derived constructor
// has to call this itself.
void RulerViewInfoBase::InitializeBounds() {
  // Measured first: the client bounds take the band's width from this height, and the tick
  // templates take their lengths from it.
  text_size_ = MeasureText(u"yW");
  client_bounds_ = CalculateClientBounds();
  CalculateDisplayBounds();
}

std::optional<Rect> RulerViewInfoBase::ResolveCaretPage() {
  // Cleared before the tests, so that an early return leaves the view info marked as not ready.
  is_ready_ = false;
  if (!control_.UpdateCaretPosition(DocumentLayoutDetailsLevel::Page) ||
      !control_.CaretPageViewInfo()) {
    return std::nullopt;
  }
  is_ready_ = true;
  return control_.CaretPageViewInfo()->ClientBounds();
}

void RulerViewInfoBase::CalculateDisplayBounds() {
  display_client_bounds_ = control_.LayoutUnitsToPixels(client_bounds_);
  // The quarter template is made from the half one, which is made from the client bounds.
  half_tick_bounds_ = CalculateHalfTickBounds();
  // Rounded to whole layout units before the conversion, as RulerTickmark does, so templates and
  // marks reach pixels by the same route.
  display_half_tick_bounds_ = control_.LayoutUnitsToPixels(RoundRect(half_tick_bounds_));
  quarter_tick_bounds_ = CalculateQuarterTickBounds();
  display_quarter_tick_bounds_ = control_.LayoutUnitsToPixels(RoundRect(quarter_tick_bounds_));
}

Size RulerViewInfoBase::MeasureText(std::u16string_view text) const {
  return control_.MeasureText(text);
}

// The order matters: PopulateTickmarks reads the current active area for its zero point. Areas and
// marks are appended to their lists, so a second call on the same object would add them again.
void RulerViewInfoBase::Calculate() {
  PopulateActiveAreas();
  PopulateSpaceAreas();
  PopulateTickmarks();
}

const RectF& RulerViewInfoBase::CurrentActiveArea() const {
  // Static, so that the reference returned for an index out of range stays valid after the call.
  static const RectF kEmpty;
  const int32_t index = CurrentActiveAreaIndex();
  if (index < 0 || static_cast<size_t>(index) >= active_areas_.size()) return kEmpty;
  return active_areas_[static_cast<size_t>(index)];
}

// The way back from GetRulerLayoutPosition: the area's near edge is taken off before the zoom is
// divided out. With the edge at 100 and a zoom of 2, position 301 gives 100.5, cut to 100 layout
// units, which are then converted to model units.
int32_t RulerViewInfoBase::GetRulerModelPosition(int32_t layout_position) const {
  const float near = control_.GetOrientation().GetNearPrimaryCoordinate(CurrentActiveArea());
  const int32_t distance =
      TruncToInt32((static_cast<float>(layout_position) - near) / control_.ZoomFactor());
  return control_.GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(distance);
}

RulerHotZone* RulerViewInfoBase::GetHotZoneAtPoint(Point point) const {
  // Searched from the end, so where zones overlap the one later in the list wins. The test and
  // decrement in one expression let the unsigned index stop at zero.
  for (size_t i = hot_zones_.size(); i-- > 0;) {
    if (Contains(hot_zones_[i]->Bounds(), point)) return hot_zones_[i].Get();
  }
  return nullptr;
}

// Gives the centre of the mark under the position, or of the nearer neighbour when it falls in a
// gap. With marks at 10 to 12 and 20 to 22, position 17 is 5 past the first and 3 before the
// second, so the result is 21.
int32_t RulerViewInfoBase::GetSnappedPositionCore(int32_t position) const {
  const Orientation& orientation = control_.GetOrientation();
  const auto pos = static_cast<float>(position);
  // The marks are in increasing order: a binary search by extent.
  size_t low = 0;
  size_t high = tickmarks_.size();
  std::optional<size_t> found;
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const RectF& bounds = tickmarks_[mid]->Bounds();
    if (orientation.GetNearPrimaryCoordinate(bounds) > pos) {
      high = mid;
    } else if (pos > orientation.GetFarPrimaryCoordinate(bounds)) {
      low = mid + 1;
    } else {
      found = mid;
      break;
    }
  }
  size_t index = 0;
  if (found) {
    index = *found;
  } else {
    // After a miss, `low` is the first mark beyond the position and `low - 1` the last one before
    // it. Outside the scale one of the two is absent and the position comes back unchanged, which
    // also covers an empty list.
    if (low == 0 || low == tickmarks_.size()) return position;
    const float back = pos - orientation.GetFarPrimaryCoordinate(tickmarks_[low - 1]->Bounds());
    const float forward = orientation.GetNearPrimaryCoordinate(tickmarks_[low]->Bounds()) - pos;
    // A tie goes to the earlier mark: position 16 between marks ending at 12 and starting at 20
    // snaps back.
    index = forward >= back ? low - 1 : low;
  }
  const RectF& bounds = tickmarks_[index]->Bounds();
  return TruncToInt32(orientation.GetNearPrimaryCoordinate(bounds) +
                      orientation.GetPrimaryCoordinateExtent(bounds) / 2);
}

// A limit in model units. The client bounds apply it before zooming, so a taller page still gets a
// ruler of bounded length.
int32_t RulerViewInfoBase::MaxPageExtent() const {
  return control_.GetCustomDocumentModel().UnitConverter().DocumentsToModelUnits(15000);
}

// The distance between two numbered marks in zoomed layout units: 20 millimetres, 72 points, or
// one of the other units.
float RulerViewInfoBase::CalculateTickStep(const UnitConverter& converter) const {
  float step = 1;
  switch (RulerUnit(control_)) {
    case RichEditDocumentUnit::Millimeter:
      step = 20;
      break;
    case RichEditDocumentUnit::Point:
      step = 72;
      break;
    default:
      break;
  }
  // The step is cut to whole model units, so marks can drift slightly from exact unit positions;
  // the rounding in the label absorbs this.
  const auto model_step = static_cast<float>(Trunc(converter.ToUnits(step)));
  return control_.GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToLayoutUnits(
             model_step) *
         control_.ZoomFactor();
}

void RulerViewInfoBase::PopulateTickmarks() {
  const UnitConverter converter(control_.GetCustomDocumentModel().UnitConverter(),
                                RulerUnit(control_));
  // The helpers that add marks read centimeter_, near_ and far_, so all three are set before the
  // first mark is made.
  centimeter_ = RulerUnit(control_) == RichEditDocumentUnit::Centimeter;
  const float step = CalculateTickStep(converter);
  const Orientation& orientation = control_.GetOrientation();
  const float origin = orientation.GetNearPrimaryCoordinate(CurrentActiveArea());
  near_ = orientation.GetNearPrimaryCoordinate(client_bounds_);
  far_ = orientation.GetFarPrimaryCoordinate(client_bounds_);
  // Written as a negation so that NaN is refused too. With a step of zero the loop below would
  // never reach the far edge.
  if (!(step > 0) || !std::isfinite(step)) return;
  const float d = std::abs(static_cast<float>(near_) - origin);
  // Steps back from the origin to the first numbered mark inside the band. With the near edge at
  // 0, the origin at 250 and a step of 100, the distance is 250, two whole steps are taken off,
  // and marks fall at 50, 150 and 250.
  const float first = static_cast<float>(near_) + (d - static_cast<float>(Trunc(d / step)) * step);
  const float zoom = control_.ZoomFactor();
  const auto& layout_converter = control_.GetCustomDocumentModel().ToDocumentLayoutUnitConverter();
  auto label = [&](float x) {
    // The absolute value makes the scale count up in both directions from the origin: the marks at
    // 50, 150 and 250 above are labelled 2, 1 and 0 when a step is one unit.
    return std::abs(RoundHalfEvenToInt32(
        converter.FromUnits(layout_converter.ToModelUnits((x - origin) / zoom))));
  };

  // The number of marks from `first` up to but not including the far edge. From 50 to 400 by 100
  // this is 3.5 rounded up, so 4: 50, 150, 250 and 350. It stays a double until the limit has been
  // tested, as a tiny step can make it huge.
  const double count = std::ceil((static_cast<double>(far_) - first) / step);
  // A false result means that no mark was added, so the full path below can start from an empty
  // list.
  if (count > kMaxNumberedMarks &&
      PopulateThinnedTickmarks(step, first, static_cast<int64_t>(count), label)) {
    return;
  }
  // Fills the part of the band before the first number. Subdivisions that fall outside the band
  // are dropped by the helpers.
  AddSubdivisionTickmarks(step, first - step);
  for (float x = first; static_cast<float>(far_) > x; x += step) {
    AddNumberTickmark(x, label(x));
    AddSubdivisionTickmarks(step, x);
  }
  RemoveOverlappingTickmarks();
}

// Must leave the same numbers that RemoveCrowdedNumbers would. For 10 labels and a stride of 4,
// the indices are 2 and 6: the first halving leaves 0, 2, 4, 6, 8 and the second drops 8, 4 and 0.
bool RulerViewInfoBase::PopulateThinnedTickmarks(float step, float first, int64_t count,
                                                 const std::function<int32_t(float)>& label) {
  // Halving drops the last label, keeps the one before and so on, so after k rounds the labels
  // left are those whose index i has i = count (mod 2^k), i <= count - 2^k.
  const Orientation& orientation = control_.GetOrientation();
  const float band = static_cast<float>(far_ - near_);
  // Labels lie along the ruler with their width on both rulers (the vertical one turns them).
  const float min_extent = std::max(1.0F, static_cast<float>(MeasureText(u"0").cx));
  // With 100000 labels, a band of 20000 and a narrowest label of 8, a stride of 16 leaves 6250
  // labels and a ratio of 0.4, surely crowded. A stride of 32 leaves 3125, few enough to measure.
  // Real labels are taken to be at least as wide as one digit, so the estimate never skips a round
  // that would have passed.
  int64_t stride = 1;
  // Rounds whose survivors alone are provably crowded need no measuring.
  while (count / stride > kMaxNumberedMarks &&
         band / (static_cast<float>(count / stride) * min_extent) < 1.65F) {
    stride *= 2;
  }
  if (count / stride > kMaxNumberedMarks) return false;
  // The subdivisions go only when they are sure to overlap: neighbouring quarter marks touch,
  // and a label reaches the half mark beside it.
  const float quarter_gap = centimeter_ ? step / 4 : step / 8;
  const float quarter_extent = orientation.GetPrimaryCoordinateExtent(quarter_tick_bounds_);
  const float half_extent = orientation.GetPrimaryCoordinateExtent(half_tick_bounds_);
  // This path makes numbers only, so it may run only where RemoveOverlappingTickmarks would have
  // dropped both finer kinds. With quarter and half marks 1 thick and a label 8 wide, a step of 8
  // qualifies: the quarter gap is 1, and 4 is within 1 + 4.
  if (quarter_extent < quarter_gap || step / 2 > half_extent + min_extent / 2) return false;
  // Ends even if no label fits: once the stride exceeds the count no mark is added, and an empty
  // list is not crowded.
  for (;;) {
    for (int64_t i = count % stride; i <= count - stride; i += stride) {
      // Multiplied out from the first mark instead of summed, so rounding errors do not pile up
      // over many steps.
      const float x = first + static_cast<float>(i) * step;
      AddNumberTickmark(x, label(x));
    }
    if (!AreNumbersCrowded()) return true;
    Tickmarks().clear();
    stride *= 2;
  }
}

// Added from near to far to keep the list in increasing order. For a step of 80 from 0, quarter
// marks fall at 10, 20, 30, 50, 60 and 70 around the half mark at 40; in centimetres only 20 and
// 60 are made.
void RulerViewInfoBase::AddSubdivisionTickmarks(float step, float start) {
  AddQuarterTickmarks(step / 2, start);
  AddHalfTickmark(start + step / 2);
  AddQuarterTickmarks(step / 2, start + step / 2);
}

void RulerViewInfoBase::AddQuarterTickmarks(float half_step, float start) {
  if (centimeter_) {
    AddQuarterTickmark(start + half_step / 2);
    return;
  }
  AddQuarterTickmark(start + half_step / 4);
  AddQuarterTickmark(start + half_step / 2);
  AddQuarterTickmark(start + 3 * half_step / 4);
}

void RulerViewInfoBase::AddHalfTickmark(float position) {
  // Both ends are excluded, so no subdivision starts on the border of the band. The position is
  // the mark's near edge, not its centre.
  if (!(static_cast<float>(near_) < position && position < static_cast<float>(far_))) return;
  tickmarks_.push_back(std::make_unique<RulerTickmarkHalf>(
      control_, control_.GetOrientation().SetNearPrimaryCoordinate(half_tick_bounds_, position)));
}

void RulerViewInfoBase::AddQuarterTickmark(float position) {
  if (!(static_cast<float>(near_) < position && position < static_cast<float>(far_))) return;
  tickmarks_.push_back(std::make_unique<RulerTickmarkQuarter>(
      control_,
      control_.GetOrientation().SetNearPrimaryCoordinate(quarter_tick_bounds_, position)));
}

// Numbers are thinned first, by their own density alone. The finest marks then go before the half
// marks, and the overlap is tested again because dropping the quarters may be enough.
void RulerViewInfoBase::RemoveOverlappingTickmarks() {
  RemoveCrowdedNumbers();
  if (HasOverlappingTickmarks()) RemoveTickmarks(RulerTickmarkType::QuarterTick);
  if (HasOverlappingTickmarks()) RemoveTickmarks(RulerTickmarkType::HalfTick);
}

void RulerViewInfoBase::RemoveCrowdedNumbers() {
  while (AreNumbersCrowded()) RemoveEveryOtherNumber();
}

// Crowded means that the labels fill more than about 60 percent of the ruler. On a length of 1000,
// 20 labels of 40 take 800, a ratio of 1.25; after one halving they take 400 and 2.5 passes.
bool RulerViewInfoBase::AreNumbersCrowded() const {
  const Orientation& orientation = control_.GetOrientation();
  float sum = 0;
  for (const auto& mark : tickmarks_) {
    if (mark->RulerTickmarkType() == RulerTickmarkType::Tick) {
      sum += orientation.GetPrimaryCoordinateExtent(mark->Bounds());
    }
  }
  // Avoids a division by zero, and ends the halving when even the last label has been removed.
  if (sum <= 0) return false;
  return orientation.GetPrimaryCoordinateExtent(ToRectF(client_bounds_)) / sum < 1.65F;
}

void RulerViewInfoBase::RemoveEveryOtherNumber() {
  // From the last mark back: the last label goes, the one before stays, and so on; one pass.
  bool remove = true;
  std::vector<bool> drop(tickmarks_.size(), false);
  // Other kinds of mark are passed over without flipping the flag, so the alternation runs over
  // labels alone. Of six labels numbered 0 to 5, those at 5, 3 and 1 go. A single label goes too,
  // so every pass makes progress.
  for (size_t i = tickmarks_.size(); i-- > 0;) {
    if (tickmarks_[i]->RulerTickmarkType() != RulerTickmarkType::Tick) continue;
    drop[i] = remove;
    remove = !remove;
  }
  size_t index = 0;
  // The counter is held by reference and relies on the marks being visited once each, in list
  // order.
  std::erase_if(tickmarks_, [&](const std::unique_ptr<RulerTickmark>&) { return drop[index++]; });
}

// Comparing neighbours is enough only while the list is in increasing order. Marks that merely
// touch count as overlapping.
bool RulerViewInfoBase::HasOverlappingTickmarks() const {
  const Orientation& orientation = control_.GetOrientation();
  for (size_t i = 1; i < tickmarks_.size(); ++i) {
    if (orientation.GetFarPrimaryCoordinate(tickmarks_[i - 1]->Bounds()) >=
        orientation.GetNearPrimaryCoordinate(tickmarks_[i]->Bounds())) {
      return true;
    }
  }
  return false;
}

void RulerViewInfoBase::RemoveTickmarks(RulerTickmarkType type) {
  std::erase_if(tickmarks_, [type](const std::unique_ptr<RulerTickmark>& mark) {
    return mark->RulerTickmarkType() == type;
  });
}

// The two lists run in parallel, so an index into one is valid for the other.
void RulerViewInfoBase::AppendActiveArea(const RectF& area) {
  active_areas_.push_back(area);
  display_active_areas_.push_back(control_.LayoutUnitsToPixels(area));
}

void RulerViewInfoBase::AppendSpaceArea(const RectF& area) {
  space_areas_.push_back(area);
  // Unlike active areas, which are converted as they are, space areas are rounded to whole layout
  // units first.
  display_space_areas_.push_back(ToRectF(control_.LayoutUnitsToPixels(RoundRect(area))));
}

bool RulerHotZonesComparer::operator()(const Ref<RulerHotZone>& a,
                                       const Ref<RulerHotZone>& b) const {
  // Sorts heavier zones to the front. As GetHotZoneAtPoint searches from the back, the lighter of
  // two overlapping zones is found first in a list sorted this way.
  return a->Weight() > b->Weight();
}

// ---- The vertical ruler

VerticalRulerViewInfo::VerticalRulerViewInfo(RulerControlBase& control,
                                             std::unique_ptr<SectionProperties> section,
                                             bool is_main_piece_table,
                                             std::vector<int32_t> table_vertical_positions,
                                             TableCellViewInfo* table_cell_view_info)
    : RulerViewInfoBase(control, std::move(section), is_main_piece_table),
      table_vertical_positions_(std::move(table_vertical_positions)),
      table_cell_view_info_(table_cell_view_info) {
  // Sorted so that the index handed to each table hot zone counts from the top down.
  std::sort(table_vertical_positions_.begin(), table_vertical_positions_.end());
  InitializeBounds();
}

VerticalRulerViewInfo::~VerticalRulerViewInfo() = default;

Rect VerticalRulerViewInfo::CalculateClientBounds() {
  // Also sets the ready state, which is why Calculate calls this method again and ignores the
  // rectangle.
  if (!ResolveCaretPage()) return kNotReadyBounds;
  RulerControlBase& control = Control();
  const SectionProperties& section = GetSectionProperties();
  const auto& converter = control.GetCustomDocumentModel().ToDocumentLayoutUnitConverter();
  int32_t height = section.PageHeight();
  // Outside print layout the ruler leaves out the top margin, so its length covers the rest of the
  // page.
  if (control.ViewType() != RichEditViewType::PrintLayout) height -= section.TopMargin();
  height = RoundHalfEvenToInt32(
      static_cast<double>(converter.ToLayoutUnits(std::min(MaxPageExtent(), height))) *
      control.ZoomFactor());
  const RulerPainterBase& painter = control.Painter();
  // The band starts after the near margin and is as wide as one line of text with padding on both
  // sides. PopulateActiveAreas relies on this left value being the near margin.
  return RectFromSize(painter.GetRulerNearMargin(), 0,
                      TextSize().cy + 2 * painter.GetActiveAreaFarPadding(), height);
}

Rect VerticalRulerViewInfo::CalculatePageTextArea() const {
  RulerControlBase& control = Control();
  const SectionProperties& section = GetSectionProperties();
  const PageBoundsCalculator calculator(
      control.GetCustomDocumentModel().ToDocumentLayoutUnitConverter());
  Rect text = calculator.CalculatePageClientBoundsCore(
      section.PageWidth(), section.PageHeight(), section.LeftMargin(), section.TopMargin(),
      section.RightMargin(), section.BottomMargin());
  const Rect layout = control.LayoutPageClientBounds(section);
  // The margin is divided by the zoom because the area is multiplied by it later. With a layout
  // top of 100, a margin of 10 and a zoom of 2, this gives 95; zoomed to 190 and moved by 10, it
  // lands on 200, the zoomed layout top.
  const int32_t top =
      layout.top -
      static_cast<int32_t>(std::ceil(static_cast<float>(control.Painter().GetRulerNearMargin()) /
                                     control.ZoomFactor()));
  text.top = top;
  text.bottom = top + layout.Height();
  return text;
}

Rect VerticalRulerViewInfo::CalculateActiveAreaBounds() const {
  // Outside the main text the area follows the header or footer at the caret; if there are no such
  // bounds, the page's text area is used.
  if (!IsMainPieceTable()) {
    if (auto bounds = Control().CaretHeaderFooterBounds()) return *bounds;
  }
  return CalculatePageTextArea();
}

void VerticalRulerViewInfo::PopulateActiveAreas() {
  const Rect s = CalculateActiveAreaBounds();
  const Rect& client = ClientBounds();
  const float zoom = Control().ZoomFactor();
  // Zoomed along y only (ApplyZoomFactor), then moved down by the band's left, which for the
  // page's text area gives back the near margin taken off above.
  const float top = std::ceil(static_cast<float>(s.top) * zoom);
  const float height = std::ceil(static_cast<float>(s.Height()) * zoom);
  AppendActiveArea({static_cast<float>(client.left), top + static_cast<float>(client.left),
                    static_cast<float>(client.Width()), height});
}

// Half the text height long and centred in the text's strip. For a height of 16 it starts 4 in and
// is 8 long; the quarter template made from it starts 6 in and is 4 long. The zero is replaced
// when a mark is placed.
RectF VerticalRulerViewInfo::CalculateHalfTickBounds() const {
  const auto text_height = static_cast<float>(TextSize().cy);
  return {static_cast<float>(ClientBounds().left + Control().Painter().GetActiveAreaFarPadding()) +
              text_height / 4,
          0, text_height / 2, 1};
}

RectF VerticalRulerViewInfo::CalculateQuarterTickBounds() const {
  const RectF& half = HalfTickBounds();
  return {half.x + half.width / 4, 0, half.width / 2, 1};
}

// Width and height of the text change places, and the label is centred on the position, whereas
// half and quarter marks begin at theirs.
void VerticalRulerViewInfo::AddNumberTickmark(float position, int32_t number) {
  std::u16string text = NumberText(number);
  const Size size = MeasureText(text);
  // The label lies on its side.
  const RectF bounds{
      static_cast<float>(ClientBounds().left + Control().Painter().GetActiveAreaFarPadding()),
      position - static_cast<float>(size.cx) / 2, static_cast<float>(size.cy),
      static_cast<float>(size.cx)};
  Tickmarks().push_back(std::make_unique<RulerTickmarkNumber>(Control(), bounds, std::move(text)));
}

// Scales the model position by the zoom, then shifts it by the top of the active area, which is
// already zoomed.
int32_t VerticalRulerViewInfo::GetRulerLayoutPosition(int32_t model_position) const {
  const auto& converter = Control().GetCustomDocumentModel().ToDocumentLayoutUnitConverter();
  return TruncToInt32(static_cast<float>(converter.ToLayoutUnits(model_position)) *
                          Control().ZoomFactor() +
                      CurrentActiveArea().y);
}

void VerticalRulerViewInfo::Calculate() {
  CalculateClientBounds();  // refreshes IsReady; the bounds stay those of the constructor
  RulerViewInfoBase::Calculate();
  UpdateControlWidth();
  PopulateSectionHotZones();
  PopulateTableHotZones();
}

void VerticalRulerViewInfo::UpdateControlWidth() {
  const RulerPainterBase& painter = Control().Painter();
  // The band is already in pixels, so only the margins on its two sides are converted before
  // adding.
  Control().SetRulerThickness(
      DisplayClientBounds().Width() +
      Control().LayoutUnitsToPixelsX(painter.GetRulerNearMargin() + painter.GetRulerFarMargin()));
}

void VerticalRulerViewInfo::PopulateSectionHotZones() {
  if (!IsMainPieceTable() ||
      !Control().GetCustomDocumentModel().DocumentCapabilities().SectionsAllowed()) {
    return;
  }
  const Rect& client = ClientBounds();
  const RectFList& areas = ActiveAreaCollection();
  for (size_t i = 0; i < areas.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    const int32_t top = TruncToInt32(areas[i].y);
    const int32_t bottom = TruncToInt32(areas[i].y + areas[i].height);
    // Both zones are squares as wide as the band, starting at the area's top and bottom edges. The
    // index ties each one to its active area.
    HotZones().push_back(MakeRef<SectionTopResizerHotZone>(
        Control(), RectFromSize(client.left, top, client.Width(), client.Width()), index));
    HotZones().push_back(MakeRef<SectionBottomResizerHotZone>(
        Control(), RectFromSize(client.left, bottom, client.Width(), client.Width()), index));
  }
}

void VerticalRulerViewInfo::PopulateTableHotZones() {
  // The table cell is held as a plain pointer, so it must still be alive when Calculate runs; null
  // simply gives no table zones.
  if (!Control().GetCustomDocumentModel().DocumentCapabilities().TablesAllowed() ||
      !table_cell_view_info_ || ActiveAreaCollection().empty()) {
    return;
  }
  const RectF& area = ActiveAreaCollection().front();
  const auto& layout = Control().GetCustomDocumentModel().LayoutUnitConverter();
  // Fixed in pixels and not multiplied by the zoom, so the strip to grab does not shrink with the
  // page.
  const int32_t height = layout.PixelsToLayoutUnits(9);
  for (size_t k = 0; k < table_vertical_positions_.size(); ++k) {
    const Rect bounds = RectFromSize(
        TruncToInt32(area.x),
        TruncToInt32(static_cast<float>(table_vertical_positions_[k]) * Control().ZoomFactor()),
        TruncToInt32(area.width), height);
    HotZones().push_back(MakeRef<VerticalTableHotZone>(
        Control(), bounds, &table_cell_view_info_->GetTableViewInfo(), static_cast<int32_t>(k)));
  }
}

}  // namespace qw
