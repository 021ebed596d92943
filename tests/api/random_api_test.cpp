// Seeded random walks through the document API with undo and redo; see random_api_walk.h. CTest
// runs a dozen seeds; QW_RANDOM_FIRST_SEED, QW_RANDOM_SEEDS and QW_RANDOM_STEPS run more (or
// replay one seed) without a rebuild, and QW_RANDOM_TRACE=1 prints every step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>

#include "random_api_walk.h"

namespace qw {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

TEST(DocumentApiRandomWalk, EditsUndoAndRedoAgreeWithTheReference) {
  const uint32_t first = FromEnvironment("QW_RANDOM_FIRST_SEED", 1);
  const uint32_t seeds = FromEnvironment("QW_RANDOM_SEEDS", 12);
  const uint32_t steps = FromEnvironment("QW_RANDOM_STEPS", 150);
  const uint32_t trace = FromEnvironment("QW_RANDOM_TRACE", 0);
  for (uint32_t seed = first; seed < first + seeds; ++seed) {
    std::mt19937 engine(seed);
    testing::ApiWalk walk([&engine](uint32_t bound) {
      return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine);
    });
    for (uint32_t step = 1; step <= steps; ++step) {
      const std::string fault = walk.Step();
      if (trace) std::cout << seed << "." << step << ": " << walk.LastStep() << "\n";
      ASSERT_TRUE(fault.empty()) << "seed " << seed << " step " << step << " (" << walk.LastStep()
                                 << "): " << fault;
    }
  }
}

}  // namespace
}  // namespace qw
