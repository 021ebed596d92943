/*
 * Checks the commands that switch lists on and off, change a paragraph's level, shift a list's
 * indents and open the numbering dialog. A test lays out a short text, selects by log position,
 * runs a command and compares the string from Lists, which gives each paragraph's list, level and
 * left indent. Most changes go through RunChecked, which also proves the number of undo steps and
 * leaves the command's result in place. The layout is rebuilt after edits where a later command
 * has to find paragraphs in it. The dialog tests put a recording object in the place of the real
 * form.
 */
#include "commands/formatting/numbering_list_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/utf.h"
#include "formatting_fixture.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/list_level_properties.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list_level.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "recording_dialog_requests.h"

namespace qw {
namespace {

using testing::Factory;
using testing::Make;

using testing::FormattingTest;

// Adds to the formatting fixture what list tests need: a text laid out with chosen indents,
// selections of several items, and a compact dump of list membership.
class ListCommandsTest : public FormattingTest {
 protected:
  // Fixes the default tab width at 720, which the expected indents build on, and gives paragraph i
  // the left indent lefts[i]. The vector may be shorter than the text, and the paragraphs past its
  // end keep their indent, but it must not be longer. The layout comes last so that it shows these
  // indents.
  void OpenLaidOut(std::u16string_view text, const std::vector<int32_t>& lefts = {}) {
    Open(text);
    Model().DocumentSettings().SetDefaultTabWidth(720);
    for (size_t i = 0; i < lefts.size(); ++i)
      Story().Paragraphs()[static_cast<int32_t>(i)]->ParagraphProperties().SetLeftIndent(lefts[i]);
    Relayout();
  }
  // Adds a further range to the current selection, so a test can select separate paragraphs. The
  // order of the calls is kept apart from the document order on purpose of the caller: Select
  // first, then AddItem.
  void AddItem(int32_t start, int32_t end) {
    auto item = std::make_unique<SelectionItem>(&Story());
    item->SetStart(start);
    item->SetEnd(end);
    GetSelection().AddSelection(std::move(item));
  }
  // Per paragraph: "-" outside lists, else a letter per list (in order of first use) and the
  // level, with "@left" for the paragraph's left indent.
  std::string Lists() const {
    // Maps a numbering list index to its letter. Letters hide the real indexes, which depend on
    // how many lists were made before: indexes 5, 2, 5 read a, b, a.
    std::map<int32_t, char> names;
    std::string out;
    const ParagraphCollection& paragraphs = Story().Paragraphs();
    for (int32_t i = 0; i < paragraphs.Count(); ++i) {
      const Paragraph& p = *paragraphs[i];
      if (i) out += " ";
      if (p.IsInList()) {
        // The letter is worked out before the insertion, so the first list gets 'a'. For a list
        // already named, emplace inserts nothing and returns the existing entry with its letter.
        auto [it, added] =
            names.emplace(p.GetNumberingListIndex(), static_cast<char>('a' + names.size()));
        out += it->second + std::to_string(p.GetListLevelIndex());
      } else {
        out += "-";
      }
      out += "@" + std::to_string(p.LeftIndent());
    }
    return out;
  }
  // Goes from the paragraph's numbering list to the abstract list that holds the levels. The
  // paragraph must be in a list, since its list index is used as it is.
  AbstractNumberingList& ListOf(int32_t paragraph) {
    return Model()
        .Numbering()
        .NumberingLists()[Story().Paragraphs()[paragraph]->GetNumberingListIndex()]
        ->AbstractNumberingList();
  }
};

TEST_F(ListCommandsTest, BulletsOnALoneParagraphAndBack) {
  struct Case {
    int32_t left;
    const char* listed;
    int32_t level0_left;
    int32_t original_left;
  };
  // The list's left indent is the paragraph's own plus 720: 0 gives 720 and 1440 gives 2160. The
  // original left indent of the level stays 720 in both cases.
  const Case cases[] = {{0, "a0@720", 720, 720}, {1440, "a0@2160", 2160, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    OpenLaidOut(u" \titem", {c.left});
    Select(3, 3);
    ToggleBulletedListCommand bullets(Control());
    EXPECT_EQ(UiState(bullets), "enabled visible -");
    RunChecked(bullets);
    EXPECT_EQ(Lists(), c.listed);
    EXPECT_EQ(testing::StoryText(Story()), u"item¶") << "the leading white space goes";
    EXPECT_EQ(ListOf(0).Level(0).MergedParagraphFormatting().left_indent, c.level0_left);
    EXPECT_EQ(ListOf(0).Level(0).ListLevelProperties().OriginalLeftIndent(), c.original_left);
    // The space and the tab are gone, so position 1 now lies inside "item".
    Select(1, 1);
    EXPECT_EQ(UiState(bullets), "enabled visible checked");
    RunChecked(bullets);
    // Switching the list off brings back the indent the paragraph had before, not the list's.
    EXPECT_EQ(Lists(), "-@" + std::to_string(c.left));
  }
}

TEST_F(ListCommandsTest, ANeighbourOfTheSameKindIsContinuedAnotherKindIsNot) {
  OpenLaidOut(u"one\rtwo");
  Select(1, 1);
  ToggleBulletedListCommand bullets(Control());
  bullets.Execute();
  Relayout();
  // "one" and its mark take positions 0 to 3, so 5 is in the second paragraph.
  Select(5, 5);
  ToggleBulletedListCommand more(Control());
  RunChecked(more);
  EXPECT_EQ(Lists(), "a0@720 a0@720");
  // RunChecked leaves its command redone, so this takes the second paragraph out of the list again
  // while the first keeps its bullet. Numbering next to that bullet must then start a list of its
  // own, "b".
  Model().History().Undo();
  Relayout();
  ToggleSimpleNumberingListCommand numbering(Control());
  RunChecked(numbering);
  EXPECT_EQ(Lists(), "a0@720 b0@720");
}

// Typing a list as people do: the list is switched on in the first item and Enter makes each
// next one, which stays in the list with the item it was split from; Enter on the empty item
// after the last ends the list for it and the paragraph it makes. Each Enter is one undo step.
TEST_F(ListCommandsTest, EnterInATypedListItemContinuesTheListAndOnAnEmptyItemEndsIt) {
  // A null fourth_number marks a list whose item text is not compared, as for bullets.
  struct Case {
    const char* name;
    Factory make;
    const char16_t* fourth_number;
  };
  const Case cases[] = {{"bullets", &Make<ToggleBulletedListCommand>, nullptr},
                        {"numbering", &Make<ToggleSimpleNumberingListCommand>, u"4."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenLaidOut(u"");
    Press("Type:First item");
    c.make(Control())->Execute();
    Relayout();
    Press("Enter");
    Press("Type:Second item");
    const std::u16string before_enter = Snapshot();
    Press("Enter");
    // A single Undo has to take back both the new paragraph and its list membership. Enter is then
    // pressed again to go on from the same place.
    Model().History().Undo();
    Relayout();
    EXPECT_EQ(Snapshot(), before_enter) << "Enter is undone as one step";
    Press("Enter");
    Press("Type:third item");
    Press("Enter");
    Press("Type:Fourth");
    EXPECT_EQ(testing::StoryText(Story()), u"First item¶Second item¶third item¶Fourth¶");
    EXPECT_EQ(Lists(), "a0@720 a0@720 a0@720 a0@720");
    if (c.fourth_number != nullptr) {
      EXPECT_EQ(Story().Paragraphs()[3]->GetNumberingListText(), c.fourth_number);
    }
    // This Enter splits "Fourth" and makes an empty fifth item. The next one, pressed in that
    // empty item, ends the list there and adds a sixth paragraph, so the last two read "-@0".
    Press("Enter");
    EXPECT_EQ(Lists(), "a0@720 a0@720 a0@720 a0@720 a0@720") << "the new item is in the list";
    Press("Enter");
    EXPECT_EQ(Lists(), "a0@720 a0@720 a0@720 a0@720 -@0 -@0") << "an empty item ends the list";
  }
}

// Applies a list to several paragraphs at once, where each one's level follows from its place in
// the layout rather than from a single level for all.
TEST_F(ListCommandsTest, LevelsComeFromWhereTheTextStarts) {
  struct Case {
    const char16_t* text;
    std::vector<int32_t> lefts;
    Factory make;
    const char* lists;
  };
  // With simple numbering a paragraph at 1440 lands on level 2, whose left indent is 2160, three
  // times 720. The multilevel list has its own indents, so there a paragraph at 720 lands on level
  // 2 with 1224. The empty paragraph in the third case stays out of the list.
  const Case cases[] = {
      {u"a\rb\rc", {0, 0, 0}, Make<ToggleSimpleNumberingListCommand>, "a0@720 a0@720 a0@720"},
      {u"a\rb", {0, 1440}, Make<ToggleSimpleNumberingListCommand>, "a0@720 a2@2160"},
      {u"a\r\rb", {0, 0, 720}, Make<ToggleMultiLevelListCommand>, "a0@360 -@0 a2@1224"},
  };
  for (const Case& c : cases) {
    OpenLaidOut(c.text, c.lefts);
    Select(0, Story().DocumentEndLogPosition());
    std::unique_ptr<Command> command = c.make(Control());
    SCOPED_TRACE(Utf16ToUtf8(command->GetMenuCaption()) + " over " + Utf16ToUtf8(c.text));
    RunChecked(*command);
    EXPECT_EQ(Lists(), c.lists);
  }
}

// The last paragraph hidden whole shows no box: its place in the layout is looked up past the
// boxes of the row it falls into, so it has no level to take and stays out of the list while the
// paragraphs before it join it.
TEST_F(ListCommandsTest, AParagraphWithoutABoxOfItsOwnStaysOutOfTheList) {
  OpenLaidOut(u"a\rb\rc");
  const Paragraph& hidden = *Story().Paragraphs()[2];
  // The range includes the last run, so the paragraph mark is hidden along with the text. Leaving
  // the mark visible would still give the paragraph a box.
  for (int32_t run = hidden.FirstRunIndex(); run <= hidden.LastRunIndex(); ++run)
    Story().Run(run)->CharacterProperties().SetHidden(true);
  Relayout();
  Select(0, Story().DocumentEndLogPosition());
  ToggleMultiLevelListCommand multilevel(Control());
  RunChecked(multilevel);
  EXPECT_EQ(Lists(), "a0@360 a0@360 -@0");
}

// Unlike the bullets command, this one does not report itself as checked inside its own list, and
// running it again applies a list instead of removing it.
TEST_F(ListCommandsTest, MultilevelListIsNeverCheckedAndReapplies) {
  OpenLaidOut(u"a\rb");
  Select(0, 3);
  ToggleMultiLevelListCommand multilevel(Control());
  RunChecked(multilevel);
  EXPECT_EQ(UiState(multilevel), "enabled visible -");
  Relayout();
  RunChecked(multilevel);
  // Only the first paragraph's letter and level are compared. Letters follow first use, so "a0"
  // says that it is in some list at level 0, not that the list is the same as before.
  EXPECT_EQ(Lists().substr(0, 2), "a0");
}

TEST_F(ListCommandsTest, ItemsInReverseOrderAreTakenInDocumentOrder) {
  OpenLaidOut(u"one\rtwo\rthree");
  // Selects inside "three", which starts at position 8; the item added next lies in "one". The
  // ranges are therefore in reverse document order, and "two" between them must stay untouched.
  Select(9, 10);
  AddItem(0, 1);
  ToggleBulletedListCommand bullets(Control());
  RunChecked(bullets);
  EXPECT_EQ(Lists(), "a0@720 -@0 a0@720");
}

// Moves one item through the levels, whose left indents grow by 720 each: level 1 has 1440 and
// level 8 has 720 * 9 = 6480.
TEST_F(ListCommandsTest, LevelStepsStopAtTheFirstAndTheLastLevel) {
  OpenLaidOut(u"one\rtwo");
  Select(0, 5);
  ToggleBulletedListCommand bullets(Control());
  bullets.Execute();
  Select(4, 4);
  IncrementNumerationFromParagraphCommand down(Control());
  RunChecked(down);
  EXPECT_EQ(Lists(), "a0@720 a1@1440");
  DecrementNumerationFromParagraphCommand up(Control());
  RunChecked(up);
  // The item is back on level 0, so a further step up must leave no entry in the history.
  RunChecked(up, 0);
  EXPECT_EQ(Lists(), "a0@720 a0@720");
  // Eight steps take the item from level 0 to level 8, the last one; the ninth, checked below,
  // makes no undo step.
  for (int32_t i = 0; i < 8; ++i) down.Execute();
  EXPECT_EQ(Lists(), "a0@720 a8@6480");
  RunChecked(down, 0);
}

TEST_F(ListCommandsTest, ListIndentMovesEveryLevel) {
  OpenLaidOut(u"one");
  Select(0, 0);
  ToggleBulletedListCommand bullets(Control());
  bullets.Execute();
  // Reads the indents from the list's levels and not from the paragraph, because these commands
  // change the list itself.
  auto lefts = [this] {
    return std::to_string(ListOf(0).Level(0).MergedParagraphFormatting().left_indent) + " " +
           std::to_string(ListOf(0).Level(1).MergedParagraphFormatting().left_indent);
  };
  // Level 0: left 720, hanging 360, so its text starts at 360; the next stop is 720.
  IncrementNumerationParagraphIndentCommand increment(Control());
  increment.Execute();
  // The text start moves from 360 to 720, so each level gains the same 360: 720 becomes 1080 and
  // 1440 becomes 1800.
  EXPECT_EQ(lefts(), "1080 1800");
  Model().History().Undo();
  EXPECT_EQ(lefts(), "720 1440") << "one undo step";
  DecrementNumerationParagraphIndentCommand decrement(Control());
  decrement.Execute();
  // From 720 again, the text start drops from 360 to 0 and the levels lose 360 each.
  EXPECT_EQ(lefts(), "360 1080");
  decrement.Execute();
  EXPECT_EQ(lefts(), "360 1080") << "at text position 0 nothing changes";
}

TEST_F(ListCommandsTest, TheDialogsListIsAlwaysANewList) {
  OpenLaidOut(u"one\rtwo");
  Select(0, 0);
  ToggleBulletedListCommand bullets(Control());
  bullets.Execute();
  Relayout();
  Select(5, 5);
  InsertListFormCommand form(Control(), ListOf(0), 3, InsertListMode::ChangeLevelIndex);
  RunChecked(form);
  // The neighbour's own list served as the template, yet the second paragraph gets the new list
  // "b". Level 3 has the left indent 720 * 4 = 2880.
  EXPECT_EQ(Lists(), "a0@720 b3@2880");
}

// The Bullets and Numbering dialog as the control's form would be: it receives the selected
// paragraphs and applies its choice itself, a list through the form's insert command, no list
// through the delete command.
class ApplyingNumberingDialog : public testing::RecordingDialogRequests {
 public:
  ApplyingNumberingDialog() {
    Handle<NumberingListRequest>([this](NumberingListRequest& request) {
      // The request is recorded before the choice is applied, so the test sees the paragraphs as
      // the dialog received them.
      RecordNumberingList(request);
      if (apply) apply();
    });
  }
  // The user's choice, run while the dialog request is handled. Left empty, it acts as a cancelled
  // dialog.
  std::function<void()> apply;
};

TEST_F(ListCommandsTest, NumberingDialogGetsTheSelectedParagraphsAndAppliesItsChoiceInOneStep) {
  OpenLaidOut(u"one\rtwo\rthree");
  ToggleBulletedListCommand bullets(Control());
  Select(0, 0);
  bullets.Execute();
  Relayout();
  ApplyingNumberingDialog dialog;
  Control().SetDialogRequests(&dialog);
  // Taken from the first paragraph, which neither case selects, so it stays in its list throughout
  // the loop.
  AbstractNumberingList& template_list = ListOf(0);
  struct Case {
    const char* name;
    bool delete_numeration;
    const char* lists;
  };
  const Case cases[] = {{"a list", false, "a0@720 b1@1440 b1@1440"},
                        {"no list", true, "a0@720 -@0 -@0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.Clear();
    // The lambda refers to the loop's current case, so it is set anew in each round and cleared
    // after the loop.
    dialog.apply = [&] {
      if (c.delete_numeration) {
        DeleteNumerationFromParagraphCommand(Control()).Execute();
      } else {
        InsertListFormCommand(Control(), template_list, 1, InsertListMode::ChangeLevelIndex)
            .Execute();
      }
    };
    // Reaches from "two" into "three". The second case starts from the result of the first and
    // takes both paragraphs out of their new list.
    Select(5, 10);
    ShowNumberingListFormCommand show(Control());
    EXPECT_EQ(UiState(show), "enabled visible -");
    RunChecked(show);
    // One request, although RunChecked also undid and redid the step: the history replays the
    // change and does not run the command again.
    EXPECT_EQ(dialog.Requests(), (std::vector<std::string>{"ShowNumberingListForm"}));
    ASSERT_EQ(dialog.numbering_paragraphs.size(), 2U);
    EXPECT_EQ(dialog.numbering_paragraphs[0], Story().Paragraphs()[1]);
    EXPECT_EQ(dialog.numbering_paragraphs[1], Story().Paragraphs()[2]);
    EXPECT_FALSE(dialog.numbering_callback) << "the dialog applies its choice itself";
    EXPECT_EQ(Lists(), c.lists);
  }
  // A cancelled dialog applies nothing and leaves no undo step.
  dialog.apply = nullptr;
  const std::u16string before = Snapshot();
  const int32_t index = Model().History().CurrentIndex();
  ShowNumberingListFormCommand(Control()).Execute();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Model().History().CurrentIndex(), index);
  // The dialog is a local object, so the control must let go of it before the test returns.
  Control().SetDialogRequests(nullptr);
}

TEST_F(ListCommandsTest, NumberingDialogStateFollowsTheListKindsDialogsAndProtection) {
  OpenLaidOut(u"one\rtwo");
  testing::RecordingDialogRequests dialog;
  Control().SetDialogRequests(&dialog);
  using C = DocumentCapability;
  struct Case {
    C multi_level;
    C bulleted;
    C simple;
    const char* state;
  };
  // The three list kinds count together. One usable kind is enough to enable the command, one kind
  // that is not hidden is enough to show it, and only three hidden kinds hide it.
  const Case cases[] = {
      {C::Default, C::Default, C::Default, "enabled visible -"},
      {C::Hidden, C::Hidden, C::Hidden, "- - -"},
      {C::Hidden, C::Hidden, C::Enabled, "enabled visible -"},
      {C::Hidden, C::Disabled, C::Hidden, "- visible -"},
      {C::Disabled, C::Disabled, C::Disabled, "- visible -"},
  };
  DocumentCapabilitiesOptions& capabilities = *Control().Options().DocumentCapabilities();
  Select(1, 1);
  for (const Case& c : cases) {
    capabilities.Set(DocumentCapabilityOption::MultiLevel, c.multi_level);
    capabilities.Set(DocumentCapabilityOption::Bulleted, c.bulleted);
    capabilities.Set(DocumentCapabilityOption::Simple, c.simple);
    ShowNumberingListFormCommand show(Control());
    // The three ordinals printed on a failure tell which combination it was.
    EXPECT_EQ(UiState(show), c.state) << static_cast<int>(c.multi_level)
                                      << static_cast<int>(c.bulleted) << static_cast<int>(c.simple);
  }
  for (const auto option : {DocumentCapabilityOption::MultiLevel,
                            DocumentCapabilityOption::Bulleted, DocumentCapabilityOption::Simple})
    capabilities.Set(option, C::Default);
  // Without dialogs the command is hidden; a read-only control disables it.
  dialog.SetSupportsDialogs(false);
  EXPECT_EQ(UiState(*std::make_unique<ShowNumberingListFormCommand>(Control())), "enabled - -");
  dialog.SetSupportsDialogs(true);
  Control().SetReadOnly(true);
  EXPECT_EQ(UiState(*std::make_unique<ShowNumberingListFormCommand>(Control())), "- visible -");
  Control().SetReadOnly(false);
  // Under protection the whole selected paragraphs must be editable.
  RangePermissionInfo alice;
  alice.SetUserName(u"alice");
  // The permission covers positions 0 to 4, that is "one" with its mark, and is given to the user
  // set on the next line. Protection is enforced last, once both are in place.
  Story().Marks().ApplyDocumentPermission(0, 4, alice);
  Model().AuthenticationOptions().SetUserName(u"alice");
  Model().Protection().EnforceDocumentProtection(u"pw");
  ShowNumberingListFormCommand show(Control());
  Select(1, 2);
  EXPECT_TRUE(StateOf(show)->Enabled());
  // Now the selection reaches into "two", which has no permission, so one paragraph that can't be
  // edited is enough to disable the command.
  Select(1, 5);
  EXPECT_FALSE(StateOf(show)->Enabled());
  show.Execute();
  EXPECT_TRUE(dialog.Requests().empty()) << "a disabled command opens no dialog";
  Control().SetDialogRequests(nullptr);
}

TEST(ListCommandTexts, IdentifiersCaptionsDescriptionsAndImages) {
  // The insert commands share captions and descriptions with their toggle commands but report no
  // identifier and no image. Several commands report a bare name as caption, and the comparison
  // expects exactly that.
  const testing::CommandTexts cases[] = {
      {Make<ToggleBulletedListCommand>, RichEditCommandId::ToggleBulletedListItem, u"Bullets",
       u"Start a bulleted list.", u"Format\\ListBullets.png"},
      {Make<ToggleSimpleNumberingListCommand>, RichEditCommandId::ToggleNumberingListItem,
       u"Numbering", u"Start a numbered list.", u"Format\\ListNumbers.png"},
      {Make<ToggleMultiLevelListCommand>, RichEditCommandId::ToggleMultilevelListItem,
       u"Multilevel list", u"Start a multilevel list.", u"Format\\ListMultilevel.png"},
      {Make<InsertBulletListCommand>, RichEditCommandId::None, u"Bullets",
       u"Start a bulleted list.", u""},
      {Make<InsertSimpleListCommand>, RichEditCommandId::None, u"Numbering",
       u"Start a numbered list.", u""},
      {Make<InsertMultiLevelListCommand>, RichEditCommandId::None, u"Multilevel list",
       u"Start a multilevel list.", u""},
      {Make<DeleteNumerationFromParagraphCommand>, RichEditCommandId::None,
       u"DeleteNumerationFromParagraph", u"DeleteNumerationFromParagraph", u""},
      {Make<IncrementNumerationFromParagraphCommand>,
       RichEditCommandId::IncrementNumerationFromParagraph, u"IncrementNumerationFromParagraph",
       u"IncrementNumerationFromParagraph", u""},
      {Make<DecrementNumerationFromParagraphCommand>,
       RichEditCommandId::DecrementNumerationFromParagraph, u"DecrementNumerationFromParagraph",
       u"DecrementNumerationFromParagraph", u""},
      {Make<IncrementNumerationParagraphIndentCommand>, RichEditCommandId::None,
       u"IncrementParagraphLeftIndent", u"IncrementParagraphLeftIndentDescription", u""},
      {Make<DecrementNumerationParagraphIndentCommand>, RichEditCommandId::None,
       u"DecrementParagraphLeftIndent", u"DecrementParagraphLeftIndentDescription", u""},
      {Make<ShowNumberingListFormCommand>, RichEditCommandId::ShowNumberingListForm,
       u"&Bullets and Numbering...", u"Show the Numbered List dialog box.",
       u"Format\\ListBullets.png"},
  };
  testing::ExpectCommandTexts(cases);
}

}  // namespace
}  // namespace qw
