/*
 * Implements a composite font whose text codes are the glyph indexes themselves, two bytes each.
 * Encoding text writes those codes and notes every glyph in the font's character cache. At export
 * the cache decides which glyphs are embedded, which widths are listed, what text each glyph gives
 * back and what the subset tag is, so all text must be encoded before the font is written. The
 * glyph data comes from one of two program classes behind a common interface: one works on a
 * parsed TrueType file, the other reads through the font face.
 */
#include "printing/pdf/pdf_cid_font.h"

#include "base/rounding.h"
#include "base/utf.h"
#include "platform/fonts/cff_program.h"
#include "platform/fonts/device_context.h"
#include "platform/fonts/font_face.h"
#include "platform/fonts/font_subset.h"

namespace qw::pdf {
namespace {

// A ToUnicode block may hold at most 100 entries.
constexpr int32_t kMaxBfCharEntries = 100;
// The longest cluster text a ToUnicode entry takes; a longer one is left to ActualText.
constexpr size_t kMaxGlyphTextUnits = 64;

// Only the low 16 bits are written: 0x1F gives "001F", and anything above 0xFFFF loses its upper
// part.
std::string Hex4(uint32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(v >> 12) & 0xF], kDigits[(v >> 8) & 0xF], kDigits[(v >> 4) & 0xF],
          kDigits[v & 0xF]};
}

// The UTF-16 code units of a character as hex digits (a pair for characters beyond the BMP).
std::string Utf16Hex(char32_t c) {
  // U+1F600, for example, becomes the pair D83D DE00 and gives "D83DDE00".
  std::u16string units;
  AppendCodePoint(units, c);
  std::string out;
  for (char16_t u : units) out += Hex4(u);
  return out;
}

// Takes the value's low bytes, lowest first, so the result doesn't depend on the machine's byte
// order. Calls are chained by passing the last result as hash. bytes may be at most 8, the width
// of the shifted value.
uint64_t Fnv1a(uint64_t hash, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::vector<uint8_t> WholeProgram(const FontFace* face) {
  if (face == nullptr) return {};
  const auto program = face->FontProgram();
  return std::vector<uint8_t>(program.begin(), program.end());
}

// The parsed file answers glyph and width queries; the face is needed only for embedding the font
// whole. Without a face such a font is subset like the others.
class TrueTypeProgram final : public CIDFontProgram {
 public:
  TrueTypeProgram(std::unique_ptr<pdf::TTFFile> ttf_file, std::shared_ptr<const FontFace> face)
      : ttf_file_(std::move(ttf_file)), face_(std::move(face)) {}

  uint16_t GetGlyphIndex(char32_t char_code) const override {
    return ttf_file_->GetGlyphIndex(char_code);
  }
  int32_t GetCharWidthByGlyphIndex(uint32_t glyph_index) const override {
    return ttf_file_->GetCharWidthByGlyphIndex(glyph_index);
  }
  std::string DescendantSubType() const override { return "/CIDFontType2"; }
  std::string DescriptorKey() const override { return "/FontFile2"; }
  void WriteFileParams(Writer& writer, size_t size) const override {
    writer.WriteString("/Length1 " + std::to_string(size));
  }
  std::vector<uint8_t> LoadFontData(pdf::TTFCharCacheList& cache) override {
    // Fonts of family class 5 (the "clarendon serif" class) are embedded whole, subset otherwise.
    if (ttf_file_->FamilyClass() == 5 && face_ != nullptr) return WholeProgram(face_.get());
    // The file must be rebuilt for the cached glyphs before it is saved, so this is called once
    // the text is complete.
    ttf_file_->Rebuild(cache);
    return ttf_file_->SaveToStream();
  }
  pdf::TTFFile* TTFFile() override { return ttf_file_.get(); }

 private:
  std::unique_ptr<pdf::TTFFile> ttf_file_;
  std::shared_ptr<const FontFace> face_;
};

// A program read through the face: CFF outlines, TrueType outlines our reader refused, or a
// program that is no sfnt file (Type 1), whose outlines are written as a CFF program of our own.
class FaceProgram final : public CIDFontProgram {
 public:
  // The members are read, not the parameter, which is empty after the move. This relies on the
  // declaration order face_, converted_, cff_. The face must not be null. A converted program
  // counts as CFF because that is what LoadFontData makes of it.
  explicit FaceProgram(std::shared_ptr<const FontFace> face)
      : face_(std::move(face)),
        converted_(!face_->HasSfntProgram() && face_->IsScalable()),
        cff_(converted_ || face_->HasPostScriptOutlines()) {}

  uint16_t GetGlyphIndex(char32_t char_code) const override {
    // Half of a surrogate pair is no character and gets the missing glyph.
    if (char_code >= 0xD800 && char_code <= 0xDFFF) return 0;
    const uint32_t glyph = face_->GlyphIndex(char_code);
    // Identity-H writes two bytes per CID: a glyph beyond them cannot be named.
    return glyph <= 0xFFFF ? static_cast<uint16_t>(glyph) : 0;
  }
  int32_t GetCharWidthByGlyphIndex(uint32_t glyph_index) const override {
    const int32_t em = face_->Metrics().units_per_em;
    if (em <= 0) return 0;
    // PDF widths are in thousandths of an em: an advance of 512 at 2048 units per em gives 250. A
    // face without an em size gives 0 above rather than dividing by it.
    return RoundHalfEvenToInt32(face_->GlyphAdvance(glyph_index) * 1000.0 / em);
  }
  // This, the descriptor key and the file parameters all follow cff_ and must agree: CIDFontType0
  // goes with FontFile3, CIDFontType2 with FontFile2.
  std::string DescendantSubType() const override {
    return cff_ ? "/CIDFontType0" : "/CIDFontType2";
  }
  std::string DescriptorKey() const override { return cff_ ? "/FontFile3" : "/FontFile2"; }
  void WriteFileParams(Writer& writer, size_t size) const override {
    if (cff_) {
      writer.WriteString("/Subtype /CIDFontType0C");
      return;
    }
    writer.WriteString("/Length1 " + std::to_string(size));
  }
  // The glyph indexes must keep their meaning in whatever is returned, because the page text and
  // the width list already name glyphs by them.
  std::vector<uint8_t> LoadFontData(pdf::TTFCharCacheList& cache) override {
    std::vector<uint32_t> glyphs;
    for (int32_t i = 0; i < cache.Count(); ++i)
      glyphs.push_back(cache.GetCacheItem(i).GlyphIndex());
    if (converted_) return BuildCidCffProgram(*face_, glyphs);
    const auto program = face_->FontProgram();
    // chosen below only points into this subset or into the face's data, so subset has to live
    // until the bytes are copied.
    std::optional<std::vector<uint8_t>> subset = SubsetFontProgram(program, glyphs);
    // A program the subsetter cannot reduce is embedded whole rather than not at all.
    std::span<const uint8_t> chosen = subset ? std::span<const uint8_t>(*subset) : program;
    if (!cff_) return std::vector<uint8_t>(chosen.begin(), chosen.end());
    // FontFile3 /CIDFontType0C holds the bare CFF table; glyph indexes are its CIDs.
    std::optional<std::vector<uint8_t>> cff = FontProgramTable(chosen, "CFF ");
    // If the subset has no such table, the whole program's is taken. Without a subset that program
    // was searched already. An empty result means there was no table in either.
    if (!cff && subset) cff = FontProgramTable(program, "CFF ");
    return cff ? std::move(*cff) : std::vector<uint8_t>{};
  }

 private:
  std::shared_ptr<const FontFace> face_;
  bool converted_;
  bool cff_;
};

}  // namespace

std::unique_ptr<CIDFontProgram> MakeTrueTypeProgram(std::unique_ptr<pdf::TTFFile> ttf_file,
                                                    std::shared_ptr<const FontFace> face) {
  return std::make_unique<TrueTypeProgram>(std::move(ttf_file), std::move(face));
}

std::unique_ptr<CIDFontProgram> MakeFaceProgram(std::shared_ptr<const FontFace> face) {
  return std::make_unique<FaceProgram>(std::move(face));
}

// Used in two places: as an entry of the descendant font's dictionary, and inside the ToUnicode
// map, where the caller adds "def" to make it a definition.
void CIDSystemInfo::Write(Writer& writer) const {
  writer.WriteString("/CIDSystemInfo");
  writer.WriteString("<<");
  writer.WriteString("/Registry (" + registry + ")");
  writer.WriteString("/Ordering (" + ordering + ")");
  writer.WriteString("/Supplement " + std::to_string(supplement));
  writer.WriteString(">>");
}

// --- Descriptor and program ----------------------------------------------------------------------

std::unique_ptr<pdf::FontFile> CIDFontDescriptor::CreateFontFile() {
  // The cast holds because CIDFontInfo creates the descriptor with a CIDFont as its owner.
  auto& owner = static_cast<CIDFont&>(Owner());
  return std::make_unique<CIDFontFile>(owner, SharedFace());
}

CIDFontFile::CIDFontFile(CIDFont& owner, std::shared_ptr<const FontFace> face)
    : FontFile(owner, std::move(face)), cid_owner_(owner) {}

// Reads the cache as it is now; glyphs encoded after this call are missing from the embedded data.
std::vector<uint8_t> CIDFontFile::LoadFontData() {
  return cid_owner_.Program().LoadFontData(cid_owner_.CharCache());
}

std::string CIDFontFile::DescriptorKey() const { return cid_owner_.Program().DescriptorKey(); }

void CIDFontFile::WriteParams(Writer& writer) {
  cid_owner_.Program().WriteFileParams(writer, FontData().size());
}

// --- Descendant font -----------------------------------------------------------------------------

CIDFontInfo::CIDFontInfo(CIDFont& owner, std::shared_ptr<const FontFace> face)
    : FontInfo(owner),
      cid_owner_(owner),
      descriptor_(std::make_unique<CIDFontDescriptor>(owner, std::move(face))) {}

CIDFontInfo::~CIDFontInfo() = default;

std::string CIDFontInfo::GetSubType() const { return cid_owner_.Program().DescendantSubType(); }

int32_t CIDFontInfo::GetGlyphIndexWidth(uint32_t index) const {
  return cid_owner_.Program().GetCharWidthByGlyphIndex(index);
}

// The descriptor is listed here because WriteParams links to it, and a link needs its object in
// the file.
void CIDFontInfo::PopulateExportList(ObjectList& list) {
  pdf::FontInfo::PopulateExportList(list);
  descriptor_->PopulateExportList(list);
}

void CIDFontInfo::WriteParams(Writer& writer) {
  pdf::FontInfo::WriteParams(writer);
  writer.WriteString("/WinCharSet " + std::to_string(Owner().Charset()));
  writer.WriteString("/BaseFont /" + Owner().EncodeFontName());
  writer.WriteString("/FontDescriptor " + Writer::MakeLinkToObject(*descriptor_));
  system_info_.Write(writer);
  WriteWidths(writer);
}

void CIDFontInfo::WriteWidths(Writer& writer) {
  writer.WriteString("/W [");
  // The array is closed even when a width query throws, and the exception then goes on to the
  // caller.
  try {
    WriteWidthRuns(writer);
  } catch (...) {
    writer.WriteString("]");
    throw;
  }
  writer.WriteString("]");
}

// Writes runs of the form "first [w w w]". Cached glyphs 3, 4, 5 and 9 give "0 [..]", "3 [.. ..
// ..]" and "9 [..]"; a cached glyph 1 would join the run of glyph 0.
void CIDFontInfo::WriteWidthRuns(Writer& writer) {
  auto write_run = [&](uint32_t first, int32_t count) {
    if (count <= 0) return;
    std::string line = std::to_string(first) + " [";
    for (int32_t i = 0; i < count; ++i) {
      if (i > 0) line += ' ';
      line += std::to_string(GetGlyphIndexWidth(first + static_cast<uint32_t>(i)));
    }
    writer.WriteString(line + "]");
  };
  pdf::TTFCharCacheList& cache = cid_owner_.CharCache();
  // Needed because runs are found by comparing neighbours only. It reorders the font's shared
  // cache in place.
  cache.SortByGlyphIndex();
  // Glyph 0 always has a width; consecutive glyphs share one run.
  uint32_t run_start = 0;
  int32_t run_count = 1;
  uint32_t previous = 0;
  for (int32_t i = 0; i < cache.Count(); ++i) {
    const uint32_t glyph = cache.GetCacheItem(i).GlyphIndex();
    // The glyph doesn't continue the run, so the finished one is written and a new one begins with
    // this glyph. The last run has no successor and is written after the loop.
    if (glyph != previous + 1) {
      write_run(run_start, run_count);
      run_start = glyph;
      run_count = 0;
    }
    previous = glyph;
    ++run_count;
  }
  write_run(run_start, run_count);
}

// --- ToUnicode -----------------------------------------------------------------------------------

CIDFontConversionTable::CIDFontConversionTable(CIDFont& owner)
    : FontInfo(owner), cid_owner_(owner) {}

std::string CIDFontConversionTable::CMapName() const {
  return cid_owner_.SubsetFontTag() + cid_owner_.Name();
}

// Writes the map that lets a viewer turn glyph codes back into text for copying and searching. The
// code range covers all two-byte values, as the text strings use them.
void CIDFontConversionTable::WriteStreamContent(Writer& writer) {
  const std::string name = CMapName();
  writer.WriteString("/CIDInit /ProcSet findresource begin");
  writer.WriteString("12 dict begin");
  writer.WriteString("begincmap");
  CIDSystemInfo{name}.Write(writer);
  writer.WriteString("def");
  writer.WriteString("/CMapName /" + name + " def");
  writer.WriteString("/CMapType 2 def");
  writer.WriteString("1 begincodespacerange");
  writer.WriteString("<0000> <FFFF>");
  writer.WriteString("endcodespacerange");
  // Each glyph gives its character, or a shaped glyph its cluster's text; a glyph that is not
  // its cluster's first gives none (its run carries the text as ActualText).
  const pdf::TTFCharCacheList& cache = cid_owner_.CharCache();
  std::vector<std::string> entries;
  entries.reserve(static_cast<size_t>(cache.Count()));
  for (int32_t k = 0; k < cache.Count(); ++k) {
    const TTFCharCacheListItem& item = cache.GetCacheItem(k);
    if (item.IsShaped() && item.Text().empty()) continue;
    std::string target;
    // A shaped glyph may stand for several characters: an "fi" ligature gives <00660069>. Other
    // glyphs give the one character they were encoded from.
    if (item.IsShaped()) {
      for (char16_t u : item.Text()) target += Hex4(u);
    } else {
      target = Utf16Hex(item.CharCode());
    }
    entries.push_back("<" + Hex4(item.GlyphIndex()) + "> <" + target + ">");
  }
  size_t i = 0;
  // i runs on across the blocks, so 250 entries give blocks of 100, 100 and 50. The test comes
  // last, so a font without entries still gets one block, with count 0.
  do {
    const size_t count = std::min<size_t>(kMaxBfCharEntries, entries.size() - i);
    writer.WriteString(std::to_string(count) + " beginbfchar");
    for (size_t k = 0; k < count; ++k, ++i) writer.WriteString(entries[i]);
    writer.WriteString("endbfchar");
  } while (i < entries.size());
  writer.WriteString("endcmap");
  writer.WriteString("CMapName currentdict /CMap defineresource pop");
  writer.WriteString("end");
  writer.WriteString("end", false);
}

// --- Type0 font ----------------------------------------------------------------------------------

CIDFont::CIDFont(pdf::FontList& owner, const FontSpec& font, std::shared_ptr<const FontFace> face,
                 std::unique_ptr<CIDFontProgram> program)
    : CustomFont(owner, true, font, owner.DefaultCharset()),
      program_(std::move(program)),
      font_info_(std::make_unique<CIDFontInfo>(*this, std::move(face))),
      conversion_table_(std::make_unique<CIDFontConversionTable>(*this)) {
  // The codes in the text are glyph indexes of this very font, and in another font they would show
  // other characters, so it has to be embedded.
  SetEmbed(true);
  symbol_encoding_ = SymbolFontEncodingOf(FamilyName());
  if (symbol_encoding_ != SymbolFontEncoding::None) {
    // Asks the program about its glyphs, so program_ has to be set already. The answer is kept
    // because both GlyphOf and ShownCharacter pass it on and must agree.
    keeps_symbol_layout_ =
        KeepsSymbolLayout([this](char32_t c) { return program_->GetGlyphIndex(c); });
  }
}

// Gives 0 when the font has no glyph. EncodeText and CanEncodeText both go through here, so what
// is reported as encodable is also what gets written.
uint16_t CIDFont::GlyphOf(char32_t c) const {
  if (c >= 0xD800 && c <= 0xDFFF) return 0;
  // Characters beyond 0xFFFF skip the symbol mapping, which takes 16 bits and would see a cut-off
  // value.
  if (symbol_encoding_ == SymbolFontEncoding::None || c > 0xFFFF) return program_->GetGlyphIndex(c);
  // A symbol font's code shows its own character first, as the layout measured it: a low byte
  // the stand-in face also maps (0xFC, a u with diaeresis there) is the symbol font's check mark
  // as much as 0xF0FC is.
  const char16_t shown =
      SymbolFontDisplayCharacter(symbol_encoding_, static_cast<char16_t>(c), keeps_symbol_layout_);
  if (shown != c) {
    // If the display character has no glyph, the lookup goes on with the code itself, so 0 comes
    // back only when both are missing.
    if (const uint16_t glyph = program_->GetGlyphIndex(shown)) return glyph;
  }
  return program_->GetGlyphIndex(c);
}

// Applies the same mapping as GlyphOf but without looking for a glyph, so it can name a character
// for which GlyphOf falls back to the code itself.
char32_t CIDFont::ShownCharacter(char32_t c) const {
  if (symbol_encoding_ == SymbolFontEncoding::None || c > 0xFFFF) return c;
  return SymbolFontDisplayCharacter(symbol_encoding_, static_cast<char16_t>(c),
                                    keeps_symbol_layout_);
}

CIDFont::~CIDFont() = default;

bool CIDFont::CanEncodeText(char32_t c) const { return GlyphOf(c) != 0; }

// The first call fixes the tag, and glyphs added later don't change it. That keeps the name equal
// wherever it is written: in the base font name and in the ToUnicode map. The digest takes the
// glyphs in cache order, so it also depends on whether the cache was sorted before.
const std::string& CIDFont::SubsetFontTag() const {
  if (!subset_tag_.empty()) return subset_tag_;
  // A digest of what makes this subset: the family, the style and the glyphs used.
  uint64_t hash = 0xCBF29CE484222325ull;
  for (char16_t c : FamilyName()) hash = Fnv1a(hash, c, 2);
  for (FontStyle s : {FontStyle::Bold, FontStyle::Italic})
    hash = Fnv1a(hash, Style().Contains(s), 1);
  for (int32_t i = 0; i < char_cache_.Count(); ++i) {
    hash = Fnv1a(hash, char_cache_.GetCacheItem(i).GlyphIndex(), 2);
  }
  // Two subsets in one file never share a tag: on a clash, the digest moves on.
  for (uint64_t salt = 0;; ++salt) {
    uint64_t v = Fnv1a(hash, salt, 8);
    std::string tag;
    // Six letters are taken as base-26 digits, lowest first: a value of 27 gives "BBAAAA".
    for (int k = 0; k < 6; ++k, v /= 26) tag += static_cast<char>('A' + v % 26);
    tag += '+';
    bool taken = false;
    for (size_t i = 0; i < Owner().Count() && !taken; ++i) {
      const auto* other = dynamic_cast<const CIDFont*>(Owner().GetItem(i));
      // Only composite fonts that already have a tag can clash; an empty tag never equals a new
      // one. Each later font therefore avoids the tags given before it.
      taken = other && other != this && other->subset_tag_ == tag;
    }
    if (!taken) {
      subset_tag_ = tag;
      return subset_tag_;
    }
  }
}

std::string CIDFont::EncodeFontName() const {
  return SubsetFontTag() + CustomFont::EncodeFontName();
}

const FontFace* CIDFont::EmbeddedFace() const { return font_info_->Descriptor().Face(); }

// Returns a hex string operand with four digits per glyph: glyphs 36 and 37 give "<00240025>".
// Characters without a glyph are written as 0000 and not dropped.
std::string CIDFont::EncodeText(std::u16string_view text) {
  std::string out = "<";
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    const char32_t c = CodePointAt(text, i, &length);
    i += static_cast<size_t>(length);
    // The check against 0xFFFF is needed because the cast cuts the value: U+1D800 would become
    // 0xD800 and look like a lone surrogate.
    const uint16_t glyph =
        IsSurrogate(static_cast<char16_t>(c)) && c <= 0xFFFF ? uint16_t{0} : GlyphOf(c);
    // Puts the glyph in the subset and ties it to its character for the widths and the ToUnicode
    // map. Without it the code would point to a glyph that isn't embedded.
    char_cache_.Add(c, glyph);
    out += Hex4(glyph);
  }
  return out + ">";
}

// Failures are remembered as well, so text that can't be shaped isn't tried again. When the store
// is full it is emptied entirely and fills up anew. Shaping alone doesn't add glyphs to the
// subset; EncodeGlyphs does that.
std::optional<CIDFont::ShapedRun> CIDFont::Shape(std::u16string_view text) const {
  const auto known = shaped_.find(std::u16string(text));
  if (known != shaped_.end()) return known->second;
  std::optional<ShapedRun> run = ShapeCore(text);
  if (shaped_.size() >= kMaxShapedTexts) shaped_.clear();
  shaped_.emplace(std::u16string(text), run);
  return run;
}

std::optional<CIDFont::ShapedRun> CIDFont::ShapeCore(std::u16string_view text) const {
  const std::shared_ptr<const FontFace>& face = font_info_->Descriptor().SharedFace();
  if (face == nullptr || face->Metrics().units_per_em <= 0) return std::nullopt;
  // Made at the first use, with a size equal to the em in font units, and kept for later texts.
  if (shaping_font_ == nullptr) {
    shaping_font_ = std::make_shared<SizedFont>(FontRequest{}, face, FamilyName(),
                                                static_cast<double>(face->Metrics().units_per_em));
  }
  DeviceContext dc;
  dc.SelectFont(shaping_font_);
  ShapedGlyphs shaped;
  if (!ShapeText(dc, text, kShapeWithLigatures | kShapeWithKerning, shaped)) return std::nullopt;
  if (shaped.units_per_em <= 0) return std::nullopt;
  ShapedRun run;
  run.glyphs.reserve(shaped.glyphs.size());
  for (size_t i = 0; i < shaped.glyphs.size(); ++i) {
    // One glyph that doesn't fit in two bytes rejects the whole run, so the caller gets either a
    // complete run or none.
    if (shaped.glyphs[i] > 0xFFFF) return std::nullopt;
    run.glyphs.push_back(static_cast<uint16_t>(shaped.glyphs[i]));
    run.clusters.push_back(shaped.clusters[i]);
    // Stored in thousandths of an em, as PDF widths are, and not rounded. The three lists run in
    // parallel, one entry per glyph.
    run.advances.push_back(shaped.advances[i] * 1000.0 / shaped.units_per_em);
  }
  return run;
}

// Writes glyphs chosen by shaping and records for each the text it stands for. exact turns false
// when the ToUnicode map alone can't give the text back. The glyphs are written either way, so the
// string always covers the whole run.
std::string CIDFont::EncodeGlyphs(std::span<const uint16_t> glyphs,
                                  std::span<const std::u16string> texts, bool& exact) {
  exact = true;
  std::string out = "<";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    std::u16string_view text = i < texts.size() ? std::u16string_view(texts[i]) : u"";
    // Covers a glyph that isn't the first of its cluster, a texts list shorter than glyphs, and
    // text over the limit. That text is then dropped, so the glyph is cached without any.
    if (text.empty() || text.size() > kMaxGlyphTextUnits) {
      exact = false;
      text = {};
    }
    if (!char_cache_.AddGlyph(glyphs[i], text)) exact = false;
    out += Hex4(glyphs[i]);
  }
  return out + ">";
}

// Adds up the widths of single characters, without kerning or ligatures, so it can differ from the
// advances of a shaped run. It leaves the cache alone: measuring text doesn't embed its glyphs.
int32_t CIDFont::TextWidth(std::u16string_view text) {
  int32_t width = 0;
  for (size_t i = 0; i < text.size();) {
    int length = 1;
    const char32_t c = CodePointAt(text, i, &length);
    i += static_cast<size_t>(length);
    width += program_->GetCharWidthByCode(c);
  }
  return width;
}

void CIDFont::WriteParams(Writer& writer) {
  CustomFont::WriteParams(writer);
  // Identity-H makes each two-byte code the glyph's CID directly, which is what EncodeText and
  // EncodeGlyphs write.
  writer.WriteString("/Encoding /Identity-H");
  writer.WriteString("/DescendantFonts [" + Writer::MakeLinkToObject(*font_info_) + "]");
  writer.WriteString("/ToUnicode " + Writer::MakeLinkToObject(*conversion_table_));
}

// Both objects that WriteParams links to must be listed here, or those links would lead nowhere.
void CIDFont::PopulateExportList(ObjectList& list) {
  CustomFont::PopulateExportList(list);
  font_info_->PopulateExportList(list);
  conversion_table_->PopulateExportList(list);
}

}  // namespace qw::pdf
