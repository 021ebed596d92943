// Pictures placed on pages become image XObjects shared by all pages. Equal pictures (same CRC-32
// and byte-identical data) are listed once; a picture with alpha adds a soft-mask image right after
// its main image. Image indexes (the "/Im<n>" names) are positions in the image list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "platform/images/picture.h"
#include "printing/pdf/pdf_text.h"
#include "printing/pdf/writer.h"

namespace qw::pdf {

class ImageToBitmapDataConverter;
struct ImageConversionOptions;
class ImageList;

// A picture to place and where it goes (page units).
class GraphicInfo {
 public:
  GraphicInfo(std::shared_ptr<const Picture> graphic, const RectF& bounds);
  // Bounds are the picture's own size.
  explicit GraphicInfo(std::shared_ptr<const Picture> graphic);
  virtual ~GraphicInfo();

  const RectF& Bounds() const { return bounds_; }
  void SetBounds(const RectF& bounds) { bounds_ = bounds; }
  const std::shared_ptr<const Picture>& Graphic() const { return graphic_; }
  void SetGraphic(std::shared_ptr<const Picture> graphic);
  bool IsEmpty() const { return graphic_ == nullptr || graphic_->IsEmpty(); }

  // Equal CRCs and the same picture, or pictures of equal size with byte-identical data.
  virtual bool Equals(const pdf::GraphicInfo& info) const;

 protected:
  virtual void MakeCRC();

 private:
  std::shared_ptr<const Picture> graphic_;
  RectF bounds_;
  std::optional<uint32_t> crc32_;
};

class Image final : public Object {
 public:
  // A main image for the info.
  Image(pdf::ImageList& owner, std::unique_ptr<pdf::GraphicInfo> info);
  // The soft mask of `parent`, sharing its converter.
  Image(pdf::ImageList& owner, pdf::Image& parent);
  ~Image() override;

  const pdf::GraphicInfo* GraphicInfo() const { return graphic_info_.get(); }
  int32_t ImageIndex() const;
  std::string Name() const { return "Im" + std::to_string(ImageIndex()); }
  pdf::ImageList& Owner() const { return owner_; }
  pdf::Image* SoftMask() const { return soft_mask_; }
  void SetSoftMask(pdf::Image* mask) { soft_mask_ = mask; }
  bool IsSoftMask() const { return parent_ != nullptr; }
  ImageToBitmapDataConverter* Converter() const;

  void CreateConverter(const ImageConversionOptions& options);
  bool Compare(const pdf::GraphicInfo& info) const;

  StreamType GetStreamType() const override;
  void BeginStream(Writer& writer) override;
  void WriteStreamContent(Writer& writer) override;
  void WriteStreamParams(Writer& writer) override;
  void WriteParams(Writer& writer) override;
  std::string GetSubType() const override { return "/Image"; }
  std::string GetType() const override { return "/XObject"; }

 private:
  bool IsJpeg() const;
  bool IsIndexed() const;

  std::unique_ptr<pdf::GraphicInfo> graphic_info_;
  pdf::ImageList& owner_;
  pdf::Image* parent_ = nullptr;
  pdf::Image* soft_mask_ = nullptr;
  std::unique_ptr<ImageToBitmapDataConverter> converter_;
};

class ImageList {
 public:
  ImageList();
  ~ImageList();

  // The index of a main image whose picture equals the info's; -1 when none.
  int32_t FindImage(const pdf::GraphicInfo& info) const;
  pdf::Image& Add(std::unique_ptr<pdf::Image> image);
  int32_t IndexOf(const pdf::Image& image) const;
  size_t Count() const { return items_.size(); }
  // Raises the list-index error outside 0..Count-1: image patterns name their image by index.
  pdf::Image& GetItem(size_t index) const { return *CheckedItem(items_, index); }
  void PopulateExportList(ObjectList& list) const;
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<pdf::Image>> items_;
};

}  // namespace qw::pdf
