// What the on-screen tests share: waiting for the event loop, grabbing a widget's pixels and the
// folder the pictures are written to.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "control/window/qt_application_environment.h"

namespace qw::testing {

// Runs the event loop until `done` holds; false after ten seconds (a display is slower).
inline bool PumpUntilShown(const std::function<bool()>& done) { return PumpUntil(done, 10000); }

// A short while of the event loop, for the paints an action starts.
inline void Settle() {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The widget's pixels as the screen shows them.
inline QImage Grab(QWidget& widget) {
  widget.repaint();
  QApplication::processEvents();
  return widget.screen()
      ->grabWindow(widget.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

inline std::filesystem::path OutputFolder() {
  const std::filesystem::path folder =
      std::filesystem::path(QW_BINARY_DIR) / "tests" / "control" / "window" / "screen";
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace qw::testing
