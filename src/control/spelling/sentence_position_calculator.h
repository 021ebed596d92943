// Where the sentence around a position starts and ends, for the spell checker's sentence
// requests. A sentence ends at "!", "." or "?" followed by a space, at three dots before an
// upper-case letter, and always at a paragraph mark, a line, page or column break or an object;
// a single letter with a dot ("J. Smith") and punctuation after three dots do not end it.
// Linear in the paragraph: every loop moves on through the text.
#pragma once

#include "model/core/document_model_position.h"

namespace qw {

class SpellCheckerWordIterator;

class SentencePositionCalculator {
 public:
  explicit SentencePositionCalculator(SpellCheckerWordIterator& word_iterator)
      : words_(word_iterator) {}

  DocumentModelPosition GetSentenceStartPosition(const DocumentModelPosition& pos);
  DocumentModelPosition GetSentenceEndPosition(const DocumentModelPosition& pos);

  static bool IsDot(char16_t c) { return c == u'.'; }
  static bool IsSpace(char16_t c) { return c == u' ' || c == u'\u00A0'; }
  static bool IsSimpleSentenceSeparator(char16_t c) { return c == u'!' || c == u'.' || c == u'?'; }
  static bool IsSpecialSentenceSeparator(char16_t c);
  static bool IsSentenceSeparator(char16_t c) {
    return IsSimpleSentenceSeparator(c) || IsSpecialSentenceSeparator(c);
  }
  static bool IsNotWordSymbolAndNotSentenceSeparator(char16_t c);

 private:
  DocumentModelPosition GetSentenceStartPositionCore(const DocumentModelPosition& pos);
  DocumentModelPosition GetSentenceEndPositionCore(const DocumentModelPosition& pos);
  DocumentModelPosition FindSentenceStart(const DocumentModelPosition& pos);
  DocumentModelPosition ProcessPunctuation(const DocumentModelPosition& start,
                                           const DocumentModelPosition& finish);
  DocumentModelPosition FindAbbreviation(const DocumentModelPosition& start,
                                         const DocumentModelPosition& finish);
  DocumentModelPosition FindThreeDotsWithSpace(const DocumentModelPosition& pos);
  DocumentModelPosition FindSentenceSeparatorAfterThreeDotsWithSpace(
      const DocumentModelPosition& pos);
  DocumentModelPosition FindPunctuationAfterThreeDotsWithSpace(const DocumentModelPosition& pos);
  DocumentModelPosition FindSentenceSeparatorWithSpace(const DocumentModelPosition& pos);
  bool SkipThreeDots(DocumentModelPosition& pos);
  DocumentModelPosition FindLetterOrDigitPosition(const DocumentModelPosition& pos);
  DocumentModelPosition FindPrevLetterOrDigitPosition(const DocumentModelPosition& pos);
  char16_t GetCharacter(const DocumentModelPosition& pos);
  bool IsStart(const DocumentModelPosition& pos) const;
  bool IsEnd(const DocumentModelPosition& pos) const;

  SpellCheckerWordIterator& words_;
};

}  // namespace qw
