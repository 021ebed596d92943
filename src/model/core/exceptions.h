// The model's additions to the engine's exceptions: sizes in argument errors, and the event
// arguments that carry a caught exception to the model's handlers.
#pragma once

#include <exception>

#include "base/exception.h"
#include "model/core/events.h"
#include "model/core/size.h"

namespace qw {

// The value text is "(cx: <cx>, cy: <cy>)".
[[noreturn]] void ThrowArgumentExceptionForSizeValue(std::u16string_view argument_name, Size value);

// Carries an exception caught while reading a document to the model's invalid-format event.
class RichEditInvalidFormatExceptionEventArgs : public EventArgs {
 public:
  explicit RichEditInvalidFormatExceptionEventArgs(const std::exception& e) : exception_(e) {}
  const std::exception& Exception() const { return exception_; }

 private:
  const std::exception& exception_;  // not owned: the event is raised inside the catch block
};

// Carries an exception that escaped an operation of the control; a handler sets Handled.
class RichEditUnhandledExceptionEventArgs : public EventArgs {
 public:
  explicit RichEditUnhandledExceptionEventArgs(const std::exception& e) : exception_(e) {}
  const std::exception& Exception() const { return exception_; }
  bool Handled() const { return handled_; }
  void SetHandled(bool value) { handled_ = value; }

 private:
  const std::exception& exception_;  // not owned, as above
  bool handled_ = false;
};

template <typename Sender>
using RichEditInvalidFormatExceptionEvent =
    MulticastEvent<Sender* /*sender*/, const RichEditInvalidFormatExceptionEventArgs&>;
template <typename Sender>
using RichEditUnhandledExceptionEvent =
    MulticastEvent<Sender* /*sender*/, RichEditUnhandledExceptionEventArgs&>;

}  // namespace qw
