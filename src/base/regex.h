// Regular expressions over UTF-16 text (PCRE2, 16-bit code units).
//
// Patterns may come from the user (find and replace) or from a document, so every match runs
// under limits: a pattern that would backtrack for ever raises RegexError instead of hanging the
// editor. Indexes and lengths count UTF-16 code units, like every position in the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "base/exception.h"

namespace qw {

class RegexError : public Exception {
 public:
  using Exception::Exception;
};

struct RegexOptions {
  bool ignore_case = false;
  bool multiline = false;        // ^ and $ match at line breaks (CR, LF or CRLF)
  bool unicode_classes = false;  // \d, \w and case folding by Unicode properties
  // Upper bounds on the work of one match; see pcre2_set_match_limit and friends.
  uint32_t match_limit = 1'000'000;
  uint32_t depth_limit = 10'000;
  uint32_t heap_limit_kib = 64 * 1024;
};

struct RegexGroup {
  bool success = false;
  int32_t index = -1;
  int32_t length = 0;
  std::u16string value;
};

class RegexMatch {
 public:
  bool Success() const { return !groups_.empty() && groups_[0].success; }
  int32_t Index() const { return Success() ? groups_[0].index : -1; }
  int32_t Length() const { return Success() ? groups_[0].length : 0; }
  const std::u16string& Value() const;
  // Group 0 is the whole match; a group that did not take part (or does not exist) reports
  // success false.
  const RegexGroup& Group(size_t number) const;
  const RegexGroup& Group(std::u16string_view name) const;
  size_t GroupCount() const { return groups_.size(); }

 private:
  friend class Regex;
  std::vector<RegexGroup> groups_;
  std::vector<std::pair<std::u16string, size_t>> names_;
};

class Regex {
 public:
  // Throws RegexError with PCRE2's message and the offset when the pattern does not compile.
  explicit Regex(std::u16string_view pattern, RegexOptions options = {});
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // The first match at or after `start` (0 <= start <= text.size(), else no match). Throws
  // RegexError when a limit is hit.
  RegexMatch Match(std::u16string_view text, size_t start = 0) const;
  bool IsMatch(std::u16string_view text) const { return Match(text).Success(); }

  // Replaces every match (or only the first) with `replacement`, in which $1, ${name} and $$
  // stand for a group, a named group and a dollar sign. Throws RegexError on a bad replacement
  // or when a limit is hit.
  std::u16string Replace(std::u16string_view text, std::u16string_view replacement,
                         bool all = true) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qw
