/*
 * Reads DrawingML drawings and VML pictures into one shared DrawingObject and, when the outer
 * element closes, inserts it into the current story as a floating object, text boxes or an inline
 * picture. The destinations below the outer one hold the same description and write its fields, so
 * nothing is placed before the whole subtree is read. Text box content is read into a story of its
 * own along the way. DrawingML sizes, offsets and wrap distances stay in EMU and VML ones in twips
 * until InsertDrawingObject divides them; insets and outline widths are in twips for both.
 */
#include "formats/docx/import/drawing_destinations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>

#include "base/rounding.h"
#include "base/utf.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer.h"
#include "formats/docx/import/value_maps.h"
#include "formats/html/css/css_parser.h"
#include "formats/import/floating_object_import_info.h"
#include "formats/import/group_coordinates.h"
#include "model/core/custom_document_model.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/unit_converters.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/shape_properties.h"
#include "model/formatting/text_box_properties.h"
#include "model/images/office_image.h"
#include "model/story/inline_picture_run.h"
#include "model/story/input_position.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// An inch is 914400 EMU and 1440 twips, and 914400 / 1440 = 635.
constexpr int64_t kEmuPerTwip = 635;
constexpr std::string_view kVmlOfficeNamespace = "urn:schemas-microsoft-com:office:office";
// No object is larger than this many twips (about 22 m): sizes from files are held below it.
constexpr int64_t kMaxTwips = 31680 * 40;

// The whole text must be one integer once outer blanks are gone: "12px", an empty text and a
// number beyond 64 bits all give none. Callers pass an empty text for an attribute that is absent
// and rely on that.
[[nodiscard]] std::optional<int64_t> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An absent attribute counts as false. The comparison is case-sensitive, and "t" is the short form
// VML uses.
bool IsTrue(const std::optional<std::string>& value) {
  return value && (*value == "1" || *value == "true" || *value == "on" || *value == "t");
}

// positionH and positionV: Column and Page when the base is missing or unknown.
RichEditShapeRelativeHorizontalPosition HorizontalFrom(std::string_view value) {
  return ShapeRelativeHorizontalPositionTable().TryGetKeyByOpenXmlString(value).value_or(
      RichEditShapeRelativeHorizontalPosition::Column);
}

RichEditShapeRelativeVerticalPosition VerticalFrom(std::string_view value) {
  return ShapeRelativeVerticalPositionTable().TryGetKeyByOpenXmlString(value).value_or(
      RichEditShapeRelativeVerticalPosition::Page);
}

// Like ParseInteger, but for fractions. The finite check is needed because from_chars also reads
// "inf" and "nan" as numbers.
[[nodiscard]] std::optional<double> ParseNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// A VML colour as Word writes it ("#RRGGBB", "#RGB", "red", "#FF0000 [3]"); none when it reads
// as no colour.
[[nodiscard]] std::optional<uint32_t> ParseVmlColor(std::string_view text) {
  const uint32_t color = Importer::ParseMSWordColor(text);
  if (color == 0) return std::nullopt;
  return color;
}

// What Word writes as a percent position of an object placed without one.
constexpr double kVmlPercentNotSet = -10001;

// A VML rotation: whole degrees, or 65536ths of a degree with "fd"; in sixty-thousandths.
[[nodiscard]] std::optional<int32_t> ParseVmlRotation(std::string_view text) {
  // "2949120fd" is 2949120 / 65536 = 45 degrees and gives 2700000, the same as a plain "45". The
  // size check asks for at least one character before the suffix.
  const bool fixed = text.size() > 2 && text.substr(text.size() - 2) == "fd";
  if (fixed) text.remove_suffix(2);
  const std::optional<double> value = ParseNumber(text);
  if (!value || std::fabs(*value) > (fixed ? 360.0 * 65536 * 100 : 360.0 * 100))
    return std::nullopt;
  const double rotation = fixed ? *value * 60000.0 / 65536.0 : *value * 60000.0;
  return static_cast<int32_t>(std::trunc(rotation));
}

// The bases VML styles name: Column and Paragraph when the text is missing or unknown.
RichEditShapeRelativeHorizontalPosition VmlHorizontalFrom(std::string_view value) {
  return VmlShapeHorizontalPositionTable().GetKeyByOpenXmlStringDef(
      value, RichEditShapeRelativeHorizontalPosition::Column);
}

RichEditShapeRelativeVerticalPosition VmlVerticalFrom(std::string_view value) {
  return VmlShapeVerticalPositionTable().GetKeyByOpenXmlStringDef(
      value, RichEditShapeRelativeVerticalPosition::Paragraph);
}

// One declaration of a VML style: size, offsets, z-order, wrap distances, position,
// relative sizes, rotation and the text box's wrapping and anchoring. A value the reader does not
// understand drops that declaration only.
void ApplyVmlDeclaration(std::string_view name, std::string_view value, DrawingObject& object) {
  // These four go through ParseVmlLength and are stored in twips, so "72pt" becomes 1440. Offsets
  // keep their sign.
  if (name == "width" || name == "height" || name == "margin-left" || name == "margin-top") {
    const std::optional<int64_t> twips = ParseVmlLength(value);
    if (!twips) return;
    // A negative width or height in the description means that none was given, so a negative size
    // from the file is held at 0 instead.
    if (name == "width") object.width = std::max<int64_t>(0, *twips);
    if (name == "height") object.height = std::max<int64_t>(0, *twips);
    if (name == "margin-left") {
      // Marks the axis as placed by the file. InsertDrawingObject writes the base, alignment and
      // offset of an axis only when its mark is set; each property that speaks of the axis sets
      // it.
      object.has_horizontal = true;
      object.horizontal_offset = *twips;
    }
    if (name == "margin-top") {
      object.has_vertical = true;
      object.vertical_offset = *twips;
    }
  } else if (name == "z-index") {
    if (const std::optional<int64_t> z = ParseInteger(value)) {
      object.z_order = static_cast<int32_t>(std::clamp<int64_t>(*z, INT32_MIN, INT32_MAX));
      // The sign is what sends the shape behind the text. A positive z-index does not clear the
      // flag again.
      if (*z < 0) object.behind_document = true;
    }
  } else if (name == "mso-wrap-distance-left" || name == "mso-wrap-distance-top" ||
             name == "mso-wrap-distance-right" || name == "mso-wrap-distance-bottom") {
    // A bare integer is a distance in EMU, anything else a length.
    const std::optional<int64_t> emu = ParseInteger(value);
    // "114300" is 114300 / 635 = 180 twips, the same as "9pt". An integer above the size limit is
    // not taken as EMU and goes to the length reader, which has its own limit.
    const std::optional<int64_t> twips = emu && std::llabs(*emu) <= kMaxTwips * kEmuPerTwip
                                             ? std::optional<int64_t>(*emu / kEmuPerTwip)
                                             : ParseVmlLength(value);
    if (!twips) return;
    const size_t side = name == "mso-wrap-distance-left"    ? 0
                        : name == "mso-wrap-distance-top"   ? 1
                        : name == "mso-wrap-distance-right" ? 2
                                                            : 3;
    // The order left, top, right, bottom is the one InsertDrawingObject reads the array in, and
    // the one used for the DrawingML distances.
    object.distances[side] = std::max<int64_t>(0, *twips);
  } else if (name == "mso-position-horizontal") {
    object.has_horizontal = true;
    object.horizontal_alignment = ShapeHorizontalAlignmentTable().GetKeyByStringDef(
        value, RichEditShapeHorizontalAlignment::None);
  } else if (name == "mso-position-vertical") {
    object.has_vertical = true;
    object.vertical_alignment = ShapeVerticalAlignmentTable().GetKeyByStringDef(
        value, RichEditShapeVerticalAlignment::None);
  } else if (name == "mso-position-horizontal-relative") {
    object.has_horizontal = true;
    object.horizontal_from = VmlHorizontalFrom(value);
  } else if (name == "mso-position-vertical-relative") {
    object.has_vertical = true;
    object.vertical_from = VmlVerticalFrom(value);
  } else if (name == "mso-width-percent" || name == "mso-height-percent") {
    // Tenths of a percent in VML ("500"), or a percentage ("50%"); thousandths in the model.
    std::optional<int64_t> thousandths_read;
    // "50%" gives 50 * 1000 and "500" gives 500 * 100, both 50000. Both forms end at 1000 percent,
    // or 1000000 thousandths, which fits the 32-bit field.
    if (!value.empty() && value.back() == '%') {
      if (const std::optional<double> percent = ParseNumber(value.substr(0, value.size() - 1));
          percent && *percent >= 0 && *percent <= 1000)
        thousandths_read = static_cast<int64_t>(*percent * 1000);
    } else if (const std::optional<int64_t> percent = ParseInteger(value);
               percent && *percent >= 0 && *percent <= 10000) {
      thousandths_read = *percent * 100;
    }
    if (!thousandths_read) return;
    const auto thousandths = static_cast<int32_t>(*thousandths_read);
    if (name == "mso-width-percent") {
      // The percentage and its base are separate declarations that may come in either order, so
      // each starts from what the other has stored. With no base named the percentage is of the
      // page.
      DrawingObjectRelativeHorizontalSize size = object.relative_width.value_or(
          DrawingObjectRelativeHorizontalSize{0, DrawingObjectRelativeFromHorizontal::Page});
      size.width = thousandths;
      object.relative_width = size;
    } else {
      DrawingObjectRelativeVerticalSize size = object.relative_height.value_or(
          DrawingObjectRelativeVerticalSize{0, DrawingObjectRelativeFromVertical::Page});
      size.height = thousandths;
      object.relative_height = size;
    }
  } else if (name == "mso-width-relative") {
    DrawingObjectRelativeHorizontalSize size = object.relative_width.value_or(
        DrawingObjectRelativeHorizontalSize{0, DrawingObjectRelativeFromHorizontal::Page});
    // A base that is named but unknown becomes the margin, whereas one that is never named stays
    // the page from the default above.
    size.from = VmlRelativeFromHorizontalTable().GetKeyByOpenXmlStringDef(
        value, DrawingObjectRelativeFromHorizontal::Margin);
    object.relative_width = size;
  } else if (name == "mso-height-relative") {
    DrawingObjectRelativeVerticalSize size = object.relative_height.value_or(
        DrawingObjectRelativeVerticalSize{0, DrawingObjectRelativeFromVertical::Page});
    size.from = VmlRelativeFromVerticalTable().GetKeyByOpenXmlStringDef(
        value, DrawingObjectRelativeFromVertical::Margin);
    object.relative_height = size;
  } else if (name == "mso-left-percent" || name == "mso-top-percent") {
    const std::optional<double> percent = ParseNumber(value);
    // Word writes -10001 for an object placed by its offset, not by a percentage.
    if (!percent || *percent <= kVmlPercentNotSet || *percent > 100000) return;
    // Tenths of a percent become thousandths, so 500 is stored as 50000. The upper limit above
    // keeps the product within 32 bits.
    const auto thousandths = static_cast<int32_t>(std::lround(*percent * 100));
    (name == "mso-left-percent" ? object.percent_horizontal_offset
                                : object.percent_vertical_offset) = thousandths;
  } else if (name == "rotation") {
    if (const std::optional<int32_t> rotation = ParseVmlRotation(value))
      object.rotation = *rotation;
  } else if (name == "mso-wrap-style") {
    // Any other value leaves wrap_text unset, so that the text box keeps the model's default.
    if (value == "square") object.wrap_text = true;
    if (value == "none") object.wrap_text = false;
  } else if (name == "v-text-anchor") {
    if (const std::optional<VerticalAlignment> anchor =
            TextBoxVerticalAlignmentTable().TryGetKeyByWordMLString(value))
      object.text_anchor = *anchor;
  }
}

// The VML style reader: the CSS declaration reader with a keyword table of its own, one handler
// per property the VML reader knows; each takes the property's first value.
class InlinePictureCssParser final : public CustomCssParser {
 public:
  // The handlers hold a reference to the object, so the parser must not outlive it. The names are
  // views of string literals and stay valid for as long as the handlers do.
  InlinePictureCssParser(const CustomDocumentModel& document_model, DrawingObject& object)
      : CustomCssParser(document_model) {
    for (const std::string_view name : {"width",
                                        "height",
                                        "margin-left",
                                        "margin-top",
                                        "z-index",
                                        "mso-wrap-distance-left",
                                        "mso-wrap-distance-top",
                                        "mso-wrap-distance-right",
                                        "mso-wrap-distance-bottom",
                                        "mso-position-horizontal",
                                        "mso-position-vertical",
                                        "mso-position-horizontal-relative",
                                        "mso-position-vertical-relative",
                                        "mso-width-percent",
                                        "mso-height-percent",
                                        "mso-width-relative",
                                        "mso-height-relative",
                                        "mso-left-percent",
                                        "mso-top-percent",
                                        "rotation",
                                        "mso-wrap-style",
                                        "v-text-anchor"}) {
      // All handlers lead to ApplyVmlDeclaration, so a new property needs a name in the list above
      // and a branch there. A name on one side alone has no effect.
      keyword_table_.Add(
          Utf8ToUtf16(name),
          [name, &object](CssProperties&, const std::vector<std::u16string>& values) {
            ApplyVmlDeclaration(name, Utf16ToUtf8(values.front()), object);
          });
    }
  }

 protected:
  const CssKeywordTranslatorTable& KeywordTable() const override { return keyword_table_; }

 private:
  CssKeywordTranslatorTable keyword_table_;
};

void ReadVmlStyle(const CustomDocumentModel& document_model, std::string_view style,
                  DrawingObject& object) {
  // Only this exact text places a shape absolutely.
  if (style.find("position:absolute") != std::string_view::npos) object.floating = true;
  // The parser serves for this one call: its handlers write straight into the object, so the parse
  // result is not needed.
  InlinePictureCssParser parser(document_model, object);
  (void)parser.ParseAttribute(Utf8ToUtf16(style));
}

// Reads a text box's content with the body's element table, but into a story of its own: the open
// creates the text box and turns the importer to its piece table, and the close turns it back.
// Paragraphs and tables inside need no special handling for this.
class TextBoxContentDestination final : public BodyDestination {
 public:
  TextBoxContentDestination(Importer& importer, std::shared_ptr<DrawingObject> object)
      : BodyDestination(importer), object_(std::move(object)) {}
  void ProcessElementOpen(XmlReader&) override {
    Importer& importer = GetImporter();
    TextBoxContentType* text_box = TextBoxContentType::Create(importer.Model());
    object_->text_boxes.push_back(text_box);
    // Grows in step with text_boxes, so the same index names a box and its place. The value is the
    // group's shape that is open around the box now, or none outside a group.
    object_->text_box_places.push_back(object_->vml_group_shape);
    importer.BeginNoteStory(text_box->PieceTable(), false, -1);
    begun_ = true;
  }
  void ProcessElementClose(XmlReader&) override {
    // Ends a story only if the open began one, so that the begin and end calls stay paired.
    if (begun_) GetImporter().EndNoteStory();
  }

 private:
  std::shared_ptr<DrawingObject> object_;
  bool begun_ = false;
};

// The colour scheme that stands for every document's theme (the document's own theme part is not
// consulted).
struct ColorScheme {
  static uint32_t GetColorByName(std::string_view name);
};

uint32_t ColorScheme::GetColorByName(std::string_view name) {
  static const std::unordered_map<std::string_view, uint32_t> kScheme = {
      {"accent1", 0xFF4F81BD}, {"accent2", 0xFFC0504D},  {"accent3", 0xFF9BBB59},
      {"accent4", 0xFF8064A2}, {"accent5", 0xFF4BACC6},  {"accent6", 0xFFF79646},
      {"bg1", 0xFFFFFFFF},     {"bg2", 0xFFFFFFFF},      {"dk1", 0xFF000000},
      {"dk2", 0xFF1F497D},     {"folHlink", 0xFF800080}, {"hlink", 0xFF0000FF},
      {"lt1", 0xFFFFFFFF},     {"lt2", 0xFFEEECE1},      {"phClr", 0xFF000000},
      {"tx1", 0xFF000000},     {"tx2", 0xFF000000},
  };
  const auto found = kScheme.find(name);
  // Zero stands for a name the scheme does not have. Every colour in the table is opaque and so
  // differs from it.
  return found == kScheme.end() ? 0 : found->second;
}

// A colour given as six hexadecimal digits, opaque; none for "auto" or what is no colour.
[[nodiscard]] std::optional<uint32_t> ParseHexColor(const std::optional<std::string>& text) {
  // The length check refuses "auto" and also "#FF0000", which has seven characters. "FF0000"
  // itself gives 0xFFFF0000.
  if (!text || text->size() != 6) return std::nullopt;
  uint32_t rgb = 0;
  for (const char c : *text) {
    const int digit = HexDigit(static_cast<char16_t>(c));
    if (digit < 0) return std::nullopt;
    // Moves the digits read so far up by four bits and adds the new one; six digits fill the lower
    // 24 bits and leave the top byte for the opacity.
    rgb = rgb * 16 + static_cast<uint32_t>(digit);
  }
  return 0xFF000000U | rgb;
}

// A number outside 32 bits is held at the nearest limit rather than dropped; an absent or
// unreadable attribute gives none.
[[nodiscard]] std::optional<int32_t> ParseIntegerAttribute(XmlReader& reader,
                                                           std::string_view name) {
  const std::optional<int64_t> value = ParseInteger(reader.GetAttribute(name).value_or(""));
  if (!value) return std::nullopt;
  return static_cast<int32_t>(std::clamp<int64_t>(*value, INT32_MIN, INT32_MAX));
}

// The shape properties of a picture or a shape (`spPr`) and the elements below it: fills and
// outlines write their colours into the fill or the outline of the object.
class WordProcessingShapePropertiesDestination final : public LeafElementDestination {
 public:
  // One class stands for all these elements. The kind decides both which children are accepted and
  // what opening the element does.
  enum class Kind : uint8_t {
    ShapeProperties,
    SolidFill,
    NoFill,
    Outline,
    Frame,
    RgbColor,
    RgbAlpha,
    PresetColor,
    SchemeColor,
    SchemeAlpha,
    SchemeAlphaModulation,
    SchemeAlphaOffset
  };

  // The colour pointer leads into the shared object, which object_ keeps alive. It is null for
  // ShapeProperties and Frame, which neither write through it nor hand it on.
  WordProcessingShapePropertiesDestination(
      Importer& importer, std::shared_ptr<DrawingObject> object, Kind kind,
      std::optional<uint32_t>* color,
      std::shared_ptr<WordProcessingShapePropertiesDestination> scheme = nullptr)
      : LeafElementDestination(importer),
        object_(std::move(object)),
        kind_(kind),
        color_(color),
        scheme_(std::move(scheme)) {}

  DestinationPtr CreateElementDestination(XmlReader& reader) override {
    const std::string_view name = reader.LocalName();
    auto make = [&](Kind kind, std::optional<uint32_t>* color) {
      return std::make_shared<WordProcessingShapePropertiesDestination>(GetImporter(), object_,
                                                                        kind, color);
    };
    // The place for the colour travels down with the children: "ln" passes outline_color to its
    // "solidFill" and that passes it to "srgbClr", so the colour elements need not know whether
    // they belong to a fill or an outline. A child not listed here, such as a gradient fill, is
    // skipped with its subtree and leaves the colour as it was.
    switch (kind_) {
      case Kind::ShapeProperties:
        if (name == "solidFill") return make(Kind::SolidFill, &object_->fill_color);
        if (name == "noFill") return make(Kind::NoFill, &object_->fill_color);
        if (name == "ln") return make(Kind::Outline, &object_->outline_color);
        if (name == "xfrm") return make(Kind::Frame, nullptr);
        return nullptr;
      case Kind::Outline:
        if (name == "solidFill") return make(Kind::SolidFill, color_);
        if (name == "noFill") return make(Kind::NoFill, color_);
        return nullptr;
      case Kind::SolidFill:
        if (name == "srgbClr") return make(Kind::RgbColor, color_);
        if (name == "prstClr") return make(Kind::PresetColor, color_);
        if (name == "schemeClr") return make(Kind::SchemeColor, color_);
        return nullptr;
      case Kind::RgbColor:
        if (name == "alpha") return make(Kind::RgbAlpha, color_);
        return nullptr;
      case Kind::SchemeColor: {
        // The alpha children store their values in this destination, so they get a shared pointer
        // to it. This one keeps no pointer to them, so no ownership cycle arises.
        const auto self =
            std::static_pointer_cast<WordProcessingShapePropertiesDestination>(shared_from_this());
        auto child = [&](Kind kind) {
          return std::make_shared<WordProcessingShapePropertiesDestination>(GetImporter(), object_,
                                                                            kind, color_, self);
        };
        if (name == "alpha") return child(Kind::SchemeAlpha);
        if (name == "alphaMod") return child(Kind::SchemeAlphaModulation);
        if (name == "alphaOff") return child(Kind::SchemeAlphaOffset);
        return nullptr;
      }
      default:
        return nullptr;
    }
  }

  void ProcessElementOpen(XmlReader& reader) override {
    switch (kind_) {
      // A stored 0 is fully transparent and differs from no value: InsertDrawingObject passes it
      // to the shape, while an unset colour leaves the model's default.
      case Kind::NoFill:
        *color_ = 0;
        break;
      case Kind::Outline:
        // The width is converted at once, unlike the object's own size: 9525 EMU / 635 = 15 twips,
        // or 0.75 point. A negative width becomes 0.
        if (const std::optional<int32_t> width = ParseIntegerAttribute(reader, "w")) {
          object_->outline_width = std::clamp(*width / static_cast<int32_t>(kEmuPerTwip), 0,
                                              static_cast<int32_t>(kMaxTwips));
        }
        break;
      case Kind::Frame:
        // The attribute already counts in sixty-thousandths of a degree, the unit ParseVmlRotation
        // yields, so it is stored as it is.
        if (const std::optional<int32_t> rotation = ParseIntegerAttribute(reader, "rot"))
          object_->rotation = *rotation;
        break;
      case Kind::RgbColor:
        if (const std::optional<uint32_t> color = ParseHexColor(reader.GetAttribute("val")))
          *color_ = *color;
        break;
      case Kind::RgbAlpha: {
        // Thousandths of a percent; computed in 64 bits and held to 0..100 %.
        const int64_t value =
            std::clamp<int64_t>(ParseIntegerAttribute(reader, "val").value_or(100000), 0, 100000);
        // 40000 is 40 percent: 40000 * 255 * 0.00001 = 102, or 0x66 in the top byte. The element
        // is a child of the RGB colour, whose open has already stored the lower 24 bits that are
        // kept here.
        const auto alpha =
            static_cast<uint32_t>(RoundHalfEven(static_cast<double>(value * 255) * 0.00001));
        *color_ = (alpha & 0xFF) << 24 | (color_->value_or(0) & 0x00FFFFFF);
        break;
      }
      case Kind::PresetColor:
        if (const std::optional<uint32_t> color =
                PresetColor(reader.GetAttribute("val").value_or("")))
          *color_ = *color;
        break;
      case Kind::SchemeColor:
        // Only remembered for now. The colour is written on close, once the alpha children have
        // been read; before that its opacity is not known.
        if (const std::optional<std::string> name = reader.GetAttribute("val"))
          base_color_ = ColorScheme::GetColorByName(*name);
        break;
      case Kind::SchemeAlpha:
      case Kind::SchemeAlphaModulation:
      case Kind::SchemeAlphaOffset: {
        const std::optional<int32_t> value = ParseIntegerAttribute(reader, "val");
        if (!value || !scheme_) break;
        // The attribute is in thousandths of a percent, so 50000 becomes 50.
        const float percent = static_cast<float>(*value) / 1000.0f;
        // The alpha and its modulation lose their sign, and the alpha is capped at 100. The offset
        // keeps its sign, since it may lower the opacity as well as raise it.
        if (kind_ == Kind::SchemeAlpha) scheme_->alpha_ = std::min(100.0f, std::fabs(percent));
        if (kind_ == Kind::SchemeAlphaModulation) scheme_->alpha_modulation_ = std::fabs(percent);
        if (kind_ == Kind::SchemeAlphaOffset) scheme_->alpha_offset_ = percent;
        break;
      }
      default:
        break;
    }
  }

  void ProcessElementClose(XmlReader&) override {
    // A base of 0 means that no name was given or that the scheme does not know it; the colour is
    // then left as it was.
    if (kind_ != Kind::SchemeColor || base_color_ == 0 || base_color_ == 0x00FFFFFF) return;
    // accent1 at 50 percent alpha: 255 * 0.5 = 127.5 is cut to 127, giving 0x7F4F81BD. The RGB
    // alpha above is rounded instead, so the two ways can differ by one step.
    const auto alpha = CalculateActualAlpha(base_color_ >> 24, CalculateColorFactor());
    *color_ = (alpha & 0xFF) << 24 | (base_color_ & 0x00FFFFFF);
  }

  // What the scheme colour's alpha, modulation and offset leave of its opacity, from 0 to 1.
  float CalculateColorFactor() const {
    // The modulation multiplies and the offset is added afterwards. With alpha 80, modulation 50
    // and offset 10 the result is 80 * 0.5 + 10 = 50 percent, returned as 0.5. The final clamp
    // catches an offset that leads below 0 or above 100.
    const float modulation = alpha_modulation_ ? *alpha_modulation_ / 100.0f : 1.0f;
    float percent = std::min(100.0f, alpha_.value_or(100.0f) * modulation);
    if (alpha_offset_) percent += *alpha_offset_;
    return std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  }
  static uint32_t CalculateActualAlpha(uint32_t alpha, float factor) {
    return static_cast<uint32_t>(static_cast<float>(alpha) * factor);
  }

 private:
  std::shared_ptr<DrawingObject> object_;
  Kind kind_;
  std::optional<uint32_t>* color_;  // in object_, or null
  std::shared_ptr<WordProcessingShapePropertiesDestination>
      scheme_;  // the scheme colour of an alpha child
  uint32_t base_color_ = 0;
  std::optional<float> alpha_;
  std::optional<float> alpha_modulation_;
  std::optional<float> alpha_offset_;
};

// The fill and outline attributes of a VML shape, into the fields given.
void ReadVmlShapeLook(XmlReader& reader, std::optional<uint32_t>& fill_color, bool& filled,
                      std::optional<uint32_t>& outline_color, std::optional<int32_t>& outline_width,
                      bool& stroked) {
  // A shape is filled unless the attribute says "f" or "false", so an absent attribute counts as
  // filled.
  const std::string filled_text = reader.GetAttribute("filled").value_or("");
  filled = filled_text != "f" && filled_text != "false";
  if (!filled) {
    // "filled" outranks "fillcolor": the colour is not even read for an unfilled shape.
    fill_color = 0;
  } else if (const std::optional<std::string> fill = reader.GetAttribute("fillcolor")) {
    // A colour that cannot be read leaves the field as it was, and a filled text box may still get
    // its white default at insertion.
    if (const std::optional<uint32_t> color = ParseVmlColor(*fill)) fill_color = *color;
  }
  if (const std::optional<std::string> stroke = reader.GetAttribute("strokecolor")) {
    if (const std::optional<uint32_t> color = ParseVmlColor(*stroke)) outline_color = *color;
  }
  // Comes after the stroke colour so that "f" wins over it: the outline colour just read is
  // replaced by the transparent 0.
  if (const std::string stroked_text = reader.GetAttribute("stroked").value_or("");
      stroked_text == "f" || stroked_text == "false") {
    stroked = false;
    outline_color = 0;
  }
  if (const std::optional<std::string> weight = reader.GetAttribute("strokeweight")) {
    // Only a weight with a unit of length counts.
    if (const std::optional<int64_t> twips = ParseVmlLength(*weight);
        twips && weight->find_first_not_of("0123456789.-+") != std::string::npos)
      outline_width = static_cast<int32_t>(std::max<int64_t>(0, *twips));
  }
}

// Group coordinates are held to this size, so that mapping them cannot overflow.
constexpr int64_t kMaxGroupCoordinate = 1'000'000'000;

// The clamp has to come first, because rounding a double that does not fit 64 bits has no defined
// result.
[[nodiscard]] int64_t ToGroupCoordinate(double value) {
  return std::llround(std::clamp<double>(value, -kMaxGroupCoordinate, kMaxGroupCoordinate));
}

// The left, top, width and height a shape of a group gives in its style, bare numbers in the
// group's coordinates; 0 for one missing or unreadable.
[[nodiscard]] std::array<int64_t, 4> ReadGroupShapeRectangle(std::string_view style) {
  // "left:100;top:50;width:300;height:200" gives 100, 50, 300, 200. A number with a unit, such as
  // "100pt", does not read as a bare number and leaves its item as it was. When a name is
  // repeated, the last readable value wins.
  std::array<int64_t, 4> rectangle = {0, 0, 0, 0};
  while (!style.empty()) {
    const size_t end = style.find(';');
    const std::string_view declaration = style.substr(0, end);
    // Without a further semicolon the declaration was the last one, and the emptied text ends the
    // loop.
    style = end == std::string_view::npos ? std::string_view() : style.substr(end + 1);
    const size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = declaration.substr(0, colon);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    const size_t index = name == "left"     ? 0
                         : name == "top"    ? 1
                         : name == "width"  ? 2
                         : name == "height" ? 3
                                            : 4;
    // Other declarations, such as the position or the z-index, have no part in the rectangle.
    if (index == 4) continue;
    if (const std::optional<double> value = ParseNumber(declaration.substr(colon + 1)))
      rectangle[index] = ToGroupCoordinate(*value);
  }
  return rectangle;
}

// A pair of numbers ("1134,1701"); `fallback` for an item missing or unreadable.
[[nodiscard]] std::array<int64_t, 2> ReadCoordinatePair(const std::optional<std::string>& text,
                                                        std::array<int64_t, 2> fallback) {
  // "1134" alone gives 1134 and the second fallback; ",1701" gives the first fallback and 1701.
  if (!text) return fallback;
  const std::string_view pair(*text);
  const size_t comma = pair.find(',');
  const std::optional<double> first = ParseNumber(pair.substr(0, comma));
  const std::optional<double> second =
      comma == std::string_view::npos ? std::nullopt : ParseNumber(pair.substr(comma + 1));
  return {first ? ToGroupCoordinate(*first) : fallback[0],
          second ? ToGroupCoordinate(*second) : fallback[1]};
}

// A rectangle in the coordinates of `group` mapped onto the group's place: left, top, width and
// height in twips from the corner of the outermost group.
[[nodiscard]] std::array<int64_t, 4> MapThroughGroup(const VmlGroupFrame& group,
                                                     const std::array<int64_t, 4>& rectangle) {
  // The interval from the group's origin to origin plus size is laid onto its place in twips. With
  // origin 0, size 1000, left 200 and width 500, a shape at 100 that is 400 wide has its edges at
  // 250 and 450.
  const auto x = [&](int64_t value) {
    return MapIntoGroupSpace(value, group.origin_x, group.origin_x + group.size_x, group.left,
                             group.left + group.width);
  };
  const auto y = [&](int64_t value) {
    return MapIntoGroupSpace(value, group.origin_y, group.origin_y + group.size_y, group.top,
                             group.top + group.height);
  };
  const int64_t left = x(rectangle[0]);
  const int64_t top = y(rectangle[1]);
  // Width and height are differences of two mapped edges, not mapped themselves, because mapping a
  // length would also add the group's position. In the example above 450 - 250 = 200. A negative
  // extent becomes 0.
  return {left, top, std::max<int64_t>(0, x(rectangle[0] + rectangle[2]) - left),
          std::max<int64_t>(0, y(rectangle[1] + rectangle[3]) - top)};
}

// Every element inside a drawing: what it says goes into the shared description.
class DrawingPartDestination final : public LeafElementDestination {
 public:
  DrawingPartDestination(Importer& importer, std::shared_ptr<DrawingObject> object)
      : LeafElementDestination(importer), object_(std::move(object)) {}

  DestinationPtr CreateElementDestination(XmlReader& reader) override {
    return CreateDrawingChild(GetImporter(), reader, object_, shared_from_this());
  }

  // Shared with DrawingDestination, so the direct children of a drawing are chosen by the same
  // rules as deeper ones. `self` is the destination around the child; an AlternateContent hands
  // the children of its chosen branch to it and asks it which namespaces are supported.
  static DestinationPtr CreateDrawingChild(Importer& importer, XmlReader& reader,
                                           const std::shared_ptr<DrawingObject>& object,
                                           const DestinationPtr& self) {
    const std::string_view name = reader.LocalName();
    if (name == "AlternateContent") {
      return std::make_shared<AlternateContentDestination>(importer, self);
    }
    if (name == "spPr") {
      return std::make_shared<WordProcessingShapePropertiesDestination>(
          importer, object, WordProcessingShapePropertiesDestination::Kind::ShapeProperties,
          nullptr);
    }
    if (name == "txbxContent") {
      // Without floating objects a text box is dropped unread.
      if (!importer.DocumentModel().DocumentCapabilities().FloatingObjectsAllowed()) return nullptr;
      return std::make_shared<TextBoxContentDestination>(importer, object);
    }
    // Every other element is walked by this class, known or not. Wrappers are therefore looked
    // through at any depth, where a table-driven destination would skip them with their content.
    return std::make_shared<DrawingPartDestination>(importer, object);
  }

  bool IsChoiceNamespaceSupported(std::string_view namespace_uri) override {
    // Only the end of the URI is compared, so what stands before it does not matter.
    auto ends_with = [&](std::string_view suffix) {
      return namespace_uri.size() >= suffix.size() &&
             namespace_uri.substr(namespace_uri.size() - suffix.size()) == suffix;
    };
    // Shapes, and the percent positions of the 2010 drawing extensions.
    return ends_with("/office/word/2010/wordprocessingShape") ||
           ends_with("/office/word/2010/wordprocessingDrawing");
  }

  void ProcessElementOpen(XmlReader& reader) override {
    // Kept as a copy, because the text and the close of the element are judged by this name after
    // the reader has moved on.
    name_ = std::string(reader.LocalName());
    DrawingObject& object = *object_;
    if (name_ == "anchor") {
      object.floating = true;
      object.behind_document = IsTrue(reader.GetAttribute("behindDoc"));
      if (const std::optional<int64_t> z =
              ParseInteger(reader.GetAttribute("relativeHeight").value_or(""))) {
        // The attribute may exceed a signed 32-bit number: 4294967295 is held at 2147483647.
        // Negative values become 0, so that an anchor goes behind the text through behindDoc and
        // not through its order.
        object.z_order = static_cast<int32_t>(std::clamp<int64_t>(*z, 0, INT32_MAX));
      }
      // An absent attribute leaves the optional empty and the model's default in force, while "0"
      // stores an explicit false.
      auto flag = [&](std::string_view attribute, std::optional<bool>& target) {
        if (const std::optional<std::string> value = reader.GetAttribute(attribute))
          target = IsTrue(value);
      };
      flag("allowOverlap", object.allow_overlap);
      flag("layoutInCell", object.layout_in_cell);
      flag("locked", object.locked);
      flag("hidden", object.hidden);
      const std::string_view sides[4] = {"distL", "distT", "distR", "distB"};
      // Stays in EMU here and is divided by 635 at insertion, so the upper limit is scaled to EMU
      // as well.
      for (size_t side = 0; side < 4; ++side) {
        if (const std::optional<int64_t> distance =
                ParseInteger(reader.GetAttribute(sides[side]).value_or("")))
          object.distances[side] = std::clamp<int64_t>(*distance, 0, kMaxTwips * kEmuPerTwip);
      }
    } else if (name_ == "graphicFrameLocks") {
      if (reader.GetAttribute("noChangeAspect"))
        object.lock_aspect_ratio = IsTrue(reader.GetAttribute("noChangeAspect"));
    } else if (name_ == "sizeRelH" || name_ == "sizeRelV") {
      const std::string from = reader.GetAttribute("relativeFrom").value_or("");
      // The percentage itself follows as the text of a child element, which ProcessText stores
      // only if this entry exists. Until then the size is 0.
      if (name_ == "sizeRelH") {
        object.relative_width = DrawingObjectRelativeHorizontalSize{
            0, DrawingObjectRelativeFromHorizontalTable().GetKeyByOpenXmlStringDef(
                   from, DrawingObjectRelativeFromHorizontal::Page)};
      } else {
        object.relative_height = DrawingObjectRelativeVerticalSize{
            0, DrawingObjectRelativeFromVerticalTable().GetKeyByOpenXmlStringDef(
                   from, DrawingObjectRelativeFromVertical::Page)};
      }
    } else if (name_ == "bodyPr") {
      const std::string_view insets[4] = {"lIns", "tIns", "rIns", "bIns"};
      for (size_t side = 0; side < 4; ++side) {
        // Converted to twips right here, because VML insets are stored in twips too and insertion
        // does not divide them: 91440 / 635 = 144.
        if (const std::optional<int64_t> inset =
                ParseInteger(reader.GetAttribute(insets[side]).value_or("")))
          object.insets[side] =
              static_cast<int32_t>(std::clamp<int64_t>(*inset / kEmuPerTwip, 0, kMaxTwips));
      }
      const std::string wrap = reader.GetAttribute("wrap").value_or("");
      if (wrap == "square") object.wrap_text = true;
      if (wrap == "none") object.wrap_text = false;
      // An "upright" of 0 is treated like an absent one and leaves the field unset.
      if (IsTrue(reader.GetAttribute("upright"))) object.upright = true;
      if (const std::optional<std::string> anchor = reader.GetAttribute("anchor")) {
        if (const std::optional<VerticalAlignment> alignment =
                TextBoxVerticalAlignmentTable().TryGetKeyByOpenXmlString(*anchor))
          object.text_anchor = *alignment;
      }
    } else if (name_ == "spAutoFit" || name_ == "noAutofit") {
      // Either element sets an explicit value. With neither present the text box keeps the model's
      // default.
      object.resize_to_fit_text = name_ == "spAutoFit";
    } else if (name_ == "textbox" && object.vml) {
      if (const std::optional<std::string> style = reader.GetAttribute("style");
          style && !style->empty())
        object.resize_to_fit_text = style->back() == 't';
      if (const std::optional<std::string> inset = reader.GetAttribute("inset")) {
        // An inset attribute sets all four sides, since ParseVmlInset fills the ones it leaves out
        // with defaults. Without the attribute the fields stay unset.
        const std::array<int32_t, 4> values = ParseVmlInset(*inset);
        for (size_t side = 0; side < 4; ++side) object.insets[side] = values[side];
      }
    } else if (name_ == "wrap" && object.vml) {
      const std::string type = reader.GetAttribute("type").value_or("");
      // An unknown type leaves has_wrap as it was. Insertion tells a wrap that was given from one
      // that was not, so no value is invented here.
      if (const std::optional<DrawingObjectTextWrapType> wrap =
              TextWrapTypeTable().TryGetKeyByWordMLString(type)) {
        object.has_wrap = true;
        object.wrap = *wrap;
      }
      if (const std::optional<std::string> side = reader.GetAttribute("side"))
        object.wrap_side =
            TextWrapSideTable().GetKeyByStringDef(*side, DrawingObjectTextWrapSide::Both);
    } else if (name_ == "lock" && object.vml) {
      if (reader.GetAttribute("aspectratio"))
        object.lock_aspect_ratio = IsTrue(reader.GetAttribute("aspectratio"));
    } else if (name_ == "anchorlock" && object.vml) {
      object.locked = true;
    } else if (name_ == "extent" && !object.vml) {
      const std::optional<int64_t> cx = ParseInteger(reader.GetAttribute("cx").value_or(""));
      const std::optional<int64_t> cy = ParseInteger(reader.GetAttribute("cy").value_or(""));
      // Kept in EMU: 914400 becomes 1440 twips, one inch, at insertion. An unreadable side is left
      // alone and later falls back to the picture's own size.
      if (cx) object.width = std::clamp<int64_t>(*cx, 0, kMaxTwips * kEmuPerTwip);
      if (cy) object.height = std::clamp<int64_t>(*cy, 0, kMaxTwips * kEmuPerTwip);
    } else if (name_ == "docPr") {
      object.name = Utf8ToUtf16(reader.GetAttribute("name").value_or(""));
    } else if (name_ == "graphicData") {
      const std::string uri = reader.GetAttribute("uri").value_or("");
      // Marks content that has no renderer here. The subtree is still walked, so a picture found
      // in it can be shown in place of the chart.
      object.chart =
          uri.find("/chart") != std::string::npos || uri.find("/diagram") != std::string::npos;
    } else if (name_ == "blip") {
      // Only the embedded id is taken; a picture that is merely linked leaves the relation as it
      // was. When several are found, the last one counts.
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
      // The names are tested one by one, and wrapNone is the one left for the final branch.
      object.wrap = name_ == "wrapSquare"         ? W::Square
                    : name_ == "wrapTight"        ? W::Tight
                    : name_ == "wrapThrough"      ? W::Through
                    : name_ == "wrapTopAndBottom" ? W::TopAndBottom
                                                  : W::None;
      if (const std::optional<std::string> side = reader.GetAttribute("wrapText"))
        object.wrap_side =
            TextWrapSideTable().GetKeyByOpenXmlStringDef(*side, DrawingObjectTextWrapSide::Both);
    } else if (name_ == "positionH" || name_ == "positionV") {
      // The children that carry the offset or the alignment do not name their axis, so it is noted
      // in the shared object for ProcessText. This works because the two position elements follow
      // one another and do not nest.
      object.position_axis = name_;
      const std::string from = reader.GetAttribute("relativeFrom").value_or("");
      if (name_ == "positionH") {
        object.has_horizontal = true;
        object.horizontal_from = HorizontalFrom(from);
      } else {
        object.has_vertical = true;
        object.vertical_from = VerticalFrom(from);
      }
    } else if (object.vml && name_ == "group") {
      // The outermost group is placed like a shape; a group inside it, like the group's other
      // shapes, in the coordinates of the group around it.
      const std::string style = reader.GetAttribute("style").value_or("");
      // vml_groups is a stack of the groups now open, innermost last. Each frame holds the group's
      // place in twips and the coordinate range its children are given in.
      VmlGroupFrame frame;
      if (object.vml_groups.empty()) {
        ReadVmlStyle(GetImporter().DocumentModel(), style, object);
        frame.width = std::max<int64_t>(0, object.width);
        frame.height = std::max<int64_t>(0, object.height);
      } else {
        // The frame around this group is already in twips from the outermost corner, so one
        // mapping per level is enough however deep the groups nest.
        const std::array<int64_t, 4> place =
            MapThroughGroup(object.vml_groups.back(), ReadGroupShapeRectangle(style));
        frame.left = place[0];
        frame.top = place[1];
        frame.width = place[2];
        frame.height = place[3];
      }
      // An absent attribute, or an unreadable half of one, keeps the frame's default for that
      // number.
      const std::array<int64_t, 2> origin =
          ReadCoordinatePair(reader.GetAttribute("coordorigin"), {frame.origin_x, frame.origin_y});
      const std::array<int64_t, 2> size =
          ReadCoordinatePair(reader.GetAttribute("coordsize"), {frame.size_x, frame.size_y});
      frame.origin_x = origin[0];
      frame.origin_y = origin[1];
      frame.size_x = size[0];
      frame.size_y = size[1];
      // Pushed last, since the mapping above needs the surrounding group at the back. The group's
      // close pops it again.
      object.vml_groups.push_back(frame);
    } else if (object.vml &&
               (name_ == "shape" || name_ == "rect" || name_ == "roundrect" || name_ == "oval")) {
      // Outside a group the shape describes the object itself. Inside one, the object stands for
      // the whole group, so the shape must not overwrite its size and look.
      if (object.vml_groups.empty()) {
        ReadVmlStyle(GetImporter().DocumentModel(), reader.GetAttribute("style").value_or(""),
                     object);
        ReadVmlShapeLook(reader, object.fill_color, object.vml_filled, object.outline_color,
                         object.outline_width, object.vml_stroked);
      } else {
        const std::array<int64_t, 4> place =
            MapThroughGroup(object.vml_groups.back(),
                            ReadGroupShapeRectangle(reader.GetAttribute("style").value_or("")));
        VmlGroupShape shape{place[0], place[1], place[2], place[3]};
        ReadVmlShapeLook(reader, shape.fill_color, shape.filled, shape.outline_color,
                         shape.outline_width, shape.stroked);
        // Valid while the shape is open: a text box inside it copies this place and look when its
        // content begins. A grouped shape without a text box leaves nothing behind.
        object.vml_group_shape = shape;
      }
      // These two flags go to the whole object even for a shape inside a group, since all of the
      // group's boxes share one anchor.
      if (reader.GetAttribute("allowincell", kVmlOfficeNamespace))
        object.layout_in_cell = IsTrue(reader.GetAttribute("allowincell", kVmlOfficeNamespace));
      if (reader.GetAttribute("allowoverlap", kVmlOfficeNamespace))
        object.allow_overlap = IsTrue(reader.GetAttribute("allowoverlap", kVmlOfficeNamespace));
    }
  }

  // Undoes what the open of a VML group or shape has set up. Without the reset, a text box after
  // the shape would be given that shape's place.
  void ProcessElementClose(XmlReader&) override {
    DrawingObject& object = *object_;
    if (!object.vml) return;
    // The test for an empty stack matters, because pop_back on an empty vector is undefined.
    if (name_ == "group" && !object.vml_groups.empty()) object.vml_groups.pop_back();
    if (name_ == "shape" || name_ == "rect" || name_ == "roundrect" || name_ == "oval")
      object.vml_group_shape.reset();
  }

  bool ProcessText(XmlReader& reader) override {
    DrawingObject& object = *object_;
    const std::string value = Utf16ToUtf8(reader.Value());
    if (name_ == "pctWidth" || name_ == "pctHeight" || name_ == "pctPosHOffset" ||
        name_ == "pctPosVOffset") {
      const std::optional<int64_t> number = ParseInteger(value);
      // The node counts as consumed even when it is unreadable; answering false would make the
      // reading loop offer the same text again.
      if (!number) return true;
      // DrawingML counts in thousandths of a percent, as the model does, so 50000 is 50 percent
      // and needs no scaling.
      const auto percent = static_cast<int32_t>(std::clamp<int64_t>(*number, -10000000, 10000000));
      // Depends on sizeRelH having been opened first, which creates the entry this percentage
      // belongs to. A negative size becomes 0, whereas the position percentages below keep their
      // sign.
      if (name_ == "pctWidth" && object.relative_width)
        object.relative_width->width = std::max(percent, 0);
      if (name_ == "pctHeight" && object.relative_height)
        object.relative_height->height = std::max(percent, 0);
      if (name_ == "pctPosHOffset") object.percent_horizontal_offset = percent;
      if (name_ == "pctPosVOffset") object.percent_vertical_offset = percent;
      return true;
    }
    if (name_ != "posOffset" && name_ != "align") return true;
    // Set by the surrounding positionH or positionV; whatever is not positionH counts as vertical.
    const bool horizontal = object.position_axis == "positionH";
    if (name_ == "posOffset") {
      // An unreadable offset is taken as 0. The value remains in EMU, with limits that match the
      // largest object on either side of the base.
      const int64_t offset = std::clamp<int64_t>(ParseInteger(value).value_or(0),
                                                 -kMaxTwips * kEmuPerTwip, kMaxTwips * kEmuPerTwip);
      (horizontal ? object.horizontal_offset : object.vertical_offset) = offset;
    } else if (horizontal) {
      using A = RichEditShapeHorizontalAlignment;
      // An alignment that is not known becomes None, which leaves the object placed by its offset.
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

 private:
  std::shared_ptr<DrawingObject> object_;
  std::string name_;
};

// Only pictures inside the package: an external target is never fetched.
std::unique_ptr<OfficeImageReference> LoadPicture(Importer& importer, const std::string& relation) {
  return importer.LookupImageByRelationId(relation);
}

// Clamping comes before the cast, so that a huge value cannot wrap around in 32 bits. Offsets may
// be negative, hence the limit on both sides.
int32_t ToModelUnits(Importer& importer, int64_t twips) {
  return importer.UnitConverter().TwipsToModelUnits(
      static_cast<int32_t>(std::clamp<int64_t>(twips, -kMaxTwips, kMaxTwips)));
}

// The text box `box` of a VML group as an object of its own, at the place and with the look of
// its shape of the group.
DrawingObject TakeGroupTextBox(const DrawingObject& object, size_t box) {
  // Starts from a full copy, so wrapping, distances, insets and flags of the group apply to each
  // of its boxes; what follows replaces just the place and the look.
  DrawingObject single = object;
  single.text_boxes = {object.text_boxes[box]};
  // With one box and no places, InsertDrawingObject does not take the copy for a group again. That
  // is what ends the recursion.
  single.text_box_places.clear();
  const std::optional<VmlGroupShape>& shape = object.text_box_places[box];
  // A box that stood in no shape of the group keeps the size and look of the object as a whole.
  if (!shape) return single;
  single.width = shape->width;
  single.height = shape->height;
  // The relative sizes describe the group as a whole and would not fit a single box.
  single.relative_width.reset();
  single.relative_height.reset();
  // An axis on which the group is aligned keeps the alignment: the model has no offset from an
  // aligned place, so every box of the group stands at it on that axis.
  single.has_horizontal = true;
  single.has_vertical = true;
  // The shape's place counts from the group's corner, so it is added to the group's offset: 1440 +
  // 360 = 1800 twips. No unit conversion is needed, as groups exist only in VML and both numbers
  // are in twips.
  if (object.horizontal_alignment == RichEditShapeHorizontalAlignment::None)
    single.horizontal_offset = object.horizontal_offset + shape->left;
  if (object.vertical_alignment == RichEditShapeVerticalAlignment::None)
    single.vertical_offset = object.vertical_offset + shape->top;
  single.fill_color = shape->fill_color;
  single.vml_filled = shape->filled;
  single.outline_color = shape->outline_color;
  single.outline_width = shape->outline_width;
  single.vml_stroked = shape->stroked;
  return single;
}

// Turns the finished description into model content. A VML group is first split into one object
// per text box. Text boxes and allowed floating pictures then go through FloatingObjectImportInfo,
// while other pictures, and floating ones the model refuses, end up as inline pictures. An object
// with neither a text box nor a loadable picture is dropped.
void InsertDrawingObject(Importer& importer, const DrawingObject& object) {
  // Taken when at least one text box has a group place. The sizes must agree because both lists
  // are read with the same index.
  if (object.vml && object.text_box_places.size() == object.text_boxes.size() &&
      std::any_of(object.text_box_places.begin(), object.text_box_places.end(),
                  [](const std::optional<VmlGroupShape>& shape) { return shape.has_value(); })) {
    // Each text box of a group stands at its own place, in the order they always had.
    for (size_t box = 1; box < object.text_boxes.size(); ++box)
      InsertDrawingObject(importer, TakeGroupTextBox(object, box));
    // The first box goes in last, the same order in which the loop for several boxes further down
    // works.
    InsertDrawingObject(importer, TakeGroupTextBox(object, 0));
    return;
  }
  // Charts and diagrams are not drawn by this program: one shows the picture it carries for
  // readers that cannot draw it, or nothing.
  if (object.chart && object.picture_relation.empty()) return;
  CustomDocumentModel& model = importer.DocumentModel();
  const int64_t divisor = object.vml ? 1 : kEmuPerTwip;
  // The test for a negative value has to come before the division: -1 / 635 is 0, which would turn
  // a size that was not given into a zero size.
  const int64_t width = object.width < 0 ? -1 : object.width / divisor;
  const int64_t height = object.height < 0 ? -1 : object.height / divisor;
  // A text box outranks a picture: with a box present the relation is not even looked up.
  std::unique_ptr<OfficeImageReference> picture =
      object.text_boxes.empty() ? LoadPicture(importer, object.picture_relation) : nullptr;
  if (object.text_boxes.empty() && picture == nullptr) return;
  // Called once it is certain that there is something to insert; the returns above leave before
  // the paragraph is flushed.
  importer.FlushParagraph();
  PieceTable& story = importer.CurrentPieceTable();
  InputPosition& position = importer.Position();
  const bool floating_allowed = model.DocumentCapabilities().FloatingObjectsAllowed();
  // Text boxes come here whether or not they float and whether or not floating objects are
  // allowed, since they have no inline form. A picture needs both.
  if (!object.text_boxes.empty() || (object.floating && floating_allowed)) {
    // A group's text boxes become objects of their own at the one anchor.
    for (size_t box = 1; box < object.text_boxes.size(); ++box) {
      // Reached for several boxes without group places. Each copy holds a single box, so the call
      // does not go through this loop again, and the first box is handled below.
      DrawingObject single = object;
      single.text_boxes = {object.text_boxes[box]};
      InsertDrawingObject(importer, single);
    }
    FloatingObjectImportInfo info(&story);
    FloatingObjectProperties& properties = info.FloatingObjectProperties();
    // A picture's side that the file does not give keeps the picture's own size.
    const Size natural = picture != nullptr ? picture->SizeInTwips() : Size{-1, -1};
    // Each side falls back on its own. With a width of 2880 given, no height, and a picture of
    // 1440 by 720, the result is 2880 by 720. A text box has no natural size, so a side left out
    // stays at -1.
    const int64_t actual_width = width >= 0 ? width : natural.cx;
    const int64_t actual_height = height >= 0 ? height : natural.cy;
    // The size is set as a pair, so a text box with just one side given keeps the model's default
    // for both.
    if (actual_width >= 0 && actual_height >= 0) {
      properties.SetActualSize(
          {ToModelUnits(importer, actual_width), ToModelUnits(importer, actual_height)});
    }
    properties.SetIsBehindDoc(object.behind_document);
    properties.SetZOrder(object.z_order);
    properties.SetTextWrapType(object.has_wrap ? object.wrap : DrawingObjectTextWrapType::None);
    // Reached only with a text box, because a picture that does not float is not let into this
    // branch.
    if (!object.floating) {
      properties.SetPseudoInline(true);
      // An object of the text line (an inline text box) stands at its character with the text
      // going on below it, not at the page's corner: Word writes the VML fallback of such a box
      // placed relative to the character and the line.
      if (!object.has_horizontal)
        properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Character);
      if (!object.has_vertical)
        properties.SetVerticalPositionType(RichEditShapeRelativeVerticalPosition::Line);
      // Replaces the None set above, but a wrap named by the file is kept.
      if (!object.has_wrap) properties.SetTextWrapType(DrawingObjectTextWrapType::TopAndBottom);
    }
    // Comes after the inline defaults, so a position in the file decides over them.
    if (object.has_horizontal) {
      properties.SetHorizontalPositionType(object.horizontal_from);
      properties.SetHorizontalPositionAlignment(object.horizontal_alignment);
      // The offset is still in the unit of its source; the divisor turns EMU into twips and leaves
      // VML twips alone.
      properties.SetHorizontalOffset(ToModelUnits(importer, object.horizontal_offset / divisor));
    }
    if (object.has_vertical) {
      properties.SetVerticalPositionType(object.vertical_from);
      properties.SetVerticalPositionAlignment(object.vertical_alignment);
      properties.SetVerticalOffset(ToModelUnits(importer, object.vertical_offset / divisor));
    }
    // From here on an empty optional means that the file was silent, and the setter is not called,
    // so the model's own default holds.
    if (object.allow_overlap) properties.SetAllowOverlap(*object.allow_overlap);
    if (object.layout_in_cell) properties.SetLayoutInTableCell(*object.layout_in_cell);
    if (object.locked) properties.SetLocked(*object.locked);
    if (object.hidden) properties.SetHidden(*object.hidden);
    if (object.lock_aspect_ratio) properties.SetLockAspectRatio(*object.lock_aspect_ratio);
    if (object.wrap_side) properties.SetTextWrapSide(*object.wrap_side);
    if (object.distances[0])
      properties.SetLeftDistance(ToModelUnits(importer, *object.distances[0] / divisor));
    if (object.distances[1])
      properties.SetTopDistance(ToModelUnits(importer, *object.distances[1] / divisor));
    if (object.distances[2])
      properties.SetRightDistance(ToModelUnits(importer, *object.distances[2] / divisor));
    if (object.distances[3])
      properties.SetBottomDistance(ToModelUnits(importer, *object.distances[3] / divisor));
    if (object.percent_horizontal_offset)
      properties.SetPercentHorizontalOffset(*object.percent_horizontal_offset);
    if (object.percent_vertical_offset)
      properties.SetPercentVerticalOffset(*object.percent_vertical_offset);
    if (object.relative_width) properties.SetRelativeHorizontalSize(*object.relative_width);
    if (object.relative_height) properties.SetRelativeVerticalSize(*object.relative_height);
    Shape& shape = info.Shape();
    // Copies, because the object is const and the VML defaults below may fill them in.
    std::optional<uint32_t> fill_color = object.fill_color;
    std::optional<uint32_t> outline_color = object.outline_color;
    std::optional<int32_t> outline_width = object.outline_width;
    // Needs vml_stroked: for a shape with stroked="f" this is passed over, and the transparent 0
    // stored for its outline reaches the shape.
    if (object.vml && object.vml_stroked && !object.text_boxes.empty()) {
      // A VML text box is outlined by default: black, 0.75 point (15 twips).
      if (outline_color.value_or(0) == 0) outline_color = 0xFF000000;
      if (!outline_width) outline_width = 15;
    }
    // A filled VML text box without a colour of its own is filled white, covering what lies
    // under it.
    if (object.vml && object.vml_filled && !object.text_boxes.empty() &&
        fill_color.value_or(0) == 0)
      fill_color = 0xFFFFFFFF;
    // A 0 from "noFill" or from filled="f" is a value too and is passed on, which makes the shape
    // transparent. For an unfilled VML box the white default above does not apply.
    if (fill_color) shape.SetFillColor(*fill_color);
    if (outline_color) shape.SetOutlineColor(*outline_color);
    if (outline_width) shape.SetOutlineWidth(ToModelUnits(importer, *outline_width));
    if (object.rotation) shape.SetRotation(*object.rotation);
    if (!object.text_boxes.empty()) {
      TextBoxProperties& box = info.TextBoxProperties();
      // The insets are in twips for both formats, so there is no divisor here, unlike for the
      // distances above.
      if (object.insets[0]) box.SetLeftMargin(ToModelUnits(importer, *object.insets[0]));
      if (object.insets[1]) box.SetTopMargin(ToModelUnits(importer, *object.insets[1]));
      if (object.insets[2]) box.SetRightMargin(ToModelUnits(importer, *object.insets[2]));
      if (object.insets[3]) box.SetBottomMargin(ToModelUnits(importer, *object.insets[3]));
      if (object.resize_to_fit_text) box.SetResizeShapeToFitText(*object.resize_to_fit_text);
      if (object.wrap_text) box.SetWrapText(*object.wrap_text);
      if (object.upright) box.SetUpright(*object.upright);
      if (object.text_anchor) box.SetVerticalAlignment(*object.text_anchor);
    }
    info.SetName(object.name);
    info.SetIsFloatingObject(true);
    if (!object.text_boxes.empty()) {
      info.SetShapeType(FloatingObjectImportInfo::kTextBoxShapeType);
      info.SetTextBoxContent(object.text_boxes.front());
    } else {
      // The picture now belongs to the import info and the local pointer is empty, which is why
      // the fallback below has to load it a second time.
      info.SetImage(std::move(picture));
    }
    if (info.InsertFloatingObject(position)) return;
    // Floating objects not allowed: a picture stands in the line, a text box is dropped.
    picture = info.Image() != nullptr ? LoadPicture(importer, object.picture_relation) : nullptr;
    if (picture == nullptr) return;
  }
  // A blank stands in for the picture, so its place in the text still holds a character.
  if (!model.DocumentCapabilities().InlinePicturesAllowed()) {
    importer.InsertText(u" ");
    return;
  }
  // Scales are in percent of the picture's own size.
  float scale_x = 100;
  float scale_y = 100;
  const Size natural = picture->SizeInTwips();
  // A missing or zero extent keeps the picture's own size.
  if (width > 0 && height > 0 && natural.cx > 0 && natural.cy > 0) {
    // A width of 2880 twips for a picture of 1440 gives 200. Both sides are scaled together or not
    // at all: if one extent is absent or 0, the other is ignored as well.
    scale_x = static_cast<float>(100.0 * static_cast<double>(width) / natural.cx);
    scale_y = static_cast<float>(100.0 * static_cast<double>(height) / natural.cy);
  }
  // A scale below 1 percent is raised to 1, so that a tiny extent cannot make the picture vanish.
  const int32_t run_index =
      InsertInlineImageCore(story, position.ParagraphIndex(), position.LogPosition(), *picture,
                            std::max(scale_x, 1.0f), std::max(scale_y, 1.0f), false);
  // The picture's character carries the formatting of its run, as a text character does.
  story.Run(run_index)->ApplyFormatting(position, false);
  // The picture takes up one character, so what is read next has to go behind it.
  position.SetLogPosition(position.LogPosition() + 1);
}

}  // namespace

// Splits the text into a number and a unit and returns twips: "1.5in" is 108 points, and 108 * 20
// = 2160. Anything that cannot be read gives none, never 0, so that callers can keep their
// defaults.
std::optional<int64_t> ParseVmlLength(std::string_view text) {
  size_t split = 0;
  // The cast is required, because isdigit is undefined for the negative values a plain char may
  // have.
  while (split < text.size() && (std::isdigit(static_cast<unsigned char>(text[split])) ||
                                 text[split] == '.' || text[split] == '-' || text[split] == '+')) {
    ++split;
  }
  double value = 0;
  const std::string_view number = text.substr(0, split);
  // Blanks are not trimmed here, so a text with a leading blank ends at this point; ParseVmlInset
  // trims its items before the call.
  if (number.empty()) return std::nullopt;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // The scan above collects signs and dots in any order, so "1-2pt" gets this far as "1-2" and is
  // refused because from_chars stops at the second sign.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  // Percentages and font-relative units have no reference here.
  const std::optional<CssUnit> unit = CssUnitConverter::ParseUnit(Utf8ToUtf16(text.substr(split)));
  if (!unit || *unit == CssUnit::Percent || *unit == CssUnit::Em || *unit == CssUnit::Ex)
    return std::nullopt;
  const double twips = CssUnitConverter::ToPoints(value, *unit, CssLengthContext()) * 20.0;
  // An oversized length is dropped rather than cut to the limit. Callers rely on the bound when
  // they cast the result to 32 bits.
  if (std::fabs(twips) > static_cast<double>(kMaxTwips)) return std::nullopt;
  return static_cast<int64_t>(std::llround(twips));
}

std::array<int32_t, 4> ParseVmlInset(std::string_view text) {
  // Left, top, right, bottom: 0.1 in and 0.05 in by default.
  std::array<int32_t, 4> insets = {144, 72, 144, 72};
  // Items are matched by position, and an empty, negative or unreadable one keeps its default:
  // "1pt,2pt" gives 20, 40, 144, 72 and ",5pt" gives 144, 100, 144, 72. Items after the fourth are
  // ignored.
  for (size_t side = 0; side < 4 && !text.empty(); ++side) {
    const size_t comma = text.find(',');
    std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    const std::optional<int64_t> twips = ParseVmlLength(item);
    if (twips && *twips >= 0) insets[side] = static_cast<int32_t>(*twips);
  }
  return insets;
}

// Creates the description that all elements below share. The vml flag is fixed here because it
// decides the unit of the stored lengths and which elements are heeded.
DrawingDestination::DrawingDestination(Importer& importer, bool vml)
    : LeafElementDestination(importer), object_(std::make_shared<DrawingObject>()) {
  object_->vml = vml;
}

DestinationPtr DrawingDestination::CreateElementDestination(XmlReader& reader) {
  return DrawingPartDestination::CreateDrawingChild(GetImporter(), reader, object_,
                                                    shared_from_this());
}

// All descendants have closed by now, so the description is complete and the stories of its text
// boxes have been ended. The object therefore goes into the story the drawing itself stands in.
void DrawingDestination::ProcessElementClose(XmlReader&) {
  InsertDrawingObject(GetImporter(), *object_);
}

// A DrawingML drawing, whose lengths are divided by 635 at insertion.
DestinationPtr OnDrawing(Importer& importer, XmlReader&) {
  return std::make_shared<DrawingDestination>(importer, false);
}

// A VML picture or shape, whose lengths are stored in twips from the start.
DestinationPtr OnVmlPicture(Importer& importer, XmlReader&) {
  return std::make_shared<DrawingDestination>(importer, true);
}

}  // namespace qw::docx
