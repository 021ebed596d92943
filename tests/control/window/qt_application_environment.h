// The application of a widget test: made before the first test and gone before the program
// exits, so that Qt's devices never outlive it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>

namespace qw::testing {

class QtApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "qw_widget_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

// Registers one application for every test of the program, offscreen unless the caller chose a
// platform; call it from a namespace-scope initialiser, before the tests run.
inline ::testing::Environment* AddOffscreenQtApplication() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  return ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
}

// Runs the event loop until `done` holds; false after the given time (five seconds unless said).
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > milliseconds) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

inline void Pump() {
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

}  // namespace qw::testing
