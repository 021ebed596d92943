// A small INI file in memory (UTF-8): sections in brackets, "key=value" lines, section and key
// names compared without regard to ASCII case, as the platform's INI files behave. Lines that are
// neither are kept out; the file is rewritten as sections and keys in their order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qw {

class IniFile {
 public:
  IniFile() = default;
  // Reads the file when it exists; a missing file is an empty one.
  explicit IniFile(std::filesystem::path path);

  void Parse(std::string_view text);
  std::string ToText() const;
  // Writes the file atomically (temporary file beside it, then rename).
  void Save() const;
  const std::filesystem::path& Path() const { return path_; }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view default_value) const;
  // A number written in decimal; anything else gives the default.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t default_value) const;
  // Read as an integer: non-zero is true.
  bool ReadBool(std::string_view section, std::string_view key, bool default_value) const;
  // The keys and values of a section in their order; empty when there is none.
  std::vector<std::pair<std::string, std::string>> SectionValues(std::string_view section) const;
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  const Section* Find(std::string_view section) const;

  std::filesystem::path path_;
  std::vector<Section> sections_;
};

// Where settings that the platform would keep in the user's registry live here: an INI file in
// the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), "Quobrant
// Writer/registry.ini".
std::filesystem::path UserRegistryIniPath();

}  // namespace qw
