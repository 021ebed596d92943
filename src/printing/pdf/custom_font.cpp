/*
 * Supplies the shared part of a PDF font (identity, resource name, dictionary entries) and the
 * list that owns such fonts. A request goes through Add, which returns a listed font that Compare
 * accepts or appends one made by the factory, so the factory must be set before the first new font
 * is asked for. RemoveUnusedFonts later drops the fonts not marked as used, and PopulateExportList
 * passes the rest on for writing.
 */
#include "printing/pdf/custom_font.h"

#include <algorithm>

#include "base/utf.h"
#include "platform/fonts/font_face.h"
#include "printing/pdf/pdf_fallback_fonts.h"
#include "printing/pdf/pdf_text.h"

namespace qw::pdf {

namespace {

char16_t FoldAscii(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i];
    char16_t y = b[i];
    if (x == y) continue;
    // Family names are compared as Windows compares them: case-insensitively; ASCII and the
    // Latin-1 letters cover the names fonts use.
    x = FoldAscii(x);
    y = FoldAscii(y);
    // Lower-case Latin-1 letters sit 32 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is the
    // division sign; folding it would make it equal to the multiplication sign 0xD7. 0xFF is left
    // out because its capital lies outside Latin-1.
    if (x >= 0xE0 && x <= 0xFE && x != 0xF7) x -= 32;
    if (y >= 0xE0 && y <= 0xFE && y != 0xF7) y -= 32;
    if (x != y) return false;
  }
  return true;
}

int32_t ResolveCharset(int32_t charset, int32_t default_charset) {
  return charset == kDefaultCharset ? default_charset : charset;
}

}  // namespace

CustomFont::CustomFont(pdf::FontList& owner, bool embed, const FontSpec& font,
                       int32_t default_charset)
    : charset_(ResolveCharset(font.charset, default_charset)),
      embed_(embed),
      family_name_(font.name),
      name_("F" + std::to_string(owner.Count())),
      owner_(owner),
      style_(font.style) {}

CustomFont::~CustomFont() = default;

bool CustomFont::CanEncodeText(std::u16string_view text) const {
  // A surrogate pair advances by two units and is tested as one code point. Empty text gives true.
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    if (!CanEncodeText(CodePointAt(text, i, &length))) return false;
    i += static_cast<size_t>(length);
  }
  return true;
}

// charset_ was resolved when the font was made, but the request is resolved against the list's
// present default. After SetDefaultCharset, a request for kDefaultCharset can therefore miss a
// font made earlier.
bool CustomFont::Compare(const FontSpec& font) const {
  return ResolveCharset(font.charset, owner_.DefaultCharset()) == charset_ &&
         font.style == style_ && EqualIgnoringCase(font.name, family_name_);
}

std::string CustomFont::EncodeFontName() const {
  const FontFace* face = embed_ ? EmbeddedFace() : nullptr;
  std::string name = PDFEscapeName(
      face != nullptr && !face->FamilyName().empty() ? face->FamilyName() : family_name_);
  const bool bold = style_.Contains(FontStyle::Bold);
  const bool italic = style_.Contains(FontStyle::Italic);
  if (bold || italic) {
    name += ',';
    if (bold) name += "Bold";
    if (italic) name += "Italic";
  }
  return name;
}

void CustomFont::WriteParams(Writer& writer) {
  Object::WriteParams(writer);
  writer.WriteString("/Name /" + name_);
  writer.WriteString("/BaseFont /" + EncodeFontName());
}

// The options matter only for a new font; a match is returned whatever they say. The list owns the
// result, so the pointer ends with Clear or with RemoveUnusedFonts if the font is unused.
CustomFont* pdf::FontList::Add(const FontSpec& font, FontCreationOptions options) {
  if (CustomFont* found = FindFont(font)) return found;
  if (!factory_) throw Exception("No font classes are registered with the PDF file");
  std::unique_ptr<CustomFont> created = factory_(*this, font, options);
  if (created == nullptr) throw Exception("The font could not be created");
  items_.push_back(std::move(created));
  return items_.back().get();
}

CustomFont* pdf::FontList::FindFont(const FontSpec& font) const {
  for (const auto& item : items_) {
    if (item->Compare(font)) return item.get();
  }
  return nullptr;
}

void pdf::FontList::RemoveUnusedFonts() {
  // Going backwards, an erase shifts only items already checked.
  for (size_t i = items_.size(); i-- > 0;) {
    if (!items_[i]->Used()) items_.erase(items_.begin() + static_cast<ptrdiff_t>(i));
  }
}

pdf::FontsManager& pdf::FontList::FontsManager() const {
  return fonts_manager_ != nullptr ? *fonts_manager_ : PDFFontsManager();
}

void pdf::FontList::PopulateExportList(ObjectList& list) const {
  for (const auto& item : items_) item->PopulateExportList(list);
}

}  // namespace qw::pdf
