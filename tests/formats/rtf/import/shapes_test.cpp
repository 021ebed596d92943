// Drawing objects: the instance words and shape properties of a "\shp", placed as a floating
// picture or text box, or inline where the document takes no floating objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/rtf/import/destination_shape.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/story/inline_picture_run.h"
#include "platform/images/picture.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

std::string PngHex() {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t b : EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

std::string Property(const std::string& name, const std::string& value) {
  return "{\\sp{\\sn " + name + "}{\\sv " + value + "}}";
}

std::string PictureShape(const std::string& words, const std::string& properties) {
  return "{\\shp{\\*\\shpinst" + words + properties + "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
         PngHex() + "}}}}}";
}

std::vector<const FloatingObjectAnchorRun*> Anchors(const PieceTable& piece_table) {
  std::vector<const FloatingObjectAnchorRun*> result;
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i)
    if (auto* run = dynamic_cast<const FloatingObjectAnchorRun*>(piece_table.Run(i)))
      result.push_back(run);
  return result;
}

const FloatingObjectAnchorRun& OnlyAnchor(const RtfRead& read) {
  static FloatingObjectAnchorRun* none = nullptr;
  const auto anchors = Anchors(*read.model->MainPieceTable());
  EXPECT_EQ(anchors.size(), 1u);
  return anchors.empty() ? *none : *anchors[0];
}

TEST(RtfShapes, SwapsTheSizeOfShapesOnTheirSide) {
  const std::pair<int32_t, bool> cases[] = {
      {90 * 65536, true}, {-5898240, true},     {270 * 65536, true},
      {2949120, true},    {2949119, false},     {8847360, false},
      {0, false},         {180 * 65536, false}, {INT32_MIN, false},
  };
  for (const auto& [angle, swap] : cases)
    EXPECT_EQ(ShapeInstanceDestination::ShouldSwapSize(angle), swap) << angle;
}

TEST(RtfShapes, PlacementAndRotatedSize) {
  const RtfRead read =
      ReadRtf("{\\rtf1 a" +
              PictureShape("\\shpleft100\\shptop200\\shpright1100\\shpbottom700\\shpwr2\\shpz3",
                           Property("rotation", std::to_string(90 * 65536)) +
                               Property("wzName", "Logo") + Property("wzName", "Picture 1")) +
              "b}");
  ASSERT_EQ(read.error, u"");
  const FloatingObjectAnchorRun& anchor = OnlyAnchor(read);
  const auto& units = read.model->UnitConverter();
  const FloatingObjectProperties& p = anchor.FloatingObjectProperties();
  EXPECT_EQ(p.ActualSize(), (Size{units.TwipsToModelUnits(500), units.TwipsToModelUnits(1000)}));
  const int32_t w = units.TwipsToModelUnits(1000);
  const int32_t h = units.TwipsToModelUnits(500);
  EXPECT_EQ(p.Offset(), (Point{units.TwipsToModelUnits(100) - (h - w) / 2,
                               units.TwipsToModelUnits(200) - (w - h) / 2}));
  EXPECT_EQ(p.TextWrapType(), DrawingObjectTextWrapType::Square);
  EXPECT_EQ(p.ZOrder(), 3);
  EXPECT_EQ(p.LeftDistance(), units.EmuToModelUnits(114305));
  EXPECT_EQ(anchor.Name(), u"Picture 1");
  // The anchor's character stands between the letters.
  EXPECT_EQ(read.text, u"a\bb");
}

TEST(RtfShapes, WrapOutlineAndFill) {
  struct Case {
    std::string words;
    std::string properties;
    DrawingObjectTextWrapType wrap;
    bool outline;
  };
  const Case cases[] = {
      {"\\shpleft0\\shpright10\\shpwr3", Property("shapeType", "75"),
       DrawingObjectTextWrapType::None, false},
      {"\\shpleft0\\shpright10\\shpwr1", Property("shapeType", "1"),
       DrawingObjectTextWrapType::TopAndBottom, true},
      {"\\shpleft0\\shpright10", Property("fLine", "0") + Property("lineWidth", "12700"),
       DrawingObjectTextWrapType::None, false},
  };
  for (const Case& c : cases) {
    const RtfRead read = ReadRtf("{\\rtf1 " + PictureShape(c.words, c.properties) + "}");
    ASSERT_EQ(read.error, u"") << c.properties;
    const FloatingObjectAnchorRun& anchor = OnlyAnchor(read);
    EXPECT_EQ(anchor.FloatingObjectProperties().TextWrapType(), c.wrap) << c.properties;
    EXPECT_EQ(anchor.Shape().UseOutlineWidth(), c.outline) << c.properties;
    if (c.outline) {
      EXPECT_EQ(anchor.Shape().OutlineWidth(), read.model->UnitConverter().EmuToModelUnits(9525));
      EXPECT_EQ(anchor.Shape().OutlineColor(), 0xFF000000u);
    }
  }
}

TEST(RtfShapes, ColoursAndReversedRectangle) {
  const RtfRead read =
      ReadRtf("{\\rtf1 " +
              PictureShape("\\shpleft500\\shpright100\\shptop0\\shpbottom10",
                           Property("fillColor", "255") + Property("lineColor", "16711680")) +
              "}");
  ASSERT_EQ(read.error, u"");
  const FloatingObjectAnchorRun& anchor = OnlyAnchor(read);
  EXPECT_EQ(anchor.FloatingObjectProperties().ActualSize().cx, 1);
  EXPECT_EQ(anchor.Shape().FillColor(), 0xFFFF0000u);
  EXPECT_EQ(anchor.Shape().OutlineColor(), 0xFF0000FFu);
}

TEST(RtfShapes, TextBoxStory) {
  const RtfRead read =
      ReadRtf("{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000" +
              Property("WrapText", "2") + Property("dxTextLeft", "91440") +
              "{\\shptxt \\pard Inside {\\b box}\\par second}}}b}");
  ASSERT_EQ(read.error, u"");
  const FloatingObjectAnchorRun& anchor = OnlyAnchor(read);
  TextBoxContentType* box = anchor.Content().TextBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(StoryParagraphs(box->PieceTable()),
            (std::vector<std::u16string>{u"Inside box", u"second"}));
  EXPECT_EQ(read.text, u"a\bb");
}

TEST(RtfShapes, WithoutFloatingObjectsAPictureGoesInline) {
  const RtfRead read =
      ReadRtf("{\\rtf1 a" + PictureShape("\\shpleft0\\shpright100", "") + "b}", {},
              [](DocumentModel& model) {
                static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
                    .Set(DocumentCapabilityOption::FloatingObjects, DocumentCapability::Disabled);
              });
  ASSERT_EQ(read.error, u"");
  EXPECT_TRUE(Anchors(*read.model->MainPieceTable()).empty());
  ASSERT_EQ(read.paragraphs.size(), 2u);
  EXPECT_EQ(read.paragraphs[0].size(), 2u);  // "a" and the picture
  EXPECT_EQ(read.paragraphs[1], u"b");
}

TEST(RtfShapes, PropertySetAndHostileShapes) {
  ShapeProperties properties;
  properties.Set(u"fillColor", ShapePropertyValue(0x00332211));
  properties.Set(u"wzName", ShapePropertyValue(std::u16string(u"n")));
  EXPECT_EQ(properties.GetColorPropertyValue(u"fillColor"), 0xFF112233u);
  EXPECT_TRUE(properties.HasStringProperty(u"wzName"));
  EXPECT_FALSE(properties.HasIntegerProperty(u"wzName"));
  // Values before names, numbers that do not parse, extreme rectangles and angles, a picture
  // property without a picture, no instance group: nothing is placed, nothing fails.
  for (const std::string& shape : std::vector<std::string>{
           "{\\shp{\\*\\shpinst{\\sp{\\sv 5}{\\sn posh}}}}",
           "{\\shp{\\*\\shpinst\\shpleft-2147483648\\shpright2147483647" + Property("posh", "x9") +
               Property("rotation", "-2147483648") + Property("pctHoriz", "2147483647") + "}}",
           "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv 12}}}}", "{\\shp\\shpleft5 text}",
           "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 00}}}}}"}) {
    const RtfRead read = ReadRtf("{\\rtf1 a" + shape + "b}");
    EXPECT_EQ(read.error, u"") << shape;
    EXPECT_EQ(read.text, u"ab") << shape;
  }
}

}  // namespace
}  // namespace qw::rtf
