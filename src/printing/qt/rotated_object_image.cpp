/*
 * Draws one floating object or paragraph frame off screen and returns it as a picture. The
 * factory's callback sizes the image, maps layout units to pixels, lets the layout exporter paint
 * through the canvas, then copies the pixels into a bitmap. A request lacking the model, the text
 * colours or both kinds of object still yields a picture, fully transparent.
 */
#include "printing/qt/rotated_object_image.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "model/core/custom_document_model.h"
#include "model/core/layout_unit_converters.h"
#include "platform/images/picture.h"
#include "platform/qt/qt_canvas.h"
#include "view/painting/graphics_exporter.h"
#include "view/painting/painter.h"

namespace qw::qt {

namespace {

constexpr double kPixelsPerInch = 300;

std::shared_ptr<const Picture> ToPicture(const QImage& image) {
  // Painting used premultiplied alpha; the conversion undoes that and puts the bytes in RGBA
  // order.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  Bitmap bitmap = Bitmap::Create(rgba.width(), rgba.height(), PixelFormat::Rgba32);
  const auto row_bytes = static_cast<size_t>(rgba.width()) * 4;
  for (int y = 0; y < rgba.height(); ++y) {
    // Copied row by row because the two buffers may pad their rows differently.
    std::memcpy(bitmap.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.stride),
                rgba.constScanLine(y), std::min(row_bytes, static_cast<size_t>(bitmap.stride)));
  }
  return Picture::FromBitmap(std::move(bitmap));
}

}  // namespace

RotatedObjectRasterizer CreateRotatedObjectRasterizer(CustomBoxMeasurer* measurer) {
  // The callback keeps the raw measurer pointer, so a non-null measurer must outlive it.
  return [measurer](const RotatedObjectImageRequest& request) -> std::shared_ptr<const Picture> {
    // At least one pixel each way: a QImage without area is null and cannot be painted on.
    QImage image(std::max(request.pixels.cx, 1), std::max(request.pixels.cy, 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int dots_per_meter = static_cast<int>(kPixelsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dots_per_meter);
    image.setDotsPerMeterY(dots_per_meter);
    if (request.model && request.text_colors &&
        (request.floating_object || request.paragraph_frame)) {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, true);
      QtCanvas canvas(painter);
      const double scale = kPixelsPerInch / request.model->LayoutUnitConverter().Dpi();
      // The object's bounding rectangle fills the image, centred as the picture's size rounds.
      const double width = request.bounds.Width() * scale;
      const double height = request.bounds.Height() * scale;
      // With an image 301 pixels wide and a scaled width of 300, the left edge lands at 0.5;
      // subtracting the scaled bounds.left moves the object's own origin there.
      const double left = (image.width() - width) / 2 - request.bounds.left * scale;
      const double top = (image.height() - height) / 2 - request.bounds.top * scale;
      CanvasPainter layout_painter(canvas, {scale, scale, left, top}, measurer);
      GraphicsDocumentLayoutExporter exporter(*request.model, layout_painter, Rect{},
                                              *request.text_colors);
      exporter.SetPieceTable(request.piece_table);
      if (request.floating_object) {
        exporter.ExportFloatingObjectBox(*request.floating_object);
      } else {
        exporter.ExportParagraphFrameBox(*request.paragraph_frame);
      }
    }
    return ToPicture(image);
  };
}

}  // namespace qw::qt
