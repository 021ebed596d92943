#include "view/layout_api/layout_element.h"

#include "base/format.h"

namespace qw {

bool RichEditFixedRange::Intersect(const RichEditFixedRange& range) const {
  return (start_ >= range.start_ && start_ <= range.end_) ||
         (end_ >= range.start_ && end_ <= range.end_) || Contains(range);
}

std::u16string RichEditFixedRange::ToString() const { return Format(u"%d, %d", start_, length_); }

RichEditLayoutElementCollection::RichEditLayoutElementCollection() = default;
RichEditLayoutElementCollection::~RichEditLayoutElementCollection() { DeleteFrom(0); }

RichEditLayoutElementBase* RichEditLayoutElementCollection::GetElement(int32_t index) const {
  CheckListIndex(index, items_.size());
  return items_[static_cast<size_t>(index)].get();
}

void RichEditLayoutElementCollection::AddElement(
    std::unique_ptr<RichEditLayoutElementBase> element) {
  items_.push_back(std::move(element));
}

void RichEditLayoutElementCollection::DeleteFrom(int32_t index) {
  while (static_cast<int32_t>(items_.size()) > index && !items_.empty()) items_.pop_back();
}

bool IRichEditLayoutElement::Supports(RichEditLayoutInterface intf) {
  switch (intf) {
    case RichEditLayoutInterface::PieceTableContainer:
      return AsPieceTableContainer() != nullptr;
    case RichEditLayoutInterface::ParagraphFrameContainer:
      return AsParagraphFrameContainer() != nullptr;
    case RichEditLayoutInterface::RangedLayoutElement:
      return AsRangedLayoutElement() != nullptr;
  }
  return false;
}

Rect RichEditLayoutElementBase::Bounds() {
  if (bounds_ == Rect{}) bounds_ = GetLayoutBounds();
  return bounds_;
}

Rect RichEditLayoutElementBase::GetRelativeBounds(IRichEditLayoutElement& element) {
  const Rect own = Bounds();
  const Rect other = element.Bounds();
  // 64-bit on the way: bounds come from documents.
  const auto left = static_cast<int32_t>(static_cast<int64_t>(own.left) - other.left);
  const auto top = static_cast<int32_t>(static_cast<int64_t>(own.top) - other.top);
  return {left, top, static_cast<int32_t>(static_cast<int64_t>(left) + own.Width()),
          static_cast<int32_t>(static_cast<int64_t>(top) + own.Height())};
}

IRichEditLayoutElement* RichEditLayoutElementBase::GetParentByIntf(
    RichEditLayoutInterface intf) const {
  for (IRichEditLayoutElement* element = Parent(); element; element = element->Parent()) {
    if (element->Supports(intf)) return element;
  }
  return nullptr;
}

RichEditRangedLayoutElementBase::~RichEditRangedLayoutElementBase() = default;

const RichEditFixedRange& RichEditRangedLayoutElementBase::Range() {
  if (!range_) range_ = std::make_unique<RichEditFixedRange>(CreateRange());
  return *range_;
}

CustomPieceTable* FindPieceTable(IRichEditLayoutElement& element) {
  IRichEditLayoutElement* container =
      element.Supports(RichEditLayoutInterface::PieceTableContainer)
          ? &element
          : element.GetParentByIntf(RichEditLayoutInterface::PieceTableContainer);
  return container ? container->AsPieceTableContainer()->GetPieceTable() : nullptr;
}

RichEditFixedRange SpanRanges(const RichEditFixedRange& first, const RichEditFixedRange& last) {
  const int64_t length = static_cast<int64_t>(last.Start()) + last.Length() - first.Start();
  return {first.Start(), static_cast<int32_t>(length)};
}

}  // namespace qw
