/*
 * Places the ruler's markers and resizers and turns pointer positions into the values a drag shows
 * and a drop applies. Zones hold their bounds in layout units with a pixel copy, and read the view
 * info the control shows at the moment of the call, since a drag can replace it. Distances on the
 * ruler are divided by the zoom factor before use, then converted to model units where a command
 * or row needs them. A margin drag previews by rebuilding the view info on each move, while a
 * table row drag moves only its own zone until Commit writes the height.
 */
#include "control/ruler/ruler_hot_zones.h"

#include <algorithm>
#include <typeinfo>

#include "base/rounding.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/ruler_view_info.h"
#include "layout/boxes/document_layout.h"
#include "layout/tables/table_view_infos.h"
#include "model/core/custom_document_model.h"
#include "model/core/unit_converters.h"
#include "model/document/section.h"
#include "model/formatting/table_row_properties.h"
#include "model/tables/table.h"
#include "view/core/page_view_info_generator.h"

namespace qw {

// The pixel rectangle is derived here alone, and only when the layout rectangle really changes.
void RulerHotZone::SetBounds(const Rect& value) {
  if (bounds_ == value) return;
  bounds_ = value;
  display_bounds_ = control_.LayoutUnitsToPixels(value);
}

Rect PageClientBounds(const PageViewInfo& page_view_info) {
  const Page* page = page_view_info.GetPage();
  return page ? page->ClientBounds() : Rect{};
}

RulerViewInfoBase* RulerHotZone::ViewInfo() const { return control_.ViewInfo(); }

// Bounds are set again after construction because a constructor may adjust the ones it is given;
// the copy thus sits exactly where this zone is. A null from CreateEmptyClone is passed on, and
// AddFakeHotZone then adds nothing.
Ref<RulerHotZone> RulerHotZone::Clone() const {
  Ref<RulerHotZone> clone = CreateEmptyClone();
  if (clone) clone->SetBounds(bounds_);
  return clone;
}

// Leaves a disabled copy at the bounds held at the time of the call, so it marks the starting
// place only if called before the zone moves.
void RulerHotZone::AddFakeHotZone() {
  RulerViewInfoBase* view_info = ViewInfo();
  Ref<RulerHotZone> ghost = Clone();
  if (!view_info || !ghost) return;
  ghost->SetEnabled(false);
  RulerHotZoneList& zones = view_info->HotZones();
  // One ghost per class: a second drag of the same marker drops the first one's.
  const RulerHotZone& made = *ghost;
  // Through a reference, typeid gives the dynamic class, so zones that merely share a base class
  // are not matched.
  const std::type_info& kind = typeid(made);
  std::erase_if(zones, [&kind](const Ref<RulerHotZone>& zone) {
    const RulerHotZone& item = *zone;
    return typeid(item) == kind && !item.Enabled();
  });
  // Inserting at the front shifts the zones behind, so an index taken before this call may name
  // another zone afterwards.
  zones.insert(zones.begin(), std::move(ghost));
}

// ---- Horizontal

HorizontalRulerViewInfo* HorizontalRulerHotZone::HorizontalViewInfo() const {
  // The cast is unchecked: it holds only while the control shows a horizontal view info. Null
  // stays null.
  return static_cast<HorizontalRulerViewInfo*>(ViewInfo());
}

Size HorizontalRulerHotZone::OwnSize() const { return RulerControl().CalculateHotZoneSize(*this); }

// Only the left edge comes from the value; CalculateBounds has the last word on the final
// rectangle.
void HorizontalRulerHotZone::MoveToValue(int32_t value) {
  const HorizontalRulerViewInfo* view_info = HorizontalViewInfo();
  if (!view_info) return;
  const int32_t x =
      view_info->GetRulerLayoutPosition(value) + view_info->GetAdditionalCellIndent(true);
  const Rect& old = Bounds();
  SetBounds(CalculateBounds(RectFromSize(x, old.top, old.Width(), old.Height())));
}

// Measured from the current active area, unlike the feedback value below, which starts at the
// first one. With x 350, an area start of 100 and zoom 2 the result is 125; a point left of the
// start gives a negative distance.
int32_t HorizontalRulerHotZone::GetDistanceFromActiveAreaStart(int32_t x) const {
  const RulerViewInfoBase* view_info = ViewInfo();
  const float left = view_info ? view_info->CurrentActiveArea().x : 0;
  return TruncToInt32((static_cast<float>(x) - left) / RulerControl().ZoomFactor());
}

// Maps a ruler position to page coordinates. With the page's client left at 300, the first area
// starting at 100, the mouse at 700 and zoom 2, the result is 300 + 600 / 2 = 600.
int32_t HorizontalRulerHotZone::GetVisualFeedbackValue(Point mouse_position,
                                                       const PageViewInfo* page_view_info) const {
  const RulerViewInfoBase* view_info = ViewInfo();
  if (!page_view_info || !view_info || view_info->ActiveAreaCollection().empty()) return 0;
  return PageClientBounds(*page_view_info).left +
         TruncToInt32(
             (static_cast<float>(mouse_position.x) - view_info->ActiveAreaCollection().front().x) /
             RulerControl().ZoomFactor());
}

// ---- Vertical

int32_t VerticalRulerHotZone::GetVisualFeedbackValue(Point mouse_position,
                                                     const PageViewInfo* page_view_info) const {
  const RulerViewInfoBase* view_info = ViewInfo();
  if (!page_view_info || !view_info || view_info->ActiveAreaCollection().empty()) return 0;
  return PageClientBounds(*page_view_info).top +
         TruncToInt32(
             (static_cast<float>(mouse_position.y) - view_info->ActiveAreaCollection().front().y) /
             RulerControl().ZoomFactor());
}

// ---- Inert

EmptyHorizontalRulerHotZone::EmptyHorizontalRulerHotZone(RulerControlBase& control,
                                                         const Rect& bounds)
    : HorizontalRulerHotZone(control) {
  SetBounds(CalculateBounds(bounds));
}

// The anchor supplies the left edge, and its bottom counts only without a view info. With client
// bottom 60, a 16 x 16 zone and anchor left 200, the zone spans y 44 to 60. Applying this to its
// own result changes nothing, so cloning is stable.
Rect EmptyHorizontalRulerHotZone::CalculateBounds(const Rect& anchor) const {
  const Size size = OwnSize();
  const RulerViewInfoBase* view_info = ViewInfo();
  const int32_t bottom = view_info ? view_info->ClientBounds().bottom : anchor.bottom;
  return RectFromSize(anchor.left, bottom - size.cy, size.cx, size.cy);
}

Ref<RulerHotZone> EmptyHorizontalRulerHotZone::CreateEmptyClone() const {
  return MakeRef<EmptyHorizontalRulerHotZone>(RulerControl(), Bounds());
}

TabTypeToggleBackgroundHotZone::TabTypeToggleBackgroundHotZone(RulerControlBase& control,
                                                               const Rect& bounds)
    : HorizontalRulerHotZone(control) {
  SetBounds(bounds);
}

Ref<RulerHotZone> TabTypeToggleBackgroundHotZone::CreateEmptyClone() const {
  return MakeRef<TabTypeToggleBackgroundHotZone>(RulerControl(), Bounds());
}

// ---- Page margins

SectionResizerHotZone::SectionResizerHotZone(RulerControlBase& control, const Rect& bounds,
                                             int32_t column_index)
    : VerticalRulerHotZone(control), column_index_(column_index) {
  SetBounds(bounds);
}

// Captured on first use and then kept, because every move installs another view info while the
// section properties must stay the same object throughout the drag. The first call needs the
// control to have a view info.
RulerViewInfoBase& SectionResizerHotZone::Origin() const {
  if (!origin_) origin_ = ViewInfo();
  return *origin_;
}

SectionProperties& SectionResizerHotZone::GetSectionProperties() const {
  return Origin().GetSectionProperties();
}

void SectionResizerHotZone::OnMouseDoubleClick() {
  RulerControl().ShowDialog(RulerDialog::PageSetup);
}

// The preview writes into the origin's properties, so they carry the changes from one move to the
// next.
void SectionResizerHotZone::ApplyToSectionProperties(Point mouse_position) {
  RulerControl().RunSectionCommand(CommandKind(), GetSectionProperties(), 0,
                                   CalculateCommandValue(mouse_position), true);
}

void SectionResizerHotZone::OnMove(Point mouse_position) {
  RulerViewInfoBase& origin = Origin();
  // Must precede the rebuild: the new view info gets a copy of the properties as they stand after
  // this step.
  ApplyToSectionProperties(mouse_position);
  auto& current = static_cast<VerticalRulerViewInfo&>(*ViewInfo());
  RulerControlBase& control = RulerControl();
  // Pinned before the replacement; otherwise the origin would be released with the older previews
  // and the kept pointer would dangle.
  control.PinViewInfo(&origin);
  control.SetViewInfo(std::make_unique<VerticalRulerViewInfo>(
      control, std::make_unique<SectionProperties>(origin.GetSectionProperties()),
      origin.IsMainPieceTable(), current.TableVerticalPositions(), current.GetTableCellViewInfo()));
}

// The distance is taken from the edge now shown, which the last preview may have moved, not from
// where the drag began.
void SectionResizerHotZone::Commit(Point mouse_position) {
  RulerControl().RunSectionCommand(CommandKind(), GetSectionProperties(), 0,
                                   CalculateCommandValue(mouse_position), false);
}

// Positive when the pointer is above the top edge: edge 200, mouse 150 and zoom 2 give 25 layout
// units, returned in model units.
int32_t SectionTopResizerHotZone::CalculateCommandValue(Point mouse_position) const {
  const RulerViewInfoBase* view_info = ViewInfo();
  if (!view_info || view_info->ActiveAreaCollection().empty()) return 0;
  const int32_t distance = TruncToInt32(
      (view_info->ActiveAreaCollection().front().y - static_cast<float>(mouse_position.y)) /
      RulerControl().ZoomFactor());
  return RulerControl().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(
      distance);
}

// For column 0 the line follows the previewed top margin instead of the pointer, so it shows what
// the command made of the move.
int32_t SectionTopResizerHotZone::GetVisualFeedbackValue(Point mouse_position,
                                                         const PageViewInfo* page_view_info) const {
  if (ColumnIndex() != 0) {
    return VerticalRulerHotZone::GetVisualFeedbackValue(mouse_position, page_view_info);
  }
  return RulerControl().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToLayoutUnits(
      GetSectionProperties().TopMargin());
}

Ref<RulerHotZone> SectionTopResizerHotZone::CreateEmptyClone() const {
  return MakeRef<SectionTopResizerHotZone>(RulerControl(), Bounds(), ColumnIndex());
}

// Measured from the area's far edge, again positive upwards: y 200, height 800, mouse 950 and zoom
// 2 give 25 layout units before conversion.
int32_t SectionBottomResizerHotZone::CalculateCommandValue(Point mouse_position) const {
  const RulerViewInfoBase* view_info = ViewInfo();
  if (!view_info || view_info->ActiveAreaCollection().empty()) return 0;
  const RectF& area = view_info->ActiveAreaCollection().front();
  const int32_t distance = TruncToInt32(
      (area.y + area.height - static_cast<float>(mouse_position.y)) / RulerControl().ZoomFactor());
  return RulerControl().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(
      distance);
}

Ref<RulerHotZone> SectionBottomResizerHotZone::CreateEmptyClone() const {
  return MakeRef<SectionBottomResizerHotZone>(RulerControl(), Bounds(), ColumnIndex());
}

// ---- Table rows

VerticalTableHotZone::VerticalTableHotZone(RulerControlBase& control, const Rect& bounds,
                                           TableViewInfo* table_view_info, int32_t anchor_index)
    : VerticalRulerHotZone(control),
      table_view_info_(table_view_info),
      anchor_index_(anchor_index) {
  SetBounds(bounds);
}

VerticalTableHotZone::~VerticalTableHotZone() = default;

// The anchor index counts within this table view info, so its top row is added: anchor 2 under top
// row 5 is table row 7. The -1 stands for no table view info.
int32_t VerticalTableHotZone::RowIndex() const {
  return table_view_info_ ? anchor_index_ + table_view_info_->TopRowIndex() : -1;
}

// The test for row >= 0 comes first because it also rules out a null table view info, which the
// later operands dereference.
bool VerticalTableHotZone::CanEdit() const {
  const int32_t row = RowIndex();
  return row >= 0 && row < table_view_info_->GetTable().Rows().Count() &&
         anchor_index_ < table_view_info_->Anchors().Count();
}

void VerticalTableHotZone::OnMove(Point mouse_position) {
  const Rect& old = Bounds();
  SetBounds(CalculateBounds(RectFromSize(old.left, mouse_position.y, old.Width(), old.Height())));
}

// Height from the row's anchor down to the pointer, at least one point: mouse 1000, zoom 2 and
// anchor 300 give 200, while a pointer above the anchor gives the minimum. Needs a table view info
// and a valid anchor index, which CanEdit checks.
int32_t VerticalTableHotZone::CalculateRowHeight(Point mouse_position) const {
  const int32_t anchor = table_view_info_->Anchors().GetItem(anchor_index_)->VerticalPosition();
  const int32_t one_point =
      RulerControl().GetCustomDocumentModel().LayoutUnitConverter().PointsToFontUnits(1);
  return std::max(
      TruncToInt32(static_cast<float>(mouse_position.y) / RulerControl().ZoomFactor()) - anchor,
      one_point);
}

int32_t VerticalTableHotZone::CalculateCommandValue(Point mouse_position) const {
  return RulerControl().GetCustomDocumentModel().ToDocumentLayoutUnitConverter().ToModelUnits(
      CalculateRowHeight(mouse_position));
}

void VerticalTableHotZone::Commit(Point mouse_position) {
  if (!CanEdit()) return;
  TableRow& row = *table_view_info_->GetTable().Rows().GetItem(RowIndex());
  // Read from the layout before the row is touched.
  const int32_t height = CalculateCommandValue(mouse_position);
  // Type and value change together: one model update, so one undo step.
  CustomDocumentModel& model = RulerControl().GetCustomDocumentModel();
  model.BeginUpdate();
  row.Properties().Height().SetType(HeightUnitType::Minimum);
  row.Properties().Height().SetValue(height);
  model.EndUpdate();
}

// Adds no page or active area offset, unlike the base version; the page serves only as a null
// test.
int32_t VerticalTableHotZone::GetVisualFeedbackValue(Point mouse_position,
                                                     const PageViewInfo* page_view_info) const {
  if (!page_view_info) return 0;
  return TruncToInt32(static_cast<float>(mouse_position.y) / RulerControl().ZoomFactor());
}

Ref<RulerHotZone> VerticalTableHotZone::CreateEmptyClone() const {
  return MakeRef<VerticalTableHotZone>(RulerControl(), Bounds(), table_view_info_.Get(),
                                       anchor_index_);
}

}  // namespace qw
