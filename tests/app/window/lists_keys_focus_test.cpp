// Lists typed as people type them, the keyboard's shortcuts and where the keyboard focus is, in
// the assembled window with real keys: Enter keeps a list going and an empty item ends it (in
// the document and in the saved DOCX), every shortcut does what its command does, and the keys
// reach the page at start and after each dialog, the search text field when Find opens.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "base/utf.h"
#include "control/server/inner_rich_edit_control.h"
#include "control/window/rich_edit_control.h"
#include "model/core/document_format.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/selection.h"
#include "model/story/simple_paragraph.h"
#include "model/story/text_runs.h"
#include "support/model_dump.h"
#include "view/options/rich_edit_control_options_base.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

namespace fs = std::filesystem;
using Id = RichEditCommandId;

// Per paragraph its text, with "#" in front when it is in a list.
std::u16string Lists(const PieceTable& story) {
  std::u16string out;
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *story.Paragraphs().GetItem(p);
    if (paragraph.IsInList()) out += u"#";
    out += story.GetPlainText(paragraph.LogPosition(),
                              paragraph.EndLogPosition() - paragraph.LogPosition());
    out += u"\n";
  }
  return out;
}

// The numbers the list items show, one per line ("-" outside lists).
std::u16string Numbers(const PieceTable& story) {
  std::u16string out;
  for (int32_t p = 0; p < story.Paragraphs().Count(); ++p) {
    const Paragraph& paragraph = *story.Paragraphs().GetItem(p);
    out += paragraph.IsInList() ? paragraph.GetNumberingListText() : u"-";
    out += u"\n";
  }
  return out;
}

// The text of the story's bold text runs.
std::u16string BoldText(const PieceTable& story) {
  std::u16string out;
  for (int32_t r = 0; r < story.Runs().Count(); ++r)
    if (dynamic_cast<const TextRun*>(story.Run(r)) != nullptr && story.Run(r)->FontBold())
      out += story.Run(r)->GetPlainText(story.TextBuffer());
  return out;
}

// How many paragraphs of the saved DOCX's body name a list (w:numPr).
int NumberedParagraphsInDocx(const fs::path& file) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), QString::fromStdString(file.string()),
                                        QStringLiteral("word/document.xml")});
  if (!unzip.waitForFinished(10000)) return -1;
  const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
  return static_cast<int>(xml.count(QStringLiteral("<w:numPr>")));
}

// The document saved as DOCX through the control, and read back by the program's own reader: the
// list marks of its paragraphs; `numbered` is the count of w:numPr in the file.
std::u16string SavedLists(WindowTest& test, int& numbered) {
  const fs::path file = test.TempFile("lists.docx");
  test.Control().DocumentServer().SaveDocument(file.u16string(), RichEditDocumentFormat::OpenXml);
  numbered = NumberedParagraphsInDocx(file);
  return Lists(*test.ReadBack(file)->MainPieceTable());
}

std::vector<Step> TypedList(const char* list_button) {
  return {ClickPage({400, 200}), Type("First item"),  Ribbon(list_button),
          Keys("Return"),        Type("Second item"), Keys("Return"),
          Type("third item"),    Keys("Return"),      Type("Fourth")};
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

constexpr char16_t kTypedList[] = u"#First item\n#Second item\n#third item\n#Fourth\n";

class ListScenarios : public WindowScenarioTest {};
TEST_P(ListScenarios, ShowWhatTheyShould) { Run(GetParam()); }

const Scenario kListScenarios[] = {
    {"EnterKeepsEveryTypedBulletedItemInTheList", "", TypedList("bDomuOdrazky"),
     [](WindowTest& test) {
       EXPECT_EQ(Lists(test.MainStory()), kTypedList);
       int numbered = 0;
       EXPECT_EQ(SavedLists(test, numbered), kTypedList);
       EXPECT_EQ(numbered, 4);
     }},
    {"EnterKeepsEveryTypedNumberedItemInTheListAndCountsOn", "", TypedList("bDomuCislovani"),
     [](WindowTest& test) {
       EXPECT_EQ(Lists(test.MainStory()), kTypedList);
       EXPECT_EQ(Numbers(test.MainStory()), u"1.\n2.\n3.\n4.\n");
       int numbered = 0;
       EXPECT_EQ(SavedLists(test, numbered), kTypedList);
       EXPECT_EQ(numbered, 4);
     }},
    {"EnterOnTheEmptyItemAfterTheLastEndsTheList", "",
     Then(TypedList("bDomuOdrazky"), {Keys("Return"), Keys("Return"), Type("After")}),
     [](WindowTest& test) {
       const std::u16string expected =
           u"#First item\n#Second item\n#third item\n#Fourth\n\nAfter\n";
       EXPECT_EQ(Lists(test.MainStory()), expected);
       int numbered = 0;
       EXPECT_EQ(SavedLists(test, numbered), expected);
       EXPECT_EQ(numbered, 4);
     }},
    {"EnterAtTheEndOfAnItemOfAnOpenedListAddsAnItem",
     "docx/pandoc-golden-lists.docx",
     {ClickPage({400, 200}), Keys("ctrl+Home"), Keys("Down"), Keys("Down"), Keys("End"),
      Keys("Return"), Type("two and a half")},
     [](WindowTest& test) {
       const std::u16string lists = Lists(test.MainStory());
       EXPECT_EQ(lists.substr(0, lists.find(u"#a\n")),
                 u"Some nested lists\n#one\n#two\n#two and a half\n");
       const PieceTable& story = test.MainStory();
       EXPECT_EQ(story.Paragraphs()[3]->GetNumberingListIndex(),
                 story.Paragraphs()[1]->GetNumberingListIndex())
           << "the new item is in the list of the item it was split from";
       int numbered = 0;
       const std::u16string saved = SavedLists(test, numbered);
       EXPECT_EQ(saved.substr(0, saved.find(u"#a\n")),
                 u"Some nested lists\n#one\n#two\n#two and a half\n");
       EXPECT_EQ(numbered, 12) << "the eleven items of the file and the new one";
     }},
};

INSTANTIATE_TEST_SUITE_P(Window, ListScenarios, ::testing::ValuesIn(kListScenarios), ScenarioName);

// ---- Focus

QDialog* AsDialog(QWidget& widget) { return qobject_cast<QDialog*>(&widget); }

// The search form of the control, when shown.
QWidget* SearchForm(WindowTest& test) {
  auto* form = test.Control().findChild<QWidget*>(QStringLiteral("searchForm"));
  return form != nullptr && form->isVisible() ? form : nullptr;
}

class FocusScenarios : public WindowScenarioTest {};
TEST_P(FocusScenarios, ShowWhatTheyShould) { Run(GetParam()); }

const Scenario kFocusScenarios[] = {
    {"KeysReachTheNewDocumentWithoutAClick",
     "",
     {Type("Typed "), Keys("ctrl+b"), Type("bold")},
     [](WindowTest& test) {
       EXPECT_TRUE(test.FocusInPage());
       EXPECT_EQ(test.MainText(), u"Typed bold\n");
       EXPECT_EQ(BoldText(test.MainStory()), u"bold") << "the shortcut reached the page too";
     }},
    {"CtrlBInsideAnOpenedParagraphMakesWhatIsTypedNextBold",
     "docx/pandoc-golden-tables.docx",
     {Keys("ctrl+Home"), Type("Hello "), Keys("ctrl+b"), Type("bold "), Keys("ctrl+b"),
      Type("plain ")},
     [](WindowTest& test) {
       EXPECT_EQ(test.MainText().rfind(u"Hello bold plain A table", 0), 0U)
           << Utf16ToUtf8(test.MainText());
       EXPECT_EQ(BoldText(test.MainStory()), u"bold ");
     }},
    {"KeysReachAnOpenedDocumentWithoutAClick",
     "docx/pandoc-golden-lists.docx",
     {Keys("ctrl+Home"), Type("Start ")},
     [](WindowTest& test) {
       EXPECT_TRUE(test.FocusInPage());
       EXPECT_EQ(test.MainText().rfind(u"Start Some nested lists\n", 0), 0U);
     }},
    {"KeysReachThePageAfterTheInsertTableDialog",
     "",
     {OnDialog([](QWidget& dialog, WindowTest&) { AsDialog(dialog)->accept(); }),
      Ribbon("bVlozitTabulka"), Type("cell")},
     [](WindowTest& test) {
       EXPECT_TRUE(test.FocusInPage());
       EXPECT_NE(test.MainText().find(u"cell"), std::u16string::npos)
           << Utf16ToUtf8(test.MainText());
       EXPECT_NE(testing::Dump(test.Model()).find("T level="), std::string::npos);
     }},
    {"KeysReachThePageAfterTheInsertPictureDialog",
     "",
     {OnDialog([](QWidget& dialog, WindowTest&) { AsDialog(dialog)->reject(); }),
      Ribbon("bVlozitObrazek"), Type("after")},
     [](WindowTest& test) {
       EXPECT_TRUE(test.FocusInPage());
       EXPECT_EQ(test.MainText(), u"after\n");
     }},
    {"KeysReachThePageAfterTheSaveAsDialog",
     "",
     {Type("Before "), OnDialog([](QWidget& dialog, WindowTest&) {
        EXPECT_NE(qobject_cast<QFileDialog*>(&dialog), nullptr);
        AsDialog(dialog)->reject();
      }),
      Ribbon("BSouborUlozitJako"), Type("after")},
     [](WindowTest& test) {
       EXPECT_TRUE(test.FocusInPage());
       EXPECT_EQ(test.MainText(), u"Before after\n");
     }},
    {"FindTakesTheSearchTextAtOnceAndGivesTheKeysBackWhenClosed",
     "docx/pandoc-golden-lists.docx",
     {Keys("ctrl+Home"), Ribbon("bDomuUpravyHledat"), Type("two"),
      [](WindowTest& test) {
        QWidget* form = SearchForm(test);
        ASSERT_NE(form, nullptr);
        auto* field = form->findChild<QLineEdit*>(QStringLiteral("findWhat"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(test.FocusWidget(), field);
        EXPECT_EQ(field->text(), QStringLiteral("two"));
      },
      Keys("Escape"), Keys("ctrl+End"), Type(" end")},
     [](WindowTest& test) {
       EXPECT_EQ(SearchForm(test), nullptr);
       EXPECT_TRUE(test.FocusInPage());
       const std::u16string text = test.MainText();
       EXPECT_EQ(text.substr(text.size() - 5), u" end\n");
     }},
    {"ReplaceOpensOnItsPageWithTheSearchTextFocused",
     "docx/pandoc-golden-lists.docx",
     {Keys("ctrl+h"), Type("one")},
     [](WindowTest& test) {
       QWidget* form = SearchForm(test);
       ASSERT_NE(form, nullptr);
       EXPECT_EQ(form->findChild<QTabWidget*>(QStringLiteral("pages"))->currentIndex(), 1);
       auto* field = form->findChild<QLineEdit*>(QStringLiteral("findWhatOnReplacePage"));
       EXPECT_EQ(test.FocusWidget(), field);
       EXPECT_EQ(field->text(), QStringLiteral("one"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Window, FocusScenarios, ::testing::ValuesIn(kFocusScenarios),
                         ScenarioName);

// ---- Shortcuts

const fs::path kLists = fs::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-lists.docx";
// In the lists document: "tw" of the list item "two".
constexpr int32_t kSelectionStart = 22;
constexpr int32_t kSelectionEnd = 24;

class ShortcutKeys : public WindowTest {
 protected:
  // The lists document as opened, with "tw" selected and, when asked, made bold.
  void Reopen(bool bold) {
    Control().DocumentServer().LoadDocument(kLists.u16string());
    Settle(100);
    Selection& selection = *Model().Selections().Full();
    selection.BeginUpdate();
    selection.SetStart(kSelectionStart);
    selection.SetEnd(kSelectionEnd);
    selection.EndUpdate();
    if (bold) Inner().CreateCommand(Id::ToggleFontBold)->Execute();
    Settle(50);
  }
  InnerRichEditControl& Inner() { return *Control().GetInnerControl(); }
  // The document with its formatting, the selection and the modes the keyboard toggles.
  std::string State() {
    const Selection& selection = *Model().Selections().Full();
    return testing::Dump(Model()) + "selection=" + std::to_string(selection.Start()) + "-" +
           std::to_string(selection.End()) + " overtype=" + std::to_string(Inner().Overtype()) +
           " hidden=" + std::to_string(Inner().Options().ShowHiddenText());
  }
  void ResetModes() {
    if (Inner().Overtype()) Inner().SetOvertype(false);
    if (Inner().Options().ShowHiddenText()) Inner().Options().SetShowHiddenText(false);
  }
};

// Every shortcut of the editing, formatting and navigation tables, pressed as real keys, does to
// the document, the selection and the control's modes what its command does when a ribbon
// button runs it over the same document and selection; those that edit change something.
// Two are not among them: Ctrl+Tab, which in a window with other controls moves the focus on, as
// the control's dialog code says, before the keyboard's table sees it; and Ctrl+Alt with the
// keypad's minus, which the X server's own keymap takes (its previous video mode) and no program
// receives.
TEST_F(ShortcutKeys, EachDoesWhatItsCommandDoes) {
  struct Row {
    const char* keys;  // xdotool's names
    Id command;
    bool changes;
    bool after_bold = false;  // the selection is made bold first (for undo and redo)
  };
  const Row rows[] = {
      {"ctrl+b", Id::ToggleFontBold, true},
      {"ctrl+i", Id::ToggleFontItalic, true},
      {"ctrl+u", Id::ToggleFontUnderline, true},
      {"ctrl+shift+d", Id::ToggleFontDoubleUnderline, true},
      {"ctrl+shift+period", Id::IncreaseFontSize, true},
      {"ctrl+shift+comma", Id::DecreaseFontSize, true},
      {"ctrl+bracketright", Id::IncrementFontSize, true},
      {"ctrl+bracketleft", Id::DecrementFontSize, true},
      {"ctrl+shift+equal", Id::ToggleFontSuperscript, true},
      {"ctrl+equal", Id::ToggleFontSubscript, true},
      {"ctrl+l", Id::ToggleParagraphAlignmentLeft, true},  // left already: justified
      {"ctrl+e", Id::ToggleParagraphAlignmentCenter, true},
      {"ctrl+r", Id::ToggleParagraphAlignmentRight, true},
      {"ctrl+j", Id::ToggleParagraphAlignmentJustify, true},
      {"ctrl+1", Id::SetSingleParagraphSpacing, false},  // single already
      {"ctrl+2", Id::SetDoubleParagraphSpacing, true},
      {"ctrl+3", Id::SetSesquialteralParagraphSpacing, true},
      {"ctrl+shift+8", Id::ToggleShowWhitespace, true},
      {"ctrl+z", Id::Undo, true, true},
      {"ctrl+y", Id::Redo, false, true},  // nothing to redo
      {"alt+BackSpace", Id::Undo, true, true},
      {"Return", Id::EnterKey, true},
      {"shift+Return", Id::InsertLineBreak, true},
      {"ctrl+Return", Id::InsertPageBreak, true},
      {"ctrl+shift+Return", Id::InsertColumnBreak, true},
      {"Insert", Id::ToggleOvertype, true},
      {"Tab", Id::TabKey, true},
      {"shift+Tab", Id::ShiftTabKey, true},
      {"ctrl+shift+space", Id::InsertNonBreakingSpace, true},
      {"ctrl+KP_Subtract", Id::InsertEnDash, true},
      {"ctrl+alt+c", Id::InsertCopyrightSymbol, true},
      {"ctrl+alt+r", Id::InsertRegisteredTrademarkSymbol, true},
      {"ctrl+alt+t", Id::InsertTrademarkSymbol, true},
      {"ctrl+alt+period", Id::InsertEllipsis, true},
      {"Delete", Id::Delete, true},
      {"BackSpace", Id::BackSpaceKey, true},
      {"shift+BackSpace", Id::BackSpaceKey, true},
      {"ctrl+Delete", Id::DeleteWord, true},
      {"ctrl+BackSpace", Id::DeleteWordBack, true},
      {"alt+i", Id::IncrementNumerationFromParagraph, true},
      {"ctrl+alt+i", Id::DecrementNumerationFromParagraph, false},  // at the first level
      {"Escape", Id::SelectUpperLevelObject, false},
      {"Left", Id::PreviousCharacter, true},
      {"shift+Right", Id::ExtendNextCharacter, true},
      {"ctrl+Left", Id::PreviousWord, true},
      {"ctrl+shift+Right", Id::ExtendNextWord, true},
      {"Home", Id::StartOfLine, true},
      {"shift+End", Id::ExtendEndOfLine, true},
      {"Up", Id::PreviousLine, true},
      {"shift+Down", Id::ExtendNextLine, true},
      {"ctrl+Up", Id::PreviousParagraph, true},
      {"ctrl+shift+Down", Id::ExtendNextParagraph, true},
      {"Next", Id::NextScreen, true},
      {"ctrl+Prior", Id::PreviousPage, true},
      {"ctrl+Home", Id::StartOfDocument, true},
      {"ctrl+shift+End", Id::ExtendEndOfDocument, true},
      {"ctrl+a", Id::SelectAll, true},
  };
  ASSERT_TRUE(Start(kLists));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    Reopen(row.after_bold);
    const std::string before = State();
    Inner().CreateCommand(row.command)->Execute();
    Settle(50);
    const std::string by_command = State();
    EXPECT_EQ(by_command != before, row.changes);
    ResetModes();
    Reopen(row.after_bold);
    ASSERT_EQ(State(), before);
    ASSERT_TRUE(FocusInPage());
    PressKeys(row.keys);
    Settle(50);
    EXPECT_EQ(State(), by_command);
    ResetModes();
    CheckNothingEscaped(row.keys);
  }
}

// The shortcuts of dialogs open the dialog their command opens; the file shortcuts act on the
// document as their commands do.
TEST_F(ShortcutKeys, DialogAndFileShortcutsOpenWhatTheirCommandsOpen) {
  struct Row {
    const char* keys;
    Id command;
  };
  const Row rows[] = {
      {"ctrl+d", Id::ShowFontForm},
      {"F12", Id::FileSaveAs},
      {"ctrl+o", Id::FileOpen},
  };
  ASSERT_TRUE(Start(kLists));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    std::string by_command;
    AnswerNextDialog([&by_command](QWidget& dialog, WindowTest&) {
      by_command = dialog.metaObject()->className();
      AsDialog(dialog)->reject();
    });
    Inner().CreateCommand(row.command)->Execute();
    Settle(100);
    ASSERT_FALSE(by_command.empty()) << "the command opened a dialog";
    std::string by_key;
    AnswerNextDialog([&by_key](QWidget& dialog, WindowTest&) {
      by_key = dialog.metaObject()->className();
      AsDialog(dialog)->reject();
    });
    ASSERT_TRUE(FocusInPage());
    PressKeys(row.keys);
    PumpUntil([&by_key] { return !by_key.empty(); }, 5000);
    EXPECT_EQ(by_key, by_command);
    Settle(100);
    EXPECT_TRUE(FocusInPage()) << "the keys are back in the page";
    CheckNothingEscaped(row.keys);
  }
  // Ctrl+N makes a new document as the command does.
  PressKeys("ctrl+n");
  Settle(200);
  EXPECT_EQ(MainText(), u"\n");
  EXPECT_TRUE(FocusInPage());
}

}  // namespace
}  // namespace qw::testing
