#include "layout/fonts/text_measurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/fonts/font_cache.h"

namespace qw {
namespace {

// Fonts at 12 pt in documents (1/300 inch): 50 layout units per em.
const FontInfo& DocumentFont(std::u16string_view name, int32_t double_size = 24) {
  FontCache& cache = FontCacheManager::GetFontCache(DocumentLayoutUnit::Document, 96);
  return cache.GetItem(
      cache.CalcFontIndex(name, double_size, {}, CharacterFormattingScript::Normal));
}

// A measurer that counts how often it shapes, and can be told to fail.
class CountingMeasurer : public CustomBoxMeasurer {
 public:
  mutable int shaped = 0;
  bool fail = false;

 protected:
  std::optional<ShapedText> Shape(std::u16string_view text,
                                  const FontInfo& font_info) const override {
    ++shaped;
    if (fail) return std::nullopt;
    return CustomBoxMeasurer::Shape(text, font_info);
  }
};

// Expected values come from `hb-shape` on the pinned font files (glyph ids, clusters and advances
// in design units, 2048 per em), converted to 50 units per em.
TEST(TextMeasurer, ShapingAgreesWithHarfBuzzWithKerningAndLigatures) {
  const struct {
    const char* what;
    std::u16string_view font;
    std::u16string text;
    std::vector<uint32_t> glyphs;
    std::vector<int32_t> carets;
    int32_t width;
  } cases[] = {
      {"ffi ligature", u"Carlito", u"office", {111, 76, 49, 59}, {0, 26, 26, 26, 67, 88}, 113},
      {"kerning",
       u"Liberation Sans",
       u"AVAWAY Type",
       {36, 57, 36, 58, 36, 60, 3, 55, 92, 83, 72},
       {0, 30, 59, 91, 136, 166, 198, 211, 239, 264, 292},
       320},
      {"fi ligature", u"DejaVu Serif", u"fit", {3315, 87}, {0, 0, 33}, 53},
      {"metric alias",
       u"Arial",
       u"AVAWAY Type",
       {36, 57, 36, 58, 36, 60, 3, 55, 92, 83, 72},
       {0, 30, 59, 91, 136, 166, 198, 211, 239, 264, 292},
       320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CustomBoxMeasurer measurer;
    const FontInfo& font = DocumentFont(c.font);
    ASSERT_EQ(font.EmHeight(), 50);
    const TextViewInfo& info = measurer.GetTextViewInfo(c.text, font);
    EXPECT_EQ(info.Glyphs(), c.glyphs);
    EXPECT_EQ(info.CaretPositions(), c.carets);
    EXPECT_EQ(info.GetSize(), (Size{c.width, font.Ascent() + font.Descent()}));
    int32_t sum = 0;
    for (int32_t w : info.CharacterWidths()) sum += w;
    EXPECT_EQ(sum, c.width);
  }
}

TEST(TextMeasurer, TextIsMeasuredOncePerFontInfo) {
  CountingMeasurer measurer;
  const FontInfo& carlito = DocumentFont(u"Carlito");
  const Size first = measurer.MeasureText(u"office", carlito);
  EXPECT_EQ(measurer.MeasureText(u"office", carlito), first);
  EXPECT_EQ(measurer.shaped, 1);
  // The same face at another size is another font info: measured again.
  measurer.MeasureText(u"office", DocumentFont(u"Carlito", 26));
  EXPECT_EQ(measurer.shaped, 2);
  measurer.OnLayoutUnitChanged();
  measurer.MeasureText(u"office", carlito);
  EXPECT_EQ(measurer.shaped, 3);
  measurer.OnDocumentLoaded();
  EXPECT_EQ(measurer.GetTextViewInfoCache().Count(), 0);
}

// A word typed letter by letter is measured at every length: the long lengths are not kept, so
// the cache does not fill with them, and the last one is still measured once.
TEST(TextMeasurer, TextsLongerThanTheCachedOnesAreMeasuredOutsideTheCache) {
  CountingMeasurer measurer;
  const FontInfo& carlito = DocumentFont(u"Carlito");
  const std::u16string longest(CustomBoxMeasurer::kLongestCachedText, u'w');
  measurer.MeasureText(longest, carlito);
  EXPECT_EQ(measurer.GetTextViewInfoCache().Count(), 1);
  const std::u16string longer = longest + u'w';
  const Size size = measurer.MeasureText(longer, carlito);
  EXPECT_EQ(measurer.MeasureText(longer, carlito), size);
  EXPECT_EQ(measurer.shaped, 2);
  EXPECT_EQ(measurer.GetTextViewInfoCache().Count(), 1);
  EXPECT_EQ(size, measurer.CreateTextViewInfo(longer, carlito)->GetSize());
}

TEST(TextMeasurer, LigatureCharactersShareTheGlyphRectangle) {
  CustomBoxMeasurer measurer;
  const struct {
    int32_t double_size;
    int32_t first, second;
  } cases[] = {{24, 13, 13}, {26, 15, 14}};
  for (const auto& c : cases) {
    const FontInfo& carlito = DocumentFont(u"Carlito", c.double_size);
    const int32_t width = measurer.MeasureText(u"fi", carlito).cx;
    ASSERT_EQ(width, c.first + c.second);
    const std::vector<Rect> rects =
        measurer.MeasureCharactersBounds(u"fi", carlito, {100, 5, 100 + width, 25});
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (Rect{100, 5, 100 + c.first, 25}));
    EXPECT_EQ(rects[1], (Rect{100 + c.first, 5, 100 + width, 25}));
  }
}

TEST(TextMeasurer, CharacterRectanglesFollowTheCarets) {
  CustomBoxMeasurer measurer;
  const std::vector<Rect> rects =
      measurer.MeasureCharactersBounds(u"fit", DocumentFont(u"DejaVu Serif"), {0, 0, 60, 10});
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], (Rect{0, 0, 17, 10}));
  EXPECT_EQ(rects[1], (Rect{17, 0, 33, 10}));
  EXPECT_EQ(rects[2], (Rect{33, 0, 60, 10}));  // the last one reaches the given right edge
}

TEST(TextMeasurer, FitCountsStopAtTheFirstClusterThatDoesNotFit) {
  CustomBoxMeasurer measurer;
  const FontInfo& carlito = DocumentFont(u"Carlito");
  // "office": o ends at 26, the ffi ligature at 67, c at 88, e at 113.
  const struct {
    int32_t max_width, fit;
  } cases[] = {{-1, 0}, {0, 0}, {25, 0}, {26, 1}, {66, 1}, {67, 4}, {112, 5}, {113, 6}, {500, 6}};
  for (const auto& c : cases)
    EXPECT_EQ(measurer.FindLengthToFit(u"office", carlito, c.max_width), c.fit) << c.max_width;
}

// A right-to-left word's carets are rounded from its visual left, its end, so the widths they
// give its start change with the text after it. The fit is the start's own width: the same in any
// length of the word, and the longest start that measured alone fits.
TEST(TextMeasurer, ARightToLeftWordFitsTheSameStartWhateverFollowsIt) {
  CustomBoxMeasurer measurer;
  const struct {
    const char* name;
    std::u16string_view letters;
    // Hebrew letters keep their shapes at the cut; Arabic ones take their final forms there, so
    // only the Hebrew start measured alone is as wide as inside the word.
    bool shaped_alone_alike;
  } scripts[] = {
      {"Hebrew", u"\u05d0\u05d1\u05d2\u05d3\u05d4\u05d5\u05d6\u05d7\u05d8\u05d9\u05db\u05dc", true},
      {"Arabic", u"\u0627\u0628\u062a\u062b\u062c\u062d\u062e\u062f\u0631\u0633\u0644\u0645",
       false},
  };
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.name);
    const FontInfo& font = DocumentFont(u"DejaVu Sans");
    std::u16string word;
    for (uint32_t state = 1; word.size() < 1000;) {
      state = state * 1103515245u + 12345u;
      word += script.letters[(state >> 16) % script.letters.size()];
    }
    // Each width is that of a start measured alone: the carets of a longer text put it a unit
    // wider or narrower for some of them, depending on the text after it.
    for (int32_t letters = 1; letters <= 60; ++letters) {
      const int32_t max_width = measurer.MeasureText(word.substr(0, letters), font).cx;
      const int32_t fit = measurer.FindLengthToFit(word.substr(0, 80), font, max_width);
      if (script.shaped_alone_alike) {
        EXPECT_EQ(fit, letters) << "width " << max_width;
      }
      for (const size_t length : {size_t{150}, size_t{301}, size_t{1000}})
        EXPECT_EQ(measurer.FindLengthToFit(word.substr(0, length), font, max_width), fit)
            << "width " << max_width << ", length " << length;
    }
  }
}

TEST(TextMeasurer, TextThatCannotBeShapedTakesCharacterAdvancesAndLineSpacing) {
  CountingMeasurer measurer;
  measurer.fail = true;
  const FontInfo& carlito = DocumentFont(u"Carlito");
  const Size size = measurer.MeasureText(u"office", carlito);
  // Without ligatures: o f f i c e each at its own advance.
  EXPECT_GT(size.cx, 113);
  EXPECT_EQ(size.cy, carlito.LineSpacing());
  EXPECT_GT(size.cy, 0);
}

TEST(TextMeasurer, LongTextsKeepTheirFullWidth) {
  CustomBoxMeasurer measurer;
  const std::u16string text(5000, u'W');  // 5000 x 1822 / 2048 x 50 units: far beyond 16 bits
  const TextViewInfo& info = measurer.GetTextViewInfo(text, DocumentFont(u"Carlito"));
  EXPECT_EQ(info.GetSize().cx, 222412);
  EXPECT_EQ(info.GetSize().cx, info.CaretPositions().back() + info.CharacterWidths().back());
}

// The cache is bounded by what its entries take, not by their count: long texts push out the
// least recently used ones, and a text looked up stays while others go.
TEST(TextMeasurer, CacheIsBoundedByBytesAndDropsTheLeastRecentlyUsed) {
  constexpr size_t kBudget = size_t{2} << 20;  // the default's behaviour, at a test's size
  TextViewInfoCache cache(kBudget);
  const FontInfo& carlito = DocumentFont(u"Carlito");
  CustomBoxMeasurer measurer;
  const std::u16string long_text(20'000, u'w');
  const auto text_of = [&](int i) {
    return std::u16string(1, static_cast<char16_t>(0x4E00 + i)) + long_text;
  };
  // Measured once; the others are copies, as shaping them all would only cost time.
  const std::unique_ptr<TextViewInfo> measured = measurer.CreateTextViewInfo(text_of(0), carlito);
  const auto copy = [&] { return std::make_unique<TextViewInfo>(*measured); };
  const TextViewInfo& first = cache.AddTextViewInfo(text_of(0), carlito, copy());
  EXPECT_EQ(first.GlyphCount(), 20'001);
  const size_t per_text = cache.Bytes();
  EXPECT_GT(per_text, 20'000u * (2 + 4 + 4 + 4));  // the text and its three arrays at least
  const int fit = static_cast<int>(kBudget / per_text);
  for (int i = 1; i < 30; ++i) {
    cache.AddTextViewInfo(text_of(i), carlito, copy());
    EXPECT_NE(cache.TryGetTextViewInfo(text_of(0), carlito), nullptr) << "kept by its use";
    EXPECT_LE(cache.Bytes(), kBudget);
  }
  EXPECT_EQ(cache.Count(), fit);
  EXPECT_EQ(cache.TryGetTextViewInfo(text_of(1), carlito), nullptr);
  EXPECT_NE(cache.TryGetTextViewInfo(text_of(29), carlito), nullptr);
  cache.Clear();
  EXPECT_EQ(cache.Bytes(), 0u);
}

// A symbol font's codes are measured at the glyphs its stand-in face has for them, never at the
// missing glyph: the low byte where the face keeps the font's layout, else the character.
TEST(TextMeasurer, SymbolFontCodesAreMeasuredAtTheStandInsGlyphs) {
  CustomBoxMeasurer measurer;
  for (const auto& [family, code] :
       {std::pair{u"Symbol", u"\uF0B7"}, std::pair{u"Symbol", u"\uF061"},
        std::pair{u"Wingdings", u"\uF0A7"}}) {
    const FontInfo& font = DocumentFont(family);
    SCOPED_TRACE(static_cast<int>(code[0]));
    if (font.SymbolSubstitution() == SymbolFontEncoding::None) continue;  // a real symbol face
    const std::u16string shown = font.DisplayText(code);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0], code[0]);
    const TextViewInfo& coded = measurer.GetTextViewInfo(code, font);
    ASSERT_EQ(coded.Glyphs().size(), 1u);
    EXPECT_NE(coded.Glyphs()[0], 0u);
    EXPECT_EQ(coded.Glyphs(), measurer.GetTextViewInfo(shown, font).Glyphs());
  }
  // Other fonts keep their text.
  EXPECT_EQ(DocumentFont(u"Carlito").DisplayText(u"\uF0B7a"), u"\uF0B7a");
}

TEST(SymbolFontCharacters, CodesAndLowBytesMapAndTheRestStays) {
  struct Case {
    SymbolFontEncoding encoding;
    char16_t code;
    char16_t shown;
  };
  using E = SymbolFontEncoding;
  for (const Case c : {Case{E::Symbol, 0xF0B7, 0x2022}, Case{E::Symbol, 0xB7, 0x2022},
                       Case{E::Symbol, 0xF061, 0x03B1}, Case{E::Symbol, 0xF0F0, 0xF0F0},
                       Case{E::Symbol, 0xF01F, 0xF01F}, Case{E::Symbol, 0x0100, 0x0100},
                       Case{E::Wingdings, 0xF0FC, 0x2714}, Case{E::Wingdings, 0xF06C, 0x25CF},
                       Case{E::None, 0xF0B7, 0xF0B7}}) {
    EXPECT_EQ(SymbolFontCharacter(c.encoding, c.code), c.shown) << static_cast<int>(c.code);
  }
  EXPECT_EQ(SymbolFontEncodingOf(u"SYMBOL"), E::Symbol);
  EXPECT_EQ(SymbolFontEncodingOf(u"wingdings"), E::Wingdings);
  EXPECT_EQ(SymbolFontEncodingOf(u"Wingdings 2"), E::None);
}

TEST(TextViewInfoCache, HashesTheTextAndTheFontInfosAddress) {
  const auto* at_4096 = reinterpret_cast<const FontInfo*>(uintptr_t{0x1000});
  const struct {
    std::u16string text;
    const FontInfo* font_info;
    uint32_t hash;
  } cases[] = {
      {u"", at_4096, 0x4200},  // (0x1000 >> 3) * 33; an empty text hashes to 0
      {u"a", at_4096, 0x2CF66449},
      {u"office", at_4096, 0xB1E4C596},
      {u"abc", nullptr, 0xDAFE549E},
  };
  for (const auto& c : cases) EXPECT_EQ(TextViewInfoCache::CalcHash(c.text, c.font_info), c.hash);
}

TEST(SplitRect, FirstPartsTakeTheRemainder) {
  const std::vector<Rect> parts = SplitRectHorizontally({10, 0, 21, 5}, 3);
  EXPECT_EQ(parts, (std::vector<Rect>{{10, 0, 14, 5}, {14, 0, 18, 5}, {18, 0, 21, 5}}));
}

}  // namespace
}  // namespace qw
