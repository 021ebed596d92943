/*
 * Feeds a story's visible text piece by piece to the regex engine, turns an accepted match back
 * into a document range, and expands replacement templates. A strategy compiles the pattern,
 * builds a searcher for its direction and calls FindCore, which runs Match: set the interval,
 * reset the buffer, then fill, look and shift until a match is accepted or the buffer stays empty.
 * Forward search appends at the buffer's tail and drops its head, and backward search does the
 * reverse. Match indexes count from the buffer's start, so buffer_, buffer_start_position_ and
 * buffer_offset_ have to change together, and a result must be made before the next shift.
 */
#include "model/search/regex_search.h"

#include <algorithm>

#include "base/messages.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/story/simple_piece_table.h"

namespace qw {

void ThrowIncorrectPattern() {
  throw IncorrectRegularExpressionException(Str(StringId::RichEditExceptionIncorrectPattern));
}

// Works as a cache of one entry per thread, which needs no lock. The caller gets shared ownership,
// so its expression outlives the entry when another pattern takes the place.
std::shared_ptr<const Regex> CompileSearchPattern(std::u16string_view pattern,
                                                  const RegexOptions& options) {
  // The last pattern this thread compiled: a find-all or replace-all compiles once, not once
  // per step. A compiled expression is never changed, so the steps can share it.
  struct Compiled {
    // An owned copy: the caller's view may be gone by the next call, when the patterns are
    // compared.
    std::u16string pattern;
    RegexOptions options;
    // Null until a first compile succeeds, which marks the entry as empty.
    std::shared_ptr<const Regex> regex;
  };
  thread_local Compiled last;
  // An option left out of this comparison would let a search reuse an expression compiled with
  // another value of it.
  const auto same_options = [](const RegexOptions& a, const RegexOptions& b) {
    return a.ignore_case == b.ignore_case && a.multiline == b.multiline &&
           a.unicode_classes == b.unicode_classes && a.match_limit == b.match_limit &&
           a.depth_limit == b.depth_limit && a.heap_limit_kib == b.heap_limit_kib;
  };
  // The null test is needed because a fresh entry holds an empty pattern, which would equal an
  // empty pattern asked for.
  if (last.regex && last.pattern == pattern && same_options(last.options, options))
    return last.regex;
  try {
    // The new entry is built in full before it is assigned, so a pattern that fails to compile
    // leaves the previous entry in place and usable.
    last = {std::u16string(pattern), options, std::make_shared<const Regex>(pattern, options)};
  } catch (const RegexError&) {
    ThrowIncorrectPattern();
  }
  return last.regex;
}

namespace {

// The number written at `at` (one or two digits, the longest that names a group of the match),
// or -1; `at` moves past it.
int32_t ReadGroupNumber(std::u16string_view text, size_t& at, size_t group_count) {
  // On -1 `at` keeps its value, so the caller can go on as if nothing was read. Valid numbers run
  // from 0 to group_count - 1: with a count of 12, "11" is group 11, while "12" gives group 1 and
  // leaves `at` on the "2".
  if (at >= text.size() || text[at] < u'0' || text[at] > u'9') return -1;
  int32_t number = text[at] - u'0';
  size_t end = at + 1;
  if (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
    const int32_t two = number * 10 + (text[end] - u'0');
    if (static_cast<size_t>(two) < group_count) {
      number = two;
      ++end;
    }
  }
  if (static_cast<size_t>(number) >= group_count) return -1;
  at = end;
  return number;
}

}  // namespace

// Goes through the template once, left to right, and does not scan inserted group text again, so a
// "$1" inside matched text stays plain. With group 1 holding "ab", "$1-$$" gives "ab-$".
std::u16string ExpandReplacement(const RegexMatch& match, std::u16string_view replacement) {
  std::u16string result;
  result.reserve(replacement.size());
  const size_t count = match.GroupCount();
  for (size_t i = 0; i < replacement.size();) {
    const char16_t c = replacement[i];
    // A marker in last place has nothing to refer to and is copied. This test also makes the read
    // of the following character below valid.
    if ((c != u'$' && c != u'\\') || i + 1 == replacement.size()) {
      result += c;
      ++i;
      continue;
    }
    const char16_t next = replacement[i + 1];
    if (next == c) {  // $$ and \\ stand for themselves
      result += c;
      i += 2;
      continue;
    }
    // The whole match has this one spelling: a backslash before "&" is not a reference, and both
    // characters are copied.
    if (c == u'$' && next == u'&') {
      result += match.Value();
      i += 2;
      continue;
    }
    // Stands just after the marker; ReadGroupNumber moves it past the digits it uses.
    size_t at = i + 1;
    if (c == u'$' && next == u'{') {
      // Without a closing brace the "$" is copied as text and the rest follows character by
      // character.
      const size_t close = replacement.find(u'}', i + 2);
      if (close != std::u16string_view::npos) {
        const std::u16string_view name = replacement.substr(i + 2, close - i - 2);
        // Counts the characters read as a number. It must equal the whole length of the name, so
        // "${1a}" is looked up as the name "1a" and not as group 1 with something left over.
        size_t digits = 0;
        const int32_t number = ReadGroupNumber(name, digits, count);
        // A number names a group by its place, anything else by its name (an unknown name,
        // like a group that took no part, stands for nothing).
        const RegexGroup& group = number >= 0 && digits == name.size()
                                      ? match.Group(static_cast<size_t>(number))
                                      : match.Group(name);
        // "${}" names nothing and stays as written: control falls through to copy the "$", and the
        // braces follow as ordinary text.
        if (!name.empty()) {
          if (group.success) result += group.value;
          i = close + 1;
          continue;
        }
      }
    } else if (const int32_t number = ReadGroupNumber(replacement, at, count); number >= 0) {
      const RegexGroup& group = match.Group(static_cast<size_t>(number));
      if (group.success) result += group.value;  // a group that took no part stands for nothing
      // Goes on after the last digit used. When the match has groups 0 to 4, "$12" gives group 1
      // followed by a literal "2".
      i = at;
      continue;
    }
    // One character is consumed, and the next is examined afresh. So in "\$1" the backslash is
    // copied and "$1" still expands.
    result += c;  // not a reference: the character stands for itself
    ++i;
  }
  return result;
}

// Both sizes are raised to at least 1. A shift of 0 would leave the buffer as it was, and the loop
// in Match would look at the same text for ever.
BufferedRegexSearchBase::BufferedRegexSearchBase(SimplePieceTable& piece_table,
                                                 std::shared_ptr<const Regex> regex,
                                                 int32_t buffer_size, int32_t buffer_shift_size)
    : buffer_size_(std::max(1, buffer_size)),
      buffer_shift_size_(std::max(1, buffer_shift_size)),
      regex_(std::move(regex)),
      buffer_start_position_(&piece_table),
      current_input_position_(&piece_table),
      piece_table_(piece_table) {
  buffer_.reserve(static_cast<size_t>(buffer_size_));
}

// A length of 128 gives a buffer of 256 and a shift of 128. Doubling is done in 64 bits so that a
// very large length is cut to INT32_MAX instead of overflowing; 0 or less gives a buffer of 2 and
// a shift of 1.
BufferedRegexSearchBase::BufferedRegexSearchBase(SimplePieceTable& piece_table,
                                                 std::shared_ptr<const Regex> regex,
                                                 int32_t max_guaranteed_search_result_length)
    : BufferedRegexSearchBase(piece_table, std::move(regex),
                              static_cast<int32_t>(std::clamp<int64_t>(
                                  int64_t{max_guaranteed_search_result_length} * 2, 2, INT32_MAX)),
                              std::max(1, max_guaranteed_search_result_length)) {}

void BufferedRegexSearchBase::CalculateSearchInterval(int32_t start, int32_t end) {
  // A strategy calls the same searcher again with a smaller interval when a hit is no whole word,
  // so flags of the earlier interval must not survive.
  search_info_ = {};
  const int32_t document_end = DocumentModelPosition::FromDocumentEnd(&piece_table_).LogPosition();
  // One visible character of context on each side, where there is one.
  const BufferedDocumentCharacterIteratorForward steps(
      DocumentModelPosition::FromLogPosition(&piece_table_, 0));
  start_position_ = start;
  if (start > 0) {
    // The position and its flag are set together or not at all, since the step throws before
    // either is touched. A flag without its extra character would make FindMatch refuse a real
    // character of the interval.
    try {
      const DocumentModelPosition previous = steps.GetBackwardPosition(
          DocumentModelPosition::FromLogPosition(&piece_table_, start), 1);
      start_position_ = std::max(0, previous.LogPosition());
      search_info_.Include(RegexSearchInfo::StartExtended);
    } catch (const RichEditException&) {
      // Nothing visible before the interval: no context to add.
    }
  }
  // The same at the other end. The step counts visible characters, so with hidden text after `end`
  // the new end lies beyond that hidden text.
  end_position_ = end;
  if (end < document_end) {
    try {
      const DocumentModelPosition next =
          steps.GetForwardPosition(DocumentModelPosition::FromLogPosition(&piece_table_, end), 1);
      end_position_ = std::min(document_end, next.LogPosition());
      search_info_.Include(RegexSearchInfo::EndExtended);
    } catch (const RichEditException&) {
      // Nothing visible after the interval.
    }
  }
}

// Must run before the first fill of a search. Both positions begin at the edge where reading
// starts: the widened start going forward, the widened end going back. A buffer_offset_ above 0
// tells FindMatch that text has already been dropped, so it has to be cleared too.
void BufferedRegexSearchBase::Initialize(const DocumentModelPosition& position) {
  buffer_start_position_ = position;
  current_input_position_ = position;
  buffer_.clear();
  buffer_offset_ = 0;
}

// Pairs the match with the buffer's present start. FindCore later steps Index() visible characters
// from that position, so a shift made before this call would put the range in the wrong place.
std::unique_ptr<BufferedRegexSearchResult> BufferedRegexSearchBase::CreateResult(
    const RegexMatch& match) const {
  return std::make_unique<BufferedRegexSearchResult>(regex_, match, buffer_start_position_);
}

// May return fewer characters than asked for, or none, at the end of the interval or of the text.
// They come in the iterator's order, which is last character first for a backward search.
std::u16string BufferedRegexSearchBase::TakeCharacters(BufferedDocumentCharacterIterator& iterator,
                                                       int32_t count, bool forward) {
  std::u16string taken;
  if (count <= 0) return taken;
  iterator.AppendBuffer(count);
  int32_t n = 0;
  // CanFillBuffer is asked again for each character because it depends on current_input_position_,
  // which moves inside the loop; testing once would read beyond the interval.
  while (n < count && iterator.IsCharacterExist(n) && CanFillBuffer()) {
    taken += iterator.GetCharacters(n);
    current_input_position_ = forward ? iterator.GetForwardPosition(current_input_position_, 1)
                                      : iterator.GetBackwardPosition(current_input_position_, 1);
    ++n;
  }
  // The iterator moves on once, after the loop, because the offsets used in the loop count from
  // its position at the start.
  if (n > 0) iterator.ShiftBuffer(n);
  return taken;
}

// Moves the window's start one to the right and keeps its end: start 0 with length 10 becomes
// start 1 with length 9. The character stays in the input, where a look-behind can still see it.
std::optional<SearchConditions> BufferedRegexSearchBase::TryExcludeStartContext(
    const SearchConditions& conditions) const {
  if (!search_info_.Contains(RegexSearchInfo::StartExtended)) return std::nullopt;
  return SearchConditions{conditions.input, conditions.start_index + 1, conditions.length - 1};
}

// Keeps the start and takes one off the length. The window's end is where MatchInBuffer cuts the
// subject, so the engine no longer sees the character at all.
std::optional<SearchConditions> BufferedRegexSearchBase::TryExcludeEndContext(
    const SearchConditions& conditions) const {
  if (!search_info_.Contains(RegexSearchInfo::EndExtended)) return std::nullopt;
  return SearchConditions{conditions.input, conditions.start_index, conditions.length - 1};
}

// With 300 characters to read, a buffer of 256 and a shift of 128, the windows cover characters 0
// to 255, 128 to 299 and 256 to 299. The next shift empties the buffer, nothing refills it, and
// the search ends with nullptr.
std::unique_ptr<BufferedRegexSearchResult> BufferedRegexSearchBase::Match(int32_t start,
                                                                          int32_t end) {
  CalculateSearchInterval(start, end);
  const DocumentModelPosition position = GetSearchStartPosition();
  Initialize(position);
  const std::unique_ptr<BufferedDocumentCharacterIterator> iterator = CreateIterator(position);
  for (;;) {
    FillBuffer(*iterator);
    if (buffer_.empty()) return nullptr;
    // A new window over the whole buffer for each round, as FindMatch narrows the one it is given.
    SearchConditions conditions = SearchConditions::Create(buffer_);
    const RegexMatch match = FindMatch(conditions);
    if (match.Success()) return CreateResult(match);
    ShiftSearchBuffer(*iterator, buffer_shift_size_);
  }
}

// Collects the acceptable matches of the present buffer, narrowing one window from match to match
// until FindMatch finds no more.
void BufferedRegexSearchBase::FindAllInBuffer(BufferedRegexSearchResultCollection& list) {
  SearchConditions conditions = SearchConditions::Create(buffer_);
  for (;;) {
    const RegexMatch match = FindMatch(conditions);
    if (!match.Success()) return;
    const int32_t absolute = GetAbsolutePosition(match);
    // Successive buffers overlap, so a match can turn up twice. An empty match at index 200 causes
    // a shift of 199 and is then seen again at index 1: 199 + 1 is 200 once more, not greater, and
    // it is skipped. The comparison works in both directions because the absolute position grows
    // along the scan.
    if (list.empty() || absolute > list.back()->AbsolutePosition()) {
      std::unique_ptr<BufferedRegexSearchResult> result = CreateResult(match);
      result->SetAbsolutePosition(absolute);
      list.push_back(std::move(result));
    }
    const int32_t before = conditions.length;
    ExcludeMatch(match, conditions);
    // Needed going backward, where an empty match at the window's end leaves ExcludeMatch with the
    // same length as before.
    if (conditions.length >= before) --conditions.length;  // an empty match still moves on
  }
}

BufferedRegexSearchResultCollection BufferedRegexSearchBase::Matches(int32_t start, int32_t end) {
  CalculateSearchInterval(start, end);
  const DocumentModelPosition position = GetSearchStartPosition();
  Initialize(position);
  const std::unique_ptr<BufferedDocumentCharacterIterator> iterator = CreateIterator(position);
  BufferedRegexSearchResultCollection list;
  for (;;) {
    FillBuffer(*iterator);
    const size_t found_before = list.size();
    FindAllInBuffer(list);
    // A buffer still short after a fill has come to the end of the text to read, so there is
    // nothing to shift in. The test comes after FindAllInBuffer so that this last, partial buffer
    // is searched too.
    if (static_cast<int32_t>(buffer_.size()) < buffer_size_) break;
    // If the last match of a forward search ends at index 200, the shift becomes 199, and a match
    // beginning at 200 then stands at index 1. An ending at 100 leaves the ordinary shift of 128.
    int32_t shift = buffer_shift_size_;
    // Past the last match, but one character short: a match that begins right where the last one
    // ended would stand at the buffer's start and be refused as one whose left context is gone.
    if (list.size() > found_before)
      shift = std::max(shift, GetShiftAfterMatch(list.back()->Match()) - 1);
    ShiftSearchBuffer(*iterator, shift);
  }
  return CopyResults(list);
}

// --- forward ---

std::unique_ptr<BufferedDocumentCharacterIterator> BufferedRegexSearchForward::CreateIterator(
    const DocumentModelPosition& position) const {
  return std::make_unique<BufferedDocumentCharacterIteratorForward>(position);
}

DocumentModelPosition BufferedRegexSearchForward::GetSearchStartPosition() const {
  return DocumentModelPosition::FromLogPosition(&PieceTable(), start_position_);
}

void BufferedRegexSearchForward::ShiftSearchBuffer(BufferedDocumentCharacterIterator& iterator,
                                                   int32_t delta) {
  // The shift is cut to the text that is there, so the last, short buffer is emptied and not
  // overrun. The start position then moves by the same number of visible characters, stepping over
  // hidden runs.
  const int32_t b = std::min(delta, static_cast<int32_t>(buffer_.size()));
  buffer_.erase(0, static_cast<size_t>(b));
  buffer_start_position_ = iterator.GetForwardPosition(buffer_start_position_, b);
  buffer_offset_ += b;
}

// The subject is cut at the window's end but not at its start, which is passed as an offset.
// Indexes therefore stay relative to the buffer and need no correction.
RegexMatch BufferedRegexSearchForward::MatchInBuffer(const SearchConditions& conditions) const {
  const std::u16string_view subject =
      conditions.input.substr(0, static_cast<size_t>(conditions.start_index + conditions.length));
  return GetRegex().Match(subject, static_cast<size_t>(conditions.start_index));
}

void BufferedRegexSearchForward::ExcludeMatch(const RegexMatch& match,
                                              SearchConditions& conditions) const {
  const int32_t length = std::max(1, match.Length());
  // The length must be worked out first, since it uses the old start. For start 0, length 10 and a
  // match of 2 at index 3, the window becomes start 5, length 5. An empty match at the very end
  // gives length -1, which FindMatch takes as finished.
  conditions.length = conditions.length + conditions.start_index - match.Index() - length;
  conditions.start_index = match.Index() + length;
}

void BufferedRegexSearchForward::FillBuffer(BufferedDocumentCharacterIterator& iterator) {
  buffer_ += TakeCharacters(iterator, buffer_size_ - static_cast<int32_t>(buffer_.size()), true);
}

// Retries on a smaller window until a match is acceptable or none is left. The window is the
// caller's own, so the narrowing stays in force for the next call on the same buffer.
RegexMatch BufferedRegexSearchForward::FindMatch(SearchConditions& conditions) {
  for (;;) {
    if (conditions.length <= 0) return {};
    RegexMatch match = MatchInBuffer(conditions);
    if (!match.Success()) return match;
    if (MatchStartsAtBufferStart(match)) {
      // The buffer's left context is gone, or the match began in the extra character before the
      // interval. Only the first character goes: a match that begins inside this one may be
      // real (dropping the whole match would lose it).
      if (buffer_offset_ > 0 || search_info_.Contains(RegexSearchInfo::StartExtended)) {
        // Moving the start once is enough: a later match cannot begin at index 0 again.
        if (conditions.start_index == 0) {
          ++conditions.start_index;
          --conditions.length;
          continue;
        }
      }
    }
    if (MatchEndsAtBufferEnd(match)) {
      // Reporting no match makes the caller shift and refill, after which the same text is tried
      // with more behind it. For "a+" and a buffer ending in "aaa" it is still open how long the
      // run is.
      if (CanFillBuffer()) return {};  // more text may make it longer
      // With no more text to come, the buffer's last character may be the added context. Searching
      // the first three characters of "cats" for "\w+" first matches "cats"; without the context
      // character the second try gives "cat".
      if (const std::optional<SearchConditions> narrowed = TryExcludeEndContext(conditions)) {
        conditions = *narrowed;
        continue;
      }
    }
    if (MatchExceedsBuffer(match)) return {};
    return match;
  }
}

// --- backward ---

std::unique_ptr<BufferedDocumentCharacterIterator> BufferedRegexSearchBackward::CreateIterator(
    const DocumentModelPosition& position) const {
  return std::make_unique<BufferedDocumentCharacterIteratorBackward>(position);
}

DocumentModelPosition BufferedRegexSearchBackward::GetSearchStartPosition() const {
  return DocumentModelPosition::FromLogPosition(&PieceTable(), end_position_);
}

void BufferedRegexSearchBackward::ShiftSearchBuffer(BufferedDocumentCharacterIterator& /*it*/,
                                                    int32_t delta) {
  const int32_t b = std::min(delta, static_cast<int32_t>(buffer_.size()));
  // The start position stays as it is, because text is dropped from the tail. Here buffer_offset_
  // counts the characters gone from the right, which GetAbsolutePosition adds to measure from the
  // end of the interval.
  buffer_.erase(buffer_.size() - static_cast<size_t>(b));
  buffer_offset_ += b;
}

// Walks the window from the left and keeps the last match, so that a match going back has its full
// extent: in "12 345", "\d+" yields "345" and not just "5".
RegexMatch BufferedRegexSearchBackward::MatchInBuffer(const SearchConditions& conditions) const {
  const size_t window_end = static_cast<size_t>(conditions.start_index + conditions.length);
  const std::u16string_view subject = conditions.input.substr(0, window_end);
  // Trails `last` by one match. For "x*" on "axx" the scan ends with "xx" at 1 and an empty match
  // at 3; they touch, so "xx" is returned.
  RegexMatch previous;
  RegexMatch last;
  RegexMatch match = GetRegex().Match(subject, static_cast<size_t>(conditions.start_index));
  while (match.Success()) {
    // Worked out before the match is moved from. An empty match still advances by 1, or the scan
    // would stay in place; starting exactly at the subject's end is allowed, so an empty match
    // there is found.
    const auto next = static_cast<size_t>(match.Index() + std::max(1, match.Length()));
    previous = std::move(last);
    last = std::move(match);
    if (next > subject.size()) break;
    match = GetRegex().Match(subject, next);
  }
  // An empty match right where the one before it ended is the scan's leftover, not a match of
  // its own: going back, the text before it comes first (else a step back from the empty match
  // would cut that text off, and "x*" would never reach an "x").
  if (last.Success() && last.Length() == 0 && previous.Success() &&
      previous.Index() + previous.Length() == last.Index())
    return previous;
  return last;
}

void BufferedRegexSearchBackward::ExcludeMatch(const RegexMatch& match,
                                               SearchConditions& conditions) const {
  // The window keeps its start and now ends where the match began, so the next match cannot
  // overlap this one: a match at index 6 turns length 10 into 6.
  conditions.length = match.Index() - conditions.start_index;
}

void BufferedRegexSearchBackward::FillBuffer(BufferedDocumentCharacterIterator& iterator) {
  std::u16string taken =
      TakeCharacters(iterator, buffer_size_ - static_cast<int32_t>(buffer_.size()), false);
  if (taken.empty()) return;
  std::reverse(taken.begin(), taken.end());  // read last character first: back to text order
  // The buffer grows at its head, so its start moves back by as many visible characters as were
  // taken; otherwise match indexes would count from the wrong place.
  buffer_start_position_ =
      iterator.GetBackwardPosition(buffer_start_position_, static_cast<int32_t>(taken.size()));
  buffer_.insert(0, taken);
}

// The mirror of the forward search: here the buffer's start is the edge where text may still
// arrive, and its end is the edge whose context may be lost.
RegexMatch BufferedRegexSearchBackward::FindMatch(SearchConditions& conditions) {
  for (;;) {
    if (conditions.length <= 0) return {};
    RegexMatch match = MatchInBuffer(conditions);
    if (!match.Success()) return match;
    if (MatchStartsAtBufferStart(match)) {
      if (CanFillBuffer()) return {};  // more text before may make it longer
      if (const std::optional<SearchConditions> narrowed = TryExcludeStartContext(conditions)) {
        conditions = *narrowed;
        continue;
      }
    }
    if (MatchEndsAtBufferEnd(match)) {
      // The buffer's right context is gone, or the match ended in the extra character after the
      // interval: only the last character goes, as at the start of a forward search.
      if (buffer_offset_ > 0 || search_info_.Contains(RegexSearchInfo::EndExtended)) {
        // True while the window still reaches the buffer's end, so at most one character is given
        // up per buffer for this reason.
        if (conditions.start_index + conditions.length == static_cast<int32_t>(buffer_.size())) {
          --conditions.length;
          continue;
        }
      }
    }
    return match;
  }
}

// --- strategies ---

int32_t TextSearchByRegexStrategy::MaxGuaranteedSearchResultLength() const {
  // A story whose model is not a DocumentModel has no such options, and the default length
  // applies.
  const auto* model = dynamic_cast<const DocumentModel*>(PieceTable().DocumentModel());
  return model ? model->Options().SearchOptions().RegExResultMaxGuaranteedLength()
               : BufferedRegexSearchBase::kDefaultMaxGuaranteedSearchResultLength;
}

std::unique_ptr<SearchResult> TextSearchByRegexStrategy::FindCore(BufferedRegexSearchBase& searcher,
                                                                  int32_t start, int32_t end) {
  std::unique_ptr<BufferedRegexSearchResult> found;
  try {
    found = searcher.Match(start, end);
  } catch (const RegexError&) {
    // A pattern that backtracks past the engine's limits is as unusable as one that does not
    // compile.
    ThrowIncorrectPattern();
  }
  // A result without a range counts as no success, which ends the strategy's loop.
  if (!found) return std::make_unique<SearchResult>();
  const BufferedDocumentCharacterIteratorForward steps(found->Offset());
  auto range = std::make_unique<RunInfo>(&PieceTable());
  // The index counts visible characters, while document positions count hidden ones too, so it
  // cannot simply be added to the log position. The end goes through GetMatchEnd to keep hidden
  // text behind the match out of the range.
  range->Start().CopyFrom(steps.GetForwardPosition(found->Offset(), found->Match().Index()));
  range->End().CopyFrom(steps.GetMatchEnd(range->Start(), found->Match().Length()));
  return std::make_unique<RegexSearchResult>(std::move(range), std::move(found));
}

// A pattern that does not compile leaves here as IncorrectRegularExpressionException, before a
// searcher exists.
std::unique_ptr<BufferedRegexSearchBase> TextSearchByRegexForwardStrategy::CreateSearch(
    const std::u16string& pattern, RichEditSearchOptions options) {
  RegexOptions regex_options;
  regex_options.multiline = true;
  regex_options.ignore_case = !options.Contains(RichEditSearchOption::CaseSensitive);
  return std::make_unique<BufferedRegexSearchForward>(PieceTable(),
                                                      CompileSearchPattern(pattern, regex_options),
                                                      MaxGuaranteedSearchResultLength());
}

std::unique_ptr<BufferedRegexSearchBase> TextSearchByRegexBackwardStrategy::CreateSearch(
    const std::u16string& pattern, RichEditSearchOptions options) {
  // The multiline option keeps its default here. CompileSearchPattern compares that option as
  // well, so the same pattern may be compiled again when the direction changes.
  RegexOptions regex_options;
  regex_options.ignore_case = !options.Contains(RichEditSearchOption::CaseSensitive);
  return std::make_unique<BufferedRegexSearchBackward>(PieceTable(),
                                                       CompileSearchPattern(pattern, regex_options),
                                                       MaxGuaranteedSearchResultLength());
}

}  // namespace qw
