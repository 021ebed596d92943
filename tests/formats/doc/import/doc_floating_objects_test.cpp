// The floating pictures and text boxes of a DOC file as the reader builds them from a shape
// address and the shape's property tables, before they reach the model.
#include <gtest/gtest.h>

#include <memory>

#include "formats/doc/import/doc_objects.h"
#include "formats/doc/structures/file_shape_addresses.h"
#include "formats/doc/structures/office_art.h"
#include "model/core/unit_converters.h"
#include "model/document/document_model.h"
#include "model/images/office_image.h"

namespace qw::doc {
namespace {

using P = RichEditShapeRelativeHorizontalPosition;

// Each test builds an object with one of the two helpers, feeds it one kind of shape data and
// reads back the result. Expected lengths go through the model's own converter, so the checks hold
// whatever unit the model measures in.
class DocFloatingObjects : public ::testing::Test {
 protected:
  // Must stay declared before converter_: members are initialized in declaration order, and
  // converter_ is a reference obtained through this pointer.
  std::unique_ptr<DocumentModel> model_ = DocumentModel::Create();
  const DocumentModelUnitConverter& converter_ = model_->UnitConverter();

  DocFloatingObject TextBox() const { return DocFloatingObject({}, nullptr, nullptr, 1026); }
  // Differs from TextBox() only in the third argument, a placeholder picture instead of null. The
  // line defaults checked below depend on that difference alone.
  DocFloatingObject Picture() const {
    return DocFloatingObject({}, nullptr, CreateOfficeArtPlaceholder(), 1026);
  }
};

TEST_F(DocFloatingObjects, ATextBoxHasAThinBlackLineAndDefaultWrapDistancesUnlessItsShapeSays) {
  const OfficeArtProperties none;
  DocFloatingObject box = TextBox();
  box.SetOfficeArtProperties(none, converter_);
  // 9525 EMU is three quarters of a point, at 12700 EMU to the point. The colour is opaque black,
  // with the alpha in the top byte.
  EXPECT_EQ(box.LineWidth(), converter_.EmuToModelUnits(9525));
  EXPECT_EQ(box.LineColor(), 0xFF000000u);
  DocFloatingObject picture = Picture();
  picture.SetOfficeArtProperties(none, converter_);
  EXPECT_EQ(picture.LineWidth(), 0);
  EXPECT_EQ(picture.LineColor(), 0u);
  // Without distances: 114300 EMU (an eighth of an inch) left and right, none above and below.
  const DocFloatingObjectFormatting& formatting = picture.Formatting();
  EXPECT_EQ(formatting.left_distance, converter_.EmuToModelUnits(114300));
  EXPECT_EQ(formatting.right_distance, converter_.EmuToModelUnits(114300));
  EXPECT_EQ(formatting.top_distance, 0);
  EXPECT_EQ(formatting.bottom_distance, 0);
  // A shape that says it has no line keeps none.
  OfficeArtProperties no_line;
  // use_line marks the line flag as given. With the empty table above, the same kind of box got
  // its 9525 EMU line.
  no_line.use_line = true;
  no_line.line = false;
  DocFloatingObject plain = TextBox();
  plain.SetOfficeArtProperties(no_line, converter_);
  EXPECT_EQ(plain.LineWidth(), 0);
}

TEST_F(DocFloatingObjects, AShapeFarLeftOfThePageStartsAtTheEdgeWithItsWidth) {
  FileShapeAddress address;
  // This is -(2^30) - 1 twips. The right edge is set relative to it, so the width is still 1440
  // twips, one inch, and right minus left stays within 32 bits.
  address.left = -1073741825;
  address.right = address.left + 1440;
  address.top = 100;
  address.bottom = 820;
  DocFloatingObject picture = Picture();
  picture.ApplyFileShapeAddress(address, converter_);
  // Only the horizontal offset is raised to 0; the top of 100 twips is kept, and the height is 820
  // - 100 = 720.
  EXPECT_EQ(picture.Formatting().offset, (Point{0, converter_.TwipsToModelUnits(100)}));
  EXPECT_EQ(picture.Formatting().actual_size,
            (Size{converter_.TwipsToModelUnits(1440), converter_.TwipsToModelUnits(720)}));
}

TEST_F(DocFloatingObjects, HorizontalPositionsAreMeasuredFromWhatTheTertiaryTableNames) {
  const std::pair<MsoPosRelH, P> kCases[] = {{MsoPosRelH::Margin, P::Margin},
                                             {MsoPosRelH::Page, P::Page},
                                             {MsoPosRelH::Text, P::Column},
                                             {MsoPosRelH::Char, P::Character}};
  for (const auto& [from, expected] : kCases) {
    OfficeArtTertiaryProperties tertiary;
    tertiary.use_pos_h = true;
    tertiary.pos_h = MsoPosH::Center;
    tertiary.pos_rel_h = from;
    // The marker for "no percentage given" must not end up as an offset, so percent_offset.x is
    // expected to be 0 below.
    tertiary.pct_horiz_pos = drawing_property::kNoPercentPosition;
    DocFloatingObject picture = Picture();
    picture.SetOfficeArtTertiaryProperties(tertiary);
    EXPECT_EQ(picture.Formatting().horizontal_position_type, expected);
    EXPECT_EQ(picture.Formatting().horizontal_alignment, RichEditShapeHorizontalAlignment::Center);
    EXPECT_EQ(picture.Formatting().percent_offset.x, 0);
  }
}

}  // namespace
}  // namespace qw::doc
