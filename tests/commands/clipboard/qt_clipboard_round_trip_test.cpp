// A copy from one control pastes, with its formatting, into another through the desktop's
// clipboard (Qt's, on the offscreen platform), as between two windows of the program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <string>
#include <string_view>

#include "clipboard_test_support.h"
#include "commands/clipboard/clipboard_commands.h"
#include "formatter_support.h"
#include "platform/qt/clipboard_data_object.h"

namespace qw {
namespace {

// The suite needs a living QApplication before a test touches the clipboard. Its static setup
// hides the base fixture's, so it has to call that one itself.
class QtClipboardRoundTripTest : public testing::ClipboardTest {
 protected:
  static void SetUpTestSuite() {
    testing::ClipboardTest::SetUpTestSuite();
    // Qt allows one application object per process, so an existing one is kept.
    if (QApplication::instance()) return;
    // The last argument 0 keeps a platform already chosen in the environment. The variable must be
    // set before the QApplication is constructed, since that is when Qt picks its platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, so both must live as long as it does, hence
    // the statics.
    static int argc = 1;
    static char name[] = "qw_commands_clipboard_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
  }
};

TEST_F(QtClipboardRoundTripTest, ACopyInOneControlPastesWithItsFormattingInAnother) {
  Open(u"Hello world");
  testing::MakeBold(Story(), 0, 5);
  control_->SetClipboard(&qt::SystemClipboard::Instance());
  Select(0, 5);
  CopySelectionCommand(*control_).Execute();
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(offered, nullptr);
  EXPECT_TRUE(offered->hasFormat(QStringLiteral("text/rtf")));
  EXPECT_EQ(offered->text(), QStringLiteral("Hello"));

  // The second control has its own document holding "[]". Pasting at position 1 must put the text
  // between the brackets.
  testing::FakeControl other(DocumentModel::Create());
  SetStoryText(other.GetDocumentModel(), u"[]");
  AddDocumentFormatServices(other.GetDocumentModel());
  other.SetClipboard(&qt::SystemClipboard::Instance());
  Selection& selection = *other.GetDocumentModel().Selections().Full();
  selection.SetStart(1);
  selection.SetEnd(1);
  PasteSelectionCommand paste(other);
  paste.Execute();
  EXPECT_EQ(testing::RunsWithBold(*other.GetDocumentModel().MainPieceTable()),
            u"[|*Hello|]|\u00B6");
}

// Another program's "text/html": UTF-8 without a header (the desktop's usual form), UTF-16 with a
// byte-order mark, and Windows' header before the page, whose text outside the fragment stays out.
TEST_F(QtClipboardRoundTripTest, AnotherProgramsHtmlPastesAsHtml) {
  PasteSelectionCoreCommand::SetHtmlCandidateFactory(
      [](IRichEditControl& control) { return std::make_unique<PasteHtmlTextCommand>(control); });
  const std::string page =
      "<html><body>out<!--StartFragment--><b>Hello</b> w\xC3\xB6rld"
      "<!--EndFragment-->out</body></html>";
  // The offsets count bytes from the start of the header: 117 for the header plus 35 up to the
  // fragment gives 152. The fragment is 19 bytes long, as ö takes two in UTF-8, so it ends at 171.
  const std::string header =
      "Version:0.9\r\nStartHTML:0000000117\r\nStartFragment:0000000152\r\n"
      "EndFragment:0000000171\r\nSourceURL:https://example.com/\r\n";
  ASSERT_EQ(header.size(), 117u);
  ASSERT_EQ((header + page).find("<b>"), 152u);
  ASSERT_EQ((header + page).find("<!--End"), 171u);
  // Little-endian: the mark FF FE comes first, then the low byte of each unit before the high one.
  QByteArray utf16("\xFF\xFE", 2);
  for (char16_t c : std::u16string_view(u"<b>Hello</b> w\u00F6rld"))
    utf16.append(static_cast<char>(c & 0xFF)).append(static_cast<char>(c >> 8));
  const QByteArray cases[] = {
      QByteArray("<b>Hello</b> w\xC3\xB6rld"),
      utf16,
      QByteArray::fromStdString(header + page),
  };
  for (const QByteArray& bytes : cases) {
    Open(u"[]");
    control_->SetClipboard(&qt::SystemClipboard::Instance());
    auto* mime = new QMimeData;  // the clipboard takes it
    mime->setData(QStringLiteral("text/html"), bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
    Select(1, 1);
    PasteSelectionCommand paste(*control_);
    paste.Execute();
    // The size tells which case failed: 19 bytes for plain UTF-8, 38 for UTF-16, 206 with the
    // header.
    EXPECT_EQ(testing::RunsWithBold(Story()), u"[|*Hello| w\u00F6rld|]|\u00B6") << bytes.size();
  }
  PasteHtmlTextCommand html(*control_);
  EXPECT_EQ(html.GetDescription(), u"Inserts the contents of the Clipboard as HTML format.");
  EXPECT_EQ(html.GetMenuCaption(), u"HTML Format");
}

}  // namespace
}  // namespace qw
