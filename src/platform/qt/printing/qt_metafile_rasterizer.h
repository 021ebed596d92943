// Metafiles drawn into pixels: a raster canvas over a QImage, with the metafile player replaying
// the records through the same Qt render canvas that prints pages. The HTML writer hands such
// pictures on to browsers, which show no metafiles.
#pragma once
#include "platform/metafile/metafile_rasterizer.h"

namespace qw::qt {

class QtMetafileRasterizer final : public IMetafileRasterizer {
 public:
  [[nodiscard]] std::optional<Bitmap> Draw(std::span<const uint8_t> metafile, painting::Size canvas,
                                           painting::Size drawing) override;
};

}  // namespace qw::qt
