#include "formats/rtf/import/image_info.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/byte_reader.h"
#include "base/exception.h"
#include "formats/rtf/import/importer.h"
#include "model/images/office_image.h"
#include "model/story/simple_document_model.h"

namespace qw::rtf {
namespace {

// Pictures larger than this are not made, whatever their bytes say.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

bool IsBitDepth(int32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

ImageInfo::ImageInfo(SimpleDocumentModel& document_model) : document_model_(&document_model) {}
ImageInfo::~ImageInfo() = default;

void ImageInfo::SetRtfImage(std::unique_ptr<OfficeImageReference> image) {
  rtf_image_ = std::move(image);
}

void ImageInfo::SetImage(std::shared_ptr<OfficeImage> image) {
  if (!image) return;
  SetRtfImage(document_model_->CreateImage(std::move(image)));
}

void ImageInfo::LoadImageFromStream(std::span<const uint8_t> bytes) {
  std::shared_ptr<OfficeImage> image;
  try {
    image = OfficeImage::CreateImage(bytes);
  } catch (const Exception&) {
    return;
  }
  if (!image || !image->IsLoaded()) return;
  const Size pixels = image->SizeInPixels();
  if (pixels.cx <= 0 || pixels.cy <= 0) return;
  SetImage(std::move(image));
}

void ImageInfo::LoadMetafileFromStream(std::span<const uint8_t> bytes, int32_t map_mode,
                                       int32_t width, int32_t height) {
  std::shared_ptr<OfficeImage> image;
  // Bytes that are no metafile give no picture, as for the other formats: the document still
  // opens.
  try {
    image = MetafileHelper::CreateMetafile(bytes, map_mode, width, height);
  } catch (const Exception&) {
    return;
  }
  if (!image) return;
  if (auto* metafile = dynamic_cast<OfficeMetafile*>(image.get());
      metafile && !(width > 0 && height > 0)) {
    Size size = MetafilePhysicalDimensionCalculator().Calculate(*image, bytes);
    if (width > 0) size.cx = width;
    if (height > 0) size.cy = height;
    metafile->SetMetafileSizeInHundredthsOfMillimeter(size);
  }
  SetImage(std::move(image));
}

bool ImageInfo::IsDibPlausible(std::span<const uint8_t> dib) {
  if (dib.size() < 12) return false;
  ByteReader header(dib);
  const uint32_t header_size = header.U32At(0);
  if (header_size < 12 || header_size > dib.size()) return false;
  int64_t width = 0;
  int64_t height = 0;
  uint32_t bits = 0;
  uint32_t compression = 0;
  if (header_size == 12) {
    width = header.U16At(4);
    height = header.U16At(6);
    bits = header.U16At(10);
  } else {
    if (header_size < 20) return false;
    width = header.I32At(4);
    height = std::llabs(header.I32At(8));
    bits = header.U16At(14);
    compression = header.U32At(16);
  }
  if (width <= 0 || height <= 0 || bits == 0 || bits > 32) return false;
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (pixels > kMaxPixels) return false;
  // Uncompressed rows are whole: they must be in the bytes. Run-length rows expand at most 255
  // pixels from two bytes.
  if (compression == 0 || compression == 3) {
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    return stride * static_cast<uint64_t>(height) <= dib.size();
  }
  return pixels <= uint64_t{128} * dib.size();
}

bool ImageInfo::IsBitmapPlausible(size_t byte_count, int32_t width, int32_t height, int32_t planes,
                                  int32_t bits_per_pixel, int32_t bytes_per_line) {
  if (width <= 0 || height <= 0 || planes != 1 || !IsBitDepth(bits_per_pixel) ||
      bytes_per_line <= 0)
    return false;
  const uint64_t row =
      (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits_per_pixel) + 7) / 8;
  if (static_cast<uint64_t>(bytes_per_line) < row) return false;
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels) return false;
  return static_cast<uint64_t>(bytes_per_line) * static_cast<uint64_t>(height) <= byte_count;
}

void ImageInfo::LoadDibFromStream(std::span<const uint8_t> bytes, int32_t, int32_t, int32_t) {
  if (!IsDibPlausible(bytes)) return;
  try {
    SetImage(LoadOfficeImageFromDib(bytes));
  } catch (const Exception&) {
  }
}

void ImageInfo::LoadBitmapFromStream(std::span<const uint8_t> bytes, int32_t width, int32_t height,
                                     int32_t color_planes, int32_t bits_per_pixel,
                                     int32_t bytes_per_line) {
  if (!IsBitmapPlausible(bytes.size(), width, height, color_planes, bits_per_pixel, bytes_per_line))
    return;
  try {
    SetImage(LoadOfficeImageFromBitmapBits(bytes, width, height, color_planes, bits_per_pixel,
                                           bytes_per_line));
  } catch (const Exception&) {
  }
}

std::shared_ptr<OfficeImage> Importer::FindPicture(uint32_t crc32,
                                                   std::span<const uint8_t> bytes) const {
  auto found = pictures_.find(crc32);
  if (found == pictures_.end()) return nullptr;
  for (const Picture& picture : found->second)
    if (std::equal(picture.bytes.begin(), picture.bytes.end(), bytes.begin(), bytes.end()))
      return picture.image;
  return nullptr;
}

void Importer::AddPicture(uint32_t crc32, std::span<const uint8_t> bytes,
                          std::shared_ptr<OfficeImage> image) {
  pictures_[crc32].push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), std::move(image)});
}

}  // namespace qw::rtf
