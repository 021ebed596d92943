#include "formats/docx/import/drawing_destinations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/exception.h"
#include "base/utf.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer.h"
#include "formats/import/floating_object_import_info.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "model/story/office_image.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

constexpr int64_t kEmuPerTwip = 635;
// No object is larger than this many twips (about 22 m): sizes from files are held below it.
constexpr int64_t kMaxTwips = 31680 * 40;

std::optional<int64_t> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsTrue(const std::optional<std::string>& value) {
  return value && (*value == "1" || *value == "true" || *value == "on" || *value == "t");
}

RichEditShapeRelativeHorizontalPosition HorizontalFrom(std::string_view value) {
  using P = RichEditShapeRelativeHorizontalPosition;
  if (value == "margin") return P::Margin;
  if (value == "page") return P::Page;
  if (value == "character") return P::Character;
  if (value == "leftMargin") return P::LeftMargin;
  if (value == "rightMargin") return P::RightMargin;
  if (value == "insideMargin") return P::InsideMargin;
  if (value == "outsideMargin") return P::OutsideMargin;
  return P::Column;
}

RichEditShapeRelativeVerticalPosition VerticalFrom(std::string_view value) {
  using P = RichEditShapeRelativeVerticalPosition;
  if (value == "margin") return P::Margin;
  if (value == "line") return P::Line;
  if (value == "paragraph") return P::Paragraph;
  if (value == "topMargin") return P::TopMargin;
  if (value == "bottomMargin") return P::BottomMargin;
  if (value == "insideMargin") return P::InsideMargin;
  if (value == "outsideMargin") return P::OutsideMargin;
  // A vertical position without a known base is taken from the page.
  return P::Page;
}

// The declarations of a VML style the reader uses: size, absolute position, offsets, z-order.
void ReadVmlStyle(std::string_view style, DrawingObject& object) {
  size_t at = 0;
  while (at < style.size()) {
    size_t end = style.find(';', at);
    if (end == std::string_view::npos) end = style.size();
    const std::string_view declaration = style.substr(at, end - at);
    at = end + 1;
    const size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    auto trim = [](std::string_view text) {
      while (!text.empty() && text.front() <= ' ') text.remove_prefix(1);
      while (!text.empty() && text.back() <= ' ') text.remove_suffix(1);
      return text;
    };
    const std::string_view name = trim(declaration.substr(0, colon));
    const std::string_view value = trim(declaration.substr(colon + 1));
    // A value the reader does not understand drops that declaration only.
    if (name == "width" || name == "height" || name == "margin-left" || name == "margin-top") {
      const std::optional<int64_t> twips = ParseVmlLength(value);
      if (!twips) continue;
      if (name == "width") object.width = std::max<int64_t>(0, *twips);
      if (name == "height") object.height = std::max<int64_t>(0, *twips);
      if (name == "margin-left") {
        object.has_horizontal = true;
        object.horizontal_offset = *twips;
      }
      if (name == "margin-top") {
        object.has_vertical = true;
        object.vertical_offset = *twips;
      }
    } else if (name == "position") {
      object.floating = value == "absolute";
    } else if (name == "z-index") {
      if (const std::optional<int64_t> z = ParseInteger(value)) {
        object.z_order = static_cast<int32_t>(std::clamp<int64_t>(*z, INT32_MIN, INT32_MAX));
        if (*z < 0) object.behind_document = true;
      }
    }
  }
}

class TextBoxContentDestination final : public BodyDestination {
 public:
  TextBoxContentDestination(Importer& importer, std::shared_ptr<DrawingObject> object)
      : BodyDestination(importer), object_(std::move(object)) {}
  void ProcessElementOpen(XmlReader&) override {
    Importer& importer = GetImporter();
    TextBoxContentType* text_box = TextBoxContentType::Create(importer.Model());
    object_->text_boxes.push_back(text_box);
    importer.BeginNoteStory(text_box->PieceTable(), false, -1);
    begun_ = true;
  }
  void ProcessElementClose(XmlReader&) override {
    if (begun_) GetImporter().EndNoteStory();
  }

 private:
  std::shared_ptr<DrawingObject> object_;
  bool begun_ = false;
};

// Every element inside a drawing: what it says goes into the shared description.
class DrawingPartDestination final : public ElementDestination {
 public:
  DrawingPartDestination(Importer& importer, std::shared_ptr<DrawingObject> object)
      : ElementDestination(importer), object_(std::move(object)) {}

  DestinationPtr CreateElementDestination(XmlReader& reader) override {
    return CreateDrawingChild(GetImporter(), reader, object_, shared_from_this());
  }

  static DestinationPtr CreateDrawingChild(Importer& importer, XmlReader& reader,
                                           const std::shared_ptr<DrawingObject>& object,
                                           const DestinationPtr& self) {
    const std::string_view name = reader.LocalName();
    if (name == "AlternateContent") {
      return std::make_shared<AlternateContentDestination>(importer, self);
    }
    if (name == "txbxContent") {
      // Without floating objects a text box is dropped unread.
      if (!importer.Model().DocumentCapabilities().FloatingObjectsAllowed()) return nullptr;
      return std::make_shared<TextBoxContentDestination>(importer, object);
    }
    return std::make_shared<DrawingPartDestination>(importer, object);
  }

  bool IsChoiceNamespaceSupported(std::string_view namespace_uri) override {
    constexpr std::string_view kShapes = "/office/word/2010/wordprocessingShape";
    return namespace_uri.size() >= kShapes.size() &&
           namespace_uri.substr(namespace_uri.size() - kShapes.size()) == kShapes;
  }

  void ProcessElementOpen(XmlReader& reader) override {
    name_ = std::string(reader.LocalName());
    DrawingObject& object = *object_;
    if (name_ == "anchor") {
      object.floating = true;
      object.behind_document = IsTrue(reader.GetAttribute("behindDoc"));
      if (const std::optional<int64_t> z =
              ParseInteger(reader.GetAttribute("relativeHeight").value_or(""))) {
        object.z_order = static_cast<int32_t>(std::clamp<int64_t>(*z, 0, INT32_MAX));
      }
    } else if (name_ == "extent" && !object.vml) {
      const std::optional<int64_t> cx = ParseInteger(reader.GetAttribute("cx").value_or(""));
      const std::optional<int64_t> cy = ParseInteger(reader.GetAttribute("cy").value_or(""));
      if (cx) object.width = std::clamp<int64_t>(*cx, 0, kMaxTwips * kEmuPerTwip);
      if (cy) object.height = std::clamp<int64_t>(*cy, 0, kMaxTwips * kEmuPerTwip);
    } else if (name_ == "docPr") {
      object.name = Utf8ToUtf16(reader.GetAttribute("name").value_or(""));
    } else if (name_ == "graphicData") {
      object.chart = reader.GetAttribute("uri").value_or("").find("/chart") != std::string::npos;
    } else if (name_ == "blip") {
      if (std::optional<std::string> id = reader.GetAttribute("embed", kRelationshipsNamespace)) {
        object.picture_relation = *id;
      }
    } else if (name_ == "imagedata") {
      if (std::optional<std::string> id = reader.GetAttribute("id", kRelationshipsNamespace)) {
        object.picture_relation = *id;
      }
    } else if (name_ == "wrapNone" || name_ == "wrapSquare" || name_ == "wrapTight" ||
               name_ == "wrapThrough" || name_ == "wrapTopAndBottom") {
      // The later wrap wins.
      using W = DrawingObjectTextWrapType;
      object.has_wrap = true;
      object.wrap = name_ == "wrapSquare"         ? W::Square
                    : name_ == "wrapTight"        ? W::Tight
                    : name_ == "wrapThrough"      ? W::Through
                    : name_ == "wrapTopAndBottom" ? W::TopAndBottom
                                                  : W::None;
    } else if (name_ == "positionH" || name_ == "positionV") {
      object.position_axis = name_;
      const std::string from = reader.GetAttribute("relativeFrom").value_or("");
      if (name_ == "positionH") {
        object.has_horizontal = true;
        object.horizontal_from = HorizontalFrom(from);
      } else {
        object.has_vertical = true;
        object.vertical_from = VerticalFrom(from);
      }
    } else if (object.vml &&
               (name_ == "shape" || name_ == "rect" || name_ == "roundrect" || name_ == "oval")) {
      ReadVmlStyle(reader.GetAttribute("style").value_or(""), object);
    }
  }

  bool ProcessText(XmlReader& reader) override {
    if (name_ != "posOffset" && name_ != "align") return true;
    DrawingObject& object = *object_;
    const std::string value = Utf16ToUtf8(reader.Value());
    const bool horizontal = object.position_axis == "positionH";
    if (name_ == "posOffset") {
      const int64_t offset = std::clamp<int64_t>(ParseInteger(value).value_or(0),
                                                 -kMaxTwips * kEmuPerTwip, kMaxTwips * kEmuPerTwip);
      (horizontal ? object.horizontal_offset : object.vertical_offset) = offset;
    } else if (horizontal) {
      using A = RichEditShapeHorizontalAlignment;
      object.horizontal_alignment = value == "left"      ? A::Left
                                    : value == "center"  ? A::Center
                                    : value == "right"   ? A::Right
                                    : value == "inside"  ? A::Inside
                                    : value == "outside" ? A::Outside
                                                         : A::None;
    } else {
      using A = RichEditShapeVerticalAlignment;
      object.vertical_alignment = value == "top"       ? A::Top
                                  : value == "center"  ? A::Center
                                  : value == "bottom"  ? A::Bottom
                                  : value == "inside"  ? A::Inside
                                  : value == "outside" ? A::Outside
                                                       : A::None;
    }
    return true;
  }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override {
    return ElementHandlerTable::Empty();
  }

 private:
  std::shared_ptr<DrawingObject> object_;
  std::string name_;
};

std::unique_ptr<OfficeImageReference> LoadPicture(Importer& importer, const std::string& relation) {
  if (relation.empty()) return nullptr;
  // Only pictures inside the package: an external target is never fetched.
  const std::optional<std::string> target = importer.LookupRelationTarget(relation);
  if (!target) return nullptr;
  const std::optional<std::vector<uint8_t>> bytes = importer.ReadPackagePart(*target);
  if (!bytes || bytes->empty()) return nullptr;
  try {
    return importer.Model().CreateImage(*bytes);
  } catch (const Exception&) {
    return nullptr;
  }
}

int32_t ToModelUnits(Importer& importer, int64_t twips) {
  return importer.UnitConverter().TwipsToModelUnits(
      static_cast<int32_t>(std::clamp<int64_t>(twips, -kMaxTwips, kMaxTwips)));
}

void InsertDrawingObject(Importer& importer, const DrawingObject& object) {
  // A chart is not shown by this program: it inserts nothing.
  if (object.chart) return;
  qw::DocumentModel& model = importer.Model();
  const int64_t divisor = object.vml ? 1 : kEmuPerTwip;
  const int64_t width = object.width < 0 ? -1 : object.width / divisor;
  const int64_t height = object.height < 0 ? -1 : object.height / divisor;
  std::unique_ptr<OfficeImageReference> picture =
      object.text_boxes.empty() ? LoadPicture(importer, object.picture_relation) : nullptr;
  if (object.text_boxes.empty() && picture == nullptr) return;
  importer.FlushParagraph();
  PieceTable& story = importer.CurrentPieceTable();
  InputPosition& position = importer.Position();
  const bool floating_allowed = model.DocumentCapabilities().FloatingObjectsAllowed();
  if (!object.text_boxes.empty() || (object.floating && floating_allowed)) {
    // A group's text boxes become objects of their own at the one anchor.
    for (size_t box = 1; box < object.text_boxes.size(); ++box) {
      DrawingObject single = object;
      single.text_boxes = {object.text_boxes[box]};
      InsertDrawingObject(importer, single);
    }
    FloatingObjectImportInfo info(&story);
    FloatingObjectProperties& properties = info.FloatingObjectProperties();
    if (width >= 0 && height >= 0) {
      properties.SetActualSize({ToModelUnits(importer, width), ToModelUnits(importer, height)});
    }
    properties.SetIsBehindDoc(object.behind_document);
    properties.SetZOrder(object.z_order);
    properties.SetTextWrapType(object.has_wrap ? object.wrap : DrawingObjectTextWrapType::None);
    if (!object.floating) properties.SetPseudoInline(true);
    if (object.has_horizontal) {
      properties.SetHorizontalPositionType(object.horizontal_from);
      properties.SetHorizontalPositionAlignment(object.horizontal_alignment);
      properties.SetHorizontalOffset(ToModelUnits(importer, object.horizontal_offset / divisor));
    }
    if (object.has_vertical) {
      properties.SetVerticalPositionType(object.vertical_from);
      properties.SetVerticalPositionAlignment(object.vertical_alignment);
      properties.SetVerticalOffset(ToModelUnits(importer, object.vertical_offset / divisor));
    }
    info.SetName(object.name);
    info.SetIsFloatingObject(true);
    if (!object.text_boxes.empty()) {
      info.SetShapeType(FloatingObjectImportInfo::kTextBoxShapeType);
      info.SetTextBoxContent(object.text_boxes.front());
    } else {
      info.SetImage(std::move(picture));
    }
    if (info.InsertFloatingObject(position)) return;
    // Floating objects not allowed: a picture stands in the line, a text box is dropped.
    picture = info.Image() != nullptr ? LoadPicture(importer, object.picture_relation) : nullptr;
    if (picture == nullptr) return;
  }
  if (!model.IsInlinePicturesAllowed()) {
    importer.InsertText(u" ");
    return;
  }
  float scale_x = 100;
  float scale_y = 100;
  const Size natural = picture->SizeInTwips();
  // A missing or zero extent keeps the picture's own size.
  if (width > 0 && height > 0 && natural.cx > 0 && natural.cy > 0) {
    scale_x = static_cast<float>(100.0 * static_cast<double>(width) / natural.cx);
    scale_y = static_cast<float>(100.0 * static_cast<double>(height) / natural.cy);
  }
  InsertInlineImageCore(story, position.ParagraphIndex(), position.LogPosition(), *picture,
                        std::max(scale_x, 1.0f), std::max(scale_y, 1.0f), false);
  position.SetLogPosition(position.LogPosition() + 1);
}

}  // namespace

std::optional<int64_t> ParseVmlLength(std::string_view text) {
  size_t split = 0;
  while (split < text.size() && (std::isdigit(static_cast<unsigned char>(text[split])) ||
                                 text[split] == '.' || text[split] == '-' || text[split] == '+')) {
    ++split;
  }
  double value = 0;
  const std::string_view number = text.substr(0, split);
  if (number.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  const std::string_view unit = text.substr(split);
  double twips_per_unit = 0;
  if (unit == "pt") twips_per_unit = 20;
  if (unit == "in") twips_per_unit = 1440;
  if (unit == "cm") twips_per_unit = 1440 / 2.54;
  if (unit == "mm") twips_per_unit = 144 / 2.54;
  if (unit == "pc") twips_per_unit = 240;
  if (unit == "px" || unit.empty()) twips_per_unit = 15;
  if (unit == "emu") twips_per_unit = 1.0 / kEmuPerTwip;
  if (twips_per_unit == 0) return std::nullopt;
  const double twips = value * twips_per_unit;
  if (std::fabs(twips) > static_cast<double>(kMaxTwips)) return std::nullopt;
  return static_cast<int64_t>(std::llround(twips));
}

DrawingDestination::DrawingDestination(Importer& importer, bool vml)
    : ElementDestination(importer), object_(std::make_shared<DrawingObject>()) {
  object_->vml = vml;
}

DestinationPtr DrawingDestination::CreateElementDestination(XmlReader& reader) {
  return DrawingPartDestination::CreateDrawingChild(GetImporter(), reader, object_,
                                                    shared_from_this());
}

void DrawingDestination::ProcessElementClose(XmlReader&) {
  InsertDrawingObject(GetImporter(), *object_);
}

DestinationPtr OnDrawing(Importer& importer, XmlReader&) {
  return std::make_shared<DrawingDestination>(importer, false);
}

DestinationPtr OnVmlPicture(Importer& importer, XmlReader&) {
  return std::make_shared<DrawingDestination>(importer, true);
}

}  // namespace qw::docx
