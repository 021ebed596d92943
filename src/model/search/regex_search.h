// Regular-expression search in a story. The engine works on a string while the story is a chain
// of runs of any length, so the searcher feeds it a bounded buffer filled from a buffered
// character iterator: twice the guaranteed match length (2 x 128 characters by default), shifted
// on by half when it holds no acceptable match. A match that touches the buffer's edge while more
// text could follow waits for the buffer to move on, so every match up to the guaranteed length
// is found whole. The interval is widened by one visible character each side so that anchors and
// look-arounds see their context; matches that would use those characters as text are refused.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enum_set.h"
#include "base/regex.h"
#include "model/search/regex_replacement.h"
#include "model/search/text_search.h"

namespace qw {

enum class RegexSearchInfo : uint8_t { StartExtended, EndExtended };
using RegexSearchInfos = EnumSet<RegexSearchInfo>;

// The window of the buffer that the engine may match: from `start_index`, `length` characters.
struct SearchConditions {
  std::u16string_view input;
  int32_t start_index = 0;
  int32_t length = 0;

  static SearchConditions Create(std::u16string_view input) {
    return {input, 0, static_cast<int32_t>(input.size())};
  }
  static SearchConditions Create(std::u16string_view input, int32_t start_index, int32_t length) {
    return {input, start_index, length};
  }
};

using BufferedRegexSearchResultCollection = std::vector<std::unique_ptr<BufferedRegexSearchResult>>;

class BufferedRegexSearchBase {
 public:
  static constexpr int32_t kDefaultMaxGuaranteedSearchResultLength = 128;

  BufferedRegexSearchBase(SimplePieceTable& piece_table, std::shared_ptr<const Regex> regex,
                          int32_t buffer_size, int32_t buffer_shift_size);
  // A buffer of twice the length, shifted on by the length.
  BufferedRegexSearchBase(
      SimplePieceTable& piece_table, std::shared_ptr<const Regex> regex,
      int32_t max_guaranteed_search_result_length = kDefaultMaxGuaranteedSearchResultLength);
  virtual ~BufferedRegexSearchBase() = default;
  BufferedRegexSearchBase(const BufferedRegexSearchBase&) = delete;
  BufferedRegexSearchBase& operator=(const BufferedRegexSearchBase&) = delete;

  SimplePieceTable& PieceTable() const { return piece_table_; }
  int32_t BufferShiftSize() const { return buffer_shift_size_; }
  int32_t BufferSize() const { return buffer_size_; }
  const std::u16string& Buffer() const { return buffer_; }
  const DocumentModelPosition& BufferStartPosition() const { return buffer_start_position_; }
  const DocumentModelPosition& BufferInputPosition() const { return current_input_position_; }
  int32_t BufferOffset() const { return buffer_offset_; }

  // The first match of [start, end] in the search's direction; nullptr for none.
  std::unique_ptr<BufferedRegexSearchResult> Match(int32_t start, int32_t end);
  // Every match of [start, end], in document order.
  BufferedRegexSearchResultCollection Matches(int32_t start, int32_t end);

 protected:
  virtual void CalculateSearchInterval(int32_t start, int32_t end);
  virtual std::unique_ptr<BufferedDocumentCharacterIterator> CreateIterator(
      const DocumentModelPosition& position) const = 0;
  virtual bool CanFillBuffer() const = 0;
  virtual int32_t GetShiftAfterMatch(const RegexMatch& match) const = 0;
  virtual DocumentModelPosition GetSearchStartPosition() const = 0;
  virtual void FindAllInBuffer(BufferedRegexSearchResultCollection& list);
  virtual void ShiftSearchBuffer(BufferedDocumentCharacterIterator& iterator, int32_t delta) = 0;
  virtual RegexMatch MatchInBuffer(const SearchConditions& conditions) const = 0;
  // The conditions without the extra character of context at that end, when the search took one.
  [[nodiscard]] virtual std::optional<SearchConditions> TryExcludeStartContext(
      const SearchConditions& conditions) const;
  [[nodiscard]] virtual std::optional<SearchConditions> TryExcludeEndContext(
      const SearchConditions& conditions) const;
  virtual void ExcludeMatch(const RegexMatch& match, SearchConditions& conditions) const = 0;
  virtual void FillBuffer(BufferedDocumentCharacterIterator& iterator) = 0;
  virtual RegexMatch FindMatch(SearchConditions& conditions) = 0;
  virtual int32_t GetAbsolutePosition(const RegexMatch& match) const = 0;

  void Initialize(const DocumentModelPosition& position);
  // The collected matches handed to the caller; the list is left empty.
  static BufferedRegexSearchResultCollection CopyResults(
      BufferedRegexSearchResultCollection& list) {
    return std::move(list);
  }
  std::unique_ptr<BufferedRegexSearchResult> CreateResult(const RegexMatch& match) const;
  bool MatchStartsAtBufferStart(const RegexMatch& match) const { return match.Index() == 0; }
  bool MatchEndsAtBufferEnd(const RegexMatch& match) const {
    return int64_t{match.Index()} + match.Length() == static_cast<int64_t>(buffer_.size());
  }
  bool MatchExceedsBuffer(const RegexMatch& match) const {
    return int64_t{match.Index()} + match.Length() > static_cast<int64_t>(buffer_.size());
  }
  // Takes up to `count` visible characters from the iterator in reading order, while the interval
  // lasts, moving the input position on for each; the iterator moves past them.
  std::u16string TakeCharacters(BufferedDocumentCharacterIterator& iterator, int32_t count,
                                bool forward);

  const Regex& GetRegex() const { return *regex_; }
  int32_t buffer_size_;
  int32_t buffer_shift_size_;
  std::u16string buffer_;
  int32_t buffer_offset_ = 0;
  RegexSearchInfos search_info_;
  std::shared_ptr<const Regex> regex_;
  DocumentModelPosition buffer_start_position_;
  DocumentModelPosition current_input_position_;
  int32_t end_position_ = 0;
  int32_t start_position_ = 0;

 private:
  SimplePieceTable& piece_table_;
};

class BufferedRegexSearchForward final : public BufferedRegexSearchBase {
 public:
  using BufferedRegexSearchBase::BufferedRegexSearchBase;

 protected:
  std::unique_ptr<BufferedDocumentCharacterIterator> CreateIterator(
      const DocumentModelPosition& position) const override;
  bool CanFillBuffer() const override {
    return current_input_position_.LogPosition() < end_position_;
  }
  int32_t GetShiftAfterMatch(const RegexMatch& match) const override {
    return match.Index() + match.Length();
  }
  DocumentModelPosition GetSearchStartPosition() const override;
  void ShiftSearchBuffer(BufferedDocumentCharacterIterator& iterator, int32_t delta) override;
  RegexMatch MatchInBuffer(const SearchConditions& conditions) const override;
  void ExcludeMatch(const RegexMatch& match, SearchConditions& conditions) const override;
  void FillBuffer(BufferedDocumentCharacterIterator& iterator) override;
  RegexMatch FindMatch(SearchConditions& conditions) override;
  int32_t GetAbsolutePosition(const RegexMatch& match) const override {
    return match.Index() + buffer_offset_;
  }
};

class BufferedRegexSearchBackward final : public BufferedRegexSearchBase {
 public:
  using BufferedRegexSearchBase::BufferedRegexSearchBase;

 protected:
  std::unique_ptr<BufferedDocumentCharacterIterator> CreateIterator(
      const DocumentModelPosition& position) const override;
  bool CanFillBuffer() const override {
    return start_position_ < current_input_position_.LogPosition();
  }
  int32_t GetShiftAfterMatch(const RegexMatch& match) const override {
    return static_cast<int32_t>(buffer_.size()) - match.Index();
  }
  DocumentModelPosition GetSearchStartPosition() const override;
  void ShiftSearchBuffer(BufferedDocumentCharacterIterator& iterator, int32_t delta) override;
  // The last of the non-overlapping matches in the window.
  RegexMatch MatchInBuffer(const SearchConditions& conditions) const override;
  void ExcludeMatch(const RegexMatch& match, SearchConditions& conditions) const override;
  void FillBuffer(BufferedDocumentCharacterIterator& iterator) override;
  RegexMatch FindMatch(SearchConditions& conditions) override;
  int32_t GetAbsolutePosition(const RegexMatch& match) const override {
    return static_cast<int32_t>(buffer_.size()) + buffer_offset_ - match.Index();
  }
};

// A match and what the regular expression made of it.
class RegexSearchResult final : public SearchResult {
 public:
  RegexSearchResult(std::unique_ptr<RunInfo> value,
                    std::unique_ptr<BufferedRegexSearchResult> match_info)
      : SearchResult(std::move(value)), match_info_(std::move(match_info)) {}
  const BufferedRegexSearchResult* MatchInfo() const { return match_info_.get(); }
  std::unique_ptr<BufferedRegexSearchResult> TakeMatchInfo() override {
    return std::move(match_info_);
  }
  void Clear() override {
    SearchResult::Clear();
    match_info_.reset();
  }

 private:
  std::unique_ptr<BufferedRegexSearchResult> match_info_;
};

class TextSearchByRegexStrategy : public TextSearchStrategyBase<BufferedRegexSearchBase> {
 public:
  using TextSearchStrategyBase::TextSearchStrategyBase;

 protected:
  std::unique_ptr<SearchResult> FindCore(BufferedRegexSearchBase& searcher, int32_t start,
                                         int32_t end) override;
  // The guaranteed match length of the story's document search options.
  int32_t MaxGuaranteedSearchResultLength() const;
};

class TextSearchByRegexForwardStrategy final : public TextSearchByRegexStrategy {
 public:
  using TextSearchByRegexStrategy::TextSearchByRegexStrategy;

 protected:
  std::unique_ptr<SearchIntervalCalculator> CreateIntervalCalculator() const override {
    return std::make_unique<SearchIntervalCalculatorForward>();
  }
  // Multi-line, and ignoring case unless asked not to. An incorrect pattern raises RegexError.
  std::unique_ptr<BufferedRegexSearchBase> CreateSearch(const std::u16string& pattern,
                                                        RichEditSearchOptions options) override;
};

class TextSearchByRegexBackwardStrategy final : public TextSearchByRegexStrategy {
 public:
  using TextSearchByRegexStrategy::TextSearchByRegexStrategy;

 protected:
  std::unique_ptr<SearchIntervalCalculator> CreateIntervalCalculator() const override {
    return std::make_unique<SearchIntervalCalculatorBackward>();
  }
  // Ignoring case unless asked not to. An incorrect pattern raises RegexError.
  std::unique_ptr<BufferedRegexSearchBase> CreateSearch(const std::u16string& pattern,
                                                        RichEditSearchOptions options) override;
};

}  // namespace qw
