/*
 * Finds plain text in the visible part of a story and holds the iterators and the strategy loop
 * that regular-expression search uses too. An iterator turns the chain of runs into a stream of
 * characters, skipping hidden runs and converting between character counts and document positions.
 * The Boyer-Moore searchers compare a pattern with that stream; the backward one reverses the
 * pattern and reads from the end, so a single matching loop serves both directions. A strategy
 * prepares the pattern, creates one searcher and calls FindCore on shrinking intervals until a hit
 * passes the whole-word test or nothing is found.
 */
#include "model/search/text_search.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/character_classes.h"
#include "base/exception.h"
#include "model/core/chunked_string_builder.h"
#include "model/core/run_base.h"
#include "model/document/model_tiers.h"
#include "model/search/regex_search.h"
#include "model/story/simple_paragraph.h"
#include "model/story/simple_piece_table.h"
#include "model/story/text_runs.h"
#include "model/story/visible_text_filter.h"

namespace qw {
namespace {

// Raised when a step asks for more visible characters than the story has. The regex searcher
// catches this exception type to learn that there is no context beside its interval, so the type
// matters to it.
[[noreturn]] void ThrowInternalError() {
  throw RichEditException(std::u16string(u"An internal error occurred"));
}

// This character and the backspace below can stand for an object or be ordinary text; Compare
// looks at the run to tell which.
constexpr char16_t kObjectReplacement = u'\uFFFC';

// The one case folding of case-insensitive search, per UTF-16 code unit: the tables, the skips
// and the comparison all use it, so a character whose whole-string mapping changes length (the
// German sharp s) or that folds onto another letter (the Kelvin sign onto k) cannot misalign a
// shift. A code unit whose lower case lies outside the BMP stays itself.
char16_t FoldCase(char16_t c) {
  // Works on one code unit, so half of a surrogate pair maps to itself and letters outside the BMP
  // match in their own case only.
  const UChar32 lower = u_tolower(c);
  return lower <= 0xFFFF ? static_cast<char16_t>(lower) : c;
}
constexpr char16_t kObjectBackspace = u'\u0008';

}  // namespace

// --- iterators ---

BufferedDocumentCharacterIterator::BufferedDocumentCharacterIterator(
    const DocumentModelPosition& start)
    : start_position_(start), end_position_(start) {}

SimplePieceTable& BufferedDocumentCharacterIterator::PieceTable() const {
  return AsSimplePieceTable(*start_position_.PieceTable());
}

bool BufferedDocumentCharacterIterator::IsRunVisible(int32_t run_index) const {
  return PieceTable().GetVisibleTextFilter().IsRunVisible(run_index);
}

std::u16string BufferedDocumentCharacterIterator::GetRunText(int32_t run_index) const {
  return GetRunText(run_index, 0, PieceTable().Runs()[run_index]->Length());
}

std::u16string BufferedDocumentCharacterIterator::GetRunText(int32_t run_index, int32_t offset,
                                                             int32_t count) const {
  const RunBase* run = PieceTable().Runs()[run_index];
  // Comes before the paragraph test, so that a request for no characters gives none from a
  // paragraph run as well.
  if (count <= 0) return {};
  // A paragraph's end reads as a carriage return whatever the text buffer holds there, which is
  // what a pattern has to contain to match it.
  if (RunIs<ParagraphRun>(run)) return u"\r";
  return PieceTable().TextBuffer().ToString(run->StartIndex() + offset, count);
}

// Builds a position whose run, run start, log position and paragraph agree. Callers that need a
// place inside the run then change the log position alone.
DocumentModelPosition BufferedDocumentCharacterIterator::RunStart(
    int32_t run_index, int32_t run_start_log_position) const {
  DocumentModelPosition position(start_position_.PieceTable());
  position.SetRunIndex(run_index);
  position.SetRunStartLogPosition(run_start_log_position);
  position.SetLogPosition(run_start_log_position);
  position.SetParagraphIndex(PieceTable().Runs()[run_index]->Paragraph()->Index());
  return position;
}

// Steps over `count` visible characters. With runs "abc", a hidden "XY" and "de", three steps from
// position 1 pass b, c and d and end at position 6, before the "e".
DocumentModelPosition BufferedDocumentCharacterIterator::GetForwardPosition(
    const DocumentModelPosition& position, int32_t count) const {
  const auto& runs = PieceTable().Runs();
  int32_t run_index = position.RunIndex();
  // Counting starts at the first visible character: from a hidden position, step 0 is the next
  // visible one (a match at the start of the visible text of a story that begins hidden).
  if (count == 0 && IsRunVisible(run_index)) return position;
  int64_t remaining = count;
  if (IsRunVisible(run_index)) {
    const int32_t left = runs[run_index]->Length() - position.GetRunOffset();
    // Strictly less: a step that uses up the run goes on to the next visible one, so the result
    // stands before a visible character. In the same example two steps from 1 give 5, not 3.
    if (remaining < left) {
      DocumentModelPosition result = position;
      result.SetLogPosition(static_cast<int32_t>(position.LogPosition() + remaining));
      return result;
    }
    remaining -= left;
  }
  int64_t run_start = int64_t{position.RunStartLogPosition()} + runs[run_index]->Length();
  for (++run_index; run_index < runs.Count(); ++run_index) {
    const int32_t length = runs[run_index]->Length();
    if (IsRunVisible(run_index)) {
      if (remaining < length) {
        DocumentModelPosition result = RunStart(run_index, static_cast<int32_t>(run_start));
        result.SetLogPosition(static_cast<int32_t>(run_start + remaining));
        return result;
      }
      remaining -= length;
    }
    // Hidden runs take nothing off the count but still occupy log positions, so their length is
    // added here in either case.
    run_start += length;
  }
  // With no visible text left, step 0 stays where it is. Any larger count has run out of
  // characters and is an error.
  if (count == 0) return position;
  ThrowInternalError();
}

// The mirror of GetForwardPosition. With the runs "abc", hidden "XY" and "de", two steps back from
// position 6 pass d and c and end at 2.
DocumentModelPosition BufferedDocumentCharacterIterator::GetBackwardPosition(
    const DocumentModelPosition& position, int32_t count) const {
  if (count == 0) return position;
  const auto& runs = PieceTable().Runs();
  int32_t run_index = position.RunIndex();
  int64_t remaining = count;
  if (IsRunVisible(run_index)) {
    const int32_t offset = position.GetRunOffset();
    // Equality is included, so a step that just reaches the run's start stops there and does not
    // go on to the end of an earlier run.
    if (offset >= remaining) {
      DocumentModelPosition result = position;
      result.SetLogPosition(static_cast<int32_t>(position.LogPosition() - remaining));
      return result;
    }
    remaining -= offset;
  }
  int64_t run_start = position.RunStartLogPosition();
  for (--run_index; run_index >= 0; --run_index) {
    const int32_t length = runs[run_index]->Length();
    // Subtracted before the visibility test, because the position of a run must be right whether
    // it is counted or skipped.
    run_start -= length;
    if (IsRunVisible(run_index)) {
      if (remaining <= length) {
        DocumentModelPosition result = RunStart(run_index, static_cast<int32_t>(run_start));
        result.SetLogPosition(static_cast<int32_t>(run_start + length - remaining));
        return result;
      }
      remaining -= length;
    }
  }
  ThrowInternalError();
}

DocumentModelPosition BufferedDocumentCharacterIterator::GetMatchEnd(
    const DocumentModelPosition& start, int32_t count) const {
  if (count <= 0) return start;
  // Steps to the last matched character and then one position on. Going the full count would land
  // on the next visible character and take hidden text behind the match into the range: with
  // "abc", hidden "XY" and "de", "bc" ends at 3, not at 5.
  return DocumentModelPosition::MoveForward(GetForwardPosition(start, count - 1));
}

// Tries to make at least `min_length` unread characters available. Near the story's edge there may
// be fewer, so callers ask IsCharacterExist before reading.
void BufferedDocumentCharacterIterator::AppendBuffer(int32_t min_length) {
  if (BufferLength() >= min_length) return;
  // Has to come before PopulateBuffer, which measures the whole buffer against `min_length` and
  // would otherwise count characters already passed.
  if (!buffer_.empty()) CompactBuffer();
  PopulateBuffer(min_length);
  UpdateStartPosition();
}

// Moves on without erasing; the passed characters go at the next compaction. The shift must not
// exceed what is buffered, or that erase would reach outside the string.
void BufferedDocumentCharacterIterator::ShiftBuffer(int32_t delta) {
  offset_ += delta;
  SetCurrentPosition(GetPosition(delta));
}

// A start inside a hidden run is moved to the first unread visible character, found by counting
// the unread characters back from the end of the buffered text.
void BufferedDocumentCharacterIterator::UpdateStartPosition() {
  if (!IsRunVisible(start_position_.RunIndex()))
    start_position_ =
        GetBackwardPosition(end_position_, static_cast<int32_t>(buffer_.size()) - offset_);
}

bool BufferedDocumentCharacterIterator::Compare(char16_t a, char16_t b, bool ignore_case) {
  if (a == b) return true;
  return ignore_case && FoldCase(a) == FoldCase(b);
}

bool BufferedDocumentCharacterIterator::Compare(int32_t offset, char16_t character,
                                                bool ignore_case) const {
  const char16_t actual = GetCharacters(offset);
  if (!Compare(actual, character, ignore_case)) return false;
  // The run is looked up for the two placeholder characters alone, which keeps the ordinary
  // comparison cheap. Such a character typed into a text run still matches.
  if (actual != kObjectReplacement && actual != kObjectBackspace) return true;
  // The placeholders of pictures and other objects never match a pattern character.
  return RunIs<TextRun>(PieceTable().Runs()[RunIndexOfCharacter(offset)]);
}

// Reads on from end_position_ until enough is buffered. The loop stops on reaching the last run
// without reading it, so the run after the current one always exists when the position moves on
// below.
void BufferedDocumentCharacterIteratorForward::PopulateBuffer(int32_t min_length) {
  const auto& runs = PieceTable().Runs();
  while (static_cast<int32_t>(buffer_.size()) < min_length &&
         end_position_.RunIndex() < runs.Count() - 1) {
    const int32_t run_index = end_position_.RunIndex();
    const int32_t length = runs[run_index]->Length();
    // Greater than 0 when the iterator began inside the run or an earlier call read part of it.
    const int32_t offset = std::clamp(end_position_.GetRunOffset(), 0, length);
    if (IsRunVisible(run_index)) {
      const int32_t take = std::min(length - offset, ReadLength(min_length));
      buffer_ += GetRunText(run_index, offset, take);
      // Part of the run is still unread: the position stays in it, and a later round or call
      // continues from there.
      if (offset + take < length) {
        end_position_.SetLogPosition(end_position_.LogPosition() + take);
        continue;
      }
    }
    // Reached when the run has been read to its end and also when it is hidden, in which case its
    // length is skipped and nothing is added.
    end_position_ = RunStart(run_index + 1, end_position_.RunStartLogPosition() + length);
  }
}

void BufferedDocumentCharacterIteratorForward::CompactBuffer() {
  buffer_.erase(0, static_cast<size_t>(offset_));
  offset_ = 0;
}

// Reads towards the story's start, putting each piece in front of the buffer. The text keeps its
// document order, while characters are counted from the buffer's end.
void BufferedDocumentCharacterIteratorBackward::PopulateBuffer(int32_t min_length) {
  const auto& runs = PieceTable().Runs();
  int32_t run_index = start_position_.RunIndex();
  int32_t run_start = start_position_.RunStartLogPosition();
  int32_t offset = std::clamp(start_position_.GetRunOffset(), 0, runs[run_index]->Length());
  for (;;) {
    if (offset > 0 && IsRunVisible(run_index)) {
      const int32_t take = std::min(offset, ReadLength(min_length));
      buffer_.insert(0, GetRunText(run_index, offset - take, take));
      offset -= take;
    } else {
      offset = 0;  // a hidden run is stepped over whole
    }
    // The last condition ends the walk at the story's first run, leaving the buffer shorter than
    // asked for.
    if (offset > 0 || static_cast<int32_t>(buffer_.size()) >= min_length || run_index == 0) break;
    --run_index;
    // An earlier run is read from its end, so the offset starts at its full length and the run's
    // start moves back by as much.
    offset = runs[run_index]->Length();
    run_start -= offset;
  }
  start_position_ = RunStart(run_index, run_start);
  // Must follow the assignment above, which puts the position at the run's start; the unread part
  // of the run lies before this offset.
  start_position_.SetLogPosition(run_start + offset);
}

// Passed characters are at the tail here, as reading goes from the end of the buffer to its front.
void BufferedDocumentCharacterIteratorBackward::CompactBuffer() {
  buffer_.erase(buffer_.size() - static_cast<size_t>(offset_));
  offset_ = 0;
}

// --- Boyer-Moore ---

BMTextSearchBase::BMTextSearchBase(SimplePieceTable& piece_table, std::u16string pattern,
                                   bool case_sensitive)
    : original_pattern_(std::move(pattern)),
      case_sensitive_(case_sensitive),
      piece_table_(piece_table) {}

namespace {

// The tables of the last pattern this thread searched for.
struct ShiftTablesCache {
  // The prepared pattern, which a backward search has already reversed. Together with the case
  // flag it determines both tables.
  std::u16string pattern;
  bool case_sensitive = false;
  // Shared, so a searcher keeps its tables when the next pattern replaces this entry. Null means
  // that nothing is cached yet; the tables are not changed after they are built.
  std::shared_ptr<std::vector<int32_t>> bad_character;
  std::shared_ptr<std::vector<int32_t>> good_suffix;
};

ShiftTablesCache& LastShiftTables() {
  thread_local ShiftTablesCache cache;
  return cache;
}

}  // namespace

// Called from the constructors of the derived classes: during the base constructor GetPattern
// would not reach the reversing version. The pattern must not be empty, since the tables address
// its last character.
void BMTextSearchBase::Initialize() {
  pattern_ = GetPattern();
  ShiftTablesCache& cache = LastShiftTables();
  if (cache.bad_character && cache.pattern == pattern_ && cache.case_sensitive == case_sensitive_) {
    bad_character_shift_table_ = cache.bad_character;
    good_suffix_shift_table_ = cache.good_suffix;
    return;
  }
  CalculateBadCharacterShiftTable();
  CalculateGoodSuffixShiftTable();
  cache = {pattern_, case_sensitive_, bad_character_shift_table_, good_suffix_shift_table_};
}

// For "abcab" the shifts are a 1, b 3 and c 2: a later occurrence overwrites an earlier one,
// leaving the smallest distance to the end. The last character is left out because its own
// distance would be 0.
void BMTextSearchBase::FillBadCharacterShifts(const std::u16string& pattern) {
  const auto m = static_cast<int32_t>(pattern.size());
  for (int32_t i = 0; i + 1 < m && i < static_cast<int32_t>(pattern.size()); ++i)
    (*bad_character_shift_table_)[pattern[i]] = m - 1 - i;
}

void BMTextSearchBase::CalculateBadCharacterShiftTable() {
  // One entry for each UTF-16 code unit, so a text character can index the table without a range
  // check. Characters absent from the pattern keep the full pattern length.
  bad_character_shift_table_ = std::make_shared<std::vector<int32_t>>(
      CreateShiftTable(65536, static_cast<int32_t>(pattern_.size())));
  // Without case sensitivity the table is keyed by the folded code unit, and the search looks
  // a text character up folded, so every case of a letter shifts alike.
  FillBadCharacterShifts(case_sensitive_ ? pattern_ : FoldedPattern());
}

std::u16string BMTextSearchBase::FoldedPattern() const {
  std::u16string folded = pattern_;
  for (char16_t& c : folded) c = FoldCase(c);
  return folded;
}

// Gives for each index the length of the longest piece ending there that is also a suffix of the
// pattern. For "abcab" this is 0, 2, 0, 0, 5: the 2 is the "ab" that ends at index 1.
std::vector<int32_t> BMTextSearchBase::CalculateSuffixes(const std::u16string& x) const {
  const auto m = static_cast<int32_t>(x.size());
  std::vector<int32_t> suffixes(x.size(), 0);
  suffixes[m - 1] = m;
  // The last comparison began at f and stopped at g. Indexes between them lie in text known to
  // equal the pattern's end, so their values can be taken from entries already worked out.
  int32_t g = m - 1;
  int32_t f = m - 1;
  for (int32_t i = m - 2; i >= 0; --i) {
    // Strictly less: if the known value reached g or beyond, characters not yet compared could
    // make it longer, and the other branch has to compare them. In "abcab", index 0 is settled
    // here with the 0 of index 3.
    if (i > g && suffixes[i + m - 1 - f] < i - g) {
      suffixes[i] = suffixes[i + m - 1 - f];
    } else {
      g = std::min(g, i);
      f = i;
      while (g >= 0 && x[g] == x[g + m - 1 - f]) --g;
      suffixes[i] = f - g;
    }
  }
  return suffixes;
}

// Tells how far to move after a mismatch at an index when everything to its right matched. For
// "abcab" the result is 3, 3, 3, 5, 1. It uses the folded pattern when case is ignored, as the
// comparison does.
void BMTextSearchBase::CalculateGoodSuffixShiftTable() {
  const auto m = static_cast<int32_t>(pattern_.size());
  const std::u16string x = case_sensitive_ ? pattern_ : FoldedPattern();
  const std::vector<int32_t> suffixes = CalculateSuffixes(x);
  good_suffix_shift_table_ = std::make_shared<std::vector<int32_t>>(CreateShiftTable(x.size(), m));
  std::vector<int32_t>& good_suffix = *good_suffix_shift_table_;
  // Not reset between rounds. The longest prefix that is also a suffix comes first and gives the
  // smallest shift, and shorter ones fill just the entries after it.
  int32_t j = 0;
  for (int32_t i = m - 1; i >= 0; --i) {
    if (suffixes[i] != i + 1) continue;
    for (; j < m - 1 - i; ++j) {
      if (good_suffix[j] == m) good_suffix[j] = m - 1 - i;
    }
  }
  // Must come after the prefix loop, whose values it may replace with smaller ones. Going up in i
  // lets the rightmost repeat of a suffix win, so no occurrence is jumped over.
  for (int32_t i = 0; i + 1 < m; ++i) good_suffix[m - 1 - suffixes[i]] = m - 1 - i;
}

// Compares from the pattern's last character to its first and keeps in `u` how many characters the
// last shift is known to have left matching. On true the iterator stands at the match's beginning
// in reading direction, which is its end in the document for a backward search.
bool BMTextSearchBase::FindOnIterator(BufferedDocumentCharacterIterator& iterator,
                                      int32_t stop_log_position, bool forward) {
  const auto m = static_cast<int32_t>(pattern_.size());
  const bool ignore_case = !case_sensitive_;
  const std::vector<int32_t>& bad_character = *bad_character_shift_table_;
  const std::vector<int32_t>& good_suffix = *good_suffix_shift_table_;
  int32_t shift = m;
  int32_t u = 0;
  for (;;) {
    const int32_t at = iterator.CurrentPosition().LogPosition();
    // Tests where an attempt begins, not where it would end; the callers check that the whole
    // match lies within the interval.
    if (forward ? at >= stop_log_position : at <= stop_log_position) return false;
    iterator.AppendBuffer(m);
    if (!iterator.IsCharacterExist(m - 1)) return false;
    int32_t i = m - 1;
    while (i >= 0 && iterator.Compare(i, pattern_[i], ignore_case)) {
      --i;
      // Searching "xbcabcab" for "abcab" fails first at index 0 and shifts by 3 with u = 2. The
      // second attempt compares indexes 4, 3 and 2, then skips 1 and 0, already known to match.
      if (u != 0 && i == m - 1 - shift) i -= u;  // the remembered factor matches already
    }
    if (i < 0) return true;
    const int32_t v = m - 1 - i;
    const int32_t turbo = u - v;
    const char16_t text_character = iterator.GetCharacters(i);
    // Can be 0 or negative when the character occurs further right in the pattern. The good-suffix
    // shift is at least 1, so the maximum below still moves on.
    const int32_t bad_character_shift =
        bad_character[ignore_case ? FoldCase(text_character) : text_character] - m + 1 + i;
    const int32_t previous_u = u;
    shift = std::max({turbo, bad_character_shift, good_suffix[i]});
    if (shift == good_suffix[i]) {
      // Text is remembered after a good-suffix shift alone, as that shift lines a matched part up
      // with an equal part of the pattern.
      u = std::min(m - shift, v);
    } else {
      u = 0;
      // When the bad-character shift beats the turbo shift, the move must be longer than the
      // factor remembered before. Hence previous_u, since `u` has just been cleared.
      if (turbo < bad_character_shift) shift = std::max(shift, previous_u + 1);
    }
    iterator.ShiftBuffer(shift);
  }
}

BMTextSearchForward::BMTextSearchForward(SimplePieceTable& piece_table, std::u16string pattern,
                                         bool case_sensitive)
    : BMTextSearchBase(piece_table, std::move(pattern), case_sensitive) {
  // Called here and not in the base constructor, so that GetPattern is resolved for this class.
  Initialize();
}

std::optional<DocumentModelPosition> BMTextSearchForward::Search(int32_t start, int32_t end) {
  BufferedDocumentCharacterIteratorForward iterator(
      DocumentModelPosition::FromLogPosition(&PieceTable(), start));
  if (!FindOnIterator(iterator, end, true)) return std::nullopt;
  const DocumentModelPosition found = iterator.CurrentPosition();
  // The match must end within the interval.
  const DocumentModelPosition match_end =
      iterator.GetPosition(static_cast<int32_t>(Pattern().size()));
  // The search can stop at a match that reaches past `end`, because a later one would end further
  // on still.
  if (match_end.LogPosition() > end) return std::nullopt;
  return found;
}

BMTextSearchBackward::BMTextSearchBackward(SimplePieceTable& piece_table, std::u16string pattern,
                                           bool case_sensitive)
    : BMTextSearchBase(piece_table, std::move(pattern), case_sensitive) {
  Initialize();
}

// The iterator delivers the last character first, so "abc" is looked for as "cba". Halves of
// surrogate pairs are swapped in the pattern and in the text alike and still line up.
std::u16string BMTextSearchBackward::GetPattern() const {
  return std::u16string(OriginalPattern().rbegin(), OriginalPattern().rend());
}

std::optional<DocumentModelPosition> BMTextSearchBackward::Search(int32_t start, int32_t end) {
  BufferedDocumentCharacterIteratorBackward iterator(
      DocumentModelPosition::FromLogPosition(&PieceTable(), end));
  if (!FindOnIterator(iterator, start, false)) return std::nullopt;
  // The iterator stands at the match's end in the document, and its start lies the pattern's
  // length further along the reading direction.
  const DocumentModelPosition found = iterator.GetPosition(static_cast<int32_t>(Pattern().size()));
  if (found.LogPosition() < start) return std::nullopt;
  return found;
}

// --- strategies ---

int32_t SearchIntervalCalculatorForward::CalculateStartPosition(
    int32_t start, int32_t /*end*/, const SearchResult* previous) const {
  // The first round has no previous result and covers the whole interval.
  if (!previous || !previous->Success()) return start;
  // Goes one position past the refused match's start, not to its end, so that a match overlapping
  // it can still be found.
  return DocumentModelPosition::MoveForward(previous->Value()->Start()).LogPosition();
}

// The mirror for backward search: the next interval ends one position before the refused match's
// end, and its start stays.
int32_t SearchIntervalCalculatorBackward::CalculateEndPosition(int32_t /*start*/, int32_t end,
                                                               const SearchResult* previous) const {
  if (!previous || !previous->Success()) return end;
  return DocumentModelPosition::MoveBackward(previous->Value()->End()).LogPosition();
}

// Looking for the whole word "cat" in "concat cat" first hits position 3, which is refused because
// an "n" comes before it. The next interval starts at 4, and the hit at 7 is returned.
template <typename Searcher>
std::unique_ptr<SearchResult> TextSearchStrategyBase<Searcher>::Match(std::u16string_view pattern,
                                                                      RichEditSearchOptions options,
                                                                      int32_t start, int32_t end) {
  // An empty pattern has no last character for the shift tables to start from.
  if (pattern.empty()) throw ArgumentException(std::u16string(u"pattern"));
  const std::u16string prepared = PreparePattern(pattern);
  // Created once and used for all rounds, so the tables or the compiled expression are made once.
  // The searcher must therefore carry nothing over from one interval to the next.
  const std::unique_ptr<Searcher> searcher = CreateSearch(prepared, options);
  const std::unique_ptr<SearchIntervalCalculator> calculator = CreateIntervalCalculator();
  std::unique_ptr<SearchResult> previous;
  // No interval has these bounds, so the first round is not taken for a repeat.
  int32_t last_start = -1;
  int32_t last_end = -1;
  for (;;) {
    const int32_t a = calculator->CalculateStartPosition(start, end, previous.get());
    const int32_t b = calculator->CalculateEndPosition(start, end, previous.get());
    // An interval that did not move (an empty match at the story's edge that is no whole word)
    // would give the same match for ever.
    if (a == last_start && b == last_end) return std::make_unique<SearchResult>();
    last_start = a;
    last_end = b;
    std::unique_ptr<SearchResult> result = FindCore(*searcher, a, b);
    previous = std::move(result);
    if (!previous->Success() || !options.Contains(RichEditSearchOption::WholeWord) ||
        IsWholeWord(*previous->Value()))
      return previous;
  }
}

template <typename Searcher>
std::u16string TextSearchStrategyBase<Searcher>::PreparePattern(std::u16string_view pattern) const {
  std::u16string result;
  result.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Turns "a\n\rb" into "a\rb", as a paragraph's end is a single carriage return in the text
    // searched. The opposite order, "\r\n", is left as it is.
    if (pattern[i] == u'\n' && i + 1 < pattern.size() && pattern[i + 1] == u'\r') {
      result += u'\r';
      ++i;
    } else {
      result += pattern[i];
    }
  }
  return result;
}

template <typename Searcher>
bool TextSearchStrategyBase<Searcher>::IsWholeWord(const RunInfo& range) const {
  // The value 0 stands for the story's edge and counts as a word boundary on either side.
  const char16_t before = GetPrevChar(range.Start());
  if (before != 0 && IsLetterOrDecimalDigit(before)) return false;
  const char16_t after = GetNextChar(range.End());
  return after == 0 || !IsLetterOrDecimalDigit(after);
}

template <typename Searcher>
char16_t TextSearchStrategyBase<Searcher>::GetPrevChar(
    const DocumentModelPosition& position) const {
  if (position.LogPosition() <= 0) return 0;
  const auto& runs = piece_table_.Runs();
  const int32_t offset = position.GetRunOffset();
  // At a run's start the neighbour is the last character of the run before. It is read straight
  // from the text buffer without asking whether that run is visible.
  if (offset == 0) {
    if (position.RunIndex() <= 0) return 0;
    const RunBase* run = runs[position.RunIndex() - 1];
    if (run->Length() <= 0) return 0;
    return piece_table_.TextBuffer().Chars(run->StartIndex() + run->Length() - 1);
  }
  const RunBase* run = runs[position.RunIndex()];
  return piece_table_.TextBuffer().Chars(run->StartIndex() + offset - 1);
}

template <typename Searcher>
char16_t TextSearchStrategyBase<Searcher>::GetNextChar(
    const DocumentModelPosition& position) const {
  // At or past the document's end there is no next character, and the run is not looked up.
  const DocumentModelPosition end = DocumentModelPosition::FromDocumentEnd(&piece_table_);
  if (position.LogPosition() >= end.LogPosition()) return 0;
  const RunBase* run = piece_table_.Runs()[position.RunIndex()];
  const int32_t offset = position.GetRunOffset();
  if (offset >= run->Length()) return 0;
  return piece_table_.TextBuffer().Chars(run->StartIndex() + offset);
}

// The member templates are defined in this file, so a strategy over another searcher type needs
// its own line here or it will not link.
template class TextSearchStrategyBase<BMTextSearchBase>;
template class TextSearchStrategyBase<BufferedRegexSearchBase>;

std::unique_ptr<SearchResult> TextSearchByStringStrategy::FindCore(BMTextSearchBase& searcher,
                                                                   int32_t start, int32_t end) {
  // For both directions this is the match's start in the document, so the range is built in the
  // same way.
  const std::optional<DocumentModelPosition> found = searcher.Search(start, end);
  if (!found) return std::make_unique<SearchResult>();
  auto range = std::make_unique<RunInfo>(&PieceTable());
  range->Start().CopyFrom(*found);
  const BufferedDocumentCharacterIteratorForward iterator(*found);
  // The reversed pattern of a backward search has the same length, so its size serves here too.
  range->End().CopyFrom(
      iterator.GetMatchEnd(*found, static_cast<int32_t>(searcher.Pattern().size())));
  return std::make_unique<SearchResult>(std::move(range));
}

std::unique_ptr<BMTextSearchBase> TextSearchByStringForwardStrategy::CreateSearch(
    const std::u16string& pattern, RichEditSearchOptions options) {
  return std::make_unique<BMTextSearchForward>(
      PieceTable(), pattern, options.Contains(RichEditSearchOption::CaseSensitive));
}

std::unique_ptr<BMTextSearchBase> TextSearchByStringBackwardStrategy::CreateSearch(
    const std::u16string& pattern, RichEditSearchOptions options) {
  // The pattern is passed in reading order; the searcher reverses it itself.
  return std::make_unique<BMTextSearchBackward>(
      PieceTable(), pattern, options.Contains(RichEditSearchOption::CaseSensitive));
}

}  // namespace qw
