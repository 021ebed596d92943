/*
 * Ties the spell checker to a running Qt application. An event filter on the application passes
 * keys, first focus and context menu requests to the checker before the widgets handle them, and
 * the focus signal ends the check of one control and starts the next. Widgets are handed over as
 * their QtSpellingControl wrappers. Separately, InstallSpellCheckerUi fills the checker's table of
 * callbacks with message boxes, cursor, timer, menu, Caps Lock and dialogs.
 */
#include "control/dialogs/spelling/spell_checker_application.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

#include "control/dialogs/spelling/caps_lock.h"
#include "control/dialogs/spelling/check_as_you_type_boxes.h"
#include "control/dialogs/spelling/qt_spelling_control.h"
#include "control/dialogs/spelling/qt_strings.h"
#include "control/dialogs/spelling/spell_checker_dialogs.h"
#include "platform/qt/input_events.h"
#include "spelling/core/spell_checker_registries.h"
#include "spelling/editors/spell_checker.h"
#include "spelling/editors/spell_checker_managers.h"

namespace qw::qt {
namespace {

// The character a key press types, as the autocorrect manager wants it: Ctrl+Z is 26 (its undo
// key), other keys their first typed character, 0 for keys that type nothing.
char16_t TypedCharacter(const QKeyEvent& event) {
  // Tested before the typed text, so the result is 26 whatever text Qt attaches to the key. Other
  // modifiers are not looked at: Ctrl+Shift+Z gives 26 too.
  if ((event.modifiers() & Qt::ControlModifier) && event.key() == Qt::Key_Z) return 26;
  // Return and the keypad's Enter both count as a carriage return, 13.
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return u'\r';
  const QString text = event.text();
  return text.isEmpty() ? 0 : text.at(0).unicode();
}

// Only Shift, Alt and Ctrl are carried over; Qt's other flags, such as Meta and keypad, are
// dropped.
SpellCheckerModifiers ModifiersFromQt(Qt::KeyboardModifiers modifiers) {
  SpellCheckerModifiers result;
  if (modifiers & Qt::ShiftModifier) result.Include(SpellCheckerModifier::Shift);
  if (modifiers & Qt::AltModifier) result.Include(SpellCheckerModifier::Alt);
  if (modifiers & Qt::ControlModifier) result.Include(SpellCheckerModifier::Ctrl);
  return result;
}

// An entry replaced by nothing shows nothing: a spelling dialog then cancels.
template <typename Entry, typename Subject>
int32_t Run(const Entry& entry, Subject& subject) {
  return entry ? entry(subject) : kModalResultCancel;
}

}  // namespace

SpellCheckerApplicationHook::SpellCheckerApplicationHook(QObject* parent) : QObject(parent) {
  // The hook has to be created after the QApplication. Without one, or with a plain
  // QCoreApplication, it stays idle.
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    application->installEventFilter(this);
    connect(application, &QApplication::focusChanged, this,
            [this](QWidget* /*old*/, QWidget* now) { FocusChanged(now); });
  }
}

SpellCheckerApplicationHook::~SpellCheckerApplicationHook() {
  // The hook may outlive the application object, and then there is nothing left to remove the
  // filter from.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

void SpellCheckerApplicationHook::FocusChanged(QWidget* now) {
  // The old control's check is finished before the new one's starts. When the focus leaves the
  // application `now` is null, and the check only ends.
  SpellCheckerInstance::CheckFinish();
  if (now != nullptr) SpellCheckerInstance::CheckStart(QtSpellingControl::For(now));
}

bool SpellCheckerApplicationHook::eventFilter(QObject* watched, QEvent* event) {
  // A key goes to the focused widget first, then to its parents; the checker sees it once.
  auto* widget = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::KeyPress: {
      // A key the focused widget ignores is sent again to its parents and passes this filter each
      // time. Comparing with the focus widget lets only the first delivery through.
      if (widget == nullptr || widget != QApplication::focusWidget()) break;
      const auto& key = static_cast<const QKeyEvent&>(*event);
      // KeyDown comes before KeyPress, and both come before the widget handles the event, so the
      // checker acts while the character is not yet in the text. The key is not consumed.
      if (ISpellChecker2* checker2 = SpellCheckerInstance::SpellChecker2()) {
        checker2->KeyDown(VirtualKeyFromQt(key.key(), key.modifiers()),
                          ModifiersFromQt(key.modifiers()));
      }
      // Keys that type nothing, such as the arrows or Shift alone, reach the checker through
      // KeyDown only.
      if (const char16_t typed = TypedCharacter(key); typed != 0) {
        if (ISpellChecker* checker = SpellCheckerInstance::SpellChecker()) checker->KeyPress(typed);
      }
      break;
    }
    case QEvent::KeyRelease: {
      if (widget == nullptr || widget != QApplication::focusWidget()) break;
      const auto& key = static_cast<const QKeyEvent&>(*event);
      if (ISpellChecker2* checker2 = SpellCheckerInstance::SpellChecker2()) {
        checker2->KeyUp(VirtualKeyFromQt(key.key(), key.modifiers()),
                        ModifiersFromQt(key.modifiers()));
      }
      break;
    }
    case QEvent::FocusIn:
      // A box is watched for check as you type from its first focus on.
      if (widget != nullptr) WatchEditBoxForSpelling(*widget);
      break;
    case QEvent::ContextMenu: {
      if (widget == nullptr) break;
      const auto& menu = static_cast<const QContextMenuEvent&>(*event);
      // A menu opened from the keyboard has no meaningful mouse position, so a special point is
      // passed in its place; otherwise the position is in screen coordinates.
      const ScreenPoint point = menu.reason() == QContextMenuEvent::Keyboard
                                    ? kSpellCheckerKeyboardPoint
                                    : ScreenPoint{menu.globalPos().x(), menu.globalPos().y()};
      // The checker's menu replaces the widget's own.
      if (CallContextPopupHook(QtSpellingControl::For(widget), nullptr, point)) return true;
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

// The callbacks capture nothing, so they depend neither on this call nor on the application hook.
// Installing again simply overwrites them.
void InstallSpellCheckerUi(CustomSpellChecker& checker) {
  SpellCheckerUi& ui = checker.Ui();
  ui.show_information = [](const std::u16string& text) {
    QMessageBox::information(QApplication::activeWindow(), QString(), ToQString(text));
  };
  ui.confirm = [](const std::u16string& text) {
    // Anything but Yes counts as a refusal, including closing the box with Escape.
    return QMessageBox::question(QApplication::activeWindow(), QString(), ToQString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  // Qt keeps override cursors on a stack, so each begin needs its own end; one left out would keep
  // the wait cursor on screen.
  ui.begin_busy = [] { QApplication::setOverrideCursor(Qt::WaitCursor); };
  ui.end_busy = [] { QApplication::restoreOverrideCursor(); };
  ui.focused_control = []() -> Control* {
    return QtSpellingControl::For(QApplication::focusWidget());
  };
  ui.create_timer = MakeQtSpellCheckerTimer;
  ui.show_popup_menu = ShowQtSpellingMenu;
  ui.caps_lock_on = [] { return CapsLockOn(); };
  // The result is dropped: without a display nothing is switched and the checker is not told.
  ui.toggle_caps_lock = [] { ToggleCapsLock(); };
  // Through the current forms at the time of the call, so that replacing one later counts.
  ui.show_outlook_spelling_dialog = [](CustomSpellChecker& c) {
    return Run(CurrentSpellCheckerForms().outlook_spelling, c);
  };
  ui.show_word_spelling_dialog = [](CustomSpellChecker& c) {
    return Run(CurrentSpellCheckerForms().word_spelling, c);
  };
  ui.show_spelling_options_dialog = [](CustomSpellChecker& c) {
    return Run(CurrentSpellCheckerForms().spelling_options, c);
  };
  ui.show_auto_correct_options_dialog = [](SpellCheckerAutoCorrectOptions& options) {
    return Run(CurrentSpellCheckerForms().auto_correct_options, options);
  };
  ui.show_auto_correct_exceptions_dialog = [](SpellCheckerAutoCorrectOptions& options) {
    return Run(CurrentSpellCheckerForms().auto_correct_exceptions, options);
  };
  ui.show_custom_dictionary_dialog = [](UserSpellCheckerDictionary& dictionary) {
    return Run(CurrentSpellCheckerForms().custom_dictionary, dictionary);
  };
}

}  // namespace qw::qt
