// The section a ruler follows for the story being edited: the main text's paragraph's, a text
// box's anchor paragraph's, a header's own (the active section).
#include <gtest/gtest.h>

#include <memory>

#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/drawing/floating_object_anchor_run.h"
#include "model/formatting/section_properties.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "ruler_fixture.h"

namespace qw::testing {
namespace {

class RulerSectionTest : public RulerTest {
 protected:
  // "first" in a first section, "second" in a second one with a wider page and wider margins,
  // and a text box anchored in "second".
  void OpenTwoSections() {
    Open(u"first\rsecond");
    DocumentModel& model = Model();
    PieceTable& story = *model.MainPieceTable();
    {
      DocumentModelUpdateScope update(model);
      model.InsertSection(story.Paragraphs()[1]->LogPosition());
    }
    const int32_t last = story.Paragraphs().Count() - 1;
    anchor_ = InsertFloatingObjectAnchor(story, story.Paragraphs()[last]->LogPosition());
    box_ = TextBoxContentType::Create(model);
    box_->PieceTable().InsertText(0, u"inside");
    anchor_->SetContent(std::make_unique<TextBoxFloatingObjectContent>(*anchor_, box_));
    ASSERT_EQ(model.Sections().Count(), 2);
    ASSERT_EQ(model.LookupSectionIndexByParagraphIndex(anchor_->Paragraph()->Index()), 1);
    Section& second = *model.Sections().GetItem(1);
    DocumentModelUpdateScope update(model);
    second.Page().SetWidth(second.Page().Width() + 2880);
    second.Page().SetHeight(second.Page().Height() + 1440);
    second.Margins().SetLeft(second.Margins().Left() + 1440);
    second.Margins().SetTop(second.Margins().Top() + 720);
  }
  Section& SectionAt(int32_t index) { return *Model().Sections().GetItem(index); }
  // Both rulers rebuilt for a story outside the main text, or for the main text.
  void ExpectBothRulersFollow(Section& expected, bool main_story) {
    const SectionProperties section(expected);
    for (TestRulerControl* ruler : {horizontal_.get(), vertical_.get()}) {
      SCOPED_TRACE(ruler->IsHorizontal() ? "horizontal" : "vertical");
      ruler->main_story = main_story;
      ruler->Rebuild();
      const SectionProperties& shown = ruler->ViewInfo()->GetSectionProperties();
      EXPECT_EQ(shown.PageWidth(), section.PageWidth());
      EXPECT_EQ(shown.PageHeight(), section.PageHeight());
      EXPECT_EQ(shown.LeftMargin(), section.LeftMargin());
      EXPECT_EQ(shown.TopMargin(), section.TopMargin());
    }
  }

  FloatingObjectAnchorRun* anchor_ = nullptr;
  TextBoxContentType* box_ = nullptr;
};

// With the caret in a text box anchored in the second section, the rulers show that section's
// page, and the horizontal ruler's one area is that section's text area.
TEST_F(RulerSectionTest, ATextBoxFollowsItsAnchorParagraphsSection) {
  OpenTwoSections();
  ASSERT_NE(SectionAt(1).Page().Width(), SectionAt(0).Page().Width());
  Model().SetActivePieceTable(&box_->PieceTable());
  ASSERT_EQ(Model().ActivePieceTable(), &box_->PieceTable());
  ExpectBothRulersFollow(SectionAt(1), false);

  const HorizontalRulerViewInfo& info =
      static_cast<HorizontalRulerViewInfo&>(*horizontal_->ViewInfo());
  ASSERT_EQ(info.ActiveAreaCollection().size(), 1U);
  const Rect text = horizontal_->LayoutPageClientBounds(SectionProperties(SectionAt(1)));
  EXPECT_FLOAT_EQ(info.ActiveAreaCollection().front().x,
                  static_cast<float>(text.left + info.ClientBounds().left));
  EXPECT_FLOAT_EQ(info.ActiveAreaCollection().front().width, static_cast<float>(text.Width()));
}

// The main text follows the section of the shown paragraph; a header its own section, the one
// the model edits it for.
TEST_F(RulerSectionTest, TheMainTextAndAHeaderFollowTheirOwnSections) {
  OpenTwoSections();
  PieceTable& story = *Model().MainPieceTable();
  for (const int32_t section : {0, 1}) {
    SCOPED_TRACE(section);
    const int32_t paragraph = section == 0 ? 0 : story.Paragraphs().Count() - 1;
    const int32_t at = story.Paragraphs()[paragraph]->LogPosition();
    Model().Selections().Full()->SetStart(at);
    Model().Selections().Full()->SetEnd(at);
    ExpectBothRulersFollow(SectionAt(section), true);
  }
  Section& second = SectionAt(1);
  {
    DocumentModelUpdateScope update(Model());
    second.Headers().Add(RichEditHeaderFooterType::Odd);
  }
  SectionHeader* header = second.Headers().GetObject(RichEditHeaderFooterType::Odd);
  ASSERT_NE(header, nullptr);
  Model().Selections().SetActivePieceTable(header->PieceTable(), &second);
  ExpectBothRulersFollow(second, false);
}

}  // namespace
}  // namespace qw::testing
