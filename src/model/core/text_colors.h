// The automatic text colour: text without a colour of its own is drawn dark on light backgrounds
// and light on dark ones, split at a brightness boundary.
//
// Brightness is the BT.601 luma scaled by 65536 (19595 red + 38470 green + 7471 blue), an integer
// from 0 to 16711680. The process-wide defaults are immutable: painters that need other colours
// (a dark skin) build their own TextColors and pass it, so that no document or test can change
// what another one sees.
#pragma once

#include <cstdint>

#include "model/core/utils_types.h"

namespace qw {

inline constexpr AlphaColor kOpaqueBlack = 0xFF000000;
inline constexpr AlphaColor kOpaqueWhite = 0xFFFFFFFF;
inline constexpr int32_t kDefaultDarkBoundary = 3982098;

constexpr int32_t Brightness(AlphaColor color) {
  return 19595 * static_cast<int32_t>((color >> 16) & 0xFF) +
         38470 * static_cast<int32_t>((color >> 8) & 0xFF) +
         7471 * static_cast<int32_t>(color & 0xFF);
}

class TextColors {
 public:
  constexpr TextColors(AlphaColor default_background_color, AlphaColor light_text_color,
                       AlphaColor dark_text_color, int32_t dark_boundary)
      : default_background_color_(default_background_color),
        light_text_color_(light_text_color),
        dark_text_color_(dark_text_color),
        dark_boundary_(dark_boundary) {}

  // Colours for a skin whose text colour is `text_color` on `background_color`.
  static TextColors FromSkinColors(AlphaColor background_color, AlphaColor text_color);

  AlphaColor DefaultBackgroundColor() const { return default_background_color_; }
  AlphaColor LightTextColor() const { return light_text_color_; }
  AlphaColor DarkTextColor() const { return dark_text_color_; }
  // Back colours darker than this get the light text colour.
  int32_t DarkBoundary() const { return dark_boundary_; }

 private:
  AlphaColor default_background_color_;
  AlphaColor light_text_color_;
  AlphaColor dark_text_color_;
  int32_t dark_boundary_;
};

// The defaults of the whole process: a white window background with black text.
const TextColors& DefaultTextColors();

// The colour to draw text in: `fore_color` itself unless it is empty (0).
AlphaColor ResolveAutomaticForeColor(AlphaColor back_color, AlphaColor fore_color,
                                     const TextColors& colors);

}  // namespace qw
