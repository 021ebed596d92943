/*
 * Writes tiling patterns as PDF streams and keeps the shared list of them. Adding a pattern first
 * looks for an equal one, so a brush or picture used on many pages is stored once. The content
 * streams refer to a pattern by its position in the list, which is why entries are only appended
 * until the list is cleared as a whole. At export each pattern writes its cell size, matrix and
 * resources as parameters and its drawing commands as the stream.
 */
#include "printing/pdf/pattern.h"

#include <algorithm>

#include "printing/pdf/document.h"
#include "printing/pdf/image.h"

namespace qw::pdf {

namespace {
std::string F(double x) { return PDFFloatToStr(x); }
}  // namespace

CustomPattern::CustomPattern(pdf::PatternList& owner, double pattern_width, double pattern_height)
    : owner_(owner), pattern_height_(pattern_height), pattern_width_(pattern_width) {}

// Searched by address at each call, and Name() is built from it. A pattern not yet in the list
// gives -1, so take the name only from the reference AddPattern returns.
int32_t CustomPattern::PatternIndex() const { return owner_.IndexOf(*this); }

// Base equality looks at the drawing commands alone, not at cell size or resources. A subclass for
// which those matter has to override it, as both here do.
bool CustomPattern::Compare(const CustomPattern& other) const {
  return GetContentData() == other.GetContentData();
}

void CustomPattern::WriteStreamContent(Writer& writer) {
  writer.WriteString(GetContentData(), false);
}

// Steps equal to the cell size make the tiles touch without gaps. PaintType 1 means the cell sets
// its own colours, so the page names the pattern without giving a colour.
void CustomPattern::WriteParams(Writer& writer) {
  Object::WriteParams(writer);
  writer.WriteString("/PatternType 1");
  writer.WriteString("/PaintType 1");
  writer.WriteString("/TilingType 1");
  writer.WriteString("/BBox [0 0 " + F(pattern_width_) + " " + F(pattern_height_) + "]");
  // A PDF viewer applies this matrix to the page's default space, not to the "cm" matrix in force
  // when filling. A page scale set in the content therefore doesn't reach the pattern;
  // SetScaleFactor and SetOrigin must carry it.
  writer.WriteString("/Matrix [" + F(scale_factor_) + " " + F(0) + " " + F(0) + " " +
                     F(scale_factor_) + " " + F(origin_.x) + " " + F(origin_.y) + "]");
  writer.WriteString("/XStep " + F(pattern_width_));
  writer.WriteString("/YStep " + F(pattern_height_));
  writer.WriteString("/Resources");
  writer.WriteString("<<");
  WritePatternResources(writer);
  writer.WriteString(">>");
}

BrushPattern::BrushPattern(pdf::PatternList& owner, BrushStyle style, Color color)
    : CustomPattern(owner, 6, 6), color_(color), style_(style) {}

// Draws in the cell's own space, where y runs upwards, so FDiagonal from (0, h) to (w, 0) falls to
// the right. Horizontal in the 6 x 6 cell is a line at y = 3. Lines end on the cell's edges or
// corners and so continue in the next tile.
std::string BrushPattern::GetContentData() const {
  const double w = PatternWidth();
  const double h = PatternHeight();
  std::string s = "0.5 w " + PDFColorToStr(color_) + " RG ";
  auto line = [&](double x1, double y1, double x2, double y2) {
    s += PDFMoveToStr(x1, y1);
    s += PDFLineToStr(x2, y2);
  };
  const BrushStyle st = style_;
  if (st == BrushStyle::Horizontal || st == BrushStyle::Cross) line(0, h / 2, w, h / 2);
  if (st == BrushStyle::Vertical || st == BrushStyle::Cross) line(w / 2, 0, w / 2, h);
  if (st == BrushStyle::FDiagonal || st == BrushStyle::DiagCross) line(0, h, w, 0);
  if (st == BrushStyle::BDiagonal || st == BrushStyle::DiagCross) line(0, 0, w, h);
  s += "S";
  return s;
}

bool BrushPattern::Compare(const CustomPattern& other) const {
  // The cast keeps patterns of other kinds from ever being equal. The cell size is fixed for
  // brushes and needs no comparison.
  const auto* o = dynamic_cast<const BrushPattern*>(&other);
  return o != nullptr && o->style_ == style_ && o->color_ == color_;
}

ImagePattern::ImagePattern(pdf::PatternList& owner, double width, double height,
                           int32_t image_index)
    : CustomPattern(owner, width, height), image_index_(image_index) {}

// The index is looked up at each call, so it must be a valid place in the image list and still
// mean the same picture at export.
pdf::Image& ImagePattern::Image() const {
  return Owner().Resources().ImageList().GetItem(static_cast<size_t>(image_index_));
}

// Scales the unit square of the image to the whole cell. The save and restore pair keeps the
// matrix inside the cell.
std::string ImagePattern::GetContentData() const {
  return "q\r\n" + F(PatternWidth()) + " 0 0 " + F(PatternHeight()) + " 0 0 cm\r\n/Im" +
         std::to_string(image_index_) + " Do\r\nQ";
}

// A pattern has its own resources and can't use the page's. The name written here must match the
// one in GetContentData, or the picture isn't found.
void ImagePattern::WritePatternResources(Writer& writer) {
  writer.WriteString("/XObject ", false);
  writer.WriteString("<<", false);
  writer.WriteString("/Im" + std::to_string(image_index_) + " " + Writer::MakeLinkToObject(Image()),
                     false);
  writer.WriteString(">>");
}

bool ImagePattern::Compare(const CustomPattern& other) const {
  const auto* o = dynamic_cast<const ImagePattern*>(&other);
  return o != nullptr && o->image_index_ == image_index_ && o->PatternWidth() == PatternWidth() &&
         o->PatternHeight() == PatternHeight();
}

pdf::PatternList::~PatternList() = default;

// When an equal pattern exists, the new one is destroyed on return, so callers must use the
// returned reference. It stays valid while the list grows, because the vector holds pointers, and
// ends with Clear. Changing origin or scale through it affects every use of that pattern.
CustomPattern& pdf::PatternList::AddPattern(std::unique_ptr<CustomPattern> pattern) {
  const int32_t found = FindPattern(*pattern);
  if (found >= 0) return *items_[static_cast<size_t>(found)];
  items_.push_back(std::move(pattern));
  return *items_.back();
}

CustomPattern& pdf::PatternList::AddPattern(BrushStyle style, Color color) {
  return AddPattern(std::make_unique<BrushPattern>(*this, style, color));
}

CustomPattern& pdf::PatternList::AddPattern(int32_t image_index, double width, double height) {
  return AddPattern(std::make_unique<ImagePattern>(*this, width, height, image_index));
}

// Searches by equality, while IndexOf searches for the object itself.
int32_t pdf::PatternList::FindPattern(const CustomPattern& pattern) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->Compare(pattern)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t pdf::PatternList::IndexOf(const CustomPattern& pattern) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == &pattern) return static_cast<int32_t>(i);
  }
  return -1;
}

void pdf::PatternList::PopulateExportList(ObjectList& list) const {
  for (const auto& item : items_) item->PopulateExportList(list);
}

}  // namespace qw::pdf
