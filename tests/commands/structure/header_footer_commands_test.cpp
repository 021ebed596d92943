/*
 * Checks the header and footer commands on documents of five pages and two sections, with one
 * letter on each page, so that a test picks a page by placing the caret at its letter. The page at
 * the caret decides which header type a command works on, so a test that changes page settings
 * directly does so first, then lays out again and places the caret. The checks compare the active
 * header or footer with the objects the sections hold, and the undo count shows whether something
 * was created. A derived fixture moves the section break so that the pages of the first section
 * call for all three types.
 */
#include "commands/structure/header_footer_commands.h"
#include "commands/structure/header_footer_navigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/editing/insert_commands.h"
#include "commands/structure/section_break_commands.h"
#include "editing_fixture.h"
#include "layout/boxes/document_layout.h"
#include "model/document/model_tiers.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/document/section_headers_footers.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/section_properties.h"
#include "structure_fixture.h"
#include "view/core/caret_position.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

using HFType = RichEditHeaderFooterType;

// Two sections over five pages: "a", "b" and "c" on the pages of the first (0 to 2), "d" and "e"
// on those of the second (3 and 4).
class HeaderFooterTest : public testing::StructureTest {
 protected:
  void SetUp() override { OpenSections(); }

  // The second section starts at the letter `second_section` (3 is "d", 4 is "e").
  void OpenSections(RichEditViewType type = RichEditViewType::PrintLayout,
                    int32_t second_section = 3) {
    OpenWithHeaders(u"abcde", type);
    // Goes from the back so that an insertion does not move the letters still to be handled. With
    // the default of 3, page breaks go before e, c and b and the section break goes before d.
    for (int32_t at = 4; at >= 1; --at) {
      Select(at, at);
      if (at == second_section) {
        InsertSectionBreakNextPageCommand(Control()).Execute();
      } else {
        InsertPageBreakCommand(Control()).Execute();
      }
    }
    // Building the pages must not count among the undo steps of a test.
    Model().History().Clear();
    Relayout();
  }
  Section& SectionAt(int32_t index) const { return *Model().Sections().GetItem(index); }
  // The caret before the letter, in the main text.
  void CaretAt(char16_t letter) {
    // The letter is looked up because the breaks have moved it from its place in "abcde". A letter
    // that is not found becomes -1 in the cast and fails the assertion, which ends this helper but
    // not the calling test.
    const int32_t at = static_cast<int32_t>(testing::StoryText(Story()).find(letter));
    ASSERT_GE(at, 0);
    Select(at, at);
  }
  SectionHeaderFooterBase* Active() const {
    return TryGetSectionHeaderFooter(*AsPieceTable(Model().ActivePieceTable()));
  }
  // Lets a test ask for the state of a command built in place; the temporary lives until the call
  // is over.
  std::string Enabled(Command&& command) { return UiState(command); }
};

TEST_F(HeaderFooterTest, HeaderOnAPageWithoutOneCreatesTheTypeThePageShows) {
  struct Case {
    bool first_page_1, first_page_2, odd_even;
    char16_t letter;
    int32_t section;
    HFType type;
  };
  // The letters a to e stand on pages 1 to 5. A different first page concerns just the first page
  // of its section, so b still shows Odd. With odd and even pages apart, b on page 2 shows Even.
  // Page 4 with d is even too, but it opens the second section, and First goes before Even.
  const Case kCases[] = {
      {false, false, false, u'a', 0, HFType::Odd}, {true, false, false, u'a', 0, HFType::First},
      {true, false, false, u'b', 0, HFType::Odd},  {false, false, true, u'b', 0, HFType::Even},
      {false, false, true, u'c', 0, HFType::Odd},  {true, true, true, u'd', 1, HFType::First},
      {true, true, true, u'e', 1, HFType::Odd},  // page 5
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.letter)));
    // Each case gets a new document, so that no header from the case before is left to be
    // activated or counted.
    OpenSections();
    SectionAt(0).GeneralSettings().SetDifferentFirstPage(c.first_page_1);
    SectionAt(1).GeneralSettings().SetDifferentFirstPage(c.first_page_2);
    Model().DocumentSettings().SetDifferentOddAndEvenPages(c.odd_even);
    Model().History().Clear();
    Relayout();
    CaretAt(c.letter);
    EditPageHeaderCommand command(Control());
    ASSERT_EQ(UiState(command), "enabled visible -");
    RunHeadersChecked(command);
    SectionHeaderFooterBase* header = SectionAt(c.section).Headers().GetObject(c.type);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(Active(), header);
    EXPECT_EQ(Model().Selections().ActiveSection(), &SectionAt(c.section));
    // The only object created is that one.
    int32_t count = 0;
    // A linked type is left out because it gives the previous section's header and not one of its
    // own. In the first case section 0 holds the Odd header and section 1 reaches the same one
    // through its link, so the count stays 1.
    for (int32_t s = 0; s < 2; ++s)
      for (HFType t : {HFType::First, HFType::Odd, HFType::Even})
        count += SectionAt(s).Headers().GetObjectIndex(t) >= 0 &&
                 !SectionAt(s).Headers().IsLinkedToPrevious(t);
    EXPECT_EQ(count, 1);
    // No footer may have been made: the type either has no object at all or just a link to the
    // previous section.
    EXPECT_EQ(SectionAt(c.section).Footers().GetObjectIndex(c.type) < 0 ||
                  SectionAt(c.section).Footers().IsLinkedToPrevious(c.type),
              true);
    // In the header, "Header" and "Footer" are off; "Close" is on and leaves it.
    EXPECT_EQ(Enabled(EditPageHeaderCommand(Control())), "- visible -");
    EXPECT_EQ(Enabled(EditPageFooterCommand(Control())), "- visible -");
    // The same command object is asked before and after closing, so its state has to be worked out
    // anew each time.
    ClosePageHeaderFooterCommand close(Control());
    EXPECT_EQ(UiState(close), "enabled visible -");
    close.Execute();
    Relayout();
    EXPECT_EQ(Model().ActivePieceTable(), Model().MainPieceTable());
    EXPECT_EQ(UiState(close), "- visible -");
  }
}

TEST_F(HeaderFooterTest, ASecondHeaderActivatesTheExistingOneAndTheNextSectionStaysLinked) {
  CaretAt(u'a');
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  SectionHeaderFooterBase* created = Active();
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(SectionAt(1).Headers().IsLinkedToPrevious(HFType::Odd));
  // Comparing pointers tells a shared header from a copy with the same content.
  EXPECT_EQ(SectionAt(1).Headers().GetObject(HFType::Odd), created);
  ClosePageHeaderFooterCommand(Control()).Execute();
  Relayout();
  const int32_t steps = Model().History().Count();
  CaretAt(u'e');
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  EXPECT_EQ(Active(), created) << "the second section shows the first one's header";
  // Both sections show the same object here, so the active header does not tell which section is
  // being edited; the active section has to be checked apart.
  EXPECT_EQ(Model().Selections().ActiveSection(), &SectionAt(1));
  EXPECT_EQ(Model().History().Count(), steps) << "nothing was created";
}

TEST_F(HeaderFooterTest, HeaderAndFooterAreOffOutsideThePrintLayout) {
  for (RichEditViewType type : {RichEditViewType::Draft, RichEditViewType::Simple}) {
    OpenSections(type);
    EXPECT_EQ(Enabled(EditPageHeaderCommand(Control())), "- visible -");
    EXPECT_EQ(Enabled(EditPageFooterCommand(Control())), "- visible -");
  }
}

TEST_F(HeaderFooterTest, GoToFooterFromAHeaderCreatesTheFooterOfItsTypeInOneStep) {
  // Makes page 1 show the First type. The footer created below can then be seen to take its type
  // from the header and not to fall back to Odd.
  SectionAt(0).GeneralSettings().SetDifferentFirstPage(true);
  Model().History().Clear();
  Relayout();
  CaretAt(u'a');
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  ASSERT_EQ(Active(), SectionAt(0).Headers().GetObject(HFType::First));
  EXPECT_EQ(Enabled(GoToPageHeaderCommand(Control())), "- visible -");
  GoToPageFooterCommand to_footer(Control());
  EXPECT_EQ(UiState(to_footer), "enabled visible -");
  RunHeadersChecked(to_footer);
  SectionHeaderFooterBase* footer = SectionAt(0).Footers().GetObject(HFType::First);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(Active(), footer);
  // Back to the header, which exists: nothing is created.
  const int32_t steps = Model().History().Count();
  GoToPageHeaderCommand(Control()).Execute();
  Relayout();
  EXPECT_EQ(Active(), SectionAt(0).Headers().GetObject(HFType::First));
  EXPECT_EQ(Model().History().Count(), steps);
  // From the main text neither goes anywhere.
  ClosePageHeaderFooterCommand(Control()).Execute();
  Relayout();
  EXPECT_EQ(Enabled(GoToPageFooterCommand(Control())), "- visible -");
  EXPECT_EQ(Enabled(GoToPageHeaderCommand(Control())), "- visible -");
}

TEST_F(HeaderFooterTest, LinkToPreviousTogglesAndTheFocusFollows) {
  CaretAt(u'a');
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  // Kept for the comparisons below: unlinking has to lead away from this object, and linking has
  // to lead back to it.
  SectionHeaderFooterBase* first = Active();
  // The first section has no previous one.
  EXPECT_EQ(Enabled(ToggleHeaderFooterLinkToPreviousCommand(Control())), "- visible -");
  ClosePageHeaderFooterCommand(Control()).Execute();
  Relayout();
  // The letter d is on the first page of the second section, which shows the first section's
  // header through its link.
  CaretAt(u'd');
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  ASSERT_EQ(Active(), first);
  ToggleHeaderFooterLinkToPreviousCommand unlink(Control());
  EXPECT_EQ(UiState(unlink), "enabled visible checked");
  RunHeadersChecked(unlink);
  SectionHeaderFooterBase* own = SectionAt(1).Headers().GetObject(HFType::Odd);
  ASSERT_NE(own, first);
  EXPECT_FALSE(SectionAt(1).Headers().IsLinkedToPrevious(HFType::Odd));
  EXPECT_EQ(Active(), own);

  // Checked means linked, so the new command is enabled but not checked now that the section has
  // its own header.
  ToggleHeaderFooterLinkToPreviousCommand link(Control());
  EXPECT_EQ(UiState(link), "enabled visible -");
  RunHeadersChecked(link);
  EXPECT_TRUE(SectionAt(1).Headers().IsLinkedToPrevious(HFType::Odd));
  EXPECT_EQ(Active(), first) << "the focus moves to the previous section's header";
}

TEST_F(HeaderFooterTest, DifferentFirstPageMovesTheFocusToTheFirstPageHeaderAndBack) {
  CaretAt(u'a');
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  ASSERT_EQ(Active(), SectionAt(0).Headers().GetObject(HFType::Odd));
  // Once the setting is on, page 1 no longer shows the Odd header being edited. The command
  // therefore creates the First header and moves the focus to it; turning the setting off leads
  // back to the Odd one.
  ToggleDifferentFirstPageCommand on(Control());
  EXPECT_EQ(UiState(on), "enabled visible -");
  RunHeadersChecked(on);
  EXPECT_TRUE(SectionAt(0).GeneralSettings().DifferentFirstPage());
  EXPECT_FALSE(SectionAt(1).GeneralSettings().DifferentFirstPage());
  SectionHeaderFooterBase* first = SectionAt(0).Headers().GetObject(HFType::First);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Active(), first);

  ToggleDifferentFirstPageCommand off(Control());
  EXPECT_EQ(UiState(off), "enabled visible checked");
  RunHeadersChecked(off);
  EXPECT_FALSE(SectionAt(0).GeneralSettings().DifferentFirstPage());
  EXPECT_EQ(Active(), SectionAt(0).Headers().GetObject(HFType::Odd));
  // In the main text the toggles are off.
  ClosePageHeaderFooterCommand(Control()).Execute();
  Relayout();
  EXPECT_EQ(Enabled(ToggleDifferentFirstPageCommand(Control())), "- visible -");
  EXPECT_EQ(Enabled(ToggleDifferentOddAndEvenPagesCommand(Control())), "- visible -");
}

TEST_F(HeaderFooterTest, DifferentOddAndEvenPagesIsOneSettingOfTheDocument) {
  // Page 2 shows the Odd footer while the setting is off and calls for the Even one once it is on,
  // so the toggle has to create a footer here.
  CaretAt(u'b');
  EditPageFooterCommand(Control()).Execute();
  Relayout();
  ASSERT_EQ(Active(), SectionAt(0).Footers().GetObject(HFType::Odd));
  ToggleDifferentOddAndEvenPagesCommand toggle(Control());
  RunHeadersChecked(toggle);
  EXPECT_TRUE(Model().DocumentSettings().DifferentOddAndEvenPages());
  SectionHeaderFooterBase* even = SectionAt(0).Footers().GetObject(HFType::Even);
  ASSERT_NE(even, nullptr) << "page 2 is even: its footer is created";
  EXPECT_EQ(Active(), even);
  EXPECT_EQ(UiState(toggle), "enabled visible checked");
}

// Pages a, b, c and d in a first section with a different first page and different odd and even
// pages, e in a second one.
class HeaderFooterNavigationTest : public HeaderFooterTest {
 protected:
  // Does not call the base SetUp, because the section break has to go before e. The pages then
  // call for these types: a First, b Even, c Odd, d Even, and e Odd in the second section.
  void SetUp() override {
    OpenSections(RichEditViewType::PrintLayout, 4);
    SectionAt(0).GeneralSettings().SetDifferentFirstPage(true);
    Model().DocumentSettings().SetDifferentOddAndEvenPages(true);
    Model().History().Clear();
    Relayout();
  }
  SectionHeaderFooterBase* Header(int32_t section, HFType type) const {
    return SectionAt(section).Headers().GetObject(type);
  }
  // "Show Next" or "Show Previous"; the page the caret then stands on, -1 without one.
  int32_t Go(bool next) {
    if (next) {
      GoToNextPageHeaderFooterCommand(Control()).Execute();
    } else {
      GoToPreviousPageHeaderFooterCommand(Control()).Execute();
    }
    // The page is read from the layout, so this has to come first. The index returned starts at 0:
    // a result of 3 is the page called page 4 in the comments below.
    Relayout();
    if (!UpdateCaretPageArea(&fixture_->View())) return -1;
    return fixture_->View().CaretPosition().LayoutPosition().GetPageValue()->PageIndex();
  }
};

TEST_F(HeaderFooterNavigationTest, ShowNextWalksFirstEvenOddAndIntoTheNextSection) {
  // The three headers are added directly, so the walk through the first section finds each one in
  // place, and the first header that has to be created is that of the second section.
  for (HFType type : {HFType::First, HFType::Odd, HFType::Even}) SectionAt(0).Headers().Add(type);
  Relayout();
  CaretAt(u'a');
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  ASSERT_EQ(Active(), Header(0, HFType::First));
  EXPECT_EQ(Go(true), 1);
  EXPECT_EQ(Active(), Header(0, HFType::Even));
  EXPECT_EQ(Go(true), 2);
  EXPECT_EQ(Active(), Header(0, HFType::Odd));
  // Page 4 shows the even header again: the next one to go to is on the second section's page.
  EXPECT_EQ(Go(true), 4);
  // The second section shows no header (it holds none of its own): its odd one is created.
  ASSERT_NE(Header(1, HFType::Odd), nullptr);
  EXPECT_EQ(Active(), Header(1, HFType::Odd));
  EXPECT_EQ(Model().Selections().ActiveSection(), &SectionAt(1));
  // Taken after the second section's header was created, so that the attempt to go past the last
  // header can be seen to add no step.
  const int32_t steps = Model().History().Count();
  EXPECT_EQ(Go(true), 4) << "the last header goes nowhere";
  EXPECT_EQ(Model().History().Count(), steps);
  // Back: the first section's last page (page 4, even) shows the even header.
  EXPECT_EQ(Go(false), 3);
  EXPECT_EQ(Active(), Header(0, HFType::Even));
  // Both are off in the main text.
  ClosePageHeaderFooterCommand(Control()).Execute();
  Relayout();
  EXPECT_EQ(Enabled(GoToNextPageHeaderFooterCommand(Control())), "- visible -");
  EXPECT_EQ(Enabled(GoToPreviousPageHeaderFooterCommand(Control())), "- visible -");
}

TEST_F(HeaderFooterNavigationTest, ShowPreviousCreatesTheTypeTheLastPageOfThePreviousSectionShows) {
  // Just the second section gets a header. Going back therefore finds none in the first section
  // and has to create one.
  SectionAt(1).Headers().Add(HFType::Odd);
  Relayout();
  CaretAt(u'e');
  EditPageHeaderCommand(Control()).Execute();
  Relayout();
  ASSERT_EQ(Active(), Header(1, HFType::Odd));
  GoToPreviousPageHeaderFooterCommand back(Control());
  EXPECT_EQ(UiState(back), "enabled visible -");
  RunHeadersChecked(back);
  // Page 4 of the first section is even: it shows the even header, which is created.
  ASSERT_NE(Header(0, HFType::Even), nullptr);
  // The Odd type, which page 3 would show, stays without a header: the command creates what its
  // target page needs and no more.
  EXPECT_EQ(Header(0, HFType::Odd), nullptr);
  EXPECT_EQ(Active(), Header(0, HFType::Even));
}

TEST_F(HeaderFooterNavigationTest, MakeNearestPrefersTheCaretsPageThenEarlierThenLaterPages) {
  for (HFType type : {HFType::First, HFType::Odd, HFType::Even}) SectionAt(0).Headers().Add(type);
  Relayout();
  struct Case {
    char16_t caret;
    HFType target;
    int32_t page;
  };
  // Pages count from 0. The Even header is on pages 1 and 3, so from c on page 2 both are one page
  // away, and the earlier one wins. From a the Odd header is found only further on, at 2. From d
  // the First header is three pages back, but no other page shows it.
  const Case kCases[] = {
      {u'b', HFType::Even, 1},  // on the caret's page
      {u'c', HFType::Even, 1},  // the nearest earlier page
      {u'a', HFType::Odd, 2},   // only later pages show it
      {u'd', HFType::First, 0},
  };
  for (const Case& c : kCases) {
    // Leaves the header the pass before opened, so that the caret is placed in the main text
    // again.
    ClosePageHeaderFooterCommand(Control()).Execute();
    Relayout();
    CaretAt(c.caret);
    MakeNearestHeaderActiveCommand(Control(), *SectionAt(0).Headers().GetObject(c.target))
        .Execute();
    Relayout();
    EXPECT_EQ(Active(), Header(0, c.target));
    ASSERT_TRUE(UpdateCaretPageArea(&fixture_->View()));
    EXPECT_EQ(fixture_->View().CaretPosition().LayoutPosition().GetPageValue()->PageIndex(),
              c.page);
  }
}

}  // namespace
}  // namespace qw
