// What the corpus round-trip tests of the writers share: the first line where two model dumps
// part, and the list of accepted differences kept beside each test.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "base/utf.h"
#include "model/formatting/character_formatting_info.h"

namespace qw::testing {

// The first line where two dumps part, for a short failure message; empty when they are equal.
inline std::string FirstDifference(const std::string& read_back, const std::string& first) {
  std::istringstream a(read_back);
  std::istringstream b(first);
  std::string line_a;
  std::string line_b;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, line_a));
    const bool more_b = static_cast<bool>(std::getline(b, line_b));
    if (!more_a && !more_b) return {};
    if (!more_a || !more_b || line_a != line_b)
      return "line " + std::to_string(line) + ": read back [" + (more_a ? line_a : "end") +
             "] first [" + (more_b ? line_b : "end") + "]";
  }
}

// The character formatting a round trip must keep, as one line of a model dump.
inline std::string DescribeRunFormatting(const CharacterFormattingInfo& cf) {
  std::ostringstream f;
  f << " font=" << Utf16ToUtf8(cf.font_name) << " size=" << cf.double_font_size
    << " b=" << cf.font_bold << " i=" << cf.font_italic
    << " u=" << int{static_cast<uint8_t>(cf.font_underline_type)}
    << " s=" << int{static_cast<uint8_t>(cf.font_strikeout_type)} << " caps=" << cf.all_caps
    << " hidden=" << cf.hidden << " color=" << cf.fore_color
    << " script=" << int{static_cast<uint8_t>(cf.script)};
  return f.str();
}

// file -> reason, from a tab-separated list; lines that are empty or start with '#' are skipped.
inline std::map<std::string, std::string> ReadRoundTripExceptions(
    const std::filesystem::path& list) {
  std::map<std::string, std::string> exceptions;
  std::ifstream in(list);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    exceptions[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
  }
  return exceptions;
}

}  // namespace qw::testing
