// The clipboard and drag data on Qt: what a copy hands the desktop, what is read back from other
// programs' MIME data, the drag's MIME data, and (under a real X server) what another program sees.
#include "platform/qt/clipboard_data_object.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <string>
#include <vector>

#include "platform/input/clipboard_formats.h"
#include "platform/input/drag_data_objects.h"
#include "platform/input/paste_source.h"

namespace qw::qt {
namespace {

class ClipboardDataObjectTest : public ::testing::Test {
 protected:
  // One byte per char, with no terminator added.
  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
  // Sets the same rich text under two format names, the plain text, and one format that has no
  // counterpart among the formats read back later. Nothing reaches the clipboard until Close.
  static void CopyAbc() {
    ClipboardDataObject data;
    data.Open();
    data.SetData(u"Rich Text Format", Bytes("{\\rtf1 abc}"));
    data.SetData(u"Rich Text Format Without Objects", Bytes("{\\rtf1 abc}"));
    data.SetData(u"UnicodeText", std::u16string(u"abc"));
    data.SetData(u"SuppressStoreImageSize", Bytes("100,100;50,50"));
    data.Close();
  }
};

TEST_F(ClipboardDataObjectTest, ACopyReachesTheClipboardTogetherAtClose) {
  // The clipboard is shared by the whole process, so text left by an earlier test would spoil the
  // check made before Close.
  QGuiApplication::clipboard()->clear();
  ClipboardDataObject data;
  data.Open();
  data.SetData(u"Rich Text Format", Bytes("{\\rtf1 Hi}"));
  data.SetData(u"UnicodeText", std::u16string(u"Hi"));
  // The object is still open here, so its text must not show yet. Qt may also answer null when the
  // clipboard holds nothing, hence the two accepted outcomes.
  const QMimeData* before = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(before == nullptr || !before->hasText());
  data.Close();
  const QMimeData& shown = *QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(shown.text(), QStringLiteral("Hi"));
  EXPECT_EQ(shown.data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 Hi}"));
  // One rich text format goes out under both MIME names, because programs differ in which one they
  // ask for.
  EXPECT_EQ(shown.data(QStringLiteral("application/rtf")), QByteArray("{\\rtf1 Hi}"));
  // An object closed with nothing set leaves the clipboard alone.
  ClipboardDataObject empty;
  empty.Open();
  empty.Close();
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("Hi"));

  CopyAbc();
  const ClipboardPasteSource source(SystemClipboard::Instance());
  for (std::u16string_view format :
       {u"Rich Text Format", u"Rich Text Format Without Objects", u"UnicodeText"})
    EXPECT_TRUE(source.ContainsData(format, false));
  // CopyAbc did set this format, but it can't be found through the system clipboard, unlike the
  // three above.
  EXPECT_FALSE(source.ContainsData(u"SuppressStoreImageSize", false));
  EXPECT_EQ(source.GetDataAsText(u"UnicodeText", false), u"abc");
  // As raw data the text comes back as three single bytes, not as UTF-16 and without a terminator.
  EXPECT_EQ(source.GetData(u"UnicodeText", false), Bytes("abc"));
  EXPECT_EQ(source.GetDataAsText(u"Rich Text Format", false), u"{\\rtf1 abc}");
}

TEST_F(ClipboardDataObjectTest, ACopyIsDeliveredWhenTheClipboardOffersItBack) {
  SystemClipboard& clipboard = SystemClipboard::Instance();
  CopyAbc();
  EXPECT_TRUE(clipboard.LastWriteDelivered());
  // An open and close with no data between them resets the flag, so it speaks of the latest
  // session and not of the last successful write.
  clipboard.Open();
  clipboard.Close();
  EXPECT_FALSE(clipboard.LastWriteDelivered());  // nothing was written
  // Written without Open or Close around it, and it takes effect at once. The terminator is part
  // of the block but not of the text read back.
  clipboard.SetData(kClipboardFormatUnicodeText, ZeroTerminatedUtf16(u"x"));
  EXPECT_TRUE(clipboard.LastWriteDelivered());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x"));
  // The service form is the same clipboard.
  EXPECT_EQ(SystemClipboard::Service().get(), &clipboard);
}

TEST_F(ClipboardDataObjectTest, OtherProgramsDataReadsInOurFormats) {
  auto* mime = new QMimeData;  // the clipboard takes it
  // The sides differ so that swapped dimensions would show up in the decoded size.
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  mime->setImageData(image);
  mime->setHtml(QStringLiteral("<b>x</b>"));
  mime->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png")),
                 QUrl(QStringLiteral("https://example.com/c.png"))});
  // Ownership passes to the clipboard, yet the pointer is read again below for the drop. That
  // holds only while nothing else replaces the clipboard's content in this test.
  QGuiApplication::clipboard()->setMimeData(mime);

  const ClipboardPasteSource source(SystemClipboard::Instance());
  EXPECT_TRUE(source.ContainsData(u"HTML Format", false));
  EXPECT_EQ(ReadFileDropList(source.GetData(u"FileDrop", true)),
            (std::vector<std::u16string>{u"/tmp/a b.png"}));  // the web address is not a file
  const std::vector<uint8_t> png = source.GetData(u"Bitmap", true);
  // A PNG signature is 8 bytes long, so anything not longer than that can't hold an image.
  ASSERT_GT(png.size(), 8u);
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
  EXPECT_EQ(decoded.size(), QSize(3, 2));
  // HTML on the clipboard isn't passed off as rich text.
  EXPECT_FALSE(source.ContainsData(u"Rich Text Format", false));

  // The same data dropped on the editor.
  DragAndDropExternalDataObject dropped(std::make_shared<MimeDataTransfer>(*mime));
  EXPECT_TRUE(dropped.ContainsData(u"FileDrop", true));
  // Drop and paste must yield identical bytes for the same source, so code reading the file list
  // needn't know which way it came.
  EXPECT_EQ(dropped.GetData(u"FileDrop", true), source.GetData(u"FileDrop", true));
  EXPECT_FALSE(dropped.ContainsData(u"Rich Text Format", true));
}

TEST_F(ClipboardDataObjectTest, ADragOffersItsFormatsAsMimeTypes) {
  auto drag = std::make_shared<DragAndDropDataObject>();
  drag->Open();
  drag->SetData(u"Rich Text Format", Bytes("{\\rtf1 d}"));
  drag->SetData(u"UnicodeText", std::u16string(u"d"));
  // Packs the paths into the block form that ReadFileDropList unpacks in the test above.
  drag->SetData(u"FileDrop", MakeFileDropBlock({u"/tmp/x.png"}));
  drag->Close();
  DragMimeData mime(drag);
  const QStringList formats = mime.formats();
  // Three formats were set but four types are expected, because the rich text appears under two
  // names.
  for (const char* type : {"text/rtf", "application/rtf", "text/plain", "text/uri-list"})
    EXPECT_TRUE(formats.contains(QString::fromLatin1(type))) << type;
  EXPECT_EQ(mime.text(), QStringLiteral("d"));
  EXPECT_EQ(mime.data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 d}"));
  EXPECT_EQ(mime.urls(), (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/x.png"))}));
  EXPECT_FALSE(mime.hasFormat(QStringLiteral("text/html")));
}

// Under a real X server another program asks our clipboard for its targets. The test runs itself
// again under xvfb-run, where the child makes the copy and asks xclip.
TEST_F(ClipboardDataObjectTest, AnotherProgramSeesRichAndPlainTextAfterACopy) {
  // The variable marks the second run of this same test. Without this branch the child would start
  // a child of its own.
  if (getenv("QW_XCLIP_CHILD") != nullptr) {
    CopyAbc();
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-t"), QStringLiteral("TARGETS")});
    ASSERT_TRUE(xclip.waitForStarted(5000));
    // Our process owns the selection: it must answer while xclip waits.
    QElapsedTimer timer;
    timer.start();
    // X asks the owner of a selection for its data through events, so a plain blocking wait would
    // leave xclip without an answer. Each round handles events for up to 50 ms and then gives the
    // process 10 ms to end; after 10 seconds the loop gives up.
    while (xclip.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      xclip.waitForFinished(10);
    }
    ASSERT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    const QString targets = QString::fromUtf8(xclip.readAllStandardOutput());
    EXPECT_TRUE(targets.contains(QStringLiteral("text/rtf"))) << targets.toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("text/plain"))) << targets.toStdString();
    // The child stops here and its result reaches the parent through the exit code and the printed
    // summary.
    return;
  }
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xvfb.isEmpty() || xclip.isEmpty())
    GTEST_SKIP() << "xvfb-run or xclip is not installed (scripts/install-deps.sh installs both)";
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The rest of the environment is copied, so the child finds the same tools and libraries as its
  // parent.
  environment.insert(QStringLiteral("QW_XCLIP_CHILD"), QStringLiteral("1"));
  // Overrides whatever platform the parent runs on, since only the xcb one talks to the X server.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  child.setProcessEnvironment(environment);
  // The link under /proc/self is resolved here because inside xvfb-run it would name another
  // process. The -a option picks a free server number, so parallel runs don't collide, and the
  // filter keeps the child to this one test.
  child.start(
      xvfb, {QStringLiteral("-a"), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
             QStringLiteral("--gtest_filter=ClipboardDataObjectTest."
                            "AnotherProgramSeesRichAndPlainTextAfterACopy")});
  // Longer than the child's own waits, 5 seconds for the start and 10 for the loop, so a stuck
  // xclip is reported by the child.
  ASSERT_TRUE(child.waitForFinished(60000));
  const std::string output = child.readAllStandardOutput().toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output << child.readAllStandardError().toStdString();
  // The exit code alone isn't enough: a filter that matches nothing can also end with 0. After
  // renaming the test or its fixture, the filter string above must follow, and this check catches
  // it if it doesn't.
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace qw::qt
