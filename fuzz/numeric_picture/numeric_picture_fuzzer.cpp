// Numeric pictures from field codes, on any input: the first eight bytes are the number, the rest
// the picture (read as UTF-16LE). Formatting either gives text or raises one of the engine's
// errors.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/culture.h"
#include "base/exception.h"
#include "model/fields/numeric_field_formatter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<const qw::Culture> kCulture = qw::Culture::Create("en-US");
  double value = 0;
  if (size < sizeof value) return 0;
  std::memcpy(&value, data, sizeof value);
  std::u16string picture;
  for (size_t i = sizeof value; i + 1 < size; i += 2)
    picture.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  try {
    const qw::NumericFieldFormatter formatter(kCulture);
    formatter.Format(value, picture, true);
  } catch (const qw::Exception&) {
  }
  return 0;
}
