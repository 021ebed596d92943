// What the model asks of the layout's font cache: the index of a run's font, and, when it splits
// runs by font coverage, which characters a font covers and which font can show a character that
// it does not. The layout's font cache implements it; the model holds it without owning it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/enum_set.h"
#include "model/core/character_formatting_script.h"

namespace qw {

enum class FontStyle : uint8_t { Bold, Italic, Underline, Strikeout };
using FontStyles = EnumSet<FontStyle, 8>;

class IFontCharacterSet {
 public:
  virtual bool ContainsChar(char32_t character) const = 0;

 protected:
  ~IFontCharacterSet() = default;
};

class FontInfo;  // the layout's description of one font at one size and style

class IFontCache {
 public:
  // The index of the font in the cache; the double size is in points, as formatting keeps it.
  virtual int32_t CalcFontIndex(std::u16string_view font_name, int32_t double_font_size,
                                FontStyles style, CharacterFormattingScript script) = 0;
  // The font at an index this cache handed out.
  virtual const FontInfo& GetItem(int32_t index) const = 0;
  virtual const IFontCharacterSet& GetFontCharacterSet(std::u16string_view font_name) = 0;
  // A font that can show the character (the source font when none is better). When it picks a
  // font by the character's code page it replaces `font_character_set` with that font's set.
  virtual std::u16string FindSubstituteFont(std::u16string_view source_font_name,
                                            char32_t character,
                                            const IFontCharacterSet*& font_character_set) = 0;

 protected:
  ~IFontCache() = default;
};

}  // namespace qw
