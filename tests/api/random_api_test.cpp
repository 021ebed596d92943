// Seeded random walks through the document API with undo and redo; see random_api_walk.h.
#include <gtest/gtest.h>

#include <random>

#include "random_api_walk.h"

namespace qw {
namespace {

TEST(DocumentApiRandomWalk, EditsUndoAndRedoAgreeWithTheReference) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 engine(seed);
    testing::ApiWalk walk([&engine](uint32_t bound) {
      return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine);
    });
    for (int step = 1; step <= 150; ++step) {
      const std::string fault = walk.Step();
      ASSERT_TRUE(fault.empty()) << "seed " << seed << " step " << step << " (" << walk.LastStep()
                                 << "): " << fault;
    }
  }
}

}  // namespace
}  // namespace qw
