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

class Image;
class PatternList;
class Resources;

class CustomPattern : public Object {
 public:
  CustomPattern(pdf::PatternList& owner, double pattern_width, double pattern_height);

  std::string ContentData() const { return GetContentData(); }
  // "/Pattern" and the index.
  std::string Name() const { return "/Pattern" + std::to_string(PatternIndex()); }
  PointF Origin() const { return origin_; }
  void SetOrigin(PointF origin) { origin_ = origin; }
  double ScaleFactor() const { return scale_factor_; }
  void SetScaleFactor(double v) { scale_factor_ = v; }
  pdf::PatternList& Owner() const { return owner_; }
  double PatternHeight() const { return pattern_height_; }
  double PatternWidth() const { return pattern_width_; }
  int32_t PatternIndex() const;

  virtual std::string GetContentData() const { return {}; }
  virtual void WritePatternResources(Writer&) {}
  virtual bool Compare(const CustomPattern& other) const;

  // A tiling pattern is a stream even when its cell is empty.
  StreamType GetStreamType() const override { return StreamType::Text; }
  void WriteStreamContent(Writer& writer) override;
  std::string GetType() const override { return "/Pattern"; }
  void WriteParams(Writer& writer) override;

 private:
  PointF origin_;
  pdf::PatternList& owner_;
  double pattern_height_;
  double pattern_width_;
  double scale_factor_ = 1;
};

class BrushPattern final : public CustomPattern {
 public:
  BrushPattern(pdf::PatternList& owner, BrushStyle style, Color color);
  Color GetColor() const { return color_; }
  BrushStyle Style() const { return style_; }
  std::string GetContentData() const override;
  bool Compare(const CustomPattern& other) const override;

 private:
  Color color_;
  BrushStyle style_;
};

class ImagePattern final : public CustomPattern {
 public:
  ImagePattern(pdf::PatternList& owner, double width, double height, int32_t image_index);
  int32_t ImageIndex() const { return image_index_; }
  pdf::Image& Image() const;
  std::string GetContentData() const override;
  void WritePatternResources(Writer& writer) override;
  bool Compare(const CustomPattern& other) const override;

 private:
  int32_t image_index_;
};

class PatternList {
 public:
  explicit PatternList(pdf::Resources& resources) : resources_(resources) {}
  ~PatternList();

  pdf::Resources& Resources() const { return resources_; }
  // An equal listed pattern (the argument is dropped) or the argument appended.
  CustomPattern& AddPattern(std::unique_ptr<CustomPattern> pattern);
  CustomPattern& AddPattern(BrushStyle style, Color color);
  CustomPattern& AddPattern(int32_t image_index, double width, double height);
  int32_t FindPattern(const CustomPattern& pattern) const;
  int32_t IndexOf(const CustomPattern& pattern) const;

  size_t Count() const { return items_.size(); }
  CustomPattern& GetItem(size_t index) const {
    assert(index < items_.size());
    return *items_[index];
  }
  void PopulateExportList(ObjectList& list) const;
  void Clear() { items_.clear(); }

 private:
  pdf::Resources& resources_;
  std::vector<std::unique_ptr<CustomPattern>> items_;
};

}  // namespace qw::pdf
