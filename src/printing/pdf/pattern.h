// Coloured tiling patterns for hatched brushes and tiled pictures, shared by all pages through the
// resources. Equal patterns are listed once; origin and scale are set by the user after AddPattern
// and are not part of equality.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "printing/pdf/page_content.h"
#include "printing/pdf/writer.h"

namespace qw::pdf {

class PSPDFImage;
class PSPDFPatternList;
class PSPDFResources;

class PSPDFCustomPattern : public PSPDFObject {
 public:
  PSPDFCustomPattern(PSPDFPatternList& owner, double pattern_width, double pattern_height);

  std::string ContentData() const { return GetContentData(); }
  // "/Pattern" and the index.
  std::string Name() const { return "/Pattern" + std::to_string(PatternIndex()); }
  PointF Origin() const { return origin_; }
  void SetOrigin(PointF origin) { origin_ = origin; }
  double ScaleFactor() const { return scale_factor_; }
  void SetScaleFactor(double v) { scale_factor_ = v; }
  PSPDFPatternList& Owner() const { return owner_; }
  double PatternHeight() const { return pattern_height_; }
  double PatternWidth() const { return pattern_width_; }
  int32_t PatternIndex() const;

  virtual std::string GetContentData() const { return {}; }
  virtual void WritePatternResources(PSPDFWriter&) {}
  virtual bool Compare(const PSPDFCustomPattern& other) const;

  // A tiling pattern is a stream even when its cell is empty.
  PSPDFStreamType GetStreamType() const override { return PSPDFStreamType::Text; }
  void WriteStreamContent(PSPDFWriter& writer) override;
  std::string GetType() const override { return "/Pattern"; }
  void WriteParams(PSPDFWriter& writer) override;

 private:
  PointF origin_;
  PSPDFPatternList& owner_;
  double pattern_height_;
  double pattern_width_;
  double scale_factor_ = 1;
};

class PSPDFBrushPattern final : public PSPDFCustomPattern {
 public:
  PSPDFBrushPattern(PSPDFPatternList& owner, BrushStyle style, Color color);
  Color GetColor() const { return color_; }
  BrushStyle Style() const { return style_; }
  std::string GetContentData() const override;
  bool Compare(const PSPDFCustomPattern& other) const override;

 private:
  Color color_;
  BrushStyle style_;
};

class PSPDFImagePattern final : public PSPDFCustomPattern {
 public:
  PSPDFImagePattern(PSPDFPatternList& owner, double width, double height, int32_t image_index);
  int32_t ImageIndex() const { return image_index_; }
  PSPDFImage& Image() const;
  std::string GetContentData() const override;
  void WritePatternResources(PSPDFWriter& writer) override;
  bool Compare(const PSPDFCustomPattern& other) const override;

 private:
  int32_t image_index_;
};

class PSPDFPatternList {
 public:
  explicit PSPDFPatternList(PSPDFResources& resources) : resources_(resources) {}
  ~PSPDFPatternList();

  PSPDFResources& Resources() const { return resources_; }
  // An equal listed pattern (the argument is dropped) or the argument appended.
  PSPDFCustomPattern& AddPattern(std::unique_ptr<PSPDFCustomPattern> pattern);
  PSPDFCustomPattern& AddPattern(BrushStyle style, Color color);
  PSPDFCustomPattern& AddPattern(int32_t image_index, double width, double height);
  int32_t FindPattern(const PSPDFCustomPattern& pattern) const;
  int32_t IndexOf(const PSPDFCustomPattern& pattern) const;

  size_t Count() const { return items_.size(); }
  PSPDFCustomPattern& GetItem(size_t index) const {
    assert(index < items_.size());
    return *items_[index];
  }
  void PopulateExportList(PSPDFObjectList& list) const;
  void Clear() { items_.clear(); }

 private:
  PSPDFResources& resources_;
  std::vector<std::unique_ptr<PSPDFCustomPattern>> items_;
};

}  // namespace qw::pdf
