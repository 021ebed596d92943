// Formatting values of inline pictures and inline custom objects.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/hash.h"
#include "model/formatting/character_formatting_info.h"

namespace qw {

enum class ResizingShadowDisplayMode : uint8_t { Content, WireFrame };
enum class ImageSizeMode : uint8_t {
  Normal,
  StretchImage,
  AutoSize,
  CenterImage,
  ZoomImage,
  Squeeze,
  Tile
};

struct InlineObjectInfo {
  // Percent of the original size on each axis. Refuse NaN and infinities: layout multiplies the
  // original size by them and rounds to integers.
  void SetScaleX(float value);
  void SetScaleY(float value);
  bool operator==(const InlineObjectInfo&) const = default;

  float scale_x = 0;
  float scale_y = 0;

 protected:
  size_t ScalesHash() const { return HashFields(scale_x, scale_y); }
};

struct InlinePictureInfo : InlineObjectInfo {
  // Index 0 of the cache: both scales 100.
  static InlinePictureInfo CreateDefaultItem();

  void CopyFrom(const InlinePictureInfo& source) { *this = source; }
  bool operator==(const InlinePictureInfo&) const = default;
  size_t Hash() const;

  AlphaColor fill_color = 0;
  bool lock_aspect_ratio = true;
  bool pseudo_inline = false;
  qw::ResizingShadowDisplayMode resizing_shadow_display_mode =
      qw::ResizingShadowDisplayMode::Content;
  ImageSizeMode sizing = ImageSizeMode::StretchImage;
};

struct InlineCustomObjectInfo : InlineObjectInfo {
  static InlineCustomObjectInfo CreateDefaultItem();

  void CopyFrom(const InlineCustomObjectInfo& source) { *this = source; }
  // States compare by their bytes; a missing state equals an empty one.
  bool operator==(const InlineCustomObjectInfo& other) const;
  size_t Hash() const;

  // Opaque state bytes, shared between copies and never changed in place.
  std::shared_ptr<const std::vector<uint8_t>> state;
};

}  // namespace qw
