// A timer of the editing control: a QTimer behind a small face that tests drive by hand (Tick),
// so that no test waits for real time.
#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

#include "control/input/rich_edit_keyboard_controller.h"
#include "control/input/rich_edit_mouse_controller.h"
#include "control/window/event_failures.h"

namespace qw {

class ControlTimer {
 public:
  explicit ControlTimer(std::function<void()> on_tick) : on_tick_(std::move(on_tick)) {
    // A tick that raises is reported; the timer keeps its state.
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunGuarded([this] { Tick(); }); });
  }
  void Start() { timer_.start(); }
  void Stop() { timer_.stop(); }
  bool IsActive() const { return timer_.isActive(); }
  int32_t Interval() const { return timer_.interval(); }
  // Keeps running when it was.
  void SetInterval(int32_t milliseconds) { timer_.setInterval(milliseconds); }
  // What the timer does when it fires.
  void Tick() { on_tick_(); }

 private:
  QTimer timer_;
  std::function<void()> on_tick_;
};

// A mouse controller's timer (auto scrolling, a held drag) on a control timer.
class MouseControlTimer final : public IMouseTimer {
 public:
  MouseControlTimer(int32_t interval, std::function<void()> on_tick) : timer_(std::move(on_tick)) {
    timer_.SetInterval(interval);
  }
  void Start() override { timer_.Start(); }
  void Stop() override { timer_.Stop(); }
  bool IsActive() const override { return timer_.IsActive(); }

 private:
  ControlTimer timer_;
};

// A keyboard controller's timer (the typed-text flush) on a control timer; tests drive the
// control timer by hand.
class KeyboardControlTimer final : public IKeyboardTimer {
 public:
  KeyboardControlTimer(int32_t interval, std::function<void()> on_tick)
      : timer_(std::move(on_tick)) {
    timer_.SetInterval(interval);
  }
  void Start() override { timer_.Start(); }
  void Stop() override { timer_.Stop(); }
  bool IsActive() const override { return timer_.IsActive(); }
  ControlTimer& Timer() { return timer_; }

 private:
  ControlTimer timer_;
};

}  // namespace qw
