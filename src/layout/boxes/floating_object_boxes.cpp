/*
 * Keeps the rectangles of floating objects, their anchors and paragraph frames in step as layout
 * shifts or grows them, and answers their rotation, stacking order and text area. A floating
 * object or frame can own a nested document layout, which has to travel with it, so moves go
 * through one helper that shifts that layout as well. Rotation and z-order are not copied from the
 * model here: they are looked up through the anchor run, and a box without a piece table answers
 * 0. The frame collection relies on paragraph-index order when it drops invalidated frames.
 */
#include "layout/boxes/floating_object_boxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/custom_document_model.h"
#include "model/core/custom_piece_table.h"
#include "model/core/run_base.h"
#include "model/core/unit_converters.h"
#include "model/core/utils_types.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/frame_properties.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"

namespace qw {

namespace {

// Only the bottom edge moves, so the box grows downwards from a fixed top; a negative delta
// shrinks it.
Rect Taller(const Rect& rect, int32_t delta) {
  return {rect.left, rect.top, rect.right, rect.bottom + delta};
}

// The content laid out inside a text box or a frame follows its box.
void MoveLayoutVertically(DocumentLayout* layout, int32_t delta_y) {
  // Only the first page of the nested layout is shifted, and a layout that has no pages yet is
  // left alone.
  if (layout && !layout->Pages().IsEmpty()) layout->Pages().First()->MoveVertically(delta_y);
}

}  // namespace

// Whole turns (0, 360, -720) give no transform, which lets callers skip the matrix altogether. The
// centre is halved in floating point to keep half units: left 10 and width 5 turn about 12.5, not
// 12.
std::optional<TransformMatrix> CreateTransformUnsafe(float angle, const Rect& bounds) {
  if (std::fmod(angle, 360.0f) == 0) return std::nullopt;
  return TransformMatrix::Rotation(angle, bounds.left + bounds.Width() / 2.0,
                                   bounds.top + bounds.Height() / 2.0);
}

FloatingObjectAnchorBox::~FloatingObjectAnchorBox() = default;

// The first run found is kept, and later calls return it whatever piece table they pass. A null
// result is not remembered, so the lookup is then repeated.
RunBase* FloatingObjectAnchorBox::GetFloatingObjectRun(CustomPieceTable& piece_table) {
  if (!anchor_run_) anchor_run_ = GetRun(piece_table);
  return anchor_run_;
}

void FloatingObjectAnchorBox::SetFloatingObjectBox(FloatingObjectBox* value) {
  if (floating_object_box_.Get() == value) return;
  floating_object_box_ = Ref<FloatingObjectBox>(value);
}

// All five rectangles describe the same object and must grow by the same delta, or drawing and
// layout would disagree about its height.
void FloatingObjectAnchorBox::IncreaseHeight(int32_t delta) {
  SetBounds(Taller(Bounds(), delta));
  actual_bounds_ = Taller(actual_bounds_, delta);
  actual_size_bounds_ = Taller(actual_size_bounds_, delta);
  content_bounds_ = Taller(content_bounds_, delta);
  shape_bounds_ = Taller(shape_bounds_, delta);
}

Ref<Box> FloatingObjectAnchorBox::CreateBox() const { return MakeRef<FloatingObjectAnchorBox>(); }

FloatingObjectBox::FloatingObjectBox() = default;
// Defined here because destroying the owned nested layout needs the complete DocumentLayout type,
// and its header itself includes this class's header.
FloatingObjectBox::~FloatingObjectBox() = default;

void FloatingObjectBox::SetDocumentLayout(std::unique_ptr<DocumentLayout> value) {
  if (document_layout_ == value) return;
  document_layout_ = std::move(value);
}

// Shifts the extended bounds by the difference, so their width is kept: with edges 100 and 300,
// SetX(150) gives 150 and 350. The other rectangles stay where they are.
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

// Read from the anchor run at each call, so a change in the model shows at once. A box with no
// piece table, or whose run is not a floating object anchor, ranks as 0.
int32_t FloatingObjectBox::ZOrder() const {
  if (!piece_table_) return 0;
  const auto* anchor = RunAs<FloatingObjectAnchorRun>(GetRun(*piece_table_));
  return anchor ? anchor->FloatingObjectProperties().ZOrder() : 0;
}

int32_t FloatingObjectBox::GetBoxEffectiveRotationAngle() const {
  if (!piece_table_) return 0;
  const auto* anchor = RunAs<FloatingObjectAnchorRun>(GetRun(*piece_table_));
  if (!anchor) return 0;
  const TextBoxContentType* text_box = anchor->Content().TextBox();
  // A text box whose own text is the active piece table counts as unrotated, whatever its shape's
  // rotation says.
  if (text_box && &text_box->PieceTable() == piece_table_->DocumentModel()->ActivePieceTable())
    return 0;
  return anchor->Shape().Rotation();
}

float FloatingObjectBox::GetBoxEffectiveRotationAngleInDegrees() const {
  const int32_t angle = GetBoxEffectiveRotationAngle();
  // Zero also stands for a missing piece table, so this return must come before the dereference
  // below.
  if (angle == 0) return 0;
  return piece_table_->DocumentModel()->UnitConverter().ModelUnitsToDegreeF(angle);
}

Rect FloatingObjectBox::GetTextBoxContentBounds(
    const std::optional<TextBoxMargins>& margins) const {
  if (!margins) return content_bounds_;
  const int32_t left = content_bounds_.left + margins->left;
  const int32_t top = content_bounds_.top + margins->top;
  // Margins wider than the content cannot turn the rectangle inside out. With content from 0 to
  // 100 and margins of 60 and 50, the width would be -10; it becomes 4, giving 60 to 64. The
  // height is held to at least 1 in the same way.
  const int32_t width = std::max(4, content_bounds_.Width() - margins->left - margins->right);
  const int32_t height = std::max(1, content_bounds_.Height() - margins->top - margins->bottom);
  return {left, top, left + width, top + height};
}

std::optional<TransformMatrix> FloatingObjectBox::CreateTransformUnsafe() const {
  // The qw:: prefix is needed: inside the class the member's name hides the free function.
  return qw::CreateTransformUnsafe(rotation_angle_, ActualSizeBounds());
}

std::optional<TransformMatrix> FloatingObjectBox::CreateBackwardTransformUnsafe() const {
  // The negated angle about the same centre undoes the forward transform exactly, apart from
  // rounding.
  return qw::CreateTransformUnsafe(-rotation_angle_, ActualSizeBounds());
}

Point FloatingObjectBox::TransformPointBackward(Point point) const {
  const std::optional<TransformMatrix> backward = CreateBackwardTransformUnsafe();
  return backward ? backward->TransformPoint(point) : point;
}

// Uses the box's own piece table and ignores the argument, so that table must be set; ZOrder and
// the rotation getter check it before calling.
RunBase* FloatingObjectBox::GetRun(CustomPieceTable& /*piece_table*/) const {
  return piece_table_->Runs()[StartPos().run_index];
}

Ref<Box> FloatingObjectBox::CreateBox() const { return MakeRef<FloatingObjectBox>(); }

void FloatingObjectBox::MoveVertically(int32_t delta_y) {
  // Objects with any other vertical placement stay put when the surrounding content moves;
  // MoveVerticallyCore shifts the box without this test.
  if (vertical_placement_ == FloatingObjectVerticalPlacement::Offset) MoveVerticallyCore(delta_y);
}

void FloatingObjectBox::MoveVerticallyCore(int32_t delta_y) {
  Box::MoveVertically(delta_y);
  extended_bounds_ = OffsetRect(extended_bounds_, 0, delta_y);
  content_bounds_ = OffsetRect(content_bounds_, 0, delta_y);
  actual_size_bounds_ = OffsetRect(actual_size_bounds_, 0, delta_y);
  MoveLayoutVertically(document_layout_.get(), delta_y);
}

// A new frame covers a single paragraph, so its first and last index start out equal.
ParagraphFrameBox::ParagraphFrameBox(SimplePieceTable* piece_table, int32_t paragraph_index)
    : piece_table_(piece_table),
      paragraph_index_(paragraph_index),
      last_paragraph_index_(paragraph_index),
      row_collection_(std::make_unique<RowCollection>()) {}

ParagraphFrameBox::~ParagraphFrameBox() = default;

SimpleParagraph* ParagraphFrameBox::GetParagraph() const {
  return piece_table_->Paragraphs()[paragraph_index_];
}

std::unique_ptr<MergedFrameProperties> ParagraphFrameBox::GetFrameProperties() const {
  return GetParagraph()->GetMergedFrameProperties();
}

bool ParagraphFrameBox::HasFrameProperties() const { return GetParagraph()->HasFrameProperties(); }

bool ParagraphFrameBox::IsInCell() const { return GetParagraph()->IsInCell(); }

void ParagraphFrameBox::SetFirstRow(Row* row) { first_row_ = Ref<Row>(row); }

void ParagraphFrameBox::SetDocumentLayout(std::unique_ptr<DocumentLayout> value) {
  if (document_layout_ == value) return;
  document_layout_ = std::move(value);
}

void ParagraphFrameBox::MoveVertically(int32_t delta_y) {
  const std::unique_ptr<MergedFrameProperties> properties =
      piece_table_ && HasFrameProperties() ? GetFrameProperties() : nullptr;
  // Without frame properties only the box's own bounds move; the other rectangles and the nested
  // layout are untouched.
  if (!properties) {
    Box::MoveVertically(delta_y);
    return;
  }
  const ParagraphFrameFormattingInfo& info = properties->Info();
  const ParagraphFrameVerticalPositionAlignment alignment = info.vertical_position_alignment;
  // The frame follows the text only if it is positioned relative to its paragraph, and then only
  // with a non-zero y or with alignment None or Inline. With y 0 and some other alignment it stays
  // in place; with y 20 it moves under any alignment.
  const bool moves = info.vertical_position_type == ParagraphFrameVerticalPositionType::Paragraph &&
                     (info.y != 0 || alignment == ParagraphFrameVerticalPositionAlignment::None ||
                      alignment == ParagraphFrameVerticalPositionAlignment::Inline);
  if (!moves) return;
  Box::MoveVertically(delta_y);
  extended_bounds_ = OffsetRect(extended_bounds_, 0, delta_y);
  content_bounds_ = OffsetRect(content_bounds_, 0, delta_y);
  actual_size_bounds_ = OffsetRect(actual_size_bounds_, 0, delta_y);
  MoveLayoutVertically(document_layout_.get(), delta_y);
}

// The new frame shares the piece table and paragraph index but starts with an empty row collection
// and no nested layout.
Ref<Box> ParagraphFrameBox::CreateBox() const {
  return MakeRef<ParagraphFrameBox>(piece_table_, paragraph_index_);
}

// The casts are unchecked, so a list sorted with this comparer may hold nothing but
// FloatingObjectBox items.
int32_t ZOrderComparer::Compare(const BoxBase& left, const BoxBase& right) const {
  return CompareIntegerValues(static_cast<const FloatingObjectBox&>(left).ZOrder(),
                              static_cast<const FloatingObjectBox&>(right).ZOrder());
}

const ZOrderComparer& ZOrderComparer::Instance() {
  static const ZOrderComparer kComparer;
  return kComparer;
}

int32_t IndexComparer::Compare(const BoxBase& left, const BoxBase& right) const {
  return CompareIntegerValues(static_cast<const ParagraphFrameBox&>(left).ParagraphIndex(),
                              static_cast<const ParagraphFrameBox&>(right).ParagraphIndex());
}

const IndexComparer& IndexComparer::Instance() {
  static const IndexComparer kComparer;
  return kComparer;
}

void FloatingObjectBoxList::SortByZOrder() { Sort(ZOrderComparer::Instance()); }

void ParagraphFrameBoxList::SortByParagraphIndex() { Sort(IndexComparer::Instance()); }

void ParagraphFrameBoxCollection::ExportTo(IDocumentLayoutExporter& exporter) {
  for (int32_t i = 0; i < Count(); ++i) exporter.ExportParagraphFrameBox(*GetItem(i));
}

void ParagraphFrameBoxCollection::MoveVertically(int32_t delta_y) {
  for (int32_t i = 0; i < Count(); ++i) GetItem(i)->MoveVertically(delta_y);
}

// The frame is the left operand, giving the search the sign of the frame's position relative to
// the sought paragraph.
int32_t ParagraphIndexComparer::CompareTo(const BoxBase& frame) const {
  return CompareIntegerValues(static_cast<const ParagraphFrameBox&>(frame).ParagraphIndex(),
                              paragraph_index);
}

// Removes the frames of paragraphs from..to, both ends included. The binary search needs the
// collection to be in ascending paragraph order. With frames at 2, 5 and 9, clearing 4..6 starts
// at position 1 and removes only 5.
void ParagraphFrameBoxCollection::ClearInvalidatedParagraphFrames(int32_t from, int32_t to) {
  const ParagraphIndexComparer at_from{from};
  const BinarySearchResult start =
      BinarySearchIndex(Count(), [&](int32_t i) { return at_from.CompareTo(*GetItem(i)); });
  // Nothing to do when no frame lies at or after `from`, or the next one is already past `to`:
  // clearing 6..8 among 2, 5 and 9 stops here.
  if (!start.found && (start.index >= Count() || GetItem(start.index)->ParagraphIndex() > to))
    return;
  // The maximum value means no upper limit, so the whole tail goes without comparing indexes.
  if (to == std::numeric_limits<int32_t>::max()) {
    while (Count() > start.index) Delete(Count() - 1);
    return;
  }
  // Runs backwards so that a deletion does not shift the positions still to be visited.
  for (int32_t i = Count() - 1; i >= start.index; --i)
    if (GetItem(i)->ParagraphIndex() <= to) Delete(i);
}

}  // namespace qw
