// Enter on hyperlinks, Insert, Tab and Shift+Tab in tables, lists and paragraphs (also over
// laid-out rows), the hyperlink targets, and every edit key over a protected document.
#include "commands/editing/keyboard_commands.h"
#include "commands/tables/tab_key_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/editing/hyperlink_navigation.h"
#include "editing_fixture.h"
#include "layout/boxes/row.h"
#include "layout/position/document_layout_position.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/editing/field_hyperlink_operations.h"
#include "model/formatting/range_permission_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/table.h"
#include "view/core/caret_position.h"
#include "view/core/page_view_info_generator.h"
#include "view/options/rich_edit_control_options_base.h"

namespace qw {
namespace {

using testing::AddList;
using testing::Describe;
using testing::EditingTest;
using testing::EditingViewTest;

// Hyperlinks -----------------------------------------------------------------------------------

class HyperlinkTest : public EditingViewTest {
 protected:
  // "ab {HYPERLINK|cd} ef": the link over "cd"; answers where its result starts.
  int32_t OpenWithLink(const std::u16string& target) {
    Open(u"ab cd ef");
    HyperlinkInfo info;
    if (!target.empty() && target.front() == u'#')
      info.anchor = target.substr(1);
    else
      info.navigate_uri = target;
    FieldHyperlinkOperations(Story()).CreateHyperlink(3, 2, info);
    Story().Marks().CreateBookmark(7, 1, u"there");
    Model().History().Clear();
    Relayout();
    const Field& field = *Story().Fields().GetItem(0);
    return Story().GetFieldResultRunInfo(field).Start().LogPosition();
  }
};

TEST_F(HyperlinkTest, EnterInsideTheResultFollowsTheLinkAndBeforeItInsertsAParagraph) {
  const int32_t result = OpenWithLink(u"https://example.org/a");
  const std::u16string before = Describe(Story());
  Select(result + 1, result + 1);
  Press("Enter");
  EXPECT_EQ(Control().EditLog(), u"click\nopen: https://example.org/a\n");
  EXPECT_EQ(Describe(Story()), before) << "following a link changes nothing";

  OpenWithLink(u"https://example.org/a");
  Select(3, 3);
  EXPECT_FALSE(OpenHyperlinkAtCaretPositionCommand(Control()).CanExecute())
      << "just before the field there is no link to follow";
  EnterKeyCommand enter(Control());
  DefaultCommandUIState state;
  enter.UpdateUIState(state);
  EXPECT_TRUE(state.Enabled()) << "the paragraph child answers";
}

TEST_F(EditingTest, EnterWithoutALinkUnderTheCaretInsertsAParagraph) {
  SetText(u"ab cd");
  HyperlinkInfo info;
  info.navigate_uri = u"https://example.org/a";
  FieldHyperlinkOperations(Story()).CreateHyperlink(3, 2, info);
  Model().History().Clear();
  const int32_t paragraphs = Story().Paragraphs().Count();
  Select(3, 3);
  PressAndCheckUndo("Enter");
  EXPECT_EQ(Story().Paragraphs().Count(), paragraphs + 1);
  EXPECT_EQ(control_->EditLog(), u"");
}

TEST_F(HyperlinkTest, AHandledClickFollowsNothing) {
  const int32_t result = OpenWithLink(u"https://example.org/a");
  Control().SetHyperlinkClickHandled(true);
  Select(result + 1, result + 1);
  Press("Enter");
  EXPECT_EQ(Control().EditLog(), u"click\n");
  EXPECT_EQ(Story().Paragraphs().Count(), 1);
}

TEST_F(HyperlinkTest, OtherTargetsOpenOnlyAfterYes) {
  for (const bool yes : {false, true}) {
    const int32_t result = OpenWithLink(u"file:///tmp/run.sh");
    Control().SetQuestionAnswer(yes);
    Select(result + 1, result + 1);
    Press("Enter");
    const std::u16string question =
        u"question: The link leads to \"file:///tmp/run.sh\", which may start a program. Do you "
        u"want to open it?\n";
    EXPECT_EQ(Control().EditLog(),
              u"click\n" + question + (yes ? u"open: file:///tmp/run.sh\n" : u""))
        << yes;
  }
}

TEST_F(HyperlinkTest, AnAnchorMovesTheCaretToItsBookmark) {
  const int32_t result = OpenWithLink(u"#there");
  Select(result + 1, result + 1);
  Press("Enter");
  EXPECT_EQ(Control().EditLog(), u"click\n");
  const Bookmark& bookmark = *Story().Marks().Bookmarks().FindByName(u"there");
  EXPECT_EQ(GetSelection().Start(), bookmark.Start());
  EXPECT_EQ(GetSelection().Length(), 0);
}

TEST(HyperlinkTargets, OnlyWebAndMailOpenWithoutAsking) {
  struct Case {
    std::u16string target;
    HyperlinkTargetKind kind;
  };
  const Case cases[] = {
      {u"http://example.org", HyperlinkTargetKind::OpenWithoutAsking},
      {u"HTTPS://example.org/x?y", HyperlinkTargetKind::OpenWithoutAsking},
      {u"mailto:someone@example.org", HyperlinkTargetKind::OpenWithoutAsking},
      {u"file:///etc/passwd", HyperlinkTargetKind::AskFirst},
      {u"/usr/bin/xterm", HyperlinkTargetKind::AskFirst},
      {u"javascript:alert(1)", HyperlinkTargetKind::AskFirst},
      {u"httpx://example.org", HyperlinkTargetKind::AskFirst},
      {u"#anchor", HyperlinkTargetKind::InDocument},
      {u"", HyperlinkTargetKind::Refused},
      {u"--help", HyperlinkTargetKind::Refused},
      {u"http://a\nb", HyperlinkTargetKind::Refused},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyHyperlinkTarget(c.target), c.kind)
        << std::string(c.target.begin(), c.target.end());
  EXPECT_EQ(DesktopOpenArguments(u"https://example.org/a b;rm -rf ~"),
            (std::vector<std::string>{"xdg-open", "https://example.org/a b;rm -rf ~"}))
      << "the target is one argument, never a command line";
}

// Insert ---------------------------------------------------------------------------------------

TEST_F(EditingTest, InsertTogglesOvertypeOnlyWhereAllowed) {
  SetText(u"abc");
  ToggleOvertypeCommand toggle(*control_);
  DefaultCommandUIState state;
  toggle.UpdateUIState(state);
  EXPECT_TRUE(state.Enabled());
  EXPECT_FALSE(state.Checked());
  Press("Insert");
  EXPECT_TRUE(control_->Overtype());
  toggle.UpdateUIState(state);
  EXPECT_TRUE(state.Checked()) << "shows the overtype state";
  Press("Insert");
  EXPECT_FALSE(control_->Overtype());
  control_->Options().Behavior()->SetOvertypeAllowed(false);
  toggle.UpdateUIState(state);
  EXPECT_FALSE(state.Enabled());
  Press("Insert");
  EXPECT_FALSE(control_->Overtype()) << "not where overtype is not allowed";
}

// Tab in tables --------------------------------------------------------------------------------

class TabInTableTest : public EditingTest {
 protected:
  // "c1|c2 / c3|c4" before "x".
  void SetUpTable() {
    SetText(u"x");
    InsertTable(Story(), 0, 2, 2);
    for (int32_t i = 3; i >= 0; --i)
      Story().InsertText(Story().Paragraphs()[i]->LogPosition(),
                         u"c" + std::u16string(1, u'1' + i));
    Model().History().Clear();
  }
  Table& TheTable() const {
    return *static_cast<TableCell*>(
                const_cast<CustomTableCell*>(Story().Paragraphs()[0]->GetCellCore()))
                ->Table();
  }
  // The paragraph index where the selection starts.
  int32_t SelectedParagraph() const {
    return Story().FindParagraphIndex(GetSelection().NormalizedStart());
  }
};

TEST_F(TabInTableTest, TabSelectsTheNextCellAndShiftTabThePreviousOne) {
  SetUpTable();
  Select(1, 1);  // in "c1"
  Press("Tab");
  EXPECT_EQ(SelectedParagraph(), 1) << "the whole second cell";
  EXPECT_GT(GetSelection().Length(), 0);
  Press("Tab");
  EXPECT_EQ(SelectedParagraph(), 2) << "the next row's first cell";
  Press("Shift+Tab");
  EXPECT_EQ(SelectedParagraph(), 1);
  EXPECT_EQ(Describe(Story()), u"|c1\u00B6|c2\u00B6|c3\u00B6|c4\u00B6x\u00B6") << "no text changed";
}

TEST_F(TabInTableTest, TabInTheLastCellAppendsARowAsOneUndoStep) {
  SetUpTable();
  Select(10, 10);  // in "c4"
  Press("Tab");
  EXPECT_EQ(TheTable().Rows().Count(), 3);
  EXPECT_EQ(SelectedParagraph(), 4) << "the caret goes into the new row";
  Model().History().Undo();
  EXPECT_EQ(TheTable().Rows().Count(), 2);
  Model().History().Redo();
  EXPECT_EQ(TheTable().Rows().Count(), 3) << "redo appends the row again";
}

TEST_F(TabInTableTest, ShiftTabInTheFirstCellDoesNothing) {
  SetUpTable();
  Select(1, 1);
  Press("Shift+Tab");
  EXPECT_EQ(SelectionText(), "1");
  EXPECT_EQ(Describe(Story()), u"|c1\u00B6|c2\u00B6|c3\u00B6|c4\u00B6x\u00B6");
}

// Tab in paragraphs ----------------------------------------------------------------------------

struct TabCase {
  const char* name;
  std::u16string text;
  int32_t start;
  int32_t end;
  bool own_tab;  // the paragraph holds a tab stop of its own
  bool in_list;
  const char* keys;
  std::u16string expected;
};

TEST_F(EditingTest, TabAndShiftTabInParagraphsAsTheTableSays) {
  const TabCase cases[] = {
      {"Tab at the start of a paragraph indents its first line", u"ab", 0, 0, false, false, "Tab",
       u"~ab\u00B6"},
      {"a second Tab indents the paragraph", u"ab", 0, 0, false, false, "Tab;Tab", u">~ab\u00B6"},
      {"with its own tab stops, a tab", u"ab", 0, 0, true, false, "Tab", u"\tab\u00B6"},
      {"mid-line, a tab", u"ab", 1, 1, false, false, "Tab", u"a\tb\u00B6"},
      {"in an empty paragraph outside lists, a tab", u"", 0, 0, false, false, "Tab", u"\t\u00B6"},
      {"a selection to the paragraph's end moves its left edge", u"ab\rcd", 0, 2, false, false,
       "Tab", u">ab\u00B6cd\u00B6"},
      {"a selection over paragraphs moves all their left edges", u"ab\rcd", 0, 4, false, false,
       "Tab", u">ab\u00B6>cd\u00B6"},
      {"a selection ending inside the line becomes a tab", u"abc", 0, 1, false, false, "Tab",
       u"\tbc\u00B6"},
      {"Shift+Tab at an indented start takes the indent back", u"ab", 0, 0, false, false,
       "Tab;Shift+Tab", u"ab\u00B6"},
      {"Shift+Tab mid-line, a tab", u"ab", 1, 1, false, false, "Shift+Tab", u"a\tb\u00B6"},
      {"Tab in a list's first paragraph moves the list's indent", u"ab", 0, 0, false, true, "Tab",
       u"#>ab\u00B6"},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    if (c.own_tab) {
      TabFormattingInfo tabs;
      tabs.Add(TabInfo(2880));
      Story().Paragraphs()[0]->SetOwnTabs(tabs);
    }
    if (c.in_list) Story().Numbering().AddParagraphToList(0, AddList(Model()), 0);
    Model().History().Clear();
    Select(c.start, c.end);
    PressAndCheckUndo(c.keys);
    EXPECT_EQ(Describe(Story()), c.expected);
  }
}

TEST_F(EditingTest, TabInAnEmptyListParagraphMovesItOneLevelDown) {
  SetText(u"ab\r");
  Story().Numbering().AddParagraphToList(0, AddList(Model()), 0);
  Story().Numbering().AddParagraphToList(1, 0, 0);
  Model().History().Clear();
  Select(3, 3);
  PressAndCheckUndo("Tab");
  EXPECT_EQ(Story().Paragraphs()[1]->GetListLevelIndex(), 1);
  EXPECT_EQ(Describe(Story()), u"#ab\u00B6#\u00B6");
  Press("Shift+Tab");
  EXPECT_EQ(Story().Paragraphs()[1]->GetListLevelIndex(), 0);
}

// Tab over laid-out rows: a selection from a row's start to its end, or over several rows, is
// indented; one ending inside its row becomes a tab. The probe records the decision.
class TabDecisionProbe final : public TabKeyCommand {
 public:
  TabDecisionProbe(IRichEditControl& control, std::string& decision)
      : TabKeyCommand(control), decision_(decision) {}

 protected:
  std::unique_ptr<Command> CreateIndentCommand() override { return Record("indent"); }
  std::unique_ptr<Command> CreateInsertTabCommand() override { return Record("tab"); }

 private:
  class Recorder final : public RichEditMenuItemSimpleCommand {
   public:
    Recorder(IRichEditControl& control, std::string& decision, const char* what)
        : RichEditMenuItemSimpleCommand(control), decision_(decision), what_(what) {}
    std::u16string GetDescription() const override { return {}; }
    std::u16string GetMenuCaption() const override { return {}; }

   protected:
    void ExecuteCore() override { decision_ = what_; }
    void UpdateUIStateCore(ICommandUIState&) override {}

   private:
    std::string& decision_;
    const char* what_;
  };
  std::unique_ptr<Command> Record(const char* what) {
    return std::make_unique<Recorder>(RichEditControl(), decision_, what);
  }
  std::string& decision_;
};

class TabOverRowsTest : public EditingViewTest {
 protected:
  // Where the second row of the first paragraph starts.
  int32_t SecondRowStart() {
    const int32_t end = Story().Paragraphs()[0]->EndLogPosition();
    const Row* first = RowAt(0);
    for (int32_t p = 1; p < end; ++p)
      if (RowAt(p) != first) return p;
    return -1;
  }
  const Row* RowAt(int32_t log_position) {
    position_ = fixture_->View().CaretPosition().CreateCaretDocumentLayoutPosition();
    position_->SetLogPosition(log_position);
    position_->Update(fixture_->View().DocumentLayout().Pages(),
                      DocumentLayoutDetailsLevel::Character);
    return position_->GetRow();
  }
  std::unique_ptr<DocumentLayoutPosition> position_;
};

TEST_F(TabOverRowsTest, RowSelectionRules) {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"word ";
  Open(text);
  const int32_t second = SecondRowStart();
  ASSERT_GT(second, 6) << "the paragraph wraps";
  struct Case {
    const char* name;
    int32_t start;
    int32_t end;
    const char* decision;
  };
  const Case cases[] = {
      {"from the row's start to its end", 0, second, "indent"},
      {"over two rows", 0, second + 3, "indent"},
      {"from the row's start to inside the row", 0, second - 6, "tab"},
      {"a caret at the row's start of a paragraph with text", 0, 0, "indent"},
      {"a caret at the second row's start", second, second, "indent"},
      {"a caret inside the row", 3, 3, "tab"},
      {"a selection starting inside the row", 2, second, "tab"},
  };
  for (const Case& c : cases) {
    Select(c.start, c.end);
    std::string decision;
    TabDecisionProbe(Control(), decision).Execute();
    EXPECT_EQ(decision, c.decision) << c.name;
  }
}

// Protection -----------------------------------------------------------------------------------

TEST_F(EditingTest, EveryEditKeyAsksTheProtectionFirst) {
  const char* keys[] = {"Type:Z",      "Overtype:Z",       "Delete",     "Backspace",
                        "Ctrl+Delete", "Ctrl+Backspace",   "Enter",      "Shift+Enter",
                        "Ctrl+Enter",  "Ctrl+Shift+Space", "Ctrl+Alt+C", "Ctrl+Tab",
                        "Tab",         "Shift+Tab"};
  for (const bool permitted : {false, true}) {
    for (const char* key : keys) {
      SCOPED_TRACE(std::string(key) + (permitted ? " in a permitted range" : " protected"));
      SetText(u"abc def");
      if (permitted) {
        RangePermissionInfo alice;
        alice.SetUserName(u"alice");
        Story().Marks().ApplyDocumentPermission(0, 7, alice);
        Model().AuthenticationOptions().SetUserName(u"alice");
      }
      Model().Protection().EnforceDocumentProtection(u"pw");
      Model().History().Clear();
      const std::u16string before = Describe(Story());
      Select(4, 4);
      Press(key);
      if (permitted)
        EXPECT_NE(Describe(Story()), before) << "allowed";
      else
        EXPECT_EQ(Describe(Story()), before) << "refused, the model unchanged";
    }
  }
}

}  // namespace
}  // namespace qw
