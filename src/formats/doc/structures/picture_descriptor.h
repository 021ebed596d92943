// An inline picture in "Data": the picture descriptor (PICF) with its goal size and scale, then
// the picture's OfficeArt data (one shape container and its blips).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/doc/structures/office_art.h"

namespace qw {
class ByteReader;
class ByteWriter;
class OfficeImage;
}  // namespace qw

namespace qw::doc {

class PictureDescriptor {
 public:
  static constexpr int16_t kHeaderSize = 68;
  // The mapping modes whose OfficeArt data is read: plain, and with a picture name first.
  static constexpr uint8_t kShapeFormat = 0x64;
  static constexpr uint8_t kNamedShapeFormat = 0x66;
  // The largest goal size written, in twips (22 inches).
  static constexpr int32_t kMaxGoalSize = 31680;

  // Empty (no images) for an offset outside the stream, a header size other than 68, zero goal
  // sizes or a mapping mode without OfficeArt data.
  static PictureDescriptor FromStream(ByteReader& reader, int64_t offset);
  // For writing: the goal size and scale of a picture shown at `actual` twips whose image is
  // `image_size` twips, shown at `scale` per cent; its shape and FBSE.
  static PictureDescriptor Create(std::shared_ptr<OfficeImage> image, int32_t actual_width,
                                  int32_t actual_height, int32_t image_width, int32_t image_height,
                                  float scale_x, float scale_y, int32_t shape_id,
                                  int32_t blip_index);
  void Write(ByteWriter& writer) const;

  uint8_t data_format = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t horizontal_scale_factor = 0;
  uint16_t vertical_scale_factor = 0;
  std::string picture_name;
  // Parallel by index; an image may be null (a blip this program does not read).
  std::vector<std::shared_ptr<OfficeImage>> images;
  std::vector<std::optional<DocMetafileHeader>> metafile_headers;
  // The inline shape's primary property table, when there is one.
  std::unique_ptr<OfficeArtShape> shape;

 private:
  std::shared_ptr<OfficeImage> write_image_;
};

// A picture's scale in per cent from its goal size (twips), scale factor (per mille) and the image
// size (twips), unrounded (a written picture comes back at the scale it had): at least 1; 100 when
// the image has no size.
[[nodiscard]] float PictureScale(int32_t goal, int32_t factor, int32_t image_size);

}  // namespace qw::doc
