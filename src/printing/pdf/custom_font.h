// The font base class of PDF files and the list of fonts the shared resources hold.
//
// The concrete fonts (simple TrueType fonts and Type0/CID fonts) live with the font code; the file
// creates them through a FontFactory so that this layer does not depend on them. A font is written
// only when page content selected it (Used); names (F0, F1, ...) are never renumbered, so a file
// can hold /F0 and /F2 without /F1.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/font_style.h"
#include "printing/pdf/writer.h"

namespace qw {
class FontFace;
}

namespace qw::pdf {

// Windows character sets (the values fonts and code pages are keyed by).
inline constexpr int32_t kAnsiCharset = 0;
inline constexpr int32_t kDefaultCharset = 1;
inline constexpr int32_t kSymbolCharset = 2;

// What page content asks for: a platform font by family name, character set and style.
struct FontSpec {
  std::u16string name;
  int32_t charset = kDefaultCharset;
  FontStyles style;
};

class FontList;
class FontsManager;

class CustomFont : public Object {
 public:
  // `default_charset` replaces kDefaultCharset (the system's default character set).
  CustomFont(pdf::FontList& owner, bool embed, const FontSpec& font, int32_t default_charset);
  ~CustomFont() override;

  int32_t Charset() const { return charset_; }
  int32_t CodePage() const { return CharsetToCodePage(charset_); }
  bool Embed() const { return embed_; }
  const std::u16string& FamilyName() const { return family_name_; }
  // The resource name: "F" and the font list's count when the font was made.
  const std::string& Name() const { return name_; }
  pdf::FontList& Owner() const { return owner_; }
  FontStyles Style() const { return style_; }
  bool Used() const { return used_; }
  void SetUsed(bool used) { used_ = used; }

  // True when the font can write the character (any code point; simple fonts take every one).
  virtual bool CanEncodeText(char32_t c) const = 0;
  bool CanEncodeText(std::u16string_view text) const;
  // Same character set, same style and family names equal ignoring case.
  virtual bool Compare(const FontSpec& font) const;
  // The /BaseFont name: the family name as a valid PDF name, then ",Bold", ",Italic" or
  // ",BoldItalic" for those styles. An embedded font names the face whose program it carries
  // (Carlito, where the document asked for Calibri): a reader must not take it for the other.
  virtual std::string EncodeFontName() const;
  // The face whose program is embedded; null when none is (or the font is not embedded).
  virtual const FontFace* EmbeddedFace() const { return nullptr; }
  // The complete PDF string operand that shows the text.
  virtual std::string EncodeText(std::u16string_view text) = 0;
  // Sum of the glyph widths in 1/1000 of the font size.
  virtual int32_t TextWidth(std::u16string_view text) = 0;
  // The character a code of the font shows: a symbol font's code its ordinary character (which
  // a fallback font may have when the font itself lacks it), every other character itself.
  virtual char32_t ShownCharacter(char32_t c) const { return c; }

  std::string GetType() const override { return "/Font"; }
  // "/Type /Font", the subclass's /Subtype, "/Name /Fn", "/BaseFont /...".
  void WriteParams(Writer& writer) override;

 protected:
  void SetEmbed(bool embed) { embed_ = embed; }

 private:
  int32_t charset_;
  bool embed_;
  std::u16string family_name_;
  std::string name_;
  pdf::FontList& owner_;
  FontStyles style_;
  bool used_ = false;
};

// How a new font may be written: `can_use_cid` is the file's UseCIDFonts setting and `embed` its
// EmbedFonts setting.
struct FontCreationOptions {
  bool can_use_cid = false;
  bool embed = false;
};

// Makes the concrete font for a request that no listed font matches; the factory decides between
// the font classes.
using FontFactory = std::function<std::unique_ptr<CustomFont>(
    pdf::FontList& owner, const FontSpec& font, FontCreationOptions options)>;

class FontList {
 public:
  explicit FontList(int32_t default_charset) : default_charset_(default_charset) {}

  // An equal font already listed, or a new one from the factory appended at the end.
  CustomFont* Add(const FontSpec& font, FontCreationOptions options);
  CustomFont* FindFont(const FontSpec& font) const;
  // Deletes, from the last to the first, every font that page content never selected.
  void RemoveUnusedFonts();
  void Clear() { items_.clear(); }

  size_t Count() const { return items_.size(); }
  CustomFont* GetItem(size_t index) const {
    assert(index < items_.size());
    return items_[index].get();
  }
  void PopulateExportList(ObjectList& list) const;
  int32_t DefaultCharset() const { return default_charset_; }
  void SetDefaultCharset(int32_t charset) { default_charset_ = charset; }
  void SetFactory(FontFactory factory) { factory_ = std::move(factory); }
  // Finds the fonts for characters the listed fonts lack: the process-wide manager unless one
  // over another set of fonts was given (it must outlive the list).
  pdf::FontsManager& FontsManager() const;
  void SetFontsManager(pdf::FontsManager* manager) { fonts_manager_ = manager; }

 private:
  int32_t default_charset_;
  pdf::FontsManager* fonts_manager_ = nullptr;
  FontFactory factory_;
  std::vector<std::unique_ptr<CustomFont>> items_;
};

}  // namespace qw::pdf
