// What a user does in a day with the window, where it once went wrong: a table inserted from the
// ribbon takes what is typed next into its first cell, and Tab goes on to the next cell; a
// ribbon tab shown only for a table or a header goes away with the caret leaving it, and Home is
// the tab shown then, not the one that happened to follow it; a font or a size typed into its box
// and taken with Enter hands the keyboard back to the page.
#include <gtest/gtest.h>

#include <QDialog>
#include <string>
#include <vector>

#include "app/ribbon.h"
#include "base/utf.h"
#include "model/document/piece_table.h"
#include "model/story/simple_paragraph.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

// The text of a cell of the story's first table, its paragraphs ended by '\n'; "(none)" when the
// story has no such cell.
std::u16string CellText(WindowTest& test, int32_t row, int32_t cell) {
  PieceTable& story = test.MainStory();
  const StoryTables* tables = FindStoryTables(story);
  if (tables == nullptr || tables->Tables().Count() == 0) return u"(no table)";
  const Table& table = *tables->Tables().GetTable(0);
  if (row >= table.Rows().Count() || cell >= table.Rows().GetItem(row)->CellCount())
    return u"(none)";
  const TableCell& found = *table.Rows().GetItem(row)->GetCell(cell);
  std::u16string text;
  for (int32_t i = found.StartParagraphIndex(); i <= found.EndParagraphIndex(); ++i) {
    const Paragraph& paragraph = *story.Paragraphs()[i];
    text += story.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1) + u"\n";
  }
  return text;
}

// Inserts a table of the dialog's proposed size (two rows of five cells) from the Insert tab.
std::vector<Step> InsertTableFromTheRibbon() {
  return {OnDialog([](QWidget& dialog, WindowTest&) { qobject_cast<QDialog*>(&dialog)->accept(); }),
          Ribbon("bVlozitTabulka")};
}

std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& next) {
  first.insert(first.end(), next.begin(), next.end());
  return first;
}

// The ribbon shows Home and none of the tables' tabs.
void ExpectHomeTabOutsideTables(WindowTest& test) {
  qw::Ribbon& ribbon = test.Window().RibbonBar();
  EXPECT_EQ(ribbon.ActiveTab().toStdString(), "ZalozkaDomu");
  for (const char* tab : {"ZalozkaNavrhTabulky", "ZalozkaRozlozeniTabulky"}) {
    EXPECT_FALSE(ribbon.IsTabVisible(QString::fromLatin1(tab))) << tab;
  }
}

class DayOfUse : public WindowScenarioTest {};

TEST_P(DayOfUse, ShowsWhatItShould) { Run(GetParam()); }

const Scenario kDayOfUse[] = {
    {"TypingAfterInsertingATableAtAnEmptyParagraphFillsItsFirstCells", "",
     Then({Type("Before"), Keys("Return")},
          Then(InsertTableFromTheRibbon(), {Type("a1"), Keys("Tab"), Type("b1")})),
     [](WindowTest& test) {
       EXPECT_EQ(CellText(test, 0, 0), u"a1\n");
       EXPECT_EQ(CellText(test, 0, 1), u"b1\n");
       EXPECT_EQ(test.MainText().rfind(u"Before\na1\nb1\n", 0), 0U) << Utf16ToUtf8(test.MainText());
     }},
    // The table splits the paragraph where the caret stood.
    {"TypingAfterInsertingATableInsideAParagraphFillsItsFirstCell", "",
     Then({Type("abcd"), Keys("Left Left")}, Then(InsertTableFromTheRibbon(), {Type("x")})),
     [](WindowTest& test) {
       EXPECT_EQ(CellText(test, 0, 0), u"x\n");
       const std::u16string text = test.MainText();
       EXPECT_EQ(text.rfind(u"ab\nx\n", 0), 0U) << Utf16ToUtf8(text);
       EXPECT_TRUE(text.ends_with(u"\ncd\n")) << Utf16ToUtf8(text);
     }},
    {"LeavingATableFromItsLayoutTabShowsHome",
     "docx/pandoc-golden-tables.docx",
     {Keys("ctrl+Home"), Keys("Down"), Ribbon("bRozlozeniTabulkyVlozitRadekNad"), Keys("ctrl+End")},
     ExpectHomeTabOutsideTables},
    {"UndoingATableFromItsLayoutTabShowsHome", "",
     Then(InsertTableFromTheRibbon(),
          {Ribbon("bRozlozeniTabulkyVlozitRadekPod"), Keys("ctrl+z"), Keys("ctrl+z")}),
     ExpectHomeTabOutsideTables},
    {"ClosingAHeaderShowsHome",
     "",
     {Ribbon("bZalozkaVlozitZahlavi"), Type("Head"), Ribbon("bZahlaviZapatiZavrit")},
     [](WindowTest& test) {
       EXPECT_EQ(test.Window().RibbonBar().ActiveTab().toStdString(), "ZalozkaDomu");
     }},
    {"TypingGoesOnInThePageAfterASizeIsTakenFromItsBox",
     "",
     {Type("abc "), Ribbon("beVelikostPisma"), Keys("ctrl+a"), Type("20"), Keys("Return"),
      Type("def")},
     [](WindowTest& test) {
       EXPECT_TRUE(test.FocusInPage());
       EXPECT_EQ(test.MainText(), u"Abc def\n");
     }},
    {"TypingGoesOnInThePageAfterAFontIsTakenFromItsBox",
     "",
     {Type("abc "), Ribbon("bePismo"), Keys("ctrl+a"), Type("DejaVu Serif"), Keys("Return"),
      Type("def")},
     [](WindowTest& test) {
       EXPECT_TRUE(test.FocusInPage());
       EXPECT_EQ(test.MainText(), u"Abc def\n");
     }},
};

INSTANTIATE_TEST_SUITE_P(Window, DayOfUse, ::testing::ValuesIn(kDayOfUse), ScenarioName);

}  // namespace
}  // namespace qw::testing
