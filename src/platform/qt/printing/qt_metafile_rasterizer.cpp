/*
 * Replays a metafile over a white QImage and returns the pixels as an RGB bitmap. Sizes out of
 * range, an unreadable header or an error thrown by the player give no bitmap. Otherwise
 * ExportMetaFile sends the records through a QtRenderCanvas to the painter, and the finished rows
 * are copied out.
 */
#include "platform/qt/printing/qt_metafile_rasterizer.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <limits>

#include "base/exception.h"
#include "platform/metafile/metafile_player.h"
#include "platform/metafile/metafile_reader.h"
#include "platform/qt/printing/qt_render_canvas.h"

namespace qw::qt {

namespace {

// Canvas units per pixel: the player works in whole units, and lines and text placed between
// pixels keep their places.
constexpr int32_t kUnitsPerPixel = 16;

}  // namespace

std::optional<Bitmap> QtMetafileRasterizer::Draw(std::span<const uint8_t> metafile,
                                                 painting::Size canvas, painting::Size drawing) {
  if (canvas.cx <= 0 || canvas.cy <= 0 || drawing.cx <= 0 || drawing.cy <= 0) return std::nullopt;
  if (canvas.cx > DecodeLimits::kMaxDimension || canvas.cy > DecodeLimits::kMaxDimension ||
      static_cast<int64_t>(canvas.cx) * canvas.cy > DecodePixelBudget())
    return std::nullopt;
  // The drawing's corner must stay within the player's integer units.
  constexpr int32_t kMaxSide = std::numeric_limits<int32_t>::max() / kUnitsPerPixel;
  if (drawing.cx > kMaxSide || drawing.cy > kMaxSide) return std::nullopt;
  if (!ReadMetafileHeader(metafile)) return std::nullopt;
  QImage image(canvas.cx, canvas.cy, QImage::Format_RGB888);
  if (image.isNull()) return std::nullopt;
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image's rows are read.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QtRenderCanvas render(painter);
    // A 200 by 100 canvas becomes 3200 by 1600 units over a viewport 200 pixels wide, so a unit is
    // a sixteenth of a pixel.
    render.SetCanvasExts({canvas.cx * kUnitsPerPixel, canvas.cy * kUnitsPerPixel}, 1, 1,
                         {0, 0, canvas.cx, canvas.cy});
    try {
      ExportMetaFile(render, metafile,
                     {0, 0, drawing.cx * kUnitsPerPixel, drawing.cy * kUnitsPerPixel});
    } catch (const Exception&) {
      return std::nullopt;
    }
  }
  // Rows are copied singly because QImage pads its scan lines to four bytes: five RGB pixels are
  // 15 bytes, but 16 in the image.
  Bitmap bitmap = Bitmap::Create(canvas.cx, canvas.cy, PixelFormat::Rgb24);
  for (int32_t y = 0; y < canvas.cy; ++y)
    std::memcpy(bitmap.Row(y).data(), image.constScanLine(y), bitmap.Row(y).size());
  return bitmap;
}

}  // namespace qw::qt
