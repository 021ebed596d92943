// Saving and opening as a user does it in the assembled window: the keys and the File tab, saves
// that cannot write, opens that are cancelled or fail, and what a document that holds what the
// program does not keep says when it opens. Each row: the steps, then the title, the document's
// text, the saved file read back and the messages shown.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/languages.h"
#include "app/main_window.h"
#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "model/core/display_options.h"
#include "model/document/document_model.h"
#include "model/document/piece_table.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "view/options/rich_edit_control_options_base.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

namespace fs = std::filesystem;

// Closes the next dialog as a user's Cancel would. It goes before the step that opens the dialog,
// as in the row that cancels an open.
Step FileDialogCancelled() {
  return OnDialog([](QWidget& dialog, WindowTest&) {
    // The cast gives null for a widget that is not a QDialog, and then nothing is rejected.
    if (auto* files = qobject_cast<QDialog*>(&dialog)) files->reject();
  });
}

// Queues an answer to the question whether to save. It shows nothing itself, so it has to run
// before the step that raises the question.
Step SaveQuestionAnswered(SaveQuestionAnswer answer) {
  return [answer](WindowTest& test) { test.Prompts().save_answers.push_back(answer); };
}

// True once one message shown so far contains the part. Messages can arrive after the step that
// caused them, so the events are pumped until a match or the time limit. The part must lie within
// a single message: text split over two does not match.
bool Shown(WindowTest& test, const std::u16string& part) {
  return test.PumpUntil(
      [&] {
        for (const std::u16string& shown : test.Prompts().shown)
          if (shown.find(part) != std::u16string::npos) return true;
        return false;
      },
      5000);
}

std::u16string Text(DocumentModel& model) {
  PieceTable& story = *model.MainPieceTable();
  // The second argument is a length; counted from 0 it equals the end position, so the whole main
  // text is returned.
  return story.GetPlainText(0, story.DocumentEndLogPosition());
}

// A corpus document whose main part stops half-way: the package opens, the body does not read.
fs::path WriteDocxWithHalfABody(WindowTest& test) {
  std::ifstream in(fs::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-lists.docx", std::ios::binary);
  // Copied byte by byte through stream buffer iterators, which skip no white space as formatted
  // reading would.
  std::vector<uint8_t> package{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
  ZipReader reader(std::move(package));
  ZipWriter writer;
  for (int32_t i = 0; i < reader.EntryCount(); ++i) {
    std::vector<uint8_t> data = reader.ReadEntry(i);
    // Only the main part is cut, to half its size rounded down (5001 bytes become 2500). The other
    // entries are copied as they are, in the same order, so that the failure comes from the body
    // and not from the archive.
    if (reader.Entry(i).name == "word/document.xml") data.resize(data.size() / 2);
    writer.AddEntry(reader.Entry(i).name, data);
  }
  const std::vector<uint8_t> bytes = writer.Finish();
  const fs::path file = test.TempFile("half.docx");
  // The temporary stream is closed at the end of this statement, so the bytes are written out
  // before the path goes to the file dialog.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return file;
}

// The failure of a save that cannot write: reported once, shown in the window, the document and
// its caption as they were.
void ExpectFailedSave(WindowTest& test, const std::u16string& text, const std::u16string& title) {
  // Stops this helper before the report is indexed below when there is not exactly one. The
  // caller's own checks still run after it.
  ASSERT_EQ(test.ExpectedFailureReports().size(), 1U);
  EXPECT_NE(test.ExpectedFailureReports()[0].find(u"Cannot write"), std::u16string::npos);
  EXPECT_TRUE(Shown(test, test.ExpectedFailureReports()[0]));
  EXPECT_EQ(test.MainText(), text);
  EXPECT_EQ(test.Title(), title);
  EXPECT_TRUE(test.Control().DocumentServer().Modified());
}

class SaveAndOpen : public WindowScenarioTest {};

TEST_P(SaveAndOpen, ShowsWhatItShould) { Run(GetParam()); }

// A row gives its name, the document to open (empty for a new one), the steps and the final check.
// Steps run in order, so an answer to a dialog stands before the key or ribbon item that opens the
// dialog.
const Scenario kSaveAndOpen[] = {
    {"CtrlSNamesTheSavedFileInTheTitle",
     "",
     {ClickPage({400, 200}), Type("Saved words"),
      AnswerFileDialog([](WindowTest& test) { return test.TempFile("keys.docx"); }),
      Keys("ctrl+s")},
     [](WindowTest& test) {
       EXPECT_EQ(test.Title(), u"Quobrant Writer - (keys.docx)");
       EXPECT_FALSE(test.Control().DocumentServer().Modified());
       // Searching backwards from position 0 can match only at 0, so this asks whether the text
       // read back starts with the typed words.
       EXPECT_EQ(Text(*test.ReadBack(test.TempFile("keys.docx"))).rfind(u"Saved words", 0), 0U);
     }},
    {"SaveAsOffersDocxFirstForANewDocument",
     "",
     {ClickPage({400, 200}), Type("Offered"), OnDialog([](QWidget& dialog, WindowTest&) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_TRUE(files->selectedNameFilter().contains(QStringLiteral("*.docx")))
            << files->selectedNameFilter().toStdString();
        files->reject();
      }),
      Keys("F12")},
     [](WindowTest& test) { EXPECT_EQ(test.Title(), u"Quobrant Writer"); }},
    {"F12IntoAMissingFolderIsToldAndKeepsTheDocument",
     "",
     {ClickPage({400, 200}), Type("Kept words"),
      AnswerFileDialog([](WindowTest&) { return fs::path("/no/such/folder/report.rtf"); }),
      Failing(Keys("F12"))},
     [](WindowTest& test) {
       ExpectFailedSave(test, u"Kept words\n", u"Quobrant Writer");
       // The path chosen in the dialog is not taken over when writing to it fails.
       EXPECT_EQ(test.Window().CurrentDocumentPath(), u"");
     }},
    {"F12IntoProcIsToldAndKeepsTheDocument",
     "",
     {ClickPage({400, 200}), Type("Kept words"),
      AnswerFileDialog([](WindowTest&) { return fs::path("/proc/x.rtf"); }), Failing(Keys("F12"))},
     [](WindowTest& test) { ExpectFailedSave(test, u"Kept words\n", u"Quobrant Writer"); }},
    {"CtrlSAfterTheFolderWentIsToldAndKeepsTheDocument",
     "",
     {ClickPage({400, 200}), Type("First"),
      [](WindowTest& test) { fs::create_directories(test.TempFile("folder")); },
      AnswerFileDialog([](WindowTest& test) { return test.TempFile("folder") / "kept.rtf"; }),
      Keys("F12"), [](WindowTest& test) { fs::remove_all(test.TempFile("folder")); }, Type(" more"),
      Failing(Keys("ctrl+s"))},
     [](WindowTest& test) {
       ExpectFailedSave(test, u"First more\n", u"Quobrant Writer - (kept.rtf) *");
       // The first save set this name; the failed second one, with the folder gone, leaves it and
       // the star in the title marks the unsaved " more".
       EXPECT_EQ(test.Control().Options()->DocumentSaveOptions()->CurrentFileName(),
                 (test.TempFile("folder") / "kept.rtf").u16string());
     }},
    {"AnOpenThatFailsKeepsTheDocumentAndTheTitle",
     "rtf/pandoc-unicode.rtf",
     {ClickPage({400, 200}), Keys("ctrl+Home"), Type("edited "),
      SaveQuestionAnswered(SaveQuestionAnswer::No), AnswerFileDialog(WriteDocxWithHalfABody),
      Ribbon("BSouborOtevrit")},
     [](WindowTest& test) {
       // Typing capitalises the sentence's first letter.
       EXPECT_EQ(test.MainText().rfind(u"Edited ", 0), 0U) << Utf16ToUtf8(test.MainText());
       EXPECT_EQ(test.Title(), u"Quobrant Writer - (pandoc-unicode.rtf) *");
       // Answering No lets the open go on, but as the new document cannot be read, the old one
       // stays with its edit still unsaved.
       EXPECT_TRUE(test.Control().DocumentServer().Modified());
       // The save question, then the reader's message.
       ASSERT_EQ(test.Prompts().shown.size(), 2U);
       EXPECT_NE(test.Prompts().shown[1].find(u"damaged"), std::u16string::npos)
           << Utf16ToUtf8(test.Prompts().shown[1]);
     }},
    {"ACancelledOpenOnANewDocumentKeepsTheTitle",
     "",
     {FileDialogCancelled(), Ribbon("BSouborOtevrit")},
     [](WindowTest& test) {
       EXPECT_EQ(test.Title(), u"Quobrant Writer");
       // Nothing was typed, so no save question comes before the file dialog, and cancelling it
       // gives no message.
       EXPECT_TRUE(test.Prompts().shown.empty());
     }},
    {"AnUntouchedNewDocumentHasNothingToUndo",
     "",
     {ClickPage({400, 200}), Keys("ctrl+z")},
     [](WindowTest& test) {
       EXPECT_FALSE(test.Control().DocumentServer().CanUndo());
       // An undo with nothing to take back must not count as a change, which would also put a star
       // in the title.
       EXPECT_FALSE(test.Control().DocumentServer().Modified());
       EXPECT_EQ(test.Title(), u"Quobrant Writer");
     }},
    {"CommentsAndTrackedChangesAreToldWhenTheDocumentOpens",
     "docx/tika-testWORD_features.docx",
     {Wait(200)},
     [](WindowTest& test) {
       const MessageTexts& texts = test.Window().Messages();
       // Both notices are expected in one message, comments first, with a blank line between them.
       // The words come from the window's own texts, so the check does not depend on its language.
       EXPECT_TRUE(Shown(test, texts.Text(MessageId::MsgCommentsNotKept) + u"\r\n\r\n" +
                                   texts.Text(MessageId::MsgTrackedChangesNotKept)));
       EXPECT_EQ(test.Title(), u"Quobrant Writer - (tika-testWORD_features.docx)");
     }},
};

// Makes one test of each row. GoogleTest needs the names that ScenarioName gives to be unique, so
// two rows must not share one.
INSTANTIATE_TEST_SUITE_P(Window, SaveAndOpen, ::testing::ValuesIn(kSaveAndOpen), ScenarioName);

}  // namespace
}  // namespace qw::testing
