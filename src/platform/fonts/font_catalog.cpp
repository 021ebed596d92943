/*
 * Turns a family and style into an installed font file, and that file into a shared FontFace. A
 * request becomes a substituted fontconfig pattern, FcFontMatch or FcFontSort picks from the
 * configuration, and the answer is copied into an InstalledFont that owes fontconfig nothing. Two
 * mutexes split the state: impl_->mutex covers the fontconfig queries and the remembered answers,
 * faces_mutex_ the opened faces, and no method holds both. Neither can be locked twice by one
 * thread, so a method that calls another locking one lets go first.
 */
#include "platform/fonts/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "base/utf.h"

namespace qw {
namespace {

// The pointer is borrowed: it holds only while the string lives unchanged, so pass a named string
// rather than a temporary that must last.
const FcChar8* AsFc(const std::string& s) { return reinterpret_cast<const FcChar8*>(s.c_str()); }

std::u16string FoldCase(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out) c = AsciiLower(c);
  return out;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Reads the first value only. The string belongs to the pattern, so it is converted into a copy
// before the pattern can go; a missing property gives an empty string.
std::u16string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
  return Utf8ToUtf16(reinterpret_cast<const char*>(value));
}

// The file path is the one property a result cannot do without; a missing index, weight or slant
// leaves the default in place.
[[nodiscard]] std::optional<InstalledFont> ToInstalledFont(FcPattern* pattern) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  InstalledFont font;
  font.path = reinterpret_cast<const char*>(file);
  int index = 0;
  if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch) font.face_index = index;
  font.family = StringOf(pattern, FC_FAMILY);
  int weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch) {
    // Fontconfig's weights are on its own scale, not OS/2's: medium (100) stays regular, demibold
    // (180) and bold (200) count as bold.
    font.bold = weight >= FC_WEIGHT_DEMIBOLD;
  }
  int slant = FC_SLANT_ROMAN;
  if (FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch) {
    // Oblique faces count as italic too.
    font.italic = slant != FC_SLANT_ROMAN;
  }
  return font;
}

}  // namespace

struct FontCatalog::Impl {
  FcConfig* config = nullptr;
  mutable std::mutex mutex;  // fontconfig's configuration objects are shared; keep calls serial
  // The installed fonts in fontconfig's order of preference for a request (family, bold,
  // italic), as FindForCharacter walks them, and each one's face once prepared for the request:
  // sorted and prepared once, since a text of a script the font lacks asks for each of its
  // characters. Guarded by `mutex`.
  struct SortedFonts {
    // Null until the request is first sorted. The three vectors below run parallel to it, one
    // entry for each font in the set.
    FontSetPtr fonts;
    std::vector<std::optional<InstalledFont>> prepared;
    std::vector<uint8_t> tried;     // FcFontRenderPrepare was asked
    std::vector<uint8_t> rendered;  // and gave a pattern
  };
  // Keyed by the case-folded family, while the two maps below are keyed by the family as the
  // caller spelled it.
  std::map<std::tuple<std::u16string, bool, bool>, SortedFonts> sorted_for_request;
  // Find's and IsInstalled's answers, which the configuration fixes: layout and the PDF writer
  // ask for the same few families over and over. Guarded by `mutex`.
  std::map<std::tuple<std::u16string, bool, bool>, std::optional<InstalledFont>> found;
  std::map<std::u16string, bool> installed;

  Impl() {
    config = FcInitLoadConfigAndFonts();
    if (!config) throw FontError("fontconfig cannot load its configuration");
  }
  explicit Impl(const std::filesystem::path& config_file) {
    config = FcConfigCreate();
    if (!config) throw FontError("fontconfig cannot start");
    const std::string file = config_file.string();
    if (!FcConfigParseAndLoad(config, AsFc(file), FcTrue) || !FcConfigBuildFonts(config)) {
      // A constructor that throws gets no destructor call, so the configuration has to be released
      // here.
      FcConfigDestroy(config);
      throw FontError("fontconfig cannot load the configuration " + file);
    }
  }
  ~Impl() {
    // Members are destroyed only after this body, so without the clear the sets would outlive the
    // configuration.
    sorted_for_request.clear();  // the sets' patterns before the configuration they came from
    FcConfigDestroy(config);
  }

  // A pattern for the request after fontconfig's substitutions (aliases, defaults).
  PatternPtr Request(std::u16string_view family, FaceStyle style) const {
    // The caller holds `mutex`. An empty family is left out of the pattern, so the configuration's
    // own defaults decide.
    PatternPtr pattern(FcPatternCreate());
    const std::string name = Utf16ToUtf8(family);
    if (!name.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(name));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // The order matters: the configuration's rules see the bare request first, then the defaults
    // fill in only what is still unset. FcFontMatch and FcFontSort expect both steps done.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
  }
};

FontCatalog& FontCatalog::System() {
  // Initialised once even when threads race here; if the constructor throws, the next call tries
  // again.
  static FontCatalog catalog;
  return catalog;
}

FontCatalog::FontCatalog() : impl_(std::make_unique<Impl>()) {}
FontCatalog::FontCatalog(const std::filesystem::path& config_file)
    : impl_(std::make_unique<Impl>(config_file)) {}
FontCatalog::~FontCatalog() = default;

std::vector<std::u16string> FontCatalog::Families() const {
  std::lock_guard lock(impl_->mutex);
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FontSetPtr set(FcFontList(impl_->config, pattern.get(), objects));
  FcObjectSetDestroy(objects);
  std::vector<std::u16string> families;
  std::set<std::u16string> seen;
  for (int i = 0; set && i < set->nfont; ++i) {
    std::u16string family = StringOf(set->fonts[i], FC_FAMILY);
    // Spellings that differ only in case are one family, and the first one met is kept.
    if (!family.empty() && seen.insert(FoldCase(family)).second) {
      families.push_back(std::move(family));
    }
  }
  std::sort(families.begin(), families.end(), [](const auto& a, const auto& b) {
    const auto fa = FoldCase(a), fb = FoldCase(b);
    return fa != fb ? fa < fb : a < b;
  });
  return families;
}

std::optional<InstalledFont> FontCatalog::Find(std::u16string_view family, FaceStyle style) const {
  std::lock_guard lock(impl_->mutex);
  // The empty slot goes in before the query, so a request that finds nothing is remembered as well
  // and not asked again.
  const auto [slot, added] =
      impl_->found.try_emplace({std::u16string(family), style.bold, style.italic});
  if (!added) return slot->second;
  PatternPtr request = impl_->Request(family, style);
  FcResult result = FcResultNoMatch;
  // This gives the nearest font, not necessarily the family asked for, which is why IsInstalled
  // compares names afterwards.
  PatternPtr match(FcFontMatch(impl_->config, request.get(), &result));
  if (match) slot->second = ToInstalledFont(match.get());
  return slot->second;
}

// The mutex is taken in separate short stretches because Find locks it too. Two threads may both
// work out the same answer; the configuration fixes it, so the one stored first serves both.
bool FontCatalog::IsInstalled(std::u16string_view family) const {
  {
    std::lock_guard lock(impl_->mutex);
    const auto known = impl_->installed.find(std::u16string(family));
    if (known != impl_->installed.end()) return known->second;
  }
  const auto found = Find(family);
  // Locks for itself, so it must be called with the mutex free; the block around the alias search
  // ends before the last call for that reason.
  const auto answer = [&](bool installed) {
    std::lock_guard lock(impl_->mutex);
    impl_->installed.emplace(std::u16string(family), installed);
    return installed;
  };
  if (!found) return answer(false);
  const std::u16string wanted = FoldCase(family);
  if (FoldCase(found->family) == wanted) return answer(true);
  // Metric aliases (Arial -> Liberation Sans) bind as strongly as the request itself; the
  // generic defaults fontconfig appends (DejaVu Sans for anything) bind weakly.
  bool alias = false;
  {
    std::lock_guard lock(impl_->mutex);
    PatternPtr request = impl_->Request(family, {});
    FcValue value;
    FcValueBinding binding;
    // Walks the family list as substitution left it. For Arial that list also holds Liberation
    // Sans, strongly bound, so when Find chose Liberation Sans the answer is true. The strings
    // belong to `request`, which has to outlive the loop.
    for (int i = 0; !alias && FcPatternGetWithBinding(request.get(), FC_FAMILY, i, &value,
                                                      &binding) == FcResultMatch;
         ++i) {
      if (binding != FcValueBindingStrong || value.type != FcTypeString) continue;
      const auto name = Utf8ToUtf16(reinterpret_cast<const char*>(value.u.s));
      alias = FoldCase(name) == FoldCase(found->family);
    }
  }
  return answer(alias);
}

std::optional<InstalledFont> FontCatalog::FindForCharacter(char32_t code_point,
                                                           std::u16string_view family,
                                                           FaceStyle style) const {
  std::lock_guard lock(impl_->mutex);
  // Fontconfig's substitutions for the request, made when first needed.
  PatternPtr request;
  // When the sorted list and the wanted face are both remembered, no pattern is built at all.
  const auto requested = [&]() -> FcPattern* {
    if (!request) request = impl_->Request(family, style);
    return request.get();
  };
  Impl::SortedFonts& sorted =
      impl_->sorted_for_request[{FoldCase(family), style.bold, style.italic}];
  if (!sorted.fonts) {
    FcResult result = FcResultNoMatch;
    // FcTrue trims the list: fonts that add no characters to those before them are dropped, which
    // keeps the walk below short.
    sorted.fonts.reset(FcFontSort(impl_->config, requested(), FcTrue, nullptr, &result));
    const size_t count = sorted.fonts ? static_cast<size_t>(sorted.fonts->nfont) : 0;
    sorted.prepared.resize(count);
    sorted.tried.resize(count, 0);
    sorted.rendered.resize(count, 0);
  }
  for (int i = 0; sorted.fonts && i < sorted.fonts->nfont; ++i) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(sorted.fonts->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch)
      continue;
    // Coverage is tested on the sorted pattern, so only a font that has the character pays for
    // preparation.
    if (!FcCharSetHasChar(charset, code_point)) continue;
    const auto k = static_cast<size_t>(i);
    if (!sorted.tried[k]) {
      // Marked before the attempt, so a font that cannot be prepared is passed over from then on,
      // and the walk goes on to the next one.
      sorted.tried[k] = 1;
      PatternPtr rendered(FcFontRenderPrepare(impl_->config, requested(), sorted.fonts->fonts[i]));
      sorted.rendered[k] = rendered ? 1 : 0;
      if (rendered) sorted.prepared[k] = ToInstalledFont(rendered.get());
    }
    if (sorted.rendered[k]) return sorted.prepared[k];
  }
  return std::nullopt;
}

std::vector<std::pair<char32_t, char32_t>> FontCatalog::CharacterRanges(
    std::u16string_view family) const {
  std::lock_guard lock(impl_->mutex);
  PatternPtr request = impl_->Request(family, {});
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(impl_->config, request.get(), &result));
  FcCharSet* charset = nullptr;
  std::vector<std::pair<char32_t, char32_t>> ranges;
  if (!match || FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &charset) != FcResultMatch)
    return ranges;
  // The set comes in pages of 256 characters, a bit for each.
  FcChar32 map[FC_CHARSET_MAP_SIZE];
  FcChar32 next = 0;
  // Each call fills `map` and gives the page's first character. Pages come in ascending order, so
  // the first one at 0x10000 or above ends the walk.
  for (FcChar32 base = FcCharSetFirstPage(charset, map, &next);
       base != FC_CHARSET_DONE && base < 0x10000; base = FcCharSetNextPage(charset, map, &next)) {
    for (FcChar32 word = 0; word < FC_CHARSET_MAP_SIZE; ++word) {
      for (FcChar32 bit = 0; bit < 32; ++bit) {
        if ((map[word] & (FcChar32{1} << bit)) == 0) continue;
        // With base 0x0400, word 2 and bit 5 this is 0x0400 + 64 + 5 = 0x0445.
        const char32_t c = base + word * 32 + bit;
        // Characters arrive in ascending order, so looking at the last range is enough: 41, 42,
        // 43, 45 (hex) become 41..43 and 45..45, and a run goes on across a page border.
        if (!ranges.empty() && ranges.back().second + 1 == c)
          ranges.back().second = c;
        else
          ranges.emplace_back(c, c);
      }
    }
  }
  return ranges;
}

size_t FontCatalog::OpenFaceCount() const {
  std::lock_guard lock(faces_mutex_);
  return faces_.size();
}

std::shared_ptr<const FontFace> FontCatalog::Open(const InstalledFont& font) const {
  // Held while the file loads, so two threads asking for the same face share one; openings of
  // other faces wait meanwhile.
  std::lock_guard lock(faces_mutex_);
  // The index is part of the key because the faces of a collection share one path.
  auto& slot = faces_[{font.path, font.face_index}];
  if (!slot) slot = FontFace::Load(font);
  return slot;
}

std::shared_ptr<const FontFace> FontCatalog::OpenFamily(std::u16string_view family,
                                                        FaceStyle style) const {
  const auto found = Find(family, style);
  return found ? Open(*found) : nullptr;
}

}  // namespace qw
