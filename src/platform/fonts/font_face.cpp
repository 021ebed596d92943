/*
 * Loads a font file into memory and answers questions about it through FreeType, in design units.
 * FromBytes works in a fixed order: open the face, choose a character map, rebuild a collection
 * member as a file of its own, read the metrics; Load then puts the catalog's family name on the
 * result. What is filled in during loading is read later without a lock. Methods that make
 * FreeType calls on the face for glyphs, tables or names hold Impl::mutex, since the FT_Face and
 * its one glyph slot are shared. Each face has its own FT_Library, so different faces do not wait
 * for each other.
 */
#include "platform/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/utf.h"

namespace qw {
namespace {

// Numbers start at 1 and are not reused when a face is destroyed, as its address may be. Relaxed
// order is enough because only uniqueness counts.
uint64_t NextSerial() {
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t ReadBigEndian32(std::span<const uint8_t> bytes, size_t at) {
  // Reading past the end gives 0, so a file that is too short matches none of the tags below and a
  // collection count reads as 0.
  if (at + 4 > bytes.size()) return 0;
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
         (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
  // `shift` has to be signed: the loop ends when it reaches -8.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void AppendBigEndian16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

constexpr uint32_t kCollectionTag = 0x74746366;   // "ttcf"
constexpr uint32_t kOpenTypeCffTag = 0x4F54544F;  // "OTTO"
constexpr uint32_t kTrueTypeTag = 0x00010000;
constexpr uint32_t kAppleTrueTypeTag = 0x74727565;  // "true"

// FT_Outline_Decompose's callbacks, writing OutlineSteps; quadratic curves are raised to cubic.
struct OutlineSink {
  std::vector<OutlineStep> steps;
  // The current point, where the last step ended; ConicTo needs it as the start of its curve.
  double x = 0, y = 0;

  static OutlineSink& Of(void* user) { return *static_cast<OutlineSink*>(user); }
  void Add(OutlineStep::Kind kind, std::array<double, 3> xs, std::array<double, 3> ys) {
    steps.push_back({kind, xs, ys});
    // A cubic keeps its end point in the third place, after two control points; a move or line has
    // it in the first.
    const size_t last = kind == OutlineStep::Kind::Cubic ? 2 : 0;
    x = xs[last];
    y = ys[last];
  }
  static int MoveTo(const FT_Vector* to, void* user) {
    Of(user).Add(OutlineStep::Kind::Move, {double(to->x)}, {double(to->y)});
    // Zero tells FreeType to go on; any other value would stop the decomposition.
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    Of(user).Add(OutlineStep::Kind::Line, {double(to->x)}, {double(to->y)});
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    OutlineSink& sink = Of(user);
    const double cx = double(control->x), cy = double(control->y);
    const double ex = double(to->x), ey = double(to->y);
    // Each cubic control point lies two thirds of the way from an end point to the quadratic one.
    // From (0,0) by (30,60) to (60,0) they are (20,40) and (40,40), and the curve is exactly the
    // same.
    sink.Add(OutlineStep::Kind::Cubic,
             {sink.x + 2.0 / 3.0 * (cx - sink.x), ex + 2.0 / 3.0 * (cx - ex), ex},
             {sink.y + 2.0 / 3.0 * (cy - sink.y), ey + 2.0 / 3.0 * (cy - ey), ey});
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Of(user).Add(OutlineStep::Kind::Cubic, {double(c1->x), double(c2->x), double(to->x)},
                 {double(c1->y), double(c2->y), double(to->y)});
    return 0;
  }
};

}  // namespace

// Adds big-endian 32-bit words, wrapping on overflow; a short last word is filled up with zeros.
// The bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
uint32_t TrueTypeChecksum(std::span<const uint8_t> data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < data.size() ? data[i + k] : 0);
    sum += word;
  }
  return sum;
}

struct FontFace::Impl {
  std::vector<uint8_t> bytes;    // what FreeType reads; must outlive the face
  std::vector<uint8_t> program;  // standalone program of a collection member; empty otherwise
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  mutable std::mutex mutex;  // FreeType objects are not safe to share between threads
  std::u16string family;
  FontMetrics metrics;
  bool symbol_map = false;

  // The face goes before its library, and both before `bytes`, which is released after this body.
  // The null checks serve a FromBytes that throws halfway.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // The first call, with no buffer, only asks for the length; the second reads the data. An empty
  // table gives an empty vector, not nullopt. The caller holds `mutex`, or is still loading the
  // face and is alone with it.
  [[nodiscard]] std::optional<std::vector<uint8_t>> LoadTable(uint32_t tag) const {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return std::nullopt;
    std::vector<uint8_t> data(length);
    if (length > 0 && FT_Load_Sfnt_Table(face, tag, 0, data.data(), &length) != 0) {
      return std::nullopt;
    }
    return data;
  }

  // One face of a collection as a file of its own: its offset table, then its tables.
  void RebuildCollectionMember(int32_t index) {
    // A collection header has its face count at byte 8 and the faces' offsets from byte 12, four
    // bytes each. An index outside the count leaves `program` empty, and FontProgram then gives
    // the whole file.
    const uint32_t count = ReadBigEndian32(bytes, 8);
    if (index < 0 || static_cast<uint32_t>(index) >= count) return;
    // The inner read finds the member's offset table, the outer one its version: for index 1 the
    // offset stands at byte 16.
    const uint32_t version = ReadBigEndian32(bytes, ReadBigEndian32(bytes, 12 + 4 * index));
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> tables;
    for (FT_UInt i = 0;; ++i) {
      FT_ULong tag = 0, length = 0;
      // An error marks the end of the table list. Tables that cannot be loaded are left out, so
      // the directory counts only what is really written.
      if (FT_Sfnt_Table_Info(face, i, &tag, &length) != 0) break;
      if (auto data = LoadTable(static_cast<uint32_t>(tag))) {
        tables.emplace_back(static_cast<uint32_t>(tag), std::move(*data));
      }
    }
    // Readers may search the directory by halving, which needs ascending tags.
    std::sort(tables.begin(), tables.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto n = static_cast<uint32_t>(tables.size());
    // Becomes the largest power of two within n, as an exponent. Ten tables give selector 3,
    // search range 16 * 8 = 128 and range shift 160 - 128 = 32.
    uint32_t selector = 0;
    while ((2u << selector) <= n) ++selector;
    AppendBigEndian32(program, version);
    AppendBigEndian16(program, n);
    AppendBigEndian16(program, 16u << selector);
    AppendBigEndian16(program, selector);
    AppendBigEndian16(program, n * 16 - (16u << selector));
    // Table data starts right behind the 12-byte header and the 16-byte entries: at 172 for ten
    // tables.
    uint32_t offset = 12 + 16 * n;
    for (const auto& [tag, data] : tables) {
      AppendBigEndian32(program, tag);
      AppendBigEndian32(program, TrueTypeChecksum(data));
      AppendBigEndian32(program, offset);
      AppendBigEndian32(program, static_cast<uint32_t>(data.size()));
      // The directory records the true length, but the next table starts on a multiple of four: 54
      // bytes take up 56.
      offset += (static_cast<uint32_t>(data.size()) + 3) & ~3u;
    }
    for (const auto& table : tables) {
      program.insert(program.end(), table.second.begin(), table.second.end());
      // Must pad exactly as the offsets above were counted. The header and directory are a
      // multiple of four long, so rounding the whole size rounds each table's end. The padding is
      // zero, so the checksums hold for the padded tables too.
      program.resize((program.size() + 3) & ~size_t{3}, 0);
    }
  }

  int32_t OutlineTop(char32_t c) const {
    const FT_UInt glyph = FT_Get_Char_Index(face, c);
    // Glyph 0 is the missing-glyph shape, whose height would say nothing about the letter, so it
    // counts as not found. Loading replaces the face's glyph slot.
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return 0;
    return static_cast<int32_t>(face->glyph->metrics.horiBearingY);
  }

  // Starts from FreeType's general values and lets the OS/2 table override them where it has
  // usable ones. The character map must be chosen before, since OutlineTop looks letters up in it.
  void ReadMetrics() {
    FontMetrics& m = metrics;
    m.units_per_em = face->units_per_EM;
    m.bbox_left = static_cast<int32_t>(face->bbox.xMin);
    m.bbox_bottom = static_cast<int32_t>(face->bbox.yMin);
    m.bbox_right = static_cast<int32_t>(face->bbox.xMax);
    m.bbox_top = static_cast<int32_t>(face->bbox.yMax);
    m.ascent = face->ascender;
    m.descent = face->descender;
    // What the line height leaves over: height 2100, ascender 1500 and descender -500 give 100.
    m.line_gap = face->height - face->ascender + face->descender;
    m.cell_ascent = face->ascender;
    // FreeType's descender is negative below the base line, while the cell descent counts
    // downwards as a positive number.
    m.cell_descent = -face->descender;
    m.max_advance_width = face->max_advance_width;
    m.fixed_pitch = FT_IS_FIXED_WIDTH(face);
    m.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    if (const auto* post =
            static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
      // The angle is 16.16 fixed point: -786432 is -12 degrees.
      m.italic_angle = static_cast<double>(post->italicAngle) / 65536.0;
      m.fixed_pitch = m.fixed_pitch || post->isFixedPitch != 0;
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType sets version 0xFFFF when the font has no OS/2 table.
    if (os2 && os2->version != 0xFFFF) {
      m.ascent = os2->sTypoAscender;
      m.descent = os2->sTypoDescender;
      m.line_gap = os2->sTypoLineGap;
      // The typographic values go into the ascent and descent, the Windows ones into the cell.
      // When both of the latter are 0, the cell keeps FreeType's values.
      if (os2->usWinAscent + os2->usWinDescent > 0) {
        m.cell_ascent = os2->usWinAscent;
        m.cell_descent = os2->usWinDescent;
      }
      m.average_char_width = os2->xAvgCharWidth;
      // A weight class outside 1 to 1000 is ignored, which leaves the 700 or 400 taken from the
      // bold flag.
      if (os2->usWeightClass >= 1 && os2->usWeightClass <= 1000) m.weight = os2->usWeightClass;
      std::copy(std::begin(os2->panose), std::end(os2->panose), m.panose.begin());
      // The class is the high byte, the subclass the low one: 0x0802 gives 8. Going through
      // unsigned keeps a negative value from shifting in sign bits.
      m.family_class = static_cast<uint8_t>(static_cast<uint16_t>(os2->sFamilyClass) >> 8);
      m.first_char = os2->usFirstCharIndex;
      m.last_char = os2->usLastCharIndex;
      if (os2->version >= 2) {
        m.cap_height = os2->sCapHeight;
        m.x_height = os2->sxHeight;
      }
    }
    // Fonts before OS/2 version 2 (and some later ones) leave these 0: measure the outlines.
    if (m.cap_height <= 0) m.cap_height = OutlineTop(U'H');
    if (m.x_height <= 0) m.x_height = OutlineTop(U'x');
    if (m.average_char_width <= 0) m.average_char_width = m.max_advance_width / 2;
    m.symbol_encoding = symbol_map;
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)), serial_(NextSerial()) {}
FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Load(const InstalledFont& font) {
  std::ifstream in(font.path, std::ios::binary);
  if (!in) throw FontError("Cannot open the font file " + font.path);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto face = FromBytes(std::move(bytes), font.face_index);
  // The catalog's name replaces the one in the file, so the face reports the family fontconfig
  // matched. No one else holds the face yet, so no lock is needed.
  if (!font.family.empty()) face->impl_->family = font.family;
  return face;
}

std::shared_ptr<const FontFace> FontFace::FromBytes(std::vector<uint8_t> bytes,
                                                    int32_t face_index) {
  auto impl = std::make_unique<Impl>();
  // FreeType reads from this buffer without copying it, so the bytes move to their final place
  // before the face is opened and must not be resized afterwards.
  impl->bytes = std::move(bytes);
  if (FT_Init_FreeType(&impl->library) != 0) throw FontError("FreeType cannot start");
  if (FT_New_Memory_Face(impl->library, impl->bytes.data(),
                         static_cast<FT_Long>(impl->bytes.size()), face_index, &impl->face) != 0) {
    throw FontError("Not a font file FreeType can read");
  }
  FT_Face face = impl->face;
  // The symbol map is tried only when the font has no Unicode map; GlyphIndex then looks
  // characters up differently.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 &&
      FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0) {
    impl->symbol_map = true;
  }
  impl->family = face->family_name ? Utf8ToUtf16(face->family_name) : std::u16string();
  if (ReadBigEndian32(impl->bytes, 0) == kCollectionTag) impl->RebuildCollectionMember(face_index);
  impl->ReadMetrics();
  return std::shared_ptr<const FontFace>(new FontFace(std::move(impl)));
}

const std::u16string& FontFace::FamilyName() const { return impl_->family; }
bool FontFace::IsBold() const { return (impl_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
bool FontFace::IsItalic() const { return (impl_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

// The span points into this face and is valid only while the face lives. A rebuilt collection
// member comes before the file it was taken from.
std::span<const uint8_t> FontFace::FontProgram() const {
  return impl_->program.empty() ? std::span<const uint8_t>(impl_->bytes)
                                : std::span<const uint8_t>(impl_->program);
}

bool FontFace::HasPostScriptOutlines() const {
  return ReadBigEndian32(FontProgram(), 0) == kOpenTypeCffTag;
}

// Tells by the first four bytes. A collection member passes through its rebuilt program, since the
// collection file itself starts with another tag.
bool FontFace::HasSfntProgram() const {
  const uint32_t tag = ReadBigEndian32(FontProgram(), 0);
  return tag == kOpenTypeCffTag || tag == kTrueTypeTag || tag == kAppleTrueTypeTag;
}

bool FontFace::IsScalable() const { return FT_IS_SCALABLE(impl_->face); }

std::string FontFace::PostScriptName() const {
  std::lock_guard lock(impl_->mutex);
  const char* name = FT_Get_Postscript_Name(impl_->face);
  return name ? std::string(name) : std::string();
}

std::vector<OutlineStep> FontFace::GlyphOutline(uint32_t glyph) const {
  // Held until the outline is walked: another thread loading a glyph would replace the slot in the
  // middle.
  std::lock_guard lock(impl_->mutex);
  FT_Face face = impl_->face;
  if (glyph >= static_cast<uint32_t>(face->num_glyphs)) return {};
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return {};
  // Bitmap glyphs have no outline to walk. An empty answer is not always a failure, as a space has
  // no steps either.
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
  const FT_Outline_Funcs funcs{&OutlineSink::MoveTo,
                               &OutlineSink::LineTo,
                               &OutlineSink::ConicTo,
                               &OutlineSink::CubicTo,
                               0,
                               0};
  OutlineSink sink;
  if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0) return {};
  // A member of a local is not moved on its own, so without std::move the steps would be copied.
  return std::move(sink.steps);
}

std::optional<std::vector<uint8_t>> FontFace::Table(std::string_view tag) const {
  // Short tags need their trailing space, as in "cvt ". Below, "OS/2" packs into 0x4F532F32; the
  // casts keep a signed char from spilling into the higher bytes.
  if (tag.size() != 4) return std::nullopt;
  const uint32_t value = (uint32_t{static_cast<uint8_t>(tag[0])} << 24) |
                         (uint32_t{static_cast<uint8_t>(tag[1])} << 16) |
                         (uint32_t{static_cast<uint8_t>(tag[2])} << 8) |
                         static_cast<uint8_t>(tag[3]);
  std::lock_guard lock(impl_->mutex);
  return impl_->LoadTable(value);
}

const FontMetrics& FontFace::Metrics() const { return impl_->metrics; }

int32_t FontFace::GlyphCount() const { return static_cast<int32_t>(impl_->face->num_glyphs); }

uint32_t FontFace::GlyphIndex(char32_t code_point) const {
  std::lock_guard lock(impl_->mutex);
  if (impl_->symbol_map) {
    // Symbol fonts keep their glyphs at U+F020..U+F0FF; documents address them by the low byte.
    const FT_UInt glyph = FT_Get_Char_Index(impl_->face, code_point);
    // For 0x41 the direct lookup comes first, then 0xF041. A character above 0xFF gets no second
    // try, and 0 means the face lacks it.
    if (glyph != 0 || code_point > 0xFF) return glyph;
    return FT_Get_Char_Index(impl_->face, code_point | 0xF000);
  }
  return FT_Get_Char_Index(impl_->face, code_point);
}

int32_t FontFace::GlyphAdvance(uint32_t glyph) const {
  std::lock_guard lock(impl_->mutex);
  if (glyph >= static_cast<uint32_t>(impl_->face->num_glyphs)) return 0;
  FT_Fixed advance = 0;
  // Without scaling the advance comes in whole design units, not 16.16 fixed point. A glyph out of
  // range or a failed lookup counts as 0.
  if (FT_Get_Advance(impl_->face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return static_cast<int32_t>(advance);
}

std::string FontFace::GlyphName(uint32_t glyph) const {
  std::lock_guard lock(impl_->mutex);
  if (!FT_HAS_GLYPH_NAMES(impl_->face) || glyph >= static_cast<uint32_t>(impl_->face->num_glyphs)) {
    return {};
  }
  // FreeType cuts a longer name to fit and ends it with a zero.
  char buffer[128] = {};
  if (FT_Get_Glyph_Name(impl_->face, glyph, buffer, sizeof buffer) != 0) return {};
  return buffer;
}

std::vector<std::pair<char32_t, char32_t>> FontFace::Coverage() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::pair<char32_t, char32_t>> ranges;
  FT_UInt glyph = 0;
  // The walk goes up through the chosen character map and ends at glyph 0, so an empty map gives
  // no ranges. A symbol font's characters appear where its map has them, without the low-byte
  // forms GlyphIndex also accepts.
  for (FT_ULong c = FT_Get_First_Char(impl_->face, &glyph); glyph != 0;
       c = FT_Get_Next_Char(impl_->face, c, &glyph)) {
    const auto cp = static_cast<char32_t>(c);
    if (!ranges.empty() && ranges.back().second + 1 == cp) {
      ranges.back().second = cp;
    } else {
      ranges.emplace_back(cp, cp);
    }
  }
  return ranges;
}

}  // namespace qw
