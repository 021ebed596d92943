/*
 * Publishes document pictures as HTML img elements by setting their address and, where the rules
 * ask, their width and height. Formats that need no conversion go to the address maker as stored,
 * or rescaled when embedded scaling is on; the rest are redrawn as PNG at their display size. Both
 * kinds of drawing share one path: model units become pixels, the size is checked against limits,
 * then metafiles go to the rasterizer service and other pictures are resampled from decoded
 * pixels. A drawing that fails gives null, and the source picture is published instead.
 */
#include "formats/html/export/html_image_helper.h"

#include <algorithm>
#include <cmath>

#include "base/exception.h"
#include "base/utf.h"
#include "model/core/custom_document_model.h"
#include "model/core/measurement_units.h"
#include "model/core/service_manager.h"
#include "model/core/unit_converters.h"
#include "model/fields/uri_office_image.h"
#include "model/images/office_image.h"
#include "platform/images/picture.h"
#include "platform/metafile/metafile_rasterizer.h"

namespace qw::html {

namespace {

bool IsMetafile(OfficeImageFormat format) {
  return format == OfficeImageFormat::Emf || format == OfficeImageFormat::Wmf;
}

// `source` stretched over `width` x `height` pixels of a canvas of `canvas_width` columns,
// composited on opaque white; nearest pixel sampling.
Bitmap StretchOnWhite(const Bitmap& source, int32_t canvas_width, int32_t canvas_height,
                      int32_t width, int32_t height) {
  // Converted just when the source is not RGBA yet; otherwise this stays empty and `from` refers
  // to the source, so no pixels are copied.
  const Bitmap rgba =
      source.format == PixelFormat::Rgba32 ? Bitmap{} : ConvertBitmap(source, PixelFormat::Rgba32);
  const Bitmap& from = source.format == PixelFormat::Rgba32 ? source : rgba;
  Bitmap canvas = Bitmap::Create(canvas_width, canvas_height, PixelFormat::Rgb24);
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), uint8_t{255});
  if (from.width <= 0 || from.height <= 0) return canvas;
  // With a corrected width the canvas has one column less than `width`. The loop stops at the
  // canvas edge while sampling still divides by the full width, so the last column is cut off
  // rather than squeezed in.
  const int32_t columns = std::min(canvas_width, width);
  const int32_t rows = std::min(canvas_height, height);
  for (int32_t y = 0; y < rows; ++y) {
    // The product is taken in 64 bits so that large pictures cannot overflow it. For a source 100
    // rows high shown at 50, row 10 reads row 10 * 100 / 50 = 20; y < height keeps the result
    // below the source height.
    const auto sy = static_cast<int32_t>(static_cast<int64_t>(y) * from.height / height);
    std::span<const uint8_t> in = from.Row(sy);
    std::span<uint8_t> out = canvas.Row(y);
    for (int32_t x = 0; x < columns; ++x) {
      const auto sx = static_cast<size_t>(static_cast<int64_t>(x) * from.width / width);
      const uint32_t alpha = in[sx * 4 + 3];
      for (size_t c = 0; c < 3; ++c) {
        // Blends over white, with 127 added to round to nearest. Channel 10 at alpha 100 gives
        // (1000 + 39525 + 127) / 255 = 159, where plain truncation would give 158.
        out[static_cast<size_t>(x) * 3 + c] =
            static_cast<uint8_t>((in[sx * 4 + c] * alpha + 255 * (255 - alpha) + 127) / 255);
      }
    }
  }
  return canvas;
}

}  // namespace

// The model and the options are kept by reference, so both have to outlive the helper.
OfficeHtmlImageHelper::OfficeHtmlImageHelper(CustomDocumentModel& document_model,
                                             const HtmlDocumentExporterOptions& options)
    : document_model_(document_model), options_(options) {
  // A resolution of none or below would count no pixels at all: the screen's is meant.
  const int32_t resolution = options.OverrideImageResolution();
  horizontal_resolution_ = vertical_resolution_ =
      resolution > 0 ? static_cast<float>(resolution) : DefaultScreenDpi();
  // Without a service manager the rasterizer stays null, and metafiles are then published undrawn.
  if (ServiceManager* services = document_model.Services())
    rasterizer_ = services->GetService<IMetafileRasterizer>();
}

// Formats not listed fall to the default, so a newly added format is converted until it is named
// here.
bool OfficeHtmlImageHelper::ShouldConvertImage(const OfficeImage& image) {
  switch (image.RawFormat()) {
    case OfficeImageFormat::Bmp:
    case OfficeImageFormat::Gif:
    case OfficeImageFormat::Jpeg:
    case OfficeImageFormat::Png:
    case OfficeImageFormat::Tiff:
      return false;
    default:
      return true;
  }
}

Size OfficeHtmlImageHelper::ToPixels(Size actual_size) const {
  const DocumentModelUnitConverter& units = document_model_.UnitConverter();
  return {units.ModelUnitsToPixels(actual_size.cx, horizontal_resolution_),
          units.ModelUnitsToPixels(actual_size.cy, vertical_resolution_)};
}

void OfficeHtmlImageHelper::ApplyImageProperties(WebImageControl& image_control,
                                                 const OfficeImageReference& image,
                                                 Size actual_size, const ImageUriMaker& repository,
                                                 const ImageSizeRules& rules) const {
  // Null for a reference of another type; such a picture, if it needs no conversion, states its
  // size.
  const auto* uri_image = dynamic_cast<const UriOfficeImage*>(&image);
  const OfficeImage& source = image.Image();
  const bool convert = ShouldConvertImage(source);
  // A drawn picture already has its display size in pixels, so attributes are needed here just
  // when drawing is switched off.
  bool write_size = convert && rules.keep_image_size;
  if (!convert) {
    write_size = uri_image == nullptr || uri_image->PixelTargetWidth() != 0 ||
                 uri_image->PixelTargetHeight() != 0;
  }
  const Size pixels = ToPixels(actual_size);
  std::shared_ptr<OfficeImage> scaled;
  // The full width is kept here, whatever `correct_width` says. If scaling fails, the source is
  // published.
  if (options_.EmbedImages() && options_.ScaleEmbeddedImages() && !convert)
    scaled = CreateBitmapFromSourceImage(source, pixels.cx, pixels.cy, false);
  const OfficeImage& published_source = scaled ? *scaled : source;
  std::shared_ptr<OfficeImage> drawn;
  if (convert && !rules.keep_image_size)
    drawn = GetHtmlImage(published_source, actual_size, rules.correct_width);
  // A picture that cannot be drawn here is passed on as it is, at the size it is shown.
  if (convert && !drawn) write_size = true;
  image_control.SetImageUrl(repository ? repository(drawn ? *drawn : published_source)
                                       : std::u16string());
  const auto decimal = [](int32_t value) { return AsciiToUtf16(std::to_string(value)); };
  if (rules.always_write_image_size || write_size) {
    image_control.SetAttribute(u"width", decimal(pixels.cx));
    image_control.SetAttribute(u"height", decimal(pixels.cy));
  } else if (uri_image != nullptr) {
    // This branch has an effect for converted pictures that were drawn. For an unconverted one
    // `write_size` is false only if both targets are 0, and then neither line writes anything.
    if (uri_image->PixelTargetWidth() > 0) image_control.SetAttribute(u"width", decimal(pixels.cx));
    if (uri_image->PixelTargetHeight() > 0)
      image_control.SetAttribute(u"height", decimal(pixels.cy));
  }
}

std::shared_ptr<OfficeImage> OfficeHtmlImageHelper::GetHtmlImage(const OfficeImage& image,
                                                                 Size actual_size,
                                                                 bool correct_width) const {
  const Size pixels = ToPixels(actual_size);
  std::shared_ptr<OfficeImage> result =
      CreateBitmapFromSourceImage(image, pixels.cx, pixels.cy, correct_width);
  if (result) result->SetUri(image.Uri());
  return result;
}

std::shared_ptr<OfficeImage> OfficeHtmlImageHelper::CreateBitmapFromSourceImage(
    const OfficeImage& image, int32_t width, int32_t height, bool correct_width) const {
  // The canvas and the stretched size are kept apart: a width of 200 with correction gives a
  // canvas of 199 columns and a picture still stretched to 200. Both are raised to at least 1, so
  // a later division by them cannot be by zero.
  const int32_t canvas_width = std::max(1, correct_width ? width - 1 : width);
  const int32_t canvas_height = std::max(1, height);
  width = std::max(1, width);
  height = std::max(1, height);
  // Sizes beyond what a decoded picture may have are not drawn.
  if (canvas_width > DecodeLimits::kMaxDimension || canvas_height > DecodeLimits::kMaxDimension ||
      static_cast<int64_t>(canvas_width) * canvas_height > DecodePixelBudget())
    return nullptr;
  std::optional<Bitmap> bitmap;
  try {
    if (IsMetafile(image.RawFormat())) {
      if (!rasterizer_) return nullptr;
      bitmap = rasterizer_->Draw(image.Data(), {canvas_width, canvas_height}, {width, height});
    } else if (std::shared_ptr<const Picture> picture = image.NativeImage()) {
      bitmap = StretchOnWhite(picture->Pixels(), canvas_width, canvas_height, width, height);
    }
    // Still empty when the picture has no native image.
    if (!bitmap) return nullptr;
    return OfficeImage::CreateImage(EncodePng(*bitmap));
  } catch (const ImageError&) {
    return nullptr;
  }
}

}  // namespace qw::html
