// The program's application object. Qt delivers every event through notify: an exception that
// leaves a handler of the window, a dialog or a queued call is caught there and reported through
// the main window's message path, instead of unwinding through the event loop and ending the
// process with the user's unsaved work.
#pragma once

#include <QApplication>

namespace qw {

class GuardedApplication final : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace qw
