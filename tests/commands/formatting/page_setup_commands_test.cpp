/*
 * Checks the commands that change a section's page: margins, paper size, orientation, columns and
 * line numbering. OpenSections builds one or two sections with known sizes, a selection chooses
 * which of them a command works on, and Pages prints the result as one string. Dialog commands
 * only record a request with the offered values and a callback; the test plays the user by editing
 * a copy and calling the callback, or cancels by not calling it. The gallery commands open no
 * dialog: a read keeps the state that a later write needs.
 */
#include "commands/formatting/page_setup_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exception.h"
#include "formatting_fixture.h"
#include "model/core/paper_size_calculator.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/section_properties.h"
#include "recording_dialog_requests.h"

namespace qw {
namespace {

using testing::Factory;
using testing::FormattingTest;
using testing::Make;

using A = SectionPropertiesApplyType;

// Two sections, "ab" and "cd", on letter pages with margins of 1440 unless a test changes them.
class PageSetupTest : public FormattingTest {
 protected:
  // With a count of 2, a section break goes in after "ab" and "cd" is typed behind it, so position
  // 1 lies in the first section and position 4 in the second. Sizes and margins are then written
  // to every section, which makes the expected strings independent of a new document's defaults.
  void OpenSections(int32_t count) {
    Open(u"ab");
    Control().SetDialogRequests(&dialogs_);
    if (count == 2) {
      Select(2, 2);
      Press("SectionBreak");
      Press("Type:cd");
    }
    for (int32_t i = 0; i < Model().Sections().Count(); ++i) {
      S(i).Page().SetWidth(12240);
      S(i).Page().SetHeight(15840);
      S(i).Margins().SetLeft(1440);
      S(i).Margins().SetRight(1440);
      S(i).Margins().SetTop(1440);
      S(i).Margins().SetBottom(1440);
    }
    Relayout();
  }
  Section& S(int32_t index) { return *Model().Sections().GetItem(index); }
  // "width x height landscape? t b l r" per section.
  std::string Pages() {
    // The margins print in the order top, bottom, left, right, and sections are parted by a bar.
    std::string out;
    for (int32_t i = 0; i < Model().Sections().Count(); ++i) {
      const Section& s = S(i);
      if (i) out += " | ";
      out += std::to_string(s.Page().Width()) + "x" + std::to_string(s.Page().Height()) +
             (s.Page().Landscape() ? " L " : " P ") + std::to_string(s.Margins().Top()) + " " +
             std::to_string(s.Margins().Bottom()) + " " + std::to_string(s.Margins().Left()) + " " +
             std::to_string(s.Margins().Right());
    }
    return out;
  }
  // Turns a letter page by hand: it sets the flag, exchanges width and height and leaves the
  // margins as they are. The numbers are those of OpenSections, so it fits only a section that
  // still has that size.
  void Turn(int32_t section) {
    Section& s = S(section);
    s.Page().SetLandscape(true);
    s.Page().SetWidth(15840);
    s.Page().SetHeight(12240);
  }

  // Keeps the last values, tab and callbacks the commands handed over. It lives through all the
  // cases of a test, hence the calls to Clear between them.
  testing::RecordingDialogRequests dialogs_;
};

TEST_F(PageSetupTest, TheDialogOffersTheSectionsTheSelectionReaches) {
  struct Case {
    int32_t sections;
    int32_t start;
    int32_t end;
    A apply;
    SectionPropertiesApplyTypes available;
  };
  // A single section offers only the whole document. With two, a caret or a range inside one
  // section offers that section, and a range from 1 to 5 crosses the break and offers the selected
  // sections instead.
  const Case cases[] = {
      {1, 1, 1, A::WholeDocument, {A::WholeDocument}},
      {2, 1, 1, A::CurrentSection, {A::WholeDocument, A::CurrentSection}},
      {2, 4, 5, A::CurrentSection, {A::WholeDocument, A::CurrentSection}},
      {2, 1, 5, A::SelectedSections, {A::WholeDocument, A::SelectedSections}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sections) + " " + std::to_string(c.start));
    OpenSections(c.sections);
    Select(c.start, c.end);
    dialogs_.Clear();
    ShowPageSetupFormCommand(Control()).Execute();
    ASSERT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowPageSetupForm"}));
    EXPECT_EQ(dialogs_.page_setup.apply_type, c.apply);
    EXPECT_TRUE(dialogs_.page_setup.available_apply_type == c.available);
    EXPECT_EQ(dialogs_.page_setup_tab, PageSetupFormInitialTabPage::Margins);
  }
  // These two commands open the same form and differ in the page it starts on.
  ShowPagePaperSetupFormCommand(Control()).Execute();
  EXPECT_EQ(dialogs_.page_setup_tab, PageSetupFormInitialTabPage::Paper);
  ShowPageMarginsSetupFormCommand(Control()).Execute();
  EXPECT_EQ(dialogs_.page_setup_tab, PageSetupFormInitialTabPage::Margins);
}

TEST_F(PageSetupTest, AnAcceptedDialogIsOneStepAndWholeDocumentReachesEverySection) {
  OpenSections(2);
  // Makes the sections differ in one margin, so the test can tell a value written to both from one
  // left alone.
  S(1).Margins().SetTop(720);
  Select(1, 1);
  ShowPageSetupFormCommand show(Control());
  const int32_t index = Model().History().CurrentIndex();
  show.Execute();
  EXPECT_TRUE(dialogs_.page_setup.top_margin.HasValue()) << "a caret reads its own section";
  // Cancel: the callback is never called.
  EXPECT_EQ(Model().History().CurrentIndex(), index);
  // Starts from the offered values, whose apply type for a caret is the current section. Only the
  // left margin is edited, so only the first section may change.
  PageSetupInfo accepted = dialogs_.page_setup;
  accepted.left_margin = 1000;
  dialogs_.page_setup_callback(accepted);
  EXPECT_EQ(Model().History().CurrentIndex() - index, 1);
  EXPECT_EQ(Pages(), "12240x15840 P 1440 1440 1000 1440 | 12240x15840 P 720 1440 1440 1440");
  Model().History().Undo();
  EXPECT_EQ(Pages(), "12240x15840 P 1440 1440 1440 1440 | 12240x15840 P 720 1440 1440 1440");
  // Over both sections the differing top margin arrives empty; the whole document changes both.
  Select(1, 5);
  dialogs_.Clear();
  // The same command object is run again and has to read the new selection, not the values of its
  // first run.
  show.Execute();
  EXPECT_TRUE(dialogs_.page_setup.top_margin.IsNull());
  accepted = dialogs_.page_setup;
  accepted.apply_type = A::WholeDocument;
  // The top margin stays empty in the accepted values, and an empty value leaves each section its
  // own: 1440 and 720 survive while both right margins become 900.
  accepted.right_margin = 900;
  dialogs_.page_setup_callback(accepted);
  EXPECT_EQ(Pages(), "12240x15840 P 1440 1440 1440 900 | 12240x15840 P 720 1440 1440 900");
  Model().History().Undo();
  // Accepted while a header is edited, the whole document still means every section.
  S(0).Headers().Add(RichEditHeaderFooterType::Odd);
  // The selection now lies in the header's own piece table and not in the main text, so the
  // sections can't be found from positions in the main story alone.
  Model().Selections().SetActivePieceTable(S(0).InnerOddPageHeader()->PieceTable(), &S(0));
  dialogs_.Clear();
  ShowPageSetupFormCommand in_header(Control());
  in_header.Execute();
  ASSERT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowPageSetupForm"}));
  // Only the bottom margin is changed: the others are left empty.
  accepted = PageSetupInfo();
  accepted.apply_type = A::WholeDocument;
  accepted.bottom_margin = 800;
  dialogs_.page_setup_callback(accepted);
  EXPECT_EQ(Pages(), "12240x15840 P 1440 800 1440 1440 | 12240x15840 P 720 800 1440 1440");
}

// The gallery works in inches, 1440 twips each, in the order top, bottom, left, right as a
// portrait page has them. On a landscape page the two pairs change places, both on reading and on
// writing.
TEST_F(PageSetupTest, MarginsGalleryReadsAndWritesTheMarginsAsThePageShowsThem) {
  OpenSections(1);
  Turn(0);
  Section& s = S(0);
  s.Margins().SetTop(1440);
  s.Margins().SetBottom(1440);
  s.Margins().SetLeft(2880);
  s.Margins().SetRight(2880);
  Select(1, 1);
  ProcessPageMarginsGalleryCommand gallery(Control());
  // The stored top and bottom are 1440 and the sides 2880, so the turned reading is 2, 2, 1, 1.
  EXPECT_EQ(gallery.GetCurrentMargins(), (ProcessPageMarginsGalleryCommand::Margins{2, 2, 1, 1}));
  const int32_t index = Model().History().CurrentIndex();
  // Writing turns the values back: the first pair goes to left and right as 1440, the second to
  // top and bottom as 2880.
  gallery.SetMargins({1, 1, 2, 2});
  EXPECT_EQ(Model().History().CurrentIndex() - index, 1);
  EXPECT_EQ(Pages(), "15840x12240 L 2880 2880 1440 1440");
  // Read and written back unchanged, a landscape page's margins stay.
  gallery.SetMargins(gallery.GetCurrentMargins());
  EXPECT_EQ(Pages(), "15840x12240 L 2880 2880 1440 1440");
  // Two decimals, from whole twips: 1134 is 0.7875 inch, 1130 is 0.7847.
  s.Page().SetLandscape(false);
  // The page is no longer landscape, so top and bottom are read straight into the first two
  // values.
  s.Margins().SetTop(1134);
  s.Margins().SetBottom(1130);
  const auto read = gallery.GetCurrentMargins();
  EXPECT_FLOAT_EQ(read[0], 0.79F);
  EXPECT_FLOAT_EQ(read[1], 0.78F);
}

TEST_F(PageSetupTest, MarginsTheSectionsDifferOnReadZeroAndDisabledGalleriesReadNothing) {
  OpenSections(2);
  S(1).Margins().SetTop(720);
  Select(1, 5);
  ProcessPageMarginsGalleryCommand margins(Control());
  // The tops are 1440 and 720, and a margin without a common value reads 0, while the three equal
  // ones read 1 inch.
  EXPECT_EQ(margins.GetCurrentMargins(), (ProcessPageMarginsGalleryCommand::Margins{0, 1, 1, 1}));
  // The galleries open no dialog: a control without dialogs has them too.
  Control().SetDialogRequests(nullptr);
  EXPECT_EQ(margins.GetCurrentMargins(), (ProcessPageMarginsGalleryCommand::Margins{0, 1, 1, 1}));
  // The dialog command, unlike the galleries, depends on the control having dialogs and turns off
  // entirely without them.
  EXPECT_EQ(UiState(*std::make_unique<ShowPageSetupFormCommand>(Control())), "- - -");
  Control().SetDialogRequests(&dialogs_);
  ProcessPaperSizeGalleryCommand paper(Control());
  EXPECT_EQ(paper.GetCurrentPaperKind(), RichEditPaperKind::Letter);
  // From here on both galleries are disabled. Their reads return zeros and Custom, and leave no
  // state for the writes below.
  Control().Options().DocumentCapabilities()->Set(DocumentCapabilityOption::Sections,
                                                  DocumentCapability::Disabled);
  EXPECT_EQ(margins.GetCurrentMargins(), (ProcessPageMarginsGalleryCommand::Margins{0, 0, 0, 0}));
  EXPECT_EQ(paper.GetCurrentPaperKind(), RichEditPaperKind::Custom);
  // Without a state kept by a read, a choice changes nothing.
  const std::string before = Pages();
  const int32_t index = Model().History().CurrentIndex();
  // A write relies on the read before it, so after a disabled read it must add neither a change
  // nor an undo step.
  margins.SetMargins({2, 2, 2, 2});
  paper.SetPaperKind(RichEditPaperKind::A4);
  EXPECT_EQ(Pages(), before);
  EXPECT_EQ(Model().History().CurrentIndex(), index);
}

TEST_F(PageSetupTest, PaperSizeGalleryStoresTheSizeTurnedWithThePage) {
  OpenSections(2);
  Turn(1);
  const Size a4 = PaperSizeCalculator::CalculatePaperSize(RichEditPaperKind::A4);
  ProcessPaperSizeGalleryCommand paper(Control());
  // The caret is in the second section, the one that was turned.
  Select(4, 4);
  EXPECT_EQ(paper.GetCurrentPaperKind(), RichEditPaperKind::Letter);
  const int32_t index = Model().History().CurrentIndex();
  paper.SetPaperKind(RichEditPaperKind::A4);
  EXPECT_EQ(Model().History().CurrentIndex() - index, 1);
  EXPECT_EQ(S(1).Page().PaperKind(), RichEditPaperKind::A4);
  // A4 is calculated upright, so the landscape section takes its height as the width and its width
  // as the height.
  EXPECT_EQ(S(1).Page().Width(), a4.cy);
  EXPECT_EQ(S(1).Page().Height(), a4.cx);
  EXPECT_EQ(S(0).Page().PaperKind(), RichEditPaperKind::Letter) << "the other section stays";
  // Custom keeps the size.
  EXPECT_EQ(paper.GetCurrentPaperKind(), RichEditPaperKind::A4);
  // Custom names no size of its own, so only the kind changes and the width stays that of A4.
  paper.SetPaperKind(RichEditPaperKind::Custom);
  EXPECT_EQ(S(1).Page().PaperKind(), RichEditPaperKind::Custom);
  EXPECT_EQ(S(1).Page().Width(), a4.cy);
}

TEST_F(PageSetupTest, OrientationIsCheckedOnlyWhenEverySelectedSectionHasIt) {
  OpenSections(2);
  Turn(1);
  SetPortraitPageOrientationCommand portrait(Control());
  SetLandscapePageOrientationCommand landscape(Control());
  struct Case {
    int32_t start;
    int32_t end;
    const char* portrait;
    const char* landscape;
  };
  // The first section is portrait and the second landscape. A selection over both checks neither
  // command.
  const Case cases[] = {{1, 1, "enabled visible checked", "enabled visible -"},
                        {4, 4, "enabled visible -", "enabled visible checked"},
                        {1, 5, "enabled visible -", "enabled visible -"}};
  for (const Case& c : cases) {
    Select(c.start, c.end);
    EXPECT_EQ(UiState(portrait), c.portrait) << c.start;
    EXPECT_EQ(UiState(landscape), c.landscape) << c.start;
  }
  // The page turns, the margins stay; one undo step.
  Select(1, 5);
  // A top margin unlike the others would show up in another place if the margins turned with the
  // page.
  S(0).Margins().SetTop(500);
  // The snapshot RunChecked compares holds only text and paragraph formatting, so the page sizes
  // are checked by Pages afterwards. The second section is landscape already and must not be
  // turned a second time.
  RunChecked(landscape);
  EXPECT_EQ(Pages(), "15840x12240 L 500 1440 1440 1440 | 15840x12240 L 1440 1440 1440 1440");
}

TEST_F(PageSetupTest, PaperKindCommandReportsTheSectionRuleAndCannotRun) {
  OpenSections(1);
  Select(1, 1);
  ChangeSectionPaperKindCommand command(Control());
  EXPECT_EQ(UiState(command), "enabled visible -");
  // This state has not been through UpdateUIState, so the paper kind it carries comes from its
  // creation.
  const auto state = command.CreateDefaultCommandUIState();
  EXPECT_EQ(static_cast<ValueBasedCommandUIState<RichEditPaperKind>&>(*state).Value(),
            RichEditPaperKind::Letter);
  // Execute has to throw; reaching the line after it counts as a failure.
  try {
    command.Execute();
    ADD_FAILURE() << "no exception";
  } catch (const NotImplemented& e) {
    EXPECT_STREQ(e.what(), "Not implemented");
  }
  // The command follows the capability for sections, and hiding that turns every flag off.
  Control().Options().DocumentCapabilities()->Set(DocumentCapabilityOption::Sections,
                                                  DocumentCapability::Hidden);
  EXPECT_EQ(UiState(command), "- - -");
}

TEST(PaperKindLists, DefaultAndFullListsInTheirOrder) {
  using K = RichEditPaperKind;
  EXPECT_EQ(
      ChangeSectionPaperKindCommand::DefaultPaperKindList(),
      (std::vector<K>{K::Letter, K::Legal, K::Folio, K::A4, K::B5, K::Executive, K::A5, K::A6}));
  const std::vector<K>& full = ChangeSectionPaperKindCommand::FullPaperKindList();
  ASSERT_EQ(full.size(), 116U);
  EXPECT_EQ(full.front(), K::Letter);
  EXPECT_EQ(full.back(), K::PrcEnvelopeNumber10Rotated);
  // At index 46 the kind's value is one more than the index, and at index 47 it is three more,
  // because 48 and 49 are skipped.
  EXPECT_EQ(static_cast<int>(full[46]), 47);
  EXPECT_EQ(static_cast<int>(full[47]), 50) << "the two reserved kinds are left out";
}

TEST_F(PageSetupTest, ColumnsAndLineNumberingDialogsApplyOrRefuseAStateWithoutAValue) {
  OpenSections(2);
  Select(1, 1);
  ShowLineNumberingFormCommand numbering(Control());
  EXPECT_FALSE(numbering.ShowsModalDialog());
  numbering.Execute();
  ASSERT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowLineNumberingForm"}));
  // Edits a copy of the offered values, as the form would, and gives it back through the callback.
  LineNumberingInfo info = dialogs_.line_numbering;
  info.step = 5;
  const int32_t index = Model().History().CurrentIndex();
  dialogs_.line_numbering_callback(info);
  EXPECT_EQ(Model().History().CurrentIndex() - index, 1);
  EXPECT_EQ(S(0).LineNumbering().Step(), 5);
  // The caret is in the first section, so the second keeps its step of 0.
  EXPECT_EQ(S(1).LineNumbering().Step(), 0);

  ShowColumnsSetupFormCommand columns(Control());
  EXPECT_TRUE(columns.ShowsModalDialog());
  dialogs_.Clear();
  columns.Execute();
  ASSERT_EQ(dialogs_.Requests(), (std::vector<std::string>{"ShowColumnsSetupForm"}));
  EXPECT_EQ(dialogs_.columns_info.ApplyType(), A::CurrentSection);
  ColumnsInfoUI two = dialogs_.columns_info;
  // Replaces the offered current section, so the two columns must reach both sections.
  two.SetApplyType(A::WholeDocument);
  two.ChangeColumnCount(2);
  dialogs_.columns_callback(two);
  EXPECT_EQ(S(0).Columns().ColumnCount(), 2);
  EXPECT_EQ(S(1).Columns().ColumnCount(), 2);

  // Run with a state that carries no value, the accepted value raises the internal error.
  for (Command* command : std::vector<Command*>{&numbering, &columns}) {
    dialogs_.Clear();
    DefaultCommandUIState plain;
    // The dialog is still requested with such a state. The missing value matters only when the
    // callback tries to store the accepted one.
    command->ForceExecute(plain);
    const std::string before = Pages();
    try {
      if (command == &numbering)
        dialogs_.line_numbering_callback(info);
      else
        dialogs_.columns_callback(two);
      ADD_FAILURE() << "no exception";
    } catch (const RichEditException& e) {
      EXPECT_STREQ(e.what(), "An internal error occurred");
    }
    // The exception must leave the pages as they were.
    EXPECT_EQ(Pages(), before);
  }
}

TEST(PageSetupCommandTexts, IdentifiersCaptionsDescriptionsAndImages) {
  // The commands that open the form on a given page have no description of their own, and each
  // shares its image with the gallery command for the same setting. An empty string is compared
  // like any other text, so a command that starts to report something here fails the test.
  const testing::CommandTexts cases[] = {
      {Make<ShowPageSetupFormCommand>, RichEditCommandId::ShowPageSetupForm, u"Page Setup",
       u"Show the Page Setup dialog box.", u"Setup\\PageSetup.png"},
      {Make<ShowPageMarginsSetupFormCommand>, RichEditCommandId::ShowPageMarginsSetupForm,
       u"Custom M&argins...", u"", u"Pages\\PageMargins.png"},
      {Make<ShowPagePaperSetupFormCommand>, RichEditCommandId::ShowPagePaperSetupForm,
       u"More P&aper Sizes...", u"", u"Pages\\PaperSize.png"},
      {Make<ProcessPaperSizeGalleryCommand>, RichEditCommandId::None, u"Size", u"",
       u"Pages\\PaperSize.png"},
      {Make<ProcessPageMarginsGalleryCommand>, RichEditCommandId::None, u"Margins", u"",
       u"Pages\\PageMargins.png"},
      {Make<ChangeSectionPaperKindCommand>, RichEditCommandId::ChangeSectionPaperKind, u"Size",
       u"Choose a paper size for the current section.", u""},
      {Make<SetPortraitPageOrientationCommand>, RichEditCommandId::SetPortraitPageOrientation,
       u"Portrait", u"", u"Pages\\PageOrientationPortrait.png"},
      {Make<SetLandscapePageOrientationCommand>, RichEditCommandId::SetLandscapePageOrientation,
       u"Landscape", u"", u"Pages\\PageOrientationLandscape.png"},
      {Make<ShowColumnsSetupFormCommand>, RichEditCommandId::ShowColumnsSetupForm,
       u"More &Columns...", u"Show the Columns dialog box to customize column widths.",
       u"Format\\Columns.png"},
      {Make<ShowLineNumberingFormCommand>, RichEditCommandId::ShowLineNumberingForm,
       u"&Line Numbering Options...", u"Line Numbering Options...", u""},
  };
  testing::ExpectCommandTexts(cases);
}

}  // namespace
}  // namespace qw
