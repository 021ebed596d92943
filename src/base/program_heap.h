// How the program's allocator gives back what it was given, set once at start.
//
// Editing a long paragraph makes and frees blocks of several megabytes on every Enter and
// Backspace (the paragraph's boxes and their list, copies of its text), on the window's thread
// and on the layout worker. Left to itself the C library raises its threshold for mapping large
// blocks to the size of the last one freed, so that the next ones are carved out of the heap,
// where blocks of other sizes soon lie between them and the freed space stays resident but is
// not reused: the peak memory climbs with every edit. Here large blocks are always mapped on
// their own, and freed they go back to the system at once.
//
// One heap for all threads would keep less still (what the worker freed would serve the
// window's thread), but the two threads then wait for each other's allocations: typing costs a
// tenth more.
#pragma once

#include <cstddef>

namespace qw {

// Blocks of this size and more are mapped on their own.
inline constexpr size_t kProgramHeapLargeBlockBytes = size_t{256} * 1024;

// Called by the program (and the tools that stand for it) at start, before a second thread is
// made. Does nothing where the allocator is not the GNU C library's, such as under a sanitizer.
void ConfigureProgramHeap();

}  // namespace qw
