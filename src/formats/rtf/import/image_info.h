// A picture read from RTF on its way into the model: the image (shared through the document's
// image cache), its size in model units, its scale and whether it sits inline in a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "model/core/size.h"

namespace qw {
class OfficeImage;
class OfficeImageReference;
class SimpleDocumentModel;
}  // namespace qw

namespace qw::rtf {

class ImageInfo {
 public:
  explicit ImageInfo(SimpleDocumentModel& document_model);
  ~ImageInfo();
  ImageInfo(const ImageInfo&) = delete;
  ImageInfo& operator=(const ImageInfo&) = delete;

  SimpleDocumentModel& DocumentModel() const { return *document_model_; }
  OfficeImageReference* RtfImage() const { return rtf_image_.get(); }
  void SetRtfImage(std::unique_ptr<OfficeImageReference> image);
  // Takes the image into the document's cache (shared with an equal one) as RtfImage.
  void SetImage(std::shared_ptr<OfficeImage> image);
  Size SizeInModelUnits() const { return size_in_model_units_; }
  void SetSizeInModelUnits(Size value) { size_in_model_units_ = value; }
  int32_t ScaleX() const { return scale_x_; }
  void SetScaleX(int32_t value) { scale_x_ = value; }
  int32_t ScaleY() const { return scale_y_; }
  void SetScaleY(int32_t value) { scale_y_ = value; }
  bool PseudoInline() const { return pseudo_inline_; }
  void SetPseudoInline(bool value) { pseudo_inline_ = value; }

  // PNG, JPEG and the other formats the platform reads; bytes it cannot read leave the image as
  // it was, without an error.
  void LoadImageFromStream(std::span<const uint8_t> bytes);
  // A metafile; without both sizes above 0 its size (hundredths of a millimetre) is measured from
  // its records, and a given size above 0 replaces the measured one.
  void LoadMetafileFromStream(std::span<const uint8_t> bytes, int32_t map_mode, int32_t width,
                              int32_t height);
  // A device-independent bitmap, and raw bitmap bits. Geometry the bytes cannot hold gives no
  // image: nothing is allocated for it.
  void LoadDibFromStream(std::span<const uint8_t> bytes, int32_t width, int32_t height,
                         int32_t bytes_per_line);
  void LoadBitmapFromStream(std::span<const uint8_t> bytes, int32_t width, int32_t height,
                            int32_t color_planes, int32_t bits_per_pixel, int32_t bytes_per_line);

  // Whether the geometry of a DIB or of raw bits fits the bytes given.
  static bool IsDibPlausible(std::span<const uint8_t> dib);
  static bool IsBitmapPlausible(size_t byte_count, int32_t width, int32_t height, int32_t planes,
                                int32_t bits_per_pixel, int32_t bytes_per_line);

 private:
  SimpleDocumentModel* document_model_;  // not owned
  std::unique_ptr<OfficeImageReference> rtf_image_;
  Size size_in_model_units_;
  int32_t scale_x_ = 100;
  int32_t scale_y_ = 100;
  bool pseudo_inline_ = false;
};

}  // namespace qw::rtf
