#include "platform/qt/clipboard_data_object.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <string>
#include <vector>

namespace qw::qt {
namespace {

class ClipboardDataObjectTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance()) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "qw_platform_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
  }
  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
};

TEST_F(ClipboardDataObjectTest, TheFormatsReachTheClipboardTogetherAtClose) {
  QGuiApplication::clipboard()->clear();
  ClipboardDataObject data;
  data.Open();
  data.SetData(u"Rich Text Format", Bytes("{\\rtf1 Hi}"));
  data.SetData(u"UnicodeText", Bytes(std::string("H\0i\0", 4)));
  data.SetData(u"SuppressStoreImageSize", Bytes("100,100;50,50"));
  const QMimeData* before = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(before == nullptr || !before->hasText());
  data.Close();
  const QMimeData& shown = *QGuiApplication::clipboard()->mimeData();
  EXPECT_EQ(shown.text(), QStringLiteral("Hi"));
  EXPECT_EQ(shown.data(QStringLiteral("text/rtf")), QByteArray("{\\rtf1 Hi}"));
  EXPECT_EQ(
      shown.data(QStringLiteral("application/x-qt-windows-mime;value=\"SuppressStoreImageSize\"")),
      QByteArray("100,100;50,50"));
  // An object closed with nothing set leaves the clipboard alone.
  ClipboardDataObject empty;
  empty.Open();
  empty.Close();
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->text(), QStringLiteral("Hi"));
}

}  // namespace
}  // namespace qw::qt
