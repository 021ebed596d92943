// Rotated objects print as pictures: the object is drawn turned, as the page shows it, into a
// transparent image at 300 pixels per inch that covers its bounding rectangle.
#pragma once
#include "printing/link/printing_document_exporter.h"

namespace qw {
class CustomBoxMeasurer;
}  // namespace qw

namespace qw::qt {

// The measurer (not owned, may be null) gives the glyphs the layout measured.
RotatedObjectRasterizer CreateRotatedObjectRasterizer(CustomBoxMeasurer* measurer);

}  // namespace qw::qt
