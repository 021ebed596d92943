// Edits one document with the steps of the random editing test, each step and its arguments
// chosen by the next bytes of the input, with undo and redo among them. A step whose checks fail
// (undo or redo not giving back the state it must, a story that disagrees with itself, a wrong
// Modified) aborts with what went wrong, so the input can be replayed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "random_editing_driver.h"

namespace {

// Enough for long interleavings, few enough that one input stays quick.
constexpr int kMaxSteps = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::random_editing::ByteChoices choices(std::span<const uint8_t>(data, size));
  qw::random_editing::RandomEditingDriver driver(choices);
  for (int step = 1; step <= kMaxSteps && !choices.Exhausted(); ++step) {
    const std::string fault = driver.Step();
    if (fault.empty()) continue;
    std::fprintf(stderr, "step %d (%s): %s\n", step, driver.LastStep().c_str(), fault.c_str());
    std::abort();
  }
  return 0;
}
