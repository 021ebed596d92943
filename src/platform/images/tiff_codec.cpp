#include <tiffio.h>

#include <cstring>
#include <mutex>

#include "platform/images/picture.h"

namespace qw {

namespace {

struct MemoryFile {
  std::span<const uint8_t> bytes;
  toff_t position = 0;
};

tsize_t ReadProc(thandle_t h, tdata_t buffer, tsize_t size) {
  auto* f = static_cast<MemoryFile*>(h);
  if (size <= 0 || f->position >= f->bytes.size()) return 0;
  const size_t n = std::min(static_cast<size_t>(size), f->bytes.size() - f->position);
  std::memcpy(buffer, f->bytes.data() + f->position, n);
  f->position += n;
  return static_cast<tsize_t>(n);
}

tsize_t WriteProc(thandle_t, tdata_t, tsize_t) { return 0; }

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = f->position;
  if (whence == SEEK_END) base = f->bytes.size();
  f->position = base + offset;
  return f->position;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->bytes.size(); }
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

}  // namespace

Bitmap DecodeTiff(std::span<const uint8_t> bytes) {
  // libtiff prints warnings and errors to stderr by default; a bad file is reported by the result.
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
  MemoryFile file{bytes};
  TIFF* tif = TIFFClientOpen("memory", "rm", &file, ReadProc, WriteProc, SeekProc, CloseProc,
                             SizeProc, MapProc, UnmapProc);
  if (tif == nullptr) throw ImageError("Invalid TIFF file");
  struct Closer {
    TIFF* t;
    ~Closer() { TIFFClose(t); }
  } closer{tif};
  uint32_t w = 0;
  uint32_t h = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  Bitmap bitmap =
      Bitmap::Create(static_cast<int32_t>(std::min<uint32_t>(w, 1u << 30)),
                     static_cast<int32_t>(std::min<uint32_t>(h, 1u << 30)), PixelFormat::Rgba32);
  // libtiff packs each pixel as A<<24 | B<<16 | G<<8 | R into 32-bit words. The words are read
  // into the bitmap's own buffer (new storage is suitably aligned) and turned into R, G, B, A
  // bytes in place, so no second picture-sized buffer is needed.
  auto* words = reinterpret_cast<uint32_t*>(bitmap.pixels.data());
  if (!TIFFReadRGBAImageOriented(tif, w, h, words, ORIENTATION_TOPLEFT, 0)) {
    throw ImageError("Invalid TIFF file");
  }
  const size_t count = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = 0;
    std::memcpy(&p, bitmap.pixels.data() + 4 * i, 4);
    uint8_t* out = bitmap.pixels.data() + 4 * i;
    const uint8_t a = static_cast<uint8_t>(TIFFGetA(p));
    // libtiff gives premultiplied colours for associated alpha; straight alpha is what we keep.
    auto un = [a](uint32_t c) {
      return static_cast<uint8_t>(a == 0 || a == 255 ? c : std::min<uint32_t>(255, c * 255 / a));
    };
    out[0] = un(TIFFGetR(p));
    out[1] = un(TIFFGetG(p));
    out[2] = un(TIFFGetB(p));
    out[3] = a;
  }
  return bitmap;
}

}  // namespace qw
