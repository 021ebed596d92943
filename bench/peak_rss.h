// The peak resident memory of the measuring tool's process, for the figures the tools print.
#pragma once

#include <sys/resource.h>

namespace qw::bench {

inline long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace qw::bench
