// The peak resident memory of the measuring tool's process, for the figures the tools print, and
// what it holds now.
#pragma once

#include <malloc.h>
#include <sys/resource.h>

#include <unistd.h>
#include <cstdio>

namespace qw::bench {

inline long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The resident memory now (0 where /proc is not there).
inline long CurrentRssKb() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  long size = 0;
  long resident = 0;
  const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
  std::fclose(statm);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The bytes the program has allocated and not freed, in kB: what RSS would be without the
// allocator's free lists.
inline long HeapInUseKb() {
  const struct mallinfo2 heap = mallinfo2();
  return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

}  // namespace qw::bench
