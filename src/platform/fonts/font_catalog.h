// The installed fonts: enumeration, finding a face by family and style, and substitution by
// character coverage. Stands on fontconfig, whose metric aliases resolve the Windows family names
// that documents use (Arial -> Liberation Sans, Calibri -> Carlito, Cambria -> Caladea, ...).
//
// The catalog answers from fontconfig's configuration as it was when the catalog was created;
// opened faces are cached and shared. All members are safe to call from several threads.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts/font_face.h"

namespace qw {

class FontCatalog {
 public:
  // The catalog of the system's fonts, created on first use.
  static FontCatalog& System();

  FontCatalog();
  // The fonts and rules of one fontconfig file instead of the system's (a private set of fonts,
  // so that what a caller gets does not depend on the machine). Throws FontError when fontconfig
  // cannot load it.
  explicit FontCatalog(const std::filesystem::path& config_file);
  ~FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;

  // Every scalable family installed, each once, sorted by name (case-insensitively), so that
  // callers that walk them get the same order on every run.
  std::vector<std::u16string> Families() const;

  // The installed face that best matches the family and style, after fontconfig's aliases and
  // substitutions; nullopt only when no font is installed at all. Compare the result's family
  // with the request to know whether a substitute was chosen.
  [[nodiscard]] std::optional<InstalledFont> Find(std::u16string_view family,
                                                  FaceStyle style = {}) const;

  // True when the family, or a family it is a metric alias of, is installed.
  bool IsInstalled(std::u16string_view family) const;

  // A face that has a glyph for the character, preferring the given family and style; nullopt
  // when no installed font covers it.
  [[nodiscard]] std::optional<InstalledFont> FindForCharacter(char32_t code_point,
                                                              std::u16string_view family,
                                                              FaceStyle style = {}) const;

  // The characters the family's regular face has, within the Basic Multilingual Plane, as sorted
  // inclusive ranges: fontconfig's record of them, so that no font file is opened or read.
  // Empty when no font is installed.
  std::vector<std::pair<char32_t, char32_t>> CharacterRanges(std::u16string_view family) const;

  // How many faces have been opened (and are kept).
  size_t OpenFaceCount() const;

  // Opens (once) and returns the face; throws FontError when the file cannot be read.
  std::shared_ptr<const FontFace> Open(const InstalledFont& font) const;

  // Find and Open together; nullptr when nothing is installed.
  std::shared_ptr<const FontFace> OpenFamily(std::u16string_view family,
                                             FaceStyle style = {}) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  mutable std::mutex faces_mutex_;
  mutable std::map<std::pair<std::string, int32_t>, std::shared_ptr<const FontFace>> faces_;
};

}  // namespace qw
