// Runs an outside tool that serves the field tests as an independent oracle, and gives what it
// wrote to standard output; nothing when the tool failed or is not installed.
#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace qw::testing_support {

inline std::optional<std::string> RunTool(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

// The lines of a tool's output, without their line ends.
inline std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The distribution's own interpreter, which has the packaged Python modules.
inline constexpr const char* kPython = "/usr/bin/python3";

}  // namespace qw::testing_support
