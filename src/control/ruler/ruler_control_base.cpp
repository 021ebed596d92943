#include "control/ruler/ruler_control_base.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "base/rounding.h"
#include "control/ruler/column_hot_zones.h"
#include "control/ruler/paragraph_hot_zones.h"
#include "control/ruler/ruler_view_info.h"
#include "model/core/custom_piece_table.h"
#include "model/core/paragraph_base.h"
#include "model/document/document_model.h"
#include "model/story/selection.h"
#include "view/core/page_view_info_generator.h"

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

bool RulerControlBase::IsCaretLayoutChanged() {
  if (!UpdateCaretPosition(DocumentLayoutDetailsLevel::Column)) return false;
  // Each test stores what it saw; the ones after the first change are not made.
  auto changed = [](int32_t& remembered, int32_t current) {
    if (remembered == current) return false;
    remembered = current;
    return true;
  };
  const PageViewInfo* page = CaretPageViewInfo();
  if (changed(page_index_, page ? page->Index() : -1)) return true;
  if (!IsHorizontal()) return false;
  return changed(column_index_, CaretColumnIndex()) ||
         changed(paragraph_index_, GetSelectionParagraphIndex());
}

int32_t RulerControlBase::GetSelectionParagraphIndex() const {
  const Selection* selection = document_model_.FullSelection();
  CustomPieceTable* story = document_model_.ActivePieceTable();
  if (!selection || !story) return -1;
  const int32_t index = story->FindParagraphIndex(selection->End());
  if (selection->Length() > 0 && index > 0 &&
      selection->End() == story->Paragraphs().GetItemBase(index)->LogPosition()) {
    return index - 1;
  }
  return index;
}

int32_t RulerControlBase::GetParagraphIndex() const {
  const Selection* selection = document_model_.FullSelection();
  CustomPieceTable* story = document_model_.ActivePieceTable();
  if (!selection || !story) return -1;
  const int32_t end = selection->VirtualEnd();
  const int32_t index = story->FindParagraphIndex(end);
  if (index >= 0 && end > selection->Start() &&
      end == story->Paragraphs().GetItemBase(index)->LogPosition()) {
    return std::max(0, index - 1);
  }
  return index;
}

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
