#include "control/ruler/ruler_control_base.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "base/rounding.h"
#include "control/ruler/column_hot_zones.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_view_info.h"
#include "model/document/document_model.h"

namespace qw {

Rect RoundRect(const RectF& r) {
  return {RoundHalfEvenToInt32(r.x), RoundHalfEvenToInt32(r.y),
          RoundHalfEvenToInt32(static_cast<double>(r.x) + r.width),
          RoundHalfEvenToInt32(static_cast<double>(r.y) + r.height)};
}

int32_t RulerPainterBase::ScaledPixels(int32_t pixels) const {
  return ruler_.PixelsToLayoutUnitsY(
      RoundHalfEvenToInt32(static_cast<double>(pixels) * ruler_.ScaleFactor()));
}

RulerControlBase::RulerControlBase(DocumentModel& document_model)
    : document_model_(document_model) {}

RulerControlBase::~RulerControlBase() = default;

Size RulerControlBase::GetElementImageSize(const RulerHotZone& hot_zone) const {
  auto scaled = [this](int32_t pixels) {
    return RoundHalfEvenToInt32(static_cast<double>(pixels) * ScaleFactor());
  };
  const std::type_info& kind = typeid(hot_zone);
  if (dynamic_cast<const TabHotZone*>(&hot_zone)) {
    // The glyph is twice as wide as high; its height follows the band.
    const RulerViewInfoBase* view_info = ViewInfo();
    const int32_t band = view_info ? view_info->ClientBounds().Height() : 0;
    const int32_t a =
        std::max(scaled(6), LayoutUnitsToPixelsX(RoundHalfEvenToInt32(2.0 * band / 5)));
    return {2 * a, a};
  }
  if (kind == typeid(LeftIndentHotZone) || kind == typeid(RightIndentHotZone) ||
      kind == typeid(FirstLineIndentHotZone)) {
    return {scaled(9), scaled(11)};
  }
  if (kind == typeid(LeftBottomHotZone)) return {scaled(9), scaled(6)};
  if (kind == typeid(TableLeftBorderHotZone) || kind == typeid(TableHotZone)) {
    return {scaled(7), scaled(12)};
  }
  return {};
}

Size RulerControlBase::CalculateHotZoneSize(const RulerHotZone& hot_zone) const {
  Size pixels = GetElementImageSize(hot_zone);
  if (pixels.cx <= 0 || pixels.cy <= 0) {
    const int32_t side = RoundHalfEvenToInt32(16.0 * ScaleFactor());
    pixels = {side, side};
  }
  return {PixelsToLayoutUnitsX(pixels.cx), PixelsToLayoutUnitsY(pixels.cy)};
}

Rect RulerControlBase::CalculateTabTypeToggleBackgroundBounds() const {
  const int32_t side = ClientRectangle().Height();
  return {0, 0, side, side};
}

Size RulerControlBase::GetTabTypeToggleActiveAreaSize() const {
  const int32_t side = RoundHalfEvenToInt32(14.0 * ScaleFactor());
  return {side, side};
}

Rect RulerControlBase::LayoutUnitsToPixels(const Rect& value) const {
  return document_model_.LayoutUnitConverter().LayoutUnitsToPixels(value, DpiX(), DpiY());
}

RectF RulerControlBase::LayoutUnitsToPixels(const RectF& value) const {
  const auto& converter = document_model_.LayoutUnitConverter();
  const float left = converter.LayoutUnitsToPixelsF(value.x, DpiX());
  const float top = converter.LayoutUnitsToPixelsF(value.y, DpiY());
  return {left, top, converter.LayoutUnitsToPixelsF(value.x + value.width, DpiX()) - left,
          converter.LayoutUnitsToPixelsF(value.y + value.height, DpiY()) - top};
}

Rect RulerControlBase::PixelsToLayoutUnits(const Rect& value) const {
  return document_model_.LayoutUnitConverter().PixelsToLayoutUnits(value, DpiX(), DpiY());
}

Point RulerControlBase::PixelsToLayoutUnits(Point value) const {
  return document_model_.LayoutUnitConverter().PixelsToLayoutUnits(value, DpiX(), DpiY());
}

int32_t RulerControlBase::LayoutUnitsToPixelsX(int32_t value) const {
  return document_model_.LayoutUnitConverter().LayoutUnitsToPixels(value, DpiX());
}

int32_t RulerControlBase::LayoutUnitsToPixelsY(int32_t value) const {
  return document_model_.LayoutUnitConverter().LayoutUnitsToPixels(value, DpiY());
}

int32_t RulerControlBase::PixelsToLayoutUnitsX(int32_t value) const {
  return document_model_.LayoutUnitConverter().PixelsToLayoutUnits(value, DpiX());
}

int32_t RulerControlBase::PixelsToLayoutUnitsY(int32_t value) const {
  return document_model_.LayoutUnitConverter().PixelsToLayoutUnits(value, DpiY());
}

void RulerControlBase::ReplaceViewInfo(std::unique_ptr<RulerViewInfoBase> view_info) {
  if (view_info_ && view_info_ != view_info) {
    dirty_view_infos_.push_back(std::move(view_info_));
    // Older previews go: only the pinned view info and the one just replaced (which the running
    // handler may still use) stay.
    const RulerViewInfoBase* just_replaced = dirty_view_infos_.back().get();
    std::erase_if(dirty_view_infos_, [&](const std::unique_ptr<RulerViewInfoBase>& item) {
      return item.get() != just_replaced && item.get() != pinned_;
    });
  }
  view_info_ = std::move(view_info);
}

void RulerControlBase::SetViewInfo(std::unique_ptr<RulerViewInfoBase> view_info) {
  RulerViewInfoBase* installed = view_info.get();
  ReplaceViewInfo(std::move(view_info));
  if (installed) installed->Calculate();
}

void RulerControlBase::ClearDirtyViewInfos() {
  std::erase_if(dirty_view_infos_, [&](const std::unique_ptr<RulerViewInfoBase>& item) {
    return item.get() != pinned_;
  });
}

int32_t RulerControlBase::LiveViewInfoCount() const {
  return static_cast<int32_t>(dirty_view_infos_.size()) + (view_info_ ? 1 : 0);
}

}  // namespace qw
