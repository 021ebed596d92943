/*
 * Exercises the font cache, the manager that hands caches out, and the knowledge of installed
 * families that they share. A lookup by name, size, style and script gives an index, adding the
 * font if it is new, and the index then gives the font's data. Substitution starts from a font
 * name and a character and ends with the name of a font that has it, or with the source name.
 * Caches from the manager outlive a test, so tests that count fonts make their own; others compare
 * indexes only with each other. Several tests depend on the fonts installed on the system.
 */
#include "layout/fonts/font_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/code_page.h"
#include "base/exception.h"
#include "base/hash.h"
#include "layout/fonts/font_knowledge.h"
#include "platform/fonts/font_catalog.h"

namespace qw {
namespace {

using Script = CharacterFormattingScript;

class FontCacheTest : public ::testing::Test {
 protected:
  // The manager keeps this cache, so it may already hold fonts from earlier tests. A test that
  // uses it must not expect a certain index or count.
  FontCache& Pixels() { return FontCacheManager::GetFontCache(DocumentLayoutUnit::Pixel, 96); }
  // A cache of the test's own, as the manager makes them: a test that counts the fonts a lookup
  // adds must not find them added by an earlier test (or an earlier repetition) of the process.
  static std::unique_ptr<FontCache> OwnCache(float dpi) {
    return std::make_unique<FontCache>(DocumentLayoutUnit::Pixel, dpi, true,
                                       FontKnowledge::Shared());
  }
};

TEST(FontIndexKey, HashesTheNameAboveSizeStyleAndScript) {
  // The two names collide on purpose of the next checks: 65 * 16 + 81 and 66 * 16 + 65 are both
  // 1121.
  EXPECT_EQ(ElfHash(u"AQ"), ElfHash(u"BA"));
  // The script takes the lowest two bits, the style the next four, the size starts at bit 6, and
  // the name's hash fills the upper half. Here the lower half is 1536 + 36 + 2 = 1574.
  EXPECT_EQ(
      CalcFontIndexKey(u"A", 24, {FontStyle::Bold, FontStyle::Strikeout}, Script::Superscript),
      (uint64_t{ElfHash(u"A")} << 32) | (24u << 6) | (9u << 2) | 2u);
  // The high bits of a long name fold back in rather than overflow.
  const std::u16string long_name(40, u'W');
  // Forty letters at four bits each are far more than 32 bits, yet the hash stays within 28.
  EXPECT_LT(ElfHash(long_name), 0x10000000u);
}

TEST_F(FontCacheTest, NamesDifferingInCaseShareOneIndex) {
  FontCache& cache = Pixels();
  const int32_t arial = cache.CalcFontIndex(u"Arial", 24, {}, Script::Normal);
  EXPECT_EQ(cache.CalcFontIndex(u"ARIAL", 24, {}, Script::Normal), arial);
  EXPECT_EQ(cache.CalcFontIndex(u"arial", 24, {}, Script::Normal), arial);
  // Each of these differs from the first font in one thing only: size, style or script. Each must
  // get an index of its own.
  const int32_t others[] = {
      cache.CalcFontIndex(u"Arial", 26, {}, Script::Normal),
      cache.CalcFontIndex(u"Arial", 24, {FontStyle::Bold}, Script::Normal),
      cache.CalcFontIndex(u"Arial", 24, {FontStyle::Underline}, Script::Normal),
      cache.CalcFontIndex(u"Arial", 24, {}, Script::Superscript),
      cache.CalcFontIndex(u"Arial", 24, {}, Script::Subscript),
  };
  for (int32_t other : others) EXPECT_NE(other, arial);
  EXPECT_TRUE(cache.GetItem(others[1]).Bold());
  // The later spellings did not replace the name the font was first asked for with.
  EXPECT_EQ(cache.GetItem(arial).Name(), u"Arial");
}

// Both names have the same hash, and with equal size, style and script the whole key is equal. The
// cache therefore has to compare names as well, or the second lookup would return the first font.
TEST_F(FontCacheTest, NamesSharingAHashKeepTheirOwnFonts) {
  FontCache& cache = Pixels();
  const int32_t aq = cache.CalcFontIndex(u"AQ", 24, {}, Script::Normal);
  const int32_t ba = cache.CalcFontIndex(u"BA", 24, {}, Script::Normal);
  EXPECT_NE(aq, ba);
  EXPECT_EQ(cache.GetItem(aq).Name(), u"AQ");
  EXPECT_EQ(cache.GetItem(ba).Name(), u"BA");
  // Case is still ignored when a name has to be told apart from another under the same key.
  EXPECT_EQ(cache.CalcFontIndex(u"ba", 24, {}, Script::Normal), ba);
}

TEST_F(FontCacheTest, SizesFollowTheCacheUnit) {
  struct Case {
    DocumentLayoutUnit unit;
    float size_in_points;
  };
  // The 24 passed in is a double size, so 12 points. Pixel and twip caches keep that number; a
  // document cache scales it.
  const Case cases[] = {
      {DocumentLayoutUnit::Pixel, 12},
      {DocumentLayoutUnit::Twip, 12},
      {DocumentLayoutUnit::Document, 50},  // 12 x 25 / 6 documents
  };
  for (const Case& c : cases) {
    FontCache& cache = FontCacheManager::GetFontCache(c.unit, 96);
    const FontInfo& info = cache.GetItem(cache.CalcFontIndex(u"Arial", 24, {}, Script::Normal));
    EXPECT_EQ(info.SizeInPoints(), c.size_in_points);
  }
}

// Superscript and subscript fonts are smaller and point back to the normal font of the same name,
// size and style, so that a line can be measured by the normal font.
TEST_F(FontCacheTest, DerivedScriptsRestOnTheirNormalFont) {
  FontCache& cache = Pixels();
  const int32_t normal = cache.CalcFontIndex(u"Carlito", 48, {}, Script::Normal);
  // This reference is used again after more fonts were added, so an entry must not move when the
  // cache grows.
  const FontInfo& base = cache.GetItem(normal);
  for (Script script : {Script::Superscript, Script::Subscript}) {
    const int32_t derived = cache.CalcFontIndex(u"Carlito", 48, {}, script);
    const FontInfo& info = cache.GetItem(derived);
    EXPECT_EQ(info.BaseFontIndex(), normal);
    EXPECT_LT(info.SizeInPoints(), base.SizeInPoints());
    EXPECT_EQ(cache.CalcFontIndex(u"carlito", 48, {}, script), derived);
  }
  const FontInfo& super =
      cache.GetItem(cache.CalcFontIndex(u"Carlito", 48, {}, Script::Superscript));
  // A font stores only the index of its base and needs a container to find the cache which that
  // index belongs to.
  struct Container : IFontsContainer {
    FontCache* cache;
    FontCache& GetFontCache() const override { return *cache; }
  } container;
  container.cache = &cache;
  EXPECT_EQ(&super.GetBaseFontInfo(container), &base);
  // A normal font is its own base, so callers need not check the script first.
  EXPECT_EQ(&base.GetBaseFontInfo(container), &base);
  EXPECT_EQ(super.GetBaseAscentAndFree(container), base.AscentAndFree());
  EXPECT_EQ(super.GetBaseDescent(container), base.Descent());
  // The superscript's top stays within the normal font's top.
  EXPECT_GE(base.AscentAndFree() - super.AscentAndFree() + super.SuperscriptOffset().y, 0);
}

TEST_F(FontCacheTest, CharsetComesFromTheFontOfTheName) {
  // A private cache makes the count exact: the first question adds one font and the second, in
  // another case, adds none.
  const std::unique_ptr<FontCache> own = OwnCache(96);
  FontCache& cache = *own;
  const int32_t before = cache.Count();
  EXPECT_EQ(cache.GetCharsetByFontName(u"Liberation Mono"), 0);
  EXPECT_EQ(cache.Count(), before + 1);
  // The question about the charset carries no size; the font made to answer it has 12 points and
  // sits at the next free index.
  EXPECT_EQ(cache.GetItem(before).SizeInPoints(), 12);
  EXPECT_EQ(cache.GetCharsetByFontName(u"liberation mono"), 0);
  EXPECT_EQ(cache.Count(), before + 1);
}

// Addresses are compared, since the point is whether it is the same cache. Unit, resolution and
// the kind of cache each separate one from another.
TEST_F(FontCacheTest, OneCachePerUnitAndResolution) {
  FontCache& first = FontCacheManager::GetFontCache(DocumentLayoutUnit::Pixel, 120);
  EXPECT_EQ(&FontCacheManager::GetFontCache(DocumentLayoutUnit::Pixel, 120), &first);
  EXPECT_NE(&FontCacheManager::GetFontCache(DocumentLayoutUnit::Pixel, 144), &first);
  EXPECT_NE(&FontCacheManager::GetVCLFontCache(DocumentLayoutUnit::Pixel, 120), &first);
  EXPECT_TRUE(first.UseOfficeFonts());
  EXPECT_FALSE(FontCacheManager::GetVCLFontCache(DocumentLayoutUnit::Pixel, 120).UseOfficeFonts());
}

// No other test here asks for a resolution of 72, so the cache may be created while all four
// threads are asking. The vector has its full size beforehand and each thread writes only its own
// slot, so the test itself needs no lock.
TEST_F(FontCacheTest, ManagerHandsOutOneCacheToConcurrentCallers) {
  std::vector<FontCache*> seen(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back(
        [&seen, i] { seen[i] = &FontCacheManager::GetFontCache(DocumentLayoutUnit::Pixel, 72); });
  }
  for (auto& t : threads) t.join();
  for (FontCache* cache : seen) EXPECT_EQ(cache, seen.front());
}

TEST_F(FontCacheTest, ReadersLookUpWhileAWriterAddsFonts) {
  FontCache& cache = FontCacheManager::GetFontCache(DocumentLayoutUnit::Pixel, 100);
  // Added before the readers start, so their lookups find a known index and the cache is never
  // empty when they read the last item.
  const int32_t known = cache.CalcFontIndex(u"DejaVu Sans", 24, {}, Script::Normal);
  std::atomic<bool> writing{true};
  std::atomic<int32_t> wrong{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      // The body runs at least once, so a reader checks something even if the writer is done
      // before it starts.
      do {
        const int32_t index = cache.CalcFontIndex(u"dejavu sans", 24, {}, Script::Normal);
        const int32_t count = cache.Count();
        // The last item is the newest one. The fonts here have 10 points or more, so a smaller
        // size would mean that the count had gone up before the font was in place.
        if (index != known || cache.GetItem(count - 1).SizeInPoints() < 10) ++wrong;
      } while (writing);
    });
  }
  std::vector<int32_t> added;
  for (int32_t size = 20; size < 36; size += 2) {
    // Italic keeps these fonts apart from the known one, even at size 24. Double sizes 20 to 34
    // give eight fonts of 10 to 17 points.
    added.push_back(cache.CalcFontIndex(u"DejaVu Sans", size, {FontStyle::Italic}, Script::Normal));
  }
  // The readers loop until this is cleared, so it has to come before the joins.
  writing = false;
  for (auto& t : readers) t.join();
  EXPECT_EQ(wrong, 0);
  for (size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(cache.GetItem(added[i]).SizeInPoints(), 10 + static_cast<float>(i));
  }
}

// The fonts are read without a lock from blocks of 64, 128, 256 ... entries: every index, on
// either side of a block's edge, reads the font added under it while more are added.
TEST_F(FontCacheTest, ItemsReadWithoutALockAcrossBlocksWhileFontsAreAdded) {
  const std::unique_ptr<FontCache> own = OwnCache(101);
  FontCache& cache = *own;
  const int32_t base = cache.Count();
  constexpr int32_t kAdded = 200;
  std::atomic<bool> writing{true};
  std::atomic<int32_t> wrong{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&] {
      do {
        const int32_t count = cache.Count();
        for (int32_t i = base; i < count; ++i) {
          // The size encodes the index: the font at base + i has i + 1 points. A reader can check
          // every entry without sharing a list with the writer.
          if (cache.GetItem(i).SizeInPoints() != static_cast<float>(i - base + 1)) ++wrong;
        }
      } while (writing);
    });
  }
  for (int32_t i = 0; i < kAdded; ++i) {
    // This thread alone adds fonts, so indexes come out in sequence without holes.
    EXPECT_EQ(cache.CalcFontIndex(u"DejaVu Sans", 2 * (i + 1), {}, Script::Normal), base + i);
  }
  writing = false;
  for (auto& t : readers) t.join();
  EXPECT_EQ(wrong, 0);
  ASSERT_EQ(cache.Count(), base + kAdded);
  // The first two blocks hold 64 + 128 = 192 entries, so 63 to 64 and 191 to 192 are steps across
  // an edge, counted from the start of the blocks. With 200 fonts the third block is in use too.
  for (const int32_t i : {63, 64, 191, 192, kAdded - 1}) {
    EXPECT_EQ(cache.GetItem(base + i).SizeInPoints(), static_cast<float>(i + 1)) << i;
  }
  // The count itself is the first index that is out of range; it throws, as a negative one does.
  EXPECT_THROW(cache.GetItem(cache.Count()), Exception);
  EXPECT_THROW(cache.GetItem(-1), Exception);
}

TEST_F(FontCacheTest, SubstituteHasTheCharacterOrIsTheSource) {
  FontCache& cache = Pixels();
  const FontCharacterSet& arial = cache.GetFontCharacterSet(u"Arial");
  EXPECT_FALSE(arial.ContainsChar(0x2654));
  EXPECT_TRUE(arial.ContainsChar(u'A'));
  const FontCharacterSet* set = nullptr;
  // The result is a family name. It is checked by asking for that family's coverage, so the test
  // does not depend on which font the system offers.
  const std::u16string substitute = cache.FindSubstituteFont(u"Arial", u'\u2654', set);
  EXPECT_NE(substitute, u"Arial");
  EXPECT_TRUE(cache.GetFontCharacterSet(substitute).ContainsChar(0x2654));
  // A noncharacter no font maps: the source name comes back and the set is untouched.
  EXPECT_EQ(cache.FindSubstituteFont(u"Arial", u'\uFDD0', set), u"Arial");
  // Still null after both searches, the one that found a font included. A caller has to go by the
  // returned name, not by the set.
  EXPECT_EQ(set, nullptr);
  EXPECT_EQ(cache.FindSubstituteFont(u"No Such Family Qw", u'\uFDD0', set), u"No Such Family Qw");
}

// The model asks through its own interface, in code points: the answers are the cache's, and a
// character beyond the BMP, which coverage does not keep, leaves the source font.
TEST_F(FontCacheTest, TheModelsQuestionsGetTheCachesAnswers) {
  FontCache& cache = Pixels();
  // The same object seen through the model's interface, whose calls take 32-bit characters and the
  // interface's own set type.
  IFontCache& model_view = cache;
  EXPECT_FALSE(model_view.GetFontCharacterSet(u"Arial").ContainsChar(U'\u2654'));
  const IFontCharacterSet* set = nullptr;
  const FontCharacterSet* own = nullptr;
  EXPECT_EQ(model_view.FindSubstituteFont(u"Arial", U'\u2654', set),
            cache.FindSubstituteFont(u"Arial", u'\u2654', own));
  // Cut to 16 bits this character would become U+F600, and the search would be for something else.
  EXPECT_EQ(model_view.FindSubstituteFont(u"Arial", U'\U0001F600', set), u"Arial");
  EXPECT_EQ(model_view.CalcFontIndex(u"Arial", 24, {FontStyle::Bold}, Script::Normal),
            cache.CalcFontIndex(u"Arial", 24, {FontStyle::Bold}, Script::Normal));
}

TEST_F(FontCacheTest, AMissingSourceTakesTheFontOfTheCharactersCodePage) {
  // Times New Roman resolves to Liberation Serif, which has the Czech r with caron.
  SetSystemAnsiCodePageOverride(1250);
  FontCache& cache = Pixels();
  const FontCharacterSet* set = nullptr;
  // The source is not installed, so there is no font to compare others with and the system code
  // page picks the family. The name comes back in upper case, and on this path the set is filled
  // in.
  EXPECT_EQ(cache.FindSubstituteFont(u"No Such Family Qw", u'\u0159', set), u"TIMES NEW ROMAN");
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->ContainsChar(0x0159));
  // An installed source skips the code page and goes by PANOSE.
  const FontCharacterSet* untouched = nullptr;
  EXPECT_NE(cache.FindSubstituteFont(u"Arial", u'\u0159', untouched), u"TIMES NEW ROMAN");
  EXPECT_EQ(untouched, nullptr);
  // The override is not part of the fixture; without this, 1250 would carry over into later tests.
  SetSystemAnsiCodePageOverride(0);
}

TEST_F(FontCacheTest, InvisibleCharactersFallBackWhereTheFontCannotDraw) {
  FontCache& cache = Pixels();
  const FontInfo& info = cache.GetItem(cache.CalcFontIndex(u"Arial", 24, {}, Script::Normal));
  EXPECT_TRUE(cache.ShouldUseDefaultFontToDrawInvisibleCharacter(info, u'\u00B6'));
  // The font is the same in both questions, so the character decides. U+0850 belongs to no Unicode
  // subrange and does not lead to the default font.
  EXPECT_FALSE(cache.ShouldUseDefaultFontToDrawInvisibleCharacter(info, u'\u0850'));
}

TEST(FontKnowledge, ListsInstalledFamiliesByUpperCaseName) {
  FontKnowledge& knowledge = FontKnowledge::Shared();
  EXPECT_TRUE(knowledge.IsTrueTypeFont(u"LIBERATION SANS"));
  EXPECT_TRUE(knowledge.IsTrueTypeFont(u"ARIAL"));
  EXPECT_FALSE(knowledge.IsTrueTypeFont(u"NO SUCH FAMILY QW"));
  const auto fonts = knowledge.CreateSystemTrueTypeFonts();
  std::vector<std::u16string> names;
  // The list is ordered by upper-case name, so the names are converted before the order is
  // checked.
  for (const TrueTypeFontInfo* font : fonts) names.push_back(UpperCaseFontName(font->FontName()));
  EXPECT_NE(std::find(names.begin(), names.end(), u"CARLITO"), names.end());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Finding equal neighbours proves that there are no duplicates only because the list was just
  // shown to be sorted.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(FontKnowledge, FamiliesWithFourFacesOfferEveryStyleNatively) {
  const TrueTypeFontInfo font(u"Liberation Sans", kTrueTypeFontType, FontCatalog::System());
  const SupportedFontStylesInfo& info = font.StylesInfo();
  using S = SupportedFontStyle;
  EXPECT_EQ(info.supported_styles,
            (SupportedFontStyles{S::Regular, S::Bold, S::Italic, S::BoldItalic}));
  for (S style : {S::Regular, S::Bold, S::Italic, S::BoldItalic}) {
    EXPECT_TRUE(info.native_styles[static_cast<size_t>(style)]);
  }
  // Underline is not a face of its own, so it is not among the native styles.
  EXPECT_FALSE(info.native_styles[static_cast<size_t>(S::Underline)]);
}

TEST(FontKnowledge, MissingStylesAreCompletedFromTheFacesFound) {
  using S = SupportedFontStyle;
  using Set = SupportedFontStyles;
  const Set all{S::Regular, S::Bold, S::Italic, S::BoldItalic};
  struct Case {
    Set found;
    Set offered;
  };
  // Regular alone, or nothing, offers all four styles, and underline plays no part. Bold with
  // italic gains bold italic but not regular, and bold italic alone gains nothing.
  const Case cases[] = {
      {{S::Italic}, {S::Regular, S::BoldItalic}},
      {{S::Bold}, {S::Regular, S::BoldItalic}},
      {{S::Regular}, all},
      {{}, all},
      {{S::Regular, S::Underline}, all},
      {{S::Bold, S::Italic}, {S::Bold, S::Italic, S::BoldItalic}},
      {{S::BoldItalic}, {S::BoldItalic}},
  };
  for (const Case& c : cases) EXPECT_EQ(CompleteSupportedStyles(c.found), c.offered);
}

// Start-up learns every installed family's characters from fontconfig without reading a font
// file; a face is opened only when a substitution weighs it by its PANOSE number.
TEST(FontKnowledge, LoadsCoverageWithoutOpeningFonts) {
  // A catalog of its own starts with no opened faces, so the counts below belong to this test
  // alone.
  const FontCatalog catalog;
  FontKnowledge knowledge(catalog);
  knowledge.CheckInitialize();
  EXPECT_EQ(catalog.OpenFaceCount(), 0u);
  // Opened through the system catalog, so it does not raise the count of the one under test. Its
  // ranges are the reference for what fontconfig reported.
  const auto face = FontCatalog::System().OpenFamily(u"DejaVu Sans");
  const FontCharacterSet from_face(FontInfo::GetFontUnicodeRanges(face.get()), Panose{});
  // The function passed along returns a null pointer, so the coverage has to come from what
  // start-up loaded.
  const FontCharacterSet& from_fontconfig = knowledge.GetFontCharacterSet(
      u"DEJAVU SANS", [] { return std::unique_ptr<FontCharacterSet>(); });
  for (char16_t c : {u'a', u'\u00E9', u'\u0416', u'\u05D0', u'\u0627', u'\u4E00', u'\uF000'})
    EXPECT_EQ(from_fontconfig.ContainsChar(c), from_face.ContainsChar(c)) << int{c};
  EXPECT_EQ(catalog.OpenFaceCount(), 0u);
  const FontCharacterSet* set = nullptr;
  const std::u16string substitute =
      knowledge.FindSubstituteFont(u"Liberation Serif", u'\u0627', set);
  EXPECT_TRUE(
      knowledge.GetFontCharacterSet(substitute, [] { return std::unique_ptr<FontCharacterSet>(); })
          .ContainsChar(u'\u0627'));
  // The substitution had to weigh candidates by PANOSE, which is read from the font files; only
  // now have faces been opened.
  EXPECT_GT(catalog.OpenFaceCount(), 0u);
}

TEST(FontKnowledge, CodePagesOfCharacters) {
  struct Case {
    char16_t character;
    uint32_t code_page;
  };
  // Each character stands for one script: Thai, Japanese kana, Chinese ideographs and Korean
  // syllables. The ideograph also exists in the Japanese and Korean code pages, but the answer for
  // it is 936.
  const Case cases[] = {{u'\u0E01', 874}, {u'\u3042', 932}, {u'\u4E00', 936}, {u'\uAC00', 949}};
  for (const Case& c : cases) EXPECT_EQ(FontLink::GetCharCodePage(c.character), c.code_page);
}

}  // namespace
}  // namespace qw
