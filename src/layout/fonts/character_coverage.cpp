/*
 * Finds the block of a UTF-16 code unit by binary search in a table filled once from a constant
 * array, and turns a font's character ranges into one bit per character. The search works only
 * because the array is written in ascending order. A character set fills its bits while it is
 * constructed and only reads them afterwards. Its PANOSE number is either given at construction or
 * fetched once through a callback, so comparing two sets may run both callbacks.
 */
#include "layout/fonts/character_coverage.h"

#include <algorithm>

namespace qw {
namespace {

// Both ends are inclusive. The bit fits an int8_t because the largest in the table is 118;
// AddRange widens it to int32_t.
struct RangeEntry {
  char16_t low;
  char16_t hi;
  int8_t bit;
};

// Unicode blocks and the OpenType OS/2 ulUnicodeRange bit each belongs to.
constexpr RangeEntry kSubranges[] = {
    {0x0000, 0x007F, 0},   {0x0080, 0x00FF, 1},   {0x0100, 0x017F, 2},   {0x0180, 0x024F, 3},
    {0x0250, 0x02AF, 4},   {0x02B0, 0x02FF, 5},   {0x0300, 0x036F, 6},   {0x0370, 0x03FF, 7},
    {0x0400, 0x04FF, 9},   {0x0500, 0x052F, 9},   {0x0530, 0x058F, 10},  {0x0590, 0x05FF, 11},
    {0x0600, 0x06FF, 13},  {0x0700, 0x074F, 71},  {0x0750, 0x077F, 13},  {0x0780, 0x07BF, 72},
    {0x07C0, 0x07FF, 14},  {0x0900, 0x097F, 15},  {0x0980, 0x09FF, 16},  {0x0A00, 0x0A7F, 17},
    {0x0A80, 0x0AFF, 18},  {0x0B00, 0x0B7F, 19},  {0x0B80, 0x0BFF, 20},  {0x0C00, 0x0C7F, 21},
    {0x0C80, 0x0CFF, 22},  {0x0D00, 0x0D7F, 23},  {0x0D80, 0x0DFF, 73},  {0x0E00, 0x0E7F, 24},
    {0x0E80, 0x0EFF, 25},  {0x0F00, 0x0FFF, 70},  {0x1000, 0x109F, 74},  {0x10A0, 0x10FF, 26},
    {0x1100, 0x11FF, 28},  {0x1200, 0x137F, 75},  {0x1380, 0x139F, 75},  {0x13A0, 0x13FF, 76},
    {0x1400, 0x167F, 77},  {0x1680, 0x169F, 78},  {0x16A0, 0x16FF, 79},  {0x1700, 0x171F, 84},
    {0x1720, 0x173F, 84},  {0x1740, 0x175F, 84},  {0x1760, 0x177F, 84},  {0x1780, 0x17FF, 80},
    {0x1800, 0x18AF, 81},  {0x1900, 0x194F, 93},  {0x1950, 0x197F, 94},  {0x1980, 0x19DF, 95},
    {0x19E0, 0x19FF, 80},  {0x1A00, 0x1A1F, 96},  {0x1B00, 0x1B7F, 27},  {0x1B80, 0x1BBF, 112},
    {0x1C00, 0x1C4F, 113}, {0x1C50, 0x1C7F, 114}, {0x1D00, 0x1D7F, 4},   {0x1D80, 0x1DBF, 4},
    {0x1DC0, 0x1DFF, 6},   {0x1E00, 0x1EFF, 29},  {0x1F00, 0x1FFF, 30},  {0x2000, 0x206F, 31},
    {0x2070, 0x209F, 32},  {0x20A0, 0x20CF, 33},  {0x20D0, 0x20FF, 34},  {0x2100, 0x214F, 35},
    {0x2150, 0x218F, 36},  {0x2190, 0x21FF, 37},  {0x2200, 0x22FF, 38},  {0x2300, 0x23FF, 39},
    {0x2400, 0x243F, 40},  {0x2440, 0x245F, 41},  {0x2460, 0x24FF, 42},  {0x2500, 0x257F, 43},
    {0x2580, 0x259F, 44},  {0x25A0, 0x25FF, 45},  {0x2600, 0x26FF, 46},  {0x2700, 0x27BF, 47},
    {0x27C0, 0x27EF, 38},  {0x27F0, 0x27FF, 37},  {0x2800, 0x28FF, 82},  {0x2900, 0x297F, 37},
    {0x2980, 0x29FF, 38},  {0x2A00, 0x2AFF, 38},  {0x2B00, 0x2BFF, 37},  {0x2C00, 0x2C5F, 97},
    {0x2C60, 0x2C7F, 29},  {0x2C80, 0x2CFF, 8},   {0x2D00, 0x2D2F, 26},  {0x2D30, 0x2D7F, 98},
    {0x2D80, 0x2DDF, 75},  {0x2DE0, 0x2DFF, 9},   {0x2E00, 0x2E7F, 31},  {0x2E80, 0x2EFF, 59},
    {0x2F00, 0x2FDF, 59},  {0x2FF0, 0x2FFF, 59},  {0x3000, 0x303F, 48},  {0x3040, 0x309F, 49},
    {0x30A0, 0x30FF, 50},  {0x3100, 0x312F, 51},  {0x3130, 0x318F, 52},  {0x3190, 0x319F, 59},
    {0x31A0, 0x31BF, 51},  {0x31C0, 0x31EF, 61},  {0x31F0, 0x31FF, 50},  {0x3200, 0x32FF, 54},
    {0x3300, 0x33FF, 55},  {0x3400, 0x4DBF, 59},  {0x4DC0, 0x4DFF, 99},  {0x4E00, 0x9FFF, 59},
    {0xA000, 0xA48F, 83},  {0xA490, 0xA4CF, 83},  {0xA500, 0xA63F, 12},  {0xA640, 0xA69F, 9},
    {0xA700, 0xA71F, 5},   {0xA720, 0xA7FF, 29},  {0xA800, 0xA82F, 100}, {0xA840, 0xA87F, 53},
    {0xA880, 0xA8DF, 115}, {0xA900, 0xA92F, 116}, {0xA930, 0xA95F, 117}, {0xAA00, 0xAA5F, 118},
    {0xAC00, 0xD7AF, 56},  {0xD800, 0xDFFF, 57},  {0xE000, 0xF8FF, 60},  {0xF900, 0xFAFF, 61},
    {0xFB00, 0xFB4F, 62},  {0xFB50, 0xFDFF, 63},  {0xFE00, 0xFE0F, 91},  {0xFE10, 0xFE1F, 65},
    {0xFE20, 0xFE2F, 64},  {0xFE30, 0xFE4F, 65},  {0xFE50, 0xFE6F, 66},  {0xFE70, 0xFEFF, 67},
    {0xFF00, 0xFFEF, 68},  {0xFFF0, 0xFFFF, 69},
};

// Slightly more than the rows of kSubranges, so filling the table does not reallocate.
constexpr size_t kInitialCapacity = 135;

}  // namespace

UnicodeRangeInfo::UnicodeRangeInfo() { PopulateRanges(); }

// The local static is built on the first call, and the language makes other threads wait for it.
// It is const from then on, so lookups need no lock.
const UnicodeRangeInfo& UnicodeRangeInfo::Shared() {
  static const UnicodeRangeInfo kInfo;
  return kInfo;
}

// Copies the rows in array order without sorting. A new row must therefore go into kSubranges at
// its sorted place and overlap no neighbour, or LookupSubrange misses characters.
void UnicodeRangeInfo::PopulateRanges() {
  ranges_.reserve(kInitialCapacity);
  for (const RangeEntry& entry : kSubranges) AddRange(entry.low, entry.hi, entry.bit);
}

void UnicodeRangeInfo::AddRange(char16_t low, char16_t hi, int32_t bit) {
  // Reached only when the table outgrows its reservation: from a capacity of 135 it asks for 135 +
  // 67 = 202.
  if (ranges_.size() == ranges_.capacity()) {
    ranges_.reserve(ranges_.capacity() + std::max<size_t>(ranges_.capacity() / 2, 64));
  }
  ranges_.push_back({low, hi, bit});
}

// For U+0850 the bounds close in between the block ending at U+07FF and the one starting at
// U+0900, until low passes high and nothing is found. Smaller gaps, such as U+18B0..U+18FF, end
// the same way.
std::optional<UnicodeSubrange> UnicodeRangeInfo::LookupSubrange(char16_t character) const {
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (high >= low) {
    const int32_t middle = (low + high) / 2;
    const UnicodeSubrange& range = ranges_[static_cast<size_t>(middle)];
    if (character < range.low_value) {
      high = middle - 1;
    } else if (character <= range.hi_value) {
      return range;
    } else {
      low = middle + 1;
    }
  }
  return std::nullopt;
}

FontCharacterSet::FontCharacterSet(std::span<const FontCharacterRange> ranges, const Panose& panose)
    : panose_(panose) {
  // Uses up the flag with an empty call. GetPanose then skips its own callback, which would
  // otherwise call the empty panose_source_ and throw.
  std::call_once(panose_read_, [] {});
  SetBits(ranges);
}

FontCharacterSet::FontCharacterSet(std::span<const FontCharacterRange> ranges,
                                   std::function<Panose()> panose)
    : panose_source_(std::move(panose)) {
  SetBits(ranges);
}

// Const for callers, yet the first call may fill the mutable members; call_once makes concurrent
// first callers wait for the value. If the source throws, the flag stays unset and the next call
// tries again.
const Panose& FontCharacterSet::GetPanose() const {
  std::call_once(panose_read_, [this] {
    panose_ = panose_source_();
    // Frees whatever the callback captured, as it is not called again.
    panose_source_ = nullptr;
  });
  return panose_;
}

void FontCharacterSet::SetBits(std::span<const FontCharacterRange> ranges) {
  // Starting at 1 keeps one false bit even when no range is usable, and keeps size - 1 from going
  // negative below.
  int32_t size = 1;
  for (const FontCharacterRange& range : ranges) {
    if (range.hi >= range.low && range.low < kBmpCharacterCount) {
      // A range 0x20..0x7E needs 127 bits; 0x20..0x1F600 is capped at 65536.
      size = std::max(size, std::min(range.hi, kBmpCharacterCount - 1) + 1);
    }
  }
  bits_.assign(static_cast<size_t>(size), false);
  for (const FontCharacterRange& range : ranges) {
    // Clamping both ends keeps the index inside the vector. A reversed range, or one starting
    // beyond the BMP, leaves last below the first character and sets nothing.
    const int32_t last = std::min(range.hi, size - 1);
    for (int32_t c = std::max(range.low, 0); c <= last; ++c) bits_[static_cast<size_t>(c)] = true;
  }
}

// The size test must come first: the vector ends at the font's last character, and anything later
// is simply absent.
bool FontCharacterSet::ContainsChar(char32_t c) const { return c < bits_.size() && bits_[c]; }

// Bytes 2 and 5 add 9. The largest possible sum, 10 * 255 * 255 = 650250, fits easily.
int32_t FontCharacterSet::CalculatePanoseDistance(const FontCharacterSet& set1,
                                                  const FontCharacterSet& set2) {
  int32_t distance = 0;
  const Panose& panose1 = set1.GetPanose();
  const Panose& panose2 = set2.GetPanose();
  for (size_t i = 0; i < panose1.size(); ++i) {
    const int32_t d = int32_t{panose1[i]} - int32_t{panose2[i]};
    distance += d * d;
  }
  return distance;
}

}  // namespace qw
