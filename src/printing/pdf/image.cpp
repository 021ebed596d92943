/*
 * Turns pictures into PDF image objects: the checksum and bytes of a picture let the list find an
 * image it already holds, a converter supplies the encoded samples, and the write methods derive
 * the dictionary and the stream from that converter. A soft mask is an image with a parent; it has
 * no converter of its own and reads its parent's. CreateConverter has to succeed before writing,
 * since without a converter no size, colour space or sample data is written.
 */
#include "printing/pdf/image.h"

#include <zlib.h>

#include "printing/pdf/document.h"
#include "printing/pdf/images/bitmap_data_converter.h"

namespace qw::pdf {

GraphicInfo::GraphicInfo(std::shared_ptr<const Picture> graphic, const RectF& bounds)
    : graphic_(std::move(graphic)), bounds_(bounds) {
  MakeCRC();
}

// A null picture leaves the bounds at their default and the checksum unset.
GraphicInfo::GraphicInfo(std::shared_ptr<const Picture> graphic) : graphic_(std::move(graphic)) {
  if (graphic_ != nullptr) bounds_ = {0, 0, double(graphic_->Width()), double(graphic_->Height())};
  MakeCRC();
}

pdf::GraphicInfo::~GraphicInfo() = default;

// Only the checksum follows the new picture; the bounds stay as they were.
void pdf::GraphicInfo::SetGraphic(std::shared_ptr<const Picture> graphic) {
  graphic_ = std::move(graphic);
  MakeCRC();
}

// No checksum means no picture. A picture with empty data still gets one, the value 0, so the two
// cases stay distinct.
void pdf::GraphicInfo::MakeCRC() {
  crc32_.reset();
  if (graphic_ == nullptr) return;
  const std::vector<uint8_t>& data = graphic_->Data();
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes 32-bit lengths; feed large pictures in pieces.
  for (size_t done = 0; done < data.size();) {
    // Each piece is at most 1 GiB, which fits uInt: 2.5 GiB goes in as 1, 1 and 0.5, with the
    // running value carried along.
    const size_t n = std::min<size_t>(data.size() - done, 1u << 30);
    crc = crc32(crc, data.data() + done, static_cast<uInt>(n));
    done += n;
  }
  crc32_ = static_cast<uint32_t>(crc);
}

// The checksum rejects most differences cheaply, but unequal data can share one, so size and bytes
// decide. Bounds are not compared, and two infos without a picture are not equal.
bool pdf::GraphicInfo::Equals(const pdf::GraphicInfo& info) const {
  if (!crc32_ || !info.crc32_ || *crc32_ != *info.crc32_) return false;
  if (graphic_ == info.graphic_) return true;
  if (graphic_ == nullptr || info.graphic_ == nullptr) return false;
  return graphic_->Width() == info.graphic_->Width() &&
         graphic_->Height() == info.graphic_->Height() && graphic_->Data() == info.graphic_->Data();
}

Image::Image(pdf::ImageList& owner, std::unique_ptr<pdf::GraphicInfo> info)
    : graphic_info_(std::move(info)), owner_(owner) {}

// The parent is kept by address and must outlive the mask. With no graphic info, Compare is false
// for a mask.
Image::Image(pdf::ImageList& owner, pdf::Image& parent) : owner_(owner), parent_(&parent) {}

pdf::Image::~Image() = default;

int32_t pdf::Image::ImageIndex() const { return owner_.IndexOf(*this); }

ImageToBitmapDataConverter* pdf::Image::Converter() const {
  return parent_ != nullptr ? parent_->Converter() : converter_.get();
}

// A mask or an empty picture is left without a converter.
void pdf::Image::CreateConverter(const ImageConversionOptions& options) {
  if (parent_ != nullptr || graphic_info_ == nullptr || graphic_info_->IsEmpty()) return;
  converter_ = ImageToBitmapDataConverter::CreateConverter(*graphic_info_->Graphic(), options);
}

bool pdf::Image::Compare(const pdf::GraphicInfo& info) const {
  return graphic_info_ != nullptr && graphic_info_->Equals(info);
}

// Without a converter the cast yields null and the answer is false; a mask answers for its parent.
bool pdf::Image::IsJpeg() const {
  return dynamic_cast<const ImageToDCTImageConverter*>(Converter()) != nullptr;
}

bool pdf::Image::IsIndexed() const {
  return dynamic_cast<const IndexedImageBitmapConverter*>(Converter()) != nullptr;
}

StreamType pdf::Image::GetStreamType() const {
  // The mask of a JPEG image is not JPEG data itself, so this test comes before the converter's
  // kind is asked.
  if (parent_ != nullptr) return StreamType::Image;
  if (converter_ == nullptr) return StreamType::None;
  return IsJpeg() ? StreamType::JPEG : StreamType::Image;
}

void pdf::Image::BeginStream(Writer& writer) { writer.BeginStream(GetStreamType(), true); }

void pdf::Image::WriteStreamContent(Writer& writer) {
  const ImageToBitmapDataConverter* c = Converter();
  if (c == nullptr) return;
  writer.WriteBytes(parent_ != nullptr ? c->SoftMaskData() : c->ImageData());
}

void pdf::Image::WriteStreamParams(Writer& writer) {
  const ImageToBitmapDataConverter* c = Converter();
  const bool main = parent_ == nullptr;
  if (c == nullptr) return;
  // The filter follows how the converter encoded the data, not the writer's settings: a converter
  // that deflated its samples needs /FlateDecode whatever the writer does with text streams.
  if (main && IsJpeg()) {
    writer.WriteString("/Filter /DCTDecode");
    return;
  }
  if (!c->DeflateImageData()) return;
  writer.WriteString("/Filter /FlateDecode");
  // A JPEG converter gets this far only for its soft mask, and then decides for itself.
  bool predicted = !IsIndexed();
  if (const auto* dct = dynamic_cast<const ImageToDCTImageConverter*>(c)) {
    predicted = dct->UseDecodePredictorForSoftMask();
  }
  if (!predicted) return;
  std::string parms = "/DecodeParms <</Predictor 12 ";
  // A mask has one component, the PDF default, so it omits /Colors. Three decode ranges at width
  // 200 give /Colors 3 /Columns 200.
  if (main) parms += "/Colors " + std::to_string(c->GetDecodeRanges().size()) + " ";
  parms += "/Columns " + std::to_string(c->GetImageSize().width) + ">>";
  writer.WriteString(parms);
}

void pdf::Image::WriteParams(Writer& writer) {
  Object::WriteParams(writer);
  writer.WriteString("/Name /" + Name());
  const ImageToBitmapDataConverter* c = Converter();
  if (c == nullptr) return;
  const bool main = parent_ == nullptr;
  writer.WriteString("/Width " + std::to_string(c->GetImageSize().width));
  writer.WriteString("/Height " + std::to_string(c->GetImageSize().height));
  const auto* indexed = dynamic_cast<const IndexedImageBitmapConverter*>(c);
  if (indexed != nullptr && main) {
    // PDF wants the highest index, not the count: a MaxValue of 256 is written as 255.
    writer.WriteString("/ColorSpace [/" + indexed->ColorSpaceName() + " /" +
                       ColorSpaceToString(indexed->BaseColorSpace()) + " " +
                       std::to_string(indexed->MaxValue() - 1) + " <" +
                       PDFBytesToHex(indexed->LookupTable()) + ">]");
    if (!indexed->ColorKeyMask().empty()) {
      writer.WriteString("/Mask [" + DecodeColorRanges::ConvertToString(indexed->ColorKeyMask()) +
                         "]");
    }
  } else {
    writer.WriteString("/ColorSpace /" +
                       (main ? c->ColorSpaceName() : ColorSpaceToString(kColorSpaceGray)));
  }
  // A soft mask always has one 8-bit sample per pixel.
  writer.WriteString("/BitsPerComponent " + std::to_string(main ? c->BitsPerComponent() : 8));
  writer.WriteString(
      "/Decode [" +
      DecodeColorRanges::ConvertToString(main ? c->GetDecodeRanges() : DecodeColorRanges::Gray()) +
      "]");
  writer.WriteString("/Interpolate false");
  if (main && soft_mask_ != nullptr && indexed == nullptr) {
    writer.WriteString("/SMask " + Writer::MakeLinkToObject(*soft_mask_));
  }
}

ImageList::ImageList() = default;
pdf::ImageList::~ImageList() = default;

int32_t pdf::ImageList::FindImage(const pdf::GraphicInfo& info) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i]->IsSoftMask() && items_[i]->Compare(info)) return static_cast<int32_t>(i);
  }
  return -1;
}

// The list owns the image through a pointer, so the returned reference survives later additions.
pdf::Image& pdf::ImageList::Add(std::unique_ptr<pdf::Image> image) {
  items_.push_back(std::move(image));
  return *items_.back();
}

// Matches by address, not by content as FindImage does.
int32_t pdf::ImageList::IndexOf(const pdf::Image& image) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == &image) return static_cast<int32_t>(i);
  }
  return -1;
}

void pdf::ImageList::PopulateExportList(ObjectList& list) const {
  for (const auto& item : items_) item->PopulateExportList(list);
}

}  // namespace qw::pdf
