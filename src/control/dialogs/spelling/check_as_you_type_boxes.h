// Check as you type in Qt's edit boxes: a box that takes the focus is watched from then on, its
// text, caret and layout changes go to the spell checker, and a child laid over it draws the
// underlines of the connected box's misspelled words. The delay timer of the check is a QTimer
// and the spelling menu a QMenu.
#pragma once

#include <QWidget>

#include "spelling/editors/spell_checker.h"

namespace qw::qt {

// Watches the box (QLineEdit, QPlainTextEdit or QTextEdit) once; other widgets are left alone.
void WatchEditBoxForSpelling(QWidget& box);

// The checker's delay timer and menu on Qt: a QTimer, and a QMenu run at the point whose chosen
// entry answers its tag.
std::unique_ptr<ISpellCheckerTimer> MakeQtSpellCheckerTimer(int32_t interval_ms,
                                                            std::function<void()> on_tick);
std::optional<int32_t> ShowQtSpellingMenu(PopupMenu* control_menu,
                                          const std::vector<SpellCheckerMenuEntry>& entries,
                                          ScreenPoint at);

}  // namespace qw::qt
