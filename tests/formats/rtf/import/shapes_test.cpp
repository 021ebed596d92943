// Drawing objects: the instance words and shape properties of a "\shp", placed as a floating
// picture or text box, or inline where the document takes no floating objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"
#include "formats/rtf/import/destination_shape.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/document_settings.h"
#include "model/story/inline_picture_run.h"
#include "platform/images/picture.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

// The picture is 2 x 2 pixels, just enough to be readable; shapes take their size from their
// rectangle, not from it.
std::string PngHex() {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const uint8_t b : EncodePng(Bitmap::Create(2, 2, PixelFormat::Rgb24))) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

// Numbers and strings alike are passed as text; what a value means depends on the property's name.
std::string Property(const std::string& name, const std::string& value) {
  return "{\\sp{\\sn " + name + "}{\\sv " + value + "}}";
}

// The picture is itself a shape property, "pib", whose value is a whole \pict group. It comes
// after `properties`, so the others have been read by the time the picture arrives. `words` may be
// empty.
std::string PictureShape(const std::string& words, const std::string& properties) {
  return "{\\shp{\\*\\shpinst" + words + properties + "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
         PngHex() + "}}}}}";
}

// Takes a piece table and not a whole read, so that a header's story can be searched like the main
// one.
std::vector<const FloatingObjectAnchorRun*> Anchors(const PieceTable& piece_table) {
  std::vector<const FloatingObjectAnchorRun*> result;
  for (int32_t i = 0; i < piece_table.Runs().Count(); ++i)
    if (auto* run = dynamic_cast<const FloatingObjectAnchorRun*>(piece_table.Run(i)))
      result.push_back(run);
  return result;
}

// The reference leads into the model of `read`, which must stay alive while the anchor is used.
const FloatingObjectAnchorRun& OnlyAnchor(const RtfRead& read) {
  static FloatingObjectAnchorRun* none = nullptr;
  const auto anchors = Anchors(*read.model->MainPieceTable());
  EXPECT_EQ(anchors.size(), 1u);
  return anchors.empty() ? *none : *anchors[0];
}

TEST(RtfShapes, TheBackgroundShapesFillColourColoursThePageAsTable) {
  struct Case {
    const char* name;
    std::string rtf;
    uint32_t page_color;
    bool displayed;
    std::u16string text;
  };
  // 0xCCFFFF as blue, green and red: a pale yellow.
  const std::string fill = Property("fillColor", "13434879");
  // In the file the lowest byte is red, so 13434879, or 0xCCFFFF, has red FF, green FF and blue
  // CC. The model puts alpha on top and blue lowest: 0xFFFFFFCC. A colour of 0 means none was set.
  const Case cases[] = {
      {"the background's fill colour, shown",
       "{\\rtf1\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst" + fill + "}}}\\pard text\\par}",
       0xFFFFFFCCu, true, u"text"},
      {"not shown without viewbksp1",
       "{\\rtf1{\\*\\background{\\shp{\\*\\shpinst" + fill + "}}}\\pard text\\par}", 0xFFFFFFCCu,
       false, u"text"},
      {"a background without a fill colour leaves none",
       "{\\rtf1\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst" + Property("fFilled", "1") +
           "}}}\\pard text\\par}",
       0u, true, u"text"},
      {"the background shape is no object of the text",
       "{\\rtf1\\viewbksp1{\\*\\background" + PictureShape("", fill) + "}\\pard text\\par}",
       0xFFFFFFCCu, true, u"text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RtfRead read = ReadRtf(c.rtf);
    ASSERT_TRUE(read.error.empty()) << Utf16ToUtf8(read.error);
    const DocumentSettings& settings = read.model->DocumentSettings();
    // Colour and display are independent: without \viewbksp1 the colour is still stored and only
    // the flag is false.
    EXPECT_EQ(settings.PageBackColor(), c.page_color);
    EXPECT_EQ(settings.DisplayBackgroundShape(), c.displayed);
    EXPECT_EQ(read.text, c.text);
    // This matters most for the last case, whose background shape holds a readable picture that
    // would otherwise be anchored in the text.
    EXPECT_TRUE(Anchors(*read.model->MainPieceTable()).empty());
  }
}

TEST(RtfShapes, SwapsTheSizeOfShapesOnTheirSide) {
  // Angles are in 65536ths of a degree. The swap starts at exactly 45 degrees, 2949120, and stops
  // before 135 degrees, 8847360; the same span opposite holds 270. Negative angles are brought
  // into the circle first: -5898240 is -90 degrees and acts as 270. INT32_MIN is -32768 degrees,
  // which comes to 352 and does not swap; it also has no positive counterpart in 32 bits.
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
  // The rectangle is 1000 x 500 twips, and the quarter turn exchanges its sides.
  EXPECT_EQ(p.ActualSize(), (Size{units.TwipsToModelUnits(500), units.TwipsToModelUnits(1000)}));
  const int32_t w = units.TwipsToModelUnits(1000);
  const int32_t h = units.TwipsToModelUnits(500);
  // The swap turns the box about its centre, so the offset moves by half the difference of the
  // sides. In twips the left edge goes from 100 to 350 and the top from 200 to -50; the centre
  // stays at 600, 450.
  EXPECT_EQ(p.Offset(), (Point{units.TwipsToModelUnits(100) - (h - w) / 2,
                               units.TwipsToModelUnits(200) - (w - h) / 2}));
  EXPECT_EQ(p.TextWrapType(), DrawingObjectTextWrapType::Square);
  EXPECT_EQ(p.ZOrder(), 3);
  // No distance is given in the snippet, so this is the default, 114305 EMU.
  EXPECT_EQ(p.LeftDistance(), units.EmuToModelUnits(114305));
  // The name was set twice, and the later value wins.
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
  // The words \shpwr3 and \shpwr1 give no wrapping and wrapping above and below; with no \shpwr
  // the result is no wrapping. For the outline, type 75 has none unless asked for, while type 1
  // has one by default. In the last case the "fLine" of 0 outweighs the line width that follows
  // it.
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
      // With no width or colour in the snippet these are the defaults: 9525 EMU, which is three
      // quarters of a point, in opaque black.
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
  // The right edge lies left of the left one, which would make the width -400 twips; it is raised
  // to the smallest size, one model unit.
  EXPECT_EQ(anchor.FloatingObjectProperties().ActualSize().cx, 1);
  // 255 fills only the lowest byte, which is red, and 16711680 is 0xFF0000, which is blue. Both
  // come out opaque with red and blue changing places.
  EXPECT_EQ(anchor.Shape().FillColor(), 0xFFFF0000u);
  EXPECT_EQ(anchor.Shape().OutlineColor(), 0xFF0000FFu);
}

TEST(RtfShapes, TextBoxStory) {
  // The box's text has a bold part, so it spans several runs, and its last paragraph has no \par
  // of its own. The story must still close that paragraph, or the helper would drop "second" along
  // with its trailing entry.
  const RtfRead read =
      ReadRtf("{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000" +
              Property("WrapText", "2") + Property("dxTextLeft", "91440") +
              "{\\shptxt \\pard Inside {\\b box}\\par second}}}b}");
  ASSERT_EQ(read.error, u"");
  const FloatingObjectAnchorRun& anchor = OnlyAnchor(read);
  TextBoxContentType* box = anchor.Content().TextBox();
  ASSERT_NE(box, nullptr);
  // The box has a piece table of its own: its words are found here, while the main text shows just
  // the anchor's character between the letters.
  EXPECT_EQ(StoryParagraphs(box->PieceTable()),
            (std::vector<std::u16string>{u"Inside box", u"second"}));
  EXPECT_EQ(read.text, u"a\bb");
}

TEST(RtfShapes, WithoutFloatingObjectsAPictureGoesInline) {
  // The capability must be switched off before the read, since the choice between floating and
  // inline is made while importing.
  const RtfRead read =
      ReadRtf("{\\rtf1 a" + PictureShape("\\shpleft0\\shpright100", "") + "b}", {},
              [](DocumentModel& model) {
                static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
                    .Set(DocumentCapabilityOption::FloatingObjects, DocumentCapability::Disabled);
              });
  ASSERT_EQ(read.error, u"");
  EXPECT_TRUE(Anchors(*read.model->MainPieceTable()).empty());
  // The inline picture ends its paragraph, so the "b" that directly follows the shape in the
  // snippet starts a new one.
  ASSERT_EQ(read.paragraphs.size(), 2u);
  EXPECT_EQ(read.paragraphs[0].size(), 2u);  // "a" and the picture
  EXPECT_EQ(read.paragraphs[1], u"b");
}

TEST(RtfShapes, APictureInAShapeFieldsResultStandsInTheLineAsTable) {
  // The rectangle of a picture in line with the text is reckoned from the line: 1997 x 1499
  // twips, its top 1501 twips above it.
  const std::string words =
      "\\shpleft0\\shptop-1501\\shpright1997\\shpbottom-2\\shpbxignore"
      "\\shpbyignore";
  // The top and bottom are both negative, -1501 and -2, which puts the whole picture above the
  // line it belongs to.
  const std::string picture = PictureShape(words, Property("shapeType", "75"));
  // The shape stands in the field's result, after the code has been read, so the importer knows
  // the kind of field when it has to place the picture.
  auto field = [&](const std::string& code) {
    return "{\\field{\\*\\fldinst " + code + "}{\\fldrslt " + picture + "}}";
  };
  struct Case {
    const char* name;
    std::string content;
    bool in_line;
  };
  // The field's name is matched as a whole word and without regard to case: " shape " with a
  // switch counts, "SHAPES" does not. The field alone is not enough either: a top of 100 lies
  // below the line, and that picture floats.
  const Case cases[] = {
      {"a SHAPE field", field("SHAPE "), true},
      {"with a switch, in lower case", field(" shape \\\\* MERGEFORMAT "), true},
      {"a shape outside a field floats", picture, false},
      {"a SHAPE field's picture below its line floats",
       "{\\field{\\*\\fldinst SHAPE }{\\fldrslt " +
           PictureShape("\\shpleft0\\shptop100\\shpright1997\\shpbottom1600", "") + "}}",
       false},
      {"a shape in another field's result floats", field("SHAPES "), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same content is read once in the body and once in a header, because a header has a
    // separate piece table and placement must work alike in both.
    for (const bool header : {false, true}) {
      const std::string story = "\\pard a" + c.content + "b\\par";
      const RtfRead read = ReadRtf(header ? "{\\rtf1{\\header " + story + "}\\pard body\\par}"
                                          : "{\\rtf1" + story + "}");
      ASSERT_EQ(read.error, u"");
      const Section& section = *read.model->Sections().First();
      // \header fills the odd header, so its story is the one to search.
      const PieceTable& piece_table =
          header ? DocumentModel::PieceTableOf(
                       *section.Headers().GetObject(RichEditHeaderFooterType::Odd))
                 : *read.model->MainPieceTable();
      const InlinePictureRun* inline_picture = nullptr;
      for (int32_t i = 0; i < piece_table.Runs().Count(); ++i) {
        if (auto* run = dynamic_cast<const InlinePictureRun*>(piece_table.Run(i)))
          inline_picture = run;
      }
      // Checking both kinds shows that the picture was placed once: as an anchor or in the line,
      // never as both.
      EXPECT_EQ(Anchors(piece_table).size(), c.in_line ? 0u : 1u) << header;
      ASSERT_EQ(inline_picture != nullptr, c.in_line) << header;
      if (inline_picture != nullptr) {
        const auto& units = read.model->UnitConverter();
        // The picture takes the size of the shape's rectangle, not that of its 2 x 2 pixels. Two
        // model units of tolerance leave room for rounding.
        EXPECT_NEAR(inline_picture->ActualSize().cx, units.TwipsToModelUnits(1997), 2) << header;
        EXPECT_NEAR(inline_picture->ActualSize().cy, units.TwipsToModelUnits(1499), 2) << header;
      }
    }
  }
}

TEST(RtfShapes, PropertySetAndHostileShapes) {
  ShapeProperties properties;
  // The stored number has red lowest, so 0x332211 is read back as red 11, green 22 and blue 33
  // under an opaque alpha.
  properties.Set(u"fillColor", ShapePropertyValue(0x00332211));
  properties.Set(u"wzName", ShapePropertyValue(std::u16string(u"n")));
  EXPECT_EQ(properties.GetColorPropertyValue(u"fillColor"), 0xFF112233u);
  EXPECT_TRUE(properties.HasStringProperty(u"wzName"));
  // A value keeps its type: a name held as a string is not reported as an integer.
  EXPECT_FALSE(properties.HasIntegerProperty(u"wzName"));
  // Values before names, numbers that do not parse, extreme rectangles and angles, a picture
  // property without a picture, no instance group: nothing is placed, nothing fails.
  for (const std::string& shape : std::vector<std::string>{
           "{\\shp{\\*\\shpinst{\\sp{\\sv 5}{\\sn posh}}}}",
           "{\\shp{\\*\\shpinst\\shpleft-2147483648\\shpright2147483647" + Property("posh", "x9") +
               Property("rotation", "-2147483648") + Property("pctHoriz", "2147483647") + "}}",
           "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv 12}}}}", "{\\shp\\shpleft5 text}",
           "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 00}}}}}"}) {
    // The second shape spans -2147483648 to 2147483647, a width of 4294967295 that does not fit in
    // 32 bits signed. In the last one the single byte forms no picture; outside a shape that would
    // leave a space in the text, here it leaves nothing. The loose words of the shape without an
    // instance group do not reach the text either.
    const RtfRead read = ReadRtf("{\\rtf1 a" + shape + "b}");
    EXPECT_EQ(read.error, u"") << shape;
    EXPECT_EQ(read.text, u"ab") << shape;
  }
}

}  // namespace
}  // namespace qw::rtf
