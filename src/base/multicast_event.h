// An event with any number of handlers, called in the order they were added.
//
// Add returns a token; Remove takes it back. Handlers may add or remove handlers (of this event
// too) while it is being invoked: a removed handler that has not run yet is skipped, and a handler
// added during an invocation first runs at the next one.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace qw {

using EventToken = uint64_t;
inline constexpr EventToken kNoEventToken = 0;

template <typename... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) {
    EventToken token = ++last_token_;
    handlers_.push_back({token, std::move(handler)});
    return token;
  }

  // Returns false when the token is unknown (already removed, or never added here).
  bool Remove(EventToken token) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [token](const Entry& e) { return e.token == token; });
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }

  bool IsEmpty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    // Work on a snapshot of the tokens so that handlers may change the list.
    std::vector<EventToken> tokens;
    tokens.reserve(handlers_.size());
    for (const Entry& e : handlers_) tokens.push_back(e.token);
    for (EventToken token : tokens) {
      auto it = std::find_if(handlers_.begin(), handlers_.end(),
                             [token](const Entry& e) { return e.token == token; });
      if (it == handlers_.end()) continue;
      Handler handler = it->handler;  // the entry may go away while it runs
      handler(args...);
    }
  }

  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  EventToken last_token_ = kNoEventToken;
};

}  // namespace qw
