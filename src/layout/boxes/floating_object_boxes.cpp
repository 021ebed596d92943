#include "layout/boxes/floating_object_boxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/boxes/document_layout.h"
#include "model/core/custom_piece_table.h"
#include "model/core/run_base.h"
#include "model/core/utils_types.h"

namespace qw {

namespace {

Rect Taller(const Rect& rect, int32_t delta) {
  return {rect.left, rect.top, rect.right, rect.bottom + delta};
}

}  // namespace

int32_t CompareIntegerValues(int32_t a, int32_t b) {
  if (a < b) return -1;
  return a > b ? 1 : 0;
}

std::optional<TransformMatrix> CreateTransformUnsafe(float angle, const Rect& bounds) {
  if (std::fmod(angle, 360.0f) == 0) return std::nullopt;
  return TransformMatrix::Rotation(angle, bounds.left + bounds.Width() / 2.0,
                                   bounds.top + bounds.Height() / 2.0);
}

FloatingObjectAnchorBox::~FloatingObjectAnchorBox() = default;

RunBase* FloatingObjectAnchorBox::GetFloatingObjectRun(CustomPieceTable& piece_table) {
  if (!anchor_run_) anchor_run_ = GetRun(piece_table);
  return anchor_run_;
}

void FloatingObjectAnchorBox::SetFloatingObjectBox(FloatingObjectBox* value) {
  if (floating_object_box_.Get() == value) return;
  floating_object_box_ = Ref<FloatingObjectBox>(value);
}

void FloatingObjectAnchorBox::IncreaseHeight(int32_t delta) {
  SetBounds(Taller(Bounds(), delta));
  actual_bounds_ = Taller(actual_bounds_, delta);
  actual_size_bounds_ = Taller(actual_size_bounds_, delta);
  content_bounds_ = Taller(content_bounds_, delta);
  shape_bounds_ = Taller(shape_bounds_, delta);
}

Ref<Box> FloatingObjectAnchorBox::CreateBox() const { return MakeRef<FloatingObjectAnchorBox>(); }

FloatingObjectBox::FloatingObjectBox() = default;
FloatingObjectBox::~FloatingObjectBox() = default;

void FloatingObjectBox::SetDocumentLayout(std::unique_ptr<DocumentLayout> value) {
  if (document_layout_ == value) return;
  document_layout_ = std::move(value);
}

void FloatingObjectBox::SetX(int32_t value) {
  extended_bounds_ = OffsetRect(extended_bounds_, value - extended_bounds_.left, 0);
}

void FloatingObjectBox::SetY(int32_t value) {
  extended_bounds_ = OffsetRect(extended_bounds_, 0, value - extended_bounds_.top);
}

void FloatingObjectBox::IncreaseHeight(int32_t delta) {
  SetBounds(Taller(Bounds(), delta));
  actual_size_bounds_ = Taller(actual_size_bounds_, delta);
  extended_bounds_ = Taller(extended_bounds_, delta);
  content_bounds_ = Taller(content_bounds_, delta);
}

int32_t FloatingObjectBox::ZOrder() const {
  if (!piece_table_) return 0;
  const auto* ordered = dynamic_cast<const IZOrderedObject*>(GetRun(*piece_table_));
  return ordered ? ordered->ZOrder() : 0;
}

Rect FloatingObjectBox::GetTextBoxContentBounds(
    const std::optional<TextBoxMargins>& margins) const {
  if (!margins) return content_bounds_;
  const int32_t left = content_bounds_.left + margins->left;
  const int32_t top = content_bounds_.top + margins->top;
  const int32_t width = std::max(4, content_bounds_.Width() - margins->left - margins->right);
  const int32_t height = std::max(1, content_bounds_.Height() - margins->top - margins->bottom);
  return {left, top, left + width, top + height};
}

std::optional<TransformMatrix> FloatingObjectBox::CreateTransformUnsafe() const {
  return qw::CreateTransformUnsafe(rotation_angle_, ActualSizeBounds());
}

std::optional<TransformMatrix> FloatingObjectBox::CreateBackwardTransformUnsafe() const {
  return qw::CreateTransformUnsafe(-rotation_angle_, ActualSizeBounds());
}

Point FloatingObjectBox::TransformPointBackward(Point point) const {
  const std::optional<TransformMatrix> backward = CreateBackwardTransformUnsafe();
  return backward ? backward->TransformPoint(point) : point;
}

RunBase* FloatingObjectBox::GetRun(CustomPieceTable& /*piece_table*/) const {
  return piece_table_->Runs()[StartPos().run_index];
}

Ref<Box> FloatingObjectBox::CreateBox() const { return MakeRef<FloatingObjectBox>(); }

void FloatingObjectBox::MoveVertically(int32_t delta_y) {
  if (vertical_placement_ == FloatingObjectVerticalPlacement::Offset) MoveVerticallyCore(delta_y);
}

void FloatingObjectBox::MoveVerticallyCore(int32_t delta_y) {
  Box::MoveVertically(delta_y);
  extended_bounds_ = OffsetRect(extended_bounds_, 0, delta_y);
  content_bounds_ = OffsetRect(content_bounds_, 0, delta_y);
  actual_size_bounds_ = OffsetRect(actual_size_bounds_, 0, delta_y);
  // The content of a text box follows the box.
  if (document_layout_ && !document_layout_->Pages().IsEmpty())
    document_layout_->Pages().First()->MoveVertically(delta_y);
}

ParagraphFrameBox::ParagraphFrameBox(CustomPieceTable* piece_table, int32_t paragraph_index)
    : piece_table_(piece_table),
      paragraph_index_(paragraph_index),
      last_paragraph_index_(paragraph_index),
      row_collection_(std::make_unique<RowCollection>()) {}

ParagraphFrameBox::~ParagraphFrameBox() = default;

Ref<Box> ParagraphFrameBox::CreateBox() const {
  return MakeRef<ParagraphFrameBox>(piece_table_, paragraph_index_);
}

void FloatingObjectBoxList::SortByZOrder() {
  std::vector<Ref<Box>> items;
  while (Count() > 0) items.push_back(Extract(0));
  std::stable_sort(items.begin(), items.end(), [](const Ref<Box>& a, const Ref<Box>& b) {
    return static_cast<FloatingObjectBox&>(*a).ZOrder() <
           static_cast<FloatingObjectBox&>(*b).ZOrder();
  });
  for (const auto& item : items) Add(item.Get());
}

void ParagraphFrameBoxList::SortByParagraphIndex() {
  std::vector<Ref<Box>> items;
  while (Count() > 0) items.push_back(Extract(Count() - 1));
  std::reverse(items.begin(), items.end());
  std::stable_sort(items.begin(), items.end(), [](const Ref<Box>& a, const Ref<Box>& b) {
    return static_cast<ParagraphFrameBox&>(*a).ParagraphIndex() <
           static_cast<ParagraphFrameBox&>(*b).ParagraphIndex();
  });
  for (const auto& item : items) Add(item.Get());
}

void ParagraphFrameBoxCollection::ExportTo(IDocumentLayoutExporter& exporter) {
  for (int32_t i = 0; i < Count(); ++i) exporter.ExportParagraphFrameBox(*GetItem(i));
}

void ParagraphFrameBoxCollection::MoveVertically(int32_t delta_y) {
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->MoveVertically(delta_y);
}

void ParagraphFrameBoxCollection::ClearInvalidatedParagraphFrames(int32_t from, int32_t to) {
  const SearchResult start = BinarySearchIndex(
      Count(), [&](int32_t i) { return CompareIntegerValues(GetItem(i)->ParagraphIndex(), from); });
  if (!start.found && (start.index >= Count() || GetItem(start.index)->ParagraphIndex() > to))
    return;
  if (to == std::numeric_limits<int32_t>::max()) {
    while (Count() > start.index) Delete(Count() - 1);
    return;
  }
  for (int32_t i = Count() - 1; i >= start.index; --i)
    if (GetItem(i)->ParagraphIndex() <= to) Delete(i);
}

}  // namespace qw
