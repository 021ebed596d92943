// Simple TrueType fonts, font descriptors and embedded font programs of PDF files, and the factory
// that decides which font class a request gets.
//
// A simple font writes one byte per character in its code page (the character set's); its
// encoding object names what those bytes are (WinAnsiEncoding plus /Differences for every byte
// the code page gives another character), so text copied out of the file is the text written.
// Metrics come from the installed face the request resolves to (fontconfig, FreeType) and are in
// thousandths of the em. A TrueType program is embedded whole as FontFile2; a face with
// PostScript outlines ("OTTO") makes a /Type1 font whose FontFile3 /Type1C is the bare CFF table,
// with an encoding that names the face's glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "printing/pdf/custom_font.h"

namespace qw {
class FontCatalog;
class FontFace;
}  // namespace qw

namespace qw::pdf {

class CodePageEncoder;
class FontDescriptor;
class FontFile;

// The installed face a request resolves to (aliases and substitutes included); nullptr when no
// font is installed at all.
std::shared_ptr<const FontFace> ResolveFontFace(const FontSpec& font);
std::shared_ptr<const FontFace> ResolveFontFace(const FontSpec& font, const FontCatalog& catalog);

// The font program may be embedded: not the symbol character set, and the face gives its bytes.
bool CanEmbedFont(int32_t charset, const FontFace* face);
// The font can be written as a Type0/CID font: embeddable, with TrueType or CFF outlines.
bool CanUseCIDFont(int32_t charset, const FontFace* face);

// Creates the concrete font for a request: a CID font when CID fonts are allowed and the font can
// be embedded, else a simple TrueType font. A TrueType program our reader refuses, and a program
// with CFF outlines, are read through the face (see pdf_cid_font.h): never fatal, and the text
// keeps every character the face has.
std::unique_ptr<CustomFont> CreatePDFFont(pdf::FontList& owner, const FontSpec& font,
                                          FontCreationOptions options);
// The same for a face already resolved (or made in memory).
std::unique_ptr<CustomFont> CreatePDFFont(pdf::FontList& owner, const FontSpec& font,
                                          FontCreationOptions options,
                                          std::shared_ptr<const FontFace> face);
// The factory File::SetFontFactory takes: CreatePDFFont over the installed fonts, or over
// the fonts of a catalog that outlives the file.
FontFactory PDFFontFactory();
FontFactory PDFFontFactory(const FontCatalog& catalog);

// An object that belongs to a font (its encoding, descriptor, program, ...).
class FontInfo : public Object {
 public:
  explicit FontInfo(CustomFont& owner) : owner_(owner) {}
  CustomFont& Owner() const { return owner_; }

 private:
  CustomFont& owner_;
};

// The descriptor's numbers, in thousandths of the em.
struct FontMetrics {
  int32_t ascent = 0;
  int32_t ave_char_width = 0;
  int32_t cap_height = 0;
  int32_t descent = 0;
  std::array<int32_t, 4> font_box{};  // left, top, right, bottom
  uint32_t font_flags = 0;
  double italic_angle = 0;  // degrees, counter-clockwise
  int32_t leading = 0;
  int32_t max_char_width = 0;
  int32_t stem_vertical = 0;
};

// Flags from the ten PANOSE bytes: Nonsymbolic, plus FixedPitch, Serif and Script.
uint32_t CalculateFlags(std::span<const uint8_t> panose);
// The descriptor's metrics of a face; all 0 without a face.
FontMetrics MetricsOf(const FontFace* face);

class FontDescriptor : public FontInfo {
 public:
  FontDescriptor(CustomFont& owner, std::shared_ptr<const FontFace> face);
  ~FontDescriptor() override;

  std::string GetType() const override { return "/FontDescriptor"; }
  void WriteParams(Writer& writer) override;
  void PopulateExportList(ObjectList& list) override;

  const FontMetrics& Metrics();
  // Width of a byte code of the owner's code page (simple fonts).
  uint16_t GetCharWidth(uint8_t code);
  uint8_t FirstChar();
  uint8_t LastChar();
  pdf::FontFile* FontFile() const { return font_file_.get(); }
  const FontFace* Face() const { return face_.get(); }
  const std::shared_ptr<const FontFace>& SharedFace() const { return face_; }

 protected:
  virtual std::unique_ptr<pdf::FontFile> CreateFontFile();

 private:
  void CheckMetrics();
  void InitializeMetrics();

  std::shared_ptr<const FontFace> face_;
  FontMetrics metrics_;
  std::array<uint16_t, 256> char_widths_{};
  uint8_t first_char_ = 0;
  uint8_t last_char_ = 0;
  bool metric_valid_ = false;
  std::unique_ptr<pdf::FontFile> font_file_;
};

// The font program as a stream.
class FontFile : public FontInfo {
 public:
  FontFile(CustomFont& owner, std::shared_ptr<const FontFace> face);

  StreamType GetStreamType() const override { return StreamType::Text; }
  void WriteParams(Writer& writer) override;
  void WriteStreamContent(Writer& writer) override;
  // "/FontFile2" for TrueType outlines, "/FontFile3" (/Type1C) for CFF outlines, "/FontFile"
  // for a Type 1 program.
  virtual std::string DescriptorKey() const;
  bool FontDataValid() const { return loaded_; }
  const std::vector<uint8_t>& FontData();

 protected:
  virtual std::vector<uint8_t> LoadFontData();
  const FontFace* Face() const { return face_.get(); }

 private:
  std::shared_ptr<const FontFace> face_;
  std::vector<uint8_t> data_;
  // A Type 1 program's clear-text and encrypted parts; the rest of data_ is its trailer.
  size_t clear_text_size_ = 0;
  size_t encrypted_size_ = 0;
  bool loaded_ = false;
};

// A Type 1 program as FontFile holds it: the clear text, the encrypted part (binary from a PFB
// file, hexadecimal from a PFA file) and the trailer of zeros and cleartomark, one after another.
struct Type1Program {
  std::vector<uint8_t> data;
  size_t clear_text_size = 0;
  size_t encrypted_size = 0;
};
// nullopt when the program is no Type 1 program (PFB segments or PFA text) or is cut short.
[[nodiscard]] std::optional<Type1Program> SplitType1Program(std::span<const uint8_t> program);

// WinAnsiEncoding plus what the font's code page changes; for a face with CFF outlines, the
// face's own glyph name for every code it shows.
class TrueTypeFontEncoding : public FontInfo {
 public:
  TrueTypeFontEncoding(CustomFont& owner, const FontFace* face);
  std::string GetType() const override { return "/Encoding"; }
  void WriteParams(Writer& writer) override;

 private:
  void WriteGlyphNames(Writer& writer);

  const FontFace* face_;  // the owner's (its descriptor keeps it); may be null
};

class TrueTypeFont : public CustomFont {
 public:
  TrueTypeFont(pdf::FontList& owner, bool embed, const FontSpec& font,
               std::shared_ptr<const FontFace> face);
  ~TrueTypeFont() override;

  // "/TrueType"; "/Type1" for a face with CFF outlines, embedded as a bare CFF program.
  std::string GetSubType() const override;
  // True when the font shows the character: its code page has bytes for it (a precomposed
  // letter may take a base and combining marks) and the face has their glyphs. The symbol
  // character set takes every character.
  bool CanEncodeText(char32_t c) const override;
  using CustomFont::CanEncodeText;
  std::string EncodeText(std::u16string_view text) override;
  int32_t TextWidth(std::u16string_view text) override;
  void WriteParams(Writer& writer) override;
  void PopulateExportList(ObjectList& list) override;

  // The bytes of the text in the font's code page (the low byte for the symbol character set).
  std::string TextToBytes(std::u16string_view text) const;
  FontDescriptor& Descriptor() const { return *descriptor_; }
  TrueTypeFontEncoding& Encoding() const { return *encoding_; }
  const FontFace* EmbeddedFace() const override { return descriptor_->Face(); }

 private:
  std::unique_ptr<TrueTypeFontEncoding> encoding_;
  std::unique_ptr<FontDescriptor> descriptor_;
  std::unique_ptr<CodePageEncoder> encoder_;              // null for the symbol character set
  mutable std::unordered_map<char32_t, bool> encodable_;  // CanEncodeText's answers
};

// Bytes as a literal string operand: "(", the bytes with \b \t \n \f \r and a backslash before
// "(", ")" and "\", then ")".
std::string EncodeLiteralBytes(std::string_view bytes);

}  // namespace qw::pdf
