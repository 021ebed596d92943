// The message of the engine error that a call raises, for tests that check what users are told.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/exception.h"

namespace qw::testing_support {

// Runs `raise`; answers the message of the `E` it raised, or fails the test when it raised none.
template <typename E = RichEditException>
std::u16string MessageOf(const std::function<void()>& raise) {
  try {
    raise();
  } catch (const E& e) {
    return e.Message();
  }
  ADD_FAILURE() << "nothing of the expected type was raised";
  return {};
}

}  // namespace qw::testing_support
