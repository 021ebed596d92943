// The galleries in the window: where they sit on the ribbon, their state with a control that has
// no document model, and with the real control the quick-styles gallery's items, the click that
// restyles the caret's paragraph and the item it then selects. The last test saves a picture of
// the home tab with the gallery open when QW_GALLERY_SCREENSHOT names a file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <cstdlib>
#include <filesystem>

#include "app/gallery_actions.h"
#include "app/main_window.h"
#include "app/ribbon.h"
#include "app/rich_edit_control_host.h"
#include "base/culture.h"
#include "base/utf.h"
#include "control/window/rich_edit_control.h"
#include "fake_editing_control.h"
#include "formats/startup/document_engine_startup.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/formatting/styles.h"
#include "model/story/selection.h"

namespace qw {
namespace {

// The suite's application is made by the window tests' environment.
const std::filesystem::path kTables =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "pandoc-golden-tables.docx";

// Each test gets its own folder, named by process id and test name, so test processes running side
// by side don't share settings. The members' order matters: prompts_ is declared before window_,
// which is handed its address, so it is destroyed after the window.
class GalleryWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  GalleryWindowTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("qw_gallery_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "config");
    // Set before the window is constructed, so a lookup of the configuration folder during
    // construction already lands in the test's own folder and not in the user's.
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    MainWindowOptions options;
    options.culture = Culture::Create("cs-CZ");
    options.settings = SettingsFile::Default();
    options.data_folder = std::filesystem::path(QW_SOURCE_DIR) / "data";
    options.prompts = &prompts_;
    window_ = std::make_unique<MainWindow>(std::move(options));
  }
  ~GalleryWindowTest() override {
    // The window is destroyed by hand here because members outlive the destructor's body. Left to
    // them, it would close only after its folder had been deleted.
    window_.reset();
    std::filesystem::remove_all(folder_);
  }
  static void Pump() {
    // Ten bounded rounds instead of one: an event posted by a handler in one round can still run
    // in the next. A round ends early when nothing is pending, and an endless stream of events
    // can't hang the test.
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  RibbonGallery* Gallery(const char* name) {
    return window_->RibbonBar().Gallery(QString::fromLatin1(name));
  }

  std::filesystem::path folder_;
  testing::RecordingPrompts prompts_;
  std::unique_ptr<MainWindow> window_;
};

TEST_F(GalleryWindowTest, FourGalleriesInTheirGroupsAndStyleGalleriesNeedADocument) {
  window_->InstallEditingControl(std::make_unique<testing::FakeEditingControl>());
  window_->RunIdlePass();
  struct Case {
    const char* gallery;
    const char* group;
    bool enabled;
  };
  const Case cases[] = {
      {"gRozlozeniStrankyVelikost", "ZalozkaRozlozeniStrankyVzhledStranky", true},
      {"gRozlozeniStrankyOkraje", "ZalozkaRozlozeniStrankyVzhledStranky", true},
      // Without a document model there are no styles: an empty gallery is disabled.
      {"gDomuRychleStyly", "ZalozkaDomuStyly", false},
      {"gNavrhTabulkyStyly", "ZalozkaNavrhTabulkyStyl", false},
  };
  for (const Case& c : cases) {
    RibbonGallery* gallery = Gallery(c.gallery);
    ASSERT_NE(gallery, nullptr) << c.gallery;
    EXPECT_EQ(gallery->parentWidget(), window_->RibbonBar().Group(QString::fromLatin1(c.group)))
        << c.gallery;
    EXPECT_EQ(gallery->isEnabled(), c.enabled) << c.gallery;
  }
  EXPECT_EQ(Gallery("gRozlozeniStrankyVelikost")->ItemCount(), 10);
  EXPECT_EQ(Gallery("gRozlozeniStrankyOkraje")->ItemCount(), 4);
  // The fake control's commands are no gallery commands: nothing is selected, a click is safe.
  EXPECT_EQ(Gallery("gRozlozeniStrankyOkraje")->SelectedItem(), nullptr);
  EXPECT_NO_FATAL_FAILURE(Gallery("gRozlozeniStrankyOkraje")->ClickItem(1));
}

TEST_F(GalleryWindowTest, AQuickStyleClickRestylesTheCaretsParagraphAndSelectsItsItem) {
  auto owner = std::make_unique<RichEditControlHost>();
  // The window takes ownership in the next line, so the raw pointer is taken first. It stays
  // usable while the window keeps the control.
  RichEditControlHost* host = owner.get();
  window_->InstallEditingControl(std::move(owner));
  host->LoadDocument(Utf8ToUtf16(kTables.string()), RichEditDocumentFormat::Undefined);
  DocumentModel& model = *host->Control().DocumentServer().GetDocumentModelOrNull();
  auto style = std::make_unique<ParagraphStyle>(&model, nullptr, u"Gallery Title");
  style->SetPrimary(true);
  // No expectation reads the bold or the size; the test identifies the style by its caption and
  // its index.
  style->CharacterProperties().SetFontBold(true);
  style->CharacterProperties().SetDoubleFontSize(36);
  // The index is kept to compare with the paragraph's own after the click. The style is added
  // before the idle pass below, after which the gallery's items are searched for it.
  const int32_t index = model.ParagraphStyles().Add(std::move(style));
  window_->resize(1280, 800);
  window_->show();
  window_->RibbonBar().SetActiveTab(QStringLiteral("ZalozkaDomu"));
  Pump();
  window_->RunIdlePass();

  RibbonGallery* gallery = Gallery("gDomuRychleStyly");
  ASSERT_NE(gallery, nullptr);
  EXPECT_TRUE(gallery->isEnabled());
  // -1 stands for not found, and the assertion after the loop then ends the test before ClickItem
  // can get a negative index.
  int32_t item = -1;
  for (int32_t i = 0; i < gallery->ItemCount(); ++i) {
    if (gallery->List()->item(i)->text() == QStringLiteral("Gallery Title")) item = i;
  }
  ASSERT_GE(item, 0);
  // Start and end at 0 make an empty selection in the first paragraph, which is why
  // Paragraphs()[0] is the one checked after the click.
  model.Selections().Full()->SetStart(0);
  model.Selections().Full()->SetEnd(0);
  gallery->ClickItem(item);
  // Events queued by the click run first, then the idle pass; the paragraph's style and the
  // selected item are read only after both.
  Pump();
  window_->RunIdlePass();
  auto* story = static_cast<PieceTable*>(model.ActivePieceTable());
  EXPECT_EQ(story->Paragraphs()[0]->ParagraphStyleIndex(), index);
  ASSERT_NE(gallery->SelectedItem(), nullptr);
  EXPECT_EQ(gallery->SelectedItem()->caption, QStringLiteral("Gallery Title"));

  if (const char* file = std::getenv("QW_GALLERY_SCREENSHOT")) {
    // popup returns at once, where exec would block until the menu closes and the picture would
    // never be taken.
    gallery->menu()->popup(gallery->mapToGlobal(QPoint(0, gallery->height())));
    Pump();
    QPixmap picture = window_->grab();
    QPainter painter(&picture);
    // The menu is a window of its own, so grabbing the main window leaves it out. It is grabbed
    // separately and painted at its screen position converted to the window's coordinates.
    painter.drawPixmap(window_->mapFromGlobal(gallery->menu()->pos()), gallery->menu()->grab());
    // The painter has to let go of the pixmap before the pixmap is saved.
    painter.end();
    gallery->menu()->close();
    EXPECT_TRUE(picture.save(QString::fromLocal8Bit(file)));
  }
}

}  // namespace
}  // namespace qw
