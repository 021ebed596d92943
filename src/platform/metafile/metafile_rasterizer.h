// Draws a metafile into pixels. Playing the records needs a painting system, which lives above
// the file formats: a writer that must hand on raster pictures (the HTML writer) asks the
// document's services for a rasterizer, and the window registers the one over Qt's images.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "platform/images/picture.h"
#include "platform/painting/painter.h"

namespace qw {

class IMetafileRasterizer {
 public:
  virtual ~IMetafileRasterizer() = default;
  // An opaque white Rgb24 bitmap of `canvas` pixels with the metafile (EMF or WMF) stretched
  // into the rectangle from (0, 0) to `drawing`; nothing for bytes that are no metafile or a
  // size beyond the decoders' limits.
  [[nodiscard]] virtual std::optional<Bitmap> Draw(std::span<const uint8_t> metafile,
                                                   painting::Size canvas,
                                                   painting::Size drawing) = 0;
};

}  // namespace qw
