/*
 * Reads and writes the fixed 68-byte descriptor of an inline picture with the shape and blips
 * behind it, and converts between shown sizes and the stored pair of goal size and factor. Reading
 * fills the fields in stream order and stops at the first check that fails, so a partly filled
 * descriptor is a normal result. For writing, Create settles the size pair and builds the shape;
 * Write then lays everything out and puts in the total length last.
 */
#include "formats/doc/structures/picture_descriptor.h"

#include <algorithm>
#include <cmath>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "model/images/office_image.h"

namespace qw::doc {

PictureDescriptor PictureDescriptor::FromStream(ByteReader& reader, int64_t offset) {
  PictureDescriptor descriptor;
  if (offset < 0 || static_cast<uint64_t>(offset) >= reader.Size()) return descriptor;
  reader.Seek(static_cast<size_t>(offset));
  if (!reader.Has(kHeaderSize)) return descriptor;
  const int32_t lcb = reader.I32();
  if (reader.I16() != kHeaderSize) return descriptor;
  descriptor.data_format = static_cast<uint8_t>(reader.U16() & 0xFF);
  reader.Skip(20);
  descriptor.width = reader.U16();
  descriptor.height = reader.U16();
  descriptor.horizontal_scale_factor = reader.U16();
  descriptor.vertical_scale_factor = reader.U16();
  // Only two zero goals end the read here; a picture with one zero goal is still read.
  if (descriptor.width == 0 && descriptor.height == 0) return descriptor;
  // The borders are not shown round pictures; the reserved words follow.
  reader.Skip(10 + 16 + 6);
  // The stored length counts the header too: 500 leaves 432 bytes for the name and the shape. The
  // 64-bit type keeps a very negative length from overflowing in the subtraction.
  int64_t left = int64_t{lcb} - kHeaderSize;
  if (descriptor.data_format == kNamedShapeFormat && reader.Has(1)) {
    const uint8_t length = reader.U8();
    const std::span<const uint8_t> name =
        reader.Bytes(std::min<size_t>(length, reader.Remaining()));
    descriptor.picture_name.assign(name.begin(), name.end());
    // The length byte and the stated characters come off the shape data: of 432 bytes, a
    // 10-character name leaves 421. The full stated length counts even when the stream ends inside
    // the name.
    left -= int64_t{length} + 1;
  }
  // Other formats keep the sizes and factors read so far, without shape or images.
  if (descriptor.data_format != kShapeFormat && descriptor.data_format != kNamedShapeFormat)
    return descriptor;
  if (left <= 0) return descriptor;
  OfficeArtInlineShapeContainer container =
      OfficeArtInlineShapeContainer::FromStream(reader, static_cast<size_t>(left));
  descriptor.shape = std::move(container.shape);
  for (const std::unique_ptr<OfficeArtBlip>& blip : container.blips) {
    descriptor.images.push_back(blip->image);
    descriptor.metafile_headers.push_back(blip->metafile_header);
  }
  return descriptor;
}

float PictureScale(int32_t goal, int32_t factor, int32_t image_size) {
  if (image_size <= 0) return 100;
  // The 10 turns per mille into per cent: goal 1440 at factor 500 over an image of 1440 gives
  // 720000 / 14400 = 50. Doubles keep the product of two int32 values from overflowing.
  const double scale = static_cast<double>(goal) * factor / (static_cast<double>(image_size) * 10);
  return static_cast<float>(std::clamp(scale, 1.0, 1.0e9));
}

namespace {

constexpr double kMaxScaleFactor = 32767;

// The shown size as a truncated per-mille share of the image size: 720 over 1440 gives 500. An
// image without a size gives 0, and anything above 32767 is cut to it, which FitScaleFactor makes
// up for.
uint16_t ScaleFactor(int32_t actual, int32_t image) {
  if (image <= 0) return 0;
  const double factor = std::trunc(static_cast<double>(actual) / image * 1000);
  return static_cast<uint16_t>(std::clamp(factor, 0.0, kMaxScaleFactor));
}

// A goal size above the largest written keeps its look through a larger scale.
void LimitGoalSize(int32_t image, float scale, uint16_t& goal, uint16_t& factor) {
  if (image > PictureDescriptor::kMaxGoalSize) {
    goal = PictureDescriptor::kMaxGoalSize;
    // The factor takes up what the goal lost: an image of 63360 at 50 per cent gets goal 31680 and
    // factor 50 * 2 * 10 = 1000, so it still shows at 31680.
    const double value =
        std::trunc(scale * (static_cast<double>(image) / PictureDescriptor::kMaxGoalSize) * 10);
    factor = static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0));
  } else {
    goal = static_cast<uint16_t>(std::max(image, 0));
  }
}

// A picture shown larger than the largest scale factor says (a thin rule drawn from a one-pixel
// picture) keeps its size through a larger goal: the size it is shown at, up to the largest goal
// written, at the factor that remains. Clamping the factor alone would shrink it.
void FitScaleFactor(int32_t actual, int32_t image, uint16_t& goal, uint16_t& factor) {
  // Images above the largest goal are left alone because LimitGoalSize has already chosen their
  // goal and factor.
  if (image <= 0 || image > PictureDescriptor::kMaxGoalSize ||
      static_cast<double>(actual) / image * 1000 <= kMaxScaleFactor)
    return;
  // An image of 15 shown at 9000 would need factor 600000; it gets goal 9000 and factor 1000
  // instead. Shown at 40000, it gets goal 31680 and factor 1262.
  goal = static_cast<uint16_t>(std::min(actual, PictureDescriptor::kMaxGoalSize));
  factor = ScaleFactor(actual, goal);
}

}  // namespace

PictureDescriptor PictureDescriptor::Create(std::shared_ptr<OfficeImage> image,
                                            int32_t actual_width, int32_t actual_height,
                                            int32_t image_width, int32_t image_height,
                                            float scale_x, float scale_y, int32_t shape_id,
                                            int32_t blip_index) {
  PictureDescriptor descriptor;
  descriptor.data_format = kShapeFormat;
  descriptor.horizontal_scale_factor = ScaleFactor(actual_width, image_width);
  descriptor.vertical_scale_factor = ScaleFactor(actual_height, image_height);
  LimitGoalSize(image_width, scale_x, descriptor.width, descriptor.horizontal_scale_factor);
  LimitGoalSize(image_height, scale_y, descriptor.height, descriptor.vertical_scale_factor);
  // This must follow LimitGoalSize, which sets the goal to the image size for ordinary images and
  // would overwrite the larger goal chosen here.
  FitScaleFactor(actual_width, image_width, descriptor.width, descriptor.horizontal_scale_factor);
  FitScaleFactor(actual_height, image_height, descriptor.height, descriptor.vertical_scale_factor);
  descriptor.shape = std::make_unique<OfficeArtShape>();
  descriptor.shape->record.shape_type = 75;
  descriptor.shape->record.shape_identifier = shape_id;
  OfficeArtProperties& properties = descriptor.shape->properties;
  properties.blip_index = properties.z_order = blip_index;
  CreatePrimaryProperties(properties);
  descriptor.write_image_ = std::move(image);
  return descriptor;
}

void PictureDescriptor::Write(ByteWriter& writer) const {
  const size_t start = writer.Position();
  writer.WriteUInt32Le(0);
  writer.WriteUInt16Le(kHeaderSize);
  // The plain format is written whatever data_format holds, and picture_name is left out to match
  // it.
  writer.WriteUInt16Le(kShapeFormat);
  writer.WriteBytes(std::vector<uint8_t>(20));
  writer.WriteUInt16Le(width);
  writer.WriteUInt16Le(height);
  writer.WriteUInt16Le(horizontal_scale_factor);
  writer.WriteUInt16Le(vertical_scale_factor);
  writer.WriteBytes(std::vector<uint8_t>(10));
  // Four empty borders.
  writer.WriteBytes(std::vector<uint8_t>(16));
  writer.WriteBytes(std::vector<uint8_t>(6));
  if (shape) {
    WriteShapeContainer(writer, *shape, false);
    // Only Create sets write_image_, so a descriptor that came from FromStream writes its shape
    // without a blip.
    if (write_image_) BlipStoreEntryWriter(write_image_, false).Write(writer);
  }
  const size_t end = writer.Position();
  // The length is known only now, so it replaces the zero written at the start. Seeking back to
  // the end lets the caller go on writing behind the picture.
  writer.Seek(start);
  writer.WriteUInt32Le(static_cast<uint32_t>(end - start));
  writer.Seek(end);
}

}  // namespace qw::doc
