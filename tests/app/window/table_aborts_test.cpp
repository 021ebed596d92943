// Edits in and around tables in the assembled window that once ended the program: typing over a
// selection that crosses tables, undo after typing over a cell's paragraph or over everything, a
// drag in the selection bar beside a table's rows, Page Up after Shift+Tab in a protected form and
// Shift+Tab over a selection of a long document. The fixture fails a scenario when an exception
// crossed an event handler; each scenario also undoes what it did and finds the opening text.
#include <gtest/gtest.h>

#include <QPoint>
#include <QStringList>
#include <functional>
#include <string>

#include "control/window/rich_edit_control.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "view/core/rich_edit_view.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

// The text the document opened with, kept by the first step of a scenario.
std::u16string& Opening() {
  static std::u16string text;
  return text;
}

Step RememberOpening() {
  return [](WindowTest& test) { Opening() = test.MainText(); };
}

void ExpectOpeningText(WindowTest& test) { EXPECT_EQ(test.MainText(), Opening()); }

// The start of a cell's first paragraph.
int32_t CellStart(WindowTest& test, int32_t table, int32_t row, int32_t cell) {
  PieceTable& story = test.MainStory();
  const TableCell& found =
      *FindStoryTables(story)->Tables().GetTable(table)->Rows().GetItem(row)->GetCell(cell);
  return story.Paragraphs()[found.StartParagraphIndex()]->LogPosition();
}

// The start of the first paragraph that begins with the text, in a cell when asked.
int32_t ParagraphStarting(WindowTest& test, const std::u16string& text, bool in_cell) {
  PieceTable& story = test.MainStory();
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
    const Paragraph& paragraph = *story.Paragraphs()[i];
    if ((!in_cell || paragraph.IsInCell()) &&
        story.GetPlainText(paragraph.LogPosition(), paragraph.Length()).starts_with(text))
      return paragraph.LogPosition();
  }
  ADD_FAILURE() << "no paragraph to click";
  return 0;
}

int32_t FirstListParagraph(WindowTest& test) {
  PieceTable& story = test.MainStory();
  for (int32_t i = 0; i < story.Paragraphs().Count(); ++i)
    if (story.Paragraphs()[i]->IsInList()) return story.Paragraphs()[i]->LogPosition();
  ADD_FAILURE() << "no numbered paragraph";
  return 0;
}

// The control's pixel at the caret's middle once it stands at the position, `dx` to its right.
QPoint CaretPointAt(WindowTest& test, int32_t log_position, int dx) {
  Selection& selection = *test.Model().Selections().Full();
  selection.BeginUpdate();
  selection.SetStart(log_position);
  selection.SetEnd(log_position);
  selection.EndUpdate();
  test.Control().ViewHost().ActiveView()->EnsureCaretVisible(true);
  test.Settle();
  const Rect caret = test.Control().Carets().Main().Bounds();
  return {caret.left + dx, (caret.top + caret.bottom) / 2};
}

// Clicks `clicks` times where the caret stands at the position the function finds.
Step ClickAt(std::function<int32_t(WindowTest&)> where, int clicks = 1, int dx = 2) {
  return [where = std::move(where), clicks, dx](WindowTest& test) {
    const QPoint point = CaretPointAt(test, where(test), dx);
    test.Click(test.Control(), point, clicks);
  };
}

// A drag with the left button from beside the text at one position to beside another.
Step DragBetween(std::function<int32_t(WindowTest&)> from, int from_dx,
                 std::function<int32_t(WindowTest&)> to, int to_dx) {
  return [=](WindowTest& test) {
    const QPoint start = test.Control().mapToGlobal(CaretPointAt(test, from(test), from_dx));
    const QPoint end = test.Control().mapToGlobal(CaretPointAt(test, to(test), to_dx));
    const QPoint middle = (start + end) / 2;
    test.Xdotool({"mousemove", QString::number(start.x()), QString::number(start.y()), "mousedown",
                  "1", "mousemove", QString::number(start.x()), QString::number(start.y() + 8),
                  "mousemove", QString::number(middle.x()), QString::number(middle.y()),
                  "mousemove", QString::number(end.x()), QString::number(end.y()), "mouseup", "1"});
    test.Settle();
  };
}

class TableAborts : public WindowScenarioTest {};

TEST_P(TableAborts, ShowsWhatItShould) { Run(GetParam()); }

const Scenario kTableAborts[] = {
    {"TypingOverASelectionAcrossTablesAndUndoingIt",
     "docx/pandoc-golden-tables.docx",
     {RememberOpening(), ClickAt([](WindowTest& test) { return CellStart(test, 0, 1, 0); }),
      Keys("shift+Next shift+Next shift+Next shift+Next"), Type("Q"), Wait(300), Keys("ctrl+z")},
     ExpectOpeningText},
    {"UndoTwiceAfterTypingOverACellsParagraph",
     "docx/pandoc-golden-tables.docx",
     {RememberOpening(),
      ClickAt([](WindowTest& test) { return ParagraphStarting(test, u"Paragraphs", true); }, 3, 3),
      Type("sEn8Svh"), Wait(300), Keys("ctrl+z"), Keys("ctrl+z")},
     ExpectOpeningText},
    {"UndoTwiceAfterTypingOverEverything",
     "docx/pandoc-golden-tables.docx",
     {RememberOpening(),
      ClickAt([](WindowTest& test) { return ParagraphStarting(test, u"Paragraphs", true); }, 3, 3),
      Keys("ctrl+a"), Type("sEn8Svh"), Wait(300), Keys("ctrl+z"), Keys("ctrl+z")},
     ExpectOpeningText},
    // From a paragraph before the first table, down the selection bar beside the table's rows.
    {"ADragInTheSelectionBarBesideATableEnds",
     "docx/pandoc-golden-tables.docx",
     {RememberOpening(),
      DragBetween([](WindowTest& test) { return CellStart(test, 0, 0, 0) - 1; }, -60,
                  [](WindowTest& test) { return CellStart(test, 0, 2, 0); }, -60),
      DragBetween([](WindowTest& test) { return CellStart(test, 0, 1, 1); }, -6,
                  [](WindowTest& test) { return CellStart(test, 0, 2, 1); }, 2),
      Type("x"), Wait(300), Keys("ctrl+z")},
     ExpectOpeningText},
    {"PageUpAfterShiftTabInAProtectedForm",
     "docx/poi-integration-stress005.docx",
     {RememberOpening(), ClickPage({400, 300}), Keys("shift+Tab"), Keys("Prior"),
      Keys("shift+Tab shift+Tab"), Keys("Prior Prior"), Keys("Next Next Next"), Keys("shift+Tab"),
      Keys("Prior")},
     ExpectOpeningText},
    {"ShiftTabOverASelectionOfALongDocumentAfterBold",
     "docx/poi-bug59058.docx",
     {RememberOpening(), ClickAt(FirstListParagraph),
      Keys("shift+Next shift+Next shift+Next shift+Next"), Keys("ctrl+b"), Keys("shift+Tab"),
      Wait(300), Keys("ctrl+z"), Keys("ctrl+z")},
     ExpectOpeningText},
};

INSTANTIATE_TEST_SUITE_P(Window, TableAborts, ::testing::ValuesIn(kTableAborts), ScenarioName);

}  // namespace
}  // namespace qw::testing
