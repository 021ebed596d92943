/*
 * Converts between JPEG data in memory and Bitmap through libjpeg, one row at a time and without
 * an intermediate picture buffer. Decompressor and Compressor own the library state, so it is
 * released on normal return and when an error callback throws ImageError out of a library call.
 * Decoding reads the header, picks the output colour space, has Bitmap::Create check the size, and
 * only then starts the decompressor. Encoding first brings the pixels to RGB unless they are
 * already RGB or CMYK.
 */
#include <cstdio>
// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include <string>

#include "platform/images/picture.h"

namespace qw {

namespace {

// libjpeg reports fatal errors through error_exit; throwing from it unwinds through the library
// (built with unwind tables), and the guards below release its state.
[[noreturn]] void ThrowJpegError(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX] = {};
  (*cinfo->err->format_message)(cinfo, message);
  throw ImageError(std::string("Invalid JPEG data: ") + message);
}

// The default handlers print to stderr; these keep the library quiet. Fatal errors still arrive
// through error_exit.
void IgnoreMessage(j_common_ptr, int) {}
void IgnoreOutput(j_common_ptr) {}

void InstallErrorHandler(jpeg_error_mgr& err) {
  // Fills in the whole table, so the overrides have to follow it.
  jpeg_std_error(&err);
  err.error_exit = ThrowJpegError;
  err.emit_message = IgnoreMessage;
  err.output_message = IgnoreOutput;
}

// A progressive file of a few kilobytes can hold thousands of scans, each of which costs a pass
// over the whole picture; real files have a few dozen at most.
constexpr int kMaxScans = 500;

// libjpeg calls this as it works through the data, so the 501st scan stops decoding even while the
// scans are still being collected. is_decompressor is tested before the field that only a
// decompressor has.
void LimitScans(j_common_ptr cinfo) {
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (cinfo->is_decompressor && d->input_scan_number > kMaxScans) {
    throw ImageError("Invalid JPEG data: too many scans");
  }
}

// cinfo points at err and progress in the same object, so an instance must stay where it was built
// and must not be copied.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  jpeg_progress_mgr progress{};
  Decompressor() {
    InstallErrorHandler(err);
    // Set before the create call, which can itself report an error. The progress pointer goes in
    // afterwards because creation clears the rest of the struct.
    cinfo.err = &err;
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = LimitScans;
    cinfo.progress = &progress;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

struct Compressor {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  // Starts null so that jpeg_mem_dest allocates the output itself. Destroying the compressor does
  // not release that memory, hence the separate free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  Compressor() {
    InstallErrorHandler(err);
    cinfo.err = &err;
    jpeg_create_compress(&cinfo);
  }
  ~Compressor() {
    jpeg_destroy_compress(&cinfo);
    free(buffer);
  }
};

}  // namespace

Bitmap DecodeJpeg(std::span<const uint8_t> bytes, uint32_t* flags) {
  Decompressor d;
  jpeg_mem_src(&d.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.cinfo, TRUE);
  uint32_t color_flags = 0;
  PixelFormat format = PixelFormat::Rgb24;
  // The output colour space has to be set between reading the header and starting. libjpeg can
  // turn YCCK into CMYK but not into RGB, so both four-channel kinds stay CMYK.
  switch (d.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      d.cinfo.out_color_space = JCS_GRAYSCALE;
      format = PixelFormat::Indexed8;
      color_flags = kImageFlagColorSpaceGray;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      d.cinfo.out_color_space = JCS_CMYK;
      format = PixelFormat::Cmyk32;
      color_flags = d.cinfo.jpeg_color_space == JCS_CMYK ? kImageFlagColorSpaceCmyk
                                                         : kImageFlagColorSpaceYcck;
      break;
    default:
      d.cinfo.out_color_space = JCS_RGB;
      break;
  }
  // Checked before the decoder allocates its buffers.
  Bitmap bitmap = Bitmap::Create(
      static_cast<int32_t>(std::min<JDIMENSION>(d.cinfo.image_width, 1u << 30)),
      static_cast<int32_t>(std::min<JDIMENSION>(d.cinfo.image_height, 1u << 30)), format);
  if (format == PixelFormat::Indexed8) {
    // Each sample is its own palette index: 128 maps to 0xFF808080.
    for (uint32_t i = 0; i < 256; ++i) bitmap.palette.push_back(0xFF000000u | i << 16 | i << 8 | i);
    bitmap.grayscale_palette = true;
  }
  jpeg_start_decompress(&d.cinfo);
  // The library writes output_width * output_components bytes per row, so this match is what makes
  // a bitmap row large enough.
  if (d.cinfo.output_width != static_cast<JDIMENSION>(bitmap.width) ||
      d.cinfo.output_height != static_cast<JDIMENSION>(bitmap.height) ||
      d.cinfo.output_components * 8 != BitsPerPixel(format)) {
    throw ImageError("Invalid JPEG data: unexpected output layout");
  }
  // jpeg_read_scanlines advances output_scanline itself.
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW row = bitmap.Row(static_cast<int32_t>(d.cinfo.output_scanline)).data();
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  if (flags != nullptr) *flags = color_flags;
  return bitmap;
}

std::vector<uint8_t> EncodeJpeg(const Bitmap& source, int32_t quality) {
  const bool cmyk = source.format == PixelFormat::Cmyk32;
  // Declared outside the branch because bitmap may point at it until the last row is written.
  Bitmap converted;
  const Bitmap* bitmap = &source;
  if (!cmyk && source.format != PixelFormat::Rgb24) {
    converted = ConvertBitmap(source, PixelFormat::Rgb24);
    bitmap = &converted;
  }
  Compressor c;
  jpeg_mem_dest(&c.cinfo, &c.buffer, &c.size);
  c.cinfo.image_width = static_cast<JDIMENSION>(bitmap->width);
  c.cinfo.image_height = static_cast<JDIMENSION>(bitmap->height);
  c.cinfo.input_components = cmyk ? 4 : 3;
  c.cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // Needs in_color_space to be set already, and resets the quality, so jpeg_set_quality comes
  // after it.
  jpeg_set_defaults(&c.cinfo);
  if (quality >= 0) jpeg_set_quality(&c.cinfo, std::min(quality, 100), TRUE);
  jpeg_start_compress(&c.cinfo, TRUE);
  while (c.cinfo.next_scanline < c.cinfo.image_height) {
    // The library's row type is not const, but it only reads the input rows.
    JSAMPROW row =
        const_cast<JSAMPROW>(bitmap->Row(static_cast<int32_t>(c.cinfo.next_scanline)).data());
    jpeg_write_scanlines(&c.cinfo, &row, 1);
  }
  jpeg_finish_compress(&c.cinfo);
  // Copied out because c frees its buffer on return; c.size is final only after
  // jpeg_finish_compress.
  return std::vector<uint8_t>(c.buffer, c.buffer + c.size);
}

}  // namespace qw
