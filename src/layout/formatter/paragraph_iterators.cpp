/*
 * Walks a paragraph's visible characters run by run and tells where its text may or must be cut
 * into boxes. The position is a run index and an offset in that run, with the run's text start and
 * last offset cached beside it, so every move to another run has to refresh them. Cuts are offered
 * between ideographs and at changes of text direction, the direction levels being worked out on
 * first use. A second iterator walks the same characters over boxes that exist already and keeps a
 * box index in step.
 */
#include "layout/formatter/paragraph_iterators.h"

#include "layout/boxes/row.h"
#include "layout/boxes/row_bidi.h"
#include "layout/formatter/ideographic_breaks.h"
#include "model/core/chunked_string_builder.h"
#include "model/document/layout_dependent_runs.h"
#include "model/document/model_tiers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/frame_properties.h"
#include "model/story/inline_picture_run.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"
#include "platform/fonts/bidi_levels.h"

namespace qw {

ParagraphIteratorBase::ParagraphIteratorBase(Paragraph& paragraph, PieceTable& piece_table,
                                             const VisibleTextFilterBase& visible_text_filter)
    : paragraph_(paragraph), piece_table_(piece_table), visible_text_filter_(visible_text_filter) {
  end_run_index_ = visible_text_filter_.FindVisibleParagraphRunForward(paragraph.LastRunIndex());
  // The position is reset before the run is set, as the assignment would otherwise wipe out the
  // run index.
  position_ = FormatterPosition(0, 0, 0);
  SetRunIndexCore(visible_text_filter_.FindVisibleRunForward(paragraph.FirstRunIndex()));
}

// Leaves the offset alone, so callers set it themselves. max_offset_ is the last valid offset: 4
// for a run of length 5, and -1 for an empty run, which Next therefore leaves at once.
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

namespace {

// Runs whose characters are the text itself: not a mark, object, separator or field placeholder.
bool IsPlainTextRun(const RunBase* run) {
  return RunIs<TextRun>(run) && !RunIs<SeparatorTextRun>(run) &&
         !RunIs<LayoutDependentTextRun>(run);
}

bool IsHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

// Expects a high and a low half, in that order. D842 and DFB7 give 0x10000 + (0x42 << 10) + 0x3B7
// = 0x20BB7.
char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
         (static_cast<char32_t>(low) - 0xDC00);
}

}  // namespace

bool ParagraphIteratorBase::IsAtIdeographicBreak() const {
  if (IsEnd() || !IsPlainTextRun(CurrentRun())) return false;
  const ChunkedStringBuilder& text = piece_table_.TextBuffer();
  const char16_t current = CurrentChar();
  // Never between the halves of a surrogate pair.
  if (IsLowSurrogate(current)) return false;
  int32_t before_run = position_.run_index;
  int32_t before_offset = position_.offset - 1;
  // At the start of a run the character before is the last one of the previous visible run. If
  // that run lies before the paragraph there is nothing to break from.
  if (before_offset < 0) {
    before_run = visible_text_filter_.GetPrevVisibleRunIndex(position_.run_index);
    if (before_run < paragraph_.FirstRunIndex()) return false;
    before_offset = piece_table_.Runs()[before_run]->Length() - 1;
  }
  const RunBase* run_before = piece_table_.Runs()[before_run];
  // An empty run yields offset -1 here, and a mark, object or field next to the text gives no
  // ideographic break either.
  if (before_offset < 0 || !IsPlainTextRun(run_before)) return false;
  const int32_t before_index = run_before->StartIndex() + before_offset;
  const char16_t before = text.Chars(before_index);
  // A quick test on single code units; the surrogate halves are only joined once at least one side
  // qualifies.
  if (!MayBreakIdeographically(before) && !MayBreakIdeographically(current)) return false;
  char32_t before_code = before;
  if (IsLowSurrogate(before) && before_offset > 0 && IsHighSurrogate(text.Chars(before_index - 1)))
    before_code = CombineSurrogates(text.Chars(before_index - 1), before);
  char32_t current_code = current;
  // A pair is joined only when both halves lie in the same run, so the next unit is read just when
  // the offset is not the run's last.
  if (IsHighSurrogate(current) && position_.offset < max_offset_) {
    const char16_t low = text.Chars(run_start_index_ + position_.offset + 1);
    if (IsLowSurrogate(low)) current_code = CombineSurrogates(current, low);
  }
  return IsIdeographicBreak(before_code, current_code);
}

void ParagraphIteratorBase::ResolveLevels() const {
  // Set before any return, so that a paragraph without right-to-left text is examined once; its
  // levels_ stay empty, which means no cuts.
  levels_resolved_ = true;
  const bool right_to_left = paragraph_.RightToLeft();
  if (!right_to_left && !ParagraphHasRightToLeftText(paragraph_)) return;
  const uint8_t level = right_to_left ? kRightToLeftLevel : GetParagraphBidiLevel(paragraph_);
  const ChunkedStringBuilder& buffer = piece_table_.TextBuffer();
  const int32_t first = paragraph_.FirstRunIndex();
  const int32_t last = std::min(paragraph_.LastRunIndex(), piece_table_.Runs().Count() - 1);
  if (first < 0 || last < first) return;
  std::u16string text;
  level_run_starts_.reserve(static_cast<size_t>(last - first + 1));
  for (int32_t i = first; i <= last; ++i) {
    const RunBase* run = piece_table_.Runs()[i];
    // Every run gets an entry, hidden and empty ones included, so that the list can be indexed by
    // run number within the paragraph. Runs of length 3, 1 and 4 start at 0, 3 and 4.
    level_run_starts_.push_back(static_cast<int32_t>(text.size()));
    const int32_t length = std::max(0, run->Length());
    if (!IsPlainTextRun(run)) {
      // Marks, objects and fields count as one neutral each, as in the row's ordering.
      text.append(static_cast<size_t>(length), u'\uFFFC');
      continue;
    }
    for (int32_t k = 0; k < length; ++k) text.push_back(buffer.Chars(run->StartIndex() + k));
  }
  levels_ = ResolveBidiLevels(text, level);
}

bool ParagraphIteratorBase::CutsAtBidiLevels() const {
  if (!levels_resolved_) ResolveLevels();
  return !levels_.empty();
}

bool ParagraphIteratorBase::IsAtBidiLevelChange() const {
  // A run's start already begins a box.
  if (position_.offset <= 0 || !CutsAtBidiLevels() || IsEnd() || !IsPlainTextRun(CurrentRun()))
    return false;
  // Translates the position into an index of levels_. With run starts 0, 3 and 4, offset 2 in the
  // third run is index 6, and its level is compared with that at index 5.
  const int32_t run = position_.run_index - paragraph_.FirstRunIndex();
  if (run < 0 || run >= static_cast<int32_t>(level_run_starts_.size())) return false;
  const auto index = static_cast<size_t>(level_run_starts_[static_cast<size_t>(run)]) +
                     static_cast<size_t>(position_.offset);
  if (index >= levels_.size()) return false;
  return levels_[index] != levels_[index - 1];
}

// The box index in pos is not taken over; ParagraphBoxIterator::SetPosition adds it afterwards.
void ParagraphIteratorBase::SetPositionCore(const FormatterPosition& pos) {
  SetRunIndexCore(pos.run_index);
  position_.offset = pos.offset;
}

void ParagraphIteratorBase::SetPosition(int32_t run_index, int32_t offset) {
  SetRunIndexCore(run_index);
  position_.offset = offset;
}

// Steps to the next run whether it is visible or not; skipping hidden runs and stopping at the end
// is up to Next.
void ParagraphIteratorBase::NextRun() {
  SetRunIndexCore(position_.run_index + 1);
  position_.offset = 0;
}

ParagraphIteratorResult ParagraphIteratorBase::Next() {
  // For a run of length 3, two calls return Success at offsets 1 and 2, and the third goes on to
  // the next visible run at offset 0.
  if (position_.offset < max_offset_) {
    NextOffset();
    return ParagraphIteratorResult::Success;
  }
  // The end is tested before each step, so a series of hidden runs cannot carry the position past
  // it.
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

// Needs a visible run before the current one, since the index found is used directly to look up
// its length.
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

// Null when the paragraph has no box collection or the index is out of range, so callers test the
// result.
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
  // A box's end offset is inclusive: for a box over offsets 0 to 4 the index moves on when the
  // offset reaches 5. A change of run moves it too, because a box ends with its run.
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
  // Stepping back over a box's start enters the box before. In a box starting at offset 5, going
  // back from 6 stays in it, while going back from 5 gives offset 4 and the previous index.
  pos.box_index = box && pos.offset < box->StartPos().offset ? BoxIndex() - 1 : BoxIndex();
  return pos;
}

void ParagraphBoxIterator::NextBoxCore() {
  // Stops at the last box, so the index stays valid after the paragraph's end is reached.
  if (boxes_ && BoxIndex() < boxes_->Count() - 1) ++Position().box_index;
}

void ParagraphBoxIterator::NextBox() {
  NextBoxCore();
  // The base call keeps the box index just advanced; this class's own SetPosition would replace it
  // with the one stored in StartPos. On the last box this returns to that box's start.
  if (const Box* box = CurrentBox()) ParagraphIteratorBase::SetPosition(box->StartPos());
}

void ParagraphBoxIterator::SetNextPosition(const FormatterPosition& prev_position) {
  // Moves one character on within the same run and box, so prev_position should not be the last
  // character of either.
  SetPosition(FormatterPosition(prev_position.run_index, prev_position.offset + 1,
                                prev_position.box_index));
}

}  // namespace qw
