// The look of the area around the pages and of the header and footer marks: the plain values by
// default; a skinned theme adds the images of the print-preview background and the page border
// (with the margins its frame needs around a page). The control fills the colours from the
// window system's palette.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/geometry.h"

namespace qw {

class Picture;

// An image of the skin, drawn stretched over the bounds it is given.
struct SkinElement {
  std::shared_ptr<const Picture> image;
  // How far the element reaches out of the rectangle it frames (the page border), pixels.
  Rect content_margins;
};

struct ViewTheme {
  // Skinned painters are chosen while this is on.
  bool skin = false;
  // The dark shadow of three-dimensional elements: the area around the pages.
  uint32_t backdrop_color = 0xFF696969;
  uint32_t header_footer_line_color = 0xFF8EA9DB;
  uint32_t header_footer_mark_back_color = 0xFFDBE5F1;
  uint32_t header_footer_mark_text_color = 0xFF17365D;
  // Skin elements; a missing one draws its plain equivalent.
  SkinElement print_preview_background;
  SkinElement printing_page_border;
};

}  // namespace qw
