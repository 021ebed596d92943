// Break positions of words by hyphenation patterns, in the manner of Liang's algorithm as TeX
// uses it, plus a list of exception words with their breaks given.
//
// Pattern and exception files are UTF-16 LE text (a BOM is accepted), one entry a line, at most
// 16 MiB. A pattern is letters with single digits in the gaps between and around them (".hy3ph");
// a dot stands for the word's edge. An exception word marks its breaks with "-" ("hy-phen-ation").
// Lines longer than 256 characters and patterns with more than one digit in a gap are skipped and
// counted. A pattern or exception word given twice raises from the constructor. The tables are
// filled once; Hyphenate only reads them, so two layouts may ask at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/core/hyphenation_service.h"

namespace qw {

class Hyphenator : public IHyphenator {
 public:
  static constexpr size_t kMaxFileSize = size_t{16} << 20;
  static constexpr size_t kMaxLineLength = 256;

  // Missing files (or an empty path) load nothing.
  explicit Hyphenator(const std::filesystem::path& patterns_file,
                      const std::filesystem::path& exceptions_file = {});
  // The files' contents; none loads nothing.
  Hyphenator(std::optional<std::span<const uint8_t>> patterns,
             std::optional<std::span<const uint8_t>> exceptions);

  // 1-based positions of the first character after each permitted break.
  std::vector<int32_t> Hyphenate(std::u16string_view word) const override;

  int32_t SkippedLines() const { return skipped_lines_; }
  int32_t MaxPatternLength() const { return max_pattern_length_; }
  // The gap values of a pattern as loaded (prefix values merged); empty when unknown.
  std::vector<uint8_t> PatternValues(const std::u16string& key) const;

 protected:
  Hyphenator() = default;

 private:
  void LoadPatterns(std::span<const uint8_t> data);
  void LoadExceptions(std::span<const uint8_t> data);
  void ParsePatternLine(std::u16string_view line);
  void ParseExceptionLine(std::u16string_view line);
  void MergePrefixValues(const std::u16string& key, std::vector<uint8_t>& values) const;
  void HyphenateSegment(std::u16string_view text, int32_t index, int32_t count,
                        std::vector<int32_t>& result) const;
  void HyphenateWord(std::u16string_view key, int32_t offset, std::vector<int32_t>& result) const;
  void ApplyLongestPattern(const std::u16string& extended, int32_t start,
                           std::vector<uint8_t>& gaps) const;
  void CollectBreaks(int32_t key_length, int32_t offset, const std::vector<uint8_t>& gaps,
                     std::vector<int32_t>& result) const;

  std::unordered_map<std::u16string, std::vector<uint8_t>> pattern_table_;
  std::unordered_map<std::u16string, std::vector<int32_t>> exception_table_;
  int32_t max_pattern_length_ = 0;
  int32_t left_hyphen_min_ = 2;
  int32_t right_hyphen_min_ = 2;
  int32_t skipped_lines_ = 0;
};

// The lines of UTF-16 LE text, a leading BOM dropped; an odd last byte is ignored.
std::vector<std::u16string> ReadUtf16Lines(std::span<const uint8_t> data);

}  // namespace qw
