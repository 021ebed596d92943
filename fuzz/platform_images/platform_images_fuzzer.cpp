// Decodes any bytes as a picture (PNG, JPEG, GIF, TIFF, BMP) and, when that succeeds, turns the
// picture into PDF image data the way the PDF writer does. Bad data must end in ImageError, never
// in a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/images/picture.h"
#include "printing/pdf/images/bitmap_data_converter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto picture = qw::Picture::Decode(std::span(data, size));
    // Keep the work per input small: convert only modest pictures.
    if (static_cast<int64_t>(picture->Width()) * picture->Height() <= 1 << 20) {
      qw::pdf::ImageToBitmapDataConverter::CreateConverter(*picture, {.deflate_image_data = true,
                                                                      .convert_to_jpeg = true,
                                                                      .jpeg_quality = 75,
                                                                      .extract_soft_mask = true});
    }
  } catch (const qw::ImageError&) {
  }
  return 0;
}
