// Loads any bytes as a DIB and as raw bitmap bits (the first bytes choose the dimensions), as RTF
// and DOC pictures arrive. Bad data must end in no picture or the picture error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/images/office_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  try {
    (void)qw::LoadOfficeImageFromDib(bytes);
  } catch (const qw::Exception&) {
  }
  if (size < 6) return 0;
  try {
    (void)qw::LoadOfficeImageFromBitmapBits(bytes.subspan(6), data[0] | data[1] << 8,
                                            data[2] | data[3] << 8, 1, data[4] % 33,
                                            data[5] * 4 + 1);
  } catch (const qw::Exception&) {
  }
  return 0;
}
