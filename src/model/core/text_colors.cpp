#include "model/core/text_colors.h"

#include <algorithm>

namespace qw {

TextColors TextColors::FromSkinColors(AlphaColor background_color, AlphaColor text_color) {
  const int32_t background = Brightness(background_color);
  if (background < Brightness(text_color)) {  // light text on a dark background
    return TextColors(background_color, text_color, kOpaqueBlack,
                      std::max(background + 1, kDefaultDarkBoundary));
  }
  return TextColors(background_color, kOpaqueWhite, text_color,
                    std::min(background - 1, kDefaultDarkBoundary));
}

const TextColors& DefaultTextColors() {
  static const TextColors kColors = TextColors::FromSkinColors(kOpaqueWhite, kOpaqueBlack);
  return kColors;
}

AlphaColor ResolveAutomaticForeColor(AlphaColor back_color, AlphaColor fore_color,
                                     const TextColors& colors) {
  if (fore_color != 0) return fore_color;
  if (back_color != 0 && Brightness(back_color) < colors.DarkBoundary()) {
    return colors.LightTextColor();
  }
  return colors.DarkTextColor();
}

}  // namespace qw
