// Pictures as DrawingML: inline pictures as "wp:inline", floating pictures as "wp:anchor", each
// with its picture stored once per part and referred to through the part's relationships.
#include <cmath>
#include <numbers>

#include "base/utf.h"
#include "formats/core/importer_options.h"
#include "formats/docx/export/exporter.h"
#include "formats/docx/export/value_forms.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/inline_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "platform/xml/xml_writer.h"
#include "platform/zip/zip_writer.h"

namespace qw::docx {
namespace {

// WriteDrawingElement maps each prefix to one of these URIs. kPicNamespace and kWpsNamespace are
// also written as the "uri" of a:graphicData, where a reader learns what kind of object follows,
// so they must match the standard exactly.
constexpr std::string_view kWpNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr std::string_view kANamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view kPicNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr std::string_view kMcNamespace =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";
constexpr std::string_view kWp14Namespace =
    "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing";
constexpr std::string_view kWpsNamespace =
    "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
// DrawingML measures in EMU, 914400 to the inch, and a twip is 1/1440 inch: 914400 / 1440 = 635.
// The constant is 64-bit, so products with 32-bit lengths are computed in 64 bits.
constexpr int64_t kEmuPerTwip = 635;

std::string Decimal(int64_t value) { return std::to_string(value); }

}  // namespace

// What the writer needs of an inline or a floating picture.
struct Exporter::DrawingObject {
  // Chooses "wp:anchor" over "wp:inline" in ExportPictureDrawing. The position and wrap output
  // depends on `properties` instead, so the two must be set together.
  bool floating = false;
  // May stay empty: the drawing is then named from its id, such as "Picture 7" or "Text Box 7".
  std::u16string name;
  // In twips; the writers scale it by kEmuPerTwip and clamp negative sides to 0.
  Size size;
  // In 60000ths of a degree, the unit of the "rot" attribute, so it is written there unscaled.
  int32_t rotation = 0;
  // Gates both the "effectExtent" element and the "rot" attribute; when false, `rotation` is
  // ignored.
  bool use_rotation = false;
  bool use_lock_aspect_ratio = false;
  bool lock_aspect_ratio = false;
  // Borrowed from the run being exported, as `shape` is, so a DrawingObject must not outlive that
  // run. Null is how WriteDrawingFrame and WriteRelativeSizes recognize an inline picture.
  const FloatingObjectProperties* properties = nullptr;  // floating only
  const Shape* shape = nullptr;                          // floating only
  std::optional<AlphaColor> inline_fill;                 // inline only
};

// Needs at least one scope on the stack: back() on an empty container is undefined. Relations and
// the record of written images belong to the scope, so the right one must be on top while a part
// is written.
Exporter::PictureScope& Exporter::CurrentPictureScope() { return picture_scopes_.back(); }

// Returns the relationship id of an image in the current part, storing the image on first use. The
// lookup goes by the object's address: the same object used twice in a part gives one entry, while
// two equal images in separate objects give two. An image must therefore stay alive and in place
// as long as its scope is in use.
std::string Exporter::GetImageRelationId(const OfficeImage& image) {
  PictureScope& scope = CurrentPictureScope();
  const auto found = scope.written.find(&image);
  if (found != scope.written.end()) return found->second;
  // The counter is the exporter's, not the scope's, so images stored from different parts never
  // share a file name.
  const std::string image_id = "image" + std::to_string(++image_counter_);
  // A picture that cannot give its own bytes is stored as PNG, named for what it holds.
  const OfficeImageFormat format = image.RawFormat();
  std::vector<uint8_t> bytes;
  // A format without a file name of its own (Exif) is named as PNG too.
  OfficeImageFormat named = OfficeImageFormat::Png;
  // `bytes` and `named` are decided together: `named` leaves PNG only when the raw bytes are used
  // and their format has an extension. The fallback below produces PNG bytes, which agree with the
  // initial value.
  if (format != OfficeImageFormat::None && image.CanGetImageBytes(format)) {
    bytes = image.GetImageBytes(format);
    if (!OfficeImage::GetExtension(format).empty()) named = format;
  } else {
    bytes = image.GetImageBytesSafe(OfficeImageFormat::Png);
  }
  const std::string extension = Utf16ToUtf8(OfficeImage::GetExtension(named));
  bool known = false;
  // Content types are declared per extension, and a package may not declare the same extension
  // twice, so a second PNG adds nothing to the list.
  for (const auto& [used, type] : used_content_types_) known = known || used == extension;
  if (!known)
    used_content_types_.emplace_back(extension, Utf16ToUtf8(OfficeImage::GetContentType(named)));
  // The same choice must drive the entry name and the relationship target, or the part would point
  // to a missing file.
  const bool word_folder = open_xml_options_->AlternateImageFolder();
  const std::string file = image_id + "." + extension;
  package_->AddEntry((word_folder ? "word/media/" : "media/") + file, bytes);
  const std::string relation_id = "Rel" + image_id;
  // The target starts with a slash, which makes it absolute from the package root and so valid
  // from a part in any folder. The ZIP entry name has no slash: "word/media/image3.png" is stored
  // and "/word/media/image3.png" is referred to.
  scope.relations.emplace_back(relation_id, (word_folder ? "/word/media/" : "/media/") + file);
  scope.written.emplace(&image, relation_id);
  return relation_id;
}

// Writes one run holding one "wp:inline" drawing. `properties` and `shape` stay null, which makes
// the shared writers leave out position, wrapping, relative sizes, rotation and outline.
void Exporter::ExportInlinePictureRun(const InlinePictureRun& run) {
  WriteWpStartElement("r");
  if (run.ShouldExportInlinePictureRunCharacterProperties(run.CharacterPropertiesInfo().Info(),
                                                          run.CharacterPropertiesInfo().Options()))
    ExportRunProperties(run);
  DrawingObject object;
  object.size = run.ActualSize();
  object.use_lock_aspect_ratio = false;
  object.lock_aspect_ratio = run.LockAspectRatio();
  // Reaches the file through WriteShapeProperties, where WriteFill may still turn it into
  // "noFill".
  object.inline_fill = run.Properties().FillColor();
  WriteWpStartElement("drawing");
  ExportPictureDrawing(object, run.Image().Image());
  WriteWpEndElement();
  WriteWpEndElement();
}

void Exporter::ExportFloatingObjectAnchorRun(const FloatingObjectAnchorRun& run) {
  // Null when the content is not a picture. The check below returns before any element is opened,
  // so an unsupported shape leaves no empty run behind.
  const FloatingObjectPictureContent* picture = run.PictureContent();
  const bool text_box = run.Content().ContentKind() == FloatingObjectContent::Kind::TextBox;
  // Shapes that are neither a picture nor a text box are not written.
  if (!picture && !text_box) return;
  DrawingObject object;
  object.floating = true;
  object.name = run.Name();
  object.properties = &run.FloatingObjectProperties();
  object.size = object.properties->ActualSize();
  object.shape = &run.Shape();
  object.rotation = object.shape->Rotation();
  object.use_rotation = object.shape->UseRotation();
  object.use_lock_aspect_ratio = object.properties->UseLockAspectRatio();
  object.lock_aspect_ratio = object.properties->LockAspectRatio();
  WriteWpStartElement("r");
  if (text_box) {
    // A WordprocessingShape for those who read it, the same box in VML for the others.
    const auto& content = static_cast<const TextBoxFloatingObjectContent&>(run.Content());
    // Markup compatibility: a reader takes the Choice if it understands the namespace named by
    // "Requires", otherwise the Fallback. "Requires" holds a namespace prefix, not a URI, so it
    // must be the prefix WriteDrawingElement uses for the shape elements.
    WriteDrawingElement("mc", "AlternateContent");
    WriteDrawingElement("mc", "Choice");
    Writer().WriteAttribute("Requires", "wps");
    ExportRunProperties(run);
    WriteWpStartElement("drawing");
    // The id comes back so that an unnamed box gets the same name in both forms: if the drawing is
    // "Text Box 7", the VML shape is too.
    const uint32_t id = ExportTextBoxDrawing(object, content);
    WriteWpEndElement();
    Writer().WriteEndElement();
    WriteDrawingElement("mc", "Fallback");
    std::u16string shape_id = run.Name();
    if (shape_id.empty()) shape_id = Utf8ToUtf16("Text Box " + std::to_string(id));
    ExportVmlTextBox(run.FloatingObjectProperties(), content, &run.Shape(), shape_id);
    Writer().WriteEndElement();
    Writer().WriteEndElement();
  } else {
    ExportRunProperties(run);
    WriteWpStartElement("drawing");
    ExportPictureDrawing(object, picture->Image().Image());
    WriteWpEndElement();
  }
  WriteWpEndElement();
}

// Opens an element and leaves it open; the caller adds attributes and children and closes it with
// WriteEndElement. A prefix not tested here gets the "wp" URI, so a new prefix needs its own line.
void Exporter::WriteDrawingElement(std::string_view prefix, std::string_view name) {
  std::string_view uri = kWpNamespace;
  if (prefix == "a") uri = kANamespace;
  if (prefix == "pic") uri = kPicNamespace;
  if (prefix == "mc") uri = kMcNamespace;
  if (prefix == "wp14") uri = kWp14Namespace;
  if (prefix == "wps") uri = kWpsNamespace;
  Writer().WriteStartElement(prefix, name, uri);
}

void Exporter::WriteFill(AlphaColor color) {
  // Only these two fully transparent values become "noFill". Another color with zero alpha, such
  // as 0x00FF0000, is written as a solid fill with alpha 0.
  if (color == 0 || color == 0x00FFFFFF) {
    WriteDrawingElement("a", "noFill");
    Writer().WriteEndElement();
    return;
  }
  WriteDrawingElement("a", "solidFill");
  WriteDrawingElement("a", "srgbClr");
  Writer().WriteAttribute("val", ConvertColorToString(color));
  // The alpha is the top byte of the color. 255 is opaque, which is what a color without an
  // "alpha" child means, so nothing is written for it.
  const uint32_t alpha = color >> 24;
  if (alpha != 255) {
    WriteDrawingElement("a", "alpha");
    // Rounded to a whole percent, then scaled to the thousandths of a percent DrawingML uses:
    // alpha 128 is 50.196 percent, rounds to 50 and is written as 50000.
    const auto percent = static_cast<int64_t>(std::nearbyint(alpha / 255.0 * 100.0));
    Writer().WriteAttribute("val", Decimal(percent * 1000));
    Writer().WriteEndElement();
  }
  Writer().WriteEndElement();
  Writer().WriteEndElement();
}

// Writes the position along one axis in one of three forms. An alignment wins over everything;
// next comes a nonzero percent offset, if in use; otherwise the absolute offset is written. Called
// once per axis, horizontal first, as the schema orders them.
void Exporter::WritePosition(bool horizontal, const FloatingObjectProperties& properties) {
  const bool aligned =
      horizontal
          ? properties.HorizontalPositionAlignment() != RichEditShapeHorizontalAlignment::None
          : properties.VerticalPositionAlignment() != RichEditShapeVerticalAlignment::None;
  const std::string_view relative_from =
      horizontal
          ? ShapeRelativeHorizontalPositionTable().ToOpenXml(
                properties.HorizontalPositionType(), RichEditShapeRelativeHorizontalPosition::Page)
          : ShapeRelativeVerticalPositionTable().ToOpenXml(
                properties.VerticalPositionType(), RichEditShapeRelativeVerticalPosition::Page);
  const int32_t percent = horizontal ? properties.PercentOffset().x : properties.PercentOffset().y;
  // The form without extensions: an alignment or an absolute offset. It is a lambda because it is
  // written either directly or inside the Fallback of the percent form.
  auto plain = [&] {
    WriteDrawingElement("wp", horizontal ? "positionH" : "positionV");
    Writer().WriteAttribute("relativeFrom", relative_from);
    if (aligned) {
      WriteDrawingElement("wp", "align");
      Writer().WriteUtf8String(
          horizontal
              ? ShapeHorizontalAlignmentTable().ToOpenXml(properties.HorizontalPositionAlignment(),
                                                          properties.HorizontalPositionAlignment())
              : ShapeVerticalAlignmentTable().ToOpenXml(properties.VerticalPositionAlignment(),
                                                        properties.VerticalPositionAlignment()));
    } else {
      WriteDrawingElement("wp", "posOffset");
      const int32_t offset = horizontal ? properties.Offset().x : properties.Offset().y;
      // The offset may be negative and is not clamped; 1440 twips become 914400.
      Writer().WriteUtf8String(Decimal(offset * kEmuPerTwip));
    }
    Writer().WriteEndElement();
    Writer().WriteEndElement();
  };
  // Percent offsets are in the "wp14" extension, so they go into a Choice and the absolute offset
  // into the Fallback. The whole position element is repeated in each branch. A percent of 0 takes
  // the plain path.
  if (!aligned && properties.UsePercentOffset() && percent != 0) {
    WriteDrawingElement("mc", "AlternateContent");
    WriteDrawingElement("mc", "Choice");
    Writer().WriteAttribute("Requires", "wp14");
    WriteDrawingElement("wp", horizontal ? "positionH" : "positionV");
    Writer().WriteAttribute("relativeFrom", relative_from);
    WriteDrawingElement("wp14", horizontal ? "pctPosHOffset" : "pctPosVOffset");
    Writer().WriteUtf8String(Decimal(percent));
    Writer().WriteEndElement();
    Writer().WriteEndElement();
    Writer().WriteEndElement();
    WriteDrawingElement("mc", "Fallback");
    plain();
    Writer().WriteEndElement();
    Writer().WriteEndElement();
  } else {
    plain();
  }
}

// How far a rotated box reaches beyond its unrotated frame, as {left, top}; the caller reuses them
// for right and bottom, since rotation about the center is symmetric. Example: 200 by 100 at
// 2700000 (45 degrees) has half sides 100 and 50, x1 = 35, y1 = 106, x2 = 106, y2 = 35, which
// gives left = 106 - 100 = 6 and top = 106 - 50 = 56.
std::array<int64_t, 2> EffectExtent(int64_t width, int64_t height, int32_t rotation) {
  // Integer division drops fractions of a degree.
  const int32_t degrees = rotation / 60000;
  const float theta = static_cast<float>(degrees) * std::numbers::pi_v<float> / 180.0f;
  const float sn = std::sin(theta);
  const float cs = std::cos(theta);
  const int64_t hw = width / 2;
  const int64_t hh = height / 2;
  // (x1, y1) and (x2, y2) are two neighboring corners after rotation about the center. The other
  // two corners are their negatives, so absolute values cover all four.
  const auto x1 = static_cast<int64_t>(static_cast<float>(hw) * cs - static_cast<float>(hh) * sn);
  const auto y1 = static_cast<int64_t>(static_cast<float>(hw) * sn + static_cast<float>(hh) * cs);
  const auto x2 = static_cast<int64_t>(static_cast<float>(hw) * cs + static_cast<float>(hh) * sn);
  const auto y2 = static_cast<int64_t>(static_cast<float>(hw) * sn - static_cast<float>(hh) * cs);
  int64_t left = 0;
  int64_t top = 0;
  // The corner farther out horizontally gives the half width, and the other corner gives the half
  // height.
  if (std::llabs(x1) > std::llabs(x2)) {
    left = std::llabs(std::llabs(x1) - std::llabs(hw));
    top = std::llabs(std::llabs(y2) - std::llabs(hh));
  } else {
    left = std::llabs(std::llabs(x2) - std::llabs(hw));
    top = std::llabs(std::llabs(y1) - std::llabs(hh));
  }
  // Applies at 90, 270 and -90 degrees, where the sides swap: 200 by 100 at 90 degrees gives {0,
  // 50}.
  if ((degrees - 90) % 180 == 0) left = 0;
  return {left, top};
}

// Fills the "wp:anchor" or "wp:inline" the caller has just opened. It must be called before any
// child is written, because it starts with attributes of that element. The children follow the
// schema's fixed order, ending just before "a:graphic", which the caller writes next.
void Exporter::WriteDrawingFrame(const DrawingObject& object, uint32_t id,
                                 const std::u16string& name) {
  XmlWriter& writer = Writer();
  const FloatingObjectProperties* properties = object.properties;
  if (properties) {
    writer.WriteAttribute("simplePos", "0");
    writer.WriteAttribute("allowOverlap", properties->AllowOverlap() ? "1" : "0");
    writer.WriteAttribute("behindDoc", properties->IsBehindDoc() ? "1" : "0");
    writer.WriteAttribute("layoutInCell", properties->LayoutInTableCell() ? "1" : "0");
    writer.WriteAttribute("locked", properties->Locked() ? "1" : "0");
    writer.WriteAttribute("relativeHeight", Decimal(properties->ZOrder()));
    auto distance = [&](std::string_view attribute, bool used, int32_t value) {
      // Zero and negative distances are left out, even when marked as used.
      if (used && value > 0) writer.WriteAttribute(attribute, Decimal(value * kEmuPerTwip));
    };
    distance("distB", properties->UseBottomDistance(), properties->BottomDistance());
    distance("distL", properties->UseLeftDistance(), properties->LeftDistance());
    distance("distR", properties->UseRightDistance(), properties->RightDistance());
    distance("distT", properties->UseTopDistance(), properties->TopDistance());
    if (properties->UseHidden()) writer.WriteAttribute("hidden", properties->Hidden() ? "1" : "0");
    // The schema requires this element in every anchor, even though the attribute simplePos="0"
    // above tells readers to ignore it.
    WriteDrawingElement("wp", "simplePos");
    writer.WriteAttribute("x", "0");
    writer.WriteAttribute("y", "0");
    writer.WriteEndElement();
    WritePosition(true, *properties);
    WritePosition(false, *properties);
  }
  const int64_t cx = int64_t{object.size.cx} * kEmuPerTwip;
  const int64_t cy = int64_t{object.size.cy} * kEmuPerTwip;
  WriteDrawingElement("wp", "extent");
  writer.WriteAttribute("cx", Decimal(std::max<int64_t>(cx, 0)));
  writer.WriteAttribute("cy", Decimal(std::max<int64_t>(cy, 0)));
  writer.WriteEndElement();
  // Takes the size already in EMU, so the result needs no further scaling.
  if (object.use_rotation) {
    const auto [left, top] = EffectExtent(cx, cy, object.rotation);
    WriteDrawingElement("wp", "effectExtent");
    writer.WriteAttribute("l", Decimal(left));
    writer.WriteAttribute("t", Decimal(top));
    writer.WriteAttribute("r", Decimal(left));
    writer.WriteAttribute("b", Decimal(top));
    writer.WriteEndElement();
  }
  // `properties` is tested first because it is null for inline pictures, which have no wrap
  // element.
  if (properties && properties->TextWrapType() != DrawingObjectTextWrapType::Inline) {
    WriteDrawingElement("wp", TextWrapTypeTable().ToOpenXml(properties->TextWrapType(),
                                                            DrawingObjectTextWrapType::None));
    const DrawingObjectTextWrapType wrap = properties->TextWrapType();
    if (wrap == DrawingObjectTextWrapType::Square || wrap == DrawingObjectTextWrapType::Tight ||
        wrap == DrawingObjectTextWrapType::Through)
      writer.WriteAttribute("wrapText",
                            TextWrapSideTable().ToOpenXml(properties->TextWrapSide(),
                                                          DrawingObjectTextWrapSide::Both));
    if (wrap == DrawingObjectTextWrapType::Tight || wrap == DrawingObjectTextWrapType::Through) {
      WriteDrawingElement("wp", "wrapPolygon");
      // The full rectangle as a closed outline: one "start" and four "lineTo" points, the last
      // returning to the first corner.
      const int points[5][2] = {{0, 0}, {0, 21600}, {21600, 21600}, {21600, 0}, {0, 0}};
      for (int i = 0; i < 5; ++i) {
        WriteDrawingElement("wp", i == 0 ? "start" : "lineTo");
        writer.WriteAttribute("x", Decimal(points[i][0]));
        writer.WriteAttribute("y", Decimal(points[i][1]));
        writer.WriteEndElement();
      }
      writer.WriteEndElement();
    }
    writer.WriteEndElement();
  }
  WriteDrawingElement("wp", "docPr");
  writer.WriteAttribute("id", Decimal(id));
  // Names come from the document and may hold control characters that XML 1.0 forbids; one of them
  // would make the whole part unreadable.
  writer.WriteAttribute("name", XmlWriter::RemoveInvalidXmlCharacters(name));
  writer.WriteEndElement();
  if (object.use_lock_aspect_ratio) {
    WriteDrawingElement("wp", "cNvGraphicFramePr");
    WriteDrawingElement("a", "graphicFrameLocks");
    writer.WriteAttribute("noChangeAspect", object.lock_aspect_ratio ? "1" : "0");
    writer.WriteEndElement();
    writer.WriteEndElement();
  }
}

// Writes the children of an "spPr" element that the caller opens and closes, so it serves both
// "pic:spPr" and "wps:spPr". The order transform, geometry, fill, outline is the schema's.
void Exporter::WriteShapeProperties(const DrawingObject& object) {
  XmlWriter& writer = Writer();
  const int64_t cx = int64_t{object.size.cx} * kEmuPerTwip;
  const int64_t cy = int64_t{object.size.cy} * kEmuPerTwip;
  WriteDrawingElement("a", "xfrm");
  if (object.shape && object.use_rotation) writer.WriteAttribute("rot", Decimal(object.rotation));
  WriteDrawingElement("a", "off");
  writer.WriteAttribute("x", "0");
  writer.WriteAttribute("y", "0");
  writer.WriteEndElement();
  WriteDrawingElement("a", "ext");
  writer.WriteAttribute("cx", Decimal(std::max<int64_t>(cx, 0)));
  writer.WriteAttribute("cy", Decimal(std::max<int64_t>(cy, 0)));
  writer.WriteEndElement();
  writer.WriteEndElement();
  WriteDrawingElement("a", "prstGeom");
  writer.WriteAttribute("prst", "rect");
  writer.WriteEndElement();
  // Floating objects take fill and outline from their shape, inline pictures from `inline_fill`
  // below. The callers set only one of the two, so at most one fill is written directly in the
  // element.
  if (object.shape) {
    if (object.shape->UseFillColor()) WriteFill(object.shape->FillColor());
    if (object.shape->UseOutlineColor()) {
      WriteDrawingElement("a", "ln");
      if (object.shape->UseOutlineWidth())
        writer.WriteAttribute("w", Decimal(int64_t{object.shape->OutlineWidth()} * kEmuPerTwip));
      // Inside "a:ln" the fill colors the line, so a transparent outline color gives "noFill",
      // meaning no visible line.
      WriteFill(object.shape->OutlineColor());
      writer.WriteEndElement();
    }
  }
  if (object.inline_fill) WriteFill(*object.inline_fill);
}

// Sizes relative to the page or a margin, written unscaled. They belong after "a:graphic" and
// before the end of the anchor, so both callers invoke it last.
void Exporter::WriteRelativeSizes(const DrawingObject& object) {
  const FloatingObjectProperties* properties = object.properties;
  if (!properties) return;
  XmlWriter& writer = Writer();
  if (properties->UseRelativeHorizontalSize()) {
    WriteDrawingElement("wp14", "sizeRelH");
    writer.WriteAttribute("relativeFrom", DrawingObjectRelativeFromHorizontalTable().ToOpenXml(
                                              properties->RelativeHorizontalSize().from,
                                              DrawingObjectRelativeFromHorizontal::Page));
    WriteDrawingElement("wp14", "pctWidth");
    writer.WriteUtf8String(Decimal(properties->RelativeHorizontalSize().width));
    writer.WriteEndElement();
    writer.WriteEndElement();
  }
  if (properties->UseRelativeVerticalSize()) {
    WriteDrawingElement("wp14", "sizeRelV");
    writer.WriteAttribute("relativeFrom", DrawingObjectRelativeFromVerticalTable().ToOpenXml(
                                              properties->RelativeVerticalSize().from,
                                              DrawingObjectRelativeFromVertical::Page));
    WriteDrawingElement("wp14", "pctHeight");
    writer.WriteUtf8String(Decimal(properties->RelativeVerticalSize().height));
    writer.WriteEndElement();
    writer.WriteEndElement();
  }
}

void Exporter::ExportPictureDrawing(const DrawingObject& object, const OfficeImage& image) {
  XmlWriter& writer = Writer();
  WriteDrawingElement("wp", object.floating ? "anchor" : "inline");
  // Pictures and text boxes draw from the same counter, so their ids do not collide. The id is
  // kept in a local because it is used several times below.
  const uint32_t id = drawing_element_id_++;
  std::u16string name = object.name;
  if (name.empty()) name = Utf8ToUtf16("Picture " + std::to_string(id));
  WriteDrawingFrame(object, id, name);
  WriteDrawingElement("a", "graphic");
  WriteDrawingElement("a", "graphicData");
  writer.WriteAttribute("uri", kPicNamespace);
  WriteDrawingElement("pic", "pic");
  WriteDrawingElement("pic", "nvPicPr");
  WriteDrawingElement("pic", "cNvPr");
  writer.WriteAttribute("id", Decimal(id));
  writer.WriteAttribute("name", "Picture " + Decimal(id));
  writer.WriteEndElement();
  WriteDrawingElement("pic", "cNvPicPr");
  writer.WriteEndElement();
  writer.WriteEndElement();
  WriteDrawingElement("pic", "blipFill");
  WriteDrawingElement("a", "blip");
  // The first use of an image in a part also stores its bytes and adds the relationship.
  writer.WriteAttribute("r", "embed", kOfficeRelationshipsNamespace, GetImageRelationId(image));
  writer.WriteEndElement();
  // An empty "fillRect" has no insets, so the picture is stretched over the whole shape.
  WriteDrawingElement("a", "stretch");
  WriteDrawingElement("a", "fillRect");
  writer.WriteEndElement();
  writer.WriteEndElement();
  writer.WriteEndElement();
  WriteDrawingElement("pic", "spPr");
  WriteShapeProperties(object);
  writer.WriteEndElement();  // spPr
  writer.WriteEndElement();  // pic
  writer.WriteEndElement();  // graphicData
  writer.WriteEndElement();  // graphic
  WriteRelativeSizes(object);
  writer.WriteEndElement();  // inline or anchor
}

// Writes the DrawingML form of a text box and returns its drawing id for the VML fallback. The
// steps mirror ExportPictureDrawing, with a "wps:wsp" holding the story in place of the "pic:pic".
uint32_t Exporter::ExportTextBoxDrawing(const DrawingObject& object,
                                        const TextBoxFloatingObjectContent& content) {
  XmlWriter& writer = Writer();
  WriteDrawingElement("wp", "anchor");
  // Saved before the story is written: drawings inside the box would advance the counter, so it
  // cannot be read again at the end.
  const uint32_t id = drawing_element_id_++;
  std::u16string name = object.name;
  if (name.empty()) name = Utf8ToUtf16("Text Box " + std::to_string(id));
  WriteDrawingFrame(object, id, name);
  WriteDrawingElement("a", "graphic");
  WriteDrawingElement("a", "graphicData");
  writer.WriteAttribute("uri", kWpsNamespace);
  WriteDrawingElement("wps", "wsp");
  WriteDrawingElement("wps", "cNvSpPr");
  writer.WriteEndElement();
  WriteDrawingElement("wps", "spPr");
  WriteShapeProperties(object);
  writer.WriteEndElement();
  WriteDrawingElement("wps", "txbx");
  ExportTextBoxStory(content);
  writer.WriteEndElement();
  WriteDrawingElement("wps", "bodyPr");
  const TextBoxProperties& box = content.TextBoxProperties();
  if (box.UseWrapText()) writer.WriteAttribute("wrap", box.WrapText() ? "square" : "none");
  auto inset = [&](std::string_view attribute, bool used, int32_t value) {
    // Only margins in use are written, so the others keep the reader's defaults. Zero is written,
    // unlike the wrap distances in WriteDrawingFrame.
    if (used) writer.WriteAttribute(attribute, Decimal(int64_t{Twips(value)} * kEmuPerTwip));
  };
  inset("lIns", box.UseLeftMargin(), box.LeftMargin());
  inset("tIns", box.UseTopMargin(), box.TopMargin());
  inset("rIns", box.UseRightMargin(), box.RightMargin());
  inset("bIns", box.UseBottomMargin(), box.BottomMargin());
  if (box.UseVerticalAlignment())
    writer.WriteAttribute("anchor", TextBoxVerticalAlignmentTable().ToOpenXml(
                                        box.VerticalAlignment(), VerticalAlignment::Top));
  if (box.UseUpright()) writer.WriteAttribute("upright", box.Upright() ? "1" : "0");
  // Three states: grow to fit the text, explicitly do not grow, or, when the property is not in
  // use, no element at all.
  if (box.UseResizeShapeToFitText()) {
    WriteDrawingElement("a", box.ResizeShapeToFitText() ? "spAutoFit" : "noAutofit");
    writer.WriteEndElement();
  }
  writer.WriteEndElement();  // bodyPr
  writer.WriteEndElement();  // wsp
  writer.WriteEndElement();  // graphicData
  writer.WriteEndElement();  // graphic
  WriteRelativeSizes(object);
  writer.WriteEndElement();  // anchor
  return id;
}

// A content object without a text box still gets an empty "txbxContent", so the surrounding
// "wps:txbx" keeps its child.
void Exporter::ExportTextBoxStory(const TextBoxFloatingObjectContent& content) {
  WriteWpStartElement("txbxContent");
  if (content.TextBox() != nullptr)
    PerformExportPieceTable(content.TextBox()->PieceTable(), [this] { ExportPieceTableContent(); });
  WriteWpEndElement();
}

}  // namespace qw::docx
