// Edits one document through the document API with the steps of the seeded random walk test, each
// step and its arguments chosen by the next bytes of the input, with undo and redo among them. A
// step whose checks fail aborts with what went wrong, so the input can be replayed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "random_api_walk.h"

namespace {

constexpr int kMaxSteps = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t next = 0;
  // Two bytes per choice; zeros once the input is used up.
  qw::testing::ApiWalk walk([&](uint32_t bound) -> uint32_t {
    uint32_t value = 0;
    for (int i = 0; i < 2 && next < size; ++i) value = (value << 8) | data[next++];
    return value % bound;
  });
  for (int step = 1; step <= kMaxSteps && next < size; ++step) {
    const std::string fault = walk.Step();
    if (fault.empty()) continue;
    std::fprintf(stderr, "step %d (%s): %s\n", step, walk.LastStep().c_str(), fault.c_str());
    std::abort();
  }
  return 0;
}
