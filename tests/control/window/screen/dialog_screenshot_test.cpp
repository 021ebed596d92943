// The control's own dialogs on a real X display (run under xvfb-run): each shown over the
// control with the values of a request, grabbed into the test's output folder, and checked to
// show its fields (more than a blank window).
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "control/window/control_dialogs.h"
#include "control/window/rich_edit_control.h"
#include "control/window/screen/screen_support.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "model/marks/piece_table_marks.h"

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

}  // namespace
}  // namespace qw
