#include "printing/pdf/pdf_true_type_font.h"

#include <unicode/unorm2.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>

#include "base/code_page.h"
#include "base/rounding.h"
#include "base/utf.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_subset.h"
#include "printing/pdf/fonts/glyph_names.h"
#include "printing/pdf/pdf_cid_font.h"
#include "printing/pdf/pdf_text.h"

namespace qw::pdf {
namespace {

constexpr int32_t kWinAnsiCodePage = 1252;

// Design units to thousandths of the em, halves to even.
int32_t ToThousandths(int32_t units, int32_t units_per_em) {
  return units_per_em > 0 ? RoundHalfEvenToInt32(units * 1000.0 / units_per_em) : 0;
}

// The character a byte stands for in a code page; 0 when the code page leaves it undefined.
char32_t DecodeByte(int32_t code_page, uint8_t byte) {
  const DecodedText decoded = DecodeCodePage(code_page, std::span<const uint8_t>(&byte, 1));
  if (!decoded.supported || !decoded.complete || decoded.text.size() != 1) return 0;
  return decoded.text[0];
}

// NFC or NFD of a short text; empty when ICU fails.
std::u16string Normalized(const UNormalizer2* normalizer, std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  char16_t buffer[64];
  const int32_t length =
      unorm2_normalize(normalizer, text.data(), static_cast<int32_t>(text.size()), buffer,
                       std::size(buffer), &status);
  if (U_FAILURE(status)) return {};
  return std::u16string(buffer, static_cast<size_t>(length));
}

// The bytes of one character (its UTF-16 units) in the encoder's code page. Where the code page
// has no byte for a precomposed letter but builds it from a base and combining marks (1258 writes
// "ế" as "ê" and a combining acute), the character's canonical decomposition is written, with as
// much of its start recomposed as the code page has; nullopt when neither way has bytes.
[[nodiscard]] std::optional<std::string> EncodeCharacter(const CodePageEncoder& encoder,
                                                         std::u16string_view character) {
  if (auto exact = encoder.EncodeExact(character)) return exact;
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return std::nullopt;
  const std::u16string decomposed = Normalized(nfd, character);
  for (size_t head = decomposed.size(); head >= 1 && decomposed.size() > 1; --head) {
    std::optional<std::string> bytes =
        encoder.EncodeExact(Normalized(nfc, std::u16string_view(decomposed).substr(0, head)));
    for (size_t i = head; bytes && i < decomposed.size(); ++i) {
      const std::optional<std::string> mark = encoder.EncodeExact(decomposed.substr(i, 1));
      bytes = mark ? std::optional<std::string>(*bytes + *mark) : std::nullopt;
    }
    if (bytes) return bytes;
  }
  return std::nullopt;
}

int32_t ResolveCharset(const FontSpec& font, const pdf::FontList& owner) {
  return font.charset == kDefaultCharset ? owner.DefaultCharset() : font.charset;
}

}  // namespace

std::shared_ptr<const FontFace> ResolveFontFace(const FontSpec& font) {
  return ResolveFontFace(font, FontCatalog::System());
}

std::shared_ptr<const FontFace> ResolveFontFace(const FontSpec& font, const FontCatalog& catalog) {
  try {
    return catalog.OpenFamily(font.name, {.bold = font.style.Contains(FontStyle::Bold),
                                          .italic = font.style.Contains(FontStyle::Italic)});
  } catch (const FontError&) {
    return nullptr;
  }
}

bool CanEmbedFont(int32_t charset, const FontFace* face) {
  return charset != kSymbolCharset && face != nullptr && !face->FontProgram().empty();
}

bool CanUseCIDFont(int32_t charset, const FontFace* face) { return CanEmbedFont(charset, face); }

std::unique_ptr<CustomFont> CreatePDFFont(pdf::FontList& owner, const FontSpec& font,
                                          FontCreationOptions options) {
  return CreatePDFFont(owner, font, options, ResolveFontFace(font));
}

FontFactory PDFFontFactory() { return PDFFontFactory(FontCatalog::System()); }

FontFactory PDFFontFactory(const FontCatalog& catalog) {
  return [&catalog](pdf::FontList& owner, const FontSpec& font, FontCreationOptions options) {
    return CreatePDFFont(owner, font, options, ResolveFontFace(font, catalog));
  };
}

namespace {

// Fonts our TrueType reader has read, by face: the documents printed in one session use the same
// few faces, and copying a font read costs a fraction of reading it again. A few of the latest
// are kept, and none whose program is large (a CJK face), so that little memory stays taken.
class ReadTrueTypeFonts {
 public:
  static constexpr size_t kMaxFonts = 8;
  static constexpr size_t kMaxProgramBytes = size_t{4} << 20;

  // A copy of the face's font as read; throws TTFFileException as reading does.
  std::unique_ptr<pdf::TTFFile> Read(const FontFace& face) {
    if (face.FontProgram().size() > kMaxProgramBytes) return ReadAnew(face);
    {
      std::lock_guard lock(mutex_);
      for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->first != face.Serial()) continue;
        fonts_.splice(fonts_.begin(), fonts_, it);
        return fonts_.front().second->Clone();
      }
    }
    std::unique_ptr<pdf::TTFFile> read = ReadAnew(face);
    std::unique_ptr<pdf::TTFFile> copy = read->Clone();
    std::lock_guard lock(mutex_);
    fonts_.emplace_front(face.Serial(), std::move(read));
    if (fonts_.size() > kMaxFonts) fonts_.pop_back();
    return copy;
  }

 private:
  static std::unique_ptr<pdf::TTFFile> ReadAnew(const FontFace& face) {
    auto ttf = std::make_unique<pdf::TTFFile>();
    ttf->LoadFromFont(face);
    return ttf;
  }

  std::mutex mutex_;
  std::list<std::pair<uint64_t, std::unique_ptr<const pdf::TTFFile>>> fonts_;
};

ReadTrueTypeFonts& TrueTypeFontsRead() {
  static ReadTrueTypeFonts fonts;
  return fonts;
}

// Our own TrueType reader where it takes the program (its subset keeps the hinting tables as
// they are); the face and HarfBuzz for everything else, so that no embeddable font is left to a
// simple font's 256 codes. nullptr when the face has no Unicode map either: glyph indexes could
// not be found for any character, while a simple font's encoding still reaches its glyphs.
std::unique_ptr<CIDFontProgram> MakeCIDFontProgram(std::shared_ptr<const FontFace> face) {
  if (!face->HasPostScriptOutlines()) {
    try {
      std::unique_ptr<pdf::TTFFile> ttf = TrueTypeFontsRead().Read(*face);
      return MakeTrueTypeProgram(std::move(ttf), std::move(face));
    } catch (const TTFFileException&) {
      // No Unicode map this reader knows, broken composites, ...: the face still reads it.
    }
  }
  if (face->Coverage().empty()) return nullptr;
  return MakeFaceProgram(std::move(face));
}

}  // namespace

std::unique_ptr<CustomFont> CreatePDFFont(pdf::FontList& owner, const FontSpec& font,
                                          FontCreationOptions options,
                                          std::shared_ptr<const FontFace> face) {
  if (options.can_use_cid && CanUseCIDFont(ResolveCharset(font, owner), face.get())) {
    if (std::unique_ptr<CIDFontProgram> program = MakeCIDFontProgram(face)) {
      return std::make_unique<CIDFont>(owner, font, std::move(face), std::move(program));
    }
  }
  return std::make_unique<TrueTypeFont>(owner, options.embed, font, face);
}

std::string EncodeLiteralBytes(std::string_view bytes) {
  std::string out = "(";
  for (char c : bytes) {
    switch (c) {
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      case '(':
      case ')':
      case '\\':
        out += '\\';
        out += c;
        break;
      default:
        out += c;
        break;
    }
  }
  out += ')';
  return out;
}

// --- Metrics -----------------------------------------------------------------------------------

uint32_t CalculateFlags(std::span<const uint8_t> panose) {
  uint32_t flags = 32;  // Nonsymbolic
  if (panose.size() < 10) return flags;
  if (panose[3] == 9) flags |= 1;                                         // monospaced proportion
  if (panose[1] != 11 && panose[1] != 12 && panose[1] != 13) flags |= 2;  // not sans serif
  if (panose[0] == 3) flags |= 8;                                         // script family
  return flags;
}

FontMetrics MetricsOf(const FontFace* face) {
  FontMetrics m;
  if (!face) return m;
  const qw::FontMetrics& f = face->Metrics();
  const int32_t em = f.units_per_em;
  m.ascent = ToThousandths(f.ascent, em);
  m.descent = ToThousandths(f.descent, em);
  m.cap_height = ToThousandths(f.cap_height, em);
  m.ave_char_width = ToThousandths(f.average_char_width, em);
  m.max_char_width = ToThousandths(f.max_advance_width, em);
  m.italic_angle = f.italic_angle;
  m.leading = ToThousandths(f.cell_ascent + f.cell_descent - em, em);
  const double stem = f.weight / 65.0;
  m.stem_vertical = RoundHalfEvenToInt32(stem * stem) + 50;
  m.font_box = {ToThousandths(f.bbox_left, em), ToThousandths(f.bbox_top, em),
                ToThousandths(f.bbox_right, em), ToThousandths(f.bbox_bottom, em)};
  m.font_flags = CalculateFlags(f.panose);
  if (f.fixed_pitch) m.font_flags |= 1;
  return m;
}

// --- Descriptor
// ------------------------------------------------------------------------------------

FontDescriptor::FontDescriptor(CustomFont& owner, std::shared_ptr<const FontFace> face)
    : FontInfo(owner), face_(std::move(face)) {}

FontDescriptor::~FontDescriptor() = default;

void FontDescriptor::CheckMetrics() {
  if (metric_valid_) return;
  metric_valid_ = true;
  InitializeMetrics();
}

void FontDescriptor::InitializeMetrics() {
  metrics_ = MetricsOf(face_.get());
  char_widths_.fill(0);
  if (!face_) return;
  first_char_ = 32;
  last_char_ = 255;
  const int32_t em = face_->Metrics().units_per_em;
  const int32_t code_page = Owner().CodePage();
  const bool symbol = Owner().Charset() == kSymbolCharset || code_page == 0;
  for (int code = first_char_; code <= last_char_; ++code) {
    // The symbol character set addresses glyphs by the byte itself (the face maps it to U+F0xx).
    const char32_t c =
        symbol ? static_cast<char32_t>(code) : DecodeByte(code_page, static_cast<uint8_t>(code));
    const uint32_t glyph = c != 0 ? face_->GlyphIndex(c) : 0;
    char_widths_[code] =
        static_cast<uint16_t>(std::max(0, ToThousandths(face_->GlyphAdvance(glyph), em)));
  }
  if (face_->Metrics().fixed_pitch) {
    for (int code = first_char_; code <= last_char_; ++code) {
      char_widths_[code] = char_widths_[first_char_];
    }
  }
}

const FontMetrics& FontDescriptor::Metrics() {
  CheckMetrics();
  return metrics_;
}

uint16_t FontDescriptor::GetCharWidth(uint8_t code) {
  CheckMetrics();
  return char_widths_[code];
}

uint8_t FontDescriptor::FirstChar() {
  CheckMetrics();
  return first_char_;
}

uint8_t FontDescriptor::LastChar() {
  CheckMetrics();
  return last_char_;
}

std::unique_ptr<pdf::FontFile> FontDescriptor::CreateFontFile() {
  return std::make_unique<pdf::FontFile>(Owner(), face_);
}

void FontDescriptor::PopulateExportList(ObjectList& list) {
  pdf::FontInfo::PopulateExportList(list);
  if (!font_file_ && Owner().Embed()) font_file_ = CreateFontFile();
  if (font_file_) font_file_->PopulateExportList(list);
}

void FontDescriptor::WriteParams(Writer& writer) {
  pdf::FontInfo::WriteParams(writer);
  const FontMetrics& m = Metrics();
  writer.WriteString("/FontName/" + Owner().EncodeFontName());
  writer.WriteString("/Flags " + std::to_string(m.font_flags));
  // The angle in degrees, as fonts give it (a 12 degree slant to the right is -12).
  const double angle = m.italic_angle;
  writer.WriteString("/ItalicAngle " + (angle == std::trunc(angle)
                                            ? std::to_string(static_cast<int32_t>(angle))
                                            : PDFFloatToStr(angle)));
  writer.WriteString("/Ascent " + std::to_string(m.ascent));
  writer.WriteString("/Descent " + std::to_string(m.descent));
  writer.WriteString("/CapHeight " + std::to_string(m.cap_height));
  writer.WriteString("/StemV " + std::to_string(m.stem_vertical));
  writer.WriteString("/AvgWidth " + std::to_string(m.ave_char_width));
  writer.WriteString("/MaxWidth " + std::to_string(m.max_char_width));
  writer.WriteString("/MissingWidth " + std::to_string(m.ave_char_width));
  writer.WriteString("/Leading " + std::to_string(m.leading));
  writer.WriteString("/FontBBox [" + std::to_string(m.font_box[0]) + " " +
                     std::to_string(m.font_box[3]) + " " + std::to_string(m.font_box[2]) + " " +
                     std::to_string(m.font_box[1]) + "]");
  if (font_file_) {
    writer.WriteString(font_file_->DescriptorKey() + " " + Writer::MakeLinkToObject(*font_file_));
  }
}

// --- Font file -----------------------------------------------------------------------------------

FontFile::FontFile(CustomFont& owner, std::shared_ptr<const FontFace> face)
    : FontInfo(owner), face_(std::move(face)) {}

namespace {

uint32_t ReadLittleEndian32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
         (uint32_t{bytes[at + 3]} << 24);
}

// PFB: segments of a 0x80 marker, a type (1 text, 2 binary, 3 end) and a little-endian length.
std::optional<Type1Program> SplitPfb(std::span<const uint8_t> program) {
  Type1Program out;
  int part = 0;  // 0 clear text, 1 encrypted, 2 trailer
  for (size_t at = 0; at + 2 <= program.size();) {
    if (program[at] != 0x80) return std::nullopt;
    const uint8_t type = program[at + 1];
    if (type == 3) break;
    if (at + 6 > program.size() || (type != 1 && type != 2)) return std::nullopt;
    const size_t length = ReadLittleEndian32(program, at + 2);
    at += 6;
    if (length > program.size() - at) return std::nullopt;
    if (type == 2 && part == 0) part = 1;
    if (type == 1 && part == 1) part = 2;
    if (type == 2 && part == 2) return std::nullopt;
    out.data.insert(out.data.end(), program.begin() + static_cast<ptrdiff_t>(at),
                    program.begin() + static_cast<ptrdiff_t>(at + length));
    if (part == 0) out.clear_text_size += length;
    if (part == 1) out.encrypted_size += length;
    at += length;
  }
  if (out.clear_text_size == 0 || out.encrypted_size == 0) return std::nullopt;
  return out;
}

// PFA: the clear text up to the line after "eexec", the encrypted part in hexadecimal, and the
// trailer from the zeros before the last "cleartomark".
std::optional<Type1Program> SplitPfa(std::span<const uint8_t> program) {
  const std::string_view text(reinterpret_cast<const char*>(program.data()), program.size());
  size_t clear = text.find("eexec");
  if (clear == std::string_view::npos) return std::nullopt;
  clear += 5;
  while (clear < text.size() &&
         (text[clear] == '\r' || text[clear] == '\n' || text[clear] == ' ' || text[clear] == '\t'))
    ++clear;
  size_t trailer = text.rfind("cleartomark");
  if (trailer == std::string_view::npos || trailer < clear) return std::nullopt;
  while (trailer > clear &&
         (text[trailer - 1] == '0' || text[trailer - 1] == '\r' || text[trailer - 1] == '\n' ||
          text[trailer - 1] == ' ' || text[trailer - 1] == '\t'))
    --trailer;
  if (trailer == clear) return std::nullopt;
  Type1Program out;
  out.data.assign(program.begin(), program.end());
  out.clear_text_size = clear;
  out.encrypted_size = trailer - clear;
  return out;
}

bool IsType1Face(const FontFace* face) {
  if (face == nullptr || face->HasSfntProgram()) return false;
  const auto program = face->FontProgram();
  return !program.empty() && (program[0] == 0x80 || program[0] == '%');
}

}  // namespace

std::optional<Type1Program> SplitType1Program(std::span<const uint8_t> program) {
  if (program.empty()) return std::nullopt;
  if (program[0] == 0x80) return SplitPfb(program);
  static constexpr std::string_view kPfaStarts[] = {"%!PS-AdobeFont", "%!FontType1"};
  const std::string_view text(reinterpret_cast<const char*>(program.data()),
                              std::min<size_t>(program.size(), 16));
  for (std::string_view start : kPfaStarts) {
    if (text.starts_with(start)) return SplitPfa(program);
  }
  return std::nullopt;
}

std::string TrueTypeFont::GetSubType() const {
  const FontFace* face = descriptor_->Face();
  return face != nullptr && (face->HasPostScriptOutlines() || IsType1Face(face)) ? "/Type1"
                                                                                 : "/TrueType";
}

std::string pdf::FontFile::DescriptorKey() const {
  if (IsType1Face(face_.get())) return "/FontFile";
  return face_ && face_->HasPostScriptOutlines() ? "/FontFile3" : "/FontFile2";
}

const std::vector<uint8_t>& pdf::FontFile::FontData() {
  if (!loaded_) {
    data_ = LoadFontData();
    loaded_ = true;
  }
  return data_;
}

std::vector<uint8_t> pdf::FontFile::LoadFontData() {
  if (!face_) return {};
  const auto program = face_->FontProgram();
  // A simple font with CFF outlines embeds the bare CFF table (Type1C), which PDF 1.4 knows.
  if (face_->HasPostScriptOutlines()) {
    return FontProgramTable(program, "CFF ").value_or(std::vector<uint8_t>{});
  }
  // A Type 1 program is embedded as one, its parts measured.
  if (IsType1Face(face_.get())) {
    std::optional<Type1Program> type1 = SplitType1Program(program);
    if (!type1) return {};
    clear_text_size_ = type1->clear_text_size;
    encrypted_size_ = type1->encrypted_size;
    return std::move(type1->data);
  }
  return std::vector<uint8_t>(program.begin(), program.end());
}

void pdf::FontFile::WriteParams(Writer& writer) {
  const std::string key = DescriptorKey();
  if (key == "/FontFile3") {
    writer.WriteString("/Subtype /Type1C");
    return;
  }
  const size_t size = FontData().size();
  if (key == "/FontFile") {
    writer.WriteString("/Length1 " + std::to_string(clear_text_size_));
    writer.WriteString("/Length2 " + std::to_string(encrypted_size_));
    writer.WriteString("/Length3 " + std::to_string(size - clear_text_size_ - encrypted_size_));
    return;
  }
  writer.WriteString("/Length1 " + std::to_string(size));
}

void pdf::FontFile::WriteStreamContent(Writer& writer) { writer.WriteBytes(FontData()); }

// --- Encoding ------------------------------------------------------------------------------------

namespace {

// A glyph name from a font that can stand in a PDF name as it is; outside data, so anything else
// is left out.
bool IsPlainGlyphName(std::string_view name) {
  if (name.empty() || name == ".notdef") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

// Runs of "code/name/name..." for consecutive codes.
class DifferencesBuilder {
 public:
  void Add(int code, std::string_view name) {
    if (code != previous_ + 1) runs_ += (runs_.empty() ? "" : " ") + std::to_string(code);
    runs_ += '/';
    runs_ += name;
    previous_ = code;
  }
  void Write(Writer& writer) const {
    if (!runs_.empty()) writer.WriteString("/Differences [" + runs_ + "]", false);
  }

 private:
  std::string runs_;
  int previous_ = -2;
};

}  // namespace

TrueTypeFontEncoding::TrueTypeFontEncoding(CustomFont& owner, const FontFace* face)
    : FontInfo(owner), face_(face) {}

void TrueTypeFontEncoding::WriteParams(Writer& writer) {
  pdf::FontInfo::WriteParams(writer);
  const bool symbol = Owner().Charset() == kSymbolCharset;
  writer.WriteString(symbol ? "/BaseEncoding/MacRomanEncoding" : "/BaseEncoding/WinAnsiEncoding");
  const int32_t code_page = Owner().CodePage();
  if (symbol || code_page == 0) return;
  if (face_ != nullptr && (face_->HasPostScriptOutlines() || IsType1Face(face_))) {
    WriteGlyphNames(writer);
    return;
  }
  if (code_page == kWinAnsiCodePage) return;
  // Every byte whose character in the font's code page is not WinAnsi's is named, so that the
  // encoding says what the bytes written really are (also for character sets 0 and 163).
  DifferencesBuilder differences;
  for (int code = 128; code <= 255; ++code) {
    const char32_t c = DecodeByte(code_page, static_cast<uint8_t>(code));
    if (c == 0 || c == DecodeByte(kWinAnsiCodePage, static_cast<uint8_t>(code))) continue;
    differences.Add(code, GlyphName(c));
  }
  differences.Write(writer);
}

void TrueTypeFontEncoding::WriteGlyphNames(Writer& writer) {
  // A CFF program finds its glyphs by name: every code names the face's own glyph for the
  // character the code stands for in the font's code page.
  DifferencesBuilder differences;
  for (int code = 32; code <= 255; ++code) {
    const char32_t c = code < 0x80 ? static_cast<char32_t>(code)
                                   : DecodeByte(Owner().CodePage(), static_cast<uint8_t>(code));
    const uint32_t glyph = c != 0 ? face_->GlyphIndex(c) : 0;
    const std::string name = glyph != 0 ? face_->GlyphName(glyph) : std::string();
    if (IsPlainGlyphName(name)) differences.Add(code, name);
  }
  differences.Write(writer);
}

// --- Simple font ---------------------------------------------------------------------------------

TrueTypeFont::TrueTypeFont(pdf::FontList& owner, bool embed, const FontSpec& font,
                           std::shared_ptr<const FontFace> face)
    : CustomFont(owner, embed, font, owner.DefaultCharset()),
      encoding_(std::make_unique<TrueTypeFontEncoding>(*this, face.get())),
      descriptor_(std::make_unique<FontDescriptor>(*this, face)) {
  SetEmbed(embed && CanEmbedFont(Charset(), face.get()));
  if (Charset() != kSymbolCharset && CodePage() != 0) {
    encoder_ = std::make_unique<CodePageEncoder>(CodePage());
  }
}

TrueTypeFont::~TrueTypeFont() = default;

bool TrueTypeFont::CanEncodeText(char32_t c) const {
  // The symbol character set writes the low byte of anything; ASCII is every code page's.
  if (!encoder_ || c < 0x80) return true;
  if (const auto found = encodable_.find(c); found != encodable_.end()) return found->second;
  std::u16string character;
  AppendCodePoint(character, c);
  const std::optional<std::string> bytes = EncodeCharacter(*encoder_, character);
  bool shown = bytes.has_value();
  // A byte is only worth writing when the face has a glyph for what it stands for; otherwise a
  // fallback font shows the character.
  const FontFace* face = descriptor_->Face();
  for (size_t i = 0; shown && face != nullptr && i < bytes->size(); ++i) {
    const auto byte = static_cast<uint8_t>((*bytes)[i]);
    shown = byte < 0x80 || face->HasGlyph(DecodeByte(CodePage(), byte));
  }
  encodable_.emplace(c, shown);
  return shown;
}

std::string TrueTypeFont::TextToBytes(std::u16string_view text) const {
  if (!encoder_) {
    std::string bytes;
    for (char16_t c : text) bytes += static_cast<char>(c & 0xFF);
    return bytes;
  }
  if (auto exact = encoder_->EncodeExact(text)) return *exact;
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    CodePointAt(text, i, &length);
    const std::u16string_view character = text.substr(i, static_cast<size_t>(length));
    i += static_cast<size_t>(length);
    // What has no bytes takes the code page's look-alike, else "?".
    bytes += EncodeCharacter(*encoder_, character).value_or(encoder_->Encode(character));
  }
  return bytes;
}

std::string TrueTypeFont::EncodeText(std::u16string_view text) {
  return EncodeLiteralBytes(TextToBytes(text));
}

int32_t TrueTypeFont::TextWidth(std::u16string_view text) {
  int32_t width = 0;
  for (char byte : TextToBytes(text))
    width += descriptor_->GetCharWidth(static_cast<uint8_t>(byte));
  return width;
}

void TrueTypeFont::WriteParams(Writer& writer) {
  CustomFont::WriteParams(writer);
  writer.WriteString("/Encoding " + Writer::MakeLinkToObject(*encoding_));
  writer.WriteString("/FontDescriptor " + Writer::MakeLinkToObject(*descriptor_));
  const int first = descriptor_->FirstChar();
  const int last = descriptor_->LastChar();
  writer.WriteString("/FirstChar " + std::to_string(first));
  writer.WriteString("/LastChar " + std::to_string(last));
  std::string widths = "/Widths[";
  for (int code = first; code <= last; ++code) {
    widths += std::to_string(descriptor_->GetCharWidth(static_cast<uint8_t>(code))) + " ";
  }
  writer.WriteString(widths + "]");
}

void TrueTypeFont::PopulateExportList(ObjectList& list) {
  CustomFont::PopulateExportList(list);
  encoding_->PopulateExportList(list);
  descriptor_->PopulateExportList(list);
}

}  // namespace qw::pdf
