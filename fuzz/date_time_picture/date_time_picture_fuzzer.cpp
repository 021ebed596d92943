// Date-time pictures from field codes, on any input: the first eight bytes are the day count, the
// rest the picture (read as UTF-16LE). Formatting either gives text or raises one of the engine's
// errors.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/culture.h"
#include "base/exception.h"
#include "model/fields/date_time_field_formatter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::shared_ptr<const qw::Culture> kCulture = qw::Culture::Create("cs-CZ");
  qw::DateTimeValue value;
  if (size < sizeof value.days) return 0;
  std::memcpy(&value.days, data, sizeof value.days);
  std::u16string picture;
  for (size_t i = sizeof value.days; i + 1 < size; i += 2)
    picture.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  try {
    const qw::DateTimeFieldFormatter formatter(kCulture);
    formatter.Format(value, picture, true);
    formatter.Format(value, picture, false);
  } catch (const qw::Exception&) {
  }
  return 0;
}
