// Stepping a model position through a story one character, one word or one paragraph at a
// time, for caret movement, word selection and autocorrection.
//
// Every step changes the position's log position and then repairs its paragraph and run from the
// old indexes, walking locally rather than searching the story, so walking a long story costs the
// same per step anywhere in it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/core/document_model_position.h"

namespace qw {

class IVisibleTextFilter;
class SimplePieceTable;

class PieceTableIterator {
 public:
  explicit PieceTableIterator(SimplePieceTable* piece_table) : piece_table_(piece_table) {}
  virtual ~PieceTableIterator() = default;

  SimplePieceTable* PieceTable() const { return piece_table_; }
  bool IsStartOfDocument(const DocumentModelPosition& position) const;
  bool IsEndOfDocument(const DocumentModelPosition& position) const;
  // A moved copy; the position itself at the story's end (forward) or start (back).
  DocumentModelPosition MoveForward(const DocumentModelPosition& position);
  DocumentModelPosition MoveBack(const DocumentModelPosition& position);
  // Whether the position starts an element (character, word, paragraph) of this iterator.
  bool IsNewElement(const DocumentModelPosition& position);
  // Brings paragraph, run and run start in line with a changed log position.
  void UpdateModelPositionByLogPosition(DocumentModelPosition& position) const;

 protected:
  // …Core steps in place; MoveBack and MoveForward copy the position and stop at the story's ends.
  virtual void MoveBackCore(DocumentModelPosition& position) = 0;
  virtual void MoveForwardCore(DocumentModelPosition& position) = 0;

 private:
  SimplePieceTable* piece_table_;  // not owned
};

class CharactersDocumentModelIterator : public PieceTableIterator {
 public:
  using PieceTableIterator::PieceTableIterator;

 protected:
  void MoveBackCore(DocumentModelPosition& position) override;
  void MoveForwardCore(DocumentModelPosition& position) override;
  virtual void IncrementLogPosition(DocumentModelPosition& position);
  virtual void DecrementLogPosition(DocumentModelPosition& position);
};

// One visible character per step, never onto or across a field's code marks or result end: a
// position on such a mark stays, and a step that reaches one goes back to just before it.
class VisibleCharactersStopAtFieldsDocumentModelIterator : public CharactersDocumentModelIterator {
 public:
  VisibleCharactersStopAtFieldsDocumentModelIterator(SimplePieceTable* piece_table,
                                                     const IVisibleTextFilter& filter)
      : CharactersDocumentModelIterator(piece_table), filter_(&filter) {}
  virtual bool IsFieldMarkRun(const DocumentModelPosition& position) const;

 protected:
  void IncrementLogPosition(DocumentModelPosition& position) override;
  void DecrementLogPosition(DocumentModelPosition& position) override;

 private:
  const IVisibleTextFilter* filter_;  // not owned
};

class ParagraphsDocumentModelIterator : public PieceTableIterator {
 public:
  using PieceTableIterator::PieceTableIterator;

 protected:
  // To the start of the current paragraph, or of the previous one from a paragraph's start.
  void MoveBackCore(DocumentModelPosition& position) override;
  // To the start of the next paragraph; past the last one, just beyond the story's end.
  void MoveForwardCore(DocumentModelPosition& position) override;
};

// Character access with a one-run text cache, and the skip loops the word moves are made of.
class WordsDocumentModelIteratorBase : public PieceTableIterator {
 public:
  using PieceTableIterator::PieceTableIterator;
  using Predicate = std::function<bool(char16_t)>;

  // The character at the position; at a run's end (or the story's end) the run's last one.
  char16_t GetCharacter(const DocumentModelPosition& position);

 protected:
  virtual void SkipForward(CharactersDocumentModelIterator& iterator,
                           DocumentModelPosition& position, const Predicate& predicate);
  virtual void SkipBackward(CharactersDocumentModelIterator& iterator,
                            DocumentModelPosition& position, const Predicate& predicate);

 private:
  int32_t cached_run_index_ = -1;
  std::u16string cached_run_text_;
};

// Words as editing sees them: a run of word characters or of delimiters, with its trailing
// spaces; a tab, break or mark is a word of its own.
class WordsDocumentModelIterator : public WordsDocumentModelIteratorBase {
 public:
  using WordsDocumentModelIteratorBase::WordsDocumentModelIteratorBase;

  static bool IsSpace(char16_t c);
  static bool IsSpecialMark(char16_t c);
  static bool IsWordsDelimiter(char16_t c);
  static bool IsNotNonWordsSymbols(char16_t c);
  bool IsAtWord(const DocumentModelPosition& position);
  bool IsInsideWord(const DocumentModelPosition& position);

 protected:
  void MoveForwardCore(DocumentModelPosition& position) override;
  void MoveBackCore(DocumentModelPosition& position) override;
};

// Editing words that never end at hidden text: a skip goes on over a hidden run whatever its
// characters are.
class VisibleWordsIterator : public WordsDocumentModelIterator {
 public:
  VisibleWordsIterator(SimplePieceTable* piece_table, const IVisibleTextFilter& filter)
      : WordsDocumentModelIterator(piece_table), filter_(&filter) {}

 protected:
  void SkipForward(CharactersDocumentModelIterator& iterator, DocumentModelPosition& position,
                   const Predicate& predicate) override;
  void SkipBackward(CharactersDocumentModelIterator& iterator, DocumentModelPosition& position,
                    const Predicate& predicate) override;

 private:
  const IVisibleTextFilter* filter_;  // not owned
};

// Words as the spell checker sees them: letters and digits, joined across an inner apostrophe,
// hyphen or dot ("don't", "e.g."), never across a separator; hidden runs are stepped over.
// The moves and skips take a position past the story's end as the end, one before its start as
// the start, and end within the story.
class SpellCheckerWordIterator : public PieceTableIterator {
 public:
  using Predicate = std::function<bool(char16_t)>;
  SpellCheckerWordIterator(SimplePieceTable* piece_table, const IVisibleTextFilter& filter)
      : PieceTableIterator(piece_table), filter_(&filter) {}

  static bool IsWordsSeparators(char16_t c);
  static bool IsNotWordsSeparators(char16_t c) { return !IsWordsSeparators(c); }
  static bool IsLetterOrDigit(char16_t c);
  static bool IsNotLetterOrDigit(char16_t c) { return !IsLetterOrDigit(c); }

  const IVisibleTextFilter& GetVisibleTextFilter() const { return *filter_; }
  char16_t GetCharacter(const DocumentModelPosition& position);
  void MoveToNextChar(DocumentModelPosition& position);
  void MoveToPrevChar(DocumentModelPosition& position);
  void SkipForward(DocumentModelPosition& position, const Predicate& predicate);
  void SkipBackward(DocumentModelPosition& position, const Predicate& predicate);
  void EnsureVisibleForward(DocumentModelPosition& position);
  void EnsureVisibleBackward(DocumentModelPosition& position);

  DocumentModelPosition MoveToWordStart(const DocumentModelPosition& position,
                                        bool skip_not_letter_or_digit_chars);
  DocumentModelPosition MoveToWordEnd(const DocumentModelPosition& position);
  // …Core walks over the word; the members above first step onto visible text.
  void MoveToWordStartCore(DocumentModelPosition& position);
  void MoveToWordEndCore(DocumentModelPosition& position, bool has_dot);
  void MoveToNextWordEnd(DocumentModelPosition& position);
  void MoveToPrevWordStart(DocumentModelPosition& position);

 protected:
  // To the end of the current or next word.
  void MoveForwardCore(DocumentModelPosition& position) override;
  // To the end of the previous word.
  void MoveBackCore(DocumentModelPosition& position) override;

 private:
  void MoveToNextRun(DocumentModelPosition& position);
  void MoveToPrevRun(DocumentModelPosition& position);
  bool IsAtEnd(const DocumentModelPosition& position) const;
  // Brings a position outside the story to its nearest end.
  void PlaceInStory(DocumentModelPosition& position) const;
  bool IsAtStart(const DocumentModelPosition& position) const;

  const IVisibleTextFilter* filter_;  // not owned
  int32_t cached_run_index_ = -1;
  std::u16string cached_run_text_;
};

}  // namespace qw
