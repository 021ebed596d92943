/*
 * Computes the rectangles that show a selection and answer mouse hits: spans of rows, the mark at
 * a floating object's anchor, and the handles around a selected object. Update turns layout
 * positions or the box's size into stored rectangles, which the row and anchor hit tests then
 * read, so it has to run before them. For a resizable object, Update first drops the old anchor
 * mark, then may build a new one, and finally appends its hot zones to the list held by the view.
 * That list is only added to here, never emptied.
 */
#include "layout/boxes/selection_layout_items.h"

#include <algorithm>

#include "base/exception.h"
#include "layout/boxes/box.h"
#include "layout/boxes/floating_object_boxes.h"
#include "model/core/layout_unit_converters.h"

namespace qw {

namespace {

// Left and top edges count as inside, right and bottom do not, so of two rectangles sharing an
// edge only one claims a point on it, and an empty rectangle claims none.
bool Contains(const Rect& rect, Point point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// Hot zones catch the mouse this far around their square.
constexpr int32_t kExtendedBoundsMargin = 75;
// The anchor mark's side.
constexpr int32_t kAnchorMarkSize = 30;

}  // namespace

ISelectionLayoutItem& SelectionLayoutItemList::GetItem(int32_t index) const {
  return *CheckedItem(items_, index);
}

void SelectionLayoutItemList::AddRange(const SelectionLayoutItemList& other) {
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

bool RowSelectionLayoutBase::HitTest(int32_t, Point point) { return Contains(bounds_, point); }

// Spans from the start character's left top to the end character's right bottom, so the end
// character is covered whole: characters at 100..110 and 180..190 give 100..190.
bool RowSelectionLayout::Update() {
  const Rect& start = start_.character_bounds;
  const Rect& end = end_.character_bounds;
  SetBounds({start.left, start.top, end.right, end.bottom});
  return true;
}

// The height is the row's, but the width runs from the first box to the last. Each side falls back
// to the row's own edge separately when its box is absent.
bool EntireRowSelectionLayout::Update() {
  const Rect& row = start_.row_bounds;
  const int32_t left = start_.row_first_box_bounds ? start_.row_first_box_bounds->left : row.left;
  const int32_t right = start_.row_last_box_bounds ? start_.row_last_box_bounds->right : row.right;
  SetBounds({left, row.top, right, row.bottom});
  return true;
}

// Keeps the addresses of the view, box and piece table, so all three must outlive the layout.
RectangularObjectSelectionLayoutBase::RectangularObjectSelectionLayoutBase(
    ISelectionLayoutView& view, BoxBase& box, int32_t start, CustomPieceTable& piece_table)
    : view_(&view), box_(&box), log_start_(start), piece_table_(&piece_table) {}

RectangularObjectSelectionLayoutBase::~RectangularObjectSelectionLayoutBase() = default;

bool FloatingObjectAnchorSelectionLayout::HitTest(int32_t, Point point) {
  return Contains(anchor_bounds_, point);
}

std::shared_ptr<RectangularObjectSelectionLayout>
RectangularObjectSelectionLayout::CreateResizableLayout(ISelectionLayoutView& view, BoxBase& box,
                                                        int32_t start,
                                                        CustomPieceTable& piece_table) {
  return std::make_shared<ResizableRectangularObjectSelectionLayout>(view, box, start, piece_table);
}

void RectangularObjectSelectionLayout::Draw(ISelectionPainter& painter) {
  painter.DrawRectangularObject(*this);
  if (anchor_) anchor_->Draw(painter);
}

bool RectangularObjectSelectionLayout::Update() {
  // Cleared on each update, so that an old mark does not stay when no new one can be made.
  anchor_.reset();
  return true;
}

bool RectangularObjectSelectionLayout::HitTest(int32_t, Point) { throw NotImplementedException(); }

ResizableRectangularObjectSelectionLayout::ResizableRectangularObjectSelectionLayout(
    ISelectionLayoutView& view, BoxBase& box, int32_t start, CustomPieceTable& piece_table)
    : RectangularObjectSelectionLayout(view, box, start, piece_table) {
  hot_zone_size_ = AlignSizeToPixel(UnitConverter().DocumentsToLayoutUnits(24));
}

int32_t ResizableRectangularObjectSelectionLayout::AlignSizeToPixel(int32_t size) const {
  const float dpi = View().DefaultDpi();
  int32_t pixels = UnitConverter().LayoutUnitsToPixels(size, dpi);
  // An odd count has a true middle pixel to centre on: 8 pixels become 9, 9 stays, and 0 becomes
  // 1.
  if (pixels % 2 == 0) ++pixels;
  return UnitConverter().PixelsToLayoutUnits(pixels, dpi);
}

Rect ResizableRectangularObjectSelectionLayout::RectangleFromCenter(int32_t x, int32_t y,
                                                                    int32_t size) {
  // The far edges are added from the near ones, so halving an odd size loses nothing: size 9 about
  // x = 100 gives 96..105.
  const int32_t left = x - size / 2;
  const int32_t top = y - size / 2;
  return {left, top, left + size, top + size};
}

bool ResizableRectangularObjectSelectionLayout::TryCreateAnchorSelectionItem() {
  if (!dynamic_cast<FloatingObjectBox*>(&Box())) return false;
  const std::optional<SelectionLayoutPosition> position =
      View().CreateLayoutPosition(PieceTable(), LogStart());
  // Without a layout position there is no mark; Update ignores this result and still places the
  // handles.
  if (!position) return false;
  const Rect& origin =
      position->row_first_box_bounds ? *position->row_first_box_bounds : position->row_bounds;
  auto anchor = std::make_unique<FloatingObjectAnchorSelectionLayout>(View(), Box(), LogStart(),
                                                                      PieceTable());
  anchor->SetAnchorBounds(
      {origin.left, origin.top, origin.left + kAnchorMarkSize, origin.top + kAnchorMarkSize});
  anchor->Update();
  SetAnchor(std::move(anchor));
  return true;
}

void ResizableRectangularObjectSelectionLayout::AddHotZone(std::unique_ptr<HotZone> zone,
                                                           const Rect& bounds) {
  zone->SetBounds(bounds);
  zone->SetExtendedBounds({bounds.left - kExtendedBoundsMargin, bounds.top - kExtendedBoundsMargin,
                           bounds.right + kExtendedBoundsMargin,
                           bounds.bottom + kExtendedBoundsMargin});
  zone->SetHitTestTransform(HitTestTransform());
  zone->SetGestureStateIndicator(View().GestureStateIndicator());
  zone->SetObject(Box(), PieceTable());
  // Ownership passes to the view here, so the zone must be fully set up before this line.
  View().HotZones().push_back(std::move(zone));
}

bool ResizableRectangularObjectSelectionLayout::Update() {
  if (!RectangularObjectSelectionLayout::Update()) return false;
  // A copy: enlarging the frame below leaves the box's own bounds alone.
  Rect r = Box().ActualSizeBounds();
  TryCreateAnchorSelectionItem();
  // A small object gets a frame enlarged about its centre, so that the handles do not overlap.
  const int32_t minimum = 3 * hot_zone_size_;
  // With a minimum of 90, an object at 100..140 gets the frame 75..165, still centred on 120. The
  // right edge is derived from the moved left one, so the width is exactly the minimum.
  if (r.Width() < minimum) {
    r.left -= (minimum - r.Width()) / 2;
    r.right = r.left + minimum;
  }
  if (r.Height() < minimum) {
    r.top -= (minimum - r.Height()) / 2;
    r.bottom = r.top + minimum;
  }
  // Multiplied before dividing, since 6 / 5 alone is 1 in integers: 30 gives 36 before pixel
  // alignment.
  const int32_t large = AlignSizeToPixel(hot_zone_size_ * 6 / 5);
  const int32_t middle_x = r.left + r.Width() / 2;
  const int32_t middle_y = r.top + r.Height() / 2;
  if (dynamic_cast<FloatingObjectBox*>(&Box())) {
    auto rotation = std::make_unique<RectangularObjectRotationHotZone>();
    rotation->SetLineEnd({middle_x, r.top});
    // The centre lies two handle sizes above the frame: with the top at 100 and a size of 36, the
    // square covers 10..46.
    AddHotZone(std::move(rotation), RectangleFromCenter(middle_x, r.top - 2 * large, large));
  }
  AddHotZone(std::make_unique<RectangularObjectTopLeftHotZone>(),
             RectangleFromCenter(r.left, r.top, large));
  // The right and bottom edges are exclusive, so 1 is taken off to centre the handle on the
  // frame's last column or row.
  AddHotZone(std::make_unique<RectangularObjectTopRightHotZone>(),
             RectangleFromCenter(r.right - 1, r.top, large));
  AddHotZone(std::make_unique<RectangularObjectBottomLeftHotZone>(),
             RectangleFromCenter(r.left, r.bottom - 1, large));
  AddHotZone(std::make_unique<RectangularObjectBottomRightHotZone>(),
             RectangleFromCenter(r.right - 1, r.bottom - 1, large));
  AddHotZone(std::make_unique<RectangularObjectTopMiddleHotZone>(),
             RectangleFromCenter(middle_x, r.top, large));
  AddHotZone(std::make_unique<RectangularObjectBottomMiddleHotZone>(),
             RectangleFromCenter(middle_x, r.bottom - 1, large));
  AddHotZone(std::make_unique<RectangularObjectMiddleLeftHotZone>(),
             RectangleFromCenter(r.left, middle_y, large));
  AddHotZone(std::make_unique<RectangularObjectMiddleRightHotZone>(),
             RectangleFromCenter(r.right - 1, middle_y, large));
  return true;
}

}  // namespace qw
