/*
 * Paints a ruler from the view info that its ruler control holds: background, client area, active
 * areas, tick marks, column gaps, default tabs and hot zone markers, in layers that cover one
 * another. Initialize has to run before Draw, because it builds the tick, default tab and marker
 * resources from the view info of that moment. Draw then lends its QPainter to the drawing steps
 * through a shared pointer, which is null again afterwards. Markers for indents, table borders and
 * tabs come from an element painter that creates each image on first use and keeps it by state,
 * scale and zone type.
 */
#include "control/window/ruler_painters.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <utility>

#include "control/ruler/column_hot_zones.h"
#include "control/ruler/horizontal_ruler_view_info.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_hot_zones.h"
#include "control/ruler/ruler_view_info.h"

namespace qw {

namespace {

QRect ToQRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

QRectF ToQRectF(const RectF& r) { return {r.x, r.y, r.width, r.height}; }

// The indent and table-border markers at their pixel size before scaling, outlined in `outline`
// and filled grey; disabled ones are all grey.
QImage DrawMarker(const std::type_info& kind, QColor outline, bool enabled) {
  // The disabled fill is derived from the outline colour, so callers pass the enabled outline in
  // both states. Passing an already lightened colour would lighten it twice.
  const QColor fill =
      enabled ? QColor(192, 192, 192) : ColorBasedRulerElementPainter::DisabledColor(outline);
  const QColor pen = enabled ? outline : fill.darker(115);
  auto image_of = [](int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  };
  // The comparison is by exact dynamic type: a class derived from one of these zones matches no
  // branch and gets the null image at the end.
  if (kind == typeid(LeftIndentHotZone) || kind == typeid(RightIndentHotZone) ||
      kind == typeid(FirstLineIndentHotZone)) {
    QImage image = image_of(9, 11);
    QPainter p(&image);
    // The top three rows stay clear; a 4-pixel point and a 9 x 4 box below them.
    const bool down = kind == typeid(FirstLineIndentHotZone);
    // The points run from 0 to 8 and 3 to 10 because the one-pixel outline covers its end points,
    // which fills the 9 x 11 image to its last column and row.
    const QPolygon shape =
        down ? QPolygon({QPoint(0, 3), QPoint(8, 3), QPoint(8, 6), QPoint(4, 10), QPoint(0, 6)})
             : QPolygon({QPoint(4, 3), QPoint(8, 7), QPoint(8, 10), QPoint(0, 10), QPoint(0, 7)});
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPolygon(shape);
    return image;
  }
  if (kind == typeid(LeftBottomHotZone)) {
    QImage image = image_of(9, 6);
    QPainter p(&image);
    p.setPen(pen);
    p.setBrush(fill);
    // An outlined rectangle covers one pixel more than its width and height, so 8 x 5 fills the
    // whole 9 x 6 image.
    p.drawRect(0, 0, 8, 5);
    return image;
  }
  if (kind == typeid(TableLeftBorderHotZone) || kind == typeid(TableHotZone)) {
    // A grey and white checked pattern under four clear rows.
    QImage image = image_of(7, 12);
    for (int y = 4; y < 12; ++y) {
      for (int x = 0; x < 7; ++x) {
        // Squares alternate by the parity of x + y: (0, 4) is grey, (1, 4) white, (0, 5) white.
        const bool grey = ((x + y) % 2) == 0;
        image.setPixelColor(x, y, grey ? fill.darker(enabled ? 130 : 105) : QColor(Qt::white));
      }
    }
    return image;
  }
  // A null image tells the caller that this kind of zone has no marker.
  return {};
}

}  // namespace

// ---- RulerElementPainter

const QImage* RulerElementPainter::GetImage(const RulerHotZone& hot_zone) {
  // The scale is part of the key, so a new scale gets images of its own instead of reusing those
  // of the old one. The colour is not, since it is fixed for the life of the element painter.
  const auto key =
      std::make_tuple(hot_zone.Enabled(), ruler_.ScaleFactor(), std::type_index(typeid(hot_zone)));
  if (auto found = images_.find(key); found != images_.end()) return &found->second;
  QImage image = CreateImage(hot_zone);
  // Nothing is kept for a zone without a marker, so the next call asks again.
  if (image.isNull()) return nullptr;
  // Counts images built; lookups answered from the map above don't reach this line.
  ++created_;
  return &images_.emplace(key, std::move(image)).first->second;
}

// A hidden zone is turned away before the lookup, so no image is created for it.
const QImage* RulerElementPainter::TryGetImage(const RulerHotZone& hot_zone) {
  return hot_zone.Visible() ? GetImage(hot_zone) : nullptr;
}

// Draws the image at its own size with its top left corner at x, y. DrawImageInBounds stretches it
// to the given rectangle instead.
void RulerElementPainter::DrawImageAt(const RulerHotZone& hot_zone, QPainter& painter, int32_t x,
                                      int32_t y) {
  if (const QImage* image = TryGetImage(hot_zone)) painter.drawImage(QPoint(x, y), *image);
}

void RulerElementPainter::DrawImageInBounds(const RulerHotZone& hot_zone, QPainter& painter,
                                            const Rect& bounds) {
  if (const QImage* image = TryGetImage(hot_zone)) painter.drawImage(ToQRect(bounds), *image);
}

// ---- ColorBasedRulerElementPainter

ColorBasedRulerElementPainter::ColorBasedRulerElementPainter(const RulerControlBase& ruler,
                                                             QColor element_color)
    : RulerElementPainter(ruler),
      enabled_color_(element_color),
      disabled_color_(DisabledColor(element_color)) {}

QColor ColorBasedRulerElementPainter::DisabledColor(QColor color) {
  // Keeps about a third of each channel's distance from white: 0 becomes 255 - 84.15, cut to 170;
  // 192 becomes 234; 255 stays 255.
  auto lighter = [](int c) { return static_cast<int>(std::trunc(255 - 0.33 * (255 - c))); };
  return {lighter(color.red()), lighter(color.green()), lighter(color.blue()), 255};
}

// Tab images are drawn directly at their final size, while the other markers are drawn at their
// base size and then scaled. The tab test is a dynamic_cast, so it accepts every class derived
// from TabHotZone.
QImage ColorBasedRulerElementPainter::CreateImage(const RulerHotZone& hot_zone) const {
  const QColor color = hot_zone.Enabled() ? enabled_color_ : disabled_color_;
  if (dynamic_cast<const TabHotZone*>(&hot_zone)) return GenerateTabImage(hot_zone, color);
  QImage image = DrawMarker(typeid(hot_zone), enabled_color_, hot_zone.Enabled());
  const float scale = Ruler().ScaleFactor();
  if (!image.isNull() && scale != 1.0F) {
    // Sizes round to the nearest pixel and never fall below 1. At scale 1.5 a 9 x 11 indent marker
    // becomes 14 x 17.
    image = image.scaled(std::max(1, static_cast<int>(std::lround(image.width() * scale))),
                         std::max(1, static_cast<int>(std::lround(image.height() * scale))),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

QImage ColorBasedRulerElementPainter::GenerateTabImage(const RulerHotZone& hot_zone,
                                                       QColor color) const {
  const Size size = Ruler().GetElementImageSize(hot_zone);
  QImage image(std::max(1, size.cx), std::max(1, size.cy), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const float scale = Ruler().ScaleFactor();
  // Scales a stroke or gap, with at least one pixel so that it can't vanish at small scales. At
  // scale 1.5, s(1) is 2, s(2) is 3 and s(3) is 5.
  auto s = [scale](int n) { return std::max(1, static_cast<int>(std::lround(n * scale))); };
  const int w = image.width();
  const int h = image.height();
  QPainter p(&image);
  auto fill = [&](int left, int top, int width, int height) {
    p.fillRect(left, top, width, height, color);
  };
  // The foot is s(2) high and rests on the bottom edge of the image for every tab kind.
  const int foot_top = h - s(2);
  const std::type_info& kind = typeid(hot_zone);
  if (kind == typeid(LeftTabHotZone)) {
    // The stem and the foot share the left edge s(2), and the foot runs right from there. Its
    // length is w - h, so this shape relies on an image wider than it is high.
    fill(s(2), 0, s(2), h);
    fill(s(2), foot_top, w - h, s(2));
  } else if (kind == typeid(RightTabHotZone)) {
    fill(w - s(2) - s(1), 0, s(2), h);
    // The foot starts at h - s(1) and is w - h long, so it ends at w - s(1), exactly where the
    // stem ends.
    fill(h - s(1), foot_top, w - h, s(2));
  } else {
    // Centre and decimal: a stem in the middle over a foot twice the height wide.
    fill(w / 2 - s(1), 0, s(2), h);
    fill((w + s(2) - 2 * h) / 2, foot_top, 2 * h - s(2), s(2));
    // The decimal point sits to the right of the stem and above the foot. At scale 1 the stem
    // covers columns w/2 - 1 and w/2 and the point starts at w/2 + 2, leaving one clear column;
    // one clear row separates it from the foot.
    if (kind == typeid(DecimalTabHotZone)) fill(w / 2 - s(1) + s(3), h - s(3) - s(2), s(2), s(2));
  }
  return image;
}

// ---- RulerPainter

RulerPainter::RulerPainter(const RulerControlBase& ruler, QFont tick_mark_font)
    : RulerPainterBase(ruler), tick_mark_font_(std::move(tick_mark_font)) {}

// Empty bounds still give a 1 x 1 image, since a QImage with a zero side would be null and could
// not be filled or drawn.
QImage RulerPainter::GenerateImage(const Rect& bounds, QColor color) {
  QImage image(std::max(1, bounds.Width()), std::max(1, bounds.Height()),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(color);
  return image;
}

// Tick images take their size from the view info present at this call. Later changes to the tick
// bounds don't reach them until it runs again; without a view info they are single pixels.
void RulerPainter::Initialize() {
  const RulerViewInfoBase* view_info = Ruler().ViewInfo();
  const Rect half = view_info ? view_info->DisplayHalfTickBounds() : Rect{};
  const Rect quarter = view_info ? view_info->DisplayQuarterTickBounds() : Rect{};
  half_tick_image_ = GenerateImage(half, GetForeColor());
  quarter_tick_image_ = GenerateImage(quarter, GetForeColor());
}

// Takes its area from the ruler's client rectangle, so it needs no view info and isn't moved by
// the offset that Draw applies.
void RulerPainter::DrawBackground(QPainter& painter) {
  DrawBackgroundCore(painter, Ruler().ClientRectangle());
}

// Paints nothing until a view info exists and is ready. The offset moves the content from view
// info coordinates to where it shows in the ruler, and restore undoes it together with any pen or
// font the steps set.
void RulerPainter::Draw(QPainter& painter, Point offset) {
  const RulerViewInfoBase* view_info = Ruler().ViewInfo();
  if (view_info == nullptr || !view_info->IsReady()) return;
  painter.save();
  painter.translate(offset.x, offset.y);
  // The drawing steps below reach the painter through this pointer, so they may run only between
  // these two assignments.
  graphics_ = &painter;
  DrawRulerContent();
  graphics_ = nullptr;
  painter.restore();
}

void RulerPainter::FillRoundedRectangle(const RectF& bounds, QColor color) {
  QPainterPath path;
  path.addRoundedRect(ToQRectF(bounds), 1.5, 1.5);
  graphics_->fillPath(path, color);
}

// The order of the layers matters: the client area would cover everything if it were painted
// later, and the active areas have to lie under their tick marks.
void RulerPainter::DrawRulerContent() {
  const RulerViewInfoBase& view_info = *Ruler().ViewInfo();
  DrawClientArea(view_info.DisplayClientBounds());
  int32_t index = 0;
  for (const RectF& area : view_info.DisplayActiveAreaCollection()) DrawActiveArea(area, index++);
  for (const auto& tickmark : view_info.RulerTickmarks()) {
    if (tickmark->Visible()) tickmark->Draw(*this);
  }
  // The gaps between columns cover any tick marks in them.
  index = 0;
  for (const RectF& area : view_info.DisplaySpaceAreaCollection()) DrawSpaceArea(area, index++);
  DrawDefaultTabs();
  // Highest weight first, so the lower weights end on top.
  for (const Ref<RulerHotZone>& hot_zone : view_info.HotZones()) DrawHotZone(*hot_zone);
}

// The position comes from the mark but the size from the image built in Initialize, so half ticks
// all look alike. Truncation puts a mark at x = 10.7 on pixel 10.
void RulerPainter::DrawHalfTickmark(const RulerTickmark& tickmark) {
  const RectF& bounds = tickmark.DisplayBounds();
  graphics_->drawImage(
      QPoint(static_cast<int>(std::trunc(bounds.x)), static_cast<int>(std::trunc(bounds.y))),
      half_tick_image_);
}

void RulerPainter::DrawQuarterTickmark(const RulerTickmark& tickmark) {
  const RectF& bounds = tickmark.DisplayBounds();
  graphics_->drawImage(
      QPoint(static_cast<int>(std::trunc(bounds.x)), static_cast<int>(std::trunc(bounds.y))),
      quarter_tick_image_);
}

// ---- HorizontalRulerPainter

void HorizontalRulerPainter::Initialize() {
  RulerPainter::Initialize();
  // Replacing the element painter also drops the images the old one had kept. Until this first
  // runs there is none, which is why the drawing methods test for it.
  element_painter_ = CreateElementPainter();
  const auto* view_info = dynamic_cast<const HorizontalRulerViewInfo*>(Ruler().ViewInfo());
  default_tab_image_ = GenerateImage(view_info ? view_info->DisplayDefaultTabBounds() : Rect{},
                                     GetDefaultTabColor());
}

void HorizontalRulerPainter::DrawTickmarkNumber(const RulerTickmark& tickmark) {
  // The cast is unchecked: the mark passed in must be a RulerTickmarkNumber.
  const auto& number = static_cast<const RulerTickmarkNumber&>(tickmark);
  const RectF& bounds = tickmark.DisplayBounds();
  Graphics()->setFont(TickMarkFont());
  Graphics()->setPen(GetForeColor());
  // The text starts at the top left of the mark. The extra pixel and TextDontClip keep digits that
  // come out slightly larger than measured from being cut.
  Graphics()->drawText(QRectF(bounds.x, bounds.y, bounds.width + 1, bounds.height + 1),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                       QString::fromStdU16String(number.Number()));
}

void HorizontalRulerPainter::DrawDefaultTabs() {
  const auto* view_info = dynamic_cast<const HorizontalRulerViewInfo*>(Ruler().ViewInfo());
  if (view_info == nullptr) return;
  for (const Rect& tab : view_info->DisplayDefaultTabsCollection())
    Graphics()->drawImage(QPoint(tab.left, tab.top), default_tab_image_);
}

void HorizontalRulerPainter::DrawHotZone(const RulerHotZone& hot_zone) {
  if (hot_zone.Visible() && element_painter_)
    element_painter_->DrawImageInBounds(hot_zone, *Graphics(), hot_zone.DisplayBounds());
}

// Works on the painter passed in rather than the one Draw lends, so it can run outside Draw and
// without its offset. The background comes first, then the frame, then the image of the tab kind
// that the toggle currently holds, at its own size.
void HorizontalRulerPainter::DrawTabTypeToggle(QPainter& painter) {
  const auto* view_info = dynamic_cast<const HorizontalRulerViewInfo*>(Ruler().ViewInfo());
  if (view_info == nullptr) return;
  if (const auto* background = view_info->TabTypeToggleBackground())
    DrawTabTypeToggleBackground(painter, background->Bounds());
  const TabTypeToggleHotZone* toggle = view_info->TabTypeToggleHotZone();
  if (toggle == nullptr) return;
  DrawTabTypeToggleFrame(painter, toggle->DisplayBounds());
  const Rect& image_bounds = toggle->HotZoneBounds();
  if (element_painter_)
    element_painter_->DrawImageAt(toggle->HotZone(), painter, image_bounds.left, image_bounds.top);
}

// ---- VerticalRulerPainter

void VerticalRulerPainter::DrawTickmarkNumber(const RulerTickmark& tickmark) {
  const auto& number = static_cast<const RulerTickmarkNumber&>(tickmark);
  const RectF& b = tickmark.DisplayBounds();
  const QRect bounds(static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y)),
                     static_cast<int>(std::lround(b.width)),
                     static_cast<int>(std::lround(b.height)));
  QPainter& painter = *Graphics();
  // Without save and restore the rotation would carry over to whatever is drawn next.
  painter.save();
  painter.setFont(TickMarkFont());
  painter.setPen(GetForeColor());
  // Turned by 270 degrees: the text runs upwards inside the mark's bounds.
  painter.translate(bounds.left(), bounds.bottom() + 1);
  painter.rotate(270);
  // Width and height change places because the axes are turned. For a mark at (2, 30), 10 wide and
  // 14 high, the origin lies at (2, 44); the 14 x 10 text box then reaches up to y = 30 and right
  // to x = 12.
  painter.drawText(QRect(0, 0, bounds.height(), bounds.width()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                   QString::fromStdU16String(number.Number()));
  painter.restore();
}

// ---- The colour-based painters

HorizontalRulerColorBasedPainter::HorizontalRulerColorBasedPainter(const RulerControlBase& ruler,
                                                                   QFont tick_mark_font,
                                                                   RulerColors colors)
    : HorizontalRulerPainter(ruler, std::move(tick_mark_font)), colors_(std::move(colors)) {}

std::unique_ptr<RulerElementPainter> HorizontalRulerColorBasedPainter::CreateElementPainter()
    const {
  // Each call gives a new element painter with an empty image store, in the same colour as the
  // ticks and numbers.
  return std::make_unique<ColorBasedRulerElementPainter>(Ruler(), GetForeColor());
}

void HorizontalRulerColorBasedPainter::DrawBackgroundCore(QPainter& painter, const Rect& bounds) {
  painter.fillRect(ToQRect(bounds), colors_.control);
}

void HorizontalRulerColorBasedPainter::DrawClientArea(const Rect& bounds) {
  Graphics()->fillRect(ToQRect(bounds), colors_.inactive_area);
}

void HorizontalRulerColorBasedPainter::DrawActiveArea(const RectF& bounds, int32_t /*index*/) {
  FillRoundedRectangle(bounds, colors_.active_area);
}

// Gaps between columns get the background's colour, so they look like breaks in the ruler.
void HorizontalRulerColorBasedPainter::DrawSpaceArea(const RectF& bounds, int32_t /*index*/) {
  FillRoundedRectangle(bounds, colors_.control);
}

void HorizontalRulerColorBasedPainter::DrawTabTypeToggleBackground(QPainter& painter,
                                                                   const Rect& bounds) {
  painter.fillRect(ToQRect(bounds), colors_.control);
}

void HorizontalRulerColorBasedPainter::DrawTabTypeToggleFrame(QPainter& painter,
                                                              const Rect& bounds) {
  // The frame lies one pixel outside the toggle's bounds on each side. Bounds from x = 5 with
  // width 10 grow to x = 4 with width 12; the outline is then drawn 11 wide, because the pen adds
  // the last pixel, and ends at column 15.
  const QRect grown = ToQRect(bounds).adjusted(-1, -1, 1, 1);
  painter.fillRect(grown, colors_.control);
  painter.setPen(QPen(colors_.tab_type_toggle_border, 1.0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(grown.adjusted(0, 0, -1, -1));
}

VerticalRulerColorBasedPainter::VerticalRulerColorBasedPainter(const RulerControlBase& ruler,
                                                               QFont tick_mark_font,
                                                               RulerColors colors)
    : VerticalRulerPainter(ruler, std::move(tick_mark_font)), colors_(std::move(colors)) {}

void VerticalRulerColorBasedPainter::DrawBackgroundCore(QPainter& painter, const Rect& bounds) {
  painter.fillRect(ToQRect(bounds), colors_.control);
}

void VerticalRulerColorBasedPainter::DrawClientArea(const Rect& bounds) {
  Graphics()->fillRect(ToQRect(bounds), colors_.inactive_area);
}

void VerticalRulerColorBasedPainter::DrawActiveArea(const RectF& bounds, int32_t /*index*/) {
  FillRoundedRectangle(bounds, colors_.active_area);
}

void VerticalRulerColorBasedPainter::DrawSpaceArea(const RectF& bounds, int32_t /*index*/) {
  FillRoundedRectangle(bounds, colors_.control);
}

// Table row zones are plain filled bars that need no marker image; other hot zones leave no mark
// on this ruler.
void VerticalRulerColorBasedPainter::DrawHotZone(const RulerHotZone& hot_zone) {
  if (dynamic_cast<const VerticalTableHotZone*>(&hot_zone) != nullptr)
    Graphics()->fillRect(ToQRect(hot_zone.DisplayBounds()), colors_.inactive_area);
}

}  // namespace qw
