// Check as you type on real QLineEdit and QPlainTextEdit boxes of the program's edit-box factory:
// the worker's passes posted through the test's dispatcher queue, the 100 ms QTimer deciding by
// the injected clock, the underlines drawn over the box and its context menu.
#include "control/dialogs/spelling/check_as_you_type_boxes.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "base/clock_random.h"
#include "control/dialogs/spelling/qt_spelling_fixture.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/editors/spell_checker_check_as_you_type_mode.h"
#include "spelling/editors/spell_checker_managers.h"
#include "spelling/editors/spell_checker_painter.h"

namespace qw::testing {
namespace {

using namespace std::chrono_literals;
using qt::QtSpellingControl;

// Counts the drawing calls instead of painting, so a test can tell a wave (Polyline) from an
// underline made of filled rectangles (FillRect), which pixels alone would hardly show.
class RecordingCanvas final : public ISpellCheckerUnderlineCanvas {
 public:
  void FillRect(const SpellCheckerRect&, uint32_t) override { ++rows; }
  void Polyline(std::span<const ScreenPoint>, uint32_t, const SpellCheckerRect&) override {
    ++waves;
  }
  int rows = 0;
  int waves = 0;
};

// Runs the checker with a clock that moves only when a test advances it, and with a popup menu
// that records its entries and answers menu_choice_. Typical order: ShowBox, Type or set the text,
// Settle, then read Underlined or BandOf.
class CheckAsYouTypeBoxes : public QtSpellingTest {
 protected:
  void SetUp() override {
    QtSpellingTest::SetUp();
    clock_ = std::make_shared<FixedClock>(std::chrono::system_clock::time_point(1000h));
    SetCurrentClock(clock_);
    AddUser();
    checker_->Ui().show_popup_menu = [this](PopupMenu*,
                                            const std::vector<SpellCheckerMenuEntry>& entries,
                                            ScreenPoint) -> std::optional<int32_t> {
      menus_.push_back(entries);
      // Without a choice set by the test this is nullopt, as if the menu were closed with nothing
      // picked.
      return menu_choice_;
    };
    checker_->CheckAsYouTypeOptions().SetActive(true);
    InstallSpellCheckerContextPopupHook();
  }
  void TearDown() override {
    SetContextPopupHook(nullptr);
    // The check ends while the box still exists, since the base TearDown destroys the window. The
    // injected clock is taken away last.
    checker_->CheckFinish();
    QtSpellingTest::TearDown();
    SetCurrentClock(nullptr);
  }

  SpellCheckerCheckAsYouTypeManager& Manager() {
    return static_cast<SpellCheckerCheckAsYouTypeManager&>(checker_->CheckAsYouTypeManager());
  }
  SpellCheckerCheckAsYouTypeMode* Mode() { return Manager().AsYouTypeMode(); }

  template <typename Box>
  Box* ShowBox(const QSize& size) {
    auto box = std::make_unique<Box>();
    // The mark has to be there before Show gives the box the focus, because focusing is what
    // connects the manager to it.
    qt::MarkEditBox(*box, qt::kEditBoxKindText);
    box->setFixedSize(size);
    Box* shown = Show(std::move(box));
    EXPECT_EQ(Manager().Edit(), QtSpellingControl::For(shown));
    return shown;
  }

  static void Type(QWidget* box, const QString& text) {
    for (QChar c : text) {
      // Qt's key codes for Latin letters equal their upper-case characters, so 't' is sent as
      // 0x54, Qt::Key_T, while the event's text keeps the typed case.
      const int key = c == ' ' ? static_cast<int>(Qt::Key_Space) : c.toUpper().unicode();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &release);
    }
  }

  // Runs the interface thread's work and Qt's events until `done` holds.
  bool WaitFor(const std::function<bool()>& done) {
    // The limit uses the real steady clock, as the injected one stands still while waiting.
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < limit) {
      // Posted passes run first, then Qt's timers and paint events, and only then is the condition
      // tested. The short sleep leaves time to the worker.
      dispatcher_.RunPending();
      QApplication::processEvents();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  void Settle() {
    // Mode() is tested for null first, because the wait may begin before a mode exists.
    ASSERT_TRUE(WaitFor([this] { return Mode() != nullptr && Mode()->Idle(); }));
  }
  // Moves the clock past the delay and lets the box's QTimer start the pass.
  void PassTheDelay() {
    // 200 ms is beyond the 100 ms delay, so the next tick of the timer finds it over. Settle then
    // waits for the pass which that tick started.
    clock_->Advance(200ms);
    ASSERT_TRUE(WaitFor([this] { return !Mode()->DelayTimerEnabled(); }));
    Settle();
  }
  std::vector<std::u16string> Underlined() {
    std::vector<std::u16string> words;
    // The lock is held for the whole walk, so a pass can't change the list between Count and At.
    auto lock = Mode()->Lock();
    const SpellCheckerMisspelledWordList& list = Mode()->MisspelledWords();
    for (int32_t i = 0; list.Valid() && i < list.Count(); ++i) {
      // Listed words without a squiggle, such as one the caret is still in, are left out.
      if (list.At(i).ShowSquiggle()) words.push_back(list.At(i).Word());
    }
    return words;
  }
  // The first underline band of the underlined word.
  QRect BandOf(const std::u16string& word) {
    auto lock = Mode()->Lock();
    SpellCheckerMisspelledWord* item = Mode()->MisspelledWords().FindWord(word, false);
    // A word that is not listed or has no band gives an empty rectangle, which callers can test
    // with isEmpty.
    if (item == nullptr || item->UnderlineRectCount() == 0) return {};
    const SpellCheckerRect band = item->GetUnderlineRect(0);
    return {band.left, band.top, band.Width(), band.Height()};
  }
  static int RedPixels(QWidget* box, const QRect& area) {
    const QImage image = box->grab().toImage();
    int red = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=. A band with top 20
    // and height 3 covers rows 20 to 22.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (!image.rect().contains(x, y)) continue;
        const QColor color = image.pixelColor(x, y);
        // Shades near red count too: (200, 60, 60) does, a pale (255, 120, 120) does not.
        if (color.red() > 180 && color.green() < 90 && color.blue() < 90) ++red;
      }
    }
    return red;
  }

  std::shared_ptr<FixedClock> clock_;
  std::vector<std::vector<SpellCheckerMenuEntry>> menus_;
  std::optional<int32_t> menu_choice_;
};

using Words = std::vector<std::u16string>;

TEST_F(CheckAsYouTypeBoxes, ALineEditUnderlinesATypedWordInRedOnceTheCaretLeftIt) {
  QLineEdit* box = ShowBox<QLineEdit>({300, 30});
  Type(box, "a Ths");
  Settle();
  EXPECT_EQ(Underlined(), Words{});  // the caret is in the word

  // "Ths" spans positions 2 to 5 and typing left the caret at 5, touching the word. Position 0 is
  // clear of it.
  box->setCursorPosition(0);
  PassTheDelay();
  ASSERT_EQ(Underlined(), Words{u"Ths"});
  const QRect band = BandOf(u"Ths");
  ASSERT_FALSE(band.isEmpty());
  EXPECT_GT(RedPixels(box, band), 5);
  // The strip starts 10 pixels right of the band, so red there would mean an underline running
  // past its word.
  EXPECT_EQ(RedPixels(box, QRect(band.right() + 10, band.top(), 40, band.height())), 0);

  // A box higher than its line gets a wave.
  RecordingCanvas canvas;
  Manager().DrawMisspellingsOn(QtSpellingControl::For(box), canvas);
  EXPECT_EQ(canvas.rows, 0);
  EXPECT_EQ(canvas.waves, 1);

  // The colour of the options is drawn.
  checker_->CheckAsYouTypeOptions().SetUnderlineColor(0xFF0000);  // blue, as 0x00BBGGRR
  QApplication::processEvents();
  // Blue has a red part of 0, so the same band now counts no red pixels.
  EXPECT_EQ(RedPixels(box, band), 0);
}

TEST_F(CheckAsYouTypeBoxes, APlainTextEditGetsWavyLinesAndChecksTheLinesScrolledIntoView) {
  QPlainTextEdit* box = ShowBox<QPlainTextEdit>({300, 120});
  QString text;
  for (int i = 0; i < 60; ++i) text += "fine words here\n";
  text += "a wrongg word";
  box->setPlainText(text);
  box->moveCursor(QTextCursor::Start);
  Settle();
  EXPECT_EQ(Underlined(), Words{});

  box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
  PassTheDelay();
  EXPECT_EQ(Underlined(), Words{u"wrongg"});
  RecordingCanvas canvas;
  Manager().DrawMisspellingsOn(QtSpellingControl::For(box), canvas);
  EXPECT_EQ(canvas.waves, 1);
  EXPECT_GT(RedPixels(box, BandOf(u"wrongg")), 5);
}

TEST_F(CheckAsYouTypeBoxes, ARightClickOnAnUnderlinedWordShowsTheSpellingMenuAndAddRemovesIt) {
  QLineEdit* box = ShowBox<QLineEdit>({300, 30});
  bool own_menu = false;
  // With this policy Qt turns an unhandled context menu event into a signal, so own_menu tells
  // whether the event reached the box.
  box->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(box, &QWidget::customContextMenuRequested, [&own_menu] { own_menu = true; });
  // The trailing space leaves the caret at 16, well past the first word, so it is underlined
  // without passing the delay.
  Type(box, "Quobrantish box ");
  Settle();
  ASSERT_EQ(Underlined(), Words{u"Quobrantish"});
  const QRect band = BandOf(u"Quobrantish");

  // Outside the word the box shows its own menu.
  const QPoint outside(band.right() + 30, band.top() - 4);
  QContextMenuEvent miss(QContextMenuEvent::Mouse, outside, box->mapToGlobal(outside));
  QApplication::sendEvent(box, &miss);
  EXPECT_TRUE(own_menu);
  EXPECT_TRUE(menus_.empty());

  own_menu = false;
  menu_choice_ = spell_menu_tag::kAdd;
  // The point is 4 pixels above the band, which puts it on the letters rather than on the
  // underline.
  const QPoint on(band.left() + 3, band.top() - 4);
  QContextMenuEvent hit(QContextMenuEvent::Mouse, on, box->mapToGlobal(on));
  QApplication::sendEvent(box, &hit);
  EXPECT_FALSE(own_menu);
  ASSERT_EQ(menus_.size(), 1u);
  Settle();
  EXPECT_EQ(Underlined(), Words{});
  EXPECT_EQ(RedPixels(box, band), 0);
}

}  // namespace
}  // namespace qw::testing
