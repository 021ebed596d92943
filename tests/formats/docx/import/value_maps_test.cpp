// The shared value tables: both written forms, and the lookups in both directions with their
// scan orders.
#include "formats/docx/import/value_maps.h"

#include <gtest/gtest.h>

#include "model/formatting/character_formatting_info.h"
#include "model/formatting/floating_object_properties.h"
#include "model/formatting/paragraph_formatting_info.h"
#include "model/formatting/section_infos.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/table_infos.h"

namespace qw::docx {
namespace {

// A capital letter becomes a hyphen plus its small letter, so "emDash" gives "em-dash", while
// "nil" has no capital and stays as it is. The table rows below check both kinds of entry: those
// whose form is derived this way and those that state their own.
TEST(DocxValueMaps, WordMLFormsAreHyphenatedUnlessGiven) {
  EXPECT_EQ(HyphenatedWordMLForm("beforeAutospacing"), "before-autospacing");
  EXPECT_EQ(HyphenatedWordMLForm("nil"), "nil");
  EXPECT_EQ(HyphenatedWordMLForm("emDash"), "em-dash");
  // Hyphenating would give "top-and-bottom", so this entry has to carry its WordML form
  // explicitly.
  EXPECT_EQ(TextWrapTypeTable()[DrawingObjectTextWrapType::TopAndBottom].word_ml_value,
            "topAndBottom");
  EXPECT_EQ(ShadingPatternTable()[ShadingPattern::ThinDiagStripe].word_ml_value,
            "thin-diag-stripe");
  EXPECT_EQ(HighlightColorTable().at(0xFF000080).word_ml_value, "dark-blue");
  EXPECT_EQ(RunBreakTable().at(u'\v').word_ml_value, "text-wrapping");
  EXPECT_EQ(ChapterSeparatorTable().at(u'\x2014').word_ml_value, "em-dash");
  // ContainsKey has to answer for a number outside the table without throwing, whereas indexing a
  // missing key throws, as the next check shows.
  EXPECT_FALSE(ParagraphAlignmentTable().ContainsKey(static_cast<ParagraphAlignment>(7)));
  EXPECT_THROW((void)UnderlineTable()[UnderlineType::DashSmallGap], Exception);
}

TEST(DocxValueMaps, LookupsByValueKeepTheirScanOrder) {
  // In these lookups the default differs from the expected key, so falling back cannot pass for a
  // match. Only the "Both" check expects the default itself.
  EXPECT_EQ(ParagraphAlignmentTable().GetKeyByStringDef("both", ParagraphAlignment::Left),
            ParagraphAlignment::Justify);
  // Case matters.
  EXPECT_EQ(ParagraphAlignmentTable().GetKeyByStringDef("Both", ParagraphAlignment::Left),
            ParagraphAlignment::Left);
  using H = RichEditShapeRelativeHorizontalPosition;
  EXPECT_EQ(ShapeRelativeHorizontalPositionTable().GetKeyByStringDef("char", H::Margin),
            H::Character);
  EXPECT_EQ(ShapeRelativeHorizontalPositionTable().GetKeyByStringDef("page", H::Margin), H::Page);
  using V = RichEditShapeRelativeVerticalPosition;
  EXPECT_EQ(ShapeRelativeVerticalPositionTable().GetKeyByStringDef("page", V::Line), V::Page);
  // "auto" belongs to both Single and Multiple, and the two lookups settle the tie differently:
  // the one taking a default yields Single, the optional one Multiple. Reordering the entries or
  // merging the two scans would change what one of them returns.
  EXPECT_EQ(LineSpacingTable().GetKeyByOpenXmlStringDef("auto", ParagraphLineSpacing::Exactly),
            ParagraphLineSpacing::Single);
  EXPECT_EQ(LineSpacingTable().TryGetKeyByOpenXmlString("auto"), ParagraphLineSpacing::Multiple);
  EXPECT_EQ(LineSpacingTable().TryGetKeyByOpenXmlString("Auto"), std::nullopt);
  EXPECT_EQ(TabLeaderTable().TryGetKeyByOpenXmlString("hyphen"), TabLeaderType::EqualSign);
  EXPECT_EQ(TextWrapTypeTable().TryGetKeyByWordMLString("square"),
            DrawingObjectTextWrapType::Square);
  EXPECT_EQ(TextBoxVerticalAlignmentTable().GetKeyByStringDef("middle", VerticalAlignment::Top),
            VerticalAlignment::Center);
}

TEST(DocxValueMaps, TheWriterFallsBackToItsDefault) {
  // DashSmallGap has no entry, the same key that makes indexing throw above, so the string of the
  // second argument is written instead. Wave has an entry and ignores that argument.
  EXPECT_EQ(UnderlineTable().ToOpenXml(UnderlineType::DashSmallGap, UnderlineType::Single),
            "single");
  EXPECT_EQ(UnderlineTable().ToOpenXml(UnderlineType::Wave, UnderlineType::Single), "wave");
  // The counts change with any key added or dropped, so an edit to these tables has to update them
  // too.
  EXPECT_EQ(NumberingFormatTable().Keys().size(), 60u);
  EXPECT_EQ(BorderLineStyleTable().Keys().size(), 192u);
  EXPECT_EQ(PresetColorTable().size(), 140u);
  EXPECT_EQ(PresetColor("dkOliveGreen"), 0xFF556B2Fu);
  EXPECT_EQ(PresetColor("ltSeaGreen"), 0xFF20B2AAu);
  EXPECT_EQ(PresetColor("ltGoldenrodYellow"), 0xFFFAFAD2u);
  // "green" is the half-intensity 0x80 and "lime" the full 0xFF, so the two must not be swapped.
  EXPECT_EQ(PresetColor("green"), 0xFF008000u);
  EXPECT_EQ(PresetColor("lime"), 0xFF00FF00u);
  EXPECT_EQ(PresetColor("Lime"), std::nullopt);
  EXPECT_EQ(RangePermissionGroupTable().at(u"Current User"), u"current");
}

}  // namespace
}  // namespace qw::docx
