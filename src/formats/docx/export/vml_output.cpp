// Text boxes in VML: the fallback branch of every WordprocessingShape text box, for readers that
// know only VML. A shape type and a shape with a CSS-like style, the box's inset and story, the
// lock and wrapping elements.
#include <charconv>
#include <cmath>

#include "base/rounding.h"
#include "formats/docx/export/exporter.h"
#include "formats/docx/export/value_forms.h"
#include "model/core/unit_converters.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "platform/xml/xml_writer.h"

namespace qw::docx {
namespace {

// Writes one text box as a pict element that holds a VML shape type, a shape referring to it, and
// the box's story. ExportVmlTextBox drives the work: it takes an id from the exporter's drawing
// counter, gets the style string from VmlTextBoxStyle, then adds colours, inset, story, locks and
// wrapping in that order. Lengths go from model units to twips and then to points or millimetres,
// and FormatVmlNumber prints the fractional ones. The XML is written forwards in one pass, so an
// element's attributes have to come before its first child.
constexpr std::string_view kVmlNamespace = "urn:schemas-microsoft-com:vml";
constexpr std::string_view kOfficeNamespace = "urn:schemas-microsoft-com:office:office";
constexpr std::string_view kWordNamespace = "urn:schemas-microsoft-com:office:word";

// The same two values that ConvertColorToString turns into "auto". Opaque white, 0xFFFFFFFF, and
// opaque black, 0xFF000000, carry an alpha byte and so do not match.
bool IsEmptyOrTransparent(AlphaColor color) { return color == 0 || color == 0x00FFFFFF; }

// A value outside the enumeration is written as "page" and "margin".
std::string_view VmlHorizontalFrom(RichEditShapeRelativeHorizontalPosition from) {
  return VmlShapeHorizontalPositionTable().ToOpenXml(from,
                                                     RichEditShapeRelativeHorizontalPosition::Page);
}

std::string_view VmlVerticalFrom(RichEditShapeRelativeVerticalPosition from) {
  return VmlShapeVerticalPositionTable().ToOpenXml(from,
                                                   RichEditShapeRelativeVerticalPosition::Margin);
}

// Top and any value without a branch here both give "top".
std::string_view VmlTextAnchor(VerticalAlignment alignment) {
  if (alignment == VerticalAlignment::Center) return "middle";
  if (alignment == VerticalAlignment::Bottom) return "bottom";
  return "top";
}

}  // namespace

// Prints with a point as the decimal sign whatever the locale, and without trailing zeros. Values
// within 1e-12 of zero, and NaN, which fails the comparison, come out as "0".
std::string FormatVmlNumber(double value) {
  if (std::fabs(value) > 1e-12) {
    // About seven significant digits first, so a single-precision tail is not printed.
    const auto magnitude = static_cast<int>(std::lround(std::log10(std::fabs(value))));
    // From a magnitude of 7 up, the scale would no longer keep any decimals, so large values skip
    // the rounding. For 72.15 held as a float, about 72.1500015, the magnitude is 2 and the scale
    // 100000, which brings it back to 72.15.
    if (magnitude < 7) {
      const double scale = std::pow(10.0, 7 - magnitude);
      value = std::round(value * scale) / scale;
    }
  } else {
    value = 0;
  }
  char text[32];
  // to_chars adds no terminating null, so the string is built from the end pointer it returns.
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
  return std::string(text, result.ptr);
}

// Builds the style as name:value pairs joined by semicolons. Each later part brings its own
// leading semicolon, so optional parts can be left out without leaving a stray separator. The
// shape may be null, which only drops the rotation.
std::string VmlTextBoxStyle(const FloatingObjectProperties& properties,
                            const TextBoxProperties& text_box, const Shape* shape,
                            const DocumentModelUnitConverter& units) {
  // A point is 20 twips, so 1443 twips become "72.15". The division is done in single precision,
  // and FormatVmlNumber removes the tail this leaves.
  auto points = [&](int32_t model_units) {
    return FormatVmlNumber(static_cast<float>(units.ModelUnitsToTwips(model_units)) / 20.0f);
  };
  std::string style = "position:absolute";
  style += ";width:" + points(properties.ActualSize().cx) + "pt";
  style += ";height:" + points(properties.ActualSize().cy) + "pt";
  style += ";z-index:" + std::to_string(properties.ZOrder());
  style += ";mso-wrap-distance-left:" + points(properties.LeftDistance()) + "pt";
  style += ";mso-wrap-distance-top:" + points(properties.TopDistance()) + "pt";
  style += ";mso-wrap-distance-right:" + points(properties.RightDistance()) + "pt";
  style += ";mso-wrap-distance-bottom:" + points(properties.BottomDistance()) + "pt";
  // The offset is written even when an alignment such as centred follows; the position entries
  // below say which alignment applies.
  style += ";margin-left:" + points(properties.Offset().x) + "pt";
  style += ";margin-top:" + points(properties.Offset().y) + "pt";
  const std::string_view horizontal =
      ShapeHorizontalAlignmentTable().ToWordML(properties.HorizontalPositionAlignment());
  style += ";mso-position-horizontal:";
  // An alignment with no written form means the box is placed by its offset, which VML calls
  // "absolute".
  style += horizontal.empty() ? "absolute" : horizontal;
  style += ";mso-position-horizontal-relative:";
  style += VmlHorizontalFrom(properties.HorizontalPositionType());
  const std::string_view vertical =
      ShapeVerticalAlignmentTable().ToWordML(properties.VerticalPositionAlignment());
  style += ";mso-position-vertical:";
  style += vertical.empty() ? "absolute" : vertical;
  style += ";mso-position-vertical-relative:";
  style += VmlVerticalFrom(properties.VerticalPositionType());
  if (properties.UseRelativeHorizontalSize()) {
    const DrawingObjectRelativeHorizontalSize size = properties.RelativeHorizontalSize();
    // A size relative to the page gets no base entry, but its percentage is still written below.
    if (size.from != DrawingObjectRelativeFromHorizontal::Page) {
      style += ";mso-width-relative:";
      style += VmlRelativeFromHorizontalTable().ToOpenXml(
          size.from, DrawingObjectRelativeFromHorizontal::Margin);
    }
    // Integer division drops the remainder: a stored 50000 is written as 500, and 33350 as 333.
    style += ";mso-width-percent:" + std::to_string(size.width / 100);
  }
  if (properties.UseRelativeVerticalSize()) {
    const DrawingObjectRelativeVerticalSize size = properties.RelativeVerticalSize();
    if (size.from != DrawingObjectRelativeFromVertical::Page) {
      style += ";mso-height-relative:";
      style += VmlRelativeFromVerticalTable().ToOpenXml(size.from,
                                                        DrawingObjectRelativeFromVertical::Margin);
    }
    style += ";mso-height-percent:" + std::to_string(size.height / 100);
  }
  if (properties.UsePercentOffset()) {
    // Each axis is tested by itself, so a zero on one leaves out that entry alone. Dividing by
    // 100.0 keeps the fraction, unlike the sizes above: 12345 becomes "123.45".
    if (properties.PercentOffset().x != 0)
      style += ";mso-left-percent:" + FormatVmlNumber(properties.PercentOffset().x / 100.0);
    if (properties.PercentOffset().y != 0)
      style += ";mso-top-percent:" + FormatVmlNumber(properties.PercentOffset().y / 100.0);
  }
  if (text_box.UseWrapText()) {
    style += ";mso-wrap-style:";
    style += text_box.WrapText() ? "square" : "none";
  }
  if (text_box.UseVerticalAlignment()) {
    style += ";v-text-anchor:";
    style += VmlTextAnchor(text_box.VerticalAlignment());
  }
  if (shape && shape->UseRotation()) {
    // The model counts rotation in 60000ths of a degree. Whole degrees are written plainly,
    // 5400000 as "90". Others use "fd", 65536ths of a degree, hence the factor 65536 / 60000:
    // 100000 gives 109226.67 and is written as "109226fd".
    const int32_t rotation = shape->Rotation();
    if (rotation % 60000 != 0)
      style += ";rotation:" + std::to_string(Trunc(rotation * 1.0922666666666667)) + "fd";
    else
      style += ";rotation:" + std::to_string(rotation / 60000);
  }
  return style;
}

void Exporter::ExportVmlTextBox(const FloatingObjectProperties& properties,
                                const TextBoxFloatingObjectContent& content, const qw::Shape* shape,
                                const std::u16string& shape_id) {
  XmlWriter& writer = Writer();
  WriteWpStartElement("pict");
  writer.WriteStartElement("v", "shapetype", kVmlNamespace);
  // The id is used up here so the next drawing gets another one. The shape below must name this
  // same value after "#" to find its type.
  const uint32_t type_id = drawing_element_id_++;
  writer.WriteAttribute("id", std::to_string(type_id));
  writer.WriteAttribute("path", "m,l,21600r21600,l21600,xe");
  writer.WriteEndElement();
  writer.WriteStartElement("v", "shape", kVmlNamespace);
  writer.WriteAttribute("type", "#" + std::to_string(type_id));
  writer.WriteAttribute("id", XmlWriter::RemoveInvalidXmlCharacters(shape_id));
  const TextBoxProperties& box = content.TextBoxProperties();
  writer.WriteAttribute("style", VmlTextBoxStyle(properties, box, shape, UnitConverter()));
  // Without a shape, the colour and outline attributes are left out and the reader's defaults
  // apply.
  if (shape) {
    if (shape->UseFillColor())
      writer.WriteAttribute("fillcolor", "#" + ConvertColorToString(shape->FillColor()));
    if (shape->UseOutlineColor())
      writer.WriteAttribute("strokecolor", "#" + ConvertColorToString(shape->OutlineColor()));
    if (shape->UseOutlineWidth())
      writer.WriteAttribute("strokeweight",
                            FormatVmlNumber(Twips(shape->OutlineWidth()) / 20.0) + "pt");
    // This test does not depend on UseOutlineColor: whenever the outline colour reads as 0 or
    // 0x00FFFFFF, the outline is switched off, even if a width was written.
    if (IsEmptyOrTransparent(shape->OutlineColor())) writer.WriteAttribute("stroked", "f");
  }
  // Written only when the property is set, so "f" records an explicit refusal and a missing
  // attribute means nothing was chosen.
  if (properties.UseLayoutInTableCell())
    writer.WriteAttribute("o", "allowincell", kOfficeNamespace,
                          properties.LayoutInTableCell() ? "t" : "f");
  if (properties.UseAllowOverlap())
    writer.WriteAttribute("o", "allowoverlap", kOfficeNamespace,
                          properties.AllowOverlap() ? "t" : "f");
  writer.WriteStartElement("v", "textbox", kVmlNamespace);
  if (box.UseResizeShapeToFitText())
    writer.WriteAttribute(
        "style", std::string("mso-fit-shape-to-text:") + (box.ResizeShapeToFitText() ? "t" : "f"));
  // One margin in use is enough to write all four, because the inset is a positional list: left,
  // top, right, bottom.
  if (box.UseLeftMargin() || box.UseRightMargin() || box.UseTopMargin() || box.UseBottomMargin()) {
    auto millimetres = [&](int32_t model_units) {
      // 1440 twips make 25.4 mm, and the result is rounded to whole millimetres: a margin of 144
      // twips is 2.54 mm and is written as "3mm".
      return std::to_string(
                 RoundHalfEven(static_cast<float>(Twips(model_units)) * 25.4f / 1440.0f)) +
             "mm";
    };
    writer.WriteAttribute(
        "inset", millimetres(box.LeftMargin()) + "," + millimetres(box.TopMargin()) + "," +
                     millimetres(box.RightMargin()) + "," + millimetres(box.BottomMargin()));
  }
  // The story has to be written while the textbox element is open, after its style and inset
  // attributes.
  ExportTextBoxStory(content);
  writer.WriteEndElement();  // textbox
  if (properties.Locked()) {
    writer.WriteStartElement("w10", "anchorlock", kWordNamespace);
    writer.WriteEndElement();
  }
  if (properties.UseLockAspectRatio()) {
    writer.WriteStartElement("o", "lock", kOfficeNamespace);
    writer.WriteAttribute("aspectratio", properties.LockAspectRatio() ? "t" : "f");
    writer.WriteEndElement();
  }
  // Wrapping that has no form or is "none" produces no wrap element at all.
  const std::string_view wrap = TextWrapTypeTable().ToWordML(properties.TextWrapType());
  if (!wrap.empty() && wrap != "none") {
    writer.WriteStartElement("w10", "wrap", kWordNamespace);
    writer.WriteAttribute("type", wrap);
    const DrawingObjectTextWrapType type = properties.TextWrapType();
    if (type == DrawingObjectTextWrapType::Tight || type == DrawingObjectTextWrapType::Through)
      writer.WriteAttribute("anchory", "line");
    // The side is written only if it was set and restricts the text; "both-sides" is expressed by
    // leaving the attribute out.
    const std::string_view side = TextWrapSideTable().ToWordML(properties.TextWrapSide());
    if (properties.UseTextWrapSide() && !side.empty() && side != "both-sides")
      writer.WriteAttribute("side", side);
    writer.WriteEndElement();
  }
  writer.WriteEndElement();  // shape
  WriteWpEndElement();       // pict
}

}  // namespace qw::docx
