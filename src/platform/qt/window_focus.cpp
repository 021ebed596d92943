#include "platform/qt/window_focus.h"

#include <QWidget>

namespace qw::qt {

void ReturnKeyboardFocus(QWidget* widget) {
  if (widget == nullptr || !widget->isVisible() || !widget->isEnabled()) return;
  // Asked even when Qt believes the window active: its belief outlives the server's focus.
  widget->window()->activateWindow();
  widget->setFocus(Qt::OtherFocusReason);
}

}  // namespace qw::qt
