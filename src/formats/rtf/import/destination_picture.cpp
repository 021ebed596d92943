/*
 * Gathers one picture group into a shared record and turns it into a sized image. Keyword handlers
 * fill the record's format, sizes and scales while the data bytes pile up in its stream; nested
 * groups work on the same record. Once the group is read, GetImageInfo looks the bytes up among
 * the importer's pictures or loads them by the declared format, works out model size and scale
 * percentages, and then releases the bytes. Sizes change unit on the way, so the order of the
 * completing and sizing steps matters.
 */
#include "formats/rtf/import/destination_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "base/crc32_stream.h"
#include "base/rounding.h"
#include "formats/rtf/import/destination_shape.h"
#include "formats/rtf/import/image_info.h"
#include "formats/rtf/import/importer.h"
#include "model/core/unit_converters.h"
#include "model/images/office_image.h"

namespace qw::rtf {
namespace {

// Null when the current destination is not a picture; the handlers then drop the word without
// effect.
PictureDestination* Current(Importer& importer) {
  return dynamic_cast<PictureDestination*>(&importer.Destination());
}

PictureDestinationInfo* Info(Importer& importer) {
  PictureDestination* d = Current(importer);
  return d ? &d->Info() : nullptr;
}

void RequireParameter(bool has_parameter) {
  if (!has_parameter) Importer::ThrowInvalidRtfFile();
}

template <PictureSourceType kType>
void SourceHandler(Importer& i, int32_t, bool) {
  if (auto* info = Info(i)) info->picture_source_type = kType;
}

// The map mode changes only when a parameter is given; otherwise the record keeps its earlier
// value, 1 by default.
void MetafileHandler(Importer& i, int32_t v, bool h) {
  auto* info = Info(i);
  if (!info) return;
  info->picture_source_type = PictureSourceType::Wmf;
  if (h) info->wmf_map_mode = static_cast<uint8_t>(v);
}

// The parameter may be absent or 0. It is checked before the record is looked up, so a bad value
// rejects the file even when no picture is current.
template <PictureSourceType kType>
void BitmapKindHandler(Importer& i, int32_t v, bool h) {
  if (h && v != 0) Importer::ThrowInvalidRtfFile();
  if (auto* info = Info(i)) info->picture_source_type = kType;
}

// A bare word means 1 bit per pixel; depths outside the listed ones reject the file.
void BitsPerPixelHandler(Importer& i, int32_t v, bool h) {
  const int32_t bits = h ? v : 1;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    Importer::ThrowInvalidRtfFile();
  if (auto* info = Info(i)) info->bmp_bits_per_pixel = bits;
}

// Unlike the bit depth, the plane count has no default here: the word needs a parameter, and it
// must be 1.
void PlanesHandler(Importer& i, int32_t v, bool h) {
  RequireParameter(h);
  if (v != 1) Importer::ThrowInvalidRtfFile();
  if (auto* info = Info(i)) info->bmp_color_planes = v;
}

// Small negative sizes are 16-bit numbers written signed.
int32_t PictureDimension(int32_t v) { return v >= -128 && v < 0 ? v + 65536 : v; }

// One handler serves all the plain numeric fields; kDimension is set just for the picture's own
// width and height, not for goals, scales or line bytes.
template <int32_t PictureDestinationInfo::*kField, bool kDimension = false>
void NumberHandler(Importer& i, int32_t v, bool h) {
  RequireParameter(h);
  if (auto* info = Info(i)) info->*kField = kDimension ? PictureDimension(v) : v;
}

void IgnoredHandler(Importer&, int32_t, bool) {}

// The new destination holds the record by shared pointer, so the address it reads outlives it and
// reaches the picture.
void ImageUriHandler(Importer& i, int32_t, bool) {
  PictureDestination* d = Current(i);
  if (!d) return;
  i.SetDestination(std::make_unique<DxImageUriDestination>(i, d->SharedInfo()));
}

// The quotient rounded, of a product formed in 64 bits: a scale and a size from the file never
// overflow.
int32_t ScaledPercent(int32_t scale, int32_t desired, int32_t actual) {
  // The actual size must not be 0; the callers check that it is positive. Scale 100 with a desired
  // size of 720 and an actual size of 1440 gives 50.
  const double value = static_cast<double>(int64_t{scale} * desired) / actual;
  // The quotient itself can still exceed 32 bits, as with a huge goal over a tiny actual size, so
  // it is clamped before the narrowing cast.
  return static_cast<int32_t>(std::clamp<int64_t>(RoundHalfEven(value), INT32_MIN, INT32_MAX));
}

int32_t RoundToInt32(double value) {
  return static_cast<int32_t>(std::clamp<int64_t>(RoundHalfEven(value), INT32_MIN, INT32_MAX));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The picture's record

PictureDestinationInfo::PictureDestinationInfo()
    : properties(std::make_shared<ShapeProperties>()) {}
PictureDestinationInfo::~PictureDestinationInfo() = default;

// Runs over the whole data on each call, so callers should keep the result instead of asking
// again.
uint32_t PictureDestinationInfo::DataCrc32() const { return Crc32CheckSum::Calculate(data_); }

// ---------------------------------------------------------------------------------------------
// Units

int32_t PictureDestination::RtfHundredthsOfMillimeterConverter::UnitsToTwips(int32_t value) const {
  // An inch is 2540 hundredths of a millimetre or 1440 twips, so 1270 gives 720. The product is
  // formed in 64 bits because value * 1440 can overflow 32.
  return RoundToInt32(static_cast<double>(int64_t{value} * 1440) / 2540);
}

int32_t PictureDestination::RtfHundredthsOfMillimeterConverter::UnitsToModelUnits(
    int32_t value, const DocumentModelUnitConverter& converter) const {
  return converter.HundredthsOfMillimeterToModelUnitsRound(value);
}

int32_t PictureDestination::RtfPixelsToTwipsConverter::UnitsToTwips(int32_t value) const {
  // The resolution must not be 0. At 96 dpi, 48 pixels give 720 twips.
  return RoundToInt32(static_cast<double>(int64_t{value} * 1440) / dpi_);
}

int32_t PictureDestination::RtfPixelsToTwipsConverter::UnitsToModelUnits(
    int32_t value, const DocumentModelUnitConverter& converter) const {
  return converter.PixelsToModelUnits(value, static_cast<float>(dpi_));
}

// ---------------------------------------------------------------------------------------------
// The destination

PictureDestination::PictureDestination(Importer& importer)
    : PictureDestination(importer, std::make_shared<PictureDestinationInfo>()) {}

// The group's content is data rather than text, so an empty decoder with the same code page takes
// over. The one it replaces is kept here until BeforePopRtfState puts it back.
PictureDestination::PictureDestination(Importer& importer,
                                       std::shared_ptr<PictureDestinationInfo> info)
    : HexContentDestination(importer), info_(std::move(info)) {
  FormattingInfo& formatting = importer.Position().RtfFormattingInfo();
  old_decoder_ =
      formatting.SetDecoder(std::make_unique<EmptyCharacterDecoder>(formatting.CodePage()));
}

PictureDestination::~PictureDestination() = default;

std::unique_ptr<DestinationBase> PictureDestination::CreateClone() {
  // Passing the same record lets words and data in a nested group count for the whole picture.
  return std::make_unique<PictureDestination>(GetImporter(), info_);
}

void PictureDestination::BeforePopRtfState() {
  // The decoder is moved out when it is put back, so without this flag a second call would install
  // a null one.
  if (!decoder_replaced_) return;
  decoder_replaced_ = false;
  GetImporter().Position().RtfFormattingInfo().SetDecoder(std::move(old_decoder_));
}

// Needs at least one byte. The first goes through ProcessBinChar, which marks the destination
// non-empty; the rest are appended in one step to spare a call per byte.
void PictureDestination::ProcessBinBlock(std::span<const uint8_t> bytes) {
  std::vector<uint8_t>& data = info_->DataStream();
  ProcessBinChar(bytes.front());
  data.insert(data.end(), bytes.begin() + 1, bytes.end());
}

// Works once per picture: the stream is emptied at the end even if loading failed, so a second
// call returns null.
std::unique_ptr<ImageInfo> PictureDestination::GetImageInfo() {
  if (info_->DataStream().empty()) return nullptr;
  std::unique_ptr<ImageInfo> image = CreateImageInfo();
  // The property comes from the nested property group; when it is absent the image keeps its own
  // default.
  if (image && info_->properties->HasIntegerProperty(u"fPseudoInline"))
    image->SetPseudoInline(info_->properties->GetIntegerPropertyValue(u"fPseudoInline") != 0);
  info_->ClosePictureStream();
  return image;
}

std::unique_ptr<ImageInfo> PictureDestination::CreateImageInfo() {
  Importer& importer = GetImporter();
  auto image = std::make_unique<ImageInfo>(importer.SimpleModel());
  const std::vector<uint8_t>& data = info_->DataStream();
  const uint32_t crc = info_->DataCrc32();
  // The data is passed along with the checksum because different pictures can share a CRC-32. A
  // hit skips the loading below but not the sizing, since sizes and scales belong to this group
  // and not to the bytes.
  std::shared_ptr<OfficeImage> cached = importer.FindPicture(crc, data);
  if (cached) image->SetImage(cached);
  PictureDestinationInfo& info = *info_;
  static const RtfHundredthsOfMillimeterConverter kHundredths;
  switch (info.picture_source_type) {
    case PictureSourceType::Emf:
    case PictureSourceType::Wmf:
      if (!cached)
        image->LoadMetafileFromStream(data, info.wmf_map_mode, info.picture_width,
                                      info.picture_height);
      if (!image->RtfImage()) break;
      // Must come after loading, because missing sizes are taken from the image, and before
      // SizeMetafile, which reads them.
      CompletePictureSize(*image);
      // The loaded format decides, not the declared one: data announced as a metafile may turn out
      // to be a raster image, whose sizes are worked out differently.
      if (image->RtfImage()->RawFormat() == OfficeImageFormat::Emf ||
          image->RtfImage()->RawFormat() == OfficeImageFormat::Wmf)
        SizeMetafile(*image, kHundredths);
      else
        SizeRasterImage(*image);
      break;
    case PictureSourceType::WindowsDib:
      if (!cached)
        image->LoadDibFromStream(data, info.picture_width, info.picture_height,
                                 info.bmp_bytes_in_line);
      // No size completion is needed here, as SizeRasterImage replaces the picture's width and
      // height with the image's own.
      if (image->RtfImage()) SizeRasterImage(*image);
      break;
    case PictureSourceType::WindowsBmp:
      if (!cached)
        image->LoadBitmapFromStream(data, info.picture_width, info.picture_height,
                                    info.bmp_color_planes, info.bmp_bits_per_pixel,
                                    info.bmp_bytes_in_line);
      if (image->RtfImage()) SizeRasterImage(*image);
      break;
    case PictureSourceType::Png:
    case PictureSourceType::Jpeg:
    case PictureSourceType::Mac:
    case PictureSourceType::PmmMetafile:
      if (!cached) image->LoadImageFromStream(data);
      if (!image->RtfImage()) break;
      CompletePictureSize(*image);
      // These formats may also load as a metafile, so the type of the loaded image picks the
      // sizing.
      if (dynamic_cast<OfficeMetafile*>(&image->RtfImage()->Image()))
        SizeMetafile(*image, kHundredths);
      else
        SizeRasterImage(*image);
      break;
  }
  if (!image->RtfImage()) return nullptr;
  // Only newly loaded images are registered, under the checksum of the bytes they came from, so
  // that later groups with equal data find them.
  if (!cached) importer.AddPicture(crc, data, image->RtfImage()->SharedImage());
  OfficeImage& loaded = image->RtfImage()->Image();
  // An address the image already carries wins over the one read from the group.
  if (loaded.Uri().empty()) loaded.SetUri(info.ImageUri());
  return image;
}

// Fills each missing side on its own: with a width of 5080 and no height, only the height comes
// from the image. The values are in hundredths of a millimetre, the unit the metafile sizing
// converts from.
void PictureDestination::CompletePictureSize(const ImageInfo& image) {
  PictureDestinationInfo& info = *info_;
  if (info.picture_width > 0 && info.picture_height > 0) return;
  const Size size = image.RtfImage()->SizeInHundredthsOfMillimeter();
  if (info.picture_width <= 0) info.picture_width = size.cx;
  if (info.picture_height <= 0) info.picture_height = size.cy;
}

void PictureDestination::SizeRasterImage(ImageInfo& image) {
  PictureDestinationInfo& info = *info_;
  const Size twips = image.RtfImage()->SizeInTwips();
  // From here on the record's width and height are in twips and the values from the file are gone,
  // so they compare directly with the goals.
  info.picture_width = twips.cx;
  info.picture_height = twips.cy;
  // A missing goal means the image's own size, which leaves the scale alone to set the percentage.
  // For an image 1440 twips wide, a goal of 2880 and a scale of 50 give 50 * 2880 / 1440 = 100.
  if (info.desired_picture_width < 1) info.desired_picture_width = info.picture_width;
  if (info.desired_picture_height < 1) info.desired_picture_height = info.picture_height;
  if (info.scale_x < 1) info.scale_x = 100;
  if (info.scale_y < 1) info.scale_y = 100;
  if (info.picture_width > 0 && info.desired_picture_width > 0)
    image.SetScaleX(ScaledPercent(info.scale_x, info.desired_picture_width, info.picture_width));
  if (info.picture_height > 0 && info.desired_picture_height > 0)
    image.SetScaleY(ScaledPercent(info.scale_y, info.desired_picture_height, info.picture_height));
  const DocumentModelUnitConverter& converter = GetImporter().UnitConverter();
  // The model size is the unscaled one, as the scales are stored apart. At least 1 is kept so that
  // a tiny image does not round down to nothing.
  image.SetSizeInModelUnits({std::max(1, converter.TwipsToModelUnits(info.picture_width)),
                             std::max(1, converter.TwipsToModelUnits(info.picture_height))});
}

// The picture's width and height stay in the converter's units, while the goals are in twips; both
// are brought to twips just for the ratio. A width of 2540 hundredths is 1440 twips, so a goal of
// 720 at scale 100 gives 50.
void PictureDestination::SizeMetafile(ImageInfo& image, const RtfPictureUnitsConverter& units) {
  PictureDestinationInfo& info = *info_;
  if (info.desired_picture_width < 1)
    info.desired_picture_width = units.UnitsToTwips(info.picture_width);
  if (info.desired_picture_height < 1)
    info.desired_picture_height = units.UnitsToTwips(info.picture_height);
  if (info.scale_x < 1) info.scale_x = 100;
  if (info.scale_y < 1) info.scale_y = 100;
  const int32_t width_twips = units.UnitsToTwips(info.picture_width);
  const int32_t height_twips = units.UnitsToTwips(info.picture_height);
  // The converted width is tested as well, because a small positive size may round to 0 twips and
  // would then be the divisor.
  if (info.picture_width > 0 && info.desired_picture_width > 0 && width_twips > 0)
    image.SetScaleX(ScaledPercent(info.scale_x, info.desired_picture_width, width_twips));
  if (info.picture_height > 0 && info.desired_picture_height > 0 && height_twips > 0)
    image.SetScaleY(ScaledPercent(info.scale_y, info.desired_picture_height, height_twips));
  const DocumentModelUnitConverter& converter = GetImporter().UnitConverter();
  image.SetSizeInModelUnits({std::max(1, units.UnitsToModelUnits(info.picture_width, converter)),
                             std::max(1, units.UnitsToModelUnits(info.picture_height, converter))});
}

const KeywordTranslatorTable& PictureDestination::PictureKeywordTable() {
  using I = PictureDestinationInfo;
  static const KeywordTranslatorTable kTable = [] {
    KeywordTranslatorTable t;
    t.Add("emfblip", SourceHandler<PictureSourceType::Emf>);
    t.Add("pngblip", SourceHandler<PictureSourceType::Png>);
    t.Add("jpegblip", SourceHandler<PictureSourceType::Jpeg>);
    t.Add("macpict", SourceHandler<PictureSourceType::Mac>);
    t.Add("wmetafile", MetafileHandler);
    t.Add("dibitmap", BitmapKindHandler<PictureSourceType::WindowsDib>);
    t.Add("wbitmap", BitmapKindHandler<PictureSourceType::WindowsBmp>);
    t.Add("wbmbitspixel", BitsPerPixelHandler);
    t.Add("wbmplanes", PlanesHandler);
    t.Add("wbmwidthbytes", NumberHandler<&I::bmp_bytes_in_line>);
    t.Add("picw", NumberHandler<&I::picture_width, true>);
    t.Add("pich", NumberHandler<&I::picture_height, true>);
    t.Add("picwgoal", NumberHandler<&I::desired_picture_width>);
    t.Add("pichgoal", NumberHandler<&I::desired_picture_height>);
    t.Add("picscalex", NumberHandler<&I::scale_x>);
    t.Add("picscaley", NumberHandler<&I::scale_y>);
    // Known but without effect: cropping, for one, does not change the picture.
    for (const char* word :
         {"picscaled", "piccropt", "piccropb", "piccropr", "piccropl", "picbmp", "picbpp"})
      t.Add(word, IgnoredHandler);
    t.Add("dximageuri", ImageUriHandler);
    t.Add(
        "picprop", +[](Importer& i, int32_t, bool) {
          PictureDestination* d = Current(i);
          if (!d) return;
          // The property group writes into the record's own property set, where GetImageInfo later
          // looks.
          i.SetDestination(std::make_unique<ShapePropertyDestination>(i, d->Info().properties));
        });
    return t;
  }();
  return kTable;
}

// ---------------------------------------------------------------------------------------------
// The picture's address

DxImageUriDestination::DxImageUriDestination(Importer& importer,
                                             std::shared_ptr<PictureDestinationInfo> info)
    : StringValueDestination(importer), info_(std::move(info)) {}

std::unique_ptr<DestinationBase> DxImageUriDestination::CreateClone() {
  return StringValueDestination::CreateClone();
}

std::unique_ptr<StringValueDestination> DxImageUriDestination::CreateEmptyClone() {
  // The clone starts with an empty value but reports to the same record.
  return std::make_unique<DxImageUriDestination>(GetImporter(), info_);
}

void DxImageUriDestination::AfterPopRtfState() {
  // Value here is this class's own, which returns the full text, so an address with a ";" in it is
  // not cut short there.
  if (info_) info_->SetImageUri(Value());
}

}  // namespace qw::rtf
