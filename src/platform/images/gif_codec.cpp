#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/images/picture.h"

namespace qw {

namespace {

struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const size_t n =
      std::min(static_cast<size_t>(std::max(count, 0)), reader->bytes.size() - reader->position);
  std::memcpy(buffer, reader->bytes.data() + reader->position, n);
  reader->position += n;
  return static_cast<int>(n);
}

struct GifCloser {
  GifFileType* gif;
  ~GifCloser() {
    int error = 0;
    if (gif != nullptr) DGifCloseFile(gif, &error);
  }
};

[[noreturn]] void Fail(int error) {
  const char* text = GifErrorString(error);
  throw ImageError(std::string("Invalid GIF file: ") + (text != nullptr ? text : "unknown error"));
}

// The frame's pixels, row after row from the top, whether stored interlaced or not.
std::vector<GifPixelType> DecodeFrameRows(GifFileType* gif, const GifImageDesc& desc) {
  const size_t width = static_cast<size_t>(desc.Width);
  std::vector<GifPixelType> rows;
  if (!desc.Interlace) {
    for (int32_t r = 0; r < desc.Height; ++r) {
      rows.resize(rows.size() + width);
      if (DGifGetLine(gif, rows.data() + rows.size() - width, desc.Width) == GIF_ERROR)
        Fail(gif->Error);
    }
    return rows;
  }
  // Interlaced rows arrive in four passes; they are put in order once all are there.
  static constexpr int kStart[] = {0, 4, 2, 1};
  static constexpr int kStep[] = {8, 8, 4, 2};
  std::vector<int32_t> order;
  for (int pass = 0; pass < 4; ++pass) {
    for (int32_t r = kStart[pass]; r < desc.Height; r += kStep[pass]) {
      rows.resize(rows.size() + width);
      if (DGifGetLine(gif, rows.data() + rows.size() - width, desc.Width) == GIF_ERROR)
        Fail(gif->Error);
      order.push_back(r);
    }
  }
  std::vector<GifPixelType> ordered(rows.size());
  for (size_t i = 0; i < order.size(); ++i)
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(i * width), width,
                ordered.begin() + static_cast<std::ptrdiff_t>(order[i] * width));
  return ordered;
}

// The picture's width (or height): the logical screen up to the far edge of the frame on it. A
// screen that declares more than its frame covers would otherwise cost the memory of a picture
// nothing was drawn on (8192 x 8192 for a 1-pixel frame).
int32_t CoveredExtent(int32_t screen, int32_t frame_start, int32_t frame_size) {
  const int64_t frame_end = int64_t{frame_start} + frame_size;
  if (screen <= 0) return frame_size;
  if (frame_start >= screen) return 1;  // nothing of the frame lies on the screen
  return static_cast<int32_t>(std::clamp<int64_t>(frame_end, 1, screen));
}

}  // namespace

// The first frame, placed on the logical screen as far as the frame reaches; pixels the frame does
// not cover take the transparent index when there is one, else the background index.
Bitmap DecodeGif(std::span<const uint8_t> bytes) {
  MemoryReader reader{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
  if (gif == nullptr) Fail(error);
  GifCloser closer{gif};
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) Fail(gif->Error);
    if (type == TERMINATE_RECORD_TYPE) throw ImageError("Invalid GIF file: no image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) Fail(gif->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr && ext[0] >= 4 && (ext[1] & 1) != 0) {
        transparent = ext[4];
      }
      while (ext != nullptr) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) Fail(gif->Error);
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) Fail(gif->Error);
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr || map->ColorCount <= 0 || map->ColorCount > 256) {
      throw ImageError("Invalid GIF file: no colour table");
    }
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > DecodeLimits::kMaxDimension ||
        desc.Height > DecodeLimits::kMaxDimension ||
        int64_t{desc.Width} * desc.Height > DecodePixelBudget()) {
      throw ImageError("Invalid GIF file: frame size out of range");
    }
    // The frame's rows are decoded before the picture is made, into a buffer that grows with
    // them: a header alone must not cost the memory of the picture it declares.
    const std::vector<GifPixelType> frame = DecodeFrameRows(gif, desc);
    Bitmap bitmap =
        Bitmap::Create(CoveredExtent(gif->SWidth, desc.Left, desc.Width),
                       CoveredExtent(gif->SHeight, desc.Top, desc.Height), PixelFormat::Indexed8);
    for (int i = 0; i < map->ColorCount; ++i) {
      const GifColorType& c = map->Colors[i];
      const uint32_t alpha = i == transparent ? 0 : 255;
      bitmap.palette.push_back(alpha << 24 | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 |
                               c.Blue);
    }
    const int fill = transparent >= 0 && transparent < map->ColorCount ? transparent
                     : gif->SBackGroundColor < map->ColorCount         ? gif->SBackGroundColor
                                                                       : 0;
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), static_cast<uint8_t>(fill));
    for (int32_t r = 0; r < desc.Height; ++r) {
      const int32_t y = desc.Top + r;
      if (y < 0 || y >= bitmap.height) continue;
      auto row = bitmap.Row(y);
      const GifPixelType* line = frame.data() + static_cast<size_t>(r) * desc.Width;
      for (int32_t x = 0; x < desc.Width; ++x) {
        const int32_t sx = desc.Left + x;
        if (sx < 0 || sx >= bitmap.width) continue;
        // Indexes beyond the colour table fall back to the first entry.
        const GifPixelType v = line[x];
        row[static_cast<size_t>(sx)] = v < map->ColorCount ? v : 0;
      }
    }
    return bitmap;
  }
}

}  // namespace qw
