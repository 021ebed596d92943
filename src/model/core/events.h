// The engine's event signature: a sender and an arguments object that handlers receive unchanged.
#pragma once

#include <cstdint>

#include "base/multicast_event.h"

namespace qw {

class EventArgs {
 public:
  virtual ~EventArgs() = default;

  // The shared arguments object of events that carry nothing.
  static const EventArgs& Empty();
};

class CancelEventArgs : public EventArgs {
 public:
  explicit CancelEventArgs(bool cancel) : cancel_(cancel) {}
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }

 private:
  bool cancel_;
};

class BeginNextSectionFormattingEventArgs : public EventArgs {
 public:
  explicit BeginNextSectionFormattingEventArgs(int32_t section_index)
      : section_index_(section_index) {}
  int32_t SectionIndex() const { return section_index_; }

 private:
  int32_t section_index_;
};

// The base of option-change notifications.
class OptionChangedEventArgs : public EventArgs {};

// `sender` is the object that raises the event; handlers compare it, they do not own it.
template <typename Sender>
using Event = MulticastEvent<Sender* /*sender*/, const EventArgs& /*args*/>;

}  // namespace qw
