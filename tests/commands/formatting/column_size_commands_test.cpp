/*
 * Tests the commands behind dragging column edges, gaps and margins on a ruler. A command takes a
 * SectionProperties copy, a column index and an offset; GetNewSection applies the drag to the copy
 * it is given, as a preview, and Execute writes the result to the document as one history step. A
 * drag that would leave too little room changes nothing and adds no step. The tests turn sections
 * into one line of numbers and compare these lines before and after a preview, a commit, an undo
 * and a redo.
 */
#include "commands/formatting/column_size_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_control.h"
#include "formatting_fixture.h"
#include "model/document/document_model.h"
#include "model/document/section.h"
#include "model/document/section_collection.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/section_properties.h"

namespace qw {
namespace {

using testing::FormattingTest;

using MakeColumnCommand = std::unique_ptr<ChangeColumnSizeCommand> (*)(IRichEditControl&,
                                                                       SectionProperties&, int32_t,
                                                                       int32_t);
// Gives each command type a factory with the same signature, returning the base type, so that a
// table can hold plain function pointers and build a new command per use.
template <class T>
std::unique_ptr<ChangeColumnSizeCommand> MakeColumn(IRichEditControl& control,
                                                    SectionProperties& properties, int32_t index,
                                                    int32_t offset) {
  return std::make_unique<T>(control, properties, index, offset);
}

// A letter page (12240 x 15840) with margins of 1440 and the default tab 720.
class ColumnSizeTest : public FormattingTest {
 protected:
  // Fixes the numbers behind the expected texts. Margins leave 12240 - 2880 = 9360 for the text,
  // so two columns with a space of 720 are (9360 - 720) / 2 = 4320 wide, in the equal and the
  // unequal layout alike. The callers set their columns afterwards and do the relayout themselves.
  void OpenPage() {
    Open(u"one\rtwo");
    Model().DocumentSettings().SetDefaultTabWidth(720);
    Section& section = S(0);
    section.Page().SetWidth(12240);
    section.Page().SetHeight(15840);
    section.Margins().SetLeft(1440);
    section.Margins().SetRight(1440);
    section.Margins().SetTop(1440);
    section.Margins().SetBottom(1440);
    section.Columns().SetSpace(720);
  }
  // Two equal columns with the space 720.
  void OpenEqualColumns() {
    OpenPage();
    S(0).Columns().SetColumnCount(2);
    Relayout();
  }
  // Unequal columns given as (width, space) pairs.
  void OpenColumns(const std::vector<ColumnInfo>& columns) {
    OpenPage();
    SetColumns(S(0), columns);
    Relayout();
  }
  // The section takes ownership of the column list, so each entry is copied to the heap first. The
  // count is set to the list's length, and the equal width flag is turned off so that the listed
  // widths apply.
  static void SetColumns(Section& section, const std::vector<ColumnInfo>& columns) {
    std::vector<std::unique_ptr<ColumnInfo>> list;
    for (const ColumnInfo& column : columns) list.push_back(std::make_unique<ColumnInfo>(column));
    SectionColumns& target = section.Columns();
    target.SetColumns(std::move(list));
    target.SetColumnCount(static_cast<int32_t>(columns.size()));
    target.SetEqualWidthColumns(false);
  }
  Section& S(int32_t index) { return *Model().Sections().GetItem(index); }
  // "l r t b space [width/space ...]".
  static std::string Text(const SectionProperties& p) {
    std::string out = std::to_string(p.LeftMargin()) + " " + std::to_string(p.RightMargin()) + " " +
                      std::to_string(p.TopMargin()) + " " + std::to_string(p.BottomMargin()) + " " +
                      std::to_string(p.Space());
    // Prints one pair per listed column. Sections with equal columns list none, so their text ends
    // with the common space.
    for (const ColumnInfo* column : p.ColumnInfoCollection())
      out += " " + std::to_string(column->width) + "/" + std::to_string(column->space);
    return out;
  }
  // Reads the first section anew at each call, so it shows what the document holds now and not
  // what a ruler's copy holds.
  std::string SectionText() {
    const SectionProperties read(S(0));
    return Text(read);
  }
};

// Runs each drag twice, first as a preview on a copy and then as a commit. A refused drag is
// written in the table as the unchanged section, so the result text alone decides whether a
// history step is expected.
TEST_F(ColumnSizeTest, EachDragChangesItsValuesOrRefusesWhatWouldLeaveTooLittle) {
  struct Case {
    const char* name;
    MakeColumnCommand make;
    bool equal;
    int32_t index;
    // The sign depends on the command. For the edge and margin commands a positive offset goes
    // left or up: 400 on the first column's left edge takes the left margin from 1440 to 1040. For
    // MoveColumnCommand it goes right: 1000 makes the first column 5320 wide and the second 3320.
    int32_t offset;
    const char* result;
  };
  // Unequal columns: 4320/720 and 4320/0. Equal ones: two with the space 720.
  const Case cases[] = {
      // The equal-width check counts the space twice: Trunc((12240 - 2880 - 720) / 2) = 4320.
      {"equal, second's left edge", MakeColumn<ChangeWidthEqualWidthColumnsByLeftCommand>, true, 1,
       360, "1440 1440 1440 1440 360"},
      {"equal, second's left edge past the space",
       MakeColumn<ChangeWidthEqualWidthColumnsByLeftCommand>, true, 1, 720,
       "1440 1440 1440 1440 720"},
      {"equal, first's left edge", MakeColumn<ChangeWidthEqualWidthColumnsByLeftCommand>, true, 0,
       -360, "1800 1440 1440 1440 720"},
      {"equal, first's left edge to a column of one tab",
       MakeColumn<ChangeWidthEqualWidthColumnsByLeftCommand>, true, 0, -7000,
       "1440 1440 1440 1440 720"},
      {"equal, first's right edge", MakeColumn<ChangeWidthEqualWidthColumnsByRightCommand>, true, 0,
       100, "1440 1440 1440 1440 820"},
      {"equal, last's right edge", MakeColumn<ChangeWidthEqualWidthColumnsByRightCommand>, true, 1,
       -1440, "1440 1440 1440 1440 720"},
      {"equal, last's right edge inwards", MakeColumn<ChangeWidthEqualWidthColumnsByRightCommand>,
       true, 1, 360, "1440 1800 1440 1440 720"},
      {"width of the first", MakeColumn<ChangeColumnWidthCommand>, false, 0, 500,
       "1440 1440 1440 1440 720 3820/1220 4320/0"},
      {"width of the last, inwards", MakeColumn<ChangeColumnWidthCommand>, false, 1, 500,
       "1440 1940 1440 1440 720 4320/720 3820/0"},
      {"last's right edge past the right margin", MakeColumn<ChangeColumnWidthCommand>, false, 1,
       -1500, "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"width down to the default tab", MakeColumn<ChangeColumnWidthCommand>, false, 0, 3600,
       "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"first's left edge", MakeColumn<ChangeColumnSizeByLeftCommand>, false, 0, 400,
       "1040 1440 1440 1440 720 4720/720 4320/0"},
      {"second's left edge", MakeColumn<ChangeColumnSizeByLeftCommand>, false, 1, 300,
       "1440 1440 1440 1440 720 4320/420 4620/0"},
      {"second's left edge through the gap", MakeColumn<ChangeColumnSizeByLeftCommand>, false, 1,
       720, "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"gap to the right", MakeColumn<MoveColumnCommand>, false, 0, 1000,
       "1440 1440 1440 1440 720 5320/720 3320/0"},
      {"gap leaving one tab to the second", MakeColumn<MoveColumnCommand>, false, 0, 3600,
       "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"gap leaving one tab to the first", MakeColumn<MoveColumnCommand>, false, 0, -3600,
       "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"gap after the last column", MakeColumn<MoveColumnCommand>, false, 1, 100,
       "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"top up", MakeColumn<ChangeSectionHeightByTopCommand>, false, 0, 440,
       "1440 1440 1000 1440 720 4320/720 4320/0"},
      {"top down to the bottom margin", MakeColumn<ChangeSectionHeightByTopCommand>, false, 0,
       -12960, "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"top down to just above it", MakeColumn<ChangeSectionHeightByTopCommand>, false, 0, -12959,
       "1440 1440 14399 1440 720 4320/720 4320/0"},
      {"top past the page's edge", MakeColumn<ChangeSectionHeightByTopCommand>, false, 0, 1440,
       "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"bottom up", MakeColumn<ChangeSectionHeightByBottomCommand>, false, 0, 12959,
       "1440 1440 1440 14399 720 4320/720 4320/0"},
      {"bottom up to the top margin", MakeColumn<ChangeSectionHeightByBottomCommand>, false, 0,
       12960, "1440 1440 1440 1440 720 4320/720 4320/0"},
      {"bottom past the page's edge", MakeColumn<ChangeSectionHeightByBottomCommand>, false, 0,
       -1440, "1440 1440 1440 1440 720 4320/720 4320/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The layout is rebuilt for each case, since an accepted drag leaves the section changed.
    if (c.equal)
      OpenEqualColumns();
    else
      OpenColumns({{4320, 720}, {4320, 0}});
    const std::string before = SectionText();
    const int32_t start = Model().History().CurrentIndex();
    SectionProperties ruler(S(0));
    const auto preview = c.make(Control(), ruler, c.index, c.offset);
    // GetNewSection changes the copy passed to it, so from here on the ruler already contains the
    // drag. The commit below needs a fresh copy, or the offset would count twice.
    EXPECT_EQ(Text(preview->GetNewSection(ruler)), c.result);
    EXPECT_EQ(SectionText(), before) << "a preview changes only the ruler's copy";
    EXPECT_EQ(Model().History().CurrentIndex(), start);
    // The commit starts from what the ruler shows before the drag.
    SectionProperties committed(S(0));
    const auto commit = c.make(Control(), committed, c.index, c.offset);
    // Equal texts mean that the drag is refused.
    const bool changes = std::string(c.result) != before;
    const int32_t index = Model().History().CurrentIndex();
    commit->Execute();
    EXPECT_EQ(SectionText(), c.result);
    EXPECT_EQ(Model().History().CurrentIndex() - index, changes ? 1 : 0);
    // A refused drag has added no step of its own, so there is nothing of it to undo.
    if (!changes) continue;
    Model().History().Undo();
    EXPECT_EQ(SectionText(), before) << "undo";
    Model().History().Redo();
    EXPECT_EQ(SectionText(), c.result) << "redo";
  }
}

// Covers a drag made of several mouse moves. Each preview starts from the copy the previous one
// left, and neither the document nor the column record shared by the two sections may change until
// the release.
TEST_F(ColumnSizeTest, PreviewStepsBuildOnTheRulersCopyAndLeaveSharedColumnsAlone) {
  Open(u"ab");
  Select(2, 2);
  Press("SectionBreak");
  Press("Type:cd");
  // The loop below reads sections 0 and 1, so the test stops here if the break did not produce the
  // second one.
  ASSERT_EQ(Model().Sections().Count(), 2);
  // Both sections have the same columns, so they share one record.
  for (int32_t i = 0; i < 2; ++i) {
    Section& section = S(i);
    section.Page().SetWidth(12240);
    section.Margins().SetLeft(1440);
    section.Margins().SetRight(1440);
    section.Margins().SetTop(1440);
    section.Margins().SetBottom(1440);
    section.Columns().SetSpace(720);
    SetColumns(section, {{4320, 720}, {4320, 0}});
  }
  Relayout();
  const std::string second = Text(SectionProperties(S(1)));
  const std::string first = SectionText();
  SectionProperties ruler(S(0));
  for (int32_t step = 0; step < 3; ++step)
    MoveColumnCommand(Control(), ruler, 0, 100).GetNewSection(ruler);
  // Three moves of 100 add up: 4320 + 300 = 4620 and 4320 - 300 = 4020. The two widths still sum
  // to 8640, because moving a gap only shifts width from one column to the other.
  EXPECT_EQ(Text(ruler), "1440 1440 1440 1440 720 4620/720 4020/0");
  EXPECT_EQ(SectionText(), first);
  // Editing the shared column objects in place, instead of copies of them, would show up here as a
  // change in the second section.
  EXPECT_EQ(Text(SectionProperties(S(1))), second);
  ASSERT_EQ(S(0).Columns().GetColumns().size(), 2U);
  EXPECT_EQ(S(0).Columns().GetColumns()[0]->width, 4320) << "the record's columns stay";
  // The release writes the last step once more into the selection's section only.
  Select(1, 1);
  // Typing left the caret in the second section. The selection is put into the first one because
  // Execute writes to the section the selection is in.
  const int32_t index = Model().History().CurrentIndex();
  MoveColumnCommand(Control(), ruler, 0, 100).Execute();
  EXPECT_EQ(Model().History().CurrentIndex() - index, 1);
  // The ruler already stands at 4620/4020, so the last 100 gives 4720/3920. The document goes
  // there from 4320/4320 in a single step, and one undo takes back the whole drag.
  EXPECT_EQ(SectionText(), "1440 1440 1440 1440 720 4720/720 3920/0");
  EXPECT_EQ(Text(SectionProperties(S(1))), second);
  Model().History().Undo();
  EXPECT_EQ(SectionText(), first);
}

// An index that names no column must be ignored, both in the preview and in the commit. With two
// columns the valid indexes are 0 and 1, so 2 is the first one past the end. The command still
// reports itself enabled; it just has no effect.
TEST_F(ColumnSizeTest, AColumnBeyondTheSectionsCountChangesNothing) {
  OpenEqualColumns();
  SectionProperties ruler(S(0));
  const std::string before = SectionText();
  const int32_t start = Model().History().CurrentIndex();
  ChangeWidthEqualWidthColumnsByLeftCommand command(Control(), ruler, 2, 100);
  EXPECT_EQ(UiState(command), "enabled visible -");
  command.Execute();
  EXPECT_EQ(SectionText(), before);
  EXPECT_EQ(Text(ruler), before);
  EXPECT_EQ(Model().History().CurrentIndex(), start);
  // Unequal columns whose list is shorter than their count (as a file may give them).
  OpenColumns({{4320, 720}});
  // Raises the count without adding a column, so index 1 is within the count but past the end of
  // the list. Checking the index against the count alone would read beyond the list.
  S(0).Columns().SetColumnCount(2);
  SectionProperties short_list(S(0));
  const std::string shorter = Text(short_list);
  // All three commands share one copy. None of them may change it, so its text is compared with
  // the first reading throughout.
  for (MakeColumnCommand make :
       {MakeColumn<ChangeColumnWidthCommand>, MakeColumn<ChangeColumnSizeByLeftCommand>,
        MakeColumn<MoveColumnCommand>}) {
    EXPECT_EQ(Text(make(Control(), short_list, 1, 100)->GetNewSection(short_list)), shorter);
    EXPECT_EQ(Text(make(Control(), short_list, -1, 100)->GetNewSection(short_list)), shorter);
  }
}

// Needs only a control and the properties of a new document's first section, so it does without
// the fixture. The index and offset are 0 because the texts do not depend on a drag.
TEST(ColumnSizeCommandTexts, CaptionAndDescriptionWithoutIdentifier) {
  testing::FakeControl control(DocumentModel::Create());
  SectionProperties properties(*control.GetDocumentModel().Sections().First());
  ChangeColumnWidthCommand command(control, properties, 0, 0);
  EXPECT_EQ(command.Id(), RichEditCommandId::None);
  EXPECT_EQ(command.GetMenuCaption(), u"ChangeColumnSize");
  EXPECT_EQ(command.GetDescription(), u"ChangeColumnSizeDescription");
}

}  // namespace
}  // namespace qw
