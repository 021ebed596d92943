// A copy from one control pastes, with its formatting, into another through the desktop's
// clipboard (Qt's, on the offscreen platform), as between two windows of the program.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "clipboard_test_support.h"
#include "commands/clipboard/clipboard_commands.h"
#include "formatter_support.h"
#include "platform/qt/clipboard_data_object.h"

namespace qw {
namespace {

class QtClipboardRoundTripTest : public testing::ClipboardTest {
 protected:
  static void SetUpTestSuite() {
    testing::ClipboardTest::SetUpTestSuite();
    if (QApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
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

  testing::FakeControl other(DocumentModel::Create());
  SetStoryText(other.GetDocumentModel(), u"[]");
  AddDocumentFormatServices(other.GetDocumentModel());
  other.SetClipboard(&qt::SystemClipboard::Instance());
  Selection& selection = *other.GetDocumentModel().FullSelection();
  selection.SetStart(1);
  selection.SetEnd(1);
  PasteSelectionCommand paste(other);
  paste.Execute();
  EXPECT_EQ(testing::RunsWithBold(*other.GetDocumentModel().MainPieceTable()),
            u"[|*Hello|]|\u00B6");
}

}  // namespace
}  // namespace qw
