// The floating objects of a document being saved: shape identifiers and addresses per story, the
// text-box tables of both locations, and the drawing written without any floating object.
#include "formats/doc/export/floating_objects_exporter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/exception.h"
#include "formats/doc/structures/file_information_block.h"
#include "formats/doc/structures/office_art.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/floating_object_properties.h"
#include "platform/images/picture.h"
#include "support/rtf_document.h"

namespace qw::doc {
namespace {

using Bytes = std::vector<uint8_t>;
using F = FloatingObjectsStory;

// Each byte becomes two lowercase digits, high four bits first, so 0x89 gives "89". That is the
// form in which RTF carries picture data as text.
std::string HexPng(int32_t width, int32_t height) {
  const Bytes png = EncodePng(Bitmap::Create(width, height, PixelFormat::Rgba32));
  std::string hex;
  for (const uint8_t b : png) {
    constexpr char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// The placement goes in straight after \shpinst, so it has to be a run of control words such as
// \shpleft100, or empty. The space after \pngblip ends that control word; without it the first hex
// digits would be read as part of its name.
std::string Picture(const std::string& placement) {
  return "{\\shp{\\*\\shpinst" + placement + "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " +
         HexPng(2, 2) + "}}}}}";
}

// The text is pasted in as raw RTF, so a brace or backslash in it would have to be escaped by the
// caller. The closing \par ends its one paragraph.
std::string TextBox(const std::string& text) {
  return "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom1000\\shpwr2"
         "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt " +
         text + "\\par}}}";
}

// Anchors come back in document order, so index 0 is the first shape of the RTF string. Only the
// main piece table is searched. The pointers belong to the model, which must outlive the vector.
std::vector<FloatingObjectAnchorRun*> Anchors(const DocumentModel& model) {
  std::vector<FloatingObjectAnchorRun*> anchors;
  const PieceTable& main = *model.MainPieceTable();
  for (int32_t i = 0; i < main.Runs().Count(); ++i)
    if (auto* run = dynamic_cast<FloatingObjectAnchorRun*>(main.Runs()[i])) anchors.push_back(run);
  return anchors;
}

// Drives the address exporter alone, with positions chosen by the test rather than taken from the
// document.
TEST(DocFloatingObjectsExporter, IdentifiersAndAddressesFollowTheStory) {
  const auto model = ReadRtfDocument(
      "{\\rtf1 " + Picture("\\shpleft100\\shptop200\\shpright1540\\shpbottom920\\shpwr3") +
      Picture("\\shpleft0\\shptop0\\shpright10\\shpbottom10\\shpwr2") + "\\par}");
  const std::vector<FloatingObjectAnchorRun*> anchors = Anchors(*model);
  ASSERT_EQ(anchors.size(), 2u);
  FileShapeAddressesExporter exporter(model->UnitConverter());
  struct Case {
    F story;
    int32_t cp;
    int32_t identifier;
  };
  // The main text counts from 1026, every other story from 2049 on the headers' plex, where
  // only the headers' own anchors are kept.
  const Case kCases[] = {{F::MainDocument, 3, 1026},
                         {F::Headers, 7, 2049},
                         {F::Other, 9, 2050},
                         {F::MainDocument, 5, 1027},
                         {F::Headers, 8, 2050}};
  // The same anchor is passed each time, so only the story and the earlier calls decide the
  // number. The call for the other story at 9 gets 2050 without using it up: the next header
  // anchor gets 2050 again.
  for (const Case& c : kCases) {
    exporter.SetState(c.story);
    EXPECT_EQ(exporter.CreateShapeIdentifier(*anchors[0], c.cp), c.identifier);
  }
  // The end position closes both tables, which is why each holds one position more than it has
  // addresses: 3 and 5 for the shapes, then 40.
  exporter.Finish(40);
  const FileShapeAddressTable& main = exporter.MainDocumentAddresses();
  ASSERT_EQ(main.AddressesCount(), 2u);
  EXPECT_EQ(main.CharacterPositions(), (std::vector<int32_t>{3, 5, 40}));
  // Position 9 is absent because the anchor of the other story was numbered but not kept.
  EXPECT_EQ(exporter.HeaderAddresses().CharacterPositions(), (std::vector<int32_t>{7, 8, 40}));
  // The rectangle must come out with the same numbers as in the RTF, after passing through the
  // model's units and back.
  const FileShapeAddress& first = main.Address(0);
  EXPECT_EQ((std::array{first.left, first.top, first.right, first.bottom}),
            (std::array{100, 200, 1540, 920}));
  // No wrapping is written as the in-front-or-behind type; a square wrap stays square.
  EXPECT_EQ(static_cast<int>(first.text_wrap_type), 255);
  // The loop used only the first picture. The second, with \shpwr2, is added now and lands at
  // index 2, behind the two main addresses already there.
  exporter.SetState(F::MainDocument);
  exporter.CreateShapeIdentifier(*anchors[1], 6);
  EXPECT_EQ(exporter.MainDocumentAddresses().Address(2).text_wrap_type,
            DrawingObjectTextWrapType::Square);
}

// Each case sets properties on the anchor, exports to bytes and parses them again, so the checks
// see what was really written.
TEST(DocFloatingObjectsExporter, PositionsAndRelativeSizesReachTheTertiaryTable) {
  using A = RichEditShapeHorizontalAlignment;
  struct Case {
    const char* what;
    A alignment;
    // In thousandths of a percent: -12345 is -12.345%, written as -123 tenths. The 25000 of the
    // centred case would give 250 if the alignment did not win.
    int32_t percent_x;
    bool relative_width;
    MsoPosH pos_h;
    int32_t pct_horiz_pos;
  };
  // An alignment wins over a percent position, which is then not written; without one the
  // percent goes out in tenths.
  const Case kCases[] = {
      {"centred", A::Center, 25000, false, MsoPosH::Center, 0},
      {"percent", A::None, -12345, false, MsoPosH::Abs, -123},
      {"relative width", A::None, 0, true, MsoPosH::Abs, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto model = ReadRtfDocument(
        "{\\rtf1 " + Picture("\\shpleft0\\shptop0\\shpright1440\\shpbottom720") + "\\par}");
    const std::vector<FloatingObjectAnchorRun*> anchors = Anchors(*model);
    ASSERT_EQ(anchors.size(), 1u);
    FloatingObjectProperties& properties = anchors[0]->FloatingObjectProperties();
    // Set in all cases, yet the relative width case expects no horizontal position: the page
    // origin alone does not cause one to be written.
    properties.SetHorizontalPositionType(RichEditShapeRelativeHorizontalPosition::Page);
    if (c.alignment != A::None) properties.SetHorizontalPositionAlignment(c.alignment);
    if (c.percent_x != 0) properties.SetPercentOffset({c.percent_x, 0});
    if (c.relative_width)
      properties.SetRelativeHorizontalSize(
          {100000, DrawingObjectRelativeFromHorizontal::LeftMargin});
    // A new exporter per case restarts the numbering, so the shape is 1026 each time. No state is
    // set before registering, and the shape still lands in the main document's drawing.
    FloatingObjectsExporter exporter(model->UnitConverter(), 0);
    ASSERT_TRUE(exporter.RegisterFloatingObject(*anchors[0], 0));
    FileInformationBlock fib;
    ByteWriter table;
    ByteWriter embedded;
    // The export records the offset and size of what it wrote in the information block. Reading
    // back relies on those, so it has to come afterwards.
    exporter.ExportFloatingObjectsInfo(fib, table, embedded);
    ByteReader reader(table.Data());
    ByteReader blips(embedded.Data());
    const auto content = OfficeArtContent::FromStream(
        reader, blips, fib.drawing_object_table.offset, fib.drawing_object_table.size);
    ASSERT_NE(content, nullptr);
    // Checked first because at() throws on a missing key.
    ASSERT_EQ(content->MainDocumentBlips().shapes.count(1026), 1u);
    const OfficeArtTertiaryProperties& tertiary =
        content->MainDocumentBlips().shapes.at(1026)->tertiary_properties;
    EXPECT_EQ(tertiary.use_pos_h, !c.relative_width);
    if (tertiary.use_pos_h) {
      EXPECT_EQ(tertiary.pos_h, c.pos_h);
      EXPECT_EQ(tertiary.pos_rel_h, MsoPosRelH::Page);
    }
    EXPECT_EQ(tertiary.pct_horiz_pos, c.pct_horiz_pos);
    EXPECT_EQ(tertiary.use_relative_width, c.relative_width);
    if (c.relative_width) {
      // The 100000 set above is 100% in thousandths, which makes 1000 in tenths.
      EXPECT_EQ(tertiary.pct_horiz, 1000);
      EXPECT_EQ(tertiary.size_rel_h, 2);
    }
  }
}

TEST(DocFloatingObjectsExporter, WithoutFloatingObjectsOnlyAnEmptyDrawingIsWritten) {
  const auto model = ReadRtfDocument("{\\rtf1 Plain\\par}");
  FloatingObjectsExporter exporter(model->UnitConverter(), 0);
  // "Plain" and its paragraph mark take six characters.
  exporter.Finish(6);
  FileInformationBlock fib;
  ByteWriter table;
  // Four bytes ahead of the export make the drawing start past zero, so an offset not counted from
  // the start of the table would be caught below.
  table.WriteUInt32Le(0);
  ByteWriter embedded;
  exporter.ExportFloatingObjectsInfo(fib, table, embedded);
  EXPECT_EQ(fib.main_document_file_shape_table.size, 0);
  EXPECT_EQ(fib.headers_footers_file_shape_table.size, 0);
  for (const TablePlace* place :
       {&fib.main_document_text_boxes_text, &fib.main_text_box_break_table,
        &fib.header_text_boxes_text, &fib.headers_footers_text_box_break_table})
    EXPECT_EQ(place->size, 0);
  ASSERT_GT(fib.drawing_object_table.size, 0);
  EXPECT_EQ(embedded.Size(), 0u);
  // The drawing group's counters for no shape, and one main drawing of no shape.
  const Bytes& bytes = table.Data();
  // Two record headers of eight bytes each come before the counters, which are six 32-bit values,
  // hence 24 bytes.
  ByteReader fdgg(std::span<const uint8_t>(bytes).subspan(
      static_cast<size_t>(fib.drawing_object_table.offset) + 16, 24));
  std::array<int32_t, 6> counters{};
  for (int32_t& value : counters) value = fdgg.I32();
  EXPECT_EQ(counters, (std::array<int32_t, 6>{1026, 2, 1, 1, 1, 2}));
  ByteReader reader(bytes);
  ByteReader no_blips(embedded.Data());
  const auto content = OfficeArtContent::FromStream(
      reader, no_blips, fib.drawing_object_table.offset, fib.drawing_object_table.size);
  ASSERT_NE(content, nullptr);
  // With no shape in the headers, no second drawing is written for them.
  ASSERT_EQ(content->Drawings().size(), 1u);
  EXPECT_EQ(content->Drawings()[0]->number_of_shapes, 0);
  EXPECT_EQ(content->Drawings()[0]->last_shape_identifier, 0);
  EXPECT_EQ(content->PageBackColor(), 0u);
}

TEST(DocFloatingObjectsExporter, TextBoxesGetTheirNumbersAndTheirStoryTables) {
  const auto model =
      ReadRtfDocument("{\\rtf1 A" + Picture("\\shpleft0\\shptop0\\shpright1440\\shpbottom720") +
                      TextBox("One") + TextBox("Two") + "\\par}");
  const std::vector<FloatingObjectAnchorRun*> anchors = Anchors(*model);
  ASSERT_EQ(anchors.size(), 3u);
  FloatingObjectsExporter exporter(model->UnitConverter(), 0);
  exporter.SetState(F::MainDocument);
  // The letter A holds position 0, so the three anchors sit at 1, 2 and 3. Registering in this
  // order gives them 1026, 1027 and 1028.
  for (size_t i = 0; i < anchors.size(); ++i)
    EXPECT_TRUE(exporter.RegisterFloatingObject(*anchors[i], static_cast<int32_t>(i + 1)));
  TextBoxesExporter& text_boxes = exporter.TextBoxes();
  // Two boxes are registered by now, but they are offered only in the story that writes their
  // text, not in the one that anchors them.
  EXPECT_EQ(text_boxes.GetCurrentTextBoxes(), nullptr);
  EXPECT_FALSE(text_boxes.ShouldInsertEmptyParagraph());
  // The story writes them in identifier order: the picture took 1026.
  exporter.SetState(F::TextBoxes);
  ASSERT_TRUE(text_boxes.ShouldInsertEmptyParagraph());
  std::vector<int32_t> written;
  int32_t cp = 0;
  // Each box is given four characters, so the boxes start at 0 and 4 and the loop leaves cp at 8.
  for (const auto& [shape_id, content] : *text_boxes.GetCurrentTextBoxes()) {
    written.push_back(shape_id);
    text_boxes.AddTextBoxTableEntry(cp, shape_id, false);
    cp += 4;
  }
  EXPECT_EQ(written, (std::vector<int32_t>{1027, 1028}));
  // The two calls add 8 and then 9 as the last positions. They must come in this order, after all
  // entries, for the positions to keep rising.
  text_boxes.FinishCurrentState(cp);
  text_boxes.FinishCurrentDocument(cp + 1);
  exporter.SetState(F::HeaderTextBoxes);
  EXPECT_FALSE(text_boxes.ShouldInsertEmptyParagraph());
  const TextBoxesExporterState& state = text_boxes.MainDocument();
  EXPECT_EQ(state.Positions(), (std::vector<int32_t>{0, 4, 8, 9}));

  FileInformationBlock fib;
  ByteWriter table;
  ByteWriter embedded;
  exporter.ExportFloatingObjectsInfo(fib, table, embedded);
  // Four positions of 4 bytes and three records of 22 make 82 bytes: two boxes and the closing
  // record.
  ASSERT_EQ(fib.main_document_text_boxes_text.size, 4 * 4 + 3 * 22);
  EXPECT_EQ(fib.header_text_boxes_text.size, 0);
  // Skips the four positions to reach the first record.
  ByteReader reader(
      std::span<const uint8_t>(table.Data())
          .subspan(static_cast<size_t>(fib.main_document_text_boxes_text.offset) + 16));
  const std::array<std::array<int32_t, 6>, 3> kRecords = {
      {{1, 0, 0, -1, 1027, 0}, {1, 0, 0, -1, 1028, 0}, {-1, 0, 0, -1, 0, 0}}};
  for (const auto& expected : kRecords) {
    std::array<int32_t, 6> record{};
    record[0] = reader.I32();
    record[1] = reader.I32();
    // The third field is only 16 bits wide: 4 + 4 + 2 + 3 * 4 = 22. Read at full width, it would
    // shift every field after it.
    record[2] = reader.I16();
    for (size_t i = 3; i < 6; ++i) record[i] = reader.I32();
    EXPECT_EQ(record, expected);
  }
  // One break descriptor per text box and the closing one, over the same positions.
  EXPECT_EQ(fib.main_text_box_break_table.size, 4 * 4 + 3 * 6);
  // The picture has an address too, so the second box is at index 2 here, though it is only the
  // second record in the text-box table.
  const FileShapeAddressTable& addresses = exporter.ShapeAddresses().MainDocumentAddresses();
  ASSERT_EQ(addresses.AddressesCount(), 3u);
  EXPECT_EQ(addresses.Address(2).shape_identifier, 1028);
}

TEST(DocFloatingObjectsExporter, TextBoxesGoOnlyWhereTheirLocationHasAStory) {
  const auto model = ReadRtfDocument("{\\rtf1 " + TextBox("Box") + "\\par}");
  const std::vector<FloatingObjectAnchorRun*> anchors = Anchors(*model);
  ASSERT_EQ(anchors.size(), 1u);
  FloatingObjectsExporter exporter(model->UnitConverter(), 0);
  // In a note, a comment or a text box the anchor is left out.
  for (const F story : {F::Other, F::TextBoxes, F::HeaderTextBoxes}) {
    // These refusals return false and use up no number, as the header registration below still
    // gets 2049.
    exporter.SetState(story);
    EXPECT_FALSE(exporter.RegisterFloatingObject(*anchors[0], 0));
  }
  exporter.SetState(F::Headers);
  EXPECT_TRUE(exporter.RegisterFloatingObject(*anchors[0], 0));
  EXPECT_EQ(exporter.TextBoxes().HeaderDocument().TextBoxes().count(2049), 1u);
  EXPECT_TRUE(exporter.TextBoxes().MainDocument().TextBoxes().empty());

  // The text-box exporter itself refuses other stories and a shape registered twice.
  TextBoxContentType& content = *anchors[0]->Content().TextBox();
  // Used on its own, this exporter takes the shape identifier from the caller. The content still
  // belongs to the anchor's model.
  TextBoxesExporter text_boxes;
  text_boxes.SetState(F::MainDocument);
  EXPECT_EQ(text_boxes.RegisterTextBoxFloatingObject(content, 1026), 1);
  EXPECT_THROW(text_boxes.RegisterTextBoxFloatingObject(content, 1026), Exception);
  text_boxes.SetState(F::Other);
  // A new identifier is used so that the exception comes from the story, not from the duplicate
  // check.
  EXPECT_THROW(text_boxes.RegisterTextBoxFloatingObject(content, 1027), Exception);
}

}  // namespace
}  // namespace qw::doc
