// The inner control's link to the process-wide spell checker: a listener that reports each change
// of the checker, so that the control can check its document again.
#pragma once

#include <functional>
#include <memory>

namespace qw {

// Calls `on_change` whenever the process-wide checker changes, until destroyed.
class SpellCheckerHookup {
 public:
  explicit SpellCheckerHookup(std::function<void()> on_change);
  ~SpellCheckerHookup();
  SpellCheckerHookup(const SpellCheckerHookup&) = delete;
  SpellCheckerHookup& operator=(const SpellCheckerHookup&) = delete;

  // Whether a process-wide checker is registered now.
  static bool CheckerExists();
  static int ListenerCount();

 private:
  class Listener;
  std::unique_ptr<Listener> listener_;
};

}  // namespace qw
