// textmeasure --font NAME --size PT [--unit document|twip|pixel] TEXT...
//
// Measures each text the way the layout does (the font cache's font info, HarfBuzz shaping with
// kerning and ligatures), to run side by side with `hb-shape` on the same font file. Results go to
// standard output as key=value lines: font_file, em_height (layout units per em), ascent, descent,
// line_spacing, then for each text: text, glyphs (glyph ids), width and carets (where each UTF-16
// unit starts), all in layout units. Figures go to standard error: fonts_ms (finding and loading
// the font), ns_per_char (shaping without the cache) and peak_rss_kb.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf.h"
#include "layout/fonts/font_cache.h"
#include "layout/fonts/text_measurer.h"
#include "peak_rss.h"
#include "platform/fonts/font_catalog.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string font = "Carlito";
  double size = 12;
  qw::DocumentLayoutUnit unit = qw::DocumentLayoutUnit::Document;
  std::vector<std::string> texts;
};

int Usage() {
  std::fprintf(stderr,
               "usage: textmeasure --font NAME --size PT [--unit document|twip|pixel] TEXT...\n");
  return 2;
}

bool ParseUnit(const char* text, qw::DocumentLayoutUnit& unit) {
  if (std::strcmp(text, "document") == 0)
    unit = qw::DocumentLayoutUnit::Document;
  else if (std::strcmp(text, "twip") == 0)
    unit = qw::DocumentLayoutUnit::Twip;
  else if (std::strcmp(text, "pixel") == 0)
    unit = qw::DocumentLayoutUnit::Pixel;
  else
    return false;
  return true;
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--font") == 0 && has_value) {
      options.font = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && has_value) {
      options.size = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--unit") == 0 && has_value) {
      if (!ParseUnit(argv[++i], options.unit)) return false;
    } else {
      options.texts.emplace_back(argv[i]);
    }
  }
  return options.size > 0 && !options.texts.empty();
}

using qw::bench::PeakRssKb;

template <typename T>
std::string Joined(const std::vector<T>& values) {
  std::string result;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) result += ',';
    result += std::to_string(values[i]);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return Usage();

  const auto fonts_start = Clock::now();
  qw::FontCache& cache = qw::FontCacheManager::GetFontCache(options.unit, 96);
  const std::u16string name = qw::Utf8ToUtf16(options.font);
  const int32_t double_size = static_cast<int32_t>(options.size * 2 + 0.5);
  const qw::FontInfo& font = cache.GetItem(
      cache.CalcFontIndex(name, double_size, {}, qw::CharacterFormattingScript::Normal));
  const double fonts_ms =
      std::chrono::duration<double, std::milli>(Clock::now() - fonts_start).count();

  const auto installed = qw::FontCatalog::System().Find(font.FamilyName());
  std::printf("font_file=%s\nem_height=%g\nascent=%d\ndescent=%d\nline_spacing=%d\n",
              installed ? installed->path.c_str() : "", font.EmHeight(), font.Ascent(),
              font.Descent(), font.LineSpacing());

  qw::CustomBoxMeasurer measurer;
  size_t characters = 0;
  std::vector<std::u16string> texts;
  for (const std::string& text : options.texts) {
    texts.push_back(qw::Utf8ToUtf16(text));
    const qw::TextViewInfo& info = measurer.GetTextViewInfo(texts.back(), font);
    std::printf("text=%s\nglyphs=%s\nwidth=%d\ncarets=%s\n", text.c_str(),
                Joined(info.Glyphs()).c_str(), info.GetSize().cx,
                Joined(info.CaretPositions()).c_str());
    characters += texts.back().size();
  }

  // Shaping without the cache, repeated long enough to time.
  constexpr int kRounds = 200;
  const auto shape_start = Clock::now();
  for (int round = 0; round < kRounds; ++round)
    for (const std::u16string& text : texts) measurer.CreateTextViewInfo(text, font);
  const double shape_ns =
      std::chrono::duration<double, std::nano>(Clock::now() - shape_start).count();
  const double ns_per_char = characters > 0 ? shape_ns / (characters * kRounds) : 0;
  std::fprintf(stderr, "fonts_ms=%.1f\nns_per_char=%.1f\npeak_rss_kb=%ld\n", fonts_ms, ns_per_char,
               PeakRssKb());
  return 0;
}
