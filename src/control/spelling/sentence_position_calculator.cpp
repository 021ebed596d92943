/*
 * Finds sentence bounds in two stages: a walk by words reaches a separator character, then
 * ProcessPunctuation decides whether that separator really ends a sentence. If it does not, both
 * public methods carry on from the other side of it, which they recognise by getting a letter
 * back. Positions are copied and then moved through the one shared word iterator, and Null from a
 * pattern helper means no match. The loops that walk by words compare with the previous position,
 * so a step that goes nowhere cannot repeat forever.
 */
#include "control/spelling/sentence_position_calculator.h"

#include "base/character_classes.h"
#include "model/core/custom_piece_table.h"
#include "model/story/piece_table_iterators.h"
#include "model/story/simple_piece_table.h"

#include <unicode/uchar.h>

namespace qw {

namespace {

bool IsLetter(char16_t c) { return u_isalpha(c) != 0; }
// Takes the Unicode category Lu alone, so a digit, a titlecase digraph or a letter of a script
// without case does not count as upper case.
bool IsUpper(char16_t c) { return u_charType(c) == U_UPPERCASE_LETTER; }
bool IsLetterOrDigit(char16_t c) { return IsLetterOrDecimalDigit(c); }

}  // namespace

bool SentencePositionCalculator::IsSpecialSentenceSeparator(char16_t c) {
  return c == u'\u0008' || c == u'\u000B' || c == u'\u000C' || c == u'\u000D' || c == u'\u000E' ||
         c == u'\u001D' || c == u'\uFFFC';
}

// What may stand between the words of one sentence: spaces, commas, quotes, brackets.
bool SentencePositionCalculator::IsNotWordSymbolAndNotSentenceSeparator(char16_t c) {
  return !IsLetterOrDigit(c) && !IsSentenceSeparator(c);
}

char16_t SentencePositionCalculator::GetCharacter(const DocumentModelPosition& pos) {
  return words_.GetCharacter(pos);
}

bool SentencePositionCalculator::IsStart(const DocumentModelPosition& pos) const {
  return pos.LogPosition() <= words_.PieceTable()->DocumentStartLogPosition();
}

bool SentencePositionCalculator::IsEnd(const DocumentModelPosition& pos) const {
  return pos.LogPosition() >= words_.PieceTable()->DocumentEndLogPosition();
}

DocumentModelPosition SentencePositionCalculator::FindLetterOrDigitPosition(
    const DocumentModelPosition& pos) {
  DocumentModelPosition result = pos;
  words_.SkipForward(result, SpellCheckerWordIterator::IsNotLetterOrDigit);
  return result;
}

// A candidate sentence start is usually a letter itself, so the step back comes first; without it
// the backward skip would stop at once. In "J. Smith" position 3 (S) steps to the space at 2, then
// skips back to J at 0.
DocumentModelPosition SentencePositionCalculator::FindPrevLetterOrDigitPosition(
    const DocumentModelPosition& pos) {
  DocumentModelPosition result = pos;
  if (IsLetter(GetCharacter(result))) words_.MoveToPrevChar(result);
  words_.SkipBackward(result, SpellCheckerWordIterator::IsNotLetterOrDigit);
  return result;
}

// Moves pos behind three dots, or returns false and leaves it alone. The character after the third
// dot is not tested. The end of the story cuts the run short: a single dot there also counts, and
// pos becomes the end.
bool SentencePositionCalculator::SkipThreeDots(DocumentModelPosition& pos) {
  if (!IsDot(GetCharacter(pos))) return false;
  DocumentModelPosition next = pos;
  for (int dot = 1; dot <= 3; ++dot) {
    words_.MoveToNextChar(next);
    if (IsEnd(next)) break;
    if (dot < 3 && !IsDot(GetCharacter(next))) return false;
  }
  pos = next;
  return true;
}

DocumentModelPosition SentencePositionCalculator::FindThreeDotsWithSpace(
    const DocumentModelPosition& pos) {
  DocumentModelPosition next = pos;
  if (SkipThreeDots(next) && !IsEnd(next) && IsSpace(GetCharacter(next))) return next;
  return DocumentModelPosition::Null();
}

DocumentModelPosition SentencePositionCalculator::FindSentenceSeparatorAfterThreeDotsWithSpace(
    const DocumentModelPosition& pos) {
  DocumentModelPosition next = pos;
  words_.SkipForward(next, IsSpace);
  if (IsSentenceSeparator(GetCharacter(next))) return next;
  return DocumentModelPosition::Null();
}

// In "well... , yes" this gives the comma, and ProcessPunctuation goes on from there instead of
// ending the sentence at the dots.
DocumentModelPosition SentencePositionCalculator::FindPunctuationAfterThreeDotsWithSpace(
    const DocumentModelPosition& pos) {
  DocumentModelPosition next = pos;
  words_.SkipForward(next, IsSpace);
  if (!IsEnd(next) && IsNotWordSymbolAndNotSentenceSeparator(GetCharacter(next))) return next;
  return DocumentModelPosition::Null();
}

// The space is required so that a mark inside a token, as in "a.b", does not match. The result is
// the space, one past the mark.
DocumentModelPosition SentencePositionCalculator::FindSentenceSeparatorWithSpace(
    const DocumentModelPosition& pos) {
  if (!IsSimpleSentenceSeparator(GetCharacter(pos))) return DocumentModelPosition::Null();
  DocumentModelPosition next = pos;
  words_.MoveToNextChar(next);
  if (!IsEnd(next) && IsSpace(GetCharacter(next))) return next;
  return DocumentModelPosition::Null();
}

// Matches a lone letter with a dot: no letter before it, a dot right after. A special separator
// between start and finish cancels the match, so "Plan B." at the end of a paragraph still ends
// there.
DocumentModelPosition SentencePositionCalculator::FindAbbreviation(
    const DocumentModelPosition& start, const DocumentModelPosition& finish) {
  if (!IsLetter(GetCharacter(start))) return DocumentModelPosition::Null();
  if (!IsStart(start)) {
    DocumentModelPosition before = start;
    words_.MoveToPrevChar(before);
    if (IsLetter(GetCharacter(before))) return DocumentModelPosition::Null();
  }
  DocumentModelPosition next = start;
  words_.MoveToNextChar(next);
  if (!IsDot(GetCharacter(next))) return DocumentModelPosition::Null();
  for (DocumentModelPosition p = start; p < finish && !IsEnd(p); words_.MoveToNextChar(p))
    if (IsSpecialSentenceSeparator(GetCharacter(p))) return DocumentModelPosition::Null();
  return finish;
}

// start is the last letter or digit before the separator, finish the first one after it. Getting
// finish back means that nothing between them ended the sentence. "Hi. Then" comes in as 1 and 4
// and gives 3, the space after the dot.
DocumentModelPosition SentencePositionCalculator::ProcessPunctuation(
    const DocumentModelPosition& start, const DocumentModelPosition& finish) {
  if (FindAbbreviation(start, finish).IsValid()) return finish;
  const bool upper = IsUpper(GetCharacter(finish));
  DocumentModelPosition p = start;
  while (p <= finish && !IsEnd(p)) {
    const char16_t c = GetCharacter(p);
    if (IsSpecialSentenceSeparator(c)) return p;
    if (IsSimpleSentenceSeparator(c)) {
      const DocumentModelPosition dots = FindThreeDotsWithSpace(p);
      if (dots.IsValid()) {
        const DocumentModelPosition separator = FindSentenceSeparatorAfterThreeDotsWithSpace(dots);
        if (separator.IsValid()) return separator;
        const DocumentModelPosition punctuation = FindPunctuationAfterThreeDotsWithSpace(dots);
        if (punctuation.IsValid() && punctuation > p) {
          p = punctuation;
          continue;
        }
        // "Wait... Then" ends at the space after the dots; "wait... then" goes on.
        if (upper) return dots;
      }
      const DocumentModelPosition space = FindSentenceSeparatorWithSpace(p);
      if (space.IsValid()) return space;
      // Jumps over all three dots together. Single steps would reach the third dot, find a space
      // after it and end a sentence that the upper-case test has just let continue.
      const DocumentModelPosition before = p;
      if (SkipThreeDots(p) && p > before) continue;
    }
    words_.MoveToNextChar(p);
  }
  return finish;
}

DocumentModelPosition SentencePositionCalculator::GetSentenceEndPositionCore(
    const DocumentModelPosition& pos) {
  if (IsEnd(pos)) return pos;
  DocumentModelPosition result = words_.MoveToWordEnd(pos);
  while (!IsEnd(result) && !IsSentenceSeparator(GetCharacter(result))) {
    const DocumentModelPosition before = result;
    words_.SkipForward(result, IsNotWordSymbolAndNotSentenceSeparator);
    result = words_.MoveToWordEnd(result);
    // Forces one character of progress when neither move advanced.
    if (result <= before) words_.MoveToNextChar(result);
  }
  return result;
}

DocumentModelPosition SentencePositionCalculator::GetSentenceEndPosition(
    const DocumentModelPosition& pos) {
  DocumentModelPosition result = pos;
  while (!IsEnd(result)) {
    const DocumentModelPosition before = result;
    result = GetSentenceEndPositionCore(result);
    result = ProcessPunctuation(FindPrevLetterOrDigitPosition(result),
                                FindLetterOrDigitPosition(result));
    // A letter means the separator was passed by: "J. Smith" gives 3 (S), and the search starts
    // again from there.
    if (IsLetter(GetCharacter(result)) && result > before) continue;
    // Takes in marks still ahead: in "What... !" the result so far is the "!" at 8, and the end
    // becomes 9. A paragraph mark is not skipped and stays outside the sentence.
    words_.SkipForward(result, IsSimpleSentenceSeparator);
    return result;
  }
  return result;
}

// Null means that another word of the same sentence comes before pos. Otherwise the start may lie
// before pos, as only separators and spaces are skipped forward: in "Hi. (Then" it is the bracket
// at 4, not the T at 5.
DocumentModelPosition SentencePositionCalculator::FindSentenceStart(
    const DocumentModelPosition& pos) {
  DocumentModelPosition p = pos;
  words_.MoveToPrevChar(p);
  words_.SkipBackward(p, IsNotWordSymbolAndNotSentenceSeparator);
  if (!IsSentenceSeparator(GetCharacter(p))) return DocumentModelPosition::Null();
  words_.SkipForward(p, [](char16_t c) { return IsSentenceSeparator(c) || IsSpace(c); });
  return p;
}

DocumentModelPosition SentencePositionCalculator::GetSentenceStartPositionCore(
    const DocumentModelPosition& pos) {
  if (IsStart(pos)) return pos;
  DocumentModelPosition result = words_.MoveToWordStart(pos, true);
  while (!IsStart(result)) {
    const DocumentModelPosition start = FindSentenceStart(result);
    if (start.IsValid()) return start;
    const DocumentModelPosition before = result;
    words_.MoveToPrevChar(result);
    result = words_.MoveToWordStart(result, true);
    if (result >= before) break;
  }
  return result;
}

DocumentModelPosition SentencePositionCalculator::GetSentenceStartPosition(
    const DocumentModelPosition& pos) {
  DocumentModelPosition result = pos;
  while (!IsStart(result)) {
    const DocumentModelPosition before = result;
    result = GetSentenceStartPositionCore(result);
    if (IsStart(result)) return result;
    // Tests the separator before the candidate start. In "J. Smith" candidate 3 gives letter 0 and
    // an end on S, so the search continues back from J. In "Hi. Then" the end is the space at 3,
    // and candidate 4 stands.
    const DocumentModelPosition letter = FindPrevLetterOrDigitPosition(result);
    const DocumentModelPosition end = ProcessPunctuation(letter, FindLetterOrDigitPosition(result));
    if (IsLetter(GetCharacter(end)) && letter < before) {
      result = letter;
      continue;
    }
    return result;
  }
  return result;
}

}  // namespace qw
