/*
 * Runs each delivered event under a guard; one whose handler failed counts as handled.
 */
#include "app/guarded_application.h"

#include "control/window/event_failures.h"

namespace qw {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  if (!RunGuarded([&] { handled = QApplication::notify(receiver, event); })) return true;
  return handled;
}

}  // namespace qw
