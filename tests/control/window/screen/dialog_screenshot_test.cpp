// The control's own dialogs on a real X display (run under xvfb-run): each shown over the
// control with the values of a request, grabbed into the test's output folder, and checked to
// show its fields (more than a blank window).
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "base/utf.h"
#include "control/window/control_dialogs.h"
#include "control/window/rich_edit_control.h"
#include "control/window/screen/screen_support.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/fields/toc_field.h"
#include "model/formatting/styles.h"
#include "model/marks/piece_table_marks.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"

namespace qw {
namespace {

using testing::Grab;
using testing::OutputFolder;
using testing::Settle;

int ColoursIn(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

TEST(DialogsOnScreen, EachDialogShowsItsFields) {
  InitializeDocumentEngine();
  RichEditControl control;
  control.resize(600, 400);
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  QtDialogForms& forms = control.DialogForms();

  CharacterFormattingInfo character;
  character.font_name = u"Carlito";
  character.double_font_size = 24;
  FontFormControllerParameters font(control, MergedCharacterProperties(character, {}));
  ParagraphFormattingInfo paragraph_info;
  paragraph_info.left_indent = 720;
  ParagraphFormControllerParameters paragraph(control,
                                              MergedParagraphProperties(paragraph_info, {}));
  InsertTableFormControllerParameters table(control, {.row_count = 2, .column_count = 5});
  PasswordFormControllerParameters password(control, u"");
  HyperlinkInfo link;
  link.navigate_uri = u"https://example.org/";
  RunInfo run_info(control.GetDocumentModelOrNull()->MainPieceTable());
  HyperlinkFormControllerParameters hyperlink(control, link, run_info);
  PageSetupInfo page;
  page.left_margin = 1440;
  PageSetupFormControllerParameters page_setup(control, page, PageSetupFormInitialTabPage::Margins);
  RichEditInsertSymbolControllerParameters symbol(control, {u'\u00A7', u"DejaVu Sans"}, nullptr);
  PieceTable& story = *control.GetDocumentModelOrNull()->MainPieceTable();
  story.InsertText(0, u"Chapter one. Chapter two.");
  story.Marks().CreateBookmark(0, 12, u"chapter_one");
  story.Marks().CreateBookmark(13, 12, u"chapter_two");
  BookmarkFormControllerParameters bookmark(control);

  struct Row {
    const char* name;
    std::function<std::unique_ptr<FormDialog>()> make;
  };
  const Row kRows[] = {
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
  for (const Row& row : kRows) {
    std::unique_ptr<FormDialog> dialog = row.make();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << row.name;
    Settle();
    const QImage shot = Grab(*dialog);
    shot.save(QString::fromStdString(
        (OutputFolder() / ("dialogs-" + std::string(row.name) + ".png")).string()));
    EXPECT_GT(ColoursIn(shot), 8) << row.name << ": labels, fields and buttons are drawn";
    dialog->reject();
  }
}

// The dialogs that edit lists, tables, styles and tables of contents, over a document with a
// table.
TEST(DialogsOnScreen, TheTableStyleListAndContentsDialogsShowTheirFields) {
  InitializeDocumentEngine();
  RichEditControl control;
  control.resize(600, 400);
  control.LoadDocument(Utf8ToUtf16(
      (std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx").string()));
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  QtDialogForms& forms = control.DialogForms();
  DocumentModel& model = *control.GetDocumentModelOrNull();
  PieceTable& story = *model.MainPieceTable();
  Table& table = *TablesOf(story).First();
  SelectedCellsCollection cells;
  cells.AddSelectedCells(table.Rows().First(), 0, 0);
  TablePropertiesFormControllerParameters table_properties(control, cells);
  TableOptionsFormControllerParameters table_options(control, table);
  NumberingListFormControllerParameters numbering(control, {story.Paragraphs()[0]});
  ParagraphStyleCollection& styles = model.ParagraphStyles();
  EditStyleFormControllerParameters style(
      control, styles.GetItem(styles.GetHeadingParagraphStyle(1)), nullptr, 0);
  TocField toc;
  toc.Options().SetHeaderLevels({1, 2, 3});
  toc.Options().SetCreateHyperlinks(true);
  TOCFormControllerParameters contents(control, toc);

  struct Row {
    const char* name;
    std::function<std::unique_ptr<FormDialog>()> make;
  };
  const Row kRows[] = {
      {"table-properties", [&] { return forms.CreateDialog(table_properties); }},
      {"table-options", [&] { return forms.CreateDialog(table_options); }},
      {"numbering", [&] { return forms.CreateDialog(numbering); }},
      {"modify-style", [&] { return forms.CreateDialog(style); }},
      {"table-of-contents", [&] { return forms.CreateDialog(contents); }},
  };
  for (const Row& row : kRows) {
    std::unique_ptr<FormDialog> dialog = row.make();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get())) << row.name;
    Settle();
    const QImage shot = Grab(*dialog);
    shot.save(QString::fromStdString(
        (OutputFolder() / ("dialogs-" + std::string(row.name) + ".png")).string()));
    EXPECT_GT(ColoursIn(shot), 8) << row.name << ": labels, fields and buttons are drawn";
    dialog->reject();
  }
}

}  // namespace
}  // namespace qw
