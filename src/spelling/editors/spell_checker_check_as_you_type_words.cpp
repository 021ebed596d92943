/*
 * Implements the word items that a checking pass keeps between runs, and the lookups from a text
 * position or a screen point to a misspelled word. A word pairs its text with a start and a finish
 * position; a misspelled one adds a rectangle per line, from which the underline bands are derived
 * on request. The lookups return pointers the list still owns, so they dangle once that item is
 * removed.
 */
#include "spelling/editors/spell_checker_check_as_you_type_words.h"

#include "spelling/core/spell_checker_position.h"

namespace qw {

SpellCheckerSpelledWord::SpellCheckerSpelledWord(std::u16string word, SpellCheckerPositionPtr start,
                                                 SpellCheckerPositionPtr finish)
    : finish_(std::move(finish)), start_(std::move(start)), word_(std::move(word)) {}

void SpellCheckerSpelledWord::Assign(const SpellCheckerSpelledWord& source) {
  dirty_ = source.dirty_;
  finish_ = source.finish_;
  start_ = source.start_;
  word_ = source.word_;
}

bool SpellCheckerSpelledWord::Contains(const ISpellCheckerPosition& index) const {
  return SpellCheckerPositionBase::IsLessOrEqual(start_.get(), &index) &&
         SpellCheckerPositionBase::IsLess(&index, finish_.get());
}

bool SpellCheckerSpelledWord::UpdatePosition(const SpellCheckerPositionPtr& start,
                                             const SpellCheckerPositionPtr& finish) {
  // Positions that compare equal leave the stored pointers untouched, even when the caller passes
  // other objects.
  if (SpellCheckerPositionBase::Compare(start.get(), start_.get()) == 0 &&
      SpellCheckerPositionBase::Compare(finish.get(), finish_.get()) == 0) {
    return false;
  }
  start_ = start;
  finish_ = finish;
  return true;
}

SpellCheckerRect SpellCheckerMisspelledWord::GetUnderlineRect(int32_t index) const {
  SpellCheckerRect rect = rects_.at(static_cast<size_t>(index));
  // The top must be set while bottom still holds the line's own value: bottom 20 gives a band from
  // 18 to 21, but in the other order it would start at 19.
  rect.top = rect.bottom - 2;
  rect.bottom = rect.bottom + 1;
  return rect;
}

bool SpellCheckerMisspelledWord::Contains(ScreenPoint point) const {
  // Tests the full line rectangles, not the bands, so a word without rectangles never matches.
  for (const SpellCheckerRect& rect : rects_) {
    if (rect.Contains(point)) return true;
  }
  return false;
}

std::unique_ptr<SpellCheckerMisspelledWord> SpellCheckerMisspelledWord::Clone() const {
  auto copy =
      std::make_unique<SpellCheckerMisspelledWord>(Word(), PositionStart(), PositionFinish());
  // The constructor sets only text and positions; this brings over the dirty flag, rectangles,
  // squiggle flag and code.
  copy->Assign(*this);
  return copy;
}

void SpellCheckerMisspelledWord::Assign(const SpellCheckerSpelledWord& source) {
  SpellCheckerSpelledWord::Assign(source);
  // A plain word as source leaves the rectangles, squiggle flag and code as they were.
  if (const auto* misspelled = dynamic_cast<const SpellCheckerMisspelledWord*>(&source)) {
    rects_ = misspelled->rects_;
    show_squiggle_ = misspelled->show_squiggle_;
    spelling_code_ = misspelled->spelling_code_;
  }
}

SpellCheckerMisspelledWord* SpellCheckerMisspelledWordList::ItemAtIndex(
    const ISpellCheckerPosition& position) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (At(i).Contains(position)) return &At(i);
  }
  return nullptr;
}

SpellCheckerMisspelledWord* SpellCheckerMisspelledWordList::ItemAtPos(ScreenPoint point) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (At(i).Contains(point)) return &At(i);
  }
  return nullptr;
}

}  // namespace qw
