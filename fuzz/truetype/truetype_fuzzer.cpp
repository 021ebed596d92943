// The TrueType reader on arbitrary bytes: a font it accepts must answer every lookup, reduce to
// a subset and write a program, whatever its tables say.
#include <cstddef>
#include <cstdint>
#include <span>

#include "printing/pdf/fonts/ttf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::pdf::TTFFile file;
  try {
    file.LoadFromStream(std::span<const uint8_t>(data, size));
  } catch (const qw::pdf::TTFFileException&) {
    return 0;
  }
  qw::pdf::TTFCharCacheList cache;
  for (char32_t c : {U'\0', U'A', U'z', U'\u00E9', U'\u010D', U'\u0416', U'\uF041', U'\uFFFF',
                     U'\U0001D306', U'\U0010FFFF'}) {
    const uint16_t glyph = file.GetGlyphIndex(c);
    file.GetCharWidthByGlyphIndex(glyph);
    cache.Add(c, glyph);
  }
  file.GetCharWidthByGlyphIndex(0xFFFFFFFF);
  file.Rebuild(cache);
  const std::vector<uint8_t> program = file.SaveToStream();
  return program.empty() ? 1 : 0;
}
