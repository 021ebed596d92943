// Finding plain text in one story: buffered iterators that show the story's visible characters as
// an indexable window (forward from a position, or backward from it), a Turbo Boyer-Moore search
// on such a window in either direction, with or without regard to case, and the search strategies
// that turn a pattern, options and an interval into one match, searching on while a match fails
// the whole-word test. The regular-expression search uses the same iterators and strategy frame.
//
// Hidden runs (as the story's visible-text filter says) take no part: the text on both sides of
// them is adjacent. Everything lives for one search on the UI thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/document_model_position.h"
#include "model/document/search_context.h"

namespace qw {

class SimplePieceTable;

// The visible characters of a story, buffered from a position in one direction. Index i counts
// from the current position in the iterator's direction: forward, character 0 is the one at the
// position; backward, the one just before it.
class BufferedDocumentCharacterIterator {
 public:
  explicit BufferedDocumentCharacterIterator(const DocumentModelPosition& start);
  virtual ~BufferedDocumentCharacterIterator() = default;
  BufferedDocumentCharacterIterator(const BufferedDocumentCharacterIterator&) = delete;
  BufferedDocumentCharacterIterator& operator=(const BufferedDocumentCharacterIterator&) = delete;

  const DocumentModelPosition& StartPosition() const { return start_position_; }
  const DocumentModelPosition& EndPosition() const { return end_position_; }
  SimplePieceTable& PieceTable() const;
  virtual const DocumentModelPosition& CurrentPosition() const = 0;
  virtual void SetCurrentPosition(const DocumentModelPosition& position) = 0;
  int32_t BufferLength() const { return static_cast<int32_t>(buffer_.size()) - offset_; }

  // Makes `min_length` characters available from the current position, as far as the story has.
  virtual void AppendBuffer(int32_t min_length);
  // Moves the current position `delta` visible characters on.
  virtual void ShiftBuffer(int32_t delta);
  virtual bool IsCharacterExist(int32_t index) const = 0;
  char16_t GetCharacters(int32_t index) const { return buffer_[GetBufferIndex(index)]; }
  // The character at the index equals `character` (folding case one character at a time when
  // asked); an object's placeholder never matches.
  bool Compare(int32_t offset, char16_t character, bool ignore_case) const;
  static bool Compare(char16_t a, char16_t b, bool ignore_case);

  bool IsRunVisible(int32_t run_index) const;
  // A paragraph mark is a carriage return; every other run its characters.
  std::u16string GetRunText(int32_t run_index) const;
  // `count` characters of the run's text from `offset`.
  std::u16string GetRunText(int32_t run_index, int32_t offset, int32_t count) const;
  // `count` visible characters after (before) the position; raises "An internal error occurred"
  // when the story ends first.
  DocumentModelPosition GetForwardPosition(const DocumentModelPosition& position,
                                           int32_t count) const;
  DocumentModelPosition GetBackwardPosition(const DocumentModelPosition& position,
                                            int32_t count) const;
  // Where a match of `count` visible characters from `start` ends: right after its last
  // character. Hidden text after the match stays outside it (the position `count` visible
  // characters on would lie past that text, and replacing the match would delete it).
  DocumentModelPosition GetMatchEnd(const DocumentModelPosition& start, int32_t count) const;
  // `offset` visible characters from the position in the iterator's direction.
  virtual DocumentModelPosition GetPosition(const DocumentModelPosition& position,
                                            int32_t offset) const = 0;
  DocumentModelPosition GetPosition(int32_t offset) const {
    return GetPosition(CurrentPosition(), offset);
  }

 protected:
  virtual void UpdateStartPosition();
  virtual void PopulateBuffer(int32_t min_length) = 0;
  virtual void CompactBuffer() = 0;
  virtual int32_t GetBufferIndex(int32_t index) const = 0;
  // The run that holds the character at the index.
  virtual int32_t RunIndexOfCharacter(int32_t index) const = 0;
  // The position at the start of a run, its paragraph included.
  DocumentModelPosition RunStart(int32_t run_index, int32_t run_start_log_position) const;
  // How much of a run to read while the buffer is to hold `min_length` characters: what is
  // missing, and not less than a few thousand, so that a long run is read a piece at a time
  // (a search step must not copy a whole story of one run) without many small reads.
  int32_t ReadLength(int32_t min_length) const {
    return std::max(min_length - static_cast<int32_t>(buffer_.size()), 4096);
  }

  int32_t offset_ = 0;  // characters at the consumed end of the buffer, behind the position
  std::u16string buffer_;
  DocumentModelPosition start_position_;
  DocumentModelPosition end_position_;
};

class BufferedDocumentCharacterIteratorForward final : public BufferedDocumentCharacterIterator {
 public:
  using BufferedDocumentCharacterIterator::BufferedDocumentCharacterIterator;
  const DocumentModelPosition& CurrentPosition() const override { return start_position_; }
  void SetCurrentPosition(const DocumentModelPosition& position) override {
    start_position_ = position;
  }
  bool IsCharacterExist(int32_t index) const override {
    return index >= 0 && GetBufferIndex(index) < static_cast<int32_t>(buffer_.size());
  }
  DocumentModelPosition GetPosition(const DocumentModelPosition& position,
                                    int32_t offset) const override {
    return GetForwardPosition(position, offset);
  }
  using BufferedDocumentCharacterIterator::GetPosition;

 protected:
  void PopulateBuffer(int32_t min_length) override;
  void CompactBuffer() override;
  int32_t GetBufferIndex(int32_t index) const override { return index + offset_; }
  int32_t RunIndexOfCharacter(int32_t index) const override {
    return GetForwardPosition(CurrentPosition(), index).RunIndex();
  }
};

class BufferedDocumentCharacterIteratorBackward final : public BufferedDocumentCharacterIterator {
 public:
  using BufferedDocumentCharacterIterator::BufferedDocumentCharacterIterator;
  const DocumentModelPosition& CurrentPosition() const override { return end_position_; }
  void SetCurrentPosition(const DocumentModelPosition& position) override {
    end_position_ = position;
  }
  bool IsCharacterExist(int32_t index) const override {
    return index >= 0 && GetBufferIndex(index) >= 0;
  }
  DocumentModelPosition GetPosition(const DocumentModelPosition& position,
                                    int32_t offset) const override {
    return GetBackwardPosition(position, offset);
  }
  using BufferedDocumentCharacterIterator::GetPosition;

 protected:
  void UpdateStartPosition() override {}
  void PopulateBuffer(int32_t min_length) override;
  void CompactBuffer() override;
  int32_t GetBufferIndex(int32_t index) const override {
    return static_cast<int32_t>(buffer_.size()) - index - offset_ - 1;
  }
  // Character i is the (i + 1)th before the position: it starts where that many steps back land.
  int32_t RunIndexOfCharacter(int32_t index) const override {
    return GetBackwardPosition(CurrentPosition(), index + 1).RunIndex();
  }
};

// Boyer-Moore over a buffered iterator: the bad-character and good-suffix tables are made once.
class BMTextSearchBase {
 public:
  BMTextSearchBase(SimplePieceTable& piece_table, std::u16string pattern, bool case_sensitive);
  virtual ~BMTextSearchBase() = default;
  BMTextSearchBase(const BMTextSearchBase&) = delete;
  BMTextSearchBase& operator=(const BMTextSearchBase&) = delete;

  const std::u16string& OriginalPattern() const { return original_pattern_; }
  const std::u16string& Pattern() const { return pattern_; }
  bool CaseSensitive() const { return case_sensitive_; }
  SimplePieceTable& PieceTable() const { return piece_table_; }
  // The first match in [start, end] in the search's direction: its start in document order.
  [[nodiscard]] virtual std::optional<DocumentModelPosition> Search(int32_t start, int32_t end) = 0;

 protected:
  // Runs from the concrete constructor, once the pattern's direction is known.
  void Initialize();
  virtual std::u16string GetPattern() const { return original_pattern_; }
  // The Turbo Boyer-Moore loop on the iterator; true when the pattern lies at its position.
  bool FindOnIterator(BufferedDocumentCharacterIterator& iterator, int32_t stop_log_position,
                      bool forward);

 private:
  static std::vector<int32_t> CreateShiftTable(size_t size, int32_t value) {
    return std::vector<int32_t>(size, value);
  }
  void FillBadCharacterShifts(const std::u16string& pattern);
  void CalculateBadCharacterShiftTable();
  // The pattern folded code unit by code unit, as case-insensitive search compares it.
  std::u16string FoldedPattern() const;
  std::vector<int32_t> CalculateSuffixes(const std::u16string& pattern) const;
  void CalculateGoodSuffixShiftTable();

  // Shared with the thread's cache of the last pattern's tables, and never changed once built:
  // a find-all runs one search per step with the same pattern.
  std::shared_ptr<std::vector<int32_t>> bad_character_shift_table_;
  std::shared_ptr<std::vector<int32_t>> good_suffix_shift_table_;
  std::u16string original_pattern_;
  std::u16string pattern_;
  bool case_sensitive_;
  SimplePieceTable& piece_table_;
};

class BMTextSearchForward final : public BMTextSearchBase {
 public:
  BMTextSearchForward(SimplePieceTable& piece_table, std::u16string pattern, bool case_sensitive);
  [[nodiscard]] std::optional<DocumentModelPosition> Search(int32_t start, int32_t end) override;
};

class BMTextSearchBackward final : public BMTextSearchBase {
 public:
  BMTextSearchBackward(SimplePieceTable& piece_table, std::u16string pattern, bool case_sensitive);
  [[nodiscard]] std::optional<DocumentModelPosition> Search(int32_t start, int32_t end) override;

 protected:
  // The pattern reversed: the backward iterator reads the text last character first.
  std::u16string GetPattern() const override;
};

// One match: its start and end, or none.
class SearchResult {
 public:
  SearchResult() = default;
  explicit SearchResult(std::unique_ptr<RunInfo> value) : value_(std::move(value)) {}
  virtual ~SearchResult() = default;
  SearchResult(const SearchResult&) = delete;
  SearchResult& operator=(const SearchResult&) = delete;

  const RunInfo* Value() const { return value_.get(); }
  std::unique_ptr<RunInfo> TakeValue() { return std::move(value_); }
  bool Success() const { return value_ != nullptr; }
  virtual void Clear() { value_.reset(); }
  // What a regular expression made of the match; nothing for plain text.
  virtual std::unique_ptr<BufferedRegexSearchResult> TakeMatchInfo() { return nullptr; }

 private:
  std::unique_ptr<RunInfo> value_;
};

// Where each next try of a repeated search (whole words) starts and ends.
class SearchIntervalCalculator {
 public:
  virtual ~SearchIntervalCalculator() = default;
  virtual int32_t CalculateStartPosition(int32_t start, int32_t end,
                                         const SearchResult* previous) const = 0;
  virtual int32_t CalculateEndPosition(int32_t start, int32_t end,
                                       const SearchResult* previous) const = 0;
};

// On from one character after the previous match's start.
class SearchIntervalCalculatorForward final : public SearchIntervalCalculator {
 public:
  int32_t CalculateStartPosition(int32_t start, int32_t end,
                                 const SearchResult* previous) const override;
  int32_t CalculateEndPosition(int32_t /*start*/, int32_t end,
                               const SearchResult* /*previous*/) const override {
    return end;
  }
};

// Back from one character before the previous match's end.
class SearchIntervalCalculatorBackward final : public SearchIntervalCalculator {
 public:
  int32_t CalculateStartPosition(int32_t start, int32_t /*end*/,
                                 const SearchResult* /*previous*/) const override {
    return start;
  }
  int32_t CalculateEndPosition(int32_t start, int32_t end,
                               const SearchResult* previous) const override;
};

class SearchStrategy {
 public:
  virtual ~SearchStrategy() = default;
  virtual std::unique_ptr<SearchResult> Match(std::u16string_view pattern,
                                              RichEditSearchOptions options, int32_t start,
                                              int32_t end) = 0;
};

// The frame of the plain-text and regular-expression strategies, over their searcher class.
template <typename Searcher>
class TextSearchStrategyBase : public SearchStrategy {
 public:
  explicit TextSearchStrategyBase(SimplePieceTable& piece_table) : piece_table_(piece_table) {}
  SimplePieceTable& PieceTable() const { return piece_table_; }

  // Raises "pattern" for an empty pattern.
  std::unique_ptr<SearchResult> Match(std::u16string_view pattern, RichEditSearchOptions options,
                                      int32_t start, int32_t end) override;

 protected:
  // A line feed followed by a carriage return becomes one carriage return.
  virtual std::u16string PreparePattern(std::u16string_view pattern) const;
  virtual std::unique_ptr<SearchResult> FindCore(Searcher& searcher, int32_t start,
                                                 int32_t end) = 0;
  virtual std::unique_ptr<SearchIntervalCalculator> CreateIntervalCalculator() const = 0;
  virtual std::unique_ptr<Searcher> CreateSearch(const std::u16string& pattern,
                                                 RichEditSearchOptions options) = 0;
  // No letter or digit just before the range or at its end.
  virtual bool IsWholeWord(const RunInfo& range) const;
  // The character before (at) the position, read from the runs whatever their visibility; 0 at
  // the story's ends.
  virtual char16_t GetPrevChar(const DocumentModelPosition& position) const;
  virtual char16_t GetNextChar(const DocumentModelPosition& position) const;

 private:
  SimplePieceTable& piece_table_;
};

class TextSearchByStringStrategy : public TextSearchStrategyBase<BMTextSearchBase> {
 public:
  using TextSearchStrategyBase::TextSearchStrategyBase;

 protected:
  std::unique_ptr<SearchResult> FindCore(BMTextSearchBase& searcher, int32_t start,
                                         int32_t end) override;
};

class TextSearchByStringForwardStrategy final : public TextSearchByStringStrategy {
 public:
  using TextSearchByStringStrategy::TextSearchByStringStrategy;

 protected:
  std::unique_ptr<SearchIntervalCalculator> CreateIntervalCalculator() const override {
    return std::make_unique<SearchIntervalCalculatorForward>();
  }
  std::unique_ptr<BMTextSearchBase> CreateSearch(const std::u16string& pattern,
                                                 RichEditSearchOptions options) override;
};

class TextSearchByStringBackwardStrategy final : public TextSearchByStringStrategy {
 public:
  using TextSearchByStringStrategy::TextSearchByStringStrategy;

 protected:
  std::unique_ptr<SearchIntervalCalculator> CreateIntervalCalculator() const override {
    return std::make_unique<SearchIntervalCalculatorBackward>();
  }
  std::unique_ptr<BMTextSearchBase> CreateSearch(const std::u16string& pattern,
                                                 RichEditSearchOptions options) override;
};

}  // namespace qw
