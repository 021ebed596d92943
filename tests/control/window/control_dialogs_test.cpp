// The control's own dialogs under the offscreen platform: each opened on a parameters record,
// its caption and widgets checked, values changed through the widgets, and the record compared
// after OK; Cancel leaves the record alone, and values the model cannot hold are refused.
#include "control/dialogs/qt/qt_dialog_forms.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdlib>
#include <functional>

#include "base/culture.h"
#include "base/utf.h"
#include "commands/core/command.h"
#include "commands/formatting/numbering_list_commands.h"
#include "commands/formatting/page_setup_commands.h"
#include "commands/structure/bookmark_commands.h"
#include "commands/structure/field_commands.h"
#include "commands/structure/hyperlink_form_commands.h"
#include "commands/structure/object_layout_commands.h"
#include "commands/structure/protection_commands.h"
#include "commands/structure/show_form_commands.h"
#include "commands/structure/style_dialog_commands.h"
#include "commands/tables/table_dialog_commands.h"
#include "commands/tables/table_insert_commands.h"
#include "control/dialogs/qt/dialog_strings.h"
#include "control/dialogs/rich_edit_dialog_requests.h"
#include "control/dialogs/spelling/qt_spelling_control.h"
#include "control/window/merge_records_command.h"
#include "fake_control.h"
#include "model/core/history.h"
#include "model/document/document_mail_merge.h"
#include "model/document/document_selections.h"
#include "model/document/mail_merge_data_controller.h"
#include "model/document/piece_table.h"
#include "model/fields/field_calculator_service.h"
#include "model/fields/toc_field.h"
#include "model/formatting/document_settings.h"
#include "model/formatting/range_permission_properties.h"
#include "model/formatting/styles.h"
#include "model/formatting/tab_formatting_info.h"
#include "model/formatting/table_borders.h"
#include "model/formatting/table_cell_properties.h"
#include "model/formatting/table_properties.h"
#include "model/marks/bookmark.h"
#include "model/marks/document_protection.h"
#include "model/marks/piece_table_marks.h"
#include "model/numbering/document_numbering.h"
#include "model/numbering/numbering_list.h"
#include "model/story/field.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "model/tables/selected_table_cells.h"
#include "model/tables/story_tables.h"
#include "model/tables/table.h"
#include "model/tables/table_styles.h"
#include "platform/data/tabular_data_source.h"
#include "qt_application_environment.h"
#include "recording_dialog_requests.h"
#include "support/rtf_document.h"

namespace qw {
namespace {

// This static initialiser sets the variable before the test bodies run, because Qt reads it when
// the application object is constructed. The last argument 0 keeps a platform already chosen in
// the environment, so a developer can still watch the dialogs on a real screen. The int exists
// just to give the call a place to run, hence maybe_unused.
[[maybe_unused]] const int kOffscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0);

using testing::FakeControl;

// Finds a widget by its C++ class and its object name together, searching all descendants, so a
// field on a tab page is reached from the dialog itself. The object names are therefore part of
// what these tests fix: renaming one in a form breaks the lookup here. The dialog owns the
// returned widget, so the reference must not be used after the dialog is destroyed.
template <typename W>
W& Child(QWidget& dialog, const char* name) {
  W* widget = dialog.findChild<W*>(name);
  if (widget == nullptr) ADD_FAILURE() << "no widget " << name;
  return *widget;
}

// Takes the caption from the dialog string table instead of a literal, so a test comparing through
// it follows a change of wording. Tests that compare with a literal caption pin the wording as
// well.
QString Caption(DialogStringId id) { return QString::fromStdU16String(Str(id)); }

// The test framework builds a new fixture for each test, so every test starts on its own new
// document and no text, style or undo step leaks from one to the next. The forms get a null
// parent, and the dialogs they create are locals of the test, destroyed before these members.
class ControlDialogsTest : public ::testing::Test {
 protected:
  FakeControl control_{DocumentModel::Create()};
  QtDialogForms forms_{nullptr};
};

// The parameters object carries values both ways: the dialog fills its widgets from it when
// created and writes them back on OK. A spin box clamps what setValue gives it, so 500 columns
// becomes 63 in the widget already, before accept runs.
TEST_F(ControlDialogsTest, InsertTableShowsAndReturnsTheSize) {
  InsertTableFormControllerParameters p(control_, {.row_count = 2, .column_count = 5});
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Insert Table");
  EXPECT_EQ(Child<QSpinBox>(*dialog, "rowCount").value(), 2);
  EXPECT_EQ(Child<QSpinBox>(*dialog, "columnCount").value(), 5);
  // The model holds at most 63 columns; the field stops there.
  Child<QSpinBox>(*dialog, "columnCount").setValue(500);
  Child<QSpinBox>(*dialog, "rowCount").setValue(7);
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(p.Parameters().column_count, 63);
  EXPECT_EQ(p.Parameters().row_count, 7);
}

// The 9 lives in the spin box alone, since widget changes are not written to the record as they
// happen. A dialog that stored values on each change would leave 9 here after reject.
TEST_F(ControlDialogsTest, CancelLeavesTheRecordAsItWas) {
  InsertTableFormControllerParameters p(control_, {.row_count = 2, .column_count = 5});
  auto dialog = forms_.CreateDialog(p);
  Child<QSpinBox>(*dialog, "rowCount").setValue(9);
  dialog->reject();
  EXPECT_EQ(p.Parameters().row_count, 2);
}

TEST_F(ControlDialogsTest, CellDialogsOfferTheFourOperations) {
  // One row per dialog: insert picks which of the two parameter types is opened, and caption is
  // the title expected for it.
  struct Row {
    bool insert;
    const char* caption;
  };
  for (const Row& row : {Row{true, "Insert Cells"}, Row{false, "Delete Cells"}}) {
    InsertTableCellsFormControllerParameters insert(control_, {});
    DeleteTableCellsFormControllerParameters remove(control_, {});
    // Both parameter objects exist in each pass but the dialog works on just one of them. The cast
    // gives the two arms of the conditional a common base type, so p is a reference to the object
    // the dialog was opened on and not a copy; reading the result through a copy would miss what
    // OK wrote.
    TableCellsFormControllerParameters& p =
        row.insert ? static_cast<TableCellsFormControllerParameters&>(insert) : remove;
    auto dialog = row.insert ? forms_.CreateDialog(insert) : forms_.CreateDialog(remove);
    EXPECT_EQ(dialog->windowTitle(), row.caption);
    EXPECT_TRUE(Child<QRadioButton>(*dialog, "operation0").isChecked());
    // The buttons are numbered from 0, so operation3 is the last of the four and stands for the
    // whole-column operation. It is an exclusive choice: checking it unchecks operation0, which
    // was set when the dialog opened.
    Child<QRadioButton>(*dialog, "operation3").setChecked(true);
    dialog->accept();
    EXPECT_EQ(p.CellsParameters().cell_operation, TableCellOperation::ColumnOperation);
  }
}

// Of the three counts given, the dialog is seen to show the columns; the rows are then raised from
// 1 to 3 and the merge box is ticked. The record must return both, since merging first changes
// which cells the new counts are applied to.
TEST_F(ControlDialogsTest, SplitCellsReturnsCountsAndMerge) {
  SplitTableCellsFormControllerParameters p(
      control_, {.rows_count = 1, .columns_count = 2, .row_count_after_merge = 1});
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Split Cells");
  EXPECT_EQ(Child<QSpinBox>(*dialog, "columnCount").value(), 2);
  Child<QSpinBox>(*dialog, "rowCount").setValue(3);
  Child<QCheckBox>(*dialog, "mergeBeforeSplit").setChecked(true);
  dialog->accept();
  EXPECT_EQ(p.Parameters().rows_count, 3);
  EXPECT_TRUE(p.Parameters().merge_cells_before_split);
}

// The three password forms: captions, masked fields, the new password asked twice.
TEST_F(ControlDialogsTest, PasswordFormsByMode) {
  // One row per mode: the form kind, its title, and whether the password has to be typed a second
  // time.
  struct Row {
    PasswordFormKind kind;
    const char* caption;
    bool asks_twice;
  };
  const Row kRows[] = {
      {PasswordFormKind::EncryptNewPassword, "Encrypt File Contents", true},
      {PasswordFormKind::ProtectionNewPassword, "Start Enforcing Protection", true},
      {PasswordFormKind::ProtectionQuery, "Unprotect Document", false}};
  for (const Row& row : kRows) {
    // The record starts as "given" so that the two outcomes can be told apart: after the refused
    // mismatch it still reads "given", and after the accepted entry it reads "typed".
    PasswordFormControllerParameters p(control_, u"given");
    auto dialog = forms_.CreateDialog(p, row.kind);
    EXPECT_EQ(dialog->windowTitle(), row.caption);
    auto& password = Child<QLineEdit>(*dialog, "password");
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    // Looks the field up directly and not through Child, because for the query mode its absence is
    // the expected result and Child would report a failure.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("repeatPassword") != nullptr, row.asks_twice);
    password.setText("typed");
    if (row.asks_twice) {
      auto& repeat = Child<QLineEdit>(*dialog, "repeatPassword");
      EXPECT_EQ(repeat.echoMode(), QLineEdit::Password);
      repeat.setText("other");
      dialog->accept();
      // A refused OK leaves the dialog open, and result() keeps the value it had before, which is
      // not Accepted. The same check is used throughout these tests to recognise a refusal. The
      // same dialog can then be corrected and accepted again.
      EXPECT_NE(dialog->result(), QDialog::Accepted) << "a mismatch is refused";
      EXPECT_EQ(dialog->ErrorText(), "The passwords do not match.");
      EXPECT_EQ(p.Password(), u"given");
      repeat.setText("typed");
    }
    // Accepting closes the dialog but does not destroy it, so the password field referenced above
    // can still be read afterwards to see that it was emptied. The record must already hold the
    // text by then: clearing the field before copying it would store an empty password.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(p.Password(), u"typed");
    // The dialog keeps no copy once it closed.
    EXPECT_TRUE(password.text().isEmpty());
  }
}

TEST_F(ControlDialogsTest, HyperlinkTakesTheTitleAndStoresTheAddressAsTyped) {
  // The dialog works on three things: the link's address, the text displayed for it and the
  // caption chosen by the caller. The address comes back character for character, whatever its
  // scheme. Changing the display text also switches the text source to NewText, which tells the
  // command that the visible text has to be replaced.
  HyperlinkInfo info;
  info.navigate_uri = u"https://example.org/";
  RunInfo run_info(control_.GetDocumentModel().MainPieceTable());
  HyperlinkFormControllerParameters p(control_, info, run_info);
  p.SetTextToDisplay(u"Example");
  auto dialog = forms_.CreateDialog(p, u"Edit Hyperlink");
  EXPECT_EQ(dialog->windowTitle(), "Edit Hyperlink");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "address").text(), "https://example.org/");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "textToDisplay").text(), "Example");
  Child<QLineEdit>(*dialog, "address").setText("file:///etc/passwd");
  Child<QLineEdit>(*dialog, "textToDisplay").setText("Shown");
  dialog->accept();
  EXPECT_EQ(p.GetHyperlinkInfo().navigate_uri, u"file:///etc/passwd");
  EXPECT_EQ(p.TextSource(), TextToDisplaySource::NewText);
  EXPECT_EQ(p.TextToDisplay(), u"Shown");
}

// The character is edited as its numeric code: 'A' appears as 65 and 0x263A comes back as the
// single UTF-16 unit U+263A. Character and font are compared together through one SymbolProperties
// value, so losing either one fails the test.
TEST_F(ControlDialogsTest, SymbolReturnsTheCharacterAndFont) {
  RichEditInsertSymbolControllerParameters p(control_, {u'A', u"Arial"}, nullptr);
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Symbol");
  EXPECT_EQ(Child<QSpinBox>(*dialog, "characterCode").value(), 'A');
  Child<QSpinBox>(*dialog, "characterCode").setValue(0x263A);
  Child<QLineEdit>(*dialog, "fontName").setText("DejaVu Sans");
  dialog->accept();
  EXPECT_EQ(p.GetSymbolProperties(), (SymbolProperties{u'\u263A', u"DejaVu Sans"}));
}

// A value the selection disagrees on stays unset unless the user changes it.
TEST_F(ControlDialogsTest, FontSetsOnlyWhatTheUserChanged) {
  CharacterFormattingInfo info;
  info.font_name = u"Carlito";
  // Font sizes are kept in half points, so 22 is shown as 11.0 and the 14.5 entered below is
  // stored as 29. The half-point step lets sizes such as 14.5 be held exactly in an integer.
  info.double_font_size = 22;
  CharacterFormattingOptions options;
  // The options say which members of info are meaningful. Here just the name and the size are
  // marked, which stands for a selection whose runs agree on those two and differ on the rest,
  // bold and italic included.
  options.SetValue(UsedCharacterFormattingOption::UseFontName, true);
  options.SetValue(UsedCharacterFormattingOption::UseDoubleFontSize, true);
  FontFormControllerParameters p(control_, MergedCharacterProperties(info, options));
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Font");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "fontName").text(), "Carlito");
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "fontSize").value(), 11.0);
  Child<QDoubleSpinBox>(*dialog, "fontSize").setValue(14.5);
  Child<QCheckBox>(*dialog, "bold").setChecked(true);
  dialog->accept();
  const MergedCharacterProperties& result = p.SourceCharacterProperties();
  EXPECT_EQ(result.Info().double_font_size, 29);
  EXPECT_TRUE(result.Info().font_bold);
  // Ticking bold sets both the value and its option, and the option is what tells the receiver to
  // apply it. Italic was left alone, so its option stays off and a mixed selection keeps its
  // mixture.
  EXPECT_TRUE(result.Options().GetValue(UsedCharacterFormattingOption::UseFontBold));
  EXPECT_FALSE(result.Options().GetValue(UsedCharacterFormattingOption::UseFontItalic));
  EXPECT_EQ(result.Info().font_name, u"Carlito");
}

TEST_F(ControlDialogsTest, ParagraphReturnsIndentsInTwips) {
  ParagraphFormattingInfo info;
  // Lengths are stored in twips, 20 to the point: 720 is shown as 36.0, and the 6 points entered
  // for the spacing after come back as 120.
  info.left_indent = 720;
  ParagraphFormControllerParameters p(control_, MergedParagraphProperties(info, {}));
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Paragraph");
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "leftIndent").value(), 36.0);
  Child<QDoubleSpinBox>(*dialog, "spacingAfter").setValue(6);
  Child<QComboBox>(*dialog, "alignment").setCurrentIndex(2);
  // An indent beyond the page sizes the model takes stops at the field's end.
  Child<QDoubleSpinBox>(*dialog, "rightIndent").setValue(1e6);
  dialog->accept();
  const ParagraphFormattingInfo& result = p.ParagraphProperties().Info();
  // The right indent of 31680 is the field's upper end, 1584 points times 20, reached because the
  // spin box clamps the 1e6 it was given. Alignment index 2 of the box stands for Center.
  EXPECT_EQ(result.spacing_after, 120);
  EXPECT_EQ(result.alignment, ParagraphAlignment::Center);
  EXPECT_EQ(result.right_indent, 31680);
  EXPECT_EQ(result.left_indent, 720);
  EXPECT_TRUE(
      p.ParagraphProperties().Options().GetValue(UsedParagraphFormattingOption::UseSpacingAfter));
  // The unchanged left indent still has its value of 720 but its option is off. The value can
  // therefore be read back without being applied again to every selected paragraph.
  EXPECT_FALSE(
      p.ParagraphProperties().Options().GetValue(UsedParagraphFormattingOption::UseLeftIndent));
}

TEST_F(ControlDialogsTest, PageSetupOpensOnItsInitialPageAndKeepsEmptyValuesEmpty) {
  PageSetupInfo info;
  // Only this margin has a value; the other members of the record are empty, as they are when the
  // selected sections disagree. With no unit callback set on the forms the lengths are in points,
  // so 1440 twips are shown as 72.0.
  info.left_margin = 1440;
  PageSetupFormControllerParameters p(control_, info, PageSetupFormInitialTabPage::Paper);
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Page Setup");
  EXPECT_EQ(Child<QTabWidget>(*dialog, "pages").currentIndex(), 1);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "leftMargin").value(), 72.0);
  Child<QDoubleSpinBox>(*dialog, "topMargin").setValue(36);
  dialog->accept();
  // The -1 given to ValueOr cannot be mistaken for a margin in this test, so an empty member shows
  // up as a failure with a clear number. 36 points become 720 twips, and the untouched left margin
  // keeps 1440.
  EXPECT_EQ(p.GetPageSetupInfo().top_margin.ValueOr(-1), 720);
  EXPECT_EQ(p.GetPageSetupInfo().left_margin.ValueOr(-1), 1440);
  // These two started empty and were not touched. Their widgets have to display something, yet
  // that displayed default must not be written back, or OK would give every selected section the
  // same margin and orientation.
  EXPECT_FALSE(p.GetPageSetupInfo().bottom_margin.HasValue());
  EXPECT_FALSE(p.GetPageSetupInfo().landscape.HasValue());
}

// Page Setup shows its lengths in the control's unit; a value shown rounded keeps its exact
// twips unless it is edited.
TEST_F(ControlDialogsTest, PageSetupShowsTheControlsUnit) {
  // The margins start at 1417 twips: 1417 / 1440 is 0.984 inch, shown as 0.98, and 1417 / 20 is
  // 70.85 points exactly. Typing 3 cm gives 3 / 2.54 * 1440 = 1700.8, stored as 1701. The Document
  // unit has no display of its own and is shown in inches.
  struct Case {
    RichEditDocumentUnit unit;
    double left_shown;  // 1417 twips, 2.5 cm
    QString suffix;
    double top_typed;
    int32_t top_twips;
  };
  const Case cases[] = {
      {RichEditDocumentUnit::Centimeter, 2.5, " cm", 3.0, 1701},
      {RichEditDocumentUnit::Millimeter, 25.0, " mm", 30.0, 1701},
      {RichEditDocumentUnit::Inch, 0.98, " in", 1.0, 1440},
      {RichEditDocumentUnit::Document, 0.98, " in", 0.5, 720},
      {RichEditDocumentUnit::Point, 70.85, " pt", 36.0, 720},
  };
  for (const Case& c : cases) {
    // The forms ask this callback for the unit, so it has to be set before CreateDialog. It holds
    // a reference to the current row, which lives in the local array.
    forms_.length_unit = [&c] { return c.unit; };
    PageSetupInfo info;
    info.left_margin = 1417;
    info.top_margin = 1417;
    PageSetupFormControllerParameters p(control_, info, PageSetupFormInitialTabPage::Margins);
    auto dialog = forms_.CreateDialog(p);
    const auto& left = Child<QDoubleSpinBox>(*dialog, "leftMargin");
    EXPECT_DOUBLE_EQ(left.value(), c.left_shown) << c.suffix.toStdString();
    EXPECT_EQ(left.suffix(), c.suffix);
    Child<QDoubleSpinBox>(*dialog, "topMargin").setValue(c.top_typed);
    dialog->accept();
    // The untouched margin must not be read back from its rounded display. In inches 0.98 * 1440
    // would give 1411, six twips less than the 1417 that was stored, so merely pressing OK would
    // move the margin.
    EXPECT_EQ(p.GetPageSetupInfo().left_margin.ValueOr(-1), 1417) << c.suffix.toStdString();
    EXPECT_EQ(p.GetPageSetupInfo().top_margin.ValueOr(-1), c.top_twips) << c.suffix.toStdString();
  }
  // Takes the callback away again, because it refers to an element of the local array and the
  // forms object outlives this function body.
  forms_.length_unit = nullptr;
}

TEST_F(ControlDialogsTest, LineNumbersColumnsTabsLayoutAndMergeOptions) {
  {
    // An empty record means no line numbering, so the box starts unticked. Ticking it and counting
    // by 5 sets the step, the member in which the interval between printed numbers is returned.
    LineNumberingFormControllerParameters p(control_, {});
    auto dialog = forms_.CreateDialog(p);
    EXPECT_EQ(dialog->windowTitle(), "Line Numbers");
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "addLineNumbering").isChecked());
    Child<QCheckBox>(*dialog, "addLineNumbering").setChecked(true);
    Child<QSpinBox>(*dialog, "countBy").setValue(5);
    dialog->accept();
    EXPECT_EQ(p.GetLineNumberingInfo().step, 5);
  }
  {
    // The page width is what limits the column count. For a width of 9360 the limit comes out at
    // 13, so the 99 entered below stops there and is then replaced by 2, the value that has to be
    // returned.
    ColumnsInfoUI info;
    info.SetPageWidth(9360);
    info.SetColumnCount(1);
    info.ChangeColumnCount(1);
    ColumnsSetupFormControllerParameters p(control_, info);
    auto dialog = forms_.CreateDialog(p);
    EXPECT_EQ(dialog->windowTitle(), "Columns");
    // At most as many columns as the page holds at the narrowest width.
    Child<QSpinBox>(*dialog, "columnCount").setValue(99);
    EXPECT_EQ(Child<QSpinBox>(*dialog, "columnCount").value(), 13);
    Child<QSpinBox>(*dialog, "columnCount").setValue(2);
    dialog->accept();
    EXPECT_EQ(p.ColumnsInfo().ColumnCount().ValueOr(0), 2);
  }
  {
    // The default tab width starts at 720 twips. Setting 0 leaves the field at its lowest positive
    // value, and the test checks just the sign of the result, so that smallest step may change. A
    // width of 0 would give a line no next default stop to advance to.
    TabsFormControllerParameters p(control_, {}, 720);
    auto dialog = forms_.CreateDialog(p);
    EXPECT_EQ(dialog->windowTitle(), "Tabs");
    // A default stop of 0 is refused by the field.
    Child<QDoubleSpinBox>(*dialog, "defaultTabWidth").setValue(0);
    dialog->accept();
    EXPECT_GT(p.DefaultTabWidth(), 0);
  }
  {
    FloatingInlineObjectLayoutOptionsFormControllerParameters p(control_, {}, {});
    auto dialog = forms_.CreateDialog(p);
    EXPECT_EQ(dialog->windowTitle(), "Layout");
    // The fifth entry of the box stands for square wrapping. The order of the entries is fixed by
    // this check, so inserting one before it has to be matched here. The offset of 10 points comes
    // back as 200 twips.
    Child<QComboBox>(*dialog, "wrapType").setCurrentIndex(4);
    Child<QDoubleSpinBox>(*dialog, "offsetX").setValue(10);
    dialog->accept();
    EXPECT_EQ(p.Values().text_wrap_type, DrawingObjectTextWrapType::Square);
    EXPECT_EQ(p.Values().offset_x, 200);
  }
  {
    MergeOptionsFormControllerParameters p(control_, {});
    auto dialog = forms_.CreateDialog(p);
    EXPECT_EQ(dialog->windowTitle(), "Merge Options");
    // The two sets of radio buttons are independent: choosing the second entry of one must not
    // undo the choice in the other. That is why both are set before OK and both are compared after
    // it.
    Child<QRadioButton>(*dialog, "records1").setChecked(true);
    Child<QRadioButton>(*dialog, "destination1").setChecked(true);
    dialog->accept();
    EXPECT_EQ(p.Parameters().merge_records, RichEditMergeRecords::Selected);
    EXPECT_EQ(p.Parameters().merge_destination, MergeDestination::File);
  }
}

// A table of captions or marked entries lists no heading levels: the levels field is off and OK
// gives it none.
TEST_F(ControlDialogsTest, TheTableOfContentsDialogOffersNoLevelsForATableWithoutHeadings) {
  // A default field object has no heading levels, which stands for a table built from captions or
  // marked entries. The spin box still shows some number while it is disabled, and that number
  // must not be turned into levels on OK, or the table would begin to collect headings.
  TocField toc;
  TOCFormControllerParameters contents(control_, toc);
  auto dialog = forms_.CreateDialog(contents);
  EXPECT_EQ(dialog->windowTitle(), Caption(DialogStringId::DialogTableOfContentsCaption));
  EXPECT_FALSE(Child<QSpinBox>(*dialog, "showLevels").isEnabled());
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(toc.Options().HeaderLevels().empty());
}

// The bookmark dialog lists the active story's bookmarks; Add is offered only for a name the
// model accepts, asks before it replaces one of the same name (declined: the dialog stays open)
// and closes after adding; Delete and Go To act on the chosen bookmark.
TEST_F(ControlDialogsTest, TheBookmarkDialogAddsReplacesDeletesAndGoesTo) {
  PieceTable& story = *control_.GetDocumentModel().MainPieceTable();
  story.InsertText(0, u"one two three");
  // The second argument is a length and not an end: in "one two three" the pair 0, 3 covers "one"
  // and 4, 3 covers "two". The list shows them in the order alpha, beta.
  story.Marks().CreateBookmark(0, 3, u"alpha");
  story.Marks().CreateBookmark(4, 3, u"beta");
  // Reads the names from the story and not from the list widget, so the checks tell whether the
  // model changed and not just the display. The space after each name makes one string comparison
  // cover number, order and exact spelling.
  const auto names = [&story] {
    std::u16string text;
    for (const Bookmark* bookmark : story.Marks().GetBookmarks(true))
      text += bookmark->Name() + u" ";
    return text;
  };
  BookmarkFormControllerParameters p(control_);
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), Caption(DialogStringId::DialogBookmarkCaption));
  auto& list = Child<QListWidget>(*dialog, "bookmarks");
  auto& name = Child<QLineEdit>(*dialog, "bookmarkName");
  // Add is the standard OK button of the button box, which is why calling accept on the dialog
  // stands for pressing it.
  auto* add = dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Ok);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(1)->text(), "beta");
  // The four refusals are an empty name, one of blanks, one that starts with a digit and one with
  // a hyphen. The button's state has to follow each change of the text, since it is read straight
  // after setText.
  for (const char* refused : {"", "  ", "1st", "a-b"}) {
    name.setText(refused);
    EXPECT_FALSE(add->isEnabled()) << refused;
  }
  EXPECT_FALSE(Child<QPushButton>(*dialog, "delete").isEnabled());
  // Choosing an entry copies its name into the edit field and enables Delete, which was off while
  // nothing was chosen.
  list.setCurrentRow(1);
  EXPECT_EQ(name.text(), "beta");
  // Delete acts on the story at once, without waiting for OK, and the list follows it from two
  // entries to one. Closing the dialog afterwards does not bring the bookmark back.
  Child<QPushButton>(*dialog, "delete").click();
  EXPECT_EQ(names(), u"alpha ");
  EXPECT_EQ(list.count(), 1);
  list.setCurrentRow(0);
  // Go To selects the whole range of the chosen bookmark, 0 to 3 for "alpha", and does not just
  // place the caret at its start.
  Child<QPushButton>(*dialog, "goTo").click();
  EXPECT_EQ(control_.GetDocumentModel().Selections().Full()->NormalizedStart(), 0);
  EXPECT_EQ(control_.GetDocumentModel().Selections().Full()->NormalizedEnd(), 3);
  // The same name, the question declined: nothing changes and the dialog stays open.
  control_.SetQuestionAnswer(false);
  // The blanks around the name are trimmed before the comparison, so " alpha " counts as the
  // existing alpha and raises the question that the fake control answers with no.
  name.setText(" alpha ");
  dialog->accept();
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(names(), u"alpha ");
  // No bookmark is called gamma, so the question is not asked and the answer "no" set above does
  // not matter. The name is stored without its blanks.
  name.setText(" gamma ");
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(names(), u"alpha gamma ");
}

// The editing permissions dialog checks who may edit exactly the selection; OK grants the checked
// editors and the typed users the selected text and withdraws it from the others, one undo step.
TEST_F(ControlDialogsTest, TheEditingPermissionsDialogGrantsAndWithdrawsTheSelection) {
  // The text gives three words with known positions: "one" is 0 to 3 and "two" is 4 to 7. Everyone
  // may edit the first and ann the second, so each selection below matches exactly one of the two
  // permissions.
  DocumentModel& model = control_.GetDocumentModel();
  PieceTable& story = *model.MainPieceTable();
  story.InsertText(0, u"one two three");
  RangePermissionInfo everyone;
  everyone.SetGroup(u"Everyone");
  RangePermissionInfo ann;
  ann.SetUserName(u"ann");
  // Here the numbers are a start and an end, unlike the start and length taken by CreateBookmark.
  story.Marks().ApplyDocumentPermission(0, 3, everyone);
  story.Marks().ApplyDocumentPermission(4, 7, ann);
  // Clearing the history after the set-up makes the later count cover the dialog's work alone.
  model.History().Clear();
  // Writes each permission as its holder and range, such as "ann 4-7; ", in collection order. The
  // group is used where the user name is empty, since a permission here names either a user or a
  // group.
  const auto permissions = [&story] {
    std::u16string text;
    const RangePermissionCollection& all = story.Marks().RangePermissions();
    for (int32_t i = 0; i < all.Count(); ++i) {
      const RangePermission& permission = *all.GetItem(i);
      text += (permission.UserName().empty() ? permission.Group() : permission.UserName()) + u" " +
              Utf8ToUtf16(std::to_string(permission.Start())) + u"-" +
              Utf8ToUtf16(std::to_string(permission.End())) + u"; ";
    }
    return text;
  };
  const auto select = [&model](int32_t start, int32_t end) {
    Selection& selection = *model.Selections().Full();
    selection.SetStart(start);
    selection.SetEnd(end);
  };
  select(0, 3);
  RangeEditingPermissionsFormControllerParameters p(control_);
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), Caption(DialogStringId::DialogEditingPermissionsCaption));
  auto& editors = Child<QListWidget>(*dialog, "editors");
  ASSERT_EQ(editors.count(), 2);
  EXPECT_EQ(editors.item(0)->text(), "Everyone");
  EXPECT_EQ(editors.item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(editors.item(1)->text(), "ann");
  EXPECT_EQ(editors.item(1)->checkState(), Qt::Unchecked);
  // The grant comes from both inputs at once: ann is ticked in the list and named again among the
  // typed users. The typed text is split at semicolons, blanks are trimmed and the empty piece
  // between the two semicolons is dropped, leaving bob and ann.
  editors.item(1)->setCheckState(Qt::Checked);
  Child<QLineEdit>(*dialog, "addUsers").setText(" bob ;; ann");
  dialog->accept();
  const std::u16string granted = permissions();
  // Searches for each expected entry instead of comparing the whole string, so the order in which
  // new permissions join the collection stays open. The entry "ann 4-7" is included to show that a
  // grant on one range leaves the same user's other range alone.
  for (const char16_t* expected : {u"Everyone 0-3", u"ann 0-3", u"bob 0-3", u"ann 4-7"})
    EXPECT_NE(granted.find(expected), std::u16string::npos) << Utf16ToUtf8(granted);
  // Several permissions were added, yet they must form a single step. The undo that follows then
  // restores the exact original string, with the order of the entries included.
  EXPECT_EQ(model.History().Count(), 1);
  model.History().Undo();
  EXPECT_EQ(permissions(), u"Everyone 0-3; ann 4-7; ");
  // Withdrawn: ann no longer edits "two".
  select(4, 7);
  // The same parameters object is used for a second dialog after the selection moved. The ticks
  // come out reversed, with Everyone off and ann on, so the dialog reads the selection when it is
  // created and not when the parameters were made.
  auto second = forms_.CreateDialog(p);
  auto& list = Child<QListWidget>(*second, "editors");
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
  list.item(1)->setCheckState(Qt::Unchecked);
  second->accept();
  EXPECT_EQ(permissions(), u"Everyone 0-3; ");
}

// The whole path: the request opens the Qt dialog, the user changes a value and presses OK, and
// the command's callback gets it; Cancel calls nothing back.
class DrivenForms : public QtDialogForms {
 public:
  // These forms keep the real dialogs and replace just the step that would wait for the user,
  // which could not return in an unattended run.
  DrivenForms() : QtDialogForms(nullptr) {}
  // Plays the user's part: it is called with the opened dialog and ends by accepting or rejecting
  // it. It has to be set before a request that reaches Exec, since calling an empty std::function
  // throws.
  std::function<void(QDialog&)> drive;
  // Stands in for the modal loop and returns true for an accepted dialog, which is what decides
  // whether the request calls back. A drive function that leaves the dialog open, for example
  // after a refused OK, counts as a cancel.
  bool Exec(QDialog& dialog) override {
    drive(dialog);
    return dialog.result() == QDialog::Accepted;
  }
};

TEST_F(ControlDialogsTest, RequestRunsTheQtDialogAndCallsBackOnOkOnly) {
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  int calls = 0;
  int32_t rows = 0;
  // Both passes enter 4 rows, so the widgets are the same in each and just the way the dialog ends
  // differs. The counter is not reset between them: a total of 1 shows that the accepted pass
  // called back and the cancelled one did not.
  for (const bool accept : {true, false}) {
    forms.drive = [accept](QDialog& dialog) {
      Child<QSpinBox>(dialog, "rowCount").setValue(4);
      if (accept)
        dialog.accept();
      else
        dialog.reject();
    };
    // Send returns after the dialog has ended and the callback has run, so the callback may refer
    // to locals of the test, and the results can be checked straight after the loop.
    requests.Send(InsertTableRequest{{.row_count = 2, .column_count = 5},
                                     [&](const CreateTableParameters& p) {
                                       ++calls;
                                       rows = p.row_count;
                                     }});
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(rows, 4);
}

// The tabs dialog over the paragraph's stops: Set adds a stop at the typed position with the
// chosen alignment and leader, Clear removes the chosen one; OK replaces the paragraph's stops and
// the default width as one undo step; Cancel changes nothing.
TEST_F(ControlDialogsTest, TheTabsDialogSetsAndClearsStopsAsOneUndoStepAndNotUnderProtection) {
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  // The command gets at the dialogs through its control, so the local request object has to be
  // attached first. It is detached again at the end of the test, because the control belongs to
  // the fixture and outlives it.
  control_.SetDialogRequests(&requests);
  DocumentModel& model = control_.GetDocumentModel();
  PieceTable& story = *model.MainPieceTable();
  story.InsertText(0, u"a\tb\tc");
  model.History().Clear();
  // Writes the first paragraph's stops as position, alignment and leader, for example "720:2:1 ".
  // Entries marked as deleted are skipped, since the list can hold them next to the stops that
  // take effect.
  const auto stops = [&story] {
    std::string text;
    const auto tabs = story.Paragraphs()[0]->GetTabs();
    for (const TabInfo& tab : tabs->List())
      if (!tab.deleted)
        text += std::to_string(tab.position) + ":" +
                std::to_string(static_cast<int>(tab.alignment)) + ":" +
                std::to_string(static_cast<int>(tab.leader)) + " ";
    return text;
  };
  // Fills the three fields and then presses Set. The click has to come last because it takes the
  // stop from what the fields hold at that moment.
  const auto set_stop = [](QDialog& dialog, double points, int alignment, int leader) {
    Child<QDoubleSpinBox>(dialog, "tabPosition").setValue(points);
    Child<QComboBox>(dialog, "tabAlignment").setCurrentIndex(alignment);
    Child<QComboBox>(dialog, "tabLeader").setCurrentIndex(leader);
    Child<QPushButton>(dialog, "setTab").click();
  };
  forms.drive = [&](QDialog& dialog) {
    // The stop at 72 points is entered before the one at 36, yet the paragraph ends up with 720
    // before 1440, so the stops are kept in order of position and not of entry. The default width
    // of 18 points becomes 360 twips.
    set_stop(dialog, 72, 0, 0);
    set_stop(dialog, 36, 2, 1);
    EXPECT_EQ(Child<QListWidget>(dialog, "tabStops").count(), 2);
    Child<QDoubleSpinBox>(dialog, "defaultTabWidth").setValue(18);
    dialog.accept();
  };
  ShowTabsFormCommand(control_).Execute();
  EXPECT_EQ(stops(), "720:2:1 1440:0:0 ");
  EXPECT_EQ(model.DocumentSettings().DefaultTabWidth(), 360);
  // The stops and the default width live in different places, the paragraph and the document
  // settings, and still have to be undone together.
  EXPECT_EQ(model.History().Count(), 1);
  // The dialog shows what the paragraph has; the first stop cleared, a centred one added.
  forms.drive = [&](QDialog& dialog) {
    auto& list = Child<QListWidget>(dialog, "tabStops");
    // An ASSERT leaves just this lambda and not the test, and needs a function returning void,
    // which the drive functions are.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "36.00 pt");
    // Choosing a stop loads it into the fields, which is why the alignment box then shows 2. Clear
    // removes the chosen stop, so a row has to be current before the click.
    list.setCurrentRow(0);
    EXPECT_EQ(Child<QComboBox>(dialog, "tabAlignment").currentIndex(), 2);
    Child<QPushButton>(dialog, "clearTab").click();
    // 144 points gives the stop at 2880. Together with the untouched 1440 it forms the expected
    // list, while the cleared 720 is gone.
    set_stop(dialog, 144, 1, 0);
    dialog.accept();
  };
  ShowTabsFormCommand(control_).Execute();
  EXPECT_EQ(stops(), "1440:0:0 2880:1:0 ");
  model.History().Undo();
  EXPECT_EQ(stops(), "720:2:1 1440:0:0 ");
  forms.drive = [&](QDialog& dialog) {
    // Clearing all empties the dialog's own list and nothing more until OK. After the reject the
    // paragraph still has both stops.
    Child<QPushButton>(dialog, "clearAllTabs").click();
    dialog.reject();
  };
  ShowTabsFormCommand(control_).Execute();
  EXPECT_EQ(stops(), "720:2:1 1440:0:0 ");
  // Under protection, where the selection may not be edited, the tabs cannot be changed.
  const auto enabled = [this] {
    ShowTabsFormCommand command(control_);
    const std::unique_ptr<ICommandUIState> state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    return state->Enabled();
  };
  EXPECT_TRUE(enabled());
  model.Protection().EnforceDocumentProtection(u"");
  EXPECT_FALSE(enabled());
  control_.SetDialogRequests(nullptr);
}

// Numbers are shown and read with the engine culture's decimal separator; text that is not a
// number there is refused and the field keeps its value.
TEST_F(ControlDialogsTest, LengthsAreShownAndReadInTheEngineCulture) {
  // The culture applies until the guard leaves scope at the end of the test. It is set before the
  // dialog is created because the first check reads text already formatted then: 730 twips is 36.5
  // points, written "36,50 pt".
  const ScopedCulture czech("cs-CZ");
  ParagraphFormattingInfo info;
  info.left_indent = 730;
  ParagraphFormControllerParameters p(control_, MergedParagraphProperties(info, {}));
  auto dialog = forms_.CreateDialog(p);
  auto& left = Child<QDoubleSpinBox>(*dialog, "leftIndent");
  EXPECT_EQ(left.text(), "36,50 pt");
  struct Row {
    const char* typed;
    double expected;
  };
  // The first two rows are accepted, with and without the unit. The rest are refused and must
  // leave -3.25, the value of the last accepted row, so the order of the rows matters. They cover
  // a decimal point, a grouped number, a third decimal and a value beyond the field's range.
  for (const Row& row : {Row{"12,5 pt", 12.5}, Row{"-3,25", -3.25}, Row{"12.5", -3.25},
                         Row{"1 000", -3.25}, Row{"7,125", -3.25}, Row{"99999", -3.25}}) {
    // Writes into the spin box's inner line edit, as typing does, and then has the text
    // interpreted as it is when editing ends. Calling setValue would skip the parsing that this
    // test is about.
    left.findChild<QLineEdit*>()->setText(row.typed);
    left.interpretText();
    EXPECT_DOUBLE_EQ(left.value(), row.expected) << row.typed;
  }
  dialog->accept();
  // The last accepted value reaches the record: -3.25 points times 20 is -65 twips. A negative
  // left indent is allowed.
  EXPECT_EQ(p.ParagraphProperties().Info().left_indent, -65);
}

// The list kind the paragraphs have is chosen when the dialog opens; another kind is applied to
// them as one undo step, and the command's callback gets the paragraphs it gave.
TEST_F(ControlDialogsTest, TheBulletsAndNumberingDialogAppliesTheChosenList) {
  // This test needs three paragraphs in a loaded document, so it uses a control of its own. The
  // selection from 0 to 6 ends inside the second paragraph, which leaves the third one outside and
  // able to show a change that spread too far.
  FakeControl control(ReadRtfDocument("{\\rtf1\\ansi one\\par two\\par three}"));
  DocumentModel& model = control.GetDocumentModel();
  PieceTable& story = *model.MainPieceTable();
  Selection& selection = *model.Selections().Full();
  selection.SetStart(0);
  selection.SetEnd(6);
  model.History().Clear();
  const ParagraphList given = {story.Paragraphs()[0], story.Paragraphs()[1]};
  // One mark per paragraph: a dash outside any list, otherwise the type of its list level as a
  // number. The type comes from the list the paragraph refers to, so the string shows the
  // numbering in effect and not merely that an index was set.
  const auto kinds = [&story, &model] {
    std::string text;
    for (int32_t i = 0; i < story.Paragraphs().Count(); ++i) {
      const Paragraph& paragraph = *story.Paragraphs()[i];
      if (!paragraph.IsInList()) {
        text += "- ";
        continue;
      }
      const NumberingList& list =
          *model.Numbering().NumberingLists()[paragraph.GetNumberingListIndex()];
      text += std::to_string(static_cast<int>(list.GetLevelType(paragraph.GetListLevelIndex())));
      text += " ";
    }
    return text;
  };
  DrivenForms forms;
  RichEditDialogRequests requests(control, forms);
  ParagraphList called_back;
  int calls = 0;
  // Sends the same request each time, while the drive function set before the call decides what
  // the user does in it.
  const auto show = [&] {
    requests.Send(NumberingListRequest{given, [&](const ParagraphList& paragraphs) {
                                         ++calls;
                                         called_back = paragraphs;
                                       }});
  };
  forms.drive = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Bullets and Numbering");
    // The paragraphs are in no list yet, so the first button is the checked one. The button
    // numbers are not the level type values: listType1 gives the bullets, seen as 2 below, and
    // listType2 the numbers, seen as 1.
    EXPECT_TRUE(Child<QRadioButton>(dialog, "listType0").isChecked());
    Child<QRadioButton>(dialog, "listType1").setChecked(true);
    dialog.accept();
  };
  show();
  EXPECT_EQ(kinds(), "2 2 - ");
  EXPECT_EQ(model.History().Count(), 1);
  EXPECT_EQ(calls, 1);
  // The callback receives the same paragraph objects that were put into the request, in the same
  // order.
  EXPECT_EQ(called_back, given);
  // Opened again on the bulleted paragraphs: Numbered replaces the bullets.
  forms.drive = [](QDialog& dialog) {
    EXPECT_TRUE(Child<QRadioButton>(dialog, "listType1").isChecked());
    Child<QRadioButton>(dialog, "listType2").setChecked(true);
    dialog.accept();
  };
  show();
  EXPECT_EQ(kinds(), "1 1 - ");
  // Cancel: no change and no callback.
  forms.drive = [](QDialog& dialog) {
    Child<QRadioButton>(dialog, "listType0").setChecked(true);
    dialog.reject();
  };
  show();
  EXPECT_EQ(kinds(), "1 1 - ");
  // Two accepted runs and one cancelled run make two calls. The undo below takes back the switch
  // to numbers alone, so the paragraphs return to bullets and not to plain text.
  EXPECT_EQ(calls, 2);
  model.History().Undo();
  EXPECT_EQ(kinds(), "2 2 - ");
}

// Adds a loaded document with a table of two rows and two cells each, holding a, b, c and d and
// followed by a paragraph. The inherited forms are reused, while the inherited control, whose
// document has no table, stays idle in the tests built on this class.
class TableDialogsTest : public ControlDialogsTest {
 protected:
  TableDialogsTest()
      : control_with_table_(
            ReadRtfDocument("{\\rtf1\\ansi \\trowd\\cellx2000\\cellx4000 a\\cell b\\cell\\row"
                            "\\trowd\\cellx2000\\cellx4000 c\\cell d\\cell\\row after}")) {
    // Empties the history once the document is loaded, so a count of 1 in a test means the
    // dialog's own step.
    Model().History().Clear();
  }
  DocumentModel& Model() { return control_with_table_.GetDocumentModel(); }
  // Looks the first table of the main story up on each call and keeps no pointer to it. RowAt
  // builds on it, so both give what the document holds at the time of the call.
  Table& TheTable() { return *TablesOf(*Model().MainPieceTable()).First(); }
  TableRow& RowAt(int32_t index) { return *TheTable().Rows().GetItem(index); }

  FakeControl control_with_table_;
};

// The three pages show the table, the first selected row and cell; what the user changed reaches
// every selected row or cell and nothing else, as one undo step.
TEST_F(TableDialogsTest, TablePropertiesWritesWhatTheUserChangedToTheSelectedRowsAndCells) {
  SelectedCellsCollection cells;
  // The two numbers are the first and the last cell, both included, so 0 and 1 take in the whole
  // first row. The second row stays unselected and serves as the control group.
  cells.AddSelectedCells(&RowAt(0), 0, 1);
  TablePropertiesFormControllerParameters p(control_with_table_, cells);
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Table Properties");
  EXPECT_EQ(Child<QTabWidget>(*dialog, "pages").count(), 4);
  // The new table sets no row height, so the box is off. It is ticked below before the type and
  // the size are given, as a user would do.
  EXPECT_FALSE(Child<QCheckBox>(*dialog, "rowHeightUsed").isChecked());
  EXPECT_TRUE(Child<QCheckBox>(*dialog, "rowCanBreak").isChecked());
  EXPECT_EQ(Child<QComboBox>(*dialog, "cellVerticalAlignment").currentIndex(), 0);
  Child<QComboBox>(*dialog, "tableAlignment").setCurrentIndex(1);
  Child<QCheckBox>(*dialog, "rowHeightUsed").setChecked(true);
  Child<QComboBox>(*dialog, "rowHeightType").setCurrentIndex(1);
  // A height beyond what the model holds stops at the field's end.
  Child<QDoubleSpinBox>(*dialog, "rowHeight").setValue(1e6);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "rowHeight").value(), 1584.0);
  Child<QDoubleSpinBox>(*dialog, "rowHeight").setValue(18);
  Child<QComboBox>(*dialog, "cellVerticalAlignment").setCurrentIndex(2);
  // Records a table property that is shown on the same page as the alignment but is not edited. It
  // has to be equal afterwards, which would fail if OK wrote every field of the page.
  const int32_t indent = TheTable().TableProperties().TableIndent().Value();
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(TheTable().TableProperties().TableAlignment(), RichEditTableRowAlignment::Center);
  EXPECT_EQ(TheTable().TableProperties().TableIndent().Value(), indent);
  EXPECT_EQ(RowAt(0).Properties().Height().Type(), HeightUnitType::Exact);
  // 18 points come back as 360 twips and the second entry of the height type as Exact. The table
  // alignment, the row height and the alignment of both cells were all written, and still count as
  // one step below.
  EXPECT_EQ(RowAt(0).Properties().Height().Value(), 360);
  EXPECT_NE(RowAt(1).Properties().Height().Type(), HeightUnitType::Exact);
  for (int32_t c = 0; c < 2; ++c) {
    EXPECT_EQ(RowAt(0).Cells().GetItem(c)->Properties().VerticalAlignment(),
              VerticalAlignment::Bottom);
    EXPECT_EQ(RowAt(1).Cells().GetItem(c)->Properties().VerticalAlignment(),
              VerticalAlignment::Top);
  }
  EXPECT_EQ(Model().History().Count(), 1);
  Model().History().Undo();
  EXPECT_EQ(RowAt(0).Properties().Height().Value(), 0);
  EXPECT_EQ(RowAt(0).Cells().GetItem(0)->Properties().VerticalAlignment(), VerticalAlignment::Top);
  // Cancel writes nothing.
  auto cancelled = forms_.CreateDialog(p);
  Child<QCheckBox>(*cancelled, "repeatHeader").setChecked(true);
  cancelled->reject();
  EXPECT_FALSE(RowAt(0).Properties().Header());
  EXPECT_FALSE(Model().History().CanUndo());
}

// The borders page shows the first selected cell's sides and shading as they take effect; a side
// the user changed is written whole, as shown, to every selected cell, with the shading, as one
// undo step; the other sides and the other cells keep theirs. A colour that is not complete is
// refused before OK.
TEST_F(TableDialogsTest, TablePropertiesWritesChangedBordersAndShadingToTheSelectedCells) {
  TableCell& first = *RowAt(0).Cells().GetItem(0);
  // Just the first cell gets this colour. Since the dialog shows the first selected cell and a
  // changed side is written whole, the second cell ends up with the colour too, which the loop
  // below checks for both.
  first.Properties().Borders().TopBorder().SetColor(0xFF336699);
  // The table draws a single line under every cell; the cells set none of their own.
  TheTable().TableProperties().Borders().BottomBorder().SetStyle(BorderLineStyle::Single);
  TheTable().TableProperties().Borders().BottomBorder().SetWidth(10);
  // Both the table's bottom line and its inner horizontal line are set, because the line below a
  // cell comes from one or the other depending on whether its row is the last. For the selected
  // first row it is the inner one.
  TheTable().TableProperties().Borders().InsideHorizontalBorder().SetStyle(BorderLineStyle::Single);
  TheTable().TableProperties().Borders().InsideHorizontalBorder().SetWidth(10);
  Model().History().Clear();
  SelectedCellsCollection cells;
  cells.AddSelectedCells(&RowAt(0), 0, 1);
  TablePropertiesFormControllerParameters p(control_with_table_, cells);
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(Child<QTabWidget>(*dialog, "pages").tabText(3), "Borders and Shading");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "cellTopBorderColor").text(), "#336699");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "cellShading").text(), "");
  EXPECT_EQ(Child<QComboBox>(*dialog, "cellBottomBorderStyle").currentIndex(), 1)
      << "the table's line, as it takes effect";
  // Only its width changes: the cells get the whole line, not a width without a style.
  Child<QDoubleSpinBox>(*dialog, "cellBottomBorderWidth").setValue(1);
  Child<QComboBox>(*dialog, "cellTopBorderStyle").setCurrentIndex(3);  // double
  auto& width = Child<QDoubleSpinBox>(*dialog, "cellTopBorderWidth");
  // The clamp is checked first and the real value of 0.75 points, stored as 15, is entered after
  // it.
  width.setValue(50);
  EXPECT_DOUBLE_EQ(width.value(), 6.0) << "borders stop at 6 points";
  width.setValue(0.75);
  auto& shading = Child<QLineEdit>(*dialog, "cellShading");
  shading.setText("#FF");
  dialog->accept();
  EXPECT_NE(dialog->result(), QDialog::Accepted) << "an incomplete colour is refused";
  // The refused OK must stop before the first write: the borders were valid and already changed,
  // yet none of them may have reached the model while the shading is incomplete.
  EXPECT_FALSE(Model().History().CanUndo());
  shading.setText("#ffee00");
  dialog->accept();
  ASSERT_EQ(dialog->result(), QDialog::Accepted);
  for (int32_t c = 0; c < 2; ++c) {
    const TableCellProperties& properties = RowAt(0).Cells().GetItem(c)->Properties();
    EXPECT_EQ(properties.Borders().TopBorder().Style(), BorderLineStyle::Double) << c;
    EXPECT_EQ(properties.Borders().TopBorder().Width(), 15) << c;
    EXPECT_EQ(properties.Borders().TopBorder().Color(), 0xFF336699u) << c;
    // Colours are stored with an alpha byte in front, so "#ffee00" becomes 0xFFFFEE00, fully
    // opaque. The lower-case digits are accepted.
    EXPECT_EQ(properties.BackgroundColor(), 0xFFFFEE00) << c;
    EXPECT_EQ(properties.Borders().BottomBorder().Style(), BorderLineStyle::Single) << c;
    EXPECT_EQ(properties.Borders().BottomBorder().Width(), 20) << c;
    // A side that was not edited must not even be marked as set, since a set side would stop
    // following the table's border.
    EXPECT_FALSE(properties.Borders().UseLeftBorder()) << c;
  }
  // The second row lies directly under the edited cells. Their new bottom line must not be turned
  // into a top line of its neighbours.
  EXPECT_FALSE(RowAt(1).Cells().GetItem(0)->Properties().Borders().UseTopBorder());
  EXPECT_EQ(Model().History().Count(), 1);
  Model().History().Undo();
  // After the undo the checks use "not equal" instead of exact values, because what the cell then
  // shows is whatever it had before, and the point is that the dialog's values are gone.
  EXPECT_NE(first.Properties().Borders().TopBorder().Style(), BorderLineStyle::Double);
  EXPECT_NE(first.Properties().BackgroundColor(), 0xFFFFEE00);
}

// The borders page shows the table's own six borders as they take effect beside the cells'
// sides: a table side the user changed is written whole to the table's properties and to no cell,
// a cell side to the selected cells and not to the table, as one undo step.
TEST_F(TableDialogsTest, TablePropertiesWritesTableBordersToTheTableAndCellBordersToTheCells) {
  // The reference stays on the table's live borders, so the checks after OK and after the undo
  // read the current state through it.
  TableBorders& borders = TheTable().TableProperties().Borders();
  borders.TopBorder().SetStyle(BorderLineStyle::Single);
  borders.TopBorder().SetWidth(10);
  borders.TopBorder().SetColor(0xFF1F3864);
  // Copies the bottom border and its set flag before the dialog opens. Both are needed: a side
  // written with unchanged values would compare equal and still show up in the flag.
  const BorderInfo bottom = borders.BottomBorder().Info();
  const bool bottom_used = borders.UseBottomBorder();
  Model().History().Clear();
  SelectedCellsCollection cells;
  cells.AddSelectedCells(&RowAt(1), 0, 0);
  TablePropertiesFormControllerParameters p(control_with_table_, cells);
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(Child<QComboBox>(*dialog, "tableTopBorderStyle").currentIndex(), 1);
  EXPECT_EQ(Child<QLineEdit>(*dialog, "tableTopBorderColor").text(), "#1F3864");
  EXPECT_EQ(Child<QComboBox>(*dialog, "tableInsideVerticalBorderStyle").currentIndex(), 0);
  Child<QComboBox>(*dialog, "tableInsideVerticalBorderStyle").setCurrentIndex(4);  // dotted
  Child<QDoubleSpinBox>(*dialog, "tableInsideVerticalBorderWidth").setValue(1);
  Child<QDoubleSpinBox>(*dialog, "tableTopBorderWidth").setValue(2.25);
  // The cells' left side and the table's left side have similar names and fields. Changing just
  // the cells' one, and later checking that the table's is not thick, shows that the two are not
  // mixed up.
  Child<QComboBox>(*dialog, "cellLeftBorderStyle").setCurrentIndex(2);  // thick
  auto& color = Child<QLineEdit>(*dialog, "tableBottomBorderColor");
  const QString shown_color = color.text();
  color.setText("#12");
  dialog->accept();
  EXPECT_NE(dialog->result(), QDialog::Accepted) << "an incomplete colour is refused";
  // Putting back the text that was shown makes the side count as unchanged, although the field was
  // edited and refused in between. The bottom border is therefore not written, which the
  // comparison with the saved copy proves.
  color.setText(shown_color);
  dialog->accept();
  ASSERT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(borders.InsideVerticalBorder().Style(), BorderLineStyle::Dotted);
  // The widths of 1 and 2.25 points become 20 and 45 twips. For the top border the style and
  // colour set beforehand are kept next to the new width.
  EXPECT_EQ(borders.InsideVerticalBorder().Width(), 20);
  EXPECT_EQ(borders.TopBorder().Style(), BorderLineStyle::Single);
  EXPECT_EQ(borders.TopBorder().Width(), 45);
  EXPECT_EQ(borders.TopBorder().Color(), 0xFF1F3864u);
  EXPECT_NE(borders.LeftBorder().Style(), BorderLineStyle::Thick) << "the cells' side";
  EXPECT_EQ(borders.BottomBorder().Info(), bottom) << "an unchanged side is not written";
  EXPECT_EQ(borders.UseBottomBorder(), bottom_used);
  const TableCellProperties& cell = RowAt(1).Cells().GetItem(0)->Properties();
  EXPECT_EQ(cell.Borders().LeftBorder().Style(), BorderLineStyle::Thick);
  EXPECT_FALSE(cell.Borders().UseInsideVerticalBorder());
  EXPECT_FALSE(cell.Borders().UseTopBorder()) << "the table's side is not the cells'";
  EXPECT_FALSE(RowAt(0).Cells().GetItem(0)->Properties().Borders().UseLeftBorder());
  EXPECT_EQ(Model().History().Count(), 1);
  // One undo has to take back both kinds of change, the table's borders and the cells' side.
  Model().History().Undo();
  EXPECT_FALSE(borders.UseInsideVerticalBorder());
  EXPECT_EQ(borders.TopBorder().Width(), 10);
  EXPECT_NE(cell.Borders().LeftBorder().Style(), BorderLineStyle::Thick);
}

TEST_F(TableDialogsTest, TableOptionsSetsMarginsSpacingAndAutofitAsOneStep) {
  // The top margin is left alone in this test and the left one is edited, so a dialog that wrote
  // all margins and one that wrote too few would each fail a check.
  TableOptionsFormControllerParameters p(control_with_table_, TheTable());
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Table Options");
  EXPECT_FALSE(Child<QCheckBox>(*dialog, "allowSpacing").isChecked());
  const int32_t top = TheTable().TableProperties().CellMargins().Top().Value();
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "topMargin").value(), top / 20.0);
  // The table sets no margins of its own: it shows the document's.
  EXPECT_FALSE(TheTable().TableProperties().UseLeftMargin());
  // 5.4 points is 108 twips. The table's own left margin is not in use, as the line above
  // establishes, so this figure can come just from the document's defaults.
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "leftMargin").value(), 5.4);
  // Margins are never negative.
  Child<QDoubleSpinBox>(*dialog, "leftMargin").setValue(-5);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "leftMargin").value(), 0.0);
  Child<QDoubleSpinBox>(*dialog, "leftMargin").setValue(9);
  Child<QCheckBox>(*dialog, "allowSpacing").setChecked(true);
  Child<QDoubleSpinBox>(*dialog, "cellSpacing").setValue(2);
  // Turns the setting over whichever way it stood, so the change is real whatever the loaded table
  // starts with. The layout is later compared with the same saved value.
  const bool autofit = Child<QCheckBox>(*dialog, "autoResize").isChecked();
  Child<QCheckBox>(*dialog, "autoResize").setChecked(!autofit);
  dialog->accept();
  const TableProperties& properties = TheTable().TableProperties();
  EXPECT_EQ(properties.CellMargins().Left().Value(), 180);
  // The value of 9 points, stored as 180, needs its unit type too: a width without one would not
  // be applied as a length.
  EXPECT_EQ(properties.CellMargins().Left().Type(), WidthUnitType::ModelUnits);
  EXPECT_EQ(properties.CellMargins().Top().Value(), top);
  EXPECT_EQ(properties.CellSpacing().Value(), 40);
  EXPECT_EQ(properties.TableLayout() == RichEditTableLayoutType::Autofit, !autofit);
  EXPECT_EQ(Model().History().Count(), 1);
  Model().History().Undo();
  EXPECT_EQ(TheTable().TableProperties().CellSpacing().Value(), 0);
}

// The table of contents dialog shows the field's levels, page numbers and links; OK rewrites only
// the switches it edits (the others stay as written) and updates the field, as one undo step.
TEST_F(ControlDialogsTest, TheTableOfContentsDialogRewritesOnlyItsOwnSwitches) {
  FakeControl control(ReadRtfDocument(
      "{\\rtf1\\ansi {\\field{\\*\\fldinst { TOC \\\\o \"1-3\" \\\\h \\\\z \\\\p \"-\" }}"
      "{\\fldrslt {old}}}\\par body}"));
  DocumentModel& model = control.GetDocumentModel();
  // Updating the field after OK has to calculate it, which depends on the field services
  // registered with the model. They are added before the dialog is used.
  AddFieldServices(model);
  PieceTable& story = *model.MainPieceTable();
  ASSERT_EQ(story.Fields().Count(), 1);
  // Joins the text of the runs between the marks that enclose the field's code. It starts one run
  // after the range's start, to skip the opening mark, and stops before the end run. The raw run
  // text is used, so the switches appear exactly as they are stored.
  const auto code = [&story] {
    const Field& field = *story.Fields()[0];
    std::u16string text;
    for (int32_t run = field.Code().Start() + 1; run < field.Code().End(); ++run)
      text += story.Run(run)->GetRawText(story.TextBuffer());
    return Utf16ToUtf8(text);
  };
  const auto result = [&story] {
    const Field& field = *story.Fields()[0];
    std::u16string text;
    for (int32_t run = field.Result().Start(); run < field.Result().End(); ++run)
      text += story.Run(run)->GetRawText(story.TextBuffer());
    return Utf16ToUtf8(text);
  };
  const int32_t inside =
      DocumentModelPosition::FromRunStart(&story, story.Fields()[0]->Result().Start())
          .LogPosition();
  // Puts the caret into the field's result, so that the dialog has a field at the selection to
  // rewrite. Without it there would be nothing to tell which field in the document is meant.
  model.Selections().Full()->SetStart(inside);
  model.Selections().Full()->SetEnd(inside);
  model.History().Clear();
  const std::unique_ptr<CalculatedFieldBase> parsed =
      FieldCalculatorService::ParseField(story, *story.Fields()[0]);
  // The cast relies on the field's code starting with TOC, which makes the parser return this
  // type. The object stays owned by parsed, so parsed has to outlive the parameters that refer to
  // it.
  auto& toc = static_cast<TocField&>(*parsed);
  TOCFormControllerParameters p(control, toc);
  const std::string before = code();
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Table of Contents");
  EXPECT_EQ(Child<QSpinBox>(*dialog, "showLevels").value(), 3);
  EXPECT_TRUE(Child<QCheckBox>(*dialog, "showPageNumbers").isChecked());
  EXPECT_TRUE(Child<QCheckBox>(*dialog, "useHyperlinks").isChecked());
  // Levels run from 1 to 9.
  Child<QSpinBox>(*dialog, "showLevels").setValue(12);
  EXPECT_EQ(Child<QSpinBox>(*dialog, "showLevels").value(), 9);
  Child<QSpinBox>(*dialog, "showLevels").setValue(2);
  Child<QCheckBox>(*dialog, "showPageNumbers").setChecked(false);
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // The untouched switches keep their order and their arguments. The level range was cut out and
  // is appended anew at the end together with the switch that hides the page numbers, which is
  // where the doubled blanks come from.
  EXPECT_EQ(code(), " TOC  \\h \\z \\p \"-\"  \\o \"1-2\" \\n") << before;
  EXPECT_EQ(result(), "No table of contents entries found.") << "the field was updated";
  EXPECT_EQ(toc.Options().HeaderLevels(), (std::vector<int32_t>{1, 2}));
  // Without a range of its own the switch that hides page numbers applies to all nine levels, and
  // not just to the two that are listed.
  EXPECT_EQ(toc.Options().NoPageNumberLevels().size(), 9u);
  EXPECT_EQ(model.History().Count(), 1);
  model.History().Undo();
  // Undo brings back the code and the old result together, because the rewrite and the update
  // belong to one step.
  EXPECT_EQ(code(), before);
  EXPECT_EQ(result(), "old");
  // Nothing changed: nothing written.
  TOCFormControllerParameters again(control, toc);
  // The field object still has the edited options although the document was undone. The dialog
  // opens on these, and since the user changes nothing, OK must not write them into the code. What
  // counts is the difference from what was shown, not from the document.
  auto unchanged = forms_.CreateDialog(again);
  unchanged->accept();
  EXPECT_FALSE(model.History().CanUndo());
}

// The name, the style it is based on, its font and its alignment, written as one undo step;
// only what the user changed.
TEST_F(ControlDialogsTest, ModifyStyleChangesNameBaseFontAndAlignmentAsOneStep) {
  DocumentModel& model = control_.GetDocumentModel();
  ParagraphStyleCollection& styles = model.ParagraphStyles();
  // The heading lookup returns an index into the collection. The history is cleared after it, so
  // anything the lookup itself may have recorded does not count as the dialog's step.
  ParagraphStyle& heading = *styles.GetItem(styles.GetHeadingParagraphStyle(1));
  model.History().Clear();
  // Takes the font name as it takes effect, with inherited values merged in, because that is what
  // the dialog shows. It has to be the same after OK, since the size and italic next to it change
  // and the name does not.
  const std::u16string font = heading.GetMergedCharacterProperties().Info().font_name;
  EditStyleFormControllerParameters p(control_, &heading, nullptr, 0);
  auto dialog = forms_.CreateDialog(p);
  EXPECT_EQ(dialog->windowTitle(), "Modify Style");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "styleName").text(), "Heading 1");
  EXPECT_EQ(Child<QLineEdit>(*dialog, "fontName").text(), QString::fromStdU16String(font));
  auto& based_on = Child<QComboBox>(*dialog, "basedOn");
  EXPECT_EQ(based_on.currentText(), "Normal");
  EXPECT_EQ(based_on.findText("Heading 1"), -1) << "a style is not based on itself";
  // The first entry stands for no base style, which is why the parent is null after OK. The name
  // is no longer "Heading 1" at that point either, so the later checks go through the reference
  // and not through a lookup by name.
  based_on.setCurrentIndex(0);
  Child<QLineEdit>(*dialog, "styleName").setText("Title one");
  Child<QDoubleSpinBox>(*dialog, "fontSize").setValue(20);
  Child<QCheckBox>(*dialog, "italic").setChecked(true);
  Child<QComboBox>(*dialog, "alignment").setCurrentIndex(2);
  dialog->accept();
  EXPECT_EQ(heading.StyleName(), u"Title one");
  EXPECT_EQ(heading.Parent(), nullptr);
  const CharacterFormattingInfo after = heading.GetMergedCharacterProperties().Info();
  // 20 points are stored as 40 half points.
  EXPECT_EQ(after.double_font_size, 40);
  EXPECT_TRUE(after.font_italic);
  EXPECT_EQ(after.font_name, font);
  EXPECT_EQ(heading.GetMergedParagraphProperties().Info().alignment, ParagraphAlignment::Center);
  EXPECT_EQ(model.History().Count(), 1);
  model.History().Undo();
  EXPECT_EQ(heading.StyleName(), u"Heading 1");
  EXPECT_NE(heading.Parent(), nullptr);
  // An empty name is refused: the dialog stays open.
  auto second = forms_.CreateDialog(p);
  Child<QLineEdit>(*second, "styleName").setText("  ");
  second->accept();
  EXPECT_NE(second->result(), QDialog::Accepted);
}

// A paragraph style also edits the style for the next paragraph, the indents and the spacing:
// each row shows the style's value, what the user changed is written as one undo step with the
// rest, and numbers are read in the engine culture.
TEST_F(ControlDialogsTest, ModifyStyleChangesNextStyleIndentsAndSpacingAsOneStep) {
  const ScopedCulture czech("cs-CZ");
  DocumentModel& model = control_.GetDocumentModel();
  ParagraphStyleCollection& styles = model.ParagraphStyles();
  ParagraphStyle& heading = *styles.GetItem(styles.GetHeadingParagraphStyle(1));
  ParagraphStyle& normal = *styles.GetItem(styles.GetStyleIndexByName(u"Normal"));
  ParagraphStyle& heading2 = *styles.GetItem(styles.GetHeadingParagraphStyle(2));
  // Gives the style an indent of its own before the history is cleared: 360 twips is 18 points,
  // shown as "18,00 pt" in this culture.
  heading.ParagraphProperties().SetLeftIndent(360);
  model.History().Clear();
  const ParagraphFormattingInfo before = heading.GetMergedParagraphProperties().Info();
  EditStyleFormControllerParameters p(control_, &heading, nullptr, 0);
  auto dialog = forms_.CreateDialog(p);
  auto& next = Child<QComboBox>(*dialog, "nextStyle");
  // A style without a next style continues with itself, so the box shows the style's own name in
  // that case. The expected text is worked out by the same rule and does not depend on how the
  // heading is set up.
  const QString shown_next = QString::fromStdU16String(
      heading.NextParagraphStyle() != nullptr ? heading.NextParagraphStyle()->StyleName()
                                              : heading.StyleName());
  EXPECT_EQ(next.currentText(), shown_next);
  EXPECT_EQ(Child<QDoubleSpinBox>(*dialog, "leftIndent").text(), "18,00 pt");
  EXPECT_EQ(Child<QComboBox>(*dialog, "specialIndent").currentIndex(), 0);
  // The amount has no meaning while no special indent is chosen, so its field is disabled until
  // the box above it changes.
  EXPECT_FALSE(Child<QDoubleSpinBox>(*dialog, "specialIndentBy").isEnabled());
  next.setCurrentIndex(next.findText("Heading 2"));
  Child<QDoubleSpinBox>(*dialog, "rightIndent").setValue(1e6);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "rightIndent").value(), 1584.0)
      << "indents stop where the model's lengths do";
  // Returning to the starting value makes the right indent count as unchanged, so OK leaves its
  // flag off even though the field was edited in between.
  Child<QDoubleSpinBox>(*dialog, "rightIndent").setValue(before.right_indent / 20.0);
  // The kind is chosen before the amount, which enables the field. 9 points are stored as 180
  // twips with the type Hanging; the amount itself stays positive.
  Child<QComboBox>(*dialog, "specialIndent").setCurrentIndex(2);  // hanging
  Child<QDoubleSpinBox>(*dialog, "specialIndentBy").setValue(9);
  Child<QDoubleSpinBox>(*dialog, "spacingAfter").setValue(6);
  // The kind of line spacing decides what the number beside it means: a count of lines for a
  // multiple and points for an exact height. It therefore has to be set before the number.
  Child<QComboBox>(*dialog, "lineSpacing").setCurrentIndex(3);  // multiple
  auto& at = Child<QDoubleSpinBox>(*dialog, "lineSpacingAt");
  at.findChild<QLineEdit*>()->setText("1,25");
  at.interpretText();
  EXPECT_DOUBLE_EQ(at.value(), 1.25);
  // Tries the upper limit and then restores 1.25, so the value stored is the one typed in the
  // Czech notation above.
  at.setValue(500);
  EXPECT_DOUBLE_EQ(at.value(), 132.0) << "at most 132 lines";
  at.setValue(1.25);
  dialog->accept();
  ASSERT_EQ(dialog->result(), QDialog::Accepted);
  const ParagraphFormattingInfo after = heading.GetMergedParagraphProperties().Info();
  EXPECT_EQ(heading.NextParagraphStyle(), &heading2);
  EXPECT_EQ(after.left_indent, 360);
  EXPECT_EQ(after.right_indent, before.right_indent);
  // Comparing the value alone would not show a needless write, because the same number could have
  // been stored again. The flag tells whether the style now sets the indent itself.
  EXPECT_FALSE(heading.ParagraphProperties().GetUse(UsedParagraphFormattingOption::UseRightIndent))
      << "unchanged: not written";
  EXPECT_EQ(after.first_line_indent_type, ParagraphFirstLineIndent::Hanging);
  EXPECT_EQ(after.first_line_indent, 180);
  EXPECT_EQ(after.spacing_before, before.spacing_before);
  EXPECT_EQ(after.spacing_after, 120);
  EXPECT_EQ(after.line_spacing_type, ParagraphLineSpacing::Multiple);
  EXPECT_FLOAT_EQ(after.line_spacing, 1.25f);
  EXPECT_EQ(model.History().Count(), 1);
  model.History().Undo();
  // Compares the whole merged record at once, so every paragraph value the dialog might have
  // changed has to be back.
  EXPECT_EQ(heading.GetMergedParagraphProperties().Info(), before);
  EXPECT_NE(heading.NextParagraphStyle(), &heading2);

  // Choosing the style itself as the next one clears it; an exact height is read in points.
  normal.SetNextParagraphStyle(&heading);
  // Linking the next style above was itself a change to the model, so the history is cleared again
  // before the second dialog.
  model.History().Clear();
  EditStyleFormControllerParameters q(control_, &normal, nullptr, 0);
  auto second = forms_.CreateDialog(q);
  auto& next_of_normal = Child<QComboBox>(*second, "nextStyle");
  EXPECT_EQ(next_of_normal.currentText(), "Heading 1");
  // The stored form of "continues with itself" is a null pointer, not a pointer to the style.
  next_of_normal.setCurrentIndex(next_of_normal.findText("Normal"));
  Child<QComboBox>(*second, "lineSpacing").setCurrentIndex(4);  // exactly
  Child<QDoubleSpinBox>(*second, "lineSpacingAt").setValue(14);
  second->accept();
  EXPECT_EQ(normal.NextParagraphStyle(), nullptr);
  EXPECT_EQ(normal.GetMergedParagraphProperties().Info().line_spacing_type,
            ParagraphLineSpacing::Exactly);
  // An exact height is kept in twips: 14 points times 20 is 280, while a multiple above was kept
  // as the bare factor 1.25.
  EXPECT_FLOAT_EQ(normal.GetMergedParagraphProperties().Info().line_spacing, 280.0f);
  EXPECT_EQ(model.History().Count(), 1);

  // A character style has no paragraph rows.
  CharacterStyleCollection& characters = model.CharacterStyles();
  // Exactly one of the two style arguments is set in each use in this file, and it decides which
  // rows the form has. Here the paragraph style is null, so the lookups for the paragraph fields
  // must find nothing.
  EditStyleFormControllerParameters r(control_, nullptr, characters.GetItem(0), 0);
  auto third = forms_.CreateDialog(r);
  EXPECT_EQ(third->findChild<QComboBox*>("nextStyle"), nullptr);
  EXPECT_EQ(third->findChild<QDoubleSpinBox*>("leftIndent"), nullptr);
}

// The table flavour edits the borders and the shading of each region of the style: the region
// chosen shows what the style sets for it, the values typed for one region stay with it while
// another is shown, and only the regions and sides the user changed reach the stored style, in
// the request's one undo step. A region the style had no formatting for gets it.
TEST_F(ControlDialogsTest, ModifyTableStyleWritesRegionBordersAndShadingAsOneStep) {
  DocumentModel& model = control_.GetDocumentModel();
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  TableStyleCollection& styles = TableStylesOf(model);
  // The collection takes ownership of the new style, so the test finds it again by name to get a
  // reference to the stored object.
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, nullptr, u"Grid Lines"));
  TableStyle& grid = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Lines"));
  grid.TableProperties().Borders().TopBorder().SetStyle(BorderLineStyle::Single);
  grid.TableProperties().Borders().TopBorder().SetWidth(10);
  // Returns the cell properties a region has, or null at whichever stage nothing exists yet. It
  // uses lookups and not the creating accessor, because asking must not add the region whose
  // absence is being checked.
  const auto region = [&grid](ConditionalTableStyleType type) -> const TableCellProperties* {
    if (!grid.HasConditionalStyleProperties()) return nullptr;
    const TableConditionalStyle* style = grid.ConditionalStyleProperties().GetItem(type);
    return style != nullptr ? style->FindTableCellProperties() : nullptr;
  };
  forms.drive = [](QDialog& dialog) {
    auto& regions = Child<QComboBox>(dialog, "region");
    EXPECT_EQ(regions.count(), 9);
    EXPECT_EQ(regions.currentText(), "Whole table");
    EXPECT_EQ(Child<QComboBox>(dialog, "topBorderStyle").currentIndex(), 1);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "topBorderWidth").value(), 0.5);
    // Changes a side for the whole table and then leaves for another region. The value must
    // survive the two switches below, so the form has to remember the edits of each region and
    // cannot rely on the widgets, which all regions share.
    Child<QComboBox>(dialog, "insideHorizontalBorderStyle").setCurrentIndex(1);
    regions.setCurrentIndex(regions.findText("Header row"));
    EXPECT_EQ(Child<QComboBox>(dialog, "topBorderStyle").currentIndex(), 0)
        << "the header row sets no border";
    Child<QComboBox>(dialog, "bottomBorderStyle").setCurrentIndex(3);  // double
    Child<QDoubleSpinBox>(dialog, "bottomBorderWidth").setValue(1.5);
    Child<QLineEdit>(dialog, "bottomBorderColor").setText("#C00000");
    Child<QLineEdit>(dialog, "shading").setText("#DDEEFF");
    regions.setCurrentIndex(0);
    EXPECT_EQ(Child<QComboBox>(dialog, "insideHorizontalBorderStyle").currentIndex(), 1)
        << "the whole table keeps what was typed for it";
    regions.setCurrentIndex(regions.findText("Header row"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "shading").text(), "#DDEEFF");
    auto& color = Child<QLineEdit>(dialog, "bottomBorderColor");
    // The colour is broken and repaired while the header row is shown, after the switch back and
    // forth. The refusal must keep all that was typed for both regions, since the next accept
    // stores it.
    color.setText("#C0");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "an incomplete colour is refused";
    color.setText("#C00000");
    dialog.accept();
  };
  // The request gets a copy to edit, and the checks read the stored style through grid. An edit
  // thus reaches the stored style through the accepted request, and a cancelled one leaves it as
  // it was.
  std::unique_ptr<TableStyle> copy = grid.CopyTo(model);
  // Counts from the present number of steps instead of clearing the history, since the set-up
  // above has recorded its own.
  const int32_t steps = model.History().Count();
  requests.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(model.History().Count(), steps + 1);
  const TableBorders& table_borders = grid.TableProperties().Borders();
  EXPECT_EQ(table_borders.InsideHorizontalBorder().Style(), BorderLineStyle::Single);
  EXPECT_EQ(table_borders.TopBorder().Width(), 10);
  EXPECT_FALSE(table_borders.UseBottomBorder()) << "an unchanged side is not written";
  const TableCellProperties* header = region(ConditionalTableStyleType::FirstRow);
  ASSERT_NE(header, nullptr);
  const BorderBase& bottom = header->Borders().BottomBorder();
  EXPECT_EQ(bottom.Style(), BorderLineStyle::Double);
  // 1.5 points is 30 twips. The header's top side was shown but not edited, so it must not be
  // marked as set, while its shading is stored with the opaque alpha byte in front.
  EXPECT_EQ(bottom.Width(), 30);
  EXPECT_EQ(bottom.Color(), 0xFFC00000u);
  EXPECT_FALSE(header->Borders().UseTopBorder());
  EXPECT_EQ(header->BackgroundColor(), 0xFFDDEEFFu);
  EXPECT_EQ(region(ConditionalTableStyleType::LastRow), nullptr) << "an unchanged region";
  model.History().Undo();
  EXPECT_FALSE(grid.TableProperties().Borders().UseInsideHorizontalBorder());
  // Looked up again, because the undo can remove the region and the earlier pointer would then
  // refer to something that is gone.
  header = region(ConditionalTableStyleType::FirstRow);
  EXPECT_TRUE(header == nullptr || !header->Borders().UseBottomBorder());
  EXPECT_TRUE(header == nullptr || !header->UseBackgroundColor());
  EXPECT_EQ(grid.ConditionalStyleProperties().GetItem(ConditionalTableStyleType::FirstRow), nullptr)
      << "undo takes away the region the step made";

  // Reopened after redo, the header row shows what was stored; Cancel stores nothing.
  model.History().Redo();
  // Opening after the redo shows that the region is read from the stored style and not left over
  // from the first dialog. The shading is then emptied and the dialog cancelled, so the stored
  // colour and the number of steps must both stay.
  forms.drive = [](QDialog& dialog) {
    auto& regions = Child<QComboBox>(dialog, "region");
    regions.setCurrentIndex(regions.findText("Header row"));
    EXPECT_EQ(Child<QComboBox>(dialog, "bottomBorderStyle").currentIndex(), 3);
    EXPECT_EQ(Child<QLineEdit>(dialog, "bottomBorderColor").text(), "#C00000");
    Child<QLineEdit>(dialog, "shading").setText("");
    dialog.reject();
  };
  copy = grid.CopyTo(model);
  const int32_t redone = model.History().Count();
  requests.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(model.History().Count(), redone);
  EXPECT_EQ(region(ConditionalTableStyleType::FirstRow)->BackgroundColor(), 0xFFDDEEFFu);
}

// Each region's text formatting: the region chosen shows its font as it takes effect (the whole
// table's where the region sets none), the values changed for one region stay with it while
// another is shown, and only the values changed reach the stored style, each in its region, in the
// request's one undo step.
TEST_F(ControlDialogsTest, ModifyTableStyleWritesEachRegionsCharacterFormattingAsOneStep) {
  DocumentModel& model = control_.GetDocumentModel();
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  TableStyleCollection& styles = TableStylesOf(model);
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, nullptr, u"Grid Text"));
  TableStyle& grid = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Text"));
  // The whole table sets a font and a size of 20 half points, shown as 10.0, and the last row sets
  // italic alone. The three regions visited below thus start differently: one inherits, one mixes
  // its own value with the inherited ones, and one has yet to be created.
  grid.CharacterProperties().SetFontName(u"Carlito");
  grid.CharacterProperties().SetDoubleFontSize(20);
  grid.ConditionalStyleProperties()
      .GetStyleSafe(ConditionalTableStyleType::LastRow)
      .CharacterProperties()
      .SetFontItalic(true);
  // Gives a region's own text properties or null, without creating the region, so it can tell "not
  // set" from "set to a default".
  const auto text_of = [&grid](ConditionalTableStyleType type) -> const CharacterProperties* {
    const TableConditionalStyle* region = grid.ConditionalStyleProperties().GetItem(type);
    return region != nullptr ? region->FindCharacterProperties() : nullptr;
  };
  forms.drive = [](QDialog& dialog) {
    auto& regions = Child<QComboBox>(dialog, "region");
    EXPECT_EQ(Child<QLineEdit>(dialog, "fontName").text(), "Carlito");
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "fontSize").value(), 10.0);
    regions.setCurrentIndex(regions.findText("Total row"));
    EXPECT_TRUE(Child<QCheckBox>(dialog, "italic").isChecked());
    // The last row sets italic and no font, so the name shown is the whole table's. What is shown
    // here is the value in effect, which OK must not copy into the region.
    EXPECT_EQ(Child<QLineEdit>(dialog, "fontName").text(), "Carlito") << "the whole table's font";
    regions.setCurrentIndex(regions.findText("Header row"));
    EXPECT_FALSE(Child<QCheckBox>(dialog, "italic").isChecked());
    Child<QCheckBox>(dialog, "bold").setChecked(true);
    Child<QCheckBox>(dialog, "underline").setChecked(true);
    Child<QLineEdit>(dialog, "fontColor").setText("#1F3864");
    Child<QLineEdit>(dialog, "fontName").setText("DejaVu Serif");
    Child<QDoubleSpinBox>(dialog, "fontSize").setValue(1e6);
    // 32767.5 points is 65535 half points. The value stored in the end is 14 points, kept as 28.
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "fontSize").value(), 32767.5)
        << "sizes stop where the model's do";
    Child<QDoubleSpinBox>(dialog, "fontSize").setValue(14);
    regions.setCurrentIndex(regions.findText("Odd banded rows"));
    // Bold was ticked for the header row just before, and the same check box now serves another
    // region. If the box were not reloaded on the switch, that region would get bold as well.
    EXPECT_FALSE(Child<QCheckBox>(dialog, "bold").isChecked()) << "the header row keeps its own";
    Child<QCheckBox>(dialog, "italic").setChecked(true);
    regions.setCurrentIndex(regions.findText("Header row"));
    EXPECT_TRUE(Child<QCheckBox>(dialog, "bold").isChecked());
    auto& color = Child<QLineEdit>(dialog, "fontColor");
    EXPECT_EQ(color.text(), "#1F3864");
    color.setText("#1F");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "an incomplete colour is refused";
    color.setText("#1F3864");
    dialog.accept();
  };
  std::unique_ptr<TableStyle> copy = grid.CopyTo(model);
  const int32_t steps = model.History().Count();
  requests.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(model.History().Count(), steps + 1);
  const CharacterProperties* header = text_of(ConditionalTableStyleType::FirstRow);
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->FontBold());
  EXPECT_EQ(header->FontUnderlineType(), UnderlineType::Single);
  EXPECT_EQ(header->ForeColor(), 0xFF1F3864u);
  EXPECT_EQ(header->FontName(), u"DejaVu Serif");
  EXPECT_EQ(header->DoubleFontSize(), 28);
  // The header was shown with italic off. Storing that as an explicit "off" would be a change the
  // user did not make, so the flag must stay clear.
  EXPECT_FALSE(header->GetUse(UsedCharacterFormattingOption::UseFontItalic))
      << "an unchanged value is not written";
  const CharacterProperties* band = text_of(ConditionalTableStyleType::OddRowBanding);
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->FontItalic());
  EXPECT_FALSE(band->GetUse(UsedCharacterFormattingOption::UseFontName));
  EXPECT_FALSE(grid.CharacterProperties().FontBold()) << "the whole table is left alone";
  EXPECT_EQ(text_of(ConditionalTableStyleType::FirstColumn), nullptr) << "an unchanged region";
  model.History().Undo();
  header = text_of(ConditionalTableStyleType::FirstRow);
  // Accepts either outcome, a region that is gone or one left without the value. The stricter
  // checks below then require that the region is gone.
  EXPECT_TRUE(header == nullptr || !header->GetUse(UsedCharacterFormattingOption::UseFontBold));
  band = text_of(ConditionalTableStyleType::OddRowBanding);
  EXPECT_TRUE(band == nullptr || !band->GetUse(UsedCharacterFormattingOption::UseFontItalic));
  EXPECT_EQ(header, nullptr) << "undo takes away the regions the step made";
  EXPECT_EQ(band, nullptr);
  // This region was there before the dialog, so undoing the step must not remove it along with the
  // two that the step created.
  EXPECT_TRUE(text_of(ConditionalTableStyleType::LastRow)->FontItalic()) << "a region it had stays";
  model.History().Redo();
  EXPECT_EQ(text_of(ConditionalTableStyleType::FirstRow)->ForeColor(), 0xFF1F3864u);
}

// A style based on another shows what it takes from its base as well as what it sets itself:
// borders, shading and text of every region. Only what the user changed is written into the style
// itself; what it takes from its base stays there.
TEST_F(ControlDialogsTest, ModifyTableStyleShowsWhatItTakesFromItsBaseAndWritesOnlyTheChanges) {
  DocumentModel& model = control_.GetDocumentModel();
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  TableStyleCollection& styles = TableStylesOf(model);
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, nullptr, u"Grid Base"));
  TableStyle& base = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Base"));
  base.TableProperties().Borders().TopBorder().SetStyle(BorderLineStyle::Single);
  base.TableProperties().Borders().TopBorder().SetWidth(10);
  base.TableCellProperties().SetBackgroundColor(0xFFF2F2F2);
  base.CharacterProperties().SetFontName(u"Carlito");
  // This accessor returns a reference and makes the region when the style does not have it yet, so
  // it suits the set-up. The checks use GetItem, which leaves the style as it is.
  TableConditionalStyle& base_header =
      base.ConditionalStyleProperties().GetStyleSafe(ConditionalTableStyleType::FirstRow);
  base_header.CharacterProperties().SetFontBold(true);
  base_header.TableCellProperties().Borders().BottomBorder().SetStyle(BorderLineStyle::Double);
  base_header.TableCellProperties().Borders().BottomBorder().SetWidth(30);
  base_header.TableCellProperties().SetBackgroundColor(0xFF4472C4);
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, &base, u"Grid Child"));
  TableStyle& child = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Child"));
  // The child sets one value of its own in the same region in which the base sets bold, a line and
  // a shading. The header row shown by the dialog is therefore a mixture of both styles.
  child.ConditionalStyleProperties()
      .GetStyleSafe(ConditionalTableStyleType::FirstRow)
      .CharacterProperties()
      .SetFontItalic(true);
  forms.drive = [](QDialog& dialog) {
    EXPECT_EQ(Child<QComboBox>(dialog, "topBorderStyle").currentIndex(), 1) << "from the base";
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "topBorderWidth").value(), 0.5);
    EXPECT_EQ(Child<QLineEdit>(dialog, "shading").text(), "#F2F2F2");
    EXPECT_EQ(Child<QLineEdit>(dialog, "fontName").text(), "Carlito");
    auto& regions = Child<QComboBox>(dialog, "region");
    regions.setCurrentIndex(regions.findText("Header row"));
    EXPECT_TRUE(Child<QCheckBox>(dialog, "bold").isChecked()) << "from the base";
    EXPECT_TRUE(Child<QCheckBox>(dialog, "italic").isChecked()) << "its own";
    EXPECT_EQ(Child<QComboBox>(dialog, "bottomBorderStyle").currentIndex(), 3);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "bottomBorderWidth").value(), 1.5);
    EXPECT_EQ(Child<QLineEdit>(dialog, "shading").text(), "#4472C4");
    // Only the width of the inherited bottom line changes: the side is written whole.
    Child<QDoubleSpinBox>(dialog, "bottomBorderWidth").setValue(3);
    dialog.accept();
  };
  std::unique_ptr<TableStyle> copy = child.CopyTo(model);
  const int32_t steps = model.History().Count();
  requests.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(model.History().Count(), steps + 1);
  const TableConditionalStyle& header =
      *child.ConditionalStyleProperties().GetItem(ConditionalTableStyleType::FirstRow);
  const TableCellProperties* cells = header.FindTableCellProperties();
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->Borders().BottomBorder().Style(), BorderLineStyle::Double);
  EXPECT_EQ(cells->Borders().BottomBorder().Width(), 60);
  EXPECT_FALSE(cells->Borders().UseTopBorder());
  EXPECT_FALSE(cells->UseBackgroundColor()) << "the base's shading is not copied";
  EXPECT_FALSE(
      header.FindCharacterProperties()->GetUse(UsedCharacterFormattingOption::UseFontBold));
  EXPECT_FALSE(child.TableProperties().Borders().UseTopBorder());
  EXPECT_FALSE(child.CharacterProperties().GetUse(UsedCharacterFormattingOption::UseFontName));
  // The edit of an inherited side has to land in the child. Writing through to the base would
  // change every other style built on it.
  EXPECT_EQ(base_header.TableCellProperties().Borders().BottomBorder().Width(), 30)
      << "the base keeps its own";
}

// The table flavour of Modify Style, through the request: the name the user gives is the name the
// style is stored under; an empty name is refused; Cancel stores nothing.
TEST_F(ControlDialogsTest, ModifyTableStyleStoresTheStyleUnderTheAcceptedName) {
  DocumentModel& model = control_.GetDocumentModel();
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  // The style sent here is not in the collection yet. Accepting stores it under the name typed, so
  // the name it was created with must not appear; a negative index means that no style has that
  // name.
  const TableStyleCollection& styles = TableStylesOf(model);
  forms.drive = [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Modify Style");
    auto& name = Child<QLineEdit>(dialog, "styleName");
    EXPECT_EQ(name.text(), "Grid Plain");
    name.setText(" ");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "an empty name is refused";
    name.setText("Grid Custom");
    dialog.accept();
  };
  requests.Send(TableStyleRequest{std::make_unique<TableStyle>(&model, nullptr, u"Grid Plain")});
  EXPECT_GE(styles.GetStyleIndexByName(u"Grid Custom"), 0);
  EXPECT_LT(styles.GetStyleIndexByName(u"Grid Plain"), 0);
  forms.drive = [](QDialog& dialog) {
    Child<QLineEdit>(dialog, "styleName").setText("Grid Cancelled");
    dialog.reject();
  };
  // Sends a second new style under the first name. After the cancel neither the name it came with
  // nor the one typed may be found.
  requests.Send(TableStyleRequest{std::make_unique<TableStyle>(&model, nullptr, u"Grid Plain")});
  EXPECT_LT(styles.GetStyleIndexByName(u"Grid Cancelled"), 0);
  EXPECT_LT(styles.GetStyleIndexByName(u"Grid Plain"), 0);
}

// The table flavour edits the base style, the font and the cells' own alignment of the style it
// stores: an existing name takes the values, a new name adds a style, each as one undo step that
// undo takes back whole; a based-on choice that would close a cycle is refused; Cancel stores
// nothing.
TEST_F(ControlDialogsTest, ModifyTableStyleWritesBaseFontAndCellAlignmentAsOneStep) {
  DocumentModel& model = control_.GetDocumentModel();
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  TableStyleCollection& styles = TableStylesOf(model);
  // Builds the relations needed for the cycle checks: the child rests on the base, and the third
  // style stands alone. The references taken here are used while further styles are added, so the
  // collection must not move its styles.
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, nullptr, u"Grid Base"));
  TableStyle& base = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Base"));
  base.TableCellProperties().SetVerticalAlignment(VerticalAlignment::Center);
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, &base, u"Grid Child"));
  TableStyle& child = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Child"));
  styles.AddNewStyle(std::make_unique<TableStyle>(&model, nullptr, u"Grid Other"));
  TableStyle& other = *styles.GetItem(styles.GetStyleIndexByName(u"Grid Other"));
  // Works out the font a plain cell gets from the style, with the document defaults merged in. It
  // is called anew for each check, so it follows the style through edit, undo and redo.
  const auto font_of = [](TableStyle& style) {
    return style
        .GetMergedWithDefaultCharacterProperties(ConditionalRowType::Normal,
                                                 ConditionalColumnType::Normal)
        .Info();
  };
  const CharacterFormattingInfo before = font_of(base);
  const QString normal = QString::fromStdU16String(TableStyleCollection::kDefaultTableStyleName);

  forms.drive = [&](QDialog& dialog) {
    auto& based_on = Child<QComboBox>(dialog, "basedOn");
    EXPECT_EQ(based_on.currentIndex(), 0) << "no base style";
    EXPECT_EQ(based_on.findText("Grid Base"), -1) << "never itself";
    EXPECT_EQ(based_on.findText("Grid Child"), -1) << "never a style based on it";
    ASSERT_GE(based_on.findText(normal), 0);
    // The base style is chosen by its text and not by position, because the order of the entries
    // depends on the styles in the collection.
    based_on.setCurrentIndex(based_on.findText(normal));
    auto& vertical = Child<QComboBox>(dialog, "cellVerticalAlignment");
    EXPECT_EQ(vertical.currentIndex(), 1);
    vertical.setCurrentIndex(2);
    Child<QLineEdit>(dialog, "fontName").setText("Courier New");
    Child<QDoubleSpinBox>(dialog, "fontSize").setValue(15.5);
    // Flips bold instead of setting it, so the change is real whatever the default is. Of the
    // other values, 15.5 points is stored as 31 half points, and the alignment entries 1 and 2
    // stand for Center and Bottom.
    Child<QCheckBox>(dialog, "bold").setChecked(!before.font_bold);
    dialog.accept();
  };
  std::unique_ptr<TableStyle> copy = base.CopyTo(model);
  int32_t steps = model.History().Count();
  // Remembers how many styles there are. The accepted name already exists, so the values go into
  // that style and the number must not grow.
  const int32_t count = styles.Count();
  requests.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(styles.Count(), count);
  EXPECT_EQ(model.History().Count(), steps + 1);
  EXPECT_EQ(base.Parent(), styles.GetItem(styles.GetStyleIndexByName(normal.toStdU16String())));
  EXPECT_EQ(base.TableCellProperties().VerticalAlignment(), VerticalAlignment::Bottom);
  EXPECT_EQ(font_of(base).font_name, u"Courier New");
  EXPECT_EQ(font_of(base).double_font_size, 31);
  EXPECT_EQ(font_of(base).font_bold, !before.font_bold);
  model.History().Undo();
  EXPECT_EQ(base.Parent(), nullptr);
  EXPECT_EQ(base.TableCellProperties().VerticalAlignment(), VerticalAlignment::Center);
  EXPECT_EQ(font_of(base).font_name, before.font_name);
  EXPECT_EQ(font_of(base).double_font_size, before.double_font_size);
  EXPECT_EQ(font_of(base).font_bold, before.font_bold);
  // The redo puts the edited values back, and they become the reference for the cancelled dialog
  // at the end of the test.
  model.History().Redo();
  const CharacterFormattingInfo edited = font_of(base);
  EXPECT_EQ(edited.font_name, u"Courier New");

  // Under Base's name and based on Child, Other would make Base its own grandparent.
  forms.drive = [&](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QComboBox*>("cellVerticalAlignment"), nullptr)
        << "Grid Other sets no alignment of its own";
    auto& based_on = Child<QComboBox>(dialog, "basedOn");
    auto& name = Child<QLineEdit>(dialog, "styleName");
    name.setText("Grid Base");
    based_on.setCurrentIndex(based_on.findText("Grid Child"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "a cycle is refused";
    // A name that is not taken makes a new style, and nothing is based on that, so the same base
    // choice no longer closes a cycle. The check has to look at the name and the base together, at
    // the time of OK.
    name.setText("Grid Fresh");
    Child<QCheckBox>(dialog, "italic").setChecked(true);
    dialog.accept();
  };
  copy = other.CopyTo(model);
  steps = model.History().Count();
  requests.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(model.History().Count(), steps + 1);
  ASSERT_EQ(styles.Count(), count + 1);
  // The new style is the last one, so its index equals the former number of styles.
  TableStyle& fresh = *styles.GetItem(count);
  EXPECT_EQ(fresh.StyleName(), u"Grid Fresh");
  EXPECT_EQ(fresh.Parent(), &child);
  EXPECT_TRUE(font_of(fresh).font_italic);
  EXPECT_EQ(base.Parent(), styles.GetItem(styles.GetStyleIndexByName(normal.toStdU16String())));
  // The dialog renamed and changed a copy. The style it was made from keeps its name and its font.
  EXPECT_EQ(other.StyleName(), u"Grid Other");
  EXPECT_FALSE(font_of(other).font_italic);
  model.History().Undo();
  EXPECT_EQ(styles.GetStyleIndexByName(u"Grid Fresh"), -1);

  forms.drive = [](QDialog& dialog) {
    Child<QCheckBox>(dialog, "italic").setChecked(true);
    Child<QLineEdit>(dialog, "fontName").setText("Courier New");
    dialog.reject();
  };
  // The copy is taken of the edited style, so the font typed below is the one it already has, and
  // italic is the change that would show.
  copy = base.CopyTo(model);
  steps = model.History().Count();
  requests.Send(TableStyleRequest{std::move(copy)});
  EXPECT_EQ(model.History().Count(), steps);
  EXPECT_FALSE(font_of(base).font_italic);
  EXPECT_EQ(font_of(base).font_name, edited.font_name);
}

// Every request with a callback, through its Qt dialog: OK calls back once, Cancel never.
TEST_F(ControlDialogsTest, EveryDialogCallsBackOnOkOnly) {
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  int calls = 0;
  // Takes any number of arguments of any type, so one lambda fits the callback of every request in
  // the table.
  const auto count = [&calls](const auto&...) { ++calls; };
  ColumnsInfoUI columns;
  columns.SetPageWidth(9360);
  columns.SetColumnCount(1);
  columns.ChangeColumnCount(1);
  HyperlinkInfo link;
  link.navigate_uri = u"https://example.org/";
  const RunInfo run_info(control_.GetDocumentModel().MainPieceTable());
  // The name identifies the row in a failure message. The request is a function and not a stored
  // value, because each one is sent twice and has to be built anew each time.
  struct Row {
    const char* name;
    std::function<void()> request;
  };
  const Row kRows[] = {
      {"columns",
       [&] {
         requests.Send(ColumnsSetupRequest{columns, count});
       }},
      {"insert table",
       [&] {
         requests.Send(InsertTableRequest{{.row_count = 2, .column_count = 2}, count});
       }},
      {"insert cells",
       [&] {
         requests.Send(InsertTableCellsRequest{{}, count});
       }},
      {"delete cells",
       [&] {
         requests.Send(DeleteTableCellsRequest{{}, count});
       }},
      {"split cells",
       [&] {
         requests.Send(SplitTableCellsRequest{{.rows_count = 1, .columns_count = 2}, count});
       }},
      {"encrypt",
       [&] {
         requests.Send(DocumentEncryptQueryNewPasswordRequest{u"", count});
       }},
      {"protect",
       [&] {
         requests.Send(DocumentProtectionQueryNewPasswordRequest{u"", count});
       }},
      {"unprotect",
       [&] {
         requests.Send(DocumentProtectionQueryPasswordRequest{u"", count});
       }},
      {"hyperlink",
       [&] {
         requests.Send(HyperlinkRequest{link, run_info, u"Edit Hyperlink", count});
       }},
      {"symbol",
       [&] {
         requests.Send(SymbolRequest{{u'A', u"Arial"}, count});
       }},
      {"numbering",
       [&] {
         // An empty list of paragraphs is enough here: the accepted dialog still calls back once,
         // even with nothing to apply a list to.
         requests.Send(NumberingListRequest{{}, count});
       }},
      {"paragraph",
       [&] {
         requests.Send(ParagraphFormRequest{MergedParagraphProperties({}, {}), count});
       }},
      {"font",
       [&] {
         requests.Send(FontFormRequest{MergedCharacterProperties({}, {}), count});
       }},
      {"tabs",
       [&] {
         requests.Send(TabsFormRequest{{}, 720, count});
       }},
      {"layout",
       [&] {
         requests.Send(FloatingObjectLayoutOptionsRequest{{}, {}, count});
       }},
      {"line numbers",
       [&] {
         requests.Send(LineNumberingRequest{{}, count});
       }},
      {"page setup",
       [&] {
         requests.Send(PageSetupRequest{{}, count, PageSetupFormInitialTabPage::Margins});
       }},
      {"merge options",
       [&] {
         requests.Send(MergeRecordsRequest{{}, count});
       }},
  };
  for (const Row& row : kRows) {
    // The dialogs are accepted as they open, with no field changed, so the starting values of
    // every row have to be acceptable to their dialog.
    for (const bool accept : {false, true}) {
      calls = 0;
      bool shown = false;
      forms.drive = [accept, &shown](QDialog& dialog) {
        shown = true;
        if (accept)
          dialog.accept();
        else
          dialog.reject();
      };
      row.request();
      // Without this check a request that opened nothing would pass the cancelled case, since it
      // makes no call either.
      EXPECT_TRUE(shown) << row.name;
      EXPECT_EQ(calls, accept ? 1 : 0) << row.name << (accept ? " accepted" : " cancelled");
    }
  }
}

TEST_F(ControlDialogsTest, SearchFormSwitchesPagesAndIsFreedWhenClosed) {
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  // No drive function is set, because the search form does not run through Exec: it is shown and
  // stays open while the test goes on, and Send returns at once.
  requests.Send(SearchRequest{});
  ASSERT_NE(requests.SearchForm(), nullptr);
  // Finds the form among the application's top-level windows by its object name. Visibility is
  // part of the test because a closed form can still exist for a while before it is deleted.
  auto* dialog = QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "searchForm" && w->isVisible()) return static_cast<QDialog*>(w);
    return static_cast<QDialog*>(nullptr);
  }();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Find and Replace");
  auto& pages = Child<QTabWidget>(*dialog, "pages");
  EXPECT_EQ(pages.currentIndex(), 0);
  EXPECT_FALSE(Child<QPushButton>(*dialog, "replaceAll").isVisible());
  // The second request must bring the open form to its other page and not open a second one. The
  // same references stay in use, so a replacement form would leave the first page index at 0.
  requests.Send(ReplaceRequest{});
  EXPECT_EQ(pages.currentIndex(), 1);
  EXPECT_TRUE(Child<QPushButton>(*dialog, "replaceAll").isVisible());
  // A QPointer becomes null by itself when the object is destroyed, which makes the deletion
  // observable without touching a freed dialog.
  QPointer<QDialog> watched(dialog);
  dialog->close();
  // The request object forgets the form as soon as it is closed, while the deletion itself comes
  // later from the event loop. That is why events are pumped before the pointer is checked.
  EXPECT_EQ(requests.SearchForm(), nullptr);
  testing::PumpUntil([&watched] { return watched.isNull(); });
  EXPECT_TRUE(watched.isNull());
}

// The merge-field form lists the columns of the document's data source (none without one, or
// while it is closed) and inserts the chosen one at the caret; it stays open for the next.
TEST_F(ControlDialogsTest, InsertMergeFieldListsTheDataSourceColumnsAndInsertsTheChosenOne) {
  DocumentModel& model = control_.GetDocumentModel();
  AddFieldServices(model);
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  // Gives the visible merge-field form or null. It is called after each request because each one
  // here opens a new form, the earlier one having been closed.
  const auto open_form = []() -> QDialog* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "insertMergeFieldForm" && w->isVisible())
        return static_cast<QDialog*>(w);
    return nullptr;
  };
  requests.Send(InsertMergeFieldRequest{});
  QDialog* dialog = open_form();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Insert Merge Field");
  EXPECT_EQ(Child<QListWidget>(*dialog, "fields").count(), 0);
  EXPECT_TRUE(Child<QLabel>(*dialog, "noFields").isVisible());
  EXPECT_FALSE(Child<QPushButton>(*dialog, "insert").isEnabled());
  QPointer<QDialog> watched(dialog);
  dialog->close();
  // Waits until the closed form is really gone before the next request, so the following lookup
  // cannot come upon the old window.
  testing::PumpUntil([&watched] { return watched.isNull(); });

  // The source has two columns, one with a blank in its name, and a single record. It is a local
  // object that the model refers to, so it is detached at the end of the test, before it goes out
  // of scope.
  MemoryTabularDataSource source({u"Name", u"Post Code"}, {{u"Ann", u"12345"}});
  model.MailMerge().MailMergeDataController()->SetDataSource(&source);
  source.SetActive(false);
  requests.Send(InsertMergeFieldRequest{});
  dialog = open_form();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Child<QListWidget>(*dialog, "fields").count(), 0) << "the source is closed";
  // Points the watcher at the new form. The form reads the columns when it opens, so making the
  // source active has to be followed by a new request.
  watched = dialog;
  dialog->close();
  testing::PumpUntil([&watched] { return watched.isNull(); });

  source.SetActive(true);
  requests.Send(InsertMergeFieldRequest{});
  dialog = open_form();
  ASSERT_NE(dialog, nullptr);
  auto& fields = Child<QListWidget>(*dialog, "fields");
  ASSERT_EQ(fields.count(), 2);
  EXPECT_EQ(fields.item(0)->text(), "Name");
  EXPECT_EQ(fields.item(1)->text(), "Post Code");
  EXPECT_FALSE(Child<QLabel>(*dialog, "noFields").isVisible());
  fields.setCurrentRow(1);
  Child<QPushButton>(*dialog, "insert").click();
  PieceTable& story = *model.MainPieceTable();
  EXPECT_EQ(story.Fields().Count(), 1);
  const std::u16string text = story.Fields()[0]->Code().GetText(story);
  // The column name is written in quotation marks because of its blank; without them the field
  // would take "Post" as the name and treat the rest as something else.
  EXPECT_NE(text.find(u"MERGEFIELD \"Post Code\""), std::u16string::npos) << Utf16ToUtf8(text);
  EXPECT_TRUE(dialog->isVisible()) << "the form stays open";
  watched = dialog;
  dialog->close();
  testing::PumpUntil([&watched] { return watched.isNull(); });
  model.MailMerge().MailMergeDataController()->SetDataSource(nullptr);
}

// The replace page shows the search text typed on the find page, and a change there is the
// search text of both pages.
TEST_F(ControlDialogsTest, TheReplacePageShowsAndChangesTheSearchText) {
  DrivenForms forms;
  RichEditDialogRequests requests(control_, forms);
  requests.Send(SearchRequest{});
  QDialog* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "searchForm" && widget->isVisible())
      dialog = static_cast<QDialog*>(widget);
  ASSERT_NE(dialog, nullptr);
  // The text is typed on the find page before the replace page is asked for, so the second box has
  // to take it over when the page is shown.
  Child<QLineEdit>(*dialog, "findWhat").setText("alpha");
  requests.Send(ReplaceRequest{});
  auto& find_on_replace = Child<QLineEdit>(*dialog, "findWhatOnReplacePage");
  EXPECT_TRUE(find_on_replace.isVisible());
  EXPECT_EQ(find_on_replace.text(), "alpha");
  find_on_replace.setText("beta");
  // The copying works in both directions. The find page is not visible at this point, yet its
  // field must already have the new text.
  EXPECT_EQ(Child<QLineEdit>(*dialog, "findWhat").text(), "beta");
  // All three are boxes the spell checker watches as the user types.
  for (const char* name : {"findWhat", "findWhatOnReplacePage", "replaceWith"})
    EXPECT_EQ(Child<QLineEdit>(*dialog, name).property(qt::kEditBoxKindProperty).toByteArray(),
              qt::kEditBoxKindText)
        << name;
}

// The commands the ribbon and the keys run: each asks for its dialog, and is hidden without
// dialogs.
TEST(ShowFormCommandsTest, AskForTheirDialogAndHideWithoutDialogs) {
  // Each row makes its command from a control, since a command is bound to the one it is given,
  // and names the request the recorder should note down.
  struct Row {
    std::function<std::unique_ptr<Command>(IRichEditControl&)> make;
    const char* request;
  };
  const Row kRows[] = {
      {[](IRichEditControl& c) { return std::make_unique<FindCommand>(c); }, "ShowSearchForm"},
      {[](IRichEditControl& c) { return std::make_unique<ReplaceCommand>(c); }, "ShowReplaceForm"},
      {[](IRichEditControl& c) { return std::make_unique<ShowSymbolFormCommand>(c); },
       "ShowSymbolForm"},
      {[](IRichEditControl& c) { return std::make_unique<ShowFontFormCommand>(c); },
       "ShowFontForm"},
      {[](IRichEditControl& c) { return std::make_unique<ShowParagraphFormCommand>(c); },
       "ShowParagraphForm"},
  };
  for (const Row& row : kRows) {
    FakeControl control(ReadRtfDocument("{\\rtf1\\ansi one two}"));
    std::unique_ptr<Command> command = row.make(control);
    // The same command object is asked before and after the dialogs are attached, so whether it
    // can run has to be worked out at each call and not fixed when it is built.
    EXPECT_FALSE(command->CanExecute()) << row.request << " without dialogs";
    testing::RecordingDialogRequests dialogs;
    control.SetDialogRequests(&dialogs);
    ASSERT_TRUE(command->CanExecute()) << row.request;
    command->Execute();
    // Comparing with a list of exactly one name also catches a command that asks twice or asks for
    // another dialog as well.
    EXPECT_EQ(dialogs.Requests(), std::vector<std::string>{row.request});
  }
}

// The recorder plays the dialog: it keeps the properties and the callback it was sent, and the
// test answers later by calling that callback itself. This covers the command's half of the path
// without any window.
TEST(ShowFormCommandsTest, FontAppliesTheAcceptedPropertiesToTheSelection) {
  FakeControl control(ReadRtfDocument("{\\rtf1\\ansi one two}"));
  testing::RecordingDialogRequests dialogs;
  control.SetDialogRequests(&dialogs);
  Selection& selection = *control.GetDocumentModel().Selections().Full();
  selection.SetStart(0);
  selection.SetEnd(3);
  ShowFontFormCommand command(control);
  command.Execute();
  ASSERT_TRUE(dialogs.character_properties.has_value());
  EXPECT_FALSE(dialogs.character_properties->Info().font_bold);
  CharacterFormattingInfo info = dialogs.character_properties->Info();
  info.font_bold = true;
  CharacterFormattingOptions options;
  // Bold is the single option marked, so the callback applies that one value and leaves the others
  // in info alone, although they are filled in.
  options.SetValue(UsedCharacterFormattingOption::UseFontBold, true);
  dialogs.font_callback(MergedCharacterProperties(info, options));
  const PieceTable& story = *control.GetDocumentModel().MainPieceTable();
  EXPECT_TRUE(story.Run(0)->MergedCharacterFormatting().font_bold);
  // Applying bold to the first three characters splits the text: the first run is now exactly
  // "one" and the run after it keeps its old formatting.
  EXPECT_EQ(story.Run(0)->GetRawText(story.TextBuffer()), u"one");
  EXPECT_FALSE(story.Run(1)->MergedCharacterFormatting().font_bold);
}

// Two paragraphs that disagree on the indent show it unset; the accepted indent reaches both.
TEST(ShowFormCommandsTest, ParagraphShowsWhatTheParagraphsShareAndAppliesTheResult) {
  // The first paragraph is indented by 720 twips and \pard resets the next to 0. The selection
  // from 0 to 6 touches both and leaves out the third, which has to stay at 0 at the end.
  FakeControl control(ReadRtfDocument("{\\rtf1\\ansi \\li720 one\\par\\pard two\\par three}"));
  testing::RecordingDialogRequests dialogs;
  control.SetDialogRequests(&dialogs);
  Selection& selection = *control.GetDocumentModel().Selections().Full();
  selection.SetStart(0);
  selection.SetEnd(6);
  // The command stays alive while its request is answered, as inside the control's own flow.
  ShowParagraphFormCommand command(control);
  command.Execute();
  ASSERT_TRUE(dialogs.paragraph_properties.has_value());
  // The option is off because the two values differ. Info still has some number for the indent,
  // which must not be taken for a shared one.
  EXPECT_FALSE(dialogs.paragraph_properties->Options().GetValue(
      UsedParagraphFormattingOption::UseLeftIndent));
  ParagraphFormattingInfo info = dialogs.paragraph_properties->Info();
  info.left_indent = 1440;
  ParagraphFormattingOptions options;
  options.SetValue(UsedParagraphFormattingOption::UseLeftIndent, true);
  dialogs.paragraph_callback(MergedParagraphProperties(info, options));
  const PieceTable& story = *control.GetDocumentModel().MainPieceTable();
  EXPECT_EQ(story.Paragraphs()[0]->ParagraphValues().left_indent, 1440);
  EXPECT_EQ(story.Paragraphs()[1]->ParagraphValues().left_indent, 1440);
  EXPECT_EQ(story.Paragraphs()[2]->ParagraphValues().left_indent, 0);
}

TEST(ShowFormCommandsTest, SymbolInsertsTheAcceptedCharacter) {
  FakeControl control(ReadRtfDocument("{\\rtf1\\ansi ab}"));
  testing::RecordingDialogRequests dialogs;
  control.SetDialogRequests(&dialogs);
  Selection& selection = *control.GetDocumentModel().Selections().Full();
  // Start and end are equal, so this is a caret between "a" and "b" with nothing selected, and the
  // symbol is inserted instead of replacing text.
  selection.SetStart(1);
  selection.SetEnd(1);
  ShowSymbolFormCommand(control).Execute();
  ASSERT_TRUE(dialogs.symbol_callback);
  dialogs.symbol_callback({u'\u00A7', u""});
  const PieceTable& story = *control.GetDocumentModel().MainPieceTable();
  // Joins all runs, because the inserted character may have a run of its own between the two
  // letters. The comparison takes the first three characters and so leaves out the paragraph mark
  // that follows.
  std::u16string text;
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    text += story.Run(i)->GetRawText(story.TextBuffer());
  EXPECT_EQ(text.substr(0, 3), u"a\u00A7b");
}

}  // namespace
}  // namespace qw
