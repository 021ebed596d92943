#include "layout/formatter/paragraph_iterators.h"

#include "layout/boxes/row.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/model_tiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/frame_properties.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"

namespace qw {

ParagraphIteratorBase::ParagraphIteratorBase(Paragraph& paragraph, PieceTable& piece_table,
                                             const VisibleTextFilterBase& visible_text_filter)
    : paragraph_(paragraph), piece_table_(piece_table), visible_text_filter_(visible_text_filter) {
  end_run_index_ = visible_text_filter_.FindVisibleParagraphRunForward(paragraph.LastRunIndex());
  position_ = FormatterPosition(0, 0, 0);
  SetRunIndexCore(visible_text_filter_.FindVisibleRunForward(paragraph.FirstRunIndex()));
}

void ParagraphIteratorBase::SetRunIndexCore(int32_t run_index) {
  position_.run_index = run_index;
  const RunBase* run = piece_table_.Runs()[run_index];
  max_offset_ = run->Length() - 1;
  run_start_index_ = run->StartIndex();
}

char16_t ParagraphIteratorBase::CurrentChar() const {
  return piece_table_.TextBuffer().Chars(run_start_index_ + position_.offset);
}

RunBase* ParagraphIteratorBase::CurrentRun() const {
  return piece_table_.Runs()[position_.run_index];
}

bool ParagraphIteratorBase::IsParagraphMarkRun() const { return RunIs<ParagraphRun>(CurrentRun()); }

bool ParagraphIteratorBase::IsInlinePictureRun() const {
  return RunIs<InlinePictureRun>(CurrentRun());
}

bool ParagraphIteratorBase::IsFloatingObjectAnchorRun() const {
  return RunIs<FloatingObjectAnchorRun>(CurrentRun());
}

bool ParagraphIteratorBase::IsParagraphFrame() const {
  const auto* paragraph = AsSimpleParagraph(CurrentRun()->Paragraph());
  const std::unique_ptr<MergedFrameProperties> frame = paragraph->GetMergedFrameProperties();
  return frame && frame->IsParagraphFrame();
}

void ParagraphIteratorBase::SetPositionCore(const FormatterPosition& pos) {
  SetRunIndexCore(pos.run_index);
  position_.offset = pos.offset;
}

void ParagraphIteratorBase::SetPosition(int32_t run_index, int32_t offset) {
  SetRunIndexCore(run_index);
  position_.offset = offset;
}

void ParagraphIteratorBase::NextRun() {
  SetRunIndexCore(position_.run_index + 1);
  position_.offset = 0;
}

ParagraphIteratorResult ParagraphIteratorBase::Next() {
  if (position_.offset < max_offset_) {
    NextOffset();
    return ParagraphIteratorResult::Success;
  }
  do {
    if (IsEnd()) return ParagraphIteratorResult::Finished;
    NextRun();
  } while (!visible_text_filter_.IsRunVisible(position_.run_index));
  return IsEnd() ? ParagraphIteratorResult::Finished : ParagraphIteratorResult::RunFinished;
}

FormatterPosition ParagraphIteratorBase::GetCurrentPosition() const {
  return FormatterPosition(position_.run_index, position_.offset, 0);
}

FormatterPosition ParagraphIteratorBase::GetPreviousPosition() const {
  return position_.offset > 0 ? GetPreviousOffsetPosition() : GetPreviousVisibleRunPosition();
}

FormatterPosition ParagraphIteratorBase::GetPreviousVisibleRunPosition() const {
  const int32_t run = visible_text_filter_.GetPrevVisibleRunIndex(position_.run_index);
  return FormatterPosition(run, piece_table_.Runs()[run]->Length() - 1, 0);
}

FormatterPosition ParagraphIteratorBase::GetPreviousOffsetPosition() const {
  return FormatterPosition(position_.run_index, position_.offset - 1, 0);
}

ParagraphBoxIterator::ParagraphBoxIterator(Paragraph& paragraph, PieceTable& piece_table,
                                           const VisibleTextFilterBase& visible_text_filter)
    : ParagraphIteratorBase(paragraph, piece_table, visible_text_filter),
      boxes_(BoxCollectionOf(paragraph)) {}

Box* ParagraphBoxIterator::CurrentBox() const {
  const int32_t index = BoxIndex();
  if (!boxes_ || index < 0 || index >= boxes_->Count()) return nullptr;
  return boxes_->GetItem(index);
}

void ParagraphBoxIterator::SetPosition(const FormatterPosition& pos) {
  SetPositionCore(pos);
  Position().box_index = pos.box_index;
}

ParagraphIteratorResult ParagraphBoxIterator::Next() {
  const ParagraphIteratorResult result = ParagraphIteratorBase::Next();
  const Box* box = CurrentBox();
  if (result != ParagraphIteratorResult::Success || (box && Offset() > box->EndPos().offset))
    NextBoxCore();
  return result;
}

FormatterPosition ParagraphBoxIterator::GetPreviousVisibleRunPosition() const {
  FormatterPosition pos = ParagraphIteratorBase::GetPreviousVisibleRunPosition();
  pos.box_index = BoxIndex() - 1;
  return pos;
}

FormatterPosition ParagraphBoxIterator::GetPreviousOffsetPosition() const {
  FormatterPosition pos = ParagraphIteratorBase::GetPreviousOffsetPosition();
  const Box* box = CurrentBox();
  pos.box_index = box && pos.offset < box->StartPos().offset ? BoxIndex() - 1 : BoxIndex();
  return pos;
}

void ParagraphBoxIterator::NextBoxCore() {
  if (boxes_ && BoxIndex() < boxes_->Count() - 1) ++Position().box_index;
}

void ParagraphBoxIterator::NextBox() {
  NextBoxCore();
  if (const Box* box = CurrentBox()) ParagraphIteratorBase::SetPosition(box->StartPos());
}

void ParagraphBoxIterator::SetNextPosition(const FormatterPosition& prev_position) {
  SetPosition(FormatterPosition(prev_position.run_index, prev_position.offset + 1,
                                prev_position.box_index));
}

}  // namespace qw
