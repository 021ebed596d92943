// A list level's display pattern and its counter come from documents. On any input (the first
// eight bytes are the counter, the rest the pattern as UTF-16LE) expanding the pattern and
// converting the counter with every format must finish, raise nothing and stay small: the text
// is bounded by the pattern and the level texts, never by the counter's size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/formatting/list_level_info.h"
#include "model/number_formats/number_converters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int64_t counter = 0;
  if (size >= sizeof counter) {
    std::memcpy(&counter, data, sizeof counter);
    data += sizeof counter;
    size -= sizeof counter;
  }
  std::u16string pattern;
  for (size_t i = 0; i + 1 < size; i += 2)
    pattern.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));

  std::vector<std::u16string> levels;
  size_t longest = 0;
  for (int format = 0; format < qw::kNumberingFormatCount; ++format) {
    auto converter =
        qw::OrdinalBasedNumberConverter::CreateConverter(static_cast<qw::NumberingFormat>(format));
    std::u16string text = converter->ConvertNumber(counter);
    // Letters repeat at most 30 times, Roman numerals stay bounded, decimals have 20 digits.
    if (text.size() > 64) std::abort();
    longest = std::max(longest, text.size());
    if (levels.size() < 9) levels.push_back(std::move(text));
  }
  const std::u16string shown = qw::ListLevelDisplayText(pattern, levels);
  if (shown.size() > pattern.size() * (longest + 1) + 1) std::abort();
  return 0;
}
