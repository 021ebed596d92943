// The input controllers' timer in the headless tests: it never fires by itself; a test ticks it
// by hand (a tick of a stopped timer does nothing) and reads how often it was started.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "control/input/input_timer.h"

namespace qw::testing {

class FakeInputTimer final : public IInputTimer {
 public:
  explicit FakeInputTimer(std::function<void()> on_tick = {}) : on_tick_(std::move(on_tick)) {}
  void Start() override {
    active_ = true;
    ++starts_;
  }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  void Tick() {
    if (active_ && on_tick_) on_tick_();
  }
  int32_t Starts() const { return starts_; }

 private:
  std::function<void()> on_tick_;
  bool active_ = false;
  int32_t starts_ = 0;
};

}  // namespace qw::testing
