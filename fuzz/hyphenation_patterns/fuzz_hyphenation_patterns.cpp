// Fuzzes the hyphenation pattern and exception readers: the input is the pattern file, a zero
// byte pair, then the exception file; a few words are hyphenated afterwards.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/exception.h"
#include "control/spelling/hyphenator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> input(data, size);
  size_t split = 0;
  while (split + 1 < size && (data[split] != 0 || data[split + 1] != 0)) split += 2;
  const std::span<const uint8_t> patterns = input.subspan(0, std::min(split, size));
  const std::span<const uint8_t> exceptions =
      split + 2 <= size ? input.subspan(split + 2) : std::span<const uint8_t>();
  try {
    const qw::Hyphenator hyphenator(patterns, exceptions);
    hyphenator.Hyphenate(u"hyphenation");
    hyphenator.Hyphenate(u"E-Mail-Adresse");
    hyphenator.Hyphenate(u"x");
  } catch (const qw::Exception&) {
    // A pattern or word given twice.
  }
  return 0;
}
