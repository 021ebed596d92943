// What the model asks of the layout's font cache when it splits runs by font coverage: which
// characters a font covers, and which font can show a character that it does not.
#pragma once

#include <string>

namespace qw {

class FontCharacterSet {
 public:
  virtual ~FontCharacterSet() = default;
  virtual bool ContainsChar(char32_t character) const = 0;
};

class IFontCache {
 public:
  // nullptr when the cache knows no character set for the name.
  virtual const FontCharacterSet* GetFontCharacterSet(const std::u16string& font_name) = 0;
  // A font that can show the character (the source font when none is better). When it picks a
  // font by the character's code page it replaces `characterSet` with that font's set.
  virtual std::u16string FindSubstituteFont(const std::u16string& source_font_name,
                                            char32_t character,
                                            const FontCharacterSet*& character_set) = 0;

 protected:
  ~IFontCache() = default;
};

}  // namespace qw
