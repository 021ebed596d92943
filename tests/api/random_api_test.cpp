// Seeded random walks through the document API with undo and redo; see random_api_walk.h.
// QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS walk other seeds or longer, and
// QW_RANDOM_TRACE=1 prints every step.
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "random_api_walk.h"
#include "support/walk_environment.h"

namespace qw {
namespace {

TEST(DocumentApiRandomWalk, EditsUndoAndRedoAgreeWithTheReference) {
  const testing::WalkRange range = testing::WalkFromEnvironment(1, 12, 150);
  for (const uint32_t seed : range.Seeds()) {
    std::mt19937 engine(seed);
    testing::ApiWalk walk([&engine](uint32_t bound) {
      return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine);
    });
    for (uint32_t step = 1; step <= range.steps; ++step) {
      const std::string fault = walk.Step();
      if (range.trace != 0) std::cout << seed << "." << step << ": " << walk.LastStep() << "\n";
      ASSERT_TRUE(fault.empty()) << "seed " << seed << " step " << step << " (" << walk.LastStep()
                                 << "): " << fault;
    }
  }
}

}  // namespace
}  // namespace qw
