#include "base/program_heap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qw {
namespace {

// The C library's allocator is the one in use: a sanitizer brings its own.
constexpr bool kLibraryAllocator =
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    false;
#else
    true;
#endif
#else
    true;
#endif

#if defined(__GLIBC__)
// The bytes of the blocks mapped on their own.
size_t MappedBytes() { return mallinfo2().hblkhd; }
#endif

// A block freed and asked for again, as a long paragraph's boxes and text are on every Enter, is
// mapped on its own again rather than carved out of the heap, whatever its size. Measured in a
// program started again for it: in one that has run other tests, a block of the smallest size can
// come out of free space they left in the heap, which the C library offers before it maps one.
TEST(ProgramHeap, LargeBlockAskedForAgainIsMappedOnItsOwn) {
  if (!kLibraryAllocator) GTEST_SKIP() << "the allocator is a sanitizer's";
#if defined(__GLIBC__)
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // executes the program again, not a fork
  EXPECT_EXIT(
      {
        ConfigureProgramHeap();
        for (const size_t size : {kProgramHeapLargeBlockBytes, size_t{4} << 20, size_t{16} << 20}) {
          for (int round = 0; round < 2; ++round) {
            const size_t before = MappedBytes();
            auto* block = static_cast<volatile char*>(std::malloc(size));
            if (block == nullptr) std::_Exit(2);
            block[0] = 1;
            const size_t mapped = MappedBytes() - before;
            std::free(const_cast<char*>(block));
            if (mapped < size) {
              std::fprintf(stderr, "%zu bytes, round %d: %zu mapped\n", size, round, mapped);
              std::_Exit(1);
            }
          }
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
#endif
}

}  // namespace
}  // namespace qw
