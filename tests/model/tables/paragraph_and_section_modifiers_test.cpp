/*
 * Runs paragraph and section modifiers against a two-paragraph document and reads the stored
 * properties back. Paragraph modifiers go through the story's formatting object and section
 * modifiers through the model, each with a start position and a length; some modifiers are also
 * asked for the value a range shares. The text "abc" takes positions 0 to 2 and its mark 3, so a
 * range of (0, 1) stays in the first paragraph or section, while (0, 6) reaches the second. The
 * section tests split the document first, so that a wide range can meet sections with different
 * values.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/text_manipulator_helper.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/editing/section_property_modifiers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/styles.h"
#include "model/story_formatting/piece_table_formatting.h"

namespace qw {
namespace {

class ModifiersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDocumentPlainText(model_, u"abc\ndef", DocumentModelChangeType::LoadNewDocument);
    model_.History().Clear();
  }
  PieceTable& Story() { return *model_.MainPieceTable(); }
  Paragraph& First() { return *Story().Paragraphs()[0]; }
  // One character is enough: the formatting goes to the whole paragraph a range touches, so
  // position 0 with length 1 changes the first paragraph.
  void Apply(ParagraphPropertyModifierBase& modifier) {
    Story().Formatting().ApplyParagraphFormatting(0, 1, modifier);
  }
  // Writes the three values directly, without a modifier, so each case starts from known indents
  // and not from what the case before left.
  void SetIndents(int32_t left, ParagraphFirstLineIndent type, int32_t first_line) {
    First().ParagraphProperties().SetLeftIndent(left);
    First().ParagraphProperties().SetFirstLineIndentType(type);
    First().ParagraphProperties().SetFirstLineIndent(first_line);
  }
  // Two sections, "abc" and "def", each on a 12240 x 15840 portrait page with the given margins.
  void SplitIntoTwoSections() {
    // Position 3 is the end of "abc", ahead of its mark. The helper returns void because ASSERT_EQ
    // needs that; a failure there leaves the helper only, not the calling test.
    Story().InsertSectionParagraph(3);
    ASSERT_EQ(model_.Sections().Count(), 2);
    // Both sections get the same values, so a merged read finds a difference only where a test
    // makes one.
    for (int32_t i = 0; i < 2; ++i) {
      Section& section = *model_.Sections().GetItem(i);
      section.Page().SetWidth(12240);
      section.Page().SetHeight(15840);
      section.Page().SetLandscape(false);
      section.Margins().SetLeft(1800);
      section.Margins().SetRight(1800);
      section.Margins().SetTop(1440);
      section.Margins().SetBottom(1440);
    }
  }
  Section& FirstSection() { return *model_.Sections().GetItem(0); }

  std::unique_ptr<DocumentModel> owned_model_ = DocumentModel::Create();
  // Bound to the object owned above. Members are initialised in the order they are declared, so
  // the owner has to come first.
  DocumentModel& model_ = *owned_model_;
};

TEST_F(ModifiersTest, SteppingTheLeftIndentStaysBetweenZeroAndTheMaximum) {
  struct Case {
    int32_t left;
    ParagraphFirstLineIndent type;
    int32_t first_line;
    int32_t change;
    int32_t max;
    int32_t expected_left;
    int32_t expected_first_line;
  };
  const auto none = ParagraphFirstLineIndent::None;
  const auto hanging = ParagraphFirstLineIndent::Hanging;
  const auto indented = ParagraphFirstLineIndent::Indented;
  // The two limits act differently. A step below zero is dropped (720 - 1440 = -720 leaves 720),
  // but one above the maximum is cut to it (8640 + 720 = 9360 gives 9000). The first line counts
  // too: 360 hanging by 360 already starts at zero, so the step left is dropped, and at 9000 an
  // indented first line has no room and goes from 720 to 0.
  for (const Case& c : {
           Case{720, none, 0, -1440, 9000, 720, 0},  // below zero: unchanged
           Case{720, none, 0, -720, 9000, 0, 0},
           Case{360, hanging, 360, -360, 9000, 360, 360},  // the hanging line stays at zero
           Case{8640, none, 0, 720, 9000, 9000, 0},
           Case{8640, indented, 720, 720, 9000, 9000, 0},
       }) {
    SCOPED_TRACE(testing::Message() << c.left << " by " << c.change);
    SetIndents(c.left, c.type, c.first_line);
    AssignParagraphLeftIndentModifier modifier(c.change, c.max);
    Apply(modifier);
    EXPECT_EQ(First().LeftIndent(), c.expected_left);
    EXPECT_EQ(First().FirstLineIndent(), c.expected_first_line);
  }
}

TEST_F(ModifiersTest, FirstLineIndentIndentsWithinTheLimitOrHangsByItsMagnitude) {
  struct Case {
    int32_t value;
    ParagraphFirstLineIndent type;
    int32_t indent;
  };
  // The sign picks the type, and zero goes with the negative values to Hanging. The limit of 9000
  // holds for left indent plus first line: with 8640 on the left, 9000 - 8640 = 360 is left of the
  // 720 asked for.
  for (const Case& c : {Case{720, ParagraphFirstLineIndent::Indented, 360},
                        Case{-360, ParagraphFirstLineIndent::Hanging, 360},
                        Case{0, ParagraphFirstLineIndent::Hanging, 0}}) {
    SCOPED_TRACE(c.value);
    SetIndents(8640, ParagraphFirstLineIndent::None, 0);
    auto modifier = CreateParagraphFirstLineIndentModifierWithLimit(c.value, 9000);
    Apply(*modifier);
    EXPECT_EQ(First().FirstLineIndentType(), c.type);
    EXPECT_EQ(First().FirstLineIndent(), c.indent);
  }
}

TEST_F(ModifiersTest, MergedParagraphPropertiesKeepOnlyWhatEveryParagraphShares) {
  ParagraphLeftIndentModifier left(360);
  Story().Formatting().ApplyParagraphFormatting(0, 6, left);  // both paragraphs
  // Now the two paragraphs share the left indent of 360 but not the line spacing.
  Story().Paragraphs()[1]->ParagraphProperties().SetLineSpacing(2.5f);
  // Built from empty properties because it is used only to read; nothing is applied with it.
  ParagraphPropertiesModifier properties{MergedParagraphProperties{}};
  const MergedParagraphProperties one =
      Story().Formatting().ObtainMergedParagraphsProperties(0, 2, properties);
  EXPECT_EQ(one.Options(), First().GetMergedParagraphProperties().Options());
  EXPECT_EQ(one.Info(), First().GetMergedParagraphProperties().Info());
  const MergedParagraphProperties both =
      Story().Formatting().ObtainMergedParagraphsProperties(0, 6, properties);
  // A value that differs loses its use flag, which marks it as not shared. The left indent keeps
  // the flag it has in the first paragraph alone.
  EXPECT_FALSE(both.Options().GetValue(UsedParagraphFormattingOption::UseLineSpacing));
  EXPECT_EQ(both.Options().GetValue(UsedParagraphFormattingOption::UseLeftIndent),
            one.Options().GetValue(UsedParagraphFormattingOption::UseLeftIndent));
  EXPECT_EQ(both.Info().left_indent, 360);
}

TEST_F(ModifiersTest, TabsThatLeaveOutAStyleTabStoreADeletedTabThere) {
  ParagraphStyleCollection& styles = model_.ParagraphStyles();
  const int32_t style = styles.Add(std::make_unique<ParagraphStyle>(&model_, nullptr, u"Tabbed"));
  TabFormattingInfo style_tabs;
  style_tabs.Add(TabInfo(1440));
  styles.GetItem(style)->Tabs().SetTabs(style_tabs);
  First().SetParagraphStyleIndex(style);
  // The wanted set has 720 only, while the style brings 1440. Leaving 1440 out cannot remove it
  // from the style, so the paragraph has to store an entry that cancels it.
  TabFormattingInfo wanted;
  wanted.Add(TabInfo(720));
  // The second argument is the default tab width. It ends up in the document settings, not in the
  // paragraph.
  TabFormattingInfoModifier tabs(wanted, 360);
  Apply(tabs);
  const auto own = First().GetOwnTabs();
  // Asserted, not just expected, because the lines below read the second entry.
  ASSERT_EQ(own->Count(), 2);
  EXPECT_EQ(own->GetItem(0), TabInfo(720));
  EXPECT_EQ(own->GetItem(1).position, 1440);
  EXPECT_TRUE(own->GetItem(1).deleted);
  EXPECT_EQ(First().GetTabs()->Count(), 1);  // the style's tab is hidden
  EXPECT_EQ(model_.DocumentSettings().DefaultTabWidth(), 360);
}

TEST_F(ModifiersTest, LandscapeTurnsThePageButNotTheMargins) {
  SplitIntoTwoSections();
  SectionPageOrientationLandscapeModifier landscape(true);
  // Width and height are swapped only when the orientation changes. A swap on every call would
  // bring the width back to 12240 on the second pass.
  for (int pass = 0; pass < 2; ++pass) {  // the second pass changes nothing
    model_.ApplySectionFormatting(0, 1, landscape);
    EXPECT_EQ(FirstSection().Page().Width(), 15840);
    EXPECT_EQ(FirstSection().Page().Height(), 12240);
    EXPECT_EQ(FirstSection().Margins().Left(), 1800);
    EXPECT_EQ(FirstSection().Margins().Top(), 1440);
  }
  EXPECT_EQ(landscape.ObtainSectionsPropertyValue(model_, 0, 1), Nullable<bool>(true));
  EXPECT_TRUE(landscape.ObtainSectionsPropertyValue(model_, 0, 6).IsNull());  // they differ
}

TEST_F(ModifiersTest, PageSetupTurnsTheMarginsWithThePageUnlessTheyAreGiven) {
  SplitIntoTwoSections();
  PageSetupInfo to_landscape;
  to_landscape.landscape = true;
  SectionPageSetupModifier rotate(to_landscape);
  model_.ApplySectionFormatting(0, 1, rotate);
  // A reference to the section's live margins, so the checks after each later modifier see the new
  // values.
  const SectionMargins& margins = FirstSection().Margins();
  EXPECT_EQ(FirstSection().Page().Width(), 15840);
  // In the order left, right, top, bottom: the old top and bottom of 1440 are now at the sides,
  // and the old sides of 1800 at top and bottom.
  EXPECT_EQ((std::array{margins.Left(), margins.Right(), margins.Top(), margins.Bottom()}),
            (std::array{1440, 1440, 1800, 1800}));
  PageSetupInfo to_portrait;
  to_portrait.landscape = false;
  SectionPageSetupModifier back(to_portrait);
  model_.ApplySectionFormatting(0, 1, back);
  EXPECT_EQ((std::array{margins.Left(), margins.Right(), margins.Top(), margins.Bottom()}),
            (std::array{1800, 1800, 1440, 1440}));

  PageSetupInfo explicit_margins = to_landscape;
  // Only the left margin is given. It is stored as 100, while the right one still turns with the
  // page and takes 1440 from the portrait top and bottom.
  explicit_margins.left_margin = 100;
  SectionPageSetupModifier both(explicit_margins);
  model_.ApplySectionFormatting(0, 1, both);
  EXPECT_EQ(margins.Left(), 100);
  EXPECT_EQ(margins.Right(), 1440);
}

TEST_F(ModifiersTest, MergedPageSetupEmptiesWhatTheSectionsDoNotShare) {
  SplitIntoTwoSections();
  model_.Sections().GetItem(1)->Margins().SetTop(720);
  // An empty setup is enough here, since the modifier is only asked for what the sections share.
  SectionPageSetupModifier setup{PageSetupInfo{}};
  const PageSetupInfo merged = setup.ObtainMergedSectionsPropertyValue(model_, 0, 6);
  EXPECT_TRUE(merged.top_margin.IsNull());
  EXPECT_EQ(merged.left_margin, Nullable<int32_t>(1800));
  EXPECT_EQ(merged.landscape, Nullable<bool>(false));
  EXPECT_EQ(setup.ObtainMergedSectionsPropertyValue(model_, 0, 1).top_margin,
            Nullable<int32_t>(1440));
}

TEST_F(ModifiersTest, NoLineNumbersSetsStepZeroAndKeepsTheRestartKind) {
  SplitIntoTwoSections();
  SectionLineNumbering& numbering = FirstSection().LineNumbering();
  numbering.SetNumberingRestartType(RichEditLineNumberingRestart::NewSection);
  numbering.SetStep(1);
  SectionLineNumberingStepAndRestartModifier none(
      SectionLineNumberingStepAndRestartModifier::kNoLineNumbers);
  model_.ApplySectionFormatting(0, 1, none);
  EXPECT_EQ(numbering.Step(), 0);
  EXPECT_EQ(numbering.NumberingRestartType(), RichEditLineNumberingRestart::NewSection);
  // With the step at zero the value read back is 255, although the restart kind still stored is
  // NewSection. The step therefore decides before the kind does.
  EXPECT_EQ(none.ObtainSectionsPropertyValue(model_, 0, 1), Nullable<int32_t>(255));
  // The same integer argument carries either a restart kind or the value for no numbers. A restart
  // kind also turns numbering back on, raising the step from 0 to 1.
  SectionLineNumberingStepAndRestartModifier per_page(
      static_cast<int32_t>(RichEditLineNumberingRestart::NewPage));
  model_.ApplySectionFormatting(0, 1, per_page);
  EXPECT_EQ(numbering.Step(), 1);
  EXPECT_EQ(numbering.NumberingRestartType(), RichEditLineNumberingRestart::NewPage);
  model_.Undo();
  EXPECT_EQ(numbering.Step(), 0);
}

TEST_F(ModifiersTest, EqualColumnsTakeTheFirstEntrysSpacing) {
  SplitIntoTwoSections();
  ColumnsInfoUI three;
  // The same width as the section's text area: 12240 - 1800 - 1800 = 8640.
  three.SetPageWidth(8640);
  three.SetEqualColumnWidth(true);
  three.ChangeColumnCount(3);
  // Set after the count, when the entries exist. With equal widths this one entry supplies the
  // spacing for the whole section.
  three.Columns().front().spacing = 720;
  SectionColumnsSetupModifier columns(three);
  model_.ApplySectionFormatting(0, 1, columns);
  EXPECT_TRUE(FirstSection().Columns().EqualWidthColumns());
  EXPECT_EQ(FirstSection().Columns().ColumnCount(), 3);
  EXPECT_EQ(FirstSection().Columns().Space(), 720);
  const ColumnsInfoUI read = columns.ObtainMergedSectionsPropertyValue(model_, 0, 1);
  EXPECT_EQ(read.ColumnCount(), Nullable<int32_t>(3));
  EXPECT_EQ(read.Columns()[0].width, Nullable<int32_t>(2400));  // (8640 - 1440) / 3
  // The second section keeps one column: the merged count is empty.
  EXPECT_TRUE(columns.ObtainMergedSectionsPropertyValue(model_, 0, 6).ColumnCount().IsNull());
}

}  // namespace
}  // namespace qw
