#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/editing_control_host.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/ribbon.h"
#include "base/culture.h"
#include "formats/startup/document_engine_startup.h"
#include "qt_application_environment.h"

namespace qw {
namespace {

const ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

class SilentPrompts final : public IWindowPrompts {
 public:
  void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
  SaveQuestionAnswer AskYesNoCancel(const std::u16string&) override {
    return SaveQuestionAnswer::No;
  }
  bool AskYesNo(const std::u16string&) override { return false; }
  std::optional<std::u16string> AskText(const std::u16string&, const std::u16string&) override {
    return std::nullopt;
  }
  int ExecDialog(QDialog&) override { return 0; }
  std::vector<std::u16string> messages;
};

class OnScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  OnScreenTest() {
    config_ = std::filesystem::path(QW_OUTPUT_DIR) / "config";
    std::filesystem::remove_all(config_);
    std::filesystem::create_directories(config_ / "Quobrant Writer");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  void WriteSettings(const std::string& text) {
    std::ofstream(config_ / "Quobrant Writer" / "settings.ini") << text;
  }
  MainWindowOptions Options() {
    MainWindowOptions options;
    options.culture = Culture::Create("cs-CZ");
    options.data_folder = std::filesystem::path(QW_SOURCE_DIR) / "data";
    options.prompts = &prompts_;
    return options;
  }
  std::filesystem::path config_;
  SilentPrompts prompts_;
};

// Whether a rectangle of the picture holds more than one colour.
bool NotBlank(const QImage& image, const QRect& rect) {
  const QRect r = rect.intersected(image.rect());
  if (r.isEmpty()) return false;
  const QRgb first = image.pixel(r.topLeft());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (image.pixel(x, y) != first) return true;
    }
  }
  return false;
}

TEST_F(OnScreenTest, TheShownWindowWithItsRibbon) {
  // Only the stored usage-report answer; placement and unit as without a file.
  WriteSettings("[Settings]\nUsageReport=0\n");
  QImage picture;
  QString title;
  QStringList tabs;
  std::vector<std::pair<QString, QRect>> groups;
  const int code = RunMainWindow(std::nullopt, Options(), [&](MainWindow& window) {
    title = window.windowTitle();
    const Ribbon& ribbon = window.RibbonBar();
    for (int i = 0; i < ribbon.TabCount(); ++i) {
      if (ribbon.IsTabVisible(ribbon.TabName(i))) tabs << ribbon.TabCaption(i);
    }
    for (RibbonGroup* group : ribbon.TabPage(QStringLiteral("ZalozkaDomu"))
                                  ->findChildren<RibbonGroup*>(Qt::FindDirectChildrenOnly)) {
      groups.emplace_back(group->objectName(),
                          QRect(group->mapTo(&window, QPoint(0, 0)), group->size()));
    }
    picture = window.screen()->grabWindow(window.winId()).toImage();
    window.close();
  });
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(picture.isNull());
  std::filesystem::create_directories(QW_OUTPUT_DIR);
  const std::string file = std::string(QW_OUTPUT_DIR) + "/main_window.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(file)));
  std::printf("screenshot %s %dx%d\n", file.c_str(), picture.width(), picture.height());
  EXPECT_EQ(title, QStringLiteral("Quobrant Writer"));
  EXPECT_EQ(tabs.join(QLatin1Char('|')),
            QStringLiteral("Soubor|Domů|Vložení|Rozložení stránky|Reference|Revize|Zobrazení|"
                           "Nápověda"));
  ASSERT_EQ(groups.size(), 5U);
  for (const auto& [name, rect] : groups) {
    EXPECT_TRUE(NotBlank(picture, rect)) << name.toStdString();
  }
  EXPECT_TRUE(prompts_.messages.empty());
}

// A corpus document opened as `scripts/run.sh FILE` opens it: its first page shows text.
TEST_F(OnScreenTest, TheShownWindowWithADocument) {
  WriteSettings("[Settings]\nUsageReport=0\n");
  const std::filesystem::path file =
      std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";
  QImage picture;
  QRect page;
  const int code = RunMainWindow(file.u16string(), Options(), [&](MainWindow& window) {
    QWidget* control = window.EditingControl()->Widget();
    for (int i = 0; i < 50; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    page = QRect(control->mapTo(&window, QPoint(0, 0)), control->size());
    picture = window.screen()->grabWindow(window.winId()).toImage();
    window.close();
  });
  EXPECT_EQ(code, 0);
  for (const std::u16string& message : prompts_.messages)
    ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
  ASSERT_FALSE(picture.isNull());
  const std::string shot = std::string(QW_OUTPUT_DIR) + "/main_window_document.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(shot)));
  std::printf("screenshot %s %dx%d\n", shot.c_str(), picture.width(), picture.height());
  // The page's top left quarter, inside the margins, holds the document's first lines.
  const QRect text(page.left() + page.width() / 4, page.top() + page.height() / 8, page.width() / 4,
                   page.height() / 4);
  EXPECT_TRUE(NotBlank(picture, text));
  // Below the heading the first table's cells hold text: clipped to their cells, not cut away.
  const QRect cells(page.left() + page.width() / 4, page.top() + page.height() * 3 / 10,
                    page.width() / 4, page.height() * 3 / 20);
  EXPECT_TRUE(NotBlank(picture, cells));
}

TEST_F(OnScreenTest, AMaximizedWindowClosesWithItsStateAndKeepsThePlacement) {
  WriteSettings("[Window]\nWindowState=2\nWidth=640\nHeight=480\nTop=3\nLeft=4\n");
  bool maximized = false;
  RunMainWindow(std::nullopt, Options(), [&](MainWindow& window) {
    maximized = window.isMaximized();
    window.close();
  });
  EXPECT_TRUE(maximized);
  std::ifstream in(config_ / "Quobrant Writer" / "settings.ini");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* key : {"WindowState=2", "Width=640", "Height=480", "Top=3", "Left=4"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
  }
}

}  // namespace
}  // namespace qw
