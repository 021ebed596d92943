// The control's own dialogs on a real X display (run under xvfb-run): each shown over the
// control with the values of a request, grabbed into the test's output folder, and checked to
// show its fields (more than a blank window).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "base/utf.h"
#include "control/dialogs/qt/qt_dialog_forms.h"
#include "control/window/rich_edit_control.h"
#include "control/window/screen/screen_support.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/fields/toc_field.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/marks/piece_table_marks.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"

namespace qw {
namespace {

using testing::Grab;
using testing::OutputFolder;
using testing::Settle;

// Looks at every second pixel in both directions, about a quarter of the image: 600 by 400 gives
// 300 * 200 = 60000 samples. A blank face yields a single colour, while text and borders add more.
// A line one pixel wide on an odd row or column is not seen.
int ColoursIn(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

// A dialog made by `make`, saved as dialogs-`name`.png once shown.
struct DialogRow {
  // Becomes part of the picture's file name and labels the failures, so it must be unique; a
  // second row of the same name would overwrite the first one's picture.
  const char* name;
  // Called only when the row's turn comes, so one dialog exists at a time. The lambdas in the
  // tables capture their parameters by reference, and those must outlive the call to ShowAndSave.
  std::function<std::unique_ptr<FormDialog>()> make;
};

// Shows each dialog, saves its picture and checks that it draws more than a blank face.
template <size_t N>
void ShowAndSave(const DialogRow (&rows)[N]) {
  for (const DialogRow& row : rows) {
    std::unique_ptr<FormDialog> dialog = row.make();
    // show() returns at once, unlike a modal exec(), which would hold the loop here until someone
    // closed the dialog.
    dialog->show();
    // A failure here leaves this function and skips the remaining rows, but the calling test
    // carries on after the call.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << row.name;
    Settle();
    const QImage shot = Grab(*dialog);
    shot.save(QString::fromStdString(
        (OutputFolder() / ("dialogs-" + std::string(row.name) + ".png")).string()));
    // More than 8 sampled colours is a low bar that a plain background with a frame should not
    // reach. It shows that something is drawn, not that the fields hold the right values, which is
    // left to the saved pictures.
    EXPECT_GT(ColoursIn(shot), 8) << row.name << ": labels, fields and buttons are drawn";
    // Ends the dialog as a cancel does, so its values are not accepted before the next one opens
    // over the same control.
    dialog->reject();
  }
}

TEST(DialogsOnScreen, EachDialogShowsItsFields) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  control.resize(600, 400);
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  QtDialogForms& forms = control.DialogForms();

  CharacterFormattingInfo character;
  character.font_name = u"Carlito";
  character.double_font_size = 24;
  // This and the other parameter objects are named locals because the rows below refer to them
  // when the dialogs are made.
  FontFormControllerParameters font(control, MergedCharacterProperties(character, {}));
  ParagraphFormattingInfo paragraph_info;
  paragraph_info.left_indent = 720;
  ParagraphFormControllerParameters paragraph(control,
                                              MergedParagraphProperties(paragraph_info, {}));
  InsertTableFormControllerParameters table(control, {.row_count = 2, .column_count = 5});
  PasswordFormControllerParameters password(control, u"");
  HyperlinkInfo link;
  link.navigate_uri = u"https://example.org/";
  RunInfo run_info(control.DocumentServer().GetDocumentModelOrNull()->MainPieceTable());
  HyperlinkFormControllerParameters hyperlink(control, link, run_info);
  PageSetupInfo page;
  page.left_margin = 1440;
  PageSetupFormControllerParameters page_setup(control, page, PageSetupFormInitialTabPage::Margins);
  RichEditInsertSymbolControllerParameters symbol(control, {u'\u00A7', u"DejaVu Sans"}, nullptr);
  PieceTable& story = *control.DocumentServer().GetDocumentModelOrNull()->MainPieceTable();
  // The text goes in before the bookmarks that cover it. "Chapter one." fills positions 0 to 11,
  // position 12 is the space, and "Chapter two." starts at 13 with 12 characters, ending the text
  // at 25.
  story.InsertText(0, u"Chapter one. Chapter two.");
  story.Marks().CreateBookmark(0, 12, u"chapter_one");
  story.Marks().CreateBookmark(13, 12, u"chapter_two");
  // Receives just the control and no list of bookmarks, so the bookmarks are created in the
  // document first.
  BookmarkFormControllerParameters bookmark(control);

  const DialogRow kRows[] = {
      {"font", [&] { return forms.CreateDialog(font); }},
      {"paragraph", [&] { return forms.CreateDialog(paragraph); }},
      {"insert-table", [&] { return forms.CreateDialog(table); }},
      {"password",
       [&] { return forms.CreateDialog(password, PasswordFormKind::EncryptNewPassword); }},
      {"hyperlink", [&] { return forms.CreateDialog(hyperlink, u"Insert Hyperlink"); }},
      {"page-setup", [&] { return forms.CreateDialog(page_setup); }},
      {"symbol", [&] { return forms.CreateDialog(symbol); }},
      {"bookmark", [&] { return forms.CreateDialog(bookmark); }},
  };
  ShowAndSave(kRows);
}

// The other dialogs, over a document with a table; the two modeless forms as they stay open.
TEST(DialogsOnScreen, TheOtherDialogsShowTheirFields) {
  InitializeDocumentEngine();
  const std::unique_ptr<RichEditControl> owned_control = RichEditControl::Create();
  RichEditControl& control = *owned_control;
  control.resize(600, 400);
  control.DocumentServer().LoadDocument(Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx").string()));
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  QtDialogForms& forms = control.DialogForms();
  DocumentModel& model = *control.DocumentServer().GetDocumentModelOrNull();
  PieceTable& story = *model.MainPieceTable();
  // A reference into the loaded document, which must contain at least one table for First() to be
  // dereferenced here and for the cell selection below.
  Table& table = *TablesOf(story).First();
  SelectedCellsCollection cells;
  // Selects one cell, since the first and last index are both 0 in the table's first row.
  cells.AddSelectedCells(table.Rows().First(), 0, 0);
  TablePropertiesFormControllerParameters table_properties(control, cells);
  TableOptionsFormControllerParameters table_options(control, table);
  NumberingListFormControllerParameters numbering(control, {story.Paragraphs()[0]});
  ParagraphStyleCollection& styles = model.ParagraphStyles();
  // Declared outside the block so that the index is still at hand once the update has ended and
  // the style is fetched with it.
  int32_t heading = 0;
  {
    // The layout worker reads the style list while it lays the document out: a style that is
    // missing is added inside an update, as the program's own edits add it.
    DocumentModelUpdateScope update(model);
    heading = styles.GetHeadingParagraphStyle(1);
  }
  EditStyleFormControllerParameters style(control, styles.GetItem(heading), nullptr, 0);
  TocField toc;
  toc.Options().SetHeaderLevels({1, 2, 3});
  toc.Options().SetCreateHyperlinks(true);
  TOCFormControllerParameters contents(control, toc);
  ColumnsInfoUI columns_info;
  columns_info.SetPageWidth(9360);
  columns_info.SetColumnCount(2);
  columns_info.ChangeColumnCount(2);
  ColumnsSetupFormControllerParameters columns(control, columns_info);
  InsertTableCellsFormControllerParameters insert_cells(control, {});
  DeleteTableCellsFormControllerParameters delete_cells(control, {});
  SplitTableCellsFormControllerParameters split_cells(control,
                                                      {.rows_count = 1, .columns_count = 2});
  RangeEditingPermissionsFormControllerParameters permissions(control);
  TabFormattingInfo tab_stops;
  tab_stops.Add(TabInfo(720, TabLeaderType::Dots));
  TabsFormControllerParameters tabs(control, tab_stops, 720);
  FloatingObjectLayoutValues layout_values;
  layout_values.width = 2880;
  layout_values.height = 1440;
  FloatingInlineObjectLayoutOptionsFormControllerParameters layout(control, {}, layout_values);
  LineNumberingFormControllerParameters line_numbers(control, {});
  MergeOptionsFormControllerParameters merge_options(control, {});
  // A table style of the document, as the table-style command hands it over: a detached copy.
  TableStyleCollection& table_styles = TableStylesOf(model);
  // Takes the style at index 1 when there are several and falls back to index 0 when there is just
  // one. The copy is owned by this local, which lives to the end of the test and so outlasts both
  // rows that edit it.
  std::unique_ptr<TableStyle> table_style =
      table_styles.GetItem(table_styles.Count() > 1 ? 1 : 0)->CopyTo(model);
  TableStyleFormControllerParameters modify_table_style(control, *table_style);

  const DialogRow kRows[] = {
      {"table-properties", [&] { return forms.CreateDialog(table_properties); }},
      {"table-options", [&] { return forms.CreateDialog(table_options); }},
      {"numbering", [&] { return forms.CreateDialog(numbering); }},
      {"modify-style", [&] { return forms.CreateDialog(style); }},
      {"table-of-contents", [&] { return forms.CreateDialog(contents); }},
      {"columns", [&] { return forms.CreateDialog(columns); }},
      {"insert-cells", [&] { return forms.CreateDialog(insert_cells); }},
      {"delete-cells", [&] { return forms.CreateDialog(delete_cells); }},
      {"split-cells", [&] { return forms.CreateDialog(split_cells); }},
      {"editing-permissions", [&] { return forms.CreateDialog(permissions); }},
      {"tabs", [&] { return forms.CreateDialog(tabs); }},
      {"layout", [&] { return forms.CreateDialog(layout); }},
      {"line-numbers", [&] { return forms.CreateDialog(line_numbers); }},
      {"merge-options", [&] { return forms.CreateDialog(merge_options); }},
      {"table-properties-borders",
       [&] {
         // Made from the same parameters as the first row, but as a fresh dialog, so the page
         // chosen here does not affect the other picture. Indices start at 0, so 3 is the fourth
         // tab. The tab widget is found by its object name, which must stay "pages".
         auto dialog = forms.CreateDialog(table_properties);
         dialog->findChild<QTabWidget*>("pages")->setCurrentIndex(3);
         return dialog;
       }},
      {"modify-table-style", [&] { return forms.CreateDialog(modify_table_style); }},
      {"modify-table-style-header-row",
       [&] {
         auto dialog = forms.CreateDialog(modify_table_style);
         // Picks the second entry of the region box before the dialog is shown, so the picture has
         // that region's values. The box is looked up by the object name "region".
         dialog->findChild<QComboBox*>("region")->setCurrentIndex(1);
         return dialog;
       }},
  };
  ShowAndSave(kRows);
  const SearchFormControllerParameters search(control, SearchFormActivePage::Replace);
  const InsertMergeFieldFormControllerParameters merge_field(
      control, {MergeFieldName(u"FirstName", u"First name"),
                MergeFieldName(u"LastName", u"Last name"), MergeFieldName(u"City")});
  // These forms come as IModelessForm rather than FormDialog, so ShowAndSave cannot take them, and
  // each row also carries the object name by which its window is found.
  struct Modeless {
    const char* name;
    const char* object_name;
    std::function<std::unique_ptr<IModelessForm>()> make;
  };
  const Modeless kModeless[] = {
      {"find-replace", "searchForm", [&] { return forms.CreateSearchForm(search, nullptr); }},
      {"insert-merge-field", "insertMergeFieldForm",
       [&] { return forms.CreateInsertMergeFieldForm(merge_field, nullptr); }},
  };
  for (const Modeless& row : kModeless) {
    // The form is owned by this pass of the loop and destroyed at its end, before the next one is
    // made.
    std::unique_ptr<IModelessForm> form = row.make();
    form->ShowModeless();
    QWidget* dialog = nullptr;
    // Finds the form's window among the application's top-level widgets. The visibility test
    // passes over a hidden widget of the same name; if several visible ones matched, the last
    // would be taken.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == row.object_name && widget->isVisible()) dialog = widget;
    // Directly in the test body a failed ASSERT ends the whole test, so the second form is not
    // tried when the first has no window.
    ASSERT_NE(dialog, nullptr) << row.name;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog)) << row.name;
    Settle();
    const QImage shot = Grab(*dialog);
    shot.save(QString::fromStdString(
        (OutputFolder() / ("dialogs-" + std::string(row.name) + ".png")).string()));
    EXPECT_GT(ColoursIn(shot), 8) << row.name << ": labels, fields and buttons are drawn";
  }
}

}  // namespace
}  // namespace qw
