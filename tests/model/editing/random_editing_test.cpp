// Seeded random editing with undo and redo at random; see random_editing_driver.h for what each
// step checks. CTest runs a few dozen seeds; QW_RANDOM_SEEDS, QW_RANDOM_STEPS and
// QW_RANDOM_FIRST_SEED run more (or replay one seed) without a rebuild; QW_RANDOM_TRACE=1 prints
// every step of the seeds run, and QW_RANDOM_TRACE=2 the model after each.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "random_editing_driver.h"

namespace qw::random_editing {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

TEST(RandomEditing, UndoAndRedoGiveBackEveryStateExactly) {
  const uint32_t first = FromEnvironment("QW_RANDOM_FIRST_SEED", 1);
  const uint32_t seeds = FromEnvironment("QW_RANDOM_SEEDS", 40);
  const uint32_t steps = FromEnvironment("QW_RANDOM_STEPS", 100);
  const uint32_t trace = FromEnvironment("QW_RANDOM_TRACE", 0);
  int failures = 0;
  for (uint32_t seed = first; seed < first + seeds && failures < 10; ++seed) {
    SeededChoices choices(seed);
    RandomEditingDriver driver(choices);
    for (uint32_t step = 1; step <= steps; ++step) {
      const std::string fault = driver.Step();
      if (trace) std::cout << seed << "." << step << ": " << driver.LastStep() << "\n";
      if (trace > 1) std::cout << "  " << driver.DescribeState() << "\n";
      if (fault.empty()) continue;
      ADD_FAILURE() << "seed " << seed << ", step " << step << " (" << driver.LastStep()
                    << "): " << fault;
      ++failures;
      break;
    }
  }
}

// Seeds past the default range that once found faults, replayed on every run:
// 245 deleted exactly the result of a field that its parent's hidden code keeps, which took the
// field's runs and left the field;
// 574 and 628 deleted across a section break into a table, leaving cells without paragraphs;
// 619 undid a deletion beside a nested table, putting paragraphs into the nested table's cell;
// 431 typed on after a replacement whose range the tables kept, which typing merge joined;
// 568 replaced a field's whole result with lines, which took the field and the place to insert;
// 389 deleted exactly the result of a field in its parent's hidden result, which kept the field
// but took the field nested in its code out of the collection and left its marks.
TEST(RandomEditing, SeedsThatFoundFaultsPass) {
  for (const uint32_t seed : {245u, 389u, 431u, 568u, 574u, 619u, 628u}) {
    SeededChoices choices(seed);
    RandomEditingDriver driver(choices);
    for (uint32_t step = 1; step <= 100; ++step) {
      const std::string fault = driver.Step();
      ASSERT_TRUE(fault.empty()) << "seed " << seed << ", step " << step << " ("
                                 << driver.LastStep() << "): " << fault;
    }
  }
}

// Seeds that found faults late in their walk, run to the step that found them: 2075 (step 205)
// and 3340 (step 215) typed at the end of a header or footer just unlinked from the previous
// section, and the typing extended the copied run inside the unlink's undo step; 6506 (step 237)
// deleted up to an empty permission inside a longer one, which left both starting at one place in
// the wrong order, typed there, which moved the longer one's start past the empty one's, and
// undid a forbid, which gave the permissions back sorted and so in another order; 95089 (step 66)
// and 95094 (step 68) merged a cell down into the one above while the lower cell held a separator,
// which the merge could not copy.
TEST(RandomEditing, LateSeedsThatFoundFaultsPass) {
  struct Late {
    uint32_t seed;
    uint32_t steps;
  };
  for (const Late late :
       {Late{2075, 205}, Late{3340, 215}, Late{6506, 237}, Late{95089, 66}, Late{95094, 68}}) {
    SeededChoices choices(late.seed);
    RandomEditingDriver driver(choices);
    for (uint32_t step = 1; step <= late.steps; ++step) {
      const std::string fault = driver.Step();
      ASSERT_TRUE(fault.empty()) << "seed " << late.seed << ", step " << step << " ("
                                 << driver.LastStep() << "): " << fault;
    }
  }
}

}  // namespace
}  // namespace qw::random_editing
