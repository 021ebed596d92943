// Proposes where a word may be hyphenated. The layout reads each value v as the one-based
// position in the word of the first character after a permitted break; an empty list permits
// none.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qw {

class IHyphenationService {
 public:
  virtual ~IHyphenationService() = default;
  virtual std::vector<int32_t> Hyphenate(std::u16string_view word) = 0;
};

}  // namespace qw
