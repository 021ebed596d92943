// Delete, Backspace and the word deletes as tables of document, caret and key, each key one undo
// step; the deletion that typing runs; the whole-story reset; removing a tab stop.
#include "commands/editing/delete_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "model/document/document_model.h"
#include "model/editing/paragraph_property_modifiers.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_properties.h"
#include "model/numbering/piece_table_numbering.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "model/story_formatting/piece_table_formatting.h"
#include "model/tables/piece_table_tables.h"

namespace qw {
namespace {

using testing::AddHeadingStyle;
using testing::AddList;
using testing::Describe;
using testing::EditingTest;

// How a case's document differs from its plain text.
using Setup = std::function<void(DocumentModel&)>;

// "ab{XY|rs}cd": a field from 2 whose code is "XY" and result "rs", shown as its result.
void FieldAtTwo(DocumentModel& model) {
  // The four letters go in first and the field is then built around them. Its three marks, written
  // {, | and } by Describe, bring it to seven positions, so it covers 2 to 9, and 9 is the caret
  // just after it.
  PieceTable& story = *model.MainPieceTable();
  story.InsertText(2, u"XYrs");
  story.CreateFieldWithResult(2, 4, 2)->SetIsCodeView(false);
}

// The paragraph numbers are captured by value because the returned function runs long after the
// argument is gone. The list is made when the setup runs, since it belongs to that case's model,
// and all the paragraphs share it.
Setup ListParagraphs(std::vector<int32_t> paragraphs) {
  return [paragraphs](DocumentModel& model) {
    const int32_t list = AddList(model);
    for (const int32_t p : paragraphs)
      model.MainPieceTable()->Numbering().AddParagraphToList(p, list, 0);
  };
}

Setup FirstLineIndent(int32_t paragraph, int32_t twips) {
  return [paragraph, twips](DocumentModel& model) {
    PieceTable& story = *model.MainPieceTable();
    // The range is taken from the paragraph itself when the setup runs, so the indent covers
    // exactly that paragraph wherever the text has put it.
    const Paragraph& target = *story.Paragraphs()[paragraph];
    ParagraphFirstLineIndentModifier modifier(twips);
    story.Formatting().ApplyParagraphFormatting(target.LogPosition(), target.Length(), modifier);
  };
}

// A table of `rows` x `cells` at the story's start, each cell holding "c" and its number.
Setup TableAtStart(int32_t rows, int32_t cells) {
  return [rows, cells](DocumentModel& model) {
    PieceTable& story = *model.MainPieceTable();
    // The table goes in before the existing text, which follows it: with one row of two cells, "x"
    // ends up at 6, after "c1" and "c2" with their marks.
    InsertTable(story, 0, rows, cells);
    // Paragraph i is cell i because a new cell holds one paragraph, and its position is looked up
    // right before the insert. The label is a single character counted up from '1', so it stays a
    // digit for up to nine cells.
    for (int32_t i = rows * cells - 1; i >= 0; --i)
      story.InsertText(story.Paragraphs()[i]->LogPosition(), u"c" + std::u16string(1, u'1' + i));
  };
}

// Positions count in the document as the setup leaves it, not in the plain text, and start may lie
// after end for a selection made backwards. In the expected text # marks a list paragraph, | the
// start of a cell and {code|result} a field; the selection is one number for a caret and "2-9" for
// a range.
struct KeyCase {
  const char* name;
  std::u16string text;  // paragraphs split at '\r'
  // A row without a setup passes nullptr, which leaves the function empty; Run tests for that,
  // because calling an empty std::function throws.
  Setup setup;
  int32_t start;
  int32_t end;
  const char* keys;         // separated by ';'
  std::u16string expected;  // Describe()
  std::string selection;    // SelectionText()
};

class DeleteKeysTest : public EditingTest {
 protected:
  // The order matters: the setup needs the text, the history is cleared after the setup so that
  // its edits are not among the steps to undo, and the selection is set last because the setup can
  // shift positions.
  void Run(const KeyCase& c) {
    SCOPED_TRACE(c.name);
    SetText(c.text);
    if (c.setup) c.setup(Model());
    Model().History().Clear();
    Select(c.start, c.end);
    // The selection is taken from this call while the document is described after it, so the call
    // must return with the edits in place.
    const std::string selection = PressAndCheckUndo(c.keys);
    // Checks the story's own consistency as well, since a broken structure could still give the
    // expected text.
    Story().CheckInvariants();
    EXPECT_EQ(Describe(Story()), c.expected);
    EXPECT_EQ(selection, c.selection);
  }
};

TEST_F(DeleteKeysTest, DeleteAndBackspaceAsTheTableSays) {
  // Positions are UTF-16 units, so the astral character takes two and the caret behind it in the
  // Backspace row is 3. The selection 0 to 6 includes the final mark, which must survive. Where
  // two keys are listed, the first press does the smaller thing, selecting the field or dropping
  // the number, and the second deletes or joins.
  const KeyCase cases[] = {
      {"Delete takes the character after the caret", u"abc", nullptr, 1, 1, "Delete", u"ac\u00B6",
       "1"},
      {"Delete takes a selection", u"abcd", nullptr, 1, 3, "Delete", u"ad\u00B6", "1"},
      {"Delete joins paragraphs at a mark", u"ab\rcd", nullptr, 2, 2, "Delete", u"abcd\u00B6", "2"},
      {"Delete at the story end does nothing", u"ab", nullptr, 2, 2, "Delete", u"ab\u00B6", "2"},
      {"Delete of everything keeps the final mark", u"ab\rcd", nullptr, 0, 6, "Delete", u"\u00B6",
       "0"},
      {"Delete before a field's code selects the field", u"abcd", FieldAtTwo, 2, 2, "Delete",
       u"ab{XY|rs}cd\u00B6", "2-9"},
      {"a second Delete removes the field", u"abcd", FieldAtTwo, 2, 2, "Delete;Delete",
       u"abcd\u00B6", "2"},
      {"Delete takes a whole astral character", u"a\U0001F600b", nullptr, 1, 1, "Delete",
       u"ab\u00B6", "1"},
      {"Backspace takes the character before the caret", u"abc", nullptr, 2, 2, "Backspace",
       u"ac\u00B6", "1"},
      {"Backspace takes a selection", u"abcd", nullptr, 3, 1, "Backspace", u"ad\u00B6", "1"},
      {"Backspace at the story start does nothing", u"ab", nullptr, 0, 0, "Backspace", u"ab\u00B6",
       "0"},
      {"Backspace joins a paragraph with the one before", u"ab\rcd", nullptr, 3, 3, "Backspace",
       u"abcd\u00B6", "2"},
      {"Backspace takes a whole astral character", u"a\U0001F600b", nullptr, 3, 3, "Backspace",
       u"ab\u00B6", "1"},
      {"Backspace after a field's result selects the field", u"abcd", FieldAtTwo, 9, 9, "Backspace",
       u"ab{XY|rs}cd\u00B6", "2-9"},
      {"Backspace at a list start removes the numbering", u"ab\rcd", ListParagraphs({0, 1}), 3, 3,
       "Backspace", u"#ab\u00B6cd\u00B6", "3"},
      {"a second Backspace joins the paragraphs", u"ab\rcd", ListParagraphs({0, 1}), 3, 3,
       "Backspace;Backspace", u"#abcd\u00B6", "2"},
      {"Backspace at the story start in a list removes the numbering", u"ab", ListParagraphs({0}),
       0, 0, "Backspace", u"ab\u00B6", "0"},
      {"Backspace at a first-line indent reduces it", u"ab\rcd", FirstLineIndent(1, 720), 3, 3,
       "Backspace", u"ab\u00B6cd\u00B6", "3"},
      {"Backspace at a cell start does nothing", u"x", TableAtStart(1, 2), 3, 3, "Backspace",
       u"|c1\u00B6|c2\u00B6x\u00B6", "3"},
      {"Backspace just after a table does nothing", u"x", TableAtStart(1, 2), 6, 6, "Backspace",
       u"|c1\u00B6|c2\u00B6x\u00B6", "6"},
      {"Backspace inside a cell deletes", u"x", TableAtStart(1, 2), 2, 2, "Backspace",
       u"|c\u00B6|c2\u00B6x\u00B6", "1"},
  };
  for (const KeyCase& c : cases) Run(c);
}

TEST_F(DeleteKeysTest, WordDeletesAsTheTableSays) {
  // In "hello   world again" the caret at 5 takes three spaces and five letters, up to 13, so the
  // space before "again" stays. In the comma row the space after the comma goes with it, giving
  // "abcd". Backwards from 13 in "hello world  " the delete passes both spaces and stops at 6,
  // where the word begins.
  const KeyCase cases[] = {
      {"Ctrl+Delete mid-word takes the rest of the word", u"hello world", nullptr, 2, 2,
       "Ctrl+Delete", u"he world\u00B6", "2"},
      {"Ctrl+Delete at a word's end takes the spaces and the next word", u"hello   world again",
       nullptr, 5, 5, "Ctrl+Delete", u"hello again\u00B6", "5"},
      {"Ctrl+Delete at a word's start takes the word and its space", u"hello world", nullptr, 0, 0,
       "Ctrl+Delete", u"world\u00B6", "0"},
      {"Ctrl+Delete before a comma takes the comma", u"ab, cd", nullptr, 2, 2, "Ctrl+Delete",
       u"abcd\u00B6", "2"},
      {"Ctrl+Delete at the story end does nothing", u"ab", nullptr, 2, 2, "Ctrl+Delete",
       u"ab\u00B6", "2"},
      {"Ctrl+Delete keeps a whole astral character inside the word", u"a\U0001F600b c", nullptr, 1,
       1, "Ctrl+Delete", u"a c\u00B6", "1"},
      {"Ctrl+Backspace takes the word before the caret", u"hello world", nullptr, 11, 11,
       "Ctrl+Backspace", u"hello \u00B6", "6"},
      {"Ctrl+Backspace mid-word takes back to its start", u"hello world", nullptr, 9, 9,
       "Ctrl+Backspace", u"hello ld\u00B6", "6"},
      {"Ctrl+Backspace after spaces takes them with the word", u"hello world  ", nullptr, 13, 13,
       "Ctrl+Backspace", u"hello \u00B6", "6"},
      {"Ctrl+Backspace at the story start does nothing", u"ab", nullptr, 0, 0, "Ctrl+Backspace",
       u"ab\u00B6", "0"},
      {"Ctrl+Backspace takes a whole astral character with its word", u"x a\U0001F600b", nullptr, 5,
       5, "Ctrl+Backspace", u"x b\u00B6", "2"},
  };
  for (const KeyCase& c : cases) Run(c);
}

// The last paragraph gets a heading style, a list and bold letters, so the mark that has to remain
// starts out with formatting of its own that must be gone afterwards.
TEST_F(DeleteKeysTest, DeletingEverythingLeavesADefaultEmptyParagraph) {
  SetText(u"ab\rcd");
  const int32_t heading = AddHeadingStyle(Model());
  Story().Paragraphs()[1]->SetParagraphStyleIndex(heading);
  // The setup function is called on the spot with the model, since this test does not go through
  // Run.
  ListParagraphs({0, 1})(Model());
  testing::MakeBold(Story(), 3, 2);
  // The end position lies before the final mark, so one more is needed to select the mark too:
  // here 5 + 1 = 6.
  Select(0, Story().DocumentEndLogPosition() + 1);
  Press("Delete");
  // The checks below look at the first paragraph as the one that is left, so any other count ends
  // the test.
  ASSERT_EQ(Story().Paragraphs().Count(), 1);
  const Paragraph& last = *Story().Paragraphs()[0];
  EXPECT_EQ(Describe(Story()), u"\u00B6");
  EXPECT_EQ(last.ParagraphStyleIndex(), 0);
  EXPECT_FALSE(last.IsInList());
  EXPECT_EQ(Story().Run(0)->CharacterStyleIndex(), 0);
  EXPECT_FALSE(Story().Run(0)->FontBold());
  Model().History().Undo();
  EXPECT_EQ(Describe(Story()), u"#ab\u00B6#cd\u00B6") << "one undo brings all of it back";
  // The described text shows the numbering but not the style, so the style's return is checked
  // separately.
  EXPECT_EQ(Story().Paragraphs()[1]->ParagraphStyleIndex(), heading);
}

TEST_F(DeleteKeysTest, TheKeysAreRefusedOnAReadOnlyControl) {
  for (const char* key : {"Delete", "Backspace", "Ctrl+Delete", "Ctrl+Backspace"}) {
    SetText(u"abc");
    // Set after SetText in every pass, so each key meets a read-only control whatever SetText does
    // to it.
    control_->SetReadOnly(true);
    // With the caret at 1 in "abc" there is text on both sides, so all four keys would have
    // something to delete if they were let through.
    Select(1, 1);
    Press(key);
    EXPECT_EQ(Describe(Story()), u"abc\u00B6") << key;
  }
}

TEST_F(EditingTest, RemovingAStyleTabLeavesADeletedTabInTheParagraph) {
  SetText(u"ab\rcd");
  const int32_t heading = AddHeadingStyle(Model());
  ParagraphStyle& style = *Model().ParagraphStyles().GetItem(heading);
  TabFormattingInfo style_tabs;
  style_tabs.Add(TabInfo(1440));
  // The tab at 1440 belongs to the style, so both paragraphs inherit it and neither has it among
  // its own tabs. Taking it out of a paragraph therefore needs an own entry that marks it deleted,
  // not the removal of one.
  style.Tabs().SetTabs(style_tabs);
  Story().Paragraphs()[0]->SetParagraphStyleIndex(heading);
  Story().Paragraphs()[1]->SetParagraphStyleIndex(heading);
  TabFormattingInfo own;
  own.Add(TabInfo(720));
  // One paragraph also has a tab of its own at 720, to show that the command touches just the
  // position it was given.
  Story().Paragraphs()[1]->SetOwnTabs(own);
  // Without this the undo at the end could reach the style and tab changes made above.
  Model().History().Clear();
  // Ends one letter into "cd", so the selection touches both paragraphs without covering the
  // second.
  Select(0, 4);

  DeleteTabAtParagraphCommand(*control_, TabInfo(1440)).Execute();
  for (int32_t p = 0; p < 2; ++p) {
    const Paragraph& paragraph = *Story().Paragraphs()[p];
    // Fails if the tab still shows among the paragraph's tabs while its last own entry is not a
    // deletion. The own tabs are looked at just when the first part is true.
    EXPECT_FALSE(paragraph.GetTabs()->Contains(TabInfo(1440)) &&
                 !paragraph.GetOwnTabs()->GetItem(paragraph.GetOwnTabs()->Count() - 1).deleted)
        << "the style's tab stays hidden in paragraph " << p;
    // The caller owns the returned object, so it is kept in a variable while the index found in it
    // is used.
    const std::unique_ptr<TabFormattingInfo> tabs = paragraph.GetOwnTabs();
    const int32_t index = tabs->FindTabItemIndexByPosition(1440);
    // A negative index means that the position was not found and must not reach GetItem.
    ASSERT_GE(index, 0) << p;
    EXPECT_TRUE(tabs->GetItem(index).deleted) << p;
  }
  EXPECT_GE(Story().Paragraphs()[1]->GetOwnTabs()->FindTabItemIndexByPosition(720), 0)
      << "other own tabs stay";
  // A single undo has to restore both paragraphs: the first goes back to no own tabs, the second
  // to the one at 720.
  Model().History().Undo();
  EXPECT_EQ(Story().Paragraphs()[0]->GetOwnTabs()->Count(), 0) << "one undo step";
  EXPECT_EQ(Story().Paragraphs()[1]->GetOwnTabs()->Count(), 1);
}

TEST_F(EditingTest, DeleteTakesEveryItemOfAMultipleSelectionAsOneStep) {
  SetText(u"abcdefgh");
  Select(1, 3);
  // The second range is added beside the first: 1 to 3 holds "bc" and 5 to 7 holds "fg". Removing
  // "bc" first moves "fg" down to 3, so the delete has to allow for that shift to arrive at
  // "adeh".
  auto second = std::make_unique<SelectionItem>(&Story());
  second->SetStart(5);
  second->SetEnd(7);
  // Ownership of the item passes to the selection, and the local pointer is empty from here on.
  GetSelection().AddSelection(std::move(second));
  Press("Delete");
  EXPECT_EQ(Describe(Story()), u"adeh\u00B6");
  // Both ranges are gone, so the selection must fall back to a single item.
  EXPECT_EQ(GetSelection().Count(), 1);
  Model().History().Undo();
  EXPECT_EQ(Describe(Story()), u"abcdefgh\u00B6");
}

}  // namespace
}  // namespace qw
