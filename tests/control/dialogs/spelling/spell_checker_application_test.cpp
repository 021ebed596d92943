/*
 * Sends focus, key and context menu events to real Qt widgets and checks what the application hook
 * makes of them. Focus connects the auto-correct manager to a marked box, typed keys then trigger
 * corrections, and a context menu event goes to the checker's popup hook before the widget. Boxes
 * must be marked before they are shown, since Show sets the focus. The Caps Lock test depends on
 * the display it runs under.
 */
#include "control/dialogs/spelling/spell_checker_application.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <cstdlib>
#include <memory>

#include "control/dialogs/spelling/caps_lock.h"
#include "control/dialogs/spelling/qt_spelling_fixture.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/editors/spell_checker_managers.h"

namespace qw::testing {
namespace {

using qt::QtSpellingControl;

// Adds active auto-correction with the single replacement "teh" to "the" to the Qt fixture.
class SpellCheckerApplication : public QtSpellingTest {
 protected:
  void SetUp() override {
    QtSpellingTest::SetUp();
    SpellCheckerAutoCorrectOptions& options = checker_->AutoCorrectOptions();
    options.SetActive(true);
    options.SetReplaceTextAsYouType(true);
    options.Replacements().Add(u"teh", u"the");
  }

  // Types the text into the focused widget as key presses, then lets queued corrections run.
  static void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
      const int key = c == ' ' ? static_cast<int>(Qt::Key_Space) : c.toUpper().unicode();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &release);
      // A correction queued by one key has to run before the next key arrives, or it would meet
      // text that has already moved on.
      QApplication::processEvents();
    }
  }

  std::unique_ptr<QLineEdit> MarkedLine() {
    auto box = std::make_unique<QLineEdit>();
    qt::MarkEditBox(*box, qt::kEditBoxKindText);
    return box;
  }
};

TEST_F(SpellCheckerApplication, TheFocusConnectsTheManagerToSupportedBoxesOnly) {
  QLineEdit* box = Show(MarkedLine());
  EXPECT_EQ(checker_->AutoCorrectManager().Edit(), QtSpellingControl::For(box));

  // A box inside a panel that turns spelling off connects nothing.
  auto panel = std::make_unique<QFrame>();
  panel->setProperty(qt::kSpellCheckingProperty, false);
  auto* inner = new QLineEdit(panel.get());
  qt::MarkEditBox(*inner, qt::kEditBoxKindText);
  new QVBoxLayout(panel.get());
  panel->layout()->addWidget(inner);
  // Shown without focus, so that the inner box gets it explicitly below.
  Show(std::move(panel), false);
  inner->setFocus();
  QApplication::processEvents();
  // Without the focus a null Edit() would prove nothing about the panel's property.
  ASSERT_TRUE(inner->hasFocus());
  EXPECT_EQ(checker_->AutoCorrectManager().Edit(), nullptr);
}

TEST_F(SpellCheckerApplication, TheInnerEditOfAFactoryBoxAnswersTheBox) {
  auto outer = std::make_unique<QFrame>();
  qt::MarkEditBox(*outer, qt::kEditBoxKindText);
  auto* inner = new QLineEdit("Ths", outer.get());
  // Show focuses the frame, and the proxy passes that on to the inner edit.
  outer->setFocusProxy(inner);
  QFrame* frame = Show(std::move(outer));
  Control* inner_control = QtSpellingControl::For(inner);
  EXPECT_EQ(inner_control->OuterContainer(), QtSpellingControl::For(frame));
  EXPECT_EQ(ContainerOf(inner_control), QtSpellingControl::For(frame));
  // The check runs on the box, whose adapter works on the inner edit.
  dialog_ = [](SpellCheckerDialogCheckMode& mode) {
    mode.Change(u"This");
    // "This" was the only word to fix, so no further misspelling is found and the dialog answers
    // OK.
    return mode.GetNextMisspelledWord() ? kModalResultCancel : kModalResultOk;
  };
  checker_->Ui().show_outlook_spelling_dialog = [this](CustomSpellChecker& checker) {
    return dialog_(*checker.DialogCheckMode());
  };
  // The check starts from the inner control but is carried out on the outer box.
  checker_->Check(inner_control);
  EXPECT_EQ(inner->text(), "This");
}

TEST_F(SpellCheckerApplication, TypingInALineEditAutocorrectsAndOneUndoRestoresTheWord) {
  QLineEdit* box = Show(MarkedLine());
  Type(box, "teh ");
  EXPECT_EQ(box->text(), "The ");  // the text's start takes a capital
  EXPECT_EQ(box->cursorPosition(), 4);
  // One undo takes back the replacement and the capital together, while the typed space stays.
  box->undo();
  EXPECT_EQ(box->text(), "teh ");

  // With "so " in front the word no longer starts the text, so "teh" becomes "the" without a
  // capital. "a1b" is left as typed.
  box->setText("so ");
  box->setCursorPosition(3);
  Type(box, "teh a1b ");
  EXPECT_EQ(box->text(), "so the a1b ");
}

TEST_F(SpellCheckerApplication, AMultiLineFactoryBoxIsCorrectedAsOneUndoStep) {
  auto plain = std::make_unique<QPlainTextEdit>();
  qt::MarkEditBox(*plain, qt::kEditBoxKindText);
  QPlainTextEdit* box = Show(std::move(plain));
  box->setPlainText("so ");
  box->moveCursor(QTextCursor::End);
  Type(box, "teh ");
  EXPECT_EQ(box->toPlainText(), "so the ");
  // "so " is 3 characters and "the " is 4, so the caret belongs at 7, behind the typed space.
  EXPECT_EQ(box->textCursor().position(), 7);
  box->undo();
  EXPECT_EQ(box->toPlainText(), "so teh ");
}

TEST_F(SpellCheckerApplication, ALetterKeyRunsNoRule) {
  QLineEdit* box = Show(MarkedLine());
  // No space follows, so the word is not finished and stays as typed.
  Type(box, "teh");
  EXPECT_EQ(box->text(), "teh");
}

TEST_F(SpellCheckerApplication, TheCheckersMenuReplacesTheWidgetsOwn) {
  QPlainTextEdit* box = Show(std::make_unique<QPlainTextEdit>("text"));
  Control* asked = nullptr;
  SetContextPopupHook([&asked](Control* control, PopupMenu*, ScreenPoint) {
    asked = control;
    // Returning true reports the menu as handled, which keeps the event from the widget and its
    // signal from firing.
    return true;
  });
  bool shown = false;
  box->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(box, &QWidget::customContextMenuRequested, [&shown] { shown = true; });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
  // A QPlainTextEdit gets its mouse and menu events through its viewport, so the hook is asked
  // about the viewport's control and not the box's.
  QApplication::sendEvent(box->viewport(), &event);
  EXPECT_EQ(asked, QtSpellingControl::For(box->viewport()));
  EXPECT_FALSE(shown);
  // The lambda refers to the local variable asked and must not stay installed after the test
  // returns.
  InstallSpellCheckerContextPopupHook();
}

TEST_F(SpellCheckerApplication, CapsLockIsOffWithoutADisplayAndCorrectedWithOne) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    EXPECT_FALSE(qt::CapsLockOn());
    EXPECT_FALSE(qt::ToggleCapsLock());
    return;
  }
  // Under an X server (xvfb-run): Caps Lock switched on through XKB.
  if (qt::CapsLockOn()) qt::ToggleCapsLock();
  // Caps Lock is off at this point, so one toggle turns it on.
  ASSERT_TRUE(qt::ToggleCapsLock());
  ASSERT_TRUE(qt::CapsLockOn());
  checker_->AutoCorrectOptions().SetCorrectCapsLock(true);
  checker_->AutoCorrectOptions().SetDisableCapsLock(true);
  QLineEdit* box = Show(MarkedLine());
  // The inverted case "hELLO" becomes "Hello", and the correction also switches Caps Lock off.
  Type(box, "hELLO ");
  EXPECT_EQ(box->text(), "Hello ");
  EXPECT_FALSE(qt::CapsLockOn());
  // The key state belongs to the X server and outlives the test, so it is put back even when the
  // expectation above failed.
  if (qt::CapsLockOn()) qt::ToggleCapsLock();
}

}  // namespace
}  // namespace qw::testing
