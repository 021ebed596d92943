// Edits a document of several tables with the steps of the random table test, each step and its
// arguments chosen by the next bytes of the input, every step followed by its undo and redo. A
// step whose checks fail (tables that break their invariants, an undo or redo that does not give
// back the state it must, a refused edit that changed something) aborts with what went wrong, so
// the input can be replayed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/document/document_model.h"
#include "random_table_checks.h"
#include "random_table_operations.h"

namespace {

// Enough for long interleavings, few enough that one input stays quick.
constexpr int kMaxSteps = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t next = 0;
  // Two bytes per choice; zeros once the bytes are used up.
  const qw::random_tables::Chooser choose = [&](uint32_t bound) {
    uint32_t value = 0;
    for (int i = 0; i < 2 && next < size; ++i) value = value << 8 | data[next++];
    return value % bound;
  };
  auto model = qw::DocumentModel::Create();
  qw::random_tables::BuildTableDocument(*model, choose);
  for (int step = 1; step <= kMaxSteps && next < size; ++step) {
    std::string what;
    const std::string fault = qw::random_tables::CheckedStep(
        *model, [&] { qw::random_tables::ApplyRandomTableEdit(*model, choose, what); });
    if (fault.empty()) continue;
    std::fprintf(stderr, "step %d (%s): %s\n", step, what.c_str(), fault.c_str());
    std::abort();
  }
  return 0;
}
