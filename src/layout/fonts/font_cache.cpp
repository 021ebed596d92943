/*
 * Turns font requests into indexes, creating a font only when its key is not yet known. A request
 * is converted to font units, made into a key and looked up; a miss is looked up again under the
 * creation lock, built, and published by AddFontInfo. Subscript and superscript requests first
 * obtain the normal font and take their size and offset from it. GetItem then reads published
 * fonts guided only by an atomic count. The manager functions at the end choose the cache, trying
 * the one the calling thread used last before searching a locked list.
 */
#include "layout/fonts/font_cache.h"

#include "base/exception.h"
#include "base/hash.h"
#include "base/rounding.h"
#include "layout/fonts/font_knowledge.h"
#include "platform/fonts/font_catalog.h"

namespace qw {
namespace {

constexpr int32_t kCharsetQueryDoubleSize = 24;
// Goes straight to CreateFontInfo, so it is in font units, while kCharsetQueryDoubleSize passes
// through CalcFontIndex and is converted from points.
constexpr int32_t kCharacterSetQueryDoubleSize = 20;

// The script takes the lowest two bits, the style starts at bit 2 and the size at bit 6. Double
// size 24 with style 1 and script value 0 gives 24 * 64 + 4 = 1540 in the low half.
uint64_t KeyOf(std::u16string_view upper_name, int32_t double_size, uint8_t style,
               CharacterFormattingScript script) {
  // Computed unsigned: the size shift wraps in 32 bits as the key's layout expects.
  const uint32_t low = (static_cast<uint32_t>(double_size) << 6) | (uint32_t{style} << 2) |
                       static_cast<uint32_t>(script);
  // The hash is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  return (uint64_t{ElfHash(upper_name)} << 32) | low;
}

}  // namespace

uint64_t CalcFontIndexKey(std::u16string_view upper_name, int32_t double_size, FontStyles style,
                          CharacterFormattingScript script) {
  return KeyOf(upper_name, double_size, FontStylesToByte(style), script);
}

// Keys that share a hash are told apart by FontKey's operator==, which compares the whole name.
size_t FontCache::FontKeyHash::operator()(const FontKey& key) const {
  return static_cast<size_t>(KeyOf(key.upper_name, key.double_size, key.style, key.script));
}

// The measurer is built from *unit_converter_, so the converter must stay declared before it in
// the class. The knowledge is held by reference and must outlive the cache.
FontCache::FontCache(DocumentLayoutUnit unit, float dpi, bool use_office_fonts,
                     FontKnowledge& knowledge)
    : use_office_fonts_(use_office_fonts),
      knowledge_(knowledge),
      unit_converter_(DocumentLayoutUnitConverter::CreateConverter(unit, dpi)),
      measurer_(std::make_unique<FontInfoMeasurer>(*unit_converter_, knowledge.Catalog())) {
  knowledge_.CheckInitialize();
}

FontCache::~FontCache() = default;

int32_t FontCache::CalcFontIndex(std::u16string_view font_name, int32_t double_font_size,
                                 FontStyles style, CharacterFormattingScript script) {
  // The only conversion on this path: the functions called below take font units, and converting
  // again would scale the size twice.
  const int32_t size = unit_converter_->PointsToFontUnits(double_font_size);
  switch (script) {
    case CharacterFormattingScript::Subscript:
      return CalcSubscriptFontIndex(font_name, size, style);
    case CharacterFormattingScript::Superscript:
      return CalcSuperscriptFontIndex(font_name, size, style);
    case CharacterFormattingScript::Normal:
      break;
  }
  return CalcNormalFontIndex(font_name, size, style);
}

int32_t FontCache::GetSubscriptFontSize(const FontInfo& base_font_info) const {
  return RoundHalfEvenToInt32(base_font_info.SubscriptSize().cy *
                              double{unit_converter_->FontSizeScale()});
}

int32_t FontCache::GetSuperscriptFontSize(const FontInfo& base_font_info) const {
  return RoundHalfEvenToInt32(base_font_info.SuperscriptSize().cy *
                              double{unit_converter_->FontSizeScale()});
}

int32_t FontCache::CalcSubscriptFontIndex(std::u16string_view font_name, int32_t double_size,
                                          FontStyles style) {
  return CalcDerivedFontIndex(font_name, double_size, style, CharacterFormattingScript::Subscript);
}

int32_t FontCache::CalcSuperscriptFontIndex(std::u16string_view font_name, int32_t double_size,
                                            FontStyles style) {
  return CalcDerivedFontIndex(font_name, double_size, style,
                              CharacterFormattingScript::Superscript);
}

int32_t FontCache::CalcNormalFontIndex(std::u16string_view font_name, int32_t double_font_size,
                                       FontStyles style) {
  return GetFontIndex(font_name, double_font_size, style, CharacterFormattingScript::Normal);
}

// The normal font is fetched before FindOrAddFontInfo takes the creation lock. Fetching it inside
// the callback would lock the same non-recursive mutex twice on one thread.
int32_t FontCache::CalcDerivedFontIndex(std::u16string_view font_name, int32_t double_size,
                                        FontStyles style, CharacterFormattingScript script) {
  const int32_t base =
      GetFontIndex(font_name, double_size, style, CharacterFormattingScript::Normal);
  const FontInfo& base_info = GetItem(base);
  const bool subscript = script == CharacterFormattingScript::Subscript;
  const int32_t size =
      subscript ? GetSubscriptFontSize(base_info) : GetSuperscriptFontSize(base_info);
  // The derived size is a whole number, so its double size is even: 8 becomes 16. The script in
  // the key keeps this font apart from a normal font of the same name, size and style.
  const FontKey key{UpperCaseFontName(font_name), 2 * size, FontStylesToByte(style), script};
  return FindOrAddFontInfo(key, [&] {
    // The offsets are settled before the font is published: readers never see them change.
    auto info = CreateFontInfo(font_name, 2 * size, style);
    if (subscript) {
      info->CalculateSubscriptOffset(base_info);
    } else {
      info->CalculateSuperscriptOffset(base_info);
    }
    // Leads GetBaseFontInfo back to the normal font.
    info->SetBaseFontIndex(base);
    return info;
  });
}

std::optional<int32_t> FontCache::FindFontIndex(const FontKey& key) const {
  std::shared_lock lock(items_mutex_);
  const auto found = index_hash_.find(key);
  if (found == index_hash_.end()) return std::nullopt;
  return found->second;
}

// Spellings that differ only in case share one key and one font, which is created with the
// spelling of the first request.
int32_t FontCache::GetFontIndex(std::u16string_view font_name, int32_t double_size,
                                FontStyles style, CharacterFormattingScript script) {
  const FontKey key{UpperCaseFontName(font_name), double_size, FontStylesToByte(style), script};
  return FindOrAddFontInfo(key, [&] { return CreateFontInfo(font_name, double_size, style); });
}

int32_t FontCache::FindOrAddFontInfo(const FontKey& key,
                                     const std::function<std::unique_ptr<FontInfo>()>& create) {
  if (const auto found = FindFontIndex(key)) return *found;
  std::lock_guard lock(creation_mutex_);
  // Another thread may have added this font while this one waited for the lock. Without the second
  // look the font would enter items_ twice, while the hash kept only the first index.
  if (const auto found = FindFontIndex(key)) return *found;
  // The callback runs under the creation lock but not items_mutex_, so lookups of existing fonts
  // go on meanwhile. It must not request a font from this cache. If it throws, nothing has been
  // published.
  return AddFontInfo(key, create());
}

std::unique_ptr<FontInfo> FontCache::CreateFontInfo(std::u16string_view font_name,
                                                    int32_t double_size, FontStyles style) const {
  return std::make_unique<FontInfo>(*measurer_, std::u16string(font_name), double_size, style,
                                    FontParameterOptions{.is_office_font = use_office_fonts_});
}

// The pointer and charset are taken from `info` before it is moved into items_, which then owns
// the font; the move leaves the font's address unchanged.
int32_t FontCache::AddFontInfo(const FontKey& key, std::unique_ptr<FontInfo> info) {
  std::unique_lock lock(items_mutex_);
  const auto index = static_cast<int32_t>(items_.size());
  // Indexes 0..63 fall in block 0 and 64..191 in block 1; index 200 lands in block 2 at offset 200
  // - 192 = 8.
  const PublishedSlot slot = PublishedSlotOf(index);
  // Checked before any table is touched, so a full cache stays as it was.
  if (slot.block >= kBlockCount) ThrowListIndexError(index);
  std::unique_ptr<const FontInfo*[]>& block = published_blocks_[static_cast<size_t>(slot.block)];
  // A block is allocated when its first index arrives: 64 entries for block 0, 128 for block 1.
  if (!block) block = std::make_unique<const FontInfo*[]>(size_t{kFirstBlockSize} << slot.block);
  block[static_cast<size_t>(slot.offset)] = info.get();
  charsets_[key.upper_name] = info->Charset();
  items_.push_back(std::move(info));
  index_hash_.emplace(key, index);
  // Must stay the last write. The release pairs with the acquire in GetItem: a thread that sees
  // the new count also sees the block and the entry behind it.
  published_count_.store(index + 1, std::memory_order_release);
  return index;
}

int32_t FontCache::Count() const { return published_count_.load(std::memory_order_acquire); }

const FontInfo& FontCache::GetItem(int32_t index) const {
  // The count is also the guard for the read below: an index at or past it may point to a block
  // not yet allocated.
  if (index < 0 || index >= published_count_.load(std::memory_order_acquire))
    ThrowListIndexError(index);
  const PublishedSlot slot = PublishedSlotOf(index);
  return *published_blocks_[static_cast<size_t>(slot.block)][static_cast<size_t>(slot.offset)];
}

int32_t FontCache::GetCharsetByFontName(std::u16string_view font_name) {
  const std::u16string upper = UpperCaseFontName(font_name);
  // The shared lock ends when the lambda returns. It must be free before the font is created,
  // because AddFontInfo takes the same mutex exclusively.
  auto stored = [&]() -> std::optional<int32_t> {
    std::shared_lock lock(items_mutex_);
    const auto found = charsets_.find(upper);
    if (found == charsets_.end()) return std::nullopt;
    return found->second;
  };
  if (const auto charset = stored()) return *charset;
  // Called for its side effect: publishing the font stores its charset under the name. The
  // returned index is not needed.
  CalcFontIndex(upper, kCharsetQueryDoubleSize, {}, CharacterFormattingScript::Normal);
  // 1 is the answer if the name still has no entry.
  return stored().value_or(1);
}

const FontCharacterSet& FontCache::GetFontCharacterSet(std::u16string_view font_name) {
  return knowledge_.GetFontCharacterSet(UpperCaseFontName(font_name),
                                        [&] { return CreateFontCharacterSet(font_name); });
}

std::unique_ptr<FontCharacterSet> FontCache::CreateFontCharacterSet(
    std::u16string_view font_name) const {
  // A temporary font info: it gets no index and no charset entry, and is destroyed on return.
  const auto info = CreateFontInfo(font_name, kCharacterSetQueryDoubleSize, {});
  return std::make_unique<FontCharacterSet>(GetFontCharacterRanges(*info), info->GetPanose());
}

std::vector<FontCharacterRange> FontCache::GetFontCharacterRanges(const FontInfo& font_info) {
  return FontInfo::GetFontUnicodeRanges(font_info.Face());
}

std::u16string FontCache::FindSubstituteFont(std::u16string_view source_font_name,
                                             char16_t character,
                                             const FontCharacterSet*& font_character_set) {
  return knowledge_.FindSubstituteFont(source_font_name, character, font_character_set);
}

std::u16string FontCache::FindSubstituteFont(std::u16string_view source_font_name,
                                             char32_t character,
                                             const IFontCharacterSet*& font_character_set) {
  // Returns before the cast, which would cut U+1F600 down to U+F600. The caller's character set
  // pointer is left as it was.
  if (character > 0xFFFF) return std::u16string(source_font_name);
  const FontCharacterSet* found = nullptr;
  std::u16string name =
      FindSubstituteFont(source_font_name, static_cast<char16_t>(character), found);
  // The pointer is replaced only when a set was found, so the caller's earlier value survives a
  // failed search.
  if (found) font_character_set = found;
  return name;
}

bool FontCache::ShouldUseDefaultFontToDrawInvisibleCharacter(const FontInfo& font_info,
                                                             char16_t character) const {
  return font_info.CanDrawCharacter(UnicodeRangeInfo::Shared(), character);
}

// A negative index marks a font that is its own base. Otherwise the container must supply the
// cache that created this font, as the index means nothing in another one.
const FontInfo& FontInfo::GetBaseFontInfo(const IFontsContainer& container) const {
  if (base_font_index_ < 0) return *this;
  return container.GetFontCache().GetItem(base_font_index_);
}

// For a subscript or superscript font this is the value of the normal font, not that of the
// smaller one.
int32_t FontInfo::GetBaseAscentAndFree(const IFontsContainer& container) const {
  return GetBaseFontInfo(container).AscentAndFree();
}

int32_t FontInfo::GetBaseDescent(const IFontsContainer& container) const {
  return GetBaseFontInfo(container).Descent();
}

namespace {

// The mutex guards the vector. The caches are held by pointer, so references already handed out
// stay valid when the vector grows.
struct CacheList {
  std::mutex mutex;
  std::vector<std::unique_ptr<FontCache>> caches;
};

// The cache a thread found last in one list: asked for every box laid out, nearly always for
// that one. The caches live as long as the program, and the first that fits a unit and
// resolution stays the first.
struct FoundCache {
  DocumentLayoutUnit unit{};
  float dpi = 0;
  // Null until the first find. Callers test it first, because the default unit and resolution
  // could equal a real request.
  FontCache* cache = nullptr;
};

// Out of line, so that the common path in the callers stays a few instructions.
[[gnu::noinline]] FontCache& FindCacheIn(CacheList& list, FoundCache& last, DocumentLayoutUnit unit,
                                         float dpi, bool use_office_fonts) {
  const auto wanted = DocumentLayoutUnitConverter::CreateConverter(unit, dpi);
  // Held over both the search and the creation; otherwise two threads could miss together and add
  // two caches for one converter.
  std::lock_guard lock(list.mutex);
  FontCache* found = nullptr;
  for (const auto& cache : list.caches) {
    if (cache->UnitConverter().Equals(wanted.get())) {
      found = cache.get();
      break;
    }
  }
  if (found == nullptr) {
    list.caches.push_back(
        std::make_unique<FontCache>(unit, dpi, use_office_fonts, FontKnowledge::Shared()));
    found = list.caches.back().get();
  }
  // Stores the unit and resolution as requested, since the callers compare exactly these before
  // coming here.
  last = {unit, dpi, found};
  return *found;
}

// A list apart from PlainCaches, because FindCacheIn compares only converters and would not notice
// a different office-font setting.
CacheList& OfficeCaches() {
  static CacheList office;
  return office;
}

CacheList& PlainCaches() {
  static CacheList plain;
  return plain;
}

}  // namespace

FontCache& FontCacheManager::GetOfficeFontCache(DocumentLayoutUnit unit, float dpi) {
  // One per thread, so the test below needs no lock.
  thread_local FoundCache last;
  if (last.cache != nullptr && last.unit == unit && last.dpi == dpi) return *last.cache;
  return FindCacheIn(OfficeCaches(), last, unit, dpi, true);
}

FontCache& FontCacheManager::GetVCLFontCache(DocumentLayoutUnit unit, float dpi) {
  // A different variable from the one in GetOfficeFontCache, so a cache remembered there is never
  // returned here.
  thread_local FoundCache last;
  if (last.cache != nullptr && last.unit == unit && last.dpi == dpi) return *last.cache;
  return FindCacheIn(PlainCaches(), last, unit, dpi, false);
}

}  // namespace qw
