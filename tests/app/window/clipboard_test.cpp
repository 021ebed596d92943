// Copy, cut and paste in the assembled window, through the X clipboard: what other programs see
// after a copy (xclip), what the window pastes from them (text, rich text, HTML, a picture), cut
// and paste keeping the formatting, the keys of the keyboard table and the ribbon's buttons, and a
// copy made in a second process of the program.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/editing_control_factory.h"
#include "app/ribbon.h"
#include "app/rich_edit_control_host.h"
#include "commands/core/command.h"
#include "control/window/rich_edit_control.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/story/inline_picture_run.h"
#include "model/story/selection.h"
#include "model/story/text_runs.h"
#include "window_driver.h"

namespace qw::testing {
namespace {

// The main story's text runs with bold ones between asterisks: "*Bold* text".
std::u16string BoldMarked(PieceTable& story) {
  std::u16string out;
  bool bold = false;
  for (int32_t i = 0; i < story.Runs().Count(); ++i) {
    const TextRunBase* run = story.Run(i);
    const std::u16string text = run->GetRawText(story.TextBuffer());
    // Paragraph marks are runs of their own. Skipping them keeps their formatting from adding an
    // asterisk, and the text of several paragraphs comes out joined.
    if (text.empty() || text == u"\r") continue;
    // An asterisk is written only where the boldness changes, so it does not matter how the text
    // is split into runs: bold "Bo" and "ld" followed by plain " text" still give "*Bold* text".
    if (run->FontBold() != bold) {
      out += u'*';
      bold = run->FontBold();
    }
    out += text;
  }
  // Closes bold text that reaches the end of the story, where no plain run follows to do it.
  if (bold) out += u'*';
  return out;
}

int32_t PictureCount(PieceTable& story) {
  int32_t count = 0;
  for (int32_t i = 0; i < story.Runs().Count(); ++i)
    if (dynamic_cast<const InlinePictureRun*>(story.Run(i)) != nullptr) ++count;
  return count;
}

bool RibbonEnabled(WindowTest& test, const char* item) {
  QAction* action = test.Window().RibbonBar().Item(QString::fromLatin1(item));
  // An unknown item name also gives false. The scenario that expects the paste button disabled
  // therefore expects the same name enabled later on.
  return action != nullptr && action->isEnabled();
}

// Another program offers the data under the target (xclip keeps serving it).
Step Offer(QByteArray data, QString target) {
  // The step runs long after Offer has returned, so the data and the target move into the closure
  // instead of being referred to.
  return [data = std::move(data), target = std::move(target)](WindowTest& test) {
    test.OfferOnClipboard(data, target);
  };
}

QByteArray RedPng() {
  // kClipboard calls this while the file's constants are built, before main. QImage and QBuffer
  // work without an application object; a QPixmap would not.
  QImage image(24, 16, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// Must stay above kClipboard: constants of one file are built from top to bottom, and the
// scenarios copy this point.
const QPoint kPage{400, 200};

class Clipboard : public WindowScenarioTest {};

TEST_P(Clipboard, ShowsWhatItShould) { Run(GetParam()); }

// The steps of a scenario run in their order, and the last function checks the result. A plain
// function among the steps checks the state at that moment, before later steps change it.
const Scenario kClipboard[] = {
    {"CtrlCOffersRichAndPlainTextToOtherPrograms",
     "",
     {ClickPage(kPage), Type("Hello world"), Keys("Home shift+End"), Keys("ctrl+c")},
     [](WindowTest& test) {
       const QStringList targets = test.ClipboardTargets();
       // Programs ask for the same content under different names, so rich text and plain text are
       // each looked for under two.
       for (const char* type : {"text/rtf", "application/rtf", "text/plain", "UTF8_STRING"})
         EXPECT_TRUE(targets.contains(QString::fromLatin1(type)))
             << type << " in " << targets.join(' ').toStdString();
       // There is no line break at the end: Home and shift+End select the line's text without its
       // paragraph mark, which MainText shows below as "\n".
       EXPECT_EQ(test.ClipboardData(QStringLiteral("text/plain")), QByteArray("Hello world"));
       EXPECT_EQ(test.ClipboardData(QStringLiteral("UTF8_STRING")), QByteArray("Hello world"));
       const QByteArray rtf = test.ClipboardData(QStringLiteral("text/rtf"));
       EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
       EXPECT_TRUE(rtf.contains("Hello world"));
       EXPECT_EQ(test.MainText(), u"Hello world\n");  // a copy changes nothing
     }},
    {"TheRibbonsCopyButtonCopiesToo",
     "",
     {ClickPage(kPage), Type("Ribbon copy"), Keys("Home shift+End"), Ribbon("bKopirovat")},
     [](WindowTest& test) {
       EXPECT_EQ(test.ClipboardData(QStringLiteral("text/plain")), QByteArray("Ribbon copy"));
     }},
    {"TextAnotherProgramCopiedEnablesPasteAndCtrlVPastesIt",
     "",
     {ClickPage(kPage), Type("a "),
      [](WindowTest& test) {
        // Emptying the clipboard first shows the button going off and then on again, so it follows
        // the clipboard's content and is not merely left enabled.
        QGuiApplication::clipboard()->clear();
        test.Settle();
        EXPECT_FALSE(RibbonEnabled(test, "bVlozit"));
      },
      Offer("foo bar", QStringLiteral("UTF8_STRING")),
      [](WindowTest& test) { EXPECT_TRUE(RibbonEnabled(test, "bVlozit")); }, Keys("ctrl+v")},
     // The sentence's first letter is capitalised as it is typed.
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"A foo bar\n"); }},
    {"TheRibbonsPasteButtonPastesAnotherProgramsText",
     "",
     {ClickPage(kPage), Offer("from xclip", QStringLiteral("UTF8_STRING")), Ribbon("bVlozit")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"from xclip\n"); }},
    // The ribbon's button keeps the keyboard focus: a click puts it back in the page.
    {"CutThenPasteRestoresTheTextWithItsBold",
     "",
     {ClickPage(kPage), Type("Bold text"), Keys("Home"),
      Keys("shift+Right shift+Right shift+Right shift+Right"), Ribbon("bDomuTucne"),
      ClickPage(kPage), Keys("End"), Keys("Home shift+End"), Keys("ctrl+x"),
      [](WindowTest& test) {
        // The cut takes the text but leaves the document its one empty paragraph.
        EXPECT_EQ(test.MainText(), u"\n");
        EXPECT_EQ(test.ClipboardData(QStringLiteral("text/plain")), QByteArray("Bold text"));
      },
      Keys("ctrl+v")},
     [](WindowTest& test) {
       EXPECT_EQ(test.MainText(), u"Bold text\n");
       // Bold was set on the first four characters only, and the cut took all nine. The mark in
       // the same place after the paste shows that the formatting went through the clipboard with
       // the text.
       EXPECT_EQ(BoldMarked(test.MainStory()), u"*Bold* text");
     }},
    {"TheRibbonsCutAndPasteButtonsKeepTheTextToo",
     "",
     {ClickPage(kPage), Type("Two words"), Keys("Home shift+End"), Ribbon("bVyjmout"),
      [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"\n"); }, Ribbon("bVlozit"),
      Ribbon("bVlozit")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"Two wordsTwo words\n"); }},
    {"CtrlInsertShiftDeleteAndShiftInsertCopyCutAndPaste",
     "",
     {ClickPage(kPage), Type("Abc"), Keys("Home shift+End"), Keys("ctrl+Insert"),
      [](WindowTest& test) {
        // Checked before the cut, which puts the same text on the clipboard and would hide a copy
        // that did nothing.
        EXPECT_EQ(test.ClipboardData(QStringLiteral("text/plain")), QByteArray("Abc"));
      },
      Keys("shift+Delete"),
      [](WindowTest& test) {
        EXPECT_EQ(test.MainText(), u"\n");
        EXPECT_EQ(test.ClipboardData(QStringLiteral("text/plain")), QByteArray("Abc"));
      },
      Keys("shift+Insert"), Keys("shift+Insert")},
     [](WindowTest& test) { EXPECT_EQ(test.MainText(), u"AbcAbc\n"); }},
    {"AnotherProgramsRichTextPastesWithItsBold",
     "",
     {ClickPage(kPage), Offer("{\\rtf1\\ansi {\\b Strong} plain}", QStringLiteral("text/rtf")),
      Keys("ctrl+v")},
     [](WindowTest& test) { EXPECT_EQ(BoldMarked(test.MainStory()), u"*Strong* plain"); }},
    {"AnotherProgramsHtmlPastesWithItsBold",
     "",
     {ClickPage(kPage),
      Offer("<html><body><b>Web</b> page</body></html>", QStringLiteral("text/html")),
      Keys("ctrl+v")},
     [](WindowTest& test) { EXPECT_EQ(BoldMarked(test.MainStory()), u"*Web* page"); }},
    {"AnotherProgramsPicturePastesAsAPicture",
     "",
     {ClickPage(kPage), Offer(RedPng(), QStringLiteral("image/png")), Keys("ctrl+v")},
     [](WindowTest& test) { EXPECT_EQ(PictureCount(test.MainStory()), 1); }},
};

// Each entry of kClipboard becomes a test of its own, so a new scenario needs only a new entry
// there.
INSTANTIATE_TEST_SUITE_P(Window, Clipboard, ::testing::ValuesIn(kClipboard), ScenarioName);

// A second process of the program copies bold text; this window pastes it with its bold. The peer
// is this test binary again, on the same display, with the program's control and the desktop's
// clipboard; it serves its copy until the stop file appears.
constexpr const char* kPeerVariable = "QW_CLIPBOARD_PEER_STOP_FILE";

// The parent process starts this test by its full name in a filter, so a new name for the class or
// the test must be changed there too.
class ClipboardPeer : public WindowTest {};

TEST_F(ClipboardPeer, ServesACopyOfBoldText) {
  const char* stop_file = std::getenv(kPeerVariable);
  // In an ordinary run of the binary the variable is not set, and waiting for a stop file would
  // only hold up the other tests.
  if (stop_file == nullptr) GTEST_SKIP() << "run by TwoProcesses.ACopyInOnePastesInTheOther";
  const std::unique_ptr<EditingControlHost> made = CreateEditingControlHost();
  // The factory returns the general host; the test needs the program's own type to reach its
  // control and its model.
  auto& host = static_cast<RichEditControlHost&>(*made);
  DocumentModel& model = *host.Control().DocumentServer().GetDocumentModelOrNull();
  host.InsertTextAtCaret(u"Peer text");
  // Positions 0 to 4 cover "Peer", which is made bold. The end then moves to 9, the length of
  // "Peer text", so the copy holds bold and plain text together.
  model.Selections().Full()->SetStart(0);
  model.Selections().Full()->SetEnd(4);
  // Starts from the selection's present properties, so that applying them changes nothing but the
  // bold.
  PainterCharacterProperties bold = host.SelectionCharacterProperties();
  bold.bold = true;
  host.ApplyCharacterProperties(bold);
  model.Selections().Full()->SetEnd(9);
  host.CreateCommand("CopySelectionCommand")->Execute();
  // Under X the program that copied hands out the data whenever another asks for it. The process
  // therefore has to stay alive and keep handling events until the paste is done; after a minute
  // without the stop file the test fails.
  EXPECT_TRUE(PumpUntil([stop_file] { return std::filesystem::exists(stop_file); }, 60000));
}

class TwoProcesses : public WindowTest {};

TEST_F(TwoProcesses, ACopyInOnePastesInTheOther) {
  ASSERT_TRUE(Start());
  Click(*Window().EditingControl()->Widget(), kPage);
  Settle();
  // Only the path is settled here. The file itself must not exist before the paste, as its
  // appearance ends the peer.
  const std::filesystem::path stop = TempFile("peer-stop");
  QProcess peer;
  // The environment set below replaces the inherited one as a whole, so it starts as a copy of it.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The clipboard belongs to a display, so the peer has to join the one this window is on.
  environment.insert(QStringLiteral("QW_WINDOW_TEST_DISPLAY"),
                     QString::fromLocal8Bit(std::getenv("DISPLAY")));
  environment.insert(QString::fromLatin1(kPeerVariable), QString::fromStdString(stop.string()));
  peer.setProcessEnvironment(environment);
  peer.setProcessChannelMode(QProcess::MergedChannels);
  // The link /proc/self/exe leads to the running test binary; it is resolved here so that the peer
  // starts from the file's real path.
  peer.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
             {QStringLiteral("--gtest_filter=ClipboardPeer.ServesACopyOfBoldText")});
  ASSERT_TRUE(peer.waitForStarted(10000));
  // The wait keeps this window's events running while the peer starts up and copies.
  const bool offered = PumpUntil(
      [this] { return ClipboardData(QStringLiteral("text/plain")) == "Peer text"; }, 60000);
  EXPECT_TRUE(offered) << "the peer's copy did not reach the clipboard";
  // A failed wait is recorded but does not end the test, so the lines below still stop the peer.
  if (offered) {
    PressKeys("ctrl+v");
    Settle();
    EXPECT_EQ(BoldMarked(MainStory()), u"*Peer* text");
  }
  // The temporary stream creates the file and closes it within the statement, which ends the
  // peer's wait.
  std::ofstream(stop).put('\n');
  if (!peer.waitForFinished(30000)) peer.kill();
  const std::string output = peer.readAll().toStdString();
  EXPECT_EQ(peer.exitCode(), 0) << output;
  // The exit code is zero too when the filter matches nothing or the peer's test is skipped, so
  // the output must also say that one test passed.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace qw::testing
