// What the program knows about the installed fonts, shared by every font cache: the list of
// installed families and the character set (covered characters and PANOSE number) of each.
//
// A loader thread builds both once, from the moment the knowledge is created, so that the first
// layout does not enumerate fonts; whoever needs the list waits for it. Fonts installed while the
// program runs are not seen.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "layout/fonts/character_coverage.h"
#include "layout/fonts/font_info.h"

namespace qw {

class FontCatalog;
struct EnumeratedFace;

class FontLink {
 public:
  // The code page a character is usually written in; the system ANSI code page for characters
  // that no East Asian or Thai code page claims.
  static uint32_t GetCharCodePage(char16_t character);
};

// The styles a family offers once the missing ones are synthesised from those it has.
SupportedFontStyles CompleteSupportedStyles(SupportedFontStyles found);

// Counts one enumerated face of a family into `info`; the enumeration goes on.
bool EnumSupportedStylesProc(const EnumeratedFace& font, SupportedFontStylesInfo& info);
// The styles the family's faces have; {Regular} when it enumerates none.
SupportedFontStylesInfo CalculateSupportedFontStyles(const FontCatalog& catalog,
                                                     std::u16string_view face_name);

// The font type of a TrueType family; TrueTypeFontInfo adds flags to it.
inline constexpr int32_t kTrueTypeFontType = 4;

// An installed family and the styles it has faces for.
class TrueTypeFontInfo {
 public:
  // `font_type`: TrueType (4), plus 0x100 for a symbol font and 0x200 for a fixed-pitch one.
  TrueTypeFontInfo(std::u16string font_name, int32_t font_type, const FontCatalog& catalog);

  const std::u16string& FontName() const { return font_name_; }
  int32_t FontType() const { return font_type_; }
  // Computed on first read and kept; safe from several threads.
  const SupportedFontStylesInfo& StylesInfo() const;

 private:
  SupportedFontStylesInfo CalculateStylesInfo() const;

  std::u16string font_name_;
  int32_t font_type_;
  const FontCatalog& catalog_;
  mutable std::once_flag supported_styles_calculated_;
  mutable SupportedFontStylesInfo supported_styles_;
};

class FontKnowledge {
 public:
  explicit FontKnowledge(const FontCatalog& catalog);
  ~FontKnowledge();
  FontKnowledge(const FontKnowledge&) = delete;
  FontKnowledge& operator=(const FontKnowledge&) = delete;

  // The knowledge of the system's fonts, loading from its first use until it is complete.
  static FontKnowledge& Shared();

  const FontCatalog& Catalog() const { return catalog_; }

  // Waits until the loader has finished.
  void CheckInitialize() const;
  // Whether an installed family, or a metric alias of one, has the upper-case name; waits for
  // the loader.
  bool IsTrueTypeFont(std::u16string_view upper_name) const;
  // The installed families, sorted by upper-case name; waits for the loader. The entries live as
  // long as the knowledge.
  std::vector<const TrueTypeFontInfo*> CreateSystemTrueTypeFonts() const;

  // The character set stored for the upper-case name, made by `create` and stored on first
  // request. The set lives as long as the knowledge.
  template <typename Create>
  const FontCharacterSet& GetFontCharacterSet(const std::u16string& upper_name, Create&& create) {
    std::lock_guard lock(character_sets_mutex_);
    auto& slot = character_sets_[upper_name];
    if (!slot) slot = create();
    return *slot;
  }

  // A font that has the character for text in the source font: the code page's usual font when
  // the source is not installed, else the installed font nearest by PANOSE number (the first
  // met, in name order, among equals); the source name when no font has the character.
  // `character_set` becomes the code page font's set when that font is looked at.
  std::u16string FindSubstituteFont(std::u16string_view source_font_name, char16_t character,
                                    const FontCharacterSet*& character_set);

 private:
  void Load(std::stop_token stop);
  // The loader goes on until the knowledge is destroyed.
  bool CanContinue() const { return !stop_.stop_requested(); }
  // Every installed family into the TrueType list; call holding the lock.
  void EnumerateFontFamiliesOnDC();
  bool EnumTrueTypeFontsProc(const EnumeratedFace& font);
  std::u16string InstalledFamilyKey(const std::u16string& upper_name) const;
  // The set stored for the name or for the family it resolves to; call holding the lock.
  const FontCharacterSet* StoredCharacterSet(const std::u16string& upper_name) const;

  const FontCatalog& catalog_;
  // Held by the loader for its whole run; guards the character sets.
  std::mutex character_sets_mutex_;
  std::map<std::u16string, std::unique_ptr<FontCharacterSet>> character_sets_;
  // Upper-case name -> the family; written only by the loader before `loaded_`.
  std::map<std::u16string, std::unique_ptr<TrueTypeFontInfo>> true_type_fonts_;
  // Upper-case name -> InstalledFamilyKey's answer. Each answer costs fontconfig up to three
  // matches, and text in a font that is not installed asks for every character it splits off.
  mutable std::mutex installed_keys_mutex_;
  mutable std::unordered_map<std::u16string, std::u16string> installed_keys_;
  std::promise<void> loaded_promise_;
  std::shared_future<void> loaded_;
  std::stop_token stop_;  // the loader's; read only on the loader thread
  std::jthread loader_;
};

}  // namespace qw
