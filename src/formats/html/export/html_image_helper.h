// How the HTML writer publishes a picture: pictures a browser shows (PNG, JPEG, GIF, BMP, TIFF)
// are passed on as they are; metafiles, icons and pictures without a file format of their own are
// first drawn into a new raster picture of the size they are shown at. The helper also decides
// whether the img element states its width and height.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "formats/html/export/element_controls.h"
#include "formats/html/export/html_exporter_options.h"
#include "model/core/size.h"

namespace qw {
class CustomDocumentModel;
class IMetafileRasterizer;
class OfficeImage;
class OfficeImageReference;
}  // namespace qw

namespace qw::html {

// Gives the address a picture is written under (embedded, or a file beside the page); an empty
// address publishes nothing.
using ImageUriMaker = std::function<std::u16string(const OfficeImage&)>;

struct ImageSizeRules {
  // Drops the rightmost pixel column of a drawn picture, as the browser's own rounding would.
  bool correct_width = true;
  bool always_write_image_size = false;
  // Metafiles are passed on unchanged and keep their size attributes.
  bool keep_image_size = false;
};

class OfficeHtmlImageHelper {
 public:
  // Pixels are counted at the options' image resolution, across and down.
  OfficeHtmlImageHelper(CustomDocumentModel& document_model,
                        const HtmlDocumentExporterOptions& options);

  // True for pictures a browser cannot show: metafiles, icons, EXIF blocks, bare bitmaps.
  static bool ShouldConvertImage(const OfficeImage& image);
  // The source address, and width and height as the rules and the picture's origin ask.
  // `actual_size` is in model units.
  void ApplyImageProperties(WebImageControl& image_control, const OfficeImageReference& image,
                            Size actual_size, const ImageUriMaker& repository,
                            const ImageSizeRules& rules) const;
  // The picture drawn at the pixel size of `actual_size`; the address stays the source's.
  std::shared_ptr<OfficeImage> GetHtmlImage(const OfficeImage& image, Size actual_size,
                                            bool correct_width) const;
  // A new PNG picture, opaque white, with `image` stretched into `width` x `height` pixels; with
  // `correct_width` the canvas is one pixel narrower. Null when the picture cannot be drawn
  // here (no rasterizer for a metafile).
  std::shared_ptr<OfficeImage> CreateBitmapFromSourceImage(const OfficeImage& image, int32_t width,
                                                           int32_t height,
                                                           bool correct_width) const;

 private:
  Size ToPixels(Size actual_size) const;

  CustomDocumentModel& document_model_;
  const HtmlDocumentExporterOptions& options_;
  std::shared_ptr<IMetafileRasterizer> rasterizer_;
  float horizontal_resolution_;
  float vertical_resolution_;
};

}  // namespace qw::html
