#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/editing_control_host.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/ribbon.h"
#include "app/rich_edit_control_host.h"
#include "base/culture.h"
#include "control/window/rich_edit_control.h"
#include "formats/startup/document_engine_startup.h"
#include "layout/boxes/box.h"
#include "layout/boxes/document_layout.h"
#include "layout/boxes/row.h"
#include "model/core/layout_unit_converters.h"
#include "model/document/document_model.h"
#include "model/document/document_selections.h"
#include "model/document/piece_table.h"
#include "model/document/spell_check_state.h"
#include "model/story/selection.h"
#include "qt_application_environment.h"
#include "silent_prompts.h"
#include "view/core/page_view_info_generator.h"
#include "view/core/rich_edit_view.h"

namespace qw {
namespace {

const ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

class OnScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitializeDocumentEngine(); }
  OnScreenTest() {
    // One folder per process, so that copies of the test may run side by side.
    config_ = std::filesystem::path(QW_OUTPUT_DIR) / ("config-" + std::to_string(::getpid()));
    std::filesystem::remove_all(config_);
    std::filesystem::create_directories(config_ / "Quobrant Writer");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
  }
  ~OnScreenTest() override { std::filesystem::remove_all(config_); }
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
  testing::SilentPrompts prompts_;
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

const std::filesystem::path kSampleDoc =
    std::filesystem::path(QW_CORPUS_DIR) / "docx" / "poi-SampleDoc.docx";

// Whether a rectangle of the picture holds a pixel of text: one clearly darker than the sheet.
bool HasDarkPixels(const QImage& image, const QRect& rect) {
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 150) return true;
    }
  }
  return false;
}

void Pump(int turns = 10) {
  for (int i = 0; i < turns; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Pumps the event loop until the condition holds; false after 30 seconds: on a busy machine the
// layout and the spell checker's threads post their events late.
bool PumpUntil(const std::function<bool()>& condition) {
  return testing::PumpUntil(condition, 30'000);
}

// The window's view of its editing control: where the layout's rectangles stand in the window.
class ShownControl {
 public:
  explicit ShownControl(MainWindow& window)
      : window_(window),
        control_(dynamic_cast<RichEditControlHost&>(*window.EditingControl()).Control()) {}
  RichEditControl& Control() const { return control_; }
  RichEditView& View() const { return *control_.ViewHost().ActiveView(); }
  DocumentModel& Model() const { return *control_.DocumentServer().GetDocumentModelOrNull(); }
  PieceTable& Story() const { return *Model().MainPieceTable(); }
  // The shown page of the index (from 0), or null when it is not shown.
  const PageViewInfo* ShownPage(int32_t page_index) const {
    const RichEditViewPageViewInfoCollection& pages = View().PageViewInfos();
    for (int32_t i = 0; i < pages.Count(); ++i) {
      const PageViewInfo* info = pages.GetItem(i);
      if (info->GetPage()->PageIndex() == page_index) return info;
    }
    return nullptr;
  }
  // A rectangle of the page's layout in window pixels.
  QRect ToWindow(const PageViewInfo& page, const Rect& logical) const {
    const Point top_left = View().CreatePhysicalPoint(page, {logical.left, logical.top});
    const Point bottom_right = View().CreatePhysicalPoint(page, {logical.right, logical.bottom});
    const Rect view = control_.GetViewBoundsInLayoutUnits();
    const Rect pixels = Model().LayoutUnitConverter().LayoutUnitsToPixels(
        Rect{view.left + top_left.x, view.top + top_left.y, view.left + bottom_right.x,
             view.top + bottom_right.y},
        control_.DocumentServer().DpiX(), control_.DocumentServer().DpiY());
    const QPoint origin = control_.mapTo(&window_, QPoint(0, 0));
    return QRect(QPoint(pixels.left, pixels.top) + origin,
                 QPoint(pixels.right - 1, pixels.bottom - 1) + origin);
  }
  // The page's sheet in window pixels.
  QRect Sheet(const PageViewInfo& page) const {
    const Rect view = control_.GetViewBoundsInLayoutUnits();
    const Rect& bounds = page.ClientBounds();
    const Rect pixels = Model().LayoutUnitConverter().LayoutUnitsToPixels(
        Rect{view.left + bounds.left, view.top + bounds.top, view.left + bounds.right,
             view.top + bounds.bottom},
        control_.DocumentServer().DpiX(), control_.DocumentServer().DpiY());
    const QPoint origin = control_.mapTo(&window_, QPoint(0, 0));
    return QRect(QPoint(pixels.left, pixels.top) + origin,
                 QPoint(pixels.right - 1, pixels.bottom - 1) + origin);
  }
  // Every row of the page's main text with the text it shows.
  std::vector<std::pair<const Row*, std::u16string>> Rows(const PageViewInfo& page) const {
    std::vector<std::pair<const Row*, std::u16string>> rows;
    PieceTable& story = Story();
    const PageAreaCollection& areas = page.GetPage()->Areas();
    for (int32_t a = 0; a < areas.Count(); ++a) {
      const ColumnCollection& columns = areas.GetItem(a)->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        const RowCollection& column_rows = columns.GetItem(c)->Rows();
        for (int32_t r = 0; r < column_rows.Count(); ++r) {
          const Row* row = column_rows.GetItem(r);
          const BoxCollection& boxes = row->Boxes();
          std::u16string text;
          if (boxes.Count() > 0) {
            const int32_t from = boxes.GetItem(0)->GetFirstPosition(story).LogPosition();
            const int32_t to =
                boxes.GetItem(boxes.Count() - 1)->GetLastPosition(story).LogPosition();
            if (to >= from) text = story.GetPlainText(from, to - from + 1);
          }
          rows.emplace_back(row, std::move(text));
        }
      }
    }
    return rows;
  }
  // The misspelled words of the main text whose start lies before the position.
  std::vector<std::u16string> MisspelledWords(int32_t before = INT32_MAX) const {
    std::vector<std::u16string> words;
    PieceTable& story = Story();
    MisspelledIntervalCollection& intervals = story.SpellCheckerManager().MisspelledIntervals();
    for (int32_t i = 0; i < intervals.Count(); ++i) {
      const MisspelledInterval& interval = *intervals.GetItem(i);
      if (interval.Start() >= before) continue;
      words.push_back(story.GetPlainText(interval.Start(), interval.End() - interval.Start()));
    }
    return words;
  }
  // The start of the first misspelling of the word; -1 when there is none.
  int32_t MisspellingStart(const std::u16string& word) const {
    PieceTable& story = Story();
    MisspelledIntervalCollection& intervals = story.SpellCheckerManager().MisspelledIntervals();
    for (int32_t i = 0; i < intervals.Count(); ++i) {
      const MisspelledInterval& interval = *intervals.GetItem(i);
      if (story.GetPlainText(interval.Start(), interval.End() - interval.Start()) == word)
        return interval.Start();
    }
    return -1;
  }
  // The window rectangle of the page's first box showing exactly the word; empty when none does.
  QRect WordBox(const PageViewInfo& page, std::u16string_view word) const {
    for (const auto& [row, text] : Rows(page)) {
      const BoxCollection& boxes = row->Boxes();
      for (int32_t i = 0; i < boxes.Count(); ++i) {
        if (boxes.GetItem(i)->GetText(Story()) == word)
          return ToWindow(page, boxes.GetItem(i)->Bounds());
      }
    }
    return {};
  }
  QPoint FromWindow(const QPoint& point) const {
    return point - control_.mapTo(&window_, QPoint(0, 0));
  }

  // The log position just past the page's last row.
  int32_t PageEnd(const PageViewInfo& page) const {
    int32_t end = 0;
    for (const auto& [row, text] : Rows(page)) {
      const BoxCollection& boxes = row->Boxes();
      if (boxes.Count() == 0) continue;
      end = std::max(end,
                     boxes.GetItem(boxes.Count() - 1)->GetLastPosition(Story()).LogPosition() + 1);
    }
    return end;
  }

 private:
  MainWindow& window_;
  RichEditControl& control_;
};

// Whether the band under a word's box, where a spelling mark runs, holds a clearly red pixel.
bool RedUnder(const QImage& image, const QRect& box) {
  if (box.isEmpty()) return false;
  const QRect band =
      QRect(QPoint(box.left(), box.center().y()), QPoint(box.right(), box.bottom() + 3))
          .intersected(image.rect());
  for (int y = band.top(); y <= band.bottom(); ++y) {
    for (int x = band.left(); x <= band.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) >= 200 && qGreen(pixel) <= 90 && qBlue(pixel) <= 90) return true;
    }
  }
  return false;
}

// Opens the control's context menu at the point (a right click, as the mouse does it) and
// chooses the item whose text, without its mnemonic, is `choice`; answers every item's text.
QStringList ChooseFromContextMenu(RichEditControl& control, const QPoint& point,
                                  const QString& choice) {
  QStringList shown;
  QTest::mousePress(&control, Qt::RightButton, {}, point);
  QTest::mouseRelease(&control, Qt::RightButton, {}, point);
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      QString text = action->text();
      text.remove(QLatin1Char('&'));
      shown << text;
      if (text == choice && chosen == nullptr) chosen = action;
    }
    menu->close();
    if (chosen != nullptr) chosen->trigger();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, point, control.mapToGlobal(point));
  QApplication::sendEvent(&control, &event);
  return shown;
}

bool HasText(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t c) { return c > u' ' && c != u'\u00A0'; });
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

// The program started as `scripts/run.sh FILE` starts it with a sample document and only the
// stored usage-report answer: the ribbon with its eight tabs and the Home tab's groups, and below
// it page 1, whose text rows carry ink and whose sheet is what the control's own painter draws.
TEST_F(OnScreenTest, TheSampleDocumentUnderTheRibbon) {
  WriteSettings("[Settings]\nUsageReport=0\n");
  QImage picture;
  QImage painted;
  QPoint control_origin;
  QString title;
  QStringList tabs;
  std::vector<std::pair<QString, QRect>> groups;
  float zoom = 0;
  QRect sheet;
  std::vector<std::pair<QRect, std::u16string>> rows;
  const int code = RunMainWindow(kSampleDoc.u16string(), Options(), [&](MainWindow& window) {
    ShownControl shown(window);
    if (!PumpUntil([&] { return shown.ShownPage(0) != nullptr; })) {
      ADD_FAILURE() << "page 1 is not shown";
      window.close();
      return;
    }
    shown.Control().Carets().SetHiddenForTest(true);
    Pump(20);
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
    const PageViewInfo& page = *shown.ShownPage(0);
    zoom = shown.View().ZoomFactor();
    sheet = shown.Sheet(page);
    for (const auto& [row, text] : shown.Rows(page))
      rows.emplace_back(shown.ToWindow(page, row->Bounds()), text);
    picture = window.screen()->grabWindow(window.winId()).toImage();
    painted = shown.Control().grab().toImage();
    control_origin = shown.Control().mapTo(&window, QPoint(0, 0));
    window.close();
  });
  EXPECT_EQ(code, 0);
  for (const std::u16string& message : prompts_.messages)
    ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
  ASSERT_FALSE(picture.isNull());
  picture = picture.convertToFormat(QImage::Format_RGB32);
  const std::string shot = std::string(QW_OUTPUT_DIR) + "/main_window_sample.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(shot)));
  std::printf("screenshot %s %dx%d\n", shot.c_str(), picture.width(), picture.height());

  EXPECT_EQ(title, QStringLiteral("Quobrant Writer - (poi-SampleDoc.docx)"));
  EXPECT_EQ(tabs.join(QLatin1Char('|')),
            QStringLiteral("Soubor|Domů|Vložení|Rozložení stránky|Reference|Revize|Zobrazení|"
                           "Nápověda"));
  ASSERT_EQ(groups.size(), 5U);
  for (const auto& [name, rect] : groups) {
    EXPECT_TRUE(NotBlank(picture, rect)) << name.toStdString();
  }
  EXPECT_NEAR(zoom, 1.1F, 1e-4F);
  // Each row that holds text shows ink within its rectangle; rows without text none.
  int text_rows = 0;
  for (const auto& [rect, text] : rows) {
    if (!rect.intersects(picture.rect())) continue;
    const std::string what = QString::fromStdU16String(text).toStdString();
    if (HasText(text)) {
      ++text_rows;
      EXPECT_TRUE(HasDarkPixels(picture, rect)) << what;
    }
  }
  EXPECT_GE(text_rows, 3);
  // The sheet on the screen is what the control's painter draws, but for a few pixels.
  const QRect visible =
      sheet.intersected(picture.rect()).intersected(QRect(control_origin, painted.size()));
  ASSERT_GT(visible.width() * visible.height(), 100000);
  painted = painted.convertToFormat(QImage::Format_RGB32);
  int64_t differing = 0;
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    for (int x = visible.left(); x <= visible.right(); ++x) {
      const QRgb a = picture.pixel(x, y);
      const QRgb b = painted.pixel(x - control_origin.x(), y - control_origin.y());
      if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
          std::abs(qBlue(a) - qBlue(b)) > 24)
        ++differing;
    }
  }
  EXPECT_LT(differing, visible.width() * visible.height() / 200) << differing << " pixels differ";
}

// With English chosen in the settings, the dictionaries check the shown pages as they come into
// view: page 1 marks its one unknown word, what `hunspell -d en_US -l` reports for its text;
// page 2's waits until it is scrolled to. A word typed on page 1 is marked once the page is laid
// out and checked again.
TEST_F(OnScreenTest, SpellingMarksTheUnknownWordsOfTheShownPagesAndOfTypedText) {
  WriteSettings("[Settings]\nUsageReport=0\nSelectedRadio=en\nLanguage=en\n");
  constexpr std::u16string_view kWord = u"Quobrantish";
  std::vector<std::u16string> first_page;
  std::vector<std::u16string> before_scrolling;
  std::vector<std::u16string> after_scrolling;
  bool typed = false;
  bool marked = false;
  QImage picture;
  const int code = RunMainWindow(kSampleDoc.u16string(), Options(), [&](MainWindow& window) {
    ShownControl shown(window);
    RichEditControl& control = shown.Control();
    if (!PumpUntil([&] { return shown.ShownPage(0) != nullptr; })) {
      ADD_FAILURE() << "page 1 is not shown";
      window.close();
      return;
    }
    const int32_t page_end = shown.PageEnd(*shown.ShownPage(0));
    // Waits for the check of page 1, not for a time.
    PumpUntil([&] { return !shown.MisspelledWords(page_end).empty(); });
    control.Carets().SetHiddenForTest(true);
    Pump(20);
    first_page = shown.MisspelledWords(page_end);
    before_scrolling = shown.MisspelledWords();
    picture = window.screen()->grabWindow(window.winId()).toImage();

    // A word typed at the end of the row with the document's third line.
    QRect row_rect;
    for (const auto& [row, text] : shown.Rows(*shown.ShownPage(0))) {
      if (text.find(u"font size") != std::u16string::npos)
        row_rect = shown.ToWindow(*shown.ShownPage(0), row->Bounds());
    }
    window.activateWindow();
    control.setFocus();
    Pump();
    QTest::mouseClick(&control, Qt::LeftButton, {},
                      shown.FromWindow(QPoint(row_rect.right() - 2, row_rect.center().y())));
    Pump();
    QTest::keyClicks(&control,
                     QStringLiteral(" %1 ").arg(QString::fromStdU16String(std::u16string(kWord))));
    // Typed text reaches the document at the next flush: the caret then stands after the word and
    // the blank that ends it.
    const auto length = static_cast<int32_t>(kWord.size());
    typed = PumpUntil([&] {
      const int32_t caret =
          shown.Model().Selections().Full()->Interval().NormalizedEnd().LogPosition();
      return caret > length && shown.Story().GetPlainText(caret - length - 1, length) == kWord;
    });
    marked = PumpUntil([&] { return shown.MisspellingStart(std::u16string(kWord)) >= 0; });

    // Page 2 comes into view at the document's end.
    QTest::keyClick(&control, Qt::Key_End, Qt::ControlModifier);
    PumpUntil([&] {
      const std::vector<std::u16string> words = shown.MisspelledWords();
      return std::find(words.begin(), words.end(), u"Arial") != words.end();
    });
    after_scrolling = shown.MisspelledWords();
    window.close();
  });
  EXPECT_EQ(code, 0);
  for (const std::u16string& message : prompts_.messages)
    ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
  ASSERT_FALSE(picture.isNull());
  const std::string shot = std::string(QW_OUTPUT_DIR) + "/main_window_spelling.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(shot)));
  std::printf("screenshot %s %dx%d\n", shot.c_str(), picture.width(), picture.height());
  EXPECT_EQ(first_page, std::vector<std::u16string>{u"Calibri"});
  EXPECT_EQ(before_scrolling, first_page) << "page 2 is not checked before it is shown";
  EXPECT_TRUE(typed);
  EXPECT_TRUE(marked);
  EXPECT_EQ(after_scrolling,
            (std::vector<std::u16string>{u"Calibri", std::u16string(kWord), u"Arial"}));
}

// Typed words as the user sees them: a misspelling gets the red wavy line under its box once the
// checker has passed, a correct word none; the context menu over it offers the suggestions and
// "Add to Dictionary", and either choice takes the line away at the next check.
TEST_F(OnScreenTest, ATypedMisspellingIsUnderlinedInRedAndItsMenuMendsIt) {
  WriteSettings("[Settings]\nUsageReport=0\nSelectedRadio=en\nLanguage=en\n");
  constexpr std::u16string_view kTypo = u"wrold";
  constexpr std::u16string_view kUnknown = u"Quobrantish";
  constexpr std::u16string_view kCorrect = u"house";
  bool typed = false;
  bool typo_red = false;
  bool unknown_red = false;
  bool correct_red = true;
  bool correct_shown = false;
  QStringList typo_menu;
  QStringList unknown_menu;
  bool replaced = false;
  bool added = false;
  bool typo_red_after = true;
  bool unknown_red_after = true;
  const int code = RunMainWindow(kSampleDoc.u16string(), Options(), [&](MainWindow& window) {
    ShownControl shown(window);
    RichEditControl& control = shown.Control();
    if (!PumpUntil([&] { return shown.ShownPage(0) != nullptr; })) {
      ADD_FAILURE() << "page 1 is not shown";
      window.close();
      return;
    }
    const int32_t page_end = shown.PageEnd(*shown.ShownPage(0));
    PumpUntil([&] { return !shown.MisspelledWords(page_end).empty(); });
    control.Carets().SetHiddenForTest(true);
    QRect row_rect;
    for (const auto& [row, text] : shown.Rows(*shown.ShownPage(0))) {
      if (text.find(u"font size") != std::u16string::npos)
        row_rect = shown.ToWindow(*shown.ShownPage(0), row->Bounds());
    }
    window.activateWindow();
    control.setFocus();
    Pump();
    QTest::mouseClick(&control, Qt::LeftButton, {},
                      shown.FromWindow(QPoint(row_rect.right() - 2, row_rect.center().y())));
    Pump();
    const std::u16string words = u" " + std::u16string(kTypo) + u" " + std::u16string(kCorrect) +
                                 u" " + std::u16string(kUnknown) + u" ";
    QTest::keyClicks(&control, QString::fromStdU16String(words));
    typed = PumpUntil([&] {
      return shown.MisspellingStart(std::u16string(kTypo)) >= 0 &&
             shown.MisspellingStart(std::u16string(kUnknown)) >= 0;
    });
    const auto box = [&](std::u16string_view word) {
      const PageViewInfo* page = shown.ShownPage(0);
      return page != nullptr ? shown.WordBox(*page, word) : QRect();
    };
    // The painted page, not the layout's record of it.
    PumpUntil([&] {
      const QImage picture = window.grab().toImage();
      typo_red = RedUnder(picture, box(kTypo));
      unknown_red = RedUnder(picture, box(kUnknown));
      correct_red = RedUnder(picture, box(kCorrect));
      correct_shown = !box(kCorrect).isEmpty();
      return typo_red && unknown_red;
    });
    if (!typo_red || !unknown_red) {
      window.grab().save(
          QString::fromStdString(std::string(QW_OUTPUT_DIR) + "/typed_misspelling.png"));
    }

    typo_menu = ChooseFromContextMenu(control, shown.FromWindow(box(kTypo).center()),
                                      QStringLiteral("world"));
    replaced = PumpUntil([&] {
      PieceTable& story = shown.Story();
      const std::u16string text = story.GetPlainText(0, story.DocumentEndLogPosition());
      return shown.MisspellingStart(std::u16string(kTypo)) < 0 &&
             text.find(u" world house ") != std::u16string::npos;
    });
    unknown_menu = ChooseFromContextMenu(control, shown.FromWindow(box(kUnknown).center()),
                                         QStringLiteral("Add to Dictionary"));
    added = PumpUntil([&] { return shown.MisspellingStart(std::u16string(kUnknown)) < 0; });
    PumpUntil([&] {
      const QImage picture = window.grab().toImage();
      typo_red_after = box(u"world").isEmpty() || RedUnder(picture, box(u"world"));
      unknown_red_after = box(kUnknown).isEmpty() || RedUnder(picture, box(kUnknown));
      return !typo_red_after && !unknown_red_after;
    });
    window.close();
  });
  EXPECT_EQ(code, 0);
  for (const std::u16string& message : prompts_.messages)
    ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
  EXPECT_TRUE(typed);
  EXPECT_TRUE(typo_red) << "no red line under the misspelling";
  EXPECT_TRUE(unknown_red) << "no red line under the unknown word";
  EXPECT_TRUE(correct_shown);
  EXPECT_FALSE(correct_red) << "a red line under a correct word";
  EXPECT_TRUE(typo_menu.contains("world")) << typo_menu.join('|').toStdString();
  EXPECT_TRUE(typo_menu.contains("Add to Dictionary")) << typo_menu.join('|').toStdString();
  EXPECT_TRUE(unknown_menu.contains("Add to Dictionary")) << unknown_menu.join('|').toStdString();
  EXPECT_TRUE(replaced) << "the suggestion did not replace the misspelling";
  EXPECT_TRUE(added) << "the added word is still marked";
  EXPECT_FALSE(typo_red_after);
  EXPECT_FALSE(unknown_red_after);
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
