// The program's settings file, "Quobrant Writer/settings.ini" in the user's configuration folder.
// Read and written one key at a time as the platform's profile functions do: every read looks at
// the file as it is now, every write rewrites the whole file through a temporary file and a
// rename, so a crash never leaves half a file. A file above 1 MiB reads as empty; a key that is
// missing or not a number gives the caller's default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qw {

// $XDG_CONFIG_HOME (else ~/.config) / "Quobrant Writer".
std::filesystem::path SettingsFolder();

class SettingsFile {
 public:
  explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}
  // The file in SettingsFolder().
  static SettingsFile Default();

  const std::filesystem::path& Path() const { return path_; }
  // Creates the folder and its missing parents; errors are left to the writes that follow.
  void CreateFolder() const;

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t default_value) const;
  // Any non-zero number is true.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;

  // A write into a folder that does not exist fails quietly (false), as the profile functions
  // do; the folder is made only by CreateFolder.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;
  bool WriteInteger(std::string_view section, std::string_view key, int32_t value) const;
  bool WriteBool(std::string_view section, std::string_view key, bool value) const;

 private:
  std::filesystem::path path_;
};

// The text of a file of outside settings, or empty when it is missing, unreadable or larger than
// `max_bytes`.
std::string ReadSmallTextFile(const std::filesystem::path& path, uintmax_t max_bytes);
inline constexpr uintmax_t kMaxSettingsFileBytes = 1024 * 1024;

}  // namespace qw
