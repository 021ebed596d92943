// The font cache turns a font name, double size, style and script into the index of a font info
// that stays valid for the cache's life, so runs and boxes keep a small integer instead of a
// font. One cache exists per layout unit and resolution (FontCacheManager).
//
// Threads: the formatter and the user-interface thread look fonts up while another thread adds
// them. Lookups by key take a shared lock; adding a font builds it outside that lock and
// publishes it under the exclusive one. Font infos never move, so a reference from GetItem stays
// valid. GetItem, asked several times for every box laid out, takes no lock: it reads the font
// infos published so far through blocks that never move (below).
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "layout/fonts/font_info.h"
#include "model/core/layout_unit_converters.h"

namespace qw {

class FontKnowledge;

// Upper-case font name -> the charset of the font last created under it.
using StringIntegerDictionary = std::map<std::u16string, int32_t>;

// The 64-bit key of a font: the ELF hash of the upper-case name above the size, style and script.
// The hash only buckets fonts: different names may share it.
uint64_t CalcFontIndexKey(std::u16string_view upper_name, int32_t double_size, FontStyles style,
                          CharacterFormattingScript script);

class FontCache final : public IFontCache {
 public:
  FontCache(DocumentLayoutUnit unit, float dpi, bool use_office_fonts, FontKnowledge& knowledge);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The double size is in points (as character formatting keeps it) and is converted to the
  // cache's font units here.
  int32_t CalcFontIndex(std::u16string_view font_name, int32_t double_font_size, FontStyles style,
                        CharacterFormattingScript script) override;
  // The double size already in font units.
  int32_t CalcNormalFontIndex(std::u16string_view font_name, int32_t double_font_size,
                              FontStyles style);

  int32_t Count() const;
  const FontInfo& GetItem(int32_t index) const override;
  const DocumentLayoutUnitConverter& UnitConverter() const { return *unit_converter_; }
  const FontInfoMeasurer& Measurer() const { return *measurer_; }
  bool UseOfficeFonts() const { return use_office_fonts_; }

  // The charset of the font last created under the name; creates its 12-point regular font when
  // the name was never used.
  int32_t GetCharsetByFontName(std::u16string_view font_name);
  const FontCharacterSet& GetFontCharacterSet(std::u16string_view font_name) override;
  std::u16string FindSubstituteFont(std::u16string_view source_font_name, char16_t character,
                                    const FontCharacterSet*& font_character_set);
  // The model's question: coverage is kept to the BMP, so a character beyond it keeps the source.
  std::u16string FindSubstituteFont(std::u16string_view source_font_name, char32_t character,
                                    const IFontCharacterSet*& font_character_set) override;
  bool ShouldUseDefaultFontToDrawInvisibleCharacter(const FontInfo& font_info,
                                                    char16_t character) const;

 private:
  struct FontKey {
    std::u16string upper_name;
    int32_t double_size;
    uint8_t style;
    CharacterFormattingScript script;
    friend bool operator==(const FontKey&, const FontKey&) = default;
  };
  struct FontKeyHash {
    size_t operator()(const FontKey& key) const;
  };

  int32_t GetFontIndex(std::u16string_view font_name, int32_t double_size, FontStyles style,
                       CharacterFormattingScript script);
  [[nodiscard]] std::optional<int32_t> FindFontIndex(const FontKey& key) const;
  // The common lookup takes only the shared lock; a missing font is created (one at a time) and
  // published under the exclusive one.
  int32_t FindOrAddFontInfo(const FontKey& key,
                            const std::function<std::unique_ptr<FontInfo>()>& create);
  std::unique_ptr<FontInfo> CreateFontInfo(std::u16string_view font_name, int32_t double_size,
                                           FontStyles style) const;
  // Publishes a complete font info under the key; called holding the creation lock.
  int32_t AddFontInfo(const FontKey& key, std::unique_ptr<FontInfo> info);
  int32_t CalcSubscriptFontIndex(std::u16string_view font_name, int32_t double_size,
                                 FontStyles style);
  int32_t CalcSuperscriptFontIndex(std::u16string_view font_name, int32_t double_size,
                                   FontStyles style);
  // The size in points of a derived font, from its normal font's sub- or superscript height.
  int32_t GetSubscriptFontSize(const FontInfo& base_font_info) const;
  int32_t GetSuperscriptFontSize(const FontInfo& base_font_info) const;
  std::unique_ptr<FontCharacterSet> CreateFontCharacterSet(std::u16string_view font_name) const;
  static std::vector<FontCharacterRange> GetFontCharacterRanges(const FontInfo& font_info);
  int32_t CalcDerivedFontIndex(std::u16string_view font_name, int32_t double_size, FontStyles style,
                               CharacterFormattingScript script);
  // Where font info `index` stands in published_blocks_.
  struct PublishedSlot {
    int32_t block;
    int32_t offset;
  };
  static PublishedSlot PublishedSlotOf(int32_t index) {
    // Block b begins at kFirstBlockSize * (2^b - 1).
    const auto units = static_cast<uint32_t>(index / kFirstBlockSize) + 1;
    const int32_t block = std::bit_width(units) - 1;
    return {block, index - kFirstBlockSize * ((int32_t{1} << block) - 1)};
  }

  const bool use_office_fonts_;
  FontKnowledge& knowledge_;
  std::unique_ptr<DocumentLayoutUnitConverter> unit_converter_;
  std::unique_ptr<FontInfoMeasurer> measurer_;
  std::mutex creation_mutex_;              // one font is created at a time
  mutable std::shared_mutex items_mutex_;  // guards the three tables below
  std::unordered_map<FontKey, int32_t, FontKeyHash> index_hash_;
  std::vector<std::unique_ptr<FontInfo>> items_;
  StringIntegerDictionary charsets_;
  // The font infos of items_ again, for GetItem without the lock: block b holds
  // kFirstBlockSize << b of them and never moves, so a reader never sees one being copied. An
  // entry and its block are written (under the exclusive lock) before published_count_ counts
  // it; nothing written is written again.
  static constexpr int32_t kFirstBlockSize = 64;
  static constexpr int32_t kBlockCount = 24;
  std::array<std::unique_ptr<const FontInfo*[]>, kBlockCount> published_blocks_;
  std::atomic<int32_t> published_count_{0};
};

// One cache per unit and resolution for the whole program, office-font caches apart from caches
// with the platform's plain font handling. Safe to call from several threads.
class FontCacheManager {
 public:
  static FontCache& GetOfficeFontCache(DocumentLayoutUnit unit, float dpi);
  static FontCache& GetVCLFontCache(DocumentLayoutUnit unit, float dpi);
  static FontCache& GetFontCache(DocumentLayoutUnit unit, float dpi) {
    return GetOfficeFontCache(unit, dpi);
  }
};

}  // namespace qw
