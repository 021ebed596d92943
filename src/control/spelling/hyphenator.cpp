/*
 * Finds where words may be broken, using letter patterns with digits in the gaps between letters,
 * as TeX does, and a list of words with fixed breaks. Loading turns UTF-16 lines into two tables
 * keyed by the bare letters. Hyphenate lowercases a word, cuts it at non-letters and looks up each
 * run, first among the exceptions, then by patterns. The order of pattern lines matters, because a
 * pattern takes in the values of its prefixes while it is loaded.
 */
#include "control/spelling/hyphenator.h"

#include <algorithm>
#include <fstream>

#include "base/character_classes.h"
#include "base/culture.h"
#include "base/exception.h"

namespace qw {

namespace {

std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path) {
  if (path.empty()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > Hyphenator::kMaxFileSize) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> data(static_cast<size_t>(size));
  file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  // Keeps only the bytes really read, in case the file became shorter after its size was taken.
  data.resize(static_cast<size_t>(file.gcount()));
  return data;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsLetter(char16_t c) { return !IsDigit(c) && IsLetterOrDecimalDigit(c); }

// Digits and hyphens are not part of a key, so "a1b" and "ab2" collide. This exception ends the
// load, whereas an overlong line is just counted and skipped.
[[noreturn]] void ThrowDuplicate(const std::u16string& key) {
  throw ArgumentException(u"Duplicates not allowed: " + key);
}

}  // namespace

// Reads little-endian units after an optional byte order mark. Empty lines are dropped, so CR LF
// acts as one line end, and an odd last byte is ignored.
std::vector<std::u16string> ReadUtf16Lines(std::span<const uint8_t> data) {
  std::vector<std::u16string> lines;
  std::u16string line;
  size_t i = 0;
  if (data.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE) i = 2;
  for (; i + 1 < data.size(); i += 2) {
    const auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == u'\n' || c == u'\r') {
      if (!line.empty()) lines.push_back(std::move(line));
      // A moved-from string has unspecified contents, so it is emptied before reuse.
      line.clear();
      continue;
    }
    line.push_back(c);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

Hyphenator::Hyphenator(const std::filesystem::path& patterns_file,
                       const std::filesystem::path& exceptions_file)
    : Hyphenator(std::nullopt, std::nullopt) {
  const std::optional<std::vector<uint8_t>> patterns = ReadFile(patterns_file);
  const std::optional<std::vector<uint8_t>> exceptions = ReadFile(exceptions_file);
  if (patterns) LoadPatterns(*patterns);
  if (exceptions) LoadExceptions(*exceptions);
}

Hyphenator::Hyphenator(std::optional<std::span<const uint8_t>> patterns,
                       std::optional<std::span<const uint8_t>> exceptions) {
  if (patterns && patterns->size() <= kMaxFileSize) LoadPatterns(*patterns);
  if (exceptions && exceptions->size() <= kMaxFileSize) LoadExceptions(*exceptions);
}

void Hyphenator::LoadPatterns(std::span<const uint8_t> data) {
  for (const std::u16string& line : ReadUtf16Lines(data)) {
    if (line.size() > kMaxLineLength) {
      ++skipped_lines_;
      continue;
    }
    ParsePatternLine(line);
  }
}

void Hyphenator::LoadExceptions(std::span<const uint8_t> data) {
  for (const std::u16string& line : ReadUtf16Lines(data)) {
    if (line.size() > kMaxLineLength) {
      ++skipped_lines_;
      continue;
    }
    ParseExceptionLine(line);
  }
}

// Keeps one value more than there are letters, values[i] standing for the gap before letter i:
// "a1b2" gives key "ab" and values 0, 1, 2.
void Hyphenator::ParsePatternLine(std::u16string_view line) {
  std::u16string key;
  std::vector<uint8_t> values(1, 0);
  bool digit_in_gap = false;
  for (char16_t c : line) {
    if (IsDigit(c)) {
      // One digit a gap: "a12b" is no pattern of ours.
      if (digit_in_gap) {
        ++skipped_lines_;
        return;
      }
      values.back() = static_cast<uint8_t>(c - u'0');
      digit_in_gap = true;
      continue;
    }
    key.push_back(c);
    values.push_back(0);
    digit_in_gap = false;
  }
  // MergePrefixValues relies on this check, since key.size() - 1 would wrap around for an empty
  // key.
  if (key.empty()) return;
  max_pattern_length_ = std::max(max_pattern_length_, static_cast<int32_t>(key.size()));
  MergePrefixValues(key, values);
  if (!pattern_table_.emplace(key, std::move(values)).second) ThrowDuplicate(key);
}

// Shorter patterns at the same start take part through their values merged here.
void Hyphenator::MergePrefixValues(const std::u16string& key, std::vector<uint8_t>& values) const {
  // With "a1b" loaded, "ab2c" turns from 0, 0, 2, 0 into 0, 1, 2, 0. Only prefixes already in the
  // table are found, so a shorter pattern must be loaded before the longer ones it should affect.
  for (size_t length = key.size() - 1; length >= 1; --length) {
    const auto prefix = pattern_table_.find(key.substr(0, length));
    if (prefix == pattern_table_.end()) continue;
    for (size_t gap = 0; gap < prefix->second.size(); ++gap)
      values[gap] = std::max(values[gap], prefix->second[gap]);
  }
}

// A position is the 1-based number of the letter after the break: "ta-ble" gives key "table" and
// position 3. A line without hyphens stores an empty list, which keeps that word unbroken. Keys
// stay as written, so only lowercase entries can match.
void Hyphenator::ParseExceptionLine(std::u16string_view line) {
  std::u16string key;
  std::vector<int32_t> positions;
  for (char16_t c : line) {
    if (c == u'-') {
      positions.push_back(static_cast<int32_t>(key.size()) + 1);
      continue;
    }
    key.push_back(c);
  }
  if (key.empty()) return;
  if (!exception_table_.emplace(key, std::move(positions)).second) ThrowDuplicate(key);
}

std::vector<uint8_t> Hyphenator::PatternValues(const std::u16string& key) const {
  const auto found = pattern_table_.find(key);
  return found == pattern_table_.end() ? std::vector<uint8_t>() : found->second;
}

std::vector<int32_t> Hyphenator::Hyphenate(std::u16string_view original_word) const {
  std::vector<int32_t> result;
  if (original_word.empty()) return result;
  const std::u16string word = CurrentCulture()->ToLower(original_word);
  const auto length = static_cast<int32_t>(word.size());
  int32_t run_start = 0;
  bool split = false;
  for (int32_t i = 0; i < length; ++i) {
    if (IsLetter(word[static_cast<size_t>(i)])) continue;
    split = true;
    // In "re-enter" the hyphen at 2 sends "re" here with index 1, and the tail "enter" follows
    // below with index 4. Neighbouring separators leave an empty run, which is skipped.
    if (i > run_start) HyphenateSegment(word, run_start + 1, i - run_start, result);
    run_start = i + 1;
  }
  if (!split)
    HyphenateWord(word, 0, result);
  else if (length - run_start >= 2)
    HyphenateSegment(word, run_start + 1, length - run_start, result);
  return result;
}

// The run of `count` letters from 1-based `index`, its breaks counted in the whole word.
void Hyphenator::HyphenateSegment(std::u16string_view text, int32_t index, int32_t count,
                                  std::vector<int32_t>& result) const {
  HyphenateWord(text.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)), index - 1,
                result);
}

void Hyphenator::HyphenateWord(std::u16string_view key, int32_t offset,
                               std::vector<int32_t>& result) const {
  if (const auto found = exception_table_.find(std::u16string(key));
      found != exception_table_.end()) {
    // An exception replaces the patterns altogether and is not held to the minimum lengths in
    // CollectBreaks.
    for (int32_t position : found->second) result.push_back(position + offset);
    return;
  }
  // The dots let patterns that contain one match at the start or end of the run only.
  const std::u16string extended = u"." + std::u16string(key) + u".";
  const auto extended_length = static_cast<int32_t>(extended.size());
  std::vector<uint8_t> gaps(static_cast<size_t>(extended_length) + 1, 0);
  for (int32_t start = 0; start < extended_length; ++start)
    ApplyLongestPattern(extended, start, gaps);
  CollectBreaks(static_cast<int32_t>(key.size()), offset, gaps, result);
}

// Only the longest pattern at this start applies.
void Hyphenator::ApplyLongestPattern(const std::u16string& extended, int32_t start,
                                     std::vector<uint8_t>& gaps) const {
  const auto extended_length = static_cast<int32_t>(extended.size());
  const int32_t longest = std::min(extended_length - start, max_pattern_length_);
  // Stopping at the first hit loses no loaded prefix, as its values were merged into the longer
  // pattern.
  for (int32_t count = longest; count >= 1; --count) {
    const auto found = pattern_table_.find(
        extended.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
    if (found == pattern_table_.end()) continue;
    for (size_t gap = 0; gap < found->second.size(); ++gap) {
      uint8_t& value = gaps[static_cast<size_t>(start) + gap];
      // Patterns from different starts overlap, and the highest value in a gap wins, so an even
      // value can cancel a lower odd one.
      value = std::max(value, found->second[gap]);
    }
    return;
  }
}

// Odd gaps break, with two letters before a break and three after it.
void Hyphenator::CollectBreaks(int32_t key_length, int32_t offset, const std::vector<uint8_t>& gaps,
                               std::vector<int32_t>& result) const {
  for (int32_t i = 0; i < key_length; ++i) {
    // The leading dot shifts the gaps by one, so gaps[i + 1] lies before key[i], with i letters
    // ahead of it. An odd gaps[3] at offset 3 is reported as 6.
    if (gaps[static_cast<size_t>(i) + 1] % 2 == 1 && i >= left_hyphen_min_ &&
        i <= key_length - right_hyphen_min_ - 1)
      result.push_back(offset + i + 1);
  }
}

}  // namespace qw
