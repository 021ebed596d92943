/*
 * Turns INI text into an ordered list of sections, each holding its keys and values in order, and
 * renders that list back as text. Lookups scan from the front and take the first name that is
 * equal apart from ASCII case. Integers and booleans pass through ReadString and WriteString, so
 * values are held as text only. Changes stay in memory until Save writes them to the path given to
 * the constructor. UserRegistryIniPath stands apart: it picks a location from the environment and
 * opens nothing.
 */
#include "platform/ini/ini_file.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/stream.h"

namespace qw {

namespace {

// Folds only a to z, by subtracting 32 ('a' 97 becomes 'A' 65). The bytes of a multi-byte UTF-8
// character must match exactly, so accented letters stay case-sensitive.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Lines are split at '\n', so a CR LF file leaves a '\r' at the end of each line, which goes
  // here.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  // path_ is already set, so a later Save can still create the file.
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Parse(text);
}

void IniFile::Parse(std::string_view text) {
  sections_.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Points into sections_, which may move when it grows, so it is set again after each push_back.
  // WriteString below finds this same section by name and does not grow the vector.
  Section* current = nullptr;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // Without a final newline end is npos, and end + 1 would wrap to 0 and read the same line for
    // ever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      const std::string_view name = Trim(line.substr(1, line.size() - 2));
      // A repeated header continues the earlier section: "[Main]" and later "[MAIN]" fill one
      // section spelled "Main".
      current = const_cast<Section*>(Find(name));
      if (current == nullptr) {
        sections_.push_back({std::string(name), {}});
        current = &sections_.back();
      }
      continue;
    }
    // Only the first '=' splits, so "a=b=c" is key "a" with value "b=c".
    const size_t eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    // Since this replaces an equal key, the last of several duplicates wins but keeps the first
    // one's place and spelling.
    WriteString(current->name, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
}

std::string IniFile::ToText() const {
  std::string out;
  for (const Section& s : sections_) {
    out += "[" + s.name + "]\n";
    for (const auto& [key, value] : s.values) out += key + "=" + value + "\n";
    out += "\n";
  }
  return out;
}

void IniFile::Save() const {
  const std::string text = ToText();
  // A bare file name has an empty parent path, so the current directory is named instead.
  std::filesystem::create_directories(path_.parent_path().empty() ? "." : path_.parent_path());
  SaveFileAtomically(path_, [&text](Stream& stream) { stream.Write(text); });
}

std::vector<std::pair<std::string, std::string>> IniFile::SectionValues(
    std::string_view section) const {
  const Section* s = Find(section);
  return s != nullptr ? s->values : std::vector<std::pair<std::string, std::string>>{};
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  for (const Section& s : sections_) {
    if (EqualNoCase(s.name, section)) return &s;
  }
  return nullptr;
}

bool IniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (s == nullptr) return false;
  for (const auto& kv : s->values) {
    if (EqualNoCase(kv.first, key)) return true;
  }
  return false;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  if (const Section* s = Find(section)) {
    for (const auto& [k, v] : s->values) {
      if (EqualNoCase(k, key)) return v;
    }
  }
  return std::string(default_value);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t default_value) const {
  // A missing key reads as empty text, which fails the parse below, so absent and malformed values
  // both give the default.
  const std::string text = ReadString(section, key, "");
  int32_t value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // One sign at most: "+-1" is no number.
  if (begin != end && *begin == '+' && ++begin != end && *begin == '-') return default_value;
  // from_chars accepts '-' but not '+', hence the skip above. It must consume the whole text:
  // "12px" stops at 'p' and gives the default, as does 2147483648, which is out of range.
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && begin != end ? value : default_value;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool default_value) const {
  // Words are not numbers, so "true" or "yes" gives the default.
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  auto* s = const_cast<Section*>(Find(section));
  if (s == nullptr) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  for (auto& [k, v] : s->values) {
    if (EqualNoCase(k, key)) {
      v = value;
      return;
    }
  }
  s->values.emplace_back(std::string(key), std::string(value));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::filesystem::path UserRegistryIniPath() {
  std::filesystem::path base;
  // A relative value is ignored and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "Quobrant Writer" / "registry.ini";
}

}  // namespace qw
