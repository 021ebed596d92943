// Typing, overtype, Enter, breaks, special characters, symbols and pictures as tables of
// document, caret and key, each key one undo step; the formatting typed text takes.
#include "commands/editing/insert_commands.h"
#include "commands/structure/section_break_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "commands/editing/insert_picture_command.h"
#include "editing_fixture.h"
#include "formats/core/file_dialogs.h"
#include "model/core/rich_edit_options.h"
#include "model/document/auto_correct_service.h"
#include "model/document/document_model.h"
#include "model/document/section_collection.h"
#include "model/editing/run_property_modifiers.h"
#include "model/formatting/styles.h"
#include "model/story/field.h"
#include "model/story/inline_picture_run.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/tables/piece_table_tables.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_selection.h"
#include "platform/images/picture.h"
#include "view/core/caret_position.h"

namespace qw {
namespace {

using testing::AddHeadingStyle;
using testing::Describe;
using testing::EditingTest;
using testing::EditingViewTest;

// One row of a key table. The start and end are positions in the story where a paragraph mark
// counts as one and an astral character as two; keys are separated by ";". The selection is the
// one right after the keys, as SelectionText writes it.
struct KeyCase {
  const char* name;
  std::u16string text;
  int32_t start;
  int32_t end;
  const char* keys;
  std::u16string expected;  // Describe()
  std::string selection;
};

class InsertKeysTest : public EditingTest {
 protected:
  // Each row gets a new document, so rows cannot affect one another. The dump compared here is the
  // one after the undo and redo round trip, while the selection comes from before it.
  void Run(const KeyCase& c) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    Select(c.start, c.end);
    const std::string selection = PressAndCheckUndo(c.keys);
    EXPECT_EQ(Describe(Story()), c.expected);
    EXPECT_EQ(selection, c.selection);
  }
};

// The expected caret tells what was inserted. Ctrl+Enter at 2 in "abcd" puts a mark at 2 and the
// page break at 3, so the caret is at 4. In the empty paragraph at 3 only the break goes in, and
// the caret is at 4 again. The section break row expects the same dump and caret as Enter at that
// place, since Describe writes both as a paragraph mark.
TEST_F(InsertKeysTest, SpecialCharactersAndBreaks) {
  const KeyCase cases[] = {
      {"Shift+Enter: a line break", u"ab", 1, 1, "Shift+Enter", u"a\u000Bb\u00B6", "2"},
      {"Ctrl+Enter mid-paragraph: a mark, then the page break", u"abcd", 2, 2, "Ctrl+Enter",
       u"ab\u00B6\u000Ccd\u00B6", "4"},
      {"Ctrl+Enter in an empty paragraph adds no paragraph", u"ab\r\rcd", 3, 3, "Ctrl+Enter",
       u"ab\u00B6\u000C\u00B6cd\u00B6", "4"},
      {"Ctrl+Shift+Enter: a column break", u"abcd", 2, 2, "Ctrl+Shift+Enter",
       u"ab\u00B6\u000Ecd\u00B6", "4"},
      {"Ctrl+Shift+Space: a non-breaking space", u"ab", 1, 1, "Ctrl+Shift+Space", u"a\u00A0b\u00B6",
       "2"},
      {"Ctrl+Num-: an en dash", u"ab", 1, 1, "Ctrl+Num-", u"a\u2013b\u00B6", "2"},
      {"Ctrl+Alt+Num-: an em dash", u"ab", 1, 1, "Ctrl+Alt+Num-", u"a\u2014b\u00B6", "2"},
      {"Ctrl+Alt+C: the copyright sign", u"ab", 1, 1, "Ctrl+Alt+C", u"a\u00A9b\u00B6", "2"},
      {"Ctrl+Alt+R: the registered sign", u"ab", 1, 1, "Ctrl+Alt+R", u"a\u00AEb\u00B6", "2"},
      {"Ctrl+Alt+T: the trademark sign", u"ab", 1, 1, "Ctrl+Alt+T", u"a\u2122b\u00B6", "2"},
      {"Ctrl+Alt+.: an ellipsis", u"ab", 1, 1, "Ctrl+Alt+.", u"a\u2026b\u00B6", "2"},
      {"Ctrl+Tab: a tab", u"ab", 1, 1, "Ctrl+Tab", u"a\tb\u00B6", "2"},
      {"a special character replaces a selection", u"abcd", 1, 3, "Ctrl+Alt+C", u"a\u00A9d\u00B6",
       "2"},
      {"Enter splits the paragraph", u"abcd", 2, 2, "Enter", u"ab\u00B6cd\u00B6", "3"},
      {"Enter at the end opens an empty paragraph", u"ab", 2, 2, "Enter", u"ab\u00B6\u00B6", "3"},
      {"Enter over a selection replaces it", u"abcd", 1, 3, "Enter", u"a\u00B6d\u00B6", "2"},
      {"Enter twice", u"ab", 1, 1, "Enter;Enter", u"a\u00B6\u00B6b\u00B6", "3"},
      {"a section break", u"abcd", 2, 2, "SectionBreak", u"ab\u00B6cd\u00B6", "3"},
  };
  for (const KeyCase& c : cases) Run(c);
}

// Overtype removes up to as many characters as are typed, but never the paragraph mark. With "ab"
// and a mark, typing XYZ at 1 removes only the "b" and inserts all three, leaving the caret at 4.
// An astral character fills two positions, so typing one at 1 moves the caret to 3, and overtyping
// one removes both halves.
TEST_F(InsertKeysTest, TypingAndOvertype) {
  const KeyCase cases[] = {
      {"typing inserts at the caret", u"ab", 1, 1, "Type:xy", u"axyb\u00B6", "3"},
      {"typing an astral character", u"ab", 1, 1, "Type:\xF0\x9F\x98\x80", u"a\U0001F600b\u00B6",
       "3"},
      {"overtype of two characters over a three-letter word", u"abc def", 0, 0, "Overtype:XY",
       u"XYc def\u00B6", "2"},
      {"overtype at a paragraph's end deletes nothing", u"ab\rcd", 2, 2, "Overtype:XY",
       u"abXY\u00B6cd\u00B6", "4"},
      {"overtype stops at the paragraph end", u"ab\rcd", 1, 1, "Overtype:XYZ",
       u"aXYZ\u00B6cd\u00B6", "4"},
      {"overtype replaces a whole astral character", u"a\U0001F600b", 1, 1, "Overtype:X",
       u"aXb\u00B6", "2"},
      // Typing over a selection replaces it; the character after it stays.
      {"overtype over a selection replaces the selection only", u"abcdef", 1, 3, "Overtype:X",
       u"aXdef\u00B6", "2"},
  };
  for (const KeyCase& c : cases) Run(c);
}

TEST_F(EditingTest, OvertypeStopsAtAField) {
  SetText(u"abcd");
  Story().InsertText(2, u"XYrs");
  // The story now reads "abXYrscd", with XY as the field's code and rs as its result. Three typed
  // letters from position 1 would reach into the field if the overtype did not stop in front of
  // it.
  Story().CreateFieldWithResult(2, 4, 2)->SetIsCodeView(false);
  Model().History().Clear();
  Select(1, 1);
  PressAndCheckUndo("Overtype:QQQ");
  EXPECT_EQ(Describe(Story()), u"aQQQ{XY|rs}cd\u00B6") << "only the 'b' before the field goes";
  EXPECT_EQ(Story().Fields().Count(), 1);
}

// "Title" takes positions 0 to 4, so a caret at 5 stands just before its mark. There the new
// paragraph takes the heading's next style, index 0; at 2 the heading splits into "Ti" and "tle",
// and both halves keep the heading style.
TEST_F(EditingTest, EnterAfterAHeadingGivesItsNextStyleAndInsideKeepsIt) {
  struct Case {
    const char* name;
    int32_t caret;
    bool next_is_default;
  };
  const Case cases[] = {{"at the heading's end", 5, true}, {"in its middle", 2, false}};
  for (const Case& c : cases) {
    SetText(u"Title\rbody");
    const int32_t heading = AddHeadingStyle(Model());
    Story().Paragraphs()[0]->SetParagraphStyleIndex(heading);
    // Adding and assigning the style belong to the setup, so they are dropped from the history
    // before the key is checked.
    Model().History().Clear();
    Select(c.caret, c.caret);
    PressAndCheckUndo("Enter");
    // Three paragraphs are the heading, the one Enter opened and "body"; index 1 below is the new
    // one.
    ASSERT_EQ(Story().Paragraphs().Count(), 3) << c.name;
    EXPECT_EQ(Story().Paragraphs()[0]->ParagraphStyleIndex(), heading) << c.name;
    EXPECT_EQ(Story().Paragraphs()[1]->ParagraphStyleIndex(), c.next_is_default ? 0 : heading)
        << c.name;
  }
}

// The first Enter, at position 0, puts a paragraph above the table and moves everything after it
// by one. "c1" then fills positions 1 and 2, so the second caret at 3 is at the end of the cell's
// text, and that Enter adds a second paragraph inside the same cell.
TEST_F(EditingTest, EnterAtTheFirstCellOfATableAtTheStartOpensAParagraphAbove) {
  SetText(u"x");
  InsertTable(Story(), 0, 2, 2);
  Story().InsertText(0, u"c1");
  Model().History().Clear();
  Select(0, 0);
  const std::string caret = PressAndCheckUndo("Enter");
  EXPECT_EQ(Describe(Story()), u"\u00B6|c1\u00B6|\u00B6|\u00B6|\u00B6x\u00B6");
  EXPECT_EQ(caret, "0") << "the caret stays in the new paragraph above";
  EXPECT_FALSE(Story().Paragraphs()[0]->IsInCell());
  // Enter inside the first cell, past its start, splits the cell's paragraph as usual.
  Select(3, 3);
  PressAndCheckUndo("Enter");
  EXPECT_EQ(Describe(Story()), u"\u00B6|c1\u00B6|\u00B6|\u00B6|\u00B6|\u00B6x\u00B6");
}

// The symbol travels in the command's UI state, not in the command. The state therefore has to
// come from the command itself, be filled in, and be updated before it is checked and executed.
TEST_F(EditingTest, ASymbolWithAFontNameFormatsOnlyThatCharacter) {
  SetText(u"ab");
  Select(1, 1);
  InsertSymbolCommand command(*control_);
  const std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
  auto& symbol = dynamic_cast<InsertSymbolCommandUIState&>(*state);
  symbol.SetValue({.unicode_char = u'\u03A9', .font_name = u"Symbol"});
  command.UpdateUIState(*state);
  ASSERT_TRUE(state->Enabled());
  command.ForceExecute(*state);
  EXPECT_EQ(Describe(Story()), u"a\u03A9b\u00B6");
  EXPECT_EQ(SelectionText(), "2");
  for (int32_t r = 0; r < Story().Runs().Count(); ++r) {
    const TextRunBase& run = *Story().Run(r);
    const std::u16string text = run.GetRawText(Story().TextBuffer());
    // Compares two conditions: a run has the Symbol font exactly when its text is the omega. This
    // fails if a neighbour picks up the font, if the omega loses it, or if the omega shares a run
    // with other text.
    EXPECT_EQ(run.FontName() == u"Symbol", text == u"\u03A9") << "run " << r;
  }
  // The single undo must take back the character together with its font.
  Model().History().Undo();
  EXPECT_EQ(Describe(Story()), u"ab\u00B6") << "one undo step";
}

// The plain state has no place for a symbol, so the update leaves it disabled, and even
// ForceExecute inserts nothing.
TEST_F(EditingTest, ASymbolNeedsTheSymbolState) {
  SetText(u"ab");
  InsertSymbolCoreCommand core(*control_);
  DefaultCommandUIState plain;
  core.UpdateUIState(plain);
  EXPECT_FALSE(plain.Enabled());
  core.ForceExecute(plain);
  EXPECT_EQ(Describe(Story()), u"ab\u00B6");
}

TEST_F(EditingTest, TheTabCharacterIsTheOptionsTabMarker) {
  SetText(u"ab");
  // Set after SetText, which replaces the control and its options with it.
  control_->Options().Behavior()->SetTabMarker(u"    ");
  Select(1, 1);
  PressAndCheckUndo("Ctrl+Tab");
  EXPECT_EQ(Describe(Story()), u"a    b\u00B6");
}

// The one-cell table starts at position 0, so the caret there is inside the cell. The commands are
// only asked whether they can run, never executed; a line break stays allowed because it does not
// split the cell's paragraph.
TEST_F(EditingTest, BreaksAreDisabledInTablesAndOtherStories) {
  SetText(u"x");
  InsertTable(Story(), 0, 1, 1);
  Select(0, 0);
  for (const char* key : {"Ctrl+Enter", "Ctrl+Shift+Enter", "SectionBreak"}) {
    EXPECT_FALSE(testing::MakeKeyCommand(*control_, key)->CanExecute()) << key;
  }
  EXPECT_TRUE(testing::MakeKeyCommand(*control_, "Shift+Enter")->CanExecute());
}

// Records what the autocorrect service was asked.
class RecordingAutoCorrect final : public IAutoCorrectService {
 public:
  // Counts the question and offers no correction, so the typed text stays as it is and the counter
  // is the only trace.
  std::unique_ptr<AutoCorrectInfo> CalculateAutoCorrectInfo() override {
    ++asked;
    return nullptr;
  }
  void ApplyAutoCorrectInfo(const AutoCorrectInfo&) override {}
  int asked = 0;
};

// What separates the two cases is the command source: Press sets Keyboard, while the command made
// by hand keeps its default. The count goes to 1 for "x", stays there for "y" and reaches 2 with
// Enter, which asks as well. The service is added after SetText because it belongs to that model.
TEST_F(EditingTest, TypedTextIsAutocorrectedButNotTextFromTheApi) {
  SetText(u"ab");
  auto service = std::make_shared<RecordingAutoCorrect>();
  Model().Services()->AddService<IAutoCorrectService>(service);
  Select(1, 1);
  Press("Type:x");
  EXPECT_EQ(service->asked, 1);
  InsertTextCommand api(*control_, u"y");
  api.Execute();
  EXPECT_EQ(service->asked, 1) << "a call through the API is not corrected";
  Press("Enter");
  EXPECT_EQ(service->asked, 2);
  EXPECT_EQ(Describe(Story()), u"axy\u00B6b\u00B6");
}

// With "cd" bold, selecting 2 to 5 starts on the bold "c", so the X is bold; selecting 1 to 4
// starts on the plain "b", so it is plain although most of the selection is bold. The typed X
// stays a run of its own even next to text with the same formatting.
TEST_F(EditingViewTest, TypingOverASelectionTakesTheFormattingAfterItsFirstCharacter) {
  struct Case {
    const char* name;
    int32_t start;
    int32_t end;
    std::u16string expected;
  };
  // "ab*cd*ef": "cd" bold.
  const Case cases[] = {
      {"the first selected character is bold", 2, 5, u"ab|*X|f|\u00B6"},
      {"the first selected character is plain", 1, 4, u"a|X|ef|\u00B6"},
  };
  for (const Case& c : cases) {
    Open(u"abcdef");
    testing::MakeBold(Story(), 2, 2);
    // Leaves the typing as the only history entry, so the undo below gives back the bold "cd"
    // instead of removing it.
    Model().History().Clear();
    Select(c.start, c.end);
    Press("Type:X");
    EXPECT_EQ(testing::RunsWithBold(Story()), c.expected) << c.name;
    Model().History().Undo();
    EXPECT_EQ(testing::RunsWithBold(Story()), u"ab|*cd|ef|\u00B6") << c.name;
  }
}

// The bold is set on the caret's input position only; no text carries it. Enter has to hand it on
// to the new paragraph for the X to become bold. Relayout is not called between the keys because
// it would drop the input position.
TEST_F(EditingViewTest, TheFormattingChosenAtTheCaretSurvivesEnter) {
  Open(u"abc");
  Select(3, 3);
  RunFontBoldModifier bold(true);
  bold.ModifyInputPosition(fixture_->View().CaretPosition().GetInputPosition());
  Press("Enter");
  Press("Type:X");
  EXPECT_EQ(testing::RunsWithBold(Story()), u"abc|\u00B6|*X|\u00B6");
}

// Answers the open dialog with one file.
class OneFileDialogs final : public IFileDialogs {
 public:
  explicit OneFileDialogs(std::u16string file) : file_(std::move(file)) {}
  std::optional<FileDialogChoice> ShowOpenFileDialog(const OpenFileDialogSettings&) override {
    // An empty name stands for a cancelled dialog.
    if (file_.empty()) return std::nullopt;
    return FileDialogChoice{.file_name = file_, .filter_index = 1};
  }
  std::optional<FileDialogChoice> ShowSaveFileDialog(const SaveFileDialogSettings&) override {
    return std::nullopt;
  }
  bool ConfirmWarning(const std::u16string&) override { return false; }

 private:
  std::u16string file_;
};

// Writes the bytes unchanged in binary mode into the build directory and returns the full path for
// the dialog to answer. The path is widened one char at a time, which suits ASCII paths.
std::u16string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = std::string(QW_BINARY_DIR) + "/commands_editing_" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return std::u16string(path.begin(), path.end());
}

class InsertPictureTest : public EditingViewTest {
 protected:
  // The scale of the picture run after inserting the file, or -1 with none inserted.
  float InsertFile(const std::u16string& file) {
    OneFileDialogs dialogs(file);
    // The control is given the address of a local object, so it is set back to null below, before
    // that object goes out of scope.
    Control().SetFileDialogs(&dialogs);
    Select(1, 1);
    InsertPictureCommand command(Control());
    command.SetCommandSourceType(CommandSourceType::Menu);
    command.Execute();
    Control().SetFileDialogs(nullptr);
    // Returns the first picture in the story, so a caller opens a new document before each
    // insertion to be sure of reading its own picture. No scale is negative, which leaves -1 free
    // to mean that none was inserted.
    for (int32_t r = 0; r < Story().Runs().Count(); ++r)
      if (const auto* picture = RunAs<InlinePictureRun>(Story().Runs()[r]))
        return picture->ScaleX();
    return -1;
  }
};

// Only the range of the wide picture's scale is checked, since the exact figure depends on the
// column's width. The same file in the simple view gives 100, so the reduction comes from the
// print layout's column and not from the file.
TEST_F(InsertPictureTest, APictureWiderThanTheColumnIsScaledAndASmallOneIsNot) {
  const std::u16string wide =
      WriteFile("wide.png", EncodePng(Bitmap::Create(3000, 50, PixelFormat::Rgb24)));
  const std::u16string small =
      WriteFile("small.png", EncodePng(Bitmap::Create(20, 20, PixelFormat::Rgb24)));
  Open(u"ab");
  const float scale = InsertFile(wide);
  EXPECT_GT(scale, 0);
  EXPECT_LT(scale, 100);
  EXPECT_EQ(Describe(Story()), u"aPb\u00B6");
  Model().History().Undo();
  EXPECT_EQ(Describe(Story()), u"ab\u00B6") << "one undo step";
  Open(u"ab");
  EXPECT_EQ(InsertFile(small), 100);
  Open(u"ab", RichEditViewType::Simple);
  EXPECT_EQ(InsertFile(wide), 100) << "the simple view inserts at full size";
}

// Sets up the dialogs itself because InsertFile would replace the selection with a caret, and the
// selection matters here: a file that cannot be read must be reported before anything selected is
// deleted.
TEST_F(InsertPictureTest, AFileThatIsNoPictureIsReportedAndChangesNothing) {
  const std::u16string bad = WriteFile("bad.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  Open(u"abcd");
  OneFileDialogs dialogs(bad);
  Control().SetFileDialogs(&dialogs);
  Select(1, 3);
  InsertPictureCommand(Control()).Execute();
  EXPECT_EQ(Control().EditLog(), u"error: The specified image is not valid.\n");
  EXPECT_EQ(Describe(Story()), u"abcd\u00B6");
  EXPECT_EQ(GetSelection().Length(), 2) << "the selection is not deleted either";
  Control().SetFileDialogs(nullptr);
}

// The empty name makes the dialog answer nothing. The empty log shows that cancelling is not
// reported as an error, unlike a bad file.
TEST_F(InsertPictureTest, ACancelledDialogDoesNothing) {
  Open(u"ab");
  EXPECT_EQ(InsertFile(u""), -1);
  EXPECT_EQ(Describe(Story()), u"ab\u00B6");
  EXPECT_EQ(Control().EditLog(), u"");
}

// Forced in a cell, the break goes through the table commands' split at the caret's row: before
// a later row the table splits with a paragraph between; in the first row a paragraph opens before
// the table. No section starts inside a cell, and one undo takes the split back.
TEST_F(EditingTest, ASectionBreakForcedInATableOnlySplitsTheTable) {
  // The row is the one that holds the caret. From row 1 the new paragraph stands between the two
  // rows; from row 0 it stands before the table, which stays whole.
  struct Case {
    int32_t row;
    const char16_t* after;
  };
  for (const Case& c :
       {Case{1, u"|\u00B6\u00B6|\u00B6x\u00B6"}, Case{0, u"\u00B6|\u00B6|\u00B6x\u00B6"}}) {
    SCOPED_TRACE(c.row);
    SetText(u"x");
    InsertTable(Story(), 0, 2, 1);
    Model().History().Clear();
    const int32_t sections = Model().Sections().Count();
    const std::u16string before = Describe(Story());
    TableCell* cell = TablesOf(Story()).GetTable(0)->Rows().GetItem(c.row)->GetCell(0);
    // Gives the selection its table structure for this cell; Select then narrows it to a caret at
    // the start of the cell's first paragraph.
    ManuallySetTableSelectionStructureAndChangeSelection(GetSelection(), cell, cell);
    const int32_t caret = Story().Paragraphs()[cell->StartParagraphIndex()]->LogPosition();
    Select(caret, caret);
    InsertSectionBreakNextPageCommand command(*control_);
    EXPECT_FALSE(command.CanExecute()) << "disabled in a cell";
    DefaultCommandUIState state;
    command.ForceExecute(state);
    EXPECT_EQ(Describe(Story()), before) << "the transacted command skips its disabled core";
    // Forcing the core command directly passes the disabled state that stopped the transacted one
    // above, so the table split is reached.
    InsertSectionBreakNextPageCoreCommand core(*control_);
    core.ForceExecute(state);
    EXPECT_EQ(Model().Sections().Count(), sections) << "no section break inside a cell";
    EXPECT_EQ(Describe(Story()), c.after);
    Model().History().Undo();
    EXPECT_EQ(Describe(Story()), before);
  }
}

}  // namespace
}  // namespace qw
