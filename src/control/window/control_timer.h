// A timer of the editing control: a QTimer behind the input controllers' timer face, which tests
// drive by hand (Tick), so that no test waits for real time. The keyboard's flush timer, the
// mouse's click and scroll timers, the rulers' and the control's own (the caret's blink, the
// scroll bar's update) are all one of these.
#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

#include "control/input/input_timer.h"
#include "control/window/event_failures.h"

namespace qw {

class ControlTimer final : public IInputTimer {
 public:
  explicit ControlTimer(std::function<void()> on_tick) : on_tick_(std::move(on_tick)) {
    // A tick that raises is reported; the timer keeps its state.
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunGuarded([this] { Tick(); }); });
  }
  ControlTimer(int32_t interval, std::function<void()> on_tick) : ControlTimer(std::move(on_tick)) {
    timer_.setInterval(interval);
  }
  void Start() override { timer_.start(); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }
  int32_t Interval() const { return timer_.interval(); }
  // Keeps running when it was.
  void SetInterval(int32_t milliseconds) { timer_.setInterval(milliseconds); }
  // What the timer does when it fires.
  void Tick() { on_tick_(); }

 private:
  QTimer timer_;
  std::function<void()> on_tick_;
};

}  // namespace qw
