// What connects the spell checker to a running Qt application: the focus that the managers
// follow (QApplication::focusChanged), the keys that autocorrect sees before the box types them,
// the context-menu requests the checker may answer with its own menu, and the checker's messages,
// busy cursor, Caps Lock and dialogs.
#pragma once

#include <QObject>

namespace qw {
class CustomSpellChecker;
}

namespace qw::qt {

// An application event filter; install one while a checker is registered.
class SpellCheckerApplicationHook final : public QObject {
 public:
  // Installs itself on the running application.
  explicit SpellCheckerApplicationHook(QObject* parent = nullptr);
  ~SpellCheckerApplicationHook() override;
  SpellCheckerApplicationHook(const SpellCheckerApplicationHook&) = delete;
  SpellCheckerApplicationHook& operator=(const SpellCheckerApplicationHook&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusChanged(QWidget* now);
};

// Fills the checker's interface hooks with Qt's: message boxes, the override cursor, the
// focused widget, Caps Lock through XKB and the six dialogs of spell_checker_dialogs.h. The
// dialog entries stay replaceable afterwards.
void InstallSpellCheckerUi(CustomSpellChecker& checker);

}  // namespace qw::qt
