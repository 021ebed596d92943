#include "base/program_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qw {

void ConfigureProgramHeap() {
#if defined(__GLIBC__)
  // Setting the threshold also keeps the library from raising it when a large block is freed.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kProgramHeapLargeBlockBytes));
#endif
}

}  // namespace qw
