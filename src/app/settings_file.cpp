/*
 * Keeps no settings in memory: each read loads and parses the whole INI file again, and each write
 * loads it, changes one key and saves the full text. The integer and boolean writes go through
 * WriteString, so its folder check and error handling cover them too. Failures come back as
 * defaults or false.
 */
#include "app/settings_file.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/stream.h"
#include "platform/ini/ini_file.h"

namespace qw {

namespace {

IniFile Load(const std::filesystem::path& path) {
  IniFile ini;
  ini.Parse(ReadSmallTextFile(path, kMaxSettingsFileBytes));
  return ini;
}

}  // namespace

std::string ReadSmallTextFile(const std::filesystem::path& path, uintmax_t max_bytes) {
  std::error_code error;
  // Folders, pipes and devices are turned away before opening, so a read cannot block on a pipe.
  if (!std::filesystem::is_regular_file(path, error)) return {};
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > max_bytes) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size is checked again because the file may have grown after file_size was asked.
  if (text.size() > max_bytes) return {};
  return text;
}

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the working directory. HOME=/home/u gives /home/u/.config/Quobrant Writer.
std::filesystem::path SettingsFolder() {
  std::filesystem::path base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = ".config";
  }
  return base / "Quobrant Writer";
}

SettingsFile SettingsFile::Default() { return SettingsFile(SettingsFolder() / "settings.ini"); }

void SettingsFile::CreateFolder() const {
  std::error_code error;
  std::filesystem::create_directories(path_.parent_path(), error);
}

std::string SettingsFile::ReadString(std::string_view section, std::string_view key,
                                     std::string_view default_value) const {
  return Load(path_).ReadString(section, key, default_value);
}

int32_t SettingsFile::ReadInteger(std::string_view section, std::string_view key,
                                  int32_t default_value) const {
  return Load(path_).ReadInteger(section, key, default_value);
}

bool SettingsFile::ReadBool(std::string_view section, std::string_view key,
                            bool default_value) const {
  return Load(path_).ReadBool(section, key, default_value);
}

// Starts from the file's present content so that the other keys survive the rewrite.
bool SettingsFile::WriteString(std::string_view section, std::string_view key,
                               std::string_view value) const {
  std::error_code error;
  // The error overload answers false instead of throwing, so a missing or unreachable folder ends
  // the write before anything is loaded.
  if (!std::filesystem::is_directory(path_.parent_path(), error)) return false;
  IniFile ini = Load(path_);
  ini.WriteString(section, key, value);
  const std::string text = ini.ToText();
  try {
    SaveFileAtomically(path_, [&text](Stream& stream) { stream.Write(text); });
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool SettingsFile::WriteInteger(std::string_view section, std::string_view key,
                                int32_t value) const {
  return WriteString(section, key, std::to_string(value));
}

// Stored as a number because ReadBool takes non-zero numbers as true.
bool SettingsFile::WriteBool(std::string_view section, std::string_view key, bool value) const {
  return WriteString(section, key, value ? "1" : "0");
}

}  // namespace qw
