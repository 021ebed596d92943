#include "model/formatting/unique_items_cache.h"

#include <stdexcept>

#include "base/format.h"
#include "base/utf.h"

namespace qw {

void ThrowListIndexOutOfBounds(int32_t index) {
  throw std::out_of_range(Utf16ToUtf8(Format(u"List index out of bounds (%d)", index)));
}

}  // namespace qw
