#include "layout/boxes/row.h"

#include <algorithm>

#include "base/exception.h"

#include "layout/boxes/piece_measures.h"
#include "model/story/simple_paragraph.h"

namespace qw {

SimpleRow::SimpleRow() = default;
// The decorations go before the boxes they point into.
SimpleRow::~SimpleRow() { extended_boxes_.reset(); }

void SimpleRow::SetParagraph(CustomParagraph* value) {
  if (!value) throw Exception(u"Bad Paragraph");
  paragraph_ = value;
}

void SimpleRow::SetHeight(int32_t value) {
  if (value < 0) throw Exception(u"Height < 0!");
  Rect bounds = Bounds();
  bounds.bottom = bounds.top + value;
  SetBounds(bounds);
}

SimpleRowExtendedBoxes& SimpleRow::ExtendedBoxes() {
  if (!extended_boxes_) extended_boxes_ = CreateExtendedBoxes();
  return *extended_boxes_;
}

std::unique_ptr<SimpleRowExtendedBoxes> SimpleRow::CreateExtendedBoxes() const {
  return std::make_unique<SimpleRowExtendedBoxes>();
}

int32_t SimpleRow::FindLastNonSpaceBoxIndex(const BoxCollection& boxes, int32_t start_index) {
  const int32_t start = std::max(start_index, 0);
  for (int32_t i = boxes.Count() - 1; i >= start; --i)
    if (!boxes.GetItem(i)->IsSpaceBox()) return i;
  return start - 1;
}

bool SimpleRow::IsVisible() const { ThrowNotImplementedException(); }

std::u16string SimpleRow::GetText(SimplePieceTable& /*table*/) const {
  throw Exception(u"Row.GetText");
}

RunBase* SimpleRow::GetRun(CustomPieceTable& /*piece_table*/) const {
  throw Exception(u"Row.GetRun");
}

Ref<Box> SimpleRow::CreateBox() const { ThrowInternalException(); }

FormatterPosition SimpleRow::GetFirstFormatterPosition() const {
  return boxes_.IsEmpty() ? FormatterPosition::MaxValue()
                          : boxes_.First()->GetFirstFormatterPosition();
}

FormatterPosition SimpleRow::GetLastFormatterPosition() const {
  return boxes_.IsEmpty() ? FormatterPosition::MaxValue()
                          : boxes_.Last()->GetLastFormatterPosition();
}

DocumentModelPosition SimpleRow::GetFirstPosition(CustomPieceTable& piece_table) const {
  return boxes_.IsEmpty() ? DocumentModelPosition::MaxValue()
                          : boxes_.First()->GetFirstPosition(piece_table);
}

DocumentModelPosition SimpleRow::GetLastPosition(CustomPieceTable& piece_table) const {
  return boxes_.IsEmpty() ? DocumentModelPosition::MaxValue()
                          : boxes_.Last()->GetLastPosition(piece_table);
}

void SimpleRow::MoveVertically(int32_t delta_y) {
  Box::MoveVertically(delta_y);
  boxes_.MoveVertically(delta_y);
  if (auto* underlines = InnerUnderlines()) underlines->MoveVertically(delta_y);
  if (auto* strikeouts = InnerStrikeouts()) strikeouts->MoveVertically(delta_y);
}

Row::~Row() = default;

void Row::SetNumberingListBox(NumberingListBox* value) {
  if (numbering_list_box_.Get() == value) return;
  numbering_list_box_ = Ref<NumberingListBox>(value);
}

std::unique_ptr<SimpleRowExtendedBoxes> Row::CreateExtendedBoxes() const {
  return std::make_unique<RowExtendedBoxes>();
}

void Row::MoveVertically(int32_t delta_y) {
  SimpleRow::MoveVertically(delta_y);
  if (auto* areas = InnerHighlightAreas()) areas->MoveVertically(delta_y);
  if (auto* areas = InnerFieldHighlightAreas()) areas->MoveVertically(delta_y);
  if (auto* areas = InnerRangePermissionHighlightAreas()) areas->MoveVertically(delta_y);
  if (numbering_list_box_) numbering_list_box_->MoveVertically(delta_y);
}

Box* SimpleParagraphBoxCollection::GetBox(const BoxInfo& box_info) const {
  for (int32_t i = 0; i < Count(); ++i) {
    Box* box = GetItem(i);
    if (box->StartPos() == box_info.start_pos && box->EndPos() == box_info.end_pos) return box;
  }
  return nullptr;
}

SimpleParagraphBoxCollection::SimpleParagraphBoxCollection() = default;

SimpleParagraphBoxCollection::~SimpleParagraphBoxCollection() {
  // Rows may hold the boxes on.
  SetPositionBase(tail_from_, Count(), false);
}

void SimpleParagraphBoxCollection::SetPositionBase(int32_t first, int32_t last, bool tail) {
  const BoxPositionBase* base = tail ? &tail_base_ : nullptr;
  for (int32_t i = first; i < last; ++i) GetItem(i)->SetPositionBase(base);
}

void SimpleParagraphBoxCollection::Add(Box* box) {
  const bool in_tail = tail_from_ < Count();
  box_collection_.Add(box);
  if (in_tail)
    box->SetPositionBase(&tail_base_);
  else
    tail_from_ = Count();
}

void SimpleParagraphBoxCollection::ReplaceWithLast(int32_t first, int32_t last, int32_t from) {
  const int32_t count = Count();
  const int32_t moved_in = count - from;
  const int32_t dropped = last - first;
  SetPositionBase(std::max(first, tail_from_), last, false);
  // Where the tail's first box is after the replacement.
  int32_t tail_from = count - dropped;  // none: the tail began among the boxes moved in
  if (tail_from_ <= first)
    tail_from = tail_from_;
  else if (tail_from_ < last)
    tail_from = first + moved_in;
  else if (tail_from_ < from)
    tail_from = tail_from_ - dropped + moved_in;
  box_collection_.ReplaceWithLast(first, last, from);
  for (int32_t i = first; i < first + moved_in; ++i)
    GetItem(i)->SetPositionBase(i >= tail_from ? &tail_base_ : nullptr);
  tail_from_ = tail_from;
}

bool SimpleParagraphBoxCollection::OffsetTailRunOffsets(int32_t run_index, int32_t delta) {
  const int32_t stored = run_index - tail_base_.run_index;
  if (tail_base_.offset != 0 && tail_base_.shifted_run != stored) return false;
  tail_base_.shifted_run = stored;
  tail_base_.offset += delta;
  return true;
}

void SimpleParagraphBoxCollection::SetTailFrom(int32_t value) {
  CheckListIndex(value, static_cast<size_t>(Count()) + 1);
  if (value < tail_from_)
    SetPositionBase(value, tail_from_, true);
  else
    SetPositionBase(tail_from_, value, false);
  tail_from_ = value;
}

void SimpleParagraphBoxCollection::SetParagraphStartRunIndex(int32_t value) {
  if (value == paragraph_start_run_index_) return;
  if (IsValid()) OffsetRunIndices(value - paragraph_start_run_index_);
  paragraph_start_run_index_ = value;
}

void SimpleParagraphBoxCollection::Clear() {
  SetPositionBase(tail_from_, Count(), false);
  box_collection_.Clear();
  tail_from_ = 0;
  tail_base_ = {};
  paragraph_start_run_index_ = -1;
  source_.reset();
  ForgetPieceMeasures();
  right_to_left_text_.reset();
}

void SimpleParagraphBoxCollection::InvalidateBoxes() {
  paragraph_start_run_index_ = -1;
  source_.reset();
  ForgetPieceMeasures();
  right_to_left_text_.reset();
}

void SimpleParagraphBoxCollection::InvalidateBoxesAfterEdit() {
  paragraph_start_run_index_ = -1;
  right_to_left_text_.reset();
}

PieceMeasures& SimpleParagraphBoxCollection::GetPieceMeasures() {
  if (!piece_measures_) piece_measures_ = std::make_unique<PieceMeasures>();
  return *piece_measures_;
}

void SimpleParagraphBoxCollection::ForgetPieceMeasures() { piece_measures_.reset(); }

std::unique_ptr<PieceMeasures> SimpleParagraphBoxCollection::TakePieceMeasures() {
  return std::move(piece_measures_);
}

void SimpleParagraphBoxCollection::SetPieceMeasures(std::unique_ptr<PieceMeasures> value) {
  piece_measures_ = std::move(value);
}

void SimpleParagraphBoxCollection::OffsetRunIndices(int32_t delta) {
  for (int32_t i = 0; i < tail_from_; ++i) GetItem(i)->OffsetRunIndices(delta);
  OffsetTailRunIndices(delta);
  // The source's runs are where the boxes are.
  if (source_) source_->first_run_index += delta;
}

void ParagraphBoxCollection::SetNumberingListBox(NumberingListBox* value) {
  if (numbering_list_box_.Get() == value) return;
  numbering_list_box_ = Ref<NumberingListBox>(value);
}

bool ParagraphBoxCollection::IsValid() const {
  return SimpleParagraphBoxCollection::IsValid() && !contains_layout_dependent_box_;
}

void ParagraphBoxCollection::Add(Box* box) {
  SimpleParagraphBoxCollection::Add(box);
  if (box->IsLayoutDependentTextBox()) contains_layout_dependent_box_ = true;
  if (box->IsFloatingObjectAnchorBox()) contains_floating_object_anchor_box_ = true;
}

void ParagraphBoxCollection::Clear() {
  SimpleParagraphBoxCollection::Clear();
  numbering_list_box_.Reset();
  contains_layout_dependent_box_ = false;
  contains_floating_object_anchor_box_ = false;
}

void ParagraphBoxCollection::InvalidateBoxes() {
  SimpleParagraphBoxCollection::InvalidateBoxes();
  numbering_list_box_.Reset();
}

void ParagraphBoxCollection::InvalidateBoxesAfterEdit() {
  SimpleParagraphBoxCollection::InvalidateBoxesAfterEdit();
  numbering_list_box_.Reset();
}

void ParagraphBoxCollection::OffsetRunIndices(int32_t delta) {
  SimpleParagraphBoxCollection::OffsetRunIndices(delta);
  if (numbering_list_box_) numbering_list_box_->OffsetRunIndices(delta);
}

void RegisterParagraphBoxCollections() {
  RegisterParagraphBoxCollectionFactory(
      [](bool full_tier) -> std::unique_ptr<IParagraphBoxCollection> {
        if (full_tier) return std::make_unique<ParagraphBoxCollection>();
        return std::make_unique<SimpleParagraphBoxCollection>();
      });
}

SimpleParagraphBoxCollection* BoxCollectionOf(const SimpleParagraph& paragraph) {
  // Only the factory above makes the caches paragraphs hold.
  return static_cast<SimpleParagraphBoxCollection*>(paragraph.BoxCollection());
}

}  // namespace qw
