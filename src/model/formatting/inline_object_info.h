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

class InlineObjectInfo {
 public:
  // Percent of the original size on each axis. Refuse NaN and infinities: layout multiplies the
  // original size by them and rounds to integers.
  float ScaleX() const { return scale_x_; }
  void SetScaleX(float value);
  float ScaleY() const { return scale_y_; }
  void SetScaleY(float value);
  bool operator==(const InlineObjectInfo&) const = default;

 protected:
  size_t ScalesHash() const { return HashFields(scale_x_, scale_y_); }

 private:
  float scale_x_ = 0;
  float scale_y_ = 0;
};

class InlinePictureInfo : public InlineObjectInfo {
 public:
  InlinePictureInfo() = default;
  // Index 0 of the cache: both scales 100.
  static InlinePictureInfo CreateDefaultItem();

  void CopyFrom(const InlinePictureInfo& source) { *this = source; }
  bool operator==(const InlinePictureInfo&) const = default;
  size_t Hash() const;

  AlphaColor FillColor() const { return fill_color_; }
  void SetFillColor(AlphaColor v) { fill_color_ = v; }
  bool LockAspectRatio() const { return lock_aspect_ratio_; }
  void SetLockAspectRatio(bool v) { lock_aspect_ratio_ = v; }
  bool PseudoInline() const { return pseudo_inline_; }
  void SetPseudoInline(bool v) { pseudo_inline_ = v; }
  qw::ResizingShadowDisplayMode ResizingShadowDisplayMode() const { return shadow_mode_; }
  void SetResizingShadowDisplayMode(qw::ResizingShadowDisplayMode v) { shadow_mode_ = v; }
  ImageSizeMode Sizing() const { return sizing_; }
  void SetSizing(ImageSizeMode v) { sizing_ = v; }

 private:
  AlphaColor fill_color_ = 0;
  bool lock_aspect_ratio_ = true;
  bool pseudo_inline_ = false;
  qw::ResizingShadowDisplayMode shadow_mode_ = qw::ResizingShadowDisplayMode::Content;
  ImageSizeMode sizing_ = ImageSizeMode::StretchImage;
};

class InlineCustomObjectInfo : public InlineObjectInfo {
 public:
  InlineCustomObjectInfo() = default;
  static InlineCustomObjectInfo CreateDefaultItem();

  void CopyFrom(const InlineCustomObjectInfo& source) { *this = source; }
  // States compare by their bytes; a missing state equals an empty one.
  bool operator==(const InlineCustomObjectInfo& other) const;
  size_t Hash() const;

  // Opaque state bytes, shared between copies and never changed in place.
  const std::shared_ptr<const std::vector<uint8_t>>& State() const { return state_; }
  void SetState(std::shared_ptr<const std::vector<uint8_t>> v) { state_ = std::move(v); }

 private:
  std::shared_ptr<const std::vector<uint8_t>> state_;
};

}  // namespace qw
