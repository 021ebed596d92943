// Memory for the small objects a story holds by the million: paragraphs and runs (see
// story_pool_object.h for how they use it).
//
// The general heap spends a header on every block and rounds it up to 16 bytes, which for a
// paragraph and its mark is a tenth of what they cost. The pool instead hands out blocks of one
// size from slabs, rounded to 8 bytes, and keeps freed blocks for the next object of that size.
// Slabs go back to the system only with the pool; a freed block is reused but not returned.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace qw {

class SmallObjectPool {
 public:
  // Larger objects come from the general heap.
  static constexpr size_t kMaxPooledSize = 256;

  SmallObjectPool() = default;
  ~SmallObjectPool();
  SmallObjectPool(const SmallObjectPool&) = delete;
  SmallObjectPool& operator=(const SmallObjectPool&) = delete;

  void* Allocate(size_t size);
  // `size` is the size the block was allocated with.
  void Free(void* pointer, size_t size) noexcept;
  // The bytes of the blocks handed out and not freed, each rounded to its size class, and those
  // of the slabs taken from the heap.
  size_t BytesInUse();
  size_t BytesReserved();

 private:
  static constexpr size_t kGranule = 8;
  static constexpr size_t kSlabSize = size_t{64} << 10;

  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* free = nullptr;
    std::byte* next = nullptr;  // the untouched rest of the newest slab
    std::byte* end = nullptr;
  };

  std::mutex mutex_;
  std::array<SizeClass, kMaxPooledSize / kGranule> classes_{};
  std::vector<std::unique_ptr<std::byte[]>> slabs_;
  size_t in_use_ = 0;
};

}  // namespace qw
