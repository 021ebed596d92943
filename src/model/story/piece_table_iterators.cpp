/*
 * Steps positions through a story by character, paragraph, word, visible word or spell-check word.
 * MoveForward and MoveBack copy the position, stay put at the story's ends and pass the copy to a
 * Core method. A position joins a log position to a paragraph index, a run index and the run's
 * start, and a step has to leave them in agreement. The word iterators sort characters into sets,
 * skip with predicates and read text through a cache of one run. The spell-check iterator does its
 * own run stepping, and brings positions outside the story back in first.
 */
#include "model/story/piece_table_iterators.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"

namespace qw {

// ---------------------------------------------------------------------------------------------
// Base

bool PieceTableIterator::IsStartOfDocument(const DocumentModelPosition& position) const {
  return position.LogPosition() == piece_table_->DocumentStartLogPosition();
}

// Positions beyond the end count as the end too, so moving forward from them changes nothing.
bool PieceTableIterator::IsEndOfDocument(const DocumentModelPosition& position) const {
  return position.LogPosition() >= piece_table_->DocumentEndLogPosition();
}

DocumentModelPosition PieceTableIterator::MoveForward(const DocumentModelPosition& position) {
  DocumentModelPosition result = position;
  if (!IsEndOfDocument(position)) MoveForwardCore(result);
  return result;
}

DocumentModelPosition PieceTableIterator::MoveBack(const DocumentModelPosition& position) {
  DocumentModelPosition result = position;
  if (!IsStartOfDocument(position)) MoveBackCore(result);
  return result;
}

// An element starts here if one step back and one forward return to the same place. For words in
// "ab cd", position 3 goes to 0 and back to 3, so it is a start; position 4 goes to 3 and then
// past "cd", so it is not.
bool PieceTableIterator::IsNewElement(const DocumentModelPosition& position) {
  return MoveForward(MoveBack(position)).LogPosition() == position.LogPosition();
}

// Brings paragraph, run and run start in line with the log position. The stored run is kept if it
// clearly still fits: for a run at 10 of length 5, positions 10 to 13 return early, and 14 takes
// the full search, which can find the same run. The early return leaves the paragraph index alone,
// so it has to be right already.
void PieceTableIterator::UpdateModelPositionByLogPosition(DocumentModelPosition& position) const {
  const SimplePieceTable& pt = *piece_table_;
  const int32_t log = position.LogPosition();
  const int32_t run_count = pt.Runs().Count();
  if (position.RunIndex() >= 0 && position.RunIndex() < run_count &&
      log >= position.RunStartLogPosition() &&
      log < position.RunStartLogPosition() + pt.Run(position.RunIndex())->Length() - 1)
    return;
  const SimpleParagraphCollection& paragraphs = pt.Paragraphs();
  // The stored paragraph is only a starting point for the search. Clamping is needed because the
  // paragraph iterator can leave the index one past the last paragraph.
  int32_t p = std::clamp(position.ParagraphIndex(), 0, paragraphs.Count() - 1);
  while (p > 0 && log < paragraphs[p]->LogPosition()) --p;
  while (p + 1 < paragraphs.Count() && log > paragraphs[p]->EndLogPosition()) ++p;
  position.SetParagraphIndex(p);
  const SimpleParagraph* paragraph = paragraphs[p];
  // Adds up run lengths from the paragraph's start. With a paragraph at 20 and runs of 4, 3 and 1,
  // position 25 passes the first run and stops in the second, whose start is 24.
  int32_t run = paragraph->FirstRunIndex();
  int32_t start = paragraph->LogPosition();
  // Positions beyond the story's end stay in the final mark's run.
  while (run < paragraph->LastRunIndex() && log >= start + pt.Run(run)->Length()) {
    start += pt.Run(run)->Length();
    ++run;
  }
  position.SetRunIndex(run);
  position.SetRunStartLogPosition(start);
}

// ---------------------------------------------------------------------------------------------
// Characters

void CharactersDocumentModelIterator::IncrementLogPosition(DocumentModelPosition& position) {
  position.SetLogPosition(position.LogPosition() + 1);
}

void CharactersDocumentModelIterator::DecrementLogPosition(DocumentModelPosition& position) {
  position.SetLogPosition(position.LogPosition() - 1);
}

// The log position has to change first, since the update derives the run and paragraph from it.
void CharactersDocumentModelIterator::MoveForwardCore(DocumentModelPosition& position) {
  IncrementLogPosition(position);
  UpdateModelPositionByLogPosition(position);
}

void CharactersDocumentModelIterator::MoveBackCore(DocumentModelPosition& position) {
  DecrementLogPosition(position);
  UpdateModelPositionByLogPosition(position);
}

bool VisibleCharactersStopAtFieldsDocumentModelIterator::IsFieldMarkRun(
    const DocumentModelPosition& position) const {
  const TextRunBase* run = PieceTable()->Run(position.RunIndex());
  return RunAs<FieldCodeRunBase>(run) || RunAs<FieldResultEndRun>(run);
}

// Goes to the next visible character but never onto a field mark: on meeting one it steps back to
// the position just before it. With a mark at 5, a move from 4 ends at 4 again, so a caller's loop
// has to check for progress. After that step back the run fields still describe the mark, until
// the position is updated again.
void VisibleCharactersStopAtFieldsDocumentModelIterator::IncrementLogPosition(
    DocumentModelPosition& position) {
  if (IsFieldMarkRun(position)) return;
  for (;;) {
    position.SetLogPosition(position.LogPosition() + 1);
    UpdateModelPositionByLogPosition(position);
    if (IsFieldMarkRun(position)) {
      position.SetLogPosition(position.LogPosition() - 1);
      return;
    }
    // The end is accepted even in a hidden run; otherwise a story with a hidden tail would keep
    // the loop going.
    if (IsEndOfDocument(position) || filter_->IsRunVisible(position.RunIndex())) return;
  }
}

// The mirror of the forward step: it stops just after a field mark, and accepts the story's start
// even when that is hidden.
void VisibleCharactersStopAtFieldsDocumentModelIterator::DecrementLogPosition(
    DocumentModelPosition& position) {
  if (IsFieldMarkRun(position)) return;
  for (;;) {
    position.SetLogPosition(position.LogPosition() - 1);
    UpdateModelPositionByLogPosition(position);
    if (IsFieldMarkRun(position)) {
      position.SetLogPosition(position.LogPosition() + 1);
      return;
    }
    if (IsStartOfDocument(position) || filter_->IsRunVisible(position.RunIndex())) return;
  }
}

// ---------------------------------------------------------------------------------------------
// Paragraphs

namespace {

// A paragraph's first run starts where the paragraph does, so all four fields can be set without a
// search.
void SetToParagraphStart(const SimplePieceTable& pt, DocumentModelPosition& position,
                         int32_t paragraph_index) {
  const SimpleParagraph* paragraph = pt.Paragraphs()[paragraph_index];
  position.SetParagraphIndex(paragraph_index);
  position.SetLogPosition(paragraph->LogPosition());
  position.SetRunStartLogPosition(paragraph->LogPosition());
  position.SetRunIndex(paragraph->FirstRunIndex());
}

// The character at `position` (the story's last one past its end), reading the run's text once
// while the position stays in the run.
char16_t CachedCharacter(const SimplePieceTable& pt, const DocumentModelPosition& position,
                         int32_t& cached_run_index, std::u16string& cached_run_text) {
  // Only the run index is compared, so a change to the run's text goes unnoticed while the index
  // stays the same. An iterator should not be kept across edits.
  if (position.RunIndex() != cached_run_index) {
    cached_run_text = pt.GetRunNonEmptyText(position.RunIndex());
    cached_run_index = position.RunIndex();
  }
  const int32_t log = std::min(position.LogPosition(), pt.DocumentEndLogPosition());
  auto index = static_cast<size_t>(std::max(0, log - position.RunStartLogPosition()));
  // Falls back to the run's last character, which needs a text of at least one character: with
  // none, size() - 1 would wrap around.
  if (index >= cached_run_text.size()) index = cached_run_text.size() - 1;
  return cached_run_text[index];
}

}  // namespace

// From inside a paragraph this goes to that paragraph's start, and from a start to the one before.
// With paragraphs at 0 and 10, 14 goes to 10 and 10 goes to 0.
void ParagraphsDocumentModelIterator::MoveBackCore(DocumentModelPosition& position) {
  const SimplePieceTable& pt = *PieceTable();
  int32_t p = std::clamp(position.ParagraphIndex(), 0, pt.Paragraphs().Count() - 1);
  if (p > 0 && position.LogPosition() == pt.Paragraphs()[p]->LogPosition()) --p;
  SetToParagraphStart(pt, position, p);
}

void ParagraphsDocumentModelIterator::MoveForwardCore(DocumentModelPosition& position) {
  const SimplePieceTable& pt = *PieceTable();
  const int32_t count = pt.Paragraphs().Count();
  if (position.ParagraphIndex() >= count) return;
  const int32_t next = position.ParagraphIndex() + 1;
  if (next < count) {
    SetToParagraphStart(pt, position, next);
    return;
  }
  // Past the last paragraph the position gets indices one beyond the last paragraph and run. They
  // name nothing in the story, so they must be checked before being used for a lookup.
  const SimpleParagraph* last = pt.Paragraphs()[count - 1];
  position.SetParagraphIndex(next);
  position.SetLogPosition(last->EndLogPosition() + 1);
  position.SetRunStartLogPosition(last->EndLogPosition() + 1);
  position.SetRunIndex(last->LastRunIndex() + 1);
}

// ---------------------------------------------------------------------------------------------
// Words

char16_t WordsDocumentModelIteratorBase::GetCharacter(const DocumentModelPosition& position) {
  return CachedCharacter(*PieceTable(), position, cached_run_index_, cached_run_text_);
}

// Steps by plain characters, so hidden runs are read and tested like visible ones.
void WordsDocumentModelIteratorBase::SkipForward(CharactersDocumentModelIterator& iterator,
                                                 DocumentModelPosition& position,
                                                 const Predicate& predicate) {
  while (!IsEndOfDocument(position) && predicate(GetCharacter(position)))
    position = iterator.MoveForward(position);
}

void WordsDocumentModelIteratorBase::SkipBackward(CharactersDocumentModelIterator& iterator,
                                                  DocumentModelPosition& position,
                                                  const Predicate& predicate) {
  while (!IsStartOfDocument(position) && predicate(GetCharacter(position)))
    position = iterator.MoveBack(position);
}

bool WordsDocumentModelIterator::IsSpace(char16_t c) {
  return c == 32 || c == 160 || c == 8194 || c == 8195 || c == 8197;
}

bool WordsDocumentModelIterator::IsSpecialMark(char16_t c) {
  return c == 9 || c == 11 || c == 12 || c == 13 || c == 14 || c == 29;
}

bool WordsDocumentModelIterator::IsWordsDelimiter(char16_t c) {
  return c == 31 || (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126) || c == 169 || c == 174 || c == 8211 || c == 8212 || c == 8216 ||
         c == 8220 || c == 8221 || c == 8230 || c == 8482;
}

// A word character is whatever falls in none of the three sets, digits included. Adding a code to
// a set therefore takes it out of words everywhere in this iterator.
bool WordsDocumentModelIterator::IsNotNonWordsSymbols(char16_t c) {
  return !IsSpace(c) && !IsSpecialMark(c) && !IsWordsDelimiter(c);
}

bool WordsDocumentModelIterator::IsAtWord(const DocumentModelPosition& position) {
  return IsNotNonWordsSymbols(GetCharacter(position));
}

bool WordsDocumentModelIterator::IsInsideWord(const DocumentModelPosition& position) {
  return IsAtWord(position) && !IsNewElement(position);
}

// A special mark is an element by itself and takes no spaces with it. Otherwise a stretch of
// delimiters or of word characters is passed together with the spaces behind it: in "ab, cd" the
// stops after 0 are 2, at the comma, and 4, at "c". Starting on a space, only the spaces are
// skipped.
void WordsDocumentModelIterator::MoveForwardCore(DocumentModelPosition& position) {
  CharactersDocumentModelIterator characters(PieceTable());
  const char16_t c = GetCharacter(position);
  if (IsSpecialMark(c)) {
    position = characters.MoveForward(position);
    return;
  }
  if (IsWordsDelimiter(c)) {
    SkipForward(characters, position, IsWordsDelimiter);
  } else {
    SkipForward(characters, position, IsNotNonWordsSymbols);
  }
  SkipForward(characters, position, IsSpace);
}

// Scans left until it is one character too far, then steps forward again. In "ab, cd", position 4
// goes back over the space to the comma, on to "b", and forward to 2.
void WordsDocumentModelIterator::MoveBackCore(DocumentModelPosition& position) {
  CharactersDocumentModelIterator characters(PieceTable());
  position = characters.MoveBack(position);
  if (IsSpecialMark(GetCharacter(position))) return;
  SkipBackward(characters, position, IsSpace);
  char16_t c = GetCharacter(position);
  if (IsSpecialMark(c)) {
    // The spaces after a mark form an element of their own, so the stop is the first space, not
    // the mark.
    if (!IsStartOfDocument(position)) position = characters.MoveForward(position);
    return;
  }
  if (IsWordsDelimiter(c)) {
    SkipBackward(characters, position, IsWordsDelimiter);
    // The skip also ends at the story's start. If the character there is itself a delimiter it is
    // already the first of the stretch, and stepping forward would lose it.
    if (!(IsStartOfDocument(position) && IsWordsDelimiter(GetCharacter(position))))
      position = characters.MoveForward(position);
    return;
  }
  SkipBackward(characters, position, IsNotNonWordsSymbols);
  c = GetCharacter(position);
  // The same correction for words: no step forward when the story's first character belongs to the
  // word.
  if (!IsStartOfDocument(position) || IsSpace(c) || IsSpecialMark(c) || IsWordsDelimiter(c))
    position = characters.MoveForward(position);
}

}  // namespace qw

namespace qw {

// ---------------------------------------------------------------------------------------------
// Visible words

void VisibleWordsIterator::SkipForward(CharactersDocumentModelIterator& iterator,
                                       DocumentModelPosition& position,
                                       const Predicate& predicate) {
  // Hidden characters are passed whatever the predicate says, so a hidden run inside a word does
  // not split it, even when it holds spaces.
  while (!IsEndOfDocument(position) &&
         (predicate(GetCharacter(position)) || !filter_->IsRunVisible(position.RunIndex())))
    position = iterator.MoveForward(position);
}

void VisibleWordsIterator::SkipBackward(CharactersDocumentModelIterator& iterator,
                                        DocumentModelPosition& position,
                                        const Predicate& predicate) {
  while (!IsStartOfDocument(position) &&
         (predicate(GetCharacter(position)) || !filter_->IsRunVisible(position.RunIndex())))
    position = iterator.MoveBack(position);
}

// ---------------------------------------------------------------------------------------------
// Spell-check words

bool SpellCheckerWordIterator::IsWordsSeparators(char16_t c) {
  // These characters always end a spell-check word. A dot, hyphen or apostrophe is not among them,
  // and so can stay inside a word that goes on behind it.
  return (c >= 9 && c <= 14) || c == 29 || c == 32 || c == 40 || c == 41 || c == 47 || c == 60 ||
         c == 62 || (c >= 91 && c <= 93) || c == 123 || c == 125 || c == 160 || c == 8194 ||
         c == 8195 || c == 8197 || c == 65532;
}

// ICU gets one UTF-16 unit at a time, so half of a surrogate pair is neither letter nor digit.
bool SpellCheckerWordIterator::IsLetterOrDigit(char16_t c) { return u_isalpha(c) || u_isdigit(c); }

bool SpellCheckerWordIterator::IsAtEnd(const DocumentModelPosition& position) const {
  return position.LogPosition() >= PieceTable()->DocumentEndLogPosition();
}

bool SpellCheckerWordIterator::IsAtStart(const DocumentModelPosition& position) const {
  return position.LogPosition() <= PieceTable()->DocumentStartLogPosition();
}

char16_t SpellCheckerWordIterator::GetCharacter(const DocumentModelPosition& position) {
  return CachedCharacter(*PieceTable(), position, cached_run_index_, cached_run_text_);
}

// Expects the log position to be on the next run's first character already, since it becomes the
// run start. A next run has to exist.
void SpellCheckerWordIterator::MoveToNextRun(DocumentModelPosition& position) {
  const int32_t run = position.RunIndex() + 1;
  position.SetRunIndex(run);
  position.SetParagraphIndex(PieceTable()->Run(run)->Paragraph()->Index());
  position.SetRunStartLogPosition(position.LogPosition());
}

// Expects the log position on the previous run's last character. At 9, with a run of length 4, the
// start becomes 6.
void SpellCheckerWordIterator::MoveToPrevRun(DocumentModelPosition& position) {
  const int32_t run = position.RunIndex() - 1;
  position.SetRunIndex(run);
  position.SetParagraphIndex(PieceTable()->Run(run)->Paragraph()->Index());
  position.SetRunStartLogPosition(position.LogPosition() - PieceTable()->Run(run)->Length() + 1);
}

// Moves one character and, on leaving a run, jumps over whole hidden runs. From 2 in a run of
// length 3 at 0, followed by a hidden run of 4, the position becomes 3, then 7, the start of the
// third run. If the remaining runs are all hidden it ends up past the story's last character,
// which IsAtEnd still counts as the end.
void SpellCheckerWordIterator::MoveToNextChar(DocumentModelPosition& position) {
  const SimplePieceTable& pt = *PieceTable();
  if (IsAtEnd(position)) return;
  position.SetLogPosition(position.LogPosition() + 1);
  if (position.LogPosition() <
      position.RunStartLogPosition() + pt.Run(position.RunIndex())->Length())
    return;
  const int32_t last_run = pt.Runs().Count() - 1;
  while (position.RunIndex() < last_run) {
    MoveToNextRun(position);
    if (filter_->IsRunVisible(position.RunIndex())) break;
    position.SetLogPosition(position.LogPosition() + pt.Run(position.RunIndex())->Length());
  }
}

void SpellCheckerWordIterator::MoveToPrevChar(DocumentModelPosition& position) {
  if (IsAtStart(position)) return;
  position.SetLogPosition(position.LogPosition() - 1);
  if (position.LogPosition() >= position.RunStartLogPosition()) return;
  MoveToPrevRun(position);
  // Jumps to the last character before each hidden run. Run 0 is accepted even when hidden, as
  // there is no run before it to move to.
  while (position.RunIndex() > 0 && !filter_->IsRunVisible(position.RunIndex())) {
    position.SetLogPosition(position.RunStartLogPosition() - 1);
    MoveToPrevRun(position);
  }
}

// A layout's "no position" lies far past the end (or before the start): read there, the
// character is the last of the run the position names at every step back, and a skip would take
// as many steps as the number is large.
void SpellCheckerWordIterator::PlaceInStory(DocumentModelPosition& position) const {
  // A position within the story is left as it is, so methods that call each other can repeat this
  // call without effect.
  SimplePieceTable* pt = PieceTable();
  if (position.LogPosition() > pt->DocumentEndLogPosition())
    position = DocumentModelPosition::FromDocumentEnd(pt);
  else if (position.LogPosition() < pt->DocumentStartLogPosition())
    position = DocumentModelPosition::FromParagraphStart(pt, 0);
}

// Each step moves one character or the skip stops: it ends within the story's length.
void SpellCheckerWordIterator::SkipForward(DocumentModelPosition& position,
                                           const Predicate& predicate) {
  PlaceInStory(position);
  while (!IsAtEnd(position) && predicate(GetCharacter(position))) {
    const int32_t before = position.LogPosition();
    MoveToNextChar(position);
    if (position.LogPosition() <= before) return;
  }
}

void SpellCheckerWordIterator::SkipBackward(DocumentModelPosition& position,
                                            const Predicate& predicate) {
  PlaceInStory(position);
  while (!IsAtStart(position) && predicate(GetCharacter(position))) {
    const int32_t before = position.LogPosition();
    MoveToPrevChar(position);
    if (position.LogPosition() >= before) return;
  }
}

void SpellCheckerWordIterator::EnsureVisibleForward(DocumentModelPosition& position) {
  if (!filter_->IsRunVisible(position.RunIndex())) MoveToNextChar(position);
}

void SpellCheckerWordIterator::EnsureVisibleBackward(DocumentModelPosition& position) {
  if (!filter_->IsRunVisible(position.RunIndex())) MoveToPrevChar(position);
}

// Ends just after the word's last character. Other punctuation is kept when a letter or digit
// follows, so "don't" is one word. In "U.S. x" the dot at 1 is followed by "S" and sets has_dot,
// so the dot at 3 is kept and the end is 4. In "end. x" no inner dot was seen, and the end is 3,
// before the dot.
void SpellCheckerWordIterator::MoveToWordEndCore(DocumentModelPosition& position, bool has_dot) {
  PlaceInStory(position);
  for (;;) {
    SkipForward(position, IsLetterOrDigit);
    if (IsAtEnd(position)) return;
    const char16_t c = GetCharacter(position);
    if (IsWordsSeparators(c)) return;
    // The look ahead uses a copy, so the position stays before the punctuation unless the word
    // turns out to continue.
    DocumentModelPosition next = position;
    MoveToNextChar(next);
    if (!IsAtEnd(next) && IsLetterOrDigit(GetCharacter(next))) {
      if (c == u'.') has_dot = true;
      position = next;
      continue;
    }
    // A dotted short form keeps its final dot.
    if (c == u'.' && has_dot && next.LogPosition() <= PieceTable()->DocumentEndLogPosition())
      position = next;
    return;
  }
}

// The mirror of the word end search, passing single punctuation between letters or digits. In "a
// don't", position 6 goes back to the apostrophe at 5, finds "n" before it, carries on to the
// space at 1 and steps forward to 2.
void SpellCheckerWordIterator::MoveToWordStartCore(DocumentModelPosition& position) {
  PlaceInStory(position);
  for (;;) {
    SkipBackward(position, IsLetterOrDigit);
    // Tested before the start of the story, because a separator can be the first character: in
    // "(ab" the skip stops at 0 and the word starts at 1.
    if (IsWordsSeparators(GetCharacter(position))) {
      MoveToNextChar(position);
      return;
    }
    if (IsAtStart(position)) return;
    DocumentModelPosition previous = position;
    MoveToPrevChar(previous);
    if (IsLetterOrDigit(GetCharacter(previous))) {
      position = previous;
      continue;
    }
    MoveToNextChar(position);
    return;
  }
}

// On a character that is no letter or digit, the flag decides: without it the position comes back
// with no search for a word, with it the search goes on to the word before. In "ab" followed by
// two spaces, position 3 then gives 0.
DocumentModelPosition SpellCheckerWordIterator::MoveToWordStart(
    const DocumentModelPosition& position, bool skip_not_letter_or_digit_chars) {
  DocumentModelPosition result = position;
  PlaceInStory(result);
  EnsureVisibleBackward(result);
  if (!IsLetterOrDigit(GetCharacter(result))) {
    if (!skip_not_letter_or_digit_chars) return result;
    SkipBackward(result, IsNotLetterOrDigit);
  }
  MoveToWordStartCore(result);
  return result;
}

// Does not look for a following word: on a visible separator the position comes back unchanged.
DocumentModelPosition SpellCheckerWordIterator::MoveToWordEnd(
    const DocumentModelPosition& position) {
  DocumentModelPosition result = position;
  PlaceInStory(result);
  EnsureVisibleForward(result);
  if (!IsAtEnd(result)) MoveToWordEndCore(result, false);
  return result;
}

// Stops at word ends, where WordsDocumentModelIterator stops at the next start. In "ab cd", 0 goes
// to 2, and 2 passes the space and goes to 5.
void SpellCheckerWordIterator::MoveForwardCore(DocumentModelPosition& position) {
  PlaceInStory(position);
  EnsureVisibleForward(position);
  if (!IsLetterOrDigit(GetCharacter(position))) SkipForward(position, IsNotLetterOrDigit);
  if (!IsAtEnd(position)) MoveToWordEndCore(position, false);
}

// Lands on the end of the previous word. In "ab cd ef", position 7 goes back over "ef" to the
// space at 5 and on to "d" at 4; the start search then gives 3 and the end search 5.
void SpellCheckerWordIterator::MoveBackCore(DocumentModelPosition& position) {
  PlaceInStory(position);
  EnsureVisibleBackward(position);
  if (!IsLetterOrDigit(GetCharacter(position))) SkipBackward(position, IsNotLetterOrDigit);
  SkipBackward(position, IsNotWordsSeparators);
  SkipBackward(position, IsNotLetterOrDigit);
  if (!IsAtStart(position)) {
    MoveToWordStartCore(position);
    MoveToWordEndCore(position, false);
  }
}

// From inside a word this passes the rest of it and stops at the end of the following one: in "ab
// cd", 0 goes to 5, where MoveForwardCore would stop at 2.
void SpellCheckerWordIterator::MoveToNextWordEnd(DocumentModelPosition& position) {
  PlaceInStory(position);
  EnsureVisibleForward(position);
  if (IsAtEnd(position)) return;
  if (!IsLetterOrDigit(GetCharacter(position))) SkipForward(position, IsNotLetterOrDigit);
  SkipForward(position, IsNotWordsSeparators);
  SkipForward(position, IsNotLetterOrDigit);
  MoveToWordEndCore(position, false);
}

// Leaves the current word first, then finds the start of the one before: in "ab cd ef", position 7
// goes to 3. At the story's start it stays put.
void SpellCheckerWordIterator::MoveToPrevWordStart(DocumentModelPosition& position) {
  PlaceInStory(position);
  EnsureVisibleBackward(position);
  if (IsAtStart(position)) return;
  if (!IsLetterOrDigit(GetCharacter(position))) SkipBackward(position, IsNotLetterOrDigit);
  SkipBackward(position, IsNotWordsSeparators);
  SkipBackward(position, IsNotLetterOrDigit);
  MoveToWordStartCore(position);
}

}  // namespace qw
