// Decodes any text as a "data:" address (the fuzzer's bytes as UTF-16 code units, and with the
// prefix put in front).
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/fields/uri_stream_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2)
    text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  (void)qw::DecodeDataUri(text);
  (void)qw::DecodeDataUri(u"data:image/png;base64," + text);
  return 0;
}
