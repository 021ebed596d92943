/*
 * Builds the list of installed TrueType families and their character sets on a loader thread, then
 * answers name, style and substitution queries from them. The constructor starts Load, which fills
 * both maps under one lock and then fulfils a promise; readers wait on that promise before they
 * touch the family list. From then on the family list no longer changes and is read without a
 * lock, while the character sets can still grow and stay behind their mutex. Names that are not in
 * the list are resolved through the catalog and the answers kept under a second mutex. Styles are
 * worked out per family on first request.
 */
#include "layout/fonts/font_knowledge.h"

#include <climits>

#include "base/code_page.h"
#include "layout/fonts/font_info.h"
#include "platform/fonts/device_context.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"

namespace qw {
namespace {

// The characters come from fontconfig's record of them; the font file is opened only when its
// PANOSE number is wanted (a substitution that weighs this font), so that start-up does not read
// every installed font (a CJK collection alone is megabytes).
std::unique_ptr<FontCharacterSet> LoadFontCharacterSet(const FontCatalog& catalog,
                                                       const std::u16string& family) {
  const auto coverage = catalog.CharacterRanges(family);
  if (coverage.empty()) return nullptr;
  // `family` is captured by value because the set keeps this function after the call returns;
  // `catalog` is captured by reference and so must outlive the set.
  const auto panose = [&catalog, family]() -> Panose {
    try {
      const auto face = catalog.OpenFamily(family);
      return face ? face->Metrics().panose : Panose{};
    } catch (const FontError&) {
      return Panose{};  // an unreadable font is compared as "any"
    }
  };
  return std::make_unique<FontCharacterSet>(FontInfo::ToFontCharacterRanges(coverage), panose);
}

struct CodePageFont {
  uint32_t low_code_page;
  uint32_t hi_code_page;
  const char16_t* font;
};

// Both ends of a range are included and the first match wins: code page 1252 falls in 1250 to 1259
// and gives TIMES NEW ROMAN, while 1200 matches no entry and gives null.
constexpr CodePageFont kCodePageFonts[] = {
    {874, 874, u"TAHOMA"},   {932, 932, u"MS MINCHO"},   {936, 936, u"MS SONG"},
    {949, 949, u"GULIMCHE"}, {950, 950, u"NEW MINGLIU"}, {1250, 1259, u"TIMES NEW ROMAN"},
};

const char16_t* CodePageCandidate(uint32_t code_page) {
  for (const CodePageFont& entry : kCodePageFonts) {
    if (code_page >= entry.low_code_page && code_page <= entry.hi_code_page) return entry.font;
  }
  return nullptr;
}

struct CharacterCodePage {
  char16_t low;
  char16_t hi;
  uint32_t code_page;
};

// The ranges are inclusive and do not overlap, so their order does not matter. U+3042 gives 932,
// and the ideograph U+4E00 gives 936 whatever language the text is in.
constexpr CharacterCodePage kCharacterCodePages[] = {
    {0x0E00, 0x0E7F, 874}, {0x1100, 0x11FF, 949}, {0x3040, 0x30FF, 932}, {0x3100, 0x312F, 950},
    {0x3130, 0x318F, 949}, {0x4E00, 0x9FFF, 936}, {0xAC00, 0xD7AF, 949}, {0xFF65, 0xFF9F, 932},
};

}  // namespace

uint32_t FontLink::GetCharCodePage(char16_t character) {
  for (const CharacterCodePage& entry : kCharacterCodePages) {
    if (character >= entry.low && character <= entry.hi) return entry.code_page;
  }
  return static_cast<uint32_t>(SystemAnsiCodePage());
}

// The thread starts inside the initialiser list, so `loader_` has to stay the last member: Load
// uses the maps, the mutexes, the promise and `stop_`, which must all be constructed by then.
FontKnowledge::FontKnowledge(const FontCatalog& catalog)
    : catalog_(catalog),
      loaded_(loaded_promise_.get_future().share()),
      loader_([this](std::stop_token stop) { Load(std::move(stop)); }) {}

FontKnowledge::~FontKnowledge() {
  // Load checks for the stop between families, so the join waits at most for the step in hand. It
  // has to end before the members it uses are destroyed.
  loader_.request_stop();
  if (loader_.joinable()) loader_.join();
}

FontKnowledge& FontKnowledge::Shared() {
  static FontKnowledge knowledge(FontCatalog::System());
  return knowledge;
}

bool FontKnowledge::EnumTrueTypeFontsProc(const EnumeratedFace& font) {
  if (!font.true_type) return CanContinue();
  std::u16string key = UpperCaseFontName(font.face_name);
  // The first face met for a family settles its name and flags; later faces with the same key are
  // skipped. Every path returns CanContinue(), so a stop request also ends the enumeration.
  if (key.empty() || key.front() == u'@' || true_type_fonts_.contains(key)) return CanContinue();
  int32_t font_type = kTrueTypeFontType;
  // The flags add up: a fixed-pitch symbol font gets 4 + 0x100 + 0x200 = 0x304.
  if (font.charset == kSymbolCharset) font_type |= 0x100;
  if (font.fixed_pitch) font_type |= 0x200;
  true_type_fonts_.emplace(std::move(key),
                           std::make_unique<TrueTypeFontInfo>(font.face_name, font_type, catalog_));
  return CanContinue();
}

void FontKnowledge::EnumerateFontFamiliesOnDC() {
  EnumerateFontFaces(catalog_, u"",
                     [this](const EnumeratedFace& font) { return EnumTrueTypeFontsProc(font); });
}

void FontKnowledge::Load(std::stop_token stop) {
  std::lock_guard lock(character_sets_mutex_);
  // Set before the first CanContinue(), since a default stop token never reports a stop.
  stop_ = std::move(stop);
  EnumerateFontFamiliesOnDC();
  for (const auto& [key, font] : true_type_fonts_) {
    if (!CanContinue()) break;
    // GetFontCharacterSet does not wait for the loader, so a caller may have stored a set under
    // this name before the lock was taken. References to that set are already handed out, so it
    // must not be replaced.
    if (character_sets_.contains(key)) continue;
    if (auto set = LoadFontCharacterSet(catalog_, font->FontName())) {
      character_sets_[key] = std::move(set);
    }
  }
  // Reached after a stop as well, so that waiting threads are released; the lists may then be
  // incomplete.
  loaded_promise_.set_value();
}

// The wait also makes the loader's writes visible to the caller. Calling this on the loader
// thread, or while holding `character_sets_mutex_`, could block forever, because Load needs that
// mutex to finish.
void FontKnowledge::CheckInitialize() const { loaded_.wait(); }

bool FontKnowledge::IsTrueTypeFont(std::u16string_view upper_name) const {
  return !InstalledFamilyKey(std::u16string(upper_name)).empty();
}

// A metric-compatible alias (ARIAL -> LIBERATION SANS) stands for the family it resolves to.
std::u16string FontKnowledge::InstalledFamilyKey(const std::u16string& upper_name) const {
  CheckInitialize();
  if (true_type_fonts_.contains(upper_name)) return upper_name;
  {
    std::lock_guard lock(installed_keys_mutex_);
    if (const auto known = installed_keys_.find(upper_name); known != installed_keys_.end())
      return known->second;
  }
  // The catalog is asked without the lock, so two threads may look up the same name at once;
  // emplace then keeps the first answer. An empty key means "not installed" and is remembered too.
  std::u16string key;
  if (catalog_.IsInstalled(upper_name)) {
    const auto found = catalog_.Find(upper_name);
    if (found) key = UpperCaseFontName(found->family);
  }
  std::lock_guard lock(installed_keys_mutex_);
  return installed_keys_.emplace(upper_name, std::move(key)).first->second;
}

std::vector<const TrueTypeFontInfo*> FontKnowledge::CreateSystemTrueTypeFonts() const {
  CheckInitialize();
  std::vector<const TrueTypeFontInfo*> fonts;
  fonts.reserve(true_type_fonts_.size());
  for (const auto& entry : true_type_fonts_) fonts.push_back(entry.second.get());
  return fonts;
}

SupportedFontStyles CompleteSupportedStyles(SupportedFontStyles found) {
  using S = SupportedFontStyle;
  if (found == SupportedFontStyles{S::Italic} || found == SupportedFontStyles{S::Bold}) {
    return {S::Regular, S::BoldItalic};
  }
  // {Regular} alone, or no style at all, yields all four; {Bold, Italic} without Regular falls
  // through and only gains BoldItalic.
  if (found.Empty() || found.Contains(S::Regular)) {
    return {S::Regular, S::Bold, S::Italic, S::BoldItalic};
  }
  return found | SupportedFontStyles{S::BoldItalic};
}

TrueTypeFontInfo::TrueTypeFontInfo(std::u16string font_name, int32_t font_type,
                                   const FontCatalog& catalog)
    : font_name_(std::move(font_name)), font_type_(font_type), catalog_(catalog) {}

const SupportedFontStylesInfo& TrueTypeFontInfo::StylesInfo() const {
  // Concurrent first readers wait for a single calculation. If it throws, the flag stays unset and
  // the next call tries again.
  std::call_once(supported_styles_calculated_,
                 [this] { supported_styles_ = CalculateStylesInfo(); });
  return supported_styles_;
}

// One face the family enumerates: the styles it has natively.
bool EnumSupportedStylesProc(const EnumeratedFace& font, SupportedFontStylesInfo& info) {
  using S = SupportedFontStyle;
  SupportedFontStyles styles;
  // A bold italic face counts as BoldItalic only, not as Bold or Italic too; Regular is recorded
  // only for a face with none of the other styles.
  if (font.italic && font.weight >= kBoldWeight) {
    styles.Include(S::BoldItalic);
  } else {
    if (font.weight >= kBoldWeight) styles.Include(S::Bold);
    if (font.italic) styles.Include(S::Italic);
  }
  if (font.underline) styles.Include(S::Underline);
  if (font.strike_out) styles.Include(S::Strikeout);
  if (styles.Empty()) styles.Include(S::Regular);
  styles.ForEach([&info](S style) { info.native_styles[static_cast<size_t>(style)] = true; });
  info.supported_styles = info.supported_styles | styles;
  return true;
}

SupportedFontStylesInfo CalculateSupportedFontStyles(const FontCatalog& catalog,
                                                     std::u16string_view face_name) {
  SupportedFontStylesInfo info;
  const int32_t result = EnumerateFontFaces(
      catalog, face_name,
      [&info](const EnumeratedFace& font) { return EnumSupportedStylesProc(font, info); });
  if (result == 0) info.supported_styles = {SupportedFontStyle::Regular};
  return info;
}

SupportedFontStylesInfo TrueTypeFontInfo::CalculateStylesInfo() const {
  SupportedFontStylesInfo info = CalculateSupportedFontStyles(catalog_, font_name_);
  // Regular is marked native even for a family whose faces are all bold or italic.
  info.native_styles[static_cast<size_t>(SupportedFontStyle::Regular)] = true;
  info.supported_styles = CompleteSupportedStyles(info.supported_styles);
  return info;
}

const FontCharacterSet* FontKnowledge::StoredCharacterSet(const std::u16string& upper_name) const {
  auto found = character_sets_.find(upper_name);
  // The name's own entry goes before the family it resolves to. This lookup can wait for the
  // loader, so the caller must have waited before taking the lock.
  if (found == character_sets_.end()) found = character_sets_.find(InstalledFamilyKey(upper_name));
  return found == character_sets_.end() ? nullptr : found->second.get();
}

std::u16string FontKnowledge::FindSubstituteFont(std::u16string_view source_font_name,
                                                 char16_t character,
                                                 const FontCharacterSet*& character_set) {
  // Must come before the lock: the loader needs the same mutex to complete.
  CheckInitialize();
  std::u16string result(source_font_name);
  const std::u16string source = UpperCaseFontName(source_font_name);
  std::lock_guard lock(character_sets_mutex_);
  if (InstalledFamilyKey(source).empty()) {
    const char16_t* candidate = CodePageCandidate(FontLink::GetCharCodePage(character));
    if (candidate && IsTrueTypeFont(candidate)) {
      character_set = StoredCharacterSet(candidate);
      if (character_set && character_set->ContainsChar(character)) return candidate;
    }
  }
  // A source without a set of its own is compared as PANOSE "any" (all zero).
  const FontCharacterSet* source_entry = StoredCharacterSet(source);
  const FontCharacterSet no_source({}, Panose{});
  const FontCharacterSet& source_set = source_entry ? *source_entry : no_source;
  // Only a strictly smaller distance replaces the best, so the scan can stop at 0. The winner is
  // returned as its upper-case key, whereas the source name comes back as it was given.
  int32_t best = INT32_MAX;
  for (const auto& [name, set] : character_sets_) {
    if (!set->ContainsChar(character)) continue;
    const int32_t distance = FontCharacterSet::CalculatePanoseDistance(source_set, *set);
    if (distance >= best) continue;
    best = distance;
    result = name;
    if (best == 0) break;
  }
  return result;
}

}  // namespace qw
