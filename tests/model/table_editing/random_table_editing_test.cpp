// Seeded random table edits with undo and redo after every one; see random_table_checks.h for
// what each step is held to. CTest runs a few dozen seeds; QW_RANDOM_TABLE_SEEDS,
// QW_RANDOM_TABLE_STEPS and QW_RANDOM_TABLE_FIRST_SEED run more (or replay one seed) without a
// rebuild, QW_RANDOM_TABLE_TRACE=1 prints every step (2: with the tables before it), and
// QW_RANDOM_TABLE_MAX_FAILURES (default 5) says after how many failing seeds to stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "model/document/document_model.h"
#include "random_table_checks.h"
#include "random_table_operations.h"

namespace qw::random_tables {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  return static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

// Answers the first fault of the seed's run, or empty; counts the merges that moved nested tables.
// With `merges`, the document has many nested tables and most edits are merges.
std::string RunSeed(uint32_t seed, uint32_t steps, uint32_t trace, bool merges = false,
                    uint32_t* nested_merges = nullptr) {
  std::mt19937 engine(seed);
  const Chooser choose = [&engine](uint32_t bound) {
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine);
  };
  auto model = DocumentModel::Create();
  BuildTableDocument(*model, choose);
  if (merges) AddNestedTables(*model, choose);
  if (auto fault = CheckTables(*model->MainPieceTable())) return "built: " + *fault;
  for (uint32_t step = 1; step <= steps; ++step) {
    std::string what;
    if (trace > 1) std::cout << DumpTables(*model->MainPieceTable()) << std::endl;
    const std::string fault = CheckedStep(*model, [&] {
      if (merges)
        ApplyRandomMergeEdit(*model, choose, what);
      else
        ApplyRandomTableEdit(*model, choose, what);
    });
    if (trace) std::cout << seed << "." << step << ": " << what << std::endl;
    if (nested_merges && what.find("over nested tables") != std::string::npos) ++*nested_merges;
    if (!fault.empty()) return "step " + std::to_string(step) + " (" + what + "): " + fault;
  }
  return {};
}

TEST(RandomTableEditing, EveryEditIsSoundAndUndoesExactly) {
  const uint32_t first = FromEnvironment("QW_RANDOM_TABLE_FIRST_SEED", 1);
  const uint32_t seeds = FromEnvironment("QW_RANDOM_TABLE_SEEDS", 24);
  const uint32_t steps = FromEnvironment("QW_RANDOM_TABLE_STEPS", 100);
  const uint32_t trace = FromEnvironment("QW_RANDOM_TABLE_TRACE", 0);
  const uint32_t max_failures = FromEnvironment("QW_RANDOM_TABLE_MAX_FAILURES", 5);
  uint32_t failures = 0;
  for (uint32_t seed = first; seed < first + seeds && failures < max_failures; ++seed) {
    const std::string fault = RunSeed(seed, steps, trace);
    if (fault.empty()) continue;
    ADD_FAILURE() << "seed " << seed << ", " << fault;
    ++failures;
  }
}

// The same over a document with tables nested in many cells, two deep in some, where most edits
// are merges: the merged cells take the nested tables along.
TEST(RandomTableEditing, MergesOverNestedTablesAreSoundAndUndoExactly) {
  const uint32_t first = FromEnvironment("QW_RANDOM_TABLE_FIRST_SEED", 1);
  const uint32_t seeds = FromEnvironment("QW_RANDOM_TABLE_SEEDS", 12);
  const uint32_t steps = FromEnvironment("QW_RANDOM_TABLE_STEPS", 60);
  const uint32_t trace = FromEnvironment("QW_RANDOM_TABLE_TRACE", 0);
  const uint32_t max_failures = FromEnvironment("QW_RANDOM_TABLE_MAX_FAILURES", 5);
  uint32_t failures = 0;
  uint32_t nested_merges = 0;
  for (uint32_t seed = first; seed < first + seeds && failures < max_failures; ++seed) {
    const std::string fault = RunSeed(seed, steps, trace, true, &nested_merges);
    if (fault.empty()) continue;
    ADD_FAILURE() << "seed " << seed << ", " << fault;
    ++failures;
  }
  // Many merges meet a nested table: the walk is about them.
  EXPECT_GE(nested_merges, seeds * steps / 20);
  std::cout << nested_merges << " merges over nested tables" << std::endl;
}

// Longer runs of seeds that once found faults: a row or cell added after a table nested at the end
// of a cell, rows deleted by command or by a range under a vertical merge, section breaks in
// cells, a paragraph mark deleted in a table right below another, a table put back around one
// nested at the end of its cell, a range whose rows take nested tables along, a paragraph of a
// deleted cell joining the table nested in the cell before, a range over a section break pasted
// into a cell, a row deleted with a table nested in it that stands before its outer table in the
// collection (the lower part of a split table), the last columns of a table right above another.
TEST(RandomTableEditing, SeedsThatFoundFaultsRunLong) {
  for (const uint32_t seed : {13u, 18u, 53u, 54u, 58u, 207u, 219u, 239u, 366u, 509u, 763u, 769u,
                              38u, 67u, 77u, 850007u}) {
    const std::string fault = RunSeed(seed, 200, 0);
    EXPECT_TRUE(fault.empty()) << "seed " << seed << ", " << fault;
  }
}

}  // namespace
}  // namespace qw::random_tables
