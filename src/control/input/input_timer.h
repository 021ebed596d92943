// The timer the keyboard and mouse controllers ask their owners for: the flush of typed text, the
// click counting, the auto scrolling and the held drags. The window gives a Qt timer behind it;
// tests tick a fake by hand.
#pragma once

namespace qw {

// A timer on the interface thread; its tick comes through the message loop.
class IInputTimer {
 public:
  virtual ~IInputTimer() = default;
  // Starts anew: the first tick comes one interval later.
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
};

// Active from Start to Stop; it never ticks by itself: for a control without a window, or a test
// that ends a series of clicks itself.
class IdleInputTimer final : public IInputTimer {
 public:
  void Start() override { active_ = true; }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }

 private:
  bool active_ = false;
};

}  // namespace qw
