// The engine's event signature: a sender and an arguments object that handlers receive unchanged.
#pragma once

#include "base/multicast_event.h"

namespace qw {

class EventArgs {
 public:
  virtual ~EventArgs() = default;

  // The shared arguments object of events that carry nothing.
  static const EventArgs& Empty();
};

// `sender` is the object that raises the event; handlers compare it, they do not own it.
using Event = MulticastEvent<void* /*sender*/, const EventArgs& /*args*/>;

}  // namespace qw
