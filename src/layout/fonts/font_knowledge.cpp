#include "layout/fonts/font_knowledge.h"

#include <climits>

#include "base/code_page.h"
#include "layout/fonts/font_info.h"
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_face.h"

namespace qw {
namespace {

std::unique_ptr<FontCharacterSet> LoadFontCharacterSet(const FontCatalog& catalog,
                                                       const std::u16string& family) {
  try {
    const auto face = catalog.OpenFamily(family);
    if (!face) return nullptr;
    const auto ranges = FontInfo::GetFontUnicodeRanges(face.get());
    return std::make_unique<FontCharacterSet>(ranges, face->Metrics().panose);
  } catch (const FontError&) {
    return nullptr;  // an unreadable font gets its set when someone asks for it
  }
}

struct CodePageFont {
  uint32_t low_code_page;
  uint32_t hi_code_page;
  const char16_t* font;
};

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

constexpr CharacterCodePage kCharacterCodePages[] = {
    {0x0E00, 0x0E7F, 874}, {0x1100, 0x11FF, 949}, {0x3040, 0x30FF, 932}, {0x3100, 0x312F, 950},
    {0x3130, 0x318F, 949}, {0x4E00, 0x9FFF, 936}, {0xAC00, 0xD7AF, 949}, {0xFF65, 0xFF9F, 932},
};

}  // namespace

std::u16string UpperCaseFontName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return out;
}

uint32_t FontLink::GetCharCodePage(char16_t character) {
  for (const CharacterCodePage& entry : kCharacterCodePages) {
    if (character >= entry.low && character <= entry.hi) return entry.code_page;
  }
  return static_cast<uint32_t>(SystemAnsiCodePage());
}

FontKnowledge::FontKnowledge(const FontCatalog& catalog)
    : catalog_(catalog),
      loaded_(loaded_promise_.get_future().share()),
      loader_([this](std::stop_token stop) { Load(std::move(stop)); }) {}

FontKnowledge::~FontKnowledge() {
  loader_.request_stop();
  if (loader_.joinable()) loader_.join();
}

FontKnowledge& FontKnowledge::Shared() {
  static FontKnowledge knowledge(FontCatalog::System());
  return knowledge;
}

void FontKnowledge::Load(std::stop_token stop) {
  std::lock_guard lock(character_sets_mutex_);
  for (std::u16string& family : catalog_.Families()) {
    if (stop.stop_requested()) break;
    std::u16string key = UpperCaseFontName(family);
    if (key.empty() || key.front() == u'@') continue;
    if (true_type_fonts_.contains(key)) continue;
    true_type_fonts_.emplace(std::move(key),
                             std::make_unique<TrueTypeFontInfo>(std::move(family), catalog_));
  }
  for (const auto& [key, font] : true_type_fonts_) {
    if (stop.stop_requested()) break;
    if (character_sets_.contains(key)) continue;
    if (auto set = LoadFontCharacterSet(catalog_, font->FontName())) {
      character_sets_[key] = std::move(set);
    }
  }
  loaded_promise_.set_value();
}

void FontKnowledge::CheckInitialize() const { loaded_.wait(); }

bool FontKnowledge::IsTrueTypeFont(std::u16string_view upper_name) const {
  return !InstalledFamilyKey(std::u16string(upper_name)).empty();
}

// A metric-compatible alias (ARIAL -> LIBERATION SANS) stands for the family it resolves to.
std::u16string FontKnowledge::InstalledFamilyKey(const std::u16string& upper_name) const {
  CheckInitialize();
  if (true_type_fonts_.contains(upper_name)) return upper_name;
  if (!catalog_.IsInstalled(upper_name)) return {};
  const auto found = catalog_.Find(upper_name);
  return found ? UpperCaseFontName(found->family) : std::u16string();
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
  if (found.Empty() || found.Contains(S::Regular)) {
    return {S::Regular, S::Bold, S::Italic, S::BoldItalic};
  }
  return found | SupportedFontStyles{S::BoldItalic};
}

TrueTypeFontInfo::TrueTypeFontInfo(std::u16string font_name, const FontCatalog& catalog)
    : font_name_(std::move(font_name)), catalog_(catalog) {}

const SupportedFontStylesInfo& TrueTypeFontInfo::StylesInfo() const {
  std::call_once(supported_styles_calculated_,
                 [this] { supported_styles_ = CalculateStylesInfo(); });
  return supported_styles_;
}

// The faces of the family, asked for by style: a face counts when fontconfig answers with this
// family in exactly that style rather than a neighbour or a synthesised one.
SupportedFontStylesInfo TrueTypeFontInfo::CalculateStylesInfo() const {
  struct Probe {
    FaceStyle style;
    SupportedFontStyle found;
  };
  static constexpr Probe kProbes[] = {
      {{}, SupportedFontStyle::Regular},
      {{.bold = true}, SupportedFontStyle::Bold},
      {{.italic = true}, SupportedFontStyle::Italic},
      {{.bold = true, .italic = true}, SupportedFontStyle::BoldItalic},
  };
  const std::u16string family = UpperCaseFontName(font_name_);
  SupportedFontStylesInfo info;
  for (const Probe& probe : kProbes) {
    const auto face = catalog_.Find(font_name_, probe.style);
    if (!face || UpperCaseFontName(face->family) != family) continue;
    if (face->bold != probe.style.bold || face->italic != probe.style.italic) continue;
    info.supported_styles.Include(probe.found);
    info.native_styles[static_cast<size_t>(probe.found)] = true;
  }
  info.native_styles[static_cast<size_t>(SupportedFontStyle::Regular)] = true;
  info.supported_styles = CompleteSupportedStyles(info.supported_styles);
  return info;
}

const FontCharacterSet* FontKnowledge::StoredCharacterSet(const std::u16string& upper_name) const {
  auto found = character_sets_.find(upper_name);
  if (found == character_sets_.end()) found = character_sets_.find(InstalledFamilyKey(upper_name));
  return found == character_sets_.end() ? nullptr : found->second.get();
}

std::u16string FontKnowledge::FindSubstituteFont(std::u16string_view source_font_name,
                                                 char16_t character,
                                                 const FontCharacterSet*& character_set) {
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
