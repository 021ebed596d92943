/*
 * Splits a plain string into words and sentences, working on 1-based character indexes and
 * converting to position objects at the edges. GetNextWord walks the spelling area and has Extract
 * trim and cut the run of characters it meets, then accepts the result or moves on. The delimiters
 * and the meaningful characters together decide where a word is cut, so updating the latter
 * changes later results.
 */
#include "spelling/core/spell_checker_text_controller.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "spelling/text/text_utils.h"

namespace qw {
namespace {

using namespace std::string_view_literals;

// Both sets begin with character 0: the literal suffix keeps it in the view.
constexpr std::u16string_view kDelimiters = u"\u0000\t\n\v\r .,<>=!?:;\"()[]{}+|-/\\\u201C\u201D"sv;
// Narrower than kDelimiters: the period, colon, slash, question mark and equals sign, among
// others, are absent here because they occur inside addresses.
constexpr std::u16string_view kUrlDelimiters = u"\u0000\t\n\v\r ,<>!;()[]{}|"sv;

// A period, or white space other than the plain space, so a tab or a line break ends a sentence
// too.
bool IsSentenceEnd(char16_t c) { return c == u'.' || (c != u' ' && IsSpellingWhiteSpace(c)); }

bool IsWebOrEmail(std::u16string_view text) { return IsWebAddress(text) || IsEmailAddress(text); }

}  // namespace

bool IsSpellingWhiteSpace(char16_t c) {
  return (c >= 9 && c <= 13) || c == u' ' || c == 0x85 || c == 0xA0 || u_isUWhiteSpace(c);
}

SpellCheckerTextController::SpellCheckerTextController(std::u16string text)
    : SpellCheckCustomSimpleTextController(std::move(text)),
      delimiters_(kDelimiters),
      url_delimiters_(kUrlDelimiters) {}

// Both ends are inclusive and 1-based: Slice(3, 5) is substr(2, 3).
std::u16string_view SpellCheckerTextController::Slice(int32_t first, int32_t last) const {
  if (last < first) return {};
  return std::u16string_view(text_).substr(static_cast<size_t>(first - 1),
                                           static_cast<size_t>(last - first + 1));
}

// True for an empty text as well, so GetNextWord tests for emptiness separately.
bool SpellCheckerTextController::AllDelimiters(std::u16string_view text) const {
  return std::all_of(text.begin(), text.end(), [this](char16_t c) { return IsDelimiter(c); });
}

SpellCheckerTextController::Candidate SpellCheckerTextController::Extract(
    int32_t q, std::u16string& before) const {
  const int32_t area_end = AreaEnd();
  int32_t s = q;
  while (s <= area_end && !IsSpellingWhiteSpace(At(s))) ++s;
  int32_t length = s - q;
  if (length <= 0) return {q, q - 1};
  // A leading delimiter stays only when it is meaningful and a letter, digit or meaningful
  // character follows. Testing the length first keeps At(q + 1) inside the run.
  while (length > 0 && IsDelimiter(At(q)) &&
         (length == 1 || !(IsLetterOrDigit(At(q + 1)) || IsMeaningful(At(q + 1))) ||
          !IsMeaningful(At(q)))) {
    before += At(q);
    ++q;
    --length;
  }
  s = q + length - 1;
  while (s >= q && IsDelimiter(At(s)) && !IsMeaningful(At(s))) --s;
  Candidate candidate{q, s};
  if (candidate.Empty()) return candidate;
  const std::u16string_view text = Slice(q, s);
  if (IsWebOrEmail(text)) {
    while (candidate.last >= q && IsUrlDelimiter(At(candidate.last))) --candidate.last;
  } else if (!AllDelimiters(text)) {
    // Cuts at the first inner delimiter that is not meaningful. In "(well-known)" the trimmed text
    // spans 2 to 11 and the hyphen at 6 gives 2 to 5, "well"; with a meaningful hyphen the whole
    // of "well-known" stays.
    for (int32_t i = q; i <= s; ++i) {
      if (IsDelimiter(At(i)) && !IsMeaningful(At(i))) {
        candidate.last = i - 1;
        break;
      }
    }
  }
  return candidate;
}

// On success the finish lies one past the last character, so it can be passed back as the next
// start. On failure both arguments keep their values.
bool SpellCheckerTextController::GetNextWord(SpellCheckerPositionPtr& start,
                                             SpellCheckerPositionPtr& finish) {
  const int32_t area_end = AreaEnd();
  int32_t index = PositionToStringIndex(start);
  std::u16string before;
  // Every pass moves the index forward, so the walk ends at the area's end.
  while (index >= std::max(spelling_area_start_, 1) && index <= area_end) {
    if (IsSpellingWhiteSpace(At(index))) {
      while (index <= area_end && IsSpellingWhiteSpace(At(index))) before += At(index++);
    } else {
      while (index <= area_end && !IsLetterOrDigit(At(index)) && !IsMeaningful(At(index))) {
        before += At(index++);
      }
    }
    if (index > area_end) return false;
    const Candidate candidate = Extract(index, before);
    const auto found = [&] {
      start = StringIndexToPosition(candidate.first);
      finish = StringIndexToPosition(candidate.last + 1);
      return true;
    };
    if (candidate.last >= area_end) return candidate.Empty() ? false : found();
    const std::u16string_view text = Slice(candidate.first, candidate.last);
    if ((before.empty() || IsSpellingWhiteSpace(before.back())) && !text.empty() &&
        IsWebOrEmail(text)) {
      return found();
    }
    if (!text.empty() && !AllDelimiters(text)) return found();
    before.append(text);
    // An empty candidate may leave the index where it was; the skip below then provides the
    // progress the loop relies on.
    index = std::max(candidate.last + 1, candidate.first);
    if (text.empty() && index <= area_end && !IsSpellingWhiteSpace(At(index))) {
      // Nothing of the run was kept: go on after it.
      while (index <= area_end && !IsSpellingWhiteSpace(At(index))) before += At(index++);
    }
  }
  return false;
}

SpellCheckerPositionPtr SpellCheckerTextController::GetWordStartPosition(
    const SpellCheckerPositionPtr& pos) {
  int32_t index = PositionToStringIndex(pos);
  while (index >= 1 && index <= static_cast<int32_t>(text_.size()) &&
         !IsSpellingWhiteSpace(At(index)) && index - 1 >= spelling_area_start_ && index - 1 >= 1) {
    --index;
  }
  return StringIndexToPosition(index);
}

// Only white space or the area's end stops the walk, so punctuation stays with the word: in "ab,
// cd" index 1 leads to 4.
SpellCheckerPositionPtr SpellCheckerTextController::GetWordFinishPosition(
    const SpellCheckerPositionPtr& pos) {
  int32_t index = PositionToStringIndex(pos);
  while (index >= 1 && index <= static_cast<int32_t>(text_.size()) &&
         !IsSpellingWhiteSpace(At(index)) && index + 1 <= spelling_area_finish_) {
    ++index;
  }
  return StringIndexToPosition(index);
}

// Walks back to a sentence end, then forward over ends and spaces. In "Ab. Cd e" index 8 goes back
// to the period at 3 and forward to 5, the "C".
SpellCheckerPositionPtr SpellCheckerTextController::GetSentenceStartPosition(
    const SpellCheckerPositionPtr& pos) {
  const int32_t length = static_cast<int32_t>(text_.size());
  int32_t index = std::clamp(PositionToStringIndex(pos), 1, std::max(length, 1));
  if (length == 0) return StringIndexToPosition(1);
  while (index > 1 && !IsSentenceEnd(At(index))) --index;
  while (index > 1 && index <= length && (IsSentenceEnd(At(index)) || At(index) == u' ')) ++index;
  return StringIndexToPosition(index);
}

SpellCheckerPositionPtr SpellCheckerTextController::GetSentenceFinishPosition(
    const SpellCheckerPositionPtr& pos) {
  const int32_t length = static_cast<int32_t>(text_.size());
  int32_t index = std::clamp(PositionToStringIndex(pos), 1, std::max(length, 1));
  if (length == 0) return StringIndexToPosition(1);
  while (index < length && !IsSentenceEnd(At(index))) ++index;
  // One past the closing character: "Ab. Cd" gives 4 from index 1, and 7 from index 5, where no
  // end follows.
  return StringIndexToPosition(index + 1);
}

}  // namespace qw
