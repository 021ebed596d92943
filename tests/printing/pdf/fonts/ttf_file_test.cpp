/*
 * Exercises the TrueType reader and subsetter on installed fonts and on tiny fonts built in
 * memory, where single tables can be bent at will. Subsetting has a fixed order: load the font,
 * look up glyph indexes, collect them in a TTFCharCacheList, call Rebuild, then SaveToStream. The
 * written bytes are checked with the small big-endian readers below, which do not depend on the
 * code under test, and by opening them again through FontFace.
 */
#include "printing/pdf/fonts/ttf_file.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/fonts/font_catalog.h"
#include "printing/pdf/fonts/test_font.h"

namespace qw::pdf {
namespace {

using testing::CompositeGlyph;
using testing::Format12;
using testing::Format4;
using testing::SimpleGlyph;
using testing::SmallFont;
using testing::TestFont;

// Records a failure and returns null when the family is not installed, so callers assert on the
// result before they dereference it.
std::shared_ptr<const FontFace> Installed(std::u16string_view family) {
  auto face = FontCatalog::System().OpenFamily(family);
  if (!face) ADD_FAILURE() << "font missing";
  return face;
}

// Font files store numbers with the high byte first. The caller must keep at + 3 inside the
// buffer.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
         b[at + 3];
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

struct DirectoryEntry {
  std::string tag;
  uint32_t check_sum, offset, length;
};

// Parses the table directory: the table count sits at byte 4, and from byte 12 on each table has
// 16 bytes holding tag, checksum, offset and length.
std::vector<DirectoryEntry> Directory(const std::vector<uint8_t>& font) {
  std::vector<DirectoryEntry> out;
  for (uint16_t i = 0; i < Read16(font, 4); ++i) {
    const size_t at = 12 + 16 * size_t{i};
    out.push_back({std::string(font.begin() + at, font.begin() + at + 4), Read32(font, at + 4),
                   Read32(font, at + 8), Read32(font, at + 12)});
  }
  return out;
}

// The sfnt table checksum: the sum of big-endian 32-bit words, wrapping at 32 bits. A short last
// word is filled with zeros, so the bytes 1 2 3 4 5 give 0x01020304 + 0x05000000 = 0x06020304.
uint32_t Checksum(const std::vector<uint8_t>& b, size_t offset, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; i += 4) {
    uint32_t w = 0;
    for (size_t k = 0; k < 4; ++k) w = (w << 8) | (i + k < length ? b[offset + i + k] : 0);
    sum += w;
  }
  return sum;
}

// Writing appends at the end, overwrites before it and fills a gap after a seek past the end
// with zeros, byte by byte and in blocks alike.
TEST(TTFStream, AppendsOverwritesAndFillsGapsWithZeros) {
  // raw chooses one WriteRaw call over a WriteByte loop; both must leave the same bytes and the
  // same position.
  struct Case {
    const char* name;
    std::vector<uint8_t> start;
    size_t seek;
    bool raw;
    std::vector<uint8_t> expected;
    size_t position;
  };
  const std::vector<Case> cases = {
      {"append", {1, 2}, 2, true, {1, 2, 0xA, 0xB, 0xC}, 5},
      {"overwrite inside", {1, 2, 3, 4, 5}, 1, true, {1, 0xA, 0xB, 0xC, 5}, 4},
      {"overwrite across the end", {1, 2, 3}, 2, true, {1, 2, 0xA, 0xB, 0xC}, 5},
      {"past the end", {1}, 3, true, {1, 0, 0, 0xA, 0xB, 0xC}, 6},
      {"bytes past the end", {1}, 3, false, {1, 0, 0, 0xA, 0xB, 0xC}, 6},
      {"bytes across the end", {1, 2, 3}, 2, false, {1, 2, 0xA, 0xB, 0xC}, 5},
  };
  const std::vector<uint8_t> block = {0xA, 0xB, 0xC};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = c.start;
    TTFStream stream(bytes);
    stream.Seek(c.seek);
    if (c.raw) {
      stream.WriteRaw(block);
    } else {
      for (uint8_t b : block) stream.WriteByte(b);
    }
    EXPECT_EQ(bytes, c.expected) << c.name;
    EXPECT_EQ(stream.Position(), c.position) << c.name;
  }
  std::vector<uint8_t> bytes;
  TTFStream stream(bytes);
  // Four and two bytes, high byte first, make six; the padding adds two zeros to reach a multiple
  // of four, and an empty block adds nothing.
  stream.WriteLong(0x01020304);
  stream.WriteWord(0x0506);
  stream.WritePadding();
  stream.WriteRaw({});
  EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST(TTFFile, MakesTableTagsWithTheFirstCharacterLowest) {
  EXPECT_EQ(MakeTableTag("head"), 0x64616568);
  // The trailing space is part of the tag and ends up in the highest byte, 0x20.
  EXPECT_EQ(static_cast<uint32_t>(MakeTableTag("cvt ")), 0x20747663u);
}

TEST(TTFFile, ReadsAnInstalledFont) {
  const auto face = Installed(u"Liberation Sans");
  ASSERT_TRUE(face);
  TTFFile file;
  file.LoadFromFont(*face);
  EXPECT_EQ(file.UnitsPerEm(), 2048);
  // Thousandths of the em per font unit: 1000 / 2048.
  EXPECT_FLOAT_EQ(file.ScaleFactor(), 0.48828125f);
  EXPECT_EQ(file.NumGlyphs(), face->GlyphCount());
  for (char32_t c : {U'A', U'\u010D', U'\u0416', U'\u03A9'}) {
    EXPECT_EQ(file.GetGlyphIndex(c), face->GlyphIndex(c)) << static_cast<uint32_t>(c);
  }
  // 1366 units at 2048 per em: 666.99 thousandths.
  EXPECT_EQ(file.GetCharWidthByCode(U'A'), 667);
  // The font has no chess king, and a character without a glyph gives glyph 0 rather than an
  // error.
  EXPECT_EQ(file.GetGlyphIndex(U'\u2654'), 0);
  EXPECT_FALSE(file.IsSymbolMap());
}

TEST(TTFFile, FontTableDataGivesOneTableOrTheWholeProgram) {
  const auto face = Installed(u"Liberation Sans");
  ASSERT_TRUE(face);
  // Tag 0 stands for the whole font program.
  const auto program = GetFontTableData(*face, 0);
  ASSERT_TRUE(program);
  EXPECT_EQ(Read32(*program, 0), 0x00010000u);
  const auto head = GetFontTableData(*face, MakeTableTag("head"));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->size(), 54u);
  EXPECT_EQ(Read32(*head, 12), 0x5F0F3CF5u) << "the head table's magic number";
  // An absent table is reported by an empty result, not by an exception.
  EXPECT_FALSE(GetFontTableData(*face, MakeTableTag("zzzz")));
}

TEST(TTFFile, ReadsCharactersBeyondTheBmpFromFormat12) {
  const auto face = Installed(u"DejaVu Sans");
  ASSERT_TRUE(face);
  TTFFile file;
  file.LoadFromFont(*face);
  const char32_t tetragram = U'\U0001D306';
  EXPECT_NE(file.GetGlyphIndex(tetragram), 0);
  EXPECT_EQ(file.GetGlyphIndex(tetragram), face->GlyphIndex(tetragram));

  TestFont f = SmallFont();
  // The added format 12 map lists U+1F600 but not U+1F601, so the neighbour gives 0. Loading into
  // the same object also shows that the earlier font is replaced.
  f.cmaps.push_back({3, 10, Format12({{'A', 1}, {0x1F600, 2}})});
  file.LoadFromStream(f.Build());
  EXPECT_EQ(file.GetGlyphIndex(U'A'), 1);
  EXPECT_EQ(file.GetGlyphIndex(U'\U0001F600'), 2);
  EXPECT_EQ(file.GetGlyphIndex(U'\U0001F601'), 0);
}

TEST(TTFFile, ChoosesTheCharacterMap) {
  struct Case {
    const char* name;
    std::vector<testing::CMapRecord> cmaps;
    char32_t code;
    uint16_t glyph;
  };
  // Where a case has two maps, they send 'A' to different glyphs, so the result tells which map
  // was read. In the symbol case 'A' (0x41) is found at 0xF041.
  const Case cases[] = {
      // The first Windows map wins, also a symbol map; its codes sit at U+F0xx.
      {"symbol first", {{3, 0, Format4({{0xF041, 2}})}, {3, 1, Format4({{'A', 1}})}}, U'A', 2},
      {"unicode", {{1, 0, Format4({{'A', 2}})}, {3, 1, Format4({{'A', 1}})}}, U'A', 1},
      {"unicode platform only", {{0, 3, Format4({{'B', 2}})}}, U'B', 2},
      {"format 12 only", {{3, 10, Format12({{'B', 1}})}}, U'B', 1},
      // A map entry past the glyph count is no glyph.
      {"glyph out of range", {{3, 1, Format4({{'A', 9}})}}, U'A', 0},
  };
  for (const Case& c : cases) {
    TestFont f = SmallFont();
    f.cmaps = c.cmaps;
    TTFFile file;
    file.LoadFromStream(f.Build());
    EXPECT_EQ(file.GetGlyphIndex(c.code), c.glyph) << c.name;
  }
}

TEST(TTFFile, RefusesFontsItCannotUse) {
  struct Case {
    const char* name;
    TestFont font;
    const char* message;
  };
  TestFont no_unicode = SmallFont();
  // Only a Macintosh map (platform 1), which does not count as a Unicode one.
  no_unicode.cmaps = {{1, 0, Format4({{'A', 1}})}};
  TestFont wrong_format = SmallFont();
  // The subtable announces format 6, while the maps read successfully in these tests have format 4
  // or 12.
  wrong_format.cmaps = {{3, 1, {0, 6, 0, 0}}};
  TestFont self = SmallFont();
  self.glyphs[2] = CompositeGlyph({1, 2});
  TestFont out_of_range = SmallFont();
  // The font has glyphs 0 to 2, so component 3 is the first index out of range.
  out_of_range.glyphs[2] = CompositeGlyph({1, 3});
  TestFont cycle = SmallFont();
  // Each reference is valid by itself; only following 1 to 2 and back to 1 reveals the loop.
  cycle.glyphs[1] = CompositeGlyph({2});
  cycle.glyphs[2] = CompositeGlyph({1});
  // Long locations let a glyph have an odd size.
  TestFont one_byte = SmallFont();
  // Short locations store half the offset, so the one byte below would be lost in the division.
  one_byte.long_loca = true;
  one_byte.glyphs[2] = {0xFF};
  TestFont no_component = SmallFont();
  no_component.long_loca = true;
  // Ten bytes of header with contour count -1, which marks a composite, then a single byte where
  // the component's two-byte flags should begin.
  no_component.glyphs[2] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Case cases[] = {
      {"no unicode map", no_unicode, "The unicode CMap doesn't exist in the font file"},
      {"unknown format", wrong_format, "Invalid table format in the CMap font section"},
      {"composite refers to itself", self, "A composite glyph refers to a bad glyph"},
      {"composite out of range", out_of_range, "A composite glyph refers to a bad glyph"},
      {"composites in a cycle", cycle, "A composite glyph refers to itself"},
      {"glyph of one byte", one_byte, "Unexpected end of the font data"},
      {"composite without a component", no_component, "Unexpected end of the font data"},
  };
  for (const Case& c : cases) {
    TTFFile file;
    // Caught by hand rather than with EXPECT_THROW, because the message is compared too.
    try {
      file.LoadFromStream(c.font.Build());
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const TTFFileException& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    EXPECT_EQ(file.NumGlyphs(), 0) << c.name << ": nothing of a refused font is kept";
  }
}

TEST(TTFFile, RefusesTruncatedAndInconsistentData) {
  const std::vector<uint8_t> good = SmallFont().Build();
  // The cuts fall at different depths: no data, one byte short of the 12-byte header, inside the
  // second directory entry, and within the tables. The last cut removes prep, maxp and the second
  // half of loca.
  for (size_t size : {size_t{0}, size_t{11}, size_t{40}, good.size() / 2, good.size() - 40}) {
    TTFFile file;
    EXPECT_THROW(file.LoadFromStream(std::span(good).first(size)), TTFFileException) << size;
  }
  auto tables = SmallFont().Tables();
  // Short entries count in units of two bytes, so 0, 9, 2, 12 mean 0, 18, 4, 24: glyph 1 would run
  // from 18 to 4.
  tables["loca"] = {0, 0, 0, 9, 0, 2, 0, 12};  // glyph 1 ends before it starts
  TTFFile file;
  EXPECT_THROW(file.LoadFromStream(TestFont::Assemble(tables)), TTFFileException);
  tables = SmallFont().Tables();
  // Each simple glyph takes 18 bytes, so glyf has 54, while the last entry claims an end at 65534.
  tables["loca"] = {0, 0, 0, 9, 0, 18, 0x7F, 0xFF};  // the last glyph runs past the table
  EXPECT_THROW(file.LoadFromStream(TestFont::Assemble(tables)), TTFFileException);
}

TEST(TTFFile, WidthsUseTheLastMetricForLaterGlyphs) {
  TestFont f = SmallFont();
  f.advances = {500, 600};  // glyph 2 has only a bearing
  TTFFile file;
  file.LoadFromStream(f.Build());
  EXPECT_EQ(file.GetCharWidthByGlyphIndex(2), 600);
  // An index far past the glyph count also gets the last metric instead of failing.
  EXPECT_EQ(file.GetCharWidthByGlyphIndex(60000), 600);
  // With no metrics at all there is no last one to repeat, and the width is 0.
  f.advances = {};
  file.LoadFromStream(f.Build());
  EXPECT_EQ(file.GetCharWidthByGlyphIndex(1), 0);
}

TEST(TTFFile, CharCodeByGlyphIsTheSmallestCode) {
  TestFont f = SmallFont();
  // 'A' and 'C' share glyph 1, so the way back has to choose, and it takes 'A'.
  f.cmaps = {{3, 1, Format4({{'A', 1}, {'B', 2}, {'C', 1}})}};
  TTFFile file;
  file.LoadFromStream(f.Build());
  EXPECT_EQ(file.GetCharCodeByGlyphIndex(1), u'A');
  EXPECT_EQ(file.GetCharCodeByGlyphIndex(2), u'B');
}

TEST(TTFCharCacheList, KeepsTheFirstGlyphOfACode) {
  TTFCharCacheList cache;
  cache.Add(U'B', 5);
  cache.Add(U'A', 3);
  // The code is already there with glyph 5, so this call changes nothing and the count stays at 3.
  cache.Add(U'B', 9);
  cache.Add(U'\U0001F600', 4);
  EXPECT_EQ(cache.Count(), 3);
  EXPECT_EQ(cache.IndexOf(U'B'), 0);
  EXPECT_EQ(cache.IndexOf(U'Z'), -1);
  // Sorting moves the items to glyph order 3, 4, 5, so positions from an earlier IndexOf no longer
  // hold.
  cache.SortByGlyphIndex();
  EXPECT_EQ(cache.GetCacheItem(0).CharCode(), U'A');
  EXPECT_EQ(cache.GetCacheItem(1).CharCode(), U'\U0001F600');
  EXPECT_EQ(cache.GetCacheItem(2).GlyphIndex(), 5);
}

// The subset of an installed font: outlines only for the used glyphs and their components, the
// same glyph count and metrics, a sorted directory with real checksums.
TEST(TTFFile, SubsetKeepsUsedGlyphsAndAValidProgram) {
  const auto face = Installed(u"Liberation Sans");
  ASSERT_TRUE(face);
  TTFFile file;
  file.LoadFromFont(*face);
  const auto full_hmtx = face->Table("hmtx");
  TTFCharCacheList cache;
  // The chess king has no glyph here and enters the cache as glyph 0, which is why 0 is among the
  // expected outlines.
  for (char32_t c : {U'A', U'\u010D', U'\u2654'}) cache.Add(c, file.GetGlyphIndex(c));
  const TTFGlyphInfo* c_caron = file.FindGlyphInfo(file.GetGlyphIndex(U'\u010D'));
  ASSERT_TRUE(c_caron);
  ASSERT_EQ(c_caron->ComponentCount(), 2) << "c with caron is a composite here";
  // Collected from the full font before Rebuild reduces it. The caron letter draws through its two
  // components, so their outlines must survive although no cached character names them.
  std::set<uint32_t> expected{0, file.GetGlyphIndex(U'A'), file.GetGlyphIndex(U'\u010D')};
  expected.insert(c_caron->ComponentGlyphs().begin(), c_caron->ComponentGlyphs().end());

  file.Rebuild(cache);
  const std::vector<uint8_t> subset = file.SaveToStream();

  const auto dir = Directory(subset);
  std::vector<std::string> tags;
  for (const auto& e : dir) tags.push_back(e.tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca",
                                            "maxp", "prep"}));
  // For nine tables the largest power of two is 8: 8 * 16 = 128, log2 of 8 is 3, and 9 * 16 - 128
  // = 16.
  EXPECT_EQ(Read16(subset, 6), 128);  // searchRange
  EXPECT_EQ(Read16(subset, 8), 3);    // entrySelector
  EXPECT_EQ(Read16(subset, 10), 16);  // rangeShift
  for (const auto& e : dir) {
    if (e.tag == "head") {
      // Bytes 8 to 11 of head hold the adjustment for the whole file, and the table's own checksum
      // counts them as zero. Both parts start on a word boundary, so their sums can simply be
      // added.
      EXPECT_EQ(Checksum(subset, e.offset, 8) + Checksum(subset, e.offset + 12, e.length - 12),
                e.check_sum);
    } else {
      EXPECT_EQ(Checksum(subset, e.offset, e.length), e.check_sum) << e.tag;
    }
    if (e.tag == "hmtx") {
      ASSERT_TRUE(full_hmtx.has_value());
      EXPECT_EQ(e.length, full_hmtx->size()) << "the whole hmtx table is kept";
    }
  }
  // The adjustment in head is chosen so that the finished file sums to this constant, as the
  // TrueType format requires. Any byte changed after it is computed breaks the sum.
  EXPECT_EQ(Checksum(subset, 0, subset.size()), 0xB1B0AFBAu);

  const auto reread_face = FontFace::FromBytes(subset, 0);
  EXPECT_EQ(reread_face->GlyphCount(), face->GlyphCount());
  const auto loca = file.LocaOffsets();
  std::set<uint32_t> with_outline;
  // loca has one entry more than there are glyphs. Glyph g runs from entry g to entry g + 1, and
  // equal entries mean it has no outline; that is how dropped glyphs keep their index.
  for (size_t g = 0; g + 1 < loca.size(); ++g) {
    if (loca[g + 1] > loca[g]) with_outline.insert(static_cast<uint32_t>(g));
  }
  EXPECT_EQ(with_outline, expected);
  EXPECT_EQ(cache.GetCacheItem(0).GlyphIndex(), 0) << "the cache is sorted by glyph";
}

// A copy subsets on its own: the font it came from keeps every glyph and table and writes what a
// font read anew writes, and the copy's subset is the subset of a font read anew.
TEST(TTFFile, CopySubsetsWithoutChangingTheFontItCameFrom) {
  const auto face = Installed(u"Liberation Sans");
  ASSERT_TRUE(face);
  TTFFile read;
  read.LoadFromFont(*face);
  const std::vector<uint8_t> whole = read.SaveToStream();
  const int32_t glyphs = read.GlyphInfoCount();
  // Reduces the file it is given, so it runs only on the copy and on a freshly read font, never on
  // the source font.
  auto subset = [](TTFFile& file) {
    TTFCharCacheList cache;
    for (char32_t c : {U'A', U'\u010D'}) cache.Add(c, file.GetGlyphIndex(c));
    file.Rebuild(cache);
    return file.SaveToStream();
  };
  // The second round clones again after the first copy was reduced, which would expose data shared
  // between the two.
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<TTFFile> copy = read.Clone();
    ASSERT_EQ(copy->SaveToStream(), whole) << round;
    EXPECT_EQ(copy->GetGlyphIndex(U'A'), read.GetGlyphIndex(U'A'));
    const std::vector<uint8_t> reduced = subset(*copy);
    EXPECT_LT(reduced.size(), whole.size() / 2);
    TTFFile fresh;
    fresh.LoadFromFont(*face);
    EXPECT_EQ(reduced, subset(fresh)) << round;
    EXPECT_EQ(read.GlyphInfoCount(), glyphs) << round;
    // Which tables get written is tracked per object: Rebuild drops cmap from the copy alone.
    EXPECT_TRUE(read.IsTableWritten("cmap") && read.IsTableWritten("OS/2"));
    EXPECT_FALSE(copy->IsTableWritten("cmap"));
    EXPECT_EQ(read.SaveToStream(), whole) << round;
  }
}

TEST(TTFFile, SubsetOfTheSmallFontReadsBack) {
  TestFont f = SmallFont();
  // Glyph 3 is built from glyph 2. Only 'C' is cached, so glyph 2 stays as a component and glyph 1
  // loses its outline.
  f.glyphs.push_back(CompositeGlyph({2}));
  f.advances.push_back(800);
  f.cmaps = {{3, 1, Format4({{'A', 1}, {'B', 2}, {'C', 3}})}};
  TTFFile file;
  file.LoadFromStream(f.Build());
  TTFCharCacheList cache;
  cache.Add(U'C', file.GetGlyphIndex(U'C'));
  file.Rebuild(cache);
  EXPECT_FALSE(file.IsTableWritten("cmap"));
  const std::vector<uint8_t> bytes = file.SaveToStream();
  // The first table follows the directory after four zero bytes.
  const auto dir = Directory(bytes);
  EXPECT_EQ(
      std::min_element(dir.begin(), dir.end(), [](auto& a, auto& b) { return a.offset < b.offset; })
          ->offset,
      12u + 16 * dir.size() + 4);
  // Without a character map the subset is not a font this reader takes back; FreeType is.
  const auto face = FontFace::FromBytes(bytes, 0);
  EXPECT_EQ(face->GlyphCount(), 4);
  EXPECT_EQ(face->GlyphAdvance(3), 800);
  const auto loca = file.LocaOffsets();
  EXPECT_EQ(loca[1], loca[2]) << "glyph 1 is not used";
  EXPECT_LT(loca[2], loca[3]) << "glyph 2 is a component of the used glyph 3";
}

// One face of a collection: the face's program is rebuilt as a file of its own and reads back.
TEST(TTFFile, ReadsOneFaceOfACollection) {
  const std::vector<uint8_t> single = SmallFont().Build();
  // A collection header of 16 bytes: the tag ttcf, version 1.0, one face, and the offset 16 at
  // which that face's directory starts.
  std::vector<uint8_t> collection = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16};
  collection.insert(collection.end(), single.begin(), single.end());
  // Table offsets in a collection count from the start of the whole file, not of the face, so each
  // one must grow by the header's 16 bytes. With eight tables the first offset goes from 140 to
  // 156.
  for (uint16_t i = 0; i < Read16(single, 4); ++i) {
    const size_t at = 16 + 12 + 16 * size_t{i} + 8;  // the table's offset, now 16 bytes later
    const uint32_t offset = Read32(collection, at) + 16;
    for (int k = 0; k < 4; ++k) collection[at + k] = static_cast<uint8_t>(offset >> (24 - 8 * k));
  }
  const auto face = FontFace::FromBytes(collection, 0);
  ASSERT_EQ(face->GlyphCount(), 3);
  TTFFile file;
  file.LoadFromFont(*face);
  EXPECT_EQ(file.GetGlyphIndex(U'B'), 2);
  EXPECT_EQ(file.GetCharWidthByGlyphIndex(2), 700);
}

}  // namespace
}  // namespace qw::pdf
