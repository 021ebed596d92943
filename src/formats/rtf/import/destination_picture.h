// A picture group ("\pict"): its format, sizes, goal sizes, scales and bitmap geometry, its
// property and URI groups, and its data as hexadecimal digits or "\bin" bytes. When the group
// ends, the receiving destination asks for the loaded picture (GetImageInfo).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/rtf/import/info_destinations.h"

namespace qw {
class DocumentModelUnitConverter;
}

namespace qw::rtf {

class ImageInfo;
class ShapeProperties;

enum class PictureSourceType : uint8_t {
  Emf,
  Png,
  Jpeg,
  Mac,
  PmmMetafile,
  Wmf,
  WindowsDib,
  WindowsBmp
};

// What one picture group read, shared by the destinations of its nested groups.
class PictureDestinationInfo {
 public:
  PictureDestinationInfo();
  ~PictureDestinationInfo();

  std::vector<uint8_t>& DataStream() { return data_; }
  // The CRC-32 of the data written so far.
  uint32_t DataCrc32() const;
  void ClosePictureStream() { std::vector<uint8_t>().swap(data_); }

  PictureSourceType picture_source_type = PictureSourceType::WindowsBmp;
  int32_t picture_width = -1;
  int32_t picture_height = -1;
  int32_t desired_picture_width = -1;
  int32_t desired_picture_height = -1;
  std::shared_ptr<ShapeProperties> properties;
  int32_t bmp_bits_per_pixel = 1;
  int32_t bmp_color_planes = 1;
  int32_t bmp_bytes_in_line = 0;
  int32_t scale_x = 100;
  int32_t scale_y = 100;
  const std::u16string& ImageUri() const { return image_uri_; }
  void SetImageUri(std::u16string value) { image_uri_ = std::move(value); }
  uint8_t wmf_map_mode = 1;

 private:
  std::vector<uint8_t> data_;
  std::u16string image_uri_;
};

class PictureDestination : public HexContentDestination {
 public:
  explicit PictureDestination(Importer& importer);
  PictureDestination(Importer& importer, std::shared_ptr<PictureDestinationInfo> info);
  ~PictureDestination() override;
  Role GroupRole() const override { return Role::Picture; }

  std::unique_ptr<DestinationBase> CreateClone() override;
  void BeforePopRtfState() override;
  PictureDestinationInfo& Info() const { return *info_; }
  const std::shared_ptr<PictureDestinationInfo>& SharedInfo() const { return info_; }
  // The picture read, or null when the group held no data or no loader could read it.
  std::unique_ptr<ImageInfo> GetImageInfo();

  // Picture units to twips and to model units.
  class RtfPictureUnitsConverter {
   public:
    virtual ~RtfPictureUnitsConverter() = default;
    virtual int32_t UnitsToTwips(int32_t value) const = 0;
    virtual int32_t UnitsToModelUnits(int32_t value,
                                      const DocumentModelUnitConverter& converter) const = 0;
  };
  class RtfHundredthsOfMillimeterConverter : public RtfPictureUnitsConverter {
   public:
    int32_t UnitsToTwips(int32_t value) const override;
    int32_t UnitsToModelUnits(int32_t value,
                              const DocumentModelUnitConverter& converter) const override;
  };
  class RtfPixelsToTwipsConverter : public RtfPictureUnitsConverter {
   public:
    explicit RtfPixelsToTwipsConverter(int32_t dpi) : dpi_(dpi) {}
    int32_t UnitsToTwips(int32_t value) const override;
    int32_t UnitsToModelUnits(int32_t value,
                              const DocumentModelUnitConverter& converter) const override;

   private:
    int32_t dpi_;
  };

  static const KeywordTranslatorTable& PictureKeywordTable();

 protected:
  void ProcessBinCharCore(uint8_t byte) override { info_->DataStream().push_back(byte); }
  void ProcessBinBlock(std::span<const uint8_t> bytes) override;
  const KeywordTranslatorTable* KeywordHT() const override { return &PictureKeywordTable(); }

 private:
  std::unique_ptr<ImageInfo> CreateImageInfo();
  void CompletePictureSize(const ImageInfo& image);
  void SizeRasterImage(ImageInfo& image);
  void SizeMetafile(ImageInfo& image, const RtfPictureUnitsConverter& converter);

  std::shared_ptr<PictureDestinationInfo> info_;
  std::unique_ptr<CharacterDecoder> old_decoder_;
  bool decoder_replaced_ = true;
};

// "\dximageuri": the picture's address, kept when the image brings none.
class DxImageUriDestination : public StringValueDestination {
 public:
  DxImageUriDestination(Importer& importer, std::shared_ptr<PictureDestinationInfo> info);
  std::unique_ptr<DestinationBase> CreateClone() override;
  void AfterPopRtfState() override;
  std::u16string Value() const { return FullValue(); }

 protected:
  std::unique_ptr<StringValueDestination> CreateEmptyClone() override;
  bool ProcessKeywordCore(std::string_view, int32_t, bool) override { return false; }

 private:
  std::shared_ptr<PictureDestinationInfo> info_;
};

}  // namespace qw::rtf
