/*
 * Walks one word twice: the main iterator runs over it to collect the text and find its end, then
 * this iterator, still at the first character, counts along it to turn the service's numbers into
 * positions. Next and CurrentChar afterwards replay the word and show a mark at each of these
 * positions before the real character.
 */
#include "layout/formatter/syllable_box_iterator.h"

#include <algorithm>

namespace qw {

SyllableBoxIterator::SyllableBoxIterator(ParagraphBoxIterator& iterator,
                                         IHyphenationService* hyphenation_service)
    : ParagraphBoxIterator(iterator.GetParagraph(), iterator.GetPieceTable(),
                           iterator.VisibleTextFilter()),
      iterator_(iterator),
      hyphenation_service_(hyphenation_service) {
  ParagraphBoxIterator::SetPosition(iterator.GetCurrentPosition());
  HyphenateCurrentWord();
}

std::u16string SyllableBoxIterator::GetCurrentWord() {
  std::u16string word;
  bool too_long = false;
  while (!iterator_.IsEnd()) {
    // The ideographic test waits for a first character, so a word that begins at such a break
    // still takes one and the main iterator moves on.
    const char16_t ch = iterator_.CurrentChar();
    // East Asian text ends the word where a line may break in it.
    if (IsEndOfWord(ch) || (!word.empty() && iterator_.IsAtIdeographicBreak())) break;
    // The 101st character sets too_long; later ones are skipped without being stored, while
    // end_pos_ still becomes the word's real end.
    if (!too_long) {
      word.push_back(ch);
      too_long = static_cast<int32_t>(word.size()) > kMaxHyphenatedWordLength;
    }
    iterator_.Next();
  }
  end_pos_ = iterator_.GetCurrentPosition();
  if (too_long) word.clear();
  return word;
}

void SyllableBoxIterator::HyphenateCurrentWord() {
  const std::u16string word = GetCurrentWord();
  std::vector<int32_t> breaks;
  if (!word.empty() && hyphenation_service_) breaks = hyphenation_service_->Hyphenate(word);
  hyphen_positions_.clear();
  // The service's list is outside data: only ascending places inside the word count.
  std::sort(breaks.begin(), breaks.end());
  // The walk below compares only breaks[k] with its count, so a repeated value or one below 1
  // would never match and would block every break after it.
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  breaks.erase(
      std::remove_if(breaks.begin(), breaks.end(),
                     [&](int32_t v) { return v < 1 || v > static_cast<int32_t>(word.size()); }),
      breaks.end());
  if (breaks.empty()) {
    SetInvalidHyphenPos();
    return;
  }
  const FormatterPosition word_start = GetCurrentPosition();
  size_t k = 0;
  // A value c stands for the position reached after c - 1 moves: 3 in "window" gives the position
  // of the "n". The base class's methods are called by name because this class's Next would
  // already act on marks.
  for (int32_t c = 1; !IsEnd(); ++c) {
    const char16_t ch = ParagraphBoxIterator::CurrentChar();
    if (IsWhiteSpace(ch)) break;
    if (breaks[k] == c) {
      hyphen_positions_.push_back(GetCurrentPosition());
      if (++k == breaks.size()) break;
    }
    if (ParagraphBoxIterator::Next() == ParagraphIteratorResult::Finished) break;
  }
  ParagraphBoxIterator::SetPosition(word_start);
  if (hyphen_positions_.empty()) {
    SetInvalidHyphenPos();
    return;
  }
  hyphen_pos_index_ = 0;
  hyphen_pos_ = hyphen_positions_[0];
}

void SyllableBoxIterator::SetInvalidHyphenPos() {
  hyphen_pos_ = FormatterPosition(-1, -1, -1);
  hyphen_pos_index_ = -1;
}

bool SyllableBoxIterator::IsEnd() const { return GetCurrentPosition() >= end_pos_; }

char16_t SyllableBoxIterator::CurrentChar() const {
  return hyphen_at_current_position_ ? kHyphenChar : ParagraphBoxIterator::CurrentChar();
}

void SyllableBoxIterator::UpdateHyphenPosAfterMove() {
  hyphen_at_current_position_ = false;
  const FormatterPosition current = GetCurrentPosition();
  // The search is for a break strictly after the current position, so a jump onto a break shows
  // the real character and no mark. If none follows, the old hyphen_pos_ can stay, as moving
  // forward no longer meets it.
  const auto next = std::upper_bound(hyphen_positions_.begin(), hyphen_positions_.end(), current);
  if (next == hyphen_positions_.end()) return;
  hyphen_pos_index_ = static_cast<int32_t>(next - hyphen_positions_.begin());
  hyphen_pos_ = *next;
}

void SyllableBoxIterator::SetPosition(const FormatterPosition& pos) {
  ParagraphBoxIterator::SetPosition(pos);
  UpdateHyphenPosAfterMove();
}

void SyllableBoxIterator::SetPosition(int32_t run_index, int32_t offset) {
  ParagraphBoxIterator::SetPosition(run_index, offset);
  UpdateHyphenPosAfterMove();
}

ParagraphIteratorResult SyllableBoxIterator::Next() {
  if (hyphen_at_current_position_) {
    // The mark stands before the real character, which comes next without a move.
    hyphen_at_current_position_ = false;
    ++hyphen_pos_index_;
    if (hyphen_pos_index_ < static_cast<int32_t>(hyphen_positions_.size())) {
      hyphen_pos_ = hyphen_positions_[static_cast<size_t>(hyphen_pos_index_)];
    } else {
      SetInvalidHyphenPos();
    }
    return ParagraphIteratorResult::Success;
  }
  const ParagraphIteratorResult result = ParagraphBoxIterator::Next();
  if (result == ParagraphIteratorResult::Finished) return result;
  // The position is already that of the real character; only the flag makes CurrentChar answer the
  // mark first.
  if (GetCurrentPosition() == hyphen_pos_) hyphen_at_current_position_ = true;
  // The paragraph may go on behind the word, so the end is also reported on reaching end_pos_.
  if (IsEnd()) return ParagraphIteratorResult::Finished;
  return result;
}

}  // namespace qw
