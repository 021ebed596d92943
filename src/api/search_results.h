// The search results of the document object API: a search over one range of a story that the
// API's caller drives match by match (FindNext, Replace), without the find state machine. Plain
// text goes through the string strategies, regular expressions through the forward buffered
// searcher; a regular-expression match offers its groups with their positions.
//
// Between its calls a result keeps its range, its current match and its bounds as live positions
// of the story, which follow every edit made in between, by the caller or anyone else, as the
// API's positions do: text put in before a bound moves it, text taken out around it takes it to
// where the text was, and the undo of that edit brings it back. A call keeps new positions only
// for what it set anew (a match found, a replacement made); the others stay the ones that
// followed the edits, which know what their undo gives back.
//
// Bounds: a forward result searches [start, end] and, after a match, goes on one character after
// the match's start (overlapping matches are found); after a replacement the start moves by the
// change in length. A backward result searches back from one character before the previous
// match's end; after a replacement it goes on only before the replaced text. A regular-expression
// result goes on from the current match's end, one visible position further after an empty match,
// and after a replacement from the replacement's end, so find-all and replace-all always end.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/document_api.h"
#include "base/regex.h"
#include "model/core/document_model_position.h"
#include "model/document/search_context.h"

namespace qw {

class NativeSubDocument;
class PieceTable;
class SearchStrategy;

// The sub-document a search, its matches and groups stand on, kept alive by them; once its content
// is replaced (or it is finalized) they raise "Error: this document is no longer valid".
class SearchedStory {
 public:
  explicit SearchedStory(NativeSubDocument& document);
  NativeSubDocument& Checked() const;
  // Neither finalized nor rebuilt over new content since: its story may be read.
  bool IsCurrent() const;
  // Unchecked, for the steps after a check.
  NativeSubDocument& Document() const { return *document_; }

 private:
  std::shared_ptr<NativeSubDocument> document_;
  uint32_t generation_;
};

// A span of a story while a search runs over it: its start log position and length.
struct LogSpan {
  int32_t start = 0;
  int32_t length = 0;
  int32_t End() const { return start + length; }
  friend bool operator==(const LogSpan&, const LogSpan&) = default;
};

class IRichEditSearchResult {
 public:
  virtual ~IRichEditSearchResult() = default;
  // The last match; null before the first one or after Reset.
  [[nodiscard]] virtual DocumentRangePtr CurrentResult() const = 0;
  virtual void Reset() = 0;
  // False when no further match lies in the range; the current result then stays.
  virtual bool FindNext() = 0;
  // The current match replaced by the text; nothing without one.
  virtual void Replace(std::u16string_view text) = 0;
};

class IRichEditRegexSearchGroup {
 public:
  virtual ~IRichEditRegexSearchGroup() = default;
  // The length and the value of what the group matched.
  virtual int32_t Length() const = 0;
  // The log position of the group's first character, following the story's edits since.
  virtual int32_t Position() const = 0;
  virtual std::u16string Value() const = 0;
  virtual DocumentRangePtr Range() const = 0;
};

class IRichEditRegexSearchGroupCollection {
 public:
  virtual ~IRichEditRegexSearchGroupCollection() = default;
  // Group 0 is the whole match.
  virtual std::shared_ptr<IRichEditRegexSearchGroup> GetItem(int32_t index) const = 0;
  virtual int32_t Count() const = 0;
};

// A match and its groups stand where the matched text stands now: their positions and ranges
// follow the story's edits as the search result does. Length and value are what was matched.
class IRichEditRegexSearchMatch {
 public:
  virtual ~IRichEditRegexSearchMatch() = default;
  virtual int32_t Length() const = 0;
  virtual int32_t Position() const = 0;
  virtual std::u16string Value() const = 0;
  virtual DocumentRangePtr Range() const = 0;
  virtual std::shared_ptr<IRichEditRegexSearchGroupCollection> Groups() const = 0;
};

class IRichEditRegexSearchResult : public IRichEditSearchResult {
 public:
  // The current match; null before the first one.
  virtual std::shared_ptr<IRichEditRegexSearchMatch> Match() const = 0;
};

// The span of an API range: from its normalized start, its length.
LogSpan SpanOf(const IRichEditDocumentRange& range);

class NativeDocumentPosition;

// A log position of a search kept as a live position of its story between the search's calls;
// none until kept.
class FollowedPosition {
 public:
  // A new live position there (none for none).
  void Keep(NativeSubDocument& document, std::optional<int32_t> log_position);
  // The live position kept while it still stands there: it keeps what it learnt of the edits it
  // followed, which their undo needs to bring it back as it brings back the story's other
  // positions. A new one anywhere else.
  void Hold(NativeSubDocument& document, std::optional<int32_t> log_position);
  void Clear() { position_.reset(); }
  // Where the kept position stands now.
  std::optional<int32_t> Followed() const;

 private:
  std::shared_ptr<NativeDocumentPosition> position_;
};

// A span kept as two live positions: its start and its end follow the story's edits each.
class FollowedSpan {
 public:
  void Keep(NativeSubDocument& document, const std::optional<LogSpan>& span);
  // Each end as FollowedPosition::Hold keeps it.
  void Hold(NativeSubDocument& document, const std::optional<LogSpan>& span);
  void Clear();
  std::optional<LogSpan> Followed() const;

 private:
  FollowedPosition start_;
  FollowedPosition end_;
};

// Plain-text search over a range, forward or backward. The sub-document outlives its results.
class NativeSearchResultBase : public IRichEditSearchResult {
 public:
  static std::shared_ptr<NativeSearchResultBase> CreateNativeSearchResultForward(
      NativeSubDocument& document, std::u16string find_text, RichEditSearchOptions options,
      const IRichEditDocumentRange& range);
  static std::shared_ptr<NativeSearchResultBase> CreateNativeSearchResultBackward(
      NativeSubDocument& document, std::u16string find_text, RichEditSearchOptions options,
      const IRichEditDocumentRange& range);
  ~NativeSearchResultBase() override;

  [[nodiscard]] DocumentRangePtr CurrentResult() const override;
  void Reset() override;
  bool FindNext() override;
  void Replace(std::u16string_view text) override;

 protected:
  NativeSearchResultBase(NativeSubDocument& document, std::u16string find_text,
                         RichEditSearchOptions options, LogSpan range);
  virtual LogSpan CreateResultRange(const RunInfo& match) const;
  virtual std::unique_ptr<SearchStrategy> CreateTextSearch() const = 0;
  virtual void UpdateBoundsAfterMatch() = 0;
  virtual void UpdateBoundsAfterReplace(int32_t delta) = 0;
  virtual void UpdateBoundsFromRange() = 0;
  // The numbers below from the live positions kept after the last call, and kept again: the
  // current result as new positions when the call made a new one (`new_result`), everything else
  // (and a result left as it was) by the positions that followed it.
  void Follow();
  void Keep(bool new_result);

  std::optional<LogSpan> current_result_;
  SearchedStory story_;
  int32_t end_position_ = INT32_MAX;
  std::u16string find_text_;
  RichEditSearchOptions options_;
  LogSpan range_;  // grows and shrinks with the replacements made inside it
  int32_t start_position_ = 0;
  std::unique_ptr<SearchStrategy> text_search_;
  FollowedSpan followed_result_;
  FollowedSpan followed_range_;
  FollowedPosition followed_start_;
  FollowedPosition followed_end_;  // none while the end is open (INT32_MAX)
};

class NativeSearchResultForward final : public NativeSearchResultBase {
 public:
  NativeSearchResultForward(NativeSubDocument& document, std::u16string find_text,
                            RichEditSearchOptions options, LogSpan range);

 protected:
  std::unique_ptr<SearchStrategy> CreateTextSearch() const override;
  void UpdateBoundsAfterMatch() override;
  void UpdateBoundsAfterReplace(int32_t delta) override { start_position_ += delta; }
  void UpdateBoundsFromRange() override;
};

class NativeSearchResultBackward final : public NativeSearchResultBase {
 public:
  NativeSearchResultBackward(NativeSubDocument& document, std::u16string find_text,
                             RichEditSearchOptions options, LogSpan range);

 protected:
  std::unique_ptr<SearchStrategy> CreateTextSearch() const override;
  void UpdateBoundsAfterMatch() override;
  // The next match must lie wholly before the replaced text, which is unchanged before it.
  void UpdateBoundsAfterReplace(int32_t delta) override;
  void UpdateBoundsFromRange() override;
};

class NativeMatch;

// The first match of a compiled expression in a range.
class NativeRegexSearch {
 public:
  NativeRegexSearch(NativeSubDocument& document, std::shared_ptr<const Regex> regex,
                    int32_t max_guaranteed_search_result_length)
      : document_(document),
        regex_(std::move(regex)),
        max_guaranteed_search_result_length_(max_guaranteed_search_result_length) {}
  // Null when the range is empty or holds no match.
  std::shared_ptr<NativeMatch> FindFirst(const LogSpan& range) const;

 private:
  NativeSubDocument& document_;
  std::shared_ptr<const Regex> regex_;
  int32_t max_guaranteed_search_result_length_;
};

class NativeGroup final : public IRichEditRegexSearchGroup {
 public:
  // Over the span where the group now stands in the story; once the story has gone, the span
  // stays where it was last seen.
  NativeGroup(const SearchedStory& story, LogSpan range, RegexGroup group);
  int32_t Length() const override { return group_.length; }
  int32_t Position() const override { return Span().start; }
  std::u16string Value() const override { return group_.value; }
  DocumentRangePtr Range() const override;
  std::u16string ToString() const { return Value(); }

 private:
  LogSpan Span() const;

  SearchedStory story_;
  LogSpan seen_;  // where the group stood when this object was made
  FollowedSpan range_;
  RegexGroup group_;
};

class NativeGroupCollection final : public IRichEditRegexSearchGroupCollection {
 public:
  explicit NativeGroupCollection(std::shared_ptr<const NativeMatch> match)
      : match_(std::move(match)) {}
  // Null for an index outside the pattern's groups.
  std::shared_ptr<IRichEditRegexSearchGroup> GetItem(int32_t index) const override;
  int32_t Count() const override;

 private:
  std::shared_ptr<const NativeMatch> match_;
};

// Always owned by a shared pointer: its group collections keep it alive.
class NativeMatch final : public IRichEditRegexSearchMatch,
                          public std::enable_shared_from_this<NativeMatch> {
 public:
  // `offset` is where the searched buffer began: the match's and the groups' indexes count
  // visible characters from there.
  NativeMatch(NativeSubDocument& document, RegexMatch match, const DocumentModelPosition& offset);
  int32_t Length() const override { return match_.Length(); }
  int32_t Position() const override { return Span().start; }
  std::u16string Value() const override { return match_.Value(); }
  // From the match's start to its end in the story: hidden text inside the match is spanned.
  DocumentRangePtr Range() const override;
  // Where the match stands now.
  LogSpan Span() const;
  std::shared_ptr<IRichEditRegexSearchGroupCollection> Groups() const override;
  // The replacement template with its group references expanded by this match.
  std::u16string Result(std::u16string_view replacement) const;
  const RegexMatch& PlatformMatch() const { return match_; }
  // The group of that number; a group that took no part lies at the match's start, empty.
  std::shared_ptr<NativeGroup> CreateGroup(int32_t index) const;

 private:
  SearchedStory story_;
  FollowedSpan span_;
  RegexMatch match_;
  DocumentModelPosition offset_;
  // By group number: where each group starts and ends in the story.
  std::vector<FollowedSpan> group_ranges_;
};

class NativeRegexSearchResult final : public IRichEditRegexSearchResult {
 public:
  NativeRegexSearchResult(NativeSubDocument& document, std::shared_ptr<const Regex> regex,
                          const IRichEditDocumentRange& range,
                          int32_t max_guaranteed_search_result_length);

  [[nodiscard]] DocumentRangePtr CurrentResult() const override;
  void Reset() override;
  bool FindNext() override;
  // The current match replaced by the template expanded by it.
  void Replace(std::u16string_view replacement) override;
  std::shared_ptr<IRichEditRegexSearchMatch> Match() const override { return match_; }

 private:
  // The numbers from the live positions kept after the last call, and kept again; as for the
  // plain-text result, only a new current match gets new positions.
  void Follow();
  void Keep(bool new_current);

  std::unique_ptr<NativeRegexSearch> regex_search_;
  SearchedStory story_;
  LogSpan range_;
  int32_t max_guaranteed_search_result_length_;
  std::shared_ptr<NativeMatch> match_;
  std::optional<LogSpan> current_;  // the match, or the replacement made for it
  int32_t next_start_ = 0;          // where FindNext goes on after the current match
  FollowedSpan followed_current_;
  FollowedSpan followed_range_;
  FollowedPosition followed_next_start_;
};

}  // namespace qw
